#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QObject>

// "ZESTAWIENIE PRACOWNIKÓW Z OBNIŻONĄ SKŁADKĄ NA UBEZPIECZENIE ZDROWOTNE":
// the payroll rows of the working month, of every department, whose health
// contribution collected is below the one computed.
class TfrmZObnizonaKCHrpt : public QObject {
    Q_OBJECT

public:
    // Prepares the data (FormCreate).
    explicit TfrmZObnizonaKCHrpt(QObject* owner = nullptr);
    ~TfrmZObnizonaKCHrpt() override;

    report::Report QuickRep1;
    db::QueryDataset qryEtaty{QStringLiteral("qryEtaty")};
    // The rows found; a month without any holds one line of zeros.
    db::MemoryDataset mmEtaty{QStringLiteral("mmEtaty")};

    void FormCreate();

private:
    void build();

    qint64 lp_ = 0;
};
