/*
 * Presents the open dataset of a data source as a Qt table and writes edited cells back to it.
 * Signals of the source drive it: a new layout, a closed dataset or a different row count reads
 * everything again under a model reset, while cursor moves and value changes announce just the
 * rows concerned. The row count is cached, and sections map to columns through a list of pointers
 * that has to be rebuilt whenever the set of visible columns changes. Cell texts are not stored;
 * they are fetched when a view asks.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

namespace ui {

// Looked up by name on every call, so the column keeps no field pointer that could outlast a
// closed or reopened dataset.
db::Field* GridColumn::field() const
{
    db::Dataset* ds = model_->dataset();
    return ds && ds->isActive() ? ds->findField(fieldName_) : nullptr;
}

// `layout` says that the number of sections changes, which needs a full reset; otherwise
// repainting cells and titles is enough. The model itself makes no use of widths, so
// columnsChanged() is what brings a new width to the views.
void GridColumn::changed(bool layout)
{
    model_->rebuildShown();
    if (layout) {
        model_->beginResetModel();
        model_->endResetModel();
    } else if (!model_->shown_.empty()) {
        emit model_->dataChanged(model_->index(0, 0),
            model_->index(qMax(0, model_->rows_ - 1), static_cast<int>(model_->shown_.size()) - 1));
        emit model_->headerDataChanged(
            Qt::Horizontal, 0, static_cast<int>(model_->shown_.size()) - 1);
    }
    emit model_->columnsChanged();
}

GridColumn& GridColumn::setTitle(const QString& title)
{
    title_ = title;
    changed(false);
    return *this;
}

// Falls back in two steps: a column "Id" without a title shows the field's label while the dataset
// is open and "Id" while it is closed.
QString GridColumn::title() const
{
    if (!title_.isEmpty())
        return title_;
    db::Field* f = field();
    return f ? f->displayLabel() : fieldName_;
}

GridColumn& GridColumn::setWidth(int pixels)
{
    width_ = pixels;
    changed(false);
    return *this;
}

GridColumn& GridColumn::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    changed(false);
    return *this;
}

// Without a set alignment the answer depends on the open field, so a number column reads as
// left-aligned while the dataset is closed. Titles with no alignment of their own follow this too.
Qt::Alignment GridColumn::alignment() const
{
    if (alignment_)
        return *alignment_;
    db::Field* f = field();
    return f && db::isNumericType(f->type()) ? Qt::AlignRight : Qt::AlignLeft;
}

GridColumn& GridColumn::setTitleAlignment(Qt::Alignment alignment)
{
    titleAlignment_ = alignment;
    changed(false);
    return *this;
}

GridColumn& GridColumn::setColor(const QColor& color)
{
    color_ = color;
    changed(false);
    return *this;
}

GridColumn& GridColumn::setFontColor(const QColor& color)
{
    fontColor_ = color;
    changed(false);
    return *this;
}

GridColumn& GridColumn::setFont(const QFont& font)
{
    font_ = font;
    changed(false);
    return *this;
}

GridColumn& GridColumn::setVisible(bool visible)
{
    // A reset costs the views their selection, so setting the same visibility again must not cause
    // one.
    if (visible_ != visible) {
        visible_ = visible;
        changed(true);
    }
    return *this;
}

// Nothing is announced, since the look of the cells stays the same and flags() reads the setting
// each time it is asked.
GridColumn& GridColumn::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    return *this;
}

DatasetModel::DatasetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DatasetModel::~DatasetModel() = default;

db::Dataset* DatasetModel::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

// Accepts nullptr, which leaves the model with no rows and no indicator. The old connections go
// first, or the previous source would go on driving a model that no longer shows it.
void DatasetModel::setDataSource(db::DataSource* source)
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(source, &db::DataSource::layoutChanged, this, [this] { reset(); });
        connections_ << connect(
            source, &db::DataSource::stateChanged, this, [this] { datasetStateChanged(); });
        connections_ << connect(source, &db::DataSource::currentRowChanged, this,
            [this](int row) { currentRowMoved(row); });
        connections_ << connect(source, &db::DataSource::rowsChanged, this,
            [this](int first, int last) { rowValuesChanged(first, last); });
        connections_ << connect(
            source, &db::DataSource::dataChanged, this, [this](db::Field* f) { fieldChanged(f); });
    }
    reset();
}

// The reference returned stays valid while further columns are added, because a deque does not
// move its elements when it grows at the end; clearColumns() ends it. The first column added
// replaces those made from the fields, hence the reset in that case.
GridColumn& DatasetModel::addColumn(const QString& fieldName, const QString& title, int width)
{
    // Appending to defined columns leaves the rows as they are: a reset
    // would make the views lay out every row again for each column added.
    const bool append = !columns_.empty();
    // Hidden columns take no section: with four columns defined and one of them hidden, the new
    // one is inserted at section 3.
    const int section = static_cast<int>(shown_.size());
    if (append)
        beginInsertColumns(QModelIndex(), section, section);
    else
        beginResetModel();
    columns_.push_back(GridColumn(this, fieldName));
    GridColumn& column = columns_.back();
    // Set directly rather than through the setters, whose changed() would emit signals in the
    // middle of the insertion.
    column.title_ = title;
    column.width_ = width;
    rebuildShown();
    if (append)
        endInsertColumns();
    else
        endResetModel();
    emit columnsChanged();
    return column;
}

// Ends every reference and pointer to an added column; the model goes back to showing the visible
// fields of the dataset.
void DatasetModel::clearColumns()
{
    beginResetModel();
    columns_.clear();
    rebuildShown();
    endResetModel();
    emit columnsChanged();
}

// Searches added columns, hidden ones included, but not those made from the fields. If two share a
// field name, the one added first is found.
GridColumn* DatasetModel::findColumn(const QString& fieldName)
{
    for (GridColumn& c : columns_)
        if (c.fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

GridColumn* DatasetModel::columnAt(int section)
{
    return section >= 0 && section < static_cast<int>(shown_.size())
        ? shown_.at(static_cast<size_t>(section))
        : nullptr;
}

db::Field* DatasetModel::fieldAt(int section)
{
    GridColumn* c = columnAt(section);
    return c ? c->field() : nullptr;
}

// Fills shown_ with pointers into one of the two deques, so it must run after each change to them
// and before a section is looked up. Sections count visible columns: with A, hidden B and C,
// section 1 is C. With no added columns and a closed dataset there are no sections at all.
void DatasetModel::rebuildShown()
{
    shown_.clear();
    if (columns_.empty()) {
        defaultColumns_.clear();
        db::Dataset* ds = dataset();
        if (ds && ds->isActive()) {
            for (int i = 0; i < ds->fieldCount(); ++i)
                if (ds->field(i).isVisible())
                    defaultColumns_.push_back(GridColumn(this, ds->field(i).name()));
        }
        for (GridColumn& c : defaultColumns_)
            shown_.push_back(&c);
        return;
    }
    for (GridColumn& c : columns_)
        if (c.isVisible())
            shown_.push_back(&c);
}

// Rows, indicator and columns are all read between the begin and end calls, so views see them
// change together. columnsChanged() comes last, when the new sections exist and can take their
// widths.
void DatasetModel::reset()
{
    beginResetModel();
    db::Dataset* ds = dataset();
    rows_ = ds && ds->isActive() ? ds->rowCount() : 0;
    indicatorRow_ = ds && ds->isActive() ? ds->currentRow() : -1;
    rebuildShown();
    endResetModel();
    emit columnsChanged();
}

// Starting or leaving an edit keeps the row count, so the views keep their place and just the
// indicator is repainted.
void DatasetModel::datasetStateChanged()
{
    db::Dataset* ds = dataset();
    const int rows = ds && ds->isActive() ? ds->rowCount() : 0;
    if (rows != rows_ || !ds || !ds->isActive()) {
        reset();
        return;
    }
    currentRowMoved(ds->currentRow());
    if (indicatorRow_ >= 0)
        emit headerDataChanged(Qt::Vertical, indicatorRow_, indicatorRow_);
}

// Repaints the row that loses the mark and the one that gains it. The old row may lie past the end
// by now, and when both are the same one signal is enough.
void DatasetModel::currentRowMoved(int row)
{
    const int old = indicatorRow_;
    indicatorRow_ = row;
    if (old >= 0 && old < rows_)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows_ && row != old)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void DatasetModel::rowValuesChanged(int first, int last)
{
    if (shown_.empty() || rows_ == 0)
        return;
    // Clamped to the rows the views know of: with 5 rows, a change of rows 3 to 9 is announced as
    // 3 to 4.
    first = qBound(0, first, rows_ - 1);
    last = qBound(0, last, rows_ - 1);
    emit dataChanged(index(first, 0), index(last, static_cast<int>(shown_.size()) - 1));
}

// Announces the whole row, so columns calculated from the changed field are repainted as well.
void DatasetModel::fieldChanged(db::Field* field)
{
    db::Dataset* ds = dataset();
    if (!field || !ds || !ds->isActive())
        return;
    const int row = ds->currentRow();
    if (row >= 0 && row < rows_)
        rowValuesChanged(row, row);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    db::Dataset* ds = dataset();
    if (!index.isValid() || !ds || !ds->isActive() || index.row() >= rows_)
        return {};
    GridColumn* column = shown_.at(static_cast<size_t>(index.column()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        db::Field* f = column->field();
        if (!f)
            return {};
        // Display and editing share this text, so an editor opens with what the cell shows;
        // setData() takes text back through the field.
        return ds->displayTextAt(index.row(), f->index());
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column->alignment() | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return column->color().isValid() ? QVariant(column->color()) : QVariant();
    case Qt::ForegroundRole:
        return column->fontColor().isValid() ? QVariant(column->fontColor()) : QVariant();
    case Qt::FontRole:
        return column->font() ? QVariant(*column->font()) : QVariant();
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= static_cast<int>(shown_.size()))
            return {};
        const GridColumn* column = shown_.at(static_cast<size_t>(section));
        if (role == Qt::DisplayRole)
            return column->title();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(column->titleAlignment() | Qt::AlignVCenter);
        return {};
    }
    // Rows without the mark get an empty text in place of the row numbers the base class would
    // supply.
    if (role != Qt::DisplayRole || section != indicatorRow_)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    db::Dataset* ds = dataset();
    if (ds && ds->state() == db::DatasetState::Insert)
        return QStringLiteral("*");
    if (ds && ds->state() == db::DatasetState::Edit)
        return QStringLiteral("I");
    return QStringLiteral("▶");
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !editable_)
        return f;
    GridColumn* column = shown_.at(static_cast<size_t>(index.column()));
    db::Field* field = column->field();
    // The grid, the column, the field and the dataset must all allow it, and a calculated field is
    // never editable. setData() relies on this same test.
    if (!column->isReadOnly() && field && !field->isReadOnly() && !field->isCalculated()
        && field->dataset().canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::Dataset* ds = dataset();
    db::Field* f = columnAt(index.column())->field();
    // The field is written in the current row, so the cursor has to reach the edited row before
    // edit() and setText().
    ds->setCurrentRow(index.row());
    if (!ds->isEditing())
        ds->edit();
    f->setText(value.toString());
    return true;
}

} // namespace ui
