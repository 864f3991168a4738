/*
 * Answers two questions for moving the focus by keyboard: whether a widget can receive it, and
 * whether Enter should leave the current one. Neither function moves the focus itself.
 */
#include "platform/ui/keyboard.h"

#include "platform/ui/dateedit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace ui {

bool canTakeFocus(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

bool enterMovesToNext(const QWidget* widget)
{
    // The focus may sit in an inner part, such as the line edit of a combo box, so the nearest
    // enclosing combo or date edit decides before the rules below.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property("keepsEnter").toBool())
            return false;
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return !(combo->view() && combo->view()->isVisible());
        if (auto* ours = qobject_cast<const DateEdit*>(w))
            return !ours->isPopupVisible();
        if (auto* date = qobject_cast<const QDateTimeEdit*>(w))
            return !(date->calendarPopup() && date->calendarWidget()
                && date->calendarWidget()->isVisible());
        if (w->isWindow())
            break;
    }
    // Both are QAbstractButton too, so they must be let through before the test that refuses
    // buttons.
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return true;
    if (qobject_cast<const QAbstractButton*>(widget))
        return false;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
            || qobject_cast<const QAbstractItemView*>(w))
            return false;
    }
    return true;
}

} // namespace ui
