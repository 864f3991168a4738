/*
 * Lists the monthly insurance bases from the data module's table and opens a modal dialog to add
 * the working month or edit the current one. The dialog writes through a dataset of its own, so
 * after a Yes reopenOn refreshes the shared table and finds the month again. Buttons, menu
 * shortcuts and the double click lead to the same handlers, while UpdateButtons enables editing
 * only when there are rows. DM1 must exist before the form is created, as the constructor takes
 * its table.
 */
#include "hr/owners/brpodstubezp.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "hr/owners/dlgpodstubezp.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"

#include <QGuiApplication>
#include <QScreen>

TfrmBrPodstUbezpDlaWlascicieli* frmBrPodstUbezpDlaWlascicieli = nullptr;

TfrmBrPodstUbezpDlaWlascicieli::TfrmBrPodstUbezpDlaWlascicieli(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrPodstUbezpDlaWlascicieli"));
    setWindowTitle(QStringLiteral("Kartoteki [ Minimalne podstawy ZUS ]"));
    setKeyPreview(true);
    dsrBrowse->setDataset(DM1->tblPodstawyZUS);
    grdBrowse->setReadOnly(true);
    grdBrowse->setRowSelect(true);
    grdBrowse->onDblClick = ui::guarded([this] { grdBrowseDblClick(); });
    grdBrowse->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { grdBrowseKeyDown(key, shift); };
    bbtUsun->setEnabled(false);

    PopupMenu1 = ui::named(new QMenu(this), "PopupMenu1");
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("&Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrPodstUbezpDlaWlascicieli::bbtEditClick);
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("&Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrPodstUbezpDlaWlascicieli::bbtDodajClick);
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    // Without a modal result the button acts only through bbtAnulujClick, which closes the window
    // the ordinary way and so reaches onClose.
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbtAnuluj, &QPushButton::clicked, this, &TfrmBrPodstUbezpDlaWlascicieli::bbtAnulujClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrPodstUbezpDlaWlascicieli::bbtDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrPodstUbezpDlaWlascicieli::bbtEditClick);

    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
    // The form frees itself, and closed() tells its holder to let go of it.
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    BuildColumns();
    UstawRozmiarOkna();
}

TfrmBrPodstUbezpDlaWlascicieli::~TfrmBrPodstUbezpDlaWlascicieli()
{
    // Another instance may have taken the global pointer by now, so it is cleared only when it
    // still points here.
    if (frmBrPodstUbezpDlaWlascicieli == this)
        frmBrPodstUbezpDlaWlascicieli = nullptr;
}

void TfrmBrPodstUbezpDlaWlascicieli::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIĄC"), 120);
    grdBrowse->addColumn(
        QStringLiteral("PodstUbSpoleczne"), QStringLiteral("EMERYTALNE I RENTOWE"), 160);
    grdBrowse->addColumn(QStringLiteral("PodstUbZdrowotne"), QStringLiteral("ZDROWOTNE"), 160);
}

void TfrmBrPodstUbezpDlaWlascicieli::FormActivate()
{
    // A table that is already open keeps its current row.
    if (!DM1->tblPodstawyZUS->isActive())
        DM1->tblPodstawyZUS->open();
    UpdateButtons();
}

void TfrmBrPodstUbezpDlaWlascicieli::UpdateButtons()
{
    const bool any = DM1->tblPodstawyZUS->isActive() && !DM1->tblPodstawyZUS->isEmpty();
    bbtEdit->setEnabled(any);
    Edycja1->setEnabled(any);
    // Deleting stays off whether or not there are rows.
    bbtUsun->setEnabled(false);
}

void TfrmBrPodstUbezpDlaWlascicieli::reopenOn(int rok, int miesiac)
{
    db::Dataset& months = *DM1->tblPodstawyZUS;
    // The refresh has to come before the search, as the month may have just been added through the
    // dialog's dataset.
    months.refresh();
    months.locate(QStringLiteral("Rok;Miesiac"), {rok, miesiac});
    UpdateButtons();
}

void TfrmBrPodstUbezpDlaWlascicieli::bbtDodajClick()
{
    db::Dataset& months = *DM1->tblPodstawyZUS;
    // The search below may move the cursor, so the current row is remembered first; an empty table
    // has no row to remember.
    const db::Bookmark back = months.isEmpty() ? db::Bookmark() : months.bookmark();
    // A month that is already there is only made current, which keeps it from being added twice.
    if (months.locate(QStringLiteral("Rok;Miesiac"), {A_Rok, A_Miesiac}))
        return;
    const ui::FormPtr<TfrmDlgPodstUbezpDlaWlascicieli> dialog
        = ui::makeForm<TfrmDlgPodstUbezpDlaWlascicieli>(this);
    dialog->PrepareNewMonth(A_Rok, A_Miesiac);
    // Yes is the result the dialog sets after posting. After any other result the list goes back
    // to the remembered row, if that is still valid.
    if (dialog->showModal() == ui::ModalResult::Yes)
        reopenOn(A_Rok, A_Miesiac);
    else if (back.isValid() && months.bookmarkValid(back))
        months.gotoBookmark(back);
}

void TfrmBrPodstUbezpDlaWlascicieli::bbtEditClick()
{
    db::Dataset& months = *DM1->tblPodstawyZUS;
    // A double click comes straight here without passing the button, so its state is checked
    // again.
    if (!bbtEdit->isEnabled() || months.isEmpty())
        return;
    const int rok = months.fieldByName(QStringLiteral("Rok")).asInteger();
    const int miesiac = months.fieldByName(QStringLiteral("Miesiac")).asInteger();
    const ui::FormPtr<TfrmDlgPodstUbezpDlaWlascicieli> dialog
        = ui::makeForm<TfrmDlgPodstUbezpDlaWlascicieli>(this);
    // The dialog looks the month up in its own table; when it is not found there, nothing is in
    // edit and the dialog is not shown.
    if (!dialog->PrepareEditMonth(rok, miesiac))
        return;
    if (dialog->showModal() == ui::ModalResult::Yes)
        reopenOn(rok, miesiac);
}

void TfrmBrPodstUbezpDlaWlascicieli::bbtAnulujClick()
{
    close();
}

void TfrmBrPodstUbezpDlaWlascicieli::grdBrowseDblClick()
{
    if (DM1->tblPodstawyZUS->isEmpty())
        bbtDodajClick();
    else
        bbtEditClick();
}

void TfrmBrPodstUbezpDlaWlascicieli::grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Ctrl+Delete is swallowed by setting the key to 0. Enter opens the menu in place of editing,
    // in the middle of the form's screen, or of the primary screen if the form has none.
    if (key == Qt::Key_Delete && shift == Qt::ControlModifier) {
        key = 0;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        key = 0;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
    }
}
