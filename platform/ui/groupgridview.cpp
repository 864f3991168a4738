/*
 * Shows a flat dataset as a sorted, filtered and grouped grid. GroupingModel reads the rows of a
 * DatasetModel and arranges them as a tree of group, record, preview and footer nodes; a change of
 * sorting, grouping, filter, footers or preview goes through rebuild(), which resets the model.
 * GroupGridView wraps a QTreeView over that tree and answers the reset in its own modelReset(),
 * putting back the spans and expansions that the tree view drops. Callers address records by
 * display position, which a rebuild may change, while a node's sourceRow leads back to the
 * dataset.
 */
#include "platform/ui/groupgridview.h"

#include "platform/db/collation.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

const QColor GridLineColor(192, 192, 192);
const QColor GroupRowColor(230, 230, 230);

// Blank text and text that parseDecimal() rejects by throwing both give no value, so the caller
// can try another reading.
std::optional<double> numberOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return sys::parseDecimal(text.trimmed());
    } catch (const sys::Error&) {
        return std::nullopt;
    }
}

// Works like numberOf(), and also turns down a date that parses without being valid.
std::optional<QDate> dateOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        const QDate date = sys::parseDate(text.trimmed());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    } catch (const sys::Error&) {
        return std::nullopt;
    }
}

// Compares two texts for the filter by the first reading that fits both sides: number, date, then
// Polish text order. As numbers "9" is less than "10", although as texts it would come after it.
// When one side alone is a number, the pair is not compared by value.
int compareTexts(const QString& a, const QString& b)
{
    if (const auto x = numberOf(a), y = numberOf(b); x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (const auto x = dateOf(a), y = dateOf(b); x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    return db::comparePolish(a, b, true);
}

// Booleans count as numbers, so false (0) sorts before true (1).
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Nulls first; numbers by value, dates and times in time order, texts in
// Polish order without regard to case.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Each side counts 1 when it has a value: null against a value gives 0 - 1 = -1. Two nulls
    // give 0, so records without a value share one group.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Time order needs the same type on both sides; a date against a date-time goes on to the text
    // comparison below.
    if (a.typeId() == b.typeId()
        && (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime
            || a.typeId() == QMetaType::QTime)) {
        const QPartialOrdering order = QVariant::compare(a, b);
        return order == QPartialOrdering::Less ? -1 : (order == QPartialOrdering::Greater ? 1 : 0);
    }
    return db::comparePolish(a.toString(), b.toString(), true);
}

} // namespace

GridStyle::GridStyle(QObject* owner, const QString& name, const QColor& color)
    : QObject(owner)
    , color(color)
{
    setObjectName(name);
}

// Tests the conditions in order and stops at the first one that settles the result. Cells come in
// as text through textOf; GroupingModel passes the display text, so a condition is checked against
// what the user sees.
bool GridFilter::passes(const std::function<QString(int column)>& textOf) const
{
    // Without this check an "any" filter with no conditions would reach the last line, return
    // false and hide all rows.
    if (conditions.isEmpty())
        return true;
    for (const GridFilterCondition& c : conditions) {
        const QString text = textOf(c.column);
        bool holds = false;
        switch (c.op) {
        case GridFilterCondition::Equal:
            holds = compareTexts(text, c.value) == 0;
            break;
        case GridFilterCondition::NotEqual:
            holds = compareTexts(text, c.value) != 0;
            break;
        case GridFilterCondition::Less:
            holds = compareTexts(text, c.value) < 0;
            break;
        case GridFilterCondition::LessOrEqual:
            holds = compareTexts(text, c.value) <= 0;
            break;
        case GridFilterCondition::Greater:
            holds = compareTexts(text, c.value) > 0;
            break;
        case GridFilterCondition::GreaterOrEqual:
            holds = compareTexts(text, c.value) >= 0;
            break;
        case GridFilterCondition::Contains:
            // An empty value is contained in every text, so here it lets each row through, and
            // under DoesNotContain none.
            holds = text.contains(c.value, Qt::CaseInsensitive);
            break;
        case GridFilterCondition::DoesNotContain:
            holds = !text.contains(c.value, Qt::CaseInsensitive);
            break;
        case GridFilterCondition::BeginsWith:
            holds = text.startsWith(c.value, Qt::CaseInsensitive);
            break;
        case GridFilterCondition::IsEmpty:
            // A cell holding nothing but spaces counts as empty; c.value plays no part.
            holds = text.trimmed().isEmpty();
            break;
        case GridFilterCondition::IsNotEmpty:
            holds = !text.trimmed().isEmpty();
            break;
        }
        // With "any" the first condition that holds decides, with "all" the first that fails. For
        // an "all" filter whose conditions give true, false, the second one returns false. If the
        // loop runs out, "any" found nothing and "all" held throughout, hence !anyCondition.
        if (holds == anyCondition)
            return holds;
    }
    return !anyCondition;
}

// A name's position is its operator's number: the filter dialog casts a combo box index to Op and
// looks names up by Op. A new operator needs its name at the matching place.
QStringList gridFilterOperatorNames()
{
    return {QStringLiteral("równe"), QStringLiteral("różne od"), QStringLiteral("mniejsze niż"),
        QStringLiteral("mniejsze lub równe"), QStringLiteral("większe niż"),
        QStringLiteral("większe lub równe"), QStringLiteral("zawiera"),
        QStringLiteral("nie zawiera"), QStringLiteral("zaczyna się od"), QStringLiteral("puste"),
        QStringLiteral("niepuste")};
}

// ---- GroupingModel ----

struct GroupingModel::Node {
    RowKind kind = RowKind::Group;
    // Does not own: the parent owns this node through its children.
    Node* parent = nullptr;
    // The node's place in its parent's children. Model indexes are built from it, so it must match
    // the real position.
    int row = 0;
    // Held by pointer, so a node keeps its address when the vector grows or the node is moved to
    // another list. Model indexes, records_ and the children's parent pointers all rely on that
    // address.
    std::vector<std::unique_ptr<Node>> children;
    // Records and previews: the dataset's row; records: the display position.
    int sourceRow = -1;
    int record = -1;
    // Groups: the grouping column and the value's text; groups and footers:
    // the records under the group.
    int column = -1;
    QString text;
    int count = 0;

    // Takes ownership of the child and sets its parent and row, so nodes should enter the tree
    // through here alone. The returned pointer stays valid as long as the node does.
    Node* add(std::unique_ptr<Node> child)
    {
        child->parent = this;
        child->row = static_cast<int>(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }
};

GroupingModel::GroupingModel(DatasetModel* source, QObject* parent)
    : QAbstractItemModel(parent)
    , source_(source)
    , root_(std::make_unique<Node>())
{
    // A change in the source's shape leads to a full rebuild, because the row and column numbers
    // kept in the nodes could then refer to other records or fields.
    connect(source_, &QAbstractItemModel::modelReset, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::layoutChanged, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::rowsInserted, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::rowsRemoved, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::columnsInserted, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::columnsRemoved, this, &GroupingModel::rebuild);
    connect(source_, &QAbstractItemModel::dataChanged, this, &GroupingModel::sourceCellsChanged);
    rebuild();
}

GroupingModel::~GroupingModel() = default;

void GroupingModel::setSortColumn(int column, Qt::SortOrder order)
{
    // A negative column means no sorting: the records keep the dataset's order.
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
}

void GroupingModel::setGroupColumns(const QList<int>& columns)
{
    // The order of the list is the order of nesting, outermost group first. Numbers out of range
    // are kept here and skipped by rebuild().
    groupColumns_ = columns;
    rebuild();
}

void GroupingModel::setFilter(const GridFilter& filter)
{
    filter_ = filter;
    rebuild();
}

void GroupingModel::setGroupFooters(GroupFooters footers)
{
    groupFooters_ = footers;
    rebuild();
}

void GroupingModel::setPreviewColumn(int column)
{
    previewColumn_ = column;
    rebuild();
}

void GroupingModel::setRowColors(const QColor& even, const QColor& odd)
{
    evenColor_ = even;
    oddColor_ = odd;
    // Without records rowCount() - 1 would be -1 and the signal would carry invalid indexes.
    // Colours do not affect the tree, so no rebuild is needed.
    if (!records_.empty())
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void GroupingModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    alignments_.insert(column, alignment);
    if (!records_.empty())
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
}

// An alignment set by setColumnAlignment() wins over the one in the source's header. From the
// header only the horizontal part is kept, since data() and headerData() add AlignVCenter
// themselves.
Qt::Alignment GroupingModel::columnAlignment(int column) const
{
    if (const auto it = alignments_.constFind(column); it != alignments_.constEnd())
        return *it;
    return Qt::Alignment(source_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
        & Qt::AlignHorizontal_Mask;
}

db::Field* GroupingModel::columnField(int column) const
{
    return column >= 0 && column < source_->columnCount() ? source_->fieldAt(column) : nullptr;
}

// Maps a display position to the dataset's row, or to -1 when the position is out of range.
int GroupingModel::recordSourceRow(int position) const
{
    return position >= 0 && position < recordCount()
        ? records_.at(static_cast<size_t>(position))->sourceRow
        : -1;
}

QModelIndex GroupingModel::recordIndex(int position, int column) const
{
    if (position < 0 || position >= recordCount() || column < 0 || column >= columnCount())
        return {};
    const Node* node = records_.at(static_cast<size_t>(position));
    // node->row is the place under the parent, not the display position: if the first group holds
    // five records, the first record of the second group has position 5 but row 0.
    return createIndex(node->row, column, node);
}

// Gives -1 for group, footer and preview rows, which is how the view and its delegate tell them
// from records.
int GroupingModel::recordPosition(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node && node->kind == RowKind::Record ? node->record : -1;
}

// An invalid index is reported as Group, so a caller that cares about the difference has to check
// the index first.
GroupingModel::RowKind GroupingModel::rowKind(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->kind : RowKind::Group;
}

// The text as the source model shows it, empty for a position out of range; recordValue() gives
// the value behind it.
QString GroupingModel::recordText(int position, int column) const
{
    const int row = recordSourceRow(position);
    return row < 0 ? QString() : source_->index(row, column).data(Qt::DisplayRole).toString();
}

QVariant GroupingModel::recordValue(int position, int column) const
{
    const int row = recordSourceRow(position);
    db::Field* field = columnField(column);
    if (row < 0 || !field)
        return {};
    // The dataset is asked by the field's own index, since a grid column's number need not be the
    // field's number.
    return source_->dataset()->valueAt(row, field->index());
}

QModelIndexList GroupingModel::groupIndexes() const
{
    QModelIndexList result;
    collect(root_.get(), false, result);
    return result;
}

QModelIndexList GroupingModel::spannedIndexes() const
{
    QModelIndexList result;
    collect(root_.get(), true, result);
    return result;
}

// Walks the tree in display order and lists a parent before its children, so groups can be
// expanded from the outside in. With spannedOnly set, footers and previews are added to the
// groups. The indexes point at nodes and are good until the next rebuild.
void GroupingModel::collect(const Node* node, bool spannedOnly, QModelIndexList& into) const
{
    for (const auto& child : node->children) {
        if (child->kind == RowKind::Group || (spannedOnly && child->kind != RowKind::Record))
            into.append(createIndex(child->row, 0, child.get()));
        if (!child->children.empty())
            collect(child.get(), spannedOnly, into);
    }
}

GroupingModel::Node* GroupingModel::nodeOf(const QModelIndex& index) const
{
    // Indexes of this model carry their node as internal pointer. An index kept from before a
    // rebuild points to a freed node and must not be passed in.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

// Builds the tree anew in four steps: filter the source rows, sort them, hang them under group
// nodes, add the footers. All of it happens between beginResetModel() and endResetModel(), because
// the old nodes are freed here and views have to let go of their indexes to them.
void GroupingModel::rebuild()
{
    beginResetModel();
    root_ = std::make_unique<Node>();
    records_.clear();
    const int rows = source_->rowCount();
    db::Dataset* ds = source_->dataset();
    // Holds source row numbers. Filtering and sorting work on this list, and the dataset itself
    // stays in its order.
    std::vector<int> passing;
    passing.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        if (filter_.passes([this, row](int column) {
                return source_->index(row, column).data(Qt::DisplayRole).toString();
            }))
            passing.push_back(row);

    const int columns = source_->columnCount();
    // Sorting and grouping use field values, not the display texts that the filter sees, so
    // numbers and dates keep their natural order. A column without a field counts as null.
    const auto valueAt = [this, ds](int row, int column) -> QVariant {
        db::Field* field = source_->fieldAt(column);
        return field && ds ? ds->valueAt(row, field->index()) : QVariant();
    };
    // The settings may name columns that the source does not have at present. They are left out of
    // this build but stay stored, so they work again once the columns exist.
    QList<int> groups;
    for (int column : groupColumns_)
        if (column >= 0 && column < columns)
            groups.append(column);
    const int sortColumn = sortColumn_ < columns ? sortColumn_ : -1;
    // Group columns are compared first, and ascending whatever sortOrder_ says. That puts records
    // with equal group values next to each other, which the single pass below needs. The sort
    // column then orders the records within the groups, and the stable sort leaves full ties in
    // dataset order.
    if (!groups.isEmpty() || sortColumn >= 0)
        std::stable_sort(passing.begin(), passing.end(), [&](int a, int b) {
            for (int column : groups)
                if (const int c = compareValues(valueAt(a, column), valueAt(b, column)); c != 0)
                    return c < 0;
            if (sortColumn >= 0)
                if (const int c = compareValues(valueAt(a, sortColumn), valueAt(b, sortColumn));
                    c != 0)
                    return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
            // Equal rows must answer false in both directions, as std::stable_sort requires a
            // strict ordering.
            return false;
        });

    // open[l] is the group at level l that is taking in records, and openValues[l] is the value it
    // was opened for.
    std::vector<Node*> open(static_cast<size_t>(groups.size()), nullptr);
    std::vector<QVariant> openValues(static_cast<size_t>(groups.size()));
    for (int row : passing) {
        Node* parent = root_.get();
        for (qsizetype level = 0; level < groups.size(); ++level) {
            const size_t l = static_cast<size_t>(level);
            const QVariant value = valueAt(row, groups.at(level));
            // Uses the same comparison as the sort, so texts that differ only in case share a
            // group. Its title then shows the spelling of the group's first record.
            if (!open[l] || compareValues(openValues[l], value) != 0) {
                auto group = std::make_unique<Node>();
                group->column = groups.at(level);
                group->text = source_->index(row, group->column).data(Qt::DisplayRole).toString();
                open[l] = parent->add(std::move(group));
                openValues[l] = value;
                // A new group closes all deeper ones. Grouped by city and street, the step from
                // Kraków / Długa to Gdańsk / Długa has to open a second Długa; without this line
                // the record would land under Kraków.
                std::fill(open.begin() + level + 1, open.end(), nullptr);
            }
            // The record is counted at each level, so an outer group's count includes the records
            // of its inner groups.
            ++open[l]->count;
            parent = open[l];
        }
        auto record = std::make_unique<Node>();
        record->kind = RowKind::Record;
        record->sourceRow = row;
        // The size before push_back() is the position this record is about to take in records_.
        record->record = static_cast<int>(records_.size());
        Node* added = parent->add(std::move(record));
        records_.push_back(added);
        // The preview becomes a child of its record, so it shows only while the record is
        // expanded; GroupGridView::modelReset() sees to that.
        if (previewColumn_ >= 0 && previewColumn_ < columns) {
            auto preview = std::make_unique<Node>();
            preview->kind = RowKind::Preview;
            preview->sourceRow = row;
            added->add(std::move(preview));
        }
    }

    if (groupFooters_ != GroupFooters::Invisible && !groups.isEmpty()) {
        // Under the expanded group only: its last child; always: the row
        // after the group, which stays in sight when the group collapses.
        const std::function<void(Node*)> addFooters = [&](Node* node) {
            // The children are taken out and added again so that add() numbers them around the new
            // footers. With footers always visible, top-level groups A and B move from rows 0 and
            // 1 to rows 0 and 2, with their footers in rows 1 and 3. The nodes keep their
            // addresses, so the pointers in records_ stay valid.
            std::vector<std::unique_ptr<Node>> children = std::move(node->children);
            node->children.clear();
            for (auto& child : children) {
                const bool group = child->kind == RowKind::Group;
                // Read before std::move(child) below, after which child is null.
                const int count = child->count;
                if (group)
                    addFooters(child.get());
                Node* placed = node->add(std::move(child));
                if (group) {
                    auto footer = std::make_unique<Node>();
                    footer->kind = RowKind::Footer;
                    footer->count = count;
                    (groupFooters_ == GroupFooters::AlwaysVisible ? node : placed)
                        ->add(std::move(footer));
                }
            }
        };
        addFooters(root_.get());
    }
    endResetModel();
}

void GroupingModel::sourceCellsChanged(const QModelIndex&, const QModelIndex&)
{
    // A changed cell can move its record to another place or group, or make it fail the filter,
    // and that takes a rebuild. With none of these set, the records are the top-level rows in
    // dataset order and a change signal is enough, which keeps the current row and the selection.
    if (!groupColumns_.isEmpty() || sortColumn_ >= 0 || !filter_.isEmpty()) {
        rebuild();
        return;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent stands for root_, which never appears as a row itself.
    const Node* node = parent.isValid() ? nodeOf(parent) : root_.get();
    if (!node || row < 0 || row >= static_cast<int>(node->children.size()) || column < 0
        || column >= columnCount())
        return {};
    return createIndex(row, column, node->children.at(static_cast<size_t>(row)).get());
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    // Children of root_ are the top-level rows and report no parent. Other parents are given in
    // column 0, the column under which rowCount() reports children.
    if (!node || !node->parent || node->parent == root_.get())
        return {};
    return createIndex(node->parent->row, 0, node->parent);
}

int GroupingModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as tree views expect. An invalid parent has column -1 and passes
    // this test.
    if (parent.column() > 0)
        return 0;
    const Node* node = parent.isValid() ? nodeOf(parent) : root_.get();
    return node ? static_cast<int>(node->children.size()) : 0;
}

int GroupingModel::columnCount(const QModelIndex&) const
{
    return source_->columnCount();
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (node->kind) {
    case RowKind::Record: {
        // A record's cell comes from the source model at the record's dataset row; the tooltip
        // repeats the cell's text so that a cut-off one can still be read.
        const QModelIndex cell = source_->index(node->sourceRow, index.column());
        if (role == Qt::ToolTipRole)
            return cell.data(Qt::DisplayRole);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columnAlignment(index.column()) | Qt::AlignVCenter);
        if (role == Qt::BackgroundRole) {
            // A background from the source wins over the row colours. These follow the display
            // position, starting with even at 0, so they go on alternating across group borders.
            // An invalid colour gives no value and leaves the view's own background.
            const QVariant own = cell.data(role);
            if (own.isValid())
                return own;
            const QColor& color = node->record % 2 == 0 ? evenColor_ : oddColor_;
            return color.isValid() ? QVariant(color) : QVariant();
        }
        return cell.data(role);
    }
    case RowKind::Group:
        // The title sits in column 0, which the view spans over the whole row. A group of three
        // records reads, for example, "Miasto: Kraków (3)".
        if (index.column() != 0)
            return {};
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1: %2 (%3)")
                .arg(source_->headerData(node->column, Qt::Horizontal, Qt::DisplayRole).toString(),
                    node->text)
                .arg(node->count);
        if (role == Qt::BackgroundRole)
            return GroupRowColor;
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case RowKind::Footer:
        if (index.column() == 0 && role == Qt::DisplayRole)
            return QStringLiteral("Liczba pozycji: %1").arg(node->count);
        if (role == Qt::FontRole) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case RowKind::Preview:
        // The text is read from the source on demand; the node stores nothing but the dataset row.
        if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return source_->index(node->sourceRow, previewColumn_).data(Qt::DisplayRole);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::darkBlue);
        return {};
    }
    return {};
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(section) | Qt::AlignVCenter);
    return source_->headerData(section, orientation, role);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const
{
    // Rows of all kinds can be selected; GroupGridView::selectedRecords() later leaves out those
    // that are not records.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- GroupGridView ----

namespace {

// Draws the grid lines the view asks for and, with cell auto height, makes a
// record's row as high as its longest wrapped text.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GroupGridView* view)
        : QStyledItemDelegate(view)
        , view_(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        if (view_->cellAutoHeight())
            opt.features |= QStyleOptionViewItem::WrapText;
        // This is -1 on group, footer and preview rows, which are therefore not offered to
        // onDrawCell.
        const int record = view_->model()->recordPosition(index);
        bool drawn = false;
        if (record >= 0 && view_->onDrawCell) {
            // The item's panel with its background and selection is painted before the callback,
            // which then has just the contents to draw. If the callback returns false, the
            // standard painting follows as for any other cell.
            QStyleOptionViewItem background = option;
            initStyleOption(&background, index);
            const QStyle* style = background.widget ? background.widget->style() : nullptr;
            if (style)
                style->drawPrimitive(
                    QStyle::PE_PanelItemViewItem, &background, painter, background.widget);
            drawn = view_->onDrawCell(*painter, option.rect, record, index.column());
        }
        if (!drawn)
            QStyledItemDelegate::paint(painter, opt, index);
        const GridLines lines = view_->gridLines();
        if (lines == GridLines::None)
            return;
        painter->save();
        painter->setPen(GridLineColor);
        const QRect r = option.rect;
        // Rows other than records get their bottom line even in Vertical mode. They get no
        // vertical line, since they are one cell across the whole width.
        if (lines == GridLines::Both || lines == GridLines::Horizontal || record < 0)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (record >= 0 && (lines == GridLines::Both || lines == GridLines::Vertical))
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!view_->cellAutoHeight()
            || view_->model()->rowKind(index) != GroupingModel::RowKind::Record)
            return size;
        // A hidden column has section size 0, which makes this negative, and the standard size is
        // used.
        const int width = view_->header()->sectionSize(index.column()) - 8;
        if (width <= 0)
            return size;
        const QString text = index.data(Qt::DisplayRole).toString();
        // The rectangle is very tall so that the column's width alone decides the wrapping. A text
        // that wraps to 48 pixels in a cell of standard height 20 gives max(20, 48 + 4) = 52.
        const QRect bound
            = option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        size.setHeight(qMax(size.height(), bound.height() + 4));
        return size;
    }

private:
    GroupGridView* view_;
};

} // namespace

GroupGridView::GroupGridView(QWidget* parent)
    : QWidget(parent)
    , source_(new DatasetModel(this))
    , model_(new GroupingModel(source_, this))
    , tree_(new QTreeView(this))
    , groupByBox_(new QLabel(this))
    , footer_(new QLabel(this))
{
    tree_->setObjectName(QStringLiteral("tree"));
    // Must come before the connections below, as it also gives the tree the selection model that
    // one of them uses.
    tree_->setModel(model_);
    tree_->setItemDelegate(new GridDelegate(this));
    // With uniform heights the tree would measure one row and use its height for all, which would
    // defeat the cell auto height.
    tree_->setUniformRowHeights(false);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setSectionsClickable(true);
    tree_->header()->setSortIndicatorShown(true);
    tree_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    tree_->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        emit headerContextMenu(
            tree_->header()->logicalIndexAt(at), tree_->header()->mapToGlobal(at));
    });
    connect(tree_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { emit rowsContextMenu(tree_->viewport()->mapToGlobal(at)); });
    connect(tree_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The direction is worked out from the model's present sorting: the first click on a
        // column sorts it ascending, the second descending, the third ascending again.
        const bool ascending
            = model_->sortColumn() != column || model_->sortOrder() == Qt::DescendingOrder;
        sortBy(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(tree_->header(), &QHeaderView::sectionResized, this, [this] {
        // sizeHint() wraps texts to the column's width, so the row heights have to be measured
        // again after a resize.
        if (cellAutoHeight_)
            tree_->doItemsLayout();
    });
    // Connected after setModel(), so the tree view's own reset has run and cleared its expansions
    // and spans by the time modelReset() puts them back.
    connect(model_, &QAbstractItemModel::modelReset, this, &GroupGridView::modelReset);
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Opens a group again as soon as it is collapsed. Records that hold a preview may still be
        // collapsed.
        if (alwaysExpanded_ && model_->rowKind(index) == GroupingModel::RowKind::Group)
            tree_->expand(index);
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            // An invalid current index leaves the last column remembered, so focusRecord() can
            // return to it.
            if (current.isValid())
                focusedColumn_ = current.column();
        });

    groupByBox_->setObjectName(QStringLiteral("groupByBox"));
    groupByBox_->setFrameShape(QFrame::StyledPanel);
    groupByBox_->setContentsMargins(4, 4, 4, 4);
    groupByBox_->hide();
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setFrameShape(QFrame::StyledPanel);
    footer_->setContentsMargins(4, 2, 4, 2);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupByBox_);
    layout->addWidget(tree_, 1);
    layout->addWidget(footer_);
    applySelectionMode();
    showGroupByBox();
    showFooter();
}

GroupGridView::~GroupGridView() = default;

void GroupGridView::setDataSource(db::DataSource* source)
{
    source_->setDataSource(source);
}

GridColumn& GroupGridView::addColumn(const QString& fieldName, const QString& title, int width)
{
    GridColumn& column = source_->addColumn(fieldName, title, width);
    // The new column is taken to be the last one. A width of 0 or less leaves the section at the
    // header's own size.
    if (width > 0)
        tree_->header()->resizeSection(source_->columnCount() - 1, width);
    return column;
}

QHeaderView* GroupGridView::header() const
{
    return tree_->header();
}

int GroupGridView::columnCount() const
{
    return model_->columnCount();
}

QString GroupGridView::columnCaption(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Falls back step by step: the remembered column while it is in range, then the first visible one,
// then 0 when all are hidden. Without columns the result is -1.
int GroupGridView::focusedColumn() const
{
    if (columnCount() == 0)
        return -1;
    if (focusedColumn_ >= 0 && focusedColumn_ < columnCount())
        return focusedColumn_;
    for (int column = 0; column < columnCount(); ++column)
        if (!tree_->isColumnHidden(column))
            return column;
    return 0;
}

void GroupGridView::setFocusedColumn(int column)
{
    focusedColumn_ = column;
    const QModelIndex current = tree_->currentIndex();
    // NoUpdate moves the current cell along its row and leaves the selected rows as they are. An
    // out-of-range column is remembered but ignored by focusedColumn().
    if (current.isValid() && column >= 0 && column < columnCount())
        tree_->selectionModel()->setCurrentIndex(
            current.siblingAtColumn(column), QItemSelectionModel::NoUpdate);
}

int GroupGridView::focusedRecord() const
{
    return model_->recordPosition(tree_->currentIndex());
}

void GroupGridView::focusRecord(int position)
{
    // With no columns focusedColumn() is -1; raised to 0 it still fails the range check in
    // recordIndex(), and the method ends without effect, as it does for a bad position.
    const QModelIndex index = model_->recordIndex(position, qMax(focusedColumn(), 0));
    if (!index.isValid())
        return;
    // The enclosing groups are opened first, since a row inside a collapsed group cannot be
    // scrolled to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        tree_->expand(up);
    tree_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree_->scrollTo(index);
}

void GroupGridView::sortBy(int column, Qt::SortOrder order)
{
    // The model does the sorting and the header just shows an arrow, so both have to be set
    // together.
    model_->setSortColumn(column, order);
    tree_->header()->setSortIndicator(column, order);
}

void GroupGridView::clearSorting()
{
    model_->setSortColumn(-1, Qt::AscendingOrder);
    tree_->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

bool GroupGridView::isGroupedBy(int column) const
{
    return model_->groupColumns().contains(column);
}

void GroupGridView::setGroupedBy(int column, bool grouped)
{
    QList<int> columns = model_->groupColumns();
    // Removing comes first in either case, so a column is never listed twice. Grouping again by
    // column 2 in [2, 5] gives [5, 2] and makes it the innermost level.
    columns.removeAll(column);
    if (grouped)
        columns.append(column);
    model_->setGroupColumns(columns);
    showGroupByBox();
}

bool GroupGridView::groupByBoxVisible() const
{
    // isHidden() tells whether the box itself was hidden; isVisible() would also be false while
    // the window around it is not yet shown.
    return !groupByBox_->isHidden();
}

void GroupGridView::setGroupByBoxVisible(bool visible)
{
    groupByBox_->setVisible(visible);
}

void GroupGridView::expandAllGroups()
{
    for (const QModelIndex& group : model_->groupIndexes())
        tree_->expand(group);
}

void GroupGridView::collapseAllGroups()
{
    // The handler of the collapsed signal would open each group again at once.
    if (alwaysExpanded_)
        return;
    for (const QModelIndex& group : model_->groupIndexes())
        tree_->collapse(group);
}

void GroupGridView::setGroupsAlwaysExpanded(bool on)
{
    // Switching this off leaves the groups open; from then on they can be collapsed.
    alwaysExpanded_ = on;
    if (on)
        expandAllGroups();
}

bool GroupGridView::footerVisible() const
{
    return !footer_->isHidden();
}

void GroupGridView::setFooterVisible(bool visible)
{
    footer_->setVisible(visible);
}

void GroupGridView::setGroupFooters(GroupFooters footers)
{
    model_->setGroupFooters(footers);
}

void GroupGridView::setGridLines(GridLines lines)
{
    gridLines_ = lines;
    // The lines are drawn by the delegate and take no room, so a repaint is enough.
    tree_->viewport()->update();
}

void GroupGridView::setContentEven(GridStyle* style)
{
    even_ = style;
    applyRowColors();
}

void GroupGridView::setContentOdd(GridStyle* style)
{
    odd_ = style;
    applyRowColors();
}

void GroupGridView::applyRowColors()
{
    // A missing style passes an invalid colour, for which the model gives no background. The
    // colours are handed over here, so a later change to a style's color takes effect when this
    // runs again.
    model_->setRowColors(even_ ? even_->color : QColor(), odd_ ? odd_->color : QColor());
}

void GroupGridView::setPreviewColumn(int column)
{
    // The model is given the column in effect, -1 while previews are off. The chosen column is
    // remembered apart from it, so setPreviewVisible(true) can bring it back.
    model_->setPreviewColumn(previewVisible_ ? column : -1);
    previewColumn_ = column;
}

void GroupGridView::setPreviewVisible(bool visible)
{
    previewVisible_ = visible;
    model_->setPreviewColumn(visible ? previewColumn_ : -1);
}

void GroupGridView::setMultiSelect(bool on)
{
    multiSelect_ = on;
    applySelectionMode();
}

void GroupGridView::setInvertSelect(bool on)
{
    invertSelect_ = on;
    applySelectionMode();
}

void GroupGridView::applySelectionMode()
{
    // invertSelect_ matters only together with multiSelect_: a plain click then toggles a row,
    // while ExtendedSelection needs Ctrl or Shift to keep the other rows selected.
    tree_->setSelectionMode(!multiSelect_ ? QAbstractItemView::SingleSelection
            : invertSelect_               ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::ExtendedSelection);
}

// Returns display positions, not dataset rows; recordSourceRow() in the model translates them.
// They are sorted because selectedRows() promises no order.
QList<int> GroupGridView::selectedRecords() const
{
    QList<int> result;
    for (const QModelIndex& row : tree_->selectionModel()->selectedRows())
        if (const int position = model_->recordPosition(row); position >= 0)
            result.append(position);
    std::sort(result.begin(), result.end());
    return result;
}

void GroupGridView::setCellAutoHeight(bool on)
{
    cellAutoHeight_ = on;
    tree_->setWordWrap(on);
    // Lays the rows out again, since their heights from before the switch no longer apply.
    tree_->doItemsLayout();
}

void GroupGridView::setColumnFiltering(bool on)
{
    columnFiltering_ = on;
}

void GroupGridView::setFilter(const GridFilter& filter)
{
    // The rebuild this causes ends in modelReset(), which also brings the footer's count up to
    // date.
    model_->setFilter(filter);
}

bool GroupGridView::isColumnHidden(int column) const
{
    return tree_->isColumnHidden(column);
}

void GroupGridView::setColumnHidden(int column, bool hidden)
{
    tree_->setColumnHidden(column, hidden);
}

void GroupGridView::setColumnAlignment(int column, Qt::Alignment alignment)
{
    model_->setColumnAlignment(column, alignment);
}

void GroupGridView::bestFitColumn(int column)
{
    tree_->resizeColumnToContents(column);
}

void GroupGridView::bestFitAllColumns()
{
    for (int column = 0; column < columnCount(); ++column)
        if (!tree_->isColumnHidden(column))
            tree_->resizeColumnToContents(column);
}

void GroupGridView::modelReset()
{
    // Without groups or previews no row has children, and the branch column
    // would only push the first column aside.
    tree_->setRootIsDecorated(!model_->groupColumns().isEmpty() || model_->previewColumn() >= 0);
    // The tree view's reset dropped the spans, and the nodes are new, so each group, footer and
    // preview row is marked again.
    for (const QModelIndex& index : model_->spannedIndexes())
        tree_->setFirstColumnSpanned(index.row(), index.parent(), true);
    // Otherwise the groups stay collapsed after a reset, the tree view having cleared its
    // expansions.
    if (alwaysExpanded_)
        expandAllGroups();
    // Opens each record to show the preview below it. A record inside a collapsed group stays out
    // of sight until that group is opened.
    if (model_->previewColumn() >= 0)
        for (int position = 0; position < model_->recordCount(); ++position)
            tree_->expand(model_->recordIndex(position, 0));
    showFooter();
}

void GroupGridView::showGroupByBox()
{
    // The captions follow the nesting from the outside in, for example "Grupowanie: Miasto ›
    // Ulica".
    QStringList names;
    for (int column : model_->groupColumns())
        names.append(columnCaption(column));
    groupByBox_->setText(names.isEmpty()
            ? QStringLiteral(
                "Grupowanie: brak (menu nagłówka kolumny: \"Grupuj według tej kolumny\")")
            : QStringLiteral("Grupowanie: ") + names.join(QStringLiteral(" › ")));
}

void GroupGridView::showFooter()
{
    // Counts the records that pass the filter, including those in collapsed groups; group, preview
    // and footer rows are left out.
    footer_->setText(QStringLiteral("Liczba pozycji: %1").arg(model_->recordCount()));
}

} // namespace ui
