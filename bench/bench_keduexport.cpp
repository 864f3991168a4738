// The export to the payer program without windows: 10,000 ZUA rows in
// f0020Y&D, an RCA of 10,000 person rows in f0022Y&D and 10,000 payroll rows
// behind the DRA, all exported by KeduExport. Prints documents per second and
// the ratio to the writer alone on the same records (target at most 3), and
// the DRA's sums against a raw SQLite SUM of the same rows (target at most 2);
// exit 1 when a target is missed.
#include "admin/qvfirm.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "bench/targets.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "tests/fixture/rows.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/keduexport.h"
#include "zus/kedu/kedurecords.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <vector>

using bench::seconds;

namespace {

// Used for the ZUA rows, the RCA's person rows and the payroll rows alike, so the three tables
// grow together.
constexpr int Rows = 10000;
constexpr int Year = 2018;
constexpr int Month = 3;
// Volatile, so the compiler must keep each store of a computed sum, and the timed work has a use.
volatile double sink = 0;

// Writes everything in one transaction: the year's legal values, the month's row in f0012, one RCA
// header, and then three rows per person. The year and month must be those given to KeduExport and
// to the sums, or they would find no rows.
void fill(db::Session& session)
{
    db::Transaction transaction(session);
    const QString firm = FirmDbPath;
    // The DRA refuses a year without its legal values.
    test::makeYearValues(session, DictionaryDbPath, Year, Year);
    session.execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia) "
                                   "VALUES (:r, :m, :d)"),
        {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
            {QStringLiteral("d"), QDate(Year, Month, 28)}},
        firm);
    // The key is fixed at 1 because the person rows name it in WhoParent and the export marks the
    // report by it.
    session.execSql(QStringLiteral("INSERT INTO \"f0022Y&D\" (ID_KEY, TypDeklaracji, Rok, "
                                   "Miesiac, RaportIdent, RaportNr) VALUES (1, 21, :r, :m, "
                                   "'01032018', '0001')"),
        {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month}}, firm);
    for (int i = 1; i <= Rows; ++i) {
        // Zero-padded to 11 digits, so person 7 gets "00000000007". The ZUA row and the RCA row of
        // one person share the number and the surname.
        const QString pesel = QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'));
        const QString surname = QStringLiteral("Gęsiak%1").arg(i);
        session.execSql(QStringLiteral("INSERT INTO \"f0020Y&D\" (TypDeklaracji, Rok, Miesiac, "
                                       "PESELUB, NazwiskoUB, ImieUb, WymiarcasuPracyL, "
                                       "WymiarcasuPracyM, KodUbezpieczenia, DataWypelnienia) "
                                       "VALUES (1, :r, :m, :p, :n, 'Łucja', 1, 1, '011000', :d)"),
            {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
                {QStringLiteral("p"), pesel}, {QStringLiteral("n"), surname},
                {QStringLiteral("d"), QDate(Year, Month, 1)}},
            firm);
        // WhoParent 1 ties the person to the header above; both kinds of row live in one table and
        // differ by TypDeklaracji, 21 for the header and 61 for a person.
        session.execSql(
            QStringLiteral("INSERT INTO \"f0022Y&D\" (TypDeklaracji, WhoParent, Rok, Miesiac, "
                           "Nazwisko, ImiePierwsze, TypIdentyfikatora, Identyfikator, "
                           "KodTytuluUbezpiecz, WymiarLicznik, WymiarMianownik, PodstawaEmerRent, "
                           "PodstawaChorobWyp, SkladUbEmer, LacznaKwotaSkladUb) VALUES (61, 1, "
                           ":r, :m, :n, 'Łucja', 'P', :p, '011000', 1, 1, 4500, 4500, 439.2, "
                           "1500.25)"),
            {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month},
                {QStringLiteral("p"), pesel}, {QStringLiteral("n"), surname}},
            firm);
        // Equal amounts make the totals easy to check: 10,000 times 110.25 gives 1,102,500 for
        // ZUSFP, and 10,000 times 4.5 gives 45,000 for ZUSFG.
        session.execSql(QStringLiteral("INSERT INTO \"f0001Y&D\" (Pracownik, Rok, Miesiac, "
                                       "ZUSFP, ZUSFG, ZDochod) VALUES (:id, :r, :m, 110.25, 4.5, "
                                       "3200.17)"),
            {{QStringLiteral("id"), i}, {QStringLiteral("r"), Year}, {QStringLiteral("m"), Month}},
            firm);
    }
    transaction.commit();
}

// Returns the seconds taken, not the sum. The three columns are added in a single query, so the
// table is read by one statement, and the result goes to sink.
double rawSums(db::Session& session)
{
    return seconds([&] {
        const QVariant fp = session.scalar(
            QStringLiteral("SELECT SUM(ZUSFP) + SUM(ZUSFG) + SUM(ZDochod) FROM \"f0001Y&D\" "
                           "WHERE Rok = :r AND Miesiac = :m"),
            {{QStringLiteral("r"), Year}, {QStringLiteral("m"), Month}}, FirmDbPath);
        sink = fp.toDouble();
    });
}

} // namespace

// Exports once while keeping the records produced, then writes those same records again without
// the database, so the first ratio shows what reading and building them costs. The DRA sums are
// timed separately against the plain query.
static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TemporaryFirm firm;
    // The current year and month are globals, set here to the same values the exporter receives.
    A_Rok = Year;
    A_Miesiac = Month;
    const double build = seconds([&] { fill(firm.session); });
    const QString out = firm.dir.filePath(QStringLiteral("export.kdu"));

    QvFirmData payer;
    FirmOptions options;
    KeduExport exporter(firm.session, payer, options, Year, Month);
    // Stands in for the user's marks: the numbers 1 to Rows, as many as the ZUA rows inserted.
    for (int i = 1; i <= Rows; ++i)
        exporter.choice.markedInsured << i;
    // This is the ID_KEY of the RCA header written by fill.
    exporter.choice.markedReports << 1;
    // Answers yes at once, so the run needs no window and does not stop at the DRA.
    exporter.confirmDra = [] { return true; };
    std::vector<kedu::KeduRecord> records;
    // Copies each document as it is written. The copying falls inside the timed export and so
    // counts slightly against it.
    exporter.documentWritten = [&](const kedu::KeduRecord& doc) { records.push_back(doc); };
    // The date is the 10th of the following month, here 10 April 2018. Month must therefore stay
    // below 12, since a thirteenth month makes an invalid QDate.
    const double exported = seconds([&] { exporter.run(out, QDate(Year, Month + 1, 10)); });

    // The writer alone on the records the export made.
    const double writer = seconds([&] {
        // Start, documents and finish follow the order the writer needs. It runs only after the
        // export has ended and uses the same path, so both timings end with a file in the same
        // place.
        KeduStartVersionA();
        for (const kedu::KeduRecord& doc : records)
            WriteKeduDocument(doc);
        KeduFinishVersionA(out);
    });

    const double dra = seconds([&] {
        const KeduDraSums sums = KeduDraMonthSums(firm.session, Year, Month);
        // Only FP is stored, though the timing covers the whole call.
        sink = sums.FP.toDouble();
    });
    const double raw = rawSums(firm.session);

    std::printf("build %.1f s\n", build);
    std::printf("export: %d documents %.2f s (%.0f documents/s); writer alone %.2f s; ratio %.2f "
                "(target <= 3)\n",
        exporter.documents(), exported, exporter.documents() / exported, writer, exported / writer);
    std::printf(
        "DRA sums: %.4f s; raw SUM %.4f s; ratio %.2f (target <= 2)\n", dra, raw, dra / raw);
    // Both checks are made before the exit code is taken. An export of 3 s against 1.2 s for the
    // writer gives 2.5 and meets the first target.
    bench::withinTarget("export / writer alone", exported / writer, 3);
    bench::withinTarget("DRA sums / raw SUM", dra / raw, 2);
    return bench::targetsExitCode();
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
