#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QObject>
#include <array>

// The summaries of contract bills, A4 landscape, over mmtUmowyAndRach,
// which one bound query of the period's bills joined to their contracts
// fills. The main window sets the inputs, calls FormActivate, and opens the
// preview only when mmtUmowyAndRach has rows.
class TfrmRepZestZlecenBase : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepZestZlecenBase(QObject* owner = nullptr);
    ~TfrmRepZestZlecenBase() override;

    report::Report QuickRep1;
    db::MemoryDataset mmtUmowyAndRach{QStringLiteral("mmtUmowyAndRach")};

    // The period's first day and its end: the last day included in the
    // summary of a period, the first day after it in the sums by department.
    QDate DataOd;
    QDate DataDo;
    // Which contract types are covered, by type code.
    std::array<bool, 13> Typy{};

    virtual void FormActivate() = 0;

protected:
    // The rows of the bills dated in the period whose contracts pass the
    // type filter (and, with `department`, belong to the working
    // department), in the contracts' order.
    void readBills(
        bool endIncluded, bool department, const std::function<void(db::Dataset&)>& each);
    // "Firma :" and the type marks, in the title band from `top`.
    void addTitle(report::Band& title, double top);
    void addFooter();
    // A right-aligned amount cell of the dataset's field (or a formula).
    report::ExpressionText& amount(
        report::Band& band, const QString& formula, double x, double y, double width = 22);
    // The amount columns' left edges.
    static double column(int index);
};

// "Zestawienie wypłat za okres : ": one line pair per bill of the period.
class TfrmRepZestZlecen : public TfrmRepZestZlecenBase {
    Q_OBJECT

public:
    explicit TfrmRepZestZlecen(QObject* owner = nullptr);

    // 0 by bill date, 1 by name.
    int Sortowanie = 0;
    // The payout (transfer and cash) of every bill.
    double KwotaDoWyplaty = 0;

    void FormActivate() override;
};

// "Zestawienie sum rachunków dla działów" of the working month: one line
// pair per department.
class TfrmRepZestZlecenDzialu : public TfrmRepZestZlecenBase {
    Q_OBJECT

public:
    explicit TfrmRepZestZlecenDzialu(QObject* owner = nullptr);

    // The contribution base of the departments whose bills carry social
    // contributions.
    double PodstawaRazem = 0;

    void FormActivate() override;
};
