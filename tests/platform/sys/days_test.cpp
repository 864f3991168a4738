/*
 * Checks the day arithmetic in sys: dates and moments turned into serial day numbers and back,
 * dates built from parts, month shifts, weekday and month helpers, and distances in whole days.
 * Day 0 is 1899-12-30, and the conversion tables are run in both directions, so a date and its
 * serial must each yield the other. Results outside years 1 to 9999 must end in OverflowError,
 * while parts that form no calendar day, or a null date, must end in FormatError. The tests share
 * no state and can run in any order.
 */
#include "platform/sys/days.h"

#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Days, SerialDaysRoundTrip)
{
    // The rows around March 1900 show that 1900 has no 29 February: 1 January is 2, and 31 + 28
    // days later 1 March is 61. The last two rows are the ends of the supported range.
    const struct {
        QDate date;
        int serial;
    } cases[] = {
        {QDate(1899, 12, 30), 0},
        {QDate(1899, 12, 31), 1},
        {QDate(1900, 1, 1), 2},
        {QDate(1900, 3, 1), 61},
        {QDate(2000, 1, 1), 36526},
        {QDate(2024, 2, 29), 45351},
        {QDate(1899, 12, 29), -1},
        {QDate(1, 1, 1), -693593},
        {QDate(9999, 12, 31), 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::toSerial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(sys::dateFromSerial(c.serial), c.date) << c.serial;
    }
    // One day past either end of the table must throw instead of returning a date: 9999-12-31 is
    // 2958465 and 0001-01-01 is -693593.
    EXPECT_THROW(sys::dateFromSerial(2958466), sys::OverflowError);
    EXPECT_THROW(sys::dateFromSerial(-693594), sys::OverflowError);
    EXPECT_THROW(sys::toSerial(QDate()), sys::FormatError);
}

TEST(Days, SerialMomentsKeepTheTimeForwardOnNegativeDays)
{
    // The whole part picks the day and the fraction is time forward from its midnight, even below
    // zero. So -1.25 is day -1 (1899-12-29) plus a quarter day, 06:00, and not a quarter day
    // before it.
    const struct {
        QDateTime moment;
        double serial;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), -2.75},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
        {QDateTime(QDate(2000, 1, 1), QTime(18, 0)), 36526.75},
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 45351},
    };
    for (const auto& c : cases) {
        // Exact comparison of doubles works here because quarters and halves of a day have exact
        // binary forms.
        EXPECT_EQ(sys::toSerial(c.moment), c.serial);
        EXPECT_EQ(sys::dateTimeFromSerial(c.serial), c.moment) << c.serial;
    }
    // Rounded to the millisecond first: a hair below midnight is the next day.
    EXPECT_EQ(sys::dateTimeFromSerial(0.999999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    // A third of a day has no exact binary form, so 08:00 sharp comes out through the rounding to
    // the millisecond.
    EXPECT_EQ(sys::dateTimeFromSerial(45351 + 1.0 / 3), QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    // NaN compares false with both range limits, so a plain "below or above" test would let it
    // through.
    EXPECT_THROW(sys::dateTimeFromSerial(std::nan("")), sys::OverflowError);
    EXPECT_THROW(sys::dateTimeFromSerial(2958466.0), sys::OverflowError);
}

TEST(Days, EncodeDateRefusesDaysThatDoNotExist)
{
    EXPECT_EQ(sys::encodeDate(2024, 2, 29), QDate(2024, 2, 29));
    // A bad day must not roll over: 2023-02-31 is refused, not turned into 3 March. Year 0 does
    // not exist for QDate either.
    const int bad[][3]
        = {{2023, 2, 29}, {2023, 2, 31}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}, {2024, 1, 0}};
    for (const auto& d : bad) {
        try {
            sys::encodeDate(d[0], d[1], d[2]);
            ADD_FAILURE() << "accepted " << d[0] << "-" << d[1] << "-" << d[2];
        } catch (const sys::FormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::number(d[0]))
                && e.message().contains(QString::number(d[2])))
                << e.what();
        }
    }
}

TEST(Days, IncMonthClampsToMonthEnd)
{
    // The day of the month is kept where the target month has it and otherwise drops to that
    // month's last day. Going back 25 months from January 2024 crosses two year ends to December
    // 2021, which keeps day 31.
    const struct {
        QDate from;
        int months;
        QDate expected;
    } cases[] = {
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
        {QDate(2024, 5, 31), 1, QDate(2024, 6, 30)},
        {QDate(2023, 12, 15), 1, QDate(2024, 1, 15)},
        {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)},
        {QDate(2024, 2, 29), 12, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 48, QDate(2028, 2, 29)},
        {QDate(2024, 1, 31), -25, QDate(2021, 12, 31)},
        {QDate(2100, 3, 31), -1, QDate(2100, 2, 28)},
        {QDate(2000, 3, 31), -1, QDate(2000, 2, 29)},
        {QDate(2024, 6, 10), 0, QDate(2024, 6, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::incMonth(c.from, c.months), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " " << c.months;
    EXPECT_THROW(sys::incMonth(QDate(9999, 12, 1), 1), sys::OverflowError);
    EXPECT_THROW(sys::incMonth(QDate(1, 1, 1), -1), sys::OverflowError);
}

TEST(Days, CalendarHelpers)
{
    EXPECT_FALSE(sys::isLeapYear(1900));
    EXPECT_TRUE(sys::isLeapYear(2000));
    EXPECT_TRUE(sys::isLeapYear(2024));
    EXPECT_FALSE(sys::isLeapYear(2023));
    EXPECT_FALSE(sys::isLeapYear(2100));
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29.
    EXPECT_EQ(sys::daysInMonth(1900, 2), 28);
    EXPECT_EQ(sys::daysInMonth(2000, 2), 29);
    EXPECT_EQ(sys::daysInMonth(2023, 4), 30);
    EXPECT_EQ(sys::daysInMonth(2023, 12), 31);
    EXPECT_THROW(sys::daysInMonth(2024, 13), sys::FormatError);
    EXPECT_EQ(sys::startOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 1));
    EXPECT_EQ(sys::endOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(sys::endOfMonth(QDate(2023, 2, 10)), QDate(2023, 2, 28));

    // 2024-03-03 is a Sunday.
    EXPECT_EQ(sys::dayOfWeek(QDate(2024, 3, 3)), 1);
    // dayOfWeek counts from Sunday = 1 to Saturday = 7, isoDayOfWeek from Monday = 1 to Sunday =
    // 7. Saturday 2024-03-09 is therefore 7 in one and 6 in the other.
    EXPECT_EQ(sys::isoDayOfWeek(QDate(2024, 3, 3)), 7);
    EXPECT_EQ(sys::dayOfWeek(QDate(2024, 3, 4)), 2);
    EXPECT_EQ(sys::isoDayOfWeek(QDate(2024, 3, 4)), 1);
    EXPECT_EQ(sys::dayOfWeek(QDate(2024, 3, 9)), 7);
    EXPECT_EQ(sys::isoDayOfWeek(QDate(2024, 3, 9)), 6);
}

TEST(Days, DaysBetweenCountsWholeDays)
{
    // The order of the arguments does not matter; both calls give the 29 days of February 2024,
    // without a sign.
    EXPECT_EQ(sys::daysBetween(QDate(2024, 3, 1), QDate(2024, 2, 1)), 29);
    EXPECT_EQ(sys::daysBetween(QDate(2024, 2, 1), QDate(2024, 3, 1)), 29);
    EXPECT_EQ(sys::daysBetween(QDate(1899, 12, 1), QDate(1900, 1, 1)), 31);
    const QDateTime noon(QDate(2024, 1, 1), QTime(12, 0));
    // 23 hours and 59 minutes is no whole day yet, while exactly 24 hours counts as one.
    EXPECT_EQ(sys::daysBetween(noon, QDateTime(QDate(2024, 1, 2), QTime(11, 59))), 0);
    EXPECT_EQ(sys::daysBetween(QDateTime(QDate(2024, 1, 2), QTime(12, 0)), noon), 1);
    // Across day 0 the serials -1.75 and 0.25 are only half a day apart.
    EXPECT_EQ(sys::daysBetween(QDateTime(QDate(1899, 12, 29), QTime(18, 0)),
                  QDateTime(QDate(1899, 12, 30), QTime(6, 0))),
        0);
}
