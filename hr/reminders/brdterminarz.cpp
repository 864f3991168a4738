/*
 * Lists the rows of DTerminarz.DB in a read-only grid and passes adding and editing on to
 * TedDTerrminarz. The constructor binds table, grid, menu and buttons, while the folder of the
 * table is set later through ReopenOnFolder, on creation and again on activation. After the editor
 * returns, FormActivate runs once more, so the refreshed rows and the enabled state of the edit
 * actions come from one place.
 */
#include "hr/reminders/brdterminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/reminders/eddterminarz.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"

TfrmBrDTerminarz* frmBrDTerminarz = nullptr;

TfrmBrDTerminarz::TfrmBrDTerminarz(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrDTerminarz"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Definicje terminów ]"));
    setKeyPreview(true);
    tblDTerminarz.setSession(db::Session::find(QStringLiteral("YD")));
    tblDTerminarz.setTableName(QStringLiteral("DTerminarz.DB"));
    dsrBrowse->setDataset(&tblDTerminarz);
    grdBrowse->setReadOnly(true);
    grdBrowse->setRowSelect(true);
    // A double click does not pass through the button, so btnEdycjaClick itself has to test
    // whether editing is enabled.
    grdBrowse->onDblClick = ui::guarded([this] { btnEdycjaClick(); });
    bbtUsun->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrDTerminarz::btnDodajClick);
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrDTerminarz::btnEdycjaClick);
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    // The button carries no modal result; it closes the form through btnZamknijClick and so
    // through onClose, which emits closed().
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbtAnuluj, &QPushButton::clicked, this, &TfrmBrDTerminarz::btnZamknijClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrDTerminarz::btnDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrDTerminarz::btnEdycjaClick);
    bbtEdit->setText(QStringLiteral("&Edycja"));

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    BuildColumns();
    UstawRozmiarOkna();
}

TfrmBrDTerminarz::~TfrmBrDTerminarz()
{
    // The global is cleared only when it points to this instance, so destroying another one leaves
    // it alone.
    if (frmBrDTerminarz == this)
        frmBrDTerminarz = nullptr;
    tblDTerminarz.close();
}

void TfrmBrDTerminarz::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("id_termin"), QStringLiteral("ID"), 60);
    grdBrowse->addColumn(QStringLiteral("opis_termin"), QStringLiteral("OPIS"), 500);
}

void TfrmBrDTerminarz::FormCreate()
{
    ReopenOnFolder(tblDTerminarz, DictionaryDbPath);
}

void TfrmBrDTerminarz::FormActivate()
{
    ReopenOnFolder(tblDTerminarz, DictionaryDbPath);
    tblDTerminarz.refresh();
    // With no rows there is nothing to edit, so the button and the menu entry are switched off
    // together; adding stays possible.
    const bool any = !tblDTerminarz.isEmpty();
    bbtEdit->setEnabled(any);
    Edycja1->setEnabled(any);
    grdBrowse->setFocus();
}

void TfrmBrDTerminarz::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmBrDTerminarz::btnDodajClick()
{
    // Mode 0 adds a kind, mode 1 in btnEdycjaClick edits the current row.
    TedDTerrminarz::CreateFor(this, 0, tblDTerminarz);
    FormActivate();
}

void TfrmBrDTerminarz::btnEdycjaClick()
{
    // The emptiness test covers a table that has lost its rows since FormActivate last set the
    // button.
    if (!bbtEdit->isEnabled() || tblDTerminarz.isEmpty())
        return;
    TedDTerrminarz::CreateFor(this, 1, tblDTerminarz);
    FormActivate();
}

void TfrmBrDTerminarz::btnZamknijClick()
{
    close();
}
