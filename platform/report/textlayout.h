#pragma once

#include "platform/report/document.h"

#include <QHash>
#include <QStringList>

class QFontMetricsF;
class QPainter;
class QTextDocument;

namespace report {

struct CachedFont;

// The advances of the texts set in one font, each shaped once: a report
// measures and prints the same captions on page after page, and shaping a
// text costs far more than looking its width up.
class WidthCache {
public:
    // `text`'s horizontal advance by `metrics`, which must be the same font
    // on the same device at every call.
    double advance(const QFontMetricsF& metrics, const QString& text);

private:
    QHash<QString, double> advances_;
};

// Text measured on paper, in millimetres, the same at every output
// resolution: preparation decides sizes and line breaks with these, and
// rendering breaks lines with them too, so the preview, the PDF and the
// printer all show the lines the preparation counted. Measuring shares one
// font cache: use it (and so prepare and render reports) on the GUI thread.
class TextMetrics {
public:
    explicit TextMetrics(const FontSpec& font);

    double width(const QString& text) const;
    // Ascent plus descent: the height of one line; lines follow each other
    // at this distance.
    double lineHeight() const { return lineHeight_; }
    double ascent() const { return ascent_; }

    // The text cut at '\n' and, when `widthMm` is above 0, broken at spaces
    // so that each line fits the width; a word longer than the width is
    // broken between characters. Spaces at the end of a broken line go.
    QStringList lines(const QString& text, double widthMm) const;
    // Height of the lines of `text` at that width.
    double height(const QString& text, double widthMm) const;

private:
    CachedFont* font_;
    double lineHeight_;
    double ascent_;
};

// Loads `html` into `document` the way rich-text items are laid out: no
// margin, `font` as the default font, every font family the HTML names
// mapped as fontmap.h maps them.
void setUpRichText(QTextDocument& document, const QString& html, const FontSpec& font);

// Height in millimetres of `html` laid out at `widthMm`.
double richTextHeight(const QString& html, const FontSpec& font, double widthMm);

// Documents laid out with the reference measuring have their lengths in units
// of the reference device; one unit is this many millimetres.
extern const double RtfUnitMm;

// Reads `rtf` into `document` for the reference measuring: lengths in its
// units, every font family mapped as fontmap.h maps them, laid out at
// `widthMm`. Throws sys::FormatError when `rtf` is not RTF.
void setUpRtf(QTextDocument& document, const QByteArray& rtf, double widthMm);
// Draws the leaders of the tab stops (rtf::TabLeadersProperty) of a document
// set up by setUpRtf, which QTextDocument does not draw itself: the gap a tab
// leaves before a stop with a leader is filled with dots, hyphens, underlines
// or equals signs. The painter is where drawContents drew the document.
void drawTabLeaders(QPainter& painter, const QTextDocument& document);
// The reference device's resolution, for rtf::read and rtf::write.
double referenceDpi();

} // namespace report
