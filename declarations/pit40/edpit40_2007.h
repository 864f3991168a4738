#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (15) of the tax year 2007, header Ver 17, 85 positions with the
// taxpayer's PESEL and the child relief.
class TfrmEdPIT40_2007 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2007(QWidget* owner = nullptr);
};
