#pragma once

#include <QFlags>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/textplaces.h"

namespace expr {
class Expression;
}

namespace db {

class DataSource;
class Session;

enum class DatasetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    // Inside onCalcFields: only calculated and lookup fields may be set.
    CalcFields,
    // Inside onFilterRecord: fields read the row being tested.
    Filter,
};

enum class LocateOption {
    CaseInsensitive = 0x1,
    // A text key matches a field value that begins with it.
    PartialKey = 0x2,
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

enum class FilterOption {
    CaseInsensitive = 0x1,
    // 'Kow*' compares exactly, the star included, instead of as a prefix.
    NoPartialCompare = 0x2,
};
Q_DECLARE_FLAGS(FilterOptions, FilterOption)

// What onPostError (and onDeleteError, onEditError) tells the dataset to do.
enum class ErrorAction {
    // Raise the error.
    Fail,
    // End the operation silently (SilentAbort).
    Abort,
    // Try the operation again.
    Retry,
};

// A row's identity, valid while the dataset is open (a table row's key stays
// valid across refreshes). Multi-select grids keep lists of them.
class Bookmark {
public:
    Bookmark() = default;
    bool isValid() const { return valid_; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
    friend bool operator<(const Bookmark& a, const Bookmark& b) { return a.id_ < b.id_; }
    friend size_t qHash(const Bookmark& b, size_t seed = 0) { return ::qHash(b.id_, seed); }

private:
    friend class Dataset;
    explicit Bookmark(qint64 id)
        : id_(id)
        , valid_(true)
    {
    }
    qint64 id_ = 0;
    bool valid_ = false;
};

// A row as datasets keep it: its identity, the values of the data fields in
// field order (in storage form, see Field) and the values of the calculated
// and lookup fields. Subclasses of Dataset produce them.
struct Row {
    enum class Status : quint8 { Unmodified, Modified, Inserted, Deleted };

    qint64 id = 0;
    std::vector<QVariant> values;
    // Calculated values, computed for the dataset's calculation generation below.
    std::vector<QVariant> calculated;
    quint64 calculatedGeneration = 0;
    // Cached updates: the row's pending change and its values before it.
    Status status = Status::Unmodified;
    std::shared_ptr<const std::vector<QVariant>> original;
};
using RowPtr = std::shared_ptr<Row>;

// The base of table, query and memory datasets: a cursor over rows with
// states, navigation, editing, fields, events, filters, locate,
// bookmarks and attached data sources.
//
// States: an inactive dataset opens into browse state. edit() (or insert() /
// append()) starts changing the current row (a new row); post() writes it and
// returns to browse state, cancel() discards it. Navigation, refresh and
// locate first post a pending change that modified something, or cancel one
// that did not. Errors: DatabaseError for an operation in the wrong state
// ("not in edit mode" when posting or setting a field in browse state), on a
// read-only dataset, for a missing field.
//
// Position: bof() is true after first() and after prior() at the first row;
// eof() after last() and after next() at the last row; both on an empty
// dataset. recNo() is 1-based (0 when empty).
//
// Events run in this order, which the forms' handlers rely on:
//   open:   beforeOpen, afterOpen, afterScroll (when not empty)
//   close:  beforeClose, afterClose (a pending change is discarded)
//   scroll (first, last, next, prior, moveBy, setRecNo, gotoBookmark, locate):
//           beforeScroll, afterScroll (locate: afterScroll only when found)
//   insert / append: beforeInsert, beforeScroll, onNewRecord, afterInsert,
//           afterScroll (defaults are set before onNewRecord)
//   edit:   beforeEdit, afterEdit (edit on an empty dataset inserts)
//   post:   (controls write their pending text) beforePost, afterPost;
//           on failure onPostError chooses retry, abort or fail
//   cancel: beforeCancel, [beforeScroll], afterCancel, [afterScroll]
//           (the scroll events when an insert is cancelled)
//   delete: beforeDelete, beforeScroll, afterDelete, afterScroll
//   refresh: beforeRefresh, afterRefresh (the current row stays current)
// onCalcFields runs whenever a row becomes current, when a grid shows a row not
// calculated since invalidateCalculatedFields(), and after every change of a
// field while editing unless autoCalcFields() is off (then calculated fields
// set while editing keep their values until the row is read again);
// onFilterRecord decides, while
// rows are read, which rows are visible.
//
// Filters: filter() is a text in the expression language ("(ROK =2004 ) AND
// (TYP =4)", "Nazwisko = 'Kow*'"); it and onFilterRecord apply while filtered()
// is on. Changing the filter text, options, the onFilterRecord handler's
// meaning or filtered() on an open dataset takes effect at refresh(); setFilter,
// setFiltered and setFilterOptions refresh and go to the first row themselves.
// A table dataset evaluates what of the filter depends only on columns in SQL.
//
// Grids: rowCount(), valueAt() and displayTextAt() read any row by its index
// without moving the cursor, so a grid model can fetch only the rows it shows;
// currentRow() and setCurrentRow() move the cursor with the scroll events.
// While a row is inserted it counts among the rows, at currentRow(); valueAt()
// of the row being edited or inserted gives its unposted values.
class Dataset {
public:
    explicit Dataset(const QString& name = {});
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // The component name ("tblPerson"), used in error messages.
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    // Which data folder the dataset belongs to, for the data modules that assign
    // folders by it: 10 dictionary folder, 20 firm folder. The dataset itself ignores it.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The session and data folder of table and query datasets; memory datasets
    // ignore them. Changing either
    // needs a closed dataset.
    Session* session() const { return session_; }
    void setSession(Session* session);
    const QString& folder() const { return folder_; }
    void setFolder(const QString& folder);

    // Life cycle.
    void open();
    void close();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    void setActive(bool active);
    DatasetState state() const { return state_; }

    // Fields. Fields added before opening (calculated, lookup, or data fields
    // carrying presentation properties) are kept across close and open; the
    // other data fields come from the table or query at the first open. Data
    // fields come first, in column order, then the calculated and lookup ones.
    Field& addField(const FieldDef& def);
    // Drops every field (needs a closed dataset).
    void removeAddedFields();
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const { return *fields_.at(size_t(index)); }
    // Case-insensitive; throws DatabaseError naming the field and the dataset.
    Field& fieldByName(const QString& name) const;
    Field& fieldByName(QLatin1StringView name) const;
    Field* findField(const QString& name) const;
    Field* findField(QLatin1StringView name) const;
    QStringList fieldNames() const;
    // Changes whenever a field this dataset had may be gone (its fields
    // dropped or rebuilt at an open with other columns), and differs between
    // any two datasets: a reader that found a `Field*` by name may keep it
    // while this stays as it was when found.
    quint64 fieldsId() const { return fieldsId_; }
    // Definitions of the data fields (as a memory dataset copies them).
    std::vector<FieldDef> fieldDefs() const;

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    // Moves by up to `distance` rows; returns how far it moved.
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recNo() const;
    void setRecNo(int recNo);
    // Rows visible through the filters; may read the remaining rows.
    int recordCount();

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // A field was set since edit or insert began.
    bool isModified() const { return modified_; }
    bool isEditing() const
    {
        return state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    // Not read-only and able to write (a query needs an update object or
    // cached updates).
    bool canModify() const;
    // Posts a modified pending change, cancels an unmodified one.
    void checkBrowseMode();
    // Re-reads the rows; the current row stays current when it still exists.
    void refresh();
    // Re-reads the current row alone, for when no other row can have changed:
    // the rows and their order stay as read. A kind that cannot, or a current
    // row gone from storage, refreshes all rows.
    void refreshCurrentRow();

    // Bookmarks.
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);
    bool bookmarkValid(const Bookmark& bookmark);

    // Finds the first row whose fields ("Rok;Pracownik;Typ") equal the values
    // and makes it current; false (cursor unchanged) when there is none. A null
    // value matches a null field. Text keys compare case-insensitively and as
    // prefixes as the options say; other values are converted to the field's type.
    bool locate(
        const QString& keyFields, const QVariantList& keyValues, LocateOptions options = {});
    bool locate(const QString& keyField, const QVariant& keyValue, LocateOptions options = {});
    // As locate without moving: the result field's value (a QVariantList for
    // several result fields "A;B"), or a null QVariant when no row matches.
    QVariant lookup(
        const QString& keyFields, const QVariantList& keyValues, const QString& resultFields);

    // Filters.
    const QString& filter() const { return filterText_; }
    void setFilter(const QString& text);
    bool filtered() const { return filtered_; }
    void setFiltered(bool filtered);
    FilterOptions filterOptions() const { return filterOptions_; }
    void setFilterOptions(FilterOptions options);

    // Attached controls: while disabled (counted), data sources get no signals;
    // enabling the last time tells them everything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Grid access.
    int rowCount();
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant valueAt(int row, int fieldIndex);
    QString displayTextAt(int row, int fieldIndex);
    Bookmark bookmarkAt(int row);
    // Row index of a bookmark, -1 when it is not among the visible rows.
    int rowOf(const Bookmark& bookmark);

    // Recomputes calculated and lookup fields of every row on next use (the
    // current row at once).
    void invalidateCalculatedFields();
    bool autoCalcFields() const { return autoCalcFields_; }
    void setAutoCalcFields(bool on) { autoCalcFields_ = on; }

    // Events.
    using Event = std::function<void(Dataset&)>;
    using ErrorEvent = std::function<ErrorAction(Dataset&, const sys::Error&)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforePost, afterPost, beforeDelete, afterDelete;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforeCancel, afterCancel, beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    Event onNewRecord, onCalcFields;
    std::function<bool(Dataset&)> onFilterRecord;
    ErrorEvent onPostError, onDeleteError, onEditError;

    // Used by DataSource.
    void attachDataSource(DataSource* source);
    void detachDataSource(DataSource* source);

protected:
    // The interface a kind of dataset implements. Row indexes count the rows
    // the kind shows (after its own filtering, see acceptRow).
    enum class PostKind { Insert, Append, Update };

    // Opens the rows; calls setDataFieldDefs before anything reads fields.
    virtual void doOpen() = 0;
    virtual void doClose() = 0;
    // Lets go of the prepared statements a closed dataset still holds, before
    // the session's connection closes.
    virtual void doReleaseStatements() { }
    // Makes row `row` available; false when there are fewer rows.
    virtual bool doFetch(int row) = 0;
    virtual int doRowCount() = 0;
    // The row at an index doFetch accepted.
    virtual RowPtr doRow(int row) = 0;
    // The index of the row with this id, -1 when it is not shown.
    virtual int doFindRow(qint64 id);
    // Writes the row; returns the index it now has. `position` is the index it
    // was inserted at (Insert), the row count (Append) or its index (Update);
    // modified[i] tells whether data value i was set.
    virtual int doPost(PostKind kind, Row& row, int position, const std::vector<bool>& modified)
        = 0;
    virtual void doDelete(int row) = 0;
    // Re-reads rows; the base keeps the current row by its id.
    virtual void doRefresh();
    // Re-reads the row at an index from storage; false when the kind cannot
    // or the row is gone.
    virtual bool doRefreshRow(int /*row*/) { return false; }
    // Finds a row by field values in a way of the kind's own (SQL): the row
    // index, -1 for none, or -2 to let the base compare row by row.
    virtual int doLocate(
        const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options);
    virtual bool doCanModify() const { return true; }
    // A new row got its defaults; onNewRecord runs next.
    virtual void doInitRecord() { }
    // The filter text, options or switch changed on an open dataset: re-select
    // the rows shown (by default doRefresh); the base then goes to the first row.
    virtual void doFilterChanged() { doRefresh(); }

    // For subclasses: set the data fields at open (persistent fields of the
    // same name keep their properties).
    void setDataFieldDefs(const std::vector<FieldDef>& defs);
    // Whether a row passes the filter text (the part the kind did not evaluate
    // itself, see setFilterHandledOutside) and onFilterRecord.
    bool acceptRow(const RowPtr& row);
    bool hasRowFilter() const;
    // acceptRow as a predicate, empty when no row filter is on (every row shown).
    std::function<bool(const RowPtr&)> rowFilter();
    // The parsed filter, or nullptr when not filtered by text.
    const expr::Expression* filterExpression() const { return filterExpr_.get(); }
    // The kind evaluates the whole filter text itself (pushed down to SQL).
    void setFilterHandledOutside(bool handled) { filterOutside_ = handled; }
    // Tells data sources that rows changed (a kind that reorders rows itself).
    void notifyLayoutChanged();
    int position() const { return pos_; }
    // Moves to a row after the kind changed the rows, with no events.
    void resync(int row);
    // Moves to a row with the scroll events.
    void scrollTo(int row);
    std::vector<Field*> fieldsByNames(const QString& names) const;
    QString quotedName() const;
    void checkActive() const;
    void checkInactive(const char* what) const;
    // Cancels the edit, reads the current row again and edits it anew: what a
    // refused save offers. The action outlives the dataset harmlessly.
    std::function<void()> reloadAction() const;

private:
    friend class Field;
    friend class DataSource;
    friend class Session;
    friend class RowContext;
    enum class Notify { Layout, Row, Field, State, Rows };

    void checkEditing() const;
    void checkCanModify() const;
    // Whether the data fields are already those of `defs`, in order, with
    // only persistent calculated fields after them.
    bool sameDataFields(const std::vector<FieldDef>& defs) const;
    void loadCurrent();
    void calculate(Row& row);
    bool calculated(const Row& row) const { return row.calculatedGeneration == calcGeneration_; }
    void computeLookups(Row& row);
    template <typename How> void move(How&& how);
    void beginInsert(bool append);
    void initRecord();
    void setFieldValue(Field& field, QVariant value);
    const QVariant& readValue(const Field& field) const;
    QVariant oldValue(const Field& field) const;
    Row* activeRow() const;
    void notify(Notify what, Field* field = nullptr, int first = -1, int last = -1);
    void updateRecord();
    bool matches(const RowPtr& row, const std::vector<Field*>& fields, const QVariantList& values,
        LocateOptions options);
    int findRow(
        const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options);
    void filterChanged();
    void rebuildFilter();
    void bindFilter();
    int filterSlot(const Field& field) const;
    void runHandled(const ErrorEvent& handler, const std::function<void()>& operation);
    int insertOffsetRow(int row) const;

    QString name_;
    // Points at the dataset while it exists, for actions that may run later.
    std::shared_ptr<Dataset*> self_ = std::make_shared<Dataset*>(this);
    int tag_ = 0;
    Session* session_ = nullptr;
    QString folder_;

    DatasetState state_ = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    // Fields by lower-case name, and by name as spelled (the common case, without a conversion).
    QHash<QString, Field*> fieldIndex_;
    QHash<QString, Field*> fieldExact_;
    // Names found before, by where their text lies: a calculation asks for
    // the same fields, spelled by the same literals, thousands of times per
    // row, and a row has too many fields for a small fixed table of them.
    // The text found there is compared with a copy kept: a view of a
    // character buffer (QLatin1StringView, QString::fromRawData) keeps its
    // place while the buffer takes another name.
    struct NameHit {
        QString name;
        Field* field = nullptr;
    };
    mutable TextPlaces<NameHit> nameHits_;
    struct ListHit {
        QString names;
        std::vector<Field*> fields;
    };
    mutable TextPlaces<ListHit> listHits_;
    Field* lookUpField(const QString& name) const;
    // Looks the name up and keeps it under the address of its text when found.
    Field* rememberField(const void* text, const QString& name) const;
    void forgetNames();
    quint64 fieldsId_;
    int dataFieldCount_ = 0;
    int calcFieldCount_ = 0;
    quint64 calcGeneration_ = 1;
    bool autoCalcFields_ = true;
    bool hasLookups_ = false;

    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    RowPtr current_;
    Row edit_;
    std::vector<bool> editModified_;
    bool modified_ = false;
    int insertPos_ = -1;
    bool appending_ = false;
    // During calc, filter and grid reads: the row fields work on.
    Row* override_ = nullptr;
    DatasetState overrideState_ = DatasetState::Inactive;
    bool readOnly_ = false;

    QString filterText_;
    bool filtered_ = false;
    FilterOptions filterOptions_;
    std::shared_ptr<expr::Expression> filterExpr_;
    bool filterOutside_ = false;

    int disableCount_ = 0;
    bool pendingLayout_ = false;
    bool pendingState_ = false;
    std::vector<DataSource*> sources_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(FilterOptions)

// Keeps a dataset's attached controls disabled while it lives, however the
// scope ends.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset& dataset)
        : dataset_(dataset)
    {
        dataset_.disableControls();
    }
    ~ControlsDisabled() { dataset_.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& dataset_;
};

} // namespace db
