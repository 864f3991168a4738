/*
 * Builds two sample reports, reads printed PDFs back through command-line tools, and makes a PDF
 * printer the current one for a limited time. The report classes do their setup in the
 * constructor: they add bands and labels, then install callbacks that the report engine runs
 * later, when it prepares pages. Those callbacks capture the object itself, so it has to stay in
 * place while its report is in use. The PDF readers all go through one process runner that reports
 * failure as text instead of throwing.
 */
#include "tests/common/samplereport.h"

#include "common/forms/wydrukdialog.h"
#include "platform/sys/error.h"

#include <QProcess>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace test {

PagedReport::PagedReport(const QString& title, const QList<SamplePage>& pages)
    : pages_(pages)
{
    report.title = title;
    // Rewinding here, not just in the constructor, lets the same report be prepared more than
    // once. The first page's orientation is set before any band prints; an empty list leaves the
    // report's own orientation alone.
    report.beforePrint = [this](report::Report& r) {
        row_ = 0;
        if (!pages_.isEmpty())
            r.orientation = pages_.constFirst().orientation;
    };
    // The count is compared before it is raised: two pages give true, true, false, so an empty
    // list ends at the first call.
    report.needData = [this](report::Report&) { return row_++ < pages_.size(); };
    report::Band& detail = report.addBand(report::BandKind::Detail, QStringLiteral("Detail"), 30);
    detail.forceNewPage = true;
    report::Label& text
        = detail.addLabel(QStringLiteral("lblStrona"), QRectF(10, 10, 150, 15), QString());
    text.font.pointSize = 24;
    text.font.bold = true;
    detail.beforePrint = [this, &text](report::Band&, bool&) {
        // Record numbers start at 1, hence the minus one for the list index below, and hence a
        // failAtPage of 0 matches no row.
        const int row = report.recordNumber();
        if (row == failAtPage)
            throw sys::Error(QStringLiteral("Brak danych dla strony %1").arg(row));
        if (onRow)
            onRow(row);
        const SamplePage& page = pages_.at(row - 1);
        text.text = page.text;
        report.orientation = page.orientation;
    };
}

QList<SamplePage> portraitPages(const QString& prefix, int count)
{
    QList<SamplePage> pages;
    for (int i = 1; i <= count; ++i)
        pages.append({QStringLiteral("%1 %2").arg(prefix).arg(i)});
    return pages;
}

namespace {

const char* const Surnames[] = {"Kowalski Jan", "Nowak Anna", "Wiśniewska Ewa", "Wójcik Piotr",
    "Kamińska Maria", "Lewandowski Tomasz", "Zielińska Katarzyna", "Szymański Paweł",
    "Woźniak Agnieszka", "Dąbrowski Marek", "Kozłowska Barbara", "Jankowski Łukasz"};

QString money(double value)
{
    QString text = QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // Goes left from the comma in steps of three, putting in no-break spaces so that an amount
    // can't wrap. 1234567.891 becomes "1234567,89", then "1234 567,89", then "1 234 567,89".
    // Stopping at 0 keeps "123,45" from getting a leading space.
    for (int at = text.indexOf(QLatin1Char(',')) - 3; at > 0; at -= 3)
        text.insert(at, QChar(0x00A0));
    return text;
}

} // namespace

PayrollListReport::PayrollListReport(int rows)
    : rows_(rows)
{
    report.title = QStringLiteral("Lista płac nr 3/2019");
    report.needData = [this](report::Report&) { return row_++ < rows_; };
    report.beforePrint = [this](report::Report&) { row_ = 0; };

    report::Band& header
        = report.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 24);
    report::Label& firm = header.addLabel(QStringLiteral("lblFirma"), QRectF(0, 0, 120, 6),
        QStringLiteral("Przedsiębiorstwo Handlowe \"Zorza\" Sp. z o.o."));
    firm.font.pointSize = 9;
    report::Label& title = header.addLabel(QStringLiteral("lblTytul"), QRectF(0, 8, 190, 9),
        QStringLiteral("LISTA PŁAC NR 3/2019 za marzec 2019"));
    title.font.pointSize = 14;
    title.font.bold = true;
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    header.addLabel(QStringLiteral("lblDzial"), QRectF(0, 18, 120, 5),
        QStringLiteral("Dział: wszystkie działy"));

    // Positions and widths tile the 190 units that the title and footer line also span: each left
    // edge is the previous left plus its width. The summary band repeats the last four positions
    // as 70 + 30 * i, so the two must be changed together.
    struct Column {
        const char* title;
        double left;
        double width;
        Qt::Alignment alignment;
    };
    const Column columns[]
        = {{"Lp.", 0, 10, Qt::AlignHCenter}, {"Nazwisko i imię", 10, 60, Qt::AlignLeft},
            {"Brutto", 70, 30, Qt::AlignRight}, {"ZUS", 100, 30, Qt::AlignRight},
            {"Podatek", 130, 30, Qt::AlignRight}, {"Netto", 160, 30, Qt::AlignRight}};
    report::Band& columnHeader
        = report.addBand(report::BandKind::ColumnHeader, QStringLiteral("ColumnHeader"), 8);
    report::Band& detail = report.addBand(report::BandKind::Detail, QStringLiteral("Detail"), 6);
    QList<report::Label*> cells;
    for (const Column& c : columns) {
        report::Label& head = columnHeader.addLabel(
            QString::fromUtf8(c.title), QRectF(c.left, 0, c.width, 8), QString::fromUtf8(c.title));
        head.font.bold = true;
        head.font.pointSize = 9;
        head.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        head.transparent = false;
        head.background = QColor(225, 225, 225);
        head.frame.setAll();
        report::Label& cell = detail.addLabel(
            QStringLiteral("cell%1").arg(cells.size()), QRectF(c.left, 0, c.width, 6), QString());
        cell.font.pointSize = 9;
        cell.alignment = c.alignment | Qt::AlignVCenter;
        cell.frame.setAll();
        cells.append(&cell);
    }
    // Shared ownership, because the detail and summary callbacks both use the sums after this
    // constructor has returned. The array starts zeroed, so a report without rows still prints
    // "0,00".
    auto totals = std::make_shared<std::array<double, 4>>();
    detail.beforePrint = [this, cells, totals](report::Band&, bool&) {
        const int row = report.recordNumber();
        // Clearing at the first row keeps a second preparation from adding to the sums of the
        // first.
        if (row == 1)
            totals->fill(0);
        // Figures depend on the row number alone, so every run prints the same list. Gross stays
        // within 3200 to 7299: row 1 gives 3931, row 6 gives 3200 + 4386 % 4100 = 3486. For row 1
        // the rest is 538,94, 262,88 and 3129,18.
        const double brutto = 3200 + (row * 731) % 4100;
        const double zus = brutto * 0.1371;
        const double tax = (brutto - zus) * 0.0775;
        const double netto = brutto - zus - tax;
        const double values[] = {brutto, zus, tax, netto};
        cells[0]->text = QString::number(row);
        // The twelve names repeat, so row 13 shows the first one again.
        cells[1]->text = QString::fromUtf8(Surnames[(row - 1) % std::size(Surnames)]);
        for (int i = 0; i < 4; ++i) {
            // Cells 0 and 1 hold the number and the name, so amounts start at 2. The sums add
            // unrounded values and may differ by a grosz from adding up the printed ones.
            cells[2 + i]->text = money(values[i]);
            (*totals)[i] += values[i];
        }
    };

    report::Band& summary = report.addBand(report::BandKind::Summary, QStringLiteral("Summary"), 8);
    report::Label& total = summary.addLabel(
        QStringLiteral("lblRazem"), QRectF(10, 0, 60, 7), QStringLiteral("Razem"));
    total.font.bold = true;
    total.font.pointSize = 9;
    total.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < 4; ++i) {
        report::Label& sum = summary.addLabel(
            QStringLiteral("lblSuma%1").arg(i), QRectF(70 + 30 * i, 0, 30, 7), QString());
        sum.font.bold = true;
        sum.font.pointSize = 9;
        sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
        sum.frame.setAll();
        // The text is worked out when the label prints, since the sums are still empty while the
        // report is being built.
        sum.onPrint
            = [totals, i](report::TextElement&, QString& text) { text = money((*totals)[i]); };
    }

    report::Band& footer
        = report.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 8);
    report::Shape& line = footer.addShape(
        QStringLiteral("shpLinia"), QRectF(0, 0, 190, 1), report::Shape::Kind::HorizontalLine);
    line.pen.width = 0.3;
    report::SystemText& page = footer.addSystemText(QStringLiteral("lblStrona"),
        QRectF(140, 2, 50, 5), report::SystemText::Data::PageOfCount, QStringLiteral("Strona "));
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    page.font.pointSize = 8;
    report::SystemText& printed = footer.addSystemText(QStringLiteral("lblData"),
        QRectF(0, 2, 80, 5), report::SystemText::Data::Date, QStringLiteral("Wydrukowano: "));
    printed.font.pointSize = 8;
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that can't be started, runs past 30 seconds or exits with a non-zero code ends up
    // here. The message is returned as ordinary output, so a failed comparison in a test shows the
    // reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& file)
{
    // The dash makes pdftotext write to standard output instead of a file.
    return runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
}

int pdfPageCount(const QString& file)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<QPageLayout::Orientation> pdfPageOrientations(const QString& file)
{
    const int count = pdfPageCount(file);
    if (count <= 0)
        return {};
    // A page range makes pdfinfo print a numbered size line for each page, such as "Page 1 size:
    // 841.89 x 595.28 pts", which the pattern below relies on. That is why the page count is
    // needed first.
    const QString info = runTool(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(count),
            file});
    QList<QPageLayout::Orientation> orientations;
    const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Wider than high is landscape; a square page counts as portrait.
        orientations.append(match.captured(1).toDouble() > match.captured(2).toDouble()
                ? QPageLayout::Landscape
                : QPageLayout::Portrait);
    }
    return orientations;
}

PdfPrinter::PdfPrinter(const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The printer is set up before it becomes current. The earlier one is kept for the destructor,
    // so nested objects must be destroyed in reverse order of creation.
    previous_ = SetCurrentPrinter(&printer);
}

PdfPrinter::~PdfPrinter()
{
    // Runs before the printer member is destroyed, so the current printer doesn't point to a dead
    // object.
    SetCurrentPrinter(previous_);
}

} // namespace test
