// Printing PIT-11 of the 2018 PDF form (kind 27): 10,000 stored declarations
// of 92 value rows each, written in one transaction. For a sample of them the
// value rows are loaded as printing loads them (a query of the header's rows
// into the record built from the form's field list, no window) and compared
// with a raw SQLite read of the same rows; then the form is filled from one
// record and its three pages rendered at 150 dpi. Prints the seconds and the
// ratios; exit 1 when a target is missed: loading at most 3 times the raw
// read, filling and rendering under 150 ms each, the field list read once.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/qvdeclararationpreview.h"
#include "platform/db/engine.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int Declarations = 10000;
constexpr int Sample = 1000; // declarations loaded per timing
constexpr TDeklaracjaPdfKind Kind = 27;

void writeDeclarations(db::Session& session, int fields)
{
    db::Transaction transaction(session);
    db::engine::Connection& connection = session.connection();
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
        headers->bindInteger(2, id);
        headers->step();
        headers->reset();
        for (int i = 0; i < fields; ++i) {
            values->bindInteger(1, id);
            values->bindInteger(2, i);
            values->bindText(3,
                i == 3 ? QStringLiteral("True")
                       : QString::number(1000 + i) + QStringLiteral(",25"));
            values->step();
            values->reset();
        }
    }
    transaction.commit();
}

} // namespace

static int programBody(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    bench::TemporaryFirm firm;
    const int readsBefore = DeclarationFieldListReads();
    const DeclarationDataList list = ReadDeclarationFieldList(Kind);
    const double writing
        = bench::seconds([&] { writeDeclarations(firm.session, int(list.size())); });
    std::printf("zapis %d deklaracji: %.2f s\n", Declarations, writing);

    db::MemoryDataset record;
    db::QueryDataset rows;
    rows.setSession(&firm.session);
    rows.setFolder(FirmDbPath);
    rows.setSql(QStringLiteral("SELECT * FROM \"f0028Y&D\" WHERE ID_Parent = :aId"));
    // Each printed row has an editor of its own, whose record is built once.
    BuildDeclarationRecord(record, ReadDeclarationFieldList(Kind));
    const double loading = bench::seconds([&] {
        for (int id = 1; id <= Sample; ++id) {
            rows.close();
            rows.setParam(QStringLiteral("aId"), id * (Declarations / Sample));
            rows.open();
            LoadDeclarationValues(record, rows, id * (Declarations / Sample));
        }
    });
    double checksum = 0;
    const double raw = bench::seconds([&] {
        auto query = firm.session.connection().prepare(firm.session.resolveSql(
            QStringLiteral("SELECT ID_Parent, ID_Pola, Typ, Wartosc FROM \"f0028Y&D\" WHERE "
                           "ID_Parent = ?"),
            FirmDbPath));
        for (int id = 1; id <= Sample; ++id) {
            query->bindInteger(1, id * (Declarations / Sample));
            while (query->step())
                checksum += double(query->columnText(3).size() + query->columnText(1).size());
            query->reset();
        }
    });
    const double ratio = loading / raw;
    std::printf("wczytanie %d deklaracji: %.3f s, surowy odczyt: %.3f s, stosunek %.2f (%g)\n",
        Sample, loading, raw, ratio, checksum);

    TQvDeclararationPreview preview;
    int documentId = 0;
    if (!preview.LoadMainDocument(Kind, documentId)) {
        std::printf("%s\n", preview.LoadError().toUtf8().constData());
        return 1;
    }
    const int runs = 10;
    const double filling = bench::seconds([&] {
        for (int i = 0; i < runs; ++i)
            preview.FillFormFields(&record, QString());
    }) / runs;
    const double rendering = bench::seconds([&] {
        for (int i = 0; i < runs; ++i) {
            preview.FillFormFields(&record, QString());
            for (int page = 1; page <= preview.Pdf.PageCount(); ++page) {
                preview.Pdf.SelectPage(page);
                preview.Pdf.RenderPageToImage(150);
            }
        }
    }) / runs
        - filling;
    const int listReads = DeclarationFieldListReads() - readsBefore;
    std::printf("wypełnienie: %.1f ms, renderowanie 3 stron 150 dpi: %.1f ms, odczyty listy "
                "pól: %d\n",
        filling * 1000, rendering * 1000, listReads);
    const bool met = ratio <= 3.0 && filling < 0.150 && rendering < 0.150 && listReads == 1;
    std::printf("%s\n", met ? "cele spełnione" : "CELE NIESPEŁNIONE");
    return met ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
