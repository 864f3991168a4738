/*
 * Gives a session one SQLite connection whose main database is in memory and attaches the database
 * file of each data folder to it under a short alias, so one statement can join tables of several
 * folders. Statement text given with a folder goes through a scanner that puts the alias before
 * table names, then to a cache of prepared statements, and its values are bound in one common
 * form. Inside a transaction that holds the lock, rows read can be kept under a key of text and
 * values, and they are served again only while the versions of the tables they came from stand
 * still. The table list and what is derived from it are loaded on demand and marked stale when a
 * folder is attached or detached. Before the connection goes, datasets are closed and statements
 * dropped, in that order.
 */
#include "platform/db/session.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/db/columnvalue.h"
#include "platform/db/dataset.h"
#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/journalmode.h"
#include "platform/db/statementreset.h"
#include "platform/expr/value.h"
#include "platform/sys/currency.h"

namespace db {
namespace {

// Called from the handler of `error`, a database file that cannot be attached
// or read: throws it naming the file, as the engine's text names only the
// alias the session gave it. An error that names its file already is thrown
// on as it is, whatever kind it is (a database held in WAL stays one).
[[noreturn]] void throwNamingFile(const DatabaseError& error, const QString& folder)
{
    // The bare throw passes on the exception being handled with its full type, so this function
    // works only while a handler is active. Throwing the parameter instead would cut a derived
    // error down to DatabaseError.
    if (dynamic_cast<const DatabaseFileError*>(&error))
        throw;
    throw DatabaseFileError(error, databasePath(folder));
}

// The list is built on first use, so a session created during static initialisation finds it
// ready. It holds plain pointers in order of creation, which find relies on.
std::vector<Session*>& sessions()
{
    static std::vector<Session*> list;
    return list;
}

// A value in the form it is bound in: null, integer, double, text or blob.
struct BoundValue {
    engine::ValueKind kind = engine::ValueKind::Null;
    qint64 integer = 0;
    double number = 0;
    QString text;
    // A date's or time's text, written here rather than made a QString: the
    // calculations bind and key thousands of them.
    char stamp[32];
    // Above 0 when the text lies in stamp, 0 when it lies in the QString, so a reader of a Text
    // value has to test this first. The buffer has room to spare: "2024-03-05 14:30:00.000" takes
    // 23 of its 32 bytes.
    qsizetype stampSize = 0;
    QByteArray blob;

    static BoundValue ofInteger(qint64 value)
    {
        BoundValue bound;
        bound.kind = engine::ValueKind::Integer;
        bound.integer = value;
        return bound;
    }
    static BoundValue ofFloat(double value)
    {
        BoundValue bound;
        bound.kind = engine::ValueKind::Float;
        bound.number = value;
        return bound;
    }
    static BoundValue ofText(QString value)
    {
        BoundValue bound;
        bound.kind = engine::ValueKind::Text;
        bound.text = std::move(value);
        return bound;
    }
    // A valid date, time or date-time by what `put` writes for it.
    template <typename T> static BoundValue ofStamp(const T& value, char* (*put)(char*, const T&))
    {
        // The kind stays Text and the size 0, so an invalid date is told apart from a null value,
        // which has kind Null.
        if (!value.isValid())
            return ofText(QString());
        BoundValue bound;
        bound.kind = engine::ValueKind::Text;
        // The writer returns the position after its last character, so the difference is the
        // length; no terminating zero is needed.
        bound.stampSize = put(bound.stamp, value) - bound.stamp;
        return bound;
    }
    static BoundValue ofBlob(QByteArray value)
    {
        BoundValue bound;
        bound.kind = engine::ValueKind::Blob;
        bound.blob = std::move(value);
        return bound;
    }
};

// Dates and times bind as their stored text (an invalid one as empty text),
// bool as 0/1, money as its double; anything else unnamed as its text.
BoundValue boundForm(const QVariant& value)
{
    // In Qt 6 isNull does not ask the value held: an empty variant or one made from a type alone
    // ends here, while an invalid QDate or a null QString goes on to the cases below and gets kind
    // Text.
    if (!value.isValid() || value.isNull())
        return {};
    // The commonest keys first, read in place.
    switch (value.typeId()) {
    case QMetaType::Int:
        return BoundValue::ofInteger(*static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return BoundValue::ofInteger(*static_cast<const qint64*>(value.constData()));
    default:
        break;
    }
    if (expr::isIntegral(value))
        return BoundValue::ofInteger(value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return BoundValue::ofInteger(value.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundValue::ofFloat(value.toDouble());
    case QMetaType::QDate:
        return BoundValue::ofStamp(*static_cast<const QDate*>(value.constData()), putStoredDate);
    case QMetaType::QTime:
        return BoundValue::ofStamp(*static_cast<const QTime*>(value.constData()), putStoredTime);
    case QMetaType::QDateTime:
        return BoundValue::ofStamp(
            *static_cast<const QDateTime*>(value.constData()), putStoredDateTime);
    case QMetaType::QByteArray:
        return BoundValue::ofBlob(value.toByteArray());
    case QMetaType::QString:
        return BoundValue::ofText(value.toString());
    default:
        break;
    }
    // The type id of a class registered at run time is no constant and cannot be a case label,
    // hence the comparison after the switch.
    if (value.metaType() == QMetaType::fromType<sys::Currency>())
        return BoundValue::ofFloat(value.value<sys::Currency>().toDouble());
    return BoundValue::ofText(value.toString());
}

// Folders are compared as text, so both sides have to pass through here: "/data/firm/../dict/"
// becomes "/data/dict". A relative path is taken from the current directory. Links are not
// followed and letter case counts.
QString canonicalFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Table names such as f0008Y&D are not plain SQL identifiers and need the quotes; a quote inside
// the name is doubled, so a"b gives "a""b".
QString quoteId(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Gives only the stem of an alias; attach adds a number when the stem is in use.
QString aliasBase(std::optional<FolderKind> kind)
{
    if (!kind)
        return QStringLiteral("db");
    switch (*kind) {
    case FolderKind::Administration:
        return QStringLiteral("adm");
    case FolderKind::Dictionary:
        return QStringLiteral("dict");
    case FolderKind::Firm:
        return QStringLiteral("firm");
    }
    return QStringLiteral("db");
}

// The ampersand and the dollar sign count as part of a name, so the scanner takes f0022Y&D as one
// word. Digits count too, and the caller has to rule them out for the first character.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '&';
}

} // namespace

// The variable is read once, at the first call, and later changes to it have no effect in the
// running process. Only the exact value "1" turns keeping off.
bool Session::keepsReads()
{
    static const bool keeps = qgetenv("ZENTARA_NO_KEPT_READS") != "1";
    return keeps;
}

// The session's own count is not enough: SQLite can roll a transaction back by itself after some
// errors, so the connection is asked as well. Callers repeat this test at each use and do not
// store its answer.
bool Session::readsMayBeKept() const
{
    return keepsReads() && transactionDepth_ > 0 && lockHeld_ && connection_
        && connection_->inTransaction();
}

// The parts are quoted one by one, so the dot stays outside the quotes, as in "firm"."f0008Y&D".
// Without a schema SQLite itself picks the database, searching the attached ones in their order.
QString TableRef::qualified() const
{
    return schema.isEmpty() ? quoteId(name) : quoteId(schema) + QLatin1Char('.') + quoteId(name);
}

Session::Session(const QString& name)
    : name_(name)
{
    sessions().push_back(this);
    open();
}

Session::~Session()
{
    // The loop runs over a copy, so it stays valid if a dataset leaves datasets_ while it is being
    // closed.
    const auto datasets = datasets_;
    for (Dataset* dataset : datasets) {
        dataset->close();
        dataset->doReleaseStatements();
        dataset->session_ = nullptr;
    }
    // Statements belong to the connection and have to be gone before it is closed. The datasets
    // let go of theirs in the loop above, the session's own go here.
    forgetStatements();
    connection_.reset();
    auto& list = sessions();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Session*> Session::all()
{
    return sessions();
}

// Searches from the newest session back, so of two sessions with the same name the later one is
// found. Letter case is ignored, and nullptr means no match.
Session* Session::find(const QString& name)
{
    const auto& list = sessions();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->name().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

// Serves both the first opening and a reopening: the folders remembered are attached again under
// the aliases they had, so a TableRef made before still names the right schema.
void Session::open()
{
    connection_ = engine::openSqlite(QStringLiteral(":memory:"));
    connection_->setBusyTimeout(busyTimeout_);
    for (const Folder& folder : folders_)
        attachFolder(folder);
    tablesLoaded_ = false;
}

void Session::attachFolder(const Folder& folder)
{
    // Tested first so that a missing folder is reported as such and not as the engine's failure to
    // open a file.
    if (!QFileInfo(folder.path).isDir())
        throw DatabaseError(QStringLiteral("Folder danych %1 nie istnieje").arg(folder.path));
    try {
        connection_->attach(databasePath(folder.path), folder.alias);
    } catch (const DatabaseError& error) {
        throwNamingFile(error, folder.path);
    }
    try {
        adoptJournalMode(*connection_, folder.alias, folder.path);
        // Both this setting and the cache size belong to one attached database on one connection,
        // so they have to be repeated at each attach.
        connection_->exec(
            QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(quoteId(folder.alias)));
        // A negative size counts KiB and not pages: 65536 KiB are 64 MiB for each attached
        // database.
        connection_->exec(QStringLiteral("PRAGMA %1.cache_size=-65536").arg(quoteId(folder.alias)));
    } catch (const DatabaseError& error) {
        // Not left attached half set up, so that the folder can be attached
        // again once what stood in the way is gone.
        try {
            connection_->detach(folder.alias);
        } catch (const DatabaseError&) {
            // The error above is the one the user has to act on.
        }
        throwNamingFile(error, folder.path);
    }
}

const Session::Folder* Session::folderByPath(const QString& path) const
{
    const QString canonical = canonicalFolder(path);
    for (const Folder& folder : folders_) {
        if (folder.path == canonical)
            return &folder;
    }
    return nullptr;
}

// Can be called again for the same folder: the alias it has is returned, and the kind given then
// is ignored.
QString Session::attach(const QString& folder, std::optional<FolderKind> kind)
{
    if (const Folder* existing = folderByPath(folder))
        return existing->alias;
    Folder entry{canonicalFolder(folder), QString(), kind};
    const QString base = aliasBase(kind);
    QString alias = base;
    auto taken = [&](const QString& name) {
        return std::any_of(
            folders_.begin(), folders_.end(), [&](const Folder& f) { return f.alias == name; });
    };
    // The counter is shared by all stems and does not go back. Starting from 0, a second firm
    // becomes firm1 and a second dictionary after it dict2.
    while (taken(alias))
        alias = base + QString::number(++aliasCounter_);
    entry.alias = alias;
    // A closed session only notes the folder, and open attaches it later. The entry is added after
    // attachFolder has succeeded, so a folder that fails leaves the list as it was.
    if (connection_)
        attachFolder(entry);
    folders_.push_back(entry);
    tablesLoaded_ = false;
    return alias;
}

void Session::detach(const QString& folder)
{
    const Folder* entry = folderByPath(folder);
    if (!entry)
        return;
    // Copied because entry points into folders_, whose elements are moved about by the removal
    // below while its predicate still compares with the path.
    const QString path = entry->path;
    const QString alias = entry->alias;
    const auto datasets = datasets_;
    for (Dataset* dataset : datasets) {
        // Datasets that name no folder stay open here, even if they read a table of it.
        if (!dataset->folder().isEmpty() && canonicalFolder(dataset->folder()) == path) {
            dataset->close();
            dataset->doReleaseStatements();
        }
    }
    // SQLite refuses to detach a database that a statement is still reading. The cached statements
    // are not sorted by folder, so all of them go.
    forgetStatements();
    if (connection_)
        connection_->detach(alias);
    folders_.erase(std::remove_if(folders_.begin(), folders_.end(),
                       [&](const Folder& f) { return f.path == path; }),
        folders_.end());
    tablesLoaded_ = false;
}

bool Session::isAttached(const QString& folder) const
{
    return folderByPath(folder) != nullptr;
}

QStringList Session::folders() const
{
    QStringList result;
    for (const Folder& folder : folders_)
        result << folder.path;
    return result;
}

// Never attaches anything, unlike findTable, and throws for a folder the session does not have.
QString Session::schemaOf(const QString& folder) const
{
    if (const Folder* entry = folderByPath(folder))
        return entry->alias;
    throw DatabaseError(
        QStringLiteral("Folder danych %1 nie jest dołączony do sesji %2").arg(folder, name_));
}

// An empty result has two meanings: the folder is not attached, or it was attached without a kind.
std::optional<FolderKind> Session::folderKind(const QString& folder) const
{
    if (const Folder* entry = folderByPath(folder))
        return entry->kind;
    return std::nullopt;
}

// Deactivating keeps folders_, so activating again restores the same databases. A call that
// changes nothing returns at once and leaves the datasets open.
void Session::setActive(bool active)
{
    if (active == isActive())
        return;
    if (active) {
        open();
        return;
    }
    const auto datasets = datasets_;
    for (Dataset* dataset : datasets) {
        dataset->close();
        dataset->doReleaseStatements();
    }
    forgetStatements();
    connection_.reset();
    // Closing the connection rolled back whatever transaction was open, so the nesting count
    // starts again from zero.
    transactionDepth_ = 0;
    ++generation_;
}

// More than a getter: it reopens a session that was set inactive and attaches its folders, and so
// it can throw.
engine::Connection& Session::connection()
{
    if (!connection_)
        open();
    return *connection_;
}

// A reference got from prepared or cachedStatement must not be used after this call.
void Session::forgetStatements()
{
    statements_.clear();
    idleStatements_.clear();
}

void Session::loadTables()
{
    // All four caches rest on the table list: resolved texts contain aliases and stored table
    // names, so keeping them over a reload could send a statement to a schema that is gone.
    tables_.clear();
    resolved_.clear();
    literalsResolved_.clear();
    described_.clear();
    engine::Connection& db = connection();
    for (const Folder& folder : folders_) {
        try {
            auto statement = db.prepare(
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'")
                    .arg(quoteId(folder.alias)));
            while (statement->step()) {
                const QString name = statement->columnText(0);
                // Tables of the same name in several folders gather under one key in the order the
                // folders were attached. A lookup without a folder takes the first of them.
                tables_[tableKey(name)].push_back({folder.alias, name});
            }
        } catch (const DatabaseError& error) {
            throwNamingFile(error, folder.path);
        }
    }
    // Set only after every folder was read. When one of them throws, the flag stays false and the
    // next lookup starts the load afresh.
    tablesLoaded_ = true;
    ++tablesLoads_;
}

// Only marks the list as stale; the next findTable loads it. The descriptions are cleared at once
// because describe answers from its cache without looking at that flag.
void Session::refreshSchema()
{
    tablesLoaded_ = false;
    described_.clear();
    forgetStatements();
    ++generation_;
}

std::optional<TableRef> Session::findTable(const QString& name, const QString& folder)
{
    QString schema;
    // A folder not yet attached is attached here as a side effect, without a kind. This has to
    // come before the test of tablesLoaded_, as attaching makes the list stale.
    if (!folder.isEmpty())
        schema = attach(folder);
    if (!tablesLoaded_)
        loadTables();
    const auto it = tables_.constFind(tableKey(name));
    if (it == tables_.constEnd())
        return std::nullopt;
    for (const Table& table : *it) {
        if (schema.isEmpty() || table.schema == schema)
            return TableRef{table.schema, table.name};
    }
    return std::nullopt;
}

TableRef Session::table(const QString& name, const QString& folder)
{
    if (auto found = findTable(name, folder))
        return *found;
    throw DatabaseError(folder.isEmpty()
            ? QStringLiteral("Tabela '%1' nie istnieje").arg(name)
            : QStringLiteral("Tabela '%1' nie istnieje w folderze %2").arg(name, folder),
        0, {}, name);
}

// Builds the definition from what SQLite reports about the table, not from the catalogue. The
// reference points into described_ and goes stale when loadTables or refreshSchema clears it.
const TableDef& Session::describe(const TableRef& table)
{
    const QString key = table.schema + QLatin1Char('.') + table.name;
    auto it = described_.find(key);
    if (it != described_.end())
        return *it;
    engine::Connection& db = connection();
    const QString schema = quoteId(table.schema);
    const QString quoted = QString(table.name).replace('\'', QStringLiteral("''"));
    // Firm stands in when the folder was attached without a kind.
    TableDef def(table.name, FolderKind::Firm);
    for (const Folder& folder : folders_) {
        if (folder.alias == table.schema && folder.kind)
            def = TableDef(table.name, *folder.kind);
    }
    QStringList keyColumns;
    {
        auto info = db.prepare(QStringLiteral("PRAGMA %1.table_info('%2')").arg(schema, quoted));
        std::vector<std::pair<int, QString>> pk;
        while (info->step()) {
            const QString name = info->columnText(1);
            int size = 0;
            FieldType type = fieldTypeOfDeclared(info->columnText(2), &size);
            // Position within the primary key, counted from 1; 0 means the column is no part of
            // it.
            const int pkOrder = int(info->columnInteger(5));
            if (pkOrder > 0)
                pk.emplace_back(pkOrder, name);
            def.column(name, type, size, info->columnInteger(3) != 0);
        }
        // Rows come in column order, not key order. With column A at key position 2 and B at 1,
        // sorting gives the key B, A.
        std::sort(pk.begin(), pk.end());
        for (const auto& [order, name] : pk)
            keyColumns << name;
    }
    // A single INTEGER key column is the row's key: an autoincrement field.
    if (keyColumns.size() == 1) {
        if (const ColumnDef* column = def.findColumn(keyColumns.first());
            column && column->type == FieldType::Integer) {
            // TableDef has no way to change a column, so the definition is built again in the same
            // order with that one type replaced. Only columns are carried over, so this has to
            // happen before the key and the indexes are added.
            TableDef rebuilt(def.name(), def.folder());
            for (const ColumnDef& c : def.columns())
                rebuilt.column(c.name, c.name == column->name ? FieldType::AutoInc : c.type, c.size,
                    c.required);
            def = rebuilt;
        }
    }
    def.primaryKey(keyColumns);
    const QString prefix = table.name + QLatin1Char('$');
    auto list = db.prepare(QStringLiteral("PRAGMA %1.index_list('%2')").arg(schema, quoted));
    std::vector<std::pair<QString, bool>> indexes;
    while (list->step())
        indexes.emplace_back(list->columnText(1), list->columnInteger(2) != 0);
    for (const auto& [indexName, unique] : indexes) {
        // Names beginning with sqlite_ are reserved for indexes SQLite makes itself for key and
        // unique constraints. The key is known from table_info already.
        if (indexName.startsWith(QLatin1String("sqlite_")))
            continue;
        IndexDef index;
        index.unique = unique;
        // Index names are unique within a whole SQLite database, so they carry the table name in
        // front: f0008Y&D$idxRok becomes idxRok. A name without that prefix is taken as it is.
        index.name = indexName.startsWith(prefix, Qt::CaseInsensitive)
            ? indexName.mid(prefix.size())
            : indexName;
        auto info
            = db.prepare(QStringLiteral("PRAGMA %1.index_xinfo('%2')")
                             .arg(schema, QString(indexName).replace('\'', QStringLiteral("''"))));
        while (info->step()) {
            // index_xinfo also lists columns that are stored but are no part of the key, such as
            // the row id at the end; their key flag is 0. A negative column number means the row
            // id or an expression, which has no field name to give.
            if (info->columnInteger(5) == 0 || info->columnKind(1) == engine::ValueKind::Null
                || info->columnInteger(1) < 0)
                continue;
            index.fields << info->columnText(2);
            // IndexDef has one direction and one case rule for all its fields, so the last key
            // column read decides both.
            index.descending = info->columnInteger(3) != 0;
            index.caseInsensitive
                = info->columnText(4).compare(QLatin1String("PL_NOCASE"), Qt::CaseInsensitive) == 0;
        }
        // A key other than the row key is stored as a unique index of this name. Its fields
        // replace the key set above, and it is not listed among the ordinary indexes.
        if (index.name == QLatin1String("primary")) {
            def.primaryKey(index.fields);
            continue;
        }
        def.index(index);
    }
    return *described_.insert(key, def);
}

// When the table list is stale the caches are passed by, because their old entries are cleared
// only by loadTables, which the first table lookup brings about. The text from that call is not
// stored.
QString Session::resolveSql(const QString& sql, const QString& folder)
{
    // The text depends only on the tables loaded, and the same statements are
    // resolved again and again by the calculations.
    if (!tablesLoaded_)
        return resolveSqlText(sql, folder);
    // A QStringLiteral has no owned buffer, so its characters stay at one address and the address
    // can serve as key without hashing a long text. Other unowned strings pass this test too,
    // which is why a hit must also match in text and folder.
    const bool literal = !sql.data_ptr().isMutable();
    if (literal) {
        const auto hit = literalsResolved_.constFind(sql.constData());
        if (hit != literalsResolved_.cend() && hit->sql == sql && hit->folder == folder)
            return hit->resolved;
    }
    // The zero character keeps folder and text apart: "a" with "bc" and "ab" with "c" give
    // different keys.
    const QString key = folder + QChar(0) + sql;
    auto it = resolved_.constFind(key);
    if (it == resolved_.constEnd()) {
        constexpr qsizetype Bound = 4096;
        if (resolved_.size() >= Bound) {
            resolved_.clear();
            literalsResolved_.clear();
        }
        // Resolving may attach the folder and reload the tables, which clears resolved_. It is
        // finished before insert starts, so the new entry lands in the fresh cache.
        it = resolved_.insert(key, resolveSqlText(sql, folder));
    }
    // The entry takes a deep copy of the characters, so the comparison above never reads through
    // memory it does not own. There is one entry per address: the same literal with another folder
    // replaces it.
    if (literal)
        literalsResolved_.insert(
            sql.constData(), {QString(sql.constData(), sql.size()), folder, *it});
    return *it;
}

// Copies the statement in one pass and replaces only table names it can find: FROM "f0022Y&D" s
// becomes FROM "firm"."f0022Y&D" s. A name that is not found stays as written, for the engine to
// judge, and so does a bare name without the extension.
QString Session::resolveSqlText(const QString& sql, const QString& folder)
{
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    // The last keyword or comma before the current token: table names follow
    // FROM, JOIN, UPDATE, INTO and, inside a FROM list, commas.
    QString lastWord;
    bool inFrom = false;
    auto tablePosition = [&]() {
        return lastWord == QLatin1String("FROM") || lastWord == QLatin1String("JOIN")
            || lastWord == QLatin1String("UPDATE") || lastWord == QLatin1String("INTO")
            || (lastWord == QLatin1String(",") && inFrom);
    };
    auto resolve
        = [&](const QString& name) -> std::optional<TableRef> { return findTable(name, folder); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Comments are copied unread, so a quote or keyword inside them has no effect. lastWord is
        // left alone, so a table name may follow FROM with a comment in between.
        if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            QString content;
            while (j < n) {
                if (sql.at(j) == c) {
                    // A doubled quote stands for one quote inside the text and does not end it.
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        content += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                content += sql.at(j);
                ++j;
            }
            // Without a closing quote the rest of the statement is copied as it is.
            const qsizetype stop = qMin(j + 1, n);
            // A name after a dot is a column or is qualified already, as in "firm"."f0022Y&D", and
            // must not get a second schema.
            const bool afterDot = !out.isEmpty() && out.back() == '.';
            std::optional<TableRef> table;
            // Double quotes can name a table anywhere, as in SELECT "f0022Y&D"."Id". Single quotes
            // mean a string constant unless the position calls for a table.
            if (!afterDot && (c == '"' || tablePosition()))
                table = resolve(content);
            out += table ? table->qualified() : sql.mid(i, stop - i);
            i = stop;
            // Stands for "a name was just read", so the alias that follows is not taken for
            // another table.
            lastWord = QStringLiteral("'");
            continue;
        }
        if (isIdentChar(c) && !c.isDigit()) {
            qsizetype j = i;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i);
            // FROM FSwiad.DB: a bare name with the file extension.
            if (tablePosition() && j + 2 < n && sql.at(j) == '.'
                && sql.mid(j + 1, 2).compare(QLatin1String("db"), Qt::CaseInsensitive) == 0
                && (j + 3 >= n || !isIdentChar(sql.at(j + 3))) && !isAttached(word)) {
                if (auto table = resolve(word)) {
                    out += table->qualified();
                    // j stands on the dot, so three more characters skip the extension: FROM
                    // FSwiad.DB s goes on at the space before s.
                    i = j + 3;
                    lastWord = QStringLiteral("'");
                    continue;
                }
            }
            out += word;
            i = j;
            const QString upper = word.toUpper();
            lastWord = upper;
            // Commas count as table separators only within the FROM list. In FROM 'a' x, 'b' y
            // WHERE k IN ('p', 'q') the keyword WHERE ends it, so 'q' stays a string constant.
            if (upper == QLatin1String("FROM"))
                inFrom = true;
            else if (upper == QLatin1String("WHERE") || upper == QLatin1String("GROUP")
                || upper == QLatin1String("ORDER") || upper == QLatin1String("HAVING")
                || upper == QLatin1String("LIMIT") || upper == QLatin1String("UNION")
                || upper == QLatin1String("SET") || upper == QLatin1String("VALUES")
                || upper == QLatin1String("SELECT") || upper == QLatin1String("ON"))
                inFrom = false;
            continue;
        }
        // White space leaves lastWord as it is, so FROM still counts after any number of blanks.
        // Any other character, such as an opening bracket, ends the table position.
        if (c == ',')
            lastWord = QStringLiteral(",");
        else if (!c.isSpace())
            lastWord = QString(c);
        out += c;
        ++i;
    }
    return out;
}

// The statement leaves the pool and belongs to the caller, so two readers of the same text can
// step at the same time, which the shared ones from prepared do not allow. giveBackStatement
// returns it for reuse.
std::unique_ptr<engine::Statement> Session::takeStatement(const QString& sql)
{
    if (const auto it = idleStatements_.find(sql); it != idleStatements_.end()) {
        std::unique_ptr<engine::Statement> statement = std::move(it->second);
        idleStatements_.erase(it);
        return statement;
    }
    return connection().prepare(sql);
}

void Session::giveBackStatement(std::unique_ptr<engine::Statement> statement)
{
    // With the connection closed there is nothing to reuse it with, and the statement is destroyed
    // on return.
    if (!statement || !connection_)
        return;
    // An idle statement must not hold a read open, nor hand old values to its next user.
    statement->reset();
    statement->clearBindings();
    // The bound only caps memory: the calculations reuse a few dozen texts.
    constexpr size_t Bound = 256;
    // Drops whichever entry the container has first, not the one longest unused.
    if (idleStatements_.size() >= Bound)
        idleStatements_.erase(idleStatements_.begin());
    const QString sql = statement->sql();
    idleStatements_.emplace(sql, std::move(statement));
}

// There is one statement per text, and each call resets it. Code that is still stepping through it
// must not ask for the same text again, or its read starts over.
Session::Prepared& Session::prepared(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.insert(
            sql, {std::shared_ptr<engine::Statement>(connection().prepare(sql)), nullptr});
    it->statement->reset();
    it->statement->clearBindings();
    return *it;
}

engine::Statement& Session::cachedStatement(const QString& sql)
{
    return *prepared(sql).statement;
}

namespace {

// Goes by the parameters the statement has, so surplus entries in the map are ignored and a
// missing one throws. An exact name is tried first; only then is the map searched without regard
// to case or a leading colon.
void bindNamed(engine::Statement& statement, const QVariantMap& params)
{
    for (int i = 1; i <= statement.parameterCount(); ++i) {
        QString name = statement.parameterName(i);
        if (name.startsWith(':') || name.startsWith('@') || name.startsWith('$'))
            name.remove(0, 1);
        auto it = params.constFind(name);
        if (it == params.constEnd()) {
            for (auto p = params.constBegin(); p != params.constEnd(); ++p) {
                QString key = p.key();
                if (key.startsWith(':'))
                    key.remove(0, 1);
                if (key.compare(name, Qt::CaseInsensitive) == 0) {
                    it = p;
                    break;
                }
            }
        }
        if (it == params.constEnd())
            throw DatabaseError(QStringLiteral("Brak wartości parametru '%1'").arg(name), 0, {}, {},
                statement.sql());
        bindValue(statement, i, *it);
    }
}

} // namespace

qint64 Session::execSql(const QString& sql, const QVariantMap& params, const QString& folder)
{
    engine::Statement& statement = cachedStatement(resolveSql(sql, folder));
    bindNamed(statement, params);
    const StatementReset reset(statement);
    // A statement that fails may have changed rows before it did.
    ++generation_;
    // Runs to the end, as a statement that returns rows is complete only when the last one was
    // stepped over.
    while (statement.step()) { }
    return statement.changes();
}

// Takes the first column of the first row and leaves the others unread; no row gives an invalid
// variant. generation_ is not raised, so this is for reading only.
QVariant Session::scalar(const QString& sql, const QVariantMap& params, const QString& folder)
{
    engine::Statement& statement = cachedStatement(resolveSql(sql, folder));
    bindNamed(statement, params);
    const StatementReset reset(statement);
    return statement.step() ? readColumn(statement, 0, FieldType::Unknown) : QVariant();
}

void Session::setBusyTimeout(int milliseconds)
{
    busyTimeout_ = milliseconds;
    if (connection_)
        connection_->setBusyTimeout(milliseconds);
}

// Datasets are not owned, and registering one twice has no effect.
void Session::registerDataset(Dataset* dataset)
{
    if (std::find(datasets_.begin(), datasets_.end(), dataset) == datasets_.end())
        datasets_.push_back(dataset);
}

void Session::unregisterDataset(Dataset* dataset)
{
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), dataset), datasets_.end());
}

// The transaction's serial number goes with the version, so a version noted in one transaction
// never equals one noted in another. An empty result means that nothing may be kept now.
Session::TableVersion Session::tableVersion(const TableRef& table)
{
    if (!readsMayBeKept())
        return {};
    return {transactionSerial_, connection_->tableVersion(table.schema, table.name)};
}

bool Session::readsUnchanged()
{
    const bool mayBeKept = readsMayBeKept();
    // Kept rows are not dropped when a transaction ends but here, at the next question, once the
    // serial number differs or keeping is no longer allowed.
    if (!mayBeKept || rowsReadTransaction_ != transactionSerial_) {
        rowsRead_.clear();
        rowsReadTransaction_ = transactionSerial_;
    }
    return mayBeKept;
}

Session::ReadVersions Session::readVersions(const engine::Statement& statement)
{
    // The empty result has transaction 0, which unchangedSince and selectRows take as "not to be
    // kept"; the numbering of transactions must therefore not use 0.
    if (!readsMayBeKept())
        return {};
    ReadVersions versions{transactionSerial_, {}};
    for (const engine::TableName& table : statement.tablesRead())
        versions.tables.emplace_back(table, connection_->tableVersion(table.schema, table.table));
    return versions;
}

bool Session::unchangedSince(const ReadVersions& versions)
{
    if (versions.transaction == 0 || versions.transaction != transactionSerial_
        || !readsMayBeKept())
        return false;
    for (const auto& [table, version] : versions.tables) {
        if (connection_->tableVersion(table.schema, table.table) != version)
            return false;
    }
    return true;
}

// A stale entry is found and removed only when it is asked for. The pointer leads into rowsRead_,
// so it has to be used before anything is kept or cleared there.
const Session::KeptRead* Session::keptRows(const QString& key)
{
    if (key.isEmpty() || !readsUnchanged())
        return nullptr;
    const auto it = rowsRead_.find(ReadKeyText{key});
    if (it == rowsRead_.end())
        return nullptr;
    if (!unchangedSince(it->versions)) {
        rowsRead_.erase(it);
        return nullptr;
    }
    return &*it;
}

void Session::keepRows(const QString& key, RowsRead rows, ReadVersions versions)
{
    // Versions noted in another transaction say nothing about this one, so such rows are not
    // stored.
    if (key.isEmpty() || !readsUnchanged() || versions.transaction != transactionSerial_)
        return;
    // The bound only caps memory.
    constexpr qsizetype Bound = 1024;
    if (rowsRead_.size() >= Bound)
        rowsRead_.clear();
    rowsRead_.emplace(ReadKeyText{key}, KeptRead{std::move(rows), std::move(versions)});
}

// Each value adds a separator and a letter for its kind, so integer 1, double 1 and text "1" give
// different keys. For the values 5 and "a" the text is followed by U+001F, I5, U+001F, Ta.
QString Session::readKey(const QString& sql, const QVariantList& values)
{
    // Room for the values at once: a key is made for every read asked, and
    // growing it value by value would move the long text each time.
    QString key;
    key.reserve(sql.size() + 24 * values.size());
    key += sql;
    for (const QVariant& value : values) {
        const BoundValue bound = boundForm(value);
        key += QChar(0x1f);
        // Numbers are written in place: a text made for each would cost an
        // allocation per value of every read.
        char digits[32];
        // The longest 64-bit integer has 20 characters and the longest double at 17 digits has 24,
        // so 32 are enough and the error result of to_chars needs no test.
        switch (bound.kind) {
        case engine::ValueKind::Null:
            key += QLatin1Char('N');
            break;
        case engine::ValueKind::Integer: {
            key += QLatin1Char('I');
            const auto end = std::to_chars(std::begin(digits), std::end(digits), bound.integer);
            key += QLatin1StringView(digits, end.ptr);
            break;
        }
        case engine::ValueKind::Float: {
            key += QLatin1Char('F');
            // Seventeen significant digits tell any two different doubles apart; 0.1 is written as
            // 0.10000000000000001.
            const auto end = std::to_chars(
                std::begin(digits), std::end(digits), bound.number, std::chars_format::general, 17);
            key += QLatin1StringView(digits, end.ptr);
            break;
        }
        case engine::ValueKind::Text:
            key += QLatin1Char('T');
            if (bound.stampSize > 0)
                key += QLatin1StringView(bound.stamp, bound.stampSize);
            else
                key += bound.text;
            break;
        case engine::ValueKind::Blob:
            key += QLatin1Char('B');
            key += QLatin1StringView(bound.blob.toHex());
            break;
        }
    }
    return key;
}

// The text has to be resolved already, as no folder is given here. Values go to the parameters by
// position; a parameter beyond the last value stays NULL, because prepared cleared the old
// bindings.
std::vector<std::vector<QVariant>> Session::selectRows(
    const QString& sql, const QVariantList& values)
{
    const QString key = readKey(sql, values);
    if (const KeptRead* kept = keptRows(key))
        return kept->read.rows;
    Prepared& entry = prepared(sql);
    engine::Statement& statement = *entry.statement;
    // Worked out at the first read and stored with the statement. Kept reads share the same list,
    // so it outlives forgetStatements as long as one of them needs it.
    if (!entry.columns)
        entry.columns
            = std::make_shared<const std::vector<FieldDef>>(resultColumns(statement, false));
    for (int i = 0; i < values.size(); ++i)
        bindValue(statement, i + 1, values[i]);
    RowsRead read{entry.columns, {}};
    {
        const StatementReset reset(statement);
        while (statement.step())
            read.rows.push_back(readRow(statement, *read.defs));
    }
    // Outside a transaction nothing is kept, so nothing is copied.
    if (ReadVersions versions = readVersions(statement); versions.transaction != 0)
        keepRows(key, read, std::move(versions));
    // A member of a local object is not moved by a plain return, so without the move all rows
    // would be copied.
    return std::move(read.rows);
}

namespace {

// How much of a kept read's key, from its end, the hash reads and the
// comparison reads first.
constexpr qsizetype KeyTail = 48;

} // namespace

bool Session::ReadKeyText::operator==(const ReadKeyText& other) const
{
    const QStringView a(text);
    const QStringView b(other.text);
    if (a.size() != b.size())
        return false;
    // Keys of one statement share a long beginning and differ in their values at the end, so the
    // end is compared first. Of two keys of 200 characters the last 48 are read, and the other 152
    // only if those agree.
    const qsizetype tail = std::min(KeyTail, a.size());
    return a.last(tail) == b.last(tail) && a.first(a.size() - tail) == b.first(b.size() - tail);
}

// Reads only the length and the end, both of which equal keys share. Keys that differ only further
// forward get the same hash and are told apart by the comparison.
size_t qHash(const Session::ReadKeyText& key, size_t seed) noexcept
{
    const QStringView text(key.text);
    return qHashMulti(seed, text.size(), text.last(std::min(KeyTail, text.size())));
}

// Positions count from 1. The value takes the same form here as in readKey, so what is bound and
// what the key says cannot drift apart; a new type belongs in boundForm and not here.
void bindValue(engine::Statement& statement, int index, const QVariant& value)
{
    const BoundValue bound = boundForm(value);
    switch (bound.kind) {
    case engine::ValueKind::Null:
        statement.bindNull(index);
        return;
    case engine::ValueKind::Integer:
        statement.bindInteger(index, bound.integer);
        return;
    case engine::ValueKind::Float:
        statement.bindFloat(index, bound.number);
        return;
    case engine::ValueKind::Text:
        if (bound.stampSize > 0)
            statement.bindTextUtf8(index, QByteArrayView(bound.stamp, bound.stampSize));
        else
            statement.bindText(index, bound.text);
        return;
    case engine::ValueKind::Blob:
        statement.bindBlob(index, bound.blob);
        return;
    }
}

} // namespace db
