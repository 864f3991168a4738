#pragma once

#include <QMetaObject>
#include <memory>

#include "platform/db/dataset.h"
#include "platform/db/session.h"

namespace db {

struct TableCursor;
struct SpareRows;
struct OpenSetup;

// A dataset over one table of a session's folder, ordered by a named index
// ("idxNazwisko"), by index field names ("TypZasilku;DataOd") or by the primary
// index (neither set). Opening reads only the row keys (in index order, through
// the filter's SQL part); rows are read as they are shown, a window of them
// kept, so memory grows with the rows shown, not with the table. A result of
// a block of rows at most is read whole with its keys, as showing its first
// row would read it whole at once anyway. Rows written
// by this dataset keep their place until refresh; rows written elsewhere are
// seen after refresh.
//
// Filters: the part of the filter text that depends only on columns (plain
// comparisons, and/or/not, = null, partial matches) is evaluated by the engine
// with bound values; the rest, and onFilterRecord, row by row as rows are read.
//
// Master-detail: with a master source and master fields ("Id", "Rok"), the rows
// are those whose first index fields equal the master's current values, and
// they follow the master's current row (not while the master's controls are
// disabled: then they catch up at enableControls). A new row gets the master's
// values in those fields before onNewRecord. A closed master links nothing.
class TableDataset : public Dataset {
public:
    explicit TableDataset(const QString& name = {});
    ~TableDataset() override;

    // Any spelling: "F0022y&d.DB", "f0022Y&D.db", "F0022Y&D". Needs a closed dataset.
    const QString& tableName() const { return tableName_; }
    void setTableName(const QString& name);
    // The table as resolved at open.
    const TableRef& tableRef() const { return ref_; }

    // Index by name or by fields; setting one clears the other. On an open
    // dataset the rows are re-read in the new order and the current row stays
    // current. An unknown index name gives DatabaseError naming it and the table.
    const QString& indexName() const { return indexName_; }
    void setIndexName(const QString& name);
    const QString& indexFieldNames() const { return indexFieldNames_; }
    void setIndexFieldNames(const QString& names);
    // The key fields of the current order.
    QStringList indexFields() const;

    // Key search on the current index's first fields (as many as values given).
    // findKey: the first row with exactly those values; false, cursor unchanged,
    // when none. findNearest: the first row at or after the values in index
    // order (the last row when none).
    bool findKey(const QVariantList& keyValues);
    void findNearest(const QVariantList& keyValues);

    // Limits the rows to those whose index key lies between start and end
    // (inclusive, on as many index fields as values given); cancelRange undoes it.
    void setRange(const QVariantList& startValues, const QVariantList& endValues);
    void cancelRange();

    DataSource* masterSource() const { return master_; }
    void setMasterSource(DataSource* source);
    const QString& masterFields() const { return masterFields_; }
    void setMasterFields(const QString& fields);

    // Deletes every row of the table.
    void emptyTable();
    // The table exists in the session's folder.
    bool exists();

    // Rows kept in memory at most (the current row and those a grid shows are
    // read again when evicted). Default 4096.
    void setCacheLimit(int rows);
    // Evaluate the whole filter row by row instead of in SQL (for comparisons).
    void setFilterPushDown(bool pushDown);

protected:
    void doOpen() override;
    void doClose() override;
    bool doFetch(int row) override;
    int doRowCount() override;
    RowPtr doRow(int row) override;
    int doFindRow(qint64 id) override;
    int doPost(PostKind kind, Row& row, int position, const std::vector<bool>& modified) override;
    void doDelete(int row) override;
    void doReleaseStatements() override;
    void doRefresh() override;
    bool doRefreshRow(int row) override;
    void doInitRecord() override;
    int doLocate(const std::vector<Field*>& fields, const QVariantList& values,
        LocateOptions options) override;

private:
    void reorder();
    void setOrder(const QString& indexName, const QString& fieldNames);
    void masterChanged();
    QVariantList masterKey() const;
    void connectMaster();
    QString baseWhere(std::vector<QVariant>& binds) const;
    // The order of the index settings into `setup`.
    void orderOf(OpenSetup& setup) const;
    void buildKeys();
    // Rows of positions from .. to - 1; rows deleted since open come back
    // empty, counted in *missing when given.
    std::vector<RowPtr> fetchRows(int from, int to, int* missing = nullptr);

    QString tableName_;
    QString indexName_;
    QString indexFieldNames_;
    QString masterFields_;
    DataSource* master_ = nullptr;
    QMetaObject::Connection masterData_, masterLayout_, masterState_, masterGone_;
    QVariantList rangeStart_, rangeEnd_;
    bool hasRange_ = false;
    bool pushDown_ = true;
    int cacheLimit_ = 4096;
    TableRef ref_;
    // What earlier reads leave for the cursor to fill again.
    std::unique_ptr<SpareRows> spare_;
    // What earlier opens worked out, for the next open to use again.
    std::unique_ptr<OpenSetup> setup_;
    std::unique_ptr<TableCursor> cursor_;
};

} // namespace db
