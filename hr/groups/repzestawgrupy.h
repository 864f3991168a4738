#pragma once

#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// What the group report lists: the employees of one personnel group, all of
// them or those of the ticked sub-groups, with any value or one of the ticked.
struct GroupReportChoice {
    qint64 groupId = 0;
    QString groupName;
    // "Należące do podgrupy": only the ticked sub-groups, in list order.
    bool bySubgroups = false;
    QList<qint64> subgroupIds;
    // "Wybrane wartości": only the ticked values, in list order.
    bool byValues = false;
    QList<qint64> valueIds;
};

// The report's query, line by line; the group is the parameter aWhP. Only
// assignments that have a value are listed (the join on the value row).
QStringList GroupReportSql(const GroupReportChoice& choice);

// "Wykaz osób należących do grupy :": the employees of a group by sub-group
// and value, numbered within each sub-group.
class TfrmRepZestawGrupy : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepZestawGrupy(QObject* owner = nullptr);
    ~TfrmRepZestawGrupy() override;

    report::Report QuickRep1;
    db::QueryDataset qryRaport{QStringLiteral("qryRaport")};

    // Builds and opens the query for the choice of the group dialog.
    void PrepareQuery(const GroupReportChoice& choice);
    report::Document Prepare();

private:
    void build();

    QString groupName_;
    int number_ = 0;
};
