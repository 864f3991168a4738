#include "declarations/print/pitkinds.h"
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

} // namespace
