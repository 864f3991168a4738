/*
 * Checks two benefit cards, one built from absences and one from family benefits, by filling a
 * firm's tables and reading back the lines the cards make. A test stores an employee, puts the key
 * in Key_Person, adds lists, absences or payroll rows, and only then calls PreparePracownik, which
 * takes no argument. Expected values are formatted texts compared as whole columns, so they fix
 * the number and order of the lines as well as their content. Two tests also render the report,
 * search its text and save a page image.
 */
#include "reports/cards/repkartzasi.h"
#include "reports/cards/repkartzasrodz.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

namespace {

// The helpers that write the employee's own data read Key_Person, and the payroll ones also read
// A_Rok, so both globals must hold their values before a helper is called.
class BenefitCardTest : public test::CardTest {
protected:
    // Both days are stored as midnight timestamps, and the last day counts as a day of absence: 1
    // to 5 March is five days.
    void absence(const QDate& from, const QDate& to, int type, const QVariantMap& more = {})
    {
        QVariantMap values{{QStringLiteral("IDPracownika"), Key_Person},
            {QStringLiteral("TimeIn"), QDateTime(from, QTime(0, 0))},
            {QStringLiteral("TimeOut"), QDateTime(to, QTime(0, 0))},
            {QStringLiteral("TypDnia"), type}};
        // Inserted after the defaults, so an entry of more replaces a default with the same key.
        values.insert(more);
        addFirmRow(QStringLiteral("F0011Y&D"), values);
    }

    // The list is marked as basic, and its issue date is what the cards print in Data for benefits
    // settled in that month.
    void list(int year, int month, const QDate& issued)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued}, {QStringLiteral("Podstawowa"), 1}});
    }

    // Another employee's row of a month, named so that it comes first.
    void before(int month, double payout)
    {
        // Two calls for one month share the number, 904 for April, and differ only in payout and
        // in the name made from it.
        addPayrollRow({.pracownik = 900 + month,
            .rok = A_Rok,
            .miesiac = month,
            .imieNazwisko = QStringLiteral("Adamski %1").arg(payout),
            .more = {{QStringLiteral("ZWyplata"), payout}}});
    }

    // The surname sorts after "Adamski", which the expected positions depend on: one paid row
    // before his gives NrPoz 2.
    qint64 own(int month, const QVariantMap& more)
    {
        return addPayrollRow({.pracownik = Key_Person,
            .rok = A_Rok,
            .miesiac = month,
            .imieNazwisko = QStringLiteral("Kowalski Jan"),
            .more = more});
    }

    // Reads the card's table and not the printed page, so it works as soon as PreparePracownik has
    // run.
    static QStringList column(TfrmRepKartaZasilkowa& card, const char* field)
    {
        return test::columnTexts(card.mmtKartaZasilkowa, QLatin1String(field));
    }
};

// An absence belongs to the card when any part of it falls in the year, and the lines come in
// order of the first day, not in the order the rows were added.
TEST_F(BenefitCardTest, AbsencesOverlappingTheYearMakeTheirLines)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    // Begins in the previous year, ends in this one.
    absence(QDate(2023, 12, 20), QDate(2024, 1, 10), 1,
        {{QStringLiteral("KodChor"), QStringLiteral("A")}, {QStringLiteral("DniNieObIlosc"), 22},
            {QStringLiteral("SrLiczbaMiesiecy"), 12}, {QStringLiteral("SrOdMiesiac"), 11},
            {QStringLiteral("SrOdRok"), 2022}, {QStringLiteral("SredniaKwota"), 4321.5}});
    // Covers the whole year.
    absence(QDate(2023, 11, 1), QDate(2025, 2, 1), 5);
    // Marked by the payroll row's editor as not for the card, and a type
    // that makes no line.
    absence(QDate(2024, 3, 1), QDate(2024, 3, 2), 13,
        {{QStringLiteral("OpcjeNieObecnosci"), QStringLiteral("001")}});
    absence(QDate(2024, 4, 1), QDate(2024, 4, 2), 3);
    // Another year.
    absence(QDate(2025, 1, 5), QDate(2025, 1, 6), 13);
    absence(QDate(2024, 6, 3), QDate(2024, 6, 4), 22, {{QStringLiteral("DniNieObIlosc"), 2}});
    TfrmRepKartaZasilkowa card;
    card.PreparePracownik();
    EXPECT_EQ(column(card, "OdData"), (QStringList{"11.01", "12.20", "06.03"}));
    // The days are not cut to the year: 1 November 2023 to 1 February 2025 is 61 + 366 + 32 = 459.
    EXPECT_EQ(column(card, "IloscDni"), (QStringList{"459", "22", "2"}));
    EXPECT_EQ(column(card, "RodzajProc"), (QStringList{"Z. wychowawczy", "", ""}));
    // The employer's pay has its base and no payroll columns; the absence
    // without base months takes twelve from the month it names.
    EXPECT_EQ(column(card, "ZaMiesiace"), (QStringList{"00/00 - 11/00", "11/22 - 10/23", ""}));
    // A base that is not stored prints as 0,00 on the first line, while the employer's pay of type
    // 22 leaves the cell blank.
    EXPECT_EQ(column(card, "Przecietna"), (QStringList{"0,00", "4 321,50", ""}));
    EXPECT_EQ(column(card, "LpNr"), (QStringList{"000", "", ""}));
    EXPECT_EQ(column(card, "WyplataZaDni"), (QStringList{"0", "22", "0"}));
    EXPECT_EQ(column(card, "KodLiterowy"), (QStringList{"", "A", ""}));
}

// With no stored number of months, an absence begun before 8 February 2005 gets six base months
// and one begun on that day gets twelve.
TEST_F(BenefitCardTest, BaseMonthsDefaultByTheDayTheAbsenceBegan)
{
    struct Case {
        int month, year, months;
        QDate start;
        const char* text;
    };
    // The first month counts as one of the base months, so 08/04 plus six months ends in 01/05,
    // and 01/00 plus three ends in 03/00. The last two cases show that a stored number is used as
    // it is.
    const Case cases[] = {
        {8, 2004, 0, QDate(2005, 2, 7), "08/04 - 01/05"},
        {2, 2004, 0, QDate(2005, 2, 8), "02/04 - 01/05"},
        {11, 2023, 12, QDate(2024, 11, 1), "11/23 - 10/24"},
        {1, 2000, 3, QDate(2000, 5, 1), "01/00 - 03/00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmRepKartaZasilkowa::BaseMonths(c.month, c.year, c.months, c.start),
            QLatin1String(c.text));
}

// Each line's tax is the row's tax times the line's benefit over the row's whole benefit: 30.015 *
// 100 / 300 = 10.005. The first line rounds to 10.01 and carries -0.005, the second becomes
// exactly 10.00 and carries nothing, and the third is 10.01 again.
TEST_F(BenefitCardTest, TheApportionedTaxCarriesItsRoundingToTheNextLine)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    list(2024, 4, QDate(2024, 4, 30));
    before(4, 100); // pays a benefit: moves the position
    before(4, 0); // pays none: does not
    own(4, {{QStringLiteral("ZPodatek"), 30.015}, {QStringLiteral("ZChorobowy"), 300}});
    for (int day : {1, 10, 20})
        absence(QDate(2024, 3, day), QDate(2024, 3, day + 4), 13,
            {{QStringLiteral("MiesiacRozLicz"), 4}, {QStringLiteral("RokRozliczenia"), 2024},
                {QStringLiteral("KwotaSwiadczenia"), 5100}, {QStringLiteral("KwotaObSw"), 5000}});
    TfrmRepKartaZasilkowa card;
    card.PreparePracownik();
    EXPECT_EQ(column(card, "Podatek"), (QStringList{"10,01", "10,00", "10,01"}));
    EXPECT_EQ(column(card, "ZaliczkaNaPod"), (QStringList{"10,01", "10,00", "10,01"}));
    // The gross benefit is KwotaSwiadczenia less KwotaObSw, 5100 - 5000 = 100, whereas the daily
    // benefit below divides the full 5100 by five days.
    EXPECT_EQ(column(card, "ZasBr"), (QStringList{"100,00", "100,00", "100,00"}));
    EXPECT_EQ(column(card, "ZasilekNetto"), (QStringList{"89,99", "90,00", "89,99"}));
    // A daily benefit of more than 1 000 zł keeps every digit.
    EXPECT_EQ(column(card, "ZasDzien"), (QStringList{"1 020,00", "1 020,00", "1 020,00"}));
    EXPECT_EQ(column(card, "NrPoz"), (QStringList{"2", "2", "2"}));
    // The number is the settlement month padded to three digits, not a count of the lines.
    EXPECT_EQ(column(card, "LpNr"), (QStringList{"004", "004", "004"}));
    EXPECT_EQ(column(card, "Data"), (QStringList{"2024.04.30", "2024.04.30", "2024.04.30"}));
    EXPECT_EQ(column(card, "RodzajProc").value(0), QStringLiteral("Z. chorobowy 80%"));
    // The next employee starts without a carry.
    card.PreparePracownik();
    EXPECT_EQ(column(card, "Podatek").value(0), QStringLiteral("10,01"));
    const report::Document doc = card.QuickRep1.prepare();
    const QString text = test::reportText(doc);
    for (const char* part : {"KARTA ZASIŁKOWA", "Brak danych", "Przy wypłacie wynagrodzenia"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    savePage(doc, QStringLiteral("karta-zasilkowa.png"));
}

// Missing data must not stop the card: the tax becomes zero where there is no benefit to divide
// by, and a line is still made where the payroll row is absent.
TEST_F(BenefitCardTest, ALineWithoutItsPayrollRowOrTaxBasePrintsWithTaxZero)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    // May: his row has tax but no benefit to apportion it over.
    own(5, {{QStringLiteral("ZPodatek"), 12}});
    absence(QDate(2024, 5, 6), QDate(2024, 5, 7), 14,
        {{QStringLiteral("MiesiacRozLicz"), 5}, {QStringLiteral("RokRozliczenia"), 2024},
            {QStringLiteral("KwotaSwiadczenia"), 200}});
    // July: no list and no payroll row; a compensatory benefit.
    absence(QDate(2024, 7, 1), QDate(2024, 7, 1), 23,
        {{QStringLiteral("MiesiacRozLicz"), 7}, {QStringLiteral("RokRozliczenia"), 2024},
            {QStringLiteral("KwotaSwiadczenia"), 50}});
    TfrmRepKartaZasilkowa card;
    {
        // The responder lives only in this block, so the message box is expected from the
        // preparation and from nothing after it.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Błąd numer 10613"));
        card.PreparePracownik();
    }
    EXPECT_EQ(column(card, "Podatek"), (QStringList{"0,00", "0,00"}));
    // May has no tax to take off its 200. July prints 0,00 although its absence holds 50, because
    // no payroll row was found for it.
    EXPECT_EQ(column(card, "ZasilekNetto"), (QStringList{"200,00", "0,00"}));
    // The May row is the only one of its month and so has position 1; without a row there is no
    // position.
    EXPECT_EQ(column(card, "NrPoz"), (QStringList{"1", ""}));
    EXPECT_EQ(column(card, "Data"), (QStringList{"", ""}));
    EXPECT_EQ(column(card, "RodzajProc"), (QStringList{"Z. chorobowy 100%", "Z. wyrównawczy"}));
}

// One payroll row can give several lines, one for each kind of benefit it pays, and they share the
// position, list number and issue date.
TEST_F(BenefitCardTest, TheFamilyCardListsEachPaidBenefitOfEveryMonth)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    list(2024, 2, QDate(2024, 2, 27));
    before(2, 10);
    own(2,
        {{QStringLiteral("ZRodzinny"), 98}, {QStringLiteral("ZRodzinnyIlosc"), 2},
            {QStringLiteral("DodZRozpoczecieRokuSzk"), 100},
            {QStringLiteral("ZPielegnacyjny"), 153}});
    // A month without family benefit gives no line.
    own(3, {{QStringLiteral("Wyplata"), 1000}});
    TfrmRepKartaZasRodz card;
    card.PreparePracownik();
    const auto texts = [&](const char* field) {
        return test::columnTexts(card.mmtKartaZasilkowa, QLatin1String(field));
    };
    EXPECT_EQ(texts("Rodzaj"),
        (QStringList{"Zasiłek rodzinny", "Dodatek do z. r. z tyt. rozpoczęcia roku szkolnego",
            "Zasiłek pielęgnacyjny"}));
    // Only the family benefit has a number of persons, taken from ZRodzinnyIlosc; the other kinds
    // leave the cell blank.
    EXPECT_EQ(texts("LbOsob"), (QStringList{"2", "", ""}));
    EXPECT_EQ(texts("NrPoz"), (QStringList{"2", "2", "2"}));
    // Here the month is printed without padding, unlike the 004 of the absence card.
    EXPECT_EQ(texts("LpNr"), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(texts("Data"), (QStringList{"2024.02.27", "2024.02.27", "2024.02.27"}));
    EXPECT_EQ(texts("ZasilekNetto"), (QStringList{"98,00", "100,00", "153,00"}));
    const report::Document doc = card.QuickRep1.prepare();
    EXPECT_TRUE(test::reportText(doc).contains(
        QStringLiteral("KARTA WYPŁAT ZASIŁKÓW RODZINNYCH I PIELĘGNACYJNYCH")));
    savePage(doc, QStringLiteral("karta-zasilkow-rodzinnych.png"));
}

} // namespace
