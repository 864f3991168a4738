/*
 * Prints the month's benefits list in two layouts built by the same code: a table with its
 * headings in the page header, or strips that repeat the headings in each employee's block. The
 * constructor builds the bands and then loads and rounds the rows into rxmEtaty; FormActivate has
 * to run before printing to fill the captions. During printing, beforeRow accepts or refuses each
 * row, and the detail band's afterPrint adds to benefits_ and payouts_. The summary band turns
 * these two sums into the benefits total and the amount in words.
 */
#include "reports/lists/replistazasilkowa.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <array>

using reportkit::addText;

namespace {

// Used for the amounts in a row, the grand total paid and the benefits total.
const QString ItemMask = QStringLiteral("##,###,###0.00 zł");
// The row's printed benefit sum and the column totals: plain numbers.
const QString PlainMask = QStringLiteral("#########0.00");
const QString Title = QStringLiteral("Lista zasiłkowa za miesiąc : ");

// The benefits that decide whether the table prints a row, and whose sum is
// the benefits total.
const char* const FilterSet[]
    = {"ZChorobowy", "ZRodzinny", "ZRehabilitacyjny", "ZOpiekunczy", "ZMacierzynski", "ZPorodowy",
        "ZPielegnacyjny", "ZWyrownawczy", "ZSwiadRehab", "ZDochod", "DodZUrodzenieDziecka",
        "DodZKsztalcenieRehabilita", "DodZRozpoczecieRokuSzk", "DodZDzieckoPozaMiejscZam"};
// The row's printed "SUMA zas.": the same without ZWyrownawczy, with ZWychowawczy.
const char* const PrintedSet[]
    = {"ZChorobowy", "ZRodzinny", "ZRehabilitacyjny", "ZOpiekunczy", "ZMacierzynski", "ZPorodowy",
        "ZPielegnacyjny", "ZWychowawczy", "ZSwiadRehab", "ZDochod", "DodZUrodzenieDziecka",
        "DodZKsztalcenieRehabilita", "DodZRozpoczecieRokuSzk", "DodZDzieckoPozaMiejscZam"};

// One cell of the grid. The same definition yields its heading, the row's amount and the column's
// total, so these three can't drift apart.
struct CellDef {
    const char* heading;
    const char* stripHeading; // nullptr: as in the table
    const char* field; // nullptr: an empty cell, or the printed benefit sum ("SUMA zas.")
};

// The outer index is the column from the left, the inner one the upper or lower line. The loops in
// build() count to 11 and 2 by literal, so a change of the grid's size has to be made there too.
const std::array<std::array<CellDef, 2>, 11> Columns = {{
    {{{"Chorobowy", nullptr, "ZChorobowy"}, {"Św. rehab.", nullptr, "ZSwiadRehab"}}},
    {{{"Opiekuńczy", nullptr, "ZOpiekunczy"}, {"Macierzyński", nullptr, "ZMacierzynski"}}},
    {{{"Wyrównawczy", nullptr, "ZWyrownawczy"}, {"Rodzinny", nullptr, "ZRodzinny"}}},
    {{{"ur. dziecka", nullptr, "DodZUrodzenieDziecka"},
        {"kształcenie", nullptr, "DodZKsztalcenieRehabilita"}}},
    {{{"rozp. r.szkol", nullptr, "DodZRozpoczecieRokuSzk"},
        {"podjęcie nau.", "podjęcie n.", "DodZDzieckoPozaMiejscZam"}}},
    {{{"Pielęgnacyjny", nullptr, "ZPielegnacyjny"}, {"Św. z fund.", nullptr, "ZRehabilitacyjny"}}},
    {{{"Podwyższenie", nullptr, "ZDochod"}, {"SUMA zas.", "Suma zas.", nullptr}}},
    {{{"Ulga zaliczki", "Ulga zaliczki.", "ZUlgaZaliczki"}, {"", nullptr, nullptr}}},
    {{{"Podatek", nullptr, "ZPodatek"}, {"", nullptr, nullptr}}},
    {{{"Potrącenia", nullptr, "PotracenieZasilki"}, {"", nullptr, nullptr}}},
    {{{"Przelew", nullptr, "ZPrzelew"}, {"Do wypłaty", nullptr, "ZWyplata"}}},
}};
// The column whose lower cell is the benefit sum. That cell has no field, so if it moves in
// Columns this index must follow, or build() would skip it like an empty cell.
constexpr int SumColumn = 6;

constexpr double NameWidth = 36.0;
// Eleven columns end at 36 + 11 * 21.9 = 276.9, just inside the 277 that the line with the amount
// in words reaches.
constexpr double ColumnWidth = 21.9;
constexpr double LineHeight = 3.6;
constexpr double HeadingSlot = 3.4;

double columnX(int column)
{
    return NameWidth + column * ColumnWidth;
}

QString cellName(const char* prefix, int column, int line)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(column + 2).arg(line + 1);
}

// Builds the formula "rxmEtaty.ZChorobowy + rxmEtaty.ZRodzinny + ..." from PrintedSet, which the
// report evaluates for each row.
QString printedSum()
{
    QStringList fields;
    for (const char* field : PrintedSet)
        fields << QStringLiteral("rxmEtaty.") + QLatin1String(field);
    return fields.join(QStringLiteral(" + "));
}

} // namespace

// The labels whose text or visibility changes after build(). The pointers don't own them; the
// elements belong to the report's bands. blockCaption stays null in the table and numberHeading in
// the strips, so both are tested before use.
struct TfrmRepListaZasilkowaBase::Parts {
    report::Label* name = nullptr;
    report::Label* number = nullptr;
    report::Label* numberHeading = nullptr;
    report::Label* blockCaption = nullptr;
    report::Label* month = nullptr;
    report::Label* department = nullptr;
    report::Label* firm = nullptr;
    report::Label* listNumber = nullptr;
    report::Label* benefitsTotal = nullptr;
    report::Label* words = nullptr;
    report::Label* issueDate = nullptr;
};

TfrmRepListaZasilkowaBase::TfrmRepListaZasilkowaBase(Layout layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

TfrmRepListaZasilkowaBase::~TfrmRepListaZasilkowaBase() = default;

TfrmRepListaZasilkowa::TfrmRepListaZasilkowa(QObject* owner)
    : TfrmRepListaZasilkowaBase(Layout::Table, owner)
{
}

TfrmRepListaZasilkowaOdcinkowa::TfrmRepListaZasilkowaOdcinkowa(QObject* owner)
    : TfrmRepListaZasilkowaBase(Layout::Strip, owner)
{
}

void TfrmRepListaZasilkowaBase::build()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    QuickRep1.title = QStringLiteral("Lista Zasiłkowa");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&rxmEtaty, QStringLiteral("rxmEtaty"));
    QuickRep1.printIfEmpty = true;

    // The 3.4 leaves room for the "Zasiłki" caption above the headings, which is 3 high. With the
    // table's top of 19 the two heading lines start at 22.4 and 26.2, and the page header becomes
    // 30.6 high.
    const auto headingY
        = [](double top, int line) { return top + 3.4 + line * (HeadingSlot + 0.4); };
    const double tableTop = 19;
    report::Band& header = reportkit::addListPageHeader(QuickRep1, Title, QString(), QString(),
        strip ? 19 : headingY(tableTop, 1) + HeadingSlot + 1);
    // The labels are found by the names that addListPageHeader gives them. FormActivate writes
    // through these pointers, so the names have to stay the same on both sides.
    p.firm = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlFirma")));
    p.month = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlTytul")));
    p.department = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlDzial")));
    p.listNumber = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlNumerListy")));

    // Draws the full set of headings into a band from `top` down. The table needs it once, in the
    // page header; the strips use it in the detail band and again above the totals.
    const auto headings = [&](report::Band& band, double top) {
        const auto heading = [&](const QRectF& rect, const QString& text, Qt::Alignment align) {
            report::Label& label = addText(band, QString(), rect, text, 6);
            label.alignment = align | Qt::AlignBottom;
            return &label;
        };
        heading(QRectF(0, headingY(top, 0), NameWidth - 9, HeadingSlot),
            QStringLiteral("Nazwisko i Imię"), Qt::AlignLeft);
        report::Label* lp = heading(QRectF(NameWidth - 8, headingY(top, 0), 8, HeadingSlot),
            QStringLiteral("Lp."), Qt::AlignLeft);
        // The table's "Lp." heading follows the option, the strips print theirs always.
        if (!strip)
            p.numberHeading = lp;
        heading(QRectF(0, headingY(top, 1), NameWidth, HeadingSlot),
            QStringLiteral("Data i podpis"), Qt::AlignLeft);
        // Spans columns 0 to 6, the benefits; the tax relief, tax, deduction and payment columns
        // stay outside.
        heading(QRectF(columnX(0), top, 7 * ColumnWidth, 3), QStringLiteral("Zasiłki"),
            Qt::AlignHCenter)
            ->font.bold
            = true;
        for (int c = 0; c < 11; ++c) {
            for (int line = 0; line < 2; ++line) {
                const CellDef& def = Columns[size_t(c)][size_t(line)];
                heading(QRectF(columnX(c), headingY(top, line), ColumnWidth, HeadingSlot),
                    QString::fromUtf8(strip && def.stripHeading ? def.stripHeading : def.heading),
                    Qt::AlignRight);
            }
        }
    };
    if (!strip)
        headings(header, tableTop);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail.keepTogether = true;
    const double blockTop = 4.5;
    if (strip) {
        p.blockCaption
            = &addText(detail, QStringLiteral("qrlBlok"), QRectF(0, 0, 150, 4), QString(), 8, true);
        headings(detail, blockTop);
    }
    // In a strip the amounts go below the block's own headings: 4.5 + 3.4 + 3.8 + 3.4 + 0.6 = 15.7
    // for the upper line and 19.7 for the lower. In the table they start at 0.8 and 4.8, as the
    // headings are in another band.
    const auto valueY = [&](int line) {
        return strip ? headingY(blockTop, 1) + HeadingSlot + 0.6 + line * (LineHeight + 0.4)
                     : 0.8 + line * (LineHeight + 0.4);
    };
    p.name = &addText(detail, QStringLiteral("qrlImieNazwisko"),
        QRectF(0, valueY(0), NameWidth - 9, LineHeight * 2), {}, 7, true);
    p.name->wordWrap = true;
    p.name->autoStretch = true;
    p.name->alignment = Qt::AlignLeft | Qt::AlignTop;
    p.number = &addText(
        detail, QStringLiteral("qrlLp"), QRectF(NameWidth - 8, valueY(0), 8, LineHeight), {}, 7);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 0);
    summary.frame.top = !strip;
    // The strips' summary repeats the headings, so its totals start at 7.2 + 3.4 + 1 = 11.6
    // instead of 1.
    const double totalsTop = strip ? headingY(0, 1) + HeadingSlot + 1 : 1;
    if (strip)
        headings(summary, 0);
    addText(
        summary, QString(), QRectF(0, totalsTop, NameWidth, 4), QStringLiteral("RAZEM"), 8, true);
    const auto amount = [](report::Band& band, const QString& name, const QRectF& rect,
                            const QString& formula, const QString& mask, bool bold) {
        report::ExpressionText& cell = band.addExpression(name, rect, formula, mask);
        cell.font = reportkit::font(7, bold);
        cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return &cell;
    };
    for (int c = 0; c < 11; ++c) {
        for (int line = 0; line < 2; ++line) {
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            const QRectF rowRect(columnX(c), valueY(line), ColumnWidth, LineHeight);
            const QRectF totalRect(
                columnX(c), totalsTop + line * (LineHeight + 0.4), ColumnWidth, LineHeight);
            // The row's sum is a formula over PrintedSet, while the total below it is a plain
            // label filled from benefits_, which adds FilterSet. The two differ: a row whose one
            // benefit is 100 in ZWyrownawczy shows 0.00 here and still adds 100 to the total.
            if (c == SumColumn && line == 1) {
                amount(
                    detail, QStringLiteral("qreSumaZas"), rowRect, printedSum(), PlainMask, true);
                p.benefitsTotal
                    = &addText(summary, QStringLiteral("qrlSumaZas"), totalRect, {}, 7, true);
                p.benefitsTotal->alignment = Qt::AlignRight | Qt::AlignVCenter;
                continue;
            }
            // Cells without a field have a blank heading and get neither an amount nor a total.
            if (!def.field)
                continue;
            const QString field = QStringLiteral("rxmEtaty.") + QLatin1String(def.field);
            amount(detail, cellName("qreZas", c, line), rowRect, field, ItemMask, false);
            amount(summary, cellName("qreSuma", c, line), totalRect,
                QStringLiteral("SUM(") + field + QLatin1Char(')'), PlainMask, true);
        }
    }
    // Gives 19.7 + 3.6 + 2 = 25.3 for a strip and 4.8 + 3.6 + 0.6 = 9 for a table row.
    detail.height = valueY(1) + LineHeight + (strip ? 2.0 : 0.6);
    const double below = totalsTop + 2 * (LineHeight + 0.4) + 2;
    addText(summary, QString(), QRectF(0, below, 70, 5),
        QStringLiteral("Łączna kwota wypłat i przelewów :"), 9, true);
    // The figure is a report formula, but the words under it come from payouts_. Both have to add
    // the same two fields, ZWyplata and ZPrzelew.
    report::ExpressionText* paid
        = amount(summary, QStringLiteral("qrlLacznie"), QRectF(70, below, 40, 5),
            QStringLiteral("SUM(rxmEtaty.ZWyplata+rxmEtaty.ZPrzelew)"), ItemMask, true);
    paid->font.pointSize = 9;
    paid->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    addText(summary, QString(), QRectF(0, below + 6, 20, 5), QStringLiteral("Słownie :"), 9);
    p.words = &addText(summary, QStringLiteral("qrlSlownie"), QRectF(20, below + 6, 257, 5), {}, 9);
    reportkit::addSignatures(summary, below + 18);
    summary.height = below + 24;

    report::Band& footer = reportkit::addImprintFooter(QuickRep1, true, {});
    p.issueDate
        = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlDataWystawienia")));

    // The same form can be printed more than once, for instance after a preview. Without the reset
    // the sums and the row numbers would carry on from the previous run.
    QuickRep1.beforePrint = [this](report::Report&) {
        benefits_ = payouts_ = 0;
        number_ = 0;
    };
    // beforeRow also sets the name and number labels, so it has to run before the band is drawn.
    detail.beforePrint = [this](report::Band&, bool& print) { print = beforeRow(); };
    // Reads the current record of rxmEtaty, so it relies on the dataset still standing on the row
    // just printed.
    detail.afterPrint = [this](report::Band&) {
        payouts_ += rowValue(QStringLiteral("ZWyplata")) + rowValue(QStringLiteral("ZPrzelew"));
        for (const char* field : FilterSet)
            benefits_ += rowValue(QLatin1String(field));
    };
    // The sums are complete only after the last row, so the two texts are set just before the
    // summary prints.
    summary.beforePrint = [this](report::Band&, bool&) {
        parts_->benefitsTotal->text = report::formatValue(benefits_, ItemMask);
        parts_->words->text = reportkit::AmountWords(payouts_);
    };
}

// Without rows for the month rxmEtaty stays closed, which FormActivate checks for. Otherwise the
// rounding is done on the loaded rows before anything is printed, so that the totals add the same
// rounded amounts that the rows show.
void TfrmRepListaZasilkowaBase::FormCreate()
{
    rxmEtaty.close();
    db::Dataset* month = reportkit::MonthRows();
    if (!month)
        return;
    db::Dataset& rows = *month;
    rxmEtaty.loadFromDataset(rows);
    TRounder rounder({db::FieldType::Float, db::FieldType::Money});
    rounder.RoundDataSet(rxmEtaty);
    rxmEtaty.first();
}

// Fills the captions from the working month, the firm, its options and DepartmentText as they are
// at the time of the call, so it has to be repeated when one of them changes. A_Miesiac must be a
// valid index of MonthNamesUpper.
void TfrmRepListaZasilkowaBase::FormActivate()
{
    Parts& p = *parts_;
    benefits_ = payouts_ = 0;
    const QString month = MonthNamesUpper[A_Miesiac];
    p.month->text = Title + month;
    if (p.blockCaption)
        p.blockCaption->text = Title + month + QStringLiteral(" / ") + QString::number(A_Rok);
    p.department->text = QStringLiteral("DZIAŁ : ") + DepartmentText;
    p.firm->text = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    p.listNumber->text = QStringLiteral("Lista płatnicza nr: ")
        + reportkit::ListNumber(CurrentFirmOptions.szListaZasilkowa);
    // Set in the table alone. In the strips the heading stays visible even when the option hides
    // the numbers themselves.
    if (p.numberHeading)
        p.numberHeading->enabled = CurrentFirmOptions.cbxListaPlacLp;
    // This list prints its issue date whatever the option says.
    const QDate issued = rxmEtaty.isActive() ? reportkit::BasicListIssueDate(rxmEtaty) : QDate();
    // A closed dataset gives an invalid date, and the label is then left empty.
    p.issueDate->text
        = issued.isValid() ? issued.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    if (rxmEtaty.isActive())
        rxmEtaty.first();
}

// A field that is absent or null counts as 0, so the sums need no checks of their own.
double TfrmRepListaZasilkowaBase::rowValue(const QString& field) const
{
    const db::Field* f = rxmEtaty.findField(field);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Decides whether the current row prints and, if so, prepares its name and number. The layouts
// differ: the table wants a positive sum of benefits, the strips a non-zero payout or transfer. An
// employee with a benefit of 500 that is wholly deducted, leaving ZWyplata and ZPrzelew at 0,
// appears in the table but not in the strips.
bool TfrmRepListaZasilkowaBase::beforeRow()
{
    Parts& p = *parts_;
    bool print = false;
    if (layout_ == Layout::Table) {
        double sum = 0;
        for (const char* field : FilterSet)
            sum += rowValue(QLatin1String(field));
        // Tests the sum and not the single benefits, so amounts of 50 and -50 cancel out and the
        // row is left out.
        print = sum > 0;
    } else {
        print = rowValue(QStringLiteral("ZWyplata")) != 0
            || rowValue(QStringLiteral("ZPrzelew")) != 0;
    }
    if (!print)
        return false;
    p.name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    p.number->enabled = CurrentFirmOptions.cbxListaPlacLp;
    // Counted after the refusal above, so the numbers have no gaps: if the second of three rows is
    // refused, the others get 1 and 2. Each accepted call uses up a number, so it must be made
    // once per row.
    p.number->text = QString::number(++number_);
    return true;
}
