/*
 * Drives the 2018 PIT-11 editor with a fake in place of the sending library; tests set its answers
 * through fake.state() and read back from there what it was asked. The fixture sets the program
 * folder, the year and the identity kinds. An editor test then creates an employee with a payroll
 * row, registers the expected boxes and a handler, and opens a new declaration. The handler does
 * its checks inside the open editor and cancels it, so both must be registered before the opening
 * call.
 */
#include "declarations/pdf/uqvydpiteditparentpdf.h"
#include "declarations/pit11/edpit11_2016.h"
#include "declfixture.h"
#include "edeklfixture.h"

#include "common/msgbox.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

// The PDF editors' use of the sending library: the identity-document kinds,
// the hint for P13 and the tax-office code found by postal code.
class PdfEditorSenderTest : public decltest::DeclarationTest {
public:
    // Members are initialised in the order of their declaration, so the program folder is already
    // overridden when the fake is set up.
    PdfEditorSenderTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
        , fake(inst)
    {
        A_Rok = 2018;
        fake.state().identityKinds = QStringLiteral("dowód osobisty,karta pobytu");
    }
    // The office always has a name; its code and postal code are what the tests vary. The payroll
    // row gives the employee income in 2018 to declare.
    int employeeWithOffice(const QString& kodUs, const QString& postalCode)
    {
        const int e = employee(QStringLiteral("Żółkiewska"),
            {{QStringLiteral("USNazwa"), QStringLiteral("Urząd Skarbowy")},
                {QStringLiteral("USKodPocztowy"), postalCode}, {QStringLiteral("KOD_US"), kodUs}});
        list(2018, 3, QDate(2018, 3, 28));
        payrollRow(e, 3,
            {{QStringLiteral("OpcjeEtatow"), decltest::flags()},
                {QStringLiteral("Przychod"), 3000.0}},
            2018);
        return e;
    }

    // Types `text` into the editor over the field and leaves it for `next`.
    static void typeInto(
        TfrmQvYdPitEditParentPDF& f, const char* name, const QString& text, const char* next)
    {
        // The edit control lying over a field is found by name, "TmpCompDekl" followed by the
        // field: TmpCompDeklP13 for P13.
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + QLatin1String(name));
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + QLatin1String(next));
        // On failure this returns from the helper only, and the calling handler continues.
        ASSERT_TRUE(edit && other) << name;
        edit->setFocus();
        // Lets the focus change take effect before the old text is selected, so that the typing
        // replaces it instead of adding to it.
        QCoreApplication::processEvents();
        edit->selectAll();
        test::typeText(edit, text);
        // Moving the focus away is what makes the editor check the entry. The event loop then runs
        // several times, so that events posted while handling others are delivered before the
        // caller looks at the result.
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    const ProgramFolderOverride program;
    decltest::FakePortvel fake;
};

TEST(PdfEditorSender, IdentityKindsKeepTheirBlanks)
{
    EXPECT_EQ(SplitIdentityKinds(QStringLiteral("dowód osobisty,paszport")),
        (QStringList{QStringLiteral("dowód osobisty"), QStringLiteral("paszport")}));
    // Only the comma separates: blanks inside a kind and at its ends stay. An empty text gives an
    // empty list, not a list with one empty kind.
    EXPECT_EQ(SplitIdentityKinds(QStringLiteral(" karta pobytu ,x")),
        (QStringList{QStringLiteral(" karta pobytu "), QStringLiteral("x")}));
    EXPECT_TRUE(SplitIdentityKinds(QString()).isEmpty());
}

TEST_F(PdfEditorSenderTest, TheEditorReadsTheKindsAndHintsAtThemForP13)
{
    // The employee's office has a code here, so no warning about a missing one gets in the way of
    // the hint.
    const int e = employeeWithOffice(QStringLiteral("1471"), QString());
    QStringList hints;
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
        EXPECT_EQ(f.IdentityKinds,
            (QStringList{QStringLiteral("dowód osobisty"), QStringLiteral("karta pobytu")}));
        // Kinds are compared without regard to case, and an empty text is not a kind.
        EXPECT_TRUE(f.IsIdentityKind(QStringLiteral("KARTA POBYTU")));
        EXPECT_FALSE(f.IsIdentityKind(QString()));
        {
            // This responder covers only the entry that is not on the list. It is gone before the
            // valid kind is typed, so it cannot answer a box raised by that one.
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Należy uzupełnić pole \"Rodzaj numeru identyfikacyjnego "
                                        "(dokumentu stwierdzającego tożsamość)\" jedną z "
                                        "poniższych opcji:"));
            typeInto(f, "P13", QStringLiteral("legitymacja"), "P14");
            // Copied out while the responder still exists; the text is checked after the editor
            // has closed.
            if (!boxes.shown().isEmpty())
                hints << boxes.shown().value(0).text;
        }
        // A kind of the list, in any case, passes without a word.
        typeInto(f, "P13", QStringLiteral("Dowód Osobisty"), "P14");
        f.btnAnuluj->click();
    });
    OpenNewDeclarationForEmployee(typPit11, 2018, e);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].contains(QStringLiteral("karta pobytu")));
    // One export serves the whole session, although the kinds were consulted several times.
    EXPECT_EQ(fake.state().deklaracjeExports, 1);
}

TEST_F(PdfEditorSenderTest, AMissingCodeIsFoundByPostalCodeOrWarnedAbout)
{
    struct Case {
        const char* libraryCode;
        const char* expected;
        bool warns;
    };
    // In the first round the library finds 1434 and no box is expected. In the second it finds
    // nothing, so the warning is shown, yet the editor still opens, with KOD_US empty.
    for (const Case& c : {Case{"1434", "1434", false}, Case{"", "", true}}) {
        SCOPED_TRACE(c.libraryCode);
        fake.state().taxOfficeCode = QString::fromLatin1(c.libraryCode);
        // Both rounds share the fake; without clearing, the second would also see the postal code
        // recorded by the first.
        fake.state().postalCodes.clear();
        const int e = employeeWithOffice(QString(), QStringLiteral("00-003"));
        QString code;
        test::MessageResponder boxes;
        if (c.warns)
            boxes.expect(QStringLiteral(
                "Uwaga! Żółkiewska Jan ma nieuzupełnione pole \"Kod US\" w danych urzędu "
                "skarbowego wybranego w kartotece pracownika. Przed dodaniem deklaracji należy "
                "wypełnić to pole, aby później poprawnie wysłać e-deklarację. Program nie "
                "uzupełnił tego pola automatycznie, ponieważ wybrany urząd skarbowy ma taki sam "
                "kod pocztowy, co inny urząd."));
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
            // Read before the cancel button is pressed, while the editor and its data set are
            // still there.
            code = f.memDeklaracja.fieldByName(QStringLiteral("KOD_US")).asString();
            f.btnAnuluj->click();
        });
        OpenNewDeclarationForEmployee(typPit11, 2018, e);
        EXPECT_EQ(code, QString::fromLatin1(c.expected));
        // The library was asked exactly once, with the postal code of the employee's office.
        EXPECT_EQ(fake.state().postalCodes, QStringList{QStringLiteral("00-003")});
    }
}

// A card without any tax office is said once, by the calculation's box, not
// again by the code's warning; a card whose office lacks only its postal
// code still gets the code's warning.
TEST_F(PdfEditorSenderTest, AMissingOfficeIsReportedOnce)
{
    const int e = employee(QStringLiteral("Żółkiewska"));
    list(2018, 3, QDate(2018, 3, 28));
    payrollRow(e, 3,
        {{QStringLiteral("OpcjeEtatow"), decltest::flags()}, {QStringLiteral("Przychod"), 3000.0}},
        2018);
    {
        // The block ends this responder and driver before the second card sets up its own.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak informacji o urzędzie skarbowym w kartotece pracownika"));
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2018>([](TfrmEditPIT11_2018& f) { f.btnAnuluj->click(); });
        OpenNewDeclarationForEmployee(typPit11, 2018, e);
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    // This office has a name but neither a postal code nor a code, so there is nothing to search
    // by and the warning speaks of an office not chosen.
    const int named = employeeWithOffice(QString(), QString());
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Uwaga! Żółkiewska Jan nie ma w kartotece pracownika wybranego "
                                "urzędu skarbowego"));
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2018>([](TfrmEditPIT11_2018& f) { f.btnAnuluj->click(); });
    OpenNewDeclarationForEmployee(typPit11, 2018, named);
}

TEST_F(PdfEditorSenderTest, TheFirmsOfficeGivesItsAddressAndCode)
{
    firmRecord.NazwaSkrocona = QStringLiteral("FT");
    firmRecord.USNazwa = QStringLiteral("Urząd Skarbowy");
    firmRecord.USUlica = QStringLiteral("Długa");
    firmRecord.USDom = QStringLiteral("1");
    firmRecord.USKodPocztowy = QStringLiteral("00-001");
    firmRecord.USMiasto = QStringLiteral("Miasto");
    // The employee's own office has a code, which leaves the firm's office as the only source of
    // warnings in this test.
    const int e = employeeWithOffice(QStringLiteral("1471"), QString());
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
        EXPECT_EQ(
            f.GetFirmTaxOfficeAddress(), QStringLiteral("Urząd Skarbowy Długa 1, 00-001 Miasto"));
        // The record is changed while the editor is open, and each call has to see its present
        // state. The firm's own code, 0202, is taken first; once that is cleared, the library's
        // 0001 is used.
        firmRecord.KOD_US = QStringLiteral("0202");
        EXPECT_EQ(f.GetFirmTaxOfficeCode(), QStringLiteral("0202"));
        firmRecord.KOD_US.clear();
        fake.state().taxOfficeCode = QStringLiteral("0001");
        EXPECT_EQ(f.GetFirmTaxOfficeCode(), QStringLiteral("0001"));
        fake.state().taxOfficeCode.clear();
        {
            // With no code from either source the result is empty and the firm is named in the
            // warning by its short name, FT. Each warning has its own responder, which ties it to
            // the one call made in its block.
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Uwaga! FT ma nieuzupełnione pole \"Kod US\" w danych "
                                        "urzędu skarbowego wybranego dla tej firmy."));
            EXPECT_EQ(f.GetFirmTaxOfficeCode(), QString());
        }
        // No office chosen at all: the warning says so, not that a postal code is shared.
        firmRecord.USKodPocztowy.clear();
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Uwaga! FT nie ma w danych firmy wybranego urzędu "
                                        "skarbowego, więc deklaracja nie będzie miała kodu urzędu "
                                        "(\"Kod US\"). Dane firmy wpisuje się w programie "
                                        "administratora"));
            EXPECT_EQ(f.GetFirmTaxOfficeCode(), QString());
        }
        f.btnAnuluj->click();
    });
    OpenNewDeclarationForEmployee(typPit11, 2018, e);
}

} // namespace
