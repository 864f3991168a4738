/*
 * Prints the shared preview to a PDF file by swapping the current printer, and reads PDF text back
 * through the pdftotext tool.
 */
#include "tests/mainwindow/pdfprint.h"

#include "common/forms/wydrukdialog.h"
#include "common/forms/wydruku.h"

#include <QPrinter>
#include <QProcess>

namespace mwtest {

void printPreviewToPdf(const QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The PDF printer lives on this stack, so the previous one must be restored before returning.
    QPrinter* previous = SetCurrentPrinter(&printer);
    frmWydruku->WydrukClick();
    SetCurrentPrinter(previous);
}

QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // A failure or a run beyond 30 seconds gives a marker text, which shows up in a failed
    // comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString flat(const QString& text)
{
    return text.simplified().replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace mwtest
