#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The bank statements and their transactions of the exchange file (kind 21): "WYCIAGI_BANKOWE",
// "TRANSAKCJE".
class TQwEIVirtualBankStatementsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualBankStatementsDM();

    db::DataSource dseMainData{&vdstMainData};
    TQwVirtualDataset vdstTransactions{QStringLiteral("vdstTransactions")};

    db::Dataset* GetDataset(quint8 Index) override;
};
