#pragma once

#include "common/baseforms.h"
#include "platform/ui/dbcontrols.h"

#include <array>

// The tax-office editor: one row of the tax-office register (d0015Y&D) on
// the edit dataset of the data context (BrowseKind bkUrzedySkGet or
// bkUrzedySkBrowse). The caller creates it, sets its caption, calls ShowAdd
// or ShowEdit and frees it.
class TfrmEditUS : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditUS(QWidget* owner = nullptr);

    void ShowAdd();
    void ShowEdit();

    void btnOKClick();
    void btnAnulujClick();
    // Leaving "Konto 1 :" derives the other four accounts from it.
    void edKonto1Exit();

    ui::DbEdit* edNazwa;
    ui::DbEdit* edOddzial;
    ui::DbEdit* edUlica;
    ui::DbEdit* edDom;
    ui::DbEdit* edKodPocztowy;
    ui::DbEdit* edMiasto;
    ui::DbEdit* edBankNazwa;
    std::array<ui::DbEdit*, 5> edKonto;
    ui::DbEdit* edIDGX;
    ui::DbEdit* edKodUS;
};

// The accounts 2 to 5 of a tax office derived from account 1: its text
// without the last character followed by 2, 3, 5 and 7.
std::array<QString, 4> DerivedTaxAccounts(const QString& konto1);
