/*
 * Draws pages measured in millimetres onto a painter, and builds images, PDF files, TIFF files and
 * printer output on that. PagePainter does the drawing for all of them, while the writers decide
 * the page layouts, the page order and when a new page starts. On paged devices the first layout
 * is set before the painter begins, and the PagePainter is made only after that, because it reads
 * the painter's device. Files go through sys::SaveFile, and an error thrown on the way skips its
 * final commit.
 */
#include "platform/report/render.h"

#include "platform/report/textlayout.h"
#include "platform/sys/error.h"
#include "platform/sys/savefile.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include <tiffio.h>

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace report {

namespace {

// Draws pages onto one painter. A print run keeps one for all its pages, so
// that each font is resolved for the device and each aligned text measured
// once per run rather than once per page.
class PagePainter {
public:
    // Point sizes are resolved by the device's own DPI, so fonts need a factor to follow the
    // requested scale. At 96 dpi and zoom 2 the scale is about 7.56 pixels per mm, and 7.56 * 25.4
    // / 96 gives 2: a 10 point font is set as 20 points.
    PagePainter(QPainter& painter, double pixelsPerMm)
        : p_(painter)
        , s_(pixelsPerMm)
        , fontScale_(pixelsPerMm * 25.4 / painter.device()->logicalDpiY())
    {
    }

    void paint(const Page& page)
    {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        // A clip of the caller's (a preview's visible part) must be kept
        // under a text's own clip; without one a text's clip replaces none.
        outerClip_ = p_.hasClipping();
        basePen_ = p_.pen();
        // The cached state is reset for each page, because the restore at the end of the previous
        // one undid the font, pen and clip it describes. A null font_ makes the first text set its
        // font.
        font_ = nullptr;
        textPen_ = false;
        textClip_ = false;
        for (const Item& item : page.items)
            paint(item);
        p_.restore();
    }

private:
    // A font scaled for the device, with its metrics and the widths already measured by them. The
    // cached widths hold for this font and device only.
    struct DeviceFont {
        QFont font;
        QFontMetricsF metrics;
        WidthCache widths;

        double width(const QString& text) { return widths.advance(metrics, text); }
    };
    struct FontSpecHash {
        size_t operator()(const FontSpec& spec) const { return qHash(spec); }
    };

    QRectF px(const QRectF& mm) const
    {
        return QRectF(mm.x() * s_, mm.y() * s_, mm.width() * s_, mm.height() * s_);
    }

    QPen pen(const PenSpec& spec) const
    {
        // Qt draws a pen of width 0 as a hairline one pixel wide, so a line without width must
        // become no pen at all.
        if (spec.width <= 0 || spec.style == Qt::NoPen)
            return Qt::NoPen;
        QPen pen(spec.color, spec.width * s_, spec.style);
        // Qt's default join is bevelled, which would cut the corners of thick rectangles.
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    QBrush brush(const BrushSpec& spec) const
    {
        return spec.style == Qt::NoBrush ? QBrush() : QBrush(spec.color, spec.style);
    }

    DeviceFont& deviceFont(const FontSpec& spec)
    {
        auto it = fonts_.find(spec);
        if (it == fonts_.end()) {
            QFont font = spec.toQFont();
            font.setPointSizeF(spec.pointSize * fontScale_);
            // The metrics are made for the painter's device, so that the widths used for alignment
            // match what is drawn there.
            it = fonts_.emplace(spec, DeviceFont{font, QFontMetricsF(font, p_.device()), {}}).first;
        }
        return it->second;
    }

    // The pen of the shapes, which every item but a text draws with.
    void setShapePen(const QPen& pen)
    {
        // The pen is also remembered in basePen_, from which restoreShapePen() brings it back
        // after texts have set their own colour.
        p_.setPen(pen);
        basePen_ = pen;
        textPen_ = false;
    }

    // A clipped text's clip stays set for a clipped text that follows, which
    // replaces it; anything else is drawn unclipped.
    void endTextClip()
    {
        if (textClip_) {
            p_.setClipping(false);
            textClip_ = false;
        }
    }

    void paint(const Item& item)
    {
        // A text decides about the clip itself in paintText(), since it may replace the previous
        // text's clip directly.
        if (item.kind != ItemKind::Text)
            endTextClip();
        switch (item.kind) {
        case ItemKind::Text:
            paintText(item);
            break;
        case ItemKind::Line:
            setShapePen(pen(item.pen()));
            // The line runs from the top left to the bottom right corner of the rectangle; it is
            // the one shape that does not go through px().
            p_.drawLine(QLineF(item.rect.topLeft() * s_, item.rect.bottomRight() * s_));
            break;
        case ItemKind::Rectangle:
            setShapePen(pen(item.pen()));
            p_.setBrush(brush(item.brush()));
            p_.drawRect(px(item.rect));
            break;
        case ItemKind::Ellipse:
            setShapePen(pen(item.pen()));
            p_.setBrush(brush(item.brush()));
            p_.drawEllipse(px(item.rect));
            break;
        case ItemKind::RoundedRectangle:
            setShapePen(pen(item.pen()));
            p_.setBrush(brush(item.brush()));
            p_.drawRoundedRect(px(item.rect), item.radius() * s_, item.radius() * s_);
            break;
        case ItemKind::Image:
            if (!item.image().isNull())
                p_.drawImage(px(item.rect), item.image());
            break;
        case ItemKind::RichText:
            paintRichText(item);
            break;
        case ItemKind::Rtf:
            paintRtf(item);
            break;
        }
    }

    void paintText(const Item& item)
    {
        if (item.text.isEmpty())
            return;
        // Brings the angle into the range from 0 up to 360: -90 becomes 270, 450 becomes 90, and a
        // full turn of 360 becomes 0 and counts as straight.
        const double turn = std::fmod(std::fmod(item.rotation(), 360.0) + 360.0, 360.0);
        const bool rotated = turn != 0;
        QRectF box = px(item.rect);
        // A text set straight changes the painter's font, pen and clip alone,
        // each only when it differs, instead of saving and restoring the
        // painter's whole state around every text of the page.
        const bool saved = rotated || (item.clip() && outerClip_);
        // Under a caller's clip the text's clip has to be intersected, and only a restore brings
        // the wider clip back. So such a text is saved and restored, and its clip is not recorded
        // as one to be replaced later.
        const bool ownClip = item.clip() && !saved;
        if (!ownClip)
            endTextClip();
        // p_.restore() will bring back the earlier font and pen, so the record of them must return
        // to these values as well.
        const DeviceFont* keptFont = font_;
        const bool keptTextPen = textPen_;
        if (saved)
            p_.save();
        if (item.clip()) {
            // Set before the rotation, so the clip is the item's upright rectangle on the page and
            // does not turn with the text.
            p_.setClipRect(box, saved ? Qt::IntersectClip : Qt::ReplaceClip);
            textClip_ = ownClip;
        }
        if (rotated) {
            const QPointF centre = box.center();
            // At 90 or 270 degrees the text runs along the box's other side. A box 40 wide and 10
            // high is laid out as 10 by 40 around its centre, and after the turn it covers the
            // original area again.
            const bool quarter = std::fabs(std::fmod(turn, 180.0) - 90.0) < 0.001;
            const QSizeF size = quarter ? box.size().transposed() : box.size();
            p_.translate(centre);
            // QPainter turns clockwise for positive angles, so a positive item rotation goes
            // counter-clockwise.
            p_.rotate(-turn);
            box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
        }
        const TextMetrics metrics(item.font());
        // Lines are broken by TextMetrics in millimetres, not by the device font, with 0 passed
        // when the text is not to wrap. For a quarter turn the width is that of the transposed
        // box.
        const QStringList lines
            = metrics.lines(item.text, item.wordWrap() ? box.width() / s_ : 0.0);
        DeviceFont& font = deviceFont(item.font());
        if (font_ != &font) {
            // The address of the cached entry stands for the font, so consecutive texts with the
            // same spec set it once.
            p_.setFont(font.font);
            font_ = &font;
        }
        p_.setPen(item.color());
        textPen_ = true;
        const double lineHeight = metrics.lineHeight() * s_;
        const double total = lineHeight * lines.size();
        // Without a bottom or centre flag the text starts at the top. Two lines of 10 in a box of
        // 30 start 5 below the top when centred and 10 below when aligned to the bottom. Text
        // higher than its box sticks out above in both cases.
        double y = box.top();
        if (item.alignment() & Qt::AlignBottom)
            y = box.bottom() - total;
        else if (item.alignment() & Qt::AlignVCenter)
            y = box.top() + (box.height() - total) / 2;
        const double ascent = metrics.ascent() * s_;
        for (const QString& line : lines) {
            double x = box.left();
            // The line is measured only when its width matters; text aligned to the left needs no
            // measuring.
            if (item.alignment() & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double width = font.width(line);
                x = item.alignment() & Qt::AlignRight ? box.right() - width
                                                      : box.left() + (box.width() - width) / 2;
            }
            // drawText() with a point expects the baseline, hence the ascent added to the top of
            // the line.
            p_.drawText(QPointF(x, y + ascent), line);
            y += lineHeight;
        }
        if (saved) {
            p_.restore();
            font_ = keptFont;
            textPen_ = keptTextPen;
        }
    }

    // The documents draw with the shapes' pen (the leaders of their tab
    // stops), whatever texts came before them.
    void restoreShapePen()
    {
        // basePen_ is the pen of the last shape, or the one the painter had at the start of the
        // page if no shape has been drawn yet.
        if (textPen_) {
            p_.setPen(basePen_);
            textPen_ = false;
        }
    }

    void paintRichText(const Item& item)
    {
        restoreShapePen();
        QTextDocument document;
        QPaintDevice* device = p_.device();
        // The device is set before the content, so that the document's fonts are measured for it.
        document.documentLayout()->setPaintDevice(device);
        setUpRichText(document, item.text, item.font());
        const double devicePerMm = device->logicalDpiX() / 25.4;
        document.setTextWidth(item.rect.width() * devicePerMm);
        p_.save();
        p_.translate(item.rect.topLeft() * s_);
        // The document is laid out in the device's unzoomed pixels and then scaled as a whole, so
        // its line breaks do not change with the zoom. At 96 dpi and zoom 2, about 7.56 / 3.78
        // gives a factor of 2.
        const double zoom = s_ / devicePerMm;
        p_.scale(zoom, zoom);
        document.drawContents(&p_, QRectF(QPointF(0, 0), item.rect.size() * devicePerMm));
        p_.restore();
    }

    void paintRtf(const Item& item)
    {
        restoreShapePen();
        QTextDocument document;
        setUpRtf(document, item.text.toLatin1(), item.rect.width());
        p_.save();
        p_.translate(item.rect.topLeft() * s_);
        // Here the document's unit is RtfUnitMm millimetres whatever the device, so the scale
        // turns such units straight into pixels, and the box below is divided by the same
        // constant.
        const double zoom = s_ * RtfUnitMm;
        p_.scale(zoom, zoom);
        const QRectF box(QPointF(0, 0), item.rect.size() / RtfUnitMm);
        document.drawContents(&p_, box);
        p_.setClipRect(box);
        drawTabLeaders(p_, document);
        p_.restore();
    }

    QPainter& p_;
    double s_;
    double fontScale_;
    // Held by address: a node of the table stays where it is.
    std::unordered_map<FontSpec, DeviceFont, FontSpecHash> fonts_;
    // The painter's state over the page: whether the caller clipped it, the
    // pen the shapes set, and the font, pen and clip the texts left.
    bool outerClip_ = false;
    // Restoring this pen also clears textPen_, so the flag tells whether the painter's current pen
    // is a text's colour.
    QPen basePen_;
    const DeviceFont* font_ = nullptr;
    bool textPen_ = false;
    bool textClip_ = false;
};

QList<int> chosenPages(const Document& document, const QList<int>& pages)
{
    // An empty list stands for the whole document. A given list is used as it is, with its order
    // and any repeated pages.
    if (!pages.isEmpty())
        return pages;
    QList<int> all;
    for (int i = 0; i < document.pageCount(); ++i)
        all.append(i);
    return all;
}

void checkIndex(const Document& document, int index)
{
    // Indexes count from 0, while the message shows the page number counted from 1.
    if (index < 0 || index >= document.pageCount())
        throw sys::Error(QStringLiteral("Nie ma strony %1 w wydruku.").arg(index + 1));
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm)
{
    // The painter object lives for this page only, so its font and width caches are not reused by
    // the next call.
    PagePainter(painter, pixelsPerMm).paint(page);
}

double pixelsPerMm(const QPainter& painter, double zoom)
{
    // At zoom 1 and 96 dpi this gives 96 / 25.4, about 3.78 pixels per mm.
    return painter.device()->logicalDpiY() / 25.4 * zoom;
}

QImage pageImage(const Page& page, double dpi)
{
    const double perMm = dpi / 25.4;
    const QSizeF size = page.size();
    // Rounded up so that a partial pixel at the edge is kept: 210 mm at 96 dpi is 793.7 pixels and
    // becomes 794.
    QImage image(qCeil(size.width() * perMm), qCeil(size.height() * perMm), QImage::Format_RGB32);
    // Qt stores the resolution per metre: 96 / 0.0254 rounds to 3780. It must be set before the
    // painter is used, because pixelsPerMm() reads the DPI back from the image.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerMm(painter));
    return image;
}

namespace {

// A PDF written by `paint` on its writer, through sys::SaveFile.
void savePdf(const QString& fileName, const std::function<void(QPdfWriter&)>& paint)
{
    sys::SaveFile file(fileName);
    {
        // The inner block destroys the writer before the file position is read and the file
        // committed.
        QPdfWriter writer(&file.device());
        paint(writer);
    }
    // Nothing painted leaves no PDF at all, which must not take the name.
    if (file.device().pos() == 0)
        throw sys::Error(QStringLiteral("Nie można zapisać pliku %1.").arg(fileName));
    file.commit();
}

} // namespace

void writePdf(const Document& document, const QString& fileName, const QList<int>& pages)
{
    const QList<int> order = chosenPages(document, pages);
    // All indexes are checked before the file is opened, so a wrong one throws without starting
    // any output.
    for (int index : order)
        checkIndex(document, index);
    const auto failed = [&fileName] {
        return sys::Error(QStringLiteral("Nie można zapisać pliku %1.").arg(fileName));
    };
    savePdf(fileName, [&](QPdfWriter& writer) {
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Zentara"));
        QPainter painter;
        if (order.isEmpty()) {
            // With no pages to write, beginning and ending the painter still yields one blank A4
            // page; otherwise savePdf() would find an empty file and throw.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
            if (!painter.begin(&writer))
                throw failed();
        }
        std::optional<PagePainter> pages;
        for (qsizetype n = 0; n < order.size(); ++n) {
            const Page& page = document.pages.at(order.at(n));
            const QPageLayout layout(
                page.pageSize(), page.orientation, QMarginsF(), QPageLayout::Millimeter);
            // A new layout applies from the next page started, so it comes before begin() for the
            // first page and before newPage() for the others.
            writer.setPageLayout(layout);
            if (n == 0) {
                if (!painter.begin(&writer))
                    throw failed();
                pages.emplace(painter, pixelsPerMm(painter));
            } else {
                writer.newPage();
            }
            pages->paint(page);
        }
        if (!painter.end())
            throw failed();
    });
}

void printThroughPrinter(QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint)
{
    const QString fileName = printer.outputFileName();
    if (fileName.isEmpty()) {
        // Without a file name the printer itself is painted on. With one, the printer only
        // supplies settings and the painting goes to a PDF writer.
        paint(printer);
        return;
    }
    savePdf(fileName, [&](QPdfWriter& writer) {
        // The settings are copied before paint() runs, since it begins the painter, and the
        // resolution and PDF version must be fixed by then.
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setResolution(printer.resolution());
        writer.setPdfVersion(printer.pdfVersion());
        writer.setPageLayout(printer.pageLayout());
        writer.setPageRanges(printer.pageRanges());
        paint(writer);
    });
}

void writeTiff(const Document& document, const QString& fileName, double dpi)
{
    const auto failed = [&fileName] {
        return sys::Error(QStringLiteral("Nie można zapisać pliku %1.").arg(fileName));
    };
    // Only an absolute path is accepted; an empty or relative one fails before any file is
    // created.
    if (fileName.isEmpty() || QDir::isRelativePath(fileName))
        throw failed();
    // The library writes a file by its name: the pages go to the safe
    // writer's temporary file, and an earlier file stays until they are whole.
    sys::SaveFile file(fileName);
    const QString temporary = file.temporaryFileName();
    TIFF* tiff = TIFFOpen(QFile::encodeName(temporary).constData(), "w");
    if (!tiff)
        throw failed();
    bool ok = true;
    const int count = document.pageCount();
    for (int n = 0; n < count && ok; ++n) {
        // RGB888 holds three bytes per pixel in the order red, green, blue, which matches the 3
        // samples of 8 bits declared below.
        const QImage image
            = pageImage(document.pages.at(n), dpi).convertToFormat(QImage::Format_RGB888);
        // The tags belong to one page of the file, so they are set again for each page, and before
        // its first line of pixels.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(image.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(image.height()));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // The default strip size is worked out from the width, samples and bits, so those tags
        // have to be set first.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, quint16(n), quint16(count));
        // The flag stands in both loop conditions, so the first line that cannot be written ends
        // the whole output. Writing line by line also leaves out the padding QImage may keep at
        // the end of a row.
        for (int y = 0; y < image.height() && ok; ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uchar*>(image.constScanLine(y)), quint32(y), 0)
                == 1;
        // Ends this page and starts an empty directory for the next one.
        ok = ok && TIFFWriteDirectory(tiff) == 1;
    }
    // Closed on failure too, and before the commit, so the library has written everything and
    // released the file.
    TIFFClose(tiff);
    if (!ok)
        throw failed();
    file.commit();
}

QList<PrintJob> planPrintJobs(const Document& document, const QList<bool>& selected)
{
    // Only neighbouring pages share a job, which keeps the document's order. Portrait, portrait,
    // landscape, portrait gives three jobs: pages 0 and 1, page 2, page 3.
    QList<PrintJob> jobs;
    for (int i = 0; i < document.pageCount(); ++i) {
        // An empty selection means every page; with a shorter list, the pages beyond its end are
        // left out.
        if (!selected.isEmpty() && (i >= selected.size() || !selected.at(i)))
            continue;
        const auto orientation = document.pages.at(i).orientation;
        if (jobs.isEmpty() || jobs.last().orientation != orientation)
            jobs.append(PrintJob{orientation, {}});
        jobs.last().pages.append(i);
    }
    return jobs;
}

void printDocument(const Document& document, QPrinter& printer, const QList<bool>& selected)
{
    // Coordinates then start at the corner of the paper, not of the printable area, as the page
    // positions and the zero margins below expect.
    printer.setFullPage(true);
    if (!document.title.isEmpty())
        printer.setDocName(document.title);
    QList<PrintJob> jobs = planPrintJobs(document, selected);
    // A file is written anew by every job, so a run of mixed orientation goes to a file as
    // one job that changes the layout page by page; only a sheet printer needs a job per
    // orientation.
    const QString fileName = printer.outputFileName();
    const bool toFile = !fileName.isEmpty();
    // Qt's printer, asked to start PDF output without a file, stays active for
    // good and refuses every later setting, the file among them.
    if (!toFile && printer.outputFormat() == QPrinter::PdfFormat)
        throw sys::Error(QStringLiteral("Nie wybrano drukarki ani pliku wydruku."));
    // With nothing selected no painter is begun, so neither a print job nor a file is started.
    if (jobs.isEmpty())
        return;
    if (toFile && jobs.size() > 1) {
        // Joining the jobs in order restores the selected pages' document order, because each job
        // is a consecutive run of them.
        for (qsizetype j = 1; j < jobs.size(); ++j)
            jobs.first().pages.append(jobs.at(j).pages);
        jobs.resize(1);
    }
    const auto failed = [&] {
        return sys::Error(toFile ? QStringLiteral("Nie można zapisać pliku %1.").arg(fileName)
                                 : QStringLiteral("Nie można rozpocząć wydruku na drukarce %1.")
                                       .arg(printer.printerName()));
    };
    printThroughPrinter(printer, [&](QPagedPaintDevice& device) {
        for (const PrintJob& job : jobs) {
            // Each job has its own painter, and ending it ends the job on the device. It is
            // declared before the PagePainter, which holds a reference to it and so is destroyed
            // first.
            QPainter painter;
            std::optional<PagePainter> pages;
            for (qsizetype n = 0; n < job.pages.size(); ++n) {
                const Page& page = document.pages.at(job.pages.at(n));
                const QPageLayout layout(
                    page.pageSize(), page.orientation, QMarginsF(), QPageLayout::Millimeter);
                if (n == 0) {
                    // The first layout is set before begin(), which is what gives a sheet printer
                    // the job's orientation.
                    device.setPageLayout(layout);
                    if (!painter.begin(&device))
                        throw failed();
                    pages.emplace(painter, pixelsPerMm(painter));
                } else {
                    // A sheet printer keeps its layout within a job; a file must not.
                    if (!device.setPageLayout(layout) && toFile)
                        throw sys::Error(
                            QStringLiteral("Nie można zmienić układu strony %1 wydruku.")
                                .arg(job.pages.at(n) + 1));
                    device.newPage();
                }
                pages->paint(page);
            }
            if (!painter.end() && toFile)
                throw failed();
        }
    });
}

} // namespace report
