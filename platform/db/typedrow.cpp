/*
 * Keeps a copy of a dataset's pending row and types it back after a failed save. The object must
 * be made before the row is posted: values are taken only while the dataset is editing, and with
 * none taken restore() does nothing. Values go back by field position, so the field order must not
 * change in between.
 */
#include "platform/db/typedrow.h"

#include "platform/db/field.h"

#include <functional>
#include <utility>
#include <vector>

namespace db {

TypedRow::TypedRow(Dataset& dataset, const QString& key)
    : dataset_(dataset)
    , key_(key)
    , state_(dataset.state())
{
    if (!dataset.isEditing())
        return;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const Field& field = dataset.field(i);
        // An empty value holds a calculated field's place, so that positions here equal field
        // indexes.
        values_.append(field.isCalculated() ? QVariant() : field.value());
    }
}

void TypedRow::restore()
{
    if (values_.isEmpty() || !dataset_.isActive() || dataset_.isEditing())
        return;
    Field* key = dataset_.findField(key_);
    dataset_.refresh();
    if (state_ == DatasetState::Insert) {
        dataset_.append();
    } else {
        // A stored row no longer found after the refresh is not reopened.
        if (key && !dataset_.locate(key_, values_.value(key->index())))
            return;
        dataset_.edit();
    }
    struct Muted {
        Field& field;
        std::function<void(Field&)> onChange;
        std::function<void(Field&)> onValidate;
    };
    std::vector<Muted> muted;
    for (int i = 0; i < dataset_.fieldCount(); ++i) {
        Field& field = dataset_.field(i);
        muted.push_back({field, std::exchange(field.onChange, nullptr),
            std::exchange(field.onValidate, nullptr)});
    }
    // Runs on both ways out, so a setValue() that throws does not leave the fields without their
    // handlers.
    const auto unmute = [&muted] {
        for (Muted& m : muted) {
            m.field.onChange = std::move(m.onChange);
            m.field.onValidate = std::move(m.onValidate);
        }
    };
    try {
        for (int i = 0; i < dataset_.fieldCount() && i < values_.size(); ++i) {
            Field& field = dataset_.field(i);
            if (field.isCalculated() || &field == key || field.type() == FieldType::AutoInc)
                continue;
            field.setValue(values_.at(i));
        }
    } catch (...) {
        unmute();
        throw;
    }
    unmute();
}

} // namespace db
