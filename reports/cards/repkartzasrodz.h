#pragma once

#include "reports/cards/repkartzasi.h"

// "KARTA WYPŁAT ZASIŁKÓW RODZINNYCH I PIELĘGNACYJNYCH": for each month of
// the working year a line per family or nursing benefit or addition paid
// on the employee's payroll row.
class TfrmRepKartaZasRodz : public BenefitCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaZasRodz(QObject* owner = nullptr);

    void PreparePracownik() override;
};
