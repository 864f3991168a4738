/*
 * Filters the focus events of watched controls, calling the entered handler before the control
 * handles FocusIn and the left handler after it has handled FocusOut.
 */
#include "common/widgets/focuswatch.h"

#include "platform/ui/exceptions.h"

#include <QEvent>
#include <QWidget>

void FocusWatch::watch(QWidget* control, std::function<void()> entered, std::function<void()> left)
{
    handlers_.insert(control, {std::move(entered), std::move(left)});
    control->installEventFilter(this);
}

bool FocusWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (forwarding_)
        return false;
    const auto it = handlers_.constFind(watched);
    if (it == handlers_.constEnd())
        return false;
    // A copy, since a handler may call watch and change handlers_.
    const Handlers handlers = *it;
    if (event->type() == QEvent::FocusIn && handlers.entered) {
        ui::guarded(handlers.entered)();
        return false;
    }
    if (event->type() == QEvent::FocusOut && handlers.left) {
        // Focus events raised while the control handles its leaving pass without handlers.
        // Returning true below keeps Qt from delivering this FocusOut again.
        forwarding_ = true;
        watched->event(event);
        forwarding_ = false;
        ui::guarded(handlers.left)();
        return true;
    }
    return false;
}
