#pragma once

#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class MemoryDataset;
}

// The frame the basic and the additional payroll list share, in their two
// layouts: a strip per employee that repeats the headings, or one table with
// the headings in the page header. It lays out the page header, the name and
// number of each employee, a grid of amount columns of several lines with
// their headings and totals, the group headings over the contribution line,
// the paid total, the amount in words, the signatures and the imprint
// footer; and it fills what both lists fill alike when they are activated.
// The lists choose their cells' formulas and print their health lines.
class PayrollListLayout {
public:
    enum class Layout { Strip, Table };

    // What a cell of the grid holds.
    enum class CellKind {
        None, // a heading (possibly empty) and no value
        Amount, // a formula's amount, its SUM in the summary
        RunningAmount, // a formula's amount; the summary's label is filled by the list
        Text, // a text the list writes per row, its total as well
    };
    struct CellSpec {
        QString stripHeading;
        QString tableHeading;
        CellKind kind = CellKind::None;
    };
    // A bold caption over line 1 of one column, in the strip's and in the
    // table's wording.
    struct ColumnCaption {
        int column;
        QString strip;
        QString table;
    };

    struct Spec {
        Layout layout = Layout::Strip;
        QString reportTitle; // "Podstawowa Lista Płac"
        QString title; // "Podstawowa Lista Płac za miesiąc : "
        double columnWidth = 0;
        // The strip's first heading line, below the block caption.
        double stripHeadingsTop = 0;
        // Columns of lines; every column has the same number of lines.
        std::vector<std::vector<CellSpec>> cells;
        QString rowPrefix; // the amount cells' names: prefix_column_line
        QString employeeShareCaption; // the group heading over columns 2-4 of the last line
        QList<ColumnCaption> captions;
        // The line-1 headings of captioned columns sit below their caption.
        bool headingsBelowCaptions = false;
        // The strips repeat the headings above the summary's totals.
        bool summaryHeadings = false;
    };

    // The due-health-amount option of a payroll row's OpcjeEtatow: position
    // 160 (from 1) of a string of at least 200 characters; a shorter string
    // counts as unset.
    static bool DueHealthAmount(const QString& options);

    // Builds `report` over `rows` ("rxmEtaty").
    PayrollListLayout(report::Report& report, db::MemoryDataset& rows, Spec spec);

    // Rounds the copied rows, writes the captions of the working period and
    // the list number of `numberMask`, and finds the issue date of the
    // month's basic list (printed when the firm options ask for it); without
    // one the working year is the list year.
    void Activate(const QString& departmentText, const QString& numberMask);
    QDate IssueDate() const { return issueDate_; }
    int ListYear() const { return listYear_; }

    // A cell's amount on the row and in the summary (null for other kinds).
    report::ExpressionText* row(int column, int line) const;
    report::ExpressionText* total(int column, int line) const;
    // A text cell's label on the row and in the summary; the summary's label
    // of a running amount.
    report::Label* rowText(int column, int line) const;
    report::Label* totalText(int column, int line) const;

    report::Band* header = nullptr;
    report::Band* detail = nullptr;
    report::Band* summary = nullptr;
    report::Band* footer = nullptr;
    report::Label* name = nullptr;
    report::Label* number = nullptr;
    report::Label* words = nullptr;
    // "Łączna kwota wypłat i przelewów :" stands at (0, PaidTop) of the
    // summary; the list adds its amount beside it.
    double PaidTop = 0;

private:
    struct Cell {
        report::ExpressionText* row = nullptr;
        report::ExpressionText* total = nullptr;
        report::Label* rowText = nullptr;
        report::Label* totalText = nullptr;
    };
    const Cell& cell(int column, int line) const;

    report::Report& report_;
    db::MemoryDataset& rows_;
    Spec spec_;
    std::vector<std::vector<Cell>> cells_;
    QList<report::Label*> numberHeadings_;
    report::Label* blockCaption_ = nullptr;
    report::Label* month_ = nullptr;
    report::Label* department_ = nullptr;
    report::Label* firm_ = nullptr;
    report::Label* listNumber_ = nullptr;
    report::Label* issueCaption_ = nullptr;
    report::Label* issueDateText_ = nullptr;
    QDate issueDate_;
    int listYear_ = 0;
};
