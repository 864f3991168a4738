#pragma once

#include "declarations/pit12/edpit12_2004.h"

// One employee's PIT-12 statement for the working years 2012 (header Ver 5, 19 positions, position
// 1 the PESEL or the NIP).
class TfrmEditPIT12_2012 : public TfrmEditPIT12_2004 {
    Q_OBJECT

public:
    explicit TfrmEditPIT12_2012(QWidget* owner = nullptr);
};
