#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The payroll lists of the exchange file (kind 76): LISTAPLAC > WIERSZ >
// PRACOWNICY > WIERSZ > ZAPLATA > WIERSZ; a list, the employees paid on it
// and each employee's payments.
class TQwEIVirtualListaPlacDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualListaPlacDM();

    db::DataSource dseMainData{&vdstMainData};
    TQwVirtualDataset vdstContacts{QStringLiteral("vdstContacts")};
    db::DataSource dseContacts{&vdstContacts};
    TQwVirtualDataset vdstPaymentMethods{QStringLiteral("vdstPaymentMethods")};

    db::Dataset* GetDataset(quint8 Index) override;
};
