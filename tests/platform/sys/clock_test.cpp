/*
 * Checks that sys::FixedClock replaces the current time while it lives, and that the end of an
 * inner clock brings back the outer one.
 */
#include "platform/sys/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedClockNestsAndRestores)
{
    const QDate real = sys::today();
    {
        sys::FixedClock outer(QDate(2024, 2, 29));
        EXPECT_EQ(sys::today(), QDate(2024, 2, 29));
        {
            sys::FixedClock inner(QDateTime(QDate(2000, 1, 1), QTime(8, 30)));
            EXPECT_EQ(sys::now(), QDateTime(QDate(2000, 1, 1), QTime(8, 30)));
        }
        EXPECT_EQ(sys::today(), QDate(2024, 2, 29));
    }
    // Not an equality, since midnight may pass during the test.
    EXPECT_GE(sys::today(), real);
}
