/*
 * Adds the menu and toolbar items for reminders, reminder definitions, owners and minimum ZUS
 * bases, and opens their browsers. Each click handler passes its own global window pointer to
 * openMdiWindow with a callback that connects the new browser: its closed signal leads to
 * CloseBrowser on that same pointer, and firmReopened runs its FormActivate.
 * FollowOptionsForReminders additionally ties the reminder browser to the options form.
 */
#include "hr/owners/brpodstubezp.h"
#include "hr/owners/brwlasciciele.h"
#include "hr/reminders/brdterminarz.h"
#include "hr/reminders/brfterminarz.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/parametry.h"
#include "platform/db/repair.h"
#include "platform/ui/exceptions.h"

#include <QStyle>

void TfrmMainForm::buildHrItems()
{
    // The menus Wprowadzanie1 and Inne1 and the toolbar tbrKartoteki are used at once, so they
    // must be built before this runs.
    FTerminarz1 = Wprowadzanie1->addAction(QStringLiteral("&Terminarz"));
    FTerminarz1->setObjectName(QStringLiteral("FTerminarz1"));
    ui::connectGuarded(FTerminarz1, &QAction::triggered, this, [this] { FTerminarzClick(); });
    DTerminarz1 = Inne1->addAction(QStringLiteral("Definicje terminów"));
    DTerminarz1->setObjectName(QStringLiteral("DTerminarz1"));
    ui::connectGuarded(DTerminarz1, &QAction::triggered, this, [this] { DTerminarzClick(); });

    miWlasciciel = Wprowadzanie1->addAction(QStringLiteral("&Właściciel"));
    miWlasciciel->setObjectName(QStringLiteral("miWlasciciel"));
    ui::connectGuarded(miWlasciciel, &QAction::triggered, this, [this] { miWlascicielClick(); });
    tbtWlasciciel = addTool(tbrKartoteki, QStringLiteral("tbtWlasciciel"), QString(),
        QStringLiteral("Właściciel"), QStyle::SP_DirIcon);
    // The tool and the menu item are separate actions that call one handler, so a change to how
    // the window opens belongs in the handler.
    ui::connectGuarded(tbtWlasciciel, &QAction::triggered, this, [this] { miWlascicielClick(); });
    mItemMinimalnepodstawyZUS = Inne1->addAction(QStringLiteral("Minimalne podstawy ZUS"));
    mItemMinimalnepodstawyZUS->setObjectName(QStringLiteral("mItemMinimalnepodstawyZUS"));
    ui::connectGuarded(mItemMinimalnepodstawyZUS, &QAction::triggered, this,
        [this] { mItemMinimalnepodstawyZUSClick(); });
    tbtMinimalnePodstawy = addTool(tbrKartoteki, QStringLiteral("tbtMinimalnePodstawy"), QString(),
        QStringLiteral("Minimalne podstawy ZUS"), QStyle::SP_DirIcon);
    ui::connectGuarded(tbtMinimalnePodstawy, &QAction::triggered, this,
        [this] { mItemMinimalnepodstawyZUSClick(); });
}

void TfrmMainForm::FollowOptionsForReminders()
{
    // Without an open options form there is nothing to connect to, so this has an effect only when
    // called after frmParametry is created. Each call on the same form adds another connection.
    if (!frmParametry)
        return;
    // The lambda reads the global frmBrFTerminarz when the signal arrives, not when it is
    // connected, so a reminder browser opened later is refreshed too.
    ui::connectGuarded(frmParametry, &TfrmParametry::closedForReminders, this, [] {
        // The browser refreshes itself at its next activation anyway.
        if (frmBrFTerminarz)
            db::ignoreOrdinaryErrors([] { frmBrFTerminarz->FormActivate(); });
    });
}

void TfrmMainForm::FTerminarzClick()
{
    // The closed signal goes through a lambda because CloseBrowser needs to be told which window
    // pointer to work on.
    openMdiWindow(frmBrFTerminarz, [this](TfrmBrFTerminarz& browser) {
        connect(
            &browser, &TfrmBrFTerminarz::closed, this, [this] { CloseBrowser(frmBrFTerminarz); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrFTerminarz::FormActivate);
    });
}

void TfrmMainForm::DTerminarzClick()
{
    openMdiWindow(frmBrDTerminarz, [this](TfrmBrDTerminarz& browser) {
        connect(
            &browser, &TfrmBrDTerminarz::closed, this, [this] { CloseBrowser(frmBrDTerminarz); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrDTerminarz::FormActivate);
    });
}

void TfrmMainForm::miWlascicielClick()
{
    openMdiWindow(frmBrWlasciciele, [this](TfrmBrWlasciciele& browser) {
        connect(
            &browser, &TfrmBrWlasciciele::closed, this, [this] { CloseBrowser(frmBrWlasciciele); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrWlasciciele::FormActivate);
    });
}

void TfrmMainForm::mItemMinimalnepodstawyZUSClick()
{
    // Reached from both the menu item and the tool built in buildHrItems.
    openMdiWindow(frmBrPodstUbezpDlaWlascicieli, [this](TfrmBrPodstUbezpDlaWlascicieli& browser) {
        connect(&browser, &TfrmBrPodstUbezpDlaWlascicieli::closed, this,
            [this] { CloseBrowser(frmBrPodstUbezpDlaWlascicieli); });
        ui::on(this, &TfrmMainForm::firmReopened, &browser,
            &TfrmBrPodstUbezpDlaWlascicieli::FormActivate);
    });
}
