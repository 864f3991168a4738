#pragma once

#include "platform/ui/fieldlink.h"
#include "platform/ui/maskedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace ui {

// Data-aware controls. Each is bound to a data source and a field name
// (setDataSource, setDataField) and behaves alike:
//   - the control shows the field of the current row, again after every
//     scroll, refresh, post, cancel and change of the field;
//   - changing the control puts the dataset into edit state (when the data
//     source allows auto edit); the value goes into the field when the
//     control commits (leaving it, Enter, a click or selection) and before
//     the dataset posts;
//   - a closed or read-only dataset, a read-only field, or setReadOnly(true)
//     makes the control read-only;
//   - an error of the field on commit (a text that does not convert, a
//     validate handler that refuses) is reported through handleException()
//     and the focus stays in the control.

// Single-line edit. The field's edit mask applies unless the edit has one of
// its own; a text field's size is the maximum length. Shows the field's
// display text, and its edit text while focused and editable.
class DbEdit : public MaskEdit, public DataAware {
    Q_OBJECT

public:
    explicit DbEdit(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }
    bool isReadOnly() const { return QLineEdit::isReadOnly(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void commit();

    bool ownMask_ = false;
    bool fieldMaskApplied_ = false;
};

// Multi-line text (memo) field.
class DbMemo : public QPlainTextEdit, public DataAware {
    Q_OBJECT

public:
    explicit DbMemo(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }
    bool isReadOnly() const { return QPlainTextEdit::isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loading_ = false;
};

// Label showing the field's display text.
class DbText : public QLabel, public DataAware {
    Q_OBJECT

public:
    explicit DbText(QWidget* parent = nullptr);
};

// Check box. A Boolean field is checked when true. Any other field is
// checked when its text is one of valueChecked (";"-separated, compared
// without case; default "True") and unchecked otherwise; checking stores the
// first of valueChecked, unchecking the first of valueUnchecked (default
// "False"). A click writes the field at once.
class DbCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT

public:
    explicit DbCheckBox(const QString& caption = {}, QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }

    void setValueChecked(const QString& values);
    const QString& valueChecked() const { return valueChecked_; }
    void setValueUnchecked(const QString& values);
    const QString& valueUnchecked() const { return valueUnchecked_; }

protected:
    void nextCheckState() override;

private:
    void showField();

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

// Combo box of fixed items. Without values the field stores the item's text;
// with values (one per item) the field stores the value of the chosen item
// and shows the item whose value it holds. Editable (drop-down) or choose
// only (drop-down list, the default); editable, it takes no more characters
// than a text field holds, as DbEdit does. A choice writes the field at once.
class DbComboBox : public QComboBox, public DataAware {
    Q_OBJECT

public:
    enum class Style { DropDown, DropDownList };

    explicit DbComboBox(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }

    void setItems(const QStringList& items);
    QStringList items() const;
    void setValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    void setStyle(Style style);
    Style style() const { return isEditable() ? Style::DropDown : Style::DropDownList; }
    // The value the field gets for the current choice.
    QString currentValue() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void chosen();

    QStringList values_;
    bool loading_ = false;
};

// Group of radio buttons, one per item. Without values the field stores the
// item's caption; with values the value of the chosen item. A field holding
// none of them checks no button. A click writes the field at once.
class DbRadioGroup : public QGroupBox, public DataAware {
    Q_OBJECT

public:
    explicit DbRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }

    void setItems(const QStringList& items);
    QStringList items() const;
    void setValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    void setColumns(int columns);
    // The checked item, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    QAbstractButton* button(int index) const;

signals:
    void itemClicked(int index);

private:
    void showField();
    void clicked(int index);
    void layoutButtons();

    QStringList values_;
    QButtonGroup* group_;
    QGridLayout* grid_;
    int columns_ = 1;
};

} // namespace ui
