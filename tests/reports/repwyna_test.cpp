/*
 * Checks the yearly salary card of one employee, with a cell for each month and a total for each
 * kind of amount. Payroll rows are stored first, then activating the form adds them up into named
 * cells, which the tests read as printed text or find again on the prepared page. The employee
 * comes from the global Key_Person, and the same form can be activated for another one after its
 * data sets are closed. Much of the checking is about rounding, about several rows in one month
 * and about the running total of income.
 */
#include "reports/cards/repwyna.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

using SalaryCardTest = test::CardTest;

// Beginnings of the cell names; a month number completes them, as in "Placa_3". Totals end in
// "_og", except that of the transfers, which is "qrlPrzelew_all".
const QStringList Prefixes{QStringLiteral("Placa_"), QStringLiteral("Wynag_"),
    QStringLiteral("Premia_"), QStringLiteral("Brutto_"), QStringLiteral("Koszty_"),
    QStringLiteral("Opodat_"), QStringLiteral("Ulga_"), QStringLiteral("Podatek_"),
    QStringLiteral("PDOF_"), QStringLiteral("InneP_"), QStringLiteral("Wyplata_"),
    QStringLiteral("qrlPrzelew_"), QStringLiteral("Narast_")};

TEST_F(SalaryCardTest, AnEmployeeWithoutRowsPrintsZerosAndHisBlock)
{
    // The dismissal date of 30 December 1899 is day zero of Delphi date values. It stands for no
    // date, so the cell for the end of employment must stay empty while the other dates print as
    // year, month and day.
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("Pesel"), QStringLiteral("44051401359")},
            {QStringLiteral("DataUrodzenia"), QDate(1944, 5, 14)},
            {QStringLiteral("ImieOjca"), QStringLiteral("Adam")},
            {QStringLiteral("ImieMatki"), QStringLiteral("Ewa")},
            {QStringLiteral("DataZatrudnienia"), QDate(2001, 2, 1)},
            {QStringLiteral("DataZwolnienia"), QDate(1899, 12, 30)},
            {QStringLiteral("USNazwa"), QStringLiteral("US Śródmieście")}}}));
    // Another employee's row is not his.
    row(Key_Person + 1, 3, {{QStringLiteral("Przychod"), 100}});
    TfrmRepKartaWyn card;
    card.FormActivate();
    // Every month of every kind must read "0,00", not be blank, even though there is no row to
    // fill it.
    for (const QString& prefix : Prefixes)
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(card.cellText(prefix + QString::number(month)), QStringLiteral("0,00"))
                << prefix.toStdString() << month;
    EXPECT_EQ(card.cellText(QStringLiteral("Placa_og")), QStringLiteral("0,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlPrzelew_all")), QStringLiteral("0,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlDataUrodzenia")), QStringLiteral("1944.05.14"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlRodzice")), QStringLiteral("Adam,Ewa"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlZatrudnionyOd")), QStringLiteral("2001.02.01"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlZatrudnionyDo")), QString());
    EXPECT_EQ(card.cellText(QStringLiteral("qrlRok")), QStringLiteral("2024"));
    const report::Document doc = card.QuickRep1.prepare();
    // The whole card has to fit on one page, also when there is nothing but zeros on it.
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = test::reportText(doc);
    for (const char* expected : {"KARTA WYNAGRODZEŃ", "Nazwisko: Kowalski", "ogółem", "XII",
             "US Śródmieście", "4 (1 + 2 + 3)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(SalaryCardTest, EveryRowOfAMonthAddsToItsCellsAndTheCumulativeColumn)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    // Two rows of March in two departments with equal income: both count in
    // the month's cells, the totals and the cumulative income.
    row(Key_Person, 3,
        {{QStringLiteral("PlacaZasadnicza"), 1000.005},
            {QStringLiteral("EkwiwalentZaUrlop"), 0.005}, {QStringLiteral("Przychod"), 1200},
            {QStringLiteral("Dochod"), 900}, {QStringLiteral("Wyplata"), 700.004},
            {QStringLiteral("DodatDowyplaty1"), 0.004}, {QStringLiteral("PrzelewWyplaty"), 50},
            {QStringLiteral("Podatek"), 80}},
        1);
    // Same employee and month as the row before, but department 2. Its income of 900 equals the
    // other row's on purpose: dropping equal values would lose 900 from the running total.
    row(Key_Person, 3,
        {{QStringLiteral("PlacaZasadnicza"), 500}, {QStringLiteral("Przychod"), 600},
            {QStringLiteral("Dochod"), 900}, {QStringLiteral("Potracenia2"), -25.5}},
        2);
    // January is stored after March, so the running total has to follow the months and not the
    // order of the rows.
    row(Key_Person, 1, {{QStringLiteral("Dochod"), 1234567.891}, {QStringLiteral("Przychod"), 10}});
    // Another year is not on the card.
    row(Key_Person, 4, {{QStringLiteral("Dochod"), 5000}}, 1, 2023);
    TfrmRepKartaWyn card;
    card.FormActivate();
    struct Cell {
        const char* name;
        const char* text;
    };
    // Wyplata_3 is 700.004 + 0.004 = 700.008, printed as 700,01; rounding both parts first would
    // give 700,00. Narast_3 is 1234567.891 + 900 + 900 = 1236367.891. Narast_og repeats that last
    // running value and doesn't add the monthly ones together. A month without rows shows 0,00 and
    // not the total so far.
    const Cell cells[] = {
        {"Placa_3", "1500,01"}, // 1000,005 + 0,005 + 500
        {"Placa_og", "1500,02"}, // each field rounded before it is added
        {"Brutto_3", "1800,00"},
        {"Brutto_og", "1810,00"},
        {"Opodat_3", "1800,00"},
        {"InneP_3", "-25,50"},
        {"Wyplata_3", "700,01"},
        {"Wyplata_og", "700,01"},
        {"qrlPrzelew_3", "50,00"},
        {"qrlPrzelew_all", "50,00"},
        {"Podatek_og", "80,00"},
        {"PDOF_og", "0,00"},
        {"Narast_1", "1234567,89"},
        {"Narast_2", "0,00"}, // no row in February
        {"Narast_3", "1236367,89"},
        {"Narast_4", "0,00"},
        {"Narast_og", "1236367,89"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(card.cellText(QLatin1String(c.name)), QLatin1String(c.text)) << c.name;
    // The same form is used again for someone else, so amounts left over from Nowak would show in
    // the cells checked below.
    card.CloseDataSets();
    // The next employee starts from scratch.
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Zieliński")}));
    card.FormActivate();
    EXPECT_EQ(card.cellText(QStringLiteral("Placa_3")), QStringLiteral("0,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("Narast_og")), QStringLiteral("0,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("qrlNazwisko")), QStringLiteral("Zieliński"));
}

TEST_F(SalaryCardTest, ThePageShowsTheCells)
{
    // The bank's name ends in a space, and name and branch must come out with exactly one space
    // between them.
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Wiśniewska"),
        .more = {{QStringLiteral("BankNazwa"), QStringLiteral("Bank ")},
            {QStringLiteral("BankOddzial"), QStringLiteral("Oddział 1")},
            {QStringLiteral("BankRachunek"), QStringLiteral("11 2222 3333")}}}));
    // Equal rows in all twelve months make the totals easy to follow: 12 times 3000 is the
    // 36000,00 of December's running total, and 12 times 2900.50 is 34806,00 paid out.
    for (int month = 1; month <= 12; ++month)
        row(Key_Person, month,
            {{QStringLiteral("PlacaZasadnicza"), 4000}, {QStringLiteral("Przychod"), 4000},
                {QStringLiteral("Dochod"), 3000}, {QStringLiteral("Wyplata"), 2900.5}});
    TfrmRepKartaWyn card;
    card.FormActivate();
    const report::Document doc = card.QuickRep1.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    // Read from the page and not from the form's cells, so this also shows that the calculated
    // values reach the printed report. Each name must occur once.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("Narast_12")), QStringList{"36000,00"});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("Wyplata_og")), QStringList{"34806,00"});
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Bank Oddział 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("11 2222 3333")));
    savePage(doc, QStringLiteral("karta-wynagrodzen.png"));
}

} // namespace
