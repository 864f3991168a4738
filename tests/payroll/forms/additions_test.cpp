/*
 * Checks how a payroll row's additions, deductions, seniority allowance and advance relief are
 * worked out, on a database filled for the year 2004. A test sets the global item table
 * DodatkiPotracenia, opens a row through the fixture, calls a calculation method and compares the
 * row's fields, the running totals in Sumy and the reported message lines with amounts worked out
 * by hand. The item table and the tax rate are globals that outlive a test, so they are put back
 * afterwards. The last test reaches the same calculations through the editor form, run as a modal
 * dialog with scripted clicks and focus changes.
 */
#include "common/globvar.h"
#include "data/dm1.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QFocusEvent>

namespace {

// The comma expression runs the installer during static initialization, so the seams are in place
// before any test of this program starts.
const bool seamsInstalled = (test::installUiSeams(), true);

// The overload pair lets both double literals and long double totals be compared as Currency. An
// integer argument would be ambiguous between the two, so amounts are written as 100.0 and not
// 100.
sys::Currency zl(double kwota)
{
    return sys::Currency::fromDouble(kwota);
}

sys::Currency zl(long double suma)
{
    return sys::Currency::fromLongDouble(suma);
}

// OpcjePerson with the seniority choices at positions 2, 3 and 4.
QString opcjePerson(char podstawaPoza, char podstawaFirma, char lacznie)
{
    // Positions count from 1 and the string from 0, so position 2 is index 1. As the cases further
    // down show, '0' bases a part on the minimum wage, '1' on the basic pay and '2' on the card's
    // own amount; '1' in the last argument joins the two periods of service.
    QString opcje(255, QLatin1Char('0'));
    opcje[0] = QLatin1Char('1');
    opcje[1] = QLatin1Char(podstawaPoza);
    opcje[2] = QLatin1Char(podstawaFirma);
    opcje[3] = QLatin1Char(lacznie);
    return opcje;
}

// The firm's year 2004 (the year tables follow it) and the minimum wages of
// 2004: 824.00 from January and 900.00 from June, the later one entered last.
class AdditionsTest : public rowcalc::RowCalcTest {
protected:
    AdditionsTest()
    {
        DodatkiPotracenia = {};
        addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2004}});
        addDictionaryRow(QStringLiteral("d0019Y&D"),
            {{"Rok", 2004}, {"Data", QDate(2004, 1, 1)}, {"Kwota", 824.0}});
        // With two amounts in the year the lookup has to go by date: 1 % for March must give 8.24,
        // while taking the last row would give 9.00.
        addDictionaryRow(QStringLiteral("d0019Y&D"),
            {{"Rok", 2004}, {"Data", QDate(2004, 6, 1)}, {"Kwota", 900.0}});
    }
    // The table is a global, so flags left set here would mark items as fixed or seniority-based
    // in later tests.
    ~AdditionsTest() override { DodatkiPotracenia = {}; }

    // An employee with `karta` on the card and the row of the working month
    // with `wierszPola`, opened alone.
    PayrollRowCalc& otworz(const QVariantMap& karta, const QVariantMap& wierszPola = {})
    {
        // Each call overwrites prac and id, so after repeated calls they name the latest employee
        // and row.
        prac = pracownik(QDate(2000, 1, 1), {}, karta);
        id = wiersz(prac, wierszPola);
        return edytuj(id);
    }

    qint64 prac = 0;
    qint64 id = 0;
};

TEST_F(AdditionsTest, TheSplitFollowsEachAdditionsBoxes)
{
    struct Case {
        const char* name;
        DodatekOpcje o; // ZUS, PDOF, health, holiday, sickness
        // These four are fields of the row, and an addition lands in exactly one of them: ZUS and
        // tax, ZUS alone, tax alone, or neither. The next four are totals in Sumy that correct the
        // bases for the other boxes.
        double dodatki, doZUS, doPodatku, poza;
        double pozaKCH, pozaChorobowa, doChorobowej, doKCH;
    };
    // For an amount of 100, pozaKCH is 100 when ZUS or tax is checked without health, and -100
    // when health is checked with neither. pozaChorobowa takes ZUS without sickness, doChorobowej
    // sickness without ZUS, and doKCH takes ZUS and health without tax.
    const Case cases[] = {
        {"everything", {true, true, true, true, true}, 100, 0, 0, 0, 0, 0, 0, 0},
        {"ZUS and tax, not health", {true, true, false, false, true}, 100, 0, 0, 0, 100, 0, 0, 0},
        {"ZUS only, nothing else", {true, false, false, false, false}, 0, 100, 0, 0, 100, 100, 0,
            0},
        {"ZUS and health", {true, false, true, false, false}, 0, 100, 0, 0, 0, 100, 0, 100},
        {"tax only", {false, true, false, false, false}, 0, 0, 100, 0, 100, 0, 0, 0},
        {"tax and health", {false, true, true, false, true}, 0, 0, 100, 0, 0, 0, 100, 0},
        {"neither, health and sickness", {false, false, true, false, true}, 0, 0, 0, 100, -100, 0,
            100, 0},
        {"neither, health cleared", {false, false, false, false, false}, 0, 0, 0, 100, 0, 0, 0, 0},
    };
    // All cases share one row, so the split must start its sums afresh on every call. The 999.00
    // shows that the old Dodatki is replaced, not added to.
    PayrollRowCalc& c = otworz({}, {{"DodatDodatek3", 100.0}, {"Dodatki", 999.0}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.Skladniki = {};
        // Skladniki counts from 0 and the field names from 1, so index 2 holds the boxes of
        // DodatDodatek3.
        c.Skladniki[2] = k.o;
        c.PodzielDodatki();
        EXPECT_EQ(kwota("Dodatki"), zl(k.dodatki));
        EXPECT_EQ(kwota("DodatekDoZUS"), zl(k.doZUS));
        EXPECT_EQ(kwota("DodatekDoPodatku"), zl(k.doPodatku));
        EXPECT_EQ(kwota("DodatekPozaZusPdof"), zl(k.poza));
        EXPECT_EQ(zl(c.Sumy.DodatkiPozaKCH), zl(k.pozaKCH));
        EXPECT_EQ(zl(c.Sumy.DodatkiPozaChorobowa), zl(k.pozaChorobowa));
        EXPECT_EQ(zl(c.Sumy.DodatkiDoChorobowej), zl(k.doChorobowej));
        EXPECT_EQ(zl(c.Sumy.DodatkiDoKCH), zl(k.doKCH));
        EXPECT_EQ(zl(c.Sumy.SumaDodatkow), zl(100.0));
    }
}

TEST_F(AdditionsTest, TheSplitAddsUpTheAdditionsAndTheDeductionsSumFollows)
{
    PayrollRowCalc& c = otworz({},
        {{"DodatDodatek1", 10.1234}, {"DodatDodatek2", 0.0066}, {"DodatDodatek10", 250.0},
            {"DodatPotracenie1", 12.5}, {"DodatPotracenie10", 0.01}, {"Potracenia2", 7.0}});
    c.Skladniki = {};
    c.Skladniki[0] = {true, true, true, true, true};
    c.Skladniki[1] = {true, true, false, true, true};
    c.Skladniki[9] = {false, false, true, false, false};
    c.PodzielDodatki();
    // Four decimals are kept: 10.1234 + 0.0066.
    EXPECT_EQ(kwota("Dodatki"), zl(10.13));
    EXPECT_EQ(kwota("DodatekPozaZusPdof"), zl(250.0));
    EXPECT_EQ(zl(c.Sumy.SumaDodatkow), zl(260.13));
    // Addition 2 is taxed but outside health and counts as plus 0.0066; addition 10 has only
    // health checked and counts as minus 250. Addition 1 has every box checked and adds nothing.
    EXPECT_EQ(zl(c.Sumy.DodatkiPozaKCH), zl(0.0066 - 250.0));

    // The deductions are summed by a separate call, which replaces the 7.00 in Potracenia2 with
    // 12.50 + 0.01.
    c.SumaPotracen();
    EXPECT_EQ(kwota("SUmaPotracen"), zl(12.51));
    EXPECT_EQ(kwota("Potracenia2"), zl(12.51));
    EXPECT_EQ(c.SumaPotracenWiersza(), zl(12.51));
}

TEST_F(AdditionsTest, TheHolidayBenefitPreviewIsItsTaxAtTheCurrentRate)
{
    PayrollRowCalc& c = otworz({});
    StopaPodatku = 19;
    // Without a benefit the preview is an empty text, not a zero amount.
    EXPECT_EQ(c.PodgladZaliczkiSwiadczenia(), QString()) << "no holiday benefit";
    c.tblEtaty().fieldByName(QStringLiteral("SwiadczenieUrlop")).setAsFloat(1000.0);
    EXPECT_EQ(c.PodgladZaliczkiSwiadczenia(), QStringLiteral("190,00 zł"));
    // The rate is a global. A failed EXPECT does not end the test, so this reset is still reached.
    StopaPodatku = 0;
}

// Items 1, 2 and 5 fixed. The row's additions 1..5 are 1, 2, 4, 8, 16 with
// the holiday box checked on 1, 3 and 5; the February row's are 100, 200,
// 400, 800, 1600 with its option string's flags read as holiday yes, yes
// (repeated), yes, no, no (repeated) and sickness no (nothing before),
// yes, yes (repeated), no, yes.
TEST_F(AdditionsTest, SumaSkladnikowSelectsByItsMode)
{
    // The amounts double from item to item, so each sum can come from one selection only: 17 is
    // items 1 and 5, 21 is items 1, 3 and 5.
    for (int i : {1, 2, 5})
        DodatkiPotracenia[i][1].Staly = true;
    prac = pracownik(QDate(2000, 1, 1));
    QString opcjeLutego(255, QLatin1Char('1'));
    // In the option string '0' means checked, '1' cleared and 'x' the same as the item before. The
    // holiday flags of items 1 to 5 sit at indexes 70 to 74, the sickness flags at 80 to 84.
    const QString urlop = QStringLiteral("0x01x");
    const QString chorobowe = QStringLiteral("x0x10");
    for (int i = 1; i <= 5; ++i) {
        opcjeLutego[69 + i] = urlop[i - 1];
        opcjeLutego[79 + i] = chorobowe[i - 1];
    }
    addPayrollRow({.pracownik = int(prac),
        .rok = 2004,
        .miesiac = 2,
        .imieNazwisko = QStringLiteral("Nowak Jan"),
        .more = {{"OpcjeEtatow", opcjeLutego}, {"DodatDodatek1", 100.0}, {"DodatDodatek2", 200.0},
            {"DodatDodatek3", 400.0}, {"DodatDodatek4", 800.0}, {"DodatDodatek5", 1600.0}}});
    id = wiersz(prac,
        {{"DodatDodatek1", 1.0}, {"DodatDodatek2", 2.0}, {"DodatDodatek3", 4.0},
            {"DodatDodatek4", 8.0}, {"DodatDodatek5", 16.0}});
    PayrollRowCalc& c = edytuj(id);
    c.Skladniki = {};
    for (int i : {0, 2, 4})
        c.Skladniki[static_cast<size_t>(i)].Urlop = true;
    // Modes 2, 3 and 4 are expected to sum the February row, so the history is set and placed on
    // its first row before the sums are taken.
    c.SetOkresHistorii(2);
    c.tblEtatyByPerson().first();

    const struct {
        bool staly, urlop;
        int tryb;
        bool wynCh;
        double suma;
    } cases[] = {
        {true, true, 1, false, 17},
        {false, true, 1, false, 4},
        {false, false, 1, true, 8},
        {true, true, 2, false, 300},
        {false, false, 2, false, 800},
        {true, false, 2, true, 1600},
        {false, true, 2, false, 400},
        {true, true, 3, true, 200},
        {true, true, 3, false, 100},
        {false, true, 3, true, 400},
        {false, true, 4, false, 700},
        {true, false, 4, false, 2400},
        {false, true, 5, false, 21},
        {true, false, 5, true, 10},
        {true, true, 0, true, 0},
        {true, true, 6, true, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.tryb << " fixed " << k.staly << " holiday "
                                        << k.urlop << " sickness " << k.wynCh);
        EXPECT_EQ(c.SumaSkladnikow(k.staly, k.urlop, k.tryb, k.wynCh), zl(k.suma));
    }
    // The boxes were written into the working copy of the option string.
    EXPECT_EQ(c.Opcje.OpcjeRobocze.mid(70, 5), QStringLiteral("01010"));
}

TEST_F(AdditionsTest, FixedAdditionsAndDeductionsComeFromTheCard)
{
    // The first index is the item's number, the second its kind: 1 for additions, 2 for
    // deductions. Item 2 stays unfixed although the card has amounts for it, so those must not be
    // copied.
    DodatkiPotracenia[1][1].Staly = true;
    DodatkiPotracenia[3][1].Staly = true;
    DodatkiPotracenia[1][2].Staly = true;
    DodatkiPotracenia[3][2].Staly = true;
    PayrollRowCalc& c = otworz({{"Dodat_1", 150.25}, {"Dodat_2", 99.0}, {"Potr_1", 40.1},
                                   {"Potr_2", 1.0}, {"Potr_3", 12.34}},
        {{"DodatDodatek1", 1.0}, {"DodatDodatek2", 33.0}, {"DodatDodatek3", 50.0},
            {"DodatPotracenie1", 2.0}, {"DodatPotracenie2", 5.0}, {"Potracenia2", 7.0}});
    c.CopyDodatkiStale();
    c.CopyPotraceniaStale();
    EXPECT_EQ(kwota("DodatDodatek1"), zl(150.25));
    EXPECT_EQ(kwota("DodatDodatek2"), zl(33.0)) << "not fixed: the row's own";
    EXPECT_EQ(kwota("DodatDodatek3"), zl(0.0)) << "fixed, none on the card";
    EXPECT_EQ(kwota("DodatPotracenie1"), zl(40.1));
    EXPECT_EQ(kwota("DodatPotracenie2"), zl(5.0));
    EXPECT_EQ(kwota("DodatPotracenie3"), zl(12.34));
    // 40.10 and 12.34 from the card plus the row's own 5.00; the earlier 7.00 is gone.
    EXPECT_EQ(kwota("Potracenia2"), zl(57.44)) << "the deductions' sum follows them";
}

TEST_F(AdditionsTest, ARowWhoseEmployeeIsNotOnTheCardsKeepsItsAmounts)
{
    DodatkiPotracenia[1][1].Staly = true;
    DodatkiPotracenia[1][2].Staly = true;
    pracownik(QDate(2000, 1, 1), {}, {{"Dodat_1", 150.0}, {"Potr_1", 40.0}});
    // No card belongs to 999, while the one card present holds other amounts that a copy without a
    // match would bring in. A missing card leaves fixed items alone, whereas a card without an
    // amount sets them to zero.
    id = wiersz(999, {{"DodatDodatek1", 1.0}, {"DodatPotracenie1", 2.0}, {"Potracenia2", 2.0}});
    PayrollRowCalc& c = edytuj(id);
    c.CopyDodatkiStale();
    c.CopyPotraceniaStale();
    EXPECT_EQ(kwota("DodatDodatek1"), zl(1.0));
    EXPECT_EQ(kwota("DodatPotracenie1"), zl(2.0));
    EXPECT_EQ(kwota("Potracenia2"), zl(2.0));
}

// Working month March 2004; the balance on 15 March 2003 with 11 months in
// the firm before it: 23 months, 1 year. 13 months outside the firm: 1 year
// on its own, 36 months (3 years) joined.
TEST_F(AdditionsTest, TheSeniorityAllowance)
{
    // The percentages are per full year of service and each has its own cap. StazPo values serve
    // the time in the firm, StazPrzed values the time outside it.
    const QVariantMap staz{{"DataBilansuOtwarcia", QDate(2003, 3, 15)}, {"StazPoIlMies", 11},
        {"StazPoIlProc", 1.0}, {"StazMaxProc", 20.0}, {"StazPoKwota", 1500.0},
        {"StazPrzedIlMies", 13}, {"StazPrzedIlProc", 2.0}, {"StazMaxProc_Poza", 10.0},
        {"StazPrzedKwota", 1000.0}};
    struct Case {
        const char* name;
        QString opcje;
        QVariantMap karta;
        double allowance;
    };
    // When the periods are joined, only the firm's percentage, cap and base apply: 3 years at 1 %
    // of 824.00 is 24.72. Otherwise each part is rounded to two decimals before adding, so the
    // basic pay case gives 70.37 and not 70.3701. A balance date after the working month gives no
    // firm part rather than a negative one.
    const Case cases[] = {
        {"23 months: 1 % of the minimum wage of March (824.00, not June's 900.00) and 2 % of "
         "the outside amount",
            opcjePerson('2', '0', '0'), {}, 8.24 + 20.00},
        {"36 months joined: 3 % of the minimum wage, nothing outside", opcjePerson('2', '0', '1'),
            {}, 24.72},
        {"joined and over the firm's cap: 15 % cut to 10 %", opcjePerson('2', '0', '1'),
            {{"StazPoIlProc", 5.0}, {"StazMaxProc", 10.0}}, 82.40},
        {"outside over its own cap: 5 years at 3 % cut to 8 %", opcjePerson('2', '0', '0'),
            {{"StazPrzedIlMies", 60}, {"StazPrzedIlProc", 3.0}, {"StazMaxProc_Poza", 8.0}},
            80.00 + 8.24},
        {"both on the basic pay 2345.67: 23.4567 and 46.9134 rounded", opcjePerson('1', '1', '0'),
            {}, 23.46 + 46.91},
        {"the firm's own amount", opcjePerson('2', '2', '0'), {}, 15.00 + 20.00},
        {"a balance date two years after the month: nothing in the firm",
            opcjePerson('2', '0', '0'), {{"DataBilansuOtwarcia", QDate(2006, 3, 1)}}, 20.00},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DodatkiPotracenia = {};
        DodatkiPotracenia[4][1].Stazowy = true;
        // The card has no amount for addition 4, so a plain fixed copy would write zero; the
        // seniority allowance must take precedence.
        DodatkiPotracenia[4][1].Staly = true;
        QVariantMap karta = staz;
        karta.insert(QStringLiteral("OpcjePerson"), k.opcje);
        // Inserting under an existing key replaces its value, so a case lists only what differs
        // from the common card.
        for (auto it = k.karta.cbegin(); it != k.karta.cend(); ++it)
            karta.insert(it.key(), it.value());
        // The 77.00 stands for an earlier amount that the allowance has to replace.
        PayrollRowCalc& c = otworz(karta, {{"PlacaPodstawowa", 2345.67}, {"DodatDodatek4", 77.0}});
        c.CopyDodatkiStale();
        EXPECT_EQ(kwota("DodatDodatek4"), zl(k.allowance));
        EXPECT_EQ(linie(), QStringList());
    }

    SCOPED_TRACE("no balance date: the row's amount stays");
    QVariantMap bezBilansu = staz;
    // Addition 4 is still marked from the loop's last pass, and with the date this card would give
    // 15.00 + 20.00. The missing date alone keeps the 77.00.
    bezBilansu.remove(QStringLiteral("DataBilansuOtwarcia"));
    bezBilansu.insert(QStringLiteral("OpcjePerson"), opcjePerson('2', '2', '0'));
    otworz(bezBilansu, {{"DodatDodatek4", 77.0}}).CopyDodatkiStale();
    EXPECT_EQ(kwota("DodatDodatek4"), zl(77.0));
}

TEST_F(AdditionsTest, AFailedOutsidePartIsReportedAndTheFirmPartStillPaid)
{
    DodatkiPotracenia[4][1].Stazowy = true;
    PayrollRowCalc& c
        = otworz({{"DataBilansuOtwarcia", QDate(2003, 3, 15)}, {"StazPoIlMies", 11},
                     {"StazPoIlProc", 1.0}, {"StazMaxProc", 20.0}, {"StazPoKwota", 1000.0},
                     {"StazPrzedIlMies", 24}, {"StazPrzedIlProc", 2.0}, {"StazMaxProc_Poza", 10.0},
                     {"OpcjePerson", opcjePerson('0', '2', '0')}},
            {{"DodatDodatek4", 77.0}});
    // The minimum wages cannot be read: the outside part on the minimum wage
    // fails.
    DM1->tblWynagrodzenia->close();
    QString tekst;
    // The same failure is provoked here first to obtain its message, so the expected report line
    // need not repeat the database layer's wording. The assertion stops the test if nothing was
    // thrown, as the comparison would then prove nothing.
    try {
        DM1->tblWynagrodzenia->last();
    } catch (const sys::Error& e) {
        tekst = e.message();
    }
    ASSERT_FALSE(tekst.isEmpty());
    c.CopyDodatkiStale();
    EXPECT_EQ(kwota("DodatDodatek4"), zl(10.0)) << "1 % of 1000.00, without the outside part";
    // A caught exception is reported under 0000 with its own text, unlike the calculation's own
    // messages such as 1100 and 1102.
    EXPECT_EQ(linie(), QStringList{QStringLiteral("1|0000|%1|Nowak Jan").arg(tekst)});
}

TEST_F(AdditionsTest, WithoutAMinimumWageTheAllowanceOnItIsReportedAsNothing)
{
    // Here the table can be read but is empty, so no exception arises: the calculation reports the
    // lack itself and writes zero over the 77.00.
    yd->execSql(QStringLiteral("DELETE FROM \"d0019Y&D\""), {}, dictionary);
    DodatkiPotracenia[4][1].Stazowy = true;
    otworz(
        {{"DataBilansuOtwarcia", QDate(2003, 3, 15)}, {"StazPoIlMies", 11}, {"StazPoIlProc", 1.0},
            {"StazMaxProc", 20.0}, {"OpcjePerson", opcjePerson('2', '0', '1')}},
        {{"DodatDodatek4", 77.0}})
        .CopyDodatkiStale();
    EXPECT_EQ(kwota("DodatDodatek4"), zl(0.0));
    EXPECT_EQ(linie(),
        QStringList{
            QStringLiteral("1|1102|Błąd! Brak kwoty najniższego wynagrodzenia.|Nowak Jan")});
}

TEST_F(AdditionsTest, TheReliefIsLoadedFromTheEmployeeKindsCostSetOnly)
{
    // The row's RodzajPracownika holds the id of this cost set, which is how the relief is found.
    const qint64 zUlga
        = addDictionaryRow(QStringLiteral("d0006Y&D"), {{"Rok", 2004}, {"UlgaZaliczki", 43.76}});
    PayrollRowCalc& c = otworz({}, {{"RodzajPracownika", zUlga}, {"UlgaZaliczki", 12.0}});
    c.PobierzUlgeZaliczki();
    EXPECT_EQ(kwota("UlgaZaliczki"), zl(43.76));
    EXPECT_EQ(linie(), QStringList());

    // The cost table now stands on the set with the relief; another kind's
    // must not get it.
    c.tblEtaty().fieldByName(QStringLiteral("RodzajPracownika")).setAsInteger(999);
    // The first call left 43.76 here, so another amount is needed to tell an untouched field from
    // a wrongly loaded one.
    c.tblEtaty().fieldByName(QStringLiteral("UlgaZaliczki")).setAsFloat(12.0);
    c.PobierzUlgeZaliczki();
    EXPECT_EQ(kwota("UlgaZaliczki"), zl(12.0));
    EXPECT_EQ(linie(),
        QStringList{QStringLiteral("1|1100|Błąd! Brak zdefiniowanych kosztów uzysku i składek ZUS "
                                   "dla pracownika.|Nowak Jan")});
}

// Plays entering and leaving a field without real window focus. sendEvent delivers at once and
// does not take ownership, so the events can live on the stack and their handlers have run on
// return.
void opusc(QWidget* w)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w, &in);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

TEST_F(AdditionsTest, TheEditorsButtonsAndBoxesReachTheCalculation)
{
    DodatkiPotracenia[1][1].Staly = true;
    DodatkiPotracenia[1][2].Staly = true;
    const qint64 zUlga
        = addDictionaryRow(QStringLiteral("d0006Y&D"), {{"Rok", 2004}, {"UlgaZaliczki", 43.76}});
    prac = pracownik(QDate(2000, 1, 1), {}, {{"Dodat_1", 150.0}, {"Potr_1", 40.0}});
    kalendarz(prac, rowcalc::miesiac(2004, 3));
    id = wiersz(prac, {{"RodzajPracownika", zUlga}, {"DodatPotracenie2", 2.5}});
    createCatalogue();
    DM1->tblEtaty->locate(QStringLiteral("Id"), id);
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    TfrmEditEtat& f = *frmEditEtat;
    test::ModalDriver driver;
    test::MessageResponder messages;
    // Cancelling at the end of the script raises this question, so its answer must be ready before
    // the dialog opens.
    messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    // The script is only registered here; it plays while EditEtat below has the dialog open, and
    // its last click closes it.
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        db::Dataset& etaty = e.calc().tblEtaty();
        const auto pole
            = [&etaty](const char* n) { return etaty.fieldByName(QLatin1String(n)).asCurrency(); };
        EXPECT_EQ(e.edPotrZalSwUrlop->text(), QString());
        e.chbAutoCalc->setChecked(false);

        // A fresh option string checks every box.
        e.btnPobierzDodatki->click();
        EXPECT_EQ(pole("DodatDodatek1"), zl(150.0));
        EXPECT_EQ(pole("Dodatki"), zl(150.0)) << "the field's change splits the additions";
        // The click clears the tax box of addition 1, and leaving the field splits again: the
        // 150.00 moves from Dodatki to DodatekDoZUS.
        e.chbDodatPDOF[0]->click();
        opusc(e.edit(QStringLiteral("dbeDodatek1")));
        EXPECT_EQ(pole("Dodatki"), zl(0.0));
        EXPECT_EQ(pole("DodatekDoZUS"), zl(150.0)) << "the cleared tax box counts";

        // The fixed 40.00 joins the row's own 2.50 of deduction 2.
        e.btnPobierzPotracenia->click();
        EXPECT_EQ(pole("DodatPotracenie1"), zl(40.0));
        EXPECT_EQ(pole("Potracenia2"), zl(42.5));
        // No button or focus change is involved: setting the field alone must renew the sum, 42.50
        // + 1.25.
        etaty.fieldByName(QStringLiteral("DodatPotracenie3")).setAsFloat(1.25);
        EXPECT_EQ(pole("Potracenia2"), zl(43.75)) << "a deduction's change sums them";

        e.btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych->click();
        EXPECT_EQ(pole("UlgaZaliczki"), zl(43.76));

        StopaPodatku = 19;
        etaty.fieldByName(QStringLiteral("SwiadczenieUrlop")).setAsFloat(500.0);
        // The preview is a text box, not a field of the row, and is checked after leaving the
        // benefit's field: 19 % of 500.00.
        opusc(e.edit(QStringLiteral("dbeSwiadczenieUrlop")));
        EXPECT_EQ(e.edPotrZalSwUrlop->text(), QStringLiteral("95,00 zł"));
        StopaPodatku = 0;
        e.btnAnuluj->click();
    });
    f.EditEtat(int(id));
    // f refers to this same form and must not be used after it is freed.
    frmEditEtat->free();
}

} // namespace
