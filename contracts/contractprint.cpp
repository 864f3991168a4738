/*
 * Prints contract documents, bills and two bill summaries into a preview that the given opener
 * supplies. The documents and bills share one path: a single report form is set on each id in turn
 * through a callback, and addEach adds its report to the preview before the next id replaces the
 * data. The summaries fill their form once, and the preview is opened only if bills were found.
 */
#include "contracts/contractprint.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "contracts/reprachunek.h"
#include "contracts/repzestzlecen.h"
#include "platform/ui/formkit.h"
#include "rtf/repdziel.h"
#include "rtf/repumowazlec.h"

#include <algorithm>

namespace {

// Adds one report per id to the preview, `fill` standing the form on the id
// first; the progress window goes also when a report fails.
template <class Fill, class Report>
int addEach(const QList<int>& ids, TfrmWydruku& preview, Report& report, const Fill& fill)
{
    {
        // The inner block ends the progress window's life before ShowPages runs.
        PreviewProgress progress(preview, int(ids.size()));
        for (const int id : ids) {
            // One report object serves the whole list, so it must be filled and added in the same
            // pass. For ids 7 and 9 with 9 missing, 7 is already added when the error leaves the
            // loop, and ShowPages is not reached.
            fill(id);
            preview.AddReport(report);
            progress.step();
        }
    }
    preview.ShowPages();
    return int(ids.size());
}

template <class Form> int printContractsOf(const QList<int>& ids, const PreviewOpener& open)
{
    TfrmWydruku& preview = open();
    ui::FormPtr<Form> form(ui::createForm<Form>(nullptr));
    NoteOpenFirm();
    db::Dataset& contracts = form->Contracts();
    return addEach(ids, preview, form->QuickRep1, [&](int id) {
        if (!contracts.locate(QStringLiteral("id"), id))
            RaiseError(
                QStringLiteral("Nie znaleziono umowy o numerze identyfikacyjnym %1.").arg(id));
        form->FormActivate();
    });
}

bool anyType(const std::array<bool, 13>& types)
{
    return std::ranges::any_of(types, [](bool on) { return on; });
}

// Shows the summary when it found bills.
bool showSummary(TfrmRepZestZlecenBase& form, const PreviewOpener& open)
{
    // A caller that skipped FormActivate because of its request also ends here, with nothing
    // collected.
    if (form.mmtUmowyAndRach.isEmpty())
        return false;
    TfrmWydruku& preview = open();
    preview.AddReport(form.QuickRep1);
    preview.ShowPages();
    return true;
}

} // namespace

int printContracts(ContractDocument kind, const QList<int>& ids, const PreviewOpener& preview)
{
    return kind == ContractDocument::Mandate ? printContractsOf<TfrmRepUmowaZlec>(ids, preview)
                                             : printContractsOf<TfrmRepDzielo>(ids, preview);
}

BillPrint printBills(const QList<int>& ids, bool specificWork, const PreviewOpener& open)
{
    TfrmWydruku& preview = open();
    TfrmRepRachunek form;
    NoteOpenFirm();
    db::Dataset& bills = form.Bills();
    if (!bills.isActive())
        bills.open();
    BillPrint result;
    result.printed = addEach(ids, preview, form.QuickRep1, [&](int id) {
        // Printing whichever bill is current would show another bill.
        if (!bills.locate(QStringLiteral("id"), id))
            RaiseError(
                QStringLiteral("Nie znaleziono rachunku o numerze identyfikacyjnym %1.").arg(id));
        if (specificWork)
            form.SetDzieloCaptions();
        form.FormActivate();
    });
    // The form lives through the whole run, so its list is read after the last bill.
    result.incomplete = form.Incomplete;
    return result;
}

bool printBillTable(const BillSummaryRequest& request, const PreviewOpener& preview)
{
    TfrmRepZestZlecen form;
    form.DataOd = request.from;
    form.DataDo = request.to;
    form.Typy = request.types;
    form.Sortowanie = request.sort;
    NoteOpenFirm();
    // Equal dates pass as a period of one day; a reversed pair leaves the form unfilled.
    if (request.from.isValid() && request.to.isValid() && request.from <= request.to
        && anyType(request.types))
        form.FormActivate();
    return showSummary(form, preview);
}

bool printDepartmentSums(const BillSummaryRequest& request, const PreviewOpener& preview)
{
    TfrmRepZestZlecenDzialu form;
    form.DataOd = request.from;
    form.DataDo = request.to;
    form.Typy = request.types;
    NoteOpenFirm();
    if (anyType(request.types))
        form.FormActivate();
    return showSummary(form, preview);
}
