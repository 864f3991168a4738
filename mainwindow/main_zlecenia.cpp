#include "common/globvar.h"
#include "common/msgbox.h"
#include "contracts/brzlec.h"
#include "mainwindow/mainzus.h"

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
    frmBrowseZlec = ui::createForm<TfrmBrowseZlec>();
    frmBrowseZlec->show();
}

void TfrmMainForm::CloseZlec()
{
    CloseBrowser(frmBrowseZlec);
}
