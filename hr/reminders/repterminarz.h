#pragma once

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// The printout "TERMINARZ": the reminders of one kind, by date and surname,
// each marked "po terminie" or "bliski termin" as the firm options count
// closeness; with dates given, only the reminders between them.
class TfrmRepTerminarz : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepTerminarz(QObject* owner = nullptr);
    ~TfrmRepTerminarz() override;

    report::Report QuickRep1;
    // FTerminarz of the kind in :termin, by data_termin and nazwisko, with
    // the calculated termi_info.
    db::QueryDataset qTerminarz{QStringLiteral("qTerminarz")};
    QDateTime NearLimit;

    void SetKind(const QString& id);
    void SetDateFrom(const QDate& date);
    void SetDateTo(const QDate& date);
    // The pages of the printout.
    report::Document Prepare();
    // Prepares the printout and shows it in a preview of its own.
    void Execute();

    void FormCreate();
    bool qTerminarzFilterRecord(db::Dataset& dataSet);
    void qTerminarzCalcFields(db::Dataset& dataSet);

private:
    void build();

    QString kind_;
    bool kindSet_ = false;
    QString kindLabel_;
    QString kindDescription_;
    QDate from_;
    QDate to_;
    bool filtered_ = false;
    int nearDays_ = 30;
    QDate today_;
};
