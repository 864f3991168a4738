/*
 * Drives the PIT-12 statement forms from outside, as a user would, and then checks what they left
 * in the database. The fixture puts the register, the employee, the year and the month into
 * program globals, so those must be set before a form is made. A handler queued on a ModalDriver
 * reads and changes the positions while the form is open and ends by clicking OK or Cancel. After
 * that the header row and the number of its values are compared. Older layouts are written
 * straight into the tables to see them converted on opening.
 */
#include "declarations/pit12/edpit12_2004.h"
#include "declarations/pit12/edpit12_2009.h"
#include "declarations/pit12/edpit12_2012.h"
#include "declarations/pit12/edpit12_2013.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "platform/sys/clock.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

// The PIT-12 register and one employee with a PESEL and a NIP stored with
// dashes.
class Pit12Test : public decltest::DeclarationTest {
public:
    // The clock stands at 10 February 2014 whatever year a case works in, so the date of filling
    // is expected as 10-02-2014 even in a statement for 2008.
    Pit12Test()
        : clock(QDate(2014, 2, 10))
    {
        BrowseKind = bkPity_12_Browse;
        emp = employee(QStringLiteral("Kowalski"),
            {{QStringLiteral("PESEL"), QStringLiteral("8001-0112345")},
                {QStringLiteral("NIP"), QStringLiteral("123-456-78-90")},
                {QStringLiteral("DataUrodzenia"), QDate(1980, 1, 1)},
                {QStringLiteral("Kraj"), QStringLiteral("Polska")},
                {QStringLiteral("Wojewodztwo"), QStringLiteral("mazowieckie")},
                {QStringLiteral("USNazwa"), QStringLiteral("US")},
                {QStringLiteral("USUlica"), QStringLiteral("Długa")},
                {QStringLiteral("USDom"), QStringLiteral("5")},
                {QStringLiteral("USKodPocztowy"), QStringLiteral("00-950")},
                {QStringLiteral("USMiasto"), QStringLiteral("Warszawa")}});
        Key_Person = emp;
    }
    // The year and month globals are set before the data sets are fetched. Closing the browse
    // source afterwards keeps it from staying open on the year of the preceding case.
    void workIn(int year)
    {
        A_Rok = year;
        A_Miesiac = 12;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
    }
    // Inserts a header without going through a form, so that a test can choose a Ver which the
    // current forms would not write. The positions are added separately with value().
    int pit12Header(int ver, int rok)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 12")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit12)},
                {QStringLiteral("Ver"), ver}}));
    }
    // Gives "name;version;person" in one string, so section(';', 1, 1) is the version. COALESCE is
    // needed because a NULL in an SQL concatenation makes the whole result NULL, and pit12Header()
    // leaves ImieNazwisko out.
    QString header(int id)
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || COALESCE(ImieNazwisko, "
                                    "'') FROM \"f0027Y&D\" WHERE ID = :id"),
                {{QStringLiteral("id"), id}}, firm)
            .toString();
    }
    // Takes the 2004 form because the tests handle the later editions through that type too.
    static QString pos(TfrmEditPIT12_2004& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
    }

    // The register's choice of the edition for a new statement of `year`.
    static void newForEmployee(int year)
    {
        if (year <= 2008)
            ui::makeForm<TfrmEditPIT12_2004>()->NewDeclarationForEmployee();
        else if (year <= 2011)
            ui::makeForm<TfrmEditPIT12_2009>()->NewDeclarationForEmployee();
        else if (year == 2012)
            ui::makeForm<TfrmEditPIT12_2012>()->NewDeclarationForEmployee();
        else
            ui::makeForm<TfrmEditPIT12_2013>()->NewDeclarationForEmployee();
    }

    sys::FixedClock clock;
    int emp = 0;
};

} // namespace

// Every edition from its year: the identification, the address, the tax
// office, today and the payer; "&Odśwież" keeps the typed amounts; the rows
// of the edition are stored.
TEST_F(Pit12Test, EveryEditionFillsAndSavesItsPositions)
{
    // Positions differ between editions, so each row carries its own numbers. The date of filling
    // and the payer are not listed: they follow the tax office at office + 1 and office + 2, for
    // 2010 at 17 and 18.
    struct Case {
        int year;
        const char* className;
        int ver;
        int rows;
        const char* first;
        int country; // position of the first address field
        const char* firstAddress;
        int office;
    };
    // Position 1 is the NIP as stored in the first two rows and the PESEL without dashes in the
    // last two. The address starts with the voivodeship in the 2004 edition and with the country
    // in the others.
    const Case cases[] = {
        {2008, "TfrmEditPIT12_2004", 3, 18, "123-456-78-90", 5, "mazowieckie", 14},
        {2010, "TfrmEditPIT12_2009", 4, 20, "123-456-78-90", 6, "Polska", 16},
        {2012, "TfrmEditPIT12_2012", 5, 19, "80010112345", 5, "Polska", 15},
        {2014, "TfrmEditPIT12_2013", 6, 19, "80010112345", 5, "Polska", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // Without this the statements of the earlier years would be counted by headers() below.
        clearDeclarations();
        workIn(c.year);
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT12_2004>([&c](TfrmEditPIT12_2004& f) {
            EXPECT_EQ(QLatin1String(f.Edition().className), QLatin1String(c.className));
            EXPECT_EQ(pos(f, 1), QLatin1String(c.first));
            EXPECT_EQ(pos(f, 2), QStringLiteral("Kowalski"));
            EXPECT_EQ(pos(f, 4), QStringLiteral("01-01-1980"));
            EXPECT_EQ(pos(f, c.country), QLatin1String(c.firstAddress));
            EXPECT_EQ(pos(f, c.office), QString::fromUtf8("US ul. Długa 5  00-950 Warszawa"));
            EXPECT_EQ(pos(f, c.office + 1), QStringLiteral("10-02-2014"));
            EXPECT_EQ(pos(f, c.office + 2), QStringLiteral("Firma testowa"));
            EXPECT_TRUE(f.qrlRokPodatk->text().contains(QString::number(c.year)));
            // A remaining %d would mean that the year was never put into the label's pattern.
            EXPECT_FALSE(f.qrlRokPodatk->text().contains(QStringLiteral("%d")));
            // The 2009 edition has the PESEL, dashes kept, as a position of its own, which moves
            // the address from 5 to 6.
            if (c.year == 2010) {
                EXPECT_EQ(pos(f, 5), QStringLiteral("8001-0112345"));
            }
            // The last position of each edition is an amount the card cannot supply, so
            // recalculating must leave it alone; 120.5 is shown with a comma.
            f.mmtDeklaracja.fieldByName(PositionFieldName(c.rows)).setAsFloat(120.5);
            f.btnPrzelicz->click();
            EXPECT_EQ(pos(f, c.rows), QStringLiteral("120,5")) << "the typed amount stays";
            test::keepScreenshot(&f, QStringLiteral("pit12_%1").arg(c.year));
            f.btnOK->click();
        });
        newForEmployee(c.year);
        ASSERT_EQ(headers(), 1);
        const int id = decltest::storedHeader(*session, firm, typPit12, emp);
        EXPECT_EQ(values(id), c.rows);
        EXPECT_EQ(header(id), QStringLiteral("Deklaracja PIT - 12;%1;Kowalski Jan").arg(c.ver));
    }
}

// 2013 converts Ver 5 (position 1 without dashes) before the version check;
// 2004 converts Ver 1 (the card's date of birth, 4 to 14 one place down);
// 2018 has no version row.
TEST_F(Pit12Test, ConversionsAndTheMissingVersionRow)
{
    workIn(2014);
    const int id = pit12Header(5, 2014);
    value(id, 1, 0, QStringLiteral("800-101-12345"));
    // The third argument is the stored type of the value: 0 goes with text here and 10 with an
    // amount.
    value(id, 18, 10, QStringLiteral("7,5"));
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT12_2004>([](TfrmEditPIT12_2004& f) {
            EXPECT_EQ(pos(f, 1), QStringLiteral("80010112345"));
            EXPECT_EQ(pos(f, 18), QStringLiteral("7,5"));
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditPIT12_2013>()->EditDeclaration();
    }
    // The form was cancelled, yet the version went from 5 to 6, so the conversion is stored
    // independently of the OK button. It also wrote the full 19 positions although two were
    // stored.
    EXPECT_EQ(header(id).section(QLatin1Char(';'), 1, 1), QStringLiteral("6"));
    EXPECT_EQ(values(id), 19);

    clearDeclarations();
    workIn(2006);
    const int old = pit12Header(1, 2006);
    value(old, 2, 0, QStringLiteral("Kowalski"));
    // Version 1 has no date of birth, so the voivodeship stored at 4 must appear at 5 and the
    // office stored at 13 at 14, while the name at 2 stays.
    value(old, 4, 0, QStringLiteral("mazowieckie"));
    value(old, 13, 0, QStringLiteral("US"));
    standOnHeader(old);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT12_2004>([](TfrmEditPIT12_2004& f) {
            EXPECT_EQ(pos(f, 4), QStringLiteral("01-01-1980"));
            EXPECT_EQ(pos(f, 5), QStringLiteral("mazowieckie"));
            EXPECT_EQ(pos(f, 14), QStringLiteral("US"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditPIT12_2004>()->EditDeclaration();
    }
    EXPECT_EQ(header(old).section(QLatin1Char(';'), 1, 1), QStringLiteral("3"));

    clearDeclarations();
    workIn(2018);
    standOnHeader(pit12Header(6, 2018));
    // No handler is queued, as the error has to come before a form is shown.
    try {
        ui::makeForm<TfrmEditPIT12_2013>()->EditDeclaration();
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
}
