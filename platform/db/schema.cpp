/*
 * Turns table definitions into SQLite statements, settles the journal mode of a folder's database,
 * and creates databases or raises their data version. Definitions built through TableDef are held
 * in a Catalogue, and createDatabase runs the statements of one folder kind in a single
 * transaction. openFolderDatabase passes each new connection through adoptJournalMode, which may
 * switch the mode, refuse the database, or note the folder in a process-wide record that
 * takeNetworkFolderNotice later turns into text. runUpgradeStep works on a Session instead and
 * stores the new version in the same transaction as the step.
 */
#include "platform/db/schema.h"

#include <QDir>
#include <QStringList>

#include "platform/db/engine.h"
#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/journalmode.h"
#include "platform/db/session.h"
#include "platform/db/structure.h"
#include "platform/db/transaction.h"
#include "platform/sys/networkfs.h"

namespace db {
namespace {

// Doubles the quotes inside the name, so a"b becomes "a""b" and stays one identifier whatever
// characters it holds.
QString quoteId(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Gives the type text that follows the column name in CREATE TABLE. A string of size 0 or less
// becomes VARCHAR(255). Unknown gives an empty text, which SQLite accepts as a column without a
// declared type.
QString declaredType(const ColumnDef& column)
{
    switch (column.type) {
    case FieldType::String:
        return QStringLiteral("VARCHAR(%1)").arg(column.size > 0 ? column.size : 255);
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::LargeInt:
        return QStringLiteral("BIGINT");
    case FieldType::AutoInc:
        // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so the key is
        // declared with the column itself; createStatements writes no key clause of its own.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Money:
        return QStringLiteral("MONEY");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    case FieldType::Unknown:
        break;
    }
    return QString();
}

const QString VersionTable = QStringLiteral("DataVersion");

} // namespace

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::SmallInt:
        return QStringLiteral("SmallInt");
    case FieldType::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Money:
        return QStringLiteral("Money");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    return QString();
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

// Boolean does not count as an integer here, nor as a number in isNumericType, which builds on
// this test.
bool isIntegerType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::LargeInt
        || type == FieldType::AutoInc;
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Money;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

TableDef::TableDef(const QString& name, FolderKind folder)
    : name_(name)
    , folder_(folder)
{
}

// Returns the table itself, so a definition can be written as one chain of calls. The order of the
// calls is the order of the columns in CREATE TABLE.
TableDef& TableDef::column(const QString& name, FieldType type, int size, bool required)
{
    columns_.push_back({name, type, size, required});
    return *this;
}

TableDef& TableDef::primaryKey(const QStringList& fields)
{
    // Replaces the whole key, while column and index add to what is already there.
    primaryKey_ = fields;
    return *this;
}

TableDef& TableDef::index(const QString& name, const QStringList& fields, bool unique,
    bool descending, bool caseInsensitive)
{
    return index(IndexDef{name, fields, unique, descending, caseInsensitive});
}

TableDef& TableDef::index(const IndexDef& index)
{
    indexes_.push_back(index);
    return *this;
}

// Ignores case, as SQLite does for column names. The pointer refers to the table's own entry, so
// it must not outlive the table.
const ColumnDef* TableDef::findColumn(const QString& name) const
{
    for (const ColumnDef& column : columns_) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

const IndexDef* TableDef::findIndex(const QString& name) const
{
    for (const IndexDef& index : indexes_) {
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    }
    return nullptr;
}

// Gives the CREATE TABLE first and then the indexes, which need the table to exist. IF NOT EXISTS
// lets the statements run again over a database that has them, but a table already there keeps its
// old columns. An empty schema leaves the names unqualified.
QStringList TableDef::createStatements(const QString& schema) const
{
    const QString prefix = schema.isEmpty() ? QString() : quoteId(schema) + QLatin1Char('.');
    QStringList columns;
    for (const ColumnDef& column : columns_) {
        QString text = quoteId(column.name) + QLatin1Char(' ') + declaredType(column);
        // PL, like PL_NOCASE below, is not built into SQLite, so the connection that runs the
        // statements must have it registered.
        if (isTextType(column.type))
            text += QStringLiteral(" COLLATE PL");
        columns << text;
    }
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1%2 (%3)")
                      .arg(prefix, quoteId(name_), columns.join(QStringLiteral(", ")));

    auto indexStatement = [&](const QString& indexName, const IndexDef& index) {
        QStringList parts;
        for (const QString& field : index.fields) {
            const ColumnDef* column = findColumn(field);
            // A known field takes the spelling of its column definition; an unknown one is quoted
            // as given and gets no collation.
            QString part = quoteId(column ? column->name : field);
            if (column && isTextType(column->type))
                part += index.caseInsensitive ? QStringLiteral(" COLLATE PL_NOCASE")
                                              : QStringLiteral(" COLLATE PL");
            // SQLite wants the direction after the collation: a text field Nazwisko in a
            // descending, case-insensitive index becomes "Nazwisko" COLLATE PL_NOCASE DESC.
            if (index.descending)
                part += QStringLiteral(" DESC");
            parts << part;
        }
        // The schema goes before the index name only; SQLite accepts none after ON and looks for
        // the table in the index's own database.
        return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2%3 ON %4 (%5)")
            .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), prefix, quoteId(indexName),
                quoteId(name_), parts.join(QStringLiteral(", ")));
    };

    for (const auto& [indexName, index] : namedIndexes(*this))
        statements << indexStatement(indexName, index);
    return statements;
}

// The catalogue is built on the first call, so code running during static initialisation can
// already use it.
Catalogue& Catalogue::global()
{
    static Catalogue catalogue;
    return catalogue;
}

// A table with an equal key is replaced where it stands: adding osoby.db after Osoby leaves one
// entry in the old position. The order matters because createDatabase creates tables in it.
void Catalogue::add(const TableDef& table)
{
    for (TableDef& existing : tables_) {
        if (tableKey(existing.name()) == tableKey(table.name())) {
            existing = table;
            return;
        }
    }
    tables_.push_back(table);
}

const TableDef* Catalogue::find(const QString& name) const
{
    const QString key = tableKey(name);
    for (const TableDef& table : tables_) {
        if (tableKey(table.name()) == key)
            return &table;
    }
    return nullptr;
}

// The pointers refer to the catalogue's own entries and are no longer valid once clear has run.
std::vector<const TableDef*> Catalogue::tables(FolderKind folder) const
{
    std::vector<const TableDef*> result;
    for (const TableDef& table : tables_) {
        if (table.folder() == folder)
            result.push_back(&table);
    }
    return result;
}

std::vector<const TableDef*> Catalogue::tables() const
{
    std::vector<const TableDef*> result;
    for (const TableDef& table : tables_)
        result.push_back(&table);
    return result;
}

void Catalogue::clear()
{
    tables_.clear();
}

// Gives the form in which table names are compared. Lowering the case first lets one suffix test
// catch any spelling: " Osoby.DB " becomes "osoby.db" and then "osoby".
QString tableKey(const QString& name)
{
    QString key = name.trimmed().toLower();
    if (key.endsWith(QLatin1String(".db")))
        key.chop(3);
    return key;
}

QString databaseFileName()
{
    return QStringLiteral("zentara.db");
}

QString databasePath(const QString& folder)
{
    return QDir(folder).filePath(databaseFileName());
}

namespace {

// What takeNetworkFolderNotice has to tell, gathered as journal modes are chosen. Each path is set
// by the first folder that fits and is not overwritten, and told stays true for the life of the
// process.
struct NetworkFolders {
    QString first;
    // The first folder on a local disk whose database was found in the
    // rollback journal and kept in it.
    QString keptInRollback;
    bool told = false;
};

NetworkFolders& networkFolders()
{
    static NetworkFolders folders;
    return folders;
}

QString modeInForce(engine::Connection& connection, const QString& prefix)
{
    auto read = connection.prepare(QStringLiteral("PRAGMA %1journal_mode").arg(prefix));
    const QString mode = read->step() ? read->columnText(0).toUpper() : QString();
    read->reset();
    return mode;
}

// A database into which nothing has been written has 0 pages. If no row comes back the answer is
// false, so adoptJournalMode leaves a local database in the mode it has.
bool isEmptyDatabase(engine::Connection& connection, const QString& prefix)
{
    auto read = connection.prepare(QStringLiteral("PRAGMA %1page_count").arg(prefix));
    const bool empty = read->step() && read->columnInteger(0) == 0;
    read->reset();
    return empty;
}

// Sets the mode and gives the one in force after, which is the old one when
// the engine could not switch: it leaves WAL only when no other connection
// has the database open.
QString switchJournalMode(
    engine::Connection& connection, const QString& prefix, const QString& mode)
{
    try {
        auto set = connection.prepare(QStringLiteral("PRAGMA %1journal_mode=%2").arg(prefix, mode));
        set->step();
        set->reset();
    } catch (const DatabaseError& error) {
        // Another connection holds the database: the mode stays as it was,
        // which the reading back tells.
        if (!isBusy(error))
            throw;
    }
    return modeInForce(connection, prefix);
}

} // namespace

// Chooses WAL for a local disk and the rollback journal for a network one, since WAL needs memory
// shared by processes on one machine. Asking about a network folder also records it for the user
// notice, so the call is more than a plain query.
QString journalMode(const QString& folderPath)
{
    if (!sys::isOnNetworkFilesystem(folderPath))
        return QStringLiteral("WAL");
    NetworkFolders& folders = networkFolders();
    if (folders.first.isEmpty())
        folders.first = QDir::toNativeSeparators(folderPath);
    return QStringLiteral("DELETE");
}

// Returns the mode in force afterwards, which need not be the wanted one. On a local disk, a new
// database goes to WAL, while one with pages in the rollback journal stays as it is and its folder
// is noted. On a network disk, a database in WAL is switched to DELETE, and the call throws if it
// remains in WAL.
QString adoptJournalMode(
    engine::Connection& connection, const QString& schema, const QString& folderPath)
{
    const QString prefix = quoteId(schema) + QLatin1Char('.');
    const QString wanted = journalMode(folderPath);
    const bool wantsWal = wanted == QLatin1String("WAL");
    QString inForce = modeInForce(connection, prefix);
    // A database in the rollback journal is switched to WAL only while it has
    // no page yet: workstations may be using it through a share, and would go
    // on through a shared memory that the share cannot share.
    if ((inForce == QLatin1String("WAL")) != wantsWal
        && (!wantsWal || isEmptyDatabase(connection, prefix)))
        inForce = switchJournalMode(connection, prefix, wanted);
    if (wantsWal && inForce != QLatin1String("WAL")) {
        NetworkFolders& folders = networkFolders();
        if (folders.keptInRollback.isEmpty())
            folders.keptInRollback = QDir::toNativeSeparators(folderPath);
    } else if (!wantsWal && inForce == QLatin1String("WAL")) {
        throw HeldInWalError(
            DatabaseError(QStringLiteral(
                "Baza danych leży na dysku sieciowym, a program na innym komputerze ma ją "
                "otwartą z dysku lokalnego, w trybie, którego udział sieciowy nie przenosi: "
                "zmiany jednego komputera mogłyby zniszczyć zmiany drugiego. Proszę zamknąć "
                "program na komputerze, na którym leżą dane, i na każdym komputerze otwierać "
                "je przez udział sieciowy.")),
            databasePath(folderPath));
    }
    return inForce;
}

std::unique_ptr<engine::Connection> openFolderDatabase(const QString& folderPath)
{
    auto connection = engine::openSqlite(databasePath(folderPath));
    // "main" is SQLite's own name for the database a connection was opened on. The connection is
    // handed out only once its mode is settled; an exception here destroys it on the way out.
    adoptJournalMode(*connection, QStringLiteral("main"), folderPath);
    return connection;
}

// Gives its text once per process. A call with nothing to tell leaves told unset, so a folder
// opened later can still be reported; after a text has been given, later folders are not.
QString takeNetworkFolderNotice()
{
    NetworkFolders& folders = networkFolders();
    if (folders.told)
        return {};
    QStringList notice;
    if (!folders.first.isEmpty())
        notice << QStringLiteral(
            "Dane programu leżą na dysku sieciowym (%1). Program otwiera je w trybie "
            "odpowiednim dla udziału sieciowego. Z kilku komputerów można z nich korzystać "
            "tylko wtedy, gdy udział sieciowy obsługuje blokady plików; inaczej dane mogą "
            "zostać uszkodzone.")
                      .arg(folders.first);
    if (!folders.keptInRollback.isEmpty())
        notice << QStringLiteral(
            "Dane w folderze %1 są zapisane w trybie dysku sieciowego, w którym korzystają z "
            "nich komputery przez udział sieciowy; program pracuje z nimi w tym trybie, "
            "wolniejszym niż tryb dysku lokalnego. Komputer, na którym leżą dane, też powinien "
            "otwierać je przez udział sieciowy.")
                      .arg(folders.keptInRollback);
    if (notice.isEmpty())
        return {};
    folders.told = true;
    return notice.join(QStringLiteral("\n\n"));
}

// The tables, their indexes and the version row are created in one transaction. Run over an
// existing database, it adds the tables that are absent and leaves the others alone.
void createDatabase(FolderKind folder, const QString& folderPath, const Catalogue& catalogue)
{
    if (!QDir().mkpath(folderPath))
        throw DatabaseError(QStringLiteral("Nie można utworzyć folderu danych %1").arg(folderPath));
    auto connection = openFolderDatabase(folderPath);
    // IMMEDIATE takes the write lock at once, so another writer is met here, before any table has
    // been created, and not halfway through.
    connection->exec(QStringLiteral("BEGIN IMMEDIATE"));
    // Names the table being worked on, so that the handler can add it to an error from whichever
    // statement failed.
    QString current;
    try {
        for (const TableDef* table : catalogue.tables(folder)) {
            current = table->name();
            for (const QString& statement : table->createStatements())
                connection->exec(statement);
        }
        current = VersionTable;
        connection->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Version INTEGER NOT NULL)")
                             .arg(VersionTable));
        // The row goes in only when the table has none, so a database already at version 7 keeps
        // its 7, while a new one starts at 0.
        connection->exec(QStringLiteral("INSERT INTO %1 (Version) SELECT 0 WHERE NOT EXISTS "
                                        "(SELECT 1 FROM %1)")
                             .arg(VersionTable));
        connection->exec(QStringLiteral("COMMIT"));
    } catch (const DatabaseError& error) {
        // The engine has rolled back by itself on a full disk or an I/O
        // error; a rollback then would fail and hide the error that tells
        // the user what happened.
        if (connection->inTransaction()) {
            try {
                connection->exec(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError&) {
                // The first error is the one to report; the connection
                // closes as it leaves, which ends the transaction all the same.
            }
        }
        throw error.withContext(current, error.statement());
    }
}

// A database without the version table counts as version 0. So does an empty one, since MAX over
// no rows is NULL and converts to 0.
int dataVersion(Session& session, const QString& folderPath)
{
    const QString schema = session.attach(folderPath);
    if (!session.findTable(VersionTable, folderPath))
        return 0;
    return session
        .scalar(QStringLiteral("SELECT MAX(Version) FROM %1.%2").arg(quoteId(schema), VersionTable))
        .toInt();
}

// Runs the step only when the stored version is lower, and returns whether it ran. With data at 3,
// a call for 3 returns false, while a call for 4 runs the step and stores 4. A call for 6 would go
// straight from 3 to 6, so callers must make their calls in ascending order of version.
bool runUpgradeStep(Session& session, const QString& folderPath, int version,
    const std::function<void(Session&)>& step)
{
    const QString schema = session.attach(folderPath);
    Transaction transaction(session);
    if (!session.findTable(VersionTable, folderPath)) {
        session.execSql(QStringLiteral("CREATE TABLE %1.%2 (Version INTEGER NOT NULL)")
                            .arg(quoteId(schema), VersionTable));
        session.execSql(QStringLiteral("INSERT INTO %1.%2 (Version) VALUES (0)")
                            .arg(quoteId(schema), VersionTable));
        // dataVersion looks the table up through findTable again, so the session's picture of the
        // schema is renewed before the version is read.
        session.refreshSchema();
    }
    if (dataVersion(session, folderPath) >= version)
        return false;
    step(session);
    // The number is raised only after the step has returned and is committed with its changes; an
    // exception from the step skips both this update and the commit.
    session.execSql(
        QStringLiteral("UPDATE %1.%2 SET Version = :v").arg(quoteId(schema), VersionTable),
        {{QStringLiteral("v"), version}});
    transaction.commit();
    // The step may have created or altered tables, so the session reads the schema anew before the
    // caller goes on.
    session.refreshSchema();
    return true;
}

} // namespace db
