/*
 * Looks actions up by the command's number; an enumerator placed after ZusPayerExport would lie
 * outside the array.
 */
#include "common/command.h"

void CommandRegistry::setAction(Command command, QAction* action)
{
    actions_[std::size_t(command)] = action;
}

QAction* CommandRegistry::action(Command command) const
{
    return actions_[std::size_t(command)];
}

bool CommandRegistry::isEnabled(Command command) const
{
    const QAction* a = action(command);
    return a && a->isEnabled();
}

bool CommandRegistry::trigger(Command command) const
{
    QAction* a = action(command);
    if (!a)
        return false;
    a->trigger();
    // True means that an action exists, even if it is disabled.
    return true;
}

CommandRegistry& Commands()
{
    static CommandRegistry registry;
    return registry;
}
