#ifdef KEDU_TOOL

#include "standins/platnik/keducheck.h"
#include "standins/platnik/platnikwindow.h"
#include "tests/fixture/driverrun.h"
#include "tests/zus/keduschema.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // Under the common umask, the file with PESEL numbers is still its owner's alone.
    const mode_t umaskBefore = ::umask(022);
    // The tool inherits the umask of this process. The old one is put back before the first
    // ASSERT, which could otherwise leave the test early with the changed mask still set.
    const test::DriverRun run = runTool({QStringLiteral("bloki"), out});
    ::umask(umaskBefore);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Qt reports the current user's rights beside the owner's, so the User bits are masked out
    // before comparing. Under umask 022 a plainly created file would be 0644 and fail here on the
    // group and other read bits.
    EXPECT_EQ(QFileInfo(out).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner)
        << std::oct << int(QFileInfo(out).permissions());

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // validateKedu skips all that stands before <KEDU>, so the prologue and its CR LF line ends
    // are checked only here.
    EXPECT_TRUE(
        bytes.startsWith("<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[\r\n<!ENTITY wersja "
                         "'001.300'>\r\n<!ENTITY strona.kodowa 'ISO 8859-2'>\r\n]>\r\n<KEDU>\r\n"));
    EXPECT_EQ(zustest::validateKedu(bytes), QString());

    const QStringList& lines = run.lines;
    // Fatal, because the checks of the first and last line below need a list that is not empty.
    ASSERT_EQ(lines.size(), 17) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("ZUA 1 00000000017"));
    EXPECT_TRUE(lines.contains(QStringLiteral("RCA 13 osoby=2")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("plik=%1 bajty=%2").arg(out).arg(bytes.size()));
    // Names with '&' and Polish letters, three family members, two accounts.
    EXPECT_TRUE(bytes.contains("G\xCASIAK &amp; SYN"));
    EXPECT_EQ(bytes.count("<DOCRA>"), 3);
    EXPECT_EQ(bytes.count("<IORB>"), 2);
    EXPECT_EQ(bytes.count("<DDORSA>"), 2);
}

// bench/payrow's case of 2018: its row in an RCA, a ZUA of the employee and
// the DRA, whose Labour Fund is 2.45 % of the gross of 3000.00.
TEST(KeduTool, ACaseMakesItsRcaAndTheDra)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("case.kdu"));
    const test::DriverRun run = runTool({QStringLiteral(KEDU_CASES "/payrow_2018.txt"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(zustest::validateKedu(bytes), QString());
    ASSERT_GE(run.lines.size(), 3);
    EXPECT_EQ(run.lines.mid(0, 3), QStringList({"ZUA 1", "DRA 2", "RCA 3 osoby=1"}));
    const QHash<QString, QString> v = run.values();
    EXPECT_EQ(v.value(QStringLiteral("RCA.PodstawaEmerRent")), QStringLiteral("3000.0000"));
    // 9.76 % of the base: 3000.00 * 0.0976 = 292.80, printed with four decimals.
    EXPECT_EQ(v.value(QStringLiteral("RCA.SkladUbEmer")), QStringLiteral("292.8000"));
    EXPECT_EQ(v.value(QStringLiteral("RCA.LiczbaOsRodz")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("DRA.DADRA.2")), QStringLiteral("01032018"));
    // The rate the row was computed with (the set of 2018), not the firm option's 1,62.
    EXPECT_EQ(v.value(QStringLiteral("DRA.INN7.4")), QStringLiteral("0180"));
    // Amounts in the DRA have no decimal point and are padded with zeros to ten digits: 3000.00 *
    // 0.0245 = 73.50 becomes 0000007350. The rate above is written the same way, 1.80 as 0180.
    EXPECT_EQ(v.value(QStringLiteral("DRA.ZDRAV.1")), QStringLiteral("0000007350"));
    // The dot in the filter keeps out the summary line "RCA 3 osoby=1", so only the lines of
    // single values are counted.
    EXPECT_EQ(run.lines.filter(QStringLiteral("RCA.")).size(), 17);
    EXPECT_EQ(run.lines.filter(QStringLiteral("DRA.")).size(), 9);
    EXPECT_EQ(run.lines.last(), QStringLiteral("plik=%1 bajty=%2").arg(out).arg(bytes.size()));
}

// The stand-in payer program's window stands whole in the middle of the
// screen's free area, wherever the mouse was, and its document column shows
// the documents' and persons' names whole.
TEST(KeduTool, ThePayerStandInsWindowFitsTheScreen)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("case.kdu"));
    // The window needs a real file to show, so the tool writes one first; a failed run ends the
    // test here.
    ASSERT_EQ(runTool({QStringLiteral(KEDU_CASES "/payrow_2018.txt"), out}).exitCode, 0);
    platnik::PlatnikWindow window(QStringLiteral("p2.exe"), {out}, dir.path());
    window.openFile(out);
    window.placeOnScreen();
    const QRect free = window.screen()->availableGeometry();
    EXPECT_TRUE(free.contains(window.geometry())) << window.geometry().height();
    // One pixel of tolerance, since an odd difference between the two sizes cannot be split
    // evenly.
    EXPECT_LE(std::abs(window.geometry().center().y() - free.center().y()), 1);
    EXPECT_LE(std::abs(window.geometry().center().x() - free.center().x()), 1);
    // The documents come in the order the tool lists them for this case, ZUA, DRA, RCA, so index 2
    // is the RCA.
    QTreeWidgetItem* rca = window.tvDokumenty->topLevelItem(2);
    ASSERT_NE(rca, nullptr);
    ASSERT_GT(rca->childCount(), 0);
    const QFontMetrics metrics(window.tvDokumenty->font());
    // Checks the document's row and its first person. The width must cover the text plus one
    // indentation step: a text of 120 pixels with a step of 20 needs a column of at least 140.
    for (const QTreeWidgetItem* item : {rca, rca->child(0)})
        EXPECT_GE(window.tvDokumenty->columnWidth(0),
            metrics.horizontalAdvance(item->text(0)) + window.tvDokumenty->indentation())
            << item->text(0).toStdString();
}

// A month of a year whose health rate and cap were never typed writes no file.
TEST(KeduTool, AYearWithoutItsLegalValuesStops)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("2026.kdu"));
    test::CaseFiles files;
    const test::DriverRun run
        = runTool({files.write(QStringLiteral("rok=2026\nmiesiac=3\nbrutto=3000.00\n")), out});
    // A case that can be read but not computed ends with 1; the unusable input in BadCases ends
    // with 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.contains(QString::fromUtf8(
        "blad=Brak wartości StopaKasaChorych w danych stałych na rok 2026. Proszę ją uzupełnić. "
        "(ZUS DRA)")))
        << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The demo month: every kind the editors and the picker make, all exported.
TEST(KeduTool, TheDemoMonth)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("demo.kdu"));
    const test::DriverRun run = runTool({QStringLiteral("demo"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(zustest::validateKedu(bytes), QString());
    const platnik::CheckedFile checked = platnik::checkKedu(bytes);
    EXPECT_TRUE(checked.ok()) << checked.lines().join(u'\n').toStdString();
    // The whole list is compared, so an extra, missing or reordered document fails as well as a
    // wrong count of persons.
    EXPECT_EQ(run.lines,
        QStringList(
            {"ZUA 1 00000000017", "ZUA 2 00000000024", "ZUA 3 00000000031", "ZCZA 4 00000000017",
                "ZPA 5", "ZBA 6", "DRA 7", "RCA 8 osoby=4", "RZA 9 osoby=1", "RSA 10 osoby=1",
                "RNA 11 osoby=3", QStringLiteral("plik=%1 bajty=%2").arg(out).arg(bytes.size())}));
    EXPECT_EQ(bytes.count("<DOCRBA>"), 1);
    EXPECT_EQ(bytes.count("<IORB>"), 1);
    // The line ends are part of the search, so that 313 inside a longer number does not count.
    EXPECT_TRUE(bytes.contains("\r\n313\r\n")) << "the absence's benefit code";
}

// Three kinds of unusable input end with exit code 2: a case file that does not exist, a key the
// tool does not know, and a mode without an output path.
TEST(KeduTool, BadCases)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.kdu"));
    const test::DriverRun missing = runTool({dir.filePath(QStringLiteral("brak.txt")), out});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(missing.errors.isEmpty());
    test::CaseFiles files;
    const test::DriverRun bad
        = runTool({files.write(QStringLiteral("rok=2018\nzly_klucz=1\n")), out});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(bad.errors.isEmpty());
    // Both runs above were given this path, so neither of them may have left a file behind.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(runTool({QStringLiteral("bloki")}).exitCode, 2);
}

#endif
