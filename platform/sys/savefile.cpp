#include "platform/sys/savefile.h"

#include "platform/sys/error.h"

#include <QDir>
#include <QFileInfo>

namespace sys {

SaveFile::SaveFile(const QString& fileName)
    : file_(fileName)
{
    // A folder under the name would take no file; say so rather than the
    // engine's word for a failed rename at the end.
    if (QFileInfo(fileName).isDir())
        throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": pod tą nazwą jest folder.")
                        .arg(QDir::toNativeSeparators(fileName)));
    if (!file_.open(QIODevice::WriteOnly))
        fail();
}

void SaveFile::write(const QByteArray& bytes)
{
    if (file_.write(bytes) != bytes.size())
        fail();
}

void SaveFile::commit()
{
    // What is still buffered is written first: QSaveFile's commit does not
    // notice a failure of that last write, and would give the file its name
    // cut short.
    if (!file_.flush() || !file_.commit())
        fail();
}

void SaveFile::fail() const
{
    throw Error(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                    .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
}

void saveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    SaveFile file(fileName);
    file.write(bytes);
    file.commit();
}

} // namespace sys
