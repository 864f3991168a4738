#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The export-amount definitions of payment lists of the exchange file (kind 75):
// "DEF_KWOTY_EKSPORTU", "DEF_KWOTY_EKSPORTU_POZ".
class TQwEIVirtualYDDefKwotEksportuDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualYDDefKwotEksportuDM();

    db::DataSource dseMaster{&vdstMainData};
    TQwVirtualDataset vdstPozycje{QStringLiteral("vdstPozycje")};

    db::Dataset* GetDataset(quint8 Index) override;
};
