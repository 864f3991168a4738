#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (12) of the tax year 2004, header Ver 14, 82 positions: as 2005
// with the tax due to tens of grosze and the settlement of the amounts to pay
// and overpaid (77 to 80).
class TfrmEdPIT40_2004 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2004(QWidget* owner = nullptr);
};
