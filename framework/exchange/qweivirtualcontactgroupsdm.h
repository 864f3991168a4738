#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The contact groups of the exchange file (kind 86): "GRUPY_KONTAKTOW".
class TQwEIVirtualContactGroupsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualContactGroupsDM();
};
