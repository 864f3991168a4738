#pragma once

#include "common/forms/wydrukdialog.h"
#include "declarations/declarationstore.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"

#include <QPrinter>

class QWidget;

namespace mwtest {

// The main window of a firm working in a month of a year, walked through the
// declaration registers: the PDF forms print to PDF files `<prefix>_N.pdf` of
// a temporary folder, the print pages in the order of PrintPagesMode 2. The
// page order is the test's own to change; it is restored afterwards.
class DeclarationWalkTest : public ShellTest {
protected:
    explicit DeclarationWalkTest(QString prefix);
    void TearDown() override;

    // Starts the main window in `month` of `year`, shown. The year is added
    // in the year chooser, as the user does when the firm lacks it; with
    // `chooseYear` false the firm keeps it and no chooser shows.
    void startUpIn(int year, int month, bool chooseYear = true);
    // Starts it in December of `year`, with the firm's NIP and tax-office
    // code set and printing to the PDF files.
    void startIn(int year);
    // The stored text of field `idPola` of the only declaration of kind
    // `typ` (of that employee when one is given).
    QString stored(TPitTyp typ, int idPola, int person = 0);
    // The count of the firm's value rows.
    int valueRows();
    // Opens a register from "Dokumenty" › "Deklaracje PIT" by its item.
    void openRegister(const char* item);
    // The register's first row marked and printed.
    void printFirstRow();
    // Types `text` into `edit` and leaves it for `next`, as the user does,
    // its window made active first.
    static void typeAndLeave(QWidget* edit, const QString& text, QWidget* next);
    // The same into the PDF form's editors over fields `name` and `next`.
    static void typeIntoField(
        QWidget& form, const QString& name, const QString& text, const QString& next);
    // The file of the n-th PDF printed.
    QString printed(int n) const;

    const ProgramFolderOverride program;
    const QString prefix;
    test::TempDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    QPrinter* previousPrinter = nullptr;
    bool printerSet = false;
    bool started = false;
    PrinterSetupHandler previousHandler;
    quint8 previousMode = 0;
    int prints = 0;
};

} // namespace mwtest
