/*
 * Lists the owners from the firm folder and opens a modal editor to add, change or delete one. The
 * list and the editor each have their own dataset on Wlasc.db, so rows are handed over by Id, and
 * the list is reopened to take up what the editor wrote. The table is pointed at FirmDbPath on
 * creation and again on each activation. UpdateButtons follows each reopening, so that editing and
 * deleting are offered only when there are rows.
 */
#include "hr/owners/brwlasciciele.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/owners/edwlasciciel.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"

#include <QGuiApplication>
#include <QScreen>

TfrmBrWlasciciele* frmBrWlasciciele = nullptr;

TfrmBrWlasciciele::TfrmBrWlasciciele(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrWlasciciele"));
    setWindowTitle(QStringLiteral("Kartoteki [ Właściciel ]"));
    setKeyPreview(true);
    tblWlasciciele.setSession(db::Session::find(QStringLiteral("YD")));
    tblWlasciciele.setTableName(QStringLiteral("Wlasc.db"));
    dsrBrowse->setDataset(&tblWlasciciele);
    grdBrowse->setReadOnly(true);
    grdBrowse->setRowSelect(true);
    // Rows are marked with Space in grdBrowseKeyDown. Deleting does not look at the marks and
    // takes the current row.
    grdBrowse->setMultiSelect(true);
    grdBrowse->onDblClick = ui::guarded([this] { grdBrowseDblClick(); });
    grdBrowse->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { grdBrowseKeyDown(key, shift); };

    PopupMenu1 = ui::named(new QMenu(this), "PopupMenu1");
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("&Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrWlasciciele::bbtEditClick);
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("&Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrWlasciciele::bbtDodajClick);
    Usun1 = ui::addMenuItem(PopupMenu1, "Usun1", QStringLiteral("&Usuń"),
        QKeySequence(Qt::Key_Delete), this, &TfrmBrWlasciciele::bbtUsunClick);
    PopupMenu1->addSeparator();
    Zamknij1 = ui::addMenuItem(PopupMenu1, "Zamknij1", QStringLiteral("Za&mknij"), {}, this,
        &TfrmBrWlasciciele::bbtAnulujClick);
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    // The button has no modal result of its own; bbtAnulujClick closes the window and so leads to
    // onClose.
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbtAnuluj, &QPushButton::clicked, this, &TfrmBrWlasciciele::bbtAnulujClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrWlasciciele::bbtDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrWlasciciele::bbtEditClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrWlasciciele::bbtUsunClick);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
    // The form frees itself, and closed() lets its holder drop the pointer.
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    BuildColumns();
    UstawRozmiarOkna();
}

TfrmBrWlasciciele::~TfrmBrWlasciciele()
{
    // Cleared only when it still points to this instance, so that a later one is not lost.
    if (frmBrWlasciciele == this)
        frmBrWlasciciele = nullptr;
    tblWlasciciele.close();
}

void TfrmBrWlasciciele::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("NIP"), QStringLiteral("NIP"), 100);
    grdBrowse->addColumn(QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"), 160);
    grdBrowse->addColumn(QStringLiteral("ImiePierwsze"), QStringLiteral("IMIĘ"), 120);
    grdBrowse->addColumn(QStringLiteral("DowodOsobisty"), QStringLiteral("DOWÓD OSOBISTY"), 110);
    grdBrowse->addColumn(QStringLiteral("Pesel"), QStringLiteral("PESEL"), 110);
}

void TfrmBrWlasciciele::FormCreate()
{
    ReopenOnFolder(tblWlasciciele, FirmDbPath);
    UpdateButtons();
}

void TfrmBrWlasciciele::FormActivate()
{
    // FirmDbPath may have changed while another window was in front, so the folder is handed over
    // again here.
    ReopenOnFolder(tblWlasciciele, FirmDbPath);
    UpdateButtons();
}

void TfrmBrWlasciciele::UpdateButtons()
{
    // The buttons and their menu items are switched together, since the shortcuts F2 and Delete
    // belong to the menu items.
    const bool any = tblWlasciciele.isActive() && !tblWlasciciele.isEmpty();
    bbtEdit->setEnabled(any);
    Edycja1->setEnabled(any);
    bbtUsun->setEnabled(any);
    Usun1->setEnabled(any);
}

void TfrmBrWlasciciele::reopen(const QVariant& id)
{
    // Closing first drops the rows already read, so that changes made through the editor's dataset
    // show up. The cursor is lost with it, which is why the caller passes the Id to return to.
    tblWlasciciele.close();
    ReopenOnFolder(tblWlasciciele, FirmDbPath);
    // An invalid id means there is no row to return to, as after a deletion.
    if (id.isValid())
        tblWlasciciele.locate(QStringLiteral("Id"), id);
    UpdateButtons();
}

void TfrmBrWlasciciele::bbtDodajClick()
{
    const ui::FormPtr<TfrmEdWlasciciel> editor = ui::makeForm<TfrmEdWlasciciel>(this);
    editor->PrepareAppend();
    // The editor is still alive here, so the Id can be read from its own dataset.
    if (editor->showModal() == ui::ModalResult::OK)
        reopen(editor->tblWlasciciel.fieldByName(QStringLiteral("Id")).value());
    UpdateButtons();
}

void TfrmBrWlasciciele::bbtEditClick()
{
    // A double click gets here without passing the button, so its state is checked as well.
    if (!bbtEdit->isEnabled() || tblWlasciciele.isEmpty())
        return;
    const QVariant id = tblWlasciciele.fieldByName(QStringLiteral("Id")).value();
    const ui::FormPtr<TfrmEdWlasciciel> editor = ui::makeForm<TfrmEdWlasciciel>(this);
    // The editor opens its table in its constructor, with no regard to the row chosen here. It
    // must be placed on the owner before PrepareEdit, which edits whatever row is current; an
    // owner deleted in the meantime raises an error.
    if (!editor->tblWlasciciel.locate(QStringLiteral("Id"), id))
        RaiseError(QStringLiteral("Właściciel nieznaleziony"));
    editor->PrepareEdit();
    if (editor->showModal() == ui::ModalResult::OK)
        reopen(id);
}

void TfrmBrWlasciciele::bbtUsunClick()
{
    if (!bbtUsun->isEnabled() || tblWlasciciele.isEmpty())
        return;
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować właściciela"), 2)
        != ui::MsgButton::Yes)
        return;
    // The Id is read before anything is deleted or closed, while the row is still current.
    const int id = tblWlasciciele.fieldByName(QStringLiteral("Id")).asInteger();
    {
        // The editor is never shown and only lends its DeleteOwner. The block ends its life, and
        // its destructor closes its table, before the list is reopened.
        const ui::FormPtr<TfrmEdWlasciciel> editor = ui::makeForm<TfrmEdWlasciciel>(this);
        editor->DeleteOwner(id);
    }
    reopen({});
}

void TfrmBrWlasciciele::bbtAnulujClick()
{
    close();
}

void TfrmBrWlasciciele::grdBrowseDblClick()
{
    // With no owner to edit, a double click starts a new one.
    if (tblWlasciciele.isEmpty())
        bbtDodajClick();
    else
        bbtEditClick();
}

void TfrmBrWlasciciele::grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Ctrl+Delete is swallowed, while Delete alone belongs to the menu item. Enter opens the menu
    // in the middle of the screen.
    if (key == Qt::Key_Delete && shift == Qt::ControlModifier) {
        key = 0;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        key = 0;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
    } else if (key == Qt::Key_Space && shift == Qt::NoModifier) {
        key = 0;
        // Moving on after each mark lets repeated presses of Space mark a run of rows.
        if (!tblWlasciciele.isEmpty()) {
            grdBrowse->toggleCurrentRowMark();
            tblWlasciciele.next();
        }
    }
}
