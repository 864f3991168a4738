/*
 * Checks three yearly tax cards: a collective one that places amounts by the issue date of the
 * payroll list, one for the holiday benefit taxed by band, and a month grid. A test stores the
 * employee and the payroll rows, calls FormActivate to load and add up the data, and then reads
 * cells, totals or the text of the prepared report. The employee and year reach the card through
 * Key_Person and A_Rok, so both must be right before FormActivate. Amounts are compared as
 * printed, which covers rounding and number format too.
 */
#include "reports/cards/repkrpodat.h"
#include "reports/cards/repkrpodat2zb.h"
#include "reports/cards/repkrpodatzb.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

// Payroll rows are written with the row helper of the base fixture; this class adds the lists,
// whose issue dates decide the month on the collective card.
class TaxCardTest : public test::CardTest {
protected:
    // The year and month are those the pay is for, while issued may fall in a later month or year.
    // Passing false for basic makes an additional list.
    void list(int year, int month, const QDate& issued, bool basic = true)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued},
                {QStringLiteral("Podstawowa"), basic ? 1 : 0}});
    }

    // The printed lines of the collective card: month, list and the cells.
    static QStringList lines(const report::Document& doc)
    {
        // Keeps the order of the report text, because the tests compare lines by index.
        // simplified() turns each run of white space, no-break spaces included, into one plain
        // space, so column gaps and digit grouping do not matter.
        QStringList out;
        const QString text = test::reportText(doc);
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("Podstaw."))
                || line.contains(QStringLiteral("Dodatk."))
                || line.contains(QStringLiteral("Zasiłk."))
                || line.startsWith(QStringLiteral("Suma")))
                out << line.simplified();
        return out;
    }
};

// A payroll row is split into a basic, an additional and a benefit share, and each share goes to
// the month in which its own list was issued. The row for March therefore gives two lines in March
// and one in April.
TEST_F(TaxCardTest, TheCollectiveCardCountsEachShareInTheMonthItsListWasIssued)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("NIP"), QStringLiteral("123-456-32-18")}}}));
    // December of the previous year, paid in January.
    list(2023, 12, QDate(2024, 1, 5));
    // The last argument sets the row's year to 2023; the card for 2024 must still find it through
    // the issue date of 5 January.
    row(Key_Person, 12, {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("Dochod"), 800}}, 1,
        2023);
    // March: a basic and an additional list; the row's additional share is
    // paid on the additional list in April, its basic and benefit shares in
    // March, each once.
    list(2024, 3, QDate(2024, 3, 28));
    list(2024, 3, QDate(2024, 4, 10), false);
    // The basic share is what the additional one leaves: income 3300 - 300 = 3000 and Dochod 2500
    // - 250 = 2250. The tax also loses the benefit's part, 500 - 40 - 10 = 450. The costs are not
    // reduced: 111.11 stays basic and 11 is additional.
    row(Key_Person, 3,
        {{QStringLiteral("Przychod"), 3300}, {QStringLiteral("DodatPrzychod1"), 300},
            {QStringLiteral("Dochod"), 2500}, {QStringLiteral("DodatDochod1"), 250},
            {QStringLiteral("ZPrzychod"), 100}, {QStringLiteral("Podatek"), 500},
            {QStringLiteral("DodatPodatek1"), 40}, {QStringLiteral("ZPodatek"), 10},
            {QStringLiteral("KosztyUzysku"), 111.11}, {QStringLiteral("DodatKoszty1"), 11}});
    // May: a basic row and a correction whose additional amounts net to zero.
    list(2024, 5, QDate(2024, 5, 30));
    list(2024, 5, QDate(2024, 5, 31), false);
    row(Key_Person, 5, {{QStringLiteral("Przychod"), 2000}, {QStringLiteral("Dochod"), 1500}});
    // Taken alone, this correction leaves a basic share of -50 + 50 = 0, so the May line stays at
    // 2000. Its additional income of -50 and Dochod of 50 cancel out, and May gets no additional
    // line.
    row(Key_Person, 5,
        {{QStringLiteral("Przychod"), -50}, {QStringLiteral("DodatPrzychod1"), -50},
            {QStringLiteral("Dochod"), 50}, {QStringLiteral("DodatDochod1"), 50}});
    // December of this year, paid next January: not on this card.
    list(2024, 12, QDate(2025, 1, 3));
    row(Key_Person, 12, {{QStringLiteral("Przychod"), 9999}, {QStringLiteral("Dochod"), 9999}});

    TfrmRepKartaPodatZbiorcza card;
    // Must come before prepare() and yearTotal(), which use what it has loaded.
    card.FormActivate();
    const report::Document doc = card.QuickRep1.prepare();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList printed = lines(doc);
    // The last figure is cumulative: 800 in January, 800 + 2350 = 3150 after March and 3150 + 250
    // = 3400 after April. In March and April, which have two lines each, it stands on the Suma
    // line. A month without pay still prints a basic line of zeros.
    const QStringList expected{
        QStringLiteral("I Podstaw. 1 000,00 zł 0,00 zł 0,00 zł 800,00 zł 0,00 zł 0,00 zł 0,00 zł "
                       "0,00 zł 800,00"),
        QStringLiteral(
            "II Podstaw. 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł"),
        // The row had additional income, so its basic line shows no cumulative figure.
        QStringLiteral("III Podstaw. 3 000,00 zł 111,11 zł 0,00 zł 2 250,00 zł 0,00 zł 450,00 zł "
                       "0,00 zł 0,00 zł"),
        QStringLiteral(
            "Zasiłk. 100,00 zł 0,00 zł 0,00 zł 100,00 zł 0,00 zł 10,00 zł 0,00 zł 0,00 zł"),
        QStringLiteral("Suma 3 100,00 111,11 0,00 2 350,00 0,00 460,00 0,00 0,00 3 150,00"),
        QStringLiteral(
            "IV Podstaw. 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł"),
        QStringLiteral(
            "Dodatk. 300,00 zł 11,00 zł 0,00 zł 250,00 zł 0,00 zł 40,00 zł 0,00 zł 0,00 zł"),
        QStringLiteral("Suma 300,00 11,00 0,00 250,00 0,00 40,00 0,00 0,00 3 400,00"),
        QStringLiteral("V Podstaw. 2 000,00 zł 0,00 zł 0,00 zł 1 500,00 zł 0,00 zł 0,00 zł 0,00 zł "
                       "0,00 zł"),
    };
    for (int i = 0; i < expected.size(); ++i) {
        // Stops the test before printed[i] could read past the end, and shows the whole report to
        // explain the shortfall.
        ASSERT_LT(i, printed.size()) << test::reportText(doc).toStdString();
        EXPECT_EQ(printed[i], expected[i]) << i;
    }
    // Twelve basic lines, one benefit and one additional line.
    EXPECT_EQ(printed.filter(QStringLiteral("Podstaw.")).size(), 12);
    EXPECT_EQ(printed.filter(QStringLiteral("Dodatk.")).size(), 1);
    // 1000 from January, 3100 from March, 300 from April and 2000 from May; the 9999 paid next
    // January is left out. The 6 277,89 looked for below is this total less the costs of 111.11
    // and 11.
    EXPECT_DOUBLE_EQ(card.yearTotal(CollectiveTaxCard::Przychod), 6400);
    const QString text = test::reportText(doc);
    for (const char* part : {"KARTA PODATKOWA", "NIP: 123-456-32-18", "Wynagrodzenia :", "ogółem",
             "Dochód jako różnica", "12 (3-(4+5))", "6 277,89"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    savePage(doc, QStringLiteral("karta-podatkowa-zbiorcza.png"));
}

// Up to 2006 the holiday benefit stays off the basic line and its advance is taken from the tax,
// 100 - 30 = 70. From 2007 the benefit is added to income, 1000 + 200 = 1200, and the tax stays
// whole at 100.
TEST_F(TaxCardTest, TheHolidayBenefitBelongsToTheBasicLineFrom2007)
{
    struct Case {
        int year;
        const char* basic;
    };
    for (const Case c :
        {Case{2006, "II Podstaw. 1 000,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 70,00 zł"},
            Case{2007, "II Podstaw. 1 200,00 zł 0,00 zł 0,00 zł 0,00 zł 0,00 zł 100,00 zł"}}) {
        SCOPED_TRACE(c.year);
        // Set before the row and the card are made, as neither is given a year here.
        A_Rok = c.year;
        Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Urlopowy")}));
        list(c.year, 2, QDate(c.year, 2, 27));
        row(Key_Person, 2,
            {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("SwiadczenieUrlop"), 200},
                {QStringLiteral("Podatek"), 100}, {QStringLiteral("ZaliczkaSwiadczUrlp"), 30}});
        TfrmRepKartaPodatZbiorcza card;
        card.FormActivate();
        const QStringList printed = lines(card.QuickRep1.prepare());
        ASSERT_GE(printed.size(), 2);
        // Index 1 is February because January prints only its basic line. Only the beginning is
        // compared, so the figures after the tax are left open.
        EXPECT_TRUE(printed[1].startsWith(QString::fromUtf8(c.basic))) << printed[1].toStdString();
    }
}

// The advance is the benefit times the rate of the band stored in the payroll row: 100 at 19 %
// gives 19, and 200 at 30 % gives 60.
TEST_F(TaxCardTest, TheOtherIncomeCardTaxesTheHolidayBenefitByBand)
{
    A_Rok = 2006;
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{QStringLiteral("Rok"), 2006}, {QStringLiteral("Stopa_1"), 37024},
            {QStringLiteral("Stopa_2"), 74048}, {QStringLiteral("Stopa_3"), 999999},
            {QStringLiteral("Stopa_4"), 999999}, {QStringLiteral("Proc_1"), 19},
            {QStringLiteral("Proc_2"), 30}, {QStringLiteral("Proc_3"), 40},
            {QStringLiteral("Proc_4"), 40}, {QStringLiteral("Proc_5"), 40}});
    // A scale of another year is not read.
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Proc_1"), 99}});
    // Earnings of 50000 lie between Stopa_1, 37024, and Stopa_2, 74048, which puts him in the
    // second band for the row that stores band 0.
    Key_Person = int(addEmployee(
        {.nazwisko = QStringLiteral("Nowak"), .more = {{QStringLiteral("Zarobek"), 50000}}}));
    for (int month : {1, 2, 3, 4})
        list(2006, month, QDate(2006, month, 28));
    struct Row {
        int month;
        double benefit;
        int band;
    };
    // One row for each case: a stored band, no benefit, band 0 and a band outside the scale.
    for (const Row r : {Row{1, 100, 1}, Row{2, 0, 1}, Row{3, 200, 0}, Row{4, 50, 7}})
        row(Key_Person, r.month,
            {{QStringLiteral("SwiadczenieUrlop"), r.benefit},
                {QStringLiteral("ProgPodatkowy"), r.band}});
    TfrmRepKartaPodat2Zbiorcza card;
    card.FormActivate();
    const report::Document doc = card.QuickRep1.prepare();
    // No line for the row without benefit; band 0 takes the band of his
    // earnings (30 %), band 7 no rate.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlMiesiac")),
        (QStringList{QStringLiteral("I"), QStringLiteral("III"), QStringLiteral("IV")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlZaliczka")),
        (QStringList{
            QStringLiteral("19,00 zł"), QStringLiteral("60,00 zł"), QStringLiteral("0,00 zł")}));
    // The April benefit counts in the income total although it bears no tax: 100 + 200 + 50 = 350,
    // against advances of 19 + 60 = 79.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlOgolemPrzychod")),
        QStringList{QStringLiteral("350,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlOgolemZaliczki")),
        QStringList{QStringLiteral("79,00 zł")});
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Inne przychody :"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Świadczenie urlopowe")));
    savePage(doc, QStringLiteral("karta-podatkowa-inne.png"));
}

// This card goes by the month of the payroll row itself; no list is added here, and the amounts
// still appear in February.
TEST_F(TaxCardTest, TheMonthGridCardAddsTheRowsOfItsMonthsAndTheDifference)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Lis")}));
    row(Key_Person, 2,
        {{QStringLiteral("Przychod"), 5000}, {QStringLiteral("KosztyUzysku"), 111.25},
            {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 488}, {QStringLiteral("Dochod"), 4400},
            {QStringLiteral("DodatDochod1"), 400}, {QStringLiteral("Podatek"), 300.004},
            {QStringLiteral("KwotaKasyChorych"), 388.2}});
    row(Key_Person, 2, {{QStringLiteral("Przychod"), 100}, {QStringLiteral("Podatek"), 0.004}});
    TfrmRepKartaPodat card;
    card.FormActivate();
    // The cell names differ from the row's fields: Dochod_2 shows the sum of Przychod, 5000 + 100,
    // and Brutto_2 shows Dochod less its additional part, 4400 - 400.
    EXPECT_EQ(card.cellText(QStringLiteral("Dochod_2")), QStringLiteral("5100,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("Brutto_2")), QStringLiteral("4000,00"));
    // The rows are added before rounding: 300.004 + 0.004 = 300.008 prints as 300,01, while
    // rounding each row first would give 300,00.
    EXPECT_EQ(card.cellText(QStringLiteral("PDOF_2")), QStringLiteral("300,01"));
    EXPECT_EQ(card.cellText(QStringLiteral("SkladkaKCH_og")), QStringLiteral("388,20"));
    // The cumulative figure keeps the additional part that Brutto_2 leaves out.
    EXPECT_EQ(card.cellText(QStringLiteral("Narast_2")), QStringLiteral("4400,00"));
    EXPECT_EQ(card.cellText(QStringLiteral("Dochod_3")), QStringLiteral("0,00"));
    // The year's income less costs and pension contribution, 5100 - (111.25 + 488) = 4500.75. This
    // cell groups its thousands, unlike the monthly ones.
    EXPECT_EQ(card.cellText(QStringLiteral("qrlRoznica")), QStringLiteral("4 500,75"));
    const report::Document doc = card.QuickRep1.prepare();
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("9 (1-(2+3))"))) << text.toStdString();
    // The employee was stored without a tax number, so the label must be left out as well and not
    // printed with an empty value.
    EXPECT_FALSE(text.contains(QStringLiteral("NIP")));
    savePage(doc, QStringLiteral("karta-podatkowa-miesiace.png"));
}

} // namespace
