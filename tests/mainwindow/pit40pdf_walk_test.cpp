#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pit40/edpit40_2016.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"

#include <gtest/gtest.h>

namespace {

// December 2016, with the paid employee (3000.00 a month, a 200.00 advance)
// and the year's scale.
class Pit40PdfWalkTest : public mwtest::DeclarationWalkTest {
protected:
    Pit40PdfWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit40"))
    {
    }
    void SetUp() override
    {
        startIn(2016);
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, 2016);
        taxScale({{QStringLiteral("Rok"), 2016}, {QStringLiteral("Stopa_1"), 85528.0},
            {QStringLiteral("Stopa_2"), 1000000000.0}, {QStringLiteral("Proc_1"), 18.0},
            {QStringLiteral("Proc_2"), 32.0}, {QStringLiteral("PlusKwota_1"), -556.02}});
    }
    static double amount(TfrmEdPIT40_2016& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }

    int person = 0;
};

} // namespace

// Dokumenty › "Deklaracje PIT" › "PIT - 40" › "&Dodaj": the picker asks for
// the employee, the PDF form of 2016 shows his year; 250 typed into P68 and
// left raises the tax; "&Zatwierdź" stores the form's value rows, "&Edycja"
// shows them and the marked declaration prints on the form's pages.
TEST_F(Pit40PdfWalkTest, APit40Of2016IsAddedCorrectedReopenedAndPrinted)
{
    openRegister("PIT401");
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
            typeIntoField(f, QStringLiteral("P68"), QStringLiteral("250"), QStringLiteral("P69"));
            EXPECT_DOUBLE_EQ(amount(f, "P69"), tax + 250.0);
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(stored(typPit40, 72), QStringLiteral("250")) << "P68 is the form's field 72";
    EXPECT_EQ(stored(typPit40, 1), QStringLiteral("2016"));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEdPIT40_2016>([](TfrmEdPIT40_2016& f) {
            EXPECT_DOUBLE_EQ(amount(f, "P68"), 250.0);
            f.btnAnuluj->click();
        });
        browser.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    printFirstRow();
    ASSERT_EQ(prints, 1);
    PdfKit kit;
    ASSERT_EQ(kit.LoadFromFile(printed(1)), 1);
    EXPECT_EQ(kit.PageCount(), 3);
}
