/*
 * Checks the rules that turn a week's hours and the movable holidays into one row per day of a
 * year, and what later happens to those rows. The first tests work in memory: holidays, building a
 * year, counting its working days, refusing bad input and editing single days. The fixture tests
 * then take built years through a real dictionary, where a year is replaced as a whole and read
 * back by pattern key and year. Throughout, a day's hours are held as the span from TimeIn to
 * TimeOut, and its kind is kept apart from them.
 */
#include "calendar/calendarpattern.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "tests/fixture/firmtest.h"

#include <gtest/gtest.h>

namespace {

// Both movable dates as the program derives them. An invalid Easter gives an invalid Corpus
// Christi too, which the builder accepts as no movable holidays.
MovableHolidays easterOn(const QDate& easter)
{
    return {easter, CorpusChristiOf(easter)};
}

// Throws for a date the year does not hold, so a wrong date fails the test instead of reading
// outside the vector. The reference points into the given year, which has to outlive it.
const PatternDay& dayOn(const PatternYear& year, const QDate& date)
{
    const int index = year.indexOf(date);
    if (index < 0)
        throw std::out_of_range("no such day in the pattern year");
    return year.days[size_t(index)];
}

// The years include an Easter in March (2016) and one on 1 April (2018), so both months are
// covered.
TEST(EasterSunday, FallsOnTheYearsEasterSunday)
{
    const std::pair<int, QDate> years[]
        = {{2014, QDate(2014, 4, 20)}, {2015, QDate(2015, 4, 5)}, {2016, QDate(2016, 3, 27)},
            {2017, QDate(2017, 4, 16)}, {2018, QDate(2018, 4, 1)}, {2019, QDate(2019, 4, 21)}};
    for (const auto& [year, easter] : years)
        EXPECT_EQ(EasterSunday(year), easter) << year;
}

TEST(PublicHolidays, FixedAndMovableDaysByYear)
{
    // Fixed holidays are asked with no movable dates at all, since they must not depend on them;
    // only the rows around Easter 2023 pass this value.
    const MovableHolidays easter2023 = easterOn(QDate(2023, 4, 9));
    const struct {
        QDate day;
        MovableHolidays movable;
        bool holiday;
    } cases[] = {
        {QDate(2023, 1, 1), {}, true},
        {QDate(2010, 1, 6), {}, false}, // Epiphany returned in 2011
        {QDate(2011, 1, 6), {}, true},
        {QDate(2023, 5, 1), {}, true},
        {QDate(2023, 5, 2), {}, false},
        {QDate(2023, 5, 3), {}, true},
        {QDate(2023, 8, 15), {}, true},
        {QDate(2023, 11, 1), {}, true},
        {QDate(2023, 11, 11), {}, true},
        {QDate(2018, 11, 12), {}, true}, // the centenary, that year only
        {QDate(2017, 11, 12), {}, false},
        {QDate(2019, 11, 12), {}, false},
        {QDate(2024, 12, 24), {}, false},
        {QDate(2025, 12, 24), {}, true}, // Christmas Eve from 2025 on
        {QDate(2031, 12, 24), {}, true},
        {QDate(2023, 12, 25), {}, true},
        {QDate(2023, 12, 26), {}, true},
        {QDate(2023, 12, 27), {}, false},
        {QDate(2023, 4, 9), easter2023, true},
        {QDate(2023, 4, 10), easter2023, true},
        {QDate(2023, 4, 11), easter2023, false},
        {QDate(2023, 6, 8), easter2023, true},
        // Without an Easter date there is no Easter Monday and no Corpus Christi.
        {QDate(2023, 4, 10), {}, false},
        {QDate(2023, 6, 8), {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPublicHoliday(c.day, c.movable), c.holiday) << c.day.toString().toStdString();
}

TEST(PublicHolidays, CorpusChristiIsSixtyDaysAfterEaster)
{
    // 21 days reach 30 April, 31 more reach 31 May, and the remaining 8 give 8 June.
    EXPECT_EQ(CorpusChristiOf(QDate(2023, 4, 9)), QDate(2023, 6, 8));
    EXPECT_EQ(CorpusChristiOf(QDate(2001, 4, 15)), QDate(2001, 6, 14));
    EXPECT_EQ(CorpusChristiOf(QDate(2024, 3, 31)), QDate(2024, 5, 30));
    EXPECT_FALSE(CorpusChristiOf(QDate()).isValid());
}

// Monday to Friday at 8 hours: working days per month, holidays on a
// Saturday taken away. Easter Sundays of the years as entered.
TEST(BuildPatternYear, WorkingDaysPerMonthOfFiveDayWeeks)
{
    // April 2023 shows the reckoning: 20 weekdays less Easter Monday leave 19. November has 22
    // weekdays, less Wednesday the 1st, less one more for the holiday on Saturday the 11th, which
    // leaves 20 although that Saturday was never a working day.
    const struct {
        int year;
        QDate easter;
        std::array<int, 12> counts;
    } cases[] = {
        // 6 January 2010 is an ordinary Wednesday; 1 May and 25 December are Saturdays.
        {2010, QDate(2010, 4, 4), {20, 20, 23, 21, 19, 21, 22, 22, 22, 21, 20, 22}},
        // 6 January 2011 is a holiday; 1 January a Saturday.
        {2011, QDate(2011, 4, 24), {19, 20, 23, 20, 21, 21, 21, 22, 22, 21, 20, 21}},
        // 6 January 2018 is a Saturday; 12 November a Monday holiday.
        {2018, QDate(2018, 4, 1), {21, 20, 22, 20, 20, 21, 22, 22, 20, 23, 20, 19}},
        // 11 November 2023 is a Saturday: November counts one day less.
        {2023, QDate(2023, 4, 9), {21, 20, 23, 19, 21, 21, 21, 22, 21, 22, 20, 19}},
        {2024, QDate(2024, 3, 31), {21, 21, 21, 21, 20, 20, 23, 21, 21, 23, 19, 20}},
        // 24 December 2025 is a Wednesday holiday; 3 May and 1 November are Saturdays.
        {2025, QDate(2025, 4, 20), {21, 20, 21, 21, 20, 20, 23, 20, 22, 23, 18, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const PatternYear year
            = BuildPatternYear(7, c.year, WeekHours::MondayToFriday(), easterOn(c.easter));
        EXPECT_EQ(MonthWorkingDays(year), c.counts);
        EXPECT_EQ(int(year.days.size()), QDate(c.year, 1, 1).daysInYear());
        EXPECT_EQ(year.IDPracownika, 7);
        // The kinds are checked beside the counts, as a count alone would not tell which day was
        // taken out.
        EXPECT_EQ(dayOn(year, c.easter.addDays(1)).TypDnia, pdkHoliday);
        EXPECT_EQ(dayOn(year, CorpusChristiOf(c.easter)).TypDnia, pdkHoliday);
    }
}

// Other code finds days by their index, so the order and the absence of gaps matter as much as the
// number of days. In 2024 index 59 is 29 February, and everything after it moves by one.
TEST(BuildPatternYear, OneDayPerDayOfTheYearInDateOrder)
{
    const PatternYear leap = BuildPatternYear(1, 2024, WeekHours::MondayToFriday(), {});
    ASSERT_EQ(leap.days.size(), 366u);
    EXPECT_EQ(leap.days[59].date(), QDate(2024, 2, 29));
    for (size_t i = 0; i < leap.days.size(); ++i)
        ASSERT_EQ(leap.days[i].date(), QDate(2024, 1, 1).addDays(qint64(i))) << i;
    const PatternYear noEaster = BuildPatternYear(1, 2023, WeekHours::MondayToFriday(), {});
    EXPECT_EQ(noEaster.days.size(), 365u);
    // Without an Easter date, Easter Monday and Corpus Christi are ordinary days.
    EXPECT_EQ(dayOn(noEaster, QDate(2023, 4, 10)).TypDnia, pdkWorking);
    EXPECT_EQ(dayOn(noEaster, QDate(2023, 6, 8)).TypDnia, pdkWorking);
}

TEST(BuildPatternYear, KindsAndTimesOfTheDays)
{
    // The hours are given without a leading zero on purpose; the text read back at the end has it.
    const PatternYear year = BuildPatternYear(
        3, 2021, WeekHours::MondayToFriday(QStringLiteral("7:30")), easterOn(QDate(2021, 4, 4)));
    // Kind and end are decided separately: the holiday decides the kind, the weekday's hours
    // decide the end. Days of the week that are not worked end at 23:59, whatever their kind.
    const struct {
        QDate day;
        int kind;
        QTime end;
    } cases[] = {
        {QDate(2021, 3, 1), pdkWorking, QTime(7, 30)}, // a Monday
        {QDate(2021, 3, 6), pdkFree, QTime(23, 59)}, // a Saturday
        {QDate(2021, 3, 7), pdkFree, QTime(23, 59)}, // a Sunday
        // A holiday on a Saturday that is not worked: a holiday, not a free day.
        {QDate(2021, 5, 1), pdkHoliday, QTime(23, 59)},
        // A holiday on a working weekday keeps that weekday's hours.
        {QDate(2021, 5, 3), pdkHoliday, QTime(7, 30)},
        {QDate(2021, 4, 5), pdkHoliday, QTime(7, 30)},
    };
    for (const auto& c : cases) {
        const PatternDay& day = dayOn(year, c.day);
        EXPECT_EQ(day.TypDnia, c.kind) << c.day.toString().toStdString();
        // A built day starts at midnight, so the clock time of TimeOut is also the number of hours
        // worked.
        EXPECT_EQ(day.TimeIn, QDateTime(c.day, QTime(0, 0)));
        EXPECT_EQ(day.TimeOut, QDateTime(c.day, c.end));
        EXPECT_FALSE(day.Edited);
    }
    EXPECT_EQ(dayOn(year, QDate(2021, 3, 1)).workingTimeText(), QStringLiteral("07:30"));
}

// Saturday becomes a sixth working day of 6 hours. A holiday on it keeps those hours as its end,
// just like a holiday on any other worked weekday.
TEST(BuildPatternYear, WorkingSaturdaysCountAndTheirHolidaysAreStillTakenAway)
{
    WeekHours week = WeekHours::MondayToFriday();
    week.checked[5] = true;
    week.hours[5] = QStringLiteral("06:00");
    const PatternYear year = BuildPatternYear(1, 2023, week, easterOn(QDate(2023, 4, 9)));
    // November has 26 days from Monday to Saturday. The holidays on the 1st and the 11th are not
    // of the working kind, which leaves 24, and the deduction for a holiday on a Saturday takes
    // one more: 23. The rule applies whether or not Saturdays are worked.
    const std::array<int, 12> counts = {25, 24, 27, 24, 25, 25, 26, 26, 26, 26, 23, 24};
    EXPECT_EQ(MonthWorkingDays(year), counts);
    EXPECT_EQ(dayOn(year, QDate(2023, 11, 4)).TypDnia, pdkWorking);
    EXPECT_EQ(dayOn(year, QDate(2023, 11, 4)).workingTimeText(), QStringLiteral("06:00"));
    const PatternDay& holiday = dayOn(year, QDate(2023, 11, 11));
    EXPECT_EQ(holiday.TypDnia, pdkHoliday);
    EXPECT_EQ(holiday.TimeOut, QDateTime(QDate(2023, 11, 11), QTime(6, 0)));
}

TEST(BuildPatternYear, AHolidayOnASundayChangesNoCount)
{
    // 1 January 2023 is a Sunday: January has 22 weekdays, less 6 January.
    const PatternYear year = BuildPatternYear(1, 2023, WeekHours::MondayToFriday(), {});
    // The day is a holiday by kind, yet nothing is deducted for it, unlike a holiday on a
    // Saturday.
    EXPECT_EQ(dayOn(year, QDate(2023, 1, 1)).TypDnia, pdkHoliday);
    EXPECT_EQ(MonthWorkingDays(year)[0], 21);
}

// Checks the input check and the builder side by side: whatever PatternInputError reports,
// BuildPatternYear must refuse with the same message, and whatever it passes must build.
TEST(BuildPatternYear, RefusesBadHoursAndAnEasterThatIsNoSundayOfTheYear)
{
    // Each row changes one weekday of an otherwise valid week. Hours count only when the day is
    // ticked, so 99:99 on an unticked Saturday passes. The last row is a Sunday, but one of 2022,
    // so it is refused for its year.
    const struct {
        const char* name;
        int day; // weekday whose hours are set, Monday 0
        bool checked;
        const char* hours;
        QDate easter;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"hours of 24:00", 0, true, "24:00", {}, "Nieprawidłowy czas pracy dnia \"Pn\": \"24:00\""},
        {"hours of 25:00", 2, true, "25:00", {}, "Nieprawidłowy czas pracy dnia \"Śr\""},
        {"60 minutes", 4, true, "8:60", {}, "najwyżej 23:59"},
        {"not hh:mm", 1, true, "8", {}, "Nieprawidłowy czas pracy dnia \"Wt\": \"8\""},
        {"the empty mask", 6, true, "  :  ", {}, "Brak czasu pracy dnia \"N\""},
        {"empty", 5, true, "", {}, "Brak czasu pracy dnia \"So\""},
        {"bad hours of a day not worked", 5, false, "99:99", {}, nullptr},
        {"a leading blank", 0, true, " 8:00", {}, nullptr},
        {"the last minute", 0, true, "23:59", {}, nullptr},
        {"Easter Monday", 0, true, "08:00", QDate(2023, 4, 10), "10-04-2023 nie jest niedzielą"},
        {"Easter of another year", 0, true, "08:00", QDate(2022, 4, 17), "niedzielą roku 2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh week for each row, so that one row's bad hours do not leak into the next.
        WeekHours week = WeekHours::MondayToFriday();
        week.checked[size_t(c.day)] = c.checked;
        week.hours[size_t(c.day)] = QString::fromUtf8(c.hours);
        const MovableHolidays movable = easterOn(c.easter);
        const QString error = PatternInputError(2023, week, movable);
        // An accepted row expects an empty error text, and also that the builder really takes the
        // same input.
        if (!c.message) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(BuildPatternYear(1, 2023, week, movable).days.size(), 365u);
            continue;
        }
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        // Written out instead of using EXPECT_THROW because the text of the exception is compared
        // as well.
        try {
            BuildPatternYear(1, 2023, week, movable);
            ADD_FAILURE() << "built a year";
        } catch (const sys::FormatError& e) {
            EXPECT_EQ(e.message(), error);
        }
    }
}

// A blank may stand for the first digit of the hours, as an input mask leaves it. 00:00 is a valid
// time and must stay distinct from the empty result that bad text gives.
TEST(WorkingTime, ParsesHoursAndMinutesUpTo2359)
{
    EXPECT_EQ(ParseWorkingTime(QStringLiteral("08:00")), QTime(8, 0));
    EXPECT_EQ(ParseWorkingTime(QStringLiteral(" 7:45")), QTime(7, 45));
    EXPECT_EQ(ParseWorkingTime(QStringLiteral("00:00")), QTime(0, 0));
    // The list covers both limits (24:00 and 23:60), too many and too few digits, an unfilled mask
    // and a wrong separator.
    for (const char* bad : {"", "  :  ", ":", "24:00", "23:60", "123:00", "8:5", "ab:cd", "8.00"})
        EXPECT_FALSE(ParseWorkingTime(QString::fromLatin1(bad))) << bad;
}

// An unedited working day, by default in the form the builder gives it: from midnight to the hours
// worked. Another start can be passed to imitate days not made by the builder.
PatternDay workingDay(const QDate& date, QTime start = QTime(0, 0), QTime end = QTime(8, 0))
{
    return {QDateTime(date, start), QDateTime(date, end), pdkWorking, false};
}

// An unedited day without work, ending at 23:59 as the builder leaves it; the kind can also be a
// holiday.
PatternDay freeDay(const QDate& date, int kind = pdkFree)
{
    return {QDateTime(date, QTime(0, 0)), QDateTime(date, QTime(23, 59)), kind, false};
}

TEST(ApplyDayEdit, ChangesKindOrHoursAndMarksTheDay)
{
    const QDate d(2023, 3, 15);
    // The two results differ: stored says the day was written to, changed says its kind or hours
    // became different. Only the last row parts them: 06:00 to 14:00 is 8 hours, the same as
    // entered, so the day is moved to start at midnight but does not count as changed.
    const struct {
        const char* name;
        PatternDay before;
        int kind;
        const char* hours;
        bool stored;
        bool changed;
        PatternDay after;
    } cases[] = {
        {"working day made free keeps its end", workingDay(d), pdkFree, "08:00", true, true,
            {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(8, 0)), pdkFree, true}},
        {"working day made a holiday", workingDay(d), pdkHoliday, "", true, true,
            {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(8, 0)), pdkHoliday, true}},
        {"shorter hours", workingDay(d), pdkWorking, "06:30", true, true,
            {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(6, 30)), pdkWorking, true}},
        {"the same hours", workingDay(d), pdkWorking, "08:00", false, false, workingDay(d)},
        {"the same hours, empty edit", workingDay(d), pdkWorking, "  :  ", false, false,
            workingDay(d)},
        {"a free day left free", freeDay(d), pdkFree, "", false, false, freeDay(d)},
        {"a free day made a working day of 7 hours", freeDay(d), pdkWorking, "07:00", true, true,
            {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(7, 0)), pdkWorking, true}},
        {"a holiday made free", freeDay(d, pdkHoliday), pdkFree, "", true, true,
            {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(23, 59)), pdkFree, true}},
        // A day starting after midnight with the same hours is moved to midnight, unmarked.
        {"a late start, same hours", workingDay(d, QTime(6, 0), QTime(14, 0)), pdkWorking, "08:00",
            true, false, {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(8, 0)), pdkWorking, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternDay day = c.before;
        // The hours matter only for a working day. For a free day or a holiday the text is ignored
        // and the old end stays, as the first row shows with 08:00 still passed in.
        const DayEditResult result = ApplyDayEdit(day, c.kind, QString::fromLatin1(c.hours));
        EXPECT_EQ(result.stored, c.stored);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(day.TimeIn, c.after.TimeIn);
        EXPECT_EQ(day.TimeOut, c.after.TimeOut);
        EXPECT_EQ(day.TypDnia, c.after.TypDnia);
        // The mark goes with a real change: it is set in the rows where changed is true and stays
        // clear in the others.
        EXPECT_EQ(day.Edited, c.after.Edited);
    }
}

TEST(ApplyDayEdit, BadHoursLeaveTheDayAlone)
{
    PatternDay day = workingDay(QDate(2023, 3, 15));
    // The same day goes through all three attempts, so the text has to be checked before any field
    // is touched; a half-made edit would show in the next round.
    for (const char* bad : {"24:00", "9:75", "x"}) {
        EXPECT_THROW(ApplyDayEdit(day, pdkWorking, QString::fromLatin1(bad)), sys::FormatError)
            << bad;
        EXPECT_EQ(day.TimeOut, QDateTime(QDate(2023, 3, 15), QTime(8, 0)));
        EXPECT_FALSE(day.Edited);
    }
}

TEST(ApplyDayEdit, AWorkingDayMadeFreeNoLongerCountsInItsMonth)
{
    PatternYear year
        = BuildPatternYear(1, 2023, WeekHours::MondayToFriday(), easterOn(QDate(2023, 4, 9)));
    const int index = year.indexOf(QDate(2023, 4, 11));
    ApplyDayEdit(year.days[size_t(index)], pdkFree, {});
    // April 2023 starts at 19 working days, so freeing Tuesday the 11th leaves 18. The count
    // follows the current kinds of the days, not the week the year was built from.
    EXPECT_EQ(MonthWorkingDays(year)[3], 18);
    // A Saturday made a working day counts in its month.
    ApplyDayEdit(year.days[size_t(year.indexOf(QDate(2023, 4, 15)))], pdkWorking, "05:00");
    EXPECT_EQ(MonthWorkingDays(year)[3], 19);
}

// The dictionary of a real installation through the session "YD".
class PatternStoreTest : public test::FirmTest {
protected:
    // The dictionary has to be attached before the session can run the queries of these tests on
    // it.
    PatternStoreTest() { session.attach(dictionary, db::FolderKind::Dictionary); }

    db::Session& rowSession() override { return session; }

    // Counts the rows directly in the table, so it does not rely on the loading code under test.
    // The year is compared as text with the first four characters of TimeIn, hence the bound
    // string.
    int dayCount(int key, int year)
    {
        return session
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0005Y&D\" WHERE IDPracownika = :id "
                                   "AND substr(TimeIn, 1, 4) = :rok"),
                {{QStringLiteral("id"), key}, {QStringLiteral("rok"), QString::number(year)}},
                dictionary)
            .toInt();
    }
    // Builds the year without movable dates, so only the fixed holidays are in it. The first call
    // for a key and year finds no rows to replace and simply adds them.
    void store(int key, int year, const WeekHours& week = WeekHours::MondayToFriday())
    {
        ReplacePatternYear(
            session, dictionary, key, year, BuildPatternYear(key, year, week, {}).days);
    }

    db::Session session{QStringLiteral("YD")};
};

TEST_F(PatternStoreTest, ReplacingAYearLeavesOtherYearsAndPatternsAlone)
{
    // The years on both sides of 2023 and a second pattern for 2023 itself would lose rows if the
    // replacement matched only the key or only the year.
    for (int year : {2022, 2023, 2024})
        store(7, year);
    store(8, 2023, WeekHours::MondayToFriday(QStringLiteral("06:00")));

    // The usual round: load the year, change a day in memory, write the whole year back. 15 March
    // is a Wednesday, so its kind really changes.
    PatternYear year = LoadPatternYear(session, dictionary, 7, 2023);
    ASSERT_EQ(year.days.size(), 365u);
    const int index = year.indexOf(QDate(2023, 3, 15));
    ApplyDayEdit(year.days[size_t(index)], pdkHoliday, {});
    ReplacePatternYear(session, dictionary, 7, 2023, year.days);

    EXPECT_EQ(dayCount(7, 2022), 365);
    EXPECT_EQ(dayCount(7, 2023), 365);
    EXPECT_EQ(dayCount(7, 2024), 366);
    EXPECT_EQ(dayCount(8, 2023), 365);
    const PatternYear reloaded = LoadPatternYear(session, dictionary, 7, 2023);
    ASSERT_EQ(reloaded.days.size(), 365u);
    // All days are compared, not just the edited one, as every row of the year was written anew.
    for (size_t i = 0; i < reloaded.days.size(); ++i) {
        ASSERT_EQ(reloaded.days[i].TimeIn, year.days[i].TimeIn) << i;
        ASSERT_EQ(reloaded.days[i].TimeOut, year.days[i].TimeOut) << i;
        ASSERT_EQ(reloaded.days[i].TypDnia, year.days[i].TypDnia) << i;
    }
    EXPECT_EQ(reloaded.days[size_t(index)].TypDnia, pdkHoliday);
    // Pattern 8 still has its own hours: 1 January is a Sunday and ends at 23:59, while Monday the
    // 2nd has the 06:00 that pattern 7 never had.
    EXPECT_EQ(LoadPatternYear(session, dictionary, 8, 2023).days[0].TimeOut,
        QDateTime(QDate(2023, 1, 1), QTime(23, 59)));
    EXPECT_EQ(LoadPatternYear(session, dictionary, 8, 2023).days[1].workingTimeText(),
        QStringLiteral("06:00"));
}

TEST_F(PatternStoreTest, AFailedReplacementKeepsTheOldDays)
{
    store(7, 2023);
    // The dictionary refuses one day half way through the year.
    session.connection().exec(
        QStringLiteral("CREATE TRIGGER \"%1\".awaria BEFORE INSERT ON \"d0005Y&D\" "
                       "WHEN NEW.TimeIn LIKE '2023-07-01%' "
                       "BEGIN SELECT RAISE(ABORT, 'awaria dysku'); END")
            .arg(session.schemaOf(dictionary)));
    PatternYear year = LoadPatternYear(session, dictionary, 7, 2023);
    // Every day is made free, so any new row that survived the failure would differ from the old
    // working days.
    for (PatternDay& day : year.days)
        ApplyDayEdit(day, pdkFree, {});
    // RAISE(ABORT) undoes only the failing insert. The old rows removed and the new days written
    // before 1 July come back to their former state only if the whole replacement is one
    // transaction.
    EXPECT_THROW(ReplacePatternYear(session, dictionary, 7, 2023, year.days), db::DatabaseError);
    const PatternYear kept = LoadPatternYear(session, dictionary, 7, 2023);
    ASSERT_EQ(kept.days.size(), 365u);
    EXPECT_EQ(kept.days[1].TypDnia, pdkWorking); // 2 January, a Monday
    // Equal counts in all twelve months show that the old days are back on both sides of 1 July.
    EXPECT_EQ(MonthWorkingDays(kept),
        MonthWorkingDays(BuildPatternYear(7, 2023, WeekHours::MondayToFriday(), {})));
}

TEST_F(PatternStoreTest, DaysOutsideTheYearAreRefusedBeforeAnythingIsWritten)
{
    store(7, 2023);
    std::vector<PatternDay> days = BuildPatternYear(7, 2023, WeekHours::MondayToFriday(), {}).days;
    // The stray day stands last, after 365 good ones, so the check has to look at the whole list
    // before the first write.
    days.push_back(workingDay(QDate(2024, 1, 2)));
    EXPECT_THROW(ReplacePatternYear(session, dictionary, 7, 2023, days), sys::Error);
    EXPECT_EQ(dayCount(7, 2023), 365);
    EXPECT_EQ(dayCount(7, 2024), 0);
}

TEST_F(PatternStoreTest, LoadingReadsTheDaysOfTheYearInDateOrder)
{
    // Writes a row straight into the table, so the test can choose gaps and an order that the
    // program's own storing would not produce.
    const auto add = [&](const QDateTime& in, const QDateTime& out, int kind) {
        addDictionaryRow(QStringLiteral("d0005Y&D"),
            {{QStringLiteral("IDPracownika"), 5}, {QStringLiteral("TimeIn"), in},
                {QStringLiteral("TimeOut"), out}, {QStringLiteral("TypDnia"), kind}});
    };
    // The rows go in out of order and include the last day of 2022 and the first of 2024, the
    // nearest dates that must be left out of 2023.
    add(QDateTime(QDate(2023, 1, 3), QTime(0, 0)), QDateTime(QDate(2023, 1, 3), QTime(8, 0)), 0);
    add(QDateTime(QDate(2022, 12, 31), QTime(0, 0)), QDateTime(QDate(2022, 12, 31), QTime(23, 59)),
        1);
    add(QDateTime(QDate(2023, 12, 31), QTime(0, 0)), QDateTime(QDate(2023, 12, 31), QTime(23, 59)),
        1);
    add(QDateTime(QDate(2023, 1, 2), QTime(0, 0)), QDateTime(QDate(2023, 1, 2), QTime(8, 0)), 0);
    add(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 1, 1), QTime(23, 59)), 2);

    const PatternYear year = LoadPatternYear(session, dictionary, 5, 2023);
    ASSERT_EQ(year.days.size(), 3u);
    EXPECT_EQ(year.days[0].date(), QDate(2023, 1, 2));
    EXPECT_EQ(year.days[1].date(), QDate(2023, 1, 3));
    EXPECT_EQ(year.days[2].date(), QDate(2023, 12, 31));
    // A year with gaps still finds its days by date.
    EXPECT_EQ(year.indexOf(QDate(2023, 12, 31)), 2);
    // indexOf has to look at the dates: with three rows 31 December is at 2, not 364, and a
    // missing day gives -1.
    EXPECT_EQ(year.indexOf(QDate(2023, 1, 1)), -1);
    // Pattern 6 has no rows at all, which gives an empty year and no error.
    EXPECT_TRUE(LoadPatternYear(session, dictionary, 6, 2023).isEmpty());
}

TEST_F(PatternStoreTest, MonthlyCountsGoIntoTheConstantsRow)
{
    // The row for the year has to exist beforehand; the month counts are put into it, not into a
    // new one.
    addDictionaryRow(QStringLiteral("d0013Y&D"), {{QStringLiteral("Rok"), 2023}});
    db::TableDataset constants(QStringLiteral("tblStale"));
    constants.setSession(&session);
    constants.setFolder(dictionary);
    constants.setTableName(QStringLiteral("d0013Y&D"));
    constants.open();
    const PatternYear year
        = BuildPatternYear(1, 2023, WeekHours::MondayToFriday(), easterOn(QDate(2023, 4, 9)));
    // Only fills the fields of the open dataset's row; the caller posts it, and until then the
    // table is unchanged.
    StoreMonthWorkingDays(constants, MonthWorkingDays(year));
    constants.post();
    // Read back with a query and not from the dataset, so the figure comes from the table. 20 for
    // November and 19 for April are the counts of a five-day week in 2023.
    EXPECT_EQ(
        session.scalar(QStringLiteral("SELECT RoboDniListopad FROM \"d0013Y&D\""), {}, dictionary)
            .toInt(),
        20);
    EXPECT_EQ(
        session.scalar(QStringLiteral("SELECT RoboDniKwiecien FROM \"d0013Y&D\""), {}, dictionary)
            .toInt(),
        19);
}

} // namespace
