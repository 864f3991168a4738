/*
 * Checks which position numbers make PositionLeft recompute sums in the PIT-40 and PIT-4R
 * calculations. Both tests walk a table of editions, add the edition's position fields to a fresh
 * in-memory dataset, append one row and build the calculation over it. Before a call they write a
 * source amount and a deliberately wrong total of 1; if the total afterwards equals the source
 * amount, the recomputation ran, and if it is still 1, it did not.
 */
#include "declarations/pit40/pit40calc.h"
#include "declarations/pit4r/pit4rcalc.h"

#include "platform/db/memorydataset.h"
#include "platform/sys/currency.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sys::Currency;

// One PIT-4R case: the position being left and whether row 3 is expected to be rewritten by that.
struct Left {
    int n;
    bool recomputes;
};

// Leaving a position recomputes the sums only where its control has an exit
// rule: a stale total shows which positions ran it. The exit sets of every
// PIT-40 edition, as their forms bind their handlers.
TEST(PositionLeft, Pit40RecomputesOnlyAfterPositionsWithAnExitRule)
{
    // Position numbers shift between editions, so the revenue and total cells are given per
    // edition: the total is 53 in 2014 but 62 in 2011. A position in neither list is not checked.
    struct Edition {
        const char* name;
        int revenue; // row 1's revenue
        int total; // the total of the revenues
        std::vector<int> handled, unhandled;
    };
    const Edition editions[] = {
        {"TfrmEdPIT40_2014", 25, 53, {25, 56, 57, 58, 59, 62, 63, 64, 66, 67, 68, 71},
            {4, 24, 60, 61, 65, 69, 70, 72, 73, 74, 75}},
        {"TfrmEdPIT40_2013", 25, 53, {25, 48, 56, 57, 62, 68, 71}, {60, 61, 65, 70, 72}},
        {"TfrmEdPIT40_2011", 35, 62, {35, 65, 66, 67, 68, 71, 72, 73, 75, 76, 77, 80},
            {34, 69, 70, 74, 78, 79, 81, 82, 83, 84}},
        {"TfrmEdPIT40_2008", 37, 64, {37, 67, 68, 69, 70, 73, 74, 75, 77, 78, 79, 82},
            {36, 71, 72, 76, 80, 81, 83, 84, 85, 86}},
        {"TfrmEdPIT40_2007", 37, 64, {37, 67, 68, 69, 72, 73, 74, 76, 77, 78, 81},
            {70, 71, 75, 79, 80, 82, 83, 84, 85}},
        {"TfrmEdPIT40_2006", 36, 63, {36, 62, 67, 68, 71, 72, 73, 75, 76, 79},
            {63, 64, 65, 66, 69, 70, 74, 77, 78, 80, 81}},
        {"TfrmEdPIT40_2005", 35, 62, {35, 61, 66, 67, 68, 69, 70, 72, 73, 74},
            {34, 62, 65, 71, 75, 76, 77, 78}},
        {"TfrmEdPIT40_2004", 35, 62, {35, 61, 66, 67, 68, 69, 70, 72, 73, 74, 77, 79},
            {62, 65, 71, 75, 76, 78, 80, 81, 82}},
    };
    // One scale serves all the editions, whatever their year, because the only amount asserted is
    // the total of the revenues.
    Pit40TaxScale scale;
    scale.stopa1 = 85528;
    scale.stopa2 = 1000000000;
    scale.proc1 = 18;
    scale.proc2 = 32;
    scale.plusKwota1 = Currency::fromDouble(-556.02);
    for (const Edition& e : editions) {
        // The fields must exist before open, and the appended row must exist before an amount can
        // be written, so this order matters.
        db::MemoryDataset positions;
        const Pit40Edition& edition = Pit40EditionOf(QLatin1String(e.name));
        Pit40Calculation::AddPositionFields(positions, edition);
        positions.open();
        positions.append();
        Pit40Calculation calculation(positions, edition);
        for (bool handled : {true, false}) {
            for (int n : handled ? e.handled : e.unhandled) {
                SCOPED_TRACE(std::string(e.name) + " P" + std::to_string(n));
                // Both amounts are written again for each position because all positions share one
                // row. Without it, the 1000 left by a handled position would make the next one
                // look recomputed. For 2014, leaving 25 turns total 53 from 1 into 1000, while
                // leaving 4 keeps the 1.
                positions.fieldByName(Pit40Calculation::PositionName(e.revenue))
                    .setAsCurrency(Currency::fromInt(1000));
                positions.fieldByName(Pit40Calculation::PositionName(e.total))
                    .setAsCurrency(Currency::fromInt(1));
                calculation.PositionLeft(n, scale);
                // The answer of HasExitRule and the effect of PositionLeft are compared with the
                // same list, so the two cannot drift apart unnoticed.
                EXPECT_EQ(calculation.HasExitRule(n), handled);
                EXPECT_EQ(
                    positions.fieldByName(Pit40Calculation::PositionName(e.total)).asCurrency(),
                    Currency::fromInt(handled ? 1000 : 1));
            }
        }
    }
}

// Each edition's exit set, against its January advance and row 3: 2014
// numbering in 2013 and 2014, ten higher from 2007 to 2012 with the last
// two cells of row 10 (2007: the first two of row 11) left out.
TEST(PositionLeft, Pit4RRecomputesOnlyAfterPositionsWithAnExitRule)
{
    // The year selects the edition through Pit4REditionOfYear; the case numbers are that edition's
    // own position numbers.
    struct Edition {
        int year;
        std::vector<Left> cases;
    };
    const Edition editions[] = {
        {2014,
            {{15, true}, {20, true}, {27, true}, {54, true}, {67, true}, {132, true}, {9, false},
                {14, false}, {21, false}, {26, false}, {55, false}, {57, false}, {66, false},
                {133, false}, {157, false}, {170, false}}},
        {2011,
            {{25, true}, {30, true}, {37, true}, {54, true}, {67, true}, {140, true}, {9, false},
                {18, false}, {19, false}, {24, false}, {31, false}, {36, false}, {55, false},
                {66, false}, {141, false}, {142, false}, {143, false}, {178, false}}},
        {2009, {{25, true}, {140, true}, {141, false}, {24, false}}},
        {2008, {{25, true}, {140, true}, {141, false}, {142, false}, {24, false}}},
        {2007, {{25, true}, {67, true}, {140, true}, {141, false}, {55, false}, {176, false}}},
    };
    for (const Edition& e : editions) {
        const Pit4REdition& edition = Pit4REditionOfYear(e.year);
        db::MemoryDataset positions;
        Pit4RCalculation::AddPositionFields(positions, edition);
        positions.open();
        positions.append();
        Pit4RCalculation calculation(positions, edition);
        calculation.startNew();
        // The two observed cells are looked up through the edition, since their numbers move with
        // the year, while the cases keep literal numbers.
        db::Field& advance
            = positions.fieldByName(Pit4RCalculation::PositionName(edition.taxAt(1)));
        db::Field& row3 = positions.fieldByName(Pit4RCalculation::PositionName(edition.at(3, 1)));
        for (const Left& c : e.cases) {
            SCOPED_TRACE(std::to_string(e.year) + " P" + std::to_string(c.n));
            // The advance of 100 is the amount row 3 takes over on recomputation; the 1 is the
            // stale marker. Both are reset for each case, so an earlier recomputation cannot pass
            // for this one.
            advance.setAsCurrency(Currency::fromInt(100));
            row3.setAsCurrency(Currency::fromInt(1));
            calculation.PositionLeft(c.n, false);
            EXPECT_EQ(row3.asCurrency(), Currency::fromInt(c.recomputes ? 100 : 1));
        }
    }
}

} // namespace
