// The payroll-row editor without a window on the big firm of bigfirm.h:
// recalculating and saving March 2019 of 10,000 employees through RecalcEtat
// in one transaction, against a raw read-and-update of the same rows through
// the SQLite API; rows per second and the ratio. The editor's datasets and
// history query are made once per run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "payroll/firmoptions.h"
#include "payroll/payrollrowcalc.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

using bench::seconds;

constexpr int Rok = 2019;
constexpr int Miesiac = 3;

// The sessions and the catalogue over the big firm, with the lists of the
// first quarter of 2019 and the year's tax scale.
struct Month {
    db::Session ya{QStringLiteral("YA")};
    db::Session yd{QStringLiteral("YD")};
    std::unique_ptr<TDM1> catalogue;
    TQvFirm firm{nullptr, nullptr};
    std::vector<int> ids;

    Month()
    {
        bench::Installation& inst = bench::installation();
        DictionaryDbPath = inst.dictionary;
        FirmDbPath = inst.bigFirm;
        A_Rok = Rok;
        A_Miesiac = Miesiac;
        A_Dzial = 1;
        CurrentFirmOptions = FirmOptions();
        firm.Numer = 1;
        CurrentFirm = &firm;
        yd.attach(inst.dictionary, db::FolderKind::Dictionary);
        yd.attach(inst.bigFirm, db::FolderKind::Firm);
        if (yd.scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0012Y&D\""), {}, inst.bigFirm).toInt()
            == 0) {
            for (int m = 1; m <= Miesiac; ++m)
                yd.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, "
                                          "DataWystawienia, Podstawowa) VALUES (:r, :m, :d, 1)"),
                    {{QStringLiteral("r"), Rok}, {QStringLiteral("m"), m},
                        {QStringLiteral("d"), QDate(Rok, m, 1).addMonths(1).addDays(-1)}},
                    inst.bigFirm);
            yd.execSql(QStringLiteral("INSERT INTO \"d0014Y&D\" (Rok, Proc_1, Proc_2) VALUES "
                                      "(:r, 18, 32)"),
                {{QStringLiteral("r"), Rok}}, inst.dictionary);
            yd.execSql(QStringLiteral("INSERT INTO \"d0006Y&D\" (Id, Rok) VALUES (1, :r)"),
                {{QStringLiteral("r"), Rok}}, inst.dictionary);
            yd.execSql(
                QStringLiteral("UPDATE \"f0001Y&D\" SET RodzajPracownika = 1"), {}, inst.bigFirm);
        }
        catalogue = std::make_unique<TDM1>();
        DM1 = catalogue.get();
        for (db::Dataset* d : std::initializer_list<db::Dataset*>{catalogue->tblPerson,
                 catalogue->tblListy, catalogue->tblRokFirm, catalogue->tblListyPotrDodat}) {
            d->setFolder(inst.bigFirm);
            d->open();
        }
        for (db::Dataset* d : std::initializer_list<db::Dataset*>{
                 catalogue->tblStopyPod, catalogue->tblKosztyUzysku, catalogue->tblStale}) {
            d->setFolder(inst.dictionary);
            d->open();
        }
        catalogue->PersonFilterMode = 0;
        catalogue->tblPerson->refresh();
        auto select = yd.connection().prepare(yd.resolveSql(
            QStringLiteral("SELECT Id FROM \"f0001Y&D\" WHERE Rok = ? AND Miesiac = ? ORDER BY Id"),
            inst.bigFirm));
        select->bindInteger(1, Rok);
        select->bindInteger(2, Miesiac);
        while (select->step())
            ids.push_back(static_cast<int>(select->columnInteger(0)));
    }

    ~Month()
    {
        catalogue.reset();
        DM1 = nullptr;
        CurrentFirm = nullptr;
    }
};

// Reads every column of the month's rows and writes one back, row by row.
double rawReadAndUpdate(Month& month)
{
    db::Session& s = month.yd;
    const QString folder = bench::installation().bigFirm;
    return seconds([&] {
        db::Transaction transaction(s);
        auto read = s.connection().prepare(
            s.resolveSql(QStringLiteral("SELECT * FROM \"f0001Y&D\" WHERE Id = ?"), folder));
        auto write = s.connection().prepare(s.resolveSql(
            QStringLiteral("UPDATE \"f0001Y&D\" SET ImieNazwisko = ? WHERE Id = ?"), folder));
        qsizetype total = 0;
        for (int id : month.ids) {
            read->bindInteger(1, id);
            if (read->step()) {
                const int columns = read->columnCount();
                for (int c = 0; c < columns; ++c)
                    total += read->columnText(c).size();
                write->bindText(1, read->columnText(5));
                write->bindInteger(2, id);
                write->step();
                write->reset();
            }
            read->reset();
        }
        transaction.commit();
        benchmark::DoNotOptimize(total);
    });
}

double recalcEtat(Month& month, int& saved)
{
    return seconds([&] {
        PayrollRowCalc calc(month.yd);
        db::Transaction transaction(month.yd);
        saved = 0;
        for (int id : month.ids)
            saved += calc.RecalcEtat(id, nullptr) ? 1 : 0;
        transaction.commit();
    });
}

void RecalcMonth(benchmark::State& state)
{
    Month month;
    double raw = 0;
    double recalc = 0;
    int saved = 0;
    for (auto _ : state) {
        raw = rawReadAndUpdate(month);
        recalc = recalcEtat(month, saved);
        state.SetIterationTime(recalc);
    }
    const double rows = static_cast<double>(month.ids.size());
    state.counters["rows_per_second"] = rows / recalc;
    state.counters["ratio_to_raw"] = recalc / raw;
    std::printf("RecalcEtat: %zu rows (%d saved) in %.2f s, %.0f rows/s; raw read-and-update "
                "%.3f s, %.0f rows/s; ratio %.1f\n",
        month.ids.size(), saved, recalc, rows / recalc, raw, rows / raw, recalc / raw);
}

} // namespace

BENCHMARK(RecalcMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
