#pragma once

#include "declarations/pit11/pit11editionform.h"

// The PIT-11 of 2011 and 2012 (official form PIT-11 (19)): 84 positions,
// data version 20, the year in position 4, the payer's address in 10 to 19;
// converts the declarations stored under data version 19.
class TfrmEditPIT11_2011_2012 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2011_2012(QWidget* owner = nullptr);
};
