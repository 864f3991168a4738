/*
 * Sorts QVariant values into ValueType kinds and builds comparison, text conversion, truth tests
 * and arithmetic on that sorting. An operation first calls valueType on its operands, settles
 * null, then tries the accepted pairs of kinds in order and throws EvaluationError when none fits.
 * Only after the kind is known do the small readers such as textOf, integerOf and momentOf take
 * the data out. Texts compared with dates or numbers are parsed first and then compared as those.
 * The only state kept between calls is a pair of collators per thread.
 */
#include "platform/expr/value.h"

#include "platform/expr/errors.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace expr {
namespace {

// Date-time arithmetic counts in days, so 0.5 stands for 43200000 ms, which is 12 hours.
constexpr double msecsPerDay = 86400000.0;

// Bool is left out on purpose of the callers: arithmetic and comparison with texts test this one,
// so true + 1 throws, while isNumeric lets true compare equal to 1.
bool isNumber(ValueType type)
{
    return type == ValueType::Integer || type == ValueType::Decimal;
}

// Numbers and bools, which compare as numbers.
bool isNumeric(ValueType type)
{
    return isNumber(type) || type == ValueType::Bool;
}

bool isDateLike(ValueType type)
{
    return type == ValueType::Date || type == ValueType::DateTime;
}

// The stored text without a copy; valid only for ValueType::String.
const QString& textOf(const QVariant& value)
{
    // The reference points into the variant, so it lives only as long as that variant does. The
    // cast is unchecked: any other stored type would be read as if it were a QString.
    return *static_cast<const QString*>(value.constData());
}

qint64 integerOf(const QVariant& value)
{
    // Gives the value for exact comparison and integer arithmetic; callers use it only for Integer
    // or Bool kinds, since a decimal would lose its fraction here.
    return value.typeId() == QMetaType::Bool ? (value.toBool() ? 1 : 0) : value.toLongLong();
}

double decimalOf(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool ? (value.toBool() ? 1.0 : 0.0) : value.toDouble();
}

// Gives the Polish names that the mismatch messages put in; Other falls out of the switch to the
// last return.
QString typeName(ValueType type)
{
    switch (type) {
    case ValueType::Null:
        return QStringLiteral("brak wartości");
    case ValueType::Bool:
        return QStringLiteral("wartość logiczna");
    case ValueType::Integer:
        return QStringLiteral("liczba całkowita");
    case ValueType::Decimal:
        return QStringLiteral("liczba");
    case ValueType::String:
        return QStringLiteral("tekst");
    case ValueType::Date:
        return QStringLiteral("data");
    case ValueType::DateTime:
        return QStringLiteral("data i czas");
    case ValueType::Other:
        break;
    }
    return QStringLiteral("wartość innego typu");
}

// Being noreturn, it can end compareValues without a return value after it.
[[noreturn]] void throwCompareMismatch(ValueType left, ValueType right)
{
    throw EvaluationError(
        QStringLiteral("nie można porównać wartości typu „%1” z wartością typu „%2”")
            .arg(typeName(left), typeName(right)));
}

[[noreturn]] void throwArithmeticMismatch(const char* op, ValueType left, ValueType right)
{
    throw EvaluationError(
        QStringLiteral("nie można wykonać działania „%1” na wartościach typu „%2” i „%3”")
            .arg(QLatin1String(op), typeName(left), typeName(right)));
}

template <typename T> int threeWay(T a, T b)
{
    // Subtracting the two tests gives -1, 0 or 1 and cannot overflow as a - b could: for 2 and 5
    // it is 0 - 1 = -1.
    return (a > b) - (a < b);
}

QCollator makeCollator(Qt::CaseSensitivity sensitivity)
{
    // The locale is fixed, so the order of texts does not follow the settings of the machine.
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(sensitivity);
    return collator;
}

// One collator per thread: collators are cheap to use but not to build, and
// sharing one between threads is not promised to be safe.
int collate(const QString& left, const QString& right, bool caseInsensitive)
{
    thread_local const QCollator sensitive = makeCollator(Qt::CaseSensitive);
    thread_local const QCollator insensitive = makeCollator(Qt::CaseInsensitive);
    return (caseInsensitive ? insensitive : sensitive).compare(left, right);
}

// A date or date-time split into parts, so that both kinds can be compared and subtracted in one
// way.
struct Moment {
    QDate date;
    QTime time;
};

Moment momentOf(const QVariant& value, ValueType type)
{
    if (type == ValueType::Date)
        return {value.toDate(), QTime(0, 0)};
    // Both parts are read as the value itself states them, without conversion to a common time
    // zone.
    const QDateTime dt = value.toDateTime();
    return {dt.date(), dt.time()};
}

// Turns a text into a date for compareValues. An unreadable text throws its own message here, so
// it does not reach the general mismatch error.
QVariant dateOfText(const QString& text)
{
    std::optional<QVariant> date = readDate(text);
    if (!date)
        throw EvaluationError(QStringLiteral("tekst „%1” nie jest datą").arg(text));
    return *date;
}

// Reads the text with a decimal point first and, if that fails, with commas turned into points. So
// "1,5" gives 1.5, while "1.234,5" becomes "1.234.5" and gives nullopt. Empty text gives nullopt
// too.
std::optional<double> numberOfText(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    double number = trimmed.toDouble(&ok);
    if (!ok)
        number = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Reads up to maxDigits digits at pos; -1 when there is none.
int readNumber(QStringView text, qsizetype& pos, int maxDigits, int* digits = nullptr)
{
    int value = 0;
    int count = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value; the limit of 128 keeps only ASCII ones. Digits past maxDigits stay unread, and the
    // caller then rejects them when it looks for a separator or the end.
    while (pos < text.size() && count < maxDigits && text[pos].isDigit()
        && text[pos].unicode() < 128) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++count;
    }
    if (digits)
        *digits = count;
    return count ? value : -1;
}

void skipBlanks(QStringView text, qsizetype& pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

} // namespace

bool isIntegral(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Decides the kind on which the other functions branch. Null has to be tested first, because
// isIntegral looks only at the type and would accept a null integer. An invalid QDate inside a
// non-null variant still counts as Date.
ValueType valueType(const QVariant& value)
{
    if (value.isNull())
        return ValueType::Null;
    if (isIntegral(value))
        return ValueType::Integer;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ValueType::Bool;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueType::Decimal;
    case QMetaType::QString:
        return ValueType::String;
    case QMetaType::QDate:
        return ValueType::Date;
    case QMetaType::QDateTime:
        return ValueType::DateTime;
    default:
        break;
    }
    if (QMetaType::hasRegisteredConverterFunction(value.metaType(), QMetaType::fromType<double>()))
        return ValueType::Decimal;
    return ValueType::Other;
}

int compareValues(
    const QVariant& left, const QVariant& right, bool caseInsensitive, bool forEquality)
{
    const ValueType lt = valueType(left);
    const ValueType rt = valueType(right);
    if (lt == ValueType::Null || rt == ValueType::Null)
        return threeWay(lt != ValueType::Null, rt != ValueType::Null);

    if (isNumeric(lt) && isNumeric(rt)) {
        // Two integers stay in qint64, since double cannot tell apart neighbours above 2^53, such
        // as 9007199254740992 and 9007199254740993.
        if (lt != ValueType::Decimal && rt != ValueType::Decimal)
            return threeWay(integerOf(left), integerOf(right));
        return threeWay(decimalOf(left), decimalOf(right));
    }
    if (lt == ValueType::String && rt == ValueType::String) {
        // QString::compare orders by character code, so its sign is not the Polish order: "ł"
        // comes after "z" here, but collate puts it between "l" and "m".
        if (forEquality)
            return QString::compare(textOf(left), textOf(right),
                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return collate(textOf(left), textOf(right), caseInsensitive);
    }
    // Dates are compared first and times only on the same day, with a plain date taken as 00:00.
    // So 2024-03-01 is less than 2024-03-01 08:00.
    if (isDateLike(lt) && isDateLike(rt)) {
        const Moment a = momentOf(left, lt);
        const Moment b = momentOf(right, rt);
        if (a.date != b.date)
            return a.date < b.date ? -1 : 1;
        return threeWay(a.time, b.time);
    }
    // The parsed text is a QDate or a QDateTime, so the second call ends in the date branch above
    // and goes no deeper.
    if (lt == ValueType::String && isDateLike(rt))
        return compareValues(dateOfText(textOf(left)), right);
    if (isDateLike(lt) && rt == ValueType::String)
        return compareValues(left, dateOfText(textOf(right)));
    // A text that is no number leaves this block without returning and reaches the mismatch error
    // at the end. A bool is not accepted here, so "1" against true throws as well.
    if (lt == ValueType::String && isNumber(rt)) {
        if (const auto number = numberOfText(textOf(left)))
            return rt == ValueType::Integer ? threeWay(*number, double(integerOf(right)))
                                            : threeWay(*number, decimalOf(right));
    }
    // Swaps the operands to reuse the branch above, then flips the sign to restore the order asked
    // for.
    if (isNumber(lt) && rt == ValueType::String)
        return -compareValues(right, left, caseInsensitive, forEquality);
    throwCompareMismatch(lt, rt);
}

// Values other than texts are matched against their toText form, so a date can match "2024-0" and
// the decimal 1.5 matches "1,". Texts are viewed in place without a copy.
bool startsWith(const QVariant& value, QStringView prefix, bool caseInsensitive)
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (valueType(value) == ValueType::String)
        return QStringView(textOf(value)).startsWith(prefix, cs);
    return toText(value).startsWith(prefix, cs);
}

// Walks the text once with pos, each step leaving it behind what was read, and gives up at the
// first thing that does not fit. Blanks around the whole text are allowed.
std::optional<QVariant> readDate(QStringView text)
{
    qsizetype pos = 0;
    skipBlanks(text, pos);
    int firstDigits = 0;
    int thirdDigits = 0;
    const int first = readNumber(text, pos, 4, &firstDigits);
    if (first < 0 || pos >= text.size())
        return std::nullopt;
    const QChar separator = text[pos];
    if (separator != QLatin1Char('-') && separator != QLatin1Char('.')
        && separator != QLatin1Char('/'))
        return std::nullopt;
    ++pos;
    const int second = readNumber(text, pos, 2);
    // Both separators must be the same, so "2024-03.05" is refused.
    if (second < 0 || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    const int third = readNumber(text, pos, 4, &thirdDigits);
    if (third < 0)
        return std::nullopt;

    // The number of digits decides which end is the year; the middle is the month either way.
    // "5.3.2024" has 1 and 4 digits and gives QDate(2024, 3, 5). With "05.03.24" neither case
    // applies, the date stays invalid and the result is nullopt.
    QDate date;
    if (firstDigits == 4 && thirdDigits <= 2)
        date = QDate(first, second, third);
    else if (firstDigits <= 2 && thirdDigits == 4)
        date = QDate(third, second, first);
    if (!date.isValid())
        return std::nullopt;

    // Remembers where the date ended, to tell whether blanks were skipped. With blanks the time
    // may start at once; without them a 'T' is required, so "2024-03-05x" is refused.
    const qsizetype afterDate = pos;
    skipBlanks(text, pos);
    if (pos == text.size())
        return QVariant(date);
    if (pos == afterDate && text[pos] == QLatin1Char('T'))
        ++pos;
    else if (pos == afterDate)
        return std::nullopt;

    const int hour = readNumber(text, pos, 2);
    if (hour < 0 || pos >= text.size() || text[pos] != QLatin1Char(':'))
        return std::nullopt;
    ++pos;
    const int minute = readNumber(text, pos, 2);
    // The trailing underscore keeps this apart from second, which holds the month.
    int second_ = 0;
    int msec = 0;
    if (minute < 0)
        return std::nullopt;
    if (pos < text.size() && text[pos] == QLatin1Char(':')) {
        ++pos;
        second_ = readNumber(text, pos, 2);
        if (second_ < 0)
            return std::nullopt;
        if (pos < text.size() && text[pos] == QLatin1Char('.')) {
            ++pos;
            int digits = 0;
            msec = readNumber(text, pos, 3, &digits);
            if (msec < 0)
                return std::nullopt;
            // Scales a short fraction to milliseconds: ".5" reads 5 with one digit and becomes 50,
            // then 500. A fourth digit stays unread and fails the end check below.
            for (; digits < 3; ++digits)
                msec *= 10;
        }
    }
    skipBlanks(text, pos);
    const QTime time(hour, minute, second_, msec);
    // QTime checks the ranges, so 24:00 or 10:60 gives nullopt, as does anything left after the
    // time.
    if (pos != text.size() || !time.isValid())
        return std::nullopt;
    return QVariant(QDateTime(date, time));
}

QString toText(const QVariant& value)
{
    switch (valueType(value)) {
    case ValueType::Null:
        return {};
    case ValueType::String:
        return textOf(value);
    case ValueType::Integer:
        return QString::number(value.toLongLong());
    case ValueType::Decimal:
        // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 gives "0,3". Very
        // large or small values come out with an exponent, such as "1e+20".
        return QString::number(value.toDouble(), 'g', 15)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    case ValueType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Date:
        return value.toDate().toString(Qt::ISODate);
    case ValueType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ValueType::Other:
        break;
    }
    return value.toString();
}

bool isTrue(const QVariant& value)
{
    switch (valueType(value)) {
    case ValueType::Null:
        return false;
    case ValueType::Bool:
        return value.toBool();
    case ValueType::Integer:
        return value.toLongLong() != 0;
    case ValueType::Decimal:
        return value.toDouble() != 0.0;
    case ValueType::String: {
        const QString& text = textOf(value);
        // Only these exact forms are false. The text is not read as a number, so "0,0" and a
        // single blank are true.
        return !text.isEmpty() && text != QLatin1String("0")
            && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    case ValueType::Date:
        return value.toDate().isValid();
    case ValueType::DateTime:
        return value.toDateTime().isValid();
    case ValueType::Other:
        break;
    }
    return value.toBool();
}

// Tries the pairs from the most exact to the broader ones. A text with a number, a bool with
// anything but null, and a date with a decimal find no branch and throw.
QVariant add(const QVariant& left, const QVariant& right)
{
    const ValueType lt = valueType(left);
    const ValueType rt = valueType(right);
    if (lt == ValueType::Null || rt == ValueType::Null)
        return {};
    if (lt == ValueType::Integer && rt == ValueType::Integer) {
        qint64 result;
        // The builtin reports overflow instead of leaving it undefined; the sum is then taken in
        // double. 9223372036854775807 + 1 gives about 9.22e18 as a decimal.
        if (!__builtin_add_overflow(integerOf(left), integerOf(right), &result))
            return result;
        return double(integerOf(left)) + double(integerOf(right));
    }
    if (isNumber(lt) && isNumber(rt))
        return decimalOf(left) + decimalOf(right);
    if (lt == ValueType::String && rt == ValueType::String)
        return textOf(left) + textOf(right);
    if (lt == ValueType::Date && rt == ValueType::Integer)
        return left.toDate().addDays(integerOf(right));
    if (lt == ValueType::Integer && rt == ValueType::Date)
        return right.toDate().addDays(integerOf(left));
    // The number is a count of days and may have a fraction: 0.25 adds 21600000 ms, or 6 hours. A
    // plain date takes whole days only.
    if (lt == ValueType::DateTime && isNumber(rt))
        return left.toDateTime().addMSecs(std::llround(decimalOf(right) * msecsPerDay));
    if (isNumber(lt) && rt == ValueType::DateTime)
        return right.toDateTime().addMSecs(std::llround(decimalOf(left) * msecsPerDay));
    throwArithmeticMismatch("+", lt, rt);
}

// Unlike add, this depends on the order of operands: a date minus a number works, a number minus a
// date throws, and texts cannot be subtracted.
QVariant subtract(const QVariant& left, const QVariant& right)
{
    const ValueType lt = valueType(left);
    const ValueType rt = valueType(right);
    if (lt == ValueType::Null || rt == ValueType::Null)
        return {};
    if (lt == ValueType::Integer && rt == ValueType::Integer) {
        qint64 result;
        if (!__builtin_sub_overflow(integerOf(left), integerOf(right), &result))
            return result;
        return double(integerOf(left)) - double(integerOf(right));
    }
    if (isNumber(lt) && isNumber(rt))
        return decimalOf(left) - decimalOf(right);
    if (lt == ValueType::Date && rt == ValueType::Integer)
        return left.toDate().addDays(-integerOf(right));
    // Must come before the general date branch, which would give a decimal. daysTo counts from
    // right to left, so 2024-03-10 minus 2024-03-01 is 9.
    if (lt == ValueType::Date && rt == ValueType::Date)
        return right.toDate().daysTo(left.toDate());
    // Reached when at least one side has a time; noon minus midnight of the same day is 43200000 /
    // 86400000 = 0.5.
    if (isDateLike(lt) && isDateLike(rt)) {
        const Moment a = momentOf(left, lt);
        const Moment b = momentOf(right, rt);
        return double(QDateTime(b.date, b.time).msecsTo(QDateTime(a.date, a.time))) / msecsPerDay;
    }
    if (lt == ValueType::DateTime && isNumber(rt))
        return left.toDateTime().addMSecs(-std::llround(decimalOf(right) * msecsPerDay));
    throwArithmeticMismatch("-", lt, rt);
}

QVariant multiply(const QVariant& left, const QVariant& right)
{
    const ValueType lt = valueType(left);
    const ValueType rt = valueType(right);
    if (lt == ValueType::Null || rt == ValueType::Null)
        return {};
    if (lt == ValueType::Integer && rt == ValueType::Integer) {
        qint64 result;
        // An overflowing product is computed again as a decimal: 4294967296 * 4294967296 does not
        // fit in qint64 and gives about 1.84e19.
        if (!__builtin_mul_overflow(integerOf(left), integerOf(right), &result))
            return result;
        return double(integerOf(left)) * double(integerOf(right));
    }
    if (isNumber(lt) && isNumber(rt))
        return decimalOf(left) * decimalOf(right);
    throwArithmeticMismatch("*", lt, rt);
}

QVariant divide(const QVariant& left, const QVariant& right)
{
    const ValueType lt = valueType(left);
    const ValueType rt = valueType(right);
    if (lt == ValueType::Null || rt == ValueType::Null)
        return {};
    // Kinds are checked before the divisor, so a text divided by 0 throws, while 5 / 0 gives null.
    // Integers are divided as doubles, so 7 / 2 is 3.5.
    if (!isNumber(lt) || !isNumber(rt))
        throwArithmeticMismatch("/", lt, rt);
    const double divisor = decimalOf(right);
    if (divisor == 0.0)
        return {};
    return decimalOf(left) / divisor;
}

QVariant negate(const QVariant& value)
{
    const ValueType type = valueType(value);
    switch (type) {
    case ValueType::Null:
        return {};
    case ValueType::Integer: {
        const qint64 number = integerOf(value);
        // The lowest qint64 has no positive counterpart in the type, and negating it would
        // overflow, so the result becomes a decimal.
        if (number == std::numeric_limits<qint64>::min())
            return -double(number);
        return -number;
    }
    case ValueType::Decimal:
        return -decimalOf(value);
    default:
        throw EvaluationError(
            QStringLiteral("nie można zmienić znaku wartości typu „%1”").arg(typeName(type)));
    }
}

// Doubles the inner quotes before adding the outer ones; the other order would double those too.
// O'Neil becomes 'O''Neil'.
QString quote(const QString& value)
{
    QString result = value;
    result.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + result + QLatin1Char('\'');
}

} // namespace expr
