/*
 * Builds the path of a form's INI file and carries registered property texts to and from it, so
 * add, IniFileName and IniSection come before Restore or Save.
 */
#include "common/formprofile.h"

#include "common/globvar.h"

#include <QDir>
#include <QSettings>

QString OpenFormProfile(const QString& UserIdent, const QString& ModuleCode,
    const QString& FormName, int Year, int FirmNumber)
{
    QString folder
        = QDir(RootPath).filePath(QStringLiteral("Profiles/%1/%2").arg(UserIdent, ModuleCode));
    // Firm 123 and year 2024 append /F00123/2024; without a firm the year folder sits directly
    // under the module's.
    if (FirmNumber != -1)
        folder += QStringLiteral("/F%1").arg(FirmNumber, 5, 10, QLatin1Char('0'));
    if (Year != -1)
        folder += QStringLiteral("/%1").arg(Year);
    QDir().mkpath(folder);
    return QDir(folder).filePath(FormName + QStringLiteral(".ini"));
}

void TAutoPropertiesStore::add(
    const QString& name, std::function<QString()> get, std::function<void(const QString&)> set)
{
    items_.push_back({name, std::move(get), std::move(set)});
}

void TAutoPropertiesStore::Restore()
{
    QSettings ini(IniFileName, QSettings::IniFormat);
    ini.beginGroup(IniSection);
    for (const Item& item : items_)
        if (ini.contains(item.name))
            item.set(ini.value(item.name).toString());
}

void TAutoPropertiesStore::Save()
{
    QSettings ini(IniFileName, QSettings::IniFormat);
    // Clears lines of properties no longer registered. It precedes beginGroup because inside the
    // group the name would be taken relative to it.
    ini.remove(IniSection);
    ini.beginGroup(IniSection);
    for (const Item& item : items_)
        ini.setValue(item.name, item.get());
}
