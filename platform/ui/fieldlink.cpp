/*
 * Ties a control's callbacks to the signals of a data source and tracks one pending value between
 * them. Typing enters through modified(), which brings the dataset into edit state and sets
 * modified_; updateRecord() later hands the value to onUpdateData and shows the field again. The
 * flags entering_ and updating_ mark those two steps, so that data signals arriving meanwhile do
 * not overwrite what the user typed.
 */
#include "platform/ui/fieldlink.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace ui {

FieldLink::FieldLink(QWidget* control)
    : QObject(control)
    , control_(control)
{
}

FieldLink::~FieldLink() = default;

void FieldLink::setDataSource(db::DataSource* source)
{
    if (source_ == source)
        return;
    source_ = source;
    connectSource();
}

void FieldLink::setFieldName(const QString& name)
{
    fieldName_ = name;
    resolveField();
    refreshControl();
}

void FieldLink::connectSource()
{
    // Without this a former source that is still alive would go on driving the control.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    if (source_) {
        connections_ << connect(
            source_, &db::DataSource::dataChanged, this, [this](db::Field* f) { dataChanged(f); });
        connections_ << connect(
            source_, &db::DataSource::stateChanged, this, [this] { sourceStateChanged(); });
        connections_ << connect(
            source_, &db::DataSource::layoutChanged, this, [this] { sourceStateChanged(); });
        // Before a post: the pending value goes into the field; an error of
        // the field stops the post.
        connections_ << connect(
            source_, &db::DataSource::updateData, this, [this] { updateRecord(); });
    }
    resolveField();
    refreshControl();
}

db::Dataset* FieldLink::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

void FieldLink::resolveField()
{
    db::Dataset* ds = dataset();
    // The result is cached as a raw pointer, so it has to be looked up again after each change of
    // source, name, state or layout.
    field_ = ds && ds->isActive() && !fieldName_.isEmpty() ? ds->findField(fieldName_) : nullptr;
}

db::Field* FieldLink::field() const
{
    db::Dataset* ds = dataset();
    return ds && ds->isActive() ? field_ : nullptr;
}

bool FieldLink::isEditing() const
{
    db::Dataset* ds = dataset();
    return ds && ds->isEditing();
}

bool FieldLink::canModify() const
{
    db::Field* f = field();
    // Fields of a kind other than Data or Lookup cannot be changed here, even when they are not
    // read-only.
    return f && !readOnly_ && !f->isReadOnly() && f->dataset().canModify()
        && (f->kind() == db::FieldKind::Data || f->kind() == db::FieldKind::Lookup);
}

bool FieldLink::acceptsTyping() const
{
    return canModify() && (isEditing() || (source_ && source_->autoEdit()));
}

void FieldLink::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (onStateChange)
        onStateChange();
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    // canModify() has just shown that field_ and source_ are not null, so neither is tested again.
    db::Dataset& ds = field_->dataset();
    if (!ds.isEditing()) {
        if (!source_->autoEdit())
            return false;
        ds.edit();
    }
    return ds.isEditing();
}

bool FieldLink::modified()
{
    // Only the first keystroke starts the edit; later ones end here until the value is written or
    // dropped.
    if (modified_)
        return true;
    bool editing = false;
    // Entering edit state notifies the sources; the control must keep what
    // the user just typed instead of showing the field again.
    try {
        const QScopedValueRollback entering(entering_, true);
        editing = edit();
    } catch (...) {
        handleException(std::current_exception());
    }
    // After an exception `editing` is still false, so an error and a refusal both put the field's
    // value back into the control.
    if (!editing) {
        reset();
        return false;
    }
    modified_ = true;
    if (onStateChange)
        onStateChange();
    return true;
}

void FieldLink::updateRecord()
{
    if (!modified_ || updating_ || !field())
        return;
    {
        const QScopedValueRollback updating(updating_, true);
        if (onUpdateData)
            onUpdateData();
        // Not reached when onUpdateData throws, which is what keeps the value pending.
        modified_ = false;
    }
    refreshControl();
}

void FieldLink::writePending()
{
    if (!modified_ || updating_ || !field())
        return;
    const QScopedValueRollback updating(updating_, true);
    if (onUpdateData)
        onUpdateData();
}

void FieldLink::reset()
{
    modified_ = false;
    refreshControl();
}

void FieldLink::dataChanged(db::Field* changed)
{
    if (updating_ || entering_)
        return;
    // A null `changed` names no single field and so concerns this one too.
    if (changed && changed != field_)
        return;
    modified_ = false;
    refreshControl();
}

void FieldLink::sourceStateChanged()
{
    // Done even while entering_, since later reads and writes go through field_.
    resolveField();
    if (entering_)
        return;
    if (!isEditing())
        modified_ = false;
    if (onStateChange)
        onStateChange();
    // A pending value stays on screen; only an unmodified control is filled again.
    if (!modified_)
        refreshControl();
}

void FieldLink::refreshControl()
{
    if (onStateChange)
        onStateChange();
    if (onDataChange)
        onDataChange();
}

} // namespace ui
