/*
 * Shows a dataset as a table and keeps the grid's current cell and the dataset's current row in
 * step. Moves of the dataset arrive in followDataset(), moves by the user in currentChanged(), and
 * syncing_ keeps one from setting off the other. Painting goes through GridDelegate, which takes
 * the defaults from cellParams() and lets the handlers change them. Marked rows are held as
 * bookmarks twice, in marks_ for their order and in markSet_ for fast lookup, so both must change
 * together; a model reset drops bookmarks that are no longer valid.
 */
#include "platform/ui/dbgrid.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Draws a cell from a CellParams that the grid's handlers may alter first. The changes last for
// this one painting; the model is not touched.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DbGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        CellParams params = grid_->cellParams(index);
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        try {
            if (grid_->onGetCellParams)
                grid_->onGetCellParams(params);
            // Runs after onGetCellParams, so a drawing handler sees the adjusted text, font and
            // colours. Returning true means the cell is finished; with false the standard drawing
            // follows.
            if (grid_->onDrawCell) {
                painter->save();
                // Restores the painter on return and also when the handler throws, so its pen or
                // clipping does not leak into the next cells.
                const auto restore = qScopeGuard([painter] { painter->restore(); });
                if (grid_->onDrawCell(*painter, opt.rect, params))
                    return;
            }
        } catch (...) {
            // Painting goes on; an error in a paint handler must not stop the grid.
        }
        // These values must be set after initStyleOption(), which fills the same members from the
        // model. If a handler threw, the cell is drawn with what it had set up to then.
        opt.text = params.text;
        opt.font = params.font;
        opt.backgroundBrush = params.background;
        opt.palette.setColor(QPalette::Text, params.fontColor);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

private:
    DbGrid* grid_;
};

// The row header only shows the current-row marker, so its width is fixed. The
// view asks for its size hint after every marker move; the stock header then
// measures up to two hundred row titles, a cost that grows with the rows.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QWidget* parent)
        : QHeaderView(Qt::Vertical, parent)
    {
    }

    // width() is the fixed width the DbGrid constructor sets, so the answer needs no look at the
    // rows.
    QSize sizeHint() const override { return {width(), defaultSectionSize()}; }
};

} // namespace

// Reads from the row being painted, which need not be the current one, and so leaves the dataset
// where it is. A closed dataset or an unknown field name gives an invalid QVariant.
QVariant CellParams::value(const QString& fieldName) const
{
    db::Dataset* ds = grid ? grid->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return {};
    db::Field* f = ds->findField(fieldName);
    return f ? ds->valueAt(row, f->index()) : QVariant();
}

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DatasetModel(this))
{
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid starts without editing from the keyboard or mouse; setReadOnly(false) turns the
    // triggers on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Must come before the settings below, because verticalHeader() has to return this new header
    // for them to reach it.
    setVerticalHeader(new IndicatorHeader(this));
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->setMinimumSectionSize(fontMetrics().height() + 2);
    rows->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 8);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setSectionsClickable(false);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(titles, &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    connect(model_, &DatasetModel::columnsChanged, this, [this] { applyColumnWidths(); });
    // A reset loses the view's current cell, so it is set again from the dataset. Marks are pruned
    // first, as their rows may have gone.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        pruneMarks();
        db::Dataset* ds = dataset();
        followDataset(ds && ds->isActive() ? ds->currentRow() : -1);
    });
    setMarkedColors(
        palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText));
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(db::DataSource* source)
{
    // Without this the old source would keep moving the current cell of a grid that no longer
    // shows it.
    if (db::DataSource* old = model_->dataSource())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (source)
        connect(source, &db::DataSource::currentRowChanged, this,
            [this](int row) { followDataset(row); });
    // Bookmarks belong to the dataset they were taken from and mean nothing under another source.
    marks_.clear();
    markSet_.clear();
}

GridColumn& DbGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    return model_->addColumn(fieldName, title, width);
}

void DbGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::setReadOnly(bool readOnly)
{
    // Editing has two switches, the model's permission and the view's triggers, and both must
    // agree.
    model_->setEditable(!readOnly);
    setEditTriggers(readOnly
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void DbGrid::setShowIndicator(bool on)
{
    verticalHeader()->setVisible(on);
}

void DbGrid::setColor(const QColor& color)
{
    // cellParams() takes the background of columns without a colour of their own from this palette
    // entry.
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void DbGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

void DbGrid::setMarkedColors(const QColor& background, const QColor& text)
{
    markedBackground_ = background;
    markedText_ = text;
    viewport()->update();
}

void DbGrid::applyColumnWidths()
{
    const int count = model_->columnCount();
    for (int i = 0; i < count; ++i) {
        GridColumn* c = model_->columnAt(i);
        int width = c->width();
        // A negative width means automatic: room for the data or for the title, whichever is
        // wider. With an average character of 7 pixels, a field 4 characters wide counts as 6 and
        // needs 7 * 6 + 8 = 50; a title 60 pixels long needs 72, so the column gets 72.
        if (width < 0) {
            db::Field* f = c->field();
            // The field's size stands in when it has no display width, capped at 30 characters so
            // that a long text field does not fill the grid.
            const int chars
                = f ? (f->displayWidth() > 0 ? f->displayWidth() : qMin(f->size(), 30)) : 0;
            width = qMax(fontMetrics().averageCharWidth() * qMax(chars, 6) + 8,
                horizontalHeader()->fontMetrics().horizontalAdvance(c->title()) + 12);
        }
        setColumnWidth(i, width);
    }
}

// Builds the defaults for a cell in rising priority: the grid's font and colours, then those of
// the column, then the mark colours. The row may differ from the dataset's current one.
CellParams DbGrid::cellParams(const QModelIndex& index) const
{
    CellParams p;
    // The handlers get a grid they can call non-const methods on, although painting itself is
    // const.
    p.grid = const_cast<DbGrid*>(this);
    p.row = index.row();
    p.column = index.column();
    p.gridColumn = model_->columnAt(index.column());
    p.field = p.gridColumn ? p.gridColumn->field() : nullptr;
    p.text = index.data(Qt::DisplayRole).toString();
    db::Dataset* ds = dataset();
    p.current = ds && ds->isActive() && ds->currentRow() == index.row();
    p.marked = isRowMarked(index.row());
    p.font = font();
    if (p.gridColumn && p.gridColumn->font())
        p.font = *p.gridColumn->font();
    p.background = p.gridColumn && p.gridColumn->color().isValid()
        ? p.gridColumn->color()
        : palette().color(QPalette::Base);
    p.fontColor = p.gridColumn && p.gridColumn->fontColor().isValid()
        ? p.gridColumn->fontColor()
        : palette().color(QPalette::Text);
    if (p.marked) {
        p.background = markedBackground_;
        p.fontColor = markedText_;
    }
    return p;
}

bool DbGrid::isRowMarked(int row) const
{
    // This is asked for every painted cell, so a grid without marks answers before touching the
    // dataset.
    if (markSet_.isEmpty())
        return false;
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || row < 0 || row >= model_->rowCount())
        return false;
    return markSet_.contains(ds->bookmarkAt(row));
}

bool DbGrid::isCurrentRowMarked() const
{
    db::Dataset* ds = dataset();
    return ds && ds->isActive() && markSet_.contains(ds->bookmark());
}

void DbGrid::setCurrentRowMarked(bool marked)
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const db::Bookmark b = ds->bookmark();
    // A row already in the wanted state returns here, so marks_ gets no duplicate and marksChanged
    // is not sent for nothing.
    if (!b.isValid() || markSet_.contains(b) == marked)
        return;
    if (marked) {
        marks_.append(b);
        markSet_.insert(b);
    } else {
        marks_.removeOne(b);
        markSet_.remove(b);
    }
    viewport()->update();
    emit marksChanged();
}

// Adds to the marks already set, keeping their order, and reads bookmarks by row number instead of
// moving through the dataset. The signal goes out once at the end, not per row.
void DbGrid::markAll()
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return;
    const int rows = ds->rowCount();
    for (int r = 0; r < rows; ++r) {
        const db::Bookmark b = ds->bookmarkAt(r);
        if (b.isValid() && !markSet_.contains(b)) {
            marks_.append(b);
            markSet_.insert(b);
        }
    }
    viewport()->update();
    emit marksChanged();
}

void DbGrid::clearMarks()
{
    if (marks_.isEmpty())
        return;
    marks_.clear();
    markSet_.clear();
    viewport()->update();
    emit marksChanged();
}

// Counts in marking order, not row order. The caller must have a dataset attached and pass an
// index within marks_.
void DbGrid::gotoMarked(int index)
{
    dataset()->gotoBookmark(marks_.at(index));
}

void DbGrid::forEachMarked(const std::function<void()>& visit)
{
    // Visits in marking order. visitRows() takes the list by value, so the callback may mark or
    // unmark rows without upsetting the loop.
    visitRows(marks_, visit);
}

QList<int> DbGrid::markedIds(const QString& fieldName)
{
    QList<int> ids;
    db::Dataset* ds = dataset();
    if (markSet_.isEmpty() || !ds || !ds->isActive())
        return ids;
    // The ids come in row order whatever the order of marking: marking row 5 and then row 2
    // returns the id of row 2 first.
    QList<db::Bookmark> inRowOrder;
    const int rows = ds->rowCount();
    for (int r = 0; r < rows; ++r) {
        const db::Bookmark b = ds->bookmarkAt(r);
        if (markSet_.contains(b))
            inRowOrder << b;
    }
    visitRows(inRowOrder, [&] {
        const db::Field* field = ds->findField(fieldName);
        // A null or missing field adds 0, so the list still has one entry per visited row.
        ids << (field && !field->isNull() ? field->asInteger() : 0);
    });
    return ids;
}

void DbGrid::visitRows(QList<db::Bookmark> rows, const std::function<void()>& visit)
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return;
    const db::Bookmark here = ds->bookmark();
    // Lives until the end of the function, so the move back to the starting row falls under it as
    // well as the visits.
    const db::ControlsDisabled quiet(*ds);
    const auto returnHere = [&] {
        // The callback may have deleted the starting row; then the dataset stays where the loop
        // ended.
        if (here.isValid() && ds->bookmarkValid(here))
            ds->gotoBookmark(here);
    };
    try {
        for (const db::Bookmark& b : rows) {
            ds->gotoBookmark(b);
            visit();
        }
    } catch (...) {
        // An error in a visit still brings the dataset back to its starting row before it is
        // passed on to the caller.
        returnHere();
        throw;
    }
    returnHere();
}

void DbGrid::pruneMarks()
{
    db::Dataset* ds = dataset();
    if (marks_.isEmpty())
        return;
    const qsizetype before = marks_.size();
    if (!ds || !ds->isActive()) {
        marks_.clear();
    } else {
        marks_.removeIf([ds](const db::Bookmark& b) { return !ds->bookmarkValid(b); });
    }
    // Rebuilt from the shortened list, so the set cannot keep a bookmark that the list has lost.
    markSet_ = QSet<db::Bookmark>(marks_.begin(), marks_.end());
    // Pruning can only remove, so comparing the counts is enough to detect a change.
    if (marks_.size() != before)
        emit marksChanged();
}

void DbGrid::followDataset(int row)
{
    // The dataset is moving because currentChanged() told it to, and the grid is already on that
    // row.
    if (syncing_)
        return;
    const QScopedValueRollback syncing(syncing_, true);
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else {
        // Keeps the column while the row changes. Without a current cell, as after a reset, the
        // last entered column is used, limited to the columns that exist. With no columns the
        // index is invalid and nothing is selected.
        const int column
            = qMax(0, currentIndex().isValid() ? currentIndex().column() : enteredColumn_);
        const QModelIndex target = model_->index(row, qMin(column, model_->columnCount() - 1));
        if (target.isValid()) {
            selectionModel()->setCurrentIndex(target,
                QItemSelectionModel::ClearAndSelect
                    | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                         : QItemSelectionModel::NoUpdate));
            scrollTo(target);
        }
    }
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.column() != enteredColumn_) {
        // Stored before the handler runs, so a nested call for the same column does not report it
        // again. Column changes are reported even while syncing_ is set; the row part below is not
        // run then.
        enteredColumn_ = current.column();
        if (onColEnter) {
            try {
                onColEnter(current.column());
            } catch (...) {
                handleException(std::current_exception());
            }
        }
    }
    if (syncing_ || !current.isValid())
        return;
    db::Dataset* ds = dataset();
    // A move within the same row changes just the column, so the dataset is left alone.
    if (!ds || !ds->isActive() || ds->currentRow() == current.row())
        return;
    try {
        // The guard ends with the try block. By the time the catch runs, syncing_ is back to
        // false, so followDataset() can return the cell to the row the dataset stayed on.
        const QScopedValueRollback syncing(syncing_, true);
        ds->setCurrentRow(current.row());
    } catch (...) {
        handleException(std::current_exception());
        followDataset(ds->currentRow());
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (onKeyDown) {
        try {
            onKeyDown(key, event->modifiers());
        } catch (...) {
            handleException(std::current_exception());
            // A failed handler counts as having consumed the key, so the grid does not act on it
            // as well.
            key = 0;
        }
        if (key == 0) {
            event->accept();
            return;
        }
    }
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Ignored keys travel on to the parent widget, which can use them for its own commands,
        // instead of starting the view's own action.
        event->ignore();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

GridColumn* DbGrid::selectedColumn() const
{
    const int c = selectedIndex();
    return c >= 0 ? model_->columnAt(c) : nullptr;
}

db::Field* DbGrid::selectedField() const
{
    GridColumn* c = selectedColumn();
    return c ? c->field() : nullptr;
}

int DbGrid::selectedIndex() const
{
    const QModelIndex at = currentIndex();
    if (at.isValid())
        return at.column();
    // Without a current cell the first column counts as selected; -1 means there are no columns.
    return model_->columnCount() > 0 ? 0 : -1;
}

void DbGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    db::Dataset* ds = dataset();
    const int row = ds && ds->isActive() ? ds->currentRow() : -1;
    if (row < 0 || row >= model_->rowCount()) {
        // With no row there is no cell to select, so the column is remembered and followDataset()
        // uses it once a row is there.
        enteredColumn_ = column;
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(row, column),
        QItemSelectionModel::ClearAndSelect
            | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                 : QItemSelectionModel::NoUpdate));
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !onDblClick)
        return;
    try {
        onDblClick();
    } catch (...) {
        handleException(std::current_exception());
    }
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    // The base handler moves the current cell, and with it the dataset, before onMouseDown runs,
    // so the handler works on the clicked row.
    QTableView::mousePressEvent(event);
    if (onMouseDown) {
        // Stays false if the handler throws, so a failed handler also prevents the marking below.
        bool goOn = false;
        try {
            goOn = onMouseDown(event->button(), event->modifiers());
        } catch (...) {
            handleException(std::current_exception());
        }
        if (!goOn)
            return;
    }
    if (multiSelect_ && event->button() == Qt::LeftButton
        && (event->modifiers() & Qt::ControlModifier)) {
        const QModelIndex at = indexAt(event->position().toPoint());
        db::Dataset* ds = dataset();
        // The toggle acts on the dataset's current row. If the dataset did not move to the clicked
        // row, the test fails and no other row is marked by mistake.
        if (at.isValid() && ds && ds->isActive() && ds->currentRow() == at.row())
            toggleCurrentRowMark();
    }
}

} // namespace ui
