#pragma once

#include "declarations/pit4r/edpit4r_v5.h"

// The firm's PIT-4R of 2011 and 2012 (official form PIT-4R (3)), header Ver 4: the payer's address
// at 9 to 18 and every later position ten higher than in 2014; it converts the declarations of
// 2009-2010 (Ver 3), which keep their numbers.
class TfrmEditPIT4R_V3a : public TfrmEditPIT4R_V5 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V3a(QWidget* owner = nullptr);
};
