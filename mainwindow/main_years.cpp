/*
 * Adds the department item and the "Inne" submenu to the registers menu, a department button to
 * the registers toolbar, and the handlers behind them. Departments open as an MDI window that is
 * wired back to the main window; the other forms are modal. The menus and toolbars must be built
 * before buildYearsItems runs.
 */
#include "data/dm1.h"
#include "hr/groups/browsegroups.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/nazwylist.h"
#include "payroll/forms/stale.h"
#include "platform/ui/exceptions.h"

#include <QStyle>

void TfrmMainForm::buildYearsItems()
{
    Grupa1 = Wprowadzanie1->addAction(QStringLiteral("&Dział"));
    Grupa1->setObjectName(QStringLiteral("Grupa1"));
    ui::connectGuarded(Grupa1, &QAction::triggered, this, [this] { Grupa1Click(); });
    tbtDzial = addTool(tbrKartoteki, QStringLiteral("tbtDzial"), QString(),
        QStringLiteral("Wprowadzanie i edycja Działów"), QStyle::SP_DirIcon);
    ui::connectGuarded(tbtDzial, &QAction::triggered, this, [this] { tbtDzialClick(); });

    Inne1 = Wprowadzanie1->addMenu(QStringLiteral("Inne"));
    Inne1->setObjectName(QStringLiteral("Inne1"));
    Stale1 = Inne1->addAction(QStringLiteral("&Dane stałe"));
    Stale1->setObjectName(QStringLiteral("Stale1"));
    ui::connectGuarded(Stale1, &QAction::triggered, this, [this] { Stale1Click(); });
    Danelistpotrace1 = Inne1->addAction(QStringLiteral("D&ane list dodatków i potrąceń"));
    Danelistpotrace1->setObjectName(QStringLiteral("Danelistpotrace1"));
    ui::connectGuarded(
        Danelistpotrace1, &QAction::triggered, this, [this] { Danelistpotrace1Click(); });
    Potrcenia1 = Inne1->addAction(QStringLiteral("P&otrącenia "));
    Potrcenia1->setObjectName(QStringLiteral("Potrcenia1"));
    // Hidden from the menu, yet its handler still runs as the first step of Danelistpotrace1Click.
    Potrcenia1->setVisible(false);
    ui::connectGuarded(Potrcenia1, &QAction::triggered, this, [this] { Potrcenia1Click(); });
}

void TfrmMainForm::Stale1Click()
{
    // The global is set before the modal loop starts, so code running during it can reach the
    // form.
    frmStale = ui::createForm<TfrmStale>(this);
    const ui::FormPtr<TfrmStale> dialog(frmStale);
    dialog->showModal();
}

void TfrmMainForm::Danelistpotrace1Click()
{
    // The browser is modal, so the lines below run once it has closed: the table is read again
    // first, then the names, then the lists that use them.
    Potrcenia1Click();
    // The names of the items as the rest of the program reads them.
    DM1->tblListyPotrDodat->refresh();
    DM1->LoadListItemNames();
    RefreshLists();
}

void TfrmMainForm::Potrcenia1Click()
{
    frmBrowseNazwyListPlatniczych = ui::createForm<TfrmBrowseNazwyListPlatniczych>(this);
    const ui::FormPtr<TfrmBrowseNazwyListPlatniczych> browser(frmBrowseNazwyListPlatniczych);
    browser->showModal();
}

void TfrmMainForm::Grupa1Click()
{
    // The callback ties the browser to this window: closing it leads to CloseGroups, and a change
    // of firm activates it again on the new data.
    openMdiWindow(frmBrowseGroups, [this](TfrmBrowseGroups& browser) {
        connect(&browser, &TfrmBrowseGroups::closed, this, &TfrmMainForm::CloseGroups);
        ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrowseGroups::FormActivate);
    });
}

void TfrmMainForm::tbtDzialClick()
{
    Grupa1Click();
}

void TfrmMainForm::CloseGroups()
{
    CloseBrowser(frmBrowseGroups);
}
