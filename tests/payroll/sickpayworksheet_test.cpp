/*
 * Checks the sick-pay worksheet in memory: six monthly amounts with their marks become an average,
 * two daily rates and a total, and a separate function lays out a window of six months. Przelicz
 * reads amounts, marks and day counts from the same object that receives its results, so they are
 * all set before the call.
 */
#include "payroll/row/sickpayworksheet.h"

#include <gtest/gtest.h>

namespace {

using sys::Currency;

Currency zl(double amount)
{
    return Currency::fromDouble(amount);
}

TEST(SickPayWorksheet, AveragesTheMarkedMonthsIntoRatesAndAmount)
{
    struct Case {
        const char* name;
        std::array<double, 6> miesiac;
        std::array<bool, 6> aktywne;
        int dni80, dni100;
        double srednia, stawka100, stawka80, chorobowe;
        std::array<bool, 6> aktywnePo;
    };
    // In the second case (3000 + 3100) / 2 = 3050 and 3050 / 30 gives 101.67. The 80 % rate comes
    // from the average, 3050 * 0.8 / 30 = 81.33; taken from the rounded 101.67 it would be 81.34.
    // The total does use the rounded rates: 10 * 81.33 + 2 * 101.67 = 1016.64.
    const Case cases[] = {
        {"nothing marked, nothing typed", {}, {}, 10, 2, 0, 0, 0, 0, {}},
        {"months 2 and 5 marked", {1000, 3000, 0, 0, 3100, 9000},
            {false, true, false, false, true, false}, 10, 2, 3050, 101.67, 81.33, 1016.64,
            {false, true, false, false, true, false}},
        {"none marked: those with an amount count", {0, 3000, 0, 3001, 0, 0}, {}, 3, 0, 3000.5,
            100.02, 80.01, 240.03, {false, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArkuszChorobowego a;
        for (size_t i = 0; i < 6; ++i)
            a.Miesiac[i] = zl(c.miesiac[i]);
        a.Aktywne = c.aktywne;
        a.DniChor80 = c.dni80;
        a.DniChor100 = c.dni100;
        a.Przelicz();
        EXPECT_EQ(a.Srednia, zl(c.srednia));
        EXPECT_EQ(a.Stawka100, zl(c.stawka100));
        EXPECT_EQ(a.Stawka80, zl(c.stawka80));
        EXPECT_EQ(a.Chorobowe, zl(c.chorobowe));
        EXPECT_EQ(a.Aktywne, c.aktywnePo);
    }
}

TEST(SickPayWorksheet, WindowRunsIntoTheNextYear)
{
    const auto okno = OknoMiesiecy(11, 2018, 2019);
    const int miesiace[] = {11, 12, 1, 2, 3, 4};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(okno[i].miesiac, miesiace[i]);
        EXPECT_EQ(okno[i].rok, i < 2 ? 2018 : 2019);
        EXPECT_EQ(okno[i].wczesniejszyRok, i < 2);
    }
    EXPECT_EQ(okno[0].etykieta, QStringLiteral("LISTOPAD"));
    EXPECT_EQ(okno[2].etykieta, QStringLiteral("STYCZEŃ"));
    // Without a window the labels go by month number, none purple.
    const auto brak = OknoMiesiecy(0, 0, 2019);
    EXPECT_EQ(brak[0].etykieta, QStringLiteral("STYCZEŃ"));
    EXPECT_EQ(brak[5].miesiac, 6);
    EXPECT_FALSE(brak[0].wczesniejszyRok);
}

} // namespace
