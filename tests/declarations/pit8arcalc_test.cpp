/*
 * Exercises the yearly PIT-8AR calculation, which spreads the tax of bills over a grid of rows by
 * twelve months and derives totals, remuneration and amounts to pay from it. The tests address
 * cells through the edition's rowPosition(r, m), so the same expectations hold for layouts whose
 * position numbers differ. A case stores bills and firm data, sets the global options, calculates,
 * and compares displayed text. Later edits are made by writing a field and then calling
 * PositionChanged. Progress callbacks count into the fixture, which lets a test check them even
 * after the calculation has thrown.
 */
#include "declarations/pit8a/pit8arcalc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <functional>
#include <map>

namespace {

using decltest::flags;

// The bill flag of income up to 200 zł taxed at the flat rate (OpcjeZlec
// position 32).
const int Do200 = 31;

// The PIT-8AR register of working year `year` and a new record of the
// edition's positions.
class Pit8ARTest : public decltest::DeclarationTest {
public:
    explicit Pit8ARTest(int edition)
        : calc(positions, Pit8AREditionOf(edition))
    {
        BrowseKind = bkPity_8a_Browse;
        // The set of fields depends on the edition, so it is taken from calc, which is already
        // built at this point. Fields come before open(), and the record to fill comes last.
        Pit8ARCalculation::AddPositionFields(positions, calc.edition());
        positions.open();
        positions.append();
    }

    void calculate(int year)
    {
        DmPrcGetDataSetMatrix();
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[2]);
        // Guards both source datasets, including a slot 2 that is not a query dataset. Failure
        // leaves only this helper, so the caller would go on with positions not calculated.
        ASSERT_TRUE(bills && DataSetMatrix[1]);
        Pit8ARContext context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        // The signer's name comes from this text in some firm setups and from the firm options in
        // others; PayerAndSignerByEdition covers both.
        context.userName = QStringLiteral("Jan Kowalski");
        // The callbacks capture the fixture, not the local context, so the counts outlive this
        // call.
        context.progress.start = [this](int max) { progressMax = max; };
        context.progress.step = [this] { ++steps; };
        context.progress.end = [this] { ++ended; };
        calc.CalculateDeclaration(year, *DataSetMatrix[1], *bills, context);
    }

    // Row r of month m as shown: whole złoty as digits, grosze as "x.xx".
    QString row(int r, int m) { return at(calc.edition().rowPosition(r, m)); }
    QString at(int n)
    {
        return decltest::shownPosition(positions.fieldByName(PositionFieldName(n)));
    }

    // A bill of `tax` dated `date` for a contract of its own of `typ`.
    void taxBill(const QDate& date, int typ, double tax, bool do200 = false)
    {
        // A separate contract per bill lets one case mix types freely, since the type belongs to
        // the contract and the small-income flag to the bill.
        const int umowa = contract(emp(), typ);
        bill(emp(), umowa, date,
            {{QStringLiteral("Podatek"), tax},
                {QStringLiteral("OpcjeZlec"), do200 ? flags({Do200}) : flags()}});
    }
    // Makes the employee on first use and returns the same one afterwards; 0 stands for not made
    // yet.
    int emp()
    {
        if (!employeeId)
            employeeId = employee(QStringLiteral("Zleceniobiorca"));
        return employeeId;
    }

    // Must be declared before calc, whose constructor receives it.
    db::MemoryDataset positions;
    Pit8ARCalculation calc;
    int employeeId = 0;
    // These are not reset between runs: a second calculate() on the same fixture would bring steps
    // to 24 and ended to 2.
    int progressMax = 0, steps = 0, ended = 0;
};

// The fixture made by hand, one per case.
struct Fixture : Pit8ARTest {
    using Pit8ARTest::Pit8ARTest;
    // Needed because TestBody is pure virtual in GoogleTest; without it a local Fixture could not
    // be created.
    void TestBody() override { }
};

// One scenario: setUp stores the bills, then the calculation runs for the edition's year. Just the
// cells listed in rows are compared, so a bill that must not reach a row needs an explicit "0"
// there.
struct Case {
    const char* name;
    int edition;
    std::function<void(Pit8ARTest&)> setUp;
    // Row r, month m -> shown value.
    std::map<std::pair<int, int>, QString> rows;
};

} // namespace

// Every routing and rounding rule of the month rows over the editions: a
// fresh installation each.
TEST(Pit8ARCalculationCases, BillsGoToTheirRowsAndMonths)
{
    // The lambdas capture these dates by reference and run in the loop at the end of this test,
    // while the dates are still in scope.
    const QDate jan31(2014, 1, 31), feb1(2014, 2, 1), mar10(2014, 3, 10);
    const std::vector<Case> cases = {
        {"the month is the bill's date: 31 January is January's, 1 February February's", 2014,
            [&](Pit8ARTest& t) {
                // Type 9 is routed to row 2. Row 14 sums the month and row 16 is the amount to
                // pay, both with grosze in the 2014 edition, hence "17.00" beside "17".
                t.taxBill(jan31, 9, 17);
                t.taxBill(feb1, 9, 25);
            },
            {{{2, 1}, "17"}, {{2, 2}, "25"}, {{14, 1}, "17.00"}, {{16, 2}, "25.00"}}},
        {"two bills of one month for benefits add up", 2014,
            [&](Pit8ARTest& t) {
                t.taxBill(mar10, 9, 17);
                t.taxBill(mar10, 9, 25);
            },
            {{{2, 3}, "42"}}},
        {"foreign persons, dividends and other flat-rate income go to rows 5, 8 and 13", 2014,
            [&](Pit8ARTest& t) {
                // The taxes equal the target row numbers, so a swapped route is visible at once;
                // together they make 5 + 8 + 13 = 26.
                t.taxBill(mar10, 10, 5);
                t.taxBill(mar10, 11, 8);
                t.taxBill(mar10, 12, 13);
            },
            {{{5, 3}, "5"}, {{8, 3}, "8"}, {{13, 3}, "13"}, {{14, 3}, "26.00"}}},
        {"a small bill of a mandate goes to row 13, without the option nothing; types 6 and 7 "
         "never",
            2014,
            [&](Pit8ARTest& t) {
                // Row 13 receives 20 from type 0 and 4 from type 8. The 30 has no flag, and the 40
                // and 50 belong to types that are left out even with the flag.
                t.taxBill(mar10, 0, 20, true);
                t.taxBill(mar10, 0, 30);
                t.taxBill(mar10, 6, 40, true);
                t.taxBill(mar10, 7, 50, true);
                t.taxBill(mar10, 8, 4, true);
            },
            {{{13, 3}, "24"}, {{2, 3}, "0"}, {{14, 3}, "24.00"}}},
        {"a small bill of other flat-rate income counts once in row 13", 2014,
            [&](Pit8ARTest& t) { t.taxBill(mar10, 12, 7, true); }, {{{13, 3}, "7"}}},
        {"two bills of 16.50 make 33: the row's exact sum rounded once, a half up", 2014,
            [&](Pit8ARTest& t) {
                // Rounding each bill first would give 17 + 17 = 34. The single bills of 0.49 and
                // 0.50 mark the border, giving 0 and 1.
                t.taxBill(mar10, 9, 16.5);
                t.taxBill(mar10, 9, 16.5);
                t.taxBill(feb1, 9, 0.49);
                t.taxBill(jan31, 11, 0.5);
            },
            {{{2, 3}, "33"}, {{2, 2}, "0"}, {{8, 1}, "1"}}},
        {"the 2007 layout: rows from position 19, every amount whole złoty", 2007,
            [&](Pit8ARTest& t) {
                // 10.50 becomes 11 and 2.25 becomes 2. Row 14 is 13 whether it adds the rounded
                // rows or rounds the exact 12.75, so this case does not tell the two ways apart.
                t.taxBill(QDate(2008, 12, 31), 9, 10.5);
                t.taxBill(QDate(2008, 12, 31), 12, 2.25);
            },
            {{{2, 12}, "11"}, {{13, 12}, "2"}, {{14, 12}, "13"}, {{16, 12}, "13"}}},
        {"the 2012 layout keeps row 14 in grosze", 2012,
            [&](Pit8ARTest& t) { t.taxBill(QDate(2012, 6, 1), 10, 3.4); },
            {{{5, 6}, "3"}, {{14, 6}, "3.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture t(c.edition);
        c.setUp(t);
        // The 2007 edition also serves later years, and its case dates the bills in 2008, so the
        // calculation has to run for that year.
        const int year = c.edition == 2007 ? 2008 : c.edition;
        A_Rok = year;
        t.calculate(year);
        for (const auto& [rowMonth, expected] : c.rows)
            EXPECT_EQ(t.row(rowMonth.first, rowMonth.second), expected)
                << "row " << rowMonth.first << " month " << rowMonth.second;
        EXPECT_EQ(t.progressMax, 12);
        // One step per month, matching the announced maximum, and a single end call.
        EXPECT_EQ(t.steps, 12);
        EXPECT_EQ(t.ended, 1);
    }
}

// Row 15 (0.3 % of row 14, a half down) only with the option and only on
// calculation; row 16 never below 0; a typed amount renews rows 14 and 16.
TEST(Pit8ARCalculationCases, RemunerationAndAmountsToPay)
{
    Fixture t(2014);
    CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
    t.taxBill(QDate(2014, 1, 15), 9, 1000);
    t.taxBill(QDate(2014, 2, 15), 9, 500);
    t.calculate(2014);
    // 0.3 percent of 1000 is 3, leaving 997. For February 0.3 percent of 500 is 1.5, which goes
    // down to 1 and leaves 499.
    EXPECT_EQ(t.row(15, 1), "3");
    EXPECT_EQ(t.row(16, 1), "997.00");
    EXPECT_EQ(t.row(15, 2), "1");
    EXPECT_EQ(t.row(16, 2), "499.00");

    // Typing into row 1 of March renews its rows 14 and 16, row 15 waits.
    t.positions.fieldByName(PositionFieldName(t.calc.edition().rowPosition(1, 3)))
        .setAsInteger(1000);
    // The option is on, yet an edit does not work out the remuneration: 0.3 percent of 1000 would
    // be 3, but row 15 stays 0 and the full 1000 is to be paid.
    t.calc.PositionChanged(t.calc.edition().rowPosition(1, 3));
    EXPECT_EQ(t.row(14, 3), "1000.00");
    EXPECT_EQ(t.row(15, 3), "0");
    EXPECT_EQ(t.row(16, 3), "1000.00");
    // A position outside rows 1 to 15 renews nothing.
    t.positions.fieldByName(PositionFieldName(t.calc.edition().rowPosition(2, 4))).setAsInteger(70);
    // April's row 2 already holds 70, but the reported position lies in row 16, so April's total
    // stays 0.00. Writing a field alone therefore renews nothing either.
    t.calc.PositionChanged(t.calc.edition().rowPosition(16, 1));
    EXPECT_EQ(t.row(14, 4), "0.00");

    // Row 15 above row 14 leaves 0 to pay.
    t.positions.fieldByName(PositionFieldName(t.calc.edition().rowPosition(15, 1)))
        .setAsInteger(5000);
    // 1000 - 5000 would be negative, so the amount to pay stops at 0.
    t.calc.PositionChanged(t.calc.edition().rowPosition(15, 1));
    EXPECT_EQ(t.row(16, 1), "0.00");

    CurrentFirmOptions.chbTerminoweOplacaniePodatku = false;
    // A new calculation replaces the typed 5000 by 0, because the option is now off, and the full
    // 1000 is due again.
    t.calculate(2014);
    EXPECT_EQ(t.row(15, 1), "0");
    EXPECT_EQ(t.row(16, 1), "1000.00");
}

// The payer's positions and the signer by edition and firm kind.
TEST(Pit8ARCalculationCases, PayerAndSignerByEdition)
{
    struct PayerCase {
        int edition;
        int rodzaj;
        const char* nip;
        const char* kind;
        const char* name;
        const char* office;
    };
    // The 2007 edition keeps the dashes of the tax number and adds the PESEL to a person's name.
    // The 2011 and 2014 rows drop the dashes and put a comma before the postal code.
    const PayerCase cases[] = {
        {2007, 1, "123-456-32-18", "2", "Nowak, Anna, 05-03-1970, 70030512345",
            "US Centrum Długa 5  00-950 Warszawa"},
        {2007, 0, "123-456-32-18", "1", "Firma testowa, 123456785",
            "US Centrum Długa 5  00-950 Warszawa"},
        {2011, 1, "1234563218", "2", "Nowak, Anna, 05-03-1970",
            "US Centrum Długa 5 , 00-950 Warszawa"},
        {2014, 0, "1234563218", "1", "Firma testowa, 123456785",
            "US Centrum Długa 5 , 00-950 Warszawa"},
    };
    for (const PayerCase& c : cases) {
        // Packs edition and firm kind into one number for the failure message, for example 20071
        // for edition 2007 with Rodzaj 1.
        SCOPED_TRACE(c.edition * 10 + c.rodzaj);
        Fixture t(c.edition);
        t.firmRecord.Rodzaj = c.rodzaj;
        t.firmRecord.Nazwisko = QStringLiteral("Nowak");
        t.firmRecord.ImiePierwsze = QStringLiteral("Anna");
        t.firmRecord.DataUrodzenia = QDate(1970, 3, 5);
        t.firmRecord.PESEL = QStringLiteral("70030512345");
        t.firmRecord.USNazwa = QStringLiteral("US Centrum");
        t.firmRecord.USUlica = QStringLiteral("Długa");
        t.firmRecord.USDom = QStringLiteral("5");
        t.firmRecord.USKodPocztowy = QStringLiteral("00-950");
        t.firmRecord.USMiasto = QStringLiteral("Warszawa");
        // The two towns differ on purpose, so position 16 reveals whether the firm's or the
        // owner's address was used.
        t.firmRecord.Miejscowosc = QStringLiteral("Firmowo");
        t.firmRecord.Wlasc_Miejscowosc = QStringLiteral("Właścicielowo");
        // Switched together with Rodzaj, so the cases cover the pair: a person with the option
        // signs with the user's name, a firm without it with the first and last name from the
        // options.
        CurrentFirmOptions.cbxPit8aAll = c.rodzaj == 1;
        CurrentFirmOptions.edtPit8aImie = QStringLiteral("Ewa");
        CurrentFirmOptions.edtPit8aNazwisko = QStringLiteral("Zając");
        const int year = c.edition == 2007 ? 2009 : c.edition;
        t.calculate(year);
        EXPECT_EQ(t.at(1), QLatin1String(c.nip));
        EXPECT_EQ(t.at(4), QString::number(year));
        EXPECT_EQ(t.at(5), QString::fromUtf8(c.office));
        EXPECT_EQ(t.at(6), "1");
        EXPECT_EQ(t.at(7), QLatin1String(c.kind));
        EXPECT_EQ(t.at(8), QString::fromUtf8(c.name));
        // Looked up per edition because the signer follows the month grid, whose start differs
        // between layouts; the last name sits in the next position.
        const int signer = t.calc.edition().signerPosition();
        // The user's name splits at its last blank, which both parts keep.
        EXPECT_EQ(t.at(signer), c.rodzaj == 1 ? "Jan " : "Ewa");
        EXPECT_EQ(t.at(signer + 1), c.rodzaj == 1 ? " Kowalski" : QString::fromUtf8("Zając"));
        if (t.calc.edition().addressLayout)
            EXPECT_EQ(t.at(16), QString::fromUtf8(c.rodzaj == 1 ? "Właścicielowo" : "Firmowo"));
        else
            EXPECT_EQ(t.at(16), QString()) << "position 16 is a month of row 1";
    }
}

// A bill whose contract is gone stops the calculation with the error; the
// progress ends and the flag is down, so edits still renew the sums.
TEST(Pit8ARCalculationCases, MissingContractStops)
{
    Fixture t(2014);
    // The employee exists but no contract was created, so the bill's contract number leads
    // nowhere.
    t.bill(t.emp(), 4242, QDate(2014, 5, 1), {{QStringLiteral("Podatek"), 10.0}});
    try {
        t.calculate(2014);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    // The end callback ran although the calculation threw, so a progress window would not be left
    // open.
    EXPECT_EQ(t.ended, 1);
    EXPECT_FALSE(t.calc.busy());
    t.positions.fieldByName(PositionFieldName(t.calc.edition().rowPosition(1, 1))).setAsInteger(9);
    // The 9 typed into row 1 of January must reach row 14, which shows that recalculation on edits
    // works after the failure.
    t.calc.PositionChanged(t.calc.edition().rowPosition(1, 1));
    EXPECT_EQ(t.row(14, 1), "9.00");
}
