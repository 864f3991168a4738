#include "printpages/uqvydeklselector.h"

#include "printpages/repp11.h"
#include "printpages/repp8b.h"

#include <array>

namespace printpages {

namespace {

// The editions of each kind by tax year, inclusive.
struct Edition {
    TPitKind kind;
    int firstYear;
    int lastYear;
    std::array<const TfrmQvYdDekPitRepClass*, 4> pages;
};

const Edition Editions[] = {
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
    return 0;
}

} // namespace

void GetRepPitClass(int Kind, int Year, TfrmQvYdDekPitRepClassArray& classes)
{
    if (Kind < pkPit40 || Kind > pkPit8ar)
        return;
    const auto kind = TPitKind(Kind);
    classes.assign(std::size_t(PageCount(kind, Year)), nullptr);
    for (const Edition& edition : Editions) {
        if (edition.kind != kind || Year < edition.firstYear || Year > edition.lastYear)
            continue;
        for (std::size_t i = 0; i < classes.size(); ++i)
            classes[i] = edition.pages[i];
        return;
    }
}

TfrmQvYdDekPitRepClassArray GetRepPitClass(TPitKind Kind, int Year)
{
    TfrmQvYdDekPitRepClassArray classes;
    GetRepPitClass(Kind, Year, classes);
    return classes;
}

} // namespace printpages
