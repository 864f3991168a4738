/*
 * Implements a cursor over rows that derived classes supply through the do... functions, with an
 * edit buffer, calculated fields, filters, searches and notifications on top. Reads go through
 * activeRow, which picks a row under evaluation, the edit buffer or the current row, in that
 * order. Moving away from a row first settles an open edit in checkBrowseMode, so pos_, current_
 * and edit_ must be changed in the order used here. Handlers run between these steps and may throw
 * to stop an operation. DataSource objects learn of changes through notify, which holds messages
 * back while controls are disabled.
 */
#include "platform/db/dataset.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <atomic>

#include "platform/db/datasource.h"
#include "platform/db/keyvalue.h"
#include "platform/db/session.h"
#include "platform/expr/expression.h"

namespace db {
namespace {

const QVariant& nullValue()
{
    // One shared empty value, so that readValue can return a reference even when there is no row
    // or no such slot.
    static const QVariant value;
    return value;
}

quint64 nextFieldsId()
{
    // Atomic, so datasets created on different threads never get the same number; the first one is
    // 1.
    static std::atomic<quint64> last{0};
    return ++last;
}

// name == text, compared in place: a field name is short, and the general
// comparison's set-up costs more than the characters.
bool sameName(const QString& name, QLatin1StringView text)
{
    if (name.size() != text.size())
        return false;
    const QChar* unit = name.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The cast through uchar matters for letters above 0x7f: ó is 0xF3 in Latin-1 and would
        // become negative as a signed char, never equal to U+00F3.
        if (unit[i].unicode() != static_cast<uchar>(text[i].toLatin1()))
            return false;
    }
    return true;
}

[[noreturn]] void throwNoField(const QString& name, const QString& dataset)
{
    throw DatabaseError(
        QStringLiteral("Nie znaleziono pola '%1' w zbiorze '%2'").arg(name, dataset));
}

} // namespace

// Evaluates a filter against one row: bound slots below the data field count
// are data values, the rest calculated values.
class RowContext final : public expr::Context {
public:
    RowContext(Dataset& dataset, Row& row, int dataCount, expr::Options options)
        : dataset_(dataset)
        , row_(row)
        , dataCount_(dataCount)
        , options_(options)
    {
    }
    QVariant fieldValue(const QString&, const QString& name) const override
    {
        // The slow path for a name that was not bound to a slot; it goes through the same
        // numbering as the bound one. An unknown name throws from fieldByName.
        return fieldValue(dataset_.filterSlot(dataset_.fieldByName(name)));
    }
    QVariant fieldValue(int slot) const override
    {
        // With 5 data fields, slot 7 is calculated value 7 - 5 = 2. A row shorter than the slot
        // asks for gives an empty value.
        if (slot < dataCount_)
            return slot < int(row_.values.size()) ? row_.values[size_t(slot)] : QVariant();
        const size_t calc = size_t(slot - dataCount_);
        return calc < row_.calculated.size() ? row_.calculated[calc] : QVariant();
    }
    expr::Options options() const override { return options_; }

private:
    Dataset& dataset_;
    Row& row_;
    int dataCount_;
    expr::Options options_;
};

Dataset::Dataset(const QString& name)
    : name_(name)
    , fieldsId_(nextFieldsId())
{
}

Dataset::~Dataset()
{
    // The sources hold a plain pointer back to this dataset, and the session has it registered;
    // both have to let go before the memory does.
    for (DataSource* source : sources_)
        source->dataset_ = nullptr;
    if (session_)
        session_->unregisterDataset(this);
}

std::function<void()> Dataset::reloadAction() const
{
    // The action may be kept longer than the dataset lives. It holds only a weak reference to
    // self_, and does nothing once that is gone.
    return [self = std::weak_ptr<Dataset*>(self_)] {
        const std::shared_ptr<Dataset*> alive = self.lock();
        if (!alive)
            return;
        Dataset& dataset = **alive;
        // Cancelling first throws away the pending changes; otherwise refreshCurrentRow would post
        // them through checkBrowseMode before reading the row again.
        if (dataset.isEditing())
            dataset.cancel();
        dataset.refreshCurrentRow();
        dataset.edit();
    };
}

QString Dataset::quotedName() const
{
    return name_.isEmpty() ? QStringLiteral("(bez nazwy)") : name_;
}

void Dataset::setSession(Session* session)
{
    if (session == session_)
        return;
    // Checked after the comparison above, so setting the same session again is allowed even while
    // the dataset is open.
    checkInactive("zmiana sesji");
    if (session_)
        session_->unregisterDataset(this);
    session_ = session;
    if (session_)
        session_->registerDataset(this);
}

void Dataset::setFolder(const QString& folder)
{
    if (folder == folder_)
        return;
    checkInactive("zmiana folderu danych");
    folder_ = folder;
}

void Dataset::checkActive() const
{
    if (state_ == DatasetState::Inactive)
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' jest zamknięty").arg(quotedName()));
}

void Dataset::checkInactive(const char* what) const
{
    if (state_ != DatasetState::Inactive)
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' jest otwarty: %2 niemożliwa")
                                .arg(quotedName(), QString::fromUtf8(what)));
}

void Dataset::checkEditing() const
{
    if (!isEditing())
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' nie jest w trybie edycji").arg(quotedName()));
}

bool Dataset::canModify() const
{
    // Both the dataset's own switch and the derived class must agree.
    return !readOnly_ && doCanModify();
}

void Dataset::checkCanModify() const
{
    if (!canModify())
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' jest tylko do odczytu").arg(quotedName()));
}

// ---- fields ----------------------------------------------------------------

Field& Dataset::addField(const FieldDef& def)
{
    checkInactive("dodanie pola");
    // The search ignores case, so "Kwota" and "KWOTA" cannot both exist; the lower case index
    // relies on that.
    if (findField(def.name))
        throw DatabaseError(
            QStringLiteral("Pole '%1' już istnieje w zbiorze '%2'").arg(def.name, quotedName()));
    auto field = std::unique_ptr<Field>(new Field(this, def, int(fields_.size())));
    // Marks a field added by hand: setDataFieldDefs carries calculated and lookup fields over to a
    // new set of columns only when they have this mark.
    field->persistent_ = true;
    Field* raw = field.get();
    fields_.push_back(std::move(field));
    // Two indexes serve one lookup: the exact one avoids building a lower case copy when the
    // caller's spelling matches.
    fieldIndex_.insert(def.name.toLower(), raw);
    fieldExact_.insert(def.name, raw);
    return *raw;
}

void Dataset::removeAddedFields()
{
    checkInactive("usunięcie pól");
    fields_.clear();
    fieldIndex_.clear();
    fieldExact_.clear();
    // The remembered hits hold plain pointers to the fields just destroyed.
    forgetNames();
    dataFieldCount_ = 0;
    calcFieldCount_ = 0;
}

void Dataset::forgetNames()
{
    // A new number marks the set of fields as a different one from before.
    fieldsId_ = nextFieldsId();
    nameHits_.clear();
    listHits_.clear();
}

Field* Dataset::findField(const QString& name) const
{
    // Only a literal's text keeps its place: a name built at run time lies
    // somewhere new each time, and remembering it would only crowd the rest.
    if (name.data_ptr().isMutable())
        return lookUpField(name);
    const NameHit* hit = nameHits_.find(name.constData());
    // The address alone proves nothing, as the memory may hold another text by now, so the
    // remembered name is compared before the hit is used.
    if (hit && hit->name == name)
        return hit->field;
    return rememberField(name.constData(), ownCopy(name));
}

Field* Dataset::findField(QLatin1StringView name) const
{
    const NameHit* hit = nameHits_.find(name.data());
    if (hit && sameName(hit->name, name))
        return hit->field;
    return rememberField(name.data(), QString(name));
}

Field* Dataset::lookUpField(const QString& name) const
{
    // The exact spelling is tried first and the lower case form only on a miss.
    Field* field = fieldExact_.value(name, nullptr);
    return field ? field : fieldIndex_.value(name.toLower(), nullptr);
}

Field* Dataset::rememberField(const void* text, const QString& name) const
{
    Field* field = lookUpField(name);
    // A miss is not remembered. That is why addField needs no forgetNames: a name asked for too
    // early is simply looked up again.
    if (field) {
        // A character buffer can be reused for other names: keep the count
        // bounded.
        if (nameHits_.size() >= 4096)
            nameHits_.clear();
        nameHits_.insert(text, {name, field});
    }
    return field;
}

Field& Dataset::fieldByName(QLatin1StringView name) const
{
    if (Field* field = findField(name))
        return *field;
    throwNoField(QString(name), quotedName());
}

Field& Dataset::fieldByName(const QString& name) const
{
    if (Field* field = findField(name))
        return *field;
    throwNoField(name, quotedName());
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    // Follows the order of fields_: data fields in column order, then the calculated and lookup
    // fields, once the columns are known.
    for (const auto& field : fields_)
        names << field->name();
    return names;
}

std::vector<FieldDef> Dataset::fieldDefs() const
{
    std::vector<FieldDef> defs;
    for (const auto& field : fields_) {
        if (field->kind() == FieldKind::Data)
            defs.push_back(field->def());
    }
    return defs;
}

std::vector<Field*> Dataset::fieldsByNames(const QString& names) const
{
    // A literal list ("Rok;Miesiac") is split once: searches repeat it.
    const bool literal = !names.data_ptr().isMutable();
    if (literal) {
        const ListHit* hit = listHits_.find(names.constData());
        // As with single names, the text is compared too, because a hit is found by address.
        if (hit && hit->names == names)
            return hit->fields;
    }
    std::vector<Field*> result;
    // Spaces around a name are dropped and empty parts skipped, so "Rok; Miesiac;" gives two
    // fields. The order is kept, since callers pair the fields with key values by position. An
    // unknown name throws, so a partial list is never remembered.
    for (const QString& name : names.split(';', Qt::SkipEmptyParts))
        result.push_back(&fieldByName(name.trimmed()));
    if (literal)
        listHits_.insert(names.constData(), {ownCopy(names), result});
    return result;
}

bool Dataset::sameDataFields(const std::vector<FieldDef>& defs) const
{
    // True only if the data fields match the columns one by one in name and order and what follows
    // are hand-added fields of other kinds. Types are not compared, because the caller updates
    // them in place.
    if (dataFieldCount_ != int(defs.size()) || fields_.size() < defs.size())
        return false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = *fields_[i];
        if (i < defs.size() ? field.kind() != FieldKind::Data || field.name() != defs[i].name
                            : !field.persistent_ || field.kind() == FieldKind::Data)
            return false;
    }
    return true;
}

void Dataset::setDataFieldDefs(const std::vector<FieldDef>& defs)
{
    // Keeping the Field objects keeps pointers to them, handlers set on them and the remembered
    // name hits valid, which a rebuild would not do for fields it drops.
    if (sameDataFields(defs)) {
        // A query opened again with its columns unchanged keeps its fields.
        for (size_t i = 0; i < defs.size(); ++i) {
            FieldDef& def = fields_[i]->def_;
            def.type = defs[i].type;
            def.size = defs[i].size;
            // Required is only ever added: a field marked so by hand stays required even if the
            // column allows nulls.
            def.required = def.required || defs[i].required;
            if (def.type == FieldType::AutoInc)
                fields_[i]->readOnly_ = true;
        }
        // Fields added since take their slots as on a full rebuild.
        int calc = 0;
        hasLookups_ = false;
        for (size_t i = defs.size(); i < fields_.size(); ++i) {
            // Calculated and lookup fields number their slots from 0 in their own array, apart
            // from the data slots.
            fields_[i]->slot_ = calc++;
            hasLookups_ = hasLookups_ || fields_[i]->kind() == FieldKind::Lookup;
        }
        calcFieldCount_ = calc;
        bindFilter();
        return;
    }
    // The old fields are kept aside so that those with a matching name can be reused, along with
    // whatever was set on them.
    std::vector<std::unique_ptr<Field>> old = std::move(fields_);
    fields_.clear();
    fieldIndex_.clear();
    fieldExact_.clear();
    forgetNames();
    auto take = [&](const QString& name) -> std::unique_ptr<Field> {
        for (auto& field : old) {
            // Taking a field leaves an empty pointer in `old`, so it cannot be used twice and the
            // later loop can tell it has gone.
            if (field && field->name().compare(name, Qt::CaseInsensitive) == 0)
                return std::move(field);
        }
        return nullptr;
    };
    int slot = 0;
    for (const FieldDef& def : defs) {
        std::unique_ptr<Field> field = take(def.name);
        // A calculated or lookup field may not share its name with a column of the data: one name
        // would stand for two values.
        if (field && field->kind() != FieldKind::Data)
            throw DatabaseError(QStringLiteral("Pole '%1' zbioru '%2' jest polem danych")
                                    .arg(def.name, quotedName()));
        if (field) {
            const bool required = field->def_.required || def.required;
            field->def_.type = def.type;
            field->def_.size = def.size;
            field->def_.required = required;
            if (def.type == FieldType::AutoInc)
                field->readOnly_ = true;
        } else {
            field = std::unique_ptr<Field>(new Field(this, def, 0));
        }
        field->slot_ = slot++;
        fields_.push_back(std::move(field));
    }
    dataFieldCount_ = slot;
    int calc = 0;
    hasLookups_ = false;
    for (auto& field : old) {
        // Data fields still here have no column any more and are destroyed together with `old`,
        // even those added by hand.
        if (!field || !field->persistent_ || field->kind() == FieldKind::Data)
            continue;
        field->slot_ = calc++;
        hasLookups_ = hasLookups_ || field->kind() == FieldKind::Lookup;
        fields_.push_back(std::move(field));
    }
    calcFieldCount_ = calc;
    // The indexes and positions are rebuilt last, when the final order is known: data fields
    // first, then the rest.
    for (size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->index_ = int(i);
        fieldIndex_.insert(fields_[i]->name().toLower(), fields_[i].get());
        fieldExact_.insert(fields_[i]->name(), fields_[i].get());
    }
    // A bound filter holds slot numbers, which have just changed.
    bindFilter();
}

const QVariant& Dataset::readValue(const Field& field) const
{
    // The returned reference points into the row and is good only until that row is changed or
    // replaced.
    const Row* row = activeRow();
    if (!row)
        return nullValue();
    if (field.kind() == FieldKind::Data) {
        const size_t slot = size_t(field.slot_);
        // A slot past the end of the row reads as empty, so a row with fewer values than fields
        // does no harm.
        return slot < row->values.size() ? row->values[slot] : nullValue();
    }
    const size_t slot = size_t(field.slot_);
    return slot < row->calculated.size() ? row->calculated[slot] : nullValue();
}

QVariant Dataset::oldValue(const Field& field) const
{
    // A new row has no earlier values. While a handler works on some other row, override_ is set
    // and that row's own values are returned.
    if (state_ == DatasetState::Insert && !override_)
        return QVariant();
    // Edits go to edit_ alone, so current_ still holds the values from before the edit until the
    // post or cancel.
    if (state_ == DatasetState::Edit && !override_ && current_) {
        const size_t slot = size_t(field.slot_);
        const auto& values
            = field.kind() == FieldKind::Data ? current_->values : current_->calculated;
        return slot < values.size() ? values[slot] : QVariant();
    }
    return readValue(field);
}

Row* Dataset::activeRow() const
{
    // A row being calculated, filtered or displayed comes first: the handler's field reads must
    // see that row and not the one under the cursor.
    if (override_)
        return override_;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return const_cast<Row*>(&edit_);
    return current_.get();
}

void Dataset::setFieldValue(Field& field, QVariant value)
{
    if (override_) {
        // While a row is under evaluation, the only writes allowed are to non-data fields from
        // within onCalcFields. They go straight to that row, without notifications, as a
        // notification could start another read in the middle.
        if (overrideState_ == DatasetState::CalcFields && field.kind() != FieldKind::Data) {
            const size_t slot = size_t(field.slot_);
            if (slot < override_->calculated.size())
                override_->calculated[slot] = std::move(value);
            return;
        }
        throw DatabaseError(QStringLiteral("Pola '%1' nie można zmienić w tym miejscu zbioru '%2'")
                                .arg(field.name(), quotedName()));
    }
    checkActive();
    if (!isEditing())
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' nie jest w trybie edycji").arg(quotedName()));
    const size_t slot = size_t(field.slot_);
    // Writing a calculated field by hand does not set modified_, so it alone does not cause a
    // post.
    if (field.kind() != FieldKind::Data) {
        if (slot < edit_.calculated.size())
            edit_.calculated[slot] = std::move(value);
        notify(Notify::Field, &field);
        return;
    }
    if (field.isReadOnly())
        throw DatabaseError(QStringLiteral("Pole '%1' zbioru '%2' jest tylko do odczytu")
                                .arg(field.name(), quotedName()));
    // The old value moves out and back only when a handler may refuse the new one.
    if (field.onValidate) {
        // The new value is put in place first, so that the handler reads it through the field as
        // usual; `value` holds the old one meanwhile and restores it if the handler throws.
        std::swap(edit_.values[slot], value);
        try {
            field.onValidate(field);
        } catch (...) {
            edit_.values[slot] = std::move(value);
            throw;
        }
    } else {
        edit_.values[slot] = std::move(value);
    }
    editModified_[slot] = true;
    modified_ = true;
    // Runs before onChange, so that the handler already sees calculated fields that follow from
    // the new value.
    if (calcFieldCount_ > 0 && autoCalcFields_)
        calculate(edit_);
    if (field.onChange)
        field.onChange(field);
    notify(Notify::Field, &field);
    const int row = currentRow();
    notify(Notify::Rows, nullptr, row, row);
}

// ---- calculated fields ------------------------------------------------------

void Dataset::computeLookups(Row& row)
{
    for (const auto& field : fields_) {
        if (field->kind() != FieldKind::Lookup)
            continue;
        const FieldDef& def = field->def();
        QVariant result;
        Dataset* source = def.lookupDataset;
        // A closed lookup dataset is no error: the field is just empty.
        if (source && source->isActive()) {
            QVariantList keys;
            bool anyNull = false;
            for (Field* key : fieldsByNames(def.keyFields)) {
                // Read from `row` directly because it need not be the active row. Fields are
                // filled in their order, so a lookup may use the result of an earlier one, but not
                // values set in onCalcFields, which runs later.
                const QVariant& v = key->kind() == FieldKind::Data
                    ? row.values[size_t(key->slot_)]
                    : row.calculated[size_t(key->slot_)];
                anyNull = anyNull || isNullValue(v);
                keys << v;
            }
            // A null in any key part gives an empty result without a search. Otherwise lookup()
            // reads the other dataset without moving its cursor.
            if (!anyNull)
                result = source->lookup(def.lookupKeyFields, keys, def.lookupResultField);
        }
        row.calculated[size_t(field->slot_)] = result;
    }
}

void Dataset::calculate(Row& row)
{
    if (calcFieldCount_ == 0)
        return;
    // Old results are cleared first, so a handler that sets a field only in some cases does not
    // leave a value from the previous run.
    row.calculated.assign(size_t(calcFieldCount_), QVariant());
    if (hasLookups_)
        computeLookups(row);
    if (onCalcFields) {
        // From here field reads and writes go to this row. The rollbacks put back the previous row
        // and state even when the handler throws, and allow one evaluation inside another.
        const QScopedValueRollback onRow(override_, &row);
        const QScopedValueRollback inState(overrideState_, DatasetState::CalcFields);
        onCalcFields(*this);
    }
    // The stamp records for which generation the values hold; it is set last, so a handler that
    // throws leaves the row unstamped.
    row.calculatedGeneration = calcGeneration_;
}

void Dataset::invalidateCalculatedFields()
{
    // Moving the counter on makes the stamps of all rows out of date at once. Only the current row
    // is computed now; others are recomputed when something asks for them.
    ++calcGeneration_;
    if (!isActive() || calcFieldCount_ == 0)
        return;
    if (current_)
        calculate(*current_);
    notify(Notify::Layout);
}

// ---- filters ---------------------------------------------------------------

void Dataset::rebuildFilter()
{
    filterExpr_.reset();
    filterOutside_ = false;
    // The expression exists only while filtering is on and the text is not blank, so the other
    // functions need to test just the pointer.
    if (filtered_ && !filterText_.trimmed().isEmpty())
        filterExpr_ = std::make_shared<expr::Expression>(expr::parse(filterText_));
    // A closed dataset may know only its calculated fields yet: open() binds
    // once the table's fields are read.
    if (isActive())
        bindFilter();
}

void Dataset::bindFilter()
{
    if (!filterExpr_ || fields_.empty())
        return;
    filterExpr_->bind([this](const QString& qualifier, const QString& name) -> int {
        // A qualifier that names some other dataset is answered with -1, no slot here. An unknown
        // field name under this dataset's own name throws.
        if (!qualifier.isEmpty() && qualifier.compare(name_, Qt::CaseInsensitive) != 0)
            return -1;
        return filterSlot(fieldByName(name));
    });
}

int Dataset::filterSlot(const Field& field) const
{
    // One number range covers both arrays: with 5 data fields, data slot 2 stays 2 and calculated
    // slot 2 becomes 7. RowContext undoes the same sum.
    return field.kind() == FieldKind::Data ? field.slot_ : dataFieldCount_ + field.slot_;
}

bool Dataset::hasRowFilter() const
{
    // With filterOutside_ set the expression is not tested row by row, but onFilterRecord still
    // is.
    return filtered_ && ((filterExpr_ && !filterOutside_) || onFilterRecord);
}

std::function<bool(const RowPtr&)> Dataset::rowFilter()
{
    // An empty function tells the caller that no row needs testing. The other one captures `this`
    // and must not be used after the dataset is gone.
    if (!hasRowFilter())
        return {};
    return [this](const RowPtr& row) { return acceptRow(row); };
}

bool Dataset::acceptRow(const RowPtr& row)
{
    if (!filtered_)
        return true;
    // Calculated values are brought up to date before the tests, since both the expression and the
    // handler may use them.
    if (calcFieldCount_ > 0 && !calculated(*row))
        calculate(*row);
    if (filterExpr_ && !filterOutside_) {
        expr::Options options;
        options.caseInsensitive = filterOptions_.testFlag(FilterOption::CaseInsensitive);
        options.partialCompare = !filterOptions_.testFlag(FilterOption::NoPartialCompare);
        RowContext context(*this, *row, dataFieldCount_, options);
        if (!filterExpr_->matches(context))
            return false;
    }
    // Called only for rows the expression let through; a row has to pass both. The Filter state
    // makes setFieldValue refuse changes from within the handler.
    if (onFilterRecord) {
        const QScopedValueRollback onRow(override_, row.get());
        const QScopedValueRollback inState(overrideState_, DatasetState::Filter);
        return onFilterRecord(*this);
    }
    return true;
}

void Dataset::setFilter(const QString& text)
{
    if (text == filterText_)
        return;
    filterText_ = text;
    // With filtering off the text is only stored; it is parsed when filtering is switched on or
    // the dataset opens.
    if (isActive() && filtered_)
        filterChanged();
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    filtered_ = filtered;
    if (isActive())
        filterChanged();
}

void Dataset::setFilterOptions(FilterOptions options)
{
    if (options == filterOptions_)
        return;
    filterOptions_ = options;
    if (isActive() && filtered_)
        filterChanged();
}

void Dataset::filterChanged()
{
    // An open edit is posted or cancelled while the old filter still applies. The cursor then goes
    // to the first row, as the old position means nothing in the new set.
    checkBrowseMode();
    rebuildFilter();
    doFilterChanged();
    first();
    notify(Notify::Layout);
}

// ---- open and close ----------------------------------------------------------

void Dataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void Dataset::open()
{
    if (isActive())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // Parsed before anything is opened, so a malformed filter throws while the dataset is still
    // fully closed.
    rebuildFilter();
    try {
        doOpen();
    } catch (...) {
        // doClose undoes whatever part of the opening succeeded. The state is still Inactive, so
        // open() can be tried again.
        try {
            doClose();
        } catch (...) {
            // The error that stopped the opening is the one to report, not a follow-up.
        }
        throw;
    }
    // The columns are known only after doOpen, so this is the first moment when names can be given
    // slots.
    bindFilter();
    state_ = DatasetState::Browse;
    modified_ = false;
    // On an empty result pos_ is -1 and both bof_ and eof_ are true, so a loop that runs until
    // eof_ does not start.
    pos_ = doFetch(0) ? 0 : -1;
    bof_ = true;
    eof_ = pos_ < 0;
    loadCurrent();
    if (afterOpen)
        afterOpen(*this);
    notify(Notify::State);
    notify(Notify::Layout);
    // An empty dataset gets no scroll event, nor does one that afterOpen has closed again, as pos_
    // is then -1.
    if (pos_ >= 0 && afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    // An edit in progress is dropped, not posted: leaving the editing state first means nothing
    // after this line treats it as pending. Whoever wants it kept must post before closing.
    state_ = DatasetState::Inactive;
    current_.reset();
    edit_ = Row();
    override_ = nullptr;
    pos_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    doClose();
    if (afterClose)
        afterClose(*this);
    notify(Notify::State);
    notify(Notify::Layout);
}

// ---- navigation ----------------------------------------------------------------

void Dataset::loadCurrent()
{
    // Calculated fields are filled here, so handlers that run after a move can read them at once.
    current_ = pos_ >= 0 ? doRow(pos_) : RowPtr();
    if (current_ && calcFieldCount_ > 0)
        calculate(*current_);
}

void Dataset::resync(int row)
{
    // Changes the row without posting an edit, firing scroll handlers or telling the sources; the
    // caller has to see to those.
    pos_ = row;
    loadCurrent();
}

template <typename How> void Dataset::move(How&& how)
{
    checkActive();
    // Posting may itself change pos_, so the new position is worked out in how(), after this and
    // beforeScroll. If either throws, the move does not happen.
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    how();
    loadCurrent();
    if (afterScroll)
        afterScroll(*this);
    notify(Notify::Row);
}

void Dataset::scrollTo(int row)
{
    move([&] {
        // The row is not checked here and must exist.
        pos_ = row;
        bof_ = eof_ = false;
    });
}

void Dataset::first()
{
    move([this] {
        pos_ = doFetch(0) ? 0 : -1;
        bof_ = true;
        eof_ = pos_ < 0;
    });
}

void Dataset::last()
{
    move([this] {
        // An empty dataset gives 0 - 1 = -1, the usual mark for no row.
        pos_ = doRowCount() - 1;
        eof_ = true;
        bof_ = pos_ < 0;
    });
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

int Dataset::moveBy(int distance)
{
    int moved = 0;
    move([&] {
        // There is nowhere to go without rows, yet the scroll handlers around this function still
        // run.
        if (pos_ < 0)
            return;
        if (distance > 0 && !eof_) {
            bof_ = false;
            while (moved < distance) {
                // eof_ is set by a failed step and not on reaching the last row, so a loop until
                // eof_ still visits that row. From row 8 of rows 0 to 9, moveBy(5) reaches 9,
                // fails on 10, sets eof_ and returns 1.
                if (!doFetch(pos_ + 1)) {
                    eof_ = true;
                    break;
                }
                ++pos_;
                ++moved;
            }
        } else if (distance < 0 && !bof_) {
            eof_ = false;
            // Moving back counts downwards, so the result carries the sign of the direction: two
            // steps back return -2.
            while (moved > distance) {
                if (pos_ == 0) {
                    bof_ = true;
                    break;
                }
                --pos_;
                --moved;
            }
        }
    });
    return moved;
}

bool Dataset::isEmpty()
{
    if (!isActive())
        return true;
    // The row being inserted counts, though it is not among the fetched rows yet.
    if (state_ == DatasetState::Insert)
        return false;
    return !doFetch(0);
}

int Dataset::recNo() const
{
    if (!isActive())
        return 0;
    if (state_ == DatasetState::Insert)
        return insertPos_ + 1;
    // Numbers start from 1; an empty dataset gives -1 + 1 = 0, the same as a closed one.
    return pos_ + 1;
}

void Dataset::setRecNo(int recNo)
{
    checkActive();
    // Settled before counting, because posting a new row may change both the count and pos_.
    checkBrowseMode();
    const int count = doRowCount();
    if (count == 0)
        return;
    // Out of range numbers go to the nearest end: 50 in a set of 12 rows leads to row index 11,
    // and 0 leads to index 0.
    const int target = std::clamp(recNo, 1, count) - 1;
    if (target == pos_)
        return;
    move([&] {
        pos_ = target;
        bof_ = eof_ = false;
    });
}

int Dataset::recordCount()
{
    // Leaves out a row still being inserted; rowCount() includes it.
    return isActive() ? doRowCount() : 0;
}

// ---- editing ---------------------------------------------------------------------

void Dataset::notify(Notify what, Field* field, int first, int last)
{
    // While controls are disabled only two flags are kept. A change of a field, row or range is
    // widened to a full layout refresh, so a long loop costs one update at its end.
    if (disableCount_ > 0) {
        if (what == Notify::State)
            pendingState_ = true;
        else
            pendingLayout_ = true;
        return;
    }
    // Iterates over a copy, since a slot may attach or detach sources and so change sources_
    // during the loop.
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (!source->enabled_)
            continue;
        switch (what) {
        case Notify::State:
            emit source->stateChanged();
            break;
        case Notify::Layout:
            // The layout goes first, so that receivers have the new set of rows when they are told
            // the current one. A null field means that any field may have changed.
            emit source->layoutChanged();
            emit source->currentRowChanged(currentRow());
            emit source->dataChanged(nullptr);
            break;
        case Notify::Row:
            emit source->currentRowChanged(currentRow());
            emit source->dataChanged(nullptr);
            break;
        case Notify::Field:
            emit source->dataChanged(field);
            break;
        case Notify::Rows:
            emit source->rowsChanged(first, last);
            break;
        }
    }
}

void Dataset::updateRecord()
{
    // With controls disabled they are not asked for their contents, so text typed but not yet
    // passed on is left out.
    if (disableCount_ > 0)
        return;
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (source->enabled_)
            emit source->updateData();
    }
}

void Dataset::runHandled(const ErrorEvent& handler, const std::function<void()>& operation)
{
    for (;;) {
        ErrorAction action = ErrorAction::Fail;
        try {
            operation();
            return;
        } catch (const SilentAbort&) {
            throw;
        } catch (const sys::Error& error) {
            if (!handler)
                throw;
            action = handler(*this, error);
            if (action == ErrorAction::Fail)
                throw;
        }
        // The answers Fail and Abort leave the loop; any other runs the whole operation again, so
        // the operation must bear being repeated.
        if (action == ErrorAction::Abort)
            throw SilentAbort();
    }
}

void Dataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    // Controls hand over their text first, as that may be the very thing that sets modified_. Then
    // a changed row is posted and an untouched one cancelled, so an insert nobody filled in leaves
    // no empty row. If the post throws, the caller's operation stops and the edit stays open.
    updateRecord();
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    // With no row to edit, as in an empty dataset, editing turns into inserting.
    if (pos_ < 0 || !current_) {
        insert();
        return;
    }
    checkCanModify();
    runHandled(onEditError, [this] {
        if (beforeEdit)
            beforeEdit(*this);
    });
    // Copied after beforeEdit has run. The fetched row stays as it was, which is what cancel() and
    // oldValue() depend on.
    edit_.id = current_->id;
    edit_.values = current_->values;
    edit_.calculated = current_->calculated;
    edit_.calculatedGeneration = current_->calculatedGeneration;
    edit_.status = current_->status;
    edit_.original = current_->original;
    // Tracks changes field by field and is passed to doPost, so that it can tell what was set.
    editModified_.assign(size_t(dataFieldCount_), false);
    modified_ = false;
    state_ = DatasetState::Edit;
    if (afterEdit)
        afterEdit(*this);
    notify(Notify::State);
}

void Dataset::initRecord()
{
    edit_ = Row();
    edit_.values.assign(size_t(dataFieldCount_), QVariant());
    edit_.calculated.assign(size_t(calcFieldCount_), QVariant());
    editModified_.assign(size_t(dataFieldCount_), false);
    for (const auto& field : fields_) {
        if (field->kind() == FieldKind::Data && field->defaultValue().isValid()) {
            // Defaults bypass setFieldValue, so they cause no validation, no onChange and no
            // read-only error. They count as set in editModified_, which doPost receives.
            edit_.values[size_t(field->slot_)] = field->convert(field->defaultValue());
            editModified_[size_t(field->slot_)] = true;
        }
    }
}

void Dataset::beginInsert(bool append)
{
    checkActive();
    checkBrowseMode();
    checkCanModify();
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    appending_ = append;
    // A plain insert goes in front of the current row, or at 0 when there is none. pos_ itself
    // does not move, so cancel() returns to the row it started from.
    insertPos_ = append ? doRowCount() : std::max(pos_, 0);
    initRecord();
    // The state changes before the handlers below, as setting a field value is refused outside
    // editing.
    state_ = DatasetState::Insert;
    doInitRecord();
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            // A failing handler puts the dataset back to browsing, with no half-prepared row left.
            state_ = DatasetState::Browse;
            edit_ = Row();
            throw;
        }
    }
    if (calcFieldCount_ > 0)
        calculate(edit_);
    // Values set by defaults and onNewRecord do not count as changes by the user; leaving such a
    // row untouched cancels it.
    modified_ = false;
    notify(Notify::State);
    notify(Notify::Layout);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::post()
{
    checkActive();
    // Comes before the check because controls may still hold typed text that has to reach the
    // fields.
    updateRecord();
    checkEditing();
    if (beforePost)
        beforePost(*this);
    // Checked again because beforePost may have posted or cancelled the row itself.
    checkEditing();
    const bool inserting = state_ == DatasetState::Insert;
    runHandled(onPostError, [&] {
        for (const auto& field : fields_) {
            if (field->kind() == FieldKind::Data && field->isRequired()
                && field->type() != FieldType::AutoInc
                && isNullValue(edit_.values[size_t(field->slot_)]))
                throw DatabaseError(QStringLiteral("Pole '%1' zbioru '%2' musi mieć wartość")
                                        .arg(field->name(), quotedName()));
        }
        const PostKind kind
            = inserting ? (appending_ ? PostKind::Append : PostKind::Insert) : PostKind::Update;
        const int position = inserting ? insertPos_ : pos_;
        // Assigned only on success; when doPost throws, the state, the buffer and the position
        // stay as they were and the user can go on editing.
        pos_ = doPost(kind, edit_, position, editModified_);
    });
    state_ = DatasetState::Browse;
    edit_ = Row();
    modified_ = false;
    bof_ = eof_ = false;
    // Reads the row again from the storage side, so values filled in by doPost show up.
    loadCurrent();
    if (afterPost)
        afterPost(*this);
    notify(Notify::State);
    // An insert shifts the rows below it, so the whole layout is announced; an update touches a
    // single row.
    if (inserting)
        notify(Notify::Layout);
    else
        notify(Notify::Rows, nullptr, pos_, pos_);
    notify(Notify::Row);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = state_ == DatasetState::Insert;
    if (beforeCancel)
        beforeCancel(*this);
    // Giving up a new row changes the current one back to that at pos_, so the scroll handlers
    // run; cancelling an edit stays on the same row.
    if (inserting && beforeScroll)
        beforeScroll(*this);
    state_ = DatasetState::Browse;
    edit_ = Row();
    modified_ = false;
    loadCurrent();
    if (afterCancel)
        afterCancel(*this);
    notify(Notify::State);
    if (inserting)
        notify(Notify::Layout);
    else
        notify(Notify::Row);
    if (inserting && afterScroll)
        afterScroll(*this);
}

void Dataset::deleteRecord()
{
    checkActive();
    // A row not yet posted has nothing stored to delete, so dropping it is enough.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (pos_ < 0 || !current_)
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' jest pusty: nie ma czego usunąć").arg(quotedName()));
    checkCanModify();
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    runHandled(onDeleteError, [&] { doDelete(pos_); });
    // Deleting while editing discards the edit, but only once the deletion has succeeded.
    state_ = DatasetState::Browse;
    edit_ = Row();
    modified_ = false;
    // The next row slides into the same position. If the last of 5 rows goes, position 4 cannot be
    // fetched and the cursor steps to 3; if the only row goes, the result is -1.
    if (!doFetch(pos_))
        pos_ = doRowCount() - 1;
    bof_ = eof_ = pos_ < 0;
    loadCurrent();
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
    notify(Notify::State);
    notify(Notify::Layout);
}

void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    if (beforeRefresh)
        beforeRefresh(*this);
    const bool hadRow = current_ != nullptr;
    // Copied out, because the rows are read anew and current_ belongs to the old set.
    const qint64 id = hadRow ? current_->id : 0;
    const int oldPos = pos_;
    doRefresh();
    int row = hadRow ? doFindRow(id) : -1;
    if (row < 0) {
        const int count = doRowCount();
        // When the row has gone, the cursor stays near its old place: position 7 with 5 rows left
        // becomes 4, and with none left -1.
        row = std::min(std::max(oldPos, 0), count - 1);
    }
    pos_ = row;
    bof_ = eof_ = pos_ < 0;
    loadCurrent();
    if (afterRefresh)
        afterRefresh(*this);
    notify(Notify::Layout);
}

void Dataset::refreshCurrentRow()
{
    checkActive();
    checkBrowseMode();
    // Falls back to a full refresh when there is no current row or the derived class cannot read a
    // single one.
    if (pos_ < 0 || !doRefreshRow(pos_)) {
        refresh();
        return;
    }
    if (beforeRefresh)
        beforeRefresh(*this);
    loadCurrent();
    if (afterRefresh)
        afterRefresh(*this);
    notify(Notify::Row);
}

void Dataset::doRefresh()
{
    // Only the data is reopened: state_ and the open and close handlers are left alone, and
    // refresh() restores the position.
    doClose();
    doOpen();
}

int Dataset::doFindRow(qint64 id)
{
    // A plain search from the first row, fetching as it goes; derived classes with an index on the
    // id can do better.
    for (int i = 0; doFetch(i); ++i) {
        if (doRow(i)->id == id)
            return i;
    }
    return -1;
}

int Dataset::doLocate(const std::vector<Field*>&, const QVariantList&, LocateOptions)
{
    // -2 means that no quicker search is available, as opposed to -1 for a search that found
    // nothing.
    return -2;
}

// ---- bookmarks and locate -----------------------------------------------------------

Bookmark Dataset::bookmark() const
{
    // A row being inserted has no id yet, so there is nothing to remember.
    if (!isActive() || !current_ || state_ == DatasetState::Insert)
        return Bookmark();
    return Bookmark(current_->id);
}

void Dataset::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    // Settled before the search, as a post may shift rows and make the found position stale.
    // move() checks again but then has nothing left to do.
    checkBrowseMode();
    const int row = bookmark.isValid() ? doFindRow(bookmark.id_) : -1;
    if (row < 0)
        throw DatabaseError(
            QStringLiteral("Nie znaleziono zakładki w zbiorze '%1'").arg(quotedName()));
    move([&] {
        pos_ = row;
        bof_ = eof_ = false;
    });
}

bool Dataset::bookmarkValid(const Bookmark& bookmark)
{
    return isActive() && bookmark.isValid() && doFindRow(bookmark.id_) >= 0;
}

bool Dataset::matches(const RowPtr& row, const std::vector<Field*>& fields,
    const QVariantList& values, LocateOptions options)
{
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field* field = fields[i];
        // Rows are calculated only if a key needs it, so searching by data fields does not run
        // onCalcFields.
        if (field->kind() != FieldKind::Data && !calculated(*row))
            calculate(*row);
        const QVariant& actual = field->kind() == FieldKind::Data
            ? row->values[size_t(field->slot_)]
            : row->calculated[size_t(field->slot_)];
        const QVariant& key = values[qsizetype(i)];
        // Null matches null and nothing else, unlike comparisons in SQL.
        if (isNullValue(key)) {
            if (!isNullValue(actual))
                return false;
            continue;
        }
        if (isNullValue(actual))
            return false;
        if (isTextType(field->type())) {
            const QString a = actual.toString();
            const QString k = key.toString();
            // Partial matching compares beginnings and applies to text only: "Kow" finds
            // "Kowalski", while a number must be equal in full.
            if (partial) {
                if (!a.startsWith(k, ci ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    return false;
            } else if (a.compare(k, ci ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0) {
                return false;
            }
            continue;
        }
        // A shortcut for the most frequent kind of key, ahead of the general comparison.
        if (bothInts(actual, key)) {
            if (intOf(actual) != intOf(key))
                return false;
            continue;
        }
        if (expr::compareValues(actual, key, ci, true) != 0)
            return false;
    }
    return true;
}

int Dataset::findRow(
    const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options)
{
    int found = doLocate(fields, values, options);
    // Any other answer is final, including -1; the loop below would only repeat the work.
    if (found != -2)
        return found;
    for (int i = 0; doFetch(i); ++i) {
        if (matches(doRow(i), fields, values, options))
            return i;
    }
    return -1;
}

namespace {

QVariantList convertKeys(const std::vector<Field*>& fields, const QVariantList& values,
    LocateOptions options, const QString& datasetName)
{
    // Keys are paired with fields by position, so a wrong count is refused before any is used.
    if (qsizetype(fields.size()) != values.size())
        throw DatabaseError(QStringLiteral("Liczba wartości klucza (%1) nie zgadza się z liczbą "
                                           "pól (%2) w zbiorze '%3'")
                                .arg(values.size())
                                .arg(fields.size())
                                .arg(datasetName));
    QVariantList keys;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant& value = values[qsizetype(i)];
        const Field* field = fields[i];
        // The beginning of a text is taken as it is; other keys are converted to the field's type
        // once here and not for every row compared.
        if (isTextType(field->type()) && options.testFlag(LocateOption::PartialKey))
            keys << (isNullValue(value) ? QVariant() : QVariant(value.toString()));
        else
            keys << convertValue(value, field->type(), 0, field->name());
    }
    return keys;
}

} // namespace

bool Dataset::locate(const QString& keyFields, const QVariantList& keyValues, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const std::vector<Field*> fields = fieldsByNames(keyFields);
    const QVariantList keys = convertKeys(fields, keyValues, options, quotedName());
    // Runs before the search, so it fires even when nothing is found. In that case the position
    // stays and afterScroll is not called.
    if (beforeScroll)
        beforeScroll(*this);
    const int row = findRow(fields, keys, options);
    if (row < 0)
        return false;
    pos_ = row;
    bof_ = eof_ = false;
    loadCurrent();
    if (afterScroll)
        afterScroll(*this);
    notify(Notify::Row);
    return true;
}

bool Dataset::locate(const QString& keyField, const QVariant& keyValue, LocateOptions options)
{
    return locate(keyField, QVariantList{keyValue}, options);
}

QVariant Dataset::lookup(
    const QString& keyFields, const QVariantList& keyValues, const QString& resultFields)
{
    // Unlike locate, this neither settles an edit nor moves the cursor, so it can run in the
    // middle of other work. It searches stored rows and does not see changes still in the edit
    // buffer.
    checkActive();
    const std::vector<Field*> fields = fieldsByNames(keyFields);
    const std::vector<Field*> results = fieldsByNames(resultFields);
    const QVariantList keys = convertKeys(fields, keyValues, {}, quotedName());
    const int row = findRow(fields, keys, {});
    if (row < 0)
        return QVariant();
    RowPtr found = doRow(row);
    QVariantList values;
    for (Field* field : results) {
        if (field->kind() != FieldKind::Data && !calculated(*found))
            calculate(*found);
        values << (field->kind() == FieldKind::Data ? found->values[size_t(field->slot_)]
                                                    : found->calculated[size_t(field->slot_)]);
    }
    // One result field gives its bare value and several give a list in the order asked. An empty
    // value may thus mean either no match or a row whose field is null.
    return values.size() == 1 ? values.first() : QVariant(values);
}

// ---- controls ---------------------------------------------------------------------

void Dataset::disableControls()
{
    // Calls nest: controls come back to life after as many calls of enableControls.
    ++disableCount_;
}

void Dataset::enableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    const bool state = pendingState_;
    const bool layout = pendingLayout_;
    // Cleared before notifying, because a slot may disable the controls again and collect new
    // flags of its own.
    pendingState_ = pendingLayout_ = false;
    if (state)
        notify(Notify::State);
    if (layout || state)
        notify(Notify::Layout);
}

void Dataset::attachDataSource(DataSource* source)
{
    // A source listed twice would get each signal twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Dataset::detachDataSource(DataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Dataset::notifyLayoutChanged()
{
    notify(Notify::Layout);
}

// ---- grid access --------------------------------------------------------------------

int Dataset::rowCount()
{
    if (!isActive())
        return 0;
    // The grid shows the row being inserted as one more row, so numbers here may differ from those
    // of the fetched rows by one.
    return doRowCount() + (state_ == DatasetState::Insert ? 1 : 0);
}

int Dataset::currentRow() const
{
    if (!isActive())
        return -1;
    return state_ == DatasetState::Insert ? insertPos_ : pos_;
}

void Dataset::setCurrentRow(int row)
{
    checkActive();
    if (row == currentRow())
        return;
    if (isEditing()) {
        const bool inserting = state_ == DatasetState::Insert;
        const int insertedAt = insertPos_;
        checkBrowseMode();
        if (inserting && row > insertedAt)
            --row;
    }
    // Counted after the edit was settled. A row outside the range is ignored without an error.
    const int count = doRowCount();
    if (row < 0 || row >= count)
        return;
    move([&] {
        pos_ = row;
        bof_ = eof_ = false;
    });
}

int Dataset::insertOffsetRow(int row) const
{
    // With a new row shown at 3, displayed row 4 is fetched row 3. Row 3 itself has no fetched
    // counterpart, so callers deal with it before asking.
    if (state_ == DatasetState::Insert && row > insertPos_)
        return row - 1;
    return row;
}

QVariant Dataset::valueAt(int row, int fieldIndex)
{
    if (!isActive() || row < 0 || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    const Field& field = *fields_[size_t(fieldIndex)];
    Row* source = nullptr;
    // Keeps the fetched row alive while `source` points into it.
    RowPtr held;
    // The row under edit is shown from the buffer, so a grid displays changes that are not posted
    // yet.
    if (isEditing() && row == currentRow()) {
        source = &edit_;
    } else {
        const int dataRow = insertOffsetRow(row);
        if (!doFetch(dataRow))
            return QVariant();
        held = doRow(dataRow);
        source = held.get();
        // Calculated only when a calculated or lookup field is asked for, so showing plain data
        // costs nothing extra.
        if (field.kind() != FieldKind::Data && !calculated(*source))
            calculate(*source);
    }
    const size_t slot = size_t(field.slot_);
    const auto& values = field.kind() == FieldKind::Data ? source->values : source->calculated;
    return slot < values.size() ? values[slot] : QVariant();
}

QString Dataset::displayTextAt(int row, int fieldIndex)
{
    if (!isActive() || row < 0 || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    const Field& field = *fields_[size_t(fieldIndex)];
    if (isEditing() && row == currentRow())
        return field.displayText();
    const int dataRow = insertOffsetRow(row);
    if (!doFetch(dataRow))
        return QString();
    RowPtr held = doRow(dataRow);
    if (calcFieldCount_ > 0 && !calculated(*held))
        calculate(*held);
    // displayText() reads through activeRow, so the row is put in front for the length of the
    // call. The Browse state keeps formatting handlers from changing fields.
    const QScopedValueRollback onRow(override_, held.get());
    const QScopedValueRollback inState(overrideState_, DatasetState::Browse);
    return field.displayText();
}

Bookmark Dataset::bookmarkAt(int row)
{
    if (!isActive() || row < 0)
        return Bookmark();
    // The new row has no id to bookmark.
    if (state_ == DatasetState::Insert && row == insertPos_)
        return Bookmark();
    const int dataRow = insertOffsetRow(row);
    if (!doFetch(dataRow))
        return Bookmark();
    return Bookmark(doRow(dataRow)->id);
}

int Dataset::rowOf(const Bookmark& bookmark)
{
    if (!isActive() || !bookmark.isValid())
        return -1;
    const int row = doFindRow(bookmark.id_);
    // The reverse of insertOffsetRow: with a new row shown at 3, fetched row 3 appears at 4.
    if (row >= 0 && state_ == DatasetState::Insert && row >= insertPos_)
        return row + 1;
    return row;
}

} // namespace db
