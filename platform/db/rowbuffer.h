#pragma once

#include "platform/db/dataset.h"

#include <functional>
#include <vector>

namespace db {

// The rows a dataset holds in memory, in their stored order, and which of them
// the dataset shows. Positions given to and returned by the methods below count
// shown rows only; all() is every row in stored order.
//
// A filter decides which rows read in are shown; an empty filter shows every
// row. A row inserted or appended by the user is shown whatever the filter says
// until the next refilter, as a posted row must stay under the cursor.
class RowBuffer {
public:
    using Filter = std::function<bool(const RowPtr&)>;

    // Drops every row; rows read in afterwards pass `filter`.
    void clear(Filter filter = {});
    // Shows the rows that pass `filter`, keeping it for rows read in later.
    void refilter(Filter filter);

    // A fresh row identity, never given before (until restartIds).
    qint64 takeId() { return nextId_++; }
    void restartIds() { nextId_ = 1; }

    int shownCount() const { return allShown() ? int(rows_.size()) : int(shown_.size()); }
    int storedCount() const { return int(rows_.size()); }
    const RowPtr& at(int position) const { return rows_[storedIndex(position)]; }
    // The shown position of the row with `id`, -1 when none.
    int find(qint64 id) const;

    // Adds a row read from storage after all others, shown when the filter accepts it.
    void append(RowPtr row);
    // Puts `row` in the place of the one shown at `position`.
    void replace(int position, RowPtr row);
    // Inserts `row` before the one shown at `position`, or after every row when
    // position is past the last shown one. Returns the row's shown position.
    int insert(int position, RowPtr row);
    // Removes the row shown at `position` and returns it.
    RowPtr remove(int position);

    // Every row in stored order, for callers that reorder or rewrite them; call
    // refilter afterwards when the order or the set of rows changed.
    std::vector<RowPtr>& all() { return rows_; }
    const std::vector<RowPtr>& all() const { return rows_; }
    const Filter& filter() const { return filter_; }

private:
    bool allShown() const { return !filter_; }
    size_t storedIndex(int position) const
    {
        return allShown() ? size_t(position) : size_t(shown_[size_t(position)]);
    }

    std::vector<RowPtr> rows_;
    // Indexes into rows_ of the rows shown, ascending; unused without a filter.
    std::vector<int> shown_;
    Filter filter_;
    qint64 nextId_ = 1;
};

} // namespace db
