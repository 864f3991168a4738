/*
 * Holds the items and pages of a printout and stores them in a versioned binary stream. An Item
 * keeps its kind, rectangle and text itself and the rest in an ItemLook, read through look() and
 * created by ownLook() on the first change. save writes a header, then the pages with their items;
 * load checks the header and reads the same fields in the same order. The write and read helpers
 * therefore form pairs that must change together. Failures inside the read helpers show up in the
 * stream status, which load turns into a FormatError.
 */
#include "platform/report/document.h"

#include "platform/report/fontmap.h"
#include "platform/sys/error.h"
#include "platform/sys/savefile.h"

#include <QDataStream>
#include <QFile>
#include <QHash>

namespace report {

namespace {

constexpr quint32 FileMagic = 0x5A525044; // "ZRPD"
// load accepts exactly this number, so raising it makes files written before unreadable unless
// load learns to handle both.
constexpr quint16 FileVersion = 1;
// Pins how Qt encodes strings, colours and numbers in the stream; writer and reader must use the
// same value, whatever Qt they run on.
constexpr auto StreamVersion = QDataStream::Qt_6_4;

// These bits are stored in files, so existing values must keep their meaning.
enum FontFlag : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
enum TextFlag : quint8 { WordWrap = 1, Clip = 2 };

// Brings pictures to one format, so that the raw pixels written by writeImage have the layout
// readImage rebuilds.
QImage normalised(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

void writeRect(QDataStream& out, const QRectF& r)
{
    out << r.x() << r.y() << r.width() << r.height();
}

QRectF readRect(QDataStream& in)
{
    double x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return QRectF(x, y, w, h);
}

void writeFont(QDataStream& out, const FontSpec& f)
{
    quint8 flags = (f.bold ? Bold : 0) | (f.italic ? Italic : 0) | (f.underline ? Underline : 0)
        | (f.strikeOut ? StrikeOut : 0);
    out << f.family << f.pointSize << flags;
}

FontSpec readFont(QDataStream& in)
{
    FontSpec f;
    quint8 flags = 0;
    in >> f.family >> f.pointSize >> flags;
    f.bold = flags & Bold;
    f.italic = flags & Italic;
    f.underline = flags & Underline;
    f.strikeOut = flags & StrikeOut;
    return f;
}

void writeImage(QDataStream& out, const QImage& source)
{
    const QImage image = normalised(source);
    out << qint32(image.width()) << qint32(image.height());
    // An empty picture is stored as its size alone, 0 by 0. readImage stops at the same point, so
    // the next field stays in step.
    if (image.isNull())
        return;
    // fromRawData does not copy the pixels; the local image keeps them alive until qCompress is
    // done.
    out << qCompress(QByteArray::fromRawData(
        reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
}

QImage readImage(QDataStream& in)
{
    qint32 w = 0, h = 0;
    in >> w >> h;
    if (w <= 0 || h <= 0)
        return {};
    QByteArray packed;
    in >> packed;
    const QByteArray bits = qUncompress(packed);
    QImage image(w, h, QImage::Format_ARGB32);
    // The unpacked size must match the picture before the memcpy below: 10 by 5 pixels need 200
    // bytes. Damaged packed data unpacks to an empty array and is caught here too.
    if (image.isNull() || bits.size() != image.sizeInBytes()) {
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
    memcpy(image.bits(), bits.constData(), size_t(bits.size()));
    return image;
}

// The order of fields here is the file format; readItem must follow it exactly.
void writeItem(QDataStream& out, const Item& item)
{
    out << quint8(item.kind);
    writeRect(out, item.rect);
    out << item.name() << item.text;
    writeFont(out, item.font());
    out << quint32(item.alignment().toInt()) << item.color()
        << quint8((item.wordWrap() ? WordWrap : 0) | (item.clip() ? Clip : 0)) << item.rotation();
    const PenSpec& pen = item.pen();
    const BrushSpec& brush = item.brush();
    out << pen.color << pen.width << quint8(pen.style);
    out << brush.color << quint8(brush.style);
    out << item.radius();
    writeImage(out, item.image());
}

// Reads an item. `lastNamed` holds the last item read of each name: an item
// that looks like it shares its look, as the items of a prepared document do.
Item readItem(QDataStream& in, QHash<QString, Item>& lastNamed)
{
    quint8 kind = 0, textFlags = 0, penStyle = 0, brushStyle = 0;
    quint32 alignment = 0;
    in >> kind;
    // Accepts the whole range from Text to Rtf, so a new kind outside it would be refused when
    // read.
    if (kind < quint8(ItemKind::Text) || kind > quint8(ItemKind::Rtf)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
    const QRectF rect = readRect(in);
    QString name;
    QString text;
    in >> name >> text;
    // Starts from a copy of the last item with this name; every field is then set from the stream,
    // so nothing differing from the stored values is carried over.
    Item item = lastNamed.value(name);
    item.kind = ItemKind(kind);
    item.rect = rect;
    item.text = text;
    item.setName(name);
    QColor color;
    double rotation = 0;
    item.setFont(readFont(in));
    in >> alignment >> color >> textFlags >> rotation;
    item.setAlignment(Qt::Alignment::fromInt(int(alignment)));
    item.setColor(color);
    item.setWordWrap(textFlags & WordWrap);
    item.setClip(textFlags & Clip);
    item.setRotation(rotation);
    PenSpec pen;
    BrushSpec brush;
    double radius = 0;
    in >> pen.color >> pen.width >> penStyle;
    pen.style = Qt::PenStyle(penStyle);
    in >> brush.color >> brushStyle;
    brush.style = Qt::BrushStyle(brushStyle);
    in >> radius;
    item.setPen(pen);
    item.setBrush(brush);
    item.setRadius(radius);
    item.setImage(readImage(in));
    // Replaces the earlier entry, so the next item of this name starts from this one.
    lastNamed.insert(name, item);
    return item;
}

[[noreturn]] void corrupt()
{
    throw sys::FormatError(QStringLiteral("Plik wydruku jest uszkodzony."));
}

} // namespace

QFont FontSpec::toQFont() const
{
    QFont font(mapFontFamily(family));
    // QFont refuses sizes of zero or below, so these become 1 point.
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Hinting fits glyphs to the pixels of a device and kerning shifts pairs of letters; with both
    // off, text widths depend less on where the text is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Fonts that compare equal must hash equal, so a field that the comparison ignores must not be
// added here.
size_t qHash(const FontSpec& font, size_t seed)
{
    return qHashMulti(
        seed, font.family, font.pointSize, font.bold, font.italic, font.underline, font.strikeOut);
}

// A field added to ItemLook must be added here, or looks differing only in it count as equal. The
// picture comes last, because comparing pixels costs most and is skipped once another field
// differs.
bool operator==(const ItemLook& a, const ItemLook& b)
{
    return a.name == b.name && a.font == b.font && a.color == b.color && a.alignment == b.alignment
        && a.rotation == b.rotation && a.wordWrap == b.wordWrap && a.clip == b.clip
        && a.pen == b.pen && a.brush == b.brush && a.radius == b.radius && a.image == b.image;
}

// An item without a look of its own reads from one shared default object, so plain items need no
// allocation.
const ItemLook& Item::look() const
{
    static const ItemLook defaults;
    return look_ ? *look_ : defaults;
}

// Creates the look on first use, so it is meant for writing; reading goes through look().
ItemLook& Item::ownLook()
{
    if (!look_)
        look_ = new ItemLook;
    return *look_;
}

// Clearing a picture that is not there returns early, since ownLook would otherwise allocate a
// look for nothing.
void Item::setImage(const QImage& image)
{
    // A picture is compared only when there is one: most items have none.
    if (image.isNull() && look().image.isNull())
        return;
    ownLook().image = normalised(image);
}

// The same look pointer settles the matter without comparing fields. Otherwise the values count,
// so an item with no look equals one whose look holds only defaults.
bool operator==(const Item& a, const Item& b)
{
    return a.kind == b.kind && a.rect == b.rect && a.text == b.text
        && (a.look_ == b.look_ || a.look() == b.look());
}

Item Item::makeText(
    const QRectF& rect, const QString& text, const FontSpec& font, Qt::Alignment alignment)
{
    Item item;
    item.kind = ItemKind::Text;
    item.rect = rect;
    item.text = text;
    item.setFont(font);
    item.setAlignment(alignment);
    return item;
}

Item Item::makeLine(const QPointF& from, const QPointF& to, const PenSpec& pen)
{
    Item item;
    item.kind = ItemKind::Line;
    // The rectangle keeps the direction of the line and may have a negative size: from (10, 20) to
    // (4, 25) gives width -6 and height 5. Normalising it would turn the line onto the other
    // diagonal.
    item.rect = QRectF(from, to);
    item.setPen(pen);
    return item;
}

Item Item::makeShape(ItemKind kind, const QRectF& rect, const PenSpec& pen, const BrushSpec& brush)
{
    Item item;
    item.kind = kind;
    item.rect = rect;
    item.setPen(pen);
    item.setBrush(brush);
    return item;
}

Item Item::makeImage(const QRectF& rect, const QImage& image)
{
    Item item;
    item.kind = ItemKind::Image;
    item.rect = rect;
    item.setImage(image);
    return item;
}

Item Item::makeRichText(const QRectF& rect, const QString& html, const FontSpec& font)
{
    Item item;
    item.kind = ItemKind::RichText;
    item.rect = rect;
    item.text = html;
    item.setFont(font);
    return item;
}

Item Item::makeRtf(const QRectF& rect, const QByteArray& rtf)
{
    Item item;
    item.kind = ItemKind::Rtf;
    item.rect = rect;
    // Latin-1 maps each byte to one character, so the RTF bytes can be restored unchanged with
    // toLatin1.
    item.text = QString::fromLatin1(rtf);
    return item;
}

// paperSize is kept unrotated and turned only here: 210 by 297 mm in landscape gives 297 by 210.
QSizeF Page::size() const
{
    return orientation == QPageLayout::Landscape ? paperSize.transposed() : paperSize;
}

// Gives the unrotated paper, so the orientation has to be passed on separately.
QPageSize Page::pageSize() const
{
    return QPageSize(paperSize, QPageSize::Millimeter);
}

// Adds the other document's pages after the present ones; its title is taken only when this one
// has none.
void Document::append(const Document& other)
{
    if (title.isEmpty())
        title = other.title;
    pages.append(other.pages);
}

void Document::save(QIODevice& device) const
{
    QDataStream out(&device);
    out.setVersion(StreamVersion);
    out << FileMagic << FileVersion << title << qint32(pages.size());
    for (const Page& page : pages) {
        out << page.paperSize.width() << page.paperSize.height() << quint8(page.orientation)
            << qint32(page.items.size());
        for (const Item& item : page.items)
            writeItem(out, item);
    }
    // The stream keeps its first error and ignores later writes, so one check at the end covers
    // them all. The device may already hold part of the data by then.
    if (out.status() != QDataStream::Ok)
        throw sys::Error(QStringLiteral("Nie można zapisać pliku wydruku."));
}

void Document::saveToFile(const QString& fileName) const
{
    sys::SaveFile file(fileName);
    save(file.device());
    // Reached only when save has not thrown, so a failed write is never committed.
    file.commit();
}

Document Document::load(QIODevice& device)
{
    QDataStream in(&device);
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // A file too short for the header fails the status check and gets the same message as one with
    // a wrong mark.
    if (in.status() != QDataStream::Ok || magic != FileMagic)
        throw sys::FormatError(QStringLiteral("To nie jest plik wydruku."));
    if (version != FileVersion)
        throw sys::FormatError(
            QStringLiteral("Nieobsługiwana wersja pliku wydruku: %1.").arg(version));
    Document doc;
    // Kept across pages, so an item on page 2 can start from its namesake on page 1.
    QHash<QString, Item> lastNamed;
    qint32 pageCount = 0;
    in >> doc.title >> pageCount;
    if (in.status() != QDataStream::Ok || pageCount < 0)
        corrupt();
    for (qint32 p = 0; p < pageCount; ++p) {
        Page page;
        double w = 0, h = 0;
        quint8 orientation = 0;
        qint32 itemCount = 0;
        in >> w >> h >> orientation >> itemCount;
        // Counts and orientation are checked before use; QPageLayout knows only 0 for portrait and
        // 1 for landscape.
        if (in.status() != QDataStream::Ok || itemCount < 0 || orientation > 1)
            corrupt();
        page.paperSize = QSizeF(w, h);
        page.orientation = QPageLayout::Orientation(orientation);
        // The limit keeps a damaged count from reserving huge memory: 2000000000 reserves room for
        // 65536. The list still grows past that when the items really exist.
        page.items.reserve(qMin(itemCount, 65536));
        for (qint32 i = 0; i < itemCount; ++i) {
            page.items.append(readItem(in, lastNamed));
            // Checked after each item, so a truncated file ends the loop at once instead of
            // running on to itemCount.
            if (in.status() != QDataStream::Ok)
                corrupt();
        }
        doc.pages.append(std::move(page));
    }
    return doc;
}

Document Document::loadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // Passing both texts to one arg call fills them in together, so a file name containing "%2" is
    // not replaced in turn.
    if (!file.open(QIODevice::ReadOnly))
        throw sys::Error(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(fileName, file.errorString()));
    return load(file);
}

} // namespace report
