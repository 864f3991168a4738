// The payroll-row editor without a window on the big firm of bigfirm.h, whose
// 10,000 employees get the year 2019 as the new-year wizard makes it (the
// built-in values, the standard calendar pattern), their yearly settings and
// calendars, and the lists of January to April:
// - NewRows: a new row of April 2019 for each employee, filled as the picker
//   fills it, recalculated and saved, in one transaction;
// - RecalcMonth: March 2019 of the 10,000 employees recalculated and saved
//   through RecalcEtat in one transaction.
// - CopyMonth/N: the first N employees of March copied into April with the
//   automatic calculation, against RecalcEtat of N rows of March.
// - BatchRecalc/N: the first N rows of March's list recalculated as a batch
//   process after a change of the FGŚP rate (the rate kept, so that every row
//   passes): the backup, each row in a transaction of its own with its
//   status, and the report, against RecalcEtat of the same rows.
// Each prints rows per second and the ratio to a raw read-and-update of the
// same rows through the SQLite API. The editor's datasets and history query
// are made once per run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "calendar/calendarpattern.h"
#include "calendar/personcalendar.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "payroll/lists/copyrows.h"
#include "payroll/lists/recalcsalary.h"
#include "payroll/row/payrollrowcalc.h"
#include "payroll/year/newyear.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/payrowfixture.h"

namespace {

using bench::seconds;

constexpr int Rok = 2019;
constexpr int Miesiac = 3;
constexpr int NowyMiesiac = 4;
constexpr int Wzor = 1;

// Against the raw read-and-update the payroll row costs far more than five
// times: its defined save runs the chain three times and computes money in
// extended precision, neither of which may change a figure. The limits are
// regression guards at what the month reaches now (measured on a shared
// machine: new rows 11.4 and 11.6, the month's recalculation 14.9 and 18.4,
// the batch 16.4 to 21.3) with about a third more for noise.
constexpr double NewRowsPerRaw = 15;
constexpr double RecalcMonthPerRaw = 24;
constexpr double BatchPerRaw = 28;

// The year 2019 of the big firm, once: the dictionary as the new-year
// wizard writes it with the standard calendar pattern and the full-time
// norm, each employee's yearly settings and calendar, the lists of January
// to April, and the cost set of the existing rows.
void prepareYear(db::Session& yd, const QString& dictionary, const QString& firm)
{
    if (!yd.scalar(QStringLiteral("SELECT 1 FROM \"f0012Y&D\" LIMIT 1"), {}, firm).isNull())
        return;
    db::Transaction transaction(yd);
    yd.execSql(QStringLiteral("INSERT INTO \"d0004Y&D\" (ID_KEY, NazwaWzoruKalendarza) VALUES "
                              "(:id, 'STANDARDOWY')"),
        {{QStringLiteral("id"), Wzor}}, dictionary);
    NewYearWork work(yd, dictionary, firm);
    work.Prepare(Rok, Rok, Wzor);
    const WeekHours week = WeekHours::MondayToFriday();
    const QDate easter = EasterSunday(Rok);
    work.Save({.newMode = true,
        .patternKey = Wzor,
        .days = BuildPatternYear(Wzor, Rok, week, {easter, CorpusChristiOf(easter)}).days});

    // The full-time norm that the rows' Wymiar 1 names.
    yd.execSql(QStringLiteral("INSERT INTO \"d0018Y&D\" (ID, NAZWAETATU, LICZNIK, MIANOWNIK, "
                              "WARTOSC) VALUES (1, '1/1', 1, 1, 1)"),
        {}, dictionary);
    const QVariantMap year{{QStringLiteral("r"), Rok}};
    const QVariant koszty = yd.scalar(
        QStringLiteral("SELECT MIN(Id) FROM \"d0006Y&D\" WHERE Rok = :r"), year, dictionary);
    const QVariant zus = yd.scalar(
        QStringLiteral("SELECT MIN(Id) FROM \"d0012Y&D\" WHERE Rok = :r"), year, dictionary);
    yd.execSql(QStringLiteral("INSERT INTO \"f0023Y&D\" (ID_Pracownika, Rok, ID_Koszty, ID_ZUS) "
                              "SELECT Id, :r, :k, :z FROM \"f0003Y&D\""),
        {{QStringLiteral("r"), Rok}, {QStringLiteral("k"), koszty}, {QStringLiteral("z"), zus}},
        firm);
    yd.execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET TypPracy = 0, Ryczalt = 3000 + Id % 500 * "
                              "10, DataZatrudnienia = '2005-01-01'"),
        {}, firm);
    // The rows as the editor made them: the year's costs and the daily norm.
    yd.execSql(QStringLiteral("UPDATE \"f0001Y&D\" SET RodzajPracownika = :k, CzasPracy = 8"),
        {{"k", koszty}}, firm);
    for (int m = 1; m <= NowyMiesiac; ++m)
        yd.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia, "
                                  "Podstawowa) VALUES (:r, :m, :d, 1)"),
            {{QStringLiteral("r"), Rok}, {QStringLiteral("m"), m},
                {QStringLiteral("d"), QDate(Rok, m, 1).addMonths(1).addDays(-1)}},
            firm);
    EmployeeCalendarCopy calendars(
        yd, firm, CheckedPatternYear(yd, dictionary, Wzor, Rok), cfReplace);
    for (int id = 1; id <= bench::Employees; ++id)
        calendars.CreateForEmployee(id);
    transaction.commit();
}

// The sessions and the catalogue over the big firm of 2019.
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
        const double prepared = seconds([&] { prepareYear(yd, inst.dictionary, inst.bigFirm); });
        std::printf(
            "The year %d of %d employees prepared in %.1f s\n", Rok, bench::Employees, prepared);
        catalogue = std::make_unique<TDM1>();
        DM1 = catalogue.get();
        for (db::Dataset* d : std::initializer_list<db::Dataset*>{catalogue->tblPerson,
                 catalogue->tblListy, catalogue->tblRokFirm, catalogue->tblListyPotrDodat,
                 catalogue->tblKosztyByPerson}) {
            d->setFolder(inst.bigFirm);
            d->open();
        }
        // The dictionary tables the chain reads, as the program opens them.
        for (db::Dataset* d : std::initializer_list<db::Dataset*>{catalogue->tblStopyPod,
                 catalogue->tblKosztyUzysku, catalogue->tblStale, catalogue->tblWymiarPracy,
                 catalogue->tblWynagrodzenia, catalogue->tblZasilki, catalogue->tblNieobecnosci,
                 catalogue->tblWalorcjaPodstZChorobowego}) {
            d->setFolder(inst.dictionary);
            d->open();
        }
        catalogue->PersonFilterMode = 0;
        catalogue->tblPerson->refresh();
        ids = rowsOf(Miesiac);
    }

    // The rows of a month of 2019, by Id.
    std::vector<int> rowsOf(int miesiac)
    {
        std::vector<int> rows;
        auto select = yd.connection().prepare(yd.resolveSql(
            QStringLiteral("SELECT Id FROM \"f0001Y&D\" WHERE Rok = ? AND Miesiac = ? ORDER BY Id"),
            bench::installation().bigFirm));
        select->bindInteger(1, Rok);
        select->bindInteger(2, miesiac);
        while (select->step())
            rows.push_back(static_cast<int>(select->columnInteger(0)));
        return rows;
    }

    ~Month()
    {
        catalogue.reset();
        DM1 = nullptr;
        CurrentFirm = nullptr;
    }
};

// Reads every column of the rows and writes one back, row by row.
double rawReadAndUpdate(Month& month, const std::vector<int>& ids)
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
        for (int id : ids) {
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

double recalcEtat(Month& month, const std::vector<int>& ids, int& saved)
{
    return seconds([&] {
        PayrollRowCalc calc(month.yd);
        db::Transaction transaction(month.yd);
        saved = 0;
        for (int id : ids)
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
        // The raw baseline is taken after the calculation, as the other
        // cases take theirs: taken first, it alone paid for the cold data.
        recalc = recalcEtat(month, month.ids, saved);
        raw = rawReadAndUpdate(month, month.ids);
        state.SetIterationTime(recalc);
    }
    const double rows = static_cast<double>(month.ids.size());
    state.counters["rows_per_second"] = rows / recalc;
    state.counters["ratio_to_raw"] = recalc / raw;
    std::printf("RecalcEtat: %zu rows (%d saved) in %.2f s, %.0f rows/s; raw read-and-update "
                "%.3f s, %.0f rows/s; ratio %.1f\n",
        month.ids.size(), saved, recalc, rows / recalc, raw, rows / raw, recalc / raw);
    bench::withinTarget("RecalcMonth / raw read-and-update", recalc / raw, RecalcMonthPerRaw);
}

// A new row of April for each employee, as the editor makes it.
double newRows(Month& month, std::vector<int>& ids)
{
    const QString dictionary = bench::installation().dictionary;
    std::vector<std::unique_ptr<db::TableDataset>> tables;
    for (const char* name : {"d0012Y&D", "d0013Y&D", "d0006Y&D", "F0014Y&D"}) {
        auto table = std::make_unique<db::TableDataset>();
        table->setSession(&month.yd);
        table->setFolder(name[0] == 'd' ? dictionary : bench::installation().bigFirm);
        table->setTableName(QLatin1String(name));
        table->open();
        tables.push_back(std::move(table));
    }
    ZrodlaEtatu sources{*month.catalogue->tblListy, *month.catalogue->tblKosztyByPerson, *tables[0],
        *tables[1], *tables[2], *tables[3]};
    A_Miesiac = NowyMiesiac;
    ids.clear();
    const double time = seconds([&] {
        PayrollRowCalc calc(month.yd);
        db::Transaction transaction(month.yd);
        db::Dataset& card = *month.catalogue->tblPerson;
        for (int employee = 1; employee <= bench::Employees; ++employee) {
            card.locate(QStringLiteral("Id"), employee);
            ids.push_back(test::AddPayrollRowAsEditor(calc, card, sources));
        }
        transaction.commit();
    });
    A_Miesiac = Miesiac;
    return time;
}

void NewRows(benchmark::State& state)
{
    Month month;
    std::vector<int> ids;
    double made = 0;
    double raw = 0;
    for (auto _ : state) {
        made = newRows(month, ids);
        raw = rawReadAndUpdate(month, ids);
        state.SetIterationTime(made);
    }
    const double rows = static_cast<double>(ids.size());
    state.counters["rows_per_second"] = rows / made;
    state.counters["ratio_to_raw"] = made / raw;
    std::printf("New rows: %zu rows filled, calculated and saved in %.2f s, %.0f rows/s; raw "
                "read-and-update %.3f s, %.0f rows/s; ratio %.1f\n",
        ids.size(), made, rows / made, raw, rows / raw, made / raw);
    bench::withinTarget("NewRows / raw read-and-update", made / raw, NewRowsPerRaw);
}

// The first `count` employees of March copied into April with the automatic
// calculation, as the copy dialog does; April's rows are removed before and
// after.
double copyRows(Month& month, int count, int& made)
{
    const QString firm = bench::installation().bigFirm;
    const auto clear = [&] {
        db::Transaction transaction(month.yd);
        month.yd.execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Rok = :r AND Miesiac = :m"),
            {{QStringLiteral("r"), Rok}, {QStringLiteral("m"), NowyMiesiac}}, firm);
        transaction.commit();
    };
    clear();
    QList<int> employees;
    for (const KandydatKopiowania& k :
        KandydaciKopiowania(month.yd, firm, Rok, NowyMiesiac, 1, false))
        if (employees.size() < count)
            employees << k.ID_Person;
    A_Miesiac = NowyMiesiac;
    const double time = seconds([&] {
        PayrollRowCalc calc(month.yd);
        KopiowanieEtatow copy(month.yd, firm, bench::installation().dictionary, Rok, NowyMiesiac);
        copy.UstawTabele(calc.tblEtaty());
        copy.Przelicz = [&calc](int id) { calc.RecalcEtat(id, nullptr); };
        made = int(copy.Kopiuj(employees).Utworzone.size());
    });
    A_Miesiac = Miesiac;
    clear();
    return time;
}

void CopyMonth(benchmark::State& state)
{
    Month month;
    const int count = int(std::min<std::size_t>(state.range(0), month.ids.size()));
    const std::vector<int> ids(month.ids.begin(), month.ids.begin() + count);
    double copied = 0;
    double recalc = 0;
    int made = 0;
    int saved = 0;
    for (auto _ : state) {
        copied = copyRows(month, count, made);
        recalc = recalcEtat(month, ids, saved);
        state.SetIterationTime(copied);
    }
    state.counters["rows_per_second"] = made / copied;
    state.counters["ratio_to_recalc"] = copied / recalc;
    std::printf("Copy: %d rows of April copied and calculated in %.2f s (target under 15 s for "
                "%d), %.0f rows/s; RecalcEtat of %d rows of March %.2f s; ratio %.2f\n",
        made, copied, bench::Employees, made / copied, count, recalc, copied / recalc);
    if (count == bench::Employees)
        bench::withinTarget("CopyMonth of every employee s", copied, 15);
}

// March's list through a batch process at the rate its rows have, its
// elements cut to the rows of `ids`; the process's rows are removed before
// and after.
double batchRecalc(Month& month, const std::vector<int>& ids, int& passed)
{
    const QString firm = bench::installation().bigFirm;
    const auto clear = [&] {
        db::Transaction transaction(month.yd);
        for (const char* table : {"FRECALCSALARYPROCESS", "FSALARYLISTS", "FEMPSALARYLISTELEM",
                 "FEmpSalaryListElemCpy", "FCALCELEMERROR"})
            month.yd.execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, firm);
        transaction.commit();
    };
    clear();
    const QVariantMap march{{QStringLiteral("r"), Rok}, {QStringLiteral("m"), Miesiac}};
    const int list = month.yd
                         .scalar(QStringLiteral("SELECT MIN(ID_KEY) FROM \"f0012Y&D\" WHERE "
                                                "Rok = :r AND Miesiac = :m"),
                             march, firm)
                         .toInt();
    FirmOptions options;
    // A row without a rate holds 0.
    options.OldZUFFGSp = QString::number(
        month.yd
            .scalar(QStringLiteral("SELECT MIN(ZUSFGp) FROM \"f0001Y&D\" WHERE Rok = :r AND "
                                   "Miesiac = :m"),
                march, firm)
            .toDouble());
    options.NewZUFFGSp = options.OldZUFFGSp;
    const double time = seconds([&] {
        TRecalcSalaryProcess process(month.yd, firm, options);
        process.UserName = QStringLiteral("bench[bench]");
        process.WybierzListy = [&](int calcId, TRecalcSalaryDM& dm) {
            dm.AddLists(calcId, {list});
            dm.session().execSql(QStringLiteral("DELETE FROM FEMPSALARYLISTELEM WHERE ID > :last"),
                {{QStringLiteral("last"), ids.back()}}, firm);
            return true;
        };
        const int calcId = process.Execute();
        TRecalcSalaryProcess::SaveReport(month.yd, firm, calcId);
    });
    passed = month.yd
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM FEMPSALARYLISTELEM WHERE Status = "
                                        "'CALCED.OK'"),
                     {}, firm)
                 .toInt();
    clear();
    return time;
}

void BatchRecalc(benchmark::State& state)
{
    Month month;
    const std::vector<int> ids(month.ids.begin(),
        month.ids.begin() + std::min<std::size_t>(state.range(0), month.ids.size()));
    double batch = 0;
    double recalc = 0;
    double raw = 0;
    int passed = 0;
    int saved = 0;
    for (auto _ : state) {
        // RecalcEtat first, so that the rows hold what the calculation gives
        // and pass the batch's check of the payout.
        recalc = recalcEtat(month, ids, saved);
        batch = batchRecalc(month, ids, passed);
        raw = rawReadAndUpdate(month, ids);
        state.SetIterationTime(batch);
    }
    const double rows = static_cast<double>(ids.size());
    state.counters["rows_per_second"] = rows / batch;
    state.counters["ratio_to_recalc"] = batch / recalc;
    state.counters["ratio_to_raw"] = batch / raw;
    std::printf(
        "Batch: %zu rows of March (%d passed) recalculated with backup, log and report in "
        "%.2f s, %.0f rows/s; RecalcEtat of those rows %.2f s, ratio %.2f (target 1.5); raw "
        "read-and-update %.3f s, ratio %.1f\n",
        ids.size(), passed, batch, rows / batch, recalc, batch / recalc, raw, batch / raw);
    bench::withinTarget("BatchRecalc / RecalcEtat", batch / recalc, 1.5);
    bench::withinTarget("BatchRecalc / raw read-and-update", batch / raw, BatchPerRaw);
}

} // namespace

BENCHMARK(NewRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RecalcMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The first 1,000 employees or rows, quick enough to profile, and all of them.
BENCHMARK(CopyMonth)
    ->Arg(1000)
    ->Arg(bench::Employees)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BatchRecalc)
    ->Arg(1000)
    ->Arg(bench::Employees)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
