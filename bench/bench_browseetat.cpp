// The payroll-row browser over a month of 10,000 rows of the big firm
// (bigfirm.h): opened on the month (FilterMonth and the first screen drawn),
// scrolled row by row to the end with the side panel following, and the row
// count; against a raw read of the same rows through the engine. Prints rows
// per second and the ratio.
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
#include "data/dtmsql.h"
#include "payroll/forms/browseetat.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"

namespace {

using bench::installation;
using bench::seconds;

constexpr int Year = bench::FirstYear + bench::Years - 1;
constexpr int Month = 6;

// The program's state around the browser: sessions, the firm, the working
// period with its (open) payroll list, every right, the data modules.
struct Program : bench::Program {
    std::unique_ptr<TDM1> catalogue;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TDataModCount> counter;
    QMainWindow window;
    QMdiArea* area = new QMdiArea;

    Program()
        : bench::Program(1)
    {
        RightEtatAdd = RightEtatEdit = RightEtatDelete = RightEtatView = true;
        catalogue = std::make_unique<TDM1>();
        DM1 = catalogue.get();
        DM1->DM1Create();
        if (!DM1->tblListy->locate(QStringLiteral("Rok;Miesiac"), {Year, Month}))
            yd.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia, "
                                      "Podstawowa, Zatwierdzona) VALUES (:r, :m, :d, 1, 0)"),
                {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
                    {QStringLiteral("d"), QStringLiteral("%1-06-28").arg(Year)}},
                FirmDbPath);
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
        counter = std::make_unique<TDataModCount>();
        DataModCount = counter.get();
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1200, 800);
        window.show();
    }
    ~Program()
    {
        ui::setMdiArea(nullptr);
        DataModCount = nullptr;
        dtmSQL = nullptr;
        DM1 = nullptr;
    }
};

struct BrowserTimes {
    double open = 0;
    double scroll = 0;
    double count = 0;
    int rows = 0;
    int countShown = 0;
};

BrowserTimes browse()
{
    BrowserTimes t;
    TfrmBrowseEtat* browser = nullptr;
    t.open = seconds([&] {
        browser = ui::createForm<TfrmBrowseEtat>();
        browser->show();
        browser->grab();
    });
    db::Dataset& rows = *dtmSQL->qryEtaty;
    t.scroll = seconds([&] {
        for (rows.first(); !rows.eof(); rows.next())
            ++t.rows;
    });
    if (browser->EtatyCaptionPanel->text().trimmed()
        != rows.fieldByName(QStringLiteral("ImieNazwisko")).asString())
        throw std::runtime_error("the side panel did not follow the rows");
    t.count = seconds([&] { browser->UpdateRecCount(); });
    t.countShown = browser->lblIloscPrac->text().toInt();
    browser->free();
    return t;
}

// The same rows read through the engine, every column of every row.
double rawRead(db::Session& session)
{
    return seconds([&] {
        auto statement = session.connection().prepare(session.resolveSql(
            QStringLiteral("SELECT * FROM \"f0001Y&D\" WHERE Rok = ? AND Miesiac = ? "
                           "ORDER BY ImieNazwisko"),
            FirmDbPath));
        statement->bindInteger(1, Year);
        statement->bindInteger(2, Month);
        qsizetype total = 0;
        while (statement->step())
            for (int c = 0; c < statement->columnCount(); ++c)
                total += statement->columnTextUtf8(c).size();
        benchmark::DoNotOptimize(total);
    });
}

void BrowseMonth(benchmark::State& state)
{
    Program program;
    BrowserTimes t;
    for (auto _ : state) {
        t = browse();
        state.SetIterationTime(t.open + t.scroll + t.count);
    }
    const double raw = rawRead(program.yd);
    const double total = t.open + t.scroll + t.count;
    state.counters["rows"] = t.rows;
    state.counters["rows_per_s"] = t.rows / total;
    state.counters["ratio_to_raw"] = total / raw;
    std::printf("payroll-row browser on %d rows (count %d): open %.0f ms, scroll with the side "
                "panel %.0f ms, count %.1f ms; %.0f rows/s; raw read %.1f ms (%.0f rows/s); "
                "ratio %.1f\n",
        t.rows, t.countShown, t.open * 1000, t.scroll * 1000, t.count * 1000, t.rows / total,
        raw * 1000, t.rows / raw, total / raw);
}

} // namespace

BENCHMARK(BrowseMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
