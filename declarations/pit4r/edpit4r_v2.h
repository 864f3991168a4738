#pragma once

#include "declarations/pit4r/edpit4r_v5.h"

// The firm's PIT-4R of 2008 (official form PIT-4R (2)), header Ver 2: the positions of 2009-2010;
// payroll rows are counted, not employees, and a bill's flags are not read.
class TfrmEditPIT4R_v2 : public TfrmEditPIT4R_V5 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_v2(QWidget* owner = nullptr);
};
