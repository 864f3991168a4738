/*
 * Adds the data exchange submenu to the tools menu and runs its export command, a modal dialog.
 * The tools menu and its KoniecProgramu1 item must exist first, since the submenu is inserted
 * before that item.
 */
#include "mainwindow/mainzus.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "framework/exchange/dlgxmlexplistaplac.h"
#include "platform/ui/exceptions.h"

#include <QMenu>

void TfrmMainForm::buildExchangeMenu()
{
    Wymianadanych1 = new QMenu(QStringLiteral("Wymiana danych"), this);
    Wymianadanych1->setObjectName(QStringLiteral("Wymianadanych1"));
    // Both inserts go before KoniecProgramu1, which leaves the order submenu, separator, end of
    // program.
    Narzdzia2->insertMenu(KoniecProgramu1, Wymianadanych1);
    Narzdzia2->insertSeparator(KoniecProgramu1);
    Eksport1 = Wymianadanych1->addMenu(QStringLiteral("Eksport"));
    Eksport1->setObjectName(QStringLiteral("Eksport1"));
    Listapacirachunki1 = Eksport1->addAction(QStringLiteral("&Lista płac i rachunki"));
    Listapacirachunki1->setObjectName(QStringLiteral("Listapacirachunki1"));
    ui::on(Listapacirachunki1, &QAction::triggered, this, &TfrmMainForm::Listapacirachunki1Click);
}

void TfrmMainForm::Listapacirachunki1Click()
{
    // Both rights are needed; missing one is enough to stop.
    if (!RightZlecView || !RightEtatView) {
        ShowInformation(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych., "
                                       "\r\nBrak uprawnień do przeglądania dokumentów etatowych."));
        return;
    }
    ui::FormPtr<TfrmDlgXMLExpListaPlac> dialog = ui::makeForm<TfrmDlgXMLExpListaPlac>(this);
    dialog->showModal();
}
