// The shell's tools on large data: 10,000 raw SQLite row reads stepping the
// progress window per row (at most 101 repaints, under 5 % over the bare
// loop), the find dialog's search of a grid view reaching the last of 10,000
// rows with "%x%" (under 50 ms), and the property store restoring and saving
// the profile of a grid of 60 columns (the time of each call is printed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/forms/uqwprogressform.h"
#include "common/widgets/aprstore.h"
#include "common/widgets/qwcxgvsearch.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/groupgridview.h"

namespace {

using bench::seconds;
using bench::threadSeconds;

constexpr int Columns = 60;
constexpr int SearchRows = 10000;

constexpr int ProgressRows = 10000;

// A table of ProgressRows rows of four columns in a fresh database file.
void makeRows(const QString& file)
{
    sqlite3* raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    sqlite3_exec(raw,
        "CREATE TABLE t (id INTEGER PRIMARY KEY, nazwisko TEXT, kwota REAL, data TEXT);"
        "BEGIN",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        raw, "INSERT INTO t (nazwisko, kwota, data) VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < ProgressRows; ++i) {
        const QByteArray name = QStringLiteral("Nowak Anna %1").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, i * 1.25);
        sqlite3_bind_text(insert, 3, "2004-03-31", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

// Reads every row, calling `perRow` after each; returns a checksum.
double readRows(sqlite3* raw, const std::function<void()>& perRow)
{
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw, "SELECT id, nazwisko, kwota, data FROM t", -1, &select, nullptr);
    double sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        sum += sqlite3_column_int(select, 0) + sqlite3_column_double(select, 2)
            + sqlite3_column_bytes(select, 1) + sqlite3_column_bytes(select, 3);
        perRow();
    }
    sqlite3_finalize(select);
    return sum;
}

double median(std::vector<double> times)
{
    const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

// Counts the paint events of a window and of every control in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window)
    {
        watched_ = window->findChildren<QWidget*>();
        watched_.append(window);
        for (QWidget* widget : watched_)
            widget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        for (QWidget* widget : watched_)
            widget->removeEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QList<QWidget*> watched_;
};

// One run of 10,000 rows takes about a millisecond, less than the noise of a
// shared machine, so a single pair of runs proves nothing either way. Each
// run is timed by the processor time of the thread, which leaves out the
// other programs' turns on the processor; the two loops run in turn many
// times over, each pair after the same Start and each loop first in every
// other pair (so neither alone meets the caches the window's repaint took
// over). The best of each loop is the figure checked: what other programs
// still add (the caches they take over) only ever lengthens a run, and over
// 2001 runs the best of each stays within a few tenths of a per cent from
// one run of the benchmark to the next, where the medians follow the load.
// The medians and the pairs' median ratio are printed beside it.
void ProgressOverRows(benchmark::State& state)
{
    constexpr int Rounds = 2001;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.db"));
    makeRows(file);
    sqlite3* raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    readRows(raw, [] {}); // the file in the cache for both loops
    std::vector<double> bare;
    std::vector<double> stepped;
    std::vector<double> ratios;
    int repaints = 0;
    for (auto _ : state) {
        TQwProgressForm progress;
        progress.SetOpis(QStringLiteral("Odczyt wierszy"));
        const auto timeBare = [&] {
            bare.push_back(threadSeconds([&] { benchmark::DoNotOptimize(readRows(raw, [] {})); }));
        };
        const auto timeStepped = [&] {
            stepped.push_back(threadSeconds([&] {
                benchmark::DoNotOptimize(readRows(raw, [&progress] { progress.StepIt(); }));
            }));
        };
        for (int round = 0; round < Rounds; ++round) {
            progress.Start(0, ProgressRows);
            if (round % 2 == 0) {
                timeBare();
                timeStepped();
            } else {
                timeStepped();
                timeBare();
            }
            ratios.push_back(stepped.back() / bare.back());
        }
        // The repaints of an untimed run: a repaint is a step during which
        // anything in the window painted.
        int steps = 0;
        progress.Start(0, ProgressRows);
        {
            PaintCounter counter(progress.Window());
            readRows(raw, [&] {
                const int before = counter.paints;
                progress.StepIt();
                steps += counter.paints != before;
            });
        }
        progress.Stop();
        repaints = std::max(repaints, steps);
        if (steps > 101)
            state.SkipWithError("the progress window repainted more than 101 times");
        state.SetIterationTime(median(stepped));
    }
    sqlite3_close(raw);
    const double bareMedian = median(bare);
    const double steppedMedian = median(stepped);
    const double bareBest = *std::min_element(bare.begin(), bare.end());
    const double steppedBest = *std::min_element(stepped.begin(), stepped.end());
    std::printf("%d raw row reads, %d runs of each loop in turn: bare median %.3f ms, best %.3f "
                "ms; stepping the progress window median %.3f ms (%+.1f %%), best %.3f ms "
                "(%+.1f %%, limit 5 %%), pairs' median %+.1f %%; at most %d repaints (limit "
                "101)\n",
        ProgressRows, int(bare.size()), bareMedian * 1000, bareBest * 1000, steppedMedian * 1000,
        (steppedMedian / bareMedian - 1) * 100, steppedBest * 1000,
        (steppedBest / bareBest - 1) * 100, (median(ratios) - 1) * 100, repaints);
    bench::withinTarget("stepping / bare loop, best of each", steppedBest / bareBest, 1.05);
    bench::withinTarget("progress window repaints", repaints, 101);
}

void FindLastRow(benchmark::State& state)
{
    db::MemoryDataset data;
    data.addField(db::FieldDef::data(QStringLiteral("NAZWISKO"), db::FieldType::String, 40));
    data.open();
    for (int i = 0; i < SearchRows; ++i) {
        data.append();
        data.fieldByName(QStringLiteral("NAZWISKO"))
            .setValue(i + 1 < SearchRows ? QStringLiteral("Nowak Anna %1").arg(i)
                                         : QStringLiteral("Kowalski Jan x"));
        data.post();
    }
    db::DataSource source(&data);
    ui::GroupGridView view;
    view.setDataSource(&source);
    view.addColumn(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"));
    const GroupGridSearch names(view, 0);
    TQwcxViewSearchParams params;
    params.Text = QStringLiteral("%x%");
    double took = 0;
    for (auto _ : state) {
        int found = -1;
        took = seconds([&] { found = FindViewRecord(names, params); });
        if (found != SearchRows - 1)
            state.SkipWithError("the last row was not found");
        state.SetIterationTime(took);
    }
    std::printf("find of the last of %d rows with \"%%x%%\": %.2f ms (limit 50 ms)\n", SearchRows,
        took * 1000);
    bench::withinTarget("find of the last row ms", took * 1000, 50);
}

void GridProfile(benchmark::State& state)
{
    QTemporaryDir dir;
    db::MemoryDataset data;
    for (int i = 0; i < Columns; ++i)
        data.addField(
            db::FieldDef::data(QStringLiteral("Pole%1").arg(i), db::FieldType::String, 30));
    data.open();
    db::DataSource source(&data);
    ui::Form form;
    form.setObjectName(QStringLiteral("frmBench"));
    auto* grid = new ui::DbGrid(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setDataSource(&source);
    for (int i = 0; i < Columns; ++i)
        grid->addColumn(QStringLiteral("Pole%1").arg(i), QStringLiteral("Kolumna nr %1").arg(i), 80)
            .setVisible(i % 3 != 0);
    TAutoPropertiesStore store(&form);
    store.IniFileName = dir.filePath(QStringLiteral("frmBench.ini"));
    store.Items.add(grid, {QStringLiteral("Columns")});
    double save = 0;
    double restore = 0;
    for (auto _ : state) {
        save = seconds([&] { store.Save(); });
        restore = seconds([&] { store.Restore(); });
        state.SetIterationTime(save + restore);
    }
    std::printf("grid profile of %d columns: save %.2f ms, restore %.2f ms\n", Columns, save * 1000,
        restore * 1000);
    grid->setDataSource(nullptr);
}

} // namespace

BENCHMARK(ProgressOverRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FindLastRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GridProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
