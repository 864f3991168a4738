// The print pages of a large firm: 10,000 PIT-40 of 2008 (86 value rows
// each) marked in the register, written directly. The page set of the year
// is built, and every declaration is loaded into its three pages and
// prepared, 30,000 pages in one document as the preview collects them; the
// value loading is set against a raw SQLite read of the same rows, one
// indexed lookup per declaration; then 1,000 declarations are written to PDF.
// Prints the times and the ratio.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "declarations/uqvydeklatacjeinit.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/report/render.h"
#include "platform/sys/heap.h"
#include "printpages/uqvydeklselector.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Declarations = 10000;
constexpr int Positions = 86;
constexpr int Year = 2008;
constexpr int PdfDeclarations = 1000;

void writeDeclarations(db::Session& session)
{
    db::Transaction transaction(session);
    for (int e = 1; e <= Declarations; ++e) {
        session.execSql(QStringLiteral("INSERT INTO \"f0027Y&D\" (ID, Nazwa, Rok, Miesiac, "
                                       "Pracownik, Typ, Ver, ImieNazwisko) VALUES (:id, "
                                       "'Deklaracja PIT - 40', :r, 12, :id, 5, 17, :n)"),
            {{QStringLiteral("id"), e}, {QStringLiteral("r"), Year},
                {QStringLiteral("n"), QStringLiteral("Nazwisko %1").arg(e)}});
        for (int n = 1; n <= Positions; ++n) {
            const bool amount = n >= 37 && n <= 84;
            session.execSql(QStringLiteral("INSERT INTO \"f0028Y&D\" (ID_Parent, ID_Pola, Typ, "
                                           "Wartosc) VALUES (:p, :n, :t, :w)"),
                {{QStringLiteral("p"), e}, {QStringLiteral("n"), n},
                    {QStringLiteral("t"), amount ? 10 : 0},
                    {QStringLiteral("w"),
                        amount ? QStringLiteral("%1,25").arg(1000 + n + e % 100)
                               : QStringLiteral("Tekst %1").arg(n)}});
        }
    }
    transaction.commit();
}

} // namespace

static int programBody(int argc, char** argv)
{
    // The program's own start-up heap policy, so the timings are the program's.
    sys::keepFreedHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::TemporaryFirm temporary;
    writeDeclarations(temporary.session);

    A_Rok = Year;
    A_Miesiac = 12;
    BrowseKind = bkPity_40_Browse;
    TdmPrx_St module;
    dmPrx_St = &module;
    ConnectDeklAppInter();
    db::Dataset& headers = *DmPrcGetBrowseSrc();
    headers.open();

    std::vector<std::unique_ptr<printpages::TfrmQvYdDekPitRepParent>> pages;
    for (const auto* pageClass : printpages::GetRepPitClass(printpages::pkPit40, Year))
        pages.push_back(std::make_unique<printpages::TfrmQvYdDekPitRepParent>(*pageClass));

    // Loading alone, then loading and preparing into one document.
    int loaded = 0;
    const double loading = bench::seconds([&] {
        for (headers.first(); !headers.eof(); headers.next()) {
            Key_Person = headers.fieldByName(QStringLiteral("Pracownik")).asInteger();
            const db::Bookmark header = headers.bookmark();
            for (const auto& page : pages) {
                headers.gotoBookmark(header);
                page->FormActivate();
            }
            ++loaded;
        }
    });
    report::Document preview;
    report::Document firstThousand;
    const double preparing = bench::seconds([&] {
        for (headers.first(); !headers.eof(); headers.next()) {
            Key_Person = headers.fieldByName(QStringLiteral("Pracownik")).asInteger();
            const db::Bookmark header = headers.bookmark();
            for (const auto& page : pages) {
                headers.gotoBookmark(header);
                page->FormActivate();
                const report::Document one = page->GetQuickRep().prepare();
                preview.append(one);
                if (Key_Person <= PdfDeclarations)
                    firstThousand.append(one);
            }
        }
    });

    // The same rows read straight from SQLite: one indexed lookup per header.
    sqlite3* raw = nullptr;
    sqlite3_open(db::databasePath(FirmDbPath).toUtf8().constData(), &raw);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw,
        "SELECT ID_Pola, Wartosc FROM \"f0028Y&D\" WHERE ID_Parent = ? ORDER BY ID_Pola", -1,
        &statement, nullptr);
    qint64 rawRows = 0;
    const double direct = bench::seconds([&] {
        for (int id = 1; id <= Declarations; ++id) {
            for (int pass = 0; pass < 3; ++pass) {
                sqlite3_bind_int(statement, 1, id);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    sqlite3_column_int(statement, 0);
                    sqlite3_column_text(statement, 1);
                    ++rawRows;
                }
                sqlite3_reset(statement);
            }
        }
    });
    sqlite3_finalize(statement);
    sqlite3_close(raw);

    QTemporaryDir out;
    const double pdf = bench::seconds(
        [&] { report::writePdf(firstThousand, out.filePath(QStringLiteral("pit40.pdf"))); });

    std::printf("deklaracje=%d strony=%d wczytanie_s=%.3f wczytanie_i_przygotowanie_s=%.3f "
                "sqlite_s=%.3f wiersze_sqlite=%lld stosunek=%.2f pdf_%d_deklaracji_s=%.3f\n",
        loaded, preview.pageCount(), loading, preparing, direct, rawRows, loading / direct,
        PdfDeclarations, pdf);
    dmPrx_St = nullptr;
    return preview.pageCount() == 3 * Declarations ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
