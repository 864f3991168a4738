#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace db {
class Dataset;
}

class TPosition;

// A list of positions sorted by a text key that compares without regard to
// case; an entry whose key is already present is not entered.
class TPositionList {
public:
    // False (and nothing entered) when the key is present.
    bool Add(const QString& Key, TPosition* Position);
    int Count() const { return int(entries_.size()); }
    TPosition* operator[](int Index) const { return entries_[size_t(Index)].second; }
    const QString& Key(int Index) const { return entries_[size_t(Index)].first; }
    void Delete(int Index) { entries_.erase(entries_.begin() + Index); }

private:
    std::vector<std::pair<QString, TPosition*>> entries_;
};

// One block of template rows: written once, or once per record of the
// dataset it names, inside every record of its master's block.
class TPosition {
public:
    QString Name;
    int PositionOrder = 0;
    int PositionRow = 0;
    bool Printable = false;
    bool ShiftRow = false;
    int RowsShift = 0;
    QString MasterPositionName;
    QString DatasetName;
    TPosition* Master = nullptr;
    // Keyed by the child's PositionOrder as "%5d".
    TPositionList Children;
    bool HasChildren = false;
    // Every child linked to this position, also one not entered for a
    // duplicate order.
    int ChildCount = 0;
};

// The top-level positions of a template, keyed by "%3d %s" (order, name);
// children are reached through their master. The tree owns every position.
class TPositions : public TPositionList {
public:
    // From the positions dataset, first row to last. Null gives an empty
    // tree; a closed dataset or one not browsing raises.
    explicit TPositions(db::Dataset* Positions);

    // The index of the first entry whose Name equals Name exactly; -1 for none.
    int FindPosition(const QString& Name) const;
    // Every name indented by its depth, one a line: for looking at a template.
    QString PrintPositions() const;

private:
    std::vector<std::unique_ptr<TPosition>> owned_;
};
