#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <memory>

// The benefit list ("Lista Zasiłkowa") of the working period: the benefits
// paid with the payroll, the tax and deductions on them and their payout, per
// employee. The table prints those whose benefits add up to more than 0, the
// strips those with a benefit payout in cash or by transfer.
class TfrmRepListaZasilkowaBase : public QObject {
    Q_OBJECT

public:
    ~TfrmRepListaZasilkowaBase() override;

    report::Report QuickRep1;
    db::MemoryDataset rxmEtaty{QStringLiteral("rxmEtaty")};
    // The main window's department label, printed after "DZIAŁ : ".
    QString DepartmentText;

    // Copies and rounds the period's rows.
    void FormCreate();
    // Zeroes the totals; the captions.
    void FormActivate();

    // Totals of the latest preparation, over the printed rows.
    double TotalBenefits() const { return benefits_; }
    double TotalPayouts() const { return payouts_; }

protected:
    enum class Layout { Strip, Table };
    TfrmRepListaZasilkowaBase(Layout layout, QObject* owner);

private:
    struct Parts;
    void build();
    bool beforeRow();
    double rowValue(const QString& field) const;

    Layout layout_;
    std::unique_ptr<Parts> parts_;
    int number_ = 0;
    double benefits_ = 0;
    double payouts_ = 0;
};

// "&Tabelkowa" ("Tablekowa" in the popup).
class TfrmRepListaZasilkowa : public TfrmRepListaZasilkowaBase {
    Q_OBJECT

public:
    explicit TfrmRepListaZasilkowa(QObject* owner = nullptr);
};

// "&Odcinkowa".
class TfrmRepListaZasilkowaOdcinkowa : public TfrmRepListaZasilkowaBase {
    Q_OBJECT

public:
    explicit TfrmRepListaZasilkowaOdcinkowa(QObject* owner = nullptr);
};
