/*
 * Chooses the page classes that print a declaration of a given kind and tax year. PageCount fixes
 * how many entries the answer has, and the edition table then supplies the classes for them. The
 * two must agree, because the count alone decides how many pointers are copied from a row.
 */
#include "printpages/uqvydeklselector.h"

#include "printpages/repp11.h"
#include "printpages/repp2p12.h"
#include "printpages/repp4.h"
#include "printpages/repp40.h"
#include "printpages/repp8a.h"
#include "printpages/repp8b.h"

#include <array>

namespace printpages {

namespace {

// The editions of each kind by tax year, inclusive.
struct Edition {
    TPitKind kind;
    // Both ends belong to the edition, so an edition valid for one year repeats that year.
    int firstYear;
    int lastYear;
    // Pages not named in a row are null, since the rest of the array is zero-initialized; a
    // one-page form such as PIT-2 fills just the first entry.
    std::array<const TfrmQvYdDekPitRepClass*, 4> pages;
};

// The first row that matches kind and year wins, so the year ranges of one kind must not overlap.
// When a new edition appears, close the open range ending in 2099 before adding its row. A row of
// nulls, as for PIT-8B in 2004 and 2005, gives the same result as having no row for those years.
const Edition Editions[] = {
    {pkPit8ar, 2005, 2005, {&TfrmRepPIT8a_2005_1, &TfrmRepPIT8A_2005_2}},
    {pkPit8ar, 2006, 2006, {&TfrmRepPIT8a_2006_1, &TfrmRepPIT8A_2006_2}},
    {pkPit8ar, 2007, 2010,
        {&TfrmRepPIT8AR_V1_1, &TfrmRepPIT8AR_V1_2, &TfrmRepPIT8AR_V1_3, &TfrmRepPIT8AR_V1_4}},
    {pkPit8ar, 2011, 2011,
        {&TfrmRepPIT8AR_2011_1, &TfrmRepPIT8AR_2011_2, &TfrmRepPIT8AR_2011_3,
            &TfrmRepPIT8AR_2011_4}},
    {pkPit8ar, 2012, 2012,
        {&TfrmRepPIT8AR_2012_1, &TfrmRepPIT8AR_2012_2, &TfrmRepPIT8AR_2012_3,
            &TfrmRepPIT8AR_2012_4}},
    {pkPit8ar, 2013, 2013,
        {&TfrmRepPIT8AR_2013_1, &TfrmRepPIT8AR_2013_2, &TfrmRepPIT8AR_2013_3,
            &TfrmRepPIT8AR_2013_4}},
    {pkPit8ar, 2014, 2014,
        {&TfrmRepPIT8AR_2014_1, &TfrmRepPIT8AR_2014_2, &TfrmRepPIT8AR_2014_3,
            &TfrmRepPIT8AR_2014_4}},
    {pkPit8ar, 2015, 2099,
        {&TfrmRepPIT8AR_2015_1, &TfrmRepPIT8AR_2015_2, &TfrmRepPIT8AR_2015_3,
            &TfrmRepPIT8AR_2015_4}},
    {pkPit2, 2003, 2003, {&TfrmRepPIT2_2003}},
    {pkPit2, 2004, 2011, {&TfrmRepPIT2_2004}},
    {pkPit2, 2012, 2012, {&TfrmRepPIT2_2012}},
    {pkPit2, 2013, 2099, {&TfrmRepPIT2_2013}},
    {pkPit12, 2004, 2008, {&TfrmRepPIT12_2004}},
    {pkPit12, 2009, 2011, {&TfrmRepPIT12_2009}},
    {pkPit12, 2012, 2012, {&TfrmRepPIT12_2012}},
    {pkPit12, 2013, 2099, {&TfrmRepPIT12_2013}},
    {pkPit4, 2006, 2006, {&TfrmRepPIT4_2006_1, &TfrmRepPIT4_2006_2}},
    {pkPit4, 2007, 2007,
        {&TfrmRepPIT4R_V1_1, &TfrmRepPIT4R_V1_2, &TfrmRepPIT4R_V1_3, &TfrmRepPIT4R_V1_4}},
    {pkPit4, 2008, 2008,
        {&TfrmRepPIT4R_V2_1, &TfrmRepPIT4R_V2_2, &TfrmRepPIT4R_V2_3, &TfrmRepPIT4R_V2_4}},
    {pkPit4, 2009, 2010,
        {&TfrmRepPIT4R_V3_1, &TfrmRepPIT4R_V3_2, &TfrmRepPIT4R_V3_3, &TfrmRepPIT4R_V3_4}},
    {pkPit4, 2011, 2012,
        {&TfrmRepPIT4R_V3a_1, &TfrmRepPIT4R_V3a_2, &TfrmRepPIT4R_V3a_3, &TfrmRepPIT4R_V3a_4}},
    {pkPit4, 2013, 2013,
        {&TfrmRepPIT4R_V4_1, &TfrmRepPIT4R_V4_2, &TfrmRepPIT4R_V4_3, &TfrmRepPIT4R_V4_4}},
    {pkPit4, 2014, 2099,
        {&TfrmRepPIT4R_V5_1, &TfrmRepPIT4R_V5_2, &TfrmRepPIT4R_V5_3, &TfrmRepPIT4R_V5_4}},
    {pkPit40, 2003, 2003, {&TfrmRepPIT40_2003_1, &TfrmRepPIT40_2003_2, &TfrmRepPIT40_2003_3}},
    {pkPit40, 2004, 2004, {&TfrmRepPIT40_2004_1, &TfrmRepPIT40_2004_2, &TfrmRepPIT40_2004_3}},
    {pkPit40, 2005, 2005, {&TfrmRepPIT40_2005_1, &TfrmRepPIT40_2005_2, &TfrmRepPIT40_2005_3}},
    {pkPit40, 2006, 2006, {&TfrmRepPIT40_2006_1, &TfrmRepPIT40_2006_2, &TfrmRepPIT40_2006_3}},
    {pkPit40, 2007, 2007, {&TfrmRepPIT40_2007_1, &TfrmRepPIT40_2007_2, &TfrmRepPIT40_2007_3}},
    {pkPit40, 2008, 2010, {&TfrmRepPIT40_2008_1, &TfrmRepPIT40_2008_2, &TfrmRepPIT40_2008_3}},
    {pkPit40, 2011, 2012, {&TfrmRepPIT40_2011_1, &TfrmRepPIT40_2011_2, &TfrmRepPIT40_2011_3}},
    {pkPit40, 2013, 2013, {&TfrmRepPIT40_2013_1, &TfrmRepPIT40_2013_2, &TfrmRepPIT40_2013_3}},
    {pkPit40, 2014, 2014, {&TfrmRepPIT40_2014_1, &TfrmRepPIT40_2014_2, &TfrmRepPIT40_2014_3}},
    {pkPit40, 2015, 2099, {&TfrmRepPIT40_2015_1, &TfrmRepPIT40_2015_2, &TfrmRepPIT40_2015_3}},
    {pkPit8b, 2002, 2002, {&TfrmRepPIT8B_2002_1, &TfrmRepPIT8B_2002_2}},
    {pkPit8b, 2003, 2003, {&TfrmRepPIT8B_2003_1, &TfrmRepPIT8B_2003_2}},
    {pkPit8b, 2004, 2005, {nullptr, nullptr}},
    {pkPit8b, 2006, 2099, {&TfrmRepPIT11_2006_1, &TfrmRepPIT11_2006_2}},
    {pkPit11, 2006, 2006, {&TfrmRepPIT11_2006_1, &TfrmRepPIT11_2006_2}},
    {pkPit11, 2007, 2007, {&TfrmRepPIT11_2007_1, &TfrmRepPIT11_2007_2}},
    {pkPit11, 2008, 2008, {&TfrmRepPIT11_2008_1, &TfrmRepPIT11_2008_2}},
    {pkPit11, 2009, 2010, {&TfrmRepPIT11_2009_1, &TfrmRepPIT11_2009_2}},
    {pkPit11, 2011, 2012, {&TfrmRepPIT11_2011_2012_1, &TfrmRepPIT11_2011_2012_2}},
    {pkPit11, 2013, 2013, {&TfrmRepPIT11_2013_1, &TfrmRepPIT11_2013_2}},
    {pkPit11, 2014, 2014, {&TfrmRepPIT11_2014_1, &TfrmRepPIT11_2014_2}},
    {pkPit11, 2015, 2015, {&TfrmRepPIT11_2015_1, &TfrmRepPIT11_2015_2, &TfrmRepPIT11_2015_3}},
};

// Counts pages whether or not an edition exists: PIT-40 for 2002 gives 3, and the caller then
// receives three nulls. The result must stay within the four entries of Edition::pages. Examples
// of the year limits: PIT-11 has 2 pages in 2014 and 3 in 2015, PIT-4 has 2 in 2006 and 4 in 2007.
int PageCount(TPitKind kind, int year)
{
    switch (kind) {
    case pkPit40:
        return 3;
    case pkPit8b:
        return 2;
    case pkPit11:
        return year < 2015 ? 2 : 3;
    case pkPit2:
    case pkPit12:
        return 1;
    case pkPit4:
        return year == 2006 ? 2 : 4;
    case pkPit8ar:
        return year == 2005 || year == 2006 ? 2 : 4;
    }
    // Reached only by a value outside the cases above, which GetRepPitClass turns away beforehand.
    return 0;
}

} // namespace

void GetRepPitClass(int Kind, int Year, TfrmQvYdDekPitRepClassArray& classes)
{
    // The test comes before the cast because TPitKind holds eight bits: 256 would otherwise wrap
    // to 0 and pass as pkPit40.
    if (Kind < pkPit40 || Kind > pkPit8ar)
        return;
    const auto kind = TPitKind(Kind);
    // Drops whatever the caller passed in and starts with nulls, which remain if no row matches.
    classes.assign(std::size_t(PageCount(kind, Year)), nullptr);
    for (const Edition& edition : Editions) {
        if (edition.kind != kind || Year < edition.firstYear || Year > edition.lastYear)
            continue;
        // Bounded by the page count and not by the array, so unused null entries of a row do not
        // reach the caller.
        for (std::size_t i = 0; i < classes.size(); ++i)
            classes[i] = edition.pages[i];
        return;
    }
}

// Starts from an empty list, so a kind outside the enumeration gives an empty result and not a
// list of nulls.
TfrmQvYdDekPitRepClassArray GetRepPitClass(TPitKind Kind, int Year)
{
    TfrmQvYdDekPitRepClassArray classes;
    GetRepPitClass(Kind, Year, classes);
    return classes;
}

} // namespace printpages
