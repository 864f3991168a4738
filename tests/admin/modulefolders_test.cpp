/*
 * Checks the path helpers: SubFolder joins a base folder and a relative one, SameFolder compares
 * two paths by their cleaned form, and FirmFolderOf builds a firm's data folder below the global
 * RootPath.
 */
#include "admin/modulefolders.h"
#include "common/globvar.h"

#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

TEST(ModuleFolders, ARegistryValueGivesOneFolderWhateverItsBlanksAndTrailingSeparators)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* folder;
    };
    const Case cases[] = {
        {"/q", "BIN/YD", "/q/BIN/YD"},
        {"/q/", "BIN/YD", "/q/BIN/YD"},
        {"/q///", "DATA/YD", "/q/DATA/YD"},
        {"  /q  ", "HELP", "/q/HELP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubFolder(QString::fromUtf8(c.base), QString::fromUtf8(c.relative)),
            QString::fromUtf8(c.folder))
            << c.base;
}

TEST(ModuleFolders, FoldersAreTheSameAfterTheirPathsAreCleaned)
{
    EXPECT_TRUE(SameFolder(QStringLiteral("/q/DATA/YD/"), QStringLiteral("/q//DATA/./YD")));
    EXPECT_FALSE(SameFolder(QStringLiteral("/q/DATA/F00001/YD"), QStringLiteral("/q/DATA/YD")));
}

TEST(ModuleFolders, AFirmFolderCarriesItsNumberInFiveDigits)
{
    // RootPath is shared by the whole program, so the rollback restores it when the test ends. Its
    // trailing slash must not be doubled in the result.
    const QScopedValueRollback<QString> root(RootPath, QStringLiteral("/q/"));
    EXPECT_EQ(FirmFolderOf(7), QStringLiteral("/q/DATA/F00007/YD"));
    EXPECT_EQ(FirmFolderOf(12345), QStringLiteral("/q/DATA/F12345/YD"));
}

} // namespace
