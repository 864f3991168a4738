#pragma once

#include <QString>

namespace test {

// Damages the entries of an index in an SQLite database file so that reading
// through the index fails as malformed while the table's rows stay whole: the
// record header of every entry on the index's root page gets a size larger
// than the entry. The index must fit on its root page (a few dozen short
// keys). No connection may hold the file open.
void damageIndexEntries(const QString& databaseFile, const QString& indexName);

// Overwrites the file's header, so the engine no longer takes it for a database.
void damageDatabaseHeader(const QString& databaseFile);

// A table "Probe" with the index "idxProbeName" over `rows` names in the
// database of `folder` (created when missing), written and closed.
void createProbeTable(const QString& folder, int rows = 40);

} // namespace test
