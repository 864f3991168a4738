// RTF documents as the main window's printouts make them: the other documents
// (RTF_INNY) of 100 and 1,000 marked employees refilled on one form, and the
// employment contracts (RTF_U1) of as many contracts, every document prepared
// and its pages appended to one store as the common preview keeps them.
// Prints documents and pages per second and the 1,000/100 time ratio (near
// 10 when the cost per document does not grow with the run).
#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/report/document.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repumowaopracezastepstwo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::seconds;

constexpr int Largest = 1000;

// An installation's folders with `Largest` employees, each with a contract,
// and the two default templates in the program folder.
struct Installation {
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("YD"));
    QString firm = dir.filePath(QStringLiteral("F1"));
    std::unique_ptr<db::Session> session;
    TQvFirm firmData{nullptr, nullptr};
    QString otherTemplate;
    QString contractTemplate;

    Installation()
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        DictionaryDbPath = dictionary;
        FirmDbPath = firm;
        ModuleBinPath = dir.filePath(QStringLiteral("BIN/YD"));
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        db::Transaction transaction(*session);
        for (int i = 1; i <= Largest; ++i) {
            session->execSql(
                QStringLiteral("INSERT INTO \"f0003Y&D\" (Id, Nazwisko, ImiePierwsze, Ulica, "
                               "Miejscowosc, DataUrodzenia) VALUES (:i, :n, :f, :u, :m, :d)"),
                {{QStringLiteral("i"), i},
                    {QStringLiteral("n"), QStringLiteral("Żółkowski%1").arg(i)},
                    {QStringLiteral("f"), QStringLiteral("Łukasz")},
                    {QStringLiteral("u"), QStringLiteral("Świętojańska")},
                    {QStringLiteral("m"), QStringLiteral("Gdynia")},
                    {QStringLiteral("d"), QDate(1980, 1, 1).addDays(i)}},
                firm);
            session->execSql(QStringLiteral("INSERT INTO \"f0009Y&D\" (IDKey, IDPracownika, "
                                            "RodzajUmowy, Wynagrodzenie, WymiarPracy, "
                                            "DataZawarciaUmowy) VALUES (:i, :i, :r, :w, :e, :d)"),
                {{QStringLiteral("i"), i}, {QStringLiteral("r"), QStringLiteral("magazynier")},
                    {QStringLiteral("w"), QStringLiteral("4 300,00 zł")},
                    {QStringLiteral("e"), QStringLiteral("pełny etat")},
                    {QStringLiteral("d"), QDate(2024, 1, 2)}},
                firm);
        }
        transaction.commit();
        firmData.NazwaPelna = QStringLiteral("Zakład Ślusarski Łączyński");
        firmData.Ulica = QStringLiteral("Portowa");
        firmData.Miejscowosc = QStringLiteral("Gdańsk");
        CurrentFirm = &firmData;
        otherTemplate = extract(TfrmRepRtfRepFirmaPracownik::Class);
        contractTemplate = extract(TfrmRepUmowaOPrace::Class);
    }

    static QString extract(const TfrmRepRtfRepClass& kind)
    {
        QDir().mkpath(kind.GetTemplateDir());
        const QString file = TemplatePath(kind, QStringLiteral("Podstawowy"));
        if (!ExtractDefaultTemplate(kind, file))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return file;
    }
};

Installation& installation()
{
    static auto* data = new Installation;
    return *data;
}

// The other documents of employees 1..count; the pages of the run.
int otherDocuments(int count)
{
    report::Document store;
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, installation().otherTemplate, 0));
    for (int i = 1; i <= count; ++i) {
        form->SetPracownikId(i);
        form->RefreshDocument();
        store.append(form->QuickRep1.prepare());
    }
    return store.pageCount();
}

// The employment contracts 1..count, printed as the register's printout does.
int contracts(int count)
{
    report::Document store;
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form(ui::createForm<TfrmRepUmowaOPraceZastepstwo>(
        nullptr, installation().contractTemplate, 0, 1, 1));
    for (int i = 1; i <= count; ++i) {
        form->SetPracownikId(i);
        form->SetUmowaId(i);
        form->FormActivate();
        store.append(form->QuickRep1.prepare());
    }
    return store.pageCount();
}

void run(benchmark::State& state, const char* what, int (*print)(int))
{
    installation();
    double small = 0;
    double large = 0;
    int pages = 0;
    for (auto _ : state) {
        small = seconds([&] { print(100); });
        large = seconds([&] { pages = print(Largest); });
        state.SetIterationTime(large);
    }
    state.counters["documents_per_second"] = Largest / large;
    state.counters["pages_per_second"] = pages / large;
    state.counters["ratio_1000_to_100"] = large / small;
    std::printf("%s: 1,000 documents (%d pages) %.2f s, %.0f documents/s, %.0f pages/s; 100 "
                "documents %.2f s; ratio %.2f\n",
        what, pages, large, Largest / large, pages / large, small, large / small);
}

void OtherDocuments(benchmark::State& state)
{
    run(state, "other documents (RTF_INNY)", &otherDocuments);
}

void EmploymentContracts(benchmark::State& state)
{
    run(state, "employment contracts (RTF_U1)", &contracts);
}

} // namespace

BENCHMARK(OtherDocuments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EmploymentContracts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
