/*
 * Tests opening and closing the administration database through TYAConnect, together with the
 * folder work this involves. A TQvRegistry is read first, because Open takes the temporary, data
 * and network folders from it; Open then prepares the private folder, removes lock files and makes
 * the session. Datasets are attached with UseAdminDatabase and work only while the connection is
 * open, and Close drops the names and passwords again. The last tests call the path and lock file
 * helpers directly.
 */
#include "admin/yaconnect.h"

#include "admin/qvregistry.h"
#include "admin/tablepasswords.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using test::AdminFixture;

// Creates an empty file, with its folders first, because QFile does not make them. A failed
// ASSERT_TRUE leaves only this function, not the test that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Open is given \YA\YD_LOG and appends it to the temporary folder. This path has to stay in step
// with that argument.
QString privateFolder(const test::Installation& inst)
{
    return inst.paths().temp() + QStringLiteral("/YA/YD_LOG");
}

TEST(TYAConnect, OpensTheAdministrationDatabaseOnce)
{
    test::Installation inst;
    TQvRegistry registry;
    ASSERT_TRUE(registry.CheckRegistry());
    TYAConnect connect(&registry);
    // Filled with a dummy value, so that an empty result proves the getter wrote to it.
    QString name = QStringLiteral("x");
    connect.GetSessionName(name);
    EXPECT_EQ(name, QString()) << "closed after construction";
    EXPECT_TRUE(connect.Passwords().isEmpty());

    ASSERT_TRUE(connect.Open(
        QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
    connect.GetSessionName(name);
    EXPECT_EQ(name, QStringLiteral("YA"));
    connect.GetDatabaseName(name);
    EXPECT_EQ(name, QStringLiteral("YA"));
    EXPECT_EQ(connect.DatabaseFolder(), QDir::toNativeSeparators(inst.paths().adminData()));
    EXPECT_EQ(connect.NetFileDir(), QDir::toNativeSeparators(inst.paths().netDir()));
    EXPECT_TRUE(QFileInfo(privateFolder(inst)).isDir());
    EXPECT_EQ(db::Session::find(QStringLiteral("YA")), connect.Session());
    // The lists are compared in order as well as in content. The values come from the settings of
    // the installation, not from the program.
    EXPECT_EQ(connect.Passwords(),
        (QStringList{QStringLiteral("k24736180q"), QStringLiteral("46285037pv"),
            QStringLiteral("72946318crawl")}));

    // A second open with other names keeps the first.
    EXPECT_TRUE(
        connect.Open(QStringLiteral("XX"), QStringLiteral("YY"), QStringLiteral("\\ZZ"), false));
    // Open returned true for the second call as well, so its result does not say whether the names
    // asked for are in use. The missing ZZ folder shows that the call stopped before any folder
    // work.
    connect.GetSessionName(name);
    EXPECT_EQ(name, QStringLiteral("YA"));
    EXPECT_FALSE(QFileInfo::exists(inst.paths().temp() + QStringLiteral("/ZZ")));

    db::TableDataset users;
    UseAdminDatabase(users, &connect);
    users.setTableName(QStringLiteral("D00013AD"));
    EXPECT_NO_THROW(users.open());
    // The dataset is closed before its connection; the same object is attached again further down
    // to show that opening it then fails.
    users.close();

    connect.Close();
    EXPECT_FALSE(connect.Connected());
    EXPECT_TRUE(connect.Passwords().isEmpty()) << "passwords are held only while open";
    connect.GetDatabaseName(name);
    EXPECT_EQ(name, QString());
    // Attaching to a closed connection is allowed in itself; the error comes only when the dataset
    // is opened.
    UseAdminDatabase(users, &connect);
    EXPECT_THROW(users.open(), db::DatabaseError);
}

TEST(TYAConnect, PasswordsComeFromTheSettingsOnly)
{
    // An empty registry without an installation, so any password found here would have to come
    // from the program itself.
    const test::TempRegistry registry;
    EXPECT_TRUE(AdminTablePasswords().isEmpty()) << "the program knows no password of its own";
    EXPECT_EQ(ModuleTablePassword(), QString());

    AdminFixture::writeMachine(
        QStringLiteral("\\YA"), QStringLiteral("TablePassword2"), QStringLiteral("inne2"));
    AdminFixture::writeMachine(
        QStringLiteral("\\YD"), QStringLiteral("TablePassword"), QStringLiteral("glowne"));
    AdminFixture::writeMachine(
        QStringLiteral("\\YA"), QStringLiteral("TablePassword3"), QStringLiteral("  "));
    // One of the settings is missing, the second is set and the third is blank. The result holds
    // one element, so unusable settings are left out and do not leave empty places in the list.
    EXPECT_EQ(AdminTablePasswords(), QStringList{QStringLiteral("inne2")})
        << "a missing or blank setting gives no password";
    EXPECT_EQ(ModuleTablePassword(), QStringLiteral("glowne"));

    // An installation gets its values from the administration program.
    test::Installation inst;
    EXPECT_EQ(AdminTablePasswords().size(), 3);
    EXPECT_FALSE(ModuleTablePassword().isEmpty());
}

// Everything is planted before Open, which does the cleaning. The private folder is emptied to any
// depth, the network folder loses lock files at its top level only, and the data folder loses them
// at every depth. The mixed case in the names checks that the extension is compared without regard
// to case.
TEST(TYAConnect, PrivateFolderIsEmptiedAndLockFilesGo)
{
    test::Installation inst;
    const QString priv = privateFolder(inst);
    touch(priv + QStringLiteral("/stary.tmp"));
    touch(priv + QStringLiteral("/sub/gleboki.tmp"));
    const QString net = inst.paths().netDir();
    const QString data = inst.paths().adminData();
    touch(net + QStringLiteral("/PDOXUSRS.NET"));
    touch(net + QStringLiteral("/sub/paradox.lck"));
    touch(data + QStringLiteral("/PARADOX.LCK"));
    touch(data + QStringLiteral("/arch/deep/x.Net"));
    // An ordinary file beside a lock file must survive the recursive pass.
    touch(data + QStringLiteral("/arch/deep/keep.txt"));

    TQvRegistry registry;
    ASSERT_TRUE(registry.CheckRegistry());
    TYAConnect connect(&registry);
    ASSERT_TRUE(connect.Open(
        QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));

    EXPECT_TRUE(QFileInfo(priv).isDir());
    // Hidden entries are listed too; without that flag a hidden leftover would go unnoticed.
    EXPECT_TRUE(QDir(priv).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(QFileInfo::exists(net + QStringLiteral("/PDOXUSRS.NET")));
    EXPECT_TRUE(QFileInfo::exists(net + QStringLiteral("/sub/paradox.lck")))
        << "not recursive in NET";
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/PARADOX.LCK")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/arch/deep/x.Net")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/arch/deep/keep.txt")));
}

// A link in place of the private folder goes as a link: the folder it points
// to keeps its files, and the private folder is made anew.
TEST(TYAConnect, APrivateFolderThatIsALinkIsNotFollowed)
{
    test::Installation inst;
    test::TempDir elsewhere;
    const QString kept = elsewhere.file(QStringLiteral("dokumenty/umowa.txt"));
    touch(kept);
    const QString priv = privateFolder(inst);
    // Only the parent is created, since the last part of the path must be free for the link.
    QDir().mkpath(QFileInfo(priv).path());
    ASSERT_TRUE(QFile::link(elsewhere.file(QStringLiteral("dokumenty")), priv));

    TQvRegistry registry;
    ASSERT_TRUE(registry.CheckRegistry());
    TYAConnect connect(&registry);
    ASSERT_TRUE(connect.Open(
        QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
    EXPECT_TRUE(QFileInfo::exists(kept));
    // isDir follows links and would also be true for the old link, so isSymLink is needed to prove
    // that a real folder has taken its place.
    EXPECT_TRUE(QFileInfo(priv).isDir());
    EXPECT_FALSE(QFileInfo(priv).isSymLink());
}

TEST(TYAConnect, FailuresShowTheErrorWindowWithTheirNumbers)
{
    {
        // No administration database where the registry points.
        test::Installation inst;
        test::TempDir elsewhere;
        // RootPath is turned to an empty folder, so there is no DATA below it and no database to
        // open.
        AdminFixture::writeMachine(
            QStringLiteral("\\YA"), QStringLiteral("RootPath"), elsewhere.path());
        TQvRegistry registry;
        // The settings are read directly and not through CheckRegistry, so the wrong root reaches
        // Open without being judged beforehand.
        registry.ReadTempDir();
        registry.ReadModuleEntries(mYA);
        test::ModalDriver driver;
        QString text;
        test::expectErrorWindow(driver, &text);
        TYAConnect connect(&registry);
        EXPECT_FALSE(connect.Open(
            QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
        EXPECT_TRUE(text.startsWith(QStringLiteral("BŁĄD NR YA_0131.")));
        EXPECT_TRUE(
            text.contains(QStringLiteral("Brak dostępu do baz danych modułu \"Administrator\"")));
        QString name = QStringLiteral("x");
        // A failed Open must leave no session name behind.
        connect.GetSessionName(name);
        EXPECT_EQ(name, QString());
        EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("DATA"))))
            << "a missing database is never created";
    }
    {
        // The private folder cannot be made: its parent is a file.
        test::Installation inst;
        touch(inst.paths().temp() + QStringLiteral("/plik"));
        TQvRegistry registry;
        ASSERT_TRUE(registry.CheckRegistry());
        // Set after the check, so the registry passes with its good folder and the fault meets
        // Open alone. Folders cannot be made below a file, hence YA_0130 and not the YA_0131 of a
        // missing database.
        registry.SetTempDir(inst.paths().temp() + QStringLiteral("/plik"));
        test::ModalDriver driver;
        QString text;
        test::expectErrorWindow(driver, &text);
        TYAConnect connect(&registry);
        EXPECT_FALSE(connect.Open(
            QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
        EXPECT_TRUE(text.startsWith(QStringLiteral("BŁĄD NR YA_0130.")));
    }
}

// A null registry is enough here: construction and Close do not need one, and closing twice
// changes nothing.
TEST(TYAConnect, CloseWithoutOpenIsHarmless)
{
    TYAConnect connect(nullptr);
    connect.Close();
    connect.Close();
    EXPECT_FALSE(connect.Connected());
    EXPECT_EQ(connect.Session(), nullptr);
}

// Either kind of separator counts, but there must be two at the start: \Quvomax and /opt/quvomax
// are ordinary rooted paths, and an empty path is not UNC.
TEST(IsUncPath, TwoLeadingSeparators)
{
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("\\\\serwer\\udzial"), true},
        {QStringLiteral("//serwer/udzial"), true},
        {QStringLiteral("C:\\Quvomax"), false},
        {QStringLiteral("\\Quvomax"), false},
        {QStringLiteral("/opt/quvomax"), false},
        {QString(), false},
    };
    for (const auto& [path, unc] : cases)
        EXPECT_EQ(IsUncPath(path), unc) << path.toStdString();
}

TEST(DeleteLockFiles, OnlyLockFilesAndOnlyAsDeepAsAsked)
{
    test::TempDir dir;
    const QStringList lockFiles = {QStringLiteral("a.LCK"), QStringLiteral("b.lck"),
        QStringLiteral("c.NeT"), QStringLiteral("sub/d.LCK"), QStringLiteral("sub/deeper/e.net")};
    // Near misses that must stay: "LCK" is a bare name without an extension, and "g.lck.bak" has
    // lck in the middle but ends in bak.
    const QStringList kept = {QStringLiteral("f.db"), QStringLiteral("LCK"),
        QStringLiteral("g.lck.bak"), QStringLiteral("sub/h.txt")};
    for (const QString& f : lockFiles + kept)
        touch(dir.file(f));

    DeleteLockFiles(dir.path(), false);
    // After the pass without recursion exactly the lock files in subfolders may remain, and those
    // are the names containing '/'. The second pass goes down and removes them too.
    for (const QString& f : lockFiles)
        EXPECT_EQ(QFileInfo::exists(dir.file(f)), f.contains(u'/')) << f.toStdString();
    DeleteLockFiles(dir.path(), true);
    for (const QString& f : lockFiles)
        EXPECT_FALSE(QFileInfo::exists(dir.file(f))) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.file(f))) << f.toStdString();
    // A blank path only has to come back without an error; nothing is checked after it.
    DeleteLockFiles(QStringLiteral("  "), true);
}

} // namespace
