#pragma once

#include "common/forms/baseforms.h"

namespace ui {
class RadioGroup;
}

// "WYPUNKTOWANIE": the numbering style of a list, 1 bullet, 2 arabic
// numbers, 3 small letters, 4 capital letters, 5 small and 6 capital roman
// numbers.
class TfrmDlgEnumFormat : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgEnumFormat(QWidget* owner = nullptr);

    ui::RadioGroup* Numbering; // item index = style - 1
};

// The style chosen on "&Zatwierdź", `numbering` otherwise.
int ExecuteEnumFormatDialog(int numbering);
