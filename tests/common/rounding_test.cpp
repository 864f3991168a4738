#include "common/rounding.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/error.h"

#include <gtest/gtest.h>

namespace {

struct DecimalsCase {
    int n;
    double x;
    long double expected;
};

TEST(RoundToDecimals, AddsTheNudgeThenRoundsHalfToEven)
{
    const DecimalsCase cases[] = {
        {2, 1.005, 1.01L}, // binary 1.00499999… lifted over the half by 0.00001
        {2, 1.00499, 1.0L},
        {0, 2.5, 3.0L},
        {0, 3.5, 4.0L},
        {2, 0.125, 0.13L}, // an exact half goes up, not to the even 0.12
        {0, -2.5, -2.0L}, // a negative half goes towards zero
        {0, -3.5, -3.0L},
        {1, 2.449, 2.4L},
        {4, 1.23456, 1.2346L},
        {2, 0, 0.0L},
        // X × 100 + 0.00001 meets the half: extended and double sums fall on either side of it.
        {2, 0.0449999, 0.05L},
        {2, 0.0949999, 0.09L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToDecimals(c.n, c.x), c.expected) << c.n << ", " << c.x;
}

TEST(RoundToDecimals, OutOfRangeThrows)
{
    EXPECT_THROW(RoundToDecimals(2, 1e300), sys::OverflowError);
}

struct AmountCase {
    int mode;
    double x;
    double expected;
};

// Exact halves of positive amounts go up; anything below the half goes down
// in every mode, however close to the half it comes.
TEST(RoundAmount, HalvesGoUpAndAmountsBelowTheHalfNeverDo)
{
    const AmountCase cases[] = {
        {2, 741.49, 741.0},
        {2, 742.49, 742.0},
        {2, 741.50, 742.0},
        {2, 742.50, 743.0}, // not to the even 742
        {2, 2.495, 2.0},
        {2, 2.485, 2.0},
        {2, 742.4999, 742.0}, // the last decimal an amount has
        {1, 1.24, 1.2},
        {1, 1.25, 1.3},
        {1, 1.2499, 1.2},
        {0, 0.1249, 0.12},
        {0, 0.12491, 0.12},
        {0, 0.125, 0.13}, // plain half-to-even would give 0.12
        {0, 2.344, 2.34},
        {0, 2.345, 2.35}, // binary 2.34499999… still counts as the half
        {0, 1.0049, 1.0},
        {0, 0.0449, 0.04},
        {0, 0.0949, 0.09},
        // A negative half goes towards zero; past it, away from zero.
        {0, -0.125, -0.12},
        {1, -1.25, -1.2},
        {2, -742.50, -742.0},
        {2, -741.50, -741.0},
        {2, -742.49, -742.0},
        {2, -742.51, -743.0},
        {2, -741.51, -742.0},
        {7, 1.23456, 1.23456},
        {-1, 1.23456, 1.23456},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundAmount(c.mode, c.x), c.expected) << c.mode << ", " << c.x;
}

TEST(IntPowerOf, RepeatedProducts)
{
    EXPECT_EQ(IntPowerOf(0, 10), 1.0);
    EXPECT_EQ(IntPowerOf(4, 10), 10000.0);
    EXPECT_EQ(IntPowerOf(3, 0.5), 0.125);
    EXPECT_EQ(IntPowerOf(-2, 10), 1.0);
}

class Koszty50Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
        scale.addField(db::FieldDef::data(QStringLiteral("Rok"), db::FieldType::Integer));
        scale.addField(db::FieldDef::data(QStringLiteral("Stopa_1"), db::FieldType::Money));
        scale.open();
        addYear(2012, 85528);
        addYear(2013, 85528.0003);
        addYear(2018, 85528);
        scale.first();
    }
    void addYear(int year, double stopa1)
    {
        scale.append();
        scale.fieldByName(QStringLiteral("ID")).setAsInteger(year);
        scale.fieldByName(QStringLiteral("Rok")).setAsInteger(year);
        scale.fieldByName(QStringLiteral("Stopa_1")).setAsFloat(stopa1);
        scale.post();
    }
    db::MemoryDataset scale;
};

TEST_F(Koszty50Test, CapByDate)
{
    struct Case {
        QDate date;
        sys::Currency expected;
    };
    const Case cases[] = {
        {QDate(2012, 12, 31), {}}, // the year has a row, but the cap starts in 2013
        // 85528.0003 / 2 = 42764.00015, half-to-even at four places.
        {QDate(2013, 6, 30), sys::Currency::fromRaw(427640002)},
        {QDate(2018, 1, 1), sys::Currency::fromInt(85528)},
        {QDate(2019, 1, 1), {}}, // no row for 2019
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKoszty50Limit(c.date, scale), c.expected) << c.date.toString().toStdString();
    EXPECT_EQ(scale.fieldByName(QStringLiteral("Rok")).asInteger(), 2012);
}

TEST(IsKoszty50LimitDate, From2013)
{
    EXPECT_FALSE(IsKoszty50LimitDate(QDate(2012, 12, 31)));
    EXPECT_TRUE(IsKoszty50LimitDate(QDate(2013, 1, 1)));
}

} // namespace
