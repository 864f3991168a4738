/*
 * Runs rtf::read on short RTF bodies and compares the QTextDocument it fills: first the text, then
 * character, paragraph and picture formats, then malformed input. Most bodies go through wrap,
 * whose font and colour tables give meaning to the \f, \cf and \highlight numbers used in the
 * tests. textOf reduces a document to one string, while formatAt finds a word and returns its
 * character format, so format tests need words that occur once. Tests that write their own header
 * do so to choose the code page, to leave groups open or to pass something that is not RTF.
 */
#include "platform/rtf/rtf.h"
#include "platform/sys/error.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// Sets the body between a header and the closing brace, so that \f0 is Arial, \f1 is Courier New,
// colour 1 is red and colour 2 is blue; the empty entry before the first semicolon takes number 0.
// The body goes in unaltered, so braces that do not balance in it reach the reader as they are.
QByteArray wrap(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
           "{\\f1\\fmodern\\fcharset238 Courier New;}}"
           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
        + body + "}";
}

// Reads at the default resolution into a fresh document. The result of rtf::read is not looked at,
// so input cut short is judged by its text alone, and an error thrown by the reader passes on to
// the test.
QString textOf(const QByteArray& rtf)
{
    QTextDocument document;
    rtf::read(rtf, document);
    // Raw, so that line separators and non-breaking spaces stay as read.
    return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The character format of the first character of `needle` in the document.
QTextCharFormat formatAt(QTextDocument& document, const QString& needle)
{
    // find ignores case and returns the first match, so the needle must not occur earlier in the
    // text. A missing needle is recorded with EXPECT, because ASSERT returns without a value and
    // cannot stand in a function that returns a format.
    const QTextCursor found = document.find(needle);
    EXPECT_FALSE(found.isNull()) << needle.toStdString();
    QTextCursor at(&document);
    // charFormat describes the character before the cursor, so the cursor goes one past the start
    // of the match. At the start itself it would give the format of the preceding character.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// One row of the text table: name labels a failure, body is passed through wrap, and expected has
// '\n' between paragraphs because textOf turns paragraph separators into it.
struct TextCase {
    const char* name;
    QByteArray body;
    QString expected;
};

// Covers both what becomes text and what must leave none. Fields show the difference: a hyperlink
// keeps its result, while INCLUDEPICTURE and INCLUDETEXT lose theirs. Dropped content stands
// between or before letters that must survive, so a reader that skips too much fails as well.
TEST(RtfReader, ControlWordsGiveTheirText)
{
    // \line breaks a line inside a paragraph and gives this character, while \par starts a new
    // block. Keeping the two apart in the expected text catches a reader that confuses them.
    const QString ls(QChar(QChar::LineSeparator));
    const TextCase cases[] = {
        {"plain text", "Zwykly tekst", QStringLiteral("Zwykly tekst")},
        {"cp1250 escapes", "\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf",
            QStringLiteral("ąćęłńóśźż")},
        {"upper case", "\\'a5\\'c6\\'ca\\'a3\\'d1\\'d3\\'8c\\'8f\\'af",
            QStringLiteral("ĄĆĘŁŃÓŚŹŻ")},
        {"unicode with one fall-back", "\\u261?\\u322?", QStringLiteral("ął")},
        {"negative unicode", "\\u-3972?", QString(QChar(char16_t(65536 - 3972)))},
        {"uc2 skips two", "\\uc2\\u261??x", QStringLiteral("ąx")},
        {"uc2 skips an escape", "\\uc2\\u261\\'b9?x", QStringLiteral("ąx")},
        {"uc0 skips nothing", "\\uc0\\u261 x", QStringLiteral("ąx")},
        {"fall-back ends with the group", "{\\uc3\\u261 a}b", QStringLiteral("ąb")},
        {"escaped braces and backslash", "\\{Nazwa\\} \\\\", QStringLiteral("{Nazwa} \\")},
        {"tab and line", "a\\tab b\\line c", QStringLiteral("a\tb") + ls + QStringLiteral("c")},
        {"specials", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
            QStringLiteral("—–•‘’“”")},
        {"non-breaking space and hyphens", "a\\~b\\_c\\-d", QStringLiteral("a\u00A0b-cd")},
        {"paragraphs", "a\\par b", QStringLiteral("a\nb")},
        {"closing paragraph mark", "a\\par b\\par ", QStringLiteral("a\nb")},
        {"hidden text", "{\\v ukryty}widoczny\\v0  dalej", QStringLiteral("widoczny dalej")},
        {"unknown optional destination", "{\\*\\nieznane \\'b9 tekst}ok", QStringLiteral("ok")},
        {"unknown word", "\\zupelnienieznane a", QStringLiteral("a")},
        {"header, footer, info", "{\\header N}{\\footer S}{\\info{\\title T}}tre\\'9c\\'e6",
            QStringLiteral("treść")},
        {"hyperlink keeps its text",
            "{\\field{\\*\\fldinst HYPERLINK \"http://example.invalid\"}{\\fldrslt {\\ul link}}}",
            QStringLiteral("link")},
        {"included picture dropped",
            "a{\\field{\\*\\fldinst INCLUDEPICTURE \"x.png\"}{\\fldrslt obraz}}b",
            QStringLiteral("ab")},
        {"included text dropped",
            "a{\\field{\\*\\fldinst INCLUDETEXT \"c:\\\\x.txt\"}{\\fldrslt t}}b",
            QStringLiteral("ab")},
        {"object dropped", "a{\\object\\objemb{\\*\\objdata 0102}{\\result wynik}}b",
            QStringLiteral("ab")},
        {"list number as text", "{\\listtext 1.\\tab}Punkt", QStringLiteral("1.\tPunkt")},
        {"old list number as text", "{\\pntext 2)\\tab}{\\*\\pn\\pnlvlbody{\\pntxta )}}Punkt",
            QStringLiteral("2)\tPunkt")},
        {"table row as one paragraph",
            "\\trowd\\cellx1000\\cellx3000\\cellx5000\\pard\\intbl a\\cell b\\cell c\\cell\\row "
            "\\pard po",
            QStringLiteral("a\tb\tc\npo")},
        {"page break", "a\\page b", QStringLiteral("a\nb")},
        {"fonts and colours stay out of the text", "{\\f1 x}", QStringLiteral("x")},
        {"raw line ends are no text", "a\r\nb", QStringLiteral("ab")},
        {"escaped line end is a paragraph", "a\\\nb", QStringLiteral("a\nb")},
    };
    // EXPECT lets the remaining rows run after a failure, and the name tells which row it was.
    for (const TextCase& c : cases)
        EXPECT_EQ(textOf(wrap(c.body)), c.expected) << c.name;
}

// Every spelling of a control word reads as its first one does, and that
// one is not lost (the text reads otherwise without it).
TEST(RtfReader, ControlWordsOfOneMeaningReadAlike)
{
    const struct {
        QByteArray spelled;
        QByteArray first;
        QByteArray without;
    } cases[] = {
        {"a\\sect b", "a\\par b", "a b"},
        {"\\lin567\\rin300 a", "\\li567\\ri300 a", "a"},
        {"{\\uldb a}{\\ulth b}{\\ulwave c}{\\uldash d}{\\ulw e}{\\uld f}",
            "{\\ul a}{\\ul b}{\\ul c}{\\ul d}{\\ul e}{\\ul f}", "abcdef"},
        {"{\\striked1 a}", "{\\strike a}", "a"},
        {"{\\cb2 a}{\\chcbpat2 b}", "{\\highlight2 a}{\\highlight2 b}", "ab"},
        {"\\tqc\\tleq\\tb2000 a\\tab b", "\\tqc\\tleq\\tx2000 a\\tab b", "a\\tab b"},
        {"\\trowd\\cellx1000\\cellx3000\\intbl a\\nestcell b\\cell\\row",
            "\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row", "ab"},
        {"a\\emspace b\\qmspace c", "a\\enspace b\\enspace c", "abc"},
        {"{\\pntext 1.\\tab}a", "{\\listtext 1.\\tab}a", "a"},
    };
    // Documents are compared as rtf::write puts them out, since an indent, a colour or an
    // underline would not show in textOf. A format the writer leaves out cannot be told apart
    // here.
    const auto written = [](const QByteArray& body) {
        QTextDocument document;
        rtf::read(wrap(body), document);
        return rtf::write(document);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spelled.constData());
        EXPECT_EQ(written(c.spelled), written(c.first));
        // Guards the equality above: two spellings that the reader ignored alike would also
        // compare equal.
        EXPECT_NE(written(c.first), written(c.without));
    }
}

// The bytes are chosen to differ between pages: B9 is a superscript one in Windows-1252 and B3 is
// a greater-or-equal sign in Mac Roman, so the Polish letters show that \ansicpg1252 and \mac are
// not followed. There is no font table either, so no \fcharset can have picked the page.
TEST(RtfReader, OtherCodePagesReadAs1250)
{
    EXPECT_EQ(textOf("{\\rtf1\\ansi\\ansicpg1252 \\'b9}"), QStringLiteral("ą"));
    EXPECT_EQ(textOf("{\\rtf1\\mac \\'b3}"), QStringLiteral("ł"));
}

// Each format stands in a group of its own, so it must also end with that group; "zwykly", outside
// the groups, shows the defaults.
TEST(RtfReader, CharacterFormats)
{
    QTextDocument document;
    rtf::read(wrap("zwykly {\\b pogrubiony} {\\i kursywa} {\\ul podkreslony} {\\strike skreslony} "
                   "{\\f1\\fs32 duzy} {\\cf1 czerwony} {\\highlight2 tlo} {\\super indeks}"
                   "\\b b\\b0 nieb\\plain plain"),
        document);
    EXPECT_EQ(formatAt(document, "pogrubiony").fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(document, "zwykly").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(document, "kursywa").fontItalic());
    EXPECT_TRUE(formatAt(document, "podkreslony").fontUnderline());
    EXPECT_TRUE(formatAt(document, "skreslony").fontStrikeOut());
    // \fs counts half points, so \fs32 gives 16 points, and \f1 is the second font of the table in
    // wrap.
    const QTextCharFormat big = formatAt(document, "duzy");
    EXPECT_DOUBLE_EQ(big.fontPointSize(), 16.0);
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
    // No \f or \fs precedes this word: the family comes from \deff0, and the size is the RTF
    // default of 24 half points, that is 12 points.
    EXPECT_EQ(formatAt(document, "zwykly").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(formatAt(document, "zwykly").fontPointSize(), 12.0);
    // \cf1 and \highlight2 are indexes into the colour table of wrap, red and blue.
    EXPECT_EQ(formatAt(document, "czerwony").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(document, "tlo").background().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(document, "indeks").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // \b0 turns bold off inside the same group, without a closing brace to do it.
    EXPECT_NE(formatAt(document, "nieb").fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(document, "plain").fontWeight(), QFont::Bold);
}

// Each paragraph opens with \pard, so that nothing set for the one before it carries over, and the
// checks can treat the five paragraphs separately.
TEST(RtfReader, ParagraphFormatsInTwipsOfTheDevice)
{
    QTextDocument document;
    // 1440 twips are an inch: indents in units of the device (1200 here);
    // spacing, line heights and tab stops in those of a 96 dpi screen, as Qt
    // scales them by the device itself. Tab stops count from the first line's
    // start.
    rtf::read(wrap("\\pard\\qr\\li1440\\ri720\\fi-360\\sb240\\sa120\\sl360\\slmult1 prawy\\par"
                   "\\pard\\qc srodek\\par\\pard\\qj\\li720\\fi-360\\tx720\\tx200 rowno\\par"
                   "\\pard\\tqr\\tldot\\tx5760\\tx7200\\sl-300 kropki\\par"
                   "\\pard\\pagebb nowa strona"),
        document, 1200);
    // Four \par marks separate five paragraphs. The test stops here on another count, as the block
    // numbers used below would then point at the wrong paragraphs.
    ASSERT_EQ(document.blockCount(), 5);
    const QTextBlockFormat right = document.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // With 1200 units to the inch, 1440 twips give 1200, 720 give 600 and -360 give -300.
    EXPECT_DOUBLE_EQ(right.leftMargin(), 1200.0);
    EXPECT_DOUBLE_EQ(right.rightMargin(), 600.0);
    EXPECT_DOUBLE_EQ(right.textIndent(), -300.0);
    // Spacing uses 96 units to the inch, or 15 twips to a unit: 240 / 15 = 16 above and 120 / 15 =
    // 8 below.
    EXPECT_DOUBLE_EQ(right.topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(right.bottomMargin(), 8.0);
    // With \slmult1 the value of \sl counts 240ths of a single line, so 360 / 240 = 1.5, kept by
    // Qt as 150 percent.
    EXPECT_EQ(right.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_DOUBLE_EQ(right.lineHeight(), 150.0);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignJustify);
    // A hanging list item: its stop at the indent lies 360 twips after the
    // first line's start; one left of that start is dropped.
    const QList<QTextOption::Tab> hanging
        = document.findBlockByNumber(2).blockFormat().tabPositions();
    // The left indent is 720 and the first line starts at 720 - 360 = 360 twips. The stop at 720
    // is therefore 360 twips on, or 24 units, and the one at 200 would lie at -160 and goes.
    ASSERT_EQ(hanging.size(), 1);
    EXPECT_DOUBLE_EQ(hanging.at(0).position, 24.0);
    const QTextBlockFormat tabs = document.findBlockByNumber(3).blockFormat();
    ASSERT_EQ(tabs.tabPositions().size(), 2);
    // This paragraph has no indent, so the stops convert directly: 5760 / 15 = 384 and 7200 / 15 =
    // 480.
    EXPECT_DOUBLE_EQ(tabs.tabPositions().at(0).position, 384.0);
    EXPECT_DOUBLE_EQ(tabs.tabPositions().at(1).position, 480.0);
    // \tqr and \tldot hold for the next \tx only, so the second stop is a left one without a
    // leader.
    EXPECT_EQ(tabs.tabPositions().at(0).type, QTextOption::RightTab);
    EXPECT_EQ(tabs.tabPositions().at(1).type, QTextOption::LeftTab);
    // The leaders lie in a list of ints that runs parallel to tabPositions, one entry per stop, so
    // a stop without a leader still needs its entry.
    EXPECT_EQ(tabs.property(rtf::TabLeadersProperty).toList(),
        (QList<QVariant>{int(rtf::Leader::Dots), int(rtf::Leader::None)}));
    // A negative \sl without \slmult1 is an exact height, not a multiple: 300 / 15 = 20.
    EXPECT_EQ(tabs.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(tabs.lineHeight(), 20.0);
    EXPECT_TRUE(document.findBlockByNumber(4).blockFormat().pageBreakPolicy()
        & QTextFormat::PageBreak_AlwaysBefore);
    // \pagebb belongs to its own paragraph and must not reach back to the one before.
    EXPECT_FALSE(document.findBlockByNumber(3).blockFormat().pageBreakPolicy()
        & QTextFormat::PageBreak_AlwaysBefore);
}

// \page splits the paragraph where it stands, and the break is kept as a property of the new
// block, the same one that \pagebb sets.
TEST(RtfReader, PageControlWordStartsANewPage)
{
    QTextDocument document;
    rtf::read(wrap("przed\\page po"), document);
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_TRUE(
        document.lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

// Encodes the image in the given format and writes the bytes as hex digits. The goal size is fixed
// at 1440 by 720 twips, whatever the image measures, so displayed and stored size can be checked
// apart. kind only labels the data, which lets a test put PNG bytes under a metafile word.
QByteArray pictureGroup(const char* kind, const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QByteArray("{\\pict\\") + kind + "\\picwgoal1440\\pichgoal720 " + bytes.toHex() + "}";
}

// Five pictures go in and three stay: the PNG, the JPEG and the one in \shppict, an optional
// destination the reader has to know. The \nonshppict and \emfblip groups hold valid PNG bytes
// too, so it is their control words that rule them out.
TEST(RtfReader, PngAndJpegPicturesAreKeptOthersDropped)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QTextDocument document;
    rtf::read(wrap("a" + pictureGroup("pngblip", image, "PNG") + "b"
                  + pictureGroup("jpegblip", image, "JPG") + "c" + "{\\*\\shppict"
                  + pictureGroup("pngblip", image, "PNG") + "}" + "{\\nonshppict"
                  + pictureGroup("wmetafile8", image, "PNG") + "}"
                  + pictureGroup("emfblip", image, "PNG") + "d"),
        document);
    QList<QTextImageFormat> images;
    // Walks the first block only, as no \par splits the text. Qt joins neighbouring characters of
    // one format into a fragment, so the letters between the pictures help to keep them countable.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            images.append(it.fragment().charFormat().toImageFormat());
    }
    ASSERT_EQ(images.size(), 3);
    // The goal size decides the display size: 1440 twips are 96 units and 720 are 48. The image in
    // the resources, found by the name in the format, keeps its own 8 by 4 pixels.
    EXPECT_DOUBLE_EQ(images.at(0).width(), 96.0);
    EXPECT_DOUBLE_EQ(images.at(0).height(), 48.0);
    const QImage stored = document.resource(QTextDocument::ImageResource, QUrl(images.at(0).name()))
                              .value<QImage>();
    EXPECT_EQ(stored.size(), QSize(8, 4));
    // A picture takes up one object replacement character in the text; with those removed, the
    // letters around kept and dropped pictures must be complete.
    EXPECT_EQ(document.toPlainText().remove(QChar::ObjectReplacementCharacter), "abcd");
}

TEST(RtfReader, NotRtfIsAPolishError)
{
    QTextDocument document;
    try {
        rtf::read("to nie jest RTF", document);
        // Reached only if read returns, which would mean that the text was accepted.
        FAIL() << "no error";
    } catch (const sys::FormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plik nie jest dokumentem RTF."));
    }
    // A file cut short reads as far as it goes and says it is not whole.
    EXPECT_TRUE(rtf::read("{\\rtf1 {\\b x}}", document));
    // One closing brace is missing, so the result is false although the text was read.
    EXPECT_FALSE(rtf::read("{\\rtf1 {\\b x}", document));
    // The same document has now been read into twice; "x" and not "xx" shows that a read replaces
    // what was there.
    EXPECT_EQ(document.toPlainText(), "x");
    // White space before the opening brace is passed over, but the mark itself must be complete:
    // "{\rt" is too short.
    EXPECT_TRUE(rtf::looksLikeRtf("  \r\n{\\rtf1 x}"));
    EXPECT_FALSE(rtf::looksLikeRtf("{\\rt"));
}

// Hostile input: each reads what makes sense, quickly and in bounded memory.
TEST(RtfReader, HostileInput)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString expected;
    };
    // "gleboko" lies too deep and is dropped, yet the "b" that wrap's caller puts after it must be
    // read. For that the reader has to go on counting braces beyond the depth it keeps.
    const QByteArray deep = QByteArray(100000, '{') + "gleboko" + QByteArray(100000, '}');
    const Case cases[] = {
        {"nesting 100,000 deep", wrap("a" + deep + "b"), QStringLiteral("ab")},
        {"unclosed groups", "{\\rtf1 a" + QByteArray(100000, '{') + "b", QStringLiteral("a")},
        {"extra closing braces", wrap("a}}}}b"), QStringLiteral("a")},
        {"huge bin", wrap("a\\bin999999999 xyz"), QStringLiteral("a")},
        {"bin skips its bytes", wrap("a\\bin3 {}\\b"), QStringLiteral("ab")},
        {"negative bin", wrap("a\\bin-5 b"), QStringLiteral("ab")},
        {"cut escape at the end", "{\\rtf1 a\\'4", QStringLiteral("a")},
        {"cut escape in the text", wrap("a\\'4g b"), QStringLiteral("ag b")},
        {"backslash at the end", "{\\rtf1 a\\", QStringLiteral("a")},
        {"unicode out of range", wrap("\\u99999999?x\\u-99999?y"),
            QStringLiteral("\uFFFDx\uFFFDy")},
        {"huge uc", wrap("\\uc99999999\\u261 abcdefghijklmnopqrstuvwxyz"),
            QStringLiteral("ąqrstuvwxyz")},
        {"long control word", wrap("\\" + QByteArray(10000, 'a') + " b"), QStringLiteral("b")},
        {"long parameter", wrap("\\fs" + QByteArray(10000, '9') + " b"), QStringLiteral("b")},
        {"picture of junk", wrap("a{\\pict\\pngblip zzzz0102}b"), QStringLiteral("ab")},
        {"field without result", wrap("a{\\field{\\*\\fldinst PAGE}}b"), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        // The inputs were built with the table, so the time covers reading and taking out the
        // text, not their construction.
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(textOf(c.rtf), c.expected) << c.name;
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
    }
}

TEST(RtfReader, PictureAboveTheLimitIsDropped)
{
    // 50 MB of hex digits: 25 MB of picture, above the limit.
    QByteArray rtf = wrap("a{\\pict\\pngblip " + QByteArray(50 * 1024 * 1024, '7') + "}b");
    // The "b" shows that the digits are still passed over up to the closing brace, and that only
    // the picture is lost.
    EXPECT_EQ(textOf(rtf), QStringLiteral("ab"));
}

TEST(RtfReader, RandomJunkNeverFails)
{
    // A fixed seed gives the same junk on each run, so the round number in a failure is enough to
    // repeat it.
    QRandomGenerator random(31);
    // Mostly characters that mean something in RTF, so that the junk forms groups, escapes and
    // control words with parameters instead of plain text.
    const QByteArray alphabet = "{}\\'abcdefuinpr0123456789- \t\r\n*;";
    for (int round = 0; round < 200; ++round) {
        // The opening is valid, as without it read would refuse the input at once and the parser
        // would not be tried.
        QByteArray junk = "{\\rtf1 ";
        const int length = random.bounded(1, 2000);
        for (int i = 0; i < length; ++i)
            junk.append(random.bounded(4) == 0 ? char(random.bounded(256))
                                               : alphabet.at(random.bounded(alphabet.size())));
        QTextDocument document;
        // Only exceptions count here; what is read, and whether the input was whole, is left open.
        EXPECT_NO_THROW(rtf::read(junk, document)) << round;
    }
}

} // namespace
