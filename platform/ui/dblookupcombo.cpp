/*
 * Fills a combo box from the rows of a list dataset and keeps its chosen entry in step with a
 * bound field. Field changes arrive through link_ and list changes through the connections made in
 * watch(); both end in showField(), which picks the entry by key. A user's choice goes the other
 * way: chosen() has link_ update the record, and onUpdateData writes keyValue() into keyTarget().
 */
#include "platform/ui/dblookupcombo.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

#include <QScopedValueRollback>

namespace ui {

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , DataAware(this)
{
    setEditable(false);
    link_.onDataChange = [this] {
        // A lookup field brings its own list; follow it once the field is known.
        db::Field* f = link_.field();
        // The list is taken from the definition only while no list source was set, and replaced
        // only when the definition's dataset differs from the one in use, so ordinary data changes
        // do not rebuild it.
        if (f && f->kind() == db::FieldKind::Lookup && !listSource_ && f->def().lookupDataset
            && (!ownListSource_ || ownListSource_->dataset() != f->def().lookupDataset)) {
            delete ownListSource_;
            ownListSource_ = new db::DataSource(f->def().lookupDataset, this);
            keyField_ = f->def().lookupKeyFields;
            listField_ = f->def().lookupResultField;
            // watch() reads the list at once, so both field names must be set before it.
            watch(ownListSource_);
        }
        showField();
    };
    link_.onUpdateData = [this] {
        if (db::Field* target = keyTarget())
            target->setValue(keyValue());
    };
    // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so showField()
    // does not write back to the field.
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void DbLookupComboBox::setListSource(db::DataSource* source)
{
    listSource_ = source;
    watch(source);
}

void DbLookupComboBox::watch(db::DataSource* source)
{
    for (const auto& c : listConnections_)
        disconnect(c);
    listConnections_.clear();
    if (source) {
        listConnections_ << connect(
            source, &db::DataSource::layoutChanged, this, [this] { reloadList(); });
        listConnections_ << connect(
            source, &db::DataSource::rowsChanged, this, [this] { reloadList(); });
        listConnections_ << connect(
            source, &db::DataSource::stateChanged, this, [this] { reloadList(); });
    }
    reloadList();
}

void DbLookupComboBox::setKeyField(const QString& name)
{
    keyField_ = name;
    reloadList();
}

void DbLookupComboBox::setListField(const QString& names)
{
    listField_ = names;
    reloadList();
}

db::Dataset* DbLookupComboBox::listDataset() const
{
    if (listSource_)
        return listSource_->dataset();
    return ownListSource_ ? ownListSource_->dataset() : nullptr;
}

// For a lookup field this is the data field holding the key, in the same dataset; reading and
// writing both go through it.
db::Field* DbLookupComboBox::keyTarget() const
{
    db::Field* f = link_.field();
    if (f && f->kind() == db::FieldKind::Lookup)
        return f->dataset().findField(f->def().keyFields);
    return f;
}

void DbLookupComboBox::reloadList()
{
    fillList();
    showField();
}

void DbLookupComboBox::fillList()
{
    const QScopedValueRollback loading(loading_, true);
    clear();
    db::Dataset* ds = listDataset();
    if (ds && ds->isActive() && !keyField_.isEmpty()) {
        db::Field* key = ds->findField(keyField_);
        QList<db::Field*> shown;
        for (const QString& name : listField_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (db::Field* f = ds->findField(name.trimmed()))
                shown << f;
        if (key && !shown.isEmpty()) {
            const int rows = ds->rowCount();
            for (int r = 0; r < rows; ++r) {
                QStringList parts;
                for (db::Field* f : shown)
                    parts << ds->displayTextAt(r, f->index());
                // The key travels as item data; keyValue() and showField() rely on it.
                addItem(parts.join(QLatin1Char(' ')), ds->valueAt(r, key->index()));
            }
        }
    }
}

QVariant DbLookupComboBox::keyValue() const
{
    const int i = currentIndex();
    return i >= 0 ? itemData(i) : QVariant();
}

void DbLookupComboBox::showField()
{
    const QScopedValueRollback loading(loading_, true);
    db::Field* target = keyTarget();
    int index = -1;
    if (target && !target->isNull()) {
        // Keys are compared as text, so an integer 5 matches a stored "5". With duplicate keys the
        // first row wins; a null or unknown key leaves index -1, an empty box.
        const QString key = target->asString();
        for (int i = 0; i < count() && index < 0; ++i)
            if (itemData(i).toString() == key)
                index = i;
    }
    setCurrentIndex(index);
}

void DbLookupComboBox::chosen(int)
{
    if (loading_ || !link_.modified())
        return;
    try {
        link_.updateRecord();
    } catch (...) {
        // The exception ends here because it must not reach Qt's event loop; the link is reset
        // after the error was handled.
        handleException(std::current_exception());
        link_.reset();
    }
}

} // namespace ui
