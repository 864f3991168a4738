// Dataset layer against the SQLite C API on a 100,000-row table of 60 columns.
// Every benchmark times the dataset (the reported time) and the same work done
// directly with the C API; the counters give both and their ratio.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <vector>

#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"

namespace {

// RowCount is also the highest Id after filling and the first Numer of the rows that are posted
// later. The counts by type give 3 + 15 + 15 + 10 + 17 = 60 columns besides Id.
constexpr int RowCount = 100000;
constexpr int Integers = 15;
constexpr int Amounts = 15;
constexpr int Dates = 10;
constexpr int Texts = 17;
// Day 0 of the generated dates, shared by the rows written through the C API and those posted
// through the dataset.
const QDate BaseDate(1990, 1, 1);

using bench::seconds;

// The second number in statm is the count of resident pages, taken here as 4 KB each: 25,000 pages
// give 100,000 KB. Where the file does not exist the result is 0, and so is any growth computed
// from it.
long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// Columns: Id, Rok (100 years: one year is 1 % of the rows), Numer (unique
// key), Miesiac, then 15 integers, 15 amounts, 10 dates and 17 texts = 60.
struct Data {
    QTemporaryDir dir;
    QString folder;
    QString file;
    QStringList columns; // without Id
    std::vector<db::FieldType> types;

    // Creates the table through the schema layer, then fills it through the C API. The path in
    // file must be set before open() is called, since open() reads it.
    Data()
    {
        folder = dir.filePath(QStringLiteral("F00001"));
        db::TableDef def(QStringLiteral("bench"), db::FolderKind::Firm);
        def.autoInc(QStringLiteral("Id")).primaryKey({QStringLiteral("Id")});
        // Adds a column to the definition and its name to columns in one step, so both keep the
        // same order. prepareInsert, bindRow and the posting benchmark rely on that order.
        auto add = [&](const QString& name, db::FieldType type, int size = 0) {
            def.column(name, type, size);
            columns << name;
            types.push_back(type);
        };
        add(QStringLiteral("Rok"), db::FieldType::Integer);
        add(QStringLiteral("Numer"), db::FieldType::Integer);
        add(QStringLiteral("Miesiac"), db::FieldType::Integer);
        for (int i = 1; i <= Integers; ++i)
            add(QStringLiteral("Liczba%1").arg(i), db::FieldType::Integer);
        for (int i = 1; i <= Amounts; ++i)
            add(QStringLiteral("Kwota%1").arg(i), db::FieldType::Money);
        for (int i = 1; i <= Dates; ++i)
            add(QStringLiteral("Data%1").arg(i), db::FieldType::Date);
        for (int i = 1; i <= Texts; ++i)
            add(QStringLiteral("Tekst%1").arg(i), db::FieldType::String, 30);
        def.index(QStringLiteral("idxRok"), {QStringLiteral("Rok")});
        // The index on Rok serves the year filter. Numer is the row number, so its unique index
        // holds as long as no row number is inserted twice.
        def.index(QStringLiteral("idxNumer"), {QStringLiteral("Numer")}, true);
        db::Catalogue catalogue;
        catalogue.add(def);
        db::createDatabase(db::FolderKind::Firm, folder, catalogue);
        file = db::databasePath(folder);

        sqlite3* raw = open();
        // Without this transaction each of the 100,000 inserts would be committed on its own.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = prepareInsert(raw);
        for (int row = 0; row < RowCount; ++row)
            bindRow(insert, row);
        // The statement is finalized before the connection is closed, because sqlite3_close
        // refuses to close while a statement is still open.
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }

    // Returns a new connection that the caller must close. The synchronous setting belongs to a
    // connection and not to the file, so it is made on each one.
    sqlite3* open() const
    {
        sqlite3* raw = nullptr;
        sqlite3_open(file.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        return raw;
    }

    // Leaves out Id, which SQLite then assigns itself. The caller must finalize the statement
    // before closing the connection.
    sqlite3_stmt* prepareInsert(sqlite3* raw) const
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO bench (%1) VALUES (%2)")
                                   .arg(columns.join(','), marks.join(','))
                                   .toUtf8();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &statement, nullptr);
        return statement;
    }

    // One row of values straight through the C API (the physical limit).
    void bindRow(sqlite3_stmt* insert, int row) const
    {
        // Parameters count from 1, and their order must match columns. Row 123 gets Rok 1900 + 23
        // = 1923, Numer 123 and Miesiac 1 + 3 = 4.
        int c = 1;
        sqlite3_bind_int64(insert, c++, 1900 + row % 100);
        sqlite3_bind_int64(insert, c++, row);
        sqlite3_bind_int64(insert, c++, 1 + row % 12);
        // The product is computed as int; the largest, 109,999 * 15 = 1,649,985, fits easily.
        for (int i = 0; i < Integers; ++i)
            sqlite3_bind_int64(insert, c++, row * (i + 1));
        // Row 12345 gives 2345 * 0.01 = 23.45 in the first amount and twice that, 46.90, in the
        // second.
        for (int i = 0; i < Amounts; ++i)
            sqlite3_bind_double(insert, c++, (row % 10000) * 0.01 * (i + 1));
        char text[40];
        for (int i = 0; i < Dates; ++i) {
            const QDate date = BaseDate.addDays((row + i) % 10000);
            const int n = std::snprintf(
                text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
            // The buffer is overwritten for the next column, so SQLITE_TRANSIENT is needed to make
            // SQLite take its own copy at once.
            sqlite3_bind_text(insert, c++, text, n, SQLITE_TRANSIENT);
        }
        // The longest text, "Tekst 109999 pole 16", has 20 characters and fits the buffer of 40.
        for (int i = 0; i < Texts; ++i) {
            const int n = std::snprintf(text, sizeof text, "Tekst %d pole %d", row, i);
            sqlite3_bind_text(insert, c++, text, n, SQLITE_TRANSIENT);
        }
        // The step performs the insert, and the reset makes the statement ready for the next row's
        // values.
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
};

// The table is built on the first call. Each benchmark reaches this through benchTable before its
// timer starts, so the filling is not measured.
Data& data()
{
    static Data instance;
    return instance;
}

// Reads every column of the current row as the program would use it.
struct RawRow {
    qint64 integers = 0;
    double amounts = 0;
    qint64 textBytes = 0;
    // Columns before offset are skipped; the callers pass 1 to leave out the extra rowid in front
    // of the table's columns. The choice goes by how the value is stored, so dates count as text
    // here, and a null adds nothing.
    void read(sqlite3_stmt* s, int offset)
    {
        const int count = sqlite3_column_count(s);
        for (int c = offset; c < count; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                integers += sqlite3_column_int64(s, c);
                break;
            case SQLITE_FLOAT:
                amounts += sqlite3_column_double(s, c);
                break;
            case SQLITE_TEXT:
                textBytes += sqlite3_column_bytes(s, c);
                // The text is not used further, so DoNotOptimize keeps the call from being
                // removed.
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                break;
            default:
                break;
            }
        }
    }
};

// The dataset's counterpart of RawRow. The sums of the two are not comparable, since dates and
// text lengths are counted differently; they exist so that the reads have a result.
struct DatasetRow {
    qint64 integers = 0;
    double amounts = 0;
    qint64 textBytes = 0;
    std::vector<db::Field*> fields;
    // Collects the field pointers once, so that the walk does not look fields up for every row.
    // They belong to the dataset, so it must outlive this object; the benchmarks call this after
    // opening it.
    void bind(db::Dataset& dataset)
    {
        fields.clear();
        for (int i = 0; i < dataset.fieldCount(); ++i)
            fields.push_back(&dataset.field(i));
    }
    // Reads the row the dataset stands on: the same pointers give new values after next() or
    // locate().
    void read()
    {
        for (db::Field* field : fields) {
            switch (field->type()) {
            case db::FieldType::Integer:
            case db::FieldType::AutoInc:
                integers += field->asInteger();
                break;
            case db::FieldType::Money:
                amounts += field->asFloat();
                break;
            case db::FieldType::Date:
                // Taking the day forces the value to be turned into a date, which a program using
                // the field would need as well.
                integers += field->asDate().day();
                break;
            default:
                textBytes += field->asString().size();
                break;
            }
        }
    }
};

// Takes totals over all iterations. For three iterations of 0.9 s and 0.3 s in total it gives 300
// ms, 100 ms and a ratio of 3, which needs no division by the count.
void report(benchmark::State& state, double datasetSeconds, double rawSeconds)
{
    state.counters["raw_ms"] = rawSeconds * 1000 / double(state.iterations());
    state.counters["dataset_ms"] = datasetSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = datasetSeconds / rawSeconds;
}

// Returns the table still closed, so that callers can set a filter first and time the opening. The
// table keeps using the session, which must outlive it.
std::unique_ptr<db::TableDataset> benchTable(db::Session& session)
{
    auto table = std::make_unique<db::TableDataset>(QStringLiteral("tblBench"));
    table->setSession(&session);
    table->setFolder(data().folder);
    table->setTableName(QStringLiteral("BENCH.db"));
    return table;
}

// The query must select one extra column first, because reading starts at column 1. A negative
// year means that it has no parameter. Connecting and closing are outside the timer, while
// preparing and finalizing are inside.
double rawScan(const char* sql, int year = -1)
{
    sqlite3* raw = data().open();
    RawRow sink;
    const double elapsed = seconds([&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
        if (year >= 0)
            sqlite3_bind_int(s, 1, year);
        while (sqlite3_step(s) == SQLITE_ROW)
            sink.read(s, 1);
        sqlite3_finalize(s);
    });
    benchmark::DoNotOptimize(sink);
    sqlite3_close(raw);
    return elapsed;
}

// Each iteration takes a new table, so each one pays for a full opening.
void OpenAndWalkEveryRow(benchmark::State& state)
{
    db::Session session(QStringLiteral("bench"));
    double datasetTotal = 0;
    double rawTotal = 0;
    double openTotal = 0;
    long growth = 0;
    for (auto _ : state) {
        auto table = benchTable(session);
        DatasetRow sink;
        const long before = residentKilobytes();
        const double elapsed = seconds([&] {
            // This timer runs inside the outer one, so the opening is reported separately and is
            // also part of the whole.
            openTotal += seconds([&] { table->open(); });
            sink.bind(*table);
            for (table->first(); !table->eof(); table->next())
                sink.read();
        });
        // Measured while the table is still open and before the raw scan, so it shows what the
        // dataset holds. The maximum is kept because later iterations may reuse memory the process
        // already has and so show less growth.
        growth = std::max(growth, residentKilobytes() - before);
        benchmark::DoNotOptimize(sink);
        table->close();
        state.SetIterationTime(elapsed);
        datasetTotal += elapsed;
        rawTotal += rawScan("SELECT rowid, * FROM bench ORDER BY rowid");
    }
    report(state, datasetTotal, rawTotal);
    state.counters["open_ms"] = openTotal * 1000 / double(state.iterations());
    state.counters["rss_growth_mb"] = double(growth) / 1024;
}

void OpenWithColumnFilter(benchmark::State& state)
{
    // The argument is 1 or 0, from the registration at the end of the file.
    const bool pushDown = state.range(0) != 0;
    db::Session session(QStringLiteral("bench"));
    double datasetTotal = 0;
    double rawTotal = 0;
    int rows = 0;
    for (auto _ : state) {
        auto table = benchTable(session);
        // The filter is set before opening, so the open already applies it. Rok is 1900 + row %
        // 100, so 1950 matches the rows ending in 50: 1,000 of 100,000.
        table->setFilter(QStringLiteral("Rok = 1950"));
        table->setFiltered(true);
        table->setFilterPushDown(pushDown);
        DatasetRow sink;
        const double elapsed = seconds([&] {
            table->open();
            sink.bind(*table);
            for (table->first(); !table->eof(); table->next())
                sink.read();
        });
        rows = table->recordCount();
        benchmark::DoNotOptimize(sink);
        table->close();
        state.SetIterationTime(elapsed);
        datasetTotal += elapsed;
        // The comparison selects the same year in SQL, where the index on Rok can be used.
        rawTotal += rawScan("SELECT rowid, * FROM bench WHERE Rok = ? ORDER BY rowid", 1950);
    }
    report(state, datasetTotal, rawTotal);
    state.counters["rows"] = rows;
    // What share of walking the whole table directly the filtered open costs.
    static const double fullScan = rawScan("SELECT rowid, * FROM bench ORDER BY rowid");
    state.counters["vs_raw_full_scan"] = datasetTotal / double(state.iterations()) / fullScan;
}

void LocateByKey(benchmark::State& state)
{
    constexpr int Locates = 2000;
    db::Session session(QStringLiteral("bench"));
    auto table = benchTable(session);
    table->open();
    DatasetRow sink;
    sink.bind(*table);
    // The fixed seed gives the same keys in each run, and the remainder keeps them below RowCount,
    // so each of them exists.
    std::mt19937 random(7);
    std::vector<int> keys(Locates);
    for (int& key : keys)
        key = int(random() % RowCount);
    table->locate(QStringLiteral("Numer"), keys[0]); // first locate builds the key positions

    sqlite3* raw = data().open();
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rowid, * FROM bench WHERE Numer = ?", -1, &find, nullptr);
    double datasetTotal = 0;
    double rawTotal = 0;
    for (auto _ : state) {
        const double elapsed = seconds([&] {
            for (int key : keys) {
                // A key that is not found marks the whole benchmark as failed, so no time is
                // reported for incomplete work.
                if (!table->locate(QStringLiteral("Numer"), key))
                    state.SkipWithError("key not found");
                sink.read();
            }
        });
        state.SetIterationTime(elapsed);
        datasetTotal += elapsed;
        RawRow rawSink;
        rawTotal += seconds([&] {
            // Looks up the same keys in the same order with one prepared statement. The reset is
            // needed in each round, since SQLite rejects new values for a statement that is still
            // running.
            for (int key : keys) {
                sqlite3_bind_int(find, 1, key);
                if (sqlite3_step(find) == SQLITE_ROW)
                    rawSink.read(find, 1);
                sqlite3_reset(find);
            }
        });
        benchmark::DoNotOptimize(rawSink);
    }
    benchmark::DoNotOptimize(sink);
    sqlite3_finalize(find);
    sqlite3_close(raw);
    report(state, datasetTotal, rawTotal);
    state.counters["locates"] = Locates;
}

void PostRowsInOneTransaction(benchmark::State& state)
{
    constexpr int Posts = 10000;
    db::Session session(QStringLiteral("bench"));
    auto table = benchTable(session);
    table->open();
    // Fields in the order of columns, without Id, so the values below can be assigned by counting
    // up. The lookup by name is done once, outside the timer.
    std::vector<db::Field*> fields;
    for (const QString& name : data().columns)
        fields.push_back(&table->fieldByName(name));
    // Deletes what was added beyond the 100,000 original rows. It has to run after the dataset's
    // part and again after the raw part: both insert the same Numer values, and the unique index
    // would reject the second set.
    auto cleanUp
        = [&] { session.execSql(QStringLiteral("DELETE FROM bench WHERE Id > %1").arg(RowCount)); };
    double datasetTotal = 0;
    double rawTotal = 0;
    for (auto _ : state) {
        const double elapsed = seconds([&] {
            // The transaction and its commit are inside the timer, as they are in the raw part.
            db::Transaction transaction(session);
            // Numbers go on from RowCount, so Numer takes 100,000 to 109,999 and does not meet an
            // existing row.
            for (int row = RowCount; row < RowCount + Posts; ++row) {
                table->append();
                size_t f = 0;
                // These formulas repeat those of Data::bindRow and must be changed together with
                // them, or the two sides would write different rows.
                fields[f++]->setAsInteger(1900 + row % 100);
                fields[f++]->setAsInteger(row);
                fields[f++]->setAsInteger(1 + row % 12);
                for (int i = 0; i < Integers; ++i)
                    fields[f++]->setAsInteger(qint64(row) * (i + 1));
                for (int i = 0; i < Amounts; ++i)
                    fields[f++]->setAsFloat((row % 10000) * 0.01 * (i + 1));
                for (int i = 0; i < Dates; ++i)
                    fields[f++]->setAsDate(BaseDate.addDays((row + i) % 10000));
                char text[40];
                for (int i = 0; i < Texts; ++i) {
                    const int n = std::snprintf(text, sizeof text, "Tekst %d pole %d", row, i);
                    // The text is plain ASCII, so reading it as Latin-1 gives the same characters;
                    // the conversion to QString is part of the measured cost.
                    fields[f++]->setAsString(QString::fromLatin1(text, n));
                }
                table->post();
            }
            transaction.commit();
        });
        state.SetIterationTime(elapsed);
        datasetTotal += elapsed;
        cleanUp();

        sqlite3* raw = data().open();
        sqlite3_stmt* insert = data().prepareInsert(raw);
        rawTotal += seconds([&] {
            // IMMEDIATE takes the write lock at the start and not at the first insert.
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int row = RowCount; row < RowCount + Posts; ++row)
                data().bindRow(insert, row);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        });
        // The statement and connection are closed before the session deletes the rows, so this
        // connection holds nothing that could block it.
        sqlite3_finalize(insert);
        sqlite3_close(raw);
        cleanUp();
    }
    report(state, datasetTotal, rawTotal);
    state.counters["posts"] = Posts;
}

// A filter the engine is not given: the expression is evaluated in C++ on
// every row; the C API does the same test on the column values it reads.
void TextFilterOverEveryRow(benchmark::State& state)
{
    db::Session session(QStringLiteral("bench"));
    double datasetTotal = 0;
    double rawTotal = 0;
    int rows = 0;
    for (auto _ : state) {
        auto table = benchTable(session);
        table->setFilterPushDown(false);
        // "and" binds tighter than "or", as the C++ test below spells out with parentheses. No
        // text equals 'x', so the first part decides: of the 1,000 rows of 1950, those with months
        // 7 and 11 pass and those with month 3 do not, which leaves 666.
        table->setFilter(QStringLiteral("(Rok = 1950) and (Miesiac >= 6) or (Tekst1 = 'x')"));
        table->setFiltered(true);
        const double elapsed = seconds([&] {
            table->open();
            // The count is taken inside the timer; the rows are not walked here.
            rows = table->recordCount();
        });
        table->close();
        state.SetIterationTime(elapsed);
        datasetTotal += elapsed;

        sqlite3* raw = data().open();
        int rawRows = 0;
        rawTotal += seconds([&] {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, "SELECT rowid, * FROM bench ORDER BY rowid", -1, &s, nullptr);
            RawRow sink;
            while (sqlite3_step(s) == SQLITE_ROW) {
                sink.read(s, 1);
                // Column 0 is the extra rowid and column 1 is Id, so 2 is Rok, 4 is Miesiac and 45
                // is Tekst1 (5 + 15 integers + 15 amounts + 10 dates). A change to the table's
                // layout has to be followed here.
                const bool pass
                    = (sqlite3_column_int(s, 2) == 1950 && sqlite3_column_int(s, 4) >= 6)
                    || std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 45)), "x")
                        == 0;
                rawRows += pass;
            }
            benchmark::DoNotOptimize(sink);
            sqlite3_finalize(s);
        });
        sqlite3_close(raw);
        // Compares the number of matching rows; a difference marks the benchmark as failed, since
        // the two sides would not have done the same work.
        if (rawRows != rows)
            state.SkipWithError("filter results differ");
    }
    report(state, datasetTotal, rawTotal);
    state.counters["rows"] = rows;
}

BENCHMARK(OpenAndWalkEveryRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Runs twice, first with the filter passed down to SQLite and then with it kept in the dataset
// layer.
BENCHMARK(OpenWithColumnFilter)
    ->ArgName("pushdown")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(LocateByKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PostRowsInOneTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextFilterOverEveryRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// No windows are used here, so a QCoreApplication is enough.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
