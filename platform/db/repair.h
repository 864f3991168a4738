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
    // checked: not a finding about the data.
    bool busy = false;
    // Why the repair failed: the engine's message, or the first problems the
    // integrity check listed. Empty when it succeeded.
    QStringList problems;
};

// Rebuilds every index of the database of the data folder `folder` and then
// runs the engine's integrity check on it; ok only when the check finds
// nothing. Works on a connection of its own, so it also repairs a file that
// the program's sessions cannot read any more. A folder without a database
// file has nothing to repair and counts as repaired; no file is created.
DatabaseRepairResult repairDatabase(const QString& folder);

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
