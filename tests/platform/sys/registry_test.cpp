/*
 * Exercises a registry kept in text files, one for each scope, inside a temporary folder that
 * every test sets up before its first access. The tests open a key, then read, write, list and
 * delete, and check the outcome through the same object, a second one or the bytes of the file.
 * One test runs this program again as a rival writer: a static initializer turns that copy into
 * the child when an environment variable says so, and lines passed over its pipes let both write
 * at about the same time.
 */
#include "platform/sys/registry.h"

#include "platform/sys/error.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

using sys::Registry;
using sys::RegistryScope;

namespace {

const char* const childRole = "ZENTARA_SYS_TEST_CHILD";
// Must stay defined above secondWriterRan: initializers in one source file run in order of
// definition, and the child already uses this string in the one below.
const QString concurrentKey = QStringLiteral("SOFTWARE\\Quvomax\\Wspólny");
constexpr int writesPerProcess = 150;

// The cross-process test starts this test program again as a second writer. That copy
// does its writing before main() and ends, so it never runs the tests themselves.
[[maybe_unused]] const bool secondWriterRan = [] {
    // In a normal run the variable is unset, so this returns at once and the tests go ahead.
    if (qgetenv(childRole) != "registry-writer")
        return false;
    std::printf("ready\n");
    // Output to a pipe is buffered in full, so without the flush the parent would wait for "ready"
    // while the child waits for "go".
    std::fflush(stdout);
    char go[8];
    // Blocks until the parent sends its line. If the pipe closes first, fgets gives null and the
    // child ends with 3, which the parent's exit code check reports.
    if (!std::fgets(go, sizeof go, stdin))
        std::_Exit(3);
    Registry reg(RegistryScope::LocalMachine);
    reg.openKey(concurrentKey, true);
    for (int i = 0; i < writesPerProcess; ++i)
        reg.writeString(QStringLiteral("child-%1").arg(i), QStringLiteral("dziecko %1").arg(i));
    // Ends the copy before main() and without running static destructors. An exception thrown
    // above never gets here: it terminates the program, and the parent then sees no normal exit.
    std::_Exit(0);
}();

QByteArray fileContents(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on with whatever file is there.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Registry, ScopesKeepTheirOwnValuesAndKeysIgnoreCase)
{
    test::TempRegistry sandbox;
    // Both scopes get the same key and value names but a different RootPath, so a store shared
    // between them would show up as "C:\Machine" in the user's key below.
    for (const RegistryScope scope : {RegistryScope::CurrentUser, RegistryScope::LocalMachine}) {
        SCOPED_TRACE(int(scope));
        EXPECT_TRUE(Registry::filePath(scope).startsWith(sandbox.path()));
        Registry reg(scope);
        ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), true));
        reg.writeString(QStringLiteral("RootPath"),
            scope == RegistryScope::CurrentUser ? QStringLiteral("C:\\User")
                                                : QStringLiteral("C:\\Machine"));
        reg.writeInteger(QStringLiteral("BoExp"), -17);
    }
    EXPECT_NE(Registry::filePath(RegistryScope::CurrentUser),
        Registry::filePath(RegistryScope::LocalMachine));

    Registry user(RegistryScope::CurrentUser);
    ASSERT_TRUE(user.openKey(QStringLiteral("\\software\\QUVOMAX\\\\yd\\"), false));
    EXPECT_EQ(user.readString(QStringLiteral("rootpath")), QStringLiteral("C:\\User"));
    EXPECT_EQ(user.readInteger(QStringLiteral("BOEXP")), -17);

    Registry machine(RegistryScope::LocalMachine);
    ASSERT_TRUE(machine.openKey(QStringLiteral("Software\\Quvomax\\Yd"), false));
    EXPECT_EQ(machine.readString(QStringLiteral("RootPath")), QStringLiteral("C:\\Machine"));

    // A name written again in other case replaces the value and keeps its first spelling.
    machine.writeString(QStringLiteral("ROOTPATH"), QStringLiteral("D:\\"));
    EXPECT_EQ(machine.valueNames(), QStringList({"RootPath", "BoExp"}));
    EXPECT_EQ(machine.readString(QStringLiteral("RootPath")), QStringLiteral("D:\\"));
}

TEST(Registry, MissingKeysAndValuesGiveDefaultsAndBadIntegersThrow)
{
    test::TempRegistry sandbox;
    Registry reg(RegistryScope::CurrentUser);
    // No key has been opened yet, and that is an error for reads and writes alike, unlike a
    // missing value in an open key.
    EXPECT_THROW(reg.readString(QStringLiteral("TempDir")), sys::Error);
    EXPECT_THROW(reg.writeString(QStringLiteral("TempDir"), {}), sys::Error);

    // With false the key is not created: the open fails, leaves the object without a key and does
    // not even make the file.
    EXPECT_FALSE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
    EXPECT_FALSE(reg.hasOpenKey());
    EXPECT_FALSE(QFileInfo::exists(Registry::filePath(RegistryScope::CurrentUser)));

    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax"), true));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("TempDir")));
    EXPECT_EQ(reg.readString(QStringLiteral("TempDir"), QStringLiteral("brak")), "brak");
    EXPECT_EQ(reg.readInteger(QStringLiteral("Licznik"), 7), 7);
    EXPECT_FALSE(reg.deleteValue(QStringLiteral("TempDir")));

    // Integers are read out of the stored text, and spaces around the digits are allowed: " 42 "
    // gives 42, not the default 7.
    reg.writeString(QStringLiteral("Licznik"), QStringLiteral(" 42 "));
    EXPECT_EQ(reg.readInteger(QStringLiteral("Licznik"), 7), 42);
    // Text that is not a whole int is refused rather than cut down: "4x" does not give 4, nor
    // "12.5" 12, and 99999999999 is above 2147483647, the largest 32-bit int.
    for (const char* bad : {"", "4x", "12.5", "99999999999"}) {
        reg.writeString(QStringLiteral("Licznik"), QString::fromLatin1(bad));
        EXPECT_THROW(reg.readInteger(QStringLiteral("Licznik")), sys::FormatError) << bad;
    }
    EXPECT_TRUE(reg.deleteValue(QStringLiteral("LICZNIK")));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Licznik")));
}

TEST(Registry, DeleteKeyTakesSubkeysAndLeavesTheParent)
{
    test::TempRegistry sandbox;
    Registry reg(RegistryScope::LocalMachine);
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YA\\Moduły\\Stare"), true));
    reg.writeString(QStringLiteral("RootPath"), QStringLiteral("X"));
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), true));
    reg.writeString(QStringLiteral("RootPath"), QStringLiteral("Y"));

    // Keys that only exist through their subkeys exist too.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("software")));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("SOFTWARE\\quvomax\\ya\\MODUŁY")));
    // SOFTWARE\Quvo is the beginning of SOFTWARE\Quvomax as text but not a key on its path, so
    // names must be compared part by part.
    EXPECT_FALSE(reg.keyExists(QStringLiteral("SOFTWARE\\Quvo")));
    ASSERT_TRUE(reg.openKey(QStringLiteral("software\\quvomax"), false));
    // Only direct children are listed: Moduły and Stare lie deeper, below YA.
    EXPECT_EQ(reg.subKeys(), QStringList({"YA", "YD"}));

    // The path counts from the root of the scope, not from the open key, which is software\quvomax
    // at this point.
    EXPECT_TRUE(reg.deleteKey(QStringLiteral("Software\\Quvomax\\ya")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("SOFTWARE\\Quvomax\\YA")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("SOFTWARE\\Quvomax\\YA\\Moduły\\Stare")));
    EXPECT_EQ(reg.subKeys(), QStringList({"YD"}));
    EXPECT_FALSE(reg.deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YA")));

    EXPECT_TRUE(reg.deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YD")));
    // The parent now has neither values nor subkeys, yet it still exists: deleting the last child
    // must not take it along.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("SOFTWARE\\Quvomax")));
    EXPECT_TRUE(reg.subKeys().isEmpty());
    // A lone backslash names no key at all, only the root of the scope, and that is refused with
    // an error instead of emptying everything.
    EXPECT_THROW(reg.deleteKey(QStringLiteral("\\")), sys::Error);

    // Another process may delete the open key; a write brings it back.
    reg.writeString(QStringLiteral("TempDir"), QStringLiteral("T"));
    // The object deletes the very key it has open. Reads then give the default, as for a missing
    // value, instead of throwing as they do when no key was ever opened.
    EXPECT_TRUE(reg.deleteKey(QStringLiteral("SOFTWARE\\Quvomax")));
    EXPECT_EQ(reg.readString(QStringLiteral("TempDir"), QStringLiteral("-")), "-");
    reg.writeString(QStringLiteral("TempDir"), QStringLiteral("U"));
    EXPECT_EQ(reg.readString(QStringLiteral("TempDir")), "U");
}

TEST(Registry, TextOfAnyKindRoundTripsThroughTheFile)
{
    test::TempRegistry sandbox;
    // The pairs hold what a file of name=value lines could misread: equals signs, brackets and
    // comment signs in names, line breaks, and spaces at the ends, the ideographic and the
    // no-break one included. "%41" must come back as those three characters, not as the letter A.
    const QList<QPair<QString, QString>> values = {
        {"Ścieżka", "Zażółć gęślą jaźń ŻÓŁW"},
        {"RootPath", "C:\\Program Files\\Quvomax\\"},
        {"Spacje", "  z przodu i z tyłu  "},
        {"Inne spacje", QString::fromUtf8("\u3000ideograficzna i twarda\u00A0")},
        {"=a=b", "x=y;z # nie komentarz"},
        {"[sekcja]", "[sekcja]"},
        {"#hash", "100% %41 %"},
        {";średnik", "wiersz 1\r\nwiersz 2\ttab"},
        {"", "wartość domyślna"},
        {"Pusta", ""},
    };
    // The closing bracket belongs to the key name, though it is also the character that ends a
    // section header.
    const QString key = QStringLiteral("SOFTWARE\\Quvomax\\Łódź]");
    {
        Registry reg(RegistryScope::CurrentUser);
        ASSERT_TRUE(reg.openKey(key, true));
        for (const auto& [name, value] : values)
            reg.writeString(name, value);
    }
    Registry reg(RegistryScope::CurrentUser);
    // Case is ignored beyond ASCII too: łÓDŹ] finds the key written as Łódź].
    ASSERT_TRUE(reg.openKey(QStringLiteral("software\\QUVOMAX\\łÓDŹ]"), false));
    QStringList names;
    for (const auto& [name, value] : values) {
        // The default "?" tells a lost value from an empty one: "Pusta" must give "", which a
        // default of "" would also give if the value were missing.
        EXPECT_EQ(reg.readString(name, QStringLiteral("?")), value) << name.toStdString();
        names << name;
    }
    EXPECT_EQ(reg.valueNames(), names);
    // The Polish letters must stand in the file as plain UTF-8, not escaped, so that a person can
    // read and edit them.
    EXPECT_TRUE(fileContents(Registry::filePath(RegistryScope::CurrentUser))
                    .contains("Zażółć gęślą jaźń ŻÓŁW"));
}

TEST(Registry, ReadsFilesWrittenByHand)
{
    test::TempRegistry sandbox;
    // The text has a byte order mark, CRLF line ends, spaces around the header and the first
    // equals sign, comments, and a line without an equals sign, which is skipped. Only the first
    // equals sign splits a line, so NetFileDir keeps "net=dir" whole, and backslashes are taken as
    // they stand.
    writeFile(Registry::filePath(RegistryScope::LocalMachine),
        "\xEF\xBB\xBF; ustawienia instalatora\r\n"
        "  [SOFTWARE\\Quvomax\\YD]  \r\n"
        "RootPath = C:\\Quvo \r\n"
        "# komentarz\r\n"
        "bez znaku równości\r\n"
        "NetFileDir=\\\\serwer\\net=dir\r\n");
    Registry reg(RegistryScope::LocalMachine);
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), false));
    EXPECT_EQ(reg.valueNames(), QStringList({"RootPath", "NetFileDir"}));
    EXPECT_EQ(reg.readString(QStringLiteral("RootPath")), QStringLiteral("C:\\Quvo"));
    EXPECT_EQ(reg.readString(QStringLiteral("NetFileDir")), QStringLiteral("\\\\serwer\\net=dir"));
}

// The file is parsed once and kept; a change by another program, or a file
// removed, is seen at the next access.
TEST(Registry, AFileChangedOutsideIsReadAgain)
{
    test::TempRegistry sandbox;
    const QString file = Registry::filePath(RegistryScope::LocalMachine);
    writeFile(file, "[K]\na=1\n");
    Registry reg(RegistryScope::LocalMachine);
    ASSERT_TRUE(reg.openKey(QStringLiteral("K"), false));
    EXPECT_EQ(reg.readString(QStringLiteral("a")), QStringLiteral("1"));
    // The new text differs in length as well, 13 bytes against 8, so the change shows in the file
    // size even if both writes get the same time stamp.
    writeFile(file, "[K]\na=22\nb=3\n");
    EXPECT_EQ(reg.readString(QStringLiteral("a")), QStringLiteral("22"));
    EXPECT_EQ(reg.valueNames(), QStringList({"a", "b"}));
    reg.writeString(QStringLiteral("a"), QStringLiteral("4"));
    EXPECT_EQ(reg.readString(QStringLiteral("a")), QStringLiteral("4"));
    // With the file gone the open key simply has no values; asking for one is not an error.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("a")));
}

TEST(Registry, FolderIsTakenFromTheEnvironmentAtEachAccess)
{
    test::TempRegistry outer;
    Registry reg(RegistryScope::CurrentUser);
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax"), true));
    reg.writeString(QStringLiteral("TempDir"), QStringLiteral("zewnętrzny"));
    {
        // reg stays the same object while the folder changes under it. The outer value is out of
        // sight until inner ends, then readable again without opening the key anew.
        test::TempRegistry inner;
        EXPECT_FALSE(reg.keyExists(QStringLiteral("SOFTWARE\\Quvomax")));
        EXPECT_FALSE(reg.valueExists(QStringLiteral("TempDir")));
    }
    EXPECT_EQ(reg.readString(QStringLiteral("TempDir")), QStringLiteral("zewnętrzny"));

    const QByteArray chosen = qgetenv("QUVO_REGISTRY_DIR");
    // Without the variable the folder is Quvomax below XDG_CONFIG_HOME. It is unset just long
    // enough to work out one path, and is back before the check.
    qunsetenv("QUVO_REGISTRY_DIR");
    const QString fallback = Registry::filePath(RegistryScope::LocalMachine);
    qputenv("QUVO_REGISTRY_DIR", chosen);
    EXPECT_EQ(QFileInfo(fallback).path(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quvomax");
}

TEST(Registry, TwoProcessesWritingTheSameFileLoseNothing)
{
    test::TempRegistry sandbox;
    QProcess child;
    // Copied after the sandbox is set up, so the child inherits the same registry folder and
    // writes to the same file.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childRole), QStringLiteral("registry-writer"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Waiting for "ready" puts the child's slow start behind it. Otherwise the parent could finish
    // its 150 writes before the child began, and nothing would overlap.
    ASSERT_TRUE(child.waitForReadyRead(10000));
    ASSERT_EQ(child.readLine().trimmed(), "ready");
    // The newline is needed: the child's fgets returns at a line end, not after the two letters.
    child.write("go\n");
    ASSERT_TRUE(child.waitForBytesWritten(10000));

    Registry reg(RegistryScope::LocalMachine);
    ASSERT_TRUE(reg.openKey(concurrentKey, true));
    // Each write has to keep what the other process has added since the last one; saving from an
    // outdated copy would drop child values.
    for (int i = 0; i < writesPerProcess; ++i)
        reg.writeString(QStringLiteral("parent-%1").arg(i), QStringLiteral("rodzic %1").arg(i));

    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    // Counted only after the child has ended: 150 names from each side make 300, so one lost write
    // already fails here.
    EXPECT_EQ(reg.valueNames().size(), 2 * writesPerProcess);
    for (int i = 0; i < writesPerProcess; ++i) {
        EXPECT_EQ(
            reg.readString(QStringLiteral("parent-%1").arg(i)), QStringLiteral("rodzic %1").arg(i));
        EXPECT_EQ(
            reg.readString(QStringLiteral("child-%1").arg(i)), QStringLiteral("dziecko %1").arg(i));
    }
}
