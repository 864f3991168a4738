/*
 * Ties Qt input widgets to one field of a dataset through the link_ that comes with DataAware. The
 * constructors give link_ callbacks that load the widget from the field and, except in the label,
 * write the widget's content back. User input first marks the link modified; the later commit runs
 * link_.updateRecord() inside commitGuarded(), which turns an exception into a message and a false
 * result. Loading must not look like typing, so the controls listen to signals that Qt sends for
 * user actions, or raise loading_ while they fill themselves.
 */
#include "platform/ui/dbcontrols.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace ui {

namespace {

// Runs a commit; an error of the field is reported and the focus goes back
// to the control once the focus change in progress has settled.
template <class F> bool commitGuarded(QWidget* control, F&& write)
{
    // Callers run inside Qt event handlers and slots, so the exception stops here. The result lets
    // a caller skip its follow-up, as DbRadioGroup::clicked() does with its signal.
    try {
        write();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        // The control is also the timer's context object, so the call is dropped if the control is
        // destroyed before it fires.
        QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
        return false;
    }
}

// Compares whole items and does not trim them: "True;Yes" matches "yes", but "True; Yes" does not,
// because the second item keeps its leading blank.
bool containsText(const QString& list, const QString& text)
{
    const QStringList items = list.split(QLatin1Char(';'));
    for (const QString& item : items)
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "1;T" gives "1"; a list without a semicolon is returned whole.
QString firstOf(const QString& list)
{
    return list.section(QLatin1Char(';'), 0, 0);
}

// How many characters a control typing into `f` may take: a text field's
// width, so that nothing typed is cut at posting without a word; 0 for any
// other field.
int textLimit(const db::Field& f)
{
    return db::isTextType(f.type()) && f.size() > 0 ? f.size() : 0;
}

} // namespace

DbEdit::DbEdit(QWidget* parent)
    : MaskEdit(parent)
    , DataAware(this)
{
    link_.onDataChange = [this] { showField(); };
    link_.onStateChange = [this] { QLineEdit::setReadOnly(!link_.acceptsTyping()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = link_.field())
            f->setText(value());
    };
    // textEdited comes from typing and not from a programmatic setText(), so loading a row does
    // not mark the link modified.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!link_.isModified())
            link_.modified();
    });
    connect(this, &MaskEdit::valueCommitted, this, [this] { commit(); });
}

void DbEdit::showField()
{
    db::Field* f = link_.field();
    // Mask and length are set up on the first load with a field, not on every scroll. A mask
    // already present on the edit wins over the field's mask.
    if (f && !fieldMaskApplied_) {
        ownMask_ = !editMask().isEmpty();
        if (!ownMask_ && !f->editMask().isEmpty())
            setEditMask(f->editMask());
        // The length limit is for plain text; under a mask the mask decides how many characters
        // fit.
        if (editMask().isEmpty() && textLimit(*f) > 0)
            setMaxLength(textLimit(*f));
        fieldMaskApplied_ = true;
    } else if (!f) {
        fieldMaskApplied_ = false;
    }
    if (!f) {
        setValue(QString());
        return;
    }
    // The edit text is for changing the value, so it needs both the focus and a field that can be
    // modified. Otherwise the formatted display text is shown.
    const QString shown = hasFocus() && link_.canModify() ? f->editText() : f->displayText();
    // An unchanged text is not set again, since that would move the cursor and drop the selection
    // during a mere reload.
    if (shown != value() || isEdited()) {
        setValue(shown);
        // A stored value reads from its start: a text longer than the edit
        // (a tax office's name and address) must not show its end alone.
        if (!hasFocus())
            setCursorPosition(0);
    }
}

void DbEdit::commit()
{
    if (!link_.isModified())
        return;
    commitGuarded(this, [this] { link_.updateRecord(); });
}

// Qt has already moved the focus when this runs, so hasFocus() is true inside showField() and it
// picks the edit text.
void DbEdit::focusInEvent(QFocusEvent* event)
{
    // The edit text first, so that the edit's own focus handling (select all
    // on Tab) works on the text the user will change.
    if (!link_.isModified() && link_.canModify())
        showField();
    // Shown from its start while away, a plain text is entered at its end
    // again, unless a click chose the place (a masked edit keeps its own rule).
    if (event->reason() != Qt::MouseFocusReason && inputMask().isEmpty() && !hasSelectedText())
        setCursorPosition(static_cast<int>(text().size()));
    MaskEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handler goes first, so that a commit it triggers is finished before isModified() is
    // asked. With nothing pending the edit switches back to the display text; a pending change
    // keeps the text as typed.
    MaskEdit::focusOutEvent(event);
    if (!link_.isModified())
        showField();
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    // The first Escape takes back the pending change and is accepted here, so it does not travel
    // on and close a surrounding dialog. With nothing pending, Escape goes the normal way.
    if (event->key() == Qt::Key_Escape && link_.isModified()) {
        link_.reset();
        selectAll();
        event->accept();
        return;
    }
    MaskEdit::keyPressEvent(event);
}

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , DataAware(this)
{
    // Tab leaves the memo instead of inserting a tab character, and leaving is what commits the
    // text.
    setTabChangesFocus(true);
    link_.onDataChange = [this] {
        // setPlainText() emits textChanged just as typing does; loading_ tells the two apart in
        // the handler below.
        const QScopedValueRollback loading(loading_, true);
        db::Field* f = link_.field();
        QString text = f ? f->asString() : QString();
        // toPlainText() separates lines with "\n". Without this step a stored "a\r\nb" would
        // differ from the same text on screen and be reloaded on every data change, losing the
        // cursor position.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (text != toPlainText())
            setPlainText(text);
    };
    link_.onStateChange = [this] { QPlainTextEdit::setReadOnly(!link_.acceptsTyping()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = link_.field())
            f->setAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_ && !link_.isModified())
            link_.modified();
    });
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    // The memo has no Enter commit, since Enter starts a new line, so a pending text is written
    // when the focus leaves.
    QPlainTextEdit::focusOutEvent(event);
    if (link_.isModified())
        commitGuarded(this, [this] { link_.updateRecord(); });
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && link_.isModified()) {
        link_.reset();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

DbText::DbText(QWidget* parent)
    : QLabel(parent)
    , DataAware(this)
{
    link_.onDataChange = [this] {
        db::Field* f = link_.field();
        setText(f ? f->displayText() : QString());
    };
}

DbCheckBox::DbCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
    , DataAware(this)
{
    link_.onDataChange = [this] { showField(); };
    // Reads isChecked() at the time of the commit. With valueChecked_ "1;T" a ticked box stores
    // "1" in a field that is not Boolean.
    link_.onUpdateData = [this] {
        db::Field* f = link_.field();
        if (!f)
            return;
        if (f->type() == db::FieldType::Boolean)
            f->setAsBoolean(isChecked());
        else
            f->setAsString(firstOf(isChecked() ? valueChecked_ : valueUnchecked_));
    };
}

void DbCheckBox::setValueChecked(const QString& values)
{
    valueChecked_ = values;
    showField();
}

void DbCheckBox::setValueUnchecked(const QString& values)
{
    valueUnchecked_ = values;
    showField();
}

// A missing or null field shows as unchecked. setChecked() does not pass through nextCheckState(),
// so showing a row never writes to the field.
void DbCheckBox::showField()
{
    db::Field* f = link_.field();
    bool on = false;
    if (f && !f->isNull())
        on = f->type() == db::FieldType::Boolean ? f->asBoolean()
                                                 : containsText(valueChecked_, f->asString());
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    // The click only counts when the field can take it.
    if (!link_.modified())
        return;
    // The box must flip before the commit, because the update callback stores what isChecked()
    // says at that moment.
    QCheckBox::nextCheckState();
    commitGuarded(this, [this] { link_.updateRecord(); });
}

DbComboBox::DbComboBox(QWidget* parent)
    : QComboBox(parent)
    , DataAware(this)
{
    link_.onDataChange = [this] { showField(); };
    // A choose-only combo has no line edit, hence the test before switching read-only.
    link_.onStateChange = [this] {
        if (QLineEdit* edit = lineEdit())
            edit->setReadOnly(!link_.canModify());
    };
    link_.onUpdateData = [this] {
        if (db::Field* f = link_.field())
            f->setAsString(currentValue());
    };
    // activated is sent for a choice by the user, not for setCurrentIndex(), so showField() does
    // not start a commit.
    connect(this, &QComboBox::activated, this, [this] { chosen(); });
}

void DbComboBox::setItems(const QStringList& items)
{
    {
        // Filling an empty combo can make its first item current. showField() afterwards puts back
        // the item that belongs to the field.
        const QScopedValueRollback loading(loading_, true);
        clear();
        addItems(items);
    }
    showField();
}

QStringList DbComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void DbComboBox::setValues(const QStringList& values)
{
    values_ = values;
    showField();
}

void DbComboBox::setStyle(Style style)
{
    // The line edit exists only while the combo is editable, so its signals can be connected only
    // after this call.
    setEditable(style == Style::DropDown);
    if (QLineEdit* edit = lineEdit()) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!link_.isModified())
                link_.modified();
        });
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (link_.isModified())
                commitGuarded(this, [this] { link_.updateRecord(); });
        });
    }
    showField();
}

// With items "Yes", "No" and values "1", "0", choosing the second item gives "0". In an editable
// combo a typed "Maybe" matches no current item and is returned as typed. An item beyond the end
// of values_ gives an empty string.
QString DbComboBox::currentValue() const
{
    if (!values_.isEmpty()) {
        const int i = currentIndex();
        if (isEditable() && (i < 0 || itemText(i) != currentText()))
            return currentText();
        return i >= 0 ? values_.value(i) : QString();
    }
    return currentText();
}

void DbComboBox::showField()
{
    const QScopedValueRollback loading(loading_, true);
    db::Field* f = link_.field();
    const QString text = f ? f->asString() : QString();
    int index = -1;
    // Stored values must match exactly, including case, while MatchFixedString finds item texts
    // without regard to case.
    if (!values_.isEmpty())
        index = static_cast<int>(values_.indexOf(text));
    else
        index = findText(text, Qt::MatchFixedString);
    // A null field selects nothing, even if an item or value happens to equal the text that
    // asString() gives for null.
    if (!f || f->isNull())
        index = -1;
    setCurrentIndex(index);
    if (QLineEdit* edit = lineEdit(); edit && f && textLimit(*f) > 0)
        edit->setMaxLength(textLimit(*f));
    // An editable combo can still show a text that is not in the list; a choose-only one then
    // shows no choice.
    if (isEditable())
        setEditText(index >= 0 ? itemText(index) : text);
}

void DbComboBox::chosen()
{
    if (loading_)
        return;
    if (!link_.modified())
        return;
    commitGuarded(this, [this] { link_.updateRecord(); });
}

void DbComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down list also takes the focus away. The commit waits while the list is
    // visible, because the user is still choosing.
    if (link_.isModified() && !(view() && view()->isVisible()))
        commitGuarded(this, [this] { link_.updateRecord(); });
}

DbRadioGroup::DbRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
    , DataAware(this)
    , group_(new QButtonGroup(this))
    , grid_(new QGridLayout(this))
{
    group_->setExclusive(true);
    link_.onDataChange = [this] { showField(); };
    link_.onUpdateData = [this] {
        db::Field* f = link_.field();
        // With no button checked the field keeps its value instead of being overwritten.
        const int i = itemIndex();
        if (!f || i < 0)
            return;
        // The ampersand only marks the shortcut key: a caption "&Yes" is stored as "Yes", and
        // showField() strips it the same way when comparing.
        f->setAsString(
            values_.isEmpty() ? button(i)->text().remove(QLatin1Char('&')) : values_.value(i));
    };
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { clicked(id); });
}

void DbRadioGroup::setItems(const QStringList& items)
{
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), this);
        // The button id is the item's position. itemIndex(), button() and the lookup in values_
        // all rely on this.
        group_->addButton(radio, static_cast<int>(i));
    }
    layoutButtons();
    showField();
}

QStringList DbRadioGroup::items() const
{
    QStringList out;
    for (QAbstractButton* b : group_->buttons())
        out << b->text();
    return out;
}

void DbRadioGroup::setValues(const QStringList& values)
{
    values_ = values;
    showField();
}

void DbRadioGroup::setColumns(int columns)
{
    // At least one column, since layoutButtons() divides by columns_.
    columns_ = qMax(1, columns);
    layoutButtons();
}

void DbRadioGroup::layoutButtons()
{
    const QList<QAbstractButton*> buttons = group_->buttons();
    // Rounds up and fills column by column: 5 buttons in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so button 3 lands in row 0 of column 1.
    const int rows = static_cast<int>((buttons.size() + columns_ - 1) / columns_);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        grid_->addWidget(buttons.at(i), static_cast<int>(i) % qMax(1, rows),
            static_cast<int>(i) / qMax(1, rows));
}

QAbstractButton* DbRadioGroup::button(int index) const
{
    return group_->button(index);
}

int DbRadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void DbRadioGroup::setItemIndex(int index)
{
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // for the moment; otherwise index -1 could not clear the choice.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(group_->id(b) == index);
    group_->setExclusive(true);
}

void DbRadioGroup::showField()
{
    db::Field* f = link_.field();
    // Stays -1 for a null field or a text that fits no item, which leaves the group without a
    // checked button.
    int index = -1;
    if (f && !f->isNull()) {
        const QString text = f->asString();
        if (!values_.isEmpty()) {
            index = static_cast<int>(values_.indexOf(text));
        } else {
            const QStringList captions = items();
            for (qsizetype i = 0; i < captions.size() && index < 0; ++i)
                if (QString(captions.at(i)).remove(QLatin1Char('&')) == text)
                    index = static_cast<int>(i);
        }
    }
    setItemIndex(index);
}

void DbRadioGroup::clicked(int index)
{
    if (!link_.modified())
        return;
    // Sets the clicked button once more after modified(), so that the update callback reads this
    // click even if the buttons were reloaded in between.
    setItemIndex(index);
    // itemClicked goes out after a successful write, so its receivers find the new value in the
    // field; a refused value sends no signal.
    if (commitGuarded(this, [this] { link_.updateRecord(); }))
        emit itemClicked(index);
}

} // namespace ui
