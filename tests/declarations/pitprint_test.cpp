#include "declarations/pit11/edpit11_2014.h"
#include "declarations/print/employeeprint.h"
#include "declarations/print/pitkinds.h"
#include "declarations/print/pitpages.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/ui_seams.h"

namespace {

using namespace pitprint;

// The data version a declaration must carry to print: the edition's name
// changes with the year (PIT-4 to PIT-4R, PIT-8A to PIT-8AR), and a PIT-2 is
// held to the version its older editors write, not to the table's.
TEST(PitPrintRules, ExpectedVersionFollowsTheEditionOfTheYear)
{
    const struct {
        const PitKindInfo& kind;
        int year;
        int version;
    } cases[] = {
        {Pit4, 2006, 17},
        {Pit4, 2007, 1},
        {Pit8A, 2014, 21},
        {Pit8A, 2015, 23},
        {Pit2, 2003, 2},
        {Pit2, 2012, 4},
        {Pit2, 2016, 5},
        {Pit2, 2017, 5},
        {Pit2, 2019, 6},
        {Pit11, 2018, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << PitKindName(c.kind.kind).toStdString() << " " << c.year);
        EXPECT_EQ(ExpectedPitVersion(c.kind, c.year), c.version);
    }
}

TEST(PitPrintRules, AYearWithoutAVersionIsAnError)
{
    try {
        ExpectedPitVersion(Pit11, 2040);
        ADD_FAILURE() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
}

TEST(PitPrintRules, PagesOfOneDeclarationByPageOrder)
{
    const struct {
        int mode;
        int count;
        QList<int> pages;
    } cases[] = {
        {0, 4, {2, 4}},
        {1, 4, {1, 3}},
        {2, 3, {1, 2, 3}},
        {3, 5, {1, 3, 5, 2, 4}},
        {3, 1, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PagesByMode(c.mode, c.count), c.pages) << c.mode << " " << c.count;
    EXPECT_EQ(PageOneUnlessEven(0, 3), QList<int>());
    EXPECT_EQ(PageOneUnlessEven(3, 3), QList<int>{1});
}

class PitVersionCheckTest : public decltest::DeclarationTest {
public:
    // The register's grid over the browse set, on the header of `surname`
    // with data version `ver`, marked.
    ui::DbGrid& markedHeader(const QString& surname, int ver)
    {
        const int id = header(employee(surname), ver);
        session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET ImieNazwisko = :n WHERE ID = :i"),
            {{QStringLiteral("n"), surname}, {QStringLiteral("i"), id}}, firm);
        standOnHeader(id);
        source.setDataset(DmPrcGetBrowseSrc());
        view.setDataSource(&source);
        view.setCurrentRowMarked(true);
        return view;
    }

    db::DataSource source;
    ui::DbGrid view;
};

TEST_F(PitVersionCheckTest, AMismatchNamesTheEmployeeAndUnmarksHim)
{
    ui::DbGrid& grid = markedHeader(QStringLiteral("Kowalska"), 21);
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Pracownik: Kowalska"));
    EXPECT_FALSE(CheckPitVersion(Pit11, 2014, *grid.dataset(), &grid));
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(grid.markedCount(), 0);
}

TEST_F(PitVersionCheckTest, TheRightVersionOrAYearBeforeTheChecksPrints)
{
    ui::DbGrid& grid = markedHeader(QStringLiteral("Nowak"), 22);
    EXPECT_TRUE(CheckPitVersion(Pit11, 2014, *grid.dataset(), &grid));
    // PIT-11 is checked from 2001: the year before passes whatever the version.
    EXPECT_TRUE(CheckPitVersion(Pit11, 2000, *grid.dataset(), &grid));
    EXPECT_EQ(grid.markedCount(), 1);
}

TEST_F(PitVersionCheckTest, AFirmDeclarationsMismatchNamesNobodyAndKeepsTheMark)
{
    ui::DbGrid& grid = markedHeader(QStringLiteral("Wiśniewski"), 1);
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Należy usunąć PIT i utworzyć na nowo."));
    EXPECT_FALSE(CheckPitVersion(Pit4, 2014, *grid.dataset(), &grid));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(messages.shown().first().text.contains(QStringLiteral("Pracownik")));
    EXPECT_EQ(grid.markedCount(), 1);
}

// The page slots hold the pages of the last kind and year loaded; a year
// without a pattern empties them and says so.
TEST_F(PitVersionCheckTest, APatternlessYearEmptiesThePageSlots)
{
    ASSERT_TRUE(LoadPitPages(printpages::pkPit11, 2014));
    EXPECT_GE(SlotsUsed(), 2);
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak wzoru wydruku deklaracji PIT-11 za rok 1990."));
    EXPECT_FALSE(LoadPitPages(printpages::pkPit11, 1990));
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(SlotsUsed(), 0);
}

class EnsureDeclarationsTest : public decltest::DeclarationTest {
public:
    // A PIT-11 of 2014 of `person` with data version `ver`.
    void declaration(int person, const QString& name, int ver)
    {
        const int id = header(person, ver);
        session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET ImieNazwisko = :n WHERE ID = :i"),
            {{QStringLiteral("n"), name}, {QStringLiteral("i"), id}}, firm);
    }

    // The employee register's grid with the employees `marked` marked.
    ui::DbGrid& personsMarked(const QList<int>& marked)
    {
        persons.setSession(session.get());
        persons.setFolder(firm);
        persons.setTableName(QStringLiteral("f0003Y&D.DB"));
        persons.open();
        source.setDataset(&persons);
        view.setDataSource(&source);
        for (persons.first(); !persons.eof(); persons.next())
            if (marked.contains(persons.fieldByName(QStringLiteral("Id")).asInteger()))
                view.setCurrentRowMarked(true);
        return view;
    }

    db::TableDataset persons;
    db::DataSource source;
    ui::DbGrid view;
};

// Before the pages: the marked employee without a declaration gets the
// year's editor (cancelled here, so he stays without one), one with a
// declaration of another version is named; both lose their mark, the
// unmarked employee is not offered an editor.
TEST_F(EnsureDeclarationsTest, TheMissingAndTheMismatchedLoseTheirMarks)
{
    const int fine = employee(QStringLiteral("Adamska"));
    const int old = employee(QStringLiteral("Bielski"));
    const int missing = employee(QStringLiteral("Cieślak"));
    employee(QStringLiteral("Dudek"));
    declaration(fine, QStringLiteral("Adamska"), 22);
    declaration(old, QStringLiteral("Bielski"), 21);
    ui::DbGrid& grid = personsMarked({fine, old, missing});

    test::MessageResponder messages;
    messages.expect(QStringLiteral("Pracownik: Bielski"));
    // The new declaration's editor warns of the card without a tax office.
    messages.expect(QStringLiteral("Brak informacji o urzędzie skarbowym"));
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) { f.btnAnuluj->click(); });
    const QList<int> unmarked = EnsureDeclarations(grid, Pit11, 2014, true, nullptr);

    EXPECT_EQ(unmarked, (QList<int>{old, missing}));
    EXPECT_EQ(messages.pending(), 0);
    ASSERT_EQ(grid.markedCount(), 1);
    grid.gotoMarked(0);
    EXPECT_EQ(persons.fieldByName(QStringLiteral("Id")).asInteger(), fine);
}

// A run that makes the declarations of several marked employees of a firm
// without its NIP and address says so once, before the first editor, and the
// next run says it again.
TEST_F(EnsureDeclarationsTest, TheMissingPayerDataAreShownOnceARun)
{
    const int first = employee(QStringLiteral("Cieślak"));
    const int second = employee(QStringLiteral("Dudek"));
    firmRecord.NIP.clear();
    firmRecord.KodPocztowy.clear();
    firmRecord.Miejscowosc.clear();
    const QString warning = QStringLiteral(
        "W danych firmy „Firma testowa” nie wpisano: NIP, adres siedziby. Dokument zostanie "
        "wykonany bez tych danych.\n\nDane firmy wpisuje się w programie administratora "
        "(QuvoYA): „Firmy…” › „Dane firmy…”.");
    const auto cancel = [](TfrmEditPIT11_2014& f) { f.btnAnuluj->click(); };
    for (const QList<int>& marked : {QList<int>{first, second}, QList<int>{second}}) {
        SCOPED_TRACE(marked.size());
        test::MessageResponder messages;
        messages.expect(warning);
        test::ModalDriver modal;
        for (qsizetype i = 0; i < marked.size(); ++i) {
            messages.expect(QStringLiteral("Brak informacji o urzędzie skarbowym"));
            modal.expect<TfrmEditPIT11_2014>(cancel);
        }
        EnsureDeclarations(personsMarked(marked), Pit11, 2014, true, nullptr);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(modal.pending(), 0);
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().first().text, warning);
    }
}

} // namespace
