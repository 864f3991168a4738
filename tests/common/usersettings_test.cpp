#include "common/usersettings.h"

#include "common/globvar.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

TEST(UserSettings, AMissingFileIsCreatedEmptyAndTheDesignedValuesStay)
{
    test::TempDir dir;
    const QScopedValueRollback folder(FirmDbPath, dir.path());
    const QString file = UserSettings::SettingsFile(QStringLiteral("JAN"));
    EXPECT_EQ(file, dir.file(QStringLiteral("JAN.ini")));
    UserSettings settings;
    settings.Load(file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(settings.OpcBrPersonStatus, QStringLiteral("0"));
    settings.OpcBrPersonTyp = QStringLiteral("2");
    EXPECT_TRUE(settings.Save());
    UserSettings again;
    again.Load(file);
    EXPECT_EQ(again.OpcBrPersonTyp, QStringLiteral("2"));
    // The identifier never leads out of the firm folder.
    EXPECT_EQ(UserSettings::SettingsFile(QStringLiteral("../x:y")),
        dir.file(QStringLiteral("___x_y.ini")));
}

TEST(UserSettings, AFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    test::TempDir dir;
    UserSettings settings;
    // The folder is a file: the settings can be neither created nor written.
    QFile blocker(dir.file(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.Load(dir.file(QStringLiteral("plik/JAN.ini")));
    EXPECT_EQ(settings.NextInfo, QString());
    EXPECT_FALSE(settings.Save());
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów."));
    settings.SaveUserSettings();
}

} // namespace
