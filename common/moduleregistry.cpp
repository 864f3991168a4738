/*
 * Reads one string setting, looking at the user's key before the machine's.
 */
#include "common/moduleregistry.h"

#include "platform/sys/registry.h"

const QString ModuleRegistryKey = QStringLiteral("SOFTWARE\\Quvomax\\YD");

void ReadModuleRegistryString(const QString& Name, QString& Value)
{
    Value.clear();
    sys::Registry user(sys::RegistryScope::CurrentUser);
    if (user.openKey(ModuleRegistryKey, false)) {
        Value = user.readString(Name);
        // Returns even if the value is missing: an existing user key hides the machine's key.
        return;
    }
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    if (machine.openKey(ModuleRegistryKey, false))
        Value = machine.readString(Name);
}
