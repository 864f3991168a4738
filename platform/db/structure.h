#pragma once

#include "platform/db/schema.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace db {

// Each index the database has of `table`, with its name there
// ("f0008Y&D$idxRok"): its primary index first, unless the key is the row's
// own, then the table's indexes in their order.
std::vector<std::pair<QString, IndexDef>> namedIndexes(const TableDef& table);

// The tables and indexes of the catalogue of that folder kind that the
// folder's database lacks, by name: what createDatabase would make. Reads
// only.
QStringList missingStructure(
    Session& session, FolderKind folder, const QString& folderPath, const Catalogue& catalogue);

} // namespace db
