#pragma once

class TfrmWydruku;

// The firm's printouts of the working month (A_Rok, A_Miesiac): each adds
// its report to the preview and returns the pages added.
namespace reportprint {

// The ZUS contributions of the month's payroll lists.
int PrintMonthZusStatement(TfrmWydruku& preview);

} // namespace reportprint
