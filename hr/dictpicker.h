#pragma once

#include "common/baseforms.h"
#include "platform/ui/button.h"

#include <QHBoxLayout>

namespace db {
class Dataset;
}

// What the bank and tax-office pickers share: the buttons of the picker's
// bottom row (the base dialog's own two stay hidden), the states of its
// buttons and the end of its life.
struct DictionaryPickerButtons {
    ui::Button* Wybierz;
    ui::Button* Edycja;
    ui::Button* Dodaj;
    ui::Button* Usun;
    ui::Button* Zamknij;
};
DictionaryPickerButtons BuildDictionaryPickerButtons(TfrmDialogSzablon& picker);
// "&Edycja" is enabled exactly when the register has rows; "&Usuń" and
// "&Wybierz" follow it.
void UpdateDictionaryPickerButtons(const DictionaryPickerButtons& buttons, db::Dataset* browse);
// On close: the edit dataset of the kind is closed and so is the browse
// dataset.
void CloseDictionaryPicker(db::Dataset* browse);
