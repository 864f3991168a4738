/*
 * Builds the paragraph dialog in code and runs it modally over a ParagraphAttributes. The
 * constructor lays three groups on the base form's centre panel; ExecuteParaFormatDialog loads the
 * controls from the structure, shows the form and reads them back after a confirmation. The
 * numbers pass through without conversion, so the caller turns its own units into points and back.
 */
#include "rtf/parafmt.h"

#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A caption whose "&" marks the key that moves to `buddy`.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Widens the default range of QSpinBox, 0 to 99, which would turn a hanging first line of -18 into
// 0.
QSpinBox* spin(QWidget* parent, const char* name, int step = 1)
{
    auto* box = ui::named(new QSpinBox(parent), name);
    box->setRange(-9999, 9999);
    box->setSingleStep(step);
    return box;
}

} // namespace

TfrmDlgParaFormat::TfrmDlgParaFormat(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgParaFormat"));
    setWindowTitle(QStringLiteral("Edytor"));
    pnlCaption->setText(QStringLiteral("AKAPIT"));
    auto* layout = new QVBoxLayout(pnlCenter);

    auto* indents = new QGroupBox(QStringLiteral(" Wcięcie : "), pnlCenter);
    auto* indentGrid = new QGridLayout(indents);
    // The spin boxes come before their captions, because caption() needs the finished widget as
    // the buddy.
    LeftIndent = spin(indents, "LeftIndent");
    RightIndent = spin(indents, "RightIndent");
    FirstIndent = spin(indents, "FirstIndent");
    indentGrid->addWidget(caption(indents, QStringLiteral("Od &lewej: "), LeftIndent), 0, 0);
    indentGrid->addWidget(LeftIndent, 0, 1);
    indentGrid->addWidget(caption(indents, QStringLiteral("Od &prawej: "), RightIndent), 1, 0);
    indentGrid->addWidget(RightIndent, 1, 1);
    indentGrid->addWidget(
        caption(indents, QStringLiteral("Pierwszy &wiersz: "), FirstIndent), 2, 0);
    indentGrid->addWidget(FirstIndent, 2, 1);
    layout->addWidget(indents);

    // The position in this list is the number kept in ParagraphAttributes::Alignment; another
    // order would change the meaning of stored values.
    Alignment = ui::named(
        new ui::RadioGroup(QStringLiteral(" Wyrównanie : "),
            {QStringLiteral("Od lewej"), QStringLiteral("Od prawej"), QStringLiteral("Do środka")},
            3, pnlCenter),
        "Alignment");
    layout->addWidget(Alignment);

    SpacingGroup
        = ui::named(new QGroupBox(QStringLiteral(" Odstępy : "), pnlCenter), "SpacingGroup");
    auto* spacingGrid = new QGridLayout(SpacingGroup);
    SpaceBefore = spin(SpacingGroup, "SpaceBefore");
    SpaceAfter = spin(SpacingGroup, "SpaceAfter");
    // The step of 5 governs the arrows only; a typed value such as 12 is kept as it is.
    LineSpacing = spin(SpacingGroup, "LineSpacing", 5);
    spacingGrid->addWidget(caption(SpacingGroup, QStringLiteral("Od &góry: "), SpaceBefore), 0, 0);
    spacingGrid->addWidget(SpaceBefore, 0, 1);
    spacingGrid->addWidget(caption(SpacingGroup, QStringLiteral("Od d&ołu:"), SpaceAfter), 1, 0);
    spacingGrid->addWidget(SpaceAfter, 1, 1);
    spacingGrid->addWidget(
        caption(SpacingGroup, QStringLiteral("Pomiędzy liniami: "), LineSpacing), 2, 0);
    spacingGrid->addWidget(LineSpacing, 2, 1);
    layout->addWidget(SpacingGroup);
    resize(360, 400);
}

bool ExecuteParaFormatDialog(ParagraphAttributes& paragraph)
{
    ui::FormPtr<TfrmDlgParaFormat> dialog(ui::createForm<TfrmDlgParaFormat>(nullptr));
    dialog->LeftIndent->setValue(paragraph.LeftIndent);
    dialog->RightIndent->setValue(paragraph.RightIndent);
    dialog->FirstIndent->setValue(paragraph.FirstIndent);
    dialog->Alignment->setItemIndex(paragraph.Alignment);
    dialog->SpaceBefore->setValue(paragraph.SpaceBefore);
    dialog->SpaceAfter->setValue(paragraph.SpaceAfter);
    dialog->LineSpacing->setValue(paragraph.LineSpacing);
    // Any result but Yes leaves the caller's structure untouched, so it can go on with its old
    // values.
    if (dialog->showModal() != ui::ModalResult::Yes)
        return false;
    paragraph.LeftIndent = dialog->LeftIndent->value();
    paragraph.RightIndent = dialog->RightIndent->value();
    paragraph.FirstIndent = dialog->FirstIndent->value();
    // A negative index, as from a group with nothing chosen, becomes 0, which is left.
    paragraph.Alignment = std::max(0, dialog->Alignment->itemIndex());
    paragraph.SpaceBefore = dialog->SpaceBefore->value();
    paragraph.SpaceAfter = dialog->SpaceAfter->value();
    paragraph.LineSpacing = dialog->LineSpacing->value();
    // The rule follows from the number alone, whatever rule came in: 12 gives 3, while 0 or -5
    // gives 0.
    paragraph.LineSpacingRule = paragraph.LineSpacing > 0 ? 3 : 0;
    return true;
}
