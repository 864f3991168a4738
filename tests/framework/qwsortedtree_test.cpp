/*
 * Exercises the sorted tree through its IQwSortedTree interface, with int values wrapped in blocks
 * and keys given as variant lists. The helpers build a tree, add a number, read it back and turn a
 * raised error into its message, so the tests compare plain values. Trees are local to a test, so
 * no state passes from one to another. Depth is asked of the concrete class, which needs a cast.
 */
#include "common/qw/qwsortedtree.h"

#include <gtest/gtest.h>

namespace {

QwPtr<IQwSortedTree> newTree(int blockSize = 500)
{
    return QwPtr<IQwSortedTree>(static_cast<IQwSortedTree*>(new TQwSortedTree(blockSize)));
}

TQwSortedTree* object(const QwPtr<IQwSortedTree>& tree)
{
    // The downcast holds because newTree puts a TQwSortedTree behind the interface pointer.
    return static_cast<TQwSortedTree*>(tree.get());
}

bool add(const QwPtr<IQwSortedTree>& tree, const QVariantList& key, int value)
{
    // A refused block stays in this local and ends with it; a test that needs the block afterwards
    // calls Add directly.
    QwTreeBlock block = qwTreeBlock<int>(value);
    return tree->Add(key, block);
}

int dataOf(const QwPtr<IQwSortedTree>& tree, const QVariantList& key)
{
    // Null, for a missing or deleted key, is shown as -1, so tests must not store -1. The cast
    // fits blocks made with int.
    const auto* data = static_cast<const int*>(tree->GetData(key));
    return data ? *data : -1;
}

// Gives an empty string when nothing is raised; an exception of another type passes through and
// fails the test.
QString errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EQwError& error) {
        return error.message();
    }
    return {};
}

} // namespace

// Ascending keys build a chain until the mean excess depth passes 5 on the
// 16th insert (82 / 16); the rebuild leaves a balanced tree of depth 5 and the
// same order.
TEST(QwSortedTree, AscendingChainRebuildsOnTheSixteenthInsert)
{
    const QwPtr<IQwSortedTree> tree = newTree(1);
    for (int i = 1; i <= 15; ++i)
        ASSERT_TRUE(add(tree, {i}, i * 10));
    // Depths in a chain of 15 sum to 120 against 49 in a balanced tree, an excess of 71, and 71 /
    // 15 is still below 5.
    EXPECT_EQ(object(tree)->Height(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(tree->ElementID(i, 0), QVariant(i + 1));
    ASSERT_TRUE(add(tree, {16}, 160));
    EXPECT_EQ(object(tree)->Height(), 5);
    ASSERT_EQ(tree->Count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(tree->ElementID(i, 0), QVariant(i + 1));
        EXPECT_EQ(*static_cast<int*>(tree->ElementData(i)), (i + 1) * 10);
    }
}

TEST(QwSortedTree, AddKeepsLiveDataAndRevivesDeletedKeys)
{
    const QwPtr<IQwSortedTree> tree = newTree();
    ASSERT_TRUE(add(tree, {QStringLiteral("a"), 1}, 1));
    QwTreeBlock second = qwTreeBlock<int>(2);
    EXPECT_FALSE(tree->Add({QStringLiteral("a"), 1}, second));
    ASSERT_TRUE(second) << "a refused block stays the caller's";
    EXPECT_EQ(dataOf(tree, {QStringLiteral("a"), 1}), 1);

    tree->Delete({QStringLiteral("a"), 1});
    // Deleting a key twice, or one never added, must neither raise nor push the count below zero.
    tree->Delete({QStringLiteral("a"), 1});
    tree->Delete({QStringLiteral("zzz")});
    EXPECT_EQ(tree->Count(), 0);
    EXPECT_FALSE(tree->Exists({QStringLiteral("a"), 1}));
    EXPECT_EQ(tree->GetData({QStringLiteral("a"), 1}), nullptr);
    // The block refused above still holds 2; accepting it empties the caller's copy, and the key
    // then reads 2 instead of the deleted 1.
    EXPECT_TRUE(tree->Add({QStringLiteral("a"), 1}, second));
    EXPECT_FALSE(second);
    EXPECT_EQ(tree->Count(), 1);
    EXPECT_EQ(dataOf(tree, {QStringLiteral("a"), 1}), 2);

    tree->Rebuild();
    EXPECT_EQ(tree->Count(), 1);
    tree->Clear();
    EXPECT_EQ(tree->Count(), 0);
    EXPECT_TRUE(add(tree, {QStringLiteral("a"), 1}, 3));
}

// Null before values, a prefix before its extensions, strings by the Polish
// collation, and case folded only when the tree is case-insensitive.
TEST(QwSortedTree, KeyOrder)
{
    const QwPtr<IQwSortedTree> tree = newTree();
    const QList<QVariantList> keys = {
        {QStringLiteral("Lucyna"), 2},
        {QStringLiteral("Łukasz")},
        {QStringLiteral("Lucyna")},
        {QVariant(), 5},
        {QStringLiteral("Lucyna"), QVariant()},
        {QStringLiteral("abc")},
        {QStringLiteral("ABC")},
    };
    for (const QVariantList& key : keys)
        ASSERT_TRUE(add(tree, key, 0));
    QStringList order;
    // A null second part and an absent one both print as nothing after the bar, so two keys give
    // "Lucyna|" and indexOf finds the first of them.
    for (int i = 0; i < tree->Count(); ++i)
        order.append(tree->ElementID(i, 0).toString() + QLatin1Char('|')
            + (tree->ElementID(i, 1).isValid() ? tree->ElementID(i, 1).toString() : QString()));
    EXPECT_EQ(order.first(), "|5");
    EXPECT_LT(order.indexOf("Lucyna|"), order.indexOf("Lucyna|2"));
    EXPECT_LT(order.indexOf("Lucyna|2"), order.indexOf("Łukasz|"));
    // Seven entries also prove that "abc" and "ABC", and "Lucyna" with and without a trailing
    // null, are separate keys.
    EXPECT_EQ(tree->Count(), 7);

    const QwPtr<IQwSortedTree> folded = newTree();
    folded->SetCaseSensitive(false);
    EXPECT_FALSE(folded->GetCaseSensitive());
    ASSERT_TRUE(add(folded, {QStringLiteral("ąbc")}, 1));
    EXPECT_FALSE(add(folded, {QStringLiteral("ĄBC")}, 2));
    EXPECT_TRUE(folded->Exists({QStringLiteral("ĄbC")}));
}

TEST(QwSortedTree, MisuseRaisesTheTreeMessagesAndChangesNothing)
{
    const QwPtr<IQwSortedTree> tree = newTree();
    QVariantList sixty;
    for (int i = 0; i < 60; ++i)
        sixty.append(i);
    ASSERT_TRUE(add(tree, sixty, 1));
    QVariantList sixtyOne = sixty;
    sixtyOne.append(60);
    // The count is 1 here, so the first index out of range is 1 and the list message names element
    // 1 of 0.
    const int count = tree->Count();

    const struct {
        const char* what;
        std::function<void()> call;
        QString message;
    } cases[] = {
        {"61 key elements", [&] { add(tree, sixtyOne, 3); },
            QStringLiteral(
                "IQwSortedTree - ADD.\n\rZbyt długi indeks (zawiera za dużo elementów).")},
        {"index too large", [&] { tree->ElementID(count, 0); },
            QStringLiteral("IQwSortedTree - ElementID.\n\rZbyt duża wartość parametru \"Index\".")},
        {"negative index", [&] { tree->ElementID(-1, 0); },
            QStringLiteral("IQwSortedTree - ElementID.\n\rZbyt duża wartość parametru \"Index\".")},
        {"position 61", [&] { tree->ElementID(0, 61); },
            QStringLiteral("IQwSortedTree - ElementID.\n\rZbyt duża wartość parametru \"Pos\".")},
        {"element data", [&] { tree->ElementData(count); },
            QStringLiteral("Przekroczenie zakresu listy. Odwołanie do elementu %1 z %2.")
                .arg(count)
                .arg(count - 1)},
        {"types differ", [&] { tree->Exists({QStringLiteral("0")}); },
            QStringLiteral("IQwSortedTree - argumenty różnych typów w identyfikatorze.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), c.message);
        EXPECT_EQ(tree->Count(), count);
    }
    // Position 60 is one past the last of sixty parts yet gives an invalid value; the error starts
    // at 61. A short key behaves the same at 59.
    EXPECT_FALSE(tree->ElementID(0, 60).isValid());
    QwTreeBlock one = qwTreeBlock<int>(1);
    const QwPtr<IQwSortedTree> single = newTree();
    ASSERT_TRUE(single->Add({7}, one));
    EXPECT_FALSE(single->ElementID(0, 59).isValid());
    EXPECT_EQ(single->ElementID(0, 0), QVariant(7));
}
