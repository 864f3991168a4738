#ifdef KEDU_TOOL

#include "tests/zus/keduschema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(KEDU_TOOL), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace

TEST(KeduTool, BlokiWritesEveryDocumentKindIntoAValidFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("bloki.kdu"));
    const ToolRun run = runTool({QStringLiteral("bloki"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(
        bytes.startsWith("<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[\r\n<!ENTITY wersja "
                         "'001.300'>\r\n<!ENTITY strona.kodowa 'ISO 8859-2'>\r\n]>\r\n<KEDU>\r\n"));
    EXPECT_EQ(zustest::validateKedu(bytes), QString());

    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 17) << run.out.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("ZUA 1 00000000001"));
    EXPECT_TRUE(lines.contains(QStringLiteral("RCA 13 osoby=2"))) << run.out.toStdString();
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
    const ToolRun demo = runTool({QStringLiteral("demo"), out});
    EXPECT_EQ(demo.exitCode, 3);
    EXPECT_TRUE(demo.err.startsWith(QStringLiteral("Jeszcze niedostępne: ")))
        << demo.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    const ToolRun missing = runTool({dir.filePath(QStringLiteral("brak.txt")), out});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_EQ(runTool({QStringLiteral("bloki")}).exitCode, 2);
}

#endif
