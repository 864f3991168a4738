/*
 * Ties a line edit to a database field through link_, whose callbacks show the field, set the
 * read-only state and write the text. Typing marks the link modified; Enter or leaving the edit
 * commits, and Escape drops the change. In live mode a readable number also reaches the field
 * during typing, so Escape must put back the value saved at the first keystroke.
 */
#include "platform/ui/numericedit.h"

#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>
#include <exception>

namespace ui {

namespace {

QRegularExpression numberPattern(bool isSigned)
{
    // Half-typed text such as "-" or "," passes here; whether it is a number is decided when it is
    // written.
    return QRegularExpression(isSigned ? QStringLiteral("^[-+]?[0-9 ]*([,.][0-9]*)?$")
                                       : QStringLiteral("^[0-9 ]*([,.][0-9]*)?$"));
}

} // namespace

DbNumericEdit::DbNumericEdit(QWidget* parent)
    : QLineEdit(parent)
    , DataAware(this)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(numberPattern(signed_), this));
    link_.onDataChange = [this] { showField(); };
    // Calls the base by name, because this class's own setReadOnly() goes to the link.
    link_.onStateChange = [this] { QLineEdit::setReadOnly(!link_.acceptsTyping()); };
    link_.onUpdateData = [this] { write(); };
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Entered at the start of a change only, so the old value is saved before writeTyped() can
        // overwrite it and later keystrokes leave it alone.
        if (!link_.isModified()) {
            if (!link_.modified())
                return;
            if (live_)
                typedFrom_ = link_.field()->value();
        }
        if (live_)
            writeTyped();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

void DbNumericEdit::setSigned(bool isSigned)
{
    signed_ = isSigned;
    // QLineEdit does not delete a validator it is given, so the replaced one would stay as a child
    // until the edit dies.
    delete validator();
    setValidator(new QRegularExpressionValidator(numberPattern(isSigned), this));
}

QString DbNumericEdit::editText() const
{
    db::Field* f = link_.field();
    if (!f || f->isNull())
        return {};
    if (!f->editFormat().isEmpty())
        return sys::formatFloat(f->asFloat(), f->editFormat());
    if (db::isIntegerType(f->type()))
        return QString::number(f->asLargeInt());
    if (f->type() == db::FieldType::Money)
        return sys::formatCurr(f->asCurrency(), QStringLiteral("0.####"));
    return sys::floatToStr(f->asFloat());
}

void DbNumericEdit::showField()
{
    db::Field* f = link_.field();
    // setText() does not emit textEdited, so showing a value is not taken for typing.
    if (!f)
        setText(QString());
    else
        setText(hasFocus() && link_.canModify() ? editText() : f->displayText());
    setModified(false);
}

void DbNumericEdit::write()
{
    db::Field* f = link_.field();
    if (!f)
        return;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        f->clear();
        return;
    }
    if (f->type() == db::FieldType::Money) {
        f->setAsCurrency(sys::parseCurrency(typed));
        return;
    }
    const double number = sys::parseDecimal(typed);
    if (db::isIntegerType(f->type())) {
        // 12,5 differs from its truncated 12 and is refused, while 12,0 is stored as 12.
        if (number != std::trunc(number))
            throw sys::FormatError(
                QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(typed));
        f->setAsInteger(static_cast<qint64>(number));
        return;
    }
    f->setAsFloat(number);
}

void DbNumericEdit::writeTyped()
{
    try {
        link_.writePending();
    } catch (const std::exception&) {
        // Not a number yet ("-", ","): the field keeps the last number
        // typed, and leaving the field reports what is wrong.
        return;
    }
    emit typed();
}

void DbNumericEdit::restoreTyped()
{
    try {
        // Live typing has already changed the field, so resetting the link alone would leave the
        // typed number there.
        if (db::Field* f = link_.field())
            f->setValue(typedFrom_);
    } catch (...) {
        handleException(std::current_exception());
    }
    link_.reset();
    emit typed();
}

void DbNumericEdit::commit()
{
    if (!link_.isModified())
        return;
    try {
        link_.updateRecord();
    } catch (...) {
        handleException(std::current_exception());
        // Waits until a focus change in progress is over; with the edit as context, the call is
        // dropped if the edit is destroyed first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void DbNumericEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Text that failed to commit is still modified and must survive the focus coming back for
    // correction.
    if (!link_.isModified() && link_.canModify()) {
        showField();
        selectAll();
    }
}

void DbNumericEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    commit();
    if (!link_.isModified())
        showField();
}

void DbNumericEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && link_.isModified()) {
        if (live_)
            restoreTyped();
        else
            link_.reset();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
