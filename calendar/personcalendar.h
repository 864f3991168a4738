#pragma once

#include "calendar/calendarpattern.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Session;
} // namespace db

// An employee's calendar of a year (f0007Y&D of the firm): one row per day
// with the same fields as a pattern's days, IDPracownika holding the
// employee's Id. The rows of an employee and year are read in day order, and
// the card's grid and its write-back address days by their position in that
// order. Storage and the rules of the card's "Kalendarz" and "Nieobecności"
// tabs live here, free of widgets, so that the creation of many employees'
// calendars runs the same code.

// A calendar of `rows` rows of year `year` is damaged when it is not empty
// and holds fewer than 364 rows or more than the days of the year (every
// year divisible by 4 counts as a leap year).
bool IsCalendarDamaged(int rows, int year);

// "Kalendarz pracownika uległ uszkodzeniu. ..." with its line breaks.
QString DamagedCalendarText();

// The rows of the employee's calendar of `year`: TimeIn not before 1 January
// and TimeOut before 1 January of the next year.
int CountPersonCalendar(db::Session& session, const QString& firmFolder, int personId, int year);

// The employee's calendar of `year`, in day order (IDPracownika = personId).
PatternYear LoadPersonCalendar(
    db::Session& session, const QString& firmFolder, int personId, int year);

// A calendar pattern (d0004Y&D) by which an employee's calendar can be made.
struct CalendarPatternName {
    int ID_KEY = 0;
    QString NazwaWzoruKalendarza;
};

// Gives employees the days of `pattern` (a loaded pattern year) through one
// prepared insert, the days' times formatted once for all employees.
class PersonCalendarWriter {
public:
    PersonCalendarWriter(
        db::Session& session, const QString& firmFolder, const PatternYear& pattern);

    // All days for one employee in one transaction, or on a failure none.
    // `onDay` runs after each day written (progress); it may be empty.
    // Returns the number of days written. Inside an open transaction it
    // becomes part of it.
    int write(int personId, const std::function<void()>& onDay = {});

private:
    struct Day {
        QByteArray timeIn;
        QByteArray timeOut;
        int kind = 0;
    };
    db::Session& session_;
    QString sql_;
    std::vector<Day> days_;
};

// One employee's calendar through PersonCalendarWriter.
int CreatePersonCalendar(db::Session& session, const QString& firmFolder, int personId,
    const PatternYear& pattern, const std::function<void()>& onDay = {});

// Deletes the employee's calendar of `year` in one statement; returns the
// number of rows deleted.
int DeletePersonCalendar(db::Session& session, const QString& firmFolder, int personId, int year);

// Writes `memory` back over the employee's stored days of its year by
// position: the n-th stored row (in day order) takes TimeIn, TimeOut and
// TypDnia of memory.days[n]. Stops at the end of the shorter of the two. One
// transaction: all rows or none. Returns the number of rows written.
int WritePersonCalendar(
    db::Session& session, const QString& firmFolder, int personId, const PatternYear& memory);

// ---- absences on the calendar ----

// An absence part as the calendar tabs see it: its period, its kind
// (TypDnia of F0011Y&D) and the picture code (Obrazek) of its reason.
struct AbsenceSpan {
    QDate TimeIn;
    QDate TimeOut;
    int TypDnia = 0;
    qint64 Obrazek = 0;
};

// The employee's absence parts with the picture codes of their reasons
// (TypNb against Typ_Nieobecnosci of d0009Y&D; 0 without a reason).
std::vector<AbsenceSpan> LoadPersonAbsences(
    db::Session& session, const QString& firmFolder, const QString& dictionaryFolder, int personId);

// Clips [timeIn, timeOut] to 1 January .. 31 December of `year`; false when
// nothing of it lies in the year.
bool ClipToWorkingYear(QDate& timeIn, QDate& timeOut, int year);

struct SickDayCount {
    int sick = 0; // kinds 1, 2, 12, 13, 14, 16, 22
    int leave = 0; // kind 3
};

// The days of the absences that lie in `year`, by kind.
SickDayCount CountSickDays(const std::vector<AbsenceSpan>& absences, int year);

// The picture code of an absence reason read as four bytes, lowest first.
struct ObrazekCode {
    int fill = 0; // palette entry (byte + 2)
    int hatch = 0; // palette entry (byte + 2)
    int digits = 0; // palette entry (byte + 2)
    int style = 0; // 0 none, 1 horizontal, 2 vertical, 3 forward diagonal,
                   // 4 backward diagonal, 5 cross, 6 diagonal cross
    static ObrazekCode decode(qint64 obrazek);
};

// One cell of the three-month grid: the day (null for an empty cell), the
// picture code of the absence covering it (0 for none), whether an absence
// covers it, the palette entry of its background and its column (0 Monday ..
// 6 Sunday) and row (from 1).
struct PictureCell {
    QDate DATA;
    qint64 Selected = 0;
    // Kept apart from Selected: a reason without a picture code (0) still
    // covers its days, and a new absence must not overlap it.
    bool Covered = false;
    int KOLORTLA = 17;
    int XPOS = 0;
    int YPOS = 1;
};

// The three-month grid of the "Nieobecności" tab: the month before the shown
// month, the shown month and the month after it, a week per row, Monday
// first, 14 rows; and the marking of a new absence's days on it.
class ThreeMonthPicture {
public:
    static constexpr int OriginX = 20;
    static constexpr int OriginY = 20;
    static constexpr int CellWidth = 23;
    static constexpr int CellHeight = 19;
    static constexpr int Rows = 14;

    int ShownMonth = 1;
    int ShownYear = 2000;
    QDate WindowFirst;
    QDate WindowLast;
    std::vector<PictureCell> cells;

    // Shows `month` of `year`: the window runs from the first day of the
    // month before it to the last day of the month after it; the cells are
    // rebuilt with nothing selected and any marking forgotten.
    void SetThreeMonthWindow(int month, int year);
    // Moves the shown month by `months` (-1 or 1), across years.
    void moveMonth(int months);
    // Sets Selected of every day covered by an absence to its picture code.
    void markAbsences(const std::vector<AbsenceSpan>& absences);

    // The cell under a point of the grid, -1 outside it.
    int cellAt(const QPoint& point) const;
    // The rectangle of a cell.
    static QRect cellRect(int xpos, int ypos);

    // Marking: the first click marks a free day and fixes the free range
    // around it; later clicks within the range stretch the period. False
    // (and nothing changed) for a click the rules refuse.
    bool markDay(int index);
    void clearMarking();
    bool firstMarked() const { return firstMarked_; }
    QDate MarkedIn;
    QDate MarkedOut;
    QDate RangeLow;
    QDate RangeHigh;

private:
    bool free(int index) const;
    bool firstMarked_ = false;
};

// "Nie można zaznaczyć tego dnia"
extern const QString CannotMarkDayText;

// ---- employees' calendars ----

enum CalendarFlags : int {
    cfReplace = 1, // delete the employee's days of the year before copying
    cfEmployedInYear = 2, // only employees employed in the year
};

// An employee employed in `year`: hired on or before 31 December and not
// released before 1 January; an empty date passes.
bool EmployedInYear(const QDate& hired, const QDate& released, int year);

// The firm's active employees (Etat, not archived) employed in `year` whose
// calendar has no day of the year, as a run stopped half-way leaves them.
int EmployeesWithoutCalendar(db::Session& session, const QString& firmFolder, int year);

// The pattern's days of `year`, after checking that the pattern exists and
// has a day in the year; the errors are Polish PlainErrors naming the key, or
// the pattern and year, and nothing is written before them.
PatternYear CheckedPatternYear(
    db::Session& session, const QString& dictionaryFolder, int patternKey, int year);

// The patterns with a day whose TimeIn falls in [first, next), sorted by name the
// Polish way. An employee's calendar of a year is made by a pattern that has the
// year's 1 January; the new-year wizard offers every pattern with a day in the year.
std::vector<CalendarPatternName> PatternsOfYear(
    db::Session& session, const QString& dictionaryFolder, const QDate& first, const QDate& next);

// Copies a checked pattern year into employees' calendars of the firm.
class EmployeeCalendarCopy {
public:
    EmployeeCalendarCopy(
        db::Session& session, const QString& firmFolder, const PatternYear& pattern, int flags);

    // One transaction: with cfReplace the employee's days of the year are
    // deleted and the pattern copied, or on a failure his old days stay;
    // without it an employee with a day in the year is skipped. True when a
    // calendar was created.
    bool CreateForEmployee(int employeeId);

private:
    db::Session& session_;
    QString firm_;
    int year_;
    int flags_;
    PersonCalendarWriter writer_;
};
