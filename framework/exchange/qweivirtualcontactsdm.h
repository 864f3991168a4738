#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The contacts of the exchange file (kind 85): KONTAKTY, one row per contact,
// and eleven details inside each contact row (phones, addresses, people,
// additional and personal data, children and the tax and insurance periods).
class TQwEIVirtualContactsDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualContactsDM();

    db::DataSource dseMainData{&vdstMainData};
    TQwVirtualDataset vdstPhones{QStringLiteral("vdstPhones")};
    TQwVirtualDataset vdstWebAddresses{QStringLiteral("vdstWebAddresses")};
    TQwVirtualDataset vdstAddresses{QStringLiteral("vdstAddresses")};
    TQwVirtualDataset vdstRepresents{QStringLiteral("vdstRepresents")};
    TQwVirtualDataset vdstAdditionalData{QStringLiteral("vdstAdditionalData")};
    TQwVirtualDataset vdstDzieci{QStringLiteral("vdstDzieci")};
    TQwVirtualDataset vdstKodyTytuluUbezpieczenia{QStringLiteral("vdstKodyTytuluUbezpieczenia")};
    TQwVirtualDataset vdstPodwyzszoneKosztyUzyskaniaPrzychodu{
        QStringLiteral("vdstPodwyzszoneKosztyUzyskaniaPrzychodu")};
    TQwVirtualDataset vdstUlgaZaliczki{QStringLiteral("vdstUlgaZaliczki")};
    TQwVirtualDataset vdstOswiadczeniaWspolneOpodatkowanie{
        QStringLiteral("vdstOswiadczeniaWspolneOpodatkowanie")};
    TQwVirtualDataset vdstPowiazaniaGrupyPlacowe{QStringLiteral("vdstPowiazaniaGrupyPlacowe")};

    db::Dataset* GetDataset(quint8 Index) override;

private:
    // The datasets in index order.
    TQwVirtualDataset* datasets_[12];
};
