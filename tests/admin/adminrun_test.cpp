/*
 * Checks the way RunAdministratorProgram takes from the question to the start: the optional
 * confirmation, the QUVOYA lock that tells whether the program already runs, the program file
 * below the module's root folder, and the start itself. Each test works on a temporary registry
 * and folder. A recording starter stands where real processes would be started, and a responder
 * answers the message boxes the test expects, so both have to exist before the call.
 */
#include "admin/adminrun.h"

#include "admin/qvregistry.h"
#include "platform/sys/namedmutex.h"
#include "platform/sys/process.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Question = QStringLiteral(
    "Uwaga!\n\rZa chwilę nastąpi zamknięcie bieżącego programu i uruchomienie \n\rprogramu "
    "Quvomax - Administrator.\n\r\n\rCzy chcesz kontynuować?");

// An administration program in BIN/YA of a root folder (any file will do: nothing
// is started for real).
QString placeProgram(const QString& root)
{
    const QString folder = root + QStringLiteral("/BIN/YA");
    // QFile creates a file but not the folders above it, so the path has to be made first.
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/QuvoYA"));
    // Opening for writing is enough to create the empty file; it is closed when the object goes.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return QDir::toNativeSeparators(file.fileName());
}

TEST(RunAdministratorProgram, StartsTheProgramWithItsSwitchesAsArguments)
{
    // A root with blanks in it: the arguments never pass through a shell.
    test::TempRegistry scope;
    test::TempDir dir;
    const QString root = dir.file(QStringLiteral("Program Files/Quvo max"));
    const QString program = placeProgram(root);
    TQvRegistry registry;
    registry.SetModuleEntry(mYA, ekRootPath, QDir::toNativeSeparators(root));
    EXPECT_EQ(AdministratorProgramPath(&registry), program);

    sys::RecordingProcessStarter starter;
    test::MessageResponder messages;
    messages.expect(Question, ui::MsgButton::Yes);
    EXPECT_TRUE(RunAdministratorProgram(&registry, QStringLiteral("/F /YD"), true));
    ASSERT_EQ(messages.shown().size(), 1);
    const ui::MessageBoxRequest& box = messages.shown().first();
    EXPECT_EQ(box.caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(box.icon, ui::MsgIcon::Warning);
    EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
    ASSERT_EQ(starter.calls().size(), 1u);
    // The program is passed apart from its arguments, and the text "/F /YD" is split at the blank
    // into two of them, so the blanks in the root path cannot cut the program's path in pieces.
    EXPECT_EQ(starter.calls()[0].program, program);
    EXPECT_EQ(
        starter.calls()[0].arguments, (QStringList{QStringLiteral("/F"), QStringLiteral("/YD")}));

    // Without confirmation nothing is asked; a failed start is false without a message.
    starter.setResult(false);
    EXPECT_FALSE(RunAdministratorProgram(&registry, QStringLiteral("/ARCH"), false));
    // A start reported as failed is still recorded, so the count goes from 1 to 2.
    ASSERT_EQ(starter.calls().size(), 2u);
    EXPECT_EQ(starter.calls()[1].arguments, QStringList{QStringLiteral("/ARCH")});
    EXPECT_FALSE(sys::NamedMutex::isHeld(QStringLiteral("QUVOYA"))) << "the test leaves no lock";
}

TEST(RunAdministratorProgram, DeclinedConfirmationDoesNothingElse)
{
    test::TempRegistry scope;
    test::TempDir dir;
    TQvRegistry registry;
    registry.SetModuleEntry(mYA, ekRootPath, dir.path());
    placeProgram(dir.path());
    // The administration program runs, yet only the question is seen.
    sys::NamedMutex running(QStringLiteral("QUVOYA"));
    ASSERT_TRUE(running.isOwned());
    sys::RecordingProcessStarter starter;
    test::MessageResponder messages;
    messages.expect(Question, ui::MsgButton::No);
    EXPECT_FALSE(RunAdministratorProgram(&registry, QStringLiteral("/U /YD"), true));
    EXPECT_TRUE(starter.calls().empty());
}

TEST(RunAdministratorProgram, RefusedWhileTheAdministrationProgramRuns)
{
    test::TempRegistry scope;
    test::TempDir dir;
    TQvRegistry registry;
    registry.SetModuleEntry(mYA, ekRootPath, dir.path());
    placeProgram(dir.path());
    sys::NamedMutex running(QStringLiteral("QUVOYA"));
    ASSERT_TRUE(running.isOwned());
    sys::RecordingProcessStarter starter;
    // With confirmation the refusal is the second box, after the question; without it the refusal
    // is the only one. The last box shown is therefore the refusal in both rounds, and a Yes to
    // the question does not get round the lock.
    for (const bool confirm : {true, false}) {
        test::MessageResponder messages;
        if (confirm)
            messages.expect(Question, ui::MsgButton::Yes);
        messages.expect(QStringLiteral(
            "Program QUVOMAX Administrator jest już uruchomiony na tym stanowisku."));
        EXPECT_FALSE(RunAdministratorProgram(&registry, QStringLiteral("/A /YD"), confirm));
        const ui::MessageBoxRequest& box = messages.shown().last();
        EXPECT_EQ(box.caption, QStringLiteral("Błąd"));
        EXPECT_EQ(box.icon, ui::MsgIcon::Error);
    }
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_TRUE(running.isOwned()) << "the probe does not take the running program's lock";
}

TEST(RunAdministratorProgram, AMissingProgramIsNamed)
{
    test::TempRegistry scope;
    test::TempDir dir;
    sys::RecordingProcessStarter starter;
    // The second round has an empty root: the message then names the path that is left,
    // /BIN/YA/QuvoYA with the platform's separators, and the start is refused in the same way.
    for (const QString& root : {dir.path(), QString()}) {
        TQvRegistry registry;
        registry.SetModuleEntry(mYA, ekRootPath, root);
        const QString expected = QDir::toNativeSeparators(root + QStringLiteral("/BIN/YA/QuvoYA"));
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Nie znaleziono programu: ") + expected);
        EXPECT_FALSE(RunAdministratorProgram(&registry, QStringLiteral("/R /YD"), false));
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Błąd"));
    }
    EXPECT_TRUE(starter.calls().empty());
}

} // namespace
