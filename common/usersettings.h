#pragma once

#include <QString>

// The logged-in user's own settings, "Parametry użytkownika", as texts: the
// employee register's filter choice (OpcBrPersonStatus "0" all, "1" working,
// "2" archived; OpcBrPersonTyp "0" all, "1" employment contract, "2"
// civil-law contracts) and NextInfo. A member starts at the value a user
// without a settings file gets.
//
// The file: SettingsFile(identifier), section [TfrmParmUser], keys
// "lblNextInfo.Caption", "lblOpcBrPersonStatus.Caption" and
// "lblOpcBrPersonTyp.Caption" (the names the settings had as labels of a
// form, kept so that existing files still read).
struct UserSettings {
    QString OpcBrPersonStatus = QStringLiteral("0");
    QString OpcBrPersonTyp = QStringLiteral("0");
    QString NextInfo;
    // The file the settings were read from and are written back to; empty
    // while none was read.
    QString FileName;

    // The settings file of the user `identifier` in the firm folder:
    // FirmDbPath + "/" + identifier + ".ini". Characters that could lead out
    // of the folder (separators, drive colons, dots) become "_", so the file
    // always lies in the firm folder itself.
    static QString SettingsFile(const QString& identifier);
    // The identifier as a file or folder name: separators, drive colons,
    // dots and control characters become "_", so it never leads elsewhere.
    static QString CleanIdentifier(const QString& identifier);

    // Reads the values `file` holds (a value it lacks stays as it is) and
    // keeps the file for Save. A missing file is created empty; a file that
    // cannot be created or read leaves the values as they are. The file is
    // read and written as sys::Registry keeps its files.
    void Load(const QString& file);
    // Writes the values into the section of FileName, through sys::SaveFile;
    // nothing while FileName is empty. Throws sys::Error when the file could
    // not be written, which then stays as it was.
    void Save() const;
    // Save, and when it fails the information box "Uwaga !!! Wystąpił błąd
    // podczas zapisu do pliku parametrów." with the reason; the program goes on.
    void SaveUserSettings() const;
};

// The settings of the logged-in user: loaded by the start-up after the
// login, written back by the main window's close.
extern UserSettings CurrentUserSettings;
