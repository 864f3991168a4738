// The December bills of 10,000 contractors: each has a contract, eleven bills
// of the year and a payroll row of every month on the month's list. Every
// December bill is prepared, computed and saved as the contract editor makes
// it, without windows, in one transaction; the line printed gives bills per
// second (target: 10,000 bills in under 10 s).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "contracts/billcalc.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/billfixture.h"

namespace {

constexpr int Contractors = 10000;
constexpr int Year = 2018;

// Writes 110,000 bills and as many payroll rows in a single transaction, so that the preparation
// does not pay for a commit per row.
void fill(test::BillFirm& firm)
{
    db::Transaction transaction(firm.session());
    // The lists come before the payroll rows that belong to them. Each is dated the last day of
    // its month: for February, 1 February plus a month less a day is 28 February.
    for (int month = 1; month <= 11; ++month)
        firm.addPayrollList(Year, month, QDate(Year, month, 1).addMonths(1).addDays(-1));
    for (int i = 0; i < Contractors; ++i) {
        const int person = firm.addContractor({.nazwisko = QStringLiteral("Z%1").arg(i)}, {Year});
        // The contract is worth 12 × 1500 = 18,000 and the eleven bills below use up 16,500, which
        // leaves exactly 1500 for the December bill.
        const int contract = firm.addContract(person,
            {{QStringLiteral("DataOd"), QDate(Year, 1, 1)},
                {QStringLiteral("DataDo"), QDate(Year, 12, 31)},
                {QStringLiteral("Przychod"), 12 * 1500}});
        for (int month = 1; month <= 11; ++month) {
            firm.addBill(contract,
                {{QStringLiteral("Pracownik"), person},
                    {QStringLiteral("NumerRachunku"), QString::number(month)},
                    {QStringLiteral("DataRachunku"), QDate(Year, month, 28)},
                    {QStringLiteral("Przychod"), 1500},
                    {QStringLiteral("PrzychodEmerytRentowo"), 1500},
                    {QStringLiteral("Koszty"), 257.76}});
            firm.addPayrollRow(person, Year, month,
                {{QStringLiteral("PrzychodZUSEmer"), 4000}, {QStringLiteral("Przychod"), 4000}});
        }
    }
    transaction.commit();
}

void BM_DecemberBills(benchmark::State& state)
{
    test::BillFirm firm(Year, 12);
    fill(firm);
    const int rateSet = firm.year(Year).rateSet;
    for (auto _ : state) {
        auto contracts = firm.table(QStringLiteral("FZlec"));
        auto bills = firm.table(QStringLiteral("FRach_YD"));
        int saved = 0;
        // The commit is inside the measured time, while filling the firm and opening the two
        // tables are not.
        const double elapsed = bench::seconds([&] {
            db::Transaction transaction(firm.session());
            for (contracts->first(); !contracts->eof(); contracts->next()) {
                BillCalc calc(*bills, *contracts);
                // The sum and the last number are given directly instead of being read from the
                // bills, so they must be changed together with the eleven bills that fill writes.
                calc.BillsSum = sys::Currency::fromInt(11 * 1500);
                calc.LastBillNumber = 11;
                calc.PrepareAppend();
                calc.PresetRates(rateSet);
                bills->fieldByName(QStringLiteral("Przychod"))
                    .setAsCurrency(sys::Currency::fromInt(1500));
                calc.SetZusType(1);
                // A bill that Save refuses is not counted, so a printed number below 10,000 shows
                // that some were not saved.
                if (calc.Save())
                    ++saved;
            }
            transaction.commit();
        });
        state.counters["bills"] = saved;
        std::printf("December bills: %d in %.2f s, %.0f bills/second\n", saved, elapsed,
            elapsed > 0 ? saved / elapsed : 0.0);
        bench::withinTarget("December bills s", elapsed, 10);
    }
}
// One iteration only: the run adds a December bill to every contract, so a second would start from
// different data.
BENCHMARK(BM_DecemberBills)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
