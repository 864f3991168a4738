#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"

#include <QObject>
#include <memory>
#include <vector>

// The payroll rows of the working month: the table filtered for the
// payroll-row browser, the report copies of payroll rows and lists, and the
// employee view that many forms look employee names up in. One instance,
// dtmSQL, lives from the start-up to the end; a change of firm re-points it
// (TDM1::ReopenFirmTables). Every dataset belongs to the session "YD" and the
// firm folder FirmDbPath.
class TdtmSQL : public QObject {
    Q_OBJECT

public:
    // Builds the datasets; opens nothing. The start-up then runs dtmSQLCreate.
    explicit TdtmSQL(QObject* owner = nullptr);
    // dtmSQLDestroy; clears dtmSQL when it points here.
    ~TdtmSQL() override;

    // f0001 in "ImieNazwisko" order, filtered to the working month by
    // FilterMonth, with the calculated sums "SumaWyplaty_calc",
    // "SumaPrzelewow_calc", "SumKCH" and "SumOdlKCH".
    db::TableDataset* qryEtaty;
    // f0001 of the working month and department, for reports.
    db::TableDataset* tblRepEtaty;
    // f0012 for reports; filtering on, the text set by its users.
    db::TableDataset* tblRepListy;
    // f0003, the lookup source of employee names.
    db::TableDataset* tblPersonView;

    // Closes, points at FirmDbPath and opens tblPersonView, tblRepEtaty and
    // tblRepListy, in this order.
    void dtmSQLCreate();
    // Closes qryEtaty and tblPersonView.
    void dtmSQLDestroy();

    // Filters qryEtaty to "(Miesiac = m) and (Rok = y) " plus "AND (DZIAL = d)"
    // when A_Dzial is not 1, on FirmDbPath, filtering on, and opens it or
    // re-reads its rows and goes to the first one. A dataset open on another
    // folder must be closed first (a change of firm does).
    void FilterMonth();

    // The record filter of tblRepEtaty as filter text for the working period,
    // rebuilt at every open and refresh.
    QString tblRepEtatyFilter() const;
    void qryEtatyCalcFields(db::Dataset& DataSet);

private:
    std::vector<std::unique_ptr<db::Dataset>> datasets_;
};

extern TdtmSQL* dtmSQL;

// Counts the payroll rows of the working year and month for the payroll-row
// browser. One instance, DataModCount; the query stays prepared between uses.
class TDataModCount : public QObject {
    Q_OBJECT

public:
    // Builds the query and runs Reprepare.
    explicit TDataModCount(QObject* owner = nullptr);
    // DataModuleDestroy; clears DataModCount when it points here.
    ~TDataModCount() override;

    // "select Count(Pracownik) RecCount from "F0001Y&D.DB"" /
    // "where (ROK = :ROK) and (Miesiac = :Miesiac)".
    db::QueryDataset* qryEtatyCount;

    // The number of payroll rows of A_Rok and A_Miesiac. Counts again only when
    // the period differs from that of the last count or the session's data
    // changed since (rows added or deleted through it); otherwise returns the
    // last "RecCount".
    int GetRecCount();
    // Closes the query, lets pending events run three times, unprepares it,
    // points it at FirmDbPath, prepares and opens it.
    void Reprepare();
    // Closes the query and unprepares it.
    void DataModuleDestroy();
    // "ROK" := A_Rok, "Miesiac" := A_Miesiac.
    void qryEtatyCountBeforeOpen(db::Dataset& DataSet);

private:
    std::unique_ptr<db::QueryDataset> query_;
    quint64 countedGeneration_ = 0;
};

extern TDataModCount* DataModCount;
