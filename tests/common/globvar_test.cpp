/*
 * Checks the program's shared globals and constant tables: their start values, the rights switches
 * set from a string of '0' and '1', and the lookup of a form version by name and year. The tests
 * share one set of globals, so the first test holds only while nothing earlier in the process has
 * changed them. The rights test writes the same switches and ends by clearing them.
 */
#include "common/globvar.h"
#include "common/msgbox.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(Globvar, StartsWithTheWorkingContextOfAFreshProgram)
{
    EXPECT_EQ(A_Rok, 1998);
    EXPECT_EQ(A_Miesiac, 1);
    EXPECT_EQ(A_Dzial, 0);
    EXPECT_EQ(Key_Uzytkownik, 1);
    EXPECT_EQ(Key_IDUmowy, 0);
    EXPECT_EQ(RestartAction, 0);
    EXPECT_EQ(PrintPagesMode, 2) << "all pages in order";
    EXPECT_EQ(RefreshTicks, 25);
    EXPECT_EQ(MainTopHeight, 158);
    EXPECT_TRUE(ValidateZusDocuments);
    EXPECT_FALSE(StopStartup);
    EXPECT_EQ(PersonGroupFilter.Grupa, -1);
    EXPECT_EQ(CurrentUser, nullptr);
    for (bool right : {RightPersonAdd, RightPersonEdit, RightPersonDelete, RightPersonView,
             RightEtatAdd, RightEtatEdit, RightEtatDelete, RightEtatView, RightZlecAdd,
             RightZlecEdit, RightZlecDelete, RightZlecView})
        EXPECT_FALSE(right);
}

struct RightsCase {
    QList<int> granted; // positions holding '1'
    int length;
    QList<bool> expected; // PersonAdd..View, EtatAdd..View, ZlecAdd..View
};

// Takes the switches in the order of RightsCase::expected. The lists are compared index by index,
// so a new or moved switch has to change in both places.
QList<bool> rightsNow()
{
    return {RightPersonAdd, RightPersonEdit, RightPersonDelete, RightPersonView, RightEtatAdd,
        RightEtatEdit, RightEtatDelete, RightEtatView, RightZlecAdd, RightZlecEdit, RightZlecDelete,
        RightZlecView};
}

TEST(Globvar, RightsSwitchesFollowTheirPositionsWithViewImplied)
{
    const bool F = false;
    const bool T = true;
    // Positions 21 to 24, 61 to 64 and 71 to 74 hold Add, Edit, Delete and View for the three
    // groups. A right to change something brings View with it: {62} expects EtatEdit and EtatView,
    // though position 64 stays '0'.
    const RightsCase cases[] = {
        {{}, 255, {F, F, F, F, F, F, F, F, F, F, F, F}},
        {{64}, 250, {F, F, F, F, F, F, F, T, F, F, F, F}},
        {{62}, 250, {F, F, F, F, F, T, F, T, F, F, F, F}},
        {{21, 23}, 250, {T, F, T, T, F, F, F, F, F, F, F, F}},
        {{24, 71, 74}, 255, {F, F, F, T, F, F, F, F, T, F, F, T}},
        {{73}, 250, {F, F, F, F, F, F, F, F, F, F, T, T}},
        // Positions beyond the string's end grant nothing.
        {{21, 22}, 21, {T, F, F, T, F, F, F, F, F, F, F, F}},
        // Neighbours of the groups grant nothing.
        {{20, 25, 60, 65, 70, 75}, 255, {F, F, F, F, F, F, F, F, F, F, F, F}},
    };
    for (const RightsCase& c : cases) {
        QString rights(c.length, QLatin1Char('0'));
        for (int position : c.granted)
            rights[position - 1] = QLatin1Char('1');
        // The switches are not cleared between cases, so the call must also turn off what the case
        // before left on: EtatView is on after {62} and has to be off after {21, 23}.
        SetRightsSwitches(rights);
        EXPECT_EQ(rightsNow(), c.expected) << "granted " << ::testing::PrintToString(c.granted);
    }

    SetRightsSwitches(QString(255, QLatin1Char('1')));
    EXPECT_EQ(rightsNow(), QList<bool>(12, true));
    ClearRightsSwitches();
    EXPECT_EQ(rightsNow(), QList<bool>(12, false));
}

TEST(Globvar, FormVersionTableHasItsRowsOnceEachInOrder)
{
    EXPECT_EQ(WersjePitow.size(), 101);
    QSet<QString> pairs;
    QMap<QString, int> rowsPerName;
    const TWersjaPitu* previous = nullptr;
    for (const TWersjaPitu& w : WersjePitow) {
        EXPECT_LE(w.Nazwa.size(), 11);
        // Name and year are joined into one key, such as "PIT-42006", so a repeated pair shows up
        // even when its rows are not neighbours.
        EXPECT_FALSE(pairs.contains(w.Nazwa + QString::number(w.Rok))) << w.Nazwa.toStdString();
        pairs.insert(w.Nazwa + QString::number(w.Rok));
        if (previous && previous->Nazwa == w.Nazwa) {
            EXPECT_LT(previous->Rok, w.Rok) << w.Nazwa.toStdString() << " " << w.Rok;
        }
        ++rowsPerName[w.Nazwa];
        previous = &w;
    }
    // The counts add up to the 101 rows checked above, so adding a row to the table changes both
    // numbers.
    const QMap<QString, int> expected{{"PIT-4", 5}, {"PIT-4R", 13}, {"PIT-8A", 11}, {"PIT-8AR", 5},
        {"PIT-8B", 12}, {"PIT-11", 19}, {"PIT-40", 15}, {"PIT-12", 14}, {"PIT-2", 7}};
    EXPECT_EQ(rowsPerName, expected);
    EXPECT_EQ(WersjePitow[1].Nazwa, "PIT-4");
    // Rows are numbered from 1, which makes 101 the last row and not one past the end.
    EXPECT_EQ(WersjePitow[101].Nazwa, "PIT-2");
    EXPECT_EQ(WersjePitow[101].Ver, 6);
}

TEST(Globvar, FormVersionLookupFindsTheRowOrRaises)
{
    struct Hit {
        const char* nazwa;
        int rok;
        int ver;
    };
    const Hit hits[] = {{"PIT-11", 2019, 26}, {"PIT-4", 2006, 17}, {"PIT-4R", 2014, 6},
        {"PIT-4R", 2013, 5}, {"PIT-8A", 2005, 15}, {"PIT-8AR", 2018, 25}, {"PIT-8B", 2012, 15},
        {"PIT-12", 2008, 3}, {"PIT-12", 2013, 6}, {"PIT-2", 2004, 2}, {"PIT-40", 2017, 23}};
    for (const Hit& h : hits)
        EXPECT_EQ(GetWersjaPitu(QString::fromLatin1(h.nazwa), h.rok), h.ver) << h.nazwa << h.rok;

    // The name must match exactly: lower case, a trailing space or a missing hyphen is a miss. The
    // year needs a row of its own too; PIT-4 is found for 2006 but not for 2007.
    const std::pair<const char*, int> misses[] = {{"PIT-40", 2018}, {"PIT-2", 2010},
        {"PIT-4R", 2020}, {"PIT-4", 2007}, {"pit-11", 2019}, {"PIT-11 ", 2019}, {"PIT12", 2004}};
    for (const auto& [nazwa, rok] : misses) {
        EXPECT_EQ(FindWersjaPitu(QString::fromLatin1(nazwa), rok), nullptr) << nazwa << rok;
        try {
            GetWersjaPitu(QString::fromLatin1(nazwa), rok);
            ADD_FAILURE() << nazwa << " " << rok << " found";
        } catch (const PlainError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
        }
    }
}

TEST(Globvar, ConstantTablesKeepTheirFixedIndexes)
{
    EXPECT_EQ(NazwyPitow[1], "PIT-4R");
    EXPECT_EQ(NazwyPitow[4], "PIT-11");
    EXPECT_EQ(NazwyPitow[7], "PIT-12");
    EXPECT_THROW(NazwyPitow[0], std::out_of_range);
    EXPECT_THROW(NazwyPitow[8], std::out_of_range);
    EXPECT_TRUE(StanyEDeklaracji[0].isEmpty()) << "never prepared for sending";
    EXPECT_EQ(StanyEDeklaracji[5], QStringLiteral("przyjęta (środowisko testowe)"));
    EXPECT_EQ(MonthNames[1], QStringLiteral("Styczeń"));
    EXPECT_EQ(MonthNamesUpper[10], QStringLiteral("PAŹDZIERNIK"));
    EXPECT_EQ(DayNames[1], QStringLiteral("Niedziela")) << "Sunday first";
    EXPECT_EQ(DayNamesShort[4], QStringLiteral("Śr."));

    for (int leap : {0, 1}) {
        // A running sum of the months already passed: 0 for January, 31 for February, then 59 for
        // March, or 60 in a leap year. After December it is the length of the year.
        int before = 0;
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(DaysBeforeMonth[leap][month], before) << leap << " " << month;
            EXPECT_EQ(DaysInMonth[leap][month], QDate(leap ? 2024 : 2023, month, 1).daysInMonth());
            before += DaysInMonth[leap][month];
        }
        EXPECT_EQ(before, leap ? 366 : 365);
    }
}

} // namespace
