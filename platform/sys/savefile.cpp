#include "platform/sys/savefile.h"

#include "platform/sys/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

namespace sys {
namespace {

std::function<bool(const QString&)>& failureSeam()
{
    static std::function<bool(const QString&)> fails;
    return fails;
}

Error notWritten(const QString& fileName, const QString& reason)
{
    return Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), reason));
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
            throw notWritten(file_.fileName(), writtenByName_->errorString());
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
        if (!written.open(QIODevice::ReadOnly))
            throw notWritten(file_.fileName(), written.errorString());
        while (!written.atEnd()) {
            const QByteArray chunk = written.read(1 << 20);
            if (chunk.isEmpty() && written.error() != QFileDevice::NoError)
                throw notWritten(file_.fileName(), written.errorString());
            write(chunk);
        }
    }
    // What is still buffered is written first: QSaveFile's commit does not
    // notice a failure of that last write, and would give the file its name
    // cut short, or empty.
    errno = 0;
    const auto& fails = failureSeam();
    if (fails && fails(file_.fileName())) {
        file_.cancelWriting();
        fail(ENOSPC);
    }
    if (!file_.flush() || !file_.commit())
        fail(errno);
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
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku. "
                                   "Dotychczasowa zawartość pliku pozostała bez zmian.")
                        .arg(name));
    throw notWritten(file_.fileName(), file_.errorString());
}

void saveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    SaveFile file(fileName);
    file.write(bytes);
    file.commit();
}

void setSaveFileFailure(std::function<bool(const QString& fileName)> fails)
{
    failureSeam() = std::move(fails);
}

} // namespace sys
