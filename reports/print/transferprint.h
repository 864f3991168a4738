#pragma once

#include "reports/transfers/repprzel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TfrmWydruku;

// The transfer orders of the working month (A_Rok, A_Miesiac).
namespace reportprint {

// What "Informacje na przelewach" asked: the orders' title and date.
struct TransferTitle {
    QString title;
    QDate date;
};

// The payroll lists whose transfer amounts a salary order carries.
struct SalaryLists {
    bool basic = true;
    bool additional = false;
    bool benefit = false;
};

// What a run of orders printed.
struct TransferRun {
    int pages = 0; // pages added to the preview
    // Receivers whose account is missing or no NRB, "name: number"; their
    // orders printed all the same, and the information window listed them.
    QStringList badAccounts;
    // The orders went straight to the printer on the pre-printed form: the
    // preview has nothing to show.
    bool printed = false;
};

// One run of orders: the orders' form made for the data of the BrowseKind
// in force when it is made.
class TransferOrders {
public:
    TransferOrders();
    ~TransferOrders();
    TransferOrders(const TransferOrders&) = delete;
    TransferOrders& operator=(const TransferOrders&) = delete;

    TfrmRepPrzelewy& form() { return *form_; }

    // The firm's number, the title and date, then `count` orders, each
    // prepared by `prepare` (with its index) under the preview's progress;
    // the receivers with a bad account shown after the last.
    TransferRun print(TfrmWydruku& preview, const TransferTitle& title, int count,
        const std::function<void(int)>& prepare, bool printed);

private:
    std::unique_ptr<TfrmRepPrzelewy> form_;
};

// The title lines "Informacje na przelewach" proposes for the working month's
// salary orders and for its tax order of `kind`.
QStringList SalaryTransferTitleLines();
QStringList TaxTransferTitleLines(TaxTransferKind kind);

// The salary orders of the employees `ids`, in this order, each with the
// amounts of `lists` added up over his payroll rows of the month.
TransferRun PrintSalaryTransfers(TfrmWydruku& preview, const QList<int>& ids,
    const TransferTitle& title, const SalaryLists& lists);

// The order of the month's tax advance of the declaration kind `kind`, for
// the register of that kind's declarations the shell has opened; a PIT-4R
// that `recalculated` finds changed is told before its order.
TransferRun PrintTaxTransfer(TfrmWydruku& preview, TaxTransferKind kind, const TransferTitle& title,
    const Pit4RRecalculation& recalculated);

// Whether the working period has the declaration the PIT-8A transfer reads:
// its PIT-8A, from 2007 the year's PIT-8AR. `headers`, the declarations'
// headers, are left open on the filter that found it.
bool HasPit8ATransferDeclaration(db::Dataset& headers);

// A blank order filled in the editor; false when the editor was left
// without printing.
bool PrintBlankTransfer();

} // namespace reportprint
