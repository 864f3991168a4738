/*
 * Builds ordinary Qt controls and rows of controls and hands them back as raw pointers, with the
 * given parent widget as owner. Controls that take a name pass through named(), so the object name
 * is set before the caller sees them. The row builders return a layout without a parent, which the
 * caller has to add to a layout of its own. RadioGroup keeps a button's position in buttons_ equal
 * to its id in group_, and its index methods depend on that.
 */
#include "platform/ui/formkit.h"

#include "platform/ui/form.h"
#include "platform/ui/hint.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setChecked(checked);
    return box;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* button = named(new QRadioButton(caption, parent), name);
    button->setChecked(checked);
    return button;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLineEdit(text, parent), name);
}

QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = lineEdit(parent, name, text);
    // The width is worked out from the font at this moment: with digits 7 pixels wide the edit
    // gets 6 * 7 + 12 = 54. It is fixed, so a later font change does not adjust it.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return edit;
}

QLabel* label(QWidget* parent, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    text->setTextFormat(Qt::PlainText);
    return text;
}

QHBoxLayout* editRow(QWidget* parent, const QString& caption, QWidget* edit, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label(parent, caption));
    row->addWidget(edit);
    if (!unit.isEmpty())
        row->addWidget(label(parent, unit));
    row->addStretch();
    return row;
}

QWidget* spinButtons(
    QWidget* parent, QToolButton*& up, QToolButton*& down, const char* upName, const char* downName)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both references are filled before the loop, which reads the buttons back through them.
    up = named(new QToolButton(box), upName);
    down = named(new QToolButton(box), downName);
    for (QToolButton* button : {up, down}) {
        button->setAutoRepeat(true);
        button->setFixedSize(button->sizeHint().width(), 11);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    return box;
}

QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    setHint(button, hint);
    return button;
}

QHBoxLayout* okCancelRow(
    Form& form, Button*& ok, Button*& cancel, const char* okName, const char* cancelName)
{
    ok = named(new Button(QStringLiteral("&Zatwierdź"), &form, ModalResult::Yes), okName);
    cancel = named(new Button(QStringLiteral("&Anuluj"), &form, ModalResult::Cancel), cancelName);
    // The text is measured without its ampersand, which takes no room on the button. A text 60
    // pixels wide gives both buttons a minimum width of 100.
    for (Button* button : {ok, cancel})
        button->setMinimumWidth(
            button->fontMetrics().horizontalAdvance(QStringLiteral("Zatwierdź")) + 40);
    form.setDefaultButton(ok);
    form.setCancelButton(cancel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

RadioGroup::RadioGroup(
    const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        // The item index serves as the button's id, which is what itemIndex() gets back from
        // checkedId().
        group_.addButton(button, i);
        buttons_.push_back(button);
        // Item 3 of a two-column group lands in row 3 / 2 = 1, column 3 % 2 = 1. As the divisor,
        // columns must be at least 1.
        layout->addWidget(button, i / columns, i % columns);
    }
    // The empty column after the items takes the spare width and keeps the items together at the
    // left.
    layout->setColumnStretch(columns, 1);
}

int RadioGroup::itemIndex() const
{
    return group_.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        buttons_.at(static_cast<size_t>(index))->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked item.
    group_.setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_.setExclusive(true);
}

QString RadioGroup::itemText(int index) const
{
    // Unlike setItemIndex(), this throws std::out_of_range for an index outside the items.
    return buttons_.at(static_cast<size_t>(index))->text();
}

} // namespace ui
