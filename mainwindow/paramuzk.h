#pragma once

#include "common/formprofile.h"
#include "platform/ui/form.h"

#include <QLabel>

// The logged-in user's own settings, "Parametry użytkownika": a form that is
// never shown, alive from the start-up to the end of the program. Its labels
// hold the settings as texts: the employee register's filter choice
// (lblOpcBrPersonStatus: "0" all, "1" working, "2" archived;
// lblOpcBrPersonTyp: "0" all, "1" employment contract, "2" civil-law
// contracts) and lblNextInfo. They are read from the user's settings file
// when the form is created and written back by the main window's close.
class TfrmParmUser : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmParmUser(QWidget* owner = nullptr);

    QLabel* lblOpcBrPersonStatus;
    QLabel* lblOpcBrPersonTyp;
    QLabel* lblNextInfo;
    TAutoPropertiesStore FormStorage1;

    void FormCreate();
    void LoadUserSettings();
    void SaveUserSettings();

    // The settings file of the user `identifier` in the firm folder:
    // FirmDbPath + "/" + identifier + ".ini". Characters that could lead out
    // of the folder (separators, drive colons, dots) become "_", so the file
    // always lies in the firm folder itself.
    static QString SettingsFile(const QString& identifier);
};

extern TfrmParmUser* frmParmUser;
