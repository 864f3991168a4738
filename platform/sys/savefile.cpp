#include "platform/sys/savefile.h"

#include "platform/sys/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sys {
namespace {

std::function<int(const QString&)>& failureSeam()
{
    static std::function<int(const QString&)> fails;
    return fails;
}

const QString OldContentsStayed
    = QStringLiteral("Dotychczasowa zawartość pliku pozostała bez zmian.");

Error notWritten(const QString& fileName, int systemError, const QString& details)
{
    const QString rarer = QStringLiteral("błąd zapisu");
    const QString reason = systemError != 0 ? fileErrorReason(systemError, rarer)
        : details.isEmpty()                 ? rarer
                            : QStringLiteral("%1 (Szczegóły: %2)").arg(rarer, details);
    return Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2. %3")
                     .arg(QDir::toNativeSeparators(fileName), reason, OldContentsStayed));
}

// What the rename did reaches the disk with the folder's entry; until then a
// power cut may bring back the old file, or none. The file already holds the
// new contents, so a failure here has nothing to undo, and some file systems
// do not sync folders at all: it is not reported.
void syncFolderOf(const QString& fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

SaveFile::SaveFile(const QString& fileName)
    : file_(fileName)
{
    // A folder under the name would take no file; say so rather than the
    // engine's word for a failed rename at the end.
    if (QFileInfo(fileName).isDir())
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": pod tą nazwą jest folder.")
                        .arg(QDir::toNativeSeparators(fileName)));
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly))
        fail(errno);
}

SaveFile::~SaveFile() = default;

void SaveFile::write(const QByteArray& bytes)
{
    errno = 0;
    if (file_.write(bytes) != bytes.size())
        fail(errno);
}

QString SaveFile::temporaryFileName()
{
    if (!writtenByName_) {
        writtenByName_ = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("zentara-XXXXXX")));
        if (!writtenByName_->open())
            throw notWritten(file_.fileName(), errno, writtenByName_->errorString());
        // The writer opens it by its name; an open handle here would only
        // see the file as it was.
        writtenByName_->close();
    }
    return writtenByName_->fileName();
}

void SaveFile::commit()
{
    if (writtenByName_) {
        QFile written(writtenByName_->fileName());
        errno = 0;
        if (!written.open(QIODevice::ReadOnly))
            throw notWritten(file_.fileName(), errno, written.errorString());
        while (!written.atEnd()) {
            const QByteArray chunk = written.read(1 << 20);
            if (chunk.isEmpty() && written.error() != QFileDevice::NoError)
                throw notWritten(file_.fileName(), errno, written.errorString());
            write(chunk);
        }
    }
    // What is still buffered is written first: QSaveFile's commit does not
    // notice a failure of that last write, and would give the file its name
    // cut short, or empty. It syncs the data too but disregards the result: a
    // file the disk did not take must not replace the old one.
    errno = 0;
    if (!file_.flush())
        fail(errno);
    int synced = ::fdatasync(file_.handle()) == 0 ? 0 : errno;
    // A file system that cannot sync (some shares) says so; it writes through.
    if (synced == EINVAL || synced == ENOSYS || synced == ENOTSUP)
        synced = 0;
    if (const auto& fails = failureSeam())
        if (const int error = fails(file_.fileName()))
            synced = error;
    if (synced != 0)
        fail(synced);
    errno = 0;
    if (!file_.commit())
        fail(errno);
    syncFolderOf(file_.fileName());
}

void SaveFile::fail(int systemError)
{
    const QString name = QDir::toNativeSeparators(file_.fileName());
    // The system's word for a full disk would be English; the user needs to
    // know it is the disk, not the program, and that the old file is whole.
    // Qt's resource error of an open file is its word for a full disk; before
    // the file is open it may mean too many open files.
    if (systemError == ENOSPC || systemError == EDQUOT
        || (file_.isOpen() && file_.error() == QFileDevice::ResourceError))
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku. %2")
                        .arg(name, OldContentsStayed));
    throw notWritten(file_.fileName(), systemError, file_.errorString());
}

void saveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    SaveFile file(fileName);
    file.write(bytes);
    file.commit();
}

void setSaveFileFailure(std::function<int(const QString& fileName)> fails)
{
    failureSeam() = std::move(fails);
}

} // namespace sys
