/*
 * Runs a modal picker of employees, contracts or payroll documents whose pages, row filters,
 * marking and accept action depend on the global FindPersonMode. A Choose method sets the mode,
 * runPicker builds and shows the form, FormCreate sets up the pages and opens their tables, and
 * WybierzClick passes the choice to a target, a dataset or the Applied flag. The mode must be set
 * before the form is built and stay unchanged while it is open, since filters and buttons keep
 * reading it. Results are read after the form closes but before it is freed, because FormDestroy
 * closes the tables.
 */
#include "hr/findperson.h"

#include "calendar/workingdays.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/widgets/gridsearch.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/reopen.h"
#include "hr/absences/absencelist.h"
#include "hr/cardcontext.h"
#include "hr/opcje.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/waitcursor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

// runPicker sets this for the time of one run and then puts back the earlier value, so a picker
// opened from within another one does not lose the outer pointer.
TfrmFindPerson* frmFindPerson = nullptr;

namespace {

const QString PersonIdField = QStringLiteral("Id");

// Absence kinds a firm of up to 20 people does not report as benefits it
// pays itself.
constexpr int SmallFirmHiddenKinds[] = {6, 13, 14, 16, 18, 19, 23, 24, 25, 26, 28, 29, 30, 31, 37};

// Whether the RSA of this firm leaves out absences of this kind.
bool hiddenFromSmallFirmRsa(int kind)
{
    // With chbOpcjePonizej20 off no kind is hidden. The list filter and the note on uncoded
    // absences both ask this function, so they agree on which kinds are left out.
    return CurrentFirmOptions.chbOpcjePonizej20
        && std::find(std::begin(SmallFirmHiddenKinds), std::end(SmallFirmHiddenKinds), kind)
        != std::end(SmallFirmHiddenKinds);
}

bool isRegistrationMode(int mode)
{
    // Modes 11 and 12 fall in this range, yet setupMode gives them a single choice without
    // marking, so WybierzClick fills their form from the current employee.
    return (mode >= 8 && mode <= 13) || mode == 18 || mode == 19 || mode == 21
        || (mode >= 23 && mode <= 25);
}

bool isReportMode(int mode)
{
    return (mode >= 14 && mode <= 17) || mode == 20 || mode == 22;
}

bool isDeclarationMode(int mode)
{
    return (mode >= 26 && mode <= 28) || mode == 31 || mode == 32;
}

bool isContractListMode(int mode)
{
    // In these modes the employee grid shows DM1's contract query instead of tblPerson, so the
    // current row of tblPerson says nothing about the row the user sees.
    return mode >= 5 && mode <= 7;
}

QDate firstOfWorkingMonth()
{
    // Callers add one month to get an exclusive upper limit. QDate carries the year, so December
    // 2023 gives 1 December 2023 up to, but not including, 1 January 2024.
    return QDate(A_Rok, A_Miesiac, 1);
}

// Runs the picker in the current FindPersonMode: `prepare` sets its targets
// before it is shown, `read` takes what the caller needs before it is freed;
// frmFindPerson holds it meanwhile.
template <class Prepare, class Read> ui::ModalResult runPicker(Prepare prepare, Read read)
{
    // The order of these two locals matters: they are destroyed in reverse, so frmFindPerson gets
    // its old value back before the form it pointed to is freed. This also holds when an exception
    // leaves the function.
    const ui::FormPtr<TfrmFindPerson> picker = ui::makeForm<TfrmFindPerson>();
    const QScopedValueRollback<TfrmFindPerson*> current(frmFindPerson, picker.get());
    prepare(*picker);
    const ui::ModalResult result = picker->showModal();
    // This runs after a cancelled dialog as well, so a reader must check Applied or the returned
    // result before it trusts what it took.
    read(*picker);
    return result;
}

// The picker in `mode`, for an editor that writes the employee itself: his Id
// when "Wybierz" accepted the choice.
std::optional<int> chooseAccepted(TFindPersonMode mode)
{
    // FormCreate and the filters read the mode, so it is set before the form is built. It is not
    // put back afterwards.
    FindPersonMode = mode;
    int id = 0;
    runPicker([](TfrmFindPerson&) {},
        [&](TfrmFindPerson& picker) {
            // Without an accepted choice id stays 0, the same value PersonId gives for a closed
            // table, and both end as an empty result.
            if (picker.Applied)
                id = picker.PersonId();
        });
    if (id == 0)
        return std::nullopt;
    return id;
}

} // namespace

// The constructor wires datasets, sources, widgets and events but opens no table; FormCreate and
// PageChange do that. The data sources must exist before buildComponents, because the grids are
// attached to them there.
TfrmFindPerson::TfrmFindPerson(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmFindPerson"));
    setWindowTitle(QStringLiteral("Wybierz Pracownika"));
    setBorderStyle(ui::BorderStyle::Sizeable);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    // These datasets share one database session. rxNieobecnosci is not among them, as it gets its
    // rows from qryNieobecnosci through loadFromDataset.
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    for (db::Dataset* dataset : std::initializer_list<db::Dataset*>{&tblPerson, &tblEtaty,
             &tblRachunki, &tblZlecenia, &qryNieobecnosci, &tblWlasciciele, &tblPodstawy})
        dataset->setSession(yd);
    tblPerson.setTableName(QStringLiteral("f0003Y&D.DB"));
    tblPerson.setIndexName(QStringLiteral("idxNazwisko"));
    tblPerson.setReadOnly(true);
    tblPerson.onFilterRecord = [this](db::Dataset& d) { return tblPersonFilterRecord(d); };
    tblPerson.setFiltered(true);
    tblZlecenia.setTableName(QStringLiteral("FZlec.DB"));
    tblRachunki.setTableName(QStringLiteral("FRach_YD.DB"));
    tblRachunki.setIndexName(QStringLiteral("idxDataRachunku"));
    tblRachunki.setReadOnly(true);
    // The name shown with a bill is looked up in tblZlecenia through the bill's IdUmowy. This is
    // why tblZlecenia is opened ahead of tblRachunki wherever both are opened.
    tblRachunki.addField(db::FieldDef::lookup(QStringLiteral("ImieNazwisko"), db::FieldType::String,
        QStringLiteral("IdUmowy"), &tblZlecenia, QStringLiteral("Id"),
        QStringLiteral("ImieNazwisko"), 50));
    tblRachunki.onFilterRecord = [this](db::Dataset& d) { return tblRachunkiFilterRecord(d); };
    tblRachunki.setFiltered(true);
    // The handler is set but filtering is not switched on here. rebuildNieobecnosci does that
    // after loading, and just for the RSA.
    rxNieobecnosci.onFilterRecord
        = [this](db::Dataset& d) { return rxNieobecnosciFilterRecord(d); };
    tblWlasciciele.setTableName(QStringLiteral("Wlasc.db"));
    tblWlasciciele.setReadOnly(true);
    tblPodstawy.setTableName(QStringLiteral("Podst.DB"));
    tblPodstawy.setIndexName(QStringLiteral("idxWlascicielRokMiesiac"));

    srcPerson = new db::DataSource(&tblPerson, this);
    srcEtaty = new db::DataSource(&tblEtaty, this);
    srcRachunki = new db::DataSource(&tblRachunki, this);
    srcNieobecnosci = new db::DataSource(&rxNieobecnosci, this);
    srcWlasciciele = new db::DataSource(&tblWlasciciele, this);
    srcFUmowy = new db::DataSource(DM1 ? DM1->qryFUmowy : nullptr, this);
    // The rows of tblPodstawy follow the current owner: its master field is the owner's Id.
    // PageChange therefore opens the owners first.
    tblPodstawy.setMasterSource(srcWlasciciele);
    tblPodstawy.setMasterFields(QStringLiteral("Id"));
    // Reading the ids on each opening keeps payrollIds_ in step with the query, whichever method
    // reopened it.
    tblEtaty.afterOpen = [this](db::Dataset&) { readPayrollIds(); };

    buildComponents();

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onDestroy = [this] { FormDestroy(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

TfrmFindPerson::~TfrmFindPerson() = default;

ui::DbGrid* TfrmFindPerson::makeGrid(QWidget* page, const char* name, db::DataSource* source)
{
    auto* grid = new ui::DbGrid(page);
    grid->setObjectName(QLatin1String(name));
    grid->setDataSource(source);
    grid->setReadOnly(true);
    // Each grid starts with marking on. FormCreate later sets it again for rdbgPerson alone, once
    // setupMode has decided whether one employee or several may be chosen.
    grid->setMultiSelect(true);
    grid->setMarkedColors(QColor(128, 255, 128), Qt::black);
    grid->onKeyDown
        = [this, grid](int& key, Qt::KeyboardModifiers shift) { GridKeyDown(grid, key, shift); };
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    return grid;
}

void TfrmFindPerson::buildComponents()
{
    pgcFindPerson = new QTabWidget(this);
    pgcFindPerson->setObjectName(QStringLiteral("pgcFindPerson"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->hide();
    auto page = [this](const char* name, const char* caption) {
        auto* widget = new QWidget;
        widget->setObjectName(QLatin1String(name));
        pgcFindPerson->addTab(widget, QString::fromUtf8(caption));
        return widget;
    };
    tsPracownicy = page("tsPracownicy", "Pracownicy");
    tsEtaty = page("tsEtaty", "Dok. Etatowe");
    tsZlecenia = page("tsZlecenia", "Dok. Zleceniowe");
    tsNieobecnosci = page("tsNieobecnosci", "Dok. Nieobecności / Przerwy w opłac. ZUS");
    tsWlasciciele = page("tsWlasciciele", "Właściciele");

    rdbgPerson = makeGrid(tsPracownicy, "rdbgPerson", srcPerson);
    rdbgPerson->setColor(palette().color(QPalette::ToolTipBase));
    rdbgEtaty = makeGrid(tsEtaty, "rdbgEtaty", srcEtaty);
    rdbgZlecenia = makeGrid(tsZlecenia, "rdbgZlecenia", srcRachunki);
    rdbgNieObecnosci = makeGrid(tsNieobecnosci, "rdbgNieObecnosci", srcNieobecnosci);
    rdbgWlasciciele = makeGrid(tsWlasciciele, "rdbgWlasciciele", srcWlasciciele);

    auto columns
        = [](ui::DbGrid* grid, std::initializer_list<std::pair<const char*, const char*>> list) {
              for (const auto& [field, title] : list)
                  grid->addColumn(QLatin1String(field), QString::fromUtf8(title));
          };
    columns(rdbgPerson,
        {{"NIP", "NIP"}, {"Nazwisko", "NAZWISKO"}, {"ImiePierwsze", "IMIĘ PIERWSZE"},
            {"ImieDrugie", "IMIĘ DRUGIE"}, {"DowodOsobisty", "D. OSOBISTY"}, {"Pesel", "PESEL"}});
    SetupEtatyColumns();
    columns(rdbgZlecenia,
        {{"NumerUmowy", "NR UMOWY"}, {"NumerRachunku", "NR RACHUNKU"},
            {"ImieNazwisko", "NAZWISKO IMIĘ"}, {"DataOd", "DATA OD"}, {"DataDo", "DATA DO"},
            {"DataRachunku", "DATA RACH."}, {"KodTyTuluUbezp", "TYTUŁ UMOWY"},
            {"Przychod", "PRZYCHÓD"}, {"Koszty", "KOSZTY"}, {"Dochod", "DOCHÓD"},
            {"Podatek", "PODATEK"}, {"Netto", "NETTO"}, {"Potracenie", "POTRĄCENIA"},
            {"SumaZUS", "KWOTA ZUS"}, {"Przelew", "PRZELEW"}, {"Wyplata", "WYPŁATA"}});
    columns(rdbgNieObecnosci,
        {{"NazwiskoImie", "NAZWISKO IMIĘ"}, {"TimeIn", "DATA OD"}, {"TimeOut", "DATA DO"},
            {"KodRSA", "KOD RSA"}, {"KwotaSwiadczenia", "KWOTA ŚWIAD."},
            {"KwotaObSw", "KWOTA OB. ŚWIAD."}});
    for (const char* date : {"TimeIn", "TimeOut"})
        rdbgNieObecnosci->columnByField(QLatin1String(date))->setWidth(90);
    columns(rdbgWlasciciele,
        {{"NIP", "NIP"}, {"Nazwisko", "NAZWISKO"}, {"ImiePierwsze", "IMIĘ PIERWSZE"},
            {"DowodOsobisty", "D. OSOBISTY"}, {"Pesel", "PESEL"}});
    // The name is not a column of the query. The onCalcFields handler set in rebuildNieobecnosci
    // fills it from the employee's id.
    rxNieobecnosci.addField(
        db::FieldDef::calculated(QStringLiteral("NazwiskoImie"), db::FieldType::String, 60));

    // The hint text in report modes contains the number of marked rows per page, so each change of
    // marks in one of the grids has to rebuild it.
    for (ui::DbGrid* grid :
        {rdbgPerson, rdbgEtaty, rdbgZlecenia, rdbgNieObecnosci, rdbgWlasciciele})
        connect(grid, &ui::DbGrid::marksChanged, this, [this] {
            if (isReportMode(FindPersonMode))
                showMarkedCounts();
        });
    for (ui::DbGrid* grid : {rdbgPerson, rdbgWlasciciele})
        grid->onDblClick = ui::guarded([this] {
            // A double click calls WybierzClick directly and not through the button, so the
            // button's disabled state has to be checked here. Otherwise an empty list could be
            // accepted.
            if (btnWybierz->isEnabled())
                WybierzClick();
        });
    // In the document grids only Ctrl with the left button marks.
    for (ui::DbGrid* grid : {rdbgEtaty, rdbgZlecenia, rdbgNieObecnosci})
        grid->onMouseDown = [](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
            return button == Qt::LeftButton && (shift & Qt::ControlModifier);
        };

    GridSearch6 = new TGridSearch(this);
    GridSearch6->setObjectName(QStringLiteral("GridSearch6"));
    GridSearch6->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch6->setGrid(rdbgPerson);

    edtNIP = new QLineEdit(this);
    edtNIP->setObjectName(QStringLiteral("edtNIP"));
    edtNazwisko = new QLineEdit(this);
    edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
    for (QLineEdit* box : {edtNIP, edtNazwisko}) {
        box->hide();
        // findNearest searches by the index in use, so what is typed has to match its key. The two
        // sort commands switch the index before they show their box.
        ui::connectGuarded(box, &QLineEdit::textChanged, this,
            [this](const QString& text) { tblPerson.findNearest({text}); });
        // Both signals may come for one Enter key. hideSearchBox ignores a box that is already
        // hidden, so the second call does nothing.
        connect(box, &QLineEdit::returnPressed, this, [this, box] { hideSearchBox(box); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { hideSearchBox(box); });
    }

    auto markButton = [this](const char* name, const char* hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QString::fromUtf8(hint));
        button->setAutoRaise(true);
        // A click on one of these buttons leaves the focus in the grid, so the user can go on
        // marking with the keyboard.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    btnZaznacz
        = markButton("btnZaznacz", "Zaznaczanie / odznaczanie bieżącej pozycji w tabeli (Spacja)");
    btnZaznacz->setText(QStringLiteral("±"));
    btnZaznaczWszystko = markButton("btnZaznaczWszystko", "Zaznacz wszystko (ctrl + A)");
    btnZaznaczWszystko->setText(QStringLiteral("+"));
    btnOdznaczWszystko = markButton("btnOdznaczWszystko", "Odznacz wszystko (-)");
    btnOdznaczWszystko->setText(QStringLiteral("-"));
    ui::on(btnZaznacz, &QToolButton::clicked, this, &TfrmFindPerson::MarkClick);
    ui::on(btnZaznaczWszystko, &QToolButton::clicked, this, &TfrmFindPerson::MarkAllClick);
    ui::on(btnOdznaczWszystko, &QToolButton::clicked, this, &TfrmFindPerson::UnmarkAllClick);

    btnWybierz = new ui::Button(QStringLiteral("&Wybierz"), this);
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    btnEdycja = new ui::Button(QStringLiteral("&Edycja"), this);
    btnEdycja->setObjectName(QStringLiteral("btnEdycja"));
    btnDodaj = new ui::Button(QStringLiteral("&Dodaj"), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnZamknij = new ui::Button(QStringLiteral("&Zamknij"), this, ui::ModalResult::Cancel);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    setDefaultButton(btnWybierz);
    setCancelButton(btnZamknij);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmFindPerson::WybierzClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmFindPerson::EdycjaClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmFindPerson::DodajClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Wybierz1 = ui::addMenuItem(PopupMenu1, "Wybierz1", "&Wybierz", {}, this,
        &TfrmFindPerson::WybierzClick, Qt::WindowShortcut);
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", "&Edycja", QKeySequence(Qt::Key_F2), this,
        &TfrmFindPerson::EdycjaClick, Qt::WindowShortcut);
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", "&Dodaj", QKeySequence(Qt::Key_Insert), this,
        &TfrmFindPerson::DodajClick, Qt::WindowShortcut);
    PopupMenu1->addSeparator();
    SortujNIP1 = ui::addMenuItem(PopupMenu1, "SortujNIP1", "Sortuj wg N&IP", {}, this,
        &TfrmFindPerson::SortByNIPClick, Qt::WindowShortcut);
    SortujNazwisko1 = ui::addMenuItem(PopupMenu1, "SortujNazwisko1", "Sortuj wg  &Nazwiska", {},
        this, &TfrmFindPerson::SortByNazwiskoClick, Qt::WindowShortcut);
    Selekcja1 = PopupMenu1->addMenu(QStringLiteral("Selekcja"));
    Selekcja1->setObjectName(QStringLiteral("Selekcja1"));
    ZaznaczWszystko1 = ui::addMenuItem(Selekcja1, "ZaznaczWszystko1", "Zaznacz wszystko",
        QKeySequence(Qt::CTRL | Qt::Key_A), this, &TfrmFindPerson::MarkAllClick,
        Qt::WindowShortcut);
    OdznaczWszystko1 = ui::addMenuItem(Selekcja1, "OdznaczWszystko1", "Odznacz wszystko",
        QKeySequence(Qt::CTRL | Qt::Key_O), this, &TfrmFindPerson::UnmarkAllClick,
        Qt::WindowShortcut);
    OdznaczWszystko1->setToolTip(QStringLiteral("Odznacz wszystko (-)"));
    PopupMenu1->addSeparator();
    Zamknij1 = PopupMenu1->addAction(QStringLiteral("&Zamknij"));
    Zamknij1->setObjectName(QStringLiteral("Zamknij1"));
    connect(
        Zamknij1, &QAction::triggered, this, [this] { setModalResult(ui::ModalResult::Cancel); });
    for (ui::DbGrid* grid :
        {rdbgPerson, rdbgEtaty, rdbgZlecenia, rdbgNieObecnosci, rdbgWlasciciele}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grids share one menu. A scroll area reports the position in viewport coordinates, so
        // it is the viewport that maps it to the screen.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
        });
    }
    // This is connected after the pages and buttons exist. The first added tab already emits
    // currentChanged, and PageChange ends in UpdateButtons, which needs the buttons and menu items
    // made above.
    ui::connectGuarded(
        pgcFindPerson, &QTabWidget::currentChanged, this, [this](int) { PageChange(); });

    auto* top = new QHBoxLayout;
    top->addWidget(btnZaznacz);
    top->addWidget(btnZaznaczWszystko);
    top->addWidget(btnOdznaczWszystko);
    top->addWidget(edtNIP);
    top->addWidget(edtNazwisko);
    top->addStretch();
    top->addWidget(GridSearch6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btnWybierz, btnEdycja, btnDodaj, btnZamknij})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblInfo);
    layout->addWidget(pgcFindPerson, 1);
    layout->addLayout(buttons);
    resize(760, 440);
}

int TfrmFindPerson::PersonId() const
{
    // The id comes from tblPerson whatever the grid shows, and is 0 while the table is closed. For
    // the row on display in the contract list use GridPersonId.
    return tblPerson.isActive() ? tblPerson.fieldByName(PersonIdField).asInteger() : 0;
}

QVariant TfrmFindPerson::GridPersonId() const
{
    // The dataset is asked from the grid, so this follows the switch to the contract query, where
    // the employee's id is in PRAC_ID and Id would not name the employee. No open dataset or no
    // row gives an invalid QVariant.
    db::Dataset* rows = rdbgPerson->dataset();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    return rows
        ->fieldByName(
            rdbgPerson->dataSource() == srcFUmowy ? QStringLiteral("PRAC_ID") : PersonIdField)
        .value();
}

void TfrmFindPerson::SetAllowEditAdd(bool allow)
{
    if (allow == AllowEditAdd)
        return;
    AllowEditAdd = allow;
    btnEdycja->setEnabled(allow);
    btnDodaj->setEnabled(allow);
}

// ---- creation ----

void TfrmFindPerson::FormCreate()
{
    // The filter and the edit permission are reset here, so a caller that wants other values sets
    // them on the finished form, as ChooseContract does in its prepare step.
    PersonIdFilter = 0;
    SetAllowEditAdd(true);
    pgcFindPerson->setCurrentWidget(tsPracownicy);
    if (DM1)
        DM1->PersonFilterMode = 1;
    rdbgPerson->setDataSource(srcPerson);

    // For these two browse kinds the mode given by the caller is replaced by a plain single
    // choice. It has to happen before setupMode, which derives the pages from the mode.
    if (BrowseKind == bkPity_8b_Browse || BrowseKind == bkPity_11_Browse) {
        multiSelectPerson_ = false;
        FindPersonMode = fpmPlain;
    } else if (BrowseKind == bkZUS_ZglUbezp_Browse) {
        DocDataSet = DmPrcGetEditSrc();
    } else if (BrowseKind == bkZUS_RozlUbezp_Browse) {
        DmPrcGetDataSetMatrix();
        DocDataSet = DataSetMatrix[1];
    }
    setupMode();
    // setupMode may have cleared multiSelectPerson_, so the grid takes the value after it and not
    // before.
    rdbgPerson->setMultiSelect(multiSelectPerson_);

    // The contracts and bills are opened only if their page can be seen or the mode works with
    // them. The list puts tblZlecenia first because the bills' name lookup and filter read from
    // it.
    if (isPageShown(tsZlecenia) || FindPersonMode == fpmZlecenia) {
        for (db::Dataset* dataset :
            std::initializer_list<db::Dataset*>{&tblZlecenia, &tblRachunki}) {
            dataset->close();
            dataset->setFolder(FirmDbPath);
            dataset->open();
        }
    }
    // In mode fpmEtat the payroll rows are needed even without their page: the employee filter
    // leaves out whoever already has one.
    if (isPageShown(tsEtaty) || FindPersonMode == fpmEtat)
        rebuildEtaty();
    if (isPageShown(tsNieobecnosci))
        rebuildNieobecnosci();
    // The employees are opened last because their filter uses payrollIds_, filled when tblEtaty
    // opens. While tblEtaty is closed HasNoPayrollRow is false, so in mode fpmEtat an earlier
    // opening would give an empty list.
    tblPerson.close();
    tblPerson.setFolder(FirmDbPath);
    tblPerson.open();
}

void TfrmFindPerson::showPages(std::initializer_list<QWidget*> pages)
{
    // Without a shown page, "Pracownicy" is displayed without its tab. The
    // first page stays visible throughout, so that it stays the current one.
    for (QWidget* page : {tsPracownicy, tsEtaty, tsZlecenia, tsNieobecnosci, tsWlasciciele})
        pgcFindPerson->setTabVisible(pgcFindPerson->indexOf(page),
            page == tsPracownicy || std::find(pages.begin(), pages.end(), page) != pages.end());
    pgcFindPerson->setCurrentWidget(tsPracownicy);
    pgcFindPerson->tabBar()->setVisible(pages.size() > 0);
}

bool TfrmFindPerson::isPageShown(QWidget* page) const
{
    // FormCreate asks this before the form is on screen, when isVisible would still be false;
    // isVisibleTo gives the answer for a shown form. The tab bar must be tested too, since the tab
    // of "Pracownicy" stays visible even when showPages got no page.
    return pgcFindPerson->tabBar()->isVisibleTo(pgcFindPerson)
        && pgcFindPerson->isTabVisible(pgcFindPerson->indexOf(page));
}

// Turns the mode into pages, marking, date limits and hint text. It must run before the tables are
// opened, because FormCreate asks isPageShown which of them are needed and the bill filter uses
// the date limits. The first matching branch wins, so modes 11 and 12 end as single choices.
void TfrmFindPerson::setupMode()
{
    const int mode = FindPersonMode;
    if ((mode >= 1 && mode <= 4) || mode == 33 || mode == 11 || mode == 12) {
        showPages({tsPracownicy});
        multiSelectPerson_ = false;
        HideMarkButtons();
        if (mode == fpmZastepstwo && DM1)
            DM1->PersonFilterMode = 5;
    } else if (isContractListMode(mode)) {
        showPages({tsPracownicy});
        multiSelectPerson_ = false;
        HideMarkButtons();
        if (DM1) {
            // Closing first makes the query read the contracts again, so one added since the last
            // use is listed.
            DM1->qryFUmowy->close();
            DM1->qryFUmowy->open();
            rdbgPerson->setDataSource(srcFUmowy);
        }
        // The list holds contracts, not employees: whoever has none is not
        // in it, dismissed or not, and the user must know where to add one.
        const QString document = mode == fpmSwiadectwoPracy
            ? QStringLiteral("Świadectwo pracy wystawia się do umowy o pracę.")
            : QStringLiteral("Dokument dotyczy umowy o pracę.");
        lblInfo->setText(document
            + QStringLiteral(" Lista pokazuje umowy zapisane w „Dokumenty” › „Umowy o Pracę” "
                             "(bez pracowników archiwalnych). Pracownika, którego tu nie ma, "
                             "najpierw tam dodaj jego umowę o pracę."));
        lblInfo->show();
    } else if (mode == 14 || mode == 16 || mode == 22) {
        // Both limits are midnights and the upper one is exclusive. For December 2023 they are 1
        // December 2023 0:00 and 1 January 2024 0:00, so a bill of 31 December passes and one of 1
        // January does not.
        DateMin = QDateTime(firstOfWorkingMonth(), QTime(0, 0));
        DateMax = QDateTime(firstOfWorkingMonth().addMonths(1), QTime(0, 0));
        if (mode == 14)
            showPages({tsPracownicy, tsEtaty, tsZlecenia, tsWlasciciele});
        else
            showPages({tsPracownicy, tsEtaty, tsZlecenia});
        ShowMarkButtons();
        showMarkedCounts();
    } else if (mode == 17) {
        showPages({tsPracownicy, tsNieobecnosci});
        // showPages always makes "Pracownicy" the current page, so the switch to the absences has
        // to come after it.
        pgcFindPerson->setCurrentWidget(tsNieobecnosci);
        ShowMarkButtons();
        showMarkedCounts();
    } else if (mode == fpmTerminarz) {
        showPages({tsPracownicy});
    } else {
        showPages({});
    }
    // Marking has no use where one employee is chosen for an editor.
    const bool selection = !(mode >= 1 && mode <= 4);
    // Hiding the submenu is not enough: its two commands have the shortcuts Ctrl+A and Ctrl+O,
    // which are stopped by disabling the commands themselves.
    Selekcja1->menuAction()->setVisible(selection);
    Selekcja1->setEnabled(selection);
    ZaznaczWszystko1->setEnabled(selection);
    OdznaczWszystko1->setEnabled(selection);
}

void TfrmFindPerson::showMarkedCounts()
{
    // "Wybierz" adds the marked rows of every page, not the current row: the
    // counts say what will go into the report before it is pressed.
    QStringList counts;
    // Pages that are not shown are skipped, so the text names just what the user can reach, for
    // example "Pracownicy: 2, Dok. Etatowe: 0, Dok. Zleceniowe: 1".
    const std::pair<QWidget*, ui::DbGrid*> pages[]
        = {{tsPracownicy, rdbgPerson}, {tsEtaty, rdbgEtaty}, {tsZlecenia, rdbgZlecenia},
            {tsNieobecnosci, rdbgNieObecnosci}, {tsWlasciciele, rdbgWlasciciele}};
    for (const auto& [page, grid] : pages)
        if (isPageShown(page))
            counts << QStringLiteral("%1: %2")
                          .arg(pgcFindPerson->tabText(pgcFindPerson->indexOf(page)))
                          .arg(grid->markedCount());
    QString text = QStringLiteral("„Wybierz” doda do raportu wszystkie zaznaczone pozycje ze "
                                  "wszystkich zakładek (zaznaczone – %1).")
                       .arg(counts.join(QStringLiteral(", ")));
    // A bill is listed only when its contract is settled on this report.
    if (isPageShown(tsZlecenia))
        text
            += QStringLiteral(" Rachunki miesiąca są na liście, gdy ich umowa ma rozliczenie „%1”.")
                   .arg(FindPersonMode == fpmRZA ? QStringLiteral("RZA")
                                                 : QStringLiteral("RCA / RNA"));
    // The note on uncoded absences is empty outside the RSA. In the RSA it is known only after
    // rebuildNieobecnosci, which calls this method again to add it.
    lblInfo->setText(text + uncodedAbsences_);
    lblInfo->show();
}

void TfrmFindPerson::rebuildEtaty()
{
    // The query is closed before its folder, text and parameters change; the opening at the end
    // then refills payrollIds_ through afterOpen.
    tblEtaty.close();
    tblEtaty.setFolder(FirmDbPath);
    const int mode = FindPersonMode;
    if (mode == fpmRCA || mode == fpmRNA) {
        SetupEtatyColumns();
        // The rows of the months whose lists were issued in the working month;
        // a month with several lists gives each row once.
        tblEtaty.setSql(QStringList{QStringLiteral("SELECT d1.* FROM \"F0001Y&D.DB\" d1"),
            QStringLiteral("WHERE EXISTS (SELECT 1 FROM \"F0012Y&D.DB\" d"),
            QStringLiteral("  WHERE (d.DataWystawienia >= :aDataMin)"),
            QStringLiteral("  AND (d.DataWystawienia < :aDataMax)"),
            QStringLiteral("  AND (d1.Miesiac = d.Miesiac) AND (d1.Rok = d.Rok))"),
            QStringLiteral("ORDER BY d1.ImieNazwisko")});
        // The limits apply to the date of issue, not to the month of the payroll. With December as
        // the working month, a November list issued on 5 December brings in the November rows.
        tblEtaty.setParam(QStringLiteral("aDataMin"), firstOfWorkingMonth());
        tblEtaty.setParam(QStringLiteral("aDataMax"), firstOfWorkingMonth().addMonths(1));
    } else {
        // Other modes take the payroll rows of the working month itself, with no regard to when a
        // list was issued.
        tblEtaty.setSql(QStringList{QStringLiteral("SELECT * FROM \"F0001Y&D\""),
            QStringLiteral("WHERE (Miesiac = :aMiesiac) AND (Rok = :aRok)"),
            QStringLiteral("ORDER BY ImieNazwisko")});
        tblEtaty.setParam(QStringLiteral("aMiesiac"), A_Miesiac);
        tblEtaty.setParam(QStringLiteral("aRok"), A_Rok);
    }
    tblEtaty.open();
}

void TfrmFindPerson::rebuildNieobecnosci()
{
    qryNieobecnosci.close();
    qryNieobecnosci.setFolder(FirmDbPath);
    // The absences settled on the lists issued in the working month; a month
    // with several lists gives each absence once.
    qryNieobecnosci.setSql(QStringList{
        QStringLiteral(
            "SELECT d1.IDPracownika, d1.TimeIn, d1.TimeOut, d1.TypDnia, d1.OpisWyjatku,"),
        QStringLiteral(
            "  d1.DniPracIlosc, d1.DniNieObIlosc, d1.MiesiacRozLicz, d1.RokRozliczenia,"),
        QStringLiteral("  d1.KodRSA, d1.ID, d1.SrOdMiesiac, d1.SrOdRok, d1.KwotaSwiadczenia,"),
        QStringLiteral("  d1.KwotaObSw"), QStringLiteral("FROM \"F0011Y&D.db\" d1"),
        QStringLiteral("WHERE EXISTS (SELECT 1 FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("  WHERE (d.DataWystawienia >= :aDataMin)"),
        QStringLiteral("  AND (d.DataWystawienia < :aDataMax)"),
        QStringLiteral("  AND (d1.MiesiacRozLicz = d.Miesiac) AND (d1.RokRozliczenia = d.Rok))"),
        QStringLiteral("ORDER BY d1.IDPracownika")});
    qryNieobecnosci.setParam(QStringLiteral("aDataMin"), firstOfWorkingMonth());
    qryNieobecnosci.setParam(QStringLiteral("aDataMax"), firstOfWorkingMonth().addMonths(1));
    qryNieobecnosci.open();

    // The employee's name of each absence, empty for an id without employee.
    QHash<int, QString> names;
    // The names are read once into a hash, so that the calculated field and the note below need no
    // query per absence.
    db::QueryDataset people(QStringLiteral("qryNames"));
    people.setSession(qryNieobecnosci.session());
    people.setFolder(FirmDbPath);
    people.setSql(QStringLiteral("SELECT Id, Nazwisko, ImiePierwsze FROM \"f0003Y&D\""));
    people.open();
    for (people.first(); !people.eof(); people.next())
        names.insert(people.fieldByName(QStringLiteral("Id")).asInteger(),
            people.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
                + people.fieldByName(QStringLiteral("ImiePierwsze")).asString());
    // The handler keeps its own copy of the names. It is called long after this method has
    // returned, so a reference to the local hash would be left dangling.
    rxNieobecnosci.onCalcFields = [names](db::Dataset& d) {
        d.fieldByName(QStringLiteral("NazwiskoImie"))
            .setAsString(names.value(d.fieldByName(QStringLiteral("IDPracownika")).asInteger()));
    };

    // Filtering stays off until the note is made: the RSA filter hides absences without a code,
    // which are the very rows noteUncodedAbsences has to find.
    rxNieobecnosci.setFiltered(false);
    if (rxNieobecnosci.isActive())
        rxNieobecnosci.emptyTable();
    rxNieobecnosci.loadFromDataset(qryNieobecnosci);
    noteUncodedAbsences(names);
    // From here on the RSA list holds coded absences alone; other modes show what was loaded. The
    // walk for the note left the cursor at the end, so the next line goes back to the first row.
    rxNieobecnosci.setFiltered(FindPersonMode == fpmRSA);
    rxNieobecnosci.first();
    if (isReportMode(FindPersonMode))
        showMarkedCounts();
}

void TfrmFindPerson::noteUncodedAbsences(const QHash<int, QString>& names)
{
    // The old note is dropped before the mode is tested, so a mode other than the RSA never shows
    // one. The caller must have loaded rxNieobecnosci and switched its filter off.
    uncodedAbsences_.clear();
    if (FindPersonMode != fpmRSA)
        return;
    const AbsenceReasons reasons
        = AbsenceReasons::load(*qryNieobecnosci.session(), DictionaryDbPath);
    QStringList absences;
    for (rxNieobecnosci.first(); !rxNieobecnosci.eof(); rxNieobecnosci.next()) {
        const auto field = [this](const char* name) -> db::Field& {
            return rxNieobecnosci.fieldByName(QLatin1String(name));
        };
        // Leave or a business trip is never reported, and asks for no code.
        const int kind = field("TypDnia").asInteger();
        // What remains are absences missing from the list for want of a code alone. A coded one is
        // skipped as it is already listed, and a kind hidden for a small firm would stay out even
        // with a code.
        if (!field("KodRSA").asString().trimmed().isEmpty() || !RodzajDoRsa(kind)
            || hiddenFromSmallFirmRsa(kind))
            continue;
        const QString name = names.value(field("IDPracownika").asInteger());
        const QString reason = reasons.shownName(kind);
        // An id without an employee is written as "(bez pracownika)" and a kind without a name
        // loses its quoted part, so the absence is still reported with its dates.
        absences << QStringLiteral("%1 %2 – %3%4")
                        .arg(name.isEmpty() ? QStringLiteral("(bez pracownika)") : name,
                            sys::formatDate(field("TimeIn").asDate()),
                            sys::formatDate(field("TimeOut").asDate()),
                            reason.isEmpty() ? QString() : QStringLiteral(" „%1”").arg(reason));
    }
    if (absences.isEmpty())
        return;
    uncodedAbsences_ = QStringLiteral(
        " Nieobecności bez kodu świadczenia / przerwy nie ma na liście: %1. Kod nieobecności "
        "wpisuje się na karcie pracownika (zakładka „Nieobecności”, „Edycja”, pole „Kod "
        "świadczenia / przerwy”); nowa nieobecność bierze go z przyczyny nieobecności "
        "(„Kartoteki” › „Przyczyny Nieobecności”, pole „Kod nieobecności w RSA”).")
                           .arg(absences.join(QStringLiteral("; ")));
}

void TfrmFindPerson::SetupEtatyColumns()
{
    // The columns are cleared first because this runs more than once: when the form is built and
    // again on each rebuild for the RCA or RNA. Without it they would be added twice.
    rdbgEtaty->clearColumns();
    const std::pair<const char*, const char*> columns[] = {{"ImieNazwisko", "NAZWISKO IMIĘ"},
        {"PlacaZasadnicza", "PŁACA ZAS."}, {"PotracenieChorobowe", "POTR. CHOR."},
        {"WynChorobowe", "WYN. CHOROB."}, {"SredniaZaUrlop", "ŚR. ZA URLOP"},
        {"EkwiwalentZaUrlop", "EKWIWAL."}, {"KosztyUzyskSuma", "K. UZYSKU"},
        {"UlgaZaliczki", "U. ZALICZKI"}, {"Dochod", "DOCHÓD"}, {"Podatek", "PODATEK"},
        {"SumaZUS", "KWOTA ZUS"}, {"PrzelewWyplaty", "PRZELEW"}, {"Wyplata", "WYPŁATA"}};
    for (const auto& [field, title] : columns)
        rdbgEtaty->addColumn(QLatin1String(field), QString::fromUtf8(title));
}

void TfrmFindPerson::readPayrollIds()
{
    // The rows are read by their number and not by stepping the dataset through them. The set is
    // emptied first, so no id of an earlier month or folder remains.
    payrollIds_.clear();
    for (int row = 0, count = tblEtaty.rowCount(); row < count; ++row)
        payrollIds_.insert(
            tblEtaty.valueAt(row, tblEtaty.fieldByName(QStringLiteral("Pracownik")).index())
                .toInt());
}

// ---- filters ----

bool TfrmFindPerson::HasNoPayrollRow(int id)
{
    // The set is read from the open query, so the lookup itself cannot fail.
    return tblEtaty.isActive() && !payrollIds_.contains(id);
}

bool TfrmFindPerson::tblPersonFilterRecord(db::Dataset& DataSet)
{
    auto flag
        = [&](const char* name) { return DataSet.fieldByName(QLatin1String(name)).asBoolean(); };
    // Department 1 stands for the whole firm: with it the test passes for each employee, whatever
    // his own department.
    const bool department
        = A_Dzial == 1 || DataSet.fieldByName(QStringLiteral("Dzial")).asInteger() == A_Dzial;
    const bool notArchived = !flag("Archiwum");
    const int id = DataSet.fieldByName(PersonIdField).asInteger();
    switch (FindPersonMode) {
    case fpmEtat:
        // An employee is offered for the payroll if he is marked as "Etat", belongs to the
        // department, is not archived and has no row in tblEtaty yet.
        return department && flag("Etat") && HasNoPayrollRow(id) && notArchived;
    case fpmZlecenia:
        return department && flag("Zlecenie") && notArchived;
    // With department 1 this lets everyone through, archived employees included.
    case fpmPerson:
        // The payroll-row test belongs to a chosen department only.
        return A_Dzial == 1 || (department && HasNoPayrollRow(id) && notArchived);
    case fpmUmowaOprace:
    case fpmZastepstwo:
        return department && flag("Etat") && notArchived;
    default:
        // The other modes show the whole table, archived employees too.
        return true;
    }
}

bool TfrmFindPerson::tblRachunkiFilterRecord(db::Dataset& DataSet)
{
    const QDateTime date(DataSet.fieldByName(QStringLiteral("DataRachunku")).asDate(), QTime(0, 0));
    if (!(DateMin <= date && date < DateMax))
        return false;
    // This is the position of the option to test in the contract's OpcjeZlec text. It stays 0 in
    // modes that do not sort bills by settlement, and then the date alone decides.
    int position = 0;
    if (FindPersonMode == fpmRCA || FindPersonMode == fpmRNA)
        position = 6;
    else if (FindPersonMode == fpmRZA)
        position = 7;
    if (position == 0)
        return true;
    // The option belongs to the contract, not to the bill, so it is looked up through IdUmowy.
    // tblZlecenia must be open by now.
    const QVariant options = tblZlecenia.lookup(QStringLiteral("Id"),
        {DataSet.fieldByName(QStringLiteral("IdUmowy")).value()}, QStringLiteral("OpcjeZlec"));
    const QString text = options.toString();
    // The length is tested first, so OptionSet never gets a text of 250 characters or fewer. A
    // bill whose contract is not found gives an empty text and is left out as well.
    return text.size() > 250 && OptionSet(text, position);
}

bool TfrmFindPerson::rxNieobecnosciFilterRecord(db::Dataset& DataSet)
{
    if (FindPersonMode != fpmRSA)
        return true;
    // Only absences filed with an RSA code.
    if (DataSet.fieldByName(QStringLiteral("KodRSA")).asString().trimmed().isEmpty())
        return false;
    // A coded absence can still be dropped here, when the firm's options exclude its kind.
    return !hiddenFromSmallFirmRsa(DataSet.fieldByName(QStringLiteral("TypDnia")).asInteger());
}

// ---- activation, pages, buttons ----

void TfrmFindPerson::FormActivate()
{
    UpdateButtons();
    // Column 1 is "Nazwisko", in line with the index idxNazwisko that the constructor chose for
    // the list.
    rdbgPerson->setSelectedIndex(1);
    // Grids on the other pages are not visible, so the loop focuses the one on the current page.
    for (ui::DbGrid* grid : {rdbgPerson, rdbgZlecenia, rdbgEtaty, rdbgNieObecnosci})
        if (grid->isVisible() && grid->isEnabled())
            grid->setFocus();
}

void TfrmFindPerson::PageChange()
{
    QWidget* page = pgcFindPerson->currentWidget();
    if (page == tsEtaty) {
        rdbgEtaty->setDataSource(srcEtaty);
        // FormCreate may have run this query already. It is built here only if it is still closed,
        // which spares a second run each time the page is entered.
        if (!tblEtaty.isActive())
            rebuildEtaty();
    } else if (page == tsZlecenia) {
        // The contracts go first here too, since the bills look up names and options in them.
        ReopenOnFolder(tblZlecenia, FirmDbPath);
        ReopenOnFolder(tblRachunki, FirmDbPath);
    } else if (page == tsWlasciciele) {
        // The owners are the master of tblPodstawy and so are reopened before it.
        ReopenOnFolder(tblWlasciciele, FirmDbPath);
        ReopenOnFolder(tblPodstawy, FirmDbPath);
    }
    UpdateButtons();
}

void TfrmFindPerson::UpdateButtons()
{
    // The flags start as false and are raised for the current page, so a document page without
    // rows leaves the three commands off.
    bool edycja = false;
    bool dodaj = false;
    bool wybierz = false;
    auto hasRows = [](db::Dataset& d) { return d.isActive() && !d.isEmpty(); };
    QWidget* page = pgcFindPerson->currentWidget();
    const int mode = FindPersonMode;
    if (page == tsPracownicy) {
        dodaj = true;
        if (isContractListMode(mode) && DM1) {
            db::QueryDataset& contracts = *DM1->qryFUmowy;
            // The filter is set here and not in FormCreate because the caller supplies the id
            // after the form is built. An id of 15 gives "PRAC_ID = 15"; 0 leaves the contracts of
            // all employees in the list.
            if (PersonIdFilter != 0) {
                contracts.setFilter(QStringLiteral("PRAC_ID = %1").arg(PersonIdFilter));
                contracts.setFiltered(true);
            }
            AllowEditAdd = false;
            if (hasRows(contracts))
                edycja = dodaj = wybierz = true;
        } else if (mode == fpmZlecenia) {
            if (tblPerson.isActive()) {
                dodaj = false;
                wybierz = true;
            }
            if (!hasRows(tblPerson))
                wybierz = dodaj = false;
        } else if (hasRows(tblPerson)) {
            // When there are employees the form offers choosing one. With an empty list dodaj
            // keeps its true from above, so the first employee can be added if AllowEditAdd
            // permits it.
            dodaj = false;
            wybierz = true;
        }
    } else if (page == tsEtaty) {
        wybierz = hasRows(tblEtaty);
    } else if (page == tsZlecenia) {
        wybierz = hasRows(tblRachunki);
    } else if (page == tsNieobecnosci) {
        wybierz = hasRows(rxNieobecnosci);
    } else {
        // The owners' page keeps the buttons as they are.
        edycja = btnEdycja->isEnabled();
        dodaj = btnDodaj->isEnabled();
        wybierz = btnWybierz->isEnabled();
    }
    dodaj = dodaj && AllowEditAdd;
    edycja = edycja && AllowEditAdd;
    // Buttons and menu items change together. The items carry the shortcuts F2 and Insert, so a
    // disabled button alone would leave its command reachable from the keyboard.
    btnWybierz->setEnabled(wybierz);
    Wybierz1->setEnabled(wybierz);
    btnDodaj->setEnabled(dodaj);
    Dodaj1->setEnabled(dodaj);
    btnEdycja->setEnabled(edycja);
    Edycja1->setEnabled(edycja);
    if (!dodaj && !edycja)
        AllowEditAdd = false;
}

// ---- "Wybierz" ----

bool TfrmFindPerson::hasDuplicate(db::TableDataset& table, const QString& field, int id)
{
    // The table and its index are remembered for RestoreIndexAndClose, which has to follow each
    // check: the table belongs to DM1 and is used elsewhere too.
    checkedTable_ = &table;
    savedIndex_ = table.indexName();
    ReopenOnFolder(table, FirmDbPath);
    // The lookup asks for the very field it searches by, so a null result means that no row has
    // this id.
    return !table.lookup(field, {id}, field).isNull();
}

void TfrmFindPerson::RestoreIndexAndClose(const QString& indexName)
{
    // Without DM1 no table was checked and there is nothing to restore.
    if (checkedTable_)
        checkedTable_->setIndexName(indexName);
    checkedTable_ = nullptr;
    // Applied decides the result, so a refused duplicate also closes the picker, as cancelled,
    // instead of letting the user pick again.
    setModalResult(Applied ? ui::ModalResult::OK : ui::ModalResult::Cancel);
}

void TfrmFindPerson::WybierzClick()
{
    const int mode = FindPersonMode;
    const int id = PersonId();
    QWidget* page = pgcFindPerson->currentWidget();
    switch (mode) {
    case fpmEtat:
        // A second payroll row in the month is refused outright, while the two modes below let the
        // user confirm a second contract.
        if (DM1 && hasDuplicate(*DM1->tblEtaty, QStringLiteral("Pracownik"), id)) {
            ShowInformation(QStringLiteral("Pracownik ten posiada już umowę w tym miesiącu"));
        } else {
            Applied = tblPerson.isActive() && !tblPerson.isEmpty();
        }
        RestoreIndexAndClose(savedIndex_);
        return;
    case fpmZlecenia:
        // The question appears only if a duplicate was found. Without DM1 there is nothing to
        // compare with, and the choice is accepted straight away.
        if (!DM1 || !hasDuplicate(*DM1->tblZlecenia, QStringLiteral("Pracownik"), id)
            || AskConfirmation(QStringLiteral("Pracownik ten posiada już umowę w tym miesiącu. "
                                              "Czy chcesz dodać nową ?"),
                   2)
                == ui::MsgButton::Yes)
            Applied = tblPerson.isActive() && !tblPerson.isEmpty();
        RestoreIndexAndClose(savedIndex_);
        return;
    case fpmUmowaOprace:
        // Applied is set inside ApplyToUmowa here, so a "no" to the question leaves it false and
        // the picker closes as cancelled.
        if (!DM1 || !hasDuplicate(*DM1->tblUmowy, QStringLiteral("IDPracownika"), id)
            || AskConfirmation(
                   QStringLiteral("Pracownik ten posiada już umowę.Czy chcesz dodać nową ?"), 2)
                == ui::MsgButton::Yes)
            ApplyToUmowa();
        RestoreIndexAndClose(savedIndex_);
        return;
    case fpmZastepstwo:
        if (UmowaTarget)
            UmowaTarget->SetReplacedPerson(id);
        break;
    case fpmTerminarz:
        AddSelectedToTerminarz();
        break;
    default:
        if (isRegistrationMode(mode)) {
            // The marks are counted on the current page alone. With at least one marked row the
            // whole group is passed on; with none a single form is filled from the current
            // employee.
            ui::DbGrid* grid = page == tsEtaty ? rdbgEtaty
                : page == tsZlecenia           ? rdbgZlecenia
                                               : rdbgPerson;
            if (grid->markedCount() > 0)
                AddZgloszeniaGroup();
            else
                FillZgloszenieFromPerson();
        } else if (isReportMode(mode)) {
            AddRaportyGroup();
        } else if (isDeclarationMode(mode)) {
            ApplyToDeklaracja();
        }
        break;
    }
    // The modes that do not return above close with OK and leave Applied alone. Their callers must
    // therefore look at the dialog's result.
    setModalResult(ui::ModalResult::OK);
}

void TfrmFindPerson::ApplyToUmowa()
{
    // Applied stays false when there is no target or no employee, and ChooseForUmowa then reports
    // that nothing was set.
    if (!UmowaTarget || !tblPerson.isActive() || tblPerson.isEmpty())
        return;
    UmowaTarget->SetPersonId(PersonId());
    Applied = true;
}

void TfrmFindPerson::ApplyToDeklaracja()
{
    // For these two browse kinds the dataset at entry 1 is moved to the chosen employee's row. The
    // pointer is tested before isActive is called on it.
    if ((BrowseKind == bkPity_2_Browse || BrowseKind == bkPity_12_Browse) && DataSetMatrix[1]
        && DataSetMatrix[1]->isActive())
        DataSetMatrix[1]->locate(QStringLiteral("ID"), PersonId());
}

void TfrmFindPerson::AddSelectedToTerminarz()
{
    if (!TargetPersons || rdbgPerson->markedCount() == 0)
        return;
    db::Dataset& target = *TargetPersons;
    // Both datasets stop refreshing their controls until the method ends. The loop moves tblPerson
    // from mark to mark, which would otherwise make the grid jump with it.
    const db::ControlsDisabled quietPersons(tblPerson);
    const db::ControlsDisabled quietTarget(target);
    const ui::WaitCursor wait;
    for (int i = 0; i < rdbgPerson->markedCount(); ++i) {
        // This moves tblPerson to the marked row, so that PersonId and the fields copied below
        // belong to it.
        rdbgPerson->gotoMarked(i);
        if (!target.isActive())
            target.open();
        const int id = PersonId();
        // Whoever is already in the target is skipped. With 4, 7 and 9 marked and 7 present, 4 and
        // 9 are added, and a second run adds nobody.
        if (!target.lookup(QStringLiteral("id_osoba"), {id}, QStringLiteral("id_osoba")).isNull())
            continue;
        target.append();
        target.fieldByName(QStringLiteral("id_osoba")).setAsInteger(id);
        target.fieldByName(QStringLiteral("nazwisko"))
            .setAsString(tblPerson.fieldByName(QStringLiteral("Nazwisko")).asString());
        target.fieldByName(QStringLiteral("imie"))
            .setAsString(tblPerson.fieldByName(QStringLiteral("ImiePierwsze")).asString());
        target.fieldByName(QStringLiteral("pesel"))
            .setAsString(tblPerson.fieldByName(QStringLiteral("Pesel")).asString());
        target.post();
    }
}

void TfrmFindPerson::FillZgloszenieFromPerson()
{
    // The target receives the picker itself and takes the rows from it. Without a target this and
    // the two group methods do nothing, but WybierzClick still closes with OK.
    if (ZusTarget)
        ZusTarget->FillZgloszenieFromPerson(*this);
}

void TfrmFindPerson::AddZgloszeniaGroup()
{
    if (ZusTarget)
        ZusTarget->AddZgloszeniaGroup(*this);
}

void TfrmFindPerson::AddRaportyGroup()
{
    if (ZusTarget)
        ZusTarget->AddRaportyGroup(*this);
}

// ---- marking, keys, search ----

ui::DbGrid* TfrmFindPerson::activeGrid() const
{
    QWidget* page = pgcFindPerson->currentWidget();
    if (page == tsEtaty)
        return rdbgEtaty;
    if (page == tsZlecenia)
        return rdbgZlecenia;
    if (page == tsNieobecnosci)
        return rdbgNieObecnosci;
    if (page == tsWlasciciele)
        return rdbgWlasciciele;
    // "Pracownicy" is the answer for any other page, which also covers the modes that show no
    // tabs.
    return rdbgPerson;
}

void TfrmFindPerson::MarkClick()
{
    ui::DbGrid* grid = activeGrid();
    db::Dataset* dataset = grid->dataset();
    if (!grid->multiSelect() || !dataset || !dataset->isActive() || dataset->isEmpty())
        return;
    // Marking steps on to the next row, so repeated clicks mark a run of rows. The space bar does
    // the same in GridKeyDown.
    grid->toggleCurrentRowMark();
    dataset->next();
}

void TfrmFindPerson::MarkAllClick()
{
    ui::DbGrid* grid = activeGrid();
    // Marking everything is refused in a single-choice grid, where the shortcut or the button
    // could otherwise create marks.
    if (grid->multiSelect() && grid->dataset() && grid->dataset()->isActive())
        grid->markAll();
}

void TfrmFindPerson::UnmarkAllClick()
{
    activeGrid()->clearMarks();
}

void TfrmFindPerson::ShowMarkButtons()
{
    for (QToolButton* button : {btnZaznacz, btnZaznaczWszystko, btnOdznaczWszystko})
        button->show();
}

void TfrmFindPerson::HideMarkButtons()
{
    for (QToolButton* button : {btnZaznacz, btnZaznaczWszystko, btnOdznaczWszystko})
        button->hide();
}

void TfrmFindPerson::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in a search box is left to the box, whose returnPressed hides it and gives the
        // focus back to the list.
        if (edtNIP->hasFocus() || edtNazwisko->hasFocus())
            return;
        // Elsewhere Enter opens the menu in the middle of the primary screen. Setting the key to 0
        // marks it as used up, so it does not also press the default button.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        PopupMenu1->popup(screen.center());
        key = 0;
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmFindPerson::GridKeyDown(ui::DbGrid* grid, int& key, Qt::KeyboardModifiers shift)
{
    // The document grids always take over the keys. The employees and the owners both follow the
    // setting of rdbgPerson, so in a single choice those two keep the grid's normal keyboard
    // behaviour.
    const bool swallowing
        = grid != rdbgPerson && grid != rdbgWlasciciele ? true : rdbgPerson->multiSelect();
    // These keys have work to do outside the grid: Enter opens the menu, F2 and Insert are menu
    // shortcuts, Tab moves the focus, and Ctrl combinations include marking everything.
    if (!swallowing || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
        || key == Qt::Key_Tab || key == Qt::Key_F2 || key == Qt::Key_Insert
        || (shift & Qt::ControlModifier))
        return;
    db::Dataset* dataset = grid->dataset();
    const bool rows = dataset && dataset->isActive() && !dataset->isEmpty();
    // A page is the number of rows that fit: 400 pixels with rows of 20 give 20. The inner limit
    // prevents a division by zero when the row height is 0, and the outer one makes the key move
    // at least one row in a very low grid.
    const int page = std::max(1, grid->viewport()->height() / std::max(1, grid->rowHeight(0)));
    switch (key) {
    case Qt::Key_Space:
        if (rows) {
            grid->toggleCurrentRowMark();
            dataset->next();
        }
        break;
    case Qt::Key_PageUp:
        if (rows)
            dataset->moveBy(-page);
        break;
    case Qt::Key_PageDown:
        if (rows)
            dataset->moveBy(page);
        break;
    case Qt::Key_Home:
        if (rows)
            dataset->first();
        break;
    case Qt::Key_End:
        if (rows)
            dataset->last();
        break;
    case Qt::Key_Up:
        if (rows)
            dataset->prior();
        break;
    case Qt::Key_Down:
        if (rows)
            dataset->next();
        break;
    case Qt::Key_F3:
        SearchInGrid();
        break;
    default:
        break;
    }
    // The grid never handles a key itself here.
    key = 0;
}

void TfrmFindPerson::SearchInGrid()
{
    // GridSearch6 is bound to the employee grid, so F3 does nothing on the other pages.
    if (pgcFindPerson->currentWidget() == tsPracownicy)
        GridSearch6->Click();
}

void TfrmFindPerson::showSearchBox(QLineEdit* box)
{
    // Without a default button, Enter in the box ends the search instead of accepting an employee.
    // hideSearchBox makes "Wybierz" the default again.
    setDefaultButton(nullptr);
    box->clear();
    box->show();
    box->setFocus();
}

void TfrmFindPerson::hideSearchBox(QLineEdit* box)
{
    // Hiding the box takes its focus away, which can emit editingFinished and call this method
    // again. The test stops that second call, and also keeps a box that was never shown from
    // moving the focus.
    if (!box->isVisible())
        return;
    box->hide();
    rdbgPerson->setFocus();
    setDefaultButton(btnWybierz);
}

void TfrmFindPerson::SortByNIPClick()
{
    // The index is switched before the box appears, because findNearest compares the typed text
    // with the key of the index in use.
    tblPerson.setIndexName(QStringLiteral("idxNIP"));
    rdbgPerson->setSelectedIndex(0);
    // The other box is hidden first. Done the other way round, hiding it would move the focus to
    // the grid and restore the default button, undoing what showSearchBox has just set.
    hideSearchBox(edtNazwisko);
    showSearchBox(edtNIP);
}

void TfrmFindPerson::SortByNazwiskoClick()
{
    tblPerson.setIndexName(QStringLiteral("idxNazwisko"));
    rdbgPerson->setSelectedIndex(1);
    hideSearchBox(edtNIP);
    showSearchBox(edtNazwisko);
}

// ---- the card ----

void TfrmFindPerson::openCard(bool add)
{
    if (!AllowEditAdd)
        return;
    ++BusyCount;
    // The position is remembered because the refresh below may move it. An empty or closed table
    // gives an invalid bookmark, and then no row is sought.
    const db::Bookmark position
        = tblPerson.isActive() && !tblPerson.isEmpty() ? tblPerson.bookmark() : db::Bookmark();
    // The guard lowers the counter on a normal return and also when the card or the refresh
    // throws, so the picker does not stay counted as busy.
    const auto done = qScopeGuard([] { --BusyCount; });
    ShowPersonCard(add, QLatin1Char('F'));
    tblPerson.refresh();
    // The refreshed table may no longer contain the old row, so the bookmark is tested again
    // before it is used.
    if (position.isValid() && tblPerson.bookmarkValid(position))
        tblPerson.gotoBookmark(position);
    // An employee added in the card may be the first one in the list, which changes the commands
    // on offer.
    UpdateButtons();
    rdbgPerson->setFocus();
}

void TfrmFindPerson::EdycjaClick()
{
    openCard(false);
}

void TfrmFindPerson::DodajClick()
{
    openCard(true);
}

// ---- destruction and the callers' entries ----

void TfrmFindPerson::FormDestroy()
{
    tblEtaty.close();
    tblPerson.close();
    tblRachunki.close();
    tblZlecenia.close();
    // The contract query belongs to DM1 and outlives the picker. A PRAC_ID filter left on it would
    // silently narrow the list for its next user.
    if (DM1) {
        DM1->qryFUmowy->close();
        DM1->qryFUmowy->setFilter(QString());
        DM1->qryFUmowy->setFiltered(false);
    }
}

std::optional<int> TfrmFindPerson::ChooseForEtat()
{
    return chooseAccepted(fpmEtat);
}

std::optional<int> TfrmFindPerson::ChooseForZlecenie()
{
    return chooseAccepted(fpmZlecenia);
}

std::optional<int> TfrmFindPerson::ChooseForDeclaration(TFindPersonMode mode)
{
    FindPersonMode = mode;
    int id = 0;
    // The declaration modes do not set Applied, so the dialog's result decides here, unlike in
    // chooseAccepted.
    const ui::ModalResult result = runPicker(
        [](TfrmFindPerson&) {}, [&](TfrmFindPerson& picker) { id = picker.PersonId(); });
    // OK alone is not enough: an id of 0 means that there was no employee to take.
    if (result != ui::ModalResult::OK || id == 0)
        return std::nullopt;
    return id;
}

bool TfrmFindPerson::ChooseForUmowa(EmploymentContractTarget& target)
{
    FindPersonMode = fpmUmowaOprace;
    bool applied = false;
    // The picker holds just a pointer to the target. That is sound because runPicker returns only
    // after the dialog has closed and been freed.
    runPicker([&](TfrmFindPerson& picker) { picker.UmowaTarget = &target; },
        [&](TfrmFindPerson& picker) { applied = picker.Applied; });
    return applied;
}

void TfrmFindPerson::ChooseReplacedPerson(EmploymentContractTarget& target)
{
    // Mode 33 narrows DM1's employee filter for its list; the editor's own
    // lists keep theirs.
    std::optional<QScopedValueRollback<int>> filterMode;
    // The value must be saved before runPicker, as building the form already changes it:
    // FormCreate writes 1 and setupMode then 5. The optional is there because without DM1 there is
    // no variable to restore.
    if (DM1)
        filterMode.emplace(DM1->PersonFilterMode);
    FindPersonMode = fpmZastepstwo;
    runPicker(
        [&](TfrmFindPerson& picker) { picker.UmowaTarget = &target; }, [](TfrmFindPerson&) {});
}

std::optional<TfrmFindPerson::ChosenContract> TfrmFindPerson::ChooseContract(
    TFindPersonMode mode, int personIdFilter, bool allowEditAdd)
{
    FindPersonMode = mode;
    std::optional<ChosenContract> chosen;
    const ui::ModalResult result = runPicker(
        [&](TfrmFindPerson& picker) {
            // Both are set on the finished form because FormCreate resets them. UpdateButtons
            // applies the id as a filter when the form is activated.
            picker.PersonIdFilter = personIdFilter;
            picker.SetAllowEditAdd(allowEditAdd);
        },
        [&](TfrmFindPerson&) {
            // The contract is copied out while the form still exists, since FormDestroy closes
            // this query. Without a current row chosen stays empty, even after OK.
            db::QueryDataset* contracts = DM1 ? DM1->qryFUmowy : nullptr;
            if (!contracts || !contracts->isActive() || contracts->isEmpty())
                return;
            auto field = [&](const char* name) -> db::Field& {
                return contracts->fieldByName(QLatin1String(name));
            };
            chosen = ChosenContract{field("PRAC_ID").asInteger(), field("ID").asInteger(),
                field("IMIE_1").asString(), field("NAZWISKO").asString()};
        });
    // The reader has filled chosen after a cancelled dialog too, so the result decides whether the
    // caller gets it.
    if (result != ui::ModalResult::OK)
        return std::nullopt;
    return chosen;
}
