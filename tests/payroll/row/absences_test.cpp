/*
 * Checks the steps of PayrollRowCalc that deal with night hours, sickness, leave and other
 * absences. A test stores an employee, the dictionary rows and one payroll row, opens the row for
 * editing, sets the sums that the step reads, and calls that step directly. The results are then
 * read back from the row's columns and from the lines of the report. Most expected amounts are
 * worked out by hand next to the case. Amounts set beforehand, such as 12.34 or 999, show whether
 * a step wrote a column or left it alone.
 */
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

// The comma operator runs the installation while the file's globals are initialised, so the seams
// are in place before the first test body starts. The value itself is not read.
const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;
using K = PayrollRowCalc::Krok;

// Expected values pass through the same currency type as the column, so a sum such as 684.80 +
// 106.30 is not compared as a raw double.
sys::Currency zl(double kwota)
{
    return sys::Currency::fromDouble(kwota);
}

// The benefit columns of the row and their day counts.
const char* const Kwoty[] = {"WynChorobowe", "ZChorobowy", "ZOpiekunczy", "ZWychowawczy",
    "ZMacierzynski", "ZDochod", "ZSwiadRehab", "ZWyrownawczy"};
// Not parallel to Kwoty: the lists differ in length and order, so columns are matched by name,
// never by index.
const char* const Dni[] = {"ZChorobowyDni", "ZOpiekunczyDni", "ZWychowawczyDni", "ZMacierzynskiDni",
    "OjcowskiDni", "ZSwiadRehabDni"};

class Absences : public rowcalc::RowCalcTest {
protected:
    // The option is a global that the benefit test switches on. Resetting it in the destructor
    // also covers a test that ended early on a failed assertion.
    ~Absences() override { CurrentFirmOptions.chbOpcjePonizej20 = false; }

    // Each call adds another employee, so a second call in the same test yields somebody else,
    // whose absences must not be counted.
    qint64 zatrudniony() { return pracownik(QDate(2000, 1, 1)); }

    // The row of a new employee opened for one step.
    PayrollRowCalc& otworz(const QVariantMap& kolumny = {})
    {
        return edytuj(wiersz(zatrudniony(), kolumny));
    }

    // The position in BlokadyEtatu is also the position in StanBlokad. It works on the current
    // calc, so the row must be opened first. A name that is not in the table locks nothing and
    // gives no error here.
    void zablokuj(const char* box)
    {
        for (size_t i = 0; i < BlokadyEtatu.size(); ++i)
            if (qstrcmp(BlokadyEtatu[i].checkBox, box) == 0)
                calc->StanBlokad[i] = true;
    }

    // An absence of March 2004 settled there, with its amounts given and
    // nothing to recompute.
    qint64 rozliczona(qint64 prac, int typ, double kwota, double obnizka = 0, int dni = 0,
        QChar stan = QLatin1Char('1'), int miesiac = 3)
    {
        // What the row receives is the amount less the reduction: 1000.50 with a reduction of
        // 250.25 counts as 750.25. The last argument is the month of settlement, which may differ
        // from the month of the dates.
        return nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 7, 23, 59), typ}, stan, miesiac,
            {{"KwotaSwiadczenia", kwota}, {"KwotaObSw", obnizka}, {"DniNieObIlosc", dni}});
    }

    QString opcjeNieobecnosci(qint64 id)
    {
        // Reads the table by SQL and not through one of the calculator's datasets, so it shows
        // what was really stored.
        return yd
            ->scalar(QStringLiteral("SELECT OpcjeNieObecnosci FROM \"F0011Y&D\" WHERE ID = :id"),
                {{QStringLiteral("id"), id}}, firm)
            .toString();
    }

    void stale(int dniRobocze, double czasPracy = 8)
    {
        // Only March gets its working days. Together with the daily hours they give the monthly
        // norm, 21 × 8 = 168 hours; a zero in either leaves no norm to divide by.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", 2004}, {"CzasPracy", czasPracy}, {"RoboDniMarzec", dniRobocze}});
    }
    void najnizsze(const QDate& data, double kwota)
    {
        addDictionaryRow(QStringLiteral("d0019Y&D"), {{"Data", data}, {"Kwota", kwota}});
    }

    // The night allowance of a month whose constants lack its norm.
    void nocneBezNormy()
    {
        // The minimum wage is there on purpose, so that the missing norm is the sole reason for
        // the report. The caller must have added the constants with a zero in them.
        najnizsze(QDate(2004, 1, 1), 2800);
        PayrollRowCalc& calc = otworz({{"NocneIlosc", 10}, {"Nocne", 12.34}});
        // Without a window the information goes into the report.
        test::MessageResponder odpowiedz;
        calc.CalcNocne();
        EXPECT_TRUE(odpowiedz.shown().isEmpty());
        // Nothing can be computed, so the earlier amount stays instead of turning into zero.
        EXPECT_EQ(kwota("Nocne"), zl(12.34));
        ASSERT_EQ(linie().size(), 2);
        EXPECT_TRUE(linie().at(0).startsWith(
            QStringLiteral("1|3003|Brak limitu dni robczych za dany miesiąc|")));
        // The menu path is written with slashes here, because '|' separates the fields of a report
        // line.
        EXPECT_TRUE(linie().at(1).startsWith(
            QStringLiteral("2|0000|Obliczenie kwoty należnej za pracę w godzinach nocnych jest "
                           "nie możliwe ponieważ nie wprowadzono miesięcznego limitu dni "
                           "roboczy. Limit dni roboczych definiuje się w Kartoteki / Inne / Dane "
                           "stałe.|")));
    }
};

TEST_F(Absences, TheChainHandsOverAsTheStepsSay)
{
    // Only the order is asked for; no step runs. The order matters because the base pay subtracts
    // the sickness and the leave deduction, so both have to be in the row before
    // CalcPlacaZasadnicza.
    PayrollRowCalc& c = otworz();
    EXPECT_EQ(c.NastepnyKrok(K::CalcNocne), K::CalcNadliczbowe);
    EXPECT_EQ(c.NastepnyKrok(K::CalcBrutto), K::CalcPotracenieChorobowe);
    EXPECT_EQ(c.NastepnyKrok(K::CalcPotracenieChorobowe), K::CalcPotracenieUrlopowe);
    EXPECT_EQ(c.NastepnyKrok(K::CalcPotracenieUrlopowe), K::CalcPlacaZasadnicza);
    EXPECT_EQ(c.NastepnyKrok(K::CalcPlacaZasadnicza), K::CalcZasilkiZNieobecnosci);
    EXPECT_EQ(c.NastepnyKrok(K::CalcZasilkiZNieobecnosci), K::CalcUrlop);
}

// ---- night work ----

TEST_F(Absences, NightWorkIsAFifthOfTheMinimumWageHour)
{
    stale(21);
    najnizsze(QDate(2003, 1, 1), 800);
    // Dated on the first day of the working month: in force for it; of two
    // rows of one date the last entered.
    najnizsze(QDate(2004, 3, 1), 2700);
    najnizsze(QDate(2004, 3, 1), 2800);
    // One day too late for March. If this row were taken, the result would be 107.10: 9000 / 168 /
    // 5 is 10.71, times 10 hours.
    najnizsze(QDate(2004, 3, 2), 9000);
    PayrollRowCalc& c = otworz({{"NocneIlosc", 10}, {"Nocne", 1}});
    c.CalcNocne();
    // 2800 / 168 is 16.67 an hour and a fifth of it 3.33; 10 hours give 33.30. The hourly rate is
    // rounded before it is multiplied, otherwise the result would be 33.33.
    EXPECT_EQ(kwota("Nocne"), zl(33.30));
    EXPECT_TRUE(linie().isEmpty());
}

TEST_F(Absences, NightWorkKeepsALockedAmountAndNoHours)
{
    // Norm and minimum wage are both present, so only the lock or the zero hours can explain an
    // unchanged amount.
    stale(21);
    najnizsze(QDate(2004, 1, 1), 2800);
    const struct {
        const char* name;
        int godziny;
        bool blokada;
    } cases[] = {{"locked", 10, true}, {"no night hours", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz({{"NocneIlosc", c.godziny}, {"Nocne", 12.34}});
        if (c.blokada)
            zablokuj("chbNocne");
        calc.CalcNocne();
        EXPECT_EQ(kwota("Nocne"), zl(12.34));
    }
}

TEST_F(Absences, NightWorkWithoutMinimumWageIsReported)
{
    stale(21);
    // The dictionary is not empty, but its only wage starts on 2 March, after the first day of the
    // working month, so March has none in force.
    najnizsze(QDate(2004, 3, 2), 2800);
    PayrollRowCalc& c = otworz({{"NocneIlosc", 10}, {"Nocne", 12.34}});
    // A window running the calculation shows the information.
    QStringList pokazane;
    // With this handler set, the information goes to the window and the report keeps just the
    // error line. Without a handler it would be a second line of the report, as in nocneBezNormy.
    c.PokazKomunikat = [&](PayrollRowCalc::RodzajKomunikatu rodzaj, const QString& tekst) {
        EXPECT_EQ(rodzaj, PayrollRowCalc::RodzajKomunikatu::Informacja);
        pokazane << tekst;
    };
    c.CalcNocne();
    EXPECT_EQ(pokazane,
        QStringList{QStringLiteral(
            "Obliczenie kwoty należnej za pracę w godzinach nocnych\rjest nie możliwe ponieważ nie "
            "wprowadzono kwoty najniższego wynagrodzenia.\r\rKwotę najniższego wynagrodzenia "
            "definiuje się w Kartoteki | Inne | Dane stałe.")});
    EXPECT_EQ(kwota("Nocne"), zl(12.34));
    ASSERT_EQ(linie().size(), 1);
    EXPECT_TRUE(linie().first().startsWith(
        QStringLiteral("1|1102|Błąd! Brak kwoty najniższego wynagrodzenia.|")));
}

TEST_F(Absences, NightWorkWithoutTheMonthsWorkingDaysIsReported)
{
    stale(0);
    nocneBezNormy();
}

TEST_F(Absences, NightWorkWithoutTheDailyHoursIsReported)
{
    stale(21, 0);
    nocneBezNormy();
}

// ---- sickness deduction ----

TEST_F(Absences, SicknessDeductionIsAThirtiethADayOrTheWholeGross)
{
    const struct {
        const char* name;
        int rok, miesiac;
        // The three counts are added up: 5 + 2 gives the 7 days of the first case, 2 + 0 + 1 the 3
        // days of the part months.
        int pelne80, pelne100, definiowane;
        bool niepelny;
        int algorytm;
        // Written as two parts since each is rounded on its own: the pay without the bonus, then
        // the bonus of 455.55. In the first case 684.798 and 106.295 become 684.80 + 106.30 =
        // 791.10; rounding only their sum would give 791.09.
        double potracenie;
    } cases[] = {
        // E = 3500 - 455.55; 7 × (120.40 + 3044.45 - 80 - 150) / 30 = 684.798...
        // and 7 × 455.55 / 30 = 106.295.
        {"part of March", 2004, 3, 5, 2, 0, false, 0, 684.80 + 106.30},
        // 28 of 29 days of a leap February: still by the day.
        {"28 days of February 2024", 2024, 2, 20, 8, 0, false, 0, 2739.19 + 425.18},
        // E = 1000 + 2500 (card) + 100 + 50 = 3650; 3 × (3650 + 120.40 - 230) / 30.
        {"part month, algorithm 0", 2004, 3, 2, 0, 1, true, 0, 354.04 + 45.56},
        // E = 1000 + 2800 (row) + 100 + 50 = 3950.
        {"part month, algorithm 2", 2004, 3, 2, 0, 1, true, 2, 384.04 + 45.56},
        {"part month, algorithm 3", 2004, 3, 2, 0, 1, true, 3, -10.96 + 45.56},
        // 3000 - 80 + 40 + 200.
        {"all 30 days of April", 2004, 4, 20, 10, 0, false, 0, 3160.00},
        {"all of February 2024", 2024, 2, 29, 0, 0, false, 0, 3160.00},
    };
    // Algorithm 3 takes no pay into E, so 3 × (0 + 120.40 - 230) / 30 = -10.96: this part may be
    // negative and is not cut off at zero. The 230 is 80 of additions plus 150 of overtime.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The length of the month decides between the two ways: 29 sick days are the whole of
        // February 2024 and take the whole gross, while 28 days are counted by the day. The daily
        // share is a thirtieth in either month.
        okres(c.rok, c.miesiac);
        PayrollRowCalc& calc = otworz({{"DniChorobyPelne80", c.pelne80},
            {"DniChorobyPelne100", c.pelne100}, {"DefiniChorDniPelne", c.definiowane},
            {"ALGORYTM", c.algorytm}, {"Premia", 455.55}, {"PlacaPodstawowa50", 1000},
            {"DodatekDoZUS", 100}, {"Dodatki", 50}, {"Ryczalt", 2800}});
        // The sums are given by hand, so the step can run without the ones before it. The values
        // differ from each other, so a term left out changes the result.
        calc.NiepelnyMiesiac = c.niepelny;
        calc.RyczaltKarty = 2500;
        calc.PlacaPelnaAll = 3500;
        calc.PodstawaChorDodatkowa = 120.40L;
        calc.Sumy.DodatkiPozaChorobowa = 80;
        calc.Sumy.DodatkiDoChorobowej = 40;
        calc.Sumy.Nadliczboweall = 150;
        calc.Sumy.Bruttoall = 3000;
        calc.Sumy.DodatSumaAllPierw = 200;
        calc.CalcPotracenieChorobowe();
        EXPECT_EQ(kwota("PotracenieChorobowe"), zl(c.potracenie));
    }
}

TEST_F(Absences, ALockedSicknessDeductionIsKeptAndTheChainGoesOn)
{
    PayrollRowCalc& c = otworz({{"DniChorobyPelne80", 5}, {"PotracenieChorobowe", 77.77}});
    zablokuj("chbPotrChorobowe");
    c.PlacaPelnaAll = 3000;
    std::vector<K> kroki;
    c.onKrok = [&kroki](K k) { kroki.push_back(k); };
    // Lets a finished step start the next one. The lock must hold back only the amount, not the
    // rest of the chain.
    c.AutomatyczneNaliczanie = true;
    c.CalcPotracenieChorobowe();
    EXPECT_EQ(kwota("PotracenieChorobowe"), zl(77.77));
    // Guards the access to the second entry. The first is the step called here, and later ones are
    // not checked, because the chain runs on.
    ASSERT_GE(kroki.size(), 2u);
    EXPECT_EQ(kroki[1], K::CalcPotracenieUrlopowe);
}

// ---- leave deduction ----

TEST_F(Absences, LeaveDeductionIsTheLeaveHoursShareOfThePay)
{
    // Leave on Monday 1 and Tuesday 2 March: 16 hours of the calendar.
    const struct {
        const char* name;
        // Puts the 150 of overtime on the additional list as well. It then is no longer
        // subtracted, which raises the base from 3130 to 3280.
        bool listaNadgodzin;
        QChar opcja94;
        int godzinyPracy;
        bool blokada;
        // 55.55 is the amount already in the row: with zero working hours there is nothing to
        // divide by, so the step leaves it, just as it does under a lock.
        double potracenie;
    } cases[] = {
        // 16 × (3000 + 200 + 10 + 20 - 150 + 50) / 184 = 272.17...
        {"overtime and addition", false, QLatin1Char('0'), 184, false, 272.17},
        // The first additional list pays the overtime: 16 × 3280 / 184.
        {"overtime on the list", true, QLatin1Char('0'), 184, false, 285.22},
        // The list's addition is out of the average: 16 × 3080 / 184.
        {"addition out", false, QLatin1Char('1'), 184, false, 267.83},
        {"no working hours", false, QLatin1Char('0'), 0, false, 55.55},
        {"locked", false, QLatin1Char('0'), 184, true, 55.55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 prac = zatrudniony();
        // The leave hours are read from the employee's calendar, 8 for each of the two days, so it
        // has to be filled before the step runs.
        kalendarz(prac, rowcalc::miesiac(2004, 3));
        nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 2, 23, 59), 3}, QLatin1Char('0'), 3);
        PayrollRowCalc& calc = edytuj(wiersz(prac,
            {{"PlacaPodstawowa", 3000}, {"Premia", 200}, {"DodatPremia1", 10},
                {"DodatPremia50_1", 20}, {"DodatDodatek1_1", 50}, {"ListaDodatkowa1", true},
                {"DodatNadliczb1", c.listaNadgodzin ? 150 : 0},
                {"LiczbaGodzinPracy", c.godzinyPracy}, {"Potracenia1", 55.55}}));
        if (c.blokada)
            zablokuj("cbxPotrUrlopowe");
        calc.Opcje.OpcjeRobocze[94] = c.opcja94;
        calc.Sumy.Nadliczboweall = 150;
        calc.CalcPotracenieUrlopowe();
        EXPECT_EQ(kwota("Potracenia1"), zl(c.potracenie));
    }
}

// ---- base pay after deductions ----

TEST_F(Absences, BasePayAfterDeductions)
{
    const struct {
        const char* name;
        // More than 30 sick days switch to the other formula. Leave days equal to the working days
        // mean a month on leave, which sets the base pay to zero, even a locked one, but only in
        // the formula for up to 30 days.
        int pelne80, dniPracy, dniUrlopu;
        bool blokada;
        // 11.11 and 1234.5678 are the values set beforehand, so they mark what a lock has kept. In
        // the locked month on leave the deduction is kept although the base pay is cleared.
        double zasadnicza, potracenie;
    } cases[] = {
        // Daily 3000 / 20 = 150; 3000 - 100 - 200.56 - 50 - 2 × 150.
        {"up to 30 days sick", 5, 20, 0, false, 2349.44, 300},
        // The leave days, not the unpaid ones, are taken off; nor DodatekDoZUS
        // nor the leave deduction: 3000 - 200.5551.
        {"31 days sick", 31, 20, 0, false, 2799.44, 0},
        {"31 days sick, 3 days leave", 31, 20, 3, false, 2349.44, 450},
        {"a month on leave", 0, 20, 20, false, 0, 300},
        {"a month on leave, locked", 0, 20, 20, true, 0, 11.11},
        {"locked", 5, 20, 0, true, 1234.5678, 11.11},
        {"31 days sick, a month on leave, locked", 31, 20, 20, true, 1234.5678, 11.11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz({{"DniChorobyPelne80", c.pelne80}, {"DniPracy", c.dniPracy},
            {"DniUrlopu", c.dniUrlopu}, {"DniNieobNieusp", 2}, {"DodatekDoZUS", 100},
            {"PotracenieChorobowe", 200.5551}, {"Potracenia1", 50}, {"PlacaZasadnicza", 1234.5678},
            {"PotracenieZaNieobNieusp", 11.11}});
        if (c.blokada)
            zablokuj("chbPlacaZasadnicza");
        calc.Sumy.Bruttoall = 3000;
        calc.CalcPlacaZasadnicza();
        // The result is rounded to the grosz: 3000 - 100 - 200.5551 - 50 - 300 = 2349.4449 becomes
        // 2349.44. A locked amount keeps all its decimals.
        EXPECT_EQ(kwota("PlacaZasadnicza"), zl(c.zasadnicza));
        EXPECT_EQ(kwota("PotracenieZaNieobNieusp"), zl(c.potracenie));
        // The sum of sick days is set in every case, also when the amounts are locked.
        EXPECT_EQ(calc.Sumy.DniChorobyall, c.pelne80);
        EXPECT_TRUE(linie().isEmpty());
    }
}

TEST_F(Absences, BasePayIncludesTheFirstAdditionalListInTheDailyPayAndStopsAtZero)
{
    PayrollRowCalc& c = otworz({{"DniPracy", 20}, {"DniNieobNieusp", 1}});
    c.Sumy.Bruttoall = 100;
    c.Sumy.DodatSumaAllPierw = 2900;
    c.CalcPlacaZasadnicza();
    // The daily pay is (100 + 2900) / 20 = 150, with the additional list included.
    EXPECT_EQ(kwota("PotracenieZaNieobNieusp"), zl(150));
    // The list counts only for the daily pay, not for the base: 100 - 150 would be -50, so the
    // result stops at zero.
    EXPECT_EQ(kwota("PlacaZasadnicza"), zl(0));
}

TEST_F(Absences, BasePayWithoutWorkingDaysIsReportedAndKeepsTheAmounts)
{
    // The one leave day keeps the two counts apart; equal counts are a month on leave in the test
    // above.
    PayrollRowCalc& c = otworz({{"DniPracy", 0}, {"DniUrlopu", 1}, {"PlacaZasadnicza", 10.005},
        {"PotracenieZaNieobNieusp", 11.11}});
    c.Sumy.Bruttoall = 3000;
    c.CalcPlacaZasadnicza();
    EXPECT_EQ(kwota("PotracenieZaNieobNieusp"), zl(11.11));
    // Kept does not mean untouched: the amount is still rounded to the grosz, 10.005 to 10.01.
    EXPECT_EQ(kwota("PlacaZasadnicza"), zl(10.01));
    ASSERT_EQ(linie().size(), 1);
    EXPECT_TRUE(linie().first().startsWith(QStringLiteral(
        "1|2102|Liczba dni pracy = 0. Sprawdź dni pracy w kalendarzu pracownika.|")));
}

// ---- full-month pay ----

TEST_F(Absences, FullMonthPay)
{
    const struct {
        const char* name;
        int algorytm, dniPracy;
        double wynik;
        // The expected codes in the order of reporting. Algorithm 2 gives its notice first, and
        // only then are the missing working days reported.
        QList<int> kody;
    } cases[] = {
        // 19 × (2550 + 300 - 280 - 400) / 15.
        {"algorithm 0", 0, 20, 2748.6667, {}},
        {"algorithm 1", 1, 20, 2748.6667, {}},
        // L = 300 / 20 = 15; 19 × (300 + 2550 - (15 × 2 + 400) - 15) / 15.
        {"algorithm 2", 2, 20, 3046.3333, {3002}},
        {"other algorithm", 3, 20, 999, {}},
        {"every working day absent", 0, 5, 0, {}},
        {"algorithm 2 without working days", 2, 0, 999, {3002, 2102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The absent days are 3 + 1 + 1 = 5; the 2 leave days are not among them. With 20 working
        // days this leaves the divisor 15, and 20 less the one day of DniNieobNieusp is the factor
        // 19. With 5 working days the divisor would be 0, and the pay is simply 0.
        PayrollRowCalc& calc = otworz(
            {{"UrlopAlgorytm", c.algorytm}, {"DniPracy", c.dniPracy}, {"DniChorobyPrac80", 3},
                {"DniChorobyPrac100", 1}, {"DniNieobNieusp", 1}, {"DniUrlopu", 2},
                {"SredniaZaUrlop", 300}, {"Potracenia1", 280}, {"PotracenieChorobowe", 400}});
        // A column the row's builder cannot name.
        calc.tblEtaty().fieldByName(QStringLiteral("Wynagrodzenie100%")).setAsFloat(999);
        // The gross used in the cases is 2500 + 100 - 50 = 2550.
        calc.Sumy.Bruttoall = 2500;
        calc.Sumy.DodatSumaAllPierw = 100;
        calc.Sumy.DodatkiPozaChorobowa = 50;
        calc.CalcWynagrodzenie100();
        EXPECT_EQ(kwota("Wynagrodzenie100%"), zl(c.wynik));
        EXPECT_EQ(calc.Sumy.DniNieobPracall, 5);
        QList<int> kody;
        for (const QString& l : linie())
            kody.append(l.section(QLatin1Char('|'), 1, 1).toInt());
        EXPECT_EQ(kody, c.kody);
        // Without an expected code the report is empty and has no first line to look at.
        if (!c.kody.isEmpty()) {
            EXPECT_TRUE(linie().first().contains(QStringLiteral(
                "|Uwaga! Pracownik ma przypisany algorytm \"Stałe i zmienne składkowe "
                "wynagrodzenia\", który już nie jest obsługiwany dla nowych list płatniczych|")));
        }
    }
}

// ---- benefits from absences ----

TEST_F(Absences, EachAbsenceTypeGoesToItsBenefitColumn)
{
    const struct {
        int typ;
        const char* kwota; // nullptr: nowhere
        // nullptr where the amount has no day count of its own. Type 37 is the odd one: its amount
        // joins ZMacierzynski, but its days go to OjcowskiDni.
        const char* dni;
    } cases[] = {
        {1, "WynChorobowe", nullptr},
        {2, "WynChorobowe", nullptr},
        {12, "WynChorobowe", nullptr},
        {21, "WynChorobowe", nullptr},
        {32, "WynChorobowe", nullptr},
        {35, "WynChorobowe", nullptr},
        {13, "ZChorobowy", "ZChorobowyDni"},
        {14, "ZChorobowy", "ZChorobowyDni"},
        {16, "ZChorobowy", "ZChorobowyDni"},
        {28, "ZChorobowy", "ZChorobowyDni"},
        {29, "ZChorobowy", "ZChorobowyDni"},
        {15, "ZOpiekunczy", "ZOpiekunczyDni"},
        {27, "ZOpiekunczy", "ZOpiekunczyDni"},
        {5, "ZWychowawczy", "ZWychowawczyDni"},
        {17, "ZWychowawczy", "ZWychowawczyDni"},
        {6, "ZMacierzynski", "ZMacierzynskiDni"},
        {26, "ZMacierzynski", "ZMacierzynskiDni"},
        {38, "ZMacierzynski", "ZMacierzynskiDni"},
        {46, "ZMacierzynski", "ZMacierzynskiDni"},
        {47, "ZDochod", nullptr},
        {37, "ZMacierzynski", "OjcowskiDni"},
        {18, "ZSwiadRehab", "ZSwiadRehabDni"},
        {19, "ZSwiadRehab", "ZSwiadRehabDni"},
        {30, "ZSwiadRehab", "ZSwiadRehabDni"},
        {31, "ZSwiadRehab", "ZSwiadRehabDni"},
        {36, "ZSwiadRehab", "ZSwiadRehabDni"},
        {23, "ZWyrownawczy", nullptr},
        {25, "ZWyrownawczy", nullptr},
        {0, nullptr, nullptr},
        {3, nullptr, nullptr},
        {11, nullptr, nullptr},
        {22, nullptr, nullptr},
        {48, nullptr, nullptr},
    };
    for (const bool doDwudziestu : {false, true}) {
        CurrentFirmOptions.chbOpcjePonizej20 = doDwudziestu;
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("type %1, up to 20 persons %2")
                             .arg(c.typ)
                             .arg(doDwudziestu)
                             .toStdString());
            // A new employee for each case, otherwise the absences of earlier cases would add up
            // in the same row.
            const qint64 prac = zatrudniony();
            rozliczona(prac, c.typ, 1000.50, 250.25, 7);
            // The two values set beforehand must disappear: the step clears the columns to which
            // no absence belongs and does not add to what was there.
            PayrollRowCalc& calc = edytuj(wiersz(prac, {{"ZChorobowy", 5}, {"OjcowskiDni", 2}}));
            calc.CalcZasilkiZNieobecnosci();
            // A small firm pays no benefit: only the employer's sick pay counts.
            const bool liczona
                = c.kwota && (!doDwudziestu || qstrcmp(c.kwota, "WynChorobowe") == 0);
            // All the columns are checked, not just the expected one, so an amount that lands in
            // two places is noticed.
            for (const char* kolumna : Kwoty)
                EXPECT_EQ(
                    kwota(kolumna), liczona && qstrcmp(kolumna, c.kwota) == 0 ? zl(750.25) : zl(0))
                    << kolumna;
            for (const char* kolumna : Dni)
                EXPECT_EQ(pole(kolumna), liczona && c.dni && qstrcmp(kolumna, c.dni) == 0 ? 7 : 0)
                    << kolumna;
        }
    }
}

TEST_F(Absences, OnlyTheAbsencesOfTheMonthAreSummed)
{
    const qint64 prac = zatrudniony();
    rozliczona(prac, 13, 100, 0, 3);
    // Still counted, although its state is '0': the month of settlement decides, not the state.
    // The sum is 100 + (200 - 50) = 250, over 3 + 4 days.
    rozliczona(prac, 13, 200, 50, 4, QLatin1Char('0'));
    // Without a settlement month, settled in February, or another employee's.
    rozliczona(prac, 13, 1000, 0, 10, QLatin1Char('0'), 0);
    // The amounts left out are 1000, 2000 and 4000, so a wrong total tells which of them slipped
    // in.
    rozliczona(prac, 13, 2000, 0, 20, QLatin1Char('1'), 2);
    rozliczona(zatrudniony(), 13, 4000, 0, 40);
    // Half a grosz of child-raising benefit rounds up.
    rozliczona(prac, 5, 500.125, 0, 2);
    rozliczona(prac, 17, 100, 0, 1);
    PayrollRowCalc& c = edytuj(wiersz(prac));
    c.CalcZasilkiZNieobecnosci();
    EXPECT_EQ(kwota("ZChorobowy"), zl(250));
    EXPECT_EQ(pole("ZChorobowyDni"), 7);
    // Types 5 and 17 share the column: 500.125 + 100 = 600.125, rounded to 600.13 after adding.
    EXPECT_EQ(kwota("ZWychowawczy"), zl(600.13));
    EXPECT_EQ(pole("ZWychowawczyDni"), 3);
}

TEST_F(Absences, SettledSicknessIsMarkedWhenRecomputed)
{
    const qint64 prac = zatrudniony();
    // A third character of '1' asks for recomputing. Afterwards the first is '1' and the third
    // '0', and the remaining 252 stay as they were.
    const QString doPrzeliczenia = QStringLiteral("001") + QString(252, QLatin1Char('0'));
    const qint64 rozliczana
        = nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 3, 23, 59), 21}, QLatin1Char('0'), 3,
            {{"OpcjeNieObecnosci", doPrzeliczenia}, {"KwotaSwiadczenia", 300}, {"KwotaObSw", 20}});
    // Leave has nothing to recompute: its mark stays.
    const qint64 urlop = nieobecnosc(prac, {at(2004, 3, 10), at(2004, 3, 10, 23, 59), 3},
        QLatin1Char('0'), 3, {{"OpcjeNieObecnosci", doPrzeliczenia}});
    rozliczona(zatrudniony(), 1, 100);
    PayrollRowCalc& c = edytuj(wiersz(prac));
    // Stores the new mark in the absence's record and also fills the row with 300 - 20 = 280.
    c.CalcZasilkiZNieobecnosci();
    // The editable absence table shows the row's employee only.
    EXPECT_EQ(c.tblWyjatki1().rowCount(), 2);

    const QString oznaczona = opcjeNieobecnosci(rozliczana);
    EXPECT_EQ(oznaczona.left(3), QStringLiteral("100"));
    EXPECT_EQ(oznaczona.mid(3), doPrzeliczenia.mid(3));
    EXPECT_EQ(opcjeNieobecnosci(urlop), doPrzeliczenia);
    EXPECT_EQ(kwota("WynChorobowe"), zl(280));
    // The absence query was read again and shows the mark.
    db::QueryDataset& w = c.tblWyjatki();
    // Moves the query to the absence first; the field below is read from the current record.
    ASSERT_TRUE(w.locate(QStringLiteral("ID"), rozliczana));
    EXPECT_EQ(w.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString(), oznaczona);

    // Settled in March, it still counts once on the next run.
    c.CalcZasilkiZNieobecnosci();
    // The sums start afresh on each run. Adding to the old value would give 560.
    EXPECT_EQ(kwota("WynChorobowe"), zl(280));
}

TEST_F(Absences, ALockedSickPayAndARowThatCannotBeSavedKeepTheirAmounts)
{
    const qint64 prac = zatrudniony();
    rozliczona(prac, 1, 300, 0, 3);
    rozliczona(prac, 13, 100, 0, 3);
    rozliczona(prac, 5, 10.005, 0, 1);
    PayrollRowCalc& c = edytuj(
        wiersz(prac, {{"WynChorobowe", 123.45}, {"ZChorobowy", 9}, {"ZWychowawczy", 1.115}}));
    // This lock covers the employer's sick pay alone; the other two columns still take their
    // amounts from the absences.
    zablokuj("chbChorobowe");
    c.CalcZasilkiZNieobecnosci();
    EXPECT_EQ(kwota("WynChorobowe"), zl(123.45));
    EXPECT_EQ(kwota("ZChorobowy"), zl(100));
    EXPECT_EQ(kwota("ZWychowawczy"), zl(10.01));

    PayrollRowCalc& podglad
        = edytuj(wiersz(prac, {{"WynChorobowe", 1}, {"ZChorobowy", 9}, {"ZWychowawczy", 1.115}}));
    // With this off, the absences are not carried into the row, and its own amounts stay.
    podglad.WierszZmienialny = false;
    podglad.CalcZasilkiZNieobecnosci();
    EXPECT_EQ(kwota("WynChorobowe"), zl(1));
    EXPECT_EQ(kwota("ZChorobowy"), zl(9));
    // The child-raising benefit is rounded all the same.
    EXPECT_EQ(kwota("ZWychowawczy"), zl(1.12));
}

TEST_F(Absences, TheBenefitsStepComputesTheFullMonthPayFirst)
{
    PayrollRowCalc& c = otworz({{"DniPracy", 20}});
    // A value that the step must replace. The chain is not switched on, so the new amount can only
    // come from within the benefits step: 20 × 3000 / 20 = 3000.
    c.tblEtaty().fieldByName(QStringLiteral("Wynagrodzenie100%")).setAsFloat(1);
    c.Sumy.Bruttoall = 3000;
    c.CalcZasilkiZNieobecnosci();
    EXPECT_EQ(kwota("Wynagrodzenie100%"), zl(3000));
}

} // namespace
