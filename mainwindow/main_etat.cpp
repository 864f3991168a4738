#include "common/globvar.h"
#include "common/msgbox.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "platform/ui/exceptions.h"

void TfrmMainForm::P1Click()
{
    if (!RightEtatView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów etatowych."));
        return;
    }
    OpenBrowseEtat();
}

void TfrmMainForm::OpenBrowseEtat()
{
    if (MdiChildCount() == 0)
        pctLogo->hide();
    if (!ShowSingleForm(frmBrowseEtat))
        return;
    connect(frmBrowseEtat, &TfrmBrowseEtat::closed, this, &TfrmMainForm::CloseEtat);
    connect(frmBrowseEtat, &TfrmBrowseEtat::commandRequested, this, &TfrmMainForm::RunCommand);
    ui::on(this, &TfrmMainForm::periodRefreshed, frmBrowseEtat, &TfrmBrowseEtat::RefreshPeriod);
    connect(this, &TfrmMainForm::departmentChangeStarting, frmBrowseEtat, &ui::Form::close);
    ui::on(this, &TfrmMainForm::firmReopened, frmBrowseEtat, &TfrmBrowseEtat::FormActivate);
}

void TfrmMainForm::CloseEtat()
{
    CloseBrowser(frmBrowseEtat);
}
