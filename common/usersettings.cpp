/*
 * Keeps a user's settings in an ini file named after the user's identifier in the firm's database
 * folder. Load remembers the file and fills the members through the Keys table; Save writes the
 * same table back to that file, so a Load must come first. SaveUserSettings wraps Save and turns
 * its error into a message.
 */
#include "common/usersettings.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"

#include <QDir>
#include <QFile>

#include <tuple>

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

// Replaces separators, dots and control characters so that the identifier stays one plain file
// name: " AB\C.D " becomes "AB_C_D".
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
    // Set before anything can fail, so a later Save still has its target when reading breaks off.
    FileName = file;
    // Created only where nothing stands, so a file there is never emptied;
    // one that cannot be created reads as empty below.
    QFile created(file);
    // Failure is the normal case here, since NewOnly refuses a file that already exists; hence the
    // ignored result.
    std::ignore = created.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    try {
        sys::Registry ini(file);
        if (!ini.openKey(Section, false))
            return;
        for (const auto& [key, member] : Keys)
            if (ini.valueExists(QLatin1String(key)))
                this->*member = ini.readString(QLatin1String(key));
    } catch (const sys::Error&) {
        // An unreadable file reads as empty: the values stay.
    }
}

void UserSettings::Save() const
{
    // Without a Load there is no file name, and nothing is written.
    if (FileName.isEmpty())
        return;
    sys::Registry ini(FileName);
    ini.openKey(Section, true);
    QList<std::pair<QString, QString>> values;
    for (const auto& [key, member] : Keys)
        values.append({QLatin1String(key), this->*member});
    ini.writeStrings(values);
}

// Unlike Save, which lets sys::Error reach its caller, this reports it to the user and returns
// normally.
void UserSettings::SaveUserSettings() const
{
    try {
        Save();
    } catch (const sys::Error& error) {
        ShowInformation(QStringLiteral("Uwaga !!! Wystąpił błąd podczas zapisu do pliku "
                                       "parametrów.\n\n%1")
                            .arg(error.message()));
    }
}
