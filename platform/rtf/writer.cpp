/*
 * Turns a text document into RTF bytes. The walk over the blocks fills a body buffer and, as it
 * goes, collects the fonts, colours and lists it meets; the header is put together only
 * afterwards, because its tables must stand before the text that refers to them by number yet are
 * complete only once that text is written. Each block gives its paragraph properties, a list
 * number if it has one, its fragments as groups and a closing paragraph mark. The output is plain
 * ASCII: other characters become windows-1250 escapes where the code page has them and Unicode
 * escapes elsewhere.
 */
#include "platform/rtf/rtf.h"

#include "platform/sys/codepage.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include <cmath>

namespace rtf {

namespace {

// \fs counts half points, so this is the 12 points written for a format that carries no size.
constexpr int DefaultHalfPoints = 24;

// The windows-1250 byte of each character above ASCII that the code page holds.
const QHash<char16_t, uchar>& cp1250Bytes()
{
    static const QHash<char16_t, uchar> bytes = [] {
        QHash<char16_t, uchar> map;
        // Decoding the 128 upper bytes in one call and inverting the result keeps this table in
        // step with sys::decode. Character i belongs to byte 0x80 + i: byte B3 decodes to U+0142,
        // so U+0142 maps back to B3.
        QByteArray all(128, '\0');
        for (int i = 0; i < 128; ++i)
            all[i] = char(0x80 + i);
        const QString decoded = sys::decode(all, sys::CodePage::Windows1250);
        for (int i = 0; i < 128; ++i) {
            const char16_t c = decoded.at(i).unicode();
            // The bytes the code page leaves undefined decode to C1 controls;
            // those are written as \u like any other character.
            if (c >= 0xA0)
                map.insert(c, uchar(0x80 + i));
        }
        return map;
    }();
    return bytes;
}

// The state of one conversion. run() appends to the members without clearing them, so an object
// serves for a single call. It holds a reference to the document and pointers to its lists, so the
// document must stay alive and unchanged meanwhile.
class Writer {
public:
    Writer(const QTextDocument& document, double dpi)
        : doc_(document)
        , twipsPerUnit_(1440.0 / dpi)
    {
    }

    QByteArray run();

private:
    int fontIndex(const QTextCharFormat& format);
    int colorIndex(const QColor& color);
    void paragraph(const QTextBlockFormat& format);
    // The list number of `block` as \listtext, its override as \ls.
    void listItem(const QTextBlock& block);
    QByteArray listTables() const;
    void characters(const QTextCharFormat& format);
    void text(const QString& text);
    void picture(const QTextImageFormat& format);
    // For lengths measured at the caller's resolution. A twip is 1/1440 inch, so at 96 dpi a unit
    // is 15 twips and a margin of 48 units becomes 720.
    int twips(double units) const { return int(std::lround(units * twipsPerUnit_)); }
    // Lengths Qt scales by the device itself are in units of a 96 dpi screen.
    static int screenTwips(double units) { return int(std::lround(units * 1440.0 / ScreenDpi)); }

    const QTextDocument& doc_;
    double twipsPerUnit_;
    QByteArray body_;
    // The position is the number in \f. Entry 0 is the document's default font, on which \deff0
    // and the \f0 of list numbers rely.
    QStringList fonts_;
    QList<QColor> colors_;
    // The document's lists in the order met; a list's \ls is its index + 1.
    QList<const QTextList*> lists_;
};

QByteArray Writer::run()
{
    fonts_.append(doc_.defaultFont().family());
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
        paragraph(block.blockFormat());
        listItem(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                picture(format.toImageFormat());
                continue;
            }
            // Each fragment is a group of its own, so its formatting ends at the closing brace and
            // characters() need only write what is switched on.
            body_ += '{';
            characters(format);
            // The space ends the last control word and is not shown. Without it a fragment
            // beginning with 5 after \fs24 would be read as \fs245.
            body_ += ' ';
            text(fragment.text());
            body_ += '}';
        }
        // Every paragraph ends with its mark, the last one too, as the
        // reader expects.
        body_ += '{';
        // The mark carries the block's own character format, which is how an empty paragraph keeps
        // its font and size.
        characters(block.charFormat());
        body_ += "\\par}\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
        // text() writes only to body_, so the finished body is set aside here while a font name is
        // escaped into the empty buffer. The second swap puts the body back and leaves the escaped
        // name in saved.
        QByteArray saved;
        std::swap(saved, body_);
        text(fonts_.at(i));
        std::swap(saved, body_);
        out += saved + ";}";
    }
    // The empty entry before the first semicolon is colour 0, the reader's automatic colour, which
    // is why colorIndex() counts from 1.
    out += "}\n{\\colortbl;";
    for (const QColor& color : colors_)
        out += "\\red" + QByteArray::number(color.red()) + "\\green"
            + QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) + ';';
    out += "}\n" + listTables();
    out += "\\viewkind4\\uc1\\lang1045\\deftab"
        + QByteArray::number(screenTwips(doc_.defaultTextOption().tabStopDistance())) + '\n';
    out += body_;
    out += "}\n";
    return out;
}

// Gives the number of the format's first family, adding it to the table on first use. A format
// that names no family takes the default font, already entry 0. It has to be called before run()
// writes the font table, or the new entry would be missing there.
int Writer::fontIndex(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? doc_.defaultFont().family() : families.first();
    qsizetype index = fonts_.indexOf(family);
    if (index < 0) {
        fonts_.append(family);
        index = fonts_.size() - 1;
    }
    return int(index);
}

int Writer::colorIndex(const QColor& color)
{
    // Converted first so that one colour held in two models, say HSV and RGB, compares equal and
    // gets one entry.
    const QColor rgb = color.toRgb();
    qsizetype index = colors_.indexOf(rgb);
    if (index < 0) {
        colors_.append(rgb);
        index = colors_.size() - 1;
    }
    return int(index) + 1;
}

namespace {

// The RTF number format (\levelnfc) of a list style.
int numberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    // The three symbol styles come out alike, as the one bullet format.
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return 23;
    default:
        return 0;
    }
}

// Has to equal what numberFormat() returns for the symbol styles, since listItem() and
// listTables() recognise a bullet by it.
constexpr int Bullet = 23;

} // namespace

// Has to follow paragraph() directly, because it takes off the last byte of the body and relies on
// that being the space paragraph() ends with. A block outside a list leaves the body untouched.
void Writer::listItem(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list)
        return;
    // Lists are told apart by their address, so the items of one list share a number even when
    // other paragraphs stand between them.
    qsizetype index = lists_.indexOf(list);
    if (index < 0) {
        lists_.append(list);
        index = lists_.size() - 1;
    }
    // The override belongs to the paragraph's properties, written just before.
    body_.chop(1);
    // With the space gone the words join up, as in \pard\li720\ls1\ilvl0. \listtext holds the
    // number as plain text for readers that do not know list tables; the others work it out from
    // \ls.
    body_ += "\\ls" + QByteArray::number(index + 1) + "\\ilvl0 {\\listtext\\f0 ";
    text(numberFormat(list->format().style()) == Bullet ? QString(QChar(0x2022))
                                                        : list->itemText(block));
    body_ += "\\tab}";
}

QByteArray Writer::listTables() const
{
    if (lists_.isEmpty())
        return {};
    QByteArray table = "{\\*\\listtable";
    QByteArray overrides = "{\\*\\listoverridetable";
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        // In the strings below, the first byte of \leveltext is its length and \'00 stands for the
        // number itself. So \'02\'00. is two characters, the number and a dot, and \levelnumbers
        // says that the number is the first of them. A bullet has no number, so its \levelnumbers
        // is empty.
        const int nfc = numberFormat(lists_.at(i)->format().style());
        // A bullet's text is the bullet; a number's the number and a dot.
        const QByteArray levelText = nfc == Bullet
            ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
            : "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}";
        // One id serves as template, list and override number. It is the index plus 1, the same
        // value listItem() wrote after \ls, so the order of lists_ must not change in between.
        table += "{\\list\\listtemplateid" + id + "\\listsimple{\\listlevel\\levelnfc"
            + QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc)
            + "\\leveljc0\\levelstartat1\\levelfollow0" + levelText + "}{\\listname ;}\\listid" + id
            + "}";
        overrides += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    return table + "}\n" + overrides + "}\n";
}

void Writer::paragraph(const QTextBlockFormat& format)
{
    // Resets every paragraph property to its default, so nothing carries over from the paragraph
    // before, and left alignment and zero lengths need no word.
    body_ += "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        body_ += "\\qr";
    else if (alignment & Qt::AlignHCenter)
        body_ += "\\qc";
    else if (alignment & Qt::AlignJustify)
        body_ += "\\qj";
    auto length = [this](const char* word, double units) {
        const int value = twips(units);
        if (value != 0)
            body_ += QByteArray("\\") + word + QByteArray::number(value);
    };
    // Margins and the first-line indent follow the caller's resolution, while the spacing above
    // and below goes by the fixed screen one. A negative indent gives a hanging first line.
    length("li", format.leftMargin());
    length("ri", format.rightMargin());
    length("fi", format.textIndent());
    auto screenLength = [this](const char* word, double units) {
        const int value = screenTwips(units);
        if (value != 0)
            body_ += QByteArray("\\") + word + QByteArray::number(value);
    };
    screenLength("sb", format.topMargin());
    screenLength("sa", format.bottomMargin());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1 the value counts 240ths of a single line: 150 percent gives 360.
        body_ += "\\sl" + QByteArray::number(std::lround(format.lineHeight() * 240.0 / 100.0))
            + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        // A positive \sl is a least height, which taller text may exceed.
        screenLength("sl", format.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        // The minus sign makes the height exact: 20 units become \sl-300.
        body_ += "\\sl-" + QByteArray::number(screenTwips(format.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        body_ += "\\pagebb";
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    // Qt's tab has no field for a leader, so the leaders travel in a property of their own,
    // matched to the tabs by index. Where that list is shorter, the remaining tabs use the value
    // 0.
    const QList<QVariant> leaders = format.property(TabLeadersProperty).toList();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const QTextOption::Tab& tab = tabs.at(i);
        // The alignment and leader words apply to the next \tx, so they must come before it. A
        // left tab is the default and has no word. At 96 dpi, a tab at 100 with left margin 40 and
        // indent -20 ends as 1500 + 300, that is \tx1800.
        if (tab.type == QTextOption::RightTab)
            body_ += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            body_ += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            body_ += "\\tqdec";
        switch (Leader(i < leaders.size() ? leaders.at(i).toInt() : 0)) {
        case Leader::Dots:
            body_ += "\\tldot";
            break;
        case Leader::Hyphens:
            body_ += "\\tlhyph";
            break;
        case Leader::Underline:
            body_ += "\\tlul";
            break;
        case Leader::Thick:
            body_ += "\\tlth";
            break;
        case Leader::Equals:
            body_ += "\\tleq";
            break;
        case Leader::None:
            break;
        }
        // Qt measures from where the first line starts, RTF from the
        // paragraph's zero.
        body_ += "\\tx"
            + QByteArray::number(
                screenTwips(tab.position) + twips(format.leftMargin() + format.textIndent()));
    }
    // Ends the last control word; listItem() removes this space again to add its own properties.
    body_ += ' ';
}

void Writer::characters(const QTextCharFormat& format)
{
    body_ += "\\f" + QByteArray::number(fontIndex(format));
    // Zero when the format sets no point size. Half points keep sizes such as 10.5, written as
    // \fs21.
    const double points = format.fontPointSize();
    body_ += "\\fs"
        + QByteArray::number(points > 0 ? int(std::lround(points * 2)) : DefaultHalfPoints);
    // RTF knows only bold or not, so heavier weights fall together here.
    if (format.fontWeight() >= QFont::DemiBold)
        body_ += "\\b";
    if (format.fontItalic())
        body_ += "\\i";
    const bool hidden = format.property(HiddenProperty).toBool();
    // The editor shows hidden text dotted-underlined; that is no underline.
    if (format.fontUnderline() && !(hidden && format.underlineStyle() == QTextCharFormat::DotLine))
        body_ += "\\ul";
    if (hidden)
        body_ += "\\v";
    if (format.property(ProtectedProperty).toBool())
        body_ += "\\protect";
    if (format.fontStrikeOut())
        body_ += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        body_ += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        body_ += "\\sub";
    // A brush of style NoBrush still reports a colour, so the style is tested too; otherwise
    // unpainted text would get an explicit colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush)
        body_ += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush)
        body_ += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
}

void Writer::text(const QString& text)
{
    const auto& bytes = cp1250Bytes();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax and must be escaped before the plain ASCII branch
        // below could copy them. Line breaks become \line because \par would end the paragraph.
        switch (u) {
        case '\\':
            body_ += "\\\\";
            continue;
        case '{':
            body_ += "\\{";
            continue;
        case '}':
            body_ += "\\}";
            continue;
        case '\t':
            body_ += "\\tab ";
            continue;
        case '\n':
        case '\r':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            body_ += "\\line ";
            continue;
        case QChar::Nbsp:
            body_ += "\\~";
            continue;
        // Stands for an embedded object and has no text of its own.
        case QChar::ObjectReplacementCharacter:
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x80) {
            body_ += char(u);
            continue;
        }
        const auto byte = bytes.constFind(u);
        if (byte != bytes.constEnd()) {
            body_ += "\\'" + QByteArray::number(*byte, 16).rightJustified(2, '0');
            continue;
        }
        // The remaining control characters carry no text and are dropped.
        if (u < 0x20)
            continue;
        body_ += "\\u" + QByteArray::number(int(qint16(u))) + '?';
    }
}

void Writer::picture(const QTextImageFormat& format)
{
    const QImage image
        = doc_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    // A name that yields no image adds nothing to the body.
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded anew whatever format the image came from, so that the data matches \pngblip.
    image.save(&buffer, "PNG");
    // Width and height fall back to the pixel size separately. An image 200 pixels wide with no
    // set width gets \picwgoal3000.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    body_ += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
        + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(screenTwips(width))
        + "\\pichgoal" + QByteArray::number(screenTwips(height)) + '\n';
    // Cut into lines of 128 digits, or 64 bytes; readers skip line breaks within the hex data.
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        body_ += hex.mid(i, 128) + '\n';
    body_ += '}';
}

} // namespace

// dotsPerInch is the resolution in which the document's margins and indents are measured. It is
// divided by, so it must be above zero.
QByteArray write(const QTextDocument& document, double dotsPerInch)
{
    return Writer(document, dotsPerInch).run();
}

} // namespace rtf
