#pragma once

#include <QHash>
#include <QMetaObject>
#include <QStringList>
#include <memory>

#include "platform/db/dataset.h"
#include "platform/db/rowbuffer.h"
#include "platform/db/session.h"

namespace db {

class QueryDataset;

// The write statements of a query whose rows are changed: modify, insert and
// delete SQL, each a list of lines. Parameters name fields: ":Nazwisko" is the
// row's new value, ":OLD_ID" the value before the change (":NEW_X" also the new).
class UpdateSql {
public:
    QStringList modifySql;
    QStringList insertSql;
    QStringList deleteSql;

    enum class Kind { Modify, Insert, Delete };
    // Runs the statement of that kind for a row of the query (its values
    // before the change in oldValues); throws DatabaseError when it fails. A
    // statement that is empty does nothing.
    void apply(
        Kind kind, QueryDataset& query, const Row& row, const std::vector<QVariant>& oldValues);
};

// A named parameter of a query (":aRok" in the text is "aRok"). A parameter
// holds a typed value (QDate, int, QString ...) or null.
struct Param {
    QString name;
    QVariant value;

    bool isNull() const { return value.isNull() || !value.isValid(); }
    void clear() { value = QVariant(); }
    void setAsDate(const QDate& date) { value = date; }
    void setAsDateTime(const QDateTime& moment) { value = moment; }
    void setAsInteger(qint64 number) { value = number; }
    void setAsFloat(double number) { value = number; }
    void setAsString(const QString& text) { value = text; }
    void setAsBoolean(bool flag) { value = flag; }
};

// A dataset over the rows of an SQL statement. The SQL is kept as lines, since
// callers edit it line by line; changing it closes the query (parameter
// values are kept by name). Before the SQL is prepared, macros are replaced
// ("ORDER BY %sortowanie" with setMacro("sortowanie", "Nazwisko")) -- macro
// text is the program's own, never user input -- and quoted table names are
// resolved. Values are always bound as parameters.
//
// open() reads the result rows as they are shown (all of them are kept);
// execSql() runs a statement that returns no rows and sets rowsAffected().
//
// Writing: with cachedUpdates, posts and deletes are kept in memory until
// applyUpdates() runs them through the update object in one transaction
// (cancelUpdates() restores the rows); without, an update object makes the
// query live (each post and delete runs its statement at once). A query with
// neither is read-only.
//
// With a master source, parameters without a value set take the master's
// current field of the same name, and the query re-opens as the master scrolls.
class QueryDataset : public Dataset {
public:
    explicit QueryDataset(const QString& name = {});
    ~QueryDataset() override;

    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void addSql(const QString& line);
    void setSqlLine(int index, const QString& line);
    void insertSqlLine(int index, const QString& line);
    void removeSqlLine(int index);
    void clearSql();
    // The lines joined with line breaks.
    const QString& sqlText() const { return text_; }

    // Parameters, in order of first appearance in the SQL.
    std::vector<Param>& params();
    // Throws DatabaseError naming a parameter the SQL does not have.
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);
    void setParam(const QString& name, const QVariant& value);

    void setMacro(const QString& name, const QString& text);
    QString macro(const QString& name) const;

    // Runs a statement without result rows.
    void execSql();
    qint64 rowsAffected() const { return rowsAffected_; }
    void prepare();
    void unprepare();
    bool isPrepared() const { return statement_ != nullptr; }

    bool cachedUpdates() const { return cachedUpdates_; }
    // Needs a closed query.
    void setCachedUpdates(bool cached);
    bool updatesPending() const;
    void applyUpdates();
    void cancelUpdates();
    UpdateSql* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql* updateSql) { updateObject_ = updateSql; }

    DataSource* masterSource() const { return master_; }
    void setMasterSource(DataSource* source);

    // Whether the rows read at open still stand for the query as opened: it
    // is open, cannot write, and inside the transaction it was opened in the
    // session has changed no table it read. A caller about to open it again
    // with the same text and values can keep it as it is instead.
    bool unchangedSinceOpen();

    // The rows fetched at a time while the result is read. Default 1024.
    void setPacketSize(int rows) { packetSize_ = rows; }

    // Reads a row only as next() reaches it and keeps none but the current
    // one, for a single pass over a large result: the pass holds one row
    // instead of all of them. Going back, counting the rows, locating and
    // writing throw DatabaseError. Such a query's rows are never kept by the
    // session. Needs a closed query.
    bool forwardOnly() const { return forwardOnly_; }
    void setForwardOnly(bool forwardOnly);

protected:
    void doOpen() override;
    void doClose() override;
    bool doFetch(int row) override;
    int doRowCount() override;
    RowPtr doRow(int row) override;
    int doFindRow(qint64 id) override;
    int doPost(PostKind kind, Row& row, int position, const std::vector<bool>& modified) override;
    void doDelete(int row) override;
    bool doCanModify() const override;
    void doRefresh() override;
    void doFilterChanged() override;
    void doReleaseStatements() override;

private:
    friend class UpdateSql;
    void sqlChanged();
    void releaseStatement();
    QString preparedText();
    // The statement's result columns; those of declared types are worked out
    // once per text while the tables stay loaded.
    std::shared_ptr<const std::vector<FieldDef>> statementColumns(
        const engine::Statement& statement, bool onRow);
    // Binds the parameters and returns the values bound.
    QVariantList bindParams(engine::Statement& statement);
    bool fetchMore(int upTo);
    // doFetch of a forward-only query.
    bool fetchForward(int row);
    void checkBackward(int row) const;
    void finishFetch();
    void masterChanged();
    QVariantList masterKey() const;

    QStringList sql_;
    QString text_;
    std::vector<Param> params_;
    QHash<QString, QString> macros_;
    std::unique_ptr<engine::Statement> statement_;
    Session* statementSession_ = nullptr;
    // What preparedText() and statementColumns() worked out for the texts
    // used last (a calculation switches its query between a few), and for what.
    struct Prepared {
        Session* session = nullptr;
        QString folder;
        quint64 tablesStamp = 0;
        QString sql;
        QString text;
        std::shared_ptr<const std::vector<FieldDef>> columns;
    };
    std::vector<Prepared> prepared_;
    Prepared* findPrepared(QString Prepared::*key, const QString& value);
    bool fetching_ = false;
    // The result columns of the open statement, which every row is read by.
    std::shared_ptr<const std::vector<FieldDef>> columns_;
    bool forwardOnly_ = false;
    // Of a forward-only query: the rows read and let go before the current one.
    int passed_ = 0;
    // The tables read at open, when they can stand for the rows.
    Session::ReadVersions opened_;
    qint64 rowsAffected_ = 0;
    bool cachedUpdates_ = false;
    UpdateSql* updateObject_ = nullptr;
    DataSource* master_ = nullptr;
    QMetaObject::Connection masterData_, masterGone_;
    QVariantList masterKey_;
    int packetSize_ = 1024;
    // Rows read and not deleted; the rows shown are those accepted by the filter.
    RowBuffer rows_;
    std::vector<RowPtr> deleted_;
};

} // namespace db
