/*
 * Exercises the monthly PIT-8A calculation on bills stored in a test database, then the modal form
 * that creates and saves such a declaration. The calculation writes into one appended record of an
 * in-memory dataset, and the tests read positions back as displayed text. Bills must be stored
 * before calculate() runs; typed amounts go straight into a field, followed by the matching change
 * call. The globals A_Rok, A_Miesiac, BrowseKind and CurrentFirmOptions steer both the calculation
 * and the form, so the cases set them before the step that depends on them.
 */
#include "declarations/pit8a/edpit8a_2005.h"
#include "declarations/pit8a/pit8acalc.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/formats.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

using decltest::flags;

// The PIT-8A register and a new record of the edition's 55 positions.
class Pit8ATest : public decltest::DeclarationTest {
public:
    explicit Pit8ATest(int year = 2005)
        : calc(positions, Pit8AEditionOf(year))
    {
        A_Rok = year;
        BrowseKind = bkPity_8a_Browse;
        // The order matters: the fields are defined while the dataset is closed, open() then makes
        // it usable, and append() gives the record that the calculation fills.
        Pit8ACalculation::AddPositionFields(positions);
        positions.open();
        positions.append();
    }

    void calculate(int month)
    {
        // Called before DataSetMatrix is read below, because the calculation takes its source
        // datasets from that shared array.
        DmPrcGetDataSetMatrix();
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[2]);
        // A slot of another dataset type makes the cast yield null, which this catches together
        // with an empty slot. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(bills && DataSetMatrix[1]);
        Pit8ARContext context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        calc.CalculateDeclaration(A_Rok, month, *DataSetMatrix[1], *bills, context);
    }
    QString at(int n)
    {
        return decltest::shownPosition(positions.fieldByName(PositionFieldName(n)));
    }
    // Imitates the user entering an amount: the text is parsed as currency, stored, and
    // BaseChanged is told which position changed, since the dependent tax and totals are renewed
    // by that call.
    void type(int n, const char* amount)
    {
        positions.fieldByName(PositionFieldName(n)).setAsCurrency(sys::parseCurrency(amount));
        calc.BaseChanged(n, CurrentFirmOptions.chbTerminoweOplacaniePodatku);
    }
    // Each bill gets a contract of its own, because the contract's type decides which positions
    // receive the amounts. The employee is made on first use and shared by later bills; emp == 0
    // means none exists yet.
    void taxBill(const QDate& date, int typ, double przychod, double podatek, int stawka = 0)
    {
        if (!emp)
            emp = employee(QStringLiteral("Zleceniobiorca"));
        bill(emp, contract(emp, typ), date,
            {{QStringLiteral("Przychod"), przychod}, {QStringLiteral("Podatek"), podatek},
                {QStringLiteral("StawkaPodatku"), stawka}, {QStringLiteral("OpcjeZlec"), flags()}});
    }

    // Filters by month alone, so the result is unambiguous only while the table holds a single
    // declaration for that month, whatever its year.
    int headerOfMonth(int month)
    {
        return session
            ->scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE Miesiac = :m"),
                {{QStringLiteral("m"), month}}, firm)
            .toInt();
    }
    QString nameAndVer(int id)
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver FROM \"f0027Y&D\" WHERE ID = :id"),
                {{QStringLiteral("id"), id}}, firm)
            .toString();
    }

    // Must stay declared before calc: members are constructed in declaration order, and calc is
    // handed this dataset in its constructor.
    db::MemoryDataset positions;
    Pit8ACalculation calc;
    int emp = 0;
};

// GoogleTest leaves TestBody pure virtual; the empty override makes the class constructible as a
// local variable with a chosen year. The framework does not run SetUp or TearDown on such an
// object.
struct Fixture : Pit8ATest {
    using Pit8ATest::Pit8ATest;
    void TestBody() override { }
};

} // namespace

// The month's bills by contract type; the highest rate of the month.
TEST(Pit8ACalculationCases, BillsOfTheMonthByType)
{
    Fixture t(2005);
    // The dates 31 March and 1 March, with 1 April outside, probe both ends of the month. Type 10
    // then sums to 1000 + 500 = 1500 with tax 200 + 95 = 295.
    t.taxBill(QDate(2005, 3, 31), 10, 1000, 200, 20);
    t.taxBill(QDate(2005, 3, 1), 10, 500, 95, 19);
    t.taxBill(QDate(2005, 4, 1), 10, 700, 140, 25);
    t.taxBill(QDate(2005, 3, 15), 9, 300, 30.55);
    t.taxBill(QDate(2005, 3, 15), 11, 100, 19);
    t.taxBill(QDate(2005, 3, 15), 12, 10, 1.5, 15);
    // A type 0 bill without flags must leave no trace: its tax of 180 is missing from the total
    // checked in position 51.
    t.taxBill(QDate(2005, 3, 15), 0, 1000, 180);
    t.calculate(3);
    EXPECT_EQ(t.at(27), "1500.00");
    EXPECT_EQ(t.at(28), "20") << "the highest rate of March; April's 25 is not March's";
    EXPECT_EQ(t.at(29), "295.00");
    EXPECT_EQ(t.at(21), "300.00");
    EXPECT_EQ(t.at(22), "30.55") << "the bills' taxes as they are, not from the base";
    EXPECT_EQ(t.at(36), "100.00");
    EXPECT_EQ(t.at(38), "19.00");
    EXPECT_EQ(t.at(49), "15");
    EXPECT_EQ(t.at(50), "1.50");
    // The total is 295.00 + 30.55 + 19.00 + 1.50 = 346.05. Position 53 shows the same amount, so
    // nothing was deducted here.
    EXPECT_EQ(t.at(51), "346.05");
    EXPECT_EQ(t.at(53), "346.05");
    EXPECT_EQ(t.at(4), "3");
    EXPECT_EQ(t.at(5), "2005");
    EXPECT_EQ(t.at(7), "T");
    EXPECT_EQ(t.at(8), "Firma testowa");
}

// A typed base gives its tax at once, rounded by edition; a left base is
// rounded to whole złoty; the remuneration by edition, recomputed always.
TEST(Pit8ACalculationCases, TypedBasesAndTheRemunerationByEdition)
{
    struct Case {
        int year;
        const char* tax1005;
        const char* remuneration500;
    };
    // Ten percent of 1005 is 100.50, which 2006 rounds up to 101.00. The remuneration of 0.3
    // percent of 500 is 1.50, which 2006 turns into 1.00, so the two roundings go in opposite
    // directions.
    for (const Case& c : {Case{2005, "100.50", "1.50"}, Case{2006, "101.00", "1.00"}}) {
        SCOPED_TRACE(c.year);
        Fixture t(c.year);
        CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
        // January has no bills, so the amounts below come from typing alone.
        t.calculate(1);
        t.type(19, "1005");
        EXPECT_EQ(t.at(20), c.tax1005);
        // Takes the first tax out again; otherwise it would be part of the total in position 51
        // checked further down.
        t.type(19, "0");
        t.type(27, "1000");
        t.type(28, "20");
        t.positions.fieldByName(PositionFieldName(28)).setAsInteger(20);
        // The rate was written as an integer without going through type(), so the change has to be
        // reported by hand before the tax follows: 1000 at 20 percent gives 200.00.
        t.calc.BaseChanged(28, true);
        EXPECT_EQ(t.at(29), "200.00");
        t.type(30, "4000");
        t.positions.fieldByName(PositionFieldName(31)).setAsInteger(20);
        t.calc.BaseChanged(31, true);
        // 4000 at 20 percent adds 800 to the 200 above. 0.3 percent of 1000 is 3.00, and 1000 - 3
        // leaves 997.00 to pay.
        EXPECT_EQ(t.at(51), "1000.00");
        EXPECT_EQ(t.at(52), "3.00");
        EXPECT_EQ(t.at(53), "997.00");
        // The lower base gives 300 + 200 = 500, which shows that the remuneration follows a later
        // edit too.
        t.type(30, "1500");
        EXPECT_EQ(t.at(51), "500.00");
        EXPECT_EQ(t.at(52), c.remuneration500);

        t.type(23, "1000.40");
        // Leaving the field rounds the base and renews its tax. In 2005, where grosze are kept, 20
        // percent of 1000.40 would be 200.08, so 200.00 shows that the rounded base was used.
        t.calc.BaseLeft(23, true);
        EXPECT_EQ(t.at(23), "1000.00");
        EXPECT_EQ(t.at(24), "200.00");
        t.type(23, "1000.50");
        t.calc.BaseLeft(23, true);
        EXPECT_EQ(t.at(23), "1001.00");

        // Without the option a typed remuneration does not stay.
        CurrentFirmOptions.chbTerminoweOplacaniePodatku = false;
        t.positions.fieldByName(PositionFieldName(52)).setAsCurrency(sys::parseCurrency("50"));
        t.calc.TaxChanged(false);
        EXPECT_EQ(t.at(52), "0.00");
    }
}

// One declaration a month, 55 rows, the natural person's "N".
TEST(Pit8AEditors, OneDeclarationPerMonthWith55Rows)
{
    Fixture t(2005);
    t.firmRecord.Rodzaj = 1;
    t.firmRecord.Nazwisko = QStringLiteral("Nowak");
    t.firmRecord.ImiePierwsze = QStringLiteral("Anna");
    t.firmRecord.DataUrodzenia = QDate(1970, 3, 5);
    t.taxBill(QDate(2005, 3, 31), 9, 300, 30);
    t.taxBill(QDate(2005, 4, 1), 9, 100, 10);
    // March comes twice so that the third pass meets a declaration already saved.
    for (int month : {3, 4, 3}) {
        SCOPED_TRACE(month);
        A_Miesiac = month;
        test::ModalDriver modal;
        // The handler has to be registered before the form opens, because OpenNewDeclaration
        // returns only after the modal form is closed; the checks and the click run inside that
        // call.
        modal.expect<TfrmEditPIT8A_2005>([month](TfrmEditPIT8A_2005& f) {
            const auto pos = [&f](int n) {
                return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
            };
            EXPECT_EQ(pos(7), QStringLiteral("N"));
            EXPECT_EQ(pos(8), QStringLiteral("Nowak, Anna, 05-03-1970"));
            EXPECT_EQ(pos(22), month == 3 ? QStringLiteral("30") : QStringLiteral("10"));
            for (int page = 0; page < 2; ++page) {
                f.pgcPIT8a->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit8a_2005_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        // The same type constant serves the PIT-8A form here; the year selects the edition.
        OpenNewDeclaration(typPit8AR, 2005);
    }
    EXPECT_EQ(t.headers(), 2) << "the second add in March opens March's declaration";
    const int march = t.headerOfMonth(3);
    EXPECT_EQ(t.values(march), 55);
    EXPECT_EQ(t.stored(march, 2), QString());
    EXPECT_EQ(t.nameAndVer(march), QStringLiteral("Deklaracja PIT - 8a;15"));

    A_Rok = 2006;
    A_Miesiac = 1;
    DmPrcGetDataSetMatrix();
    // The register filters its headers by working year, so it is closed here to be opened again
    // under 2006.
    DmPrcGetBrowseSrc()->close();
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT8A_2005>([](TfrmEditPIT8A_2005& f) {
        // Both editions share one form class, so the edition's className is what tells them apart.
        EXPECT_EQ(QLatin1String(f.Edition().className), QLatin1String("TfrmEditPIT8A_2006"));
        for (int page = 0; page < 2; ++page) {
            f.pgcPIT8a->setCurrentIndex(page);
            test::keepScreenshot(&f, QStringLiteral("pit8a_2006_strona%1").arg(page + 1));
        }
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit8AR, 2006);
    // Cancelling the 2006 form must store no header, so the two of 2005 remain.
    EXPECT_EQ(t.headers(), 2);
}
