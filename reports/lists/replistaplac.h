#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QObject>
#include <memory>

// The basic payroll list of the working period in its two layouts: a strip
// for each employee that repeats the headings and leaves room for the date
// and signature of receipt, or one table with the headings in the page
// header. Both print from a copy of the period's payroll rows rounded to two
// decimals, never from the live table.
class TfrmRepListaPlacBase : public QObject {
    Q_OBJECT

public:
    ~TfrmRepListaPlacBase() override;

    report::Report QuickRep1;
    // The period's payroll rows, copied and rounded.
    db::MemoryDataset rxmEtaty{QStringLiteral("rxmEtaty")};
    // The main window's department label, printed after "DZIAŁ : ".
    QString DepartmentText;

    // Copies the period's rows.
    void FormCreate();
    // Captions, rounding, the formulas of the list year, the issue date.
    void FormActivate();

    // The list year (A_Rok when the period has no basic list) and its issue date.
    int ListYear() const { return listYear_; }
    QDate IssueDate() const { return issueDate_; }

    // Totals of the latest preparation.
    double TotalTransfers() const { return transfers_; }
    double TotalCash() const { return cash_; }
    double TotalPaid() const { return paid_; }
    double TotalTax() const { return tax_; }
    double TotalHealthCollected() const { return healthCollected_; }
    double TotalHealthDeducted() const { return healthDeducted_; }

protected:
    enum class Layout { Strip, Table };
    TfrmRepListaPlacBase(Layout layout, QObject* owner);

private:
    struct Parts;
    void build();
    void chooseFormulas();
    void beforeRow();
    void afterRow();
    double rowValue(const char* field) const;

    Layout layout_;
    std::unique_ptr<Parts> parts_;
    int listYear_ = 0;
    QDate issueDate_;
    int number_ = 0;
    double transfers_ = 0, cash_ = 0, paid_ = 0, tax_ = 0, healthCollected_ = 0,
           healthDeducted_ = 0;
};

// "&Odcinkowa": a block for each employee.
class TfrmRepListaPlac : public TfrmRepListaPlacBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPlac(QObject* owner = nullptr);
};

// "&Tabelkowa": the headings once, a block of value lines for each employee.
class TfrmRepListaPlacPelnaTabelka : public TfrmRepListaPlacBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPlacPelnaTabelka(QObject* owner = nullptr);
};
