/*
 * Checks the making of a payroll year, from single rules up to the whole wizard. Plain functions
 * come first, then NewYearWork, where Prepare opens the work on a year and Save or Discard ends
 * it. After that TfrmProgressCalenders copies a pattern's days to employees, which needs the days
 * of that year to be written beforehand, and TfrmEditRok finally joins both halves. Constants,
 * sets and patterns live in the `dictionary` folder, employees and their days in `firm`. The
 * globals A_Rok and A_Miesiac carry the working period, so a test sets them before it makes the
 * object that depends on them.
 */
#include "payroll/year/newyear.h"

#include "calendar/calendarchart.h"
#include "calendar/dialogkalendarze.h"
#include "calendar/personcalendar.h"
#include "calendar/progresscalnders.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "payroll/forms/edrok.h"
#include "payroll/row/payrollrowcalc.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/years/years_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using yearstest::YearsTest;

class NewYearTest : public YearsTest {
protected:
    // The value of `:d` in conditions that part the days of 2005 and later from those before. Used
    // with >= and <, it puts 1 January 2005 on the later side.
    const QVariantMap from2005{{QStringLiteral("d"), QDate(2005, 1, 1)}};

    // Base constructors run first, so WizardTest sets its year when the catalogue already exists.
    NewYearTest() { createCatalogue(); }

    // Returns the id of the new row, the key under which the pattern's days are stored. The row
    // alone has no days, so a test that copies calendars also calls writePatternYear. A second
    // call adds a second pattern, even under the same name.
    int addPattern(const QString& name = QStringLiteral("STANDARDOWY"))
    {
        return int(addDictionaryRow(
            QStringLiteral("d0004Y&D"), {{QStringLiteral("NazwaWzoruKalendarza"), name}}));
    }

    // The pattern's days of `year`, Monday to Friday at 08:00.
    PatternYear writePatternYear(int key, int year, const QDate& easter)
    {
        // Corpus Christi falls 60 days after Easter, so a caller passes Easter alone: 27 March
        // 2005 leads to 26 May 2005.
        const PatternYear days = BuildPatternYear(
            key, year, WeekHours::MondayToFriday(), {easter, CorpusChristiOf(easter)});
        // The days are stored directly, without a NewYearWork, and also returned so that a test
        // can compare counts with them.
        ReplacePatternYear(*yd, dictionary, key, year, days.days);
        return days;
    }

    int addEmployee(const QVariantMap& more)
    {
        // By default the employee belongs to a calendar run: Etat is set and Archiwum is not. A
        // key in `more` replaces the default, which is how a test gets an archived employee.
        QVariantMap values{{QStringLiteral("Etat"), true}, {QStringLiteral("Archiwum"), false}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        // The base class is named because this function hides its addEmployee.
        return int(
            test::FirmTest::addEmployee({.nazwisko = QStringLiteral("Nowak"), .more = values}));
    }

    // Counts the days in the half-open range from 1 January to 1 January of the next year. A day
    // of 31 December that starts at 08:00 is thus included, which a comparison with 31 December at
    // midnight would miss.
    int calendarDays(int employee, int year)
    {
        return count(firm, QStringLiteral("f0007Y&D"),
            QStringLiteral("IDPracownika = :id AND TimeIn >= :a AND TimeIn < :b"),
            {{QStringLiteral("id"), employee}, {QStringLiteral("a"), QDate(year, 1, 1)},
                {QStringLiteral("b"), QDate(year + 1, 1, 1)}});
    }
};

TEST(NewYearRules, TheProposedYearAndTheSpinSkipExistingYears)
{
    // The expected year is the first free one counting up from the clock's year. With 2024, 2025
    // and 2026 taken and the clock in 2024 that is 2027, and the gap from 2021 to 2023 in the same
    // list is not offered.
    const struct {
        QList<int> years;
        int clock;
        int proposed;
    } cases[] = {
        {{2024, 2025}, 2024, 2026},
        {{2023}, 2024, 2024},
        {{2024}, 2024, 2025},
        {{}, 2024, 2024},
        {{2020, 2024, 2025, 2026}, 2024, 2027},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedNewYear(c.years, c.clock), c.proposed) << c.years.size() << " years";
    // The last argument is the direction, and the starting year itself is not returned. From 2006
    // upwards 2007 is taken, so 2008 follows; downwards 2005 and 2004 are taken, so 2003 follows.
    const QList<int> years{2004, 2005, 2007};
    EXPECT_EQ(NextFreeYear(years, 2003, 1), 2006);
    EXPECT_EQ(NextFreeYear(years, 2006, 1), 2008);
    EXPECT_EQ(NextFreeYear(years, 2006, -1), 2003);
}

TEST(NewYearRules, StartPageNamesEachProblemOnItsLine)
{
    // 9 April 2023 is a Sunday, which the rule for Easter requires.
    const QDate easter(2023, 4, 9);
    const MovableHolidays dates{easter, CorpusChristiOf(easter)};
    // The hours are indexed from Monday = 0, so hours[2] is Wednesday and hours[4] further down is
    // Friday, the days named in the expected texts.
    WeekHours late = WeekHours::MondayToFriday();
    late.hours[2] = QStringLiteral("24:30");
    WeekHours emptyFriday = WeekHours::MondayToFriday();
    emptyFriday.hours[4].clear();
    // A faulty case spoils one input of the complete one. Easter has to be a Sunday of the year
    // asked for: 10 April 2023 fails as a Monday, and 17 April 2022 is a Sunday but of the wrong
    // year. A week without a single working day gets one general message, while a lone empty
    // Friday is named.
    const struct {
        const char* what;
        bool pattern;
        WeekHours week;
        MovableHolidays movable;
        QStringList problems;
    } cases[] = {
        {"complete", true, WeekHours::MondayToFriday(), dates, {}},
        {"no pattern", false, WeekHours::MondayToFriday(), dates,
            {"Niewybrano nazwy wzoru kalendarza."}},
        {"no dates", true, WeekHours::MondayToFriday(), {},
            {"Nie uzupełniono daty św. Wielkanocnych", "Nie uzupełniono daty św. Bożego Ciała"}},
        {"Easter on a Monday", true, WeekHours::MondayToFriday(),
            {easter.addDays(1), CorpusChristiOf(easter)},
            {"Data św. Wielkanocnych nie jest niedzielą roku 2023"}},
        {"Easter of another year", true, WeekHours::MondayToFriday(),
            {QDate(2022, 4, 17), CorpusChristiOf(easter)},
            {"Data św. Wielkanocnych nie jest niedzielą roku 2023"}},
        {"no weekday", true, WeekHours{}, dates,
            {"Błąd wypełnienia informacji o standardowych dniach i godzinach pracy."}},
        {"hours above 23:59", true, late, dates,
            {"Czas pracy dla Środy przekracza 23:59 lub nie jest godziną"}},
        {"Friday without hours", true, emptyFriday, dates,
            {"Błąd wypełnienia standardowych godzin pracy dla Piątku"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPageProblems(2023, c.pattern, c.week, c.movable), c.problems) << c.what;
    // Problems keep their order, and a carriage return follows each of them, the last one
    // included.
    EXPECT_EQ(StartPageWarning({"A", "B"}),
        QStringLiteral("Uwaga !!! Nie zostały uzupełnione następujące dane :\rA\rB\rDane te są "
                       "niezbędne do prawidłwego utworzenia nowego roku płatniczego.\r"));
}

TEST(NewYearRules, ZakonczChecksTheFlatRatesAndThePensionCap)
{
    // The place in the array decides which field a refusal names: the second is
    // PodatZryczOsZagraniczne, the third PodatZryczDywidendy and the fourth PodatZryczInne.
    const std::array<std::optional<double>, 4> rates{10, 20, 19, 19};
    // The cap may be as high as 999999.99 and is refused at 1000000. Rates are refused when empty,
    // below 0 or above 100, and then the page is that of the tax rates and not the ZUS page.
    const struct {
        const char* what;
        std::array<std::optional<double>, 4> rates;
        std::optional<double> cap;
        QString field; // empty: accepted
        QString page;
    } cases[] = {
        {"all set", rates, 142950, {}, {}},
        {"cap at the limit", rates, 999999.99, {}, {}},
        {"cap above it", rates, 1000000, "Kwota30Ub", "ZUS"},
        {"cap emptied", rates, std::nullopt, "Kwota30Ub", "ZUS"},
        {"empty rate", {10, std::nullopt, 19, 19}, 1000, "PodatZryczOsZagraniczne",
            "Stawki podatku"},
        {"rate below 0", {10, 20, -1, 19}, 1000, "PodatZryczDywidendy", "Stawki podatku"},
        {"rate above 100", {10, 20, 19, 100.5}, 1000, "PodatZryczInne", "Stawki podatku"},
    };
    for (const auto& c : cases) {
        // An accepted input returns no refusal. It is turned into empty strings here so that
        // accepted and refused cases share the same comparison.
        const auto refusal = CheckConstantsToSave({c.rates, c.cap});
        EXPECT_EQ(refusal ? refusal->field : QString(), c.field) << c.what;
        EXPECT_EQ(refusal ? refusal->page : QString(), c.page) << c.what;
    }
    EXPECT_EQ(CheckConstantsToSave({rates, std::nullopt})->message,
        QStringLiteral("Proszę uzupełnić roczną kwotę ograniczenia podstawy wymiaru składek na "
                       "ubezpieczenia emerytalne i rentowe."));
}

// A year after the built-in tables starts with empty values: "Zakończ"
// names the first one missing, its year and the page it is typed on.
TEST(NewYearRules, TheValuesACalculationNeedsMustBeFilled)
{
    // The values stand in this order: year, minimum wage, health rate, rate and limit of the first
    // band, number of cost sets, number of ZUS sets.
    const YearValuesToSave full{2026, 2600.0, 9.0, 18.0, 85528.0, 2, 1};
    EXPECT_FALSE(CheckYearValuesToSave(full));
    // A case takes one value out of the full set. A minimum wage of 0 is refused like a missing
    // one, and a missing set names a page but no field.
    const struct {
        const char* what;
        YearValuesToSave values;
        const char* field;
        const char* page;
    } cases[] = {
        {"minimum wage", {2026, std::nullopt, 9.0, 18.0, 85528.0, 2, 1}, "NajnizszeWynagrodzenie",
            "Dane stałe"},
        {"minimum wage of 0", {2026, 0.0, 9.0, 18.0, 85528.0, 2, 1}, "NajnizszeWynagrodzenie",
            "Dane stałe"},
        {"health rate", {2026, 2600.0, std::nullopt, 18.0, 85528.0, 2, 1}, "StopaKasaChorych",
            "ZUS"},
        {"first band's rate", {2026, 2600.0, 9.0, std::nullopt, 85528.0, 2, 1}, "Proc_1",
            "Stawki podatku"},
        {"first band's limit", {2026, 2600.0, 9.0, 18.0, std::nullopt, 2, 1}, "Stopa_1",
            "Stawki podatku"},
        {"no cost set", {2026, 2600.0, 9.0, 18.0, 85528.0, 0, 1}, "", "Koszty uzyskania"},
        {"no ZUS set", {2026, 2600.0, 9.0, 18.0, 85528.0, 2, 0}, "", "ZUS"},
    };
    for (const auto& c : cases) {
        const auto refusal = CheckYearValuesToSave(c.values);
        // The refusal is dereferenced below, so the test has to stop here when there is none.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->field, QLatin1String(c.field)) << c.what;
        EXPECT_EQ(refusal->page, QString::fromUtf8(c.page)) << c.what;
        EXPECT_TRUE(refusal->message.contains(QStringLiteral("na rok 2026"))) << c.what;
    }
    // The cases are picked by position, 0 for the minimum wage and 2 for the health rate, so a new
    // case belongs at the end of the table.
    EXPECT_TRUE(CheckYearValuesToSave(cases[0].values)
                    ->message.contains(QStringLiteral("\"Najniższe wynagrodzenie\"")));
    EXPECT_TRUE(CheckYearValuesToSave(cases[2].values)
                    ->message.contains(QStringLiteral("\"Składka na kasę chor.\"")));
}

TEST(NewYearRules, FlagTwoTakesTheEmployedOfTheYear)
{
    // Employed in 2024 means hired by 31 December and not released before 1 January; an empty date
    // leaves its side open. A release on 1 January 2024 still passes, since one day in the year is
    // enough, while one on 31 December 2023 does not.
    const struct {
        QDate hired;
        QDate released;
        bool passes;
    } cases[] = {
        {{}, {}, true},
        {QDate(2024, 12, 31), {}, true},
        {QDate(2025, 1, 1), {}, false},
        {QDate(2020, 1, 1), QDate(2023, 12, 31), false},
        {QDate(2020, 1, 1), QDate(2024, 1, 1), true},
        {{}, QDate(2023, 6, 30), false},
        {QDate(2025, 3, 1), QDate(2023, 1, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmployedInYear(c.hired, c.released, 2024), c.passes)
            << qPrintable(c.hired.toString()) << " " << qPrintable(c.released.toString());
}

// ---- preparation ----

TEST_F(NewYearTest, APreparationCopiesAUsedSetOnceAndRelinksTheEmployees)
{
    // The ZUS set of the working year holds 4.5 in both rounds. Its copy keeps 4.5 for 2011 but
    // holds 6.5 for 2013, so copying also adjusts values to the new year.
    const struct {
        int year;
        double employerDisability;
    } cases[] = {{2011, 4.5}, {2013, 6.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // Both rounds share one database. Their years do not overlap, 2010 to 2011 and then 2012
        // to 2013, so the second round starts without rows of its own years.
        const int working = c.year - 1;
        const int zus = int(addDictionaryRow(QStringLiteral("d0012Y&D"),
            {{QStringLiteral("Rok"), working}, {QStringLiteral("Nazwa"), QStringLiteral("WŁASNA")},
                {QStringLiteral("StopaUS"), 3.0},
                {QStringLiteral("StopaRentowaPracodawcy"), 4.5}}));
        const int cost = int(addDictionaryRow(QStringLiteral("d0006Y&D"),
            {{QStringLiteral("Rok"), working}, {QStringLiteral("Nazwa"), QStringLiteral("WŁASNE")},
                {QStringLiteral("KosztyUzyskania"), 100.0}}));
        // No employee records are added: the yearly rows of f0023Y&D, with their links to a ZUS
        // set and a cost set, are what the preparation works from.
        for (int employee = 1; employee <= 3; ++employee)
            addFirmRow(QStringLiteral("f0023Y&D"),
                {{QStringLiteral("ID_Pracownika"), employee}, {QStringLiteral("Rok"), working},
                    {QStringLiteral("ID_ZUS"), zus}, {QStringLiteral("ID_Koszty"), cost}});
        // Employee 3 already has his row of the new year.
        addFirmRow(QStringLiteral("f0023Y&D"),
            {{QStringLiteral("ID_Pracownika"), 3}, {QStringLiteral("Rok"), c.year}});
        // The second run uses a new NewYearWork, so it can know of the first run's copies only
        // from the database. Key 0 and an empty list give Save no pattern days to write.
        for (int run = 0; run < 2; ++run) {
            NewYearWork work(*yd, dictionary, firm);
            EXPECT_TRUE(work.Prepare(c.year, working, addPattern()));
            work.Save({true, 0, {}});
        }
        // The link is kept in the new row: NextYearRec holds the Id of the set it was copied from.
        // The first arg fills in the year and leaves %2 open, so one condition serves both the ZUS
        // and the cost set.
        const QString copyOf = QStringLiteral("Rok = %1 AND NextYearRec = %2").arg(c.year);
        EXPECT_EQ(count(dictionary, QStringLiteral("d0012Y&D"), copyOf.arg(zus)), 1)
            << "copied once, found again by NextYearRec";
        EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D"), copyOf.arg(cost)), 1);
        EXPECT_EQ(
            count(dictionary, QStringLiteral("d0012Y&D"), QStringLiteral("Rok = %1").arg(c.year)),
            1)
            << "no default set beside the copy";
        // The copy and the two sets without the relief that every year gets.
        EXPECT_EQ(
            count(dictionary, QStringLiteral("d0006Y&D"), QStringLiteral("Rok = %1").arg(c.year)),
            3);
        const QVariant newZus = yd->scalar(
            QStringLiteral("SELECT Id FROM \"d0012Y&D\" WHERE ") + copyOf.arg(zus), {}, dictionary);
        EXPECT_EQ(yd->scalar(QStringLiteral(
                                 "SELECT StopaRentowaPracodawcy FROM \"d0012Y&D\" WHERE Id = :id"),
                        {{QStringLiteral("id"), newZus}}, dictionary)
                      .toDouble(),
            c.employerDisability);
        // StopaUS was 3.0 in the original and is NULL in the copy, another value that is not
        // carried over.
        EXPECT_TRUE(yd->scalar(QStringLiteral("SELECT StopaUS FROM \"d0012Y&D\" WHERE Id = :id"),
                          {{QStringLiteral("id"), newZus}}, dictionary)
                        .isNull());
        EXPECT_EQ(count(firm, QStringLiteral("f0023Y&D"),
                      QStringLiteral("Rok = %1 AND ID_ZUS = %2").arg(c.year).arg(newZus.toInt())),
            3)
            << "every employee re-linked, employee 3 in his own row";
        // Four rows would mean that employee 3 got a second one beside the row he already had.
        EXPECT_EQ(
            count(firm, QStringLiteral("f0023Y&D"), QStringLiteral("Rok = %1").arg(c.year)), 3);
    }
}

// 2019's built-in cost sets, of which the employee uses one, and a ZUS set
// nobody uses: 2020 offers every one of them, each copied once with its
// values.
TEST_F(NewYearTest, EverySetOfTheWorkingYearIsCarriedUsedOrNot)
{
    // This gives 2019 its built-in sets, four for costs and one for ZUS. The set added next is the
    // one without an employee.
    WriteNewYearValues(*yd, dictionary, 2019, addPattern());
    addDictionaryRow(QStringLiteral("d0012Y&D"),
        {{QStringLiteral("Rok"), 2019}, {QStringLiteral("Nazwa"), QStringLiteral("WŁASNA")}});
    // The database assigns the ids, so the set the employee uses is looked up by name.
    const QVariant normalne = yd->scalar(
        QStringLiteral("SELECT Id FROM \"d0006Y&D\" WHERE Rok = 2019 AND Nazwa = 'NORMALNE'"), {},
        dictionary);
    addFirmRow(QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), 1}, {QStringLiteral("Rok"), 2019},
            {QStringLiteral("ID_Koszty"), normalne}});
    for (int run = 0; run < 2; ++run) {
        NewYearWork work(*yd, dictionary, firm);
        EXPECT_TRUE(work.Prepare(2020, 2019, addPattern()));
        work.Save({true, 0, {}});
    }
    // The names are in the order in which the query sorts them. For the ZUS sets IS is used and
    // not =, because in SQLite it also holds when both sides are NULL, and "WŁASNA" was added
    // without that rate.
    const struct {
        const char* table;
        QString names; // of 2019, in order
        QString sameValues; // of a copy and its original
    } sets[] = {
        {"d0006Y&D", QStringLiteral("NORMALNE|NORMALNE BEZ ULGI|PODWYZSZONE|PODWYZSZONE BEZ ULGI"),
            QStringLiteral("o.KosztyUzyskania = n.KosztyUzyskania AND o.UlgaZaliczki = "
                           "n.UlgaZaliczki AND o.Podatek = n.Podatek")},
        {"d0012Y&D", QStringLiteral("PODSTAWOWA|WŁASNA"),
            QStringLiteral("o.StopaEmerPracownika IS n.StopaEmerPracownika")},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.table);
        const QString table = QLatin1String(set.table);
        // The first arg fills in the table and leaves %2 for the year, so one text asks for 2019
        // and for 2020. A set copied twice would show up as a repeated name.
        const QString names = QStringLiteral("SELECT group_concat(Nazwa, '|') FROM (SELECT Nazwa "
                                             "FROM \"%1\" WHERE Rok = %2 ORDER BY Nazwa)")
                                  .arg(table);
        // The starting point is checked first: if a name were missing from 2019, finding the same
        // list in 2020 would prove nothing.
        ASSERT_EQ(yd->scalar(names.arg(2019), {}, dictionary).toString(), set.names);
        EXPECT_EQ(yd->scalar(names.arg(2020), {}, dictionary).toString(), set.names);
        // Joins a copy to its original through NextYearRec and counts the pairs with equal name
        // and values. The names are separated by bars, so their number is the bars plus one: 3 + 1
        // = 4 cost sets and 1 + 1 = 2 ZUS sets.
        EXPECT_EQ(yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" n JOIN \"%1\" o ON "
                                            "o.Id = n.NextYearRec WHERE n.Rok = 2020 AND o.Rok = "
                                            "2019 AND o.Nazwa = n.Nazwa AND %2")
                                 .arg(table, set.sameValues),
                        {}, dictionary)
                      .toInt(),
            set.names.count(QLatin1Char('|')) + 1);
    }
    // The employee's row of 2020 must point to the copy of his set and not to the id of 2019.
    const QVariant normalne2020
        = yd->scalar(QStringLiteral("SELECT Id FROM \"d0006Y&D\" WHERE Rok = 2020 AND "
                                    "NextYearRec = :old"),
            {{QStringLiteral("old"), normalne}}, dictionary);
    EXPECT_EQ(count(firm, QStringLiteral("f0023Y&D"),
                  QStringLiteral("Rok = 2020 AND ID_Koszty = %1").arg(normalne2020.toInt())),
        1);
}

TEST_F(NewYearTest, AYearWithStoredConstantsKeepsThemAndGetsNoExtraSets)
{
    // The stored cap of 12345 is an amount made up for the test, so a built-in value written over
    // it would show.
    addDictionaryRow(QStringLiteral("d0013Y&D"),
        {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Kwota30Ub"), 12345.0},
            {QStringLiteral("StopaKasaChorych"), 1.0}});
    for (const char* table : {"d0012Y&D", "d0006Y&D"})
        addDictionaryRow(QLatin1String(table),
            {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Nazwa"), QStringLiteral("JEST")}});
    NewYearWork work(*yd, dictionary, firm);
    // Nothing is stored for 2004, so there is no set to copy, and a second ZUS set of 2005 could
    // only be a default one.
    work.Prepare(2005, 2004, addPattern());
    work.Save({true, 0, {}});
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT Kwota30Ub FROM \"d0013Y&D\" WHERE Rok = 2005"), {},
                    dictionary)
                  .toDouble(),
        12345.0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0013Y&D"), QStringLiteral("Rok = 2005")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0012Y&D"), QStringLiteral("Rok = 2005")), 1);
    // The stored set and the two sets without the relief that every year gets.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D"), QStringLiteral("Rok = 2005")), 3);
    // Although the constants were there already, the firm still gets its own row for the year.
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), QStringLiteral("Rok = 2005")), 1);
}

TEST_F(NewYearTest, AFailedSaveLeavesNothingAndTheDaysOfOtherYearsStay)
{
    const int key = addPattern();
    // The pattern already has days of another year, which neither the failed nor the successful
    // save may touch.
    const PatternYear earlier = writePatternYear(key, 2004, QDate(2004, 4, 11));
    const PatternYear days = BuildPatternYear(key, 2005, WeekHours::MondayToFriday(),
        {QDate(2005, 3, 27), CorpusChristiOf(QDate(2005, 3, 27))});
    // The trigger rejects the firm's row for the year, which makes Save throw. It is created in
    // the schema under which the firm's database is attached, because its table lives there.
    yd->execSql(QStringLiteral("CREATE TRIGGER %1.fail BEFORE INSERT ON [f0008Y&D] BEGIN SELECT "
                               "RAISE(ABORT, 'zapis odrzucony'); END")
                    .arg(yd->schemaOf(firm)),
        {}, firm);
    NewYearWork work(*yd, dictionary, firm);
    work.Prepare(2005, 2004, key);
    EXPECT_THROW(work.Save({true, key, days.days}), db::DatabaseError);
    EXPECT_TRUE(work.isOpen()) << "the preparation stays for another try";
    // The failure happened in the firm's database, but the constants, sets and pattern days belong
    // to the dictionary. After Discard they must be gone too, or half a year would remain.
    work.Discard();
    EXPECT_EQ(count(dictionary, QStringLiteral("d0013Y&D"), QStringLiteral("Rok = 2005")), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0012Y&D")), 0);
    EXPECT_EQ(
        count(dictionary, QStringLiteral("d0005Y&D"), QStringLiteral("TimeIn >= :d"), from2005), 0);

    // With the trigger dropped the same object is prepared again and saves the same days, so a
    // NewYearWork can be used again after Discard.
    yd->execSql(QStringLiteral("DROP TRIGGER %1.fail").arg(yd->schemaOf(firm)), {}, firm);
    work.Prepare(2005, 2004, key);
    work.Save({true, key, days.days});
    // A pattern stores a row for each of the 365 days of 2005, days off included.
    EXPECT_EQ(
        count(dictionary, QStringLiteral("d0005Y&D"), QStringLiteral("TimeIn >= :d"), from2005),
        365);
    EXPECT_EQ(
        count(dictionary, QStringLiteral("d0005Y&D"), QStringLiteral("TimeIn < :d"), from2005),
        int(earlier.days.size()))
        << "the pattern's days of 2004 are left alone";
    // Save also writes the number of working days by month into the constants; index 0 of
    // MonthWorkingDays is January.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT RoboDniStyczen FROM \"d0013Y&D\" WHERE Rok = 2005"),
                    {}, dictionary)
                  .toInt(),
        MonthWorkingDays(days)[0]);
}

// The wizard writes the year's working days into its constants: a new payroll
// row of the year starts on its month's count of them, not on the default 24.
TEST_F(NewYearTest, ARowOfTheNewYearStartsOnTheWorkingDaysOfItsMonth)
{
    const int key = addPattern();
    const QDate easter(2005, 3, 27);
    const PatternYear days = BuildPatternYear(
        key, 2005, WeekHours::MondayToFriday(), {easter, CorpusChristiOf(easter)});
    NewYearWork work(*yd, dictionary, firm);
    work.Prepare(2005, 2004, key);
    work.Save({true, key, days.days});
    // The period is set and the tables are refreshed after Save has written the rows of 2005 and
    // before PayrollRowCalc starts a row from them.
    A_Rok = 2005;
    A_Miesiac = 3;
    DM1->tblRokFirm->refresh();
    DM1->tblStale->refresh();
    PayrollRowCalc calc(*yd);
    calc.AddEtat();
    // Index 2 is March.
    const int march = MonthWorkingDays(days)[2];
    // If the count equalled the default, the last check could not tell them apart. March 2005 has
    // 23 days from Monday to Friday, so a five-day week cannot reach 24.
    ASSERT_NE(march, 24);
    EXPECT_EQ(calc.tblEtaty().fieldByName(QStringLiteral("DniPracy")).asInteger(), march);
}

TEST_F(NewYearTest, ADictionaryHeldElsewhereGivesAPolishMessage)
{
    // A second session on the same two databases stands for another workstation. Its open
    // transaction holds the lock until the end of the test.
    db::Session other(QStringLiteral("other"));
    other.attach(dictionary);
    other.attach(firm);
    db::Transaction held(other);
    // The timeout is in milliseconds and kept short, so that the attempt below gives up at once
    // and does not wait for a lock that will not be released.
    yd->setBusyTimeout(50);
    NewYearWork work(*yd, dictionary, firm);
    try {
        // Begin is called without Prepare, as the lock has to be noticed at this first step. The
        // caller gets a PlainError whose text can be shown to the user.
        work.Begin(2005);
        FAIL() << "the lock was not noticed";
    } catch (const PlainError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("innym stanowisku")));
    }
}

// ---- employees' calendars ----

TEST_F(NewYearTest, PatternErrorsWriteNothing)
{
    // This pattern has a name but no days. It separates the two errors: key 999 is unknown, while
    // this key exists and lacks the year 2005.
    const int empty = addPattern(QStringLiteral("PUSTY"));
    addEmployee({});
    const struct {
        int key;
        QString message;
    } cases[] = {
        {999, "Nie istnieje wzorzec kalendarza o następującym indentyfikatorze: 999."},
        {empty, "Nie istnieje wzorzec kalendarza 'PUSTY' w roku '2005'."},
    };
    for (const auto& c : cases) {
        // The run is made outside the try block so that the form can still be examined after the
        // exception: it must not stay on the screen.
        auto run
            = TfrmProgressCalenders::CreateForPattern(cfReplace, nullptr, nullptr, c.key, 2005);
        try {
            run->Run();
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const PlainError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.message);
        }
        EXPECT_FALSE(run->isVisible());
    }
    // An employee fit for a calendar was there, so zero rows show that the error came before the
    // first write.
    EXPECT_EQ(count(firm, QStringLiteral("f0007Y&D")), 0);
}

TEST_F(NewYearTest, ReplaceSkipAndEmploymentDecideWhoGetsACalendar)
{
    const int key = addPattern();
    writePatternYear(key, 2005, QDate(2005, 3, 27));
    // Without cfReplace the first employee keeps his single day and is skipped. With it he gets a
    // full year. With cfEmployedInYear added, the second one, released on 31 December 2004, is
    // left out, while the third, hired on the last day of 2005, still counts.
    const struct {
        const char* what;
        int flags;
        int created;
        std::array<int, 3> days; // of the first three employees afterwards
    } cases[] = {
        {"skip who has a day", 0, 2, {1, 365, 365}},
        {"replace", cfReplace, 3, {365, 365, 365}},
        {"only the employed", cfReplace | cfEmployedInYear, 2, {365, 0, 365}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases start from empty tables, so the employees and days left by the one before do not
        // enter the counts.
        yd->execSql(QStringLiteral("DELETE FROM \"f0003Y&D\""), {}, firm);
        yd->execSql(QStringLiteral("DELETE FROM \"f0007Y&D\""), {}, firm);
        const std::array<int, 4> ids = {addEmployee({}),
            addEmployee({{QStringLiteral("DataZwolnienia"), QDate(2004, 12, 31)}}),
            addEmployee({{QStringLiteral("DataZatrudnienia"), QDate(2005, 12, 31)}}),
            addEmployee({{QStringLiteral("Archiwum"), true}})};
        // The archived one is no employee of the run; the first has one day.
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{QStringLiteral("IDPracownika"), ids[0]},
                {QStringLiteral("TimeIn"), QDateTime(QDate(2005, 2, 1), QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(QDate(2005, 2, 1), QTime(8, 0))},
                {QStringLiteral("TypDnia"), 0}});
        // A day outside 2005 that has to survive a run with cfReplace as well.
        const QDateTime pastYear(QDate(2004, 5, 5), QTime(0, 0));
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{QStringLiteral("IDPracownika"), ids[3]}, {QStringLiteral("TimeIn"), pastYear},
                {QStringLiteral("TimeOut"), pastYear}, {QStringLiteral("TypDnia"), 0}});
        test::MessageResponder responder;
        // Run shows the message itself, so the expected text must be registered before it.
        responder.expect(CalendarsCreatedText(c.created));
        auto run = TfrmProgressCalenders::CreateForPattern(c.flags, nullptr, nullptr, key, 2005);
        // The number of employees is known as soon as the run is created, before Run: three of the
        // four, without the archived one.
        EXPECT_EQ(run->pbProgress->maximum(), 3) << "Etat employees not archived";
        run->Run();
        EXPECT_EQ(run->Created(), c.created);
        // The archived employee's day lies in 2004, so his count for 2005 stays 0.
        const std::array<int, 4> expected = {c.days[0], c.days[1], c.days[2], 0};
        for (size_t n = 0; n < ids.size(); ++n)
            EXPECT_EQ(calendarDays(ids[n], 2005), expected[n]) << "employee " << n;
        EXPECT_EQ(
            count(firm, QStringLiteral("f0007Y&D"), QStringLiteral("TimeIn < :d"), from2005), 1)
            << "other years stay";
    }
}

// A run that makes no calendar says which option left the employees out.
TEST_F(NewYearTest, ARunThatMakesNoCalendarNamesTheOptionThatLeftTheEmployeesOut)
{
    const int key = addPattern();
    writePatternYear(key, 2005, QDate(2005, 3, 27));
    // The employees of both cases are alike, hired in 2026 and already holding a day in 2005, so
    // either reason could apply. The flags decide: cfReplace takes away the reason of the kept
    // calendar, and leaving out cfEmployedInYear takes away that of the hiring date.
    const struct {
        const char* what;
        int flags;
        QString reason;
    } cases[] = {
        {"hired after the year", cfEmployedInYear | cfReplace,
            "Pominięto pracowników bez aktywnej umowy w danym roku (według dat zatrudnienia i "
            "zwolnienia na karcie): 2, bo zaznaczona jest opcja „Utwórz kalendarze tylko tym "
            "pracownikom, którzy mają aktywną umowę w danym roku”."},
        {"calendars kept", 0,
            "Pominięto pracowników, którzy mają już kalendarz na dany rok: 2, bo zaznaczona jest "
            "opcja „Nie przypisuj nowego wzorca kalendarza, jeśli pracownik ma już kalendarz na "
            "dany rok”."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        yd->execSql(QStringLiteral("DELETE FROM \"f0003Y&D\""), {}, firm);
        yd->execSql(QStringLiteral("DELETE FROM \"f0007Y&D\""), {}, firm);
        for (int n = 0; n < 2; ++n) {
            const int id = addEmployee({{QStringLiteral("DataZatrudnienia"), QDate(2026, 12, 1)}});
            const QDateTime day(QDate(2005, 2, 1), QTime(0, 0));
            addFirmRow(QStringLiteral("f0007Y&D"),
                {{QStringLiteral("IDPracownika"), id}, {QStringLiteral("TimeIn"), day},
                    {QStringLiteral("TimeOut"), day}, {QStringLiteral("TypDnia"), 0}});
        }
        test::MessageResponder responder;
        // The reason follows the usual count text after a carriage return, in the same message
        // box.
        responder.expect(CalendarsCreatedText(0) + QStringLiteral("\r") + c.reason);
        TfrmProgressCalenders::CreateForPattern(c.flags, nullptr, nullptr, key, 2005)->Run();
        EXPECT_EQ(responder.shown().size(), 1);
    }
    // Even with 5 in both other arguments the text has no reason once a calendar was made.
    EXPECT_EQ(CalendarsRunText(1, 5, 5), CalendarsCreatedText(1)) << "made ones need no reason";
}

TEST(CalendarsCreated, TheCountTakesItsPluralForm)
{
    // Polish has three forms: 1 takes "kalendarz", numbers ending in 2 to 4 take "kalendarze", and
    // the rest take "kalendarzy". The teens are an exception, so 13 follows 5 and not 3, while 24
    // follows 2. For 1 the word for the employee is singular too.
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {0, "Utworzono 0 kalendarzy pracowników."},
        {1, "Utworzono 1 kalendarz pracownika."},
        {2, "Utworzono 2 kalendarze pracowników."},
        {5, "Utworzono 5 kalendarzy pracowników."},
        {13, "Utworzono 13 kalendarzy pracowników."},
        {24, "Utworzono 24 kalendarze pracowników."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarsCreatedText(c.count), QString::fromUtf8(c.text));
}

TEST_F(NewYearTest, CancelAfterThreeKeepsThreeAndAFailedCopyKeepsTheOldDays)
{
    const int key = addPattern();
    writePatternYear(key, 2005, QDate(2005, 3, 27));
    std::vector<int> ids;
    for (int n = 0; n < 5; ++n)
        ids.push_back(addEmployee({}));
    {
        // The responder and the first run end with this block, so the second run starts without
        // their expectations.
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Czy przerwać proces tworzenia kalendarzy pracowników?"),
            ui::MsgButton::Yes);
        auto run = TfrmProgressCalenders::CreateForPattern(cfReplace, nullptr, nullptr, key, 2005);
        // The slot is called from within Run, at the moment the bar moves, so it can press Cancel
        // in the middle of the work. Pressed at value 4, it leaves three calendars: the bar moves
        // on before that employee's calendar is kept.
        QObject::connect(
            run->pbProgress, &QProgressBar::valueChanged, run.get(), [&run](int value) {
                if (value == 2)
                    test::keepScreenshot(run.get(), QStringLiteral("TfrmProgressCalenders"));
                if (value == 4)
                    run->btnAnuluj->click();
            });
        run->Run();
        EXPECT_EQ(run->Created(), 3);
        EXPECT_EQ(responder.shown().size(), 1) << "no final count after a cancel";
    }
    // Exactly three full years of days, so nothing of a fourth calendar is left behind.
    EXPECT_EQ(count(firm, QStringLiteral("f0007Y&D")), 3 * 365);

    // A copy that fails half-way for employee 1 keeps the calendar he had.
    yd->execSql(QStringLiteral("CREATE TRIGGER %1.fail BEFORE INSERT ON [f0007Y&D] WHEN "
                               "NEW.IDPracownika = %2 AND NEW.TimeIn >= '2005-06' BEGIN SELECT "
                               "RAISE(ABORT, 'dysk pełny'); END")
                    .arg(yd->schemaOf(firm))
                    .arg(ids[0]),
        {}, firm);
    // cfReplace is needed, since employee 1 now has a calendar and would be skipped without it.
    // The trigger lets the days before June through and rejects the later ones, so the failure
    // comes when part of the new calendar is already written.
    auto run = TfrmProgressCalenders::CreateForPattern(cfReplace, nullptr, nullptr, key, 2005);
    EXPECT_THROW(run->Run(), db::DatabaseError);
    EXPECT_EQ(calendarDays(ids[0], 2005), 365) << "the old days stay";
    // The running state has to be cleared on the way out through an exception too.
    EXPECT_FALSE(run->Running());
}

TEST_F(NewYearTest, TheChoiceDialogRunsForTheMarkedEmployees)
{
    // The dialog takes its year from this global, both for its caption and for the choice of
    // patterns.
    A_Rok = 2005;
    const int key = addPattern();
    // This pattern gets no days of 2005, so it must not be offered; the list below has a single
    // entry.
    addPattern(QStringLiteral("INNY ROK"));
    writePatternYear(key, 2005, QDate(2005, 3, 27));
    std::vector<int> ids;
    // The dialog starts with cfEmployedInYear set, so the employees need a hiring date that lies
    // before the end of 2005.
    for (int n = 0; n < 3; ++n)
        ids.push_back(addEmployee({{QStringLiteral("DataZatrudnienia"), QDate(2001, 1, 1)}}));
    db::TableDataset employees(QStringLiteral("tblPerson"));
    employees.setSession(yd.get());
    employees.setFolder(firm);
    employees.setTableName(QStringLiteral("f0003Y&D"));
    employees.open();
    // Dataset, data source and grid are declared in this order because each refers to the one
    // before. They are destroyed in reverse, so no pointer outlives its target.
    db::DataSource source(&employees);
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.addColumn(QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"), 100);
    // A mark goes to the current row, so the dataset is moved before each call. The middle
    // employee stays unmarked and serves as the counter-check.
    employees.locate(QStringLiteral("Id"), ids[0]);
    grid.setCurrentRowMarked(true);
    employees.locate(QStringLiteral("Id"), ids[2]);
    grid.setCurrentRowMarked(true);

    test::MessageResponder responder;
    // The messages come in this order: OK without a chosen pattern asks for one, and the second OK
    // runs and reports two calendars.
    responder.expect(QStringLiteral("Proszę wybrać wzór kalendarza."));
    responder.expect(CalendarsCreatedText(2));
    test::ModalDriver driver;
    driver.expect<TfrmDialogKalndarze>([](TfrmDialogKalndarze& dialog) {
        EXPECT_EQ(dialog.pnlCaption->text(), QStringLiteral("TWORZENIE KALENDARZY NA ROK 2005"));
        EXPECT_EQ(dialog.gbWzory->title(), QStringLiteral("Wybierz wzór kalendarza"));
        EXPECT_EQ(dialog.chbNiePrzypisuj->text(),
            QStringLiteral("Nie przypisuj nowego wzorca kalendarza, jeśli pracownik ma już "
                           "kalendarz na dany rok"));
        ASSERT_EQ(dialog.lbxWzory->count(), 1) << "only patterns with days in the year";
        // With no box touched the flags hold cfEmployedInYear without cfReplace, so existing
        // calendars are kept by default.
        EXPECT_EQ(dialog.Flags(), cfEmployedInYear);
        test::keepScreenshot(&dialog, QStringLiteral("TfrmDialogKalndarze"));
        dialog.bbnOK->click();
        // OK without a pattern leaves the dialog open, so it can be corrected and confirmed again.
        EXPECT_EQ(dialog.modalResult(), ui::ModalResult::None);
        dialog.lbxWzory->setCurrentRow(0);
        dialog.bbnOK->click();
    });
    EXPECT_EQ(TfrmDialogKalndarze::CreateForGrid(grid), ui::ModalResult::OK);
    EXPECT_EQ(calendarDays(ids[0], 2005), 365);
    EXPECT_EQ(calendarDays(ids[1], 2005), 0);
    EXPECT_EQ(calendarDays(ids[2], 2005), 365);

    // Nobody marked: the dialog says how to mark instead of closing silently.
    ui::DbGrid unmarked;
    // This grid shows the same employees but has no marks; the position of the dataset does not
    // count as a choice.
    unmarked.setDataSource(&source);
    test::MessageResponder hint;
    hint.expect(
        QStringLiteral("Proszę zaznaczyć pracowników, którym mają zostać utworzone kalendarze."));
    driver.expect<TfrmDialogKalndarze>([](TfrmDialogKalndarze& dialog) {
        dialog.lbxWzory->setCurrentRow(0);
        dialog.bbnOK->click();
    });
    // The dialog still closes with OK, so the caller cannot tell from the result that nobody got a
    // calendar.
    EXPECT_EQ(TfrmDialogKalndarze::CreateForGrid(unmarked), ui::ModalResult::OK);
    EXPECT_EQ(calendarDays(ids[1], 2005), 0);
}

// ---- the wizard ----

class WizardTest : public NewYearTest {
protected:
    // The working year; with the clock below in 2004 too, the wizard proposes 2005.
    WizardTest() { A_Rok = 2004; }

    // The new year 2020 on its constants page, the year's values other than
    // the minimum wage typed as the user would on their pages.
    static void constantsPageOf2020(TfrmEditRok& wizard)
    {
        // setText does not run the handler for leaving the field, so it is called by hand to make
        // the wizard take over the new year.
        wizard.edtRok->setText(QStringLiteral("2020"));
        wizard.edtRokExit();
        // Easter has to be set before "Dalej", which does not leave the start page without it.
        wizard.gbSwieta->SetEaster(QDate(2020, 4, 12));
        wizard.btnDalej->click();
        wizard.btnDalej->click();
        // ASSERT_EQ returns from the function it stands in, which requires a helper with a void
        // return type.
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStale);
        // The record is put into edit mode before its fields are written. Both values are ones
        // that "Zakończ" insists on, so the tests that use this helper are stopped by the minimum
        // wage alone.
        wizard.tblStale.edit();
        wizard.tblStale.fieldByName(QStringLiteral("Kwota30Ub")).setAsFloat(156810);
        wizard.tblStale.fieldByName(QStringLiteral("StopaKasaChorych")).setAsFloat(9);
    }

    // "Dalej" to the last page, then "Zakończ".
    static void finish(TfrmEditRok& wizard)
    {
        // "Dalej" is disabled on the last page, which ends the loop. The pages on the way must
        // accept their contents, so callers fill them first.
        while (wizard.btnDalej->isEnabled())
            wizard.btnDalej->click();
        // The same button cancels on the earlier pages and finishes on the last one, so it may be
        // clicked only after the loop.
        wizard.btnAnuluj->click();
    }
    const sys::FixedClock clock{QDate(2004, 6, 1)};
};

TEST_F(WizardTest, CancelAsksInNewModeAndLeavesNothing)
{
    addEmployee({});
    test::MessageResponder responder;
    // The first answer keeps the wizard open and the second closes it, in the order of the two
    // clicks below.
    responder.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::No);
    responder.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    test::ModalDriver driver;
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        EXPECT_EQ(wizard.edtRok->text(), QStringLiteral("2005"));
        // The test added no pattern, so this name comes from the wizard's own preparation. The
        // empty d0004Y&D at the end shows that it disappears with the cancel.
        EXPECT_EQ(wizard.cbWzor->currentText(), QStringLiteral("STANDARDOWY"));
        wizard.btnAnuluj->click();
        EXPECT_EQ(wizard.modalResult(), ui::ModalResult::None) << "No keeps the wizard";
        // The year is changed before giving up, so the empty tables below cover what was prepared
        // for 2005 as well as for 2006.
        wizard.spbRokUpClick();
        EXPECT_EQ(wizard.Year(), 2006);
        wizard.btnAnuluj->click();
    });
    auto wizard = ui::makeForm<TfrmEditRok>();
    EXPECT_EQ(wizard->NewYear(), ui::ModalResult::Cancel);
    for (const char* table :
        {"d0013Y&D", "d0012Y&D", "d0006Y&D", "d0014Y&D", "d0019Y&D", "d0004Y&D"})
        EXPECT_EQ(count(dictionary, QLatin1String(table)), 0) << table;
    // The firm keeps the two year rows it had before the wizard opened.
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D")), 2);
}

TEST_F(WizardTest, EveryPageAndTheFinishCreatesTheYearAndCalendars)
{
    const int employee = addEmployee({});
    test::MessageResponder responder;
    // Only the beginning of the warning is given; the list of problems that follows it is checked
    // in the test of the start page.
    responder.expect(QStringLiteral("Uwaga !!! Nie zostały uzupełnione następujące dane"));
    responder.expect(CalendarsCreatedText(1));
    test::ModalDriver driver;
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        wizard.btnDalej->click();
        EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStart) << "Easter is missing";
        wizard.gbSwieta->SetEaster(QDate(2005, 3, 27));
        const QString dir = QStringLiteral("TfrmEditRok_%1");
        // The page numbers follow the order in which "Dalej" visits them, so the counter doubles
        // as the expected page. The last page is not left, because its "Dalej" is disabled.
        for (int page = 0; page < TfrmEditRok::PageCount; ++page) {
            EXPECT_EQ(wizard.CurrentPage(), page);
            if (page == TfrmEditRok::pgStale) {
                // For 2005 there is an amount to propose, unlike for 2020 in the tests further
                // down.
                EXPECT_EQ(wizard.edtNajnizsze->text(), QStringLiteral("1850,00"));
            }
            test::keepScreenshot(&wizard, dir.arg(page + 1));
            if (page < TfrmEditRok::pgKoniec)
                wizard.btnDalej->click();
        }
        EXPECT_FALSE(wizard.btnDalej->isEnabled());
        wizard.btnAnuluj->click();
    });
    auto wizard = ui::makeForm<TfrmEditRok>();
    EXPECT_EQ(wizard->NewYear(), ui::ModalResult::OK);
    // One finish writes the firm's year, the employee's calendar, the constants and the minimum
    // wage, in both databases.
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), QStringLiteral("Rok = 2005")), 1);
    EXPECT_EQ(calendarDays(employee, 2005), 365);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0013Y&D"), QStringLiteral("Rok = 2005")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"), QStringLiteral("Rok = 2005")), 1);
}

TEST_F(WizardTest, AnEmptiedPensionCapStopsTheFinishOnTheZusPage)
{
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Proszę uzupełnić roczną kwotę ograniczenia"));
    responder.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    test::ModalDriver driver;
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        // Nothing below clears the cap: for 2021 the field comes up empty by itself.
        wizard.edtRok->setText(QStringLiteral("2021"));
        wizard.edtRokExit();
        wizard.gbSwieta->SetEaster(QDate(2021, 4, 4));
        while (wizard.btnDalej->isEnabled())
            wizard.btnDalej->click();
        wizard.btnAnuluj->click();
        // The refusal opens the page of the missing value, so the wizard no longer stands on its
        // last page. The next click on the same button therefore asks about giving up and does not
        // try to finish again.
        EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgZus);
        EXPECT_EQ(wizard.modalResult(), ui::ModalResult::None);
        wizard.btnAnuluj->click();
    });
    auto wizard = ui::makeForm<TfrmEditRok>();
    wizard->NewYear();
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), QStringLiteral("Rok = 2021")), 0);
}

// A year the program does not carry has no minimum wage to propose: the
// constants page shows it empty and "Zakończ" sends the user back to it.
TEST_F(WizardTest, AYearWithoutABuiltInMinimumWageIsNotFinishedWithoutOne)
{
    const int employee = addEmployee({});
    test::MessageResponder responder;
    // The refused finish comes first and the report of the successful one second. No question
    // about giving up is expected, since the button is pressed on the last page both times.
    responder.expect(QStringLiteral("Brak wartości \"Najniższe wynagrodzenie\" na rok 2020."));
    responder.expect(CalendarsCreatedText(1));
    test::ModalDriver driver;
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        constantsPageOf2020(wizard);
        EXPECT_TRUE(wizard.edtNajnizsze->text().isEmpty());
        finish(wizard);
        EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStale);
        EXPECT_EQ(wizard.modalResult(), ui::ModalResult::None);
        // Typed the Polish way, with a space between the thousands and a decimal comma; it is
        // stored as 2600.
        wizard.edtNajnizsze->setText(QStringLiteral("2 600,00"));
        // The refusal went back to the constants page, so the remaining pages are walked through
        // again.
        finish(wizard);
    });
    auto wizard = ui::makeForm<TfrmEditRok>();
    EXPECT_EQ(wizard->NewYear(), ui::ModalResult::OK);
    // The amount is dated 1 January of the new year.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"),
                  QStringLiteral("Rok = 2020 AND Data = '2020-01-01' AND Kwota = 2600")),
        1);
    // Counted without a year, so a row left over from the refused attempt would show too.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D")), 1);
    // 2020 is a leap year.
    EXPECT_EQ(calendarDays(employee, 2020), 366);
}

// A minimum wage below the one stored for an earlier year was never law: its
// page is not left with it, forward or back, and an amount not below it
// finishes the year.
TEST_F(WizardTest, AMinimumWageBelowAnEarlierYearsIsNotFinished)
{
    addEmployee({});
    // The comparison needs a stored amount of an earlier year: 2250 from 2019 makes the 1850 typed
    // for 2020 too low.
    addDictionaryRow(QStringLiteral("d0019Y&D"),
        {{QStringLiteral("Rok"), 2019}, {QStringLiteral("Data"), QDate(2019, 1, 1)},
            {QStringLiteral("Kwota"), 2250.0}});
    const QString lower = QStringLiteral("Wynagrodzenie minimalne 1 850,00 zł od 01.01.2020 jest "
                                         "niższe od wcześniejszego (2 250,00 zł od 01.01.2019)");
    test::MessageResponder responder;
    // The same message is expected twice, once for "Dalej" and once for "Wstecz".
    responder.expect(lower);
    responder.expect(lower);
    responder.expect(CalendarsCreatedText(1));
    test::ModalDriver driver;
    driver.expect<TfrmEditRok>([&](TfrmEditRok& wizard) {
        constantsPageOf2020(wizard);
        wizard.edtNajnizsze->setText(QStringLiteral("1850"));
        for (ui::Button* leaving : {wizard.btnDalej, wizard.btnWstecz}) {
            SCOPED_TRACE(leaving->text().toStdString());
            // The count is taken before the click, so the check below shows that one click brings
            // exactly one message.
            const int shown = int(responder.shown().size());
            leaving->click();
            EXPECT_EQ(responder.shown().size(), shown + 1);
            EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStale);
            // The cursor has to be put into the field that needs correcting.
            EXPECT_EQ(wizard.focusWidget(), wizard.edtNajnizsze);
        }
        EXPECT_EQ(wizard.modalResult(), ui::ModalResult::None);
        // An amount equal to the earlier one is accepted.
        wizard.edtNajnizsze->setText(QStringLiteral("2250"));
        finish(wizard);
    });
    auto wizard = ui::makeForm<TfrmEditRok>();
    EXPECT_EQ(wizard->NewYear(), ui::ModalResult::OK);
    EXPECT_EQ(responder.pending(), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"),
                  QStringLiteral("Data = '2020-01-01' AND Kwota = 2250")),
        1);
    // The row of 2019 and the new one; the refused 1850 was not stored.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D")), 2);
}

} // namespace
