/*
 * Builds documents with a QTextCursor, writes them with rtf::write and reads the result back with
 * rtf::read, so writer and reader are held to the same meaning of each format. describe reduces a
 * document to plain structs that can be compared, and single control words are looked for in the
 * written bytes where their spelling matters. Two tests use the default resolution and one writes
 * at 1200 units to the inch. Measures are chosen to be whole numbers of twips, since they are
 * compared exactly or nearly so after the round trip.
 */
#include "platform/rtf/rtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// A stretch of text of one format. family is the first of the font families, and color is invalid
// where the text has no foreground brush, so automatic colour differs from explicit black.
struct Run {
    QString text;
    QString family;
    double points;
    bool bold;
    bool italic;
    bool underline;
    QColor color;
    friend bool operator==(const Run&, const Run&) = default;
};

// leaders stands apart from tabs because QTextOption::Tab has no place for a leader; the two lists
// go by the same index.
struct Paragraph {
    Qt::Alignment alignment;
    double left, right, indent, before, after;
    QList<double> tabs;
    QList<QVariant> leaders;
    bool pageBreak;
    QList<Run> runs;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

// Takes over only the properties listed in the structs, so formats compare equal even if reading
// sets others, and a property missing from the structs, such as line height, is not compared. An
// empty block gives a paragraph without runs.
QList<Paragraph> describe(const QTextDocument& document)
{
    QList<Paragraph> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        Paragraph p{f.alignment() & Qt::AlignHorizontal_Mask, f.leftMargin(), f.rightMargin(),
            f.textIndent(), f.topMargin(), f.bottomMargin(), {},
            f.property(rtf::TabLeadersProperty).toList(),
            bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore), {}};
        for (const QTextOption::Tab& tab : f.tabPositions())
            p.tabs.append(tab.position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            p.runs.append(Run{it.fragment().text(), families.value(0), c.fontPointSize(),
                c.fontWeight() >= QFont::Bold, c.fontItalic(), c.fontUnderline(),
                c.foreground().style() == Qt::NoBrush ? QColor() : c.foreground().color()});
        }
        result.append(p);
    }
    return result;
}

// Family and size are set explicitly because describe compares both, and text read back has them
// even where the RTF names neither.
QTextCharFormat chars(const QString& family, double points, bool bold = false)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(points);
    if (bold)
        f.setFontWeight(QFont::Bold);
    return f;
}

TEST(RtfWriter, RoundTripKeepsTextFormatsAndParagraphs)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat first;
    first.setAlignment(Qt::AlignRight);
    // A unit is 15 twips at 96 dpi, so these values are whole twips (-24 gives -360, 6 gives 90)
    // and come back unrounded, as the exact comparison of doubles needs.
    first.setLeftMargin(96);
    first.setRightMargin(48);
    first.setTextIndent(-24);
    first.setTopMargin(12);
    first.setBottomMargin(6);
    cursor.setBlockFormat(first);
    cursor.insertText(QStringLiteral("Zażółć gęślą jaźń "), chars("Arial", 12));
    cursor.insertText(QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), chars("Arial", 14, true));
    QTextBlockFormat tabs;
    QTextOption::Tab right(384, QTextOption::RightTab);
    tabs.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), right});
    // One entry for each stop, in the same order: 0 for the left one and dots for the right one.
    tabs.setProperty(rtf::TabLeadersProperty, QList<QVariant>{0, int(rtf::Leader::Dots)});
    cursor.insertBlock(tabs);
    QTextCharFormat italic = chars("Courier New", 10);
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    italic.setForeground(QColor(0, 128, 0));
    // Mixes what the writer must treat differently: braces and backslashes to escape, a euro sign
    // and quotes that cp1250 has, a smiley it lacks, and a clef beyond U+FFFF, which takes two
    // UTF-16 units.
    cursor.insertText(QStringLiteral("{FirmaNIP}\t\\ścieżka\\\t€ „cudzysłów” ☺ 𝄞"), italic);
    QTextBlockFormat broken;
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    broken.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(broken);
    cursor.insertText(QStringLiteral("linia") + QChar(QChar::LineSeparator) + "druga",
        chars("Times New Roman", 11));
    // An empty last paragraph is easy to lose, because the reader takes a closing \par as the end
    // of a paragraph and not as the start of another. The fresh format keeps the page break and
    // justification of the block before out of it.
    cursor.insertBlock(QTextBlockFormat{});

    const QByteArray written = rtf::write(document);
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    // 1045 is the Windows language number for Polish.
    EXPECT_TRUE(written.contains("\\lang1045"));
    // Only ASCII goes out: Polish letters as cp1250 escapes, the rest as \u.
    for (const char c : written)
        ASSERT_LT(uchar(c), 0x80);
    EXPECT_TRUE(written.contains("Za\\'bf\\'f3\\'b3\\'e6"));
    EXPECT_TRUE(written.contains("\\{FirmaNIP\\}"));
    // U+263A is 9786 in decimal, and the question mark is its one fall-back character.
    EXPECT_TRUE(written.contains("\\u9786?"));

    QTextDocument back;
    rtf::read(written, back);
    EXPECT_EQ(back.toPlainText(), document.toPlainText());
    EXPECT_EQ(describe(back), describe(document));
    // A second round gives the same file.
    EXPECT_EQ(rtf::write(back), written);
}

TEST(RtfWriter, RoundTripAtAnotherResolution)
{
    QTextDocument document;
    QTextBlockFormat f;
    f.setLeftMargin(1200);
    f.setTabPositions({QTextOption::Tab(600, QTextOption::CenterTab)});
    QTextCursor(&document).setBlockFormat(f);
    QTextCursor(&document).insertText("x");
    const QByteArray written = rtf::write(document, 1200);
    // At 1200 units to the inch a margin of 1200 is one inch, or 1440 twips.
    EXPECT_TRUE(written.contains("\\li1440"));
    // The stop counts from the indent in Qt, from the paragraph's zero in RTF.
    EXPECT_TRUE(written.contains("\\tqc\\tx10440"));
    QTextDocument screen;
    rtf::read(written, screen);
    // Read at the default resolution, the inch becomes 96 units, and the stop returns to (10440 -
    // 1440) / 15 = 600.
    EXPECT_DOUBLE_EQ(screen.begin().blockFormat().leftMargin(), 96.0);
    EXPECT_DOUBLE_EQ(screen.begin().blockFormat().tabPositions().value(0).position, 600.0);
}

// The format asks for 50 by 25 while the image has 10 by 5 pixels, so a mix-up of display size and
// pixel size shows.
TEST(RtfWriter, PicturesGoAsPng)
{
    QImage image(10, 5, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl("obraz"), image);
    QTextImageFormat format;
    format.setName("obraz");
    format.setWidth(50);
    format.setHeight(25);
    QTextCursor cursor(&document);
    cursor.insertText("a");
    cursor.insertImage(format);
    cursor.insertText("b");
    const QByteArray written = rtf::write(document);
    EXPECT_TRUE(written.contains("\\pngblip"));
    QTextDocument back;
    rtf::read(written, back);
    QTextCursor at(&back);
    // Position 2 is just after the picture, whose format charFormat then reports; position 1 would
    // give that of "a".
    at.setPosition(2);
    ASSERT_TRUE(at.charFormat().isImageFormat());
    const QTextImageFormat read = at.charFormat().toImageFormat();
    EXPECT_DOUBLE_EQ(read.width(), 50.0);
    EXPECT_DOUBLE_EQ(read.height(), 25.0);
    // The picture is looked up by the name in the format read back, since the reader need not keep
    // "obraz".
    EXPECT_EQ(back.resource(QTextDocument::ImageResource, QUrl(read.name())).value<QImage>().size(),
        QSize(10, 5));
}

} // namespace
