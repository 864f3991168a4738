/*
 * Prints transfer orders into a preview: one loop calls back to prepare each order, and the salary
 * and tax entry points supply that callback along with the firm's option for original forms. The
 * period comes from the globals A_Miesiac and A_Rok, which also choose the declaration names in
 * the titles and in the filter. A blank order bypasses the loop and goes straight to the form's
 * editor.
 */
#include "reports/print/transferprint.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "platform/db/dataset.h"
#include "platform/ui/form.h"

namespace reportprint {

TransferOrders::TransferOrders()
    : form_(std::make_unique<TfrmRepPrzelewy>())
{
}

TransferOrders::~TransferOrders() = default;

TransferRun TransferOrders::print(TfrmWydruku& preview, const TransferTitle& title, int count,
    const std::function<void(int)>& prepare, bool printed)
{
    // The preview may already hold pages, so the run counts its own by difference: 3 before and 8
    // after give 5.
    const int before = preview.PageCount();
    form_->Przelew->Pozostale.Tytulem = title.title;
    form_->Przelew->Pozostale.Data = title.date;
    NoteOpenFirm();
    {
        // The inner block ends the progress before the bad accounts are shown.
        PreviewProgress progress(preview, count);
        for (int i = 0; i < count; ++i) {
            prepare(i);
            progress.step();
        }
    }
    form_->ShowBadAccounts();
    return {preview.PageCount() - before, form_->BadAccounts(), printed};
}

namespace {

QString periodText()
{
    // The month is not padded: March 2007 reads "3/2007".
    return QStringLiteral("%1/%2").arg(A_Miesiac).arg(A_Rok);
}

} // namespace

QStringList SalaryTransferTitleLines()
{
    return {QStringLiteral("Przelew wynagrodzenia za m-c ") + periodText()};
}

QStringList TaxTransferTitleLines(TaxTransferKind kind)
{
    const bool pit4 = kind == TaxTransferKind::Pit4;
    return {QStringLiteral("PDOF za m-c ") + periodText(),
        A_Rok > 2006 ? (pit4 ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 8AR"))
                     : (pit4 ? QStringLiteral("PIT - 4") : QStringLiteral("PIT - 8a"))};
}

TransferRun PrintSalaryTransfers(TfrmWydruku& preview, const QList<int>& ids,
    const TransferTitle& title, const SalaryLists& lists)
{
    // Must stand before `orders`, whose form is made for the kind in force at that moment.
    const ScopedBrowseKind employees(bkPerson);
    TransferOrders orders;
    return orders.print(
        preview, title, int(ids.size()),
        [&](int i) {
            // The preparation gets no id, so the employee is handed over in this global first.
            Key_Person = ids[i];
            orders.form().PreparePrzelewPracownika(lists.basic, lists.additional, lists.benefit);
        },
        CurrentFirmOptions.cbxPrzelewOrginal);
}

TransferRun PrintTaxTransfer(TfrmWydruku& preview, TaxTransferKind kind, const TransferTitle& title,
    const Pit4RRecalculation& recalculated)
{
    TransferOrders orders;
    // Only a PIT-4 order can be reported as printed; the PIT-8A one reports false whatever the
    // option says.
    const bool pit4 = kind == TaxTransferKind::Pit4;
    return orders.print(
        preview, title, 1,
        [&](int) {
            if (pit4)
                orders.form().PreparePrzelewPIT4(recalculated);
            else
                orders.form().PreparePrzelewPIT8A();
        },
        pit4 && CurrentFirmOptions.cbxPrzelewOrginal);
}

bool HasPit8ATransferDeclaration(db::Dataset& headers)
{
    headers.close();
    headers.setFilter(A_Rok < 2007
            ? QStringLiteral("(Nazwa = 'Deklaracja PIT - 8a') and (ROK = %1) and (Miesiac = %2)")
                  .arg(A_Rok)
                  .arg(A_Miesiac)
            : QStringLiteral("(Nazwa = 'Deklaracja PIT - 8AR') and (ROK = %1)").arg(A_Rok));
    headers.setFiltered(true);
    headers.open();
    return !headers.isEmpty();
}

bool PrintBlankTransfer()
{
    TfrmRepPrzelewy form;
    return form.EditPrzelew() == int(ui::ModalResult::OK);
}

} // namespace reportprint
