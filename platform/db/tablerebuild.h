#pragma once

#include <QString>

namespace db {

class Session;
class TableDef;

// Makes a folder's table anew from its definition and copies its rows whole
// (the definition's columns, every one of which the old table has): the engine
// cannot change a column's declared width in place. Meant for an upgrade step,
// inside its transaction.
void rebuildTable(Session& session, const QString& folderPath, const TableDef& table);

} // namespace db
