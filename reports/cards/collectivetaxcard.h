#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <array>

// The page of the collective tax cards ("KARTA PODATKOWA"): the tax cards'
// identification block, then a line per month and list from mmtNaliczanie,
// grouped by month. A month of more than one line closes with "Suma"; the
// cumulative taxable income prints on the lines that ask for it; "ogółem"
// holds the year totals and "Dochód jako różnica" the income less costs and
// contributions. A card fills mmtNaliczanie in its FormActivate; the layout
// prints it.
class CollectiveTaxCard : public QObject {
    Q_OBJECT

public:
    // The eight amounts of a line, in column order.
    enum Amount { Przychod, Koszty, SkladkaZUS, Brutto, Ulga, PDOF, KCHNalezna, KCHPrzekazana };
    static constexpr int AmountCount = 8;
    // Their field names in mmtNaliczanie.
    static const std::array<QString, AmountCount>& AmountFields();

    ~CollectiveTaxCard() override;

    report::Report QuickRep1;
    // The employee Key_Person.
    db::MemoryDataset tbl_Master{QStringLiteral("tbl_Master")};
    // A line per month (Miesiac 1..12) and list (typListy 1 basic,
    // 2 additional, 3 benefits): the eight amounts and PrinDochNara.
    db::MemoryDataset mmtNaliczanie{QStringLiteral("mmtNaliczanie")};

    virtual void FormActivate() = 0;
    virtual void CloseDataSets();
    virtual void FormClose();

    // The year totals of the latest printing.
    double yearTotal(Amount amount) const { return yearTotals_[std::size_t(amount)]; }

protected:
    struct Layout {
        QString title;
        // The month column carries number 1, or no number (the list column
        // is then 1).
        bool numberedMonth = true;
        // The column reference of the difference line ("12 (3-(4+5))").
        QString differenceReference;
        QString differenceText;
        // Each line's amounts are rounded to two decimals before they go
        // into the year totals.
        bool roundYearTotals = true;
    };
    CollectiveTaxCard(const Layout& layout, QObject* owner);

    // Reads the employee Key_Person and fills the block and the year; opens
    // mmtNaliczanie empty and clears the year totals.
    void startCard();
    // Appends a line of month `month` and list `list` with zero amounts, in
    // insert state: the card adds its amounts and posts or cancels it.
    void appendLine(int month, int list);
    // The line's amount, and adding to it.
    double amount(Amount which) const;
    void add(Amount which, double value);
    // The sum of the eight amounts of the line being edited.
    double lineSum() const;

private:
    struct Parts;
    void build();
    void beforeLine();
    void afterLine();
    void beforeMonthFooter(report::Band& band);

    Layout layout_;
    std::unique_ptr<Parts> parts_;
    int monthLines_ = 0;
    std::array<double, AmountCount> monthSums_{};
    std::array<double, AmountCount> yearTotals_{};
};
