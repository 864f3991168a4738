#include "platform/sys/namedmutex.h"

#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using sys::NamedMutex;

namespace {

const char* const childRole = "ZENTARA_SYS_TEST_CHILD";
const char* const childMutexName = "ZENTARA_SYS_TEST_MUTEX";

// The cross-process tests start this test program again as the holder of a mutex. That
// copy takes the mutex before main(), says whether it got it, and waits to be killed; it
// never runs the tests themselves.
[[maybe_unused]] const bool holderRan = [] {
    if (qgetenv(childRole) != "mutex-holder")
        return false;
    NamedMutex mutex(qEnvironmentVariable(childMutexName));
    std::printf(mutex.isOwned() ? "held\n" : "busy\n");
    std::fflush(stdout);
    QThread::sleep(60);
    std::_Exit(0);
}();

// Starts a holder of `name` in another process and waits until it reports.
QByteArray startHolder(QProcess& holder, const QString& name)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childRole), QStringLiteral("mutex-holder"));
    env.insert(QString::fromLatin1(childMutexName), name);
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(), {});
    if (!holder.waitForStarted(10000) || !holder.waitForReadyRead(10000))
        return {};
    return holder.readLine().trimmed();
}

} // namespace

TEST(NamedMutex, SecondHolderSeesItUntilTheFirstIsKilled)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QuvoYD")), "held");

    EXPECT_TRUE(NamedMutex::isHeld(QStringLiteral("QuvoYD")));
    {
        NamedMutex second(QStringLiteral("quvoyd"));
        EXPECT_TRUE(second.alreadyExists());
        EXPECT_FALSE(second.isOwned());
    }
    EXPECT_FALSE(NamedMutex::isHeld(QStringLiteral("QUVOYA")));

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QFileInfo::exists(NamedMutex::lockFilePath(QStringLiteral("QuvoYD"))));

    EXPECT_FALSE(NamedMutex::isHeld(QStringLiteral("QuvoYD")));
    NamedMutex after(QStringLiteral("QuvoYD"));
    EXPECT_FALSE(after.alreadyExists());
    EXPECT_TRUE(after.isOwned());
}

TEST(NamedMutex, HolderInThisProcessBlocksOthersUntilReleased)
{
    NamedMutex first(QStringLiteral("QUVOYA"));
    ASSERT_TRUE(first.isOwned());
    ASSERT_FALSE(first.alreadyExists());
    {
        NamedMutex second(QStringLiteral("QUVOYA"));
        EXPECT_TRUE(second.alreadyExists());
    }
    QProcess holder;
    EXPECT_EQ(startHolder(holder, QStringLiteral("Quvoya")), "busy");
    holder.kill();
    holder.waitForFinished(10000);

    // The probe does not take the mutex, nor does a failed attempt disturb the holder.
    EXPECT_TRUE(NamedMutex::isHeld(QStringLiteral("QUVOYA")));
    EXPECT_TRUE(NamedMutex::isHeld(QStringLiteral("QUVOYA")));
    first.release();
    EXPECT_FALSE(NamedMutex::isHeld(QStringLiteral("QUVOYA")));
    EXPECT_TRUE(NamedMutex(QStringLiteral("QUVOYA")).isOwned());
}

TEST(NamedMutex, AnyNameStaysInsideTheLockFolder)
{
    const QString folder = QFileInfo(NamedMutex::lockFilePath(QStringLiteral("x"))).path();
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QStringList names = {QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"),
        QStringLiteral(".."), QStringLiteral("Zażółć:*?"), QString(300, u'ą')};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(NamedMutex::lockFilePath(name));
        EXPECT_EQ(file.path(), folder);
        EXPECT_LE(file.fileName().toUtf8().size(), 255);
        NamedMutex mutex(name);
        EXPECT_TRUE(mutex.isOwned());
        EXPECT_TRUE(NamedMutex::isHeld(name.toUpper()));
    }
    EXPECT_NE(NamedMutex::lockFilePath(QStringLiteral("a/b")),
        NamedMutex::lockFilePath(QStringLiteral("a_b")));
    EXPECT_THROW(NamedMutex{QString()}, sys::Error);
}
