/*
 * Fills the print menus with payroll lists and bank transfers and runs the transfers behind them.
 * A salary or contract transfer checks its rows, asks for title and date with askTitle, opens the
 * preview and prints; ShowTransfers then shows or closes that preview. A tax transfer opens the
 * preview before asking, so it has to close it on cancel. Two menus offer the firm reports, and
 * each sets its entries' enabled state as it opens. buildReportMenus has to run before
 * buildFirmPopup, which reads the captions of actions created there.
 */
#include "mainwindow/mainzus.h"

#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "contracts/billtransfers.h"
#include "contracts/brzlec.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "declarations/pit4r/pit4rrecalc.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "reports/print/monthlists.h"
#include "reports/print/transferprint.h"
#include "reports/transfers/dlgprzel.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <optional>

namespace {

// Asks the title and date of a run's orders, and with `lists` the salary
// lists; nothing when the dialog was left without "&Zatwierdź".
std::optional<reportprint::TransferTitle> askTitle(
    const QStringList& lines, reportprint::SalaryLists* lists = nullptr)
{
    const ui::FormPtr<TfrmDialogPrzelewy> dialog = ui::makeForm<TfrmDialogPrzelewy>();
    dialog->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // Without `lists` the dialog stays as it is built and its three checkboxes are not read; the
    // tax and contract transfers use it that way.
    if (lists)
        dialog->ShowListy();
    if (dialog->showModal() != ui::ModalResult::OK)
        return std::nullopt;
    // The values go in by position, so the order here (basic, additional, benefits) has to match
    // the order in SalaryLists. On cancel this line is not reached and the caller's struct keeps
    // its old content.
    if (lists)
        *lists = {dialog->chbPrzelewPodstawowa->isChecked(),
            dialog->chbPrzelewDodatkowa->isChecked(), dialog->chbPrzelewZasilkow->isChecked()};
    return reportprint::TransferTitle{dialog->Tytul(), dialog->Data()};
}

} // namespace

void TfrmMainForm::buildReportMenus()
{
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                         void (TfrmMainForm::*handler)()) {
        return ui::addMenuItem(menu, name, caption, {}, this, handler);
    };
    Firma2 = Wydruki1->addMenu(QStringLiteral("&Firma"));
    Firma2->setObjectName(QStringLiteral("Firma2"));
    // The enabled states are worked out at each opening, so opening or closing a payroll month
    // needs no call to refresh this menu.
    ui::connectGuarded(Firma2, &QMenu::aboutToShow, this, [this] { Firma2Click(); });
    QMenu* basic = Firma2->addMenu(QStringLiteral("Lista &Płac podstawowa"));
    basic->setObjectName(QStringLiteral("ListaPacpodstawowa1"));
    Odcinkowa1
        = add(basic, "Odcinkowa1", QStringLiteral("&Odcinkowa"), &TfrmMainForm::ListaPlac1Click);
    Tabelkowapena1 = add(
        basic, "Tabelkowapena1", QStringLiteral("&Tabelkowa"), &TfrmMainForm::Tabelkowapena1Click);
    Odcinkowawgskadnikw1
        = add(basic, "Odcinkowawgskadnikw1", QStringLiteral("Odcinkowa (wg. składników)"),
            &TfrmMainForm::acnZestawieniaListaplacWgSkladnikowExecute);
    // buildFirmPopup calls the same helper for its own menu, so a list added there reaches both
    // menus.
    addListItems(Firma2);
    Firma2->addSeparator();
    PrzelewPodatku1 = add(Firma2, "PrzelewPodatku1",
        QStringLiteral("Przelew podatku do Urzędu Skarbowego (PIT- 4)"),
        &TfrmMainForm::PrzelewPodatku1Click);
    mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1
        = add(Firma2, "mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1",
            QStringLiteral("Przelew podatku do Urzędu Skarbowego (PIT- 8A)"),
            &TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click);
    Przelew1 = add(Wydruki1, "Przelew1", QStringLiteral("&Przelewy wynagrodzeń"),
        &TfrmMainForm::Przelew1Click);
    QMenu* blank = Wydruki1->addMenu(QStringLiteral("Czyste formularze"));
    blank->setObjectName(QStringLiteral("Czysteformularze1"));
    Drukprzelewu1 = add(
        blank, "Drukprzelewu1", QStringLiteral("Druk przelewu"), &TfrmMainForm::Drukprzelewu1Click);
    // The payroll-row browser prints the lists whether or not "&Firma" has
    // last seen the month's rows.
    commandAction(
        Command::PayrollListSlips, "acnListaPlacOdcinkowa", [this] { ListaPlac1Click(); });
    commandAction(
        Command::PayrollListTable, "acnListaPlacTabelkowa", [this] { Tabelkowapena1Click(); });
    commandAction(Command::TaxTransfer, "acnPrzelewPodatku", [this] { PrzelewPodatku1Click(); });
    buildListLaunchers();
}

// The tests run from left to right and stop at the first failure: the data module, its table,
// whether the table is open, then whether it has rows. isEmpty is therefore asked of an open table
// only.
bool TfrmMainForm::HasPayrollRows() const
{
    return DM1 && DM1->tblEtaty && DM1->tblEtaty->isActive() && !DM1->tblEtaty->isEmpty();
}

// Sets the direct entries of the menu by one rule, then overrides the exceptions, so the loop has
// to come first. With no payroll rows, the basic list submenu is greyed as a whole through its own
// action, while the PIT-4 transfer and the always enabled lists become available again.
void TfrmMainForm::Firma2Click()
{
    const bool rows = HasPayrollRows();
    const QList<QAction*> items = Firma2->actions();
    for (QAction* action : items)
        action->setEnabled(rows);
    PrzelewPodatku1->setEnabled(true);
    PIT4->setEnabled(true);
    PIT8A1->setEnabled(true);
    for (QAction* action : std::as_const(AlwaysEnabledListItems))
        action->setEnabled(true);
    // The PIT-8A transfer needs the working period's PIT-8A (from 2007 the
    // year's PIT-8AR).
    const bool pit8a
        = DM1 && DM1->tblPityNag && reportprint::HasPit8ATransferDeclaration(*DM1->tblPityNag);
    // Placed after the loop because this entry ignores the payroll rows in both directions: it is
    // off with a full month but no declaration, and on with a declaration but no rows.
    mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1->setEnabled(pit8a);
}

void TfrmMainForm::ListaPlac1Click()
{
    PrintMonthList(reportprint::MonthList::PayrollSlips);
}

void TfrmMainForm::Tabelkowapena1Click()
{
    PrintMonthList(reportprint::MonthList::PayrollTable);
}

// Call it after ShowPreview, since frmWydruku is used without a test. A run with `printed` false
// and 3 pages is shown; one with `printed` true, or with 0 pages, closes the preview.
void TfrmMainForm::ShowTransfers(const reportprint::TransferRun& run)
{
    // Orders on the pre-printed form went straight to the printer; a run
    // that printed no order (a tax transfer without its declaration) leaves
    // no empty preview either.
    if (run.printed || run.pages == 0)
        ClosePreview();
    else
        frmWydruku->ShowPages();
}

void TfrmMainForm::Przelew1Click()
{
    // Marking is checked before the dialog, so the user is not asked for a title when there is
    // nobody to pay.
    const QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany przelew "
                           "wynagrodzenia etatowego")
            + MarkingHint());
        return;
    }
    reportprint::SalaryLists lists;
    const auto title = askTitle(reportprint::SalaryTransferTitleLines(), &lists);
    if (!title)
        return;
    // Opened after the dialog is confirmed, so the early returns above have no preview to close.
    ShowPreview();
    ShowTransfers(reportprint::PrintSalaryTransfers(*frmWydruku, marked, *title, lists));
}

// Serves both tax transfers; `kind` alone decides the search mode, the register that is opened,
// the proposed title and the declaration printed.
void TfrmMainForm::PrintTaxTransfer(TaxTransferKind kind)
{
    const bool pit4 = kind == TaxTransferKind::Pit4;
    // The search mode and the register are chosen from the same flag and have to name the same tax
    // form.
    FindPersonMode = pit4 ? fpmPIT4 : fpmPIT8A;
    OpenRegisterBrowser(pit4 ? bkPity_4_Browse : bkPity_8a_Browse);
    // The preview is already open while the dialog asks for the title, which is why the cancel
    // branch below closes it.
    ShowPreview();
    if (const auto title = askTitle(reportprint::TaxTransferTitleLines(kind)))
        ShowTransfers(
            reportprint::PrintTaxTransfer(*frmWydruku, kind, *title, RecalculatedPit4RAmount));
    else
        ClosePreview();
}

void TfrmMainForm::PrzelewPodatku1Click()
{
    PrintTaxTransfer(TaxTransferKind::Pit4);
}

void TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click()
{
    PrintTaxTransfer(TaxTransferKind::Pit8A);
}

void TfrmMainForm::Drukprzelewu1Click()
{
    ShowPreview();
    // The result decides what happens to the preview opened just above: true shows its pages,
    // false closes it so that no empty window remains.
    if (reportprint::PrintBlankTransfer())
        frmWydruku->ShowPages();
    else
        ClosePreview();
}

void TfrmMainForm::Przelewwypaty1Click()
{
    // The local object lives until the method returns, so the contracts kind also covers the
    // dialog and the printing done inside PrzelewwypatyManyClick.
    const ScopedBrowseKind contracts(bkZlecenia);
    // Stays empty when the contracts browser is not open, or its bill grid has no dataset, a
    // closed one or no rows. Those cases need no message here, because PrzelewwypatyManyClick
    // reports an empty list itself.
    QList<int> ids;
    if (frmBrowseZlec) {
        db::Dataset* bills = frmBrowseZlec->grdRachunki->dataset();
        if (bills && bills->isActive() && !bills->isEmpty())
            ids = TfrmBrowseZlec::MarkedIds(*frmBrowseZlec->grdRachunki, true);
    }
    PrzelewwypatyManyClick(ids);
}

// Takes the bill ids from the caller and does not look at a grid, so it can serve other sources of
// bills. An empty list ends with a message before the dialog is shown.
void TfrmMainForm::PrzelewwypatyManyClick(const QList<int>& billIds)
{
    if (billIds.isEmpty()) {
        ShowInformation(
            QStringLiteral("Brak rachunków dla których można by wydrukować przelew wypłaty."));
        return;
    }
    BillPayoutTransfers transfers;
    const auto title
        = askTitle({QStringLiteral("Przelew wynagrodzenia za prace"), QStringLiteral("zlecone")});
    if (!title)
        return;
    ShowPreview();
    ShowTransfers(transfers.Print(*frmWydruku, billIds, *title));
}

void TfrmMainForm::buildFirmPopup()
{
    Wy_Firma = new QMenu(this);
    Wy_Firma->setObjectName(QStringLiteral("Wy_Firma"));
    QMenu* basic = Wy_Firma->addMenu(QStringLiteral("Lista &Płac podstawowa"));
    // Makes a separate action with the caption of the original. Nothing else is carried over: the
    // handler is passed again, and enabling or disabling the original has no effect on the copy.
    const auto copy = [this](QMenu* menu, QAction* original, void (TfrmMainForm::*handler)()) {
        QAction* action = menu->addAction(original->text());
        ui::on(action, &QAction::triggered, this, handler);
    };
    copy(basic, Odcinkowa1, &TfrmMainForm::ListaPlac1Click);
    copy(basic, Tabelkowapena1, &TfrmMainForm::Tabelkowapena1Click);
    copy(basic, Odcinkowawgskadnikw1, &TfrmMainForm::acnZestawieniaListaplacWgSkladnikowExecute);
    addListItems(Wy_Firma);
    Wy_Firma->addSeparator();
    copy(Wy_Firma, PrzelewPodatku1, &TfrmMainForm::PrzelewPodatku1Click);
    copy(Wy_Firma, mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1,
        &TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click);
    ui::connectGuarded(Wy_Firma, &QMenu::aboutToShow, this, [this] { Wy_FirmaPopup(); });
    tbtFirma = addTool(tbrZestawienia, QStringLiteral("tbtFirma"), QStringLiteral("Firma"),
        QStringLiteral("Wydruki firmowe"), QStyle::SP_FileDialogInfoView);
    tbtFirma->setMenu(Wy_Firma);
    // InstantPopup opens the menu on a plain click, without a separate arrow. The cast gives null
    // if the toolbar's widget is of another class, and the mode is then left alone.
    if (auto* button = qobject_cast<QToolButton*>(tbrZestawienia->widgetForAction(tbtFirma)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// Counterpart of Firma2Click for the toolbar menu, with fewer exceptions: the copied tax transfers
// follow the payroll rows here. Both methods enable the whole shared AlwaysEnabledListItems list,
// whichever menu is being opened.
void TfrmMainForm::Wy_FirmaPopup()
{
    const bool rows = HasPayrollRows();
    const QList<QAction*> items = Wy_Firma->actions();
    for (QAction* action : items)
        action->setEnabled(rows);
    for (QAction* action : std::as_const(AlwaysEnabledListItems))
        action->setEnabled(true);
}
