#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The cash reports and their cash documents of the exchange file (kind 19): "RAPORTY_KASOWE",
// "DOKUMENTY_KASOWE".
class TQwEIVirtualCashReportsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualCashReportsDM();

    db::DataSource dseMainData{&vdstMainData};
    TQwVirtualDataset vdstCashDocuments{QStringLiteral("vdstCashDocuments")};

    db::Dataset* GetDataset(quint8 Index) override;
};
