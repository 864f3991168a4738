#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

// The value rules of the expression language, shared by the evaluator, the
// aggregates and the dataset layer's locate. Values are QVariant: null (invalid
// or null variant), integers (any integral type, computed as qint64), decimals
// (double; other types that convert to double count as decimals), QString,
// QDate, QDateTime, bool. Errors are EvaluationError with position 0.
namespace expr {

enum class ValueType { Null, Bool, Integer, Decimal, String, Date, DateTime, Other };

ValueType valueType(const QVariant& value);

// Whether the variant holds an integral type of any width or sign (not bool),
// null or not.
bool isIntegral(const QVariant& value);

// Three-way comparison (<0, 0, >0) of two non-null values:
// - numbers with numbers (a bool counts as 0/1), qint64 exactly, else as double;
// - texts with texts: exact or, with caseInsensitive, ignoring case ("łódź"
//   equals "ŁÓDŹ") for equality; ordered the Polish way;
// - dates and date-times with each other (a date is its midnight), and with a
//   text that reads as a date (see readDate);
// - a text with a number when the text reads as a number.
// Anything else throws "niezgodne typy". With forEquality the order of unequal
// texts is not computed (only 0 / non-0 is meaningful), which is cheaper.
int compareValues(const QVariant& left, const QVariant& right, bool caseInsensitive = false,
    bool forEquality = false);

// Prefix match of a partial compare: value's text begins with prefix.
bool startsWith(const QVariant& value, QStringView prefix, bool caseInsensitive);

// Reads "yyyy-mm-dd", "dd-mm-yyyy" or "dd.mm.yyyy" (one- or two-digit day and
// month), optionally followed by a blank or 'T' and "hh:mm[:ss[.zzz]]". Gives a
// QDate, or a QDateTime when a time is present; nullopt when the text is no date.
std::optional<QVariant> readDate(QStringView text);

// The value as text: integers plainly, decimals with up to 15 significant
// digits and a decimal comma, dates "yyyy-MM-dd", date-times "yyyy-MM-dd
// hh:mm:ss", bools "True"/"False", null empty.
QString toText(const QVariant& value);

// Truth of a filter result: null false, bool itself, numbers non-zero, texts
// other than "", "0" and "false" (any case), valid dates.
bool isTrue(const QVariant& value);

// Arithmetic; a null operand gives null. Integers stay integers until they
// overflow. '+' also joins texts and adds days to a date or date-time; '-'
// subtracts days from them, and of two dates gives the days between (an integer
// for dates, a decimal for date-times). Division always gives a decimal and
// gives null for a zero divisor.
QVariant add(const QVariant& left, const QVariant& right);
QVariant subtract(const QVariant& left, const QVariant& right);
QVariant multiply(const QVariant& left, const QVariant& right);
QVariant divide(const QVariant& left, const QVariant& right);
QVariant negate(const QVariant& value);

// A string literal for filter text built from a user's value: in single
// quotes, quotes inside doubled, so the value can never end the literal early.
// A trailing '*' still acts as the partial-match wildcard under
// Options::partialCompare; callers that want an exact match of arbitrary text
// switch that option off.
QString quote(const QString& value);

} // namespace expr
