/*
 * Checks how the base, daily rate and amount of sick pay and benefits are worked out for a payroll
 * row, and the text log of that work. The first group calls the free functions directly with
 * literal figures. The later groups write an employee, past months and an absence to a test
 * installation, open the March 2004 row with otworz, adjust the calculation's inputs and run
 * CalcPodstawaChorobowa. Its results are read back from the absence record still in edit state,
 * since posting is left to the caller. Database rows therefore have to exist before the
 * calculation runs, and inputs set by hand have to come after otworz, which sets some of them
 * itself.
 */
#include "payroll/rules/sickbase.h"

#include "payroll/row/payrollrowcalc.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"
#include "platform/sys/formats.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>

namespace {

// The comma expression runs installUiSeams while the file's globals are initialised, ahead of the
// test bodies; the constant exists for that side effect and its value is not read.
const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;
using sys::Currency;

// Amounts go in as text, so an expected value such as 92.0427 is parsed from its decimal digits
// instead of starting as a binary double.
Currency zl(const char* kwota)
{
    return sys::parseCurrency(QLatin1String(kwota));
}

// ---- the arithmetic ----

TEST(SickBaseArithmetic, AMonthAddsItsPayNetOfContributionsToTheGrosz)
{
    // The payment date picks the contribution rate and the row's year decides whether it applies.
    // With 0.1571 the factor is 0.8429, so 4000 gives 3371.60; with 0.1871 it is 0.8129, giving
    // 3251.60. The dates sit on both sides of each change of rate, so a boundary moved by one day
    // fails here.
    const struct {
        const char* name;
        int rok;
        // A null date stands for a month without a list and takes the rate 0.1871.
        QDate wyplata;
        const char* wynagrodzenie;
        // Subtracted before the coefficient is applied: (4000 − 500) × 0.8629 = 3020.15. The 1998
        // row ignores both this amount and the coefficient, and is still rounded to two decimals.
        const char* wylaczone;
        const char* skladnik;
    } cases[] = {
        // The worked example: 4000.00 paid in 2010 adds round2(4000 × 0.8629).
        {"paid in 2010", 2010, QDate(2010, 5, 10), "4000", "0", "3451.60"},
        {"paid on the last day of 0.1871", 2007, QDate(2007, 6, 30), "4000", "0", "3251.60"},
        {"paid on the first day of 0.1571", 2007, QDate(2007, 7, 1), "4000", "0", "3371.60"},
        {"paid on the last day of 0.1571", 2007, QDate(2007, 12, 31), "4000", "0", "3371.60"},
        {"paid on the first day of 0.1371", 2008, QDate(2008, 1, 1), "4000", "0", "3451.60"},
        {"a month without a list", 2004, QDate(), "4000", "0", "3251.60"},
        {"rounded to the grosz", 2010, QDate(2010, 1, 10), "3333.33", "0", "2876.33"},
        {"the first additional list's addition left out", 2010, QDate(2010, 1, 10), "4000", "500",
            "3020.15"},
        {"a row of 1998 is taken whole", 1998, QDate(1998, 1, 10), "4000.004", "500", "4000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two functions are checked as a chain: the coefficient found from the payment date is
        // handed on to the month's component, so a row fails if either of them is wrong.
        EXPECT_EQ(SkladnikSredniej(c.rok, zl(c.wynagrodzenie), zl(c.wylaczone),
                      WspolczynnikSkladekPracownika(c.wyplata)),
            zl(c.skladnik));
    }
    // Twelve such months average to the month; type 1 pays 80 % of a thirtieth.
    const Currency podstawa = zl("41419.20") / 12;
    EXPECT_EQ(podstawa, zl("3451.60"));
    // 3451.60 × 0.8 / 30 = 92.04267, kept to four decimals. Rounding to the grosz happens later,
    // when the daily rate is multiplied by the days.
    EXPECT_EQ(StawkaDzienna(1, podstawa, 100), zl("92.0427"));
}

TEST(SickBaseArithmetic, TheCoefficientOfDifferentBasesIsTheContributionsShare)
{
    // (390.40 + 60 + 98) / 4000 = 548.40 / 4000 = 0.1371. The quotient is a floating-point number,
    // hence a tolerance and not equality.
    EXPECT_NEAR(
        static_cast<double>(WspolczynnikZeSkladek(zl("4000"), zl("390.40"), zl("60"), zl("98"))),
        0.1371, 1e-15);
    // A zero or negative base gives the coefficient 0, so there is no division by zero and no
    // negative share.
    EXPECT_EQ(WspolczynnikZeSkladek(zl("0"), zl("390.40"), zl("60"), zl("98")), 0);
    EXPECT_EQ(WspolczynnikZeSkladek(zl("-10"), zl("390.40"), zl("60"), zl("98")), 0);
    // The default length of the averaging window depends on the day the absence starts: six months
    // up to 7 February 2005, twelve from the 8th.
    EXPECT_EQ(DomyslnaLiczbaMiesiecySredniej(QDate(2005, 2, 7)), 6);
    EXPECT_EQ(DomyslnaLiczbaMiesiecySredniej(QDate(2005, 2, 8)), 12);
}

TEST(SickBaseArithmetic, TheDailyRateFollowsTheAbsenceKind)
{
    // The rate is the base times the kind's share, divided by 30. From 3451.60 a whole share gives
    // 115.0533, 90 % gives 103.548, 80 % gives 92.0427, 75 % gives 86.29, 70 % gives 80.5373 and
    // 60 % gives 69.032. The kinds listed with 0 have no daily rate at all.
    const Currency b = zl("3451.60");
    const struct {
        int typ;
        const char* stawka;
    } cases[] = {
        {1, "92.0427"},
        {13, "92.0427"},
        {15, "92.0427"},
        {40, "92.0427"},
        {41, "92.0427"},
        {42, "92.0427"},
        {2, "115.0533"},
        {6, "115.0533"},
        {14, "115.0533"},
        {19, "115.0533"},
        {37, "115.0533"},
        {38, "115.0533"},
        {46, "115.0533"},
        {16, "80.5373"},
        {18, "86.29"},
        {36, "103.548"},
        {39, "69.032"},
        {0, "0"},
        {3, "0"},
        {17, "0"},
        {21, "0"},
        {47, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        // The last argument is the firm's percentage. Kind 1 gives 92.0427 here with 75 and in the
        // first test with 100, so that percentage does not reach it.
        EXPECT_EQ(StawkaDzienna(c.typ, b, 75), zl(c.stawka));
    }
    // Kind 12 pays the firm's percentage.
    EXPECT_EQ(StawkaDzienna(12, b, 90), zl("103.548"));
    // At 100 % kind 12 reaches the full thirtieth, 3451.60 / 30, the same as the kinds paid in
    // full.
    EXPECT_EQ(StawkaDzienna(12, b, 100), zl("115.0533"));
}

TEST(SickBaseArithmetic, RevaluationAppliesTheIndexInPercent)
{
    // The index is a percentage of the old base, not an increase: 105.50 multiplies by 1.055. The
    // result keeps four decimals and is not rounded to the grosz.
    EXPECT_EQ(ZwaloryzowanaPodstawa(zl("3451.60"), zl("105.50")), zl("3641.438"));
    EXPECT_EQ(ZwaloryzowanaPodstawa(zl("2438.70"), zl("105.50")), zl("2572.8285"));
    for (int typ : {18, 19, 36})
        EXPECT_TRUE(PodstawaWaloryzowana(typ)) << typ;
    // The list includes the direct neighbours 17, 35 and 37, so a test written as a range of kinds
    // instead of the exact three would fail.
    for (int typ : {1, 2, 13, 14, 16, 17, 35, 37})
        EXPECT_FALSE(PodstawaWaloryzowana(typ)) << typ;
}

TEST(SickBaseArithmetic, TheHalfTimeTestCountsWorkedHoursAgainstHalfTheNorm)
{
    // February 2004: 20 working days of 8 hours, a norm of 160.
    const std::vector<DzienKalendarza> luty = rowcalc::miesiac(2004, 2);
    const QDate poczatek(2004, 2, 1);
    // Mirrors the two steps of the calculation: absences are first marked on the calendar days,
    // then the marked days are summed into the norm and the hours worked. The marks run parallel
    // to the days of the same calendar.
    const auto godziny = [&](std::vector<Nieobecnosc> nieobecnosci) {
        return PoliczGodzinyMiesiaca(luty, OznaczNieobecnosci(luty, nieobecnosci, poczatek, false));
    };
    // A month counts while the hours worked are at least half of the norm plus overtime. Ten sick
    // days leave 80 of 160, exactly half, which still counts; an eleventh leaves 72. One hour of
    // overtime lifts the threshold to 80.5, and 80 no longer reaches it.
    const struct {
        const char* name;
        std::vector<Nieobecnosc> nieobecnosci;
        long double nadgodziny;
        // Sick days and the kinds that do not count as work lower this figure but not the norm:
        // four such days take 4 × 8 hours from 160 and leave 128.
        long double przepracowane;
        bool liczony;
    } cases[] = {
        {"no absence", {}, 0, 160, true},
        {"half the working days sick", {{at(2004, 2, 2), at(2004, 2, 13), 1}}, 0, 80, true},
        {"one more day sick", {{at(2004, 2, 2), at(2004, 2, 16), 1}}, 0, 72, false},
        {"an hour of overtime raises the norm", {{at(2004, 2, 2), at(2004, 2, 13), 1}}, 1, 80,
            false},
        {"a sickness from the month before starts on day 1",
            {{at(2004, 1, 20), at(2004, 2, 13), 13}}, 0, 80, true},
        {"leave is work", {{at(2004, 2, 2), at(2004, 2, 27), 3}}, 0, 160, true},
        {"kinds that count as work",
            {{at(2004, 2, 2), at(2004, 2, 2), 11}, {at(2004, 2, 3), at(2004, 2, 3), 20},
                {at(2004, 2, 4), at(2004, 2, 4), 21}, {at(2004, 2, 5), at(2004, 2, 5), 23},
                {at(2004, 2, 6), at(2004, 2, 6), 35}, {at(2004, 2, 9), at(2004, 2, 9), 48}},
            0, 160, true},
        {"kinds that do not",
            {{at(2004, 2, 2), at(2004, 2, 2), 4}, {at(2004, 2, 3), at(2004, 2, 3), 10},
                {at(2004, 2, 4), at(2004, 2, 4), 22}, {at(2004, 2, 5), at(2004, 2, 5), 36}},
            0, 128, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GodzinyMiesiaca g = godziny(c.nieobecnosci);
        // The norm stays at 160 in every case, overtime included; the overtime is taken into
        // account only in the half-time test below.
        EXPECT_EQ(static_cast<double>(g.Norma), 160.0);
        EXPECT_EQ(static_cast<double>(g.Przepracowane), static_cast<double>(c.przepracowane));
        EXPECT_EQ(MiesiacDoSredniej(g, c.nadgodziny), c.liczony);
    }
    // Hours and minutes of a shortened day.
    const GodzinyMiesiaca krotki
        = PoliczGodzinyMiesiaca({{at(2004, 2, 2, 7, 30), at(2004, 2, 2, 11, 45), 0}}, {0});
    // From 7:30 to 11:45 is 4 hours 15 minutes, so the minutes have to be kept as a fraction of an
    // hour.
    EXPECT_EQ(static_cast<double>(krotki.Norma), 4.25);
}

TEST(SickBaseArithmetic, TheFirstDayOfA2003SicknessIsUnpaid)
{
    // Days are counted with both ends included, and one is taken off when three things hold
    // together: the mark is set, the part starts in 2003 and the working year is 2003 or later. 10
    // to 15 March is 6 days, or 5 with the rule. The other rows break one condition at a time.
    const struct {
        const char* name;
        QDate od;
        QDate doDnia;
        bool nieplatny;
        // The working year of the payroll, which may differ from the year of the absence: a part
        // of December 2003 settled in 2004 still loses its first day.
        int rok;
        int dni;
    } cases[] = {
        {"a part of 2003", QDate(2003, 3, 10), QDate(2003, 3, 15), true, 2003, 5},
        {"without the mark", QDate(2003, 3, 10), QDate(2003, 3, 15), false, 2003, 6},
        {"in a working year after 2003", QDate(2003, 12, 29), QDate(2003, 12, 31), true, 2004, 2},
        {"a part of 2002", QDate(2002, 12, 31), QDate(2003, 1, 2), true, 2003, 3},
        {"a part of 2004", QDate(2004, 1, 1), QDate(2004, 1, 3), true, 2004, 3},
        {"a working year of 2002", QDate(2003, 1, 2), QDate(2003, 1, 3), true, 2002, 2},
        {"one day", QDate(2003, 6, 2), QDate(2003, 6, 2), true, 2003, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DniNieobecnosci(c.od, c.doDnia, c.nieplatny, c.rok), c.dni);
    }
}

TEST(SickBaseArithmetic, ALateNoteReducesTheDaysFromTheEighthToTheDelivery)
{
    const QDate d1(2004, 3, 1);
    // The reduced days run from the eighth day of the whole illness to the delivery, both
    // included, cut to the limits of the part. For an illness begun on the 1st and a part from the
    // 21st to the 31st, delivery on the 25th gives the 21st to the 25th, 5 days.
    const struct {
        const char* name;
        int typ;
        QDate od;
        QDate doDnia;
        // The start of the illness, which may lie before the start of the part. Without it the
        // eighth day cannot be found, and there is no reduction.
        QDate poczatek;
        QDate dostarczenie;
        // Says whether a reduction applies at all, which is separate from its length: a late note
        // on a part that ended before the eighth day gives true with 0 days.
        bool potracenie;
        int dni;
    } cases[] = {
        // The worked example: 1st to 20th, delivered on the 15th: the 8th to the 15th.
        {"delivered on the 15th", 14, d1, QDate(2004, 3, 20), d1, QDate(2004, 3, 15), true, 8},
        {"delivered on the 8th", 14, d1, QDate(2004, 3, 20), d1, QDate(2004, 3, 8), false, 0},
        {"delivered on the 9th", 13, d1, QDate(2004, 3, 20), d1, QDate(2004, 3, 9), true, 2},
        {"after the part ended", 15, d1, QDate(2004, 3, 10), d1, QDate(2004, 3, 15), true, 3},
        {"a later part of the illness", 16, QDate(2004, 3, 21), QDate(2004, 3, 31), d1,
            QDate(2004, 3, 25), true, 5},
        {"a part before the eighth day", 14, d1, QDate(2004, 3, 5), d1, QDate(2004, 3, 20), true,
            0},
        {"sick pay of the employer", 1, d1, QDate(2004, 3, 20), d1, QDate(2004, 3, 15), false, 0},
        {"kind 17", 17, d1, QDate(2004, 3, 20), d1, QDate(2004, 3, 15), false, 0},
        {"no start of the illness", 14, d1, QDate(2004, 3, 20), QDate(), QDate(2004, 3, 15), false,
            0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The decision comes first and guards the count, so the count is not asked for a kind
        // without a reduction or for a null start of the illness.
        const bool potracenie = PotracenieZaZwolnienie(c.typ, c.poczatek, c.dostarczenie);
        EXPECT_EQ(potracenie, c.potracenie);
        if (potracenie) {
            EXPECT_EQ(DniPotraceniaZaZwolnienie(c.od, c.doDnia, c.poczatek, c.dostarczenie), c.dni);
        }
    }
    // round2(amount / days × 0.25 × reduced days).
    EXPECT_EQ(KwotaPotraceniaZaZwolnienie(zl("2301.00"), 20, 8), zl("230.10"));
    // 1625.80 / 20 = 81.29 a day; × 0.25 × 13 = 264.1925, rounded once at the end to 264.19.
    EXPECT_EQ(KwotaPotraceniaZaZwolnienie(zl("1625.80"), 20, 13), zl("264.19"));
    // A negative benefit gives no reduction instead of a negative one.
    EXPECT_EQ(KwotaPotraceniaZaZwolnienie(zl("-100"), 20, 8), zl("0"));
    // A one-day part whose unpaid first day took its only day.
    EXPECT_EQ(KwotaPotraceniaZaZwolnienie(zl("0"), 0, 1), zl("0"));
}

// ---- on an installation ----

// The payroll row of March 2004 and the absence being computed. The base of
// an employee with no month to average is the month's own pay: with no
// history, a card's rate of R and a whole working time it is R × 0.8129 (the
// contributions of a list paid in 2004).
class SickBaseTest : public rowcalc::RowCalcTest {
protected:
    // An employee; `bezMinimum`: the card keeps the base off the minimum
    // (the card's flag at 0-based position 30).
    qint64 osoba(bool bezMinimum = true, const QDate& zatrudnienie = QDate(2000, 1, 1))
    {
        // The flags are one string of 255 characters addressed by position, so the whole string is
        // written even when a single flag matters.
        QString opcje(255, QLatin1Char('0'));
        if (bezMinimum)
            opcje[30] = QLatin1Char('1');
        return pracownik(zatrudnienie, {}, {{"OpcjePerson", opcje}});
    }

    // A payroll row of an earlier month with its pay reduced to a full month.
    void historia(
        qint64 p, int rok, int mies, const char* wynagrodzenie100, const QVariantMap& more = {})
    {
        // The row is inserted first because its id is needed by the update that sets the pay.
        // Extra columns go in with the insert.
        const qint64 id
            = addPayrollRow({.pracownik = int(p), .rok = rok, .miesiac = mies, .more = more});
        // A column whose name is no parameter name.
        yd->execSql(
            QStringLiteral("UPDATE \"f0001Y&D\" SET \"Wynagrodzenie100%\" = :w WHERE Id = :id"),
            {{QStringLiteral("w"), zl(wynagrodzenie100).toDouble()}, {QStringLiteral("id"), id}},
            firm);
    }

    // A month whose contribution bases differ, with 548.40 of the employee's
    // contributions on 4000.00: the coefficient 0.1371.
    void historiaSkladek(qint64 p, int rok, int mies, const char* wynagrodzenie100)
    {
        // The bases 4000 and 3900 differ, so the coefficient is taken from the contributions on
        // the row. The row has no list, so with equal bases the rate would be 0.1871 and 4000
        // would add 3251.60 instead of 3451.60.
        historia(p, rok, mies, wynagrodzenie100,
            {{"PrzychodZUS", 4000.0}, {"PrzychodZUSEmer", 3900.0},
                {"ZUSKwotaEmeryt_Pracownik", 390.40}, {"ZUSKwotaRentowe_Pracownik", 60.0},
                {"ZUSKwotaChorob_Pracownik", 98.0}});
    }

    // A part of kind `typ` whose window starts in (miesiac, rok) and runs
    // `liczba` months (0: the default), settled in March.
    qint64 choroba(qint64 p, const QDateTime& od, const QDateTime& doDnia, int typ,
        QVariantMap more = {}, int miesiac = 1, int rok = 2003, int liczba = 1)
    {
        // With the default arguments the window is January 2003 alone. A test that adds no history
        // there has nothing to average, and its base comes from the pay of the edited month. Many
        // tests below rely on this to set the base through RyczaltKarty.
        more.insert(QStringLiteral("SrOdMiesiac"), miesiac);
        more.insert(QStringLiteral("SrOdRok"), rok);
        // For 0 the field is left out of the record altogether, and the calculation then picks the
        // default length from the start date of the absence.
        if (liczba)
            more.insert(QStringLiteral("SrLiczbaMiesiecy"), liczba);
        return nieobecnosc(p, {od, doDnia, typ}, QLatin1Char('0'), 3, more);
    }

    // The row of `wiersz` opened with the absence `id` current, the other
    // steps' figures given directly.
    PayrollRowCalc& otworz(qint64 wierszId, qint64 id)
    {
        // Later assignments to these inputs override the values given here, so a test that needs
        // another working time has to set it after this call.
        PayrollRowCalc& c = edytuj(wierszId);
        c.WymiarEtatuCache = 1.0;
        c.NarasEmerZus = 1;
        c.Koszty50Wykorzystane = 0;
        // The caller stands the absence query and the editable absences on
        // the same absence, the latter in edit state.
        EXPECT_TRUE(c.tblWyjatki().locate(QStringLiteral("ID"), id));
        // Both datasets have to stand on the same absence: the calculation leaves its results in
        // this one, which is why it is put in edit state before being returned.
        db::TableDataset& w = c.tblWyjatki1();
        EXPECT_TRUE(w.locate(QStringLiteral("ID"), id));
        w.edit();
        return c;
    }

    // CalcPodstawaChorobowa alone on absence `id` of the row of `wierszId`.
    void policz(qint64 wierszId, qint64 id) { otworz(wierszId, id).CalcPodstawaChorobowa(); }

    // Reads the current record of the editable absences, so a test sees the results before they
    // are posted.
    const db::Field& w(const char* nazwa)
    {
        return calc->tblWyjatki1().fieldByName(QLatin1String(nazwa));
    }
    Currency kw(const char* nazwa) { return w(nazwa).asCurrency(); }

    // The report's lines of `kod`.
    QStringList linieKodu(int kod)
    {
        // Codes stand in the report as four digits with leading zeros, so 0 is looked for as 0000.
        // The code is the second field between the bars and the message the third.
        const QString szukany = QStringLiteral("%1").arg(kod, 4, 10, QLatin1Char('0'));
        QStringList wynik;
        for (const QString& l : linie())
            if (l.section(QLatin1Char('|'), 1, 1) == szukany)
                wynik.append(l);
        return wynik;
    }
};

TEST_F(SickBaseTest, TheWorkedExampleOfTwelveMonthsIsComputedAndSettled)
{
    const qint64 p = osoba();
    // Ten months of 2003 and two of 2004 fill the window of twelve from March 2003 to February
    // 2004. The two rows of 9999 lie just outside it, by month and by employee, and would visibly
    // raise the average if they were picked up.
    for (int m = 3; m <= 12; ++m)
        historiaSkladek(p, 2003, m, "4000");
    historiaSkladek(p, 2004, 1, "4000");
    historiaSkladek(p, 2004, 2, "4000");
    historiaSkladek(p, 2003, 2, "9999"); // before the window
    historiaSkladek(osoba(), 2003, 6, "9999"); // another employee's
    const qint64 id = choroba(
        p, at(2004, 3, 1), at(2004, 3, 5), 1, {{"DateStart", QDate(2004, 3, 1)}}, 3, 2003, 12);
    policz(wiersz(p), id);

    EXPECT_EQ(kw("SredniaKwota"), zl("3451.60"));
    EXPECT_EQ(w("DniNieObIlosc").asInteger(), 5);
    // The daily rate 92.0427 is rounded to 92.04 before it is multiplied. Multiplying first would
    // give 460.21, so this amount also fixes the order of the two steps.
    EXPECT_EQ(kw("KwotaSwiadczenia"), zl("460.20")); // 92.04 × 5
    EXPECT_EQ(w("DniPotracenia").asInteger(), 0);
    EXPECT_EQ(kw("KwotaObSw"), zl("0"));
    const QString opcje = w("OpcjeNieObecnosci").asString();
    // The first character is the mark that the part has been settled; the length check after it
    // makes sure that setting it did not shorten the string.
    EXPECT_EQ(opcje.left(3), QStringLiteral("100"));
    EXPECT_EQ(opcje.size(), 255);
    EXPECT_EQ(w("MiesiacRozLicz").asInteger(), 3);
    EXPECT_EQ(w("RokRozliczenia").asInteger(), 2004);
    EXPECT_TRUE(linieKodu(2000).isEmpty());

    // The caller posts.
    calc->tblWyjatki1().post();
    // Read straight from the table and not through the dataset, which shows that the amount
    // reached the database once the record was posted.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT KwotaSwiadczenia FROM \"F0011Y&D\" WHERE ID = :id"),
                    {{QStringLiteral("id"), id}}, firm)
                  .toDouble(),
        460.20);
}

TEST_F(SickBaseTest, TheWindowRunsOverTheYearEnd)
{
    // No list in these months: the coefficient 0.1871.
    const struct {
        const char* name;
        int liczba; // 0: the default of a part starting before 2005-02-08
        const char* srednia;
        const char* kwota;
    } cases[] = {
        // (812.90 + 1625.80 + 2438.70 + 2438.70 + 4064.50 + 4877.40) / 6
        {"six months by default", 0, "2709.6667", "451.60"},
        // (812.90 + 1625.80 + 2438.70) / 3
        {"three months", 3, "1625.80", "270.95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 p = osoba();
        // August lies one month before the window; its 7000 must not enter either average.
        historia(p, 2003, 8, "7000");
        historia(p, 2003, 9, "1000");
        historia(p, 2003, 10, "2000");
        historia(p, 2003, 11, "3000");
        QString bezDodatku(255, QLatin1Char('0'));
        // Position 93 marks that the first additional list's addition stays out of the average.
        // December then adds (4000 − 1000) × 0.8129 = 2438.70 and not 3251.60.
        bezDodatku[93] = QLatin1Char('1');
        historia(p, 2003, 12, "4000", {{"DodatDodatek1_1", 1000.0}, {"OpcjeEtatow", bezDodatku}});
        historia(p, 2004, 1, "5000");
        historia(p, 2004, 2, "6000");
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), 2, {}, 9, 2003, c.liczba);
        policz(wiersz(p), id);
        EXPECT_EQ(kw("SredniaKwota"), zl(c.srednia));
        EXPECT_EQ(kw("KwotaSwiadczenia"), zl(c.kwota)); // round2(base / 30) × 5
    }
}

TEST_F(SickBaseTest, AMonthWorkedLessThanHalfItsNormIsLeftOut)
{
    // The window is February 2004 alone: 2000.00 adds 1625.80; left out,
    // nothing is left to average and the base is the card's rate of 0.
    const struct {
        // A month left out disappears from both the sum and the number of months. With a window of
        // one month, that shows as a base of 0 and not as a lower average.
        const char* name;
        std::vector<Nieobecnosc> nieobecnosci;
        int nadgodziny;
        // The month counts only if the employee was employed from its first day: hired on 1
        // February it is averaged, hired on the 2nd it is dropped although its hours are full.
        QDate zatrudnienie;
        const char* srednia;
    } cases[] = {
        {"no absence", {}, 0, QDate(2000, 1, 1), "1625.80"},
        {"half the working days sick", {{at(2004, 2, 2), at(2004, 2, 13), 1}}, 0, QDate(2000, 1, 1),
            "1625.80"},
        {"one more day sick", {{at(2004, 2, 2), at(2004, 2, 16), 1}}, 0, QDate(2000, 1, 1), "0"},
        {"overtime on the edited row", {{at(2004, 2, 2), at(2004, 2, 13), 1}}, 1, QDate(2000, 1, 1),
            "0"},
        {"a sickness from January", {{at(2004, 1, 20), at(2004, 2, 13), 13}}, 0, QDate(2000, 1, 1),
            "1625.80"},
        {"a sickness from January a day longer", {{at(2004, 1, 20), at(2004, 2, 16), 13}}, 0,
            QDate(2000, 1, 1), "0"},
        {"leave", {{at(2004, 2, 2), at(2004, 2, 27), 3}}, 0, QDate(2000, 1, 1), "1625.80"},
        {"hired on the 1st", {}, 0, QDate(2004, 2, 1), "1625.80"},
        {"hired on the 2nd", {}, 0, QDate(2004, 2, 2), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The card keeps the base off the minimum; otherwise the expected 0 of an omitted month
        // could be covered by the raise to the minimum.
        const qint64 p = osoba(true, c.zatrudnienie);
        kalendarz(p, rowcalc::miesiac(2004, 2));
        historia(p, 2004, 2, "2000");
        for (const Nieobecnosc& n : c.nieobecnosci)
            nieobecnosc(p, n, QLatin1Char('1'), 2);
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), 2, {}, 2, 2004, 1);
        // The hour of overtime is entered on the March row being edited, and it raises the norm
        // that February is measured against: 80 hours worked no longer make half of 161.
        policz(wiersz(p, {{"Nadliczbowe50Ilosc", c.nadgodziny}}), id);
        EXPECT_EQ(kw("SredniaKwota"), zl(c.srednia));
    }
}

TEST_F(SickBaseTest, WithNoMonthToAverageTheBaseIsTheMonthsPay)
{
    // No history is added, so the window is empty. The computed pay sums to 1885.00 and × 0.8129
    // gives 1532.3165, which shows that the fallback base is not rounded to the grosz. With the
    // basic pay locked, the gross total replaces those components, while the additional 100 is
    // added in both cases.
    const struct {
        const char* name;
        bool zablokowana;
        const char* srednia;
    } cases[] = {
        // (100 + 10 + 0.5 × 3000 + 200 + 50 + 25) × 0.8129, kept to four decimals
        {"computed pay", false, "1532.3165"},
        // (2500 + 100) × 0.8129
        {"basic pay locked", true, "2113.54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 p = osoba();
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), 2);
        PayrollRowCalc& k = otworz(wiersz(p,
                                       {{"PlacaPodstawowa50", 10.0}, {"Premia", 200.0},
                                           {"DodatekDoZUS", 50.0}, {"Dodatki", 25.0}}),
            id);
        // Set after otworz, which has put 1.0 here. Only the flat rate is scaled by the working
        // time: 0.5 × 3000.
        k.WymiarEtatuCache = 0.5;
        k.RyczaltKarty = 3000;
        k.PodstawaChorDodatkowa = 100;
        k.Sumy.Bruttoall = 2500;
        k.StanBlokad[1] = c.zablokowana; // chbPlacaPodstawowa
        // The lock is addressed by its index in BlokadyEtatu. If the table is ever reordered, this
        // stops the test instead of letting it lock some other field.
        ASSERT_STREQ(BlokadyEtatu[1].checkBox, "chbPlacaPodstawowa");
        k.CalcPodstawaChorobowa();
        EXPECT_EQ(kw("SredniaKwota"), zl(c.srednia));
    }
}

TEST_F(SickBaseTest, TheBaseIsRaisedToTheMinimumUnlessTheCardSaysNot)
{
    for (const bool bezMinimum : {false, true}) {
        SCOPED_TRACE(bezMinimum);
        const qint64 p = osoba(bezMinimum);
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), 2);
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 500; // 500 × 0.8129 = 406.45
        k.CalcPodstawaChorobowa();
        // The minimum is asked of the calculation itself, so the test does not depend on its
        // amount; max covers a minimum that lies below 406.45.
        const Currency minimum = k.MinimalnaPodstawaChorobowa();
        EXPECT_EQ(kw("SredniaKwota"), bezMinimum ? zl("406.45") : std::max(zl("406.45"), minimum));
    }
}

TEST_F(SickBaseTest, RevaluationOfKinds18_19And36NeedsTheQuartersIndex)
{
    addDictionaryRow(
        QStringLiteral("d0026Y&D"), {{"Rok", 2004}, {"Kwartal", 1}, {"Kwota", 105.50}});
    // A decoy for the quarter before. March 2004 belongs to the first quarter, and taking this
    // index by mistake would double the base to 4877.40.
    addDictionaryRow(QStringLiteral("d0026Y&D"), {{"Rok", 2003}, {"Kwartal", 4}, {"Kwota", 200.0}});
    const struct {
        int typ;
        const char* srednia;
        const char* kwota;
    } cases[] = {
        // 2438.70 × 105.50 % = 2572.8285; × 0.75 / 30 = 64.3207 → 64.32 × 5
        {18, "2572.8285", "321.60"},
        // 2438.70 unrevalued; × 0.8 / 30 = 65.032 → 65.03 × 5
        {1, "2438.70", "325.15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        const qint64 p = osoba();
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), c.typ);
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 3000;
        k.CalcPodstawaChorobowa();
        EXPECT_EQ(kw("SredniaKwota"), zl(c.srednia));
        EXPECT_EQ(kw("KwotaSwiadczenia"), zl(c.kwota));
    }
}

TEST_F(SickBaseTest, WithoutTheQuartersIndexTheUserIsWarnedAndNothingIsComputed)
{
    // The dictionary holds an index, but for the second quarter, so it must not be used for March
    // in place of the one that is missing.
    addDictionaryRow(
        QStringLiteral("d0026Y&D"), {{"Rok", 2004}, {"Kwartal", 2}, {"Kwota", 105.50}});
    for (const int typ : {18, 19, 36}) {
        SCOPED_TRACE(typ);
        const qint64 p = osoba();
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), typ);
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 3000;
        QStringList ostrzezenia;
        // Takes the place of the message shown to the user and collects the texts, so the
        // comparison below also proves that the warning comes exactly once.
        k.PokazKomunikat = [&](PayrollRowCalc::RodzajKomunikatu rodzaj, const QString& tekst) {
            EXPECT_EQ(rodzaj, PayrollRowCalc::RodzajKomunikatu::Ostrzezenie);
            ostrzezenia << tekst;
        };
        // The warning has already been shown, so the step is left through the silent exception. It
        // is thrown before the base, the amount or the settled mark is written, as the checks
        // below confirm.
        EXPECT_THROW(k.CalcPodstawaChorobowa(), db::SilentAbort);
        EXPECT_EQ(ostrzezenia,
            QStringList{QStringLiteral(
                "Proszę uzupełnić wskaźnik waloryzacji podstawy wymiaru zasiłku chorobowego na "
                "aktualny kwartał. Podaje się go w funkcji Kartoteki --> Inne --> Dane stałe --> "
                "zakładka Zasiłek chorobowy.")});
        EXPECT_TRUE(w("SredniaKwota").isNull());
        EXPECT_TRUE(w("KwotaSwiadczenia").isNull());
        EXPECT_EQ(w("OpcjeNieObecnosci").asString().left(3), QStringLiteral("000"));
    }
}

TEST_F(SickBaseTest, AnUnpaidFirstDayOf2003IsNotCounted)
{
    QString pierwszyNieplatny(255, QLatin1Char('0'));
    // The mark of the unpaid first day is at 0-based position 4 of the absence's flags.
    pierwszyNieplatny[4] = QLatin1Char('1');
    // The base 3000 × 0.8129 = 2438.70: 80 % a day is 65.03, a whole day 81.29.
    const struct {
        const char* name;
        QDateTime od;
        QDateTime doDnia;
        int typ;
        bool nieplatny;
        int dni;
        const char* kwota;
    } cases[] = {
        {"a part of 2003", at(2003, 12, 29), at(2003, 12, 31), 1, true, 2, "130.06"},
        {"not marked", at(2003, 12, 29), at(2003, 12, 31), 1, false, 3, "195.09"},
        {"a part of 2004", at(2004, 3, 1), at(2004, 3, 5), 1, true, 5, "325.15"},
        {"one day", at(2003, 12, 31), at(2003, 12, 31), 1, true, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 p = osoba();
        const qint64 id = choroba(p, c.od, c.doDnia, c.typ,
            c.nieplatny ? QVariantMap{{"OpcjeNieObecnosci", pierwszyNieplatny}} : QVariantMap{});
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 3000;
        k.CalcPodstawaChorobowa();
        EXPECT_EQ(w("DniNieObIlosc").asInteger(), c.dni);
        EXPECT_EQ(kw("KwotaSwiadczenia"), zl(c.kwota));
    }

    // A one-day benefit part that lost its only day to the rule, with a note
    // delivered late: the reduction has no day to divide by and is 0.
    const qint64 p = osoba();
    // The illness began on 20 December, so its eighth day is the 27th and the note of 10 January
    // is late. The part is 31 December alone: one reduced day, but no paid day left after the rule
    // of 2003.
    const qint64 id = choroba(p, at(2003, 12, 31), at(2003, 12, 31), 14,
        {{"OpcjeNieObecnosci", pierwszyNieplatny}, {"DateStart", QDate(2003, 12, 20)},
            {"DataDostZw", QDate(2004, 1, 10)}});
    PayrollRowCalc& k = otworz(wiersz(p), id);
    k.RyczaltKarty = 3000;
    k.CalcPodstawaChorobowa();
    EXPECT_EQ(w("DniNieObIlosc").asInteger(), 0);
    EXPECT_EQ(w("DniPotracenia").asInteger(), 1);
    EXPECT_EQ(kw("KwotaObSw"), zl("0"));
}

TEST_F(SickBaseTest, ALateNoteReducesTheBenefitByAQuarterADay)
{
    // Kind 14 from the 1st to the 20th, the illness begun on the 1st; the
    // base 2438.70 pays 81.29 a day, 1625.80 for the part.
    const QDate d1(2004, 3, 1);
    const struct {
        const char* name;
        // An absent delivery date counts as a note not handed in, and the reduction then runs to
        // the end of the part: the 8th to the 20th, 13 days. The last case starts with an old
        // reduction in the record, which has to be reset to 0 and not left standing.
        QVariantMap more;
        int dni;
        const char* potracenie;
    } cases[] = {
        // The 8th to the 15th: round2(1625.80 / 20 × 0.25 × 8)
        {"delivered on the 15th", {{"DateStart", d1}, {"DataDostZw", QDate(2004, 3, 15)}}, 8,
            "162.58"},
        // Not delivered: after the part; the 8th to the 20th
        {"not delivered", {{"DateStart", d1}}, 13, "264.19"},
        // In time: an earlier reduction goes
        {"delivered on the 8th",
            {{"DateStart", d1}, {"DataDostZw", QDate(2004, 3, 8)}, {"DniPotracenia", 3},
                {"KwotaObSw", 50.0}},
            0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 p = osoba();
        const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 20), 14, c.more);
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 3000;
        k.CalcPodstawaChorobowa();
        // The benefit itself stays whole; the reduction is kept in its own field and is not
        // subtracted here.
        EXPECT_EQ(kw("KwotaSwiadczenia"), zl("1625.80"));
        EXPECT_EQ(w("DniPotracenia").asInteger(), c.dni);
        EXPECT_EQ(kw("KwotaObSw"), zl(c.potracenie));
    }
}

TEST_F(SickBaseTest, AmountsEnteredByHandStay)
{
    QString reczne(255, QLatin1Char('0'));
    // Position 9 marks amounts entered by hand.
    reczne[9] = QLatin1Char('1');
    // The card allows the raise to the minimum, so the unchanged base of 1000 also shows that
    // neither the average nor the minimum touches an amount entered by hand.
    const qint64 p = osoba(false);
    const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 20), 14,
        {{"OpcjeNieObecnosci", reczne}, {"DateStart", QDate(2004, 3, 1)},
            {"DataDostZw", QDate(2004, 3, 15)}, {"SredniaKwota", 1000.0},
            {"KwotaSwiadczenia", 500.0}, {"KwotaObSw", 20.0}, {"MiesiacRozLicz", QVariant()},
            {"RokRozliczenia", QVariant()}});
    PayrollRowCalc& k = otworz(wiersz(p), id);
    k.RyczaltKarty = 3000;
    k.CalcPodstawaChorobowa();
    EXPECT_EQ(kw("SredniaKwota"), zl("1000"));
    EXPECT_EQ(kw("KwotaSwiadczenia"), zl("500"));
    EXPECT_EQ(kw("KwotaObSw"), zl("20"));
    // The day counts are worked out again even though the amounts are kept. The reduction stays at
    // 20, where the formula would give 500 / 20 × 0.25 × 8 = 50.
    EXPECT_EQ(w("DniNieObIlosc").asInteger(), 20);
    EXPECT_EQ(w("DniPotracenia").asInteger(), 8);
    // Settled in the working month, which the empty settlement fields take.
    EXPECT_EQ(w("OpcjeNieObecnosci").asString().left(10), QStringLiteral("1000000001"));
    EXPECT_EQ(w("MiesiacRozLicz").asInteger(), 3);
    EXPECT_EQ(w("RokRozliczenia").asInteger(), 2004);
}

TEST_F(SickBaseTest, AWindowWithoutItsStartIsReported)
{
    const struct {
        const char* name;
        QVariant miesiac;
        QVariant rok;
        // Whether the report gets a line, and below it whether a base is computed. They are
        // separate because a start month of 0 yields neither, while 1990 is the earliest start
        // year accepted.
        bool blad;
        bool policzona;
    } cases[] = {
        {"no start month", QVariant(), 2003, true, false},
        {"no start year", 1, QVariant(), true, false},
        {"a start year of 1989", 1, 1989, true, false},
        {"a start month of 0", 0, 2003, false, false},
        {"a start year of 1990", 1, 1990, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 p = osoba();
        // Written without choroba, whose month and year are plain integers and cannot be null.
        const qint64 id = nieobecnosc(p, {at(2004, 3, 1), at(2004, 3, 5), 1}, QLatin1Char('0'), 3,
            {{"SrOdMiesiac", c.miesiac}, {"SrOdRok", c.rok}});
        PayrollRowCalc& k = otworz(wiersz(p), id);
        k.RyczaltKarty = 3000;
        k.CalcPodstawaChorobowa();
        const QStringList bledy = linieKodu(2000);
        // An assertion and not an expectation, because the first line is taken from this list
        // below and an empty list has none.
        ASSERT_EQ(bledy.size(), c.blad ? 1 : 0);
        if (c.blad) {
            EXPECT_EQ(bledy.first().section(QLatin1Char('|'), 2, 2),
                QStringLiteral("Błąd! Brak danych o okresie do średniej za nieobecność."));
        }
        EXPECT_EQ(w("SredniaKwota").isNull(), !c.policzona);
        EXPECT_EQ(w("OpcjeNieObecnosci").asString().at(0),
            c.policzona ? QLatin1Char('1') : QLatin1Char('0'));
    }
}

TEST_F(SickBaseTest, ADamagedCalendarIsReportedAndItsMonthJudgedOnTheDaysRead)
{
    const qint64 p = osoba();
    kalendarz(p, rowcalc::miesiac(2004, 2, 1, 10));
    // The end time is text that is no date, placed between good days. Reading stops at it, so the
    // days added after it from the 12th on do not count.
    addFirmRow(QStringLiteral("f0007Y&D"),
        {{"IDPracownika", p}, {"TimeIn", at(2004, 2, 11, 8)},
            {"TimeOut", QStringLiteral("zepsute")}, {"TypDnia", 0}});
    kalendarz(p, rowcalc::miesiac(2004, 2, 12, 29));
    historia(p, 2004, 2, "2000");
    // Five sick days of the seven working days read: less than half worked
    // (of the whole month's twenty it would be more).
    nieobecnosc(p, {at(2004, 2, 2), at(2004, 2, 6), 1}, QLatin1Char('1'), 2);
    const qint64 id = choroba(p, at(2004, 3, 1), at(2004, 3, 5), 2, {}, 2, 2004, 1);
    policz(wiersz(p), id);
    const QStringList bledy = linieKodu(2103);
    ASSERT_EQ(bledy.size(), 1);
    EXPECT_TRUE(
        bledy.first()
            .section(QLatin1Char('|'), 2, 2)
            .startsWith(QStringLiteral("Kalendarz w danych Pracownika został uszkodzony. ")));
    // Five of the seven days read are sick, which leaves 16 of 56 hours, under half, and February
    // is left out. Judged on the whole month it would be 120 of 160, and the base would be
    // 1625.80.
    EXPECT_EQ(kw("SredniaKwota"), zl("0"));
}

// ---- the log ----

class SickBaseLogTest : public SickBaseTest {
protected:
    // A month of the window at the coefficient 0.1371, the next without a row.
    qint64 przygotuj(qint64 p, int typ = 1)
    {
        historiaSkladek(p, 2004, 1, "4000");
        // The window covers January and February 2004. February has no row, so the log shows a
        // heading for it without an amount, and the average is taken over one month.
        return choroba(p, at(2004, 3, 1), at(2004, 3, 5), typ, {}, 1, 2004, 2);
    }

    QString plik(qint64 p) const
    {
        // One file for each working month and employee, so repeated calculations of the same list
        // end up in the same log.
        return QDir(FirmDbPath).filePath(QStringLiteral("RPT/r_chor_200403_%1.txt").arg(p));
    }

    QStringList przebieg(qint64 p) const
    {
        QFile f(plik(p));
        // A log that cannot be opened gives an empty list, which then fails the comparison in the
        // test that expects lines.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString tekst = sys::decode(f.readAll(), sys::CodePage::Windows1250);
        QStringList linie = tekst.split(QStringLiteral("\r\n"));
        EXPECT_EQ(linie.takeLast(), QString()); // every line ends CR LF
        return linie;
    }

    // Holds the time still for the whole test, so the date and time on the log's first line can be
    // compared literally.
    sys::FixedClock zegar{QDateTime(QDate(2004, 3, 31), QTime(10, 15, 30))};
};

TEST_F(SickBaseLogTest, EveryStepIsWrittenAndASecondRunAppends)
{
    // The card allows the minimum here, which is what brings the line of the comparison with the
    // minimum into the log; the employees of the next test are kept off it and have no such line.
    const qint64 p = osoba(false);
    const qint64 id = przygotuj(p);
    const qint64 wierszId = wiersz(p);
    PayrollRowCalc& k = otworz(wierszId, id);
    k.UjawnijObliczeniaChorobowe = true;
    k.CalcPodstawaChorobowa();
    const QStringList jeden = {
        QStringLiteral("31-03-2004 10:15:30"),
        QStringLiteral("Nowak Jan"),
        QStringLiteral("Lista za 03/2004"),
        QStringLiteral("Nieobecność od 01-03-2004 do 05-03-2004"),
        QStringLiteral("Miesiąc-rok: 1-2004"),
        QStringLiteral("Odbruttawiam współczynnikiem 13,71%."),
        QStringLiteral(" Dodaję: 3451,6"),
        QStringLiteral("Suma wynagr. 3451,6"),
        QStringLiteral("Miesiąc-rok: 2-2004"),
        QStringLiteral("Suma wynagrodzeń.: 3451,6"),
        QStringLiteral("Liczba miesięcy.: 1"),
        QStringLiteral("Śr. chor. przed waloryzacją: 3451,6"),
        QStringLiteral("Nie waloryzowano"),
        QStringLiteral("Porównano z płacą minimalną: ")
            + sys::formatCurr(k.MinimalnaPodstawaChorobowa(), QStringLiteral("###,###,##0.00 zł")),
        QStringLiteral("Wartość końcowa średniej chorobowej: 3451,6"),
    };
    EXPECT_EQ(przebieg(p), jeden);
    EXPECT_TRUE(linieKodu(0).isEmpty());

    // The first run left the record in edit state. It is posted before otworz opens the same
    // absence again for the second run.
    calc->tblWyjatki1().post();
    PayrollRowCalc& drugi = otworz(wierszId, id);
    drugi.UjawnijObliczeniaChorobowe = true;
    drugi.CalcPodstawaChorobowa();
    // The second run adds to the file: a line of 35 dashes separates it from the first, and the
    // first block stays as it was.
    EXPECT_EQ(przebieg(p), jeden + QStringList{QString(35, QLatin1Char('-'))} + jeden);
}

TEST_F(SickBaseLogTest, TheRevaluationIsWrittenAndSoIsAMissingIndex)
{
    const qint64 bez = osoba();
    PayrollRowCalc& b = otworz(wiersz(bez), przygotuj(bez, 36));
    b.UjawnijObliczeniaChorobowe = true;
    EXPECT_THROW(b.CalcPodstawaChorobowa(), db::SilentAbort);
    // The eleven lines skipped are the heading, the two months, the sum and the number of months.
    // What remains shows that the log is written out even when the calculation ends with the
    // exception.
    EXPECT_EQ(przebieg(bez).mid(11),
        (QStringList{QStringLiteral("Śr. chor. przed waloryzacją: 3451,6"),
            QStringLiteral("Brak wskaźnika waloryzacji podstawy wymiaru zasiłku chorobowego na "
                           "kwartał 1 2004")}));

    addDictionaryRow(
        QStringLiteral("d0026Y&D"), {{"Rok", 2004}, {"Kwartal", 1}, {"Kwota", 105.50}});
    // The first calculation has already looked for this index and not found it. The dataset is
    // read again so that the row just added is seen.
    DM1->tblWalorcjaPodstZChorobowego->refresh();
    const qint64 p = osoba();
    PayrollRowCalc& k = otworz(wiersz(p), przygotuj(p, 19));
    k.UjawnijObliczeniaChorobowe = true;
    k.CalcPodstawaChorobowa();
    // 3451.60 × 105.50 % = 3641.438
    EXPECT_EQ(przebieg(p).mid(11),
        (QStringList{QStringLiteral("Śr. chor. przed waloryzacją: 3451,6"),
            QStringLiteral("Sr. chor. po waloryzacji : 3641,438"),
            QStringLiteral("Wartość końcowa średniej chorobowej: 3641,438")}));
}

TEST_F(SickBaseLogTest, ALogThatCannotBeWrittenIsReportedAndTheBaseStillComputed)
{
    // A file where the log's folder should be.
    QFile zawada(QDir(FirmDbPath).filePath(QStringLiteral("RPT")));
    // An empty file takes the folder's name, so the folder cannot be created. It has to be there
    // before the calculation tries to open its log.
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    const qint64 p = osoba();
    const qint64 id = przygotuj(p);
    PayrollRowCalc& k = otworz(wiersz(p), id);
    k.UjawnijObliczeniaChorobowe = true;
    k.CalcPodstawaChorobowa();
    // A failed log costs one line in the report and nothing else: the base is the same as in a run
    // with the log.
    EXPECT_EQ(kw("SredniaKwota"), zl("3451.60"));
    const QStringList bledy = linieKodu(0);
    ASSERT_EQ(bledy.size(), 1);
    EXPECT_EQ(bledy.first().section(QLatin1Char('|'), 2, 2),
        QStringLiteral("Katalog \"%1\" nie istnieje, nie udało się go utworzyć")
            .arg(QDir::toNativeSeparators(QDir(FirmDbPath).filePath(QStringLiteral("RPT")))));
}

TEST_F(SickBaseLogTest, NoLogIsWrittenUnlessAskedFor)
{
    const qint64 p = osoba();
    policz(wiersz(p), przygotuj(p));
    EXPECT_EQ(kw("SredniaKwota"), zl("3451.60"));
    // The same data as in the logged runs, but UjawnijObliczeniaChorobowe is not set, so the file
    // must not even be created.
    EXPECT_FALSE(QFileInfo::exists(plik(p)));
}

} // namespace
