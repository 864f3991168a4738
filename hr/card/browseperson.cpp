/*
 * Shows the employee register as an MDI child over the shared table DM1->tblPerson, and starts
 * adding, editing, deleting, filtering, sorting, reminders, calendars and printouts from it. The
 * printouts are not made here: menu items emit commandRequested or call an entry of PersonLinks,
 * and the marked grid rows say which employees are meant. The constructor builds the widgets and
 * menus, FormCreate fills the template menus and copies the print menu for the tool bar, and
 * FormActivate opens the table and restores the saved filter. A timer refreshes the table every 30
 * seconds.
 */
#include "hr/card/browseperson.h"

#include "calendar/dialogkalendarze.h"
#include "common/command.h"
#include "common/globvar.h"
#include "common/moduleregistry.h"
#include "common/msgbox.h"
#include "common/refreshpause.h"
#include "common/usersettings.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/gridsearch.h"
#include "common/widgets/qvfilterbutton.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/reopen.h"
#include "hr/card/editperson.h"
#include "hr/card/pokazpracownikow.h"
#include "hr/reminders/edfterminarz.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/waitcursor.h"
#include "rtf/reprtfrep.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

// The destructor resets this pointer, but only if it still points to the form being destroyed, so
// a newer register is left in place.
TfrmBrowsePerson* frmBrowsePerson = nullptr;
// Hooks to functions of other modules. Only the calendar and reminder entries are filled here; the
// print entries used by buildPrintMenu have to be assigned elsewhere before their items are
// clicked.
PersonRegisterLinks PersonLinks = [] {
    PersonRegisterLinks links;
    links.CreateCalendarsForGrid
        = [](ui::DbGrid& grid) { TfrmDialogKalndarze::CreateForGrid(grid); };
    links.EditTerminarz = [](db::MemoryDataset& persons) {
        // The editor gets a pointer to the caller's dataset, not its own rows, so the dataset must
        // stay open until showModal returns.
        const ui::FormPtr<TedFTerrminarz> editor(
            TedFTerrminarz::CreateFor(nullptr, 0, &persons, nullptr, nullptr));
        editor->showModal();
    };
    return links;
}();

namespace {

// Marks the disabled first item of a print menu that says the printouts need
// marked employees; it is shown only while none is marked.
constexpr const char* MarkingHintProperty = "markingHint";

// Raises an error when the firm's database is not connected, which spares the callers a null test.
db::Session& firmSession()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak połączenia z bazą danych firmy."));
    return *session;
}

// Whether a row of `table` names the employee in `column`; stops at the first.
bool referenced(db::Session& session, const QString& table, const QString& column, int personId)
{
    // A matching row yields the constant 1 and no match yields null, so a non-null result means
    // "found". Table and column names cannot be bound as parameters and are put into the text;
    // callers pass literals for them, and only the id is bound.
    return !session
                .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 = :aPerson LIMIT 1")
                            .arg(table, column),
                    {{QStringLiteral("aPerson"), personId}}, FirmDbPath)
                .isNull();
}

// The records that go with a deleted employee: table and the column naming
// him. The periods of his work certificates go before the certificates.
struct Dependent {
    const char* table;
    const char* column;
};
// DeletePersonWithRecords clears these tables in this order. The employee's column is named
// differently from table to table, so it is kept beside each one. A new table with rows per
// employee has to be added here, or its rows outlive him. FSwiadNb is missing because it reaches
// the employee only through FSwiad.
constexpr Dependent dependents[] = {
    {"f0023Y&D", "ID_Pracownika"},
    {"f0007Y&D", "IDPracownika"},
    {"f0006Y&D", "IDPracownik"},
    {"F0011Y&D", "IDPracownika"},
    {"f0018Y&D", "ID_Pracownika"},
    {"F0014Y&D", "PRAC_ID"},
    {"F0024Y&D", "ID_pracownika"},
    {"FTerminarz", "id_osoba"},
    {"F0019Y&D", "IDPracownika"},
    {"f0009Y&D", "IDPracownika"},
    {"F0015Y&D", "PRAC_ID"},
    {"F0016Y&D", "PRAC_ID"},
    {"F0017Y&D", "PRAC_ID"},
};

// A missing field and a null value both give an empty text. The cut to `size` keeps the text
// within the target field of mtPersons.
QString fieldText(db::Dataset& dataSet, const char* name, int size)
{
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asString().left(size) : QString();
}

} // namespace

// Folds the two choices into one number: 0 no filter, 1..2 status only, 3..4 typ only, 5..8 both.
// Status 2 with typ 1 gives 2 + 2 * 2 + 1 = 7. A value other than 1 or 2 counts as not chosen. The
// saved filter and the filter dialog both go through here, so they agree on the numbers.
int PersonFilterModeFor(int status, int typ)
{
    const bool statusSet = status == 1 || status == 2;
    const bool typSet = typ == 1 || typ == 2;
    if (statusSet && typSet)
        return 2 + 2 * status + typ;
    if (statusSet)
        return status;
    if (typSet)
        return 2 + typ;
    return 0;
}

// An employee named in F0001Y&D or FZlec may not be deleted. The first hit decides, so the second
// table is queried only when the first has nothing. `reason` is cleared at the start and is empty
// exactly when the result is true.
bool CanDeletePerson(int personId, QString& reason)
{
    db::Session& session = firmSession();
    reason.clear();
    if (referenced(session, QStringLiteral("F0001Y&D"), QStringLiteral("Pracownik"), personId))
        reason = QStringLiteral("Uwaga !!! Pracownik ma wystawiony dokument(y) Etatowy.\r\r"
                                "Usunięcie pracownika nie jest możliwe");
    else if (referenced(session, QStringLiteral("FZlec"), QStringLiteral("Pracownik"), personId))
        reason = QStringLiteral(
            "Uwaga !!! Pracownik ma wystawiony dokument(y) umowy zlecenia lub umowy o dzieło.\r\r"
            "Usunięcie pracownika nie jest możliwe");
    return reason.isEmpty();
}

// Returns an empty text when the employee was deleted, otherwise the reason why nothing was. The
// check and all the deletions share one transaction, and commit comes last, so a statement that
// throws midway never reaches it.
QString DeletePersonWithRecords(int personId)
{
    db::Session& session = firmSession();
    db::Transaction transaction(session);
    QString reason;
    if (!CanDeletePerson(personId, reason))
        return reason;
    const QVariantMap person{{QStringLiteral("aPerson"), personId}};
    // These rows are found through FSwiad, so they have to go while its rows still exist; in the
    // other order the subquery would find nothing and they would stay behind.
    session.execSql(QStringLiteral("DELETE FROM \"FSwiadNb\" WHERE IdSwiad IN "
                                   "(SELECT ID FROM \"FSwiad\" WHERE PRAC_ID = :aPerson)"),
        person, FirmDbPath);
    session.execSql(
        QStringLiteral("DELETE FROM \"FSwiad\" WHERE PRAC_ID = :aPerson"), person, FirmDbPath);
    for (const Dependent& dependent : dependents)
        session.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = :aPerson")
                            .arg(QLatin1String(dependent.table), QLatin1String(dependent.column)),
            person, FirmDbPath);
    // The employee's own row goes last, after the rows that name him.
    session.execSql(
        QStringLiteral("DELETE FROM \"f0003Y&D\" WHERE Id = :aPerson"), person, FirmDbPath);
    transaction.commit();
    return {};
}

TfrmBrowsePerson::TfrmBrowsePerson(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
    , mtPersons(QStringLiteral("mtPersons"))
{
    setObjectName(QStringLiteral("frmBrowsePerson"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Pracownik ]"));

    DBPersonGrid = grdBrowse;
    DBPersonGrid->setObjectName(QStringLiteral("DBPersonGrid"));
    DBPersonGrid->setDataSource(DM1->srcPerson);
    DBPersonGrid->setReadOnly(true);
    DBPersonGrid->setMultiSelect(true);
    DBPersonGrid->setMarkedColors(QColor(128, 255, 128), Qt::black);
    // Archived employees are written in red. The first column stays white in unmarked rows, while
    // in a marked row it keeps the marking colour.
    DBPersonGrid->onGetCellParams = [](ui::CellParams& cell) {
        cell.fontColor = cell.value(QStringLiteral("Archiwum")).toBool() ? Qt::red : Qt::black;
        if (cell.column == 0 && !cell.marked)
            cell.background = Qt::white;
    };
    // Entering the ID column moves the cursor on to column 1. The count is tested so that the
    // cursor is not sent to a column that does not exist.
    DBPersonGrid->onColEnter = [this](int column) {
        if (column == 0 && DBPersonGrid->columnCount() > 1)
            DBPersonGrid->setSelectedIndex(1);
    };
    DBPersonGrid->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { DBPersonGridKeyDown(key, shift); };
    DBPersonGrid->onDblClick = ui::guarded([this] { DBPersonGridDblClick(); });
    BuildColumns();

    PersonCaptionPanel = new QLabel(pnlClient);
    PersonCaptionPanel->setObjectName(QStringLiteral("PersonCaptionPanel"));
    PersonCaptionPanel->setFrameShape(QFrame::StyledPanel);
    PersonCaptionPanel->setFrameShadow(QFrame::Sunken);
    pnlClient->layout()->addWidget(PersonCaptionPanel);
    connect(DM1, &TDM1::personCaptionChanged, PersonCaptionPanel, &QLabel::setText);

    // The tool bar: filter, print copy, sorting with its search boxes, column
    // search and the export.
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(10, 4, 10, 4);
    spbFiltr = new TQvFilterButton(pnlTop);
    spbFiltr->setObjectName(QStringLiteral("spbFiltr"));
    spbWydruki = new QToolButton(pnlTop);
    spbWydruki->setObjectName(QStringLiteral("spbWydruki"));
    spbWydruki->setText(QStringLiteral("Wydruki"));
    spbWydruki->setPopupMode(QToolButton::InstantPopup);
    const auto tool = [this](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QToolButton(pnlTop);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        return button;
    };
    sbSortNIP = tool("sbSortNIP", QStringLiteral("Sortuj wedug nr. N&IP"), {});
    sbSortNazwisko = tool("sbSortNazwisko", QStringLiteral("Sortuj wedug nr. &Nazwiska"), {});
    spbExport = tool(
        "spbExport", QStringLiteral("Eksport"), QStringLiteral("Eksport do pliku tekstowego"));
    // The search boxes start hidden and are shown by sortBy. textEdited fires only for typing, so
    // clearing a box from code starts no search. Enter raises both returnPressed and
    // editingFinished; hideSearchBox copes with the second call.
    const auto searchBox = [this](const char* name) {
        auto* box = new QLineEdit(pnlTop);
        box->setObjectName(QLatin1String(name));
        box->setMaximumWidth(160);
        box->hide();
        ui::connectGuarded(box, &QLineEdit::textEdited, this,
            [this](const QString& text) { searchChanged(text); });
        connect(box, &QLineEdit::returnPressed, this, [this, box] { hideSearchBox(box); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { hideSearchBox(box); });
        return box;
    };
    edtSzukajNIP = searchBox("edtSzukajNIP");
    edtSzukajNazwisko = searchBox("edtSzukajNazwisko");
    GridSearch1 = new TGridSearch(pnlTop);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch1->setGrid(DBPersonGrid);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             spbFiltr, spbWydruki, sbSortNIP, edtSzukajNIP, sbSortNazwisko, edtSzukajNazwisko})
        top->addWidget(widget);
    top->addStretch();
    top->addWidget(spbExport);
    top->addWidget(GridSearch1);

    // The shortcuts work only while the focus is inside this form, so other open child windows can
    // use the same keys.
    const auto shortcut = [this](const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        ui::connectGuarded(action, &QAction::triggered, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { actfiltrWlaczonyExecute(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { GridSearch1->Click(); });

    // The pop-up menu of the grid.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrowsePerson::EditClick);
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrowsePerson::DodajClick);
    Usun1 = ui::addMenuItem(PopupMenu1, "Usun1", QStringLiteral("Usuń"),
        QKeySequence(Qt::Key_Delete), this, &TfrmBrowsePerson::UsunClick);
    PopupMenu1->addSeparator();
    Selekcja1 = PopupMenu1->addMenu(QStringLiteral("Selekcja"));
    Selekcja1->setObjectName(QStringLiteral("Selekcja1"));
    Zaznaczwszystko1
        = ui::addMenuItem(Selekcja1, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"),
            QKeySequence(Qt::CTRL | Qt::Key_A), this, &TfrmBrowsePerson::ZaznaczwszystkoClick);
    Odznaczwszystko1
        = ui::addMenuItem(Selekcja1, "Odznaczwszystko1", QStringLiteral("Odznacz wszystko"),
            QKeySequence(Qt::CTRL | Qt::Key_O), this, &TfrmBrowsePerson::OdznaczwszystkoClick);
    Wydruki1 = PopupMenu1->addMenu(QStringLiteral("Wydruki"));
    Wydruki1->setObjectName(QStringLiteral("Wydruki1"));
    // The print menu has to exist before FormCreate runs, because that fills its two template
    // submenus and copies the whole menu.
    buildPrintMenu();
    // Marks can change at any time, so the items are enabled or greyed each time the menu is about
    // to open.
    ui::connectGuarded(Wydruki1, &QMenu::aboutToShow, this, [this] { WydrukiPopup(); });
    PopupMenu1->addSeparator();
    Termin1 = ui::addMenuItem(PopupMenu1, "Termin1", QStringLiteral("&+Termin"), {}, this,
        &TfrmBrowsePerson::TerminClick);
    Kalendarze1 = ui::addMenuItem(PopupMenu1, "Kalendarze1", QStringLiteral("Kalendarze"), {}, this,
        &TfrmBrowsePerson::KalendarzeClick);
    ExpDoUrlopBo1 = ui::addMenuItem(PopupMenu1, "ExpDoUrlopBo1",
        QStringLiteral("Export składników do podst. urlopu wypoczynkowego"), {}, this,
        &TfrmBrowsePerson::ExpDoUrlopBoClick);
    // Hidden until FormActivate has read the switch that allows this export.
    ExpDoUrlopBo1->setVisible(false);
    PopupMenu1->addSeparator();
    Zamknij1 = ui::addMenuItem(PopupMenu1, "Zamknij1", QStringLiteral("&Zamknij"), {}, this,
        &TfrmBrowsePerson::Zamknij1Click);
    DBPersonGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBPersonGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DBPersonGrid->viewport()->mapToGlobal(at)); });

    WydrukiKopia = new QMenu(this);
    WydrukiKopia->setObjectName(QStringLiteral("WydrukiKopia"));
    spbWydruki->setMenu(WydrukiKopia);
    ui::connectGuarded(WydrukiKopia, &QMenu::aboutToShow, this, [this] { spbWydrukiPopup(); });

    bbtEdit->setText(QStringLiteral("&Edycja"));
    bbtDodaj->setText(QStringLiteral("Doda&j"));
    bbtUsun->setText(QStringLiteral("&Usuń"));
    setDefaultButton(bbtEdit);
    // The register is not a modal dialog, so the button closes the window instead of setting a
    // result.
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    connect(bbtAnuluj, &QPushButton::clicked, this, [this] { close(); });
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowsePerson::DodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowsePerson::EditClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowsePerson::UsunClick);
    ui::on(spbFiltr, &QToolButton::clicked, this, &TfrmBrowsePerson::actfiltrWlaczonyExecute);
    ui::on(spbExport, &QToolButton::clicked, this, &TfrmBrowsePerson::spbExportClick);
    ui::on(sbSortNIP, &QToolButton::clicked, this, &TfrmBrowsePerson::SortujNIPClick);
    ui::on(sbSortNazwisko, &QToolButton::clicked, this, &TfrmBrowsePerson::SortujNazwiskoClick);

    // The rows handed to the reminder editor and to the leave basis export. The text sizes 20, 30
    // and 15 are the ones FillPersons cuts to, so change them together.
    for (const db::FieldDef& def :
        {db::FieldDef::data(QStringLiteral("id_osoba"), db::FieldType::Integer),
            db::FieldDef::data(QStringLiteral("imie"), db::FieldType::String, 20),
            db::FieldDef::data(QStringLiteral("nazwisko"), db::FieldType::String, 30),
            db::FieldDef::data(QStringLiteral("pesel"), db::FieldType::String, 15),
            db::FieldDef::data(QStringLiteral("data_termin"), db::FieldType::Date),
            db::FieldDef::data(QStringLiteral("data_old_temin"), db::FieldType::Date),
            db::FieldDef::data(QStringLiteral("Exist"), db::FieldType::Boolean)}) {
        // The elements of an initializer list are const, so a copy is made before `required` is
        // set. The two required fields must be filled before a row is posted, which FillPersons
        // does.
        db::FieldDef field = def;
        field.required
            = def.name == QLatin1String("id_osoba") || def.name == QLatin1String("data_termin");
        mtPersons.addField(field);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onDeactivate = [this] { FormDeactivate(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
    onDestroy = [this] { FormDestroy(); };
}

TfrmBrowsePerson::~TfrmBrowsePerson()
{
    if (frmBrowsePerson == this)
        frmBrowsePerson = nullptr;
}

// The order matters: FormActivate, onColEnter and sortBy address columns by position, with NIP at
// 1 and Nazwisko at 2.
void TfrmBrowsePerson::BuildColumns()
{
    DBPersonGrid->clearColumns();
    DBPersonGrid->addColumn(QStringLiteral("Id"), QStringLiteral("ID"), 50);
    DBPersonGrid->addColumn(QStringLiteral("NIP"), QStringLiteral("NIP"), 100);
    DBPersonGrid->addColumn(QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"), 160);
    DBPersonGrid->addColumn(QStringLiteral("ImiePierwsze"), QStringLiteral("IMIE PIERWSZE"), 110);
    DBPersonGrid->addColumn(QStringLiteral("ImieDrugie"), QStringLiteral("IMIE DRUGIE"), 110);
    DBPersonGrid->addColumn(QStringLiteral("DowodOsobisty"), QStringLiteral("D. OSOBISTY"), 90);
    DBPersonGrid->addColumn(QStringLiteral("Pesel"), QStringLiteral("PESEL"), 100);
    DBPersonGrid->addColumn(QStringLiteral("Ryczalt"), QStringLiteral("RYCZAŁT"), 80);
}

// `entry` is a pointer to a member of PersonRegisterLinks and is looked up in PersonLinks on each
// click, not now. A hook may therefore be assigned after the menu was built.
QAction* TfrmBrowsePerson::launcher(QMenu* menu, const char* name, const QString& caption,
    std::function<void()> PersonRegisterLinks::*entry)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    ui::connectGuarded(action, &QAction::triggered, this, [entry] { (PersonLinks.*entry)(); });
    return action;
}

// Builds the print menu of the grid. Items shown or hidden later are kept in members. Object names
// are part of the contract: FormCreate finds two of the copies by the original's name with "Kopia"
// added.
void TfrmBrowsePerson::buildPrintMenu()
{
    using L = PersonRegisterLinks;
    QMenu* w = Wydruki1;
    // The printouts work on the marked employees; while none is marked the
    // greyed items would not say why, so the menu says it first.
    WydrukiHint1 = w->addAction(QStringLiteral(
        "Wydruki dotyczą zaznaczonych pracowników: zaznacz ich klawiszem Spacja lub Ctrl+A"));
    WydrukiHint1->setObjectName(QStringLiteral("WydrukiHint1"));
    // The mark is a property rather than a comparison with WydrukiHint1, so that copyPrintMenu can
    // hand it on and enablePrintItems recognises the hint in a copied menu too.
    WydrukiHint1->setProperty(MarkingHintProperty, true);
    WydrukiHint1->setEnabled(false);
    // These items only announce a command; the receiver of commandRequested does the printing.
    const auto command = [this](
                             QMenu* menu, const char* name, const QString& caption, Command what) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, what] { emit commandRequested(what); });
        return action;
    };
    DrukPIT8B1 = launcher(w, "DrukPIT8B1", QStringLiteral("Druk PIT 8B"), &L::PrintPit8BEmployees);
    launcher(w, "DrukPIT111", QStringLiteral("Druk PIT 11"), &L::PrintPit11Employees);
    launcher(w, "DrukPIT401", QStringLiteral("Druk PIT 40"), &L::acnRepPit_40Execute);
    launcher(w, "DrukPIT21", QStringLiteral("Druk PIT 2"), &L::acnRepPit_2Execute);
    launcher(w, "DrukPIT121", QStringLiteral("Druk PIT 12"), &L::acnRepPit_12Execute);
    w->addSeparator();
    command(w, "KartotekaPracownika1", QStringLiteral("Karta Wynagrodzenia"), Command::SalaryCard);
    KartaPodatkowa1 = w->addMenu(QStringLiteral("&Karta Podatkowa"));
    KartaPodatkowa1->setObjectName(QStringLiteral("KartaPodatkowa1"));
    command(KartaPodatkowa1, "Zbiorcza1", QStringLiteral("Wynagrodzenia Etatowe"),
        Command::CollectiveTaxCard);
    command(KartaPodatkowa1, "Zbiorcza3", QStringLiteral("Umowy zlecenia i o dzieło"),
        Command::ContractTaxCard);
    InnePrzychody1 = command(KartaPodatkowa1, "InnePrzychody1", QStringLiteral("Inne Przychody"),
        Command::OtherIncomeTaxCard);
    // The month-grid card is kept out of sight.
    command(KartaPodatkowa1, "ListaPodstawowa1", QStringLiteral("Lista Podstawowa"),
        Command::MonthGridTaxCard)
        ->setVisible(false);
    QMenu* zasilkowa = w->addMenu(QStringLiteral("Karta Zasiłkowa"));
    zasilkowa->setObjectName(QStringLiteral("KartaZasikowa1"));
    command(zasilkowa, "KartotekaZasikowa1", QStringLiteral("\"Chorobowa\""),
        Command::SicknessBenefitCard);
    command(zasilkowa, "budetowa1", QStringLiteral("\"Budżetowa\""), Command::FamilyBenefitCard);
    command(w, "Zestawienie_skadekZUS", QStringLiteral("Zestawienie składek ZUS"),
        Command::EmployeeZusStatement);
    command(w, "ZestawieniepobranychskadekZUS1",
        QStringLiteral("Zestawienie pobranych składek ZUS"), Command::CollectedZusStatement);
    QMenu* ewidencja = w->addMenu(QStringLiteral("Ewidencja Czasu Pracy"));
    ewidencja->setObjectName(QStringLiteral("EwidencjaCzasuPracy1"));
    command(ewidencja, "Miesiczna2", QStringLiteral("Miesięczna"), Command::MonthlyWorkingTime);
    command(ewidencja, "Roczna1", QStringLiteral("&Roczna"), Command::YearlyWorkingTime);
    command(w, "Kartotekaurlopowa1", QStringLiteral("Karta Urlopowa"), Command::LeaveCard);
    command(w, "Danepracownikawsystemie1", QStringLiteral("Przechowywane dane pracownika"),
        Command::StoredPersonalData);
    Przelew1 = w->addAction(QStringLiteral("&Przelewy wynagrodzeń"));
    Przelew1->setObjectName(QStringLiteral("Przelew1"));
    connect(Przelew1, &QAction::triggered, this,
        [this] { emit commandRequested(Command::SalaryTransfers); });
    command(w, "ListaPracownikw1", QStringLiteral("&Lista Pracowników"), Command::EmployeeList);
    QMenu* obecnosci = w->addMenu(QStringLiteral("Listy obecności"));
    obecnosci->setObjectName(QStringLiteral("Listyobecnoci1"));
    command(obecnosci, "Miesiczna1", QStringLiteral("Miesięczna"), Command::MonthlyAttendanceList);
    w->addSeparator();
    Zaswiadczenie1 = w->addMenu(QStringLiteral("Zaświadczenie o wynagrodzeniu"));
    Zaswiadczenie1->setObjectName(QStringLiteral("Zaswiadczenie1"));
    InneDokumenty1 = w->addMenu(QStringLiteral("Inne dokumenty"));
    InneDokumenty1->setObjectName(QStringLiteral("InneDokumenty1"));
}

// Copies a menu level by level, calling itself for submenus. Hidden items are left out, which is
// why the order of steps in FormCreate matters. The copy is a snapshot: later changes of
// visibility or enabling on the original do not reach it.
void TfrmBrowsePerson::copyPrintMenu(QMenu* source, QMenu* target)
{
    const QList<QAction*> items = source->actions();
    for (QAction* original : items) {
        if (original->isSeparator()) {
            target->addSeparator();
            continue;
        }
        if (!original->isVisible())
            continue;
        if (QMenu* sub = original->menu()) {
            QMenu* copy = target->addMenu(original->text());
            copy->setObjectName(sub->objectName() + QStringLiteral("Kopia"));
            copyPrintMenu(sub, copy);
            continue;
        }
        QAction* copy = target->addAction(original->text());
        copy->setObjectName(original->objectName() + QStringLiteral("Kopia"));
        copy->setEnabled(original->isEnabled());
        copy->setProperty(MarkingHintProperty, original->property(MarkingHintProperty));
        // The copy has no action of its own; it triggers the original, so each command is wired in
        // one place.
        connect(copy, &QAction::triggered, original, &QAction::trigger);
    }
}

// Sets the items for the present marks before copying. With employees marked the hint is hidden by
// then and does not get into the copy.
void TfrmBrowsePerson::CopyPrintMenu(QMenu* target)
{
    WydrukiPopup();
    copyPrintMenu(Wydruki1, target);
}

// The steps depend on each other. The template submenus are filled first, so that the copy
// contains them. The items tied to the year are hidden last, because copyPrintMenu skips hidden
// items and the tool bar menu would then lack them for good.
void TfrmBrowsePerson::FormCreate()
{
    BrowseKind = bkPerson;
    UstawRozmiarOkna();
    // The document templates of the employees: the pay certificate and the
    // other documents, each choice printing for the marked employees.
    if (const TfrmRepRtfRepClass* kind
        = FindRtfRepClass(QStringLiteral("TfrmRepZaswiadczenieOWynagrodzeniu")))
        FillRtfTemplateMenus(*kind, this, {Zaswiadczenie1},
            [this](TExtMenuItem*) { emit commandRequested(Command::EarningsCertificate); });
    if (const TfrmRepRtfRepClass* kind
        = FindRtfRepClass(QStringLiteral("TfrmRepRtfRepFirmaPracownik")))
        FillRtfTemplateMenus(*kind, this, {InneDokumenty1},
            [this](TExtMenuItem*) { emit commandRequested(Command::OtherEmployeeDocuments); });
    copyPrintMenu(Wydruki1, WydrukiKopia);
    // The item sits in a copied submenu, and findChild searches all levels below WydrukiKopia. It
    // returns null if the item was not copied, hence the test here and in spbWydrukiPopup.
    InnePrzychody2 = WydrukiKopia->findChild<QAction*>(QStringLiteral("InnePrzychody1Kopia"));
    if (InnePrzychody2)
        InnePrzychody2->setObjectName(QStringLiteral("InnePrzychody2"));
    DrukPIT8B2 = WydrukiKopia->findChild<QAction*>(QStringLiteral("DrukPIT8B1Kopia"));
    DrukPIT8B1->setVisible(A_Rok < 2007);
    InnePrzychody1->setVisible(A_Rok < 2007);
}

void TfrmBrowsePerson::FormActivate()
{
    BrowseKind = bkPerson;
    // The mode lives in the shared data module, so whatever was left there is cleared before the
    // saved filter is applied.
    DM1->PersonFilterMode = 0;
    db::TableDataset& persons = *DM1->tblPerson;
    // Noted before reopening, because afterwards the table is active in either case. A table that
    // was already open is read again, now with the filter mode reset.
    const bool wasOpen = persons.isActive();
    ReopenOnFolder(persons, FirmDbPath);
    if (wasOpen)
        persons.refresh();
    setMainWindowItems(true);
    // "0" in both settings means no saved filter, and then only the button is brought up to date;
    // ApplySavedFilter does that itself on its way out.
    if (CurrentUserSettings.OpcBrPersonStatus != QLatin1String("0")
        || CurrentUserSettings.OpcBrPersonTyp != QLatin1String("0"))
        ApplySavedFilter();
    else
        showFilterState();
    UpdateButtons();
    DBPersonGrid->setSelectedIndex(1);
    DM1->srcPersonDataChange(nullptr);
    // An empty register has no current employee, so the caption is cleared.
    if (persons.isEmpty())
        PersonCaptionPanel->clear();
    DBPersonGrid->setFocus();
    QString exportSwitch;
    // The item appears only for the text TRUE, in upper or lower case; an empty text keeps it
    // hidden.
    ReadModuleRegistryString(QStringLiteral("BoExp"), exportSwitch);
    ExpDoUrlopBo1->setVisible(
        exportSwitch.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
}

void TfrmBrowsePerson::FormDeactivate()
{
    setMainWindowItems(false);
}

// The card is released before the register goes, and the form asks to be freed instead of merely
// hidden. FormDestroy repeats the clean-up, which is harmless because releaseCard finds nothing
// the second time.
void TfrmBrowsePerson::FormClose(ui::CloseAction& action)
{
    releaseCard();
    setMainWindowItems(false);
    action = ui::CloseAction::Free;
    emit closed();
}

void TfrmBrowsePerson::FormDestroy()
{
    releaseCard();
    Timer1->stop();
    setMainWindowItems(false);
}

void TfrmBrowsePerson::releaseCard()
{
    // The global pointer is emptied before the card is freed, so code that runs during the freeing
    // does not see a dying card, and a second call does nothing.
    if (TfrmEditPerson* card = std::exchange(frmEditPerson, nullptr))
        card->free();
}

void TfrmBrowsePerson::setMainWindowItems(bool active)
{
    emit activeChanged(active);
}

void TfrmBrowsePerson::RefreshDepartment()
{
    DM1->tblPerson->refresh();
    UpdateButtons();
    update();
}

// Editing and deleting need a current row, so they are switched off for a closed or empty table;
// adding stays available. Call it after anything that can empty or fill the table.
void TfrmBrowsePerson::UpdateButtons()
{
    db::Dataset& persons = *DM1->tblPerson;
    const bool any = persons.isActive() && !persons.isEmpty();
    bbtEdit->setEnabled(any);
    bbtUsun->setEnabled(any);
    Edycja1->setEnabled(any);
    Usun1->setEnabled(any);
}

void TfrmBrowsePerson::DodajClick()
{
    if (!RightPersonAdd) {
        ShowInformation(QStringLiteral("Brak uprawnień do dodawania dokumentów kadrowych."));
        return;
    }
    FindPersonMode = fpmPerson;
    db::Dataset& departments = *DM1->tblDzial;
    // An employee cannot be added without a department, so the user is sent to create one first.
    if (!departments.isActive() || departments.isEmpty()) {
        ShowInformation(QStringLiteral("Proszę najpierw wprowadzić dział dla pracowników"));
    } else {
        const ui::WaitCursor busy;
        OpenPersonCard(true);
        // Reads the table again after the card closes, so that a new employee appears in the grid.
        DM1->tblPerson->refresh();
        DBPersonGrid->setFocus();
    }
    UpdateButtons();
}

// Either the right to edit or the right to view is enough to open the card. Without departments
// the method returns silently, unlike DodajClick, which shows a message.
void TfrmBrowsePerson::EditClick()
{
    if (!RightPersonEdit && !RightPersonView) {
        ShowInformation(QStringLiteral("Brak uprawnień do edycji dokumentów kadrowych."));
        return;
    }
    FindPersonMode = fpmPerson;
    db::Dataset& departments = *DM1->tblDzial;
    if (!departments.isActive() || departments.isEmpty())
        return;
    const ui::WaitCursor busy;
    OpenPersonCard(false);
    DM1->tblPerson->refresh();
    DBPersonGrid->setFocus();
}

// Both ways into the card pass through here. BusyCount stays raised while ShowPersonCard runs, and
// the guard lowers it even when that throws, so the count cannot get stuck.
void TfrmBrowsePerson::OpenPersonCard(bool adding)
{
    ++BusyCount;
    const auto done = qScopeGuard([] { --BusyCount; });
    ShowPersonCard(adding, QLatin1Char('E'), this);
}

void TfrmBrowsePerson::UsunClick()
{
    if (!RightPersonDelete) {
        ShowInformation(QStringLiteral("Brak uprawnień do usuwania dokumentów kadrowych."));
        return;
    }
    db::Dataset& persons = *DM1->tblPerson;
    if (persons.isActive() && !persons.isEmpty()) {
        // The employee is taken before the questions: the timer may move
        // the grid while they are open.
        const int id = persons.fieldByName(QStringLiteral("Id")).asInteger();
        // Both questions must be answered with Yes; the second one is asked only after the first
        // was confirmed.
        if (AskConfirmation(
                QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym pracowniku?\r\r"
                               "Uwaga !!! Po usunięciu pracownika wydrukowanie deklaracji tj. PIT "
                               "8,PIT 11 \rBędzie nie możliwe"),
                2)
                == ui::MsgButton::Yes
            && AskConfirmation(
                   QStringLiteral("Proszę potwierdzić jeszcze raz chęć skasowania pracownika"), 2)
                == ui::MsgButton::Yes) {
            // A non-empty text means that the employee is still referenced and nothing was
            // deleted. The grid is refreshed in both cases.
            const QString reason = DeletePersonWithRecords(id);
            if (!reason.isEmpty())
                ShowInformation(reason);
            persons.refresh();
        }
    }
    DBPersonGrid->setFocus();
    UpdateButtons();
}

void TfrmBrowsePerson::showFilterState()
{
    spbFiltr->SetActive(DM1->PersonFilterMode != 0);
}

// Turns the two saved texts into a filter mode. The guard updates the button on every way out,
// early returns included. A status that is not a number leaves mode 0; a bad typ leaves the mode
// for the status alone. Saved values "1" and "2" give mode 6.
void TfrmBrowsePerson::ApplySavedFilter()
{
    DM1->PersonFilterMode = 0;
    const auto refreshed = qScopeGuard([this] { showFilterState(); });
    bool ok = false;
    const int status = CurrentUserSettings.OpcBrPersonStatus.toInt(&ok);
    if (!ok)
        return;
    DM1->PersonFilterMode = PersonFilterModeFor(status, 0);
    const int typ = CurrentUserSettings.OpcBrPersonTyp.toInt(&ok);
    if (!ok)
        return;
    DM1->PersonFilterMode = PersonFilterModeFor(status, typ);
    DM1->tblPerson->refresh();
}

void TfrmBrowsePerson::actfiltrWlaczonyExecute()
{
    // Held until the method ends, so it covers the dialog as well as the refresh after it.
    const RefreshPause paused;
    const ui::FormPtr<TfrmPokazPracownikow> dialog = ui::makeForm<TfrmPokazPracownikow>(this);
    // Leaving the dialog without OK keeps the filter in force.
    if (dialog->showModal() == ui::ModalResult::OK) {
        DM1->PersonFilterMode = PersonFilterModeFor(dialog->StatusCode(), dialog->TypCode());
        DM1->tblPerson->refresh();
    }
    showFilterState();
    UpdateButtons();
}

// Returns the Ids of the marked rows, or an empty list when none is marked; the highlighted row is
// not used in their place, unlike in FillPersons.
QList<int> TfrmBrowsePerson::MarkedEmployees() const
{
    QList<int> ids;
    db::Dataset* persons = DBPersonGrid->dataset();
    if (!persons || !persons->isActive() || DBPersonGrid->markedCount() == 0)
        return ids;
    // forEachMarked steps the dataset through the rows, because the callback reads the current
    // record. The controls are disabled meanwhile, so the grid does not follow each step.
    const db::ControlsDisabled quiet(*persons);
    DBPersonGrid->forEachMarked(
        [&] { ids.append(persons->fieldByName(QStringLiteral("Id")).asInteger()); });
    return ids;
}

// Greys or enables the top-level items and treats the hint the opposite way: it shows only while
// nothing is marked. Submenus are not entered, since greying the item that opens one already
// blocks its contents.
void TfrmBrowsePerson::enablePrintItems(QMenu* menu)
{
    const bool marked = DBPersonGrid->markedCount() > 0;
    const QList<QAction*> items = menu->actions();
    for (QAction* action : items) {
        if (action->property(MarkingHintProperty).toBool())
            action->setVisible(!marked);
        else
            action->setEnabled(marked);
    }
}

void TfrmBrowsePerson::WydrukiPopup()
{
    enablePrintItems(Wydruki1);
}

// The year is tested on each opening, so a change of A_Rok after the form was created still shows
// or hides the two items.
void TfrmBrowsePerson::spbWydrukiPopup()
{
    enablePrintItems(WydrukiKopia);
    if (InnePrzychody2)
        InnePrzychody2->setVisible(A_Rok < 2007);
    if (DrukPIT8B2)
        DrukPIT8B2->setVisible(A_Rok < 2007);
}

void TfrmBrowsePerson::ZaznaczwszystkoClick()
{
    DBPersonGrid->markAll();
}

void TfrmBrowsePerson::OdznaczwszystkoClick()
{
    DBPersonGrid->clearMarks();
}

// Fills mtPersons with the marked employees, or with the highlighted one if none is marked. The
// caller must have checked that tblPerson is open and not empty, and has to empty and close
// mtPersons afterwards.
void TfrmBrowsePerson::FillPersons()
{
    db::Dataset& persons = *DM1->tblPerson;
    if (!mtPersons.isActive())
        mtPersons.open();
    mtPersons.emptyTable();
    // Taken once, so all rows carry the same date even if the filling runs past midnight.
    const QDate today = sys::today();
    const auto add = [&] {
        mtPersons.append();
        mtPersons.fieldByName(QStringLiteral("id_osoba"))
            .setAsInteger(persons.fieldByName(QStringLiteral("Id")).asInteger());
        mtPersons.fieldByName(QStringLiteral("imie"))
            .setAsString(fieldText(persons, "ImiePierwsze", 20));
        mtPersons.fieldByName(QStringLiteral("nazwisko"))
            .setAsString(fieldText(persons, "Nazwisko", 30));
        mtPersons.fieldByName(QStringLiteral("pesel")).setAsString(fieldText(persons, "Pesel", 15));
        mtPersons.fieldByName(QStringLiteral("data_termin")).setAsDate(today);
        mtPersons.post();
    };
    if (DBPersonGrid->markedCount() == 0) {
        add();
        return;
    }
    {
        // The inner block ends before the marks are cleared, so the controls are live again when
        // the grid changes. Clearing means the next call starts from a fresh selection.
        const db::ControlsDisabled quiet(persons);
        DBPersonGrid->forEachMarked(add);
    }
    DBPersonGrid->clearMarks();
}

void TfrmBrowsePerson::TerminClick()
{
    db::Dataset& persons = *DM1->tblPerson;
    if (!persons.isActive() || persons.isEmpty())
        return;
    FillPersons();
    // The rows are needed only while the editor is open; the guard drops them even if the editor
    // throws.
    const auto emptied = qScopeGuard([this] {
        mtPersons.emptyTable();
        mtPersons.close();
    });
    PersonLinks.EditTerminarz(mtPersons);
}

void TfrmBrowsePerson::ExpDoUrlopBoClick()
{
    db::Dataset& persons = *DM1->tblPerson;
    if (!persons.isActive() || persons.isEmpty())
        return;
    {
        const ui::WaitCursor busy;
        FillPersons();
    }
    ++BusyCount;
    // The guard empties mtPersons when this method ends, so the receiver must do its work during
    // the emit. A queued connection would find the dataset closed.
    const auto done = qScopeGuard([this] {
        mtPersons.emptyTable();
        mtPersons.close();
        --BusyCount;
    });
    // The export reads mtPersons while the command runs.
    emit commandRequested(Command::LeaveBasisExport);
    activate();
}

void TfrmBrowsePerson::KalendarzeClick()
{
    db::Dataset& persons = *DM1->tblPerson;
    if (!persons.isActive() || persons.isEmpty())
        return;
    // The calendars get the grid itself, not a list of Ids, so mtPersons is not filled and the
    // marks are not cleared here.
    PersonLinks.CreateCalendarsForGrid(*DBPersonGrid);
}

void TfrmBrowsePerson::Zamknij1Click()
{
    close();
}

void TfrmBrowsePerson::spbExportClick()
{
    ExportGridToText(*DBPersonGrid);
}

void TfrmBrowsePerson::SortujNIPClick()
{
    sortBy(QStringLiteral("idxNIP"), 0, edtSzukajNazwisko, edtSzukajNIP);
}

void TfrmBrowsePerson::SortujNazwiskoClick()
{
    sortBy(QStringLiteral("idxNazwisko"), 2, edtSzukajNIP, edtSzukajNazwisko);
}

// The index sets the row order and also the key that searchChanged looks up, so the box shown must
// be the one belonging to `index`. The other box is hidden first, because hiding it moves the
// focus to the grid and the new box has to receive it last.
void TfrmBrowsePerson::sortBy(
    const QString& index, int column, QLineEdit* otherBox, QLineEdit* searchBox)
{
    {
        // Ordering thousands of employees anew takes seconds.
        const ui::WaitCursor busy;
        DM1->tblPerson->setIndexName(index);
    }
    DBPersonGrid->setSelectedIndex(column);
    hideSearchBox(otherBox);
    showSearchBox(searchBox);
}

void TfrmBrowsePerson::showSearchBox(QLineEdit* box)
{
    box->clear();
    box->show();
    // Without a default button Enter only ends the search; otherwise it would open the card of the
    // employee just found.
    setDefaultButton(nullptr);
    box->setFocus();
}

void TfrmBrowsePerson::hideSearchBox(QLineEdit* box)
{
    // Called more than once for a single closing: Enter raises two signals, and hiding the box
    // takes its focus and can raise editingFinished again. Later calls end here.
    if (box->isHidden())
        return;
    box->hide();
    DBPersonGrid->setFocus();
    // Only after the key that closed the box has gone: its Enter must not
    // press "&Edycja".
    QTimer::singleShot(0, this, [this] { setDefaultButton(bbtEdit); });
}

void TfrmBrowsePerson::searchChanged(const QString& text)
{
    // The text only moves to the nearest key; it never filters.
    db::TableDataset& persons = *DM1->tblPerson;
    if (persons.isActive())
        persons.findNearest({text});
}

void TfrmBrowsePerson::Timer1Timer()
{
    try {
        // A closed table is skipped rather than opened, as opening it is the task of FormActivate.
        if (DM1 && DM1->tblPerson->isActive())
            DM1->tblPerson->refresh();
    } catch (const std::exception&) {
        // The periodic refresh never reports; the next tick tries again.
    }
}

// Setting `key` to 0 marks the key as used up, so the grid does not act on it as well. Keys left
// unchanged go on to the grid.
void TfrmBrowsePerson::DBPersonGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Ctrl+Delete is swallowed, so that no deletion can start past the questions in UsunClick.
    if (key == Qt::Key_Delete && (shift & Qt::ControlModifier)) {
        key = 0;
        return;
    }
    // Qt reports the keypad modifier for keys of the numeric block, so it is let through;
    // otherwise the keypad's Enter would not open the menu.
    if (shift != Qt::NoModifier && shift != Qt::KeypadModifier)
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        key = 0;
        // The menu opens in the middle of the screen that shows the form. If the form has no
        // screen the primary one is used, and without any screen the menu opens at the origin.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
        break;
    }
    case Qt::Key_Space: {
        key = 0;
        db::Dataset& persons = *DM1->tblPerson;
        if (!persons.isActive() || persons.isEmpty())
            break;
        // The cursor moves on after marking, so pressing Space repeatedly marks one row after
        // another.
        DBPersonGrid->toggleCurrentRowMark();
        persons.next();
        break;
    }
    case Qt::Key_F3:
        key = 0;
        GridSearch1->Click();
        break;
    default:
        break;
    }
}

// On an empty or closed register there is nothing to edit, so a double click starts adding
// instead; the checks of rights are in the two methods called.
void TfrmBrowsePerson::DBPersonGridDblClick()
{
    db::Dataset& persons = *DM1->tblPerson;
    if (persons.isActive() && !persons.isEmpty())
        EditClick();
    else
        DodajClick();
}
