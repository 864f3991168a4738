/*
 * Builds a two-part title in the corner of the tabs and lets the register the form was opened from
 * decide which part is struck out and which header a new declaration gets. FormCreate styles the
 * title and newHeader picks the header, both by BrowseKind.
 */
#include "declarations/pit11/edpit11_2006.h"

#include "data/dm_proc.h"

#include <QHBoxLayout>

namespace {

void styleTitlePart(QLabel* label, bool struckOut)
{
    // font() gives a copy, so the change shows only after setFont.
    QFont font = label->font();
    font.setBold(true);
    font.setStrikeOut(struckOut);
    label->setFont(font);
}

} // namespace

TfrmEditPIT11_2006::TfrmEditPIT11_2006(QWidget* owner)
    : Pit11EditionForm(Pit11EditionOf("TfrmEditPIT11_2006"), owner)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-11/8B"));
    auto* title = new QWidget(this);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("PIT-"), title));
    lb_PIT11 = new QLabel(QStringLiteral("11"), title);
    lb_PIT11->setObjectName(QStringLiteral("lb_PIT11"));
    row->addWidget(lb_PIT11);
    row->addWidget(new QLabel(QStringLiteral("/"), title));
    lb_PIT8B = new QLabel(QStringLiteral("8B"), title);
    lb_PIT8B->setObjectName(QStringLiteral("lb_PIT8B"));
    row->addWidget(lb_PIT8B);
    row->addStretch(1);
    pgcPIT->setCornerWidget(title, Qt::TopRightCorner);
}

// Under another BrowseKind both labels keep the look the constructor gave them.
void TfrmEditPIT11_2006::FormCreate()
{
    Pit11EditionForm::FormCreate();
    if (BrowseKind == bkPity_8b_Browse) {
        styleTitlePart(lb_PIT8B, false);
        styleTitlePart(lb_PIT11, true);
    } else if (BrowseKind == bkPity_11_Browse) {
        styleTitlePart(lb_PIT11, false);
        styleTitlePart(lb_PIT8B, true);
    }
}

// The PIT-8B branch ignores forGivenEmployee; other registers fall back to the base form's header.
TfrmEditPIT11_2006::NewHeader TfrmEditPIT11_2006::newHeader(bool forGivenEmployee) const
{
    const QString combined = QStringLiteral("Deklaracja PIT - 11/8B");
    if (BrowseKind == bkPity_8b_Browse)
        return {typPit8B, combined, true};
    if (BrowseKind == bkPity_11_Browse)
        return {
            typPit11, forGivenEmployee ? QStringLiteral("Deklaracja PIT - 11") : combined, true};
    return Pit11EditionForm::newHeader(forGivenEmployee);
}
