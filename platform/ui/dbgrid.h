#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

#include <QSet>
#include <QTableView>
#include <functional>

namespace ui {

class DbGrid;

// What a cell is drawn with. The grid fills it in; onGetCellParams may
// change colours and font (row colours, marked rows); onDrawCell may paint
// the cell itself.
struct CellParams {
    DbGrid* grid = nullptr;
    int row = -1;
    int column = -1;
    GridColumn* gridColumn = nullptr;
    // The column's field, or nullptr.
    db::Field* field = nullptr;
    QString text;
    // The row is among the marked rows / is the dataset's current row.
    bool marked = false;
    bool current = false;
    QColor background;
    QColor fontColor;
    QFont font;

    // A value of the row being drawn (not of the current row).
    QVariant value(const QString& fieldName) const;
};

// A data grid over a data source: a QTableView on a DatasetModel.
//
// The grid's current row is the dataset's: moving in the grid moves the
// dataset (posting a pending change first, as any scroll does), and the grid
// follows every scroll of the dataset. Columns are defined at run time
// (addColumn, clearColumns); with none, every visible field shows.
//
// Marked rows (the multi-select "selected rows") are kept as
// bookmarks in the order they were marked, so they survive a refresh; marks
// of rows that no longer exist are dropped when the dataset's rows are
// re-read. With multi-select on, Ctrl+click toggles the mark of a row.
//
// Keys: onKeyDown sees every key first (set the key to 0 to consume it).
// Insert, Delete, Enter and F2 are not used by the grid itself: they go on
// to the form (its key preview, default button or handlers).
class DbGrid : public QTableView {
    Q_OBJECT

public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return model_->dataSource(); }
    db::Dataset* dataset() const { return model_->dataset(); }
    DatasetModel* datasetModel() const { return model_; }

    GridColumn& addColumn(const QString& fieldName, const QString& title = {}, int width = -1);
    void clearColumns() { model_->clearColumns(); }
    int columnCount() const { return model_->columnCount(); }
    // The column shown at a position (visible columns only), nullptr when out of range.
    GridColumn* column(int section) const { return model_->columnAt(section); }
    GridColumn* columnByField(const QString& fieldName) const
    {
        return model_->findColumn(fieldName);
    }

    // Options.
    void setMultiSelect(bool on) { multiSelect_ = on; }
    bool multiSelect() const { return multiSelect_; }
    // The whole current row is highlighted rather than the current cell.
    void setRowSelect(bool on);
    // Cells may be edited in place (default: read-only).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return !model_->isEditable(); }
    void setShowIndicator(bool on);
    // Background of the data cells.
    void setColor(const QColor& color);
    void setTitleFont(const QFont& font);
    // Colours of marked rows before onGetCellParams (default: the highlight colours).
    void setMarkedColors(const QColor& background, const QColor& text);

    // Marked rows.
    const QList<db::Bookmark>& markedRows() const { return marks_; }
    int markedCount() const { return static_cast<int>(marks_.size()); }
    bool isRowMarked(int row) const;
    bool isCurrentRowMarked() const;
    void setCurrentRowMarked(bool marked);
    void toggleCurrentRowMark() { setCurrentRowMarked(!isCurrentRowMarked()); }
    void markAll();
    void clearMarks();
    // Makes the i-th marked row (in marking order) the dataset's current row.
    void gotoMarked(int index);
    // Visits the marked rows in marking order, the dataset on each in turn;
    // the current row is the one it was before afterwards.
    void forEachMarked(const std::function<void()>& visit);
    // Drops the marks of rows that no longer exist.
    void pruneMarks();
    // The integer value of `fieldName` in each marked row, in the order the
    // rows stand (not the marking order); 0 where the value is null or the
    // dataset has no such field. Visits the rows as forEachMarked does.
    QList<int> markedIds(const QString& fieldName);

    std::function<void(CellParams&)> onGetCellParams;
    // Paints a cell; return true when it painted, false for the usual drawing.
    std::function<bool(QPainter&, const QRect&, CellParams&)> onDrawCell;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> onKeyDown;
    // A mouse press, after the press moved the current row and column; return
    // false to stop the grid's own handling that follows (the Ctrl+click mark).
    std::function<bool(Qt::MouseButton button, Qt::KeyboardModifiers shift)> onMouseDown;
    // A double click anywhere in the grid, also on an empty grid.
    std::function<void()> onDblClick;
    // The current column changed to `column` (a position among the shown columns).
    std::function<void(int column)> onColEnter;

    // The column of the current cell and its field (the grid's selected
    // field), nullptr when there is none.
    GridColumn* selectedColumn() const;
    db::Field* selectedField() const;
    int selectedIndex() const;
    void setSelectedIndex(int column);

    // Fills in the parameters of a cell as it would be drawn now.
    CellParams cellParams(const QModelIndex& index) const;

signals:
    void titleClicked(int column);
    void marksChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Stands the dataset on each of `rows` in turn, then back where it was
    // (also when `visit` throws). A copy: a visit may change the marks.
    void visitRows(QList<db::Bookmark> rows, const std::function<void()>& visit);
    void followDataset(int row);
    void applyColumnWidths();

    DatasetModel* model_;
    QList<db::Bookmark> marks_;
    QSet<db::Bookmark> markSet_;
    bool multiSelect_ = false;
    bool syncing_ = false;
    // The column last entered, kept while the grid has no current cell.
    int enteredColumn_ = -1;
    QColor markedBackground_;
    QColor markedText_;
};

} // namespace ui
