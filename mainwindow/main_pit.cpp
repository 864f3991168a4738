/*
 * Wires the PIT declarations to menus, commands and the links of the two browsers, and passes
 * printing on to pitprint. Firm declarations go through PrintFirmPit, which opens the register
 * browser itself; the Selected handlers print from the register's grid and the Employees and
 * Execute handlers from the employee register's grid. All but the UPO printout receive the
 * PitPrintShell callbacks, through which the printing code reaches the preview and the windows.
 * The year in A_Rok goes along with every printout and also decides the menu captions.
 */
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "declarations/print/employeeprint.h"
#include "declarations/print/firmprint.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The register browser goes behind the other windows of the work area, and
// the one then in front (the preview) becomes active.
void SendBrowserBehind()
{
    QMdiSubWindow* browser = frmMyBrowse ? frmMyBrowse->mdiSubWindow() : nullptr;
    if (!browser)
        return;
    // lower() changes only the stacking order; the active window has to be set separately below.
    browser->lower();
    QMdiArea* area = browser->mdiArea();
    if (!area)
        return;
    // StackingOrder lists the bottom window first, so the search runs from the end: with browser,
    // A, B in the list, B is activated. Hidden windows are passed over, and if no other window is
    // visible the active one stays.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (*it != browser && (*it)->isVisible()) {
            area->setActiveSubWindow(*it);
            return;
        }
    }
}

ui::DbGrid* RegisterGrid()
{
    return frmMyBrowse ? frmMyBrowse->DBbankGrid : nullptr;
}

ui::DbGrid* EmployeeGrid()
{
    return frmBrowsePerson ? frmBrowsePerson->DBPersonGrid : nullptr;
}

} // namespace

// ---- menus ----

void TfrmMainForm::buildPitItems()
{
    // Every action is parented to the main form. A null menu leaves it outside all menus, which is
    // how the employee items wait for Pracownik1Popup to place them.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                          void (TfrmMainForm::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        if (menu)
            menu->addAction(action);
        ui::on(action, &QAction::triggered, this, handler);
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
    // BrowseKind is read at the time of the call, so the printout follows the register then open.
    MyBrowseLinks.DrukujZNumeremUPO
        = [this](TfrmMyBrowse&) { DrukujPitZNumeremUpo(int(BrowseKind)); };

    // These links let the employee register start the same handlers that the menu actions use.
    PersonLinks.PrintPit8BEmployees = [this] { PrintPit8BEmployees(); };
    PersonLinks.PrintPit11Employees = [this] { PrintPit11Employees(); };
    PersonLinks.acnRepPit_40Execute = [this] { acnRepPit_40Execute(); };
    PersonLinks.acnRepPit_2Execute = [this] { acnRepPit_2Execute(); };
    PersonLinks.acnRepPit_12Execute = [this] { acnRepPit_12Execute(); };
}

void TfrmMainForm::UpdatePitMenuCaptions()
{
    // In 2006 the captions read "PIT - 4" and "PIT - 8A" and PIT - 8B is visible; from 2007 they
    // gain an R and PIT - 8B is hidden. The method only reads A_Rok, so it has to be called again
    // after the year changes.
    const bool yearly = A_Rok >= 2007;
    PIT4->setText(yearly ? QStringLiteral("PIT - &4R") : QStringLiteral("PIT - &4"));
    PIT8A1->setText(yearly ? QStringLiteral("PIT - 8&AR") : QStringLiteral("PIT - 8&A"));
    const auto hint = [this](const char* name, const QString& text) {
        // Items are looked up by object name and a missing one is skipped silently, so renaming an
        // action stops its update without any error.
        if (auto* tool = findChild<QAction*>(QLatin1String(name))) {
            tool->setToolTip(text);
            tool->setStatusTip(text);
        }
    };
    const QString edit = QStringLiteral("Wpowadzanie i edycja dokumentów ");
    hint("tbt_PIT42", edit + (yearly ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 4")));
    hint("tbt_PIT8a5", edit + (yearly ? QStringLiteral("PIT - 8AR") : QStringLiteral("PIT - 8A")));
    if (auto* register4 = findChild<QAction*>(QStringLiteral("PIT42")))
        register4->setText(yearly ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 4"));
    if (auto* register8a = findChild<QAction*>(QStringLiteral("PIT8a5")))
        register8a->setText(yearly ? QStringLiteral("PIT - 8AR") : QStringLiteral("PIT - 8A"));
    PIT8B->setVisible(!yearly);
    for (const char* name : {"PIT8B1", "tbt_PIT8B1"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setVisible(!yearly);
}

// ---- the declarations, printed by declarations/print ----

pitprint::PrintShell TfrmMainForm::PitPrintShell()
{
    // The callbacks capture the form, so the shell must not outlive it. The designated
    // initializers have to keep the order in which PrintShell declares its members.
    return {.showPreview = [this] { ShowPreview(); },
        .closePreview = [this] { ClosePreview(); },
        .sendRegisterBehind = SendBrowserBehind,
        .owner = this};
}

void TfrmMainForm::PrintFirmPit(
    const pitprint::PitKindInfo& kind, TFindPersonMode findPersonMode, bool printAll)
{
    // Set before the register is opened and btnDodajClick can be called, so both run with this
    // declaration's mode.
    FindPersonMode = findPersonMode;
    // Must be read before OpenRegisterBrowser, after which a browser exists either way.
    const bool hadBrowser = frmMyBrowse != nullptr;
    OpenRegisterBrowser(kind.browse);
    TfrmMyBrowse& browser = *frmMyBrowse;
    // The register's own add handler is passed as a callback, so the printing code can start a new
    // entry in the browser without knowing its class.
    const pitprint::PrintResult printed = pitprint::PrintFirmDeclaration(
        *browser.DBbankGrid, kind, A_Rok, A_Miesiac, printAll,
        [&browser] { browser.btnDodajClick(); }, PitPrintShell());
    // A register opened just for this printout is closed once the preview is up. One that was
    // already open stays, and so does a new one when nothing was previewed.
    if (printed.previewed && !hadBrowser)
        CloseBank();
}

void TfrmMainForm::PIT4Click()
{
    // PIT-4 passes false for printAll where PIT-8A passes true; otherwise both take the same path.
    PrintFirmPit(pitprint::Pit4, fpmPIT4, false);
}

void TfrmMainForm::PIT8A1Click()
{
    PrintFirmPit(pitprint::Pit8A, fpmPIT8A, true);
}

void TfrmMainForm::PrintPit40Selected()
{
    // RegisterGrid gives null while no register is open, and that null is passed on as it is. The
    // same holds for the other Selected handlers.
    pitprint::PrintMarkedDeclarations(
        RegisterGrid(), pitprint::MarkedPit40, A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit11Selected()
{
    pitprint::PrintMarkedDeclarations(
        RegisterGrid(), pitprint::MarkedPit11, A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit12Selected()
{
    pitprint::PrintMarkedDeclarations(
        RegisterGrid(), pitprint::MarkedPit12, A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit2Selected()
{
    pitprint::PrintMarkedDeclarations(RegisterGrid(), pitprint::MarkedPit2, A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit8BSelected()
{
    pitprint::PrintMarkedDeclarations(
        RegisterGrid(), pitprint::MarkedPit8B, A_Rok, PitPrintShell());
}

void TfrmMainForm::DrukujPitZNumeremUpo(int Kind)
{
    // PrintMarkedWithUpoNumber takes the grid by reference, so a closed register has to be ruled
    // out here and the command then does nothing.
    if (ui::DbGrid* grid = RegisterGrid())
        pitprint::PrintMarkedWithUpoNumber(*grid, TBrowseKind(Kind), A_Rok);
}

void TfrmMainForm::acnRepPit_40Execute()
{
    // Works on the employee register, unlike PrintPit40Selected, which prints from the declaration
    // register.
    pitprint::PrintForEmployees(
        EmployeeGrid(), pitprint::Pit40ForEmployees, A_Rok, PitPrintShell());
}

void TfrmMainForm::acnRepPit_2Execute()
{
    pitprint::PrintForEmployees(EmployeeGrid(), pitprint::Pit2ForEmployees, A_Rok, PitPrintShell());
}

void TfrmMainForm::acnRepPit_12Execute()
{
    // The PIT-12 description is built at each click from the current PrintPagesMode; the other
    // employee printouts pass a fixed one.
    pitprint::PrintForEmployees(
        EmployeeGrid(), pitprint::Pit12ForEmployees(PrintPagesMode), A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit11Employees()
{
    pitprint::PrintForEmployees(
        EmployeeGrid(), pitprint::Pit11ForEmployees, A_Rok, PitPrintShell());
}

void TfrmMainForm::PrintPit8BEmployees()
{
    pitprint::PrintForEmployees(
        EmployeeGrid(), pitprint::Pit8BForEmployees, A_Rok, PitPrintShell());
}
