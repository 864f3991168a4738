/*
 * The constructor opens or creates the companion file and then polls for an exclusive lock on it,
 * without blocking in the kernel, until it succeeds or throws; the destructor closes the
 * descriptor, which releases the lock. A constructed object therefore holds the lock for its whole
 * life.
 */
#include "platform/sys/filelock.h"

#include "platform/sys/error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sys {
FileLock::FileLock(const QString& fileName)
{
    const QString lockName = lockFileOf(fileName);
    fd_ = ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw Error(QStringLiteral("Nie można otworzyć pliku blokady %1: %2.")
                        .arg(QDir::toNativeSeparators(lockName), fileErrorReason(errno)));
    // Zeroed l_start and l_len cover the whole file however long it grows, and open file
    // description locks require l_pid to be 0.
    struct flock whole { };
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    QDeadlineTimer deadline(10000);
    // An open file description's lock, unlike a process's, is not dropped when
    // another descriptor of the same file in this process closes.
    while (::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
        // Saved at once, because close() and the text building below may change errno.
        const int error = errno;
        const bool held = error == EAGAIN || error == EACCES || error == EINTR;
        if (!held || deadline.hasExpired()) {
            ::close(fd_);
            throw Error(held
                    ? QStringLiteral("Plik %1 jest zablokowany przez inny program.")
                          .arg(QDir::toNativeSeparators(fileName))
                    : QStringLiteral("Nie można zablokować pliku blokady %1: %2.")
                          .arg(QDir::toNativeSeparators(lockName), fileErrorReason(error)));
        }
        QThread::usleep(500);
    }
}

QString FileLock::lockFileOf(const QString& fileName)
{
    return fileName + QStringLiteral(".lock");
}

FileLock::~FileLock()
{
    ::close(fd_);
}

} // namespace sys
