/*
 * Lists, edits and picks the named contract texts of the FTresciUmowy_sl table, keyed by Nazwa.
 * One frame holds the grid and buttons and sits either in an MDI window or in a modal picker that
 * copies the chosen text into a field. Adding and editing go through a dialog with its own
 * dataset, so after a Yes the frame reopens its table at the name handed back. The frame does not
 * close its host: it emits closeRequested() or chosen(), and the host acts on them.
 */
#include "contracts/sltresciumow.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmbrSlTresciUmowZlec* frmbrSlTresciUmowZlec = nullptr;

namespace {

constexpr int NameLength = 30;

// Closes the table before its session and folder change and leaves opening to the caller.
// FirmDbPath is read on each call, so a reopened table follows a changed path.
void pointAtFirm(db::TableDataset& table)
{
    table.close();
    table.setSession(db::Session::find(QStringLiteral("YD")));
    table.setFolder(FirmDbPath);
}

} // namespace

// ---- the frame ----

TfrmsSlTresciUmowyZlec::TfrmsSlTresciUmowyZlec(QWidget* parent)
    : QFrame(parent)
    , tblTresci(new db::TableDataset(QStringLiteral("tblTresci")))
{
    setObjectName(QStringLiteral("frmsSlTresciUmowyZlec"));
    tblTresci->setTableName(QStringLiteral("FTresciUmowy_sl"));
    tblTresci->setIndexFieldNames(QStringLiteral("Nazwa"));
    auto* source = new db::DataSource(tblTresci, this);
    grdTresci = new ui::DbGrid(this);
    grdTresci->setObjectName(QStringLiteral("grdTresci"));
    grdTresci->setDataSource(source);
    grdTresci->setReadOnly(true);
    grdTresci->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"));
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnEdycja = button("btnEdycja", QStringLiteral("&Edycja"));
    btnUsun = button("btnUsun", QStringLiteral("&Usuń"));
    btnDodaj = button("btnDodaj", QStringLiteral("Doda&j"));
    btnZamknij = button("btnZamknij", QStringLiteral("Za&mknij"));
    btnWybierz = button("btnWybierz", QStringLiteral("&Wybierz"));
    btnWybierz->setDefault(true);
    btnWybierz->hide();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnWybierz, btnDodaj, btnEdycja, btnUsun})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdTresci, 1);
    layout->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    mnuEdycja = PopupMenu1->addAction(QStringLiteral("Edycja"));
    mnuEdycja->setShortcut(QKeySequence(Qt::Key_F2));
    mnuDodaj = PopupMenu1->addAction(QStringLiteral("Dodaj"));
    mnuDodaj->setShortcut(QKeySequence(Qt::Key_Insert));
    mnuUsun = PopupMenu1->addAction(QStringLiteral("Usuń"));
    mnuUsun->setShortcut(QKeySequence(Qt::Key_Delete));
    // Adding the actions to the frame as well makes F2, Insert and Delete work while the menu is
    // closed. The context limits them to focus inside the frame, so they do not act elsewhere in
    // the window.
    for (QAction* a : PopupMenu1->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    grdTresci->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTresci, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdTresci->viewport()->mapToGlobal(at)); });
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmsSlTresciUmowyZlec::btnDodajClick);
    ui::on(mnuDodaj, &QAction::triggered, this, &TfrmsSlTresciUmowyZlec::btnDodajClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmsSlTresciUmowyZlec::btnEdycjaClick);
    ui::on(mnuEdycja, &QAction::triggered, this, &TfrmsSlTresciUmowyZlec::btnEdycjaClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmsSlTresciUmowyZlec::btnUsunClick);
    ui::on(mnuUsun, &QAction::triggered, this, &TfrmsSlTresciUmowyZlec::btnUsunClick);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmsSlTresciUmowyZlec::btnWybierzClick);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmsSlTresciUmowyZlec::closeRequested);
    // A double click edits, in the picker too. ui::guarded returns a callable, hence the second
    // pair of parentheses.
    grdTresci->onDblClick = [this] {
        if (btnEdycja->isEnabled())
            ui::guarded([this] { btnEdycjaClick(); })();
    };
}

// The grid is a child widget and outlives this body, so it is detached before the dataset goes.
// tblTresci is created without a parent and must be deleted by hand.
TfrmsSlTresciUmowyZlec::~TfrmsSlTresciUmowyZlec()
{
    grdTresci->setDataSource(nullptr);
    delete tblTresci;
}

void TfrmsSlTresciUmowyZlec::updateItems()
{
    const bool any = tblTresci->isActive() && !tblTresci->isEmpty();
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
    // isVisibleTo(this) tells whether the button would show once the frame does, so the test also
    // works before the window is on screen.
    btnWybierz->setEnabled(any && btnWybierz->isVisibleTo(this));
    mnuEdycja->setEnabled(any);
    mnuUsun->setEnabled(any);
}

// Reopening brings in the rows written through the dialog's own dataset. The buttons are disabled
// first and come back only in updateItems, so they stay grey if open() throws. A name that is not
// found is no error.
void TfrmsSlTresciUmowyZlec::RefreshList(const QString& name)
{
    btnEdycja->setEnabled(false);
    btnUsun->setEnabled(false);
    btnWybierz->setEnabled(false);
    pointAtFirm(*tblTresci);
    tblTresci->open();
    if (!tblTresci->isEmpty() && !name.isEmpty())
        tblTresci->findKey({name});
    updateItems();
}

void TfrmsSlTresciUmowyZlec::CloseTable()
{
    tblTresci->close();
}

// The updateItems inside RefreshList may run while btnWybierz is still hidden, which leaves it
// disabled; the second call, after show(), enables it.
void TfrmsSlTresciUmowyZlec::SetTarget(db::Field* nameField, db::Field* textField)
{
    RefreshList(nameField ? nameField->asString() : QString());
    btnWybierz->show();
    updateItems();
    // The editing state is tested once, here: a field whose dataset is not being edited is kept as
    // null, and btnWybierzClick skips it. The frame does not own the fields.
    const auto editing
        = [](db::Field* field) { return field && field->dataset().isEditing() ? field : nullptr; };
    nameTarget_ = editing(nameField);
    textTarget_ = editing(textField);
}

void TfrmsSlTresciUmowyZlec::btnDodajClick()
{
    TfmrSlTresciUmowZlec dialog(this);
    QString name;
    if (dialog.AddText(name) == ui::ModalResult::Yes)
        RefreshList(name);
}

// The name goes in as the entry to find and comes back as the one saved, so after a rename the
// list stands on the new name.
void TfrmsSlTresciUmowyZlec::btnEdycjaClick()
{
    if (!tblTresci->isActive() || tblTresci->isEmpty())
        return;
    TfmrSlTresciUmowZlec dialog(this);
    QString name = tblTresci->fieldByName(QStringLiteral("Nazwa")).asString();
    if (dialog.EditText(name) == ui::ModalResult::Yes)
        RefreshList(name);
}

// updateItems follows because deleting the last entry leaves nothing to edit, delete or choose.
void TfrmsSlTresciUmowyZlec::btnUsunClick()
{
    if (!tblTresci->isActive() || tblTresci->isEmpty())
        return;
    tblTresci->deleteRecord();
    updateItems();
}

// Sets the target fields but does not post their dataset; that stays with the caller. chosen()
// comes last, so the text is already in the field when the picker ends.
void TfrmsSlTresciUmowyZlec::btnWybierzClick()
{
    if (!tblTresci->isActive() || tblTresci->isEmpty())
        return;
    if (nameTarget_)
        nameTarget_->setAsString(tblTresci->fieldByName(QStringLiteral("Nazwa")).asString());
    if (textTarget_)
        textTarget_->setAsString(tblTresci->fieldByName(QStringLiteral("Tresc")).asString());
    emit chosen();
}

// ---- the edit dialog ----

TfmrSlTresciUmowZlec::TfmrSlTresciUmowZlec(QWidget* owner)
    : TfrmDialogSzablon(owner)
    , tblTresci(new db::TableDataset(QStringLiteral("tblTresci")))
{
    setObjectName(QStringLiteral("fmrSlTresciUmowZlec"));
    tblTresci->setTableName(QStringLiteral("FTresciUmowy_sl"));
    tblTresci->setIndexFieldNames(QStringLiteral("Nazwa"));
    pnlCaption->setText(QStringLiteral("TREŚCI UMÓW ZLECENIA I O DZIEŁO"));
    auto* layout = new QGridLayout(pnlCenter);
    edtNazwa = new QLineEdit(pnlCenter);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    memTresc = new QPlainTextEdit(pnlCenter);
    memTresc->setObjectName(QStringLiteral("memTresc"));
    layout->addWidget(new QLabel(QStringLiteral("Nazwa treści umowy :"), pnlCenter), 0, 0);
    layout->addWidget(edtNazwa, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Treść umowy :"), pnlCenter), 1, 0, Qt::AlignTop);
    layout->addWidget(memTresc, 1, 1);
    // "&Zatwierdź" checks and saves before it ends the dialog.
    bbnOK->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfmrSlTresciUmowZlec::bbnOKClick);
    resize(480, 320);
}

TfmrSlTresciUmowZlec::~TfmrSlTresciUmowZlec()
{
    delete tblTresci;
}

bool TfmrSlTresciUmowZlec::OpenTable()
{
    setWindowTitle(QStringLiteral("Kartoteki - [ Treści umów zlecenia i o dzieło ]"));
    try {
        pointAtFirm(*tblTresci);
        tblTresci->open();
        return true;
    } catch (const std::exception&) {
        // The caller answers Abort; the dialog shows nothing.
        return false;
    }
}

// An empty editedName_ tells bbnOKClick that the entry is new. Clearing name at the start leaves
// it empty after every result but Yes.
ui::ModalResult TfmrSlTresciUmowZlec::AddText(QString& name)
{
    name.clear();
    if (!OpenTable())
        return ui::ModalResult::Abort;
    editedName_.clear();
    const ui::ModalResult result = showModal();
    if (result == ui::ModalResult::Yes)
        name = savedName_;
    tblTresci->close();
    return result;
}

// Keeps the cursor on the wanted entry while the dialog is open, since bbnOKClick edits the
// current row.
ui::ModalResult TfmrSlTresciUmowZlec::EditText(QString& name)
{
    const QString wanted = name;
    name.clear();
    if (!OpenTable())
        return ui::ModalResult::Abort;
    setWindowTitle(QStringLiteral("Edycja treści umowy"));
    // The name read back must equal the wanted one exactly, so a row that differs even in letter
    // case counts as missing and gives Abort.
    if (!tblTresci->findKey({wanted})
        || tblTresci->fieldByName(QStringLiteral("Nazwa")).asString() != wanted)
        return ui::ModalResult::Abort;
    editedName_ = wanted;
    edtNazwa->setText(wanted);
    memTresc->setPlainText(tblTresci->fieldByName(QStringLiteral("Tresc")).asString());
    const ui::ModalResult result = showModal();
    if (result == ui::ModalResult::Yes)
        name = savedName_;
    tblTresci->close();
    return result;
}

// Each refusal returns before anything is written. If post() throws, neither savedName_ nor the
// Yes result is set.
void TfmrSlTresciUmowZlec::bbnOKClick()
{
    bbnOK->setFocus();
    const QString name = edtNazwa->text();
    if (name.isEmpty()) {
        ShowInformation(QStringLiteral("Musisz podać nazwę umowy"));
        return;
    }
    if (name.size() > NameLength) {
        ShowInformation(
            QStringLiteral("Nazwa umowy może mieć najwyżej %1 znaków.").arg(NameLength));
        return;
    }
    // The name is the key: another entry of that name refuses this one,
    // and the dialog stays open with the text as typed.
    bool taken = false;
    // For a new entry any hit is a duplicate. In an edit an unchanged name is not looked up, as it
    // would find its own entry.
    if (editedName_.isEmpty()) {
        taken = !tblTresci->isEmpty() && tblTresci->findKey({name});
    } else if (name != editedName_) {
        // findKey may move the cursor, and the edit() below changes the current row. Going back to
        // the bookmark keeps it on the entry being renamed: from "A" to "B", row "A" gets the new
        // name.
        const db::Bookmark here = tblTresci->bookmark();
        taken = tblTresci->findKey({name});
        tblTresci->gotoBookmark(here);
    }
    if (taken) {
        ShowInformation(QStringLiteral("Treść umowy o nazwie \"%1\" już istnieje.").arg(name));
        return;
    }
    if (editedName_.isEmpty())
        tblTresci->append();
    else
        tblTresci->edit();
    tblTresci->fieldByName(QStringLiteral("Nazwa")).setAsString(name);
    tblTresci->fieldByName(QStringLiteral("Tresc")).setAsString(memTresc->toPlainText());
    tblTresci->post();
    savedName_ = name;
    setModalResult(ui::ModalResult::Yes);
}

// ---- the windows ----

TfrmbrSlTresciUmowZlec::TfrmbrSlTresciUmowZlec(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmbrSlTresciUmowZlec"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Słownik treści umów zleceń ]"));
    auto* layout = new QVBoxLayout(this);
    frmsSlTresciUmowyZlec = new TfrmsSlTresciUmowyZlec(this);
    layout->addWidget(frmsSlTresciUmowyZlec);
    connect(
        frmsSlTresciUmowyZlec, &TfrmsSlTresciUmowyZlec::closeRequested, this, [this] { close(); });
    onActivate = [this] { frmsSlTresciUmowyZlec->grdTresci->setFocus(); };
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    frmsSlTresciUmowyZlec->RefreshList();
}

// Clears the global only if it points at this window, so destroying another instance leaves it
// alone. The child frame is deleted by the base class after this body, so it can still close its
// table here.
TfrmbrSlTresciUmowZlec::~TfrmbrSlTresciUmowZlec()
{
    if (frmbrSlTresciUmowZlec == this)
        frmbrSlTresciUmowZlec = nullptr;
    frmsSlTresciUmowyZlec->CloseTable();
}

TfrmFindTrscUmowy::TfrmFindTrscUmowy(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmFindTrscUmowy"));
    setWindowTitle(QStringLiteral("Wybór treści Umowy-Zlecenia"));
    auto* layout = new QVBoxLayout(this);
    frmsSlTresciUmowyZlec = new TfrmsSlTresciUmowyZlec(this);
    layout->addWidget(frmsSlTresciUmowyZlec);
    connect(frmsSlTresciUmowyZlec, &TfrmsSlTresciUmowyZlec::chosen, this,
        [this] { setModalResult(ui::ModalResult::OK); });
    connect(frmsSlTresciUmowyZlec, &TfrmsSlTresciUmowyZlec::closeRequested, this,
        [this] { setModalResult(ui::ModalResult::Cancel); });
    onShow = [this] { frmsSlTresciUmowyZlec->grdTresci->setFocus(); };
    resize(420, 320);
}

// No name field is passed, so no entry is looked up first. A textField that is null or not being
// edited stays as it is, yet choosing still gives OK.
ui::ModalResult TfrmFindTrscUmowy::PickFor(db::Field* textField)
{
    frmsSlTresciUmowyZlec->SetTarget(nullptr, textField);
    return showModal();
}
