// The basic payroll list and the salary transfers on a month of 10,000
// payroll rows (the big firm of bigfirm.h): the copy, rounding and
// preparation of both list layouts against reading the month's rows, with
// pages per second; then the salary transfers of 1,000 marked employees,
// their rows found by employee, with orders per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "reports/lists/replistaplac.h"
#include "reports/transfers/repprzel.h"

namespace {

using bench::seconds;

// The session and month module over the big firm, March 2019, all departments.
struct Month {
    db::Session session{QStringLiteral("YD")};
    TdtmSQL module;
    TQvFirm firm{nullptr, nullptr};

    Month()
    {
        bench::Installation& inst = bench::installation();
        DictionaryDbPath = inst.dictionary;
        FirmDbPath = inst.bigFirm;
        session.attach(inst.dictionary, db::FolderKind::Dictionary);
        session.attach(inst.bigFirm, db::FolderKind::Firm);
        A_Rok = 2019;
        A_Miesiac = 3;
        A_Dzial = 1;
        CurrentFirmOptions = FirmOptions();
        firm.NazwaPelna = QStringLiteral("Firma 1");
        firm.BankRachunek = QStringLiteral("27114020040000300201355387");
        // A complete payer, so that the transfers print without a warning.
        firm.NIP = QStringLiteral("123-456-32-18");
        firm.KodPocztowy = QStringLiteral("00-001");
        firm.Miejscowosc = QStringLiteral("Miejscowość 1");
        CurrentFirm = &firm;
        dtmSQL = &module;
        module.dtmSQLCreate();
    }

    ~Month()
    {
        CurrentFirm = nullptr;
        dtmSQL = nullptr;
    }
};

double readRows()
{
    db::Dataset& rows = *dtmSQL->tblRepEtaty;
    return seconds([&] {
        rows.refresh();
        qsizetype total = 0;
        const int fields = rows.fieldCount();
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int f = 0; f < fields; ++f)
                total += rows.valueAt(r, f).isValid() ? 1 : 0;
        benchmark::DoNotOptimize(total);
    });
}

template <class Form> void PrepareList(benchmark::State& state, const char* layout)
{
    Month month;
    int pages = 0;
    double list = 0;
    for (auto _ : state) {
        list = seconds([&] {
            Form form;
            form.FormActivate();
            pages = form.QuickRep1.prepare().pageCount();
        });
        state.SetIterationTime(list);
    }
    const double read = readRows();
    std::printf(
        "%s list of %d rows: %.0f ms, %d pages, %.0f pages/s, ratio to reading the rows %.1f\n",
        layout, int(dtmSQL->tblRepEtaty->recordCount()), list * 1000, pages, pages / list,
        list / read);
}

void StripList(benchmark::State& state)
{
    PrepareList<TfrmRepListaPlac>(state, "strip");
}

void TableList(benchmark::State& state)
{
    PrepareList<TfrmRepListaPlacPelnaTabelka>(state, "table");
}

void SalaryTransfers(benchmark::State& state)
{
    Month month;
    TdmPrx_St registers;
    dmPrx_St = &registers;
    const ScopedBrowseKind employees(bkPerson);
    constexpr int Marked = 1000;
    int orders = 0;
    double run = 0;
    for (auto _ : state) {
        TfrmRepPrzelewy form;
        form.PrintPrzel1->OnPrint = [&](report::Document&, bool& done) {
            ++orders;
            done = true;
        };
        orders = 0;
        run = seconds([&] {
            for (int id = 1; id <= Marked; ++id) {
                Key_Person = id * 10;
                form.PreparePrzelewPracownika(true, false, false);
            }
        });
        state.SetIterationTime(run);
    }
    dmPrx_St = nullptr;
    std::printf("salary transfers of %d marked employees: %.0f ms, %.0f orders/s\n", orders,
        run * 1000, orders / run);
}

} // namespace

BENCHMARK(StripList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TableList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(SalaryTransfers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
