#pragma once

#include "hr/dictionaries/dictpicker.h"

// The bank picker "Wybierz Bank" over the browse dataset of the data context
// (it sets BrowseKind to bkBankGet itself). Unless BankPickTarget is 'F' its
// "&Wybierz" copies the bank into the employee card being edited. It can
// add, change and delete banks through the bank editor.
class TfrmDlgBank : public TfrmDictionaryPicker {
    Q_OBJECT

public:
    explicit TfrmDlgBank(QWidget* owner = nullptr);
    ~TfrmDlgBank() override;

protected:
    void Pick() override;
    ui::FormPtr<TfrmDictionaryEditor> MakeEditor() override;
};

extern TfrmDlgBank* frmDlgBank;
