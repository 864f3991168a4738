#include "common/wydrukdialog.h"
#include "data/dm1.h"
#include "declarations/pdf/pdfkit.h"
#include "declarations/pdf/qvpdfdeklaracji.h"
#include "declarations/pit40/edpit40_2016.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "payroll/forms/getrok.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// The main window of a firm working in December 2016, with the paid employee
// (3000.00 a month, a 200.00 advance), the year's scale and the stand-in
// forms; printing goes to PDF files.
class Pit40PdfWalkTest : public mwtest::ShellTest {
protected:
    Pit40PdfWalkTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    {
    }
    void SetUp() override
    {
        {
            test::ModalDriver modal;
            modal.expect<TfrmGetRok>([this](TfrmGetRok& chooser) {
                addRow(FirmDbPath, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), 2016}});
                chooser.tblRok->refresh();
                DM1->tblRokFirm->refresh();
                ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2016));
                chooser.btnWybierz->click();
            });
            startUp(2016, 12, 1);
        }
        ASSERT_EQ(A_Rok, 2016);
        form->show();
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, 2016);
        addRow(DictionaryDbPath, QStringLiteral("d0014Y&D"),
            {{QStringLiteral("Rok"), 2016}, {QStringLiteral("Stopa_1"), 85528.0},
                {QStringLiteral("Stopa_2"), 1000000000.0}, {QStringLiteral("Proc_1"), 18.0},
                {QStringLiteral("Proc_2"), 32.0}, {QStringLiteral("PlusKwota_1"), -556.02}});
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        previousMode = PrintPagesMode;
        PrintPagesMode = 2;
        previousPrinter = SetCurrentPrinter(&printer);
        printerSet = true;
        previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
            p.setOutputFileName(dir.file(QStringLiteral("pit40_%1.pdf").arg(++prints)));
            return true;
        });
    }
    void TearDown() override
    {
        // The previous printer is often none; the override must not outlive
        // this test's printer whatever it was.
        if (printerSet) {
            SetCurrentPrinter(previousPrinter);
            SetPrinterSetupHandler(previousHandler);
            PrintPagesMode = previousMode;
        }
        if (frmMyBrowse)
            frmMyBrowse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString stored(int idPola)
    {
        return decltest::storedPosition(form->ssnYD().session(), FirmDbPath,
            decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit40), idPola);
    }
    static double amount(TfrmEdPIT40_2016& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }

    const ProgramFolderOverride program;
    test::TempDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    QPrinter* previousPrinter = nullptr;
    bool printerSet = false;
    PrinterSetupHandler previousHandler;
    quint8 previousMode = 0;
    int prints = 0;
    int person = 0;
};

} // namespace

// Dokumenty › "Deklaracje PIT" › "PIT - 40" › "&Dodaj": the picker asks for
// the employee, the PDF form of 2016 shows his year; 250 typed into P68 and
// left raises the tax; "&Zatwierdź" stores the form's value rows, "&Edycja"
// shows them and the marked declaration prints on the form's pages.
TEST_F(Pit40PdfWalkTest, APit40Of2016IsAddedCorrectedReopenedAndPrinted)
{
    auto* item = form->findChild<QAction*>(QStringLiteral("PIT401"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    TfrmMyBrowse& browser = *frmMyBrowse;
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
        modal.expect<TfrmEdPIT40_2016>([](TfrmEdPIT40_2016& f) {
            EXPECT_DOUBLE_EQ(amount(f, "P29"), 36000.0);
            EXPECT_DOUBLE_EQ(amount(f, "P32"), 2400.0);
            const double tax = amount(f, "P67");
            EXPECT_GT(tax, 0.0);
            auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDeklP68"));
            auto* next = f.findChild<QWidget*>(QStringLiteral("TmpCompDeklP69"));
            ASSERT_TRUE(edit && next);
            edit->setFocus();
            QCoreApplication::processEvents();
            edit->selectAll();
            test::typeText(edit, QStringLiteral("250"));
            next->setFocus();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_DOUBLE_EQ(amount(f, "P69"), tax + 250.0);
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(stored(72), QStringLiteral("250")) << "P68 is the form's field 72";
    EXPECT_EQ(stored(1), QStringLiteral("2016"));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEdPIT40_2016>([](TfrmEdPIT40_2016& f) {
            EXPECT_DOUBLE_EQ(amount(f, "P68"), 250.0);
            f.btnAnuluj->click();
        });
        browser.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    browser.DBbankGrid->dataset()->first();
    browser.DBbankGrid->setCurrentRowMarked(true);
    browser.rxsbPrint->click();
    ASSERT_EQ(prints, 1);
    PdfKit kit;
    ASSERT_EQ(kit.LoadFromFile(dir.file(QStringLiteral("pit40_1.pdf"))), 1);
    EXPECT_EQ(kit.PageCount(), 3);
}
