#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DatabaseError;
}

// The repair the exception handler offers when the engine reports a damaged
// database. Widget-free: the handler asks and reports, this does the work.

// Whether `error` is the engine's report of a damaged database file:
// corruption ("database disk image is malformed") or a file that is not a
// database at all.
bool IsDamagedDatabaseError(const db::DatabaseError& error);

struct TDatabaseRepairResult {
    QString folder;
    bool ok = false;
    // Why the repair failed: the engine's message, or the first problems the
    // integrity check listed. Empty when it succeeded.
    QStringList problems;
};

// Rebuilds every index of the database of the data folder `folder` and then
// runs the engine's integrity check on it; ok only when the check finds
// nothing. Works on a connection of its own, so it also repairs a file that
// the program's sessions cannot read any more. A folder without a database
// file has nothing to repair and counts as repaired; no file is created.
TDatabaseRepairResult RepairFolderDatabase(const QString& folder);
