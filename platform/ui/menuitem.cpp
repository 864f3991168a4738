/*
 * Builds a menu action and, given a shortcut and an owner, adds it to the owner too, since a
 * widget shortcut context counts from the widgets holding the action.
 */
#include "platform/ui/menuitem.h"

namespace ui {

QAction* addMenuItem(QMenu* menu, QAnyStringView name, const QString& caption,
    const QKeySequence& shortcut, QWidget* shortcutOwner, Qt::ShortcutContext context)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (shortcut.isEmpty())
        return action;
    action->setShortcut(shortcut);
    if (shortcutOwner) {
        action->setShortcutContext(context);
        shortcutOwner->addAction(action);
    }
    return action;
}

} // namespace ui
