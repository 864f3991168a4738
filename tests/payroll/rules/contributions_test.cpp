#include "payroll/rules/tax.h"
#include "payroll/rules/zus.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/funduszpracy.h"
#include "payroll/forms/browseetat.h"
#include "payroll/lists/listyplac.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/payroll/rules/zustax_fixture.h"
#include "tests/support/ui_seams.h"
#include "zus/kedu/kedurecords.h"

#include <QRegularExpression>
#include <optional>
#include <utility>

namespace {

const bool seamsInstalled = (test::installUiSeams(), true);

using zustaxtest::zl;
using zustaxtest::ZusTest;

// ---- the arithmetic ----

TEST(ZusArithmetic, TheYearlyCapOfThePensionBase)
{
    // Cap 68700 (2004). The additional list's part keeps what the cap
    // leaves of it, at most the list's sum; the whole base the rest of the
    // cap, at most the contribution base.
    const struct {
        const char* name;
        long double przychodZUS;
        PodstawyEmerytalne przed;
        long double naras;
        long double dodatSuma;
        PodstawyEmerytalne po;
    } cases[] = {
        {"below the cap", 5000, {5000, 0}, 60000, 0, {5000, 0}},
        {"exactly at the cap", 5000, {5000, 0}, 63700, 0, {5000, 0}},
        {"2000.00 left of the cap", 5000, {5000, 0}, 66700, 0, {2000, 0}},
        {"cap already passed", 5000, {5000, 0}, 70000, 0, {0, 0}},
        {"list part cut to what is left", 4000, {4000, 1000}, 68200, 1000, {500, 500}},
        {"list part at most the list's sum", 4500, {4500, 1500}, 67500, 1000, {1200, 1000}},
        {"list part under the cap stays", 4000, {4000, 1000}, 66000, 1000, {2700, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PodstawyEmerytalne po
            = OgraniczPodstawyEmerytalne(c.przychodZUS, c.przed, c.naras, 68700, c.dodatSuma);
        EXPECT_EQ(zl(double(po.PrzychodZUSEmer)), zl(double(c.po.PrzychodZUSEmer)));
        EXPECT_EQ(zl(double(po.PrzychodZUSEmerDodatk)), zl(double(c.po.PrzychodZUSEmerDodatk)));
    }
}

TEST(ZusArithmetic, TheAgeExemptionFromTheFunds)
{
    // The count of days from the birth to the first of the payment month
    // (both included) is 20090 on the first day of 1955 and 21916 on the
    // first day of 1960, read as dates from 1899-12-30.
    const QDate lipiec(2009, 7, 1);
    const struct {
        const char* name;
        QDate wyplata;
        QDate urodzenie;
        bool plec;
        bool zwolniony;
    } cases[] = {
        {"1954-03-15 (20198 days), Plec False", QDate(2009, 7, 20), QDate(1954, 3, 15), false,
            true},
        {"1954-03-15, Plec True", QDate(2009, 7, 20), QDate(1954, 3, 15), true, false},
        {"paid before 2009-07-01", QDate(2009, 6, 30), QDate(1940, 1, 1), false, false},
        {"20090 days", QDate(2009, 7, 31), lipiec.addDays(-20089), false, true},
        {"20089 days", QDate(2009, 7, 31), lipiec.addDays(-20088), false, false},
        {"21916 days, Plec True", lipiec, lipiec.addDays(-21915), true, true},
        {"21915 days, Plec True", lipiec, lipiec.addDays(-21914), true, false},
        {"no birth date", QDate(2010, 1, 10), QDate(), false, false},
        {"no list", QDate(), QDate(1940, 1, 1), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZwolnionyZFPWiek(c.wyplata, c.urodzenie, c.plec), c.zwolniony);
    }
}

TEST(ZusArithmetic, TwelveMonthsAfterHiringSomeoneOutOfWork)
{
    const QString tak = QString(31, QLatin1Char('0')) + QLatin1Char('1');
    const QDate zatrudnienie(2004, 5, 10);
    const struct {
        const char* name;
        QString opcje;
        int rok;
        int miesiac;
        bool zwolniony;
    } cases[] = {
        {"year of hiring", tak, 2004, 12, true},
        {"next year before the month of hiring", tak, 2005, 4, true},
        {"next year in the month of hiring", tak, 2005, 5, false},
        {"two years on", tak, 2006, 1, false},
        {"not out of work before", QString(32, QLatin1Char('0')), 2004, 6, false},
        {"offset 30 is not the flag", QString(30, QLatin1Char('0')) + QStringLiteral("10"), 2004, 6,
            false},
        {"short string", QStringLiteral("1"), 2004, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZwolnionyZFP12Miesiecy(c.opcje, c.rok, c.miesiac, zatrudnienie), c.zwolniony);
    }
}

TEST(ZusArithmetic, TaxableIncomeToWholeZlotyUnderTaxTypeOne)
{
    const struct {
        long double dochod;
        int typ;
        double wynik;
    } cases[] = {
        {1234.56L, 1, 1235.00},
        {1234.56L, 0, 1234.56},
        {1234.49L, 1, 1234.00},
        {1234.494L, 0, 1234.49},
        {1234.495L, 0, 1234.50},
        {-10, 0, 0},
        {-0.4L, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(double(c.dochod));
        EXPECT_EQ(zl(double(DochodDoOpodatkowania(c.dochod, c.typ))), zl(c.wynik));
    }
}

// ---- the steps on a row ----

TEST_F(ZusTest, AMonthAboveTheCapPaysPensionAndDisabilityOnWhatIsLeft)
{
    const struct {
        const char* name;
        double naras;
        double emer;
        double rent;
        double emerPracodawcy;
        double rentPracodawcy;
    } cases[] = {
        // 9.76 % and 1.5 % (6.5 % the employer's) of 2000.00.
        {"2000.00 left of the cap", 66700, 195.20, 30.00, 195.20, 130.00},
        {"cap already passed", 70000, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 5000}});
        c.Sumy.Przychodall = 5000;
        c.NarasEmerZus = k.naras;
        c.CalcZUS();
        // Sickness, accident and the funds stay on the whole 5000.00.
        sprawdz({{"PrzychodZUS", 5000}, {"PrzychodZUSEmer", k.naras > 68700 ? 0 : 2000},
            {"ZUSKwotaEmeryt_Pracownik", k.emer}, {"ZUSKwotaRentowe_Pracownik", k.rent},
            {"ZUSKwotaChorob_Pracownik", 122.50}, {"ZUSKwotaEmeryt_Pracodaw", k.emerPracodawcy},
            {"ZUSKwotaRentowe_Pracodaw", k.rentPracodawcy}, {"ZUSKwotaWypadkow_Pracodaw", 90.00},
            {"ZUSFP", 122.50}, {"ZUSFG", 5.00}, {"ZUSFEP", 0},
            {"SumaZUS",
                k.emer + k.rent + 122.50 + k.emerPracodawcy + k.rentPracodawcy + 90.00 + 122.50
                    + 5.00}});
        EXPECT_EQ(zl(double(c.Sumy.SumaZUSPracownika)), zl(k.emer + k.rent + 122.50));
        EXPECT_EQ(
            zl(double(c.Sumy.SumaZUSPracodawcy)), zl(k.emerPracodawcy + k.rentPracodawcy + 90.00));
        EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ZusTest, NothingIsComputedBeforeTheFirstFullRecalculation)
{
    PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 5000}});
    c.ObliczeniaWlaczone = false;
    c.CalcZUS();
    EXPECT_TRUE(c.tblEtaty().fieldByName(QStringLiteral("ZUSKwotaEmeryt_Pracownik")).isNull());
    EXPECT_TRUE(c.tblEtaty().fieldByName(QStringLiteral("PrzychodZUS")).isNull());
}

TEST_F(ZusTest, TheFundsOfAnEmployeeExemptByAge)
{
    // A list paid on 2009-07-20; born 1954-03-15.
    okres(2009, 7);
    lista(2009, 7, QDate(2009, 7, 20));
    stale(2009, 95790);
    const struct {
        bool plec;
        double fp;
        double fg;
    } cases[] = {{false, 0, 0}, {true, 73.50, 3.00}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.plec);
        PayrollRowCalc& c = otworz(
            {{"PlacaZasadnicza", 3000}}, {{"DataUrodzenia", QDate(1954, 3, 15)}, {"Plec", k.plec}});
        c.CalcZUS();
        sprawdz({{"ZUSFP", k.fp}, {"ZUSFG", k.fg}, {"ZUSKwotaEmeryt_Pracodaw", 292.80}});
    }
}

TEST_F(ZusTest, TheFundsOfAnEmployeeHiredOutOfWork)
{
    // Hired 2003-06-02 after being out of work: exempt until May 2004.
    const qint64 id = pracownik(
        QDate(2003, 6, 2), {}, {{"OpcjePerson", QString(31, QLatin1Char('0')) + QLatin1Char('1')}});
    PayrollRowCalc& c = edytuj(wiersz(id, stawki({{"PlacaZasadnicza", 3000}})));
    c.ObliczeniaWlaczone = true;
    c.NarasEmerZus = 0;
    c.CalcZUS();
    sprawdz({{"ZUSFP", 0}, {"ZUSFG", 0}, {"ZUSKwotaWypadkow_Pracodaw", 54.00}});
}

// The Labour Fund only where the month's base over the person's titles
// reaches the minimum wage (2000.00 here), a month worked in part taken as a
// whole month; FGŚP stays on every row.
TEST_F(ZusTest, TheLabourFundOnlyFromTheMinimumWage)
{
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Data", QDate(2004, 1, 1)}, {"Kwota", 2000}});
    const struct {
        const char* name;
        QVariantMap row;
        double billBase; // a bill of the same person dated in the list's month
        double fp;
        double fg;
    } cases[] = {
        {"half time, 562.50", {{"PlacaZasadnicza", 562.50}}, 0, 0, 0.56},
        {"1999.99", {{"PlacaZasadnicza", 1999.99}}, 0, 0, 2.00},
        {"the minimum wage", {{"PlacaZasadnicza", 2000}}, 0, 49.00, 2.00},
        {"1500.00 and a bill of 500.00", {{"PlacaZasadnicza", 1500}}, 500, 36.75, 1.50},
        {"1500.00 and a bill of 499.99", {{"PlacaZasadnicza", 1500}}, 499.99, 0, 1.50},
        {"half the working days sick, 1000.00",
            {{"PlacaZasadnicza", 1000}, {"DniPracy", 20}, {"DniChorobyPrac80", 10}}, 0, 24.50,
            1.00},
        {"a quarter unpaid, 1200.00",
            {{"PlacaZasadnicza", 1200}, {"DniPracy", 20}, {"DniUrlopuBezp", 5}}, 0, 0, 1.20},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        yd->execSql(QStringLiteral("DELETE FROM \"FRach_YD\""), {}, firm);
        PayrollRowCalc& c = otworz(k.row);
        if (k.billBase != 0)
            addFirmRow(QStringLiteral("FRach_YD"),
                {{"Pracownik", c.tblEtaty().fieldByName(QStringLiteral("Pracownik")).asInteger()},
                    {"DataRachunku", QDate(2004, 3, 10)}, {"ZUSNaWypadkowe", k.billBase}});
        c.CalcZUS();
        sprawdz({{"ZUSFP", k.fp}, {"ZUSFG", k.fg}});
    }
}

// A row of part of the month counts as for the whole month by the working
// time its pay was prorated with: the nominal hours of its period over the
// month's. March 2019 has 168 hours; hired on Thursday the 28th a 3000.00
// full-time employee is paid for 16 of them (285.71, 2999.96 a month), on
// Friday the 29th for 8 (142.86, 3000.06), against the minimum wage of
// 2250.00. The row and the month's base that the person's other titles sum
// count alike.
TEST_F(ZusTest, APartMonthCountsAsAWholeMonthByItsWorkingHours)
{
    okres(2019, 3);
    lista(2019, 3, QDate(2019, 3, 29));
    stale(2019, 142950);
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2019}, {"Data", QDate(2019, 1, 1)}, {"Kwota", 2250}});
    const struct {
        const char* name;
        QDate zatrudnienie;
        int dniPracy;
        double placa;
        double podstawa; // the month's base
        double fp;
    } cases[] = {
        {"hired on Thursday 28th", QDate(2019, 3, 28), 2, 285.71, 2999.96, 7.00},
        {"hired on Friday 29th", QDate(2019, 3, 29), 1, 142.86, 3000.06, 3.50},
        {"hired on the 29th for 100.00", QDate(2019, 3, 29), 1, 100, 2100, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 osoba = pracownik(k.zatrudnienie);
        kalendarz(osoba, rowcalc::miesiac(2019, 3));
        const qint64 id = wiersz(osoba,
            stawki({{"PlacaZasadnicza", k.placa}, {"PrzychodZUS", k.placa},
                {"DniPracy", k.dniPracy}}));
        EXPECT_EQ(PodstawaFunduszuPracy(*yd, int(osoba), QDate(2019, 3, 1), {}), zl(k.podstawa));
        odswiez();
        PayrollRowCalc& c = edytuj(id);
        c.ObliczeniaWlaczone = true;
        c.NarasEmerZus = 0;
        c.WymiarEtatuCache = 1.0;
        c.CalcZUS();
        sprawdz({{"ZUSFP", k.fp}});
    }
}

// A part month's Labour Fund follows the proration its pay was cut by: by
// 1/30 the row counts as (30 − the days before the hire) / 30 of the month,
// by working days as its nominal hours over the month's; against the minimum
// wage of 2250.00 of 2019, at 2.45 %. Its sickness takes off what it took
// off the pay: by 1/30 a thirtieth of the month a calendar day (5 × 70.00 of
// 2100.00 for Monday to Friday 18–22.03), by working days its working days.
// The row records its proration, so that re-dating its list out of the month
// and back in a later start of the program, whose options begin with working
// days, leaves its fund as it was.
TEST(LabourFundOfAPartMonth, FollowsTheProrationThePayWasCutBy)
{
    using P = ProporcjaZwolnienia;
    const QDate poniedzialek(2019, 3, 18);
    const struct {
        const char* name;
        P proporcja;
        double brutto; // the card's, for a full-time post
        double wymiar;
        QDate zatrudnienie;
        double placa;
        double fp;
        // The contribution base, when the sickness makes it other than `placa`.
        std::optional<double> podstawa = {};
        QDate chorobaOd = {};
        QDate chorobaDo = {};
    } cases[] = {
        // June 2019: 2240.00 is 2400.00 for the whole month.
        {"1/30, 2400.00 hired on Monday 03.06", P::Jedna30, 2400, 1, QDate(2019, 6, 3), 2240,
            54.88},
        // 220.00 is 2200.00 for the whole month, below the minimum wage.
        {"1/30, half time of 4400.00 hired on 28.03", P::Jedna30, 4400, 0.5, QDate(2019, 3, 28),
            220, 0},
        {"1/30, 3000.00 hired on 18.03", P::Jedna30, 3000, 1, QDate(2019, 3, 18), 1300, 31.85},
        {"1/30, 3000.00 hired on 28.03", P::Jedna30, 3000, 1, QDate(2019, 3, 28), 300, 7.35},
        {"1/30, 3000.00 hired on Wednesday 31.07", P::Jedna30, 3000, 1, QDate(2019, 7, 31), 0, 0},
        {"days, 3000.00 hired on 28.03", P::DniPracy, 3000, 1, QDate(2019, 3, 28), 285.71, 7.00},
        {"days, 3000.00 hired on 29.03", P::DniPracy, 3000, 1, QDate(2019, 3, 29), 142.86, 3.50},
        {"days, half time of 4400.00 hired on 28.03", P::DniPracy, 4400, 0.5, QDate(2019, 3, 28),
            209.52, 0},
        // The hours of June all lie in the employment: no proration.
        {"days, 2400.00 hired on Monday 03.06", P::DniPracy, 2400, 1, QDate(2019, 6, 3), 2400,
            58.80},
        // 1050.00 is 15/30 of the month: 2100.00, below the minimum wage.
        {"1/30, 2100.00 hired on 11.03, sick 18-22.03", P::Jedna30, 2100, 1, QDate(2019, 3, 11),
            1400, 0, 1050, poniedzialek, poniedzialek.addDays(4)},
        // 1750.00 is 25/30 of the month: 2100.00.
        {"1/30, 2100.00 the whole month, sick 18-22.03", P::Jedna30, 2100, 1, QDate(2019, 3, 1),
            2100, 0, 1750, poniedzialek, poniedzialek.addDays(4)},
        {"1/30, 3000.00 hired on 11.03, sick 18-22.03", P::Jedna30, 3000, 1, QDate(2019, 3, 11),
            2000, 36.75, 1500, poniedzialek, poniedzialek.addDays(4)},
        // 1150.00 is 10 of the month's 21 working days: 2415.00.
        {"days, 2100.00 hired on 11.03, sick 18-22.03", P::DniPracy, 2100, 1, QDate(2019, 3, 11),
            1500, 28.18, 1150, poniedzialek, poniedzialek.addDays(4)},
        // Four calendar days, two of them working days: 1993.33 is 19 of 21.
        {"days, 2300.00 the whole month, sick Friday to Monday 15-18.03", P::DniPracy, 2300, 1,
            QDate(2019, 3, 1), 2300, 0, 1993.33, poniedzialek.addDays(-3), poniedzialek},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        test::GlobalsSnapshot globals;
        test::PayrowCase c;
        c.rok = 2019;
        c.miesiac = k.zatrudnienie.month();
        c.wyplata = QDate(2019, c.miesiac, 1).addMonths(1).addDays(-1);
        c.brutto = sys::Currency::fromDouble(k.brutto);
        c.wymiar = k.wymiar;
        c.dataZatrudnienia = k.zatrudnienie;
        c.proporcja = k.proporcja;
        c.chorobaOd = k.chorobaOd;
        c.chorobaDo = k.chorobaDo;
        test::PayrowFirm fx(c);
        const int id = fx.compute();
        db::Session& s = fx.session();
        const auto stored = [&](const char* column) {
            return zl(s.scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                                   .arg(QLatin1String(column)),
                           {{QStringLiteral("id"), id}}, fx.firm())
                          .toDouble());
        };
        EXPECT_EQ(stored("PlacaPodstawowa"), zl(k.placa));
        EXPECT_EQ(stored("PrzychodZUS"), zl(k.podstawa.value_or(k.placa)));
        EXPECT_EQ(stored("ZUSFP"), zl(k.fp));

        CurrentFirmOptions = FirmOptions();
        const auto issue = [&](const QDate& was, const QDate& now) {
            PostListIssueDate(s, c.rok, c.miesiac, was, now, [&] {
                s.execSql(QStringLiteral("UPDATE \"f0012Y&D\" SET DataWystawienia = :now"),
                    {{QStringLiteral("now"), now}}, fx.firm());
            });
        };
        const QDate later = c.wyplata.addDays(10);
        issue(c.wyplata, later);
        issue(later, c.wyplata);
        EXPECT_EQ(stored("ZUSFP"), zl(k.fp));
    }
}

// A year whose own minimum wage was never entered (a later year than the
// program carries) takes the threshold of the wage still in force, and every
// row says so.
TEST_F(ZusTest, ARowOfAYearWithoutItsOwnMinimumWageIsReported)
{
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2003}, {"Data", QDate(2003, 1, 1)}, {"Kwota", 800}});
    PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 1000}});
    c.CalcZUS();
    sprawdz({{"ZUSFP", 24.50}});
    const QString wszystkie = linie().join(QLatin1Char('\n'));
    EXPECT_TRUE(
        wszystkie.contains(QStringLiteral("|1109|Błąd! Brak kwoty wynagrodzenia minimalnego na rok "
                                          "2004; ostatnia wprowadzona obowiązuje od 01-01-2003.")))
        << wszystkie.toStdString();
}

// A title saved after another that lifts the person's month over the minimum
// wage brings the Labour Fund to the earlier title too, and deleting it takes
// the fund away again: the stored amounts and the DRA's sum follow.
TEST_F(ZusTest, ATitleThatCrossesTheMinimumWageMovesTheLabourFundOfTheMonthsOtherTitles)
{
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Data", QDate(2004, 1, 1)}, {"Kwota", 2000}});
    PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 1000}});
    const int osoba = c.tblEtaty().fieldByName(QStringLiteral("Pracownik")).asInteger();
    // A bill of 1500.00 saved first: alone below the minimum wage, no fund.
    const qint64 rachunek = addFirmRow(QStringLiteral("FRach_YD"),
        {{"Pracownik", osoba}, {"DataRachunku", QDate(2004, 3, 10)}, {"SkladkaZUSTyp", 1},
            {"Przychod", 1500}, {"ZUSNaWypadkowe", 1500}, {"StopaFP", 2.45}, {"KwotaFP", 0},
            {"KwotaFG", 1.50}, {"SumaZUS", 300}});
    const auto rachunku = [&](const char* kolumna) {
        return zl(yd->scalar(QStringLiteral("SELECT %1 FROM \"FRach_YD\" WHERE Id = :id")
                                 .arg(QLatin1String(kolumna)),
                        {{QStringLiteral("id"), rachunek}}, firm)
                      .toDouble());
    };
    const auto funduszDRA = [&] { return KeduDraMonthSums(*yd, 2004, 3).FP; };

    c.CalcZUS();
    sprawdz({{"ZUSFP", 24.50}});
    ASSERT_EQ(c.Zapisz(), PayrollRowCalc::WynikZapisu::Zapisano);
    EXPECT_EQ(rachunku("KwotaFP"), zl(36.75));
    EXPECT_EQ(rachunku("SumaZUS"), zl(336.75));
    EXPECT_EQ(funduszDRA(), zl(24.50 + 36.75));

    ASSERT_TRUE(UsunEtat(*yd, firm, c.tblEtaty().fieldByName(QStringLiteral("Id")).asInteger()));
    EXPECT_EQ(rachunku("KwotaFP"), zl(0));
    EXPECT_EQ(rachunku("SumaZUS"), zl(300));
    EXPECT_EQ(funduszDRA(), zl(0));
}

// Inside one transaction (a month's run) the person's other titles and the
// minimum wage are read once and kept: a bill or a minimum wage written in
// that transaction must still count at the next pass.
TEST_F(ZusTest, TheLabourFundSeesTitlesWrittenInTheSameTransaction)
{
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Data", QDate(2004, 1, 1)}, {"Kwota", 2000}});
    db::Transaction transaction(*yd);
    PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 1500}});
    c.CalcZUS();
    sprawdz({{"ZUSFP", 0}});
    addFirmRow(QStringLiteral("FRach_YD"),
        {{"Pracownik", c.tblEtaty().fieldByName(QStringLiteral("Pracownik")).asInteger()},
            {"DataRachunku", QDate(2004, 3, 10)}, {"ZUSNaWypadkowe", 500}});
    c.CalcZUS();
    sprawdz({{"ZUSFP", 36.75}});
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Data", QDate(2004, 3, 1)}, {"Kwota", 2100}});
    c.CalcZUS();
    sprawdz({{"ZUSFP", 0}});
}

// The month's base counts a person's row once when two lists of its month
// were issued in the month, and leaves out rows of lists issued in another
// month, other persons' rows and the titles skipped.
TEST_F(ZusTest, TheMonthsBaseCountsEachRowOnceByTheIssueOfItsLists)
{
    for (const auto& [miesiac, wystawiona] : {std::pair{2, QDate(2005, 3, 5)},
             std::pair{2, QDate(2005, 3, 20)}, std::pair{3, QDate(2005, 4, 2)}})
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", 2005}, {"Miesiac", miesiac}, {"DataWystawienia", wystawiona}});
    constexpr int osoba = 901;
    const qint64 luty = addFirmRow(QStringLiteral("f0001Y&D"),
        {{"Pracownik", osoba}, {"Rok", 2005}, {"Miesiac", 2}, {"PrzychodZUS", 1000.10}});
    addFirmRow(QStringLiteral("f0001Y&D"),
        {{"Pracownik", osoba}, {"Rok", 2005}, {"Miesiac", 3}, {"PrzychodZUS", 500}});
    addFirmRow(QStringLiteral("f0001Y&D"),
        {{"Pracownik", osoba + 1}, {"Rok", 2005}, {"Miesiac", 2}, {"PrzychodZUS", 300}});
    const qint64 rachunek = addFirmRow(QStringLiteral("FRach_YD"),
        {{"Pracownik", osoba}, {"DataRachunku", QDate(2005, 3, 10)}, {"ZUSNaWypadkowe", 200}});

    const QDate marzec(2005, 3, 15);
    EXPECT_EQ(PodstawaFunduszuPracy(*yd, osoba, marzec, {}), zl(1200.10));
    EXPECT_EQ(PodstawaFunduszuPracy(*yd, osoba, marzec, {int(luty), std::nullopt}), zl(200));
    EXPECT_EQ(
        PodstawaFunduszuPracy(*yd, osoba, marzec, {std::nullopt, int(rachunek)}), zl(1000.10));
    EXPECT_EQ(PodstawaFunduszuPracy(*yd, osoba, QDate(2005, 4, 1), {}), zl(500));
    EXPECT_EQ(PodstawaFunduszuPracy(*yd, osoba, QDate(2005, 2, 1), {}), zl(0));
}

TEST_F(ZusTest, TheBridgingPensionFromListsPaidIn2010)
{
    // December 2009 with KodPracy 5: a list paid in 2009 leaves the
    // contribution as it stood; one paid in January 2010 computes it.
    okres(2009, 12);
    stale(2009, 95790);
    stale(2010, 94380);
    const struct {
        const char* name;
        QDate wyplata;
        QVariant kodPracy;
        double fep;
    } cases[] = {
        {"paid 2009-12-31", QDate(2009, 12, 31), 5, 7.77},
        {"paid 2010-01-08", QDate(2010, 1, 8), 5, 45.00},
        {"paid 2010-01-08 without a work code", QDate(2010, 1, 8), 0, 7.77},
        {"paid 2010-01-08, no work code at all", QDate(2010, 1, 8), QVariant(), 7.77},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        yd->execSql(QStringLiteral("DELETE FROM \"f0012Y&D\""), {}, firm);
        lista(2009, 12, k.wyplata);
        QVariantMap m{{"PlacaZasadnicza", 3000}, {"ZUSFEPp", 1.5}, {"ZUSFEP", 7.77}};
        if (k.kodPracy.isValid())
            m.insert(QStringLiteral("KodPracy"), k.kodPracy);
        PayrollRowCalc& c = otworz(m);
        c.CalcZUS();
        sprawdz({{"ZUSFEP", k.fep}, {"ZUSFP", 73.50}});
    }
}

TEST_F(ZusTest, TheFirstAdditionalListsContributions)
{
    // 3000.00 on the basic list and 1000.00 on the first additional list.
    PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 3000}});
    c.DodatPrzychodZUSPierw = 1000;
    c.Sumy.DodatSumaAllPierw = 1000;
    c.Sumy.DodatPrzychAllPierw = 1000;
    c.CalcZUS();
    sprawdz({{"PrzychodZUS", 4000}, {"PrzychodZUSEmer", 4000}, {"PrzychodZUSEmerDodatk", 1000},
        {"PrzychodZUSPodstawowa", 3000}, {"PrzychodZUSDodatk", 1000},
        {"ZUSKwotaEmeryt_Pracownik", 390.40}, {"ZUSKwotaDodatEmer_Pracow", 97.60},
        {"ZUSKwotaDodatRent_Pracow", 15.00}, {"ZUSKwotaDodatChor_Pracow", 24.50},
        {"SumaDodatZUSPracownika", 137.10}, {"ZUSKwotaDodatEmer_Pracod", 97.60},
        {"ZUSKwotaDodatRent_Pracod", 65.00}, {"ZUSKwotaDodatWypad_Pracod", 18.00},
        {"SumaDodatZUSPracodawcy", 180.60}, {"ZUSdodatFP", 24.50}, {"ZUSDodatFG", 1.00},
        {"SumaZUSDodat", 343.20}});
    EXPECT_EQ(zl(double(c.PrzychodDodatBezZUS)), zl(862.90));
}

TEST_F(ZusTest, IncomeKeepsTheCostsAsideWhileThereIsNone)
{
    PayrollRowCalc& c = otworz();
    c.CalcPrzychod();
    EXPECT_EQ(kwota("KosztyUzysku"), zl(0));
    EXPECT_EQ(zl(double(c.Sumy.Przychodall)), zl(0));

    // The leave pay counts to the grosz.
    ustaw("SredniaZaUrlop", 100.005);
    ustaw("PlacaZasadnicza", 3000);
    ustaw("WynChorobowe", 200);
    ustaw("DodatekDoPodatku", 50);
    ustaw("EkwiwalentZaUrlop", 25);
    c.CalcPrzychod();
    EXPECT_EQ(kwota("KosztyUzysku"), zl(102.25));
    EXPECT_EQ(zl(double(c.Sumy.Przychodall)), zl(3375.01));
}

TEST_F(ZusTest, TaxableIncomeOfTheBasicList)
{
    const struct {
        int podatkiTyp;
        double dochod;
    } cases[] = {{0, 1234.56}, {1, 1235.00}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.podatkiTyp);
        currentFirm.PodatkiTyp = k.podatkiTyp;
        PayrollRowCalc& c = otworz({{"SumaDodatZUSPracownika", 20}});
        ustaw("KosztyUzysku50%", 100);
        c.Sumy.Przychodall = 1836.81L;
        c.Sumy.SumaZUSPracownika = 420;
        // 1836.81 - (420 - 20) - (102.25 + 100)
        c.CalcDochod();
        EXPECT_EQ(zl(double(c.Sumy.KosztyAll)), zl(202.25));
        EXPECT_EQ(zl(double(c.Sumy.Dochodall)), zl(k.dochod));
    }
}

TEST_F(ZusTest, TheHealthContribution)
{
    // Basic list 3000.00 with its share of 548.40 employee's contributions
    // on 4000.00; 1000.00 of the first additional list with 137.10 of them.
    const struct {
        const char* name;
        double dodatKCH;
        double doKCH;
        double pozaKCH;
        double przychodKCH;
        double podstawaDodat;
        double kwotaDodat;
        double kwota;
    } cases[] = {
        // (3000 - 548.40 + 137.10) × 9 % = 232.983; (1000 - 137.10) × 9 % = 77.661
        {"both lists", 1000, 0, 0, 3451.60, 862.90, 77.66, 310.64},
        // (3000 + 100 - 50 - 548.40 + 137.10) × 9 % = 237.483
        {"additions in and out of the base", 1000, 100, 50, 3501.60, 862.90, 77.66, 315.14},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PayrollRowCalc& c = otworz({{"StopaKasyChorych", 9}, {"ZUSKwotaEmeryt_Pracownik", 390.40},
            {"ZUSKwotaRentowe_Pracownik", 60}, {"ZUSKwotaChorob_Pracownik", 98},
            {"ZUSKwotaDodatEmer_Pracow", 97.60}, {"ZUSKwotaDodatRent_Pracow", 15},
            {"ZUSKwotaDodatChor_Pracow", 24.50}, {"SumaDodatZUSPracownika", 137.10}});
        c.Sumy.Przychodall = 3000;
        c.Sumy.SumaZUSPracownika = 548.40L;
        c.DodatPrzychodKCHPierw = k.dodatKCH;
        c.Sumy.DodatkiDoKCH = k.doKCH;
        c.Sumy.DodatkiPozaKCH = k.pozaKCH;
        c.CalcSkladkaZdrowotna();
        EXPECT_EQ(zl(double(c.Sumy.PrzychodKasyChorych)), zl(k.przychodKCH));
        sprawdz({{"PodstawaDodatKCH", k.podstawaDodat}, {"KwotaDodatKasyChorych", k.kwotaDodat},
            {"KwotaKasyChorych", k.kwota}});
        EXPECT_EQ(zl(double(c.Sumy.KwotaKasyChorychCalc)), zl(k.kwota));
    }
}

TEST_F(ZusTest, AFailureInsideTheContributionsIsReportedAndWhatWasComputedStays)
{
    // A rate no amount can hold: the rounding of the sickness contribution
    // fails after the bases were written.
    const QRegularExpression wpis(
        QStringLiteral("^1\\|0000\\|Wartość .+ przekracza zakres zaokrąglenia\\.\\|Nowak Jan$"));
    {
        PayrollRowCalc& c = otworz({{"PlacaZasadnicza", 3000}, {"ZUSStopaChorob_Pracownik", 1e30}});
        EXPECT_NO_THROW(c.CalcZUS());
        EXPECT_EQ(kwota("PrzychodZUS"), zl(3000));
        EXPECT_EQ(zl(liczba("PrzychodZUSEmer")), zl(3000));
        EXPECT_TRUE(c.tblEtaty().fieldByName(QStringLiteral("ZUSKwotaEmeryt_Pracownik")).isNull());
        ASSERT_EQ(linie().size(), 1);
        EXPECT_TRUE(wpis.match(linie().first()).hasMatch()) << linie().first().toStdString();
    }
    {
        PayrollRowCalc& c = otworz({{"StopaKasyChorych", 1e30}});
        c.Sumy.Przychodall = 3000;
        c.Sumy.SumaZUSPracownika = 411.30L;
        EXPECT_NO_THROW(c.CalcSkladkaZdrowotna());
        EXPECT_EQ(zl(double(c.Sumy.PrzychodKasyChorych)), zl(2588.70));
        EXPECT_TRUE(c.tblEtaty().fieldByName(QStringLiteral("KwotaKasyChorych")).isNull());
        ASSERT_EQ(linie().size(), 1);
        EXPECT_TRUE(wpis.match(linie().first()).hasMatch()) << linie().first().toStdString();
    }
}

} // namespace
