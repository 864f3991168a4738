#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <QStringList>
#include <vector>

// A card of one employee's payroll amounts of the working year on one
// landscape page: the identification block, then a table of amount columns
// with a line per month ("I" ... "XII") and the total line "ogółem". Its
// cells are labels named by the column's prefix and the month (Placa_3) or
// "og" for the total. Every payroll row of a month adds to that month's
// cells; the last column carries the taxable income cumulated over the
// rows of the year, on the lines of months that have rows.
class MonthGridCard : public QObject {
    Q_OBJECT

public:
    ~MonthGridCard() override;

    report::Report QuickRep1;
    // The employee Key_Person.
    db::MemoryDataset tbl_Master{QStringLiteral("tbl_Master")};
    // His payroll rows of the working year, by month and Id.
    db::QueryDataset Tbl_Slave{QStringLiteral("Tbl_Slave")};

    // Prepares the card of Key_Person for A_Rok.
    void FormActivate();
    // Closes the datasets between employees.
    void CloseDataSets();
    void FormClose();

    // The text a cell holds now (empty for an unknown name).
    QString cellText(const QString& name) const;

protected:
    // How a column's total adds a row.
    enum class Total {
        Unrounded, // the month cell's amount
        EachField, // each field rounded to two decimals
        RoundedSum // the month cell's amount rounded to two decimals
    };
    struct Column {
        QString prefix;
        QStringList heading;
        QString number;
        // Fields added to the cell; a leading '-' subtracts one. None: the
        // column stays at zero.
        QStringList fields;
        Total total = Total::Unrounded;
        // The total cell's name when it is not prefix + "og".
        QString totalName = {};
    };
    struct Frame {
        QString title;
        std::vector<Column> columns; // the cumulative column follows them
        QString cumulativePrefix;
        QStringList cumulativeHeading;
        QString cumulativeNumber;
        bool imprint = true;
        // Drawn below the totals by the derived card.
        double extraHeight = 0;
    };
    MonthGridCard(const Frame& frame, QObject* owner);

    // The value of a column for the dataset's current row.
    static double columnValue(const Column& column, db::Dataset& row);
    // After the cells are filled, for a card that adds lines below.
    virtual void afterFill() { }
    report::Band& titleBand() const { return *title_; }
    double extraTop() const { return extraTop_; }
    const Frame& frame() const { return frame_; }
    void setCell(const QString& name, const QString& text);
    double total(std::size_t column) const { return totals_.at(column); }

private:
    void build();

    Frame frame_;
    report::Band* title_ = nullptr;
    double extraTop_ = 0;
    std::vector<double> totals_;
};

// "KARTA WYNAGRODZEŃ": the yearly salary card.
class TfrmRepKartaWyn : public MonthGridCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaWyn(QObject* owner = nullptr);

private:
    static Frame salaryFrame();
};
