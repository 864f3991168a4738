#pragma once

#include "declarations/pit11/pit11editionform.h"

// The PIT-11 of 2009 and 2010 (official form PIT-11 (17)): 84 positions,
// data version 18, the period in positions 4 and 5 (from the hiring date, to
// the last day of the dismissal month), the payer's address in 10 to 19; it
// converts no older layout.
class TfrmEditPIT11_2009 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2009(QWidget* owner = nullptr);
};
