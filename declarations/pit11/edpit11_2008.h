#pragma once

#include "declarations/pit11/pit11editionform.h"

// The PIT-11 of 2008 (official form PIT-11 (16)): the 2007 positions and
// calculation under data version 17.
class TfrmEditPIT11_2008 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2008(QWidget* owner = nullptr);
};
