/*
 * Checks how the basic pay comes about: the monthly, lump-sum or hourly rate, its proration for a
 * month worked in part, overtime, the 50 % costs and the gross sums. The first tests call the
 * plain functions with calendars built in memory; the others store an employee, a calendar and a
 * payroll row, open the row with otworz and run single PayrollRowCalc steps. Expected amounts are
 * written as decimal text, and the report's codes are compared along with them, so an unexpected
 * entry fails a case too. Steps that build on one another have to run in the order overtime, basic
 * pay, gross. The last tests reach the same rules through the editor's form.
 */
#include "payroll/rules/basicpay.h"

#include "common/firmoptions.h"
#include "data/dm1.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/field.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <utility>
#include <vector>

namespace {

// Runs installUiSeams() during static initialisation, ahead of the first test; the value true has
// no use of its own.
const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;
using P = ProporcjaZwolnienia;
using Krok = void (PayrollRowCalc::*)();

// An amount as written: "2000.00", "55.5750".
sys::Currency zl(const char* kwota)
{
    // parseCurrency expects a decimal comma, so the point is replaced first. Going through text
    // and not through a double keeps amounts such as 55.5750 exact to the fourth decimal.
    return sys::parseCurrency(
        QString::fromLatin1(kwota).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// March 2004 (the 1st a Monday): weekdays 8:00-16:00 working, `swieta` free.
std::vector<DzienKalendarza> marzec(QList<int> swieta = {})
{
    return rowcalc::miesiac(2004, 3, 1, 31, swieta);
}

// 21 working days of 8 hours, 7 of them before the 11th.
std::vector<DzienKalendarza> marzec21()
{
    // March 2004 has 23 weekdays. Making Monday the 1st and Wednesday the 31st free leaves 21 days
    // or 168 hours; before the 11th there remain the 2nd to 5th and the 8th to 10th, 7 days or 56
    // hours.
    return marzec({1, 31});
}

// ---- the arithmetic alone ----

TEST(BasicPayArithmetic, TheCalendarWalkCountsHoursAndDaysOutsideTheEmployment)
{
    std::vector<DzienKalendarza> doba = marzec();
    // Index 4 is the 5th, a Friday. The record runs from 06:00 to 07:00 the next day, 25 hours,
    // and so exceeds a day by the smallest whole hour.
    doba[4] = {at(2004, 3, 5, 6), at(2004, 3, 6, 7), 0};
    // T and D are the time and number of the month's working days, H and N those falling before
    // the hire or after the release. With dniPracy false only N is counted, from all records
    // including weekends, and the over-long record is not listed.
    const struct {
        const char* name;
        std::vector<DzienKalendarza> dni;
        bool dniPracy;
        QDate zatrudnienie;
        QDate zwolnienie;
        long double godzinyT; // hours
        int d;
        int n;
        long double godzinyH;
        std::vector<QDate> niepoprawne;
    } cases[] = {
        {"whole month", marzec21(), true, QDate(2000, 1, 1), {}, 168, 21, 0, 0, {}},
        {"hired on the 11th", marzec21(), true, QDate(2004, 3, 11), {}, 168, 21, 7, 56, {}},
        // The 19th is a Friday: 22nd-26th and 29th-31st are after it.
        {"released on the 19th", marzec(), true, QDate(2000, 1, 1), QDate(2004, 3, 19), 184, 23, 8,
            64, {}},
        {"hired 11th and released 10th: both count", marzec(), true, QDate(2004, 3, 11),
            QDate(2004, 3, 10), 184, 23, 23, 184, {}},
        {"a record over a day", doba, true, QDate(2000, 1, 1), {}, 22 * 8 + 25, 23, 0, 0,
            {QDate(2004, 3, 5)}},
        // Every record, free days too, and nothing else.
        {"1/30: ten records before the 11th", marzec(), false, QDate(2004, 3, 11), {}, 0, 0, 10, 0,
            {}},
        {"1/30: released on the 29th", marzec(), false, {}, QDate(2004, 3, 29), 0, 0, 2, 0, {}},
        {"1/30: a record over a day is not checked", doba, false, {}, {}, 0, 0, 0, 0, {}},
    };
    // When the hire on the 11th follows the release on the 10th, 8 working days lie before the one
    // and 15 after the other, which together are all 23. The over-long record still enters the
    // total in full: 22 × 8 + 25 = 201 hours.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KalendarzRyczaltu k
            = PoliczKalendarzRyczaltu(c.dni, c.dniPracy, c.zatrudnienie, c.zwolnienie);
        // The calendar's times are fractions of a day, hence the factor 24 to compare them with
        // hours. The comparison allows for rounding, because 8 hours summed as thirds of a day
        // need not come out exact.
        EXPECT_DOUBLE_EQ(static_cast<double>(k.T * 24), static_cast<double>(c.godzinyT));
        EXPECT_EQ(k.D, c.d);
        EXPECT_EQ(k.N, c.n);
        EXPECT_DOUBLE_EQ(static_cast<double>(k.H * 24), static_cast<double>(c.godzinyH));
        EXPECT_EQ(k.NiepoprawneDni, c.niepoprawne);
    }
}

TEST(BasicPayArithmetic, ProrationAndTheFiftyPercentCosts)
{
    KalendarzRyczaltu k;
    // Of 168 hours 56 lie outside the employment, so 3000 / 168 × 112 = 2000.
    k.T = 168.0L / 24;
    k.H = 56.0L / 24;
    EXPECT_EQ(sys::Currency::fromLongDouble(RyczaltDniPracy(3000, k)), zl("2000.00"));
    // 3000 / 184 × 120 = 1956.5217…
    k.T = 184.0L / 24;
    k.H = 64.0L / 24;
    EXPECT_EQ(sys::Currency::fromLongDouble(RyczaltDniPracy(3000, k)), zl("1956.52"));
    // Working days without hours: no amount.
    k.T = 0;
    k.H = 0;
    // A total of zero hours has no quotient, and the function reports that by throwing, not by
    // returning 0. A caller has to catch it; the step on a row turns the same situation into
    // report entry 2100.
    EXPECT_THROW(RyczaltDniPracy(3000, k), sys::OverflowError);
    // By thirtieths: 3000 − 3000 / 30 × 10 = 2000. The calendar's hours play no part here, only
    // the number of days outside the employment.
    EXPECT_EQ(sys::Currency::fromLongDouble(Ryczalt1_30(3000, 10)), zl("2000.00"));
    // 2500 − 2500 / 30 × 7 = 1916.666…
    EXPECT_EQ(sys::Currency::fromLongDouble(Ryczalt1_30(2500, 7)), zl("1916.67"));

    // The costs are half of the pay after deducting its share of the contributions: (10000 − 1371)
    // × 0.5 = 4314.50. A contribution base of zero gives no share to compute, and the result is 0
    // without an exception.
    const struct {
        const char* name;
        const char* placa50;
        const char* przychod;
        long double sumaZUS;
        const char* koszty;
    } cases[] = {
        {"the whole base", "10000", "10000", 1371, "4314.50"},
        // Share 0.3333 (not 0.333333), contributions 456.9543:
        // (3333.33 − 456.9543) × 0.5 = 1438.18785.
        {"the share kept at four decimals", "3333.33", "10000", 1371, "1438.19"},
        {"no contribution base", "10000", "0", 1371, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KosztyUzysku50(zl(c.placa50), zl(c.przychod), c.sumaZUS), zl(c.koszty));
    }
    // The arguments are the costs, the yearly cap and what has been used of it. With 1000 used,
    // 4000 of the 5000 is left and limits 4314.50; with 6000 used the remainder is negative and
    // the result is 0, not −1000.
    EXPECT_EQ(Koszty50WLimicie(zl("4314.50"), zl("5000"), 1000), zl("4000.00"));
    EXPECT_EQ(Koszty50WLimicie(zl("4314.50"), zl("5000"), 0), zl("4314.50"));
    EXPECT_EQ(Koszty50WLimicie(zl("4314.50"), zl("5000"), 6000), zl("0"));
}

// ---- on an installation ----

class BasicPayTest : public rowcalc::RowCalcTest {
protected:
    // An employee with the card's values `karta`, hired on `zatrudnienie`,
    // with March's calendar `dni`.
    qint64 zatrudniony(const QDate& zatrudnienie, const std::vector<DzienKalendarza>& dni,
        const QVariantMap& karta = {}, const QDate& zwolnienie = {})
    {
        // The calendar refers to the employee's id, so the employee has to be created first.
        const qint64 p = pracownik(zatrudnienie, zwolnienie, karta);
        kalendarz(p, dni);
        return p;
    }
    // The row opened with a known working-time fraction and proration.
    PayrollRowCalc& otworz(qint64 id, P proporcja = P::DniPracy, long double wymiar = 1.0)
    {
        // The row is opened before its working-time fraction and proration are fixed. A fraction
        // of 1.0 leaves the card's rate as it is, so a case that does not pass its own sees
        // amounts free of it.
        edytuj(id);
        calc->WymiarEtatuCache = wymiar;
        calc->UzyjProporcji(proporcja);
        return *calc;
    }
    // The codes of the report's lines.
    QList<int> kody()
    {
        QList<int> wynik;
        // A report line is built as "1|2101|text|name"; section 1, counted from zero, is the code.
        for (const QString& l : linie())
            wynik << l.section(QLatin1Char('|'), 1, 1).toInt();
        return wynik;
    }
    // Sets the lock of `offset` in the row's option string and loads the locks.
    void zablokuj(std::initializer_list<int> offsety)
    {
        // Starts from a fresh option string, so locks and options the row had before are dropped
        // and just the given offsets are '1'. The row has to be open already, as the string is
        // written into its field.
        QString opcje = PayrollRowOptions::Fresh();
        for (int o : offsety)
            opcje[o] = QLatin1Char('1');
        db::Dataset& e = calc->tblEtaty();
        e.fieldByName(QStringLiteral("OpcjeEtatow")).setAsString(opcje);
        // The locks are held apart from the option string. Writing the field alone would leave the
        // old ones in force until they are loaded again.
        calc->WczytajBlokady();
    }
};

// Every worked example of the basic pay's edge cases, to the grosz.
TEST_F(BasicPayTest, TheWorkedExamplesToTheGrosz)
{
    // The cap's year rows: 10000 is halved up to 2017, whole from 2018.
    addDictionaryRow(QStringLiteral("d0014Y&D"), {{"Rok", 2014}, {"Stopa_1", 10000}});
    // The same 10000 stands for two caps: 5000 in 2014, when it is halved, and the full 10000 in
    // 2018. The cases of those years depend on that difference.
    addDictionaryRow(QStringLiteral("d0014Y&D"), {{"Rok", 2018}, {"Stopa_1", 10000}});
    lista(2014, 3, QDate(2014, 3, 31));
    lista(2018, 3, QDate(2018, 3, 31));
    std::vector<DzienKalendarza> doba = marzec();
    doba[4] = {at(2004, 3, 5, 6), at(2004, 3, 6, 7), 0};

    struct Przypadek {
        const char* name;
        QDate zatrudnienie;
        std::vector<DzienKalendarza> dni;
        QVariantMap karta;
        QVariantMap wiersz;
        P proporcja;
        Krok krok;
        std::vector<std::pair<const char*, const char*>> pola;
        QList<int> kody;
        // The three members with defaults come last so that a case that needs neither another year
        // nor contributions can leave them out.
        int rok = 2004;
        long double sumaZUS = 0;
        long double wykorzystane = 0;
    };
    const QVariantMap ryczalt3000{{"Ryczalt", 3000}};
    const QVariantMap koszty50{{"PlacaPodstawowa50", 10000}, {"PrzychodZUS", 10000}};
    // The hourly rate is the prorated amount over the hours worked: 2000 / 112 = 17.86 and 3000 /
    // 184 = 16.30. Overtime at 100 % is 12.35 × 2 × 2 = 49.40. The cap leaves 5000 − 1000 = 4000
    // in 2014, nothing once 6000 has been used, and 10000 − 7000 = 3000 in 2018.
    const std::vector<Przypadek> cases = {
        {"3000 → 2000.00 by working days (3000 / 168 × 112)", QDate(2004, 3, 11), marzec21(),
            ryczalt3000, {{"LiczbaGodzinPracy", 112}}, P::DniPracy,
            &PayrollRowCalc::CalcStawkaPodstawowy,
            {{"Ryczalt", "2000.00"}, {"RoboGodzina", "17.86"}}, {}},
        {"3000 → 2000.00 by 1/30 (ten records before the hire)", QDate(2004, 3, 11), marzec(),
            ryczalt3000, {{"LiczbaGodzinPracy", 112}}, P::Jedna30,
            &PayrollRowCalc::CalcStawkaRyczalt, {{"Ryczalt", "2000.00"}, {"RoboGodzina", "17.86"}},
            {}},
        {"a record from 06:00 to 07:00 the next day", QDate(2000, 1, 1), doba, ryczalt3000,
            {{"LiczbaGodzinPracy", 184}}, P::DniPracy, &PayrollRowCalc::CalcStawkaPodstawowy,
            {{"Ryczalt", "3000.00"}, {"RoboGodzina", "16.30"}}, {2106}},
        {"overtime 12.35 × 1.5 × 3 keeps four decimals", QDate(2000, 1, 1), {}, {},
            {{"RoboGodzina", 12.35}, {"Nadliczbowe50Ilosc", 3}, {"Nadliczbowe100Ilosc", 2}},
            P::DniPracy, &PayrollRowCalc::CalcNadliczbowe,
            {{"Nadliczbowe50", "55.5750"}, {"Nadliczbowe100", "49.40"}}, {}},
        {"no working days", QDate(2000, 1, 1), {}, {},
            {{"DniPracy", 0}, {"Ryczalt", 3000}, {"PlacaPodstawowa", 500}}, P::DniPracy,
            &PayrollRowCalc::CalcPlacaPodstawowa, {{"PlacaPodstawowa", "0"}}, {2102}},
        {"50 % costs 4314.50", QDate(2000, 1, 1), {}, {}, koszty50, P::DniPracy,
            &PayrollRowCalc::CalcKosztyUzysku50, {{"KosztyUzysku50%", "4314.50"}}, {}, 2004, 1371},
        {"50 % costs within the cap of 2014", QDate(2000, 1, 1), {}, {}, koszty50, P::DniPracy,
            &PayrollRowCalc::CalcKosztyUzysku50, {{"KosztyUzysku50%", "4000.00"}}, {}, 2014, 1371,
            1000},
        {"50 % costs: the cap used up", QDate(2000, 1, 1), {}, {}, koszty50, P::DniPracy,
            &PayrollRowCalc::CalcKosztyUzysku50, {{"KosztyUzysku50%", "0"}}, {}, 2014, 1371, 6000},
        {"50 % costs: the whole cap from 2018", QDate(2000, 1, 1), {}, {}, koszty50, P::DniPracy,
            &PayrollRowCalc::CalcKosztyUzysku50, {{"KosztyUzysku50%", "3000.00"}}, {}, 2018, 1371,
            7000},
    };
    // The rows are all created first and opened one at a time in the second loop. Their ids are
    // kept in the order of the cases, so index i links a row to its case.
    std::vector<qint64> wiersze;
    for (const Przypadek& c : cases) {
        // The period has to be set before wiersz, because the new row belongs to the working month
        // of that moment.
        okres(c.rok, 3);
        wiersze.push_back(wiersz(zatrudniony(c.zatrudnienie, c.dni, c.karta), c.wiersz));
    }
    createCatalogue();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Przypadek& c = cases[i];
        SCOPED_TRACE(c.name);
        // The row of another year is edited in that working year.
        okres(c.rok, 3);
        // The table of payroll lists is read again after the change of year, so that the row is
        // opened against the list of its own year.
        DM1->tblListy->refresh();
        PayrollRowCalc& r = otworz(wiersze[i], c.proporcja);
        // In a full run these two come from other steps. They are set after the row is opened,
        // since only the single step under test is called here.
        r.Sumy.SumaZUSPracownika = c.sumaZUS;
        r.Koszty50Wykorzystane = c.wykorzystane;
        (r.*c.krok)();
        for (const auto& [pole, kwota] : c.pola)
            EXPECT_EQ(this->kwota(pole), zl(kwota)) << pole;
        // Comparing the whole list of codes also catches an entry too many. The report's lines are
        // attached as the failure text, because a bare code says little.
        EXPECT_EQ(kody(), c.kody) << linie().join(QLatin1Char('\n')).toStdString();
        // Gives up the changes, so the next case does not meet a row still being edited.
        r.Anuluj();
    }
    // Returns the working period to March 2004 after the cases that moved it to 2014 or 2018.
    okres(2004, 3);
}

TEST_F(BasicPayTest, TheThreeAlgorithmsRates)
{
    // The rate per hour divides the final amount by the hours: 1956.52 / 120 = 16.30, 3000 / 112 =
    // 26.79 and 3000 / 160 = 18.75. The hourly algorithm goes the other way, 15.55 × 160 = 2488,
    // and replaces the 1 the field began with.
    const struct {
        const char* name;
        QDate zatrudnienie;
        QDate zwolnienie;
        // False creates the employee without calendar records. The monthly step then ends with 0
        // and entry 2105, while the lump sum by thirtieths finds no record outside the employment
        // and pays the full 3000.
        bool zKalendarzem;
        QVariantMap karta;
        QVariantMap wiersz;
        P proporcja;
        long double wymiar;
        // Zero hours affect the algorithms differently: the monthly amount stays at 3000 and only
        // the hourly rate is 0, but under the hourly algorithm the amount falls to 0 as well. Both
        // report 2101.
        const char* ryczalt;
        const char* roboGodzina;
        QList<int> kody;
    } cases[] = {
        // 4000 × 0.5 over 184 hours: 10.869… per hour.
        {"monthly, half time", QDate(2000, 1, 1), {}, true, {{"Ryczalt", 4000}},
            {{"ALGORYTM", 0}, {"LiczbaGodzinPracy", 184}}, P::DniPracy, 0.5, "2000.00", "10.87",
            {}},
        {"monthly, released on the 19th", QDate(2000, 1, 1), QDate(2004, 3, 19), true,
            {{"Ryczalt", 3000}}, {{"ALGORYTM", 0}, {"LiczbaGodzinPracy", 120}}, P::DniPracy, 1,
            "1956.52", "16.30", {}},
        {"lump sum, hired on the 11th, no proration chosen", QDate(2004, 3, 11), {}, true,
            {{"Ryczalt", 3000}}, {{"ALGORYTM", 1}, {"LiczbaGodzinPracy", 112}}, P::Brak, 1,
            "3000.00", "26.79", {}},
        {"monthly without hours", QDate(2000, 1, 1), {}, true, {{"Ryczalt", 3000}},
            {{"ALGORYTM", 0}, {"LiczbaGodzinPracy", 0}}, P::DniPracy, 1, "3000.00", "0", {2101}},
        {"monthly without a calendar", QDate(2000, 1, 1), {}, false, {{"Ryczalt", 3000}},
            {{"ALGORYTM", 0}, {"LiczbaGodzinPracy", 160}}, P::DniPracy, 1, "0", "0", {2105}},
        {"lump sum by 1/30 without a calendar", QDate(2004, 3, 11), {}, false, {{"Ryczalt", 3000}},
            {{"ALGORYTM", 1}, {"LiczbaGodzinPracy", 160}}, P::Jedna30, 1, "3000.00", "18.75", {}},
        {"hourly", QDate(2000, 1, 1), {}, true, {{"StawkaGodz", 15.55}},
            {{"ALGORYTM", 2}, {"LiczbaGodzinPracy", 160}, {"Ryczalt", 1}}, P::DniPracy, 1,
            "2488.00", "15.55", {}},
        {"hourly without hours", QDate(2000, 1, 1), {}, true, {{"StawkaGodz", 15.55}},
            {{"ALGORYTM", 2}, {"LiczbaGodzinPracy", 0}, {"Ryczalt", 1}}, P::DniPracy, 1, "0", "0",
            {2101}},
    };
    std::vector<qint64> wiersze;
    for (const auto& c : cases)
        wiersze.push_back(
            wiersz(c.zKalendarzem ? zatrudniony(c.zatrudnienie, marzec(), c.karta, c.zwolnienie)
                                  : pracownik(c.zatrudnienie, c.zwolnienie, c.karta),
                c.wiersz));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        PayrollRowCalc& r = otworz(wiersze[i], c.proporcja, c.wymiar);
        // The step is chosen by the algorithm stored in the row just opened: 2 is hourly, 1 the
        // lump sum, and the remaining cases are monthly.
        const int algorytm = pole("ALGORYTM");
        (r
            .*(algorytm == 2        ? &PayrollRowCalc::CalcRoboGodzina
                    : algorytm == 1 ? &PayrollRowCalc::CalcStawkaRyczalt
                                    : &PayrollRowCalc::CalcStawkaPodstawowy))();
        EXPECT_EQ(kwota("Ryczalt"), zl(c.ryczalt));
        EXPECT_EQ(kwota("RoboGodzina"), zl(c.roboGodzina));
        EXPECT_EQ(kody(), c.kody) << linie().join(QLatin1Char('\n')).toStdString();
        r.Anuluj();
    }
}

// The report's entries of the basic pay, each as the user reads it.
TEST_F(BasicPayTest, ReportEntries)
{
    // The working days are kept but each ends at the moment it begins. There are days to count and
    // no hours to divide by, which is a different case from a calendar without working days.
    std::vector<DzienKalendarza> bezGodzin = marzec();
    for (DzienKalendarza& d : bezGodzin)
        d.TimeOut = d.TimeIn;
    std::vector<DzienKalendarza> doba = marzec();
    doba[4] = {at(2004, 3, 5, 6), at(2004, 3, 6, 7), 0};
    const QVariantMap karta{{"Ryczalt", 3000}};
    // A line holds a leading 1, the code, the text and the employee's name. The texts are compared
    // in full, as the user reads them, so a change of wording has to be made here as well.
    const struct {
        const char* name;
        std::vector<DzienKalendarza> dni;
        QVariantMap wiersz;
        Krok krok;
        const char* linia;
        // Just one of these problems sets the amount to 0: a calendar with no working day. In the
        // others the 3000 of the card or of the row stays and the entry is a notice.
        const char* ryczalt;
    } cases[] = {
        {"working days without hours", bezGodzin, {{"LiczbaGodzinPracy", 160}},
            &PayrollRowCalc::CalcStawkaPodstawowy,
            "1|2100|Pracownik nie ma utworzonego kalendarza w bieżącym roku. Kalendarz tworzy "
            "przycisk „Utwórz kalendarz pracownika” na zakładce „Nieobecności” karty otwartej "
            "przyciskiem „Edycja” w Kartoteki › Pracownik, albo pozycja „Kalendarze” menu "
            "podręcznego tej kartoteki.|Nowak Jan",
            "3000.00"},
        {"no working hours", marzec(), {{"LiczbaGodzinPracy", 0}},
            &PayrollRowCalc::CalcStawkaRyczalt,
            "1|2101|Liczba godzin pracy = 0. Sprawdź godziny pracy w kalendarzu pracownika.|Nowak "
            "Jan",
            "3000.00"},
        {"no working days for the basic pay", marzec(), {{"DniPracy", 0}, {"Ryczalt", 3000}},
            &PayrollRowCalc::CalcPlacaPodstawowa,
            "1|2102|Liczba dni pracy = 0. Sprawdź dni pracy w kalendarzu pracownika.|Nowak Jan",
            "3000.00"},
        {"no working day in the calendar", {}, {{"LiczbaGodzinPracy", 160}},
            &PayrollRowCalc::CalcStawkaPodstawowy,
            "1|2105|Liczba dni pracy = 0. Sprawdź dni pracy w kalendarzu pracownika.|Nowak Jan",
            "0"},
        {"a record over a day", doba, {{"LiczbaGodzinPracy", 160}},
            &PayrollRowCalc::CalcStawkaPodstawowy,
            "1|2106|Pracownik ma niepoprawną liczbę godzin pracy w dniu 05-03-2004|Nowak Jan",
            "3000.00"},
    };
    std::vector<qint64> wiersze;
    for (const auto& c : cases)
        wiersze.push_back(wiersz(zatrudniony(QDate(2000, 1, 1), c.dni, karta), c.wiersz));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        PayrollRowCalc& r = otworz(wiersze[i]);
        (r.*cases[i].krok)();
        // The list has to hold exactly this one line, so a step that reports twice fails too.
        EXPECT_EQ(linie(), QStringList{QString::fromUtf8(cases[i].linia)});
        EXPECT_EQ(kwota("Ryczalt"), zl(cases[i].ryczalt));
        r.Anuluj();
    }

    // Without an employee nothing is said about the hours.
    PayrollRowCalc& r = otworz(wiersz(0, {{"LiczbaGodzinPracy", 0}, {"ALGORYTM", 2}}));
    r.CalcRoboGodzina();
    r.CalcStawkaPodstawowy();
    EXPECT_EQ(kody(), QList<int>{2105});
    r.Anuluj();
}

// A calendar record that cannot be read: the rate is the card's whole rate
// and the step ends with the reading's error.
// Inside one transaction (a month's run) the calendar read for a period is
// kept: a day changed in that transaction must count at the next pass.
TEST_F(BasicPayTest, ACalendarChangedInTheSameTransactionIsReadAgain)
{
    const qint64 p = zatrudniony(QDate(2000, 1, 1), marzec21());
    // Opened before the first pass so that both passes and the update between them share one
    // transaction; a calendar kept from the first pass would be at hand for the second.
    db::Transaction transaction(*yd);
    PayrollRowCalc& r = otworz(wiersz(p));
    r.CalcDniGodzinyPracy();
    EXPECT_EQ(pole("DniPracy"), 21);
    // Turns the 31st, a free day in this calendar, into a working day from 08:00 to 16:00. The
    // record is found by its midnight start, and the count has to rise from 21 to 22.
    yd->execSql(QStringLiteral("UPDATE \"f0007Y&D\" SET TypDnia = 0, TimeIn = :od, TimeOut = :do "
                               "WHERE IDPracownika = :p AND TimeIn = :dzien"),
        {{QStringLiteral("od"), at(2004, 3, 31, 8)}, {QStringLiteral("do"), at(2004, 3, 31, 16)},
            {QStringLiteral("p"), p}, {QStringLiteral("dzien"), at(2004, 3, 31)}},
        firm);
    r.CalcDniGodzinyPracy();
    EXPECT_EQ(pole("DniPracy"), 22);
    r.Anuluj();
}

TEST_F(BasicPayTest, AnUnreadableCalendarLeavesTheFullRateAndStopsTheStep)
{
    // Hired on the 11th, so with a readable calendar the rate would be prorated to 3000 / 184 ×
    // 120 = 1956.52. The 3000.00 expected below therefore shows that the full rate is what remains
    // when the reading fails.
    const qint64 p = zatrudniony(QDate(2004, 3, 11), marzec(), {{"Ryczalt", 3000}});
    // A further record on the 31st that has a start but no end, which the reading of the calendar
    // refuses.
    addFirmRow(QStringLiteral("f0007Y&D"),
        {{"IDPracownika", p}, {"TimeIn", at(2004, 3, 31, 20)}, {"TypDnia", 0}});
    PayrollRowCalc& r = otworz(wiersz(p, {{"LiczbaGodzinPracy", 112}}));
    QString blad;
    // If nothing is thrown, blad stays empty and the comparison after the block fails, so the
    // missing exception does not go unnoticed.
    try {
        r.CalcStawkaPodstawowy();
    } catch (const sys::Error& e) {
        blad = e.message();
    }
    EXPECT_EQ(blad, QStringLiteral("Nieprawidłowa data dnia kalendarza."));
    EXPECT_EQ(kwota("Ryczalt"), zl("3000.00"));
    r.Anuluj();
}

TEST_F(BasicPayTest, AnAmountOutOfRangeShowsTheRateStepsMessageAndTheChainGoesOn)
{
    // The card's rate at twice the time, or its hourly rate times the hours,
    // is more than an amount can hold.
    const struct {
        // The card's amount of 900 000 000 000 000 can be held by itself and overflows only when
        // doubled by the fraction 2.0; the hourly rate does so when multiplied by 1000 hours. The
        // hourly step has its own wording, so the expected texts cannot be shared.
        const char* name;
        QVariantMap karta;
        int algorytm;
        const char* komunikat;
    } cases[] = {
        {"monthly", {{"Ryczalt", 900000000000000.0}}, 0,
            "Bład obliczeń. Sprawdź poprawność wprowadzonych danych."},
        {"lump sum", {{"Ryczalt", 900000000000000.0}}, 1,
            "Bład obliczeń. Sprawdź poprawność wprowadzonych danych."},
        {"hourly", {{"StawkaGodz", 1000000000000.0}}, 2,
            "Błąd obliczeń. Sprawdź poprawność wprowadzonych danych."},
    };
    std::vector<qint64> wiersze;
    for (const auto& c : cases)
        wiersze.push_back(wiersz(zatrudniony(QDate(2000, 1, 1), marzec(), c.karta),
            {{"ALGORYTM", c.algorytm}, {"LiczbaGodzinPracy", 1000}}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        PayrollRowCalc& r = otworz(wiersze[i], P::DniPracy, 2.0);
        QStringList bledy;
        // Takes the place of the message box: the kind has to be an error, and the texts are
        // collected to show that exactly one appears.
        r.PokazKomunikat = [&](PayrollRowCalc::RodzajKomunikatu rodzaj, const QString& tekst) {
            EXPECT_EQ(rodzaj, PayrollRowCalc::RodzajKomunikatu::Blad);
            bledy << tekst;
        };
        // The chain goes on after the rate; stopped after its next step.
        QStringList kroki;
        // Lets a step start the ones after it. The callback below switches this off at the second
        // step reported, because the rest of the chain is of no interest here and would need more
        // data.
        r.AutomatyczneNaliczanie = true;
        r.onKrok = [&](PayrollRowCalc::Krok k) {
            kroki << PayrollRowCalc::NazwaKroku(k);
            r.AutomatyczneNaliczanie = kroki.size() < 2;
        };
        const int algorytm = cases[i].algorytm;
        (r
            .*(algorytm == 2        ? &PayrollRowCalc::CalcRoboGodzina
                    : algorytm == 1 ? &PayrollRowCalc::CalcStawkaRyczalt
                                    : &PayrollRowCalc::CalcStawkaPodstawowy))();
        // The callback refers to a list local to this pass, so it is removed before that list
        // goes.
        r.onKrok = nullptr;
        // Index 1 is the step after the rate. Reading it with value() yields an empty text if the
        // chain stopped early, so the test fails and does not read past the end.
        EXPECT_EQ(kroki.value(1), QStringLiteral("CalcNocne"));
        EXPECT_EQ(bledy, QStringList{QString::fromUtf8(cases[i].komunikat)});
        r.Anuluj();
    }
}

TEST_F(BasicPayTest, OvertimeBasicPayAndGrossSums)
{
    // The basic pay is 3000 / 21 × 20 + 55.575 = 2912.72, as one of the 21 days was unpaid leave.
    // The gross adds 100 + 200 + 50 + 25 = 375 and comes to 3287.72.
    const QVariantMap wspolne{{"ALGORYTM", 0}, {"Ryczalt", 3000}, {"DniPracy", 21},
        {"DniUrlopuBezp", 1}, {"RoboGodzina", 12.35}, {"Nadliczbowe50Ilosc", 3},
        {"PlacaPodstawowa50", 100}, {"Premia", 200}, {"DodatekDoZUS", 50}, {"Dodatki", 25}};
    // 20 days of 3000 / 21 and the overtime 55.575, less what the first
    // additional list paid; the full month 3000 + 55.575 rounds to 3055.58.
    const struct {
        const char* name;
        // What the first additional list already paid for overtime is taken off both the pay and
        // the full month's pay: 3055.575 − 5.575 = 3050.00.
        double dodatNadliczb1;
        const char* placaPodstawowa;
        const char* placaPelna;
        const char* brutto;
        const char* placaPelnaBrutto;
    } cases[] = {
        {"overtime paid with the basic pay", 0, "2912.72", "3055.575", "3287.72", "3430.58"},
        {"part paid on the first additional list", 5.575, "2907.14", "3050.00", "3282.14",
            "3425.00"},
    };
    std::vector<qint64> wiersze;
    for (const auto& c : cases) {
        QVariantMap m = wspolne;
        m.insert(QStringLiteral("DodatNadliczb1"), c.dodatNadliczb1);
        wiersze.push_back(wiersz(pracownik(QDate(2000, 1, 1)), m));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        PayrollRowCalc& r = otworz(wiersze[i]);
        // Overtime runs first because the basic pay takes its total from it. The amount keeps four
        // decimals, 55.5750; rounding it to 55.58 here would carry an error into the sums that
        // follow.
        r.CalcNadliczbowe();
        EXPECT_EQ(kwota("Nadliczbowe50"), zl("55.5750"));
        EXPECT_EQ(sys::Currency::fromLongDouble(r.Sumy.Nadliczboweall), zl("55.5750"));
        r.CalcPlacaPodstawowa();
        EXPECT_EQ(kwota("PlacaPodstawowa"), zl(c.placaPodstawowa));
        // Checked before CalcBrutto, which adds the 375 to this same member. Afterwards it holds
        // the full month's gross, 3430.58.
        EXPECT_EQ(sys::Currency::fromLongDouble(r.PlacaPelnaAll), zl(c.placaPelna));
        r.CalcBrutto();
        EXPECT_EQ(sys::Currency::fromLongDouble(r.Sumy.Bruttoall), zl(c.brutto));
        EXPECT_EQ(sys::Currency::fromLongDouble(r.PlacaPelnaAll), zl(c.placaPelnaBrutto));
        EXPECT_TRUE(linie().isEmpty());
        r.Anuluj();
    }
}

TEST_F(BasicPayTest, LockedAmountsStay)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    // The stored amounts 1234.56, 99 and 1 differ from what the steps would compute, so a kept
    // value can be told from a new one. From the rate of 10, overtime is 10 × 1.5 × 2 = 30 and 10
    // × 2 × 1 = 20.
    const QVariantMap wiersz0{{"ALGORYTM", 0}, {"Ryczalt", 3000}, {"DniPracy", 20},
        {"PlacaPodstawowa", 1234.56}, {"RoboGodzina", 10}, {"Nadliczbowe50Ilosc", 2},
        {"Nadliczbowe100Ilosc", 1}, {"Nadliczbowe50", 99}, {"Nadliczbowe100", 1}, {"Nocne", 10},
        {"PlacaPodstawowa50", 10000}, {"PrzychodZUS", 10000}};

    // Overtime: each lock keeps its own amount; the total takes them as they are.
    const struct {
        std::initializer_list<int> blokady;
        const char* nadliczbowe50;
        const char* nadliczbowe100;
        const char* razem;
    } nadgodziny[] = {
        {{}, "30", "20", "60"},
        {{121}, "99", "20", "129"},
        {{122}, "30", "1", "41"},
        {{121, 122}, "99", "1", "110"},
    };
    for (const auto& c : nadgodziny) {
        SCOPED_TRACE(c.razem);
        PayrollRowCalc& r = otworz(wiersz(p, wiersz0));
        zablokuj(c.blokady);
        r.CalcNadliczbowe();
        EXPECT_EQ(kwota("Nadliczbowe50"), zl(c.nadliczbowe50));
        EXPECT_EQ(kwota("Nadliczbowe100"), zl(c.nadliczbowe100));
        EXPECT_EQ(sys::Currency::fromLongDouble(r.Sumy.Nadliczboweall), zl(c.razem));
        r.Anuluj();
    }

    // Basic pay: locked, it is the full month's pay for the three algorithms.
    const struct {
        int algorytm;
        bool zablokowana;
        const char* placa;
        const char* pelna;
    } place[] = {
        {0, true, "1234.56", "1234.56"},
        {2, true, "1234.56", "1234.56"},
        {3, true, "1234.56", "0"},
        {3, false, "1234.56", "0"},
        {1, false, "3000.00", "3000.00"},
    };
    for (const auto& c : place) {
        SCOPED_TRACE(testing::Message() << c.algorytm << (c.zablokowana ? " locked" : ""));
        QVariantMap m = wiersz0;
        m.insert(QStringLiteral("ALGORYTM"), c.algorytm);
        // Zero days would bring entry 2102 under a known algorithm. The empty report checked below
        // thus proves that the unknown one never gets as far as that check.
        m.insert(QStringLiteral("DniPracy"), c.algorytm == 3 ? 0 : 20);
        otworz(wiersz(p, m));
        if (c.zablokowana)
            zablokuj({101});
        // A value no case expects, so the step has to write the full pay itself, the 0 of the
        // unknown algorithm included.
        calc->PlacaPelnaAll = 42;
        calc->CalcPlacaPodstawowa();
        EXPECT_EQ(kwota("PlacaPodstawowa"), zl(c.placa));
        EXPECT_EQ(sys::Currency::fromLongDouble(calc->PlacaPelnaAll), zl(c.pelna));
        EXPECT_TRUE(linie().isEmpty()) << "an unknown algorithm computes nothing";
        calc->Anuluj();
    }

    // The 50 % costs: a locked amount is the user's and stays; without the
    // lock it is computed.
    for (bool zablokowane : {true, false}) {
        SCOPED_TRACE(zablokowane);
        PayrollRowCalc& k = otworz(wiersz(p, wiersz0));
        // 777.77 is neither zero nor the computed 4314.50, so the outcome shows clearly whether
        // the lock was respected.
        k.tblEtaty().fieldByName(QStringLiteral("KosztyUzysku50%")).setAsFloat(777.77);
        if (zablokowane)
            zablokuj({105});
        k.Sumy.SumaZUSPracownika = 1371;
        k.Koszty50Wykorzystane = 0;
        k.CalcKosztyUzysku50();
        EXPECT_EQ(kwota("KosztyUzysku50%"), zl(zablokowane ? "777.77" : "4314.50"));
        k.Anuluj();
    }
}

// The editor's pay edits: leaving one sets the 50 % costs and the basic pay,
// a typed basic pay is locked, and a locked 50 % cost is kept.
TEST_F(BasicPayTest, LeavingThePayEdits)
{
    const qint64 id = wiersz(zatrudniony(QDate(2000, 1, 1), marzec(), {{"Ryczalt", 2300}}),
        {{"ALGORYTM", 0}, {"Ryczalt", 2300}, {"PlacaPodstawowa", 0}, {"PlacaPodstawowa50", 10000},
            {"PrzychodZUS", 10000}});
    createCatalogue();
    const ui::FormPtr<TfrmEditEtat> forma = ui::makeForm<TfrmEditEtat>();
    TfrmEditEtat* f = forma.get();
    PayrollRowCalc& r = f->calc();
    // Opens the row through the form's own calculator, without showing the window. The helpers
    // that read the fixture's calculator would look at another object, which is why a local pole
    // is defined below.
    ASSERT_TRUE(r.EditEtat(int(id)));
    // Switched off so that leaving an edit runs just the steps of that edit and not the chain
    // behind them, which could change the amounts being checked.
    r.AutomatyczneNaliczanie = false;
    r.WymiarEtatuCache = 1;
    r.Sumy.SumaZUSPracownika = 1371;
    r.Koszty50Wykorzystane = 0;
    const auto pole = [&r](const char* nazwa) -> db::Field& {
        return r.tblEtaty().fieldByName(QLatin1String(nazwa));
    };
    // Plays a visit to an edit: focus in, a change, focus out. The change has to happen between
    // the two events, since the exit locks the pay only if it differs from what was there on
    // entry. sendEvent returns after the handlers have run, so the results can be read at once.
    const auto opusc = [f](const char* edycja, const std::function<void()>& wpisz) {
        QWidget* w = f->edit(QLatin1String(edycja));
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
        wpisz();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    };
    QCheckBox* placaZablokowana = f->lockBox(QStringLiteral("chbPlacaPodstawowa"));

    // Entered without a basic pay: it is computed; left unchanged: not locked.
    opusc("dbePlacaPodstaw50", [] {});
    EXPECT_EQ(pole("PlacaPodstawowa").asCurrency(), zl("2300.00"));
    EXPECT_EQ(pole("KosztyUzysku50%").asCurrency(), zl("4314.50"));
    EXPECT_FALSE(placaZablokowana->isChecked());

    // With the lock set, leaving the bonus edit must not bring back the computed 4314.50; the 1000
    // written during the visit stays.
    f->lockBox(QStringLiteral("chbKosztyUzk50"))->setChecked(true);
    opusc("dbePremia", [&] { pole("KosztyUzysku50%").setAsFloat(1000); });
    EXPECT_EQ(pole("KosztyUzysku50%").asCurrency(), zl("1000.00"));

    // A typed basic pay locks itself: the box is ticked and offset 101 of the working options
    // becomes '1'. The locked 5000 is then also the full month's pay.
    opusc("dbePlacaPodstaw", [&] { pole("PlacaPodstawowa").setAsFloat(5000); });
    EXPECT_TRUE(placaZablokowana->isChecked());
    EXPECT_EQ(r.Opcje.OpcjeRobocze.at(101), QLatin1Char('1'));
    EXPECT_EQ(pole("PlacaPodstawowa").asCurrency(), zl("5000.00"));
    EXPECT_EQ(sys::Currency::fromLongDouble(r.PlacaPelnaAll), zl("5000.00"));
    r.Anuluj();
}

TEST_F(BasicPayTest, TheEditorTakesTheFirmsProrationChoice)
{
    createCatalogue();
    // Restores the global options when the test ends, on a failure too, so the proration chosen
    // here does not reach other tests.
    const QScopedValueRollback<FirmOptions> opcjeFirmy(CurrentFirmOptions);
    CurrentFirmOptions = FirmOptions();
    // Each check creates a form of its own, since the options are taken over when the form is
    // made. With default options the proration goes by working days.
    EXPECT_EQ(ui::makeForm<TfrmEditEtat>()->calc().Proporcja, P::DniPracy);
    EXPECT_FALSE(ui::makeForm<TfrmEditEtat>()->calc().UjawnijObliczeniaChorobowe);
    // The choice comes from the options alone, whatever window is open.
    CurrentFirmOptions.rdbZwoln1_30 = true;
    CurrentFirmOptions.chbUjawnijOblczeniaChorobowe = true;
    EXPECT_EQ(ui::makeForm<TfrmEditEtat>()->calc().Proporcja, P::Jedna30);
    EXPECT_TRUE(ui::makeForm<TfrmEditEtat>()->calc().UjawnijObliczeniaChorobowe);
}

} // namespace
