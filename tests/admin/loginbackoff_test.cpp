#include "admin/loginbackoff.h"

#include "platform/sys/clock.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// The waits asked for, each passing on the fixed clock as a real one would.
class RecordedWaits {
public:
    RecordedWaits()
        : clock_(QDateTime(QDate(2019, 3, 4), QTime(8, 0)))
        , wait_([this](std::chrono::milliseconds time) {
            waits.append(time.count());
            clock_.set(sys::now().addMSecs(time.count()));
        })
    {
    }
    void pass(qint64 msecs) { clock_.set(sys::now().addMSecs(msecs)); }

    QList<qint64> waits;

private:
    sys::FixedClock clock_;
    ScopedLoginWait wait_;
};

} // namespace

TEST(LoginBackoff, BeyondThreeWrongTriesEachWaitsTwiceAsLongAcrossStarts)
{
    test::TempDir dir;
    RecordedWaits recorded;
    for (int i = 0; i < 6; ++i) {
        // Every try is a new start of a program: the count is the file's.
        LoginBackoff backoff(dir.path());
        backoff.waitBeforeTry(QStringLiteral("jan"));
        backoff.recordFailure(QStringLiteral(" JAN "));
    }
    EXPECT_EQ(recorded.waits, (QList<qint64>{1000, 2000, 4000}));

    LoginBackoff backoff(dir.path());
    EXPECT_EQ(backoff.failures(QStringLiteral("Jan")), 6);
    // The time since the last wrong try counts towards the wait.
    recorded.pass(5000);
    backoff.waitBeforeTry(QStringLiteral("JAN"));
    EXPECT_EQ(recorded.waits.last(), 3000);
    // Another identifier, even one nobody has, has a count of its own.
    backoff.waitBeforeTry(QStringLiteral("EWA"));
    EXPECT_EQ(recorded.waits.size(), 4);
    // A right password ends the count.
    backoff.recordSuccess(QStringLiteral("jan"));
    EXPECT_EQ(backoff.failures(QStringLiteral("JAN")), 0);
    backoff.waitBeforeTry(QStringLiteral("JAN"));
    EXPECT_EQ(recorded.waits.size(), 4);
}

TEST(LoginBackoff, TheWaitGrowsToAnHourAndStaysThere)
{
    const struct {
        int failures;
        qint64 seconds;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {10, 128}, {14, 2048}, {15, 3600}, {40, 3600}};
    for (const auto& c : cases)
        EXPECT_EQ(LoginBackoff::delayAfter(c.failures).count(), c.seconds) << c.failures;
}
