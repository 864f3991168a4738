/*
 * Checks the first additional list of a payroll row, first in the calculation alone and then
 * through the editor form. The calculation tests open a row with otworz(), set the sums, locks or
 * options that earlier steps would have left, run one step and read the result from the
 * calculation's members, the row's fields and the error lines. The editor tests run a script
 * inside the modal TfrmEditEtat and look at both the controls and the row behind them. Tax rate
 * and firm settings are shared with other tests, so they are set back after use.
 */
#include "data/dm1.h"
#include "payroll/forms/calcpremia.h"
#include "payroll/forms/edetat.h"
#include "payroll/forms/listadodatkowa.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

// The comma expression makes the call part of a static initialisation, so the seams are in place
// before a test opens a form.
const bool seamsInstalled = (test::installUiSeams(), true);

using Krok = PayrollRowCalc::Krok;

// The first additional list of the working row, computed alone. The row has
// no contribution rates unless a case gives them, so that the list's own
// contributions are nil; the list's tax is 19 % of its income.
class AdditionalListTest : public rowcalc::RowCalcTest {
protected:
    AdditionalListTest()
    {
        prac = pracownik(QDate(2000, 1, 1));
        // Each year's health rate and pension cap; 2006 without the
        // health-deduction limit.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", 2003}, {"LimitKasyChorych", 7.75}, {"StopaKasaChorych", 8.0},
                {"Kwota30Ub", 65850}});
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", 2004}, {"LimitKasyChorych", 7.75}, {"StopaKasaChorych", 8.25},
                {"Kwota30Ub", 68700}});
        // There is no row for 2005 and no LimitKasyChorych for 2006; TheHealthDeductionLimit
        // relies on both gaps and on the error lines they cause.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", 2006}, {"StopaKasaChorych", 8.5}, {"Kwota30Ub", 72690}});
        StopaPodatku = 19;
    }
    // Put back so that tests run afterwards do not calculate with the 19 % set above.
    ~AdditionalListTest() override { StopaPodatku = 0; }

    PayrollRowCalc& otworz(const QVariantMap& more = {})
    {
        // A new row is made at each call, so the cases of a loop do not see each other's amounts.
        // The payment year 2004 decides which constants apply; a case for another year overwrites
        // it after this call.
        PayrollRowCalc& c = edytuj(wiersz(prac, more));
        c.RokWyplaty = 2004;
        return c;
    }
    void zaznacz(const char* box, bool on)
    {
        // The box's position in BlokadyEtatu is also its index in StanBlokad. The state goes to
        // the calculation held in calc, so otworz() comes first. A name missing from the table
        // changes nothing and raises no failure, so it has to be spelled exactly as in the table.
        for (size_t i = 0; i < BlokadyEtatu.size(); ++i)
            if (qstrcmp(BlokadyEtatu[i].checkBox, box) == 0)
                calc->StanBlokad[i] = on;
    }
    // The list's tax as the list's tax step leaves it for an income.
    void podatekListy(long double podatek)
    {
        calc->Sumy.DodatPodatekAllPierw = podatek;
        calc->DodatPodatekPrzedOdliczeniem = podatek;
    }
    static QString opcje(int pozycja)
    {
        // Positions count from 0, so opcje(90) sets the 91st character. A negative position leaves
        // all options at '0'.
        QString o(255, QLatin1Char('0'));
        if (pozycja >= 0)
            o[pozycja] = QLatin1Char('1');
        return o;
    }
    // Expected amounts are turned into currency so that they compare exactly with the row's
    // fields.
    static sys::Currency zl(double kwota) { return sys::Currency::fromDouble(kwota); }

    qint64 prac = 0;
};

// The seven amounts all differ, so a sum that misses one of them is wrong by exactly that amount.
const QVariantMap Lista{{"DodatPremia1", 200}, {"DodatPremia50_1", 300}, {"DodatDodatek1_1", 100},
    {"DodatNadliczb1", 50}, {"DodatWynch1", 70}, {"DodatSrUrlopu1", 80}, {"DodatEkwiwal1", 90}};

TEST_F(AdditionalListTest, TheListsSumsFollowItsOptions)
{
    const struct {
        const char* name;
        int opcja; // the position set to '1', -1 none
        double zus;
        double chorobowa;
        double zdrowotna;
        double zwolnione;
    } cases[] = {
        // Sum 200 + 300 + 50 + 100 = 650; health 650 + 70 + 80 + 90 = 890.
        {"all included", -1, 650, 650, 890, 0},
        {"90: the addition stays out of ZUS", 90, 550, 650, 890, 0},
        {"91: the addition is exempt from tax", 91, 650, 650, 890, 100},
        {"92: the addition stays out of health", 92, 650, 650, 790, 0},
        {"93: the addition stays out of the sickness base", 93, 650, 550, 890, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz(Lista);
        // The options are replaced after the row is opened and before the calculation reads them.
        calc.Opcje.OpcjeRobocze = opcje(c.opcja);
        calc.CalcListaDodatkowa();
        // The two sums of the list are the same in all cases. An option only takes the addition of
        // 100 out of one base, as in 650 - 100 = 550 for ZUS or 890 - 100 = 790 for health.
        EXPECT_EQ(static_cast<double>(calc.Sumy.DodatSumaAllPierw), 650);
        EXPECT_EQ(static_cast<double>(calc.Sumy.DodatPrzychAllPierw), 890);
        EXPECT_EQ(static_cast<double>(calc.DodatPrzychodZUSPierw), c.zus);
        EXPECT_EQ(static_cast<double>(calc.PodstawaChorDodatkowa), c.chorobowa);
        EXPECT_EQ(static_cast<double>(calc.DodatPrzychodKCHPierw), c.zdrowotna);
        EXPECT_EQ(static_cast<double>(calc.DodatZwolnione), c.zwolnione);
    }
}

// The list's contributions are computed before its costs, and its tax after
// its income.
TEST_F(AdditionalListTest, RunsTheContributionsAndTheListsTax)
{
    PayrollRowCalc& calc = otworz(Lista);
    QList<Krok> kroki;
    // Set only after the row is open, so that the steps recorded are those of the calculation
    // called below. The health contribution comes last, after the tax.
    calc.onKrok = [&kroki](Krok k) { kroki << k; };
    calc.CalcListaDodatkowa();
    EXPECT_EQ(kroki,
        (QList<Krok>{Krok::CalcListaDodatkowa, Krok::CalcZUS, Krok::CalcPodatekDodatkowy,
            Krok::CalcSkladkaZdrowotna}));
}

TEST_F(AdditionalListTest, CostsAndIncome)
{
    // Together the rates make 18.71 %, which on a base of 1000 gives the 187.10 that the second
    // case carries in its row.
    const QVariantMap stawki{{"ZUSStopaEmeryt_Pracownik", 9.76}, {"ZUSStopaRentowe_Pracownik", 6.5},
        {"ZUSStopaChorob_Pracownik", 2.45}};
    const struct {
        const char* name;
        QVariantMap wiersz;
        int podatkiTyp;
        double koszty50;
        double koszty;
        double dochod;
        double dochodPodatkowy;
    } cases[] = {
        {"no contribution base: half the bonus",
            {{"DodatPremia50_1", 1000}, {"PrzychodZUSDodatk", 0}}, 0, 500, 500, 500, 500},
        // 0.5 x 1000 x (1 - 187.10 / 1000) = 406.45; income less the
        // contributions 97.60 + 65.00 + 24.50.
        {"the bonus less its contributions' share",
            {{"DodatPremia50_1", 1000}, {"PrzychodZUSDodatk", 1000},
                {"SumaDodatZUSPracownika", 187.10}, {"ZUSKwotaDodatEmer_Pracow", 97.60},
                {"ZUSKwotaDodatRent_Pracow", 65.00}, {"ZUSKwotaDodatChor_Pracow", 24.50}},
            0, 406.45, 406.45, 406.45, 406.45},
        {"the list's own costs", {{"DodatPremia1", 1334.56}, {"DodatKoszty1", 100}}, 0, 0, 100,
            1234.56, 1234.56},
        {"whole złoty for tax type 1", {{"DodatPremia1", 1334.56}, {"DodatKoszty1", 100}}, 1, 0,
            100, 1235, 1234.56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the row is opened, as it decides the rounding. For type 1 the income 1334.56
        // - 100 = 1234.56 becomes 1235 in Sumy, while DodatDochodPodatkowy keeps the grosze.
        currentFirm.PodatkiTyp = c.podatkiTyp;
        QVariantMap wiersz = c.wiersz;
        if (wiersz.contains(QStringLiteral("SumaDodatZUSPracownika")))
            wiersz.insert(stawki);
        PayrollRowCalc& calc = otworz(wiersz);
        calc.CalcListaDodatkowa();
        EXPECT_EQ(kwota("DodatKoszty50_1"), zl(c.koszty50));
        EXPECT_EQ(kwota("DodatKosztyAllPierw"), zl(c.koszty));
        EXPECT_EQ(static_cast<double>(calc.DodatKosztyAllPierw), c.koszty);
        // The income is the result of several subtractions, so it is compared within a small
        // tolerance and not for equality.
        EXPECT_NEAR(static_cast<double>(calc.Sumy.DodatDochodAllPierw), c.dochod, 1e-9);
        EXPECT_NEAR(static_cast<double>(calc.DodatDochodPodatkowy), c.dochodPodatkowy, 1e-9);
    }
    // The firm is shared with the other tests, which expect type 0.
    currentFirm.PodatkiTyp = 0;
}

// The health contribution deductible from the tax: up to the tax advance
// (box checked) or in full, capped by the year's limit of the health base.
TEST_F(AdditionalListTest, TheHealthDeductionLimit)
{
    const struct {
        const char* name;
        int rok;
        bool doZaliczki;
        double podatek;
        double zPodatek;
        double pobrana;
        double odliczona;
        double potracona;
        QStringList bledy;
    } cases[] = {
        // Tax 50.00, contribution 80.00, base 1000.00: the limit 77.50.
        {"up to the tax", 2004, true, 50, 0, 50, 50, 0, {}},
        {"in full, capped by the tax", 2004, false, 50, 0, 80, 50, 30, {}},
        {"the benefit list's tax counts", 2004, false, 40, 10, 80, 50, 30, {}},
        {"from 2003 on", 2003, false, 50, 0, 80, 50, 30, {}},
        {"capped by the limit", 2004, false, 100, 0, 80, 77.5, 2.5, {}},
        {"negative taxes count as 0", 2004, false, -20, 0, 80, 0, 80, {}},
        {"no constants of the year: 7.75 %", 2005, false, 100, 0, 80, 77.5, 2.5,
            {"|1105|Błąd! Brak danych stałych na rok 2005|",
                "|1101|Błąd! Brak podanego limitu odliczenia składki na ubezpieczenie "
                "zdrowotne.|"}},
        {"no limit in the constants: 7.75 %", 2006, false, 100, 0, 80, 77.5, 2.5,
            {"|1101|Błąd! Brak podanego limitu odliczenia składki na ubezpieczenie "
             "zdrowotne.|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollRowCalc& calc = otworz();
        // Replaces the 2004 set by otworz(), so the constants looked for are those of the case's
        // year.
        calc.RokWyplaty = static_cast<quint16>(c.rok);
        zaznacz("cbxKCHDowysZaliczki", c.doZaliczki);
        calc.PodatekPrzedOdliczeniem = c.podatek;
        calc.ZPodatekPrzedOdliczeniem = c.zPodatek;
        // The step is run on its own, so the contribution and its base are given here. 80 on 1000
        // is 8 %, of which the limit of 7.75 % lets 77.50 be deducted.
        calc.Sumy.KwotaKasyChorychCalc = 80;
        calc.Sumy.PrzychodKasyChorych = 1000;
        calc.LimitSkladkiZdrowotnej();
        // The taxes of both lists are added before the floor of 0 is applied: 40 + 10 gives 50,
        // and -20 gives 0.
        EXPECT_EQ(static_cast<double>(calc.ZaliczkaNaPodatPrzedOdliczeniami),
            std::max(c.podatek + c.zPodatek, 0.0));
        // With the box checked no more than the tax is collected, so 80 becomes 50. Without it the
        // full 80 is collected, the deduction is the least of contribution, tax and limit, and the
        // rest comes out of the pay: 80 - 77.50 = 2.50.
        EXPECT_EQ(kwota("SkladkaPobrana"), zl(c.pobrana));
        EXPECT_EQ(kwota("SkladkaOdliczona"), zl(c.odliczona));
        EXPECT_EQ(static_cast<double>(calc.SkladkaPotrZWynag), c.potracona);
        EXPECT_EQ(static_cast<double>(calc.Sumy.PotrKCH), c.potracona);
        // The row has no additional list, so nothing is charged to one.
        EXPECT_EQ(static_cast<double>(calc.Sumy.PotrDodatKCh), 0);
        const QStringList l = linie();
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(l.size(), c.bledy.size()) << l.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < l.size(); ++i)
            EXPECT_TRUE(l[i].contains(c.bledy[i])) << l[i].toStdString();
    }
}

TEST_F(AdditionalListTest, BeforeTheLimitNothingIsDeducted)
{
    PayrollRowCalc& calc = otworz({{"SkladkaPobrana", 12}, {"SkladkaOdliczona", 13}});
    // The constants have no row for 2002 either, yet no error line is expected, so the limit is
    // not even looked up for this year. The amounts already in the row stay at 12 and 13, but the
    // two sums are cleared.
    calc.RokWyplaty = 2002;
    calc.PodatekPrzedOdliczeniem = 50;
    calc.Sumy.KwotaKasyChorychCalc = 80;
    calc.Sumy.PrzychodKasyChorych = 1000;
    calc.Sumy.PotrKCH = 5;
    calc.Sumy.PotrDodatKCh = 6;
    calc.CalcListaDodatkowa();
    EXPECT_EQ(static_cast<double>(calc.Sumy.PotrKCH), 0);
    EXPECT_EQ(static_cast<double>(calc.Sumy.PotrDodatKCh), 0);
    EXPECT_EQ(kwota("SkladkaPobrana"), zl(12));
    EXPECT_EQ(kwota("SkladkaOdliczona"), zl(13));
    EXPECT_TRUE(linie().isEmpty());
}

// The list's own part of the health deduction: its contribution 90.00 on a
// base of 1000.00 and its tax 190.00; the whole row's contribution 250.00
// on 2000.00 and the basic list's tax 300.00.
TEST_F(AdditionalListTest, TheListsShareOfTheHealthDeduction)
{
    // Both contributions are below their taxes, 250 under 300 and 90 under 190. The box therefore
    // makes no difference, and both rounds expect the same figures.
    for (const bool doZaliczki : {true, false}) {
        SCOPED_TRACE(doZaliczki ? "up to the tax" : "in full");
        PayrollRowCalc& calc = otworz(
            {{"DodatPremia1", 1000}, {"KwotaDodatKasyChorych", 90}, {"PodstawaDodatKCH", 1000}});
        zaznacz("cbxKCHDowysZaliczki", doZaliczki);
        podatekListy(190);
        calc.PodatekPrzedOdliczeniem = 300;
        calc.Sumy.KwotaKasyChorychCalc = 250;
        calc.Sumy.PrzychodKasyChorych = 2000;
        calc.LimitSkladkiZdrowotnej();
        // min(250, 155.00): 95.00 is collected beyond the deduction.
        EXPECT_EQ(kwota("SkladkaOdliczona"), zl(155));
        // The limit on the whole base is 7.75 % of 2000 = 155, so 250 - 155 = 95 is left for the
        // pay to bear.
        EXPECT_EQ(static_cast<double>(calc.SkladkaPotrZWynag), 95.0);
        // The list's 90.00 against its limit 77.50.
        EXPECT_EQ(kwota("KwotaDodatOdliczonaKCH"), zl(90));
        EXPECT_EQ(kwota("SkladkaOdliczonaDodat"), zl(77.5));
        // 90 - 77.50 = 12.50 falls to the list, and the basic pay bears the rest of the 95.00,
        // which is 82.50.
        EXPECT_EQ(static_cast<double>(calc.SkladkaPotrZWynagDodat), 12.5);
        EXPECT_EQ(static_cast<double>(calc.Sumy.PotrKCH), 82.5);
        EXPECT_EQ(static_cast<double>(calc.Sumy.PotrDodatKCh), 12.5);
    }
}

// The list's net 1000.00 - 190.00 = 810.00 paid by transfer or in cash.
TEST_F(AdditionalListTest, Payout)
{
    const struct {
        const char* name;
        QVariantMap wiersz;
        bool zablokowany;
        bool calyPrzelewem;
        double wynagrodzenie;
        double przelew;
        double gotowka;
        QString blad;
    } cases[] = {
        {"in cash", {}, false, false, 810, 0, 810, {}},
        {"less the tax correction", {{"DodatKorektaPod1", 10}}, false, false, 800, 0, 800, {}},
        {"whole by transfer", {}, false, true, 810, 810, 0, {}},
        {"a typed transfer is dropped unless locked", {{"DodatPrzelew1", 300}}, false, false, 810,
            0, 810, {}},
        {"a locked transfer", {{"DodatPrzelew1", 300}}, true, false, 810, 300, 510, {}},
        {"a deduction above the pay", {{"DodatPotrWypl1", 900}}, false, true, 810, 0, 0,
            "|0512|Kwota przelewu wypłaty z listy dodatkowej wynosiła -90,00. Została wyrównana w "
            "górę do zera.|"},
        {"a locked transfer above the pay", {{"DodatPrzelew1", 900}}, true, false, 810, 900, 0,
            "|0512|Kwota wypłaty gotówką z listy dodatkowej wynosiła -90,00. Została wyrównana w "
            "górę do zera.|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap wiersz = c.wiersz;
        wiersz.insert(QStringLiteral("DodatPremia1"), 1000);
        PayrollRowCalc& calc = otworz(wiersz);
        zaznacz("cbxKCHDowysZaliczki", true);
        // The lock keeps a transfer typed into the row, and the other box sends the whole pay by
        // transfer. With neither, the 300 of the fourth case is dropped and all 810 is paid in
        // cash.
        zaznacz("chbDodPrzelwey", c.zablokowany);
        zaznacz("chbDodPrzelewWyn", c.calyPrzelewem);
        // The list's net as its step leaves it.
        calc.DodatWynag1 = c.wynagrodzenie;
        calc.WyplataListyDodatkowej();
        // A locked transfer of 300 leaves 810 - 300 = 510 in cash. A deduction of 900 would make
        // the transfer -90, and a locked transfer of 900 would do the same to the cash; the
        // negative amount becomes 0 and leaves one error line.
        EXPECT_EQ(kwota("DodatPrzelew1"), zl(c.przelew));
        EXPECT_EQ(static_cast<double>(calc.DodatWyplataAllPierw), c.gotowka);
        const QStringList l = linie();
        ASSERT_EQ(l.size(), c.blad.isEmpty() ? 0 : 1) << l.join(QLatin1Char('\n')).toStdString();
        if (!c.blad.isEmpty()) {
            EXPECT_TRUE(l.first().contains(c.blad)) << l.first().toStdString();
        }
    }
}

// The sub-page "Pierwsza" of the editor over a row of March 2004 whose
// employee works the whole month.
class AdditionalListEditorTest : public AdditionalListTest {
protected:
    AdditionalListEditorTest() { kalendarz(prac, rowcalc::miesiac(2004, 3)); }
    ~AdditionalListEditorTest() override
    {
        // The editor is held by a global pointer and not by the fixture, so a form still there at
        // the end is freed here.
        if (frmEditEtat)
            frmEditEtat->free();
    }

    // Opens the editor on a row and runs `script` in it; the editor is
    // cancelled afterwards.
    void edytor(const QVariantMap& more, const std::function<void(TfrmEditEtat&)>& script)
    {
        // A test may open the editor several times in a loop, but the catalogue is made only once
        // per fixture.
        if (!catalogue)
            createCatalogue();
        const qint64 id = wiersz(prac, more);
        frmEditEtat = ui::createForm<TfrmEditEtat>();
        test::ModalDriver driver;
        // Queued before EditEtat, which returns only when the editor has closed. Checks on the
        // form therefore belong in the script, where the row is still being edited; Anuluj then
        // drops the changes, so nothing the script did is kept.
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& f) {
            script(f);
            f.calc().Anuluj();
            return ui::ModalResult::Cancel;
        });
        frmEditEtat->EditEtat(int(id));
    }
    static double pole(TfrmEditEtat& f, const char* nazwa)
    {
        // Reads the row being edited and not the control, so a value that is only displayed would
        // not pass.
        return f.calc().tblEtaty().fieldByName(QLatin1String(nazwa)).asFloat();
    }
};

TEST_F(AdditionalListEditorTest, ClearingTheSwitchEmptiesTheListOnlyOnYes)
{
    const QString pytanie = QStringLiteral("Wyłączenie tej osoby z listy płatniczej spowoduje");
    // Each answer gets an editor and a row of its own, so the Yes round does not depend on what
    // the No round left.
    for (const ui::MsgButton odpowiedz : {ui::MsgButton::No, ui::MsgButton::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::MsgButton::Yes ? "yes" : "no");
        edytor({{"ListaDodatkowa1", true}, {"DodatPremia1", 200}, {"DodatPotrWypl1", 5}},
            [&](TfrmEditEtat& f) {
                EXPECT_TRUE(f.dbcPierwsza->isChecked());
                EXPECT_TRUE(f.edit(QStringLiteral("dbeDodatPremia1"))->isEnabled());
                EXPECT_TRUE(f.btnPierwszaPremia->isEnabled());
                test::MessageResponder odpowiedzi;
                // Only the opening words of the question are given to the responder.
                odpowiedzi.expect(pytanie, odpowiedz);
                f.dbcPierwsza->click();
                const bool tak = odpowiedz == ui::MsgButton::Yes;
                // The click has already cleared the box when the question comes, so No has to set
                // it again and leave the amounts 200 and 5 and the edits as they were.
                EXPECT_EQ(f.dbcPierwsza->isChecked(), !tak);
                EXPECT_EQ(pole(f, "DodatPremia1"), tak ? 0 : 200);
                EXPECT_EQ(pole(f, "DodatPotrWypl1"), tak ? 0 : 5);
                EXPECT_EQ(f.edit(QStringLiteral("dbeDodatPremia1"))->isEnabled(), !tak);
                EXPECT_EQ(f.btnPierwszaPremia->isEnabled(), !tak);
                EXPECT_EQ(
                    f.calc().tblEtaty().fieldByName(QStringLiteral("ListaDodatkowa1")).asBoolean(),
                    !tak);
            });
    }
}

// An empty list is switched off without a question.
TEST_F(AdditionalListEditorTest, AnEmptyListIsSwitchedOffSilently)
{
    // The row is given no amounts for the list, and no answer is queued, as no question is
    // expected.
    edytor({{"ListaDodatkowa1", true}}, [](TfrmEditEtat& f) {
        f.dbcPierwsza->click();
        EXPECT_FALSE(f.dbcPierwsza->isChecked());
        EXPECT_FALSE(f.chbDodSredPierwsza->isEnabled());
        EXPECT_FALSE(f.edit(QStringLiteral("dbeDodatPrzelPierw"))->isEnabled());
    });
}

// Moving the sick pay onto the list and back: the row's own amount is
// taken unless its lock keeps it; taking it back asks first.
TEST_F(AdditionalListEditorTest, TheItemBoxesMoveAnAmountAndAsk)
{
    const struct {
        const char* name;
        bool zablokowana;
        ui::MsgButton odpowiedz;
        double zostaje;
        double naLiscie;
    } cases[] = {
        {"moved, then kept on No", false, ui::MsgButton::No, 0, 300},
        {"moved, then taken off on Yes", false, ui::MsgButton::Yes, 0, 0},
        {"a locked amount stays on the row", true, ui::MsgButton::Yes, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edytor({{"ListaDodatkowa1", true}}, [&](TfrmEditEtat& f) {
            // The lock must be set before the first click, which decides there whether the row's
            // 300 is emptied. The list receives 300 in either case.
            if (c.zablokowana)
                f.lockBox(QStringLiteral("chbChorobowe"))->setChecked(true);
            // The sick pay as the user typed it after the activation.
            f.calc().tblEtaty().fieldByName(QStringLiteral("WynChorobowe")).setAsInteger(300);
            QCheckBox* box = f.chbDodWynCHorPierwsza;
            EXPECT_FALSE(box->isChecked());
            box->click();
            EXPECT_EQ(pole(f, "DodatWynch1"), 300);
            EXPECT_EQ(pole(f, "WynChorobowe"), c.zablokowana ? 300 : 0);
            EXPECT_TRUE(f.edit(QStringLiteral("dbeDodatWynch1"))->isEnabled());
            test::MessageResponder odpowiedzi;
            odpowiedzi.expect(
                QStringLiteral("Czy wyzerować kwotę wynagrodzenia za chorobę ?"), c.odpowiedz);
            // The second click takes the amount off the list. Yes clears it there but does not
            // give it back to the row, which stays as the first click left it: 0, or 300 when
            // locked. No checks the box again and keeps the 300 on the list.
            box->click();
            EXPECT_EQ(box->isChecked(), c.odpowiedz != ui::MsgButton::Yes);
            EXPECT_EQ(pole(f, "DodatWynch1"), c.naLiscie);
            EXPECT_EQ(pole(f, "WynChorobowe"), c.zostaje);
            EXPECT_EQ(f.edit(QStringLiteral("dbeDodatWynch1"))->isEnabled(),
                c.odpowiedz != ui::MsgButton::Yes);
        });
    }
}

// The overtime is copied from the row's overtime total, and its edit stays
// closed.
TEST_F(AdditionalListEditorTest, TheOvertimeIsCopied)
{
    edytor({{"ListaDodatkowa1", true}}, [](TfrmEditEtat& f) {
        // The total is set directly, without overtime entries in the row; the click only copies it
        // to the list.
        f.calc().Sumy.Nadliczboweall = 120;
        f.chbDodPierwszaNadliczb->click();
        EXPECT_EQ(pole(f, "DodatNadliczb1"), 120);
        EXPECT_FALSE(f.edit(QStringLiteral("dbeDodatNadliczb1"))->isEnabled());
        test::MessageResponder odpowiedzi;
        // On No the box must end up checked again, although the click had cleared it.
        odpowiedzi.expect(QStringLiteral("Czy wyzerować kwotę za nadgodziny ?"), ui::MsgButton::No);
        f.chbDodPierwszaNadliczb->click();
        EXPECT_TRUE(f.chbDodPierwszaNadliczb->isChecked());
    });
}

TEST_F(AdditionalListEditorTest, TheBonusButtonsTakeTheCalculatorsSum)
{
    edytor({{"ListaDodatkowa1", true}, {"DodatPremia1", 100}, {"DodatPremia50_1", 40}},
        [](TfrmEditEtat& f) {
            QList<double> podane;
            test::ModalDriver kalkulator;
            // The two scripts are served in the order of the clicks below. The first adds 150 to
            // the 100 it was opened with and confirms, which gives 250; the second cancels, so its
            // 40 must survive.
            kalkulator.expect<TfrmCalcPremia>([&podane](TfrmCalcPremia& k) {
                podane << k.wartosc("Premia");
                k.ustaw("Dodatek", 150);
                k.SumaAll();
                k.BitBtn1->click();
            });
            kalkulator.expect<TfrmCalcPremia>([&podane](TfrmCalcPremia& k) {
                podane << k.wartosc("Premia");
                k.BitBtn2->click();
            });
            f.btnPierwszaPremia->click();
            f.btnPierwszaPremia50->click();
            // The amounts each calculator was opened with are collected in the scripts and
            // compared here, which also shows that each button passes its own field.
            EXPECT_EQ(podane, (QList<double>{100, 40}));
            EXPECT_EQ(pole(f, "DodatPremia1"), 250);
            EXPECT_EQ(pole(f, "DodatPremia50_1"), 40) << "cancelled";
        });
}

TEST_F(AdditionalListEditorTest, TheOptionsDialogChangesTheRowsOptions)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "cancelled");
        edytor({{"ListaDodatkowa1", true}, {"DodatPremia1", 200}, {"DodatDodatek1_1", 100}},
            [ok](TfrmEditEtat& f) {
                test::ModalDriver driver;
                driver.expect<TfrmDlgListaDodatkowaOpcje>([ok](TfrmDlgListaDodatkowaOpcje& d) {
                    // The box has the opposite sense of the option: it is checked while position
                    // 90 is '0', and clearing it writes '1'.
                    EXPECT_TRUE(d.chbZUS->isChecked());
                    d.chbZUS->click();
                    (ok ? d.btnOK : d.btnAnuluj)->click();
                });
                f.btnOpcjeDodakowej->click();
                EXPECT_EQ(
                    f.calc().Opcje.OpcjeRobocze.at(90), ok ? QLatin1Char('1') : QLatin1Char('0'));
                // After OK the addition of 100 leaves the ZUS base, so 300 becomes 200 without a
                // further click. Cancelling keeps both the option and the base.
                EXPECT_EQ(static_cast<double>(f.calc().DodatPrzychodZUSPierw), ok ? 200 : 300);
            });
    }
}

// "Wypł.": the list's net goes by transfer.
TEST_F(AdditionalListEditorTest, ThePayoutButtonTransfersTheNet)
{
    edytor({{"ListaDodatkowa1", true}, {"DodatPremia1", 1000}}, [](TfrmEditEtat& f) {
        f.btnDodatPierw->click();
        // The list's whole net goes by transfer.
        EXPECT_GT(pole(f, "DodatPrzelew1"), 0);
        // Compared with the calculated net instead of a fixed amount; the check above rules out
        // that the two agree only because both are 0.
        EXPECT_EQ(pole(f, "DodatPrzelew1"), static_cast<double>(f.calc().DodatWynag1));
    });
}

} // namespace
