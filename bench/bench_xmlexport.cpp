// The XML export of a month's payroll lists and bills for a firm of 10,000
// employees (each on the basic list paid in cash and by transfer, every fifth
// with a benefit, three in ten with a bill, all with three addresses and an
// account), written to a file; the same for 1,000 employees. Prints both
// times, their ratio (linear: at most 12) and the ratio to a raw SQLite read
// of the same payroll, employee and bill rows. With a number as its argument
// it runs only that many employees, once, for a profiler.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "common/qw/qwapi.h"
#include "framework/exchange/qwexportimport.h"
#include "framework/exchange/xmlexplistaplac.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The literal dates in fill and the SQL text of rawRead repeat 2019 and March, so a change of
// month has to reach them too, or the raw read would find other rows than the export.
constexpr int Year = 2019;
constexpr int Month = 3;

// Four statements are prepared once and reused for each employee, which spares parsing the SQL for
// every row. Bind numbers count the question marks from 1, in the order of the column list.
void fill(db::Session& session, const QString& folder, int employees)
{
    // A single transaction covers all the inserts; otherwise SQLite would commit after each one
    // and the setup would take far longer.
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
    session.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia, "
                                   "Podstawowa) VALUES (:r, :m, :d, 1)"),
        {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
            {QStringLiteral("d"), QDate(Year, Month, 31)}},
        folder);
    // These seven columns are bound by hand in the loop below. One added here needs its own bind
    // and a higher start for the loop over the address columns.
    QStringList columns{QStringLiteral("Id"), QStringLiteral("Nazwisko"),
        QStringLiteral("ImiePierwsze"), QStringLiteral("NIP"), QStringLiteral("BankRachunek"),
        QStringLiteral("BankNazwa"), QStringLiteral("BankMiasto")};
    // Three prefixes with five fields give 15 address columns, 22 columns in all. The empty prefix
    // yields the plain names, such as Ulica beside ZamieszUlica.
    for (const char* prefix : {"", "Zamiesz", "Korens"})
        for (const char* field : {"Ulica", "NumerDomu", "KodPocztowy", "Miejscowosc", "Kraj"})
            columns << QString::fromLatin1(prefix) + QString::fromLatin1(field);
    // The marks are counted from the column list, so the two lists of the INSERT keep the same
    // length.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    auto people = connection.prepare(
        session.resolveSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            folder));
    // Dzial is fixed at 1, the department programBody puts into A_Dzial.
    auto rows = connection.prepare(session.resolveSql(
        QStringLiteral("INSERT INTO \"f0001Y&D\" (Dzial, Rok, Miesiac, Pracownik, Wyplata, "
                       "PrzelewWyplaty, ZPrzelew) VALUES (1, ?, ?, ?, ?, ?, ?)"),
        folder));
    auto contracts = connection.prepare(session.resolveSql(
        QStringLiteral("INSERT INTO \"FZlec\" (Id, Dzial, Pracownik) VALUES (?, 1, ?)"), folder));
    auto bills = connection.prepare(session.resolveSql(
        QStringLiteral("INSERT INTO \"FRach_YD\" (IdUmowy, Pracownik, NumerUmowy, DataRachunku, "
                       "Wyplata, Przelew) VALUES (?, ?, ?, ?, 812.35, 0)"),
        folder));
    for (int id = 1; id <= employees; ++id) {
        people->bindInteger(1, id);
        people->bindText(2, QStringLiteral("Nazwisko%1").arg(id));
        people->bindText(3, QStringLiteral("Imię"));
        // Padded with zeros to ten digits, so employee 42 gets 0000000042 and the values stay
        // distinct.
        people->bindText(4, QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0')));
        people->bindText(
            5, QStringLiteral("12 3456 7890 1234 5678 %1").arg(id, 8, 10, QLatin1Char('0')));
        people->bindText(6, QStringLiteral("Bank"));
        people->bindText(7, QStringLiteral("Miasto"));
        // Columns count from 0 but binds from 1: i = 7 fills parameter 8, Ulica, with W7, and i =
        // 21 fills the last one, KorensKraj, with W21.
        for (int i = 7; i < columns.size(); ++i)
            people->bindText(i + 1, QStringLiteral("W%1").arg(i));
        people->step();
        // SQLite takes new bindings only on a statement that has been reset after its step.
        people->reset();
        rows->bindInteger(1, Year);
        rows->bindInteger(2, Month);
        rows->bindInteger(3, id);
        // The amounts vary with the id: employee 205 gets 102.0 here, 3005.5 in PrzelewWyplaty and
        // 420.0 in ZPrzelew.
        rows->bindFloat(4, 100.0 + id % 7);
        rows->bindFloat(5, 3000.5 + id % 100);
        rows->bindFloat(6, id % 5 == 0 ? 420.0 : 0.0);
        rows->step();
        rows->reset();
        // Ids ending in 0, 1 or 2 get a contract and one bill, 300 of 1,000 employees. The
        // contract's key is the employee's id, so IdUmowy below can take the same number.
        if (id % 10 < 3) {
            contracts->bindInteger(1, id);
            contracts->bindInteger(2, id);
            contracts->step();
            contracts->reset();
            bills->bindInteger(1, id);
            bills->bindInteger(2, id);
            bills->bindText(3, QStringLiteral("U/%1/2019").arg(id));
            // ISO text sorts as dates do, which lets the BETWEEN in rawRead find this bill.
            bills->bindText(4, QStringLiteral("2019-03-15"));
            bills->step();
            bills->reset();
        }
    }
    transaction.commit();
}

// Every column of the rows the export reads, straight from SQLite.
double rawRead(db::Session& session, const QString& folder)
{
    // Preparing the statements is timed along with the reading. Asking for each cell as text makes
    // SQLite convert the numbers as well.
    return bench::seconds([&] {
        qint64 cells = 0;
        for (const char* sql : {"SELECT * FROM \"f0001Y&D\" WHERE Rok = 2019 AND Miesiac = 3",
                 "SELECT * FROM \"f0003Y&D\"",
                 "SELECT * FROM \"FRach_YD\" WHERE DataRachunku BETWEEN '2019-03-01' AND "
                 "'2019-03-31'"}) {
            auto statement = session.connection().prepare(
                session.resolveSql(QString::fromLatin1(sql), folder));
            while (statement->step())
                for (int c = 0; c < statement->columnCount(); ++c)
                    cells += statement->columnTextUtf8(c).size();
        }
        // Using the sum keeps the reading from being dropped as unused work, and a zero tells that
        // the queries found nothing to compare with.
        if (cells == 0)
            std::printf("brak danych\n");
    });
}

struct Run {
    double exportSeconds = 0;
    double rawSeconds = 0;
    qint64 bytes = 0;
};

// Each call fills a firm of its own, outside both timings, so the small and the big run share no
// rows.
Run measure(int employees)
{
    bench::TemporaryFirm firm;
    fill(firm.session, FirmDbPath, employees);
    QTemporaryDir out;
    XmlExportSettings settings;
    settings.Rok = Year;
    settings.Miesiac = Month;
    settings.FileName = out.filePath(QStringLiteral("lista.xml"));
    settings.Exporter = QStringLiteral("BENCH");
    settings.MaskPodstawowa = QStringLiteral("&&/@@/ofp/$$$$");
    settings.Session = &firm.session;
    settings.Folder = FirmDbPath;
    QwPtr<IQwUnknown> found;
    // The service is found by its identifier, so RegisterExportImportService must have run before.
    // The exporter takes a reference to the engine, which therefore stays alive until after the
    // export.
    QwApi->GetInterface(ExportImportServiceGuid, found);
    const QwPtr<IQwExportImport> engine = qwCast<IQwExportImport>(found);
    Run run;
    bool saved = false;
    // The exporter is built and destroyed inside the timed block, so both count towards the
    // export.
    run.exportSeconds = bench::seconds([&] {
        XmlExpListaPlac exporter(*engine.get(), settings, {});
        saved = exporter.Execute();
    });
    if (!saved)
        std::printf("zapis nie powiódł się\n");
    // The size is read here because the temporary folder, and the file with it, is removed on
    // return.
    run.bytes = QFile(settings.FileName).size();
    run.rawSeconds = rawRead(firm.session, FirmDbPath);
    return run;
}

} // namespace

// The application object comes first, then the API, then the service registered with it; both
// exits undo the last two in reverse order.
static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CreateQwApi();
    RegisterExportImportService();
    A_Rok = Year;
    A_Miesiac = Month;
    A_Dzial = 1;
    if (argc > 1) {
        const int employees = QString::fromLocal8Bit(argv[1]).toInt();
        const Run only = measure(employees);
        std::printf("pracownicy=%d sekundy=%.3f bajty=%lld surowy_odczyt=%.3f krotnosc=%.1f\n",
            employees, only.exportSeconds, only.bytes, only.rawSeconds,
            only.exportSeconds / only.rawSeconds);
        UnregisterExportImportService();
        ReleaseQwApi();
        return 0;
    }
    const Run small = measure(1000);
    const Run big = measure(10000);
    std::printf("pracownicy=1000 sekundy=%.3f bajty=%lld surowy_odczyt=%.3f krotnosc=%.1f\n",
        small.exportSeconds, small.bytes, small.rawSeconds, small.exportSeconds / small.rawSeconds);
    std::printf("pracownicy=10000 sekundy=%.3f bajty=%lld surowy_odczyt=%.3f krotnosc=%.1f\n",
        big.exportSeconds, big.bytes, big.rawSeconds, big.exportSeconds / big.rawSeconds);
    std::printf("10000/1000=%.2f\n", big.exportSeconds / small.exportSeconds);
    UnregisterExportImportService();
    ReleaseQwApi();
    // Ten times the employees should take about ten times as long. With 0.2 s for the small firm,
    // 2.3 s passes at 11.5 times and 2.5 s fails at 12.5; the big run must also stay under 5 s.
    return big.exportSeconds < 5 && big.exportSeconds <= 12 * small.exportSeconds ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
