/*
 * Fixes the arithmetic of sys::Currency, which holds an amount as a 64-bit count of
 * ten-thousandths: raw 12345 is 1.2345. Sums and differences are exact, while products, quotients
 * and conversions from floating point round to the nearest unit, with halves going to the even
 * one. A result beyond 64 bits throws sys::OverflowError, and division by zero throws another
 * sys::Error. Most checks build amounts with fromRaw and compare raw values, so no second
 * conversion can hide a difference of one unit.
 */
#include "platform/sys/currency.h"
#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>

using sys::Currency;

namespace {
// As an amount this is 922337203685477.5807, the figure behind the limits tested below.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
} // namespace

// A library that left the processor in another rounding mode changes no
// figure once the mode is set back: each amount below rounds otherwise in
// at least one of the modes.
TEST(Currency, RoundsToNearestWhateverModeWasLeft)
{
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        SCOPED_TRACE(mode);
        std::fesetround(mode);
        sys::useRoundingToNearest();
        // 0.00005 lies a trace above half a unit and would give 0 when rounding down, 312.5 would
        // give 313 when rounding up, and -1.4999 would give -2 when rounding down.
        EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 1);
        EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312);
        EXPECT_EQ(Currency::fromDouble(-0.00015).raw(), -1);
        EXPECT_EQ((Currency::fromRaw(5) * 0.5).raw(), 2);
        EXPECT_EQ(sys::roundToInteger(-2.5L), -2);
    }
    // The mode belongs to the thread and would otherwise carry over into the tests that follow.
    std::fesetround(FE_TONEAREST);
}

// The rounding is decided on the exact binary value of the double: a product
// taken in double precision would see 12344.5 for 1.23445 and round it to even.
TEST(Currency, FromDoubleRoundsExactBinaryValueHalfToEven)
{
    // Only values that are exact in binary, such as 1/32 and 3/32, reach the half-to-even rule.
    // Others that look like halves lie a little to one side: 0.00025 goes up to 3, while 2.00025
    // goes down to 20002.
    const struct {
        double value;
        qint64 raw;
    } cases[] = {
        {0.00005, 1}, // binary 0.5000000000000000240 ten-thousandths
        {0.00015, 1}, // 1.4999999999999998686
        {0.00025, 3}, // 2.5000000000000000520
        {0.00035, 3}, // 3.4999999999999999644
        {0.12345, 1235}, // 1234.5000000000000417
        {1.23445, 12345}, // 12344.500000000000473
        {2.00025, 20002}, // 20002.499999999998614
        {0.03125, 312}, // exactly 312.5: to even
        {0.09375, 938}, // exactly 937.5: to even
        {-0.03125, -312},
        {-0.00025, -3},
        {1234.5678, 12345678},
        {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(Currency, ArithmeticRoundsHalfToEven)
{
    const auto raw = [](qint64 r) { return Currency::fromRaw(r); };
    // 2.5 goes to 2 and 3.5 to 4, and negative amounts mirror this: -2.5 to -2, -3.5 to -4.
    // Rounding halves away from zero would fail the first, cutting off the fraction the second.
    EXPECT_EQ(raw(5) * 0.5, raw(2));
    EXPECT_EQ(raw(7) * 0.5, raw(4));
    EXPECT_EQ(raw(-5) * 0.5, raw(-2));
    EXPECT_EQ(0.5 * raw(-7), raw(-4));
    EXPECT_EQ(raw(5) / 2, raw(2));
    EXPECT_EQ(raw(7) / 2, raw(4));
    EXPECT_EQ(raw(-7) / 2, raw(-4));
    EXPECT_EQ(raw(7) / -2, raw(-4));
    // Integer division must round and not truncate: 20 / 3 is 6.67 and gives 7.
    EXPECT_EQ(raw(20) / 3, raw(7));
    EXPECT_EQ(raw(-20) / 3, raw(-7));
    EXPECT_EQ(raw(10) / 3, raw(3));
    EXPECT_EQ(raw(Max) / Max, raw(1));
    EXPECT_EQ(raw(5) / 2.0, raw(2));
    EXPECT_EQ(raw(15) / 2.0, raw(8));
    EXPECT_EQ(Currency::fromInt(100) * 0.23, Currency::fromInt(23));
    EXPECT_EQ(Currency::fromInt(1000) / 3.0, raw(3333333));
}

TEST(Currency, ExactArithmeticAndConversions)
{
    Currency sum;
    EXPECT_TRUE(sum.isZero());
    // Ten tenths make exactly 1 here, whereas adding the double 0.1 ten times falls just short of
    // it.
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(1));
    sum -= Currency::fromRaw(1);
    EXPECT_EQ(sum.raw(), 9999);
    EXPECT_LT(sum, Currency::fromInt(1));
    EXPECT_EQ(-sum, Currency::fromRaw(-9999));
    EXPECT_EQ(Currency::fromRaw(12345) * 3, Currency::fromRaw(37035));
    // An unsigned factor must not turn the amount unsigned, which would make a huge number of -4.
    EXPECT_EQ(2u * Currency::fromRaw(-4), Currency::fromRaw(-8));
    EXPECT_EQ(Currency::fromRaw(12345).toDouble(), 1.2345);
    EXPECT_EQ(Currency::fromRaw(12345).toLongDouble(), 12345.0L / 10000.0L);
    // An amount divided by an amount is a plain ratio and not an amount, so it is not rounded to
    // ten-thousandths.
    EXPECT_DOUBLE_EQ(Currency::fromInt(1) / Currency::fromInt(3), 1.0 / 3.0);
    EXPECT_EQ(Currency::fromInt(-7) / Currency::fromRaw(-35000), 2.0);
    EXPECT_EQ(Currency::fromLongDouble(0.09375L).raw(), 938);
    EXPECT_EQ(Currency::fromLongDouble(1.0L / 3).raw(), 3333);
}

TEST(Currency, OverflowThrowsInsteadOfWrapping)
{
    const Currency max = Currency::fromRaw(Max);
    const Currency min = Currency::fromRaw(Min);
    const Currency one = Currency::fromRaw(1);
    EXPECT_THROW(max + one, sys::OverflowError);
    EXPECT_THROW(min - one, sys::OverflowError);
    // The smallest 64-bit number has no positive counterpart, so negating it, or dividing it by
    // -1, leaves the range.
    EXPECT_THROW(-min, sys::OverflowError);
    EXPECT_THROW(max * 2, sys::OverflowError);
    EXPECT_THROW(max * 2.0, sys::OverflowError);
    EXPECT_THROW(min / -1, sys::OverflowError);
    EXPECT_THROW(one * std::numeric_limits<quint64>::max(), sys::OverflowError);
    // Times 10000 this is 9223372036854780000, above the maximum of 9223372036854775807; one less
    // still fits, as the next line shows.
    EXPECT_THROW(Currency::fromInt(922337203685478), sys::OverflowError);
    EXPECT_EQ(Currency::fromInt(922337203685477).raw(), 9223372036854770000);
    EXPECT_THROW(Currency::fromDouble(1e15), sys::OverflowError);
    EXPECT_THROW(Currency::fromDouble(-1e15), sys::OverflowError);
    // NaN compares false with both limits, so a check that only asks whether the value is too
    // large or too small would let it through.
    EXPECT_THROW(Currency::fromDouble(std::nan("")), sys::OverflowError);
    EXPECT_THROW(Currency::fromDouble(INFINITY), sys::OverflowError);
    EXPECT_THROW(Currency::fromDouble(922337203685477.6), sys::OverflowError);
    EXPECT_EQ(Currency::fromDouble(-922337203685477.5).raw(), -9223372036854775000);
}

// Products that land on a half or at the ends of the 64-bit range: the
// range is decided on the value as rounded, so 2^63 - 1/2 (rounding to the
// even 2^63) is out and -2^63 + 1/2 (rounding to -2^63) is in.
TEST(Currency, RealProductsRoundAtHalvesAndAtTheRangeLimits)
{
    // The factors need a long double with a 64-bit mantissa: 2^63 - 0.5 takes 63 bits before the
    // point and one after. In a 53-bit double it would already be 2^63.
    constexpr long double Two63 = 9223372036854775808.0L;
    const struct {
        const char* name;
        long double factor;
        qint64 raw;
        bool overflows;
    } cases[] = {
        {"0.5", 0.5L, 0, false},
        {"-0.5", -0.5L, 0, false},
        {"1.5", 1.5L, 2, false},
        {"2.5", 2.5L, 2, false},
        {"-2.5", -2.5L, -2, false},
        {"-3.5", -3.5L, -4, false},
        {"2^62 + 0.5", 4611686018427387904.5L, 4611686018427387904, false},
        {"2^62 + 1.5", 4611686018427387905.5L, 4611686018427387906, false},
        {"2^63 - 1", Two63 - 1.0L, Max, false},
        {"2^63 - 1.5", Two63 - 1.5L, Max - 1, false},
        {"2^63 - 0.5", Two63 - 0.5L, 0, true},
        {"2^63", Two63, 0, true},
        {"-2^63", -Two63, Min, false},
        {"-2^63 + 0.5", -Two63 + 0.5L, Min, false},
        {"-2^63 + 1.5", -Two63 + 1.5L, Min + 2, false},
        {"-2^63 - 1", -Two63 - 1.0L, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.overflows) {
            EXPECT_THROW(Currency::fromRaw(1) * c.factor, sys::OverflowError);
        } else {
            // With a raw amount of 1 the product is the factor itself, so the table lists the
            // exact values to be rounded. The next line reaches the same product from two negated
            // operands.
            EXPECT_EQ((Currency::fromRaw(1) * c.factor).raw(), c.raw);
            EXPECT_EQ((Currency::fromRaw(-1) * -c.factor).raw(), c.raw);
        }
    }
    EXPECT_THROW(Currency::fromRaw(1) * static_cast<long double>(NAN), sys::OverflowError);
    EXPECT_THROW(Currency::fromRaw(-1) * static_cast<long double>(INFINITY), sys::OverflowError);
}

// A failed operation leaves its left operand as it was, so a caller that
// catches the error still holds the last good total.
TEST(Currency, FailedCompoundAssignmentLeavesTheValue)
{
    const Currency one = Currency::fromRaw(1);
    // start is the raw value before the operation, and it must be the value afterwards too.
    struct Case {
        const char* name;
        qint64 start;
        std::function<void(Currency&)> operation;
    };
    // Besides += and -=, the rows assign a result back to its own operand: the operator has to
    // throw before the assignment takes place.
    const Case cases[] = {
        {"max += 1", Max, [&](Currency& c) { c += one; }},
        {"min -= 1", Min, [&](Currency& c) { c -= one; }},
        {"min += -1", Min, [&](Currency& c) { c += Currency::fromRaw(-1); }},
        {"max -= -1", Max, [&](Currency& c) { c -= Currency::fromRaw(-1); }},
        {"max = max + max", Max, [&](Currency& c) { c = c + c; }},
        {"min = -min", Min, [&](Currency& c) { c = -c; }},
        {"max = max * 3", Max - 7, [&](Currency& c) { c = c * 3; }},
        {"max = max * -2.0", Max, [&](Currency& c) { c = c * -2.0; }},
        {"min = min / -1", Min, [&](Currency& c) { c = c / -1; }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Currency value = Currency::fromRaw(item.start);
        EXPECT_THROW(item.operation(value), sys::OverflowError);
        EXPECT_EQ(value.raw(), item.start);
    }
    // The limit itself is a valid total: Max - 1 plus 1 gives Max without an error, and taking Max
    // away leaves 0.
    Currency total = Currency::fromRaw(Max - 1);
    total += one;
    EXPECT_EQ(total.raw(), Max);
    total -= Currency::fromRaw(Max);
    EXPECT_EQ(total.raw(), 0);
}

TEST(Currency, DivisionByZeroIsAnError)
{
    const Currency one = Currency::fromInt(1);
    // True only for a sys::Error that is not an overflow. The OverflowError handler stands first,
    // so that the more general one cannot take such an error, and an operation that throws neither
    // gives false.
    const auto isPlainError = [](auto&& operation) {
        try {
            operation();
        } catch (const sys::OverflowError&) {
            return false;
        } catch (const sys::Error&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(isPlainError([&] { return one / 0; }));
    // In floating point a division by 0.0 gives infinity, which would end as an overflow, so zero
    // has to be recognised before dividing.
    EXPECT_TRUE(isPlainError([&] { return one / 0.0; }));
    EXPECT_TRUE(isPlainError([&] { return one / Currency(); }));
}
