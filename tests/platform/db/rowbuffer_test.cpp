/*
 * Checks a buffer that keeps rows in stored order but counts positions over the shown ones only.
 * Rows are appended, then inserted, removed and replaced by shown position, and the ids of both
 * views are compared after the changes. A second test covers the buffer without a filter and its
 * id counter.
 */
#include "platform/db/rowbuffer.h"

#include <gtest/gtest.h>

#include <vector>

using db::RowBuffer;
using db::RowPtr;

namespace {

RowPtr makeRow(qint64 id)
{
    auto row = std::make_shared<db::Row>();
    row->id = id;
    return row;
}

std::vector<qint64> shownIds(const RowBuffer& rows)
{
    std::vector<qint64> ids;
    for (int i = 0; i < rows.shownCount(); ++i)
        ids.push_back(rows.at(i)->id);
    return ids;
}

std::vector<qint64> storedIds(const RowBuffer& rows)
{
    std::vector<qint64> ids;
    for (const RowPtr& row : rows.all())
        ids.push_back(row->id);
    return ids;
}

const RowBuffer::Filter evenIds = [](const RowPtr& row) { return row->id % 2 == 0; };

// Rows 1..6 read in under a filter that shows the even ones.
RowBuffer evenOfSix()
{
    RowBuffer rows;
    rows.clear(evenIds);
    for (qint64 id = 1; id <= 6; ++id)
        rows.append(makeRow(id));
    return rows;
}

} // namespace

TEST(RowBuffer, ShownPositionsMapToTheStoredRows)
{
    RowBuffer rows = evenOfSix();
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{2, 4, 6}));
    EXPECT_EQ(rows.storedCount(), 6);
    // find takes an id and gives a shown position: 4 is second among 2, 4, 6.
    EXPECT_EQ(rows.find(4), 1);
    EXPECT_EQ(rows.find(3), -1) << "a hidden row has no shown position";

    // A user's row goes before the shown row it was inserted at and is shown
    // whatever the filter says.
    EXPECT_EQ(rows.insert(1, makeRow(7)), 1);
    // Shown position 1 was id 4, at stored index 3, so 7 lands there, behind the hidden 3.
    EXPECT_EQ(storedIds(rows), (std::vector<qint64>{1, 2, 3, 7, 4, 5, 6}));
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{2, 7, 4, 6}));
    EXPECT_EQ(rows.insert(rows.shownCount(), makeRow(9)), 4);
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{2, 7, 4, 6, 9}));

    // Shown position 2 is id 4, although stored index 2 holds the hidden 3.
    EXPECT_EQ(rows.remove(2)->id, 4);
    EXPECT_EQ(storedIds(rows), (std::vector<qint64>{1, 2, 3, 7, 5, 6, 9}));
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{2, 7, 6, 9}));

    rows.replace(1, makeRow(8));
    EXPECT_EQ(storedIds(rows), (std::vector<qint64>{1, 2, 3, 8, 5, 6, 9}));

    // Refiltering forgets the user's rows' exemption.
    rows.refilter(evenIds);
    // 8 took the place of 7 and is even, so it stays; 9 was shown only as an inserted row and now
    // drops out.
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{2, 8, 6}));
    rows.refilter({});
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{1, 2, 3, 8, 5, 6, 9}));
}

TEST(RowBuffer, WithoutFilterPositionsAreStoredIndexes)
{
    RowBuffer rows;
    for (qint64 id = 1; id <= 3; ++id)
        rows.append(makeRow(id));
    EXPECT_EQ(rows.insert(0, makeRow(4)), 0);
    EXPECT_EQ(rows.insert(-1, makeRow(5)), 4) << "no shown row there: after every row";
    EXPECT_EQ(shownIds(rows), (std::vector<qint64>{4, 1, 2, 3, 5}));
    EXPECT_EQ(rows.remove(4)->id, 5);
    EXPECT_EQ(rows.find(3), 3);

    // The first id is read rather than assumed; only restartIds fixes the next one, at 1.
    const qint64 first = rows.takeId();
    EXPECT_EQ(rows.takeId(), first + 1);
    rows.clear();
    EXPECT_EQ(rows.takeId(), first + 2) << "clearing keeps identities unique";
    rows.restartIds();
    EXPECT_EQ(rows.takeId(), 1);
}
