/*
 * Checks a mutex that processes share by name, regardless of letter case, through a lock file. For
 * the cross-process cases the test program starts a copy of itself, steered by two environment
 * variables; the copy reports "held" or "busy" on its standard output and is then killed by the
 * test. The lock file lies in the session folder or, when XDG_RUNTIME_DIR is unset, in a folder of
 * the account under the temporary folder, which ScopedEnv and WithoutRuntimeDir arrange. The last
 * test blocks these paths on purpose and expects a LockError.
 */
#include "platform/sys/namedmutex.h"

#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using sys::NamedMutex;

namespace {

// The order travels in the environment because that can be read during static initialisation,
// before main() receives any arguments.
const char* const childRole = "ZENTARA_SYS_TEST_CHILD";
const char* const childMutexName = "ZENTARA_SYS_TEST_MUTEX";

// The cross-process tests start this test program again as the holder of a mutex. That
// copy takes the mutex before main(), says whether it got it, and waits to be killed; it
// never runs the tests themselves.
[[maybe_unused]] const bool holderRan = [] {
    // In an ordinary run the variable is not set, so the initialiser ends here and the tests go
    // on.
    if (qgetenv(childRole) != "mutex-holder")
        return false;
    NamedMutex mutex(qEnvironmentVariable(childMutexName));
    std::printf(mutex.isOwned() ? "held\n" : "busy\n");
    // Standard output is a pipe here and therefore buffered; without the flush the parent would
    // wait in vain while this process sleeps.
    std::fflush(stdout);
    // The limit ends a holder whose parent died before killing it.
    QThread::sleep(60);
    // Returning would let start-up continue into main() and run the tests in the copy.
    std::_Exit(0);
}();

// Starts a holder of `name` in another process and waits until it reports.
QByteArray startHolder(QProcess& holder, const QString& name)
{
    // The new environment replaces the inherited one, so it starts as a full copy. The child needs
    // the same XDG_RUNTIME_DIR to look for the lock in the same folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childRole), QStringLiteral("mutex-holder"));
    env.insert(QString::fromLatin1(childMutexName), name);
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(), {});
    // A failure or timeout gives an empty answer, which equals neither "held" nor "busy" and so
    // fails the caller's comparison.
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

    // The killed process cannot clean up: its lock must vanish with it while the lock file stays
    // behind. Hence an existing file alone must not count as a held mutex.
    holder.kill();
    // The lock may last until the process has really ended, so the checks below must wait for
    // that.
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
        // The scope ends this failed attempt before the other process tries, so the later checks
        // also show that its destructor left the first holder's lock alone.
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
    // The temporary gives the mutex up again at the end of the statement.
    EXPECT_TRUE(NamedMutex(QStringLiteral("QUVOYA")).isOwned());
}

TEST(NamedMutex, AnyNameStaysInsideTheLockFolder)
{
    const QString folder = QFileInfo(NamedMutex::lockFilePath(QStringLiteral("x"))).path();
    // Holds when the test run has a session folder, that is, when XDG_RUNTIME_DIR is set.
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Separators and ".." must not lead out of the folder. The last name takes 600 bytes in UTF-8,
    // so it has to be shortened to fit the 255 bytes checked below.
    const QStringList names = {QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"),
        QStringLiteral(".."), QStringLiteral("Zażółć:*?"), QString(300, u'ą')};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(NamedMutex::lockFilePath(name));
        EXPECT_EQ(file.path(), folder);
        EXPECT_LE(file.fileName().toUtf8().size(), 255);
        NamedMutex mutex(name);
        EXPECT_TRUE(mutex.isOwned());
        // The upper-case form must reach the same lock, also for Polish letters such as ż and ć.
        EXPECT_TRUE(NamedMutex::isHeld(name.toUpper()));
    }
    // Merely replacing the slash with an underscore would make two different names share one lock.
    EXPECT_NE(NamedMutex::lockFilePath(QStringLiteral("a/b")),
        NamedMutex::lockFilePath(QStringLiteral("a_b")));
    EXPECT_THROW(NamedMutex{QString()}, sys::Error);
}

namespace {

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old state is read in the initialiser list, before the
    // body changes it.
    ScopedEnv(const char* name, const QByteArray* value)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Tells an unset variable from one set to an empty text, as qgetenv returns an empty array for
    // both.
    bool had_;
    QByteArray old_;
};

// No session folder: the lock goes to this account's own folder in the temporary folder.
struct WithoutRuntimeDir {
    // The order of the members matters: the folder must exist before its path goes into TMPDIR,
    // and destruction in reverse restores the environment before the folder is deleted.
    QTemporaryDir temp;
    QByteArray tempPath = QFile::encodeName(temp.path());
    ScopedEnv tmp{"TMPDIR", &tempPath};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", nullptr};

    QString accountFolder() const
    {
        return QDir(temp.path()).filePath(QStringLiteral("zentara-locks-%1").arg(::getuid()));
    }
};

} // namespace

TEST(NamedMutex, WithoutSessionFolderTheLockBelongsToTheAccount)
{
    WithoutRuntimeDir env;
    ASSERT_TRUE(env.temp.isValid());
    const QString path = NamedMutex::lockFilePath(QStringLiteral("QuvoYD"));
    EXPECT_EQ(QFileInfo(path).path(), env.accountFolder());

    NamedMutex first(QStringLiteral("QuvoYD"));
    ASSERT_TRUE(first.isOwned());
    EXPECT_TRUE(QFileInfo::exists(path));
    struct stat folder { };
    // lstat looks at the entry itself, so a symbolic link in place of the folder would not pass
    // for it.
    ASSERT_EQ(::lstat(QFile::encodeName(env.accountFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_uid, ::getuid());
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(NamedMutex(QStringLiteral("QUVOYD")).alreadyExists());
    EXPECT_TRUE(NamedMutex::isHeld(QStringLiteral("quvoyd")));

    // A folder left open to others is closed again before it is used.
    first.release();
    ASSERT_EQ(::chmod(QFile::encodeName(env.accountFolder()).constData(), 0777), 0);
    EXPECT_TRUE(NamedMutex(QStringLiteral("QuvoYD")).isOwned());
    ASSERT_EQ(::lstat(QFile::encodeName(env.accountFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// Each way the lock cannot be reached is an error with a Polish message naming the file,
// never a crash and never a silent "free".
TEST(NamedMutex, UnusableLockFileIsAnError)
{
    // Returns the message of a LockError, or an empty text if nothing was thrown; an exception of
    // another type passes through and fails the test.
    const auto lockError = [](const std::function<void()>& use) -> QString {
        try {
            use();
        } catch (const sys::LockError& error) {
            return error.message();
        }
        return {};
    };

    {
        WithoutRuntimeDir env;
        // A plain file takes the place of the account's lock folder, so the folder can be neither
        // created nor used.
        QFile squatter(env.accountFolder());
        ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
        squatter.close();
        const QString message = lockError([] { NamedMutex mutex(QStringLiteral("QuvoYD")); });
        EXPECT_TRUE(message.contains(QStringLiteral("Folder blokad programu")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(env.accountFolder())));
    }
    {
        const QString path = NamedMutex::lockFilePath(QStringLiteral("Zajęta nazwa"));
        // A directory under the lock file's own name cannot be opened for writing. It lies in the
        // real lock folder, so it is removed again below.
        ASSERT_TRUE(QDir().mkpath(path));
        const QString message = lockError([] { NamedMutex mutex(QStringLiteral("Zajęta nazwa")); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można utworzyć pliku blokady programu")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(QDir().rmdir(path));
    }
    {
        // A link to itself cannot be opened by anyone, root included.
        const QString path = NamedMutex::lockFilePath(QStringLiteral("Pętla"));
        ASSERT_TRUE(QFile::link(path, path));
        const QString message = lockError([] { NamedMutex::isHeld(QStringLiteral("Pętla")); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można otworzyć pliku blokady programu")))
            << message.toStdString();
        EXPECT_FALSE(lockError([] { NamedMutex mutex(QStringLiteral("Pętla")); }).isEmpty());
        // A link left behind would make QFile::link fail in the next run.
        EXPECT_TRUE(QFile::remove(path));
    }
    EXPECT_FALSE(lockError([] { NamedMutex{QString()}; }).isEmpty());
}
