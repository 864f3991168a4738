// The table catalogue opened at start-up on a large firm: 10,000 employees
// with ten years of monthly payroll rows (1.2 million rows in f0001Y&D). The
// catalogue opens every dataset, the payroll rows filtered to the working
// month; the time of the same on an empty firm gives the ratio. A second
// benchmark moves the working month and refreshes the payroll rows, and the
// month view of the payroll-row browser does the same through FilterMonth.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <functional>

#include "admin/qvfirm.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"

namespace {

using bench::Employees;
using bench::FirstYear;
using bench::installation;
using bench::Installation;
using bench::Program;
using bench::seconds;
using bench::Years;

double openCatalogue(int numer, int* monthRows = nullptr)
{
    Program program(numer);
    std::unique_ptr<TDM1> module;
    const double elapsed = seconds([&] {
        module = std::make_unique<TDM1>();
        DM1 = module.get();
        DM1->DM1Create();
        if (monthRows)
            *monthRows = DM1->tblEtaty->recordCount();
    });
    if (FirmOpenFailed)
        throw std::runtime_error("the catalogue did not open");
    module.reset();
    return elapsed;
}

void OpenCatalogue(benchmark::State& state)
{
    installation();
    double big = 0;
    double empty = 0;
    int monthRows = 0;
    for (auto _ : state) {
        big = openCatalogue(1, &monthRows);
        empty = openCatalogue(2);
        state.SetIterationTime(big);
    }
    state.counters["month_rows"] = monthRows;
    state.counters["empty_firm_ms"] = empty * 1000;
    state.counters["ratio_to_empty"] = big / empty;
    std::printf("catalogue on %d payroll rows: %.1f ms, on an empty firm: %.1f ms, ratio %.2f "
                "(data built in %.1f s)\n",
        Employees * 12 * Years, big * 1000, empty * 1000, big / empty, installation().buildSeconds);
}

// The main window's change of month: the payroll rows of DM1 refreshed and
// the browser's month view filtered again.
void ChangeWorkingMonth(benchmark::State& state)
{
    Program program(1);
    TDM1 module;
    DM1 = &module;
    module.DM1Create();
    TdtmSQL month;
    dtmSQL = &month;
    month.dtmSQLCreate();
    month.FilterMonth();
    int rows = 0;
    for (auto _ : state) {
        A_Miesiac = A_Miesiac % 12 + 1;
        state.SetIterationTime(seconds([&] {
            module.tblEtaty->refresh();
            month.FilterMonth();
            rows = module.tblEtaty->recordCount() + month.qryEtaty->recordCount();
        }));
    }
    state.counters["rows_shown"] = rows;
    dtmSQL = nullptr;
    DM1 = nullptr;
}

} // namespace

BENCHMARK(OpenCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ChangeWorkingMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
