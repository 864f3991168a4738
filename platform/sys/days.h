#pragma once

#include <QDate>
#include <QDateTime>

// Day arithmetic of the stored date-time numbers: a date is a serial day
// number with day 0 = 1899-12-30, and a moment is a double whose whole part is
// the day and whose fraction is the time of day. Before day 0 the serial is
// negative while the fraction still counts forward from midnight: -1.25 is
// 1899-12-29 06:00. Years run from 1 to 9999; a serial outside that range
// throws sys::OverflowError. Functions that take a QDate throw sys::FormatError
// for an invalid (null) one.
namespace sys {

int toSerial(const QDate& date);
// Uses the wall-clock date and time of the value, whatever its time spec.
double toSerial(const QDateTime& moment);
QDate dateFromSerial(int serial);
// The serial is first rounded to a whole millisecond (ties to even), so a
// value a hair below midnight is the next day's 00:00:00.000. The result is
// in local time.
QDateTime dateTimeFromSerial(double serial);

// The local date-time of a wall-clock date and time, as QDateTime(date, time);
// each thread keeps those it built, because building one costs the C
// library's zone lookup (a file check) while the moments a program uses repeat.
QDateTime localDateTime(const QDate& date, const QTime& time = QTime(0, 0));

// The date, or sys::FormatError naming the year, month and day when no such
// date exists (2023-02-31, month 13, year 0).
QDate encodeDate(int year, int month, int day);

// Moves by whole months; a day past the end of the target month becomes its
// last day (2024-01-31 + 1 = 2024-02-29). Negative counts move back.
QDate incMonth(const QDate& date, int months = 1);

// 1 = Sunday, 2 = Monday … 7 = Saturday: the numbering the program's tables and
// day-of-week rules use.
int dayOfWeek(const QDate& date);
// 1 = Monday … 7 = Sunday.
int isoDayOfWeek(const QDate& date);

// Whole days between two dates or moments, never negative. For moments a part
// of a day does not count (2024-01-01 12:00 to 2024-01-02 11:59 is 0).
int daysBetween(const QDate& a, const QDate& b);
int daysBetween(const QDateTime& a, const QDateTime& b);

bool isLeapYear(int year);
// sys::FormatError for a month outside 1-12.
int daysInMonth(int year, int month);
QDate startOfMonth(const QDate& date);
QDate endOfMonth(const QDate& date);

} // namespace sys
