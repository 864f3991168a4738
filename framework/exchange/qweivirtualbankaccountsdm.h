#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The bank accounts of the exchange file (kind 92): RACHUNKI_BANKOWE. A top
// dataset lies in the header row; a client may point its master at another
// layout's source first, and the accounts then lie in that master's row.
class TQwEIVirtualBankAccountsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualBankAccountsDM();
};
