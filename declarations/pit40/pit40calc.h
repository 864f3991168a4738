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

// What the PIT-40 calculation reads besides its datasets, and where it reports
// its progress: the window passes the current firm, the firm's options and the
// logged-in user's name and routes the callbacks to its progress window; a
// batch run passes its own.
struct Pit40Context {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer, health as deducted
    QString userName; // NAZWA of the logged-in user
    std::function<void(int max)> progressStart; // "Przeliczanie Deklaracji PIT"
    std::function<void()> progressStep; // per payroll row and per bill
    std::function<void()> progressEnd; // also after an error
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
};

// The employer's annual computation of one employee's income tax, in the
// numbering of the 2014 form (75 positions), over one record of `positions`
// with the fields "Poz_1" to "Poz_75" typed by PositionTag. It converts
// declarations stored in the 2013 layout (Ver 20), which numbers its positions
// like this edition: position 1 without its dashes, the others as they are.
//
// `payrollRows` is the data module's query of the employee's payroll rows
// counted in the year (aDataMin, aDataMax, aPracownik), `bills` his bills
// dated in the year, `contracts` every civil-law contract of the firm.
class Pit40Calculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 75;
    // The header's Ver of the 2014 edition and of the 2013 layout it converts.
    static constexpr int Ver = 21;
    static constexpr int OlderVer = 20;

    // The Tag of position n's control, from which the field type and the
    // value row's Typ come: 10 amounts, 20 the birth date, 40 the year, 0 text.
    static int PositionTag(int n);
    // The value row's Typ of a Tag: 10, 20 and 40 as they are, anything else 0.
    static int RowTyp(int tag);
    static QString PositionName(int n);
    // Adds the fields "Poz_1" to "Poz_75" to a closed dataset.
    static void AddPositionFields(db::Dataset& positions);

    explicit Pit40Calculation(db::Dataset& positions);

    // Fills every computed position: the payer and the employee (`employee`
    // stands on his card row), the year's payroll rows and bills, the signer,
    // then the sums on `scale`. Positions 2, 3, 60 and 69 keep what they hold.
    // A bill whose contract does not exist raises "Brak umowy zlecenia do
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

    // Position n was left by the user: the row rule of part F it feeds, if
    // any, then the sums. Only part F (25 to 56) and the positions 57 to 59,
    // 62 to 64, 66 to 68 and 71 have an exit rule; leaving any other
    // position changes nothing.
    void PositionLeft(int n, const Pit40TaxScale& scale);
    // The positions outside part F whose exit recomputes only the sums.
    static bool SumsOnlyOnExit(int n);

    // Reads the header's value rows into a new record (left in insert state):
    // each by its Typ; a row without a position or with a value that does not
    // read is skipped.
    void Load(db::Dataset& values);

protected:
    QVariant OlderValue(int n, const QVariant& stored) const override;

private:
    sys::Currency amount(int n) const;
    void setAmount(int n, long double value);
    void fillPayerAndEmployee(int year, const db::Dataset& employee, const Pit40Context& context);
};
