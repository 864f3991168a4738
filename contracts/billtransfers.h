#pragma once

#include "reports/print/transferprint.h"

#include <QList>

class TfrmWydruku;

// The payout transfers of bills. Made before the title is asked, so that a
// firm without its bills' data hears so first.
class BillPayoutTransfers {
public:
    // Opens the bills the orders read (those of the BrowseKind in force);
    // throws "Brak zbioru rachunków dla przelewów wypłat." without them.
    BillPayoutTransfers();

    // The payout orders of the bills `billIds`, in this order. A bill that
    // is no longer there stops the run: printing whichever bill is current
    // would pay the wrong person.
    reportprint::TransferRun Print(
        TfrmWydruku& preview, const QList<int>& billIds, const reportprint::TransferTitle& title);

private:
    reportprint::TransferOrders orders_;
    db::Dataset* bills_ = nullptr;
};
