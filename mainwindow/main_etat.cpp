#include "common/globvar.h"
#include "common/msgbox.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"

void TfrmMainForm::P1Click()
{
    if (!RightEtatView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów etatowych."));
        return;
    }
    if (MdiChildCount() == 0)
        pctLogo->hide();
    ShowSingleForm(frmBrowseEtat);
}

void TfrmMainForm::CloseEtat()
{
    CloseBrowser(frmBrowseEtat);
}
