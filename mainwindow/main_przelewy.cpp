#include "mainwindow/mainzus.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "common/wydruku.h"
#include "contracts/brzlec.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "platform/ui/exceptions.h"
#include "reports/dlgprzel.h"
#include "reports/replistaplac.h"
#include "reports/repprzel.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>

namespace {

QString periodText()
{
    return QStringLiteral("%1/%2").arg(A_Miesiac).arg(A_Rok);
}

void noteFirm()
{
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
}

// Asks the title and date of a run's orders; false when the dialog was left
// without "&Zatwierdź".
bool askTitle(TfrmRepPrzelewy& form, const QStringList& lines, bool lists, bool lists3[3] = nullptr)
{
    const ui::FormPtr<TfrmDialogPrzelewy> dialog = ui::makeForm<TfrmDialogPrzelewy>();
    form.Przelew->Pozostale.Data = QDate();
    dialog->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    if (lists)
        dialog->ShowListy();
    if (dialog->showModal() != ui::ModalResult::OK)
        return false;
    form.Przelew->Pozostale.Tytulem = dialog->Tytul();
    form.Przelew->Pozostale.Data = dialog->Data();
    if (lists3) {
        lists3[0] = dialog->chbPrzelewPodstawowa->isChecked();
        lists3[1] = dialog->chbPrzelewDodatkowa->isChecked();
        lists3[2] = dialog->chbPrzelewZasilkow->isChecked();
    }
    return true;
}

} // namespace

void TfrmMainForm::buildReportMenus()
{
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                         void (TfrmMainForm::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        ui::on(action, &QAction::triggered, this, handler);
        return action;
    };
    Firma2 = Wydruki1->addMenu(QStringLiteral("&Firma"));
    Firma2->setObjectName(QStringLiteral("Firma2"));
    ui::connectGuarded(Firma2, &QMenu::aboutToShow, this, [this] { Firma2Click(); });
    QMenu* basic = Firma2->addMenu(QStringLiteral("Lista &Płac podstawowa"));
    basic->setObjectName(QStringLiteral("ListaPacpodstawowa1"));
    Odcinkowa1
        = add(basic, "Odcinkowa1", QStringLiteral("&Odcinkowa"), &TfrmMainForm::ListaPlac1Click);
    Tabelkowapena1 = add(
        basic, "Tabelkowapena1", QStringLiteral("&Tabelkowa"), &TfrmMainForm::Tabelkowapena1Click);
    Odcinkowawgskadnikw1
        = add(basic, "Odcinkowawgskadnikw1", QStringLiteral("Odcinkowa (wg. składników)"),
            &TfrmMainForm::acnZestawieniaListaplacWgSkladnikowExecute);
    addListItems(Firma2);
    Firma2->addSeparator();
    PrzelewPodatku1 = add(Firma2, "PrzelewPodatku1",
        QStringLiteral("Przelew podatku do Urzędu Skarbowego (PIT- 4)"),
        &TfrmMainForm::PrzelewPodatku1Click);
    mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1
        = add(Firma2, "mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1",
            QStringLiteral("Przelew podatku do Urzędu Skarbowego (PIT- 8A)"),
            &TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click);
    Przelew1 = add(Wydruki1, "Przelew1", QStringLiteral("&Przelewy wynagrodzeń"),
        &TfrmMainForm::Przelew1Click);
    QMenu* blank = Wydruki1->addMenu(QStringLiteral("Czyste formularze"));
    blank->setObjectName(QStringLiteral("Czysteformularze1"));
    Drukprzelewu1 = add(
        blank, "Drukprzelewu1", QStringLiteral("Druk przelewu"), &TfrmMainForm::Drukprzelewu1Click);
    // The payroll-row browser prints the lists whether or not "&Firma" has
    // last seen the month's rows.
    commandAction(
        Command::PayrollListSlips, "acnListaPlacOdcinkowa", [this] { ListaPlac1Click(); });
    commandAction(
        Command::PayrollListTable, "acnListaPlacTabelkowa", [this] { Tabelkowapena1Click(); });
    commandAction(Command::TaxTransfer, "acnPrzelewPodatku", [this] { PrzelewPodatku1Click(); });
    buildListLaunchers();
}

bool TfrmMainForm::HasPayrollRows() const
{
    return DM1 && DM1->tblEtaty && DM1->tblEtaty->isActive() && !DM1->tblEtaty->isEmpty();
}

void TfrmMainForm::Firma2Click()
{
    const bool rows = HasPayrollRows();
    const QList<QAction*> items = Firma2->actions();
    for (QAction* action : items)
        action->setEnabled(rows);
    PrzelewPodatku1->setEnabled(true);
    PIT4->setEnabled(true);
    PIT8A1->setEnabled(true);
    for (QAction* action : std::as_const(AlwaysEnabledListItems))
        action->setEnabled(true);
    // The PIT-8A transfer needs the working period's PIT-8A (from 2007 the
    // year's PIT-8AR).
    bool pit8a = false;
    if (DM1 && DM1->tblPityNag) {
        db::Dataset& headers = *DM1->tblPityNag;
        headers.close();
        headers.setFilter(A_Rok < 2007
                ? QStringLiteral(
                    "(Nazwa = 'Deklaracja PIT - 8a') and (ROK = %1) and (Miesiac = %2)")
                      .arg(A_Rok)
                      .arg(A_Miesiac)
                : QStringLiteral("(Nazwa = 'Deklaracja PIT - 8AR') and (ROK = %1)").arg(A_Rok));
        headers.setFiltered(true);
        headers.open();
        pit8a = !headers.isEmpty();
    }
    mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1->setEnabled(pit8a);
}

namespace {

template <class Form> void printList(TfrmMainForm& main, const QString& department)
{
    main.ShowPreview();
    Form form;
    noteFirm();
    form.DepartmentText = department;
    form.FormActivate();
    frmWydruku->AddReport(form.QuickRep1);
    frmWydruku->ShowPages();
}

} // namespace

void TfrmMainForm::ListaPlac1Click()
{
    printList<TfrmRepListaPlac>(*this, NazwaDzialu->text());
}

void TfrmMainForm::Tabelkowapena1Click()
{
    printList<TfrmRepListaPlacPelnaTabelka>(*this, NazwaDzialu->text());
}

void TfrmMainForm::Przelew1Click()
{
    const QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany przelew "
                           "wynagrodzenia etatowego")
            + MarkingHint());
        return;
    }
    const ScopedBrowseKind employees(bkPerson);
    TfrmRepPrzelewy form;
    noteFirm();
    bool lists[3] = {true, false, false};
    if (!askTitle(
            form, {QStringLiteral("Przelew wynagrodzenia za m-c ") + periodText()}, true, lists))
        return;
    ShowPreview();
    frmWydruku->StartProgress(int(marked.size()));
    for (const int id : marked) {
        Key_Person = id;
        form.PreparePrzelewPracownika(lists[0], lists[1], lists[2]);
        frmWydruku->StepProgress();
    }
    frmWydruku->EndProgress();
    form.ShowBadAccounts();
    // Orders on the pre-printed form went straight to the printer.
    if (CurrentFirmOptions.cbxPrzelewOrginal)
        ClosePreview();
    else
        frmWydruku->ShowPages();
}

namespace {

void taxTransfer(TfrmMainForm& main, bool pit4)
{
    FindPersonMode = pit4 ? fpmPIT4 : fpmPIT8A;
    main.OpenRegisterBrowser(pit4 ? bkPity_4_Browse : bkPity_8a_Browse);
    main.ShowPreview();
    TfrmRepPrzelewy form;
    const QString second = A_Rok > 2006
        ? (pit4 ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 8AR"))
        : (pit4 ? QStringLiteral("PIT - 4") : QStringLiteral("PIT - 8a"));
    if (!askTitle(form, {QStringLiteral("PDOF za m-c ") + periodText(), second}, false)) {
        main.ClosePreview();
        return;
    }
    frmWydruku->StartProgress(1);
    noteFirm();
    if (pit4)
        form.PreparePrzelewPIT4();
    else
        form.PreparePrzelewPIT8A();
    frmWydruku->StepProgress();
    frmWydruku->EndProgress();
    form.ShowBadAccounts();
    if (pit4 && CurrentFirmOptions.cbxPrzelewOrginal)
        main.ClosePreview();
    else
        frmWydruku->ShowPages();
}

} // namespace

void TfrmMainForm::PrzelewPodatku1Click()
{
    taxTransfer(*this, true);
}

void TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click()
{
    taxTransfer(*this, false);
}

void TfrmMainForm::Drukprzelewu1Click()
{
    TfrmRepPrzelewy form;
    ShowPreview();
    if (form.EditPrzelew() == int(ui::ModalResult::OK))
        frmWydruku->ShowPages();
    else
        ClosePreview();
}

void TfrmMainForm::Przelewwypaty1Click()
{
    const ScopedBrowseKind contracts(bkZlecenia);
    QList<int> ids;
    if (frmBrowseZlec) {
        db::Dataset* bills = frmBrowseZlec->grdRachunki->dataset();
        if (bills && bills->isActive() && !bills->isEmpty())
            ids = TfrmBrowseZlec::MarkedIds(*frmBrowseZlec->grdRachunki, true);
    }
    PrzelewwypatyManyClick(ids);
}

void TfrmMainForm::PrzelewwypatyManyClick(const QList<int>& billIds)
{
    if (billIds.isEmpty()) {
        ShowInformation(
            QStringLiteral("Brak rachunków dla których można by wydrukować przelew wypłaty."));
        return;
    }
    TfrmRepPrzelewy form;
    db::Dataset* bills = form.SourceDataset();
    if (!bills)
        RaiseError(QStringLiteral("Brak zbioru rachunków dla przelewów wypłat."));
    if (!bills->isActive())
        bills->open();
    if (!askTitle(form,
            {QStringLiteral("Przelew wynagrodzenia za prace"), QStringLiteral("zlecone")}, false))
        return;
    ShowPreview();
    noteFirm();
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(int(billIds.size()));
    try {
        for (const int id : billIds) {
            Key_Person = id;
            // Printing whichever bill is current would pay the wrong person.
            if (!bills->locate(QStringLiteral("id"), id))
                RaiseError(QStringLiteral("Nie znaleziono rachunku o numerze identyfikacyjnym %1.")
                               .arg(id));
            form.PreparePrzelewRachunku();
            preview->StepProgress();
        }
    } catch (...) {
        preview->EndProgress();
        throw;
    }
    preview->EndProgress();
    form.ShowBadAccounts();
    if (CurrentFirmOptions.cbxPrzelewOrginal)
        ClosePreview();
    else
        preview->ShowPages();
}

void TfrmMainForm::buildFirmPopup()
{
    Wy_Firma = new QMenu(this);
    Wy_Firma->setObjectName(QStringLiteral("Wy_Firma"));
    QMenu* basic = Wy_Firma->addMenu(QStringLiteral("Lista &Płac podstawowa"));
    const auto copy = [this](QMenu* menu, QAction* original, void (TfrmMainForm::*handler)()) {
        QAction* action = menu->addAction(original->text());
        ui::on(action, &QAction::triggered, this, handler);
    };
    copy(basic, Odcinkowa1, &TfrmMainForm::ListaPlac1Click);
    copy(basic, Tabelkowapena1, &TfrmMainForm::Tabelkowapena1Click);
    copy(basic, Odcinkowawgskadnikw1, &TfrmMainForm::acnZestawieniaListaplacWgSkladnikowExecute);
    addListItems(Wy_Firma);
    Wy_Firma->addSeparator();
    copy(Wy_Firma, PrzelewPodatku1, &TfrmMainForm::PrzelewPodatku1Click);
    copy(Wy_Firma, mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1,
        &TfrmMainForm::mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click);
    ui::connectGuarded(Wy_Firma, &QMenu::aboutToShow, this, [this] { Wy_FirmaPopup(); });
    tbtFirma = addTool(tbrZestawienia, QStringLiteral("tbtFirma"), QStringLiteral("Firma"),
        QStringLiteral("Wydruki firmowe"), QStyle::SP_FileDialogInfoView);
    tbtFirma->setMenu(Wy_Firma);
    if (auto* button = qobject_cast<QToolButton*>(tbrZestawienia->widgetForAction(tbtFirma)))
        button->setPopupMode(QToolButton::InstantPopup);
}

void TfrmMainForm::Wy_FirmaPopup()
{
    const bool rows = HasPayrollRows();
    const QList<QAction*> items = Wy_Firma->actions();
    for (QAction* action : items)
        action->setEnabled(rows);
    for (QAction* action : std::as_const(AlwaysEnabledListItems))
        action->setEnabled(true);
}
