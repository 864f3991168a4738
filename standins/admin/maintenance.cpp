/*
 * Checks, archives and upgrades the databases of an installation and turns the results into Polish
 * reports. The work starts from the AdminStore, which supplies the firms and folders; firms
 * without the YD module are passed over in checks and upgrades. Checks and upgrades collect one
 * result per database and carry on after a problem, so that one bad firm does not hide the state
 * of the others. Archiving handles a single firm and throws instead, because a partial copy is of
 * no use. The report functions only read the collected results and touch no database.
 */
#include "standins/admin/maintenance.h"

#include "app/alltables.h"
#include "app/upgradesteps.h"
#include "platform/db/engine.h"
#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/journalmode.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/creationguard.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <memory>

namespace standin {
namespace {

// The name goes in last, so a percent sign followed by a digit in a firm's name is not taken for a
// placeholder.
QString firmLabel(const FirmInfo& firm)
{
    return QStringLiteral("Firma %1 – %2").arg(firm.numer).arg(firm.nazwaSkrocona);
}

// The four flags start as false in the order ok, busy, diskFull, ioError. A result that keeps them
// all false counts as damaged in checkReport and checkOutcome, which is what a lost database file
// should give.
DatabaseCheck checkOne(const QString& label, const QString& folder)
{
    DatabaseCheck check{label, folder, false, false, false, false, {}};
    // The repair counts a missing database as nothing to repair; here it is a
    // firm or a module without its data.
    if (const QString lost = db::databaseFileProblem(folder); !lost.isEmpty()) {
        check.problems.append(lost);
        return check;
    }
    const db::DatabaseRepairResult repaired = db::repairDatabase(folder);
    check.ok = repaired.ok;
    check.busy = repaired.busy;
    check.diskFull = repaired.diskFull;
    check.ioError = repaired.ioError;
    check.problems = repaired.problems;
    return check;
}

// A run of archiveFirm that was killed leaves its copy under the name of one
// being built: no copy to restore from, however whole it looks.
QList<DatabaseCheck> unfinishedArchives(const InstallationPaths& paths)
{
    QList<DatabaseCheck> found;
    const QDir archive(paths.archive());
    for (const QString& firm : archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir copies(archive.filePath(firm));
        // Hidden folders are listed too, so that a half-made copy is found even if its name hides
        // it.
        for (const QString& name :
            copies.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!isBuildingFolderName(name))
                continue;
            const QString folder = copies.filePath(name);
            found.append(
                {QStringLiteral("Niedokończone archiwum"), folder, false, false, false, false,
                    {QStringLiteral("kopia „%1” została przerwana przed końcem i nie nadaje się do "
                                    "odtworzenia danych; proszę ją usunąć i zarchiwizować firmę "
                                    "jeszcze raz")
                            .arg(QDir::toNativeSeparators(folder))}});
        }
    }
    return found;
}

// The check of an administration database that could not be opened, whose
// firms are therefore unknown.
DatabaseCheck unopenedAdminDatabase(const QString& folder, const db::DatabaseError& error)
{
    DatabaseCheck check{QStringLiteral("Baza administratora"), folder, false, db::isBusy(error),
        error.isFullDisk(), error.isIoError(), {}};
    check.problems.append(
        error.engineMessage().isEmpty() ? error.message() : error.engineMessage());
    check.problems.append(QStringLiteral("bez bazy administratora nie wiadomo, jakie firmy ma "
                                         "instalacja; baz danych firm nie sprawdzono"));
    return check;
}

// The firm's module folder; throws when the firm is unknown.
std::pair<FirmInfo, QString> firmFolder(AdminStore& store, int firmId)
{
    const auto firm = store.firmById(firmId);
    if (!firm)
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(firmId));
    // The folder follows the firm's number, not the identifier passed in: number 12 gives
    // DATA/F00012/YD.
    return {*firm, store.paths().firmFolder(firm->numer)};
}

// Returns -1 whenever no version can be told: the file is not present, the table \"verinf\" is
// missing or empty, or the engine reports an error. Callers therefore get a number and no database
// exception, and must treat -1 as unknown rather than as an old version.
int readVersion(const QString& folder)
{
    if (db::databaseFileState(folder) != db::DatabaseFile::Present)
        return -1;
    try {
        db::Session session;
        session.attach(folder, db::FolderKind::Firm);
        if (!session.findTable(QStringLiteral("verinf"), folder))
            return -1;
        // MAX gives one row even for an empty table, with a null value, which the next line turns
        // into -1.
        const QVariant version
            = session.scalar(QStringLiteral("SELECT MAX(\"Wersja\") FROM \"verinf\""), {}, folder);
        return version.isNull() ? -1 : version.toInt();
    } catch (const db::DatabaseError&) {
        return -1;
    }
}

} // namespace

// The order of the list is the order of the report: administration, dictionary, firms, then
// folders that belong to no firm and unfinished archives. The last two kinds are not opened or
// repaired; their entries only carry a message and count as errors.
QList<DatabaseCheck> checkDatabases(AdminStore& store)
{
    QList<DatabaseCheck> checks;
    checks.append(checkOne(QStringLiteral("Baza administratora"), store.paths().adminData()));
    checks.append(checkOne(QStringLiteral("Słowniki"), store.paths().dictionary()));
    for (const FirmInfo& firm : store.firms()) {
        if (modulesTextHas(firm.moduly, moduleYD))
            checks.append(checkOne(firmLabel(firm), store.paths().firmFolder(firm.numer)));
    }
    for (const QString& folder : store.strayFirmFolders())
        checks.append({QStringLiteral("Folder bez firmy"), folder, false, false, false, false,
            {QStringLiteral("folder „%1” nie należy do żadnej firmy w bazie administratora; "
                            "proszę go usunąć lub przenieść")
                    .arg(QDir::toNativeSeparators(folder))}});
    checks.append(unfinishedArchives(store.paths()));
    return checks;
}

// Works from a root folder, so that an installation whose administration database will not open
// still gets a report. In that case the dictionary and the archives are checked, since their paths
// follow from the root alone.
QList<DatabaseCheck> checkInstallation(const QString& root)
{
    // Only the opening is guarded. A database error thrown later by checkDatabases goes to the
    // caller and is not mistaken for an administration database that cannot be opened.
    std::unique_ptr<AdminStore> store;
    try {
        store = std::make_unique<AdminStore>(root);
    } catch (const db::DatabaseError& error) {
        const InstallationPaths paths(root);
        QList<DatabaseCheck> checks{unopenedAdminDatabase(paths.adminData(), error),
            checkOne(QStringLiteral("Słowniki"), paths.dictionary())};
        checks.append(unfinishedArchives(paths));
        return checks;
    }
    return checkDatabases(*store);
}

// Each check falls into exactly one group, tested in the order sound, storage, busy, damaged. A
// check with both a disk flag and the busy flag is thus counted once, under storage, and the
// subtraction for the summary stays right.
QString checkReport(const QList<DatabaseCheck>& checks)
{
    QStringList lines;
    int failed = 0;
    int busy = 0;
    int storage = 0;
    for (const DatabaseCheck& check : checks) {
        const QString file = QDir::toNativeSeparators(db::databasePath(check.folder));
        if (check.ok) {
            lines.append(QStringLiteral("%1: indeksy przebudowane, baza spójna.").arg(check.label));
        } else if (check.diskFull || check.ioError) {
            ++storage;
            lines.append((check.diskFull
                    ? QStringLiteral("%1: NIE SPRAWDZONO – brak miejsca na dysku przy pliku "
                                     "„%2”. To nie jest uszkodzenie danych; proszę zwolnić "
                                     "miejsce na dysku i powtórzyć sprawdzenie.")
                    : QStringLiteral("%1: NIE SPRAWDZONO – błąd odczytu lub zapisu pliku „%2” "
                                     "(dysk lub udział sieciowy). To nie jest uszkodzenie "
                                     "danych; proszę sprawdzić dysk i powtórzyć sprawdzenie."))
                             .arg(check.label, file));
            for (const QString& problem : check.problems)
                lines.append(QStringLiteral("  Szczegóły: %1").arg(problem));
        } else if (check.busy) {
            ++busy;
            lines.append(QStringLiteral("%1: NIE SPRAWDZONO – bazy danych używa w tej chwili inny "
                                        "program lub stanowisko; proszę powtórzyć sprawdzenie, "
                                        "gdy skończy pracę.")
                             .arg(check.label));
            for (const QString& problem : check.problems)
                lines.append(QStringLiteral("  Szczegóły: %1").arg(problem));
        } else {
            ++failed;
            lines.append(QStringLiteral("%1: WYKRYTO BŁĘDY").arg(check.label));
            for (const QString& problem : check.problems)
                lines.append(QStringLiteral("  • %1").arg(problem));
        }
    }
    // Busy and storage entries were not really checked, so they are left out. With five entries,
    // one busy and one damaged, the summary says 4 checked, 1 with errors and 1 in use by another
    // program.
    const qsizetype checked = checks.size() - busy - storage;
    QString summary = failed == 0
        ? QStringLiteral("Sprawdzono baz danych: %1").arg(checked)
        : QStringLiteral("Sprawdzono baz danych: %1, w tym z błędami: %2").arg(checked).arg(failed);
    if (busy > 0)
        summary += QStringLiteral(", zajętych przez inny program: %1").arg(busy);
    if (storage > 0)
        summary += QStringLiteral(", niesprawdzonych z powodu dysku: %1").arg(storage);
    // The closing sentence claims no errors only when none were found and something was checked.
    // If everything was busy or unreadable it says that nothing was checked.
    if (failed > 0)
        summary += QStringLiteral(".");
    else if (checked == 0)
        summary += QStringLiteral(". Żadnej bazy danych nie sprawdzono.");
    else if (busy > 0 || storage > 0)
        summary += QStringLiteral(". W sprawdzonych bazach nie wykryto błędów.");
    else
        summary += QStringLiteral(". Nie wykryto błędów.");
    lines.append(summary);
    return lines.join(u'\n');
}

// The worst result decides: damage comes before disk trouble, and disk trouble before a busy
// database. One damaged and one busy database give Damaged. An empty list gives Sound.
CheckOutcome checkOutcome(const QList<DatabaseCheck>& checks)
{
    const auto any = [&](auto&& test) { return std::any_of(checks.begin(), checks.end(), test); };
    if (any([](const DatabaseCheck& c) { return !c.ok && !c.busy && !c.diskFull && !c.ioError; }))
        return CheckOutcome::Damaged;
    if (any([](const DatabaseCheck& c) { return c.diskFull || c.ioError; }))
        return CheckOutcome::Storage;
    if (any([](const DatabaseCheck& c) { return c.busy; }))
        return CheckOutcome::Busy;
    return CheckOutcome::Sound;
}

// Copies the firm's module folder into a new dated archive folder, records the date in the
// administration database and returns the archive's path. The steps run in the order copy, rename,
// record, so the date is never stored for a copy that was not completed.
QString archiveFirm(AdminStore& store, int firmId)
{
    const auto [firm, source] = firmFolder(store, firmId);
    if (const QString lost = db::databaseFileProblem(source); !lost.isEmpty())
        throw AdminError(
            QStringLiteral("Nie zarchiwizowano danych firmy %1: %2.").arg(firm.numer).arg(lost));
    const QDateTime now = sys::now();
    // The number is padded to five digits as in the firm's data folder: firm 12 archived at
    // 14:07:09 goes below F00012, in a folder ending in _140709. The name is exact to the second,
    // so a second run within the same second meets the existing name and is refused below.
    const QString target = QStringLiteral("%1/F%2/YD_%3")
                               .arg(store.paths().archive())
                               .arg(firm.numer, 5, 10, QLatin1Char('0'))
                               .arg(now.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // The copy is made under the name of one being built and takes the
    // archive's name when whole: a killed run leaves nothing named like a
    // finished archive.
    const QString building = buildingFolder(target);
    if (QFileInfo::exists(target) || QFileInfo::exists(building))
        throw AdminError(
            QStringLiteral("Kopia „%1” już istnieje. Proszę spróbować za chwilę.").arg(target));
    // Holds what this run creates until keep() is called after the commit. Every throw in between
    // passes through its destructor.
    CreationGuard guard;
    if (!guard.makeFolder(building))
        throw AdminError(QStringLiteral("Nie można utworzyć folderu archiwum „%1”.").arg(building));

    const QString database = db::databaseFileName();
    // Tells a full disk during the copy from one met while opening or preparing, which gets the
    // general message instead.
    bool copying = false;
    try {
        // A snapshot of the database even while others work on it; the write-ahead log
        // and shared-memory files beside it are not data of their own.
        auto connection = db::openFolderDatabase(source);
        // VACUUM INTO needs a target that does not exist or is empty, which the newly made folder
        // provides. The path is bound as a parameter, so quotes in it need no escaping. A single
        // step runs the whole copy.
        auto vacuum = connection->prepare(QStringLiteral("VACUUM INTO :target"));
        vacuum->bindText(
            vacuum->parameterIndex(QStringLiteral(":target")), QDir(building).filePath(database));
        copying = true;
        vacuum->step();
    } catch (const db::DatabaseError& error) {
        // The copy writes to the archive alone: a disk full then is the
        // archive's, which the engine, knowing only the firm's file, would
        // not name.
        if (copying && error.isFullDisk())
            throw AdminError(
                QStringLiteral("Nie zarchiwizowano danych firmy %1: brak miejsca na "
                               "dysku archiwum, w folderze „%2”. Dane firmy "
                               "pozostały bez zmian; proszę zwolnić miejsce na tym "
                               "dysku i powtórzyć archiwizację.\n\nSzczegóły: %3 "
                               "(%4)")
                    .arg(firm.numer)
                    .arg(QDir::toNativeSeparators(store.paths().archive()), error.engineMessage())
                    .arg(error.code()));
        throw AdminError(
            QStringLiteral("Nie udało się skopiować bazy danych firmy:\n%1").arg(error.message()));
    }
    // Copies the remaining files with their subfolders. Only files are listed, so an empty
    // subfolder gets no counterpart in the archive.
    QDirIterator it(
        source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(source).relativeFilePath(file);
        // The relative path is compared, so only the database at the top of the folder is skipped,
        // as the snapshot already holds it. A file of the same name in a subfolder is still
        // copied.
        if (relative == database || relative == database + QStringLiteral("-wal")
            || relative == database + QStringLiteral("-shm"))
            continue;
        const QString copy = QDir(building).filePath(relative);
        // The subfolder has to exist first, since QFile::copy creates none. It does not overwrite
        // an existing file either, and reports that as a failure.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            throw AdminError(QStringLiteral("Nie udało się skopiować pliku „%1”.").arg(file));
        // A copy keeps its source's modes; the archive is its owner's alone.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    creationStep("archive-copied");
    putInPlace(building, target);
    // The rename has taken the building name away, so the guard must now know the final one.
    // Otherwise a failure while recording the date would leave an archive behind although the call
    // failed.
    guard.track(target);

    db::Session& session = store.session();
    // Delete and insert together keep one row per module and firm, holding the latest date. In one
    // transaction, a failed insert does not cost the firm its earlier date.
    db::Transaction transaction(session);
    const QVariantMap key{
        {QStringLiteral("modul"), moduleYD}, {QStringLiteral("numer"), firm.numer}};
    session.execSql(QStringLiteral("DELETE FROM \"D00001AD\" WHERE \"MODULID\" = :modul AND "
                                   "\"NUMER\" = :numer"),
        key);
    // The key stays a map of its own because the DELETE has no :data parameter.
    QVariantMap values = key;
    values.insert(QStringLiteral("data"), now.date());
    session.execSql(
        QStringLiteral("INSERT INTO \"D00001AD\" (\"MODULID\", \"NUMER\", \"ARCHDATE\") "
                       "VALUES (:modul, :numer, :data)"),
        values);
    transaction.commit();
    // Comes after the commit, so the archive stays only once its date is recorded.
    guard.keep();
    return target;
}

// Gives an invalid QDate for an unknown firm and for one without a readable date, since parsing an
// empty text yields no date. Callers need to test isValid().
QDate lastArchiveDate(AdminStore& store, int firmId)
{
    const auto firm = store.firmById(firmId);
    if (!firm)
        return {};
    const QVariant date = store.session().scalar(
        QStringLiteral("SELECT \"ARCHDATE\" FROM \"D00001AD\" WHERE \"MODULID\" = :modul AND "
                       "\"NUMER\" = :numer"),
        {{QStringLiteral("modul"), moduleYD}, {QStringLiteral("numer"), firm->numer}});
    return QDate::fromString(date.toString(), Qt::ISODate);
}

// An unknown firm gives -1, the same answer as a database whose version cannot be read.
int firmDataVersion(AdminStore& store, int firmId)
{
    const auto firm = store.firmById(firmId);
    return firm ? readVersion(store.paths().firmFolder(firm->numer)) : -1;
}

// Brings the administration database, the dictionary, each firm's database and the document
// templates up to date, in that order. A problem is stored in its own result and the next item is
// still processed.
QList<UpgradeResult> upgradeDatabases(AdminStore& store)
{
    // The steps' parts as the report's clauses; true when nothing failed.
    const auto run = [](UpgradeResult& result, UpgradeTarget target, const QString& folder) {
        const UpgradeStepResult steps = RunUpgradeSteps(target, folder);
        const QString separator = QStringLiteral("; ");
        result.done = steps.done.join(separator);
        result.toCheck = steps.toCheck.join(separator);
        result.problem = steps.problems.join(separator);
        return steps.problems.isEmpty();
    };
    const auto database = [&](const QString& label, UpgradeTarget target, const QString& folder) {
        UpgradeResult result{label, -1, -1, {}, {}};
        // A lost file is reported without running the steps. When they do run, `run` replaces this
        // text with the steps' own problems. Both versions stay at -1, because these two databases
        // carry no version in the report.
        result.problem = db::databaseFileProblem(folder);
        if (result.problem.isEmpty())
            run(result, target, folder);
        return result;
    };
    QList<UpgradeResult> results{database(QStringLiteral("Baza administratora"),
                                     UpgradeTarget::Administration, store.paths().adminData()),
        database(
            QStringLiteral("Słowniki"), UpgradeTarget::Dictionary, store.paths().dictionary())};
    const int program = programDataVersion();
    for (const FirmInfo& firm : store.firms()) {
        if (!modulesTextHas(firm.moduly, moduleYD))
            continue;
        const QString folder = store.paths().firmFolder(firm.numer);
        // The old version has to be read before the steps run, because the version row is replaced
        // after them.
        UpgradeResult result{firmLabel(firm), readVersion(folder), -1, {}, {}};
        result.problem = db::databaseFileProblem(folder);
        if (!result.problem.isEmpty()) {
            results.append(result);
            continue;
        }
        // A database newer than the program is left untouched: with program version 12 and data at
        // 13, no step runs and the result shows 13 before and after.
        if (result.before > program) {
            result.problem = QStringLiteral("baza w wersji nowszej niż program (%1)").arg(program);
        } else if (run(result, UpgradeTarget::Firm, folder)) {
            // The version is written only when the steps reported no problem. After a failed step
            // the old number remains, so the firm does not pass for upgraded.
            try {
                db::Session session;
                session.attach(folder, db::FolderKind::Firm);
                // The table is emptied and refilled with a single row, so the MAX in readVersion
                // finds exactly the program's version. The transaction keeps a failed insert from
                // leaving the table empty.
                db::Transaction transaction(session);
                session.execSql(QStringLiteral("DELETE FROM \"verinf\""), {}, folder);
                session.execSql(QStringLiteral("INSERT INTO \"verinf\" (\"Wersja\") VALUES (:w)"),
                    {{QStringLiteral("w"), program}}, folder);
                transaction.commit();
            } catch (const sys::Error& error) {
                result.problem = error.message();
            }
        }
        // Read back from the database rather than assumed, so the report shows what is stored even
        // when a step or the write failed.
        result.after = readVersion(folder);
        results.append(result);
    }
    // The closing false marks an entry that is not a database; upgradeReport then says that
    // nothing changed instead of that the structure was checked.
    UpgradeResult templates{QStringLiteral("Szablony dokumentów"), -1, -1, {}, {}, false};
    const QString moduleBin = store.paths().moduleBin();
    if (QFileInfo(moduleBin).isDir())
        run(templates, UpgradeTarget::Templates, moduleBin);
    else
        templates.problem = QStringLiteral("brak folderu programu „%1”; szablonów nie uzupełniono")
                                .arg(QDir::toNativeSeparators(moduleBin));
    results.append(templates);
    return results;
}

QString upgradeReport(const QList<UpgradeResult>& results)
{
    QStringList lines;
    for (const UpgradeResult& result : results) {
        QString line = result.label + QStringLiteral(": ");
        // One known version is enough for the version text, so a database that had none shows -1 →
        // 12. When both are unknown, the wording depends on whether there is a problem and whether
        // the entry is a database.
        if (result.before >= 0 || result.after >= 0)
            line += QStringLiteral("wersja danych %1 → %2").arg(result.before).arg(result.after);
        else if (result.problem.isEmpty() && result.database)
            line += QStringLiteral("struktura sprawdzona i uzupełniona");
        else if (result.problem.isEmpty() && result.done.isEmpty() && result.toCheck.isEmpty())
            line += QStringLiteral("bez zmian");
        const QString toCheck = result.toCheck.isEmpty()
            ? QString()
            : QStringLiteral("DO SPRAWDZENIA: ") + result.toCheck;
        // The first part follows the label directly and later ones are set off by a semicolon.
        // With versions 11 and 12 and one finished step the line reads label, version text,
        // semicolon, step; without a version text the step comes straight after the colon.
        for (const QString& part : {result.done, toCheck, result.problem}) {
            if (!part.isEmpty())
                line += (line.endsWith(QStringLiteral(": ")) ? QString() : QStringLiteral("; "))
                    + part;
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

} // namespace standin
