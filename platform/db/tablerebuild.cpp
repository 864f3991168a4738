#include "platform/db/tablerebuild.h"

#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

#include <QStringList>

namespace db {

void rebuildTable(Session& session, const QString& folderPath, const TableDef& table)
{
    const QString schema = session.attach(folderPath);
    // The rows wait in a copy while the table is made anew.
    const QString prefix = quoteIdentifier(schema) + QLatin1Char('.');
    const QString name = prefix + quoteIdentifier(table.name());
    const QString copy = prefix + quoteIdentifier(table.name() + QStringLiteral("_kopia"));
    engine::Connection& connection = session.connection();
    connection.exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(copy, name));
    connection.exec(QStringLiteral("DROP TABLE %1").arg(name));
    for (const QString& statement : table.createStatements(schema))
        connection.exec(statement);
    QStringList columns;
    for (const ColumnDef& column : table.columns())
        columns << quoteIdentifier(column.name);
    connection.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                        .arg(name, columns.join(QStringLiteral(", ")), copy));
    connection.exec(QStringLiteral("DROP TABLE %1").arg(copy));
    session.refreshSchema();
}

bool runRebuildStep(Session& session, const QString& folderPath, int version,
    void (*registerTables)(Catalogue&), const QString& name)
{
    return runUpgradeStep(session, folderPath, version, [&](Session& s) {
        Catalogue tables;
        registerTables(tables);
        rebuildTable(s, folderPath, *tables.find(name));
    });
}

} // namespace db
