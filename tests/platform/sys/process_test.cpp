/*
 * Starts programs in two ways: against recorders, which log each call and answer with a set
 * result, and as real processes. Recorders nest by scope: the innermost takes the calls, and the
 * one around it takes over again when it ends. A real start only tells whether the program ran, so
 * a file it should make is polled for.
 */
#include "platform/sys/process.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

using sys::ProcessStarter;
using sys::RecordingProcessStarter;

namespace {

bool appearsWithin(const QString& path, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!QFileInfo::exists(path)) {
        // Existence is tested again after each sleep and before the deadline, so a file that
        // appears during the last 10 ms still counts.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

TEST(ProcessStarter, RecorderSeesCallsAndNestsRestoringThePrevious)
{
    RecordingProcessStarter outer;
    EXPECT_TRUE(ProcessStarter::start(
        QStringLiteral("/opt/quvo/admin"), {"/F", "/YD"}, QStringLiteral("/opt/quvo")));
    {
        RecordingProcessStarter inner(false);
        EXPECT_FALSE(sys::openWithDesktop(QStringLiteral("/pomoc/Płace.pdf")));
        ASSERT_EQ(inner.calls().size(), 1u);
        EXPECT_EQ(inner.calls()[0].program, QStringLiteral("xdg-open"));
        EXPECT_EQ(inner.calls()[0].arguments, QStringList({"/pomoc/Płace.pdf"}));
        inner.setResult(true);
        EXPECT_TRUE(ProcessStarter::start(QStringLiteral("payer")));
        EXPECT_EQ(inner.calls().size(), 2u);
    }
    // The two calls made while inner lived went to it alone, so outer still holds just its own
    // first one.
    ASSERT_EQ(outer.calls().size(), 1u);
    EXPECT_EQ(outer.calls()[0].program, QStringLiteral("/opt/quvo/admin"));
    EXPECT_EQ(outer.calls()[0].arguments, QStringList({"/F", "/YD"}));
    EXPECT_EQ(outer.calls()[0].workingDirectory, QStringLiteral("/opt/quvo"));
}

TEST(ProcessStarter, RealStartReportsWhetherTheProgramRan)
{
    EXPECT_TRUE(ProcessStarter::start(QStringLiteral("/bin/true")));
    EXPECT_FALSE(ProcessStarter::start(QStringLiteral("/nonexistent/quvomax-admin")));
    EXPECT_FALSE(ProcessStarter::start(QString()));
}

TEST(ProcessStarter, ArgumentsReachTheProgramUntouchedByAShell)
{
    // touch creates its arguments relative to the working directory; a shell would have
    // split the name, run the part after ';' and expanded '$HOME'.
    test::TempDir dir;
    const QString name = QStringLiteral("a b;touch c $HOME*");
    ASSERT_TRUE(ProcessStarter::start(QStringLiteral("touch"), {name}, dir.path()));
    // This wait must come before the two absence checks, which would otherwise pass merely because
    // touch had not run yet.
    EXPECT_TRUE(appearsWithin(dir.file(name), 5000));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("c"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a"))));
}
