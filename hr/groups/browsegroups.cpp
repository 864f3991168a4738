/*
 * Shows the department register as a grid over DM1->tblDzial and lets the user sort, add, edit and
 * delete departments. The window keeps no rows of its own: the grid, the sort items and the button
 * handlers all work on that shared table, so its current record is the department being edited or
 * deleted. Activation reopens the table when needed and moves to the department in A_Dzial. Adding
 * and editing go through TfrmEditGroup, after which the table is refreshed. A deletion must first
 * pass a lookup in the payroll and contract tables, then the user's confirmation.
 */
#include "hr/groups/browsegroups.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/gridsearch.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "hr/groups/editgroup.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

TfrmBrowseGroups* frmBrowseGroups = nullptr;

namespace {

// Whether a row of the firm table points to the department; stops at the
// first one.
bool departmentUsed(const QString& table, int department)
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    // The department is bound as a parameter, but a table name cannot be, so it is put into the
    // text. The quotes around it are needed for names such as F0001Y&D. With no matching row the
    // scalar is null, which means the department is unused.
    return !session
                ->scalar(
                    QStringLiteral("SELECT 1 FROM \"%1\" WHERE Dzial = :aDzial LIMIT 1").arg(table),
                    {{QStringLiteral("aDzial"), department}}, FirmDbPath)
                .isNull();
}

} // namespace

TfrmBrowseGroups::TfrmBrowseGroups(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrowseGroups"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Dział ] "));
    setKeyPreview(true);
    dsrBrowse->setDataset(DM1->tblDzial);
    grdBrowse->setReadOnly(true);
    // Entering the first column passes the selection on to the second, so the cursor does not rest
    // on NUMER. The count check covers a grid that has no second column to go to.
    grdBrowse->onColEnter = [this](int column) {
        if (column == 0 && grdBrowse->columnCount() > 1)
            grdBrowse->setSelectedIndex(1);
    };
    grdBrowse->onDblClick = ui::guarded([this] { btnEdytujClick(); });

    GridSearch1 = new TGridSearch(pnlTop);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch1->setGrid(grdBrowse);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(10, 4, 10, 4);
    top->addStretch();
    top->addWidget(GridSearch1);
    auto* search = new QAction(this);
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Limits Ctrl+S to the time when the focus is in this window or its children, so other open
    // windows can use the same keys. The shortcut also needs the addAction call below, as an
    // action attached to no widget does not fire.
    search->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(search);
    ui::connectGuarded(search, &QAction::triggered, this, [this] { GridSearch1->Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Sortuj1 = PopupMenu1->addMenu(QStringLiteral("&Sortuj"));
    Sortuj1->setObjectName(QStringLiteral("Sortuj1"));
    // An action group is exclusive by default, so checking one sort item unchecks the other.
    auto* order = new QActionGroup(this);
    Id1 = Sortuj1->addAction(QStringLiteral("&Id"));
    Id1->setObjectName(QStringLiteral("Id1"));
    Nazwa1 = Sortuj1->addAction(QStringLiteral("&Nazwa"));
    Nazwa1->setObjectName(QStringLiteral("Nazwa1"));
    for (QAction* item : {Id1, Nazwa1}) {
        item->setCheckable(true);
        order->addAction(item);
        ui::connectGuarded(item, &QAction::triggered, this, [this, item] { SortClick(item); });
    }
    Id1->setChecked(true);
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("&Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrowseGroups::btnEdytujClick);
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("&Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrowseGroups::btnDodajClick);
    Usun1 = ui::addMenuItem(PopupMenu1, "Usun1", QStringLiteral("&Usuń"),
        QKeySequence(Qt::Key_Delete), this, &TfrmBrowseGroups::btnUsunClick);
    PopupMenu1->addSeparator();
    Zamknij1 = ui::addMenuItem(PopupMenu1, "Zamknij1", QStringLiteral("&Zamknij"), {}, this,
        &TfrmBrowseGroups::Zamknij1Click);
    // The items' state is worked out just before each showing, because the table may have changed
    // since the menu was last open.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    // Za&mknij only closes; the close handler hands the window back.
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    connect(bbtAnuluj, &QPushButton::clicked, this, [this] { close(); });
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseGroups::btnDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseGroups::btnEdytujClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseGroups::btnUsunClick);

    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    BuildColumns();
    UstawRozmiarOkna();
}

TfrmBrowseGroups::~TfrmBrowseGroups()
{
    // The global is cleared only if it still points to this window, so destroying one instance
    // does not wipe the pointer to another.
    if (frmBrowseGroups == this)
        frmBrowseGroups = nullptr;
}

void TfrmBrowseGroups::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("Numer"), QStringLiteral("NUMER"), 70);
    grdBrowse->addColumn(QStringLiteral("NazwaGrupy"), QStringLiteral("NAZWA"), 150);
    grdBrowse->addColumn(QStringLiteral("Opis"), QStringLiteral("OPIS"), 300);
    grdBrowse->addColumn(QStringLiteral("IDGX"), QStringLiteral("NR W GX"), 80);
}

void TfrmBrowseGroups::FormActivate()
{
    db::TableDataset& departments = *DM1->tblDzial;
    ReopenOnFolder(departments, FirmDbPath);
    const QString previous = departments.indexName();
    // findKey searches by the active index, so idxId has to be set before looking up an Id. The
    // previous index is put back afterwards, which keeps the order the user chose with SortClick.
    departments.setIndexName(QStringLiteral("idxId"));
    departments.findKey({A_Dzial});
    departments.setIndexName(previous);
    grdBrowse->setFocus();
    UpdateButtons();
}

// Deleting needs at least two departments, so that one always remains: with one row editing is
// enabled and deleting is not, with two both are. A closed table counts as zero rows. Call this
// after whatever changes the number of rows.
void TfrmBrowseGroups::UpdateButtons()
{
    const int count = DM1->tblDzial->isActive() ? DM1->tblDzial->recordCount() : 0;
    bbtEdit->setEnabled(count > 0);
    bbtUsun->setEnabled(count >= 2);
    Usun1->setEnabled(count >= 2);
}

void TfrmBrowseGroups::PopupMenu1Popup()
{
    const bool any = DM1->tblDzial->isActive() && !DM1->tblDzial->isEmpty();
    Edycja1->setEnabled(any);
    Usun1->setEnabled(any);
}

void TfrmBrowseGroups::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Plain Enter opens the popup menu, and zeroing the key marks it as used up. Other keys go on
    // to HandleFormKeyDown.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        key = 0;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmBrowseGroups::SortClick(QAction* item)
{
    DM1->tblDzial->setIndexName(
        item == Nazwa1 ? QStringLiteral("idxNazwa") : QStringLiteral("idxId"));
    item->setChecked(true);
}

void TfrmBrowseGroups::btnDodajClick()
{
    {
        const ui::FormPtr<TfrmEditGroup> editor = ui::makeForm<TfrmEditGroup>();
        editor->NameEditable = true;
        editor->setWindowTitle(QStringLiteral("Wprowadzanie nowego działu"));
        editor->ShowAdd();
    }
    DM1->tblDzial->refresh();
    grdBrowse->setFocus();
    UpdateButtons();
}

void TfrmBrowseGroups::btnEdytujClick()
{
    db::Dataset& departments = *DM1->tblDzial;
    // F2 and a double click can get here with no row to edit, so the check cannot be left to the
    // button's state.
    if (!departments.isActive() || departments.isEmpty())
        return;
    {
        const ui::FormPtr<TfrmEditGroup> editor = ui::makeForm<TfrmEditGroup>();
        editor->setWindowTitle(QStringLiteral("Poprawianie danych działu"));
        // The name of department 1 is locked, while from Id 2 up it can be changed. This is the
        // same row that btnUsunClick refuses to delete.
        editor->NameEditable = departments.fieldByName(QStringLiteral("Id")).asInteger() >= 2;
        editor->ShowEdit();
    }
    departments.refresh();
    grdBrowse->setFocus();
}

DepartmentUse DepartmentUseOf(int department)
{
    // The payroll table is asked first and the first hit ends the search, so a department used in
    // both tables is reported as PayrollRows.
    if (departmentUsed(QStringLiteral("F0001Y&D"), department))
        return DepartmentUse::PayrollRows;
    if (departmentUsed(QStringLiteral("FZlec"), department))
        return DepartmentUse::Contracts;
    return DepartmentUse::None;
}

// Checks the current row of tblDzial and tells the user itself why a department in use must stay.
// After a database error that is not damage it returns false without a message.
bool TfrmBrowseGroups::CanDeleteDzial()
{
    const int department = DM1->tblDzial->fieldByName(QStringLiteral("Id")).asInteger();
    DepartmentUse use;
    try {
        use = DepartmentUseOf(department);
    } catch (const db::DatabaseError& error) {
        // A check that cannot run never lets a department go; damage goes to
        // the program's handler.
        if (error.isDamage())
            throw;
        return false;
    }
    if (use == DepartmentUse::PayrollRows) {
        ShowInformation(QStringLiteral("Uwaga !!! Do Działu są przypisane dokumenty etatowe. "
                                       "Dział nie może zostać usunięty."));
        return false;
    }
    if (use == DepartmentUse::Contracts) {
        ShowInformation(QStringLiteral("Uwaga !!! Do Działu są przypisane dokumenty zlecenia. "
                                       "Dział nie może zostać usunięty."));
        return false;
    }
    return true;
}

void TfrmBrowseGroups::btnUsunClick()
{
    db::Dataset& departments = *DM1->tblDzial;
    // The count is tested again here because the popup menu enables its delete item from one row
    // up.
    if (departments.isActive() && departments.recordCount() > 1) {
        if (departments.fieldByName(QStringLiteral("Id")).asInteger() == 1) {
            ShowInformation(QStringLiteral("Nie można usunąć podstawowego działu - WSZYSCY"));
        } else if (CanDeleteDzial()
            && AskConfirmation(
                   QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym dziale?"), 2)
                == ui::MsgButton::Yes) {
            departments.deleteRecord();
            departments.refresh();
            UpdateButtons();
        }
    }
    grdBrowse->setFocus();
}

void TfrmBrowseGroups::Zamknij1Click()
{
    emit closed();
}
