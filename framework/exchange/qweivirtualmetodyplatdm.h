#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The payment kinds of the exchange file (kind 91): "METODY_PLAT".
class TQwEIVirtualMetodyPlat : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualMetodyPlat();
};
