#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace standin {

class AdminStore;

// The result of rebuilding the indexes of one database and checking it.
struct DatabaseCheck {
    // "Baza administratora", "Słowniki", "Firma 1 – <short name>".
    QString label;
    QString folder;
    bool ok = false;
    // Another program held the database: it was not checked, which says
    // nothing about its data.
    bool busy = false;
    // A full disk, or a file that could not be read or written, stopped the
    // check: a fault of the storage, not of the data.
    bool diskFull = false;
    bool ioError = false;
    // The engine's findings, or what kept the check from running.
    QStringList problems;
};

// Rebuilds every index and checks the integrity of the administration
// database, the dictionary database and the database of every firm working
// with this system's module (db::repairDatabase). A database that is
// missing, a folder or an empty file is reported, never created; so is every
// folder of the data folder that belongs to no firm
// (AdminStore::strayFirmFolders), and every archive whose making was cut off.
QList<DatabaseCheck> checkDatabases(AdminStore& store);

// checkDatabases of the installation in `root`, also when its administration
// database cannot be opened (a folder or an empty file in its place, a full
// disk, another program holding it): that database is then reported as not
// checked or lost, with the dictionary and the unfinished archives, and the
// firms, which only it lists, go unchecked. Throws AdminError when `root`
// holds no installation.
QList<DatabaseCheck> checkInstallation(const QString& root);

// A report of the checks as the maintenance window and the command line show it.
QString checkReport(const QList<DatabaseCheck>& checks);

// How the checks end: damage or a lost database first, then a failed disk, then
// a database another program held.
enum class CheckOutcome { Sound, Damaged, Storage, Busy };
CheckOutcome checkOutcome(const QList<DatabaseCheck>& checks);

// Archives a firm's data of this system's module: a consistent copy of its
// folder into ARCHIWUM/F%05d/YD_<yyyyMMdd_HHmmss> (the database copied as a
// snapshot, opened as a session opens it, other files as they are), then the
// firm's archiving date of the module set to today in the administration
// database. The copy is built under the name of a folder being built
// (buildingFolder) and renamed when whole. Returns the copy's folder. On
// failure the copy is removed and the date stays. Throws AdminError, also for
// a firm whose database is missing, a folder or an empty file.
QString archiveFirm(AdminStore& store, int firmId);

// The last archiving date of a firm in this system's module; null when never.
QDate lastArchiveDate(AdminStore& store, int firmId);

// The data version of a firm's database: -1 when the version cannot be read.
int firmDataVersion(AdminStore& store, int firmId);

struct UpgradeResult {
    QString label;
    int before = -1;
    int after = -1;
    QString problem;
    // What was changed beyond the structure and the version, for the report.
    QString done{};
    // A database's result, whose structure the upgrade checks; else the
    // document templates'.
    bool database = true;
    // What the user should look at and correct: found, left unchanged.
    QString toCheck{};
};

// Brings the installation up to this program: the steps of the upgrade
// (UpgradeSteps) run on the administration database, the dictionary, the
// database of each firm of this module and the document templates of BIN/YD,
// each with a result. A database that is missing, a folder or an empty file
// is reported and left as it is: an upgrade never makes a database where none
// was. A firm's database in a version newer than the program is left alone
// and reported; any other firm whose steps all ran gets the program's data
// version. A step's failure ends its target's steps, which wait for the next
// upgrade, and is the result's problem; what a step found for the user to
// check, changing nothing, is the result's toCheck.
QList<UpgradeResult> upgradeDatabases(AdminStore& store);
QString upgradeReport(const QList<UpgradeResult>& results);

} // namespace standin
