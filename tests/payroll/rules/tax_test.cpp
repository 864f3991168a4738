/*
 * Checks how a payroll row's income tax, sickness-benefit tax and net pay are worked out, from the
 * bare rate lookup up to a whole month that is calculated and saved. After one pure table test of
 * StopaZeSkali, the fixture tests open a row, put inputs straight into its fields, its running
 * totals in Sumy or the global StopaPodatku, and run one calculation step. They then compare row
 * fields, totals and, where a step warns, the reported lines. The order matters: inputs and locks
 * go in after the row is opened and before the step runs. StopaPodatku and CurrentFirmOptions are
 * globals shared between tests, so TaxTest sets and restores what it changes.
 */
#include "payroll/rules/tax.h"

#include "common/firmoptions.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "tests/payroll/rules/zustax_fixture.h"
#include "tests/support/ui_seams.h"

#include <QLineEdit>

namespace {

// The comma expression turns the call into an initialiser, so the seams are in place during static
// initialisation, before any test body runs.
const bool seamsInstalled = (test::installUiSeams(), true);

using zustaxtest::zl;
using zustaxtest::ZusTest;

TEST(TaxArithmetic, TheRateOfAThresholdOrOfTheIncomeToDate)
{
    // The 2008 scale: 19 % to 44490, 30 % to 85528, 40 % above.
    const SkalaPodatkowa skala{{19, 30, 40, 0, 0}, {44490, 85528, 1000000000, 0}};
    // prog 0 means the rate follows from the income, while 2 and 3 pick the second and third rate
    // directly and ignore it. Limits are inclusive: 44490 still gives 19. Joint taxation in 2008
    // doubles them, so 88980 stays at 19, 88981 moves to 30, and 171057 passes 2 × 85528 = 171056
    // and gives 40. With prog 0 from 2009 the joint rate is the first one even at 500000. A
    // threshold outside the scale yields nullopt, which tells the caller to leave its current rate
    // alone.
    const struct {
        const char* name;
        int prog;
        long double zarobek;
        bool wspolne;
        int rok;
        std::optional<double> stopa;
    } cases[] = {
        {"between the first and second limit", 0, 50000, false, 2008, 30},
        {"at the first limit", 0, 44490, false, 2008, 19},
        {"above the second limit", 0, 85528.01L, false, 2008, 40},
        {"jointly in 2008, above twice the second limit", 0, 171057, true, 2008, 40},
        {"jointly in 2008, at twice the first limit", 0, 88980, true, 2008, 19},
        {"jointly in 2008, above twice the first limit", 0, 88981, true, 2008, 30},
        {"jointly from 2009, whatever the income", 0, 500000, true, 2009, 19},
        {"threshold 2", 2, 0, false, 2008, 30},
        {"threshold 3 under joint taxation", 3, 0, true, 2009, 40},
        {"threshold 6 keeps the rate", 6, 50000, false, 2008, std::nullopt},
        {"threshold -1 keeps the rate", -1, 50000, false, 2008, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StopaZeSkali(skala, c.prog, c.zarobek, c.wspolne, c.rok), c.stopa);
    }
}

// Fixture for steps that read or write the global StopaPodatku. The constructor presets 19, so a
// test calling a later step directly needs no rate calculation first, and the destructor puts back
// 0 and the firm's saved option even when an expectation failed.
class TaxTest : public ZusTest {
protected:
    TaxTest() { StopaPodatku = 19; }
    ~TaxTest() override
    {
        StopaPodatku = 0;
        CurrentFirmOptions.cbZerujUjemna = zerujUjemna;
    }

    // A 2004 row of 3000.00 income, 411.30 of employee's contributions and
    // the local costs, as the steps before the tax leave it.
    PayrollRowCalc& podstawowa(const QVariantMap& wiersza = {})
    {
        // The totals are written after the row is opened, standing in for the earlier steps of the
        // chain. With costs of 102.25 they give the income used below: 3000 - 411.30 - 102.25 =
        // 2486.45.
        PayrollRowCalc& c = otworz(wiersza);
        c.Sumy.Przychodall = 3000;
        c.Sumy.SumaZUSPracownika = 411.30L;
        return c;
    }

    // A cost set of the year whose employee pays no income tax.
    qint64 bezPodatku()
    {
        // The returned id goes into a row's RodzajPracownika, which is how a case makes its
        // employee exempt.
        return addDictionaryRow(QStringLiteral("d0006Y&D"),
            {{"Rok", 2004}, {"Podatek", false}, {"KosztyUzyskania", 102.25},
                {"UlgaZaliczki", 44.17}});
    }

    // Member initialisers run before the constructor body and before any test body, so this holds
    // the option as it was before a test could change it.
    const bool zerujUjemna = CurrentFirmOptions.cbZerujUjemna;
};

TEST_F(TaxTest, TheRateFromTheCardsIncomeAndTheYearlySettings)
{
    // The first two single cases and the joint one pin the limit from both sides: 40000 alone is
    // already at 30, yet 70000 jointly stays at 19, so the first limit lies from 35000 up to just
    // under 40000. The last case has no income at all, so its 40 can come from the threshold
    // alone.
    const struct {
        const char* name;
        int prog;
        double zarobek;
        bool wspolne;
        double stopa;
    } cases[] = {
        {"income between the limits", 0, 40000, false, 30},
        {"income below the first limit", 0, 10000, false, 19},
        {"jointly, below twice the first limit", 0, 70000, true, 19},
        {"threshold 3", 3, 0, false, 40},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = pracownik(QDate(2000, 1, 1), {}, {{"Zarobek", k.zarobek}});
        // Joint taxation is kept in a yearly record of the employee, apart from the card that
        // holds Zarobek. It is written before the row is opened, so that the rate calculation sees
        // it; each case has a new employee and cannot inherit the flag.
        yd->execSql(QStringLiteral("UPDATE \"f0023Y&D\" SET WspolneOpodatkowanie = :w WHERE "
                                   "ID_Pracownika = :p"),
            {{"w", k.wspolne}, {"p", id}}, firm);
        odswiez();
        PayrollRowCalc& c = edytuj(wiersz(id, stawki({{"ProgPodatkowy", k.prog}})));
        // The fixture presets 19, which is also the answer in two cases. Clearing it proves that
        // CalcStopaPodatku() itself sets the rate.
        StopaPodatku = 0;
        c.CalcStopaPodatku();
        EXPECT_EQ(StopaPodatku, k.stopa);
    }
}

TEST_F(TaxTest, ReliefsAboveTheFirstBracketFrom2017)
{
    // Both years get the same two-bracket scale, with a second limit too high to reach, so a
    // difference between the cases cannot come from the scale.
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{"Rok", 2017}, {"Proc_1", 18}, {"Proc_2", 32}, {"Stopa_1", 85528},
            {"Stopa_2", 1000000000}});
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{"Rok", 2016}, {"Proc_1", 18}, {"Proc_2", 32}, {"Stopa_1", 85528},
            {"Stopa_2", 1000000000}});
    // Two conditions must hold together for the reliefs to be zeroed: a payment date in 2017 and a
    // rate above the first bracket. The third case shows that the payment date decides and not the
    // month of the list, as December 2016 paid on 2017-01-05 is zeroed; the fourth, paid on
    // 2016-12-30, keeps its reliefs at the same 32 %.
    const struct {
        const char* name;
        int rok;
        int miesiac;
        QDate wyplata;
        double stopa;
        bool zerowane;
    } cases[] = {
        {"paid 2017-01-10 at 32 %", 2017, 1, QDate(2017, 1, 10), 32, true},
        {"paid 2017-01-10 at 18 %", 2017, 1, QDate(2017, 1, 10), 18, false},
        {"December's list paid 2017-01-05 at 32 %", 2016, 12, QDate(2017, 1, 5), 32, true},
        {"paid 2016-12-30 at 32 %", 2016, 12, QDate(2016, 12, 30), 32, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        okres(k.rok, k.miesiac);
        lista(k.rok, k.miesiac, k.wyplata);
        PayrollRowCalc& c
            = otworz({{"UlgaZaliczki", 46.33}, {"ZUlgaZaliczki", 10}, {"DodatUlgaZaliczki1", 5}});
        // The rate is forced here, after the row is opened, so a case can be in the upper bracket
        // without an income that would put it there.
        StopaPodatku = k.stopa;
        c.CalcPodatek();
        EXPECT_EQ(kwota("UlgaZaliczki"), zl(k.zerowane ? 0 : 46.33));
        EXPECT_EQ(kwota("ZUlgaZaliczki"), zl(k.zerowane ? 0 : 10));
        EXPECT_EQ(kwota("DodatUlgaZaliczki1"), zl(k.zerowane ? 0 : 5));
        // Reliefs on three lists are reported unless they were zeroed.
        EXPECT_EQ(linie().size(), k.zerowane ? 0 : 1);
        // Two cases use January 2017, so the month's rows are removed before the next pass adds
        // its own list.
        yd->execSql(QStringLiteral("DELETE FROM \"f0012Y&D\" WHERE Rok = :r AND Miesiac = :m"),
            {{QStringLiteral("r"), k.rok}, {QStringLiteral("m"), k.miesiac}}, firm);
    }
}

// The basic list's tax is what remains of the total's tax once the benefit's tax is taken off.
// Each list brings its own relief of 44.17, hence 88.34 in the total and 44.17 in the benefit's
// 50.83.
TEST_F(TaxTest, AReliefOnMoreThanOneListIsReportedAndAllAreApplied)
{
    // Basic list 2486.45 and sickness benefit 500.00 at 19 %: the total's
    // tax 2986.45 × 19 % - 88.34 = 479.0855, the benefit's 95.00 - 44.17.
    PayrollRowCalc& c = podstawowa({{"ZUlgaZaliczki", 44.17}, {"ZChorobowy", 500}});
    c.CalcPodatek();
    EXPECT_EQ(linie(),
        QStringList{QStringLiteral("1|3001|Uwaga! Ulga zaliczki została uwzględniona na więcej "
                                   "niż jednej liście w tym miesiącu.|Nowak Jan")});
    EXPECT_EQ(zl(double(c.PodatekPrzedOdliczeniem)), zl(428.2555));
    // 479.09 - 50.83
    EXPECT_EQ(zl(double(c.Podatekall)), zl(428.26));
    EXPECT_EQ(zl(double(c.PodatekPodstawowy)), zl(428.26));

    // With a single relief there is no warning, and the tax is the same 428.26 as above: a benefit
    // list with its own relief leaves the basic list's tax unchanged.
    PayrollRowCalc& jedna = podstawowa();
    jedna.CalcPodatek();
    EXPECT_TRUE(linie().isEmpty());
    // 2486.45 × 19 % - 44.17 = 428.2555
    EXPECT_EQ(zl(double(jedna.Podatekall)), zl(428.26));
}

TEST_F(TaxTest, HolidayBenefitAndFlatRateTax)
{
    // The exemption reaches PodatekPodstawowy alone. The advance on the holiday benefit, 1000 × 18
    // % = 180, stays in ZaliczkaSwiadczUrlp and in Podatekall for both employees.
    const struct {
        const char* name;
        bool podatek;
        double podstawowy;
    } cases[] = {{"employee pays tax", true, 180}, {"employee pays no tax", false, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A zero relief keeps the 180 whole. Podat_19 is taxed at its own fixed 19 %, 250 × 19 % =
        // 47.50, although the rate set below is 18.
        QVariantMap m{{"SwiadczenieUrlop", 1000}, {"Podat_19", 250}, {"UlgaZaliczki", 0}};
        if (!k.podatek)
            m.insert(QStringLiteral("RodzajPracownika"), bezPodatku());
        PayrollRowCalc& c = otworz(m);
        StopaPodatku = 18;
        c.CalcPodatek();
        EXPECT_EQ(kwota("ZaliczkaSwiadczUrlp"), zl(180));
        EXPECT_EQ(zl(double(c.Podatekall)), zl(180));
        EXPECT_EQ(zl(double(c.PodatekPodstawowy)), zl(k.podstawowy));
        EXPECT_EQ(kwota("PodatekPodat_19"), zl(47.50));
    }
}

TEST_F(TaxTest, TaxOfTheSicknessBenefit)
{
    // Costs reduce the taxed benefit when the whole month is sick: 2000 - 111.25 = 1888.75, and 19
    // % of it is 358.8625, rounded to 358.86. With 10 days the costs are left out and the tax is
    // the full 380.00. A locked tax is not recalculated, so the 123.45 already in the row stays.
    const struct {
        const char* name;
        int dniChoroby;
        bool blokada;
        double podatek;
    } cases[] = {
        // round2(19 × (2000 - 111.25) / 100)
        {"sick all month", 23, false, 358.86},
        {"sick part of the month", 10, false, 380.00},
        {"locked", 23, true, 123.45},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PayrollRowCalc& c = otworz({{"ZChorobowy", 2000}, {"DniChorobyPelne80", k.dniChoroby},
            {"ZPotraceniaChorobowy", 123.45}});
        // The costs are given in every case, so the 380.00 of the second one shows that they were
        // passed over and not that they were missing.
        c.Sumy.KosztyAll = 111.25L;
        blokada("chbZasilekChorobowy", k.blokada);
        c.CalcZasilkiPodatek();
        EXPECT_EQ(kwota("ZPotraceniaChorobowy"), zl(k.podatek));
        EXPECT_EQ(kwota("ZPodatek"), zl(k.podatek));
        EXPECT_EQ(zl(double(c.Sumy.Zasilkiall)), zl(2000));
        // The payout uses whichever tax ended up in the row, including a locked one: 2000 - 123.45
        // = 1876.55. Without a transfer setting it all goes to cash.
        EXPECT_EQ(kwota("ZWyplata"), zl(2000 - k.podatek));
        EXPECT_EQ(kwota("ZPrzelew"), zl(0));
        EXPECT_EQ(zl(double(c.Sumy.ZWyplataall)), zl(2000 - k.podatek));
    }
}

TEST_F(TaxTest, TheBenefitListsNegativePayoutsBecomeZero)
{
    // Where the shortfall shows depends on the lock. An unlocked transfer takes the negative net
    // itself, here 0 - 100 = -100. A locked one keeps its 300, so cash becomes 200 - 38 - 300 =
    // -138 and is the amount reported and raised to zero.
    const struct {
        const char* name;
        QVariantMap wiersz;
        bool blokada;
        double przelew;
        QString linia;
    } cases[] = {
        {"transfer", {{"PotracenieZasilki", 100}}, false, 0,
            QStringLiteral("1|0521|Kwota przelewu wypłaty z listy zasiłkowej wynosiła -100,00. "
                           "Została wyrównana w górę do zera.|Nowak Jan")},
        // 200.00 less 38.00 of tax, 300.00 locked as transfer.
        {"cash", {{"ZChorobowy", 200}, {"ZPrzelew", 300}}, true, 300,
            QStringLiteral("1|0522|Kwota wypłaty gotówką z listy zasiłkowej wynosiła -138,00. "
                           "Została wyrównana w górę do zera.|Nowak Jan")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        otworz(k.wiersz);
        // chbZPrzelwey locks the transfer at its present amount; the similarly named
        // chbZPrzelewWyn, used in the next test, sends the whole net by transfer.
        blokada("chbZPrzelwey", k.blokada);
        calc->CalcZasilkiPodatek();
        EXPECT_EQ(linie(), QStringList{k.linia});
        EXPECT_EQ(kwota("ZPrzelew"), zl(k.przelew));
        EXPECT_EQ(kwota("ZWyplata"), zl(0));
    }
}

// 48.01 + 144.01 falls a hair short of 192.02 in binary arithmetic: the
// transfer of the whole net must still leave exactly nothing in cash, and
// no negative cash to report.
TEST_F(TaxTest, TheBenefitListPaidWhollyByTransferLeavesNoCash)
{
    // Neither of these benefits is taxed, so the net is their plain sum of 192.02 even though the
    // fixture's rate is 19.
    otworz({{"ZRodzinny", 48.01}, {"ZPielegnacyjny", 144.01}});
    blokada("chbZPrzelewWyn", true);
    calc->CalcZasilkiPodatek();
    EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kwota("ZPrzelew"), zl(192.02));
    EXPECT_EQ(kwota("ZWyplata"), zl(0));
}

TEST_F(TaxTest, TheNetPayTakesTheHealthContributionOnce)
{
    // Tax 227.60, contributions 411.30; of the health contribution 200.62
    // was deducted from the basic list's tax and 12.95 was not. The first
    // additional list's deducted part (20.00) is that list's.
    okres(2002, 3);
    // The fixture's row belongs to 2004, so the second case needs a list of its own for March 2002
    // before its row is opened.
    lista(2002, 3, QDate(2002, 3, 29));
    const struct {
        const char* name;
        int rok;
        double netto;
    } cases[] = {
        {"from 2003", 2004, 3000 - 227.60 - 411.30 - 200.62 - 12.95},
        // Before 2003 the part not deducted was part of the tax.
        {"before 2003", 2002, 3000 - 227.60 - 411.30 - 200.62},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        okres(k.rok, 3);
        // The 50 is a leftover that must vanish: with no lock and no whole-net setting,
        // CalcWyplata() overwrites the transfer with 0 and pays everything in cash.
        PayrollRowCalc& c = podstawowa({{"KwotaOdliczonaKCH", 200.62},
            {"KwotaDodatOdliczonaKCH", 20}, {"PrzelewWyplaty", 50}});
        // The accepted tax and the undeducted health part are set by hand because CalcWyplata()
        // takes them from the totals. In 2004 the net is 2147.53; in 2002 the 12.95 is not taken
        // off and it is 2160.48.
        c.Sumy.PodatekPrzyjety = 227.60L;
        c.Sumy.PotrKCH = 12.95L;
        c.CalcWyplata();
        EXPECT_EQ(kwota("PrzelewWyplaty"), zl(0));
        EXPECT_EQ(zl(double(c.Wyplataall)), zl(k.netto));

        // The whole net by transfer; a locked transfer keeps its amount.
        blokada("chbPrzelewWyn", true);
        c.CalcWyplata();
        EXPECT_EQ(kwota("PrzelewWyplaty"), zl(k.netto));
        EXPECT_EQ(zl(double(c.Wyplataall)), zl(0));
        // The whole-net setting is still on at this point, so this also shows that the lock wins
        // over it: 1000 stays as transfer and 2147.53 - 1000 = 1147.53 is left in cash.
        ustaw("PrzelewWyplaty", 1000);
        blokada("chbPrzelwey", true);
        c.CalcWyplata();
        EXPECT_EQ(kwota("PrzelewWyplaty"), zl(1000));
        EXPECT_EQ(zl(double(c.Wyplataall)), zl(k.netto - 1000));
    }
}

TEST_F(TaxTest, ANegativeNetPayBecomesZeroOnlyWhenTheFirmSaysSo)
{
    // The last two cases have the same figures, 400 - 100 - 500 = -200, and differ in the firm's
    // option alone: with it the amount is raised to zero and reported, without it the -200 stands
    // and nothing is reported. In the first case the unlocked 500 is replaced by the net, so the
    // transfer becomes 0 - 100.
    const struct {
        const char* name;
        bool zeruj;
        bool blokada;
        double przychod;
        double wyplata;
        QString linia;
    } cases[] = {
        {"transfer", true, false, 0, 0,
            QStringLiteral("1|0501|Kwota przelewu wypłaty z listy podstawowej wynosiła -100,00. "
                           "Została wyrównana w górę do zera.|Nowak Jan")},
        // 400.00 less the deduction of 100.00, 500.00 locked as transfer.
        {"cash", true, true, 400, 0,
            QStringLiteral("1|0502|Kwota wypłaty gotówką z listy podstawowej wynosiła -200,00. "
                           "Została wyrównana w górę do zera.|Nowak Jan")},
        {"left negative", false, true, 400, -200, QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CurrentFirmOptions.cbZerujUjemna = k.zeruj;
        PayrollRowCalc& c = otworz({{"Potracenia2", 100}, {"PrzelewWyplaty", 500}});
        c.Sumy.Przychodall = k.przychod;
        blokada("chbPrzelwey", k.blokada);
        c.CalcWyplata();
        EXPECT_EQ(zl(double(c.Wyplataall)), zl(k.wyplata));
        EXPECT_EQ(linie(), k.linia.isEmpty() ? QStringList{} : QStringList{k.linia});
    }
}

TEST_F(TaxTest, TheFirstAdditionalListsTax)
{
    // 1000.00 of the list's income at 19 %; its health contribution
    // (1000 - 137.10) × 8.25 % = 71.19.
    const struct {
        const char* name;
        double zwolnione;
        double ulga;
        double odliczonaDodat;
        bool podatek;
        double przed;
        double odliczonaKCH;
        double wynik;
    } cases[] = {
        {"deduction within the tax", 0, 0, 50, true, 190, 71.19, 140},
        {"deduction above the tax", 0, 0, 250, true, 190, 190, 0},
        {"exempt addition", 100, 0, 50, true, 171, 71.19, 121},
        {"relief", 0, 10, 50, true, 180, 71.19, 130},
        {"employee pays no tax", 0, 0, 50, false, 190, 71.19, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The three contributions must add up to SumaDodatZUSPracownika, 97.60 + 15 + 24.50 =
        // 137.10, which comes off the health base. The exempt addition does not, so the health
        // contribution is 71.19 in each case.
        QVariantMap m{{"DodatUlgaZaliczki1", k.ulga}, {"SkladkaOdliczonaDodat", k.odliczonaDodat},
            {"ZUSKwotaDodatEmer_Pracow", 97.60}, {"ZUSKwotaDodatRent_Pracow", 15},
            {"ZUSKwotaDodatChor_Pracow", 24.50}, {"SumaDodatZUSPracownika", 137.10}};
        if (!k.podatek)
            m.insert(QStringLiteral("RodzajPracownika"), bezPodatku());
        PayrollRowCalc& c = otworz(m);
        c.DodatDochodPodatkowy = 1000;
        c.DodatZwolnione = k.zwolnione;
        c.DodatPrzychodKCHPierw = 1000;
        c.CalcPodatekDodatkowy();
        EXPECT_EQ(StopaPodatku, 19);
        EXPECT_EQ(kwota("KwotaDodatKasyChorych"), zl(71.19));
        EXPECT_EQ(zl(double(c.DodatPodatekPrzedOdliczeniem)), zl(k.przed));
        EXPECT_EQ(kwota("KwotaDodatOdliczonaKCH"), zl(k.odliczonaKCH));
        EXPECT_EQ(zl(double(c.Sumy.DodatPodatekAllPierw)), zl(k.wynik));
    }
}

// The browser that opens the editor.
struct Przegladarka : PrzegladarkaEtatow {
    // Handed out by reference, so the browser has to outlive the form that uses it; the test below
    // frees the form before its browser leaves scope.
    ListaBledow panel{ListaBledow::Rodzaj::PanelPrzegladarki};
    bool EdytorOtwarty() const override { return true; }
    ListaBledow& PanelBledow() override { return panel; }
    bool MiesiacZablokowany() const override { return false; }
};

TEST_F(TaxTest, TheEditorShowsAThresholdSetByHandInMoneyGreen)
{
    const qint64 id = pracownik(QDate(2000, 1, 1));
    kalendarz(id, rowcalc::miesiac(2004, 3));
    const struct {
        int prog;
        QString stopa;
        bool zielony;
    } cases[] = {{0, QStringLiteral("19"), false}, {2, QStringLiteral("30"), true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.prog);
        const qint64 w = wiersz(id, stawki({{"ProgPodatkowy", k.prog}, {"PlacaZasadnicza", 3000}}));
        odswiez();
        if (!catalogue)
            createCatalogue();
        TfrmEditEtat* f = ui::createForm<TfrmEditEtat>();
        // The global must point at the form while the editor runs.
        frmEditEtat = f;
        Przegladarka przegladarkaEtatow;
        f->UstawPrzegladarke(&przegladarkaEtatow);
        test::ModalDriver driver;
        // The handler is registered before EditEtat() opens the dialog, because the checks have to
        // run while the dialog is open. It captures by reference, which holds as k and w outlive
        // the call.
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            e.activate();
            e.FormActivate();
            const QLineEdit* stopa = e.findChild<QLineEdit*>(QStringLiteral("mseStopaPodat"));
            EXPECT_EQ(stopa->text(), k.stopa);
            // Both colour groups are compared because a field drawn as disabled takes its
            // background from a different one. Comparing the equality with zielony also proves
            // that the automatic rate is not green.
            for (const QPalette::ColorGroup grupa : {QPalette::Active, QPalette::Disabled})
                EXPECT_EQ(
                    stopa->palette().color(grupa, QPalette::Base) == TfrmEditEtat::clMoneyGreen,
                    k.zielony);
            e.calc().Anuluj();
            return ui::ModalResult::Cancel;
        });
        f->EditEtat(int(w));
        f->free();
        // The form has been freed, so the global is cleared rather than left pointing at it.
        frmEditEtat = nullptr;
    }
}

TEST_F(TaxTest, APlainMonthThroughTheWholeChainAndTheSave)
{
    // March 2004, a monthly rate of 3000.00, whole złoty taxable income
    // (tax to tenths before the firm's changeover date of 2006).
    //   contributions: pension 9.76 % 292.80 (both), disability 1.5 % 45.00
    //   and 6.5 % 195.00, sickness 2.45 % 73.50, accident 1.8 % 54.00,
    //   labour fund 2.45 % 73.50, guaranteed benefits 0.1 % 3.00;
    //   health base 3000 - 411.30 = 2588.70, 8.25 % = 213.57, of which
    //   7.75 % = 200.62 deducted from the tax and 12.95 not;
    //   income 3000 - 411.30 - 102.25 = 2486.45, taxed as 2486;
    //   tax 2486 × 19 % - 44.17 = 428.17, less 200.62 = 227.55, as 227.60;
    //   net 3000 - 411.30 - 200.62 - 12.95 - 227.60 = 2147.53.
    currentFirm.PodatkiTyp = 1;
    const qint64 id = pracownik(QDate(2000, 1, 1), {}, {{"Ryczalt", 3000}});
    kalendarz(id, rowcalc::miesiac(2004, 3));
    // The health deduction and its rest as the first additional list's
    // step of the previous pass leaves them.
    const qint64 wiersza = wiersz(id,
        stawki({{"ALGORYTM", 1}, {"Ryczalt", 3000}, {"PlacaPodstawowa", 3000},
            {"PlacaZasadnicza", 3000}, {"SkladkaOdliczona", 200.62}}));
    PayrollRowCalc& c = edytuj(wiersza);
    // Completes the health contribution with the row's 200.62: 200.62 + 12.95 = 213.57. It is a
    // total and not a row field, so it is set once the row is open.
    c.Sumy.PotrKCH = 12.95L;
    c.AutomatyczneNaliczanie = true;
    c.PrzeliczPlace();

    // SumaZUS takes in both sides and the two funds: 411.30 + 541.80 + 73.50 + 3.00 = 1029.60.
    sprawdz({{"PrzychodZUS", 3000}, {"ZUSKwotaEmeryt_Pracownik", 292.80},
        {"ZUSKwotaRentowe_Pracownik", 45.00}, {"ZUSKwotaChorob_Pracownik", 73.50},
        {"ZUSKwotaEmeryt_Pracodaw", 292.80}, {"ZUSKwotaRentowe_Pracodaw", 195.00},
        {"ZUSKwotaWypadkow_Pracodaw", 54.00}, {"ZUSFP", 73.50}, {"ZUSFG", 3.00},
        {"SumaZUS", 1029.60}, {"KwotaKasyChorych", 213.57}, {"KwotaOdliczonaKCH", 200.62},
        {"KosztyUzysku", 102.25}, {"PrzelewWyplaty", 0}});
    EXPECT_EQ(zl(double(c.Sumy.Przychodall)), zl(3000));
    EXPECT_EQ(zl(double(c.Sumy.SumaZUSPracownika)), zl(411.30));
    // The employer's total covers pension, disability and accident, 292.80 + 195 + 54 = 541.80;
    // the labour fund and guaranteed benefits stay outside it.
    EXPECT_EQ(zl(double(c.Sumy.SumaZUSPracodawcy)), zl(541.80));
    EXPECT_EQ(zl(double(c.Sumy.PrzychodKasyChorych)), zl(2588.70));
    EXPECT_EQ(zl(double(c.Sumy.Dochodall)), zl(2486));
    EXPECT_EQ(StopaPodatku, 19);
    EXPECT_EQ(zl(double(c.Sumy.PodatekPrzyjety)), zl(227.60));
    EXPECT_EQ(zl(double(c.Wyplataall)), zl(2147.53));

    // An ASSERT, since comparing stored columns means nothing when the save did not succeed.
    ASSERT_EQ(c.Zapisz(), PayrollRowCalc::WynikZapisu::Zapisano);
    // Wynagrodzenie and Wyplata are equal because nothing goes by transfer. The benefit and
    // additional-list columns are stored as 0, as the row has neither.
    const struct {
        const char* kolumna;
        double kwota;
    } zapisane_[] = {{"Przychod", 3000}, {"Dochod", 2486}, {"Podatek", 227.60},
        {"Wynagrodzenie", 2147.53}, {"Wyplata", 2147.53}, {"PodstawaKCH", 2588.70},
        {"KosztyUzyskSuma", 102.25}, {"ZPrzychod", 0}, {"DodatPodatek1", 0}};
    for (const auto& z : zapisane_) {
        SCOPED_TRACE(z.kolumna);
        EXPECT_EQ(zl(zapisane(wiersza, z.kolumna).toDouble()), zl(z.kwota));
    }
}

} // namespace
