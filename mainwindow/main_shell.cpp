/*
 * Builds the general menu items and tool buttons of the main window from two tables and holds
 * their handlers: options, printer settings, record repair, the about box and outside programs.
 * buildShellItems places its items relative to existing ones such as NowaFirma1, KoniecProgramu1
 * and tbtKoniec, so those must be there first. The outside programs all start through
 * StartProgram, which reports a failure to the user.
 */
#include "common/firmoptions.h"
#include "common/forms/wydrukdialog.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "framework/servis1.h"
#include "mainwindow/dlgabout.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/parametry.h"
#include "platform/sys/outsideprograms.h"
#include "platform/ui/exceptions.h"
#include "zus/kedu/payerprogram.h"

#include <QPrinter>
#include <QStyle>

// Starts at 1 because the first argument is by convention the program's own path. The whole
// argument has to match, in any letter case: "/serwis" counts, "/SERWIS1" does not.
bool TfrmMainForm::ServiceSwitch(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i).compare(QLatin1String("/SERWIS"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Usable after buildShellItems, which creates the item it shows or hides.
void TfrmMainForm::SetServiceMode(bool on)
{
    Naprawaniepowizanychrekordw1->setVisible(on);
}

void TfrmMainForm::buildShellItems()
{
    // Each row: the menu, the item's name and caption, and its handler.
    struct Row {
        QMenu* menu;
        QAction* before; // nullptr: at the end of the menu
        // Address of the window's member pointer; the loop stores the new action there, so later
        // code can reach it by name.
        QAction** item;
        const char* name;
        const char* caption;
        void (TfrmMainForm::*handler)();
    };
    const Row rows[] = {
        {Administrator, NowaFirma1, &Parametryprogramu1, "Parametryprogramu1", "&Parametry firmy",
            &TfrmMainForm::Parametryprogramu1Click},
        {Administrator, nullptr, &Naprawaniepowizanychrekordw1, "Naprawaniepowizanychrekordw1",
            "Naprawa nie powiązanych rekordów", &TfrmMainForm::Naprawaniepowizanychrekordw1Click},
        {Narzdzia2, KoniecProgramu1, &Edytor1, "Edytor1", "&Notes", &TfrmMainForm::Edytor1Click},
        {Narzdzia2, KoniecProgramu1, &Kalkulator1, "Kalkulator1", "Kalkulator",
            &TfrmMainForm::Kalkulator1Click},
        {Narzdzia2, KoniecProgramu1, &Kalendarz1, "Kalendarz1", "Kalen&darz",
            &TfrmMainForm::Kalendarz1Click},
        {Narzdzia2, KoniecProgramu1, &Drukarki, "Drukarki", "&Drukarki ...",
            &TfrmMainForm::DrukarkiClick},
        {ZUSPatnik1, nullptr, &UruchomienieProgramuPatnika1, "UruchomienieProgramuPatnika1",
            "&Uruchomienie Programu Płatnika", &TfrmMainForm::ToolButton30Click},
        {ZUSPatnik1, nullptr, &UruchomienieProgramuPatnika51, "UruchomienieProgramuPatnika51",
            "Uruchomienie Programu Płatnik 5", &TfrmMainForm::ToolButton8Click},
        {Pomoc1, nullptr, &OProgramie1, "OProgramie1", "O Programie ...",
            &TfrmMainForm::OProgramie1Click},
    };
    // Added before the loop, so the items the loop appends to these two menus land below the
    // separators.
    ZUSPatnik1->addSeparator();
    Pomoc1->addSeparator();
    for (const Row& r : rows) {
        auto* action = new QAction(QString::fromUtf8(r.caption), r.menu);
        action->setObjectName(QLatin1String(r.name));
        // A null `before` appends the item. Rows that share the same `before` keep their table
        // order: Notes, Kalkulator, Kalendarz and Drukarki all end up above KoniecProgramu1 in
        // that sequence.
        r.menu->insertAction(r.before, action);
        ui::on(action, &QAction::triggered, this, r.handler);
        *r.item = action;
    }
    // These separators come after the loop because one of them needs Naprawaniepowizanychrekordw1,
    // which is created there. Set now, this one falls between the firm's parameters and
    // NowaFirma1.
    Administrator->insertSeparator(NowaFirma1);
    Administrator->insertSeparator(Naprawaniepowizanychrekordw1);
    Narzdzia2->insertSeparator(KoniecProgramu1);
    // Hidden until service mode is switched on. The call has to follow the loop, as it uses the
    // item created there.
    SetServiceMode(false);
    // The calendar item is present and connected, but disabled, so its handler does not run from
    // the menu.
    Kalendarz1->setEnabled(false);

    // Tool buttons of the same handlers.
    struct Tool {
        QToolBar* bar;
        const char* name;
        const char* caption;
        const char* hint;
        int icon;
        void (TfrmMainForm::*handler)();
    };
    const Tool tools[] = {
        {tbrMain, "ToolButton13", "Notes", "Notes", QStyle::SP_FileDialogContentsView,
            &TfrmMainForm::Edytor1Click},
        {tbrMain, "tbtCalculator", "Kalkulator", "Kalkulator", QStyle::SP_ComputerIcon,
            &TfrmMainForm::Kalkulator1Click},
        {tbrMain, "ToolButton6", "Drukarka", "Ustawienia drukarki...", QStyle::SP_DriveFDIcon,
            &TfrmMainForm::ToolButton6Click},
        {tbrMain, "ToolButton6a", "Wydruki", "Ustawienia wydruków",
            QStyle::SP_FileDialogDetailedView, &TfrmMainForm::ToolButton6Click},
        {tlbPlatnikZUS, "ToolButton30", "", "Uruchomienie programu Płatnik ZUS",
            QStyle::SP_MediaPlay, &TfrmMainForm::ToolButton30Click},
        {tlbPlatnikZUS, "ToolButton8", "", "Uruchomienie programu Płatnik II ZUS",
            QStyle::SP_MediaSeekForward, &TfrmMainForm::ToolButton8Click},
    };
    for (const Tool& t : tools) {
        QAction* action = addTool(t.bar, QLatin1String(t.name), QString::fromUtf8(t.caption),
            QString::fromUtf8(t.hint), t.icon);
        // "Koniec Programu" stays the last button of the main bar.
        if (t.bar == tbrMain) {
            // The button was added at the end, after tbtKoniec, so it is taken out and put back in
            // front of it. The toolbar makes a new button widget on insertion, which is why the
            // object name is set once more.
            t.bar->removeAction(action);
            t.bar->insertAction(tbtKoniec, action);
            if (QWidget* button = t.bar->widgetForAction(action))
                button->setObjectName(QLatin1String(t.name));
        }
        ui::on(action, &QAction::triggered, this, t.handler);
    }
}

void TfrmMainForm::Parametryprogramu1Click()
{
    // The firm's settings are loaded when the form does not exist yet; an existing form is shown
    // with the content it has. OptionsForm is expected to set frmParametry, which is used right
    // after.
    if (!frmParametry)
        OptionsForm().LoadFirmIni();
    frmParametry->showModal();
}

void TfrmMainForm::OProgramie1Click()
{
    const auto about = ui::makeForm<TfrmAbout>(this);
    about->SetPublisher(lblLogoPublisher->text());
    about->showModal();
}

void TfrmMainForm::Naprawaniepowizanychrekordw1Click()
{
    frmNaprawaRecordow = ui::createForm<TfrmNaprawaRecordow>(this);
    // The guard frees the form and clears the global pointer even when showModal throws, so no
    // dangling pointer is left behind.
    const auto release = qScopeGuard([] {
        frmNaprawaRecordow->free();
        frmNaprawaRecordow = nullptr;
    });
    frmNaprawaRecordow->showModal();
}

// Serves two tool buttons, for the printer and for print settings. No report is waiting here, so
// the print button is disabled and the dialog can only change settings.
void TfrmMainForm::ToolButton6Click()
{
    const auto dialog = ui::makeForm<TfrmWydrukDialog>(this);
    dialog->Drukuj->setEnabled(false);
    dialog->showModal();
}

void TfrmMainForm::DrukarkiClick()
{
    ExecutePrinterSetup(CurrentPrinter());
}

// A program that cannot be started gives a message with its name, not an exception, so callers
// need no check of their own.
void TfrmMainForm::StartProgram(const QString& name)
{
    if (!sys::StartOutsideProgram(name))
        ShowInformation(QStringLiteral("Nie można uruchomić programu \"%1\".").arg(name));
}

void TfrmMainForm::Edytor1Click()
{
    StartProgram(QStringLiteral("notepad.exe"));
}

void TfrmMainForm::Kalkulator1Click()
{
    StartProgram(QStringLiteral("calc.exe"));
}

void TfrmMainForm::Kalendarz1Click()
{
    StartProgram(QStringLiteral("calendar.exe"));
}

// Starts a program by a fixed name, whereas ToolButton8Click looks for a path first.
void TfrmMainForm::ToolButton30Click()
{
    StartProgram(QStringLiteral("pp.exe"));
}

void TfrmMainForm::ToolButton8Click()
{
    const PayerProgramLocation payer = LocatePayerProgram(CurrentFirmOptions.edPathToPlatnik2);
    // With no path found there is nothing to start, and the method ends without a message.
    if (payer.path.isEmpty())
        return;
    // A path chosen just now is stored in the firm's options, so it can be used next time. An open
    // options form gets it too, or it would go on showing the old path.
    if (payer.chosen) {
        RememberFirmOption(&FirmOptions::edPathToPlatnik2, payer.path, FirmDbPath);
        if (frmParametry)
            frmParametry->edPathToPlatnik2->setText(payer.path);
    }
    StartProgram(payer.path);
}
