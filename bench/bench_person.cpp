// Opening the employee card: ShowEdit of one employee (its modal run answered
// at once) in a firm of 10,000 employees with ten years of per-year settings
// rows against a firm of 10 employees. The ratio stays near 1 (at most 2) when the
// employee is found by its Id and the settings row by ID_Pracownika;Rok
// without reading either table whole. Entering the card's tab "Zatrudnienie"
// of one employee, with four employment documents for every employee (40,000
// in the big firm), reads the employee's rows by index. The tabs "Etaty" and
// "Prace zlecone" of one employee of the shared big firm (1.2 million payroll
// rows, 120,000 bills) take under 20 ms each. One kind of 100,000 reminders
// opens in the reminder browser, with and without the date filter, within 3
// times a raw read of its rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "hr/card/editperson.h"
#include "hr/card/personpayhistory.h"
#include "hr/documents/persondocs.h"
#include "hr/reminders/brfterminarz.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/modal.h"

namespace {

using bench::seconds;

constexpr int FirstYear = 2000;
constexpr int Years = 10;

// A dictionary and a firm folder with `employees` employees and their
// settings rows of ten years.
struct Firm {
    QTemporaryDir dir;
    QString dictionary = dir.filePath(QStringLiteral("YD"));
    QString firm = dir.filePath(QStringLiteral("F1"));
    int employees;

    explicit Firm(int count)
        : employees(count)
    {
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, programCatalogue());
        createFolderDatabase(db::FolderKind::Firm, firm, programCatalogue());
        db::Session session;
        session.attach(firm, db::FolderKind::Firm);
        db::Transaction transaction(session);
        for (int i = 1; i <= count; ++i) {
            session.execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko, ImiePierwsze, "
                                           "Zlecenie, NIP) VALUES (:n, :i, 1, :nip)"),
                {{QStringLiteral("n"),
                     QStringLiteral("Nazwisko%1").arg(i, 5, 10, QLatin1Char('0'))},
                    {QStringLiteral("i"), QStringLiteral("Jan")},
                    {QStringLiteral("nip"), QStringLiteral("%1").arg(1000000000 + i)}},
                firm);
            const QVariantMap person{{QStringLiteral("p"), i}};
            session.execSql(QStringLiteral("INSERT INTO \"f0009Y&D\" (IDPracownika) VALUES (:p)"),
                person, firm);
            for (const char* table : {"F0017Y&D", "F0016Y&D", "FSwiad"})
                session.execSql(QStringLiteral("INSERT INTO \"%1\" (PRAC_ID, UMOWA_ID, DATA_%2) "
                                               "VALUES (:p, :p, '2009-12-31')")
                                    .arg(QLatin1String(table),
                                        QLatin1String(table[4] == '6' ? "WYST" : "WYSTAW")),
                    person, firm);
            for (int year = FirstYear; year < FirstYear + Years; ++year)
                session.execSql(QStringLiteral("INSERT INTO \"f0023Y&D\" (ID_Pracownika, Rok, "
                                               "WspolneOpodatkowanie) VALUES (:p, :r, 0)"),
                    {{QStringLiteral("p"), i}, {QStringLiteral("r"), year}}, firm);
        }
        transaction.commit();
    }
};

// The card of employee `id` opened by ShowEdit in working year `year`; `inside`
// runs while it is open. Returns the seconds ShowEdit took.
double withCard(const QString& dictionary, const QString& firmFolder, int year, int id,
    const std::function<void(TfrmEditPerson&)>& inside)
{
    DictionaryDbPath = dictionary;
    FirmDbPath = firmFolder;
    A_Rok = year;
    A_Dzial = 1;
    BrowseKind = bkPerson;
    FindPersonMode = fpmPerson;
    RightPersonEdit = true;
    db::Session ya(QStringLiteral("YA"));
    db::Session yd(QStringLiteral("YD"));
    TDM1 catalogue;
    DM1 = &catalogue;
    for (db::Dataset* dataset : {static_cast<db::Dataset*>(catalogue.tblPerson),
             static_cast<db::Dataset*>(catalogue.tblKosztyByPerson)}) {
        dataset->setFolder(firmFolder);
        dataset->open();
    }
    catalogue.PersonFilterMode = 0;
    catalogue.tblPerson->refresh();
    catalogue.tblPerson->locate(QStringLiteral("Id"), id);
    const double elapsed = seconds([] {
        frmEditPerson = ui::createForm<TfrmEditPerson>();
        frmEditPerson->ShowEdit(QLatin1Char('E'));
    });
    inside(*frmEditPerson);
    frmEditPerson->free();
    frmEditPerson = nullptr;
    DM1 = nullptr;
    return elapsed;
}

// The time and the contracts listed of the last entering of "Zatrudnienie".
double zatrudnienieSeconds = 0;
int zatrudnienieRows = 0;

double showEdit(Firm& firm)
{
    return withCard(firm.dictionary, firm.firm, FirstYear + Years - 1, firm.employees / 2 + 1,
        [](TfrmEditPerson& card) {
            // The tab of the employment documents, entered as the user does.
            zatrudnienieSeconds
                = seconds([&] { card.pgcPerson->setCurrentWidget(card.tsZatrudnienie); });
            zatrudnienieRows = card.personDocs->tblDokumenty[PersonDocs::Umowa]->recordCount();
        });
}

// The card's modal run ends at once, as if the user cancelled it unchanged.
void cancelCardsAtOnce()
{
    ui::setModalRunner([](ui::Form& form) {
        form.setModalResult(ui::ModalResult::Cancel);
        form.tryEndModal();
        return ui::ModalResult::Cancel;
    });
}

void ShowEditOfOneEmployee(benchmark::State& state)
{
    static Firm big(10000);
    static Firm small(10);
    cancelCardsAtOnce();
    double large = 0;
    double few = 0;
    double bigTab = 0;
    double smallTab = 0;
    for (auto _ : state) {
        large = showEdit(big);
        bigTab = zatrudnienieSeconds;
        few = showEdit(small);
        smallTab = zatrudnienieSeconds;
        state.SetIterationTime(large);
    }
    ui::setModalRunner({});
    state.counters["ratio_10000_to_10"] = large / few;
    std::printf("card ShowEdit: 10,000 employees %.1f ms, 10 employees %.1f ms, ratio %.2f "
                "(target <= 2)\n",
        large * 1000, few * 1000, large / few);
    bench::withinTarget("card ShowEdit 10,000 / 10 employees", large / few, 2);
    state.counters["zatrudnienie_ms"] = bigTab * 1000;
    std::printf("entering \"Zatrudnienie\": 10,000 employees with 40,000 documents %.1f ms, 10 "
                "employees %.1f ms, %d contract(s) listed\n",
        bigTab * 1000, smallTab * 1000, zatrudnienieRows);
}

// Twelve bills of the last year for every employee of the big firm, each on a
// contract of its own.
void addBills(const QString& firmFolder)
{
    db::Session session;
    session.attach(firmFolder, db::FolderKind::Firm);
    db::Transaction transaction(session);
    const int year = bench::FirstYear + bench::Years - 1;
    for (int id = 1; id <= bench::Employees; ++id) {
        session.execSql(QStringLiteral("INSERT INTO \"FZlec\" (Id, Pracownik, NazwaUmowy, "
                                       "TypUmowy) VALUES (:p, :p, 'Umowa', 0)"),
            {{QStringLiteral("p"), id}}, firmFolder);
        for (int month = 1; month <= 12; ++month)
            session.execSql(QStringLiteral("INSERT INTO \"FRach_YD\" (Pracownik, IdUmowy, "
                                           "DataRachunku, Przychod, Wyplata) VALUES (:p, :p, "
                                           ":d, 1000, 800)"),
                {{QStringLiteral("p"), id}, {QStringLiteral("d"), QDate(year, month, 10)}},
                firmFolder);
    }
    transaction.commit();
}

// Entering "Etaty" and "Prace zlecone" of one employee of the big firm: its
// rows are read by employee and year through the indexes.
void PayHistoryOfOneEmployee(benchmark::State& state)
{
    bench::Installation& inst = bench::installation();
    static const bool billsAdded = (addBills(inst.bigFirm), true);
    benchmark::DoNotOptimize(billsAdded);
    cancelCardsAtOnce();
    double etaty = 0;
    double zlecenia = 0;
    int payrollRows = 0;
    int bills = 0;
    for (auto _ : state) {
        withCard(inst.dictionary, inst.bigFirm, bench::FirstYear + bench::Years - 1,
            bench::Employees / 2, [&](TfrmEditPerson& card) {
                etaty = seconds([&] { card.pgcPerson->setCurrentWidget(card.tsEtaty); });
                zlecenia = seconds([&] { card.pgcPerson->setCurrentWidget(card.tsZlecenia); });
                payrollRows = card.personEtaty->qEtaty.recordCount();
                bills = card.personZlecenia->qRachunki.recordCount();
            });
        state.SetIterationTime(etaty + zlecenia);
    }
    ui::setModalRunner({});
    state.counters["etaty_ms"] = etaty * 1000;
    state.counters["zlecenia_ms"] = zlecenia * 1000;
    std::printf("entering \"Etaty\": %.1f ms for %d payroll rows of 1.2 million (target 20 ms); "
                "\"Prace zlecone\": %.1f ms for %d bills of 120,000 (target 20 ms)\n",
        etaty * 1000, payrollRows, zlecenia * 1000, bills);
    bench::withinTarget("entering Etaty ms", etaty * 1000, 20);
    bench::withinTarget("entering Prace zlecone ms", zlecenia * 1000, 20);
}

// 100,000 reminders (10,000 employees, 10 kinds) in the reminder browser: one
// kind opened with and without the date filter and its first screen painted,
// against reading the same rows raw.
void RemindersOfOneKind(benchmark::State& state)
{
    static Firm firm(10);
    constexpr int Kinds = 10;
    constexpr int Persons = 10000;
    static const bool filled = [] {
        db::Session session;
        session.attach(firm.dictionary, db::FolderKind::Dictionary);
        session.attach(firm.firm, db::FolderKind::Firm);
        db::Transaction transaction(session);
        for (int k = 0; k < Kinds; ++k) {
            const QString kind = QStringLiteral("K%1").arg(k);
            session.execSql(QStringLiteral("INSERT INTO \"DTerminarz\" (id_termin, opis_termin) "
                                           "VALUES (:k, :k)"),
                {{QStringLiteral("k"), kind}}, firm.dictionary);
            for (int p = 1; p <= Persons; ++p)
                session.execSql(QStringLiteral("INSERT INTO \"FTerminarz\" (id_termin, id_osoba, "
                                               "opis_termin, data_termin, nazwisko, imie) VALUES "
                                               "(:k, :p, :k, :d, :n, 'Jan')"),
                    {{QStringLiteral("k"), kind}, {QStringLiteral("p"), p},
                        {QStringLiteral("d"), QDate(2024, 1, 1).addDays(p % 365)},
                        {QStringLiteral("n"), QStringLiteral("Nazwisko%1").arg(p)}},
                    firm.firm);
        }
        transaction.commit();
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    DictionaryDbPath = firm.dictionary;
    FirmDbPath = firm.firm;
    db::Session ya(QStringLiteral("YA"));
    db::Session yd(QStringLiteral("YD"));
    const QString kind = QStringLiteral("K5");
    double plain = 0;
    double dated = 0;
    double raw = 0;
    double rawDated = 0;
    const QDate from(2024, 3, 1);
    const QDate to(2024, 5, 31);
    // The browser is an MDI window of a main window.
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    window.resize(1000, 700);
    for (auto _ : state) {
        TfrmBrFTerminarz& browser = *ui::createForm<TfrmBrFTerminarz>();
        const auto paint = [&] { benchmark::DoNotOptimize(browser.dbTerminsGrid->grab()); };
        plain = seconds([&] {
            browser.dblTypTerm->setCurrentIndex(browser.dblTypTerm->findData(kind));
            browser.dblTypTermCloseUp();
            paint();
        });
        dated = seconds([&] {
            browser.dtpOd->setDate(from);
            browser.dtpDo->setDate(to);
            browser.cbxFltr->setChecked(true);
            browser.cbxFltrClick();
            paint();
        });
        const auto readRaw = [&](const QString& sql, const QVariantMap& params) {
            return seconds([&] {
                db::QueryDataset query(QStringLiteral("qryRaw"));
                query.setSession(&yd);
                query.setFolder(firm.firm);
                query.setSql(sql);
                for (auto it = params.begin(); it != params.end(); ++it)
                    query.setParam(it.key(), it.value());
                query.open();
                qsizetype total = 0;
                for (int r = 0; r < query.recordCount(); ++r)
                    for (int f = 0; f < query.fieldCount(); ++f)
                        total += query.valueAt(r, f).isValid() ? 1 : 0;
                benchmark::DoNotOptimize(total);
            });
        };
        raw = readRaw(QStringLiteral("SELECT * FROM \"FTerminarz\" WHERE id_termin = :k ORDER BY "
                                     "data_termin"),
            {{QStringLiteral("k"), kind}});
        rawDated = readRaw(QStringLiteral("SELECT * FROM \"FTerminarz\" WHERE id_termin = :k AND "
                                          "data_termin BETWEEN :od AND :do ORDER BY data_termin"),
            {{QStringLiteral("k"), kind}, {QStringLiteral("od"), from},
                {QStringLiteral("do"), to}});
        browser.free();
        state.SetIterationTime(plain + dated);
    }
    ui::setMdiArea(nullptr);
    state.counters["ratio_kind"] = plain / raw;
    state.counters["ratio_dated"] = dated / rawDated;
    std::printf("reminders of one kind of 100,000: %.1f ms, %.1fx the raw read; with the date "
                "filter %.1f ms, %.1fx the raw read (target 3x)\n",
        plain * 1000, plain / raw, dated * 1000, dated / rawDated);
    bench::withinTarget("reminders of one kind / raw read", plain / raw, 3);
    bench::withinTarget("reminders with the date filter / raw read", dated / rawDated, 3);
}

} // namespace

BENCHMARK(PayHistoryOfOneEmployee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RemindersOfOneKind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShowEditOfOneEmployee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
