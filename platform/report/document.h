#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSharedData>
#include <QString>

class QIODevice;

namespace report {

// A font as the report names it ("Arial", 8 pt, bold). The family is mapped
// to an installed font (fontmap.h) only when the text is measured or drawn,
// so a saved document keeps the names its report used.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The mapped font at this size, unhinted so that widths scale linearly
    // with the output resolution.
    QFont toQFont() const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};
size_t qHash(const FontSpec& font, size_t seed = 0);

// Pen widths are millimetres on paper; 0 draws no outline.
struct PenSpec {
    QColor color = Qt::black;
    double width = 0.25;
    Qt::PenStyle style = Qt::SolidLine;
    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct BrushSpec {
    QColor color = Qt::white;
    Qt::BrushStyle style = Qt::NoBrush;
    friend bool operator==(const BrushSpec&, const BrushSpec&) = default;
};

enum class ItemKind : quint8 {
    Text = 1,
    Line,
    Rectangle,
    Ellipse,
    RoundedRectangle,
    Image,
    RichText,
    Rtf,
};

// How an item is drawn, and the report element that placed it. The items one
// element places share one look, so that a long report holds little more per
// item than its rectangle and its text.
struct ItemLook : QSharedData {
    QString name;
    FontSpec font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double rotation = 0;
    bool wordWrap = false;
    bool clip = false;
    PenSpec pen;
    BrushSpec brush;
    double radius = 0;
    QImage image;

    friend bool operator==(const ItemLook& a, const ItemLook& b);
};

// One drawing instruction of a prepared page. Every length is in millimetres
// from the page's top-left corner (the paper's corner, not the margin's).
//
// - Text: `text` in font() and color() inside `rect` with alignment(); lines
//   break at '\n' and, with wordWrap(), at the rect's width; clip() cuts what
//   leaves the rect. rotation() turns the text counter-clockwise by that many
//   degrees about the rect's centre; at 90 or 270 the text is laid out in the
//   rect with width and height swapped, so a tall narrow rect holds a line
//   that reads upwards.
// - Line: from rect.topLeft() to rect.bottomRight() (the rect is not
//   normalised, so a rising line has a negative height), drawn with pen().
// - Rectangle, Ellipse, RoundedRectangle (corner radius()): `rect` outlined
//   with pen() and filled with brush().
// - Image: image() stretched into `rect`. Images are kept as ARGB32 so that a
//   saved and reloaded document compares equal.
// - RichText: `text` is HTML laid out by QTextDocument at the rect's width;
//   font() is its default font.
// - Rtf: `text` is RTF (rtf::write) laid out with the reference measuring of
//   textlayout.h at the rect's width, so that every output shows the lines
//   the preparation counted; what leaves the rect is cut off.
// name() is the report element that made the item (empty for static drawing);
// declaration pages and tests find their values by it.
//
// Everything but the kind, the rect and the text is the item's look (see
// ItemLook), shared between copies: a copy that changes its look gets a look
// of its own, and setting what the look already holds keeps it shared. An
// item without a look reads the defaults (Arial 10 pt, black, top left, a
// black pen 0.25 mm wide, no brush, no picture).
struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect;
    QString text;

    const QString& name() const { return look().name; }
    const FontSpec& font() const { return look().font; }
    const QColor& color() const { return look().color; }
    Qt::Alignment alignment() const { return look().alignment; }
    double rotation() const { return look().rotation; }
    bool wordWrap() const { return look().wordWrap; }
    bool clip() const { return look().clip; }
    const PenSpec& pen() const { return look().pen; }
    const BrushSpec& brush() const { return look().brush; }
    double radius() const { return look().radius; }
    const QImage& image() const { return look().image; }

    void setName(const QString& name) { set(&ItemLook::name, name); }
    void setFont(const FontSpec& font) { set(&ItemLook::font, font); }
    void setColor(const QColor& color) { set(&ItemLook::color, color); }
    void setAlignment(Qt::Alignment alignment) { set(&ItemLook::alignment, alignment); }
    void setRotation(double rotation) { set(&ItemLook::rotation, rotation); }
    void setWordWrap(bool wordWrap) { set(&ItemLook::wordWrap, wordWrap); }
    void setClip(bool clip) { set(&ItemLook::clip, clip); }
    void setPen(const PenSpec& pen) { set(&ItemLook::pen, pen); }
    void setBrush(const BrushSpec& brush) { set(&ItemLook::brush, brush); }
    void setRadius(double radius) { set(&ItemLook::radius, radius); }
    // Kept as ARGB32.
    void setImage(const QImage& image);

    static Item makeText(const QRectF& rect, const QString& text, const FontSpec& font = {},
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static Item makeLine(const QPointF& from, const QPointF& to, const PenSpec& pen = {});
    static Item makeShape(
        ItemKind kind, const QRectF& rect, const PenSpec& pen = {}, const BrushSpec& brush = {});
    static Item makeImage(const QRectF& rect, const QImage& image);
    static Item makeRichText(const QRectF& rect, const QString& html, const FontSpec& font = {});
    static Item makeRtf(const QRectF& rect, const QByteArray& rtf);

    friend bool operator==(const Item& a, const Item& b);

private:
    const ItemLook& look() const;
    ItemLook& ownLook();
    template <class T, class V> void set(T ItemLook::*field, const V& value)
    {
        if (!(look().*field == value))
            ownLook().*field = value;
    }

    QSharedDataPointer<ItemLook> look_;
};

// A4 in millimetres, portrait.
inline constexpr double A4Width = 210.0;
inline constexpr double A4Height = 297.0;

struct Page {
    // The sheet in portrait, in millimetres (210 x 297 for A4).
    QSizeF paperSize{A4Width, A4Height};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Item> items;

    // The sheet as printed: width and height swapped for landscape.
    QSizeF size() const;
    QPageSize pageSize() const;
    friend bool operator==(const Page&, const Page&) = default;
};

// The prepared pages of one report, or of several appended one after another
// (a print run). Saved to our own file format and loaded back unchanged.
class Document {
public:
    QString title;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    void append(const Document& other);

    // Writes the document; throws sys::Error when the device fails.
    void save(QIODevice& device) const;
    void saveToFile(const QString& fileName) const;
    // Reads a document written by save(); throws sys::FormatError for a file
    // that is not one, or is cut short, and sys::Error when it can't be opened.
    static Document load(QIODevice& device);
    static Document loadFromFile(const QString& fileName);

    friend bool operator==(const Document&, const Document&) = default;
};

} // namespace report
