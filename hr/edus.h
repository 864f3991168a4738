#pragma once

#include "hr/dictedit.h"

#include <array>

// The tax-office editor: one row of the tax-office register (d0015Y&D) on
// the edit dataset of the data context (BrowseKind bkUrzedySkGet or
// bkUrzedySkBrowse). The caller creates it, sets its caption, calls ShowAdd
// or ShowEdit and frees it.
class TfrmEditUS : public TfrmDictionaryEditor {
    Q_OBJECT

public:
    explicit TfrmEditUS(QWidget* owner = nullptr);

    // Asks for a missing number in GX before the row is posted.
    void btnOKClick() override;
    // Leaving "Konto 1 :" derives the other four accounts from it.
    void edKonto1Exit();

    std::array<ui::DbEdit*, 5> edKonto;
    ui::DbEdit* edIDGX;
};

// The accounts 2 to 5 of a tax office derived from account 1: its text
// without the last character followed by 2, 3, 5 and 7.
std::array<QString, 4> DerivedTaxAccounts(const QString& konto1);
