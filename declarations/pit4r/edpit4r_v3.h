#pragma once

#include "declarations/pit4r/edpit4r_v5.h"

// The firm's PIT-4R of 2009 and 2010 (official form PIT-4R (3)), header Ver 3: the 2011-2012
// positions with the NIP as stored, the PESEL after a natural person's name; it converts nothing.
class TfrmEditPIT4R_V3 : public TfrmEditPIT4R_V5 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V3(QWidget* owner = nullptr);
};
