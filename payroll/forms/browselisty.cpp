/*
 * Shows the payroll lists in a grid and lets the user add, edit, delete or roll back one. The grid
 * is bound to the shared table DM1->tblListy, so the table's current record is the list that the
 * commands work on. Buttons, popup menu entries and shortcuts lead to the same handlers. A handler
 * checks the table's state, hands the work to an editor form, to the table or to a ListRollBack,
 * then sets the buttons again. Adding goes by the working period A_Miesiac and A_Rok, while
 * editing takes the period from the current record.
 */
#include "payroll/forms/browselisty.h"

#include "common/forms/baseforms.h"
#include "common/forms/qvinfowindow.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "payroll/forms/editlisty.h"
#include "payroll/lists/listyplac.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// The constructor does not set this pointer; whoever creates the form assigns it. The destructor
// clears it.
TfrmBrowseListy* frmBrowseListy = nullptr;

namespace {

// The module's session, the one the catalogue's list table belongs to.
db::Session& sessionYD()
{
    // Taken from the table on each call rather than stored, so the table must already have its
    // session when a delete or a roll back starts.
    return *DM1->tblListy->session();
}

// A progress window of the move back: caption, range, step 1.
std::unique_ptr<TfrmProgressAll> openProgress(const QString& caption, int range)
{
    // The caller owns the window, and it disappears when the returned pointer goes out of scope.
    // The range is the number of steps the caller expects, so it has to agree with the number of
    // StepProgressAll calls.
    auto progress = std::make_unique<TfrmProgressAll>();
    progress->setWindowTitle(caption);
    progress->pbProgress->setRange(0, range);
    progress->pbProgress->setValue(0);
    progress->pbProgress->setStep(1);
    progress->lbProgress->setText(QStringLiteral("0%"));
    progress->show();
    return progress;
}

} // namespace

TfrmBrowseListy::TfrmBrowseListy(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrowseListy"));
    setWindowTitle(QStringLiteral("Dokumenty - [Listy płatnicze]"));

    // The grid shares its cursor with all other users of tblListy: moving in the grid moves the
    // table's current record, and a locate on the table moves the grid.
    dsrBrowse->setDataset(DM1->tblListy);
    grdBrowse->setReadOnly(true);
    grdBrowse->installEventFilter(this);
    bbtEdit->setText(QStringLiteral("&Edycja"));
    btnCofnij = new ui::Button(QStringLiteral("&Cofnij"), pnlBottom);
    btnCofnij->setObjectName(QStringLiteral("btnCofnij"));
    btnCofnij->setFixedSize(bbtUsun->size());
    // Index 3 puts the button after the first three items of the bottom panel. The cast is
    // unchecked, so the panel's layout must stay a QHBoxLayout.
    static_cast<QHBoxLayout*>(pnlBottom->layout())->insertWidget(3, btnCofnij);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuEdycja = ui::addMenuItem(
        PopupMenu1, "mnuEdycja", QStringLiteral("&Edycja"), QKeySequence(Qt::Key_F2));
    mnuDodaj = ui::addMenuItem(
        PopupMenu1, "mnuDodaj", QStringLiteral("&Dodaj"), QKeySequence(Qt::Key_Insert));
    mnuCofnij
        = ui::addMenuItem(PopupMenu1, "mnuCofnij", QStringLiteral("&Cofnij listę"), QKeySequence());
    mnuUsun = ui::addMenuItem(
        PopupMenu1, "mnuUsun", QStringLiteral("&Usuń"), QKeySequence(Qt::Key_Delete));
    mnuZamknij
        = ui::addMenuItem(PopupMenu1, "mnuZamknij", QStringLiteral("&Zamknij"), QKeySequence());
    // Adding the actions to the form itself makes their shortcuts work while the popup menu is
    // closed.
    addActions(PopupMenu1->actions());
    // F2, Insert and Delete act only while the focus is in this form or one of its children, so
    // they do not clash with the same keys in other windows.
    for (QAction* a : PopupMenu1->actions())
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The form shows no menu of its own; a right click opens PopupMenu1 only over the grid. The
    // grid reports the click in viewport coordinates, which is why the viewport does the mapping.
    setContextMenuPolicy(Qt::NoContextMenu);
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseListy::EdycjaClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseListy::DodajClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseListy::UsunClick);
    ui::on(btnCofnij, &QPushButton::clicked, this, &TfrmBrowseListy::btnCofnijClick);
    ui::on(bbtAnuluj, &QPushButton::clicked, this, &TfrmBrowseListy::btnExitClick);
    ui::on(mnuEdycja, &QAction::triggered, this, &TfrmBrowseListy::EdycjaClick);
    ui::on(mnuDodaj, &QAction::triggered, this, &TfrmBrowseListy::DodajClick);
    ui::on(mnuCofnij, &QAction::triggered, this, &TfrmBrowseListy::btnCofnijClick);
    ui::on(mnuUsun, &QAction::triggered, this, &TfrmBrowseListy::UsunClick);
    ui::on(mnuZamknij, &QAction::triggered, this, &TfrmBrowseListy::btnExitClick);
    ui::connectGuarded(grdBrowse, &QAbstractItemView::doubleClicked, this, [this] {
        if (DM1->tblListy->isEmpty())
            DodajClick();
        else
            EdycjaClick();
    });

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

TfrmBrowseListy::~TfrmBrowseListy()
{
    // The pointer is cleared only if it still refers to this instance, so destroying an old form
    // does not wipe out a newer one.
    if (frmBrowseListy == this)
        frmBrowseListy = nullptr;
}

void TfrmBrowseListy::FormCreate()
{
    UstawRozmiarOkna();
    PrepareBrowse();
    RefreshLists();
}

void TfrmBrowseListy::BuildColumns()
{
    // Clearing first lets the method run again without doubling the columns.
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIAC"), 80);
    grdBrowse->addColumn(
        QStringLiteral("NazwaListy"), QStringLiteral("NAZWA LISTY PŁATNICZEJ"), 260);
    grdBrowse->addColumn(
        QStringLiteral("DataWystawienia"), QStringLiteral("DATA WYSTAWIENIA"), 130);
    grdBrowse->addColumn(QStringLiteral("Zatwierdzona"), QStringLiteral("ZATWIERZDZONA"), 120);
}

void TfrmBrowseListy::FormActivate()
{
    // The lists are read again on every activation, so changes made in other windows meanwhile
    // show up.
    RefreshLists();
    grdBrowse->setFocus();
}

void TfrmBrowseListy::FormClose(ui::CloseAction& action)
{
    action = ui::CloseAction::Free;
    emit closed();
}

void TfrmBrowseListy::RefreshLists()
{
    db::Dataset& lists = *DM1->tblListy;
    if (lists.isActive())
        lists.refresh();
    else
        lists.open();
    UpdateButtons();
}

void TfrmBrowseListy::UpdateButtons()
{
    // isEmpty is asked only of an open table. With no lists, only adding stays available.
    const bool any = DM1->tblListy->isActive() && !DM1->tblListy->isEmpty();
    for (ui::Button* b : {bbtEdit, bbtUsun, btnCofnij})
        b->setEnabled(any);
    for (QAction* a : {mnuEdycja, mnuCofnij, mnuUsun})
        a->setEnabled(any);
    bbtDodaj->setEnabled(true);
    mnuDodaj->setEnabled(true);
}

void TfrmBrowseListy::DodajClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive())
        lists.open();
    auto editor = ui::makeForm<TfrmEditListy>();
    // Besides testing for the month's list, a successful locate makes it the current record. For
    // month 3 of 2024 that already has a list, no editor is shown and the closing message names
    // 03/2024.
    const bool exists = lists.locate(QStringLiteral("Miesiac;Rok"), {A_Miesiac, A_Rok});
    if (!exists) {
        // A new list may be approved as its own month's place in the year
        // allows, like an existing one.
        ZatwierdzanieDozwolone = ListApprovalPermission(lists, A_Rok, A_Miesiac, false);
        // The permission must be in the editor before Append runs, because the editor is released
        // right after that call.
        editor->ZatwierdzanieDozwolone = ZatwierdzanieDozwolone;
        editor->Append();
    }
    editor.reset();
    lists.refresh();
    lists.locate(QStringLiteral("Miesiac;Rok"), {A_Miesiac, A_Rok});
    UpdateButtons();
    // A month holds one list: say so rather than leave the button seeming dead.
    if (exists)
        ShowInformation(QStringLiteral("Lista płac za miesiąc %1/%2 już istnieje. Można ją "
                                       "poprawić przyciskiem „Edycja”.")
                            .arg(A_Miesiac, 2, 10, QLatin1Char('0'))
                            .arg(A_Rok));
}

void TfrmBrowseListy::EdycjaClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive() || lists.isEmpty())
        return;
    // The key is remembered because refreshing can lose the position; the locate below returns to
    // the same list even if its other fields were edited.
    const QVariant key = lists.fieldByName(QStringLiteral("ID_KEY")).value();
    // The last argument says whether the list is already approved: only the value 1 counts.
    // DodajClick passes false, since a new list cannot be approved yet.
    ZatwierdzanieDozwolone
        = ListApprovalPermission(lists, lists.fieldByName(QStringLiteral("Rok")).asInteger(),
            lists.fieldByName(QStringLiteral("Miesiac")).asInteger(),
            lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1);
    {
        // The inner block releases the editor before the table is read again.
        auto editor = ui::makeForm<TfrmEditListy>();
        editor->ZatwierdzanieDozwolone = ZatwierdzanieDozwolone;
        editor->Edit();
    }
    lists.refresh();
    lists.locate(QStringLiteral("ID_KEY"), key);
    UpdateButtons();
}

void TfrmBrowseListy::UsunClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive() || lists.isEmpty())
        return;
    // The payroll-row browser must not show rows of a list that is gone.
    emit listDeleting();
    const int miesiac = lists.fieldByName(QStringLiteral("Miesiac")).asInteger();
    // An empty text means the list may be deleted. Otherwise the text is shown as the reason, and
    // the user is not asked at all.
    const QString refusal = ListDeleteRefusal(sessionYD(), FirmDbPath, A_Rok, miesiac);
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
    } else if (AskYesNo(QStringLiteral("Czy napewno chcesz usunąć wskazaną listę płac ?"))
        == ui::MsgButton::Yes) {
        lists.deleteRecord();
    }
    UpdateButtons();
}

void TfrmBrowseListy::btnCofnijClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive() || lists.isEmpty())
        return;
    // The list's period and approval are copied here, so the check, the move and the message
    // headers all speak of the same list even if the table's cursor moves.
    const ListRollBack rollBack{A_Rok, lists.fieldByName(QStringLiteral("Miesiac")).asInteger(),
        lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1};
    db::Session& session = sessionYD();

    QStringList failed;
    {
        auto progress = openProgress(QStringLiteral("Postęp - sprawdzam dane ..."), 6);
        failed = rollBack.Check(session, FirmDbPath, [&] { StepProgressAll(*progress); });
        StepProgressAll(*progress);
        // A local event loop holds the finished progress window for one second. Unlike a sleep, it
        // lets the window repaint.
        QEventLoop pause;
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // Any reason found by the check ends the command here, before the user is asked and before
    // Move is called.
    if (!failed.isEmpty()) {
        TQvInfoWindow info;
        info.SetCaption(QStringLiteral("Cofnij listę"));
        info.SetText(QStringLiteral("Cofnięcie listy niemożliwe."));
        info.SetInfo(rollBack.Header()
            + QStringList{QStringLiteral("Listy nie można cofnąć z powodu/ów:")} + failed);
        info.SetShowInfo(true);
        info.Execute();
        return;
    }
    if (AskOkCancel(
            QStringLiteral("Uwaga, operacja cofnięcia roku jest nieodwracalna. Cofnąć listę?"))
        != ui::MsgButton::OK)
        return;

    QStringList errors;
    {
        // The block closes the progress window before the result is shown.
        auto progress = openProgress(QStringLiteral("Postęp - cofam listę ..."), 3);
        errors = rollBack.Move(session, FirmDbPath, [&] { StepProgressAll(*progress); });
    }
    if (!errors.isEmpty()) {
        TQvInfoWindow info;
        info.SetCaption(QStringLiteral("Cofnij listę"));
        info.SetText(QStringLiteral("Cofnięcie listy niemożliwe."));
        info.SetInfo(rollBack.Header()
            + QStringList{QStringLiteral("W trakcie cofania listy wystąpiły błędy:")} + errors);
        info.SetShowInfo(true);
        info.Execute();
        // After errors the table is read again too, so the grid shows what the database now holds.
        RefreshLists();
        return;
    }
    RefreshLists();
    ShowInformation(QStringLiteral("Cofnięcie listy zakończone."));
}

void TfrmBrowseListy::btnExitClick()
{
    close();
}

// Returning true consumes the key press, so the grid never sees it.
bool TfrmBrowseListy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdBrowse && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete together with Ctrl is swallowed, also when further modifiers are held. Plain
        // Delete passes through and is left to the mnuUsun shortcut, which asks before deleting.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier) {
            // Enter opens the command menu in the middle of the primary screen, as there is no
            // mouse position to use. Without a screen an empty rectangle is used instead of a null
            // pointer.
            const QRect screen = QApplication::primaryScreen()
                ? QApplication::primaryScreen()->geometry()
                : QRect();
            PopupMenu1->popup(screen.center());
            return true;
        }
    }
    return TfrmBrowseSzablon::eventFilter(watched, event);
}
