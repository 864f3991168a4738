#pragma once

#include "reports/lists/repwynagrodzenia.h"

#include <QList>
#include <QString>

class TfrmWydruku;
namespace db {
class Dataset;
}

// The firm's printouts of the working month (A_Rok, A_Miesiac): each adds
// its report to the preview and returns the pages added.
namespace reportprint {

// The month's lists of the payroll rows in their two layouts, headed with
// the department's name.
enum class MonthList {
    PayrollSlips, // "Lista &Płac podstawowa" › "&Odcinkowa"
    PayrollTable, // "Lista &Płac podstawowa" › "&Tabelkowa"
    AdditionalSlips, // "Lista Płac dodatkowa"
    AdditionalTable,
    BenefitSlips, // "Lista &Zasiłkowa"
    BenefitTable,
    DeductionSlips, // "Lista Potrąceń"
    DeductionTable,
    AllowanceSlips, // "Lista Dodatków"
    AllowanceTable,
};
int PrintMonthList(TfrmWydruku& preview, MonthList list, const QString& department);

// The ZUS contributions of the month's payroll lists.
int PrintMonthZusStatement(TfrmWydruku& preview);

// The employees `ids` in surname order, headed with the department's name.
int PrintEmployeeList(TfrmWydruku& preview, const QList<int>& ids, const QString& department);

// What each employee received in cash and by transfer from `lists`.
int PrintPayoutSummary(TfrmWydruku& preview, const TfrmRepWynagrodzenia::Lists& lists);

// "Zestawienie księgowe" of the lists `listKind` (TfrmRepZestawienieKsiegowe::
// ListKind): of the working month, or one report for each month of the
// working year that has rows.
int PrintAccountingSummary(TfrmWydruku& preview, int listKind, bool wholeYear);
// Whether a month of `year` has payroll rows, the only months the yearly
// summary prints.
bool YearHasPayrollRows(int year);

// The month's attendance list of the employees `ids`.
int PrintAttendanceList(TfrmWydruku& preview, const QList<int>& ids);

// The slips by payroll item of `rows`, the month's payroll rows (opened when
// closed); without them the report prints empty.
int PrintListByItems(TfrmWydruku& preview, db::Dataset* rows);

// The employees of every department with a reduced health contribution.
int PrintReducedHealthList(TfrmWydruku& preview);

} // namespace reportprint
