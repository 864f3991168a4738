/*
 * Takes one March bill through the firm's PIT-8AR register to a printed PDF, in 2014 and in 2018.
 * Both tests seed the database, open the register, script the modal editor before clicking the
 * button that opens it, then check the stored rows, the reopened form and the printout. The 2014
 * form finds an amount by a position number its edition works out from row and month; the 2018
 * form finds it by a field name, whose index in the field list is the stored number. Reopening and
 * printing read what the first step saved, so the order matters.
 */
#include "common/forms/wydruku.h"
#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit8a/edpit8ar_2007.h"
#include "declarations/pit8a/edpit8ar_2016.h"
#include "framework/brbank.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/mainwindow/pdfprint.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// The firm's contractor with a contract of benefits (type 9) and one bill of
// 42 zł tax on 10 March of the working year.
class Pit8ARWalkTest : public mwtest::DeclarationWalkTest {
protected:
    Pit8ARWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit8ar"))
    {
    }
    // startIn comes first because the rows are written through the main form's session. The
    // contractor's ID goes into the contract, and both IDs go into the bill, which fixes the order
    // of the inserts; the register is opened once all three exist.
    void startWithBill(int year)
    {
        startIn(year);
        db::Session& session = form->ssnYD().session();
        const int contractor = int(test::makeEmployee(
            session, FirmDbPath, {.nazwisko = QStringLiteral("Zleceniobiorca")}));
        const int contract = int(test::insertRow(session, FirmDbPath, QStringLiteral("FZlec"),
            {{QStringLiteral("Pracownik"), contractor}, {QStringLiteral("TypUmowy"), 9}}));
        test::insertRow(session, FirmDbPath, QStringLiteral("FRach_YD"),
            {{QStringLiteral("PRACOWNIK"), contractor}, {QStringLiteral("IdUmowy"), contract},
                {QStringLiteral("DataRachunku"), QDate(year, 3, 10)},
                {QStringLiteral("Podatek"), 42.0},
                {QStringLiteral("OpcjeZlec"), QString(255, QLatin1Char('0'))}});
        openRegister("PIT8a5");
        ASSERT_EQ(form->findChild<QAction*>(QStringLiteral("PIT8a5"))->text(),
            QStringLiteral("PIT - 8AR"));
    }
    // Reads the dataset, not the edit control, so a whole amount compares as "42" without
    // decimals.
    static QString pos(TfrmEditPIT8AR_2007& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
    }
    // Takes the 2016 class because the 2018 editor is handled through it as its base.
    static QString field(TfrmEditPIT8AR_2016& f, const QString& name)
    {
        return f.memDeklaracja.fieldByName(name).asString();
    }
};

} // namespace

// "Dokumenty" › "Deklaracje PIT" › "PIT - 8AR" in 2014, the older form:
// "&Dodaj" puts the March bill into row 2, "&Przelicz" computes it again, 100
// typed into April of row 2 and left carries into April's total (row 16);
// "&Zatwierdź" stores the edition's 202 rows, "&Edycja" shows them and the
// marked declaration prints on the print pages.
TEST_F(Pit8ARWalkTest, ThePit8arOf2014IsAddedCorrectedReopenedAndPrinted)
{
    startWithBill(2014);
    // The first dialog fills these in, since the numbers come from the open form's edition; the
    // stored-row check and the second dialog reuse them.
    int april = 0, aprilTotal = 0;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([&](TfrmEditPIT8AR_2007& f) {
            // The 2014 form has no class of its own here: the 2007 editor serves it, and the
            // edition's name tells which layout was chosen.
            EXPECT_EQ(QLatin1String(f.Edition().className), QLatin1String("TfrmEditPIT8AR_2014"));
            april = f.Edition().rowPosition(2, 4);
            aprilTotal = f.Edition().rowPosition(16, 4);
            EXPECT_EQ(pos(f, f.Edition().rowPosition(2, 3)), QStringLiteral("42"));
            // Computing again before anything is typed must leave March at 42, neither cleared nor
            // doubled.
            f.btnPrzelicz->click();
            EXPECT_EQ(pos(f, f.Edition().rowPosition(2, 3)), QStringLiteral("42"));
            // The total is checked after focus has moved to the next position. The only bill is in
            // March, so April's total is exactly the typed 100.
            typeAndLeave(
                f.dbePoz[size_t(april)], QStringLiteral("100"), f.dbePoz[size_t(april + 1)]);
            EXPECT_EQ(pos(f, aprilTotal), QStringLiteral("100"));
            f.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(valueRows(), 202);
    EXPECT_EQ(stored(typPit8AR, april), QStringLiteral("100"));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([&](TfrmEditPIT8AR_2007& f) {
            EXPECT_EQ(pos(f, april), QStringLiteral("100"));
            EXPECT_EQ(pos(f, aprilTotal), QStringLiteral("100"));
            f.btnAnuluj->click();
        });
        frmMyBrowse->btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // This older form prints into the preview window, so the test itself then writes the preview
    // to the PDF named by printed(1).
    printFirstRow();
    ASSERT_NE(frmWydruku, nullptr);
    const QString file = printed(1);
    mwtest::printPreviewToPdf(file);
    const QString text = mwtest::pdfText(file);
    // The text has one form feed for each page, so counting them counts the pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 4) << "the four pages";
    EXPECT_TRUE(mwtest::flat(text).contains(QStringLiteral("1234563218")));
}

// The same in 2018 on the PDF form of kind 25: row 3 takes the type-9 bills,
// the monthly totals stand from P320.
TEST_F(Pit8ARWalkTest, ThePit8arOf2018IsAddedCorrectedReopenedAndPrinted)
{
    startWithBill(2018);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2018>([&](TfrmEditPIT8AR_2016& f) {
            // The bill's month shows in both places: P35 is March of the row and P323 is March's
            // total. The next numbers, P36 and P324, are the same pair for April.
            EXPECT_EQ(field(f, QStringLiteral("P35")), QStringLiteral("42"));
            EXPECT_EQ(field(f, QStringLiteral("P323")), QStringLiteral("42"));
            f.btnPrzelicz->click();
            EXPECT_EQ(field(f, QStringLiteral("P35")), QStringLiteral("42"));
            typeIntoField(f, QStringLiteral("P36"), QStringLiteral("100"), QStringLiteral("P37"));
            EXPECT_EQ(field(f, QStringLiteral("P324")), QStringLiteral("100"));
            f.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    const DeclarationDataList fields = ReadDeclarationFieldList(25);
    EXPECT_EQ(valueRows(), int(fields.size()));
    // Rows are stored under the field's zero-based index in the list, not under the number in its
    // name. The -1 stays if the list has no P36, and no index can match it.
    int p36 = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].Nazwa == QLatin1String("P36"))
            p36 = int(i);
    EXPECT_EQ(stored(typPit8AR, p36), QStringLiteral("100"));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2018>([](TfrmEditPIT8AR_2016& f) {
            EXPECT_EQ(field(f, QStringLiteral("P36")), QStringLiteral("100"));
            EXPECT_EQ(field(f, QStringLiteral("P324")), QStringLiteral("100"));
            f.btnAnuluj->click();
        });
        frmMyBrowse->btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    printFirstRow();
    // Unlike the 2014 form, this one yields a PDF directly, so exactly one print must have been
    // made before the file is loaded and its pages counted.
    ASSERT_EQ(prints, 1);
    PdfKit kit;
    ASSERT_EQ(kit.LoadFromFile(printed(1)), 1);
    EXPECT_EQ(kit.PageCount(), 10);
}
