#pragma once

#include <QString>
#include <QStringList>

// The module's folders as the registry names them, and the repair of its
// database folders: what the start-up and the firm change read and do before
// any window shows the result.

// A folder below `base`, built with the platform's separator; a registry
// value may carry either separator and a trailing one.
QString SubFolder(const QString& base, const QString& relative);

// Whether `a` and `b` name the same folder, whatever their separators.
bool SameFolder(const QString& a, const QString& b);

// The data folder of the firm numbered `number`, below RootPath.
QString FirmFolderOf(int number);

// Reads RootPath from the module's registry key and sets ModuleBinPath,
// DictionaryDbPath and HelpPath below it. False, with nothing set, when the
// key is missing.
bool ReadModuleRootPath();

// The registry keys ReadModuleFolders found, and the session's private folder.
struct ModuleFolders {
    bool moduleKey = false;
    bool adminKey = false;
    QString privateFolder;
};

// Reads the family's temporary folder (its default when the registry names
// none) and sets TempDbPath below it; then NetFileDir and SQLDataBaseDir from
// the module's key and AdminDataPath and AdminBinPath from the
// administration's key, each when its key exists.
ModuleFolders ReadModuleFolders();

// Repairs the database of each of `folders`, and of the folder of
// `damagedFile` when that is none of them. Returns one text per folder whose
// repair failed: the folder and its problems; empty when all went well.
QStringList RepairDatabaseFolders(QStringList folders, const QString& damagedFile);
