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

// For a firm folder marked for the working-time norms' conversion: shows the
// editor for each norm only a person can mend, then converts the norms and
// the payroll rows of the firm's data module and removes the mark. A repair
// that fails leaves the mark, so it runs again at the next activation; only
// damage goes on, to the handler that offers the repair of the database.
void RepairMarkedWorkingTimeNorms(const QString& firmFolder);
