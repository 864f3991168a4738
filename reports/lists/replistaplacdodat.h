#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QObject>
#include <memory>

// The first additional payroll list of the working period: the share of each
// payroll row paid on that list (the row's "Dodat…1" fields and the
// additional contributions), for the employees the row marks as being on it
// (ListaDodatkowa1). A strip for each employee that repeats the headings, or
// one table with the headings in the page header; both from a copy of the
// period's rows rounded to two decimals.
class TfrmRepListaPlacDodatBase : public QObject {
    Q_OBJECT

public:
    ~TfrmRepListaPlacDodatBase() override;

    report::Report QuickRep1;
    db::MemoryDataset rxmEtaty{QStringLiteral("rxmEtaty")};
    // The main window's department label, printed after "DZIAŁ : ".
    QString DepartmentText;

    // Copies the period's rows.
    void FormCreate();
    // Captions, rounding, the list year and its issue date.
    void FormActivate();
    // The cells' formulas of the first additional list (by the working year)
    // and their totals; the cells print nothing usable before it runs.
    void PrepareFirstList();

    // The year that chooses the health lines: the issue year of the month's
    // basic list, else the working year.
    int ListYear() const { return listYear_; }

    // Totals of the latest preparation, over the printed rows.
    double TotalPaid() const { return paid_; }
    double TotalHealth(int line) const { return health_[size_t(line)]; }

protected:
    enum class Layout { Strip, Table };
    TfrmRepListaPlacDodatBase(Layout layout, QObject* owner);

private:
    struct Parts;
    void build();
    bool beforeRow();
    double rowValue(const char* field) const;

    Layout layout_;
    std::unique_ptr<Parts> parts_;
    int listYear_ = 0;
    QDate issueDate_;
    bool prepared_ = false;
    int number_ = 0;
    double paid_ = 0;
    std::array<double, 3> health_{};
};

// "&Odcinkowa": a block for each employee on the list.
class TfrmRepListaPlacPelnaDodatOdcin : public TfrmRepListaPlacDodatBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPlacPelnaDodatOdcin(QObject* owner = nullptr);
};

// "&Tabelkowa": the headings once, three value lines for each employee.
class TfrmRepListaPlacPelnaDodatTabelka : public TfrmRepListaPlacDodatBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPlacPelnaDodatTabelka(QObject* owner = nullptr);
};
