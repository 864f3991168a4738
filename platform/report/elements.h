#pragma once

#include "platform/expr/expression.h"
#include "platform/report/document.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace report {

class Band;
class Report;

// Lines along the sides of an element or a band.
struct Frame {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    PenSpec pen;

    void setAll(bool on = true) { top = bottom = left = right = on; }
    bool any() const { return top || bottom || left || right; }
};

// Appends the lines of `frame` around `rect` (one rectangle when all four
// sides are on).
void appendFrame(QList<Item>& items, const QRectF& rect, const Frame& frame);

// Something a band prints, placed in millimetres from the band's top-left
// corner (the band starts at the page's left margin).
//
// While a band prints, each enabled element is first asked for its content
// (texts are evaluated and passed through their print handler), then the
// band's height is settled (stretching elements may make it taller), and
// only then are the items put on the page.
class Element {
public:
    explicit Element(const QString& name);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QString name;
    QRectF geometry;
    // A disabled element is not printed (declaration pages switch their grey
    // shapes and check marks so).
    bool enabled = true;
    // Called before the element prints; setting `print` to false skips it
    // for this printing of its band.
    std::function<void(Element& element, bool& print)> beforePrint;

    Band* band() const { return band_; }
    Report* report() const;

protected:
    friend class Band;
    friend class Report;

    // Works out what the element shows for the current row and page.
    virtual void prepare() { }
    // Height the element needs below its top; the band grows to hold it.
    virtual double neededHeight() const { return geometry.height(); }
    // Appends the element's items; `origin` is the band's top-left on the
    // page and `bandHeight` its settled height.
    virtual void place(QList<Item>& items, const QPointF& origin, double bandHeight) = 0;
    // An element that may end a page unfinished: its band then starts on a
    // page of its own when its design height does not fit the room left.
    virtual bool canContinue() const { return false; }
    // After placing: the element printed only part of its content; its band
    // prints again atop the next page, the rows not advancing, until the
    // element is done.
    virtual bool continues() const { return false; }

private:
    Band* band_ = nullptr;
    // Whether the element takes part in the printing of its band under way.
    bool printing_ = false;
};

// An element that prints one text.
class TextElement : public Element {
public:
    using Element::Element;

    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    // Width follows the text: a left-aligned element keeps its left edge, a
    // right-aligned one its right edge, a centred one its centre.
    bool autoSize = false;
    // Breaks the text into lines at the element's width.
    bool wordWrap = false;
    // The element (and its band) grows downwards to hold all its lines.
    bool autoStretch = false;
    // Text that leaves the element's rectangle is cut off.
    bool clip = false;
    bool transparent = true;
    QColor background = Qt::white;
    Frame frame;
    // Degrees counter-clockwise; see Item for how a turned text is laid out.
    double rotation = 0;

    // Called with the text about to print; the handler may change it.
    std::function<void(TextElement& element, QString& text)> onPrint;

    // The text of the latest printing (after onPrint).
    const QString& printedText() const { return text_; }

protected:
    // The text for the current row and page, before onPrint.
    virtual QString value() = 0;
    void prepare() override;
    double neededHeight() const override;
    void place(QList<Item>& items, const QPointF& origin, double bandHeight) override;
    void setPrintedText(const QString& text) { text_ = text; }

private:
    friend class Report;
    QString text_;
    // The look of the element's text items (see place()).
    Item textItem_;
};

// A fixed text.
class Label : public TextElement {
public:
    using TextElement::TextElement;
    QString text;

protected:
    QString value() override { return text; }
};

// A field of a dataset of the report. An empty `dataset` means the report's
// own dataset. With `displayFormat` empty the field's display text prints;
// otherwise numbers are formatted with the picture (formatValue), dates with
// the date picture.
// Where a formula's or a field text's field was found last: a report reads
// the same few fields on every row, and finding each by name per row cost
// more than reading it. Kept while the dataset's fields stand (its fieldsId).
struct FieldHit {
    const db::Dataset* dataset = nullptr;
    quint64 fieldsId = 0;
    const db::Field* field = nullptr;
};

class FieldText : public TextElement {
public:
    using TextElement::TextElement;
    QString dataset;
    QString field;
    QString displayFormat;

protected:
    QString value() override;

private:
    FieldHit hit_;
};

// A formula's reference to a field, with where it was found last.
struct FormulaField {
    QString dataset;
    QString field;
    FieldHit hit;
};

// A formula of the expression language over the report's datasets, e.g.
// "rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1" or "SUM(rxmEtaty.Brutto)".
//
// Aggregates (SUM, COUNT, MIN, MAX, AVG) add up the rows whose detail band
// has been put on a page since the element last reset: an element in a group
// footer resets after it prints, so it totals its group; one in the summary
// totals the report. `resetAfterPrint` overrides that choice (set it on a
// page-footer element for per-page totals).
//
// The result is formatted with `mask` (formatValue); when the formula can't
// be computed for the row (mismatched types, a text in a SUM), or its result
// can't be formatted with the mask (a text that is no number), the element
// prints `errorText`. A field or dataset the report does not know is a fault
// of the report, not of the row: prepare() throws.
class ExpressionText : public TextElement {
public:
    using TextElement::TextElement;
    QString expression;
    QString mask;
    QString errorText = QStringLiteral("Błąd");
    std::optional<bool> resetAfterPrint;

    // The value of the latest printing (null after an error).
    const QVariant& result() const { return result_; }

protected:
    QString value() override;

private:
    friend class Report;
    // Before a preparation: compiles, clears the totals and forgets the
    // texts formatted by the last one.
    void startRun();
    void compile();
    void accumulate();
    void resetTotals();
    bool resetsAfterPrint() const;

    expr::Expression compiled_;
    QString compiledText_;
    // The formula's field references, each bound to its index here.
    std::vector<FormulaField> fields_;
    std::vector<expr::Accumulator> totals_;
    bool totalsFailed_ = false;
    QVariant result_;
    // The latest value formatted, under `formattedMask_`, and its text.
    QVariant formatted_;
    QString formattedMask_;
    QString formattedText_;
};

// Page numbers, dates and the like, after the fixed `text` ("Strona : ").
class SystemText : public TextElement {
public:
    enum class Data {
        PageNumber,
        // The number of pages of the report, known only when the last page
        // is done: the text is made then, and the print handler runs then.
        PageCount,
        // "3 / 12", filled in like PageCount.
        PageOfCount,
        Date,
        Time,
        DateTime,
        // The number of the current data row, from 1.
        RecordNumber,
        Title,
    };
    using TextElement::TextElement;
    Data data = Data::PageNumber;
    QString text;

    bool needsPageCount() const { return data == Data::PageCount || data == Data::PageOfCount; }

protected:
    QString value() override;
    void prepare() override;

private:
    friend class Report;
    // Makes the final text once the page count is known.
    void finish();
};

// A drawn shape. The lines run through the middle of the rectangle
// (HorizontalLine, VerticalLine) or along its sides (TopAndBottom,
// LeftAndRight). With `stretchToBand` the shape reaches down to the bottom of
// a band that grew taller than designed (the grid of a table whose cells wrap).
class Shape : public Element {
public:
    enum class Kind {
        Rectangle,
        RoundedRectangle,
        Ellipse,
        HorizontalLine,
        VerticalLine,
        TopAndBottom,
        LeftAndRight
    };
    using Element::Element;
    Kind kind = Kind::Rectangle;
    PenSpec pen;
    BrushSpec brush;
    double radius = 2.0;
    bool stretchToBand = false;

protected:
    void place(QList<Item>& items, const QPointF& origin, double bandHeight) override;

private:
    // The look of the shape's items (see place()).
    Item drawnItem_;
};

// A picture; stretched over the rectangle, or (the default) scaled to fit it
// keeping its proportions, centred.
class ImageBox : public Element {
public:
    using Element::Element;
    QImage image;
    bool stretch = false;

protected:
    void place(QList<Item>& items, const QPointF& origin, double bandHeight) override;
};

// HTML laid out by QTextDocument at the element's width.
class RichTextBox : public Element {
public:
    using Element::Element;
    QString html;
    FontSpec font;
    bool autoStretch = false;

protected:
    double neededHeight() const override;
    void place(QList<Item>& items, const QPointF& origin, double bandHeight) override;
};

// The text of `value` under a display picture. Numbers (integers, doubles,
// sys::Currency) go through sys::formatFloat / formatCurr ("###,###,##0.00 zł"
// gives "1 234,50 zł"); a text is first read as a number (sys::parseDecimal)
// and throws sys::FormatError when it is none; dates go through
// sys::formatDate. Null gives the empty text. With an empty picture numbers
// print plainly (sys::floatToStr) and dates as "dd-mm-yyyy".
QString formatValue(const QVariant& value, const QString& picture);

} // namespace report
