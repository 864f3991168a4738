#pragma once

#include "declarations/declarationcalculation.h"
#include "platform/sys/currency.h"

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

// What the PIT-40 calculation reads besides its datasets, and where it reports
// its progress: the window passes the current firm, the firm's options and the
// logged-in user's name and routes the callbacks to its progress window; a
// batch run passes its own.
struct Pit40Context {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer, health as deducted
    QString userName; // NAZWA of the logged-in user
    DeclarationProgress progress; // "Przeliczanie Deklaracji PIT", a step per payroll row and bill
};

// The tax scale of the declaration's year: the upper limits of the first two
// brackets, their rates in per cent (four decimals) and the amount added to
// the first bracket's tax (negative: the yearly tax-free amount).
struct Pit40TaxScale {
    long double stopa1 = 0;
    long double stopa2 = 0;
    long double proc1 = 0;
    long double proc2 = 0;
    long double proc3 = 0;
    sys::Currency plusKwota1;

    // The row of `year` of the tax scales (d0014); a year without one raises
    // an error naming it, so that no declaration is computed on another
    // year's scale.
    static Pit40TaxScale OfYear(db::Dataset& scales, int year);
    // The row of `year`; a year without one is computed on the row the
    // scales stand on after the search (the first), once `warn` has named
    // both years. No row at all raises OfYear's error.
    static Pit40TaxScale OfYearOrFirst(
        db::Dataset& scales, int year, const std::function<void(const QString&)>& warn);

    // The tax of a positive base by the scale, four decimals kept, never
    // below 0; a base of 0 or less is taxed 0.
    long double TaxOn(long double base) const;

private:
    static Pit40TaxScale OfRow(const db::Dataset& scales);
};

// One row of part F: revenue (b), costs (c), income (d) and the advance
// withheld (e); 0 where the row has no such column.
struct Pit40Row {
    int b = 0;
    int c = 0;
    int d = 0;
    int e = 0;
};

// One edition of the PIT-40 form (the tax years 2004 to 2014) as a row of the
// edition table: where each position of the calculation lies, the header's
// versions and how the edition differs in its rules. A role an edition lacks
// is 0.
struct Pit40Edition {
    const char* className = nullptr;
    int year = 0; // the first tax year of the form
    int ver = 0; // the header's Ver it writes
    int olderVer = 0; // the stored Ver it converts on edit; 0 none
    int positionCount = 0;

    // Payer: the NIP (1) without its dashes or as stored; the kind "1"/"2"
    // or, in the oldest forms, "T"/"N"; the name line; the address (ten
    // positions, the owner's address when Rodzaj is not 0).
    bool payerNipWithoutDashes = false;
    int purpose = 0; // "1": a declaration, not a correction
    int payerKind = 0;
    bool payerKindTN = false;
    int payerName = 0;
    bool nameWithRegon = false; // NazwaPelna, REGON; else NazwaPelna alone
    bool ownerNameWithPesel = false; // a natural person's line ends with his PESEL
    int payerAddress = 0;

    // Taxpayer: his identifier (the PESEL or else the NIP, without dashes,
    // or the NIP as stored), PESEL as stored, names, birth date and address.
    int taxpayerId = 0;
    bool idPeselOrNip = false;
    int taxpayerPesel = 0;
    int surname = 0;
    int firstName = 0;
    int birthDate = 0;
    int address = 0;

    // The attachment boxes ("0") and the group of the costs of earning ("1"
    // on a calculation, unless its unbound radio buttons keep it).
    int nip3Box = 0;
    int pitRBox = 0;
    int costGroup = 0;
    bool costRadio = false; // integer, set by unbound radio buttons on save
    bool costKeptByBoxes = false; // loaded into and saved from its boxes

    // Part F. Row 1's second line (1x) holds the revenue with 50 % costs;
    // the 2013 form moved row 6's revenue and costs to such a line (6x).
    Pit40Row row1{}, row1x{}, row2{}, row3{}, row4{}, row5{}, row6{}, row6x{}, row7{}, total{};
    int partFExitLast = 0; // the last position whose exit runs a row rule
    bool holidayInRow7 = false; // the holiday benefit and its advance in row 7
    bool untaxedAddition = false; // addition 1 of an additional list not taxed

    // Parts G and H.
    int social = 0;
    int socialForeign = 0;
    int refunds = 0;
    int otherKind = 0; // text: the kind of the other deductions from income
    int otherIncome = 0;
    int base = 0;
    int tax = 0;
    int addition = 0;
    bool additionSubtracted = false; // 2006: the tax less the "Doliczenie"
    int taxTotal = 0;
    int health = 0;
    int healthForeign = 0;
    int healthDeductible = 0;
    int childRelief = 0;
    int otherTaxKind = 0; // text
    int otherTax = 0;
    int due = 0;
    bool dueToTensOfGrosze = false; // else whole złoty
    bool dueFloor = false; // a negative tax due becomes 0
    int toPay = 0;
    int overpaid = 0;
    // 2004's settlement of the amount to pay and of the overpayment.
    int settledPay = 0;
    int leftToPay = 0;
    int settledOverpaid = 0;
    int leftOverpaid = 0;
    int signerFirst = 0;
    int signerLast = 0;

    // The older layout this edition converts: where position n was stored
    // (0 none, Pit40ZeroPosition: 0 in the new layout) and which stored
    // texts lose their dashes.
    int (*olderPosition)(int n) = nullptr;
    int olderWithoutDashes[2] = {0, 0};

    // The Tag of position n's control: 10 amounts, 20 the birth date, 40
    // the year (and 2004's radio buttons), 0 text.
    int (*positionTag)(int n) = nullptr;

    bool isCurrency(int n) const;
    // Part F's rows, row 8 (the totals) last.
    std::array<const Pit40Row*, 10> rows() const;
    // The row whose row rule position n feeds; nullptr none.
    const Pit40Row* rowFedBy(int n) const;
    // A position outside part F whose exit recomputes the sums.
    bool sumsOnExit(int n) const;
    // A position whose exit runs the part-F handler.
    bool partFExit(int n) const { return n >= row1.b && n <= partFExitLast; }
};

// An olderPosition result: the position is new and starts at 0.
constexpr int Pit40ZeroPosition = -1;

// The editions by class name; another raises "Nieobsługiwany rodzaj
// deklaracji.".
const Pit40Edition& Pit40EditionOf(const QString& className);
// The edition serving a working year from 2004 to 2014.
const Pit40Edition& Pit40EditionOfYear(int year);

// The employer's annual computation of one employee's income tax in one
// edition's numbering, over one record of `positions` with the fields
// "Poz_1" to "Poz_<count>" typed by the edition's Tags (AddPositionFields).
//
// `payrollRows` is the data module's query of the employee's payroll rows
// counted in the year (aDataMin, aDataMax, aPracownik), `bills` his bills
// dated in the year, `contracts` every civil-law contract of the firm.
class Pit40Calculation : public DeclarationCalculation {
public:
    static void AddPositionFields(db::Dataset& positions, const Pit40Edition& edition);
    static QString PositionName(int n);

    Pit40Calculation(db::Dataset& positions, const Pit40Edition& edition);

    const Pit40Edition& edition() const { return edition_; }

    // Fills every computed position: the payer and the employee (`employee`
    // stands on his card row), the year's payroll rows and bills, the signer,
    // then the sums on `scale`. Positions 2, 3, the kinds of the other
    // deductions and the radio-button cost group keep what they hold. A bill
    // whose contract does not exist raises "Brak umowy zlecenia do
    // rachunku"; the positions written until then stay. Busy while it runs;
    // afterwards, also after an error, the flag is as it was, so that field
    // exits keep updating the sums. The record must be in edit or insert
    // state.
    void CalculateDeclaration(int year, const db::Dataset& employee, db::QueryDataset& payrollRows,
        db::Dataset& contracts, db::QueryDataset& bills, const Pit40TaxScale& scale,
        const Pit40Context& context);

    // The totals of part F, the tax base, the tax and the result positions.
    // Does nothing while busy or while the record is not being edited.
    void CalculateSums(const Pit40TaxScale& scale);

    // Position n was left by the user, changed or not: the row rule of part
    // F it feeds, if any, then the sums, for the positions with an exit
    // handler (part F and the sums' inputs and results of parts G and H);
    // leaving any other position changes nothing.
    void PositionLeft(int n, const Pit40TaxScale& scale);
    bool HasExitRule(int n) const;

    // Reads the header's value rows into a new record (left in insert state):
    // each by its Typ; a row without a position or with a value that does not
    // read is skipped.
    void Load(db::Dataset& values);

protected:
    int OlderPosition(int n) const override;
    QVariant OlderValue(int n, const QVariant& stored) const override;
    void CompleteOlderVersion() override;

private:
    sys::Currency amount(int n) const;
    void setAmount(int n, long double value);
    void setText(int n, const QString& text);
    void applyRowRule(const Pit40Row& row);
    void fillPayerAndEmployee(int year, const db::Dataset& employee, const Pit40Context& context);

    const Pit40Edition& edition_;
};
