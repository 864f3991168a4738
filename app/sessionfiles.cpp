#include "app/sessionfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The full paths of the entries of the mask's folder that match its pattern; a
// folder that is missing or unreadable has none. Qt matches name filters
// without regard to case unless asked otherwise; "*.*" means every name, also
// one without a dot, as it always did on the family's systems.
QStringList matchingPaths(const QString& mask, QDir::Filters kinds)
{
    const QFileInfo info(mask);
    QDir dir(info.path());
    const QString pattern = info.fileName();
    dir.setNameFilters({pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern});
    dir.setFilter(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList paths;
    for (const QString& name : dir.entryList())
        paths << dir.filePath(name);
    return paths;
}

} // namespace

bool DeleteSessionFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return true;
    const QString extension = info.suffix().toUpper();
    if (extension != QStringLiteral("NET") && extension != QStringLiteral("LCK")
        && extension != QStringLiteral("DB"))
        return true;
    return QFile::remove(path);
}

bool DeleteSessionFiles(const QString& mask)
{
    for (const QString& path : matchingPaths(mask, QDir::AllEntries))
        DeleteSessionFile(path);
    return true;
}

bool DeleteFileQuietly(const QString& path)
{
    return QFile::remove(path);
}

bool ClearFolderFiles(const QString& mask)
{
    // A link in place of the folder points where the module left nothing of
    // its own: whatever is there stays.
    if (QFileInfo(QFileInfo(mask).path()).isSymLink())
        return false;
    bool all = true;
    for (const QString& path : matchingPaths(mask, QDir::AllEntries))
        all = DeleteFileQuietly(path) && all;
    return all;
}

void DeleteFirmLockFiles(const QString& mask)
{
    for (const QString& firm : matchingPaths(mask, QDir::Dirs)) {
        const QDir module(QDir(firm).filePath(QStringLiteral("YD")));
        DeleteSessionFiles(module.filePath(QStringLiteral("*.NET")));
        DeleteSessionFiles(module.filePath(QStringLiteral("*.LCK")));
    }
}
