/*
 * Checks that a four-part version prints dotted and packs two 16-bit parts per word: 1 and 2 give
 * 65536 + 2 = 65538 in high().
 */
#include "platform/sys/versioninfo.h"

#include <gtest/gtest.h>

TEST(VersionInfo, ProgramVersionIsTheShippedOne)
{
    const sys::FileVersion version = sys::fileVersion();
    EXPECT_EQ(version, (sys::FileVersion{2019, 0, 0, 64}));
    EXPECT_EQ(version.toString(), QStringLiteral("2019.0.0.64"));
    EXPECT_EQ(version.high(), 2019u * 65536u);
    EXPECT_EQ(version.low(), 64u);
    EXPECT_EQ((sys::FileVersion{1, 2, 3, 65535}).high(), 65538u);
    EXPECT_EQ((sys::FileVersion{1, 2, 3, 65535}).low(), 3u * 65536u + 65535u);
}
