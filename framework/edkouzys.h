#pragma once

#include "framework/edslownik.h"

namespace ui {
class DbEdit;
class DbNumericEdit;
class DbCheckBox;
} // namespace ui
class QLabel;

// Editor of a row of the costs of earning and tax-advance relief
// (d0006Y&D): name, monthly costs, monthly relief and the tax flag, which a
// new row starts with ticked. Amounts may not be negative.
class TfrmEditKosztyUzysku : public TfrmEditSlownik {
    Q_OBJECT

public:
    explicit TfrmEditKosztyUzysku(QWidget* owner = nullptr);

    QLabel* lblNazwa;
    QLabel* lblKoszty;
    QLabel* lblUlga;
    QLabel* lblPodatek;
    ui::DbEdit* edtNazwa;
    ui::DbNumericEdit* edtKosztyUzyskania;
    ui::DbNumericEdit* edtUlgaZaliczki;
    ui::DbCheckBox* chbPodatek;

protected:
    void PresetNew() override;
    void Validate() override;
};
