/*
 * Builds the context menu of a grid's column headers from a table of operations and passes right
 * clicks on rows to a separate menu. The table is made once and shared by every menu component, so
 * its rules hold no grid: they find the view and column through CurrentGridPopupMenu when they
 * run. Popup therefore records the hit first, then BuildHeaderMenu asks the rules for captions,
 * check marks and availability, and a chosen item acts on the hit current at that time. Menus are
 * built anew for each header click, so they show the view's present state.
 */
#include "common/widgets/cxgridpopupmenu.h"

#include "common/widgets/qwcxgvsearch.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/groupgriddialogs.h"
#include "platform/ui/groupgridview.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTreeView>

// The component whose hit the operations use: the one last given a grid by setGrid or last opened
// by Popup. As a QPointer it turns null when that component is destroyed, and the rules then
// answer false.
QPointer<TcxGridPopupMenu> CurrentGridPopupMenu;

// False after a click on the rows, which Popup records as column -1, and after setGrid until a
// header is clicked.
bool IsColumnHeaderHit()
{
    return CurrentGridPopupMenu && CurrentGridPopupMenu->HitView()
        && CurrentGridPopupMenu->HitColumn() >= 0;
}

namespace {

using ui::GroupFooters;
using ui::GroupGridView;
using Operation = TcxGridHeaderPopupMenuOperation;

GroupGridView* hitView()
{
    return CurrentGridPopupMenu ? CurrentGridPopupMenu->HitView() : nullptr;
}

// A rule of an own item: the header was hit and the condition holds.
std::function<bool()> when(std::function<bool(GroupGridView&)> condition)
{
    // The header test comes first because it also proves that hitView() is not null before it is
    // dereferenced. Without a hit the rule gives false, so the item is disabled, unchecked or
    // hidden depending on where the rule is used.
    return
        [condition = std::move(condition)] { return IsColumnHeaderHit() && condition(*hitView()); };
}

// A rule of a column item: the header was hit and the condition holds for
// the hit column.
std::function<bool()> whenColumn(std::function<bool(GroupGridView&, int)> condition)
{
    return [condition = std::move(condition)] {
        return IsColumnHeaderHit() && condition(*hitView(), CurrentGridPopupMenu->HitColumn());
    };
}

// Needs only a view, not a hit column, so such an action also works when the last click was on the
// rows. The view is looked up at the click, not when the menu is built.
std::function<void()> onView(std::function<void(GroupGridView&)> action)
{
    return [action = std::move(action)] {
        if (GroupGridView* view = hitView())
            action(*view);
    };
}

std::function<void()> onColumn(std::function<void(GroupGridView&, int)> action)
{
    return [action = std::move(action)] {
        if (IsColumnHeaderHit())
            action(*hitView(), CurrentGridPopupMenu->HitColumn());
    };
}

// Captions are functions because one of them depends on the view; this wraps a constant one. The
// text is read as UTF-8 for its Polish letters.
std::function<QString()> fixed(const char* caption)
{
    return [text = QString::fromUtf8(caption)] { return text; };
}

// Fills only what the operations have in common. Rules left empty have a meaning in
// BuildHeaderMenu: no Visible means shown, no Enabled means enabled, no Checked means not
// checkable.
Operation item(const char* className, const char* caption, bool beginGroup, const char* bitmap)
{
    Operation op;
    op.ClassName = QString::fromLatin1(className);
    op.Caption = fixed(caption);
    op.BeginGroup = beginGroup;
    op.Bitmap = QString::fromLatin1(bitmap);
    return op;
}

bool sortedBy(const GroupGridView& view, int column, Qt::SortOrder order)
{
    return view.model()->sortColumn() == column && view.model()->sortOrder() == order;
}

int shownColumns(const GroupGridView& view)
{
    int shown = 0;
    for (int column = 0; column < view.columnCount(); ++column)
        shown += view.isColumnHidden(column) ? 0 : 1;
    return shown;
}

// Switches the odd rows between their own style and that of the even rows. Setting odd to even
// turns colouring off; the next call sees a name other than ColorStyleName and brings the
// remembered style back. That style is searched by object name among the children of the menu
// component's parent, so it must be owned there; if it is not found, nothing changes.
void colour(GroupGridView& view)
{
    ui::GridStyle* odd = view.contentOdd();
    if (!odd)
        return;
    if (odd->objectName() != CurrentGridPopupMenu->ColorStyleName) {
        QObject* owner = CurrentGridPopupMenu->parent();
        if (auto* remembered = owner
                ? owner->findChild<ui::GridStyle*>(CurrentGridPopupMenu->ColorStyleName)
                : nullptr)
            view.setContentOdd(remembered);
        return;
    }
    view.setContentOdd(view.contentEven());
}

// Turns the preview off when a preview column is set, otherwise looks for the column whose field
// is PreviewColumnName. The index passed on is a column of the source model; if several match, the
// last one wins.
void preview(GroupGridView& view)
{
    if (view.previewColumn() >= 0) {
        view.setPreviewColumn(-1);
    } else {
        ui::DatasetModel* columns = view.model()->sourceModel();
        for (int column = 0; column < columns->columnCount(); ++column)
            if (columns->columnAt(column)->fieldName() == CurrentGridPopupMenu->PreviewColumnName)
                view.setPreviewColumn(column);
    }
    // Follows the outcome of the search: with no matching field the column is still -1 and the
    // preview stays hidden.
    view.setPreviewVisible(view.previewColumn() >= 0);
}

// Can also run without a header hit: it then climbs from the focused widget through its parents to
// the first grid view, and does nothing if there is none. That is why its table entry is not
// wrapped in onView.
void search()
{
    GroupGridView* view = IsColumnHeaderHit() ? hitView() : nullptr;
    if (!view)
        for (QWidget* w = QApplication::focusWidget(); w && !view; w = w->parentWidget())
            view = qobject_cast<GroupGridView*>(w);
    if (!view)
        return;
    ShowViewSearch(view);
    if (view->treeView()->focusPolicy() != Qt::NoFocus && view->isVisible())
        view->treeView()->setFocus();
}

// The order of the entries is the order of the menu. A submenu must be added before the entries
// that name it as Parent, or BuildHeaderMenu puts them in the top menu. The op variable is reused,
// but each assignment from item() replaces the whole record, so no rule leaks from one entry into
// the next.
std::vector<Operation> registerOperations()
{
    std::vector<Operation> ops;
    Operation op = item("TcxGridSortColumnAsc", "Rosnąco", false, "HdrImg1");
    op.Checked
        = whenColumn([](GroupGridView& v, int c) { return sortedBy(v, c, Qt::AscendingOrder); });
    op.Click = onColumn([](GroupGridView& v, int c) { v.sortBy(c, Qt::AscendingOrder); });
    ops.push_back(op);

    op = item("TcxGridSortColumnDesc", "Malejąco", false, "HdrImg2");
    op.Checked
        = whenColumn([](GroupGridView& v, int c) { return sortedBy(v, c, Qt::DescendingOrder); });
    op.Click = onColumn([](GroupGridView& v, int c) { v.sortBy(c, Qt::DescendingOrder); });
    ops.push_back(op);

    op = item("TcxGridClearSorting", "Brak sortowania", false, "");
    // Available only on the column that is sorted, although the click clears the sorting of the
    // whole view.
    op.Enabled = whenColumn([](GroupGridView& v, int c) { return v.model()->sortColumn() == c; });
    op.Click = onView([](GroupGridView& v) { v.clearSorting(); });
    ops.push_back(op);

    op = item("TcxGridGroupByThisField", "", true, "HdrImg3");
    // Evaluated at each build of the menu, so the caption tells what the click would do to the hit
    // column: group by it, or undo the grouping.
    op.Caption = [] {
        return IsColumnHeaderHit() && hitView()->isGroupedBy(CurrentGridPopupMenu->HitColumn())
            ? QStringLiteral("Anuluj grupowanie według tej kolumny")
            : QStringLiteral("Grupuj według tej kolumny");
    };
    op.Click = onColumn([](GroupGridView& v, int c) { v.setGroupedBy(c, !v.isGroupedBy(c)); });
    ops.push_back(op);

    op = item("TcxGridGroupByBox", "Pole \"Grupuj według\"", false, "HdrImg7");
    op.Checked = when([](GroupGridView& v) { return v.groupByBoxVisible(); });
    op.Click = onView([](GroupGridView& v) { v.setGroupByBoxVisible(!v.groupByBoxVisible()); });
    ops.push_back(op);

    op = item("TcxGridExpandAllGroups", "Rozwiń wszystkie grupy", false, "HdrImg12");
    op.Click = onView([](GroupGridView& v) { v.expandAllGroups(); });
    ops.push_back(op);

    op = item("TcxGridCollapseAllGroups", "Zwiń wszystkie grupy", false, "HdrImg13");
    op.Click = onView([](GroupGridView& v) { v.collapseAllGroups(); });
    ops.push_back(op);

    op = item("TcxGridGrpAlwaysExp", "Zawsze rozwijaj grupy", false, "");
    op.Checked = when([](GroupGridView& v) { return v.groupsAlwaysExpanded(); });
    op.Click
        = onView([](GroupGridView& v) { v.setGroupsAlwaysExpanded(!v.groupsAlwaysExpanded()); });
    ops.push_back(op);

    op = item("TcxGridSummarySubMenu", "Podsumowanie", true, "");
    op.IsSubMenu = true;
    ops.push_back(op);

    op = item("TcxGridSummaryFooter", "Podsumowanie w stopce", false, "HdrImg10");
    op.Parent = QStringLiteral("TcxGridSummarySubMenu");
    op.Checked = when([](GroupGridView& v) { return v.footerVisible(); });
    op.Click = onView([](GroupGridView& v) { v.setFooterVisible(!v.footerVisible()); });
    ops.push_back(op);

    op = item("TcxGridSummaryGroup", "Podsumowanie w grupach", true, "HdrImg11");
    op.Parent = QStringLiteral("TcxGridSummarySubMenu");
    op.Checked = when([](GroupGridView& v) { return v.groupFooters() != GroupFooters::Invisible; });
    op.Click = onView([](GroupGridView& v) {
        // This entry and the next share one setting with three values. From Invisible, this one
        // gives VisibleWhenExpanded; the next then switches to AlwaysVisible and back; this one
        // returns to Invisible from either. Turning the footers on again therefore always starts
        // at VisibleWhenExpanded.
        v.setGroupFooters(v.groupFooters() == GroupFooters::Invisible
                ? GroupFooters::VisibleWhenExpanded
                : GroupFooters::Invisible);
    });
    ops.push_back(op);

    op = item("TcxGridSummaryHideWhenCollapse", "Ukryj podsumowanie po zwinięciu grupy", false, "");
    op.Parent = QStringLiteral("TcxGridSummarySubMenu");
    // With the group footers off there is nothing to hide, and a click would turn them on.
    op.Enabled = when([](GroupGridView& v) { return v.groupFooters() != GroupFooters::Invisible; });
    op.Checked = when(
        [](GroupGridView& v) { return v.groupFooters() == GroupFooters::VisibleWhenExpanded; });
    op.Click = onView([](GroupGridView& v) {
        v.setGroupFooters(v.groupFooters() == GroupFooters::VisibleWhenExpanded
                ? GroupFooters::AlwaysVisible
                : GroupFooters::VisibleWhenExpanded);
    });
    ops.push_back(op);

    op = item("TcxGridShowGrid", "Siatka", true, "HdrImg14");
    op.Checked = when([](GroupGridView& v) { return v.gridLines() == ui::GridLines::Both; });
    op.Click = onView([](GroupGridView& v) {
        // Any state other than Both counts as off, so a view showing only some of its lines gets
        // all of them at the first click.
        v.setGridLines(
            v.gridLines() == ui::GridLines::Both ? ui::GridLines::None : ui::GridLines::Both);
    });
    ops.push_back(op);

    op = item("TcxGridColor", "Kolorowanie", false, "");
    op.Checked = when([](GroupGridView& v) { return v.contentEven() != v.contentOdd(); });
    op.Click = onView(colour);
    ops.push_back(op);

    op = item("TcxGridPreview", "Opisy", false, "");
    // Without a field name to look for, the entry is left out of the menu altogether.
    op.Visible
        = when([](GroupGridView&) { return !CurrentGridPopupMenu->PreviewColumnName.isEmpty(); });
    op.Checked
        = when([](GroupGridView& v) { return v.previewColumn() >= 0 && v.previewVisible(); });
    op.Click = onView(preview);
    ops.push_back(op);

    op = item("TcxGridMultiSelect", "Zaznaczanie wielu pozycji", true, "");
    op.Checked = when([](GroupGridView& v) { return v.multiSelect(); });
    op.Click = onView([](GroupGridView& v) {
        v.setMultiSelect(!v.multiSelect());
        v.setInvertSelect(!v.invertSelect());
    });
    ops.push_back(op);

    op = item("TcxGridRemoveColumn", "Ukryj tę kolumnę", true, "");
    // The last shown column cannot be hidden, which would leave no header to open this menu from.
    // With two columns shown, hiding one leaves 1 and the entry is disabled in the next menu. The
    // click counts again, because this answer dates from when the menu was built.
    op.Enabled = whenColumn([](GroupGridView& v, int) { return shownColumns(v) > 1; });
    op.Click = onColumn([](GroupGridView& v, int c) {
        if (shownColumns(v) > 1)
            v.setColumnHidden(c, true);
    });
    ops.push_back(op);

    op = item("TcxGridFieldChooser", "Wybór kolumn", false, "HdrImg8");
    op.Click = onView([](GroupGridView& v) { ui::ShowColumnChooser(v); });
    ops.push_back(op);

    op = item("TcxGridAlignmentSubMenu", "Wyrównanie", true, "");
    op.IsSubMenu = true;
    ops.push_back(op);
    for (const auto& [className, caption, bitmap, alignment] :
        {std::tuple{"TcxGridAlignLeft", "Wyrównaj do lewej", "HdrImg4", Qt::AlignLeft},
            std::tuple{"TcxGridAlignRight", "Wyrównaj do prawej", "HdrImg5", Qt::AlignRight},
            std::tuple{"TcxGridAlignCenter", "Wyśrodkuj", "HdrImg6", Qt::AlignHCenter}}) {
        op = item(className, caption, false, bitmap);
        op.Parent = QStringLiteral("TcxGridAlignmentSubMenu");
        // Converted to the flags type that the view works with and captured by value, since the
        // rules live on long after the loop has ended.
        const Qt::Alignment a = alignment;
        op.Checked = whenColumn(
            [a](GroupGridView& v, int c) { return v.model()->columnAlignment(c) == a; });
        op.Click = onColumn([a](GroupGridView& v, int c) { v.setColumnAlignment(c, a); });
        ops.push_back(op);
    }

    op = item("TcxGridBestFit", "Dopasuj szerokość", false, "HdrImg9");
    op.Click = onColumn([](GroupGridView& v, int c) { v.bestFitColumn(c); });
    ops.push_back(op);

    op = item("TcxGridBestFitAllColumns", "Dopasuj szerokość (wszystkie kolumny)", true, "");
    op.Click = onView([](GroupGridView& v) { v.bestFitAllColumns(); });
    ops.push_back(op);

    op = item("TcxGridCellAutoHeight", "Dopasuj wysokość", false, "");
    op.Checked = when([](GroupGridView& v) { return v.cellAutoHeight(); });
    op.Click = onView([](GroupGridView& v) { v.setCellAutoHeight(!v.cellAutoHeight()); });
    ops.push_back(op);

    op = item("TcxGridCustomFilter", "Pokaż kreator filtru", true, "");
    op.Enabled = when([](GroupGridView& v) { return v.columnFiltering(); });
    op.Click = onView([](GroupGridView& v) { ui::ShowFilterBuilder(v); });
    ops.push_back(op);

    op = item("TcxGridSearcher", "Wyszukaj", false, "");
    op.Click = search;
    ops.push_back(op);
    return ops;
}

} // namespace

const std::vector<TcxGridHeaderPopupMenuOperation>& HeaderMenuOperations()
{
    // Built at the first call and never changed after it, so callers may keep the reference.
    static const std::vector<Operation> operations = registerOperations();
    return operations;
}

// Maps the table's image names to standard icons of the application's style. An empty or unknown
// name gives a null icon, and the item appears without a picture. Only the map is static: the icon
// is fetched at each call and so follows a change of style.
QIcon HeaderMenuImage(const QString& name)
{
    static const QHash<QString, QStyle::StandardPixmap> standard{
        {QStringLiteral("HdrImg1"), QStyle::SP_ArrowUp},
        {QStringLiteral("HdrImg2"), QStyle::SP_ArrowDown},
        {QStringLiteral("HdrImg3"), QStyle::SP_FileDialogListView},
        {QStringLiteral("HdrImg4"), QStyle::SP_ArrowLeft},
        {QStringLiteral("HdrImg5"), QStyle::SP_ArrowRight},
        {QStringLiteral("HdrImg6"), QStyle::SP_ToolBarHorizontalExtensionButton},
        {QStringLiteral("HdrImg7"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("HdrImg8"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("HdrImg9"), QStyle::SP_TitleBarMaxButton},
        {QStringLiteral("HdrImg10"), QStyle::SP_TitleBarShadeButton},
        {QStringLiteral("HdrImg11"), QStyle::SP_TitleBarUnshadeButton},
        {QStringLiteral("HdrImg12"), QStyle::SP_ToolBarVerticalExtensionButton},
        {QStringLiteral("HdrImg13"), QStyle::SP_TitleBarMinButton},
        {QStringLiteral("HdrImg14"), QStyle::SP_DialogResetButton},
    };
    const auto it = standard.constFind(name);
    return it == standard.constEnd() ? QIcon() : QApplication::style()->standardIcon(*it);
}

TcxGridPopupMenu::TcxGridPopupMenu(QObject* owner)
    : QObject(owner)
{
}

TcxGridPopupMenu::~TcxGridPopupMenu() = default;

// Moves the component to another grid, or detaches it when given null. The old connections go
// first, or the former grid would still open menus through this component.
void TcxGridPopupMenu::setGrid(ui::GroupGridView* grid)
{
    disconnect(headerConnection_);
    disconnect(rowsConnection_);
    grid_ = grid;
    CurrentGridPopupMenu = this;
    hitView_ = grid;
    hitColumn_ = -1;
    if (!grid)
        return;
    // Remembers the name of the odd row style for the colouring entry. The style must already be
    // set and named on the grid when it is attached; a grid without one leaves the previous name
    // in place.
    if (ui::GridStyle* odd = grid->contentOdd())
        ColorStyleName = odd->objectName();
    headerConnection_ = connect(grid, &ui::GroupGridView::headerContextMenu, this,
        [this](int column, const QPoint& at) { Popup(column, at); });
    rowsConnection_ = connect(grid, &ui::GroupGridView::rowsContextMenu, this,
        [this](const QPoint& at) { Popup(-1, at); });
}

// Opens the menu without waiting for a choice. A column below 0 means the rows: their menu is
// shown if there is one, and the result is null either way. The header menu returned is deleted
// when it closes, so a caller must not keep the pointer.
QMenu* TcxGridPopupMenu::Popup(int column, const QPoint& globalPos)
{
    // The hit has to be recorded before the menu is built, since the captions and rules read it
    // during the build.
    CurrentGridPopupMenu = this;
    hitView_ = grid_;
    hitColumn_ = column;
    if (column < 0) {
        if (rowsMenu_)
            rowsMenu_->popup(globalPos);
        return nullptr;
    }
    QMenu* menu = BuildHeaderMenu();
    menu->popup(globalPos);
    return menu;
}

// Goes through the operations once, in order. It does not set the hit itself; without a header hit
// recorded beforehand, entries with rules come out disabled or unchecked.
QMenu* TcxGridPopupMenu::BuildHeaderMenu()
{
    auto* menu = new QMenu(grid_);
    menu->setObjectName(QStringLiteral("HeaderPopupMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QHash<QString, QMenu*> submenus;
    for (const Operation& op : HeaderMenuOperations()) {
        // Skipping the entry also skips its separator, so a hidden entry leaves no stray line
        // behind.
        if (op.Visible && !op.Visible())
            continue;
        // Finds only submenus already created in this pass; an unknown parent falls back to the
        // top menu.
        QMenu* into = op.Parent.isEmpty() ? menu : submenus.value(op.Parent, menu);
        // No separator at the top of a menu: BeginGroup has an effect only once the menu holds
        // something.
        if (op.BeginGroup && !into->isEmpty())
            into->addSeparator();
        const QIcon icon = HeaderMenuImage(op.Bitmap);
        QAction* action = nullptr;
        if (op.IsSubMenu) {
            QMenu* submenu = into->addMenu(icon, op.Caption());
            submenu->setObjectName(op.ClassName);
            submenus.insert(op.ClassName, submenu);
            action = submenu->menuAction();
        } else {
            action = into->addAction(icon, op.Caption());
            if (op.Click)
                ui::connectGuarded(action, &QAction::triggered, menu, op.Click);
        }
        action->setObjectName(op.ClassName);
        if (op.Checked) {
            action->setCheckable(true);
            // Setting the mark emits no triggered signal, so building the menu does not run Click.
            // The click handlers in turn read the state from the view and not from this mark.
            action->setChecked(op.Checked());
        }
        action->setEnabled(!op.Enabled || op.Enabled());
    }
    return menu;
}
