/*
 * Works out which tables and indexes of a catalogue a folder's database lacks, by name only: a
 * table with other columns still counts as present.
 */
#include "platform/db/structure.h"

#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"

namespace db {

// Index names share one namespace per SQLite schema, hence the table's name in front: table T with
// key A, B and index X gives T$primary, then T$X.
std::vector<std::pair<QString, IndexDef>> namedIndexes(const TableDef& table)
{
    std::vector<std::pair<QString, IndexDef>> named;
    const QString prefix = table.name() + QLatin1Char('$');
    const QStringList& key = table.primaryKeyFields();
    const ColumnDef* keyColumn = key.size() == 1 ? table.findColumn(key.first()) : nullptr;
    // A lone AutoInc key gets no $primary entry, as SQLite's rowid already serves it.
    const bool keyIsRowId = keyColumn && keyColumn->type == FieldType::AutoInc;
    if (!key.isEmpty() && !keyIsRowId)
        named.emplace_back(
            prefix + QStringLiteral("primary"), IndexDef{QString(), key, true, false, false});
    for (const IndexDef& index : table.indexes())
        named.emplace_back(prefix + index.name, index);
    return named;
}

QStringList missingStructure(
    Session& session, FolderKind folder, const QString& folderPath, const Catalogue& catalogue)
{
    // Attaching creates an empty file when there is none; every catalogue name is then missing.
    const QString schema = session.attach(folderPath);
    auto listed = session.connection().prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'index')")
            .arg(quoteIdentifier(schema)));
    QStringList present;
    while (listed->step())
        present << listed->columnText(0);
    QStringList missing;
    for (const TableDef* table : catalogue.tables(folder)) {
        // The table goes before its indexes, so the result lists them in an order fit for
        // creating.
        QStringList names{table->name()};
        for (const auto& index : namedIndexes(*table))
            names << index.first;
        // SQLite ignores ASCII case in names.
        for (const QString& name : names)
            if (!present.contains(name, Qt::CaseInsensitive))
                missing << name;
    }
    return missing;
}

} // namespace db
