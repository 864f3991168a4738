#pragma once

#include "platform/ui/fieldlink.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

// Combo box whose list comes from another dataset: the rows of the list
// source's dataset, shown by listField, identified by keyField. The bound
// field holds the key; the box shows the list text of the row with that key
// (nothing when no row has it). Choosing a row writes its key at once.
//
// Bound to a lookup field, the box takes the list dataset, key and list
// field from the field's definition and writes the key into the data field
// the lookup is keyed by.
//
// The list is read again whenever the list dataset's rows change. It is read
// without moving the list dataset's cursor.
class DbLookupComboBox : public QComboBox, public DataAware {
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }

    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return listSource_; }
    // "Id"; one field.
    void setKeyField(const QString& name);
    const QString& keyField() const { return keyField_; }
    // "Nazwa", or "Nazwa;Miasto" to show several fields joined by a blank.
    void setListField(const QString& names);
    const QString& listField() const { return listField_; }

    // The key of the chosen row (a null QVariant for none).
    QVariant keyValue() const;
    // Reads the list again.
    void reloadList();

private:
    void fillList();
    void showField();
    void chosen(int index);
    db::Dataset* listDataset() const;
    db::Field* keyTarget() const;
    void watch(db::DataSource* source);

    QPointer<db::DataSource> listSource_;
    db::DataSource* ownListSource_ = nullptr;
    QString keyField_;
    QString listField_;
    bool loading_ = false;
    QList<QMetaObject::Connection> listConnections_;
};

} // namespace ui
