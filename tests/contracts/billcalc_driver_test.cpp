/*
 * Runs the bill calculation as a separate program, the executable at BILLCALC_PATH, and judges it
 * from outside by exit code, printed Key=value lines and error text. A case goes in as a text
 * file, either stored under BILLCALC_CASES or written on the spot by test::CaseFiles, and the
 * outcome comes back as a test::DriverRun. The tests expect exit code 0 for a calculated bill, 1
 * for a refused calculation and 2 for a case that cannot be read or understood. Without
 * BILLCALC_PATH they compile to nothing.
 */
#include "tests/fixture/driverrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef BILLCALC_PATH

namespace {

test::DriverRun runDriver(const QString& casePath)
{
    return test::runDriver(QStringLiteral(BILLCALC_PATH), {casePath});
}

// Each case file states its hand calculation in "# oczekiwane: Key=value" lines.
TEST(BillDriver, CasesOf2016To2018MatchTheirHandCalculation)
{
    const QDir cases(QStringLiteral(BILLCALC_CASES));
    const QStringList files = cases.entryList({QStringLiteral("*.case")}, QDir::Files, QDir::Name);
    // An empty or wrongly configured folder would leave the loop nothing to do and the test green,
    // so a minimum number of cases is demanded first.
    ASSERT_GE(files.size(), 7);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(cases.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList expected;
        // The prefix is 14 characters long, so "# oczekiwane: Netto=785.63" leaves "Netto=785.63";
        // trimmed() also drops a carriage return left by the split at line feeds.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("# oczekiwane: ")))
                expected << line.mid(14).trimmed();
        ASSERT_FALSE(expected.isEmpty());
        const test::DriverRun run = runDriver(file.fileName());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QHash<QString, QString> values = run.values();
        EXPECT_EQ(run.lines.first().section(QLatin1Char('='), 0, 0), QStringLiteral("Id"));
        for (const QString& item : expected) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            ASSERT_TRUE(values.contains(key)) << key.toStdString();
            EXPECT_EQ(values.value(key), item.section(QLatin1Char('='), 1)) << key.toStdString();
        }
    }
}

TEST(BillDriver, BadCasesExitWith2AndSayWhy)
{
    test::CaseFiles files;
    // Each text is wrong in one place, by a missing income, a bad value or an unknown key; the
    // word beside it is the key that the error must name.
    const std::pair<const char*, const char*> cases[] = {
        {"rok=2018\nmiesiac=3\n", "przychod"},
        {"rok=2018\nmiesiac=3\nprzychod=abc\n", "przychod"},
        {"rok=2018\nmiesiac=13\nprzychod=100\n", "miesiac"},
        {"rok=2018\nmiesiac=3\nprzychod=100\nkolor=zielony\n", "kolor"},
        {"rok=2018\nmiesiac=3\nprzychod=100\ntyp=13\n", "typ"},
        {"rok=2018\nmiesiac=3\nprzychod=100\ndata=31.03.2018\n", "data"},
        {"rok=2018\nmiesiac=3\nprzychod=100\nplec=X\n", "plec"},
    };
    for (const auto& [text, word] : cases) {
        SCOPED_TRACE(text);
        const test::DriverRun run = runDriver(files.write(QString::fromUtf8(text)));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains(QLatin1String(word))) << run.errors.toStdString();
        EXPECT_TRUE(run.lines.isEmpty());
    }
    EXPECT_EQ(
        runDriver(QDir::temp().filePath(QStringLiteral("billcalc-brak-przypadku.case"))).exitCode,
        2);
}

// A rate out of range stops the driver with the calculation's message; no
// negative contribution is printed or saved.
TEST(BillDriver, ANegativeAccidentRateIsRefused)
{
    test::CaseFiles files;
    const test::DriverRun run = runDriver(
        files.write(QStringLiteral("rok=2019\nmiesiac=3\nprzychod=1000.00\nwypadkowa=-50\n")));
    // 1 and not 2: the case itself reads well, and it is the calculation that turns it down.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Stopa wypadkowa (-50%)")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.lines.isEmpty()) << run.lines.join(u'\n').toStdString();
}

TEST(BillDriver, IncomeAboveTheContractIsRefusedWithTheEditorsMessage)
{
    test::CaseFiles files;
    const test::DriverRun run = runDriver(
        files.write(QStringLiteral("rok=2018\nmiesiac=3\nprzychod=1500\nwartosc=1000\nzus=0\n")));
    // The refusal is no failure of the run: the income of 1500 is brought down to the contract's
    // 1000, the bill is still calculated and the message is printed as the value komunikat.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QHash<QString, QString> values = run.values();
    EXPECT_EQ(values.value(QStringLiteral("Przychod")), QStringLiteral("1000.0000"));
    EXPECT_TRUE(values.value(QStringLiteral("komunikat"))
                    .startsWith(QStringLiteral("Podana wartość przychodu przekracza")));
}

TEST(BillDriver, TheSavedBillPrintsToAPdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; scripts/deps installs it";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("rachunek.pdf"));
    test::CaseFiles files;
    const test::DriverRun run = runDriver(files.write(
        QStringLiteral("rok=2018\nmiesiac=3\nprzychod=1234.56\nzus=0\nwydruk=%1\n").arg(pdf)));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QHash<QString, QString> values = run.values();
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // simplified() turns runs of white space, non-breaking spaces included, into single plain
    // spaces, so neither the column padding nor the thousands separator can spoil the comparisons
    // below.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("1 234,56"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dwieście trzydzieści cztery"))) << text.toStdString();
    // The amount paid out, as the saved bill holds it.
    const QString paid = values.value(QStringLiteral("Wyplata"));
    ASSERT_FALSE(paid.isEmpty());
    // Brings the driver's notation to the printed one: "1234.5600" is cut two digits after the
    // point to "1234.56", the point becomes a comma, and the expression puts a space after a digit
    // followed by whole groups of three up to the comma, which gives "1 234,56".
    EXPECT_TRUE(
        text.contains(QString(paid.left(paid.indexOf(QLatin1Char('.')) + 3))
                          .replace(QLatin1Char('.'), QLatin1Char(','))
                          .replace(QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+,)")),
                              QStringLiteral("\\1 "))))
        << paid.toStdString() << "\n"
        << text.toStdString();
}

} // namespace

#endif
