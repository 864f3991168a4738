/*
 * Keeps rows in one vector and, while a filter is set, the indexes of the shown ones in a second.
 * Callers pass shown positions, which storedIndex turns into places in the first vector, so insert
 * and remove must renumber the second to keep the two in step. Without a filter the second stays
 * empty.
 */
#include "platform/db/rowbuffer.h"

#include <algorithm>

namespace db {

void RowBuffer::clear(Filter filter)
{
    rows_.clear();
    shown_.clear();
    filter_ = std::move(filter);
}

void RowBuffer::refilter(Filter filter)
{
    filter_ = std::move(filter);
    shown_.clear();
    if (allShown())
        return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (filter_(rows_[i]))
            shown_.push_back(int(i));
    }
}

int RowBuffer::find(qint64 id) const
{
    const int count = shownCount();
    for (int i = 0; i < count; ++i) {
        if (at(i)->id == id)
            return i;
    }
    return -1;
}

void RowBuffer::append(RowPtr row)
{
    rows_.push_back(std::move(row));
    if (!allShown() && filter_(rows_.back()))
        shown_.push_back(int(rows_.size()) - 1);
}

void RowBuffer::replace(int position, RowPtr row)
{
    rows_[storedIndex(position)] = std::move(row);
}

int RowBuffer::insert(int position, RowPtr row)
{
    const size_t index
        = position >= 0 && position < shownCount() ? storedIndex(position) : rows_.size();
    rows_.insert(rows_.begin() + qsizetype(index), std::move(row));
    if (allShown())
        return int(index);
    // Rows from index on have moved up by one: with shown_ {0, 2, 5}, an insert at position 1 has
    // index 2, the shift gives {0, 3, 6}, and 2 then goes in at position 1.
    for (int& shown : shown_) {
        if (shown >= int(index))
            ++shown;
    }
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), int(index));
    const int shownPosition = int(at - shown_.begin());
    shown_.insert(at, int(index));
    return shownPosition;
}

RowPtr RowBuffer::remove(int position)
{
    const int index = int(storedIndex(position));
    RowPtr removed = std::move(rows_[size_t(index)]);
    rows_.erase(rows_.begin() + index);
    if (allShown())
        return removed;
    shown_.erase(shown_.begin() + position);
    for (int& shown : shown_) {
        if (shown > index)
            --shown;
    }
    return removed;
}

} // namespace db
