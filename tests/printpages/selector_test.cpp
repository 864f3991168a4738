/*
 * Checks how the print package chooses page classes for a declaration and that its constants agree
 * with the program's. The first test compares two sets of browse kinds with their position in a
 * table. The others call GetRepPitClass() with a kind and a year, either comparing the class
 * names, made readable by names(), or only the number of entries. The last test also uses the form
 * that fills an array owned by the caller.
 */
#include "data/dm_proc.h"
#include "printpages/uqvydeklappinter.h"
#include "printpages/uqvydeklselector.h"

#include <gtest/gtest.h>

using namespace printpages;

namespace {

// Null entries become "nil" instead of being dropped, so the length of the list is compared along
// with the names: a year without an edition still has to yield the right number of empty places.
QStringList names(const TfrmQvYdDekPitRepClassArray& classes)
{
    QStringList result;
    for (const TfrmQvYdDekPitRepClass* c : classes)
        result << (c ? QString::fromLatin1(c->ClassName) : QStringLiteral("nil"));
    return result;
}

} // namespace

// The package keeps its own copy of the program's browse kinds; a page that
// compares against one must mean the program's kind of that name.
TEST(PrintPackage, BrowseKindsEqualTheProgramsValueForValue)
{
// Gives the three initialisers of one table row: the global constant, the package's constant and
// the name as text for messages. The qualifiers are needed because the using directive at the top
// makes the bare name ambiguous between the two.
#define SAME(n)                                                                                    \
    {                                                                                              \
        int(::n), int(printpages::n), #n                                                           \
    }
    const struct {
        int program;
        int package;
        const char* name;
    } kinds[] = {SAME(bkUnKnow), SAME(bkUrzedySkGet), SAME(bkBankGet), SAME(bkStopyPodatGet),
        SAME(bkBankBrowse), SAME(bkUrzedySkBrowse), SAME(bkKosztyUskBrowse),
        SAME(bkKalenWzoryBrowse), SAME(bkPity_2_Browse), SAME(bkPity_4_Browse),
        SAME(bkPity_8a_Browse), SAME(bkPity_8b_Browse), SAME(bkPity_11_Browse),
        SAME(bkPity_12_Browse), SAME(bkPity_40_Browse), SAME(bkZUS_ZglPlatnika_Browse),
        SAME(bkZUS_ZglUbezp_Browse), SAME(bkZUS_RozlUbezp_Browse), SAME(bkBrowseSkladkiZUS),
        SAME(bkUmowaOprace), SAME(bkWypowiedzUmowaOprace), SAME(bkRozwiazanieUmowyOprac),
        SAME(bkSwiadectwoPracy), SAME(bkSwiadectwo2003), SAME(bkWymiarCzasuPracy), SAME(bkZlecenia),
        SAME(bkEtat), SAME(bkPerson), SAME(bkBrowseGrupyCreate), SAME(bkBrowseGrupy),
        SAME(bkPrzyczynyNieob), SAME(bkNieobecnosci), SAME(bkRepZesPers_ZUS),
        SAME(bkRepZesPers_ZUSNars), SAME(bkRepZlecenie), SAME(bkRep2Rach), SAME(bkRepSwiadectwo),
        SAME(bkRepWypowiedzenie), SAME(bkRepRozwiazanie), SAME(bkServis_Powiazania)};
#undef SAME
    // Has to pass before the loop, which indexes the table up to BrowseKindCount; ASSERT ends the
    // test here if the table is shorter.
    ASSERT_EQ(std::size(kinds), std::size_t(BrowseKindCount));
    for (int i = 0; i < BrowseKindCount; ++i) {
        // The place in the table is itself the expected value, so the rows must stay in numeric
        // order. bkBankGet stands third, and both of its constants have to be 2.
        EXPECT_EQ(kinds[i].program, i) << kinds[i].name;
        EXPECT_EQ(kinds[i].package, i) << kinds[i].name;
    }
}

// The cases sit mostly at the edges of the year ranges. A year without its own edition may take an
// earlier one, as PIT-40 does for 2009 with the 2008 pages, while PIT-11 has no pages for 2016.
// Where 2099 and 2100 are both listed, the last edition holds through 2099 and 2100 gives nulls.
// The closing loop needs two conditions, because the prefix TfrmRepPIT11_2011_ also fits the names
// of the 2011_2012 edition, which are allowed.
TEST(PrintPackage, PageClassesByKindAndYear)
{
    const struct {
        TPitKind kind;
        int year;
        QStringList pages;
    } cases[] = {
        {pkPit11, 2005, {"nil", "nil"}},
        {pkPit11, 2006, {"TfrmRepPIT11_2006_1", "TfrmRepPIT11_2006_2"}},
        {pkPit11, 2010, {"TfrmRepPIT11_2009_1", "TfrmRepPIT11_2009_2"}},
        {pkPit11, 2011, {"TfrmRepPIT11_2011_2012_1", "TfrmRepPIT11_2011_2012_2"}},
        {pkPit11, 2012, {"TfrmRepPIT11_2011_2012_1", "TfrmRepPIT11_2011_2012_2"}},
        {pkPit11, 2014, {"TfrmRepPIT11_2014_1", "TfrmRepPIT11_2014_2"}},
        {pkPit11, 2015, {"TfrmRepPIT11_2015_1", "TfrmRepPIT11_2015_2", "TfrmRepPIT11_2015_3"}},
        {pkPit11, 2016, {"nil", "nil", "nil"}},
        {pkPit8b, 2001, {"nil", "nil"}},
        {pkPit8b, 2002, {"TfrmRepPIT8B_2002_1", "TfrmRepPIT8B_2002_2"}},
        {pkPit8b, 2003, {"TfrmRepPIT8B_2003_1", "TfrmRepPIT8B_2003_2"}},
        {pkPit8b, 2004, {"nil", "nil"}},
        {pkPit8b, 2005, {"nil", "nil"}},
        {pkPit8b, 2030, {"TfrmRepPIT11_2006_1", "TfrmRepPIT11_2006_2"}},
        {pkPit8b, 2099, {"TfrmRepPIT11_2006_1", "TfrmRepPIT11_2006_2"}},
        {pkPit8b, 2100, {"nil", "nil"}},
        {pkPit40, 2002, {"nil", "nil", "nil"}},
        {pkPit40, 2003, {"TfrmRepPIT40_2003_1", "TfrmRepPIT40_2003_2", "TfrmRepPIT40_2003_3"}},
        {pkPit40, 2009, {"TfrmRepPIT40_2008_1", "TfrmRepPIT40_2008_2", "TfrmRepPIT40_2008_3"}},
        {pkPit40, 2012, {"TfrmRepPIT40_2011_1", "TfrmRepPIT40_2011_2", "TfrmRepPIT40_2011_3"}},
        {pkPit40, 2016, {"TfrmRepPIT40_2015_1", "TfrmRepPIT40_2015_2", "TfrmRepPIT40_2015_3"}},
        {pkPit40, 2099, {"TfrmRepPIT40_2015_1", "TfrmRepPIT40_2015_2", "TfrmRepPIT40_2015_3"}},
        {pkPit40, 2100, {"nil", "nil", "nil"}},
        {pkPit4, 2005, {"nil", "nil", "nil", "nil"}},
        {pkPit4, 2006, {"TfrmRepPIT4_2006_1", "TfrmRepPIT4_2006_2"}},
        {pkPit4, 2010,
            {"TfrmRepPIT4R_V3_1", "TfrmRepPIT4R_V3_2", "TfrmRepPIT4R_V3_3", "TfrmRepPIT4R_V3_4"}},
        {pkPit4, 2099,
            {"TfrmRepPIT4R_V5_1", "TfrmRepPIT4R_V5_2", "TfrmRepPIT4R_V5_3", "TfrmRepPIT4R_V5_4"}},
        {pkPit4, 2100, {"nil", "nil", "nil", "nil"}},
        {pkPit8ar, 2004, {"nil", "nil", "nil", "nil"}},
        {pkPit8ar, 2005, {"TfrmRepPIT8a_2005_1", "TfrmRepPIT8A_2005_2"}},
        {pkPit8ar, 2010,
            {"TfrmRepPIT8AR_V1_1", "TfrmRepPIT8AR_V1_2", "TfrmRepPIT8AR_V1_3",
                "TfrmRepPIT8AR_V1_4"}},
        {pkPit8ar, 2016,
            {"TfrmRepPIT8AR_2015_1", "TfrmRepPIT8AR_2015_2", "TfrmRepPIT8AR_2015_3",
                "TfrmRepPIT8AR_2015_4"}},
        {pkPit2, 2002, {"nil"}},
        {pkPit2, 2011, {"TfrmRepPIT2_2004"}},
        {pkPit2, 2016, {"TfrmRepPIT2_2013"}},
        {pkPit12, 2008, {"TfrmRepPIT12_2004"}},
        {pkPit12, 2016, {"TfrmRepPIT12_2013"}},
        {pkPit12, 2003, {"nil"}},
    };
    // Kind and year go into the message, since the rows have no name of their own.
    for (const auto& c : cases)
        EXPECT_EQ(names(GetRepPitClass(c.kind, c.year)), c.pages) << int(c.kind) << " " << c.year;

    // The 2011 edition exists but no year selects it.
    for (int year = 2000; year <= 2100; ++year)
        for (const QString& page : names(GetRepPitClass(pkPit11, year)))
            EXPECT_FALSE(page.startsWith(QLatin1String("TfrmRepPIT11_2011_"))
                && !page.contains(QLatin1String("2011_2012")))
                << year;
}

// The number of pages can depend on the year as well as the kind: PIT-4 has 2 entries for 2006 and
// 4 for 2007, and the PIT-8AR kind goes from 2 in 2006 to 4 in 2011.
TEST(PrintPackage, PageCountsFollowTheKind)
{
    const struct {
        TPitKind kind;
        int year;
        std::size_t count;
    } cases[] = {{pkPit40, 2008, 3}, {pkPit2, 2010, 1}, {pkPit12, 2010, 1}, {pkPit4, 2006, 2},
        {pkPit4, 2007, 4}, {pkPit8ar, 2005, 2}, {pkPit8ar, 2006, 2}, {pkPit8ar, 2011, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(GetRepPitClass(c.kind, c.year).size(), c.count) << int(c.kind) << " " << c.year;

    // A kind outside the enumeration leaves the caller's array alone.
    TfrmQvYdDekPitRepClassArray mine{nullptr, nullptr, nullptr, nullptr, nullptr};
    // The array starts with five entries, a length none of the cases above gives, so any resizing
    // would show. 7 and -1 try both sides of the valid range.
    GetRepPitClass(7, 2010, mine);
    EXPECT_EQ(mine.size(), 5u);
    GetRepPitClass(-1, 2010, mine);
    EXPECT_EQ(mine.size(), 5u);
}
