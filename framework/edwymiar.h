#pragma once

#include "framework/edslownik.h"

namespace ui {
class DbEdit;
class DbNumericEdit;
} // namespace ui

// Editor of a working-time norm (d0018Y&D): a short name, the fraction
// numerator / denominator and a description. Saving stores the fraction's
// value rounded to three places in "WARTOSC"; a numerator or denominator
// that is empty, zero or negative is refused.
class TfrmEditWymiarCzasuPracy : public TfrmEditSlownik {
    Q_OBJECT

public:
    explicit TfrmEditWymiarCzasuPracy(QWidget* owner = nullptr);

    ui::DbEdit* edtNazwaEtatu;
    ui::DbNumericEdit* edtLicznik;
    ui::DbNumericEdit* edtMianownik;
    ui::DbEdit* edtOpis;

protected:
    void Validate() override;
};

// Shows the norm editor once for the norm of that ID, as the main window
// does for a norm whose value cannot be used.
void EditWorkingTimeNorm(int id);
