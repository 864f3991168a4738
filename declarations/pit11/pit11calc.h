#pragma once

#include "declarations/declarationcalculation.h"

#include <QHash>
#include <QString>
#include <functional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db
struct QvFirmData;
class FirmOptions;

// What the PIT-11 calculation reads besides its datasets, and how it tells the
// user about what it meets: the window passes the current firm, the firm's
// options, the logged-in user's name and the working year, and routes the
// callbacks to its information boxes and progress window; a batch run passes
// its own.
struct Pit11Context {
    const QvFirmData* firm = nullptr; // nullptr: the payer's positions stay empty
    const FirmOptions* options = nullptr; // nullptr: nobody fills in the form
    QString userName; // NAZWA of the logged-in user
    int workingYear = 0; // A_Rok
    std::function<void(const QString&)> inform; // an information box
    std::function<void(int max)> progressStart; // "Przeliczanie Deklaracji PIT"
    std::function<void()> progressStep;
    std::function<void()> progressEnd; // also after an error
};

// The PIT-11 of one employee and tax year, in the numbering of the 2014 form
// (75 positions): it applies no rates of its own, it adds up what the payroll
// rows of the lists issued in the year and the bills of civil-law contracts
// dated in it already hold, and fills the payer's and the taxpayer's data
// from the firm and the employee card.
//
// `positions` holds one record with the fields "Poz_1" to "Poz_75" (4 an
// integer, 13 a date, 25 to 71 amounts, the others texts) and must be in edit
// or insert state; `employee` stands on the declaration's employee (empty when
// the card is gone); `payrollRows` and `bills` are the queries with the
// parameters "aDataMin", "aDataMax" and "aPracownik"; `contracts` lists every
// contract of the firm and is read once per calculation object.
class Pit11Calculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 75;

    // The value row's Typ of position n in the 2014 numbering: 4 an integer,
    // 13 a date, 25 to 71 amounts, the others texts.
    static int PositionTag(int n);
    // Adds the fields "Poz_1" to "Poz_75", typed by PositionTag, to a closed
    // dataset: the position record of a calculation without a window.
    static void AddPositionFields(db::Dataset& positions);

    Pit11Calculation(db::Dataset& positions, db::Dataset& employee, db::QueryDataset& payrollRows,
        db::Dataset& contracts, db::QueryDataset& bills);

    // Recalculate false: a new declaration (position 24 becomes 1); true:
    // "&Przelicz", which keeps 24. The year is position 4 once positionsReady
    // is set and 4 holds a year, otherwise the working year, written into 4.
    // Sets positionsReady. A bill whose contract does not exist raises "Brak
    // umowy zlecenia do rachunku"; what was summed until then stays.
    void calculate(
        bool recalculate, bool& positionsReady, int employeeId, const Pit11Context& context);

    // The derived positions (27, 33, 36, 40, 43, 47, 51, 54, 60, 63) from the
    // current values, and 70 and 71 rounded to grosze.
    static void updateDerivedPositions(db::Dataset& positions);

    // Whether a flag string has a character other than "0" at a 0-based
    // offset; a string shorter than the 255 flags counts as all "0".
    static bool flagSet(const QString& flags, int offset);

private:
    void readContracts();
    void fillHeader(bool recalculate, const Pit11Context& context);
    void addPayrollRows(const Pit11Context& context);
    void addBills(const Pit11Context& context);

    db::Dataset& employee_;
    db::QueryDataset& payrollRows_;
    db::Dataset& contracts_;
    db::QueryDataset& bills_;
    QHash<int, int> contractTypes_; // contract id -> TypUmowy
    bool contractsRead_ = false;
};

// The value rows of a PIT-11 stored by the edition before, read into the
// positions of the 2013 and 2014 editions: data version 20 (the 2011-2012
// layout: the payer's address 10 to 19 dropped, row 8 regrouped, 53 := 0) or
// 21 (the 2013 layout, the same numbers).
class Pit11OlderLayout : public DeclarationCalculation {
public:
    Pit11OlderLayout(db::Dataset& positions, int olderVersion);

    // Where position n of the 2013 numbering was stored under olderVersion;
    // 0 when it was not.
    static int OlderPositionOf(int olderVersion, int n);

protected:
    int OlderPosition(int n) const override;
    void CompleteOlderVersion() override;

private:
    int olderVersion_;
};
