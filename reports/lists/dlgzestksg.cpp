/*
 * Offers the accounting summary's list choices as one radio group, whose item index is the result
 * of the dialog.
 */
#include "reports/lists/dlgzestksg.h"

#include "platform/ui/formkit.h"

#include <QVBoxLayout>

TfrmDialogZestKsg::TfrmDialogZestKsg(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDialogZestKsg"));
    setWindowTitle(QStringLiteral("Opcje zestawienia ..."));
    pnlCaption->setText(QStringLiteral("ZESTAWIENIE KSIĘGOWE"));
    auto* layout = new QVBoxLayout(pnlCenter);
    rgrpListy
        = ui::named(new ui::RadioGroup(QStringLiteral(" Wybierz listę : "),
                        {QStringLiteral("Lista &podstawowa"), QStringLiteral("Lista &dodatkowa"),
                            QStringLiteral("&Lista podstawowa i dodatkowa łącznie")},
                        1, pnlCenter),
            "rgrpListy");
    // Item 0 is preselected, so the dialog opens with a choice made; reordering the captions above
    // would change what each index selects.
    rgrpListy->setItemIndex(0);
    layout->addWidget(rgrpListy);
    setFixedSize(320, 210);
}
