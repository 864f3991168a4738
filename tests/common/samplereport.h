#pragma once

#include "platform/report/report.h"

#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QString>

namespace test {

struct SamplePage {
    QString text;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// A report of one page per entry, the entry's text printed large on it, each
// page in its own orientation (the detail band sets the orientation before
// it breaks the page). With failAtPage set, preparing throws sys::Error
// "Brak danych dla strony N" when that page's row comes.
class PagedReport {
public:
    PagedReport(const QString& title, const QList<SamplePage>& pages);
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    report::Report report;
    int failAtPage = 0;
    // Called with the row (from 1) before it prints, after the failure check.
    std::function<void(int row)> onRow;

private:
    QList<SamplePage> pages_;
    int row_ = 0;
};

// Portrait pages titled "<prefix> 1" .. "<prefix> n".
QList<SamplePage> portraitPages(const QString& prefix, int count);

// A payroll-list-like report of `rows` employees across pages, with page
// header, column header, page numbers and a summary: what a user previews.
class PayrollListReport {
public:
    explicit PayrollListReport(int rows);
    report::Report report;

private:
    int row_ = 0;
    int rows_;
};

// The output of a command-line tool (pdftotext, pdfinfo), or "<tool failed: ...>".
QString runTool(const QString& program, const QStringList& arguments);
// The text of a PDF file, pages split by form feeds.
QString pdfText(const QString& file);
// The number of pages of a PDF file, -1 when it can't be read.
int pdfPageCount(const QString& file);

// The orientation of each page of a PDF file, read from its page sizes; empty
// when the file can't be read.
QList<QPageLayout::Orientation> pdfPageOrientations(const QString& file);

// A printer writing PDF into `file` that is CurrentPrinter() while it lives.
class PdfPrinter {
public:
    explicit PdfPrinter(const QString& file);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;
    QPrinter printer{QPrinter::HighResolution};

private:
    QPrinter* previous_;
};

} // namespace test
