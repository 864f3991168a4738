#pragma once

#include "platform/db/datasource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace db {
class Dataset;
class Field;
} // namespace db

namespace ui {

// The tie between one data-aware control and one field of a data source's
// dataset: the control shows the field of
// the current row and writes what the user changed back into it.
//
// The control sets the three callbacks. onDataChange runs whenever the
// field's value may differ from what the control shows: the dataset opened,
// scrolled, refreshed, posted, cancelled, or this field was set. onUpdateData
// writes the control's pending value into the field; it runs when the
// control commits (leaving it, Enter, a click) and before the dataset posts.
// onStateChange runs when whether the control may change the field changes.
//
// Typing in a control calls modified(): the dataset enters edit state
// (when the data source allows auto edit) and the value is pending until
// the next updateRecord().
class FieldLink : public QObject {
    Q_OBJECT

public:
    explicit FieldLink(QWidget* control);
    ~FieldLink() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The dataset when the source has one, else nullptr.
    db::Dataset* dataset() const;
    // The bound field while the dataset is open and has it, else nullptr.
    db::Field* field() const;
    bool isActive() const { return field() != nullptr; }
    // The dataset is in edit or insert state.
    bool isEditing() const;
    // The field can be changed: open dataset that can modify, field not read-only, control not
    // read-only.
    bool canModify() const;
    // The user may type into the control: the field can be changed and the
    // dataset is editing or the source allows auto edit.
    bool acceptsTyping() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // Puts the dataset into edit state when it is browsing and the source
    // allows auto edit; true when it is (now) editing and the field can be changed.
    bool edit();
    // The user changed the control's value: starts editing, marks it pending.
    // False when the field cannot be changed (the control should show the field again).
    bool modified();
    bool isModified() const { return modified_; }
    // Writes a pending value into the field through onUpdateData. Errors of
    // the field (conversion, validation) propagate; the value stays pending.
    void updateRecord();
    // Writes a pending value into the field and leaves it pending, without
    // showing the field again, so that a value can follow the typing; the
    // next updateRecord() writes it once more and shows it. Errors propagate.
    void writePending();
    // Discards a pending value and shows the field again.
    void reset();

    std::function<void()> onDataChange;
    std::function<void()> onUpdateData;
    std::function<void()> onStateChange;

private:
    void connectSource();
    void resolveField();
    void dataChanged(db::Field* field);
    void sourceStateChanged();
    void refreshControl();

    QWidget* control_;
    QPointer<db::DataSource> source_;
    QString fieldName_;
    db::Field* field_ = nullptr;
    bool readOnly_ = false;
    bool modified_ = false;
    bool updating_ = false;
    bool entering_ = false;
    QList<QMetaObject::Connection> connections_;
};

// What every data-aware control offers of its link: the control passes
// itself, and its own code reaches the link as link_.
class DataAware {
public:
    explicit DataAware(QWidget* control)
        : link_(control)
    {
    }

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }
    FieldLink& link() { return link_; }

protected:
    FieldLink link_;
};

} // namespace ui
