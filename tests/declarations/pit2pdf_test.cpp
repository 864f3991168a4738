/*
 * Tests the PIT-2 form whose fields P1 to P6 come from a PDF form's field list, from the factory
 * down to the stored rows. The fixture points the program at a test folder, makes one employee and
 * sets the working period. Tests then open statements through the factory functions, with handlers
 * queued beforehand for the employee picker and the edit form. The results are read back from the
 * header and its values. Older layouts are written by hand and opened to see them converted.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pit2/edpit2_2017.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "hr/findperson.h"
#include "platform/sys/clock.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

// The PIT-2 register of 2017, the stand-in forms and one employee with a
// PESEL and a NIP stored with dashes.
class Pit2PdfTest : public decltest::DeclarationTest {
public:
    // The card is made first because Key_Person needs its ID, and workIn() comes last, when the
    // register and the employee are already set. The first name has a letter outside Latin-1, so a
    // lossy text conversion on the way to P3 would show.
    Pit2PdfTest()
        : clock(QDate(2017, 2, 10))
    {
        BrowseKind = bkPity_2_Browse;
        emp = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
            .imiePierwsze = QStringLiteral("Łukasz"),
            .more = {{QStringLiteral("PESEL"), QStringLiteral("8001-0112345")},
                {QStringLiteral("NIP"), QStringLiteral("123-456-78-90")},
                {QStringLiteral("DataUrodzenia"), QDate(1980, 1, 1)}}}));
        Key_Person = emp;
        workIn(2017);
    }
    // Sets the period before fetching the data sets and closes the browse source, so a test can
    // call it again to change the year.
    void workIn(int year)
    {
        A_Rok = year;
        A_Miesiac = 12;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
    }
    // Leaves the Wersja column unset, which is how the conversion tests get a header that has a
    // data version but no form version.
    int pit2Header(int ver, int rok)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 2")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit2)},
                {QStringLiteral("Ver"), ver}}));
    }
    // A column name cannot be bound as an SQL parameter, so it is put into the text; the ID is
    // bound. Callers pass literals.
    QVariant headerValue(int id, const char* column)
    {
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, firm);
    }
    static QString text(TfrmEditPIT2_2017& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asString();
    }
    // P4 and P5 are read as dates, so these checks do not depend on how a date is written.
    static QDate date(TfrmEditPIT2_2017& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asDate();
    }
    // Changes the card after the constructor has made it. It has to run before the form opens, as
    // a new statement is filled from the card at that time.
    void setCard(const char* column, const QVariant& value)
    {
        session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET %1 = :v WHERE Id = :id")
                             .arg(QLatin1String(column)),
            {{QStringLiteral("v"), value}, {QStringLiteral("id"), emp}}, firm);
    }

    sys::FixedClock clock;
    int emp = 0;
    // Members are initialised before the constructor's body runs, so the folder is already
    // replaced when the employee is made and the data sets are fetched. It stays so for the life
    // of the fixture.
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

TEST_F(Pit2PdfTest, TheFieldListAndTheKindsOfTheFactory)
{
    for (TDeklaracjaPdfKind kind : {18, 24}) {
        SCOPED_TRACE(kind);
        // An empty string means that the form of this kind was found in order.
        EXPECT_EQ(CheckDeclarationForm(kind), QString());
        QStringList names;
        for (const TDeclarationDataRecord& r : ReadDeclarationFieldList(kind))
            names << r.Nazwa;
        // Joining the names checks their order and number as well as the names themselves.
        EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("P1 P2 P3 P4 P5 P6"));
    }
    // The kind changes between 2018 and 2019, so both sides of the boundary are tried; 2017 and
    // 2018 share kind 18.
    for (const auto& [year, kind] : {std::pair{2017, 18}, {2018, 18}, {2019, 24}}) {
        IQvYdEdytorDeklaracji* editor = nullptr;
        CreatePit2Editor(year, editor);
        // The factory returns the editor through an interface, and the cast proves that the PDF
        // form was chosen for the year.
        auto* form = dynamic_cast<TfrmEditPIT2_2017*>(editor);
        ASSERT_NE(form, nullptr) << year;
        EXPECT_EQ(form->GetPdfKind(), kind) << year;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Deklaracja PIT-2"));
        editor->Release();
    }
    // A kind that belongs to another declaration must be refused with an exception instead of
    // giving a form. FAIL() is reached only if nothing is thrown.
    try {
        TfrmEditPIT2_2017::CreateForKind(nullptr, 12);
        FAIL() << "kind 12 is not a PIT-2";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    }
}

TEST_F(Pit2PdfTest, NewStatementsOfBothKindsAreFilledSavedAndOpenedAgain)
{
    // The year decides the data version, 5 or 6, while the form version in Wersja is 5 for both.
    const struct {
        int year, ver;
    } cases[] = {{2017, 5}, {2019, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        clearDeclarations();
        workIn(c.year);
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditPIT2_2017>([&](TfrmEditPIT2_2017& f) {
                EXPECT_EQ(text(f, "P1"), QStringLiteral("80010112345"));
                EXPECT_EQ(text(f, "P2"), QStringLiteral("Kowalski"));
                EXPECT_EQ(text(f, "P3"), QStringLiteral("Łukasz"));
                EXPECT_EQ(date(f, "P4"), QDate(1980, 1, 1));
                // Today comes from the fixed clock and not from the working year, so the statement
                // for 2019 is dated 2017 too.
                EXPECT_EQ(date(f, "P5"), QDate(2017, 2, 10));
                EXPECT_EQ(text(f, "P6"), QStringLiteral("Firma testowa"));
                EXPECT_TRUE(f.btnOK->isEnabled()) << "never locked";
                // The name is spoilt first, so that the button is seen to fill it again.
                f.memDeklaracja.fieldByName(QStringLiteral("P2")).setAsString(QStringLiteral("X"));
                f.btnPrzelicz->click();
                EXPECT_EQ(text(f, "P2"), QStringLiteral("Kowalski")) << "refilled from the card";
                test::keepScreenshot(&f, QStringLiteral("pit2_%1_pdf").arg(c.year));
                f.btnOK->click();
            });
            OpenNewDeclarationForEmployee(typPit2, c.year, emp);
        }
        ASSERT_EQ(headers(), 1);
        const int id = decltest::storedHeader(*session, firm, typPit2, emp);
        EXPECT_EQ(values(id), 6);
        EXPECT_EQ(headerValue(id, "Ver").toInt(), c.ver);
        EXPECT_EQ(headerValue(id, "Wersja").toInt(), 5);
        // A NULL column also reads as an empty string here, so the check holds whether the state
        // is NULL or empty.
        EXPECT_EQ(headerValue(id, "Stan").toString(), QString()) << "no e-declaration state";
        EXPECT_EQ(headerValue(id, "ImieNazwisko").toString(), QStringLiteral("Kowalski Łukasz"));
        // The second add needs a driver of its own; the first one ended with its block.
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
            EXPECT_EQ(text(f, "P1"), QStringLiteral("80010112345"));
            f.btnAnuluj->click();
        });
        OpenNewDeclarationForEmployee(typPit2, c.year, emp);
        EXPECT_EQ(headers(), 1) << "the existing statement is opened";
    }
}

// "&Dodaj" asks for the employee in the picker's PIT-2 mode: the statement is
// the chosen one's, a closed picker makes nothing, and the employee who has
// his statement gets it opened.
TEST_F(Pit2PdfTest, TheEmployeeIsPickedForANewStatement)
{
    const int nowak = employee(QStringLiteral("Nowak"));
    // Queues the choice of one employee in the picker. The ID is captured by value because the
    // handler runs later, when pick() has already returned.
    const auto pick = [](test::ModalDriver& modal, int who) {
        modal.expect<TfrmFindPerson>([who](TfrmFindPerson& picker) {
            EXPECT_EQ(FindPersonMode, fpmPIT2);
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), who));
            picker.btnWybierz->click();
        });
    };
    {
        test::ModalDriver modal;
        // No edit form is queued after the picker, since closing it must end the add. The pending
        // count of 0 proves that the picker was really shown.
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& picker) { picker.btnZamknij->click(); });
        OpenNewDeclaration(typPit2, 2017);
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(headers(), 0);
    {
        test::ModalDriver modal;
        // Handlers are queued in the order in which the windows appear: the picker, then the
        // statement.
        pick(modal, nowak);
        modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
            EXPECT_EQ(text(f, "P2"), QStringLiteral("Nowak"));
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit2, 2017);
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_NE(decltest::storedHeader(*session, firm, typPit2, nowak), 0);
    // The fixture's employee is still in Key_Person, so this shows that the choice in the picker
    // decides whose statement is made.
    EXPECT_EQ(decltest::storedHeader(*session, firm, typPit2, emp), 0);
    test::ModalDriver modal;
    pick(modal, nowak);
    modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
        EXPECT_EQ(text(f, "P2"), QStringLiteral("Nowak"));
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit2, 2017);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(headers(), 1) << "his statement is opened, not made again";
}

TEST_F(Pit2PdfTest, WithoutPeselTheNipAndWithoutBothNothing)
{
    const struct {
        const char* nip;
        const char* expected;
    } cases[] = {{"123-456-78-90", "1234567890"}, {"", ""}};
    // With the PESEL cleared, P1 falls back to the NIP, and its dashes are dropped: 123-456-78-90
    // gives 1234567890. If the NIP is empty as well, P1 stays empty and the form still opens.
    setCard("PESEL", QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nip);
        setCard("NIP", QString::fromUtf8(c.nip));
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT2_2017>([&](TfrmEditPIT2_2017& f) {
            EXPECT_EQ(text(f, "P1"), QLatin1String(c.expected));
            f.btnAnuluj->click();
        });
        OpenNewDeclarationForEmployee(typPit2, 2017, emp);
        EXPECT_EQ(headers(), 0) << "a cancelled new statement leaves no header";
    }
}

TEST_F(Pit2PdfTest, OlderLayoutsAreConvertedItemByItemWhenOpened)
{
    // Data version 4: 1 to 4, the date of filling at 14 and the payer at 15;
    // a date that does not read leaves only its field empty.
    const int v4 = pit2Header(4, 2017);
    value(v4, 1, 0, QStringLiteral("8001-0112345"));
    value(v4, 2, 0, QStringLiteral("Nowak"));
    value(v4, 3, 0, QStringLiteral("Anna"));
    // Position 4 is the date of birth in this layout. The text cannot be read as a date, so P4
    // must be null while the other fields are still converted.
    value(v4, 4, 0, QStringLiteral("nie data"));
    // The address has no place among the six fields and is dropped.
    value(v4, 5, 0, QStringLiteral("mazowieckie"));
    value(v4, 14, 20, QStringLiteral("05-01-2017"));
    value(v4, 15, 0, QStringLiteral("Płatnik"));
    standOnHeader(v4);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
            EXPECT_EQ(text(f, "P1"), QStringLiteral("80010112345"));
            EXPECT_EQ(text(f, "P2"), QStringLiteral("Nowak"));
            EXPECT_EQ(text(f, "P3"), QStringLiteral("Anna"));
            EXPECT_TRUE(f.memDeklaracja.fieldByName(QStringLiteral("P4")).isNull());
            // The stored text is read day first: 05-01-2017 is 5 January.
            EXPECT_EQ(date(f, "P5"), QDate(2017, 1, 5));
            EXPECT_EQ(text(f, "P6"), QStringLiteral("Płatnik"));
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit2, 2017);
    }
    EXPECT_EQ(headerValue(v4, "Ver").toInt(), 5) << "saved at once, although cancelled";
    EXPECT_EQ(headerValue(v4, "Wersja").toInt(), 5);
    // Seven values were stored and six remain, so the old rows are replaced and not added to.
    EXPECT_EQ(values(v4), 6);

    // Data version 5 without a form version: the six positions of 2013.
    clearDeclarations();
    // The year has to be 2019 before opening, because the expected data version 6 belongs to that
    // year.
    workIn(2019);
    const int v5 = pit2Header(5, 2019);
    value(v5, 1, 0, QStringLiteral("80010112345"));
    value(v5, 2, 0, QStringLiteral("Kowalski"));
    // The date of birth is stored as type 20 and keeps its number. Positions 3 and 5 are left out,
    // so the layout is converted from incomplete rows.
    value(v5, 4, 20, QStringLiteral("01-01-1980"));
    value(v5, 6, 0, QStringLiteral("Firma"));
    standOnHeader(v5);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT2_2017>([](TfrmEditPIT2_2017& f) {
        EXPECT_EQ(text(f, "P1"), QStringLiteral("80010112345"));
        EXPECT_EQ(text(f, "P2"), QStringLiteral("Kowalski"));
        EXPECT_EQ(date(f, "P4"), QDate(1980, 1, 1));
        EXPECT_EQ(text(f, "P6"), QStringLiteral("Firma"));
        f.btnOK->click();
    });
    OpenDeclarationForEdit(typPit2, 2019);
    EXPECT_EQ(headerValue(v5, "Ver").toInt(), 6);
    EXPECT_EQ(headerValue(v5, "Wersja").toInt(), 5);
    EXPECT_EQ(values(v5), 6);
}
