/*
 * Carries out the checked arithmetic of money held as a 64-bit count of ten-thousandths. Integer
 * operations work on the count itself and test for overflow before a result is kept; those with a
 * real factor or divisor go through long double and toRaw(), which checks the range and rounds.
 * Failures are thrown.
 */
#include "platform/sys/currency.h"

#include "platform/sys/error.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

namespace sys {
namespace {

// With 64 bits of mantissa a long double holds every qint64 exactly, so loading a count loses
// nothing.
static_assert(std::numeric_limits<long double>::digits >= 64,
    "money arithmetic needs the 64-bit mantissa of x87 extended precision");

constexpr qint64 Min = std::numeric_limits<qint64>::min();

} // namespace

void useRoundingToNearest()
{
    // fesetround sets the mode of both units; the x87 unit's is not always the
    // one fegetround reports, so the mode is set whatever is reported.
    std::fesetround(FE_TONEAREST);
}

void Currency::overflow()
{
    throw OverflowError(QStringLiteral("Przekroczenie zakresu kwoty"));
}

void Currency::outOfRange(long double scaled)
{
    if (!std::isfinite(scaled))
        throw OverflowError(QStringLiteral("Wartość nie jest liczbą skończoną"));
    overflow();
}

Currency Currency::fromInt(qint64 zloty)
{
    qint64 raw;
    if (__builtin_mul_overflow(zloty, Scale, &raw))
        overflow();
    return Currency(raw);
}

Currency Currency::operator-() const
{
    // The range has no +2^63, so the smallest count cannot be negated.
    if (raw_ == Min)
        overflow();
    return Currency(-raw_);
}

// The sum goes to a temporary first: on overflow the builtin has already
// stored the wrapped value, and the amount must stay as it was.
Currency& Currency::operator+=(Currency other)
{
    qint64 sum;
    if (__builtin_add_overflow(raw_, other.raw_, &sum))
        overflow();
    raw_ = sum;
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    qint64 difference;
    if (__builtin_sub_overflow(raw_, other.raw_, &difference))
        overflow();
    raw_ = difference;
    return *this;
}

Currency Currency::timesInt(qint64 factor) const
{
    qint64 raw;
    if (__builtin_mul_overflow(raw_, factor, &raw))
        overflow();
    return Currency(raw);
}

Currency Currency::dividedByInt(qint64 divisor) const
{
    if (divisor == 0)
        throw Error(QStringLiteral("Dzielenie przez zero"));
    // The quotient would be 2^63, and the division itself would be undefined.
    if (raw_ == Min && divisor == -1)
        overflow();
    qint64 quotient = raw_ / divisor;
    const qint64 remainder = raw_ % divisor;
    if (remainder != 0) {
        // Subtracting as unsigned gives the magnitude even of the smallest qint64.
        const quint64 absRemainder = remainder < 0 ? 0 - quint64(remainder) : quint64(remainder);
        const quint64 absDivisor = divisor < 0 ? 0 - quint64(divisor) : quint64(divisor);
        // Comparing the remainder with what is left of the divisor avoids doubling it, which could
        // overflow. For 7 / 2 both are 1, a tie, and the odd 3 moves to 4; for 5 / 2 the even 2
        // stays.
        const quint64 rest = absDivisor - absRemainder;
        const bool away = absRemainder > rest || (absRemainder == rest && (quotient & 1) != 0);
        // The direction comes from the operands because the quotient may be 0: -2 / 3 gives 0,
        // then -1.
        if (away)
            quotient += ((raw_ < 0) != (divisor < 0)) ? -1 : 1;
    }
    return Currency(quotient);
}

Currency Currency::timesReal(long double factor) const
{
    return Currency(toRaw(static_cast<long double>(raw_) * factor));
}

Currency Currency::dividedByReal(long double divisor) const
{
    if (divisor == 0)
        throw Error(QStringLiteral("Dzielenie przez zero"));
    return Currency(toRaw(static_cast<long double>(raw_) / divisor));
}

double Currency::ratio(Currency other) const
{
    if (other.raw_ == 0)
        throw Error(QStringLiteral("Dzielenie przez zero"));
    return static_cast<double>(
        static_cast<long double>(raw_) / static_cast<long double>(other.raw_));
}

void PrintTo(Currency value, std::ostream* out)
{
    const qint64 raw = value.raw();
    // The sign is printed separately, since a count of -5 has whole part 0 and must read -0.0005.
    const quint64 magnitude = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    char fraction[5];
    std::snprintf(fraction, sizeof fraction, "%04llu",
        static_cast<unsigned long long>(magnitude % Currency::Scale));
    *out << (raw < 0 ? "-" : "") << magnitude / Currency::Scale << '.' << fraction;
}

} // namespace sys
