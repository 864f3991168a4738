/*
 * Tests the four older PIT-2 editions through the factory functions, which choose the form from
 * the type and the year. The fixture sets the register, the employee and the period in globals,
 * and handlers queued on a ModalDriver act on the form while it is open. One test fills and saves
 * new statements and opens them again; the other stores older layouts directly and checks how they
 * are renumbered on opening. In both, the database is read after the form has closed.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit2/edpit2_2003.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "platform/sys/clock.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

using decltest::flags;

// The PIT-2 register and one employee with a PESEL and a NIP stored with
// dashes and two addresses.
class Pit2Test : public decltest::DeclarationTest {
public:
    // The two voivodeships differ on purpose: position 5 then shows which of the two addresses was
    // taken. The clock is fixed because the date of filling is compared.
    Pit2Test()
        : clock(QDate(2014, 2, 10))
    {
        BrowseKind = bkPity_2_Browse;
        emp = employee(QStringLiteral("Kowalski"),
            {{QStringLiteral("PESEL"), QStringLiteral("8001-0112345")},
                {QStringLiteral("NIP"), QStringLiteral("123-456-78-90")},
                {QStringLiteral("DataUrodzenia"), QDate(1980, 1, 1)},
                {QStringLiteral("Wojewodztwo"), QStringLiteral("mazowieckie")},
                {QStringLiteral("ZamieszWojewodztwo"), QStringLiteral("pomorskie")}});
        Key_Person = emp;
    }
    // The period must be in the globals before the data sets are fetched; the browse source is
    // closed so that it does not stay open on the previous case's year.
    void workIn(int year)
    {
        A_Rok = year;
        A_Miesiac = 12;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
    }
    // Writes the header directly, with any version, to stand for a statement saved by an older
    // layout.
    int pit2Header(int ver, int rok)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 2")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit2)},
                {QStringLiteral("Ver"), ver}}));
    }
    int verOf(int id)
    {
        return session
            ->scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\" WHERE ID = :id"),
                {{QStringLiteral("id"), id}}, firm)
            .toInt();
    }
    static QString pos(TfrmEditPIT2_2003& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
    }

    sys::FixedClock clock;
    int emp = 0;
};

} // namespace

// Every edition of the older forms from its year through the factory: the
// identification, the address by the card's option, today and the payer;
// a second add opens the saved statement.
TEST_F(Pit2Test, EveryEditionFillsSavesAndOpensTheSavedOne)
{
    struct Case {
        int year;
        const char* className;
        int ver;
        int rows;
        const char* first;
        // Whether the card's option 19 is set, which makes the form take the residence address in
        // place of the other one.
        bool residence;
    };
    // The first two editions identify the employee by the NIP as stored, the later two by the
    // PESEL without dashes. The 2013 edition has 6 positions where the others have 15.
    const Case cases[] = {
        {2003, "TfrmEditPIT2_2003", 2, 15, "123-456-78-90", false},
        {2010, "TfrmEditPIT2_2004", 3, 15, "123-456-78-90", true},
        {2012, "TfrmEditPIT2_2012", 4, 15, "80010112345", false},
        {2014, "TfrmEditPit2_2013", 5, 6, "80010112345", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        clearDeclarations();
        workIn(c.year);
        // The option is written to the card before the form opens, since the address is chosen
        // when the new statement is filled.
        session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET OpcjePerson = :o WHERE Id = :id"),
            {{QStringLiteral("o"), c.residence ? flags({19}) : flags()},
                {QStringLiteral("id"), emp}},
            firm);
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditPIT2_2003>([&c](TfrmEditPIT2_2003& f) {
                EXPECT_EQ(QLatin1String(f.Edition().className), QLatin1String(c.className));
                EXPECT_EQ(pos(f, 1), QLatin1String(c.first));
                EXPECT_EQ(pos(f, 2), QStringLiteral("Kowalski"));
                EXPECT_EQ(pos(f, 4), QStringLiteral("01-01-1980"));
                // The edition with 6 positions has no address; its position 5 is the date of
                // filling.
                if (c.rows == 15) {
                    EXPECT_EQ(pos(f, 5),
                        c.residence ? QStringLiteral("pomorskie") : QStringLiteral("mazowieckie"));
                }
                // The date and the payer are the last two positions in each edition: 14 and 15, or
                // 5 and 6.
                EXPECT_EQ(pos(f, c.rows - 1), QStringLiteral("10-02-2014"));
                EXPECT_EQ(pos(f, c.rows), QStringLiteral("Firma testowa"));
                // Unlike a typed amount on a PIT-12, a typed name does not survive recalculating,
                // because it is read from the card again.
                f.mmtDeklaracja.fieldByName(PositionFieldName(2)).setAsString(QStringLiteral("X"));
                f.btnPrzelicz->click();
                EXPECT_EQ(pos(f, 2), QStringLiteral("Kowalski")) << "refreshed from the card";
                test::keepScreenshot(&f, QStringLiteral("pit2_%1").arg(c.year));
                f.btnOK->click();
            });
            OpenNewDeclarationForEmployee(typPit2, c.year, emp);
        }
        ASSERT_EQ(headers(), 1);
        const int id = decltest::storedHeader(*session, firm, typPit2, emp);
        EXPECT_EQ(values(id), c.rows);
        EXPECT_EQ(verOf(id), c.ver);
        // A second add for the same employee and year must show the saved statement, so the count
        // stays at 1 after cancelling.
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT2_2003>([](TfrmEditPIT2_2003& f) { f.btnAnuluj->click(); });
        OpenNewDeclarationForEmployee(typPit2, c.year, emp);
        EXPECT_EQ(headers(), 1);
    }
    // "&Anuluj" of a new statement leaves nothing, in the 2004 edition too.
    clearDeclarations();
    workIn(2010);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT2_2003>([](TfrmEditPIT2_2003& f) { f.btnAnuluj->click(); });
    OpenNewDeclarationForEmployee(typPit2, 2010, emp);
    // An append and a cancel on the register itself follow, and the count is taken only after
    // them.
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}

// The conversions of the older layouts, each before the statement shows.
TEST_F(Pit2Test, ConversionsOfTheOlderLayouts)
{
    // Both lists are pairs of position and text. Only the positions in "shown" are compared, so a
    // case names just those that prove its mapping.
    struct Case {
        const char* name;
        int year;
        int storedVer;
        std::vector<std::pair<int, QString>> stored;
        std::vector<std::pair<int, QString>> shown;
        int newVer;
        int rows;
    };
    // In the third case the old position 4 holds the voivodeship, which must not end up as the
    // date of birth: 4 comes from the card, while 13 and 14 become 5 and 6. In the last case 4
    // becomes 5 and 14 becomes 15.
    const std::vector<Case> cases = {
        {"2012 from Ver 3: every position, position 1 without dashes", 2012, 3,
            {{1, "123-456-78-90"}, {5, "mazowieckie"}, {15, "Firma"}},
            {{1, "1234567890"}, {5, "mazowieckie"}, {15, "Firma"}}, 4, 15},
        {"2013 from Ver 4: 1 to 4 kept, 14 and 15 to 5 and 6", 2014, 4,
            {{1, "800-101-12345"}, {2, "Kowalski"}, {14, "01-02-2013"}, {15, "Firma"}},
            {{1, "80010112345"}, {2, "Kowalski"}, {5, "01-02-2013"}, {6, "Firma"}}, 5, 6},
        {"2013 from Ver 1: the date of filling and the payer from 13 and 14, the birth date "
         "from the card",
            2014, 1, {{1, "800-101-12345"}, {4, "mazowieckie"}, {13, "01-02-2013"}, {14, "Firma"}},
            {{1, "80010112345"}, {4, "01-01-1980"}, {5, "01-02-2013"}, {6, "Firma"}}, 5, 6},
        {"2004 from Ver 1: the birth date from the card, 4 to 14 one place down", 2010, 1,
            {{3, "Jan"}, {4, "mazowieckie"}, {14, "Firma"}},
            {{3, "Jan"}, {4, "01-01-1980"}, {5, "mazowieckie"}, {15, "Firma"}}, 3, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeclarations();
        workIn(c.year);
        const int id = pit2Header(c.storedVer, c.year);
        // Ten characters with a dash mark a date, stored as type 20, such as 01-02-2013. The
        // dashed identifiers have 13 characters and stay type 0.
        for (const auto& [n, text] : c.stored)
            value(id, n, text.contains(QLatin1Char('-')) && text.size() == 10 ? 20 : 0, text);
        // The edit call below gets no ID, so the register has to stand on the row first.
        standOnHeader(id);
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditPIT2_2003>([&c](TfrmEditPIT2_2003& f) {
                for (const auto& [n, text] : c.shown)
                    EXPECT_EQ(pos(f, n), text) << n;
                f.btnAnuluj->click();
            });
            OpenDeclarationForEdit(typPit2, c.year);
        }
        EXPECT_EQ(verOf(id), c.newVer) << "converted also after cancelling";
        // A few positions were stored, but the converted statement has a row for each position of
        // the new edition.
        EXPECT_EQ(values(id), c.rows);
    }
}
