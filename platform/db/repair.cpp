/*
 * Classifies what stands at a data folder's database path and, when it is a file with content,
 * rebuilds its indexes and collects what the integrity check says. The state from
 * databaseFileState steers the rest: the message, the throwing guard and the repair all branch on
 * it, so repairDatabase opens the engine only for a file that is not empty. A DatabaseError raised
 * during the repair does not reach the caller but becomes flags and problem text in the result.
 */
#include "platform/db/repair.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/engine.h"
#include "platform/db/engineerror.h"
#include "platform/db/journalmode.h"
#include "platform/db/schema.h"

namespace db {
namespace {

// The integrity check lists at most this many problems; the user needs the
// first few to tell the administrator, not a page of them.
constexpr int reportedProblems = 5;

// The engine's primary result code of a file that is no database.
constexpr int sqliteNotADatabase = 26;

QString shownFile(const QString& folder)
{
    return QDir::toNativeSeparators(databasePath(folder));
}

} // namespace

DatabaseFile databaseFileState(const QString& folder)
{
    const QFileInfo info(databasePath(folder));
    // A symbolic link whose target is gone fails exists() yet still occupies the name, so it goes
    // on to NotAFile instead of Missing.
    if (!info.exists() && !info.isSymLink())
        return DatabaseFile::Missing;
    if (!info.isFile())
        return DatabaseFile::NotAFile;
    return info.size() == 0 ? DatabaseFile::Empty : DatabaseFile::Present;
}

QString databaseFileProblem(const QString& folder)
{
    switch (databaseFileState(folder)) {
    case DatabaseFile::Missing:
        return QStringLiteral("brak pliku bazy danych „%1”").arg(shownFile(folder));
    case DatabaseFile::NotAFile:
        return QStringLiteral("w miejscu pliku bazy danych „%1” jest folder lub inny obiekt, nie "
                              "plik; danych nie ma")
            .arg(shownFile(folder));
    case DatabaseFile::Empty:
        return QStringLiteral("plik bazy danych „%1” jest pusty (0 bajtów); danych nie ma")
            .arg(shownFile(folder));
    case DatabaseFile::Present:
        break;
    }
    return {};
}

void rejectHollowDatabase(const QString& folder)
{
    const DatabaseFile state = databaseFileState(folder);
    if (state != DatabaseFile::NotAFile && state != DatabaseFile::Empty)
        return;
    throw DatabaseFileError(
        DatabaseError(QString(), sqliteNotADatabase, databaseFileProblem(folder)),
        databasePath(folder));
}

DatabaseRepairResult repairDatabase(const QString& folder)
{
    DatabaseRepairResult result;
    result.folder = folder;
    // An empty folder name is caught first, because QDir takes an empty path for the working
    // directory and a database lying there would be repaired instead.
    const DatabaseFile state = folder.isEmpty() ? DatabaseFile::Missing : databaseFileState(folder);
    switch (state) {
    case DatabaseFile::Missing:
        result.ok = true;
        return result;
    case DatabaseFile::NotAFile:
    case DatabaseFile::Empty:
        result.problems.append(databaseFileProblem(folder));
        return result;
    case DatabaseFile::Present:
        break;
    }
    try {
        auto connection = openFolderDatabase(folder);
        // The rebuild comes before the check, so index faults it has cured are not listed as
        // problems.
        connection->exec(QStringLiteral("REINDEX"));
        auto check = connection->prepare(
            QStringLiteral("PRAGMA integrity_check(%1)").arg(reportedProblems));
        // A sound database gives the single row "ok"; otherwise the rows describe problems.
        while (check->step()) {
            const QString line = check->columnText(0);
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                result.problems.append(line);
        }
        check->reset();
    } catch (const DatabaseError& error) {
        // Problems listed before the error stay, and its text is added after them, so ok ends up
        // false even when none of the three flags is set.
        result.busy = isBusy(error);
        result.diskFull = error.isFullDisk();
        result.ioError = error.isIoError();
        result.problems.append(
            error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    }
    result.ok = result.problems.isEmpty();
    return result;
}

} // namespace db
