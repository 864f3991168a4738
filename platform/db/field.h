#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>

#include "platform/db/schema.h"
#include "platform/sys/currency.h"

namespace db {

class Dataset;

enum class FieldKind {
    // A column of the dataset's rows.
    Data,
    // Set by the dataset's onCalcFields for every row it shows.
    Calculated,
    // Read from another dataset: the row whose lookupKeyFields equal this row's
    // keyFields gives lookupResultField.
    Lookup,
};

// The definition of a field: the data fields of a dataset come from its table
// or query; calculated and lookup fields, and the structure of a memory
// dataset, are added by the program before opening (Dataset::addField).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
    FieldKind kind = FieldKind::Data;

    // Lookup fields: "PRAC_ID" (or "A;B") of this dataset, looked up in
    // lookupDataset's lookupKeyFields ("Id"), giving lookupResultField.
    QString keyFields;
    Dataset* lookupDataset = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;

    static FieldDef data(const QString& name, FieldType type, int size = 0);
    static FieldDef calculated(const QString& name, FieldType type, int size = 0);
    static FieldDef lookup(const QString& name, FieldType type, const QString& keyFields,
        Dataset* lookupDataset, const QString& lookupKeyFields, const QString& lookupResultField,
        int size = 0);
};

// A field of a dataset, read and written by name or index. A field always
// works on the dataset's active record: the current row in browse state, the
// row being edited in edit and insert states, the row being calculated in
// onCalcFields and the row being tested in onFilterRecord. Fields are owned by
// their dataset. Fields added with addField live as long as the dataset; the
// other data fields are made at the first open and stay valid (keeping their
// properties and handlers) across close and re-open, unless a re-open no
// longer has a column of that name.
//
// Values: a null value reads as an invalid QVariant from value(), as "" / 0 /
// 0.0 / invalid date / false from the typed readers. value() gives QString for
// String and Memo, int for Integer, SmallInt and AutoInc, qint64 for LargeInt,
// double for Float and Money, bool, QDate, QTime, QDateTime, QByteArray.
// asString() writes numbers and dates the Polish way ("1234,5", "31-12-2004").
//
// Writing is allowed in edit and insert states (and for calculated and lookup
// fields inside onCalcFields); otherwise DatabaseError. A value is converted to
// the field's type (ConversionError naming the field and the value when it does
// not convert: "abc" for an integer, "2023-02-30" for a date). A text longer
// than the field's size is cut to size and an empty text is stored as null (the
// stored data knows no empty text apart from null). Then onValidate runs (seeing the new value;
// when it throws, the old value is restored and the error propagates), then onChange.
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset& dataset() const { return *dataset_; }
    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    FieldKind kind() const { return def_.kind; }
    bool isCalculated() const { return def_.kind != FieldKind::Data; }
    const FieldDef& def() const { return def_; }
    // Position among the dataset's fields.
    int index() const { return index_; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    // The stored double rounded half-to-even to four places.
    sys::Currency asCurrency() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // A null QVariant clears the field.
    void setValue(const QVariant& value);
    void setAsString(const QString& value);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsCurrency(sys::Currency value);
    void setAsDate(const QDate& value);
    void setAsTime(const QTime& value);
    void setAsDateTime(const QDateTime& value);
    void setAsBoolean(bool value);
    void clear();

    // The value of this field before the current edit began (null for a row
    // being inserted); in browse state the same as value().
    QVariant oldValue() const;

    // The text a control shows: onGetText's answer when set; otherwise the
    // value formatted by displayFormat when set; otherwise asString().
    QString displayText() const;
    // The text an editor starts from: onGetText(false) when set, else asString().
    QString editText() const;
    // Sets the value from text typed by the user: through onSetText when set,
    // else setAsString.
    void setText(const QString& text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isRequired() const { return def_.required; }
    void setRequired(bool required) { def_.required = required; }
    // Given to the field of every new row before onNewRecord runs.
    const QVariant& defaultValue() const { return defaultValue_; }
    void setDefaultValue(const QVariant& value) { defaultValue_ = value; }

    // Presentation, read by data-aware controls and grids.
    QString displayLabel() const { return displayLabel_.isEmpty() ? def_.name : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    int displayWidth() const { return displayWidth_; }
    void setDisplayWidth(int characters) { displayWidth_ = characters; }
    // A number picture as sys::formatFloat reads it ("###,##0.00 zł"); for a
    // logical field the texts of true and false ("Tak;Nie").
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    const QString& editFormat() const { return editFormat_; }
    void setEditFormat(const QString& format) { editFormat_ = format; }
    const QString& editMask() const { return editMask_; }
    void setEditMask(const QString& mask) { editMask_ = mask; }

    // Handlers: onChange after a value is set, onValidate before it is kept (see
    // above); onGetText and onSetText stand in for the display and edit text.
    std::function<void(Field&)> onChange;
    std::function<void(Field&)> onValidate;
    // (field, displayText): displayText true for display, false for editing.
    std::function<QString(const Field&, bool)> onGetText;
    std::function<void(Field&, const QString&)> onSetText;

private:
    friend class Dataset;
    Field(Dataset* dataset, const FieldDef& def, int index);

    QVariant convert(const QVariant& value) const;

    Dataset* dataset_;
    FieldDef def_;
    int index_;
    // Slot in the row's data values (data fields) or calculated values.
    int slot_ = -1;
    bool readOnly_ = false;
    bool visible_ = true;
    bool persistent_ = false;
    int displayWidth_ = 0;
    QVariant defaultValue_;
    QString displayLabel_;
    QString displayFormat_;
    QString editFormat_;
    QString editMask_;
};

// Converts a value to the storage form of a field type (see Field); throws
// ConversionError naming `fieldName` when it does not convert.
QVariant convertValue(const QVariant& value, FieldType type, int size, const QString& fieldName);

} // namespace db
