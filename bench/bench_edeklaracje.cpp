// E-declarations of the 2018 PIT-11 form (kind 27): 10,000 stored
// declarations with their value rows, written in one transaction. Each is
// turned into the field set the sending library gets (its value rows read,
// the field list read once) and prepared in our stand-in library, and the
// time is compared with a raw SQLite read of the same rows; then 1,000 sent
// declarations have their state checked in the stand-in gateway and written
// into their headers. Prints the seconds and the ratio; exit 1 when a target
// is missed: building and preparing at most 3 times the raw read, the status
// check of 1,000 declarations under 10 s, the field list read once.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "declarations/edeklaracje/edeclarationfieldset.h"
#include "platform/db/engine.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "standins/portvel/portvelgateway.h"
#include "standins/portvel/portvelservices.h"

#include <QApplication>
#include <cstdio>

namespace {

// Declaration IDs run from 1 to this count in the insert loop and in both timed read loops.
// Checked must not be larger, because the status loop updates header i + 1 for each i below
// Checked, and an ID past the last header would match no row.
constexpr int Declarations = 10000;
constexpr int Checked = 1000;
// Selects the field list only. The header rows and the descriptor given to
// BuildEDeclarationFieldSet carry their own literals (4, 25 and the form's name), so measuring
// another kind means changing those as well.
constexpr TDeklaracjaPdfKind Kind = 27;

// A value the stand-in takes for each field of the list.
QString valueOf(const TDeclarationDataRecord& field)
{
    // Static, so the table is built once although the function runs for every value row. It is
    // looked up before the type, so a listed name wins: P4 gives "2018" whatever its type.
    static const QHash<QString, QString> fixed
        = {{"P1", "1234563218"}, {"P4", "2018"}, {"P5", "Urząd Skarbowy"}, {"P11", "44051401359"},
            {"P15", "NOWAK"}, {"P16", "Anna"}, {"P17", "1944-05-14"}, {"KOD_US", "1471"}};
    if (fixed.contains(field.Nazwa))
        return fixed.value(field.Nazwa);
    switch (field.Typ) {
    case DeclarationFieldType::Boolean:
        return QStringLiteral("False");
    case DeclarationFieldType::Float:
        // The number is written with a decimal comma, since the value is stored as text.
        return QStringLiteral("1234,56");
    case DeclarationFieldType::Integer:
    case DeclarationFieldType::Word:
        return QStringLiteral("12");
    case DeclarationFieldType::Date:
        return QStringLiteral("2018-12-31");
    default:
        // Takes every type not listed above, so each field of the list gets a non-empty value.
        return QStringLiteral("tekst");
    }
}

// Both INSERT statements are prepared once and only rebound per row, which keeps the filling short
// for Declarations times list.size() value rows. The field list passed in must be the one later
// given to BuildEDeclarationFieldSet, since a row identifies its field by position in that list.
void writeDeclarations(db::Session& session, const DeclarationDataList& list)
{
    // One transaction spans all the rows; without it SQLite would commit after each insert.
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
    // The table name is resolved against the firm's folder by hand, because the statement is
    // prepared directly on the connection instead of going through execSql.
    auto headers = connection.prepare(session.resolveSql(
        QStringLiteral("INSERT INTO \"f0027Y&D\" (ID, Nazwa, Rok, Miesiac, Typ, Pracownik, Ver, "
                       "Wersja, Stan) VALUES (?, 'Deklaracja PIT - 11', 2018, 12, 4, ?, 26, 25, "
                       "'niewysłana')"),
        FirmDbPath));
    auto values = connection.prepare(session.resolveSql(
        QStringLiteral("INSERT INTO \"f0028Y&D\" (ID_Parent, ID_Pola, Wartosc) VALUES (?, ?, ?)"),
        FirmDbPath));
    for (int id = 1; id <= Declarations; ++id) {
        headers->bindInteger(1, id);
        // The same number serves as the header's ID and as its Pracownik.
        headers->bindInteger(2, id);
        headers->step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset has to come before the next pass.
        headers->reset();
        for (int i = 0; i < int(list.size()); ++i) {
            values->bindInteger(1, id);
            // The index starts at 0, so ORDER BY ID_Pola later returns the values in the order of
            // the field list.
            values->bindInteger(2, i);
            values->bindText(3, valueOf(list[size_t(i)]));
            values->step();
            values->reset();
        }
    }
    transaction.commit();
}

} // namespace

// The phases depend on each other: the written rows feed both the field sets and the raw read, and
// the first 1,000 headers then receive the gateway's answers. Results are gathered as it goes and
// judged together at the end, so a missed target still lets the later figures be printed.
static int programBody(int argc, char** argv)
{
    // Has to precede QApplication, whose constructor loads the platform plugin. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    bench::TemporaryFirm firm;
    // Taken before the list is read, so the difference computed at the end covers this read and
    // any made while the sets are built.
    const int readsBefore = DeclarationFieldListReads();
    const DeclarationDataList list = ReadDeclarationFieldList(Kind);
    const double writing = bench::seconds([&] { writeDeclarations(firm.session, list); });
    std::printf("zapis %d deklaracji: %.2f s\n", Declarations, writing);

    QwPtr<IQwDll_Deklaracje> library(new portvel::DeklaracjeService(firm.dir.path()));
    db::QueryDataset rows;
    rows.setSession(&firm.session);
    rows.setFolder(FirmDbPath);
    rows.setSql(
        QStringLiteral("SELECT * FROM \"f0028Y&D\" WHERE ID_Parent = :idp ORDER BY ID_Pola"));
    int refused = 0;
    const double building = bench::seconds([&] {
        for (int id = 1; id <= Declarations; ++id) {
            // One dataset serves all declarations: it is closed, given the next parent ID and
            // reopened, so the measured time includes a query per declaration, as in the raw read.
            rows.close();
            rows.setParam(QStringLiteral("idp"), id);
            rows.open();
            const auto set = BuildEDeclarationFieldSet(
                {4, 25, QStringLiteral("Deklaracja PIT-11")}, rows, list);
            // A refusal is counted and the loop goes on, but a single one is enough for exit code
            // 1.
            if (!library->PrepareDeclaration(set.get()))
                ++refused;
        }
    });
    // Sums the text lengths of Wartosc and ID_Pola. Printing it gives the raw read a visible
    // result, so the column reads are not idle work.
    double checksum = 0;
    const double raw = bench::seconds([&] {
        auto query = firm.session.connection().prepare(firm.session.resolveSql(
            QStringLiteral("SELECT ID_Parent, ID_Pola, Typ, Wartosc FROM \"f0028Y&D\" WHERE "
                           "ID_Parent = ? ORDER BY ID_Pola"),
            FirmDbPath));
        for (int id = 1; id <= Declarations; ++id) {
            query->bindInteger(1, id);
            while (query->step())
                checksum += double(query->columnText(3).size() + query->columnText(1).size());
            query->reset();
        }
    });
    const double ratio = building / raw;
    std::printf("zestaw pól i przygotowanie %d deklaracji: %.3f s (%.1f µs na deklarację), "
                "surowy odczyt: %.3f s, stosunek %.2f, odrzucone %d (%g)\n",
        Declarations, building, building / Declarations * 1e6, raw, ratio, refused, checksum);

    portvel::Gateway gateway(firm.dir.path(), true);
    portvel::Signature signature;
    signature.withCertificate = false;
    signature.amountComplete = true;
    // Entry i holds the reference of the declaration with ID i + 1. The submissions are made
    // before the clock starts, so only the status checks are timed.
    QStringList refIds;
    for (int i = 0; i < Checked; ++i)
        refIds << gateway.submit(QByteArray("<Deklaracja/>"), signature).refId;
    const double checking = bench::seconds([&] {
        db::Transaction transaction(firm.session);
        for (int i = 0; i < Checked; ++i) {
            const portvel::Answer answer = gateway.status(refIds[i]);
            firm.session.execSql(QStringLiteral("UPDATE \"F0027Y&D\" SET stan = :s, status = :c, "
                                                "status_opis = :o WHERE ID = :id"),
                {{QStringLiteral("s"), answer.stan}, {QStringLiteral("c"), answer.status},
                    {QStringLiteral("o"), answer.opis}, {QStringLiteral("id"), i + 1}},
                FirmDbPath);
        }
        // The commit lies inside the timed part, so writing the 1,000 headers to disk counts
        // towards the 10 s.
        transaction.commit();
    });
    const int listReads = DeclarationFieldListReads() - readsBefore;
    std::printf("sprawdzenie statusu %d deklaracji: %.2f s, odczyty listy pól: %d\n", Checked,
        checking, listReads);
    // All four conditions must hold. For example, building in 0.6 s against a raw read of 0.25 s
    // gives 2.4 and passes, while 0.8 s gives 3.2 and fails.
    const bool met = ratio <= 3.0 && checking < 10.0 && listReads == 1 && refused == 0;
    std::printf("%s\n", met ? "cele spełnione" : "CELE NIESPEŁNIONE");
    return met ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
