#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (16) of the tax years 2008 to 2010, header Ver 18, 86 positions:
// the 2011 scheme numbered 2 higher from part F on, NIPs as stored, the
// taxpayer's PESEL and the NIP-3 box.
class TfrmEdPIT40_2008 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2008(QWidget* owner = nullptr);
};
