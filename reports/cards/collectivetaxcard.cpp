/*
 * Prints a yearly card of payroll amounts from an in-memory table and adds up its totals while
 * printing. The constructor defines the table's fields and lays out the bands once; for each card,
 * startCard loads the employee and empties the table, and the lines then come from appendLine and
 * add. During printing the detail handlers accumulate month sums and year totals, which the month
 * footer and the summary turn into text. The year totals therefore describe the card only after it
 * has been printed, and the lines must arrive grouped by month.
 */
#include "reports/cards/collectivetaxcard.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

constexpr double PageWidth = 190;
constexpr double MonthWidth = 10;
constexpr double ListWidth = 14;
constexpr double AmountWidth = 18.5;
constexpr double LineHeight = 4.2;
const QString SumMask = QStringLiteral("###,###,##0.00");

// Left edge of an amount column in millimetres, counted from 0. Column 0 starts at 10 + 14 = 24
// and column 3 at 24 + 3 * 18.5 = 79.5.
double amountX(int column)
{
    return MonthWidth + ListWidth + column * AmountWidth;
}

// Passing the column count gives the edge just past the last amount: 24 + 8 * 18.5 = 172. The
// cumulative column gets the remaining 18 mm, so widening the amount columns narrows it by eight
// times as much.
const double CumulativeX = amountX(CollectiveTaxCard::AmountCount);
const double CumulativeWidth = PageWidth - CumulativeX;

QString sum(double value)
{
    return sys::formatFloat(value, SumMask);
}

} // namespace

// The order must match the enum Amount, because an Amount is used directly as an index here. The
// column headings and the sums and totals arrays follow the same order, so a new or moved amount
// has to change in all of them.
const std::array<QString, CollectiveTaxCard::AmountCount>& CollectiveTaxCard::AmountFields()
{
    static const std::array<QString, AmountCount> fields{QStringLiteral("Przychod"),
        QStringLiteral("Koszty"), QStringLiteral("SkladkaZUS"), QStringLiteral("Brutto"),
        QStringLiteral("Ulga"), QStringLiteral("PDOF"), QStringLiteral("SkladkaKCHNalezna"),
        QStringLiteral("SkladkaKCHPrzekazana")};
    return fields;
}

// Elements whose text changes during printing, remembered by build so that the handlers need not
// search for them by name. The pointers refer to elements of QuickRep1 and are not owned here.
struct CollectiveTaxCard::Parts {
    report::Label* month = nullptr;
    report::Label* list = nullptr;
    report::Label* cumulative = nullptr;
    std::array<report::Label*, AmountCount> monthSums{};
    report::Label* monthCumulative = nullptr;
    std::array<report::Label*, AmountCount> yearTotals{};
    report::Label* difference = nullptr;
    report::Band* monthFooter = nullptr;
    // The full footer height, kept apart because beforeMonthFooter overwrites the band's own
    // height.
    double monthFooterHeight = 0;
};

CollectiveTaxCard::CollectiveTaxCard(const Layout& layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    mmtNaliczanie.addField(db::FieldDef::data(QStringLiteral("Miesiac"), db::FieldType::Integer));
    mmtNaliczanie.addField(db::FieldDef::data(QStringLiteral("typListy"), db::FieldType::Integer));
    for (const QString& field : AmountFields())
        mmtNaliczanie.addField(db::FieldDef::data(field, db::FieldType::Money));
    mmtNaliczanie.addField(
        db::FieldDef::data(QStringLiteral("PrinDochNara"), db::FieldType::Boolean));
    // Comes last: build attaches the report to mmtNaliczanie, whose fields are defined by now, and
    // stores its labels in parts_.
    build();
}

// Defined here because Parts is complete only in this file; unique_ptr needs the complete type to
// delete it.
CollectiveTaxCard::~CollectiveTaxCard() = default;

void CollectiveTaxCard::build()
{
    Parts& p = *parts_;
    QuickRep1.title = layout_.title;
    QuickRep1.orientation = QPageLayout::Portrait;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&mmtNaliczanie, QStringLiteral("mmtNaliczanie"));
    // A card without lines still prints, with its employee block and zero totals.
    QuickRep1.printIfEmpty = true;

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    report::Label& caption = addText(
        title, QStringLiteral("qrlTytul"), QRectF(0, 0, PageWidth, 7), layout_.title, 13, true);
    caption.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(PageWidth - 38, 0, 12, 7), QStringLiteral("ROK"), 11, true);
    addText(title, QStringLiteral("qrlRok"), QRectF(PageWidth - 26, 0, 26, 7), QString(), 11, true);
    // The block's height is known only once it is drawn, so what follows is placed from it. With a
    // height of 30 the "Wynagrodzenia" line starts at 41 and ends at 46, and the band is 47 high.
    const double block = reportkit::addEmployeeBlock(title, {true, 0, 9, PageWidth});
    addText(title, QString(), QRectF(0, 9 + block + 2, 60, 5), QStringLiteral("Wynagrodzenia :"), 9,
        true);
    title.height = 9 + block + 8;

    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 14);
    // Number of the month column, where 0 means it prints none. With 1 the list column is 2, the
    // amounts 3 to 10 and the cumulative column 11; with 0 they are 1, 2 to 9 and 10.
    const int first = layout_.numberedMonth ? 1 : 0;
    auto heading = [&](double x, double width, const QString& text, int number) {
        report::Label& label = addText(header, QString(), QRectF(x, 0, width, 10), text, 6.5);
        label.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        label.wordWrap = true;
        if (number > 0) {
            report::Label& n
                = addText(header, QString(), QRectF(x, 10, width, 3.5), QString::number(number), 6);
            n.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        }
    };
    heading(0, MonthWidth, QStringLiteral("Mie- siąc"), first);
    heading(MonthWidth, ListWidth, QStringLiteral("Lista\npłatnicza"), first + 1);
    const char* headings[AmountCount]
        = {"Przychód", "Koszty\nuzyskania", "Składki ZUS\npracownika", "Dochód\ndo opodat.", "Ulga",
            "Zaliczki\nPDOF", "Składka na ub. zdr.\nPobrana", "Odliczona"};
    for (int c = 0; c < AmountCount; ++c)
        heading(amountX(c), AmountWidth, QString::fromUtf8(headings[c]), first + 2 + c);
    heading(CumulativeX, CumulativeWidth, QStringLiteral("Dochód\nnarastająco"), first + 10);
    header.frame.bottom = true;

    // A change of Miesiac starts a new group. Rows of one month must be adjacent: months 1, 2, 1
    // would give January two separate sums.
    report::Band& group = QuickRep1.addGroup(
        QStringLiteral("qrgMiesiac"), QStringLiteral("mmtNaliczanie.Miesiac"), 0);
    // The group header has no height and serves to clear the month's counters before its first
    // line.
    group.beforePrint = [this](report::Band&, bool&) {
        monthLines_ = 0;
        monthSums_.fill(0);
    };

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), LineHeight);
    p.month = &addText(detail, QStringLiteral("qrlMiesiac"), QRectF(0, 0, MonthWidth, LineHeight),
        QString(), 7, true);
    p.list = &addText(detail, QStringLiteral("qrlLista"),
        QRectF(MonthWidth, 0, ListWidth, LineHeight), QString(), 7);
    for (int c = 0; c < AmountCount; ++c) {
        // These cells take their values from the current row by field name, so beforeLine sets
        // only the labels that need working out. The half millimetre taken off the width separates
        // right-aligned figures from the next column.
        report::FieldText& cell
            = detail.add<report::FieldText>(QStringLiteral("qrd") + AmountFields()[std::size_t(c)],
                QRectF(amountX(c), 0, AmountWidth - 0.5, LineHeight));
        cell.dataset = QStringLiteral("mmtNaliczanie");
        cell.field = AmountFields()[std::size_t(c)];
        cell.font = reportkit::font(7);
        cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    p.cumulative = &addText(detail, QStringLiteral("qrlNarastajaco"),
        QRectF(CumulativeX, 0, CumulativeWidth, LineHeight), QString(), 7);
    p.cumulative->alignment = Qt::AlignRight | Qt::AlignVCenter;
    detail.beforePrint = [this](report::Band&, bool&) { beforeLine(); };
    detail.afterPrint = [this](report::Band&) { afterLine(); };

    report::Band& footer
        = QuickRep1.addGroupFooter(group, QStringLiteral("qrbSumaMiesiaca"), LineHeight + 1.5);
    p.monthFooter = &footer;
    p.monthFooterHeight = footer.height;
    footer.frame.top = true;
    addText(footer, QStringLiteral("qrlSuma"), QRectF(MonthWidth, 0.5, ListWidth, LineHeight),
        QStringLiteral("Suma"), 7, true);
    for (int c = 0; c < AmountCount; ++c) {
        p.monthSums[std::size_t(c)]
            = &addText(footer, QStringLiteral("qrlSuma") + AmountFields()[std::size_t(c)],
                QRectF(amountX(c), 0.5, AmountWidth - 0.5, LineHeight), QString(), 7, true);
        p.monthSums[std::size_t(c)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    p.monthCumulative = &addText(footer, QStringLiteral("qrlSumaNarastajaco"),
        QRectF(CumulativeX, 0.5, CumulativeWidth, LineHeight), QString(), 7, true);
    p.monthCumulative->alignment = Qt::AlignRight | Qt::AlignVCenter;
    footer.beforePrint = [this](report::Band& band, bool&) { beforeMonthFooter(band); };

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 22);
    summary.frame.top = true;
    addText(summary, QString(), QRectF(0, 1, MonthWidth + ListWidth, LineHeight),
        QStringLiteral("ogółem"), 8, true);
    for (int c = 0; c < AmountCount; ++c) {
        p.yearTotals[std::size_t(c)]
            = &addText(summary, QStringLiteral("qrlOgolem") + AmountFields()[std::size_t(c)],
                QRectF(amountX(c), 1, AmountWidth - 0.5, LineHeight), QString(), 7, true);
        p.yearTotals[std::size_t(c)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    addText(summary, QString(), QRectF(0, 8, 50, LineHeight), QStringLiteral("Dochód jako różnica"),
        8, true);
    addText(summary, QString(), QRectF(52, 8, 25, LineHeight), layout_.differenceReference, 7);
    addText(summary, QString(), QRectF(0, 12.5, 90, LineHeight), layout_.differenceText, 7);
    p.difference = &addText(summary, QStringLiteral("qrlRoznica"),
        QRectF(amountX(3), 8, AmountWidth, LineHeight), QString(), 8, true);
    p.difference->alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The totals are complete here because the summary prints after the last line. The difference
    // is worked out from the totals of income, costs and contributions, not taken from the Brutto
    // total: 60000 - (3000 + 8000) gives 49000.
    summary.beforePrint = [this](report::Band&, bool&) {
        Parts& q = *parts_;
        for (int c = 0; c < AmountCount; ++c)
            q.yearTotals[std::size_t(c)]->text = sum(yearTotals_[std::size_t(c)]);
        q.difference->text
            = sum(yearTotals_[Przychod] - (yearTotals_[Koszty] + yearTotals_[SkladkaZUS]));
    };

    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    // The imprint is fetched when the footer prints, not when the sheet is laid out.
    page.beforePrint = [](report::Band& band, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
    // A second printing of the same preparation starts its totals afresh.
    QuickRep1.beforePrint = [this](report::Report&) { yearTotals_.fill(0); };
}

// Must run before the first appendLine of a card, since reopening the table drops the lines of the
// previous one. The employee is loaded first because the block is filled from tbl_Master.
void CollectiveTaxCard::startCard()
{
    yearTotals_.fill(0);
    reportkit::LoadEmployee(tbl_Master, Key_Person);
    reportkit::fillEmployeeBlock(QuickRep1, tbl_Master);
    if (auto* year = QuickRep1.find<report::Label>(QStringLiteral("qrlRok")))
        year->text = QString::number(A_Rok);
    mmtNaliczanie.close();
    mmtNaliczanie.open();
}

void CollectiveTaxCard::appendLine(int month, int list)
{
    mmtNaliczanie.append();
    mmtNaliczanie.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
    mmtNaliczanie.fieldByName(QStringLiteral("typListy")).setAsInteger(list);
    // The zeros give add a value to start from, and leave amounts the card never touches at zero.
    for (const QString& field : AmountFields())
        mmtNaliczanie.fieldByName(field).setAsFloat(0);
    mmtNaliczanie.fieldByName(QStringLiteral("PrinDochNara")).setAsBoolean(false);
}

double CollectiveTaxCard::amount(Amount which) const
{
    return mmtNaliczanie.fieldByName(AmountFields()[std::size_t(which)]).asFloat();
}

// Works on the current row, so it belongs between appendLine and the post or cancel. Repeated
// calls accumulate: adding 100 and then 50 leaves 150.
void CollectiveTaxCard::add(Amount which, double value)
{
    db::Field& field = mmtNaliczanie.fieldByName(AmountFields()[std::size_t(which)]);
    field.setAsFloat(field.asFloat() + value);
}

// Income, costs, contributions and tax are added together regardless of meaning, so the result is
// not a figure of the card. Amounts of opposite sign cancel out.
double CollectiveTaxCard::lineSum() const
{
    double total = 0;
    for (int c = 0; c < AmountCount; ++c)
        total += amount(Amount(c));
    return total;
}

void CollectiveTaxCard::beforeLine()
{
    Parts& p = *parts_;
    const int list = int(mmtNaliczanie.fieldByName(QStringLiteral("typListy")).asInteger());
    // The month's numeral stands on the line of list 1; lines of other lists leave the column
    // blank.
    p.month->text = list == 1 ? reportkit::RomanMonth(
                        int(mmtNaliczanie.fieldByName(QStringLiteral("Miesiac")).asInteger()))
                              : QString();
    // Any list number other than 1 and 2 gets the third caption.
    p.list->text = list == 1 ? QStringLiteral("Podstaw.")
        : list == 2          ? QStringLiteral("Dodatk.")
                             : QStringLiteral("Zasiłk.");
    const bool cumulative = mmtNaliczanie.fieldByName(QStringLiteral("PrinDochNara")).asBoolean();
    // The year total does not yet hold this line, since afterLine adds it later, so the line's own
    // amount is added here. With 5000 so far and 2500 on this line it prints 7500.
    p.cumulative->text = cumulative ? sum(amount(Brutto) + yearTotals_[Brutto]) : QString();
}

// Runs after the line has printed; adding earlier would count the line twice in its cumulative
// figure.
void CollectiveTaxCard::afterLine()
{
    ++monthLines_;
    for (int c = 0; c < AmountCount; ++c) {
        const double value = amount(Amount(c));
        monthSums_[std::size_t(c)] += value;
        // Rounding applies to the year totals, never to the month sums, so the two can differ.
        // Three lines of 10.004 make a month sum of 30.012, printed as 30.01, but add 30.00 to the
        // year.
        yearTotals_[std::size_t(c)]
            += layout_.roundYearTotals ? double(RoundToDecimals(2, value)) : value;
    }
}

void CollectiveTaxCard::beforeMonthFooter(report::Band& band)
{
    Parts& p = *parts_;
    // A month of one line closes with a thin rule only.
    const bool one = monthLines_ <= 1;
    // The band is reused for each month, so height and visibility are set both ways; otherwise one
    // single-line month would hide the sums of those after it. The rule is the band's top frame,
    // which stays when its elements are disabled.
    band.height = one ? 0.5 : p.monthFooterHeight;
    for (const auto& element : band.elements())
        element->enabled = !one;
    for (int c = 0; c < AmountCount; ++c)
        p.monthSums[std::size_t(c)]->text = sum(monthSums_[std::size_t(c)]);
    // The month's lines are already in the year total at this point, so nothing is added, unlike
    // in beforeLine.
    p.monthCumulative->text = sum(yearTotals_[Brutto]);
}

void CollectiveTaxCard::CloseDataSets()
{
    // FormClose is virtual, so a card that overrides it has its own closing run from here too.
    FormClose();
}

void CollectiveTaxCard::FormClose()
{
    // mmtNaliczanie is not closed here; startCard closes and reopens it before the next filling.
    tbl_Master.close();
}
