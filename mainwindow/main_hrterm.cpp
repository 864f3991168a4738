#include "hr/brdterminarz.h"
#include "hr/brfterminarz.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/parametry.h"
#include "platform/db/repair.h"
#include "platform/ui/exceptions.h"

void TfrmMainForm::buildHrItems()
{
    FTerminarz1 = Wprowadzanie1->addAction(QStringLiteral("&Terminarz"));
    FTerminarz1->setObjectName(QStringLiteral("FTerminarz1"));
    connect(FTerminarz1, &QAction::triggered, this, ui::guarded([this] { FTerminarzClick(); }));
    DTerminarz1 = Inne1->addAction(QStringLiteral("Definicje terminów"));
    DTerminarz1->setObjectName(QStringLiteral("DTerminarz1"));
    connect(DTerminarz1, &QAction::triggered, this, ui::guarded([this] { DTerminarzClick(); }));
}

void TfrmMainForm::FollowOptionsForReminders()
{
    if (!frmParametry)
        return;
    connect(frmParametry, &TfrmParametry::closedForReminders, this, ui::guarded([] {
        // The browser refreshes itself at its next activation anyway.
        if (frmBrFTerminarz)
            db::ignoreOrdinaryErrors([] { frmBrFTerminarz->FormActivate(); });
    }));
}

void TfrmMainForm::FTerminarzClick()
{
    if (MdiChildCount() == 0)
        pctLogo->hide();
    if (frmBrFTerminarz) {
        frmBrFTerminarz->bringToFront();
        return;
    }
    frmBrFTerminarz = createWired<TfrmBrFTerminarz>([this](TfrmBrFTerminarz& browser) {
        connect(
            &browser, &TfrmBrFTerminarz::closed, this, [this] { CloseBrowser(frmBrFTerminarz); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrFTerminarz::FormActivate);
    });
}

void TfrmMainForm::DTerminarzClick()
{
    if (MdiChildCount() == 0)
        pctLogo->hide();
    if (frmBrDTerminarz) {
        frmBrDTerminarz->bringToFront();
        return;
    }
    frmBrDTerminarz = createWired<TfrmBrDTerminarz>([this](TfrmBrDTerminarz& browser) {
        connect(
            &browser, &TfrmBrDTerminarz::closed, this, [this] { CloseBrowser(frmBrDTerminarz); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrDTerminarz::FormActivate);
    });
}
