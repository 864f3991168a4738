#pragma once

#include <QString>

namespace db {

class Catalogue;
class Session;
class TableDef;

// Makes a folder's table anew from its definition and copies its rows whole
// (the definition's columns, every one of which the old table has): the engine
// cannot change a column's declared width in place. The table's AUTOINCREMENT
// counter stays, so no new row takes a deleted row's key. An old table with a
// column the definition lacks is left as it is, and the error names the
// column. Meant for an upgrade step, inside its transaction.
void rebuildTable(Session& session, const QString& folderPath, const TableDef& table);

// The upgrade step to `version` (runUpgradeStep) that rebuilds the table
// `name` as the catalogue that `registerTables` fills defines it; the
// catalogue is made only when the step runs. True when it ran.
bool runRebuildStep(Session& session, const QString& folderPath, int version,
    void (*registerTables)(Catalogue&), const QString& name);

// Whether that step would change the table: the database is below `version`
// and a text column of its table is declared narrower than the definition
// has it. Reads only.
bool rebuildStepPending(Session& session, const QString& folderPath, int version,
    void (*registerTables)(Catalogue&), const QString& name);

} // namespace db
