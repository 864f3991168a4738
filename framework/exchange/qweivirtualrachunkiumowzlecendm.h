#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The bills of civil-law contracts in the exchange file (kind 84): RACHUNKI,
// one row per bill.
class TQwEIVirtualRachunkiUmowZlecenDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualRachunkiUmowZlecenDM();
};
