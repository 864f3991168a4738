/*
 * Lays out a payroll list once in the constructor and fills its period-dependent texts in
 * Activate. The constructor places the headings, the grid of value cells, the totals and the
 * footer from one Spec and keeps pointers to elements it will need again; the owning list then
 * sets formulas and texts through row, total, rowText and totalText. A strip layout repeats the
 * headings in each detail block, a table prints them in the page header. Activate must run before
 * printing, since it rounds the rows and settles the issue date and list year.
 */
#include "reports/lists/listaplaclayout.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "platform/db/memorydataset.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

using reportkit::addAmount;
using reportkit::addText;

namespace {

// Column geometry of the landscape page: the name column, then the amounts.
constexpr double NameWidth = 36.0;
// With the gap of 0.4 used below, the value lines of a table row and of the totals advance by 4.0.
constexpr double LineHeight = 3.6;
// A heading has a slot two text lines high, its text at the slot's foot.
constexpr double HeadingSlot = 5.4;
// The table's headings start below the page header's titles.
constexpr double TableHeadingsTop = 23.0;

QString cellName(const QString& prefix, int column, int line)
{
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(column + 2).arg(line + 1);
}

} // namespace

bool PayrollListLayout::DueHealthAmount(const QString& options)
{
    // The size test comes first, so a short or empty string yields false instead of an
    // out-of-range read.
    return options.size() >= 200 && options.at(159) == QLatin1Char('1');
}

PayrollListLayout::PayrollListLayout(report::Report& report, db::MemoryDataset& rows, Spec spec)
    : report_(report)
    , rows_(rows)
    , spec_(std::move(spec))
{
    const bool strip = spec_.layout == Layout::Strip;
    const int columns = int(spec_.cells.size());
    // The line count is read from the first column and used to index all of them, so a shorter
    // column would be read past its end.
    const int lines = columns == 0 ? 0 : int(spec_.cells.front().size());
    const int last = lines - 1;
    const double width = spec_.columnWidth;
    const auto columnX = [width](int column) { return NameWidth + column * width; };
    // The grid gets its full size up front with null pointers; the value loop below fills in what
    // each cell kind needs.
    cells_.assign(size_t(columns), std::vector<Cell>(size_t(lines)));

    report_.title = spec_.reportTitle;
    report_.orientation = QPageLayout::Landscape;
    report_.margins = QMarginsF(10, 8, 10, 8);
    report_.setDataset(&rows_, QStringLiteral("rxmEtaty"));
    report_.printIfEmpty = true;

    // The strips leave a value line below each heading line; the last line
    // leaves room above it for the group headings.
    const double headingStep = strip ? HeadingSlot + LineHeight + 0.4 : HeadingSlot + 0.6;
    const auto headingY = [headingStep, last](double top, int line) {
        return top + line * headingStep + (line == last ? 3.5 : 0);
    };
    header = &reportkit::addListPageHeader(report_, spec_.title, QString(), QString(),
        strip ? 19 : headingY(TableHeadingsTop, last) + HeadingSlot + 1);
    // The labels are looked up by name. Activate writes through these pointers without testing
    // them, so the names must match labels that addListPageHeader creates.
    firm_ = dynamic_cast<report::Label*>(header->element(QStringLiteral("qrlFirma")));
    month_ = dynamic_cast<report::Label*>(header->element(QStringLiteral("qrlTytul")));
    department_ = dynamic_cast<report::Label*>(header->element(QStringLiteral("qrlDzial")));
    listNumber_ = dynamic_cast<report::Label*>(header->element(QStringLiteral("qrlNumerListy")));

    // The column headings from `top` of `band`: in the page header of the
    // table, in every block of the strips (and above their summary when the
    // list asks).
    const auto headings = [&](report::Band& band, double top) {
        const auto heading = [&](const QString& name, const QRectF& rect, const QString& text,
                                 Qt::Alignment align) {
            report::Label& label = addText(band, name, rect, text, 6);
            label.alignment = align | Qt::AlignBottom;
            return &label;
        };
        heading(QString(), QRectF(0, headingY(top, 0), NameWidth - 9, HeadingSlot),
            QStringLiteral("Nazwisko i Imię"), Qt::AlignLeft);
        // Each call adds its own "Lp." heading, so strips with summary headings have two; the list
        // lets Activate switch them together.
        numberHeadings_.append(heading(QStringLiteral("qrlLpCaption"),
            QRectF(NameWidth - 8, headingY(top, 0), 8, HeadingSlot), QStringLiteral("Lp."),
            Qt::AlignLeft));
        heading(QString(), QRectF(0, headingY(top, last), NameWidth, HeadingSlot),
            QStringLiteral("Data i podpis"), Qt::AlignLeft);
        // The group headings are 3 high and start 3.4 above the last heading line, inside the 3.5
        // that headingY adds before that line.
        const double groupY = headingY(top, last) - 3.4;
        heading(QString(), QRectF(columnX(1), groupY, 3 * width, 3), spec_.employeeShareCaption,
            Qt::AlignHCenter)
            ->font.bold
            = true;
        heading(QString(), QRectF(columnX(4), groupY, 3 * width, 3),
            QStringLiteral("Część składki opłacana przez pracodawcę"), Qt::AlignHCenter)
            ->font.bold
            = true;
        QList<int> captioned;
        for (const ColumnCaption& caption : std::as_const(spec_.captions)) {
            heading(QString(), QRectF(columnX(caption.column), headingY(top, 0) - 3.2, width, 3),
                strip ? caption.strip : caption.table, Qt::AlignRight)
                ->font.bold
                = true;
            captioned.append(caption.column);
        }
        for (int c = 0; c < columns; ++c) {
            for (int line = 0; line < lines; ++line) {
                const CellSpec& def = spec_.cells[size_t(c)][size_t(line)];
                const double slotTop = headingY(top, line);
                const double textTop
                    = spec_.headingsBelowCaptions && line == 0 && captioned.contains(c)
                    ? slotTop + 1.6
                    : slotTop;
                // The shorter box keeps its foot in place: under a caption the text starts 1.6
                // lower and has 5.4 - 1.6 = 3.8 left.
                heading(QString(),
                    QRectF(columnX(c), textTop, width, HeadingSlot - (textTop - slotTop)),
                    strip ? def.stripHeading : def.tableHeading, Qt::AlignRight);
            }
        }
    };
    if (!strip)
        headings(*header, TableHeadingsTop);

    detail = &report_.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail->keepTogether = true;
    if (strip) {
        blockCaption_ = &addText(
            *detail, QStringLiteral("qrlBlok"), QRectF(0, 0, 150, 4), QString(), 8, true);
        headings(*detail, spec_.stripHeadingsTop);
    }
    const auto valueY = [&](int line) {
        return strip ? headingY(spec_.stripHeadingsTop, line) + HeadingSlot
                     : 0.8 + line * (LineHeight + 0.4);
    };
    name = &addText(*detail, QStringLiteral("qrlImieNazwisko"),
        QRectF(0, valueY(0), NameWidth - 9, LineHeight * 2), {}, 7, true);
    name->wordWrap = true;
    name->alignment = Qt::AlignLeft | Qt::AlignTop;
    number = &addText(
        *detail, QStringLiteral("qrlLp"), QRectF(NameWidth - 8, valueY(0), 8, LineHeight), {}, 7);

    summary = &report_.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 0);
    const bool summaryHeadings = strip && spec_.summaryHeadings;
    const double totalsTop = summaryHeadings ? headingY(0, last) + HeadingSlot + 1 : 1;
    if (summaryHeadings)
        headings(*summary, 0);
    addText(
        *summary, QString(), QRectF(0, totalsTop, NameWidth, 4), QStringLiteral("RAZEM"), 8, true);
    for (int c = 0; c < columns; ++c) {
        for (int line = 0; line < lines; ++line) {
            const CellSpec& def = spec_.cells[size_t(c)][size_t(line)];
            Cell& cell = cells_[size_t(c)][size_t(line)];
            const QRectF rowRect(columnX(c), valueY(line), width, LineHeight);
            const QRectF totalRect(
                columnX(c), totalsTop + line * (LineHeight + 0.4), width, LineHeight);
            const auto label
                = [&](report::Band& band, const char* prefix, const QRectF& rect, bool bold) {
                      report::Label& text = addText(
                          band, cellName(QLatin1String(prefix), c, line), rect, {}, 7, bold);
                      text.alignment = Qt::AlignRight | Qt::AlignVCenter;
                      return &text;
                  };
            // The kind decides which pointers of the cell are set; the others stay null and the
            // accessors hand them out like that. Amount has an expression on the row and in the
            // summary, Text has two labels, and RunningAmount has a row expression and a summary
            // label.
            switch (def.kind) {
            case CellKind::None:
                break;
            case CellKind::Text:
                cell.rowText = label(*detail, "qrlZdr", rowRect, false);
                cell.totalText = label(*summary, "qrlSumaZdr", totalRect, true);
                break;
            case CellKind::RunningAmount:
                cell.row = &addAmount(*detail, cellName(spec_.rowPrefix, c, line), rowRect, {});
                cell.totalText = label(*summary, "qrlSuma", totalRect, true);
                break;
            case CellKind::Amount:
                // The expressions are left empty here; the owning list sets them through row and
                // total.
                cell.row = &addAmount(*detail, cellName(spec_.rowPrefix, c, line), rowRect, {});
                cell.total = &addAmount(
                    *summary, cellName(QStringLiteral("qreSuma"), c, line), totalRect, {});
                cell.total->font.bold = true;
                break;
            }
        }
    }
    // The band was added with height 0 because its height follows from the number of lines. A
    // four-line table row takes 0.8 + 3 * 4.0 + 3.6 + 0.6 = 17.0.
    detail->height = valueY(last) + LineHeight + (strip ? 2.0 : 0.6);
    // With four lines and no summary headings this is 1 + 4 * 4.0 + 2 = 19.
    PaidTop = totalsTop + lines * (LineHeight + 0.4) + 2;
    addText(*summary, QString(), QRectF(0, PaidTop, 70, 5),
        QStringLiteral("Łączna kwota wypłat i przelewów :"), 9, true);
    addText(*summary, QString(), QRectF(0, PaidTop + 6, 20, 5), QStringLiteral("Słownie :"), 9);
    words
        = &addText(*summary, QStringLiteral("qrlSlownie"), QRectF(20, PaidTop + 6, 257, 5), {}, 9);
    reportkit::addSignatures(*summary, PaidTop + 18);
    summary->height = PaidTop + 24;

    footer = &reportkit::addImprintFooter(report_, true, {});
    issueCaption_ = dynamic_cast<report::Label*>(
        footer->element(QStringLiteral("qrlDataWystawieniaCaption")));
    issueDateText_
        = dynamic_cast<report::Label*>(footer->element(QStringLiteral("qrlDataWystawienia")));
}

// at() throws std::out_of_range for a column or line outside the grid, a negative one included,
// since the cast turns it into a huge index.
const PayrollListLayout::Cell& PayrollListLayout::cell(int column, int line) const
{
    return cells_.at(size_t(column)).at(size_t(line));
}

report::ExpressionText* PayrollListLayout::row(int column, int line) const
{
    return cell(column, line).row;
}

report::ExpressionText* PayrollListLayout::total(int column, int line) const
{
    return cell(column, line).total;
}

report::Label* PayrollListLayout::rowText(int column, int line) const
{
    return cell(column, line).rowText;
}

report::Label* PayrollListLayout::totalText(int column, int line) const
{
    return cell(column, line).totalText;
}

// Can be called again after the period or the firm options change, as it overwrites the texts and
// switches it set before. A_Miesiac must be a valid index into MonthNamesUpper.
void PayrollListLayout::Activate(const QString& departmentText, const QString& numberMask)
{
    const QString month = MonthNamesUpper[A_Miesiac];
    month_->text = spec_.title + month;
    if (blockCaption_)
        blockCaption_->text = spec_.title + month + QStringLiteral(" / ") + QString::number(A_Rok);
    department_->text = QStringLiteral("DZIAŁ : ") + departmentText;
    firm_->text = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    listNumber_->text = QStringLiteral("Lista płatnicza nr: ") + reportkit::ListNumber(numberMask);
    if (rows_.isActive()) {
        // Rounding changes the copied rows in place before the report's formulas read them, so
        // printed rows and their sums work from the same figures.
        TRounder rounder({db::FieldType::Float, db::FieldType::Money});
        rounder.RoundDataSet(rows_);
        rows_.first();
    }

    // A list header without a date (or none at all) must not make a current
    // list one of 1899: the basic list's issue year, else the working year.
    issueDate_ = reportkit::BasicListIssueDate(rows_);
    // A basic list issued in 2003 for the working year 2002 gives the list year 2003.
    listYear_ = issueDate_.isValid() ? issueDate_.year() : A_Rok;
    // Puts the rows back at their start, wherever the date lookup left them.
    if (rows_.isActive())
        rows_.first();
    const bool showDate = CurrentFirmOptions.cbxListaPlacData;
    issueCaption_->enabled = showDate;
    issueDateText_->enabled = showDate;
    issueDateText_->text
        = issueDate_.isValid() ? issueDate_.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    for (report::Label* heading : std::as_const(numberHeadings_))
        heading->enabled = CurrentFirmOptions.cbxListaPlacLp;
}
