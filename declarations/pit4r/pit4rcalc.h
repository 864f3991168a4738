#pragma once

#include "declarations/declarationcalculation.h"
#include "platform/sys/currency.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db
struct QvFirmData;
class FirmOptions;

// What the PIT-4R calculation reads besides its datasets, and where it reports
// its progress: the window passes the current firm, the firm's options and the
// logged-in user's name and routes the callbacks to its progress window; a
// batch run passes its own.
struct Pit4RContext {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer, no payer's remuneration
    QString userName; // NAZWA of the logged-in user
    int workingYear = 0; // A_Rok, written into position 4
    std::function<void(int max)> progressStart; // "Przeliczanie Deklaracji PIT"
    std::function<void()> progressStep; // twice a month
    std::function<void()> progressEnd; // also after an error
};

// One month of the firm's payroll rows and bills as every PIT-4R edition
// sums it, each sum rounded to grosze as it grows.
struct Pit4RMonthSums {
    int taxpayers = 0; // employees with a row of Przychod > 0, each once
    sys::Currency tax; // Podatek + PodatekPodat_19
    sys::Currency surcharge; // Podat_pit40Doplata
    sys::Currency overpaid; // Podat_pit40NadplataZal + Podat_pit40NadplataGot
    sys::Currency activityBills; // contracts of types 0-5, 7 and 8
    sys::Currency otherBills; // contracts of type 6
};

// The month loop of every PIT-4R edition: for each month of `year` the
// payroll rows of the lists first issued in it and the bills dated in it,
// summed and handed to `write`. A bill whose option 32 is set (flat-rate
// income) and the contract types 9 to 12 count nowhere; with
// `pit8AFrom2004` a type-7 bill counts only when dated from 2004 on. A bill
// whose contract does not exist raises "Brak umowy zlecenia do rachunku"; the
// months written until then stay written. `progressStep` (when set) runs twice
// a month.
void SumPit4RMonths(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, bool pit8AFrom2004, const std::function<void()>& progressStep,
    const std::function<void(int month, const Pit4RMonthSums& sums)>& write);

// An edition of the older PIT-4R form on the 171 positions of 2013 and 2014:
// the header's Ver, the Ver of the 2011-2012 layout it converts, and the
// printed texts in which the editions differ.
struct Pit4REdition {
    int year = 0;
    int ver = 0;
    int olderVer = 0;
    QString mark; // in the page footers, "(5)"
    QString row1; // the heading of row 1
    QString companyChoice; // the first choice of position 7
    QString row8Label; // the column label of row 8
    QString row11Note; // the note under row 11
    QString row13Label; // the column label of row 13
    QStringList lastPage; // the lines after the signer
};
// The edition of 2013 or 2014; any other year raises an error.
const Pit4REdition& Pit4REditionOfYear(int year);

// The firm's annual return of the income-tax advances withheld, in the
// numbering of the 2013 and 2014 forms (171 positions), over one record of `positions`
// with the fields "Poz_1" to "Poz_171" typed by PositionTag. It converts
// declarations stored in the 2011-2012 layout (Ver 4, the payer's address at
// 9 to 18): 1 to 8 as they are, n from 9 to 171 from the stored n + 10.
//
// `payrollRows` is the data module's query of the payroll rows whose month was
// first issued in [aDataMin, aDataMax), `bills` the bills dated in that
// window, `contracts` every civil-law contract of the firm.
class Pit4RCalculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 171;

    // The Tag of position n's control, from which the field type and the value
    // row's Typ come: 40 the taxpayer counts, 10 the amounts of the month grids,
    // 30 the tax office and the payer's name, 0 the other texts.
    static int PositionTag(int n);
    // The value row's Typ of a Tag: 10, 20 and 40 as they are, anything else 0.
    static int RowTyp(int tag);
    static QString PositionName(int n);
    // Adds the fields "Poz_1" to "Poz_171" to a closed dataset.
    static void AddPositionFields(db::Dataset& positions);

    explicit Pit4RCalculation(db::Dataset& positions);

    // A new declaration: position 6 "T", the positions 9 to 168 zero. The
    // record must be in edit or insert state.
    void startNew();

    // Fills the month grids of `year` (the header's Rok) from the data, the
    // payer's data and the signer, then runs the sums. A bill whose contract
    // does not exist raises "Brak umowy zlecenia do rachunku"; the positions
    // written until then stay. Busy while it runs; afterwards, also after an
    // error, the flag is as it was, so that field exits keep updating the sums.
    void CalculateDeclaration(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
        db::QueryDataset& bills, const Pit4RContext& context);

    // Rows 3, 11, 12 (only with the payer's remuneration for timely payment)
    // and 13 from the current values. Does nothing while busy or while the
    // record is not being edited.
    void CalculateSums(bool timelyPayment);

    // Position n was left by the user: the sums when n is one of the
    // computed advances or a row that feeds rows 3 and 11 (15 to 20, 27 to 54,
    // 67 to 132); leaving any other position changes nothing.
    void PositionLeft(int n, bool timelyPayment);
    static bool HasExitRule(int n);

    // Zero into the computed month grids: rows 1, 6, 7, 9, 10 and 12.
    void ClearMonthlyPositions();

protected:
    int OlderPosition(int n) const override;

private:
    void fillPayer(const Pit4RContext& context);
};
