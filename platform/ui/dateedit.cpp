/*
 * Lets the user type a date or pick it from a drop-down calendar, and ties that editor to a
 * database field. Both ways signal edited() first and dateCommitted() after, and the database
 * variant needs this order: the first marks its link as modified, the second writes the record and
 * is ignored without the mark. Text that is not a date is reported and not committed.
 */
#include "platform/ui/dateedit.h"

#include "platform/db/field.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace ui {

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent)
    , edit_(new MaskEdit(this))
    , button_(new QToolButton(this))
{
    edit_->setEditMask(QStringLiteral("00-00-0000;1;_"));
    button_->setText(QStringLiteral("…"));
    // Clicking the button must not pull the focus out of the text.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    setFocusPolicy(edit_->focusPolicy());
    connect(button_, &QToolButton::clicked, this, [this] {
        if (isPopupVisible())
            hidePopup();
        else
            showPopup();
    });
    // textEdited, unlike textChanged, is silent when code sets the text, so loading a record does
    // not count as an edit.
    connect(edit_, &QLineEdit::textEdited, this, &DateEdit::edited);
    connect(edit_, &MaskEdit::valueCommitted, this, [this] {
        if (validate())
            emit dateCommitted();
    });
}

// Gives an invalid date both for no text and for text such as 31-02-2019; isEmpty() tells the two
// apart.
QDate DateEdit::date() const
{
    const QString value = edit_->value();
    if (value.isEmpty())
        return {};
    try {
        return sys::parseDate(value);
    } catch (const sys::FormatError&) {
        return {};
    }
}

void DateEdit::setDate(const QDate& date)
{
    edit_->setValue(date.isValid() ? sys::formatDate(date) : QString());
}

bool DateEdit::isEmpty() const
{
    return edit_->value().isEmpty();
}

void DateEdit::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
    button_->setEnabled(!readOnly);
}

bool DateEdit::isReadOnly() const
{
    return edit_->isReadOnly();
}

// An empty editor passes, as no date is a valid answer. The error is shown here and not thrown,
// because this runs inside a signal handler.
bool DateEdit::validate()
{
    const QString value = edit_->value();
    if (value.isEmpty() || date().isValid())
        return true;
    handleException(std::make_exception_ptr(
        sys::FormatError(QStringLiteral("'%1' nie jest poprawną datą").arg(value))));
    // Waits for the event loop: if the commit came from leaving the field, the focus is still
    // moving and would override an immediate call.
    QTimer::singleShot(0, edit_, [this] { edit_->setFocus(Qt::OtherFocusReason); });
    return false;
}

bool DateEdit::isPopupVisible() const
{
    return popup_ && popup_->isVisible();
}

// The calendar is built on first use and then kept; empty or unreadable text opens it at today.
void DateEdit::showPopup()
{
    if (isReadOnly())
        return;
    if (!popup_) {
        popup_ = new QWidget(this, Qt::Popup);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setGridVisible(true);
        auto* layout = new QHBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::picked);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::picked);
    }
    calendar_->setSelectedDate(date().isValid() ? date() : sys::today());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

void DateEdit::hidePopup()
{
    if (popup_)
        popup_->hide();
}

void DateEdit::picked(const QDate& day)
{
    hidePopup();
    // The editor may have become read-only while the calendar was open.
    if (isReadOnly())
        return;
    // Sent before the day is set: should marking the link reload the field's old value, the picked
    // day still replaces it.
    emit edited();
    setDate(day);
    edit_->setFocus();
    emit dateCommitted();
}

DbDateEdit::DbDateEdit(QWidget* parent)
    : DateEdit(parent)
    , DataAware(this)
{
    link_.onDataChange = [this] {
        db::Field* f = link_.field();
        setDate(f && !f->isNull() ? f->asDate() : QDate());
    };
    link_.onStateChange = [this] { DateEdit::setReadOnly(!link_.canModify()); };
    link_.onUpdateData = [this] {
        db::Field* f = link_.field();
        if (!f)
            return;
        if (isEmpty())
            f->clear();
        else if (f->type() == db::FieldType::DateTime)
            f->setAsDateTime(QDateTime(date(), QTime(0, 0)));
        else
            f->setAsDate(date());
    };
    connect(this, &DateEdit::edited, this, [this] {
        if (!link_.isModified())
            link_.modified();
    });
    connect(this, &DateEdit::dateCommitted, this, [this] {
        // Passing through the field without a change must not write the record.
        if (!link_.isModified())
            return;
        try {
            link_.updateRecord();
        } catch (...) {
            // A failed write is reported here, as exceptions must not pass through Qt's signal
            // code, and the user is brought back to the editor.
            handleException(std::current_exception());
            QTimer::singleShot(0, editor(), [this] { editor()->setFocus(); });
        }
    });
}

} // namespace ui
