/*
 * Shows one register at a time in a grid window, and the global BrowseKind decides which. The
 * constructor builds every control there may be; FormCreate then fits columns, buttons, print and
 * tools to the kind and attaches the data module's datasets. Editing goes through the entries in
 * MyBrowseLinks, printing and the ZUS export leave as commandRequested signals, and deleting is
 * done here after checks that depend on the kind. Two kinds rebuild the main area: the HR
 * dictionary with two side lists, the groups with a tree.
 */
#include "framework/brbank.h"

#include "common/bigbrowsers.h"
#include "common/forms/baseforms.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/dbtreeviewvrm.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/gridsearch.h"
#include "common/widgets/untqwpopupmenu.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "framework/brentries.h"
#include "framework/dictrefs.h"
#include "framework/editdanekadroweelem.h"
#include "platform/db/field.h"
#include "platform/db/repair.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

// The window clears this pointer itself when it is destroyed.
TfrmMyBrowse* frmMyBrowse = nullptr;
// Hooks into the rest of the program. FillRtfTemplateMenus may stay unset; EDeclarations and
// DrukujZNumeremUPO are called without a test, so they must be set before their actions can be
// used.
RegisterBrowserLinks MyBrowseLinks;

namespace {

const QColor infoBk(255, 255, 225);
const QColor moneyGreen(192, 220, 192);
const QColor markedRow(128, 255, 128);
constexpr int buttonWidth = 83;
constexpr int toolWidth = 25;

// Bit flags, so looks can be combined: Centred | Money is 5 and gives a centred column on green.
enum ColumnLook : unsigned {
    Plain = 0,
    Centred = 1,
    WhiteRed = 2,
    Money = 4,
    NavyFont = 8,
};

// One grid column. A width of -1 goes to the grid as it stands, for a column without a width of
// its own.
struct ColumnSpec {
    const char* field;
    const char* title = nullptr; // nullptr: the field name
    int width = -1;
    unsigned look = Plain;
};

using Columns = std::vector<ColumnSpec>;

// Columns shared by the registers of declarations that can be sent; built on the first call and
// kept.
const Columns& eDeclarationColumns()
{
    static const Columns c = {
        {"DATAWYSYLKI", "DATA WYSYŁKI", -1, Centred},
        {"WYSYLAJACY", "WYSYŁAJĄCY", -1, Centred},
        {"STAN", "STAN WYSYŁKI", -1, Centred},
        {"REFID", "NR REFERENCYJNY", -1, Centred},
        {"STATUS", "ID STATUSU", -1, Centred},
        {"STATUS_OPIS", "STATUS", -1, Centred},
    };
    return c;
}

// Makes the list anew on each call, since two of the registers depend on the working year. A kind
// without an entry gives an empty list and so a grid without columns.
Columns columnsOf(int kind)
{
    const Columns offices = {
        {"Id", "ID", 38, WhiteRed},
        {"Nazwa", "NAZWA"},
        {"Miasto", "MIASTO"},
        {"Ulica", "ULICA"},
        {"Dom", "DOM"},
        {"KodPocztowy", "KOD P."},
        {"Oddzial", "ODDZIAŁ"},
        {"BankNazwa", "NAZWA BANKU"},
        {"Konto1", "KONTO PDOP"},
        {"Konto2", "KONTO PO"},
        {"Konto3", "KONTO PDOF"},
        {"Konto4", "KONTO DPJB"},
        {"Konto5", "KONTO POZ. DOCH."},
    };
    const Columns declarations = {
        {"Nazwa", "DEKLARACJA", 121, Centred},
        {"ImieNazwisko", "NAZWISKO IMIĘ"},
    };
    Columns c;
    switch (kind) {
    case bkUrzedySkGet:
    case bkUrzedySkBrowse:
        return offices;
    case bkBankBrowse:
        return {{"Oddzial", "ODDZIAŁ", 139}, {"Nazwa", "NAZWA", 277}, {"Ulica", "ULICA"},
            {"Dom", "DOM"}, {"KodPocztowy", "KOD P."}, {"Miasto", "MIASTO"}};
    case bkKosztyUskBrowse:
        return {{"Id", "ID", 30, WhiteRed}, {"Nazwa", "NAZWA"},
            {"KosztyUzyskania", "KOSZTY UZYSK.", 64, Money},
            {"UlgaZaliczki", "ULGA ZALICZKI", 64, Money}, {"Podatek", "PODATEK", 64, NavyFont}};
    case bkKalenWzoryBrowse:
        return {{"NazwaWzoruKalendarza", "NAZWA WZORU KALENDARZA"}};
    case bkPity_2_Browse:
    case bkPity_8b_Browse:
    case bkPity_12_Browse:
        return declarations;
    case bkPity_11_Browse:
    case bkPity_40_Browse:
        c = declarations;
        c.insert(c.end(), eDeclarationColumns().begin(), eDeclarationColumns().end());
        return c;
    case bkPity_4_Browse:
    case bkPity_8a_Browse:
        // Up to 2006 these declarations are listed by month, so 2006 shows the MIESIĄC column and
        // 2007 does not. captionOf and DeleteQuestion change the form's name at the same boundary.
        if (A_Rok < 2007)
            c.push_back({"Miesiac", "MIESIĄC", 87, Centred});
        c.push_back({"Nazwa", "DEKLARACJA", 296, Centred});
        c.insert(c.end(), eDeclarationColumns().begin(), eDeclarationColumns().end());
        return c;
    case bkZUS_ZglPlatnika_Browse:
        return {{"TypDeklaracji", "TYP DEKL."}, {"NIP", nullptr, 104}, {"REGON", nullptr, 99},
            {"NazwaSkrocona", "NAZWA SKRÓCONA", 245}};
    case bkZUS_ZglUbezp_Browse:
        return {{"TypDeklaracji", "DEKLARACJA"}, {"NIPUB", "NIP", -1, Centred},
            {"NAZWISKOUB", "NAZWISKO", 135}, {"ImieUB", "IMIĘ", 120}, {"PESELUB", "PESEL", 123}};
    case bkZUS_RozlUbezp_Browse:
        return {{"TypDeklaracji", "DEKLARACJA"}, {"RaportIdent", "NUMER", 105, Centred},
            {"DataWypelnienia", "DATA WYPEŁ.", -1, Centred}, {"NIP", nullptr, 135},
            {"REGON", nullptr, 120}, {"PESEL", nullptr, 123}};
    case bkBrowseSkladkiZUS:
        return {{"Nazwa", "NAZWA"}, {"StopaUS", "STOPA US"}, {"StopaFP", "STOPA FP"},
            {"StopaFEP", "STOPA FEP"}, {"StopaFG", "STOPA FG"},
            {"StopaEmerPracownika", "ST. EMER. PRACOWNIKA", 156, Money},
            {"StopaRentowaPracownika", "ST. RENTOW.", -1, Money},
            {"StopaChorobowaPracownika", "ST. CHOROB.", -1, Money},
            {"StopaEmerPracodawcy", "ST. EMER. PRACODAWCY"},
            {"StopaRentowaPracodawcy", "ST. RENT."}, {"StopaWypadkowaPracodawcy", "ST. WYPAD."}};
    case bkUmowaOprace:
        return {{"NazwiskoImie", "NAZWISKO i IMIĘ", 277}, {"DataWystawienia", "DATA WYSTAWIENIA"},
            {"DataZawarciaUmowy", "DATA ZAWARCIA UMOWY"},
            {"MiejsceZawarciaUmowy", "MIEJSCE ZAWARCIA UMOWY"},
            {"OsobaZawierajaca", "OSOBA ZAWIERAJĄCA"},
            {"CzasWykonywanejPracy", "CZAS WYKONYWANEJ PRACY"}, {"RodzajUmowy", "RODZAJ UMOWY"},
            {"MiejscePracy", "MIEJSCE PRACY"}, {"WymiarPracy", "WYMIAR PRACY"},
            {"Wynagrodzenie", "WYNAGRODZENIE"}, {"Inne warunki", "INNE WARUNKI"},
            {"DzienRozpoczeciaPracy", "DZIEŃ ROZPOCZĘCIA PRACY"}};
    case bkWypowiedzUmowaOprace:
        return {{"DATA_WYSTAW", "DATA WYSTAW."}, {"PRAC_IMIE", "IMIĘ"},
            {"PRAC_NAZWISKO", "NAZWISKO"}, {"WYPOW_WARUNKI", "WYPOW. DOTYCZY", 244}};
    case bkRozwiazanieUmowyOprac:
        return {{"DATA_WYST", "DATA WYST."}, {"PRAC_IMIE", "IMIĘ"}, {"PRAC_NAZWISKO", "NAZWISKO"},
            {"PRAC_NIP", "NIP"}};
    case bkSwiadectwoPracy:
        return {{"DATA_WYSTAW", "DATA WYST.", 97}, {"PRAC_IMIE1", "IMIĘ", 171},
            {"PRAC_NAZWISKO", "NAZWISKO"}, {"ZATRUDNIONY_OD", "ZATRUDNIENIE OD", 128},
            {"ZATRUDNIONY_DO", "ZATRUDNIENIE DO"}, {"STANOWISKO", nullptr, 200},
            {"WYMIAR_PRACY", "WYMIAR PRACY", 200},
            {"STOSUNEK_ROZWIAZANY", "TRYB USTANIA STOS. PRACY"}, {"Nt", "S/N"}};
    case bkWymiarCzasuPracy:
        return {{"ID", nullptr, 37, WhiteRed}, {"NAZWAETATU", "NAZWA", 98},
            {"WARTOSC", "WARTOŚĆ", 70}, {"OPIS", "OPIS"}};
    case bkBrowseGrupyCreate:
        return {{"Nazwa", "NAZWA", 242}};
    case bkBrowseGrupy:
        return {
            {"Nazwa", "NAZWA ELEMENTU", 150}, {"Nazwisko", "NAZWISKO"}, {"ImiePierwsze", "IMIĘ"}};
    case bkPrzyczynyNieob:
        return {{"NazwaEdycyjna", "NAZWA", 373}, {"KodRSA", "KOD W RSA", 82, Centred},
            {"Obrazek", "OBRAZEK"}, {"Visible", "WIDOCZNOŚĆ"}};
    default:
        return {};
    }
}

void addColumns(ui::DbGrid& grid, const Columns& columns)
{
    // Emptied first, so that a second call replaces the columns instead of adding to them.
    grid.clearColumns();
    for (const ColumnSpec& spec : columns) {
        const QString field = QString::fromUtf8(spec.field);
        ui::GridColumn& column
            = grid.addColumn(field, spec.title ? QString::fromUtf8(spec.title) : field, spec.width);
        // Each flag is tested by itself. Money sets just the background and NavyFont just the
        // font, so these two do not disturb each other.
        if (spec.look & Centred)
            column.setAlignment(Qt::AlignCenter).setTitleAlignment(Qt::AlignCenter);
        if (spec.look & WhiteRed)
            column.setColor(Qt::white).setFontColor(Qt::red);
        if (spec.look & Money)
            column.setColor(moneyGreen);
        if (spec.look & NavyFont)
            column.setFontColor(QColor(0, 0, 128));
    }
}

QString captionOf(int kind)
{
    const bool upTo2006 = A_Rok <= 2006;
    switch (kind) {
    case bkUrzedySkGet:
        return QStringLiteral("Wybierz Urząd Skarbowy");
    case bkBankBrowse:
        return QStringLiteral("[ Kartoteki ] - Bank");
    case bkUrzedySkBrowse:
        return QStringLiteral("[ Kartoteki ] - Urząd Skarbowy");
    case bkKosztyUskBrowse:
        return QStringLiteral("[ Kartoteki ] - Koszty Uzysku / Ulga Zaliczki");
    case bkKalenWzoryBrowse:
        return QStringLiteral("[Kartoteki] - Wzory kalendarzy");
    case bkPity_2_Browse:
        return QStringLiteral("[Dokumenty] -  Deklaracja PIT-2");
    case bkPity_4_Browse:
        return upTo2006 ? QStringLiteral("[Dokumenty] -  Deklaracja PIT-4")
                        : QStringLiteral("[Dokumenty] -  Deklaracja PIT-4R");
    case bkPity_8a_Browse:
        return upTo2006 ? QStringLiteral("[Dokumenty] -  Deklaracja PIT-8A")
                        : QStringLiteral("[Dokumenty] -  Deklaracja PIT-8AR");
    case bkPity_8b_Browse:
        return QStringLiteral("[Dokumenty] -  Deklaracja PIT-8B");
    case bkPity_11_Browse:
        return QStringLiteral("[Dokumenty] -  Deklaracja PIT-11");
    case bkPity_12_Browse:
        return QStringLiteral("[Dokumenty] -  Deklaracja PIT-12");
    case bkPity_40_Browse:
        return QStringLiteral("[Dokumenty] -  Deklaracja PIT-40");
    case bkZUS_ZglPlatnika_Browse:
        return QStringLiteral("[ZUS Płatnik] - Dane zgłoszeniowe płatnika składek");
    case bkZUS_ZglUbezp_Browse:
        return QStringLiteral("[ZUS Płatnik] - Dane zgłoszeniowe ubezpieczonych");
    case bkZUS_RozlUbezp_Browse:
        return QStringLiteral("[ZUS Płatnik] - Dane o składkach ubezpieczonych");
    case bkBrowseSkladkiZUS:
        return QStringLiteral("[Kartoteki] - Składki ZUS");
    case bkUmowaOprace:
        return QStringLiteral("[Dokumenty] - Umowy o pracę ");
    case bkWypowiedzUmowaOprace:
        return QStringLiteral("[Dokumenty] - Wypowiedzenie warunków umowy o pracę");
    case bkRozwiazanieUmowyOprac:
        return QStringLiteral("[Dokumenty] - Rozwiązanie umowy o pracę ");
    case bkSwiadectwoPracy:
        return QStringLiteral("[Dokumenty] - Świadectwa pracy");
    case bkWymiarCzasuPracy:
        return QStringLiteral("[Kartoteki] - Wymiar czasu pracy");
    case bkBrowseGrupyCreate:
        return QStringLiteral("[Narzędzia] - Słownik kadrowy");
    case bkBrowseGrupy:
        return QStringLiteral("[Kartoteki] - Grupy");
    case bkPrzyczynyNieob:
        return QStringLiteral("[Kartoteki] - Przyczyny nieobecności");
    default:
        return {};
    }
}

// Tells the kinds whose rows can be marked with the space bar. Both tests are ranges over the
// enumeration, so a kind inserted between the end values joins them without a change here.
bool isDeclarationOrDocumentKind(int kind)
{
    return (kind >= bkPity_2_Browse && kind <= bkPity_40_Browse)
        || (kind >= bkUmowaOprace && kind <= bkSwiadectwoPracy);
}

// Opens a dataset when it is closed; an error leaves it closed, so the
// window shows what could be opened.
void openQuietly(db::Dataset* ds)
{
    // A dataset that is already open is left alone, so FormCreate may ask again for one that
    // SetDataSources has opened.
    if (!ds || ds->isActive())
        return;
    try {
        ds->open();
    } catch (const std::exception&) {
        // The window shows what could be opened.
    }
}

QToolButton* toolButton(
    QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    // The button starts at the left edge, 4 pixels down; the caller or setUpTools moves it to its
    // place.
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setGeometry(0, 4, toolWidth, toolWidth);
    return b;
}

// Draws the top-level nodes of the groups tree in bold.
} // namespace

// The form style is chosen while the base class is being built, so BrowseKind must be set before
// the window is made. Picking a tax office is an ordinary window; the other kinds are MDI
// children.
TfrmMyBrowse::TfrmMyBrowse(QWidget* owner)
    : ui::Form(owner, BrowseKind == bkUrzedySkGet ? ui::FormStyle::Normal : ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmMyBrowse"));
    buildComponents();
    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    if (formStyle() == ui::FormStyle::MdiChild)
        onShow = [this] { PlaceMdiBrowse(*this); };
    // The picker gets no close handler: FormClose closes the dataset and has the window freed,
    // while whoever opened the picker still has to read the choice from it.
    if (formStyle() == ui::FormStyle::MdiChild)
        onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

TfrmMyBrowse::~TfrmMyBrowse()
{
    // A newer window may have taken the global pointer already, and then it must stay.
    if (frmMyBrowse == this)
        frmMyBrowse = nullptr;
}

// Builds and wires the controls of all kinds in one go. What a kind does not need is hidden later
// by setUpButtons and setUpTools, so handlers can rely on the pointers made here. The exceptions
// are the tree and the side lists, which setUpWindow adds for their own kinds.
void TfrmMyBrowse::buildComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    Panel11 = new QWidget(Panel1);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    // The tools keep a step of 27 pixels, a 25 pixel button and a gap of 2: 216, 243, 270.
    // setUpTools counts back from the print button by the same step.
    Panel11->setFixedSize(300, 33);
    top->addWidget(Panel11);
    GridSearch1 = new TGridSearch(Panel11);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->move(216, 4);
    rxsbPrint = toolButton(Panel11, "rxsbPrint", QStringLiteral("Drukuj"), QStyle::SP_FileIcon);
    rxsbPrint->move(270, 4);
    spbExport = toolButton(Panel11, "spbExport", QStringLiteral("Eksport do pliku tekstowego"),
        QStyle::SP_DialogSaveButton);
    spbExport->move(243, 4);
    spbExportPP = toolButton(Panel11, "spbExportPP",
        QStringLiteral("Eksport do programu ZUS Płatnik"), QStyle::SP_ArrowRight);
    spbExportPP->hide();
    spbFiltruj = toolButton(Panel11, "spbFiltruj", QString(), QStyle::SP_FileDialogDetailedView);
    spbFiltruj->hide();
    spbSelect = toolButton(Panel11, "spbSelect", QStringLiteral("Zaznacz wszystko (ctrl + A)"),
        QStyle::SP_DialogApplyButton);
    spbSelect->hide();
    spbUnSelect = toolButton(Panel11, "spbUnSelect", QStringLiteral("Odznacz wszystko (-)"),
        QStyle::SP_DialogResetButton);
    spbUnSelect->hide();
    layout->addWidget(Panel1);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QHBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    DBbankGrid = new ui::DbGrid;
    DBbankGrid->setObjectName(QStringLiteral("DBbankGrid"));
    DBbankGrid->setColor(infoBk);
    // Needed for marking rows, on which the prints of several declarations and MarkedIds rest.
    DBbankGrid->setMultiSelect(true);
    DBbankGrid->setRowSelect(false);
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setBold(true);
    DBbankGrid->setTitleFont(title);
    main->addWidget(DBbankGrid);
    layout->addWidget(pnlMain, 1);
    // The search works on a grid, so it is connected as soon as the grid exists.
    GridSearch1->setGrid(DBbankGrid);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    // The buttons are made on top of each other at the left edge; setUpButtons lays them out in a
    // row. Apart from btnWybierz none of them carries a modal result.
    auto button = [this](const QString& caption, const char* name,
                      ui::ModalResult result = ui::ModalResult::None) {
        auto* b = new ui::Button(caption, Panel2, result);
        b->setObjectName(QLatin1String(name));
        b->resize(buttonWidth, 25);
        b->move(0, 8);
        return b;
    };
    btnEdycja = button(QStringLiteral("&Edycja"), "btnEdycja");
    btnZamknij = button(QStringLiteral("Za&mknij"), "btnZamknij");
    btnDodaj = button(QStringLiteral("&Dodaj"), "btnDodaj");
    btnUsun = button(QStringLiteral("&Usuń"), "btnUsun");
    btnWybierz = button(QStringLiteral("&Wybierz"), "btnWybierz", ui::ModalResult::OK);
    btnEdeklaracje = button(QStringLiteral("e-Deklaracje"), "btnEdeklaracje");
    btnEdeklaracje->resize(buttonWidth + 10, 25);
    setCancelButton(btnZamknij);
    layout->addWidget(Panel2);

    srcBrowse = new db::DataSource(nullptr, this);
    srcBrowse2 = new db::DataSource(nullptr, this);
    srcBrowse3 = new db::DataSource(nullptr, this);

    auto action = [this](const QString& caption, const char* name) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    acnWyslijZCertyfikatem = action(
        QStringLiteral("Podpisz certyfikatem i wyślij deklarację"), "acnWyslijZCertyfikatem");
    acnWyslijZCertyfikatem->setToolTip(acnWyslijZCertyfikatem->text());
    acnPodpiszKwotaIWyslij
        = action(QStringLiteral("Podpisz kwotą i wyślij deklarację"), "acnPodpiszKwotaIWyslij");
    acnZweryfikuj
        = action(QStringLiteral("Sprawdź status przetwarzania e-Deklaracji"), "acnZweryfikuj");
    acnZweryfikuj->setToolTip(acnZweryfikuj->text());
    acnPobierzUPO = action(QStringLiteral("Pobierz UPO"), "acnPobierzUPO");
    acnPobierzUPO->setToolTip(acnPobierzUPO->text());
    acnDrukujZNumeremUPO
        = action(QStringLiteral("Drukuj deklarację z numerem UPO"), "acnDrukujZNumeremUPO");
    acnEksportujEDeklaracjeDoPliku = action(
        QStringLiteral("Eksportuj do pliku XML e-Deklaracji"), "acnEksportujEDeklaracjeDoPliku");
    acnEksportujEDeklaracjeDoPliku->setToolTip(
        QStringLiteral("Wyeksportuj zaznaczoną deklarację do pliku XML na dysku komputera"));
    // The table serves twice, for wiring the actions and for filling the two menus below. Its
    // order is the order of the menu items, and an action added here appears in both menus.
    const std::pair<QAction*, void (TfrmMyBrowse::*)()> actions[] = {
        {acnWyslijZCertyfikatem, &TfrmMyBrowse::acnWyslijZCertyfikatemExecute},
        {acnPodpiszKwotaIWyslij, &TfrmMyBrowse::acnPodpiszKwotaIWyslijExecute},
        {acnZweryfikuj, &TfrmMyBrowse::acnZweryfikujExecute},
        {acnPobierzUPO, &TfrmMyBrowse::acnPobierzUPOExecute},
        {acnDrukujZNumeremUPO, &TfrmMyBrowse::acnDrukujZNumeremUPOExecute},
        {acnEksportujEDeklaracjeDoPliku, &TfrmMyBrowse::acnEksportujEDeklaracjeDoPlikuExecute},
    };
    for (const auto& [a, handler] : actions)
        ui::on(a, &QAction::triggered, this, handler);

    bpmEdeklaracje = new TQwButtonPopupMenu(this);
    bpmEdeklaracje->setObjectName(QStringLiteral("bpmEdeklaracje"));
    bpmEdeklaracje->setPozycjaMenu(pmPonad);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Edycja1 = PopupMenu1->addAction(QStringLiteral("&Edycja"));
    Edycja1->setShortcut(Qt::Key_F2);
    Dodaj1 = PopupMenu1->addAction(QStringLiteral("&Dodaj"));
    Dodaj1->setShortcut(Qt::Key_Insert);
    Usun1 = PopupMenu1->addAction(QStringLiteral("&Usuń"));
    Usun1->setShortcut(Qt::Key_Delete);
    Zamknij1 = PopupMenu1->addAction(QStringLiteral("&Zamknij"));
    PopupMenu1->addSeparator();
    // The submenu and the e-Deklaracje button's menu share the same QAction objects, so enabling
    // or hiding an action acts on both.
    Operacje1 = PopupMenu1->addMenu(QStringLiteral("Operacje"));
    for (const auto& [a, handler] : actions) {
        Operacje1->addAction(a);
        bpmEdeklaracje->addAction(a);
    }
    // The shortcuts are shown in the menu; the grid's key handler runs them.
    for (QAction* a : {Edycja1, Dodaj1, Usun1})
        a->setShortcutContext(Qt::WidgetShortcut);
    bpmEdeklaracje->setButton(btnEdeklaracje);
    DBbankGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the grid's coordinates and is mapped through the viewport, since the
    // menu wants a place on the screen.
    connect(DBbankGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DBbankGrid->viewport()->mapToGlobal(at)); });

    ppmWydruku = new QMenu(this);
    ppmWydruku->setObjectName(QStringLiteral("ppmWydruku"));
    ppmRtfReports = new QMenu(this);
    ppmRtfReports->setObjectName(QStringLiteral("ppmRtfReports"));
    mitmUmowy = ppmRtfReports->addMenu(QStringLiteral("Umowy o pracę"));
    mitmUmowy->setObjectName(QStringLiteral("mitmUmowy"));
    mitmZastepstwa = ppmRtfReports->addAction(QStringLiteral("Zastępstwa"));
    // Hidden from the start, and nothing in this window shows it again.
    mitmZastepstwa->setVisible(false);

    qryCalenderLines.setName(QStringLiteral("qryCalenderLines"));
    qryCalenderLines.setSession(db::Session::find(QStringLiteral("YD")));

    // Wraps a handler so that an exception ends in the program's error display. Qt does not
    // support exceptions that travel out of a slot through its signal code.
    auto guarded = [](auto&& f) {
        return [f] {
            try {
                f();
            } catch (...) {
                ui::handleException(std::current_exception());
            }
        };
    };
    connect(btnDodaj, &QPushButton::clicked, this, guarded([this] { btnDodajClick(); }));
    connect(btnEdycja, &QPushButton::clicked, this, guarded([this] { btnEdycjaClick(); }));
    connect(btnUsun, &QPushButton::clicked, this, guarded([this] { btnUsunClick(); }));
    connect(btnWybierz, &QPushButton::clicked, this, guarded([this] { btnWybierzClick(); }));
    connect(btnZamknij, &QPushButton::clicked, this, guarded([this] { btnZamknijClick(); }));
    // The menu items run the same handlers as the buttons, so their checks hold for both ways in.
    connect(Dodaj1, &QAction::triggered, this, guarded([this] { btnDodajClick(); }));
    connect(Edycja1, &QAction::triggered, this, guarded([this] { btnEdycjaClick(); }));
    connect(Usun1, &QAction::triggered, this, guarded([this] { btnUsunClick(); }));
    connect(Zamknij1, &QAction::triggered, this, guarded([this] { Zamknij1Click(); }));
    connect(spbExport, &QToolButton::clicked, this, guarded([this] { spbExportClick(); }));
    connect(spbExportPP, &QToolButton::clicked, this, guarded([this] { spbExportPPClick(); }));
    connect(spbSelect, &QToolButton::clicked, this, guarded([this] { spbSelectClick(); }));
    connect(spbUnSelect, &QToolButton::clicked, this, guarded([this] { spbUnSelectClick(); }));

    DBbankGrid->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { DBbankGridKeyDown(key, shift); };
    DBbankGrid->onMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        return DBbankGridMouseDown(button, shift);
    };
    DBbankGrid->onDblClick = [this] { DBbankGridDblClick(); };
    DBbankGrid->onColEnter = [this](int column) { DBbankGridColEnter(column); };
    DBbankGrid->onGetCellParams = [this](ui::CellParams& p) { DBbankGridGetCellParams(p); };
    DBbankGrid->onDrawCell = [this](QPainter& painter, const QRect& rect, ui::CellParams& p) {
        return DBbankGridDrawColumnCell(painter, rect, p);
    };
    // A change of a single field arrives with that field and is passed over. Just the notice
    // without a field goes on, as reopening the side lists at each edited field would be needless
    // work.
    connect(srcBrowse, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            srcBrowseDataChange();
    });
}

// ---- creation ----

void TfrmMyBrowse::FormCreate()
{
    // Announced before anything else, so that listeners can react before this window touches the
    // shared datasets.
    emit BigBrowsers().registerBrowserOpening();
    // Read once, so that the whole set-up works with one kind even if the global changes while
    // datasets are being opened.
    const int kind = BrowseKind;
    // The order of the steps matters. The window comes first because it makes the tree that
    // SetDataSources attaches, and the dataset is open before setUpColumns looks for a field in
    // it.
    setUpWindow(kind);
    SetDataSources();
    setWindowTitle(captionOf(kind));
    openQuietly(gridDataset());
    setUpColumns(kind);
    // Called as if the first column had been entered, which moves the starting selection to the
    // second one when there is one.
    DBbankGridColEnter(0);
    setUpButtons(kind);
    setUpPrint(kind);
    // PIT-8B has the sending actions in its menu, though setUpButtons shows the e-Deklaracje
    // button for the other four kinds and not for it.
    const bool sending = kind == bkPity_4_Browse || kind == bkPity_8a_Browse
        || kind == bkPity_8b_Browse || kind == bkPity_11_Browse || kind == bkPity_40_Browse;
    for (QAction* a :
        {acnWyslijZCertyfikatem, acnPodpiszKwotaIWyslij, acnZweryfikuj, acnPobierzUPO})
        a->setVisible(sending);
    // Follows setUpPrint, which may have disabled the print button; this step decides whether the
    // button is seen at all and where it stands.
    setUpTools(kind);
    switch (kind) {
    case bkUmowaOprace:
        HelpContext = 137;
        break;
    case bkWypowiedzUmowaOprace:
        HelpContext = 138;
        break;
    case bkRozwiazanieUmowyOprac:
        HelpContext = 139;
        break;
    case bkSwiadectwoPracy:
        HelpContext = 140;
        break;
    case bkPrzyczynyNieob:
        HelpContext = 105;
        break;
    default:
        HelpContext = 0;
    }
    // Comes last, because it looks at the rows of the datasets opened above and at side list
    // buttons made by setUpWindow.
    UpdateButtons();
}

void TfrmMyBrowse::setUpWindow(int kind)
{
    // The picker is a centred dialog of fixed starting size and returns here, so it is not placed
    // among the MDI windows.
    if (kind == bkUrzedySkGet) {
        setBorderStyle(ui::BorderStyle::Dialog);
        setPosition(ui::FormPosition::ScreenCenter);
        resize(556, 347);
        return;
    }
    PlaceMdiBrowse(*this);
    if (kind == bkBrowseGrupyCreate)
        buildSideLists28();
    else if (kind == bkBrowseGrupy)
        buildTree29();
}

void TfrmMyBrowse::buildSideLists28()
{
    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    // The grid is taken out of the panel's layout before the splitter adopts it; the splitter then
    // takes its place in that layout.
    pnlMain->layout()->removeWidget(DBbankGrid);
    splitter->addWidget(DBbankGrid);
    auto* right = new QSplitter(Qt::Vertical);
    splitter->addWidget(right);
    splitter->setSizes({259, 600});
    pnlMain->layout()->addWidget(splitter);
    using Handler = void (TfrmMyBrowse::*)();
    // Builds one side list: a grid with a single NAZWA column above a bar of three buttons. The
    // arrays run in parallel, so names, captions and handlers at the same index belong to one
    // button. It returns the grid; the buttons can be reached by object name alone.
    auto part = [this, right](db::DataSource* source, const std::array<const char*, 3>& names,
                    const std::array<const char*, 3>& captions,
                    const std::array<Handler, 3>& handlers, int height) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* grid = new ui::DbGrid;
        grid->setDataSource(source);
        grid->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 242);
        grid->setColor(infoBk);
        grid->setFont(QFont(QStringLiteral("MS Sans Serif")));
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The side lists open the same popup menu as the main grid, so its items act on the main
        // grid's row there as well.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
        });
        v->addWidget(grid, 1);
        auto* bar = new QWidget;
        bar->setFixedHeight(35);
        const int lefts[] = {4, 91, 178};
        for (int i = 0; i < 3; ++i) {
            auto* b = new ui::Button(QString::fromUtf8(captions[size_t(i)]), bar);
            // UpdateButtons finds the button by this name, so a name changed in the calls below
            // has to be changed there too.
            b->setObjectName(QLatin1String(names[size_t(i)]));
            b->setFont(btnEdycja->font());
            b->setGeometry(lefts[i], 6, btnEdycja->width(), btnEdycja->height());
            // Copied out of the array, which is gone once this lambda has returned, while the
            // click handler lives on with the button.
            const auto handler = handlers[size_t(i)];
            // The error is shown inside the handler, so UpdateButtons below runs after a failed
            // action as well as after a successful one.
            connect(b, &QPushButton::clicked, this, [this, handler] {
                try {
                    (this->*handler)();
                } catch (...) {
                    // A failed action of a side list shows its error.
                    ui::handleException(std::current_exception());
                }
                UpdateButtons();
            });
        }
        v->addWidget(bar);
        right->addWidget(box);
        box->resize(box->width(), height);
        return grid;
    };
    grdElementy = part(srcBrowse2, {"btnEdycjaElement", "btnDodanieElement", "btnUsuwanieElement"},
        {"Edycja", "Dodaj", "Usuń"},
        {&TfrmMyBrowse::btnEdycjaElementClick, &TfrmMyBrowse::btnDodanieElementClick,
            &TfrmMyBrowse::btnUsuwanieElementClick},
        157);
    grdWartosci = part(srcBrowse3, {"btnEdycjaWartosci", "btnDodanieWartosc", "btnUsuwanieWartosc"},
        {"Edycja", "Dodaj", "Usuń"},
        {&TfrmMyBrowse::btnEdycjaWartosciClick, &TfrmMyBrowse::btnDodanieWartoscClick,
            &TfrmMyBrowse::btnUsuwanieWartoscClick},
        300);
    // The upper share is the height asked for the list plus the 35 pixels of its button bar: 157 +
    // 35 = 192.
    right->setSizes({157 + 35, 300});
}

void TfrmMyBrowse::buildTree29()
{
    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    // As with the side lists, the grid leaves the layout before it gets a new parent.
    pnlMain->layout()->removeWidget(DBbankGrid);
    // Made for the groups alone; for other kinds the pointer is not set here, hence the test in
    // SetDataSources.
    tvGrupy = new TDBTreeViewVrm;
    tvGrupy->setObjectName(QStringLiteral("tvGrupy"));
    // The tree is built from flat rows: each row's ID is its key and Who_Parent names the row
    // above it.
    tvGrupy->setFieldID(QStringLiteral("ID"));
    tvGrupy->setFieldParent(QStringLiteral("Who_Parent"));
    tvGrupy->setFieldsList(QStringLiteral("Nazwa"));
    tvGrupy->setFieldSort(QStringLiteral("Nazwa"));
    tvGrupy->setFont(DBbankGrid->font());
    tvGrupy->setTopLevelBold();
    splitter->addWidget(tvGrupy);
    auto* right = new QWidget;
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(DBbankGrid, 1);
    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("pnlGrupyPrzyciski"));
    bottom->setFixedHeight(41);
    // These two buttons move to the panel below the grid, because they act on the employees listed
    // there. The close button stays in the bottom row of the window.
    btnDodaj->setParent(bottom);
    btnUsun->setParent(bottom);
    v->addWidget(bottom);
    splitter->addWidget(right);
    splitter->setSizes({163, 700});
    pnlMain->layout()->addWidget(splitter);
}

void TfrmMyBrowse::SetDataSources()
{
    const int kind = BrowseKind;
    // The groups are the one kind whose grid does not show the browse set. That set feeds the
    // tree, and the grid lists the employees from the first matrix dataset.
    if (kind == bkBrowseGrupy) {
        srcBrowse->setDataset(DmPrcGetBrowseSrc());
        // Refills the global DataSetMatrix for the current kind; read earlier, the elements could
        // still belong to another register.
        DmPrcGetDataSetMatrix();
        srcBrowse2->setDataset(DataSetMatrix[0]);
        openQuietly(srcBrowse->dataset());
        openQuietly(srcBrowse2->dataset());
        DBbankGrid->setDataSource(srcBrowse2);
        // Attached after both datasets have been opened, so that the tree finds its rows straight
        // away.
        if (tvGrupy)
            tvGrupy->setDataSource(srcBrowse);
        return;
    }
    srcBrowse->setDataset(DmPrcGetBrowseSrc());
    DBbankGrid->setDataSource(srcBrowse);
    if (kind == bkBrowseGrupyCreate) {
        // Elements are the second dataset and values the third. The first is a free query, which
        // deleteSideListRow borrows for its checks.
        DmPrcGetDataSetMatrix();
        srcBrowse2->setDataset(DataSetMatrix[1]);
        srcBrowse3->setDataset(DataSetMatrix[2]);
        openQuietly(srcBrowse2->dataset());
        openQuietly(srcBrowse3->dataset());
    }
}

void TfrmMyBrowse::setUpColumns(int kind)
{
    addColumns(*DBbankGrid, columnsOf(kind));
    // From 2003 the Nt column shows a letter made by TypRaportuDniaGetText in place of the stored
    // value. The function is hung on the dataset's field, so this needs the field to exist;
    // without it the column stays as it is.
    if (kind == bkSwiadectwoPracy && A_Rok >= 2003) {
        if (db::Dataset* ds = gridDataset())
            if (db::Field* nt = ds->findField(QStringLiteral("Nt")))
                nt->onGetText = TypRaportuDniaGetText;
    }
}

void TfrmMyBrowse::setUpButtons(int kind)
{
    btnEdeklaracje->setVisible(kind == bkPity_4_Browse || kind == bkPity_8a_Browse
        || kind == bkPity_11_Browse || kind == bkPity_40_Browse);
    // Puts b 4 pixels to the right of another button, keeps its height in the row and returns it,
    // so that calls can be chained.
    auto follow = [](QWidget* after, QWidget* b) {
        b->move(after->x() + after->width() + 4, b->y());
        return b;
    };
    // Lays out the row after the first button. From btnEdycja at 11 with a width of 83, btnDodaj
    // gets 98 and btnUsun 185; btnEdeklaracje, 93 wide, gets 272 and btnZamknij 369. Without the
    // e-Deklaracje button btnZamknij moves up to 272.
    auto chain = [&](QWidget* first) {
        QWidget* last = follow(first, btnDodaj);
        last = follow(last, btnUsun);
        // During set-up the window is not on the screen yet, so isVisible is false even for a
        // button that will be seen. isHidden tells whether it was hidden on purpose.
        if (btnEdeklaracje->isVisible() || !btnEdeklaracje->isHidden())
            last = follow(last, btnEdeklaracje);
        follow(last, btnZamknij);
    };
    if (kind == bkUrzedySkGet || kind == bkPrzyczynyNieob) {
        btnWybierz->move(11, 8);
        // One place further on: 11 + 83 + 4 = 98, as btnWybierz takes the first.
        btnEdycja->move(98, 8);
        chain(btnEdycja);
        if (kind == bkUrzedySkGet) {
            // In the picker the Enter key chooses the office.
            setDefaultButton(btnWybierz);
        } else {
            btnWybierz->hide();
        }
        return;
    }
    btnWybierz->hide();
    // A hidden button must not stay the default one, or Enter could still reach it.
    btnWybierz->setDefault(false);
    if (kind == bkBrowseGrupy) {
        btnEdycja->hide();
        btnDodaj->move(2, 8);
        // Counted from the left edge of the panel below the grid, where buildTree29 has put this
        // button: 11 + 83 + 4 = 98. btnZamknij is placed in the bottom row of the window, so its
        // 11 does not clash.
        btnUsun->move(11 + buttonWidth + 4, 8);
        btnZamknij->move(11, 8);
        return;
    }
    btnEdycja->move(11, 8);
    chain(btnEdycja);
}

void TfrmMyBrowse::setUpPrint(int kind)
{
    // click is the command sent by pressing the print button, choice the one sent by picking a
    // document template from its menu. A kind may have one, both or neither, and the code after
    // the switch builds the button from these two.
    std::optional<Command> click;
    std::optional<Command> choice;
    QString menuCaption;
    QStringList reportClasses;
    switch (kind) {
    case bkPity_2_Browse:
        click = Command::PrintPit2;
        break;
    case bkPity_4_Browse:
        click = Command::PrintPit4;
        break;
    case bkPity_8a_Browse:
        click = Command::PrintPit8A;
        break;
    case bkPity_8b_Browse:
        click = Command::PrintPit8B;
        break;
    case bkPity_11_Browse:
        click = Command::PrintPit11;
        break;
    case bkPity_12_Browse:
        click = Command::PrintPit12;
        break;
    case bkPity_40_Browse:
        click = Command::PrintPit40;
        break;
    case bkUmowaOprace:
        // The employment contract has no command for a plain click, so its button opens the
        // template menu at once.
        choice = Command::EmploymentContract;
        menuCaption = QStringLiteral("Umowa o pracę");
        // Templates of both report classes go into the same submenu, one call of the hook for
        // each.
        reportClasses = {
            QStringLiteral("TfrmRepUmowaOPrace"), QStringLiteral("TfrmRepUmowaOPraceZastepstwo")};
        break;
    case bkWypowiedzUmowaOprace:
        // Both ways lead to one command here: a click sends it directly, the arrow offers the
        // templates.
        click = choice = Command::NoticeOfChangedTerms;
        menuCaption = QStringLiteral("Wypowiedzenie umowy o pracę");
        reportClasses = {QStringLiteral("TFrmWUPUmowaOPrace")};
        break;
    case bkRozwiazanieUmowyOprac:
        click = choice = Command::ContractTermination;
        menuCaption = QStringLiteral("Rozwiązanie umowy o pracę");
        reportClasses = {QStringLiteral("TTFrmRUPUmowaOPrace")};
        break;
    case bkSwiadectwoPracy:
        click = choice = Command::WorkCertificate;
        menuCaption = QStringLiteral("Świadectwo pracy");
        reportClasses = {QStringLiteral("TfrmRepSwiadectwoPracyNT")};
        break;
    default:
        break;
    }
    if (click) {
        // The window does not print by itself; it sends the command to whoever is connected. The
        // value is copied out of the optional, which is gone by the time of the click.
        ui::connectGuarded(rxsbPrint, &QToolButton::clicked, this,
            [this, command = *click] { emit commandRequested(command); });
    }
    if (choice) {
        mitmUmowy->setTitle(menuCaption);
        rxsbPrint->setMenu(ppmRtfReports);
        // With a click command the button is split into a press and an arrow; without one the
        // whole button opens the menu.
        rxsbPrint->setPopupMode(click ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        // When the hook is not set, the submenu stays empty but the button keeps its menu.
        if (MyBrowseLinks.FillRtfTemplateMenus) {
            for (const QString& reportClass : reportClasses)
                MyBrowseLinks.FillRtfTemplateMenus(reportClass, this, {mitmUmowy},
                    [this, command = *choice] { emit commandRequested(command); });
        }
        return;
    }
    // The declarations the print with the confirmation number knows get both
    // prints in the drop-down; every other kind a plain button, so that no
    // arrow opens an empty menu. A button with nothing to print is disabled.
    const bool withUpo = kind == bkPity_4_Browse || kind == bkPity_8a_Browse
        || kind == bkPity_11_Browse || kind == bkPity_40_Browse;
    // Pressing the button and the first menu item send the same command; the second item prints
    // with the UPO number.
    if (click && withUpo) {
        QAction* declaration = ppmWydruku->addAction(QStringLiteral("Drukuj deklarację"));
        declaration->setObjectName(QStringLiteral("acnDrukujDeklaracje"));
        ui::connectGuarded(declaration, &QAction::triggered, this,
            [this, command = *click] { emit commandRequested(command); });
        ppmWydruku->addAction(acnDrukujZNumeremUPO);
        rxsbPrint->setMenu(ppmWydruku);
        rxsbPrint->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (!click)
        rxsbPrint->setEnabled(false);
}

void TfrmMyBrowse::setUpTools(int kind)
{
    spbFiltruj->hide();
    // Read before anything is moved, as the positions below are counted back from it.
    const int printLeft = rxsbPrint->x();
    const int w = rxsbPrint->width();
    // Takes both lists, so that each case states the visibility of all six tools and does not rest
    // on what buildComponents left.
    auto show = [](std::initializer_list<QWidget*> shown, std::initializer_list<QWidget*> hidden) {
        for (QWidget* b : shown)
            b->show();
        for (QWidget* b : hidden)
            b->hide();
    };
    switch (kind) {
    case bkUrzedySkGet:
    case bkBankBrowse:
    case bkUrzedySkBrowse:
    case bkKosztyUskBrowse:
    case bkKalenWzoryBrowse:
    case bkPity_4_Browse:
    case bkPity_8a_Browse:
    case bkBrowseSkladkiZUS:
    case bkWymiarCzasuPracy:
        show({GridSearch1, spbExport, rxsbPrint}, {spbExportPP, spbSelect, spbUnSelect});
        if (kind == bkBankBrowse || kind == bkUrzedySkBrowse)
            rxsbPrint->setEnabled(false);
        break;
    case bkPity_2_Browse:
    case bkPity_8b_Browse:
    case bkPity_11_Browse:
    case bkPity_12_Browse:
    case bkPity_40_Browse:
    case bkUmowaOprace:
    case bkWypowiedzUmowaOprace:
    case bkRozwiazanieUmowyOprac:
    case bkSwiadectwoPracy:
        show({rxsbPrint, GridSearch1, spbSelect, spbUnSelect}, {spbExport, spbExportPP});
        // From the print button at 270 with a width of 25, the search goes to 243, unselect to 216
        // and select to 189. The search takes over the place of the text export, which is hidden
        // for these kinds.
        GridSearch1->move(printLeft - w - 2, GridSearch1->y());
        spbUnSelect->move(printLeft - 2 * w - 4, spbUnSelect->y());
        spbSelect->move(printLeft - 3 * w - 6, spbSelect->y());
        break;
    case bkZUS_ZglPlatnika_Browse:
    case bkZUS_ZglUbezp_Browse:
    case bkZUS_RozlUbezp_Browse:
        show({GridSearch1, spbExportPP}, {rxsbPrint, spbExport, spbSelect, spbUnSelect});
        GridSearch1->move(251, GridSearch1->y());
        spbExportPP->move(printLeft - w - 2, spbExportPP->y());
        break;
    case bkPrzyczynyNieob:
        show({spbExport, GridSearch1}, {rxsbPrint, spbExportPP, spbSelect, spbUnSelect});
        // The print button is hidden here, so the export takes its place at 270 and the search
        // follows at 270 - 25 - 2 = 243.
        spbExport->move(printLeft, spbExport->y());
        GridSearch1->move(spbExport->x() - spbExport->width() - 2, GridSearch1->y());
        break;
    default:
        // The dictionary and the groups end up here and have no tools at all.
        show({}, {GridSearch1, spbExport, rxsbPrint, spbExportPP, spbSelect, spbUnSelect});
        break;
    }
}

// ---- state of the buttons ----

void TfrmMyBrowse::UpdateButtons()
{
    // Works out afresh which actions make sense for the rows now in the grid. A missing or closed
    // dataset counts as an empty one. Adding is not touched, since it needs no row.
    db::Dataset* ds = gridDataset();
    const bool rows = ds && ds->isActive() && !ds->isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(btnEdycja), static_cast<QWidget*>(btnUsun),
             static_cast<QWidget*>(btnEdeklaracje), static_cast<QWidget*>(btnWybierz)})
        w->setEnabled(rows);
    for (QAction* a : {Edycja1, Usun1, acnWyslijZCertyfikatem, acnPodpiszKwotaIWyslij,
             acnZweryfikuj, acnPobierzUPO, acnEksportujEDeklaracjeDoPliku})
        a->setEnabled(rows);
    // Printing with the UPO number stays enabled on an empty list, unlike the other e-declaration
    // actions.
    acnDrukujZNumeremUPO->setEnabled(true);
    // The buttons of the side lists follow their own lists and not the main grid. They are looked
    // up by object name because part keeps no pointer to them; a name that is not found is passed
    // over.
    if (BrowseKind == bkBrowseGrupyCreate) {
        auto listHasRows = [](db::DataSource* source) {
            db::Dataset* d = source->dataset();
            return d && d->isActive() && !d->isEmpty();
        };
        const bool elements = listHasRows(srcBrowse2);
        const bool values = listHasRows(srcBrowse3);
        const std::pair<const char*, bool> named[] = {
            {"btnEdycjaElement", elements},
            {"btnUsuwanieElement", elements},
            {"btnEdycjaWartosci", values},
            {"btnUsuwanieWartosc", values},
        };
        for (const auto& [name, on] : named)
            if (auto* b = findComponent<QWidget>(QLatin1String(name)))
                b->setEnabled(on);
    }
    // Has to follow the loop above, which would enable the button again. The Delete key and the
    // menu still lead to btnUsunClick, and there the ReadOnly field protects the built-in types.
    if (BrowseKind == bkPrzyczynyNieob)
        btnUsun->setEnabled(false);
}

db::Dataset* TfrmMyBrowse::gridDataset() const
{
    // For the groups this is the set of employees and not the tree, so editing, deleting and the
    // button states refer to the employees there.
    return DBbankGrid->dataset();
}

// ---- actions ----

void TfrmMyBrowse::refreshGrid()
{
    // Rereads the rows after an editor has closed and gives the keyboard back to the grid.
    db::Dataset* ds = gridDataset();
    if (ds && ds->isActive())
        ds->refresh();
    DBbankGrid->setFocus();
}

void TfrmMyBrowse::btnDodajClick()
{
    // Disabled while the editor is open, so that a second click cannot start another new record;
    // the destructor below enables it again even when the editor throws.
    btnDodaj->setEnabled(false);
    struct Enable {
        ui::Button* b;
        ~Enable() { b->setEnabled(true); }
    } enable{btnDodaj};
    // The editor is found by kind, action and working year, so one register can have different
    // forms for different years.
    RunRegisterEntry(FindRegisterEntry(MyBrowseLinks.Editors, BrowseKind, RecordAction::Add, A_Rok),
        *this, A_Rok);
    refreshGrid();
    UpdateButtons();
}

void TfrmMyBrowse::btnEdycjaClick()
{
    db::Dataset* ds = gridDataset();
    // F2, the double click and the menu come here too, so the test does not rely on the state of
    // the button.
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const int kind = BrowseKind;
    // The ZUS registers mix several document types in one list, and the row's TypDeklaracji then
    // takes part in choosing the editor. The range relies on these kinds being neighbours in the
    // enumeration.
    const bool byCode = kind >= bkZUS_ZglPlatnika_Browse && kind <= bkZUS_RozlUbezp_Browse;
    const int code = byCode ? ds->fieldByName(QStringLiteral("TypDeklaracji")).asInteger() : 0;
    // Code 0 names the dialog of new documents, never an editor.
    if (!byCode || code != 0)
        RunRegisterEntry(
            FindRegisterEntry(MyBrowseLinks.Editors, kind, RecordAction::Edit, A_Rok, code), *this,
            A_Rok);
    refreshGrid();
}

// Works from its arguments alone. The year matters for PIT-4 and PIT-8A, which are called PIT-4R
// and PIT-8AR from 2007; an unknown kind gives an empty text.
QString TfrmMyBrowse::DeleteQuestion(int kind, int year)
{
    switch (kind) {
    case bkUrzedySkGet:
    case bkUrzedySkBrowse:
        return QStringLiteral(
            "Czy na pewno chcesz skasować dane o podświetlonym Urzędzie Skarbowym ?");
    case bkBankBrowse:
        return QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym banku ?");
    case bkKosztyUskBrowse:
        return QStringLiteral(
            "Czy na pewno chcesz skasować dane o podświetlonym Koszcie Uzyskania ?");
    case bkKalenWzoryBrowse:
        return QStringLiteral("Czy napewno chcesz skasować ten wzór kalendarza ?");
    case bkPity_2_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-2 ?");
    case bkPity_4_Browse:
        return year <= 2006 ? QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-4 ?")
                            : QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-4R ?");
    case bkPity_8a_Browse:
        return year <= 2006 ? QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-8A ?")
                            : QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-8AR ?");
    case bkPity_8b_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-8B ?");
    case bkPity_11_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-11 ?");
    case bkPity_12_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-12 ?");
    case bkPity_40_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować deklarację PIT-40 ?");
    case bkZUS_ZglPlatnika_Browse:
    case bkZUS_ZglUbezp_Browse:
    case bkZUS_RozlUbezp_Browse:
        return QStringLiteral("Czy na pewno chcesz skasować podświetloną deklarację?");
    case bkBrowseSkladkiZUS:
        return QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym składce ZUS?");
    case bkUmowaOprace:
        return QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonej umowie?");
    case bkWypowiedzUmowaOprace:
    case bkRozwiazanieUmowyOprac:
    case bkSwiadectwoPracy:
        return QStringLiteral("Czy na pewno chcesz skasować dane w podświetlonym dokumencie?");
    case bkWymiarCzasuPracy:
        return QStringLiteral(
            "Czy na pewno chcesz skasować dane o podświetlonym wymiarze czasu pracy ?");
    case bkBrowseGrupyCreate:
    case bkBrowseGrupy:
        return QStringLiteral("Czy na pewno chcesz skasować dane ?");
    case bkPrzyczynyNieob:
        return QStringLiteral("Czy na pewno chcesz skasować wybrany typ nieobecności ?");
    default:
        return QString();
    }
}

void TfrmMyBrowse::btnUsunClick()
{
    // Runs on each way out, whether the deletion was done, refused or ended in an exception, so
    // focus and buttons match the rows that are left.
    struct Finish {
        TfrmMyBrowse* b;
        ~Finish()
        {
            b->DBbankGrid->setFocus();
            b->UpdateButtons();
        }
    } finish{this};
    const int kind = BrowseKind;
    db::Dataset* ds = gridDataset();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    // Tested before the question, so that nobody confirms a deletion that cannot happen.
    if (kind == bkPrzyczynyNieob && ds->fieldByName(QStringLiteral("ReadOnly")).asBoolean()) {
        ShowInformation(QStringLiteral("Nie możesz skasować typu wbudowanego"));
        return;
    }
    if (AskConfirmation(DeleteQuestion(kind, A_Rok), 2) != ui::MsgButton::Yes)
        return;
    // A kind either passes its check and breaks out to the common delete at the end, or deletes in
    // its own way and returns. A new kind that needs neither falls to the default and is deleted
    // without a check.
    switch (kind) {
    case bkKalenWzoryBrowse:
        if (!calendarPatternMayGo())
            return;
        break;
    case bkUmowaOprace:
        if (!contractMayGo())
            return;
        break;
    case bkKosztyUskBrowse:
    case bkBrowseSkladkiZUS:
    case bkWymiarCzasuPracy:
        if (!referencedNowhere(kind))
            return;
        break;
    case bkBrowseGrupyCreate:
        if (!categoryMayGo())
            return;
        break;
    case bkSwiadectwoPracy:
        // Certificates of 2003 and later have sub-rows that must go with them. Those of earlier
        // years take the common delete.
        if (A_Rok >= 2003) {
            deleteCertificate();
            return;
        }
        break;
    // An assignment is removed by a query of its own and not through the register's delete.
    case bkBrowseGrupy:
        deleteAssignment();
        return;
    default:
        break;
    }
    DmPrcDelete();
}

// ---- e-declarations ----

RegisterEDeclarations& TfrmMyBrowse::GetEDeclarations()
{
    // Made on first use, so a window that sends nothing does not create it, and then kept for this
    // window's later actions.
    if (!EDeclarations)
        EDeclarations = MyBrowseLinks.EDeclarations(*this);
    return *EDeclarations;
}

void TfrmMyBrowse::acnWyslijZCertyfikatemExecute()
{
    // True signs with a certificate; acnPodpiszKwotaIWyslijExecute passes false for signing with
    // the amount.
    GetEDeclarations().Send(true);
}

void TfrmMyBrowse::acnPodpiszKwotaIWyslijExecute()
{
    GetEDeclarations().Send(false);
}

void TfrmMyBrowse::acnZweryfikujExecute()
{
    GetEDeclarations().CheckStatus();
}

void TfrmMyBrowse::acnPobierzUPOExecute()
{
    GetEDeclarations().DownloadUpo();
}

void TfrmMyBrowse::acnDrukujZNumeremUPOExecute()
{
    // Goes through its own hook and not through the e-declarations object, so printing does not
    // create that object.
    MyBrowseLinks.DrukujZNumeremUPO(*this);
}

void TfrmMyBrowse::acnEksportujEDeklaracjeDoPlikuExecute()
{
    GetEDeclarations().ExportToFile();
}

// ---- delete checks ----

bool TfrmMyBrowse::calendarPatternMayGo()
{
    // More than a check. Unless the accounting year was already built from the pattern, it deletes
    // the pattern's calendar for the working year; then it lists the years that still have
    // calendars. The pattern may go when no such year is left. The messages are gathered in text
    // and shown together at the end.
    db::Dataset& pattern = *gridDataset();
    const int key = pattern.fieldByName(QStringLiteral("ID_KEY")).asInteger();
    const QString name = pattern.fieldByName(QStringLiteral("NazwaWzoruKalendarza")).asString();
    const QString year = QString::number(A_Rok);
    const QString lineBreak = QStringLiteral("\r\n");
    // The query is a member that each call reuses, so it is closed on every way out.
    struct Close {
        db::QueryDataset& q;
        ~Close() { q.close(); }
    } closeQuery{qryCalenderLines};
    QString text;
    bool mayGo = false;
    // A check that fails keeps the pattern.
    const bool checked = db::ignoreOrdinaryErrors([&] {
        qryCalenderLines.close();
        qryCalenderLines.setFolder(DictionaryDbPath);
        qryCalenderLines.setSql(QStringList{QStringLiteral("SELECT ID_KALEN FROM \"D0013y&d.DB\""),
            QStringLiteral("WHERE (ID_KALEN = :aKey) AND (ROK = :aRok)")});
        qryCalenderLines.setParam(QStringLiteral("aKey"), key);
        qryCalenderLines.setParam(QStringLiteral("aRok"), A_Rok);
        qryCalenderLines.open();
        // One row for this pattern and the working year is enough to show that the year was built
        // from it.
        const bool yearBuilt = !qryCalenderLines.isEmpty();
        qryCalenderLines.close();
        // The end is the first day of the next year and is not included. For 2020 the range runs
        // from 1 January 2020 to before 1 January 2021, so times during 31 December still belong
        // to it.
        const QVariantMap days{{QStringLiteral("aKey"), key},
            {QStringLiteral("aOd"), QDate(A_Rok, 1, 1)},
            {QStringLiteral("aDo"), QDate(A_Rok + 1, 1, 1)}};
        if (yearBuilt) {
            text = QStringLiteral("Usunięcie wzorca kalendarza, na podstawie którego utworzono rok "
                                  "obrachunkowy jest niemożliwe.")
                + lineBreak;
        } else {
            // Here the pattern's ID_KEY is matched against IDPracownika, the column that the list
            // of years below uses as well.
            qryCalenderLines.setSql(QStringList{QStringLiteral("DELETE FROM \"D0005y&d.DB\""),
                QStringLiteral("WHERE (IDPracownika = :aKey) AND (TimeIn >= :aOd) AND (TimeIn < "
                               ":aDo)")});
            for (auto it = days.cbegin(); it != days.cend(); ++it)
                qryCalenderLines.setParam(it.key(), it.value());
            // Caught separately, so that a failed delete is reported and the search for remaining
            // years still runs. The rows that were not deleted then turn up in it and keep the
            // pattern.
            const bool deleted = db::ignoreOrdinaryErrors([&] { qryCalenderLines.execSql(); });
            if (!deleted)
                text = QStringLiteral("Nie udało się usunąć wzorca kalendarza '%1' na rok %2.")
                           .arg(name, year);
            else if (qryCalenderLines.rowsAffected() > 0)
                text = QStringLiteral("Usunięto kalendarz '%1' na rok %2.").arg(name, year);
            else
                text = QStringLiteral("Brak kalendarza '%1' na rok %2.").arg(name, year);
            text += lineBreak;
        }
        // The first four characters of TimeIn are its year, so 2019-05-02 counts for 2019.
        // DISTINCT leaves one line for each year, however many days it has.
        qryCalenderLines.setSql(QStringList{
            QStringLiteral("SELECT DISTINCT substr(TimeIn, 1, 4) AS Rok FROM \"D0005y&d.DB\""),
            QStringLiteral("WHERE (IDPracownika = :aKey) ORDER BY 1")});
        qryCalenderLines.setParam(QStringLiteral("aKey"), key);
        qryCalenderLines.open();
        if (!qryCalenderLines.isEmpty())
            text += QStringLiteral("Wzorzec '%1' nie został usunięty, ponieważ istnieją kalendarze "
                                   "na rok (lata):")
                        .arg(name)
                + lineBreak;
        for (; !qryCalenderLines.eof(); qryCalenderLines.next())
            text += qryCalenderLines.fieldByName(QStringLiteral("Rok")).asString() + lineBreak;
        // Asks whether the query gave any rows at all, not where the loop above has stopped.
        mayGo = qryCalenderLines.isEmpty();
        if (mayGo)
            text += QStringLiteral("W systemie nie ma kalendarzy na podstawie wzorca '%1'. Wzorzec "
                                   "zostanie usunięty.")
                        .arg(name);
    });
    if (!text.isEmpty())
        ShowInformation(text);
    return checked && mayGo;
}

bool TfrmMyBrowse::contractMayGo()
{
    // Looks for documents that refer to the contract. Finding one does not forbid the deletion, it
    // leads to a second question; the related documents themselves are not touched here.
    const int key = gridDataset()->fieldByName(QStringLiteral("IdKey")).asInteger();
    db::Session& session = firmSession();
    bool related = false;
    for (const char* table : {"F0016Y&D.db", "F0017Y&D.db", "FSwiad.DB", "F0015Y&D.db"}) {
        // A lookup without a matching row gives a null value, so not null means that the table
        // holds at least one document of this contract.
        related = !session
                       .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE UMOWA_ID = :aKey LIMIT 1")
                                   .arg(QLatin1String(table)),
                           {{QStringLiteral("aKey"), key}}, FirmDbPath)
                       .isNull();
        // One related document is enough for the question, so the remaining tables need not be
        // read.
        if (related)
            break;
    }
    return !related
        || AskYesNo(QStringLiteral("Z usuwaną umową o pracę związane są inne dokumenty o "
                                   "zatrudnieniu, czy kontynuować?"))
        == ui::MsgButton::Yes;
}

bool TfrmMyBrowse::referencedNowhere(int kind)
{
    // The working time register spells its key field differently from the other two.
    const QString key = kind == bkWymiarCzasuPracy ? QStringLiteral("ID") : QStringLiteral("Id");
    // The dictionaries are common to the firms, so use in another firm blocks the deletion as
    // well. The warning names the firms found.
    const QStringList firms
        = FirmsUsingDictionaryRow(kind, gridDataset()->fieldByName(key).asInteger());
    if (firms.isEmpty())
        return true;
    ShowWarning(QStringLiteral("Pozycja nie może zostać usunięta, ponieważ korzystają z niej dane "
                               "pracowników firm:\r\n")
        + firms.join(QStringLiteral("\r\n")));
    return false;
}

bool TfrmMyBrowse::categoryMayGo()
{
    // Relies on the side lists showing the category under the cursor; srcBrowseDataChange reopens
    // them whenever that row changes.
    auto hasRows = [](db::DataSource* list) {
        db::Dataset* d = list->dataset();
        return d && d->isActive() && !d->isEmpty();
    };
    if (hasRows(srcBrowse2)) {
        ShowWarning(QStringLiteral("Kategoria posiada elementy. \n\nUsuniecie kategori nie jest "
                                   "możliwe."));
        return false;
    }
    if (hasRows(srcBrowse3)) {
        ShowWarning(QStringLiteral("Kategoria posiada wartości. \n\nUsuniecie kategori nie jest "
                                   "możliwe."));
        return false;
    }
    return true;
}

void TfrmMyBrowse::deleteCertificate()
{
    // The sub-rows and the certificate go together or not at all.
    db::Transaction transaction(firmSession());
    const bool subRowsGone = db::ignoreOrdinaryErrors([&] {
        firmSession().execSql(QStringLiteral("DELETE FROM \"FSwiadNb.DB\" WHERE IdSwiad = :aId"),
            {{QStringLiteral("aId"), gridDataset()->fieldByName(QStringLiteral("ID")).asInteger()}},
            FirmDbPath);
    });
    // Returning here leaves the transaction without its commit and the certificate itself
    // untouched.
    if (!subRowsGone) {
        ShowInformation(QStringLiteral("Wystąpił błąd w trakcie usuwania świadectwa pracy."));
        return;
    }
    // The commit comes after this call, so an exception from it also leaves the removal of the
    // sub-rows uncommitted.
    DmPrcDelete();
    transaction.commit();
}

void TfrmMyBrowse::deleteAssignment()
{
    db::Dataset* employees = srcBrowse2->dataset();
    // Assignment rows carry the employee's Id; the tree's own rows are never touched here.
    firmSession().execSql(
        QStringLiteral("DELETE FROM \"F0019Y&D.DB\" WHERE (ID = :aId) AND (IDPracownika > 0)"),
        {{QStringLiteral("aId"), employees->fieldByName(QStringLiteral("ID")).asInteger()}},
        FirmDbPath);
    // The row was removed by a query that the dataset knows nothing of, so it is closed and opened
    // to read the list again.
    employees->close();
    employees->open();
}

db::Session& TfrmMyBrowse::firmSession()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    // Raised here so that callers get a valid reference and need no test of their own.
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych \"YD\"."));
    return *session;
}

// ---- the HR dictionary's side lists ----

void TfrmMyBrowse::btnEdycjaElementClick()
{
    // The argument tells the form which list is meant: 0 goes with the elements, 1 with the values
    // in the handlers below.
    ui::makeForm<TfrmKategorieElementyKadrowe>(this)->ShowEdit(0);
}

void TfrmMyBrowse::btnDodanieElementClick()
{
    ui::makeForm<TfrmKategorieElementyKadrowe>(this)->ShowAdd(-2, 0);
}

void TfrmMyBrowse::btnEdycjaWartosciClick()
{
    ui::makeForm<TfrmKategorieElementyKadrowe>(this)->ShowEdit(1);
}

void TfrmMyBrowse::btnDodanieWartoscClick()
{
    ui::makeForm<TfrmKategorieElementyKadrowe>(this)->ShowAdd(-3, 1);
}

void TfrmMyBrowse::btnUsuwanieElementClick()
{
    // An element can have rows below it as well as employees assigned to it, so it passes both
    // warnings and both checks are made.
    deleteSideListRow(srcBrowse2, QStringLiteral("ID_wartosci"),
        QStringLiteral("Element jest przypisany do pracowników. Usuniecie nie bedzie możliwe."),
        QStringLiteral("Blad"));
}

void TfrmMyBrowse::btnUsuwanieWartoscClick()
{
    // The empty last argument switches off the check for child rows, so a value is tested for
    // assignments alone.
    deleteSideListRow(srcBrowse3, QStringLiteral("ID_Dodaaatkowe"),
        QStringLiteral("Wartosc jest przypisany do pracowników. Usuniecie nie bedzie możliwe."),
        QString());
}

void TfrmMyBrowse::deleteSideListRow(db::DataSource* list, const QString& column,
    const QString& warning, const QString& childrenWarning)
{
    // Deletes the current row of a side list unless the firm's assignment table refers to it.
    // First come the rows that name it as their parent, if the caller asked for that, then the
    // rows that hold it in the given column; the first hit ends with its warning.
    db::Dataset* rows = list->dataset();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane "), 2)
        != ui::MsgButton::Yes)
        return;
    const int id = rows->fieldByName(QStringLiteral("ID")).asInteger();
    // The free query of the HR dictionary, which SetDataSources asked for.
    auto* free = dynamic_cast<db::QueryDataset*>(DataSetMatrix[0]);
    // The matrix holds plain datasets, and the cast gives null when the element is missing or is
    // no query.
    if (!free)
        RaiseError(QStringLiteral("Brak zapytania słownika kadrowego."));
    // Tells whether any assignment row holds this ID in the given column. A column name cannot be
    // a query parameter, so it is put into the text, and callers pass fixed names; the ID goes in
    // as a parameter.
    auto anyRow = [free, id](const QString& where) {
        // The query is shared, so it is closed before its text changes and again after the answer
        // has been read.
        free->close();
        free->setFolder(FirmDbPath);
        free->setSql(QStringList{QStringLiteral("SELECT * FROM \"F0019Y&D.DB\""),
            QStringLiteral("WHERE (%1 = :aID)").arg(where)});
        free->setParam(QStringLiteral("aID"), id);
        free->open();
        const bool found = !free->isEmpty();
        free->close();
        return found;
    };
    if (!childrenWarning.isEmpty() && anyRow(QStringLiteral("Who_Parent"))) {
        ShowWarning(childrenWarning);
        return;
    }
    if (anyRow(column)) {
        ShowWarning(warning);
        return;
    }
    // Deletes through the side list's own dataset, as the common delete of btnUsunClick belongs to
    // the main register.
    rows->deleteRecord();
    rows->refresh();
}

void TfrmMyBrowse::btnWybierzClick()
{
    db::Dataset* ds = gridDataset();
    if (PickTarget == QLatin1Char('I') && ds && ds->isActive() && !ds->isEmpty())
        SelectedName = ds->fieldByName(QStringLiteral("Nazwa")).asString();
}

void TfrmMyBrowse::btnZamknijClick()
{
    close();
}

void TfrmMyBrowse::Zamknij1Click()
{
    emit closed();
}

void TfrmMyBrowse::spbExportClick()
{
    ExportGridToText(*DBbankGrid);
}

void TfrmMyBrowse::spbExportPPClick()
{
    emit commandRequested(Command::ZusPayerExport);
}

void TfrmMyBrowse::spbSelectClick()
{
    DBbankGrid->markAll();
}

void TfrmMyBrowse::spbUnSelectClick()
{
    DBbankGrid->clearMarks();
}

QList<int> TfrmMyBrowse::MarkedIds(const QString& key) const
{
    return DBbankGrid->markedIds(key);
}

// ---- grid ----

void TfrmMyBrowse::DBbankGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Runs the shortcuts that the menu merely displays. A key that has been dealt with is set to 0
    // through the reference; other keys pass unchanged.
    const int kind = BrowseKind;
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Delete:
        // Ctrl+Delete is swallowed without any deletion, while Delete alone takes the way through
        // btnUsunClick with its question and checks.
        if (!ctrl)
            btnUsunClick();
        key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        key = 0;
        // A key press has no mouse position, so the menu opens at half the screen's width and
        // height: 1920 by 1080 gives 960, 540. Without a screen the empty rectangle gives 0, 0.
        const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
        PopupMenu1->popup(QPoint(screen.width() / 2, screen.height() / 2));
        return;
    }
    case Qt::Key_Insert:
        key = 0;
        btnDodajClick();
        return;
    case Qt::Key_F3:
        key = 0;
        GridSearch1->click();
        return;
    case Qt::Key_F2:
        key = 0;
        btnEdycjaClick();
        return;
    case Qt::Key_Space:
        // Marks or unmarks the row and steps to the next one, so that repeated presses go down the
        // list. In registers without marking the key is left to the grid.
        if (isDeclarationOrDocumentKind(kind)) {
            key = 0;
            DBbankGrid->toggleCurrentRowMark();
            if (db::Dataset* ds = gridDataset())
                ds->next();
        }
        return;
    default:
        return;
    }
}

bool TfrmMyBrowse::DBbankGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    return button == Qt::LeftButton && (shift & Qt::ControlModifier);
}

void TfrmMyBrowse::DBbankGridDblClick()
{
    db::Dataset* ds = gridDataset();
    // On an empty list a double click adds a first record instead of doing nothing.
    if (!ds || !ds->isActive() || ds->isEmpty())
        btnDodajClick();
    else
        btnEdycjaClick();
}

void TfrmMyBrowse::DBbankGridColEnter(int column)
{
    // Leaves the first column for the second one. A grid with a single column has nowhere to go
    // and stays where it is.
    if (column == 0 && DBbankGrid->columnCount() > 1)
        DBbankGrid->setSelectedIndex(1);
}

void TfrmMyBrowse::DBbankGridGetCellParams(ui::CellParams& params)
{
    // Marked rows override the colours set for their columns, so the white and red ID cells turn
    // green and black as well.
    if (params.marked) {
        params.background = markedRow;
        params.fontColor = Qt::black;
    }
}

QColor TfrmMyBrowse::ObrazekColor(int index)
{
    static const QColor colours[16]
        = {QColor(0, 0, 0), QColor(128, 0, 0), QColor(0, 128, 0), QColor(128, 128, 0),
            QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 255, 255), QColor(0, 0, 0),
            QColor(128, 128, 128), QColor(0, 128, 128), QColor(255, 0, 0), QColor(0, 255, 0),
            QColor(0, 0, 255), QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    // An index outside the table gives its first colour, black: 20 is drawn as 0 would be.
    return index >= 0 && index < 16 ? colours[index] : colours[0];
}

Qt::BrushStyle TfrmMyBrowse::ObrazekHatch(int style)
{
    switch (style) {
    case 0:
        return Qt::NoBrush;
    case 1:
        return Qt::HorPattern;
    case 2:
        return Qt::VerPattern;
    case 3:
        return Qt::FDiagPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::CrossPattern;
    case 6:
        return Qt::DiagCrossPattern;
    default:
        // Numbers other than 0 to 6 fill the cell with the hatch colour completely.
        return Qt::SolidPattern;
    }
}

bool TfrmMyBrowse::DBbankGridDrawColumnCell(
    QPainter& painter, const QRect& rect, ui::CellParams& params)
{
    // True means that the cell has been painted here, false leaves it to the grid. Just the
    // Obrazek and Visible columns of the absence reasons are painted by this method.
    if (BrowseKind != bkPrzyczynyNieob || !params.field)
        return false;
    db::Dataset* ds = gridDataset();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return false;
    const QString name = params.field->name();
    const bool obrazek = name.compare(QLatin1String("Obrazek"), Qt::CaseInsensitive) == 0;
    const bool visible = name.compare(QLatin1String("Visible"), Qt::CaseInsensitive) == 0;
    if (!obrazek && !visible)
        return false;
    // Read for the row being painted. The dataset's current record would give each line of the
    // grid the same picture.
    const QVariant value = ds->valueAt(params.row, params.field->index());
    painter.fillRect(rect, infoBk);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const int centre = int(std::lround((rect.left() + rect.right()) / 2.0));
    const int baseline = rect.top() + 2 + painter.fontMetrics().ascent();
    if (obrazek) {
        // One number packs four bytes, lowest first: background colour, hatch colour, font colour
        // and hatch style. For 0x020C0A0F they are 15, 10, 12 and 2, a white background with red
        // vertical lines and blue text. Null counts as 0, black without a hatch.
        const quint32 bytes = value.isNull() ? 0 : quint32(value.toLongLong());
        const int background = int(bytes & 0xFF);
        const int hatch = int((bytes >> 8) & 0xFF);
        const int fontColour = int((bytes >> 16) & 0xFF);
        const int style = int((bytes >> 24) & 0xFF);
        painter.fillRect(rect, ObrazekColor(background));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(ObrazekColor(hatch), ObrazekHatch(style)));
        // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so it is made smaller to keep the frame inside the cell.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(ObrazekColor(fontColour));
        // The text starts left of the middle by about half its width; the 10 and 8 for TAK and NIE
        // below serve the same end.
        painter.drawText(QPoint(centre - 5, baseline), QStringLiteral("31"));
    } else {
        // Null is shown as NIE, like zero; any other number is TAK.
        const bool shown = !value.isNull() && value.toLongLong() != 0;
        painter.setPen(shown ? Qt::black : Qt::red);
        painter.drawText(QPoint(centre - (shown ? 10 : 8), baseline),
            shown ? QStringLiteral("TAK") : QStringLiteral("NIE"));
    }
    return true;
}

QString TfrmMyBrowse::TypRaportuDniaGetText(const db::Field& field, bool)
{
    const QVariant v = field.value();
    // Turns the stored flag into its letter: true or a number other than 0 gives N, false or 0
    // gives S. Null and text that is no number give an empty cell.
    if (v.isNull())
        return QString();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok && v.typeId() != QMetaType::Bool)
        return QString();
    return (v.typeId() == QMetaType::Bool ? v.toBool() : n != 0) ? QStringLiteral("N")
                                                                 : QStringLiteral("S");
}

// ---- side lists, refresh and closing ----

void TfrmMyBrowse::srcBrowseDataChange()
{
    const int kind = BrowseKind;
    try {
        // The lists are closed and opened so that they are read again for the category now under
        // the cursor. The delete check in categoryMayGo depends on this.
        if (kind == bkBrowseGrupyCreate) {
            for (db::DataSource* source : {srcBrowse2, srcBrowse3})
                if (db::Dataset* d = source->dataset()) {
                    d->close();
                    d->open();
                }
            UpdateButtons();
        } else if (kind == bkBrowseGrupy) {
            // The employees are closed while the tree row is examined and the column switched, and
            // opened again for the new row at the end.
            db::Dataset* employees = srcBrowse2->dataset();
            if (employees)
                employees->close();
            db::Dataset* tree = srcBrowse->dataset();
            // An IDPracownika of -1 marks the tree row as a category, and the element's name is
            // shown in the grid for such rows. An empty or closed tree counts as no category.
            const bool category = tree && tree->isActive() && !tree->isEmpty()
                && tree->fieldByName(QStringLiteral("IDPracownika")).asInteger() == -1;
            if (ui::GridColumn* first = DBbankGrid->columnByField(QStringLiteral("Nazwa")))
                first->setVisible(category);
            if (employees)
                employees->open();
        }
    } catch (const std::exception&) {
        // The side lists show what could be opened.
    }
}

void TfrmMyBrowse::ReopenDataSets()
{
    // Sources that are missing or have no dataset are passed over. For the groups the grid's
    // source is srcBrowse2 itself, so that set is simply opened twice.
    for (db::DataSource* source : {DBbankGrid->dataSource(), srcBrowse2, srcBrowse3}) {
        db::Dataset* d = source ? source->dataset() : nullptr;
        if (!d)
            continue;
        d->close();
        d->open();
    }
}

void TfrmMyBrowse::FormActivate()
{
    DBbankGrid->setFocus();
}

void TfrmMyBrowse::FormClose(ui::CloseAction& action)
{
    // The edit side of the data module is dealt with before the browse set under it is closed.
    DmPrcCloseEdit();
    if (db::Dataset* ds = gridDataset(); ds && ds->isActive())
        ds->close();
    // Asks for the window to be freed after closing, so nobody may keep using it past the signal
    // below without clearing the pointer.
    action = ui::CloseAction::Free;
    emit closed();
}
