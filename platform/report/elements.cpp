/*
 * Turns the elements of a report band into drawing items on a page. For texts, value() makes the
 * string, prepare() passes it through onPrint and stores it, neededHeight() measures the stored
 * string and place() draws it, so each step relies on the one before. Formulas are compiled once
 * per expression text and then evaluated through a short-lived context that reads the report's
 * fields and the element's running totals. Text and shape elements keep a template item between
 * printings, from which the placed items copy their look. formatValue() turns values into text for
 * field texts with a display format and for formulas.
 */
#include "platform/report/elements.h"

#include "platform/expr/value.h"
#include "platform/report/report.h"
#include "platform/report/textlayout.h"
#include "platform/sys/clock.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"

namespace report {

namespace {

// A formula's view of the report: fields, variables and the element's own
// running totals.
class ElementContext final : public expr::Context {
public:
    // Holds references only, so a context is built for one evaluation or one accumulation and must
    // not outlive the element's vectors.
    ElementContext(const Report& report, const std::vector<expr::Accumulator>& totals,
        std::vector<FormulaField>& fields)
        : report_(report)
        , totals_(totals)
        , fields_(fields)
    {
    }
    QVariant fieldValue(const QString& qualifier, const QString& name) const override
    {
        return report_.fieldValue(qualifier, name);
    }
    QVariant fieldValue(int slot) const override
    {
        // The slot is the index that the binding in ExpressionText::compile() returned. The hit
        // lies in the element's own vector, so it lasts beyond this context and serves the next
        // row.
        FormulaField& ref = fields_.at(size_t(slot));
        return report_.fieldValue(ref.dataset, ref.field, ref.hit);
    }
    QVariant aggregateValue(int index) const override { return totals_.at(size_t(index)).result(); }

private:
    const Report& report_;
    const std::vector<expr::Accumulator>& totals_;
    std::vector<FormulaField>& fields_;
};

} // namespace

// The four-sided case gives one item instead of four. Its rectangle takes the default brush, which
// has no fill, so what lies under the frame stays visible.
void appendFrame(QList<Item>& items, const QRectF& r, const Frame& frame)
{
    if (!frame.any())
        return;
    if (frame.top && frame.bottom && frame.left && frame.right) {
        items.append(Item::makeShape(ItemKind::Rectangle, r, frame.pen));
        return;
    }
    if (frame.top)
        items.append(Item::makeLine(r.topLeft(), r.topRight(), frame.pen));
    if (frame.bottom)
        items.append(Item::makeLine(r.bottomLeft(), r.bottomRight(), frame.pen));
    if (frame.left)
        items.append(Item::makeLine(r.topLeft(), r.bottomLeft(), frame.pen));
    if (frame.right)
        items.append(Item::makeLine(r.topRight(), r.bottomRight(), frame.pen));
}

Element::Element(const QString& name)
    : name(name)
{
}

Element::~Element() = default;

// Null until the element belongs to a band. Field, formula and system texts use the result
// unchecked when they work out their value, so they must be in a band by then.
Report* Element::report() const
{
    return band_ ? band_->report() : nullptr;
}

void TextElement::prepare()
{
    // The handler changes a local copy, so during onPrint printedText() still gives the text of
    // the printing before.
    QString text = value();
    if (onPrint)
        onPrint(*this, text);
    // A column repeats its texts (zero amounts, dates, names): the items keep
    // sharing one copy, and the memory of the new one is taken again at once
    // instead of fresh memory for every cell of a long report.
    if (text != text_)
        text_ = std::move(text);
}

double TextElement::neededHeight() const
{
    if (!autoStretch)
        return geometry.height();
    const TextMetrics metrics(font);
    // Width 0 means that lines break only where the text itself breaks. The design height is the
    // lower limit: with 5 mm designed, text needing 12 mm gives 12 and text needing 4 mm gives 5.
    return qMax(geometry.height(), metrics.height(text_, wordWrap ? geometry.width() : 0.0));
}

void TextElement::place(QList<Item>& items, const QPointF& origin, double)
{
    QRectF rect = geometry.translated(origin);
    if (autoStretch)
        rect.setHeight(neededHeight());
    // Wrapped text needs its fixed width to break at, so autoSize has no effect on it, nor on
    // turned text. Otherwise the widest line sets the width.
    if (autoSize && !wordWrap && rotation == 0) {
        const TextMetrics metrics(font);
        double width = 0;
        for (const QString& line : metrics.lines(text_, 0))
            width = qMax(width, metrics.width(line));
        // With a rectangle from 10 to 60 and text 20 wide, right alignment gives 40 to 60,
        // centring 25 to 45, and left alignment 10 to 30.
        if (alignment & Qt::AlignRight)
            rect.setLeft(rect.right() - width);
        else if (alignment & Qt::AlignHCenter)
            rect = QRectF(rect.center().x() - width / 2, rect.top(), width, rect.height());
        else
            rect.setWidth(width);
    }
    // Appended ahead of the text and the frame, so that drawing in list order leaves the fill
    // beneath them. It uses the rectangle as already resized, and is placed even when the text is
    // empty.
    if (!transparent)
        items.append(Item::makeShape(ItemKind::Rectangle, rect, PenSpec{Qt::black, 0},
            BrushSpec{background, Qt::SolidPattern}));
    if (!text_.isEmpty()) {
        // The setters keep the look while the element's properties stay as
        // they were, so that every item of the element shares it.
        textItem_.setName(name);
        textItem_.setFont(font);
        textItem_.setAlignment(alignment);
        textItem_.setColor(color);
        textItem_.setWordWrap(wordWrap);
        textItem_.setClip(clip);
        textItem_.setRotation(rotation);
        // Built where it stays: a long report places a great many of these.
        Item& item = items.emplace_back(textItem_);
        item.rect = rect;
        item.text = text_;
    }
    appendFrame(items, rect, frame);
}

QString FieldText::value()
{
    if (displayFormat.isEmpty())
        return report()->fieldDisplayText(dataset, field, hit_);
    // A text value that is no number makes formatValue() throw here, and unlike in
    // ExpressionText::value() the error passes on to the caller.
    return formatValue(report()->fieldValue(dataset, field, hit_), displayFormat);
}

void ExpressionText::compile()
{
    // The isEmpty() test matters for an empty expression: it equals the initial compiledText_ and
    // would otherwise count as compiled without ever being parsed.
    if (!compiled_.isEmpty() && compiledText_ == expression)
        return;
    try {
        compiled_ = expr::parse(expression);
    } catch (const expr::ParseError& error) {
        // Keeps the position and the source text and adds the element's name. compiledText_ is
        // still the old one at this point, so the next call parses the faulty expression again.
        throw expr::ParseError(error.position(),
            QStringLiteral("%1 (element %2)").arg(error.detail(), name), error.text());
    }
    compiledText_ = expression;
    fields_.clear();
    // Each call adds an entry and returns its index: the first reference gets slot 0, the next
    // slot 1. The slots stay valid only while fields_ keeps its order.
    compiled_.bind([this](const QString& qualifier, const QString& name) {
        fields_.push_back({qualifier, name, {}});
        return int(fields_.size()) - 1;
    });
    // One accumulator per aggregate, in the order of aggregates(); accumulate() and
    // aggregateValue() address them by that same index.
    totals_.clear();
    for (const expr::Node* call : compiled_.aggregates())
        totals_.emplace_back(call->function);
    totalsFailed_ = false;
}

void ExpressionText::startRun()
{
    compile();
    // compile() clears the totals only when the expression has changed, so an unchanged formula
    // needs this to start from nothing.
    resetTotals();
    formatted_ = QVariant();
    formattedMask_.clear();
    formattedText_.clear();
}

void ExpressionText::accumulate()
{
    if (totals_.empty())
        return;
    const ElementContext context(*report(), totals_, fields_);
    for (size_t i = 0; i < totals_.size(); ++i) {
        try {
            compiled_.accumulate(int(i), totals_[i], context);
        } catch (const expr::EvaluationError&) {
            // The loop goes on, so the other aggregates still take in the row. The flag covers the
            // whole element, which prints errorText until resetTotals() clears it.
            totalsFailed_ = true;
        }
    }
}

void ExpressionText::resetTotals()
{
    for (expr::Accumulator& total : totals_)
        total.reset();
    totalsFailed_ = false;
}

bool ExpressionText::resetsAfterPrint() const
{
    if (resetAfterPrint)
        return *resetAfterPrint;
    // Starts at the element's own band and climbs, so an element in a band nested under a group
    // footer resets as well.
    for (const Band* b = band(); b; b = b->parentBand()) {
        if (b->kind() == BandKind::GroupFooter)
            return true;
    }
    return false;
}

QString ExpressionText::value()
{
    // Takes up an expression changed since the last printing, whose totals then start empty. It
    // stands outside the try, so a parse error reaches the caller instead of printing errorText.
    compile();
    try {
        if (totalsFailed_)
            throw expr::EvaluationError(QStringLiteral("suma z błędem"));
        result_ = compiled_.evaluate(ElementContext(*report(), totals_, fields_));
        // A column repeats its values (zero amounts above all): the text of
        // the value before is taken again rather than formatted anew.
        if (result_.metaType() != formatted_.metaType() || result_ != formatted_
            || mask != formattedMask_) {
            // The types are compared too, because QVariant finds an integer 1 equal to a double
            // 1.0 although they are formatted by different branches. The value and mask are stored
            // only after formatting succeeds, so a failure leaves the earlier set consistent.
            formattedText_ = formatValue(result_, mask);
            formatted_ = result_;
            formattedMask_ = mask;
        }
        return formattedText_;
    } catch (const expr::EvaluationError&) {
        // A formula that fails prints the element's error text in its place.
    } catch (const sys::FormatError&) {
        // Likewise a value the mask cannot format.
    }
    result_ = QVariant();
    return errorText;
}

void SystemText::prepare()
{
    // The provisional text skips onPrint, so that the handler runs once, in finish(), on the final
    // text.
    if (needsPageCount())
        setPrintedText(value());
    else
        TextElement::prepare();
}

void SystemText::finish()
{
    // Calls the base version directly, since SystemText::prepare() would take the provisional
    // branch again. value() reads the page number anew, so for PageOfCount the report must give
    // the number of the element's own page at this moment. Only the stored text changes; items
    // already placed hold their own.
    TextElement::prepare();
}

QString SystemText::value()
{
    const Report& r = *report();
    switch (data) {
    case Data::PageNumber:
        return text + QString::number(r.pageNumber());
    case Data::PageCount:
        return text + QString::number(r.pageCount());
    case Data::PageOfCount:
        return text + QStringLiteral("%1 / %2").arg(r.pageNumber()).arg(r.pageCount());
    case Data::Date:
        return text + sys::formatDate(sys::today());
    case Data::Time:
        return text + sys::formatDateTime(sys::now(), QStringLiteral("hh:nn:ss"));
    case Data::DateTime:
        return text + sys::formatDateTime(sys::now(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    case Data::RecordNumber:
        return text + QString::number(r.recordNumber());
    case Data::Title:
        return text + r.title;
    }
    return text;
}

void Shape::place(QList<Item>& items, const QPointF& origin, double bandHeight)
{
    QRectF r = geometry.translated(origin);
    // Adds the band's growth and so keeps the gap to its bottom: in a band designed 10 high and
    // settled at 16, a shape 8 high becomes 14.
    if (stretchToBand && band() && bandHeight > band()->height)
        r.setHeight(r.height() + bandHeight - band()->height);
    // As with texts, the items of the shape share one look. Lines are drawn
    // with the pen alone.
    const bool lines
        = kind != Kind::Rectangle && kind != Kind::RoundedRectangle && kind != Kind::Ellipse;
    drawnItem_.setName(name);
    drawnItem_.setPen(pen);
    // Brush and radius are set for every kind, so that nothing is left in the template when kind
    // changes between printings.
    drawnItem_.setBrush(lines ? BrushSpec() : brush);
    drawnItem_.setRadius(kind == Kind::RoundedRectangle ? radius : 0);
    const auto line = [&](QPointF from, QPointF to) {
        // The reference is good only until the next append, which may move the list's storage;
        // each call therefore finishes its item before returning.
        Item& item = items.emplace_back(drawnItem_);
        item.kind = ItemKind::Line;
        item.rect = QRectF(from, to);
    };
    const auto shape = [&](ItemKind itemKind) {
        Item& item = items.emplace_back(drawnItem_);
        item.kind = itemKind;
        item.rect = r;
    };
    switch (kind) {
    case Kind::Rectangle:
        shape(ItemKind::Rectangle);
        break;
    case Kind::RoundedRectangle:
        shape(ItemKind::RoundedRectangle);
        break;
    case Kind::Ellipse:
        shape(ItemKind::Ellipse);
        break;
    case Kind::HorizontalLine:
        line(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case Kind::VerticalLine:
        line(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case Kind::TopAndBottom:
        line(r.topLeft(), r.topRight());
        line(r.bottomLeft(), r.bottomRight());
        break;
    case Kind::LeftAndRight:
        line(r.topLeft(), r.bottomLeft());
        line(r.topRight(), r.bottomRight());
        break;
    }
}

void ImageBox::place(QList<Item>& items, const QPointF& origin, double)
{
    if (image.isNull())
        return;
    QRectF r = geometry.translated(origin);
    if (!stretch) {
        // Only the proportions of the pixel size count: a 400 x 200 picture in a 50 x 50 mm
        // rectangle becomes 50 x 25 mm, with 12.5 mm free above and below.
        const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2,
            fitted.width(), fitted.height());
    }
    Item item = Item::makeImage(r, image);
    item.setName(name);
    items.append(std::move(item));
}

double RichTextBox::neededHeight() const
{
    if (!autoStretch)
        return geometry.height();
    return qMax(geometry.height(), richTextHeight(html, font, geometry.width()));
}

void RichTextBox::place(QList<Item>& items, const QPointF& origin, double)
{
    QRectF r = geometry.translated(origin);
    // Moves only the bottom edge; without autoStretch this is the design height again.
    r.setHeight(neededHeight());
    Item item = Item::makeRichText(r, html, font);
    item.setName(name);
    items.append(std::move(item));
}

QString formatValue(const QVariant& value, const QString& picture)
{
    // Comes before the type checks, so a null number prints as nothing rather than as 0.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<sys::Currency>()) {
        const auto amount = value.value<sys::Currency>();
        return picture.isEmpty() ? sys::floatToStr(amount.toDouble())
                                 : sys::formatCurr(amount, picture);
    }
    // With a picture the integer passes through a double, which is exact up to 2^53; without one
    // all its digits are kept.
    if (expr::isIntegral(value))
        return picture.isEmpty() ? QString::number(value.toLongLong())
                                 : sys::formatFloat(value.toDouble(), picture);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return picture.isEmpty() ? sys::floatToStr(value.toDouble())
                                 : sys::formatFloat(value.toDouble(), picture);
    case QMetaType::QString:
        return picture.isEmpty() ? value.toString()
                                 : sys::formatFloat(sys::parseDecimal(value.toString()), picture);
    case QMetaType::QDate:
        return picture.isEmpty() ? sys::formatDate(value.toDate())
                                 : sys::formatDate(value.toDate(), picture);
    case QMetaType::QDateTime:
        return sys::formatDateTime(value.toDateTime(),
            picture.isEmpty() ? QStringLiteral("dd-mm-yyyy hh:nn:ss") : picture);
    default:
        // The remaining types ignore the picture.
        return expr::toText(value);
    }
}

} // namespace report
