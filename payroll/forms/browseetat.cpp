/*
 * Shows the payroll rows of the working month in a grid with a side panel and an error list, and
 * runs the adding, editing, copying and deleting of rows. The grid reads the query
 * dtmSQL->qryEtaty, while the table DM1->tblEtaty lies beneath it, so after an edit or deletion
 * the table is refreshed first and the month filtered again after it. Each such action ends in the
 * same button update, which rereads the month's payment list and combines its approval with the
 * user's rights. The grid's keys and double click obey the buttons' state, so they follow the same
 * rules. While an editor runs, a flag blocks closing and BusyCount is raised.
 */
#include "payroll/forms/browseetat.h"

#include "admin/formprofile.h"
#include "admin/qvuser.h"
#include "common/bigbrowsers.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/gridsearch.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dtmsql.h"
#include "data/funduszpracy.h"
#include "payroll/forms/browselisty.h"
#include "payroll/forms/kopiowanieetatow.h"
#include "payroll/forms/panelbledow.h"
#include "platform/db/error.h"
#include "platform/db/repair.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

TfrmBrowseEtat* frmBrowseEtat = nullptr;

namespace {

// The editor of one entry, created for it and freed after it; frmEditEtat
// holds it meanwhile, as the employee picker fills the new row through it.
void runEtatEditor(const std::function<void(TfrmEditEtat&)>& entry)
{
    const ui::FormPtr<TfrmEditEtat> editor = ui::makeForm<TfrmEditEtat>(frmBrowseEtat);
    editor->chbAutoCalc->setChecked(true);
    editor->setWindowTitle(QStringLiteral("Wprowadzanie i edycja miesięcznych danych etatowych"));
    editor->UstawPrzegladarke(frmBrowseEtat);
    // Declared after the editor, so it is undone first: frmEditEtat gets its former value back
    // before the form it points to is freed, also when the entry throws.
    const QScopedValueRollback<TfrmEditEtat*> held(frmEditEtat, editor.get());
    entry(*editor);
}

} // namespace

// Both functions read frmBrowseEtat when they run, not when they are made, so the result can be
// passed to the browser's constructor before that global is set.
EtatRowEditor EtatRowEditor::Standard()
{
    return {[] { runEtatEditor([](TfrmEditEtat& editor) { editor.AddEtat(); }); },
        [](int id) { runEtatEditor([id](TfrmEditEtat& editor) { editor.EditEtat(id); }); }};
}

// Keeps one editor for a whole run of recalculations, where runEtatEditor makes a new one per
// entry. frmEditEtat points to the form editor_ holds, so that form must outlive every use of the
// global.
EdytorPrzeliczeniaListy::EdytorPrzeliczeniaListy(TfrmBrowseEtat* browser)
    : editor_(ui::makeForm<TfrmEditEtat>(browser))
{
    editor_->setWindowTitle(QStringLiteral("Wprowadzanie i edycja miesięcznych danych etatowych"));
    editor_->UstawPrzegladarke(browser);
    frmEditEtat = editor_.get();
}

bool EdytorPrzeliczeniaListy::RecalcEtat(int id, ProcesPrzeliczenia& proces)
{
    return editor_->RecalcEtat(id, &proces);
}

namespace {

// The absence kinds (TypDnia) whose parts a payroll row settles.
constexpr int SettledKinds[] = {1, 2, 5, 6, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36};

// Gives the kinds as text for an SQL IN list, beginning "1,2,5,6,12". Only the integer constants
// above enter it, so it can be put into the statement without binding.
QString settledKindsList()
{
    QStringList kinds;
    for (int kind : SettledKinds)
        kinds << QString::number(kind);
    return kinds.join(QLatin1Char(','));
}

// Makes two spellings of a folder comparable: "/dane/firma/" and "/dane/./firma" both give
// "/dane/firma". An empty folder stays empty, because QDir would turn it into the current
// directory. Letter case is kept.
QString cleanFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

const QString NoListQuestion = QStringLiteral(
    "Brak zdefiniowanej listy płatniczej.\rKażdy miesiąc musi mieć zdefiniowaną listę "
    "płatniczą,\rmożna ją będzie modyfikować w menu Dokumenty | Listy płatnicze.\r\rCzy "
    "zdefiniować listę płatniczą dla tego miesiąca ?");

// The grid's columns: field and title.
constexpr std::pair<const char*, const char*> Columns[] = {{"ImieNazwisko", "NAZWISKO IMIĘ"},
    {"PlacaZasadnicza", "PŁACA ZAS."}, {"PotracenieChorobowe", "POTR. CHOR."},
    {"WynChorobowe", "WYN. CHOROB."}, {"SredniaZaUrlop", "ŚR. ZA URLOP"},
    {"EkwiwalentZaUrlop", "EKWIWAL."}, {"KosztyUzysku", "K. UZYSKU"},
    {"UlgaZaliczki", "U. ZALICZKI"}, {"Dochod", "DOCHÓD"}, {"Podatek", "PODATEK"},
    {"SumaZUS", "KWOTA ZUS"}, {"PrzelewWyplaty", "PRZELEW"}, {"Wyplata", "WYPŁATA"},
    {"SkladkaPobrana", "Składka Pobrana"}, {"SkladkaOdliczona", "Składka Odliczona"}};

// The side panel: caption and field; the last two follow the working year.
constexpr std::pair<const char*, const char*> SidePanel[] = {{"Przychód :", "Przychod"},
    {"Koszty uzyskania :", "KosztyUzysku"}, {"Dochód :", "Dochod"}, {"Podatek :", "Podatek"},
    {"Kwota dla ZUS :", "SumaZUS"}, {"Do Wypłaty :", "SumaWyplaty_calc"},
    {"Płaca zasadnicza :", "PlacaZasadnicza"}, {"Wyn. Chorobowe :", "WynChorobowe"},
    {"Średnia za urlop :", "SredniaZaUrlop"}, {"Ulga zaliczki :", "UlgaZaliczki"},
    {"Przelew :", "SumaPrzelewow_calc"}, {"Potr. chorobowe :", "PotracenieChorobowe"}};

// The health contribution collected and deducted; before 2003 the row's
// sums of the health-fund contributions.
QString pobranaField()
{
    // Evaluated on each call, so the panel follows a change of the working year: 2002 reads
    // SumKCH, 2003 reads SkladkaPobrana.
    return A_Rok < 2003 ? QStringLiteral("SumKCH") : QStringLiteral("SkladkaPobrana");
}
QString odliczonaField()
{
    return A_Rok < 2003 ? QStringLiteral("SumOdlKCH") : QStringLiteral("SkladkaOdliczona");
}

// One print item: its caption and the shell's command.
struct PrintItem {
    const char* name;
    const char* caption;
    Command command;
};
// One submenu with exactly two entries, one for slips and one for the table. The texts are UTF-8
// and must be converted with fromUtf8 when the menu is built.
struct PrintGroup {
    const char* name;
    const char* caption;
    PrintItem slips;
    PrintItem table;
};
// The order here is the order in the menu. Adding a group needs no other change, as buildPrintMenu
// walks the array and ties each item to its command.
const PrintGroup PrintGroups[] = {
    {"ListaPacpodstawowa1", "Lista &Płac podstawowa",
        {"Odcinkowa1", "&Odcinkowa", Command::PayrollListSlips},
        {"Tabelkowa1", "&Tabelkowa", Command::PayrollListTable}},
    {"ListaPacdodatkowa1", "Lista Płac dodatkowa",
        {"Odcinkowa3", "&Odcinkowa", Command::AdditionalListSlips},
        {"Tabelkowa2", "&Tabelkowa", Command::AdditionalListTable}},
    {"ListaZasilkowa1", "Lista Zasiłkowa", {"Odcinkowa9", "&Odcinkowa", Command::BenefitListSlips},
        {"Tablekowa1", "&Tabelkowa", Command::BenefitListTable}},
    {"ListaPotracen1", "Lista Potrąceń", {"Odcinkowa5", "&Odcinkowa", Command::DeductionListSlips},
        {"Tabelkowa5", "&Tabelkowa", Command::DeductionListTable}},
    {"ListaDodatkow1", "Lista Dodatków", {"Odcinkowa7", "&Odcinkowa", Command::AllowanceListSlips},
        {"Tabelkowa6", "&Tabelkowa", Command::AllowanceListTable}},
};

// The browser's part around an interactive editor: the editor-open flag
// and BusyCount (so the main window's refresh leaves the datasets alone),
// both given back on every path.
class EditorRun {
public:
    explicit EditorRun(bool& editorOpen)
        : editorOpen_(editorOpen)
    {
        editorOpen_ = true;
        // BusyCount is a counter and not a flag, so this run may overlap with other code that
        // raises it; each side takes back its own step.
        ++BusyCount;
    }
    ~EditorRun()
    {
        editorOpen_ = false;
        --BusyCount;
    }
    // A copy would lower BusyCount a second time, so copying is ruled out.
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

private:
    bool& editorOpen_;
};

} // namespace

// Deletes one payroll row and reopens the absences it had settled. The update turns the third
// character of OpcjeNieObecnosci from '0' to '1', so "xy0z" becomes "xy1z"; it touches the
// employee's absences of the listed kinds whose settlement month and year equal the row's. Returns
// true only if a row was deleted and the change committed.
bool UsunEtat(db::Session& session, const QString& folder, int id)
{
    const QVariantMap row{{QStringLiteral("id"), id}};
    // Covers the absences, the Labour Fund step and the deletion together, so that none of them is
    // committed without the others.
    db::Transaction transaction(session);
    // The absences go first, while the row that names them still exists.
    session.execSql(
        QStringLiteral("UPDATE \"f0011Y&D\" SET OpcjeNieObecnosci = "
                       "substr(OpcjeNieObecnosci, 1, 2) || '1' || "
                       "substr(OpcjeNieObecnosci, 4) "
                       "WHERE substr(OpcjeNieObecnosci, 3, 1) = '0' AND TypDnia IN (%1) "
                       "AND EXISTS (SELECT 1 FROM \"f0001Y&D\" e WHERE e.Id = :id "
                       "AND e.Pracownik = IDPracownika AND e.Miesiac = MiesiacRozLicz "
                       "AND e.Rok = RokRozliczenia)")
            .arg(settledKindsList()),
        row, folder);
    // The row counts in the Labour Fund threshold of the month its list was issued.
    const QVariant pracownik = session.scalar(
        QStringLiteral("SELECT Pracownik FROM \"f0001Y&D\" WHERE Id = :id"), row, folder);
    // Employee and issue date are both found through the payroll row, so they must be read before
    // the deletion. The date comes from the list of the row's own month and year, not from the
    // working period.
    const QDate wystawiona
        = session
              .scalar(QStringLiteral("SELECT l.DataWystawienia FROM \"f0012Y&D\" l "
                                     "JOIN \"f0001Y&D\" r ON l.Rok = r.Rok AND "
                                     "l.Miesiac = r.Miesiac WHERE r.Id = :id"),
                  row, folder)
              .toDate();
    qint64 usuniete = 0;
    // The deletion is handed over as a function, so that UsunTytulFunduszuPracy can run it at the
    // right point of its own work. The row count comes back through the captured variable.
    const auto usun = [&] {
        usuniete = session.execSql(
            QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), row, folder);
    };
    UsunTytulFunduszuPracy(session, pracownik.toInt(), wystawiona, usun);
    // No row had this id: leaving without a commit means the absence update above is not committed
    // either.
    if (usuniete == 0)
        return false;
    transaction.commit();
    return true;
}

// The row editor is passed in, so the browser knows only two functions, one to add and one to edit
// by id. The constructor builds the widgets and connections; loading data waits for FormCreate and
// FormActivate.
TfrmBrowseEtat::TfrmBrowseEtat(QWidget* owner, EtatRowEditor editor)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
    , editor_(std::move(editor))
{
    setObjectName(QStringLiteral("frmBrowseEtat"));
    setWindowTitle(QStringLiteral("Dokumenty - [ Płace Etatowe ]"));
    dsrBrowse->setDataset(dtmSQL->qryEtaty);
    grdBrowse->setReadOnly(true);
    bbtEdit->setText(QStringLiteral("&Edycja"));

    bbnPrzekopuj = new ui::Button(QStringLiteral("&Kopiuj "), pnlBottom);
    bbnPrzekopuj->setObjectName(QStringLiteral("bbnPrzekopuj"));
    bbnPrzekopuj->setFixedSize(bbtUsun->size());
    // Relies on the bottom panel of the base form having a horizontal layout; the cast is
    // unchecked, so another layout type there would be undefined behaviour.
    static_cast<QHBoxLayout*>(pnlBottom->layout())->insertWidget(3, bbnPrzekopuj);

    // Top: export, column search, column editor, prints.
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(10, 4, 10, 4);
    // Sets up any tool button and appends it to the top row, so the order of the calls is the
    // order on screen. It returns the plain QToolButton type, which is why the search and column
    // buttons are assigned before they are passed in.
    const auto tool = [this, top](QToolButton* b, const char* name, const QString& hint) {
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        top->addWidget(b);
        return b;
    };
    SpeedButton3 = tool(
        new QToolButton(pnlTop), "SpeedButton3", QStringLiteral("Eksport do pliku tekstowego"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    GridSearch1 = new TGridSearch(pnlTop);
    tool(GridSearch1, "GridSearch1", QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch1->setGrid(grdBrowse);
    GridColumns = new TGridColumns(pnlTop);
    tool(GridColumns, "GridColumns", QStringLiteral("Edycja kolumn (Ctrl+K)"));
    GridLayout = new TAutoPropertiesStore(this);
    GridLayout->setObjectName(QStringLiteral("GridLayout"));
    GridLayout->IniSection = QStringLiteral("TfrmBrowseEtat");
    btnWydruki = tool(new QToolButton(pnlTop), "btnWydruki", QString());
    btnWydruki->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnWydruki->setPopupMode(QToolButton::InstantPopup);
    top->addStretch(1);

    // Centre: the grid with its status line and the error panel; the side
    // panel at the right.
    auto* centre = new QWidget(pnlClient);
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    // The grid is created by the base form; here it moves into the new centre widget so that the
    // status line and the error panel can share a column with it.
    grdBrowse->setParent(centre);
    left->addWidget(grdBrowse, 1);
    auto* status = new QHBoxLayout;
    EtatyCaptionPanel = new QLabel(centre);
    EtatyCaptionPanel->setObjectName(QStringLiteral("EtatyCaptionPanel"));
    EtatyCaptionPanel->setFrameShape(QFrame::Panel);
    EtatyCaptionPanel->setFrameShadow(QFrame::Sunken);
    status->addWidget(EtatyCaptionPanel, 1);
    status->addWidget(new QLabel(QStringLiteral("Ilość prac.na liście:"), centre));
    lblIloscPrac = new QLabel(centre);
    lblIloscPrac->setObjectName(QStringLiteral("lblIloscPrac"));
    lblIloscPrac->setMinimumWidth(50);
    status->addWidget(lblIloscPrac);
    left->addLayout(status);

    pnlRaportBledow = new QFrame(centre);
    pnlRaportBledow->setObjectName(QStringLiteral("pnlRaportBledow"));
    pnlRaportBledow->setFrameShape(QFrame::StyledPanel);
    auto* errors = new QVBoxLayout(pnlRaportBledow);
    errors->setContentsMargins(2, 2, 2, 2);
    sbtnCloseRaportBledow = new QToolButton(pnlRaportBledow);
    sbtnCloseRaportBledow->setObjectName(QStringLiteral("sbtnCloseRaportBledow"));
    sbtnCloseRaportBledow->setText(QStringLiteral("X"));
    sbtnCloseRaportBledow->setAutoRaise(true);
    errors->addWidget(sbtnCloseRaportBledow, 0, Qt::AlignRight);
    lbxRaportBledow = new QTableView(pnlRaportBledow);
    lbxRaportBledow->setObjectName(QStringLiteral("lbxRaportBledow"));
    // The view shows the member bledy_ directly, so lines added to that list appear here without
    // copying.
    lbxRaportBledow->setModel(&bledy_);
    lbxRaportBledow->verticalHeader()->hide();
    lbxRaportBledow->setShowGrid(false);
    lbxRaportBledow->setWordWrap(false);
    lbxRaportBledow->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbxRaportBledow->horizontalHeader()->setStretchLastSection(true);
    lbxRaportBledow->setColumnWidth(0, 40);
    lbxRaportBledow->setColumnWidth(1, 70);
    lbxRaportBledow->setColumnWidth(2, 420);
    lbxRaportBledow->setContextMenuPolicy(Qt::ActionsContextMenu);
    ZapiszDoPliku1 = new QAction(QStringLiteral("&Zapisz do pliku"), lbxRaportBledow);
    ZapiszDoPliku1->setObjectName(QStringLiteral("ZapiszDoPliku1"));
    WyczyscListe1 = new QAction(QStringLiteral("Wyczyść listę"), lbxRaportBledow);
    WyczyscListe1->setObjectName(QStringLiteral("WyczyscListe1"));
    for (QAction* a : {ZapiszDoPliku1, WyczyscListe1}) {
        // Both actions start disabled, and the list's przyciskiZmienione signal, connected below,
        // switches them.
        a->setEnabled(false);
        lbxRaportBledow->addAction(a);
    }
    errors->addWidget(lbxRaportBledow);
    pnlRaportBledow->setFixedHeight(150);
    pnlRaportBledow->hide();
    left->addWidget(pnlRaportBledow);
    centreLayout->addLayout(left, 1);

    auto* side = new QFrame(centre);
    side->setObjectName(QStringLiteral("pnlInformacje"));
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideLayout = new QVBoxLayout(side);
    auto* sideTitle = new QLabel(QStringLiteral("INFORMACJE O PŁACY ETATOWEJ"), side);
    QFont bold = sideTitle->font();
    bold.setBold(true);
    sideTitle->setFont(bold);
    sideLayout->addWidget(sideTitle);
    auto* form = new QFormLayout;
    const auto value = [side, form](const QString& caption) {
        auto* label = new QLabel(side);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(90);
        form->addRow(caption, label);
        return label;
    };
    // Each pair of field name and label is kept in Informacje, which ShowCurrentRow walks to fill
    // the panel. The labels of the last two lines stay outside it, since their field depends on
    // the year.
    for (const auto& [caption, field] : SidePanel)
        Informacje.emplace_back(QLatin1String(field), value(QString::fromUtf8(caption)));
    lblPobrana = value(QStringLiteral("Pobrana :"));
    lblPobrana->setObjectName(QStringLiteral("lblPobrana"));
    lblOdliczona = value(QStringLiteral("Odliczona :"));
    lblOdliczona->setObjectName(QStringLiteral("lblOdliczona"));
    sideLayout->addLayout(form);
    sideLayout->addStretch(1);
    centreLayout->addWidget(side);
    pnlClient->layout()->addWidget(centre);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Edycja1 = ui::addMenuItem(
        PopupMenu1, "Edycja1", QStringLiteral("&Edycja"), QKeySequence(Qt::Key_F2));
    Dodaj1 = ui::addMenuItem(
        PopupMenu1, "Dodaj1", QStringLiteral("&Dodaj"), QKeySequence(Qt::Key_Insert));
    Usun1 = ui::addMenuItem(
        PopupMenu1, "Usun1", QStringLiteral("&Usuń"), QKeySequence(Qt::Key_Delete));
    PopupMenu1->addSeparator();
    // Must come before the two uses of Wydruki1, in the popup menu here and on the print button
    // below, because it creates that menu.
    buildPrintMenu();
    PopupMenu1->addMenu(Wydruki1);
    PopupMenu1->addSeparator();
    Zamknij1 = ui::addMenuItem(PopupMenu1, "Zamknij1", QStringLiteral("Za&mknij"), QKeySequence());
    for (QWidget* w : {static_cast<QWidget*>(grdBrowse), static_cast<QWidget*>(side)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { PopupMenu1->popup(w->mapToGlobal(at)); });
    }
    btnWydruki->setMenu(Wydruki1);

    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseEtat::DodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseEtat::EdycjaClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseEtat::UsunClick);
    ui::on(bbnPrzekopuj, &QPushButton::clicked, this, &TfrmBrowseEtat::bbnPrzekopujClick);
    connect(bbtAnuluj, &QPushButton::clicked, this, [this] { close(); });
    ui::on(Dodaj1, &QAction::triggered, this, &TfrmBrowseEtat::DodajClick);
    ui::on(Edycja1, &QAction::triggered, this, &TfrmBrowseEtat::EdycjaClick);
    ui::on(Usun1, &QAction::triggered, this, &TfrmBrowseEtat::UsunClick);
    connect(Zamknij1, &QAction::triggered, this, [this] { close(); });
    ui::on(SpeedButton3, &QToolButton::clicked, this, &TfrmBrowseEtat::SpeedButton3Click);
    ui::on(sbtnCloseRaportBledow, &QToolButton::clicked, this,
        &TfrmBrowseEtat::sbtnCloseRaportBledowClick);
    ui::connectGuarded(ZapiszDoPliku1, &QAction::triggered, this, [this] {
        ZapiszListeBledow(bledy_, QStringLiteral("Etaty lista błędów (kopiowanie).txt"));
    });
    ui::connectGuarded(
        WyczyscListe1, &QAction::triggered, this, [this] { WyczyscListeBledow(bledy_); });
    // The error list decides about its own panel: the panel appears and goes with this signal, and
    // the close button only asks the list to hide itself.
    connect(&bledy_, &ListaBledow::widocznoscZmieniona, pnlRaportBledow, &QWidget::setVisible);
    connect(&bledy_, &ListaBledow::przyciskiZmienione, this, [this](bool on) {
        ZapiszDoPliku1->setEnabled(on);
        WyczyscListe1->setEnabled(on);
    });
    ui::connectGuarded(
        dsrBrowse, &db::DataSource::currentRowChanged, this, [this] { ShowCurrentRow(); });
    // A signal without a field is taken as a change of the whole row and redraws the panel;
    // changes of a single field are passed over.
    ui::connectGuarded(dsrBrowse, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            ShowCurrentRow();
    });
    grdBrowse->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { gridKeyDown(key, shift); };
    // Double click adds on an empty grid and edits otherwise, but only where the matching button
    // is enabled. The rights and the month's lock thus hold here without being tested again.
    grdBrowse->onDblClick = ui::guarded([this] {
        const bool empty = dtmSQL->qryEtaty->isEmpty();
        if (empty && bbtDodaj->isEnabled())
            DodajClick();
        else if (!empty && bbtEdit->isEnabled())
            EdycjaClick();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 30 seconds the employee count is read again, so it follows rows entered elsewhere
    // without any action in this window.
    Timer1->setInterval(30000);
    ui::on(Timer1, &QTimer::timeout, this, &TfrmBrowseEtat::UpdateRecCount);
    Timer1->start();

    // The register browser takes the place of the big browsers.
    connect(&BigBrowsers(), &BigBrowserSignals::registerBrowserOpening, this, [this] { close(); });

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    // Closing is refused while an editor runs, because runEditor still uses this object after the
    // editor returns.
    onCloseQuery = [this](bool& canClose) { canClose = !editorOpen_; };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

TfrmBrowseEtat::~TfrmBrowseEtat()
{
    if (frmBrowseEtat == this)
        frmBrowseEtat = nullptr;
    // The query belongs to dtmSQL and not to this form, so the link to it is cut here.
    dsrBrowse->setDataset(nullptr);
}

void TfrmBrowseEtat::buildPrintMenu()
{
    Wydruki1 = new QMenu(QStringLiteral("&Wydruki"), this);
    Wydruki1->setObjectName(QStringLiteral("Wydruki1"));
    // The items with their command.
    auto launchers = std::make_shared<std::vector<std::pair<QAction*, Command>>>();
    // Keeps each item with its command for the enabling below. The lambda copies the command and
    // not the PrintItem, because the last two items are passed as temporaries that are gone once
    // the call ends.
    const auto add = [this, &launchers](QMenu* menu, const PrintItem& p) {
        QAction* a = menu->addAction(QString::fromUtf8(p.caption));
        a->setObjectName(QLatin1String(p.name));
        launchers->emplace_back(a, p.command);
        connect(a, &QAction::triggered, this,
            [this, command = p.command] { emit commandRequested(command); });
        a->setEnabled(false);
    };
    for (const PrintGroup& g : PrintGroups) {
        QMenu* group = Wydruki1->addMenu(QString::fromUtf8(g.caption));
        group->setObjectName(QLatin1String(g.name));
        add(group, g.slips);
        add(group, g.table);
    }
    add(Wydruki1, {"PIT41", "PIT 4", Command::PrintPit4});
    add(Wydruki1,
        {"PrzelewpodatkudoUS1", "Przelew podatku do Urzędu Skarbowego", Command::TaxTransfer});
    // The state is worked out at each opening: an item is enabled only if payroll rows exist and
    // the shell has an action for its command. The captured shared pointer keeps the item list
    // alive as long as this connection.
    connect(Wydruki1, &QMenu::aboutToShow, this, [launchers] {
        const bool rows = DM1 && DM1->tblEtaty->isActive() && !DM1->tblEtaty->isEmpty();
        for (const auto& [action, command] : *launchers)
            action->setEnabled(rows && Commands().action(command));
    });
}

// The month is filtered before the buttons are set, as their state depends on whether the query
// has rows. The button update can already ask the user about a missing payment list.
void TfrmBrowseEtat::FormCreate()
{
    BrowseKind = bkUnKnow;
    UstawRozmiarOkna();
    PrepareBrowse();
    // The designed columns are the editor's default layout; the user's own
    // come from the profile.
    GridColumns->SetGrid(grdBrowse);
    if (CurrentFirmOptions.cbxGridDisplyOpt) {
        GridColumns->setAutoRaise(false);
        GridColumns->setToolTip(QString());
        // The store must know what to keep before the profile is opened below, since that call
        // works on the store.
        GridLayout->Items.add(grdBrowse, {QStringLiteral("Columns")});
        if (CurrentUser)
            OpenFormProfile(CurrentUser->Identyfikator, mYD, objectName(), GridLayout->IniFileName,
                -1, -1, GridLayout);
    } else {
        GridColumns->setEnabled(false);
    }
    dtmSQL->FilterMonth();
    UpdateButtons();
}

// Clears first, so a second call does not double the columns. The result is 15 named columns, ten
// allowances and ten deductions, 35 in all. The name column is found by comparing text through
// string_view, as comparing the pointers would compare addresses.
void TfrmBrowseEtat::BuildColumns()
{
    grdBrowse->clearColumns();
    for (const auto& [field, title] : Columns)
        grdBrowse->addColumn(QLatin1String(field), QString::fromUtf8(title),
            field == std::string_view("ImieNazwisko") ? 200 : 90);
    for (int i = 1; i <= 10; ++i)
        grdBrowse->addColumn(
            QStringLiteral("DodatDodatek%1").arg(i), QStringLiteral("Dod. %1").arg(i), 70);
    for (int i = 1; i <= 10; ++i)
        grdBrowse->addColumn(
            QStringLiteral("DodatPotracenie%1").arg(i), QStringLiteral("Potr. %1").arg(i), 70);
}

// Brings the table to the current firm and rereads it whenever the window comes to the front. The
// button update stands outside the calls that ignore errors, so a failure to read the payment list
// reaches the user.
void TfrmBrowseEtat::FormActivate()
{
    db::TableDataset& rows = *DM1->tblEtaty;
    // Both paths are normalised first, so a mere difference in spelling does not close and reopen
    // the table.
    if (cleanFolder(rows.folder()) != cleanFolder(FirmDbPath)) {
        rows.close();
        rows.setFolder(FirmDbPath);
    }
    // The order by name is a convenience: if the index cannot be set, the rows are still opened.
    db::ignoreOrdinaryErrors([&] { rows.setIndexName(QStringLiteral("idxImieNazwisko")); });
    if (rows.isActive())
        rows.refresh();
    else
        rows.open();
    UpdateButtons();
    db::ignoreOrdinaryErrors([this] {
        ShowCurrentRow();
        UpdateRecCount();
    });
    grdBrowse->setFocus();
}

void TfrmBrowseEtat::FormClose(ui::CloseAction& action)
{
    // Saves the column layout only if the option is on, the store is active and something is still
    // unsaved.
    if (CurrentFirmOptions.cbxGridDisplyOpt && GridLayout->Active() && !GridLayout->Saved()) {
        // The window closes whatever the save met; the error is shown.
        try {
            const ui::WaitCursor wait;
            GridLayout->Save();
        } catch (const std::exception&) {
            ui::handleException(std::current_exception());
        }
    }
    action = ui::CloseAction::Free;
    emit closed();
}

void TfrmBrowseEtat::RefreshPeriod()
{
    dtmSQL->FilterMonth();
    UpdateButtons();
}

// Tells whether the month is closed to changes: it is when its list is approved (Zatwierdzona = 1)
// and also when there is no list. In the second case it may ask the user and open the list editor,
// so this is no plain query, and UpdateButtons inherits that effect.
bool TfrmBrowseEtat::monthLocked()
{
    // Read afresh: the list may have been approved at another workstation.
    db::Dataset& lists = *DM1->tblListy;
    if (lists.isActive())
        lists.refresh();
    else
        lists.open();
    const QString key = QStringLiteral("Rok;Miesiac");
    const QVariantList period{A_Rok, A_Miesiac};
    if (!lists.locate(key, period)) {
        // A refusal holds for the period: the activation that follows the
        // creation, and every later one, does not ask again.
        const int asked = A_Rok * 100 + A_Miesiac;
        if (declinedPeriod_ == asked)
            return true;
        // After a No the code falls through to the search below, finds no list and reports the
        // month as locked. After a Yes without a saved list nothing is remembered, so the next
        // button update asks again.
        if (AskYesNo(NoListQuestion) != ui::MsgButton::Yes) {
            declinedPeriod_ = asked;
        } else {
            db::ignoreOrdinaryErrors([] {
                // Remembers whether the list browser was open already: one the user had open is
                // only brought forward and stays, one made here is removed again below.
                const bool created = !frmBrowseListy;
                if (created)
                    frmBrowseListy = ui::createForm<TfrmBrowseListy>();
                else
                    frmBrowseListy->bringToFront();
                frmBrowseListy->DodajClick();
                // The list browser made for this goes again at once.
                if (created)
                    std::exchange(frmBrowseListy, nullptr)->free();
            });
            // At creation this window is not shown yet, so it comes to the front only if it is
            // already visible.
            if (isVisible())
                bringToFront();
        }
        // Whether a list was really added is read from the table itself, because errors in the
        // block above were ignored.
        lists.refresh();
        if (!lists.locate(key, period))
            return true;
    }
    return lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1;
}

// Call it after every change of rows, period or rights. The lock is read anew each time and kept
// in locked_. Adding and copying need no existing row, editing and deleting do.
void TfrmBrowseEtat::UpdateButtons()
{
    const bool rows = dtmSQL->qryEtaty->isActive() && !dtmSQL->qryEtaty->isEmpty();
    locked_ = monthLocked();
    const bool add = RightEtatAdd && !locked_;
    const bool remove = rows && RightEtatDelete && !locked_;
    bool edit = rows && RightEtatEdit && !locked_;
    // In an approved month the edit button turns into a preview and is enabled for any existing
    // row, even without RightEtatEdit. A user with only the right to add, in an open month, gets
    // no preview: viewOnly is false and edit stays false.
    const bool viewOnly
        = locked_ || (!RightEtatAdd && !RightEtatEdit && !RightEtatDelete && RightEtatView);
    if (viewOnly)
        edit = rows;
    const QString caption = viewOnly ? QStringLiteral("&Podgląd") : QStringLiteral("&Edycja");
    bbtEdit->setText(caption);
    Edycja1->setText(caption);
    bbtEdit->setEnabled(edit);
    Edycja1->setEnabled(edit);
    bbtDodaj->setEnabled(add);
    Dodaj1->setEnabled(add);
    bbnPrzekopuj->setEnabled(add);
    bbtUsun->setEnabled(remove);
    Usun1->setEnabled(remove);
}

// The common frame for adding and editing: prepare the employee list, run the entry, reread the
// data, set the buttons. The buttons are set on success and on failure alike, and an exception is
// passed on afterwards.
void TfrmBrowseEtat::runEditor(const std::function<void()>& entry)
{
    try {
        // Lives inside the try block, so the flag and BusyCount are given back before either call
        // of UpdateButtons and before the catch handler runs.
        const EditorRun run(editorOpen_);
        {
            // The inner block ends the wait cursor before the editor opens; otherwise the user
            // would work in the editor under an hourglass.
            const ui::WaitCursor wait;
            // The editor's picker offers the employees not archived.
            DM1->PersonFilterMode = 1;
            if (DM1->tblPerson->isActive())
                DM1->tblPerson->refresh();
        }
        entry();
        const ui::WaitCursor wait;
        DM1->tblEtaty->refresh();
        dtmSQL->FilterMonth();
        grdBrowse->setFocus();
        UpdateRecCount();
    } catch (...) {
        UpdateButtons();
        throw;
    }
    UpdateButtons();
}

void TfrmBrowseEtat::DodajClick()
{
    runEditor(editor_.add);
}

void TfrmBrowseEtat::bbnPrzekopujClick()
{
    {
        // The copy's editor runs without its window: its messages come to
        // this browser's panel, so the editor-open flag stays down.
        const QScopedValueRollback busy(BusyCount, BusyCount + 1);
        const ui::FormPtr<TfrmKopiowanieetatow> dialog
            = ui::makeForm<TfrmKopiowanieetatow>(this, this);
        dialog->showModal();
    }
    dtmSQL->FilterMonth();
    UpdateRecCount();
    UpdateButtons();
}

void TfrmBrowseEtat::EdycjaClick()
{
    db::Dataset& rows = *dtmSQL->qryEtaty;
    if (!rows.isActive() || rows.isEmpty())
        return;
    // The id is taken before the editor runs, because the reload in runEditor can move the cursor;
    // the search after it returns to the edited row.
    const int id = rows.fieldByName(QStringLiteral("Id")).asInteger();
    runEditor([this, id] { editor_.edit(id); });
    rows.locate(QStringLiteral("Id"), id);
}

void TfrmBrowseEtat::UsunClick()
{
    db::Dataset& rows = *dtmSQL->qryEtaty;
    // The key handler and the menu lead here too, so the conditions are tested again, including
    // that no editor is open.
    if (editorOpen_ || !rows.isActive() || rows.isEmpty())
        return;
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane "), 2)
        != ui::MsgButton::Yes)
        return;
    // Both values are read before the deletion, as the name is needed for the error message.
    const int id = rows.fieldByName(QStringLiteral("Id")).asInteger();
    const QString name = rows.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    try {
        UsunEtat(*DM1->tblEtaty->session(), FirmDbPath, id);
    } catch (const db::DatabaseError& error) {
        // Damage to the data is passed on and skips the reload below. Other database errors are
        // shown with the employee's name, and the grid is then reloaded as after a success.
        if (error.isDamage())
            throw;
        ShowError(QStringLiteral("Nie udało się usunąć danych etatowych pracownika %1.\r\r%2")
                      .arg(name, ui::exceptionText(std::current_exception())));
    }
    DM1->tblEtaty->refresh();
    dtmSQL->FilterMonth();
    UpdateRecCount();
    grdBrowse->setFocus();
    UpdateButtons();
}

void TfrmBrowseEtat::SpeedButton3Click()
{
    ExportGridToText(*grdBrowse);
}

void TfrmBrowseEtat::sbtnCloseRaportBledowClick()
{
    bledy_.Ukryj();
}

// Runs from the timer as well, so it returns quietly while the data is not open and ignores
// ordinary errors. In both cases the old number stays on screen.
void TfrmBrowseEtat::UpdateRecCount()
{
    if (!DataModCount || !DM1->tblEtaty->isActive())
        return;
    db::ignoreOrdinaryErrors(
        [this] { lblIloscPrac->setText(QString::number(DataModCount->GetRecCount())); });
}

void TfrmBrowseEtat::ShowCurrentRow()
{
    db::Dataset& rows = *dtmSQL->qryEtaty;
    const bool any = rows.isActive() && !rows.isEmpty();
    // Without a current row every field gives an empty text, so the panel is cleared and not left
    // with the values of the previous row.
    const auto text = [&rows, any](const QString& field) {
        return any ? rows.fieldByName(field).displayText() : QString();
    };
    EtatyCaptionPanel->setText(QLatin1Char(' ') + text(QStringLiteral("ImieNazwisko")));
    for (const auto& [field, label] : Informacje)
        label->setText(text(field));
    lblPobrana->setText(text(pobranaField()));
    lblOdliczona->setText(text(odliczonaField()));
}

// Turns grid keys into the form's commands. Setting key to 0 marks it as used up, so the grid does
// not act on it as well; keys not handled here keep their value and pass on.
void TfrmBrowseEtat::gridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const auto run
        = [&key](ui::Button* command, void (TfrmBrowseEtat::*handler)(), TfrmBrowseEtat* self) {
              // The key is used up even if the button is disabled; otherwise Insert or Delete
              // would fall through to the grid in a locked month.
              key = 0;
              if (command->isEnabled())
                  ui::guarded([self, handler] { (self->*handler)(); })();
          };
    switch (key) {
    case Qt::Key_Delete:
        // Ctrl+Delete is dropped without any action, while Delete alone goes through the
        // confirmation in UsunClick.
        if (shift.testFlag(Qt::ControlModifier))
            key = 0;
        else
            run(bbtUsun, &TfrmBrowseEtat::UsunClick, this);
        break;
    case Qt::Key_Insert:
        run(bbtDodaj, &TfrmBrowseEtat::DodajClick, this);
        break;
    case Qt::Key_F2:
        run(bbtEdit, &TfrmBrowseEtat::EdycjaClick, this);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        key = 0;
        const QScreen* screen = QApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
        break;
    }
    case Qt::Key_F3:
        key = 0;
        GridSearch1->Click();
        break;
    case Qt::Key_K:
        // Only Ctrl+K is taken; a plain K keeps its value and goes on to the grid.
        if (shift.testFlag(Qt::ControlModifier)) {
            key = 0;
            if (GridColumns->isEnabled())
                GridColumns->click();
        }
        break;
    default:
        break;
    }
}
