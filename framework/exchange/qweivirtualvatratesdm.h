#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The VAT rates of the exchange file (kind 89): "STAWKI_VAT".
class TQwEIVirtualVatRatesDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualVatRatesDM();
};
