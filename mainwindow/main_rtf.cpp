#include "mainwindow/mainzus.h"

#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/documentprint.h"
#include "rtf/reprtfrep.h"

namespace {

// The register browser; an error when it is not open.
TfrmMyBrowse& openRegister()
{
    if (!frmMyBrowse || !frmMyBrowse->DBbankGrid->dataset())
        RaiseError(QStringLiteral("Rejestr nie jest otwarty."));
    return *frmMyBrowse;
}

// The one row marked in the register, or 0 after telling that one must be.
int singleMarked(const QString& message)
{
    TfrmMyBrowse& browser = openRegister();
    if (browser.DBbankGrid->markedCount() != 1) {
        ShowInformation(message + MarkingHint(MarkingHintLines::BreakBeforeLub));
        return 0;
    }
    return browser.MarkedIds().front();
}

// The rows marked in the register (their `key`), or none after telling that
// some must be.
QList<int> severalMarked(const QString& message, const QString& key = QStringLiteral("ID"))
{
    TfrmMyBrowse& browser = openRegister();
    if (browser.DBbankGrid->markedCount() == 0) {
        ShowInformation(message + MarkingHint());
        return {};
    }
    return browser.MarkedIds(key);
}

// The register shows its kind again on the row it stood on.
void restoreRegister(TBrowseKind kind, const QVariant& current)
{
    BrowseKind = kind;
    if (!frmMyBrowse)
        return;
    frmMyBrowse->SetDataSources();
    db::Dataset* browse = frmMyBrowse->DBbankGrid->dataset();
    if (browse && !browse->isActive())
        browse->open();
    if (browse && current.isValid())
        browse->locate(QStringLiteral("ID"), current);
}

} // namespace

void TfrmMainForm::ConnectRtfDocuments()
{
    commandAction(Command::EmploymentContract, "acnUmowaOPrace", [this] { PenaA41Click(); });
    commandAction(
        Command::ContractTermination, "acnRozwiazanieUmowy", [this] { miRozwUmowy1Click(); });
    commandAction(Command::NoticeOfChangedTerms, "acnWypowiedzenieWarunkow",
        [this] { miWypowWarunkow1Click(); });
    commandAction(
        Command::WorkCertificate, "acnSwiadectwoPracy", [this] { mniZSwiadectwoPracy1Click(); });
    MyBrowseLinks.FillRtfTemplateMenus
        = [](const QString& reportClass, QWidget* owner, const QList<QMenu*>& items,
              const std::function<void()>& onSelect) {
              const TfrmRepRtfRepClass* kind = FindRtfRepClass(reportClass);
              if (!kind)
                  return;
              // The register's own print menu and the main window's two menus of
              // the document offer the same templates.
              QList<QMenu*> menus = items;
              if (frmMainForm)
                  menus += frmMainForm->PersonnelTemplateMenus(BrowseKind);
              FillRtfTemplateMenus(*kind, owner, menus, [onSelect](TExtMenuItem*) { onSelect(); });
          };
}

void TfrmMainForm::acnInneDokumentyExecute(const QList<int>& employees)
{
    if (employees.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany raport.")
            + MarkingHint());
        return;
    }
    printEmployeeDocuments(employees, ChosenTemplate(), previewOpener());
}

void TfrmMainForm::acnZestawZaswiadczenieExecute(const QList<int>& employees)
{
    if (employees.size() != 1) {
        ShowInformation(QStringLiteral("Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma "
                                       "być wydrukowane Zaświadczenie o Zarobkach")
            + MarkingHint());
        return;
    }
    const QString file = ChosenTemplate();
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> dialog = EarningsCertificateDialog(employees.front());
    if (dialog->showModal() == ui::ModalResult::OK)
        printEarningsCertificate(employees.front(), file, std::move(dialog), previewOpener());
}

void TfrmMainForm::PenaA41Click()
{
    const QList<int> contracts = severalMarked(
        QStringLiteral(
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana umowa o pracę"),
        QStringLiteral("IDKey"));
    if (!contracts.isEmpty())
        printEmploymentContracts(contracts, ChosenTemplate(), previewOpener());
}

void TfrmMainForm::miRozwUmowy1Click()
{
    if (const int document = singleMarked(
            QStringLiteral("Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma być "
                           "wydrukowane rozwiązanie umowy")))
        printContractNotice(ContractNotice::Termination, document, ChosenTemplate());
}

void TfrmMainForm::miWypowWarunkow1Click()
{
    if (const int document = singleMarked(
            QStringLiteral("Proszę zaznaczyć TYLKO JENDEGO pracownika dla którego ma być "
                           "wydrukowane wypowiedzenie warunków.")))
        printContractNotice(ContractNotice::ChangedTerms, document, ChosenTemplate());
}

void TfrmMainForm::mniZSwiadectwoPracy1Click()
{
    const QList<int> certificates = severalMarked(QStringLiteral(
        "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane świadectwo pracy"));
    if (certificates.isEmpty() || A_Rok < 2003)
        return;
    const QString file = ChosenTemplate();
    const TBrowseKind kind = BrowseKind;
    db::Dataset& rows = *frmMyBrowse->DBbankGrid->dataset();
    const db::Field* id = rows.findField(QStringLiteral("ID"));
    const QVariant current = rows.isActive() && !rows.eof()
        ? QVariant(id && !id->isNull() ? id->asInteger() : 0)
        : QVariant();
    try {
        printWorkCertificates(certificates, file, previewOpener());
    } catch (...) {
        restoreRegister(kind, current);
        throw;
    }
    restoreRegister(kind, current);
}
