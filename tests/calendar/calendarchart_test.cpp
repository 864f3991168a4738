/*
 * Drives the calendar chart as a user would, with mouse events, button clicks and typed hours, and
 * checks what the labels, the drawn picture and the year's data hold afterwards. The fixture
 * builds a pattern year and hands the chart a pointer to it, so edits made through the chart can
 * be read straight from the year. Dates lead to grid points through the cell size, and to days
 * through the index the year gives them. The last tests need no chart: they check how the weekly
 * hours and the movable holidays fill in the fields that depend on them.
 */
#include "calendar/calendarchart.h"
#include "common/globvar.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/maskedit.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The chart of 2023 (Monday to Friday at 8 hours, Easter on 9 April) on screen.
class ChartTest : public ::testing::Test {
protected:
    ChartTest()
        : year(BuildPatternYear(1, 2023, WeekHours::MondayToFriday(),
            {QDate(2023, 4, 9), CorpusChristiOf(QDate(2023, 4, 9))}))
    {
        chart.setCalendar(&year);
        chart.show();
    }

    // Columns are days and rows are months, both counted from 0: 11 April lies 10 cell widths to
    // the right and 3 cell heights down, plus half a cell each way. The point is in the grid's own
    // coordinates.
    static QPoint centreOf(const QDate& date)
    {
        return {(date.day() - 1) * CalendarCellWidth + CalendarCellWidth / 2,
            (date.month() - 1) * CalendarCellHeight + CalendarCellHeight / 2};
    }
    // sendEvent delivers the move to the grid before it returns, so the labels can be read on the
    // next line without running an event loop.
    void hover(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, at, chart.Grid->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart.Grid, &move);
    }
    void doubleClick(const QPoint& at, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent click(QEvent::MouseButtonDblClick, at, chart.Grid->mapToGlobal(at), button,
            button, modifiers);
        QCoreApplication::sendEvent(chart.Grid, &click);
    }
    // The texts come in the order weekday, hours, date, kind of day; the expected lists must keep
    // it.
    QStringList panel() const
    {
        return {chart.lblDzienTygodnia->text(), chart.lblCzasPracy->text(), chart.lblData->text(),
            chart.lblRodzajDnia->text()};
    }
    // The colour inside a day's cell, clear of its number and border.
    QColor background(const QDate& date) const
    {
        const QRect cell = chart.Grid->cellOf(year.indexOf(date));
        return chart.Grid->picture().toImage().pixelColor(cell.left() + 14, cell.top() + 15);
    }
    // Gives the day itself, not a copy, so a test can edit it in place. The date must lie in the
    // fixture's year: indexOf gives -1 for others, which the cast would turn into a huge index.
    PatternDay& day(const QDate& date) { return year.days[size_t(year.indexOf(date))]; }

    // Declared before the chart, so it is destroyed after it: the chart works on this object
    // through a pointer.
    PatternYear year;
    CalendarChart chart;
};

TEST_F(ChartTest, HoverShowsTheDayUnderThePointer)
{
    // One row for each look of the panel. Hours follow the label on the working day only: Easter
    // Monday falls on a weekday with 8 hours, yet its hours stay blank.
    const struct {
        QDate date;
        QStringList texts;
    } cases[] = {
        {QDate(2023, 4, 11), {"Wtorek", "Czas pracy : 08:00", "11-04-2023", "Dzień pracy"}},
        {QDate(2023, 4, 10), {"Poniedziałek", "Czas pracy : ", "10-04-2023", "Dzień świąteczny"}},
        {QDate(2023, 4, 15), {"Sobota", "Czas pracy : ", "15-04-2023", "Dzień wolny od pracy"}},
        {QDate(2023, 12, 31), {"Niedziela", "Czas pracy : ", "31-12-2023", "Dzień wolny od pracy"}},
    };
    for (const auto& c : cases) {
        hover(centreOf(c.date));
        EXPECT_EQ(panel(), c.texts) << c.date.toString().toStdString();
    }
    EXPECT_EQ(chart.lblRok->text(), QStringLiteral("2023"));
}

// The grid has 31 columns for each month, so short months leave cells that belong to no day. Those
// cells, and points outside the twelve rows, must give -1 and not the index of a neighbouring day.
TEST_F(ChartTest, CellsWithoutADateHoldNoDay)
{
    CalendarGrid& grid = *chart.Grid;
    EXPECT_EQ(grid.dayAt(centreOf(QDate(2023, 2, 28))), year.indexOf(QDate(2023, 2, 28)));
    EXPECT_EQ(grid.dayAt({29 * CalendarCellWidth + 3, 1 * CalendarCellHeight + 3}), -1); // 30 Feb
    EXPECT_EQ(grid.dayAt({28 * CalendarCellWidth + 3, 1 * CalendarCellHeight + 3}), -1); // 29 Feb
    EXPECT_EQ(grid.dayAt({30 * CalendarCellWidth + 3, 3 * CalendarCellHeight + 3}), -1); // 31 Apr
    EXPECT_EQ(grid.dayAt({3, 12 * CalendarCellHeight + 3}), -1);
    EXPECT_EQ(grid.dayAt({-1, 3}), -1);

    // A real day is shown first, so that the four empty texts prove the panel was cleared and not
    // merely never filled.
    hover(centreOf(QDate(2023, 4, 11)));
    hover({29 * CalendarCellWidth + 3, 1 * CalendarCellHeight + 3});
    EXPECT_EQ(panel(), QStringList({"", "", "", ""}));
    doubleClick({29 * CalendarCellWidth + 3, 1 * CalendarCellHeight + 3});
    EXPECT_FALSE(chart.isEditing());

    PatternYear leap = BuildPatternYear(1, 2024, WeekHours::MondayToFriday(), {});
    chart.setCalendar(&leap);
    // The same point gave -1 for 2023. In a leap year it is 29 February, index 31 + 28 = 59
    // counted from 0.
    EXPECT_EQ(grid.dayAt({28 * CalendarCellWidth + 3, 1 * CalendarCellHeight + 3}), 59);
}

TEST_F(ChartTest, ColoursOfTheDays)
{
    EXPECT_EQ(background(QDate(2023, 4, 11)), QColor(192, 192, 192)); // working: silver
    EXPECT_EQ(background(QDate(2023, 4, 15)), QColor(0, 128, 128)); // Saturday: teal
    EXPECT_EQ(background(QDate(2023, 4, 16)), QColor(128, 0, 0)); // Sunday: maroon
    EXPECT_EQ(background(QDate(2023, 4, 10)), QColor(255, 0, 0)); // holiday: red
    // This edit goes to the data and not through the chart's editor, so the chart has to be told
    // to redraw.
    ApplyDayEdit(day(QDate(2023, 4, 14)), pdkFree, {});
    chart.refresh();
    EXPECT_EQ(background(QDate(2023, 4, 14)), QColor(0, 255, 255)); // free weekday: aqua
    // 30 February stays the silver background.
    EXPECT_EQ(chart.Grid->picture().toImage().pixelColor(
                  29 * CalendarCellWidth + 8, 1 * CalendarCellHeight + 8),
        QColor(192, 192, 192));
}

// Follows one edit from the double click to the stored day: what opens the editor, what the radio
// buttons do to the hours, and which signals are sent.
TEST_F(ChartTest, EditingADayFramesItAndStoresTheChange)
{
    QSignalSpy editing(&chart, &CalendarChart::editingChanged);
    QSignalSpy stored(&chart, &CalendarChart::dayStored);
    const QDate date(2023, 4, 14);
    // Only a plain left double click opens the editor; with Shift held or with the right button
    // nothing happens.
    doubleClick(centreOf(date), Qt::LeftButton, Qt::ShiftModifier);
    doubleClick(centreOf(date), Qt::RightButton);
    EXPECT_FALSE(chart.isEditing());

    doubleClick(centreOf(date));
    ASSERT_TRUE(chart.isEditing());
    EXPECT_EQ(chart.editedDay(), year.indexOf(date));
    EXPECT_EQ(chart.Grid->framedDay(), year.indexOf(date));
    EXPECT_TRUE(chart.gbEdycja->isVisible());
    EXPECT_FALSE(chart.gbInformacja->isVisible());
    EXPECT_TRUE(chart.rbDzienPracy->isChecked());
    EXPECT_EQ(chart.edtCzasPracy->value(), QStringLiteral("08:00"));
    EXPECT_TRUE(chart.edtCzasPracy->isEnabled());
    test::keepScreenshot(&chart, QStringLiteral("calendarchart_day_editor"));

    // Another day cannot be taken while one is being edited.
    EXPECT_FALSE(chart.EditDay(year.indexOf(QDate(2023, 4, 13))));

    // A free day has no hours to enter, so the field is emptied and locked. Going back to a
    // working day brings the day's own 08:00 back.
    chart.rbDzienWolny->click();
    EXPECT_FALSE(chart.edtCzasPracy->isEnabled());
    EXPECT_TRUE(chart.edtCzasPracy->value().isEmpty());
    chart.rbDzienPracy->click();
    EXPECT_EQ(chart.edtCzasPracy->value(), QStringLiteral("08:00"));
    chart.rbDzienWolny->click();
    chart.btnZapisz->click();

    EXPECT_FALSE(chart.isEditing());
    EXPECT_EQ(chart.Grid->framedDay(), -1);
    EXPECT_TRUE(chart.gbInformacja->isVisible());
    EXPECT_EQ(day(date).TypDnia, pdkFree);
    EXPECT_TRUE(day(date).Edited);
    // The day is free now but keeps its old end of 08:00: the emptied field does not overwrite the
    // time.
    EXPECT_EQ(day(date).TimeOut, QDateTime(date, QTime(8, 0)));
    EXPECT_EQ(background(date), QColor(0, 255, 255));
    EXPECT_EQ(chart.lblRodzajDnia->text(), QStringLiteral("Dzień wolny od pracy"));
    ASSERT_EQ(stored.count(), 1);
    EXPECT_TRUE(stored[0][0].toBool());
    // One signal for opening and one for closing. The refused double clicks and the refused
    // EditDay sent none.
    ASSERT_EQ(editing.count(), 2);
    EXPECT_TRUE(editing[0][0].toBool());
    EXPECT_FALSE(editing[1][0].toBool());
}

TEST_F(ChartTest, UnchangedOrClosedDaysStayAsTheyWere)
{
    QSignalSpy stored(&chart, &CalendarChart::dayStored);
    const QDate date(2023, 4, 13);
    // Taken before any editing and compared at the end, so a frame or colour left behind by either
    // round would show.
    const QImage before = chart.Grid->picture().toImage();

    ASSERT_TRUE(chart.EditDay(year.indexOf(date)));
    // Saving without a change closes the editor but neither marks the day as edited nor sends
    // dayStored.
    chart.btnZapisz->click();
    EXPECT_FALSE(day(date).Edited);

    // The second round does change the kind, then leaves by the close button, which must drop the
    // choice.
    ASSERT_TRUE(chart.EditDay(year.indexOf(date)));
    chart.rbDzienSwiateczny->click();
    chart.btnZamknij->click();
    EXPECT_FALSE(chart.isEditing());
    EXPECT_EQ(day(date).TypDnia, pdkWorking);
    EXPECT_EQ(chart.Grid->framedDay(), -1);
    EXPECT_EQ(chart.Grid->picture().toImage(), before);
    EXPECT_EQ(stored.count(), 0);
}

TEST_F(ChartTest, HoursThatAreNoTimeKeepTheEditorOpen)
{
    const QDate date(2023, 4, 13);
    ASSERT_TRUE(chart.EditDay(year.indexOf(date)));
    chart.edtCzasPracy->setValue(QStringLiteral("25:00"));
    test::MessageResponder boxes;
    // The expected message is registered before the click, because the box comes up while the
    // click is handled.
    boxes.expect(QStringLiteral("Nieprawidłowy czas pracy: \"25:00\""));
    chart.btnZapisz->click();
    EXPECT_TRUE(chart.isEditing());
    EXPECT_EQ(day(date).TimeOut, QDateTime(date, QTime(8, 0)));

    // The editor is still open on the same day, so correcting the hours and saving again is
    // enough.
    chart.edtCzasPracy->setValue(QStringLiteral("06:15"));
    chart.btnZapisz->click();
    EXPECT_FALSE(chart.isEditing());
    EXPECT_EQ(day(date).workingTimeText(), QStringLiteral("06:15"));
    EXPECT_TRUE(day(date).Edited);
}

// Leaving the Monday field copies its hours to the empty fields up to Friday and ticks Monday and
// the days it filled. Wednesday keeps its own 06:00 and stays unticked, as setting a value alone
// ticks nothing; the weekend is left out.
TEST(WeekHoursGroup, MondayHoursFillTheEmptyWeekdays)
{
    WeekHoursGroup group;
    group.edtCzas[2]->setValue(QStringLiteral("06:00"));
    group.edtCzas[0]->setValue(QStringLiteral("07:30"));
    group.MondayHoursExit();
    const WeekHours week = group.settings();
    const std::array<bool, 7> checked = {true, true, false, true, true, false, false};
    const std::array<QString, 7> hours
        = {QStringLiteral("07:30"), QStringLiteral("07:30"), QStringLiteral("06:00"),
            QStringLiteral("07:30"), QStringLiteral("07:30"), QString(), QString()};
    EXPECT_EQ(week.checked, checked);
    EXPECT_EQ(week.hours, hours);

    // With no Monday hours there is nothing to copy, so no day gets ticked. Leaving the Tuesday
    // field concerns Tuesday alone.
    WeekHoursGroup empty;
    empty.MondayHoursExit();
    EXPECT_EQ(empty.settings().checked, (std::array<bool, 7>{}));
    empty.edtCzas[1]->setValue(QStringLiteral("04:00"));
    empty.TuesdayHoursExit();
    EXPECT_TRUE(empty.chbDni[1]->isChecked());
    EXPECT_FALSE(empty.chbDni[0]->isChecked());
}

TEST(WeekHoursGroup, StandardWeekAndItsSwitch)
{
    WeekHoursGroup group;
    group.SetStandardWeek();
    const WeekHours week = group.settings();
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(week.checked[i], i < 5) << i;
        EXPECT_EQ(week.hours[i], i < 5 ? QStringLiteral("08:00") : QString()) << i;
    }
    // Switching off only locks the fields; the hours and ticks in them survive for when it is
    // switched on again.
    group.chbStandardowe->setChecked(false);
    EXPECT_FALSE(group.chbDni[0]->isEnabled());
    EXPECT_FALSE(group.edtCzas[6]->isEnabled());
    // The switch takes no part in building: the ticked days stay ticked.
    EXPECT_EQ(group.settings().checked, week.checked);
    group.chbStandardowe->setChecked(true);
    EXPECT_TRUE(group.edtCzas[6]->isEnabled());
}

TEST(MovableHolidaysGroup, CorpusChristiFollowsEaster)
{
    MovableHolidaysGroup group;
    group.SetEaster(QDate(2023, 4, 9));
    EXPECT_EQ(group.edtBozeCialo->date(), QDate(2023, 6, 8));
    EXPECT_EQ(group.holidays().easter, QDate(2023, 4, 9));
    // An invalid Easter must clear the date derived from the previous one, or 8 June would remain
    // without an Easter to justify it.
    group.SetEaster(QDate());
    EXPECT_FALSE(group.holidays().corpusChristi.isValid());
}

} // namespace
