/*
 * Checks how a month's calendar days and absences become the day and hour counts of a payroll row.
 * The first tests work on data in memory: WyznaczOkresRozliczenia sets the period, two filters
 * decide which calendar days and absences belong to it, PoliczDni counts days and GodzinyUrlopuDni
 * adds up leave hours. The later tests store an employee, calendar and absences, then run the
 * calculation over a row and look at its columns and report lines. The data must be stored before
 * the calculation runs, as it reads what it finds then. Most expected numbers rest on March 2004
 * having 31 days, 23 of them Monday to Friday.
 */
#include "calendar/workingdays.h"

#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

#include <QDateTime>

namespace {

// The comma expression calls installUiSeams while the namespace's variables are initialised, so
// the seams are in place before a test body here runs. The variable exists just to trigger that
// call.
const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;

// March 2004 (the 1st a Monday).
std::vector<DzienKalendarza> marzec(int od = 1, int doDnia = 31, QList<int> swieta = {})
{
    return rowcalc::miesiac(2004, 3, od, doDnia, swieta);
}

// Zero counts are left out, so comparing the whole map also proves that no other listed column was
// touched. DniPracy is not among these columns and is checked separately.
std::map<QString, int> kolumny(const LiczbyDni& l)
{
    std::map<QString, int> wynik;
    for (const KolumnaDni& k : KolumnyDni)
        if (int v = k.wartosc(l))
            wynik[QLatin1String(k.pole)] = v;
    return wynik;
}

// The period includes its start and excludes its end: a release on the 20th ends it at midnight
// starting the 21st, and a whole March ends on 1 April. It counts as incomplete when hire or
// release cuts off a day, so hiring on the 1st or release on the 31st leaves it whole. A release
// before the month does not shorten it, and null dates mean the whole month.
TEST(WorkingDays, TheSettlementPeriodFollowsHireAndRelease)
{
    const struct {
        const char* name;
        QDate zatrudnienie;
        QDate zwolnienie;
        QDateTime od;
        QDateTime doDnia;
        bool niepelny;
    } cases[] = {
        {"whole month", QDate(2000, 1, 1), {}, at(2004, 3, 1), at(2004, 4, 1), false},
        {"hired on the 1st", QDate(2004, 3, 1), {}, at(2004, 3, 1), at(2004, 4, 1), false},
        {"hired on the 15th", QDate(2004, 3, 15), {}, at(2004, 3, 15), at(2004, 4, 1), true},
        {"released on the 20th", QDate(2000, 1, 1), QDate(2004, 3, 20), at(2004, 3, 1),
            at(2004, 3, 21), true},
        {"released on the last day", QDate(2000, 1, 1), QDate(2004, 3, 31), at(2004, 3, 1),
            at(2004, 4, 1), false},
        {"released before the month", QDate(2000, 1, 1), QDate(2004, 2, 10), at(2004, 3, 1),
            at(2004, 4, 1), false},
        {"hired 10th, released 19th", QDate(2004, 3, 10), QDate(2004, 3, 19), at(2004, 3, 10),
            at(2004, 3, 20), true},
        {"no card", {}, {}, at(2004, 3, 1), at(2004, 4, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OkresRozliczenia o = WyznaczOkresRozliczenia(2004, 3, c.zatrudnienie, c.zwolnienie);
        EXPECT_EQ(o.OkresOd, c.od);
        EXPECT_EQ(o.OkresDo, c.doDnia);
        EXPECT_EQ(o.NiepelnyMiesiac, c.niepelny);
    }
    // The end of December must roll over into January of the next year, not into a month 13.
    EXPECT_EQ(WyznaczOkresRozliczenia(2004, 12, {}, {}).OkresDo, at(2005, 1, 1));
}

TEST(WorkingDays, RecordFilters)
{
    // Both edges are tested: 23:59 on the 14th is too early and the start of the 15th is in, while
    // 08:00 on the 20th is in and the start of the 21st is out.
    const OkresRozliczenia okres{at(2004, 3, 15), at(2004, 3, 21), true};
    EXPECT_FALSE(tblKalendarzaFilterRecord(okres, at(2004, 3, 14, 23, 59)));
    EXPECT_TRUE(tblKalendarzaFilterRecord(okres, at(2004, 3, 15)));
    EXPECT_TRUE(tblKalendarzaFilterRecord(okres, at(2004, 3, 20, 8)));
    EXPECT_FALSE(tblKalendarzaFilterRecord(okres, at(2004, 3, 21)));

    // These strings have 251 characters. The filter refuses 250, so a record with a shorter option
    // text is left out even if its first character is '0'.
    const QString dlugi0 = QLatin1Char('0') + QString(250, QLatin1Char(' '));
    const QString dlugi1 = QLatin1Char('1') + QString(250, QLatin1Char(' '));
    // The first character decides. With '0' the absence passes whatever month is stored, here 0
    // and 0; with '1' it passes when both month and year match the row's; another character is
    // refused even if they match.
    const struct {
        const char* name;
        QString opcje;
        int miesiac;
        int rok;
        bool passes;
    } cases[] = {
        {"not settled", dlugi0, 0, 0, true},
        {"settled this month", dlugi1, 3, 2004, true},
        {"settled an earlier month", dlugi1, 2, 2004, false},
        {"settled the same month a year before", dlugi1, 3, 2003, false},
        {"options of 250 characters", dlugi0.left(250), 0, 0, false},
        {"other first character", QLatin1Char('2') + dlugi0.mid(1), 3, 2004, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tblWyjatkiFilterRecord(c.opcje, c.miesiac, c.rok, 2004, 3), c.passes);
    }
}

// Each kind of absence, placed on days of March 2004 (6-7 a weekend).
TEST(WorkingDays, EachAbsenceKindLandsInItsColumns)
{
    using Kolumny = std::map<QString, int>;
    // The third value of an absence is its kind, which selects the columns. Leave and other
    // absences count working days alone, so 4 to 8 March gives 3. Sickness has two counts: 5 to 8
    // March is 4 full days but 2 working days, Friday and Monday. Where absences overlap, the
    // later in the list takes the day: sickness on the 3rd cuts a leave of 1 to 3 March down to 2
    // days.
    const struct {
        const char* name;
        std::vector<Nieobecnosc> nieobecnosci;
        Kolumny expected;
    } cases[] = {
        {"no absence", {}, {}},
        {"leave Thu-Mon counts only working days", {{at(2004, 3, 4), at(2004, 3, 8), 3}},
            {{"DniUrlopu", 3}}},
        {"leave on demand", {{at(2004, 3, 1), at(2004, 3, 2), 20}},
            {{"DniUrlopu", 2}, {"DniUrlopuNiedyspozycja", 2}}},
        {"unpaid leave 4 and 8",
            {{at(2004, 3, 1), at(2004, 3, 1), 4}, {at(2004, 3, 2), at(2004, 3, 7), 8}},
            {{"DniUrlopuBezp", 5}}},
        {"excused 9 and 48, unexcused 10",
            {{at(2004, 3, 1), at(2004, 3, 1), 9}, {at(2004, 3, 2), at(2004, 3, 2), 48},
                {at(2004, 3, 6), at(2004, 3, 10), 10}},
            {{"DniNieobUsp", 2}, {"DniNieobNieusp", 3}}},
        {"sickness 80 % over a weekend", {{at(2004, 3, 5), at(2004, 3, 8), 1}},
            {{"DniChorobyPelne80", 4}, {"DniChorobyPrac80", 2}}},
        {"sickness 100 %", {{at(2004, 3, 5), at(2004, 3, 8), 2}},
            {{"DniChorobyPelne100", 4}, {"DniChorobyPrac100", 2}}},
        {"sickness at another percentage",
            {{at(2004, 3, 5), at(2004, 3, 7), 5}, {at(2004, 3, 8), at(2004, 3, 8), 46}},
            {{"DefiniChorDniPelne", 4}, {"DefiniChorDniPrac", 2}}},
        {"settled sickness 21 counts nowhere", {{at(2004, 3, 1), at(2004, 3, 10), 21}}, {}},
        {"kind 47 is not placed, the earlier absence stays",
            {{at(2004, 3, 1), at(2004, 3, 3), 3}, {at(2004, 3, 2), at(2004, 3, 2), 47}},
            {{"DniUrlopu", 3}}},
        {"a later absence overwrites an earlier one",
            {{at(2004, 3, 1), at(2004, 3, 3), 3}, {at(2004, 3, 3), at(2004, 3, 4), 1}},
            {{"DniUrlopu", 2}, {"DniChorobyPelne80", 2}, {"DniChorobyPrac80", 2}}},
        {"started before the month", {{at(2004, 2, 20), at(2004, 3, 2), 1}},
            {{"DniChorobyPelne80", 2}, {"DniChorobyPrac80", 2}}},
        {"running past the month", {{at(2004, 3, 30), at(2004, 4, 9), 3}}, {{"DniUrlopu", 2}}},
        {"wholly in another month", {{at(2004, 2, 2), at(2004, 2, 5), 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The date passed last is the first day of the month. Days are placed relative to it, so
        // the parts of an absence before or after March are cut off and the rest still counts.
        const LiczbyDni l = PoliczDni(marzec(), c.nieobecnosci, QDate(2004, 3, 1));
        // Absences do not lower the number of working days: it stays at 23 in each of the cases,
        // and the absent days are reported beside it.
        EXPECT_EQ(l.DniPracy, 23);
        EXPECT_EQ(kolumny(l), c.expected);
    }
}

TEST(WorkingDays, HolidaysSaturdaysAndHours)
{
    // Three holidays leave 20 working days; 8:00-16:30 gives 170 hours.
    std::vector<DzienKalendarza> dni = marzec(1, 31, {1, 2, 3});
    // Only days of type 0, the working days, get the longer shift of 8.5 hours. With three
    // holidays removed, 23 - 3 = 20 days and 20 × 8.5 = 170 hours.
    for (DzienKalendarza& d : dni)
        if (d.TypDnia == 0)
            d.TimeOut = d.TimeIn.addSecs(8 * 3600 + 30 * 60);
    // Leave on a holiday is not leave; sickness on a Saturday is.
    const LiczbyDni l
        = PoliczDni(dni, {{at(2004, 3, 1), at(2004, 3, 1), 3}, {at(2004, 3, 6), at(2004, 3, 6), 1}},
            QDate(2004, 3, 1));
    EXPECT_EQ(l.DniPracy, 20);
    EXPECT_DOUBLE_EQ(static_cast<double>(l.Godziny), 170.0);
    // Leave on 1 March falls on a holiday and disappears. Sickness on Saturday the 6th counts as a
    // full day but not as a working one, so DniChorobyPrac80 is absent from the map.
    EXPECT_EQ(kolumny(l), (std::map<QString, int>{{"DniChorobyPelne80", 1}}));

    // A working Saturday counts as one.
    std::vector<DzienKalendarza> sobota = marzec();
    // The vector starts on the 1st, so index 5 is the 6th, a Saturday. Its type becomes 0 with
    // 4.25 hours, which makes 24 working days and 23 × 8 + 4.25 = 188.25 hours.
    sobota[5] = {at(2004, 3, 6, 8), at(2004, 3, 6, 12, 15), 0};
    const LiczbyDni s = PoliczDni(sobota, {}, QDate(2004, 3, 1));
    EXPECT_EQ(s.DniPracy, 24);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Godziny), 23 * 8 + 4.25);
}

// The calendar of an employee hired or released in the month starts or ends
// with that day; absences land on the days of their dates.
TEST(WorkingDays, HiredAndReleasedInTheMonth)
{
    // The calendar from the 15th has 5 + 5 + 3 = 13 working days, and the one up to the 20th has
    // 15. Sick days outside the calendar are dropped: 10 to 16 March leaves the 15th and 16th, and
    // 18 to 25 March leaves the 18th to 20th, of which the 20th is a Saturday.
    const struct {
        const char* name;
        int od;
        int doDnia;
        std::vector<Nieobecnosc> nieobecnosci;
        int dniPracy;
        int pelne80;
        int prac80;
    } cases[] = {
        // 20 and 21 are a weekend.
        {"hired 15th, sick 20th-22nd", 15, 31, {{at(2004, 3, 20), at(2004, 3, 22), 1}}, 13, 3, 1},
        {"hired 15th, sick past the month's end", 15, 31, {{at(2004, 3, 29), at(2004, 4, 5), 1}},
            13, 3, 3},
        {"hired 15th, sick since before the hire", 15, 31, {{at(2004, 3, 10), at(2004, 3, 16), 1}},
            13, 2, 2},
        {"released 20th, sick 18th-25th", 1, 20, {{at(2004, 3, 18), at(2004, 3, 25), 1}}, 15, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The base date stays 1 March even when the calendar begins on the 15th. If absences were
        // placed by position in the vector instead of by date, they would land two weeks off.
        const LiczbyDni l = PoliczDni(marzec(c.od, c.doDnia), c.nieobecnosci, QDate(2004, 3, 1));
        EXPECT_EQ(l.DniPracy, c.dniPracy);
        EXPECT_EQ(l.suma({1}), c.pelne80);
        EXPECT_EQ(l.Chorobowe80, c.prac80);
    }
}

// One entry more than a month can have sets Nadmiar, and then nothing is counted at all, not even
// the first 31 days. A caller must look at that flag before taking zeros for a real result.
TEST(WorkingDays, MoreThan31DaysCountNothing)
{
    std::vector<DzienKalendarza> dni = marzec();
    dni.push_back(dni.back());
    const LiczbyDni l = PoliczDni(dni, {{at(2004, 3, 1), at(2004, 3, 5), 3}}, QDate(2004, 3, 1));
    EXPECT_TRUE(l.Nadmiar);
    EXPECT_EQ(l.DniPracy, 0);
    EXPECT_TRUE(kolumny(l).empty());
}

// The hours come from each day's own times: 7.5 on the 1st, then 8 each on the 2nd, the 5th and
// the 8th, 31.5 together. The weekend of 6 and 7 March adds nothing, and neither does the sickness
// on the 9th. Kind 48 adds hours here although PoliczDni puts its days under DniNieobUsp.
TEST(WorkingDays, LeaveHoursCountLeaveOnWorkingDays)
{
    std::vector<DzienKalendarza> dni = marzec();
    dni[0].TimeOut = at(2004, 3, 1, 15, 30); // 7.5 hours on the 1st
    const long double godziny = GodzinyUrlopuDni(dni,
        {{at(2004, 3, 1), at(2004, 3, 2), 3}, {at(2004, 3, 5), at(2004, 3, 7), 20},
            {at(2004, 3, 8), at(2004, 3, 8), 48}, {at(2004, 3, 9), at(2004, 3, 9), 1}},
        QDate(2004, 3, 1));
    EXPECT_DOUBLE_EQ(static_cast<double>(godziny), 7.5 + 8 + 8 + 8);
}

// ---- on an installation ----

class WorkingDaysRowTest : public rowcalc::RowCalcTest {
protected:
    // The row of `id` after CalcDniGodzinyPracy alone.
    PayrollRowCalc& policz(qint64 id)
    {
        // The row is opened for editing first, because the calculation writes its counts into the
        // open row. The reference returned is to the fixture's calc and ends with calc.reset().
        edytuj(id).CalcDniGodzinyPracy();
        return *calc;
    }
};

// Two records test the selection: the second employee's calendar has 23 working days, so a result
// of 20 shows it was not mixed in, and the absence of 22 March, settled in February, must leave
// DniNieobNieusp at 0. Sickness from Friday the 12th to Monday the 15th gives 4 full and 2 working
// days.
TEST_F(WorkingDaysRowTest, AWholeMonthFillsTheRow)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    kalendarz(p, marzec(1, 31, {1, 2, 3}));
    kalendarz(pracownik(QDate(2000, 1, 1)), marzec()); // another employee's days
    nieobecnosc(p, {at(2004, 3, 8), at(2004, 3, 9), 3});
    nieobecnosc(p, {at(2004, 3, 12), at(2004, 3, 15), 1});
    // Settled in February: not this month's.
    nieobecnosc(p, {at(2004, 3, 22), at(2004, 3, 22), 10}, QLatin1Char('1'), 2);
    // Settled in March: counted.
    nieobecnosc(p, {at(2004, 3, 23), at(2004, 3, 23), 9}, QLatin1Char('1'), 3);
    test::MessageResponder messages;
    policz(wiersz(p, {{"ALGORYTM", 2}}));
    EXPECT_EQ(pole("DniPracy"), 20);
    EXPECT_EQ(pole("LiczbaGodzinPracy"), 160);
    EXPECT_DOUBLE_EQ(liczba("CzasPracy"), 8.0);
    EXPECT_EQ(pole("DniUrlopu"), 2);
    EXPECT_EQ(pole("DniChorobyPelne80"), 4);
    EXPECT_EQ(pole("DniChorobyPrac80"), 2);
    EXPECT_EQ(pole("DniNieobNieusp"), 0);
    EXPECT_EQ(pole("DniNieobUsp"), 1);
    EXPECT_FALSE(calc->NiepelnyMiesiac);
    EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char(0x0a)).toStdString();
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The stored calendar covers all of March, so the 13 working days come from the period that starts
// on the hire date, not from the data. The sickness runs into April and keeps its three March
// days, the 29th to 31st.
TEST_F(WorkingDaysRowTest, AnEmployeeHiredInTheMonthCountsAnAbsencePastItsEnd)
{
    const qint64 p = pracownik(QDate(2004, 3, 15));
    kalendarz(p, marzec());
    nieobecnosc(p, {at(2004, 3, 29), at(2004, 4, 5), 1});
    policz(wiersz(p));
    EXPECT_TRUE(calc->NiepelnyMiesiac);
    EXPECT_EQ(calc->OkresOd, at(2004, 3, 15));
    EXPECT_EQ(pole("DniPracy"), 13);
    EXPECT_EQ(pole("DniChorobyPelne80"), 3);
    EXPECT_EQ(pole("DniChorobyPrac80"), 3);
}

// With no calendar to count, the days already in the row stay as they are, including the 5 days of
// leave, and the hours are the daily norm times the working days.
TEST_F(WorkingDaysRowTest, AMonthWithoutACalendarTakesTheHoursFromTheNorm)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    policz(wiersz(p, {{"DniUrlopu", 5}}));
    EXPECT_EQ(pole("LiczbaGodzinPracy"), 172); // 7.5 × 23 = 172.5, truncated
    EXPECT_EQ(pole("DniPracy"), 23);
    EXPECT_EQ(pole("DniUrlopu"), 5);
    ASSERT_EQ(linie().size(), 1);
    // A report line is divided by '|'. Sections count from 0, so section 1 is the message code,
    // and section 2, used further down, is the text.
    EXPECT_EQ(linie().first().section(QLatin1Char('|'), 1, 1), QStringLiteral("2100"));
    EXPECT_TRUE(linie().first().contains(
        QStringLiteral("Pracownik nie ma utworzonego kalendarza w bieżącym roku.")));
}

// The record for the 11th has a text where its end time should be. Reading stops there: the days
// before it are kept, 8 working days from 1 to 10 March, and the valid records from the 12th on
// are not counted. The row still gets a result, and code 2103 reports the damage.
TEST_F(WorkingDaysRowTest, ADamagedCalendarRecordStopsTheReading)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    std::vector<DzienKalendarza> dni = marzec(1, 10);
    kalendarz(p, dni);
    addFirmRow(QStringLiteral("f0007Y&D"),
        {{"IDPracownika", p}, {"TimeIn", at(2004, 3, 11, 8)},
            {"TimeOut", QStringLiteral("zepsute")}, {"TypDnia", 0}});
    kalendarz(p, marzec(12, 31));
    policz(wiersz(p));
    EXPECT_EQ(pole("DniPracy"), 8); // 1-10 March
    ASSERT_EQ(linie().size(), 1);
    EXPECT_EQ(linie().first().section(QLatin1Char('|'), 1, 1), QStringLiteral("2103"));
    EXPECT_TRUE(linie().first().contains(
        QStringLiteral("Kalendarz w danych Pracownika został uszkodzony. ")));
}

// Without a window nobody could answer a box: the messages become lines of
// the report with code 0, one line each, and the defaults are set all the
// same.
TEST_F(WorkingDaysRowTest, DefaultsOfAMonthWithoutANormAreReportedWithoutAWindow)
{
    const QString oba = QStringLiteral(
        "Uwaga !!!  Nie została ustawiona ilość dni pracy w tym miesiącu. oraz normatywny czas "
        "pracy. Dane te są niezbędne do wykonania obliczeń. Program przyjmie domyślne wartości "
        "równe 24 dni pracy i 8 godzin pracy dziennie. Dane stałe można ustawić z menu "
        "Kartoteki / Inne / Dane Stałe");
    const QString dni = QStringLiteral(
        "Uwaga !!!  Nie została ustawiona ilość dni pracy w tym miesiącu. Dana ta jest niezbędna "
        "do wykonania obliczeń. Program przyjmie domyślną wartość równą 24 dni pracy. Dane stałe "
        "można ustawić z menu Kartoteki / Inne / Dane Stałe");
    const QString godziny = QStringLiteral(
        "Uwaga !!!  Nie została ustawiona normatywny czas pracy w tym miesiącu. Dana ta jest "
        "niezbędna do wykonania obliczeń. Program przyjmie domyślną wartość równą 8 godzin pracy "
        "dziennie. Dane stałe można ustawić z menu Kartoteki / Inne / Dane Stałe");
    // Each missing value gets its own default, 24 days or 8 hours, and a value that is set is
    // kept: 0 days with 7 hours becomes 24 and 7. If both are missing there is one joint message,
    // not two. Without an employee the defaults are set silently.
    const struct {
        const char* name;
        bool zPracownikiem;
        int dniPracy;
        double czasPracy;
        QStringList komunikaty;
        int dniPo;
        double czasPo;
    } cases[] = {
        {"neither", true, 0, 0.0, {oba}, 24, 8.0},
        {"no days", true, 0, 7.0, {dni}, 24, 7.0},
        {"no hours", true, 21, 0.0, {godziny}, 21, 8.0},
        {"both set", true, 21, 7.0, {}, 21, 7.0},
        {"no employee: defaults without messages", false, 0, 0.0, {}, 24, 8.0},
    };
    const qint64 p = pracownik(QDate(2000, 1, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::MessageResponder messages; // a box would fail the test
        policz(wiersz(
            c.zPracownikiem ? p : 0, {{"DniPracy", c.dniPracy}, {"CzasPracy", c.czasPracy}}));
        EXPECT_EQ(pole("DniPracy"), c.dniPo);
        EXPECT_DOUBLE_EQ(liczba("CzasPracy"), c.czasPo);
        QStringList komunikaty;
        // The employee has no calendar here, which is reported under a code of its own. Keeping
        // the lines with code 0000 leaves the messages about defaults, and comparing lists checks
        // their number as well as their text.
        for (const QString& linia : linie())
            if (linia.section(QLatin1Char('|'), 1, 1) == QStringLiteral("0000"))
                komunikaty << linia.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(komunikaty, c.komunikaty);
        EXPECT_TRUE(messages.shown().isEmpty());
        // Drops this case's calculator before the next pass opens another row.
        calc.reset();
    }
}

// GodzinyUrlopu does not follow the settlement period: leave on 1 and 2 March counts 2 × 8 = 16
// hours although the hire date is the 15th. The leave from 30 March to 2 April is skipped whole,
// where PoliczDni would keep its two March days; cutting it at the month's end would give 32. Kind
// 21 adds no hours.
TEST_F(WorkingDaysRowTest, LeaveHoursReadTheWholeMonthAndOnlyAbsencesWithinIt)
{
    const qint64 p = pracownik(QDate(2004, 3, 15));
    kalendarz(p, marzec());
    nieobecnosc(p, {at(2004, 3, 1), at(2004, 3, 2), 3});
    nieobecnosc(p, {at(2004, 3, 4), at(2004, 3, 4), 21});
    nieobecnosc(p, {at(2004, 3, 30), at(2004, 4, 2), 3}); // not wholly in March
    policz(wiersz(p));
    EXPECT_DOUBLE_EQ(calc->GodzinyUrlopu(), 16.0);
}

// The recalculation saves the counts into the row.
TEST_F(WorkingDaysRowTest, TheRecalculationSavesTheCountsInTheRow)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    kalendarz(p, marzec());
    nieobecnosc(p, {at(2004, 3, 1), at(2004, 3, 5), 20});
    // The row starts with 0 working days, so the 23 read back can only come from the
    // recalculation.
    const qint64 id = wiersz(p, {{"DniPracy", 0}});
    createCatalogue();
    PayrollRowCalc c(*yd);
    ASSERT_TRUE(c.RecalcEtat(int(id), nullptr));
    const QVariantMap params{{"id", id}};
    // The values are read with SQL, not from the calculator's dataset, so they prove that
    // RecalcEtat saved the row.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT DniPracy FROM \"f0001Y&D\" WHERE Id = :id"), params, firm)
            .toInt(),
        23);
    // Leave of kind 20 from Monday the 1st to Friday the 5th must appear in both columns, as 5
    // days of leave and again as 5 days of leave on demand.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT DniUrlopu FROM \"f0001Y&D\" WHERE Id = :id"),
                    params, firm)
                  .toInt(),
        5);
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT DniUrlopuNiedyspozycja FROM \"f0001Y&D\" WHERE Id = :id"),
              params, firm)
            .toInt(),
        5);
    // The whole calendar gives 23 × 8 = 184 hours; the five days of leave do not reduce it.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT LiczbaGodzinPracy FROM \"f0001Y&D\" WHERE Id = :id"),
              params, firm)
            .toInt(),
        184);
}

} // namespace
