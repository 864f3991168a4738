/*
 * Prepares one transfer order per bill id by moving the order form's own bill dataset to that
 * bill. The constructor finds and opens the dataset, and Print feeds the bills in by index.
 */
#include "contracts/billtransfers.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"

BillPayoutTransfers::BillPayoutTransfers()
    : bills_(orders_.form().SourceDataset())
{
    if (!bills_)
        RaiseError(QStringLiteral("Brak zbioru rachunków dla przelewów wypłat."));
    if (!bills_->isActive())
        bills_->open();
}

reportprint::TransferRun BillPayoutTransfers::Print(
    TfrmWydruku& preview, const QList<int>& billIds, const reportprint::TransferTitle& title)
{
    return orders_.print(
        preview, title, int(billIds.size()),
        [&](int i) {
            const int id = billIds[i];
            // Key_Person carries the bill's id here and is set before the search, so it keeps that
            // id even when the bill is not found and the run stops.
            Key_Person = id;
            if (!bills_->locate(QStringLiteral("id"), id))
                RaiseError(QStringLiteral("Nie znaleziono rachunku o numerze identyfikacyjnym %1.")
                               .arg(id));
            orders_.form().PreparePrzelewRachunku();
        },
        CurrentFirmOptions.cbxPrzelewOrginal);
}
