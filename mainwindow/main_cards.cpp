/*
 * Prints cards and statements for the employees marked in the employee register. A command handler
 * picks a card kind and the request shown when nobody is marked; PrintCardForMarked wraps the card
 * printing in a callback, and PrintForMarked checks the marks, opens the preview, runs the
 * callback and shows the pages. The pages are collected in the shared frmWydruku. The monthly ZUS
 * statement takes the same preview steps without asking for marks.
 */
#include "common/forms/qvinfowindow.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "reports/print/cardprint.h"
#include "reports/print/monthlists.h"

#include <QScopeGuard>

// The report name must be a feminine noun phrase, as it completes "ma być wydrukowana ": "Karta
// Urlopowa" gives "... wydrukowana Karta Urlopowa" and then the marking hint.
QString TfrmMainForm::MarkingMessage(const QString& report)
{
    return QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana ")
        + report + MarkingHint();
}

reportprint::CardRun TfrmMainForm::PrintForMarked(
    const QString& missingMark, const std::function<reportprint::CardRun(const QList<int>&)>& print)
{
    const QList<int> marked = MarkedEmployees();
    // A closed register also gives an empty list, so past this check frmBrowsePerson is not null
    // and can be dereferenced below. The empty run returned here carries no incomplete cards for
    // the caller to report.
    if (marked.isEmpty()) {
        ShowInformation(missingMark);
        return {};
    }
    // The print callback and ShowPages both use frmWydruku, so the preview has to be asked for
    // before either of them.
    ShowPreview();
    reportprint::CardRun run;
    {
        // The register's row is kept: a card may read the employee table the
        // register shows.
        db::Dataset* persons = frmBrowsePerson->DBPersonGrid->dataset();
        // Only an open dataset is asked for its bookmark. The guard tests the dataset and the
        // bookmark again, since printing may have closed or reloaded the table.
        const db::Bookmark kept = persons->isActive() ? persons->bookmark() : db::Bookmark();
        // Runs at the end of the inner block, also when print throws, so the register is back on
        // its row before the pages are shown.
        const auto restore = qScopeGuard([&] {
            if (persons->isActive() && persons->bookmarkValid(kept))
                persons->gotoBookmark(kept);
        });
        run = print(marked);
    }
    frmWydruku->ShowPages();
    return run;
}

reportprint::CardRun TfrmMainForm::PrintCardForMarked(
    reportprint::EmployeeCard card, const QString& missingMark)
{
    // Only the card kind is captured; frmWydruku is a global read when the callback runs, which is
    // after ShowPreview.
    return PrintForMarked(missingMark,
        [card](const QList<int>& ids) { return reportprint::PrintCards(*frmWydruku, card, ids); });
}

void TfrmMainForm::buildCardItems()
{
    commandAction(
        Command::SalaryCard, "acnKartaWynagrodzen", [this] { KartotekaPracownika1Click(); });
    commandAction(Command::CollectiveTaxCard, "acnZestawPracKartaWynZbiorczaEtat",
        [this] { acnZestawPracKartaWynZbiorczaEtatExecute(); });
    commandAction(Command::ContractTaxCard, "acnZestawPracKartaWynZbiorcczaZlec",
        [this] { acnZestawPracKartaWynZbiorcczaZlecExecute(); });
    commandAction(
        Command::OtherIncomeTaxCard, "acnInnePrzychody", [this] { InnePrzychody1Click(); });
    commandAction(Command::MonthGridTaxCard, "acnKartaPodatkowaMiesiace",
        [this] { KartotekaPodatkowa1Click(); });
    commandAction(
        Command::SicknessBenefitCard, "acnKartaZasilkowa", [this] { KartotekaZasikowa1Click(); });
    commandAction(Command::FamilyBenefitCard, "acnKartaZasRodz", [this] { budetowa1Click(); });
    commandAction(
        Command::MonthlyWorkingTime, "acnEwidencjaMiesieczna", [this] { Miesiczna2Click(); });
    commandAction(Command::YearlyWorkingTime, "acnEwidencjaRoczna", [this] { Roczna1Click(); });
    commandAction(Command::LeaveCard, "acnKartaUrlopowa", [this] { Kartotekaurlopowa1Click(); });
    commandAction(Command::EmployeeZusStatement, "acnZestawienieSkladekZUS",
        [this] { Zestawienie_skadekZUSClick(); });
    commandAction(Command::CollectedZusStatement, "acnZestawieniePobranychSkladekZUS",
        [this] { ZestawieniepobranychskadekZUS1Click(); });
    commandAction(Command::StoredPersonalData, "acnDanepracownikawsystemie",
        [this] { Danepracownikawsystemie1Click(); });
}

void TfrmMainForm::KartotekaPracownika1Click()
{
    // The request to mark names the card this command prints, the salary card.
    PrintCardForMarked(
        reportprint::EmployeeCard::Salary, MarkingMessage(QStringLiteral("Karta Wynagrodzeń")));
}

// The four tax cards share the request text "Karta Podatkowa"; only the EmployeeCard value tells
// them apart.
void TfrmMainForm::acnZestawPracKartaWynZbiorczaEtatExecute()
{
    PrintCardForMarked(reportprint::EmployeeCard::CollectiveTax,
        MarkingMessage(QStringLiteral("Karta Podatkowa")));
}

void TfrmMainForm::acnZestawPracKartaWynZbiorcczaZlecExecute()
{
    PrintCardForMarked(
        reportprint::EmployeeCard::ContractTax, MarkingMessage(QStringLiteral("Karta Podatkowa")));
}

void TfrmMainForm::InnePrzychody1Click()
{
    PrintCardForMarked(reportprint::EmployeeCard::OtherIncomeTax,
        MarkingMessage(QStringLiteral("Karta Podatkowa")));
}

void TfrmMainForm::KartotekaPodatkowa1Click()
{
    PrintCardForMarked(
        reportprint::EmployeeCard::MonthGridTax, MarkingMessage(QStringLiteral("Karta Podatkowa")));
}

// The sickness and family benefit cards share one request text in the same way.
void TfrmMainForm::KartotekaZasikowa1Click()
{
    PrintCardForMarked(reportprint::EmployeeCard::SicknessBenefit,
        MarkingMessage(QStringLiteral("Karta Zasiłkowa")));
}

void TfrmMainForm::budetowa1Click()
{
    PrintCardForMarked(reportprint::EmployeeCard::FamilyBenefit,
        MarkingMessage(QStringLiteral("Karta Zasiłkowa")));
}

// The phrase starts in lower case because it continues the sentence begun in MarkingMessage.
void TfrmMainForm::Miesiczna2Click()
{
    PrintCardForMarked(reportprint::EmployeeCard::MonthlyWorkingTime,
        MarkingMessage(QStringLiteral("miesięczna Ewidencja Czasu Pracy")));
}

void TfrmMainForm::Roczna1Click()
{
    PrintCardForMarked(reportprint::EmployeeCard::YearlyWorkingTime,
        MarkingMessage(QStringLiteral("roczna Ewidencja Czasu Pracy")));
}

void TfrmMainForm::Kartotekaurlopowa1Click()
{
    // PrintCardForMarked has already shown the pages when it returns, so the warning below follows
    // the printout. The other card handlers here drop the returned run.
    const reportprint::CardRun run = PrintCardForMarked(
        reportprint::EmployeeCard::Leave, MarkingMessage(QStringLiteral("Karta Urlopowa")));
    // A card printed as far as it could be filled must not pass for a whole one.
    if (!run.incomplete.isEmpty()) {
        TQvInfoWindow info;
        info.SetCaption(QStringLiteral("Karta Urlopowa"));
        info.SetIconType(itWarning);
        info.SetText(QStringLiteral(
            "Karty urlopowe tych pracowników wydrukowano niepełne. Proszę sprawdzić ich dane."));
        info.SetInfo(run.incomplete);
        info.SetShowInfo(true);
        info.Execute();
    }
}

void TfrmMainForm::Zestawienie_skadekZUSClick()
{
    PrintCardForMarked(reportprint::EmployeeCard::ZusStatement,
        MarkingMessage(QStringLiteral("Zestawienie Składek ZUS")));
}

void TfrmMainForm::ZestawieniepobranychskadekZUS1Click()
{
    // The statement's data context holds from the command on, marked or not.
    BrowseKind = bkRepZesPers_ZUS;
    // An empty report name leaves "wydrukowana " directly before the hint, and the replacement
    // turns it into "wydrukowane Zestawienie", the neuter form. It matches the exact wording of
    // MarkingMessage, trailing space included: change that text and the statement's name drops out
    // of the request.
    QString message = MarkingMessage(QString());
    message.replace(QStringLiteral("wydrukowana "), QStringLiteral("wydrukowane Zestawienie"));
    PrintCardForMarked(reportprint::EmployeeCard::CollectedZusStatement, message);
}

void TfrmMainForm::ZestawiwnieskadekZUSzLP1Click()
{
    // No employees are passed on, so neither the marks nor the register's row matter here.
    ShowPreview();
    reportprint::PrintMonthZusStatement(*frmWydruku);
    frmWydruku->ShowPages();
}

void TfrmMainForm::Danepracownikawsystemie1Click()
{
    // Written out in full because MarkingMessage has the feminine "wydrukowana"; the hint is also
    // asked for with CrLf line ends.
    PrintCardForMarked(reportprint::EmployeeCard::StoredPersonalData,
        QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane "
                       "Zestawienie.")
            + MarkingHint(MarkingHintLines::CrLf));
}
