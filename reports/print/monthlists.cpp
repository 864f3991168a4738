#include "reports/print/monthlists.h"

#include "common/wydruku.h"
#include "reports/print/printrun.h"
#include "reports/repzestskladek.h"

namespace reportprint {

int PrintMonthZusStatement(TfrmWydruku& preview)
{
    const int before = preview.PageCount();
    TfrmZestawienieSkladekZusLista statement;
    NoteFirm();
    PreviewProgress progress(preview, 1);
    statement.FormActivate();
    preview.AddReport(statement.QuickRep1);
    return preview.PageCount() - before;
}

} // namespace reportprint
