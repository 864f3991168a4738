/*
 * Turns a dataset of typed messages into a grid window, printed pages and export files. The pages
 * and the exports other than the spreadsheet start from rowsOf, which copies TYP and OPIS into
 * plain ReportRow values and puts the cursor back, so the formatters work without touching the
 * dataset. PDF and TIFF are written from the pages QwReportDocument lays out; text, HTML, XML and
 * RTF are built straight from the rows. The spreadsheet is taken from the grid itself. SetData has
 * to come first: PrintClick and ExportClick return at once while dseData has no dataset.
 */
#include "common/forms/uqwprogressreportform.h"

#include "common/forms/qvpreview.h"
#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "common/widgets/cxgridpopupmenu.h"
#include "common/widgets/gridexport.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/rtf/rtf.h"
#include "platform/sys/error.h"
#include "platform/sys/savefile.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/groupgridview.h"
#include "platform/ui/waitcursor.h"
#include "platform/xlsx/sheet.h"
#include "platform/xml/document.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <optional>

namespace {

const QColor HeaderColour(0, 52, 102);

// The save dialog's filter, one pair per format.
const QString ExportFilter = QStringLiteral(
    "Pliki tekstowe|*.TXT|Pliki HTML|*.HTML|Pliki XML|*.XML|Pliki XLS|*.XLS|Pliki PDF|*.PDF|"
    "Pliki RTF|*.RTF|Pliki TIFF|*.TIF");

// The spreadsheet is written in today's workbook format whatever the dialog
// proposed.
const QString SheetExtension = QStringLiteral("xlsx");

// Lower case and without the dot, because ExportClick compares the result with a lowered suffix
// and puts the dot in itself.
QString extension(QwReportFormat format)
{
    switch (format) {
    case QwReportFormat::Text:
        return QStringLiteral("txt");
    case QwReportFormat::Html:
        return QStringLiteral("html");
    case QwReportFormat::Xml:
        return QStringLiteral("xml");
    case QwReportFormat::Pdf:
        return QStringLiteral("pdf");
    case QwReportFormat::Rtf:
        return QStringLiteral("rtf");
    case QwReportFormat::Tiff:
        return QStringLiteral("tif");
    }
    return {};
}

// Uses the same numbers as QwReportTypeName, so the picture and the hint agree. A new type needs a
// case in both; until then it shows the question mark and reads "Inny".
QIcon typeIcon(const QStyle* style, int typ)
{
    switch (typ) {
    case 1:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 4:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
}

struct ReportRow {
    int typ = 0;
    QString opis;
};

// The rows from the first; the cursor is back where it was afterwards.
QList<ReportRow> rowsOf(db::Dataset& rows)
{
    QList<ReportRow> result;
    // A closed dataset gives an empty list, and textOf or htmlOf then produce their headings
    // alone.
    if (!rows.isActive())
        return result;
    // Taken before first() moves the cursor, so the place the user was at is still known after the
    // loop.
    const db::Bookmark kept = rows.bookmark();
    // Lives until the function returns, so it covers both the walk through the rows and the jump
    // back to the bookmark.
    db::ControlsDisabled quiet(rows);
    // Looked up once; the two references read whatever record the cursor stands on in each pass of
    // the loop.
    db::Field& typ = rows.fieldByName(QStringLiteral("TYP"));
    db::Field& opis = rows.fieldByName(QStringLiteral("OPIS"));
    for (rows.first(); !rows.eof(); rows.next())
        result.append({typ.asInteger(), opis.asString()});
    // If the bookmark no longer holds, the cursor stays at the end of the rows, where the loop
    // left it.
    if (rows.bookmarkValid(kept))
        rows.gotoBookmark(kept);
    return result;
}

// The row {2, "Brak pliku"} becomes "Ostrzeżenie", a tab, "Brak pliku" and CR LF. Line ends are
// written out in full, so they are the same on each platform.
QByteArray textOf(const QList<ReportRow>& rows)
{
    QString text = QStringLiteral("Typ\tOpis\r\n");
    for (const ReportRow& row : rows)
        text += QwReportTypeName(row.typ) + u'\t' + row.opis + QStringLiteral("\r\n");
    return WindowsText(text);
}

QByteArray htmlOf(const QList<ReportRow>& rows)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Raport z przebiegu operacji</title>\n</head>\n<body>\n<table border=\"1\">\n"
        "<tr><th>Typ</th><th>Opis</th></tr>\n");
    // Both values are escaped before they go in, so a message holding an angle bracket or an
    // ampersand shows as typed. The two-argument arg() fills both places in one pass, so a "%2"
    // inside a type name or message is not taken for a place marker.
    for (const ReportRow& row : rows)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(QwReportTypeName(row.typ).toHtmlEscaped(), row.opis.toHtmlEscaped());
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    // Has to stay UTF-8, because the head written above declares that charset.
    return html.toUtf8();
}

QByteArray xmlOf(const QList<ReportRow>& rows)
{
    xml::Document document;
    xml::Node root = document.createDocumentElement(QStringLiteral("RAPORT"));
    for (const ReportRow& row : rows) {
        xml::Node element = root.appendElement(QStringLiteral("WIERSZ"));
        // The attribute carries the name and not the number: 3 is written as "Błąd", while 0 and
        // an unknown 7 both come out as "Inny" and cannot be told apart in the file.
        element.setAttribute(QStringLiteral("TYP"), QwReportTypeName(row.typ));
        element.setAttribute(QStringLiteral("OPIS"), row.opis);
    }
    return document.save(true, QStringLiteral("UTF-8"));
}

QByteArray rtfOf(const QList<ReportRow>& rows)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Raport z przebiegu operacji"), bold);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Typ\tOpis"), bold);
    for (const ReportRow& row : rows) {
        // The new paragraph is opened before each row and not after it, so the document does not
        // end in an empty paragraph.
        cursor.insertBlock();
        // The empty format is passed explicitly; without it the row would take over the bold of
        // the titles inserted before it.
        cursor.insertText(QwReportTypeName(row.typ) + u'\t' + row.opis, QTextCharFormat());
    }
    return rtf::write(document);
}

} // namespace

// The pages, the row exports and the grid's display text all take the name from here, so a change
// of wording reaches them together.
QString QwReportTypeName(int Typ)
{
    switch (Typ) {
    case 1:
        return QStringLiteral("Informacja");
    case 2:
        return QStringLiteral("Ostrzeżenie");
    case 3:
        return QStringLiteral("Błąd");
    case 4:
        return QStringLiteral("Sukces");
    default:
        return QStringLiteral("Inny");
    }
}

// The callbacks below hold references to locals of this function (at, rows, rep, typ, opis). That
// works because prepare() runs before the function returns; it must not be moved out to the
// caller.
report::Document QwReportDocument(db::Dataset& Rows)
{
    const QList<ReportRow> rows = rowsOf(Rows);
    report::Report rep;
    rep.title = QStringLiteral("Raport z przebiegu operacji");
    rep.orientation = QPageLayout::Landscape;
    rep.margins = QMarginsF(10, 10, 10, 10);
    int at = 0;
    // Starts the count again with each preparation, so a second prepare() would not begin behind
    // the last row.
    rep.beforePrint = [&at](report::Report&) { at = 0; };
    // Answers whether there is one more row and moves on. With two rows it says true, true, false,
    // while at goes 0, 1, 2, 3.
    rep.needData = [&at, &rows](report::Report&) { return at++ < rows.size(); };
    report::FontSpec font;
    font.family = QStringLiteral("Tahoma");
    font.pointSize = 8;
    constexpr double typeWidth = 30;
    // Landscape puts the long side of A4 across the page; less the two 10 mm margins that is 297 -
    // 20 = 277, of which the Opis column gets 277 - 30 = 247.
    const double width = report::A4Height - 20;

    report::Band& columns = rep.addBand(report::BandKind::ColumnHeader, QStringLiteral("Head"), 6);
    // Typ starts at 0 and is 30 wide, Opis starts at 30 and takes the rest. The detail labels
    // further down repeat these numbers, so change both places together or the titles no longer
    // stand above their data.
    for (const auto& [name, left, w, text] :
        {std::tuple{QStringLiteral("lblTyp"), 0.0, typeWidth, QStringLiteral("Typ")},
            std::tuple{
                QStringLiteral("lblOpis"), typeWidth, width - typeWidth, QStringLiteral("Opis")}}) {
        report::Label& label = columns.addLabel(name, QRectF(left, 0, w, 5), text);
        label.font = font;
        label.font.bold = true;
    }
    // Placed at 5.5, under the labels that end at 5 and still inside the band's height of 6.
    columns.addShape(
        QStringLiteral("shpHead"), QRectF(0, 5.5, width, 0.2), report::Shape::Kind::HorizontalLine);

    report::Band& detail = rep.addBand(report::BandKind::Detail, QStringLiteral("Detail"), 5);
    report::Label& typ = detail.addLabel(QStringLiteral("TYP"), QRectF(0, 0, typeWidth, 4.5), {});
    typ.font = font;
    report::Label& opis
        = detail.addLabel(QStringLiteral("OPIS"), QRectF(typeWidth, 0, width - typeWidth, 4.5), {});
    opis.font = font;
    // A message can be longer than its column, so this label wraps and stretches; the type beside
    // it is one of five short words and keeps its fixed height.
    opis.wordWrap = true;
    opis.autoStretch = true;
    // Fills the two labels anew for each record. Records count from 1 and the list from 0, so
    // record 3 reads rows.at(2).
    detail.beforePrint = [&](report::Band&, bool&) {
        const ReportRow& row = rows.at(rep.recordNumber() - 1);
        typ.text = QwReportTypeName(row.typ);
        opis.text = row.opis;
    };

    report::Band& footer = rep.addBand(report::BandKind::PageFooter, QStringLiteral("Foot"), 6);
    // Keeps to the left half of the footer; the right half is left free for the page number added
    // after prepare().
    report::Label& program = footer.addLabel(
        QStringLiteral("lblProgram"), QRectF(0, 1, width / 2, 4.5), GetProgramTitle().trimmed());
    program.font = font;

    report::Document document = rep.prepare();
    // The page count is known only now.
    const int count = document.pageCount();
    for (int i = 0; i < count; ++i) {
        report::Page& page = document.pages[i];
        const QSizeF size = page.size();
        // The page number goes into the finished page in millimetres. On a page of 297 by 210 it
        // starts at 148.5 across and 210 - 10 - 5 = 195 down, and is 148.5 - 10 = 138.5 wide, so
        // its right edge meets the margin.
        page.items.append(report::Item::makeText(
            QRectF(size.width() / 2, size.height() - 10 - 5, size.width() / 2 - 10, 4.5),
            QStringLiteral("[Strona %1 ze stron %2]").arg(i + 1).arg(count), font,
            Qt::AlignRight | Qt::AlignTop));
    }
    return document;
}

// The formats saved with saveWholeFile are composed in memory first, so the file is not touched
// before its content is complete. RTF belongs to these: it comes from rtfOf and not from the
// laid-out pages.
void ExportQwReport(db::Dataset& Rows, QwReportFormat Format, const QString& FileName)
{
    switch (Format) {
    case QwReportFormat::Text:
        sys::saveWholeFile(FileName, textOf(rowsOf(Rows)));
        return;
    case QwReportFormat::Html:
        sys::saveWholeFile(FileName, htmlOf(rowsOf(Rows)));
        return;
    case QwReportFormat::Xml:
        sys::saveWholeFile(FileName, xmlOf(rowsOf(Rows)));
        return;
    case QwReportFormat::Pdf:
        report::writePdf(QwReportDocument(Rows), FileName);
        return;
    case QwReportFormat::Rtf:
        sys::saveWholeFile(FileName, rtfOf(rowsOf(Rows)));
        return;
    case QwReportFormat::Tiff:
        report::writeTiff(QwReportDocument(Rows), FileName, 150);
        return;
    }
}

// ---- the window ----

TFrmQwProgressReport::TFrmQwProgressReport(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::StayOnTop)
{
    setObjectName(QStringLiteral("FrmQwProgressReport"));
    setWindowTitle(QStringLiteral("Raport"));
    setBorderStyle(ui::BorderStyle::ToolWindow);
    resize(380, 220);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnlHeader"));
    // A plain child frame does not paint its own background; without this the header colour set
    // below would not be seen.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, HeaderColour);
    // The caption is a child of the band and inherits this white for its text.
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    imgCross = new QLabel(band);
    imgCross->setObjectName(QStringLiteral("imgCross"));
    imgCross->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(14, 14));
    lblCaption = new QLabel(QStringLiteral("Raport z przebiegu operacji"), band);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold(QStringLiteral("Tahoma"), 8);
    bold.setBold(true);
    lblCaption->setFont(bold);
    sbnPrint = new QToolButton(band);
    sbnPrint->setObjectName(QStringLiteral("sbnPrint"));
    sbnPrint->setToolTip(QStringLiteral("Drukuj raport"));
    sbnPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sbnPrint->setAutoRaise(true);
    sbnExport = new QToolButton(band);
    sbnExport->setObjectName(QStringLiteral("sbnExport"));
    sbnExport->setToolTip(QStringLiteral("Eksportuj raport"));
    sbnExport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sbnExport->setAutoRaise(true);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(imgCross);
    row->addWidget(lblCaption, 1);
    row->addWidget(sbnPrint);
    row->addWidget(sbnExport);

    cxGrInfo = new ui::GroupGridView(this);
    cxGrInfo->setObjectName(QStringLiteral("cxGrInfo"));
    cxGrInfo->setDataSource(&dseData);
    // TYP has to stay column 0: the fixed width below and the drawing callback both address it by
    // that index.
    cxGrInfo->addColumn(QStringLiteral("TYP"), QStringLiteral("Typ"), 29);
    cxGrInfo->addColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"));
    cxGrInfo->setMultiSelect(true);
    cxGrInfo->setCellAutoHeight(true);
    // Opis takes up what the window's width leaves, while Typ keeps its 29 pixels.
    cxGrInfo->header()->setStretchLastSection(true);
    cxGrInfo->header()->setMinimumSectionSize(29);
    cxGrInfo->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    cxStyleEven = new ui::GridStyle(this, QStringLiteral("cxStyleEven"), Qt::white);
    cxStyleOdd = new ui::GridStyle(this, QStringLiteral("cxStyleOdd"), QColor(238, 243, 250));
    cxGrInfo->setContentEven(cxStyleEven);
    cxGrInfo->setContentOdd(cxStyleOdd);
    // The type column shows its picture only; the name is the cell's hint.
    cxGrInfo->onDrawCell = [this](QPainter& painter, const QRect& cell, int record, int col) {
        // False leaves the cell to the grid's own drawing; true, at the end, says that the picture
        // has been drawn in place of the text.
        if (col != 0)
            return false;
        // Read from the record as a number, since the text of this column is turned into a name by
        // SetData.
        const int typ = cxGrInfo->model()->recordValue(record, 0).toInt();
        // At most 16 pixels, and one pixel clear on each side in a small cell: a cell 29 by 14
        // gives 12.
        const int side = qMin(16, qMin(cell.width(), cell.height()) - 2);
        typeIcon(style(), typ)
            .paint(&painter,
                QRect(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side));
        return true;
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(band);
    column->addWidget(cxGrInfo, 1);

    pmnInfo = new QMenu(this);
    pmnInfo->setObjectName(QStringLiteral("pmnInfo"));
    mniPrint = pmnInfo->addAction(QStringLiteral("Drukuj raport"));
    mniExport = pmnInfo->addAction(QStringLiteral("Eksportuj raport"));
    pmnInfo->addSeparator();
    mniAttach = pmnInfo->addAction(QStringLiteral("Połącz okno raportu z oknem wskaźnika postępu"));
    cxGridPmInfo = new TcxGridPopupMenu(this);
    cxGridPmInfo->setObjectName(QStringLiteral("cxGridPmInfo"));
    cxGridPmInfo->setPopupMenu(pmnInfo);
    cxGridPmInfo->setGrid(cxGrInfo);

    // The header buttons and the menu items share their handlers, so both ways behave alike.
    ui::on(sbnPrint, &QToolButton::clicked, this, &TFrmQwProgressReport::PrintClick);
    ui::on(mniPrint, &QAction::triggered, this, &TFrmQwProgressReport::PrintClick);
    ui::on(sbnExport, &QToolButton::clicked, this, &TFrmQwProgressReport::ExportClick);
    ui::on(mniExport, &QAction::triggered, this, &TFrmQwProgressReport::ExportClick);
    // The callback is looked up when the item is clicked, so it may be set at any time after
    // construction; while it is empty, nothing happens.
    connect(mniAttach, &QAction::triggered, this, [this] {
        if (onAttach)
            onAttach();
    });
    onClose = [this](ui::CloseAction& action) {
        // Closing hides the window, so it can be shown again with its dataset still bound.
        action = ui::CloseAction::Hide;
        if (onCloseClicked)
            onCloseClicked();
    };
}

// The dataset is bound and not copied. PrintClick and ExportClick read it later through dseData,
// so it has to stay alive as long as the window is in use.
void TFrmQwProgressReport::SetData(db::Dataset& Rows)
{
    // The type column draws a picture; its text (the cell's hint, the
    // spreadsheet's cell) is the type's name.
    if (db::Field* typ = Rows.findField(QStringLiteral("TYP")))
        typ->onGetText = [](const db::Field& field, bool display) {
            // For display 3 gives "Błąd"; otherwise the text stays "3".
            return display ? QwReportTypeName(field.asInteger()) : field.asString();
        };
    dseData.setDataset(&Rows);
}

void TFrmQwProgressReport::PrintClick()
{
    db::Dataset* rows = dseData.dataset();
    if (!rows)
        return;
    // The pages are laid out at this moment, so messages added afterwards do not show in a preview
    // already open.
    auto* preview = new TQvPreview1(nullptr, QwReportDocument(*rows));
    preview->show();
}

void TFrmQwProgressReport::ExportClick()
{
    db::Dataset* rows = dseData.dataset();
    if (!rows)
        return;
    SaveDialogRequest request;
    request.title = QStringLiteral("Eksport do zbioru tekstowego");
    request.defaultExt = QStringLiteral("TXT");
    request.filter = ExportFilter;
    QString fileName = ExecuteSaveDialog(request);
    if (fileName.isEmpty())
        return;
    // The format follows the file's extension, which the dialog takes from
    // the filter chosen; any other extension gives text.
    const QFileInfo info(fileName);
    // Lowered so that "RAPORT.PDF" is recognised as well.
    const QString suffix = info.suffix().toLower();
    // The spreadsheet holds the grid as it is shown, the other formats the
    // report's rows.
    const bool sheet = suffix == QLatin1String("xls") || suffix == SheetExtension;
    // Stays Text when no candidate matches. That is also so for a spreadsheet, where the format is
    // not used.
    QwReportFormat format = QwReportFormat::Text;
    for (const QwReportFormat candidate : {QwReportFormat::Html, QwReportFormat::Xml,
             QwReportFormat::Pdf, QwReportFormat::Rtf, QwReportFormat::Tiff})
        if (suffix == extension(candidate)
            || (candidate == QwReportFormat::Html && suffix == QLatin1String("htm"))
            || (candidate == QwReportFormat::Tiff && suffix == QLatin1String("tiff")))
            format = candidate;
    const QString wanted = sheet ? SheetExtension : extension(format);
    // Brings the name in line with what is written: "raport.xls" becomes "raport.xlsx",
    // "strona.htm" becomes "strona.html" and "dane.abc" becomes "dane.txt". completeBaseName()
    // keeps earlier dots, so "a.b.xls" gives "a.b.xlsx".
    if (suffix != wanted)
        fileName = info.path() + u'/' + info.completeBaseName() + u'.' + wanted;
    try {
        // Held in an optional so that the wait cursor can be dropped before the closing message.
        // On an exception it goes during unwinding, before the error message opens.
        std::optional<ui::WaitCursor> wait(std::in_place);
        if (sheet)
            GridViewSheet(*cxGrInfo).save(fileName);
        else
            ExportQwReport(*rows, format, fileName);
        wait.reset();
        ShowMessageBox(QStringLiteral("Eksport do zbioru \"%1\" został zakończony.").arg(fileName),
            QStringLiteral("Informacja"), MsgFlags::OK | MsgFlags::IconInformation);
    } catch (const sys::Error& error) {
        // Reports sys::Error alone; an exception of another kind leaves the handler.
        ShowMessageBox(QStringLiteral("Eksport do zbioru \"%1\" nie powiódł się.\r\n%2")
                           .arg(fileName, error.message()),
            QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconError);
    }
}
