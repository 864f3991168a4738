// Certificates of earnings as the employee register's printout makes them:
// 10,000 employees with 24 months of payroll rows and the lists of those
// months; 100 certificates (12 months, brutto) filled and prepared without
// windows on one form. Prints the slowest certificate (the goal is under
// 100 ms) and the average query's time against a plain read of the same
// employee's rows of the period through SQLite (the goal is at most 3×).
// Then the editor opens and saves a template of 100 pages (goal under 1 s).
#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/report/document.h"
#include "platform/rtf/rtf.h"
#include "rtf/remain.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using bench::seconds;

// The products of these counts set the amount of data: 10,000 employees with 24 months give
// 240,000 payroll rows. Employees / Certificates is the step between the sampled employees, so it
// must stay at least 1: here 100, which picks employees 1, 101, 201 and so on up to 9901.
constexpr int Employees = 10000;
constexpr int Months = 24;
constexpr int Certificates = 100;

// Members are initialised in the order written, so dir has to stay above dictionary and firm,
// whose initialisers ask it for their paths.
struct Installation {
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("YD"));
    QString firm = dir.filePath(QStringLiteral("F1"));
    std::unique_ptr<db::Session> session;
    TQvFirm firmData{nullptr, nullptr};
    QString certificate;

    // Creates both databases before the session attaches them, and fills them before the
    // benchmarks read anything. The global paths, the current month and CurrentFirm are set here
    // because the forms are given neither a session nor a firm by the benchmarks.
    Installation()
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        DictionaryDbPath = dictionary;
        FirmDbPath = firm;
        ModuleBinPath = dir.filePath(QStringLiteral("BIN/YD"));
        A_Rok = 2024;
        A_Miesiac = 12;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        // One transaction holds all the inserts. Without it SQLite would commit after each
        // statement, and filling some 250,000 rows would take far longer.
        db::Transaction transaction(*session);
        const QDate first(2023, 1, 1);
        // Runs from January 2023 (m = 0) to December 2024 (m = 23), so the last list falls in the
        // current month set above. The issue date is the last day of the month: for February 2024,
        // one month on is 1 March, less one day is 29 February.
        for (int m = 0; m < Months; ++m) {
            const QDate month = first.addMonths(m);
            session->execSql(QStringLiteral("INSERT INTO \"f0012Y&D\" (NazwaListy, Rok, Miesiac, "
                                            "DataWystawienia, Podstawowa) VALUES ('lista', :r, "
                                            ":m, :d, 1)"),
                {{QStringLiteral("r"), month.year()}, {QStringLiteral("m"), month.month()},
                    {QStringLiteral("d"), month.addMonths(1).addDays(-1)}},
                firm);
        }
        for (int i = 1; i <= Employees; ++i) {
            session->execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Id, Nazwisko, ImiePierwsze) "
                                            "VALUES (:i, :n, 'Anna')"),
                {{QStringLiteral("i"), i}, {QStringLiteral("n"), QStringLiteral("Żak%1").arg(i)}},
                firm);
            for (int m = 0; m < Months; ++m) {
                const QDate month = first.addMonths(m);
                // The amount depends on employee and month, so rows differ: employee 101 in the
                // sixth month (m = 5) gets 3000 + 1 + 5 = 3006. The same value goes into all three
                // amount columns.
                session->execSql(
                    QStringLiteral("INSERT INTO \"f0001Y&D\" (Pracownik, Rok, Miesiac, Dzial, "
                                   "Przychod, Dochod, Wyplata) VALUES (:p, :r, :m, 1, :a, :a, :a)"),
                    {{QStringLiteral("p"), i}, {QStringLiteral("r"), month.year()},
                        {QStringLiteral("m"), month.month()},
                        {QStringLiteral("a"), 3000.0 + i % 100 + m}},
                    firm);
            }
        }
        transaction.commit();
        firmData.NazwaPelna = QStringLiteral("Zakład Ślusarski Łączyński");
        CurrentFirm = &firmData;
        const TfrmRepRtfRepClass& kind = TfrmRepZaswiadczenieOWynagrodzeniu::Class;
        // The folder has to exist before the template is written; mkpath also makes missing parent
        // folders and succeeds if it is already there.
        QDir().mkpath(kind.GetTemplateDir());
        certificate = TemplatePath(kind, QStringLiteral("Podstawowy"));
        // A failure is reported on stderr and does not stop the construction.
        if (!ExtractDefaultTemplate(kind, certificate))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(certificate));
    }
};

Installation& installation()
{
    // The object is created on the first call and never deleted, so the session and the firm that
    // CurrentFirm points at stay valid until the process ends.
    static auto* data = new Installation;
    return *data;
}

void CertificatesOfEarnings(benchmark::State& state)
{
    // Fetched before any timing starts, so that filling the databases is not counted.
    Installation& in = installation();
    double slowest = 0;
    double averageQuery = 0;
    double rawRead = 0;
    for (auto _ : state) {
        // One form and one dialog serve all the certificates; their creation lies outside the
        // measured time.
        ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
            ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, in.certificate, 1));
        auto* dialog = ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr);
        dialog->vrmedIlosc->setText(QStringLiteral("12"));
        form->AttachDialog(dialog);
        report::Document store;
        // Two timers are nested: the outer one gives the time of the whole run, the inner one that
        // of a single certificate, from which the maximum is kept.
        const double all = seconds([&] {
            for (int n = 0; n < Certificates; ++n) {
                const int employee = 1 + n * (Employees / Certificates);
                form->PracownikId = employee;
                slowest = std::max(slowest, seconds([&] {
                    // FormActivate comes after PracownikId is set and before prepare, so that the
                    // pages are made for this employee. Appending to store is part of the measured
                    // time.
                    form->FormActivate();
                    store.append(form->QuickRep1.prepare());
                }));
            }
        });
        // The benchmark reports just this time; the two query measurements below do not enter it.
        state.SetIterationTime(all);
        const earnings::Period period = earnings::period(A_Rok, A_Miesiac, 12);
        db::QueryDataset query;
        query.setSession(in.session.get());
        query.setFolder(in.firm);
        db::QueryDataset raw;
        raw.setSession(in.session.get());
        raw.setFolder(in.firm);
        // Rok * 12 + Miesiac numbers the months without a gap at the year's end: December 2024 is
        // 24300 and January 2025 is 24301. The lower bound is included and the upper one is not,
        // so period.To is the first month left out.
        raw.setSql(QStringLiteral("SELECT Przychod, ZPrzychod FROM \"F0001Y&D.DB\" WHERE Pracownik "
                                  "= :p AND (Rok * 12 + Miesiac) >= :a AND (Rok * 12 + Miesiac) < "
                                  ":b"));
        // Asks for the same employees as the certificates above, and the division gives seconds
        // per employee. The raw read below must keep the same employees and period, or the ratio
        // loses its meaning.
        averageQuery = seconds([&] {
            for (int n = 0; n < Certificates; ++n)
                earnings::average(
                    query, earnings::Kind::Brutto, 1 + n * (Employees / Certificates), period);
        }) / Certificates;
        rawRead = seconds([&] {
            for (int n = 0; n < Certificates; ++n) {
                // The query is closed before its parameters change and opened again to run with
                // them. The empty loop steps through the rows, so that reading them is counted as
                // well as opening.
                raw.close();
                raw.setParam(QStringLiteral("p"), 1 + n * (Employees / Certificates));
                raw.setParam(QStringLiteral("a"), period.From.year() * 12 + period.From.month());
                raw.setParam(QStringLiteral("b"), period.To.year() * 12 + period.To.month());
                raw.open();
                for (raw.first(); !raw.eof(); raw.next()) { }
            }
        }) / Certificates;
    }
    // Times are kept in seconds, so 1000 turns them into milliseconds; the ratio has no unit and
    // needs no factor.
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["query_to_raw"] = averageQuery / rawRead;
    std::printf("certificates: %d in one run, slowest %.1f ms (goal < 100); average query %.3f "
                "ms, raw read %.3f ms, ratio %.2f (goal <= 3)\n",
        Certificates, slowest * 1000, averageQuery * 1000, rawRead * 1000, averageQuery / rawRead);
    bench::withinTarget("slowest certificate ms", slowest * 1000, 100);
    bench::withinTarget("average query / raw read", averageQuery / rawRead, 3);
}

// A template of about 100 pages opened in the editor and saved.
void EditorOpenAndSave(benchmark::State& state)
{
    // Called for what its constructor sets up, the global paths and the template folder; the
    // reference itself is not used.
    Installation& in = installation();
    const TfrmRepRtfRepClass& kind = TfrmRepZaswiadczenieOWynagrodzeniu::Class;
    const QString file = TemplatePath(kind, QStringLiteral("Duzy"));
    {
        // The inner block ends before the editor starts, so the file is closed and its contents
        // written out by then.
        QTextDocument document;
        QTextCursor cursor(&document);
        // At 45 lines to a page, 100 * 45 = 4,500 lines make about 100 pages. The line break at
        // the end starts a new paragraph, and each line has a placeholder and letters outside
        // ASCII that the RTF has to carry.
        for (int line = 0; line < 100 * 45; ++line)
            cursor.insertText(
                QStringLiteral("Wiersz %1 szablonu: {PracownikNazwisko} zł ąęł\n").arg(line));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(rtf::write(document));
    }
    double open = 0;
    double save = 0;
    for (auto _ : state) {
        ui::FormPtr<TfrmRxRichEditor> editor;
        // Creating the editor and loading the file are measured together. The editor is destroyed
        // at the end of the iteration, after both times have been taken.
        open = seconds(
            [&] { editor.reset(TfrmRxRichEditor::CreateForTemplate(nullptr, kind, file)); });
        save = seconds([&] { editor->FileSave(); });
        // The reported time is the sum, while the targets below are checked for opening and saving
        // separately.
        state.SetIterationTime(open + save);
    }
    (void)in;
    std::printf("editor: 100-page template opened in %.3f s, saved in %.3f s (goal < 1 s each)\n",
        open, save);
    bench::withinTarget("editor open s", open, 1);
    bench::withinTarget("editor save s", save, 1);
}

} // namespace

// Manual time makes the library use the values given to SetIterationTime, and the fixed count
// keeps it from repeating this long run to steady the figures.
BENCHMARK(CertificatesOfEarnings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EditorOpenAndSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The forms and the editor are widgets, so the runner gets a QApplication and not a
// QCoreApplication.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
