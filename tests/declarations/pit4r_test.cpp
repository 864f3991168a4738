/*
 * Checks the yearly PIT-4R calculation: how payroll rows and bills fall into the month grids, how
 * the summary rows follow from them, and how payer, signer, value rows and older layouts are
 * handled. The constructor picks an edition by year, and the edition fixes the fields of the
 * in-memory record and their numbers; many tests use 2014, the later ones build a fixture for
 * another year. calculate() feeds the register's datasets to the calculator, while CalculateSums()
 * can also run alone on amounts set by hand. Working year, firm record and firm options are shared
 * state that a test sets before it calculates.
 */
#include "declarations/pit4r/pit4rcalc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"

#include <functional>
#include <map>

namespace {

using decltest::flags;

// The calculation of the edition of `year` over a fresh record.
class Pit4RTest : public decltest::DeclarationTest {
public:
    // positions is declared before calc, so it exists when calc is built on it. The edition must
    // be known before the fields are added, because it decides how many there are. startNew()
    // comes last: it needs the appended record to write the starting values, T in position 6 and
    // zeros in the counts and amounts.
    explicit Pit4RTest(int year = 2014)
        : calc(positions, Pit4REditionOfYear(year))
    {
        BrowseKind = bkPity_4_Browse;
        Pit4RCalculation::AddPositionFields(positions, calc.edition());
        positions.open();
        positions.append();
        calc.startNew();
    }

    // Computes the declaration of `year` as the editor does, over the data
    // module's datasets of the PIT-4R register.
    void calculate(int year = 2014)
    {
        // The argument is the year calculated. The edition stays that of the constructor and
        // workingYear follows A_Rok, so the three can differ; tests of other editions set all of
        // them.
        DmPrcGetDataSetMatrix();
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        ASSERT_TRUE(rows && bills && DataSetMatrix[2]);
        Pit4RContext context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.userName = userName;
        context.workingYear = A_Rok;
        context.progress.start = [this](int max) { progressMax = max; };
        context.progress.step = [this] { ++steps; };
        context.progress.end = [this] { ++ended; };
        calc.CalculateDeclaration(year, *rows, *DataSetMatrix[2], *bills, context);
    }

    // The number of a position means different things in different editions: 9 is the first
    // taxpayer count in 2014 but the start of the address in 2009 to 2012.
    db::Field& pos(int n) { return positions.fieldByName(Pit4RCalculation::PositionName(n)); }
    QString shown(int n) { return decltest::shownPosition(pos(n)); }
    void set(int n, const char* amount) { pos(n).setAsCurrency(sys::parseCurrency(amount)); }

    // One payroll row of month `miesiac` of `rok`.
    void row(int pracownik, int miesiac,
        std::initializer_list<std::pair<const char*, QVariant>> values, int rok = 2014)
    {
        QVariantMap map;
        for (const auto& [name, v] : values)
            map.insert(QLatin1String(name), v);
        payrollRow(pracownik, miesiac, map, rok);
    }

    db::MemoryDataset positions;
    Pit4RCalculation calc;
    // Copied into the context at each calculate(), so the signer test can change it between runs.
    QString userName = QStringLiteral("Jan Kowalski");
    int progressMax = 0, steps = 0, ended = 0;
};

// The loop makes the employees a and b and hands over their ids, so a scenario writes only its
// rows. year is the year calculated, not the edition: the fixture of these examples is built for
// 2014 even where year is 2003 or 2004.
struct Example {
    const char* name;
    std::function<void(Pit4RTest&, int a, int b)> setUp;
    std::map<int, QString> expected;
    int year = 2014;
};

const QDate Dec31(2014, 12, 31);

} // namespace

// Every worked example of the month grids, one fresh installation each: what
// is written, then the positions expected.
TEST(Pit4RExamples, MonthGridsFromPayrollRowsAndBills)
{
    // Where the 2014 edition keeps January: row 1 has its counts from 9 and its tax from 15, with
    // July to December from 21 and 27. Row 2 starts at 33, row 3 at 45, row 4 at 57, row 5 at 69,
    // row 6 at 81 with four months only, row 7 at 85, row 8 at 97, row 9 at 109, row 10 at 121,
    // row 11 at 133, row 12 at 145 and row 13 at 157.
    const std::vector<Example> examples = {
        {"a list counts in the month of its issue date, December up to 1 January",
            [](Pit4RTest& t, int a, int) {
                // Issued on 1 December, the November list joins December: 50 + 70 = 120.00 in 32.
                // The employee has two rows there and is counted once in 26.
                t.list(2014, 11, QDate(2014, 12, 1));
                t.row(a, 11, {{"Przychod", 1000}, {"Podatek", 50}});
                t.list(2014, 12, Dec31);
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 70}});
            },
            {{25, "0"}, {26, "1"}, {32, "120.00"}, {31, "0.00"}}},
        {"December of the previous year issued on 10 January is January's; this December "
         "issued on 5 January is in no month",
            [](Pit4RTest& t, int a, int) {
                // January takes the 40 by its issue date. The 70 belongs to a list issued after
                // the December window has closed, so 32 shows 0.00 although the row is of 2014.
                t.list(2013, 12, QDate(2014, 1, 10));
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 40}}, 2013);
                t.list(2014, 12, QDate(2015, 1, 5));
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 70}});
            },
            {{9, "1"}, {15, "40.00"}, {26, "0"}, {32, "0.00"}}},
        {"a month with lists in two windows counts once, in its first list's window",
            [](Pit4RTest& t, int a, int) {
                // The earliest list places the whole month. November stays in November in spite of
                // its second list of 10 December. The first list for December 2013 was issued
                // before the year began, so the later one of 10 January does not bring the 40 into
                // January.
                t.list(2014, 11, QDate(2014, 11, 28));
                t.list(2014, 11, QDate(2014, 12, 10));
                t.row(a, 11, {{"Przychod", 1000}, {"Podatek", 50}});
                t.list(2013, 12, QDate(2013, 12, 31));
                t.list(2013, 12, QDate(2014, 1, 10));
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 40}}, 2013);
            },
            {{25, "1"}, {31, "50.00"}, {26, "0"}, {32, "0.00"}, {9, "0"}, {15, "0.00"}}},
        {"a month without a list is in no window; another year's list of the month is not its",
            [](Pit4RTest& t, int a, int) {
                // This list has a fitting issue date but is for May 2013, while the row is for May
                // 2014, so the 30 is in no month. The 60 of June shows that the employee's other
                // rows still count.
                t.list(2013, 5, QDate(2014, 5, 30));
                t.row(a, 5, {{"Przychod", 1000}, {"Podatek", 30}});
                t.list(2014, 6, QDate(2014, 6, 30));
                t.row(a, 6, {{"Przychod", 1000}, {"Podatek", 60}});
            },
            {{13, "0"}, {19, "0.00"}, {14, "1"}, {20, "60.00"}}},
        {"taxpayers: once per employee, not without income; tax of both",
            [](Pit4RTest& t, int a, int b) {
                // The tax is summed over the three rows, 10 + 5 + 7 = 22.00, although the third
                // adds no taxpayer.
                t.list(2014, 3, QDate(2014, 3, 31));
                t.row(a, 3, {{"Przychod", 1000}, {"Podatek", 10}});
                t.row(a, 3, {{"Przychod", 500}, {"Podatek", 5}});
                t.row(b, 3, {{"Przychod", 0}, {"Podatek", 7}});
            },
            {{11, "1"}, {17, "22.00"}}},
        {"the row's two taxes are rounded to grosze before they are added",
            [](Pit4RTest& t, int a, int b) {
                // 10.005 becomes 10.01 and 0.005 becomes 0.01, so the sum is 10.01 + 10 + 0.01 =
                // 20.02; rounding at the end would give 20.01. The figure passes unchanged into
                // rows 3, 11 and 13 of February.
                t.list(2014, 2, QDate(2014, 2, 28));
                t.row(a, 2, {{"Przychod", 100}, {"Podatek", 10.005}, {"PodatekPodat_19", 0}});
                t.row(b, 2, {{"Przychod", 100}, {"Podatek", 10}, {"PodatekPodat_19", 0.005}});
            },
            {{10, "2"}, {16, "20.02"}, {46, "20.02"}, {134, "20.02"}, {158, "20.02"}}},
        {"row 6 in January to April only; row 7 credited plus cash in every month",
            [](Pit4RTest& t, int a, int) {
                t.list(2014, 4, QDate(2014, 4, 30));
                // April's row 11 is 30 - (3 + 2) = 25.00. In May the 60 has no place in row 6, and
                // 0 - 4 is raised to 0.00; if the 60 were counted, 137 would show 56.00.
                t.row(a, 4,
                    {{"Podat_pit40Doplata", 30}, {"Podat_pit40NadplataZal", 3},
                        {"Podat_pit40NadplataGot", 2}});
                t.list(2014, 5, QDate(2014, 5, 30));
                t.row(a, 5, {{"Podat_pit40Doplata", 60}, {"Podat_pit40NadplataZal", 4}});
            },
            {{84, "30.00"}, {88, "5.00"}, {89, "4.00"}, {133 + 3, "25.00"}, {133 + 4, "0.00"}}},
        {"bills: flat-taxed skipped, types 0-5 and 8 row 9, 6 row 10, 9-12 nothing",
            [](Pit4RTest& t, int a, int) {
                const QDate june(2014, 6, 15);
                // Seven bills of 1 go to row 9 and the type 6 bill of 11 to row 10. The 100 with
                // flag 31 set is left out, and the last bill adds 0.50. Row 9 of June is thus 7.50
                // and its row 11 is 7.50 + 11 = 18.50.
                for (int typ : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 6})
                    t.bill(a, t.contract(a, typ), june,
                        {{QStringLiteral("Podatek"), typ == 6 ? 11 : 1},
                            {QStringLiteral("OpcjeZlec"), flags()}});
                t.bill(a, t.contract(a, 0), june,
                    {{QStringLiteral("Podatek"), 100}, {QStringLiteral("OpcjeZlec"), flags({31})}});
                // A short flag string reads as "0" beyond its end.
                t.bill(a, t.contract(a, 0), june,
                    {{QStringLiteral("Podatek"), 0.5}, {QStringLiteral("OpcjeZlec"), "0"}});
            },
            {{114, "7.50"}, {126, "11.00"}, {12, "0"}, {138, "18.50"}}},
        {"type 7 bills dated before 2004 are left out",
            [](Pit4RTest& t, int a, int) {
                // Position 120 is December of row 9, where the 9 would appear if it counted.
                // Position 4 shows 2014 although 2003 is calculated, so it does not come from the
                // year argument.
                t.bill(a, t.contract(a, 7), QDate(2003, 12, 31),
                    {{QStringLiteral("Podatek"), 9}, {QStringLiteral("OpcjeZlec"), flags()}});
            },
            {{120, "0.00"}, {4, "2014"}}, 2003},
        {"type 7 bills count in row 9 from 1 January 2004",
            [](Pit4RTest& t, int a, int) {
                // One day later than the example before, and the same kind of bill counts: 109 is
                // January of row 9.
                t.bill(a, t.contract(a, 7), QDate(2004, 1, 1),
                    {{QStringLiteral("Podatek"), 9}, {QStringLiteral("OpcjeZlec"), flags()}});
            },
            {{109, "9.00"}}, 2004},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // Gtest leaves TestBody() pure virtual, so a fixture made by hand has to supply one.
        // Making it inside the loop gives each example its own record and payroll data.
        struct Case : Pit4RTest {
            void TestBody() override { }
        } t;
        const int a = t.employee(QStringLiteral("Nowak"));
        const int b = t.employee(QStringLiteral("Lis"));
        example.setUp(t, a, b);
        t.calculate(example.year);
        for (const auto& [n, value] : example.expected)
            EXPECT_EQ(t.shown(n), value) << "Poz_" << n;
        // The same 24 steps are expected whatever an example writes, so the progress does not
        // depend on the number of rows or bills.
        EXPECT_EQ(t.progressMax, 24);
        EXPECT_EQ(t.steps, 24);
        EXPECT_EQ(t.ended, 1);
        EXPECT_FALSE(t.calc.busy());
    }
}

TEST_F(Pit4RTest, PayerAndSignerFromFirmOptionsAndUser)
{
    struct Case {
        const char* name;
        int rodzaj;
        bool pityAll, pit4All;
        QString user;
        QString p7, p8, p170, p171;
    };
    // Either of the two options is enough to make the user the signer. The name is cut at its last
    // blank, which stays on both sides: "Jan Maria Kowalski" gives "Jan Maria " and " Kowalski".
    // Without a blank both positions are empty; Anna and Nowak are not used in their place.
    const Case cases[] = {
        {"legal person, signer from the options", 0, false, false, "Jan Kowalski", "T",
            "Firma testowa, 123456785", "Anna", "Nowak"},
        {"natural person, signer the user (all declarations)", 1, true, false, "Jan Kowalski", "N",
            "Zieliński, Adam, 05-03-1970", "Jan ", " Kowalski"},
        {"signer the user (PIT-4 only)", 0, false, true, "Jan Maria Kowalski", "T",
            "Firma testowa, 123456785", "Jan Maria ", " Kowalski"},
        {"a user name without a blank gives empty names", 0, true, false, "Admin", "T",
            "Firma testowa, 123456785", "", ""},
    };
    firmRecord.Nazwisko = QStringLiteral("Zieliński");
    firmRecord.ImiePierwsze = QStringLiteral("Adam");
    firmRecord.DataUrodzenia = QDate(1970, 3, 5);
    firmRecord.USNazwa = QStringLiteral("US");
    firmRecord.USUlica = QStringLiteral("Ulica");
    firmRecord.USDom = QStringLiteral("1");
    firmRecord.USKodPocztowy = QStringLiteral("00-001");
    firmRecord.USMiasto = QStringLiteral("Miasto");
    CurrentFirmOptions.edtPit4Imie = QStringLiteral("Anna");
    CurrentFirmOptions.edtPit4Nazwisko = QStringLiteral("Nowak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firmRecord.Rodzaj = c.rodzaj;
        CurrentFirmOptions.cbxPityAll = c.pityAll;
        CurrentFirmOptions.cbxPit4All = c.pit4All;
        userName = c.user;
        calculate();
        EXPECT_EQ(shown(1), "1234563218");
        EXPECT_EQ(shown(4), "2014");
        EXPECT_EQ(shown(5), "US Ulica 1, 00-001 Miasto");
        EXPECT_EQ(shown(6), "T");
        EXPECT_EQ(shown(7), c.p7);
        EXPECT_EQ(shown(8), c.p8);
        EXPECT_EQ(shown(170), c.p170);
        EXPECT_EQ(shown(171), c.p171);
    }
}

// Sets amounts by hand and runs the sums alone. Row 13 is row 11 less row 12, and both stop at 0:
// in January 10 - 30 gives 0.00 in 133, while February keeps 10.00 in 134 and its 10 - 20 gives
// 0.00 in 158.
TEST_F(Pit4RTest, SumsOfRows3To13)
{
    struct Case {
        const char* name;
        bool timely;
        std::map<int, const char*> entered; // position -> amount
        std::map<int, const char*> expected;
    };
    // In January row 3 is 100 + 20 = 120, and row 11 is 120 + 1 + 2 + 4 + 5 less 6 + 8 + 9, that
    // is 109; July has 7 + 3 = 10. In the second case 81 + 4 is position 85, January of row 7, so
    // its 50 is a deduction in January and May, at 137, stays 0.00.
    const Case cases[] = {
        {"row 3 = rows 1 + 2 of both half-years; row 11 adds 5, 6, 9, 10 less 4, 7, 8", false,
            {{15, "100"}, {33, "20"}, {27, "7"}, {39, "3"}, {69, "1"}, {81, "2"}, {109, "4"},
                {121, "5"}, {57, "6"}, {85, "8"}, {97, "9"}},
            {{45, "120.00"}, {51, "10.00"}, {133, "109.00"}, {157, "109.00"}, {139, "10.00"}}},
        {"row 6 of May on is not a term of row 11", false, {{45 + 4, "0"}, {81 + 4, "50"}},
            {{137, "0.00"}}},
        {"row 11 and row 13 below 0 are 0", false,
            {{15, "10"}, {57, "30"}, {16, "10"}, {146, "20"}},
            {{133, "0.00"}, {157, "0.00"}, {134, "10.00"}, {158, "0.00"}}},
        {"without the option row 12 stays as entered", false, {{15, "100"}, {145, "7"}},
            {{145, "7.00"}, {157, "93.00"}}},
        {"row 12 is 0.3 % of row 11 in whole złoty", true,
            {{15, "500"}, {16, "499.99"}, {17, "1166.67"}, {18, "1166.66"}, {19, "0"},
                {145 + 4, "9"}},
            {{145, "2.00"}, {146, "1.00"}, {147, "4.00"}, {148, "3.00"}, {149, "0.00"},
                {157, "498.00"}, {160, "1163.66"}}},
    };
    // The last case tries the rounding of row 12 from both sides: 500 gives 1.5 and goes up to 2,
    // 499.99 gives 1.49997 and goes down to 1, 1166.67 gives 3.50001 and so 4, 1166.66 gives
    // 3.49998 and so 3. A half goes up here, while in the monthly PIT-4 it goes down. In May row
    // 11 is 0, and the typed 9 is overwritten with 0.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // cancel() throws away the amounts of the case before; startNew() has to follow append(),
        // as in the constructor, to put the zeros into the new record.
        positions.cancel();
        positions.append();
        calc.startNew();
        for (const auto& [n, amount] : c.entered)
            set(n, amount);
        calc.CalculateSums(c.timely);
        for (const auto& [n, amount] : c.expected)
            EXPECT_EQ(shown(n), amount) << "Poz_" << n;
    }
}

TEST_F(Pit4RTest, SumsWaitWhileBusyOrNotEditing)
{
    set(15, "100");
    // While busy is set, the sums return without writing, so 45 keeps the 0.00 of the new record
    // in spite of the 100 in 15.
    calc.setBusy(true);
    calc.CalculateSums(false);
    EXPECT_EQ(shown(45), "0.00");
    calc.setBusy(false);
    // post() ends the edit state, in which alone the record takes values. CalculateSums() must
    // then do nothing; after edit() the same call fills 45.
    positions.post();
    calc.CalculateSums(false);
    EXPECT_EQ(shown(45), "0.00");
    positions.edit();
    calc.CalculateSums(false);
    EXPECT_EQ(shown(45), "100.00");
}

TEST_F(Pit4RTest, RecalculationKeepsUserRowsAndReplacesComputedOnes)
{
    list(2014, 1, QDate(2014, 1, 31));
    row(employee(QStringLiteral("Nowak")), 1, {{"Przychod", 1000}, {"Podatek", 80}});
    set(33, "5");
    set(57, "1");
    set(69, "2");
    set(97, "3");
    set(145, "4");
    set(15, "999");
    set(109, "999");
    pos(169).setAsString(QStringLiteral("wyjaśnienie"));
    pos(6).setAsString(QStringLiteral("N"));
    // The run rewrites rows 1 and 9: 15 goes from 999 to 80, and 109 to 0.00 because there are no
    // bills. The typed rows 2, 4, 5 and 8 stay. Row 12 behaves differently from the sums alone:
    // CalculateSums(false) leaves a typed amount, while the full calculation with the option off
    // resets it.
    calculate();
    EXPECT_EQ(shown(15), "80.00");
    EXPECT_EQ(shown(109), "0.00");
    EXPECT_EQ(shown(33), "5.00");
    EXPECT_EQ(shown(145), "0.00"); // the option is off: the user's row 12 is lost
    EXPECT_EQ(shown(133), "83.00"); // 80 + 5 + 2 - 1 - 3
    EXPECT_EQ(shown(157), "83.00");
    EXPECT_EQ(shown(169), "wyjaśnienie");
    EXPECT_EQ(shown(6), "N");
}

TEST_F(Pit4RTest, BillWithoutContractStopsAndLeavesSumsWorking)
{
    const int a = employee(QStringLiteral("Nowak"));
    list(2014, 1, QDate(2014, 1, 31));
    row(a, 1, {{"Przychod", 1000}, {"Podatek", 80}});
    // No contract has the id 4711. The bill lies in February, after the payroll of January, so the
    // error comes when the 80 is already in the record.
    bill(a, 4711, QDate(2014, 2, 3), {{QStringLiteral("Podatek"), 9}});
    try {
        calculate();
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    EXPECT_EQ(shown(15), "80.00"); // what was written before the bill stays
    // The end signal is given and busy is cleared although the run left by an exception. A flag
    // left on would block CalculateSums() below, which has to add 80 + 1 = 81.00.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(calc.busy());
    set(33, "1");
    calc.CalculateSums(false);
    EXPECT_EQ(shown(45), "81.00");
}

TEST_F(Pit4RTest, NewDeclarationAndItsValueRows)
{
    EXPECT_EQ(shown(6), "T");
    EXPECT_EQ(shown(9), "0");
    EXPECT_EQ(shown(168), "0.00");
    EXPECT_TRUE(pos(169).isNull());
    // Values() returns one row for each position in number order, so position n is at index n - 1.
    // Typ is 0 for text, 10 for amounts and 40 for counts. A zero amount is written as "0", not
    // "0.00", and a null text as an empty string.
    const std::vector<PositionValue> rows = calc.Values();
    ASSERT_EQ(rows.size(), 171u);
    const std::map<int, std::pair<int, QString>> expected = {{1, {0, ""}}, {2, {0, ""}},
        {3, {0, ""}}, {5, {0, ""}}, {6, {0, "T"}}, {9, {40, "0"}}, {15, {10, "0"}}, {21, {40, "0"}},
        {27, {10, "0"}}, {168, {10, "0"}}, {169, {0, ""}}, {171, {0, ""}}};
    for (const auto& [n, typWartosc] : expected) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[n - 1].idPola, n);
        EXPECT_EQ(rows[n - 1].typ, typWartosc.first);
        EXPECT_EQ(rows[n - 1].wartosc, typWartosc.second);
    }
}

TEST_F(Pit4RTest, ConvertsTheOlderLayout)
{
    // Holds value rows as they are stored: position number, Typ and the value as text. The fields
    // have to be added before open().
    db::MemoryDataset values;
    values.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Wartosc"), db::FieldType::String, 255));
    values.open();
    const auto stored = [&values](int idPola, QVariant typ, const QString& wartosc) {
        values.append();
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(idPola);
        values.fieldByName(QStringLiteral("Typ")).setValue(typ);
        values.fieldByName(QStringLiteral("Wartosc")).setAsString(wartosc);
        values.post();
    };
    // From 19 on the older numbers are ten higher: 19 goes to 9, 25 to 15 and 181 to 171. The
    // numbers 1 and 6 stay the same, and 9 to 18, the address, have no place in the 2014 edition.
    stored(1, 0, QStringLiteral("1234563218"));
    stored(6, 0, QStringLiteral("N"));
    stored(9, 0, QStringLiteral("Ulica")); // the address is not taken over
    stored(18, 0, QStringLiteral("Poczta"));
    stored(19, 40, QStringLiteral("3"));
    stored(25, 10, QStringLiteral("123,45"));
    stored(26, 10, QStringLiteral("nie kwota")); // read as nothing
    stored(181, 0, QStringLiteral("Kowalski"));
    stored(170, QVariant(), QStringLiteral("xx")); // no Typ reads as a date: not one

    // A text that cannot be read as its Typ comes back empty rather than as 0: the words in 26
    // leave 16 empty, and the "xx" in 170 leaves 160 empty. A position without a stored row, such
    // as 8, is empty as well.
    const std::vector<PositionValue> rows = calc.ConvertOlderVersion(values);
    EXPECT_FALSE(calc.busy());
    // The converted values are in the record, but it is no longer in edit state, so
    // CalculateSums() would leave it alone until edit() is called.
    EXPECT_FALSE(positions.isEditing());
    ASSERT_EQ(rows.size(), 171u);
    const std::map<int, QString> expected = {{1, "1234563218"}, {6, "N"}, {8, ""}, {9, "3"},
        {15, "123,45"}, {16, ""}, {160, ""}, {171, "Kowalski"}, {170, ""}};
    for (const auto& [n, wartosc] : expected)
        EXPECT_EQ(rows[n - 1].wartosc, wartosc) << "Poz_" << n;
    EXPECT_EQ(rows[9 - 1].typ, 40);
    EXPECT_EQ(rows[15 - 1].typ, 10);
    // The returned text uses a decimal comma, "123,45", while the field holds the amount itself
    // and is shown with a point.
    EXPECT_EQ(shown(15), "123.45");
}

// The editions of 2009 to 2012 on their own numbers: the payer's address at
// 9 to 18 pushes every month grid ten positions on; row 6 keeps January to
// April only, and row 12 is 0.3 % of row 11 there too.
TEST(Pit4RExamples, TheAddressEditionsPlaceTheMonthsTenPositionsOn)
{
    // One year from each of the two address editions, 2009-2010 and 2011-2012, which share the
    // numbers of the month grids.
    for (int year : {2009, 2011}) {
        SCOPED_TRACE(year);
        // The year goes through the constructor, because the edition and the fields are fixed
        // there and cannot be changed by calculate().
        struct Case : Pit4RTest {
            explicit Case(int y)
                : Pit4RTest(y)
            {
            }
            void TestBody() override { }
        } t(year);
        // calculate() copies this global into the context, and position 4 is expected to show the
        // year.
        A_Rok = year;
        const int a = t.employee(QStringLiteral("Nowak"));
        const int b = t.employee(QStringLiteral("Lis"));
        t.list(year, 1, QDate(year, 1, 31));
        t.row(a, 1, {{"Przychod", 1000}, {"Podatek", 50}, {"Podat_pit40NadplataZal", 3}}, year);
        t.row(b, 1, {{"Przychod", 1000}, {"Podatek", 20}}, year);
        t.list(year, 4, QDate(year, 4, 30));
        t.row(a, 4, {{"Przychod", 1000}, {"Podatek", 40}, {"Podat_pit40Doplata", 7}}, year);
        t.list(year, 5, QDate(year, 5, 31));
        t.row(a, 5, {{"Przychod", 1000}, {"Podatek", 30}, {"Podat_pit40Doplata", 9}}, year);
        t.list(year, 12, QDate(year, 12, 31));
        t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 60}}, year);
        const QDate june(year, 6, 10);
        t.bill(a, t.contract(a, 0), june,
            {{QStringLiteral("Podatek"), 15}, {QStringLiteral("OpcjeZlec"), flags()}});
        t.bill(a, t.contract(a, 6), june,
            {{QStringLiteral("Podatek"), 11}, {QStringLiteral("OpcjeZlec"), flags()}});
        t.calculate(year);
        // January has 50 + 20 = 70 in 25, and less the 3 of row 7 it has 67 in 143. April's 7 of
        // row 6 is in 94, but the 9 of May is dropped, so 147 is 30.00. June has no payroll tax
        // and gets 15 + 11 = 26.00 from the bills. 169 is March of row 13, a month without tax,
        // and 178 is its December.
        const std::map<int, QString> expected = {{19, "2"}, {25, "70.00"}, {28, "40.00"},
            {29, "30.00"}, {36, "1"}, {42, "60.00"}, {94, "7.00"}, {95, "3.00"}, {124, "15.00"},
            {136, "11.00"}, {55, "70.00"}, {143, "67.00"}, {147, "30.00"}, {148, "26.00"},
            {167, "67.00"}, {169, "0.00"}, {178, "60.00"}, {4, QString::number(year)}};
        for (const auto& [n, value] : expected)
            EXPECT_EQ(t.shown(n), value) << "Poz_" << n;

        // Takes the row 7 deduction away and puts 500 into row 1, so row 11 of January is 500. Its
        // 0.3 % is 1.5, rounded up to 2 in 155, and 498 remain in 167.
        t.set(95, "0");
        t.set(25, "500");
        t.calc.CalculateSums(true);
        EXPECT_EQ(t.shown(155), "2.00");
        EXPECT_EQ(t.shown(167), "498.00");
    }
}

// The payer of each edition: the NIP with or without its dashes, the office
// line, the PESEL of 2009-2010 and the address of the seat (Rodzaj 0) or the
// owner (any other Rodzaj); the signer after the explanation.
TEST(Pit4RExamples, ThePayerOfEachEdition)
{
    struct Case {
        const char* name;
        int year, rodzaj;
        const char* pesel;
        QString p1, p5, p7, p8;
        const char* address; // what positions 9 and 18 begin with; nullptr: no address
    };
    // Rodzaj 1 alone brings the person's name, the birth date and N in position 7, but any Rodzaj
    // other than 0 brings the owner's address, so Rodzaj 2 mixes the two. The PESEL enters
    // position 8 in 2009 and 2010; the 2014 case has one filled in and must not show it.
    const Case cases[] = {
        {"2011, a company: the seat", 2011, 0, "", "1234563218", "US Ulica 1, 00-001 Miasto", "T",
            "Firma testowa, 123456785", "Siedziba"},
        {"2011, a natural person: the owner's residence", 2011, 1, "", "1234563218",
            "US Ulica 1, 00-001 Miasto", "N", "Zieliński, Adam, 05-03-1970", "Właściciel"},
        {"2012, Rodzaj 2: the full name but the owner's residence", 2012, 2, "", "1234563218",
            "US Ulica 1, 00-001 Miasto", "T", "Firma testowa, 123456785", "Właściciel"},
        {"2009: dashes kept, single blanks, the PESEL", 2009, 1, "70030512345", "123-456-32-18",
            "US Ulica 1 00-001 Miasto", "N", "Zieliński, Adam, 05-03-1970, 70030512345",
            "Właściciel"},
        {"2010: an empty PESEL leaves the separator", 2010, 1, "", "123-456-32-18",
            "US Ulica 1 00-001 Miasto", "N", "Zieliński, Adam, 05-03-1970, ", "Właściciel"},
        {"2014 has no address", 2014, 1, "70030512345", "1234563218", "US Ulica 1, 00-001 Miasto",
            "N", "Zieliński, Adam, 05-03-1970", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Fixture : Pit4RTest {
            explicit Fixture(int y)
                : Pit4RTest(y)
            {
            }
            void TestBody() override { }
        } t(c.year);
        A_Rok = c.year;
        QvFirmData& firm = t.firmRecord;
        firm.Rodzaj = c.rodzaj;
        // pesel holds digits or nothing, so Latin-1 is enough; the address text compared below has
        // Polish letters and is read as UTF-8.
        firm.PESEL = QString::fromLatin1(c.pesel);
        firm.Nazwisko = QStringLiteral("Zieliński");
        firm.ImiePierwsze = QStringLiteral("Adam");
        firm.DataUrodzenia = QDate(1970, 3, 5);
        firm.USNazwa = QStringLiteral("US");
        firm.USUlica = QStringLiteral("Ulica");
        firm.USDom = QStringLiteral("1");
        firm.USKodPocztowy = QStringLiteral("00-001");
        firm.USMiasto = QStringLiteral("Miasto");
        // Seat and owner get texts that differ in the first word and share the ending, so one word
        // in the case tells which address was written.
        firm.Panstwo = QStringLiteral("Siedziba kraj");
        firm.Poczta = QStringLiteral("Siedziba poczta");
        firm.Wlasc_Panstwo = QStringLiteral("Właściciel kraj");
        firm.Wlasc_Poczta = QStringLiteral("Właściciel poczta");
        CurrentFirmOptions.edtPit4Imie = QStringLiteral("Anna");
        CurrentFirmOptions.edtPit4Nazwisko = QStringLiteral("Nowak");
        t.calculate(c.year);
        EXPECT_EQ(t.shown(1), c.p1);
        EXPECT_EQ(t.shown(5), c.p5);
        EXPECT_EQ(t.shown(7), c.p7);
        EXPECT_EQ(t.shown(8), c.p8);
        // The ten address positions also move the signer: 180 and 181 with an address, 170 and 171
        // without.
        const int signer = t.calc.edition().signer();
        EXPECT_EQ(signer, c.address ? 180 : 170);
        EXPECT_EQ(t.shown(signer), "Anna");
        EXPECT_EQ(t.shown(signer + 1), "Nowak");
        if (c.address) {
            EXPECT_EQ(t.shown(9), QString::fromUtf8(c.address) + QStringLiteral(" kraj"));
            EXPECT_EQ(t.shown(18), QString::fromUtf8(c.address) + QStringLiteral(" poczta"));
        } else {
            EXPECT_EQ(t.shown(9), "0") << "the first taxpayer count";
        }
    }
}

// The 2011-2012 edition takes a 2009-2010 declaration over with its numbers;
// rows outside 1 to 181 go, a position without a row is written empty with
// its own Typ.
TEST(Pit4RExamples, The2011EditionConvertsThe2009LayoutKeepingNumbers)
{
    struct Fixture : Pit4RTest {
        Fixture()
            : Pit4RTest(2011)
        {
        }
        void TestBody() override { }
    } t;
    db::MemoryDataset values;
    values.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Wartosc"), db::FieldType::String, 255));
    values.open();
    const auto stored = [&values](int idPola, QVariant typ, const QString& wartosc) {
        values.append();
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(idPola);
        values.fieldByName(QStringLiteral("Typ")).setValue(typ);
        values.fieldByName(QStringLiteral("Wartosc")).setAsString(wartosc);
        values.post();
    };
    // 0 and 182 lie just outside the positions of this edition, while 181 is the last one inside.
    // Taking either of the two over would break the rule that position n is at index n - 1.
    stored(0, 0, QStringLiteral("zero"));
    stored(9, 0, QStringLiteral("Polska"));
    stored(19, 40, QStringLiteral("3"));
    stored(25, 10, QStringLiteral("123,45"));
    stored(43, QVariant(), QStringLiteral("12,50")); // no Typ reads as a date: not one
    stored(181, 0, QStringLiteral("Kowalski"));
    stored(182, 0, QStringLiteral("podpis"));
    // Position 43 loses its 12,50 because the row is read as a date, but comes back with the Typ
    // 10 of an amount. 178 had no row and is empty, not 0.
    const std::vector<PositionValue> rows = t.calc.ConvertOlderVersion(values);
    ASSERT_EQ(rows.size(), 181u);
    const std::map<int, std::pair<int, QString>> expected
        = {{1, {0, ""}}, {9, {0, "Polska"}}, {19, {40, "3"}}, {25, {10, "123,45"}}, {43, {10, ""}},
            {178, {10, ""}}, {181, {0, "Kowalski"}}};
    for (const auto& [n, typWartosc] : expected) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[size_t(n - 1)].typ, typWartosc.first);
        EXPECT_EQ(rows[size_t(n - 1)].wartosc, typWartosc.second);
    }
}

// The editions of 2007 and 2008 count payroll rows with income, not
// employees, and take a bill whatever its flags; 2008 splits the bills as
// later years do, 2007 puts them all in row 10, keeps the user's row 9 and
// has row 7 from March only, so that row 11 of January has no row-7 term.
TEST(Pit4RExamples, TheEditionsOf2007And2008)
{
    struct Case {
        int year;
        std::map<int, const char*> typed; // before the calculation
        std::map<int, QString> expected;
    };
    // January has 50 + 10 + 5 = 65 tax, and two rows with income of one employee make 19 show 2.
    // In 2008 the 3 of row 7 leaves 62 in 143. In 2007 row 7 begins with March at 95, so the later
    // grids start two numbers lower: row 11 of January is at 141 and stays 65, February is 20 +
    // the typed 2 = 22, and June's bills make 15 + 11 = 26 in 134.
    const Case cases[] = {
        {2008, {},
            {{19, "2"}, {25, "65.00"}, {26, "20.00"}, {95, "3.00"}, {97, "4.00"}, {124, "15.00"},
                {136, "11.00"}, {143, "62.00"}, {145, "36.00"}, {167, "62.00"}}},
        {2007, {{118, "2"}, {122, "5"}},
            {{19, "2"}, {25, "65.00"}, {95, "4.00"}, {118, "2.00"}, {122, "5.00"}, {134, "26.00"},
                {141, "65.00"}, {142, "22.00"}, {143, "36.00"}, {165, "65.00"}, {176, "0.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        struct Fixture : Pit4RTest {
            explicit Fixture(int y)
                : Pit4RTest(y)
            {
            }
            void TestBody() override { }
        } t(c.year);
        A_Rok = c.year;
        const int y = c.year;
        const int a = t.employee(QStringLiteral("Nowak"));
        const int b = t.employee(QStringLiteral("Lis"));
        t.list(y, 1, QDate(y, 1, 31));
        t.row(a, 1, {{"Przychod", 1000}, {"Podatek", 50}, {"Podat_pit40NadplataZal", 3}}, y);
        t.row(a, 1, {{"Przychod", 500}, {"Podatek", 10}}, y);
        t.row(b, 1, {{"Przychod", 0}, {"Podatek", 5}}, y);
        t.list(y, 2, QDate(y, 2, 28));
        t.row(a, 2, {{"Przychod", 1000}, {"Podatek", 20}}, y);
        t.list(y, 3, QDate(y, 3, 31));
        t.row(a, 3, {{"Przychod", 1000}, {"Podatek", 40}, {"Podat_pit40NadplataZal", 4}}, y);
        const QDate june(y, 6, 10);
        // Flag 31 is set, which keeps a bill out of the 2014 edition; here its 15 has to count.
        t.bill(a, t.contract(a, 0), june,
            {{QStringLiteral("Podatek"), 15}, {QStringLiteral("OpcjeZlec"), flags({31})}});
        t.bill(a, t.contract(a, 6), june,
            {{QStringLiteral("Podatek"), 11}, {QStringLiteral("OpcjeZlec"), flags()}});
        // Entered before the run, because the point is what the run leaves alone: row 9 of 2007,
        // with February at 118 and June at 122.
        for (const auto& [n, amount] : c.typed)
            t.set(n, amount);
        t.calculate(y);
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.shown(n), value) << "Poz_" << n;
        // 2007 has two positions fewer, those of January and February in row 7.
        EXPECT_EQ(t.calc.Values().size(), size_t(c.year == 2007 ? 179 : 181));
    }
}

namespace {

// A year without its tax scale, health rate or ZUS rates makes no PIT-4R.
TEST_F(Pit4RTest, AYearWithoutItsLegalValuesStopsNamingTheValue)
{
    // One row with income in January 2014 gives the calculation something to work on.
    const int e = employee(QStringLiteral("Lis"));
    list(2014, 1, QDate(2014, 1, 31));
    row(e, 1, {{"Przychod", 10.0}});
    // The calculation goes in as a callback, so that the helper decides when it runs and can run
    // it more than once over the same data.
    withoutEachValueOf2014([&] { calculate(); });
}

} // namespace
