#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The the chart of accounts and the accounts' details of the exchange file (kind 30): "PLAN_KONT",
// "DETAIL".
class TQwEIVirtualAccountsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualAccountsDM();

    db::DataSource dseMainData{&vdstMainData};
    TQwVirtualDataset vdstDetail{QStringLiteral("vdstDetail")};

    db::Dataset* GetDataset(quint8 Index) override;
};
