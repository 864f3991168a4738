#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (17) of the tax years 2011 and 2012, header Ver 19, 84 positions
// with the payer's address; it converts the 2008 layout (Ver 18): the NIPs lose
// their dashes, the PESEL and the NIP-3 box are dropped.
class TfrmEdPIT40_2011 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2011(QWidget* owner = nullptr);
};
