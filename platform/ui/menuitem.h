#pragma once

#include "platform/ui/exceptions.h"

#include <QAction>
#include <QAnyStringView>
#include <QKeySequence>
#include <QMenu>
#include <type_traits>

namespace ui {

// Adds an item to a pop-up menu: named (tests and the form storage find it by
// name), with its caption and shortcut. Without `shortcutOwner` the shortcut
// is only shown in the menu and works while the menu is open; with one, a
// shortcut that is not empty works on the owner in `context` (by default
// while the focus is within the owner).
QAction* addMenuItem(QMenu* menu, QAnyStringView name, const QString& caption,
    const QKeySequence& shortcut = {}, QWidget* shortcutOwner = nullptr,
    Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);

// The same item with its shortcut working on `window`, whose handler (a
// member handler or a function object) runs guarded when it is triggered.
template <class Window, class Handler>
requires(!std::is_enum_v<Handler>) QAction* addMenuItem(QMenu* menu, QAnyStringView name,
    const QString& caption, const QKeySequence& shortcut, Window* window, Handler handler,
    Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut)
{
    QAction* action = addMenuItem(menu, name, caption, shortcut, window, context);
    if constexpr (std::is_member_function_pointer_v<Handler>)
        on(action, &QAction::triggered, window, handler);
    else
        connectGuarded(action, &QAction::triggered, window, std::move(handler));
    return action;
}

} // namespace ui
