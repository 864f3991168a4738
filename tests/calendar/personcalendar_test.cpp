/*
 * Checks the calculations behind an employee's calendar and the calendar tabs of the employee
 * card. The first tests need no database: they cover the row-count check, sick-day counting,
 * picture codes and the three-month marking picture. The next group stores a pattern year in the
 * dictionary, copies it to an employee in the firm's tables, edits the copy in memory and writes
 * it back, with a trigger provoking failures halfway. The last group takes the same route through
 * the card's controls, where day edits stay in memory until they are stored. Database tests must
 * add the pattern before they create a calendar from it.
 */
#include "calendar/calendarchart.h"
#include "calendar/personcalendar.h"
#include "platform/db/session.h"
#include "tests/fixture/firmtest.h"
#include "tests/hr/cardfixture.h"
#include "tests/support/screenshot.h"

#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Zero rows mean no calendar yet, which is not damage. Otherwise 364 and 365 rows pass in the
// years tried here, and 366 passes in 2024 but not in 2023. The last case accepts 366 rows for
// 2100, to which the Gregorian calendar gives 365 days, so a check built on QDate::isLeapYear
// would fail it.
TEST(IsCalendarDamaged, CountsOfRowsByYear)
{
    struct Case {
        int rows;
        int year;
        bool damaged;
    };
    // The first element has to name Case: the list's type is deduced from it, and the bare braces
    // that follow are converted to that type.
    for (const Case& c : {Case{0, 2023, false}, {0, 2024, false}, {1, 2023, true},
             {363, 2023, true}, {363, 2024, true}, {364, 2023, false}, {364, 2024, false},
             {365, 2023, false}, {365, 2024, false}, {366, 2023, true}, {366, 2024, false},
             {367, 2024, true}, {366, 2100, false}})
        EXPECT_EQ(IsCalendarDamaged(c.rows, c.year), c.damaged) << c.rows << " " << c.year;
}

// The comparison is exact. Lines end in a lone carriage return without a line feed, and two in a
// row make the blank line between the paragraphs.
TEST(IsCalendarDamaged, MessageBreaksLinesWithCarriageReturns)
{
    EXPECT_EQ(DamagedCalendarText(),
        QStringLiteral("Kalendarz pracownika uległ uszkodzeniu.\rProgram usunie uszkodzony "
                       "kalendarz.\r\rProszę ponownie nadać kalendarz."));
}

// Days are calendar days with both ends included, counted after cutting the span to 2024: 1
// December 2023 to 10 January 2024 leaves 1 to 10 January, so 10. The third member of the span
// picks the counter: 1, 2, 16 and 22 add to sick, 3 adds to leave, 4 and 11 add to neither.
TEST(CountSickDays, ClipsToTheWorkingYearAndSortsByKind)
{
    struct Case {
        AbsenceSpan absence;
        SickDayCount expected;
    };
    // Besides the two cut ends, the table holds a one-day span, which counts 1 and not 0, and a
    // span covering 2024 on both sides, which yields 366 with weekends included.
    const Case cases[] = {
        // From 1 December of the previous year to 10 January.
        {{QDate(2023, 12, 1), QDate(2024, 1, 10), 1, 0}, {10, 0}},
        {{QDate(2024, 12, 20), QDate(2025, 1, 5), 22, 0}, {12, 0}},
        {{QDate(2024, 3, 4), QDate(2024, 3, 8), 3, 0}, {0, 5}},
        {{QDate(2024, 3, 4), QDate(2024, 3, 4), 16, 0}, {1, 0}},
        // Kinds that count neither way.
        {{QDate(2024, 3, 4), QDate(2024, 3, 8), 4, 0}, {0, 0}},
        {{QDate(2024, 3, 4), QDate(2024, 3, 8), 11, 0}, {0, 0}},
        // Wholly outside the year.
        {{QDate(2023, 5, 1), QDate(2023, 5, 9), 1, 0}, {0, 0}},
        {{QDate(2025, 1, 1), QDate(2025, 1, 9), 3, 0}, {0, 0}},
        // A whole leap year.
        {{QDate(2023, 1, 1), QDate(2025, 12, 31), 2, 0}, {366, 0}},
    };
    for (const Case& c : cases) {
        const SickDayCount got = CountSickDays({c.absence}, 2024);
        EXPECT_EQ(got.sick, c.expected.sick)
            << c.absence.TimeIn.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(got.leave, c.expected.leave)
            << c.absence.TimeIn.toString(Qt::ISODate).toStdString();
    }
    // The spans are summed one by one without merging overlaps. The whole-year span already
    // contains the other sick days of 2024, yet the total is 10 + 12 + 1 + 366 = 389, more than
    // the year has days.
    std::vector<AbsenceSpan> all;
    for (const Case& c : cases)
        all.push_back(c.absence);
    const SickDayCount total = CountSickDays(all, 2024);
    EXPECT_EQ(total.sick, 10 + 12 + 1 + 366);
    EXPECT_EQ(total.leave, 5);
}

// The two dates are passed by reference and changed in place, so on success the caller's own
// variables hold the clipped period. A false result means that no day of the period falls in the
// year; an end before its start or a null start gives the same answer.
TEST(ClipToWorkingYear, EmptyAndReversedPeriodsLieNowhere)
{
    QDate in(2024, 5, 2), out(2024, 5, 1);
    EXPECT_FALSE(ClipToWorkingYear(in, out, 2024));
    QDate none, end(2024, 5, 1);
    EXPECT_FALSE(ClipToWorkingYear(none, end, 2024));
    // The smallest overlap: only 1 January 2024 lies in the year, so the start moves forward by
    // one day and both ends meet on that date.
    QDate a(2023, 12, 31), b(2024, 1, 1);
    ASSERT_TRUE(ClipToWorkingYear(a, b, 2024));
    EXPECT_EQ(a, QDate(2024, 1, 1));
    EXPECT_EQ(b, QDate(2024, 1, 1));
}

// The code packs four bytes, here 0, 10, 3 and 6 from the lowest up. The first three come back
// raised by two, 0 as fill 2, 10 as hatch 12 and 3 as digits 5, while the highest byte is returned
// unchanged as style 6.
TEST(ObrazekCode, FourBytesLowestFirstNamePaletteEntriesFromTwo)
{
    const ObrazekCode code = ObrazekCode::decode(qint64(6) << 24 | 3 << 16 | 10 << 8 | 0);
    EXPECT_EQ(code.fill, 2);
    EXPECT_EQ(code.hatch, 12);
    EXPECT_EQ(code.digits, 5);
    EXPECT_EQ(code.style, 6);
}

// The cases put the window across both ends of a year and on a February of 28 and of 29 days.
// Three consecutive months have at most 92 days and the lead is at most 6 cells, so the last day
// can reach index 6 + 91 = 97, and 98 cells are just enough.
TEST(ThreeMonthPicture, WindowRunsFromTheMonthBeforeToTheMonthAfter)
{
    struct Case {
        int month;
        int year;
        QDate first;
        QDate last;
    };
    for (const Case& c : {Case{1, 2024, QDate(2023, 12, 1), QDate(2024, 2, 29)},
             {1, 2023, QDate(2022, 12, 1), QDate(2023, 2, 28)},
             {12, 2023, QDate(2023, 11, 1), QDate(2024, 1, 31)},
             {6, 2023, QDate(2023, 5, 1), QDate(2023, 7, 31)}}) {
        ThreeMonthPicture picture;
        picture.SetThreeMonthWindow(c.month, c.year);
        EXPECT_EQ(picture.WindowFirst, c.first);
        EXPECT_EQ(picture.WindowLast, c.last);
        // Fourteen weeks of cells; the first day sits in its weekday's column.
        ASSERT_EQ(picture.cells.size(), 98u);
        // QDate numbers Monday as 1, so the lead is the count of empty cells before the first day.
        // 1 December 2023 is a Friday, number 5, which leaves cells 0 to 3 empty and puts the day
        // in cell 4.
        const int lead = c.first.dayOfWeek() - 1;
        EXPECT_FALSE(picture.cells[size_t(lead)].DATA.isNull());
        EXPECT_EQ(picture.cells[size_t(lead)].DATA, c.first);
        EXPECT_EQ(picture.cells[size_t(lead)].XPOS, lead);
        // 1 May 2023 is a Monday and has a lead of 0. Without this guard the index would be -1,
        // which turns into a huge number as size_t.
        if (lead > 0) {
            EXPECT_TRUE(picture.cells[size_t(lead - 1)].DATA.isNull());
        }
        // From December 2023 to February 2024 there are 91 days, so with a lead of 4 the last day
        // sits in cell 4 + 90 = 94.
        const QDate last = picture.cells[size_t(lead + c.first.daysTo(c.last))].DATA;
        EXPECT_EQ(last, c.last);
        // The three months take palette entries 0, 1 and 2.
        EXPECT_EQ(picture.cells[size_t(lead)].KOLORTLA, 0);
        EXPECT_EQ(picture.cells[size_t(lead + c.first.daysTo(c.last))].KOLORTLA, 2);
    }
}

// Starting from January 2024, one step back must lower the year along with the month, and the
// first step forward must raise it again. The second step forward then ends in February 2024.
TEST(ThreeMonthPicture, ArrowsCrossTheYear)
{
    ThreeMonthPicture picture;
    picture.SetThreeMonthWindow(1, 2024);
    picture.moveMonth(-1);
    EXPECT_EQ(picture.ShownMonth, 12);
    EXPECT_EQ(picture.ShownYear, 2023);
    picture.moveMonth(1);
    picture.moveMonth(1);
    EXPECT_EQ(picture.ShownMonth, 2);
    EXPECT_EQ(picture.ShownYear, 2024);
}

TEST(ThreeMonthPicture, PointsGiveTheirCells)
{
    ThreeMonthPicture picture;
    picture.SetThreeMonthWindow(6, 2023); // 1 May 2023 is a Monday
    // Cell 0 holds 1 May and cell 20 holds 21 May. The window's 92 days fill cells 0 to 91, so
    // cell 97 is empty, yet a point inside it must still find a cell. Its date is null like that
    // of cells 92 to 96, which leaves the XPOS comparison to tell them apart.
    for (const PictureCell& cell : {picture.cells[0], picture.cells[20], picture.cells[97]}) {
        const QRect r = ThreeMonthPicture::cellRect(cell.XPOS, cell.YPOS);
        const int index = picture.cellAt(r.center());
        ASSERT_GE(index, 0);
        EXPECT_EQ(picture.cells[size_t(index)].DATA, cell.DATA);
        EXPECT_EQ(picture.cells[size_t(index)].XPOS, cell.XPOS);
    }
    // The header row and the frame are no cells.
    EXPECT_EQ(picture.cellAt(QPoint(30, 30)), -1);
    // A miss gives -1, so a result has to be tested before it is used as an index into the cells.
    EXPECT_EQ(picture.cellAt(QPoint(20, 100)), -1);
    EXPECT_EQ(picture.cellAt(QPoint(181, 100)), -1);
    EXPECT_EQ(picture.cellAt(QPoint(100, 305)), -1);
}

// The first accepted day fixes a free range that reaches to the neighbouring absences or to the
// edge of the window. Later clicks may move the marked ends only inside that range, and
// clearMarking must come before a marking can start in another gap.
TEST(ThreeMonthPicture, MarkingStaysInTheFreeRange)
{
    ThreeMonthPicture picture;
    picture.SetThreeMonthWindow(6, 2023);
    // June by a reason with a picture, 3 July by one without.
    picture.markAbsences({{QDate(2023, 6, 1), QDate(2023, 6, 30), 1, 0x01020304},
        {QDate(2023, 7, 3), QDate(2023, 7, 3), 1, 0}});
    // Finds the cell index of a day by a linear search, as the picture is asked by index and not
    // by date. A day outside the window gives -1.
    auto at = [&](const QDate& day) {
        for (size_t i = 0; i < picture.cells.size(); ++i)
            if (picture.cells[i].DATA == day)
                return int(i);
        return -1;
    };
    // Days of an absence carry its picture code in Selected, free days carry 0. As 3 July is
    // covered by an absence whose code is 0 too, Selected alone cannot tell whether a day is free.
    EXPECT_EQ(picture.cells[size_t(at(QDate(2023, 6, 15)))].Selected, 0x01020304);
    EXPECT_EQ(picture.cells[size_t(at(QDate(2023, 7, 1)))].Selected, 0);

    // A covered day and an empty cell cannot start a marking.
    EXPECT_FALSE(picture.markDay(at(QDate(2023, 6, 1))));
    // With 1 May in cell 0, 31 July is in cell 91, so cell 97 has no date to mark. The refused
    // attempts must also leave the marking unstarted.
    EXPECT_FALSE(picture.markDay(97));
    EXPECT_FALSE(picture.firstMarked());

    // 31 May is the last free day before the June absence. The range therefore ends on that day
    // and runs back to 1 May, the first day of the window.
    ASSERT_TRUE(picture.markDay(at(QDate(2023, 5, 31))));
    EXPECT_EQ(picture.MarkedIn, QDate(2023, 5, 31));
    EXPECT_EQ(picture.MarkedOut, QDate(2023, 5, 31));
    EXPECT_EQ(picture.RangeLow, QDate(2023, 5, 1));
    EXPECT_EQ(picture.RangeHigh, QDate(2023, 5, 31));

    // Beyond the range nothing moves.
    EXPECT_FALSE(picture.markDay(at(QDate(2023, 7, 3))));
    EXPECT_FALSE(picture.markDay(at(QDate(2023, 6, 2))));
    EXPECT_EQ(picture.MarkedIn, QDate(2023, 5, 31));

    // An earlier day becomes the start, the old start the end.
    ASSERT_TRUE(picture.markDay(at(QDate(2023, 5, 10))));
    EXPECT_EQ(picture.MarkedIn, QDate(2023, 5, 10));
    EXPECT_EQ(picture.MarkedOut, QDate(2023, 5, 31));
    // A day between the two ends moves the end and keeps the start, so 10 to 31 May shrinks to 10
    // to 20 May.
    ASSERT_TRUE(picture.markDay(at(QDate(2023, 5, 20))));
    EXPECT_EQ(picture.MarkedIn, QDate(2023, 5, 10));
    EXPECT_EQ(picture.MarkedOut, QDate(2023, 5, 20));

    // A day of an absence without a picture is covered all the same.
    picture.clearMarking();
    EXPECT_FALSE(picture.markDay(at(QDate(2023, 7, 3))));
    ASSERT_TRUE(picture.markDay(at(QDate(2023, 7, 12))));
    // The range starts on the day after the 3 July absence, although that absence has no picture,
    // and stops with the window on 31 July.
    EXPECT_EQ(picture.RangeLow, QDate(2023, 7, 4));
    EXPECT_EQ(picture.RangeHigh, QDate(2023, 7, 31));
}

// A firm and its dictionary through one session "YD".
class PersonCalendarTest : public test::FirmTest {
protected:
    // Both folders are attached to one session, so a single statement can reach the dictionary's
    // tables and the firm's. The session member is already constructed when this body runs.
    PersonCalendarTest()
    {
        session.attach(dictionary, db::FolderKind::Dictionary);
        session.attach(firm, db::FolderKind::Firm);
    }

    // Hands this fixture's session to the base class, so that both work through the same
    // connection.
    db::Session& rowSession() override { return session; }

    // Pattern `key` named `name` with a five-day week stored for `year`.
    PatternYear addPattern(int key, const QString& name, int year)
    {
        // The name and the days are stored separately, first the name row, then the year's days.
        // The result is read back from storage, so tests compare an employee's calendar with what
        // the table really holds. Each call inserts a name row of its own, so give every pattern
        // its own key.
        addDictionaryRow(QStringLiteral("d0004Y&D"),
            {{QStringLiteral("ID_KEY"), key}, {QStringLiteral("NazwaWzoruKalendarza"), name}});
        PatternYear days = BuildPatternYear(key, year, WeekHours::MondayToFriday(), {});
        ReplacePatternYear(session, dictionary, key, year, days.days);
        return LoadPatternYear(session, dictionary, key, year);
    }

    int rows(int person, int year) { return CountPersonCalendar(session, firm, person, year); }

    // Aborts any insert or update of a day on or after `day` (a temporary
    // trigger, as only those may watch an attached database).
    void failFrom(const QDate& day)
    {
        // One trigger is made per event. ISO dates sort as text in date order, and a longer value
        // such as 2023-07-01T00:00:00 sorts after the bare date, so `day` itself is refused too.
        // RAISE(ABORT) undoes the failing statement alone; rows written earlier in the same
        // transaction go away only if the tested code rolls back.
        for (const char* event : {"INSERT", "UPDATE"})
            session.execSql(QStringLiteral("CREATE TEMP TRIGGER fail_%1 BEFORE %1 ON \"f0007Y&D\" "
                                           "WHEN NEW.TimeIn >= '%2' BEGIN SELECT RAISE(ABORT, "
                                           "'odmowa'); END")
                                .arg(QLatin1String(event), day.toString(Qt::ISODate)),
                {}, firm);
    }

    // Belongs to the derived class, so it is destroyed before the members of the base class.
    db::Session session{QStringLiteral("YD")};
};

// The range includes its first date and excludes its second: 31 December 2023 to 1 January 2024
// finds only the 2023 pattern. A pattern is listed once however many of its days match. Names come
// in Polish order, Lublin, Łódź, Zmiana, whereas plain code points would put Łódź last; keys and
// insertion order differ from that order on purpose.
TEST_F(PersonCalendarTest, PatternsOfAYearAreThoseWithADayInTheRange)
{
    addPattern(3, QStringLiteral("Zmiana"), 2024);
    addPattern(1, QStringLiteral("Łódź"), 2024);
    addPattern(2, QStringLiteral("Lublin"), 2024);
    addPattern(4, QStringLiteral("Stary"), 2023);
    // A pattern of 2025 that lacks its 1 January: the wizard lists it, an
    // employee's calendar cannot be made by it.
    addDictionaryRow(QStringLiteral("d0004Y&D"),
        {{QStringLiteral("ID_KEY"), 5},
            {QStringLiteral("NazwaWzoruKalendarza"), QStringLiteral("Luty")}});
    // The year is built in date order, so erasing the first element removes 1 January. The pattern
    // then drops out of the one-day range but stays in the range of the whole year.
    PatternYear late = BuildPatternYear(5, 2025, WeekHours::MondayToFriday(), {});
    late.days.erase(late.days.begin());
    ReplacePatternYear(session, dictionary, 5, 2025, late.days);

    struct Case {
        QDate first;
        QDate next;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), QDate(2024, 1, 2),
            {QStringLiteral("Lublin"), QStringLiteral("Łódź"), QStringLiteral("Zmiana")}},
        {QDate(2024, 1, 1), QDate(2025, 1, 1),
            {QStringLiteral("Lublin"), QStringLiteral("Łódź"), QStringLiteral("Zmiana")}},
        {QDate(2023, 12, 31), QDate(2024, 1, 1), {QStringLiteral("Stary")}},
        {QDate(2025, 1, 1), QDate(2025, 1, 2), {}},
        {QDate(2025, 1, 1), QDate(2026, 1, 1), {QStringLiteral("Luty")}},
    };
    for (const Case& c : cases) {
        std::vector<QString> names;
        for (const CalendarPatternName& p : PatternsOfYear(session, dictionary, c.first, c.next))
            names.push_back(p.NazwaWzoruKalendarza);
        EXPECT_EQ(names, c.names) << c.first.toString(Qt::ISODate).toStdString() << " - "
                                  << c.next.toString(Qt::ISODate).toStdString();
    }
}

// The return value and the progress callback both count rows, 366 for the leap year. The zero
// counts for employee 8 and for 2023 show that the copy is bound to one person and one year.
TEST_F(PersonCalendarTest, CreatingCopiesThePatternYearAndLeavesOthersAlone)
{
    const PatternYear pattern = addPattern(1, QStringLiteral("Podstawowy"), 2024);
    ASSERT_EQ(pattern.days.size(), 366u);
    int steps = 0;
    EXPECT_EQ(CreatePersonCalendar(session, firm, 7, pattern, [&] { ++steps; }), 366);
    EXPECT_EQ(steps, 366);
    EXPECT_EQ(rows(7, 2024), 366);
    EXPECT_EQ(rows(8, 2024), 0);
    EXPECT_EQ(rows(7, 2023), 0);
    const PatternYear stored = LoadPersonCalendar(session, firm, 7, 2024);
    ASSERT_EQ(stored.days.size(), 366u);
    for (size_t i = 0; i < stored.days.size(); ++i) {
        EXPECT_EQ(stored.days[i].TimeIn, pattern.days[i].TimeIn);
        EXPECT_EQ(stored.days[i].TimeOut, pattern.days[i].TimeOut);
        EXPECT_EQ(stored.days[i].TypDnia, pattern.days[i].TypDnia);
    }
    // 29 February is the 60th row.
    EXPECT_EQ(stored.days[59].date(), QDate(2024, 2, 29));
}

// The trigger refuses 1 July, after the 181 days from January to June have gone in. Finding no
// rows afterwards proves that the whole year is inserted as one unit. A partial year would
// otherwise be taken for a damaged calendar.
TEST_F(PersonCalendarTest, AFailedCreationLeavesNoPartOfAYear)
{
    const PatternYear pattern = addPattern(1, QStringLiteral("Podstawowy"), 2023);
    failFrom(QDate(2023, 7, 1));
    EXPECT_ANY_THROW(CreatePersonCalendar(session, firm, 7, pattern));
    EXPECT_EQ(rows(7, 2023), 0);
}

TEST_F(PersonCalendarTest, DamageCheckAndDeletionOfCalendarsOfSeveralSizes)
{
    const PatternYear leap = addPattern(1, QStringLiteral("Przestępny"), 2024);
    const PatternYear plain = addPattern(2, QStringLiteral("Zwykły"), 2023);
    struct Case {
        int year;
        int rowCount;
        bool damaged;
    };
    for (const Case& c : {Case{2023, 0, false}, {2023, 363, true}, {2023, 364, false},
             {2023, 365, false}, {2024, 364, false}, {2024, 365, false}, {2024, 366, false}}) {
        // A copy is cut, so the full patterns stay usable in later rounds. Shrinking drops days
        // from the end of the year, and a size of 0 creates no rows at all.
        PatternYear part = c.year == 2024 ? leap : plain;
        part.days.resize(size_t(c.rowCount));
        CreatePersonCalendar(session, firm, 7, part);
        CreatePersonCalendar(session, firm, 8, c.year == 2024 ? leap : plain);
        const int count = rows(7, c.year);
        EXPECT_EQ(count, c.rowCount);
        EXPECT_EQ(IsCalendarDamaged(count, c.year), c.damaged) << c.rowCount;
        // Deletion returns the number of rows removed, which must match what was created,
        // including 0 for an employee without a calendar.
        EXPECT_EQ(DeletePersonCalendar(session, firm, 7, c.year), c.rowCount);
        EXPECT_EQ(rows(7, c.year), 0);
        // Another employee's calendar stays.
        EXPECT_EQ(rows(8, c.year), c.year == 2024 ? 366 : 365);
        // The same years come round again, so employee 8 has to be emptied here; otherwise the
        // next round would add a second set of days to the first.
        DeletePersonCalendar(session, firm, 8, c.year);
    }
    // 366 rows in 2023 and 367 in 2024: a day too many (a doubled day).
    for (const PatternYear& year : {plain, leap}) {
        PatternYear doubled = year;
        // Repeating the last day gives 365 + 1 = 366 rows in 2023 and 366 + 1 = 367 in 2024.
        // Creation does not refuse the repeated day, so the row count is what reveals it.
        doubled.days.push_back(year.days.back());
        CreatePersonCalendar(session, firm, 7, doubled);
        EXPECT_TRUE(IsCalendarDamaged(rows(7, year.Rok), year.Rok)) << year.Rok;
        DeletePersonCalendar(session, firm, 7, year.Rok);
    }
}

// Working time is kept as the clock time of TimeOut on the same date, so eight hours end at 08:00.
// Making a day free changes its type and leaves that end in place. The write covers all 365 days,
// edited or not, and returns their number.
TEST_F(PersonCalendarTest, DayEditsAreWrittenBackByPosition)
{
    const PatternYear pattern = addPattern(1, QStringLiteral("Podstawowy"), 2023);
    CreatePersonCalendar(session, firm, 7, pattern);
    CreatePersonCalendar(session, firm, 8, pattern);
    PatternYear memory = LoadPersonCalendar(session, firm, 7, 2023);
    // 17 March 2023 is a Friday and the next index its Saturday; index friday + 3 is the Monday
    // after, an ordinary eight-hour day.
    const int friday = memory.indexOf(QDate(2023, 3, 17));
    const int saturday = memory.indexOf(QDate(2023, 3, 18));
    // A working day made free keeps its end; a Saturday becomes a short working day.
    EXPECT_TRUE(ApplyDayEdit(memory.days[size_t(friday)], pdkFree, {}).changed);
    EXPECT_TRUE(ApplyDayEdit(memory.days[size_t(saturday)], pdkWorking, "05:30").changed);
    // Saving an unchanged day at midnight changes nothing.
    EXPECT_FALSE(ApplyDayEdit(memory.days[size_t(friday + 3)], pdkWorking, "08:00").stored);

    EXPECT_EQ(WritePersonCalendar(session, firm, 7, memory), 365);
    const PatternYear stored = LoadPersonCalendar(session, firm, 7, 2023);
    EXPECT_EQ(stored.days[size_t(friday)].TypDnia, pdkFree);
    EXPECT_EQ(stored.days[size_t(friday)].TimeOut, QDateTime(QDate(2023, 3, 17), QTime(8, 0)));
    EXPECT_EQ(stored.days[size_t(saturday)].TypDnia, pdkWorking);
    EXPECT_EQ(stored.days[size_t(saturday)].workingTimeText(), QStringLiteral("05:30"));
    for (size_t i = 0; i < stored.days.size(); ++i)
        if (int(i) != friday && int(i) != saturday) {
            ASSERT_EQ(stored.days[i].TypDnia, pattern.days[i].TypDnia) << i;
        }
    // The other employee's days are untouched.
    EXPECT_EQ(LoadPersonCalendar(session, firm, 8, 2023).days[size_t(friday)].TypDnia, pdkWorking);
}

// The trigger is set after the calendar has been created, as it refuses inserts as well. The days
// up to 30 September, 273 of them, are updated before the write fails on 1 October, and they must
// return to their stored types.
TEST_F(PersonCalendarTest, AFailedWriteBackKeepsTheStoredDays)
{
    const PatternYear pattern = addPattern(1, QStringLiteral("Podstawowy"), 2023);
    CreatePersonCalendar(session, firm, 7, pattern);
    PatternYear memory = LoadPersonCalendar(session, firm, 7, 2023);
    for (PatternDay& day : memory.days)
        ApplyDayEdit(day, pdkHoliday, {});
    failFrom(QDate(2023, 10, 1));
    EXPECT_ANY_THROW(WritePersonCalendar(session, firm, 7, memory));
    const PatternYear stored = LoadPersonCalendar(session, firm, 7, 2023);
    for (size_t i = 0; i < stored.days.size(); ++i)
        ASSERT_EQ(stored.days[i].TypDnia, pattern.days[i].TypDnia) << i;
}

TEST_F(PersonCalendarTest, AbsencesCarryThePictureOfTheirReason)
{
    // The user gives the built-in reason 5 a picture; 9 keeps none.
    session.execSql(
        QStringLiteral("UPDATE \"d0009Y&D\" SET Obrazek = :picture WHERE Typ_Nieobecnosci = 5"),
        {{QStringLiteral("picture"), 0x06030A00}}, dictionary);
    // Adds an absence row for a person. The reason in TypNb is what links the row to the
    // dictionary entry holding the picture, while the fixed TypDnia of 1 makes the days count as
    // sick.
    auto absence = [&](int person, const char* in, const char* out, int reason) {
        addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), person},
                {QStringLiteral("TimeIn"), QStringLiteral("%1T00:00:00").arg(QLatin1String(in))},
                {QStringLiteral("TimeOut"), QStringLiteral("%1T00:00:00").arg(QLatin1String(out))},
                {QStringLiteral("TypDnia"), 1}, {QStringLiteral("TypNb"), reason}});
    };
    absence(7, "2023-06-01", "2023-06-30", 5);
    absence(7, "2023-08-01", "2023-08-02", 9);
    absence(8, "2023-06-01", "2023-06-30", 5);
    // Employee 8 has an absence on the same dates as employee 7, so a missing filter by person
    // would show up as a third span.
    const std::vector<AbsenceSpan> spans = LoadPersonAbsences(session, firm, dictionary, 7);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].TimeIn, QDate(2023, 6, 1));
    EXPECT_EQ(spans[0].TimeOut, QDate(2023, 6, 30));
    EXPECT_EQ(spans[0].Obrazek, 0x06030A00);
    EXPECT_EQ(spans[1].Obrazek, 0);
    // 30 days of June and 2 of August make 32; the absence whose reason has no picture counts as
    // well.
    EXPECT_EQ(CountSickDays(spans, 2023).sick, 32);
}

// The card's "Kalendarz" and "Nieobecności" tabs in the working year 2004.
class CardCalendarTest : public cardtest::CardTest {
protected:
    void addPattern(int key, const QString& name, int year)
    {
        // The same two steps as in the fixture above, but through the card's session and without
        // reading the pattern back.
        addDictionaryRow(QStringLiteral("d0004Y&D"),
            {{QStringLiteral("ID_KEY"), key}, {QStringLiteral("NazwaWzoruKalendarza"), name}});
        ReplacePatternYear(*yd, dictionary, key, year,
            BuildPatternYear(key, year, WeekHours::MondayToFriday(), {}).days);
    }
    int days(qint64 id) { return CountPersonCalendar(*yd, firm, int(id), A_Rok); }
};

// The 2003 pattern must not be offered in 2004, hence the count of 1. Clicking the button writes
// the rows at once, so the calendar is in the table and CalendarModified stays false even though
// the card is then cancelled.
TEST_F(CardCalendarTest, AnEmployeeWithoutACalendarIsGivenOneFromAPattern)
{
    addPattern(1, QStringLiteral("Pięć dni"), 2004);
    addPattern(2, QStringLiteral("Inny rok"), 2003);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        // isHidden reads the widget's own hidden state. isVisible would also be false for a panel
        // on a tab that is not the current one.
        EXPECT_FALSE(f.pnlNowyKalendarz->isHidden());
        EXPECT_TRUE(f.pnlNieobecnosci->isHidden());
        EXPECT_FALSE(f.pnlBrakKalendarza->isHidden());
        EXPECT_EQ(f.cbWzoryKalendarzy->count(), 1);
        EXPECT_EQ(f.cbWzoryKalendarzy->currentText(), QStringLiteral("Pięć dni"));
        EXPECT_TRUE(f.btnUtworzKalendarz->isEnabled());
        f.btnUtworzKalendarz->click();
        EXPECT_EQ(days(id), 366);
        EXPECT_TRUE(f.pnlNowyKalendarz->isHidden());
        EXPECT_FALSE(f.pnlNieobecnosci->isHidden());
        EXPECT_EQ(f.mmtKalendarz.days.size(), 366u);
        // The chart points to the card's own days and not to a copy, so an edit in the chart
        // changes what the card later stores.
        EXPECT_EQ(f.chtKalendarz->calendar(), &f.mmtKalendarz);
        EXPECT_FALSE(f.CalendarModified);
        return ui::ModalResult::Cancel;
    });
}

// A pattern of another year does not help: the list stays empty, its placeholder gives the reason
// and the button stays disabled.
TEST_F(CardCalendarTest, WithoutAPatternOfTheYearNothingCanBeCreated)
{
    addPattern(2, QStringLiteral("Inny rok"), 2003);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        EXPECT_EQ(f.cbWzoryKalendarzy->count(), 0);
        EXPECT_EQ(f.cbWzoryKalendarzy->placeholderText(),
            QStringLiteral("Brak wzorów kalendarzy na obecny rok"));
        EXPECT_FALSE(f.btnUtworzKalendarz->isEnabled());
        return ui::ModalResult::Cancel;
    });
}

TEST_F(CardCalendarTest, ADamagedCalendarIsDeletedAndOfferedAnew)
{
    addPattern(1, QStringLiteral("Pięć dni"), 2004);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    PatternYear part = LoadPatternYear(*yd, dictionary, 1, 2004);
    // 200 rows are neither an absent calendar nor one of an accepted size, so opening the card
    // must report damage.
    part.days.resize(200);
    CreatePersonCalendar(*yd, firm, int(id), part);
    open();
    selectInRegister(id);
    test::MessageResponder boxes;
    // The answer is registered before the card opens, because the message comes up during opening.
    // By the time the callback runs, the rows are already deleted and a new calendar can be
    // created.
    boxes.expect(QStringLiteral("Kalendarz pracownika uległ uszkodzeniu."), ui::MsgButton::OK);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        EXPECT_EQ(days(id), 0);
        EXPECT_FALSE(f.pnlNowyKalendarz->isHidden());
        EXPECT_TRUE(f.btnUtworzKalendarz->isEnabled());
        return ui::ModalResult::Cancel;
    });
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CardCalendarTest, DayEditsReachTheTableOnlyThroughASave)
{
    addPattern(1, QStringLiteral("Pięć dni"), 2004);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    CreatePersonCalendar(*yd, firm, int(id), LoadPatternYear(*yd, dictionary, 1, 2004));
    open();
    selectInRegister(id);
    const QDate monday(2004, 3, 15);
    // Opens a day, makes it a holiday and saves it in the chart. While the day is open, deleting
    // the calendar and confirming the card are both blocked; saving the day frees the delete
    // button and sets CalendarModified. A failed ASSERT leaves this lambda only, not the test.
    auto editMonday = [&](TfrmEditPerson& f) {
        CalendarChart& chart = *f.chtKalendarz;
        ASSERT_TRUE(chart.EditDay(f.mmtKalendarz.indexOf(monday)));
        EXPECT_FALSE(f.btnUsunKalendarz->isEnabled());
        EXPECT_FALSE(f.btnOK->isEnabled());
        chart.rbDzienSwiateczny->click();
        chart.btnZapiszClick();
        EXPECT_TRUE(f.btnUsunKalendarz->isEnabled());
        EXPECT_TRUE(f.CalendarModified);
    };
    // Loads the year from the table at every call, so it shows what is stored and not what the
    // card holds in memory.
    auto kindOfMonday = [&] {
        const PatternYear stored = LoadPersonCalendar(*yd, firm, int(id), 2004);
        return stored.days[size_t(stored.indexOf(monday))].TypDnia;
    };
    {
        // Cancelling after a day edit asks and leaves the table alone.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            editMonday(f);
            // The card is closed by its own button here, as in use, so the question about
            // abandoning the input has to appear and be answered with Yes.
            f.btnAnuluj->click();
        });
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(kindOfMonday(), pdkWorking);
    }
    // The card is freed and the employee selected again, so the second round begins from the
    // stored working day and not from the abandoned edit.
    test::freeCard();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        editMonday(f);
        // StoreCalendar writes the days and clears the flag while the card is still open. The
        // holiday is therefore in the table before the card is cancelled.
        f.StoreCalendar();
        EXPECT_FALSE(f.CalendarModified);
        EXPECT_EQ(kindOfMonday(), pdkHoliday);
        EXPECT_EQ(days(id), 366);
        f.pgcPerson->setCurrentWidget(f.tsKalendarz);
        test::keepScreenshot(&f, QStringLiteral("card_kalendarz"));
        f.pgcPerson->setCurrentWidget(f.tsNieobecnosci);
        test::keepScreenshot(&f, QStringLiteral("card_nieobecnosci"));
        return ui::ModalResult::Cancel;
    });
}

} // namespace
