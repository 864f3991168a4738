// The PIT-4R and PIT-40 of a large firm: 10,000 employees with ten years of
// monthly payroll rows (1.2 million rows), each month's basic list issued on
// the 10th of the next month and every third month an additional list issued
// a month later, and 20,000 bills of 2,000 civil-law contracts dated in the declared
// year; all written directly in one transaction. Then the firm's PIT-4R of the
// year is computed without a window, as "add" does, and one employee's PIT-40
// after it; then every employee's PIT-40 of 2008 is computed and saved in one
// transaction. Prints the seconds of each run and checks the positions against
// the totals kept while the rows were written (exit 1 when one differs or a
// target is missed).
// The PIT-4R on the PDF forms of kinds 11 (2015-2017) and 26 (from 2018) is
// computed over the same year's rows and set against a raw read of the rows
// and bills of its twelve windows, and so are the PIT-4R of 2008 and the
// twelve monthly PIT-4 of 2006; the PIT-40 on the PDF form of kind 10 over
// the same employees' rows as the 2014 edition.
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "bench/targets.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pit40/pit40calc.h"
#include "declarations/pit40/pit40pdfcalc.h"
#include "declarations/pit4r/pit4calc.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "platform/db/engine.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/rows.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Employees = 10000;
constexpr int FirstYear = 2005;
constexpr int Year = 2014; // the declared year, the last of the ten
constexpr int Contracts = 2000;
constexpr int BillsPerContract = 10;
constexpr int Pit4RRuns = 3;
constexpr int Pit40Runs = 20;
// Every employee's PIT-40 of this year (the 2008 edition) in one batch.
constexpr int Pit40BatchYear = 2008;
// The PIT-4R of an older edition and the year of the monthly PIT-4.
constexpr int Pit4ROlderYear = 2008;
constexpr int MonthlyPit4Year = 2006;
// What a declaration may take at most against the raw read of its windows.
constexpr double RawReadFactor = 3.0;

// Amounts are whole grosze here, so the totals the declarations must reach are
// exact sums kept while writing.
double zloty(qint64 grosze)
{
    return double(grosze) / 100.0;
}

// What the positions must hold, per window month of the declared year.
struct Expected {
    std::array<qint64, 13> monthTax{}; // grosze, by the month of the first list's issue
    std::array<int, 13> taxpayers{};
    std::array<qint64, 13> row9{}, row10{};
    qint64 pit40Tax = 0; // payroll Podatek of the PIT-40 employee
    qint64 pit40BillTax = 0; // Podatek of his bills routed to position 43
};

constexpr int Pit40Employee = 5; // has a contract of type 1 and its ten bills

int contractType(int contract)
{
    return contract % 13; // every TTypUmowy, 0 to 12
}

// Every month of the ten years, oldest first.
template <class Write> void forEachMonth(const Write& write)
{
    for (int year = FirstYear; year <= Year; ++year)
        for (int month = 1; month <= 12; ++month)
            write(year, month);
}

Expected writeFirm(db::Session& session, const QString& firm, const QString& dictionary)
{
    Expected expected;
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
    const auto prepare = [&](const char* sql, const QString& folder) {
        return connection.prepare(session.resolveSql(QLatin1String(sql), folder));
    };

    auto scale = prepare("INSERT INTO \"d0014Y&D\" (Rok, Stopa_1, Stopa_2, Proc_1, Proc_2, Proc_3, "
                         "PlusKwota_1) VALUES (?, 85528, 85528, 18, 32, 32, -556.02), (?, 85528, "
                         "85528, 18, 32, 32, -556.02)",
        dictionary);
    scale->bindInteger(1, Year);
    scale->bindInteger(2, Pit40BatchYear);
    scale->step();

    // A month is paid on the 10th of the next month; every third month also
    // has an additional list on the 5th of the month after, in the next
    // window, which must not count the month a second time.
    auto lists = prepare(
        "INSERT INTO \"f0012Y&D\" (Rok, Miesiac, DataWystawienia, Podstawowa) VALUES (?, ?, ?, ?)",
        firm);
    const auto addList = [&](int year, int month, const QDate& issued, bool basic) {
        lists->bindInteger(1, year);
        lists->bindInteger(2, month);
        lists->bindText(3, issued.toString(Qt::ISODate));
        lists->bindInteger(4, basic ? 1 : 0);
        lists->step();
        lists->reset();
    };
    forEachMonth([&](int year, int month) {
        const QDate first(year, month, 1);
        addList(year, month, first.addMonths(1).addDays(9), true);
        if (month % 3 == 0)
            addList(year, month, first.addMonths(2).addDays(4), false);
    });

    const QByteArray flags(255, '0');
    auto people = prepare("INSERT INTO \"f0003Y&D\" (Id, Nazwisko, ImiePierwsze, PESEL, "
                          "DataUrodzenia, USNazwa, OpcjePerson) VALUES (?, ?, 'Jan', ?, "
                          "'1980-01-01', 'Urząd', ?)",
        firm);
    for (int id = 1; id <= Employees; ++id) {
        people->bindInteger(1, id);
        people->bindText(2, QStringLiteral("Nazwisko%1").arg(id, 5, 10, QLatin1Char('0')));
        people->bindText(3, QStringLiteral("%1").arg(80010100000LL + id));
        people->bindTextUtf8(4, flags);
        people->step();
        people->reset();
    }

    auto rows = prepare("INSERT INTO \"f0001Y&D\" (Dzial, Rok, Miesiac, Pracownik, Przychod, "
                        "KosztyUzyskSuma, ZUSKwotaEmeryt_Pracownik, ZUSKwotaRentowe_Pracownik, "
                        "ZUSKwotaChorob_Pracownik, SkladkaOdliczona, KwotaKasyChorych, Podatek, "
                        "PodatekPodat_19, Podat_Pit40Doplata, Podat_pit40NadplataZal, "
                        "Podat_pit40NadplataGot, OpcjeEtatow) VALUES (?, ?, ?, ?, ?, 11125, ?, ?, "
                        "?, ?, ?, ?, 0, ?, ?, 0, ?)",
        firm);
    forEachMonth([&](int year, int month) {
        // The window of the declared year the month's rows fall into (0: none).
        const int window = year == Year - 1 && month == 12 ? 1
            : year == Year && month < 12                   ? month + 1
                                                           : 0;
        for (int id = 1; id <= Employees; ++id) {
            const qint64 pay = 300000 + (id % 500) * 1000 + month * 100;
            const qint64 tax = pay / 10 + id % 7;
            const qint64 credited = id % 50 == 0 && month == 3 ? 1234 : 0;
            rows->bindInteger(1, 1 + id % 5);
            rows->bindInteger(2, year);
            rows->bindInteger(3, month);
            rows->bindInteger(4, id);
            // An employee on unpaid leave in July has no income that month.
            const bool income = !(month == 7 && id % 100 == 0);
            rows->bindFloat(5, income ? zloty(pay) : 0.0);
            // Contributions of a plausible size; the declarations only add them up.
            rows->bindFloat(6, zloty(pay / 10));
            rows->bindFloat(7, zloty(pay / 60));
            rows->bindFloat(8, zloty(pay / 40));
            rows->bindFloat(9, zloty(pay * 775 / 10000));
            rows->bindFloat(10, zloty(pay / 11));
            rows->bindFloat(11, zloty(tax));
            rows->bindFloat(12, id % 50 == 0 && month == 2 ? 100.0 : 0.0);
            rows->bindFloat(13, zloty(credited));
            rows->bindTextUtf8(14, flags);
            rows->step();
            rows->reset();
            if (window) {
                expected.monthTax[window] += tax;
                if (income)
                    ++expected.taxpayers[window];
            }
            if (year == Year && id == Pit40Employee && month < 12)
                expected.pit40Tax += tax;
            if (year == Year - 1 && id == Pit40Employee && month == 12)
                expected.pit40Tax += tax;
        }
    });

    auto contracts
        = prepare("INSERT INTO \"FZlec\" (Id, Pracownik, TypUmowy) VALUES (?, ?, ?)", firm);
    auto bills
        = prepare("INSERT INTO \"FRach_YD\" (IdUmowy, Pracownik, DataRachunku, Przychod, "
                  "Koszty, Podatek, SkladkaOdliczona, OpcjeZlec) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            firm);
    QByteArray flatTaxed = flags;
    flatTaxed[31] = '1';
    for (int contract = 1; contract <= Contracts; ++contract) {
        const int person = contract * 5;
        const int type = contractType(contract);
        contracts->bindInteger(1, contract);
        contracts->bindInteger(2, person);
        contracts->bindInteger(3, type);
        contracts->step();
        contracts->reset();
        for (int k = 0; k < BillsPerContract; ++k) {
            const int month = 1 + (contract + k) % 12;
            const qint64 revenue = 100000 + contract * 10 + k;
            const qint64 tax = revenue * 18 / 100;
            const bool flat = (contract + k) % 17 == 0;
            bills->bindInteger(1, contract);
            bills->bindInteger(2, person);
            bills->bindText(3, QDate(Year, month, 1 + contract % 28).toString(Qt::ISODate));
            bills->bindFloat(4, zloty(revenue));
            bills->bindFloat(5, zloty(revenue / 5));
            bills->bindFloat(6, zloty(tax));
            bills->bindFloat(7, zloty(revenue * 775 / 10000));
            bills->bindTextUtf8(8, flat ? flatTaxed : flags);
            bills->step();
            bills->reset();
            if (!flat) {
                if (type <= 5 || type == 7 || type == 8)
                    expected.row9[month] += tax;
                else if (type == 6)
                    expected.row10[month] += tax;
            }
            if (person == Pit40Employee)
                expected.pit40BillTax += tax;
        }
    }
    transaction.commit();
    return expected;
}

// An amount position in grosze; a fraction of a grosz shows as a mismatch.
qint64 grosze(const db::Field& field)
{
    const qint64 raw = field.asCurrency().raw();
    return raw % 100 == 0 ? raw / 100 : -1;
}

// The positions of the month grids against the totals written; prints each
// difference and returns whether there was none.
bool checkPit4R(const db::Dataset& positions, const Expected& expected)
{
    bool ok = true;
    const auto check = [&](int n, qint64 want, qint64 got) {
        if (want != got) {
            std::printf("Poz_%d: oczekiwano %lld, jest %lld\n", n, want, got);
            ok = false;
        }
    };
    const auto field = [&](int n) -> const db::Field& {
        return positions.fieldByName(Pit4RCalculation::PositionName(n));
    };
    for (int m = 1; m <= 12; ++m) {
        const int countAt = m <= 6 ? m + 8 : m + 14;
        const int taxAt = m <= 6 ? m + 14 : m + 20;
        check(countAt, expected.taxpayers[m], field(countAt).asInteger());
        check(taxAt, expected.monthTax[m], grosze(field(taxAt)));
        check(m + 108, expected.row9[m], grosze(field(m + 108)));
        check(m + 120, expected.row10[m], grosze(field(m + 120)));
    }
    return ok;
}

// The month fields of a PDF edition against the totals written.
bool checkPit4RPdf(
    const db::Dataset& record, const Pit4RPdfEdition& edition, const Expected& expected)
{
    bool ok = true;
    const auto check = [&](int n, qint64 want, const db::Field& field) {
        const qint64 got
            = field.type() == db::FieldType::Integer ? field.asInteger() : grosze(field);
        if (want != got) {
            std::printf(
                "P%d (rodzaj %d): oczekiwano %lld, jest %lld\n", n, edition.kind, want, got);
            ok = false;
        }
    };
    const auto field = [&](int n) -> const db::Field& {
        return record.fieldByName(QStringLiteral("P%1").arg(n));
    };
    for (int m = 1; m <= 12; ++m) {
        const int countAt = m <= 6 ? m + 8 : m + 14;
        const int taxAt = m <= 6 ? m + 14 : m + 20;
        check(countAt, expected.taxpayers[m], field(countAt));
        check(taxAt, expected.monthTax[m], field(taxAt));
        check(edition.activityBillsAt + m, expected.row9[m], field(edition.activityBillsAt + m));
        check(edition.otherBillsAt + m, expected.row10[m], field(edition.otherBillsAt + m));
    }
    return ok;
}

// The columns the PIT-4R reads of a payroll row, and those the monthly PIT-4
// reads with the employee's cumulated earnings.
const QString Pit4RColumns = QStringLiteral(
    "SELECT r.Pracownik, r.Przychod, r.Podatek, r.PodatekPodat_19, r.Podat_pit40Doplata, "
    "r.Podat_pit40NadplataZal, r.Podat_pit40NadplataGot FROM \"f0001Y&D\" r");
const QString MonthlyPit4Columns = QStringLiteral(
    "SELECT r.Pracownik, r.Przychod, r.ZPrzychod, r.ZUSKwotaEmeryt_Pracownik, "
    "r.ZUSKwotaRentowe_Pracownik, r.ZUSKwotaChorob_Pracownik, r.OpcjeEtatow, r.DodatDodatek1_1, "
    "r.Podat_19, r.PodatekPodat_19, r.SwiadczenieUrlop, r.ProgPodatkowy, r.Podatek, "
    "r.Podat_pit40Doplata, r.Podat_pit40NadplataZal, r.Podat_pit40NadplataGot, p.Zarobek FROM "
    "\"f0001Y&D\" r LEFT JOIN \"f0003Y&D\" p ON p.Id = r.Pracownik");

// A raw read of what the declaration of `year` reads: the `columns` of the
// payroll rows of the lists issued in each month's window and the bills
// dated in it, through the engine. `checksum` gets the sum of the first
// columns read.
double rawYearRead(
    db::Session& session, const QString& firm, int year, const QString& columns, double& checksum)
{
    db::engine::Connection& connection = session.connection();
    auto rows = connection.prepare(session.resolveSql(columns
            + QStringLiteral(" JOIN \"f0012Y&D\" l ON l.Rok = r.Rok AND l.Miesiac = r.Miesiac "
                             "WHERE l.DataWystawienia >= ? AND l.DataWystawienia < ?"),
        firm));
    auto bills = connection.prepare(session.resolveSql(
        QStringLiteral("SELECT IdUmowy, Podatek, OpcjeZlec, DataRachunku FROM \"FRach_YD\" WHERE "
                       "DataRachunku >= ? AND DataRachunku < ?"),
        firm));
    checksum = 0;
    return bench::seconds([&] {
        for (int m = 1; m <= 12; ++m) {
            const QString from = QDate(year, m, 1).toString(Qt::ISODate);
            const QString to
                = (m == 12 ? QDate(year + 1, 1, 1) : QDate(year, m + 1, 1)).toString(Qt::ISODate);
            for (auto* query : {rows.get(), bills.get()}) {
                query->reset();
                query->bindText(1, from);
                query->bindText(2, to);
                while (query->step())
                    checksum += query->columnFloat(0);
            }
        }
    });
}

// The advances and the rows the declarations of `year` must show: those of
// the payroll rows whose month's first list is issued in the year (December
// of the year before to November), in grosze.
struct YearRows {
    qint64 tax = 0;
    int rows = 0;
};
YearRows yearRows(db::Session& session, const QString& firm, int year)
{
    const QVariantMap window{{QStringLiteral("rok"), year}};
    const QString where = QStringLiteral(
        "FROM \"f0001Y&D\" WHERE (Rok = :rok - 1 AND Miesiac = 12) OR (Rok = :rok AND Miesiac < "
        "12)");
    return {
        qint64(std::llround(
            session.scalar(QStringLiteral("SELECT SUM(Podatek) ") + where, window, firm).toDouble()
            * 100)),
        session.scalar(QStringLiteral("SELECT COUNT(*) ") + where, window, firm).toInt()};
}

// A declaration's seconds against the raw read's; false (with a line) when
// it took more than RawReadFactor times as long.
bool withinRawRead(const char* what, double seconds, double raw)
{
    std::printf("%s: %.3f s, %.1f× odczytu surowego (cel: najwyżej %.0f×)\n", what, seconds,
        seconds / raw, RawReadFactor);
    return bench::withinTarget(what, seconds / raw, RawReadFactor);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TemporaryFirm temporary;
    db::Session& session = temporary.session;
    Expected expected;
    const double built
        = bench::seconds([&] { expected = writeFirm(session, FirmDbPath, DictionaryDbPath); });
    // The declarations refuse a year without its legal values.
    test::makeYearValues(session, DictionaryDbPath, FirstYear, Year);
    std::printf("firma: %d pracowników, %d wierszy płac, %d rachunków w %.1f s\n", Employees,
        Employees * 120, Contracts * BillsPerContract, built);

    A_Rok = Year;
    A_Miesiac = 12;
    TdmPrx_St module;
    dmPrx_St = &module;
    FirmOptions options;
    bool ok = true;

    BrowseKind = bkPity_4_Browse;
    DmPrcGetDataSetMatrix();
    db::MemoryDataset pit4r;
    Pit4RCalculation::AddPositionFields(pit4r, Pit4REditionOfYear(Year));
    pit4r.open();
    Pit4RCalculation pit4rCalculation(pit4r, Pit4REditionOfYear(Year));
    Pit4RContext pit4rContext;
    pit4rContext.options = &options;
    pit4rContext.workingYear = Year;
    for (int run = 1; run <= Pit4RRuns; ++run) {
        if (pit4r.isEditing())
            pit4r.cancel();
        pit4r.append();
        pit4rCalculation.startNew();
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        const std::clock_t cpu = std::clock();
        const double seconds = bench::seconds([&] {
            pit4rCalculation.CalculateDeclaration(
                Year, *rows, *DataSetMatrix[2], *bills, pit4rContext);
        });
        std::printf("PIT-4R %d: %.3f s, procesor %.3f s (cel: wyraźnie poniżej 5 s)\n", run,
            seconds, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        bench::withinTarget("PIT-4R s", seconds, 5);
        ok = checkPit4R(pit4r, expected) && ok;
    }

    // The PDF editions over the same year's windows.
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    double checksum = 0;
    const std::clock_t rawCpu = std::clock();
    const double raw = rawYearRead(session, FirmDbPath, Year, Pit4RColumns, checksum);
    std::printf("odczyt surowy wierszy i rachunków roku: %.3f s, procesor %.3f s (suma kontrolna "
                "%.0f)\n",
        raw, double(std::clock() - rawCpu) / CLOCKS_PER_SEC, checksum);
    for (TDeklaracjaPdfKind kind : {11, 26}) {
        const Pit4RPdfEdition& edition = Pit4RPdfEditionOfKind(kind);
        db::MemoryDataset record;
        BuildDeclarationRecord(record, ReadDeclarationFieldList(kind));
        record.open();
        record.append();
        Pit4RPdfCalculation calculation(record, edition);
        calculation.startNew();
        Pit4RPdfContext context;
        context.options = &options;
        context.workingYear = Year;
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        const std::clock_t cpu = std::clock();
        const double seconds = bench::seconds([&] {
            calculation.CalculateDeclaration(Year, *rows, *DataSetMatrix[2], *bills, context);
            calculation.FieldValueChanged(QString(), false);
        });
        std::printf("PIT-4R formularz rodzaju %d: procesor %.3f s\n", kind,
            double(std::clock() - cpu) / CLOCKS_PER_SEC);
        std::printf(
            "PIT-4R formularz rodzaju %d: %.3f s, %.1f× odczytu surowego (cel: najwyżej 2×)\n",
            kind, seconds, seconds / raw);
        bench::withinTarget("PIT-4R PDF / raw read", seconds / raw, 2);
        ok = checkPit4RPdf(record, edition, expected) && ok;
    }

    // The PIT-4R of an older edition over the rows of its year.
    {
        A_Rok = Pit4ROlderYear;
        DmPrcGetDataSetMatrix();
        const Pit4REdition& edition = Pit4REditionOfYear(Pit4ROlderYear);
        db::MemoryDataset record;
        Pit4RCalculation::AddPositionFields(record, edition);
        record.open();
        record.append();
        Pit4RCalculation calculation(record, edition);
        calculation.startNew();
        Pit4RContext context;
        context.options = &options;
        context.workingYear = Pit4ROlderYear;
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        const double seconds = bench::seconds([&] {
            calculation.CalculateDeclaration(
                Pit4ROlderYear, *rows, *DataSetMatrix[2], *bills, context);
        });
        const double olderRaw
            = rawYearRead(session, FirmDbPath, Pit4ROlderYear, Pit4RColumns, checksum);
        ok = withinRawRead("PIT-4R 2008", seconds, olderRaw) && ok;
        qint64 tax = 0;
        for (int m = 1; m <= 12; ++m)
            tax += grosze(record.fieldByName(Pit4RCalculation::PositionName(edition.taxAt(m))));
        const YearRows want = yearRows(session, FirmDbPath, Pit4ROlderYear);
        if (tax != want.tax) {
            std::printf("PIT-4R 2008: zaliczki %lld, oczekiwano %lld\n", tax, want.tax);
            ok = false;
        }
    }

    // The twelve monthly PIT-4 of 2006, each over its month's window.
    {
        A_Rok = MonthlyPit4Year;
        DmPrcGetDataSetMatrix();
        db::MemoryDataset record;
        Pit4Calculation::AddPositionFields(record);
        record.open();
        Pit4Calculation calculation(record);
        Pit4RContext context;
        context.options = &options;
        context.workingYear = MonthlyPit4Year;
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        qint64 tax = 0;
        int counted = 0;
        const double seconds = bench::seconds([&] {
            for (int m = 1; m <= 12; ++m) {
                if (record.isEditing())
                    record.cancel();
                record.append();
                calculation.CalculateDeclaration(MonthlyPit4Year, m, *rows, *DataSetMatrix[2],
                    *bills, *DataSetMatrix[4], context);
                tax += grosze(record.fieldByName(PositionFieldName(21)));
                counted += record.fieldByName(PositionFieldName(19)).asInteger();
            }
        });
        const double monthlyRaw
            = rawYearRead(session, FirmDbPath, MonthlyPit4Year, MonthlyPit4Columns, checksum);
        ok = withinRawRead("12 × PIT-4 2006", seconds, monthlyRaw) && ok;
        const YearRows want = yearRows(session, FirmDbPath, MonthlyPit4Year);
        if (tax != want.tax || counted != want.rows) {
            std::printf("PIT-4 2006: zaliczki %lld (oczekiwano %lld), wiersze %d (oczekiwano "
                        "%d)\n",
                tax, want.tax, counted, want.rows);
            ok = false;
        }
        A_Rok = Year;
    }

    BrowseKind = bkPity_40_Browse;
    DmPrcGetDataSetMatrix();
    auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
    db::Dataset& contracts = *DataSetMatrix[2];
    db::Dataset& scales = *DataSetMatrix[3];
    auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
    const auto employees = temporary.employees();
    db::TableDataset& person = *employees;
    db::MemoryDataset pit40;
    const Pit40Edition& edition = Pit40EditionOfYear(Year);
    Pit40Calculation::AddPositionFields(pit40, edition);
    pit40.open();
    Pit40Calculation pit40Calculation(pit40, edition);
    Pit40Context pit40Context;
    pit40Context.options = &options;
    std::vector<double> runs;
    for (int run = 0; run < Pit40Runs; ++run) {
        // The first run is the cold one: the queries are prepared and the
        // contracts read as for the first declaration of a session.
        const int employee = run == 0 ? Pit40Employee : Pit40Employee + run * 499;
        if (pit40.isEditing())
            pit40.cancel();
        pit40.append();
        runs.push_back(bench::seconds([&] {
            const Pit40TaxScale scale = Pit40TaxScale::OfYear(scales, Year);
            person.locate(QStringLiteral("Id"), employee);
            pit40Calculation.CalculateDeclaration(
                Year, person, *rows, contracts, *bills, scale, pit40Context);
        }));
        if (run == 0) {
            const auto tax = [&](int n) {
                return grosze(pit40.fieldByName(Pit40Calculation::PositionName(n)));
            };
            if (tax(28) != expected.pit40Tax || tax(43) != expected.pit40BillTax) {
                std::printf("PIT-40: Poz_28 %lld (oczekiwano %lld), Poz_43 %lld (oczekiwano "
                            "%lld)\n",
                    tax(28), expected.pit40Tax, tax(43), expected.pit40BillTax);
                ok = false;
            }
        }
    }
    std::printf("PIT-40: pierwszy %.1f ms, mediana %.1f ms, najdłuższy %.1f ms z %d (cel: "
                "poniżej 50 ms)\n",
        runs.front() * 1000, median(runs) * 1000,
        *std::max_element(runs.begin(), runs.end()) * 1000, Pit40Runs);
    // A declaration's time is the median run's: the first also opens the
    // employee's queries.
    bench::withinTarget("PIT-40 median ms", median(runs) * 1000, 50);

    // The PDF edition of the same employees: its advances are the 2014
    // edition's positions 28 and 43, four fields further on.
    db::MemoryDataset pit40Pdf;
    BuildDeclarationRecord(pit40Pdf, ReadDeclarationFieldList(10));
    pit40Pdf.open();
    Pit40PdfCalculation pit40PdfCalculation(pit40Pdf);
    Pit40PdfContext pit40PdfContext;
    pit40PdfContext.options = &options;
    std::vector<double> pdfRuns;
    for (int run = 0; run < Pit40Runs; ++run) {
        const int employee = run == 0 ? Pit40Employee : Pit40Employee + run * 499;
        if (pit40Pdf.isEditing())
            pit40Pdf.cancel();
        pit40Pdf.append();
        pdfRuns.push_back(bench::seconds([&] {
            const Pit40TaxScale scale = Pit40TaxScale::OfYear(scales, Year);
            person.locate(QStringLiteral("Id"), employee);
            pit40PdfCalculation.CalculateDeclaration(
                Year, person, *rows, contracts, *bills, scale, pit40PdfContext);
            pit40PdfCalculation.FieldValueChanged(QString(), scale);
        }));
        if (run == 0) {
            const auto tax
                = [&](int n) { return grosze(pit40Pdf.fieldByName(QStringLiteral("P%1").arg(n))); };
            if (tax(32) != expected.pit40Tax || tax(47) != expected.pit40BillTax) {
                std::printf("PIT-40 formularz rodzaju 10: P32 %lld (oczekiwano %lld), P47 %lld "
                            "(oczekiwano %lld)\n",
                    tax(32), expected.pit40Tax, tax(47), expected.pit40BillTax);
                ok = false;
            }
        }
    }
    std::printf("PIT-40 formularz rodzaju 10: pierwszy %.1f ms, mediana %.1f ms, najdłuższy "
                "%.1f ms z %d (cel: poniżej 50 ms)\n",
        pdfRuns.front() * 1000, median(pdfRuns) * 1000,
        *std::max_element(pdfRuns.begin(), pdfRuns.end()) * 1000, Pit40Runs);
    bench::withinTarget("PIT-40 PDF median ms", median(pdfRuns) * 1000, 50);

    // Every employee's PIT-40 of the batch year computed as "add" does and
    // saved with its value rows, all in one transaction.
    A_Rok = Pit40BatchYear;
    const Pit40Edition& batchEdition = Pit40EditionOfYear(Pit40BatchYear);
    db::MemoryDataset batch;
    Pit40Calculation::AddPositionFields(batch, batchEdition);
    batch.open();
    Pit40Calculation batchCalculation(batch, batchEdition);
    db::Dataset& headers = *DmPrcGetEditSrc();
    db::Dataset& values = *DataSetMatrix[0];
    headers.open();
    values.open();
    const double batchSeconds = bench::seconds([&] {
        const Pit40TaxScale scale = Pit40TaxScale::OfYear(scales, Pit40BatchYear);
        db::Transaction transaction(session);
        for (person.first(); !person.eof(); person.next()) {
            headers.append();
            headers.fieldByName(QStringLiteral("Nazwa"))
                .setAsString(QStringLiteral("Deklaracja PIT - 40"));
            headers.fieldByName(QStringLiteral("Rok")).setAsInteger(Pit40BatchYear);
            headers.fieldByName(QStringLiteral("Miesiac")).setAsInteger(12);
            headers.fieldByName(QStringLiteral("Typ")).setAsInteger(typPit40);
            headers.fieldByName(QStringLiteral("Ver")).setAsInteger(batchEdition.ver);
            headers.fieldByName(QStringLiteral("Pracownik"))
                .setAsInteger(person.fieldByName(QStringLiteral("Id")).asInteger());
            batch.emptyTable();
            batch.append();
            batchCalculation.CalculateDeclaration(
                Pit40BatchYear, person, *rows, contracts, *bills, scale, pit40Context);
            batch.post();
            headers.post();
            WriteDeclarationValues(values, headers.fieldByName(QStringLiteral("ID")).asInteger(),
                batchCalculation.Values());
        }
        transaction.commit();
    });
    const int declarations
        = session
              .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0027Y&D\" WHERE Typ = 5 AND Rok = "
                                     ":rok"),
                  {{QStringLiteral("rok"), Pit40BatchYear}})
              .toInt();
    const int valueRows
        = session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0028Y&D\"")).toInt();
    std::printf("PIT-40 %d: %d deklaracji, %d wierszy wartości w %.1f s (cel: poniżej 60 s)\n",
        Pit40BatchYear, declarations, valueRows, batchSeconds);
    bench::withinTarget("PIT-40 batch s", batchSeconds, 60);
    ok = ok && declarations == Employees && valueRows == Employees * batchEdition.positionCount;
    dmPrx_St = nullptr;
    return ok ? bench::targetsExitCode() : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
