#pragma once

#include "common/qw/qwaggregobject.h"

#include <memory>
#include <vector>

// An ordered map from a key of up to 60 values to a block the tree owns: an
// unbalanced binary search tree with soft deletion, nodes kept in blocks, and
// a rebuild into a balanced tree once the mean excess depth of the nodes
// inserted since the last rebuild exceeds 5. Key elements compare by type:
// Null before any value, strings by the Polish collation (case-insensitive when
// the tree is), other values as QVariant orders them; elements of two
// different types at one position are a misuse (EQwError).
class TQwSortedTree : public TQwAggregObject, public IQwSortedTree {
public:
    static constexpr int MaxKeyElements = 60;

    explicit TQwSortedTree(int BlockSize, IQwUnknown* Controller = nullptr);
    ~TQwSortedTree() override;

    void* queryInterface(const QUuid& iid) override;
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }

    bool Add(const QVariantList& Key, QwTreeBlock& Data) override;
    int Count() override { return static_cast<int>(NodeCount - DeletedCount); }
    QVariant ElementID(int Index, int Pos) override;
    void* ElementData(int Index) override;
    void Delete(const QVariantList& Key) override;
    void* GetData(const QVariantList& Key) override;
    bool Exists(const QVariantList& Key) override { return findLive(Key) != nullptr; }
    void Clear() override;
    void Rebuild() override;
    void SetCaseSensitive(bool Value) override { CaseSensitive = Value; }
    bool GetCaseSensitive() override { return CaseSensitive; }

    // The depth of the deepest node (0 for an empty tree).
    int Height() const;

private:
    struct TQwTreeElement {
        QVariantList Keys;
        int Depth = 0;
        bool Deleted = false;
        TQwTreeElement* Left = nullptr;
        TQwTreeElement* Right = nullptr;
        QwTreeBlock Data{nullptr, [](void*) {}};
    };

    int compare(const QVariantList& a, const QVariantList& b) const;
    TQwTreeElement* newNode();
    TQwTreeElement* findLive(const QVariantList& Key) const;
    const std::vector<TQwTreeElement*>& ordered();
    TQwTreeElement* build(qsizetype lo, qsizetype hi, int depth);

    std::vector<std::unique_ptr<TQwTreeElement[]>> Blocks;
    int UsedInBlock;
    TQwTreeElement* Root = nullptr;
    qint64 ExcessDepth = 0;
    quint32 NodeCount = 0;
    quint32 DeletedCount = 0;
    std::vector<TQwTreeElement*> Ordered;
    bool OrderedValid = false;
    bool Rebuilding = false;
    bool CaseSensitive = true;
    int BlockSize;
};
