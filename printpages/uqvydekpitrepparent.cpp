/*
 * Draws a declaration page from its layout and fills it with the values of one declaration. The
 * constructor draws the boxes and looks up their labels once, giving each position a slot;
 * FormActivate then finds the header row, reads the value rows into those slots and sets labels
 * and choice marks from them. It can run again for another declaration without a redraw. Labels
 * keep the stored text, and numbers and dates are formatted only on printing. Period, datasets and
 * options come through uQvYdDeklAppInter, which must be connected before a page is created.
 */
#include "printpages/uqvydekpitrepparent.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/textlayout.h"
#include "platform/sys/days.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "printpages/uqvydeklappinter.h"

#include <algorithm>
#include <variant>

namespace printpages {

namespace {

// The body of the sheet: between the heading and the foot, right of the
// strip of grey shapes.
constexpr double HeadingHeight = 26.0;
constexpr double FootTop = 268.0;
// Two units stay free between this strip and BodyLeft.
constexpr double StripWidth = 5.0;
constexpr double BodyLeft = 7.0;
// Ends four units above the foot, which leaves 264 - 26 = 238 for the rows of boxes.
constexpr double BodyBottom = 264.0;
constexpr int Columns = 4;
// Up to 18 rows keep this height (18 x 13 = 234); with 19 rows each shrinks to about 12.5.
constexpr double BoxHeightMax = 13.0;
constexpr double CaptionHeight = 3.2;

// Text wraps and is clipped at its rectangle by default; callers that need a single line switch
// wordWrap off on the returned label.
report::Label& addText(report::Band& band, const QString& name, const QRectF& rect,
    const QString& text, double size, bool bold = false)
{
    report::Label& label = band.addLabel(name, rect, text);
    label.font.pointSize = size;
    label.font.bold = bold;
    label.wordWrap = true;
    label.clip = true;
    return label;
}

// The smallest size a value shrinks to; below it a text is cut at the box.
constexpr double ValueSizeMin = 5.0;
// The share a printed line may run wider than measured: a text is given
// that much room beyond its measure so that its last letter is not cut.
constexpr double WidthSlack = 0.04;

// A value box's text. A value that needs more room than its box has prints
// smaller, so that no line is cut in half and an amount keeps all its
// digits on one line; the label keeps its own size for the next
// declaration and for the enlargement the program sets.
class ValueLabel final : public report::Label {
public:
    using Label::Label;
    // Set for numbers and dates, which must not be broken over lines; fits() then measures them
    // without the box width.
    bool oneLine = false;

protected:
    void place(QList<report::Item>& items, const QPointF& origin, double bandHeight) override
    {
        const report::FontSpec own = font;
        // Shrinks in half-point steps, so 8 goes through 7.5 and 7 down to 5 at the least. The max
        // keeps a size off the half-point grid from passing the limit: 5.3 becomes 5, not 4.8.
        while (font.pointSize > ValueSizeMin && !fits())
            font.pointSize = std::max(ValueSizeMin, font.pointSize - 0.5);
        Label::place(items, origin, bandHeight);
        font = own;
    }

private:
    // The lines as the page breaks them, each clear of the right edge by
    // the slack.
    bool fits() const
    {
        // Built anew for every attempt, since the metrics belong to the font size being tried.
        const report::TextMetrics metrics(font);
        const double width = geometry.width();
        const QStringList lines = metrics.lines(printedText(), oneLine ? 0.0 : width);
        if (lines.size() * metrics.lineHeight() > geometry.height())
            return false;
        // With a slack of 0.04 a box 40 wide accepts lines of up to 38.4.
        return std::all_of(lines.begin(), lines.end(),
            [&](const QString& line) { return metrics.width(line) <= width * (1 - WidthSlack); });
    }
};

report::Shape& addFrame(report::Band& band, const QString& name, const QRectF& rect)
{
    report::Shape& box = band.addShape(name, rect, report::Shape::Kind::Rectangle);
    box.pen.width = 0.2;
    return box;
}

// Turns a stored value into its printed form; the value labels call it from onPrint. The two date
// kinds share one path and differ only when the text cannot be parsed: DateOrEmpty then prints
// nothing, DateOrKept the text as stored. An amount that is no number is likewise printed as
// stored.
QString formatted(TPozFormat format, const QString& text)
{
    try {
        switch (format) {
        case TPozFormat::Text:
            return text;
        case TPozFormat::Amount:
            return sys::formatFloat(sys::parseDecimal(text), QStringLiteral("###,###,##0.00"));
        case TPozFormat::AmountNoZeros:
            return sys::formatFloat(sys::parseDecimal(text), QStringLiteral("###,###,##0.##"));
        case TPozFormat::Whole:
            return sys::formatFloat(sys::parseDecimal(text), QStringLiteral("##,###,##0"));
        case TPozFormat::AmountZl:
            return sys::formatFloat(sys::parseDecimal(text), QStringLiteral("###,###,##0.## zł"));
        case TPozFormat::DateOrEmpty:
        case TPozFormat::DateOrKept: {
            const QDate date = sys::parseDate(text);
            // The date with serial number 0 stands for no date and prints blank under both date
            // kinds.
            if (date == sys::dateFromSerial(0))
                return QString();
            return sys::formatDate(date, DATA_PIT);
        }
        }
    } catch (const sys::FormatError&) {
        // A stored text that is no number or date is printed as the format
        // kind says, never reported.
        return format == TPozFormat::DateOrEmpty ? QString() : text;
    }
    // Each case above returns, so only a value outside them gets here.
    return text;
}

} // namespace

// Can be called several times in any order of numbers, because the whole list is sorted after each
// call. A number should come in one list only: the sort does not keep the order of equal entries,
// and draw() would make two boxes with the same name.
void TPageLayout::add(const char* list, TPozFormat format)
{
    for (int n : PositionList(list))
        positions.append({n, format});
    std::sort(positions.begin(), positions.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
}

void SheetBoxes::addTo(TPageLayout& layout) const
{
    // Replaces the layout's shapes, while the lines below add to the positions and choices already
    // there.
    layout.shapes = PositionList(shapes);
    layout.add(texts, TPozFormat::Text);
    layout.add(dates, TPozFormat::DateOrEmpty);
    layout.add(amounts, TPozFormat::Amount);
    layout.add(noZeros, TPozFormat::AmountNoZeros);
    layout.choices.append(choices);
    // Runs last so that it can still change what the lists above have put in.
    if (finish)
        finish(layout);
}

// Expands a list such as "1, 4-6, 8" into 1, 4, 5, 6, 8, in the order written. An empty list gives
// no numbers.
QList<int> PositionList(const char* list)
{
    QList<int> numbers;
    for (const QString& part :
        QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A single number splits into one piece, so front and back are the same and the loop runs
        // once. A range written backwards, such as "6-4", adds nothing.
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        const int first = ends.front().toInt();
        const int last = ends.back().toInt();
        for (int n = first; n <= last; ++n)
            numbers.append(n);
    }
    return numbers;
}

TfrmQvYdDekPitRepParent::TfrmQvYdDekPitRepParent(const TfrmQvYdDekPitRepClass& pageClass)
    : class_(pageClass)
    , layout_(pageClass.Describe())
{
    QuickRep1.title = QStringLiteral("frmRepCustomPIT");
    QuickRep1.margins = {10, 10, 10, 10};
    QuickRep1.printIfEmpty = true;
    // The order matters: resolveElements finds by name what draw() has made, applyShading works on
    // the shapes it collected, and onCreate comes last so that it can change a finished page.
    draw();
    resolveElements();
    if (layout_.hasData && layout_.datasetsInCreate)
        takeDatasets();
    if (layout_.hasData && layout_.shadingInCreate)
        applyShading();
    if (layout_.onCreate)
        layout_.onCreate(*this);
}

TfrmQvYdDekPitRepParent::~TfrmQvYdDekPitRepParent() = default;

report::Label* TfrmQvYdDekPitRepParent::FindLabel(const QString& name) const
{
    return QuickRep1.find<report::Label>(name);
}

// ---- drawing ----

void TfrmQvYdDekPitRepParent::draw()
{
    // Everything sits on this one band, so the coordinates below are counted from its corner.
    report::Band& band
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), SheetHeight);

    // Heading: the symbol, the title, the page number.
    // The parts of the symbol follow each other as one word ("PIT-11/8B"),
    // each as wide as its text prints.
    double x = 0;
    for (const THeadingPart& part : layout_.symbol) {
        // Starts with zero width, because the real one can only be measured once the font is set.
        report::Label& label = addText(band, part.name, {x, 0, 0, 9}, part.text, 15, part.bold);
        label.font.strikeOut = part.strikeOut;
        label.wordWrap = false;
        const double width
            = report::TextMetrics(label.font).width(part.text) * (1 + WidthSlack) + 0.2;
        label.geometry.setWidth(width);
        x += width;
    }
    // The title starts at 52 or two units after a longer symbol. Its right edge stays at 163,
    // short of the page number at 165, so a long symbol narrows the title.
    const double titleLeft = std::max(x + 2, 52.0);
    double y = 0;
    // A title line keeps to one line between the symbol and the page number.
    const double titleWidth = 163 - titleLeft;
    for (int i = 0; i < layout_.title.size(); ++i, y += 4.5) {
        report::Label& line = addText(band, QStringLiteral("qrlTytul_%1").arg(i + 1),
            {titleLeft, y, titleWidth, 4.5}, layout_.title[i], 8.5, true);
        line.alignment = Qt::AlignHCenter | Qt::AlignTop;
        line.wordWrap = false;
    }
    // `y` carries on from the title: after two title lines the first note starts at 9 and the
    // second at 16. Two notes then end at 23, just above the heading rule at 24.
    for (int i = 0; i < layout_.notes.size(); ++i, y += 7)
        addText(band,
            i < layout_.noteNames.size() ? layout_.noteNames[i]
                                         : QStringLiteral("qrlUwaga_%1").arg(i + 1),
            {titleLeft, y, titleWidth, 7}, layout_.notes[i], 6);
    addText(
        band, QStringLiteral("qrlStrona"), {165, 0, 12, 9}, QString::number(layout_.page), 15, true)
        .alignment
        = Qt::AlignRight | Qt::AlignTop;
    addText(band, QStringLiteral("qrlStron"), {177, 3, 13, 6},
        QStringLiteral("/%1").arg(layout_.pageCount), 10);
    report::Shape& rule = band.addShape(QStringLiteral("qrsLiniaNaglowka"),
        {0, HeadingHeight - 2, SheetWidth, 0.5}, report::Shape::Kind::HorizontalLine);
    rule.pen.width = 0.4;

    // Foot: the form variant and the imprint.
    addText(band, QStringLiteral("qrlWariant"), {0, FootTop, 30, 5}, layout_.variant, 8, true);
    report::Label& imprint
        = addText(band, layout_.imprintName, {40, FootTop, 150, 5}, layout_.imprintName, 6);
    imprint.alignment = Qt::AlignRight | Qt::AlignTop;
    // Fetched at print time, so the line follows the program's current imprint; the label's own
    // text is only its name.
    imprint.onPrint = [](report::TextElement&, QString& text) {
        QString metrix;
        uQvYdDeklAppInter.GetRepMetrix(metrix);
        text = metrix;
    };

    // The boxes: value positions four to a row, each choice on a row of its
    // own, in the order of their numbers.
    struct Item {
        int position;
        // Either the format of a value box or a pointer into layout_.choices, which must not
        // change while draw() uses it.
        std::variant<TPozFormat, const TChoice*> what;
    };
    std::vector<Item> items;
    for (const auto& [n, format] : layout_.positions)
        items.push_back({n, format});
    for (const TChoice& choice : layout_.choices)
        items.push_back({choice.position, &choice});
    // Stable, so a value box comes before a choice that has the same number.
    std::stable_sort(items.begin(), items.end(),
        [](const Item& a, const Item& b) { return a.position < b.position; });

    // First pass: counts the rows, since the box height depends on them. It must break rows
    // exactly as the drawing pass below does. A full column count forces a new row, which is how
    // the first item and the item after a choice start one. Values 1, 4, 5, choice 6 and value 7
    // take three rows.
    int rows = 0;
    int column = Columns;
    for (const Item& item : items) {
        const bool choice = std::holds_alternative<const TChoice*>(item.what);
        if (choice || column == Columns) {
            ++rows;
            column = 0;
        }
        column = choice ? Columns : column + 1;
    }
    const double bodyHeight = BodyBottom - HeadingHeight;
    // A page without boxes would divide by zero, hence the test. 18 rows are capped at 13, while
    // 20 rows get 238 / 20 = 11.9.
    const double boxHeight = rows ? std::min(BoxHeightMax, bodyHeight / rows) : BoxHeightMax;
    const double boxWidth = (SheetWidth - BodyLeft) / Columns;
    // The larger size holds up to 26 rows (about 9.15 each); from 27 rows on the boxes are below
    // 9.
    const double valueSize = boxHeight >= 9 ? 8 : 7;

    int row = -1;
    column = Columns;
    for (const Item& item : items) {
        const int n = item.position;
        if (const auto* choice = std::get_if<const TChoice*>(&item.what)) {
            ++row;
            column = Columns;
            const QRectF box(
                BodyLeft, HeadingHeight + row * boxHeight, SheetWidth - BodyLeft, boxHeight);
            addFrame(band, QStringLiteral("qrsPoz_%1").arg(n), box);
            addText(band, QStringLiteral("qrlTytPoz_%1").arg(n),
                {box.x() + 1, box.y() + 0.3, 60, boxHeight - 0.6},
                QStringLiteral("%1. %2").arg(n).arg((*choice)->title), 6);
            const int boxes = int((*choice)->boxNames.size());
            // The title takes the first 62 units and the boxes share the rest evenly; the max
            // avoids a division by zero for a choice without boxes.
            const double part = (box.width() - 62) / std::max(boxes, 1);
            for (int b = 0; b < boxes; ++b) {
                const double left = box.x() + 62 + b * part;
                const double top = box.y() + (boxHeight - 4) / 2;
                addFrame(
                    band, QStringLiteral("qrsKratka_%1_%2").arg(n).arg(b + 1), {left, top, 4, 4});
                // Each box gets its cross here, under the name from the layout; markChoice later
                // enables one at most.
                report::Label& mark = addText(
                    band, (*choice)->boxNames[b], {left, top, 4, 4}, QStringLiteral("X"), 9, true);
                mark.alignment = Qt::AlignCenter;
                addText(band, QStringLiteral("qrlKratka_%1_%2").arg(n).arg(b + 1),
                    {left + 5, box.y() + 0.3, part - 6, boxHeight - 0.6},
                    b < (*choice)->boxCaptions.size() ? (*choice)->boxCaptions[b] : QString(), 6);
            }
            continue;
        }
        if (column == Columns) {
            ++row;
            column = 0;
        }
        const QRectF box(
            BodyLeft + column * boxWidth, HeadingHeight + row * boxHeight, boxWidth, boxHeight);
        ++column;
        addFrame(band, QStringLiteral("qrsPoz_%1").arg(n), box);
        // A position without a caption yields an empty string and shows just its number, as in
        // "5.".
        const QString caption = layout_.captions.value(n);
        addText(band, QStringLiteral("qrlTytPoz_%1").arg(n),
            {box.x() + 0.8, box.y() + 0.2, box.width() - 1.6, CaptionHeight},
            caption.isEmpty() ? QStringLiteral("%1.").arg(n)
                              : QStringLiteral("%1. %2").arg(n).arg(caption),
            5.5);
        // The value keeps clear of the frame: an amount set to the right and
        // bottom would otherwise print on its lines.
        const QString name = QStringLiteral("qrlPoz_%1").arg(n);
        // The name must stay "qrlPoz_" plus the number, as resolveElements looks for it. In a box
        // 13 high the value has 13 - 3.2 - 1.2 = 8.6 left; low boxes give up less margin.
        auto& value = band.add<ValueLabel>(name,
            {box.x() + 0.8, box.y() + CaptionHeight + 0.2, box.width() - 2.3,
                boxHeight - CaptionHeight - (boxHeight >= 9 ? 1.2 : 0.6)});
        // A placeholder until FormActivate puts in the declaration's value.
        value.text = name;
        value.font.pointSize = valueSize;
        value.wordWrap = true;
        value.clip = true;
        const TPozFormat format = std::get<TPozFormat>(item.what);
        value.oneLine = format != TPozFormat::Text;
        if (format == TPozFormat::Amount || format == TPozFormat::AmountNoZeros
            || format == TPozFormat::AmountZl || format == TPozFormat::Whole)
            value.alignment = Qt::AlignRight | Qt::AlignBottom;
        // `format` is captured by value because it ends with this loop turn. Formatting here
        // leaves label->text as stored.
        if (format != TPozFormat::Text)
            value.onPrint
                = [format](report::TextElement&, QString& text) { text = formatted(format, text); };
    }

    // The grey shapes: a strip left of the boxes, one part per shape, the
    // ones that always print darker, at the top.
    const int fixedCount = int(layout_.fixedShapes.size());
    const int shapes = fixedCount + int(layout_.shapes.size());
    // The parts divide the body height evenly: 16 shapes get 238 / 16, about 14.9 each, with 0.5
    // of it left as a gap. Fixed shapes are not collected by resolveElements, which reads
    // layout_.shapes only.
    for (int i = 0; i < shapes; ++i) {
        const bool fixed = i < fixedCount;
        const int n = fixed ? layout_.fixedShapes[i] : layout_.shapes[i - fixedCount];
        const double part = (BodyBottom - HeadingHeight) / shapes;
        report::Shape& grey = band.addShape(layout_.shapePrefix + QString::number(n),
            {0, HeadingHeight + i * part, StripWidth, part - 0.5}, report::Shape::Kind::Rectangle);
        grey.pen.width = 0;
        grey.brush = {fixed ? QColor(180, 180, 180) : QColor(218, 218, 218), Qt::SolidPattern};
    }
}

// Gives each position a small index in the order of first request, so the values fit a compact
// array. Asking again for a position returns the same slot, which lets a value box and a choice
// share one. Layout positions must not be negative: FormActivate uses the stored slots as indexes.
int TfrmQvYdDekPitRepParent::slotOf(int position)
{
    if (position < 0)
        return -1;
    // Grows before the reference below is taken, since a resize could leave it dangling. New
    // entries are -1, meaning the page does not show that position.
    if (size_t(position) >= slotOfPosition_.size())
        slotOfPosition_.resize(size_t(position) + 1, -1);
    int& slot = slotOfPosition_[size_t(position)];
    if (slot < 0)
        slot = slotCount_++;
    return slot;
}

// Looks up names once, so that an activation need not search the report again. choiceMarks_ and
// choiceSlots_ run parallel to layout_.choices, and FormActivate relies on equal indexes.
void TfrmQvYdDekPitRepParent::resolveElements()
{
    for (const auto& [n, format] : layout_.positions) {
        if (report::Label* label = FindLabel(QStringLiteral("qrlPoz_%1").arg(n)))
            valueLabels_.emplace_back(slotOf(n), label);
    }
    for (const TChoice& choice : layout_.choices) {
        std::vector<report::Label*>& marks = choiceMarks_.emplace_back();
        // A label that is not found is kept as null, so that mark b still belongs to box b;
        // markChoice skips it.
        for (const QString& name : choice.boxNames)
            marks.push_back(FindLabel(name));
        choiceSlots_.push_back(slotOf(choice.position));
    }
    for (int n : layout_.shapes) {
        if (report::Element* shape
            = QuickRep1.findElement(layout_.shapePrefix + QString::number(n)))
            greyShapes_.push_back(shape);
    }
}

// ---- loading a declaration ----

void TfrmQvYdDekPitRepParent::takeDatasets()
{
    // The matrix must be filled before it is copied, otherwise slot 0 would not reflect the
    // current browse kind.
    HeaderDataSet = uQvYdDeklAppInter.DmPrcGetBrowseSrc();
    uQvYdDeklAppInter.DmPrcGetDataSetMatrix();
    ValuesDataSet = uQvYdDeklAppInter.dsmDataSetMatrix()[0];
}

void TfrmQvYdDekPitRepParent::applyShading()
{
    const bool grey = uQvYdDeklAppInter.GetPityColorChecked();
    for (report::Element* shape : greyShapes_)
        shape->enabled = grey;
}

// Moves the header dataset to the declaration to print and keeps its ID for FormActivate. The
// monthly key uses month, year and Typ, the other one year, employee and Typ.
void TfrmQvYdDekPitRepParent::findHeader()
{
    db::Dataset& header = *HeaderDataSet;
    if (layout_.key != THeaderKey::None && !header.isEmpty()) {
        const bool monthly = layout_.key == THeaderKey::MiesiacRokTyp;
        const QString fields
            = monthly ? QStringLiteral("Miesiac;Rok;Typ") : QStringLiteral("Rok;Pracownik;Typ");
        const QVariantList values = monthly ? QVariantList{uQvYdDeklAppInter.GetA_Miesiac(),
                                        uQvYdDeklAppInter.GetA_Rok(), layout_.typ}
                                            : QVariantList{uQvYdDeklAppInter.GetA_Rok(),
                                                uQvYdDeklAppInter.GetKey_Person(), layout_.typ};
        // A row that already matches stays: of two headers sharing the key,
        // each prints its own when the program stands on it.
        const QStringList names = fields.split(QLatin1Char(';'));
        bool current = true;
        for (int i = 0; i < names.size() && current; ++i) {
            const db::Field& field = header.fieldByName(names[i]);
            // A null field counts as a mismatch, so that it is not taken for a stored 0.
            current = !field.isNull() && field.asInteger() == values[i].toInt();
        }
        if (!current)
            header.locate(fields, values);
    }
    // 0 means there is no declaration; FormActivate then leaves every value empty.
    headerId_ = header.isEmpty() ? 0 : header.fieldByName(QStringLiteral("ID")).asInteger();
}

// Turns a value into the index of the box to mark, or -1 for none, and enables just that mark.
// Under Equals, with "1" to compare, "1" gives index 0 and "2" gives 1; under Single a differing
// value marks nothing. Marks must hold an entry for each box name.
void TfrmQvYdDekPitRepParent::markChoice(
    const TChoice& choice, const std::vector<report::Label*>& marks, const QString& value)
{
    const int boxes = int(choice.boxNames.size());
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    int marked = -1;
    switch (choice.rule) {
    case TChoiceRule::Equals:
        marked = value == choice.compare ? 0 : 1;
        break;
    case TChoiceRule::Single:
        marked = value == choice.compare ? 0 : -1;
        break;
    // "0" marks nothing, "1" to "3" mark the box of that number, and anything else, an empty value
    // included, marks the last box.
    case TChoiceRule::ZeroToThree:
        if (value == QLatin1String("0"))
            marked = -1;
        else if (value == QLatin1String("1") || value == QLatin1String("2")
            || value == QLatin1String("3"))
            marked = value.toInt() - 1;
        else
            marked = boxes - 1;
        break;
    // With four boxes "3" marks the third, while "7" or a text that is no number marks none.
    case TChoiceRule::Numbered:
        marked = isNumber && number >= 1 && number <= boxes ? number - 1 : -1;
        break;
    // Testing from 2 is enough: "1" falls to the first box, as does whatever is no valid number.
    case TChoiceRule::NumberedFirstByDefault:
        marked = isNumber && number >= 2 && number <= boxes ? number - 1 : 0;
        break;
    }
    // Each mark is set both ways, so a cross from the previous declaration goes out.
    for (int b = 0; b < boxes; ++b) {
        if (report::Label* mark = marks[std::size_t(b)])
            mark->enabled = b == marked;
    }
}

// Loads the current declaration into the drawn page. The header must be open before findHeader,
// and the ID and an open values dataset must be ready before the font callback, which receives
// both.
void TfrmQvYdDekPitRepParent::FormActivate()
{
    if (!layout_.hasData)
        return;
    if (!layout_.datasetsInCreate)
        takeDatasets();
    if (!layout_.shadingInCreate)
        applyShading();
    if (!HeaderDataSet->isActive())
        HeaderDataSet->open();
    findHeader();
    // Closing first makes the open read the rows again, so changes since the last activation are
    // printed.
    const auto reopenValues = [this] {
        if (ValuesDataSet->isActive())
            ValuesDataSet->close();
        ValuesDataSet->open();
    };
    reopenValues();

    const bool enlarge = uQvYdDeklAppInter.GetPityEnlargeFontChecked();
    bool fontChanged = false;
    // FontEnlarged remembers what the page looks like now, so the callback runs only when the
    // option has changed since, and not on every activation.
    if (!FontEnlarged && enlarge) {
        FontEnlarged = true;
        uQvYdDeklAppInter.FormatReportFontSize(QuickRep1, *ValuesDataSet, headerId_);
        fontChanged = true;
    }
    if (FontEnlarged && !uQvYdDeklAppInter.GetPityEnlargeFontChecked()) {
        FontEnlarged = false;
        uQvYdDeklAppInter.FormatReportFontSize(QuickRep1, *ValuesDataSet, headerId_);
        fontChanged = true;
    }
    // The font change reads the values through a filter of its own and
    // leaves the dataset unfiltered; the declaration's rows are read afresh.
    if (fontChanged)
        reopenValues();

    // One pass over the declaration's rows; a position without a row is
    // empty, and of two rows of one position the first counts.
    std::vector<QString> values(static_cast<size_t>(slotCount_));
    if (headerId_ != 0) {
        std::vector<bool> read(static_cast<size_t>(slotCount_));
        db::Dataset& rows = *ValuesDataSet;
        // The fields are looked up once before the loop and read the row the dataset stands on at
        // that moment.
        const db::Field& parent = rows.fieldByName(QStringLiteral("ID_Parent"));
        const db::Field& pole = rows.fieldByName(QStringLiteral("ID_Pola"));
        const db::Field& wartosc = rows.fieldByName(QStringLiteral("Wartosc"));
        for (rows.first(); !rows.eof(); rows.next()) {
            // The dataset may hold rows of other declarations too; only those of this header
            // count.
            if (parent.asInteger() != headerId_)
                continue;
            const int n = pole.asInteger();
            // Rows for positions that this page does not show have no slot and are skipped; the
            // bounds test covers numbers beyond the layout's highest.
            const int slot
                = n >= 0 && size_t(n) < slotOfPosition_.size() ? slotOfPosition_[size_t(n)] : -1;
            if (slot < 0 || read[size_t(slot)])
                continue;
            read[size_t(slot)] = true;
            values[size_t(slot)] = wartosc.asString();
        }
    }
    // Labels without a row get an empty text, which also clears the value of the declaration shown
    // before.
    for (const auto& [slot, label] : valueLabels_)
        label->text = values[size_t(slot)];
    for (std::size_t i = 0; i < choiceMarks_.size(); ++i)
        markChoice(layout_.choices[qsizetype(i)], choiceMarks_[i], values[size_t(choiceSlots_[i])]);
    // Comes last so that the layout's own step sees the finished values and marks.
    if (layout_.afterValues)
        layout_.afterValues(*this);
}

} // namespace printpages
