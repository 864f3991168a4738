/*
 * Tests a tree widget that shows the rows of an in-memory dataset as a hierarchy, built from a key
 * field and a parent field. The fixture fills a dataset, names the fields and connects both
 * through a data source; the tests then move, append, edit or delete records and check that the
 * tree follows, or choose nodes and check that the dataset's record follows. Whole trees are
 * compared as bracketed text. The last test needs no dataset: it calls the static comparison of
 * two values directly.
 */
#include "common/widgets/dbtreeviewvrm.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The parent is a QVariant so that an invalid one can stand for a row without a parent. A number
// may also name a row that comes later, the row itself or no row at all.
struct Group {
    int id;
    QVariant parent;
    const char* nazwa;
    const char* opis = "";
};

// Adds the rows in the order given and checks neither keys nor parents, so the tests can pass in
// orphans, loops and repeated keys.
std::unique_ptr<db::MemoryDataset> makeGroups(const QList<Group>& rows)
{
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblGrupy"));
    ds->addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Who_Parent"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Nazwa"), db::FieldType::String, 40));
    ds->addField(db::FieldDef::data(QStringLiteral("Opis"), db::FieldType::String, 40));
    ds->open();
    for (const Group& g : rows) {
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setAsInteger(g.id);
        ds->fieldByName(QStringLiteral("Who_Parent")).setValue(g.parent);
        ds->fieldByName(QStringLiteral("Nazwa")).setAsString(QString::fromUtf8(g.nazwa));
        ds->fieldByName(QStringLiteral("Opis")).setAsString(QString::fromUtf8(g.opis));
        ds->post();
    }
    // The tree is bound later and so starts from the first record, not from the last one appended.
    ds->first();
    return ds;
}

// The tree as text: each node "text" with its children in brackets.
QString shape(const QTreeWidgetItem* node)
{
    QString s = node->text(0);
    // A leaf gives its bare text, without empty brackets: Kadry over two leaves becomes
    // "Kadry[Etat,Wymiar]".
    if (node->childCount() == 0)
        return s;
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << shape(node->child(i));
    return s + QStringLiteral("[") + children.join(u',') + QStringLiteral("]");
}

QString shape(const QTreeWidget& tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << shape(tree.topLevelItem(i));
    return top.join(u' ');
}

class TreeTest : public ::testing::Test {
protected:
    // The data source is set last, when the tree already knows its key, parent, text and sort
    // fields. Until this has run, data is null and currentId() must not be called.
    void bind(const QList<Group>& rows)
    {
        data = makeGroups(rows);
        source.setDataset(data.get());
        tree.setFieldID(QStringLiteral("ID"));
        tree.setFieldParent(QStringLiteral("Who_Parent"));
        tree.setFieldsList(QStringLiteral("Nazwa"));
        tree.setFieldSort(QStringLiteral("Nazwa"));
        tree.setDataSource(&source);
    }
    // Reads the key from the dataset and not from the tree, which proves that choosing a node
    // really moved the record.
    int currentId() const { return data->fieldByName(QStringLiteral("ID")).asInteger(); }

    // Members are destroyed in reverse order: first the tree, then the source it reads from, then
    // the dataset behind that source.
    std::unique_ptr<db::MemoryDataset> data;
    db::DataSource source;
    TDBTreeViewVrm tree;
};

TEST_F(TreeTest, BuildsTheHierarchyWhateverTheRowOrderAndSortsSiblings)
{
    const QVariant none;
    bind({
        {5, 1, "Etat"}, // before its parent
        {1, none, "Kadry"},
        {2, 1, "Wymiar"},
        {3, none, "Działy"},
        {4, 4, "Sam sobie"}, // its own parent
        {6, 99, "Sierota"}, // a parent that does not exist
        {7, 8, "Pętla A"},
        {8, 7, "Pętla B"}, // two rows that are each other's parent
        {9, 3, "Biuro"},
    });
    // Expanding matters for the picture only; shape() walks collapsed nodes as well.
    tree.FullExpand();
    test::keepScreenshot(&tree, QStringLiteral("tree"));
    const QString built = shape(tree);
    // Only the start of the text is compared, because the test leaves open which of rows 7 and 8
    // ends up on top when their loop is cut.
    EXPECT_TRUE(built.startsWith(QStringLiteral("Działy[Biuro] Kadry[Etat,Wymiar]")))
        << built.toStdString();
    // The leading space shows that the node is on the top level: a child would follow "[" or ","
    // instead.
    EXPECT_TRUE(built.contains(QStringLiteral(" Sam sobie"))) << built.toStdString();
    EXPECT_TRUE(built.contains(QStringLiteral(" Sierota"))) << built.toStdString();
    // A loop is broken: no node hangs below itself, and all nine are shown.
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    EXPECT_EQ(count, 9);
    EXPECT_EQ(tree.nodeOf(4)->parent(), nullptr);
    EXPECT_EQ(tree.nodeOf(6)->parent(), nullptr);
    EXPECT_TRUE(tree.nodeOf(7)->parent() == nullptr || tree.nodeOf(8)->parent() == nullptr);
}

TEST_F(TreeTest, NodeTextJoinsTheFieldsOfTheList)
{
    bind({{1, QVariant(), "Kadry", "dział kadr"}});
    // readBack is what FieldsList() returns: the names joined by semicolons, whichever separator
    // came in, so "Nazwa, Opis" reads back as "Nazwa;Opis".
    struct Case {
        const char* list;
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        {"Nazwa;Opis", "Kadry - dział kadr", "Nazwa;Opis"},
        {"Nazwa, Opis", "Kadry - dział kadr", "Nazwa;Opis"},
        {"Opis Nazwa", "dział kadr - Kadry", "Opis;Nazwa"},
        {"Nazwa", "Kadry", "Nazwa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        tree.setFieldsList(QString::fromUtf8(c.list));
        tree.Refresh();
        EXPECT_EQ(tree.FieldsList(), QString::fromUtf8(c.readBack));
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QString::fromUtf8(c.text));
    }
}

TEST_F(TreeTest, FollowsTheDatasetAndChoosingANodeMovesItByKey)
{
    const QVariant none;
    // Two nodes with the same text: choosing the second must reach its own row.
    bind({{1, none, "Kadry"}, {2, 1, "Etat"}, {3, 1, "Etat"}, {4, none, "Płace"}});
    data->locate(QStringLiteral("ID"), 2);
    EXPECT_EQ(TDBTreeViewVrm::keyOf(tree.currentItem()).toInt(), 2);

    tree.setCurrentItem(tree.nodeOf(3));
    EXPECT_EQ(currentId(), 3);
    tree.setCurrentItem(tree.nodeOf(4));
    EXPECT_EQ(currentId(), 4);

    // A new row appears, an edited name re-sorts, a deleted parent frees its children.
    data->append();
    data->fieldByName(QStringLiteral("ID")).setAsInteger(5);
    data->fieldByName(QStringLiteral("Who_Parent")).setAsInteger(4);
    data->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("Lista"));
    // While the row is being inserted the tree stays as it was.
    EXPECT_EQ(tree.nodeOf(5), nullptr);
    // The new record stays current in the dataset after the post, so its node must become the
    // current one in the tree too.
    data->post();
    ASSERT_NE(tree.nodeOf(5), nullptr);
    EXPECT_EQ(tree.nodeOf(5)->parent(), tree.nodeOf(4));
    EXPECT_EQ(TDBTreeViewVrm::keyOf(tree.currentItem()).toInt(), 5);

    // Rows 2 and 3 still name 1 as their parent. Once that row is gone they count as orphans and
    // move to the top level.
    data->locate(QStringLiteral("ID"), 1);
    data->deleteRecord();
    EXPECT_EQ(tree.nodeOf(1), nullptr);
    EXPECT_EQ(tree.nodeOf(2)->parent(), nullptr);
    EXPECT_EQ(tree.nodeOf(3)->parent(), nullptr);

    data->close();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(TreeTest, ARowRunningIntoALoopStaysOnTopAndARepeatedKeyShowsItsLastRow)
{
    const QVariant none;
    bind({
        {1, 2, "Pętla A"}, {2, 1, "Pętla B"},
        {3, 1, "Do pętli"}, // its parent is in a loop it is not part of
        {4, none, "Kadry"}, {5, none, "Stara"},
        {5, 4, "Nowa"}, // the same key again: this row's values stand
    });
    // Going up from row 3 gives 1, 2, 1, 2 and so on without end, so the row cannot hang anywhere
    // and stays on top.
    EXPECT_EQ(tree.nodeOf(3)->parent(), nullptr);
    EXPECT_EQ(tree.nodeOf(5)->text(0), QStringLiteral("Nowa"));
    EXPECT_EQ(tree.nodeOf(5)->parent(), tree.nodeOf(4));

    // A row already shown moves under a row that comes later, with its children.
    data->locate(QStringLiteral("ID"), 4);
    data->edit();
    // No row has key 6 yet, so between this post and the next one row 4 names a missing parent.
    data->fieldByName(QStringLiteral("Who_Parent")).setAsInteger(6);
    data->post();
    data->append();
    data->fieldByName(QStringLiteral("ID")).setAsInteger(6);
    // Who_Parent is left unset, which makes the new row a root.
    data->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("Działy"));
    data->post();
    ASSERT_NE(tree.nodeOf(6), nullptr);
    EXPECT_EQ(tree.nodeOf(6)->parent(), nullptr);
    EXPECT_EQ(tree.nodeOf(4)->parent(), tree.nodeOf(6));
    EXPECT_EQ(tree.nodeOf(5)->parent(), tree.nodeOf(4));
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    // The dataset now holds seven rows but only six different keys, as the two rows with key 5
    // share one node.
    EXPECT_EQ(count, 6);
}

TEST_F(TreeTest, ExpandedNodesStayExpandedAcrossARebuild)
{
    bind({{1, QVariant(), "Kadry"}, {2, 1, "Etat"}});
    tree.nodeOf(1)->setExpanded(true);
    QTreeWidgetItem* before = tree.nodeOf(1);
    tree.Refresh();
    // The node object itself survives the refresh, not just its expanded state.
    EXPECT_EQ(tree.nodeOf(1), before);
    EXPECT_TRUE(tree.nodeOf(1)->isExpanded());
}

TEST(TreeCompare, TextsByLocaleOtherValuesByValue)
{
    EXPECT_LT(TDBTreeViewVrm::CompareNodes(QStringLiteral("Lucyna"), QStringLiteral("Łukasz")), 0);
    EXPECT_GT(TDBTreeViewVrm::CompareNodes(10, 9), 0);
    EXPECT_EQ(TDBTreeViewVrm::CompareNodes(3, 3), 0);
    EXPECT_EQ(TDBTreeViewVrm::CompareNodes(qlonglong(3), 3), 0);
    // The low 32 bits of 2^40 are all zero, so a comparison cut down to int would see 0 and call
    // it smaller than 3.
    EXPECT_GT(TDBTreeViewVrm::CompareNodes(qlonglong(1) << 40, 3), 0);
    EXPECT_LT(TDBTreeViewVrm::CompareNodes(QVariant(), 1), 0);
}

} // namespace
