#pragma once

#include "declarations/declarationcalculation.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <utility>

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
    DeclarationProgress progress; // "Przeliczanie Deklaracji PIT"
};

// One income row of a PIT-11 edition: where it keeps its income (b), costs
// (c), net income (d), exempt income (e) and advance (f), and, for the rows
// with a part taxed with the 50 % costs of creative work, that part's income
// and costs; 0 where the row has no such column. The net income is derived:
// d := b + b50 - (c + c50).
struct Pit11IncomeRow {
    const char* title; // the row's caption on the form
    int b, c, d, e, f;
    int b50 = 0, c50 = 0;
};

// Where a bill of one TypUmowy goes: income, costs (0: not added), advance.
struct Pit11BillRoute {
    int income, costs, advance;
};

// How the payer is named on the form.
enum class Pit11PayerStyle {
    // A full name with ", REGON: " in one position, the owner who is a
    // natural person (surname, first name, date of birth) in the next.
    Split,
    // One position: the owner's data with ", PESEL: ", or the full name with
    // ", REGON: ".
    JointWithIdentifiers,
    // One position: the owner's surname, first name, date of birth, or the
    // full name alone.
    JointNameOnly,
};

constexpr int Pit11RowCount = 12;

// One official edition of the PIT-11 to 2014: its constants and the position
// of every role the calculation fills, 0 where the edition has no such
// position. Every edition is computed by the one calculation below through
// its table.
struct Pit11Edition {
    const char* className;
    int positionCount;
    int dataVersion;
    int (*positionTag)(int n); // the Tag of position n's control
    // The period: the tax year as an integer, or 0 and the period's first and
    // last day as dates the user may edit.
    int year, periodFrom, periodTo;
    bool periodEndsOnDismissalDay; // else on the last day of its month
    bool payerNipWithoutDashes; // else as stored
    int taxOffice, purpose, payerKind;
    Pit11PayerStyle payerStyle;
    int payerName, payerPerson; // payerPerson only for the split style
    int payerAddress; // ten positions from here: seat, or the owner's residence
    // The taxpayer's PESEL, or the NIP when there is none, without dashes; 0:
    // the NIP and the PESEL as stored, each in its own position.
    int taxpayerId, taxpayerNip, taxpayerPesel;
    int surname; // then the first name and the date of birth
    int address; // ten positions from here
    int costType; // 1 to 4, stored as text
    // Every amount from row 1's income to the exempt foreign aid: cleared by
    // each calculation.
    int firstAmount, lastAmount;
    Pit11IncomeRow rows[Pit11RowCount]; // row 1 first; title nullptr ends the list
    int otherSources; // index of the row of other sources
    Pit11BillRoute bills[9]; // TypUmowy 0 to 8
    // Flat-taxed bills count apart, their contributions only beside some
    // income of these positions; an edition without the test (first 0) adds
    // every bill by its type.
    int flatTestIncomes[11];
    // The holiday benefit and its advance go to other sources, not row 1.
    bool holidayBenefitAsOtherSource;
    int social, socialForeign, health, healthForeign, foreignIncome, foreignAid;
    int pitR, fillerFirstName, fillerSurname, signature;
};

// The edition of the factory's class name; another raises "Nieobsługiwany
// rodzaj deklaracji.".
const Pit11Edition& Pit11EditionOf(const char* className);
// The edition that writes data version `ver`; nullptr for none.
const Pit11Edition* Pit11EditionOfVersion(int ver);

// The PIT-11 of one employee and a tax year or period: it applies no rates of
// its own, it adds up what the payroll rows of the lists issued in the period
// and the bills of civil-law contracts dated in it already hold, and fills
// the payer's and the taxpayer's data from the firm and the employee card.
// Told in the positions of the 2014 form (75 positions) unless an edition is
// given.
//
// `positions` holds one record with the fields "Poz_1" to "Poz_<count>"
// typed by the edition's positionTag and must be in edit or insert state;
// `employee` stands on the declaration's employee (empty when the card is
// gone); `payrollRows` and `bills` are the queries with the parameters
// "aDataMin", "aDataMax" and "aPracownik"; `contracts` lists every contract of
// the firm and is read once per calculation object.
class Pit11Calculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 75;

    // The value row's Typ of position n in the 2014 numbering: 4 an integer,
    // 13 a date, 25 to 71 amounts, the others texts.
    static int PositionTag(int n);
    // Adds the fields "Poz_1" to "Poz_75", typed by PositionTag, to a closed
    // dataset: the position record of a calculation without a window.
    static void AddPositionFields(db::Dataset& positions);
    // The same for the positions of `edition`.
    static void AddPositionFields(db::Dataset& positions, const Pit11Edition& edition);
    // The Tag of position n in `edition`: 40 the year, 20 the period and the
    // date of birth, 10 the amounts, 0 the rest.
    static int PositionTag(const Pit11Edition& edition, int n);

    Pit11Calculation(db::Dataset& positions, db::Dataset& employee, db::QueryDataset& payrollRows,
        db::Dataset& contracts, db::QueryDataset& bills);
    Pit11Calculation(const Pit11Edition& edition, db::Dataset& positions, db::Dataset& employee,
        db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills);

    const Pit11Edition& edition() const { return edition_; }

    // Recalculate false: a new declaration (the cost type becomes 1); true:
    // "&Przelicz", which keeps the cost type. An edition with a year takes the
    // year of its position once positionsReady is set and it holds one,
    // otherwise the working year, written into it. An edition with a period
    // takes the dates of its two positions once positionsReady is set (an
    // empty one stands for the working year's first or last day), otherwise
    // writes the working year cut by the employee's hiring and dismissal.
    // Sets positionsReady. A bill whose contract does not exist raises "Brak
    // umowy zlecenia do rachunku"; what was summed until then stays.
    void calculate(
        bool recalculate, bool& positionsReady, int employeeId, const Pit11Context& context);

    // The derived positions (the net income of every row) from the current
    // values, and the two exempt foreign amounts rounded to grosze.
    static void updateDerivedPositions(db::Dataset& positions);
    static void updateDerivedPositions(const Pit11Edition& edition, db::Dataset& positions);

    // Whether a flag string has a character other than "0" at a 0-based
    // offset; a string shorter than the 255 flags counts as all "0".
    static bool flagSet(const QString& flags, int offset);

private:
    void readContracts();
    // The period's first and last day.
    std::pair<QDate, QDate> period(bool& positionsReady, const Pit11Context& context);
    void fillHeader(bool recalculate, const Pit11Context& context);
    void addPayrollRows(const Pit11Context& context);
    void addBills(const Pit11Context& context);

    const Pit11Edition& edition_;
    db::Dataset& employee_;
    db::QueryDataset& payrollRows_;
    db::Dataset& contracts_;
    db::QueryDataset& bills_;
    QHash<int, int> contractTypes_; // contract id -> TypUmowy
    bool contractsRead_ = false;
};

// The value rows of a PIT-11 stored by the edition before, read into the
// positions of the edition that follows it: data version 19 (the payer's name
// in one position and its address from 9, read into the 2011-2012 edition,
// which rewrites its rows 1 to 83), 20 (the 2011-2012 layout: the payer's
// address 10 to 19 dropped, row 8 regrouped, 53 := 0) or 21 (the 2013
// layout, the same numbers).
class Pit11OlderLayout : public DeclarationCalculation {
public:
    Pit11OlderLayout(db::Dataset& positions, int olderVersion);

    // Where position n of the edition after olderVersion was stored under
    // olderVersion; 0 when it was not.
    static int OlderPositionOf(int olderVersion, int n);

protected:
    int OlderPosition(int n) const override;
    void CompleteOlderVersion() override;

private:
    int olderVersion_;
};
