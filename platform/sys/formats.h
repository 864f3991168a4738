#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Polish number and date texts as the program writes and reads them,
// with fixed settings that never depend on the machine's locale: date
// separator "-", short and long date format "dd-mm-yyyy", time separator ":",
// decimal separator "," and thousands separator " " (a plain U+0020 space).
namespace sys {

inline constexpr char ShortDateFormat[] = "dd-mm-yyyy";

// Month names, 1 = January: "styczeń" … "grudzień" and "sty" … "gru".
QString longMonthName(int month);
QString shortMonthName(int month);
// Day names numbered as dayOfWeek() in days.h: 1 = Sunday … 7 = Saturday.
QString longDayName(int sundayFirstDay);
QString shortDayName(int sundayFirstDay);

// Date and time pictures. Letters are case-insensitive:
//   d, dd        day, without and with a leading zero
//   ddd, dddd    day name, short ("Pn") and long ("poniedziałek")
//   ddddd        the short date format, dddddd the long one (both "dd-mm-yyyy")
//   m, mm        month; straight after an hour (h, hh, with only non-letters
//                between, as in "hh:mm") they are minutes instead
//   mmm, mmmm    month name, short ("sty") and long ("styczeń")
//   yy, yyyy     year as two and as four digits (y is yy, yyy is yyyy)
//   h, hh        hour 0-23; n, nn minutes; s, ss seconds; z, zzz milliseconds
//   t, tt        the short ("hh:nn") and long ("hh:nn:ss") time format
//   c            the short date, then " " and the long time unless it is 00:00:00
//   /            the date separator "-";  :  the time separator ":"
//   "…" or '…'   literal text; any other character is copied as it is.
// Twelve-hour clocks (am/pm) are not supported. An invalid date or date-time
// formats as an empty text.
QString formatDate(
    const QDate& date, const QString& pattern = QString::fromLatin1(ShortDateFormat));
QString formatDateTime(const QDateTime& moment, const QString& pattern);

// Reads text written with the same pictures (ddd/dddd, c and t are not
// readable). Surrounding white space is ignored; literals must match. A
// numeric field followed by a separator or the end takes one digit up to its
// full width ("1-2-2024" reads with "dd-mm-yyyy"); one that touches another
// field with no separator between takes exactly its width ("yyyymmdd"). A year written with one
// or two digits is placed in the century that puts it within 50 years of the
// clock's year (sys::today()); a year missing from the picture is that year,
// a missing month or day is 1, missing time fields are 0. Text that does not
// match, or a date or time that does not exist (31-02-2023), throws
// sys::FormatError quoting the text.
QDate parseDate(const QString& text, const QString& pattern = QString::fromLatin1(ShortDateFormat));
QDateTime parseDateTime(const QString& text, const QString& pattern);

// Number pictures of formatFloat:
//   0   a digit that is always printed;  #  a digit printed when significant
//   .   position of the decimal separator (printed as ","), only when
//       decimals follow it
//   ,   anywhere in the integer part: group the integer digits by three with
//       a space; the comma itself prints nothing
//   "…" or '…' literal text; any other character (" zł") is copied
//   ;   separates the sections for positive;negative;zero values. The negative
//       section prints no minus sign of its own; an empty or missing
//       section falls back to the first, which prints "-" before everything
//       else for a negative value.
// Integer digits beyond the placeholders print at the first one. The double
// is first taken to 15 significant decimal digits (so that 2.675, held as
// 2.67499999…, counts as 2.675) and those digits are rounded half away from zero
// to the picture's decimals, so 2.675 gives "2,68" with "0.00". The section is
// chosen before that rounding; a negative value that rounds to zero prints
// without a minus sign. An empty picture gives floatToStr(). NaN and infinities
// print as "NAN", "INF" and "-INF". Scientific pictures (E+00) are not
// supported: E is copied as a letter.
QString formatFloat(double value, const QString& picture);
// The same with the exact decimal digits of the amount.
QString formatCurr(Currency value, const QString& picture);

// The general conversion: up to 15 significant digits, no thousands
// separator, decimal comma; scientific form ("1,5E-7", "1E20") when the value
// has more than 15 integer digits or is below 0.00001.
QString floatToStr(double value);

// "1 234,56 zł" and "-1 234,56": two decimals rounded half away from zero on
// the exact amount, thousands grouped with a space.
QString formatMoney(Currency value);
QString formatAmount(Currency value);

// Reads a number written with a comma or a dot as the decimal separator,
// spaces (also no-break spaces) between groups of three integer digits and an
// optional leading "-" or "+"; surrounding white space is ignored. Empty text,
// a second separator ("12,3,4", "1.234,5"), misplaced spaces or any other
// character throw sys::FormatError quoting the text. parseDecimal gives the
// double nearest to the decimal value; parseCurrency gives the amount exactly,
// rounding digits past the fourth decimal half-to-even, and throws
// sys::OverflowError when it does not fit.
double parseDecimal(const QString& text);
Currency parseCurrency(const QString& text);

// The form of a noun that a count takes in Polish: `one` for 1 ("kalendarz"),
// `few` for counts ending in 2, 3 or 4 but not in 12, 13 or 14
// ("kalendarze"), `many` for the rest, 0 included ("kalendarzy"). A negative
// count takes the form of its absolute value.
QString pluralForm(qint64 count, const QString& one, const QString& few, const QString& many);
// The count, a space and the noun in that form: "1 kalendarz", "22 kalendarze",
// "5 kalendarzy".
QString countOf(qint64 count, const QString& one, const QString& few, const QString& many);

} // namespace sys
