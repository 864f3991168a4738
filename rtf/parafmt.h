#pragma once

#include "common/forms/baseforms.h"

#include <QGroupBox>
#include <QSpinBox>

namespace ui {
class RadioGroup;
}

// A paragraph's attributes as the paragraph dialog shows them: indents and
// spacings in points; alignment 0 left, 1 right, 2 centre; line spacing rule
// 0 single, 3 at least LineSpacing.
struct ParagraphAttributes {
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int Alignment = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 0;
    int LineSpacingRule = 0;
    bool operator==(const ParagraphAttributes&) const = default;
};

// "AKAPIT": the indents, the alignment and the spacings of a paragraph.
class TfrmDlgParaFormat : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgParaFormat(QWidget* owner = nullptr);

    QSpinBox* LeftIndent;
    QSpinBox* RightIndent;
    QSpinBox* FirstIndent;
    ui::RadioGroup* Alignment; // "Od lewej", "Od prawej", "Do środka"
    QGroupBox* SpacingGroup;
    QSpinBox* SpaceBefore;
    QSpinBox* SpaceAfter;
    QSpinBox* LineSpacing; // step 5
};

// Shows the dialog filled from `paragraph`; on "&Zatwierdź" writes the values
// back (the rule 3 when the line spacing is above 0, else 0) and returns true.
bool ExecuteParaFormatDialog(ParagraphAttributes& paragraph);
