#include "common/firmoptions.h"
#include "data/dm1.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;

// An employee on a calendar of weekdays 8:00-16:00 from October 2003 to
// March 2004, working in March 2004 (23 working days, 184 hours). History
// months have 184 (December), 176 (January) and 160 (February) hours.
class LeaveTest : public rowcalc::RowCalcTest {
protected:
    LeaveTest()
    {
        prac = nowy();
        CurrentFirmOptions.rgpIloscMcUrlop = 0;
    }
    ~LeaveTest() override { CurrentFirmOptions.rgpIloscMcUrlop = 0; }

    qint64 nowy()
    {
        const qint64 id = pracownik(QDate(2000, 1, 1));
        for (const auto& [rok, mies] :
            {std::pair{2003, 10}, {2003, 11}, {2003, 12}, {2004, 1}, {2004, 2}, {2004, 3}})
            kalendarz(id, rowcalc::miesiac(rok, mies));
        return id;
    }

    // A history row of the employee, with a fresh option string unless
    // given.
    void historia(int rok, int mies, const QVariantMap& more = {})
    {
        QVariantMap m{{"OpcjeEtatow", QString(255, QLatin1Char('0'))}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        addPayrollRow({.pracownik = int(prac),
            .rok = rok,
            .miesiac = mies,
            .imieNazwisko = QStringLiteral("Nowak Jan"),
            .more = m});
    }

    // The working row with the month's hours; the fixed pay of the card and
    // the working-time fraction given, nothing else computed.
    PayrollRowCalc& otworz(const QVariantMap& more = {})
    {
        QVariantMap m{{"LiczbaGodzinPracy", 184}, {"ALGORYTM", 0}, {"PlacaPodstawowa", 3000}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        PayrollRowCalc& c = edytuj(wiersz(prac, m));
        c.WymiarEtatuCache = 1.0;
        c.RyczaltKarty = 3000;
        return c;
    }

    qint64 prac = 0;
};

// The hourly rate of the fixed pay by algorithm and mode.
TEST_F(LeaveTest, FixedHourlyRate)
{
    const struct {
        const char* name;
        int algorytm;
        int mode;
        double nadgodziny;
        int godziny;
        double expected;
        bool blad3003;
    } cases[] = {
        // 3000 / 184 = 16.304347...
        {"leave pay, basic", 0, 0, 0, 184, 16.3043, false},
        // (3000 - 240 + 200) / 184 = 16.086956...
        {"leave pay less overtime, plus the 50 % pay", 1, 0, 240, 184, 16.087, false},
        {"equivalent from the card's rate", 0, 1, 240, 184, 16.3043, false},
        {"hourly algorithm: only the additions", 2, 0, 0, 184, 0, false},
        {"no hours: the whole month's fixed pay", 0, 0, 0, 0, 3000, true},
        {"unknown algorithm", 7, 0, 0, 184, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz({{"ALGORYTM", c.algorytm}, {"LiczbaGodzinPracy", c.godziny},
            {"PlacaPodstawowa50", c.algorytm == 1 ? 200 : 0}});
        calc.Sumy.Nadliczboweall = c.nadgodziny;
        EXPECT_NEAR(static_cast<double>(calc.StawkaGodzinowaUrlopu(c.mode)), c.expected, 1e-9);
        EXPECT_EQ(linie()
                      .filter(QStringLiteral("|3003|Algorytm [urlopo wypoczynkowy], Błąd! "
                                             "Liczba godzin pracy = 0|"))
                      .size(),
            c.blad3003 ? 1 : 0);
    }
}

// The variable pay of one history row (February 2004, 160 hours) for each
// of its parts.
TEST_F(LeaveTest, VariablePayOfAHistoryRow)
{
    const QString opcje94
        = QString(94, QLatin1Char('0')) + QLatin1Char('1') + QString(160, QLatin1Char('0'));
    const struct {
        const char* name;
        int algorytm;
        QVariantMap luty;
        double expected;
        long double godziny;
    } cases[] = {
        // 30 + 40 + 100 + 10 = 180, each overtime once; 160 + 2 + 1 hours.
        {"overtime, bonus and night work", 0,
            {{"Nadliczbowe50", 30}, {"Nadliczbowe100", 40}, {"Nadliczbowe50Ilosc", 2},
                {"Nadliczbowe100Ilosc", 1}, {"Premia", 100}, {"Nocne", 10}},
            1.1043, 163},
        // 100 + 20 + 30 + 50 = 200.
        {"the first list's bonuses and addition", 1,
            {{"Premia", 100}, {"DodatPremia1", 20}, {"DodatPremia50_1", 30},
                {"DodatDodatek1_1", 50}},
            1.25, 160},
        {"the list's addition left out by option 94", 0,
            {{"Premia", 100}, {"DodatDodatek1_1", 50}, {"OpcjeEtatow", opcje94}}, 0.625, 160},
        // 100 + 1000 + 50 + 30 = 1180.
        {"hourly algorithm takes the whole pay", 2,
            {{"PlacaPodstawowa", 1000}, {"PlacaPodstawowa50", 100}, {"Premia", 50},
                {"Nadliczbowe50", 30}},
            7.375, 160},
        // 200 - 100 * 200 / 3200 = 193.75.
        {"leave deduction takes its variable share", 0,
            {{"PlacaPodstawowa", 3000}, {"Premia", 200}, {"Potracenia1", 100}}, 1.2109, 160},
        // 200 - 64 * 200 / 3200 = 196.
        {"sickness deduction takes its variable share", 0,
            {{"PlacaPodstawowa", 3000}, {"Premia", 200}, {"PotracenieChorobowe", 64}}, 1.225, 160},
        // All of an hourly row's pay is variable: 1000 - 100 = 900.
        {"hourly algorithm loses the whole leave deduction", 2,
            {{"PlacaPodstawowa", 1000}, {"Potracenia1", 100}}, 5.625, 160},
        // 100 - 20 = 80.
        {"unpaid absence with its deduction", 0,
            {{"Premia", 100}, {"DniNieobNieusp", 1}, {"PotracenieZaNieobNieusp", 20}}, 0.5, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prac = nowy();
        historia(2004, 2, c.luty);
        PayrollRowCalc& calc = otworz({{"ALGORYTM", c.algorytm}});
        int wiersze = 0;
        long double godziny = 0;
        EXPECT_NEAR(
            static_cast<double>(calc.SredniaGodzinowaUrlopu(wiersze, godziny)), c.expected, 1e-9);
        EXPECT_EQ(wiersze, 1);
        EXPECT_EQ(godziny, c.godziny);
        EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();
    }
}

// Sick days and leave days of a history month are not worked; a worked
// absence (business trip 11) and an absence on a weekend take nothing; a
// later absence overwrites an earlier one.
TEST_F(LeaveTest, HoursWorkedLeaveOutAbsences)
{
    // Leave from January to Monday 9 February covers the 2nd to the 6th and
    // the 9th; the absences after it replace the 2nd to the 5th.
    nieobecnosc(prac, {at(2004, 1, 28), at(2004, 2, 9), 3});
    nieobecnosc(prac, {at(2004, 2, 2), at(2004, 2, 3), 1});
    nieobecnosc(prac, {at(2004, 2, 4), at(2004, 2, 4), 3});
    nieobecnosc(prac, {at(2004, 2, 5), at(2004, 2, 5), 11});
    nieobecnosc(prac, {at(2004, 2, 7), at(2004, 2, 8), 1});
    historia(2004, 2, {{"Premia", 120}});
    PayrollRowCalc& calc = otworz();
    int wiersze = 0;
    long double godziny = 0;
    // Not worked: the 2nd, 3rd, 4th, 6th and 9th: 160 - 40 = 120 hours.
    EXPECT_NEAR(static_cast<double>(calc.SredniaGodzinowaUrlopu(wiersze, godziny)), 1.0, 1e-9);
    EXPECT_EQ(godziny, 120.0L);
}
// The last three rows, or the last twelve: with only five earlier rows, five.
TEST_F(LeaveTest, TheWindowIsTheLastThreeOrTwelveRows)
{
    // October 2003 (23 working days) and November (20) lie outside three.
    historia(2003, 10, {{"Premia", 1000}});
    historia(2003, 11, {{"Premia", 1000}});
    historia(2003, 12, {{"Premia", 0}});
    historia(2004, 1, {{"Premia", 352}});
    historia(2004, 2, {{"Premia", 160}, {"Nadliczbowe50", 30}, {"Nadliczbowe50Ilosc", 2}});
    const struct {
        const char* name;
        int opcja;
        int wiersze;
        long double godziny;
        double srednia;
    } cases[] = {
        // (0 + 352 + 190) / (184 + 176 + 162) = 542 / 522 = 1.038314...
        {"three", 0, 3, 522, 1.0383},
        // (2542) / (522 + 184 + 160) = 2542 / 866 = 2.935334...
        {"twelve, five there", 1, 5, 866, 2.9353},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFirmOptions.rgpIloscMcUrlop = c.opcja;
        PayrollRowCalc& calc = otworz();
        int wiersze = 0;
        long double godziny = 0;
        EXPECT_NEAR(
            static_cast<double>(calc.SredniaGodzinowaUrlopu(wiersze, godziny)), c.srednia, 1e-9);
        EXPECT_EQ(wiersze, c.wiersze);
        EXPECT_EQ(godziny, c.godziny);
    }
}

// The report's entries of the average: each leaves its part out and the
// average goes on.
TEST_F(LeaveTest, ReportEntriesOfTheAverage)
{
    const struct {
        const char* name;
        QVariantMap luty;
        QString linia;
        double srednia;
    } cases[] = {
        {"leave deduction without a base", {{"Potracenia1", 100}, {"Nocne", 16}},
            "|3004|Błąd, potrącenie urlopowe <> 0, a suma składek potrącenia urlopowego = 0, w "
            "miesiącu 2|",
            0.1},
        {"sickness deduction without a base", {{"PotracenieChorobowe", 100}, {"Nocne", 16}},
            "|3005|Błąd, potrącenie chorobowe <> 0, a suma składek potrącenia chorobowego = 0, w "
            "miesiącu 2|",
            0.1},
        {"unpaid absence not yet deducted", {{"DniNieobNieusp", 2}, {"Premia", 32}},
            "|0301|UWAGA! Dla poprawnego naliczenia wynagrodzenia (ekwiwalentu) za urlop "
            "wypoczynkowy należy przeliczyć etat pracownika na liście za m-c 2/2004|",
            0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prac = nowy();
        historia(2004, 2, c.luty);
        PayrollRowCalc& calc = otworz();
        int wiersze = 0;
        long double godziny = 0;
        EXPECT_NEAR(
            static_cast<double>(calc.SredniaGodzinowaUrlopu(wiersze, godziny)), c.srednia, 1e-9);
        ASSERT_EQ(linie().size(), 1);
        EXPECT_TRUE(linie().first().contains(c.linia)) << linie().first().toStdString();
    }
}

// Leave pay: (fixed rate + average) x the month's leave hours, four decimals.
TEST_F(LeaveTest, LeavePay)
{
    historia(2003, 12);
    historia(2004, 1, {{"Premia", 352}});
    historia(2004, 2, {{"Premia", 160}, {"Nadliczbowe50", 30}, {"Nadliczbowe50Ilosc", 2}});
    // Leave on Monday 1 and Tuesday 2 March: 16 hours.
    nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 2), 3});
    const struct {
        const char* name;
        QVariantMap wiersz;
        bool zablokowana;
        double expected;
    } cases[] = {
        // (16.3043 + 1.0383) x 16; overtime counted twice would give 278.4016.
        {"two days of leave", {{"DniUrlopu", 2}, {"SredniaZaUrlop", 1}}, false, 277.4816},
        {"excused absence without leave days", {{"DniNieobUsp", 1}, {"SredniaZaUrlop", 1}}, false,
            277.4816},
        {"raised to the leave deduction", {{"DniUrlopu", 2}, {"Potracenia1", 300}}, false, 300},
        {"locked", {{"DniUrlopu", 2}, {"SredniaZaUrlop", 12.5}}, true, 12.5},
        {"neither leave nor absence", {{"SredniaZaUrlop", 12.5}}, false, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz(c.wiersz);
        calc.StanBlokad[3] = c.zablokowana;
        ASSERT_STREQ(BlokadyEtatu[3].checkBox, "chbSredniaZaUr");
        calc.CalcUrlop();
        EXPECT_EQ(kwota("SredniaZaUrlop"), sys::Currency::fromDouble(c.expected));
        EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(LeaveTest, NoHistoryLeavesTheFixedRateAndNoEquivalent)
{
    nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 2), 3});
    PayrollRowCalc& calc = otworz({{"DniUrlopu", 2}, {"DniEkwiwalentu", 1}});
    calc.CalcUrlop();
    // 16.3043 x 16.
    EXPECT_EQ(kwota("SredniaZaUrlop"), sys::Currency::fromDouble(260.8688));
    EXPECT_EQ(kwota("EkwiwalentZaUrlop"), sys::Currency());
    EXPECT_EQ(pole("GodzEkwiwalentu"), 8);
    ASSERT_FALSE(linie().isEmpty());
    EXPECT_TRUE(linie().first().contains(
        "|3006|Nie udało się obliczyć średniej za urlop, bo pracownik przez ostatnie 3 m-ce był w "
        "pracy 0 godzin.|"));
}

// The equivalent: a month's pay (hours x the card's hourly rate + the
// average x the average hours) divided by the year's coefficient, for the
// hours of untaken leave at the working time.
TEST_F(LeaveTest, Equivalent)
{
    historia(2003, 12);
    historia(2004, 1, {{"Premia", 352}});
    historia(2004, 2, {{"Premia", 160}, {"Nadliczbowe50", 30}, {"Nadliczbowe50Ilosc", 2}});
    const struct {
        const char* name;
        QVariantMap wiersz;
        double wspolczynnik; // 0: no constants row
        bool zablokowany;
        double expected;
        int godziny;
    } cases[] = {
        // 184 x 16.3043 + 1.0383 x 522 / 3 = 3180.6554; / 21 x 16 / 8.
        {"two days, coefficient 21", {{"DniEkwiwalentu", 2}}, 21, false, 302.92, 16},
        {"hours given win over days", {{"DniEkwiwalentu", 2}, {"GodzEkwiwalentu", 8}}, 21, false,
            151.46, 8},
        {"no constants: undivided", {{"GodzEkwiwalentu", 16}}, 0, false, 6361.31, 16},
        {"coefficient 0: undivided", {{"GodzEkwiwalentu", 16}}, -1, false, 6361.31, 16},
        {"no hours", {{"EkwiwalentZaUrlop", 99}}, 21, false, 0, 0},
        {"zero hours", {{"GodzEkwiwalentu", 0}, {"EkwiwalentZaUrlop", 99}}, 21, false, 0, 0},
        {"locked", {{"GodzEkwiwalentu", 16}, {"EkwiwalentZaUrlop", 99}}, 21, true, 99, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        yd->execSql(QStringLiteral("DELETE FROM \"d0013Y&D\""), {}, dictionary);
        if (c.wspolczynnik != 0)
            addDictionaryRow(QStringLiteral("d0013Y&D"),
                {{"Rok", 2004}, {"WsplEkwiwalentu", std::max(c.wspolczynnik, 0.0)}});
        if (catalogue)
            DM1->tblStale->refresh();
        PayrollRowCalc& calc = otworz(c.wiersz);
        calc.StanBlokad[4] = c.zablokowany;
        ASSERT_STREQ(BlokadyEtatu[4].checkBox, "chbEkwiwal");
        calc.CalcUrlop();
        EXPECT_EQ(kwota("EkwiwalentZaUrlop"), sys::Currency::fromDouble(c.expected));
        EXPECT_EQ(pole("GodzEkwiwalentu"), c.godziny);
        EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();
    }
}
} // namespace
