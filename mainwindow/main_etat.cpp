/*
 * Opens the browser of employment documents as an MDI window and connects it to the main form's
 * period, department and firm signals.
 */
#include "common/globvar.h"
#include "common/msgbox.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "platform/ui/exceptions.h"

void TfrmMainForm::P1Click()
{
    // The right is checked only on this path; OpenBrowseEtat opens the window without asking, so
    // another caller has to check RightEtatView first.
    if (!RightEtatView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów etatowych."));
        return;
    }
    OpenBrowseEtat();
}

void TfrmMainForm::OpenBrowseEtat()
{
    openMdiWindow(frmBrowseEtat, [this](TfrmBrowseEtat& browser) {
        connect(&browser, &TfrmBrowseEtat::closed, this, &TfrmMainForm::CloseEtat);
        connect(&browser, &TfrmBrowseEtat::commandRequested, this, &TfrmMainForm::RunCommand);
        ui::on(this, &TfrmMainForm::periodRefreshed, &browser, &TfrmBrowseEtat::RefreshPeriod);
        connect(this, &TfrmMainForm::departmentChangeStarting, &browser, &ui::Form::close);
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrowseEtat::FormActivate);
    });
}

void TfrmMainForm::CloseEtat()
{
    CloseBrowser(frmBrowseEtat);
}
