/*
 * Checks the yearly tax card printed for a person paid under civil contracts. Each test stores
 * contracts and bills, lets the form gather them with FormActivate, prepares the pages and
 * compares the printed month lines as text. The card receives no arguments: the person and the
 * year reach it through the globals Key_Person and A_Rok, so both must be set before the form is
 * activated. The contracts must be stored by then as well, because a bill whose contract cannot be
 * found makes FormActivate throw.
 */
#include "common/msgbox.h"
#include "reports/cards/repkrpodatzbzlec.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

// A contractor's bills of the working year 2024 on the contract tax card.
class ContractTaxCardTest : public test::CardTest {
protected:
    ContractTaxCardTest()
    {
        // The new employee's key goes into the global Key_Person, which contract() and bill() also
        // write into their Pracownik column. A test that assigns another key therefore moves all
        // later rows to that person.
        Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Zleceniobiorca"),
            .more = {{QStringLiteral("NIP"), QStringLiteral("123-456-32-18")}}}));
    }

    int contract(int type)
    {
        return int(addFirmRow(QStringLiteral("FZlec"),
            {{QStringLiteral("Pracownik"), Key_Person}, {QStringLiteral("TypUmowy"), type}}));
    }

    // The three linking columns are inserted last, so they replace values of the same name in
    // `amounts`. A bill of somebody else cannot be made this way, which is why the first test
    // calls addFirmRow directly for it.
    void bill(int contract, const QDate& date, const QVariantMap& amounts)
    {
        QVariantMap values = amounts;
        values.insert(QStringLiteral("IdUmowy"), contract);
        values.insert(QStringLiteral("Pracownik"), Key_Person);
        values.insert(QStringLiteral("DataRachunku"), date);
        addFirmRow(QStringLiteral("FRach_YD"), values);
    }

    // The month lines: the Roman numeral, "Podstaw." and the cells.
    static QStringList lines(const report::Document& doc)
    {
        QStringList out;
        // Blanks are collapsed, so the expected strings do not depend on column spacing. The lines
        // stay in printed order, which makes the index the month less one: March is [2].
        for (const QString& line : test::reportText(doc).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("Podstaw.")))
                out << line.simplified();
        return out;
    }

    // Only eight amounts: the ninth, the income added up since January, is missing in a month
    // without bills.
    static QString empty(const char* month)
    {
        return QString::fromUtf8(month)
            + QStringLiteral(
                " Podstaw. 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł");
    }
};

TEST_F(ContractTaxCardTest, TheBillsOfTheYearFillTheirMonthsLines)
{
    const int zlecenie = contract(0);
    // March: two bills on one line; the ZUS column adds the person's three
    // contributions, not the bill's own SkladkaZUS.
    bill(zlecenie, QDate(2024, 3, 4),
        {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("Koszty"), 171.14},
            {QStringLiteral("KwotaEmerPrac"), 97.6}, {QStringLiteral("KwotaRentPrac"), 15},
            {QStringLiteral("KwotaChroPrac"), 24.5}, {QStringLiteral("SkladkaZUS"), 999},
            {QStringLiteral("Dochod"), 691.76}, {QStringLiteral("Podatek"), 62},
            {QStringLiteral("SkladkaPobrana"), 77.6}, {QStringLiteral("SkladkaOdliczona"), 66.8},
            {QStringLiteral("KwotaOdliczonaKCH"), 55}});
    bill(zlecenie, QDate(2024, 3, 29),
        {{QStringLiteral("Przychod"), 500}, {QStringLiteral("Koszty"), 100},
            {QStringLiteral("Dochod"), 400}, {QStringLiteral("Podatek"), 38}});
    // 31 December counts; 1 January of the next year does not, nor a bill of
    // the year before.
    bill(zlecenie, QDate(2024, 12, 31),
        {{QStringLiteral("Przychod"), 200}, {QStringLiteral("Dochod"), 160}});
    // The amounts of the bills to be left out are large and unlike the others, so one that slips
    // in shows at once in the totals.
    bill(zlecenie, QDate(2025, 1, 1),
        {{QStringLiteral("Przychod"), 7777}, {QStringLiteral("Dochod"), 7777}});
    bill(zlecenie, QDate(2023, 12, 31),
        {{QStringLiteral("Przychod"), 8888}, {QStringLiteral("Dochod"), 8888}});
    // Another person's bill is not his.
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("IdUmowy"), zlecenie}, {QStringLiteral("Pracownik"), Key_Person + 1},
            {QStringLiteral("DataRachunku"), QDate(2024, 5, 5)},
            {QStringLiteral("Przychod"), 6666}});

    TfrmRepKartaPodatZbiorczaZlec card;
    card.FormActivate();
    const report::Document doc = card.QuickRep1.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList printed = lines(doc);
    // ASSERT rather than EXPECT, because the indexes below reach up to 11 and need all twelve
    // lines.
    ASSERT_EQ(printed.size(), 12) << test::reportText(doc).toStdString();
    EXPECT_EQ(printed[0], empty("I"));
    EXPECT_EQ(printed[1], empty("II"));
    // Both March bills in one line: 1000 + 500 = 1500, costs 171.14 + 100 = 271.14, ZUS 97.6 + 15
    // + 24.5 = 137.10, income 691.76 + 400 = 1091.76, tax 62 + 38 = 100. The last figure is the
    // running income, so far March's alone.
    EXPECT_EQ(printed[2],
        QStringLiteral("III Podstaw. 1 500,00 zł 271,14 zł 137,10 zł 1 091,76 zł 0,00 zł "
                       "100,00 zł 77,60 zł 66,80 zł 1 091,76"));
    // The other person's bill is dated 5 May, so its 6666 would appear in this line.
    EXPECT_EQ(printed[4], empty("V"));
    // The running income carries March over: 1091.76 + 160 = 1251.76. The bill of 31 December
    // proves that the last day of the year is included.
    EXPECT_EQ(printed[11],
        QStringLiteral("XII Podstaw. 200,00 zł 0,00 zł 0,00 zł 160,00 zł 0,00 zł 0,00 zł "
                       "0,00 zł 0,00 zł 1 251,76"));
    const QString text = test::reportText(doc);
    // One line per month: no month sums.
    EXPECT_FALSE(text.contains(QStringLiteral("Suma"))) << text.toStdString();
    // The two incomes differ on purpose. 1 251,76 adds the stored Dochod values, while 1 291,76 is
    // computed from the totals: 1700 - (271.14 + 137.10).
    for (const char* part :
        {"KARTA PODATKOWA UMOWY ZLECENIA I O DZIEŁO", "ROK 2024", "NIP: 123-456-32-18",
            "Wynagrodzenia :", "ogółem", "Dochód jako różnica", "11 (2-(3+4))",
            "Przychód - (Koszty uzk + składka ZUS)", "1 700,00", "1 251,76", "1 291,76"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_DOUBLE_EQ(card.yearTotal(CollectiveTaxCard::SkladkaZUS), 137.1);
    savePage(doc, QStringLiteral("karta-podatkowa-zlecenia.png"));
}

TEST_F(ContractTaxCardTest, TheKindOfContractAndTheYearChooseWhatCounts)
{
    struct Case {
        int year;
        int type;
        // The March line, or empty when the bill is left out.
        const char* march;
    };
    // For 2002 both health columns show KwotaOdliczonaKCH; from 2003 the
    // collected and the deducted parts. Type 7 counts from 2004; the
    // flat-taxed kinds 9 to 12 never.
    const Case cases[] = {
        {2002, 0,
            "III Podstaw. 100,00 zł 0,00 zł 0,00 zł 80,00 zł 0,00 zł 0,00 zł 5,00 zł 5,00 zł"},
        {2003, 0,
            "III Podstaw. 100,00 zł 0,00 zł 0,00 zł 80,00 zł 0,00 zł 0,00 zł 7,00 zł 6,00 zł"},
        {2003, 6,
            "III Podstaw. 100,00 zł 0,00 zł 0,00 zł 80,00 zł 0,00 zł 0,00 zł 7,00 zł 6,00 zł"},
        {2003, 8,
            "III Podstaw. 100,00 zł 0,00 zł 0,00 zł 80,00 zł 0,00 zł 0,00 zł 7,00 zł 6,00 zł"},
        {2003, 7, nullptr},
        {2004, 7,
            "III Podstaw. 100,00 zł 0,00 zł 0,00 zł 80,00 zł 0,00 zł 0,00 zł 7,00 zł 6,00 zł"},
        {2004, 9, nullptr},
        {2010, 12, nullptr},
    };
    // Bills of earlier cases stay in the database, and several cases share the year 2003. A new
    // employee in each pass keeps them off the card under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " type " << c.type);
        A_Rok = c.year;
        Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Następny")}));
        // The three health amounts are all different, 7, 6 and 5, so each printed column tells
        // which field it was read from.
        bill(contract(c.type), QDate(c.year, 3, 15),
            {{QStringLiteral("Przychod"), 100}, {QStringLiteral("Dochod"), 80},
                {QStringLiteral("SkladkaPobrana"), 7}, {QStringLiteral("SkladkaOdliczona"), 6},
                {QStringLiteral("KwotaOdliczonaKCH"), 5}});
        TfrmRepKartaPodatZbiorczaZlec card;
        card.FormActivate();
        const QStringList printed = lines(card.QuickRep1.prepare());
        ASSERT_EQ(printed.size(), 12);
        // A counted bill also prints the running income, 80,00 here, which the strings in the
        // table leave out. A bill that does not count must leave an ordinary empty March, not a
        // missing line.
        EXPECT_EQ(printed[2],
            c.march ? QString::fromUtf8(c.march) + QStringLiteral(" 80,00") : empty("III"));
    }
}

TEST_F(ContractTaxCardTest, TheYearTotalsAddTheLinesUnrounded)
{
    const int dzielo = contract(1);
    // Half a grosz in each of two months: the sum is 200.01 only if the months are added as
    // stored. Rounded first, they would give 200.02 or 200.00, depending on the direction.
    bill(dzielo, QDate(2024, 1, 10), {{QStringLiteral("Przychod"), 100.005}});
    bill(dzielo, QDate(2024, 2, 10), {{QStringLiteral("Przychod"), 100.005}});
    TfrmRepKartaPodatZbiorczaZlec card;
    card.FormActivate();
    const QString text = test::reportText(card.QuickRep1.prepare());
    EXPECT_DOUBLE_EQ(card.yearTotal(CollectiveTaxCard::Przychod), 200.01);
    EXPECT_TRUE(text.contains(QStringLiteral("ogółem 200,01"))) << text.toStdString();
}

TEST_F(ContractTaxCardTest, ABillWithoutItsContractStopsTheCard)
{
    bill(contract(0), QDate(2024, 4, 1), {{QStringLiteral("Przychod"), 100}});
    // No contract is stored under 4711. The April bill before it is sound, so one orphan among
    // good bills is enough to stop the whole card.
    bill(4711, QDate(2024, 5, 1), {{QStringLiteral("Przychod"), 100}});
    TfrmRepKartaPodatZbiorczaZlec card;
    try {
        card.FormActivate();
        // Reached only when FormActivate did not throw; FAIL then leaves the test.
        FAIL() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Bład danych. Nie znaleziono Umowy. Unit repKrPodatZbZlec"));
    }
    // The exception may leave the form half way through its reading, so closing must work from
    // that state and leave the bills query inactive.
    card.CloseDataSets();
    EXPECT_FALSE(card.qryRachunki.isActive());
}

} // namespace
