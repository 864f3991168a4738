// The checks that guard deleting an accounting year and a department, on a
// firm of 10,000 employees with ten years of monthly payroll rows (1.2
// million rows in f0001Y&D), against the same checks on an empty firm. Each
// check asks whether a row exists: a year or department with documents is
// answered at the first row, one without them by the whole search.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>

#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "hr/groups/browsegroups.h"
#include "payroll/forms/getrok.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

constexpr int Employees = 10000;
constexpr int FirstYear = 2010;
constexpr int Years = 10;
constexpr int Departments = 5;

using bench::seconds;

// The big firm and an empty one, built once.
struct Firms {
    QTemporaryDir dir;
    QString bigFirm;
    QString emptyFirm;
    double buildSeconds = 0;

    Firms()
        : bigFirm(FirmFolder(dir.path(), 1, QStringLiteral("YD")))
        , emptyFirm(FirmFolder(dir.path(), 2, QStringLiteral("YD")))
    {
        buildSeconds = seconds([&] { build(); });
    }

    void build()
    {
        const db::Catalogue& catalogue = programCatalogue();
        createFolderDatabase(db::FolderKind::Firm, bigFirm, catalogue);
        createFolderDatabase(db::FolderKind::Firm, emptyFirm, catalogue);
        db::Session session;
        session.attach(bigFirm, db::FolderKind::Firm);
        db::Transaction transaction(session);
        auto rows = session.connection().prepare(
            session.resolveSql(QStringLiteral("INSERT INTO \"f0001Y&D\" (Dzial, Rok, Miesiac, "
                                              "Pracownik, PlacaZasadnicza) VALUES (?, ?, ?, ?, ?)"),
                bigFirm));
        for (int year = FirstYear; year < FirstYear + Years; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int id = 1; id <= Employees; ++id) {
                    // Department 1 ("all") holds no rows.
                    rows->bindInteger(1, 2 + id % Departments);
                    rows->bindInteger(2, year);
                    rows->bindInteger(3, month);
                    rows->bindInteger(4, id);
                    rows->bindFloat(5, 3000 + id % 500);
                    rows->step();
                    rows->reset();
                }
            }
        }
        transaction.commit();
    }
};

Firms& firms()
{
    static Firms instance;
    return instance;
}

// One run of `check` on each firm; the big firm's time is the iteration's.
template <class Check>
void compare(benchmark::State& state, const char* what, Check check, bool expected)
{
    Firms& f = firms();
    db::Session yd(QStringLiteral("YD"));
    yd.attach(f.bigFirm, db::FolderKind::Firm);
    yd.attach(f.emptyFirm, db::FolderKind::Firm);
    double big = 0;
    double empty = 0;
    bool found = false;
    for (auto _ : state) {
        FirmDbPath = f.bigFirm;
        big = seconds([&] { found = check(); });
        FirmDbPath = f.emptyFirm;
        empty = seconds([&] { check(); });
        state.SetIterationTime(big);
    }
    if (found != expected)
        state.SkipWithError("the check answered wrongly");
    state.counters["empty_firm_ms"] = empty * 1000;
    state.counters["ratio_to_empty"] = big / empty;
    std::printf("%s on %d payroll rows: %.3f ms, on an empty firm: %.3f ms, ratio %.1f (data "
                "built in %.1f s)\n",
        what, Employees * 12 * Years, big * 1000, empty * 1000, big / empty, f.buildSeconds);
}

void YearWithRows(benchmark::State& state)
{
    compare(
        state, "year delete check, a year with rows",
        [] { return !YearDeleteRefusal(FirstYear + 5).isEmpty(); }, true);
}

void YearWithoutRows(benchmark::State& state)
{
    compare(
        state, "year delete check, a year without rows",
        [] { return !YearDeleteRefusal(FirstYear + Years).isEmpty(); }, false);
}

void DepartmentWithRows(benchmark::State& state)
{
    compare(
        state, "department delete check, a department with rows",
        [] { return DepartmentUseOf(3) != DepartmentUse::None; }, true);
}

void DepartmentWithoutRows(benchmark::State& state)
{
    compare(
        state, "department delete check, a department without rows",
        [] { return DepartmentUseOf(1) != DepartmentUse::None; }, false);
}

} // namespace

BENCHMARK(YearWithRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(YearWithoutRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DepartmentWithRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DepartmentWithoutRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
