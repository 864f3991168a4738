#pragma once

#include "declarations/declarationcalculation.h"
#include "platform/sys/currency.h"

#include <QString>
#include <functional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db
struct QvFirmData;
class FirmOptions;

// One edition of the payer's annual flat-rate tax return (PIT-8AR of the tax
// years 2007 to 2014), as a row of the edition table.
struct Pit8AREdition {
    const char* className; // the editor class of the edition
    int ver; // the header's Ver it writes
    int olderVer; // a stored Ver it converts on edit; 0 none
    int savedCount; // positions saved: 212 (layout A) or 202 (layout B)
    bool addressLayout; // layout A: the payer's address at 9 to 18
    int yearlyFrom; // the first working year the header is keyed and named by year
    bool groszeRows; // rows 6, 7, 14 and 16 in złoty and grosze, the rest whole złoty
    bool nipWithoutDashes;
    const char* officeBeforeCode; // joins the house number and the office's postal code
    bool peselInName; // a natural person's name line ends with the PESEL
    int (*positionTag)(int n); // the Tag of position n's control

    // Where row r (1 to 16) of month m (1 to 12) lies.
    int rowPosition(int r, int m) const { return (addressLayout ? 19 : 9) + 12 * (r - 1) + m - 1; }
    // The signer's first name; the surname follows it.
    int signerPosition() const { return addressLayout ? 211 : 201; }
    // The first and last positions of rows 1 to 15, whose edits renew the sums.
    int firstMonthPosition() const { return rowPosition(1, 1); }
    int lastRow15Position() const { return rowPosition(15, 12); }
};

// The editions by year of the form: 2007, 2011, 2012, 2013, 2014; another
// raises "Nieobsługiwany rodzaj deklaracji.".
const Pit8AREdition& Pit8AREditionOf(int edition);
// The edition serving a working year from 2007 to 2014 (2007 to 2010 the 2007
// form).
const Pit8AREdition& Pit8AREditionOfYear(int year);

// What the calculation reads besides its datasets and where it reports its
// progress: the window passes the current firm, its options and the logged-in
// user's name and routes the callbacks to its progress window; a batch run
// passes its own.
struct Pit8ARContext {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer, no payer's remuneration
    QString userName; // NAZWA of the logged-in user
    DeclarationProgress progress; // "Przeliczanie Deklaracji PIT", a step a month
};

// The PIT-8AR of one edition over one record of `positions` holding the
// fields "Poz_1" to "Poz_212" typed by the edition's Tags (AddPositionFields).
class Pit8ARCalculation : public DeclarationCalculation {
public:
    // Every edition's record has this many fields; layout B saves 202.
    static constexpr int FieldCount = 212;

    static void AddPositionFields(db::Dataset& positions, const Pit8AREdition& edition);

    Pit8ARCalculation(db::Dataset& positions, const Pit8AREdition& edition);

    const Pit8AREdition& edition() const { return edition_; }

    // The payer's positions, the rows 2, 5, 8 and 13 of the twelve months of
    // `year` from the bills dated in each month (both ends included) and
    // their contracts, the signer, then every sum, row 15 included. A bill
    // whose contract does not exist raises "Brak umowy zlecenia do rachunku";
    // the positions written until then stay. Afterwards, also after an
    // error, the busy flag is as it was.
    void CalculateDeclaration(
        int year, db::Dataset& contracts, db::QueryDataset& bills, const Pit8ARContext& context);

    // ObliczSumy: row 14 the sum of rows 1 to 13 of each month; row 15, only
    // when `withRemuneration`, the payer's remuneration for timely payment
    // (0.3 % of row 14 in whole złoty, a half down) or 0 without
    // `timelyPayment`; row 16 row 14 less row 15, never below 0. Does nothing
    // while busy or while the record is not being edited.
    void ObliczSumy(bool withRemuneration, bool timelyPayment);

    // Position n was changed or left by the user: the sums without row 15
    // for the positions of rows 1 to 15, nothing for the others.
    void PositionChanged(int n);
    bool HasChangeRule(int n) const;

    // Position 5 from the firm's tax office, as the calculation makes it.
    void FillTaxOffice(const QvFirmData& firm);

protected:
    int OlderPosition(int n) const override;
    QVariant OlderValue(int n, const QVariant& stored) const override;

private:
    void fillPayer(int year, const QvFirmData& firm);
    void setAmount(int n, sys::Currency value);

    const Pit8AREdition& edition_;
};
