/*
 * Lets the user browse the payment lists of DM1->tblListy and add, edit, delete or move back one
 * of them. Buttons, menu items, double click and Enter lead to the same few handlers, which work
 * on the table's current row. After a change a handler rereads the table and sets the buttons
 * again from whether any row is left. Deleting and moving back first ask helper code whether the
 * list allows it, and go on only after the user confirms. The database session for those two is
 * looked up by name at the time of the click.
 */
#include "payroll/browselisty.h"

#include "common/baseforms.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/progressall.h"
#include "common/qvinfowindow.h"
#include "data/dm1.h"
#include "mainwindow/mainzus.h"
#include "payroll/editlisty.h"
#include "payroll/listyplac.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmBrowseListy* frmBrowseListy = nullptr;
// Optional hook that UsunClick calls before it examines a list for deletion; it may be empty, so
// test it before calling.
std::function<void()> BrowseListyCloseEtat;

namespace {

// Looks the session up on each call instead of keeping a pointer, and turns a missing one into a
// DatabaseError, so callers can use the reference without a null test.
db::Session& sessionYD()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        throw db::DatabaseError(QStringLiteral("Brak sesji bazy danych \"YD\""));
    return *session;
}

// A progress window of the move back: caption, range, step 1.
std::unique_ptr<TfrmProgressAll> openProgress(const QString& caption, int range)
{
    // The caller owns the window through the returned pointer, so it disappears when the caller's
    // block ends, also when an exception leaves that block.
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
    : ui::Form(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrowseListy"));
    setWindowTitle(QStringLiteral("Dokumenty - [Listy płatnicze]"));

    dsListy = new db::DataSource(DM1->tblListy, this);
    grdListy = new ui::DbGrid(this);
    grdListy->setObjectName(QStringLiteral("grdListy"));
    grdListy->setDataSource(dsListy);
    grdListy->setReadOnly(true);
    grdListy->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIAC"), 80);
    grdListy->addColumn(
        QStringLiteral("NazwaListy"), QStringLiteral("NAZWA LISTY PŁATNICZEJ"), 260);
    grdListy->addColumn(QStringLiteral("DataWystawienia"), QStringLiteral("DATA WYSTAWIENIA"), 130);
    grdListy->addColumn(QStringLiteral("Zatwierdzona"), QStringLiteral("ZATWIERZDZONA"), 120);
    grdListy->installEventFilter(this);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new ui::Button(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Edycja = button("Edycja", QStringLiteral("&Edycja"));
    Dodaj = button("Dodaj", QStringLiteral("&Dodaj"));
    Usun = button("Usun", QStringLiteral("&Usuń"));
    btnCofnij = button("btnCofnij", QStringLiteral("&Cofnij"));
    btnExit = button("btnExit", QStringLiteral("Za&mknij"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdListy);
    auto* buttons = new QHBoxLayout;
    for (ui::Button* b : {Edycja, Dodaj, Usun, btnCofnij})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    mnuEdycja = item("mnuEdycja", QStringLiteral("&Edycja"), QKeySequence(Qt::Key_F2));
    mnuDodaj = item("mnuDodaj", QStringLiteral("&Dodaj"), QKeySequence(Qt::Key_Insert));
    mnuCofnij = item("mnuCofnij", QStringLiteral("&Cofnij listę"), QKeySequence());
    mnuUsun = item("mnuUsun", QStringLiteral("&Usuń"), QKeySequence(Qt::Key_Delete));
    mnuZamknij = item("mnuZamknij", QStringLiteral("&Zamknij"), QKeySequence());
    // The shortcuts work only if the actions belong to a widget, so they are added to the form
    // besides the menu. The context set below limits F2, Insert and Delete to this form and its
    // children; otherwise they could clash with the same keys of another child window.
    addActions(PopupMenu1->actions());
    for (QAction* a : PopupMenu1->actions())
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    setContextMenuPolicy(Qt::NoContextMenu);
    grdListy->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, hence the mapping
    // through viewport() and not through the grid.
    connect(grdListy, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdListy->viewport()->mapToGlobal(at)); });

    ui::on(Edycja, &QPushButton::clicked, this, &TfrmBrowseListy::EdycjaClick);
    ui::on(Dodaj, &QPushButton::clicked, this, &TfrmBrowseListy::DodajClick);
    ui::on(Usun, &QPushButton::clicked, this, &TfrmBrowseListy::UsunClick);
    ui::on(btnCofnij, &QPushButton::clicked, this, &TfrmBrowseListy::btnCofnijClick);
    ui::on(btnExit, &QPushButton::clicked, this, &TfrmBrowseListy::btnExitClick);
    ui::on(mnuEdycja, &QAction::triggered, this, &TfrmBrowseListy::EdycjaClick);
    ui::on(mnuDodaj, &QAction::triggered, this, &TfrmBrowseListy::DodajClick);
    ui::on(mnuCofnij, &QAction::triggered, this, &TfrmBrowseListy::btnCofnijClick);
    ui::on(mnuUsun, &QAction::triggered, this, &TfrmBrowseListy::UsunClick);
    ui::on(mnuZamknij, &QAction::triggered, this, &TfrmBrowseListy::btnExitClick);
    connect(grdListy, &QAbstractItemView::doubleClicked, this, ui::guarded([this] {
        if (DM1->tblListy->isEmpty())
            DodajClick();
        else
            EdycjaClick();
    }));

    // The form is the context object of this connection, so Qt drops it when the form is
    // destroyed. Without a main window the lists follow only activation and the form's own
    // actions.
    if (frmMainForm)
        connect(frmMainForm, &TfrmMainForm::periodRefreshed, this,
            ui::guarded([this] { RefreshLists(); }));

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

// The global may already be null or point to another form: the payroll browser clears it before it
// frees a list browser it made. So it is reset only if it still names this object.
TfrmBrowseListy::~TfrmBrowseListy()
{
    if (frmBrowseListy == this)
        frmBrowseListy = nullptr;
}

void TfrmBrowseListy::FormCreate()
{
    PlaceMdiBrowse(*this);
    RefreshLists();
}

void TfrmBrowseListy::FormActivate()
{
    RefreshLists();
    grdListy->setFocus();
}

// The form frees itself on closing, so no caller may use its pointer afterwards.
void TfrmBrowseListy::FormClose(ui::CloseAction& action)
{
    action = ui::CloseAction::Free;
    if (frmMainForm)
        frmMainForm->CloseListaPlatnicze();
}

// Serves creation, activation and a change of period alike, so it must cope with a table that is
// not open yet.
void TfrmBrowseListy::RefreshLists()
{
    db::Dataset& lists = *DM1->tblListy;
    if (lists.isActive())
        lists.refresh();
    else
        lists.open();
    UpdateButtons();
}

// Adding stays possible on an empty table, while the other actions need a current row. Call it
// after anything that can change whether rows exist.
void TfrmBrowseListy::UpdateButtons()
{
    const bool any = DM1->tblListy->isActive() && !DM1->tblListy->isEmpty();
    for (QWidget* b : {static_cast<QWidget*>(Edycja), static_cast<QWidget*>(Usun),
             static_cast<QWidget*>(btnCofnij)})
        b->setEnabled(any);
    for (QAction* a : {mnuEdycja, mnuCofnij, mnuUsun})
        a->setEnabled(any);
    Dodaj->setEnabled(true);
    mnuDodaj->setEnabled(true);
}

// Adds a list for the working period A_Miesiac and A_Rok, but only if none exists; otherwise it
// just moves to the existing one. The payroll browser calls it directly too, so it opens the table
// itself if needed.
void TfrmBrowseListy::DodajClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive())
        lists.open();
    auto editor = ui::makeForm<TfrmEditListy>();
    if (!lists.locate(QStringLiteral("Miesiac;Rok"), {A_Miesiac, A_Rok})) {
        // A new list may be approved as its own month's place in the year
        // allows, like an existing one.
        ZatwierdzanieDozwolone = ListApprovalPermission(lists, A_Rok, A_Miesiac, false);
        editor->ZatwierdzanieDozwolone = ZatwierdzanieDozwolone;
        editor->Append();
    }
    // The editor is destroyed before the table is reread, so the refresh meets no live editor
    // form.
    editor.reset();
    lists.refresh();
    // If the user gave up the new list, this finds nothing, which is harmless here because the
    // result is not used.
    lists.locate(QStringLiteral("Miesiac;Rok"), {A_Miesiac, A_Rok});
    UpdateButtons();
}

void TfrmBrowseListy::EdycjaClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive() || lists.isEmpty())
        return;
    // The key is read before editing, as the refresh afterwards may leave the cursor on another
    // row.
    const QVariant key = lists.fieldByName(QStringLiteral("ID_KEY")).value();
    // The period comes from the row and not from the working period, and the last argument tells
    // whether the list is approved now. The answer goes both to the form and to the editor, which
    // must have it before Edit() runs.
    ZatwierdzanieDozwolone
        = ListApprovalPermission(lists, lists.fieldByName(QStringLiteral("Rok")).asInteger(),
            lists.fieldByName(QStringLiteral("Miesiac")).asInteger(),
            lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1);
    {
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
    // The hook runs before the refusal check and the question, so its effect stays even if the
    // list is not deleted in the end.
    if (BrowseListyCloseEtat)
        BrowseListyCloseEtat();
    const int miesiac = lists.fieldByName(QStringLiteral("Miesiac")).asInteger();
    // An empty text means that the list may go; any other text is the reason, shown to the user in
    // place of the question.
    const QString refusal = ListDeleteRefusal(sessionYD(), FirmDbPath, A_Rok, miesiac);
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
    } else if (AskYesNo(QStringLiteral("Czy napewno chcesz usunąć wskazaną listę płac ?"))
        == ui::MsgButton::Yes) {
        lists.deleteRecord();
    }
    UpdateButtons();
}

// Works in three stages: check, confirmation, move. A failed check or a cancelled question returns
// before Move is called.
void TfrmBrowseListy::btnCofnijClick()
{
    db::Dataset& lists = *DM1->tblListy;
    if (!lists.isActive() || lists.isEmpty())
        return;
    // Period and approval are taken once, before any window opens, so the check and the move
    // concern the same list even if the current row changes meanwhile.
    const ListRollBack rollBack{A_Rok, lists.fieldByName(QStringLiteral("Miesiac")).asInteger(),
        lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1};
    db::Session& session = sessionYD();

    QStringList failed;
    {
        auto progress = openProgress(QStringLiteral("Postęp - sprawdzam dane ..."), 6);
        failed = rollBack.Check(session, FirmDbPath, [&] { StepProgressAll(*progress); });
        // One step is made here in addition to those that Check reports through the callback; both
        // count against the range of 6.
        StepProgressAll(*progress);
        // A local event loop keeps the progress window painted for one second (1000 ms) before the
        // block destroys it. A plain sleep would freeze the window.
        QEventLoop pause;
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
    }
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
        auto progress = openProgress(QStringLiteral("Postęp - cofam listę ..."), 3);
        errors = rollBack.Move(session, FirmDbPath, [&] { StepProgressAll(*progress); });
    }
    // The table is reread on this path as well, and the early return keeps the closing success
    // message from appearing after errors.
    if (!errors.isEmpty()) {
        TQvInfoWindow info;
        info.SetCaption(QStringLiteral("Cofnij listę"));
        info.SetText(QStringLiteral("Cofnięcie listy niemożliwe."));
        info.SetInfo(rollBack.Header()
            + QStringList{QStringLiteral("W trakcie cofania listy wystąpiły błędy:")} + errors);
        info.SetShowInfo(true);
        info.Execute();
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

// Sees the grid's key presses before the grid does; returning true swallows them. Ctrl+Delete is
// swallowed so that the grid never acts on it, and plain Enter opens the menu in the middle of the
// screen. Enter with a modifier passes on; the keypad's Enter normally carries KeypadModifier, so
// it passes on too.
bool TfrmBrowseListy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdListy && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier) {
            const QRect screen = QApplication::primaryScreen()
                ? QApplication::primaryScreen()->geometry()
                : QRect();
            PopupMenu1->popup(screen.center());
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
