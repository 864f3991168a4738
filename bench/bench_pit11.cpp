// The PIT-11 of a large firm: 10,000 employees with twelve payroll rows on
// twelve basic lists of 2014, every tenth with a bill of a contract of mandate,
// written directly; then each employee's PIT-11 is computed without a window
// and saved (header and 75 value rows), the whole batch in one transaction.
// Prints declarations per second.
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "declarations/declarationstore.h"
#include "declarations/pit11/pit11calc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/rows.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <memory>

namespace {

// Ids run from 1 to Employees both when the rows are written and when the declarations are
// computed. 10,000 employees make 120,000 payroll rows and 1,000 contracts with one bill each.
constexpr int Employees = 10000;
constexpr int Year = 2014;

// Builds the statement from the map itself: each key serves as the quoted column name and as the
// name of its bound parameter, so a key must be spelled exactly like the column. Keys Miesiac and
// Rok give ("Miesiac","Rok") VALUES (:Miesiac,:Rok).
void insert(db::Session& session, const QString& table, const QVariantMap& values)
{
    QStringList columns, params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        params << QLatin1Char(':') + it.key();
    }
    // The three texts go into one arg call, which fills all places in a single pass, so a percent
    // sign inside a name would not be taken for another place.
    session.execSql(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                        .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        values);
}

void writeFirm(db::Session& session)
{
    db::Transaction transaction(session);
    const QString flags(255, QLatin1Char('0'));
    // The issue date is the last day of the month, reached by going one month on and one day back:
    // for m = 2, 1 February becomes 1 March and then 28 February.
    for (int m = 1; m <= 12; ++m)
        insert(session, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), Year}, {QStringLiteral("Miesiac"), m},
                {QStringLiteral("DataWystawienia"), QDate(Year, m, 1).addMonths(1).addDays(-1)}});
    for (int e = 1; e <= Employees; ++e) {
        // The number e fills the Id, the surname and the PESEL column, there padded with zeros to
        // eleven digits: 42 becomes 00000000042.
        insert(session, QStringLiteral("f0003Y&D"),
            {{QStringLiteral("Id"), e},
                {QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko %1").arg(e)},
                {QStringLiteral("ImiePierwsze"), QStringLiteral("Jan")},
                {QStringLiteral("PESEL"), QStringLiteral("%1").arg(e, 11, 10, QLatin1Char('0'))},
                {QStringLiteral("USNazwa"), QStringLiteral("Urząd")}});
        // Income varies with the last two digits of the employee number: employee 1234 gets
        // 4034.00 a month, 48,408.00 for the year. The other amounts are the same for everyone.
        for (int m = 1; m <= 12; ++m)
            insert(session, QStringLiteral("f0001Y&D"),
                {{QStringLiteral("Pracownik"), e}, {QStringLiteral("Rok"), Year},
                    {QStringLiteral("Miesiac"), m}, {QStringLiteral("Przychod"), 4000.0 + e % 100},
                    {QStringLiteral("KosztyUzyskSuma"), 111.25},
                    {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 390.4},
                    {QStringLiteral("ZUSKwotaRentowe_Pracownik"), 60.0},
                    {QStringLiteral("ZUSKwotaChorob_Pracownik"), 98.0},
                    {QStringLiteral("SkladkaOdliczona"), 266.1}, {QStringLiteral("Podatek"), 311.0},
                    {QStringLiteral("OpcjeEtatow"), flags}});
        // The contract takes the employee's number as its own Id, so the bill's IdUmowy and
        // PRACOWNIK are both e.
        if (e % 10 == 0) {
            insert(session, QStringLiteral("FZlec"),
                {{QStringLiteral("Id"), e}, {QStringLiteral("Pracownik"), e},
                    {QStringLiteral("TypUmowy"), 0}});
            insert(session, QStringLiteral("FRach_YD"),
                {{QStringLiteral("IdUmowy"), e}, {QStringLiteral("PRACOWNIK"), e},
                    {QStringLiteral("DataRachunku"), QDate(Year, 6, 30)},
                    {QStringLiteral("Przychod"), 1000.0}, {QStringLiteral("Koszty"), 200.0},
                    {QStringLiteral("Podatek"), 144.0}, {QStringLiteral("OpcjeZlec"), flags}});
        }
    }
    transaction.commit();
}

} // namespace

static int programBody(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TemporaryFirm temporary;
    db::Session& session = temporary.session;
    writeFirm(session);
    // The declaration refuses a year without its legal values, the tax scale
    // among them; it sums what the rows hold and takes no figure of the scale.
    test::makeYearValues(session, DictionaryDbPath, Year, Year);
    test::replaceTaxScale(session, DictionaryDbPath, {{QStringLiteral("ROK"), Year}});

    // These globals and dmPrx_St are set before DmPrcGetDataSetMatrix is called, and DataSetMatrix
    // is read only after it.
    A_Rok = Year;
    A_Miesiac = 12;
    BrowseKind = bkPity_11_Browse;
    TdmPrx_St module;
    dmPrx_St = &module;
    DmPrcGetDataSetMatrix();
    // The indexes belong to bkPity_11_Browse. Under bkPity_8a_Browse, as bench_pit8ar.cpp uses it,
    // the bills are at 2 and the contracts at 1.
    auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
    auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
    db::Dataset& contracts = *DataSetMatrix[2];
    db::Dataset& values = *DataSetMatrix[0];
    db::Dataset& headers = *DmPrcGetEditSrc();
    headers.open();
    values.open();

    const auto employees = temporary.employees();
    db::TableDataset& person = *employees;

    db::MemoryDataset positions;
    // Field types follow the position number: 4 is an integer, 13 a date, 25 to 71 money, the rest
    // text. So Poz_24 is text and Poz_25 money. The choice of typ in the timed loop repeats these
    // ranges and must change with them.
    for (int n = 1; n <= Pit11Calculation::PositionCount; ++n) {
        const QString name = QStringLiteral("Poz_") + QString::number(n);
        if (n == 4)
            positions.addField(db::FieldDef::data(name, db::FieldType::Integer));
        else if (n == 13)
            positions.addField(db::FieldDef::data(name, db::FieldType::Date));
        else if (n >= 25 && n <= 71)
            positions.addField(db::FieldDef::data(name, db::FieldType::Money));
        else
            positions.addField(db::FieldDef::data(name, db::FieldType::String, 120));
    }
    positions.open();

    FirmOptions options;
    Pit11Context context;
    context.options = &options;
    context.workingYear = Year;
    Pit11Calculation calculation(positions, person, *rows, contracts, *bills);

    // The transaction lives inside the timed function, so the cost of the commit counts in the
    // result, while writing the firm and opening the datasets do not.
    const double seconds = bench::seconds([&] {
        db::Transaction batch(session);
        for (int e = 1; e <= Employees; ++e) {
            person.locate(QStringLiteral("Id"), e);
            headers.append();
            headers.fieldByName(QStringLiteral("Nazwa"))
                .setAsString(QStringLiteral("Deklaracja PIT - 11"));
            headers.fieldByName(QStringLiteral("Rok")).setAsInteger(Year);
            headers.fieldByName(QStringLiteral("Miesiac")).setAsInteger(12);
            headers.fieldByName(QStringLiteral("Typ")).setAsInteger(typPit11);
            headers.fieldByName(QStringLiteral("Ver")).setAsInteger(22);
            headers.fieldByName(QStringLiteral("Pracownik")).setAsInteger(e);
            // One calculation object and one dataset serve all employees; emptying it first keeps
            // values of the previous employee out of the new row.
            positions.emptyTable();
            positions.append();
            bool ready = false;
            calculation.calculate(false, ready, e, context);
            headers.post();
            // The loop never sets ID itself, so it is read after the post and then ties the value
            // rows to this header.
            const int id = headers.fieldByName(QStringLiteral("ID")).asInteger();
            std::vector<PositionValue> stored;
            stored.reserve(Pit11Calculation::PositionCount);
            for (int n = 1; n <= Pit11Calculation::PositionCount; ++n) {
                const int typ = n == 4   ? WartoscInteger
                    : n == 13            ? WartoscDate
                    : n >= 25 && n <= 71 ? WartoscCurrency
                                         : WartoscText;
                stored.push_back({n, typ,
                    WartoscOfField(
                        positions.fieldByName(QStringLiteral("Poz_") + QString::number(n)))});
            }
            WriteDeclarationValues(values, id, stored);
        }
        batch.commit();
    });
    // Counts the whole table, so the check below relies on it holding nothing but the rows of this
    // run.
    const int written = session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0028Y&D\"")).toInt();
    std::printf("deklaracje=%d wiersze=%d sekundy=%.3f deklaracje_na_sekunde=%.0f\n", Employees,
        written, seconds, Employees / seconds);
    // The global points at the local module, which is destroyed on return.
    dmPrx_St = nullptr;
    // Success needs one stored row for every position of every employee: 750,000 with 75
    // positions.
    return written == Employees * Pit11Calculation::PositionCount ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
