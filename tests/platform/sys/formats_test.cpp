/*
 * Checks how numbers, money and dates are written by picture strings and read back in Polish form,
 * with a decimal comma, spaces between thousands and Polish month names. Formatting tables pair a
 * value and a picture with the exact text; parsing tables also list texts that must be refused
 * with a FormatError quoting the input. Rounding differs by direction: formatting rounds halves
 * away from zero, whereas parsing an amount rounds them to the even neighbour. Date parsing
 * depends on the current date, which its test pins with a FixedClock.
 */
#include "platform/sys/formats.h"

#include "platform/sys/clock.h"
#include "platform/sys/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using sys::Currency;

TEST(Formats, FloatPictures)
{
    const struct {
        // Rounding follows the decimal digits, not the binary value: 2.675 is stored slightly
        // below the half, yet gives 2,68. About 15 significant digits count, so
        // 12345678901234567890 ends in zeros after 123456789012346. A negative value that rounds
        // to zero loses its minus.
        double value;
        // A "0" forces a digit and "#" drops an unneeded one, so 0 under "#" gives an empty text.
        // A comma switches on grouping, while spaces in the picture are literals kept where they
        // stand, hence the leading blank in " 1 234 567". Semicolons part the positive, negative
        // and zero sections. The negative section writes its own sign, so -5 becomes (5,00); if it
        // is empty, the first section is used with a minus. The zero section takes an exact zero:
        // 0.001 still prints 0,00 rather than "zero".
        const char* picture;
        const char* expected;
    } cases[] = {
        {1234.56, "###,###,##0.00", "1 234,56"},
        {-1234.56, "###,###,##0.00", "-1 234,56"},
        {0, "###,###,##0.00", "0,00"},
        {1234567890.5, "###,###,##0.00", "1 234 567 890,50"},
        {1234.5, "###,###,##0.00 zł", "1 234,50 zł"},
        {-1234.5, "###,###,##0.00 zł", "-1 234,50 zł"},
        {1234.5, "#,###,###.00", "1 234,50"},
        {0.5, "#,###,###.00", ",50"},
        {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},
        {9.995, "0.00", "10,00"},
        {99999.995, "#,##0.00", "100 000,00"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {-0.5, "0", "-1"},
        {-0.001, "0.00", "0,00"},
        {1234.5, "#,##0", "1 235"},
        {0.1234, "0.####", "0,1234"},
        {5, "0.####", "5"},
        {5.1, "0.##", "5,1"},
        {0, "#", ""},
        {0.5, "#.##", ",5"},
        {42, "00000", "00042"},
        {12345, "000", "12345"},
        {1234567, "### ### ### ##0", " 1 234 567"},
        {-5, "0.00;(0.00)", "(5,00)"},
        {5, "0.00;(0.00)", "5,00"},
        {0, "0.00;(0.00);\"zero\"", "zero"},
        {0.001, "0.00;(0.00);\"zero\"", "0,00"},
        {-5, "0.00;;\"zero\"", "-5,00"},
        {5, "\"Kwota; \"0.00", "Kwota; 5,00"},
        {-3, "'x'0", "-x3"},
        {12345678901234567890.0, "0", "12345678901234600000"},
        {0.000012345, "0.000000", "0,000012"},
        {std::nan(""), "0.00", "NAN"},
        {-INFINITY, "0.00", "-INF"},
        {1234.5, "", "1234,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            sys::formatFloat(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.expected))
            << c.value << " " << c.picture;
}

TEST(Formats, CurrencyUsesExactDigitsHalfAwayFromZero)
{
    // A raw value counts ten-thousandths, so 12250 stands for 1.2250 and 5 for 0.0005.
    const auto raw = [](qint64 r) { return Currency::fromRaw(r); };
    // 1.2250 lies exactly halfway and moves away from zero on both sides, to 1,23 and -1,23, while
    // 1.2249 drops to 1,22.
    EXPECT_EQ(sys::formatCurr(raw(12250), QStringLiteral("0.00")), QStringLiteral("1,23"));
    EXPECT_EQ(sys::formatCurr(raw(-12250), QStringLiteral("0.00")), QStringLiteral("-1,23"));
    EXPECT_EQ(sys::formatCurr(raw(12249), QStringLiteral("0.00")), QStringLiteral("1,22"));
    EXPECT_EQ(sys::formatCurr(raw(5), QString()), QStringLiteral("0,0005"));
    EXPECT_EQ(sys::formatMoney(raw(12345600)), QStringLiteral("1 234,56 zł"));
    EXPECT_EQ(sys::formatMoney(raw(-12345650)), QStringLiteral("-1 234,57 zł"));
    EXPECT_EQ(sys::formatMoney(Currency()), QStringLiteral("0,00 zł"));
    // The largest amount, 922337203685477.5807, has more digits than the 15 kept for doubles, so
    // its last places survive only if the integer itself is formatted.
    EXPECT_EQ(sys::formatMoney(raw(std::numeric_limits<qint64>::max())),
        QStringLiteral("922 337 203 685 477,58 zł"));
    // 99.9950 carries through all its nines to 100,00, and -0.0049 rounds to zero and must not
    // keep its minus.
    EXPECT_EQ(sys::formatAmount(raw(999950)), QStringLiteral("100,00"));
    EXPECT_EQ(sys::formatAmount(raw(-49)), QStringLiteral("0,00"));
}

TEST(Formats, FloatToStr)
{
    // The sum is really 0.30000000000000004; limiting it to 15 significant digits gives 0,3.
    EXPECT_EQ(sys::floatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(sys::floatToStr(-1234.5), QStringLiteral("-1234,5"));
    EXPECT_EQ(sys::floatToStr(100), QStringLiteral("100"));
    EXPECT_EQ(sys::floatToStr(0), QStringLiteral("0"));
    EXPECT_EQ(sys::floatToStr(0.00001), QStringLiteral("0,00001"));
    // Very small and very large values switch to an exponent, while 0.00001 and a 15-digit integer
    // are still written out.
    EXPECT_EQ(sys::floatToStr(1.5e-7), QStringLiteral("1,5E-7"));
    EXPECT_EQ(sys::floatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(sys::floatToStr(123456789012345.0), QStringLiteral("123456789012345"));
}

TEST(Formats, DatePictures)
{
    const QDate day(2024, 3, 5);
    // Day, month, minute and second have one digit each, so padded and unpadded pictures give
    // different texts; 45 ms must appear as 045.
    const QDateTime moment(day, QTime(14, 7, 9, 45));
    const struct {
        // An "m" means the month unless it follows the hours, where it means minutes: "dd-mm-yyyy
        // hh:mm" prints 03 for March and then 07 for the minutes. Letter case is ignored, and "/"
        // prints as the date separator "-". The pictures "ddddd", "t" and "c" stand for the whole
        // short date, the short time and both together.
        const char* picture;
        const char* expected;
    } cases[] = {
        {"dd-mm-yyyy", "05-03-2024"},
        {"DD-MM-YYYY", "05-03-2024"},
        {"yyyymmdd", "20240305"},
        {"yyyy-mm-dd", "2024-03-05"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"yyyy.mm.dd", "2024.03.05"},
        {"dd/mm/yy", "05-03-24"},
        {"d", "5"},
        {"m", "3"},
        {"mm", "03"},
        {"d mmmm yyyy", "5 marzec 2024"},
        {"mmm", "mar"},
        {"ddd dddd", "Wt wtorek"},
        {"ddddd", "05-03-2024"},
        {"\"dzień\" d", "dzień 5"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},
        {"dd-mm-yyyy hh:mm", "05-03-2024 14:07"},
        {"h:n:s.zzz", "14:7:9.045"},
        {"t", "14:07"},
        {"c", "05-03-2024 14:07:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::formatDateTime(moment, QString::fromUtf8(c.picture)),
            QString::fromUtf8(c.expected))
            << c.picture;
    EXPECT_EQ(sys::formatDate(day), QStringLiteral("05-03-2024"));
    // For a plain date "c" yields the date alone, without a midnight time behind it.
    EXPECT_EQ(sys::formatDate(day, QStringLiteral("c")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(
        sys::formatDate(QDate(2024, 12, 1), QStringLiteral("mmmm")), QStringLiteral("grudzień"));
    // A null date gives an empty text, not an error.
    EXPECT_EQ(sys::formatDate(QDate(), QStringLiteral("dd-mm-yyyy")), QString());
}

TEST(Formats, ParseDate)
{
    // The clock is not passed on; it fixes today while it lives. A missing year is taken from it,
    // and so is the century of a two-digit year: from 2024, 73 becomes 2073 (49 years ahead), but
    // 80 becomes 1980 instead of lying 56 years ahead.
    sys::FixedClock clock(QDate(2024, 6, 1));
    const struct {
        // Outer blanks are dropped, one-digit days and months pass where separators mark their
        // ends, and month names match in any case. A picture without a day gives the first of the
        // month.
        const char* text;
        const char* picture;
        QDate expected;
    } cases[] = {
        {"05-03-2024", "dd-mm-yyyy", QDate(2024, 3, 5)},
        {" 5-3-2024 ", "dd-mm-yyyy", QDate(2024, 3, 5)},
        {"20240305", "yyyymmdd", QDate(2024, 3, 5)},
        {"2024-03-05", "yyyy-mm-dd", QDate(2024, 3, 5)},
        {"05.03.2024", "dd.mm.yyyy", QDate(2024, 3, 5)},
        {"29-02-2024", "dd-mm-yyyy", QDate(2024, 2, 29)},
        {"05-03-24", "dd-mm-yy", QDate(2024, 3, 5)},
        {"05-03-80", "dd-mm-yy", QDate(1980, 3, 5)},
        {"05-03-73", "dd-mm-yyyy", QDate(2073, 3, 5)},
        {"5 Marzec 2024", "d mmmm yyyy", QDate(2024, 3, 5)},
        {"03.2024", "mm.yyyy", QDate(2024, 3, 1)},
        {"05-03", "dd-mm", QDate(2024, 3, 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            sys::parseDate(QString::fromUtf8(c.text), QString::fromUtf8(c.picture)), c.expected)
            << c.text;

    // These are read with the default picture. The whole text has to fit it: a trailing "x",
    // another separator or a missing year is refused.
    const char* bad[] = {"31-02-2023", "29-02-2023", "32-01-2024", "00-01-2024", "05-13-2024", "",
        "abc", "05-03-2024x", "05/03/2024", "05-03-"};
    for (const char* text : bad) {
        try {
            sys::parseDate(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const sys::FormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.what();
        }
    }
    // Without separators each field needs its full width; seven digits cannot fill yyyymmdd.
    EXPECT_THROW(
        sys::parseDate(QStringLiteral("2024035"), QStringLiteral("yyyymmdd")), sys::FormatError);

    EXPECT_EQ(
        sys::parseDateTime(QStringLiteral("05-03-2024 14:07"), QStringLiteral("dd-mm-yyyy hh:mm")),
        QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // 24:00 is refused instead of becoming midnight of the next day.
    EXPECT_THROW(
        sys::parseDateTime(QStringLiteral("05-03-2024 24:00"), QStringLiteral("dd-mm-yyyy hh:nn")),
        sys::FormatError);
}

TEST(Formats, ParseNumbers)
{
    // Comma and point both mark decimals, and digits may be missing on one side of the mark.
    // Spaces, the no-break space included, are accepted between groups of three digits.
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"1234,56", 1234.56},
        {"1234.56", 1234.56},
        {"1 234,56", 1234.56},
        {"-1 234 567.5", -1234567.5},
        {" 12 ", 12},
        {"+0,5", 0.5},
        {",5", 0.5},
        {"7.", 7},
        {"1\u00a0000", 1000},
        {"-0", 0},
    };
    for (const auto& c : good)
        EXPECT_EQ(sys::parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;

    // A point never parts thousands, so "1.234,5" has two decimal marks. "1 23" and "1234 567"
    // break the groups of three, and exponents are not read.
    const char* bad[] = {"", "  ", "-", ",", "12,3,4", "1.2.3", "1.234,5", "abc", "12a", "1 23",
        "1234 567", " 1  234", "--1", "1e5", "- 1"};
    for (const char* text : bad) {
        try {
            sys::parseDecimal(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const sys::FormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.what();
        }
        EXPECT_THROW(sys::parseCurrency(QString::fromUtf8(text)), sys::FormatError) << text;
    }

    const struct {
        const char* text;
        // In ten-thousandths, exact halves go to the even neighbour: 0,00005 is 0.5 and gives 0,
        // 0,00015 is 1.5 and gives 2, and 2,00025 is 20002.5 and gives 20002. Digits further on
        // still count: 0,123450000001 is just above 1234.5 and gives 1235.
        qint64 raw;
    } amounts[] = {
        {"1 234,56", 12345600},
        {"-0,0001", -1},
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,000051", 1},
        {"-0,00025", -2},
        {"2,00025", 20002},
        {"0,123450000001", 1235},
        {"922337203685477,5807", std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : amounts)
        EXPECT_EQ(sys::parseCurrency(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
    // One ten-thousandth above the maximum must overflow, although the same digits with a minus
    // are the valid minimum.
    EXPECT_THROW(sys::parseCurrency(QStringLiteral("922337203685477,5808")), sys::OverflowError);
    EXPECT_THROW(sys::parseCurrency(QStringLiteral("99999999999999999999")), sys::OverflowError);
}

TEST(Formats, CountsTakeThePolishPluralForm)
{
    // 1 alone takes the singular. Numbers ending in 2 to 4 take the second form unless they end in
    // 12 to 14, and the rest take the third: 22 gives "kalendarze", 112 "kalendarzy", and 21 does
    // not return to the singular. The sign plays no part in the choice.
    const struct {
        qint64 count;
        const char* expected;
    } cases[] = {
        {0, "0 kalendarzy"},
        {1, "1 kalendarz"},
        {2, "2 kalendarze"},
        {4, "4 kalendarze"},
        {5, "5 kalendarzy"},
        {11, "11 kalendarzy"},
        {12, "12 kalendarzy"},
        {13, "13 kalendarzy"},
        {14, "14 kalendarzy"},
        {21, "21 kalendarzy"},
        {22, "22 kalendarze"},
        {25, "25 kalendarzy"},
        {101, "101 kalendarzy"},
        {104, "104 kalendarze"},
        {112, "112 kalendarzy"},
        {114, "114 kalendarzy"},
        {122, "122 kalendarze"},
        {1002, "1002 kalendarze"},
        {-2, "-2 kalendarze"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::countOf(c.count, QStringLiteral("kalendarz"), QStringLiteral("kalendarze"),
                      QStringLiteral("kalendarzy")),
            QString::fromUtf8(c.expected))
            << c.count;
}
