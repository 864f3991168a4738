#ifdef KEDU_TOOL

#include "tests/fixture/driverrun.h"
#include "tests/zus/keduschema.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

test::DriverRun runTool(const QStringList& arguments)
{
    return test::runDriver(QStringLiteral(KEDU_TOOL), arguments);
}

} // namespace

TEST(KeduTool, BlokiWritesEveryDocumentKindIntoAValidFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("bloki.kdu"));
    const test::DriverRun run = runTool({QStringLiteral("bloki"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(
        bytes.startsWith("<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[\r\n<!ENTITY wersja "
                         "'001.300'>\r\n<!ENTITY strona.kodowa 'ISO 8859-2'>\r\n]>\r\n<KEDU>\r\n"));
    EXPECT_EQ(zustest::validateKedu(bytes), QString());

    const QStringList& lines = run.lines;
    ASSERT_EQ(lines.size(), 17) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("ZUA 1 00000000001"));
    EXPECT_TRUE(lines.contains(QStringLiteral("RCA 13 osoby=2")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("plik=%1 bajty=%2").arg(out).arg(bytes.size()));
    // Names with '&' and Polish letters, three family members, two accounts.
    EXPECT_TRUE(bytes.contains("G\xCASIAK &amp; SYN"));
    EXPECT_EQ(bytes.count("<DOCRA>"), 3);
    EXPECT_EQ(bytes.count("<IORB>"), 2);
    EXPECT_EQ(bytes.count("<DDORSA>"), 2);
}

TEST(KeduTool, PayrollRoutesAndBadCases)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.kdu"));
    const test::DriverRun demo = runTool({QStringLiteral("demo"), out});
    EXPECT_EQ(demo.exitCode, 3);
    EXPECT_TRUE(demo.errors.startsWith(QStringLiteral("Jeszcze niedostępne: ")))
        << demo.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    const test::DriverRun missing = runTool({dir.filePath(QStringLiteral("brak.txt")), out});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(missing.errors.isEmpty());
    EXPECT_EQ(runTool({QStringLiteral("bloki")}).exitCode, 2);
}

#endif
