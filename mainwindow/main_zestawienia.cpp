/*
 * Builds the menu entries and command actions for the printed lists and summaries, and prints
 * them. A handler first checks its input, which may be the marked employees, the payroll rows or a
 * dialog's answer, then calls ShowPreview, lets a reportprint function fill frmWydruku and ends
 * with ShowPages. The month lists share PrintMonthList, and the two accounting summaries share
 * PrintAccountingSummary, which learns from ZestawienieKsiegoweKind whether the month or the year
 * is wanted. ShowPreview has to come before frmWydruku is used, because it opens that window.
 */
#include "mainwindow/mainzus.h"

#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"
#include "reports/lists/dlglistywyplat.h"
#include "reports/lists/dlgzestksg.h"
#include "reports/print/monthlists.h"

#include <QCheckBox>
#include <QMenu>

void TfrmMainForm::buildListLaunchers()
{
    // These actions sit in no menu here; they let other windows start a list through the command
    // registry. They run the same handlers as the menu items, so a change in a handler reaches
    // both routes.
    commandAction(
        Command::EmployeeList, "acnListaPracownikow", [this] { ListaPracownikw1Click(); });
    commandAction(
        Command::MonthlyAttendanceList, "acnListaObecnosci", [this] { Miesiczna1Click(); });
    commandAction(
        Command::AdditionalListSlips, "acnListaDodatkowaOdcinkowa", [this] { Odcinkowa3Click(); });
    commandAction(Command::AdditionalListTable, "acnListaDodatkowaTabelkowa",
        [this] { Tabelkowapena2Click(); });
    commandAction(
        Command::BenefitListSlips, "acnListaZasilkowaOdcinkowa", [this] { Odcinkowa9Click(); });
    commandAction(
        Command::BenefitListTable, "acnListaZasilkowaTabelkowa", [this] { Tablekowa1Click(); });
    commandAction(
        Command::DeductionListSlips, "acnListaPotracenOdcinkowa", [this] { Odcinkowa5Click(); });
    commandAction(
        Command::DeductionListTable, "acnListaPotracenTabelkowa", [this] { Tabelkowa5Click(); });
    commandAction(
        Command::AllowanceListSlips, "acnListaDodatkowOdcinkowa", [this] { Odcinkowa7Click(); });
    commandAction(
        Command::AllowanceListTable, "acnListaDodatkowTabelkowa", [this] { Tabelkowa6Click(); });
}

void TfrmMainForm::addListItems(QMenu* menu)
{
    // The same entries are built for two menus. The flag picks the object names, so that the
    // copies can be told apart: "Odcinkowa3" under Firma2 and "Odcinkowa4" under the other menu,
    // both running Odcinkowa3Click.
    const bool main = menu == Firma2;
    const auto add = [this](QMenu* into, const char* name, const QString& caption,
                         void (TfrmMainForm::*handler)()) {
        // The new action is returned so that the caller can also put it into
        // AlwaysEnabledListItems.
        return ui::addMenuItem(into, name, caption, {}, this, handler);
    };
    QMenu* additional = menu->addMenu(QStringLiteral("Lista Płac dodatkowa"));
    additional->setObjectName(
        main ? QStringLiteral("ListaPacdodatkowa1") : QStringLiteral("ListaPacdodatkowa2"));
    add(additional, main ? "Odcinkowa3" : "Odcinkowa4", QStringLiteral("&Odcinkowa"),
        &TfrmMainForm::Odcinkowa3Click);
    add(additional, main ? "Tabelkowapena2" : "Tabelkowa3", QStringLiteral("&Tabelkowa"),
        &TfrmMainForm::Tabelkowapena2Click);
    QMenu* benefits = menu->addMenu(QStringLiteral("Lista &Zasiłkowa"));
    benefits->setObjectName(
        main ? QStringLiteral("ListaZasilkowa1") : QStringLiteral("ListaZasilkowa2"));
    add(benefits, main ? "Odcinkowa9" : "Odcinkowa10", QStringLiteral("&Odcinkowa"),
        &TfrmMainForm::Odcinkowa9Click);
    // Here the caption differs between the two menus as well as the name.
    add(benefits, main ? "Tablekowa1" : "Tablekowa2",
        main ? QStringLiteral("&Tabelkowa") : QStringLiteral("Tablekowa"),
        &TfrmMainForm::Tablekowa1Click);
    QMenu* deductions = menu->addMenu(QStringLiteral("Lista Potrąceń"));
    deductions->setObjectName(
        main ? QStringLiteral("ListaPotracen1") : QStringLiteral("ListaPotracen2"));
    add(deductions, main ? "Odcinkowa5" : "Odcinkowa6", QStringLiteral("&Odcinkowa"),
        &TfrmMainForm::Odcinkowa5Click);
    add(deductions, main ? "Tabelkowa5" : "Tabelkowa4", QStringLiteral("&Tabelkowa"),
        &TfrmMainForm::Tabelkowa5Click);
    QMenu* allowances = menu->addMenu(QStringLiteral("Lista Dodatków"));
    allowances->setObjectName(
        main ? QStringLiteral("ListaDodatkow1") : QStringLiteral("ListaDodatkow2"));
    add(allowances, main ? "Odcinkowa7" : "Odcinkowa8", QStringLiteral("&Odcinkowa"),
        &TfrmMainForm::Odcinkowa7Click);
    add(allowances, main ? "Tabelkowa6" : "Tabelkowa7", QStringLiteral("&Tabelkowa"),
        &TfrmMainForm::Tabelkowa6Click);
    QMenu* payouts = menu->addMenu(QStringLiteral("Zestawienie wypłat"));
    payouts->setObjectName(
        main ? QStringLiteral("Zestawieniewypat1") : QStringLiteral("Zestawieniewypat2"));
    add(payouts, main ? "Wypatyetatowe1" : "Wypatyetatowe2", QStringLiteral("Wypłaty etatowe"),
        &TfrmMainForm::Wypatyetatowe1Click);
    // There is no payout in a month without payroll rows; the summary says so itself.
    AlwaysEnabledListItems.append(payouts->menuAction());
    // A month without payroll rows has nothing to sum: the summary says why
    // instead of staying disabled without a word.
    AlwaysEnabledListItems.append(add(menu, main ? "Wszystkiewypaty1" : "Wszystkiewypaty2",
        QStringLiteral("Zestawienie księgowe"), &TfrmMainForm::Wszystkiewypaty1Click));
    // This item and the next are not put into AlwaysEnabledListItems, unlike the summaries around
    // them.
    add(menu, main ? "ZestawiwnieskadekZUSzLP1" : "ZestawienieskadekZUS2",
        main ? QStringLiteral("Zestawienie składek ZUS z L.P.")
             : QStringLiteral("Zestawienie składek ZUS"),
        &TfrmMainForm::ZestawiwnieskadekZUSzLP1Click);
    add(menu, main ? "ZestpracowzobniKCH1" : "ZestpracowzobniKCH2",
        QStringLiteral("Zest. pracow. z obniż. KCH"), &TfrmMainForm::ZestpracowzobniKCH1Click);
    // The year's summary does not depend on the working month's rows.
    AlwaysEnabledListItems.append(
        add(menu, main ? "Zestawienieksigoweroczne1" : "Zestawienieksigoweroczne2",
            QStringLiteral("Zestawienie księgowe roczne"),
            &TfrmMainForm::acnZestawienieKsiegoweRoczneExecute));
}

void TfrmMainForm::ListaPracownikw1Click()
{
    // The marks are checked before the preview opens, so a refusal leaves no empty preview window
    // behind.
    const QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana Lista "
                           "Pracowników")
            + MarkingHint());
        return;
    }
    // Opens frmWydruku, which the next line dereferences; the two must not change places.
    ShowPreview();
    reportprint::PrintEmployeeList(*frmWydruku, marked, NazwaDzialu->text());
    frmWydruku->ShowPages();
}

void TfrmMainForm::Wypatyetatowe1Click()
{
    // The menu item stays enabled in a month without rows, so the check has to be made here.
    if (!HasPayrollRows()) {
        ShowInformation(QStringLiteral("Brak wypłat w tym miesiącu."));
        return;
    }
    // The dialog object must outlive the print call below, which still reads its three check
    // boxes. Leaving it by anything but Yes prints nothing.
    const ui::FormPtr<TfrmDialogListyWyplat> dialog = ui::makeForm<TfrmDialogListyWyplat>(this);
    if (dialog->showModal() != ui::ModalResult::Yes)
        return;
    ShowPreview();
    // The flags go by position: basic, benefit and additional lists, in that order.
    reportprint::PrintPayoutSummary(*frmWydruku,
        {dialog->chbPodstawowa->isChecked(), dialog->chbZasilkowa->isChecked(),
            dialog->chbDodatkowa->isChecked()});
    frmWydruku->ShowPages();
}

// The shared path of the eight slip and table handlers below. It passes the department name as the
// panel shows it and does no check for rows of its own.
void TfrmMainForm::PrintMonthList(reportprint::MonthList list)
{
    ShowPreview();
    reportprint::PrintMonthList(*frmWydruku, list, NazwaDzialu->text());
    frmWydruku->ShowPages();
}

void TfrmMainForm::Odcinkowa3Click()
{
    PrintMonthList(reportprint::MonthList::AdditionalSlips);
}

void TfrmMainForm::Tabelkowapena2Click()
{
    PrintMonthList(reportprint::MonthList::AdditionalTable);
}

void TfrmMainForm::Odcinkowa5Click()
{
    PrintMonthList(reportprint::MonthList::DeductionSlips);
}

void TfrmMainForm::Tabelkowa5Click()
{
    PrintMonthList(reportprint::MonthList::DeductionTable);
}

void TfrmMainForm::Odcinkowa7Click()
{
    PrintMonthList(reportprint::MonthList::AllowanceSlips);
}

void TfrmMainForm::Tabelkowa6Click()
{
    PrintMonthList(reportprint::MonthList::AllowanceTable);
}

void TfrmMainForm::Odcinkowa9Click()
{
    PrintMonthList(reportprint::MonthList::BenefitSlips);
}

void TfrmMainForm::Tablekowa1Click()
{
    PrintMonthList(reportprint::MonthList::BenefitTable);
}

void TfrmMainForm::Wszystkiewypaty1Click()
{
    if (!HasPayrollRows()) {
        ShowInformation(QStringLiteral("Brak wypłat w tym miesiącu\r\rZestawienie księgowe sumuje "
                                       "wiersze płacowe miesiąca. Lista płac, do której nie "
                                       "dodano pracowników, nie ma wierszy: dodaje się je w "
                                       "Dokumenty › Wynagrodzenia Etatowe."));
        return;
    }
    // 0 asks PrintAccountingSummary for the month and 2 for the year. It must be set just before
    // the call, since the member keeps its value from the last summary.
    ZestawienieKsiegoweKind = 0;
    PrintAccountingSummary();
}

void TfrmMainForm::acnZestawienieKsiegoweRoczneExecute()
{
    // Looks at the whole working year, not at the month: a year with rows in March alone can be
    // summed while the working month is July.
    if (!reportprint::YearHasPayrollRows(A_Rok)) {
        ShowInformation(QStringLiteral("Brak wypłat w roku %1: żadna lista płac tego roku nie ma "
                                       "wierszy płacowych.\r\rZestawienie księgowe roczne "
                                       "składa się z miesięcy roku, w których są wiersze "
                                       "płacowe; dodaje się je w Dokumenty › Wynagrodzenia "
                                       "Etatowe.")
                            .arg(A_Rok));
        return;
    }
    ZestawienieKsiegoweKind = 2;
    PrintAccountingSummary();
}

void TfrmMainForm::PrintAccountingSummary()
{
    // kind is the choice made in the dialog's radio group, whereas ZestawienieKsiegoweKind tells
    // month from year. The choice is copied out so that the dialog can go at the end of the inner
    // block, before the preview opens.
    int kind = 0;
    {
        const ui::FormPtr<TfrmDialogZestKsg> dialog = ui::makeForm<TfrmDialogZestKsg>(this);
        if (dialog->showModal() != ui::ModalResult::Yes)
            return;
        kind = dialog->rgrpListy->itemIndex();
    }
    ShowPreview();
    // Another value of ZestawienieKsiegoweKind would show the preview without printing a summary
    // into it. The last argument is true for the year, so 0 gives false and 2 gives true.
    if (ZestawienieKsiegoweKind == 0 || ZestawienieKsiegoweKind == 2)
        reportprint::PrintAccountingSummary(*frmWydruku, kind, ZestawienieKsiegoweKind == 2);
    frmWydruku->ShowPages();
}

void TfrmMainForm::Miesiczna1Click()
{
    // The list is of the register's marked employees: without the register
    // there is nothing to mark.
    if (!frmBrowsePerson) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana Lista "
                           "obecności")
            + MarkingHint());
        return;
    }
    // With nothing marked the user is offered to mark everyone. Yes marks all and goes on; any
    // other answer still prints, with an empty list. With marks present the question is skipped,
    // because the condition stops at isEmpty.
    QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()
        && AskYesNo(QStringLiteral("Uwaga !!! Nie zaznaczono żadnego pracownika. Lista obeności "
                                   "będzie pusta. \n\nCzy zaznaczyć wszytkich pracowników ?"))
            == ui::MsgButton::Yes) {
        // The list read above is a snapshot, so it has to be read again after the marking.
        frmBrowsePerson->ZaznaczwszystkoClick();
        marked = MarkedEmployees();
    }
    ShowPreview();
    reportprint::PrintAttendanceList(*frmWydruku, marked);
    frmWydruku->ShowPages();
}

void TfrmMainForm::acnZestawieniaListaplacWgSkladnikowExecute()
{
    ShowPreview();
    // Without the data module a null table is passed on, so PrintListByItems has to cope with one.
    reportprint::PrintListByItems(*frmWydruku, DM1 ? DM1->tblEtaty : nullptr);
    frmWydruku->ShowPages();
}

// Of every department; the firm's number is left as it is.
void TfrmMainForm::ZestpracowzobniKCH1Click()
{
    ShowPreview();
    reportprint::PrintReducedHealthList(*frmWydruku);
    frmWydruku->ShowPages();
}
