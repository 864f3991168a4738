#pragma once

#include "framework/edslownik.h"

#include <vector>

namespace ui {
class DbEdit;
class DbNumericEdit;
} // namespace ui

// Editor of a ZUS contribution-rate set of a year (d0012Y&D): its name
// ("Zatrudniony jako") and ten rates in per cent, each between 0 and 100.
class TfrmEditSkladkiZUS : public TfrmEditSlownik {
    Q_OBJECT

public:
    explicit TfrmEditSkladkiZUS(QWidget* owner = nullptr);

    ui::DbEdit* edtNazwa;
    ui::DbNumericEdit* edtStopaUS;
    ui::DbNumericEdit* edtStopaFP;
    ui::DbNumericEdit* edtStopaFG;
    ui::DbNumericEdit* edtStopaFEP;
    ui::DbNumericEdit* edtStopaEmerPracodawcy;
    ui::DbNumericEdit* edtStopaRentowaPracodawcy;
    ui::DbNumericEdit* edtStopaWypadkowaPracodawcy;
    ui::DbNumericEdit* edtStopaEmerPracownika;
    ui::DbNumericEdit* edtStopaRentowaPracownika;
    ui::DbNumericEdit* edtStopaChorobowaPracownika;

protected:
    void Validate() override;

private:
    std::vector<ui::DbNumericEdit*> rates_;
};
