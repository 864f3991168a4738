#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <array>

// The ZUS contributions collected from an employee in the working year, a
// line per month: the sickness insurance base and the employee's and the
// employer's shares of every payroll row paid on a list issued in that
// month, with the year's sums.
class TfrmRepZestSkladek : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepZestSkladek(QObject* owner = nullptr);
    ~TfrmRepZestSkladek() override;

    report::Report QuickRep1;
    db::MemoryDataset tbl_Master{QStringLiteral("tbl_Master")};
    // His payroll rows of the years around the working year.
    db::QueryDataset qryEtaty{QStringLiteral("qryEtaty")};
    // Twelve lines: Miesiac (0 for a month without rows), szLista and the
    // amounts PodstawaZUS, EmerPr, RentPr, Chor, EmerPl, RentPl, WypadPl.
    db::MemoryDataset mmtSkladki{QStringLiteral("mmtSkladki")};

    void FormActivate();
    void CloseDataSets();

private:
    void build();
};

// The ZUS contributions of an employee in the working year, a line per
// payroll list and per bill of a civil-law contract in date order, with
// "RAZEM".
class TfrmZestawienieSkladekZus : public QObject {
    Q_OBJECT

public:
    explicit TfrmZestawienieSkladekZus(QObject* owner = nullptr);
    ~TfrmZestawienieSkladekZus() override;

    report::Report QuickRep1;
    // DataWystawienia and the eleven amounts, rounded to two decimals.
    db::MemoryDataset qryData{QStringLiteral("qryData")};

    void PreparePracownik(int aPersonId);

private:
    void build();
};

// "ZESTAWIENIE SKŁADEK ZUS Z LIST PŁATNICZYCH": the ZUS bases and
// contributions of every payroll row of the working month, with the sums
// carried from page to page ("Z przeniesienia") and each page's "Razem".
class TfrmZestawienieSkladekZusLista : public QObject {
    Q_OBJECT

public:
    explicit TfrmZestawienieSkladekZusLista(QObject* owner = nullptr);
    ~TfrmZestawienieSkladekZusLista() override;

    report::Report QuickRep1;
    // LP, ImieNazwisko and the eleven amounts, rounded to two decimals.
    db::MemoryDataset qryData{QStringLiteral("qryData")};

    void FormActivate();

private:
    void build();
    std::array<double, 11> running_{};
    int number_ = 0;
};

// The eleven ZUS amount fields of a payroll row, in column order.
const QStringList& ZusAmountFields();
