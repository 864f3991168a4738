/*
 * Checks the routines that clear away session files, using real files in a temporary folder. One
 * takes a single path, two take a folder with a mask, and DeleteFirmLockFiles takes a mask for the
 * firm folders themselves. Their result tells whether something could not be cleared, not whether
 * anything was deleted, so the tests look at the disk as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/sessionfiles.h"
#include "tests/support/sandbox.h"

namespace {

QString touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

} // namespace

TEST(SessionFiles, OnlyEngineFilesAreDeletedByTheSessionRoutine)
{
    test::TempDir dir;
    // The wanted names differ in case on purpose, and "NET" has no dot, so it is a bare name and
    // not an extension. The call gives true for the kept files too; only the column "deleted"
    // tells them apart.
    const struct {
        const char* name;
        bool deleted;
    } cases[] = {
        {"PDOXUSRS.NET", true},
        {"paradox.lck", true},
        {"PDOXUSRS.LCK", true},
        {"stary.Db", true},
        {"zentara.db-wal", false},
        {"notatka.txt", false},
        {"NET", false},
    };
    for (const auto& c : cases)
        touch(dir.file(c.name));
    for (const auto& c : cases)
        EXPECT_TRUE(DeleteSessionFile(dir.file(c.name))) << c.name;
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.file(c.name)), !c.deleted) << c.name;
    // A file that is not there counts as done.
    EXPECT_TRUE(DeleteSessionFile(dir.file("brak.NET")));
}

TEST(SessionFiles, MasksMatchWithoutRegardToCaseAndKeepOtherFiles)
{
    test::TempDir dir;
    touch(dir.file("a.NET"));
    touch(dir.file("b.net"));
    touch(dir.file("c.LCK"));
    touch(dir.file("zentara.db"));
    EXPECT_TRUE(DeleteSessionFiles(dir.file("*.NET")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("a.NET")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("b.net")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("c.LCK")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("zentara.db")));
    // Nor is a missing folder a failure.
    EXPECT_TRUE(DeleteSessionFiles(dir.file("brak/*.NET")));
}

TEST(SessionFiles, EveryFirmFolderLosesItsLockFilesOnly)
{
    test::TempDir dir;
    const QString data = dir.file("DATA");
    for (const char* firm : {"F00001", "F00002", "f00003"}) {
        touch(data + "/" + firm + "/YD/PDOXUSRS.NET");
        touch(data + "/" + firm + "/YD/x.LCK");
        touch(data + "/" + firm + "/YD/zentara.db");
        touch(data + "/" + firm + "/YD/firm.ini");
    }
    touch(data + "/F0001/YD/x.LCK"); // not five characters after the F
    touch(data + "/YD/x.LCK"); // the dictionary folder has its own step
    // Each question mark stands for one character, so F00001 matches and F0001 does not; f00003
    // shows that case is ignored.
    DeleteFirmLockFiles(data + "/F?????");
    for (const char* firm : {"F00001", "F00002", "f00003"}) {
        EXPECT_FALSE(QFileInfo::exists(data + "/" + firm + "/YD/PDOXUSRS.NET")) << firm;
        EXPECT_FALSE(QFileInfo::exists(data + "/" + firm + "/YD/x.LCK")) << firm;
        EXPECT_TRUE(QFileInfo::exists(data + "/" + firm + "/YD/zentara.db")) << firm;
        EXPECT_TRUE(QFileInfo::exists(data + "/" + firm + "/YD/firm.ini")) << firm;
    }
    EXPECT_TRUE(QFileInfo::exists(data + "/F0001/YD/x.LCK"));
    EXPECT_TRUE(QFileInfo::exists(data + "/YD/x.LCK"));
}

TEST(SessionFiles, TemporaryFoldersAreEmptiedButNotTheirSubfolders)
{
    test::TempDir dir;
    touch(dir.file("YD/TEMPDB/wynik.db"));
    touch(dir.file("YD/TEMPDB/raport.tmp"));
    touch(dir.file("YD/TEMPDB/BEZROZSZERZENIA"));
    touch(dir.file("YD/TEMPDB/sub/zostaje.txt"));
    // Here "*.*" also takes names without a dot, as the file without an extension shows.
    EXPECT_FALSE(ClearFolderFiles(dir.file("YD/TEMPDB/*.*"))); // the subfolder fails
    EXPECT_FALSE(QFileInfo::exists(dir.file("YD/TEMPDB/wynik.db")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("YD/TEMPDB/raport.tmp")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("YD/TEMPDB/BEZROZSZERZENIA")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("YD/TEMPDB/sub/zostaje.txt")));
    EXPECT_TRUE(ClearFolderFiles(dir.file("brak/*.*")));
}

// A link in place of a temporary folder is not followed: the files of the
// folder it points to stay.
TEST(SessionFiles, ALinkInPlaceOfATemporaryFolderIsNotFollowed)
{
    test::TempDir dir;
    touch(dir.file("ofiara/dokument.txt"));
    QDir().mkpath(dir.file("YD"));
    // If the link were followed, the mask would reach the document in the other folder.
    ASSERT_TRUE(QFile::link(dir.file("ofiara"), dir.file("YD/TEMPDB")));
    // False tells the caller that the folder was not cleared.
    EXPECT_FALSE(ClearFolderFiles(dir.file("YD/TEMPDB/*.*")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("ofiara/dokument.txt")));
}
