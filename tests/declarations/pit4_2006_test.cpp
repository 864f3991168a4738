/*
 * Runs the monthly PIT-4 calculation of 2006 and its editor form against a test database. The
 * fixture writes payroll lists, rows, contracts and bills, hands the register's datasets to the
 * calculator and reads the numbered positions back from an in-memory record. The first tests work
 * on that record directly: payroll figures, payer data, sums and recalculation. The later ones
 * open the form through the declaration entry points, with the clicks queued beforehand, and then
 * look at the stored headers and value rows. The working year, the month and the firm options are
 * globals, so a test sets them before the call that depends on them.
 */
#include "declarations/pit4r/edpit4_2006.h"
#include "declarations/pit4r/pit4calc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <map>

namespace {

using decltest::flags;

// The working year 2006 under the PIT-4 register, a scale of our own with
// five brackets so that each rule of the rate shows (and another for 2007,
// which the declarations of 2006 must not read), and a fresh record of the
// monthly PIT-4.
class Pit4Test : public decltest::DeclarationTest {
public:
    // The fields are defined before the dataset opens, and the append leaves a record in edit
    // state for the calculator to write into. calc already refers to positions by then, since
    // members are built before this body runs.
    Pit4Test()
    {
        // Year, month and register are globals. DmPrcGetDataSetMatrix() takes no arguments, so a
        // test that wants another period changes them before it calls it, as the 2005 case further
        // down does.
        A_Rok = 2006;
        A_Miesiac = 3;
        BrowseKind = bkPity_4_Browse;
        scaleRow(2006, {19, 30, 40, 45, 50});
        scaleRow(2007, {1, 2, 3, 4, 5});
        Pit4Calculation::AddPositionFields(positions);
        positions.open();
        positions.append();
    }

    // Five rates need four limits between them: Proc_1 to Proc_5 hold the rates, Stopa_1 to
    // Stopa_4 the limits 1000, 2000, 3000 and 4000. Column names count from 1 and the array from
    // 0, hence k - 1.
    void scaleRow(int year, std::array<double, 5> proc)
    {
        QVariantMap row{{QStringLiteral("ROK"), year}};
        for (int k = 1; k <= 5; ++k)
            row.insert(QStringLiteral("Proc_%1").arg(k), proc[size_t(k - 1)]);
        for (int k = 1; k <= 4; ++k)
            row.insert(QStringLiteral("Stopa_%1").arg(k), 1000.0 * k);
        taxScale(row);
    }

    // Computes the declaration of `month` of 2006 as the editor does, over
    // the data module's datasets of the PIT-4 register.
    void calculate(int month)
    {
        DmPrcGetDataSetMatrix();
        // Slot 1 holds the payroll rows and slot 3 the bills. The cast gives null if a slot holds
        // another class of dataset.
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        // A failed assertion returns from this helper only; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(rows && bills && DataSetMatrix[2] && DataSetMatrix[4]);
        Pit4RContext context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.userName = QStringLiteral("Jan Kowalski");
        context.workingYear = A_Rok;
        // The callbacks just count, so that a test can compare the announced maximum with the
        // steps made and see that the end is signalled once a run, also when the run throws.
        context.progress.start = [this](int max) { progressMax = max; };
        context.progress.step = [this] { ++steps; };
        context.progress.end = [this] { ++ended; };
        calc.CalculateDeclaration(
            2006, month, *rows, *DataSetMatrix[2], *bills, *DataSetMatrix[4], context);
    }

    db::Field& pos(int n) { return positions.fieldByName(PositionFieldName(n)); }
    QString shown(int n) { return decltest::shownPosition(pos(n)); }
    void set(int n, const char* amount) { pos(n).setAsCurrency(sys::parseCurrency(amount)); }

    // One payroll row of `miesiac` of `rok`, its flags all "0" unless given.
    void row(int pracownik, int miesiac, std::initializer_list<std::pair<const char*, QVariant>> v,
        int rok = 2006)
    {
        // A later insert under the same key replaces the earlier one, so a row that brings its own
        // OpcjeEtatow overrides these default flags.
        QVariantMap map{{QStringLiteral("OpcjeEtatow"), flags()}};
        for (const auto& [name, value] : v)
            map.insert(QLatin1String(name), value);
        payrollRow(pracownik, miesiac, map, rok);
    }

    // Declared before calc on purpose: members are built in declaration order, and calc is
    // constructed from this dataset.
    db::MemoryDataset positions;
    Pit4Calculation calc{positions};
    int progressMax = 0, steps = 0, ended = 0;
};

// A scenario as data: setUp writes rows on the fixture it is handed, month is the month declared,
// and expected maps a position number to its displayed text. A position that is not in the map is
// not checked.
struct Example {
    const char* name;
    std::function<void(Pit4Test&)> setUp;
    int month;
    std::map<int, QString> expected;
};

} // namespace

// Every worked example of rows 1 and 8, the settlement and the bills, one
// fresh installation each: what is written, the month declared, then the
// positions expected.
TEST(Pit4Examples, TheMonthsRowsAndBills)
{
    const std::vector<Example> examples = {
        {"December's window runs to 1 January 2007 (excluded)",
            [](Pit4Test& t) {
                const int a = t.employee(QStringLiteral("Nowak"));
                // The issue date of 1 December puts the November list into December, so 21 is 50 +
                // 70 = 120.00, and the 90 of the list issued on 1 January stays out. Position 19
                // is 2 although both rows belong to one person: it counts rows, not employees.
                t.list(2006, 11, QDate(2006, 12, 1));
                t.row(a, 11, {{"Przychod", 1000}, {"Podatek", 50}});
                t.list(2006, 12, QDate(2006, 12, 31));
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 70}});
                t.list(2007, 1, QDate(2007, 1, 1));
                t.row(a, 1, {{"Przychod", 1000}, {"Podatek", 90}}, 2007);
            },
            12, {{19, "2"}, {21, "120.00"}, {4, "12"}, {5, "2006"}}},
        {"a list of December 2005 issued on 10 January 2006 is January's",
            [](Pit4Test& t) {
                const int a = t.employee(QStringLiteral("Nowak"));
                // The issue date decides, not the month the list was made for, so a payroll row of
                // 2005 fills the figures of January 2006.
                t.list(2005, 12, QDate(2006, 1, 10));
                t.row(a, 12, {{"Przychod", 1000}, {"Podatek", 40}}, 2005);
            },
            1, {{19, "1"}, {21, "40.00"}, {20, "1000.00"}, {4, "1"}}},
        {"a row without income still counts in 19; wages net of the employee's contributions "
         "with the benefits' income; a first addition flagged untaxed is left out",
            [](Pit4Test& t) {
                const int a = t.employee(QStringLiteral("Nowak"));
                const int b = t.employee(QStringLiteral("Lis"));
                t.list(2006, 3, QDate(2006, 3, 31));
                // 3000 + 100 less the contributions 200 + 60 + 40 is 2800. Flag 91 is set, so the
                // addition of 500 comes off too and 2300.00 is left in position 20.
                t.row(a, 3,
                    {{"Przychod", 3000}, {"ZPrzychod", 100}, {"ZUSKwotaEmeryt_Pracownik", 200},
                        {"ZUSKwotaRentowe_Pracownik", 60}, {"ZUSKwotaChorob_Pracownik", 40},
                        {"DodatDodatek1_1", 500}, {"OpcjeEtatow", flags({91})}});
                // The flag string "0" is too short to reach flag 91, so the 70 is not taken off.
                // The row has no income, yet it brings position 19 to 2.
                t.row(b, 3, {{"Przychod", 0}, {"DodatDodatek1_1", 70}, {"OpcjeEtatow", "0"}});
            },
            3, {{19, "2"}, {20, "2300.00"}, {40, "0"}}},
        {"a row with both 19 % income and a holiday benefit counts once in 40; the holiday tax "
         "by bracket 1 (19 %) moves from row 1 to row 8, the 19 % tax counts in both",
            [](Pit4Test& t) {
                const int a = t.employee(QStringLiteral("Nowak"));
                t.list(2006, 3, QDate(2006, 3, 31));
                // The benefit of 1000 at 19 % gives a tax of 190. Then 41 is 200 + 1000 = 1200, 42
                // is 38 + 190 = 228, 21 is 600 + 38 - 190 = 448, and 43 is 448 + 228 = 676, which
                // contains the 38 twice.
                t.row(a, 3,
                    {{"Przychod", 5000}, {"Podatek", 600}, {"Podat_19", 200},
                        {"PodatekPodat_19", 38}, {"SwiadczenieUrlop", 1000}, {"ProgPodatkowy", 1}});
            },
            3, {{40, "1"}, {41, "1200.00"}, {42, "228.00"}, {21, "448.00"}, {43, "676.00"}}},
        {"bracket 0 by the row's own employee's earnings, to each limit inclusive; any other "
         "bracket 0 %; the row-8 tax in whole złoty",
            [](Pit4Test& t) {
                t.list(2006, 3, QDate(2006, 3, 31));
                // With bracket 0 the earnings choose the rate: 1000.00 still gets 19 %, 1000.01
                // gets 30 %, and 4000.01, above the last limit, gets 50 %. Bracket 4 is taken as
                // given and means 45 %, although earnings of 500 would lead to 19 %. Bracket 7 has
                // no rate. The taxes come to 144, which leaves 500 - 144 = 356 in position 21.
                for (const auto& [zarobek, prog] : {std::pair{1000.0, 0}, std::pair{1000.01, 0},
                         std::pair{4000.01, 0}, std::pair{500.0, 4}, std::pair{500.0, 7}}) {
                    const int e = t.employee(
                        QStringLiteral("Pracownik"), {{QStringLiteral("Zarobek"), zarobek}});
                    t.row(e, 3,
                        {{"Przychod", 1000}, {"Podatek", 100}, {"SwiadczenieUrlop", 100.5},
                            {"ProgPodatkowy", prog}});
                }
            },
            // 19.0950 -> 19, 30.15 -> 30, 50.25 -> 50, 45.225 -> 45, 0
            3, {{40, "5"}, {41, "502.50"}, {42, "144.00"}, {21, "356.00"}}},
        {"the settlement of the previous year and the bills of types 0 to 8",
            [](Pit4Test& t) {
                const int a = t.employee(QStringLiteral("Nowak"));
                t.list(2006, 6, QDate(2006, 6, 30));
                // 3.005 is rounded up to 3.01 in position 47. The row carries neither income nor
                // tax and still counts in position 19.
                t.row(a, 6,
                    {{"Podat_pit40Doplata", 30}, {"Podat_pit40NadplataZal", 3.005},
                        {"Podat_pit40NadplataGot", 2}});
                const QDate june(2006, 6, 15);
                // Types 0, 6, 7 and 8 count, 9 to 12 do not. The 1.004 of a bill is rounded to
                // 1.00 before it is added, which makes 4.00; adding first would give 4.016 and
                // show 4.02.
                for (int typ : {0, 6, 7, 8, 9, 10, 11, 12})
                    t.bill(a, t.contract(a, typ), june, {{QStringLiteral("Podatek"), 1.004}});
                // Dated one day after June. If it were counted, position 50 would show 54.00.
                t.bill(a, t.contract(a, 6), QDate(2006, 7, 1), {{QStringLiteral("Podatek"), 50}});
            },
            6, {{46, "30.00"}, {47, "3.01"}, {48, "2.00"}, {50, "4.00"}, {19, "1"}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // TestBody() is pure virtual in gtest, so a fixture built by hand needs an empty one.
        // Gtest does not call SetUp() on such an object either: the state the examples rely on
        // comes from the constructors. A new object in each pass keeps the rows of one example out
        // of the next.
        struct Case : Pit4Test {
            void TestBody() override { }
        } t;
        example.setUp(t);
        t.calculate(example.month);
        for (const auto& [n, value] : example.expected)
            EXPECT_EQ(t.shown(n), value) << "Poz_" << n;
        EXPECT_EQ(t.steps, t.progressMax) << "one step a row and a bill";
        EXPECT_EQ(t.ended, 1);
        EXPECT_FALSE(t.calc.busy());
    }
}

TEST_F(Pit4Test, PayerAddressAndSigner)
{
    struct Case {
        const char* name;
        int rodzaj;
        bool pityAll;
        QString p7, p8, p9, p55, p56;
    };
    // Two separate questions are asked of Rodzaj. Position 7 and the name turn on whether it is 1,
    // the address on whether it is 0, so Rodzaj 2 shows the firm's name together with the owner's
    // country.
    const Case cases[] = {
        {"legal person: its name alone and the seat", 0, false, "T", "Firma testowa", "Polska",
            "Anna", "Nowak"},
        {"natural person: name, first name, birth date and the owner's home", 1, true, "N",
            "Zieliński, Adam, 05-03-1970", "Niemcy", "Jan ", " Kowalski"},
        {"any other kind of payer gives the owner's home too", 2, false, "T", "Firma testowa",
            "Niemcy", "Anna", "Nowak"},
    };
    firmRecord.Nazwisko = QStringLiteral("Zieliński");
    firmRecord.ImiePierwsze = QStringLiteral("Adam");
    firmRecord.DataUrodzenia = QDate(1970, 3, 5);
    firmRecord.USNazwa = QStringLiteral("US");
    firmRecord.USUlica = QStringLiteral("Ulica");
    firmRecord.USDom = QStringLiteral("1");
    firmRecord.USKodPocztowy = QStringLiteral("00-001");
    firmRecord.USMiasto = QStringLiteral("Miasto");
    firmRecord.Panstwo = QStringLiteral("Polska");
    firmRecord.Wlasc_Panstwo = QStringLiteral("Niemcy");
    firmRecord.Wlasc_Poczta = QStringLiteral("Poczta właściciela");
    // cbxPityAll decides between these two options and the user name Jan Kowalski as the signer.
    // The user name is cut at its blank and both parts keep it, hence "Jan " and " Kowalski".
    CurrentFirmOptions.edtPit4Imie = QStringLiteral("Anna");
    CurrentFirmOptions.edtPit4Nazwisko = QStringLiteral("Nowak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firmRecord.Rodzaj = c.rodzaj;
        CurrentFirmOptions.cbxPityAll = c.pityAll;
        // The same record is calculated once per case, so a run has to overwrite the payer and
        // signer positions that the previous one left.
        calculate(3);
        EXPECT_EQ(shown(1), "123-456-32-18") << "the NIP as stored";
        EXPECT_EQ(shown(4), "3");
        EXPECT_EQ(shown(6), "US Ulica 1 00-001 Miasto");
        EXPECT_EQ(shown(7), c.p7);
        EXPECT_EQ(shown(8), c.p8);
        EXPECT_EQ(shown(9), c.p9);
        // This test fills in a Poczta for the owner only; with Rodzaj 0 the position must be empty
        // instead of showing it.
        EXPECT_EQ(shown(18), c.rodzaj ? "Poczta właściciela" : "");
        EXPECT_EQ(shown(55), c.p55);
        EXPECT_EQ(shown(56), c.p56);
    }
}

TEST_F(Pit4Test, Sums)
{
    struct Case {
        const char* name;
        bool timely;
        std::map<int, const char*> entered;
        std::map<int, const char*> expected;
    };
    // Position 43 is 100 + 1 + 2 + 3 + 4 + 5 + 6 + 7 = 128, and 51 is 128 + 10 + 20 + 30 less 1 +
    // 2 + 3 + 4, that is 178. The remuneration in 52 is 0.3 % of 51 in whole units: 500 gives 1.5
    // and goes down to 1, 501 gives 1.503 and goes up to 2. Position 53 is 51 less 52.
    const Case cases[] = {
        {"43 the advances of rows 1 to 8; 51 adds 45, 46, 50 less 44, 47, 48, 49", false,
            {{21, "100"}, {24, "1"}, {27, "2"}, {30, "3"}, {33, "4"}, {36, "5"}, {39, "6"},
                {42, "7"}, {45, "10"}, {46, "20"}, {50, "30"}, {44, "1"}, {47, "2"}, {48, "3"},
                {49, "4"}},
            {{43, "128.00"}, {51, "178.00"}, {52, "0.00"}, {53, "178.00"}}},
        {"500.00 gives a remuneration of 1 (1.5 down)", true, {{21, "500"}},
            {{51, "500.00"}, {52, "1.00"}, {53, "499.00"}}},
        {"501.00 gives 2", true, {{21, "501"}}, {{52, "2.00"}, {53, "499.00"}}},
        {"51 below 0 is 0, and so 52 and 53", true, {{21, "10"}, {44, "30"}},
            {{51, "0.00"}, {52, "0.00"}, {53, "0.00"}}},
        {"without the option a typed 52 is set to 0", false, {{21, "100"}, {52, "9"}},
            {{52, "0.00"}, {53, "100.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // cancel() drops the record of the case before and append() starts an empty one. Without
        // them, amounts entered earlier would run into the next sums.
        positions.cancel();
        positions.append();
        for (const auto& [n, amount] : c.entered)
            set(n, amount);
        calc.CalculateSums(c.timely);
        for (const auto& [n, amount] : c.expected)
            EXPECT_EQ(shown(n), amount) << "Poz_" << n;
    }
    // Only the amounts of 19 to 53 renew the sums when left.
    positions.cancel();
    positions.append();
    set(21, "5");
    // 18 and 54 lie just outside the range and must leave 43 null; 53 is the last number inside
    // it.
    calc.PositionLeft(18, false);
    calc.PositionLeft(54, false);
    EXPECT_TRUE(pos(43).isNull());
    calc.PositionLeft(53, false);
    EXPECT_EQ(shown(43), "5.00");
}

TEST_F(Pit4Test, RecalculationKeepsTheUsersRowsAndStopsOnAMissingContractOrScale)
{
    const int a = employee(QStringLiteral("Nowak"));
    list(2006, 3, QDate(2006, 3, 31));
    row(a, 3, {{"Przychod", 1000}, {"Podatek", 80}});
    set(24, "5");
    set(44, "1");
    set(21, "999");
    // The run replaces what comes from payroll and keeps what the user typed: 999 in 21 gives way
    // to 80, while 24 and 44 stay, so 51 is 80 + 5 - 1 = 84.
    calculate(3);
    EXPECT_EQ(shown(21), "80.00");
    EXPECT_EQ(shown(24), "5.00");
    EXPECT_EQ(shown(51), "84.00");

    // A bill without its contract: what came before it stays, the sums go on.
    bill(a, 4711, QDate(2006, 3, 3), {{QStringLiteral("Podatek"), 9}});
    // Gives the failing run a new amount to read, which shows below whether a run that stops
    // midway changes position 21.
    row(a, 3, {{"Przychod", 1000}, {"Podatek", 20}});
    try {
        calculate(3);
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    // One end signal for each of the two runs, and busy is off again although the second run left
    // by an exception.
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(calc.busy());
    set(45, "1");
    calc.CalculateSums(false);
    // 80 + 5 + 1 - 1: position 21 still holds the 80 of the first run, without the 20 of the row
    // added since.
    EXPECT_EQ(shown(51), "85.00");

    // A holiday benefit in a year without its scale names the year.
    noTaxScale();
    A_Rok = 2005;
    list(2005, 3, QDate(2005, 3, 31));
    row(a, 3, {{"SwiadczenieUrlop", 100}}, 2005);
    try {
        // calculate() is fixed to 2006, so the datasets are fetched again with A_Rok at 2005 and
        // the calculator is called directly. An empty context is enough, as the run is expected to
        // stop at the missing scale.
        DmPrcGetDataSetMatrix();
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        calc.CalculateDeclaration(
            2005, 3, *rows, *DataSetMatrix[2], *bills, *DataSetMatrix[4], Pit4RContext{});
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Brak skali podatkowej na rok 2005. Nie można obliczyć deklaracji "
                           "PIT-4."));
    }
}

// ---- the editor -------------------------------------------------------------------

namespace {

// Adds direct access to the header table, so that a test can prepare a stored declaration, or
// check what the form saved, without going through the form. The paid employee written by the
// constructor gives March one taxpayer and a tax of 200.
class Pit4EditorTest : public Pit4Test {
public:
    Pit4EditorTest() { emp = paidEmployee2006(); }

    int paidEmployee2006() { return decltest::writePaidEmployee(*session, firm, 2006); }

    int pit4Header(int ver, int month)
    {
        // The header carries the type of the PIT-4R, which the monthly PIT-4 shares. The caller
        // picks Ver: 17 opens as it stands, while 16 brings up the question about another version.
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT-4")},
                {QStringLiteral("Rok"), 2006}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("Typ"), int(typPit4R)}, {QStringLiteral("Ver"), ver}}));
    }
    int headerOf(int month)
    {
        // Looks by month alone, which is enough as long as a test stores one header a month. A
        // result of 0 is read as "no such header". The quotes are needed because of the ampersand
        // in the table name.
        return session
            ->scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE Miesiac = :m"),
                {{QStringLiteral("m"), month}}, firm)
            .toInt();
    }
    QString headerText(int id)
    {
        // Joins five columns so that one comparison covers them, for instance "Deklaracja
        // PIT-4;17;1;2006;3". In standard SQL a NULL in one of them would make the whole text
        // NULL.
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || Typ || ';' || Rok || ';' "
                                    "|| Miesiac FROM \"f0027Y&D\" WHERE ID = :id"),
                {{QStringLiteral("id"), id}}, firm)
            .toString();
    }
    bool headerPending() { return DmPrcGetEditSrc() && DmPrcGetEditSrc()->isEditing(); }

    // Hides pos(int) of Pit4Test. Here the position comes from the form's own dataset and as plain
    // field text, so an amount reads "200" and not "200.00".
    static QString pos(TfrmEditPIT4_2006& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
    }

    int emp = 0;
};

} // namespace

TEST_F(Pit4EditorTest, AMonthsDeclarationIsMadeSavedReopenedAndAddedAgainOpensIt)
{
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePit4Editor(2006, editor);
    ASSERT_NE(dynamic_cast<TfrmEditPIT4_2006*>(editor), nullptr);
    editor->Release();

    // Set before the form opens, because the calculation made on opening depends on it; with the
    // option off, position 52 would be 0.
    CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
    {
        // The expectation is queued first, since OpenNewDeclaration() does not return until the
        // modal form is closed. The lambda runs while the form is open and has to end with a click
        // that closes it.
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-4"));
            EXPECT_EQ(f.pgcPit4->count(), 2);
            EXPECT_EQ(f.pgcPit4->tabText(1), QStringLiteral("Strona &2"));
            EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("DBRadioGroup1")), f.dbePoz[7]);
            // The type checks work both ways: a money field needs the currency tag, and a currency
            // tag needs a money field; likewise for integers. A position without a control counts
            // as tag 0.
            for (int n = 1; n <= Pit4Calculation::PositionCount; ++n) {
                SCOPED_TRACE(n);
                const QWidget* control = f.dbePoz[size_t(n)];
                EXPECT_EQ(control == nullptr, n == 2 || n == 3 || n == 54);
                const int tag = control ? control->property("Tag").toInt() : 0;
                const db::FieldType type = f.mmtDeklaracja.fieldByName(PositionFieldName(n)).type();
                EXPECT_EQ(type == db::FieldType::Money, tag == WartoscCurrency);
                EXPECT_EQ(type == db::FieldType::Integer, tag == WartoscInteger);
            }
            EXPECT_EQ(pos(f, 4), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 19), QStringLiteral("1"));
            EXPECT_EQ(pos(f, 21), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 52), QStringLiteral("1")) << "0.3 % of 200.00 is 0.6";
            EXPECT_EQ(pos(f, 44), QString()) << "nothing entered starts empty";
            // Writing to the dataset passes no control, so the exit handler is called by hand.
            // Then 51 is 200 + 300 = 500, 0.3 % of it is 1.5 and goes down to 1, and 53 is 499.
            f.mmtDeklaracja.fieldByName(PositionFieldName(45)).setAsFloat(300);
            f.dbePoz_44Exit();
            EXPECT_EQ(pos(f, 51), QStringLiteral("500"));
            EXPECT_EQ(pos(f, 53), QStringLiteral("499"));
            for (int page = 0; page < 2; ++page) {
                f.pgcPit4->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit4_2006_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit4R, 2006);
    }
    const int march = headerOf(3);
    ASSERT_NE(march, 0);
    EXPECT_EQ(headerText(march), QStringLiteral("Deklaracja PIT-4;17;1;2006;3"));
    // One value row for each position, the empty ones included; two declarations therefore make
    // the 112 at the end of the test.
    EXPECT_EQ(values(march), 56);
    EXPECT_EQ(stored(march, 45), QStringLiteral("300"));
    EXPECT_EQ(stored(march, 44), QString());
    EXPECT_EQ(stored(march, 54), QString());
    EXPECT_FALSE(headerPending());

    // Reopened as saved: an amount stored empty reads back empty.
    payrollRow(emp, 3, {{QStringLiteral("Przychod"), 100.0}, {QStringLiteral("Podatek"), 50.0}});
    standOnHeader(march);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(pos(f, 21), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 44), QString());
            EXPECT_EQ(pos(f, 45), QStringLiteral("300"));
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2006);
    }

    // "add" in March again opens March's; in April it makes April's.
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(pos(f, 45), QStringLiteral("300"));
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit4R, 2006);
    }
    EXPECT_EQ(headers(), 1);
    // The working month alone turns the same call from reopening March into making a new
    // declaration, with nothing of March's typed 300 in it.
    A_Miesiac = 4;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(pos(f, 4), QStringLiteral("4"));
            EXPECT_EQ(pos(f, 45), QString());
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit4R, 2006);
    }
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(headerText(headerOf(4)), QStringLiteral("Deklaracja PIT-4;17;1;2006;4"));
    EXPECT_EQ(values(), 112);
}

TEST_F(Pit4EditorTest, LeavingExactlyTheControlsOf19To53RefreshesTheSums)
{
    // Version 17 lets the form open without a question, and the single 100 in position 21 makes a
    // refreshed 43 easy to tell from an empty one.
    const int id = pit4Header(17, 3);
    value(id, 21, 10, QStringLiteral("100"));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
        QWidget* neutral = f.btnOK;
        for (int n = 1; n <= Pit4Calculation::PositionCount; ++n) {
            QWidget* control = f.dbePoz[size_t(n)];
            // A position without a control, or with one that takes no focus, cannot be left and is
            // passed over.
            if (!control || control->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(n);
            // Emptied again for each control, so that a 100 found afterwards comes from leaving
            // this one.
            f.mmtDeklaracja.fieldByName(PositionFieldName(43)).clear();
            // A widget on a tab page that is not current is hidden and cannot take the focus, so
            // the page holding the control is brought forward first.
            for (int page = 0; page < 2; ++page) {
                if (f.sbxStrona[size_t(page)]->isAncestorOf(control))
                    f.pgcPit4->setCurrentIndex(page);
            }
            control->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(control->hasFocus());
            // Giving the focus to the OK button, which belongs to no position, causes the exit;
            // the events are processed before 43 is read.
            neutral->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(pos(f, 43), n >= 19 && n <= 53 ? QStringLiteral("100") : QString());
        }
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2006);
}

TEST_F(Pit4EditorTest, AnotherVersionIsOfferedForRemakingAndACancelledOrFailedNewLeavesNothing)
{
    // The header is for May while the working month is March, so a remade declaration that shows 5
    // has taken its month from the header and not from the global.
    const int id = pit4Header(16, 5);
    value(id, 45, 10, QStringLiteral("5"));
    standOnHeader(id);
    {
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
        OpenDeclarationForEdit(typPit4R, 2006);
    }
    EXPECT_EQ(headerText(id), QStringLiteral("Deklaracja PIT-4;16;1;2006;5"));
    {
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::Yes);
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(pos(f, 4), QStringLiteral("5")) << "made anew for its month";
            EXPECT_EQ(pos(f, 45), QString());
            f.btnOK->click();
        });
        OpenDeclarationForEdit(typPit4R, 2006);
    }
    // The remade declaration replaces the old one: still a single header, now of version 17, and
    // the 5 typed in position 45 was not carried over.
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(headerText(headerOf(5)), QStringLiteral("Deklaracja PIT-4;17;1;2006;5"));

    // Starts from no headers, so one found after Cancel could only come from the form just closed.
    clearDeclarations();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) { f.btnAnuluj->click(); });
        OpenNewDeclaration(typPit4R, 2006);
    }
    EXPECT_EQ(headers(), 0);
    EXPECT_FALSE(headerPending());

    // A bill of the month without its contract stops "&Dodaj" before the
    // form shows: no header is stored or left pending.
    bill(emp, 4242, QDate(2006, 3, 10), {{QStringLiteral("Podatek"), 10.0}});
    try {
        OpenNewDeclaration(typPit4R, 2006);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    // The error must not leave the progress window behind, so its global pointer has to be null
    // again.
    EXPECT_EQ(frmProgressAll, nullptr);
    EXPECT_FALSE(headerPending());
    EXPECT_EQ(headers(), 0);
}
