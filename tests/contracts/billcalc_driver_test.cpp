#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#ifdef BILLCALC_PATH

namespace {

struct DriverRun {
    int exitCode = -1;
    QHash<QString, QString> values;
    QStringList lines;
    QString errors;
};

DriverRun runDriver(const QString& casePath)
{
    QProcess process;
    process.start(QStringLiteral(BILLCALC_PATH), {casePath});
    DriverRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return run;
    }
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.lines = QString::fromUtf8(process.readAllStandardOutput())
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : run.lines)
        run.values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return run;
}

// Each case file states its hand calculation in "# oczekiwane: Key=value" lines.
TEST(BillDriver, CasesOf2016To2018MatchTheirHandCalculation)
{
    const QDir cases(QStringLiteral(BILLCALC_CASES));
    const QStringList files = cases.entryList({QStringLiteral("*.case")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 7);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(cases.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList expected;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("# oczekiwane: ")))
                expected << line.mid(14).trimmed();
        ASSERT_FALSE(expected.isEmpty());
        const DriverRun run = runDriver(file.fileName());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.lines.first().section(QLatin1Char('='), 0, 0), QStringLiteral("Id"));
        for (const QString& item : expected) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            ASSERT_TRUE(run.values.contains(key)) << key.toStdString();
            EXPECT_EQ(run.values.value(key), item.section(QLatin1Char('='), 1))
                << key.toStdString();
        }
    }
}

TEST(BillDriver, BadCasesExitWith2AndSayWhy)
{
    QTemporaryDir dir;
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
        QFile file(dir.filePath(QStringLiteral("zly.case")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const DriverRun run = runDriver(file.fileName());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains(QLatin1String(word))) << run.errors.toStdString();
        EXPECT_TRUE(run.lines.isEmpty());
    }
    EXPECT_EQ(runDriver(dir.filePath(QStringLiteral("brak.case"))).exitCode, 2);
}

TEST(BillDriver, IncomeAboveTheContractIsRefusedWithTheEditorsMessage)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("umowa.case")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("rok=2018\nmiesiac=3\nprzychod=1500\nwartosc=1000\nzus=0\n");
    file.close();
    const DriverRun run = runDriver(file.fileName());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.values.value(QStringLiteral("Przychod")), QStringLiteral("1000.0000"));
    EXPECT_TRUE(run.values.value(QStringLiteral("komunikat"))
                    .startsWith(QStringLiteral("Podana wartość przychodu przekracza")));
}

} // namespace

#endif
