#include "admin/loginbackoff.h"

#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>

#include <barrier>
#include <thread>
#include <vector>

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
        backoff.beginTryAndWait(i % 2 == 0 ? QStringLiteral("jan") : QStringLiteral(" JAN "));
    }
    EXPECT_EQ(recorded.waits, (QList<qint64>{1000, 2000, 4000}));

    LoginBackoff backoff(dir.path());
    EXPECT_EQ(backoff.failures(QStringLiteral("Jan")), 6);
    // The time since the last wrong try counts towards the wait.
    recorded.pass(5000);
    backoff.beginTryAndWait(QStringLiteral("JAN"));
    EXPECT_EQ(recorded.waits.last(), 3000);
    EXPECT_EQ(backoff.failures(QStringLiteral("JAN")), 7);
    // Another identifier, even one nobody has, has a count of its own.
    backoff.beginTryAndWait(QStringLiteral("EWA"));
    EXPECT_EQ(recorded.waits.size(), 4);
    // A right password ends the count.
    backoff.recordSuccess(QStringLiteral("jan"));
    EXPECT_EQ(backoff.failures(QStringLiteral("JAN")), 0);
    backoff.beginTryAndWait(QStringLiteral("JAN"));
    EXPECT_EQ(recorded.waits.size(), 4);
}

// Tries at once from several workstations are all counted, and each waits as
// the count it found asks: after the one before it, not beside it.
TEST(LoginBackoff, TriesAtOnceAreAllCountedAndQueued)
{
    test::TempDir dir;
    const sys::FixedClock clock(QDateTime(QDate(2019, 3, 4), QTime(8, 0)));
    constexpr int workstations = 12;
    constexpr int triesEach = 5;
    std::barrier start(workstations);
    std::vector<std::vector<qint64>> waits(workstations);
    std::vector<std::thread> threads;
    for (int w = 0; w < workstations; ++w)
        threads.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int i = 0; i < triesEach; ++i)
                waits[w].push_back(
                    LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN")).count());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(LoginBackoff(dir.path()).failures(QStringLiteral("ADMIN")), workstations * triesEach);
    // With the clock standing, the n-th try waits for all before it: the
    // sum of the delays, at most an hour.
    QList<qint64> all;
    for (const auto& list : waits)
        all.append(QList<qint64>(list.begin(), list.end()));
    std::sort(all.begin(), all.end());
    QList<qint64> expected;
    qint64 sum = 0;
    for (int n = 0; n < workstations * triesEach; ++n) {
        sum = std::min<qint64>(sum + LoginBackoff::delayAfter(n).count() * 1000, 3600 * 1000);
        expected.append(sum);
    }
    EXPECT_EQ(all, expected);
}

// A try whose count cannot be written is refused before its password is
// checked, telling the file and what to do; the old count stays.
TEST(LoginBackoff, ATryThatCannotBeCountedIsRefused)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("logowania.dat"));
    const auto refused = [&](const char* what) {
        try {
            LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN"));
            ADD_FAILURE() << what << ": the try was not refused";
        } catch (const sys::Error& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Hasła nie sprawdzono"))) << what;
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(file))) << what;
            EXPECT_TRUE(error.message().contains(QStringLiteral("zwolnij na nim miejsce"))) << what;
        }
    };
    LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN"));
    {
        const test::FailingSaves fullDisk(QStringLiteral("logowania.dat"));
        refused("full disk");
        EXPECT_THROW(LoginBackoff(dir.path()).recordSuccess(QStringLiteral("ADMIN")), sys::Error);
    }
    EXPECT_EQ(LoginBackoff(dir.path()).failures(QStringLiteral("ADMIN")), 1);

    // An immutable file, where the file system and the account allow one.
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), file}) == 0;
    };
    if (chattr("+i")) {
        refused("an immutable file");
        EXPECT_THROW(LoginBackoff(dir.path()).recordSuccess(QStringLiteral("ADMIN")), sys::Error);
        ASSERT_TRUE(chattr("-i"));
        EXPECT_EQ(LoginBackoff(dir.path()).failures(QStringLiteral("ADMIN")), 1);
    }

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    refused("a folder in its place");
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// A lock file that cannot be opened refuses the try too, naming the lock file
// in Polish, not the count beside it in the system's English.
TEST(LoginBackoff, ALockFileThatCannotBeOpenedIsNamed)
{
    test::TempDir dir;
    const QString lock = dir.file(QStringLiteral("logowania.dat.lock"));
    ASSERT_TRUE(QDir().mkdir(lock));
    try {
        LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN"));
        ADD_FAILURE() << "the try was not refused";
    } catch (const sys::Error& error) {
        const QString first = error.message().section(u'\n', 0, 0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("Hasła nie sprawdzono: nie można zablokować "
                                                    "pliku „%1”")
                                         .arg(QDir::toNativeSeparators(lock))))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("pod tą nazwą jest folder.")))
            << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QStringLiteral("Is a directory")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("logowania.dat"))));
}

// The count is its owner's alone, whatever the mask of the program writing it.
TEST(LoginBackoff, TheCountIsTheOwnersAlone)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("logowania.dat"));
    const auto othersMay = [&] {
        return QFile::permissions(file)
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther);
    };
    LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN"));
    EXPECT_EQ(othersMay(), 0);
    // One an earlier version left readable by all is made owner-only.
    ASSERT_TRUE(QFile::setPermissions(file,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));
    LoginBackoff(dir.path()).beginTry(QStringLiteral("ADMIN"));
    EXPECT_EQ(othersMay(), 0);
    EXPECT_EQ(LoginBackoff(dir.path()).failures(QStringLiteral("ADMIN")), 2);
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
