#pragma once

#include "common/baseforms.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"

// The bank picker "Wybierz Bank" over the browse dataset of the data context
// (it sets BrowseKind to bkBankGet itself). Unless BankPickTarget is 'F' its
// "&Wybierz" copies the bank into the employee card being edited. It can
// add, change and delete banks through the bank editor.
class TfrmDlgBank : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgBank(QWidget* owner = nullptr);
    ~TfrmDlgBank() override;

    ui::DbGrid* grdBank;
    ui::Button* btnWybierz;
    ui::Button* btnEdycja;
    ui::Button* btnDodaj;
    ui::Button* btnUsun;
    ui::Button* btnZamknij;

    void WybierzClick();
    void EdycjaClick();
    void DodajClick();
    void UsunClick();
    void UpdateButtons();

private:
    db::DataSource* source_;
};

extern TfrmDlgBank* frmDlgBank;
