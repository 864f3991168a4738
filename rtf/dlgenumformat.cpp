/*
 * Shows six numbering styles as radio items in a modal dialog and converts between the caller's
 * style number and the item's position.
 */
#include "rtf/dlgenumformat.h"

#include "platform/ui/formkit.h"

#include <QVBoxLayout>

TfrmDlgEnumFormat::TfrmDlgEnumFormat(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgEnumFormat"));
    setWindowTitle(QStringLiteral("Edytor"));
    pnlCaption->setText(QStringLiteral("WYPUNKTOWANIE"));
    auto* layout = new QVBoxLayout(pnlCenter);
    Numbering = ui::named(
        new ui::RadioGroup(QStringLiteral(" Numeracja : "),
            {QStringLiteral("Kulka"), QStringLiteral("Cyfry arabskie"),
                QStringLiteral("Małe litery"), QStringLiteral("Duże litery"),
                QStringLiteral("Małe cyfry rzymskie"), QStringLiteral("Duże cyfry rzymskie")},
            2, pnlCenter),
        "Numbering");
    layout->addWidget(Numbering);
    resize(380, 230);
}

int ExecuteEnumFormatDialog(int numbering)
{
    ui::FormPtr<TfrmDlgEnumFormat> dialog(ui::createForm<TfrmDlgEnumFormat>(nullptr));
    // Styles count from 1 and items from 0: style 3 selects item 2, and item 2 comes back as 3.
    dialog->Numbering->setItemIndex(numbering - 1);
    // A result other than Yes, or no item selected, gives the caller's number back.
    if (dialog->showModal() != ui::ModalResult::Yes || dialog->Numbering->itemIndex() < 0)
        return numbering;
    return dialog->Numbering->itemIndex() + 1;
}
