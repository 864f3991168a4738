/*
 * Offers the work codes as a two-level tree and returns the chosen code in KodPracy. A single flat
 * list, built on first use, supplies the rows; the constructor turns it into groups and children
 * and stores each id in its item. Showing the dialog selects the item matching the incoming
 * KodPracy, and confirming writes the new code back only when a child item is current. The caller
 * therefore sets KodPracy before showing the dialog and reads it after a Yes result.
 */
#include "hr/dictionaries/dlgkodpracy.h"

#include "common/msgbox.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QHeaderView>
#include <QVBoxLayout>

// The list is built once and shared, so the returned reference stays valid for the rest of the
// program. Each group row must stand directly before its codes, because the tree is built in a
// single pass over this order.
const QList<WorkCodeRow>& WorkCodeRows()
{
    // The wording of the act's lists is not repeated here, apart from code
    // 101: every other code names its list and position.
    static const QList<WorkCodeRow> rows = [] {
        QList<WorkCodeRow> list;
        list.append({1, 0, QStringLiteral("1 - prace w szczególnych warunkach")});
        for (int position = 1; position <= 40; ++position) {
            // A code is its group's hundred plus the position: position 2 gives 102 and the text
            // "102 - załącznik nr 1, poz. 2", and the last position, 40, gives 140.
            const int code = 100 + position;
            list.append({code, 1,
                code == 101
                    ? QStringLiteral("101 - prace bezpośrednio przy przeróbce "
                                     "mechanicznej węgla oraz rud metali lub ich "
                                     "wzbogacaniu")
                    : QStringLiteral("%1 - załącznik nr 1, poz. %2").arg(code).arg(position)});
        }
        list.append({2, 0, QStringLiteral("2 - prace o szczególnym charakterze")});
        // The second group follows the same pattern, from 201 at position 1 to 224 at position 24.
        for (int position = 1; position <= 24; ++position)
            list.append({200 + position, 2,
                QStringLiteral("%1 - załącznik nr 2, poz. %2").arg(200 + position).arg(position)});
        return list;
    }();
    return rows;
}

TfrmDlgKodPracy::TfrmDlgKodPracy(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgKodPracy"));
    setWindowTitle(QStringLiteral("Kod tytułu ubezpieczenia"));
    pnlCaption->setText(QStringLiteral("Kod pracy :"));
    auto* layout = new QVBoxLayout(pnlCenter);
    tvKodPracy = ui::named(new QTreeWidget(pnlCenter), "tvKodPracy");
    tvKodPracy->setHeaderHidden(true);
    tvKodPracy->setColumnCount(1);
    tvKodPracy->setMouseTracking(true);
    tvKodPracy->setMinimumWidth(400);
    tvKodPracy->setMinimumHeight(320);
    QTreeWidgetItem* group = nullptr;
    for (const WorkCodeRow& row : WorkCodeRows()) {
        // A row with parent 0 becomes a top-level item, and later rows hang under the latest such
        // item. The parent number itself is not looked up, so a code listed before its group would
        // land in the wrong place.
        auto* item = row.parent == 0 ? new QTreeWidgetItem(tvKodPracy) : new QTreeWidgetItem(group);
        item->setText(0, row.opis);
        item->setData(0, Qt::UserRole, row.id);
        if (row.parent == 0)
            group = item;
    }
    tvKodPracy->expandAll();
    layout->addWidget(tvKodPracy);
    // Without a result of its own the button cannot close the dialog; bbnOKClick sets Yes once a
    // code has been accepted.
    bbnOK->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgKodPracy::bbnOKClick);
    // The base class's FormShow is called by name because this class's FormShow only selects the
    // item and does not call it.
    onShow = [this] {
        TfrmDialogSzablon::FormShow();
        FormShow();
    };
    resize(520, 460);
}

void TfrmDlgKodPracy::FormShow()
{
    // The iterator walks groups and codes alike and stops at the first match. When no id matches,
    // as with the default 0, the selection is left as it is.
    for (QTreeWidgetItemIterator it(tvKodPracy); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == KodPracy) {
            tvKodPracy->setCurrentItem(*it);
            tvKodPracy->scrollToItem(*it);
            return;
        }
    }
}

int TfrmDlgKodPracy::CurrentId() const
{
    const QTreeWidgetItem* item = tvKodPracy->currentItem();
    // On a group row this gives the group's id, 1 or 2, so a non-zero result alone does not prove
    // that a code is selected.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmDlgKodPracy::bbnOKClick()
{
    const QTreeWidgetItem* item = tvKodPracy->currentItem();
    // A group (1 or 2) is no code the payroll or the ZUS documents know: the
    // dialog refuses it instead of storing it.
    if (!item || !item->parent()) {
        ShowInformation(QStringLiteral("Proszę wybrać kod pracy, a nie grupę kodów."));
        return;
    }
    // KodPracy changes only here, so a refused or cancelled choice leaves the caller's code
    // untouched.
    KodPracy = CurrentId();
    setModalResult(ui::ModalResult::Yes);
}
