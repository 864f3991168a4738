/*
 * Looks up what kind of entry a name has and reads whole regular files up to a size limit. A read
 * examines the name, opens it, examines the open descriptor again and then copies blocks until the
 * end, so a change between two steps is still caught. Failures leave as exceptions with Polish
 * messages built by the helpers below: a plain Error when a system call fails, a RefusedFileError
 * when the entry has the wrong kind or size.
 */
#include "platform/sys/regularfile.h"

#include "platform/sys/descriptor.h"
#include "platform/sys/formats.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

QString shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    // Only a mode taken with lstat can match here, since stat reports the link's target.
    if (S_ISLNK(mode))
        return EntryKind::Link;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    return EntryKind::Special;
}

QString reasonOf(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do odczytu");
    case ENOENT:
        return QStringLiteral("plik nie istnieje");
    case EIO:
        return QStringLiteral("błąd odczytu z urządzenia (dysku lub udziału sieciowego)");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("program ma otwartych zbyt wiele plików");
    default:
        return QStringLiteral("błąd odczytu (Szczegóły: %1)")
            .arg(QString::fromLocal8Bit(std::strerror(systemError)));
    }
}

Error notRead(const QString& fileName, int systemError)
{
    return Error(QStringLiteral("Nie można odczytać pliku „%1”: %2.")
                     .arg(shown(fileName), reasonOf(systemError)));
}

RefusedFileError refused(const QString& fileName, EntryKind kind)
{
    return RefusedFileError(
        QStringLiteral("Nie można odczytać pliku „%1”: to nie jest zwykły plik, lecz %2.")
            .arg(shown(fileName), entryKindText(kind)),
        kind);
}

// Polish needs three forms of the noun, as in 1 bajt, 2 bajty, 5 bajtów.
QString bytes(qint64 count)
{
    return countOf(
        count, QStringLiteral("bajt"), QStringLiteral("bajty"), QStringLiteral("bajtów"));
}

// For a file that grew during reading, the size is only what had arrived when the read stopped,
// not the file's full length.
RefusedFileError tooLarge(const QString& fileName, qint64 size, qint64 maxBytes)
{
    return RefusedFileError(
        QStringLiteral("Nie można odczytać pliku „%1”: ma %2, więcej niż %3, ile może mieć.")
            .arg(shown(fileName), bytes(size), bytes(maxBytes)),
        EntryKind::File, size);
}

} // namespace

EntryKind entryKind(const QString& fileName)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(fileName).constData(), &info) == 0)
        return kindOf(info.st_mode);
    // ENOTDIR means that a part of the path above the name is not a folder, so nothing can stand
    // under it.
    if (errno == ENOENT || errno == ENOTDIR)
        return EntryKind::Missing;
    throw Error(QStringLiteral("Nie można sprawdzić, co jest pod nazwą „%1”: %2.")
                    .arg(shown(fileName), reasonOf(errno)));
}

QString entryKindText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Link:
        return QStringLiteral("dowiązanie symboliczne");
    case EntryKind::Folder:
        return QStringLiteral("folder");
    case EntryKind::Special:
        return QStringLiteral("plik specjalny (potok, gniazdo lub urządzenie)");
    case EntryKind::Missing:
    case EntryKind::File:
        break;
    }
    return {};
}

QByteArray readRegularFile(const QString& fileName, qint64 maxBytes, Links links)
{
    const QByteArray native = QFile::encodeName(fileName);
    // A pipe, a socket or a device is not opened at all: opening some of
    // them has effects of its own. The check on the open descriptor below
    // catches what changed in between.
    struct stat seen { };
    // A link whose target is gone fails with ENOENT under Follow, but is refused as a link under
    // Refuse.
    const bool follow = links == Links::Follow;
    if ((follow ? ::stat(native.constData(), &seen) : ::lstat(native.constData(), &seen)) != 0)
        throw notRead(fileName, errno);
    if (!S_ISREG(seen.st_mode))
        throw refused(fileName, kindOf(seen.st_mode));
    // Without waiting: a pipe put under the name meanwhile opens at once.
    const int fd = ::open(native.constData(),
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // The name was no link at the lstat above, so it was replaced since. Under Follow the same
        // error means links that lead in a circle, and is reported as a failed read.
        if (errno == ELOOP && !follow)
            throw refused(fileName, EntryKind::Link);
        throw notRead(fileName, errno);
    }
    const Descriptor file(fd);
    struct stat opened { };
    if (::fstat(file.get(), &opened) != 0)
        throw notRead(fileName, errno);
    if (!S_ISREG(opened.st_mode))
        throw refused(fileName, kindOf(opened.st_mode));
    // A file of exactly maxBytes passes. Checking before the reserve below also keeps that
    // allocation within the limit.
    if (opened.st_size > maxBytes)
        throw tooLarge(fileName, opened.st_size, maxBytes);
    QByteArray content;
    content.reserve(qsizetype(opened.st_size));
    char block[65536];
    // The size seen above is no promise, so only a read of zero bytes ends the loop. With a limit
    // of 100000, a file grown to 140000 gives 65536 bytes, then 65536 more, and the sum 131072 is
    // refused.
    for (;;) {
        const ssize_t got = ::read(file.get(), block, sizeof block);
        if (got < 0) {
            // A signal arrived before any data was read, so nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            throw notRead(fileName, errno);
        }
        if (got == 0)
            break;
        // A file that grows while it is read is read no further than allowed.
        if (content.size() + got > maxBytes)
            throw tooLarge(fileName, content.size() + got, maxBytes);
        content.append(block, qsizetype(got));
    }
    return content;
}

} // namespace sys
