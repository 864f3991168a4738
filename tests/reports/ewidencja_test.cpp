/*
 * Checks how a calendar of working hours and a list of absences become a monthly record, a yearly
 * record and a count of leave hours, and how two printed reports show the first two. The plain
 * tests hand rows built by `weekdays` and `absence` straight to BuildMonth, BuildYear and
 * LeaveHours. The report tests store such rows in the firm's tables under Key_Person, let the
 * report forms read them, and compare the text items of the prepared document. September 2024
 * recurs in the expectations: it starts on a Sunday and has 21 days from Monday to Friday.
 */
#include "reports/worktime/ewidencja.h"
#include "reports/worktime/repewmi.h"
#include "reports/worktime/repewro.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

using namespace ewidencja;

// Monday to Friday 8:00 to 16:00 of a month, other days off.
QList<CalendarRow> weekdays(int year, int month)
{
    QList<CalendarRow> rows;
    const QDate first(year, month, 1);
    // The loop ends when adding a day changes the month, so the month's length and leap years need
    // no handling.
    for (QDate d = first; d.month() == month; d = d.addDays(1)) {
        // Qt numbers Monday 1 and Sunday 7. Days off keep the 8:00 to 16:00 times too, so the type
        // alone (0 working, 1 off) must keep them out of the counts.
        const bool work = d.dayOfWeek() <= 5;
        rows.append({QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(16, 0)), work ? 0 : 1});
    }
    return rows;
}

// Both ends are midnight of their day, and the last day still belongs to the absence: 6 to 8
// September covers three days.
Absence absence(const QDate& from, const QDate& to, int code)
{
    return {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), code};
}

// Writes one character per day, so that a whole month compares as one string. Code 13 shows as 3
// and no code as a dot; a stored 60 would show as 0, which is how the last case below tells it
// from a day without a code.
QString codes(const MonthRecord& record)
{
    QString out;
    for (const MonthDay& day : record.days)
        out += day.code ? QString::number(day.code % 10) : QStringLiteral(".");
    return out;
}

TEST(WorkingTimeMonth, AbsencesMarkTheirDaysWithinTheMonth)
{
    struct Case {
        const char* name;
        QList<Absence> absences;
        Employment employment;
        const char* days; // the code of each day (last digit), "." none
        // Norm days follow the schedule and the employment, whatever the absences; worked days are
        // what the absences leave of them.
        int normDays, workedDays;
        double workedHours;
    };
    // The sickness up to the 5th starts in August but marks 1 to 5 September. The 1st is a Sunday,
    // so four working days go and 21 - 4 = 17 days or 136 hours stay. An employee hired on the
    // 10th loses the 2nd to the 6th and the 9th from the norm itself: 21 - 6 = 15.
    const Case cases[] = {
        {"leave over Friday to Sunday", {absence(QDate(2024, 9, 6), QDate(2024, 9, 8), 3)}, {},
            ".....333......................", 21, 20, 160},
        {"sickness from the previous month", {absence(QDate(2024, 8, 25), QDate(2024, 9, 5), 1)},
            {}, "11111.........................", 21, 17, 136},
        {"past the month end", {absence(QDate(2024, 9, 28), QDate(2024, 10, 3), 13)}, {},
            "...........................333", 21, 20, 160},
        {"covering the whole month", {absence(QDate(2024, 8, 1), QDate(2024, 10, 31), 5)}, {},
            "555555555555555555555555555555", 21, 0, 0},
        {"hired on the 10th", {}, {QDate(2024, 9, 10), {}}, "..............................", 15,
            15, 120},
        {"a code that is not counted", {absence(QDate(2024, 9, 2), QDate(2024, 9, 2), 60)}, {},
            "..............................", 21, 21, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthRecord record = BuildMonth(2024, 9, c.employment, weekdays(2024, 9), c.absences);
        ASSERT_EQ(record.days.size(), 30);
        EXPECT_EQ(codes(record), QLatin1String(c.days));
        EXPECT_EQ(record.normDays, c.normDays);
        // The rows of `weekdays` last eight hours, so the norm in hours follows from the days.
        EXPECT_DOUBLE_EQ(record.normHours, c.normDays * 8.0);
        EXPECT_EQ(record.workedDays, c.workedDays);
        EXPECT_DOUBLE_EQ(record.workedHours, c.workedHours);
    }
}

TEST(WorkingTimeMonth, CountsWorkingAndCalendarDaysAndDecodesTimes)
{
    QList<CalendarRow> calendar = weekdays(2024, 9);
    // A second row of the 2nd writes over the first; a row without times
    // schedules nothing.
    calendar.append({QDateTime(QDate(2024, 9, 2), QTime(7, 30)),
        QDateTime(QDate(2024, 9, 2), QTime(12, 0)), 0});
    calendar.append({QDateTime(QDate(2024, 9, 3), QTime(8, 0)), QDateTime(), 0});
    const MonthRecord record
        = BuildMonth(2024, 9, {}, calendar, {absence(QDate(2024, 9, 6), QDate(2024, 9, 8), 3)});
    // The leave runs from Friday to Sunday: one working day, three calendar days. These two arrays
    // are indexed by the absence code, while `days` holds the 1st at index 0.
    EXPECT_EQ(record.workingDays[3], 1);
    EXPECT_EQ(record.calendarDays[3], 3);
    // 7:30 to 12:00 gives 4.5 hours in place of the 8 from the first row of the 2nd.
    EXPECT_DOUBLE_EQ(record.days[1].scheduled, 4.5);
    EXPECT_EQ(record.days[0].weekday, QStringLiteral("N"));
    EXPECT_EQ(record.days[3].weekday, QStringLiteral("Śr"));
    // The later row of the 3rd has a start but no end. It replaces the 8 hours with none and takes
    // the day out of the norm: 21 - 1 = 20.
    EXPECT_DOUBLE_EQ(record.days[2].scheduled, 0);
    EXPECT_EQ(record.normDays, 20);
}

TEST(WorkingTimeYear, LeaveCountsOnWorkingDaysOnlyOtherCodesOnEveryDay)
{
    QList<CalendarRow> calendar = weekdays(2024, 9);
    calendar += weekdays(2024, 10);
    const YearRecord year = BuildYear(2024, {}, calendar,
        {absence(QDate(2024, 9, 6), QDate(2024, 9, 8), 3),
            absence(QDate(2024, 10, 4), QDate(2024, 10, 6), 1),
            // The year's end bounds an absence running into the next.
            absence(QDate(2024, 12, 30), QDate(2025, 1, 9), 1)});
    // The year is indexed by month number. Code 3 counts the Friday alone, while code 1 from
    // Friday 4 to Sunday 6 October counts all three days.
    EXPECT_EQ(year[9].counts[3], 1);
    EXPECT_EQ(year[10].counts[1], 3);
    EXPECT_DOUBLE_EQ(year[9].normDays, 21);
    // September keeps 20 worked days of 8 hours. October has 23 working days and loses just the
    // Friday, which leaves 22.
    EXPECT_DOUBLE_EQ(year[9].workedHours, 160);
    EXPECT_DOUBLE_EQ(year[10].workedDays, 22);
    // Halves go to the even neighbour, so 2.5 falls to 2 and 3.5 rises to 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(166.4), 166);
}

TEST(WorkingTimeLeave, WholeHoursOfLeaveOnWorkingDays)
{
    QList<CalendarRow> calendar;
    // Eight days from Friday 1 March with 7.5 hours each, so that the plain sum of hours differs
    // from a sum of whole hours.
    for (int day = 1; day <= 8; ++day) {
        const QDate d(2024, 3, day);
        calendar.append(
            {QDateTime(d, QTime(7, 30)), QDateTime(d, QTime(15, 0)), d.dayOfWeek() <= 5 ? 0 : 1});
    }
    const auto used = LeaveHours(2024, calendar,
        {absence(QDate(2024, 3, 1), QDate(2024, 3, 4), 3),
            absence(QDate(2024, 3, 6), QDate(2024, 3, 6), 20),
            absence(QDate(2024, 3, 7), QDate(2024, 3, 7), 1)});
    // Friday 1st and Monday 4th, and the 6th on short notice: 3 days of 8.
    EXPECT_EQ(used[3], 24);
    EXPECT_EQ(used[4], 0);
}

// Puts calendar and absence rows into the tables that the report forms read. Key_Person has to be
// set before either helper is called, because it is written into each row.
class WorkingTimeReportTest : public test::CardTest {
protected:
    void calendar(int year, int month)
    {
        for (const CalendarRow& row : weekdays(year, month))
            addFirmRow(QStringLiteral("f0007Y&D"),
                {{QStringLiteral("IDPracownika"), Key_Person}, {QStringLiteral("TimeIn"), row.in},
                    {QStringLiteral("TimeOut"), row.out}, {QStringLiteral("TypDnia"), row.type}});
    }
    // In this table TimeIn and TimeOut hold the first and last day, and TypDnia the absence code
    // rather than the kind of day.
    void addAbsence(const QDate& from, const QDate& to, int code)
    {
        addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), Key_Person},
                {QStringLiteral("TimeIn"), QDateTime(from, QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(to, QTime(0, 0))},
                {QStringLiteral("TypDnia"), code}});
    }
};

TEST_F(WorkingTimeReportTest, TheMonthlyRecordPrintsMarksAndTotals)
{
    A_Miesiac = 9;
    firmData.Ulica = QStringLiteral("Polna");
    firmData.Dom = QStringLiteral("1");
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("ImieDrugie"), QStringLiteral("Adam")}}}));
    calendar(2024, 9);
    addAbsence(QDate(2024, 9, 6), QDate(2024, 9, 8), 3);
    addAbsence(QDate(2024, 9, 12), QDate(2024, 9, 12), 37);
    // Another employee's absence.
    addFirmRow(QStringLiteral("F0011Y&D"),
        {{QStringLiteral("IDPracownika"), Key_Person + 1},
            {QStringLiteral("TimeIn"), QDateTime(QDate(2024, 9, 2), QTime(0, 0))},
            {QStringLiteral("TimeOut"), QDateTime(QDate(2024, 9, 2), QTime(0, 0))},
            {QStringLiteral("TypDnia"), 1}});
    TfrmRepEwidMiesie record;
    record.FormActivate();
    const report::Document doc = record.QuickRep1.prepare();
    // The marks of the days: leave on the 6th to the 8th, paternity leave on
    // the 12th; the day cells print only what they hold.
    const MonthRecord& month = record.record();
    ASSERT_EQ(month.days.size(), 30);
    EXPECT_EQ(month.days[5].code, 3);
    EXPECT_EQ(month.days[11].code, 37);
    // Code 3 prints an X in the first column on its three days, weekend included, and code 37 a Y
    // in the second.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlKolumna1")), (QStringList{"X", "X", "X"}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlKolumna2")), QStringList{"Y"});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlDzien")).size(), 30);
    const QStringList worked = test::itemTexts(doc, QStringLiteral("qrlPracujacy"));
    // 21 working days less Friday the 6th and Thursday the 12th leave 19; the two lost days print
    // a dash.
    EXPECT_EQ(worked.count(QStringLiteral("X")), 19);
    EXPECT_EQ(worked.count(QStringLiteral("-")), 2);
    EXPECT_EQ(
        test::itemTexts(doc, QStringLiteral("qrlGodziny")), QStringList(19, QStringLiteral("8")));
    // Working days stand before the slash, calendar days after it.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSuma1")), QStringList{"1/3"});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlRazemDni")), QStringList{"19"});
    // 19 days of 8 hours, against a norm of 21 days or 168 hours that the absences do not lower.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlRazemGodz")), QStringList{"152"});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNormaGodz")), QStringList{"168"});
    const QString text = test::reportText(doc);
    for (const char* part : {"EWIDENCJA MIESIĘCZNA CZASU PRACY", "WRZESIEŃ", "Jan Adam Kowalski",
             "Polna 1", "****) dni pracy / dni pełne", "Uw - urlop wypoczynkowy"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    savePage(doc, QStringLiteral("ewidencja-miesieczna.png"));
}

TEST_F(WorkingTimeReportTest, TheYearlyRecordRoundsMonthsAndTakesTheFirstRowsOvertime)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    calendar(2024, 9);
    calendar(2024, 10);
    addAbsence(QDate(2024, 9, 6), QDate(2024, 9, 8), 3);
    // 5 and 6 October are a Saturday and a Sunday: the sickness column counts both, but no working
    // hours are lost.
    addAbsence(QDate(2024, 10, 5), QDate(2024, 10, 6), 1);
    row(Key_Person, 9,
        {{QStringLiteral("Nadliczbowe50Ilosc"), 4}, {QStringLiteral("Nadliczbowe100Ilosc"), 2}});
    // A second payroll row of the same month, whose 100 hours must not reach the overtime.
    row(Key_Person, 9, {{QStringLiteral("Nadliczbowe50Ilosc"), 100}});
    TfrmRepEwidRoczna record;
    record.PreparePracownik();
    const report::Document doc = record.QuickRep1.prepare();
    const QStringList norm = test::itemTexts(doc, QStringLiteral("qrdNormdni"));
    ASSERT_EQ(norm.size(), 12);
    // All twelve months print a norm, starting with January, so index 8 is September and 9 is
    // October.
    EXPECT_EQ(norm.value(8), QStringLiteral("21"));
    EXPECT_EQ(norm.value(9), QStringLiteral("23"));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdUrlopWypocz")).value(8), QStringLiteral("1"));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdCHoroba")).value(9), QStringLiteral("2"));
    // Only September has a payroll row: the other months print no overtime.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdNadliczboweSum")), QStringList{"6"});
    // 21 + 23 = 44 days give 352 hours; the leave on 6 September takes 8 of them, which leaves
    // 344.
    EXPECT_EQ(record.totalText(QStringLiteral("Normgodz")), QStringLiteral("352"));
    EXPECT_EQ(record.totalText(QStringLiteral("CzasWGodz")), QStringLiteral("344"));
    EXPECT_EQ(record.totalText(QStringLiteral("NadliczboweSum")), QStringLiteral("6"));
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("EWIDENCJA ROCZNA CZASU PRACY")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
    savePage(doc, QStringLiteral("ewidencja-roczna.png"));
}

} // namespace
