#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class Session;
} // namespace db

// The calendar pattern of a year: a named pattern (d0004Y&D) whose days of a
// year lie in d0005Y&D, one row per day. Employees' calendars are copied from
// it and the monthly working-day counts of the year derive from it. This unit
// builds a year from the weekly working hours and the public holidays, applies
// a change of one day, counts the working days per month and replaces a
// pattern's stored days of one year. The new-year wizard and the pattern
// editor both work through it, so both know one holiday rule.

// TypDnia of a day.
enum PatternDayKind : int {
    pdkWorking = 0,
    pdkFree = 1,
    pdkHoliday = 2,
};

// One day of a pattern. For a working day TimeIn is the day at 00:00 and
// TimeOut the day plus the working time, so TimeOut - TimeIn is the working
// time; a free day or holiday built from the weekly settings runs from 00:00
// to 23:59. A holiday on a working weekday keeps that weekday's hours.
struct PatternDay {
    QDateTime TimeIn;
    QDateTime TimeOut;
    int TypDnia = pdkFree;
    // Changed by hand; never stored.
    bool Edited = false;

    QDate date() const { return TimeIn.date(); }
    // TimeOut - TimeIn as "hh:mm".
    QString workingTimeText() const;
};

// The days of one year of one pattern, in date order, one per day, so that
// days[n - 1] is day n of the year.
struct PatternYear {
    int IDPracownika = 0; // the pattern's key
    int Rok = 0;
    std::vector<PatternDay> days;

    bool isEmpty() const { return days.empty(); }
    // The index of the day on `date`, -1 when the year holds none.
    int indexOf(const QDate& date) const;
};

// The weekly settings, Monday first ("Pn", "Wt", "Śr", "Cz", "Pt", "So", "N"):
// a ticked weekday is a working day with the hours of its edit ("hh:mm").
struct WeekHours {
    std::array<bool, 7> checked{};
    std::array<QString, 7> hours{};

    // Monday to Friday at `hours`, the weekend free: the standard pattern.
    static WeekHours MondayToFriday(const QString& hours = QStringLiteral("08:00"));
};

// The day short names of WeekHours, Monday first.
extern const std::array<QString, 7> WeekDayCaptions;

// The movable holidays as entered; an empty date is no holiday.
struct MovableHolidays {
    QDate easter;
    QDate corpusChristi;
};

// Corpus Christi falls 60 days after Easter Sunday; an empty Easter gives an empty date.
QDate CorpusChristiOf(const QDate& easter);
// Easter Sunday of a Gregorian year.
QDate EasterSunday(int year);

// The public holidays: 1 January; 6 January from 2011; 1 May; 3 May;
// 15 August; 1 November; 11 November; 12 November in 2018 only; 24 December
// from 2025; 25 and 26 December; Easter Sunday and the day after it, and
// Corpus Christi, as entered.
bool IsPublicHoliday(const QDate& day, const MovableHolidays& movable);

// A working time typed as "hh:mm" (or "h:mm", as the hours mask leaves a
// leading blank), 00:00 to 23:59; nullopt for anything else, the empty text included.
std::optional<QTime> ParseWorkingTime(const QString& text);

// Why the settings cannot build year `year`: the hours of a ticked weekday
// that are no "hh:mm" up to 23:59, or an Easter date that is no Sunday of the
// year. Empty when they can.
QString PatternInputError(int year, const WeekHours& week, const MovableHolidays& movable);

// The days of `year` for pattern `patternKey`: by the weekday a ticked day is
// a working day with its hours, any other a free day; then the public
// holidays become holidays, keeping their times. Throws sys::FormatError with
// PatternInputError's text, building nothing, when the settings are wrong.
PatternYear BuildPatternYear(
    int patternKey, int year, const WeekHours& week, const MovableHolidays& movable);

// What a change of one day did.
struct DayEditResult {
    // The day was written (its kind or hours changed, or its start was not midnight).
    bool stored = false;
    // Its kind or hours changed: the day is marked Edited and the chart must be redrawn.
    bool changed = false;
};

// Gives `day` the kind and, for a working day, the hours typed ("hh:mm").
// Hours typed for a free day or holiday are ignored and the day keeps its end
// time; empty hours keep the end time too. The day changes when its kind or
// its hours as "hh:mm" differ; then (or when its start is not midnight) it
// starts at midnight and ends at the new end. Hours that are no "hh:mm" up to
// 23:59 throw sys::FormatError and leave the day alone.
DayEditResult ApplyDayEdit(PatternDay& day, int newKind, const QString& hours);

// Working days per month, January first: each working day adds 1 to its
// month, each holiday on a Saturday takes 1 away (the working time of the
// week shrinks by a day), a holiday on a Sunday changes nothing.
std::array<int, 12> MonthWorkingDays(const PatternYear& year);

// The constants-row fields RoboDniStyczen .. RoboDniGrudzien.
extern const std::array<QString, 12> RoboDniFields;

// Writes the counts into the year's constants row (d0013Y&D), which is put
// into edit state when it is browsed; the caller posts it.
void StoreMonthWorkingDays(db::Dataset& constants, const std::array<int, 12>& counts);

// The pattern's stored days of `year` from d0005Y&D of `folder`: the rows of
// the pattern whose TimeIn is not before 1 January and whose TimeOut is
// before 1 January of the next year, in date order.
PatternYear LoadPatternYear(db::Session& session, const QString& folder, int patternKey, int year);

// Replaces the pattern's stored days of `year` (the rows LoadPatternYear
// reads) with `days`, in one transaction through one prepared insert, so a
// failure keeps the old days. Inside an open transaction it becomes part of
// it. Every day must lie in the year (sys::Error otherwise, nothing written).
void ReplacePatternYear(db::Session& session, const QString& folder, int patternKey, int year,
    const std::vector<PatternDay>& days);
