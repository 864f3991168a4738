#pragma once

#include "declarations/pit4r/edpit4r_v5.h"

// The firm's PIT-4R of 2007 (official form PIT-4R (1)), header Ver 1: the 2008 form with row 7 from
// March, every bill in row 10 and row 9 typed by the user.
class TfrmEditPIT4R_2007 : public TfrmEditPIT4R_V5 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_2007(QWidget* owner = nullptr);
};
