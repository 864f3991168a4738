/*
 * Converts between dates and serial day numbers and does calendar arithmetic on them. The
 * conversions go through the Julian day, shifted so that day 0 is 1899-12-30, and check the range
 * of years 1 to 9999. Moments before day 0 need care, because their serial is negative while the
 * time of day still counts forward; the conversions and the difference of two moments each allow
 * for that.
 */
#include "platform/sys/days.h"

#include "platform/sys/error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace sys {
namespace {

constexpr qint64 MsecsPerDay = 86400000;
const qint64 DayZero = QDate(1899, 12, 30).toJulianDay();
constexpr int MinSerial = -693593; // 0001-01-01
constexpr int MaxSerial = 2958465; // 9999-12-31

void requireValid(const QDate& date)
{
    if (!date.isValid())
        throw FormatError(QStringLiteral("Brak daty"));
}

[[noreturn]] void outOfRange(const QString& what)
{
    throw OverflowError(QStringLiteral("Data poza zakresem lat 1-9999: %1").arg(what));
}

// Milliseconds since day 0 along the real time line (unlike the serial itself,
// which runs the time of day forward on negative days too).
qint64 timeline(const QDateTime& moment)
{
    if (!moment.isValid())
        throw FormatError(QStringLiteral("Brak daty"));
    // 1899-12-29 06:00 gives -86400000 + 21600000 = -64800000, though its serial is -1.25.
    return qint64(toSerial(moment.date())) * MsecsPerDay + moment.time().msecsSinceStartOfDay();
}

} // namespace

int toSerial(const QDate& date)
{
    requireValid(date);
    const qint64 serial = date.toJulianDay() - DayZero;
    // QDate itself reaches well beyond these years, so a valid date can still fail here.
    if (serial < MinSerial || serial > MaxSerial)
        outOfRange(date.toString(Qt::ISODate));
    return int(serial);
}

double toSerial(const QDateTime& moment)
{
    if (!moment.isValid())
        throw FormatError(QStringLiteral("Brak daty"));
    const int day = toSerial(moment.date());
    const long double time
        = moment.time().msecsSinceStartOfDay() / static_cast<long double>(MsecsPerDay);
    // The time is taken away on negative days: day -1 at 06:00 is -1 - 0.25 = -1.25.
    return static_cast<double>(day >= 0 ? day + time : day - time);
}

QDate dateFromSerial(int serial)
{
    if (serial < MinSerial || serial > MaxSerial)
        outOfRange(QString::number(serial));
    return QDate::fromJulianDay(DayZero + serial);
}

QDateTime dateTimeFromSerial(double serial)
{
    // A loose check that keeps out NaN and values too large for the conversions below. The exact
    // limit is left to dateFromSerial(), after rounding, since the last day may carry a time of
    // day.
    if (!std::isfinite(serial) || serial < MinSerial - 1.0 || serial > MaxSerial + 1.0)
        outOfRange(QString::number(serial, 'g', 17));
    const qint64 msecs = std::llrint(static_cast<long double>(serial) * MsecsPerDay);
    // Division truncates toward zero, which suits negative serials: -1.25 is -108000000 ms, giving
    // day -1 and a rest of 21600000 ms, or 06:00.
    const QDate date = dateFromSerial(int(msecs / MsecsPerDay));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(std::llabs(msecs) % MsecsPerDay)));
}

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    // The bound only caps memory.
    constexpr size_t Bound = 1 << 16;
    // An invalid date or time has no usable key, so it bypasses the store.
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    thread_local std::unordered_map<qint64, QDateTime> built;
    const qint64 key = date.toJulianDay() * MsecsPerDay + time.msecsSinceStartOfDay();
    if (const auto it = built.find(key); it != built.end())
        return it->second;
    if (built.size() >= Bound)
        built.clear();
    return built.emplace(key, QDateTime(date, time)).first->second;
}

QDate encodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw FormatError(QStringLiteral("Nie ma takiej daty: rok %1, miesiąc %2, dzień %3")
                              .arg(year)
                              .arg(month)
                              .arg(day));
    return QDate(year, month, day);
}

QDate incMonth(const QDate& date, int months)
{
    requireValid(date);
    // Counts months from year 0, so a shift across a year end is plain addition: 2024-01 less one
    // month is 24287, which is year 2023, month 12.
    const qint64 index = qint64(date.year()) * 12 + (date.month() - 1) + months;
    // Rounds down for negative counts too, so that the month stays within 1 to 12.
    const qint64 year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = int(index - year * 12) + 1;
    if (year < 1 || year > 9999)
        outOfRange(QStringLiteral("%1 + %2 mies.").arg(date.toString(Qt::ISODate)).arg(months));
    return QDate(int(year), month, std::min(date.day(), daysInMonth(int(year), month)));
}

int dayOfWeek(const QDate& date)
{
    requireValid(date);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, hence 1, and Monday into
    // 2.
    return date.dayOfWeek() % 7 + 1;
}

int isoDayOfWeek(const QDate& date)
{
    requireValid(date);
    return date.dayOfWeek();
}

int daysBetween(const QDate& a, const QDate& b)
{
    return std::abs(toSerial(a) - toSerial(b));
}

int daysBetween(const QDateTime& a, const QDateTime& b)
{
    // Serials cannot be subtracted here: -1.75 and 0.25 are 2 apart, yet 1899-12-29 18:00 and
    // 1899-12-30 06:00 lie 12 hours apart, which is 0 whole days.
    return int(std::llabs(timeline(a) - timeline(b)) / MsecsPerDay);
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw FormatError(QStringLiteral("Nie ma miesiąca %1").arg(month));
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

QDate startOfMonth(const QDate& date)
{
    requireValid(date);
    return QDate(date.year(), date.month(), 1);
}

QDate endOfMonth(const QDate& date)
{
    requireValid(date);
    return QDate(date.year(), date.month(), daysInMonth(date.year(), date.month()));
}

} // namespace sys
