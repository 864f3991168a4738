#pragma once

#include "hr/cardcontext.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"
#include "platform/ui/barchart.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <vector>

// The sums of money columns over every row of `rows`, with four decimals: one
// total per entry of `columns`, each the sum of the entry's fields. The current
// row stays current and the controls are enabled again, also after an error.
std::vector<sys::Currency> SumMoneyColumns(
    db::Dataset& rows, const std::vector<QStringList>& columns);

// The "PODSUMOWANIE" panel of a pay-history tab: one caption and one amount
// per total, each amount "0.00 zł" until the first sums.
class PayTotalsPanel : public QWidget {
public:
    PayTotalsPanel(const QStringList& captions, QWidget* parent);
    void show(const std::vector<sys::Currency>& totals);
    void clear();
    // The amount shown after the caption at `index`.
    QString text(int index) const { return values_.at(index)->text(); }

private:
    std::vector<QLabel*> values_;
};

// The card's tab "Etaty": the employee's payroll rows of the working year,
// their totals and a bar chart of one amount per row.
class PersonEtaty : public QWidget {
    Q_OBJECT

public:
    PersonEtaty(const PersonCardContext& card, QWidget* page);
    ~PersonEtaty() override;

    db::QueryDataset qEtaty{QStringLiteral("qEtaty")};
    db::DataSource* dsEtaty;
    ui::DbGrid* dbgEtaty;
    PayTotalsPanel* pnlSumy;
    ui::BarChart* DBChart1;
    QToolButton* btnWykres;
    QMenu* pmWykres;
    QAction* Dochod1; // "Dochód"
    QAction* Podatek1; // "Podatek"
    QAction* ZUS1; // "&ZUS"
    QAction* Wyplata1; // "Wypłata"

    // Entering the tab: the rows anew, their totals and the chart.
    void Enter();
    void SumPayrollRows();
    // The chart's bars from `field` of every row, under `title`.
    void SetChartValues(const QString& field, const QString& title);

private:
    PersonCardContext card_;
    QString chartField_ = QStringLiteral("Dochod");
};

// The card's tab "Prace zlecone": the bills of the employee's civil-law
// contracts dated in the working year, with their totals.
class PersonZlecenia : public QWidget {
    Q_OBJECT

public:
    PersonZlecenia(const PersonCardContext& card, QWidget* page);
    ~PersonZlecenia() override;

    db::QueryDataset qRachunki{QStringLiteral("qRachunki")};
    db::DataSource* dsRachunki;
    ui::DbGrid* dbgRachunki;
    PayTotalsPanel* pnlSumy;

    void Enter();
    void SumBills();

private:
    PersonCardContext card_;
};

// The contract type of a bill as the tab shows it; empty for an unknown type.
QString ContractTypeText(const QVariant& type);
