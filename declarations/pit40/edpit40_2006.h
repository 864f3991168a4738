#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (14) of the tax year 2006, header Ver 16, 83 positions: the
// holiday benefit in row 7, the "Doliczenie do podatku" subtracted from the
// tax.
class TfrmEdPIT40_2006 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2006(QWidget* owner = nullptr);
};
