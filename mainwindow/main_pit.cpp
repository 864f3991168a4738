#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/wydruku.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit12/edpit12_2004.h"
#include "declarations/pit12/edpit12_2009.h"
#include "declarations/pit12/edpit12_2012.h"
#include "declarations/pit12/edpit12_2013.h"
#include "declarations/pit8b/edpit8b_2002.h"
#include "declarations/pit8b/edpit8b_2003.h"
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"
#include "framework/brbank.h"
#include "hr/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "printpages/uqvydeklselector.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

using printpages::TPitKind;

// What the main window knows of each declaration kind it prints.
struct PitKindInfo {
    TPitTyp typ;
    TPitKind kind;
    TBrowseKind browse;
    // The names looked up in WersjePitow for the working year.
    QStringList (*names)(int year);
    int checkFrom;
    bool perEmployee;
    const char* suffix; // of the marking message
};

const PitKindInfo Pit4{typPit4R, printpages::pkPit4, bkPity_4_Browse,
    [](int year) {
        return QStringList{year < 2007 ? QStringLiteral("PIT-4") : QStringLiteral("PIT-4R")};
    },
    2002, false, ""};
const PitKindInfo Pit8A{typPit8AR, printpages::pkPit8ar, bkPity_8a_Browse,
    [](int) {
        return QStringList{QStringLiteral("PIT-8A"), QStringLiteral("PIT-8AR")};
    },
    2002, false, ""};
const PitKindInfo Pit8B{typPit8B, printpages::pkPit8b, bkPity_8b_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-8B")}; }, 2002, true, " PIT - 8b"};
const PitKindInfo Pit11{typPit11, printpages::pkPit11, bkPity_11_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-11")}; }, 2001, true, " PIT - 11"};
const PitKindInfo Pit40{typPit40, printpages::pkPit40, bkPity_40_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-40")}; }, 2001, true, " PIT - 40"};
const PitKindInfo Pit2{typPit2, printpages::pkPit2, bkPity_2_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-2")}; }, 2003, true, " PIT - 2"};
const PitKindInfo Pit12{typPit12, printpages::pkPit12, bkPity_12_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-12")}; }, 2002, true, " PIT - 12"};

const PitKindInfo* const PitKinds[] = {&Pit4, &Pit8A, &Pit8B, &Pit11, &Pit40, &Pit2, &Pit12};

QString kindName(TPitKind kind)
{
    for (const PitKindInfo* info : PitKinds)
        if (info->kind == kind)
            return NazwyPitow[info->typ];
    return QString();
}

// The data version the older PIT-2 editors write: the form-version table
// carries other numbers for PIT-2, so a PIT-2 is checked against its editor.
std::optional<int> Pit2EditorVersion(int year)
{
    if (year == 2003)
        return 2;
    if (year >= 2004 && year <= 2011)
        return 3;
    if (year == 2012)
        return 4;
    if (year >= 2013 && year <= 2016)
        return 5;
    return std::nullopt;
}

void MarkingMessage(const char* suffix)
{
    ShowInformation(
        QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być "
                       "wydrukowana deklaracja%1.\r\n\r\n"
                       "Zaznaczyć pracownika można przy użyciu klawisza Spacji lub \r\n"
                       "z wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\r\n"
                       "na nazwisku pracownika.")
            .arg(QString::fromUtf8(suffix)));
}

const QString VersionMismatch = QStringLiteral(
    "Wersja danych niezgodna z aktualnym formularzem. Prawdopodobnie deklarację stworzono starą "
    "wersją programu. Należy usunąć PIT i utworzyć na nowo.");

// The version check of the declaration whose header is `header`'s current
// row: true prints it. A mismatch says so (naming the employee for the
// per-employee kinds) and unmarks `grid`'s current row when one is given.
bool CheckPitVersion(const PitKindInfo& kind, db::Dataset& header, ui::DbGrid* grid)
{
    if (A_Rok < kind.checkFrom)
        return true;
    std::optional<int> expected;
    if (kind.typ == typPit2)
        expected = Pit2EditorVersion(A_Rok);
    const QStringList names = kind.names(A_Rok);
    for (const TWersjaPitu& row : WersjePitow) {
        if (!expected && row.Rok == A_Rok && names.contains(row.Nazwa))
            expected = row.Ver;
    }
    if (!expected)
        RaiseError(QStringLiteral("Błąd w danych o wersjach pitów"));
    if (header.fieldByName(QStringLiteral("Ver")).asInteger() == *expected)
        return true;
    if (!kind.perEmployee) {
        ShowInformation(VersionMismatch);
        return false;
    }
    ShowInformation(VersionMismatch + QStringLiteral("\r\nPracownik: ")
        + header.fieldByName(QStringLiteral("ImieNazwisko")).asString());
    if (grid)
        grid->setCurrentRowMarked(false);
    return false;
}

// The pages of one declaration that a page-order mode adds, of `count`:
// 0 even, 1 odd, 2 all, 3 odd then even.
QList<int> PagesByMode(int mode, int count)
{
    QList<int> pages;
    if (mode == 3) {
        for (int p = 1; p <= count; p += 2)
            pages << p;
        for (int p = 2; p <= count; p += 2)
            pages << p;
        return pages;
    }
    for (int p = 1; p <= count; ++p)
        if (mode == 2 || (mode == 0 && p % 2 == 0) || (mode == 1 && p % 2 == 1))
            pages << p;
    return pages;
}

int SlotsUsed()
{
    int used = 0;
    for (std::size_t i = 0; i < PitPageForms.size(); ++i)
        if (PitPageForms[i])
            used = int(i) + 1;
    return used;
}

// Activates page `number` of the set for the header at `header` (the
// dataset is stood there first: a page's header search moves it) and adds
// its report to the preview.
void AddPitPage(int number, db::Dataset& headers, const db::Bookmark& header)
{
    const auto& page = PitPageForms[std::size_t(number - 1)];
    if (!page)
        return;
    headers.gotoBookmark(header);
    page->FormActivate();
    frmWydruku->AddReport(page->GetQuickRep());
}

db::Dataset& HeaderSet()
{
    db::Dataset* headers = DmPrcGetBrowseSrc();
    if (!headers)
        RaiseError(QStringLiteral("Brak zbioru nagłówków deklaracji."));
    if (!headers->isActive())
        headers->open();
    return *headers;
}

bool LocateHeader(db::Dataset& headers, TPitTyp typ, int person)
{
    return headers.locate(QStringLiteral("Rok;Pracownik;Typ"), {A_Rok, person, int(typ)});
}

int CurrentFirmNumber()
{
    return CurrentFirm ? CurrentFirm->Numer : Key_Firma;
}

// The grid's position and controls, restored however the command ends.
class GridHold {
public:
    explicit GridHold(ui::DbGrid& grid)
        : dataset_(*grid.dataset())
        , position_(dataset_.bookmark())
    {
        dataset_.disableControls();
    }
    ~GridHold()
    {
        try {
            if (dataset_.bookmarkValid(position_))
                dataset_.gotoBookmark(position_);
        } catch (const std::exception&) {
            // A dataset that can no longer move keeps the row it is on.
        }
        dataset_.enableControls();
    }
    GridHold(const GridHold&) = delete;
    GridHold& operator=(const GridHold&) = delete;

private:
    db::Dataset& dataset_;
    db::Bookmark position_;
};

// The preview's progress, ended however the command ends.
struct ProgressHold {
    explicit ProgressHold(int total) { frmWydruku->StartProgress(total); }
    ~ProgressHold()
    {
        if (frmWydruku)
            frmWydruku->EndProgress();
    }
    ProgressHold(const ProgressHold&) = delete;
    ProgressHold& operator=(const ProgressHold&) = delete;
};

} // namespace

// ---- menus ----

void TfrmMainForm::buildPitItems()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                          void (TfrmMainForm::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        if (menu)
            menu->addAction(action);
        connect(action, &QAction::triggered, this,
            ui::guarded([this, handler] { (this->*handler)(); }));
        return action;
    };
    Firma2->addSeparator();
    PIT4 = item(Firma2, "PIT4", QStringLiteral("PIT - &4"), &TfrmMainForm::PIT4Click);
    PIT8A1 = item(Firma2, "PIT8A1", QStringLiteral("PIT - 8&A"), &TfrmMainForm::PIT8A1Click);
    Wy_Firma->addSeparator();
    AlwaysEnabledListItems << item(
        Wy_Firma, "DrukPIT41", QStringLiteral("PIT 4"), &TfrmMainForm::PIT4Click);
    AlwaysEnabledListItems << item(
        Wy_Firma, "PIT8a4", QStringLiteral("PIT - 8A"), &TfrmMainForm::PIT8A1Click);
    // "&Pracownik" under "&Zestawienia" is filled when it opens.
    acnRepPit_40 = item(
        nullptr, "mmiPIT_40", QStringLiteral("PIT - &40"), &TfrmMainForm::acnRepPit_40Execute);
    acnRepPit_2
        = item(nullptr, "PIT21", QStringLiteral("PIT - &2"), &TfrmMainForm::acnRepPit_2Execute);
    acnRepPit_12
        = item(nullptr, "PIT121", QStringLiteral("PIT - &12"), &TfrmMainForm::acnRepPit_12Execute);
    mniPIT_11 = item(
        nullptr, "mniPIT_11", QStringLiteral("PIT - &11"), &TfrmMainForm::PrintPit11Employees);
    PIT8B = item(nullptr, "PIT8B", QStringLiteral("PIT - 8&B"), &TfrmMainForm::PrintPit8BEmployees);

    commandAction(Command::PrintPit4, "acnPrintPit4", [this] { PIT4Click(); });
    commandAction(Command::PrintPit8A, "acnPrintPit8A", [this] { PIT8A1Click(); });
    commandAction(Command::PrintPit8B, "acnPrintPit8B", [this] { PrintPit8BSelected(); });
    commandAction(Command::PrintPit11, "acnPrintPit11", [this] { PrintPit11Selected(); });
    commandAction(Command::PrintPit12, "acnPrintPit12", [this] { PrintPit12Selected(); });
    commandAction(Command::PrintPit40, "acnPrintPit40", [this] { PrintPit40Selected(); });
    commandAction(Command::PrintPit2, "acnPrintPit2", [this] { PrintPit2Selected(); });
    MyBrowseLinks.DrukujZNumeremUPO
        = [this](TfrmMyBrowse&) { DrukujPitZNumeremUpo(int(BrowseKind)); };

    PersonLinks.PrintPit8BEmployees = [this] { PrintPit8BEmployees(); };
    PersonLinks.PrintPit11Employees = [this] { PrintPit11Employees(); };
    PersonLinks.acnRepPit_40Execute = [this] { acnRepPit_40Execute(); };
    PersonLinks.acnRepPit_2Execute = [this] { acnRepPit_2Execute(); };
    PersonLinks.acnRepPit_12Execute = [this] { acnRepPit_12Execute(); };
}

void TfrmMainForm::UpdatePitMenuCaptions()
{
    const bool yearly = A_Rok >= 2007;
    PIT4->setText(yearly ? QStringLiteral("PIT - &4R") : QStringLiteral("PIT - &4"));
    PIT8A1->setText(yearly ? QStringLiteral("PIT - 8&AR") : QStringLiteral("PIT - 8&A"));
    const auto hint = [this](const char* name, const QString& text) {
        if (auto* tool = findChild<QAction*>(QLatin1String(name))) {
            tool->setToolTip(text);
            tool->setStatusTip(text);
        }
    };
    hint("tbt_PIT42",
        yearly ? QStringLiteral("Wpowadzanie i edycja dokumentów PIT - 4R")
               : QStringLiteral("Wpowadzanie i edycja dokumentów PIT - 4"));
    hint("tbt_PIT8a5",
        yearly ? QStringLiteral("Wpowadzanie i edycja dokumentów PIT - 8AR")
               : QStringLiteral("Wpowadzanie i edycja dokumentów PIT - 8A"));
    if (auto* register4 = findChild<QAction*>(QStringLiteral("PIT42")))
        register4->setText(yearly ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 4"));
    if (auto* register8a = findChild<QAction*>(QStringLiteral("PIT8a5")))
        register8a->setText(yearly ? QStringLiteral("PIT - 8AR") : QStringLiteral("PIT - 8A"));
    PIT8B->setVisible(!yearly);
    for (const char* name : {"PIT8B1", "tbt_PIT8B1"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setVisible(!yearly);
}

// ---- the page set ----

bool TfrmMainForm::PrintPitPages(int Kind)
{
    for (auto& slot : PitPageForms)
        slot.reset();
    const printpages::TfrmQvYdDekPitRepClassArray classes
        = printpages::GetRepPitClass(TPitKind(Kind), A_Rok);
    bool any = false;
    for (std::size_t i = 0; i < classes.size() && i < PitPageForms.size(); ++i) {
        if (!classes[i])
            continue;
        PitPageForms[i] = std::make_shared<printpages::TfrmQvYdDekPitRepParent>(*classes[i]);
        any = true;
    }
    if (!any)
        ShowInformation(QStringLiteral("Brak wzoru wydruku deklaracji %1 za rok %2.")
                            .arg(kindName(TPitKind(Kind)))
                            .arg(A_Rok));
    return any;
}

// ---- the firm's declarations ----

namespace {

// PIT-4/PIT-4R or PIT-8A/PIT-8AR of the working period (printAll: every
// page whatever the page order).
void PrintFirmDeclaration(
    TfrmMainForm& main, const PitKindInfo& kind, TFindPersonMode findPersonMode, bool printAll)
{
    FindPersonMode = findPersonMode;
    const bool hadBrowser = frmMyBrowse != nullptr;
    main.OpenRegisterBrowser(kind.browse);
    TfrmMyBrowse& browser = *frmMyBrowse;
    db::Dataset& rows = *browser.DBbankGrid->dataset();
    const QString monthly = QStringLiteral("Miesiac;Rok;Typ");
    if (!rows.locate(monthly, {A_Miesiac, A_Rok, int(kind.typ)}))
        browser.btnDodajClick();
    const bool found = A_Rok >= 2007
        ? rows.locate(QStringLiteral("Rok;Typ"), {A_Rok, int(kind.typ)})
        : rows.locate(monthly, {A_Miesiac, A_Rok, int(kind.typ)});
    if (!found)
        return;
    if (PrintDeclarationsOnPdfForm(*browser.DBbankGrid, kind.typ, A_Rok, false))
        return;
    if (!CheckPitVersion(kind, rows, nullptr))
        return;

    // The firm's pages live for this print only.
    std::vector<std::unique_ptr<printpages::TfrmQvYdDekPitRepParent>> pages;
    for (const auto* pageClass : printpages::GetRepPitClass(kind.kind, A_Rok))
        pages.push_back(pageClass
                ? std::make_unique<printpages::TfrmQvYdDekPitRepParent>(*pageClass)
                : nullptr);
    if (std::none_of(pages.begin(), pages.end(), [](const auto& p) { return bool(p); })) {
        ShowInformation(QStringLiteral("Brak wzoru wydruku deklaracji %1 za rok %2.")
                            .arg(NazwyPitow[kind.typ])
                            .arg(A_Rok));
        return;
    }
    main.ShowPreview();
    const db::Bookmark header = rows.bookmark();
    {
        ProgressHold progress(2);
        const int mode = printAll ? 2 : PrintPagesMode;
        for (int number = 1; number <= int(pages.size()); ++number) {
            const bool add = mode == 2 || mode == 3 || (mode == 0 && number % 2 == 0)
                || (mode == 1 && number % 2 == 1);
            if (add && pages[std::size_t(number - 1)]) {
                rows.gotoBookmark(header);
                pages[std::size_t(number - 1)]->FormActivate();
                frmWydruku->AddReport(pages[std::size_t(number - 1)]->GetQuickRep());
            }
            if (number == 2 || number == 4)
                frmWydruku->StepProgress();
        }
    }
    frmWydruku->ShowPages();
    if (!hadBrowser)
        main.CloseBank();
}

} // namespace

void TfrmMainForm::PIT4Click()
{
    PrintFirmDeclaration(*this, Pit4, fpmPIT4, false);
}

void TfrmMainForm::PIT8A1Click()
{
    PrintFirmDeclaration(*this, Pit8A, fpmPIT8A, true);
}

// ---- the marked declarations of the register ----

namespace {

// How a command adds the pages of its declarations.
struct PageRules {
    // The pages of one declaration by the page-order mode, of `count`.
    QList<int> (*pages)(int mode, int count);
    // Mode 3 walks the rows twice, page 1 then page 2.
    bool twoPassesInMode3;
    // A version mismatch still prints the declaration.
    bool printMismatched;
    // StartProgress's total for `marked` rows.
    int (*total)(int mode, int marked);
};

QList<int> PageOne(int, int)
{
    return {1};
}

QList<int> PageOneUnlessEven(int mode, int)
{
    return mode == 0 ? QList<int>() : QList<int>{1};
}

int PerRow(int, int marked)
{
    return marked;
}

int ThreePerRow(int, int marked)
{
    return 3 * marked;
}

int PerRowOrTwo(int mode, int marked)
{
    return mode >= 2 ? 2 * marked : marked;
}

// The register browser goes behind the other windows of the work area, and
// the one then in front (the preview) becomes active.
void SendBrowserBehind()
{
    QMdiSubWindow* browser = frmMyBrowse ? frmMyBrowse->mdiSubWindow() : nullptr;
    if (!browser)
        return;
    browser->lower();
    QMdiArea* area = browser->mdiArea();
    if (!area)
        return;
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (*it != browser && (*it)->isVisible()) {
            area->setActiveSubWindow(*it);
            return;
        }
    }
}

// Walks the marked header rows of the register's grid: checks each (a
// mismatch unmarks and skips it unless `rules` print it all the same), sets
// Key_Person, and adds its pages; `behind` sends the browser behind before
// the pages are shown.
void PrintRegisterRows(
    TfrmMainForm& main, const PitKindInfo& kind, const PageRules& rules, bool behind = false)
{
    TfrmMyBrowse& browser = *frmMyBrowse;
    ui::DbGrid& grid = *browser.DBbankGrid;
    db::Dataset& rows = *grid.dataset();
    if (!main.PrintPitPages(kind.kind))
        return;
    Key_Firma = CurrentFirmNumber();
    main.ShowPreview();
    const int mode = PrintPagesMode;
    const int count = SlotsUsed();
    {
        ProgressHold progress(rules.total(mode, grid.markedCount()));
        GridHold hold(grid);
        const bool twoPasses = mode == 3 && rules.twoPassesInMode3;
        const QList<int> pages = twoPasses ? QList<int>{1} : rules.pages(mode, count);
        QList<db::Bookmark> printed;
        for (rows.first(); !rows.eof(); rows.next()) {
            if (!grid.isCurrentRowMarked())
                continue;
            if (!CheckPitVersion(kind, rows, &grid) && !rules.printMismatched)
                continue;
            Key_Person = rows.fieldByName(QStringLiteral("Pracownik")).asInteger();
            const db::Bookmark header = rows.bookmark();
            printed << header;
            for (int page : pages) {
                AddPitPage(page, rows, header);
                frmWydruku->StepProgress();
            }
        }
        if (twoPasses) {
            for (const db::Bookmark& header : std::as_const(printed)) {
                rows.gotoBookmark(header);
                if (!grid.isCurrentRowMarked())
                    continue;
                Key_Person = rows.fieldByName(QStringLiteral("Pracownik")).asInteger();
                AddPitPage(2, rows, header);
                frmWydruku->StepProgress();
            }
        }
    }
    if (behind)
        SendBrowserBehind();
    frmWydruku->ShowPages();
}

// A command of the register over its marked declarations.
struct RegisterCommand {
    const PitKindInfo& kind;
    PageRules rules;
    bool pdf = true;
    bool setsBrowseKind = false;
    // The register goes behind the preview before it shows, and when the
    // command ends.
    bool behindBeforePreview = false;
    bool behindAtEnd = false;
    // The current row alone is checked; after it every marked row prints.
    bool checkCurrentRowOnly = false;
    // With every marked declaration left out by the check there is nothing
    // to show.
    bool closeWhenNoneLeft = false;
};

// The marking message, the PDF route, the pages.
void PrintSelected(TfrmMainForm& main, const RegisterCommand& command)
{
    if (command.setsBrowseKind)
        BrowseKind = command.kind.browse;
    const auto behind = qScopeGuard([&command] {
        if (command.behindAtEnd)
            SendBrowserBehind();
    });
    if (!frmMyBrowse)
        return;
    ui::DbGrid& grid = *frmMyBrowse->DBbankGrid;
    if (grid.markedCount() == 0) {
        MarkingMessage(command.kind.suffix);
        return;
    }
    PitKindInfo kind = command.kind;
    if (command.checkCurrentRowOnly) {
        PitKindInfo firmWide = kind;
        firmWide.perEmployee = false;
        if (!CheckPitVersion(firmWide, *grid.dataset(), nullptr))
            return;
        kind.checkFrom = std::numeric_limits<int>::max();
    }
    if (!command.pdf || !PrintDeclarationsOnPdfForm(grid, kind.typ, A_Rok, false))
        PrintRegisterRows(main, kind, command.rules, command.behindBeforePreview);
    if (command.closeWhenNoneLeft && frmMyBrowse && frmMyBrowse->DBbankGrid->markedCount() == 0
        && frmWydruku)
        main.ClosePreview();
}

} // namespace

void TfrmMainForm::PrintPit40Selected()
{
    PrintSelected(*this,
        {.kind = Pit40, .rules = {PagesByMode, false, false, ThreePerRow}, .setsBrowseKind = true});
}

void TfrmMainForm::PrintPit11Selected()
{
    PrintSelected(*this,
        {.kind = Pit11,
            .rules = {PagesByMode, true, false, PerRowOrTwo},
            .behindAtEnd = true,
            .closeWhenNoneLeft = true});
}

void TfrmMainForm::PrintPit12Selected()
{
    PrintSelected(*this,
        {.kind = Pit12,
            .rules = {PageOne, false, true, PerRow},
            .pdf = false,
            .behindBeforePreview = true,
            .behindAtEnd = true});
}

void TfrmMainForm::PrintPit2Selected()
{
    PrintSelected(*this,
        {.kind = Pit2,
            .rules = {PageOneUnlessEven, false, false, ThreePerRow},
            .setsBrowseKind = true});
}

void TfrmMainForm::PrintPit8BSelected()
{
    PrintSelected(*this,
        {.kind = Pit8B,
            .rules = {PagesByMode, true, false, PerRowOrTwo},
            .pdf = false,
            .behindBeforePreview = true,
            .behindAtEnd = true,
            .checkCurrentRowOnly = true});
}

void TfrmMainForm::DrukujPitZNumeremUpo(int Kind)
{
    if (!frmMyBrowse)
        return;
    ui::DbGrid& grid = *frmMyBrowse->DBbankGrid;
    if (grid.markedCount() == 0) {
        MarkingMessage("");
        return;
    }
    struct Upo {
        TBrowseKind kind;
        TFindPersonMode findPersonMode;
        TPitTyp typ;
    };
    const Upo upos[]
        = {{bkPity_4_Browse, fpmPIT4, typPit4R}, {bkPity_8a_Browse, fpmPIT8A, typPit8AR},
            {bkPity_11_Browse, fpmPlain, typPit11}, {bkPity_40_Browse, fpmPIT40, typPit40}};
    for (const Upo& upo : upos) {
        if (upo.kind != Kind)
            continue;
        FindPersonMode = upo.findPersonMode;
        if (!PrintDeclarationsOnPdfForm(grid, upo.typ, A_Rok, true))
            ShowInformation(QStringLiteral("Wydruk z numerem UPO dotyczy deklaracji "
                                           "wypełnianych na formularzu PDF (od roku 2015)."));
        return;
    }
}

// ---- the declarations of the marked employees ----

namespace {

struct EmployeeRules {
    const PitKindInfo& kind;
    PageRules pages;
    bool pdf;
    // The progress steps once per declaration, not per page.
    bool stepPerDeclaration;
    // A declaration still missing after the offer to make it ends the
    // command; otherwise the employee is passed over.
    bool endWhenMissing;
};

// The editors that make a missing PIT-8B of 2002 or 2003 or a missing PIT-12
// (the factory makes neither): the year's editor is made at its first use in
// a command and freed when the command ends, so the register makes its own.
class PlainEditors {
public:
    explicit PlainEditors(QWidget* owner)
        : owner_(owner)
    {
    }

    // Opens the working year's editor of `typ` on a new declaration for
    // `person`; a year without one makes nothing.
    void newForEmployee(TPitTyp typ, int year, int person)
    {
        if (typ == typPit8B) {
            if (year == 2002)
                once<TfrmEditPIT8b_2002>().NewDeclarationForEmployee(person);
            else if (year == 2003)
                once<TfrmEditPIT8b_2003>().NewDeclarationForEmployee(person);
            return;
        }
        // The PIT-12 editors take the employee from Key_Person.
        Key_Person = person;
        if (year < 2004)
            return;
        if (year <= 2008)
            once<TfrmEditPIT12_2004>().NewDeclarationForEmployee();
        else if (year <= 2011)
            once<TfrmEditPIT12_2009>().NewDeclarationForEmployee();
        else if (year == 2012)
            once<TfrmEditPIT12_2012>().NewDeclarationForEmployee();
        else
            once<TfrmEditPIT12_2013>().NewDeclarationForEmployee();
    }

private:
    template <class Editor> Editor& once()
    {
        if (!made_)
            made_ = ui::makeForm<Editor>(owner_);
        return static_cast<Editor&>(*made_);
    }

    QWidget* owner_;
    ui::FormPtr<ui::Form> made_;
};

// Phase 1: every marked employee without a declaration of the working year
// gets the editor of the year to make it. With `checkFirst` an employee
// whose declaration is still missing or of another version is unmarked.
void EnsureDeclarations(
    TfrmMainForm& main, ui::DbGrid& grid, const PitKindInfo& kind, bool checkFirst)
{
    db::Dataset& persons = *grid.dataset();
    PlainEditors plain(&main);
    GridHold hold(grid);
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!grid.isCurrentRowMarked())
            continue;
        BrowseKind = kind.browse;
        const int person = persons.fieldByName(QStringLiteral("ID")).asInteger();
        Key_Person = person;
        db::Dataset& headers = HeaderSet();
        if (LocateHeader(headers, kind.typ, person)) {
            if (checkFirst && !CheckPitVersion(kind, headers, nullptr))
                grid.setCurrentRowMarked(false);
            continue;
        }
        if (kind.typ == typPit12 || (kind.typ == typPit8B && A_Rok <= 2003))
            plain.newForEmployee(kind.typ, A_Rok, person);
        else if (kind.typ == typPit8B)
            OpenNewPit8BForEmployee(A_Rok, person);
        else
            OpenNewDeclarationForEmployee(kind.typ, A_Rok, person);
        BrowseKind = kind.browse;
        db::Dataset& again = HeaderSet();
        again.refresh();
        if (!LocateHeader(again, kind.typ, person) && checkFirst)
            grid.setCurrentRowMarked(false);
    }
}

// Phase 2: the pages of every marked employee's declaration.
void PrintEmployees(
    TfrmMainForm& main, ui::DbGrid& grid, const EmployeeRules& rules, bool checkEach)
{
    const PitKindInfo& kind = rules.kind;
    BrowseKind = kind.browse;
    db::Dataset& headers = HeaderSet();
    if (grid.markedCount() == 0)
        return;
    if (rules.pdf && PrintDeclarationsOnPdfForm(grid, kind.typ, A_Rok, false, true))
        return;
    if (!main.PrintPitPages(kind.kind))
        return;
    Key_Firma = CurrentFirmNumber();
    main.ShowPreview();
    const int mode = PrintPagesMode;
    const int count = SlotsUsed();
    const bool twoPasses = mode == 3 && rules.pages.twoPassesInMode3;
    const QList<int> pages = twoPasses ? QList<int>{1} : rules.pages.pages(mode, count);
    bool printedAny = !checkEach;
    {
        ProgressHold progress(rules.pages.total(mode, grid.markedCount()));
        db::Dataset& persons = *grid.dataset();
        GridHold hold(grid);
        QList<QPair<int, db::Bookmark>> printed;
        for (persons.first(); !persons.eof(); persons.next()) {
            if (!grid.isCurrentRowMarked())
                continue;
            const int person = persons.fieldByName(QStringLiteral("ID")).asInteger();
            Key_Person = person;
            if (!LocateHeader(headers, kind.typ, person)) {
                if (rules.endWhenMissing)
                    return;
                continue;
            }
            if (checkEach) {
                // Only a declaration that passed the check keeps the preview
                // open, also where a mismatched one prints all the same.
                const bool passed = CheckPitVersion(kind, headers, &grid);
                if (!passed && !rules.pages.printMismatched)
                    continue;
                printedAny = printedAny || passed;
            }
            const db::Bookmark header = headers.bookmark();
            printed.append({person, header});
            for (int page : pages) {
                AddPitPage(page, headers, header);
                if (!rules.stepPerDeclaration)
                    frmWydruku->StepProgress();
            }
            if (rules.stepPerDeclaration)
                frmWydruku->StepProgress();
        }
        if (twoPasses) {
            for (const auto& [person, header] : std::as_const(printed)) {
                Key_Person = person;
                AddPitPage(2, headers, header);
                frmWydruku->StepProgress();
            }
        }
    }
    frmWydruku->ShowPages();
    if (!printedAny)
        main.ClosePreview();
}

ui::DbGrid* EmployeeGrid()
{
    return frmBrowsePerson ? frmBrowsePerson->DBPersonGrid : nullptr;
}

// The pages of a command that released them at its end.
void ReleasePages(int used)
{
    for (int i = 0; i < used && i < int(PitPageForms.size()); ++i)
        PitPageForms[std::size_t(i)].reset();
}

// A command of the employee register over its marked employees.
struct EmployeeCommand {
    EmployeeRules rules;
    // Phase 1 checks the versions and unmarks whom it cannot print;
    // otherwise each declaration is checked as it prints.
    bool checkFirst = false;
    // Phase 1 runs before the marking message, so that employees it unmarks
    // count as not marked.
    bool ensureBeforeMarking = false;
    bool closeHeaders = false;
    // The page slots freed when the command ends.
    int releasedPages = 0;
    // The last working year the form is issued for.
    int lastYear = std::numeric_limits<int>::max();
};

void RunEmployeeCommand(TfrmMainForm& main, const EmployeeCommand& command)
{
    ui::DbGrid* grid = EmployeeGrid();
    if (!grid)
        return;
    if (A_Rok > command.lastYear) {
        ShowInformation(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                       "podatkowy przestał obowiązywać."));
        return;
    }
    const PitKindInfo& kind = command.rules.kind;
    BrowseKind = kind.browse;
    db::Dataset& headers = HeaderSet();
    const auto close = qScopeGuard([&] {
        if (command.closeHeaders)
            headers.close();
    });
    if (command.ensureBeforeMarking)
        EnsureDeclarations(main, *grid, kind, command.checkFirst);
    if (grid->markedCount() == 0) {
        MarkingMessage(kind.suffix);
        return;
    }
    if (!command.ensureBeforeMarking)
        EnsureDeclarations(main, *grid, kind, command.checkFirst);
    const auto release = qScopeGuard([&command] { ReleasePages(command.releasedPages); });
    PrintEmployees(main, *grid, command.rules, !command.checkFirst);
}

} // namespace

void TfrmMainForm::acnRepPit_40Execute()
{
    RunEmployeeCommand(*this,
        {.rules = {Pit40, {PagesByMode, false, false, PerRow}, true, true, true},
            .releasedPages = 3});
}

void TfrmMainForm::acnRepPit_2Execute()
{
    RunEmployeeCommand(*this,
        {.rules = {Pit2, {PageOneUnlessEven, false, false, PerRow}, true, false, true},
            .releasedPages = 1});
}

void TfrmMainForm::acnRepPit_12Execute()
{
    RunEmployeeCommand(*this,
        {.rules
            = {Pit12, {PageOneUnlessEven, false, true, PerRow}, false, false, PrintPagesMode == 3},
            .closeHeaders = true,
            .lastYear = 2016});
}

void TfrmMainForm::PrintPit11Employees()
{
    RunEmployeeCommand(*this,
        {.rules = {Pit11, {PagesByMode, true, false, PerRowOrTwo}, true, false, false},
            .checkFirst = true,
            .ensureBeforeMarking = true,
            .closeHeaders = true});
}

void TfrmMainForm::PrintPit8BEmployees()
{
    RunEmployeeCommand(*this,
        {.rules = {Pit8B, {PagesByMode, true, false, PerRowOrTwo}, false, false, false},
            .checkFirst = true,
            .releasedPages = 2});
}
