#include "mainwindow/mainzus.h"

#include "common/msgbox.h"
#include "payroll/forms/browselisty.h"

void TfrmMainForm::ListyPatnicze1Click()
{
    if (MdiChildCount() == 0)
        pctLogo->hide();
    ShowSingleForm(frmBrowseListy);
}

void TfrmMainForm::CloseListaPlatnicze()
{
    CloseBrowser(frmBrowseListy);
}
