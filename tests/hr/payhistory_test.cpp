/*
 * Checks the two pay tabs of an employee's card: Etaty, with monthly payroll rows, and Zlecenia,
 * with bills for contracts. Each test writes its rows into the firm's tables first, then opens the
 * card and compares the listed rows, the totals in pnlSumy and, for Etaty, the bars of the chart.
 * Rows of other years, and for Etaty of another employee, are planted beside the wanted ones with
 * large amounts, so that one wrongly included would show in the totals. The last test calls
 * ContractTypeText directly.
 */
#include "tests/hr/cardfixture.h"

#include "hr/card/personpayhistory.h"
#include "tests/support/screenshot.h"

namespace {

using cardtest::CardTest;
using ui::ModalResult;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

class PayHistoryTest : public CardTest {
protected:
    // The year both tabs select by. It is set before any card is opened, and the dates in the
    // tests are chosen around it.
    PayHistoryTest() { A_Rok = 2004; }
    void payrollRow(qint64 person, int year, int month, const QVariantMap& amounts)
    {
        addPayrollRow({.pracownik = int(person), .rok = year, .miesiac = month, .more = amounts});
    }
    void bill(qint64 person, qint64 contract, const QDate& date, const QVariantMap& amounts)
    {
        // The three keys are inserted after the copy, so they win over entries of the same name in
        // the amounts.
        QVariantMap row = amounts;
        row.insert(QStringLiteral("Pracownik"), person);
        row.insert(QStringLiteral("IdUmowy"), contract);
        row.insert(QStringLiteral("DataRachunku"), date);
        addFirmRow(QStringLiteral("FRach_YD"), row);
    }
};

TEST_F(PayHistoryTest, EtatyTotalsOnlyTheEmployeesRowsOfTheYearAndTheChartFollowsItsMenu)
{
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("KOWAL")});
    const qint64 other = addEmployee({.nazwisko = QStringLiteral("NOWAK")});
    // Only this row and the next may count. The December 2003 row and the other employee's row
    // below differ from them in just one respect each: the year or the person.
    payrollRow(id, 2004, 1,
        {{"Przychod", 1000.10}, {"KosztyUzysku", 111.25}, {"Dochod", 888.85}, {"Podatek", 100.0},
            {"SumaZUS", 137.10}, {"Wyplata", 700.01}, {"Potracenia1", 10.0},
            {"Potracenia2", 5.55}});
    payrollRow(id, 2004, 2,
        {{"Przychod", 2000.20}, {"KosztyUzysku", 111.25}, {"Dochod", 1888.95}, {"Podatek", 200.0},
            {"SumaZUS", 274.20}, {"Wyplata", 1400.02}, {"Potracenia1", 0.0}});
    payrollRow(id, 2003, 12, {{"Przychod", 9999.0}, {"Dochod", 9999.0}});
    payrollRow(other, 2004, 1, {{"Przychod", 5000.0}, {"Dochod", 5000.0}});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsEtaty);
        PersonEtaty& tab = *f.personEtaty;
        EXPECT_EQ(tab.qEtaty.recordCount(), 2);
        // The totals in panel order, January plus February: 1000.10 + 2000.20 = 3000.30 for
        // Przychod, then KosztyUzysku, Dochod, Podatek, SumaZUS and Wyplata. The last adds both
        // deduction columns: 10.00 + 5.55 + 0.00 = 15.55, where the Potracenia2 not given for
        // February adds nothing.
        const QStringList expected{text("3 000,30 zł"), text("222,50 zł"), text("2 777,80 zł"),
            text("300,00 zł"), text("411,30 zł"), text("2 100,03 zł"), text("15,55 zł")};
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(tab.pnlSumy->text(i), expected[i]) << i;
        // Before any menu choice the chart shows Dochód.
        EXPECT_EQ(tab.DBChart1->title(), text("Dochód"));
        EXPECT_EQ(tab.DBChart1->bars().size(), 2);
        // The label is the number of the month; bar 0 is January and bar 1 February.
        EXPECT_EQ(tab.DBChart1->bars().value(0).label, QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(tab.DBChart1->bars().value(1).value, 1888.95);

        // The third value is February's amount in the column the action selects. Dochod1 comes
        // last because the chart starts on it: by then another column is shown, so the action has
        // to bring a real change.
        const std::tuple<QAction*, const char*, double> menu[] = {
            {tab.ZUS1, "Wypłaty ZUS", 274.20},
            {tab.Podatek1, "Podatek", 200.0},
            {tab.Wyplata1, "Wypłata", 1400.02},
            {tab.Dochod1, "Dochód", 1888.95},
        };
        for (const auto& [action, title, second] : menu) {
            action->trigger();
            EXPECT_EQ(tab.DBChart1->title(), text(title));
            EXPECT_EQ(tab.DBChart1->bars().size(), 2);
            EXPECT_DOUBLE_EQ(tab.DBChart1->bars().value(1).value, second) << title;
        }
        test::keepScreenshot(&f, QStringLiteral("TfrmEditPerson_Etaty"));
        EXPECT_EQ(tab.qEtaty.fieldByName(QStringLiteral("Miesiac")).asInteger(), 1)
            << "the walk returns to the row it started from";
        return ModalResult::Cancel;
    });
}

TEST_F(PayHistoryTest, WithoutRowsTheTotalsStayZeroAndTheChartEmpty)
{
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("KOWAL")});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsEtaty);
        // The texts for an empty list are compared exactly: a decimal point on Etaty, a decimal
        // comma on Zlecenia.
        EXPECT_EQ(f.personEtaty->pnlSumy->text(0), text("0.00 zł"));
        EXPECT_EQ(f.personEtaty->pnlSumy->text(6), text("0.00 zł"));
        EXPECT_TRUE(f.personEtaty->DBChart1->bars().isEmpty());
        f.pgcPerson->setCurrentWidget(f.tsZlecenia);
        EXPECT_EQ(f.personZlecenia->qRachunki.recordCount(), 0);
        EXPECT_EQ(f.personZlecenia->pnlSumy->text(0), text("0,00 zł"));
        return ModalResult::Cancel;
    });
}

TEST_F(PayHistoryTest, PraceZleconeListsTheBillsDatedInTheYearWithTheirContracts)
{
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("KOWAL")});
    // Bills reach these contracts through IdUmowy. Type 5 has a display text and type 42 has none,
    // so the two rows cover both cases.
    addFirmRow(QStringLiteral("FZlec"),
        {{"Id", 7}, {"Pracownik", id}, {"NazwaUmowy", text("Malowanie biura")}, {"TypUmowy", 5}});
    addFirmRow(QStringLiteral("FZlec"),
        {{"Id", 8}, {"Pracownik", id}, {"NazwaUmowy", text("Wycena")}, {"TypUmowy", 42}});
    // 1 January and 31 December are the edges of the year and both belong to it. The bills of 1
    // January 2005 and 31 December 2003 lie one day outside and must be left out.
    bill(id, 7, QDate(2004, 1, 1),
        {{"Przychod", 500.0}, {"Koszty", 250.0}, {"Dochod", 250.0}, {"Podatek", 48.0}, {"ZUS", 0.0},
            {"Wyplata", 452.0}, {"Potracenie", 2.5}});
    bill(id, 8, QDate(2004, 12, 31),
        {{"Przychod", 100.0}, {"Koszty", 20.0}, {"Dochod", 80.0}, {"Podatek", 15.0}, {"ZUS", 13.71},
            {"Wyplata", 71.29}});
    // A bill of a December contract dated in January of the next year.
    bill(id, 8, QDate(2005, 1, 1), {{"Przychod", 777.0}, {"Wyplata", 777.0}});
    bill(id, 8, QDate(2003, 12, 31), {{"Przychod", 888.0}, {"Wyplata", 888.0}});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsZlecenia);
        PersonZlecenia& tab = *f.personZlecenia;
        EXPECT_EQ(tab.qRachunki.recordCount(), 2);
        // displayTextAt takes a column number, so it is looked up by field name. It gives the text
        // shown for the type, not the stored number.
        const int type = tab.qRachunki.fieldByName(QStringLiteral("TypUmowy")).index();
        EXPECT_EQ(tab.qRachunki.displayTextAt(0, type), text("Prawa autorskie"));
        EXPECT_EQ(tab.qRachunki.displayTextAt(1, type), QString())
            << "an unknown type shows nothing";
        EXPECT_EQ(test::columnTexts(tab.qRachunki, QStringLiteral("NazwaUmowy")),
            (QStringList{text("Malowanie biura"), text("Wycena")}));
        // Each total is the first bill plus the second, for example 452.00 + 71.29 = 523.29 for
        // Wyplata. The second bill gives no Potracenie, so that total stays at 2.50.
        const QStringList expected{text("600,00 zł"), text("270,00 zł"), text("330,00 zł"),
            text("63,00 zł"), text("13,71 zł"), text("523,29 zł"), text("2,50 zł")};
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(tab.pnlSumy->text(i), expected[i]) << i;
        test::keepScreenshot(&f, QStringLiteral("TfrmEditPerson_PraceZlecone"));
        return ModalResult::Cancel;
    });
}

TEST(ContractTypeTextTest, EveryTypeHasItsTextAndOthersNone)
{
    // 12 still has a text while 13 and -1 lie outside the known types. The empty QVariant matters
    // because its toInt() gives 0, which would read as "Zlecenie"; a missing type must give an
    // empty text instead.
    const std::pair<QVariant, const char*> cases[] = {{0, "Zlecenie"}, {7, "Zlecenie (PIT 8A)"},
        {8, "Kontrakt menedż."}, {12, "Inne zrycz."}, {13, ""}, {-1, ""}, {QVariant(), ""}};
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(ContractTypeText(type), QString::fromUtf8(expected))
            << type.toString().toStdString();
}

} // namespace
