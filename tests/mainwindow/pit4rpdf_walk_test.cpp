#include "common/firmoptions.h"
#include "common/wydrukdialog.h"
#include "data/dm1.h"
#include "declarations/pdf/pdfkit.h"
#include "declarations/pdf/qvpdfdeklaracji.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "declarations/pit4r/edpit4r_v8.h"
#include "framework/brbank.h"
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

// The main window of a firm working in December of a PDF-form year, with the
// paid employee (a 200.00 advance a month) and the stand-in forms; printing
// goes to PDF files.
class Pit4RPdfWalkTest : public mwtest::ShellTest {
protected:
    Pit4RPdfWalkTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    {
    }
    void startIn(int year)
    {
        {
            test::ModalDriver modal;
            modal.expect<TfrmGetRok>([this, year](TfrmGetRok& chooser) {
                addRow(FirmDbPath, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), year}});
                chooser.tblRok->refresh();
                DM1->tblRokFirm->refresh();
                ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), year));
                chooser.btnWybierz->click();
            });
            startUp(year, 12, 1);
        }
        ASSERT_EQ(A_Rok, year);
        form->show();
        CurrentFirm->NIP = QStringLiteral("123-456-32-18");
        CurrentFirm->KOD_US = QStringLiteral("1008");
        decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, year);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        previousMode = PrintPagesMode;
        PrintPagesMode = 2;
        previousPrinter = SetCurrentPrinter(&printer);
        previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
            p.setOutputFileName(dir.file(QStringLiteral("pit4r_%1.pdf").arg(++prints)));
            return true;
        });
    }
    void TearDown() override
    {
        // The printer before may be none: the fixture's own must not stay current.
        SetCurrentPrinter(previousPrinter);
        SetPrinterSetupHandler(previousHandler);
        PrintPagesMode = previousMode;
        if (frmMyBrowse)
            frmMyBrowse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString stored(int idPola)
    {
        return decltest::storedPosition(form->ssnYD().session(), FirmDbPath,
            decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit4R), idPola);
    }
    static double amount(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }
    static void typeInto(
        TfrmQvYdPitEditParentPDF& f, const char* name, const QString& text, const char* next)
    {
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + QLatin1String(name));
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + QLatin1String(next));
        ASSERT_TRUE(edit && other) << name;
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->selectAll();
        test::typeText(edit, text);
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Dokumenty › "Deklaracje PIT" › "PIT - 4": "&Dodaj" computes the year,
    // 120 typed into P33 and left carries into the month sum (field
    // `sumOfJanuary`), "&Zatwierdź" stores the form's value rows, "&Edycja"
    // shows them, and the marked declaration prints on the form's pages.
    template <class Editor> void walk(const char* sumOfJanuary, int rows, int pages)
    {
        auto* item = form->findChild<QAction*>(QStringLiteral("PIT42"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_NE(frmMyBrowse, nullptr);
        TfrmMyBrowse& browser = *frmMyBrowse;
        {
            test::ModalDriver modal;
            modal.expect<Editor>([&](Editor& f) {
                EXPECT_DOUBLE_EQ(amount(f, "P15"), 200.0);
                typeInto(f, "P33", QStringLiteral("120"), "P34");
                EXPECT_DOUBLE_EQ(amount(f, sumOfJanuary), 320.0);
                f.btnOK->click();
            });
            browser.btnDodaj->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        EXPECT_EQ(stored(32), QStringLiteral("120")) << "P33 is the form's field 32";
        EXPECT_EQ(form->ssnYD()
                      .session()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0028Y&D\""), {}, FirmDbPath)
                      .toInt(),
            rows);
        {
            test::ModalDriver modal;
            modal.expect<Editor>([&](Editor& f) {
                EXPECT_DOUBLE_EQ(amount(f, "P33"), 120.0);
                EXPECT_DOUBLE_EQ(amount(f, sumOfJanuary), 320.0);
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
        ASSERT_EQ(kit.LoadFromFile(dir.file(QStringLiteral("pit4r_1.pdf"))), 1);
        EXPECT_EQ(kit.PageCount(), pages);
    }

    const ProgramFolderOverride program;
    test::TempDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    QPrinter* previousPrinter = nullptr;
    PrinterSetupHandler previousHandler;
    quint8 previousMode = 0;
    int prints = 0;
};

} // namespace

TEST_F(Pit4RPdfWalkTest, ThePit4rOf2016IsAddedCorrectedReopenedAndPrinted)
{
    startIn(2016);
    walk<TfrmEditPIT4R_V6>("P45", 172, 5);
}

TEST_F(Pit4RPdfWalkTest, ThePit4rOf2018IsAddedCorrectedReopenedAndPrinted)
{
    startIn(2018);
    walk<TfrmEditPIT4R_V8>("P69", 171, 5);
}
