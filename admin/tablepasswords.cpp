#include "admin/tablepasswords.h"

#include "platform/sys/error.h"
#include "platform/sys/registry.h"

namespace {

QString installedAdminPassword(int index)
{
    static const char* const installed[] = {"k24736180q", "46285037pv", "72946318crawl"};
    return QString::fromLatin1(installed[index]);
}

QString installedModulePassword()
{
    return QStringLiteral("Lato_W_Gorach");
}

QString registryValue(const QString& key, const QString& name)
{
    try {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        if (!machine.openKey(key, false))
            return {};
        return machine.readString(name).trimmed();
    } catch (const sys::Error&) {
        return {};
    }
}

} // namespace

QStringList AdminTablePasswords()
{
    QStringList passwords;
    for (int i = 0; i < 3; ++i) {
        const QString set = registryValue(
            QStringLiteral("SOFTWARE\\Quvomax\\YA"), QStringLiteral("TablePassword%1").arg(i + 1));
        passwords.append(set.isEmpty() ? installedAdminPassword(i) : set);
    }
    return passwords;
}

QString ModuleTablePassword()
{
    const QString set
        = registryValue(QStringLiteral("SOFTWARE\\Quvomax\\YD"), QStringLiteral("TablePassword"));
    return set.isEmpty() ? installedModulePassword() : set;
}
