#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QList>
#include <QObject>

// "Lista obecności pracowników za miesiac  :": a line for each employee the
// shell hands in (the register's marked employees, in surname order) with an
// empty box for every day of the working month, under the days' numbers and
// weekdays.
class TfrmRepListaObeciMies2 : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepListaObeciMies2(const QList<int>& marked, QObject* owner = nullptr);
    ~TfrmRepListaObeciMies2() override;

    report::Report QuickRep1;
    // The employees printed.
    db::MemoryDataset mmPracownicy{QStringLiteral("mmPracownicy")};
    // One record per day of the month and working employee (not archived,
    // employed), numbered per day. A scratch table of this report alone.
    db::MemoryDataset mmtDniMies{QStringLiteral("mmtDniMies")};

    // Copies the employees.
    void FormCreate(const QList<int>& marked);
    // The day columns of the working month: as many as it has days, each
    // with its weekday; the lines as wide as the columns.
    void PrepareDni();
    // Fills mmtDniMies.
    void FormActivate();

    // The days of the working month and the width of the list's lines, in
    // the layout's units (a 28-day month 936, each further day 27 more).
    int DayCount() const { return days_; }
    int LineUnits() const { return 936 + (days_ - 28) * 27; }

private:
    struct Parts;
    void build();

    std::unique_ptr<Parts> parts_;
    int days_ = 31;
    int counter_ = 0;
};
