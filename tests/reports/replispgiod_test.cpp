/*
 * Checks the printout that tells an employee which personal data the system holds on him. The
 * tests store an employee, his relatives and the disclosures of his data, print the form through
 * print() and examine the resulting text, mostly for the order of the sections and for the
 * defaults that stand in for missing values. print() also leaves the prepared document in `doc`,
 * so a test can go on to measure single items after reading the text. The form takes the person as
 * an argument of PreparePracownik, which has to come before the pages are prepared.
 */
#include "common/firmoptions.h"
#include "platform/sys/clock.h"
#include "reports/cards/replispgiod.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

class StoredDataTest : public test::CardTest {
protected:
    int employee(const QVariantMap& more)
    {
        return int(addEmployee({.nazwisko = QStringLiteral("Kowalski"), .more = more}));
    }

    // PRAC_ID ties the relative to the employee and is inserted last, so it wins over a value of
    // that name in `values`.
    void relative(int person, const QVariantMap& values)
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("PRAC_ID"), person);
        addFirmRow(QStringLiteral("F0014Y&D"), row);
    }

    // The text read off the pages, each line with single blanks.
    QString print(int person)
    {
        // The form lives only for this call, while the document is stored in the fixture and
        // outlives it. A second print() replaces that document.
        TfrmRepListaPracownikowGIDO form;
        form.PreparePracownik(person);
        doc = form.QuickRep1.prepare();
        // The person's key is part of the picture's name, so employees printed one after another
        // do not overwrite each other's page.
        savePage(doc, QStringLiteral("dane-pracownika-%1.png").arg(person));
        QStringList lines = test::reportText(doc).split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.simplified();
        return lines.join(QLatin1Char('\n'));
    }

    report::Document doc;

    // The position of each text in `text`, which must hold them in this order.
    static void expectInOrder(const QString& text, const QStringList& parts)
    {
        // Each search begins behind the previous match, so a label that repeats, such as "Nazwisko
        // :", must be found again further on. An ASSERT ends only this helper; the calling test
        // carries on.
        qsizetype at = 0;
        for (const QString& part : parts) {
            const qsizetype found = text.indexOf(part, at);
            ASSERT_GE(found, 0) << "missing after " << at << ": " << part.toStdString() << "\n"
                                << text.toStdString();
            at = found + part.size();
        }
    }

    // The line of `text` that holds `part`.
    static QString lineWith(const QString& text, const QString& part)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(part))
                return line;
        // With no match the result is an empty string, so a caller's contains() fails as an
        // ordinary expectation.
        return QString();
    }
};

TEST_F(StoredDataTest, TheEmployeeHisFamilyAndTheDisclosuresFollowEachOther)
{
    // The form prints the time of printing in its last line. The clock must be in place before
    // print() for that line to read 03-06-2024 14:05:09.
    const sys::FixedClock clock(QDateTime(QDate(2024, 6, 3), QTime(14, 5, 9)));
    // The codes are picked for their printed words: education 50 gives "wyższe", while kinship 99
    // has no word and gives "Brak danych." The two objections get opposite values, "1" and "0", so
    // that swapped sentences would be noticed.
    const int person = employee({{QStringLiteral("Pesel"), QStringLiteral("80010112345")},
        {QStringLiteral("Plec"), true}, {QStringLiteral("Wyksztalcenie"), 50},
        {QStringLiteral("KodPokrewienstwa"), 99}, {QStringLiteral("Telex"), QStringLiteral("T-1")},
        {QStringLiteral("Powiat"), QStringLiteral("gdański")},
        {QStringLiteral("ZamieszUlica"), QStringLiteral("Długa")},
        {QStringLiteral("OchronaDanych_Who"), QStringLiteral("ADMIN")},
        {QStringLiteral("OchronaDanych_Data"), QDate(2020, 2, 1)},
        {QStringLiteral("OchronaDanych_Zrodlo"), QStringLiteral("Kwestionariusz osobowy")},
        {QStringLiteral("OchronaDanych_Sprz"), QStringLiteral("1")},
        {QStringLiteral("OchronaDanych_Sprz1"), QStringLiteral("0")}});
    // In the household, so without the registered address; then outside it.
    relative(person,
        {{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")},
            {QStringLiteral("IMIE_1"), QStringLiteral("Anna")}, {QStringLiteral("KOD_POKREW"), 1},
            {QStringLiteral("WE_WSP_GOSP"), QStringLiteral("T")},
            {QStringLiteral("SIE_UCZY"), QStringLiteral("N")},
            {QStringLiteral("POWIAT"), QStringLiteral("sopocki")},
            {QStringLiteral("TELEFON"), QStringLiteral("tel-1")}});
    // Kinship 11 prints as "dziecko", where the first relative's 1 prints as "małżonek". Both
    // relatives have a district and a telephone, so the checks below can tell a hidden address
    // from an empty one.
    relative(person,
        {{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski-Syn")},
            {QStringLiteral("IMIE_1"), QStringLiteral("Piotr")}, {QStringLiteral("KOD_POKREW"), 11},
            {QStringLiteral("WE_WSP_GOSP"), QStringLiteral("F")},
            {QStringLiteral("SIE_UCZY"), QStringLiteral("T")},
            {QStringLiteral("UCZEN_DO"), QDate(2026, 6, 30)},
            {QStringLiteral("POWIAT"), QStringLiteral("kartuski")},
            {QStringLiteral("TELEFON"), QStringLiteral("tel-2")}});
    const QString purpose = QStringLiteral(
        "Kontrola zgodności danych w zakresie składek na ubezpieczenia społeczne i zdrowotne, "
        "przekazanie na wezwanie z dnia 12-03-2021, dotyczy lat od 2015 do 2020 włącznie oraz "
        "korekt złożonych w tym okresie");
    addFirmRow(QStringLiteral("F0024Y&D"),
        {{QStringLiteral("ID_pracownika"), person},
            {QStringLiteral("Data"), QDateTime(QDate(2021, 3, 15), QTime(10, 0))},
            {QStringLiteral("CEL"), purpose},
            {QStringLiteral("OSOBAODPOWIEDZIALNA"), QStringLiteral("Ewa Nowak")},
            {QStringLiteral("KomuUdostepniono"), QStringLiteral("Inspektor")}});
    // A disclosure of another employee's data. Its text must not appear anywhere on this printout.
    addFirmRow(QStringLiteral("F0024Y&D"),
        {{QStringLiteral("ID_pracownika"), person + 1},
            {QStringLiteral("OSOBAODPOWIEDZIALNA"), QStringLiteral("Obcy wpis")}});

    const QString text = print(person);
    // The list follows the page from top to bottom. "Nazwisko : Kowalski" is also the beginning of
    // the son's line, and it is the search from the start that makes it match the employee first.
    expectInOrder(text,
        {QStringLiteral("Informacja o danych przechowywanych w systemie"),
            QStringLiteral("Administratorem danych jest : Firma Przykładowa"),
            QStringLiteral("3. Treść danych"), QStringLiteral("Nazwisko : Kowalski"),
            QStringLiteral("PESEL : 80010112345"), QStringLiteral("Płeć : Mężczyzna"),
            QStringLiteral("Wykształcenie : wyższe"),
            QStringLiteral("Stop. pokrew. : Brak danych."), QStringLiteral("CZŁONKOWIE RODZINY:"),
            QStringLiteral("Nazwisko : Kowalska"), QStringLiteral("Studiuje: NIE"),
            QStringLiteral("Stop. pokrew. : małżonek"), QStringLiteral("Nazwisko : Kowalski-Syn"),
            QStringLiteral("Studiuje: TAK"), QStringLiteral("Studiuje do: 30-06-2026"),
            QStringLiteral("Stop. pokrew. : dziecko"),
            QStringLiteral("4. Źródło danych Kwestionariusz osobowy"),
            QStringLiteral("5. Data pierwszego wprowadzenia danych 01-02-2020"),
            QStringLiteral("6. Identyfikator użytkownika, który wprowadził dane ADMIN"),
            QStringLiteral("Lp. Imię i Nazwisko Data Cel wydania Komu odostepniono"),
            QStringLiteral("1 Ewa Nowak 15-03-2021 Kontrola zgodności"),
            QStringLiteral("8. Czy pracownik wniósł sprzeciw"),
            QStringLiteral("Pracownik wniósł sprzeciw przeciwko przetwarzaniu jego danych "
                           "osobowych dla celów marketingowych."),
            QStringLiteral("Pracownik nie wniósł sprzeciwu przeciwko przekazywaniu jego danych "
                           "osobowych innemu adminstratorowi danych."),
            QStringLiteral("Wydrukowano : 03-06-2024 14:05:09")});
    // The employee's three addresses; a member in the household shows none,
    // one outside it the registered address, with no telex of his own.
    EXPECT_EQ(text.count(QStringLiteral("ADRES ZAMELDOWANIA")), 2) << text.toStdString();
    // Only the employee has these two addresses, whereas the registered one is counted twice
    // above: his own and the son's.
    EXPECT_EQ(text.count(QStringLiteral("ADRES ZAMIESZKANIA")), 1);
    EXPECT_EQ(text.count(QStringLiteral("ADRES DO KORESPONDENCJI")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Teleks : T-1")));
    // The son's address begins on the same printed line as his surname, so the two blocks stand
    // side by side and not one under the other.
    EXPECT_TRUE(lineWith(text, QStringLiteral("Nazwisko : Kowalski-Syn"))
                    .contains(QStringLiteral("ADRES ZAMELDOWANIA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Powiat : kartuski")));
    EXPECT_TRUE(text.contains(QStringLiteral("Telefon : tel-2")));
    // The wife's district and telephone are stored but must not print, since she lives in the
    // employee's household.
    EXPECT_FALSE(text.contains(QStringLiteral("sopocki"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("tel-1")));
    // The single default belongs to the son; the employee's telex is T-1, and the wife has no
    // address block in which one could stand.
    EXPECT_EQ(text.count(QStringLiteral("Teleks : Brak danych.")), 1);
    // The employee-only items never print for a member.
    EXPECT_EQ(text.count(QStringLiteral("Wykształcenie :")), 1);
    // Together with the education above, this shows that the relatives' blocks leave out whole
    // items, labels included, instead of printing them with a default.
    EXPECT_EQ(text.count(QStringLiteral("E - mali :")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Ulica : Długa")));
    // The long purpose wraps within its column, to its last word.
    EXPECT_TRUE(text.contains(QStringLiteral("korekt złożonych w tym okresie")))
        << text.toStdString();
    // The text alone cannot show how the purpose was laid out, so its item is looked up on the
    // last page. There must be exactly one, and it must have grown beyond 3 * 4.2 = 12.6 in height
    // to hold the wrapped lines.
    const QList<report::Item> cells
        = test::itemsNamed(doc.pages.back(), QStringLiteral("qrlUdostepnienieZakres"));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_GT(cells[0].rect.height(), 3 * 4.2);
    EXPECT_FALSE(text.contains(QStringLiteral("Obcy wpis")));
}

TEST_F(StoredDataTest, EmptyDataPrintTheirDefaults)
{
    struct Case {
        const char* name;
        bool familyOption;
        bool relative;
    };
    // Without relatives, or with the option that leaves them out, sections
    // 4-7 follow the employee's block directly.
    for (const Case c : {Case{"no relatives", false, false}, Case{"option", true, true}}) {
        SCOPED_TRACE(c.name);
        // True drops the relatives. The second case stores one to prove it, while the first leaves
        // the option clear and has nobody to print, so the heading must vanish for both reasons.
        CurrentFirmOptions.cbxDanePracPrintKrewni = c.familyOption;
        // Values that are present but not recognised behave like missing ones: education 77 prints
        // "Brak danych.", and an objection of "T" counts as none, although "T" means yes in the
        // relatives' columns.
        const int person = employee({{QStringLiteral("Wyksztalcenie"), 77},
            {QStringLiteral("OchronaDanych_Sprz"), QStringLiteral("T")}});
        if (c.relative)
            relative(person, {{QStringLiteral("NAZWISKO"), QStringLiteral("Krewny")}});
        const QString text = print(person);
        EXPECT_FALSE(text.contains(QStringLiteral("CZŁONKOWIE RODZINY:")));
        EXPECT_FALSE(text.contains(QStringLiteral("Krewny")));
        for (const char* part : {"Drugie imię : Brak danych.", "Data urodzenia : Brak danych.",
                 "Wykształcenie : Brak danych.", "Płeć : Brak danych.",
                 "4. Źródło danych Dane pochodzą z oświadczenia pracownika.",
                 "5. Data pierwszego wprowadzenia danych Brak danych.",
                 "6. Identyfikator użytkownika, który wprowadził dane Brak danych.",
                 "Pracownik nie wniósł sprzeciwu przeciwko przetwarzaniu",
                 "Pracownik nie wniósł sprzeciwu przeciwko przekazywaniu"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << text.toStdString();
        // One disclosure line of "Brak danych." with an empty number.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // indexOf on the list compares whole lines, so the column headings must form one line with
        // nothing else in it.
        const qsizetype heads = lines.indexOf(
            QStringLiteral("Lp. Imię i Nazwisko Data Cel wydania Komu odostepniono"));
        ASSERT_GE(heads, 0) << text.toStdString();
        // value() returns an empty string past the end, so a printout that stops early fails the
        // comparison instead of reading outside the list. The empty number leaves no trace,
        // because print() has trimmed the line.
        EXPECT_EQ(lines.value(heads + 1),
            QStringLiteral("Brak danych. Brak danych. Brak danych. Brak danych."));
        // Section 8 follows at once, which proves that exactly one default line was printed.
        EXPECT_EQ(lines.value(heads + 2), QStringLiteral("8. Czy pracownik wniósł sprzeciw"));
    }
}

} // namespace
