#include "mainwindow/mainzus.h"

#include "common/msgbox.h"
#include "payroll/forms/browselisty.h"
#include "platform/ui/exceptions.h"

void TfrmMainForm::ListyPatnicze1Click()
{
    if (MdiChildCount() == 0)
        pctLogo->hide();
    if (!ShowSingleForm(frmBrowseListy))
        return;
    connect(frmBrowseListy, &TfrmBrowseListy::closed, this, &TfrmMainForm::CloseListaPlatnicze);
    connect(frmBrowseListy, &TfrmBrowseListy::listDeleting, this, &TfrmMainForm::CloseEtat);
    ui::on(this, &TfrmMainForm::periodRefreshed, frmBrowseListy, &TfrmBrowseListy::RefreshLists);
}

void TfrmMainForm::CloseListaPlatnicze()
{
    CloseBrowser(frmBrowseListy);
}
