/*
 * Ties the salary recalculation process to the main window: its menu, its progress window and its
 * closing message. ShowRecalcMenu reveals the menu when the firm's options allow a recalculation
 * today and stores the id of an unfinished one in RecalcRequest. A new run starts in
 * ZmianaStawkiFGSPClick, while ResumeRecalc and AbortRecalc take the id of an existing one. The
 * process drives the window through callbacks, so FollowRecalcRun has to set them before Execute
 * or Run is called.
 */
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "payroll/forms/parametry.h"
#include "payroll/forms/payrollsselector.h"
#include "payroll/forms/recalcsalarydlg.h"
#include "payroll/lists/recalcsalary.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

namespace {

// Borrows the session of the payroll table. DM1 and its tblEtaty must exist, since neither is
// tested here.
db::Session& firmSession()
{
    return *DM1->tblEtaty->session();
}

// The progress window of a run of `elements` steps.
void showRecalcProgress(QWidget* owner, int elements)
{
    TfrmProgressAll& progress
        = ShowProgressAll(owner, QStringLiteral("Postęp - ponowne przeliczanie etatów"), elements);
    progress.lbProgress->setText(QStringLiteral("0%"));
    progress.raise();
}

} // namespace

// Creates the submenu and the separator above it hidden; ShowRecalcMenu or a changed date in the
// options form reveals both together, so no lone separator is left in the menu.
void TfrmMainForm::buildRecalcItems()
{
    N38 = Administrator->addSeparator();
    N38->setObjectName(QStringLiteral("N38"));
    FunkcjeSpecjalne = new QMenu(QStringLiteral("Funkcje specjalne"), Administrator);
    FunkcjeSpecjalne->setObjectName(QStringLiteral("FunkcjeSpecjalne"));
    Administrator->addMenu(FunkcjeSpecjalne);
    ZmianaStawkiFGSP = FunkcjeSpecjalne->addAction(QStringLiteral("Zmiana stawki FGŚP"));
    ZmianaStawkiFGSP->setObjectName(QStringLiteral("ZmianaStawkiFGSP"));
    ui::on(ZmianaStawkiFGSP, &QAction::triggered, this, &TfrmMainForm::ZmianaStawkiFGSPClick);
    N38->setVisible(false);
    // A submenu's entry is shown or hidden through its menuAction; setVisible on the QMenu itself
    // would act on the popup window.
    FunkcjeSpecjalne->menuAction()->setVisible(false);
}

void TfrmMainForm::ShowRecalcMenu(bool findUnfinished)
{
    const bool enabled = TRecalcSalaryProcess::IsRecalcEnabled(CurrentFirmOptions, sys::today());
    N38->setVisible(enabled);
    FunkcjeSpecjalne->menuAction()->setVisible(enabled);
    // DM1 is tested because firmSession dereferences it. An id of 0 means no unfinished run, and
    // RecalcRequest then keeps its value.
    if (enabled && findUnfinished && DM1) {
        if (const int calcId = TRecalcSalaryProcess::CheckUnfinished(firmSession(), FirmDbPath))
            RecalcRequest = calcId;
    }
}

void TfrmMainForm::FollowOptionsForRecalc()
{
    if (!frmParametry)
        return;
    ui::connectGuarded(frmParametry, &TfrmParametry::recalcDateLimitChanged, this, [this] {
        // The menu follows the date on the form before the options are saved.
        FirmOptions options = CurrentFirmOptions;
        // The date from the form goes into a copy, so CurrentFirmOptions stays untouched if the
        // form is left without saving.
        options.PayrollsRecalculationsDateLim = frmParametry->PayrollsRecalculationsDateLim->date();
        const bool enabled = TRecalcSalaryProcess::IsRecalcEnabled(options, sys::today());
        N38->setVisible(enabled);
        FunkcjeSpecjalne->menuAction()->setVisible(enabled);
    });
}

// Shared by new and resumed runs. The callbacks hold `this`, so the window must outlive the
// process.
void TfrmMainForm::FollowRecalcRun(TRecalcSalaryProcess& process)
{
    // Zamknijokna1Click comes before the progress window is created here, and in Koniec after it
    // is closed, so it does not run while that window is open.
    process.Start = [this](int elements) {
        Zamknijokna1Click();
        showRecalcProgress(this, elements);
    };
    process.OkresZmieniony = [this] { RefreshPeriod(); };
    process.NowaLista = [this] { return NextRecalcList(); };
    // A step is skipped when there is no progress window; the calculation itself does not depend
    // on it.
    process.Krok = [] {
        if (frmProgressAll)
            StepProgressAll(*frmProgressAll);
    };
    process.Koniec = [this] {
        CloseProgressAll();
        Zamknijokna1Click();
    };
}

// Hands the process a fresh editor for each list it asks for; the unique_ptr passes ownership to
// the process.
std::unique_ptr<PrzeliczanieListy> TfrmMainForm::NextRecalcList()
{
    // The browser of the list's month stays behind the progress window.
    if (!frmBrowseEtat)
        OpenBrowseEtat();
    // Tested again because the attempt to open the browser above may leave the pointer null.
    if (frmBrowseEtat) {
        if (QMdiSubWindow* window = frmBrowseEtat->mdiSubWindow())
            window->lower();
        frmBrowseEtat->FormActivate();
    }
    auto lista = std::make_unique<EdytorPrzeliczeniaListy>(frmBrowseEtat);
    // Activating the browser can bring it to the front, so the progress window is raised last.
    if (frmProgressAll)
        frmProgressAll->raise();
    return lista;
}

// Adds what a new run needs and a resumed one does without: the user's name, the choice of lists
// and the message about a failed copy.
void TfrmMainForm::PrepareFgspRecalc(TRecalcSalaryProcess& process)
{
    // Name and identifier are joined as in "Kadry[K1]" for the name Kadry and the identifier K1.
    // With no user logged in, UserName keeps its initial value.
    if (CurrentUser)
        process.UserName
            = QStringLiteral("%1[%2]").arg(CurrentUser->Nazwa, CurrentUser->Identyfikator);
    // `process` is held by reference, so both rates are read when the selector opens, not when the
    // callback is set. Any result but OK returns false to the process.
    process.WybierzListy = [this, &process](int calcId, TRecalcSalaryDM& dm) {
        const auto selector = ui::makeForm<TfrmPayrollsSelector>(this, dm, calcId,
            CurrentFirmOptions.PayrollsDateFrom, process.StaraStopaFG(), process.NowaStopaFG());
        return selector->showModal() == ui::ModalResult::OK;
    };
    process.BladKopii = [](const QString& text) {
        ShowInformation(
            QStringLiteral("Błąd w trakcie przygotowywanie danych do przeliczenia:\r\n") + text);
    };
}

void TfrmMainForm::ZmianaStawkiFGSPClick()
{
    QString state = QStringLiteral("zakończone");
    QString extra;
    // Captures by reference, so the text is put together from the values `state` and `extra` have
    // at the time of the call.
    const auto tell = [&] {
        ShowInformation(QStringLiteral("Przeliczanie zostało %1.\r\n").arg(state) + extra);
    };
    try {
        TRecalcSalaryProcess process(firmSession(), FirmDbPath, CurrentFirmOptions);
        PrepareFgspRecalc(process);
        FollowRecalcRun(process);
        // A negative id means the run was cancelled and there is no report to save; with any other
        // id the report is saved and its place is added to the message.
        const int calcId = process.Execute();
        if (calcId < 0)
            state = QStringLiteral("anulowane");
        else
            extra = QStringLiteral("Zobacz raport: ")
                + TRecalcSalaryProcess::SaveReport(firmSession(), FirmDbPath, calcId);
    } catch (...) {
        tell();
        throw;
    }
    tell();
}

void TfrmMainForm::ResumeRecalc(int calcId)
{
    QString file;
    const auto tell = [&] {
        ShowInformation(
            QStringLiteral("Przeliczanie zostało zakończone.\r\nZobacz raport: ") + file);
    };
    try {
        {
            // The inner block destroys the process before the report is saved.
            TRecalcSalaryProcess process(firmSession(), FirmDbPath, CurrentFirmOptions);
            FollowRecalcRun(process);
            process.Run(calcId);
        }
        file = TRecalcSalaryProcess::SaveReport(firmSession(), FirmDbPath, calcId);
    } catch (...) {
        tell();
        throw;
    }
    tell();
}

void TfrmMainForm::AbortRecalc(int calcId)
{
    TRecalcSalaryProcess::Abort(firmSession(), FirmDbPath, calcId);
}
