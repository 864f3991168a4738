/*
 * Prints the firm's lists and summaries into the preview and returns how many pages each added.
 * Each function follows one pattern inside pagesAdded: create the report form, give it its inputs,
 * prepare it, hand its QuickRep1 to the preview. The forms live only inside that call, so the
 * preview must be done with a report when AddReport returns. The order of the preparing calls
 * differs from form to form and belongs to each form's own protocol.
 */
#include "reports/print/monthlists.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "reports/cards/repzestskladek.h"
#include "reports/lists/replistaplac.h"
#include "reports/lists/replistaplacdodat.h"
#include "reports/lists/replistapotracen.h"
#include "reports/lists/replistapracownikow.h"
#include "reports/lists/replistawgskladnikow.h"
#include "reports/lists/replistazasilkowa.h"
#include "reports/lists/repzesks.h"
#include "reports/lists/rptzobnizonakch.h"
#include "reports/worktime/repobety2.h"

namespace reportprint {

namespace {

// The pages `print` adds to `preview`.
template <class Print> int pagesAdded(TfrmWydruku& preview, Print print)
{
    // Counted as a difference, since the preview may already hold pages: 3 before and 8 after give
    // 5.
    const int before = preview.PageCount();
    print();
    return preview.PageCount() - before;
}

// A list in one of its layouts; the benefit lists leave the firm's number as
// it is.
template <class Form>
int printList(TfrmWydruku& preview, const QString& department, bool firm = true)
{
    return pagesAdded(preview, [&] {
        Form form;
        if (firm)
            NoteOpenFirm();
        // Set before FormActivate, so the name is in place when the form prepares itself.
        form.DepartmentText = department;
        form.FormActivate();
        // Decided at compile time for each form type: a form with PrepareFirstList has it called
        // after FormActivate and before its report is added, the others compile without the call.
        if constexpr (requires { form.PrepareFirstList(); })
            form.PrepareFirstList();
        preview.AddReport(form.QuickRep1);
    });
}

} // namespace

// Each list value maps to a form type of its own, all run by printList. A value outside the
// enumeration adds nothing and returns 0.
int PrintMonthList(TfrmWydruku& preview, MonthList list, const QString& department)
{
    switch (list) {
    case MonthList::PayrollSlips:
        return printList<TfrmRepListaPlac>(preview, department);
    case MonthList::PayrollTable:
        return printList<TfrmRepListaPlacPelnaTabelka>(preview, department);
    case MonthList::AdditionalSlips:
        return printList<TfrmRepListaPlacPelnaDodatOdcin>(preview, department);
    case MonthList::AdditionalTable:
        return printList<TfrmRepListaPlacPelnaDodatTabelka>(preview, department);
    case MonthList::BenefitSlips:
        return printList<TfrmRepListaZasilkowaOdcinkowa>(preview, department, false);
    case MonthList::BenefitTable:
        return printList<TfrmRepListaZasilkowa>(preview, department, false);
    case MonthList::DeductionSlips:
        return printList<TfrmRepListaPotracOdcinkowa>(preview, department);
    case MonthList::DeductionTable:
        return printList<TfrmRepListaPotracenTabelka>(preview, department);
    case MonthList::AllowanceSlips:
        return printList<TfrmRepListaDodatkowOdcinkowa>(preview, department);
    case MonthList::AllowanceTable:
        return printList<TfrmRepListaDodatkowTabelka>(preview, department);
    }
    return 0;
}

int PrintMonthZusStatement(TfrmWydruku& preview)
{
    return pagesAdded(preview, [&] {
        TfrmZestawienieSkladekZusLista statement;
        NoteOpenFirm();
        PreviewProgress progress(preview, 1);
        statement.FormActivate();
        preview.AddReport(statement.QuickRep1);
    });
}

int PrintEmployeeList(TfrmWydruku& preview, const QList<int>& ids, const QString& department)
{
    return pagesAdded(preview, [&] {
        // The ids go in through the constructor and no separate preparation follows, so only the
        // department's name is left to set before the report is added.
        TfrmRepListaPracownikow form(ids);
        form.DepartmentText = department;
        NoteOpenFirm();
        preview.AddReport(form.QuickRep1);
    });
}

int PrintPayoutSummary(TfrmWydruku& preview, const TfrmRepWynagrodzenia::Lists& lists)
{
    return pagesAdded(preview, [&] {
        TfrmRepWynagrodzenia form(lists);
        NoteOpenFirm();
        form.FormActivate();
        preview.AddReport(form.QuickRep1);
    });
}

int PrintAccountingSummary(TfrmWydruku& preview, int listKind, bool wholeYear)
{
    return pagesAdded(preview, [&] {
        TfrmRepZestawienieKsiegowe form;
        // Must come before FormActivate, which chooses the title by the list kind.
        form.ListKind = listKind;
        form.FormActivate();
        NoteOpenFirm();
        // The single month is added without asking whether it has rows, unlike the months of the
        // yearly run.
        if (!wholeYear) {
            form.PrepareMiesiac();
            preview.AddReport(form.QuickRep1);
            form.qryEtaty.close();
            return;
        }
        // One form serves all twelve months. With rows only in January and March, two reports are
        // added and the other ten months are skipped; the returned count covers both.
        for (int month = 1; month <= 12; ++month) {
            if (!form.PrepareMiesiacNr(month))
                continue;
            preview.AddReport(form.QuickRep1);
            // The report's figures come from qryEtaty, so it is closed only after the report is
            // added and before the next month is prepared.
            form.qryEtaty.close();
        }
    });
}

// Selects a constant and stops at the first row found, so the cost does not grow with the year's
// rows. No row gives a null scalar and so false; a missing "YD" session also gives false, as it is
// tested before the query runs.
bool YearHasPayrollRows(int year)
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    return session
        && !session
                ->scalar(QStringLiteral("SELECT 1 FROM \"F0001Y&D\" WHERE Rok = :aRok LIMIT 1"),
                    {{QStringLiteral("aRok"), year}}, FirmDbPath)
                .isNull();
}

int PrintAttendanceList(TfrmWydruku& preview, const QList<int>& ids)
{
    return pagesAdded(preview, [&] {
        TfrmRepListaObeciMies2 form(ids);
        NoteOpenFirm();
        // The days are prepared before FormActivate, and mmtDniMies is closed only once the report
        // has been added.
        form.PrepareDni();
        form.FormActivate();
        preview.AddReport(form.QuickRep1);
        form.mmtDniMies.close();
    });
}

int PrintListByItems(TfrmWydruku& preview, db::Dataset* rows)
{
    return pagesAdded(preview, [&] {
        TfrmRepListaOdcinkowaWgSkladnikow form;
        NoteOpenFirm();
        if (rows) {
            // A dataset opened here stays open afterwards; it belongs to the caller, who has to
            // close it.
            if (!rows->isActive())
                rows->open();
            form.FillSkladniki(*rows);
        }
        preview.AddReport(form.QuickRep1);
    });
}

int PrintReducedHealthList(TfrmWydruku& preview)
{
    return pagesAdded(preview, [&] {
        // The constructor already selects the rows for A_Rok and A_Miesiac, so both must be set
        // before this line and no preparing call follows.
        TfrmZObnizonaKCHrpt form;
        PreviewProgress progress(preview, 1);
        preview.AddReport(form.QuickRep1);
    });
}

} // namespace reportprint
