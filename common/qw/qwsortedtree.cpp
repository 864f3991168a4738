/*
 * Keeps data blocks ordered by a multi-part key in a plain binary search tree whose nodes live in
 * arrays of BlockSize. Delete only marks a node, so the search paths through it stay whole; Add
 * can revive it, and Rebuild drops it from the tree. Access by index goes through an in-order list
 * that is built on demand and marked stale by each change. Add keeps a running sum of excess depth
 * and rebuilds the tree once the mean grows too large.
 */
#include "common/qw/qwsortedtree.h"

#include "platform/db/collation.h"

#include <QDate>
#include <QDateTime>

namespace {

// The two lines of the tree's messages are joined by LF CR.
QString treeError(const char* first, const QString& second = {})
{
    QString text = QString::fromUtf8(first);
    if (!second.isEmpty())
        text += QStringLiteral("\n\r") + second;
    return text;
}

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

template <class T> int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reads the stored value without conversion, so T must be exactly the type the variant holds;
// compare() checks typeId before coming here.
template <class T> const T& as(const QVariant& value)
{
    return *static_cast<const T*>(value.constData());
}

// The height of a balanced tree of n nodes: 7 gives 3, 8 gives 4, 0 gives 0.
int bitLength(quint32 n)
{
    int bits = 0;
    for (; n; n >>= 1)
        ++bits;
    return bits;
}

} // namespace

// Both initialisers read the parameter, not the member of the same name, which is not set yet when
// UsedInBlock is. UsedInBlock starts at the block size, so the first newNode() allocates a block.
TQwSortedTree::TQwSortedTree(int BlockSize, IQwUnknown* Controller)
    : TQwAggregObject(Controller)
    , UsedInBlock(qMax(BlockSize, 1))
    , BlockSize(qMax(BlockSize, 1))
{
}

TQwSortedTree::~TQwSortedTree()
{
    Clear();
}

void* TQwSortedTree::queryInterface(const QUuid& iid)
{
    if (iid == IQwSortedTree::IID)
        return counted<IQwSortedTree>(this);
    return TQwAggregObject::queryInterface(iid);
}

// The first unequal element decides. When all common elements are equal the shorter key comes
// first, so [1] stands before [1, 2]; two nulls count as equal. The order depends on
// CaseSensitive, which therefore has to stay the same while the tree holds nodes.
int TQwSortedTree::compare(const QVariantList& a, const QVariantList& b) const
{
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QVariant& x = a[i];
        const QVariant& y = b[i];
        const bool xNull = isNull(x);
        const bool yNull = isNull(y);
        if (xNull || yNull) {
            if (xNull != yNull)
                return xNull ? -1 : 1;
            continue;
        }
        if (x.typeId() != y.typeId())
            throw EQwError(treeError("IQwSortedTree - argumenty różnych typów w identyfikatorze."));
        int result = 0;
        switch (x.typeId()) {
        case QMetaType::Int:
            result = order(as<int>(x), as<int>(y));
            break;
        case QMetaType::LongLong:
            result = order(as<qlonglong>(x), as<qlonglong>(y));
            break;
        case QMetaType::Double:
            result = order(as<double>(x), as<double>(y));
            break;
        case QMetaType::QString:
            result = db::comparePolish(as<QString>(x), as<QString>(y), !CaseSensitive);
            break;
        case QMetaType::QDate:
            result = order(as<QDate>(x), as<QDate>(y));
            break;
        default: {
            const QPartialOrdering ordering = QVariant::compare(x, y);
            result = ordering == QPartialOrdering::Less ? -1
                : ordering == QPartialOrdering::Greater ? 1
                                                        : 0;
        }
        }
        if (result != 0)
            return result < 0 ? -1 : 1;
    }
    return order(a.size(), b.size());
}

TQwSortedTree::TQwTreeElement* TQwSortedTree::newNode()
{
    if (UsedInBlock >= BlockSize) {
        Blocks.push_back(std::make_unique<TQwTreeElement[]>(BlockSize));
        UsedInBlock = 0;
    }
    return &Blocks.back()[UsedInBlock++];
}

TQwSortedTree::TQwTreeElement* TQwSortedTree::findLive(const QVariantList& Key) const
{
    TQwTreeElement* node = Root;
    while (node) {
        const int c = compare(Key, node->Keys);
        if (c == 0)
            return node->Deleted ? nullptr : node;
        node = c < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

bool TQwSortedTree::Add(const QVariantList& Key, QwTreeBlock& Data)
{
    // Runs on every way out of Add, after the new depth has been counted. With ascending keys from
    // an empty tree the sum of excess depth is 71 after 15 nodes (mean 4.73) and 82 after 16 (mean
    // 5.125), so the 16th Add rebuilds.
    struct RebuildCheck {
        TQwSortedTree& tree;
        ~RebuildCheck()
        {
            if (!tree.Rebuilding && tree.NodeCount > 0
                && double(tree.ExcessDepth) / double(tree.NodeCount) > 5.0)
                tree.Rebuild();
        }
    } check{*this};

    if (Key.size() > MaxKeyElements)
        throw EQwError(treeError("IQwSortedTree - ADD.",
            QStringLiteral("Zbyt długi indeks (zawiera za dużo elementów).")));
    TQwTreeElement* parent = nullptr;
    TQwTreeElement** place = &Root;
    while (*place) {
        TQwTreeElement* node = *place;
        const int c = compare(Key, node->Keys);
        if (c == 0) {
            // On a duplicate, Data is not moved from, so the block stays with the caller.
            if (!node->Deleted)
                return false;
            node->Deleted = false;
            --DeletedCount;
            node->Data = std::move(Data);
            OrderedValid = false;
            return true;
        }
        parent = node;
        place = c < 0 ? &node->Left : &node->Right;
    }
    TQwTreeElement* node = newNode();
    node->Keys = Key;
    node->Depth = parent ? parent->Depth + 1 : 1;
    node->Deleted = false;
    node->Left = node->Right = nullptr;
    node->Data = std::move(Data);
    *place = node;
    ++NodeCount;
    OrderedValid = false;
    // Adds the depth beyond what a balanced tree of this size needs: the third of three ascending
    // keys has depth 3 and bitLength(3) is 2, so 1 is added. A node higher up adds a negative
    // amount.
    ExcessDepth += node->Depth - bitLength(NodeCount);
    return true;
}

// An explicit stack replaces recursion, because keys added in order make the tree as deep as a
// list until it is rebuilt. The result is reused until a change clears OrderedValid.
const std::vector<TQwSortedTree::TQwTreeElement*>& TQwSortedTree::ordered()
{
    if (OrderedValid)
        return Ordered;
    Ordered.clear();
    Ordered.reserve(NodeCount - DeletedCount);
    std::vector<TQwTreeElement*> stack;
    TQwTreeElement* node = Root;
    while (node || !stack.empty()) {
        while (node) {
            stack.push_back(node);
            node = node->Left;
        }
        node = stack.back();
        stack.pop_back();
        if (!node->Deleted)
            Ordered.push_back(node);
        node = node->Right;
    }
    OrderedValid = true;
    return Ordered;
}

QVariant TQwSortedTree::ElementID(int Index, int Pos)
{
    if (Index < 0 || Index >= Count())
        throw EQwError(treeError("IQwSortedTree - ElementID.",
            QStringLiteral("Zbyt duża wartość parametru \"Index\".")));
    if (Pos < 0 || Pos > MaxKeyElements)
        throw EQwError(treeError(
            "IQwSortedTree - ElementID.", QStringLiteral("Zbyt duża wartość parametru \"Pos\".")));
    // A position past the end of a shorter key gives an invalid QVariant, not an error.
    return ordered()[Index]->Keys.value(Pos);
}

void* TQwSortedTree::ElementData(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EQwError(QStringLiteral("Przekroczenie zakresu listy. Odwołanie do elementu %1 z %2.")
                           .arg(Index)
                           .arg(Count() - 1));
    return ordered()[Index]->Data.get();
}

void TQwSortedTree::Delete(const QVariantList& Key)
{
    TQwTreeElement* node = findLive(Key);
    if (!node)
        return;
    // The node keeps its key and children because searches still pass through it; only its block
    // is let go.
    node->Deleted = true;
    node->Data.reset();
    OrderedValid = false;
    ++DeletedCount;
}

void* TQwSortedTree::GetData(const QVariantList& Key)
{
    TQwTreeElement* node = findLive(Key);
    return node ? node->Data.get() : nullptr;
}

// The middle element becomes the root of each range, so indexes 0 to 6 give 3 at the top, 1 and 5
// below it, and a height of 3. Both links of each node are overwritten.
TQwSortedTree::TQwTreeElement* TQwSortedTree::build(qsizetype lo, qsizetype hi, int depth)
{
    if (lo > hi)
        return nullptr;
    const qsizetype mid = (lo + hi) / 2;
    TQwTreeElement* node = Ordered[mid];
    node->Depth = depth;
    node->Left = build(lo, mid - 1, depth + 1);
    node->Right = build(mid + 1, hi, depth + 1);
    return node;
}

void TQwSortedTree::Rebuild()
{
    Rebuilding = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{Rebuilding};

    // The list must be complete before any link is touched, since the walk follows Left and Right.
    ordered();
    if (DeletedCount > 0) {
        for (const auto& block : Blocks) {
            for (int i = 0; i < BlockSize; ++i) {
                // Dropped nodes stay in their block until Clear(); without their mark the next
                // Rebuild passes them by.
                if (block[i].Deleted) {
                    block[i].Deleted = false;
                    block[i].Keys.clear();
                    block[i].Left = block[i].Right = nullptr;
                }
            }
        }
    }
    Root = build(0, static_cast<qsizetype>(Ordered.size()) - 1, 1);
    ExcessDepth = 0;
    NodeCount = static_cast<quint32>(Ordered.size());
    DeletedCount = 0;
    OrderedValid = false;
    Ordered.clear();
}

void TQwSortedTree::Clear()
{
    Blocks.clear();
    Root = nullptr;
    ExcessDepth = 0;
    NodeCount = 0;
    DeletedCount = 0;
    Ordered.clear();
    OrderedValid = false;
    UsedInBlock = BlockSize;
}

int TQwSortedTree::Height() const
{
    int height = 0;
    std::vector<const TQwTreeElement*> stack;
    if (Root)
        stack.push_back(Root);
    while (!stack.empty()) {
        const TQwTreeElement* node = stack.back();
        stack.pop_back();
        height = qMax(height, node->Depth);
        for (const TQwTreeElement* child : {node->Left, node->Right})
            if (child)
                stack.push_back(child);
    }
    return height;
}
