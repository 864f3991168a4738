/*
 * Checks three printed statements of social insurance contributions: one person's year by month,
 * one person's year by payroll list and bill, and one month's payroll for all employees with sums
 * carried between pages. Tests enter payroll lists with their issue dates, then payroll rows or
 * bills, and compare the printed texts with sums worked out by hand. The issue date is the common
 * thread: it decides in which month or in what order a payroll row appears, and whether it belongs
 * to the year at all.
 */
#include "reports/cards/repzestskladek.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

class ZusStatementTest : public test::CardTest {
protected:
    // Enters the head of a payroll list only. The amounts come from payroll rows, which are tied
    // to the list by year and month, so two lists of one month refer to the same rows.
    void list(int year, int month, const QDate& issued, bool basic = true)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued},
                {QStringLiteral("Podstawowa"), basic ? 1 : 0}});
    }
};

TEST_F(ZusStatementTest, CollectedContributionsAddEveryRowOnItsListsMonth)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    // Last December's row paid in January, and a second row of January.
    list(2023, 12, QDate(2024, 1, 4));
    row(Key_Person, 12,
        {{QStringLiteral("PrzychodZUS"), 1000}, {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 97.6}},
        1, 2023);
    for (int m = 1; m <= 3; ++m) {
        list(2024, m, QDate(2024, m, 28));
        row(Key_Person, m,
            {{QStringLiteral("PrzychodZUS"), 2000},
                {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 195.2}});
    }
    // Two lists in March: the row counts once.
    list(2024, 3, QDate(2024, 3, 30), false);
    // This December's row is paid next January.
    list(2024, 12, QDate(2025, 1, 5));
    row(Key_Person, 12, {{QStringLiteral("PrzychodZUS"), 5000}});
    TfrmRepZestSkladek statement;
    statement.FormActivate();
    const report::Document doc = statement.QuickRep1.prepare();
    const QStringList months = test::itemTexts(doc, QStringLiteral("qrlMiesiac"));
    // Twelve lines, the nine without rows empty.
    EXPECT_EQ(statement.mmtSkladki.recordCount(), 12);
    EXPECT_EQ(months, (QStringList{"I", "II", "III"}));
    EXPECT_EQ(test::columnTexts(statement.mmtSkladki, QStringLiteral("PodstawaZUS")).mid(0, 4),
        (QStringList{"3000", "2000", "2000", ""}));
    EXPECT_EQ(
        test::itemTexts(doc, QStringLiteral("qreSumaPodstawaZUS")), QStringList{"7 000,00 zł"});
    // 97.6 + 3 * 195.2 = 683.2. The second March list would add another 195.2 if it counted the
    // row again.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaEmerPr")), QStringList{"683,20 zł"});
    savePage(doc, QStringLiteral("zestawienie-pobranych-skladek.png"));
}

TEST_F(ZusStatementTest, ByListAndBillInDateOrder)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Nowak"),
        .more = {{QStringLiteral("NIP"), QStringLiteral("111-222-33-44")}}}));
    list(2024, 2, QDate(2024, 2, 27));
    list(2024, 2, QDate(2024, 3, 2), false);
    // One row with two lists, of 27 February and 2 March. It must appear once, under the earlier
    // date.
    row(Key_Person, 2,
        {{QStringLiteral("PrzychodZUSEmer"), 3000.004}, {QStringLiteral("ZUSFP"), 73.5}});
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("Pracownik"), Key_Person},
            {QStringLiteral("DataRachunku"), QDate(2024, 2, 27)},
            {QStringLiteral("PrzychodEmerytRentowo"), 500}, {QStringLiteral("KwotaFP"), 12.25}});
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("Pracownik"), Key_Person},
            {QStringLiteral("DataRachunku"), QDate(2024, 1, 15)},
            {QStringLiteral("PrzychodEmerytRentowo"), 100}});
    // Another year's bill.
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("Pracownik"), Key_Person},
            {QStringLiteral("DataRachunku"), QDate(2025, 1, 1)},
            {QStringLiteral("PrzychodEmerytRentowo"), 900}});
    TfrmZestawienieSkladekZus statement;
    statement.PreparePracownik(Key_Person);
    const report::Document doc = statement.QuickRep1.prepare();
    // The bill of 15 January comes first although it was entered last. On 27 February the payroll
    // row stands before the bill of the same day; dated by the March list it would follow it.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrePrzychodZUSEmer")),
        (QStringList{"100,00 zł", "3 000,00 zł", "500,00 zł"}));
    EXPECT_EQ(
        test::itemTexts(doc, QStringLiteral("qreSumaPrzychodZUSEmer")), QStringList{"3 600,00 zł"});
    // 73.5 from the payroll row and 12.25 from the bill add up in one column, though the two
    // tables name the amount differently.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaZUSFP")), QStringList{"85,75 zł"});
    const QString text = test::reportText(doc);
    for (const char* part :
        {"ZESTAWIENIE SKŁADEK ZUS", "2024 ROK", "111-222-33-44", "RAZEM", "Strona : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    savePage(doc, QStringLiteral("zestawienie-skladek-zus.png"));
}

TEST_F(ZusStatementTest, ByPayrollListCarriesTheSumsFromPageToPage)
{
    A_Miesiac = 3;
    list(2024, 3, QDate(2024, 3, 29));
    list(2024, 3, QDate(2024, 3, 31), false);
    // Sixty rows are enough to pass one page. The two-digit numbers in the names, 00 to 59, make
    // alphabetical order the same as the order of entry.
    for (int i = 0; i < 60; ++i)
        addPayrollRow({.pracownik = i + 1,
            .rok = 2024,
            .miesiac = 3,
            .imieNazwisko = QStringLiteral("Pracownik %1").arg(i, 2, 10, QLatin1Char('0')),
            .more = {{QStringLiteral("PrzychodZUSEmer"), 100}}});
    TfrmZestawienieSkladekZusLista statement;
    statement.FormActivate();
    const report::Document doc = statement.QuickRep1.prepare();
    // Fatal on purpose: with one page the loop over page pairs below would run zero times and
    // prove nothing.
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList numbers = test::itemTexts(doc, QStringLiteral("qrlLp"));
    ASSERT_EQ(numbers.size(), 60);
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QStringLiteral("60"));
    const QStringList carried
        = test::itemTexts(doc, QStringLiteral("qrlPrzeniesieniePrzychodZUSEmer"));
    const QStringList totals = test::itemTexts(doc, QStringLiteral("qrlRazemPrzychodZUSEmer"));
    // Both sizes are asserted first, because the loop reads carried[p] and totals[p - 1] by page
    // number.
    ASSERT_EQ(carried.size(), doc.pageCount());
    ASSERT_EQ(totals.size(), doc.pageCount());
    EXPECT_EQ(carried.first(), QStringLiteral("0,00 zł"));
    // Each page carries what the previous page's "Razem" showed.
    for (int p = 1; p < doc.pageCount(); ++p)
        EXPECT_EQ(carried[p], totals[p - 1]);
    // 60 * 100. The second list of March does not double the rows, and the date printed for the
    // two lists is that of the first.
    EXPECT_EQ(totals.last(), QStringLiteral("6 000,00 zł"));
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("za marzec 2024 r."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Data wystawienia list: 29-03-2024")));
    savePage(doc, QStringLiteral("zestawienie-skladek-zus-lista.png"));
}

} // namespace
