/*
 * Lets the user tick which payroll lists to add up; each click rechecks the three boxes, and the
 * OK button inherited from the dialog base is enabled while at least one is ticked.
 */
#include "reports/lists/dlglistywyplat.h"

#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QVBoxLayout>

TfrmDialogListyWyplat::TfrmDialogListyWyplat(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDialogListyWyplat"));
    setWindowTitle(QStringLiteral("Listy płac"));
    pnlCaption->setText(QStringLiteral("WYBÓR LISTY PŁAC"));
    auto* layout = new QVBoxLayout(pnlCenter);
    chbPodstawowa = ui::checkBox(pnlCenter, "chbPodstawowa", QStringLiteral("Podstawowa"));
    chbDodatkowa = ui::checkBox(pnlCenter, "chbDodatkowa", QStringLiteral("Dodatkowa"));
    chbZasilkowa = ui::checkBox(pnlCenter, "chbZasilkowa", QStringLiteral("Zasiłkowa"));
    for (QCheckBox* box : {chbPodstawowa, chbDodatkowa, chbZasilkowa}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    }
    // setChecked does not emit clicked, so CheckBoxClick does not run here and the OK button keeps
    // the state the base gave it.
    chbPodstawowa->setChecked(true);
    setFixedSize(300, 190);
}

void TfrmDialogListyWyplat::CheckBoxClick()
{
    bbnOK->setEnabled(
        chbPodstawowa->isChecked() || chbDodatkowa->isChecked() || chbZasilkowa->isChecked());
}
