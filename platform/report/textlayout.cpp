/*
 * Measures text and lays out rich text and RTF against one in-memory image set to 1200 dpi,
 * converting between its pixels and millimetres at the edges. TextMetrics takes its font from a
 * shared table of CachedFont objects, whose WidthCache remembers the advance of texts already
 * measured. The set-up functions fill a QTextDocument and then replace its font families by the
 * mapped ones. drawTabLeaders works afterwards on the finished line layout, so the document must
 * have been laid out before it is called.
 */
#include "platform/report/textlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/report/fontmap.h"
#include "platform/rtf/rtf.h"

namespace report {

namespace {

// Measuring at 1200 dpi keeps the rounding of glyph advances far below what
// any output shows.
constexpr int ReferenceDpi = 1200;
// One reference pixel is 25.4 / 1200, about 0.0212 mm. Multiplying by this turns pixels into
// millimetres and dividing goes back: 25.4 mm is 1200 pixels.
constexpr double MmPerPixel = 25.4 / ReferenceDpi;

const QPaintDevice* referenceDevice()
{
    // Never destroyed: fonts must not outlive the application object.
    static QImage* device = [] {
        auto* image = new QImage(1, 1, QImage::Format_ARGB32);
        // QImage keeps its resolution in whole dots per metre: 1200 / 0.0254 is 47244.09, stored
        // as 47244, which Qt rounds back to 1200 dpi when asked.
        const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
        image->setDotsPerMeterX(dotsPerMeter);
        image->setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

// A font as the reference device measures it; see WidthCache.
struct CachedFont {
    explicit CachedFont(const FontSpec& spec)
        : font(spec.toQFont())
        , metrics(font, referenceDevice())
        , lineHeight(metrics.height() * MmPerPixel)
        , ascent(metrics.ascent() * MmPerPixel)
    {
    }

    double width(const QString& text) { return widths.advance(metrics, text) * MmPerPixel; }

    // The order of these members matters: metrics is built from font, and lineHeight and ascent
    // are computed from metrics, so each must be declared after what it needs.
    QFont font;
    QFontMetricsF metrics;
    double lineHeight;
    double ascent;
    WidthCache widths;
};

double WidthCache::advance(const QFontMetricsF& metrics, const QString& text)
{
    // The text alone is the key, so one cache can serve one font only; CachedFont therefore owns
    // its own.
    auto it = advances_.constFind(text);
    if (it != advances_.constEnd())
        return *it;
    // Amounts and names differ from declaration to declaration; a full
    // table starts again rather than grow with every value printed.
    constexpr qsizetype MaxTexts = 8192;
    // Clearing comes before the insertion, so the value returned below is read from an entry that
    // is still in the table.
    if (advances_.size() >= MaxTexts)
        advances_.clear();
    return *advances_.insert(text, metrics.horizontalAdvance(text));
}

namespace {

CachedFont* cachedFont(const FontSpec& spec)
{
    // Used from the GUI thread only; never destroyed, like the device, and
    // held by address, so each font lives apart from the table.
    static auto* cache = new QHash<FontSpec, CachedFont*>;
    // For a font not met before, operator[] adds a null pointer, and the reference lets the new
    // object be stored in that slot without a second lookup. Growth of the table moves the
    // pointers but not the fonts, so TextMetrics can keep its address.
    CachedFont*& font = (*cache)[spec];
    if (!font)
        font = new CachedFont(spec);
    return font;
}

QString withoutTrailingSpaces(QString line)
{
    // isSpace also accepts tabs and no-break spaces. A line made of spaces alone becomes empty,
    // yet lines() still counts it.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

} // namespace

TextMetrics::TextMetrics(const FontSpec& spec)
    : font_(cachedFont(spec))
    , lineHeight_(font_->lineHeight)
    , ascent_(font_->ascent)
{
}

double TextMetrics::width(const QString& text) const
{
    return font_->width(text);
}

QStringList TextMetrics::lines(const QString& text, double widthMm) const
{
    // The result has at least one line: an empty text gives one empty line, and "a\n" gives "a"
    // and an empty line. Carriage returns are removed, not treated as breaks, so "a\r\nb" gives
    // two lines.
    QStringList result;
    // Most texts are one paragraph: they are taken as they are, not copied
    // and split.
    const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    const QStringList paragraphs = breaks
        ? QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))
        : QStringList{text};
    for (const QString& paragraph : paragraphs) {
        // Paragraphs that fit skip the costly layout below, and their width usually comes from the
        // cache. They also keep their trailing spaces, which are cut from wrapped lines only.
        if (widthMm <= 0 || paragraph.isEmpty() || width(paragraph) <= widthMm) {
            result.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font_->font, const_cast<QPaintDevice*>(referenceDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the next createLine, because it decides where this
            // line ends and so where the next one starts.
            line.setLineWidth(widthMm / MmPerPixel);
            result.append(
                withoutTrailingSpaces(paragraph.mid(line.textStart(), line.textLength())));
        }
        layout.endLayout();
    }
    return result;
}

double TextMetrics::height(const QString& text, double widthMm) const
{
    return lines(text, widthMm).size() * lineHeight_;
}

namespace {

// Every font family the document names, mapped as fontmap.h maps them.
void mapDocumentFonts(QTextDocument& document)
{
    struct Span {
        int from;
        int to;
        QStringList families;
    };
    // Changes are collected first and applied afterwards, since merging a format while walking the
    // blocks could split or join the fragments the iterator stands on.
    QList<Span> spans;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList families = fragment.charFormat().fontFamilies().toStringList();
            QStringList mapped;
            for (const QString& family : families)
                mapped.append(mapFontFamily(family));
            if (mapped != families)
                spans.append(
                    {fragment.position(), fragment.position() + fragment.length(), mapped});
        }
    }
    for (const Span& span : spans) {
        QTextCursor cursor(&document);
        cursor.setPosition(span.from);
        cursor.setPosition(span.to, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        // The format carries the families and nothing else, so merging leaves size, weight and
        // colour of the span as they were.
        format.setFontFamilies(span.families);
        cursor.mergeCharFormat(format);
    }
}

} // namespace

void setUpRichText(QTextDocument& document, const QString& html, const FontSpec& font)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font.toQFont());
    document.setHtml(html);
    // Mapping has to follow setHtml, which replaces the whole content together with its formats.
    mapDocumentFonts(document);
}

const double RtfUnitMm = MmPerPixel;

double referenceDpi()
{
    return ReferenceDpi;
}

void setUpRtf(QTextDocument& document, const QByteArray& rtf, double widthMm)
{
    document.setUndoRedoEnabled(false);
    // The empty document gets its device and measures first, and the text is
    // read and its fonts mapped in one edit: the document is then laid out
    // once, as it prints, instead of anew after each step.
    document.documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(referenceDevice()));
    document.setDocumentMargin(0);
    document.setTextWidth(widthMm / MmPerPixel);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    // The guard closes the edit on every way out, also when rtf::read throws. The reader opens an
    // edit of its own inside this one, and layout waits until the outer one ends.
    const auto done = qScopeGuard([&edit] { edit.endEditBlock(); });
    rtf::read(rtf, document, ReferenceDpi);
    mapDocumentFonts(document);
}

void drawTabLeaders(QPainter& painter, const QTextDocument& document)
{
    // Tab stops are in units of a 96 dpi screen; the layout's in device units.
    const double stopScale = ReferenceDpi / rtf::ScreenDpi;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // Entry i of this list belongs to entry i of tabPositions; the RTF reader writes both in
        // the same order.
        const QList<QVariant> leaders = format.property(rtf::TabLeadersProperty).toList();
        if (leaders.isEmpty())
            continue;
        const QList<QTextOption::Tab> stops = format.tabPositions();
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            for (int pos = line.textStart(); pos < line.textStart() + line.textLength(); ++pos) {
                if (text.at(pos) != QLatin1Char('\t'))
                    continue;
                // The gap runs from where the tab starts to where the character after it starts.
                const double from = line.cursorToX(pos);
                const double to = line.cursorToX(pos + 1);
                // Finds the first stop that does not lie left of the gap's end. The one unit of
                // tolerance absorbs rounding; at a right or centred stop the text begins before
                // the stop, so the search still ends there.
                qsizetype stop = 0;
                while (
                    stop < stops.size() && stops.at(stop).position * stopScale + line.x() < to - 1)
                    ++stop;
                // A tab beyond the last explicit stop moved by the default distance and has no
                // leader.
                if (stop >= stops.size() || stop >= leaders.size())
                    continue;
                QChar leader;
                switch (rtf::Leader(leaders.at(stop).toInt())) {
                case rtf::Leader::Dots:
                    leader = QLatin1Char('.');
                    break;
                case rtf::Leader::Hyphens:
                    leader = QLatin1Char('-');
                    break;
                case rtf::Leader::Underline:
                case rtf::Leader::Thick:
                    leader = QLatin1Char('_');
                    break;
                case rtf::Leader::Equals:
                    leader = QLatin1Char('=');
                    break;
                // This continue belongs to the loop over the characters, so nothing is drawn for
                // the tab.
                case rtf::Leader::None:
                    continue;
                }
                QTextCursor at(const_cast<QTextDocument*>(&document));
                // A cursor reports the format of the character before it, so it is placed just
                // after the tab to get the tab's own font.
                at.setPosition(block.position() + pos + 1);
                const QFont font = at.charFormat().font();
                const QFontMetricsF metrics(font, referenceDevice());
                const double width = metrics.horizontalAdvance(leader);
                // One character fewer than would fit leaves some air after the preceding text. A
                // gap of 100 with a leader 12 wide holds 8, so 7 are drawn, over the last 84
                // units.
                const int count = width > 0 ? int((to - from) / width) - 1 : 0;
                if (count <= 0)
                    continue;
                QTextLayout fill(
                    QString(count, leader), font, const_cast<QPaintDevice*>(referenceDevice()));
                fill.beginLayout();
                fill.createLine();
                fill.endLayout();
                // The row of leaders ends exactly at the gap's end, so leaders of lines that share
                // a stop line up. Subtracting the font's ascent from the line's baseline puts both
                // texts on the same baseline, even when the line holds larger type.
                const QPointF origin = layout->position();
                fill.draw(&painter,
                    QPointF(origin.x() + to - count * width,
                        origin.y() + line.y() + line.ascent() - metrics.ascent()));
            }
        }
    }
}

double richTextHeight(const QString& html, const FontSpec& font, double widthMm)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(referenceDevice()));
    setUpRichText(document, html, font);
    // The height depends on the wrapping, so the width is set before size() is asked.
    document.setTextWidth(widthMm / MmPerPixel);
    return document.size().height() * MmPerPixel;
}

} // namespace report
