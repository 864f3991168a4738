#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/engine.h"
#include "platform/db/field.h"
#include "platform/db/schema.h"

namespace db {

class Dataset;

// A table found by name: its schema (the attached folder's alias) and the name
// as stored in the database.
struct TableRef {
    QString schema;
    QString name;
    // "schema"."name", for SQL text.
    QString qualified() const;
};

// What the layer keeps so that a calculation asking the same thing thousands
// of times asks the engine once: what, its key, and what throws it away.
// Those marked * are kept reads and searches. They stand only while the
// session's outermost transaction holds the write lock that keeps other
// workstations out, as the engine itself confirms (it rolls a transaction
// back by itself on a full disk or an I/O error); ZENTARA_NO_KEPT_READS=1
// turns them off, and every read then asks the engine. The others keep no
// rows, only what follows from texts and the schema.
//
// * Rows of read-only statements (Session::keptRows: a query without update
//   statements opened again, selectRows). Key: the prepared SQL text and the
//   values as bound (readKey). Thrown away: an entry whose tables changed, when
//   it is asked for; all at the end of the transaction, when the engine has
//   left it, and at 1024.
// * An open query's rows standing for a reopen (QueryDataset::
//   unchangedSinceOpen). Key: the versions of the tables read at open.
//   Thrown away: at close, a change of a table read, the transaction's end.
// * The rows of a small table (under 64 rows) held whole for locate and
//   lookup. Key: the table's version. Thrown away: read again when the version
//   changes; at refresh, a change of order, range or master, and close.
// * What searches of a larger table found (locate, lookup, findKey). Key: the
//   fields, values and options, for one version of the table. Thrown away: a
//   change of the version, keys read again, a row inserted or deleted by the
//   dataset, close, and the oldest at 16.
// * The row keys of a table dataset when the same range is set again. Key:
//   the range, the master's values and the table's version. Thrown away: any
//   of them changed, a row filter.
// - Resolved SQL texts (resolveSql). Key: the folder and the SQL text, or
//   for a literal where its text lies, checked against a copy of the text.
//   Thrown away: when the table names are read again (attach, detach,
//   refreshSchema, activation), all at 4096.
// - Table layouts (describe). Key: the schema and the table's name. Thrown
//   away: refreshSchema and the table names read again.
// - Prepared statements: the session's (cachedStatement, and those queries
//   give back) and a table dataset's own (inserts, searches, blocks of rows).
//   Key: the SQL text. Thrown away: the session's at detach, deactivation,
//   refreshSchema and its end (given back ones also beyond 256); a dataset's
//   at close. The engine prepares a statement again after a schema change.
//   The session's keep the result columns of their first read (selectRows).
// - A table dataset's searches (locate, lookup) and the select of one row by
//   its key. Key: the fields, options and which values are null. Thrown
//   away: the searches when the keys are read again, the oldest at 16; all
//   at close.
// - Update statements of a table dataset. Key: the columns a post changes.
//   Thrown away: at close, the oldest at 16.
// - What a table dataset's open works out (columns, SQL texts, the order, the
//   filter's SQL part). Key: the session, folder, table name and
//   tablesStamp(); the index, the filter text and options. Thrown away: any
//   of them changed, the session's deactivation, detach and end.
// - A query's prepared text and result columns (not those of expressions).
//   Key: the session, folder, tablesStamp() and the SQL text. Thrown away:
//   setMacro, a new tablesStamp(), the oldest at 8.
// - Field names (Dataset::findField, lists of key fields). Key: where the
//   name's text lies, checked against a copy of the text. Thrown away: when
//   the fields are made again (other columns at open, removeAddedFields), the
//   single names also at 4096.
// - Column types by declared type (fieldTypeOfDeclared). Key: the declared
//   type's text. Never thrown away; at most 4096, per thread.
// - Date-times read from date-time columns (sys::localDateTime). Key: the
//   date and time. Thrown away: all at 65536, per thread.
// A table dataset's window of rows is not among them: it shows the rows as
// read until refresh, which is what the dataset promises.

// A named database session ("YA", "YD"): one connection on which the data
// folders it uses are attached, so a query can join tables of the dictionary
// and of the firm. A folder is attached on first use by a dataset or
// explicitly; each folder's database file is databasePath(folder). A
// database runs in the journal mode adoptJournalMode leaves in force (WAL on
// a local disk, so two sessions in this process or another can read while
// one writes) with a busy timeout, and sessions see each other's committed
// rows after a refresh.
//
// Table names resolve case-insensitively and with or without ".db": in table
// datasets and in quoted table names ("F0022y&d.DB", 'F0028Y&D') of SQL text.
// A name is looked up in the given folder, or in every attached folder in the
// order attached.
class Session {
public:
    explicit Session(const QString& name = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session of that name created last and still alive, or nullptr.
    static Session* find(const QString& name);
    // Every session alive, in the order created.
    static std::vector<Session*> all();

    const QString& name() const { return name_; }

    // Attaches a folder's database (creating an empty file when missing) and
    // returns its schema alias. Attaching an attached folder returns its alias.
    QString attach(const QString& folder, std::optional<FolderKind> kind = std::nullopt);
    // Closes the open datasets that use the folder, then detaches it.
    void detach(const QString& folder);
    bool isAttached(const QString& folder) const;
    QStringList folders() const;
    // The alias of an attached folder; throws DatabaseError when not attached.
    QString schemaOf(const QString& folder) const;
    std::optional<FolderKind> folderKind(const QString& folder) const;

    // An inactive session holds no connection and no file open (the program
    // deletes lock files meanwhile). Deactivating closes every open dataset of
    // the session; activating reopens the connection and re-attaches the
    // folders. A session is active after construction.
    bool isActive() const { return connection_ != nullptr; }
    void setActive(bool active);

    // The connection; activates the session when inactive.
    engine::Connection& connection();

    // Finds a table by any spelling of its name; nullopt when none exists.
    std::optional<TableRef> findTable(const QString& name, const QString& folder = {});
    // As findTable, but throws DatabaseError naming the table when missing.
    TableRef table(const QString& name, const QString& folder = {});
    // Re-reads the table names after tables were created or dropped.
    void refreshSchema();
    // Changes whenever the table names are read again; 0 while they are not
    // read. What was worked out from the tables holds while it is unchanged.
    quint64 tablesStamp() const { return tablesLoaded_ ? tablesLoads_ : 0; }
    // The table's columns, primary key and indexes as the database has them
    // (index names as the catalogue gave them); cached until refreshSchema().
    const TableDef& describe(const TableRef& table);

    // The SQL text with every quoted name of an existing table ("F0003y&d.db",
    // 'F0028Y&D') replaced by its qualified name, for the given folder (or any
    // attached folder). String literals elsewhere are left alone.
    QString resolveSql(const QString& sql, const QString& folder = {});

    // Runs one statement with named parameters (":name" keys, or without the
    // colon) bound; returns the rows it changed.
    qint64 execSql(const QString& sql, const QVariantMap& params = {}, const QString& folder = {});
    // The first column of the first row, or a null QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {}, const QString& folder = {});

    // Prepared statements kept for reuse, by SQL text.
    engine::Statement& cachedStatement(const QString& sql);
    // A prepared statement for one holder at a time (a query dataset while it
    // is prepared): one given back earlier for the same SQL, else a new one.
    // Statements given back are kept until the connection closes or the
    // tables change.
    std::unique_ptr<engine::Statement> takeStatement(const QString& sql);
    void giveBackStatement(std::unique_ptr<engine::Statement> statement);

    // What a read-only statement gave: its columns and rows.
    struct RowsRead {
        // Shared with the statement's or query's own: a wide row has hundreds.
        std::shared_ptr<const std::vector<FieldDef>> defs;
        std::vector<std::vector<QVariant>> rows;
    };
    // The versions of the tables a statement reads, taken now; only while
    // reads may be kept (see the table above), empty otherwise.
    struct ReadVersions {
        quint64 transaction = 0;
        std::vector<std::pair<engine::TableName, quint64>> tables;
    };
    ReadVersions readVersions(const engine::Statement& statement);
    // Whether, still in the same transaction, the session has changed none of
    // those tables since (their rows, by a rollback, the schema).
    bool unchangedSince(const ReadVersions& versions);
    // False when ZENTARA_NO_KEPT_READS is 1 (read once): nothing marked * in
    // the table above is kept.
    static bool keepsReads();
    // The rows kept under `key` (a statement's text with the values bound),
    // or nullptr. Reads are kept only while nothing can change their result:
    // while the tables read stand as they were read.
    struct KeptRead {
        RowsRead read;
        ReadVersions versions;
    };
    const KeptRead* keptRows(const QString& key);
    void keepRows(const QString& key, RowsRead rows, ReadVersions versions);
    // The rows of a read-only statement with its values bound by position,
    // read in the storage form of their declared types; asked again with the
    // same text and values, the kept rows.
    std::vector<std::vector<QVariant>> selectRows(const QString& sql, const QVariantList& values);
    // A key for keptRows: the text and the values as they are bound; empty
    // when a value has no exact text.
    static QString readKey(const QString& sql, const QVariantList& values);

    int busyTimeout() const { return busyTimeout_; }
    void setBusyTimeout(int milliseconds);

    // Called by datasets; the session closes them on deactivation and detach.
    void registerDataset(Dataset* dataset);
    void unregisterDataset(Dataset* dataset);
    // The datasets that use the session, in the order they first did.
    const std::vector<Dataset*>& datasets() const { return datasets_; }

    // What a cache of a table's rows is valid for: it holds while a later
    // version compares equal. A version is valid only while reads may be kept
    // (see the table above); then it changes whenever the table's rows may
    // have changed through this session.
    struct TableVersion {
        quint64 transaction = 0;
        quint64 rows = 0;
        bool valid() const { return transaction != 0; }
        bool operator==(const TableVersion&) const = default;
    };
    TableVersion tableVersion(const TableRef& table);

    // Increases on every change of data made through the session's datasets
    // and statements, at the end of every outermost transaction and of every
    // savepoint that wrote; datasets use it to know a cached count or
    // statement is stale.
    quint64 generation() const { return generation_; }
    void touch() { ++generation_; }

private:
    friend class Transaction;
    struct Folder {
        QString path;
        QString alias;
        std::optional<FolderKind> kind;
    };
    struct Table {
        QString schema;
        QString name;
    };
    const Folder* folderByPath(const QString& path) const;
    void open();
    void attachFolder(const Folder& folder);
    void loadTables();
    QString resolveSqlText(const QString& sql, const QString& folder);
    // Finalizes the statements kept, before the connection closes or the
    // tables they name change.
    void forgetStatements();

    QString name_;
    std::unique_ptr<engine::Connection> connection_;
    std::vector<Folder> folders_;
    int aliasCounter_ = 0;
    // tableKey -> tables of that name, in folder order.
    QHash<QString, std::vector<Table>> tables_;
    bool tablesLoaded_ = false;
    quint64 tablesLoads_ = 0;
    QHash<QString, TableDef> described_;
    // A statement with its result columns, worked out at its first read;
    // prepared() gives it reset, with no values bound.
    struct Prepared {
        std::shared_ptr<engine::Statement> statement;
        std::shared_ptr<const std::vector<FieldDef>> columns;
    };
    Prepared& prepared(const QString& sql);
    QHash<QString, Prepared> statements_;
    std::unordered_multimap<QString, std::unique_ptr<engine::Statement>> idleStatements_;
    // Folder and SQL text -> resolveSql's result, while the tables are loaded.
    QHash<QString, QString> resolved_;
    // The same for texts that are literals, by where the text lies: the
    // calculations resolve the same few literals thousands of times, and a
    // key of the folder and the whole text costs a copy and a hash of it each
    // time. The text is compared with a copy kept, as a view of a buffer
    // (QString::fromRawData) keeps its place while the buffer changes.
    struct LiteralResolved {
        QString sql;
        QString folder;
        QString resolved;
    };
    QHash<const void*, LiteralResolved> literalsResolved_;
    // Whether reads may be kept now: the switch allows it and the outermost
    // transaction still holds its lock, which the session's own count cannot
    // tell after the engine rolled it back by itself.
    bool readsMayBeKept() const;
    // Whether kept reads still hold; drops them when not.
    bool readsUnchanged();
    // Keys of kept reads begin with long statement texts that many keys
    // share; the values that tell them apart come last, so the hash reads
    // the length and the end only, and keys compare from the end.
    struct ReadKeyText {
        QString text;
        bool operator==(const ReadKeyText& other) const;
    };
    friend size_t qHash(const ReadKeyText& key, size_t seed) noexcept;
    QHash<ReadKeyText, KeptRead> rowsRead_;
    quint64 rowsReadTransaction_ = 0;
    std::vector<Dataset*> datasets_;
    int busyTimeout_ = 5000;
    quint64 generation_ = 0;
    int transactionDepth_ = 0;
    // Whether the outermost transaction still holds the lock it took. A
    // savepoint begun after the engine left that transaction starts one of
    // the engine's own, which holds none.
    bool lockHeld_ = false;
    // Counts the outermost transactions begun.
    quint64 transactionSerial_ = 0;
};

// Binds values to a statement's parameters: null QVariant binds NULL, QDate
// "yyyy-MM-dd", QDateTime "yyyy-MM-dd HH:mm:ss.zzz", QTime "HH:mm:ss.zzz", bool
// 0/1, integers, doubles, sys::Currency as its double, QByteArray as a blob,
// anything else as text.
void bindValue(engine::Statement& statement, int index, const QVariant& value);

} // namespace db
