/*
 * Builds the two dialogs that ask what a bill summary is to cover: one takes a period, contract
 * types and a sort order, the other the types alone. Both get their captions from setUpDialog and
 * fill the centre panel of their base form. The working year and month come from globals read at
 * construction, so a dialog already open does not follow a later change.
 */
#include "contracts/dlgwyzlecone.h"

#include "common/globvar.h"
#include "contracts/typumowy.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The object name is the one thing that differs between the two dialogs here.
void setUpDialog(TfrmDialogSzablon& dialog, const char* name)
{
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowTitle(QStringLiteral("Zestawienie wypłat um. zlec. i o dzieło"));
    dialog.pnlCaption->setText(QStringLiteral("ZESTAWIENIE WYPŁAT"));
    dialog.bbnOK->setText(QStringLiteral("&Wydrukuj"));
}

} // namespace

TfrmDialogWyZlecone::TfrmDialogWyZlecone(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setUpDialog(*this, "frmDialogWyZlecone");
    auto* layout = new QGridLayout(pnlCenter);
    dteOkresOd = ui::named(new ui::DateEdit(pnlCenter), "dteOkresOd");
    dteOkresDo = ui::named(new ui::DateEdit(pnlCenter), "dteOkresDo");
    layout->addWidget(new QLabel(QStringLiteral("Rachunki za okres od :"), pnlCenter), 0, 0);
    layout->addWidget(dteOkresOd, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("do "), pnlCenter), 0, 2);
    layout->addWidget(dteOkresDo, 0, 3);
    frmTypUmowy = new TfrmTypUmowy(pnlCenter);
    layout->addWidget(frmTypUmowy, 1, 0, 1, 4);
    rgrpSortowanie = ui::named(
        new ui::RadioGroup(QStringLiteral("Sortowanie"),
            {QStringLiteral("wg daty rachunku"), QStringLiteral("wg nazwiska")}, 2, pnlCenter),
        "rgrpSortowanie");
    rgrpSortowanie->setItemIndex(0);
    layout->addWidget(rgrpSortowanie, 2, 0, 1, 4);
    const QDate first(A_Rok, A_Miesiac, 1);
    dteOkresOd->setDate(first);
    // The last day is found from the next month's first: for February 2024, 1 February becomes 1
    // March, then 29 February. No month length needs to be known.
    dteOkresDo->setDate(first.addMonths(1).addDays(-1));
    frmTypUmowy->SetYear(A_Rok);
    ui::connectGuarded(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
        [this] { emit helpRequested(147); });
}

TfrmDialogWyZleconeTyp::TfrmDialogWyZleconeTyp(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setUpDialog(*this, "frmDialogWyZleconeTyp");
    auto* layout = new QVBoxLayout(pnlCenter);
    frmTypUmowy = new TfrmTypUmowy(pnlCenter);
    layout->addWidget(frmTypUmowy);
    frmTypUmowy->SetYear(A_Rok);
}
