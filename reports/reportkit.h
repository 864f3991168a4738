#pragma once

#include "platform/report/report.h"

#include <QHash>
#include <QList>

namespace db {
class Dataset;
class MemoryDataset;
} // namespace db

#include <QDate>
#include <QString>

// What every report of the payroll lists does the same way: amount cells,
// the page header with the firm, title, department and list number, the
// imprint footer, the amount in words and the signature lines.
namespace reportkit {

// An amount cell's picture; a text that is no number prints "Błąd".
inline const QString AmountMask = QStringLiteral("###,###,##0.00 zł");

report::FontSpec font(double points, bool bold = false);

// A right-aligned amount cell over a formula of the report's datasets.
report::ExpressionText& addAmount(report::Band& band, const QString& name, const QRectF& rect,
    const QString& formula, double points = 7);
// A fixed text.
report::Label& addText(report::Band& band, const QString& name, const QRectF& rect,
    const QString& text, double points = 7, bool bold = false);

// Prints the amount as 0 when it is negative (the cells that never go below zero).
void printNegativeAsZero(report::ExpressionText& cell);

// The list number of the working period with a numbering mask of the firm
// options: department / month / kind / year with the initial masks.
QString ListNumber(const QString& mask);

// The issue date of the basic list of the month of `rows`' first row (null
// when that month has no basic list, or `rows` no row). Its year is the list
// year that chooses the health formulas; without it the working year does.
QDate BasicListIssueDate(db::Dataset& rows);

// The payroll rows of the working period (the SQL module's report table),
// read afresh so that a change of working month since it opened shows, and
// standing on the first row; null without the SQL module.
db::Dataset* MonthRows();

// Copies the cards of the employees `ids` (from the firm's employee table)
// into `into`, in surname order.
void LoadEmployees(db::MemoryDataset& into, const QList<int>& ids);

// Page header: "Firma : " + the firm's full name, the title with the month
// name in capitals, "DZIAŁ : " + the department, "Lista płatnicza nr:" + the
// list number. Returns the band so that a layout can add its headings below
// `height`.
report::Band& addListPageHeader(report::Report& report, const QString& title,
    const QString& department, const QString& listNumber, double height);

// Page footer: the imprint line at the left, "Strona : " and the page number
// at the right; with `issueDate` on, "Data wystawienia :" and the date.
report::Band& addImprintFooter(report::Report& report, bool issueDate, const QDate& date);

// "Słownie :" and the amount in Polish words (an empty period reads "zero
// złotych zero groszy"; a negative amount "minus " before its words).
QString AmountWords(double amount);

// The three signature lines, from `top` in the band.
void addSignatures(report::Band& band, double top);

// ---- employee cards ----

// A card's amount: the value as a currency of four decimals with two
// decimals, a decimal comma and no thousands separator ("1234,50").
QString CardAmount(double value);
// A card's date, "yyyy.mm.dd"; empty for a null or zero date.
QString CardDate(const QDate& date);
// "I" ... "XII"; empty outside 1..12.
QString RomanMonth(int month);

// The employee `id` of the firm's employee table, read into `into` (closed
// and reopened on one row; empty when there is no such employee).
void LoadEmployee(db::MemoryDataset& into, int id);

// The identification block of an employee's card, its labels named by the
// field they show (qrlNazwisko, qrlImie, ...). `taxCard` gives the tax
// cards' block: NIP, and colons after "ROR" and "Urząd Skarbowy".
struct EmployeeBlock {
    bool taxCard = false;
    // Left edge and top of the block in its band, and its width.
    double left = 0, top = 0, width = 190;
};
// Adds the block; returns its height.
double addEmployeeBlock(report::Band& band, const EmployeeBlock& block);
// Fills the block's labels from the employee row `person` (every label
// empty when `person` has no row).
void fillEmployeeBlock(report::Report& report, db::Dataset& person);

// The payroll lists a payroll row's shares are paid on, by issue date. Two
// lists of one month must not count a row twice: the row's basic and
// benefit shares go on the month's basic list (Podstawowa = 1; without one,
// the earliest issued), its additional share on the month's other list
// when there is one, else on the same list.
class ListIssueDates {
public:
    // The lists of the years firstYear..lastYear.
    ListIssueDates(int firstYear, int lastYear);
    struct Dates {
        QDate basic; // null: the month has no list
        QDate additional;
    };
    Dates of(int year, int month) const;

private:
    QHash<int, Dates> dates_;
};

// The amount of a field of the current row; 0 for null or an unknown field.
double FieldAmount(db::Dataset& row, const QString& field);

} // namespace reportkit
