/*
 * Runs tables of valid and invalid Polish identifiers through the NIP, PESEL and REGON checks, and
 * calls the PESEL check digit function directly. Dashes and spaces are accepted in a NIP, but a
 * country prefix is not.
 */
#include "common/checkdigits.h"

#include <gtest/gtest.h>

namespace {

struct IdCase {
    const char* text;
    bool valid;
};

TEST(CheckDigits, NipPeselAndRegon)
{
    const IdCase nips[] = {
        {"1234563218", true},
        {"123-456-32-18", true},
        {"123 456 32 18", true},
        {"1234563217", false}, // last digit off by one
        {"1234567890", false}, // the sum leaves 10: no NIP has it
        {"123456321", false},
        {"12345632180", false},
        {"PL1234563218", false},
        {"", false},
    };
    for (const IdCase& c : nips)
        EXPECT_EQ(IsValidNip(QString::fromLatin1(c.text)), c.valid) << c.text;

    const IdCase pesels[] = {
        {"85031201233", true}, {"85031201234", false}, {"8001ABCDEF1", false},
        {"8503120123", false}, {"850312012330", false},
        {"00000000000", true}, // sum 0 gives the check digit 0
    };
    for (const IdCase& c : pesels)
        EXPECT_EQ(IsValidPesel(QString::fromLatin1(c.text)), c.valid) << c.text;
    EXPECT_EQ(PeselCheckDigit(QStringLiteral("8503120123")), 3);
    // The last digit has weight 3, so the sum is 3 and the check digit 10 - 3 = 7.
    EXPECT_EQ(PeselCheckDigit(QStringLiteral("0000000001")), 7);
    // -1 stands for input that is not ten plain digits: nine digits here, dashes in the next line.
    EXPECT_EQ(PeselCheckDigit(QStringLiteral("850312012")), -1);
    EXPECT_EQ(PeselCheckDigit(QStringLiteral("85-0312-0123")), -1);

    const IdCase regons[] = {
        {"123456785", true},
        {"123456786", false},
        {"12345678512347", true},
        {"12345678512348", false},
        {"1234567851234", false},
        {"12345678A", false},
    };
    for (const IdCase& c : regons)
        EXPECT_EQ(IsValidRegon(QString::fromLatin1(c.text)), c.valid) << c.text;
}

} // namespace
