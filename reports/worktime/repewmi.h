#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"
#include "reports/worktime/ewidencja.h"

#include <QObject>

// "EWIDENCJA MIESIĘCZNA CZASU PRACY": a line per day of the working month
// with the scheduled hours, the day worked and a mark in the column of the
// absence reason, the month's norm and worked time, and per absence column
// the working days and calendar days it took.
class TfrmRepEwidMiesie : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepEwidMiesie(QObject* owner = nullptr);
    ~TfrmRepEwidMiesie() override;

    report::Report QuickRep1;
    // One row per day: Dzien, dzienty, CzasWGodzN, Pracujacy, CzasWGodz,
    // TypDniaNN.
    db::MemoryDataset mmtDni{QStringLiteral("mmtDni")};

    // Prepares the record of Key_Person for A_Rok and A_Miesiac.
    void FormActivate();
    const ewidencja::MonthRecord& record() const { return record_; }

    // A day's mark in an absence column: "X" ("Y" for paternity leave in
    // Um) when the code is the column's, else empty.
    static QString ColumnMark(const ewidencja::AbsenceColumn& column, int code);

private:
    void build();
    ewidencja::MonthRecord record_;
};

// The firm's name and address, the employee Key_Person's names and the year
// in a working-time record's header labels.
void FillRecordHeader(report::Report& report);
