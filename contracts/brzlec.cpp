/*
 * Shows the contracts of one period in a grid, the bills of the current contract in a second grid,
 * and the dialog that picks the filter. Filter mode, date range and sort choice are kept in the
 * window; RebuildLocalZlec turns them into a query, and each row change leads to ContractScrolled,
 * which refreshes the name, the bill total and the marks. The bills table comes from a shared
 * dataset matrix and follows the contract through a master link, which linkBills must set up again
 * after an editor has run. Printing is not done here: the menu items emit commandRequested and
 * leave the work to listeners.
 */
#include "contracts/brzlec.h"

#include "admin/formprofile.h"
#include "admin/qvuser.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/gridsearch.h"
#include "common/widgets/qvfilterbutton.h"
#include "contracts/billinfo.h"
#include "contracts/editzlec.h"
#include "contracts/zlecenie.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/collation.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

// The destructor resets this pointer only if it still refers to the window being destroyed, so a
// newer window registered here is not lost.
TfrmBrowseZlec* frmBrowseZlec = nullptr;

using sys::Currency;

// ---- the filter dialog ----

TfrmDlgZlecFiltr::TfrmDlgZlecFiltr(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDlgZlecFiltr"));
    setWindowTitle(QStringLiteral("Ustawienie filtra"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    auto* page = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Filtr zleceń : "), this);
    auto* layout = new QVBoxLayout(group);
    rbMiesiac = new QRadioButton(
        QStringLiteral("Umowy, które obowiązują w bieżącym miesiącu (domyślnie)"), group);
    rbZakres
        = new QRadioButton(QStringLiteral("Umowy, które obowiązują w podanym zakresie dat"), group);
    rbDawny = new QRadioButton(QStringLiteral("Wcześniejszy sposób filtrowania"), group);
    rbDawny->setToolTip(
        QStringLiteral("Do wersji 2.31 były wyświetlana te umowy, które zostały dodane\nw "
                       "aktualnym miesiącu. Bez względu na daty umowy i rachunku."));
    edtOd = new ui::DateEdit(group);
    edtOd->setObjectName(QStringLiteral("edtOd"));
    edtDo = new ui::DateEdit(group);
    edtDo->setObjectName(QStringLiteral("edtDo"));
    layout->addWidget(rbMiesiac);
    layout->addWidget(rbZakres);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Od :"), group));
    dates->addWidget(edtOd);
    dates->addWidget(new QLabel(QStringLiteral("Do :"), group));
    dates->addWidget(edtDo);
    layout->addLayout(dates);
    layout->addWidget(rbDawny);
    page->addWidget(group);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    page->addLayout(buttons);
    setCancelButton(btnAnuluj);
    // clicked comes only from the user, not from setChecked, so SetMode and onShow call
    // UpdateDates themselves.
    for (QRadioButton* radio : {rbMiesiac, rbZakres, rbDawny})
        QObject::connect(radio, &QRadioButton::clicked, this, [this] { UpdateDates(); });
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmDlgZlecFiltr::btnOKClick);
    QObject::connect(btnAnuluj, &QPushButton::clicked, this,
        [this] { setModalResult(ui::ModalResult::Cancel); });
    onShow = [this] { UpdateDates(); };
}

// Returns 0 for the current month, 1 for the date range and 2 for the earlier way of filtering.
// The same numbers are kept in FilterMode, handed to ZlecFilterWhere and stored in the settings,
// so they must not be renumbered in one place alone.
int TfrmDlgZlecFiltr::Mode() const
{
    return rbZakres->isChecked() ? 1 : rbDawny->isChecked() ? 2 : 0;
}

// Any value other than 1 or 2 selects the current month, which makes 0 the fallback as well as the
// default.
void TfrmDlgZlecFiltr::SetMode(int mode)
{
    (mode == 1 ? rbZakres : mode == 2 ? rbDawny : rbMiesiac)->setChecked(true);
    UpdateDates();
}

// The dates can be edited only in range mode; in the other modes they stay visible with their
// values, so switching back to the range brings them up again.
void TfrmDlgZlecFiltr::UpdateDates()
{
    edtOd->setEnabled(rbZakres->isChecked());
    edtDo->setEnabled(rbZakres->isChecked());
}

// Both dates are required only in range mode. A missing one gives a message and returns without
// setting a modal result, which leaves the dialog open for the user to complete.
void TfrmDlgZlecFiltr::btnOKClick()
{
    if (rbZakres->isChecked()) {
        if (edtOd->isEmpty()) {
            ShowInformation(QStringLiteral("Proszę wybrać datę początkową"));
            return;
        }
        if (edtDo->isEmpty()) {
            ShowInformation(QStringLiteral("Proszę wybrać datę końcową"));
            return;
        }
    }
    setModalResult(ui::ModalResult::OK);
}

// ---- the browser ----

TfrmBrowseZlec::TfrmBrowseZlec(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
    , qryZlecenia(new db::QueryDataset(QStringLiteral("qrylocalZlec")))
{
    // The build order matters: grids and buttons first, then the signal handlers, then the stored
    // settings, and only then the first query, so that this query already uses the restored filter
    // and dates.
    setObjectName(QStringLiteral("frmBrowseZlec"));
    setWindowTitle(QStringLiteral("Dokumenty - [ Umowy Zlecenie i o Dzieło ]"));
    BrowseKind = bkZlecenia;
    UstawRozmiarOkna();
    // The default range is the whole accounting month. For year 2024 and month 2, first is
    // 2024-02-01; one month later is 2024-03-01, and one day back gives 2024-02-29, so month
    // lengths and leap years need no table.
    const QDate first(A_Rok, A_Miesiac, 1);
    RangeOd = first;
    RangeDo = first.addMonths(1).addDays(-1);

    qryZlecenia->setSession(db::Session::find(QStringLiteral("YD")));
    qryZlecenia->setFolder(FirmDbPath);
    dsrBrowse->setDataset(qryZlecenia);
    DBGrid1 = grdBrowse;
    DBGrid1->setMultiSelect(true);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const std::pair<const char*, const char*> columns[]
        = {{"NumerUmowy", "NR UMOWY"}, {"ImieNazwisko", "NAZWISKO IMIĘ"}, {"DataOd", "DATA OD"},
            {"DataDo", "DATA DO"}, {"NazwaUmowy", "TYTUŁ UMOWY"}, {"Przychod", "WARTOŚĆ"}};
    // Field names are plain ASCII, while the titles hold Polish letters and therefore have to be
    // decoded as UTF-8.
    for (const auto& [field, title] : columns)
        DBGrid1->addColumn(QLatin1String(field), QString::fromUtf8(title));

    // The matrix has to be requested before slot 4 is read. The cast yields null if the slot is
    // empty or holds another kind of dataset, and the window then refuses to open, because nearly
    // every later method uses tblRachunki without testing it.
    DmPrcGetDataSetMatrix();
    tblRachunki = dynamic_cast<db::TableDataset*>(DataSetMatrix[4]);
    if (!tblRachunki)
        RaiseError(QStringLiteral("Brak zbiorów danych umów zleceń."));
    dsBills = new db::DataSource(tblRachunki, this);
    grdRachunki = new ui::DbGrid(pnlClient);
    grdRachunki->setObjectName(QStringLiteral("grdRachunki"));
    grdRachunki->setDataSource(dsBills);
    grdRachunki->setMultiSelect(true);
    grdRachunki->setReadOnly(true);
    grdRachunki->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const std::pair<const char*, const char*> billColumns[]
        = {{"NumerRachunkuUser", "NR RACH."}, {"DataRachunku", "DATA RACH."},
            {"Przychod", "PRZYCHÓD"}, {"Koszty", "KOSZTY"}, {"Dochod", "DOCHÓD"},
            {"Podatek", "PODATEK"}, {"Netto", "NETTO"}, {"Potracenie", "POTRĄCENIA"},
            {"ZUS", "KWOTA ZUS"}, {"Przelew", "PRZELEW"}, {"Wyplata", "WYPŁATA"}};
    for (const auto& [field, title] : billColumns)
        grdRachunki->addColumn(QLatin1String(field), QString::fromUtf8(title));
    auto* splitter = new QSplitter(pnlClient);
    auto* contracts = new QWidget(splitter);
    auto* contractsLayout = new QVBoxLayout(contracts);
    contractsLayout->setContentsMargins(0, 0, 0, 0);
    // The contract grid was created by the base form; giving it a new parent moves it into the
    // left pane of the splitter, with the name label below it.
    DBGrid1->setParent(contracts);
    contractsLayout->addWidget(DBGrid1);
    lblImieNazwisko = new QLabel(contracts);
    lblImieNazwisko->setObjectName(QStringLiteral("lblImieNazwisko"));
    contractsLayout->addWidget(lblImieNazwisko);
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(grdRachunki);
    auto* info = new QHBoxLayout;
    QGroupBox* contractInfo = BillInfoPanel(QStringLiteral("INFORMACJE DO UMOWY"), dsrBrowse,
        {{"Data :", "Dataod"}, {"Wartość :", "Przychod"}}, side);
    contractInfo->setObjectName(QStringLiteral("pnlInfoUmowa"));
    lblSumaRach = new QLabel(contractInfo);
    lblSumaRach->setObjectName(QStringLiteral("lblSumaRach"));
    lblSumaRach->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The cast is unchecked and relies on BillInfoPanel giving its group box a QFormLayout. If
    // that panel gets another kind of layout, this line must change with it.
    static_cast<QFormLayout*>(contractInfo->layout())
        ->addRow(QStringLiteral("Suma rach. :"), lblSumaRach);
    info->addWidget(contractInfo, 0, Qt::AlignTop);
    QGroupBox* billInfo = BillInfoPanel(QStringLiteral("INFORMACJE DO RACHUNKU"), dsBills,
        {{"Koszty :", "Koszty"}, {"Dochód :", "Dochod"}, {"Podatek :", "Podatek"},
            {"Netto :", "Netto"}, {"Składki ZUS :", "SumaZUS"}, {"Przelew :", "Przelew"},
            {"Wypłata :", "Wyplata"}},
        side);
    billInfo->setObjectName(QStringLiteral("pnlInfoRachunek"));
    info->addWidget(billInfo);
    sideLayout->addLayout(info);
    pnlClient->layout()->addWidget(splitter);

    auto* top = new QHBoxLayout(pnlTop);
    QvFilterButton1 = new TQvFilterButton(pnlTop);
    QvFilterButton1->setObjectName(QStringLiteral("QvFilterButton1"));
    sbSortNr = new QToolButton(pnlTop);
    sbSortNr->setText(QStringLiteral("Sortuj wg N&r"));
    sbSortNr->setToolTip(QStringLiteral("Sortowanie umów wg numeru umowy"));
    sbSortNazwisko = new QToolButton(pnlTop);
    sbSortNazwisko->setText(QStringLiteral("Sortuj wedug &Nazwiska"));
    sbSortNazwisko->setToolTip(QStringLiteral("Sortowanie umów wg Nazwiska"));
    // Auto-exclusive buttons with the same parent behave like radio buttons, so exactly one sort
    // order is shown as pressed. The pressed state is only display; the query reads SortByNumber.
    for (QToolButton* b : {sbSortNr, sbSortNazwisko}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    sbSortNr->setChecked(true);
    edtSzukajNr = new QLineEdit(pnlTop);
    edtSzukajNr->setObjectName(QStringLiteral("edtSzukajNr"));
    edtSzukajNazwisko = new QLineEdit(pnlTop);
    edtSzukajNazwisko->setObjectName(QStringLiteral("edtSzukajNazwisko"));
    auto* sortNr = new QVBoxLayout;
    sortNr->addWidget(sbSortNr);
    sortNr->addWidget(edtSzukajNr);
    auto* sortNazwisko = new QVBoxLayout;
    sortNazwisko->addWidget(sbSortNazwisko);
    sortNazwisko->addWidget(edtSzukajNazwisko);
    // The search boxes stay hidden until a double click on the sort button above them. Enter hides
    // the box and returns to the grid on the row found; loss of focus hides it through
    // eventFilter.
    for (QLineEdit* edit : {edtSzukajNr, edtSzukajNazwisko}) {
        edit->hide();
        edit->installEventFilter(this);
        // textEdited reports typing only, so clearing the box in showSearch does not start a
        // search and the current row stays where it is.
        ui::connectGuarded(edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { SearchNearest(text); });
        QObject::connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            edit->hide();
            DBGrid1->setFocus();
        });
    }
    sbSortNr->installEventFilter(this);
    sbSortNazwisko->installEventFilter(this);
    GridSearch1 = new TGridSearch(pnlTop);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->setGrid(DBGrid1);
    btnEksport = new QToolButton(pnlTop);
    btnEksport->setObjectName(QStringLiteral("btnEksport"));
    btnEksport->setText(QStringLiteral("Eksport"));
    btnEksport->setToolTip(QStringLiteral("Eksport do zbioru tekstowego"));
    ui::connectGuarded(
        btnEksport, &QToolButton::clicked, this, [this] { ExportGridToText(*DBGrid1); });

    // The print commands.
    const auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // Builds a slot for one command. The inner lambda copies the command, so it stays valid long
    // after request has gone out of scope with the constructor.
    const auto request
        = [this](Command command) { return [this, command] { emit commandRequested(command); }; };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuDodaj = action(PopupMenu1, "mnuDodaj", QStringLiteral("&Dodaj"));
    mnuEdycja = action(PopupMenu1, "mnuEdycja", QStringLiteral("&Edycja"));
    mnuUsun = action(PopupMenu1, "mnuUsun", QStringLiteral("&Usuń"));
    PopupMenu1->addSeparator();
    mnuWydruki = PopupMenu1->addMenu(QStringLiteral("&Wydruki"));
    mnuWydruki->setObjectName(QStringLiteral("mnuWydruki"));
    mnuUmowaZlecenie = mnuWydruki->addMenu(QStringLiteral("&Umowa Zlecenie"));
    mnuUmowaDzielo = mnuWydruki->addMenu(QStringLiteral("U&mowa o Dzieło"));
    mnuEdytorSzablonow
        = action(mnuWydruki, "mnuEdytorSzablonow", QStringLiteral("&Edytor szablonów"));
    QMenu* selection = PopupMenu1->addMenu(QStringLiteral("Selekcja"));
    mnuZaznaczWszystko
        = action(selection, "mnuZaznaczWszystko", QStringLiteral("Zaznacz wszystko"));
    mnuZaznaczWszystko->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuOdznaczWszystko
        = action(selection, "mnuOdznaczWszystko", QStringLiteral("Odznacz wszystko"));
    mnuOdznaczWszystko->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    PopupMenu1->addSeparator();
    mnuZamknij = action(PopupMenu1, "mnuZamknij", QStringLiteral("&Zamknij"));
    ui::on(mnuDodaj, &QAction::triggered, this, &TfrmBrowseZlec::btnDodajClick);
    ui::on(mnuEdycja, &QAction::triggered, this, &TfrmBrowseZlec::btnEdycjaClick);
    ui::on(mnuUsun, &QAction::triggered, this, &TfrmBrowseZlec::btnUsunClick);
    QObject::connect(mnuZaznaczWszystko, &QAction::triggered, this, [this] { DBGrid1->markAll(); });
    QObject::connect(
        mnuOdznaczWszystko, &QAction::triggered, this, [this] { DBGrid1->clearMarks(); });
    QObject::connect(mnuZamknij, &QAction::triggered, this, [this] { close(); });

    btnWydruki = new QToolButton(pnlTop);
    btnWydruki->setObjectName(QStringLiteral("btnWydruki"));
    btnWydruki->setText(QStringLiteral("Wydruki"));
    btnWydruki->setPopupMode(QToolButton::InstantPopup);
    pmWydruki = new QMenu(btnWydruki);
    pmUmowaZlecenie = pmWydruki->addMenu(QStringLiteral("&Umowa Zlecenie"));
    pmUmowaDzielo = pmWydruki->addMenu(QStringLiteral("U&mowa o Dzieło"));
    pmEdytorSzablonow = action(pmWydruki, "pmEdytorSzablonow", QStringLiteral("&Edytor szablonów"));
    btnWydruki->setMenu(pmWydruki);
    for (QAction* editor : {mnuEdytorSzablonow, pmEdytorSzablonow})
        QObject::connect(
            editor, &QAction::triggered, this, request(Command::ContractTemplateEditor));

    btnRachunki = new QToolButton(pnlClient);
    btnRachunki->setObjectName(QStringLiteral("btnRachunki"));
    btnRachunki->setText(QStringLiteral("Wydruki"));
    btnRachunki->setPopupMode(QToolButton::InstantPopup);
    pmRachunki = new QMenu(btnRachunki);
    Rachunek2 = action(pmRachunki, "Rachunek2", QStringLiteral("&Rachunek"));
    RachunekDzielo2
        = action(pmRachunki, "RachunekDzielo2", QStringLiteral("Rachunek do umowy o dzieło"));
    Przelewwypaty2 = action(pmRachunki, "Przelewwypaty2", QStringLiteral("Przelew wypłaty"));
    btnRachunki->setMenu(pmRachunki);
    // Position 0 puts the button above the bills grid, which was added to this layout earlier.
    sideLayout->insertWidget(0, btnRachunki, 0, Qt::AlignLeft);
    QObject::connect(Rachunek2, &QAction::triggered, this, request(Command::PrintBills));
    QObject::connect(
        RachunekDzielo2, &QAction::triggered, this, request(Command::PrintSpecificWorkBills));
    QObject::connect(Przelewwypaty2, &QAction::triggered, this, request(Command::PayoutTransfers));

    top->addWidget(QvFilterButton1);
    top->addLayout(sortNr);
    top->addLayout(sortNazwisko);
    top->addWidget(GridSearch1);
    top->addWidget(btnEksport);
    top->addWidget(btnWydruki);
    top->addStretch();
    bbtEdit->setText(QStringLiteral("&Edycja"));
    for (ui::Button* b : {bbtEdit, bbtDodaj, bbtUsun})
        b->show();

    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseZlec::btnDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseZlec::btnEdycjaClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseZlec::btnUsunClick);
    ui::on(QvFilterButton1, &QToolButton::clicked, this, &TfrmBrowseZlec::QvFilterButton1Click);
    ui::connectGuarded(sbSortNr, &QToolButton::clicked, this, [this] {
        SortByNumber = true;
        RebuildLocalZlec();
    });
    ui::connectGuarded(sbSortNazwisko, &QToolButton::clicked, this, [this] {
        SortByNumber = false;
        RebuildLocalZlec();
    });
    // Each move in the contract list recalculates the total. The guarded connection is used for
    // handlers that may run queries, as the sort buttons do too.
    ui::connectGuarded(
        dsrBrowse, &db::DataSource::currentRowChanged, this, [this] { ContractScrolled(); });
    DBGrid1->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { DBGrid1KeyDown(key, shift); };
    grdRachunki->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { grdRachunkiKeyDown(key, shift); };
    // A double click opens the current contract, or starts a new one when the list is empty. It
    // does not look at the button states, so the handlers have to deal with the user's rights
    // themselves.
    DBGrid1->onDblClick = [this] {
        if (qryZlecenia->isActive() && !qryZlecenia->isEmpty())
            btnEdycjaClick();
        else
            btnDodajClick();
    };
    // Needed so that eventFilter sees the bills grid receive focus and can drop the marks in the
    // contract grid.
    grdRachunki->installEventFilter(this);
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    onDeactivate = [this] { FormDeactivate(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };

    // Settings are kept per user. Without a user identifier the profile is never opened here, the
    // defaults set above remain, and nothing is restored.
    if (CurrentUser && !CurrentUser->Identyfikator.isEmpty()) {
        const QString ident = CurrentUser->Identyfikator;
        OpenFormProfile(ident, mYD, ident, Settings.IniFileName);
        Settings.IniSection = QStringLiteral("Browse zlecenia");
        Settings.add(
            QStringLiteral("QvFilterButton1.Tag"), [this] { return QString::number(FilterMode); },
            [this](const QString& v) {
                // Text that is not a number, or a number outside 0 to 2, leaves FilterMode as it
                // was. A stored "1" selects the range, while "7" or "abc" is ignored.
                bool ok = false;
                const int mode = v.toInt(&ok);
                if (ok && mode >= 0 && mode <= 2)
                    FilterMode = mode;
            });
        Settings.add(
            QStringLiteral("QvFilterButton1.Active"),
            [this] {
                return QvFilterButton1->Active() ? QStringLiteral("True") : QStringLiteral("False");
            },
            [this](const QString& v) { QvFilterButton1->SetActive(v == QLatin1String("True")); });
        // A kept date that does not read becomes today.
        auto date = [](QDate& target) {
            // The reference is captured by reference and so binds to the member itself, RangeOd or
            // RangeDo, not to the parameter of the outer lambda. The returned function can
            // therefore be called later, as Restore does.
            return [&target](const QString& v) {
                const QDate read = QDate::fromString(v, Qt::ISODate);
                target = read.isValid() ? read : sys::today();
            };
        };
        Settings.add(
            QStringLiteral("dtpOd.Date"), [this] { return RangeOd.toString(Qt::ISODate); },
            date(RangeOd));
        Settings.add(
            QStringLiteral("dtpDo.Date"), [this] { return RangeDo.toString(Qt::ISODate); },
            date(RangeDo));
        Settings.add(
            QStringLiteral("dsRachunki.Enabled"),
            [this] {
                // Only the exact text "False" disables the bills grid when read back; any other
                // value leaves it usable.
                return grdRachunki->isEnabled() ? QStringLiteral("True") : QStringLiteral("False");
            },
            [this](const QString& v) { grdRachunki->setEnabled(v != QLatin1String("False")); });
        // FormClose saves only while Settings is active, so a window that never reached this line
        // writes nothing back.
        Settings.SetActive(true);
        Settings.Restore();
    }

    // The bills table is opened before the first query because ContractScrolled, which runs at the
    // end of the rebuild, fills the name and the total only when both datasets are active.
    linkBills();
    RebuildLocalZlec();
    // FillTemplates works on the menus in these two lists, so they have to be registered before it
    // is called.
    zlecenieMenus_ = {mnuUmowaZlecenie, pmUmowaZlecenie};
    dzieloMenus_ = {mnuUmowaDzielo, pmUmowaDzielo};
    FillTemplates();
}

// The query was created without an owner and is deleted here by hand. It is first detached from
// dsrBrowse, which belongs to the base form and outlives this destructor body; otherwise the
// source would keep pointing at a deleted dataset.
TfrmBrowseZlec::~TfrmBrowseZlec()
{
    if (frmBrowseZlec == this)
        frmBrowseZlec = nullptr;
    dsrBrowse->setDataset(nullptr);
    qryZlecenia->close();
    delete qryZlecenia;
}

// Restricts the bills to the current contract: the table is ordered by the index on the contract
// id and follows the Id field of dsrBrowse. It is closed first so that index and master are
// changed together on a closed table. Calling it again is harmless to the contract list and is the
// usual step after an editor has used the data.
void TfrmBrowseZlec::linkBills()
{
    tblRachunki->close();
    tblRachunki->setIndexName(QStringLiteral("idxIdUmowy"));
    tblRachunki->setMasterSource(dsrBrowse);
    tblRachunki->setMasterFields(QStringLiteral("Id"));
    tblRachunki->open();
}

// Runs the contract query again with the present filter, period and sort order. The position is
// not kept, so callers that want a certain row must locate it afterwards.
void TfrmBrowseZlec::RebuildLocalZlec()
{
    const ui::WaitCursor wait;
    edtSzukajNr->hide();
    edtSzukajNazwisko->hide();
    // When no filter is returned, no new statement is set and the query is reopened with the one
    // it already holds.
    const std::optional<ZlecFilter> filter
        = ZlecFilterWhere(FilterMode, A_Rok, A_Miesiac, A_Dzial, RangeOd, RangeDo);
    qryZlecenia->close();
    if (filter) {
        // The parts are joined as lines of one statement, so filter->where has to bring everything
        // that belongs between FROM and ORDER BY. Id is the second sort key so that contracts with
        // equal numbers or names always come in the same order.
        qryZlecenia->setSql(QStringList{QStringLiteral("SELECT *   FROM \"FZlec\""), filter->where,
            SortByNumber ? QStringLiteral("ORDER BY NumerUmowy, Id")
                         : QStringLiteral("ORDER BY ImieNazwisko, Id")});
        // Values go in as parameters rather than as text in the statement, which leaves quoting
        // and date formats to the database layer. They are set after the SQL that names them.
        for (auto it = filter->params.cbegin(); it != filter->params.cend(); ++it)
            qryZlecenia->setParam(it.key(), it.value());
    }
    qryZlecenia->open();
    // Called directly so that an empty result also updates the display: the total then becomes
    // zero and the bill marks are cleared.
    ContractScrolled();
}

// Derives the buttons from the user's rights and from whether there is a current row. The right to
// add is enough to enable editing too, and btnEdycjaClick uses the same test when it chooses
// between editing and viewing.
void TfrmBrowseZlec::UpdateButtons()
{
    const bool any = qryZlecenia->isActive() && !qryZlecenia->isEmpty();
    bbtEdit->setEnabled(any && (RightZlecEdit || RightZlecAdd));
    bbtUsun->setEnabled(any && RightZlecDelete);
    bbtDodaj->setEnabled(RightZlecAdd);
    bbtEdit->setText(
        RightZlecEdit || RightZlecAdd ? QStringLiteral("&Edycja") : QStringLiteral("&Podgląd"));
    if (!any)
        lblImieNazwisko->clear();
    // The menu copies the state of the buttons, so these lines must come after the buttons are
    // set. A new condition belongs on the button and reaches the menu from there.
    mnuDodaj->setEnabled(bbtDodaj->isEnabled());
    mnuEdycja->setEnabled(bbtEdit->isEnabled());
    mnuEdycja->setText(bbtEdit->text());
    mnuUsun->setEnabled(bbtUsun->isEnabled());
    UpdatePrintItems();
}

// Combines two conditions for contract printing: there is a row to print, and the registry has the
// command enabled. The template editor and the bill items depend on the registry alone, so they
// can stay enabled with an empty list.
void TfrmBrowseZlec::UpdatePrintItems()
{
    const bool any = qryZlecenia->isActive() && !qryZlecenia->isEmpty();
    const CommandRegistry& commands = Commands();
    for (QMenu* menu : {mnuUmowaZlecenie, pmUmowaZlecenie})
        menu->setEnabled(any && commands.isEnabled(Command::PrintMandateContracts));
    for (QMenu* menu : {mnuUmowaDzielo, pmUmowaDzielo})
        menu->setEnabled(any && commands.isEnabled(Command::PrintSpecificWorkContracts));
    mnuWydruki->setEnabled(any);
    const bool editor = commands.isEnabled(Command::ContractTemplateEditor);
    mnuEdytorSzablonow->setEnabled(editor);
    pmEdytorSzablonow->setEnabled(editor);
    Rachunek2->setEnabled(commands.isEnabled(Command::PrintBills));
    RachunekDzielo2->setEnabled(commands.isEnabled(Command::PrintSpecificWorkBills));
}

// Returns the ids of the marked rows. With nothing marked the result is empty, unless markCurrent
// is set: then the current row is marked first, and it stays marked afterwards, so the user sees
// what was taken. With rows 5, 6 and 7, the cursor on 6 and no marks, the result is 6 alone.
QList<int> TfrmBrowseZlec::MarkedIds(ui::DbGrid& grid, bool markCurrent)
{
    db::Dataset* rows = grid.dataset();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    if (grid.markedCount() == 0) {
        if (!markCurrent)
            return {};
        grid.setCurrentRowMarked(true);
    }
    return grid.markedIds(QStringLiteral("Id"));
}

// Reads the template folders again and rebuilds the items in every registered menu that still
// exists. It can be called repeatedly, since the items of the previous run are removed first.
void TfrmBrowseZlec::FillTemplates()
{
    const auto names = [](const QString& folder) {
        QStringList found;
        const QFileInfoList files = QDir(ModuleBinPath + QStringLiteral("/Szablony/") + folder)
                                        .entryInfoList({QStringLiteral("*.rtf")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            // Drops the four characters of ".rtf", so "Umowa.rtf" becomes "Umowa". The name filter
            // ignores case, so on a case-sensitive file system "Umowa.rtf" and "Umowa.RTF" can
            // both be found; the test keeps one item for them.
            const QString name = file.fileName().chopped(4);
            if (!found.contains(name))
                found << name;
        }
        // Sorted again by Polish rules, where Ł stands between L and M; a comparison by character
        // code would put it after Z.
        std::sort(found.begin(), found.end(),
            [](const QString& a, const QString& b) { return db::comparePolish(a, b, true) < 0; });
        return found;
    };
    SzablonyZlecenie = names(QStringLiteral("Zlecenie"));
    SzablonyDzielo = names(QStringLiteral("Dzielo"));
    // Deleting an action also takes it out of its menus. The guarded pointers turn null when an
    // item has already been destroyed elsewhere, and deleting null does nothing.
    for (const QPointer<QAction>& item : std::as_const(templateItems_))
        delete item.data();
    templateItems_.clear();
    const auto menus = [](const QList<QPointer<QMenu>>& kept) {
        QList<QMenu*> alive;
        // Menus added by other windows may be gone by now; their pointers are null and they are
        // skipped.
        for (const QPointer<QMenu>& menu : kept)
            if (menu)
                alive << menu.data();
        return alive;
    };
    fillTemplateMenus(menus(zlecenieMenus_), menus(dzieloMenus_));
}

// Registers further menus, so later calls of FillTemplates refresh them too, and fills them at
// once from the names already read. Only the new menus are passed on, because filling the old ones
// again would double their items.
void TfrmBrowseZlec::AddTemplateItems(const QList<QMenu*>& zlecenie, const QList<QMenu*>& dzielo)
{
    for (QMenu* menu : zlecenie)
        zlecenieMenus_ << menu;
    for (QMenu* menu : dzielo)
        dzieloMenus_ << menu;
    fillTemplateMenus(zlecenie, dzielo);
}

void TfrmBrowseZlec::fillTemplateMenus(const QList<QMenu*>& zlecenie, const QList<QMenu*>& dzielo)
{
    // One menu item per template file; the name "-" is a separator. Every
    // item is owned by this window, so the items go when it closes.
    const auto fill = [this](const QString& folder, const QStringList& names,
                          const QList<QMenu*>& menus, Command print, const QString& kind) {
        for (QMenu* menu : menus) {
            // An empty folder gives one disabled item that tells the user where to add a template,
            // so the menu never opens blank.
            if (names.isEmpty()) {
                auto* none = new QAction(QStringLiteral("Brak szablonów – dodaj szablon: "
                                                        "„Edytor szablonów” › „%1” › „Dodaj”")
                                             .arg(kind),
                    this);
                none->setEnabled(false);
                menu->addAction(none);
                templateItems_ << none;
            }
            for (const QString& name : names) {
                if (name == QLatin1String("-")) {
                    auto* separator = new QAction(this);
                    separator->setSeparator(true);
                    menu->addAction(separator);
                    templateItems_ << separator;
                    continue;
                }
                // Qt reads a single ampersand in a caption as a shortcut mark, so it is doubled
                // for display. A template "A&B" gets the caption "A&&B", shown as "A&B", while the
                // file path below keeps the name unchanged.
                auto* item = new QAction(
                    QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
                const QString file = QStringLiteral("Szablony/") + folder + QLatin1Char('/') + name
                    + QStringLiteral(".rtf");
                // SzablonFileName is set before the signal, because a directly connected listener
                // runs inside the emit and must find the chosen template there. The path is copied
                // into the lambda and is relative, as in "Szablony/Zlecenie/Umowa.rtf".
                QObject::connect(item, &QAction::triggered, this, [this, file, print] {
                    SzablonFileName = file;
                    emit commandRequested(print);
                });
                menu->addAction(item);
                templateItems_ << item;
            }
        }
    };
    fill(QStringLiteral("Zlecenie"), SzablonyZlecenie, zlecenie, Command::PrintMandateContracts,
        QStringLiteral("Umowy zlecenie"));
    fill(QStringLiteral("Dzielo"), SzablonyDzielo, dzielo, Command::PrintSpecificWorkContracts,
        QStringLiteral("Umowy o dzieło"));
}

// Moves to the first row whose sort key is not less than the typed text. This relies on the rows
// being in ascending order of that same key. With Adamski, Kowalski and Nowak, "L" stops at Nowak;
// "Z" matches nothing, and since found is overwritten on each pass, the last row is taken.
void TfrmBrowseZlec::SearchNearest(const QString& text)
{
    if (!qryZlecenia->isActive() || qryZlecenia->isEmpty())
        return;
    const QString key
        = SortByNumber ? QStringLiteral("NumerUmowy") : QStringLiteral("ImieNazwisko");
    db::Bookmark found;
    {
        // Keeps the scan from driving the grid and the bills row by row. The block ends before
        // gotoBookmark, so the final jump is made with the controls working again.
        const db::ControlsDisabled quiet(*qryZlecenia);
        for (qryZlecenia->first(); !qryZlecenia->eof(); qryZlecenia->next()) {
            found = qryZlecenia->bookmark();
            if (db::comparePolish(qryZlecenia->fieldByName(key).asString(), text, true) >= 0)
                break;
        }
    }
    qryZlecenia->gotoBookmark(found);
}

void TfrmBrowseZlec::popupAtCentre(QMenu* menu)
{
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    menu->popup(screen.center());
}

void TfrmBrowseZlec::showSearch(QLineEdit* edit)
{
    edit->clear();
    edit->show();
    edit->setFocus();
}

// Keys handled here leave key at 0; it is cleared at the start, so each handled case can simply
// return. Cases that break out reach the last line, which puts the original key back for the
// grid's own handling.
void TfrmBrowseZlec::DBGrid1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const int pressed = key;
    key = 0;
    switch (pressed) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        popupAtCentre(PopupMenu1);
        return;
    case Qt::Key_Space:
        // Marks or unmarks the row and moves on, so pressing space repeatedly marks a run of
        // contracts.
        DBGrid1->toggleCurrentRowMark();
        qryZlecenia->next();
        return;
    case Qt::Key_Delete:
        // Ctrl+Delete is swallowed without any action. Plain Delete goes through the same button
        // state as the mouse, as do Insert and F2.
        if (!ctrl && bbtUsun->isEnabled())
            btnUsunClick();
        return;
    case Qt::Key_Insert:
        if (bbtDodaj->isEnabled())
            btnDodajClick();
        return;
    case Qt::Key_F2:
        if (bbtEdit->isEnabled())
            btnEdycjaClick();
        return;
    case Qt::Key_F3:
        GridSearch1->Click();
        return;
    case Qt::Key_A:
    case Qt::Key_O:
        // Goes through the menu actions so that key and menu do the same thing. Without Ctrl the
        // letters are passed on.
        if (ctrl) {
            (pressed == Qt::Key_A ? mnuZaznaczWszystko : mnuOdznaczWszystko)->trigger();
            return;
        }
        break;
    case Qt::Key_F:
    case Qt::Key_S:
        // Here the test is the other way round from A and O: plain F opens the filter and plain S
        // the search, while the Ctrl combinations are passed on.
        if (!ctrl) {
            if (pressed == Qt::Key_F)
                QvFilterButton1Click();
            else
                GridSearch1->Click();
            return;
        }
        break;
    default:
        break;
    }
    key = pressed;
}

// Unlike the contract grid, only the handled keys are set to 0 here. Ctrl+Delete is swallowed, and
// plain Delete is passed on unchanged.
void TfrmBrowseZlec::grdRachunkiKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        popupAtCentre(pmRachunki);
        return;
    case Qt::Key_Space:
        key = 0;
        grdRachunki->toggleCurrentRowMark();
        tblRachunki->next();
        return;
    case Qt::Key_Delete:
        if (shift & Qt::ControlModifier)
            key = 0;
        return;
    default:
        return;
    }
}

bool TfrmBrowseZlec::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == sbSortNr || watched == sbSortNazwisko)) {
        auto* button = static_cast<QToolButton*>(watched);
        // The click must come before showSearch: it sets the sort order and rebuilds the list, and
        // the rebuild hides both search boxes. In the reverse order the box would vanish at once.
        button->click();
        showSearch(button == sbSortNr ? edtSzukajNr : edtSzukajNazwisko);
        return true;
    }
    if (event->type() == QEvent::FocusOut
        && (watched == edtSzukajNr || watched == edtSzukajNazwisko))
        static_cast<QWidget*>(watched)->hide();
    // Entering the bills grid clears the contract marks, so a set of marked contracts does not
    // remain while the user works with bills. The event itself goes on to the base class.
    if (event->type() == QEvent::FocusIn && watched == grdRachunki)
        DBGrid1->clearMarks();
    return TfrmBrowseSzablon::eventFilter(watched, event);
}

// Brings the window up to date on return. The list is rebuilt only if BrowseKind was changed
// meanwhile, and the bills are linked again only if their table was closed. Directly connected
// listeners of activeChanged have finished before UpdateButtons reads the command registry.
void TfrmBrowseZlec::FormActivate()
{
    if (BrowseKind != bkZlecenia) {
        BrowseKind = bkZlecenia;
        RebuildLocalZlec();
    }
    emit activeChanged(true);
    if (!tblRachunki->isActive())
        linkBills();
    UpdateButtons();
    DBGrid1->setFocus();
}

void TfrmBrowseZlec::FormDeactivate()
{
    emit activeChanged(false);
}

// Picks up a changed year, month or department, which the rebuild reads from the global values.
// RangeOd and RangeDo are left alone, so a range chosen by the user survives the change of period.
void TfrmBrowseZlec::RefreshPeriod()
{
    RebuildLocalZlec();
    UpdateButtons();
}

// Refreshes what depends on the current contract. With no contract the total is shown as zero, and
// the name label is left to UpdateButtons, which clears it.
void TfrmBrowseZlec::ContractScrolled()
{
    Currency sum;
    if (tblRachunki->isActive() && qryZlecenia->isActive() && !qryZlecenia->isEmpty()) {
        lblImieNazwisko->setText(
            qryZlecenia->fieldByName(QStringLiteral("ImieNazwisko")).asString());
        try {
            // Each amount is rounded to a whole number of ten-thousandths before adding, so binary
            // fractions cannot build up an error. Bills of 100.10 and 200.20 give 1001000 +
            // 2002000 = 3003000, which fromRaw turns into 300.30. COALESCE gives 0 for a contract
            // without bills.
            const QVariant total = qryZlecenia->session()->scalar(
                QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(Przychod * 10000) AS INTEGER)), 0) "
                               "FROM \"FRach_YD\" WHERE IdUmowy = :aId"),
                {{QStringLiteral("aId"), qryZlecenia->fieldByName(QStringLiteral("Id")).value()}},
                FirmDbPath);
            sum = Currency::fromRaw(total.toLongLong());
        } catch (const sys::Error&) {
            // A sum that cannot be read says so in its place; moving through
            // the contracts goes on.
            lblSumaRach->setText(QStringLiteral("Błąd wyliczeń"));
            // The marks are cleared on this path as well, because they belong to the bills of the
            // contract just left.
            grdRachunki->clearMarks();
            return;
        }
    }
    lblSumaRach->setText(sys::formatCurr(sum, QStringLiteral("###,###,##0.00 zł")));
    grdRachunki->clearMarks();
}

// The right is tested here because a double click on an empty list arrives without passing the
// button state.
void TfrmBrowseZlec::btnDodajClick()
{
    if (!RightZlecAdd)
        return;
    {
        // The editor lives only within this block, so it is destroyed before the bills are linked
        // again. Its LocateId is copied out first; a value above 0 means there is a new contract
        // to show.
        auto editor = ui::makeForm<TfrmEditZlec>(this);
        connect(editor.get(), &TfrmEditZlec::helpRequested, this, &TfrmBrowseZlec::helpRequested);
        editor->setWindowTitle(QStringLiteral("Wprowadzanie danych umowy zlecenia"));
        editor->lblCaption->clear();
        editor->ShowAdd();
        LocateId = editor->LocateId;
        RebuildNeeded = LocateId > 0;
    }
    // The link is restored before the rebuild, so the total for the new contract is calculated
    // with an open bills table. Locate comes last because the rebuild loses the position.
    linkBills();
    if (RebuildNeeded) {
        RebuildLocalZlec();
        qryZlecenia->locate(QStringLiteral("Id"), LocateId);
    }
    UpdateButtons();
}

void TfrmBrowseZlec::btnEdycjaClick()
{
    if (qryZlecenia->isEmpty())
        return;
    // The id is taken before the editor opens, since the rebuild afterwards moves the cursor and
    // this value is the way back to the row.
    const int id = qryZlecenia->fieldByName(QStringLiteral("Id")).asInteger();
    {
        auto editor = ui::makeForm<TfrmEditZlec>(this);
        connect(editor.get(), &TfrmEditZlec::helpRequested, this, &TfrmBrowseZlec::helpRequested);
        editor->setWindowTitle(QStringLiteral("Poprawianie danych umowy zlecenia"));
        editor->lblCaption->setText(
            qryZlecenia->fieldByName(QStringLiteral("ImieNazwisko")).asString());
        // Set to true beforehand, so the list is rebuilt unless the editor clears the flag.
        editor->RebuildNeeded = true;
        // A user with neither right can still get here by double click and is then shown the
        // contract for viewing only.
        if (RightZlecEdit || RightZlecAdd)
            editor->ShowEdit(id);
        else
            editor->ShowView(id);
        RebuildNeeded = editor->RebuildNeeded;
    }
    linkBills();
    if (RebuildNeeded)
        RebuildLocalZlec();
    qryZlecenia->locate(QStringLiteral("Id"), id);
    UpdateButtons();
}

// Deletes the current contract after confirmation. With an empty list the condition ends early and
// no question is asked.
void TfrmBrowseZlec::btnUsunClick()
{
    if (qryZlecenia->isEmpty()
        || AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane? "), 2)
            != ui::MsgButton::Yes) {
        UpdateButtons();
        return;
    }
    // The table is limited to the current contract by the master link, so a non-empty table means
    // that this very contract has bills. Without the link set by linkBills the test would say
    // nothing about it.
    if (!tblRachunki->isEmpty()) {
        ShowInformation(QStringLiteral(
            "Usunięcie nie możliwe bo istnieją rachunki wystawione do tej umowy.\r\nNajpierw "
            "trzeba usunąć wszystkie rachunki do umowy.\r\nKilknij przycisk [Edycja]"));
        UpdateButtons();
        return;
    }
    // The row is removed through the editable dataset, found there by Id, and not through the
    // query that feeds the grid. If the Id is no longer found, nothing is deleted, and the rebuild
    // still brings the list up to date.
    db::Dataset* edit = DmPrcGetEditSrc();
    if (!edit->isActive())
        edit->open();
    if (edit->locate(QStringLiteral("Id"), qryZlecenia->fieldByName(QStringLiteral("Id")).value()))
        edit->deleteRecord();
    edit->close();
    RebuildLocalZlec();
    linkBills();
    UpdateButtons();
}

void TfrmBrowseZlec::QvFilterButton1Click()
{
    auto dialog = ui::makeForm<TfrmDlgZlecFiltr>(this);
    dialog->SetMode(FilterMode);
    dialog->edtOd->setDate(RangeOd);
    dialog->edtDo->setDate(RangeDo);
    // Sets the button from the filter in force before the dialog opens, so cancelling leaves it
    // showing the true state.
    QvFilterButton1->SetActive(FilterMode != 0);
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    const int previous = FilterMode;
    FilterMode = dialog->Mode();
    // Dates are taken over only in range mode; choosing another mode keeps the earlier range for
    // the next time.
    if (FilterMode == 1) {
        RangeOd = dialog->edtOd->date();
        RangeDo = dialog->edtDo->date();
    }
    QvFilterButton1->SetActive(FilterMode != 0);
    // The query is skipped only when the mode was 0 and stays 0. Going from 1 to 1 still rebuilds,
    // because the dates may have changed.
    if (previous != 0 || FilterMode != 0)
        RebuildLocalZlec();
    UpdateButtons();
}

// Settings are saved first, while the grids and the filter button they read still exist.
void TfrmBrowseZlec::FormClose(ui::CloseAction& action)
{
    if (Settings.Active()) {
        // The browser closes whatever the save met; the error is shown.
        try {
            Settings.Save();
        } catch (const std::exception&) {
            ui::handleException(std::current_exception());
        }
    }
    FormDeactivate();
    // The bills table belongs to the shared matrix and not to this window, so it is closed and
    // released from dsrBrowse before that source goes away with the form. DmPrcClose follows once
    // the table is no longer in use here.
    tblRachunki->close();
    tblRachunki->setMasterSource(nullptr);
    DmPrcClose();
    action = ui::CloseAction::Free;
    emit closed();
}
