#pragma once

#include "declarations/declarationcalculation.h"
#include "platform/sys/currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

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
    DeclarationProgress progress; // "Przeliczanie Deklaracji PIT", a step twice a month
};

// One month of the firm's payroll rows and bills as every PIT-4R edition
// sums it, each sum rounded to grosze as it grows.
struct Pit4RMonthSums {
    int taxpayers = 0; // employees (or rows) with Przychod > 0
    sys::Currency tax; // Podatek + PodatekPodat_19
    sys::Currency surcharge; // Podat_pit40Doplata
    sys::Currency overpaid; // Podat_pit40NadplataZal + Podat_pit40NadplataGot
    sys::Currency activityBills; // contracts of types 0-5, 7 and 8
    sys::Currency otherBills; // contracts of type 6
};

// How an edition reads the month's rows and bills.
struct Pit4RMonthRules {
    // A type-7 bill counts only when dated from 2004 on.
    bool pit8AFrom2004 = true;
    // Each employee counts once a month; otherwise every row with income.
    bool taxpayersOnce = true;
    // A bill whose option 32 is set (flat-rate income) counts nowhere.
    bool flatTaxedLeftOut = true;
};

// The month loop of every PIT-4R edition: for each month of `year` the
// payroll rows of the lists first issued in it and the bills dated in it,
// summed by `rules` and handed to `write`. The contract types 9 to 12 count
// nowhere. A bill whose contract does not exist raises "Brak umowy zlecenia
// do rachunku"; the months written until then stay written. `progress` steps
// twice a month.
void SumPit4RMonths(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, const Pit4RMonthRules& rules, const DeclarationProgress& progress,
    const std::function<void(int month, const Pit4RMonthSums& sums)>& write);

// An edition of the older PIT-4R form: where its positions lie, which of its
// controls renew the sums on exit, what it converts, how it writes the payer
// and the printed texts in which the editions differ. The 2014 numbering is
// the model: the editions from 2007 to 2012 carry the payer's address at 9 to
// 18, so their month grids start ten positions later.
struct Pit4REdition {
    const char* className = nullptr; // the editor class of the edition
    int ver = 0; // the header's Ver it writes
    int olderVer = 0; // the one stored Ver it converts on edit; 0 none
    int olderShift = 0; // the converted layout holds position n >= 9 at n + olderShift
    int positionCount = 0;
    int (*positionTag)(int n) = nullptr; // the Tag of position n's control
    int firstCount = 0; // row 1, the taxpayers of January
    std::array<int, 14> rows{}; // rows[r]: row r's January, r from 2 to 13
    int row7From = 1; // the first month of row 7
    Pit4RMonthRules monthRules;
    bool oneBillRow = false; // every bill in row 10; row 9 is the user's
    int memo = 0; // the explanation; the signer's first name and surname follow
    std::vector<std::pair<int, int>> exits; // the controls whose exit renews the sums
    bool nipWithoutDashes = true;
    QString officeBeforeCode; // joins the office's house number and postal code
    bool peselInName = false; // a natural person's name line ends with the PESEL

    // Printed texts.
    QString caption; // the window's title
    QString mark; // in the page footers, "(5)"
    QString pages; // after the page number in the footers, "/4"
    QString nipCaption;
    QString partA;
    QString correctionChoice; // the second choice of position 6
    QString companyChoice; // the first choice of position 7
    QString nameCaption; // position 8
    QString podstawa; // the legal basis; "%PODSTAWA%" becomes the act's journal reference
    // Page 1's headings of the filer, the deadlines and the place of filing,
    // under the legal basis (the official texts after them are not at hand).
    QStringList filing;
    std::array<QString, 14> rowTexts; // rowTexts[r]: the heading of row r
    QString row8Label; // the column label of row 8
    QString row11Label;
    QString row11Note;
    QString row13Label;
    QString row13Note;
    QString partD;
    QString partE;
    QString signature; // the printed signature position
    QStringList lastPage; // the lines after part F's heading

    // The payer's address at 9 to 18.
    bool hasAddress() const { return firstCount > 9; }
    // Row 1: the taxpayers and the advances of month m (1 to 12).
    int taxpayersAt(int m) const { return firstCount + (m <= 6 ? m - 1 : m + 5); }
    int taxAt(int m) const { return taxpayersAt(m) + 6; }
    // Row r (2 to 13) of month m; 0 where the form has no cell (row 6 after
    // April, row 7 before row7From).
    int at(int r, int m) const
    {
        return (r == 6 && m > 4) || (r == 7 && m < row7From) ? 0 : rows[size_t(r)] + m - 1;
    }
    // The months row r has cells for.
    int firstMonth(int r) const { return r == 7 ? row7From : 1; }
    int lastMonth(int r) const { return r == 6 ? 4 : 12; }
    int lastMonthPosition() const { return at(13, 12); }
    int signer() const { return memo + 1; }
    bool hasExitRule(int n) const;
    // The page (0 to 3) that shows row r.
    int pageOfRow(int r) const;
};
// The edition serving a working year from 2007 to 2014; another year raises
// the factory's message.
const Pit4REdition& Pit4REditionOfYear(int year);

// The firm's annual return of the income-tax advances withheld, in the
// numbering of one edition, over one record of `positions` with the fields
// "Poz_1" to "Poz_<count>" typed by the edition's Tags. It converts
// declarations stored with the edition's older Ver: 1 to 8 as they are, n
// from 9 on from the stored n + olderShift.
//
// `payrollRows` is the data module's query of the payroll rows whose month was
// first issued in [aDataMin, aDataMax), `bills` the bills dated in that
// window, `contracts` every civil-law contract of the firm.
class Pit4RCalculation : public DeclarationCalculation {
public:
    // The most positions of an edition.
    static constexpr int MaxPositions = 181;

    // The value row's Typ of a Tag: 10, 20 and 40 as they are, anything else 0.
    static int RowTyp(int tag);
    static QString PositionName(int n);
    // Adds the edition's fields "Poz_1" to "Poz_<count>" to a closed dataset.
    static void AddPositionFields(db::Dataset& positions, const Pit4REdition& edition);

    Pit4RCalculation(db::Dataset& positions, const Pit4REdition& edition);

    const Pit4REdition& edition() const { return edition_; }

    // A new declaration: position 6 "T", the month grids zero. The record
    // must be in edit or insert state.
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

    // Position n was left by the user: the sums when the edition's control
    // of n has the exit rule; leaving any other position changes nothing.
    void PositionLeft(int n, bool timelyPayment);

    // Zero into the computed month grids: rows 1, 6, 7, 9, 10 and 12.
    void ClearMonthlyPositions();

protected:
    int OlderPosition(int n) const override;

private:
    void fillPayer(const Pit4RContext& context);

    const Pit4REdition& edition_;
};
