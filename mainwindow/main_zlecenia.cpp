#include "admin/qvfirm.h"
#include "common/command.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/wydruku.h"
#include "contracts/brzlec.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "rtf/dlgopenszablon.h"

#include <QStyle>

namespace {

const QString MarkingHint
    = QStringLiteral("\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji lub \rz "
                     "wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\rna nazwisku "
                     "pracownika.");

// The contract browser; an error when it is not open.
TfrmBrowseZlec& contractBrowser()
{
    if (!frmBrowseZlec)
        RaiseError(QStringLiteral("Przeglądarka umów nie jest otwarta."));
    return *frmBrowseZlec;
}

using ContractPrint = std::function<void(const QString&, const QList<int>&)>;

// A contract document from the chosen template for every marked contract.
void printContracts(TfrmMainForm& main, const ContractPrint& print, const QString& reportName)
{
    if (!print)
        return;
    const QList<int> ids = TfrmBrowseZlec::MarkedIds(*contractBrowser().DBGrid1, false);
    if (ids.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana ")
            + reportName + MarkingHint);
        return;
    }
    main.ShowPreview();
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(int(ids.size()));
    try {
        print(SzablonFileName, ids);
    } catch (...) {
        preview->EndProgress();
        throw;
    }
    preview->EndProgress();
    preview->ShowPages();
}

} // namespace

void TfrmMainForm::Zlecenia1Click()
{
    if (!RightZlecView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych."));
        return;
    }
    if (MdiChildCount() == 0)
        pctLogo->hide();
    if (frmBrowseZlec) {
        frmBrowseZlec->bringToFront();
        return;
    }
    frmBrowseZlec = createWired<TfrmBrowseZlec>([this](TfrmBrowseZlec& browser) {
        browser.AddTemplateItems({UmowaZlecenie}, {Umowaodzieo1});
        connect(&browser, &TfrmBrowseZlec::activeChanged, this, &TfrmMainForm::ShowContractPrints);
        connect(&browser, &TfrmBrowseZlec::commandRequested, this, &TfrmMainForm::RunCommand);
        connect(&browser, &TfrmBrowseZlec::closed, this, &TfrmMainForm::CloseZlec);
        ui::on(this, &TfrmMainForm::periodRefreshed, &browser, &TfrmBrowseZlec::RefreshPeriod);
        connect(this, &TfrmMainForm::departmentChangeStarting, &browser, &ui::Form::close);
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrowseZlec::FormActivate);
    });
    frmBrowseZlec->show();
}

void TfrmMainForm::ShowContractPrints(bool active)
{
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
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this,
            ui::guarded([this, handler] { (this->*handler)(); }));
        return action;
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
    connect(Pracezlecone1, &QMenu::aboutToShow, this, [this] { UpdateContractPrintItems(); });
    // The browser's template items print through commands of their own, as
    // the template menus have no single item.
    acnUmowaZlecenie = commandAction(
        Command::PrintMandateContracts, "acnUmowaZlecenie", [this] { UmowaZlecenie2Click(); });
    acnUmowaDzielo = commandAction(
        Command::PrintSpecificWorkContracts, "acnUmowaDzielo", [this] { Umowaodzieo1Click(); });
    Commands().setAction(Command::ContractTemplateEditor, mnuItmEdytorRxRTF1);
    Commands().setAction(Command::PrintBills, Rachunek1);
    Commands().setAction(Command::PrintSpecificWorkBills, RachunekDzielo1);
    Commands().setAction(Command::PayoutTransfers, Przelewwypaty1);
    Pracezlecone1->menuAction()->setVisible(false);
    // The twin takes the contract summaries, which come with their own
    // commands; until then it is an empty, disabled heading.
    Pracezlecone3 = Wydruki1->addMenu(QStringLiteral("Prace zlecone"));
    Pracezlecone3->setObjectName(QStringLiteral("Pracezlecone3"));
    Pracezlecone3->setEnabled(false);

    PraceZlecone2
        = addTool(tbrZestawienia, QStringLiteral("PraceZlecone2"), QStringLiteral("Prace zlecone"),
            QStringLiteral("Wydruki  rachunków i umów zleceń"), QStyle::SP_FileDialogContentsView);
    PraceZlecone2->setMenu(Pracezlecone1);
    if (auto* button = qobject_cast<QToolButton*>(tbrZestawienia->widgetForAction(PraceZlecone2)))
        button->setPopupMode(QToolButton::InstantPopup);
    PraceZlecone2->setEnabled(false);
    UpdateContractPrintItems();
}

void TfrmMainForm::UpdateContractPrintItems()
{
    const ContractDocumentLinks& links = ContractDocuments;
    UmowaZlecenie->setEnabled(bool(links.PrintUmowaZlecenie));
    acnUmowaZlecenie->setEnabled(bool(links.PrintUmowaZlecenie));
    Umowaodzieo1->setEnabled(bool(links.PrintUmowaDzielo));
    acnUmowaDzielo->setEnabled(bool(links.PrintUmowaDzielo));
    Rachunek1->setEnabled(bool(links.PrintBills));
    RachunekDzielo1->setEnabled(bool(links.PrintBills));
    if (frmBrowseZlec)
        frmBrowseZlec->UpdatePrintItems();
}

void TfrmMainForm::Rachunek1Click()
{
    // Every bill print ends with the plain captions again.
    struct ClearDzielo {
        bool& flag;
        ~ClearDzielo() { flag = false; }
    } clear{RachunekDoDziela};
    if (!ContractDocuments.PrintBills)
        return;
    ShowPreview();
    TfrmBrowseZlec& browser = contractBrowser();
    db::Dataset* bills = browser.grdRachunki->dataset();
    if (!bills || !bills->isActive() || bills->isEmpty()) {
        ShowInformation(QStringLiteral("Brak rachunkow do wydrukowania."));
        return;
    }
    const QList<int> ids = TfrmBrowseZlec::MarkedIds(*browser.grdRachunki, true);
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(int(ids.size()));
    try {
        ContractDocuments.PrintBills(ids);
    } catch (...) {
        preview->EndProgress();
        throw;
    }
    preview->EndProgress();
    preview->ShowPages();
}

void TfrmMainForm::RachunekDzielo1Click()
{
    RachunekDoDziela = true;
    Rachunek1Click();
}

void TfrmMainForm::UmowaZlecenie2Click()
{
    printContracts(*this, ContractDocuments.PrintUmowaZlecenie, QStringLiteral("Umowa Zlecenie"));
}

void TfrmMainForm::Umowaodzieo1Click()
{
    printContracts(*this, ContractDocuments.PrintUmowaDzielo, QStringLiteral("Umowy o Dzieło"));
}

void TfrmMainForm::mnuItmEdytorRxRTF1Click()
{
    ui::FormPtr<TfrmDlgOpenSzablon> chooser(ui::createForm<TfrmDlgOpenSzablon>(nullptr));
    connect(chooser.get(), &TfrmDlgOpenSzablon::helpRequested, this,
        ui::guarded([this](int context) { FormHelp(context); }));
    chooser->showModal();
}
