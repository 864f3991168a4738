// The person rows of a settlement report made from the registers, without
// windows: 10,000 employees with a payroll row in the working month, 1,000
// of them also with two bills, 500 absences with an RSA code. An RCA over
// every payroll row and bill, and an RSA over the absences, each in one
// transaction as the picker runs them; against a raw read of the same
// payroll rows with their cards through the engine. Prints rows per second
// and the ratio; the target is the RCA under 10 s and at most 20 times the
// raw read (exit 1 when one is missed).
#include "admin/qvfirm.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "bench/targets.h"
#include "common/globvar.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/rows.h"
#include "zus/zusfill.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

using bench::seconds;

namespace {

constexpr int Employees = 10000;
// Bills and absences go to the lowest ids: employees 1 to 500 have a payroll row, bills and an
// absence, 501 to 1000 a payroll row and bills, the others a payroll row alone.
constexpr int WithBills = 1000;
constexpr int Absences = 500;
constexpr int Year = 2019;
constexpr int Month = 3;
// Keeps the raw read from being optimised away.
volatile qsizetype sink = 0;

void fill(db::Session& session)
{
    // The one transaction spans rows of both the dictionary and the firm folder, and spares a
    // commit for each of the many inserts.
    db::Transaction transaction(session);
    const QString firm = FirmDbPath;
    // The reports refuse the rows of a year without its legal values.
    test::makeYearValues(session, DictionaryDbPath, Year, Year);
    // The row's ID is 1, the value each employee gets in WymiarPracy below; run hands this table
    // to the report as its work times.
    session.execSql(QStringLiteral("INSERT INTO \"d0018Y&D\" (ID, NAZWAETATU, LICZNIK, MIANOWNIK) "
                                   "VALUES (1, '1/1', 1, 1)"),
        {}, DictionaryDbPath);
    session.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia) "
                                   "VALUES (:r, :m, :d)"),
        {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
            {QStringLiteral("d"), QDate(Year, Month, 28)}},
        firm);
    // A string of 255 zeros with a one at index 5, the sixth character. Contracts and bills store
    // the same string in OpcjeZlec.
    QString options(255, QLatin1Char('0'));
    options[5] = QLatin1Char('1');
    for (int i = 1; i <= Employees; ++i) {
        // The id padded to eleven digits serves as Pesel, so employee 42 gets 00000000042 and no
        // two employees share a number.
        session.execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Id, Nazwisko, ImiePierwsze, "
                                       "Pesel, WymiarPracy, KodTytuluUbezpiecz) VALUES (:id, "
                                       ":n, 'Jan', :p, 1, '011000')"),
            {{QStringLiteral("id"), i}, {QStringLiteral("n"), QStringLiteral("Nowak%1").arg(i)},
                {QStringLiteral("p"), QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))}},
            firm);
        session.execSql(
            QStringLiteral("INSERT INTO \"f0001Y&D\" (Pracownik, Rok, Miesiac, ImieNazwisko, "
                           "PrzychodZUSEmer, PrzychodZUS, Przychod, PodstawaKCH, "
                           "ZUSKwotaEmeryt_Pracownik, ZUSKwotaEmeryt_Pracodaw, SkladkaPobrana, "
                           "DniPracy) VALUES (:id, :r, :m, :n, 4000, 4000, 4000, 3450, 390.4, "
                           "390.4, 310.5, 21)"),
            {{QStringLiteral("id"), i}, {QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
                {QStringLiteral("n"), QStringLiteral("Jan Nowak%1").arg(i)}},
            firm);
        // The contract takes the employee's id as its own, and the bills name it in IdUmowy, so
        // one number links person, contract and bills.
        if (i <= WithBills) {
            session.execSql(QStringLiteral("INSERT INTO \"FZlec\" (Id, Pracownik, "
                                           "KodTyTuluUbezp, OpcjeZlec) VALUES (:id, :id, "
                                           "'041100', :o)"),
                {{QStringLiteral("id"), i}, {QStringLiteral("o"), options}}, firm);
            // The two bills differ only in their date, 10 and 11 March, so both fall in the
            // working month for the same person and contract.
            for (int b = 0; b < 2; ++b)
                session.execSql(QStringLiteral("INSERT INTO \"FRach_YD\" (IdUmowy, PRACOWNIK, "
                                               "DataRachunku, OpcjeZlec, SkladkaZUSTyp, "
                                               "Przychod, PodstawaKCH, KwotaEmerPrac) VALUES "
                                               "(:id, :id, :d, :o, 1, 500, 430, 48.8)"),
                    {{QStringLiteral("id"), i}, {QStringLiteral("d"), QDate(Year, Month, 10 + b)},
                        {QStringLiteral("o"), options}},
                    firm);
        }
        // The absence runs from 3 to 12 March, wholly inside the month in which it is settled.
        if (i <= Absences)
            session.execSql(QStringLiteral("INSERT INTO \"F0011Y&D\" (IDPracownika, TimeIn, "
                                           "TimeOut, TypDnia, KodRSA, KwotaSwiadczenia, "
                                           "MiesiacRozLicz, RokRozliczenia) VALUES (:id, :a, "
                                           ":b, 17, '313', 500, :m, :r)"),
                {{QStringLiteral("id"), i}, {QStringLiteral("a"), QDate(Year, Month, 3)},
                    {QStringLiteral("b"), QDate(Year, Month, 12)}, {QStringLiteral("m"), Month},
                    {QStringLiteral("r"), Year}},
                firm);
    }
    // The numbers 21 and 24 are both key and type of the two parent reports. The runs below use
    // them as ZusParentKey, and the person rows are found by WhoParent.
    for (int report : {21, 24})
        session.execSql(QStringLiteral("INSERT INTO \"f0022Y&D\" (ID_KEY, TypDeklaracji, Rok, "
                                       "Miesiac) VALUES (:k, :k, :r, :m)"),
            {{QStringLiteral("k"), report}, {QStringLiteral("r"), Year},
                {QStringLiteral("m"), Month}},
            firm);
    transaction.commit();
}

// Session, folder, table and filter are all set before the dataset is opened. An empty filter
// leaves it unfiltered. The caller owns the result and must keep the session alive longer, since
// the dataset is given just a pointer to it.
std::unique_ptr<db::TableDataset> table(
    db::Session& session, const QString& name, const QString& folder, const QString& filter = {})
{
    auto t = std::make_unique<db::TableDataset>();
    t->setSession(&session);
    t->setFolder(folder);
    t->setTableName(name);
    if (!filter.isEmpty()) {
        t->setFilter(filter);
        t->setFiltered(true);
    }
    t->open();
    return t;
}

// The bookmarks are collected in a full walk before the report starts, so the list is fixed
// beforehand. The walk leaves the dataset at its end, and its time counts in the run that asked
// for it.
QList<db::Bookmark> everyRow(db::Dataset& ds)
{
    QList<db::Bookmark> marks;
    for (ds.first(); !ds.eof(); ds.next())
        marks << ds.bookmark();
    return marks;
}

// The report's person rows from `page`, in one transaction.
int run(db::Session& session, int report, TFindPersonMode mode, db::Dataset& page,
    const std::function<bool(ZusReportRun&, QString&)>& fillOne)
{
    // The global parent key is set before the report's dataset is opened and must match the filter
    // on WhoParent, or the run would work with another report's rows.
    ZusParentKey = report;
    // The second RCA pass opens this with what the payroll pass has already committed under key
    // 21, so it does not start from an empty report.
    auto doc = table(session, QStringLiteral("f0022Y&D"), FirmDbPath,
        QStringLiteral("(WhoParent = %1)").arg(report));
    auto workTimes = table(session, QStringLiteral("d0018Y&D"), DictionaryDbPath);
    QvFirmData firm;
    firm.NazwaSkrocona = QStringLiteral("Firma");
    // The run is given references to the document and firm data and a pointer to the work times;
    // they are declared before it and so outlive it.
    ZusReportRun r(*doc, mode, firm, ZusReportOptions(), workTimes.get());
    db::Transaction transaction(session);
    // The fill callback gets no row as an argument. It reads the same dataset that is passed as
    // the page, and so depends on where that dataset stands when it is called.
    r.RunPage(
        page, everyRow(page), QStringLiteral("strona"),
        [&](QString& reason) { return fillOne(r, reason); }, [] { return QString(); });
    // The commit lies inside the caller's timing, so writing to disk is part of the measured cost.
    transaction.commit();
    return int(r.Skipped.size());
}

// Just the payroll rows joined with their employees are read, without bills, although the RCA time
// set against it includes the bills.
double rawRead(db::Session& session)
{
    return seconds([&] {
        auto statement = session.connection().prepare(session.resolveSql(
            QStringLiteral("SELECT p.*, e.* FROM \"f0001Y&D\" p JOIN \"f0003Y&D\" e ON e.Id = "
                           "p.Pracownik WHERE p.Rok = ? AND p.Miesiac = ?"),
            FirmDbPath));
        statement->bindInteger(1, Year);
        statement->bindInteger(2, Month);
        qsizetype total = 0;
        // Every cell is fetched as text, so the read pays for each column of both tables and not
        // merely for finding the rows.
        while (statement->step())
            for (int c = 0; c < statement->columnCount(); ++c)
                total += statement->columnTextUtf8(c).size();
        sink = total;
    });
}

} // namespace

static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TemporaryFirm firm;
    A_Rok = Year;
    A_Miesiac = Month;
    const double build = seconds([&] { fill(firm.session); });
    auto persons = firm.employees();
    // These source tables are opened before any timing starts, while the report and work-time
    // tables are opened anew inside each timed run.
    auto payroll = table(firm.session, QStringLiteral("f0001Y&D"), FirmDbPath);
    auto bills = table(firm.session, QStringLiteral("FRach_YD"), FirmDbPath);
    auto contracts = table(firm.session, QStringLiteral("FZlec"), FirmDbPath);
    auto absences = table(firm.session, QStringLiteral("F0011Y&D"), FirmDbPath);

    int skipped = 0;
    // Payroll and bills are timed apart to give each its own rate, then added up as one RCA. Both
    // passes write to report 21.
    const double rcaPayroll = seconds([&] {
        skipped += run(firm.session, 21, fpmRCA, *payroll,
            [&](ZusReportRun& r, QString&) { return r.FillRaportFromEtat(*payroll, *persons); });
    });
    // Employees 1 to 1000 come up twice more here after their payroll row, so the RCA handles
    // 12,000 source rows for 10,000 people.
    const double rcaBills = seconds([&] {
        skipped += run(firm.session, 21, fpmRCA, *bills, [&](ZusReportRun& r, QString& reason) {
            return r.FillRaportFromRachunek(*bills, *contracts, *persons, reason);
        });
    });
    // The RSA time is printed but has no target of its own.
    const double rsa = seconds([&] {
        skipped += run(firm.session, 24, fpmRSA, *absences, [&](ZusReportRun& r, QString& reason) {
            return r.FillRaportFromNieobecnosc(*absences, *persons, false, reason);
        });
    });
    const double raw = rawRead(firm.session);
    // Counted after both RCA passes, this shows how many rows the report holds in the end, which
    // need not equal the number of source rows.
    const int rcaRows = firm.session
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0022Y&D\" WHERE "
                                                   "WhoParent = 21"),
                                {}, FirmDbPath)
                            .toInt();
    const double rca = rcaPayroll + rcaBills;
    std::printf("build %.1f s\n", build);
    std::printf("RCA: %d payroll rows %.2f s (%.0f rows/s), %d bills %.2f s (%.0f rows/s); %d "
                "persons, %d skipped\n",
        Employees, rcaPayroll, Employees / rcaPayroll, 2 * WithBills, rcaBills,
        2 * WithBills / rcaBills, rcaRows, skipped);
    std::printf("RSA: %d absences %.2f s (%.0f rows/s)\n", Absences, rsa, Absences / rsa);
    std::printf("raw read of the payroll rows with their cards %.3f s; RCA / raw = %.1f "
                "(target: RCA < 10 s, ratio <= 20)\n",
        raw, rca / raw);
    // Both results must be handed over before the exit code is asked for. An RCA of 6 s against a
    // raw read of 0.4 s gives 15 and meets both targets; against 0.25 s it gives 24 and misses the
    // second.
    bench::withinTarget("RCA seconds", rca, 10);
    bench::withinTarget("RCA / raw read", rca / raw, 20);
    return bench::targetsExitCode();
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
