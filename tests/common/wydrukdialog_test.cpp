/*
 * Checks the print settings dialog and the printer functions beside it. The dialog works on shared
 * state, the global PrintPagesMode and the current printer. The printer setup step is replaced by
 * a handler, so the tests can see what is asked and answer for the user. The later tests follow
 * how a PDF file name is proposed from the document's name, and when a printer counts as having no
 * destination.
 */
#include "common/forms/wydrukdialog.h"
#include "common/globvar.h"
#include "tests/common/samplereport.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Runs while namespace-scope objects are initialised, before the first test opens a dialog; the
// comma gives the constant its value after the call.
const bool seamsInstalled = (test::installUiSeams(), true);

// The dialog writes the global at once; each test gives it back.
class WydrukDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        PrintPagesMode = savedMode;
        SetPrinterSetupHandler(savedHandler);
    }

    quint8 savedMode = PrintPagesMode;
    // Setting an empty handler also returns the one in force, so this line both keeps the earlier
    // handler and starts each test without one.
    PrinterSetupHandler savedHandler = SetPrinterSetupHandler({});
    test::TempDir dir;
};

TEST_F(WydrukDialogTest, ActivationTicksTheStoredMode)
{
    test::PdfPrinter pdf(dir.file(QStringLiteral("druk.pdf")));
    for (quint8 mode = 0; mode <= 3; ++mode) {
        PrintPagesMode = mode;
        ui::FormPtr<TfrmWydrukDialog> dialog = ui::makeForm<TfrmWydrukDialog>();
        dialog->show();
        // Sorted by the mode each button stands for, so the index can be compared with
        // PrintPagesMode: 0 to 3.
        QRadioButton* const buttons[]
            = {dialog->RParzyste, dialog->RNieparzyste, dialog->RWszystkie, dialog->RParzysteNie};
        for (quint8 i = 0; i <= 3; ++i)
            EXPECT_EQ(buttons[i]->isChecked(), i == mode) << int(mode) << " / " << int(i);
        EXPECT_EQ(dialog->Informuj->isEnabled(), mode == 3) << int(mode);
        EXPECT_EQ(dialog->Drukarka->text(), QStringLiteral("PDF: druk.pdf"));
        EXPECT_EQ(dialog->Rozmiar->text(), QStringLiteral("A4"));
    }
}

TEST_F(WydrukDialogTest, ARadioButtonStoresItsModeEvenWhenTheDialogIsClosed)
{
    test::PdfPrinter pdf(dir.file(QStringLiteral("druk.pdf")));
    PrintPagesMode = 2;
    ui::FormPtr<TfrmWydrukDialog> dialog = ui::makeForm<TfrmWydrukDialog>();
    dialog->Drukuj->setEnabled(false);
    test::ModalDriver driver;
    // showModal does not return until the dialog is closed, so the clicks are queued beforehand
    // and run inside it. The mode changes at the click itself; closing with Cancel does not take
    // it back, and 1 stays.
    driver.expect<TfrmWydrukDialog>([](TfrmWydrukDialog& d) {
        EXPECT_TRUE(d.RWszystkie->isChecked());
        d.RParzysteNie->click();
        EXPECT_EQ(PrintPagesMode, 3);
        EXPECT_TRUE(d.Informuj->isEnabled());
        d.RNieparzyste->click();
        EXPECT_EQ(PrintPagesMode, 1);
        EXPECT_FALSE(d.Informuj->isEnabled());
        d.btnZamknij->click();
    });
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
    EXPECT_EQ(PrintPagesMode, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ustawianie parametrów wydruku"));
    EXPECT_EQ(dialog->RWszystkie->text(), QStringLiteral(" W kolejności"));
    EXPECT_EQ(dialog->RParzysteNie->text(), QStringLiteral("Nieparzyste parzyste "));
}

TEST_F(WydrukDialogTest, PrinterSetupShowsTheChosenPrinterOrFails)
{
    test::PdfPrinter pdf(dir.file(QStringLiteral("druk.pdf")));
    ui::FormPtr<TfrmWydrukDialog> dialog = ui::makeForm<TfrmWydrukDialog>();
    dialog->show();
    int asked = 0;
    SetPrinterSetupHandler([&](QPrinter& printer) {
        ++asked;
        EXPECT_EQ(&printer, &pdf.printer);
        printer.setOutputFileName(dir.file(QStringLiteral("inna.pdf")));
        return true;
    });
    dialog->btnUstawienieClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog->Drukarka->text(), QStringLiteral("PDF: inna.pdf"));

    // An error from the handler is turned into the program's own printer exception with a fixed
    // text, so "spooler" does not show in the message. A try block is used because the message is
    // checked as well as the type.
    SetPrinterSetupHandler([](QPrinter&) -> bool { throw std::runtime_error("spooler"); });
    try {
        dialog->btnUstawienieClick();
        ADD_FAILURE() << "a failing setup must raise";
    } catch (const EMyPrinterException& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" Brak zdefiniowanej bieżącej drukarki "));
    }
}

// The print dialog of a document printed to PDF proposes the document's own
// file, in the folder of the last one: never the file printed before.
TEST_F(WydrukDialogTest, PrintingToPdfProposesTheDocumentsOwnFile)
{
    test::PdfPrinter pdf(dir.file(QStringLiteral("rachunek.pdf")));
    QString proposed;
    SetPrinterSetupHandler([&](QPrinter& printer) {
        proposed = printer.outputFileName();
        return true;
    });
    pdf.printer.setDocName(QStringLiteral("Deklaracja_PIT-11"));
    EXPECT_TRUE(ExecutePrinterSetup(pdf.printer));
    EXPECT_EQ(proposed, dir.file(QStringLiteral("Deklaracja_PIT-11.pdf")));
    // The slash cannot stand in a file name and becomes an underscore, 03/2019 turning into
    // 03_2019.
    pdf.printer.setDocName(QStringLiteral("Lista płac 03/2019"));
    EXPECT_TRUE(ExecutePrinterSetup(pdf.printer));
    EXPECT_EQ(proposed, dir.file(QStringLiteral("Lista płac 03_2019.pdf")));
}

// A PDF file chosen in the dialog for one document is no destination for the
// next: before a print of another document the dialog asks again, with that
// document's own file; the same document prints on without asking.
TEST_F(WydrukDialogTest, AFileChosenForAnotherDocumentIsAskedAgain)
{
    test::PdfPrinter pdf{QString()};
    int asked = 0;
    QString proposed;
    SetPrinterSetupHandler([&](QPrinter& printer) {
        ++asked;
        proposed = printer.outputFileName();
        // Keeps the proposed name but puts it into the temporary folder, like a user who accepts
        // the name and picks a place.
        printer.setOutputFileName(dir.file(QFileInfo(proposed).fileName()));
        return true;
    });
    pdf.printer.setDocName(QStringLiteral("rachunek"));
    EXPECT_TRUE(PrinterHasDestination(pdf.printer));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(PrinterHasDestination(pdf.printer));
    EXPECT_EQ(asked, 1) << "the same document prints on into its file";
    pdf.printer.setDocName(QStringLiteral("Deklaracja_PIT-11"));
    EXPECT_TRUE(PrinterHasDestination(pdf.printer));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(proposed, dir.file(QStringLiteral("Deklaracja_PIT-11.pdf")));

    // The file is known by its path, whichever printer it was chosen on.
    test::PdfPrinter other{dir.file(QStringLiteral("rachunek.pdf"))};
    // rachunek.pdf was chosen above for another document, so a new printer pointing at the same
    // path leads to a question too, the third one.
    other.printer.setDocName(QStringLiteral("Lista płac"));
    EXPECT_TRUE(PrinterHasDestination(other.printer));
    EXPECT_EQ(asked, 3);
}

TEST_F(WydrukDialogTest, NoPrinterAtAll)
{
    // PDF output with no file stands for a machine without a printer.
    QPrinter none;
    none.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(PrinterDisplayName(none).isEmpty());
    // Makes the printer without a destination the current one. It is a local object, so the
    // earlier printer has to go back before the test ends.
    QPrinter* previous = SetCurrentPrinter(&none);
    bool asked = false;
    SetPrinterSetupHandler([&](QPrinter&) { return asked = true; });
    {
        ui::FormPtr<TfrmWydrukDialog> dialog = ui::makeForm<TfrmWydrukDialog>();
        dialog->show();
        EXPECT_EQ(dialog->Drukarka->text(), QStringLiteral("(brak drukarki)"));
        EXPECT_TRUE(dialog->RWszystkie->isEnabled()) << "the page order can still be chosen";
        // The click throws before the handler is reached, which is why asked stays false.
        EXPECT_THROW(dialog->btnUstawienieClick(), EMyPrinterException);
        EXPECT_FALSE(asked);
    }
    SetCurrentPrinter(previous);
}

} // namespace
