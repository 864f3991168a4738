/*
 * Opens the contract and bill browsers, builds the two "Prace zlecone" print menus and prints
 * contracts, bills and their summaries. One menu serves while the contract browser is active, the
 * other stands in its place the rest of the time, and ShowContractPrints swaps them. Print
 * handlers collect the marked rows of a browser and pass them, with a preview opener, to the
 * contract printing functions. RachunekDoDziela carries the choice of specific-work captions from
 * the command to the print run, and a ClearDzielo guard resets it afterwards.
 * buildContractPrintMenus needs the menus and toolbars made earlier.
 */
#include "admin/qvfirm.h"
#include "common/command.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "contracts/brrachunki.h"
#include "contracts/brzlec.h"
#include "contracts/contractprint.h"
#include "contracts/dlgwyzlecone.h"
#include "contracts/sltresciumow.h"
#include "contracts/typumowy.h"
#include "data/dm_proc.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"
#include "rtf/dlgopenszablon.h"

#include <QStyle>

namespace {

// The contract browser; an error when it is not open.
TfrmBrowseZlec& contractBrowser()
{
    // The dereference below relies on RaiseError leaving the function by an exception.
    if (!frmBrowseZlec)
        RaiseError(QStringLiteral("Przeglądarka umów nie jest otwarta."));
    return *frmBrowseZlec;
}

// The contract document of `kind` for every contract marked in the contract
// browser.
void printMarkedContracts(
    ContractDocument kind, const QString& reportName, const PreviewOpener& preview)
{
    // With false the current row does not stand in for missing marks, so the list can be empty;
    // the bills below pass true and fall back to the current row.
    const QList<int> ids = TfrmBrowseZlec::MarkedIds(*contractBrowser().DBGrid1, false);
    if (ids.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana ")
            + reportName + MarkingHint());
        return;
    }
    printContracts(kind, ids, preview);
}

// Clears the flag of the specific-work captions when a print run ends.
struct ClearDzielo {
    // A reference, so the destructor resets the caller's own flag, also when the printing ends by
    // an exception or an early return.
    bool& flag;
    ~ClearDzielo() { flag = false; }
};

// The bills marked in `grid` (the current one when none is marked); bills
// whose contractor or contract is gone are named once afterwards.
void printMarkedBills(ui::DbGrid* grid, bool specificWork, const PreviewOpener& preview)
{
    // A missing grid, a closed dataset and an empty one all end in the same message, before any
    // preview is asked for.
    db::Dataset* rows = grid ? grid->dataset() : nullptr;
    if (!rows || !rows->isActive() || rows->isEmpty()) {
        ShowInformation(QStringLiteral("Brak rachunkow do wydrukowania."));
        return;
    }
    // Incomplete bills are still printed; their names are collected in the result and shown in one
    // message after the run.
    const BillPrint done
        = printBills(TfrmBrowseZlec::MarkedIds(*grid, true), specificWork, preview);
    if (!done.incomplete.isEmpty())
        ShowInformation(QStringLiteral("Rachunki bez zleceniobiorcy lub umowy w kartotece "
                                       "(ich dane wydrukowano puste): ")
            + done.incomplete.join(QStringLiteral(", ")));
}

} // namespace

void TfrmMainForm::Zlecenia1Click()
{
    if (!RightZlecView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych."));
        return;
    }
    if (!openMdiWindow(frmBrowseZlec, [this](TfrmBrowseZlec& browser) {
            // The browser receives the two template menus of the main window, one for mandate
            // contracts and one for specific work, to put its template items there.
            browser.AddTemplateItems({UmowaZlecenie}, {Umowaodzieo1});
            // As the browser gains or loses activity, the print menus are swapped through
            // ShowContractPrints.
            connect(
                &browser, &TfrmBrowseZlec::activeChanged, this, &TfrmMainForm::ShowContractPrints);
            connect(&browser, &TfrmBrowseZlec::commandRequested, this, &TfrmMainForm::RunCommand);
            ui::connectGuarded(&browser, &TfrmBrowseZlec::helpRequested, this,
                [this](int context) { FormHelp(context); });
            connect(&browser, &TfrmBrowseZlec::closed, this, &TfrmMainForm::CloseZlec);
            ui::on(this, &TfrmMainForm::periodRefreshed, &browser, &TfrmBrowseZlec::RefreshPeriod);
            // zmaianadzialuClick emits this signal before it shows its chooser, so the browser
            // closes ahead of the change of department.
            connect(this, &TfrmMainForm::departmentChangeStarting, &browser, &ui::Form::close);
            ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrowseZlec::FormActivate);
        }))
        return;
    frmBrowseZlec->show();
}

void TfrmMainForm::ShowContractPrints(bool active)
{
    // Both menus carry the same caption, so exactly one of them may be visible. While the browser
    // is active that is Pracezlecone1 with the contract prints; otherwise it is Pracezlecone3, and
    // the toolbar button is disabled.
    if (active) {
        Pracezlecone1->menuAction()->setVisible(true);
        Pracezlecone1->setEnabled(true);
        Pracezlecone3->menuAction()->setVisible(false);
        PraceZlecone2->setEnabled(true);
        UpdateContractPrintItems();
        return;
    }
    PraceZlecone2->setEnabled(false);
    Pracezlecone3->menuAction()->setVisible(true);
    Pracezlecone1->menuAction()->setVisible(false);
}

void TfrmMainForm::CloseZlec()
{
    CloseBrowser(frmBrowseZlec);
}

void TfrmMainForm::buildContractPrintMenus()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                          void (TfrmMainForm::*handler)()) {
        return ui::addMenuItem(menu, name, caption, {}, this, handler);
    };
    Pracezlecone1 = Wydruki1->addMenu(QStringLiteral("Prace zlecone"));
    Pracezlecone1->setObjectName(QStringLiteral("Pracezlecone1"));
    UmowaZlecenie = Pracezlecone1->addMenu(QStringLiteral("Umowa &Zlecenie "));
    UmowaZlecenie->setObjectName(QStringLiteral("UmowaZlecenie"));
    Umowaodzieo1 = Pracezlecone1->addMenu(QStringLiteral("Umowa o &Dzieło"));
    Umowaodzieo1->setObjectName(QStringLiteral("Umowaodzieo1"));
    mnuItmEdytorRxRTF1 = item(Pracezlecone1, "mnuItmEdytorRxRTF1",
        QStringLiteral("&Edytor szablonów"), &TfrmMainForm::mnuItmEdytorRxRTF1Click);
    Pracezlecone1->addSeparator();
    Rachunek1 = item(
        Pracezlecone1, "Rachunek1", QStringLiteral("&Rachunek"), &TfrmMainForm::Rachunek1Click);
    RachunekDzielo1 = item(Pracezlecone1, "RachunekDzielo1",
        QStringLiteral("Rachunek do umowy o dzieło"), &TfrmMainForm::RachunekDzielo1Click);
    Przelewwypaty1 = item(Pracezlecone1, "Przelewwypaty1", QStringLiteral("Przelew wypłaty"),
        &TfrmMainForm::Przelewwypaty1Click);
    // The items are brought up to date at the moment the menu opens, as marks and rows may have
    // changed since the browser became active.
    connect(Pracezlecone1, &QMenu::aboutToShow, this, [this] { UpdateContractPrintItems(); });
    // The browser's template items print through commands of their own, as
    // the template menus have no single item.
    acnUmowaZlecenie = commandAction(
        Command::PrintMandateContracts, "acnUmowaZlecenie", [this] { UmowaZlecenie2Click(); });
    acnUmowaDzielo = commandAction(
        Command::PrintSpecificWorkContracts, "acnUmowaDzielo", [this] { Umowaodzieo1Click(); });
    // The menu items themselves are registered, so a command sent by a browser runs the same
    // action as a click in the menu.
    Commands().setAction(Command::ContractTemplateEditor, mnuItmEdytorRxRTF1);
    Commands().setAction(Command::PrintBills, Rachunek1);
    Commands().setAction(Command::PrintSpecificWorkBills, RachunekDzielo1);
    Commands().setAction(Command::PayoutTransfers, Przelewwypaty1);
    // Hidden until the contract browser becomes active; Pracezlecone3, made next, is what the user
    // sees at first.
    Pracezlecone1->menuAction()->setVisible(false);
    Pracezlecone3 = Wydruki1->addMenu(QStringLiteral("Prace zlecone"));
    Pracezlecone3->setObjectName(QStringLiteral("Pracezlecone3"));
    // The summaries of bills do not depend on the contract browser.
    Pracezlecone1->addSeparator();
    // The suffix keeps the object names apart: "Zestawienietabelkowe1" lands in Pracezlecone3 and
    // "Zestawienietabelkowe2" in Pracezlecone1.
    for (const auto& [menu, suffix] :
        {std::pair{Pracezlecone3, "1"}, std::pair{Pracezlecone1, "2"}}) {
        // The temporary QByteArray lives until the call ends, so the name must be consumed during
        // the call and its pointer not kept.
        item(menu, (QByteArray("Zestawienietabelkowe") + suffix).constData(),
            QStringLiteral("Zestawienie tabelkowe"), &TfrmMainForm::Zestawienietabelkowe1Click);
        item(menu, (QByteArray("mniSumywgdzialow") + suffix).constData(),
            QStringLiteral("Sumy wg działów"), &TfrmMainForm::mniSumywgdzialow1Click);
    }
    // The bill browser is reached from the documents, the registers and
    // both "Prace zlecone" menus.
    const std::pair<QMenu*, const char*> billBrowserItems[]
        = {{Dokumenty1, "mItemZleceniaRachunki1"}, {Wprowadzanie1, "mItemZleceniaRachunki2"},
            {Pracezlecone1, "mItemZleceniaRachunki3"}, {Pracezlecone3, "mItemZleceniaRachunki4"}};
    item(Wprowadzanie1, "miSl_TResciUmZlec", QStringLiteral("Treści umowów zlec."),
        &TfrmMainForm::miSl_TResciUmZlecClick);
    for (const auto& [menu, name] : billBrowserItems)
        item(menu, name, QStringLiteral("R&achunki do umów zleceń"),
            &TfrmMainForm::mItemZleceniaRachunkiClick);

    PraceZlecone2
        = addTool(tbrZestawienia, QStringLiteral("PraceZlecone2"), QStringLiteral("Prace zlecone"),
            QStringLiteral("Wydruki  rachunków i umów zleceń"), QStyle::SP_FileDialogContentsView);
    // The button opens the same menu object as the menu bar. InstantPopup makes a plain click open
    // it, with no action of the button's own.
    PraceZlecone2->setMenu(Pracezlecone1);
    if (auto* button = qobject_cast<QToolButton*>(tbrZestawienia->widgetForAction(PraceZlecone2)))
        button->setPopupMode(QToolButton::InstantPopup);
    PraceZlecone2->setEnabled(false);
    UpdateContractPrintItems();
}

void TfrmMainForm::mItemZleceniaRachunkiClick()
{
    if (!RightZlecView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych."));
        return;
    }
    if (openMdiWindow(frmBrRachunki, [this](TfrmBrRachunki& browser) { WireBillBrowser(browser); }))
        frmBrRachunki->show();
}

void TfrmMainForm::WireBillBrowser(TfrmBrRachunki& browser)
{
    connect(&browser, &TfrmBrRachunki::closed, this, &TfrmMainForm::CloseBrRachunki);
    ui::connectGuarded(
        &browser, &TfrmBrRachunki::billsRequested, this, [this](bool forSpecificWork) {
            // The guard is made before the flag is set, so the flag falls back to false even when
            // RachunekManyClick raises an error.
            const ClearDzielo clear{RachunekDoDziela};
            RachunekDoDziela = forSpecificWork;
            RachunekManyClick();
        });
    ui::connectGuarded(&browser, &TfrmBrRachunki::payoutTransfersRequested, this, [this] {
        // The object lives to the end of the handler and so covers the whole transfer run.
        const ScopedBrowseKind contracts(bkZlecenia);
        PrzelewwypatyManyClick(frmBrRachunki->MarkedBills());
    });
    ui::on(this, &TfrmMainForm::periodRefreshed, &browser, &TfrmBrRachunki::FilterMonth);
    ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrRachunki::FilterMonth);
    connect(this, &TfrmMainForm::departmentChangeStarting, &browser, &ui::Form::close);
}

void TfrmMainForm::Zestawienietabelkowe1Click()
{
    // The answers are copied into the request, so the dialog is gone before the preview opens.
    // Leaving the dialog by anything but Yes prints nothing.
    BillSummaryRequest request;
    {
        const ui::FormPtr<TfrmDialogWyZlecone> dialog = ui::makeForm<TfrmDialogWyZlecone>(this);
        ui::connectGuarded(dialog.get(), &TfrmDialogWyZlecone::helpRequested, this,
            [this](int context) { FormHelp(context); });
        if (dialog->showModal() != ui::ModalResult::Yes)
            return;
        request = {dialog->dteOkresOd->date(), dialog->dteOkresDo->date(),
            dialog->frmTypUmowy->Flags(), dialog->rgrpSortowanie->itemIndex()};
    }
    if (!printBillTable(request, previewOpener()))
        ShowInformation(
            QStringLiteral("Brak rachunków do umów zlecenia / o dzieło w wybranym okresie."));
}

void TfrmMainForm::mniSumywgdzialow1Click()
{
    BillSummaryRequest request;
    {
        const ui::FormPtr<TfrmDialogWyZleconeTyp> dialog
            = ui::makeForm<TfrmDialogWyZleconeTyp>(this);
        if (dialog->showModal() != ui::ModalResult::Yes)
            return;
        request.types = dialog->frmTypUmowy->Flags();
    }
    // The dialog gives the contract types, while the dates come from the working period. December
    // 2023 gives 2023-12-01 and 2024-01-01, as addMonths carries over into the next year.
    request.from = QDate(A_Rok, A_Miesiac, 1);
    request.to = request.from.addMonths(1);
    if (!printDepartmentSums(request, previewOpener()))
        ShowInformation(QStringLiteral("Brak umów zlecenia i o dzieło w wybranym okresie"));
}

void TfrmMainForm::miSl_TResciUmZlecClick()
{
    if (openMdiWindow(frmbrSlTresciUmowZlec, [this](TfrmbrSlTresciUmowZlec& window) {
            connect(&window, &TfrmbrSlTresciUmowZlec::closed, this,
                [this] { CloseBrowser(frmbrSlTresciUmowZlec); });
        }))
        frmbrSlTresciUmowZlec->show();
}

void TfrmMainForm::CloseBrRachunki()
{
    CloseBrowser(frmBrRachunki);
}

void TfrmMainForm::UpdateContractPrintItems()
{
    if (frmBrowseZlec)
        frmBrowseZlec->UpdatePrintItems();
}

void TfrmMainForm::Rachunek1Click()
{
    // Every bill print ends with the plain captions again.
    const ClearDzielo clear{RachunekDoDziela};
    // RachunekDoDziela is read here as RachunekDzielo1Click left it. When the contract browser is
    // closed, contractBrowser raises an error and the guard above still clears the flag.
    printMarkedBills(contractBrowser().grdRachunki, RachunekDoDziela, previewOpener());
}

void TfrmMainForm::RachunekDzielo1Click()
{
    // Set just for the call below, whose guard clears it again.
    RachunekDoDziela = true;
    Rachunek1Click();
}

void TfrmMainForm::RachunekManyClick()
{
    // This handler leaves RachunekDoDziela as it is; setting and clearing it belong to the caller,
    // as in WireBillBrowser.
    if (!frmBrRachunki)
        RaiseError(QStringLiteral("Przeglądarka rachunków nie jest otwarta."));
    printMarkedBills(frmBrRachunki->grdBrowse, RachunekDoDziela, previewOpener());
}

void TfrmMainForm::UmowaZlecenie2Click()
{
    printMarkedContracts(
        ContractDocument::Mandate, QStringLiteral("Umowa Zlecenie"), previewOpener());
}

void TfrmMainForm::Umowaodzieo1Click()
{
    printMarkedContracts(
        ContractDocument::SpecificWork, QStringLiteral("Umowy o Dzieło"), previewOpener());
}

void TfrmMainForm::mnuItmEdytorRxRTF1Click()
{
    ui::FormPtr<TfrmDlgOpenSzablon> chooser(ui::createForm<TfrmDlgOpenSzablon>(nullptr));
    ui::connectGuarded(chooser.get(), &TfrmDlgOpenSzablon::helpRequested, this,
        [this](int context) { FormHelp(context); });
    // The templates are filled in again while the chooser is still open. The contract browser may
    // be closed at that time, hence the check.
    ui::connectGuarded(chooser.get(), &TfrmDlgOpenSzablon::templatesChanged, this, [this] {
        if (frmBrowseZlec)
            frmBrowseZlec->FillTemplates();
    });
    chooser->showModal();
}
