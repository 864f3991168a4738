#include "common/msgbox.h"
#include "hr/browsegroups.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/exceptions.h"

#include <QStyle>

void TfrmMainForm::buildYearsItems()
{
    Grupa1 = Wprowadzanie1->addAction(QStringLiteral("&Dział"));
    Grupa1->setObjectName(QStringLiteral("Grupa1"));
    connect(Grupa1, &QAction::triggered, this, ui::guarded([this] { Grupa1Click(); }));
    tbtDzial = addTool(tbrKartoteki, QStringLiteral("tbtDzial"), QString(),
        QStringLiteral("Wprowadzanie i edycja Działów"), QStyle::SP_DirIcon);
    connect(tbtDzial, &QAction::triggered, this, ui::guarded([this] { tbtDzialClick(); }));
}

void TfrmMainForm::Grupa1Click()
{
    ShowSingleForm(frmBrowseGroups);
    pctLogo->hide();
}

void TfrmMainForm::tbtDzialClick()
{
    Grupa1Click();
}

void TfrmMainForm::CloseGroups()
{
    CloseBrowser(frmBrowseGroups);
}
