#include "common/widgets/dbtreeviewvrm.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>

namespace {

// The value of a key held as a whole number (the usual kind of key).
std::optional<qlonglong> wholeNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Int)
        return *static_cast<const int*>(value.constData());
    if (value.typeId() == QMetaType::LongLong)
        return *static_cast<const qlonglong*>(value.constData());
    return std::nullopt;
}

bool keyLess(const QVariant& a, const QVariant& b)
{
    return TDBTreeViewVrm::CompareNodes(a, b) < 0;
}

class BoldTopLevel : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.parent().isValid())
            option->font.setBold(true);
    }
};

} // namespace

// A node that sorts among its siblings by its sort value and knows its row's
// key (kept in the node itself, not as item data, which costs allocations).
class TDBTreeViewVrm::Node : public QTreeWidgetItem {
public:
    Node(const QString& text, QVariant sortValue, QVariant key)
        : QTreeWidgetItem(UserType)
        , sortValue(std::move(sortValue))
        , key(std::move(key))
    {
        setText(0, text);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return CompareNodes(sortValue, static_cast<const Node&>(other).sortValue) < 0;
    }

    QVariant sortValue;
    const QVariant key;
};

TDBTreeViewVrm::TDBTreeViewVrm(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    setPalette(p);
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* node) { nodeChosen(node); });
}

void TDBTreeViewVrm::setTopLevelBold()
{
    setItemDelegate(new BoldTopLevel(this));
}

TDBTreeViewVrm::~TDBTreeViewVrm()
{
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
}

int TDBTreeViewVrm::CompareNodes(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString) {
        const int byLocale = QString::localeAwareCompare(a.toString(), b.toString());
        return byLocale < 0 ? -1 : byLocale > 0 ? 1 : 0;
    }
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Keys are mostly whole numbers: compared without the variant's general
    // comparison, which orders them the same way.
    const std::optional<qlonglong> wholeA = wholeNumber(a);
    const std::optional<qlonglong> wholeB = wholeNumber(b);
    if (wholeA && wholeB)
        return *wholeA < *wholeB ? -1 : *wholeB < *wholeA ? 1 : 0;
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Values of kinds that do not compare (a number against a text): by text.
    const int byText = QString::compare(a.toString(), b.toString());
    return byText < 0 ? -1 : byText > 0 ? 1 : 0;
}

void TDBTreeViewVrm::setFieldsList(const QString& names)
{
    QString text = names;
    text.replace(u';', u',');
    fields_.clear();
    for (QString part : text.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith(u'"') && part.endsWith(u'"')) {
            fields_.append(part.mid(1, part.size() - 2));
            continue;
        }
        fields_.append(part.split(u' ', Qt::SkipEmptyParts));
    }
}

db::Dataset* TDBTreeViewVrm::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

bool TDBTreeViewVrm::linkActive() const
{
    db::Dataset* ds = dataset();
    return ds && ds->isActive();
}

void TDBTreeViewVrm::setDataSource(db::DataSource* source)
{
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(
            source, &db::DataSource::layoutChanged, this, [this] { dataRowsChanged(); });
        connections_ << connect(
            source, &db::DataSource::rowsChanged, this, [this] { dataRowsChanged(); });
        connections_ << connect(
            source, &db::DataSource::currentRowChanged, this, [this] { SelectCurrentRecord(); });
        connections_ << connect(
            source, &db::DataSource::stateChanged, this, [this] { stateChanged(); });
        connections_ << connect(
            source, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    wasActive_ = linkActive();
    RebuildTree();
}

void TDBTreeViewVrm::stateChanged()
{
    const bool active = linkActive();
    if (active == wasActive_)
        return;
    wasActive_ = active;
    RebuildTree();
}

void TDBTreeViewVrm::dataRowsChanged()
{
    db::Dataset* ds = dataset();
    if (busy_ || !linkActive() || ds->isEditing())
        return;
    RebuildTree();
}

void TDBTreeViewVrm::Refresh()
{
    RebuildTree();
}

std::vector<TDBTreeViewVrm::TNodes>::iterator TDBTreeViewVrm::findNodeItem(const QVariant& key)
{
    return std::lower_bound(items_.begin(), items_.end(), key,
        [](const TNodes& item, const QVariant& k) { return keyLess(item.Key, k); });
}

TDBTreeViewVrm::TNodes* TDBTreeViewVrm::itemOf(const QVariant& key)
{
    if (key.isNull())
        return nullptr;
    auto it = findNodeItem(key);
    if (it == items_.end() || CompareNodes(it->Key, key) != 0)
        return nullptr;
    return &*it;
}

QTreeWidgetItem* TDBTreeViewVrm::nodeOf(const QVariant& key) const
{
    return const_cast<TDBTreeViewVrm*>(this)->itemOf(key)
        ? const_cast<TDBTreeViewVrm*>(this)->itemOf(key)->Node
        : nullptr;
}

QVariant TDBTreeViewVrm::keyOf(const QTreeWidgetItem* node)
{
    return node && node->type() == QTreeWidgetItem::UserType ? static_cast<const Node*>(node)->key
                                                             : QVariant();
}

void TDBTreeViewVrm::RebuildTree()
{
    if (busy_)
        return;
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        setUpdatesEnabled(false);
        struct Restore {
            TDBTreeViewVrm* tree;
            ~Restore() { tree->setUpdatesEnabled(true); }
        } restore{this};

        if (!linkActive()) {
            items_.clear();
            clear();
        } else {
            db::Dataset& ds = *dataset();
            const int idIndex = ds.fieldByName(fieldId_).index();
            const int parentIndex = ds.fieldByName(fieldParent_).index();
            const int sortIndex = fieldSort_.isEmpty() ? -1 : ds.fieldByName(fieldSort_).index();
            std::vector<int> textIndexes;
            for (const QString& name : fields_)
                textIndexes.push_back(ds.fieldByName(name).index());

            for (TNodes& item : items_)
                item.Stale = true;
            // Rows of keys not shown yet are gathered and merged into the
            // sorted items at once; of several rows with one key the first
            // row places the node and the last row's values stand, as for a
            // key already shown.
            struct Fresh {
                int row;
                QVariant key;
                QVariant parentKey;
                QString text;
                QVariant sortValue;
            };
            std::vector<Fresh> added;
            const int rows = ds.rowCount();
            if (items_.empty())
                added.reserve(std::size_t(rows));
            for (int row = 0; row < rows; ++row) {
                QVariant key = ds.valueAt(row, idIndex);
                if (key.isNull())
                    continue;
                QString text;
                for (std::size_t i = 0; i < textIndexes.size(); ++i) {
                    if (i > 0)
                        text += QStringLiteral(" - ");
                    text += ds.displayTextAt(row, textIndexes[i]);
                }
                QVariant sortValue = sortIndex >= 0 ? ds.valueAt(row, sortIndex) : QVariant();
                QVariant parentKey = ds.valueAt(row, parentIndex);
                if (TNodes* item = itemOf(key)) {
                    item->Node->setText(0, text);
                    static_cast<Node*>(item->Node)->sortValue = sortValue;
                    item->Stale = false;
                    item->ParentKey = parentKey;
                    continue;
                }
                added.push_back({row, std::move(key), std::move(parentKey), std::move(text),
                    std::move(sortValue)});
            }
            const auto freshLess
                = [](const Fresh& a, const Fresh& b) { return keyLess(a.key, b.key); };
            // Rows mostly come in the order of their keys.
            if (!std::is_sorted(added.begin(), added.end(), freshLess))
                std::stable_sort(added.begin(), added.end(), freshLess);
            const std::size_t kept = items_.size();
            items_.reserve(kept + added.size());
            std::vector<std::pair<int, QTreeWidgetItem*>> made;
            for (std::size_t first = 0; first < added.size();) {
                std::size_t last = first;
                while (last + 1 < added.size()
                    && CompareNodes(added[first].key, added[last + 1].key) == 0)
                    ++last;
                Fresh& values = added[last];
                auto* node = new Node(values.text, values.sortValue, values.key);
                made.emplace_back(added[first].row, node);
                TNodes fresh;
                fresh.Node = node;
                fresh.Key = std::move(values.key);
                fresh.ParentKey = std::move(values.parentKey);
                items_.push_back(std::move(fresh));
                first = last + 1;
            }
            std::inplace_merge(items_.begin(), items_.begin() + std::ptrdiff_t(kept), items_.end(),
                [](const TNodes& a, const TNodes& b) { return keyLess(a.Key, b.Key); });
            const auto byRow = [](const auto& a, const auto& b) { return a.first < b.first; };
            if (!std::is_sorted(made.begin(), made.end(), byRow))
                std::sort(made.begin(), made.end(), byRow);

            // New nodes wait outside the view in row order, and after them
            // the children of rows that went, until reparent() places them.
            QList<QTreeWidgetItem*> waiting;
            waiting.reserve(qsizetype(made.size()));
            for (const auto& [row, node] : made)
                waiting.append(node);
            QSet<const QTreeWidgetItem*> gone;
            for (const TNodes& item : items_)
                if (item.Stale)
                    gone.insert(item.Node);
            for (TNodes& item : items_)
                if (item.Stale)
                    for (QTreeWidgetItem* child : item.Node->takeChildren())
                        if (!gone.contains(child))
                            waiting.append(child);
            for (TNodes& item : items_)
                if (item.Stale)
                    delete item.Node;
            std::erase_if(items_, [](const TNodes& item) { return item.Stale; });
            reparent(waiting);
            if (!fieldSort_.isEmpty())
                sortItems(0, Qt::AscendingOrder);
        }
    }
    SelectCurrentRecord();
}

// Puts every node under the node of its parent key; a key that points
// nowhere, at the row itself or into a loop leaves the node at the top level.
// The waiting nodes are in no view yet: one with a parent goes under it
// before that enters the view, the others join the top level together, in
// their order and before the nodes moved there, so the view hears of each
// subtree once.
void TDBTreeViewVrm::reparent(const QList<QTreeWidgetItem*>& waiting)
{
    // Each row's parent found once; a row whose chain of parents comes back
    // to a row met before (a loop, or a row that is its own parent) stays at
    // the top level, as does every row whose chain runs into such a loop.
    const std::size_t count = items_.size();
    // When every key is a whole number, a whole-number parent key is looked
    // up among the plain numbers, which are in the items' order.
    std::vector<qlonglong> numbers;
    numbers.reserve(count);
    for (const TNodes& item : items_) {
        const std::optional<qlonglong> number = wholeNumber(item.Key);
        if (!number)
            break;
        numbers.push_back(*number);
    }
    const bool numeric = numbers.size() == count;
    std::vector<std::ptrdiff_t> parentOf(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<qlonglong> number
            = numeric ? wholeNumber(items_[i].ParentKey) : std::nullopt;
        if (number) {
            const auto at = std::lower_bound(numbers.begin(), numbers.end(), *number);
            if (at != numbers.end() && *at == *number)
                parentOf[i] = at - numbers.begin();
        } else if (const TNodes* parent = itemOf(items_[i].ParentKey)) {
            parentOf[i] = parent - items_.data();
        }
    }
    enum Chain : char { Unknown, Walking, EndsAtTop, EndsInLoop };
    std::vector<Chain> chain(count, Unknown);
    std::vector<std::ptrdiff_t> path;
    for (std::size_t i = 0; i < count; ++i) {
        std::ptrdiff_t at = std::ptrdiff_t(i);
        while (at >= 0 && chain[std::size_t(at)] == Unknown) {
            chain[std::size_t(at)] = Walking;
            path.push_back(at);
            at = parentOf[std::size_t(at)];
        }
        const Chain end = at < 0                ? EndsAtTop
            : chain[std::size_t(at)] == Walking ? EndsInLoop
                                                : chain[std::size_t(at)];
        for (std::ptrdiff_t walked : path)
            chain[std::size_t(walked)] = end;
        path.clear();
    }

    QList<QTreeWidgetItem*> moved;
    for (std::size_t i = 0; i < count; ++i) {
        const TNodes& item = items_[i];
        const std::ptrdiff_t parent = parentOf[i];
        QTreeWidgetItem* want = parent >= 0 && parent != std::ptrdiff_t(i) && chain[i] == EndsAtTop
            ? items_[std::size_t(parent)].Node
            : nullptr;
        QTreeWidgetItem* node = item.Node;
        if (!node->treeWidget() && !node->parent()) {
            if (want)
                want->addChild(node);
            continue;
        }
        if (node->parent() == want)
            continue;
        if (QTreeWidgetItem* old = node->parent())
            old->takeChild(old->indexOfChild(node));
        else
            takeTopLevelItem(indexOfTopLevelItem(node));
        if (want)
            want->addChild(node);
        else
            moved.append(node);
    }
    QList<QTreeWidgetItem*> topLevel;
    for (QTreeWidgetItem* node : waiting)
        if (!node->parent())
            topLevel.append(node);
    topLevel.append(moved);
    addTopLevelItems(topLevel);
}

void TDBTreeViewVrm::SelectCurrentRecord()
{
    if (busy_ || !linkActive())
        return;
    db::Dataset& ds = *dataset();
    if (ds.isEmpty())
        return;
    const QScopedValueRollback<bool> busy(busy_, true);
    db::Field* id = ds.findField(fieldId_);
    if (!id)
        return;
    if (QTreeWidgetItem* node = nodeOf(id->value())) {
        setCurrentItem(node);
        scrollToItem(node);
    }
}

void TDBTreeViewVrm::nodeChosen(QTreeWidgetItem* node)
{
    if (!node || busy_ || !linkActive())
        return;
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        try {
            dataset()->locate(fieldId_, keyOf(node));
        } catch (const std::exception&) {
            // A row that cannot be reached leaves the dataset where it was.
        }
    }
    if (OnChange)
        OnChange();
}
