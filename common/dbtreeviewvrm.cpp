/*
 * Shows the rows of a dataset as a tree, a row with a key becoming a node under the node of its
 * parent key. RebuildTree matches rows to existing nodes through items_, a vector sorted by key
 * and searched by bisection, then removes, reparents and sorts. The data source's signals lead to
 * a rebuild or move the selection to the dataset's row, while a chosen node moves the dataset;
 * busy_ keeps one direction from setting off the other. items_ holds plain pointers to nodes the
 * tree owns, so the two must change together.
 */
#include "common/dbtreeviewvrm.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int sortRole = Qt::UserRole;
constexpr int keyRole = Qt::UserRole + 1;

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

// A node that sorts among its siblings by its sort value.
class TDBTreeViewVrm::Node : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget::sortItems calls this; the default would compare the displayed text.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return CompareNodes(data(0, sortRole), other.data(0, sortRole)) < 0;
    }
};

TDBTreeViewVrm::TDBTreeViewVrm(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Nodes are sorted once at the end of RebuildTree; automatic sorting would move them while
    // they are being added.
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    setPalette(p);
    // This fires also when code changes the current node; nodeChosen tells the two apart by busy_.
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* node) { nodeChosen(node); });
}

void TDBTreeViewVrm::setTopLevelBold()
{
    setItemDelegate(new BoldTopLevel(this));
}

TDBTreeViewVrm::~TDBTreeViewVrm()
{
    // The connections would otherwise last until ~QObject, when the members their lambdas use are
    // already destroyed.
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
}

int TDBTreeViewVrm::CompareNodes(const QVariant& a, const QVariant& b)
{
    // Only the type of a is looked at, so against text a null b counts as empty text. Texts that
    // the locale ranks as equal give 0, which itemOf takes as the same key.
    if (a.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0 ? -1
            : QString::localeAwareCompare(a.toString(), b.toString()) > 0  ? 1
                                                                           : 0;
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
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
    // The list Kod Nazwa;"Data od" gives three fields: Kod, Nazwa and Data od. It is cut at commas
    // and semicolons first, so quotes protect blanks but not those two.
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
        // Dropping the source this way also empties the tree, as linkActive() is then false.
        connections_ << connect(
            source, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    wasActive_ = linkActive();
    RebuildTree();
}

void TDBTreeViewVrm::stateChanged()
{
    // Only opening or closing the dataset rebuilds the tree; other changes of state leave it
    // alone.
    const bool active = linkActive();
    if (active == wasActive_)
        return;
    wasActive_ = active;
    RebuildTree();
}

void TDBTreeViewVrm::dataRowsChanged()
{
    db::Dataset* ds = dataset();
    // linkActive() must come before isEditing(): without a dataset, ds is null. Rows changed
    // during an edit do not rebuild the tree.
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
    // The search stops at the first key not less than the wanted one: among 1 and 3, looking for 2
    // stops at 3, so equality has to be checked.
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
    return node ? node->data(0, keyRole) : QVariant();
}

// The node goes; its children move to the top level.
void TDBTreeViewVrm::freeItem(TNodes& item)
{
    QTreeWidgetItem* node = item.Node;
    if (!node)
        return;
    // A QTreeWidgetItem deletes its children with itself, but their entries in items_ still point
    // at them.
    const QList<QTreeWidgetItem*> children = node->takeChildren();
    addTopLevelItems(children);
    delete node;
    item.Node = nullptr;
}

void TDBTreeViewVrm::RebuildTree()
{
    if (busy_)
        return;
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        setUpdatesEnabled(false);
        // Turns painting back on even when an exception leaves the block.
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

            // Marked here and unmarked when the row is met; whatever stays marked has no row any
            // more.
            for (TNodes& item : items_)
                item.Stale = true;
            std::vector<TNodes> added;
            const int rows = ds.rowCount();
            for (int row = 0; row < rows; ++row) {
                const QVariant key = ds.valueAt(row, idIndex);
                if (key.isNull())
                    continue;
                QStringList texts;
                for (int index : textIndexes)
                    texts.append(ds.displayTextAt(row, index));
                const QString text = texts.join(QStringLiteral(" - "));
                const QVariant sortValue = sortIndex >= 0 ? ds.valueAt(row, sortIndex) : QVariant();
                const QVariant parentKey = ds.valueAt(row, parentIndex);
                // A known key keeps its node. A key met twice comes here the second time, so the
                // later row's text, sort value and parent win.
                if (TNodes* item = itemOf(key)) {
                    item->Node->setText(0, text);
                    item->Node->setData(0, sortRole, sortValue);
                    item->Stale = false;
                    item->ParentKey = parentKey;
                    continue;
                }
                auto* node = new Node(QStringList{text});
                node->setData(0, sortRole, sortValue);
                node->setData(0, keyRole, key);
                // Top level for now: the parent's row may come later, so reparent() places the
                // nodes after all rows are read.
                addTopLevelItem(node);
                TNodes fresh;
                fresh.Node = node;
                fresh.Key = key;
                fresh.ParentKey = parentKey;
                const auto at = findNodeItem(key);
                if (at != items_.end() && CompareNodes(at->Key, key) == 0) {
                    // The same key twice among the rows: the second row is not shown.
                    delete node;
                    continue;
                }
                items_.insert(at, fresh);
            }
            for (TNodes& item : items_)
                if (item.Stale)
                    freeItem(item);
            // Must precede reparent(), which would otherwise use the null nodes of freed entries.
            std::erase_if(items_, [](const TNodes& item) { return item.Stale; });
            reparent();
            if (!fieldSort_.isEmpty())
                sortItems(0, Qt::AscendingOrder);
        }
    }
    // Outside the block above, since SelectCurrentRecord does nothing while busy_ is set.
    SelectCurrentRecord();
}

// Puts every node under the node of its parent key; a key that points
// nowhere, at the row itself or into a loop leaves the node at the top level.
void TDBTreeViewVrm::reparent()
{
    for (TNodes& item : items_) {
        TNodes* wanted = itemOf(item.ParentKey);
        if (wanted == &item)
            wanted = nullptr;
        if (wanted) {
            // Follow the parent keys: coming back to this row means a loop.
            QSet<const TNodes*> seen{&item};
            // With 1 under 2 and 2 under 1, row 1 visits 2 and then itself, so it stays on top. A
            // row 3 under 1 visits 1, 2 and 1 again: it is no part of the loop but goes to the top
            // level too.
            for (TNodes* up = wanted; up; up = itemOf(up->ParentKey)) {
                if (seen.contains(up)) {
                    wanted = nullptr;
                    break;
                }
                seen.insert(up);
            }
        }
        QTreeWidgetItem* want = wanted ? wanted->Node : nullptr;
        QTreeWidgetItem* node = item.Node;
        // parent() is null for a top-level node. Nodes already in place stay, because taking one
        // out of the tree loses its expanded state.
        if (node->parent() == want)
            continue;
        if (QTreeWidgetItem* old = node->parent())
            old->takeChild(old->indexOfChild(node));
        else
            takeTopLevelItem(indexOfTopLevelItem(node));
        if (want)
            want->addChild(node);
        else
            addTopLevelItem(node);
    }
}

void TDBTreeViewVrm::SelectCurrentRecord()
{
    if (busy_ || !linkActive())
        return;
    db::Dataset& ds = *dataset();
    if (ds.isEmpty())
        return;
    // Keeps nodeChosen from moving the dataset or calling OnChange for a selection that came from
    // the dataset.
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
    // Called with busy_ released, so the handler may refresh the tree, and also after a failed
    // locate().
    if (OnChange)
        OnChange();
}
