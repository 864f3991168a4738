/*
 * Lets the user choose, add, edit or delete an accounting year of the firm, and moves the program
 * to the chosen one. The grid reads the firm's year table, which is reopened on each activation
 * and refreshed after each change, and the buttons follow whether it has rows. Choosing a year
 * sets the global A_Rok, brings the shared data module into line, offers to create missing
 * calendars and only then emits yearChosen and ends the dialog. When MustChooseYear is set,
 * StopStartup is raised as the form is shown and lowered by a choice. Deleting passes several
 * refusals before one transaction removes the year.
 */
#include "payroll/forms/getrok.h"

#include "calendar/personcalendar.h"
#include "calendar/progresscalnders.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/reopen.h"
#include "framework/brbank.h"
#include "payroll/forms/edrok.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"

#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

// The constructor does not set this pointer; the form only clears it on destruction, and only when
// it points to that same form.
TfrmGetRok* frmGetRok = nullptr;

namespace {

const QString billsInYear = QStringLiteral(
    "Uwaga !!! Usunięcie roku obrachunkowego nie jest możliwe,\rponieważ została wystawiona "
    "umowa zlecenie lub umowa o dzieło z\rdata rachunku przypadającą w tym roku. \r\rProszę "
    "usunąć (poprawić datę umowy zlecenia) lub zaniechać\rkasowania roku obrachunkowego.");
const QString listsInYear = QStringLiteral(
    "Uwaga !!! Usunięcie roku obrachunkowego nie jest możliwe,\rponieważ została wprowadzona "
    "lista płatnicza z datą wystawienia\rprzypadającą w tym roku.\r\rPoprawić datę wystawienia "
    "listy płatniczej lub zaniechać kasowania \rroku obrachunkowego.");
const QString rowsInYear = QStringLiteral(
    "Uwaga !!! Usunięcie roku obrachunkowego nie jest możliwe,\rponieważ został wprowadzony "
    "dokument etatowy pracownika(ów)\rprzypadającą w tym roku.");
const QString mustChooseQuestion = QStringLiteral(
    "Uwaga !!! Musi zostać wybrany rok obrachunkowy.\rJeżeli nie ma żadnego roku proszę "
    "nacisnąć przycisk Dodaj\ri założyć nowy rok obrachunkowy.\r\rCzy chcesz założyć nowy rok "
    "obrachunkowy ?");

// Raises an error instead of returning when the session is not registered, so callers use the
// reference without a check; the form's constructor fails the same way.
db::Session& sessionYD()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych YD."));
    return *session;
}

// Whether the firm table holds a row that the condition lets through; the
// engine stops at the first one.
bool anyRow(const QString& table, const QString& condition, const QVariantMap& params)
{
    // Table and condition become part of the SQL text, so pass only fixed strings there and hand
    // values over in params. A found row yields 1, hence a null result means that no row matched.
    const QString sql
        = QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1").arg(table, condition);
    return !sessionYD().scalar(sql, params, FirmDbPath).isNull();
}

// A run of the calendars that was stopped (a killed program during the
// new-year wizard) leaves active employees of the year without a calendar,
// and their payroll rows without working days: the chooser offers the run
// again for them, with the pattern of the year's constants.
void offerMissingCalendars(int year)
{
    db::Session& session = sessionYD();
    const int missing = EmployeesWithoutCalendar(session, FirmDbPath, year);
    if (missing == 0)
        return;
    const QVariant pattern
        = session.scalar(QStringLiteral("SELECT ID_KALEN FROM \"d0013Y&D\" WHERE Rok = :rok"),
            {{QStringLiteral("rok"), year}}, DictionaryDbPath);
    // Without a pattern in the year's constants there is nothing to build the calendars from, so
    // the question is not asked at all.
    if (pattern.isNull())
        return;
    if (AskYesNo(QStringLiteral("Liczba aktywnych pracowników bez kalendarza na rok %1: %2.\r"
                                "Czy utworzyć ich kalendarze według wzoru roku?")
                     .arg(year)
                     .arg(missing))
        != ui::MsgButton::Yes)
        return;
    TfrmProgressCalenders::CreateForPattern(
        cfEmployedInYear, nullptr, nullptr, pattern.toInt(), year)
        ->Run();
}

} // namespace

TfrmGetRok::TfrmGetRok(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmGetRok"));
    setWindowTitle(QStringLiteral("Wybór roku"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    pnlCaption = new QLabel(QStringLiteral("WYBÓR ROKU OBRACHUNKOWEGO"), this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setMargin(6);
    QFont bold = pnlCaption->font();
    bold.setBold(true);
    pnlCaption->setFont(bold);

    tblRok = new db::TableDataset(QStringLiteral("tblRok"));
    // The constructor only configures the table. It is opened in FormActivate, so the
    // UpdateButtons call further down finds it inactive and leaves the row actions disabled until
    // then.
    tblRok->setSession(&sessionYD());
    tblRok->setTableName(QStringLiteral("f0008Y&D.db"));
    tblRok->setIndexName(QStringLiteral("idxRok"));
    // The grid only shows the years; adding and editing go through the wizard and deleting through
    // SQL, which is why refreshYears has to follow each of them.
    tblRok->setReadOnly(true);
    dsRok = new db::DataSource(tblRok, this);
    dsRok->setObjectName(QStringLiteral("dsRok"));

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(dsRok);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("Rok"), QStringLiteral("ROK"), 70);
    DBGrid1->addColumn(QStringLiteral("PoczRoku"), QStringLiteral("POCZĄTEK ROKU"), 120);
    DBGrid1->addColumn(QStringLiteral("KoniecRoku"), QStringLiteral("KONIEC ROKU"), 120);
    // The year's own column is never the selected one.
    DBGrid1->onColEnter = [this](int column) {
        if (column == 0)
            DBGrid1->setSelectedIndex(1);
    };
    // A double click obeys the state of the button, so it does nothing while the list of years is
    // empty.
    DBGrid1->onDblClick = ui::guarded([this] {
        if (btnWybierz->isEnabled())
            WybierzClick();
    });

    btnEdycja = new ui::Button(QStringLiteral("&Edycja"), this);
    btnEdycja->setObjectName(QStringLiteral("btnEdycja"));
    btnUsun = new ui::Button(QStringLiteral("&Usuń"), this);
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    btnDodaj = new ui::Button(QStringLiteral("&Dodaj"), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnZamknij = new ui::Button(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnWybierz = new ui::Button(QStringLiteral("&Wybierz"), this);
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    setDefaultButton(btnWybierz);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miWybierz = ui::addMenuItem(PopupMenu1, QStringLiteral("miWybierz"), QStringLiteral("&Wybierz"),
        {}, this, &TfrmGetRok::WybierzClick);
    miEdytuj = ui::addMenuItem(PopupMenu1, QStringLiteral("miEdytuj"), QStringLiteral("&Edytuj"),
        QKeySequence(Qt::Key_F2), this, &TfrmGetRok::EdycjaClick);
    miDodaj = ui::addMenuItem(PopupMenu1, QStringLiteral("miDodaj"), QStringLiteral("&Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmGetRok::DodajClick);
    miUsun = ui::addMenuItem(PopupMenu1, QStringLiteral("miUsun"), QStringLiteral("&Usuń"),
        QKeySequence(Qt::Key_Delete), this, &TfrmGetRok::UsunClick);
    PopupMenu1->addSeparator();
    miZamknij = ui::addMenuItem(PopupMenu1, QStringLiteral("miZamknij"), QStringLiteral("&Zamknij"),
        {}, this, &TfrmGetRok::miZamknijClick);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    auto* buttons = new QHBoxLayout;
    for (ui::Button* button : {btnEdycja, btnUsun, btnDodaj, btnZamknij, btnWybierz})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(480, 300);

    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmGetRok::WybierzClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmGetRok::EdycjaClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmGetRok::DodajClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmGetRok::UsunClick);
    ui::on(btnZamknij, &QPushButton::clicked, this, &TfrmGetRok::ZamknijClick);
    UpdateButtons();
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onDestroy = [this] {
        if (frmGetRok == this)
            frmGetRok = nullptr;
        // The table is created without an owner, so it is released here by hand, unlike the
        // widgets and the data source, which have the form as parent.
        delete tblRok;
        tblRok = nullptr;
    };
}

void TfrmGetRok::FormActivate()
{
    // Reopening on every activation makes the list follow the current firm folder and show rows
    // changed elsewhere in the meantime.
    ReopenOnFolder(*tblRok, FirmDbPath);
    if (DM1)
        ReopenOnFolder(*DM1->tblRokFirm, FirmDbPath);
    // Going to the first row beforehand gives the cursor a defined place in case A_Rok is not
    // among the firm's years.
    tblRok->first();
    tblRok->locate(QStringLiteral("Rok"), A_Rok);
    UpdateButtons();
}

void TfrmGetRok::FormShow()
{
    // Set once as the chooser opens, so that a later activation (the focus
    // coming back from a progress window or a message) cannot undo a choice.
    if (MustChooseYear)
        StopStartup = true;
}

void TfrmGetRok::closeEvent(QCloseEvent* event)
{
    // The window system's close box of a chooser that demands a year is a
    // "&Zamknij": the window manager shows it even where the opener asked
    // for no border icons.
    if (MustChooseYear && isShownModal()) {
        // Ignoring the event keeps the window open; it ends only if ZamknijClick sets a modal
        // result, so answering Yes to its question leaves the chooser on screen.
        event->ignore();
        ui::guarded([this] { ZamknijClick(); })();
        return;
    }
    ui::Form::closeEvent(event);
}

void TfrmGetRok::UpdateButtons()
{
    // Dodaj and Zamknij are left out on purpose of this test: a firm without years must still be
    // able to add its first one.
    const bool any = tblRok->isActive() && !tblRok->isEmpty();
    btnEdycja->setEnabled(any);
    miEdytuj->setEnabled(any);
    btnUsun->setEnabled(any);
    miUsun->setEnabled(any);
    btnWybierz->setEnabled(any);
    miWybierz->setEnabled(any);
}

void TfrmGetRok::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The form previews keys, so a plain Enter opens the action menu in the middle of the screen
    // instead of reaching the grid or the default button. Enter with a modifier falls through to
    // the common key handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        key = 0;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect();
        PopupMenu1->popup(area.center());
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmGetRok::WybierzClick()
{
    if (!tblRok->isActive() || tblRok->isEmpty())
        return;
    const int year = tblRok->fieldByName(QStringLiteral("Rok")).asInteger();
    // Undoes what FormShow set: once a year is chosen, startup may go on.
    StopStartup = false;
    // The open browser is closed while A_Rok still holds the old year, and only when the year
    // really changes; choosing the current year again leaves it open.
    if (frmMyBrowse && year != A_Rok) {
        frmMyBrowse->close();
        BrowseKind = TBrowseKind(0);
    }
    if (dmPrx_St)
        dmPrx_St->ResetPreparedKind();
    // From here on A_Rok is the new year. The steps below depend on it: the data module's year
    // table is positioned by it before SeedTaxScale runs.
    A_Rok = year;
    if (DM1) {
        DM1->tblRokFirm->first();
        DM1->tblRokFirm->locate(QStringLiteral("Rok"), A_Rok);
        if (DM1->tblWynagrodzenia->isActive())
            DM1->tblWynagrodzenia->refresh();
        DM1->SeedTaxScale();
    }
    // Runs before yearChosen, so calendars created here are already in place when listeners reload
    // their data.
    offerMissingCalendars(year);
    // The labels and every open browser follow the period from here.
    emit yearChosen();
    setModalResult(ui::ModalResult::OK);
}

void TfrmGetRok::DodajClick()
{
    {
        // The inner block destroys the wizard before the years are refreshed. The refresh runs
        // whatever the wizard's result, since a cancelled one merely shows the same rows again.
        ui::FormPtr<TfrmEditRok> wizard = ui::makeForm<TfrmEditRok>();
        frmEditRok = wizard.get();
        wizard->NewYear();
    }
    refreshYears();
}

void TfrmGetRok::EdycjaClick()
{
    if (!tblRok->isActive() || tblRok->isEmpty())
        return;
    {
        ui::FormPtr<TfrmEditRok> wizard = ui::makeForm<TfrmEditRok>();
        frmEditRok = wizard.get();
        wizard->EditYear();
    }
    refreshYears();
}

// Returns the reason why the year may not be deleted, or an empty string when nothing holds it.
// All three checks run and a later hit replaces an earlier one: a year with both bills and
// employee rows reports rowsInYear.
QString YearDeleteRefusal(int year)
{
    // The range is half-open: for 2024 it runs from 2024-01-01 up to but not including 2025-01-01,
    // so a value with a time late on 31 December still counts.
    const QVariantMap range{
        {QStringLiteral("aOd"), QDate(year, 1, 1)}, {QStringLiteral("aDo"), QDate(year + 1, 1, 1)}};
    QString refusal;
    if (anyRow(QStringLiteral("FRach_YD"),
            QStringLiteral("DataRachunku >= :aOd AND DataRachunku < :aDo"), range))
        refusal = billsInYear;
    if (anyRow(QStringLiteral("f0012Y&D"),
            QStringLiteral("DataWystawienia >= :aOd AND DataWystawienia < :aDo"), range))
        refusal = listsInYear;
    if (anyRow(QStringLiteral("f0001Y&D"), QStringLiteral("Rok = :aRok"),
            {{QStringLiteral("aRok"), year}}))
        refusal = rowsInYear;
    return refusal;
}

void TfrmGetRok::UsunClick()
{
    if (!tblRok->isActive() || tblRok->isEmpty())
        return;
    const int year = tblRok->fieldByName(QStringLiteral("Rok")).asInteger();
    // The working year is refused before any question, because A_Rok and the data positioned by it
    // would otherwise refer to a deleted row.
    if (year == A_Rok) {
        ShowWarning(QStringLiteral("Uwaga !!! Nie można skasować bieżącego roku."));
        return;
    }
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dany rok?"), 2)
        != ui::MsgButton::Yes)
        return;
    // The tables are searched only after the user confirms, and before the transaction starts, so
    // a refusal leaves nothing to roll back.
    const QString refusal = YearDeleteRefusal(year);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    // The employees' assignments of the year go with it, or nothing goes.
    db::Session& session = sessionYD();
    db::Transaction transaction(session);
    session.execSql(QStringLiteral("DELETE FROM \"f0023Y&D\" WHERE Rok = :aRok"),
        {{QStringLiteral("aRok"), year}}, FirmDbPath);
    session.execSql(QStringLiteral("DELETE FROM \"f0008Y&D\" WHERE Rok = :aRok"),
        {{QStringLiteral("aRok"), year}}, FirmDbPath);
    transaction.commit();
    refreshYears();
}

void TfrmGetRok::ZamknijClick()
{
    if (MustChooseYear) {
        // Yes means the user wants to add a year, so the chooser stays open for Dodaj. Any other
        // answer gives up the choice and stops the startup.
        if (AskConfirmation(mustChooseQuestion, 1) == ui::MsgButton::Yes)
            return;
        StopStartup = true;
    }
    setModalResult(ui::ModalResult::Cancel);
}

void TfrmGetRok::miZamknijClick()
{
    setModalResult(ui::ModalResult::Cancel);
}

void TfrmGetRok::refreshYears()
{
    // Both views of the years are refreshed, the grid's own and the data module's if it is open.
    // The buttons come last, since deleting the only year empties the list and adding the first
    // one fills it.
    tblRok->refresh();
    if (DM1 && DM1->tblRokFirm->isActive())
        DM1->tblRokFirm->refresh();
    UpdateButtons();
}
