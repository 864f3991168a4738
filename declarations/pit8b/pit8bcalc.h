#pragma once

#include "declarations/declarationcalculation.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db
struct QvFirmData;
class FirmOptions;

// One row of section D.1: the positions of the income, the costs (0: no
// box), the dochód and the advance withheld.
struct Pit8BRow {
    int przychod;
    int koszty;
    int dochod;
    int zaliczka;
};

// One edition of the PIT-8B editors of the oldest forms (tax years 2002 and
// 2003), as a row of the edition table.
struct Pit8BEdition {
    const char* className;
    int year; // the working year it serves
    int ver; // the header's Ver it writes
    int positionCount; // 72 or 74
    int lastAmount; // amounts 32 to this
    int attachment; // the attachment answer; the signer and the date follow it
    bool ownerAddress; // a firm of a kind other than 0 gives the owner's address
    const char* progressCaption;
    // The rows of section D.1 by TypUmowy 0 to 6, then the managerial row
    // (no TypUmowy) and the total.
    std::array<Pit8BRow, 7> typeRows;
    Pit8BRow managerial;
    Pit8BRow total;
};

// The editions by their year: 2002 and 2003; another raises "Nieobsługiwany
// rodzaj deklaracji.".
const Pit8BEdition& Pit8BEditionOf(int year);

// What the calculation reads besides its datasets and where it reports.
struct Pit8BContext {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer, no fee
    QString userName; // NAZWA of the logged-in user
    QDate today; // the date of filling
    DeclarationProgress progress; // the edition's caption, a step per bill
};

// One person's PIT-8B of one edition over one record of `positions` holding
// the fields "Poz_1" to "Poz_<positionCount>" typed by PositionTag.
class Pit8BCalculation : public DeclarationCalculation {
public:
    Pit8BCalculation(db::Dataset& positions, const Pit8BEdition& edition);

    static void AddPositionFields(db::Dataset& positions, const Pit8BEdition& edition);
    // The Tag of position n's control in `edition`: 20 the dates, 10 the
    // amounts, 0 the texts.
    static int PositionTag(const Pit8BEdition& edition, int n);

    const Pit8BEdition& edition() const { return edition_; }

    // Every position anew: the payer from the firm, the person from `person`
    // (standing on the card), the section D rows from the bills of `bills`
    // (the person's bills of the year) and their contracts, the attachment
    // answer "2", today and the signer, then the totals. A bill whose
    // contract does not exist raises "Brak umowy zlecenia do rachunku".
    // Afterwards, also after an error, the busy flag is as it was.
    void CalculateDeclaration(int year, db::Dataset& person, db::Dataset& contracts,
        db::Dataset& bills, const Pit8BContext& context);

    // The totals of section D.1 and, in 2002, the fee for timely payment
    // (0.3 % of the advances in tenths of a złoty, a half down) and the
    // amount to pay; the rows' dochód stays. Does nothing while busy or while
    // the record is not being edited.
    void RecalculateTotals(bool timelyPayment);

    // The value rows of a declaration stored with `ver` converted to the
    // edition's layout (ConvertVersion10 from 10 to 11, ConvertVersion12 from
    // the 2002 layout to the 2003 one): the record is filled and posted; a
    // stored value that does not read leaves its part of a sum out. The
    // version the rows then carry comes back in `newVer`; false when the
    // edition converts no such version.
    bool ConvertStored(db::Dataset& values, int ver, std::vector<PositionValue>& rows, int& newVer);

private:
    void fillPayer(int year, const QvFirmData& firm);
    void fillPerson(db::Dataset& person);
    sys::Currency amount(int n) const;

    const Pit8BEdition& edition_;
};
