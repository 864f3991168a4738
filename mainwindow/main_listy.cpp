/*
 * Opens the MDI browser of pay lists, refreshes it when the period changes, and closes the
 * employment document browser when it signals that a list is being deleted.
 */
#include "mainwindow/mainzus.h"

#include "payroll/forms/browselisty.h"
#include "platform/ui/exceptions.h"

void TfrmMainForm::ListyPatnicze1Click()
{
    openMdiWindow(frmBrowseListy, [this](TfrmBrowseListy& browser) {
        connect(&browser, &TfrmBrowseListy::closed, this, &TfrmMainForm::CloseListaPlatnicze);
        connect(&browser, &TfrmBrowseListy::listDeleting, this, &TfrmMainForm::CloseEtat);
        ui::on(this, &TfrmMainForm::periodRefreshed, &browser, &TfrmBrowseListy::RefreshLists);
    });
}

void TfrmMainForm::CloseListaPlatnicze()
{
    CloseBrowser(frmBrowseListy);
}
