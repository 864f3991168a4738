// The register browser and its tools on large data, each against small data:
// the browser of kinds 19 (employment contracts) and 5 (tax offices) opened
// on 10,000 rows against 10 (near 1, at most 2: the grid reads only the rows it shows),
// the data-aware tree rebuilt over 10,000 nodes against 1,000 (about 10), and
// the column search finding the last of 100,000 rows against reading that
// column with valueAt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "common/widgets/dbtreeviewvrm.h"
#include "common/widgets/dlszukaj.h"
#include "common/widgets/gridsearch.h"
#include "data/dmprx_st.h"
#include "framework/brbank.h"
#include "platform/db/memorydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

using bench::seconds;

// A dictionary and a firm folder holding `rows` tax offices and `rows`
// employment contracts.
struct Folders {
    // Declared first because members are initialised in the order of declaration and both paths
    // below are made from it. The folder and its databases are removed when this object is
    // destroyed.
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("YD"));
    QString firm = dir.filePath(QStringLiteral("F1"));

    explicit Folders(int rows)
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        db::Session session;
        session.attach(dictionary, db::FolderKind::Dictionary);
        session.attach(firm, db::FolderKind::Firm);
        // One transaction covers the inserts into both attached databases, so that 10,000 rows of
        // each kind do not cost a commit apiece.
        db::Transaction transaction(session);
        for (int i = 1; i <= rows; ++i) {
            session.execSql(QStringLiteral("INSERT INTO \"d0015Y&D\" (Nazwa, Miasto) VALUES "
                                           "(:n, :m)"),
                {{QStringLiteral("n"), QStringLiteral("Urząd Skarbowy %1").arg(i)},
                    {QStringLiteral("m"), QStringLiteral("Miasto %1").arg(i % 50)}},
                dictionary);
            session.execSql(QStringLiteral("INSERT INTO \"f0009Y&D\" (IDPracownika, "
                                           "NazwiskoImie, WymiarPracy) VALUES (:p, :n, :w)"),
                {{QStringLiteral("p"), i},
                    {QStringLiteral("n"), QStringLiteral("Nazwisko%1 Imię").arg(i)},
                    {QStringLiteral("w"), QStringLiteral("pełny etat")}},
                firm);
        }
        transaction.commit();
    }
};

// Sets up what the browser finds through globals (paths, year, data module, kind), opens it once
// and returns the seconds that took. Each call builds its own session, module and window, so no
// opening inherits them from the one before.
double openBrowser(Folders& folders, TBrowseKind kind)
{
    DictionaryDbPath = folders.dictionary;
    FirmDbPath = folders.firm;
    A_Rok = 2004;
    db::Session session(QStringLiteral("YD"));
    session.attach(folders.dictionary, db::FolderKind::Dictionary);
    session.attach(folders.firm, db::FolderKind::Firm);
    TdmPrx_St module;
    dmPrx_St = &module;
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    window.resize(1000, 700);
    window.show();
    // Set before the form is created, because createForm is given no kind and the form can learn
    // it only from this global.
    BrowseKind = kind;
    // The events are processed within the measured time, so that the first painting of the grid
    // counts and not just the creation of the form. Attaching the databases and showing the main
    // window stay outside.
    const double elapsed = seconds([&] {
        frmMyBrowse = ui::createForm<TfrmMyBrowse>();
        frmMyBrowse->show();
        QApplication::processEvents();
    });
    // The form is freed while the window, module and session it was opened on still exist. The
    // globals are then cleared, since two of them point to locals that end with this function.
    frmMyBrowse->free();
    frmMyBrowse = nullptr;
    ui::setMdiArea(nullptr);
    dmPrx_St = nullptr;
    return elapsed;
}

void OpenBrowser(benchmark::State& state)
{
    // Static, so the folders are filled once and serve both kinds, although the function is run
    // separately for each of them.
    static Folders big(10000);
    static Folders small(10);
    const TBrowseKind kind = TBrowseKind(state.range(0));
    // The best of several openings, the two sizes taking turns to go first,
    // so that neither pays the first opening's one-time costs nor the noise of
    // a busy machine.
    double large = std::numeric_limits<double>::max();
    double few = std::numeric_limits<double>::max();
    bool bigFirst = true;
    for (auto _ : state) {
        double thisLarge = 0;
        // With the six iterations registered below, the large folder goes first in the first,
        // third and fifth, and the small one in the others.
        if (bigFirst)
            thisLarge = openBrowser(big, kind);
        few = std::min(few, openBrowser(small, kind));
        if (!bigFirst)
            thisLarge = openBrowser(big, kind);
        large = std::min(large, thisLarge);
        bigFirst = !bigFirst;
        // Only the large opening is reported as the iteration's time; the small one serves just
        // for the ratio.
        state.SetIterationTime(thisLarge);
    }
    // The ratio is taken between the best times of each size, not within one iteration: bests of
    // 30 ms and 20 ms give 1.5, which is within the target of 2.
    state.counters["ratio_10000_to_10"] = large / few;
    std::printf("browser of kind %d: 10,000 rows %.1f ms, 10 rows %.1f ms, ratio %.2f (target "
                "<= 2)\n",
        int(kind), large * 1000, few * 1000, large / few);
    bench::withinTarget(
        (QStringLiteral("browser of kind %1 10,000 / 10 rows").arg(int(kind))).toUtf8().constData(),
        large / few, 2);
}

// A hierarchy of `nodes` rows, parents before their children, ten children
// to a parent.
std::unique_ptr<db::MemoryDataset> makeTree(int nodes)
{
    auto ds = std::make_unique<db::MemoryDataset>();
    ds->addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Who_Parent"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Nazwa"), db::FieldType::String, 40));
    ds->open();
    ds->disableControls();
    for (int id = 1; id <= nodes; ++id) {
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setAsInteger(id);
        // The first ten rows get no parent and become the roots. After them id / 10 names the
        // parent, so 20 to 29 belong to 2 and 105 to 10; the quotient is smaller than the id, so a
        // parent is always written before its children.
        if (id > 10)
            ds->fieldByName(QStringLiteral("Who_Parent")).setAsInteger(id / 10);
        ds->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("Węzeł %1").arg(id));
        ds->post();
    }
    ds->enableControls();
    ds->first();
    return ds;
}

double rebuildTree(int nodes)
{
    auto ds = makeTree(nodes);
    // Locals are destroyed in reverse order, so the tree goes before the source and the source
    // before the dataset it points to. Keep the declarations in this order.
    db::DataSource source(ds.get());
    TDBTreeViewVrm tree;
    tree.setFieldID(QStringLiteral("ID"));
    tree.setFieldParent(QStringLiteral("Who_Parent"));
    tree.setFieldsList(QStringLiteral("Nazwa"));
    tree.setFieldSort(QStringLiteral("Nazwa"));
    // The field names are set while the tree still has no data, so that giving it the source is
    // the one step that builds the nodes, and only that is timed.
    return seconds([&] { tree.setDataSource(&source); });
}

void RebuildTree(benchmark::State& state)
{
    double large = 0;
    double few = 0;
    for (auto _ : state) {
        // Both values are overwritten in each iteration, so the printed ratio comes from the last
        // one and is not a best of several.
        large = rebuildTree(10000);
        few = rebuildTree(1000);
        state.SetIterationTime(large);
    }
    state.counters["ratio_10000_to_1000"] = large / few;
    std::printf("tree: 10,000 nodes %.1f ms, 1,000 nodes %.1f ms, ratio %.2f\n", large * 1000,
        few * 1000, large / few);
    // Ten times the nodes should cost about ten times the time; work that grew with the square of
    // the nodes would come out near 100.
    bench::withinTarget("tree 10,000 / 1,000 nodes", large / few, 10);
}

void SearchLastRow(benchmark::State& state)
{
    constexpr int rows = 100000;
    db::MemoryDataset ds;
    ds.addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    ds.addField(db::FieldDef::data(QStringLiteral("Nazwisko"), db::FieldType::String, 30));
    ds.open();
    ds.disableControls();
    for (int i = 1; i <= rows; ++i) {
        ds.append();
        ds.fieldByName(QStringLiteral("Id")).setAsInteger(i);
        ds.fieldByName(QStringLiteral("Nazwisko")).setAsString(QStringLiteral("Nazwisko%1").arg(i));
        ds.post();
    }
    ds.enableControls();
    db::DataSource source(&ds);
    ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.addColumn(QStringLiteral("Nazwisko"));
    TGridSearch button;
    button.setGrid(&grid);
    TQvSearchOptions options;
    // Turned off before the dialog is made and its text set, so that entering the text does not
    // start a search ahead of the measured one.
    options.soAfterEachChange = false;
    button.setSearchOptions(options);
    TfrmSzukaj dialog(&button);
    // This text occurs in the last row alone: the names before it have at most five digits, so
    // none of them can contain "Nazwisko100000" and the search has to pass over every one.
    dialog.edtSzukaj->setText(QStringLiteral("Nazwisko%1").arg(rows));
    double search = 0;
    double read = 0;
    for (auto _ : state) {
        // The previous iteration left the dataset on the last row, so it is taken back to the
        // start for the search to cross all the rows again.
        ds.first();
        search = seconds([&] { dialog.SearchGrid(false); });
        // recNo counts from 1, so the last row is number `rows`; valueAt below counts from 0 and
        // ends at rows - 1.
        if (ds.recNo() != rows)
            state.SkipWithError("the search did not reach the last row");
        const int column = ds.fieldByName(QStringLiteral("Nazwisko")).index();
        read = seconds([&] {
            qsizetype total = 0;
            for (int r = 0; r < rows; ++r)
                total += ds.valueAt(r, column).toString().size();
            // Using the sum keeps the compiler from dropping the reading loop as work without a
            // result.
            benchmark::DoNotOptimize(total);
        });
        state.SetIterationTime(search);
    }
    state.counters["ratio_to_valueAt"] = search / read;
    std::printf("search to the last of 100,000 rows %.1f ms, reading the column with valueAt "
                "%.1f ms, ratio %.2f\n",
        search * 1000, read * 1000, search / read);
}

} // namespace

// With UseManualTime the library takes the time given to SetIterationTime, which leaves out the
// windows and sessions built around each opening. The number of iterations is even so that each
// size goes first equally often.
BENCHMARK(OpenBrowser)
    ->Arg(bkUmowaOprace)
    ->Arg(bkUrzedySkBrowse)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(RebuildTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SearchLastRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The benchmarks create widgets, which need a QApplication; a QCoreApplication would not do
    // here.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
