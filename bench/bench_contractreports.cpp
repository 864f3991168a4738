// The printouts of civil-law contracts on a month of 10,000 contractors, each
// with a contract of department 2 or 3 and a bill in March 2018: the bill
// browser opened with department 2 against a raw SQLite read of the month's
// bills joined to their contracts (target 3x); each summary of the month
// against the same read (target 5x); 1,000 marked bills into the preview
// (target under 10 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>

#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "contracts/brrachunki.h"
#include "contracts/reprachunek.h"
#include "contracts/repzestzlecen.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "tests/fixture/billfixture.h"

namespace {

using bench::seconds;

// Year and Month also appear as literal dates in rawRead and as day 31 in PrepareSummary; those
// have to change together with them.
constexpr int Contractors = 10000;
constexpr int Year = 2018;
constexpr int Month = 3;
constexpr int Department = 2;

// The test firm is declared before the data module and so is constructed first and destroyed last.
struct Firm {
    test::BillFirm firm{Year, Month};
    TdmPrx_St module;
    // Ids of the bills in the order of their contractors: bills[i] belongs to contractor i.
    QList<int> bills;

    Firm()
    {
        {
            // One transaction covers the 10,000 contractors with their contracts and bills, which
            // spares a commit for each insert. The inner block ends it before the globals are set.
            db::Transaction transaction(firm.session());
            for (int i = 0; i < Contractors; ++i) {
                const int person
                    = firm.addContractor({.nazwisko = QStringLiteral("Z%1").arg(i)}, {Year});
                // Even i gives department 2 and odd i department 3, so each has 5,000 contracts.
                const int contract = firm.addContract(person,
                    {{QStringLiteral("Dzial"), 2 + i % 2},
                        {QStringLiteral("NumerUmowy"), QStringLiteral("U/%1").arg(i)},
                        {QStringLiteral("Przychod"), 1500}});
                // The amounts agree with one another: 1500 less costs of 300 is an income of 1200,
                // and 1500 less the tax of 216 is 1284 net, paid out in full.
                bills << firm.addBill(contract,
                    {{QStringLiteral("Pracownik"), person},
                        {QStringLiteral("NumerRachunku"), QStringLiteral("1")},
                        {QStringLiteral("NumerRachunkuUser"), QStringLiteral("1/%1").arg(i)},
                        {QStringLiteral("DataRachunku"), QDate(Year, Month, 20)},
                        {QStringLiteral("Przychod"), 1500}, {QStringLiteral("Koszty"), 300},
                        {QStringLiteral("Dochod"), 1200}, {QStringLiteral("Podatek"), 216},
                        {QStringLiteral("Netto"), 1284}, {QStringLiteral("Wyplata"), 1284}});
            }
            transaction.commit();
        }
        // The forms are created without arguments, so the department, the data module and the
        // firm's key reach them through globals. The module is a member of a static object, which
        // keeps the pointer valid while the benchmarks run.
        A_Dzial = Department;
        DataSetMatrix.fill(nullptr);
        dmPrx_St = &module;
        Key_Firma = CurrentFirm ? CurrentFirm->Numer : 0;
        // A complete seat, so that the bills print without a warning.
        if (CurrentFirm) {
            CurrentFirm->KodPocztowy = QStringLiteral("00-001");
            CurrentFirm->Miejscowosc = QStringLiteral("Miejscowość 1");
        }
    }
};

Firm& firm()
{
    // Built on the first call. The benchmarks call firm() before they start a timer, so the
    // filling is never measured.
    static Firm instance;
    return instance;
}

// The month's bills joined to their contracts, every column read, on the C
// interface; `department` 0 reads every department.
double rawRead(int department)
{
    sqlite3* raw = nullptr;
    // A connection of its own, read-only, opened and closed outside the timer; preparing the
    // statement and binding its values are inside it.
    sqlite3_open_v2(db::databasePath(firm().firm.firm()).toUtf8().constData(), &raw,
        SQLITE_OPEN_READONLY, nullptr);
    const double time = seconds([&] {
        sqlite3_stmt* statement = nullptr;
        // Dates are compared as text, which works because year-month-day strings sort in date
        // order. With ?3 = 0 the first half of the last condition is true for every row, so the
        // department is not tested.
        sqlite3_prepare_v2(raw,
            "SELECT r.*, z.* FROM \"FRach_YD\" r JOIN \"FZlec\" z ON z.Id = r.IdUmowy "
            "WHERE r.DataRachunku >= ?1 AND r.DataRachunku <= ?2 AND (?3 = 0 OR z.Dzial = ?3) "
            "ORDER BY r.Id",
            -1, &statement, nullptr);
        // SQLITE_STATIC lets SQLite use the string without copying it, which is allowed since a
        // literal outlives the statement.
        sqlite3_bind_text(statement, 1, "2018-03-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, "2018-03-31", -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, department);
        qint64 total = 0;
        // Asking for the byte length makes SQLite fetch each value, and numbers are even turned
        // into text for it. The total has no other use; DoNotOptimize keeps the compiler from
        // dropping it.
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                total += sqlite3_column_bytes(statement, c);
        benchmark::DoNotOptimize(total);
        sqlite3_finalize(statement);
    });
    sqlite3_close(raw);
    return time;
}

// The time includes creating the window, filtering, counting, walking the bills and destroying the
// window, since it is a local of the measured lambda.
void BillBrowser(benchmark::State& state)
{
    firm();
    int rows = 0;
    double browser = 0;
    for (auto _ : state) {
        browser = seconds([&] {
            TfrmBrRachunki window;
            window.FilterMonth();
            db::Dataset& bills = *window.tblRachunki;
            // Department 2 has 5,000 of the 10,000 bills, a figure to hold the printed count
            // against.
            rows = bills.recordCount();
            for (bills.first(); !bills.eof(); bills.next())
                benchmark::DoNotOptimize(bills.fieldByName(QStringLiteral("Wyplata")).asFloat());
        });
        state.SetIterationTime(browser);
    }
    // The raw read has to use the browser's department, or the two would cover different sets of
    // bills.
    const double raw = rawRead(Department);
    std::printf("bill browser, department %d: %d bills, %.0f ms, %.1fx the raw read (target 3x)\n",
        Department, rows, browser * 1000, browser / raw);
    bench::withinTarget("bill browser / raw read", browser / raw, 3);
}

// Works for any form with DataOd, DataDo, Typy, FormActivate and QuickRep1. The argument dept is
// not passed to the form: it just selects the bills of the raw read that the summary is compared
// with.
template <class Summary> void PrepareSummary(benchmark::State& state, const char* name, int dept)
{
    firm();
    int pages = 0;
    double summary = 0;
    for (auto _ : state) {
        summary = seconds([&] {
            Summary form;
            // The dates and types are set before FormActivate, and the pages are prepared after
            // it, so that the report is built from these choices.
            form.DataOd = QDate(Year, Month, 1);
            form.DataDo = QDate(Year, Month, 31);
            form.Typy.fill(true);
            form.FormActivate();
            pages = form.QuickRep1.prepare().pageCount();
        });
        state.SetIterationTime(summary);
    }
    const double raw = rawRead(dept);
    std::printf("%s: %d pages, %.0f ms, %.1fx the raw read (target 5x)\n", name, pages,
        summary * 1000, summary / raw);
    bench::withinTarget(name, summary / raw, 5);
}

// Compared with the 5,000 bills of department 2.
void Summary(benchmark::State& state)
{
    PrepareSummary<TfrmRepZestZlecen>(state, "Zestawienie tabelkowe", Department);
}

// Passing 0 compares it with the bills of both departments, 10,000 in all.
void SumsByDepartment(benchmark::State& state)
{
    PrepareSummary<TfrmRepZestZlecenDzialu>(state, "Sumy wg działów", 0);
}

// The preview and the form are created once inside the timer and reused for the thousand bills.
void ThousandBills(benchmark::State& state)
{
    Firm& f = firm();
    int pages = 0;
    double time = 0;
    for (auto _ : state) {
        time = seconds([&] {
            TfrmWydruku preview;
            TfrmRepRachunek form;
            db::Dataset& bills = form.Bills();
            if (!bills.isActive())
                bills.open();
            for (int i = 0; i < 1000; ++i) {
                // Moves the form's own dataset to the bill; FormActivate must follow before the
                // report is added, so that it shows this bill. The loop needs at least 1,000
                // entries in bills, hence at least as many contractors.
                bills.locate(QStringLiteral("id"), f.bills[i]);
                form.FormActivate();
                preview.AddReport(form.QuickRep1);
            }
            pages = preview.PageCount();
        });
        state.SetIterationTime(time);
    }
    std::printf(
        "1,000 bills into the preview: %d pages, %.1f s (target under 10 s)\n", pages, time);
    // This target is an absolute time in seconds, where the other benchmarks check a ratio to a
    // raw read.
    bench::withinTarget("1,000 bills into the preview s", time, 10);
}

} // namespace

// A single iteration each, timed by SetIterationTime. The benchmark that runs first also pays for
// building the firm, but outside its reported time.
BENCHMARK(BillBrowser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Summary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SumsByDepartment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ThousandBills)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Windows and report forms need a QApplication.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
