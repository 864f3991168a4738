#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryFile;

namespace sys {

// A file written whole or not at all. What is written goes to a temporary
// file beside it, which takes the file's name only at commit(); until then,
// and after any failure, whatever stood under the name stays as it was and
// the temporary file goes. The data reaches the disk before the rename, and
// the folder's entry after it. Every failure throws sys::Error naming the
// file and the reason in Polish, and saying that the old contents stayed.
class SaveFile {
public:
    explicit SaveFile(const QString& fileName);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // For writers that take a device; what they fail to write shows at commit().
    QIODevice& device() { return file_; }
    void write(const QByteArray& bytes);
    // For writers that take only a file name (a library, a printer): a
    // temporary file of the system's temporary folder for them to write whole;
    // commit() takes what it then holds as the file's contents. It goes with
    // this object.
    QString temporaryFileName();
    void commit();

private:
    [[noreturn]] void fail(int systemError);

    QSaveFile file_;
    std::unique_ptr<QTemporaryFile> writtenByName_;
};

// `bytes` as the whole of the file, as SaveFile writes it.
void saveWholeFile(const QString& fileName, const QByteArray& bytes);

// For tests only: while set, a commit of a file for which `fails` answers a
// system error number (ENOSPC, EIO) fails as if syncing its data to the disk,
// the last step before the file takes its name, had reported that error; 0
// lets the commit go on. An empty function ends it.
void setSaveFileFailure(std::function<int(const QString& fileName)> fails);

} // namespace sys
