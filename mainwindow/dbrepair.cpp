#include "mainwindow/dbrepair.h"

#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/schema.h"

#include <QFileInfo>

namespace {

// SQLite's primary result codes of a damaged file.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

// The integrity check lists at most this many problems; the user needs the
// first few to tell the administrator, not a page of them.
constexpr int reportedProblems = 5;

} // namespace

bool IsDamagedDatabaseError(const db::DatabaseError& error)
{
    return error.primaryCode() == sqliteCorrupt || error.primaryCode() == sqliteNotADatabase;
}

TDatabaseRepairResult RepairFolderDatabase(const QString& folder)
{
    TDatabaseRepairResult result;
    result.folder = folder;
    const QString file = db::databasePath(folder);
    if (folder.isEmpty() || !QFileInfo(file).isFile()) {
        result.ok = true;
        return result;
    }
    try {
        auto connection = db::engine::openSqlite(file);
        connection->exec(QStringLiteral("REINDEX"));
        auto check = connection->prepare(
            QStringLiteral("PRAGMA integrity_check(%1)").arg(reportedProblems));
        while (check->step()) {
            const QString line = check->columnText(0);
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                result.problems.append(line);
        }
        check->reset();
    } catch (const db::DatabaseError& error) {
        result.problems.append(
            error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    }
    result.ok = result.problems.isEmpty();
    return result;
}
