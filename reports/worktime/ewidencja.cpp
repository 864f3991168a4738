/*
 * Builds the figures of an employee's working-time record from the firm's tables. Three readers
 * run one query each and return plain values; the builders then work on those alone, without the
 * database. The calendar gives the scheduled hours of a day, the employment period decides whether
 * a row counts as work, and absences laid over the days take worked hours away and are counted by
 * code. The order of the lists decides which code a day gets when absences overlap, so the
 * readers' sorting matters to the results.
 */
#include "reports/worktime/ewidencja.h"

#include "platform/db/querydataset.h"
#include "platform/db/session.h"

#include <QHash>
#include <cmath>

namespace ewidencja {

namespace {

db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

// Guards the arrays indexed by absence code: a code has to pass this test before it is used as an
// index.
bool counted(int code)
{
    return code >= FirstCode && code <= LastCode;
}

// Drops the time, so an absence that ends at 14:00 takes its last day whole.
QDate dayOf(const QDateTime& moment)
{
    return moment.isValid() ? moment.date() : QDate();
}

} // namespace

// Built once and shared by later calls. Code 20 stands in both the first and the last column, so
// the columns must not be added up to a total of absence days. A code listed here is used as an
// index into CodeCounts and has to lie within it.
const QList<AbsenceColumn>& Columns()
{
    static const QList<AbsenceColumn> columns{
        {QStringLiteral("Uw"), QStringLiteral("Uw - urlop wypoczynkowy"), {3, 20}},
        {QStringLiteral("Um"), QStringLiteral("Um - [X] urlop macierzyński, [Y] urlop ojcowski"),
            {6, 37, 38, 39, 40, 41, 42}},
        {QStringLiteral("U wych"), QStringLiteral("U wych - urlop wychowawczy"), {5, 17}},
        {QStringLiteral("Ub"), QStringLiteral("Ub - urlop bezpłatny"), {4}},
        {QStringLiteral("Zpo"), QStringLiteral("Zpo - zwolnienie od pracy okolicznościowe płatne"),
            {7}},
        {QStringLiteral("Zn"), QStringLiteral("Zn - zwolnienie od pracy nie płatne"), {8}},
        {QStringLiteral("Ch"), QStringLiteral("Ch - choroba pracownika"),
            {1, 2, 12, 13, 14, 16, 18, 19, 22, 36}},
        {QStringLiteral("Op"), QStringLiteral("Op - opieka nad chorym dzieckiem"), {15}},
        {QStringLiteral("NU"), QStringLiteral("NU - nieobecność usprawiedliwiona"), {9}},
        {QStringLiteral("NN"), QStringLiteral("NN - nieobecność nie usprawiedliwiona"), {10}},
        {QStringLiteral("D"), QStringLiteral("D - delegacja"), {11}},
        {QStringLiteral("Zosp"), QStringLiteral("Zosp - zwolnienie z obowiązku świadczenia pracy"),
            {48}},
        {QStringLiteral("Ur. na krótką niedys- pozy- cję"), QString(), {20}},
    };
    return columns;
}

// With 4 days under code 3 and 1 under code 20 the "Uw" column gives 5 and the last column 1.
int ColumnCount(const AbsenceColumn& column, const CodeCounts& counts)
{
    int total = 0;
    for (int code : column.codes)
        total += counts[std::size_t(code)];
    return total;
}

// The period runs from midnight at the start of `from` to midnight at the start of `to`, both
// included. A date that is not valid leaves its side open, so an empty Employment covers every
// moment.
bool Employment::covers(const QDateTime& moment) const
{
    if (from.isValid() && moment < QDateTime(from, QTime(0, 0)))
        return false;
    if (to.isValid() && moment > QDateTime(to, QTime(0, 0)))
        return false;
    return true;
}

Employment ReadEmployment(int person)
{
    db::QueryDataset query(QStringLiteral("qryPracownik"));
    query.setSession(firmSession());
    query.setSql(QStringLiteral(
        "SELECT DataZatrudnienia, DataZwolnienia FROM \"f0003Y&D\" WHERE Id = :aId"));
    query.setParam(QStringLiteral("aId"), person);
    query.open();
    Employment employment;
    // An unknown person gets a period without limits, not an error.
    if (query.isEmpty())
        return employment;
    const auto date = [&](const char* field) {
        const QDate d = query.fieldByName(QLatin1String(field)).asDate();
        // Day 0 of the serial dates stands for no date.
        return d == QDate(1899, 12, 30) ? QDate() : d;
    };
    employment.from = date("DataZatrudnienia");
    employment.to = date("DataZwolnienia");
    return employment;
}

// Takes `from` but not `to`: for March pass 1 March and 1 April. The rows come sorted by start,
// which settles which of two rows of one day comes last in BuildMonth.
QList<CalendarRow> ReadCalendar(int person, const QDate& from, const QDate& to)
{
    db::QueryDataset query(QStringLiteral("qryKalendarz"));
    query.setSession(firmSession());
    query.setSql(QStringList{QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"f0007Y&D\""),
        QStringLiteral("WHERE IDPracownika = :aPracownik AND TimeIn >= :aOd AND TimeIn < :aDo"),
        QStringLiteral("ORDER BY TimeIn")});
    query.setParam(QStringLiteral("aPracownik"), person);
    query.setParam(QStringLiteral("aOd"), QDateTime(from, QTime(0, 0)));
    query.setParam(QStringLiteral("aDo"), QDateTime(to, QTime(0, 0)));
    query.open();
    QList<CalendarRow> rows;
    for (query.first(); !query.eof(); query.next())
        rows.append({query.fieldByName(QStringLiteral("TimeIn")).asDateTime(),
            query.fieldByName(QStringLiteral("TimeOut")).asDateTime(),
            int(query.fieldByName(QStringLiteral("TypDnia")).asInteger())});
    return rows;
}

// Finds absences that overlap the range, not just those that start in it: one from 28 February to
// 3 March is returned for March too. Its dates are not cut here; the builders clip them to their
// own period.
QList<Absence> ReadAbsences(int person, const QDate& from, const QDate& to)
{
    db::QueryDataset query(QStringLiteral("qryWyjatki"));
    query.setSession(firmSession());
    query.setSql(QStringList{QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"F0011Y&D\""),
        QStringLiteral("WHERE IDPracownika = :aPracownik AND TimeIn < :aDo AND TimeOut >= :aOd"),
        QStringLiteral("ORDER BY TimeIn, TimeOut")});
    query.setParam(QStringLiteral("aPracownik"), person);
    query.setParam(QStringLiteral("aOd"), QDateTime(from, QTime(0, 0)));
    query.setParam(QStringLiteral("aDo"), QDateTime(to, QTime(0, 0)));
    query.open();
    QList<Absence> absences;
    for (query.first(); !query.eof(); query.next())
        absences.append({query.fieldByName(QStringLiteral("TimeIn")).asDateTime(),
            query.fieldByName(QStringLiteral("TimeOut")).asDateTime(),
            int(query.fieldByName(QStringLiteral("TypDnia")).asInteger())});
    return absences;
}

// Minutes become fractions of an hour and seconds are ignored: 7:30 to 15:45 gives 15.75 - 7.5 =
// 8.25. A row with either time missing counts as 0 hours.
double ScheduledHours(const CalendarRow& row)
{
    if (!row.in.isValid() || !row.out.isValid())
        return 0;
    const auto hours = [](const QTime& t) { return t.hour() + t.minute() / 60.0; };
    return hours(row.out.time()) - hours(row.in.time());
}

// Works in three passes whose order matters: the calendar sets schedule and work, the absences
// take work away, and the totals are added up from what remains. `days` holds every day of the
// month in order, so day d is at index d - 1.
MonthRecord BuildMonth(int year, int month, const Employment& employment,
    const QList<CalendarRow>& calendar, const QList<Absence>& absences)
{
    static const char* const weekdays[] = {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "N"};
    MonthRecord record;
    const QDate start(year, month, 1);
    const int count = start.daysInMonth();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the - 1 for the name table.
    for (int d = 1; d <= count; ++d)
        record.days.append({d, QString::fromUtf8(weekdays[QDate(year, month, d).dayOfWeek() - 1])});
    // A second row of a day writes over the first.
    for (const CalendarRow& row : calendar) {
        if (!row.in.isValid())
            continue;
        const qint64 index = start.daysTo(row.in.date());
        // A row of another month is skipped, as its index would fall outside `days`.
        if (index < 0 || index >= count)
            continue;
        MonthDay& day = record.days[index];
        // Type 0 is a working day. A day of another type or outside the employment gets no
        // schedule, so it stays out of the norm as well.
        const bool working = row.type == 0 && employment.covers(row.in);
        day.scheduled = working ? ScheduledHours(row) : 0;
        day.worked = working;
        day.hours = working ? day.scheduled : 0;
    }
    for (const Absence& absence : absences) {
        // A code outside the counted ones leaves the days as they are.
        if (!counted(absence.code) || !absence.in.isValid() || !absence.out.isValid())
            continue;
        // Clipped to the month: 28 February to 3 March leaves 1 to 3 March. When the absence lies
        // wholly outside, first comes after last and the loop does not run.
        const QDate first = std::max(dayOf(absence.in), start);
        const QDate last = std::min(dayOf(absence.out), start.addDays(count - 1));
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            MonthDay& day = record.days[start.daysTo(d)];
            day.code = absence.code;
            // Tested before `worked` is cleared below, so of two absences over the same day only
            // the first adds a working day, while calendarDays counts each under its code.
            if (day.worked)
                ++record.workingDays[std::size_t(absence.code)];
            ++record.calendarDays[std::size_t(absence.code)];
            day.worked = false;
            day.hours = 0;
        }
    }
    // `scheduled` survives an absence, so the norm keeps the day: 8 scheduled hours under leave
    // add 1 day and 8 hours to the norm and nothing to the time worked.
    for (const MonthDay& day : record.days) {
        if (day.scheduled != 0) {
            ++record.normDays;
            record.normHours += day.scheduled;
        }
        if (day.code == 0) {
            if (day.scheduled != 0)
                ++record.workedDays;
            record.workedHours += day.hours;
        }
    }
    return record;
}

namespace {

// The absence code of each day that has one, later absences over earlier.
QHash<qint64, int> absenceDays(int year, const QList<Absence>& absences)
{
    const QDate start(year, 1, 1);
    const QDate end(year + 1, 1, 1);
    // Keyed by Julian day number, so the callers find a row's code by its date alone. Codes are
    // not filtered here; a caller has to check one before using it as an index.
    QHash<qint64, int> codes;
    for (const Absence& absence : absences) {
        if (!absence.in.isValid() || !absence.out.isValid())
            continue;
        const QDate first = std::max(dayOf(absence.in), start);
        const QDate last = std::min(dayOf(absence.out), end);
        for (QDate d = first; d <= last; d = d.addDays(1))
            codes.insert(d.toJulianDay(), absence.code);
    }
    return codes;
}

} // namespace

// The result is indexed by month number, 1 to 12, so entry 0 stays unused. Only the month of a row
// is looked at, not its year, so the calendar passed in must hold a single year.
YearRecord BuildYear(int year, const Employment& employment, const QList<CalendarRow>& calendar,
    const QList<Absence>& absences)
{
    YearRecord record{};
    const QHash<qint64, int> codes = absenceDays(year, absences);
    // Every row is a day, a calendar's second row of a day too.
    for (const CalendarRow& row : calendar) {
        if (!row.in.isValid())
            continue;
        YearMonth& month = record[std::size_t(row.in.date().month())];
        const int code = codes.value(row.in.date().toJulianDay(), 0);
        // The norm takes each working row within the employment, absent or not; only a day without
        // a code adds to the time worked as well.
        if (row.type == 0 && employment.covers(row.in)) {
            const double hours = ScheduledHours(row);
            month.normDays += 1;
            month.normHours += hours;
            if (code == 0) {
                month.workedDays += 1;
                month.workedHours += hours;
            }
        }
        // Code 3 counts on working days only, other codes on each calendar row. Over Friday to
        // Monday with a free weekend, code 3 adds 2 and code 1 adds 4. A day without a calendar
        // row is not counted.
        if (counted(code) && (code != 3 || row.type == 0))
            ++month.counts[std::size_t(code)];
    }
    return record;
}

// Hours of leave per month, at index 1 to 12, taken from working rows under codes 3 and 20. The
// employment period is not consulted.
std::array<int, 13> LeaveHours(
    int year, const QList<CalendarRow>& calendar, const QList<Absence>& absences)
{
    std::array<int, 13> used{};
    const QHash<qint64, int> codes = absenceDays(year, absences);
    for (const CalendarRow& row : calendar) {
        if (!row.in.isValid() || row.type != 0)
            continue;
        const int code = codes.value(row.in.date().toJulianDay(), 0);
        if (code != 3 && code != 20)
            continue;
        // Counts by the clock hour alone and leaves the minutes out: 7:00 to 15:30 gives 15 - 7 =
        // 8. A missing end gives 0.
        const int hours = row.out.isValid() ? row.out.time().hour() - row.in.time().hour() : 0;
        used[std::size_t(row.in.date().month())] += hours;
    }
    return used;
}

// Relies on the default floating-point rounding mode, in which a half goes to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4. The value must fit an int.
int RoundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace ewidencja
