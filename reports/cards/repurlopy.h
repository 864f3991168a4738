#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <QStringList>

// The leave card of the working year: for each employee prepared, his
// entitlement brought forward and for the year, the leave used before the
// opening balance, and by month the entitlement still due, the leave used
// and the leave used so far, in days of 8 hours and hours. One report holds
// the cards of every employee prepared.
class TfrmRepUrlopy : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepUrlopy(QObject* owner = nullptr);
    ~TfrmRepUrlopy() override;

    report::Report QuickRep1;
    // A record per employee; the amounts in hours.
    db::MemoryDataset mmtPerson{QStringLiteral("mmtPerson")};

    // Appends the card of Key_Person for A_Rok. A failure leaves the record
    // as far as it was filled and is kept in Failures().
    void FormActivate();
    // The employees whose card is not whole, with the reason.
    const QStringList& Failures() const { return failures_; }
    // "%d dn. %d godz." of hours in days of 8.
    static QString DaysAndHours(qint64 hours);

private:
    void build();
    void fill(int person);
    void BudujEwidencje(int person);
    QStringList failures_;
};
