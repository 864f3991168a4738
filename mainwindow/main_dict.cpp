/*
 * Calls CloseBank and switches BrowseKind before running a modal form that edits rates.
 */
#include "mainwindow/mainzus.h"

#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "framework/stopypod.h"

void TfrmMainForm::StopyPodatkowe1Click()
{
    CloseBank();
    BrowseKind = bkStopyPodatGet;
    ui::makeForm<TfrmEditStopyPodatk>(this)->showModal();
}
