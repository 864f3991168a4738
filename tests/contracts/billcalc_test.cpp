/*
 * Checks the calculation of a contractor's bill against amounts worked out by hand, from
 * contributions, costs and tax down to the payout, and also what saving a bill does to other rows
 * of the database. A test first makes a firm for a working year and month, then opens a new bill
 * on a contract, writes the input fields and lets calc compute; the results are read back from
 * fields of the same bill. After writing fields the tests call SetZusType, Recalculate or a
 * narrower step such as CalcPayout to bring the amounts up to date. The order matters, since
 * several helpers take the person from the open bill.
 */
#include "tests/contracts/billtest.h"

#include "common/globvar.h"
#include "data/funduszpracy.h"
#include "hr/opcje.h"
#include "platform/sys/error.h"

#include <functional>
#include <utility>
#include <vector>

using billtest::zl;

namespace {

// Option texts are addressed by position, so the result starts as a full blank text and only the
// listed positions are switched on; a contract given such a text has no other option set.
QString flags(std::initializer_list<int> set)
{
    QString text = BlankOptions();
    for (int position : set)
        SetOption(text, position, true);
    return text;
}

// Adds shorthand for the inputs that recur in the tests below. makeFirm has to run before these
// helpers, as they work on its firm, and billOn or newBill before those that need person().
class BillCalcTest : public billtest::BillTest {
protected:
    // A bill of a contract of the working month dated `date`, with the
    // contract's `more` columns.
    BillCalc& billOn(const QDate& date, const QVariantMap& more = {},
        const test::Contractor& who = {}, sys::Currency billsSum = {})
    {
        // DataDo goes in last and so replaces one passed in `more`: the contract ends on the very
        // day the bill is dated. A test that later moves the bill past that day needs a contract
        // of its own.
        QVariantMap columns = more;
        columns.insert(QStringLiteral("DataDo"), date);
        return newBill(firm->addContract(contractor(who), columns), billsSum);
    }

    // Income, costs typed by hand and the tax rate of the bill.
    void typed(double income, double costs, double rate)
    {
        // CzyKosztZReki marks the costs as typed, which keeps the calculation from replacing them
        // with a percentage of the income.
        f("Przychod").setAsCurrency(zl(income));
        f("CzyKosztZReki").setAsBoolean(true);
        f("Koszty").setAsCurrency(zl(costs));
        f("StawkaPodatku").setAsFloat(rate);
    }

    // Sets the input only; the dependent amounts are brought up to date by the calculation the
    // test calls next.
    void income(double amount) { f("Przychod").setAsCurrency(zl(amount)); }

    // An earlier bill of the same person, on a contract of its own.
    void earlierBill(const QDate& date, const QVariantMap& values)
    {
        // Pracownik and DataRachunku are inserted over `values`, so the row belongs to the person
        // of the open bill whatever the caller passed. Its contract is separate, which leaves the
        // open bill's contract without further bills.
        QVariantMap row = values;
        row.insert(QStringLiteral("Pracownik"), person());
        row.insert(QStringLiteral("DataRachunku"), date);
        firm->addBill(firm->addContract(person()), row);
    }

    // Read from the current bill at the moment of the call, so it follows the latest billOn or
    // newBill.
    int person() { return f("Pracownik").asInteger(); }

    // A payroll row of 3000.00 of the same person on a list issued in the
    // month of `date`: with it the month's base reaches the minimum wage, so
    // a bill of the month pays the Labour Fund.
    void employedInMonthOf(const QDate& date)
    {
        // The list carries the issue date and the row the person's base; both are needed for the
        // amount to count in that month. With a bill of 1000.00 the Labour Fund is then 2.45 % of
        // the bill alone, 24.50.
        firm->addPayrollList(date.year(), date.month(), date);
        firm->addPayrollRow(
            person(), date.year(), date.month(), {{QStringLiteral("PrzychodZUS"), 3000}});
    }
};

// One row of the table below: `run` builds the bill and calculates it in a firm made for `year`
// and `month`, then the fields in `expected` are compared. Fields left out of `expected` are not
// checked.
struct Example {
    const char* name;
    int year;
    int month;
    std::function<void()> run;
    std::vector<std::pair<const char*, double>> expected;
};

// Every worked example of the bill calculation, to the grosz.
TEST_F(BillCalcTest, WorkedExamplesToTheGrosz)
{
    // Captured by reference in the lambdas, which is sound because they run inside this same test.
    const QDate march2018(2018, 3, 31);
    const Example examples[] = {
        {"health collected up to the tax (position 24 '0')", 2018, 3,
            [&] {
                // Income less costs is 250.00, and 20 % of it is a tax of 50.00. Health is 9 % of
                // 863.33, that is 77.70, but only 50.00 is collected since the tax allows no more.
                // All of it is deducted, so no tax is left; the net still loses the full 77.70,
                // which gives 785.63.
                billOn(march2018);
                typed(863.33, 613.33, 20);
                calc->SetZusType(0);
            },
            {{"PodstawaKCH", 863.33}, {"KwotaKCH", 77.70}, {"PodatekPrzedOdliczeniami", 50.00},
                {"SkladkaPobrana", 50.00}, {"SkladkaOdliczona", 50.00}, {"SkladkaPotrZWyn", 0},
                {"Podatek", 0}, {"Netto", 785.63}}},
        {"health not capped (position 24 '1')", 2018, 3,
            [&] {
                // Same figures without the cap: 77.70 is collected, the deduction still stops at
                // the tax of 50.00, and the remaining 27.70 comes out of the pay. The box is
                // switched before SetZusType because that call does the calculation.
                billOn(march2018);
                typed(863.33, 613.33, 20);
                calc->boxes.kchDoZaliczki = false;
                calc->SetZusType(0);
            },
            {{"KwotaKCH", 77.70}, {"SkladkaPobrana", 77.70}, {"SkladkaOdliczona", 50.00},
                {"SkladkaPotrZWyn", 27.70}, {"Podatek", 0}, {"Netto", 785.63}}},
        {"deduction limited to 7.75 % of the base (66.91)", 2018, 3,
            [&] {
                // Here the tax of 100.00 has room for the whole 77.70, so the other limit decides:
                // 7.75 % of 863.33 is 66.91. The tax is 100.00 - 66.91 = 33.09, rounded to 33, and
                // 77.70 - 66.91 = 10.79 is taken from the pay.
                billOn(march2018);
                typed(863.33, 363.33, 20);
                calc->SetZusType(0);
            },
            {{"PodatekPrzedOdliczeniami", 100.00}, {"SkladkaPobrana", 77.70},
                {"SkladkaOdliczona", 66.91}, {"SkladkaPotrZWyn", 10.79}, {"Podatek", 33}}},
        {"new bill takes what is left of the contract (400)", 2018, 3,
            [&] {
                // No calculation is called: the income is already filled in when the bill is
                // prepared, as 1000 of the contract less 600 billed earlier.
                billOn(march2018, {{QStringLiteral("Przychod"), 1000}}, {}, zl(600));
            },
            {{"Przychod", 400}}},
        {"periodic bill takes its amount whatever was billed (250)", 2018, 3,
            [&] {
                // With coCykliczny set, the amount comes from CyklikaRachunku; the same contract
                // without it would offer 1000 - 600 = 400.
                billOn(march2018,
                    {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("CyklikaRachunku"), 250},
                        {QStringLiteral("OpcjeZlec"), flags({1, 5, coCykliczny})}},
                    {}, zl(600));
            },
            {{"Przychod", 250}}},
        {"top-up to the minimum hourly rate (130.00), then added (1300.00)", 2017, 1,
            [&] {
                // 100 hours at 13.00 make 1300, and 1170 falls short by 130. Once the top-up is
                // added to the income, nothing is missing, so the second CalcTopUp returns false
                // and sets the field back to 0 instead of leaving the old 130 to be added twice.
                billOn(QDate(2017, 1, 1));
                f("LiczbaWykonanychGodzin").setAsFloat(100);
                f("StawkaGodzinowa").setAsFloat(13.0);
                income(1170);
                EXPECT_TRUE(calc->CalcTopUp());
                EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(130));
                calc->AddTopUpToIncome();
                EXPECT_FALSE(calc->CalcTopUp());
            },
            {{"Przychod", 1300}, {"UzupelDoMinStawkiGodz", 0}}},
        {"62-year-old man pays FP and FGŚP on 2009-06-30", 2009, 6,
            [&] {
                // The payroll row lifts the month to the minimum wage, so the Labour Fund is due
                // unless an exemption applies. FGŚP of 1.00 is 0.1 % of the income.
                billOn(QDate(2009, 6, 30), {}, {.dataUrodzenia = QDate(1947, 1, 15)});
                employedInMonthOf(QDate(2009, 6, 30));
                income(1000);
                calc->SetZusType(1);
            },
            {{"KwotaFP", 24.50}, {"KwotaFG", 1.00}}},
        {"62-year-old man pays neither on 2009-07-01", 2009, 7,
            [&] {
                // The same man one day later. FGŚP does not wait for the minimum wage, so its 0
                // shows the exemption by age; the pension contribution of 97.60, 9.76 % of 1000,
                // shows that the bill is still subject to ZUS.
                billOn(QDate(2009, 7, 1), {}, {.dataUrodzenia = QDate(1947, 1, 15)});
                income(1000);
                calc->SetZusType(1);
            },
            {{"KwotaFP", 0}, {"KwotaFG", 0}, {"KwotaEmerPrac", 97.60}}},
        {"56-year-old woman pays neither on 2009-07-01", 2009, 7,
            [&] {
                // Six years younger than the man above and exempt as well, so the age limit
                // depends on the sex on the contractor's card.
                billOn(QDate(2009, 7, 1), {},
                    {.mezczyzna = false, .dataUrodzenia = QDate(1953, 1, 15)});
                income(1000);
                calc->SetZusType(1);
            },
            {{"KwotaFP", 0}, {"KwotaFG", 0}}},
        {"FEP charged for an exempt person from 2010-01-01", 2010, 1,
            [&] {
                // The exemption from the other two funds does not reach FEP. Its rate comes from
                // the year's rate set, which therefore has to be chosen before SetZusType; 1.5 %
                // of 1000 is 15.00.
                billOn(QDate(2010, 1, 1), {{QStringLiteral("OpcjeZlec"), flags({1, 5, coFep})}},
                    {.dataUrodzenia = QDate(1947, 1, 15)});
                income(1000);
                EXPECT_TRUE(calc->ChooseRateSet(firm->year(2010).rateSet));
                calc->SetZusType(1);
            },
            {{"KwotaFP", 0}, {"KwotaFG", 0}, {"KwotaFEP", 15.00}}},
        {"no FEP on 2009-12-31", 2009, 12,
            [&] {
                // Both the contract option and a rate of 1.5 are in place, so only the date keeps
                // FEP at 0 on the last day before it starts.
                billOn(QDate(2009, 12, 31), {{QStringLiteral("OpcjeZlec"), flags({1, 5, coFep})}});
                employedInMonthOf(QDate(2009, 12, 31));
                f("StopaFEP").setAsFloat(1.5);
                income(1000);
                calc->SetZusType(1);
            },
            {{"KwotaFEP", 0}, {"KwotaFP", 24.50}}},
        {"no birth date: no exemption", 2009, 7,
            [&] {
                // Same day as the exempt man of 62, but with an empty birth date no age can be
                // established and both funds are charged in full.
                billOn(QDate(2009, 7, 1), {}, {.dataUrodzenia = QDate()});
                employedInMonthOf(QDate(2009, 7, 1));
                income(1000);
                calc->SetZusType(1);
            },
            {{"KwotaFP", 24.50}, {"KwotaFG", 1.00}}},
        {"type 5 cap reached: costs 0", 2013, 3,
            [&] {
                // The earlier bill has used exactly the 42764 that 2013 allows, so there is no
                // room for costs, although 50 % of the income would be 500.
                billOn(QDate(2013, 3, 1), {{QStringLiteral("TypUmowy"), 5}});
                earlierBill(QDate(2013, 1, 10), {{QStringLiteral("Koszty"), 42764}});
                income(1000);
                calc->SetZusType(0);
            },
            {{"Koszty", 0}}},
        {"type 5 cap exceeded: still 0, never negative", 2013, 3,
            [&] {
                // The room would come out as 42764 - 50000 = -7236; negative costs would raise the
                // taxed income above what was earned, hence the floor of 0.
                billOn(QDate(2013, 3, 1), {{QStringLiteral("TypUmowy"), 5}});
                earlierBill(QDate(2013, 1, 10), {{QStringLiteral("Koszty"), 50000}});
                income(1000);
                calc->SetZusType(0);
            },
            {{"Koszty", 0}}},
        {"type 5 with room left: 50 % up to the room", 2013, 3,
            [&] {
                // 42764 - 42600 leaves 164, less than the 500 that 50 % of the income would give,
                // so the smaller amount is taken.
                billOn(QDate(2013, 3, 1), {{QStringLiteral("TypUmowy"), 5}});
                earlierBill(QDate(2013, 1, 10), {{QStringLiteral("Koszty"), 42600}});
                income(1000);
                calc->SetZusType(0);
            },
            {{"Koszty", 164}}},
        {"type 5 without the new costs method: 50 % without a cap", 2013, 3,
            [&] {
                // Switched off before the bill is prepared. The loop below puts the firm options
                // back to their defaults ahead of the next example, so the change does not leak.
                CurrentFirmOptions.cbxZleceniaKosztyNew = false;
                billOn(QDate(2013, 3, 1), {{QStringLiteral("TypUmowy"), 5}});
                earlierBill(QDate(2013, 1, 10), {{QStringLiteral("Koszty"), 50000}});
                income(1000);
                calc->SetZusType(0);
            },
            {{"Koszty", 500}}},
        {"type 0 is never capped", 2013, 3,
            [&] {
                // The same 50000 of earlier costs has no effect on a contract of type 0, which
                // takes its 20 % of 1000.
                billOn(QDate(2013, 3, 1));
                earlierBill(QDate(2013, 1, 10), {{QStringLiteral("Koszty"), 50000}});
                income(1000);
                calc->SetZusType(0);
            },
            {{"Koszty", 200}}},
        {"a contract of value 0 with earlier bills starts at 0", 2018, 3,
            [&] { billOn(march2018, {}, {}, zl(500)); }, {{"Przychod", 0}}},
    };
    // Every example starts from default options and a newly made firm, so bills and payroll rows
    // of one cannot count in the sums of the next. Expected amounts pass through zl() and are
    // compared as currency, not as floating-point numbers.
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        CurrentFirmOptions = FirmOptions();
        makeFirm(e.year, e.month);
        e.run();
        for (const auto& [field, value] : e.expected)
            EXPECT_EQ(money(field), zl(value)) << field;
    }
}

// With no contributions to subtract first, the costs are 20 % of the full 1000, or 200; the next
// test has the same income subject to ZUS and gets 172.58.
TEST_F(BillCalcTest, NotSubjectToZusChargesNoContributionAndCostsTakeTheWholeIncome)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    income(1000);
    calc->SetZusType(0);
    for (const char* name :
        {"KwotaEmerPrac", "KwotaRentPrac", "KwotaChroPrac", "KwotaEmerPracod", "KwotaRentPracod",
            "KwotaWypadPracod", "KwotaFP", "KwotaFG", "KwotaFEP", "SumaZUS", "SkladkaZUS", "ZUS"})
        EXPECT_EQ(money(name), zl(0)) << name;
    EXPECT_EQ(money("Koszty"), zl(200));
}

// A whole bill of 2018 by hand: contributions 9.76 + 1.5 + 2.45 % of 1000
// (no Labour Fund below the minimum wage of 2100.00),
// costs 20 % of the rest, tax 18 % in whole złoty, health 9 % of the rest,
// 7.75 % deducted.
TEST_F(BillCalcTest, FullBillOf2018MatchesTheHandCalculation)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    income(1000);
    calc->SetZusType(1);
    // 1000 - 137.10 leaves 862.90. Costs are 172.58, and the rest of 690.32 is rounded to 690; 18
    // % of it is 124.20. Health is 77.66, of which 7.75 % of the base, 66.87, is deducted: 124.20
    // - 66.87 = 57.33, rounded to 57. The net of 728.24 is paid out whole, with nothing
    // transferred.
    const std::pair<const char*, double> expected[]
        = {{"PrzychodEmerytRentowo", 1000}, {"KwotaEmerPrac", 97.60}, {"KwotaRentPrac", 15.00},
            {"KwotaChroPrac", 24.50}, {"SkladkaZUS", 137.10}, {"KwotaEmerPracod", 97.60},
            {"KwotaRentPracod", 65.00}, {"KwotaWypadPracod", 18.00}, {"KwotaFP", 0},
            {"KwotaFG", 1.00}, {"SumaZUS", 137.10 + 180.60 + 1.00}, {"Koszty", 172.58},
            {"Dochod", 690}, {"PodatekPrzedOdliczeniami", 124.20}, {"PodstawaKCH", 862.90},
            {"KwotaKCH", 77.66}, {"SkladkaOdliczona", 66.87}, {"SkladkaPotrZWyn", 10.79},
            {"Podatek", 57}, {"Netto", 1000 - 137.10 - 57 - 77.66},
            {"Wyplata", 1000 - 137.10 - 57 - 77.66}, {"Przelew", 0}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(money(field), zl(value)) << field;
    // The payer's part is 97.60 + 65.00 + 18.00; the funds stay outside it, as the 1.00 of FGŚP is
    // added separately in SumaZUS.
    EXPECT_EQ(calc->SkladkaPracodawcy(), zl(180.60));
}

TEST_F(BillCalcTest, PensionBaseStopsAtTheYearlyCapCountingBillsAndPayrollRowsOnce)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    // January's rows on two lists of that month, and a bill of 1 January.
    firm->addPayrollList(2018, 1, QDate(2018, 1, 31));
    // Two lists of one month would double the row's 100000 if rows were joined to lists without
    // care; the base expected below is 100000 + 3000.
    firm->addPayrollList(2018, 1, QDate(2018, 2, 5));
    firm->addPayrollRow(person(), 2018, 1, {{QStringLiteral("PrzychodZUSEmer"), 100000}});
    earlierBill(QDate(2018, 1, 1), {{QStringLiteral("PrzychodEmerytRentowo"), 3000}});
    // A list issued after the bill's date does not count.
    firm->addPayrollList(2018, 4, QDate(2018, 4, 30));
    firm->addPayrollRow(person(), 2018, 4, {{QStringLiteral("PrzychodZUSEmer"), 9000}});
    income(50000);
    calc->SetZusType(1);
    EXPECT_EQ(calc->NarastEmerytRentowo(), zl(103000));
    // The room left under the cap of 133290 is 30290, so only that much of the 50000 bears pension
    // and disability contributions. The sickness base has no such limit and keeps the full amount.
    EXPECT_EQ(money("PrzychodEmerytRentowo"), zl(133290 - 103000));
    EXPECT_EQ(money("ZUSNaChorobowe"), zl(50000));

    // Reaching the cap: no pension or disability, the rest on the whole income.
    firm->addPayrollRow(person(), 2018, 2, {{QStringLiteral("PrzychodZUSEmer"), 40000}});
    firm->addPayrollList(2018, 2, QDate(2018, 2, 28));
    employedInMonthOf(QDate(2018, 3, 31));
    // The payroll rows were added after the first calculation, so the change of date is signalled
    // before the bill is calculated again.
    calc->DateChanged();
    income(1000);
    calc->Recalculate(false);
    EXPECT_EQ(money("PrzychodEmerytRentowo"), zl(0));
    EXPECT_EQ(money("KwotaEmerPrac"), zl(0));
    EXPECT_EQ(money("KwotaRentPracod"), zl(0));
    EXPECT_EQ(money("KwotaChroPrac"), zl(24.50));
    EXPECT_EQ(money("KwotaWypadPracod"), zl(18.00));
    EXPECT_EQ(money("KwotaFP"), zl(24.50));
}

// The Labour Fund only where the person's base of the bill's month over the
// payer's titles reaches the minimum wage (2250.00 in 2019); FGŚP on every
// bill subject to ZUS.
TEST_F(BillCalcTest, TheLabourFundOnlyFromTheMinimumWageOverTheMonthsTitles)
{
    const QDate march(2019, 3, 20);
    // `others` adds the person's remaining titles of the month; `fp` and `fg` are what the bill
    // itself must pay. The fund is charged on the bill's own base, not on the sum: 2.45 % of 1000
    // is 24.50 even where the month's titles add up to 2500.
    const struct {
        const char* name;
        double przychod;
        std::function<void()> others;
        double fp;
        double fg;
    } cases[] = {
        {"a bill of 1000.00", 1000, [] {}, 0, 1.00},
        {"a bill of 150.00", 150, [] {}, 0, 0.15},
        {"a bill of 2300.00", 2300, [] {}, 56.35, 2.30},
        {"with a payroll row of 1500.00 on a March list", 1000,
            [&] {
                // Wages of February on a list issued on 5 March: the date of issue decides the
                // month, so 1000 + 1500 = 2500 passes the threshold.
                firm->addPayrollList(2019, 2, QDate(2019, 3, 5));
                firm->addPayrollRow(person(), 2019, 2, {{QStringLiteral("PrzychodZUS"), 1500}});
            },
            24.50, 1.00},
        {"with another bill of 1250.00 in March", 1000,
            [&] {
                // 1000 + 1250 is exactly 2250.00, which proves that reaching the minimum wage is
                // enough. The base of another bill is taken from ZUSNaWypadkowe.
                earlierBill(QDate(2019, 3, 1), {{QStringLiteral("ZUSNaWypadkowe"), 1250}});
            },
            24.50, 1.00},
        {"a row on a February list and a bill of April count not", 1000,
            [&] {
                // Both titles lie just outside March, one on each side, and either would be enough
                // to pass 2250 if it were counted.
                firm->addPayrollList(2019, 1, QDate(2019, 2, 28));
                firm->addPayrollRow(person(), 2019, 1, {{QStringLiteral("PrzychodZUS"), 3000}});
                earlierBill(QDate(2019, 4, 1), {{QStringLiteral("ZUSNaWypadkowe"), 3000}});
            },
            0, 1.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeFirm(2019, 3);
        billOn(march);
        // Has to come after billOn, because person() reads the open bill, and before SetZusType,
        // which sums the month.
        c.others();
        income(c.przychod);
        calc->SetZusType(1);
        EXPECT_EQ(money("KwotaFP"), zl(c.fp));
        EXPECT_EQ(money("KwotaFG"), zl(c.fg));
    }
}

// A bill that lifts the person's month over the minimum wage brings the
// Labour Fund to his payroll row of the month, saved before it without one.
TEST_F(BillCalcTest, ABillOverTheMinimumWageBringsTheLabourFundToTheMonthsPayrollRow)
{
    makeFirm(2019, 3);
    billOn(QDate(2019, 3, 20));
    firm->addPayrollList(2019, 2, QDate(2019, 3, 5));
    // The row as saved while 1000 was the whole month: a fund rate of 2.45 but no contribution,
    // and a sum of 100 without it.
    const int row = firm->addPayrollRow(person(), 2019, 2,
        {{QStringLiteral("PrzychodZUS"), 1000}, {QStringLiteral("ZUSFPp"), 2.45},
            {QStringLiteral("ZUSFP"), 0}, {QStringLiteral("SumaZUS"), 100}});
    // 1500 + 1000 = 2500 passes 2250, so the bill pays 2.45 % of 1500, which is 36.75.
    income(1500);
    calc->SetZusType(1);
    EXPECT_EQ(money("KwotaFP"), zl(36.75));
    // Calculating touches only the bill; it is after Save that the payroll row is expected to hold
    // 24.50, with its sum raised by the same amount.
    ASSERT_TRUE(calc->Save());
    // Reads the database directly, so the check sees what was stored. A column name cannot be
    // bound as a parameter and is put into the text; the id is bound.
    const auto stored = [&](const char* column) {
        return zl(firm->session()
                      .scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                                  .arg(QLatin1String(column)),
                          {{QStringLiteral("id"), row}}, firm->firm())
                      .toDouble());
    };
    EXPECT_EQ(stored("ZUSFP"), zl(24.50));
    EXPECT_EQ(stored("SumaZUS"), zl(124.50));
}

// The month's other titles follow a bill saved, deleted or moved to another
// month, each title deciding as a payroll row does: a row worked for part of
// the month counts its base as for the whole month (half the working days
// sick here: 1200.00 counts 2400.00, over the minimum wage of 2250.00 alone).
// A March list's row beside the bill and an April list's row, 1000.00 each
// for the whole month unless said; the fund at 2.45 %.
TEST_F(BillCalcTest, TheMonthsTitlesFollowABillSavedDeletedOrMoved)
{
    enum class Then { Kept, Deleted, MovedToApril };
    // 20 working days with 10 of them sick leave half, so 1200 counts as 1200 × 20 / 10 = 2400.
    // The contribution itself is still taken on the 1200 actually earned: 2.45 % is 29.40.
    const QVariantMap halfMonth{{QStringLiteral("PrzychodZUS"), 1200},
        {QStringLiteral("DniPracy"), 20}, {QStringLiteral("DniChorobyPrac80"), 10},
        {QStringLiteral("ZUSFP"), 29.40}};
    const QVariantMap wholeMonth{
        {QStringLiteral("PrzychodZUS"), 1000}, {QStringLiteral("ZUSFP"), 0}};
    // billFP is what the bill pays once saved, marchFP and aprilFP what the two payroll rows hold
    // at the end. Beside half a month the March row keeps 29.40 even after the bill is deleted; a
    // whole month of 1000 needs the bill and falls back to 0 without it. After the move it is
    // April's 1000 + 1500 that passes 2250.
    const struct {
        const char* name;
        QVariantMap march;
        double bill;
        Then then;
        double billFP;
        double marchFP;
        double aprilFP;
    } cases[] = {
        {"a bill of 300.00 beside half a month", halfMonth, 300, Then::Kept, 7.35, 29.40, 0},
        {"a bill of 1500.00 beside half a month, deleted", halfMonth, 1500, Then::Deleted, 36.75,
            29.40, 0},
        {"a bill of 1500.00, deleted", wholeMonth, 1500, Then::Deleted, 36.75, 0, 0},
        {"a bill of 1500.00, moved to April", wholeMonth, 1500, Then::MovedToApril, 36.75, 0,
            24.50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeFirm(2019, 3);
        // The contract runs to the end of April, so that both 20 March and 10 April lie within it;
        // billOn would end it on the bill's own date and the move would be refused.
        newBill(firm->addContract(contractor(), {{QStringLiteral("DataDo"), QDate(2019, 4, 30)}}));
        f("DataRachunku").setAsDate(QDate(2019, 3, 20));
        // SumaZUS is kept at 100 plus the row's fund, so a correction that changed only one of the
        // two columns would show in the checks at the end.
        const auto row = [&](int month, const QDate& issued, QVariantMap columns) {
            firm->addPayrollList(2019, month, issued);
            columns.insert(QStringLiteral("ZUSFPp"), 2.45);
            columns.insert(
                QStringLiteral("SumaZUS"), 100 + columns.value(QStringLiteral("ZUSFP")).toDouble());
            return firm->addPayrollRow(person(), 2019, month, columns);
        };
        const int march = row(2, QDate(2019, 3, 5), c.march);
        const int april = row(3, QDate(2019, 4, 5), wholeMonth);
        income(c.bill);
        calc->SetZusType(1);
        ASSERT_TRUE(calc->Save());
        EXPECT_EQ(money("KwotaFP"), zl(c.billFP));
        const int bill = f("Id").asInteger();
        db::Session& session = firm->session();
        if (c.then == Then::Deleted) {
            // The deletion is handed over as a callback together with the person and the bill's
            // date, so the month's remaining titles can be settled around it. Deleting the bill by
            // itself would leave the March row with the fund that the bill had brought.
            UsunTytulFunduszuPracy(session, person(), QDate(2019, 3, 20), [&] {
                session.execSql(QStringLiteral("DELETE FROM \"FRach_YD\" WHERE Id = :id"),
                    {{QStringLiteral("id"), bill}}, firm->firm());
            });
        } else if (c.then == Then::MovedToApril) {
            // A move concerns two months at once: saving has to take the fund off March, where
            // 1000 stands alone, and bring it to April. The bill pays 36.75 in either month.
            bills->edit();
            f("DataRachunku").setAsDate(QDate(2019, 4, 10));
            calc->Recalculate(false);
            ASSERT_TRUE(calc->Save());
            EXPECT_EQ(money("KwotaFP"), zl(c.billFP));
        }
        const auto stored = [&](int id, const char* column) {
            return zl(session
                          .scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                                      .arg(QLatin1String(column)),
                              {{QStringLiteral("id"), id}}, firm->firm())
                          .toDouble());
        };
        EXPECT_EQ(stored(march, "ZUSFP"), zl(c.marchFP));
        EXPECT_EQ(stored(march, "SumaZUS"), zl(100 + c.marchFP));
        EXPECT_EQ(stored(april, "ZUSFP"), zl(c.aprilFP));
        EXPECT_EQ(stored(april, "SumaZUS"), zl(100 + c.aprilFP));
    }
}

// A year whose cap and health rate were never typed: the bill stops with a
// message naming the value and the year instead of paying no contributions.
TEST_F(BillCalcTest, AYearWithoutItsValuesStopsNamingTheValue)
{
    makeFirm(2026, 3);
    // The year's cap and health rate were never typed.
    firm->session().execSql(QStringLiteral("UPDATE \"d0013Y&D\" SET Kwota30Ub = NULL, "
                                           "StopaKasaChorych = NULL WHERE Rok = 2026"),
        {}, firm->dictionary());
    billOn(QDate(2026, 3, 31));
    income(1000);
    try {
        calc->SetZusType(1);
        // FAIL() records the failure and leaves the test, so the handler below is entered only by
        // an error thrown from the calculation.
        FAIL() << "computed without the year's cap";
    } catch (const sys::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Kwota30Ub")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("2026")));
    }
}

// A bill of a year whose minimum wage was never typed stops naming the year,
// rather than take the Labour Fund's threshold from the year before; the stop
// writes no contribution, so none stands beside a sum that was never made.
TEST_F(BillCalcTest, ABillOfAYearWithoutItsOwnMinimumWageStops)
{
    makeFirm(2019, 3);
    // Moving the wage to 2018 rather than deleting it keeps an earlier amount within reach, so the
    // test tells a stop from a quiet use of last year's value.
    firm->session().execSql(QStringLiteral("UPDATE \"d0019Y&D\" SET Rok = 2018, Data = :dzien"),
        {{QStringLiteral("dzien"), QDate(2018, 1, 1)}}, firm->dictionary());
    billOn(QDate(2019, 3, 20));
    income(1000);
    try {
        calc->SetZusType(1);
        FAIL() << "computed with the wage of 2018";
    } catch (const sys::Error& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Brak kwoty wynagrodzenia minimalnego na rok 2019.")))
            << error.message().toStdString();
    }
    for (const char* amount :
        {"KwotaEmerPrac", "KwotaRentPrac", "KwotaChroPrac", "KwotaEmerPracod", "KwotaRentPracod",
            "KwotaWypadPracod", "KwotaFP", "KwotaFG", "SkladkaZUS", "SumaZUS"}) {
        SCOPED_TRACE(amount);
        // Untouched fields may be null or zero; what must not appear is an amount written before
        // the error was thrown.
        EXPECT_TRUE(f(amount).isNull() || f(amount).asCurrency() == sys::Currency());
    }
}

// A contract of work with a person employed by the firm in the bill's month
// is insured with the employment: a bill saved outside ZUS is warned about,
// by the card's employment dates, the bill's date, type and subjection.
TEST_F(BillCalcTest, ABillOutsideZusOfTheFirmsOwnEmployeeIsWarnedAbout)
{
    const QVariantMap employed{
        {QStringLiteral("Etat"), true}, {QStringLiteral("DataZatrudnienia"), QDate(2018, 5, 1)}};
    // Returns the employee's card with one column added or replaced; a null value clears it, as in
    // the case without a hiring date.
    const auto with = [&employed](const char* column, const QVariant& value) {
        QVariantMap card = employed;
        card.insert(QLatin1String(column), value);
        return card;
    };
    struct Case {
        const char* what;
        QDate date;
        QVariantMap card;
        int zusType = 0;
        int contractType = 0;
        bool warned;
    };
    const QDate march(2019, 3, 31);
    // The dates probe the edges of the month: hiring on its last day or release on its first still
    // counts as employed in it, one day further on either side does not. A missing hiring date
    // counts as employed. Type 5 is warned about like type 0, a dividend of type 11 is not.
    const Case cases[] = {
        {"employed, not subject", march, employed, 0, 0, true},
        {"employed, contract value", march, employed, 1, 0, false},
        {"employed, declared value", march, employed, 2, 0, false},
        {"contractor only", march, {{QStringLiteral("Zlecenie"), true}}, 0, 0, false},
        {"hired on the month's last day", march, with("DataZatrudnienia", march), 0, 0, true},
        {"hired after the month", march, with("DataZatrudnienia", QDate(2019, 4, 1)), 0, 0, false},
        {"released within the month", march, with("DataZwolnienia", QDate(2019, 3, 1)), 0, 0, true},
        {"released before the month", march, with("DataZwolnienia", QDate(2019, 2, 28)), 0, 0,
            false},
        {"no hiring date", march, with("DataZatrudnienia", QVariant()), 0, 0, true},
        {"author's rights", march, employed, 0, 5, true},
        {"dividend", march, employed, 0, 11, false},
        {"a bill of 2018", QDate(2018, 3, 31), employed, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFirm(c.date.year(), c.date.month());
        billOn(c.date, {{QStringLiteral("TypUmowy"), c.contractType}},
            {.nazwisko = QStringLiteral("Lis"), .imie = QStringLiteral("Ewa"), .more = c.card});
        income(1000);
        calc->SetZusType(c.zusType);
        const std::optional<QString> warning = calc->EmployeeNotInsured();
        // ASSERT and not EXPECT, because the text is examined next and has to agree with whether
        // one was expected at all.
        ASSERT_EQ(warning.has_value(), c.warned);
        if (warning) {
            EXPECT_TRUE(warning->startsWith(
                QStringLiteral("Uwaga! Ewa Lis jest w miesiącu rachunku (%1) pracownikiem firmy.")
                    .arg(c.date.toString(QStringLiteral("MM-yyyy")))))
                << warning->toStdString();
            EXPECT_TRUE(warning->contains(QStringLiteral("z Funduszem Pracy")));
        }
        // The warning is advice only: the bill can be saved in every case, warned about or not.
        EXPECT_TRUE(calc->Save()) << "nothing refused";
    }
}

// What a bill must never be saved with: a negative income (refused by the
// calculation too), a date far outside its contract.
TEST_F(BillCalcTest, ANegativeIncomeOrADateOutsideTheContractIsRefused)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    // Passes only if `run` throws sys::Error with `word` in its message; a normal return is
    // recorded as a failure and the test goes on to the next check.
    const auto refused = [&](const std::function<void()>& run, const QString& word) {
        try {
            run();
            ADD_FAILURE() << "accepted: " << word.toStdString();
        } catch (const sys::Error& error) {
            EXPECT_TRUE(error.message().contains(word)) << error.message().toStdString();
        }
    };
    // The calculation and the save are tried separately, since a bill could reach Save without
    // having been recalculated.
    income(-1000);
    refused([&] { calc->Recalculate(false); }, QStringLiteral("ujemny"));
    refused([&] { calc->Save(); }, QStringLiteral("ujemny"));
    income(1000);
    // The last date is one day after the contract's end, so the upper bound is exact and not
    // merely a guard against absurd years.
    for (const QDate date : {QDate(1900, 1, 1), QDate(2100, 6, 1), QDate(2018, 4, 1)}) {
        f("DataRachunku").setAsDate(date);
        refused([&] { calc->Save(); }, QStringLiteral("okresie umowy"));
    }
    // With a date inside the contract the same bill is saved, which shows that the refusals left
    // it usable.
    f("DataRachunku").setAsDate(QDate(2018, 3, 31));
    calc->Recalculate(false);
    EXPECT_TRUE(calc->Save());
    EXPECT_EQ(money("Przychod"), zl(1000));
}

// A rate is a percentage: below 0 or above 100 no calculation and no save
// takes it; the bounds themselves are taken.
TEST_F(BillCalcTest, ARateOutsideZeroToHundredPercentIsRefused)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    income(1000);
    const struct {
        const char* field;
        double rate;
        const char* named; // empty: taken
    } cases[] = {
        {"StopaWypadPracod", -50, "Stopa wypadkowa (-50%)"},
        {"StopaEmerPrac", 100.5, "Stopa emerytalna zleceniobiorcy (100,5%)"},
        {"StopaFP", -0.01, "Stopa Funduszu Pracy (-0,01%)"},
        {"StawkaPodatku", 150, "Stopa podatku (150%)"},
        {"StopaWypadPracod", 0, ""},
        {"StawkaPodatku", 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The old rate is put back at the end of the case, so the next one meets a bill with a
        // single wrong rate and gets the message meant for it.
        const double before = f(c.field).asFloat();
        f(c.field).setAsFloat(c.rate);
        // Three separate ways in, and none may rely on another having checked the rate. For a rate
        // that is accepted only the first is run.
        for (const std::function<void()>& run :
            std::initializer_list<std::function<void()>>{[&] { calc->Recalculate(false); },
                [&] { calc->RecalculateTax(); }, [&] { calc->Save(); }}) {
            if (!*c.named) {
                EXPECT_NO_THROW(run());
                break; // a bill taken is not saved here, the next case edits it on
            }
            try {
                run();
                ADD_FAILURE() << "accepted " << c.rate;
            } catch (const sys::Error& error) {
                EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.named)))
                    << error.message().toStdString();
                EXPECT_TRUE(error.message().contains(QStringLiteral("od 0 do 100%")));
            }
        }
        // Holds after a refusal too: the accident contribution left on the bill must not be one
        // worked out from the rate of -50.
        EXPECT_GE(money("KwotaWypadPracod"), sys::Currency()) << "nothing negative";
        f(c.field).setAsFloat(before);
    }
}

TEST_F(BillCalcTest, CostsCapCountsThe50PercentCostsOfPayrollRowsOnce)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31), {{QStringLiteral("TypUmowy"), 5}});
    // From 2018 the cap is the whole first band, 85528; two lists of January.
    firm->addPayrollList(2018, 1, QDate(2018, 1, 31));
    firm->addPayrollList(2018, 1, QDate(2018, 2, 2));
    // 85000 from the payroll row, counted once despite the two lists, and 300 from the earlier
    // bill make 85300. The room is 85528 - 85300 = 228, below the 500 that 50 % would give.
    firm->addPayrollRow(person(), 2018, 1, {{QStringLiteral("KosztyUzysku50%"), 85000}});
    earlierBill(QDate(2018, 2, 1), {{QStringLiteral("Koszty"), 300}});
    income(1000);
    calc->SetZusType(0);
    EXPECT_EQ(calc->CalcCosts50Used(), zl(85300));
    EXPECT_EQ(money("Koszty"), zl(228));
}

TEST_F(BillCalcTest, CarriedPensionBaseOfTheWorkingYearCounts)
{
    makeFirm(2018, 3);
    // The contractor is added by hand, since the carried base has to be on the card for the
    // working year 2018. Of the cap of 133290 it leaves 290 for this bill.
    const int p = firm->addContractor({.kwotaEmerNarast = 133000}, {2018});
    newBill(firm->addContract(p, {{QStringLiteral("DataDo"), QDate(2018, 3, 31)}}));
    income(1000);
    calc->SetZusType(1);
    EXPECT_EQ(money("PrzychodEmerytRentowo"), zl(290));
}

TEST_F(BillCalcTest, TaxKindsByContractTypeAndOptions)
{
    makeFirm(2018, 3);
    // Type 7: income in whole złoty, no costs, no health deduction in the tax.
    billOn(QDate(2018, 3, 31), {{QStringLiteral("TypUmowy"), 7}});
    // 1000.40 is rounded to 1000 before the tax, and 18 % of that is exactly 180 because nothing
    // is deducted from it.
    income(1000.40);
    calc->SetZusType(0);
    EXPECT_EQ(money("Koszty"), zl(0));
    EXPECT_EQ(money("Dochod"), zl(1000));
    EXPECT_EQ(money("Podatek"), zl(180));

    // Types 9 to 12 take their flat rates.
    const std::pair<int, double> flat[] = {{9, 10}, {10, 20}, {11, 19}, {12, 19}};
    // No calculation is called here: the rate is set while the bill is being prepared, from the
    // contract's type.
    for (const auto& [type, rate] : flat) {
        billOn(QDate(2018, 3, 31), {{QStringLiteral("TypUmowy"), type}});
        EXPECT_DOUBLE_EQ(f("StawkaPodatku").asFloat(), rate) << type;
    }

    // Position 32: no costs, income rounded, tax before deductions.
    billOn(QDate(2018, 3, 31));
    // 150.60 is rounded up to 151; 18 % of it is 27.18, and the tax to pay is rounded to 27.
    income(150.60);
    calc->boxes.do200 = true;
    calc->SetZusType(0);
    EXPECT_EQ(money("Koszty"), zl(0));
    EXPECT_EQ(money("Dochod"), zl(151));
    EXPECT_EQ(money("PodatekPrzedOdliczeniami"), zl(27.18));
    EXPECT_EQ(money("Podatek"), zl(27));

    // A type outside 0..12 stops the preparation before a row is appended.
    const int bad = firm->addContract(contractor(), {{QStringLiteral("TypUmowy"), 13}});
    // The contract is only opened, not billed through newBill, so the throwing call can be made
    // inside the check. Equal record counts and a dataset not in editing show that no half-made
    // bill stays behind.
    openContract(bad);
    const int rows = bills->recordCount();
    EXPECT_THROW(calc->PrepareAppend(), sys::Error);
    EXPECT_EQ(bills->recordCount(), rows);
    EXPECT_FALSE(bills->isEditing());
}

TEST_F(BillCalcTest, BillOf2002SubtractsTheWholeHealthContribution)
{
    makeFirm(2002, 3);
    billOn(QDate(2002, 3, 31));
    typed(1000, 200, 20);
    calc->SetZusType(0);
    // 20 % of 800 = 160; health 7.75 % of 1000 = 77.50; tax to tenths before the firm's changeover.
    EXPECT_EQ(money("KwotaKCH"), zl(77.50));
    // These fields stay null, not zero: the split into collected, deducted and taken from the pay
    // is not made for this year. The whole 77.50 comes off the tax of 160, which gives 82.50.
    EXPECT_TRUE(f("SkladkaPobrana").isNull());
    EXPECT_TRUE(f("SkladkaOdliczona").isNull());
    EXPECT_TRUE(f("SkladkaPotrZWyn").isNull());
    EXPECT_EQ(money("Podatek"), zl(82.50));
}

TEST_F(BillCalcTest, FirmOfAnotherTaxKindPaysNoTaxAndKeepsIncome)
{
    // The third argument is the firm's tax kind. Podatek is written as 0, while the steps leading
    // up to it are skipped and their fields stay null.
    makeFirm(2018, 3, 2);
    billOn(QDate(2018, 3, 31));
    income(1000);
    calc->SetZusType(0);
    EXPECT_EQ(money("Podatek"), zl(0));
    EXPECT_TRUE(f("Dochod").isNull());
    EXPECT_TRUE(f("PodatekPrzedOdliczeniami").isNull());
}

TEST_F(BillCalcTest, TransferFollowsItsOptions)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    income(1000);
    f("Potracenie").setAsCurrency(zl(10));
    f("PodatekVAT").setAsCurrency(zl(5));
    calc->SetZusType(0);
    // Amounts below are compared with the calculated net, so the test concerns only how it is
    // divided. The VAT of 5 is held back from the payout, and nothing further is subtracted for
    // Potracenie at this point.
    const sys::Currency netto = money("Netto");
    EXPECT_EQ(money("Przelew"), zl(0));
    EXPECT_EQ(money("Wyplata"), netto - zl(5));

    calc->boxes.przelew = true;
    // CalcPayout only divides the amount anew: with the option on, all of it goes to the transfer
    // and nothing is left to pay out.
    calc->CalcPayout();
    EXPECT_EQ(money("Przelew"), netto - zl(5));
    EXPECT_EQ(money("Wyplata"), zl(0));

    // A locked transfer keeps the typed 100 although the income doubles; the difference goes to
    // the payout, so the two parts still add up to the net less VAT.
    calc->boxes.przelewLock = true;
    f("Przelew").setAsCurrency(zl(100));
    income(2000);
    calc->Recalculate(false);
    EXPECT_EQ(money("Przelew"), zl(100));
    EXPECT_EQ(money("Wyplata"), money("Netto") - zl(5) - zl(100));
}

TEST_F(BillCalcTest, TopUpOnlyFrom2017AndNeverWithoutHours)
{
    makeFirm(2016, 12);
    billOn(QDate(2016, 12, 31));
    f("LiczbaWykonanychGodzin").setAsFloat(100);
    f("StawkaGodzinowa").setAsFloat(13);
    income(1170);
    // Before 2017 the field stays null, and the two calls that follow change nothing, even though
    // 100 hours at 13 would exceed the income of 1170.
    EXPECT_FALSE(calc->CalcTopUp());
    EXPECT_TRUE(f("UzupelDoMinStawkiGodz").isNull());
    calc->AddTopUpToIncome();
    calc->FillMinimumRate();
    EXPECT_EQ(money("Przychod"), zl(1170));

    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    calc->FillMinimumRate();
    EXPECT_DOUBLE_EQ(f("StawkaGodzinowa").asFloat(), 13.7);
    // With zero hours there is nothing to compare the income with; unlike in 2016, the top-up is
    // then written as 0.
    f("LiczbaWykonanychGodzin").setAsFloat(0);
    income(100);
    EXPECT_FALSE(calc->CalcTopUp());
    EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(0));
    // 13.70 × 7.5 h = 102.75 against 100.00.
    f("LiczbaWykonanychGodzin").setAsFloat(7.5);
    EXPECT_TRUE(calc->CalcTopUp());
    EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(2.75));
}

TEST_F(BillCalcTest, TypedTaxRateAndCostsOfANewBillAreTaken)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    ASSERT_EQ(bills->state(), db::DatasetState::Insert);
    income(1000);
    calc->SetZusType(0);
    EXPECT_EQ(money("Koszty"), zl(200));
    // SetTaxRate recalculates by itself: 1000 - 200 leaves 800, and 10 % of it is 80.
    calc->SetTaxRate(10);
    EXPECT_EQ(money("PodatekPrzedOdliczeniami"), zl(80));

    f("Koszty").setAsCurrency(zl(500));
    // CostsTyped is given the 200 that stood in the field before and marks the costs as typed.
    // From then on 500 stays although 20 % of 3000 would be 600, and the taxed income is 2500.
    calc->CostsTyped(200);
    EXPECT_TRUE(f("CzyKosztZReki").asBoolean());
    income(3000);
    calc->Recalculate(false);
    EXPECT_EQ(money("Koszty"), zl(500));
    EXPECT_EQ(money("Dochod"), zl(2500));
}

TEST_F(BillCalcTest, PrepareAppendNumbersAndRefusesAContractWithoutContractor)
{
    makeFirm(2018, 3);
    const int c = firm->addContract(contractor(),
        {{QStringLiteral("NumerUmowy"), QStringLiteral("U/7")},
            {QStringLiteral("DataDo"), QVariant()},
            {QStringLiteral("OpcjeZlec"), flags({1, 5, coPrzelew})}});
    // The last argument is the number of the latest bill, so this one becomes number 5. The
    // contract has no end date, and the bill is dated on the last day of the working month
    // instead.
    newBill(c, {}, 4);
    EXPECT_EQ(f("NumerRachunku").asString(), QStringLiteral("5"));
    EXPECT_EQ(f("NumerRachunkuUser").asString(), QStringLiteral("5"));
    EXPECT_EQ(f("NumerUmowy").asString(), QStringLiteral("U/7"));
    EXPECT_EQ(f("DataRachunku").asDate(), QDate(2018, 3, 31));
    EXPECT_TRUE(f("CzyKasaChorych").asBoolean());
    EXPECT_TRUE(calc->boxes.przelew);
    EXPECT_DOUBLE_EQ(f("StopaEmerPrac").asFloat(), 9.76);
    EXPECT_DOUBLE_EQ(f("StopaFEP").asFloat(), 0);
    EXPECT_TRUE(calc->Save());
    // Reads the row back from the database, so the checks that follow concern the saved bill, with
    // its VAT as 0 and its options at full length.
    bills->refresh();
    EXPECT_EQ(bills->recordCount(), 1);
    EXPECT_EQ(f("PodatekVAT").asCurrency(), zl(0));
    EXPECT_EQ(f("OpcjeZlec").asString().size(), OptionsLength);
    EXPECT_TRUE(OptionSet(f("OpcjeZlec").asString(), boPrzelew));

    // A contract with 0 for its contractor: the refusal has to come before a row is opened, as the
    // final check on isEditing confirms.
    const int orphan = firm->addContract(0);
    openContract(orphan);
    try {
        calc->PrepareAppend();
        ADD_FAILURE() << "a bill without a contractor was prepared";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Proszę o wybranie pracownika do umowy"));
    }
    EXPECT_FALSE(bills->isEditing());
}

TEST_F(BillCalcTest, EditFindsItsBillOrChangesNothing)
{
    makeFirm(2018, 3);
    const int p = contractor();
    const int c = firm->addContract(p);
    firm->addBill(c,
        {{QStringLiteral("Pracownik"), p}, {QStringLiteral("NumerRachunku"), QStringLiteral("1")},
            {QStringLiteral("Przychod"), 700}, {QStringLiteral("DataRachunku"), QDate(2018, 3, 20)},
            {QStringLiteral("OpcjeZlec"), QStringLiteral("0")}});
    BillCalc& edit = openContract(c);
    // An unknown number makes PrepareEdit return false without putting any bill into editing, so a
    // neighbouring bill cannot be changed by mistake.
    edit.EditedBillNumber = QStringLiteral("2");
    EXPECT_FALSE(edit.PrepareEdit());
    EXPECT_FALSE(bills->isEditing());

    edit.EditedBillNumber = QStringLiteral("1");
    ASSERT_TRUE(edit.PrepareEdit());
    EXPECT_EQ(edit.OpenedPrzychod(), zl(700));
    EXPECT_DOUBLE_EQ(f("StawkaPodatku").asFloat(), 18);
    // The row was stored with the one-character option text "0" and is brought to full length on
    // opening, so later positions can be set.
    EXPECT_EQ(f("OpcjeZlec").asString().size(), OptionsLength);

    // The income check counts the bill once: the contract of 1000 with bills
    // of 1000 (this one 700) accepts 700 again and refuses 701.
    contract->edit();
    contract->fieldByName(QStringLiteral("Przychod")).setAsCurrency(zl(1000));
    contract->post();
    // BillsSum includes the bill being edited, so its opened 700 is taken off first: 300 of other
    // bills + 700 fits the 1000, 300 + 701 does not. Save then returns false instead of throwing.
    edit.BillsSum = zl(1000);
    EXPECT_FALSE(edit.IncomeExceedsContract());
    income(701);
    EXPECT_TRUE(edit.IncomeExceedsContract());
    EXPECT_FALSE(edit.Save());
    EXPECT_EQ(edit.IncomeExceedsMessage(),
        QStringLiteral("Podana wartość przychodu przekracza łączną sumę przychodów [1 000,00 zł] "
                       "z umowy"));
}

TEST_F(BillCalcTest, TransferOptionIsMirroredIntoTheContract)
{
    makeFirm(2018, 3);
    billOn(QDate(2018, 3, 31));
    calc->boxes.przelew = true;
    calc->StoreOptions();
    // StoreOptions posts the contract's change itself, so no open edit is left behind; the refresh
    // shows that the option reached the database and not only the dataset.
    EXPECT_EQ(contract->state(), db::DatasetState::Browse);
    contract->refresh();
    EXPECT_TRUE(
        OptionSet(contract->fieldByName(QStringLiteral("OpcjeZlec")).asString(), coPrzelew));
    EXPECT_TRUE(OptionSet(f("OpcjeZlec").asString(), boPrzelew));
    // The health box is stored inverted.
    calc->boxes.kchDoZaliczki = false;
    calc->StoreOptions();
    EXPECT_TRUE(OptionSet(f("OpcjeZlec").asString(), boKchNotCapped));
}

} // namespace
