/*
 * Exercises the header menu of a grouping grid: the order of its items, their ticks and enabled
 * states, and the effect of the commands on the view. The fixture fills a four-row memory table,
 * binds a view and a popup to it, and looks menu items up by object name. The helpers open the
 * menu anew on each call, so ticks are read after the latest change, and the fixture keeps the
 * menus until TearDown. Commands that open a dialog need their modal expectation queued before the
 * item is triggered.
 */
#include "common/widgets/cxgridpopupmenu.h"
#include "common/widgets/qwcxgvsearch.h"
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/groupgriddialogs.h"
#include "platform/ui/groupgridview.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::GridLines;
using ui::GroupFooters;

// Column 0 is the integer TYP and column 1 the text OPIS; the helpers default to column 1.
class HeaderMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.addField(db::FieldDef::data(QStringLiteral("TYP"), db::FieldType::Integer));
        rows.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 60));
        rows.open();
        // In insertion order the texts are Brak pliku, Start, Błąd zapisu, Koniec. TYP 3 and TYP 1
        // occur twice each, which gives two groups and a filter result of two records.
        for (const auto& [typ, opis] : {std::pair{3, "Brak pliku"}, std::pair{1, "Start"},
                 std::pair{3, "Błąd zapisu"}, std::pair{1, "Koniec"}}) {
            rows.append();
            rows.fieldByName(QStringLiteral("TYP")).setValue(typ);
            rows.fieldByName(QStringLiteral("OPIS")).setValue(QString::fromUtf8(opis));
            rows.post();
        }
        view = new ui::GroupGridView(&form);
        (new QVBoxLayout(&form))->addWidget(view);
        view->setDataSource(&source);
        view->addColumn(QStringLiteral("TYP"), QStringLiteral("Typ"), 60);
        view->addColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), 200);
        // The styles are named children of the form, because the colouring command finds a style
        // among the form's components by name.
        even = new ui::GridStyle(&form, QStringLiteral("stEven"), Qt::white);
        odd = new ui::GridStyle(&form, QStringLiteral("stOdd"), Qt::cyan);
        view->setContentEven(even);
        view->setContentOdd(odd);
        rowsMenu = new QMenu(&form);
        popup = new TcxGridPopupMenu(&form);
        popup->setPopupMenu(rowsMenu);
        // Binding comes after the styles are set, so the popup can remember stOdd as its
        // ColorStyleName.
        popup->setGrid(view);
        form.resize(400, 300);
    }
    void TearDown() override
    {
        // QPointer turns null when a menu has already been deleted, and deleting null does
        // nothing, so a menu is not deleted twice.
        for (QMenu* menu : opened)
            delete menu;
    }
    // Opens the header menu on a column, as a right click does.
    QMenu* open(int column = 1)
    {
        QMenu* menu = popup->Popup(column, QPoint(10, 10));
        opened << menu;
        return menu;
    }
    QAction* item(const char* className, int column = 1)
    {
        // findChild searches recursively, so entries of the submenus are found as well.
        QAction* action = open(column)->findChild<QAction*>(QLatin1String(className));
        EXPECT_NE(action, nullptr) << className;
        return action;
    }
    void click(const char* className, int column = 1)
    {
        QAction* action = item(className, column);
        // ASSERT leaves this helper but not the test that called it. The item must be enabled
        // because trigger() does nothing on a disabled action.
        ASSERT_TRUE(action && action->isEnabled()) << className;
        action->trigger();
    }
    bool ticked(const char* className, int column = 1)
    {
        QAction* action = item(className, column);
        return action && action->isChecked();
    }

    db::MemoryDataset rows;
    // Declared before form, so the form and the view in it are destroyed while the data source
    // still exists.
    db::DataSource source{&rows};
    ui::Form form;
    ui::GroupGridView* view;
    ui::GridStyle* even;
    ui::GridStyle* odd;
    QMenu* rowsMenu;
    TcxGridPopupMenu* popup;
    QList<QPointer<QMenu>> opened;
};

QStringList namesOf(const QMenu* menu)
{
    QStringList names;
    // Separators become "-", so a comparison covers the grouping as well as the order.
    for (const QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

TEST_F(HeaderMenu, ItemsStandInTheirOrderWithTheirGroups)
{
    EXPECT_EQ(CurrentGridPopupMenu, popup) << "binding makes the menu current";
    EXPECT_EQ(popup->ColorStyleName, QStringLiteral("stOdd"));
    QMenu* menu = open();
    // actions() would include an invisible action too, so the missing TcxGridPreview is not in the
    // menu at all.
    EXPECT_EQ(namesOf(menu),
        (QStringList{"TcxGridSortColumnAsc", "TcxGridSortColumnDesc", "TcxGridClearSorting", "-",
            "TcxGridGroupByThisField", "TcxGridGroupByBox", "TcxGridExpandAllGroups",
            "TcxGridCollapseAllGroups", "TcxGridGrpAlwaysExp", "-", "TcxGridSummarySubMenu", "-",
            "TcxGridShowGrid", "TcxGridColor", "-", "TcxGridMultiSelect", "-",
            "TcxGridRemoveColumn", "TcxGridFieldChooser", "-", "TcxGridAlignmentSubMenu",
            "TcxGridBestFit", "-", "TcxGridBestFitAllColumns", "TcxGridCellAutoHeight", "-",
            "TcxGridCustomFilter", "TcxGridSearcher"}))
        << "\"Opisy\" is hidden while no preview column is named";
    EXPECT_EQ(namesOf(menu->findChild<QMenu*>(QStringLiteral("TcxGridSummarySubMenu"))),
        (QStringList{
            "TcxGridSummaryFooter", "-", "TcxGridSummaryGroup", "TcxGridSummaryHideWhenCollapse"}));
    EXPECT_EQ(namesOf(menu->findChild<QMenu*>(QStringLiteral("TcxGridAlignmentSubMenu"))),
        (QStringList{"TcxGridAlignLeft", "TcxGridAlignRight", "TcxGridAlignCenter"}));
    QStringList captions;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions.mid(0, 5),
        (QStringList{"Rosnąco", "Malejąco", "Brak sortowania", "Grupuj według tej kolumny",
            "Pole \"Grupuj według\""}));
    EXPECT_EQ(captions.last(), QStringLiteral("Wyszukaj"));
    EXPECT_FALSE(HeaderMenuImage(QStringLiteral("HdrImg14")).isNull());
    form.show();
    menu->adjustSize();
    test::keepScreenshot(menu, QStringLiteral("headermenu"));
}

TEST_F(HeaderMenu, RightClickOnTheRowsOpensTheFormsMenuAndNoHeaderRuleHolds)
{
    // Column -1 stands for a hit outside the header: the form's own menu opens and no header menu
    // is returned.
    EXPECT_EQ(popup->Popup(-1, QPoint(5, 5)), nullptr);
    EXPECT_TRUE(rowsMenu->isVisible());
    rowsMenu->close();
    EXPECT_FALSE(IsColumnHeaderHit());
    view->setMultiSelect(true);
    QMenu* menu = popup->BuildHeaderMenu();
    opened << menu;
    // With no column hit, multi-select is shown unticked although it was just turned on.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("TcxGridMultiSelect"))->isChecked());
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("TcxGridCustomFilter"))->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("TcxGridExpandAllGroups"))->isEnabled())
        << "always enabled";
}

TEST_F(HeaderMenu, SortingAndGroupingByTheHitColumn)
{
    click("TcxGridSortColumnAsc", 1);
    // Sorting follows the alphabet, not code points: ł comes before r, so Błąd zapisu precedes
    // Brak pliku.
    EXPECT_EQ(view->model()->recordText(0, 1), QStringLiteral("Błąd zapisu"));
    EXPECT_TRUE(ticked("TcxGridSortColumnAsc", 1));
    EXPECT_FALSE(ticked("TcxGridSortColumnAsc", 0)) << "another column";
    // The grid is sorted by column 1, so column 0 has no sorting to clear.
    EXPECT_FALSE(item("TcxGridClearSorting", 0)->isEnabled());
    click("TcxGridSortColumnDesc", 1);
    EXPECT_EQ(view->model()->recordText(0, 1), QStringLiteral("Start"));
    click("TcxGridClearSorting", 1);
    EXPECT_EQ(view->model()->sortColumn(), -1);

    // Not grouped: expanding and collapsing change nothing.
    const int rowsBefore = view->model()->rowCount();
    click("TcxGridExpandAllGroups");
    click("TcxGridCollapseAllGroups");
    EXPECT_EQ(view->model()->rowCount(), rowsBefore);

    // From here there are two groups, TYP 1 and TYP 3, and the expand and collapse commands take
    // effect.
    click("TcxGridGroupByThisField", 0);
    EXPECT_TRUE(view->isGroupedBy(0));
    EXPECT_EQ(item("TcxGridGroupByThisField", 0)->text(),
        QStringLiteral("Anuluj grupowanie według tej kolumny"));
    click("TcxGridExpandAllGroups");
    const QModelIndex first = view->model()->index(0, 0);
    EXPECT_TRUE(view->treeView()->isExpanded(first));
    click("TcxGridCollapseAllGroups");
    EXPECT_FALSE(view->treeView()->isExpanded(first));
    click("TcxGridGrpAlwaysExp");
    EXPECT_TRUE(ticked("TcxGridGrpAlwaysExp"));
    EXPECT_TRUE(view->treeView()->isExpanded(view->model()->index(0, 0)));

    EXPECT_FALSE(ticked("TcxGridGroupByBox"));
    click("TcxGridGroupByBox");
    EXPECT_TRUE(view->groupByBoxVisible());
    // The box names the grouped column by its title, Typ, not by its field name TYP.
    EXPECT_EQ(view->groupByBox()->text(), QStringLiteral("Grupowanie: Typ"));
    click("TcxGridGroupByThisField", 0);
    EXPECT_FALSE(view->isGroupedBy(0));
}

TEST_F(HeaderMenu, SummariesCycleThroughTheirStates)
{
    EXPECT_FALSE(ticked("TcxGridSummaryFooter"));
    click("TcxGridSummaryFooter");
    EXPECT_TRUE(view->footerVisible());
    EXPECT_TRUE(ticked("TcxGridSummaryFooter"));

    EXPECT_FALSE(item("TcxGridSummaryHideWhenCollapse")->isEnabled()) << "footers invisible";
    view->setGroupFooters(GroupFooters::AlwaysVisible);
    EXPECT_TRUE(ticked("TcxGridSummaryGroup"));
    EXPECT_FALSE(ticked("TcxGridSummaryHideWhenCollapse"));
    // Switches between AlwaysVisible and VisibleWhenExpanded and does not make the footers
    // Invisible.
    click("TcxGridSummaryHideWhenCollapse");
    EXPECT_EQ(view->groupFooters(), GroupFooters::VisibleWhenExpanded);
    EXPECT_TRUE(ticked("TcxGridSummaryHideWhenCollapse"));
    click("TcxGridSummaryHideWhenCollapse");
    EXPECT_EQ(view->groupFooters(), GroupFooters::AlwaysVisible);

    click("TcxGridSummaryGroup");
    EXPECT_EQ(view->groupFooters(), GroupFooters::Invisible);
    // Switching back on gives VisibleWhenExpanded, not the AlwaysVisible that was set before the
    // footers were cycled.
    click("TcxGridSummaryGroup");
    EXPECT_EQ(view->groupFooters(), GroupFooters::VisibleWhenExpanded);
}

TEST_F(HeaderMenu, GridLinesFromAnyStateButBothGiveBoth)
{
    const struct {
        GridLines from, to;
    } cases[] = {
        {GridLines::Both, GridLines::None},
        {GridLines::None, GridLines::Both},
        {GridLines::Vertical, GridLines::Both},
        {GridLines::Horizontal, GridLines::Both},
    };
    for (const auto& c : cases) {
        view->setGridLines(c.from);
        // A tick needs both kinds of line, so vertical lines alone count as off and the click
        // completes them to Both.
        EXPECT_EQ(ticked("TcxGridShowGrid"), c.from == GridLines::Both);
        click("TcxGridShowGrid");
        EXPECT_EQ(view->gridLines(), c.to) << int(c.from);
    }
}

TEST_F(HeaderMenu, ColouringSwapsTheOddStyleAndFindsTheRememberedOneByName)
{
    // Ticked while the odd style differs from the even one.
    EXPECT_TRUE(ticked("TcxGridColor"));
    click("TcxGridColor");
    EXPECT_EQ(view->contentOdd(), even) << "all rows alike";
    EXPECT_FALSE(ticked("TcxGridColor"));
    click("TcxGridColor");
    EXPECT_EQ(view->contentOdd(), odd) << "found among the form's components";

    // A remembered name no component has leaves the style as it is.
    popup->ColorStyleName = QStringLiteral("stGone");
    // Colouring is on at this point, so it is the switch-off that the unknown name stops here.
    click("TcxGridColor");
    EXPECT_EQ(view->contentOdd(), odd);

    // Without an even style, turning colouring off leaves no odd style, and
    // then the item is unticked and does nothing.
    popup->ColorStyleName = QStringLiteral("stOdd");
    view->setContentEven(nullptr);
    // Switching off gives the odd rows the even style, which is null here.
    click("TcxGridColor");
    EXPECT_EQ(view->contentOdd(), nullptr);
    EXPECT_FALSE(ticked("TcxGridColor"));
    // stOdd could be found by name, but the click has no effect while both styles are null.
    click("TcxGridColor");
    EXPECT_EQ(view->contentOdd(), nullptr);
}

TEST_F(HeaderMenu, PreviewShowsTheNamedColumn)
{
    popup->PreviewColumnName = QStringLiteral("OPIS");
    EXPECT_FALSE(ticked("TcxGridPreview"));
    click("TcxGridPreview");
    EXPECT_EQ(view->previewColumn(), 1);
    EXPECT_TRUE(view->previewVisible());
    EXPECT_TRUE(ticked("TcxGridPreview"));
    click("TcxGridPreview");
    EXPECT_EQ(view->previewColumn(), -1);
    EXPECT_FALSE(view->previewVisible());
    popup->PreviewColumnName = QStringLiteral("BRAK");
    // The item is there because a name is set; click() would fail otherwise. The name matches no
    // column, so the preview stays off.
    click("TcxGridPreview");
    EXPECT_FALSE(view->previewVisible()) << "a name no column has";
}

TEST_F(HeaderMenu, MultiSelectTurnsInvertSelectOverWithIt)
{
    for (const bool invert : {false, true}) {
        view->setMultiSelect(false);
        view->setInvertSelect(invert);
        click("TcxGridMultiSelect");
        EXPECT_TRUE(view->multiSelect());
        // The command flips invert-select instead of setting it: from true it goes to false as
        // multi-select turns on, and back to true as it turns off.
        EXPECT_EQ(view->invertSelect(), !invert);
        EXPECT_TRUE(ticked("TcxGridMultiSelect"));
        click("TcxGridMultiSelect");
        EXPECT_FALSE(view->multiSelect());
        EXPECT_EQ(view->invertSelect(), invert);
    }
}

TEST_F(HeaderMenu, ColumnsHideChooseAlignAndFit)
{
    click("TcxGridRemoveColumn", 0);
    EXPECT_TRUE(view->isColumnHidden(0));
    EXPECT_FALSE(item("TcxGridRemoveColumn", 1)->isEnabled()) << "the last shown column stays";

    test::ModalDriver modal;
    modal.expect<ui::GridColumnChooser>([](ui::GridColumnChooser& f) {
        // Item 0 is the column just hidden; ticking it shows it again.
        f.lstColumns->item(0)->setCheckState(Qt::Checked);
        f.btnOK->click();
    });
    click("TcxGridFieldChooser");
    EXPECT_FALSE(view->isColumnHidden(0));

    EXPECT_TRUE(ticked("TcxGridAlignRight", 0)) << "numbers stand right";
    click("TcxGridAlignCenter", 0);
    // The role can carry a vertical flag too, so the mask keeps the horizontal part for the
    // comparison.
    EXPECT_EQ(view->model()->recordIndex(0, 0).data(Qt::TextAlignmentRole).toInt()
            & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    EXPECT_TRUE(ticked("TcxGridAlignCenter", 0));

    // Too narrow for the title or the texts, so a working best fit has to widen it.
    view->header()->resizeSection(1, 10);
    click("TcxGridBestFit", 1);
    EXPECT_GT(view->header()->sectionSize(1), 10);
    view->header()->resizeSection(0, 5);
    view->header()->resizeSection(1, 5);
    click("TcxGridBestFitAllColumns");
    EXPECT_GT(view->header()->sectionSize(0), 5);
    EXPECT_GT(view->header()->sectionSize(1), 5);

    click("TcxGridCellAutoHeight");
    EXPECT_TRUE(view->cellAutoHeight());
    EXPECT_TRUE(ticked("TcxGridCellAutoHeight"));
}

TEST_F(HeaderMenu, FilterBuilderNeedsColumnFilteringAndFindSearchesTheFocusedColumn)
{
    test::ModalDriver modal;
    modal.expect<ui::GridFilterBuilder>([](ui::GridFilterBuilder& f) {
        // Column 0 with the value 3 matches Brak pliku and Błąd zapisu, two of the four records.
        f.cbxColumn->setCurrentIndex(0);
        f.edtValue->setText(QStringLiteral("3"));
        f.btnAdd->click();
        f.btnOK->click();
    });
    click("TcxGridCustomFilter");
    EXPECT_EQ(view->model()->recordCount(), 2);
    view->setColumnFiltering(false);
    EXPECT_FALSE(item("TcxGridCustomFilter")->isEnabled());

    view->setFocusedColumn(1);
    modal.expect<TfrmQwGvSearch>([this](TfrmQwGvSearch& f) {
        EXPECT_EQ(f.cxGbKolumna->title(), QStringLiteral(" Opis ")) << "not the hit column 0";
        // The percent sign matches the remaining text, so Błąd zapisu is found.
        f.edtTekst->setText(QStringLiteral("Błąd%"));
        f.btnSzukaj->click();
        // This is position 1 among the two filtered records; it would be 2 in the unfiltered
        // order, so turning column filtering off has not dropped the filter.
        EXPECT_EQ(view->focusedRecord(), 1);
        f.btnAnuluj->click();
    });
    click("TcxGridSearcher", 0);
    EXPECT_EQ(modal.pending(), 0);
}

} // namespace
