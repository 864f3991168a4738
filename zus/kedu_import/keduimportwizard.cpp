/*
 * Builds the window of the KEDU import wizard in code and steers the user through its pages,
 * leaving the work itself to a TKeduImport. FormShow picks browsing or a new import, and
 * BuildPageList turns the import type into the list of pages that moveBy walks. Changing the
 * notebook page is what starts the work: NotebookPageChanged runs the analysis or the transfer
 * once its page is current. Progress and log lines come back through the callbacks set in the
 * constructor. The stage bits of TKeduImport decide which controls stay open. The tables belong to
 * the shared ImportKEDUDm, so handlers hung on them must be taken off again.
 */
#include "zus/kedu_import/keduimportwizard.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/savefile.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// A caption is both the title shown and the key of its page: page(), moveBy() and
// NotebookPageChanged compare these strings, so each must stay unique. The other titles shown
// while browsing are written to pnlTitle alone and never serve as keys.
const QString PageType = QStringLiteral("TYP IMPORTU");
const QString PageFiles = QStringLiteral("PLIKI DO IMPORTU");
const QString PageAnalysis = QStringLiteral("ANALIZA DOKUMENTÓW ZUS Z WYBRANYCH PLIKÓW");
const QString PageData = QStringLiteral("DANE Z PLIKÓW DO IMPORTU");
const QString PagePersons = QStringLiteral("DANE PRACOWNIKÓW DO IMPORTU (ZUS ZUA)");
const QString PageTransfer = QStringLiteral("TRANSFER DO QUVO");

const QColor ToImport(128, 255, 128);

QLabel* statusPanel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// Puts a caption in column 0 and a data-bound text in column 1 of the given row. The widgets are
// made without a parent and get one from the layout, at once or when that layout is later placed
// in a page.
ui::DbText* field(
    QGridLayout* grid, int row, const QString& caption, db::DataSource* source, const QString& name)
{
    grid->addWidget(new QLabel(caption), row, 0);
    auto* text = new ui::DbText;
    text->setDataSource(source);
    text->setDataField(name);
    text->setFrameShape(QFrame::Panel);
    text->setFrameShadow(QFrame::Sunken);
    grid->addWidget(text, row, 1);
    return text;
}

} // namespace

// Order matters here: the pages must be added to Notebook in the order of captions_, and
// currentChanged is connected only after the pages and both navigation buttons exist. The first
// page added becomes current by itself, and a handler connected earlier would run
// NotebookPageChanged on a half-built window.
TKEDUImportWizard::TKEDUImportWizard(QWidget* owner)
    : ui::Form(owner)
    , import_(std::make_unique<TKeduImport>(*ImportKEDUDm))
{
    setObjectName(QStringLiteral("KEDUImportWizard"));
    setWindowTitle(QStringLiteral("Import z plików KEDU"));
    setBorderStyle(ui::BorderStyle::Dialog);
    resize(900, 620);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    ui::connectGuarded(
        help, &QShortcut::activated, this, [this] { emit helpRequested(HelpContext); });
    // page() and CurrentPageCaption() translate between caption and notebook index through this
    // list alone. A page added to Notebook at another position than here would be shown under the
    // wrong caption and start the wrong work.
    captions_ = {PageType, PageFiles, PageAnalysis, PageData, PagePersons, PageTransfer};
    TImportKEDUDm& dm = *ImportKEDUDm;

    auto* layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    pnlTitle->setFont(bold);
    pnlTitle->setFrameShape(QFrame::Panel);
    layout->addWidget(pnlTitle);
    Notebook = new QStackedWidget(this);
    layout->addWidget(Notebook, 1);

    // ---- TYP IMPORTU ----
    auto* typePage = new QWidget;
    auto* typeGrid = new QGridLayout(typePage);
    txtImportId = field(
        typeGrid, 0, QStringLiteral("Ident. importu:"), &dm.dsImports, QStringLiteral("IMPORT_ID"));
    txtImportDate = field(
        typeGrid, 1, QStringLiteral("Data importu:"), &dm.dsImports, QStringLiteral("IMPORT_DATE"));
    txtUser = field(
        typeGrid, 2, QStringLiteral("Użytkownik:"), &dm.dsImports, QStringLiteral("USER_NAME"));
    txtNip = field(
        typeGrid, 3, QStringLiteral("NIP:"), &dm.dsImports, QStringLiteral("IMPORT_COMPANY_NIP"));
    txtRegon = field(typeGrid, 4, QStringLiteral("REGON:"), &dm.dsImports,
        QStringLiteral("IMPORT_COMPANY_REGON"));
    txtStatus = field(
        typeGrid, 5, QStringLiteral("Status:"), &dm.dsImports, QStringLiteral("IMPORT_STATUS"));
    typeGrid->addWidget(new QLabel(QStringLiteral("Typ importu:")), 6, 0);
    // A choice goes into IMPORT_TYPE_ID of the current import row. ValidateImportType later posts
    // it or takes it back when the user leaves the first page.
    cbTypImportu = new ui::DbLookupComboBox;
    cbTypImportu->setObjectName(QStringLiteral("cbTypImportu"));
    cbTypImportu->setDataSource(&dm.dsImports);
    cbTypImportu->setDataField(QStringLiteral("IMPORT_TYPE_ID"));
    cbTypImportu->setListSource(&dm.dsDKeduImports);
    cbTypImportu->setKeyField(QStringLiteral("ID"));
    cbTypImportu->setListField(QStringLiteral("OPIS"));
    typeGrid->addWidget(cbTypImportu, 6, 1);
    typeGrid->addWidget(new QLabel(QStringLiteral("Nazwa firmy:")), 7, 0);
    lblNazwaFirmy = new QLabel;
    typeGrid->addWidget(lblNazwaFirmy, 7, 1);
    chbPokazWynik = new QCheckBox(QStringLiteral("Pokaż wynik \ntransf."));
    chbPokazWynik->setObjectName(QStringLiteral("chbPokazWynik"));
    typeGrid->addWidget(chbPokazWynik, 8, 1);
    gridImports = new ui::DbGrid;
    gridImports->setObjectName(QStringLiteral("gridImports"));
    gridImports->setDataSource(&dm.dsImports);
    gridImports->addColumn(QStringLiteral("IMPORT_ID"), QStringLiteral("IMPORT"));
    gridImports->setReadOnly(true);
    // Spans rows 0 to 8 beside the fields; the empty row 9 takes the spare height, so that the
    // fields stay together at the top.
    typeGrid->addWidget(gridImports, 0, 2, 9, 1);
    typeGrid->setRowStretch(9, 1);
    Notebook->addWidget(typePage);

    // ---- PLIKI DO IMPORTU ----
    auto* filesPage = new QWidget;
    auto* filesLayout = new QVBoxLayout(filesPage);
    gridImportFiles = new ui::DbGrid;
    gridImportFiles->setObjectName(QStringLiteral("gridImportFiles"));
    gridImportFiles->setDataSource(&dm.dsFiles);
    // Wide enough for a state's description and a whole path.
    gridImportFiles->addColumn(QStringLiteral("KEDU_DOC"), QStringLiteral("KEDU"));
    gridImportFiles->addColumn(QStringLiteral("FILE_STATS_ID"), QStringLiteral("STATUS"), 230);
    gridImportFiles->addColumn(QStringLiteral("FILE"), QStringLiteral("PLIK"), 150);
    gridImportFiles->addColumn(QStringLiteral("PATH"), QStringLiteral("ŚCIEŻKA"), 400);
    gridImportFiles->setReadOnly(true);
    // Files in state "I" or "ZT" are green, the rest have the window colour. An empty list has no
    // row to read a state from, so the field is not touched then. Both colours are set on each
    // call, so a cell's look depends on the state alone.
    gridImportFiles->onGetCellParams = [](ui::CellParams& p) {
        const QString state = p.grid->dataSource()->dataset()->isEmpty()
            ? QString()
            : p.grid->dataSource()
                  ->dataset()
                  ->fieldByName(QStringLiteral("FILE_STATS_ID"))
                  .asString();
        p.background = state == QLatin1String("I") || state == QLatin1String("ZT")
            ? ToImport
            : QApplication::palette().color(QPalette::Window);
        p.fontColor = Qt::black;
    };
    gridImportFiles->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { gridImportFilesKeyDown(key, shift); };
    filesLayout->addWidget(gridImportFiles, 1);
    auto* fileButtons = new QHBoxLayout;
    btnFilesDodaj = new ui::Button(QStringLiteral("Doda&j"));
    btnFilesUsun = new ui::Button(QStringLiteral("&Usuń"));
    fileButtons->addWidget(btnFilesDodaj);
    fileButtons->addWidget(btnFilesUsun);
    fileButtons->addStretch();
    filesLayout->addLayout(fileButtons);
    ppmImpFilesGrid = new QMenu(this);
    ppiAddFile = ppmImpFilesGrid->addAction(QStringLiteral("Dodaj"));
    ppiAddFile->setShortcut(QKeySequence(Qt::Key_Insert));
    ppiRemoveFile = ppmImpFilesGrid->addAction(QStringLiteral("Usuń"));
    ppiRemoveFile->setShortcut(QKeySequence(Qt::Key_Delete));
    ppiImportFile = ppmImpFilesGrid->addAction(QStringLiteral("I - importuj"));
    ppiImportFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ppiSkipFile = ppmImpFilesGrid->addAction(QStringLiteral("P- pomiń"));
    ppiSkipFile->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    gridImportFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    // The buttons' state is worked out afresh before the menu opens, because the file list or the
    // stage may have changed since the last update.
    ui::connectGuarded(
        gridImportFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            UpdateFileButtons();
            ppmImpFilesGrid->popup(gridImportFiles->mapToGlobal(at));
        });
    ui::on(btnFilesDodaj, &QPushButton::clicked, this, &TKEDUImportWizard::FilesDodajClick);
    ui::on(btnFilesUsun, &QPushButton::clicked, this, &TKEDUImportWizard::FilesUsunClick);
    ui::on(ppiAddFile, &QAction::triggered, this, &TKEDUImportWizard::FilesDodajClick);
    ui::on(ppiRemoveFile, &QAction::triggered, this, &TKEDUImportWizard::FilesUsunClick);
    ui::on(ppiImportFile, &QAction::triggered, this, &TKEDUImportWizard::ppiImportFileClick);
    ui::on(ppiSkipFile, &QAction::triggered, this, &TKEDUImportWizard::ppiSkipFileClick);
    Notebook->addWidget(filesPage);

    // ---- ANALIZA ----
    const auto logPage = [this](QPlainTextEdit*& memo, QProgressBar*& bar, ui::Button*& save,
                             QLabel** status0, QLabel** status1) {
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        memo = new QPlainTextEdit;
        memo->setReadOnly(true);
        pageLayout->addWidget(memo, 1);
        bar = new QProgressBar;
        // The bar goes back to 0 when a run ends: a "0%" then would read as
        // nothing done.
        bar->setTextVisible(false);
        pageLayout->addWidget(bar);
        if (status0) {
            auto* panels = new QHBoxLayout;
            *status0 = statusPanel(page);
            *status1 = statusPanel(page);
            panels->addWidget(*status0, 1);
            panels->addWidget(*status1, 2);
            pageLayout->addLayout(panels);
        }
        save = new ui::Button(QStringLiteral("Eksport do pliku tekstowego (Ctrl+E)"));
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        pageLayout->addWidget(save, 0, Qt::AlignRight);
        // The click handler outlives this call, so it takes a copy of the pointer and not the
        // reference parameter.
        QPlainTextEdit* saved = memo;
        ui::connectGuarded(
            save, &QPushButton::clicked, this, [this, saved] { saveMemoImportFilesClick(saved); });
        Notebook->addWidget(page);
    };
    logPage(memoAnalysis, pbAnalysis, btnSaveAnalysis, &sbAnalysis0, &sbAnalysis1);

    // ---- DANE Z PLIKÓW ----
    auto* dataPage = new QWidget;
    auto* dataLayout = new QGridLayout(dataPage);
    dataLayout->addWidget(new QLabel(QStringLiteral("Transform. pliku")), 0, 0);
    cbKEDUS = new QComboBox;
    cbKEDUS->setObjectName(QStringLiteral("cbKEDUS"));
    dataLayout->addWidget(cbKEDUS, 1, 0);
    dataLayout->addWidget(new QLabel(QStringLiteral("Dokument ZUS")), 2, 0);
    gridDocuments = new ui::DbGrid;
    gridDocuments->setReadOnly(true);
    dataLayout->addWidget(gridDocuments, 3, 0);
    dataLayout->addWidget(new QLabel(QStringLiteral("Sekcja dok./transform.")), 4, 0);
    cbVDSNames = new QComboBox;
    cbVDSNames->setObjectName(QStringLiteral("cbVDSNames"));
    dataLayout->addWidget(cbVDSNames, 5, 0);
    gridSection = new ui::DbGrid;
    gridSection->setObjectName(QStringLiteral("gridSection"));
    dataLayout->addWidget(gridSection, 0, 1, 6, 1);
    dataLayout->setColumnStretch(1, 1);
    // Choosing a file fills cbVDSNames, and that in turn selects a section: the two handlers form
    // a chain from the file to its documents to the rows of one section.
    ui::on(cbKEDUS, &QComboBox::currentIndexChanged, this, &TKEDUImportWizard::cbKEDUSChange);
    ui::on(cbVDSNames, &QComboBox::currentIndexChanged, this, &TKEDUImportWizard::cbVDSNamesChange);
    Notebook->addWidget(dataPage);

    // ---- DANE PRACOWNIKÓW ----
    auto* personsPage = new QWidget;
    auto* personsLayout = new QVBoxLayout(personsPage);
    RxDBGrid1 = new ui::DbGrid;
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    RxDBGrid1->setDataSource(&dm.dsEmplys);
    RxDBGrid1->setReadOnly(true);
    const std::pair<const char*, const char*> columns[]
        = {{"LINIA_ID", "LP."}, {"REF_LINIA_ID", "REF. LP."}, {"REF_PESEL", "REF. PESEL"},
            {"REF_NIP", "REF. NIP"}, {"JEST_W_QUVO", "JEST W QUVO"}, {"PESEL", "PESEL"},
            {"NIP", "NIP"}, {"ZAIMPORTOWANY", "ZAIMPORT."}, {"RODZ_DOKUMENTU", "RODZ. DOK."},
            {"NUMER_DOKUMENTU", "NR. DOK."}, {"NAZWISKO", "NAZWISKO"}, {"IMIE", "IMIĘ"},
            {"DRUGIE_IMIE", "DRUGIE IMIĘ"}, {"DATA_URODZENIA", "DATA UR."},
            {"NAZWISKO_RODOWE", "NAZWISKO ROD."}, {"OBYWATELSTWO", "OBYWATELSTWO"},
            {"PLEC", "PŁEĆ"}, {"KOD_TYT_UBEZPIECZENIA", "KOD TYT. UB."},
            {"DATA_OD_OBOW_UBEZP", "DATA OBOW. UB."}, {"KOD_ST_NIEZD_DO_PRCY", "KOD. NIEZD. PRCY."},
            {"KOD_ZAWODU", "ZAWÓD"}, {"KOD_WYKSZTALCENIA", "WYKSZTAŁC."}, {"KOD_KASY_CH", "KCH."},
            {"NAZWA_KASY_CH", "NAZWA KCH."}, {"IMPORT_DOC", "DOKUMNT. IMP."},
            {"STATSSTR", "STATUS W QUVO"}};
    for (const auto& [name, title] : columns) {
        ui::GridColumn& column
            = RxDBGrid1->addColumn(QString::fromLatin1(name), QString::fromUtf8(title));
        // A PESEL and a NIP shown whole.
        if (qstrcmp(name, "PESEL") == 0 || qstrcmp(name, "NIP") == 0)
            column.setWidth(100);
    }
    // A row is green when its REF_LINIA_ID is not 0, which marks it as to be imported. The empty
    // table is tested first, since it has no current row to read.
    RxDBGrid1->onGetCellParams = [](ui::CellParams& p) {
        db::Dataset* persons = p.grid->dataSource()->dataset();
        const bool toImport = !persons->isEmpty()
            && persons->fieldByName(QStringLiteral("REF_LINIA_ID")).asInteger() != 0;
        p.background = toImport ? ToImport : QApplication::palette().color(QPalette::Window);
        p.fontColor = Qt::black;
    };
    personsLayout->addWidget(RxDBGrid1, 1);
    tabAddresses = new QTabBar;
    tabAddresses->setObjectName(QStringLiteral("tabAddresses"));
    tabAddresses->addTab(QStringLiteral("Adres zamledowania"));
    tabAddresses->addTab(QStringLiteral("Adres zamieszkania"));
    tabAddresses->addTab(QStringLiteral("Adres do korespondencji"));
    personsLayout->addWidget(tabAddresses);
    auto* addressGrid = new QGridLayout;
    const std::pair<const char*, const char*> addressFields[]
        = {{"Kod poczt.", "KOD_POCZTOWY"}, {"Miejscowość", "MIEJSCOWOSC"}, {"Gmina", "GMINA"},
            {"Ulica", "ULICA"}, {"Nr domu", "NR_DOMU"}, {"Nr lokalu", "NR_LOKALU"},
            {"Nr tel.", "NR_TELEFONU"}, {"Nr faksu", "NR_FAKSU"}, {"e-mail", "EMAIL"}};
    int at = 0;
    for (const auto& [caption, name] : addressFields) {
        auto* cell = new QGridLayout;
        field(cell, 0, QString::fromUtf8(caption), &dm.dsAddresses, QString::fromLatin1(name));
        // Fills the grid row by row, three fields to a row: index 4, "Nr domu", lands in row 1,
        // column 1.
        addressGrid->addLayout(cell, at / 3, at % 3);
        ++at;
    }
    personsLayout->addLayout(addressGrid);
    auto* personPanels = new QHBoxLayout;
    sbPersons0 = statusPanel(personsPage);
    sbPersons1 = statusPanel(personsPage);
    personPanels->addWidget(sbPersons0, 2);
    personPanels->addWidget(sbPersons1, 1);
    personsLayout->addLayout(personPanels);
    ppmSelZUARec2Import = new QMenu(this);
    ImportujNIP = ppmSelZUARec2Import->addAction(QStringLiteral("&Importuj (wg NIP)"));
    ImportujNIP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // The NIP entries are built and connected but hidden, so the menu offers choosing and grouping
    // by PESEL only. View 2 of SetPersonView is reached only through the hidden PokazPoNIP.
    ImportujNIP->setVisible(false);
    ImportujPESEL = ppmSelZUARec2Import->addAction(QStringLiteral("&Importuj (wg PESEL)"));
    ImportujPESEL->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    PokzaWszystkich = ppmSelZUARec2Import->addAction(QStringLiteral("Pokaż wszystkich"));
    PokazDoImportu = ppmSelZUARec2Import->addAction(QStringLiteral("Pokaż tylko do importu"));
    PokazPoNIP = ppmSelZUARec2Import->addAction(QStringLiteral("Pokaż grupę po NIP"));
    PokazPoNIP->setVisible(false);
    PokazPoPesel = ppmSelZUARec2Import->addAction(QStringLiteral("Pokaż grupę po PESEL"));
    RxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connectGuarded(
        RxDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
            ImportujNIP->setEnabled(!BrowseOnly);
            ImportujPESEL->setEnabled(!BrowseOnly);
            ppmSelZUARec2Import->popup(RxDBGrid1->mapToGlobal(point));
        });
    RxDBGrid1->addAction(ImportujPESEL);
    ui::connectGuarded(ImportujNIP, &QAction::triggered, this,
        [this] { ImportujNIPClick(TKeduImport::TGroupBy::Nip); });
    ui::connectGuarded(ImportujPESEL, &QAction::triggered, this,
        [this] { ImportujNIPClick(TKeduImport::TGroupBy::Pesel); });
    ui::on(PokzaWszystkich, &QAction::triggered, this, &TKEDUImportWizard::PokzaWszystkichClick);
    ui::on(PokazDoImportu, &QAction::triggered, this, &TKEDUImportWizard::PokazDoImportuClick);
    ui::on(PokazPoNIP, &QAction::triggered, this, &TKEDUImportWizard::PokazPoNIPClick);
    ui::on(PokazPoPesel, &QAction::triggered, this, &TKEDUImportWizard::PokazPoPeselClick);
    ui::on(tabAddresses, &QTabBar::currentChanged, this, &TKEDUImportWizard::tabAddressesChange);
    Notebook->addWidget(personsPage);

    // ---- TRANSFER ----
    logPage(memoTransfer, pbTransfer, btnSaveTransfer, nullptr, nullptr);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnWstecz = new ui::Button(QStringLiteral("<< &Wstecz"));
    btnWstecz->setObjectName(QStringLiteral("btnWstecz"));
    btnDalej = new ui::Button(QStringLiteral("&Dalej >>"));
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    buttons->addWidget(btnWstecz);
    buttons->addWidget(btnDalej);
    layout->addLayout(buttons);
    ui::on(btnWstecz, &QPushButton::clicked, this, &TKEDUImportWizard::btnWsteczClick);
    // One button serves as next and as finish. The test is made at the click with the same
    // isLastPage() that UpdateButtons uses for the caption, so text and effect agree as long as
    // UpdateButtons follows each change of page, page list or stage.
    ui::connectGuarded(btnDalej, &QPushButton::clicked, this, [this] {
        if (isLastPage())
            koniecClick();
        else
            btnDalejClick();
    });
    ui::on(
        Notebook, &QStackedWidget::currentChanged, this, &TKEDUImportWizard::NotebookPageChanged);

    TKeduImport& work = *import_;
    work.onAnalysisLog = [this](const QString& line) { memoAnalysis->appendPlainText(line); };
    work.onTransferLog = [this](const QString& line) { memoTransfer->appendPlainText(line); };
    // The bar is chosen by the page that is current, which works because a run starts only after
    // its page has been switched to. The maximum is raised to at least 1, since a QProgressBar
    // with the range 0 to 0 shows a busy animation instead of an empty bar.
    work.onProgressMaximum = [this](int maximum) {
        QProgressBar* bar
            = Notebook->currentWidget() == page(PageTransfer) ? pbTransfer : pbAnalysis;
        bar->setRange(0, std::max(maximum, 1));
        bar->setValue(0);
    };
    work.onProgress = [this](int position) {
        QProgressBar* bar
            = Notebook->currentWidget() == page(PageTransfer) ? pbTransfer : pbAnalysis;
        // QProgressBar ignores a value outside its range, so a position past the end is cut to the
        // maximum: 11 of 10 shows a full bar rather than leaving it at the last value.
        bar->setValue(std::min(position, bar->maximum()));
    };
    work.onStatus = [this](int panel, const QString& text) {
        (panel == 0 ? sbAnalysis0 : sbAnalysis1)->setText(text);
    };
    // Called in the middle of a run. Paint events are handled, but clicks and keys are held back,
    // because a click on a navigation button would change the page and enter NotebookPageChanged
    // again while the analysis or transfer is still working.
    work.onIdle = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    // FormKeyUp is run on key down, in spite of its name. It takes the key by value, so unlike
    // gridImportFilesKeyDown it cannot swallow the key.
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyUp(key, shift); };
    setKeyPreview(true);
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    FormCreate();
}

TKEDUImportWizard::~TKEDUImportWizard() = default;

// Raises BusyCount for as long as the wizard exists; FormDestroy lowers it again, so the two must
// stay paired.
void TKEDUImportWizard::FormCreate()
{
    ++BusyCount;
    import_->Stages = 1;
}

void TKEDUImportWizard::FormDestroy()
{
    if (import_) {
        import_->Readers.clear();
        // The person view is set on the tables of the shared data module, so it is taken off here
        // for the next user of those tables.
        import_->ShowAllPersons();
    }
    // Both handlers were set by this window, and the scroll handler captures this. The tables
    // outlive the wizard, so a scroll after its end would otherwise call into a destroyed object.
    ImportKEDUDm->tblKEDUImports.afterScroll = nullptr;
    ImportKEDUDm->tblKEDYImportEmplysAddresses.onFilterRecord = nullptr;
    --BusyCount;
}

// An unknown caption gives index -1, for which QStackedWidget returns null; showPage relies on
// that and then does nothing.
QWidget* TKEDUImportWizard::page(const QString& caption) const
{
    return Notebook->widget(int(captions_.indexOf(caption)));
}

QString TKEDUImportWizard::CurrentPageCaption() const
{
    return captions_.value(Notebook->currentIndex());
}

// Setting the widget emits currentChanged, so NotebookPageChanged, with the whole analysis or
// transfer, runs before this returns. Asking for the page that is already current starts nothing.
void TKEDUImportWizard::showPage(const QString& caption)
{
    if (QWidget* target = page(caption); target && Notebook->currentWidget() != target)
        Notebook->setCurrentWidget(target);
}

QString TKEDUImportWizard::GetUserText() const
{
    // The two-argument form of arg() fills both places in one pass, so a "%2" inside a user's name
    // is not replaced by the identifier. Without a user the same pattern is kept with both parts
    // empty.
    return CurrentUser
        ? QStringLiteral("%1 [%2]").arg(CurrentUser->Nazwa, CurrentUser->Identyfikator)
        : QStringLiteral(" []");
}

QString TKEDUImportWizard::GetFirmNip() const
{
    // Dashes are taken out of a copy, and the firm's own value stays as it was: "123-456-32-18"
    // becomes "1234563218".
    return CurrentFirm ? QString(CurrentFirm->NIP).remove(QLatin1Char('-')) : QString();
}

QString TKEDUImportWizard::GetFirmRegon() const
{
    return CurrentFirm ? CurrentFirm->REGON : QString();
}

// Prepares one of two modes. Browsing reads the stage from the stored status of the selected
// import; otherwise a new import row is added first, because the page list and the remembered type
// are then read from that row. BrowseOnly has to be set before the window is shown, as it is
// passed on to TKeduImport here.
void TKEDUImportWizard::FormShow()
{
    TKeduImport& work = *import_;
    work.BrowseOnly = BrowseOnly;
    Notebook->setCurrentIndex(0);
    pnlTitle->setText(PageType);
    lblNazwaFirmy->setText(CurrentFirm ? CurrentFirm->NazwaSkrocona : QString());
    chbPokazWynik->setChecked(false);
    db::TableDataset& imports = ImportKEDUDm->tblKEDUImports;
    if (BrowseOnly) {
        HelpContext = 185;
        setWindowTitle(QStringLiteral("Przeglądanie importu z plików KEDU"));
        chbPokazWynik->setEnabled(false);
        cbTypImportu->setEnabled(false);
        gridImports->setEnabled(true);
        gridImports->setVisible(true);
        // Moving to another import changes the stage, and with it the page on which browsing ends,
        // so the button has to be renamed. The page list is not rebuilt here; btnDalejClick does
        // that when the first page is left.
        imports.afterScroll = [this](db::Dataset& d) {
            import_->StageFromStatus(d.fieldByName(QStringLiteral("IMPORT_STATUS")).asString());
            UpdateButtons();
        };
        // The handler just set answers later moves only, so the row that is already current is
        // read by hand. NotebookPageChanged is called directly for a like reason: setting index 0
        // emits nothing when page 0 is already current.
        import_->StageFromStatus(import_->ImportStatus());
        BuildPageList();
        NotebookPageChanged();
    } else {
        HelpContext = 184;
        setWindowTitle(QStringLiteral("Import z plików KEDU"));
        chbPokazWynik->setEnabled(true);
        gridImports->setEnabled(false);
        gridImports->setVisible(false);
        work.StartImport(GetUserText(), GetFirmNip(), GetFirmRegon());
        BuildPageList();
    }
    // The reference point for ValidateImportType, which compares the row's type with it to see
    // whether the user changed it and to put the old one back.
    typeAtPage1_ = imports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).value();
    UpdateButtons();
}

// Only type 1 has pages to walk; another type empties the list, after which moveBy finds no
// position and the wizard stays where it is. With no type chosen the list is left as it was.
// Browsing skips the analysis, data and transfer pages, since moving to the first or last of them
// is what starts work.
void TKEDUImportWizard::BuildPageList()
{
    const QVariant type
        = ImportKEDUDm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).value();
    if (!type.isValid())
        return;
    if (type.toInt() != 1)
        pageList_.clear();
    else if (BrowseOnly)
        pageList_ = {PageType, PageFiles, PagePersons};
    else
        pageList_ = captions_;
}

// Tells whether the current page is the furthest one that the import's stage has filled. Used for
// browsing, where an import that was broken off early has nothing to show on later pages: code
// "030" ends at the files, "060" at the persons, and codes not named here end at the first page.
bool TKEDUImportWizard::IsLastPageOfStatus() const
{
    const QString code = TKeduImport::StageStatusCode(import_->Stages);
    const QString caption = CurrentPageCaption();
    if (code == QLatin1String("070") || code == QLatin1String("071") || code == QLatin1String("060")
        || code == QLatin1String("050"))
        return caption == PagePersons;
    if (code == QLatin1String("040") || code == QLatin1String("030"))
        return caption == PageFiles;
    return caption == PageType;
}

// An empty list has no last page, so the button stays "Dalej" until a type has given the list its
// pages. While browsing the stage may end the walk sooner: with code "040" the files page is last
// although the persons page follows it in the list.
bool TKEDUImportWizard::isLastPage() const
{
    if (pageList_.isEmpty())
        return false;
    if (CurrentPageCaption() == pageList_.last())
        return true;
    return BrowseOnly && IsLastPageOfStatus();
}

void TKEDUImportWizard::UpdateButtons()
{
    btnWstecz->setEnabled(Notebook->currentIndex() != 0);
    btnDalej->setEnabled(true);
    btnDalej->setText(isLastPage() ? QStringLiteral("&Koniec") : QStringLiteral("&Dalej >>"));
}

// Decides whether the first page may be left, and settles the row's pending edit on the way. The
// stage bits add up, so the later stage is tested first: after the analysis both 8 and 4 are set,
// and testing 4 first would tell the user to delete a file list that can no longer be changed.
bool TKEDUImportWizard::ValidateImportType()
{
    TKeduImport& work = *import_;
    db::TableDataset& imports = ImportKEDUDm->tblKEDUImports;
    const QVariant type = imports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).value();
    // A row still in edit state counts as changed even if the type is the same, so that the open
    // edit gets closed.
    const bool changed = imports.state() == db::DatasetState::Edit || type != typeAtPage1_;
    // Cancelling drops an edit that is not posted yet. The type may however have been posted
    // already, so whenever the value read at the start differs from the remembered one, the old
    // type is written and posted again.
    const auto undo = [&] {
        if (imports.state() != db::DatasetState::Browse)
            imports.cancel();
        if (type != typeAtPage1_) {
            imports.edit();
            imports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).setValue(typeAtPage1_);
            imports.post();
        }
    };
    // Exactly 1 means that nothing beyond starting the import has been recorded. A type and at
    // least one of NIP and REGON are needed to go on. If storing stage 2 fails, Stages stays 1 and
    // this branch simply runs again the next time the page is left.
    if (work.Stages == 1) {
        const bool hasIds = !imports.fieldByName(QStringLiteral("IMPORT_COMPANY_NIP")).isNull()
            || !imports.fieldByName(QStringLiteral("IMPORT_COMPANY_REGON")).isNull();
        if (type.isValid() && hasIds) {
            if (imports.state() != db::DatasetState::Browse)
                imports.post();
            work.SetImportStage(2);
            typeAtPage1_ = type;
            return true;
        }
        QString text;
        if (!type.isValid())
            text += QStringLiteral("Należy określić typ importu\n\r");
        if (!hasIds)
            text += QStringLiteral("Nie można kontynuować importu w przypadku braku numerów NIP i "
                                   "REGON\n\r");
        ShowError(text);
        undo();
        return false;
    }
    if (work.HasStage(8)) {
        if (changed) {
            undo();
            ShowInformation(QStringLiteral("W aktualnym stanie nie można zmienić typu importu"));
            return false;
        }
        return true;
    }
    if (!changed)
        return true;
    if (work.HasStage(4)) {
        undo();
        ShowInformation(
            QStringLiteral("Typ importu można zmienić po usunięciu listy plików do importu"));
        return false;
    }
    // Reached when neither files nor an analysis depend on the type yet, so the new one is
    // accepted and becomes the value to compare with.
    if (imports.state() != db::DatasetState::Browse)
        imports.post();
    typeAtPage1_ = type;
    return true;
}

// Moves within pageList_, not by notebook index, so browsing goes from the files straight to the
// persons. Nothing happens at either end or when the current page is not in the list.
void TKEDUImportWizard::moveBy(int step)
{
    const qsizetype at = pageList_.indexOf(CurrentPageCaption());
    if (at < 0 || at + step < 0 || at + step >= pageList_.size())
        return;
    qsizetype next = at + step;
    // The data page is shown only on request, otherwise the same step is taken once more. From the
    // analysis at 2, step 1 gives 3 and then 4; from the persons at 4, step -1 gives 3 and then 2.
    if (pageList_[next] == PageData && !chbPokazWynik->isChecked()) {
        if (next + step < 0 || next + step >= pageList_.size())
            return;
        next += step;
    }
    showPage(pageList_[next]);
}

void TKEDUImportWizard::btnDalejClick()
{
    if (Notebook->currentIndex() == 0) {
        // Built before the check so that browsing, which skips the check, follows the import
        // selected now, and again after it, from the row as the check left it.
        BuildPageList();
        if (!BrowseOnly && !ValidateImportType()) {
            UpdateButtons();
            return;
        }
        BuildPageList();
    }
    moveBy(1);
    UpdateButtons();
}

void TKEDUImportWizard::btnWsteczClick()
{
    if (Notebook->currentIndex() != 0)
        moveBy(-1);
    UpdateButtons();
}

void TKEDUImportWizard::koniecClick()
{
    setModalResult(ui::ModalResult::OK);
}

// Runs whenever the current page changes, in either direction, so each branch has to bear being
// entered again: the analysis is guarded by stage 8, and TransferToEmployees does nothing once
// stage 64 is reached.
void TKEDUImportWizard::NotebookPageChanged()
{
    TKeduImport& work = *import_;
    const QString caption = CurrentPageCaption();
    pnlTitle->setText(caption);
    if (caption == PageType) {
        cbTypImportu->setEnabled(!BrowseOnly && !work.HasStage(8));
        if (BrowseOnly)
            pnlTitle->setText(QStringLiteral("WYBÓR IMPORTU"));
    } else if (caption == PageFiles) {
        gridImportFiles->setFocus();
        UpdateFileButtons();
        if (BrowseOnly)
            pnlTitle->setText(QStringLiteral("ZAIMPORTOWANE PLIKI"));
    } else if (caption == PageAnalysis) {
        if (work.FileCount() == 0) {
            // Going back comes before the message, so that the user reads it over the files page.
            // The move enters this method again for that page before the message appears.
            moveBy(-1);
            ShowInformation(QStringLiteral("Należyw wybrać pliki do importu"));
        } else if (!work.HasStage(8)) {
            memoAnalysis->clear();
            // Emptying the list detaches the document and section grids from the readers of an
            // earlier run, through cbKEDUSChange, before the analysis starts anew.
            cbKEDUS->clear();
            {
                ui::WaitCursor wait;
                // Has to be set before the run, since the analysis reads a file as one batch when
                // its result is to be shown.
                work.ShowTransformResult = chbPokazWynik->isChecked();
                work.RunAnalysis();
            }
            // Entries are added in the order of Readers, because cbKEDUSChange uses the combo
            // index as the reader's index. The first one added becomes current and is loaded at
            // once.
            for (const TKeduImport::ReaderEntry& entry : work.Readers)
                cbKEDUS->addItem(entry.entry);
            // Each call stores the code of its own bit alone, so the order decides which status
            // remains in the row: that of 32. Stage 8 closes the file list and the import type.
            work.SetImportStage(8);
            work.SetImportStage(32);
        }
    } else if (caption == PagePersons) {
        // Sets the address filter for the tab selected now; until then no tab change need have
        // happened to set it.
        tabAddressesChange();
        RecountPersons();
        if (BrowseOnly)
            pnlTitle->setText(QStringLiteral("DANE PRACOWNIKÓW"));
    } else if (caption == PageTransfer) {
        ui::WaitCursor wait;
        work.TransferToEmployees();
    }
    UpdateButtons();
}

// Files may be added until stage 8; deleting a file or changing its state also needs a file in the
// list. FilesUsunClick makes no checks of its own and depends on this state, or on the same tests
// in gridImportFilesKeyDown.
void TKEDUImportWizard::UpdateFileButtons()
{
    const bool canAdd = !BrowseOnly && !import_->HasStage(8);
    const bool canChange = canAdd && import_->FileCount() > 0;
    btnFilesDodaj->setEnabled(canAdd);
    ppiAddFile->setEnabled(canAdd);
    btnFilesUsun->setEnabled(canChange);
    ppiRemoveFile->setEnabled(canChange);
    ppiImportFile->setEnabled(canChange);
    ppiSkipFile->setEnabled(canChange);
}

void TKEDUImportWizard::AddFiles()
{
    // Tested here as well as in UpdateFileButtons, because the Insert key comes straight to this
    // method without passing a disabled button.
    if (import_->HasStage(8)) {
        ShowInformation(QStringLiteral("Transformacja wybranych plików została już wykonana"));
        return;
    }
    const QStringList chosen = ExecuteOpenFilesDialog(
        {QString(), QString(), QStringLiteral("Pliki KDU (*.kdu)|*.KDU|Wszytkie pliki (*.*)|*.*")});
    if (chosen.isEmpty())
        return;
    const QStringList refused = import_->AddFiles(chosen);
    if (!refused.isEmpty())
        ShowInformationList(
            QStringLiteral("Ścieżka tych plików jest dłuższa niż %1 znaków; nie zostały dodane:")
                .arg(MaxImportFilePath),
            refused);
    UpdateFileButtons();
}

void TKEDUImportWizard::FilesDodajClick()
{
    AddFiles();
}

void TKEDUImportWizard::FilesUsunClick()
{
    import_->RemoveFile();
    UpdateFileButtons();
}

void TKEDUImportWizard::ppiImportFileClick()
{
    import_->SetCurrentFileState(QStringLiteral("P"), QStringLiteral("I"));
}

void TKEDUImportWizard::ppiSkipFileClick()
{
    import_->SetCurrentFileState(QStringLiteral("I"), QStringLiteral("P"));
}

// Setting key to 0 marks the key as used, also when the action is not allowed, so that the grid
// does not act on it. Insert leaves the stage test to AddFiles, which explains itself in a
// message; Delete is silently ignored.
void TKEDUImportWizard::gridImportFilesKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Insert) {
        key = 0;
        if (!BrowseOnly)
            AddFiles();
    } else if (key == Qt::Key_Delete) {
        key = 0;
        if (!BrowseOnly && !import_->HasStage(8) && import_->FileCount() > 0)
            FilesUsunClick();
    }
}

// Detaches both grids before anything is loaded, then binds the documents and fills the section
// list, whose first entry selects itself and binds the second grid. An emptied combo gives index
// -1 and stops after the detaching.
void TKEDUImportWizard::cbKEDUSChange()
{
    cbKEDUS->setToolTip(cbKEDUS->currentText());
    cbVDSNames->clear();
    gridDocuments->setDataSource(nullptr);
    gridSection->setDataSource(nullptr);
    const int index = cbKEDUS->currentIndex();
    if (index < 0 || index >= int(import_->Readers.size()))
        return;
    TQwYdCustomKEDU& reader = *import_->Readers[std::size_t(index)].reader;
    {
        ui::WaitCursor wait;
        // The analysis may have left only the file's last batch in the reader, while this page
        // shows the file whole.
        import_->LoadWholeFile(reader);
    }
    gridDocuments->setDataSource(&reader.dsDoc);
    gridDocuments->clearColumns();
    gridDocuments->addColumn(QStringLiteral("DOCNO"), QStringLiteral("NR. DOK."));
    cbVDSNames->addItems(reader.GetDatasetList().keys());
}

void TKEDUImportWizard::cbVDSNamesChange()
{
    const int index = cbKEDUS->currentIndex();
    if (index < 0 || index >= int(import_->Readers.size()) || cbVDSNames->currentIndex() < 0)
        return;
    TQwYdCustomKEDU& reader = *import_->Readers[std::size_t(index)].reader;
    TQwVirtualDataset& dataset = reader.GetDataset(cbVDSNames->currentText());
    auto* source = new db::DataSource(&dataset, gridSection);
    gridSection->setDataSource(source);
    // The KEDUDOC section is shown but cannot be operated in this grid; the other sections can.
    gridSection->setEnabled(&dataset != &reader.KEDUDOC);
    QFont bold = gridSection->font();
    bold.setBold(true);
    gridSection->setTitleFont(bold);
}

void TKEDUImportWizard::tabAddressesChange()
{
    // In the order of the tabs; a changed tab order needs the same change here. The index is
    // clamped because a tab bar without a current tab reports -1.
    static const char* kinds[] = {"M", "Z", "K"};
    const QString kind = QLatin1String(kinds[std::clamp(tabAddresses->currentIndex(), 0, 2)]);
    db::TableDataset& addresses = ImportKEDUDm->tblKEDYImportEmplysAddresses;
    addresses.onFilterRecord = [kind](db::Dataset& d) {
        return d.fieldByName(QStringLiteral("TYP_ADRESU")).asString() == kind;
    };
    // Switched off and on so that the table applies the new condition: the filter may be on
    // already from the tab before, with only its handler replaced.
    addresses.setFiltered(false);
    addresses.setFiltered(true);
}

void TKEDUImportWizard::RecountPersons()
{
    const TKeduImport::Counts counts = import_->RecountPersons();
    sbPersons1->setText(QStringLiteral("Filtr: %1/%2").arg(counts.shown).arg(counts.shownToImport));
    sbPersons0->setText(QStringLiteral("Liczba pracowników: %1 / w tym do importu: %2")
                            .arg(counts.all)
                            .arg(counts.toImport));
}

// Only a person already in the register is reported; one chosen before passes without a message.
// The counts are renewed in each case.
void TKEDUImportWizard::ImportujNIPClick(TKeduImport::TGroupBy By)
{
    if (BrowseOnly)
        return;
    if (import_->ChooseToImport(By) == TKeduImport::TChoice::InRegister)
        ShowError(QStringLiteral("Pracownik nie może zostać wybrany do importu ponieważ występuje "
                                 "on już w systemie QUVO YD"));
    RecountPersons();
}

void TKEDUImportWizard::PokzaWszystkichClick()
{
    import_->SetPersonView(0);
    RecountPersons();
}

void TKEDUImportWizard::PokazDoImportuClick()
{
    import_->SetPersonView(1);
    RecountPersons();
}

void TKEDUImportWizard::PokazPoNIPClick()
{
    import_->SetPersonView(2);
    RecountPersons();
}

void TKEDUImportWizard::PokazPoPeselClick()
{
    import_->SetPersonView(3);
    RecountPersons();
}

// Writes the log as it stands, in UTF-8, so its Polish letters are kept. An empty name means that
// the dialog was cancelled.
void TKEDUImportWizard::saveMemoImportFilesClick(QPlainTextEdit* memo)
{
    const QString name = ExecuteSaveDialog(
        {QString(), QStringLiteral("txt"), QStringLiteral("Text file (*.txt)|*.txt"), {}, true});
    if (name.isEmpty())
        return;
    sys::saveWholeFile(name, memo->toPlainText().toUtf8());
}

void TKEDUImportWizard::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    if (BrowseOnly || !(shift & Qt::ControlModifier) || !(shift & Qt::ShiftModifier))
        return;
    TKeduImport& work = *import_;
    if (!work.HasStage(8) && (key == Qt::Key_S || key == Qt::Key_I)) {
        const QString name = ExecuteSaveDialog({QString(), QStringLiteral("log"),
            QStringLiteral("Pliki dziennika (*.log)|*.log|Wszytkie pliki (*.*)|*.*"), {}, true});
        if (!name.isEmpty())
            work.LogFileName = name;
        if (key == Qt::Key_I)
            work.SavePreparedXml = true;
    } else if (work.HasStage(8) && key == Qt::Key_S && CurrentPageCaption() == PageData) {
        const int index = cbKEDUS->currentIndex();
        if (index < 0 || index >= int(work.Readers.size()))
            return;
        const QString name = ExecuteSaveDialog({QString(), QStringLiteral("xml"),
            QStringLiteral("Pliki XML (*.xml)|*.xml|Wszytkie pliki (*.*)|*.*"), {}, true});
        if (!name.isEmpty())
            work.Readers[std::size_t(index)].reader->SaveToFile(name);
    }
}
