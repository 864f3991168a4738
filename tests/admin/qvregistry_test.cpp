/*
 * Checks how TQvRegistry reads, judges and writes back the settings stored under SOFTWARE\Quvomax.
 * Most tests build a test::Installation, spoil or change some values through AdminFixture or
 * sys::Registry, run CheckRegistry, and compare its result, ErrorText and the stored values. The
 * spoiling has to come before the read, and SetModule before the check, because the module and the
 * mode decide which problems are reported and which make the check fail. Where a message box is
 * due, a MessageResponder holding the expected text is set up first. The last three tests need no
 * installation and cover entry bounds, path trimming and the module table.
 */
#include "admin/qvregistry.h"

#include "platform/sys/registry.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using test::AdminFixture;

// ErrorText begins with this heading even when nothing was found, so a text equal to Header means
// that no problem was collected.
const QString Header = QStringLiteral("WYKRYTO BŁĘDY W REJESTRZE SYSTEMU\r\n");

// Qt builds paths with '/', while the entries are compared in the platform's own form. On Windows
// this turns '/' into '\'; elsewhere the path comes back unchanged.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The baseline for the tests below: with evAll, the mode that also reports sibling modules, an
// untouched installation must give no problem line at all.
TEST(TQvRegistry, ReadsAnInstallationWithoutComplaint)
{
    test::Installation inst;
    TQvRegistry registry;
    registry.SetModule(evAll, mYD);
    EXPECT_TRUE(registry.CheckRegistry());
    EXPECT_EQ(registry.ErrorText(), Header);

    EXPECT_EQ(registry.TempDir(), native(inst.paths().temp()));
    EXPECT_EQ(registry.ModuleEntry(mYA, ekRootPath), native(inst.root()));
    EXPECT_EQ(registry.ModuleEntry(mYA, ekDataPath), native(inst.paths().adminData()));
    EXPECT_EQ(registry.ModuleEntry(mYD, ekDataPath), native(inst.paths().dictionary()));
    EXPECT_EQ(registry.ModuleEntry(mYD, ekNetFileDir), native(inst.paths().netDir()));
    // Module 2 is the one stored under the YF key. A fresh installation has no entries for it, and
    // the clean ErrorText above shows that such a gap is not counted as a problem, even with
    // evAll.
    EXPECT_TRUE(registry.IsModuleEntryEmpty(2));
    EXPECT_FALSE(registry.IsModuleEntryEmpty(mYD));
}

// A deleted value and one of three spaces must behave alike, so the stored text has to be trimmed
// before it is tested for being empty.
TEST(TQvRegistry, MissingOrBlankTempDirFallsBackWithoutFailing)
{
    for (const bool blank : {false, true}) {
        // Built inside the loop, so that the second pass starts from an intact installation and
        // not from the one the first pass spoiled.
        test::Installation inst;
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
        if (blank)
            machine.writeString(QStringLiteral("TempDir"), QStringLiteral("   "));
        else
            machine.deleteValue(QStringLiteral("TempDir"));

        TQvRegistry registry;
        registry.SetModule(evAll, mYD);
        // ReadTempDir tells the caller that nothing usable was stored, but CheckRegistry does not
        // treat this as a failure: it still returns true, and TempDir is then the default.
        EXPECT_FALSE(registry.ReadTempDir());
        EXPECT_TRUE(registry.CheckRegistry()) << "blank " << blank;
        EXPECT_EQ(registry.TempDir(), TQvRegistry::DefaultTempDir());
        EXPECT_TRUE(QDir::isAbsolutePath(registry.TempDir()));
    }
}

TEST(TQvRegistry, TempDirOfTheUserIsCleanedAndWrittenToTheMachine)
{
    test::Installation inst;
    sys::Registry user(sys::RegistryScope::CurrentUser);
    ASSERT_TRUE(user.openKey(QStringLiteral("SOFTWARE\\Quvomax"), true));
    user.writeString(QStringLiteral("TempDir"), QStringLiteral(" D:\\Tmp\\ "));

    TQvRegistry registry;
    ASSERT_TRUE(registry.ReadTempDir());
    EXPECT_EQ(registry.TempDir(), QStringLiteral("D:\\Tmp"));
    EXPECT_EQ(AdminFixture::readMachine({}, QStringLiteral("TempDir")), QStringLiteral("D:\\Tmp"));
    // The user's own value is left as it was; the user scope wins while it exists.
    EXPECT_EQ(user.readString(QStringLiteral("TempDir")), QStringLiteral(" D:\\Tmp\\ "));
}

// Cleaning a path changes both the entry in memory and the stored value, so both are compared. The
// entries are read by CheckRegistry itself; SetModule is not called, so no message box is
// expected.
TEST(TQvRegistry, TrailingSeparatorsAreStrippedAndWrittenBack)
{
    test::Installation inst;
    const QString yd = QStringLiteral("\\YD");
    AdminFixture::writeMachine(
        yd, QStringLiteral("RootPath"), native(inst.root()) + QDir::separator());
    AdminFixture::writeMachine(yd, QStringLiteral("NetFileDir"), QStringLiteral("\\\\srv\\net\\"));
    AdminFixture::writeMachine(yd, QStringLiteral("ServerName"), QStringLiteral("SRV"));

    TQvRegistry registry;
    EXPECT_TRUE(registry.CheckRegistry()) << "a module other than YA never fails the check";
    EXPECT_EQ(registry.ModuleEntry(mYD, ekRootPath), native(inst.root()));
    EXPECT_EQ(registry.ModuleEntry(mYD, ekNetFileDir), QStringLiteral("\\\\srv\\net"));
    EXPECT_EQ(AdminFixture::readMachine(yd, QStringLiteral("RootPath")), native(inst.root()));
    EXPECT_EQ(AdminFixture::readMachine(yd, QStringLiteral("NetFileDir")),
        QStringLiteral("\\\\srv\\net"));
    // ServerName needed no cleaning. Writing back the two paths must not drop or change the other
    // values of the same key.
    EXPECT_EQ(AdminFixture::readMachine(yd, QStringLiteral("ServerName")), QStringLiteral("SRV"));
}

// YA is the base the other modules depend on: its missing key fails the check even though the
// module asked for is YD and the mode is evModul.
TEST(TQvRegistry, MissingAdministrationKeyFailsTheStartUpCheck)
{
    test::Installation inst;
    sys::Registry(sys::RegistryScope::LocalMachine)
        .deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YA"));

    test::MessageResponder messages;
    messages.expect(QStringLiteral("• brak wpisów w rejestrze dla modułu YA\r\n"));
    TQvRegistry registry;
    registry.SetModule(evModul, mYD);
    EXPECT_FALSE(registry.CheckRegistry());
    ASSERT_EQ(messages.shown().size(), 1);
    const ui::MessageBoxRequest& box = messages.shown().first();
    EXPECT_EQ(box.caption, QStringLiteral("Błąd"));
    EXPECT_EQ(box.icon, ui::MsgIcon::Error);
    // The whole text is compared here, so the line ends count too: \n\r after the error number,
    // \r\n in the rest. Number YA_0010 goes with the advice to run the administration program; the
    // same kind of failure inside that program has another number and other advice.
    EXPECT_EQ(box.text,
        QStringLiteral("BŁĄD NR YA_0010.\n\r\n\r") + Header
            + QStringLiteral("• brak wpisów w rejestrze dla modułu YA\r\n\r\nProszę uruchomić "
                             "program QUVOMAX Administrator i poprawić wskazane\r\nwpisy w "
                             "rejestrze lub ponownie zainstalować moduł."));
}

// Faults in the started module's own entries are shown to the user, but CheckRegistry still
// returns true; only faults of YA make it return false.
TEST(TQvRegistry, ProblemsOfThisModuleAreShownButDoNotFail)
{
    struct Case {
        const char* value;
        QString written;
        QString line;
    };
    test::Installation inst;
    // Each path is tried in two ways: a folder that does not exist gives "niepoprawna", an empty
    // or blank value gives "brak". The wording therefore depends on whether anything is left after
    // trimming.
    const QList<Case> cases = {
        {"NetFileDir", native(inst.root() + QStringLiteral("/BRAK")),
            QStringLiteral(
                "• niepoprawna ścieżka pliku sieciowego (NetFileDir) dla modułu YD\r\n")},
        {"NetFileDir", QString(),
            QStringLiteral("• brak ścieżki pliku sieciowego (NetFileDir) dla modułu YD\r\n")},
        {"RootPath", native(inst.root() + QStringLiteral("/BRAK")),
            QStringLiteral("• niepoprawna ścieżka podstawowa (RootPath) dla modułu YD\r\n")},
        {"RootPath", QStringLiteral("  "),
            QStringLiteral("• brak ścieżki podstawowej (RootPath) dla modułu YD\r\n")},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.value);
        // All cases share one installation, so the good value is kept and put back at the end of
        // the pass. Without that, the RootPath cases would also report the broken NetFileDir.
        const QString before = AdminFixture::readMachine(QStringLiteral("\\YD"), name);
        AdminFixture::writeMachine(QStringLiteral("\\YD"), name, c.written);

        test::MessageResponder messages;
        // The case's line stands directly between the heading and the closing advice, so a second
        // problem line in the message would break the match.
        messages.expect(Header + c.line + QStringLiteral("\r\nProszę uruchomić"));
        TQvRegistry registry;
        registry.SetModule(evModul, mYD);
        EXPECT_TRUE(registry.CheckRegistry()) << name.toStdString();
        AdminFixture::writeMachine(QStringLiteral("\\YD"), name, before);
    }
}

// The same broken YF entry is looked at in several scopes, each with a new TQvRegistry that reads
// the settings afresh.
TEST(TQvRegistry, SiblingModulesAreReportedOnlyWhenAllAreAsked)
{
    test::Installation inst;
    AdminFixture::writeMachine(QStringLiteral("\\YF"), QStringLiteral("RootPath"),
        native(inst.root() + QStringLiteral("/BRAK")));
    // NetFileDir gets a valid folder, which leaves RootPath as the single fault of YF.
    AdminFixture::writeMachine(
        QStringLiteral("\\YF"), QStringLiteral("NetFileDir"), native(inst.paths().netDir()));
    {
        TQvRegistry registry;
        // evModul covers the chosen module and the YA base, but not siblings, so the fault in YF
        // leaves the text at its bare heading.
        registry.SetModule(evModul, mYD);
        EXPECT_TRUE(registry.CheckRegistry());
        EXPECT_EQ(registry.ErrorText(), Header);
    }
    {
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("• niepoprawna ścieżka podstawowa (RootPath) dla modułu YF"));
        TQvRegistry registry;
        registry.SetModule(evAll, mYD);
        EXPECT_TRUE(registry.CheckRegistry());
    }
    {
        // Silent: the same problems, collected but not shown.
        TQvRegistry registry;
        EXPECT_TRUE(registry.CheckRegistry());
        EXPECT_FALSE(registry.ErrorText().contains(QStringLiteral("dla modułu YF")));
    }
    {
        // The administration program itself: other modules' problems are a warning.
        test::MessageResponder messages;
        messages.expect(QStringLiteral("na stronę \"Konfiguracja\" i poprawić wskazane wpisy"));
        TQvRegistry registry;
        registry.SetModule(evAll, mYA);
        EXPECT_TRUE(registry.CheckRegistry());
        ASSERT_EQ(messages.shown().size(), 1);
        // The caption follows the outcome: "Ostrzeżenie" when the check still passes, "Błąd" in
        // the test where the YA key is missing and the check fails.
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Ostrzeżenie"));
    }
}

// The counterpart of the missing YA key seen from YD: when the administration program finds its
// own entries broken, the number is YA_0009, the advice is to reinstall, and the check returns
// false.
TEST(TQvRegistry, AdministrationProgramAsksForReinstallationWhenItsOwnKeyIsBroken)
{
    test::Installation inst;
    AdminFixture::writeMachine(QStringLiteral("\\YA"), QStringLiteral("NetFileDir"), QString());
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0009.\n\r\n\r") + Header
        + QStringLiteral("• brak ścieżki pliku sieciowego (NetFileDir) dla modułu YA\r\n\r\nProszę "
                         "przeprowadzić ponowną instalację systemu QUVOMAX."));
    TQvRegistry registry;
    registry.SetModule(evModul, mYA);
    EXPECT_FALSE(registry.CheckRegistry());
}

// DataPath is not written here; it is worked out from RootPath and the module's folder. With no
// DATA/YF under the root it stays empty, while ReadModuleEntries still succeeds.
TEST(TQvRegistry, DataPathNeedsTheModulesDataFolder)
{
    test::Installation inst;
    AdminFixture::writeMachine(
        QStringLiteral("\\YF"), QStringLiteral("RootPath"), native(inst.root()));
    AdminFixture::writeMachine(
        QStringLiteral("\\YF"), QStringLiteral("NetFileDir"), native(inst.paths().netDir()));
    TQvRegistry registry;
    ASSERT_TRUE(registry.ReadModuleEntries(2));
    EXPECT_EQ(registry.ModuleEntry(2, ekRootPath), native(inst.root()));
    EXPECT_EQ(registry.ModuleEntry(2, ekDataPath), QString()) << "no DATA/YF folder";
}

TEST(TQvRegistry, AnEmptyEntryDeletesItsKeyAndWritesKeepTheOthers)
{
    test::Installation inst;
    TQvRegistry registry;
    ASSERT_TRUE(registry.CheckRegistry());
    // A single space counts as empty after trimming. ekDataPath is not in the list, yet the entry
    // is empty afterwards, so the caller need not clear the derived path as well.
    for (int kind : {ekRootPath, ekNetFileDir, ekServerName, ekServerPath})
        registry.SetModuleEntry(mYD, kind, QStringLiteral(" "));
    EXPECT_TRUE(registry.IsModuleEntryEmpty(mYD));
    // Only this one value of YA is changed, which lets the later check of its RootPath prove that
    // writing one entry keeps the others.
    registry.SetModuleEntry(mYA, ekServerName, QStringLiteral("SERWER"));
    EXPECT_TRUE(registry.WriteRegistry());

    const sys::Registry machine(sys::RegistryScope::LocalMachine);
    EXPECT_FALSE(machine.keyExists(QStringLiteral("SOFTWARE\\Quvomax\\YD")));
    EXPECT_EQ(AdminFixture::readMachine(QStringLiteral("\\YA"), QStringLiteral("ServerName")),
        QStringLiteral("SERWER"));
    EXPECT_EQ(AdminFixture::readMachine(QStringLiteral("\\YA"), QStringLiteral("RootPath")),
        native(inst.root()));
    EXPECT_FALSE(machine.keyExists(QStringLiteral("SOFTWARE\\Quvomax\\YB")))
        << "modules without a key are never written";
}

// Kinds -1 and 5 and modules 0 and 19 lie just outside the accepted ranges. The setter must ignore
// them, and the getter must leave its output argument alone, which is why value is filled
// beforehand.
TEST(TQvRegistry, EntryAccessOutsideTheRangesChangesNothing)
{
    TQvRegistry registry;
    registry.SetModuleEntry(mYD, ekRootPath, QStringLiteral("X"));
    for (const auto& [module, kind] :
        QList<QPair<int, int>>{{mYD, -1}, {mYD, 5}, {0, 0}, {19, 0}}) {
        registry.SetModuleEntry(module, kind, QStringLiteral("Y"));
        QString value = QStringLiteral("untouched");
        registry.GetModuleEntry(module, kind, value);
        EXPECT_EQ(value, QStringLiteral("untouched")) << module << "/" << kind;
    }
    // Shows that none of the rejected writes of "Y" landed in a valid slot.
    EXPECT_EQ(registry.ModuleEntry(mYD, ekRootPath), QStringLiteral("X"));
}

TEST(TQvRegistry, StripTrailingSlash)
{
    const QList<std::tuple<QString, QString, bool>> cases = {
        {QStringLiteral("  C:\\Q\\ "), QStringLiteral("C:\\Q"), true},
        {QStringLiteral("/opt/q/"), QStringLiteral("/opt/q"), true},
        {QStringLiteral("\\\\srv\\net\\\\"), QStringLiteral("\\\\srv\\net\\"), true},
        {QStringLiteral(" C:\\Q "), QStringLiteral("C:\\Q"), false},
        {QString(), QString(), false},
    };
    for (const auto& [input, output, removed] : cases) {
        // The path is changed in place, so the constant input is copied first.
        QString path = input;
        EXPECT_EQ(TQvRegistry::StripTrailingSlash(path), removed) << input.toStdString();
        EXPECT_EQ(path, output);
    }
}

TEST(TQvRegistry, ModuleTable)
{
    EXPECT_EQ(ModuleCode(mYA), QStringLiteral("YA"));
    EXPECT_EQ(ModuleCode(mYD), QStringLiteral("YD"));
    EXPECT_EQ(ModuleShortName(mYD), QStringLiteral("Zentara"));
    EXPECT_EQ(ModuleHelpFile(mYD), QStringLiteral("QuvoYD.hlp"));
    QStringList codes;
    for (int m = 1; m <= QvModuleCount; ++m) {
        EXPECT_EQ(ModuleCode(m).size(), 2) << m;
        // Modules 1 to 8 have a registry key; those above 8 exist in the table without one.
        EXPECT_EQ(ModuleHasRegistryKey(m), m <= 8) << m;
        codes.append(ModuleCode(m));
    }
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), QvModuleCount) << "codes name keys and folders: they must differ";
    for (int m : {0, 19, -1}) {
        EXPECT_EQ(ModuleCode(m), QString());
        EXPECT_FALSE(ModuleHasRegistryKey(m));
    }
    // An empty first part yields a leading separator, and backslashes inside a part are brought to
    // the platform's form, as in "BIN\YA".
    EXPECT_EQ(QvPath({QString(), QStringLiteral("BIN\\YA"), QStringLiteral("QuvoYA")}),
        QDir::toNativeSeparators(QStringLiteral("/BIN/YA/QuvoYA")));
}

} // namespace
