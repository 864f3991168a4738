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
#include <unistd.h>

namespace sys {
namespace {

QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

// Percent-encoding leaves only letters, digits and "-._~", so the name can never carry a
// separator; a name too long for a file name is replaced by its hash.
QString fileNameFor(const QString& name)
{
    if (name.isEmpty())
        throw Error(QStringLiteral("Pusta nazwa blokady programu."));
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
    const QString reason = QString::fromLocal8Bit(strerror(errno));
    ::close(fd);
    throw Error(QStringLiteral("Nie można zablokować pliku %1: %2")
                    .arg(QDir::toNativeSeparators(path), reason));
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
        throw Error(
            QStringLiteral("Nie można utworzyć pliku blokady %1: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno))));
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
    if (fd < 0)
        return false;
    const bool free = tryLock(fd, LOCK_SH, path);
    ::close(fd);
    return !free;
}

} // namespace sys
