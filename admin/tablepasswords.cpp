#include "admin/tablepasswords.h"

#include "platform/sys/error.h"
#include "platform/sys/registry.h"

namespace {

// The number of administration table passwords a session adds.
constexpr int adminPasswordCount = 3;

QString registryValue(const QString& key, const QString& name)
{
    try {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        if (!machine.openKey(key, false))
            return {};
        return machine.readString(name).trimmed();
    } catch (const sys::Error&) {
        // An unreadable setting is a missing one: the session opens without it.
        return {};
    }
}

} // namespace

QStringList AdminTablePasswords()
{
    QStringList passwords;
    for (int i = 1; i <= adminPasswordCount; ++i) {
        const QString set = registryValue(
            QStringLiteral("SOFTWARE\\Quvomax\\YA"), QStringLiteral("TablePassword%1").arg(i));
        if (!set.isEmpty())
            passwords.append(set);
    }
    return passwords;
}

QString ModuleTablePassword()
{
    return registryValue(QStringLiteral("SOFTWARE\\Quvomax\\YD"), QStringLiteral("TablePassword"));
}
