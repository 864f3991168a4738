#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The document codes and what each code carries of the exchange file (kind 25): "KODY_DOKUMENTOW",
// "KODY_WALUTY", "KODY_WYDRUKI", "KODY_DOWODY_WEWNETRZNE", "KODY_DOKUMENTY_KASOWE",
// "KODY_RAPORTY_KASOWE", "KODY_ZALICZKI", "KODY_DOKUMENTY_KSIEGOWE", "KODY_LATA_OBRACH".
class TQwEIVirtualKodyDokumentowDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualKodyDokumentowDM();

    db::DataSource dseMaster{&vdstMainData};
    TQwVirtualDataset vdstWaluty{QStringLiteral("vdstWaluty")};
    TQwVirtualDataset vdstWydruki{QStringLiteral("vdstWydruki")};
    TQwVirtualDataset vdstDW{QStringLiteral("vdstDW")};
    TQwVirtualDataset vdstKPW{QStringLiteral("vdstKPW")};
    TQwVirtualDataset vdstRK{QStringLiteral("vdstRK")};
    TQwVirtualDataset vdstZAL{QStringLiteral("vdstZAL")};
    TQwVirtualDataset vdstDK{QStringLiteral("vdstDK")};
    TQwVirtualDataset vdstLataObrach{QStringLiteral("vdstLataObrach")};

    db::Dataset* GetDataset(quint8 Index) override;

private:
    TQwVirtualDataset* datasets_[9];
};
