// The leave-basis export of 850 employees over twelve months (10,200 payroll
// rows, each month's calendar and one absence per employee and month) in one
// batch and one workbook: the preparation of the batch's datasets against a
// raw read of the same payroll and calendar rows through the SQLite C API,
// and the filling and saving of the workbook by the default template.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "framework/exchange/expdourlopbo.h"
#include "framework/sheet/xlstst.h"
#include "platform/db/collation.h"
#include "platform/db/session.h"

namespace {

// Both the rows fill() writes and the person list given to the export run over ids 1 to this
// number, so the two sides match.
constexpr int Employees = 850;

using bench::seconds;

// The member order matters: the paths are built from dir, so it must come first. On destruction
// the members go in reverse, so the session is gone before the temporary folder is removed.
struct Firm {
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("DATA/YD"));
    QString firm = dir.filePath(QStringLiteral("DATA/F00001/YD"));
    QString bin = dir.filePath(QStringLiteral("BIN/YD"));
    db::Session session{QStringLiteral("YD")};
    db::MemoryDataset persons{QStringLiteral("mtPersons")};

    // The database files must exist before the session can attach them, and the firm's tables
    // before fill() inserts into them through a connection of its own.
    Firm()
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        session.attach(dictionary, db::FolderKind::Dictionary);
        session.attach(firm, db::FolderKind::Firm);
        ModuleBinPath = bin;
        FirmDbPath = firm;
        InstallSheetTemplate(bin);
        // The current month is January 2024, the last of the twelve that fill() writes; the first
        // is February 2023. Moving it means moving the start date in fill() and the bounds of the
        // raw queries in PrepareBatch too.
        A_Rok = 2024;
        A_Miesiac = 1;
        fill();
        persons.addField(db::FieldDef::data(QStringLiteral("id_osoba"), db::FieldType::Integer));
        persons.addField(db::FieldDef::data(QStringLiteral("nazwisko"), db::FieldType::String, 30));
        persons.open();
        for (int id = 1; id <= Employees; ++id) {
            persons.append();
            persons.fieldByName(QStringLiteral("id_osoba")).setAsInteger(id);
            // The same name that fill() stores for this id: 7 gives Pracownik0007 in both places.
            persons.fieldByName(QStringLiteral("nazwisko"))
                .setAsString(QStringLiteral("Pracownik%1").arg(id, 4, 10, QLatin1Char('0')));
            persons.post();
        }
    }

    // The rows through the C API in one transaction: the set-up is not measured.
    void fill()
    {
        sqlite3* raw = nullptr;
        // SQLite keeps collations per connection, so this one knows none of the session's. Both
        // must be registered before the inserts, which fail on an index whose collation is
        // missing.
        sqlite3_open(db::databasePath(firm).toUtf8().constData(), &raw);
        // The indexes of the firm's tables compare texts the Polish way.
        sqlite3_create_collation(raw, "PL", SQLITE_UTF8, nullptr,
            [](void*, int n1, const void* a, int n2, const void* b) {
                return db::comparePolishUtf8(QByteArrayView(static_cast<const char*>(a), n1),
                    QByteArrayView(static_cast<const char*>(b), n2));
            });
        sqlite3_create_collation(raw, "PL_NOCASE", SQLITE_UTF8, nullptr,
            [](void*, int n1, const void* a, int n2, const void* b) {
                return db::comparePolishUtf8(QByteArrayView(static_cast<const char*>(a), n1),
                    QByteArrayView(static_cast<const char*>(b), n2), true);
            });
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        const auto prepare = [raw](const char* sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(raw, sql, -1, &s, nullptr) != SQLITE_OK)
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(raw));
            return s;
        };
        sqlite3_stmt* person = prepare("INSERT INTO \"f0003Y&D\" (Id, Nazwisko, ImiePierwsze, "
                                       "Pesel, Dzial, Etat) VALUES (?, ?, 'Jan', '80010112345', "
                                       "1, 1)");
        sqlite3_stmt* row
            = prepare("INSERT INTO \"f0001Y&D\" (Pracownik, Rok, Miesiac, Dzial, ALGORYTM, "
                      "PlacaPodstawowa, Premia, DodatDodatek1, OpcjeEtatow, DniPracy, CzasPracy, "
                      "Nadliczbowe50Ilosc) VALUES (?, ?, ?, 1, 2, 4000, 400, 100, ?, 21, 8, 2)");
        sqlite3_stmt* day = prepare("INSERT INTO \"f0007Y&D\" (IDPracownika, TimeIn, TimeOut, "
                                    "TypDnia) VALUES (?, ?, ?, ?)");
        sqlite3_stmt* absence = prepare("INSERT INTO \"F0011Y&D\" (IDPracownika, TimeIn, "
                                        "TimeOut, TypDnia) VALUES (?, ?, ?, 1)");
        const QByteArray options = QByteArray(70, '1') + QByteArray(10, '0');
        // The callers pass temporaries that die at the end of their statement, before the insert
        // runs. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        const auto text = [](sqlite3_stmt* s, int i, const QByteArray& value) {
            sqlite3_bind_text(s, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        };
        // A reset keeps the bound values, but each insert below binds all its parameters again, so
        // nothing carries over from the row before.
        const auto run = [](sqlite3_stmt* s) {
            sqlite3_step(s);
            sqlite3_reset(s);
        };
        for (int id = 1; id <= Employees; ++id) {
            sqlite3_bind_int(person, 1, id);
            text(
                person, 2, QStringLiteral("Pracownik%1").arg(id, 4, 10, QLatin1Char('0')).toUtf8());
            run(person);
            // Twelve steps from 1 February 2023 end at 1 January 2024. Starting on the first of a
            // month keeps addMonths from shortening the day.
            QDate month(2023, 2, 1);
            for (int m = 0; m < 12; ++m, month = month.addMonths(1)) {
                sqlite3_bind_int(row, 1, id);
                sqlite3_bind_int(row, 2, month.year());
                sqlite3_bind_int(row, 3, month.month());
                text(row, 4, options);
                run(row);
                // The end is exclusive, so each month gets exactly its own days: 365 per employee
                // over the twelve months, 310,250 rows for 850 employees.
                for (QDate d = month; d < month.addMonths(1); d = d.addDays(1)) {
                    sqlite3_bind_int(day, 1, id);
                    text(day, 2, QDateTime(d, QTime(8, 0)).toString(Qt::ISODate).toUtf8());
                    text(day, 3, QDateTime(d, QTime(16, 0)).toString(Qt::ISODate).toUtf8());
                    // Qt counts Monday as 1, so 6 and 7 are the weekend: Saturday 4 February 2023
                    // gets 1, the Friday before it 0.
                    sqlite3_bind_int(day, 4, d.dayOfWeek() >= 6 ? 1 : 0);
                    run(day);
                }
                // Nine days after the first is the 10th, whatever the weekday: 10 June 2023 is a
                // Saturday and still gets its absence.
                const QDate off = month.addDays(9);
                sqlite3_bind_int(absence, 1, id);
                text(absence, 2, QDateTime(off, QTime(0, 0)).toString(Qt::ISODate).toUtf8());
                text(absence, 3, QDateTime(off, QTime(23, 0)).toString(Qt::ISODate).toUtf8());
                run(absence);
            }
        }
        // The statements go before the connection, because sqlite3_close refuses to close one that
        // still has statements open.
        for (sqlite3_stmt* s : {person, row, day, absence})
            sqlite3_finalize(s);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

Firm& firm()
{
    // Built on the first call and then shared by both benchmarks, so the costly set-up happens
    // once and not before main has started.
    static Firm instance;
    return instance;
}

// Every row of a query, every column read.
int readAll(sqlite3* raw, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Fetching each column as text makes SQLite decode it, and DoNotOptimize keeps the
        // compiler from dropping the unused result.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

// Each iteration times one preparation and then one raw read. Only the preparation is reported as
// the iteration's time; the raw read goes into the ratio.
void PrepareBatch(benchmark::State& state)
{
    Firm& f = firm();
    sqlite3* raw = nullptr;
    sqlite3_open(db::databasePath(f.firm).toUtf8().constData(), &raw);
    double ours = 0;
    double direct = 0;
    int payrollRows = 0;
    for (auto _ : state) {
        TfrmExpDoUrlopBo dialog;
        dialog.SetPersons(&f.persons);
        // The person list is shared between runs, so its cursor is put back to the first row
        // before each preparation.
        f.persons.first();
        const double once
            = seconds([&] { dialog.PrepareBatch(QStringLiteral("(1 z 1)"), Employees); });
        state.SetIterationTime(once);
        ours += once;
        payrollRows = dialog.mtEtaty.recordCount();
        direct += seconds([&] {
            readAll(raw, "SELECT * FROM \"f0003Y&D\"");
            // The twelve months cross a year's end, hence two parts: eleven months of 2023 and one
            // of 2024, together 12 x 850 = 10,200 rows.
            readAll(raw,
                "SELECT * FROM \"f0001Y&D\" WHERE (Rok = 2023 AND Miesiac >= 2) OR "
                "(Rok = 2024 AND Miesiac = 1)");
            // The upper bound is exclusive, so the entries of 31 January 2024 are still read,
            // whatever their hour.
            readAll(raw,
                "SELECT * FROM \"f0007Y&D\" WHERE TimeIn >= '2023-02-01' AND TimeIn < "
                "'2024-02-01'");
            readAll(raw, "SELECT * FROM \"F0011Y&D\"");
        });
    }
    sqlite3_close(raw);
    // The ratio of the summed times, not the mean of each run's ratio, so a longer run weighs
    // more.
    state.counters["ratio_to_raw_read"] = ours / direct;
    std::printf("preparing %d employees (%d payroll rows): %.0f ms, raw read %.0f ms, ratio %.2f "
                "(at most 10)\n",
        Employees, payrollRows, 1000 * ours / double(state.iterations()),
        1000 * direct / double(state.iterations()), ours / direct);
    bench::withinTarget("preparing / raw read", ours / direct, 10);
}

void FillAndSave(benchmark::State& state)
{
    Firm& f = firm();
    // The batch is prepared once, outside the timing. Each sheet below points at this dialog's
    // datasets, so the dialog has to outlive them all.
    TfrmExpDoUrlopBo dialog;
    dialog.SetPersons(&f.persons);
    f.persons.first();
    dialog.PrepareBatch(QStringLiteral("(1 z 1)"), Employees);
    double total = 0;
    int cells = 0;
    for (auto _ : state) {
        TSheet sheet;
        sheet.DataOsoby = &dialog.mtOsoby;
        sheet.DataEtaty = &dialog.mtEtaty;
        sheet.DataOkresy = &dialog.mtOkresy;
        sheet.DataDodatkiDef = &dialog.mtDodatkiDef;
        sheet.OutputFileName = f.dir.filePath(QStringLiteral("Urlopy.xlsx"));
        // Reading the template counts towards the time along with filling and saving; setting up
        // the sheet does not.
        const double once = seconds([&] {
            sheet.btnReadXmlPatternClick();
            sheet.btnPrintClick();
            sheet.btnSaveClick();
        });
        cells = sheet.cxSpreadSheet1.cellCount();
        state.SetIterationTime(once);
        total += once;
    }
    std::printf("filling and saving one workbook of %d cells: %.0f ms (at most 5000)\n", cells,
        1000 * total / double(state.iterations()));
    // The mean per run in milliseconds: two runs of 3 s in total give 1500, against the limit of
    // 5000.
    bench::withinTarget("workbook ms", 1000 * total / double(state.iterations()), 5000);
}

} // namespace

// Manual time makes the library report what SetIterationTime was given, and the fixed count stops
// it from choosing its own number of runs.
BENCHMARK(PrepareBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FillAndSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Qt demands a QApplication before any widget is made, so it is the type named here.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
