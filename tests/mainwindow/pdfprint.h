#pragma once

#include <QString>

namespace mwtest {

// The common preview's pages printed to a PDF file by its print button.
void printPreviewToPdf(const QString& file);

// pdftotext's text of a PDF file, pages ended by form feeds.
QString pdfText(const QString& file);

// The text with every run of white space made one space, so texts set in
// several items or across a line end still read as one.
QString flat(const QString& text);

} // namespace mwtest
