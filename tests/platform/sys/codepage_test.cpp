/*
 * Checks sys::encode and sys::decode for Windows-1250 and ISO 8859-2 against known bytes, against
 * each other over all 256 byte values, and against Qt's converters where the machine offers them.
 * The last test covers characters a page lacks, which must give an error that names the character,
 * its code and its position.
 */
#include "platform/sys/codepage.h"

#include "platform/sys/error.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using sys::CodePage;

namespace {
// The order matters: the byte strings in the first test list the same letters, lower case first.
const QString Polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
} // namespace

TEST(CodePage, PolishLettersInBothPages)
{
    const QByteArray windows(
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
    const QByteArray iso(
        "\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF");
    EXPECT_EQ(sys::encode(Polish, CodePage::Windows1250), windows);
    EXPECT_EQ(sys::encode(Polish, CodePage::Iso8859_2), iso);
    EXPECT_EQ(sys::decode(windows, CodePage::Windows1250), Polish);
    EXPECT_EQ(sys::decode(iso, CodePage::Iso8859_2), Polish);
    EXPECT_EQ(sys::encode(QStringLiteral("Zażółć gęślą jaźń"), CodePage::Windows1250),
        QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1"));
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    for (const CodePage page : {CodePage::Windows1250, CodePage::Iso8859_2}) {
        const QString text = sys::decode(all, page);
        // One character per byte; a byte dropped or merged while decoding could not be restored by
        // encode.
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(sys::encode(text, page), all) << sys::codePageName(page).toStdString();
    }
    // Windows-1250 leaves 81 and 98 undefined. They decode to the control characters of the same
    // number, which is what lets them survive the round trip.
    EXPECT_EQ(sys::decode(QByteArray("\x80\x81\x98"), CodePage::Windows1250),
        QStringLiteral("€\u0081\u0098"));
    EXPECT_EQ(sys::decode(QByteArray("\x80"), CodePage::Iso8859_2), QStringLiteral("\u0080"));
}

// Where the machine has its own converters, every defined byte must agree.
TEST(CodePage, AgreesWithTheSystemConverter)
{
    const struct {
        CodePage page;
        const char* name;
    } pages[] = {{CodePage::Windows1250, "windows-1250"}, {CodePage::Iso8859_2, "ISO-8859-2"}};
    // Counts the pages that had a converter, so that a machine with none reports a skipped test
    // and not a passed one.
    int compared = 0;
    for (const auto& p : pages) {
        QStringDecoder system(p.name);
        if (!system.isValid())
            continue;
        for (int b = 0; b < 256; ++b) {
            // These five bytes are undefined in Windows-1250, and converters differ in what they
            // make of them.
            if (p.page == CodePage::Windows1250
                && QByteArrayView("\x81\x83\x88\x90\x98").contains(char(b)))
                continue;
            const QByteArray byte(1, static_cast<char>(b));
            EXPECT_EQ(sys::decode(byte, p.page), QString(system.decode(byte)))
                << p.name << " byte " << b;
        }
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no system converter for these code pages";
}

TEST(CodePage, RefusesCharactersThePageLacks)
{
    // Positions count from 1: in "Cena 5€" the euro sign is the seventh character. The emoji is a
    // surrogate pair in QString but must be reported as one character, U+1F600. A null code marks
    // the row that has to be accepted, as U+0081 is what byte 81 decodes to.
    const struct {
        QString text;
        CodePage page;
        QString character;
        const char* code;
        const char* position;
    } cases[] = {
        {QStringLiteral("Cena 5€"), CodePage::Iso8859_2, QStringLiteral("€"), "U+20AC", "7"},
        {QStringLiteral("ok ≠"), CodePage::Windows1250, QStringLiteral("≠"), "U+2260", "4"},
        {QStringLiteral("ab😀"), CodePage::Windows1250, QStringLiteral("😀"), "U+1F600", "3"},
        {QStringLiteral("\u0081"), CodePage::Windows1250, QString(), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        if (!c.code) {
            EXPECT_EQ(sys::encode(c.text, c.page), QByteArray("\x81"));
            continue;
        }
        try {
            sys::encode(c.text, c.page);
            // ADD_FAILURE records the missing error without leaving the function, so the other
            // rows still run.
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const sys::FormatError& e) {
            EXPECT_TRUE(e.message().contains(c.character)) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.code))) << e.what();
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("pozycji %1").arg(QLatin1String(c.position))))
                << e.what();
        }
    }
}
