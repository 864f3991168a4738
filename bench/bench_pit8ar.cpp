// The PIT-8AR of a firm with 120,000 bills of one year, 60 for each of 2,000
// civil-law contracts of every TTypUmowy (0 to 12), a tenth of them small
// bills taxed at the flat rate; all written directly in one transaction.
// Then the 2014 PIT-8AR (the older form) is computed without a window, as
// "add" does, three times, against a raw read of the year's bills with their
// contracts through the database engine (the contract found by its key); the
// bills are moved to 2018 and the PIT-8AR of the PDF form of 2018 is measured
// the same way. Prints the seconds of each and their ratio (target: at most
// 3) and checks the month rows against the totals kept while the bills were
// written; exits 1 when a row differs or a target is missed.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit8a/pit8arcalc.h"
#include "declarations/pit8a/pit8arpdfcalc.h"
#include "platform/db/engine.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int Year = 2014;
constexpr int PdfYear = 2018;
constexpr int Contracts = 2000;
constexpr int BillsPerContract = 60;
constexpr int Runs = 3;
constexpr double Target = 3.0;

// The exact tax in grosze of month m the bills of a category put there:
// the small bills (SmallBills) or a contract type of its own row (9 to 12).
using Expected = std::map<std::pair<int, int>, qint64>;
constexpr int SmallBills = 0;
constexpr std::array<int, 5> Categories{SmallBills, 9, 10, 11, 12};

int contractType(int contract)
{
    return contract % 13;
}

Expected writeFirm(db::Session& session, const QString& firm)
{
    Expected expected;
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
    const auto prepare = [&](const char* sql) {
        return connection.prepare(session.resolveSql(QLatin1String(sql), firm));
    };
    auto contracts = prepare("INSERT INTO \"FZlec\" (Id, Pracownik, TypUmowy) VALUES (?, ?, ?)");
    auto bills = prepare("INSERT INTO \"FRach_YD\" (IdUmowy, Pracownik, DataRachunku, Przychod, "
                         "Podatek, OpcjeZlec) VALUES (?, ?, ?, ?, ?, ?)");
    const QByteArray flags(255, '0');
    QByteArray small = flags;
    small[31] = '1';
    for (int contract = 1; contract <= Contracts; ++contract) {
        const int type = contractType(contract);
        contracts->bindInteger(1, contract);
        contracts->bindInteger(2, contract);
        contracts->bindInteger(3, type);
        contracts->step();
        contracts->reset();
        for (int k = 0; k < BillsPerContract; ++k) {
            const int month = 1 + (contract + k) % 12;
            const qint64 tax = 1000 + contract + k * 7; // grosze
            const bool isSmall = (contract + k) % 10 == 0;
            bills->bindInteger(1, contract);
            bills->bindInteger(2, contract);
            bills->bindText(3, QDate(Year, month, 1 + (contract + k) % 28).toString(Qt::ISODate));
            bills->bindFloat(4, double(tax * 5) / 100.0);
            bills->bindFloat(5, double(tax) / 100.0);
            bills->bindTextUtf8(6, isSmall ? small : flags);
            bills->step();
            bills->reset();
            if (isSmall && (type <= 5 || type == 8))
                expected[{SmallBills, month}] += tax;
            if (type >= 9)
                expected[{type, month}] += tax;
        }
    }
    transaction.commit();
    return expected;
}

// The year's bills, every column as the register's query has them, with
// their contracts' types, read through the engine.
qint64 rawRead(db::Session& session, const QString& firm, int year)
{
    auto read = session.connection().prepare(session.resolveSql(
        QStringLiteral(
            "SELECT b.*, z.TypUmowy FROM \"FRach_YD\" b JOIN \"FZlec\" z ON z.Id = b.IdUmowy WHERE "
            "b.DataRachunku >= ? AND b.DataRachunku <= ?"),
        firm));
    read->bindText(1, QDate(year, 1, 1).toString(Qt::ISODate));
    read->bindText(2, QDate(year, 12, 31).toString(Qt::ISODate));
    qint64 checksum = 0;
    const int columns = read->columnCount();
    while (read->step()) {
        for (int c = 0; c < columns; ++c) {
            switch (read->columnKind(c)) {
            case db::engine::ValueKind::Integer:
                checksum += read->columnInteger(c);
                break;
            case db::engine::ValueKind::Float:
                checksum += qint64(read->columnFloat(c));
                break;
            case db::engine::ValueKind::Text:
                checksum += read->columnTextUtf8(c).size();
                break;
            default:
                break;
            }
        }
    }
    return checksum;
}

// Compares the row fields of each month with the expected whole złoty:
// field(category, m) names the field, the sums of a row's categories add up.
bool check(const db::Dataset& record, const Expected& expected,
    const std::function<QString(int category, int m)>& field)
{
    bool ok = true;
    for (int m = 1; m <= 12; ++m) {
        std::map<QString, qint64> rows;
        for (int category : Categories) {
            const auto found = expected.find({category, m});
            rows[field(category, m)] += found == expected.end() ? 0 : found->second;
        }
        for (const auto& [name, grosze] : rows) {
            const qint64 want = qint64(RoundToDecimals(0, double(grosze) / 100.0));
            const qint64 got = record.fieldByName(name).asInteger();
            if (got != want) {
                std::printf("%s (miesiąc %d): oczekiwano %lld, jest %lld\n",
                    name.toUtf8().constData(), m, want, got);
                ok = false;
            }
        }
    }
    return ok;
}

// Runs `compute` and the raw read of `year` Runs times; the best ratio.
double measure(int year, db::Session& session, const std::function<void()>& compute,
    const std::function<bool()>& checkRows, bool& ok)
{
    std::vector<double> declaration, raw;
    for (int run = 1; run <= Runs; ++run) {
        declaration.push_back(bench::seconds(compute));
        qint64 checksum = 0;
        raw.push_back(bench::seconds([&] { checksum = rawRead(session, FirmDbPath, year); }));
        std::printf("PIT-8AR %d (%d): %.3f s, odczyt surowy %.3f s (suma kontrolna %lld)\n", year,
            run, declaration.back(), raw.back(), checksum);
        ok = checkRows() && ok;
    }
    const double best = *std::min_element(declaration.begin(), declaration.end());
    const double bestRaw = *std::min_element(raw.begin(), raw.end());
    const double ratio = best / bestRaw;
    std::printf("PIT-8AR %d: najlepszy %.3f s, odczyt %.3f s, %.2f× (cel: najwyżej %.0f×)\n", year,
        best, bestRaw, ratio, Target);
    return ratio;
}

} // namespace

static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TemporaryFirm temporary;
    db::Session& session = temporary.session;
    Expected expected;
    const double built = bench::seconds([&] { expected = writeFirm(session, FirmDbPath); });
    std::printf(
        "firma: %d umów, %d rachunków w %.1f s\n", Contracts, Contracts * BillsPerContract, built);

    A_Rok = Year;
    A_Miesiac = 12;
    TdmPrx_St module;
    dmPrx_St = &module;
    FirmOptions options;
    BrowseKind = bkPity_8a_Browse;
    DmPrcGetDataSetMatrix();
    auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[2]);
    db::Dataset* contracts = DataSetMatrix[1];
    if (!bills || !contracts) {
        std::printf("brak zbiorów danych PIT-8AR\n");
        return 1;
    }
    const Pit8AREdition& edition = Pit8AREditionOfYear(Year);
    db::MemoryDataset positions;
    Pit8ARCalculation::AddPositionFields(positions, edition);
    positions.open();
    Pit8ARCalculation calculation(positions, edition);
    Pit8ARContext context;
    context.options = &options;
    // Rows 2, 5, 8 and 13 of the older form; the small bills share row 13.
    const auto olderRow = [&edition](int category, int m) {
        const int r = category == 9 ? 2 : category == 10 ? 5 : category == 11 ? 8 : 13;
        return PositionFieldName(edition.rowPosition(r, m));
    };
    bool ok = true;
    const double older = measure(
        Year, session,
        [&] {
            if (positions.isEditing())
                positions.cancel();
            positions.append();
            calculation.CalculateDeclaration(Year, *contracts, *bills, context);
        },
        [&] { return check(positions, expected, olderRow); }, ok);

    // The same bills four years later (no bill falls on 29 February).
    session.execSql(QStringLiteral("UPDATE \"FRach_YD\" SET DataRachunku = "
                                   "date(DataRachunku, '+4 years')"),
        {}, FirmDbPath);
    A_Rok = PdfYear;
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    const Pit8ARPdfEdition& pdfEdition = Pit8ARPdfEditionOfKind(25);
    db::MemoryDataset record;
    BuildDeclarationRecord(record, ReadDeclarationFieldList(pdfEdition.kind));
    record.open();
    Pit8ARPdfCalculation pdfCalculation(record, pdfEdition);
    Pit8ARPdfContext pdfContext;
    pdfContext.options = &options;
    const auto pdfRow = [&pdfEdition](int category, int m) {
        const int r = category == SmallBills ? pdfEdition.smallBillsRow
                                             : pdfEdition.typeRows[size_t(category - 9)];
        return QStringLiteral("P%1").arg(Pit8ARPdfEdition::rowField(r, m));
    };
    const double pdf = measure(
        PdfYear, session,
        [&] {
            if (record.isEditing())
                record.cancel();
            record.append();
            pdfCalculation.CalculateDeclaration(PdfYear, *contracts, *bills, pdfContext);
        },
        [&] { return check(record, expected, pdfRow); }, ok);
    dmPrx_St = nullptr;
    return ok && older <= Target && pdf <= Target ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
