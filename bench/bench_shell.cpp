// The shell's grid tools on large data: the find of the grid views reaching
// the last of 10,000 rows with "%x%" (under 50 ms), and the property store
// restoring and saving the profile of a grid of 60 columns (the time of each
// call is printed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/aprstore.h"
#include "common/qwcxgvsearch.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

namespace {

using bench::seconds;

constexpr int Columns = 60;
constexpr int SearchRows = 10000;

class Names : public SearchableView {
public:
    Names()
    {
        for (int i = 0; i < SearchRows - 1; ++i)
            names_ << QStringLiteral("Nowak Anna %1").arg(i);
        names_ << QStringLiteral("Kowalski Jan x");
    }
    int searchRecordCount() const override { return int(names_.size()); }
    int searchFocusedPosition() const override { return 0; }
    QString searchDisplayText(int p) const override { return names_.at(p); }
    QVariant searchValue(int p) const override { return names_.at(p); }
    SearchColumnKind searchColumnKind() const override { return SearchColumnKind::Text; }

private:
    QStringList names_;
};

void FindLastRow(benchmark::State& state)
{
    const Names names;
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

BENCHMARK(FindLastRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GridProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
