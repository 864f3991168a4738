#pragma once

#include "reports/cards/repwyna.h"

// "KARTA PODATKOWA" as a grid of months: income, costs, contributions,
// taxable income, relief, tax advances and health contribution of each
// month of the payroll rows, the cumulative income, and below the totals
// the income less costs and contributions.
class TfrmRepKartaPodat : public MonthGridCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaPodat(QObject* owner = nullptr);

private:
    static Frame taxFrame();
    void afterFill() override;
};
