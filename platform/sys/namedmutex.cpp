#include "platform/sys/namedmutex.h"

#include "platform/sys/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

QString describe(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString lastSystemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// Without a session folder the locks live in a folder of this account inside the shared
// temporary folder: one lock file name for all accounts would let the first account's file
// (mode 0600) lock every other account out. The folder must be a real directory owned by
// this account and closed to others, else another account could hold or replace our locks.
QString accountLockFolder()
{
    const uid_t uid = ::getuid();
    const QString path
        = QDir(QDir::tempPath()).filePath(QStringLiteral("zentara-locks-%1").arg(uid));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw LockError(QStringLiteral("Nie można utworzyć folderu blokad programu %1: %2")
                            .arg(describe(path), lastSystemError()));
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0)
        throw LockError(QStringLiteral("Nie można odczytać folderu blokad programu %1: %2")
                            .arg(describe(path), lastSystemError()));
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid)
        throw LockError(QStringLiteral("Folder blokad programu %1 nie jest folderem tego "
                                       "użytkownika. Usuń go i uruchom program ponownie.")
                            .arg(describe(path)));
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw LockError(QStringLiteral("Nie można zamknąć folderu blokad programu %1 przed "
                                       "innymi użytkownikami: %2")
                            .arg(describe(path), lastSystemError()));
    return path;
}

QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return accountLockFolder();
}

// Percent-encoding leaves only letters, digits and "-._~", so the name can never carry a
// separator; a name too long for a file name is replaced by its hash.
QString fileNameFor(const QString& name)
{
    if (name.isEmpty())
        throw LockError(QStringLiteral("Pusta nazwa blokady programu."));
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name.toCaseFolded()));
    if (encoded.size() > 180)
        encoded = QString::fromLatin1(
            QCryptographicHash::hash(encoded.toLatin1(), QCryptographicHash::Sha256).toHex());
    return QStringLiteral("quvomax-mutex-%1.lock").arg(encoded);
}

int openLockFile(const QString& path, int flags)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Tries the lock once; false when another descriptor holds it.
bool tryLock(int fd, int operation, const QString& path)
{
    int rc;
    do
        rc = ::flock(fd, operation | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    const QString reason = lastSystemError();
    ::close(fd);
    throw LockError(QStringLiteral("Nie można zablokować pliku blokady programu %1: %2")
                        .arg(describe(path), reason));
}

} // namespace

QString NamedMutex::lockFilePath(const QString& name)
{
    return QDir(lockFolder()).filePath(fileNameFor(name));
}

NamedMutex::NamedMutex(const QString& name)
    : name_(name)
{
    const QString path = lockFilePath(name);
    const int fd = openLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0)
        throw LockError(QStringLiteral("Nie można utworzyć pliku blokady programu %1: %2")
                            .arg(describe(path), lastSystemError()));
    if (tryLock(fd, LOCK_EX, path)) {
        fd_ = fd;
    } else {
        alreadyExisted_ = true;
        ::close(fd);
    }
}

NamedMutex::~NamedMutex()
{
    release();
}

void NamedMutex::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool NamedMutex::isHeld(const QString& name)
{
    const QString path = lockFilePath(name);
    const int fd = openLockFile(path, O_RDONLY);
    if (fd < 0) {
        // No file: nobody has ever taken the name in this folder.
        if (errno == ENOENT)
            return false;
        throw LockError(QStringLiteral("Nie można otworzyć pliku blokady programu %1: %2")
                            .arg(describe(path), lastSystemError()));
    }
    const bool free = tryLock(fd, LOCK_SH, path);
    ::close(fd);
    return !free;
}

} // namespace sys
