#pragma once

#include "platform/db/querydataset.h"
#include "reports/cards/collectivetaxcard.h"

// "KARTA PODATKOWA UMOWY ZLECENIA I O DZIEŁO": the person's bills of the
// working year on the collective card's page, one line per month, each
// bill in the month of its DataRachunku. The flat-taxed kinds never count;
// "Zlecenie (PIT 8A)" counts from 2004 on.
class TfrmRepKartaPodatZbiorczaZlec : public CollectiveTaxCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaPodatZbiorczaZlec(QObject* owner = nullptr);

    // The bills of Key_Person dated in A_Rok, by month, each with the type
    // of its contract (null when the contract is gone).
    db::QueryDataset qryRachunki{QStringLiteral("qryRachunki")};

    // Raises "Bład danych. Nie znaleziono Umowy. ..." for a bill whose
    // contract does not exist.
    void FormActivate() override;
    void FormClose() override;

    // The year of the current bill's DataRachunku.
    int BillYear();

private:
    void addBill();
};
