#include "platform/sys/removetree.h"

#include "platform/sys/descriptor.h"
#include "platform/sys/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace sys {
namespace {

[[noreturn]] void notRemoved(const QString& path, int systemError)
{
    throw Error(QStringLiteral("Nie można usunąć „%1”: %2.")
                    .arg(QDir::toNativeSeparators(path), fileErrorReason(systemError)));
}

void removeEntry(int parent, const QByteArray& name, const QString& path);

// The names in the folder open as `folder`, read whole before any goes.
std::vector<QByteArray> entriesOf(int folder, const QString& path)
{
    const int listed = ::dup(folder);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        const int error = errno;
        if (listed >= 0)
            ::close(listed);
        notRemoved(path, error);
    }
    std::vector<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        notRemoved(path, error);
    return names;
}

// The entry `name` of the folder open as `parent`. Whatever is not a folder
// (a link to one too) is unlinked as it is; a folder is opened as a folder
// only, never through a link put in its place, emptied and removed.
void removeEntry(int parent, const QByteArray& name, const QString& path)
{
    if (::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT)
        return;
    const int unlinkError = errno;
    const int fd
        = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;
        notRemoved(path, unlinkError);
    }
    {
        const Descriptor folder(fd);
        for (const QByteArray& entry : entriesOf(folder.get(), path))
            removeEntry(folder.get(), entry, path + u'/' + QFile::decodeName(entry));
    }
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        notRemoved(path, errno);
}

} // namespace

void removeTree(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(clean);
    const QString name = info.fileName();
    if (path.trimmed().isEmpty() || name.isEmpty())
        throw Error(QStringLiteral("Nie można usunąć „%1”: to nie jest plik ani folder, który "
                                   "program może usunąć.")
                        .arg(QDir::toNativeSeparators(path)));
    // The folders above the name are the path as the user gave it, links
    // included; only the name itself is never followed.
    const int parent
        = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        notRemoved(clean, errno);
    }
    const Descriptor folder(parent);
    removeEntry(folder.get(), QFile::encodeName(name), clean);
}

} // namespace sys
