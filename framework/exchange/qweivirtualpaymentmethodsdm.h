#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The payment methods of the exchange file (kind 90): "SPOSOBY_PLATNOSCI".
class TQwEIVirtualPaymentMethodsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualPaymentMethodsDM();
};
