// Replacing one year of a calendar pattern in a dictionary that holds 100
// patterns of ten years each (about 365,000 day rows): the deletion of the year's
// days and the insertion of the new ones in one transaction, through
// ReplacePatternYear, against the same SQL run straight through the SQLite C
// API. The counters give days per second and the ratio of the two.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "calendar/calendarpattern.h"
#include "platform/db/session.h"

namespace {

// One hundred keys times the years 2015 to 2024. Those ten years hold three leap days (2016, 2020,
// 2024), so they have 3,653 days, and 100 patterns come to 365,300.
constexpr int Patterns = 100;
constexpr int FirstYear = 2015;
constexpr int Years = 10;
constexpr int Year = 2020; // a leap year: 366 days
// Must lie in 1..Patterns, and Year in the filled range, so that each timed replacement deletes an
// existing year instead of only inserting.
constexpr int Pattern = 50;

using bench::seconds;

// Member order matters: folder is derived from dir, and the session, declared after dir, is closed
// before the temporary directory is removed.
struct Dictionary {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("DATA/YD"));
    db::Session session{QStringLiteral("YD")};
    // Built once, outside the clock, so that both sides write the same days and neither pays for
    // working them out.
    std::vector<PatternDay> days
        = BuildPatternYear(Pattern, Year, WeekHours::MondayToFriday(), {}).days;
    double buildSeconds = 0;
    qint64 rowCount = 0;

    Dictionary()
    {
        // The database has to exist before the session can attach it, and the filling below needs
        // it attached.
        createFolderDatabase(db::FolderKind::Dictionary, folder, programCatalogue());
        session.attach(folder, db::FolderKind::Dictionary);
        buildSeconds = seconds([&] {
            for (int key = 1; key <= Patterns; ++key)
                for (int year = FirstYear; year < FirstYear + Years; ++year)
                    ReplacePatternYear(session, folder, key, year,
                        BuildPatternYear(key, year, WeekHours::MondayToFriday(), {}).days);
        });
        // Counted after the filling. A replacement puts back as many days as it removes, so the
        // printed figure still holds at the end.
        rowCount = session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0005Y&D\""), {}, folder)
                       .toLongLong();
    }

    // The same replacement with the C API on a connection of its own.
    void replaceRaw(sqlite3* raw) const
    {
        // IMMEDIATE takes the write lock at once, so waiting for the other connection happens here
        // and not halfway through the work.
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* remove = nullptr;
        sqlite3_prepare_v2(raw,
            "DELETE FROM \"d0005Y&D\" WHERE IDPracownika = ? AND TimeIn >= ? AND TimeOut < ?", -1,
            &remove, nullptr);
        sqlite3_bind_int(remove, 1, Pattern);
        // The bounds are compared as text, which works because stamps written year first sort in
        // time order: "2020-12-31 16:00:00.000" is below "2021-01-01". They are literals and must
        // change together with Year.
        sqlite3_bind_text(remove, 2, "2020-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(remove, 3, "2021-01-01", -1, SQLITE_STATIC);
        sqlite3_step(remove);
        sqlite3_finalize(remove);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
            "INSERT INTO \"d0005Y&D\" (IDPracownika, TimeIn, TimeOut, TypDnia) VALUES (?, ?, ?, ?)",
            -1, &insert, nullptr);
        for (const PatternDay& day : days) {
            const QByteArray in
                = day.TimeIn.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            const QByteArray out
                = day.TimeOut.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            sqlite3_bind_int(insert, 1, Pattern);
            // TRANSIENT makes SQLite take its own copy, since both byte arrays die at the end of
            // each pass.
            sqlite3_bind_text(insert, 2, in.constData(), int(in.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, out.constData(), int(out.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, day.TypDnia);
            sqlite3_step(insert);
            // A stepped statement must be reset before it can be bound and run for the next day.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
};

Dictionary& dictionary()
{
    static Dictionary instance;
    return instance;
}

void ReplaceYear(benchmark::State& state)
{
    Dictionary& d = dictionary();
    sqlite3* raw = nullptr;
    sqlite3_open(db::databasePath(d.folder).toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    double ours = 0;
    double direct = 0;
    for (auto _ : state) {
        // Both sides run in turn within each pass and leave the same days behind, so every pass
        // starts from equal contents.
        const double once
            = seconds([&] { ReplacePatternYear(d.session, d.folder, Pattern, Year, d.days); });
        // Only this time is reported to the library; the C API time goes into the ratio alone.
        state.SetIterationTime(once);
        ours += once;
        direct += seconds([&] { d.replaceRaw(raw); });
    }
    sqlite3_close(raw);
    // 366 days times 50 iterations gives 18,300 rows.
    const double rows = double(d.days.size()) * double(state.iterations());
    state.counters["days_per_second"] = rows / ours;
    state.counters["ratio_to_c_api"] = ours / direct;
    std::printf("replacing %zu days of a pattern year among %lld day rows: %.2f ms, C API %.2f ms, "
                "%.0f days/s, ratio %.2f (dictionary built in %.1f s)\n",
        d.days.size(), static_cast<long long>(d.rowCount), 1000 * ours / double(state.iterations()),
        1000 * direct / double(state.iterations()), rows / ours, ours / direct, d.buildSeconds);
}

} // namespace

BENCHMARK(ReplaceYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
