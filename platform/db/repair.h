#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/error.h"

namespace db {

// What repairDatabase found in the database of one data folder.
struct DatabaseRepairResult {
    QString folder;
    bool ok = false;
    // Another connection held the database, so it was neither repaired nor
    // checked: not a finding about the data. So is one another computer
    // holds in WAL while the folder is reached through a share.
    bool busy = false;
    // The disk was full, or the file could not be read or written: the repair
    // stopped for want of its storage, which says nothing about the data.
    bool diskFull = false;
    bool ioError = false;
    // Why the repair failed: the engine's message, or the first problems the
    // integrity check listed. Empty when it succeeded.
    QStringList problems;
};

// Rebuilds every index of the database of the data folder `folder` and then
// runs the engine's integrity check on it; ok only when the check finds
// nothing. Works on a connection of its own (openFolderDatabase), so it also
// repairs a file that the program's sessions cannot read any more. A folder
// without a database file has nothing to repair and counts as repaired; no
// file is created. A database that is a folder or an empty file is lost, not
// repaired: it is reported, never rebuilt empty.
DatabaseRepairResult repairDatabase(const QString& folder);

// What stands where the database of a data folder should be. An empty file is
// what a cut copy or a full disk leaves; the engine would take it for a new,
// empty database.
enum class DatabaseFile { Missing, NotAFile, Empty, Present };
DatabaseFile databaseFileState(const QString& folder);

// Why the database of `folder` holds no data, in Polish and naming its file;
// empty when it is Present.
QString databaseFileProblem(const QString& folder);

// Throws a damage error naming the file, as a cut file gives, when the
// database of `folder` is there but is a folder or an empty file. A missing
// one is left to the caller, who knows whether it may be made.
void rejectHollowDatabase(const QString& folder);

// Runs `work` and reports whether it finished. An ordinary refusal of the
// dataset layer (a missing row, a busy file, a failed constraint) is swallowed
// and gives false; a damaged database is rethrown, so that the program's
// handler can offer the repair instead of treating damage as "no data".
template <class Work> bool ignoreOrdinaryErrors(Work&& work)
{
    try {
        work();
        return true;
    } catch (const DatabaseError& error) {
        if (error.isDamage())
            throw;
        return false;
    }
}

} // namespace db
