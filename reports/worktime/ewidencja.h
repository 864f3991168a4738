#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

// The working-time records' arithmetic over an employee's calendar and
// absences, without any report: the monthly day table, the yearly month
// accumulators and the leave hours of the leave card.
namespace ewidencja {

// Absence reason codes counted by the records.
constexpr int FirstCode = 1;
constexpr int LastCode = 48;
using CodeCounts = std::array<int, LastCode + 1>;

// A report column of absence codes with its legend.
struct AbsenceColumn {
    QString name;
    QString legend;
    QList<int> codes;
};
// Uw, Um, U wych, Ub, Zpo, Zn, Ch, Op, NU, NN, D, Zosp and leave on short
// notice, in print order.
const QList<AbsenceColumn>& Columns();
// The count of a column's codes.
int ColumnCount(const AbsenceColumn& column, const CodeCounts& counts);

struct CalendarRow {
    QDateTime in, out;
    int type = 0; // 0 a working day
};
struct Absence {
    QDateTime in, out;
    int code = 0;
};
// Dates of employment; null when not set.
struct Employment {
    QDate from, to;
    // The moment lies within the employment (before neither date at 00:00).
    bool covers(const QDateTime& moment) const;
};

// The employee's employment dates, calendar rows with from <= TimeIn < to,
// and absences overlapping [from, to), in TimeIn order.
Employment ReadEmployment(int person);
QList<CalendarRow> ReadCalendar(int person, const QDate& from, const QDate& to);
QList<Absence> ReadAbsences(int person, const QDate& from, const QDate& to);

// The hours between the scheduled start and end of a day, by hours and
// minutes; 0 when a time is missing.
double ScheduledHours(const CalendarRow& row);

struct MonthDay {
    int day = 0;
    QString weekday; // "N", "Pn" ... "So"
    double scheduled = 0;
    bool worked = false;
    double hours = 0;
    int code = 0; // absence code of the day, 0 none
};
struct MonthRecord {
    QList<MonthDay> days;
    CodeCounts workingDays{}; // absence days on worked calendar days
    CodeCounts calendarDays{}; // all absence days
    int normDays = 0;
    double normHours = 0;
    int workedDays = 0;
    double workedHours = 0;
};
// The month's days: the calendar rows make the scheduled and worked days
// (within the employment), the absences (1..48) mark theirs not worked.
MonthRecord BuildMonth(int year, int month, const Employment& employment,
    const QList<CalendarRow>& calendar, const QList<Absence>& absences);

struct YearMonth {
    double normDays = 0, normHours = 0, workedDays = 0, workedHours = 0;
    CodeCounts counts{};
};
// Index 1..12 the months.
using YearRecord = std::array<YearMonth, 13>;
// Every calendar row is a day; an absence marks the rows of its days; leave
// (code 3) counts only on working days, other codes on every day.
YearRecord BuildYear(int year, const Employment& employment, const QList<CalendarRow>& calendar,
    const QList<Absence>& absences);

// Whole hours of leave (codes 3 and 20) used in each month 1..12: the
// absences mark only working calendar days, each counting the whole hours
// of its end less the whole hours of its start.
std::array<int, 13> LeaveHours(
    int year, const QList<CalendarRow>& calendar, const QList<Absence>& absences);

// Rounded to the nearest whole number, halves to the even one.
int RoundHalfEven(double value);

} // namespace ewidencja
