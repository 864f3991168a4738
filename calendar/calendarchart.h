#pragma once

#include "calendar/calendarpattern.h"
#include "platform/ui/button.h"

#include <QGroupBox>
#include <QPixmap>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace ui {
class DateEdit;
class MaskEdit;
} // namespace ui

// The widgets through which a user builds and changes the calendar pattern of
// a year: the weekly hours, the movable holidays and the yearly chart with its
// day panel. The new-year wizard and the pattern editor host them; the rules
// live in calendar/calendarpattern.h.

// The painted year: twelve rows (January on top) of 31 cells of
// CalendarCellWidth × CalendarCellHeight pixels, day d of month m in column
// d - 1 of row m - 1; cells without a date stay empty. The picture is drawn
// off-screen and copied in one step; the frame of the day being edited is
// drawn over the copy, so removing it repaints nothing.
class CalendarGrid : public QWidget {
    Q_OBJECT

public:
    explicit CalendarGrid(QWidget* parent = nullptr);

    // The year shown (owned by the host); nullptr shows an empty grid.
    void setCalendar(const PatternYear* year);
    // Draws the picture again after days changed.
    void refreshPicture();
    // The index of the day in the cell under `point`, -1 for none.
    int dayAt(const QPoint& point) const;
    // Frames a day in white, 2 pixels wide (-1: no frame).
    void setFramedDay(int index);
    int framedDay() const { return framed_; }
    // The cell of a day.
    QRect cellOf(int index) const;
    const QPixmap& picture() const { return picture_; }

    QSize sizeHint() const override;

signals:
    // The pointer moved over a cell: its day, or -1.
    void dayHovered(int index);
    // A double click with the left button and no modifier key on a day.
    void dayDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const PatternYear* year_ = nullptr;
    QPixmap picture_;
    int framed_ = -1;
};

// The chart of a year: the year, the grid, the legend and the day panel. The
// panel shows the day under the pointer ("Informacja o dniu pracy"); a double
// click on a day, while none is being edited, opens the day editor in its
// place, whose "&Zapisz" applies the change through ApplyDayEdit and whose
// "Za&mknij" leaves the day as it was.
class CalendarChart : public QWidget {
    Q_OBJECT

public:
    explicit CalendarChart(QWidget* parent = nullptr);

    QLabel* lblRok;
    CalendarGrid* Grid;
    QGroupBox* gbInformacja;
    QLabel* lblDzienTygodnia;
    QLabel* lblCzasPracy;
    QLabel* lblData;
    QLabel* lblRodzajDnia;
    QGroupBox* gbEdycja;
    ui::MaskEdit* edtCzasPracy;
    QRadioButton* rbDzienPracy;
    QRadioButton* rbDzienWolny;
    QRadioButton* rbDzienSwiateczny;
    ui::Button* btnZapisz;
    ui::Button* btnZamknij;

    // The year shown and changed (owned by the host), or nullptr; closes the
    // day editor and clears the day panel.
    void setCalendar(PatternYear* year);
    PatternYear* calendar() const { return year_; }
    // Redraws after the host changed the days.
    void refresh();

    bool isEditing() const { return editing_; }
    int editedDay() const { return editing_ ? editIndex_ : -1; }

    // Fills the day panel with a day (an index without a day clears it).
    void ShowDay(int index);
    // Opens the day editor on a day; false when a day is being edited already
    // or there is no such day.
    bool EditDay(int index);
    void btnZapiszClick();
    void btnZamknijClick();
    void ClearDayPanel();

signals:
    // The day editor opened or closed: hosts lock their navigation meanwhile.
    void editingChanged(bool editing);
    // "&Zapisz" wrote a day; `changed` when its kind or hours changed (it is
    // marked Edited), not only its start moved to midnight.
    void dayStored(bool changed);

private:
    int chosenKind() const;
    void kindChosen();
    void endEdit();

    PatternYear* year_ = nullptr;
    bool editing_ = false;
    int editIndex_ = -1;
};

// "Dni i godziny pracy standardowe": per weekday (Monday first) a check box
// and the working time (mask "!90:00;1;_"). Leaving Monday's hours with a value
// ticks Monday and every Tuesday to Friday whose hours are empty and gives
// those Monday's hours; leaving Tuesday's hours with a value ticks Tuesday.
class WeekHoursGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit WeekHoursGroup(QWidget* parent = nullptr);

    // "Standardowe godziny pracy": enables the days (white edits) or disables
    // them (silver edits); it takes no part in building. Hidden unless a host
    // shows it.
    QCheckBox* chbStandardowe;
    std::array<QCheckBox*, 7> chbDni{};
    std::array<ui::MaskEdit*, 7> edtCzas{};

    WeekHours settings() const;
    // Monday ticked with "08:00" and the Monday rule applied: Monday to Friday
    // at 8 hours, free weekends.
    void SetStandardWeek();
    void MondayHoursExit();
    void TuesdayHoursExit();
    void chbStandardoweClick();
};

// "Proszę uzupełnić datę ruchomych świąt :": Easter Sunday and Corpus
// Christi. Changing Easter sets Corpus Christi 60 days later.
class MovableHolidaysGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit MovableHolidaysGroup(QWidget* parent = nullptr);

    ui::DateEdit* edtWielkanoc;
    ui::DateEdit* edtBozeCialo;

    MovableHolidays holidays() const;
    // Sets Easter and, from it, Corpus Christi.
    void SetEaster(const QDate& easter);
    void EasterExit();
};
