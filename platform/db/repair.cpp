#include "platform/db/repair.h"

#include <QFileInfo>

#include "platform/db/engine.h"
#include "platform/db/engineerror.h"
#include "platform/db/schema.h"

namespace db {
namespace {

// The integrity check lists at most this many problems; the user needs the
// first few to tell the administrator, not a page of them.
constexpr int reportedProblems = 5;

} // namespace

DatabaseRepairResult repairDatabase(const QString& folder)
{
    DatabaseRepairResult result;
    result.folder = folder;
    const QString file = databasePath(folder);
    if (folder.isEmpty() || !QFileInfo(file).isFile()) {
        result.ok = true;
        return result;
    }
    try {
        auto connection = engine::openSqlite(file);
        connection->exec(QStringLiteral("REINDEX"));
        auto check = connection->prepare(
            QStringLiteral("PRAGMA integrity_check(%1)").arg(reportedProblems));
        while (check->step()) {
            const QString line = check->columnText(0);
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                result.problems.append(line);
        }
        check->reset();
    } catch (const DatabaseError& error) {
        result.busy = isBusy(error);
        result.problems.append(
            error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    }
    result.ok = result.problems.isEmpty();
    return result;
}

} // namespace db
