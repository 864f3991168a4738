/*
 * Follows a PIT-2 statement on the form of 2017 from the employee picker through recalculation,
 * storing and reopening to the printed page. Two employees are written first and the second is
 * picked, so the values on the form show whose card was read. The first name is the thread through
 * the test: it is typed, replaced from the card, typed again, and then looked for in the stored
 * rows and in the reopened form.
 */
#include "common/globvar.h"
#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pit2/edpit2_2017.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/declwalk.h"

#include <gtest/gtest.h>

namespace {

class Pit2PdfWalkTest : public mwtest::DeclarationWalkTest {
protected:
    Pit2PdfWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit2"))
    {
    }
    // Reads the editor's in-memory record rather than the widget, so a typed text is seen here
    // only once it has reached the field.
    static QString field(TfrmEditPIT2_2017& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asString();
    }
};

} // namespace

// "Dokumenty" › "Deklaracje PIT" › "PIT- 2" in 2017 › "&Dodaj": the picker in
// its PIT-2 mode, the chosen employee's statement on the form of 2017; a
// first name typed is refilled from the card by "&Przelicz", typed again and
// stored by "&Zatwierdź"; "&Edycja" shows it and the marked statement prints
// on the form's page.
TEST_F(Pit2PdfWalkTest, APit2Of2017IsAddedForAPickedEmployeeReopenedAndPrinted)
{
    startIn(2017);
    db::Session& session = form->ssnYD().session();
    // This employee is never picked. He makes sure that the picker has to find the right row and
    // cannot succeed with the only one.
    test::makeEmployee(session, FirmDbPath, {.nazwisko = QStringLiteral("Adamski")});
    const int person = int(test::makeEmployee(session, FirmDbPath,
        {.nazwisko = QStringLiteral("Kowalski"),
            .imiePierwsze = QStringLiteral("Łukasz"),
            .more = {{QStringLiteral("PESEL"), QStringLiteral("80010112345")}}}));
    openRegister("PIT22");
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([person](TfrmFindPerson& picker) {
            // The mode is a global read while the picker is open, which shows that the register
            // set it before showing the dialog.
            EXPECT_EQ(FindPersonMode, fpmPIT2);
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
        modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
            EXPECT_EQ(f.GetPdfKind(), 18);
            EXPECT_EQ(field(f, "P1"), QStringLiteral("80010112345"));
            EXPECT_EQ(field(f, "P2"), QStringLiteral("Kowalski"));
            // The card says Łukasz, so Piotr can only come from typing. Recalculating must bring
            // Łukasz back, and the second typing makes the value to be stored differ from the card
            // again.
            typeIntoField(f, QStringLiteral("P3"), QStringLiteral("Piotr"), QStringLiteral("P2"));
            EXPECT_EQ(field(f, "P3"), QStringLiteral("Piotr"));
            f.btnPrzelicz->click();
            EXPECT_EQ(field(f, "P3"), QStringLiteral("Łukasz"));
            typeIntoField(f, QStringLiteral("P3"), QStringLiteral("Piotr"), QStringLiteral("P2"));
            f.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // The person is part of the lookup, so a statement stored for the other employee would not
    // satisfy it.
    EXPECT_EQ(stored(typPit2, 2, person), QStringLiteral("Piotr")) << "P3 is the form's field 2";
    EXPECT_EQ(valueRows(), 6);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
            // Piotr here means that the form was filled from the stored statement; a refill from
            // the card would show Łukasz.
            EXPECT_EQ(field(f, "P3"), QStringLiteral("Piotr"));
            EXPECT_EQ(field(f, "P2"), QStringLiteral("Kowalski"));
            f.btnAnuluj->click();
        });
        frmMyBrowse->btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    printFirstRow();
    // Exactly one print job must exist before the first printed file is loaded.
    ASSERT_EQ(prints, 1);
    PdfKit kit;
    ASSERT_EQ(kit.LoadFromFile(printed(1)), 1);
    EXPECT_EQ(kit.PageCount(), 1);
}
