/*
 * Builds a band report in memory and turns it into a Document of pages. The Report owns its bands,
 * and each Band owns its elements and at most one child; groups and footers only point at bands
 * kept in that same list. Each preparation gets its own Run, which walks the rows, compares the
 * group values and sends every band through prepareBand (content and height), then makeRoom for
 * bands of the body, then place. Run writes the page number, record number and room left back into
 * the Report, where formulas and elements read them. Page-count texts are filled in after the last
 * page.
 */
#include "platform/report/report.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/sys/error.h"

#include <algorithm>

namespace report {

namespace {

// Slack in millimetres for comparing summed heights: bands of 0.1 and 0.2 add up to a hair over
// 0.3 in doubles, and without it would be pushed off a space they exactly fill.
constexpr double Tolerance = 1e-6;

// Kinds that addBand accepts. A group header also needs an entry in groups_, a footer its header
// and a child its parent, so those have methods of their own.
bool isSingleKind(BandKind kind)
{
    switch (kind) {
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
    case BandKind::Child:
        return false;
    default:
        return true;
    }
}

// Reads a field for the report formulas: a null number is 0 and a null text is
// empty.
QVariant reportValue(const db::Field& field)
{
    if (!field.isNull())
        return field.value();
    switch (field.type()) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return QString();
    case db::FieldType::Integer:
    case db::FieldType::SmallInt:
    case db::FieldType::AutoInc:
        return 0;
    case db::FieldType::LargeInt:
        return qint64(0);
    case db::FieldType::Float:
    case db::FieldType::Money:
        return 0.0;
    case db::FieldType::Boolean:
        return false;
    // The remaining types have no zero to stand in for them, so their null stays an invalid
    // QVariant.
    default:
        return QVariant();
    }
}

// Lets the group expressions read fields through the report. It keeps a reference and no values,
// so every evaluation sees the row the report stands on at that moment.
class RowContext final : public expr::Context {
public:
    explicit RowContext(const Report& report)
        : report_(report)
    {
    }
    QVariant fieldValue(const QString& qualifier, const QString& name) const override
    {
        return report_.fieldValue(qualifier, name);
    }

private:
    const Report& report_;
};

// Decides whether a group goes on. Two nulls are the same value, and a null differs from
// everything else, so a run of null rows forms one group.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    try {
        return expr::compareValues(a, b, false, true) == 0;
    } catch (const sys::Error&) {
        // Values that can't be compared count as different: a new group starts, and the error does
        // not end the preparation.
        return false;
    }
}

} // namespace

// `header` is owned by the report's bands_. `compiled` is parsed anew by each preparation, and
// `value` is the group's value at the row that opened it.
struct Report::Group {
    Band* header = nullptr;
    expr::Expression compiled;
    QVariant value;
};

// One preparation: the pages built so far and the position on the current one.
class Report::Run {
public:
    explicit Run(Report& report)
        : r_(report)
        , rowContext_(report)
    {
    }

    // Call it once per Run: it moves document_ out and leaves expressions_ and pending_ filled.
    Document prepare();

private:
    // A band between prepareBand and place, with the height already settled so that room can be
    // found for it first.
    struct Prepared {
        Band* band;
        double height;
    };
    // A page-count text put on a page before the count was known.
    struct Pending {
        // Index into the document's pages, from 0, while page numbers run from 1.
        int page;
        // The element's items on that page run from firstItem up to, but not including, endItem.
        // Indexes outlive the growth of the item list, which pointers would not.
        qsizetype firstItem;
        qsizetype endItem;
        SystemText* element;
    };

    bool firstRow();
    bool nextRow();
    QVariant groupValue(const Group& group) const;
    double pageHeight() const;

    bool prepareBand(Band& band, Prepared& out);
    void place(const Prepared& prepared);
    void printFixed(Band& band);
    bool printBlock(Band& band);
    void continueBand(Band& band);
    // True once a band has moved y_ below the headers. makeRoom puts y_ back at bodyTop_ for a new
    // column, so a fresh column counts as empty too.
    bool pageHasBody() const { return y_ > bodyTop_ + Tolerance; }
    void makeRoom(double height, bool force, bool inColumn);
    static bool inColumns(const Band& band);
    void startPage();
    void finishPage(bool last);
    void printFooters(size_t from);
    void fillInPageCounts();

    Report& r_;
    const RowContext rowContext_;
    Document document_;
    Page page_;
    // Top of the next band, in millimetres from the upper edge of the sheet, as are bodyTop_ (end
    // of the headers) and bottom_ (end of the body).
    double y_ = 0;
    double bodyTop_ = 0;
    double bottom_ = 0;
    // The body column being filled, and the lowest point any column of the
    // page has reached.
    int column_ = 0;
    double lowest_ = 0;
    // Set by firstRow when there is neither a dataset nor needData; nextRow then ends the report
    // after its single row.
    bool ownRowGiven_ = false;
    QList<Pending> pending_;
    // The bands own these; collected once at the start so that counting a row need not search all
    // elements again.
    std::vector<ExpressionText*> expressions_;
};

Band::Band(Report* report, BandKind kind, const QString& name, double height)
    : name(name)
    , height(height)
    , report_(report)
    , kind_(kind)
{
}

Band::~Band() = default;

// Takes ownership and sets the back pointer. Elements live on the heap, so references handed out
// by add() stay valid when the vector grows.
void Band::adopt(std::unique_ptr<Element> element)
{
    element->band_ = this;
    elements_.push_back(std::move(element));
}

Label& Band::addLabel(const QString& name, const QRectF& geometry, const QString& text)
{
    Label& label = add<Label>(name, geometry);
    label.text = text;
    return label;
}

FieldText& Band::addField(
    const QString& name, const QRectF& geometry, const QString& field, const QString& displayFormat)
{
    FieldText& element = add<FieldText>(name, geometry);
    element.field = field;
    element.displayFormat = displayFormat;
    return element;
}

ExpressionText& Band::addExpression(
    const QString& name, const QRectF& geometry, const QString& expression, const QString& mask)
{
    ExpressionText& element = add<ExpressionText>(name, geometry);
    element.expression = expression;
    element.mask = mask;
    return element;
}

SystemText& Band::addSystemText(
    const QString& name, const QRectF& geometry, SystemText::Data data, const QString& text)
{
    SystemText& element = add<SystemText>(name, geometry);
    element.data = data;
    element.text = text;
    return element;
}

Shape& Band::addShape(const QString& name, const QRectF& geometry, Shape::Kind kind)
{
    Shape& shape = add<Shape>(name, geometry);
    shape.kind = kind;
    return shape;
}

Band& Band::addChild(const QString& name, double height)
{
    if (child_)
        throw sys::Error(QStringLiteral("Pasmo %1 ma już pasmo podrzędne.").arg(this->name));
    // The constructor is private, which rules out std::make_unique here and in the methods that
    // add bands to the report.
    child_.reset(new Band(report_, BandKind::Child, name, height));
    child_->parent_ = this;
    return *child_;
}

// Looks only among this band's own elements; Report::findElement goes through the children as
// well.
Element* Band::element(const QString& name) const
{
    for (const auto& element : elements_) {
        if (element->name.compare(name, Qt::CaseInsensitive) == 0)
            return element.get();
    }
    return nullptr;
}

Report::Report() = default;
Report::~Report() = default;

void Report::setDataset(db::Dataset* dataset, const QString& name)
{
    dataset_ = dataset;
    datasetName_ = name.isEmpty() && dataset ? dataset->name() : name;
}

void Report::addDataset(const QString& name, db::Dataset* dataset)
{
    // Keys are kept in lower case and looked up the same way, so names ignore case and a repeated
    // name replaces the earlier entry.
    datasets_.insert(name.toLower(), dataset);
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    variables_.insert(name.toLower(), value);
}

Band& Report::addBand(BandKind kind, const QString& name, double height)
{
    if (!isSingleKind(kind))
        throw sys::Error(
            QStringLiteral("Pasmo %1: grupy i pasma podrzędne dodaje się osobno.").arg(name));
    if (band(kind))
        throw sys::Error(QStringLiteral("Raport ma już pasmo tego rodzaju (%1).").arg(name));
    bands_.push_back(std::unique_ptr<Band>(new Band(this, kind, name, height)));
    return *bands_.back();
}

// The order of groups_ is the nesting, outermost first. The expression is only stored here; a
// malformed one shows up in prepare().
Band& Report::addGroup(const QString& name, const QString& expression, double height)
{
    bands_.push_back(std::unique_ptr<Band>(new Band(this, BandKind::GroupHeader, name, height)));
    Band& header = *bands_.back();
    header.groupExpression = expression;
    auto group = std::make_unique<Group>();
    group->header = &header;
    groups_.push_back(std::move(group));
    return header;
}

Band& Report::addGroupFooter(Band& header, const QString& name, double height)
{
    // The footer is reached through its header only, so a header from another report would never
    // lead this one to print it.
    if (header.report_ != this || header.kind() != BandKind::GroupHeader)
        throw sys::Error(QStringLiteral("Pasmo %1 nie jest nagłówkiem grupy.").arg(header.name));
    if (header.footer_)
        throw sys::Error(QStringLiteral("Grupa %1 ma już stopkę.").arg(header.name));
    bands_.push_back(std::unique_ptr<Band>(new Band(this, BandKind::GroupFooter, name, height)));
    header.footer_ = bands_.back().get();
    return *header.footer_;
}

// Searches top-level bands only and returns the first of the kind, so for GroupHeader that is the
// outermost group's.
Band* Report::band(BandKind kind) const
{
    for (const auto& band : bands_) {
        if (band->kind() == kind)
            return band.get();
    }
    return nullptr;
}

Band* Report::band(const QString& name) const
{
    Band* found = nullptr;
    visitBands([&](Band& band) {
        if (!found && band.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &band;
    });
    return found;
}

Element* Report::findElement(const QString& name) const
{
    Element* found = nullptr;
    visitBands([&](Band& band) {
        if (!found)
            found = band.element(name);
    });
    return found;
}

// Goes through the bands in the order they were added, not in print order, each followed by its
// chain of children.
void Report::visitBands(const std::function<void(Band&)>& visit) const
{
    for (const auto& band : bands_) {
        for (Band* b = band.get(); b; b = b->child())
            visit(*b);
    }
}

// paperSize is given in portrait, so landscape takes its height as the width: a 210 x 297 sheet
// with side margins of 10 gives 277.
double Report::bandWidth() const
{
    const double width
        = orientation == QPageLayout::Landscape ? paperSize.height() : paperSize.width();
    return width - margins.left() - margins.right();
}

// Two columns 10 apart in a width of 190 are (190 - 10) / 2 = 90 wide. A column count below 1 is
// taken as 1.
double Report::columnWidth() const
{
    const int n = qMax(1, columns);
    return (bandWidth() - (n - 1) * columnSpacing) / n;
}

db::Dataset* Report::namedDataset(const QString& name) const
{
    // Every field of a formula asks for its dataset on every row: the
    // report's own dataset, named as the report names it, is found without
    // comparing letter by letter regardless of case.
    if (dataset_ && (name == datasetName_ || name.compare(datasetName_, Qt::CaseInsensitive) == 0))
        return dataset_;
    const QString key = name.toLower();
    if (db::Dataset* dataset = datasets_.value(key))
        return dataset;
    throw sys::Error(QStringLiteral("Raport %1 nie zna zbioru danych %2.").arg(title, name));
}

QVariant Report::fieldValue(const QString& dataset, const QString& field) const
{
    FieldHit hit;
    return fieldValue(dataset, field, hit);
}

QString Report::fieldDisplayText(const QString& dataset, const QString& field) const
{
    FieldHit hit;
    return fieldDisplayText(dataset, field, hit);
}

const db::Field* Report::reportField(
    const QString& dataset, const QString& field, FieldHit& hit) const
{
    // An unqualified name belongs to the report's own dataset. Without one the result is null, and
    // the callers go on to the variables.
    const db::Dataset* source = dataset.isEmpty() ? dataset_ : namedDataset(dataset);
    if (!source)
        return nullptr;
    // The hit holds only while the dataset and its fieldsId are unchanged. It does not record the
    // field's name, so a FieldHit must serve one dataset and field name only.
    if (hit.dataset == source && hit.fieldsId == source->fieldsId())
        return hit.field;
    const db::Field* found
        = dataset.isEmpty() ? source->findField(field) : &source->fieldByName(field);
    // A name the dataset lacks is not remembered: a field added later
    // leaves the dataset's fields standing.
    if (found)
        hit = {source, source->fieldsId(), found};
    return found;
}

QVariant Report::otherValue(const QString& field) const
{
    // Variables come first, so one named PageNumber hides the built-in number.
    const QString key = field.toLower();
    auto variable = variables_.constFind(key);
    if (variable != variables_.constEnd())
        return *variable;
    if (key == QLatin1String("pagenumber"))
        return pageNumber_;
    if (key == QLatin1String("recordnumber"))
        return recordNumber_;
    throw sys::Error(QStringLiteral("Raport %1 nie zna pola %2.").arg(title, field));
}

QVariant Report::fieldValue(const QString& dataset, const QString& field, FieldHit& hit) const
{
    if (const db::Field* found = reportField(dataset, field, hit))
        return reportValue(*found);
    return otherValue(field);
}

QString Report::fieldDisplayText(const QString& dataset, const QString& field, FieldHit& hit) const
{
    if (const db::Field* found = reportField(dataset, field, hit))
        return found->displayText();
    return formatValue(otherValue(field), {});
}

Document Report::prepare()
{
    return Run(*this).prepare();
}

bool Report::Run::firstRow()
{
    if (r_.dataset_) {
        r_.dataset_->first();
        return !r_.dataset_->eof();
    }
    if (r_.needData)
        return r_.needData(r_);
    // No source of rows at all: the report makes one row of its own.
    ownRowGiven_ = true;
    return true;
}

bool Report::Run::nextRow()
{
    if (r_.dataset_) {
        r_.dataset_->next();
        return !r_.dataset_->eof();
    }
    if (r_.needData)
        return r_.needData(r_);
    return !ownRowGiven_;
}

QVariant Report::Run::groupValue(const Group& group) const
{
    // An empty expression gives an invalid value on every row, which sameValue finds equal, so the
    // group never breaks.
    return group.compiled.isEmpty() ? QVariant() : group.compiled.evaluate(rowContext_);
}

double Report::Run::pageHeight() const
{
    return r_.orientation == QPageLayout::Landscape ? r_.paperSize.width() : r_.paperSize.height();
}

// Runs the band's event, works out its elements' content and settles its
// height. False when the band does not print this time.
bool Report::Run::prepareBand(Band& band, Prepared& out)
{
    if (!band.enabled)
        return false;
    bool print = true;
    if (band.beforePrint)
        band.beforePrint(band, print);
    if (!print)
        return false;
    // The page footer stands at bottom_, where the body's room is zero, so these bands measure
    // down to the margin. With a page of 297, a margin of 10 and a footer of 15, bottom_ is 272
    // and the footer still gets 15.
    const bool fixed = band.kind() == BandKind::PageHeader || band.kind() == BandKind::PageFooter;
    r_.bandRoom_ = (fixed ? pageHeight() - r_.margins.bottom() : bottom_) - y_;
    r_.bandOnEmptyPage_ = !pageHasBody();
    double height = band.height;
    for (const auto& element : band.elements()) {
        Element& e = *element;
        // Cleared first, since place and continueBand go by this mark and a skipped element must
        // not keep the one from an earlier printing.
        e.printing_ = false;
        if (!e.enabled)
            continue;
        bool printElement = true;
        if (e.beforePrint)
            e.beforePrint(e, printElement);
        if (!printElement)
            continue;
        e.printing_ = true;
        e.prepare();
        // The band grows to its lowest element and never shrinks below its design height: an
        // element at 5 that needs 12 makes a band of 10 come out at 17.
        height = qMax(height, e.geometry.top() + e.neededHeight());
    }
    out = Prepared{&band, height};
    return true;
}

void Report::Run::place(const Prepared& prepared)
{
    Band& band = *prepared.band;
    const bool column = inColumns(band);
    const double left = column ? column_ * (r_.columnWidth() + r_.columnSpacing) : 0;
    const QPointF origin(r_.margins.left() + left, y_);
    QList<Item>& items = page_.items;
    for (const auto& element : band.elements()) {
        if (!element->printing_)
            continue;
        const qsizetype first = items.size();
        element->place(items, origin, prepared.height);
        // The current page joins the document only in finishPage, so the present number of pages
        // is the index it will get.
        if (auto* system = dynamic_cast<SystemText*>(element.get());
            system && system->needsPageCount())
            pending_.append({int(document_.pages.size()), first, items.size(), system});
    }
    appendFrame(items,
        QRectF(origin, QSizeF(column ? r_.columnWidth() : r_.bandWidth(), prepared.height)),
        band.frame);
    band.printedHeight_ = prepared.height;
    y_ += prepared.height;
    // y_ returns to the top with each new column; lowest_ keeps the depth for the summary.
    lowest_ = qMax(lowest_, y_);
    for (const auto& element : band.elements()) {
        if (!element->printing_)
            continue;
        // Totals are cleared only once the whole band is on the page. An element that did not
        // print keeps its total.
        if (auto* expression = dynamic_cast<ExpressionText*>(element.get());
            expression && expression->resetsAfterPrint())
            expression->resetTotals();
    }
    if (band.afterPrint)
        band.afterPrint(band);
}

// A band and its children where they stand, without looking at the room left.
void Report::Run::printFixed(Band& band)
{
    // startPage and finishPage print through here because printBlock could start another page from
    // within them.
    Prepared prepared{};
    if (!prepareBand(band, prepared))
        return;
    place(prepared);
    if (band.child())
        printFixed(*band.child());
}

// A band of the body and its children, on a new page when they do not fit.
bool Report::Run::printBlock(Band& band)
{
    if (band.keepTogether) {
        // The whole chain is prepared before anything is placed, since only the total height tells
        // whether it fits: 8 + 6 + 6 = 20 moves as one when 15 are left. The chain ends at the
        // first band that does not print.
        std::vector<Prepared> chain;
        Prepared prepared{};
        for (Band* b = &band; b && prepareBand(*b, prepared); b = b->child())
            chain.push_back(prepared);
        if (chain.empty())
            return false;
        double total = 0;
        for (const Prepared& p : chain)
            total += p.height;
        makeRoom(total, band.forceNewPage, inColumns(band));
        for (const Prepared& p : chain)
            place(p);
        return true;
    }
    // A band whose content may run on over pages starts where its design
    // height fits, so that what it prints on this page is measured for it.
    const bool continuing = std::any_of(band.elements().begin(), band.elements().end(),
        [](const auto& element) { return element->enabled && element->canContinue(); });
    if (continuing && pageHasBody() && y_ + band.height > bottom_ + Tolerance) {
        finishPage(false);
        startPage();
    }
    Prepared prepared{};
    if (!prepareBand(band, prepared))
        return false;
    makeRoom(prepared.height, band.forceNewPage, inColumns(band));
    place(prepared);
    // Must come before the child, which follows the end of the content, perhaps some pages on.
    continueBand(band);
    if (band.child())
        printBlock(*band.child());
    return true;
}

// Prints the band again atop new pages while one of its elements has more
// to print; the row stays where it is.
void Report::Run::continueBand(Band& band)
{
    auto unfinished = [&band] {
        return std::any_of(band.elements().begin(), band.elements().end(),
            [](const auto& element) { return element->printing_ && element->continues(); });
    };
    while (unfinished()) {
        finishPage(false);
        startPage();
        Prepared prepared{};
        // Without this return the marks of the previous printing would stand, and the loop could
        // add pages without end.
        if (!prepareBand(band, prepared))
            return;
        place(prepared);
    }
}

// A page (or a column) that holds nothing but its headers takes any band,
// however tall, so that preparation always moves on.
void Report::Run::makeRoom(double height, bool force, bool inColumn)
{
    // With bottom_ at 272, a band of 15 fits at 257 but not at 260. `force` has no effect on a
    // page that is still empty, so it leaves no blank pages.
    if (pageHasBody() && (force || y_ + height > bottom_ + Tolerance)) {
        if (inColumn && !force && column_ + 1 < r_.columns) {
            ++column_;
            y_ = bodyTop_;
            return;
        }
        finishPage(false);
        startPage();
    }
}

// The bands of the body, which fill the columns.
bool Report::Run::inColumns(const Band& band)
{
    // A child's own kind says nothing of its place, so the topmost parent decides.
    const Band* root = &band;
    while (root->parentBand())
        root = root->parentBand();
    const BandKind kind = root->kind();
    return kind == BandKind::Detail || kind == BandKind::GroupHeader
        || kind == BandKind::GroupFooter;
}

void Report::Run::startPage()
{
    // Raised before the headers print, since their events and formulas may read the page number.
    ++r_.pageNumber_;
    column_ = 0;
    page_ = Page{r_.paperSize, r_.orientation, {}};
    // Pages of a report hold about as many items as the one before; growing
    // the list step by step costs more than the drawing.
    if (!document_.pages.isEmpty())
        page_.items.reserve(document_.pages.last().items.size() + 64);
    y_ = r_.margins.top();
    Band* footer = r_.band(BandKind::PageFooter);
    // Set before the headers are prepared, because the title and column header measure their room
    // against it. The footer's height is kept free even on a page that leaves the footer out.
    bottom_ = pageHeight() - r_.margins.bottom() - (footer && footer->enabled ? footer->height : 0);
    if (Band* header = r_.band(BandKind::PageHeader);
        header && (r_.pageNumber_ > 1 || header->printOnFirstPage))
        printFixed(*header);
    if (Band* title = r_.band(BandKind::Title); title && r_.pageNumber_ == 1)
        printFixed(*title);
    if (Band* columnHeader = r_.band(BandKind::ColumnHeader))
        printFixed(*columnHeader);
    bodyTop_ = y_;
    lowest_ = y_;
}

void Report::Run::finishPage(bool last)
{
    Band* footer = r_.band(BandKind::PageFooter);
    if (footer && (r_.pageNumber_ > 1 || footer->printOnFirstPage)
        && (!last || footer->printOnLastPage)) {
        // Jumps to the footer's place whatever the body has filled. After this the page is closed,
        // and startPage must run before another body band is placed.
        y_ = pageHeight() - r_.margins.bottom() - footer->height;
        printFixed(*footer);
    }
    document_.pages.append(std::move(page_));
    page_ = Page();
}

// Footers of the groups from the innermost out to index `from`.
void Report::Run::printFooters(size_t from)
{
    // Counts one above the index because size_t can't go below zero: with three groups and `from`
    // 1, it prints the footers of groups 2 and 1 and leaves 0 open.
    for (size_t i = r_.groups_.size(); i > from; --i) {
        if (Band* footer = r_.groups_[i - 1]->header->groupFooter())
            printBlock(*footer);
    }
}

void Report::Run::fillInPageCounts()
{
    const int lastPage = r_.pageNumber_;
    for (const Pending& pending : pending_) {
        // While its text is finished, the report shows the number of the page the element stands
        // on; the last number is put back at the end.
        r_.pageNumber_ = pending.page + 1;
        pending.element->finish();
        QList<Item>& items = document_.pages[pending.page].items;
        for (qsizetype i = pending.firstItem; i < pending.endItem; ++i) {
            // An element may have placed other items besides its text, and those stay as they are.
            if (items[i].kind == ItemKind::Text)
                items[i].text = pending.element->printedText();
        }
    }
    r_.pageNumber_ = lastPage;
}

Document Report::Run::prepare()
{
    r_.pageNumber_ = 0;
    r_.pageCount_ = 0;
    r_.recordNumber_ = 0;
    r_.visitBands([this](Band& band) {
        for (const auto& element : band.elements()) {
            if (auto* expression = dynamic_cast<ExpressionText*>(element.get())) {
                expression->startRun();
                expressions_.push_back(expression);
            }
        }
    });
    for (const auto& group : r_.groups_) {
        const QString text = group->header->groupExpression;
        // Parsed before the report's beforePrint event, so a malformed group expression stops the
        // preparation before that event runs.
        group->compiled = text.trimmed().isEmpty() ? expr::Expression() : expr::parse(text);
        group->value = QVariant();
    }

    if (r_.beforePrint)
        r_.beforePrint(r_);
    document_.title = r_.title;

    // Comes after beforePrint, so the event can still set up the rows, and before startPage, so
    // the headers of page 1 can read the first row.
    const bool hasRow = firstRow();
    if (!hasRow && !r_.printIfEmpty) {
        if (r_.afterPrint)
            r_.afterPrint(r_);
        // The move is written out because document_ is a member, which a plain return would copy.
        return std::move(document_);
    }
    startPage();
    if (hasRow) {
        auto& groups = r_.groups_;
        for (const auto& group : groups) {
            group->value = groupValue(*group);
            printBlock(*group->header);
        }
        Band* detail = r_.band(BandKind::Detail);
        while (true) {
            ++r_.recordNumber_;
            // A row counts in the totals once its detail band is on a page.
            if (!detail || printBlock(*detail)) {
                for (ExpressionText* expression : expressions_)
                    expression->accumulate();
            }
            if (!nextRow())
                break;
            // Index of the outermost group that changed; groups.size() means none did. Everything
            // nested inside it ends too: going from department A, city X to department B, city X
            // gives 0, and both footers and both headers print.
            size_t changed = groups.size();
            std::vector<QVariant> values(groups.size());
            for (size_t i = 0; i < groups.size(); ++i) {
                // All values are taken now, while the new row is current; the footers below step
                // the dataset back.
                values[i] = groupValue(*groups[i]);
                if (changed == groups.size() && !sameValue(values[i], groups[i]->value))
                    changed = i;
            }
            if (changed == groups.size())
                continue;
            // The footers show the last row of their group, not the first
            // row of the next one.
            if (r_.dataset_)
                r_.dataset_->prior();
            printFooters(changed);
            // Back to the new row before the headers and the next detail band read it.
            if (r_.dataset_)
                r_.dataset_->next();
            for (size_t i = changed; i < groups.size(); ++i) {
                groups[i]->value = values[i];
                printBlock(*groups[i]->header);
            }
        }
        printFooters(0);
    }
    if (Band* summary = r_.band(BandKind::Summary)) {
        // The summary spans the page below the longest column.
        y_ = lowest_;
        column_ = 0;
        printBlock(*summary);
    }
    finishPage(true);

    // Must be set before the page-count texts are finished and before afterPrint, which may read
    // it.
    r_.pageCount_ = int(document_.pages.size());
    fillInPageCounts();
    if (r_.afterPrint)
        r_.afterPrint(r_);
    return std::move(document_);
}

} // namespace report
