#include "platform/ui/maskedit.h"

#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>

namespace ui {

namespace {

class CaseValidator : public QValidator {
public:
    CaseValidator(CharCase charCase, QObject* parent)
        : QValidator(parent)
        , charCase_(charCase)
    {
    }
    State validate(QString& input, int&) const override
    {
        input = charCase_ == CharCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    CharCase charCase_;
};

// Qt leaves the cursor where a click fell; past the empty places of a mask
// (the end of "__-__-____", as a user clicks into an empty date anywhere)
// no key would reach the text any more, so the cursor goes to the first
// empty place, where the next key goes.
class FirstEmptyPlaceOnClick : public QObject {
public:
    explicit FirstEmptyPlaceOnClick(MaskEdit* edit)
        : QObject(edit)
        , edit_(edit)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The press has placed the cursor; the release moves it no more.
        if (watched == edit_ && event->type() == QEvent::MouseButtonRelease)
            edit_->toFirstEmptyPlace();
        return QObject::eventFilter(watched, event);
    }

private:
    MaskEdit* edit_;
};

} // namespace

MaskEdit::MaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    new FirstEmptyPlaceOnClick(this);
    // QLineEdit's own modified flag is reset by a validator that changes
    // the text (the case option), so the edit keeps its own.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (edited_ && validateEdit()) {
            valueOnEntry_ = value();
            edited_ = false;
            emit valueCommitted();
        }
    });
}

QString MaskEdit::invalidInputText()
{
    return QStringLiteral("Nieprawidłowa wartość. Naciśnij Esc, aby porzucić zmiany.");
}

void MaskEdit::setEditMask(const QString& mask)
{
    const QString current = value();
    mask_ = EditMask(mask);
    setInputMask(mask_.isEmpty() ? QString() : mask_.qtInputMask());
    setValue(current);
}

void MaskEdit::setCharCase(CharCase charCase)
{
    charCase_ = charCase;
    delete validator();
    setValidator(charCase == CharCase::Normal ? nullptr : new CaseValidator(charCase, this));
}

QString MaskEdit::value() const
{
    return mask_.isEmpty() ? text() : mask_.valueFromEditText(displayText());
}

void MaskEdit::setValue(const QString& value)
{
    if (mask_.isEmpty()) {
        QString shown = value;
        if (charCase_ == CharCase::Upper)
            shown = shown.toUpper();
        else if (charCase_ == CharCase::Lower)
            shown = shown.toLower();
        setText(shown);
    } else {
        setText(mask_.editTextFromValue(value));
    }
    edited_ = false;
    valueOnEntry_ = this->value();
}

bool MaskEdit::isValid() const
{
    return mask_.isEmpty() || mask_.isValid(displayText());
}

bool MaskEdit::validateEdit()
{
    if (mask_.isEmpty())
        return true;
    const int fault = mask_.firstError(displayText());
    if (fault < 0)
        return true;
    handleException(std::make_exception_ptr(sys::FormatError(invalidInputText())));
    setCursorPosition(fault);
    return false;
}

void MaskEdit::toFirstEmptyPlace()
{
    if (mask_.isEmpty() || mask_.blanksLeading() || hasSelectedText())
        return;
    const int firstEmpty = displayText().indexOf(mask_.blank());
    if (firstEmpty >= 0 && cursorPosition() > firstEmpty)
        setCursorPosition(firstEmpty);
}

void MaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A value set while away leaves the cursor at the end of its empty
    // places; focused by the program or the window coming up, the edit must
    // take the first key there too (a click places it on its release).
    if (event->reason() != Qt::MouseFocusReason)
        toFirstEmptyPlace();
    if (!edited_)
        valueOnEntry_ = value();
}

void MaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!edited_ || committing_)
        return;
    const QScopedValueRollback committing(committing_, true);
    if (validateEdit()) {
        valueOnEntry_ = value();
        edited_ = false;
        emit valueCommitted();
    } else {
        // The focus is still moving; take it back once it has settled.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && edited_) {
        setValue(valueOnEntry_);
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
