// Moving a payroll list back by a month in the big firm: the list, its
// 10,000 payroll rows and the absences settled in its month move in one
// transaction, among the 1.2 million rows of the other months. The same three
// updates through the raw SQLite statements give the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "payroll/lists/listyplac.h"

namespace {

using bench::Employees;
using bench::FirstYear;
using bench::installation;
using bench::seconds;
using bench::Years;

// February after the big firm's years holds one approved list with a payroll
// row per employee; January is empty, so the list can move there.
constexpr int Rok = FirstYear + Years;
constexpr int Miesiac = 2;

void addMovableMonth(db::Session& session, const QString& firm)
{
    db::Transaction transaction(session);
    session.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok) VALUES (:r)"),
        {{QStringLiteral("r"), Rok}}, firm);
    session.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia, "
                                   "Podstawowa, Zatwierdzona) VALUES (:r, :m, :d, 1, 1)"),
        {{QStringLiteral("r"), Rok}, {QStringLiteral("m"), Miesiac},
            {QStringLiteral("d"), QStringLiteral("%1-02-28").arg(Rok)}},
        firm);
    session.execSql(QStringLiteral("INSERT INTO \"f0001Y&D\" (Dzial, Rok, Miesiac, Pracownik, "
                                   "PlacaZasadnicza) SELECT Dzial, :r, :m, Pracownik, "
                                   "PlacaZasadnicza FROM \"f0001Y&D\" WHERE Rok = :y AND "
                                   "Miesiac = 1"),
        {{QStringLiteral("r"), Rok}, {QStringLiteral("m"), Miesiac},
            {QStringLiteral("y"), Rok - 1}},
        firm);
    transaction.commit();
}

// Puts the month back where it was, between the timed moves.
void moveForward(db::Session& session, const QString& firm)
{
    const QVariantMap params{{QStringLiteral("r"), Rok}, {QStringLiteral("from"), Miesiac - 1},
        {QStringLiteral("to"), Miesiac}};
    db::Transaction transaction(session);
    for (const char* table : {"f0012Y&D", "f0001Y&D"})
        session.execSql(QStringLiteral("UPDATE \"%1\" SET Miesiac = :to WHERE Rok = :r AND "
                                       "Miesiac = :from")
                            .arg(QLatin1String(table)),
            params, firm);
    transaction.commit();
}

// The three moves through prepared statements of the engine, in one
// transaction, as the floor the routine is measured against.
void moveRaw(db::Session& session, const QString& firm)
{
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
    const char* moves[] = {
        "UPDATE \"F0012Y&D.DB\" SET Rok = ?1, Miesiac = ?2 WHERE (Rok = ?3) AND (Miesiac = ?4)",
        "UPDATE \"F0001Y&D.DB\" SET Rok = ?1, Miesiac = ?2 WHERE (Rok = ?3) AND (Miesiac = ?4)",
        "UPDATE \"f0011Y&D.DB\" SET RokRozliczenia = ?1, MiesiacRozLicz = ?2 WHERE "
        "(RokRozliczenia = ?3) AND (MiesiacRozLicz = ?4)",
    };
    for (const char* sql : moves) {
        auto statement = connection.prepare(session.resolveSql(QString::fromUtf8(sql), firm));
        statement->bindInteger(1, Rok);
        statement->bindInteger(2, Miesiac - 1);
        statement->bindInteger(3, Rok);
        statement->bindInteger(4, Miesiac);
        statement->step();
        statement->reset();
    }
    transaction.commit();
}

void MoveListBack(benchmark::State& state)
{
    const QString firm = installation().bigFirm;
    db::Session session(QStringLiteral("YD"));
    session.attach(firm, db::FolderKind::Firm);
    addMovableMonth(session, firm);
    const ListRollBack rollBack{Rok, Miesiac, true};
    if (!rollBack.Check(session, firm).isEmpty())
        throw std::runtime_error("the month cannot move back");

    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        routine = seconds([&] {
            if (!rollBack.Check(session, firm).isEmpty() || !rollBack.Move(session, firm).isEmpty())
                throw std::runtime_error("the move failed");
        });
        moveForward(session, firm);
        raw = seconds([&] { moveRaw(session, firm); });
        moveForward(session, firm);
        state.SetIterationTime(routine);
    }
    state.counters["rows_per_second"] = Employees / routine;
    state.counters["ratio_to_raw"] = routine / raw;
    std::printf("moving back a list of %d payroll rows among %d: %.1f ms (%.0f rows/s), raw "
                "SQLite %.1f ms (%.0f rows/s), ratio %.2f (data built in %.1f s)\n",
        Employees, Employees * 12 * Years, routine * 1000, Employees / routine, raw * 1000,
        Employees / raw, routine / raw, installation().buildSeconds);
}

} // namespace

BENCHMARK(MoveListBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
