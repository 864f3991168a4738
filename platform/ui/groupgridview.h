#pragma once

#include "platform/db/datasource.h"
#include "platform/ui/datasetmodel.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPainter;

namespace ui {

// Grid lines of a view; the numbers are those the option is kept as.
enum class GridLines { Both = 0, None = 1, Vertical = 2, Horizontal = 3 };

// When a group's footer (its count row) shows: never, under the expanded
// group only, or also under the collapsed group.
enum class GroupFooters { Invisible = 0, VisibleWhenExpanded = 1, AlwaysVisible = 2 };

// A named content style a form owns. Views point at styles, so the even and
// odd rows of a view can share one object (then all rows look alike) and a
// style can be found again by its name among the form's components.
class GridStyle : public QObject {
    Q_OBJECT

public:
    GridStyle(QObject* owner, const QString& name, const QColor& color);
    QColor color;
};

// One condition of a view's filter, on the display texts of a column.
struct GridFilterCondition {
    enum Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Contains,
        DoesNotContain,
        BeginsWith,
        IsEmpty,
        IsNotEmpty,
    };
    int column = 0;
    Op op = Equal;
    QString value;
    friend bool operator==(const GridFilterCondition&, const GridFilterCondition&) = default;
};

// The filter a view's filter builder makes: rows pass when all conditions
// hold, or when any holds. Comparisons are numeric when both sides read as
// numbers, by date when both read as dates, otherwise Polish text order
// without regard to case.
struct GridFilter {
    bool anyCondition = false;
    QList<GridFilterCondition> conditions;
    bool isEmpty() const { return conditions.isEmpty(); }
    bool passes(const std::function<QString(int column)>& textOf) const;
    friend bool operator==(const GridFilter&, const GridFilter&) = default;
};

// The operator names the filter builder offers, in the order of Op.
QStringList gridFilterOperatorNames();

// A tree over the rows of a dataset (through its DatasetModel): the rows that
// pass the filter, sorted by the grouping columns and then the sort column,
// under one group row per distinct value of each grouping column. Group rows
// name the column, the value and the number of rows; group footers, when on,
// count the rows again; a preview row under each data row shows one column's
// text across the whole width. Rows are counted as "records" in display
// order from 0, whether their groups are expanded or not.
class GroupingModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum class RowKind { Group, Record, Footer, Preview };

    explicit GroupingModel(DatasetModel* source, QObject* parent = nullptr);
    ~GroupingModel() override;

    DatasetModel* sourceModel() const { return source_; }

    // -1: unsorted (the dataset's order).
    void setSortColumn(int column, Qt::SortOrder order);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setGroupColumns(const QList<int>& columns);
    const QList<int>& groupColumns() const { return groupColumns_; }
    void setFilter(const GridFilter& filter);
    const GridFilter& filter() const { return filter_; }
    void setGroupFooters(GroupFooters footers);
    GroupFooters groupFooters() const { return groupFooters_; }
    // -1: no preview.
    void setPreviewColumn(int column);
    int previewColumn() const { return previewColumn_; }
    // Backgrounds of the records at even and odd positions; invalid: none.
    void setRowColors(const QColor& even, const QColor& odd);
    // Overrides the alignment of a column's cells.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    int recordCount() const { return static_cast<int>(records_.size()); }
    int recordSourceRow(int position) const;
    // The index of a record's cell; invalid when out of range.
    QModelIndex recordIndex(int position, int column) const;
    // The record of an index (-1 for group, footer and preview rows).
    int recordPosition(const QModelIndex& index) const;
    RowKind rowKind(const QModelIndex& index) const;
    QString recordText(int position, int column) const;
    QVariant recordValue(int position, int column) const;
    db::Field* columnField(int column) const;
    // Every group row, in display order.
    QModelIndexList groupIndexes() const;
    // Every row that spans the whole width (groups, footers, previews).
    QModelIndexList spannedIndexes() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    void rebuild();
    void sourceCellsChanged(const QModelIndex& first, const QModelIndex& last);
    Node* nodeOf(const QModelIndex& index) const;
    void collect(const Node* node, bool spannedOnly, QModelIndexList& into) const;

    DatasetModel* source_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<int> groupColumns_;
    GridFilter filter_;
    GroupFooters groupFooters_ = GroupFooters::Invisible;
    int previewColumn_ = -1;
    QColor evenColor_;
    QColor oddColor_;
    QHash<int, Qt::Alignment> alignments_;
    std::unique_ptr<Node> root_;
    std::vector<Node*> records_;
};

// A grid view of the kind the header menu works on: a tree view over a
// GroupingModel of a dataset, with a group-by box above it (naming the
// grouping columns) and a footer below it (the number of records). The
// current row is the view's own; the dataset's cursor is not moved.
//
// Options, each readable and settable: sorting, grouping, groups always
// expanded, footer, group footers, grid lines, even and odd row styles,
// preview column, multi-select with inverted selection (a click toggles a
// row), cell auto height, column filtering, column visibility.
class GroupGridView : public QWidget {
    Q_OBJECT

public:
    explicit GroupGridView(QWidget* parent = nullptr);
    ~GroupGridView() override;

    void setDataSource(db::DataSource* source);
    GridColumn& addColumn(const QString& fieldName, const QString& title = {}, int width = -1);
    GroupingModel* model() const { return model_; }
    QTreeView* treeView() const { return tree_; }
    QHeaderView* header() const;
    int columnCount() const;
    QString columnCaption(int column) const;

    // The focused column: the current cell's, or the one last focused;
    // -1 while the view has no column.
    int focusedColumn() const;
    void setFocusedColumn(int column);
    // The record of the current row, -1 when none (or a group row).
    int focusedRecord() const;
    // Makes a record the current row, expanding its groups.
    void focusRecord(int position);

    void sortBy(int column, Qt::SortOrder order);
    void clearSorting();
    bool isGroupedBy(int column) const;
    void setGroupedBy(int column, bool grouped);
    bool groupByBoxVisible() const;
    void setGroupByBoxVisible(bool visible);
    void expandAllGroups();
    void collapseAllGroups();
    bool groupsAlwaysExpanded() const { return alwaysExpanded_; }
    void setGroupsAlwaysExpanded(bool on);
    bool footerVisible() const;
    void setFooterVisible(bool visible);
    GroupFooters groupFooters() const { return model_->groupFooters(); }
    void setGroupFooters(GroupFooters footers);
    GridLines gridLines() const { return gridLines_; }
    void setGridLines(GridLines lines);
    GridStyle* contentEven() const { return even_; }
    GridStyle* contentOdd() const { return odd_; }
    void setContentEven(GridStyle* style);
    void setContentOdd(GridStyle* style);
    // The column shown as each record's preview, -1 for none; the preview
    // shows only while visible and with a column.
    int previewColumn() const { return previewColumn_; }
    void setPreviewColumn(int column);
    bool previewVisible() const { return previewVisible_; }
    void setPreviewVisible(bool visible);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);
    bool invertSelect() const { return invertSelect_; }
    void setInvertSelect(bool on);
    // Positions of the selected records, ascending.
    QList<int> selectedRecords() const;
    bool cellAutoHeight() const { return cellAutoHeight_; }
    void setCellAutoHeight(bool on);
    bool columnFiltering() const { return columnFiltering_; }
    void setColumnFiltering(bool on);
    void setFilter(const GridFilter& filter);
    const GridFilter& filter() const { return model_->filter(); }
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hidden);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void bestFitColumn(int column);
    void bestFitAllColumns();

    // Paints a record's cell; return true when it painted, false for the
    // usual drawing.
    std::function<bool(QPainter&, const QRect&, int record, int column)> onDrawCell;

    QLabel* groupByBox() const { return groupByBox_; }
    QLabel* footer() const { return footer_; }

signals:
    // A right click on the header (column: the header section, -1 beside
    // the sections) or on the rows, at a global position.
    void headerContextMenu(int column, const QPoint& globalPos);
    void rowsContextMenu(const QPoint& globalPos);

private:
    void modelReset();
    void applyRowColors();
    void applySelectionMode();
    void showGroupByBox();
    void showFooter();

    DatasetModel* source_;
    GroupingModel* model_;
    QTreeView* tree_;
    QLabel* groupByBox_;
    QLabel* footer_;
    QPointer<GridStyle> even_;
    QPointer<GridStyle> odd_;
    GridLines gridLines_ = GridLines::Both;
    bool alwaysExpanded_ = false;
    bool previewVisible_ = false;
    bool multiSelect_ = false;
    bool invertSelect_ = false;
    bool cellAutoHeight_ = false;
    bool columnFiltering_ = true;
    int focusedColumn_ = -1;
    int previewColumn_ = -1;
};

} // namespace ui
