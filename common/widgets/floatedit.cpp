/*
 * Holds an amount as value_ and empty_, from which redisplay derives the shown text. Typed text
 * stays mere text until commit, on Enter or on losing the focus, parses it into value_. The key
 * filter in keyPressEvent judges single characters, so commit still has to cope with text that is
 * no number.
 */
#include "common/widgets/floatedit.h"

#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QKeyEvent>
#include <cmath>

TFloatEdit::TFloatEdit(QWidget* parent)
    : TVrmEdit(parent)
    , colorDisabled_(palette().color(QPalette::Active, QPalette::Button))
{
    // Follows each change of the text, typed or set, so isBlank is right before commit too.
    connect(
        this, &QLineEdit::textChanged, this, [this](const QString& t) { empty_ = t.isEmpty(); });
    TQvFont disabled = DisabledFont();
    disabled.color = colorDisabled_;
    setDisabledFont(disabled);
}

void TFloatEdit::setColorDisabled(const QColor& color)
{
    colorDisabled_ = color;
    TQvFont disabled = DisabledFont();
    disabled.color = color;
    setDisabledFont(disabled);
}

void TFloatEdit::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    redisplay();
}

void TFloatEdit::setEditFormat(const QString& format)
{
    editFormat_ = format;
    redisplay();
}

void TFloatEdit::setSigned(bool isSigned)
{
    signed_ = isSigned;
    if (!signed_) {
        value_ = std::fabs(value_);
        redisplay();
    }
}

void TFloatEdit::setValue(double value)
{
    // Without Signed the sign is dropped: -5 becomes 5. empty_ must be cleared before redisplay,
    // which would otherwise show a blank.
    value_ = signed_ ? value : std::fabs(value);
    empty_ = false;
    redisplay();
}

QColor TFloatEdit::textColor() const
{
    return isEnabled() ? TVrmEdit::textColor() : colorDisabled_;
}

void TFloatEdit::redisplay()
{
    if (empty_)
        setText(QString());
    else
        setText(sys::formatFloat(value_, hasFocus() ? editFormat_ : displayFormat_));
    selectAll();
    update();
}

// Empty text gives 0 shown blank. Unreadable text keeps the former value_, which redisplay puts
// back once OnWrongText has run.
void TFloatEdit::commit()
{
    const QString typed = text();
    if (typed.isEmpty()) {
        value_ = 0;
        empty_ = true;
        selectAll();
        update();
        return;
    }
    try {
        const double read = sys::parseDecimal(typed);
        value_ = signed_ ? read : std::fabs(read);
    } catch (const sys::Error&) {
        if (OnWrongText)
            OnWrongText(*this);
    }
    redisplay();
}

void TFloatEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commit();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        redisplay();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint()) {
        // Backspace, Delete, arrows, Home, End and shortcuts work as in any edit.
        TVrmEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    const bool digit = c >= u'0' && c <= u'9';
    const bool separator = c == u',' || c == u'.' || c == u'-';
    const bool multiplier = c == u'K' || c == u'M';
    bool accepted = digit || separator || multiplier;
    if (c == u'-' && !signed_)
        accepted = false;
    // One of each separator is allowed: in "1,5" a second comma is refused unless the selection it
    // replaces contains the first.
    if (separator && text().contains(c) && !selectedText().contains(c))
        accepted = false;
    if (!accepted) {
        event->accept();
        return;
    }
    TVrmEdit::keyPressEvent(event);
}

void TFloatEdit::focusInEvent(QFocusEvent* event)
{
    TVrmEdit::focusInEvent(event);
    // Not redisplay, which selects the whole text; a mouse click is to place the caret instead.
    setText(empty_ ? QString() : sys::formatFloat(value_, editFormat_));
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
    update();
}

void TFloatEdit::focusOutEvent(QFocusEvent* event)
{
    // The focus is already gone, so the redisplay in commit uses displayFormat_.
    commit();
    TVrmEdit::focusOutEvent(event);
}
