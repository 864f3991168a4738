#pragma once

#include "declarations/pit4r/edpit4r_v6.h"

// The PIT-4R of kind 21 (data version 8): made only to print or send a
// declaration stored with that version; no year creates it.
class TfrmEditPIT4R_V7 : public TfrmEditPIT4R_V6 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V7(QWidget* owner = nullptr);
};
