/*
 * Checks the grouping grid view and its model over an in-memory dataset of six records. The
 * fixture connects the dataset to the view through a data source; the tests then change sorting,
 * grouping, filter, preview, styles or selection on the view and read the result back, mostly from
 * the model. Record positions count only records in shown order, while top-level model rows may
 * also be groups or footers, so the two numberings differ once the view is grouped. The dialog
 * tests register a handler first and then open the dialog, which the handler operates.
 */
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/groupgriddialogs.h"
#include "platform/ui/groupgridview.h"
#include "tests/support/ui_seams.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using ui::GroupFooters;
using ui::GroupingModel;
using RowKind = GroupingModel::RowKind;

// Six messages of three kinds; the kinds are out of order, so a view that
// groups must sort them.
class GroupGrid : public ::testing::Test {
protected:
    // The records are posted before the view gets its source, so the view has to pick up rows that
    // already exist. The order of the addColumn calls gives the column numbers used throughout: 0
    // is TYP, 1 is OPIS.
    void SetUp() override
    {
        rows.addField(db::FieldDef::data(QStringLiteral("TYP"), db::FieldType::Integer));
        rows.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 60));
        rows.open();
        for (const auto& [typ, opis] :
            {std::pair{3, "Brak pliku"}, std::pair{1, "Start"}, std::pair{3, "Błąd zapisu"},
                std::pair{2, "Uwaga"}, std::pair{1, "Koniec"}, std::pair{10, "Inne"}}) {
            rows.append();
            rows.fieldByName(QStringLiteral("TYP")).setValue(typ);
            // The literals are narrow strings with Polish letters, hence the explicit conversion
            // from UTF-8.
            rows.fieldByName(QStringLiteral("OPIS")).setValue(QString::fromUtf8(opis));
            rows.post();
        }
        view.setDataSource(&source);
        view.addColumn(QStringLiteral("TYP"), QStringLiteral("Typ"));
        view.addColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"));
        view.resize(400, 300);
    }
    // Texts of one column for the records in shown order. Groups, footers and previews are left
    // out because the loop runs over record positions. The default is OPIS, whose value differs in
    // every record and so identifies it.
    QStringList shownTexts(int column = 1) const
    {
        QStringList texts;
        for (int p = 0; p < model()->recordCount(); ++p)
            texts << model()->recordText(p, column);
        return texts;
    }
    GroupingModel* model() const { return view.model(); }
    // Text of a top-level row, which is a group heading while the view is grouped and a record
    // otherwise.
    QString top(int row) const { return model()->index(row, 0).data().toString(); }

    // The order of these members matters: source takes the address of rows, and view, declared
    // last, is destroyed first, while the source and dataset it uses still exist.
    db::MemoryDataset rows;
    db::DataSource source{&rows};
    ui::GroupGridView view;
};

TEST_F(GroupGrid, SortsNumbersByValueAndKeepsTheDatasetOrderWithoutSorting)
{
    EXPECT_EQ(shownTexts(),
        (QStringList{"Brak pliku", "Start", "Błąd zapisu", "Uwaga", "Koniec", "Inne"}));
    view.sortBy(0, Qt::DescendingOrder);
    // 10 after 3 by value, not before it as text; equal kinds keep their order.
    EXPECT_EQ(shownTexts(),
        (QStringList{"Inne", "Brak pliku", "Błąd zapisu", "Uwaga", "Start", "Koniec"}));
    view.sortBy(1, Qt::AscendingOrder);
    // By code point ł comes after r, which would put "Brak pliku" first. In Polish order it stands
    // between l and m, so "Błąd zapisu" leads.
    EXPECT_EQ(shownTexts(),
        (QStringList{"Błąd zapisu", "Brak pliku", "Inne", "Koniec", "Start", "Uwaga"}))
        << "Polish order: ł after a";
    view.clearSorting();
    EXPECT_EQ(shownTexts().first(), QStringLiteral("Brak pliku"));
}

TEST_F(GroupGrid, GroupsCountTheirRowsAndFootersFollowTheirSetting)
{
    // The kinds 3, 1, 3, 2, 1, 10 give four groups in the order 1, 2, 3, 10. The last one shows
    // that groups are ordered by value too, as "10" would come second as text.
    view.setGroupedBy(0, true);
    ASSERT_EQ(model()->rowCount(), 4);
    EXPECT_EQ(top(0), QStringLiteral("Typ: 1 (2)"));
    EXPECT_EQ(top(3), QStringLiteral("Typ: 10 (1)"));
    EXPECT_EQ(model()->rowKind(model()->index(0, 0)), RowKind::Group);
    EXPECT_EQ(shownTexts(),
        (QStringList{"Start", "Koniec", "Uwaga", "Brak pliku", "Błąd zapisu", "Inne"}));
    EXPECT_EQ(view.groupByBox()->text(), QStringLiteral("Grupowanie: Typ"));
    // A record's position counts records only, whatever groups stand between.
    EXPECT_EQ(model()->recordIndex(3, 1).parent(), model()->index(2, 0));

    view.setGroupFooters(GroupFooters::VisibleWhenExpanded);
    ASSERT_EQ(model()->rowCount(), 4) << "the footer is the group's last child";
    const QModelIndex first = model()->index(0, 0);
    // Kind 1 has two records at rows 0 and 1; the footer is the third child, at row 2.
    ASSERT_EQ(model()->rowCount(first), 3);
    EXPECT_EQ(model()->rowKind(model()->index(2, 0, first)), RowKind::Footer);
    EXPECT_EQ(model()->index(2, 0, first).data().toString(), QStringLiteral("Liczba pozycji: 2"));

    view.setGroupFooters(GroupFooters::AlwaysVisible);
    // Four groups and four footers now alternate at the top level, so groups sit at even rows, and
    // a group's children are its records alone.
    ASSERT_EQ(model()->rowCount(), 8) << "the footer follows its group, in sight when collapsed";
    EXPECT_EQ(model()->rowKind(model()->index(1, 0)), RowKind::Footer);
    EXPECT_EQ(model()->rowCount(model()->index(0, 0)), 2);

    // The footer setting is still AlwaysVisible here; the six rows left are the plain records.
    view.setGroupedBy(0, false);
    EXPECT_EQ(model()->rowCount(), 6) << "no group, no footer";
}

TEST_F(GroupGrid, FocusingARecordExpandsItsGroupAndExpandingIsTheViewsChoice)
{
    view.setGroupedBy(0, true);
    // A plain QModelIndex is good only while the model keeps its rows. It is used to the end of
    // the test, so a step that regroups or sorts must not be put in between.
    const QModelIndex kindThree = model()->index(2, 0);
    EXPECT_FALSE(view.treeView()->isExpanded(kindThree));
    // In grouped order the positions are Start 0, Koniec 1, Uwaga 2, Brak pliku 3 and Błąd zapisu
    // 4, so position 4 is the second record of kind 3.
    view.focusRecord(4);
    EXPECT_TRUE(view.treeView()->isExpanded(kindThree));
    EXPECT_EQ(view.focusedRecord(), 4);
    EXPECT_EQ(view.treeView()->currentIndex().siblingAtColumn(1).data().toString(),
        QStringLiteral("Błąd zapisu"));
    EXPECT_EQ(view.treeView()->currentIndex().column(), 0)
        << "the focused column is the first one until another is focused";

    view.collapseAllGroups();
    EXPECT_FALSE(view.treeView()->isExpanded(kindThree));
    view.expandAllGroups();
    for (const QModelIndex& group : model()->groupIndexes())
        EXPECT_TRUE(view.treeView()->isExpanded(group));
    view.collapseAllGroups();
    view.setGroupsAlwaysExpanded(true);
    // Both ways to collapse are tried, the view's own method and a direct call on the tree that
    // bypasses it; neither may close the group.
    view.collapseAllGroups();
    view.treeView()->collapse(kindThree);
    EXPECT_TRUE(view.treeView()->isExpanded(kindThree)) << "groups always expanded";
}

TEST_F(GroupGrid, FilterConditionsAllOrAny)
{
    using C = ui::GridFilterCondition;
    // With any set, one matching condition is enough; otherwise all conditions must match.
    struct Case {
        bool any;
        QList<C> conditions;
        QStringList shown;
    };
    // Numbers compare by value: Greater "2" keeps kind 10, which as text would sort before "2".
    // Text ignores case: "st" finds "Start", and NotEqual "start" drops it. In the third case
    // kinds up to 2 leave Start, Uwaga and Koniec, and only Koniec contains an "o".
    const Case cases[] = {
        {false, {{0, C::Equal, "3"}}, {"Brak pliku", "Błąd zapisu"}},
        {false, {{0, C::Greater, "2"}}, {"Brak pliku", "Błąd zapisu", "Inne"}},
        {false, {{0, C::LessOrEqual, "2"}, {1, C::Contains, "o"}}, {"Koniec"}},
        {true, {{0, C::Equal, "2"}, {1, C::BeginsWith, "st"}}, {"Start", "Uwaga"}},
        {false, {{1, C::DoesNotContain, "a"}}, {"Koniec", "Inne"}},
        {false, {{1, C::IsEmpty, ""}}, {}},
        {false, {{1, C::NotEqual, "start"}},
            {"Brak pliku", "Błąd zapisu", "Uwaga", "Koniec", "Inne"}},
    };
    for (const Case& c : cases) {
        view.setFilter({c.any, c.conditions});
        // The failure message reads the first condition, so each case needs at least one; first()
        // on an empty list is not allowed.
        EXPECT_EQ(shownTexts(), c.shown) << c.conditions.first().value.toStdString();
    }
    view.setFilter({});
    EXPECT_EQ(model()->recordCount(), 6);
}

TEST_F(GroupGrid, PreviewRowsShowTheirColumnOnlyWhileVisible)
{
    view.setPreviewColumn(1);
    EXPECT_EQ(model()->rowCount(model()->index(0, 0)), 0) << "not visible yet";
    view.setPreviewVisible(true);
    // Without grouping, top-level row 0 is the record itself, and its preview is a child row below
    // it.
    const QModelIndex preview = model()->index(0, 0, model()->index(0, 0));
    EXPECT_EQ(model()->rowKind(preview), RowKind::Preview);
    EXPECT_EQ(preview.data().toString(), QStringLiteral("Brak pliku"));
    EXPECT_EQ(model()->recordCount(), 6) << "previews are not records";
    // Column -1 means no preview, and it removes the rows although previews are still set to
    // visible.
    view.setPreviewColumn(-1);
    EXPECT_EQ(model()->rowCount(model()->index(0, 0)), 0);
}

TEST_F(GroupGrid, RowStylesAlternateAndSelectionFollowsItsMode)
{
    // Positions count from 0, so the first record takes the even style and the second the odd one.
    ui::GridStyle even(&view, QStringLiteral("even"), Qt::white);
    ui::GridStyle odd(&view, QStringLiteral("odd"), Qt::yellow);
    view.setContentEven(&even);
    view.setContentOdd(&odd);
    EXPECT_EQ(
        model()->recordIndex(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(
        model()->recordIndex(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

    EXPECT_EQ(view.treeView()->selectionMode(), QAbstractItemView::SingleSelection);
    view.setMultiSelect(true);
    EXPECT_EQ(view.treeView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    view.setInvertSelect(true);
    EXPECT_EQ(view.treeView()->selectionMode(), QAbstractItemView::MultiSelection);
    auto* selection = view.treeView()->selectionModel();
    // The records are selected as 4, then 1, but come back in ascending order. Each is listed
    // once, although the Rows flag selects both of its columns.
    for (int p : {4, 1})
        selection->select(
            model()->recordIndex(p, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(view.selectedRecords(), (QList<int>{1, 4}));
}

TEST_F(GroupGrid, NewRowsOfTheDatasetJoinTheirGroup)
{
    view.setGroupedBy(0, true);
    // Nothing is called on the view after this, so the change must reach it from the dataset
    // through the data source.
    rows.append();
    rows.fieldByName(QStringLiteral("TYP")).setValue(2);
    rows.fieldByName(QStringLiteral("OPIS")).setValue(QStringLiteral("Druga uwaga"));
    rows.post();
    EXPECT_EQ(top(1), QStringLiteral("Typ: 2 (2)"));
    // The view's own footer counts the records of all groups: the six from the fixture and the new
    // one.
    EXPECT_EQ(view.footer()->text(), QStringLiteral("Liczba pozycji: 7"));
}

TEST_F(GroupGrid, FilterBuilderAddsRemovesAndCancels)
{
    test::ModalDriver modal;
    // The handler has to be registered before ShowFilterBuilder, which returns only once the
    // dialog is finished: true after OK, false after cancel.
    modal.expect<ui::GridFilterBuilder>([](ui::GridFilterBuilder& f) {
        f.cbxColumn->setCurrentIndex(0);
        // The operator's enum value serves as the combo box index, so the entries must stay in the
        // order of the enum.
        f.cbxOperator->setCurrentIndex(ui::GridFilterCondition::Equal);
        f.edtValue->setText(QStringLiteral("1"));
        f.btnAdd->click();
        f.cbxOperator->setCurrentIndex(ui::GridFilterCondition::IsEmpty);
        EXPECT_FALSE(f.edtValue->isEnabled());
        f.btnAdd->click();
        ASSERT_EQ(f.lstConditions->count(), 2);
        EXPECT_EQ(f.lstConditions->item(0)->text(), QStringLiteral("Typ równe \"1\""));
        // Row 1 is the IsEmpty condition. Removing it leaves only "equal to 1", which matches
        // Start and Koniec.
        f.lstConditions->setCurrentRow(1);
        f.btnRemove->click();
        f.btnOK->click();
    });
    EXPECT_TRUE(ui::ShowFilterBuilder(view));
    EXPECT_EQ(shownTexts(), (QStringList{"Start", "Koniec"}));

    modal.expect<ui::GridFilterBuilder>([](ui::GridFilterBuilder& f) {
        EXPECT_EQ(f.lstConditions->count(), 1) << "the builder starts from the view's filter";
        // Clearing changes only the dialog's own list until OK is pressed, so the view keeps its
        // one condition and two records.
        f.btnClear->click();
        f.btnCancel->click();
    });
    EXPECT_FALSE(ui::ShowFilterBuilder(view));
    EXPECT_EQ(model()->recordCount(), 2) << "cancel keeps the filter";
}

TEST_F(GroupGrid, ColumnChooserShowsAndHidesButKeepsOneColumn)
{
    test::ModalDriver modal;
    modal.expect<ui::GridColumnChooser>([](ui::GridColumnChooser& f) {
        f.lstColumns->item(0)->setCheckState(Qt::Unchecked);
        f.btnOK->click();
    });
    ui::ShowColumnChooser(view);
    EXPECT_TRUE(view.isColumnHidden(0));
    modal.expect<ui::GridColumnChooser>([](ui::GridColumnChooser& f) {
        EXPECT_EQ(f.lstColumns->item(0)->checkState(), Qt::Unchecked);
        f.lstColumns->item(1)->setCheckState(Qt::Unchecked);
        // OK is refused while no column is checked. The dialog stays open, so the same handler can
        // check Typ and press OK again, which leaves Typ shown and Opis hidden.
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "no column left: stays open";
        f.lstColumns->item(0)->setCheckState(Qt::Checked);
        f.btnOK->click();
    });
    ui::ShowColumnChooser(view);
    EXPECT_FALSE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(1));
}

} // namespace
