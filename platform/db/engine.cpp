#include "platform/db/engine.h"

#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/collation.h"
#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/textplaces.h"

namespace db::engine {
namespace {

int collatePolish(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return comparePolishUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
        QByteArrayView(static_cast<const char*>(b), lengthB), false);
}

int collatePolishNoCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return comparePolishUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
        QByteArrayView(static_cast<const char*>(b), lengthB), true);
}

// The files an error of the disk is about: those the engine holds
// read-only, for a write refused as read-only; else those of the schemas in
// `written` (the schemas a statement writes, or a transaction was writing);
// else the one file attached, when only one is.
QStringList filesInTrouble(sqlite3* db, int extended, const std::vector<QByteArray>& written)
{
    QStringList readOnly;
    QStringList writing;
    QStringList all;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, schema);
        if (!file || !*file)
            continue;
        const QString path = QString::fromUtf8(file);
        all << path;
        if (sqlite3_db_readonly(db, schema) == 1)
            readOnly << path;
        if (std::any_of(written.begin(), written.end(),
                [&](const QByteArray& name) { return name == schema; }))
            writing << path;
    }
    if ((extended & 0xff) == SQLITE_READONLY && !readOnly.isEmpty())
        return readOnly;
    if (!writing.isEmpty())
        return writing;
    return all.size() == 1 ? all : QStringList();
}

// The error of an engine's result code, in the words of engineErrorText; an
// error of the disk names the file it is about, as the user has to act on it.
[[noreturn]] void throwEngineError(sqlite3* db, int extended, const QString& text,
    const QString& statement, const std::vector<QByteArray>& written)
{
    const DatabaseError error(
        engineErrorText(extended, text), extended, text, QString(), statement);
    if (db && (error.isReadOnly() || error.isFullDisk() || error.isIoError())) {
        const QStringList files = filesInTrouble(db, extended, written);
        if (files.size() == 1)
            throw DatabaseFileError(error, files.first());
        if (!files.isEmpty())
            throw DatabaseError(engineErrorText(extended, text, files.join(QStringLiteral(", "))),
                extended, text, QString(), statement);
    }
    throw error;
}

[[noreturn]] void fail(sqlite3* db, int code, const QString& statement = {},
    const std::vector<QByteArray>& written = {})
{
    const QString text
        = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    int extended = db ? sqlite3_extended_errcode(db) : code;
    // A file the disk had no room for beside the database (the shared memory
    // of the write-ahead log, a journal) is told by the engine as a failed
    // read or write; the system's reason says it is the disk that is full.
    if (db && (extended & 0xff) == SQLITE_IOERR) {
        const int systemError = sqlite3_system_errno(db);
        if (systemError == ENOSPC || systemError == EDQUOT)
            extended = SQLITE_FULL;
    }
    throwEngineError(db, extended, text, statement, written);
}

// Table names compare without regard to case, as the engine compares them;
// the names are plain ASCII, so hashing folds only A-Z.
// Asked at every search and kept read, so compared here by a fold of A-Z
// as the hash folds, without the general case-insensitive comparison.
char16_t foldAscii(char16_t u)
{
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

bool sameAnyCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (x[i] != y[i] && foldAscii(x[i].unicode()) != foldAscii(y[i].unicode()))
            return false;
    }
    return true;
}

struct AnyCase {
    TableName name;
    bool operator==(const AnyCase& other) const
    {
        return sameAnyCase(name.table, other.name.table)
            && sameAnyCase(name.schema, other.name.schema);
    }
};

struct AnyCaseHash {
    size_t operator()(const AnyCase& key) const
    {
        size_t h = 0;
        for (const QString* part : {&key.name.schema, &key.name.table}) {
            for (const QChar c : *part)
                h = h * 31 + foldAscii(c.unicode());
            h = h * 31 + '.';
        }
        return h;
    }
};

// What the engine's authorizer saw while a statement was prepared.
struct PreparedUse {
    std::vector<TableName> tablesRead;
    // The schemas whose rows it writes, as the engine names them.
    std::vector<QByteArray> schemasWritten;
    bool changesSchema = false;
};

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, const QString& sql, PreparedUse use,
        quint64* schemaChanges)
        : db_(db)
        , stmt_(stmt)
        , sql_(sql)
        , buffers_(size_t(sqlite3_bind_parameter_count(stmt)))
        , use_(std::move(use))
        , schemaChanges_(schemaChanges)
    {
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    const QString& sql() const override { return sql_; }
    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }
    int parameterIndex(const QString& name) const override
    {
        return sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
    }
    QString parameterName(int index) const override
    {
        return QString::fromUtf8(sqlite3_bind_parameter_name(stmt_, index));
    }

    void bindNull(int index) override { check(sqlite3_bind_null(stmt_, index)); }
    void bindInteger(int index, qint64 value) override
    {
        check(sqlite3_bind_int64(stmt_, index, value));
    }
    void bindFloat(int index, double value) override
    {
        check(sqlite3_bind_double(stmt_, index, value));
    }
    // Texts are converted into a buffer per parameter that lives until the
    // parameter is bound again, so the engine need not copy them.
    void bindText(int index, QStringView value) override
    {
        std::string& buffer = bufferFor(index);
        buffer.resize(size_t(value.size()) * 3);
        QStringEncoder encoder(QStringEncoder::Utf8);
        char* end = encoder.appendToBuffer(buffer.data(), value);
        buffer.resize(size_t(end - buffer.data()));
        check(sqlite3_bind_text(stmt_, index, buffer.data(), int(buffer.size()), SQLITE_STATIC));
    }
    void bindTextUtf8(int index, QByteArrayView value) override
    {
        std::string& buffer = bufferFor(index);
        buffer.assign(value.data(), size_t(value.size()));
        check(sqlite3_bind_text(stmt_, index, buffer.data(), int(buffer.size()), SQLITE_STATIC));
    }
    void bindBlob(int index, QByteArrayView value) override
    {
        check(sqlite3_bind_blob(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT));
    }
    void clearBindings() override { sqlite3_clear_bindings(stmt_); }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_stmt_readonly(stmt_) ? 0 : sqlite3_changes64(db_);
            if (use_.changesSchema)
                ++*schemaChanges_;
            return false;
        }
        sqlite3_reset(stmt_);
        // A failed schema change may have done part of its work.
        if (use_.changesSchema)
            ++*schemaChanges_;
        fail(db_, rc, sql_, use_.schemasWritten);
    }
    void reset() override { sqlite3_reset(stmt_); }
    qint64 changes() const override { return changes_; }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(stmt_, column));
    }
    QString columnDeclaredType(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
    }
    QString columnTable(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_table_name(stmt_, column));
    }
    const std::vector<TableName>& tablesRead() const override { return use_.tablesRead; }
    ValueKind columnKind(int column) const override
    {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return ValueKind::Integer;
        case SQLITE_FLOAT:
            return ValueKind::Float;
        case SQLITE_TEXT:
            return ValueKind::Text;
        case SQLITE_BLOB:
            return ValueKind::Blob;
        default:
            return ValueKind::Null;
        }
    }
    qint64 columnInteger(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double columnFloat(int column) const override { return sqlite3_column_double(stmt_, column); }
    QString columnText(int column) const override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
    }
    QByteArrayView columnTextUtf8(int column) const override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
    }
    QByteArray columnBlob(int column) const override
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QByteArray(data, sqlite3_column_bytes(stmt_, column));
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(db_, rc, sql_);
    }
    // The buffers never move: a short text lives inside its std::string.
    std::string& bufferFor(int index)
    {
        if (index < 1 || size_t(index) > buffers_.size())
            fail(db_, SQLITE_RANGE, sql_);
        return buffers_[size_t(index) - 1];
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
    std::vector<std::string> buffers_;
    qint64 changes_ = 0;
    PreparedUse use_;
    quint64* schemaChanges_;
};

// A savepoint's journal of the pages it changed stays in memory up to this
// size instead of the engine's 64 KiB: a calculation saves each row within a
// savepoint of its own, and a row of the wide payroll table touches more than
// that, so every row's pages went through a temporary file. The journal is
// emptied whenever the last savepoint ends, so this bounds what it holds.
constexpr int SavepointJournalInMemory = 16 * 1024 * 1024;

void configureEngine()
{
    // Takes effect only before the engine's first use in the process; a
    // program that used the engine before keeps the engine's default, which
    // changes the speed and nothing else.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, SavepointJournalInMemory);
        return true;
    }();
    Q_UNUSED(configured);
}

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const QString& fileName)
    {
        configureEngine();
        const QByteArray name = fileName.toUtf8();
        const int rc = sqlite3_open_v2(name.constData(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(
                QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(fileName, text), rc,
                text);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_create_collation(db_, "PL", SQLITE_UTF8, nullptr, collatePolish);
        sqlite3_create_collation(db_, "PL_NOCASE", SQLITE_UTF8, nullptr, collatePolishNoCase);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_update_hook(db_, rowChanged, this);
        sqlite3_rollback_hook(db_, rolledBack, this);
        // Installed once: installing an authorizer expires every prepared statement.
        sqlite3_set_authorizer(db_, authorize, this);
    }
    ~SqliteConnection() override { sqlite3_close_v2(db_); }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        PreparedUse use;
        preparing_ = &use;
        const int rc = sqlite3_prepare_v3(
            db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        preparing_ = nullptr;
        if (rc != SQLITE_OK)
            fail(db_, rc, sql);
        if (!stmt)
            throw DatabaseError(QStringLiteral("Puste polecenie SQL"), SQLITE_MISUSE, {}, {}, sql);
        return std::make_unique<SqliteStatement>(db_, stmt, sql, std::move(use), &unreported_);
    }

    void exec(const QString& sql) override
    {
        // Only the transaction's own statements leave the data as it was; a
        // rollback to a savepoint restores rows without reporting them.
        const QStringView text = QStringView(sql).trimmed();
        const bool keepsData = std::any_of(
            std::begin(TransactionWords), std::end(TransactionWords), [&](const char* word) {
                return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
            });
        if (!keepsData)
            ++unreported_;
        // Taken before: a failed commit leaves no transaction to ask.
        std::vector<QByteArray> writing;
        for (int i = 0; const char* schema = sqlite3_db_name(db_, i); ++i) {
            if (sqlite3_txn_state(db_, schema) == SQLITE_TXN_WRITE)
                writing.emplace_back(schema);
        }
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
            sqlite3_free(error);
            throwEngineError(db_, sqlite3_extended_errcode(db_), text, sql, writing);
        }
    }

    void attach(const QString& fileName, const QString& schema) override
    {
        auto statement = prepare(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"")
                                     .arg(QString(schema).replace('"', QStringLiteral("\"\""))));
        statement->bindText(1, fileName);
        statement->step();
    }

    void detach(const QString& schema) override
    {
        exec(QStringLiteral("DETACH DATABASE \"%1\"")
                 .arg(QString(schema).replace('"', QStringLiteral("\"\""))));
    }

    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }
    qint64 totalChanges() const override { return sqlite3_total_changes64(db_); }
    quint64 tableVersion(const QString& schema, const QString& table) override
    {
        // The engine counts a table emptied whole among the changed rows but
        // reports none of its rows to the hook.
        const qint64 total = sqlite3_total_changes64(db_);
        if (total - totalSeen_ != reportedSinceSeen_)
            ++unreported_;
        totalSeen_ = total;
        reportedSinceSeen_ = 0;
        return unreported_ + rowsChangedIn(schema, table);
    }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }
    void setBusyTimeout(int milliseconds) override { sqlite3_busy_timeout(db_, milliseconds); }

private:
    // The count of a table asked for before is found by where its name's text
    // lies, as the statements and datasets asking keep their names: folding
    // and hashing the two names cost more than the rest of a version. The
    // names found there are compared with copies kept, as a freed name's
    // place may come to hold another.
    const quint64& rowsChangedIn(const QString& schema, const QString& table)
    {
        if (const NamePlace* place = namePlaces_.find(table.constData());
            place && place->table == table && place->schema == schema)
            return *place->rows;
        // Never erased, so the count stays where it is for the places kept.
        const quint64& rows = rowsChanged_[AnyCase{{schema, table}}];
        // The bound only caps memory: a few hundred statements ask.
        if (namePlaces_.size() >= 4096)
            namePlaces_.clear();
        namePlaces_.insert(table.constData(), {ownCopy(schema), ownCopy(table), &rows});
        return rows;
    }
    static void rowChanged(void* self, int, const char* schema, const char* table, sqlite3_int64)
    {
        auto* connection = static_cast<SqliteConnection*>(self);
        ++connection->rowsChanged_[AnyCase{{QString::fromUtf8(schema), QString::fromUtf8(table)}}];
        ++connection->reportedSinceSeen_;
    }
    static void rolledBack(void* self) { ++static_cast<SqliteConnection*>(self)->unreported_; }
    static int authorize(
        void* self, int action, const char* first, const char*, const char* schema, const char*)
    {
        PreparedUse* use = static_cast<SqliteConnection*>(self)->preparing_;
        if (!use)
            return SQLITE_OK;
        switch (action) {
        case SQLITE_READ: {
            TableName name{QString::fromUtf8(schema), QString::fromUtf8(first)};
            const bool known = std::any_of(
                use->tablesRead.begin(), use->tablesRead.end(), [&](const TableName& t) {
                    return t.schema == name.schema && t.table == name.table;
                });
            if (!known)
                use->tablesRead.push_back(std::move(name));
            break;
        }
        case SQLITE_DELETE:
        case SQLITE_INSERT:
        case SQLITE_UPDATE: {
            if (!schema)
                break;
            auto& written = use->schemasWritten;
            if (std::none_of(written.begin(), written.end(),
                    [&](const QByteArray& name) { return name == schema; }))
                written.emplace_back(schema);
            break;
        }
        case SQLITE_SELECT:
        case SQLITE_TRANSACTION:
        case SQLITE_FUNCTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_RECURSIVE:
        case SQLITE_ANALYZE:
        case SQLITE_REINDEX:
            break;
        default:
            // Creating, dropping or altering, attaching, pragmas.
            use->changesSchema = true;
        }
        return SQLITE_OK;
    }

    static constexpr const char* TransactionWords[]
        = {"BEGIN", "COMMIT", "END", "SAVEPOINT", "RELEASE"};

    sqlite3* db_ = nullptr;
    PreparedUse* preparing_ = nullptr;
    // Rows the hook reported per table; a node-based map, so that a count
    // stays where it is while others are added.
    std::unordered_map<AnyCase, quint64, AnyCaseHash> rowsChanged_;
    struct NamePlace {
        QString schema;
        QString table;
        const quint64* rows = nullptr;
    };
    TextPlaces<NamePlace> namePlaces_;
    quint64 unreported_ = 0;
    qint64 totalSeen_ = 0;
    qint64 reportedSinceSeen_ = 0;
};

} // namespace

std::unique_ptr<Connection> openSqlite(const QString& fileName)
{
    return std::make_unique<SqliteConnection>(fileName);
}

} // namespace db::engine
