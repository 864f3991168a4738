#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"
#include "reports/worktime/ewidencja.h"

#include <QObject>

// "EWIDENCJA ROCZNA CZASU PRACY": a line per month of the working year with
// the norm and the worked days and hours, the days of each absence column
// and the overtime hours of the month's payroll row, and "Razem".
class TfrmRepEwidRoczna : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepEwidRoczna(QObject* owner = nullptr);
    ~TfrmRepEwidRoczna() override;

    report::Report QuickRep1;
    // One row per month 1..12 (Miesiac), the fields of the printed line.
    db::MemoryDataset mmtRok{QStringLiteral("mmtRok")};

    // Prepares the record of Key_Person for A_Rok.
    void PreparePracownik();
    // The printed text of a total ("Razem.Normdni", ...) of the latest
    // preparation.
    QString totalText(const QString& field) const { return totals_.value(field); }

    // The fields of a line in print order after Miesiac.
    static const QStringList& Fields();

private:
    void build();
    QHash<QString, QString> totals_;
};
