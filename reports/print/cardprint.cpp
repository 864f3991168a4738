/*
 * Prints employee cards into the preview, one kind per call. PrintCards picks a helper for the
 * kind, the helper creates the card object and describes its steps, and PrintForEmployees runs
 * those steps over the ids. The employee is passed through the global Key_Person, which the steps
 * read when they run. The stored personal data take their own loop, with a new report and the id
 * as an argument.
 */
#include "reports/print/cardprint.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "reports/cards/repkartzasi.h"
#include "reports/cards/repkartzasrodz.h"
#include "reports/cards/repkrpodat.h"
#include "reports/cards/repkrpodat2zb.h"
#include "reports/cards/repkrpodatzb.h"
#include "reports/cards/repkrpodatzbzlec.h"
#include "reports/cards/replispgiod.h"
#include "reports/cards/repurlopy.h"
#include "reports/cards/repwyna.h"
#include "reports/cards/repzestskladek.h"
#include "reports/worktime/repewmi.h"
#include "reports/worktime/repewro.h"

namespace reportprint {

void PrintForEmployees(TfrmWydruku& preview, const QList<int>& ids, const CardSteps& steps)
{
    NoteOpenFirm();
    // Declared before the loop, so the progress also covers the single add after it and ends when
    // the function is left.
    PreviewProgress progress(preview, int(ids.size()));
    for (const int id : ids) {
        // Must precede prepare, which takes no argument and has no other way to learn the
        // employee. After the run Key_Person still holds the last id.
        Key_Person = id;
        steps.prepare();
        if (!steps.addOnce)
            steps.add();
        progress.step();
        // Comes after add, so the report is handed over while the card's data are still open. With
        // addOnce it runs before the add.
        if (steps.close)
            steps.close();
    }
    // For ids 7 and 9 the order is prepare, prepare, add. With an empty list the report is still
    // added once, unprepared.
    if (steps.addOnce)
        steps.add();
}

namespace {

// A card whose preparation is FormActivate and whose close step CloseDataSets.
template <class Card> void printCard(TfrmWydruku& preview, const QList<int>& ids)
{
    // One object serves all the employees, so FormActivate has to work again after CloseDataSets.
    Card card;
    PrintForEmployees(preview, ids,
        {[&] { card.FormActivate(); }, [&] { preview.AddReport(card.QuickRep1); },
            [&] { card.CloseDataSets(); }});
}

// A card prepared by PreparePracownik, without a close step.
template <class Card> void printPreparedCard(TfrmWydruku& preview, const QList<int>& ids)
{
    Card card;
    PrintForEmployees(preview, ids,
        {[&] { card.PreparePracownik(); }, [&] { preview.AddReport(card.QuickRep1); }});
}

QStringList printLeaveCards(TfrmWydruku& preview, const QList<int>& ids)
{
    TfrmRepUrlopy card;
    PrintForEmployees(preview, ids,
        {.prepare = [&] { card.FormActivate(); },
            .add = [&] { preview.AddReport(card.QuickRep1); },
            .addOnce = true});
    // Read only after the run, when every employee's preparation is done and the card still
    // exists.
    return card.Failures();
}

// BrowseKind is shared state: it is set before the first preparation and keeps this value after
// the run.
void printCollectedZus(TfrmWydruku& preview, const QList<int>& ids)
{
    // The statement's data are those of this kind.
    BrowseKind = bkRepZesPers_ZUS;
    printCard<TfrmRepZestSkladek>(preview, ids);
}

// The lambda reads Key_Person at each call, so it gets the id PrintForEmployees has just set.
void printZusStatement(TfrmWydruku& preview, const QList<int>& ids)
{
    TfrmZestawienieSkladekZus statement;
    PrintForEmployees(preview, ids,
        {[&] { statement.PreparePracownik(Key_Person); },
            [&] { preview.AddReport(statement.QuickRep1); }});
}

// Prepared by FormActivate as in printCard, but without a close step, so that template does not
// fit.
void printMonthlyWorkingTime(TfrmWydruku& preview, const QList<int>& ids)
{
    TfrmRepEwidMiesie record;
    PrintForEmployees(preview, ids,
        {[&] { record.FormActivate(); }, [&] { preview.AddReport(record.QuickRep1); }});
}

// A fresh report for each employee: the family members' and the disclosures'
// lines change the layout they print on.
void printStoredPersonalData(TfrmWydruku& preview, const QList<int>& ids)
{
    NoteOpenFirm();
    for (const int id : ids) {
        TfrmRepListaPracownikowGIDO report;
        report.PreparePracownik(id);
        // The report is destroyed at the end of each pass, so the preview must be done with it
        // when AddReport returns.
        preview.AddReport(report.QuickRep1);
    }
}

} // namespace

CardRun PrintCards(TfrmWydruku& preview, EmployeeCard card, const QList<int>& ids)
{
    // The preview may already hold pages: with 12 before and 17 after, the run reports 5.
    const int before = preview.PageCount();
    CardRun run;
    switch (card) {
    case EmployeeCard::Salary:
        printCard<TfrmRepKartaWyn>(preview, ids);
        break;
    case EmployeeCard::CollectiveTax:
        printCard<TfrmRepKartaPodatZbiorcza>(preview, ids);
        break;
    case EmployeeCard::ContractTax:
        printCard<TfrmRepKartaPodatZbiorczaZlec>(preview, ids);
        break;
    case EmployeeCard::OtherIncomeTax:
        printCard<TfrmRepKartaPodat2Zbiorcza>(preview, ids);
        break;
    case EmployeeCard::MonthGridTax:
        printCard<TfrmRepKartaPodat>(preview, ids);
        break;
    case EmployeeCard::SicknessBenefit:
        printPreparedCard<TfrmRepKartaZasilkowa>(preview, ids);
        break;
    case EmployeeCard::FamilyBenefit:
        printPreparedCard<TfrmRepKartaZasRodz>(preview, ids);
        break;
    case EmployeeCard::MonthlyWorkingTime:
        printMonthlyWorkingTime(preview, ids);
        break;
    case EmployeeCard::YearlyWorkingTime:
        printPreparedCard<TfrmRepEwidRoczna>(preview, ids);
        break;
    case EmployeeCard::Leave:
        run.incomplete = printLeaveCards(preview, ids);
        break;
    case EmployeeCard::ZusStatement:
        printZusStatement(preview, ids);
        break;
    case EmployeeCard::CollectedZusStatement:
        printCollectedZus(preview, ids);
        break;
    case EmployeeCard::StoredPersonalData:
        printStoredPersonalData(preview, ids);
        break;
    }
    run.pages = preview.PageCount() - before;
    return run;
}

} // namespace reportprint
