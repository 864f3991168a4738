#include "common/versioninfo.h"

#include "platform/sys/error.h"
#include "tests/support/sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TVersionInfo, TheProgramsOwnFile)
{
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(info.Valid());
    ASSERT_NE(info.GetTranslation(), nullptr);
    EXPECT_EQ(info.GetTranslation()->Language, 0x0415);
    EXPECT_EQ(info.GetTranslation()->CodePage, 1250);
    // Language and code page are written as four hexadecimal digits each: 0x0415, then 1250, which
    // is 0x04E2.
    EXPECT_EQ(info.GetTranslationString(), QStringLiteral("041504E2"));
    ASSERT_NE(info.GetFixedFileInfo(), nullptr);

    const sys::FileVersion version = info.GetFileVersion();
    // Each half packs two 16-bit numbers, so 2019.0 becomes 2019 * 65536 + 0 and 0.64 becomes 64.
    EXPECT_EQ(version.high(), 2019u * 65536u);
    EXPECT_EQ(version.low(), 64u);

    EXPECT_EQ(info.GetStringValue(QStringLiteral("FileVersion")), QStringLiteral("2019.0.0.64"));
    EXPECT_EQ(info.GetStringValue(QStringLiteral("CompanyName")), QStringLiteral("Quvomax"));
    EXPECT_EQ(info.GetStringValue(QStringLiteral("Comments")), QString());
    // The query is cut at 255 characters, so a name that only matches beyond them is not found.
    EXPECT_EQ(info.GetStringValue(QStringLiteral("FileVersion") + QString(300, QLatin1Char('x'))),
        QString());
}

TEST(TVersionInfo, FilesWithoutVersionData)
{
    const test::TempDir dir;
    QFile plain(dir.file(QStringLiteral("notatka.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("FileVersion 2019.0.0.64");
    plain.close();

    // Three ways to have no version data: a text file that merely mentions a version, a file that
    // does not exist, and an empty name.
    for (const QString& name :
        {plain.fileName(), dir.file(QStringLiteral("brak.exe")), QString()}) {
        const TVersionInfo info(name);
        EXPECT_FALSE(info.Valid()) << name.toStdString();
        EXPECT_EQ(info.GetTranslation(), nullptr);
        EXPECT_EQ(info.GetFixedFileInfo(), nullptr);
        EXPECT_EQ(info.GetTranslationString(), QString());
        EXPECT_EQ(info.GetStringValue(QStringLiteral("FileVersion")), QString());
        EXPECT_THROW(info.GetFileVersion(), sys::Error);
    }
}

TEST(GetLegalNoticeLine, EndsTheYearRangeWithTheReleaseYear)
{
    const QString line = GetLegalNoticeLine();
    EXPECT_EQ(line, QStringLiteral("Copyright © 1998-2019 Quvomax"));
}

} // namespace
