#include "common/usersettings.h"

#include "common/globvar.h"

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

QString UserSettings::SettingsFile(const QString& identifier)
{
    QString name = identifier.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('.') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return QDir(FirmDbPath).filePath(name + QStringLiteral(".ini"));
}

void UserSettings::Load(const QString& file)
{
    FileName = file;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(Section);
    for (const auto& [key, member] : Keys)
        if (ini.contains(QLatin1String(key)))
            this->*member = ini.value(QLatin1String(key)).toString();
}

void UserSettings::Save() const
{
    if (FileName.isEmpty())
        return;
    QSettings ini(FileName, QSettings::IniFormat);
    ini.remove(Section);
    ini.beginGroup(Section);
    for (const auto& [key, member] : Keys)
        ini.setValue(QLatin1String(key), this->*member);
}
