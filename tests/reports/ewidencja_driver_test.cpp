/*
 * Runs the work record driver as a separate program on small case files and compares its exit code
 * and printed figures. One test covers the three kinds of report, the other covers rejected input.
 * The tests exist only where EWIDENCJA_PATH is defined, since that gives the path of the program.
 */
#include "tests/fixture/driverrun.h"

#include <gtest/gtest.h>

#include <QHash>

#ifdef EWIDENCJA_PATH

namespace {

test::DriverRun runDriver(const QString& casePath)
{
    return test::runDriver(QStringLiteral(EWIDENCJA_PATH), {casePath});
}

TEST(RecordDriver, CasesPrintTheirRecordsFigures)
{
    // Only the listed keys are compared. A key the driver does not print reads as an empty string
    // and fails.
    struct Case {
        const char* name;
        const char* text;
        std::initializer_list<std::pair<const char*, const char*>> expected;
    };
    // A sickness from 27 May to 7 June 2019 covers the whole first week of
    // June; 20 June is a day off.
    const char* const sickness = "rok=2019\nmiesiac=6\nod=2018-01-01\n"
                                 "nieobecnosc.1=2019-05-27,2019-06-07,1\nwolne.1=2019-06-20\n";
    // June 2019 has 20 weekdays; without the 20th that leaves 19, or 152 hours at 8 a day. The
    // sickness takes the 3rd to the 7th, leaving 14 days and 112 hours, and counts as 5 working
    // and 7 calendar days. For the leave, 208 and 16 make 224, and five days in March take 40,
    // leaving 184.
    const Case cases[] = {
        {"monthly", "raport=miesieczna\n",
            {{"Dzien.3", "-;0;1"}, {"Dzien.8", ";0;0"}, {"Dzien.10", "X;8;0"}, {"Dzien.20", ";0;0"},
                {"NormDni", "19"}, {"NormGodz", "152"}, {"PracDni", "14"}, {"PracGodz", "112"},
                {"Kolumna.Ch", "5/7"}, {"Kolumna.Uw", "0/0"}}},
        {"yearly", "raport=roczna\nnadgodziny.6=3.5,2\n",
            {{"5.CHoroba", "5"}, {"6.CHoroba", "7"}, {"6.Normdni", "19"},
                {"6.Nadliczbowe50Ilosc", "4"}, {"6.Nadliczbowe100Ilosc", "2"},
                {"Razem.Normdni", "260"}}},
        {"leave", "raport=urlopowa\nurlop.1=1,1,208,0,16\nnieobecnosc.2=2019-03-11,2019-03-15,3\n",
            {{"UrlopBiez", "208"}, {"UrlopZal", "16"}, {"Razem", "224"}, {"Wykorzyst_3", "40"},
                {"Nalezny_3", "184"}}},
    };
    test::CaseFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::DriverRun run
            = runDriver(files.write(QString::fromUtf8(c.text) + QString::fromUtf8(sickness)));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QHash<QString, QString> values = run.values();
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(values.value(QLatin1String(key)), QLatin1String(value)) << key;
    }
}

// Each text has a single fault, such as month 13 or hours that end before they begin. The driver
// must name the key concerned and print no figures.
TEST(RecordDriver, BadCasesExitWith2AndSayWhy)
{
    test::CaseFiles files;
    const std::pair<const char*, const char*> cases[] = {
        {"rok=2019\nmiesiac=6\n", "raport"},
        {"raport=tygodniowa\nrok=2019\nmiesiac=6\n", "raport"},
        {"raport=roczna\nrok=2019\nmiesiac=13\n", "miesiac"},
        {"raport=roczna\nrok=2019\nmiesiac=6\ngodziny=16:00-08:00\n", "godziny"},
        {"raport=roczna\nrok=2019\nmiesiac=6\nnieobecnosc.1=2019-06-10,2019-06-03,1\n",
            "nieobecnosc.1"},
        {"raport=roczna\nrok=2019\nmiesiac=6\nurlop.1=1,1,208\n", "urlop.1"},
        {"raport=roczna\nrok=2019\nmiesiac=6\nwolne.1=20.06.2019\n", "wolne.1"},
        {"raport=roczna\nrok=2019\nmiesiac=6\nkolor=zielony\n", "kolor"},
    };
    for (const auto& [text, word] : cases) {
        SCOPED_TRACE(text);
        const test::DriverRun run = runDriver(files.write(QString::fromUtf8(text)));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains(QLatin1String(word))) << run.errors.toStdString();
        EXPECT_TRUE(run.lines.isEmpty());
    }
}

} // namespace

#endif
