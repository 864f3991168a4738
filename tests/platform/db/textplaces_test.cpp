#include "platform/db/textplaces.h"

#include <gtest/gtest.h>

#include <array>

// Many places force the table to grow several times: every value must still
// be found under its own place afterwards, and none under a place never kept.
TEST(TextPlaces, KeepsEveryPlaceAcrossGrowth)
{
    static std::array<char, 5000> texts{};
    db::TextPlaces<int> places;
    for (int i = 0; i < 1000; ++i)
        places.insert(&texts[std::size_t(i) * 5], i);
    EXPECT_EQ(places.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        const int* kept = places.find(&texts[std::size_t(i) * 5]);
        ASSERT_NE(kept, nullptr) << i;
        EXPECT_EQ(*kept, i);
    }
    EXPECT_EQ(places.find(&texts[1]), nullptr);

    places.insert(&texts[0], 7);
    EXPECT_EQ(*places.find(&texts[0]), 7);
    EXPECT_EQ(places.size(), 1000u);

    places.clear();
    EXPECT_EQ(places.find(&texts[0]), nullptr);
    EXPECT_EQ(places.size(), 0u);
}
