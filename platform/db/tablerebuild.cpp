/*
 * Remakes a folder database's table from its definition, keeping its rows and its key counter.
 * rebuildTable refuses a table with unknown columns before it writes anything; then it moves the
 * rows to a copy, drops and recreates the table, moves the rows back and restores the counter. It
 * opens no transaction itself, so it relies on the upgrade step's one to make these statements all
 * or nothing. runRebuildStep runs it as such a step, and rebuildStepPending tells beforehand, from
 * the declared widths, whether the step has anything to widen.
 */
#include "platform/db/tablerebuild.h"

#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

#include <QDir>
#include <QStringList>
#include <optional>

namespace db {
namespace {

// The old table's columns that the definition lacks: the copy would leave
// their values behind.
QStringList unknownColumns(
    engine::Connection& connection, const QString& schema, const TableDef& table)
{
    auto columns
        = connection.prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                 .arg(quoteIdentifier(schema), quoteIdentifier(table.name())));
    QStringList unknown;
    while (columns->step()) {
        // table_info gives a row per column: position 1 is the name, position 2 the declared type.
        const QString column = columns->columnText(1);
        if (!table.findColumn(column))
            unknown << column;
    }
    return unknown;
}

// The table's AUTOINCREMENT counter, the last key given; none when the
// table has never had one.
std::optional<qint64> lastKeyGiven(
    engine::Connection& connection, const QString& prefix, const QString& table)
{
    auto exists = connection.prepare(
        QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE name = 'sqlite_sequence'").arg(prefix));
    // SQLite makes sqlite_sequence only with the first AUTOINCREMENT table, so reading it in a
    // database without one would be an error.
    if (!exists->step())
        return std::nullopt;
    exists->reset();
    // Table names ignore case in SQLite while text comparison does not, hence NOCASE: the stored
    // name may be spelled otherwise than the definition's.
    auto read = connection.prepare(
        QStringLiteral("SELECT seq FROM %1sqlite_sequence WHERE name = ?1 COLLATE NOCASE")
            .arg(prefix));
    read->bindText(1, table);
    std::optional<qint64> last;
    if (read->step())
        last = read->columnInteger(0);
    // Ends the read at once: SQLite refuses DROP TABLE while a SELECT on the same connection is
    // still active.
    read->reset();
    return last;
}

} // namespace

void rebuildTable(Session& session, const QString& folderPath, const TableDef& table)
{
    const QString schema = session.attach(folderPath);
    engine::Connection& connection = session.connection();
    if (const QStringList unknown = unknownColumns(connection, schema, table); !unknown.isEmpty())
        throw DatabaseError(
            QStringLiteral("Aktualizacja zatrzymana: tabela „%1” w pliku „%2” ma kolumny, których "
                           "ta wersja programu nie zna: %3. Przebudowa tabeli usunęłaby ich dane.")
                .arg(table.name(), QDir::toNativeSeparators(databasePath(folderPath)),
                    unknown.join(QStringLiteral(", "))));
    // The rows wait in a copy while the table is made anew.
    const QString prefix = quoteIdentifier(schema) + QLatin1Char('.');
    const QString name = prefix + quoteIdentifier(table.name());
    const QString copy = prefix + quoteIdentifier(table.name() + QStringLiteral("_kopia"));
    // Dropping the table drops its AUTOINCREMENT counter too, and a new row
    // would then take the Id of a deleted one, to which kept records still
    // point.
    const std::optional<qint64> last = lastKeyGiven(connection, prefix, table.name());
    // CREATE TABLE AS keeps names and values but no keys, constraints or indexes, which is enough
    // for a waiting place. It fails when a table of the copy's name already exists, before
    // anything is dropped.
    connection.exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(copy, name));
    connection.exec(QStringLiteral("DROP TABLE %1").arg(name));
    // The drop took the table's indexes and triggers along; only what these statements make comes
    // back.
    for (const QString& statement : table.createStatements(schema))
        connection.exec(statement);
    QStringList columns;
    for (const ColumnDef& column : table.columns())
        columns << quoteIdentifier(column.name);
    // Both sides name the columns, so the definition may order them otherwise than the old table
    // did. One arg() call fills both %2 marks with the same list.
    connection.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                        .arg(name, columns.join(QStringLiteral(", ")), copy));
    connection.exec(QStringLiteral("DROP TABLE %1").arg(copy));
    // If the last key given was 12 and the highest row left is 9, the counter now stands at 9 and
    // must go back to 12. With no rows left it may be missing, and an empty optional compares less
    // than any number.
    if (last && lastKeyGiven(connection, prefix, table.name()) < last) {
        // The copied rows set the counter to the highest key left, or none.
        auto forget = connection.prepare(
            QStringLiteral("DELETE FROM %1sqlite_sequence WHERE name = ?1 COLLATE NOCASE")
                .arg(prefix));
        forget->bindText(1, table.name());
        forget->step();
        // An insert after a delete works whether or not the counter had a row; sqlite_sequence has
        // no unique key that would stop a second row for the same table.
        auto keep = connection.prepare(
            QStringLiteral("INSERT INTO %1sqlite_sequence (name, seq) VALUES (?1, ?2)")
                .arg(prefix));
        keep->bindText(1, table.name());
        keep->bindInteger(2, *last);
        keep->step();
    }
    session.refreshSchema();
}

bool runRebuildStep(Session& session, const QString& folderPath, int version,
    void (*registerTables)(Catalogue&), const QString& name)
{
    return runUpgradeStep(session, folderPath, version, [&](Session& s) {
        Catalogue tables;
        registerTables(tables);
        // registerTables must register `name`, as the definition found is dereferenced at once.
        rebuildTable(s, folderPath, *tables.find(name));
    });
}

bool rebuildStepPending(Session& session, const QString& folderPath, int version,
    void (*registerTables)(Catalogue&), const QString& name)
{
    const QString schema = session.attach(folderPath);
    if (dataVersion(session, folderPath) >= version || !session.findTable(name, folderPath))
        return false;
    Catalogue tables;
    registerTables(tables);
    const TableDef& table = *tables.find(name);
    auto columns
        = session.connection().prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                           .arg(quoteIdentifier(schema), quoteIdentifier(name)));
    while (columns->step()) {
        const ColumnDef* defined = table.findColumn(columns->columnText(1));
        int declared = 0;
        fieldTypeOfDeclared(columns->columnText(2), &declared);
        // A declared width of 20 against a defined size of 40 makes the step pending; 40 or 60
        // does not, nor does a column with no declared width (0).
        if (defined && defined->type == FieldType::String && declared > 0
            && declared < defined->size)
            return true;
    }
    return false;
}

} // namespace db
