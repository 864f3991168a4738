/*
 * Builds, edits, counts and stores the days of a calendar pattern. A day's working time is the
 * wall-clock distance from TimeIn to TimeOut; built and edited days start at midnight, so 8 hours
 * are stored as an end at 08:00. Input is checked by PatternInputError before a year is built, and
 * by ApplyDayEdit before a day is changed. Loading and replacing select a year by the same bounds,
 * so a replacement deletes the very rows that a load would return.
 */
#include "calendar/calendarpattern.h"

#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QRegularExpression>

namespace {

const QString DaysTable = QStringLiteral("d0005Y&D");

// The day after the year's last day: the stored days of the year end before it.
QDate yearEnd(int year)
{
    return QDate(year + 1, 1, 1);
}

// Wall-clock seconds from `from` to `to`, blind to daylight-saving shifts:
// the stored times are wall-clock times of their day.
qint64 wallSeconds(const QDateTime& from, const QDateTime& to)
{
    // From 22:00 to 06:00 the next day this is 86400 - 57600 = 28800 seconds, or 8 hours.
    return from.date().daysTo(to.date()) * 86400 + from.time().secsTo(to.time());
}

// Formats whole minutes and drops leftover seconds: 27000 gives "07:30". A negative span, with the
// end before the start, becomes "00:00".
QString hoursText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

bool isFixedHoliday(const QDate& day)
{
    const int year = day.year();
    // Month and day form one number, so 15 August is 815.
    switch (day.month() * 100 + day.day()) {
    case 101: // New Year
    case 501: // Labour Day
    case 503: // Constitution Day
    case 815: // Assumption
    case 1101: // All Saints
    case 1111: // Independence Day
    case 1225:
    case 1226:
        return true;
    case 106: // Epiphany, a holiday again from 2011
        return year >= 2011;
    case 1112: // the centenary of independence, 2018 only
        return year == 2018;
    case 1224: // Christmas Eve, a holiday from 2025
        return year >= 2025;
    default:
        return false;
    }
}

} // namespace

const std::array<QString, 7> WeekDayCaptions = {
    QStringLiteral("Pn"),
    QStringLiteral("Wt"),
    QStringLiteral("Śr"),
    QStringLiteral("Cz"),
    QStringLiteral("Pt"),
    QStringLiteral("So"),
    QStringLiteral("N"),
};

const std::array<QString, 12> RoboDniFields = {
    QStringLiteral("RoboDniStyczen"),
    QStringLiteral("RoboDniLuty"),
    QStringLiteral("RoboDniMarzec"),
    QStringLiteral("RoboDniKwiecien"),
    QStringLiteral("RoboDniMaj"),
    QStringLiteral("RoboDniCzerwiec"),
    QStringLiteral("RoboDniLipiec"),
    QStringLiteral("RoboDniSierpien"),
    QStringLiteral("RoboDniWrzesien"),
    QStringLiteral("RoboDniPazdziernik"),
    QStringLiteral("RoboDniListopad"),
    QStringLiteral("RoboDniGrudzien"),
};

QString PatternDay::workingTimeText() const
{
    return hoursText(wallSeconds(TimeIn, TimeOut));
}

// Tries the position that a complete year would give, then searches. In a full 2023, 1 March is
// day 60 and sits at index 59. The date is compared as well, because missing days shift the later
// ones forward.
int PatternYear::indexOf(const QDate& date) const
{
    if (!date.isValid() || date.year() != Rok)
        return -1;
    const int direct = date.dayOfYear() - 1;
    if (direct < int(days.size()) && days[size_t(direct)].date() == date)
        return direct;
    // A stored year with gaps: look the day up.
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].date() == date)
            return int(i);
    return -1;
}

QDate CorpusChristiOf(const QDate& easter)
{
    // 60 days are eight weeks and four days, so a Sunday leads to a Thursday.
    return easter.isValid() ? easter.addDays(60) : QDate();
}

// For 2024 the steps give a = 10, h = 4, l = 5, m = 0 and n = 123; 123 / 31 = 3 and 123 % 31 + 1 =
// 31, so Easter is 31 March.
QDate EasterSunday(int year)
{
    // The anonymous Gregorian computus.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

WeekHours WeekHours::MondayToFriday(const QString& hours)
{
    WeekHours week;
    for (size_t day = 0; day < 5; ++day) {
        week.checked[day] = true;
        week.hours[day] = hours;
    }
    return week;
}

// Covers the fixed dates, Easter Sunday and Monday, and Corpus Christi. A movable date that is not
// valid is left out, so its holiday is simply not marked.
bool IsPublicHoliday(const QDate& day, const MovableHolidays& movable)
{
    if (isFixedHoliday(day))
        return true;
    if (movable.easter.isValid() && (day == movable.easter || day == movable.easter.addDays(1)))
        return true;
    return movable.corpusChristi.isValid() && day == movable.corpusChristi;
}

// Accepts one or two hour digits but exactly two minute digits: "8:00" and " 07:30 " pass, "7:5"
// and "24:00" do not. The result is a time of day, hence the limit of 23:59.
std::optional<QTime> ParseWorkingTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QTime(hours, minutes);
}

// Returns the message for the first problem found, or an empty string when the input can be built.
// Hours of unticked days are not looked at, and a missing Easter date is allowed.
QString PatternInputError(int year, const WeekHours& week, const MovableHolidays& movable)
{
    if (year < 1 || year > 9999)
        return QStringLiteral("Nieprawidłowy rok kalendarza: %1.").arg(year);
    for (size_t i = 0; i < week.checked.size(); ++i) {
        if (!week.checked[i] || ParseWorkingTime(week.hours[i]))
            continue;
        const QString typed = week.hours[i].trimmed();
        // A lone colon counts as nothing typed, so the user is told that hours are missing rather
        // than wrong.
        if (typed.isEmpty() || typed == QLatin1String(":"))
            return QStringLiteral(
                "Brak czasu pracy dnia \"%1\".\rCzas pracy podaje się jako gg:mm.")
                .arg(WeekDayCaptions[i]);
        return QStringLiteral(
            "Nieprawidłowy czas pracy dnia \"%1\": \"%2\".\rCzas pracy podaje się jako gg:mm, "
            "najwyżej 23:59.")
            .arg(WeekDayCaptions[i], typed);
    }
    const QDate& easter = movable.easter;
    if (easter.isValid() && (easter.year() != year || easter.dayOfWeek() != Qt::Sunday))
        return QStringLiteral("Data świąt wielkanocnych %1 nie jest niedzielą roku %2.")
            .arg(sys::formatDate(easter))
            .arg(year);
    return {};
}

// Throws before creating any day when the input is refused. The result has one day for each date
// of the year, in date order, which lets indexOf find a day directly.
PatternYear BuildPatternYear(
    int patternKey, int year, const WeekHours& week, const MovableHolidays& movable)
{
    const QString error = PatternInputError(year, week, movable);
    if (!error.isEmpty())
        throw sys::FormatError(error);
    PatternYear result;
    result.IDPracownika = patternKey;
    result.Rok = year;
    const QDate first(year, 1, 1);
    result.days.reserve(size_t(first.daysInYear()));
    for (QDate d = first; d < yearEnd(year); d = d.addDays(1)) {
        PatternDay day;
        const size_t weekday = size_t(d.dayOfWeek() - 1);
        day.TimeIn = QDateTime(d, QTime(0, 0));
        if (week.checked[weekday]) {
            day.TypDnia = pdkWorking;
            // Dereferencing is possible because PatternInputError has already parsed the hours of
            // each ticked weekday.
            day.TimeOut = QDateTime(d, *ParseWorkingTime(week.hours[weekday]));
        } else {
            day.TypDnia = pdkFree;
            day.TimeOut = QDateTime(d, QTime(23, 59));
        }
        // Applied last so that a holiday overrides the weekday's kind; the end time chosen above
        // is kept.
        if (IsPublicHoliday(d, movable))
            day.TypDnia = pdkHoliday;
        result.days.push_back(day);
    }
    return result;
}

// Rejects bad hours before writing anything, so a throw leaves the day as it was. Empty hours, or
// a kind other than working, keep the current end time.
DayEditResult ApplyDayEdit(PatternDay& day, int newKind, const QString& hours)
{
    const QDate date = day.date();
    QDateTime newEnd = day.TimeOut;
    if (newKind == pdkWorking) {
        const QString typed = hours.trimmed();
        if (!typed.isEmpty() && typed != QLatin1String(":")) {
            const std::optional<QTime> time = ParseWorkingTime(typed);
            if (!time)
                throw sys::FormatError(
                    QStringLiteral("Nieprawidłowy czas pracy: \"%1\".\rCzas pracy podaje się "
                                   "jako gg:mm, najwyżej 23:59.")
                        .arg(typed));
            newEnd = QDateTime(date, *time);
        }
    }
    const QDateTime midnight(date, QTime(0, 0));
    DayEditResult result;
    // Must be computed before the day is overwritten. A day stored as 08:00 to 16:00 and saved
    // with hours "08:00" becomes 00:00 to 08:00: the length is equal, so changed is false, but
    // stored is true because the start moved.
    result.changed = newKind != day.TypDnia
        || hoursText(wallSeconds(midnight, newEnd)) != day.workingTimeText();
    result.stored = result.changed || day.TimeIn.time() != QTime(0, 0);
    if (!result.stored)
        return result;
    day.TimeIn = midnight;
    day.TimeOut = newEnd;
    day.TypDnia = newKind;
    if (result.changed)
        day.Edited = true;
    return result;
}

// A holiday on a Saturday takes one day off the month. January 2024 has 23 weekdays; 1 January is
// a Monday holiday, leaving 22, and 6 January is a Saturday holiday, leaving 21.
std::array<int, 12> MonthWorkingDays(const PatternYear& year)
{
    std::array<int, 12> counts{};
    for (const PatternDay& day : year.days) {
        int& count = counts[size_t(day.date().month() - 1)];
        if (day.TypDnia == pdkWorking)
            ++count;
        else if (day.TypDnia == pdkHoliday && day.date().dayOfWeek() == Qt::Saturday)
            --count;
    }
    return counts;
}

// Fills the twelve fields in month order and leaves posting the record to the caller.
void StoreMonthWorkingDays(db::Dataset& constants, const std::array<int, 12>& counts)
{
    if (!constants.isEditing())
        constants.edit();
    for (size_t i = 0; i < counts.size(); ++i)
        constants.fieldByName(RoboDniFields[i]).setAsInteger(counts[i]);
}

PatternYear LoadPatternYear(db::Session& session, const QString& folder, int patternKey, int year)
{
    db::QueryDataset query(QStringLiteral("qryDniWzoru"));
    query.setSession(&session);
    query.setFolder(folder);
    query.setSql({
        QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"%1\"").arg(DaysTable),
        QStringLiteral("WHERE IDPracownika = :id AND TimeIn >= :first AND TimeOut < :next"),
        QStringLiteral("ORDER BY TimeIn"),
    });
    query.paramByName(QStringLiteral("id")).setAsInteger(patternKey);
    query.paramByName(QStringLiteral("first")).setAsDate(QDate(year, 1, 1));
    query.paramByName(QStringLiteral("next")).setAsDate(yearEnd(year));
    query.open();
    PatternYear result;
    result.IDPracownika = patternKey;
    result.Rok = year;
    db::Field& timeIn = query.fieldByName(QStringLiteral("TimeIn"));
    db::Field& timeOut = query.fieldByName(QStringLiteral("TimeOut"));
    db::Field& kind = query.fieldByName(QStringLiteral("TypDnia"));
    // The field references are fetched once and read the current row on each pass. Loaded days
    // start as not Edited; a year without rows comes back with no days.
    for (query.first(); !query.eof(); query.next())
        result.days.push_back({timeIn.asDateTime(), timeOut.asDateTime(), kind.asInteger(), false});
    return result;
}

void ReplacePatternYear(db::Session& session, const QString& folder, int patternKey, int year,
    const std::vector<PatternDay>& days)
{
    // Checked before the transaction starts, so a foreign day leaves the stored year untouched. It
    // also keeps out rows that the bounds of the delete and of LoadPatternYear would miss later.
    for (const PatternDay& day : days)
        if (day.date().year() != year || day.TimeOut.date() >= yearEnd(year))
            throw sys::Error(QStringLiteral("Dzień %1 nie należy do roku %2 wzoru kalendarza.")
                                 .arg(sys::formatDate(day.date()))
                                 .arg(year));
    // The delete and the inserts share one transaction, so the old year gives way to the new one
    // as a whole. An empty list just removes the year.
    db::Transaction transaction(session);
    session.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE IDPracownika = :id AND TimeIn >= "
                                   ":first AND TimeOut < :next")
                        .arg(DaysTable),
        {{QStringLiteral("id"), patternKey}, {QStringLiteral("first"), QDate(year, 1, 1)},
            {QStringLiteral("next"), yearEnd(year)}},
        folder);
    db::engine::Statement& insert = session.cachedStatement(session.resolveSql(
        QStringLiteral(
            "INSERT INTO \"%1\" (IDPracownika, TimeIn, TimeOut, TypDnia) VALUES (?, ?, ?, ?)")
            .arg(DaysTable),
        folder));
    for (const PatternDay& day : days) {
        // The same statement serves each row, so it is reset before new values are bound;
        // positions count from 1 in the column order of the INSERT.
        insert.reset();
        insert.bindInteger(1, patternKey);
        db::bindValue(insert, 2, day.TimeIn);
        db::bindValue(insert, 3, day.TimeOut);
        insert.bindInteger(4, day.TypDnia);
        insert.step();
    }
    insert.reset();
    session.touch();
    transaction.commit();
}
