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

// A named database session ("YA", "YD"): one connection on which the data
// folders it uses are attached, so a query can join tables of the dictionary
// and of the firm. A folder is attached on first use by a dataset or
// explicitly; each folder's database file is databasePath(folder). Every
// database runs in WAL mode with a busy timeout, so two sessions (in this
// process or another) can read while one writes and see each other's
// committed rows after a refresh.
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
        std::vector<FieldDef> defs;
        std::vector<std::vector<QVariant>> rows;
    };
    // The versions of the tables a statement reads, taken now; inside a
    // transaction only, whose lock keeps other writers out (empty outside).
    struct ReadVersions {
        quint64 transaction = 0;
        std::vector<std::pair<engine::TableName, quint64>> tables;
    };
    ReadVersions readVersions(const engine::Statement& statement);
    // Whether, still in the same transaction, the session has changed none of
    // those tables since (their rows, by a rollback, the schema).
    bool unchangedSince(const ReadVersions& versions);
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
    // version compares equal. Only inside a transaction, whose lock keeps
    // other writers out, is a version valid; then it changes whenever the
    // table's rows may have changed through this session.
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
    QHash<QString, std::shared_ptr<engine::Statement>> statements_;
    std::unordered_multimap<QString, std::unique_ptr<engine::Statement>> idleStatements_;
    // Folder and SQL text -> resolveSql's result, while the tables are loaded.
    QHash<QString, QString> resolved_;
    // Whether kept reads still hold; drops them when not.
    bool readsUnchanged();
    QHash<QString, KeptRead> rowsRead_;
    quint64 rowsReadTransaction_ = 0;
    std::vector<Dataset*> datasets_;
    int busyTimeout_ = 5000;
    quint64 generation_ = 0;
    int transactionDepth_ = 0;
    // Counts the outermost transactions begun.
    quint64 transactionSerial_ = 0;
};

// Binds values to a statement's parameters: null QVariant binds NULL, QDate
// "yyyy-MM-dd", QDateTime "yyyy-MM-dd HH:mm:ss.zzz", QTime "HH:mm:ss.zzz", bool
// 0/1, integers, doubles, sys::Currency as its double, QByteArray as a blob,
// anything else as text.
void bindValue(engine::Statement& statement, int index, const QVariant& value);

} // namespace db
