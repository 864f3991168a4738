#pragma once

#include "declarations/pit4r/edpit4r_v5.h"

// The firm's PIT-4R of 2013 (official form PIT-4R (4)), header Ver 5: the
// 2014 editor on its edition row of 2013, which converts the 2011-2012 layout
// the same way.
class TfrmEditPIT4R_V4 : public TfrmEditPIT4R_V5 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V4(QWidget* owner = nullptr);
};
