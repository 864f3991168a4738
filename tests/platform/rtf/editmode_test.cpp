/*
 * Checks that RTF passes between bytes and a QTextDocument in two ways: edit mode, which keeps
 * lists, hidden text and protected text as formats, and the default mode for printing, which turns
 * list numbers into text and leaves hidden text out. The first two tests build a document with
 * fillTemplate, send it through rtf::write and rtf::read into a fresh document, and compare what
 * blocks and charAt get from it. The last two start from hand-written RTF: one checks the list
 * notations of other programs, the other the names droppedContent gives to content that would be
 * lost.
 */
#include "platform/rtf/rtf.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// Each block as "<list style>:<text>", the list style 0 outside a list.
QStringList blocks(const QTextDocument& document)
{
    QStringList lines;
    // Qt's list styles are negative numbers, so the sign is flipped: ListDecimal is -4 and its
    // items read "4:pierwszy".
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(QStringLiteral("%1:%2")
                         .arg(block.textList() ? -int(block.textList()->format().style()) : 0)
                         .arg(block.text()));
    return lines;
}

// Gives the format of the first character of the first match. QTextCursor::charFormat describes
// the character before the cursor, hence the step of one past the start of the match. The EXPECT
// does not end the function, so after a failed search the returned format means nothing.
QTextCharFormat charAt(const QTextDocument& document, const QString& text)
{
    QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// A template as the editor makes it: two lists, hidden and protected text,
// super- and subscript, colours and a picture.
void fillTemplate(QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.insertText("Umowa");
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    cursor.insertBlock();
    // createList makes the current block the first item. Each plain insertBlock below copies the
    // block format, list membership included, so all three items share one list.
    cursor.createList(numbers);
    cursor.insertText("pierwszy");
    cursor.insertBlock();
    cursor.insertText("drugi");
    cursor.insertBlock();
    cursor.insertText("trzeci");
    QTextBlockFormat plain;
    // An empty block format carries no list, which is what ends the numbering here.
    cursor.insertBlock(plain);
    QTextCharFormat hidden;
    hidden.setProperty(rtf::HiddenProperty, true);
    hidden.setUnderlineStyle(QTextCharFormat::DotLine);
    cursor.insertText("jawny ");
    cursor.insertText("ukryty", hidden);
    QTextCharFormat normal;
    // The normal format is passed explicitly, since text inserted without one would go on with the
    // hidden format before it.
    cursor.insertText(" ", normal);
    QTextCharFormat locked;
    locked.setProperty(rtf::ProtectedProperty, true);
    cursor.insertText("{Zablokowany}", locked);
    cursor.insertText(" m", normal);
    QTextCharFormat super;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText("2", super);
    cursor.insertText(" H", normal);
    QTextCharFormat sub;
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    cursor.insertText("2", sub);
    cursor.insertText("O ", normal);
    QTextCharFormat red;
    red.setForeground(QColor(0x80, 0, 0));
    red.setBackground(QColor(0xFF, 0xFF, 0));
    cursor.insertText("kolor", red);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.insertBlock(plain, normal);
    cursor.createList(bullets);
    cursor.insertText("punkt");
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // The name "obraz" ties this resource to the picture format below. The image has 4 x 3 pixels
    // but is shown at 40 x 30, so the width tested after reading comes from the format and not
    // from the pixels.
    document.addResource(QTextDocument::ImageResource, QUrl("obraz"), image);
    QTextImageFormat picture;
    picture.setName("obraz");
    picture.setWidth(40);
    picture.setHeight(30);
    cursor.insertImage(picture);
}

TEST(RtfEditMode, RoundTripKeepsWhatTheEditorShows)
{
    QTextDocument document;
    fillTemplate(document);
    const QByteArray written = rtf::write(document);
    QTextDocument back;
    rtf::read(written, back, rtf::ScreenDpi, rtf::ReadMode::Edit);
    const QString decimal = QString::number(-int(QTextListFormat::ListDecimal));
    const QString disc = QString::number(-int(QTextListFormat::ListDisc));
    EXPECT_EQ(blocks(back),
        (QStringList{"0:Umowa", decimal + ":pierwszy", decimal + ":drugi", decimal + ":trzeci",
            "0:jawny ukryty {Zablokowany} m2 H2O kolor",
            disc + QStringLiteral(":punkt") + QChar(QChar::ObjectReplacementCharacter)}));
    QTextBlock second = back.begin().next();
    // textList returns a pointer to the list object, so equal pointers mean that both blocks
    // belong to the same list and not just to lists of the same style.
    EXPECT_EQ(second.textList(), second.next().textList()) << "one list, not three";

    const QTextCharFormat hidden = charAt(back, "ukryty");
    EXPECT_TRUE(hidden.property(rtf::HiddenProperty).toBool());
    EXPECT_EQ(hidden.underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_FALSE(charAt(back, "jawny").property(rtf::HiddenProperty).toBool());
    EXPECT_TRUE(charAt(back, "{Zablokowany}").property(rtf::ProtectedProperty).toBool());
    EXPECT_FALSE(charAt(back, " m").property(rtf::ProtectedProperty).toBool());
    EXPECT_EQ(charAt(back, "m2").verticalAlignment(), QTextCharFormat::AlignNormal);
    // In "m2" and "H2" only the digit is raised or lowered. charAt would look at the letter, so
    // the cursor goes to the end of the match, where charFormat describes the digit.
    QTextCursor two = back.find("m2");
    QTextCursor at(&back);
    at.setPosition(two.selectionEnd());
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    two = back.find("H2");
    at.setPosition(two.selectionEnd());
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QTextCharFormat colour = charAt(back, "kolor");
    EXPECT_EQ(colour.foreground().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(colour.background().color(), QColor(0xFF, 0xFF, 0));
    // "punkt" takes five characters and the picture is the sixth, so six past the block's start is
    // just behind the picture.
    at.setPosition(back.lastBlock().position() + 6);
    ASSERT_TRUE(at.charFormat().isImageFormat());
    EXPECT_DOUBLE_EQ(at.charFormat().toImageFormat().width(), 40.0);

    // Saved again, the file is the same: nothing piles up on each save.
    EXPECT_EQ(rtf::write(back), written);
}

TEST(RtfEditMode, PrintingShowsTheNumbersAndDropsHiddenText)
{
    QTextDocument document;
    fillTemplate(document);
    QTextDocument printed;
    rtf::read(rtf::write(document), printed);
    // Every block is now outside a list: the number, its full stop and a tab have become part of
    // the text. Two blanks stay after "jawny", one from each side of the dropped "ukryty".
    EXPECT_EQ(blocks(printed),
        (QStringList{"0:Umowa", "0:1.\tpierwszy", "0:2.\tdrugi", "0:3.\ttrzeci",
            "0:jawny  {Zablokowany} m2 H2O kolor",
            QStringLiteral("0:•\tpunkt") + QChar(QChar::ObjectReplacementCharacter)}));
}

TEST(RtfEditMode, ListsOfOtherWriters)
{
    // A list table with small letters, its override and \listtext; then the
    // older numbering of capital roman numbers and bullets, one list per run.
    const QByteArray data
        = "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc4"
          "{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc0}\\listid42}}"
          "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls3}}"
          "\\pard\\ls3{\\listtext a)\\tab}alfa\\par"
          "{\\listtext b)\\tab}beta\\par"
          "\\pard{\\pntext I.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}jeden\\par"
          "\\pard{\\pntext II.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}dwa\\par"
          "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}kropka\\par"
          "\\pard zwyk\\'b3y\\par}";
    QTextDocument edited;
    // \ls3 leads through the override table to list 42, whose first level has \levelnfc4, the
    // small letters. In edit mode the \listtext and \pntext groups must not show up as text,
    // because the list draws its own numbers. The data names no code page, yet \'b3 has to be read
    // as "ł".
    rtf::read(data, edited, rtf::ScreenDpi, rtf::ReadMode::Edit);
    const auto style = [](QTextListFormat::Style s) { return QString::number(-int(s)); };
    EXPECT_EQ(blocks(edited),
        (QStringList{style(QTextListFormat::ListLowerAlpha) + ":alfa",
            style(QTextListFormat::ListLowerAlpha) + ":beta",
            style(QTextListFormat::ListUpperRoman) + ":jeden",
            style(QTextListFormat::ListUpperRoman) + ":dwa",
            style(QTextListFormat::ListDisc) + ":kropka", "0:zwykły"}));
    // "jeden" and "dwa" each carry a full \pn group of the same kind and still have to join into
    // one list, while the bullet after them begins another.
    const QTextBlock jeden = edited.begin().next().next();
    EXPECT_EQ(jeden.textList(), jeden.next().textList());
    EXPECT_NE(jeden.next().textList(), jeden.next().next().textList());

    QTextDocument printed;
    // For printing, the numbers come from the \listtext and \pntext groups as the other program
    // wrote them: "a)" keeps its bracket, and the bullet is the "·" of \'b7, not the "•" printed
    // for the lists of fillTemplate.
    rtf::read(data, printed);
    EXPECT_EQ(blocks(printed),
        (QStringList{"0:a)\talfa", "0:b)\tbeta", "0:I.\tjeden", "0:II.\tdwa",
            QStringLiteral("0:·\tkropka"), "0:zwykły"}));
}

TEST(RtfEditMode, DroppedContentIsNamed)
{
    struct Case {
        QByteArray data;
        QStringList expected;
    };
    // Names come in the order listed and once per kind: \header and \footerl together give a
    // single entry. A picture is judged by its own type, so \wmetafile8 is named even with a PNG
    // beside it, while PNG and JPEG alone give nothing.
    const Case cases[] = {
        {"{\\rtf1 zwykły {\\b tekst}\\par}", {}},
        {"{\\rtf1 \\trowd\\cellx1000 a\\cell\\row}", {"tabele"}},
        {"{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}}}", {"obiekty"}},
        {"{\\rtf1 {\\header nagłówek}{\\footerl stopka}}", {"nagłówki i stopki"}},
        {"{\\rtf1 a{\\footnote przypis}}", {"przypisy"}},
        {"{\\rtf1 {\\pict\\wmetafile8 0102}{\\pict\\pngblip 89}}",
            {"rysunki innych rodzajów niż PNG i JPEG"}},
        {"{\\rtf1 {\\pict\\pngblip 89}{\\pict\\jpegblip ff}}", {}},
        // Escaped backslashes are text, not control words.
        {"{\\rtf1 \\\\trowd \\\\object}", {}},
        {"{\\rtf1 \\trowd a\\row{\\header x}}", {"tabele", "nagłówki i stopki"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtf::droppedContent(c.data), c.expected) << c.data.toStdString();
}

} // namespace
