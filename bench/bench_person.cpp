// Opening the employee card: ShowEdit of one employee (its modal run answered
// at once) in a firm of 10,000 employees with ten years of per-year settings
// rows against a firm of 10 employees. The ratio stays near 1 when the
// employee is found by its Id and the settings row by ID_Pracownika;Rok
// without reading either table whole. Entering the card's tab "Zatrudnienie"
// of one employee, with four employment documents for every employee (40,000
// in the big firm), reads the employee's rows by index.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "app/alltables.h"
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "hr/editperson.h"
#include "hr/persondocs.h"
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

// The time and the contracts listed of the last entering of "Zatrudnienie".
double zatrudnienieSeconds = 0;
int zatrudnienieRows = 0;

double showEdit(Firm& firm)
{
    DictionaryDbPath = firm.dictionary;
    FirmDbPath = firm.firm;
    A_Rok = FirstYear + Years - 1;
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
        dataset->setFolder(firm.firm);
        dataset->open();
    }
    catalogue.PersonFilterMode = 0;
    catalogue.tblPerson->refresh();
    catalogue.tblPerson->locate(QStringLiteral("Id"), firm.employees / 2 + 1);
    const double elapsed = seconds([] {
        frmEditPerson = ui::createForm<TfrmEditPerson>();
        frmEditPerson->ShowEdit(QLatin1Char('E'));
    });
    // The tab of the employment documents, entered as the user does.
    TfrmEditPerson& card = *frmEditPerson;
    zatrudnienieSeconds = seconds([&] { card.pgcPerson->setCurrentWidget(card.tsZatrudnienie); });
    zatrudnienieRows = card.personDocs->tblDokumenty[PersonDocs::Umowa]->recordCount();
    frmEditPerson->free();
    frmEditPerson = nullptr;
    DM1 = nullptr;
    return elapsed;
}

void ShowEditOfOneEmployee(benchmark::State& state)
{
    static Firm big(10000);
    static Firm small(10);
    // The card's modal run ends at once, as if the user cancelled it unchanged.
    ui::setModalRunner([](ui::Form& form) {
        form.setModalResult(ui::ModalResult::Cancel);
        form.tryEndModal();
        return ui::ModalResult::Cancel;
    });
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
    std::printf("card ShowEdit: 10,000 employees %.1f ms, 10 employees %.1f ms, ratio %.2f\n",
        large * 1000, few * 1000, large / few);
    state.counters["zatrudnienie_ms"] = bigTab * 1000;
    std::printf("entering \"Zatrudnienie\": 10,000 employees with 40,000 documents %.1f ms, 10 "
                "employees %.1f ms, %d contract(s) listed\n",
        bigTab * 1000, smallTab * 1000, zatrudnienieRows);
}

} // namespace

BENCHMARK(ShowEditOfOneEmployee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
