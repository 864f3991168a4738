/*
 * Takes a PIT-11 through its life on the PDF form, once for each edition listed at the end: added
 * for a picked employee, corrected, stored, reopened and printed. The fixture prepares the firm
 * and a paid employee in the edition's year, and the test then works through the register's
 * buttons. The stored rows are read back from the database, and the printed file is loaded again
 * to check its page count and that its second page is not blank.
 */
#include "common/forms/wydrukdialog.h"
#include "data/dmprc.h"
#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit11/edpit11_2016.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// What one edition must show: the form kind reported by the editor, the value in the header's Ver
// column, and a page count that holds for both the editor's tabs and the printed file.
struct PdfEdition {
    int year;
    TDeklaracjaPdfKind kind;
    int ver;
    int pages;
};

// The main window of a firm working in December of the edition's year, with
// the PDF forms of the program's folder and one employee paid 3000.00 a month
// with 111.25 costs and a 200.00 advance; printing goes to PDF files.
class Pit11PdfWalkTest : public mwtest::DeclarationWalkTest,
                         public ::testing::WithParamInterface<PdfEdition> {
protected:
    Pit11PdfWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit11"))
    {
    }
    void SetUp() override
    {
        const int year = GetParam().year;
        startIn(year);
        // A fatal failure inside startIn ends only that function, so it is tested here before
        // anything is written to a firm that may not have been opened.
        if (HasFatalFailure())
            return;
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, year);
    }

    static double amount(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }
    QVariant headerValue(int id, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while the id
        // is bound. Pass only fixed column names.
        return form->ssnYD().session().scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, FirmDbPath);
    }

    // Id of the employee written by SetUp; the picker's answer looks him up by it.
    int person = 0;
};

// Dokumenty › "Deklaracje PIT" › "PIT - 11" › "&Dodaj": the picker asks for
// the employee, the year's PDF edition shows the form's pages computed from
// his year; a corrected P29 is saved with "&Zatwierdź", "&Edycja" shows it
// again, and the marked row prints on the form to a file that reads back
// with the form's pages, the corrected amount's page not blank.
TEST_P(Pit11PdfWalkTest, APit11IsAddedEditedAndPrintedOnThePdfForm)
{
    const PdfEdition edition = GetParam();
    ASSERT_TRUE(form->Dokumenty1->actions().contains(form->DeklaracjePIT1->menuAction()));
    EXPECT_EQ(form->DeklaracjePIT1->title(), QStringLiteral("Deklaracje PIT"));
    auto* action = form->findChild<QAction*>(QStringLiteral("PIT113"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(form->DeklaracjePIT1->actions().contains(action));
    EXPECT_EQ(action->text(), QStringLiteral("PIT - 11"));
    action->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    TfrmMyBrowse& browser = *frmMyBrowse;
    {
        test::ModalDriver modal;
        // The expectations stand in the order the dialogs appear: one click on the add button
        // leads through the picker to the editor. The pending count afterwards shows that both
        // were met.
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
        modal.expect<TfrmEditPIT11_2016>([&](TfrmEditPIT11_2016& f) {
            EXPECT_EQ(f.GetPdfKind(), edition.kind);
            EXPECT_EQ(f.pgcMain->count(), edition.pages);
            // Twelve months at 3000.00 make 36000.00.
            EXPECT_DOUBLE_EQ(amount(f, "P29"), 36000.0);
            // The typed amount differs from the computed 36000 on purpose. When 36500 is found in
            // the stored row and again on reopening, it must be the correction and not a fresh
            // calculation.
            typeIntoField(f, QStringLiteral("P29"), QStringLiteral("36500"), QStringLiteral("P30"));
            EXPECT_DOUBLE_EQ(amount(f, "P29"), 36500.0);
            EXPECT_EQ(f.btnOK->text(), QStringLiteral("&Zatwierdź"));
            test::keepScreenshot(&f, QStringLiteral("pit11_walk_%1").arg(edition.year));
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // An id of 0 stands for no stored header, so the checks below would have nothing to read.
    const int id = decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit11, person);
    ASSERT_NE(id, 0);
    EXPECT_EQ(headerValue(id, "Ver").toInt(), edition.ver);
    EXPECT_EQ(decltest::storedPosition(form->ssnYD().session(), FirmDbPath, id, 32),
        QStringLiteral("36500"))
        << "P29 is field 32";
    EXPECT_EQ(DmPrcGetBrowseSrc()->recordCount(), 1);

    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2016>([](TfrmEditPIT11_2016& f) {
            // Reopening has to show the stored correction; a recalculation from the year's pay
            // would bring back 36000.
            EXPECT_DOUBLE_EQ(amount(f, "P29"), 36500.0);
            f.btnAnuluj->click();
        });
        browser.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }

    browser.DBbankGrid->dataset()->first();
    // The row is marked as well as made current, since printing is meant to take the marked rows.
    browser.DBbankGrid->setCurrentRowMarked(true);
    browser.acnDrukujZNumeremUPO->trigger();
    ASSERT_EQ(prints, 1);
    PdfKit kit;
    // The loader returns 1 on success. On any other result the kit's own error text is added to
    // the failure.
    ASSERT_EQ(kit.LoadFromFile(printed(1)), 1) << kit.LastError().toStdString();
    EXPECT_EQ(kit.PageCount(), edition.pages);
    kit.SelectPage(2);
    const QImage page = kit.RenderPageToImage(72);
    ASSERT_FALSE(page.isNull());
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    // Each pixel darker than middle grey adds one: a value of 127 counts, 128 does not. An empty
    // white page gives 0, and the limit of 100 also rejects a page with only a few specks.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            dark += grey.pixelColor(x, y).value() < 128;
    EXPECT_GT(dark, 100) << "the printed page carries the form";
    // This lookup names no employee, so it also confirms that the header found for the whole table
    // is still the same one.
    EXPECT_EQ(decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit11), id)
        << "printing deletes nothing";
}

// The year becomes the suffix of the test's name, so each edition listed needs a different year.
INSTANTIATE_TEST_SUITE_P(Editions, Pit11PdfWalkTest,
    ::testing::Values(PdfEdition{2016, 9, 24, 3}, PdfEdition{2018, 27, 26, 3}),
    [](const auto& info) { return std::to_string(info.param.year); });

} // namespace
