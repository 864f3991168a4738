#pragma once

#include "common/baseforms.h"
#include "platform/ui/dbcontrols.h"

// The bank editor: one row of the bank register (d0001Y&D) on the edit
// dataset of the data context (BrowseKind bkBankGet or bkBankBrowse). The
// caller creates it, sets its caption, calls ShowAdd or ShowEdit and frees it.
class TfrmEditBank : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditBank(QWidget* owner = nullptr);

    // Appends a bank (ShowAdd) or edits the one of the browse row (ShowEdit),
    // then shows the editor modally.
    void ShowAdd();
    void ShowEdit();

    void btnOKClick();
    void btnAnulujClick();

    ui::DbEdit* edNazwa;
    ui::DbEdit* edOddzial;
    ui::DbEdit* edUlica;
    ui::DbEdit* edDom;
    ui::DbEdit* edKodPocztowy;
    ui::DbEdit* edMiasto;
    ui::DbEdit* edNrKonta;
};
