#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QObject>

// "KARTA PODATKOWA" of other income: the holiday benefit of each payroll row
// of the employee paid on a list issued in the working year, with the tax
// advance on it by the row's tax band, and "Ogółem".
class TfrmRepKartaPodat2Zbiorcza : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepKartaPodat2Zbiorcza(QObject* owner = nullptr);
    ~TfrmRepKartaPodat2Zbiorcza() override;

    report::Report QuickRep1;
    db::MemoryDataset tbl_Master{QStringLiteral("tbl_Master")};
    // His payroll rows of the years around the working year.
    db::QueryDataset tblEtaty{QStringLiteral("tblEtaty")};
    // The rows paid on a list issued in the working year: Miesiac,
    // SwiadczenieUrlop and the advance on it.
    db::MemoryDataset mmtInne{QStringLiteral("mmtInne")};

    void FormActivate();
    void CloseDataSets();
    void FormClose();

    // The advance rate (percent) of tax band `band` for the employee's
    // earnings `earnings` in the scale of A_Rok: bands 1..5 their rate, 0 the
    // band the earnings fall in, anything else 0.
    static double AdvanceRate(int band, double earnings);

private:
    void build();
    double benefits_ = 0;
    double advances_ = 0;
};
