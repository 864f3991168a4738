#pragma once

#include "declarations/pit4r/edpit4r_v6.h"

// The PIT-4R of kind 26 (data version 9), from 2018; it converts the
// declarations stored with the kind-21 layout when they are opened.
class TfrmEditPIT4R_V8 : public TfrmEditPIT4R_V6 {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V8(QWidget* owner = nullptr);
};
