#pragma once

#include "platform/ui/button.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// Small builders of the controls every form makes the same way, so that a
// form's constructor reads as the list of its controls. Each control gets its
// given name as objectName, which tests and the form storage look it up by.
namespace ui {

class Form;

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QCheckBox* checkBox(
    QWidget* parent, const char* name, const QString& caption, bool checked = false);
QRadioButton* radio(
    QWidget* parent, const char* name, const QString& caption, bool checked = false);
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {});
// An edit for a short number: wide enough for a few digits, no wider.
QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text);
// A caption shown as plain text: "&" and "<" are the user's characters.
QLabel* label(QWidget* parent, const QString& caption);
// Caption, edit and unit text (none when empty) on one line, the rest of the
// line empty.
QHBoxLayout* editRow(
    QWidget* parent, const QString& caption, QWidget* edit, const QString& unit = {});
// A pair of small auto-repeating arrow buttons stacked beside an edit; they
// take no focus, so the edit keeps it while the user clicks.
QWidget* spinButtons(QWidget* parent, QToolButton*& up, QToolButton*& down, const char* upName,
    const char* downName);
// The "..." button beside an edit that opens a chooser.
QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& hint);

// The button row at the bottom right of a dialog: `ok` "&Zatwierdź" (modal
// result Yes) is the default button for Enter, `cancel` "&Anuluj" (modal
// result Cancel) the cancel button for Escape. Both are as wide as the wider
// caption needs.
QHBoxLayout* okCancelRow(Form& form, Button*& ok, Button*& cancel, const char* okName = "btnOK",
    const char* cancelName = "btnAnuluj");

// A framed group of radio items whose state is the index of its checked item,
// -1 when none; the items fill `columns` columns row by row.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(
        const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const;
    // An index outside the items unchecks every item.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QString itemText(int index) const;
    QRadioButton* button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

private:
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
};

} // namespace ui
