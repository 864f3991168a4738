#pragma once

#include <QtGlobal>
#include <cmath>
#include <compare>
#include <concepts>
#include <iosfwd>
#include <limits>
#include <type_traits>

namespace sys {

// The processor's rounding of an extended value to a whole number in its
// current mode, the default being to nearest with ties to even; the caller
// checks that the value is within the 64-bit range. The one x87 instruction
// inline: the library's llrint is a call, and money is rounded on every read
// and every product.
inline qint64 roundToInteger(long double value)
{
#if defined(__x86_64__) || defined(__i386__)
    qint64 result;
    __asm__("fistpll %0" : "=m"(result) : "t"(value) : "st");
    return result;
#else
    return std::llrint(value);
#endif
}

// Sets the processor's rounding to nearest, ties to even (the x87 unit's, by
// which money is rounded, and the SSE unit's), where anything left it in
// another mode. Called at the start of every program and test run, so that a
// library that changed the mode cannot change a figure.
void useRoundingToNearest();

// Money: a signed 64-bit count of
// ten-thousandths of a zloty. Addition, subtraction and multiplication by an
// integer are exact. Every operation whose result leaves the 64-bit range
// throws sys::OverflowError instead of wrapping; division by zero throws
// sys::Error.
//
// Where a double takes part, the arithmetic is that of an x87 floating-point
// unit, on which the stored amounts were computed: the raw count is loaded exactly into an 80-bit
// extended value, the operation is done in extended precision and the result is rounded to a whole
// ten-thousandth half-to-even. For fromDouble the product with 10 000 is always exact in extended
// precision, so a double converts to the ten-thousandth nearest to its exact binary value (ties to
// even); 0.00005 is binary 0.0000500000000000000024 and so becomes 0.0001, not 0.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    static Currency fromInt(qint64 zloty);
    static Currency fromDouble(double value) { return fromLongDouble(value); }
    static Currency fromLongDouble(long double value)
    {
        return Currency(toRaw(value * static_cast<long double>(Scale)));
    }

    constexpr qint64 raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    // raw / 10 000 computed in extended precision, then stored as a double.
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    long double toLongDouble() const
    {
        return static_cast<long double>(raw_) / static_cast<long double>(Scale);
    }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    // Exact.
    template <std::integral I> friend Currency operator*(Currency a, I factor)
    {
        return a.timesInt(checkedInt(factor));
    }
    template <std::integral I> friend Currency operator*(I factor, Currency a)
    {
        return a.timesInt(checkedInt(factor));
    }
    // Rounded half-to-even to the ten-thousandth.
    template <std::integral I> friend Currency operator/(Currency a, I divisor)
    {
        return a.dividedByInt(checkedInt(divisor));
    }

    // Extended-precision product or quotient, rounded half-to-even.
    friend Currency operator*(Currency a, double factor) { return a.timesReal(factor); }
    friend Currency operator*(double factor, Currency a) { return a.timesReal(factor); }
    friend Currency operator*(Currency a, long double factor) { return a.timesReal(factor); }
    friend Currency operator*(long double factor, Currency a) { return a.timesReal(factor); }
    friend Currency operator/(Currency a, double divisor) { return a.dividedByReal(divisor); }
    friend Currency operator/(Currency a, long double divisor) { return a.dividedByReal(divisor); }

    // The ratio of two amounts, computed in extended precision.
    friend double operator/(Currency a, Currency b) { return a.ratio(b); }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

    // For test failure messages: "-1234.5600".
    friend void PrintTo(Currency value, std::ostream* out);

private:
    constexpr explicit Currency(qint64 raw)
        : raw_(raw)
    {
    }
    template <std::integral I> static qint64 checkedInt(I value)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
            if (value > static_cast<I>(std::numeric_limits<qint64>::max()))
                overflow();
        }
        return static_cast<qint64>(value);
    }
    [[noreturn]] static void overflow();
    // Rounds to a whole number of ten-thousandths, ties to even, as the x87
    // store of an integer did in its default rounding mode. The range is
    // checked before rounding, so that the rounding is the one instruction:
    // 2^63 - 1/2 rounds to the even 2^63, and below -2^63 the next value is
    // -2^63 - 1. A NaN fails both comparisons.
    static qint64 toRaw(long double scaled)
    {
        constexpr long double Limit = 9223372036854775808.0L; // 2^63
        if (!(scaled >= -Limit && scaled < Limit - 0.5L)) [[unlikely]]
            outOfRange(scaled);
        return roundToInteger(scaled);
    }
    [[noreturn]] static void outOfRange(long double scaled);
    Currency timesInt(qint64 factor) const;
    Currency dividedByInt(qint64 divisor) const;
    Currency timesReal(long double factor) const;
    Currency dividedByReal(long double divisor) const;
    double ratio(Currency other) const;

    qint64 raw_ = 0;
};

} // namespace sys
