#include "declarations/pit40/pit40calc.h"
#include "declarations/pit4r/pit4rcalc.h"

#include "platform/db/memorydataset.h"
#include "platform/sys/currency.h"

#include <gtest/gtest.h>

namespace {

using sys::Currency;

struct Left {
    int n;
    bool recomputes;
};

// Leaving a position recomputes the sums only where its control has an exit
// rule: a stale total shows which positions ran it.
TEST(PositionLeft, Pit40RecomputesOnlyAfterPositionsWithAnExitRule)
{
    db::MemoryDataset positions;
    Pit40Calculation::AddPositionFields(positions);
    positions.open();
    positions.append();
    Pit40Calculation calculation(positions);
    Pit40TaxScale scale;
    scale.stopa1 = 85528;
    scale.stopa2 = 1000000000;
    scale.proc1 = 18;
    scale.proc2 = 32;
    scale.plusKwota1 = Currency::fromDouble(-556.02);
    const Left cases[] = {{25, true}, {56, true}, {57, true}, {59, true}, {62, true}, {64, true},
        {66, true}, {68, true}, {71, true}, {4, false}, {24, false}, {60, false}, {61, false},
        {65, false}, {69, false}, {70, false}, {72, false}, {74, false}};
    for (const Left& c : cases) {
        SCOPED_TRACE(c.n);
        positions.fieldByName(QStringLiteral("Poz_25")).setAsCurrency(Currency::fromInt(1000));
        positions.fieldByName(QStringLiteral("Poz_53")).setAsCurrency(Currency::fromInt(1));
        calculation.PositionLeft(c.n, scale);
        EXPECT_EQ(positions.fieldByName(QStringLiteral("Poz_53")).asCurrency(),
            Currency::fromInt(c.recomputes ? 1000 : 1));
    }
}

TEST(PositionLeft, Pit4RRecomputesOnlyAfterPositionsWithAnExitRule)
{
    db::MemoryDataset positions;
    Pit4RCalculation::AddPositionFields(positions);
    positions.open();
    positions.append();
    Pit4RCalculation calculation(positions);
    calculation.startNew();
    const Left cases[] = {{15, true}, {20, true}, {27, true}, {54, true}, {67, true}, {132, true},
        {9, false}, {14, false}, {21, false}, {26, false}, {55, false}, {57, false}, {66, false},
        {133, false}, {157, false}, {170, false}};
    for (const Left& c : cases) {
        SCOPED_TRACE(c.n);
        positions.fieldByName(QStringLiteral("Poz_15")).setAsCurrency(Currency::fromInt(100));
        positions.fieldByName(QStringLiteral("Poz_45")).setAsCurrency(Currency::fromInt(1));
        calculation.PositionLeft(c.n, false);
        EXPECT_EQ(positions.fieldByName(QStringLiteral("Poz_45")).asCurrency(),
            Currency::fromInt(c.recomputes ? 100 : 1));
    }
}

} // namespace
