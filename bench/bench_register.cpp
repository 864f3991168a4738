// The employee register on the big firm of bench/bigfirm.h (10,000
// employees, 1.2 million payroll rows): the window opened, the filter of
// working employees under an employment contract (mode 5), every row
// marked and every row scrolled, once with the register module's employee
// table closed and once open (as after the employee card was shown once:
// it follows the register's row by key). Each step prints its ratio to a raw
// read of every employee row. The deletion check asks the payroll rows and
// the civil-law contracts for one row of the employee by their index; its
// time on the big firm is compared with an empty firm.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <cstdio>

#include "admin/qvfirm.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "hr/card/browseperson.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"

namespace {

using bench::Employees;
using bench::installation;
using bench::Installation;
using bench::Program;
using bench::seconds;

// Every column of every employee row read through the engine.
double rawRead(db::Session& session)
{
    return seconds([&] {
        auto rows = session.connection().prepare(
            session.resolveSql(QStringLiteral("SELECT * FROM \"f0003Y&D\""), FirmDbPath));
        int count = 0;
        while (rows->step()) {
            for (int c = 0; c < rows->columnCount(); ++c)
                benchmark::DoNotOptimize(rows->columnText(c));
            ++count;
        }
        if (count != Employees)
            std::printf("unexpected employee count %d\n", count);
    });
}

void scrollAll(db::Dataset& persons)
{
    for (persons.first(); !persons.eof(); persons.next())
        benchmark::DoNotOptimize(persons.fieldByName(QStringLiteral("Nazwisko")).asString());
}

void Register(benchmark::State& state)
{
    Program program(1);
    TDM1 module;
    DM1 = &module;
    module.DM1Create();
    TdmPrx_St prx;
    dmPrx_St = &prx;
    // The register is an MDI child of the main window.
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    window.resize(1000, 700);
    window.show();
    const double raw = rawRead(program.yd);
    for (auto _ : state) {
        TfrmBrowsePerson* browser = nullptr;
        const double open = seconds([&] {
            browser = ui::createForm<TfrmBrowsePerson>();
            browser->FormActivate();
        });
        const double filter = seconds([&] {
            DM1->PersonFilterMode = 5;
            DM1->tblPerson->refresh();
        });
        int shown = 0;
        const double mark = seconds([&] {
            browser->ZaznaczwszystkoClick();
            shown = browser->DBPersonGrid->markedCount();
        });
        const double scroll = seconds([&] { scrollAll(*DM1->tblPerson); });
        prx.tblPerson_br.open();
        const double scrollFollowed = seconds([&] { scrollAll(*DM1->tblPerson); });
        prx.tblPerson_br.close();
        browser->free();
        state.SetIterationTime(open + filter + mark + scroll + scrollFollowed);
        std::printf("register on %d employees (%d shown, raw read %.1f ms): open %.1f ms (x%.1f), "
                    "mode 5 %.1f ms (x%.1f), mark all %.1f ms (x%.1f), scroll %.1f ms (x%.1f), "
                    "scroll with the module's twin %.1f ms (x%.1f)\n",
            Employees, shown, raw * 1e3, open * 1e3, open / raw, filter * 1e3, filter / raw,
            mark * 1e3, mark / raw, scroll * 1e3, scroll / raw, scrollFollowed * 1e3,
            scrollFollowed / raw);
    }
    ui::setMdiArea(nullptr);
    dmPrx_St = nullptr;
    DM1 = nullptr;
}

// CanDeletePerson for a set of employees: those of the big firm all have
// payroll rows; ids past the last one have nothing.
double deleteChecks(int numer)
{
    Program program(numer);
    FirmDbPath = numer == 1 ? installation().bigFirm : installation().emptyFirm;
    return seconds([] {
        QString reason;
        for (int id = 1; id <= 1000; ++id) {
            benchmark::DoNotOptimize(CanDeletePerson(id * 10, reason));
            benchmark::DoNotOptimize(CanDeletePerson(Employees + id, reason));
        }
    });
}

void DeleteCheck(benchmark::State& state)
{
    for (auto _ : state) {
        const double big = deleteChecks(1);
        const double empty = deleteChecks(2);
        state.SetIterationTime(big);
        state.counters["ratio_to_empty"] = big / empty;
        std::printf("2000 deletion checks on 1.2 million payroll rows: %.1f ms, on an empty "
                    "firm: %.1f ms, ratio %.2f\n",
            big * 1e3, empty * 1e3, big / empty);
    }
}

} // namespace

BENCHMARK(Register)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(DeleteCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
