#pragma once

#include "framework/exchange/qweivirtualdm.h"

// The payment lists and their positions of the exchange file (kind 77): "LISTA_PLATNICZA",
// "POZYCJE_LISTY".
class TQwEIVirtualYDListyPlatniczeDM : public TQwEIVirtualDM {
    Q_OBJECT

public:
    TQwEIVirtualYDListyPlatniczeDM();

    db::DataSource dseMaster{&vdstMainData};
    TQwVirtualDataset vdstPozycje{QStringLiteral("vdstPozycje")};

    db::Dataset* GetDataset(quint8 Index) override;
    // Adds to vdstPozycje a float field per export-amount definition of
    // the run (kind 75, by NAZWA_KWOTY) that it lacks, after its own fields.
    void PrepareFields() override;
};
