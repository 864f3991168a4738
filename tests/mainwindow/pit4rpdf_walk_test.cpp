#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "declarations/pit4r/edpit4r_v8.h"
#include "framework/brbank.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"

#include <gtest/gtest.h>

namespace {

// The paid employee (a 200.00 advance a month) in a PDF-form year.
class Pit4RPdfWalkTest : public mwtest::DeclarationWalkTest {
protected:
    Pit4RPdfWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit4r"))
    {
    }
    void startIn(int year)
    {
        DeclarationWalkTest::startIn(year);
        decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, year);
    }
    static double amount(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }

    // Dokumenty › "Deklaracje PIT" › "PIT - 4": "&Dodaj" computes the year,
    // 120 typed into P33 and left carries into the month sum (field
    // `sumOfJanuary`), "&Zatwierdź" stores the form's value rows, "&Edycja"
    // shows them, and the marked declaration prints on the form's pages.
    template <class Editor> void walk(const char* sumOfJanuary, int rows, int pages)
    {
        openRegister("PIT42");
        TfrmMyBrowse& browser = *frmMyBrowse;
        {
            test::ModalDriver modal;
            modal.expect<Editor>([&](Editor& f) {
                EXPECT_DOUBLE_EQ(amount(f, "P15"), 200.0);
                typeIntoField(
                    f, QStringLiteral("P33"), QStringLiteral("120"), QStringLiteral("P34"));
                EXPECT_DOUBLE_EQ(amount(f, sumOfJanuary), 320.0);
                f.btnOK->click();
            });
            browser.btnDodaj->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        EXPECT_EQ(stored(typPit4R, 32), QStringLiteral("120")) << "P33 is the form's field 32";
        EXPECT_EQ(valueRows(), rows);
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
        printFirstRow();
        ASSERT_EQ(prints, 1);
        PdfKit kit;
        ASSERT_EQ(kit.LoadFromFile(printed(1)), 1);
        EXPECT_EQ(kit.PageCount(), pages);
    }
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
