#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The small engine interface the dataset layer talks to, so that another engine
// can take SQLite's place without touching the datasets. Every call that fails
// throws db::DatabaseError carrying the engine's code and text and, for
// statements, the SQL text.
namespace db::engine {

enum class ValueKind { Null, Integer, Float, Text, Blob };

// A table as the engine names it: the schema (an attached folder's alias) and
// the table's own name.
struct TableName {
    QString schema;
    QString table;
};

// A prepared statement. Parameters are 1-based as in SQL; names include their
// prefix character (":aRok"). A statement reads a snapshot of the database
// while it has rows pending: reset() it when done so the connection sees later
// commits of other connections.
class Statement {
public:
    virtual ~Statement() = default;

    virtual const QString& sql() const = 0;

    virtual int parameterCount() const = 0;
    // 0 when the statement has no parameter of that name; name with its prefix.
    virtual int parameterIndex(const QString& name) const = 0;
    virtual QString parameterName(int index) const = 0;

    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindFloat(int index, double value) = 0;
    virtual void bindText(int index, QStringView value) = 0;
    // UTF-8 text; the bytes are copied.
    virtual void bindTextUtf8(int index, QByteArrayView value) = 0;
    virtual void bindBlob(int index, QByteArrayView value) = 0;
    virtual void clearBindings() = 0;

    // Runs the statement to its next row: true when a row is ready, false when
    // the statement is done (for statements that change data: always false).
    virtual bool step() = 0;
    virtual void reset() = 0;
    // Rows changed by the last completed step of a data-changing statement.
    virtual qint64 changes() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Declared type of the table column the result column comes from ("VARCHAR(30)",
    // "DATE"); empty for expressions.
    virtual QString columnDeclaredType(int column) const = 0;
    // Unquoted table name of the column's origin; empty for expressions.
    virtual QString columnTable(int column) const = 0;
    // Every table the statement reads.
    virtual const std::vector<TableName>& tablesRead() const = 0;

    // Column reads of the current row; 0-based columns.
    virtual ValueKind columnKind(int column) const = 0;
    virtual qint64 columnInteger(int column) const = 0;
    virtual double columnFloat(int column) const = 0;
    virtual QString columnText(int column) const = 0;
    // Valid until the next step, reset or read of the same column as another type.
    virtual QByteArrayView columnTextUtf8(int column) const = 0;
    virtual QByteArray columnBlob(int column) const = 0;
};

// One connection to the engine: a main database plus attached ones.
class Connection {
public:
    virtual ~Connection() = default;

    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
    // Runs statements without parameters or results (DDL, pragmas, BEGIN).
    virtual void exec(const QString& sql) = 0;

    // Attaches a database file under a schema name; creates the file when missing.
    virtual void attach(const QString& fileName, const QString& schema) = 0;
    virtual void detach(const QString& schema) = 0;

    virtual qint64 lastInsertId() const = 0;
    // Rows changed by all statements of this connection since it was opened.
    virtual qint64 totalChanges() const = 0;
    // Changes whenever a row of the table may have changed through this
    // connection since it was opened: a row written to it, a rollback, a
    // change of the schema, or a change the engine does not report per table
    // (a table emptied whole). Writes of other connections are not seen.
    virtual quint64 tableVersion(const QString& schema, const QString& table) = 0;
    // Whether a transaction is open on the connection. The engine rolls one
    // back by itself on some errors (a full disk, an I/O error, no memory).
    virtual bool inTransaction() const = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;
};

// Opens (creating when missing) an SQLite database, ":memory:" for one in
// memory. The connection has the collations PL (Polish alphabetical order,
// case-sensitive only as a last tie-break, so "Łukasz" follows "Lucyna") and
// PL_NOCASE (the same order, equal when texts differ in case only) registered,
// and a busy timeout of 5 seconds.
std::unique_ptr<Connection> openSqlite(const QString& fileName);

} // namespace db::engine
