/*
 * Checks how a user's settings are loaded from and saved to an ini file, with a temporary folder
 * in the place of the firm's. Load creates a missing file and keeps the designed values, Save
 * throws when it cannot write, and SaveUserSettings shows a message instead. Results are read back
 * through a second UserSettings object, so they come from the file and not from memory.
 */
#include "common/usersettings.h"

#include "common/globvar.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

TEST(UserSettings, AMissingFileIsCreatedEmptyAndTheDesignedValuesStay)
{
    test::TempDir dir;
    // SettingsFile builds its path from this global. The rollback is declared after the folder, so
    // the old path returns before the folder is removed.
    const QScopedValueRollback folder(FirmDbPath, dir.path());
    // Dots, slashes and colons in the identifier become underscores before the extension is added:
    // "../x:y" gives "___x_y.ini".
    const QString file = UserSettings::SettingsFile(QStringLiteral("JAN"));
    EXPECT_EQ(file, dir.file(QStringLiteral("JAN.ini")));
    UserSettings settings;
    settings.Load(file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(settings.OpcBrPersonStatus, QStringLiteral("0"));
    settings.OpcBrPersonTyp = QStringLiteral("2");
    settings.Save();
    UserSettings again;
    again.Load(file);
    EXPECT_EQ(again.OpcBrPersonTyp, QStringLiteral("2"));
    // The identifier never leads out of the firm folder.
    EXPECT_EQ(UserSettings::SettingsFile(QStringLiteral("../x:y")),
        dir.file(QStringLiteral("___x_y.ini")));
}

// A settings file written before keeps being read; a failed write (a full disk
// among them) leaves it whole and is told with the file's name.
TEST(UserSettings, AFailedWriteLeavesTheFileWholeAndIsReported)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("JAN.ini"));
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("[Inne]\nklucz=zostaje\n\n[TfrmParmUser]\nlblNextInfo.Caption=\n"
                      "lblOpcBrPersonStatus.Caption=1\nlblOpcBrPersonTyp.Caption=2\n");
    }
    UserSettings settings;
    settings.Load(file);
    EXPECT_EQ(settings.OpcBrPersonStatus, QStringLiteral("1"));
    EXPECT_EQ(settings.OpcBrPersonTyp, QStringLiteral("2"));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray before = read.readAll();
    read.close();

    settings.OpcBrPersonStatus = QStringLiteral("2");
    {
        // While this object lives, saving JAN.ini fails. It sits in a block of its own so that the
        // later Save can succeed.
        const test::FailingSaves full(QStringLiteral("JAN.ini"));
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów."
                                    "\n\nNie można zapisać pliku \"%1\": brak miejsca na dysku. "
                                    "Dotychczasowa zawartość pliku pozostała bez zmian.")
                         .arg(QDir::toNativeSeparators(file)));
        settings.SaveUserSettings();
        EXPECT_EQ(full.failed(), 1);
    }
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), before);
    read.close();

    // The failed attempt has not lost the changed value: the object still holds 2 and can write it
    // now.
    settings.Save();
    UserSettings again;
    again.Load(file);
    EXPECT_EQ(again.OpcBrPersonStatus, QStringLiteral("2"));
    EXPECT_TRUE(sys::Registry(file).keyExists(QStringLiteral("Inne"))) << "other sections stay";

    // A folder that is a file: the settings can be neither created nor written.
    QFile blocker(dir.file(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserSettings nowhere;
    // No file can exist below "plik", which is itself a file. Load accepts this and leaves the
    // designed 0, while Save throws.
    nowhere.Load(dir.file(QStringLiteral("plik/JAN.ini")));
    EXPECT_EQ(nowhere.OpcBrPersonStatus, QStringLiteral("0"));
    EXPECT_THROW(nowhere.Save(), sys::Error);
}

} // namespace
