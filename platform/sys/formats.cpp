/*
 * Converts dates, times, floating-point numbers and money to text and back, driven by letter
 * patterns for dates and by digit pictures for numbers. Date patterns go through tokenize(), whose
 * tokens serve both format() and parse(), so both directions read a pattern alike. Finite numbers
 * to be printed first become a Decimal, a string of decimal digits, and then take either the plain
 * layout of general() or the picture layout of applyPicture(). Typed numbers pass through
 * readDecimal(), which checks the form before parseDecimal() or parseCurrency() computes the
 * value. Names and separators are fixed and do not follow the system locale.
 */
#include "platform/sys/formats.h"

#include "platform/sys/clock.h"
#include "platform/sys/error.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace sys {
namespace {

const char16_t* const LongMonths[12] = {u"styczeń", u"luty", u"marzec", u"kwiecień", u"maj",
    u"czerwiec", u"lipiec", u"sierpień", u"wrzesień", u"październik", u"listopad", u"grudzień"};
const char16_t* const ShortMonths[12] = {
    u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze", u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"};
const char16_t* const LongDays[7]
    = {u"niedziela", u"poniedziałek", u"wtorek", u"środa", u"czwartek", u"piątek", u"sobota"};
const char16_t* const ShortDays[7] = {u"N", u"Pn", u"Wt", u"Śr", u"Cz", u"Pt", u"So"};

const QString ShortTimeFormat = QStringLiteral("hh:nn");
const QString LongTimeFormat = QStringLiteral("hh:nn:ss");
constexpr QChar DecimalSeparator = u',';
constexpr QChar ThousandSeparator = u' ';

QString name(const char16_t* const* table, int count, int index)
{
    if (index < 1 || index > count)
        throw Error(QStringLiteral("Nieprawidłowy numer: %1").arg(index));
    return QString::fromUtf16(table[index - 1]);
}

enum class Field {
    Literal,
    Day,
    DayShortName,
    DayLongName,
    Month,
    MonthShortName,
    MonthLongName,
    Year2,
    Year4,
    Hour,
    Minute,
    Second,
    Millisecond,
    DateAndTime
};

// One piece of a date pattern. `width` is the least number of digits printed for a numeric field,
// while `text` is used by literals alone.
struct Token {
    Field field;
    int width = 0;
    QString text;
};

bool isNumeric(Field f)
{
    switch (f) {
    case Field::Day:
    case Field::Month:
    case Field::Year2:
    case Field::Year4:
    case Field::Hour:
    case Field::Minute:
    case Field::Second:
    case Field::Millisecond:
        return true;
    default:
        return false;
    }
}

void appendLiteral(std::vector<Token>& tokens, const QString& text)
{
    if (!tokens.empty() && tokens.back().field == Field::Literal)
        tokens.back().text += text;
    else
        tokens.push_back({Field::Literal, 0, text});
}

// Appends to `tokens` instead of returning a new list, because the shorthands "ddddd" and "t"
// expand by calling it again with another pattern. Each call has its own `lastLetter`, so letters
// inside an expansion do not affect how a later "m" is read.
void tokenize(const QString& pattern, std::vector<Token>& tokens)
{
    QChar lastLetter;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            appendLiteral(tokens, pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            appendLiteral(tokens, QStringLiteral("-"));
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        if (!QStringLiteral("dmyhnsztc").contains(letter)) {
            if (c.isLetter())
                lastLetter = letter;
            appendLiteral(tokens, QString(c));
            ++i;
            continue;
        }
        int count = 0;
        while (i < n && pattern[i].toLower() == letter) {
            ++count;
            ++i;
        }
        QChar kind = letter;
        // An "m" run means minutes when the letter before it was "h", whatever punctuation stands
        // between: "hh:mm" gives hour and minute, "yyyy-mm" year and month. Remembering the
        // converted "n" makes a further "m" run a month again.
        if (kind == u'm' && lastLetter == u'h')
            kind = u'n';
        lastLetter = kind;
        switch (kind.unicode()) {
        case u'd':
            if (count <= 2)
                tokens.push_back({Field::Day, count, {}});
            else if (count == 3)
                tokens.push_back({Field::DayShortName, 0, {}});
            else if (count == 4)
                tokens.push_back({Field::DayLongName, 0, {}});
            else
                tokenize(QString::fromLatin1(ShortDateFormat), tokens);
            break;
        case u'm':
            if (count <= 2)
                tokens.push_back({Field::Month, count, {}});
            else if (count == 3)
                tokens.push_back({Field::MonthShortName, 0, {}});
            else
                tokens.push_back({Field::MonthLongName, 0, {}});
            break;
        case u'y':
            tokens.push_back(count <= 2 ? Token{Field::Year2, 2, {}} : Token{Field::Year4, 4, {}});
            break;
        case u'h':
            tokens.push_back({Field::Hour, std::min(count, 2), {}});
            break;
        case u'n':
            tokens.push_back({Field::Minute, std::min(count, 2), {}});
            break;
        case u's':
            tokens.push_back({Field::Second, std::min(count, 2), {}});
            break;
        case u'z':
            tokens.push_back({Field::Millisecond, count >= 3 ? 3 : 1, {}});
            break;
        case u't':
            tokenize(count == 1 ? ShortTimeFormat : LongTimeFormat, tokens);
            break;
        case u'c':
            tokens.push_back({Field::DateAndTime, 0, {}});
            break;
        }
    }
}

std::vector<Token> tokenize(const QString& pattern)
{
    std::vector<Token> tokens;
    tokenize(pattern, tokens);
    return tokens;
}

QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString format(const QDate& date, const QTime& time, const QString& pattern)
{
    QString out;
    for (const Token& t : tokenize(pattern)) {
        switch (t.field) {
        case Field::Literal:
            out += t.text;
            break;
        case Field::Day:
            out += number(date.day(), t.width);
            break;
        case Field::DayShortName:
            // Qt numbers the days from Monday = 1 to Sunday = 7, the name tables from Sunday = 1:
            // Sunday gives 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
            out += shortDayName(date.dayOfWeek() % 7 + 1);
            break;
        case Field::DayLongName:
            out += longDayName(date.dayOfWeek() % 7 + 1);
            break;
        case Field::Month:
            out += number(date.month(), t.width);
            break;
        case Field::MonthShortName:
            out += shortMonthName(date.month());
            break;
        case Field::MonthLongName:
            out += longMonthName(date.month());
            break;
        case Field::Year2:
            out += number(date.year() % 100, 2);
            break;
        case Field::Year4:
            out += number(date.year(), 4);
            break;
        case Field::Hour:
            out += number(time.hour(), t.width);
            break;
        case Field::Minute:
            out += number(time.minute(), t.width);
            break;
        case Field::Second:
            out += number(time.second(), t.width);
            break;
        case Field::Millisecond:
            out += number(time.msec(), t.width);
            break;
        case Field::DateAndTime:
            out += format(date, time, QString::fromLatin1(ShortDateFormat));
            // Midnight counts as a date without a time, so 00:00:00 is left out; formatDate()
            // relies on this by passing QTime(0, 0).
            if (time != QTime(0, 0))
                out += u' ' + format(date, time, LongTimeFormat);
            break;
        }
    }
    return out;
}

// Values collected by parse(). The defaults stand for fields the pattern lacks, so "yyyy-mm"
// yields the first day of the month at midnight; year -1 marks a missing year, which parse()
// replaces by the current one.
struct Parsed {
    int year = -1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

// Places a two-digit year in the hundred years from 50 before the current year to 49 after it. In
// 2024 the window opens at 1974: 30 first becomes 1930, which is too early, and moves to 2030,
// while 80 stays 1980.
int windowedYear(int twoDigits)
{
    const int current = sys::today().year();
    int year = (current - 50) / 100 * 100 + twoDigits;
    if (year < current - 50)
        year += 100;
    return year;
}

// Returns false when the text does not follow the picture.
bool parse(const QString& text, const QString& pattern, Parsed& out)
{
    const std::vector<Token> tokens = tokenize(pattern);
    qsizetype pos = 0;
    const qsizetype n = text.size();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.field == Field::Literal) {
            if (text.mid(pos, t.text.size()).compare(t.text, Qt::CaseInsensitive) != 0)
                return false;
            pos += t.text.size();
            continue;
        }
        if (t.field == Field::MonthShortName || t.field == Field::MonthLongName) {
            const auto table = t.field == Field::MonthShortName ? ShortMonths : LongMonths;
            int found = 0;
            qsizetype length = 0;
            for (int m = 0; m < 12; ++m) {
                const QString candidate = QString::fromUtf16(table[m]);
                if (candidate.size() > length
                    && text.mid(pos, candidate.size()).compare(candidate, Qt::CaseInsensitive)
                        == 0) {
                    found = m + 1;
                    length = candidate.size();
                }
            }
            if (found == 0)
                return false;
            out.month = found;
            pos += length;
            continue;
        }
        // Day names and the "c" field can be printed but not read back; a pattern that has them
        // rejects every text.
        if (!isNumeric(t.field))
            return false;
        const int fullWidth = t.field == Field::Year4 ? 4 : t.field == Field::Millisecond ? 3 : 2;
        // Fields that touch have nothing to separate them, so each must have its full width:
        // "yyyymmdd" reads 20240305 as 2024, 03, 05 and rejects 2024035. A field set apart by
        // literals may be shorter, as in 5.3.2024 for "d.m.yyyy".
        const bool fixed = (k + 1 < tokens.size() && isNumeric(tokens[k + 1].field))
            || (k > 0 && isNumeric(tokens[k - 1].field));
        qsizetype digits = 0;
        int value = 0;
        // The width cap keeps `value` within four digits, so it cannot overflow, and the code
        // limit admits only ASCII digits, since isDigit() accepts those of other scripts too.
        while (pos + digits < n && digits < fullWidth && text[pos + digits].isDigit()
            && text[pos + digits].unicode() < 128) {
            value = value * 10 + text[pos + digits].digitValue();
            ++digits;
        }
        if (digits == 0 || (fixed && digits != fullWidth))
            return false;
        pos += digits;
        switch (t.field) {
        case Field::Day:
            out.day = value;
            break;
        case Field::Month:
            out.month = value;
            break;
        case Field::Year2:
        case Field::Year4:
            // The number of digits typed decides, not the pattern: "24" is windowed even for
            // "yyyy", whereas "0024" stays the year 24.
            out.year = digits <= 2 ? windowedYear(value) : value;
            break;
        case Field::Hour:
            out.hour = value;
            break;
        case Field::Minute:
            out.minute = value;
            break;
        case Field::Second:
            out.second = value;
            break;
        case Field::Millisecond:
            out.msec = value;
            break;
        default:
            break;
        }
    }
    if (pos != n)
        return false;
    if (out.year < 0)
        out.year = sys::today().year();
    return out.year >= 1 && out.year <= 9999 && QDate::isValid(out.year, out.month, out.day)
        && QTime::isValid(out.hour, out.minute, out.second, out.msec);
}

// A decimal number as 0.d1d2d3… × 10^exponent; no leading or trailing zeros in
// digits, which are empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }

    // Restores the form described above after digits were set or rounded. Each leading zero
    // dropped lowers the exponent: "0045" with exponent 4 becomes "45" with exponent 2, still 45.
    void trim()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        exponent -= int(lead);
        if (digits.empty())
            exponent = 0;
    }

    // Half away from zero on the decimal digits.
    void roundToDecimals(int decimals)
    {
        // `keep` counts the digits that survive. For 9.996 to two decimals the digits are 9996,
        // the exponent 1 and `keep` 3; the 6 rounds up, the carry turns 999 into 000, a 1 goes in
        // front and the exponent becomes 2, giving 10.
        const long keep = long(exponent) + decimals;
        if (keep < 0) {
            digits.clear();
        } else if (std::size_t(keep) < digits.size()) {
            const bool up = digits[std::size_t(keep)] >= '5';
            digits.resize(std::size_t(keep));
            if (up) {
                std::size_t i = digits.size();
                while (i > 0 && digits[i - 1] == '9') {
                    digits[i - 1] = '0';
                    --i;
                }
                if (i == 0) {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                } else {
                    ++digits[i - 1];
                }
            }
        }
        trim();
    }
};

// Expects a finite value; the callers sort out NaN and infinity first. Fifteen significant digits
// hide the noise of binary fractions: 0.1 + 0.2 gives 0.3, and 1.005 gives exactly the digits
// 1005, so two decimals round it to 1.01.
Decimal decimalOf(double value)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return d;
    char buffer[40];
    // d.dddddddddddddde±XX, rounded exactly as printf's "%.14e" rounds.
    *std::to_chars(
        buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 14)
         .ptr
        = '\0';
    // The buffer holds one digit, a point, fourteen digits, then "e" at index 16 and the signed
    // exponent from 17. The added 1 moves the point in front of the first digit: 12.5 is 1.25e+01,
    // stored as 0.125 with exponent 2.
    d.digits.push_back(buffer[0]);
    d.digits.append(buffer + 2, 14);
    d.exponent = std::atoi(buffer + 17) + 1;
    d.trim();
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    const qint64 raw = value.raw();
    d.negative = raw < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose magnitude no qint64
    // can hold.
    const quint64 magnitude = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    d.digits = std::to_string(magnitude);
    // raw() counts ten-thousandths, hence the 4 taken off: 12.50 is raw 125000, six digits,
    // exponent 2.
    d.exponent = int(d.digits.size()) - 4;
    d.trim();
    return d;
}

QString special(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString general(Decimal d)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    const int len = int(d.digits.size());
    if (d.exponent > 15 || d.exponent < -4) {
        out += QChar(d.digits[0]);
        if (len > 1)
            out += DecimalSeparator + QString::fromLatin1(d.digits.substr(1));
        out += u'E' + QString::number(d.exponent - 1);
        return out;
    }
    if (d.exponent <= 0) {
        out += u'0';
        out += DecimalSeparator;
        out += QString(-d.exponent, u'0');
        out += QString::fromLatin1(d.digits);
    } else if (d.exponent >= len) {
        out += QString::fromLatin1(d.digits);
        out += QString(d.exponent - len, u'0');
    } else {
        out += QString::fromLatin1(d.digits.substr(0, std::size_t(d.exponent)));
        out += DecimalSeparator;
        out += QString::fromLatin1(d.digits.substr(std::size_t(d.exponent)));
    }
    return out;
}

// One section of a number picture, read once: where its digit placeholders,
// its decimal point and its grouping are.
struct NumberSection {
    QString text;
    int digitCount = 0;
    // Placeholders before the decimal point.
    int decimalIndex = -1;
    // The first and one past the last "0" placeholder (digits always printed).
    int firstDigit = std::numeric_limits<int>::max();
    int lastDigit = 0;
    bool thousands = false;
};

// The sections of a picture, between semicolons outside quotes.
using NumberPicture = std::vector<NumberSection>;

// In "#,##0.00" there are six placeholders, `decimalIndex` is 4, `firstDigit` 3 and `lastDigit` 6,
// so at least one integer digit and two decimals are printed. A comma anywhere outside quotes
// turns grouping on for the whole section; its position does not matter.
NumberSection readSection(const QString& section)
{
    NumberSection s;
    s.text = section;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'#') {
            ++s.digitCount;
        } else if (c == u'0') {
            s.firstDigit = std::min(s.firstDigit, s.digitCount);
            ++s.digitCount;
            s.lastDigit = s.digitCount;
        } else if (c == u'.') {
            if (s.decimalIndex < 0)
                s.decimalIndex = s.digitCount;
        } else if (c == u',') {
            s.thousands = true;
        }
    }
    if (s.decimalIndex < 0)
        s.decimalIndex = s.digitCount;
    return s;
}

// Splits at semicolons outside quotes but keeps the quotes in the text, since readSection() and
// applyPicture() need them to tell literals from placeholders. Even an empty picture gives one
// section, so index 0 exists for applyPicture().
NumberPicture readPicture(const QString& picture)
{
    NumberPicture result;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            result.push_back(readSection(current));
            current.clear();
            continue;
        }
        current += c;
    }
    result.push_back(readSection(current));
    return result;
}

// A report formats every cell of a column with the same picture: each thread
// keeps the pictures it has read, so that none is read twice and no lock is
// needed. A program uses a few dozen; the bound only guards against pictures
// made up on the fly.
const NumberPicture& numberPicture(const QString& picture)
{
    thread_local QHash<QString, NumberPicture> pictures;
    auto found = pictures.constFind(picture);
    if (found != pictures.constEnd())
        return *found;
    if (pictures.size() >= 256)
        pictures.clear();
    // The reference points into the cache: the next call on this thread may clear or rehash it, so
    // the caller must be done with it by then.
    return *pictures.insert(picture, readPicture(picture));
}

QString applyPicture(Decimal value, const QString& picture)
{
    const NumberPicture& parts = numberPicture(picture);
    // Sections stand for positive, negative and zero values in that order; an absent or empty one
    // falls back to the first. The choice is made before rounding, so with "0.00;(0.00)" the value
    // -0.001 prints as "(0,00)".
    std::size_t index = 0;
    if (value.isZero())
        index = 2;
    else if (value.negative)
        index = 1;
    if (index >= parts.size() || parts[index].text.isEmpty())
        index = 0;
    const NumberSection& picked = parts[index];
    const QString& section = picked.text;
    const int digitCount = picked.digitCount;
    const int decimalIndex = picked.decimalIndex;
    const int firstDigit = picked.firstDigit;
    const int lastDigit = picked.lastDigit;
    const bool thousands = picked.thousands;

    // A negative section brings its own sign, if any, so the minus is added only when the first
    // section is used for a negative value.
    const bool minus = value.negative && index == 0;
    value.roundToDecimals(digitCount - decimalIndex);

    std::string integer;
    for (int i = 0; i < value.exponent; ++i)
        integer.push_back(
            std::size_t(i) < value.digits.size() ? value.digits[std::size_t(i)] : '0');
    const int minInteger = firstDigit < decimalIndex ? decimalIndex - firstDigit : 0;
    if (int(integer.size()) < minInteger)
        integer.insert(0, std::size_t(minInteger) - integer.size(), '0');

    std::string fraction;
    for (int i = 0; i < digitCount - decimalIndex; ++i) {
        // `at` is negative while the zeros after the point last: 0.05 has digits "5" and exponent
        // -1, so the first decimal is '0' and the second '5'.
        const long at = long(value.exponent) + i;
        fraction.push_back(
            at >= 0 && std::size_t(at) < value.digits.size() ? value.digits[std::size_t(at)] : '0');
    }
    // Decimals beyond the last "0" placeholder are dropped when they are trailing zeros: with
    // "0.0##" the value 1.5 keeps "5", and with "0.##" the value 2 keeps none and loses the
    // separator too.
    const std::size_t minFraction = std::size_t(std::max(0, lastDigit - decimalIndex));
    while (fraction.size() > minFraction && fraction.back() == '0')
        fraction.pop_back();

    QVarLengthArray<QChar, 64> out;
    // Checked after rounding, so -0.001 under "0.00" prints "0,00" without a minus.
    if (minus && !value.isZero())
        out.append(u'-');
    std::size_t nextInteger = 0;
    // Writes the integer digits not yet written whose place, counted from 0 for the units, is
    // `position` or higher. The first placeholder thus also takes the digits that exceed the
    // picture: with "#,##0" the value 1234567 puts out "1 234 " at the first "#".
    auto putIntegerDigitsFrom = [&](int position) {
        while (nextInteger < integer.size()) {
            const int at = int(integer.size() - nextInteger) - 1;
            if (at < position)
                break;
            out.append(QChar(integer[nextInteger++]));
            if (thousands && at > 0 && at % 3 == 0)
                out.append(ThousandSeparator);
        }
    };
    int placeholder = 0;
    bool decimalDone = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append(section.constData() + i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'#' || c == u'0') {
            if (placeholder < decimalIndex) {
                putIntegerDigitsFrom(decimalIndex - 1 - placeholder);
            } else {
                const std::size_t at = std::size_t(placeholder - decimalIndex);
                if (at < fraction.size())
                    out.append(QChar(fraction[at]));
            }
            ++placeholder;
        } else if (c == u'.') {
            if (!decimalDone) {
                decimalDone = true;
                // A picture such as ".00" has no integer placeholders, so digits still waiting are
                // written before the separator: 12.3 gives "12,30".
                putIntegerDigitsFrom(0);
                if (!fraction.empty())
                    out.append(DecimalSeparator);
            }
        } else if (c != u',') {
            out.append(c);
        }
    }
    return QString(out.constData(), out.size());
}

struct DecimalText {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

bool isGroupSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Checks the form of a typed number and splits it into digits, without computing a value. Either a
// comma or a point starts the decimals, so "1.234" is just over one, not a thousand, and
// "1,234.56" is refused. ",5" and "5," are accepted; a lone sign or separator is not.
DecimalText readDecimal(const QString& original)
{
    const auto bad = [&] {
        return FormatError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(original));
    };
    const QString& text = original;
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from].isSpace() || isGroupSpace(text[from])))
        ++from;
    while (to > from && (text[to - 1].isSpace() || isGroupSpace(text[to - 1])))
        --to;
    DecimalText result;
    qsizetype i = from;
    if (i < to && (text[i] == u'-' || text[i] == u'+')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    int group = 0;
    bool grouped = false;
    while (i < to) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            result.integer.push_back(char(c.unicode()));
            ++group;
        } else if (isGroupSpace(c)) {
            // The first group has one to three digits and each later one exactly three: "1 234
            // 567" passes, while "1234 567", "12 34" and two spaces in a row do not.
            if (group == 0 || (grouped && group != 3) || group > 3)
                throw bad();
            grouped = true;
            group = 0;
        } else {
            break;
        }
        ++i;
    }
    if (grouped && group != 3)
        throw bad();
    if (i < to && (text[i] == u',' || text[i] == u'.')) {
        ++i;
        while (i < to && text[i] >= u'0' && text[i] <= u'9')
            result.fraction.push_back(char(text[i++].unicode()));
    }
    if (i != to || (result.integer.empty() && result.fraction.empty()))
        throw bad();
    return result;
}

} // namespace

QString longMonthName(int month)
{
    return name(LongMonths, 12, month);
}

QString shortMonthName(int month)
{
    return name(ShortMonths, 12, month);
}

QString longDayName(int sundayFirstDay)
{
    return name(LongDays, 7, sundayFirstDay);
}

QString shortDayName(int sundayFirstDay)
{
    return name(ShortDays, 7, sundayFirstDay);
}

QString formatDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    return format(date, QTime(0, 0), pattern);
}

QString formatDateTime(const QDateTime& moment, const QString& pattern)
{
    if (!moment.isValid())
        return {};
    return format(moment.date(), moment.time(), pattern);
}

// Throws FormatError when the text does not fit. Time fields in the pattern are still checked,
// then dropped.
QDate parseDate(const QString& text, const QString& pattern)
{
    Parsed p;
    if (!parse(text.trimmed(), pattern, p))
        throw FormatError(QStringLiteral("'%1' nie jest poprawną datą").arg(text));
    return QDate(p.year, p.month, p.day);
}

QDateTime parseDateTime(const QString& text, const QString& pattern)
{
    Parsed p;
    if (!parse(text.trimmed(), pattern, p))
        throw FormatError(QStringLiteral("'%1' nie jest poprawną datą i godziną").arg(text));
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

QString formatFloat(double value, const QString& picture)
{
    if (!std::isfinite(value))
        return special(value);
    if (picture.isEmpty())
        return floatToStr(value);
    return applyPicture(decimalOf(value), picture);
}

QString formatCurr(Currency value, const QString& picture)
{
    if (picture.isEmpty())
        return general(decimalOf(value));
    return applyPicture(decimalOf(value), picture);
}

QString floatToStr(double value)
{
    if (!std::isfinite(value))
        return special(value);
    return general(decimalOf(value));
}

// Rounds to two decimals and groups the thousands, for example 1 234,50 or 0,50. parseCurrency()
// reads such text back, but not the text of formatMoney(), whose unit readDecimal() refuses.
QString formatAmount(Currency value)
{
    return formatCurr(value, QStringLiteral("#,##0.00"));
}

QString formatMoney(Currency value)
{
    return formatAmount(value) + QStringLiteral(" zł");
}

double parseDecimal(const QString& text)
{
    const DecimalText d = readDecimal(text);
    // from_chars() ignores the locale and wants a point, whichever separator was typed; a missing
    // integer part becomes 0, so ",5" turns into "0.5".
    std::string plain = (d.negative ? "-" : "") + (d.integer.empty() ? "0" : d.integer);
    if (!d.fraction.empty())
        plain += "." + d.fraction;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range)
        throw OverflowError(QStringLiteral("Liczba '%1' jest poza zakresem").arg(text));
    if (error != std::errc() || end != plain.data() + plain.size())
        throw FormatError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(text));
    return value;
}

// Works on the digits themselves, not through a double, so an accepted amount with up to four
// decimals is exact. `magnitude` collects ten-thousandths: "12,5" pushes 1, 2, 5, 0, 0, 0 and
// gives 125000.
Currency parseCurrency(const QString& text)
{
    const DecimalText d = readDecimal(text);
    const auto overflow
        = [&] { return OverflowError(QStringLiteral("Kwota '%1' jest poza zakresem").arg(text)); };
    quint64 magnitude = 0;
    const auto push = [&](char digit) {
        if (__builtin_mul_overflow(magnitude, quint64(10), &magnitude)
            || __builtin_add_overflow(magnitude, quint64(digit - '0'), &magnitude))
            throw overflow();
    };
    for (char c : d.integer)
        push(c);
    for (std::size_t i = 0; i < 4; ++i)
        push(i < d.fraction.size() ? d.fraction[i] : '0');
    if (d.fraction.size() > 4) {
        const char first = d.fraction[4];
        const bool restNonZero = d.fraction.find_first_not_of('0', 5) != std::string::npos;
        // A tie goes to the even neighbour, unlike the half-away rounding used for printing:
        // 0.00005 becomes 0, 0.00015 becomes 0.0002, and 0.000051 is above the tie and becomes
        // 0.0001.
        const bool up = first > '5' || (first == '5' && (restNonZero || (magnitude & 1) != 0));
        if (up && __builtin_add_overflow(magnitude, quint64(1), &magnitude))
            throw overflow();
    }
    // The negative side reaches one further than the positive: exactly 2^63 is allowed with a
    // minus only, and subtracting from 0 in unsigned arithmetic gives its bit pattern without
    // signed overflow.
    constexpr quint64 Limit = quint64(1) << 63;
    if (d.negative) {
        if (magnitude > Limit)
            throw overflow();
        return Currency::fromRaw(qint64(0 - magnitude));
    }
    if (magnitude >= Limit)
        throw overflow();
    return Currency::fromRaw(qint64(magnitude));
}

// Picks the Polish plural form by the last digits of the absolute count: 1 takes `one`; 2 to 4, 22
// or 104 take `few`; 0, 5, 12 to 14, 21 and 112 take `many`.
QString pluralForm(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const qint64 n = count < 0 ? -count : count;
    if (n == 1)
        return one;
    const qint64 units = n % 10;
    const qint64 tens = n % 100;
    if (units >= 2 && units <= 4 && !(tens >= 12 && tens <= 14))
        return few;
    return many;
}

// The number keeps its sign while the form follows the absolute value, so -1 uses `one`.
QString countOf(qint64 count, const QString& one, const QString& few, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + pluralForm(count, one, few, many);
}

} // namespace sys
