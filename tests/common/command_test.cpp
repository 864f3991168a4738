#include "common/command.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A registry of its own, so that the program's registry stays untouched.
TEST(CommandRegistry, TriggersTheRegisteredActionWhileItLives)
{
    CommandRegistry registry;
    auto bills = std::make_unique<QAction>();
    int printed = 0;
    QObject::connect(bills.get(), &QAction::triggered, [&printed] { ++printed; });
    registry.setAction(Command::PrintBills, bills.get());

    const struct {
        const char* name;
        Command command;
        bool enabled;
        bool triggered;
    } cases[] = {
        {"registered and enabled", Command::PrintBills, true, true},
        {"another command has no action", Command::PayoutTransfers, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = printed;
        EXPECT_EQ(registry.isEnabled(c.command), c.enabled);
        EXPECT_EQ(registry.trigger(c.command), c.triggered);
        EXPECT_EQ(printed - before, c.triggered ? 1 : 0);
    }

    // A disabled action is still the command's, but not enabled.
    bills->setEnabled(false);
    EXPECT_EQ(registry.action(Command::PrintBills), bills.get());
    EXPECT_FALSE(registry.isEnabled(Command::PrintBills));

    // An action that is gone leaves its command without one.
    bills.reset();
    EXPECT_EQ(registry.action(Command::PrintBills), nullptr);
    EXPECT_FALSE(registry.trigger(Command::PrintBills));

    // Null takes the action away.
    QAction other;
    registry.setAction(Command::ZusPayerExport, &other);
    registry.setAction(Command::ZusPayerExport, nullptr);
    EXPECT_EQ(registry.action(Command::ZusPayerExport), nullptr);
}

} // namespace
