#pragma once

#include "platform/report/document.h"

#include <QImage>
#include <QList>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Draws `page` with its top-left corner at the painter's origin, scaled so
// that one millimetre is `pixelsPerMm` units of the painter's coordinate
// system. Font sizes follow the painter's device resolution, so pass the
// device's pixels per millimetre times the wanted zoom.
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm);

// Pixels per millimetre at which `zoom` (1.0 = 100 %) shows the page in its
// natural size on the painter's device: what a preview widget passes to
// paintPage.
double pixelsPerMm(const QPainter& painter, double zoom = 1.0);

// The page as a white image of `dpi` dots per inch.
QImage pageImage(const Page& page, double dpi);

// Writes the pages (all when `pages` is empty; otherwise those indexes, in
// that order) to a PDF with real text and embedded fonts, each page in its
// own size and orientation, through sys::SaveFile: an earlier file stays whole
// until the new one is. Throws sys::Error when the file can't be written.
void writePdf(const Document& document, const QString& fileName, const QList<int>& pages = {});

// Writes every page as one image of `dpi` dots per inch into a TIFF file of
// as many pages, through sys::SaveFile as writePdf. Throws sys::Error when the file can't be
// written.
void writeTiff(const Document& document, const QString& fileName, double dpi);

// One printer job: pages of the same orientation that follow each other.
struct PrintJob {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<int> pages;
    friend bool operator==(const PrintJob&, const PrintJob&) = default;
};

// Splits the pages marked in `selected` (all pages when it is empty) into
// printer jobs: a new job starts wherever the orientation changes, since a
// printer keeps one orientation per job.
QList<PrintJob> planPrintJobs(const Document& document, const QList<bool>& selected = {});

// Prints the marked pages, each drawn over the whole sheet in its own size and
// orientation. A printer gets one job per run of equal orientation (the plan of
// planPrintJobs); output to a file is one job holding every marked page,
// written by printThroughPrinter. Throws sys::Error when a job can't be started or the
// file can't be written.
void printDocument(const Document& document, QPrinter& printer, const QList<bool>& selected = {});

// Runs `paint` on the printer; when the printer prints to a file, on a PDF
// writer of the printer's document name, resolution, page layout and page
// ranges instead, whose file is written through sys::SaveFile: the printer's
// own file output tells no failed write and would leave an earlier file cut.
// Throws sys::Error when the file can't be written.
void printThroughPrinter(QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint);

} // namespace report
