#pragma once

#include "declarations/pit11/edpit11_2013.h"

// The PIT-11 of 2014 (official form PIT-11 (21)): the 2013 form and
// calculation under data version 22; converts the declarations stored by the
// 2013 edition.
class TfrmEditPIT11_2014 : public TfrmEditPIT11_2013 {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2014(QWidget* owner = nullptr);
};
