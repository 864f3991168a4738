#pragma once

#include "declarations/pit11/pit11editionform.h"

// The PIT-11 of 2007 (official form PIT-11 (15)): 87 positions, data version
// 16, the period in positions 4 and 5 ending on the last day of the
// dismissal month; every bill counts by its contract's type.
class TfrmEditPIT11_2007 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2007(QWidget* owner = nullptr);
};
