#pragma once

#include "hr/dictionaries/dictedit.h"

#include <QString>

#include <array>
#include <optional>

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
    // Leaving an account field writes a 26-digit account with its spaces;
    // leaving "Konto 1 :" with a 20-digit number derives the other four from it.
    void edKontoExit(int index);

    std::array<ui::DbEdit*, 5> edKonto;
    ui::DbEdit* edIDGX;
};

// The accounts 2 to 5 of a tax office derived from an account 1 of the old
// 20-digit numbers: its text without the last character followed by 2, 3, 5
// and 7. Nothing from any other text: a 26-digit account has no such rule.
std::optional<std::array<QString, 4>> DerivedTaxAccounts(const QString& konto1);

// A 26-digit account (digits and spaces) written in the groups "NN NNNN NNNN
// NNNN NNNN NNNN NNNN"; any other text as it stands.
QString FormatTaxAccount(const QString& account);
