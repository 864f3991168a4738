#pragma once

#include "common/forms/baseforms.h"

namespace ui {
class RadioGroup;
}

// "Opcje zestawienia ...": which list the accounting summary adds up. The
// chosen item's index is the summary's list kind.
class TfrmDialogZestKsg : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDialogZestKsg(QWidget* owner = nullptr);

    // " Wybierz listę : " - 0 "Lista &podstawowa", 1 "Lista &dodatkowa",
    // 2 "&Lista podstawowa i dodatkowa łącznie".
    ui::RadioGroup* rgrpListy;
};
