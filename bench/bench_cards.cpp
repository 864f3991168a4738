// The employee cards on the big firm of bigfirm.h, 2019, with a basic
// payroll list of every month, a calendar of the working days of the year and
// three absences for each of the first 1,000 employees: those 1,000 marked
// employees through the salary card, the collective tax card, the statement
// by list and bill, the monthly and the yearly working-time record and the
// leave card, each against the same reads done raw, one query per employee
// (target 5x), with cards per second; the statement by payroll list of the
// month's 10,000 rows against its query alone (target 3x).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <functional>

#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "platform/db/engine.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "reports/cards/repkrpodatzb.h"
#include "reports/cards/repurlopy.h"
#include "reports/cards/repwyna.h"
#include "reports/cards/repzestskladek.h"
#include "reports/worktime/repewmi.h"
#include "reports/worktime/repewro.h"

namespace {

using bench::seconds;

constexpr int Marked = 1000;
constexpr int Year = bench::FirstYear + bench::Years - 1;

// The session over the big firm with the lists, calendars and absences added
// once, the working period June of the last year.
struct Firm {
    // Declared before the statements and forms of the benchmarks use it, and kept for the whole
    // run, because the program's global variables refer to this object's data.
    db::Session session{QStringLiteral("YD")};
    TQvFirm firm{nullptr, nullptr};

    Firm()
    {
        bench::Installation& inst = bench::installation();
        // fill resolves its table names through FirmDbPath, so the paths and both attachments must
        // be in place before it is called at the end.
        DictionaryDbPath = inst.dictionary;
        FirmDbPath = inst.bigFirm;
        session.attach(inst.dictionary, db::FolderKind::Dictionary);
        session.attach(inst.bigFirm, db::FolderKind::Firm);
        // StatementByPayrollList binds these two globals in its raw query, so that query reads the
        // same working month.
        A_Rok = Year;
        A_Miesiac = 6;
        A_Dzial = 1;
        CurrentFirmOptions = FirmOptions();
        firm.NazwaPelna = QStringLiteral("Firma 1");
        CurrentFirm = &firm;
        Key_Firma = 1;
        fill();
    }
    // The global points at the member firm, which is destroyed right after this body, so it is
    // cleared first.
    ~Firm() { CurrentFirm = nullptr; }

    // Adds rows without looking for existing ones; a second call would double the days and
    // absences. The static in firm() keeps it to one call.
    void fill()
    {
        db::Transaction transaction(session);
        db::engine::Connection& connection = session.connection();
        // The 28th exists in every month, February included, so each QDate is valid.
        for (int month = 1; month <= 12; ++month)
            session.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, "
                                           "DataWystawienia, Podstawowa) VALUES (:r, :m, :d, 1)"),
                {{QStringLiteral("r"), Year}, {QStringLiteral("m"), month},
                    {QStringLiteral("d"), QDate(Year, month, 28)}},
                FirmDbPath);
        // Prepared once and bound again for every row. 2019 has 261 weekdays, so 1,000 employees
        // make 261,000 inserts through this statement.
        auto day = connection.prepare(session.resolveSql(
            QStringLiteral("INSERT INTO \"f0007Y&D\" (IDPracownika, TimeIn, TimeOut, TypDnia) "
                           "VALUES (?, ?, ?, 0)"),
            FirmDbPath));
        auto absence = connection.prepare(session.resolveSql(
            QStringLiteral("INSERT INTO \"F0011Y&D\" (IDPracownika, TimeIn, TimeOut, TypDnia) "
                           "VALUES (?, ?, ?, ?)"),
            FirmDbPath));
        // Gives text such as "2019-05-27 08:00:00". The hour is padded to two digits so that
        // stamps sort in time order, which the range conditions of the raw queries rely on.
        const auto stamp = [](const QDate& date, int hour) {
            return date.toString(Qt::ISODate)
                + QStringLiteral(" %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
        };
        for (int id = 1; id <= Marked; ++id) {
            // Ends when adding a day to 31 December changes the year, so leap years need no
            // special case.
            for (QDate d(Year, 1, 1); d.year() == Year; d = d.addDays(1)) {
                // Qt numbers Monday 1 and Sunday 7, so this leaves out Saturday and Sunday.
                if (d.dayOfWeek() > 5)
                    continue;
                day->bindInteger(1, id);
                day->bindText(2, stamp(d, 8));
                day->bindText(3, stamp(d, 16));
                day->step();
                day->reset();
            }
            // A sickness over the turn of May and June, a leave in March and a
            // day off in October.
            const std::tuple<QDate, QDate, int> absences[]
                = {{QDate(Year, 5, 27), QDate(Year, 6, 7), 1},
                    {QDate(Year, 3, 11), QDate(Year, 3, 15), 2},
                    {QDate(Year, 10, 2), QDate(Year, 10, 2), 3}};
            // An absence is one row however long it is, from 8:00 on its first day to 16:00 on its
            // last, with the code stored in TypDnia. That makes 3,000 rows for the marked
            // employees.
            for (const auto& [from, to, code] : absences) {
                absence->bindInteger(1, id);
                absence->bindText(2, stamp(from, 8));
                absence->bindText(3, stamp(to, 16));
                absence->bindInteger(4, code);
                absence->step();
                absence->reset();
            }
        }
        transaction.commit();
    }
};

// The first call does all the filling. The benchmarks therefore call it before they start the
// clock, even where the result is not used.
Firm& firm()
{
    static Firm instance;
    return instance;
}

// Reads every column of every row of `sql` for each marked employee
// (:aId), the raw work a card does per employee.
double rawPerEmployee(const QStringList& sqls)
{
    return seconds([&] {
        for (const QString& sql : sqls) {
            // One dataset serves all employees of a statement, so a pass costs one query per
            // employee and not a new object as well.
            db::QueryDataset query(QStringLiteral("qryRaw"));
            query.setSession(&firm().session);
            query.setSql(sql);
            for (int id = 1; id <= Marked; ++id) {
                // Closes the previous employee's result before the parameters change; open then
                // runs the query for the new one.
                query.close();
                query.setParam(QStringLiteral("aId"), id);
                query.setParam(QStringLiteral("aRok"), Year);
                query.open();
                qsizetype total = 0;
                const int fields = query.fieldCount();
                // Touches each value, so the baseline includes fetching the columns and not just
                // running the query. The total serves only to keep the compiler from dropping the
                // loop.
                for (int r = 0; r < query.recordCount(); ++r)
                    for (int f = 0; f < fields; ++f)
                        total += query.valueAt(r, f).isValid() ? 1 : 0;
                benchmark::DoNotOptimize(total);
            }
        }
    });
}

// Takes the year before and the year after as well: for 2019 it asks for 2018 to 2020.
const QString PayrollRows = QStringLiteral(
    "SELECT * FROM \"f0001Y&D\" WHERE Pracownik = :aId AND Rok >= :aRok - 1 AND Rok <= :aRok + 1");
// The bounds are built as text: 2019 gives '2019-01-01' and '2020-01-01', the second excluded. The
// brackets are needed because || binds tighter than + in SQLite.
const QString CalendarDays = QStringLiteral(
    "SELECT * FROM \"f0007Y&D\" WHERE IDPracownika = :aId AND TimeIn >= :aRok || '-01-01' "
    "AND TimeIn < (:aRok + 1) || '-01-01'");
// Selects by overlap, testing the end against the start of the year and the start against its end.
// An absence from 28 December 2018 to 4 January 2019 is thus found for 2019.
const QString Absences = QStringLiteral(
    "SELECT * FROM \"F0011Y&D\" WHERE IDPracownika = :aId AND TimeOut >= :aRok || '-01-01' "
    "AND TimeIn < (:aRok + 1) || '-01-01'");

// Prepares `card` for each marked employee as the shell's protocol does.
void Cards(benchmark::State& state, const char* name, const std::function<void()>& perEmployee,
    const QStringList& rawReads)
{
    // Makes sure the data exists before timing, or the first benchmark would also measure the
    // filling.
    firm();
    double time = 0;
    for (auto _ : state) {
        time = seconds([&] {
            for (int id = 1; id <= Marked; ++id) {
                // The employee is handed over in this global, so it must be set before the
                // callback runs.
                Key_Person = id;
                perEmployee();
            }
        });
        state.SetIterationTime(time);
    }
    // Runs after the timed loop and reads for the same ids. time holds the last pass, which is the
    // only one with the single iteration registered below.
    const double raw = rawPerEmployee(rawReads);
    // With 2 s for the cards and 0.5 s for the raw reads this prints 500 cards/s and 4.0x, inside
    // the target of 5.
    std::printf(
        "%s: %.0f cards/s, %.1fx the raw reads (target 5x)\n", name, Marked / time, time / raw);
    bench::withinTarget(name, time / raw, 5);
}

// Wraps the sequence shared by the salary and tax cards. The returned function keeps only a
// reference, so the card must outlive it; both callers hold the card as a local until Cards
// returns.
template <class Card> std::function<void()> monthGridCard(Card& card)
{
    return [&card] {
        // The order matters: the form is activated for the current Key_Person, the report is laid
        // out from it, and only then are the datasets closed, ready for the next employee.
        card.FormActivate();
        benchmark::DoNotOptimize(card.QuickRep1.prepare().pageCount());
        card.CloseDataSets();
    };
}

void SalaryCard(benchmark::State& state)
{
    // One card object serves all the employees, so building the form is not part of the measured
    // time.
    TfrmRepKartaWyn card;
    Cards(state, "salary card", monthGridCard(card), {PayrollRows});
}

void TaxCard(benchmark::State& state)
{
    TfrmRepKartaPodatZbiorcza card;
    Cards(state, "collective tax card", monthGridCard(card), {PayrollRows});
}

void StatementByListAndBill(benchmark::State& state)
{
    TfrmZestawienieSkladekZus statement;
    Cards(state, "statement by list and bill",
        [&statement] {
            // Unlike the other cards, this one is given the employee as an argument, taken from
            // the global that Cards has just set.
            statement.PreparePracownik(Key_Person);
            benchmark::DoNotOptimize(statement.QuickRep1.prepare().pageCount());
        },
        {PayrollRows});
}

void MonthlyRecord(benchmark::State& state)
{
    TfrmRepEwidMiesie record;
    Cards(state, "monthly working-time record",
        [&record] {
            record.FormActivate();
            benchmark::DoNotOptimize(record.QuickRep1.prepare().pageCount());
        },
        {CalendarDays, Absences});
}

void YearlyRecord(benchmark::State& state)
{
    TfrmRepEwidRoczna record;
    Cards(state, "yearly working-time record",
        [&record] {
            // No key is passed here; Cards has set Key_Person just before.
            record.PreparePracownik();
            benchmark::DoNotOptimize(record.QuickRep1.prepare().pageCount());
        },
        {CalendarDays, Absences});
}

void LeaveCard(benchmark::State& state)
{
    firm();
    double time = 0;
    for (auto _ : state) {
        time = seconds([&] {
            // Does not go through Cards, because the report is laid out once after all employees
            // and not once for each. The form is also created inside the clock, so its
            // construction counts here.
            TfrmRepUrlopy card;
            for (int id = 1; id <= Marked; ++id) {
                Key_Person = id;
                card.FormActivate();
            }
            benchmark::DoNotOptimize(card.QuickRep1.prepare().pageCount());
        });
        state.SetIterationTime(time);
    }
    const double raw = rawPerEmployee({CalendarDays, Absences});
    std::printf(
        "leave card: %.0f cards/s, %.1fx the raw reads (target 5x)\n", Marked / time, time / raw);
    bench::withinTarget("leave card", time / raw, 5);
}

void StatementByPayrollList(benchmark::State& state)
{
    firm();
    double time = 0;
    int pages = 0;
    for (auto _ : state) {
        time = seconds([&] {
            TfrmZestawienieSkladekZusLista statement;
            // Works on the month in the globals and not on a marked employee, so the form is
            // activated once and Key_Person is not set.
            statement.FormActivate();
            pages = statement.QuickRep1.prepare().pageCount();
        });
        state.SetIterationTime(time);
    }
    db::QueryDataset query(QStringLiteral("qryRaw"));
    query.setSession(&firm().session);
    // The baseline is a single query for the month, with its sorting, where the other benchmarks
    // run one query per employee.
    query.setSql(QStringLiteral("SELECT * FROM \"f0001Y&D\" WHERE Rok = :Year AND Miesiac = "
                                ":Month ORDER BY ImieNazwisko, Id"));
    query.setParam(QStringLiteral("Year"), A_Rok);
    query.setParam(QStringLiteral("Month"), A_Miesiac);
    // Opening, counting and closing are all timed, but the values are not read one by one as in
    // rawPerEmployee.
    const double raw = seconds([&] {
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
    });
    std::printf("statement by payroll list: %d pages, %.0f ms, %.1fx its query (target 3x)\n",
        pages, time * 1000, time / raw);
    bench::withinTarget("statement by payroll list", time / raw, 3);
}

} // namespace

// One iteration is enough, since a single pass already covers 1,000 employees.
BENCHMARK(SalaryCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TaxCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StatementByListAndBill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MonthlyRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(YearlyRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LeaveCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StatementByPayrollList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
