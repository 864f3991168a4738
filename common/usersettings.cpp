#include "common/usersettings.h"

#include "common/globvar.h"
#include "common/msgbox.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QSettings>

UserSettings CurrentUserSettings;

namespace {

const QString Section = QStringLiteral("TfrmParmUser");

// The settings and their keys, in the order they are written.
constexpr std::pair<const char*, QString UserSettings::*> Keys[] = {
    {"lblNextInfo.Caption", &UserSettings::NextInfo},
    {"lblOpcBrPersonStatus.Caption", &UserSettings::OpcBrPersonStatus},
    {"lblOpcBrPersonTyp.Caption", &UserSettings::OpcBrPersonTyp},
};

} // namespace

QString UserSettings::CleanIdentifier(const QString& identifier)
{
    QString name = identifier.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('.') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

QString UserSettings::SettingsFile(const QString& identifier)
{
    return QDir(FirmDbPath).filePath(CleanIdentifier(identifier) + QStringLiteral(".ini"));
}

void UserSettings::Load(const QString& file)
{
    FileName = file;
    if (!QFileInfo::exists(file)) {
        QFile created(file);
        // A file that cannot be created reads as empty: the values stay.
        if (!created.open(QIODevice::WriteOnly))
            return;
    }
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(Section);
    for (const auto& [key, member] : Keys)
        if (ini.contains(QLatin1String(key)))
            this->*member = ini.value(QLatin1String(key)).toString();
}

bool UserSettings::Save() const
{
    if (FileName.isEmpty())
        return true;
    QSettings ini(FileName, QSettings::IniFormat);
    ini.remove(Section);
    ini.beginGroup(Section);
    for (const auto& [key, member] : Keys)
        ini.setValue(QLatin1String(key), this->*member);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void UserSettings::SaveUserSettings() const
{
    if (!Save())
        ShowInformation(
            QStringLiteral("Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów."));
}
