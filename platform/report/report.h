#pragma once

#include "platform/report/document.h"
#include "platform/report/elements.h"

#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace report {

enum class BandKind {
    // Once, at the top of the first page (below the page header).
    Title,
    // At the top of every page; `printOnFirstPage` decides page 1.
    PageHeader,
    // Below the page header (and the title) on every page.
    ColumnHeader,
    // Before the first row of each group; see Report::addGroup.
    GroupHeader,
    // Once per data row.
    Detail,
    // Follows its parent band (see Band::addChild).
    Child,
    // After the last row of each group.
    GroupFooter,
    // Once, after the last row and the last group footers.
    Summary,
    // At the bottom of every page; `printOnFirstPage` and `printOnLastPage`
    // decide the first and the last page.
    PageFooter,
};

// A horizontal strip of a report, as wide as the page between its margins.
// Bands are never split between pages: one that does not fit the rest of a
// page starts the next one.
class Band {
public:
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;
    ~Band();

    BandKind kind() const { return kind_; }
    QString name;
    // Design height in millimetres; stretching elements may make one printing
    // taller.
    double height = 0;
    // A disabled band (and its children) is not printed.
    bool enabled = true;
    // The band and its chain of children move to the next page together
    // when they do not all fit the rest of this one.
    bool keepTogether = false;
    // The band starts a new page unless the page holds nothing but its
    // headers yet.
    bool forceNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    Frame frame;
    // Group headers: the expression whose change starts a new group.
    QString groupExpression;

    // Called before each printing; setting `print` to false hides the band
    // (and its children) this time.
    std::function<void(Band& band, bool& print)> beforePrint;
    // Called after the band has been put on the page.
    std::function<void(Band& band)> afterPrint;

    template <class T> T& add(const QString& name, const QRectF& geometry)
    {
        auto element = std::make_unique<T>(name);
        element->geometry = geometry;
        T& result = *element;
        adopt(std::move(element));
        return result;
    }
    Label& addLabel(const QString& name, const QRectF& geometry, const QString& text);
    FieldText& addField(const QString& name, const QRectF& geometry, const QString& field,
        const QString& displayFormat = {});
    ExpressionText& addExpression(const QString& name, const QRectF& geometry,
        const QString& expression, const QString& mask = {});
    SystemText& addSystemText(const QString& name, const QRectF& geometry, SystemText::Data data,
        const QString& text = {});
    Shape& addShape(const QString& name, const QRectF& geometry, Shape::Kind kind);

    // A band printed right after this one whenever this one prints; a band
    // has at most one child (a child may have its own).
    Band& addChild(const QString& name, double height);
    Band* child() const { return child_.get(); }
    Band* parentBand() const { return parent_; }
    // The group footer of a group header (null when it has none).
    Band* groupFooter() const { return footer_; }
    Report* report() const { return report_; }

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* element(const QString& name) const;
    // Height of the latest printing.
    double printedHeight() const { return printedHeight_; }

private:
    friend class Report;
    Band(Report* report, BandKind kind, const QString& name, double height);
    void adopt(std::unique_ptr<Element> element);

    Report* report_;
    BandKind kind_;
    Band* parent_ = nullptr;
    Band* footer_ = nullptr;
    std::unique_ptr<Band> child_;
    std::vector<std::unique_ptr<Element>> elements_;
    double printedHeight_ = 0;
};

// A band report. Build it in code (bands, elements, events), then prepare()
// it into a Document of pages.
//
// Rows come from the report's dataset (first to eof), or, for a report
// driven by code, from `needData`, asked before every row whether there is
// one more; with neither, the detail band prints once.
//
// Page layout: page header, then on page 1 the title, then the column
// header; bands follow down to the page footer's place at the bottom margin.
// Group footers and the summary follow the last row.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;
    // The sheet in portrait, in millimetres.
    QSizeF paperSize{A4Width, A4Height};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Millimetres. Read at the start of every page, so an event may change
    // them (or the orientation) for the pages that follow.
    QMarginsF margins{10, 10, 10, 10};
    // Without rows, whether the report still makes a page (title, headers,
    // summary); otherwise it prepares no page at all.
    bool printIfEmpty = true;
    // Columns of the body: the detail band, the group headers and footers
    // and their children fill `columns` columns of columnWidth(), down a
    // column and then across, `columnSpacing` millimetres apart. A band that
    // does not fit the rest of its column starts the next column, after the
    // last one the next page. The other bands span the page; the summary
    // starts below the longest column.
    int columns = 1;
    double columnSpacing = 0;

    // The dataset whose rows the detail band prints; `name` (by default the
    // dataset's own name) qualifies its fields in formulas ("rxmEtaty.Brutto").
    // The dataset is not owned; it is opened by its owner.
    void setDataset(db::Dataset* dataset, const QString& name = {});
    db::Dataset* dataset() const { return dataset_; }
    // Another dataset that formulas and field elements may name.
    void addDataset(const QString& name, db::Dataset* dataset);

    // "More rows?": for a report without a dataset, called before every row;
    // true means one more row is ready to print.
    std::function<bool(Report& report)> needData;
    // Called at the start of prepare(), before anything is printed.
    std::function<void(Report& report)> beforePrint;
    // Called when the last page is done (page count known).
    std::function<void(Report& report)> afterPrint;

    // Values that formulas read by name ("NazwaDzialu"), checked after the
    // fields of the report's own dataset.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const { return variables_.value(name.toLower()); }

    // Title, PageHeader, ColumnHeader, Detail, Summary and PageFooter, each at
    // most once (sys::Error otherwise).
    Band& addBand(BandKind kind, const QString& name, double height);
    // A group: its header prints before the first row and whenever
    // `expression` changes from one row to the next; groups added later nest
    // inside earlier ones. An empty expression makes a group of all rows.
    // While a group footer prints, the dataset stands on the group's last row
    // (it steps back one row and forward again), so its fields are the group's.
    Band& addGroup(const QString& name, const QString& expression, double height);
    Band& addGroupFooter(Band& header, const QString& name, double height);

    Band* band(BandKind kind) const;
    Band* band(const QString& name) const;
    // An element of any band or child band, by name.
    Element* findElement(const QString& name) const;
    template <class T> T* find(const QString& name) const
    {
        return dynamic_cast<T*>(findElement(name));
    }

    // Builds the pages: evaluates every band and element and calls the
    // events in print order. Throws expr::ParseError for a malformed formula
    // (naming the element), and whatever the dataset or an event throws.
    Document prepare();

    // While preparing: the page being filled (from 1) and the current row
    // (from 1). pageCount() is known when preparation has finished.
    int pageNumber() const { return pageNumber_; }
    int pageCount() const { return pageCount_; }
    // While a band is being prepared: the room in millimetres from its top
    // down to where the page's body ends, and whether the page holds nothing
    // but its headers yet (an element that continues on the next page takes
    // at least one line of its content then, so that preparation moves on).
    double bandRoom() const { return bandRoom_; }
    bool bandOnEmptyPage() const { return bandOnEmptyPage_; }
    int recordNumber() const { return recordNumber_; }
    // Width between the margins in millimetres, for the current orientation.
    double bandWidth() const;
    // Width of one column of the body (bandWidth() with one column).
    double columnWidth() const;

    // A field of the report's dataset (empty `dataset`) or of a named one;
    // otherwise a variable, or PAGENUMBER / RECORDNUMBER. A null field reads
    // as 0, an empty text or false by its type, as report formulas always
    // read fields. Throws sys::Error for a name none of these knows.
    QVariant fieldValue(const QString& dataset, const QString& field) const;
    // The field's display text (its get-text handler applied).
    QString fieldDisplayText(const QString& dataset, const QString& field) const;

    // As above, the field found through `hit` and remembered there.
    QVariant fieldValue(const QString& dataset, const QString& field, FieldHit& hit) const;
    QString fieldDisplayText(const QString& dataset, const QString& field, FieldHit& hit) const;

private:
    struct Group;
    class Run;

    void visitBands(const std::function<void(Band&)>& visit) const;
    db::Dataset* namedDataset(const QString& name) const;
    // The dataset's field (null for an unqualified name the report's dataset
    // lacks); throws as fieldByName for a qualified one.
    const db::Field* reportField(const QString& dataset, const QString& field, FieldHit& hit) const;
    QVariant otherValue(const QString& field) const;

    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<Group>> groups_;
    db::Dataset* dataset_ = nullptr;
    QString datasetName_;
    QHash<QString, db::Dataset*> datasets_;
    QHash<QString, QVariant> variables_;
    int pageNumber_ = 0;
    int pageCount_ = 0;
    int recordNumber_ = 0;
    double bandRoom_ = 0;
    bool bandOnEmptyPage_ = true;
};

} // namespace report
