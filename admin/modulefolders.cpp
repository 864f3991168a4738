/*
 * Turns registry values below the machine root into the global folder paths, and runs the repair
 * of database folders. ReadModuleRootPath has to succeed before FirmFolderOf is called, since that
 * one builds on the RootPath it fills. ReadModuleFolders sets further globals and hands back in
 * ModuleFolders what has no global here. RepairDatabaseFolders stands apart and reads none of
 * them.
 */
#include "admin/modulefolders.h"

#include "common/globvar.h"
#include "common/moduleregistry.h"
#include "platform/db/repair.h"
#include "platform/sys/registry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The registry's key paths as the family names them, below the machine root.
const QString keyFamily = QStringLiteral("SOFTWARE\\Quvomax");
const QString keyAdmin = QStringLiteral("SOFTWARE\\Quvomax\\YA");

// The family's default folders when the registry names no temporary folder.
QString defaultFamilyTemp()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("QUVOMAX"));
}

} // namespace

// On Windows "C:\QV\" with "DATA/YD" first becomes "C:/QV/", loses its last slash, is joined and
// comes back as "C:\QV\DATA\YD".
QString SubFolder(const QString& base, const QString& relative)
{
    QString root = QDir::fromNativeSeparators(base.trimmed());
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return QDir::toNativeSeparators(root + QLatin1Char('/') + relative);
}

bool SameFolder(const QString& a, const QString& b)
{
    // Compares the cleaned texts without asking the disk, so neither folder has to exist;
    // cleanPath also drops a trailing slash.
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
        == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

QString FirmFolderOf(int number)
{
    // The number is padded to five digits: firm 12 gives DATA/F00012/YD.
    return SubFolder(RootPath, QStringLiteral("DATA/F%1/YD").arg(number, 5, 10, QLatin1Char('0')));
}

bool ReadModuleRootPath()
{
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    if (!registry.openKey(ModuleRegistryKey, false))
        return false;
    // There and back again turns mixed separators into the platform's one, the only one the loop
    // below looks for.
    RootPath = QDir::toNativeSeparators(
        QDir::fromNativeSeparators(registry.readString(QStringLiteral("RootPath")).trimmed()));
    while (RootPath.size() > 1 && RootPath.endsWith(QDir::separator()))
        RootPath.chop(1);
    ModuleBinPath = SubFolder(RootPath, QStringLiteral("BIN/YD"));
    DictionaryDbPath = SubFolder(RootPath, QStringLiteral("DATA/YD"));
    HelpPath = SubFolder(RootPath, QStringLiteral("HELP"));
    return true;
}

ModuleFolders ReadModuleFolders()
{
    ModuleFolders found;
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    QString tempDir;
    if (registry.openKey(keyFamily, false))
        tempDir = registry.readString(QStringLiteral("TempDir")).trimmed();
    // A missing key and a blank value both end here.
    if (tempDir.isEmpty())
        tempDir = defaultFamilyTemp();
    TempDbPath = SubFolder(tempDir, QStringLiteral("YD/TEMPDB"));
    found.privateFolder = SubFolder(tempDir, QStringLiteral("YD/YD"));
    // One registry object moves from key to key, so a key's values are read before the next
    // openKey.
    found.moduleKey = registry.openKey(ModuleRegistryKey, false);
    if (found.moduleKey) {
        NetFileDir = registry.readString(QStringLiteral("NetFileDir"));
        SQLDataBaseDir = registry.readString(QStringLiteral("SQLDataBaseDir"));
    }
    found.adminKey = registry.openKey(keyAdmin, false);
    if (found.adminKey) {
        const QString adminRoot = registry.readString(QStringLiteral("RootPath"));
        AdminDataPath = SubFolder(adminRoot, QStringLiteral("DATA/YA"));
        AdminBinPath = SubFolder(adminRoot, QStringLiteral("BIN/YA"));
    }
    return found;
}

QStringList RepairDatabaseFolders(QStringList folders, const QString& damagedFile)
{
    QStringList failures;
    // A file found damaged before the session knew its folder (the firm's
    // database at the login) is repaired as well.
    if (!damagedFile.isEmpty()) {
        const QString folder = QFileInfo(damagedFile).absolutePath();
        // Appended only when no listed folder matches, so that a folder is not repaired twice.
        if (std::none_of(folders.cbegin(), folders.cend(),
                [&folder](const QString& f) { return !f.isEmpty() && SameFolder(f, folder); }))
            folders.append(folder);
    }
    for (const QString& folder : folders) {
        const db::DatabaseRepairResult result = db::repairDatabase(folder);
        // A failure is noted and the loop goes on, so the remaining folders still get their
        // repair.
        if (!result.ok)
            failures.append(QDir::toNativeSeparators(folder) + QStringLiteral(":\r")
                + result.problems.join(QLatin1Char('\r')));
    }
    return failures;
}
