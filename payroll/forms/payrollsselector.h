#pragma once

#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QDate>
#include <QPlainTextEdit>

class TRecalcSalaryDM;

// "Dokumenty - [Listy płatnicze]": the choice of the issued payroll lists a
// batch recalculation after a change of the FGŚP rate takes. Lists issued
// before the date limit are not shown; Space marks or unmarks the current
// list, refusing approved lists and those issued on or before the limit;
// "&Przelicz" writes the marked lists and their payroll rows into the
// process (TRecalcSalaryDM::AddLists) and closes with OK.
class TfrmPayrollsSelector : public ui::Form {
    Q_OBJECT

public:
    TfrmPayrollsSelector(QWidget* owner, TRecalcSalaryDM& dm, int calcId, const QDate& dateLimit,
        double oldRate, double newRate);
    ~TfrmPayrollsSelector() override;

    QPlainTextEdit* mmoInfo;
    db::QueryDataset qryLists{QStringLiteral("qryLists")};
    db::DataSource* dsLists;
    ui::DbGrid* grdLists;
    ui::Button* bbnPrzelicz; // "&Przelicz"
    ui::Button* bbnZamknij; // "Za&mknij"

    // Why a list cannot be chosen: the lines collected for an approved list
    // and one issued on or before the limit; empty when it can.
    static QString Odmowa(bool zatwierdzona, const QDate& wystawiona, const QDate& limit);

    // Space on the grid: the current list is checked, then its mark toggles
    // and the next list becomes current.
    void ZaznaczBiezaca();
    void bbnPrzeliczClick();

private:
    TRecalcSalaryDM& dm_;
    int calcId_;
    QDate limit_;
};
