// The yearly calendars of 1,000 employees (365,000 day rows) copied from a
// pattern one employee at a time, as the new-year wizard and the choice
// dialog run it (a transaction and one prepared insert per employee), against
// one raw INSERT ... SELECT of the same rows in the same order (employee by
// employee, as the index keeps them) through the SQLite C API; and the
// preparation of a new year in a firm of 10,000 employees, whose rows of the
// new year are found through the index on (ID_Pracownika, Rok).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "calendar/calendarpattern.h"
#include "calendar/personcalendar.h"
#include "payroll/year/newyear.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

constexpr int Employees = 1000;
// Every one of these ids gets a 2024 row in f0023Y&D, but only the first Employees of them get a
// row in f0003Y&D.
constexpr int BigFirm = 10000;
constexpr int Year = 2025; // 365 days
constexpr int Pattern = 1;

using bench::seconds;

// Both benchmarks share this data. The paths are derived from dir, so dir has to be declared
// first; it is also destroyed last, after the session has let go of the files.
struct Installation {
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("DATA/YD"));
    QString firm = dir.filePath(QStringLiteral("DATA/F00001/YD"));
    db::Session session{QStringLiteral("YD")};
    PatternYear pattern;

    Installation()
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        session.attach(dictionary, db::FolderKind::Dictionary);
        session.attach(firm, db::FolderKind::Firm);
        // The literal key 1 has to equal Pattern, under which the days are stored next.
        session.execSql(
            QStringLiteral("INSERT INTO \"d0004Y&D\" (ID_KEY, NazwaWzoruKalendarza) VALUES (1, "
                           "'STANDARDOWY')"),
            {}, dictionary);
        ReplacePatternYear(session, dictionary, Pattern, Year,
            BuildPatternYear(Pattern, Year, WeekHours::MondayToFriday(), {}).days);
        // Reads the year back from the dictionary, so it must follow the replacement above.
        // CreateCalendars then copies from this object without reading the pattern again.
        pattern = CheckedPatternYear(session, dictionary, Pattern, Year);
        // One transaction around some 11,000 inserts; without it each statement would commit by
        // itself and the set-up would take far longer.
        db::Transaction transaction(session);
        for (int id = 1; id <= BigFirm; ++id) {
            // The raw copy in CreateCalendars joins every row of this table with the days. More
            // rows here would make it write more calendars than the loop it is compared with.
            if (id <= Employees)
                session.execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Id, Etat, Archiwum) "
                                               "VALUES (:id, 1, 0)"),
                    {{QStringLiteral("id"), id}}, firm);
            // The remainders spread employees over sets 1 to 5 and 1 to 3: id 7 gets ID_ZUS 1 + 2
            // = 3 and ID_Koszty 1 + 1 = 2.
            session.execSql(
                QStringLiteral("INSERT INTO \"f0023Y&D\" (ID_Pracownika, Rok, ID_ZUS, "
                               "ID_Koszty) VALUES (:id, 2024, 1 + :id % 5, 1 + :id % 3)"),
                {{QStringLiteral("id"), id}}, firm);
        }
        // Creates the sets that the rows above refer to, five in one table and the first three
        // also in the other, so each reference made by the remainders finds its 2024 row.
        for (int set = 1; set <= 5; ++set) {
            session.execSql(
                QStringLiteral("INSERT INTO \"d0012Y&D\" (Id, Rok, Nazwa, "
                               "StopaRentowaPracodawcy) VALUES (:id, 2024, :name, 6.5)"),
                {{QStringLiteral("id"), set},
                    {QStringLiteral("name"), QStringLiteral("ZUS%1").arg(set)}},
                dictionary);
            if (set <= 3)
                session.execSql(
                    QStringLiteral("INSERT INTO \"d0006Y&D\" (Id, Rok, Nazwa, Podatek) VALUES "
                                   "(:id, 2024, :name, 1)"),
                    {{QStringLiteral("id"), set},
                        {QStringLiteral("name"), QStringLiteral("KOSZTY%1").arg(set)}},
                    dictionary);
        }
        transaction.commit();
    }

    // Clears the whole table, whoever the rows belong to. CreateCalendars calls it outside the
    // clock before each of the two copies, so both write into an empty table.
    void emptyCalendars() { session.execSql(QStringLiteral("DELETE FROM \"f0007Y&D\""), {}, firm); }
};

// Built at the first call and kept until the program ends. The calendars of the last raw copy are
// therefore still in the firm if PrepareYear runs after CreateCalendars.
Installation& installation()
{
    static Installation instance;
    return instance;
}

void CreateCalendars(benchmark::State& state)
{
    Installation& in = installation();
    sqlite3* raw = nullptr;
    sqlite3_open(db::databasePath(in.firm).toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The raw statement reads days from the dictionary file and writes to the firm file, so this
    // connection needs both, the dictionary under the name dict.
    const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS dict")
                                  .arg(db::databasePath(in.dictionary))
                                  .toUtf8();
    sqlite3_exec(raw, attach.constData(), nullptr, nullptr, nullptr);
    double ours = 0;
    double direct = 0;
    int rawRows = 0;
    for (auto _ : state) {
        in.emptyCalendars();
        // The copy object is created and destroyed inside the clock, so whatever it does at either
        // end counts as part of the work.
        const double once = seconds([&] {
            EmployeeCalendarCopy copy(in.session, in.firm, in.pattern, 0);
            for (int id = 1; id <= Employees; ++id)
                copy.CreateForEmployee(id);
        });
        state.SetIterationTime(once);
        ours += once;
        in.emptyCalendars();
        direct += seconds([&] {
            // With no join condition between p and d, each employee is paired with each day: 1,000
            // times 365 rows. The key 1 and the two dates repeat Pattern and Year as literals and
            // must change with them.
            sqlite3_exec(raw,
                "INSERT INTO \"f0007Y&D\" (IDPracownika, TimeIn, TimeOut, TypDnia) SELECT p.Id, "
                "d.TimeIn, d.TimeOut, d.TypDnia FROM \"f0003Y&D\" p, dict.\"d0005Y&D\" d WHERE "
                "d.IDPracownika = 1 AND d.TimeIn >= '2025-01-01' AND d.TimeIn < '2026-01-01' "
                "ORDER BY p.Id, d.TimeIn",
                nullptr, nullptr, nullptr);
        });
        // Counts the rows of the last INSERT on this connection. It is printed beside the expected
        // 365,000, so a raw copy of a different size shows up.
        rawRows = sqlite3_changes(raw);
    }
    sqlite3_close(raw);
    const double rows = double(Employees) * double(in.pattern.days.size());
    // ours is summed over the iterations, so the rows are multiplied by their number too.
    state.counters["rows_per_second"] = rows * double(state.iterations()) / ours;
    state.counters["ratio_to_insert_select"] = ours / direct;
    std::printf("calendars of %d employees (%.0f rows): %.0f ms, one INSERT ... SELECT of %d rows "
                "%.0f ms, ratio %.2f\n",
        Employees, rows, 1000 * ours / double(state.iterations()), rawRows,
        1000 * direct / double(state.iterations()), ours / direct);
}

void PrepareYear(benchmark::State& state)
{
    Installation& in = installation();
    double total = 0;
    for (auto _ : state) {
        // Each pass starts with a new work object. Its construction and Discard stay outside the
        // clock, so the time is that of Prepare alone.
        NewYearWork work(in.session, in.dictionary, in.firm);
        // The literal 2024 is the year given to the employee rows and sets in the constructor; the
        // two places have to agree.
        const double once = seconds([&] { work.Prepare(Year, 2024, Pattern); });
        work.Discard();
        state.SetIterationTime(once);
        total += once;
    }
    std::printf("preparing %d in a firm of %d employees: %.0f ms\n", Year, BigFirm,
        1000 * total / double(state.iterations()));
}

} // namespace

BENCHMARK(CreateCalendars)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrepareYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
