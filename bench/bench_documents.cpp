// RTF documents as the main window's printouts make them: the other documents
// (RTF_INNY) of 100 and 1,000 marked employees refilled on one form, and the
// employment contracts (RTF_U1) of as many contracts, every document prepared
// and its pages appended to one store as the common preview keeps them.
// Prints documents and pages per second and the 1,000/100 time ratio (near
// 10 when the cost per document does not grow with the run; at most 15, as a
// run of 100 documents still moves by a fifth on a busy machine).
// Work certificates of the 1,000 employees, terminated at the end of a year
// with that year's calendar and 20 absences each, prepared as a new
// certificate is, without windows: certificates per second and the ratio to
// a plain read of the same calendar, absence and payroll rows.
#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "hr/documents/swiadectwocalc.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/report/document.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repumowaopracezastepstwo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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

// The employees' year 2023: employment to its end, a calendar of working
// days of 8 hours, 20 absences of a few days and the December payroll row.
void terminatedEmployees()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    db::Session& session = *installation().session;
    const QString& firm = installation().firm;
    db::Transaction transaction(session);
    const int kinds[] = {3, 20, 2, 1, 37, 39, 5, 4};
    for (int i = 1; i <= Largest; ++i) {
        session.execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET DataZatrudnienia = :od, "
                                       "DataZwolnienia = :do WHERE Id = :i"),
            {{QStringLiteral("od"), QDate(2023, 1, 1)}, {QStringLiteral("do"), QDate(2023, 12, 31)},
                {QStringLiteral("i"), i}},
            firm);
        for (QDate d(2023, 1, 1); d.year() == 2023; d = d.addDays(1))
            session.execSql(QStringLiteral("INSERT INTO \"f0007Y&D\" (IDPracownika, TimeIn, "
                                           "TimeOut, TypDnia) VALUES (:i, :in, :out, :t)"),
                {{QStringLiteral("i"), i}, {QStringLiteral("in"), QDateTime(d, QTime(7, 0))},
                    {QStringLiteral("out"), QDateTime(d, QTime(15, 0))},
                    {QStringLiteral("t"), d.dayOfWeek() >= 6 ? 1 : 0}},
                firm);
        for (int a = 0; a < 20; ++a) {
            const QDate first = QDate(2023, 1, 2).addDays(a * 18);
            session.execSql(QStringLiteral("INSERT INTO \"F0011Y&D\" (IDPracownika, TypDnia, "
                                           "TimeIn, TimeOut) VALUES (:i, :t, :in, :out)"),
                {{QStringLiteral("i"), i}, {QStringLiteral("t"), kinds[a % 8]},
                    {QStringLiteral("in"), QDateTime(first, QTime(0, 0))},
                    {QStringLiteral("out"), QDateTime(first.addDays(3), QTime(0, 0))}},
                firm);
        }
        session.execSql(QStringLiteral("INSERT INTO \"f0001Y&D\" (Rok, Miesiac, Pracownik, "
                                       "GodzEkwiwalentu) VALUES (2023, 12, :i, 12)"),
            {{QStringLiteral("i"), i}}, firm);
    }
    transaction.commit();
}

// The certificate's figures of employees 1..count; their rows read.
int certificates(int count)
{
    db::Session& session = *installation().session;
    const QString& firm = installation().firm;
    int rows = 0;
    for (int i = 1; i <= count; ++i) {
        const QDate from(2023, 1, 1);
        const QDate to(2023, 12, 31);
        const auto absences = ReadCertificateAbsences(session, firm, i, from, to);
        const auto calendar = ReadCertificateCalendar(session, firm, i, from, to);
        const int equivalent = ReadEquivalentHours(session, firm, i, 2023, 12);
        const CertificateFigures figures
            = ComputeCertificateFigures(absences, calendar, 2023, equivalent);
        rows += int(absences.size() + calendar.size()) + (figures.urlopWyp.isEmpty() ? 0 : 1);
    }
    return rows;
}

// The same rows read straight from the engine, values bound.
int plainReads(int count)
{
    db::Session& session = *installation().session;
    const QString schema = session.schemaOf(installation().firm);
    auto prepare
        = [&](const QString& sql) { return session.connection().prepare(sql.arg(schema)); };
    auto calendar
        = prepare(QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM %1.\"f0007Y&D\" "
                                 "WHERE IDPracownika = ?1 AND TimeIn >= ?2 AND TimeIn < ?3"));
    auto absences = prepare(QStringLiteral("SELECT ID, TypDnia, TimeIn, TimeOut, OpisWyjatku FROM "
                                           "%1.\"F0011Y&D\" WHERE IDPracownika = ?1 AND TimeIn >= "
                                           "?2 AND TimeOut < ?3"));
    auto payroll = prepare(QStringLiteral("SELECT GodzEkwiwalentu FROM %1.\"f0001Y&D\" WHERE "
                                          "Miesiac = 12 AND Rok = 2023 AND Pracownik = ?1"));
    int rows = 0;
    for (int i = 1; i <= count; ++i) {
        for (auto* statement : {calendar.get(), absences.get()}) {
            statement->reset();
            statement->bindInteger(1, i);
            statement->bindText(2, u"2023-01-01");
            statement->bindText(3, u"2024-01-01");
            while (statement->step()) {
                for (int c = 0; c < statement->columnCount(); ++c)
                    (void)statement->columnText(c);
                ++rows;
            }
        }
        payroll->reset();
        payroll->bindInteger(1, i);
        while (payroll->step())
            rows += int(payroll->columnInteger(0) > 0);
    }
    return rows;
}

void WorkCertificates(benchmark::State& state)
{
    installation();
    terminatedEmployees();
    double prepared = 0;
    double plain = 0;
    for (auto _ : state) {
        prepared = seconds([] { certificates(Largest); });
        plain = seconds([] { plainReads(Largest); });
        state.SetIterationTime(prepared);
    }
    state.counters["certificates_per_second"] = Largest / prepared;
    state.counters["ratio_to_plain_read"] = prepared / plain;
    std::printf("work certificates: 1,000 prepared in %.2f s, %.0f certificates/s, %.2f ms "
                "each; plain read of their rows %.2f s; ratio %.2f\n",
        prepared, Largest / prepared, prepared * 1000 / Largest, plain, prepared / plain);
}

void run(benchmark::State& state, const char* what, int (*print)(int))
{
    installation();
    double small = 0;
    double large = 0;
    int pages = 0;
    // A run of 100 documents takes a tenth of a second, which the load of a
    // shared machine moves by a third: each size counts its best of three,
    // the two taking turns.
    constexpr int Runs = 3;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            const double few = seconds([&] { print(100); });
            const double many = seconds([&] { pages = print(Largest); });
            small = run == 0 ? few : std::min(small, few);
            large = run == 0 ? many : std::min(large, many);
        }
        state.SetIterationTime(large);
    }
    state.counters["documents_per_second"] = Largest / large;
    state.counters["pages_per_second"] = pages / large;
    state.counters["ratio_1000_to_100"] = large / small;
    std::printf("%s: 1,000 documents (%d pages) %.2f s, %.0f documents/s, %.0f pages/s; 100 "
                "documents %.2f s; ratio %.2f\n",
        what, pages, large, Largest / large, pages / large, small, large / small);
    bench::withinTarget((std::string(what) + " 1,000 / 100 documents").c_str(), large / small, 15);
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
BENCHMARK(WorkCertificates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
