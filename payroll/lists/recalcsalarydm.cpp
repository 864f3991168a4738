/*
 * Keeps the database record of a recalculation run: the process row, the lists chosen for it,
 * their payroll rows as elements, copies of those rows and the logged errors. AddLists fills the
 * lists and elements, PrepareBackup copies the rows, and the status methods then record progress
 * at each level. The open tables serve as shared cursors: SelectLists follows the current process,
 * SelectElements follows the current list, and the status, outcome and error methods act on
 * whichever row is current. Callers therefore position process, list and element in that order
 * first.
 */
#include "payroll/lists/recalcsalarydm.h"

#include "payroll/lists/payrolltables.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"

#include <QVariantMap>

namespace {

// Several SQL texts below spell these table names out themselves, some in another letter case, so
// a renamed table has to be changed there as well.
const QString ProcessTable = QStringLiteral("FRECALCSALARYPROCESS");
const QString ListsTable = QStringLiteral("FSALARYLISTS");
const QString ElemsTable = QStringLiteral("FEMPSALARYLISTELEM");
const QString BackupTable = QStringLiteral("FEmpSalaryListElemCpy");
const QString RowTable = QStringLiteral("f0001Y&D");
const QString ErrorsTable = QStringLiteral("FCALCELEMERROR");

const QString Status = QStringLiteral("Status");
const QString CalcID = QStringLiteral("CalcID");
const QString KeyID = QStringLiteral("KeyID");
// The four fields naming an element's payroll row, in the backup's and the
// errors' index order.
const QStringList ElemKey = {QStringLiteral("Pracownik"), QStringLiteral("Rok"),
    QStringLiteral("Miesiac"), QStringLiteral("ID")};

// The first two columns of the statement's row as a payout and a transfer,
// as a money field reads them.
Wyplaty wyplaty(const db::engine::Statement& row)
{
    // A null amount becomes a default Currency, so a payroll row without a payout still gives a
    // usable pair.
    const auto kwota = [&row](int column) {
        return row.columnKind(column) == db::engine::ValueKind::Null
            ? sys::Currency()
            : sys::Currency::fromDouble(row.columnFloat(column));
    };
    return {kwota(0), kwota(1)};
}

// Only builds the error; the callers throw it, when a backup copied no row or a payout is asked
// for a row that does not exist.
sys::Error brakEtatu(int id)
{
    return sys::Error(QStringLiteral("Nie znaleziono etatu o identyfikatorze %1.").arg(id));
}

// The index named here decides which columns a later setRange compares, so it must match the keys
// that SelectLists and SelectElements pass. An empty name leaves the table's index unset.
void openOn(db::TableDataset& table, db::Session& session, const QString& folder,
    const QString& name, const QString& index = {})
{
    table.setSession(&session);
    table.setFolder(folder);
    table.setTableName(name);
    if (!index.isEmpty())
        table.setIndexName(index);
    table.open();
}

} // namespace

bool UpgradeRecalcTables(db::Session& session, const QString& firmFolder)
{
    return db::runUpgradeStep(session, firmFolder, RecalcTablesDataVersion, [&](db::Session& s) {
        const QString schema = s.attach(firmFolder);
        db::Catalogue payroll;
        registerPayrollTables(payroll);
        for (const QString& name :
            {ProcessTable, ListsTable, ElemsTable, BackupTable, ErrorsTable}) {
            // Names qualified by the firm's schema as they stand: the
            // session's resolution of names knows no table that is missing.
            for (const QString& statement : payroll.find(name)->createStatements(schema))
                s.connection().exec(statement);
        }
        // The tables were created by plain statements on the connection, so the session has to
        // reread the schema before it can resolve their names.
        s.refreshSchema();
    });
}

TRecalcSalaryDM::TRecalcSalaryDM(db::Session& session, const QString& firmFolder)
    : session_(session)
    , folder_(firmFolder)
{
    // Comes before the opens, which need the tables this step creates.
    UpgradeRecalcTables(session_, folder_);
    openOn(tblProcess, session_, folder_, ProcessTable);
    openOn(tblLists, session_, folder_, ListsTable, QStringLiteral("idxCalcID"));
    openOn(tblElems, session_, folder_, ElemsTable, QStringLiteral("idxCalcIDKeyID"));
    openOn(tblErrors, session_, folder_, ErrorsTable, QStringLiteral("idxElem"));
}

TRecalcSalaryDM::~TRecalcSalaryDM()
{
    // Closes in the reverse of the order in which the constructor opened them.
    for (db::TableDataset* table : {&tblErrors, &tblElems, &tblLists, &tblProcess})
        table->close();
}

// The highest process number in the firm's folder. MAX over an empty table is null, which reads as
// 0, so the first process appended gets number 1.
int TRecalcSalaryDM::LastCalcID()
{
    return session_
        .scalar(QStringLiteral("select MAX(CalcID) as NEXT_CALC_ID from FRecalcSalaryProcess"), {},
            folder_)
        .toInt();
}

// Counts the elements of all the lists of the process, whatever their status, so a resumed process
// gives the same total as a new one.
int TRecalcSalaryDM::ElementCount(int calcId)
{
    return session_
        .scalar(QStringLiteral(
                    "select COUNT(CalcID) as ELEMS from FEmpSalaryListElem WHERE CalcID = :ID"),
            {{QStringLiteral("ID"), calcId}}, folder_)
        .toInt();
}

// Numbers the process one above the highest, so after 7 comes 8, and leaves the process cursor on
// the new row. A failure is rethrown with the method's name in front of its text.
int TRecalcSalaryDM::AppendNewProcess(const QString& userName, double oldRate, double newRate)
{
    try {
        const int calcId = LastCalcID() + 1;
        db::Transaction transaction(session_);
        tblProcess.append();
        tblProcess.fieldByName(CalcID).setAsInteger(calcId);
        tblProcess.fieldByName(Status).setAsString(QStringLiteral("INIT"));
        tblProcess.fieldByName(QStringLiteral("UserName")).setAsString(userName);
        tblProcess.fieldByName(QStringLiteral("OldZUSFGp")).setAsFloat(oldRate);
        tblProcess.fieldByName(QStringLiteral("NewZUSFGp")).setAsFloat(newRate);
        tblProcess.post();
        transaction.commit();
        return calcId;
    } catch (const std::exception& error) {
        // A failed field assignment or post can leave the new row half entered; cancelling it
        // frees the shared dataset for the next use.
        if (tblProcess.isEditing())
            tblProcess.cancel();
        throw sys::Error(
            QStringLiteral("TRecalcSalaryDM.AppendNewProcess: ") + QString::fromUtf8(error.what()));
    }
}

bool TRecalcSalaryDM::LocateProcess(int calcId)
{
    // Saves a search when the cursor already stands on the process. The emptiness and end checks
    // come first because there is no current row to read a field from otherwise.
    if (!tblProcess.isEmpty() && !tblProcess.eof()
        && tblProcess.fieldByName(CalcID).asInteger() == calcId)
        return true;
    return tblProcess.locate(CalcID, calcId);
}

// Moves the process cursor to `calcId` before writing, unlike SetStatus, which takes the row as it
// stands. An unknown number changes nothing and raises nothing.
void TRecalcSalaryDM::SetProcessStatus(int calcId, const QString& status)
{
    if (!LocateProcess(calcId))
        return;
    SetStatus(status, Proces);
}

void TRecalcSalaryDM::SelectLists()
{
    const int calcId = tblProcess.fieldByName(CalcID).asInteger();
    // Equal lower and upper bounds narrow the table to one process: for process 5 only lists with
    // CalcID 5 remain visible. The process cursor must already be on that row.
    tblLists.setRange({calcId}, {calcId});
    tblLists.first();
}

void TRecalcSalaryDM::SelectElements()
{
    // Both parts come from the current list and follow the order of idxCalcIDKeyID. The range has
    // to be set again whenever the list cursor moves, or the elements of the previous list stay
    // visible.
    const QVariantList key{
        tblLists.fieldByName(CalcID).asInteger(), tblLists.fieldByName(KeyID).asInteger()};
    tblElems.setRange(key, key);
    tblElems.first();
}

// Records the chosen lists and, for each, an element for every payroll row of the list's year and
// month. Everything is posted in one transaction, so an exception on a later list leaves the
// commit unreached for the earlier ones too.
void TRecalcSalaryDM::AddLists(int calcId, const QList<int>& keyIds)
{
    db::QueryDataset list;
    list.setSession(&session_);
    list.setFolder(folder_);
    list.setSql(QStringLiteral("SELECT ID_KEY, Rok, Miesiac, DataWystawienia FROM \"f0012Y&D\" "
                               "WHERE ID_KEY = :key"));
    db::QueryDataset rows;
    rows.setSession(&session_);
    rows.setFolder(folder_);
    rows.setSql(QStringLiteral("SELECT Pracownik, Rok, Miesiac, Id FROM \"f0001Y&D\" "
                               "WHERE Rok = :rok AND Miesiac = :miesiac ORDER BY Id"));

    db::Transaction transaction(session_);
    for (int keyId : keyIds) {
        // The query is closed and opened again so that it runs with the new key.
        list.close();
        list.setParam(QStringLiteral("key"), keyId);
        list.open();
        // A key that no longer names a list is passed over, and the remaining keys are still
        // recorded.
        if (list.isEmpty())
            continue;
        const int rok = list.fieldByName(QStringLiteral("Rok")).asInteger();
        const int miesiac = list.fieldByName(QStringLiteral("Miesiac")).asInteger();
        tblLists.append();
        tblLists.fieldByName(CalcID).setAsInteger(calcId);
        tblLists.fieldByName(KeyID).setAsInteger(keyId);
        tblLists.fieldByName(Status).setAsString(QStringLiteral("INIT"));
        tblLists.fieldByName(QStringLiteral("DataWystawienia"))
            .setAsDate(list.fieldByName(QStringLiteral("DataWystawienia")).asDate());
        tblLists.fieldByName(QStringLiteral("Miesiac")).setAsFloat(miesiac);
        tblLists.fieldByName(QStringLiteral("Rok")).setAsFloat(rok);
        tblLists.post();

        rows.close();
        rows.setParam(QStringLiteral("rok"), rok);
        rows.setParam(QStringLiteral("miesiac"), miesiac);
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            tblElems.append();
            tblElems.fieldByName(CalcID).setAsInteger(calcId);
            tblElems.fieldByName(KeyID).setAsInteger(keyId);
            tblElems.fieldByName(QStringLiteral("Pracownik"))
                .setAsInteger(rows.fieldByName(QStringLiteral("Pracownik")).asInteger());
            tblElems.fieldByName(QStringLiteral("Rok")).setAsInteger(rok);
            tblElems.fieldByName(QStringLiteral("Miesiac")).setAsInteger(miesiac);
            tblElems.fieldByName(QStringLiteral("ID"))
                .setAsInteger(rows.fieldByName(QStringLiteral("Id")).asInteger());
            tblElems.fieldByName(Status).setAsString(QStringLiteral("INIT"));
            tblElems.post();
        }
    }
    transaction.commit();
}

// Builds the copying statement from the columns both tables have, so a column missing from the
// backup is left out instead of failing the insert. With Id and Wyplata shared, it inserts CalcID,
// KeyID, Id, Wyplata and selects ?, ?, Id, Wyplata. The parameters are the process, the list and
// the row's identifier, in that order.
QString TRecalcSalaryDM::BackupSql()
{
    const db::TableRef rowTable = session_.table(RowTable, folder_);
    const db::TableRef backupTable = session_.table(BackupTable, folder_);
    const db::TableDef& row = session_.describe(rowTable);
    const db::TableDef& backup = session_.describe(backupTable);
    QStringList columns;
    for (const db::ColumnDef& column : row.columns()) {
        // A null result means the backup lacks the column, and it is tested before the type is
        // read. Auto-increment columns are skipped so that the backup numbers its own rows.
        const db::ColumnDef* to = backup.findColumn(column.name);
        // The process's own keys are the backup's, not copied from a row.
        if (!to || to->type == db::FieldType::AutoInc
            || column.name.compare(CalcID, Qt::CaseInsensitive) == 0
            || column.name.compare(KeyID, Qt::CaseInsensitive) == 0)
            continue;
        columns << db::quoteIdentifier(column.name);
    }
    const QString list = columns.join(QStringLiteral(", "));
    // The three-argument arg replaces all the markers in one pass, so %2 fills both column lists
    // alike and a percent sign inside a name is not taken for a marker.
    return QStringLiteral("INSERT INTO %1 (CalcID, KeyID, %2) SELECT ?, ?, %2 FROM %3 WHERE Id = ?")
        .arg(backupTable.qualified(), list, rowTable.qualified());
}

// Copies the payroll row of every element of the process. The status is PREPARING before the
// transaction and PREPARED only after its commit, so a run broken off in between stays
// recognisable. A row that cannot be copied is reported through `failed` and does not stop the
// others.
void TRecalcSalaryDM::PrepareBackup(int calcId, const std::function<void(const QString&)>& failed)
{
    SetProcessStatus(calcId, QStringLiteral("PREPARING"));
    // The row's columns the backup shares are paired once, and each row is
    // copied by the engine alone: a row has hundreds of columns.
    const QString sql = BackupSql();
    {
        db::Transaction transaction(session_);
        // SelectLists reads the process number from the cursor, so it must stand on `calcId`.
        LocateProcess(calcId);
        for (SelectLists(); !tblLists.eof(); tblLists.next()) {
            for (SelectElements(); !tblElems.eof(); tblElems.next()) {
                const int id = tblElems.fieldByName(QStringLiteral("ID")).asInteger();
                db::engine::Statement& insert = session_.cachedStatement(sql);
                try {
                    // The same cached statement serves one element after another, so it is reset
                    // before new values are bound.
                    insert.reset();
                    const db::StatementReset reset(insert);
                    insert.bindInteger(1, calcId);
                    insert.bindInteger(2, tblElems.fieldByName(KeyID).asInteger());
                    insert.bindInteger(3, id);
                    insert.step();
                    // An INSERT ... SELECT that matches no row succeeds with zero changes, so a
                    // vanished payroll row shows only here. The throw goes to the handler just
                    // below and is reported like a database error.
                    if (insert.changes() == 0)
                        throw brakEtatu(id);
                } catch (const std::exception& error) {
                    // Calling an empty std::function would throw out of this handler and end the
                    // whole loop.
                    if (failed)
                        failed(QString::fromUtf8(error.what()));
                }
            }
        }
        session_.touch();
        transaction.commit();
    }
    SetProcessStatus(calcId, QStringLiteral("PREPARED"));
}

// The payouts as they were backed up for the current element, or none when it has no copy. If
// several copies match, the lowest rowid decides.
std::optional<Wyplaty> TRecalcSalaryDM::KopiaWyplat()
{
    // Two columns of a backup of hundreds, read for every element of a run.
    db::engine::Statement& select = session_.cachedStatement(session_.resolveSql(
        QStringLiteral("SELECT Wyplata, PrzelewWyplaty FROM FEmpSalaryListElemCpy WHERE CalcID = ? "
                       "AND KeyID = ? AND Pracownik = ? AND Rok = ? AND Miesiac = ? AND Id = ? "
                       "ORDER BY rowid LIMIT 1"),
        folder_));
    select.reset();
    const db::StatementReset reset(select);
    select.bindInteger(1, tblElems.fieldByName(CalcID).asInteger());
    select.bindInteger(2, tblElems.fieldByName(KeyID).asInteger());
    // ElemKey's order must match the question marks: Pracownik binds to 3, Rok to 4, Miesiac to 5
    // and ID to 6.
    for (int i = 0; i < ElemKey.size(); ++i)
        select.bindInteger(i + 3, tblElems.fieldByName(ElemKey[i]).asInteger());
    std::optional<Wyplaty> kopia;
    if (select.step())
        kopia = wyplaty(select);
    return kopia;
}

// Reads the payouts from the payroll row as it is saved now, the counterpart of KopiaWyplat. A
// missing row throws here, whereas a missing copy there only gives an empty result.
Wyplaty TRecalcSalaryDM::ZapisaneWyplaty(int id)
{
    db::engine::Statement& select = session_.cachedStatement(session_.resolveSql(
        QStringLiteral("SELECT Wyplata, PrzelewWyplaty FROM \"f0001Y&D\" WHERE Id = ?"), folder_));
    select.reset();
    const db::StatementReset reset(select);
    select.bindInteger(1, id);
    if (!select.step())
        throw brakEtatu(id);
    return wyplaty(select);
}

db::TableDataset& TRecalcSalaryDM::level(Poziom poziom)
{
    switch (poziom) {
    case Proces:
        return tblProcess;
    case Lista:
        return tblLists;
    case Element:
        // Element leaves the switch and shares the return below it, which also gives every path a
        // result.
        break;
    }
    return tblElems;
}

void TRecalcSalaryDM::SetStatus(const QString& status, Poziom poziom)
{
    db::TableDataset& table = level(poziom);
    table.edit();
    table.fieldByName(Status).setAsString(status);
    table.post();
}

// Writes the status and one time together: StartTime when `start` is true, otherwise EndTime. The
// other time keeps its value.
void TRecalcSalaryDM::SetStatus(
    const QString& status, Poziom poziom, bool start, const QDateTime& time)
{
    db::TableDataset& table = level(poziom);
    table.edit();
    table.fieldByName(Status).setAsString(status);
    table.fieldByName(start ? QStringLiteral("StartTime") : QStringLiteral("EndTime"))
        .setAsDateTime(time);
    table.post();
}

// Records the finished element in a single post, with both times at once. Without `nowe` the new
// payout fields stay as they were, so they are not overwritten with zeros.
void TRecalcSalaryDM::SetElementOutcome(const QString& status, const QDateTime& start,
    const QDateTime& end, const std::optional<Wyplaty>& nowe)
{
    tblElems.edit();
    tblElems.fieldByName(Status).setAsString(status);
    tblElems.fieldByName(QStringLiteral("StartTime")).setAsDateTime(start);
    tblElems.fieldByName(QStringLiteral("EndTime")).setAsDateTime(end);
    if (nowe) {
        tblElems.fieldByName(QStringLiteral("NewWyplata")).setAsCurrency(nowe->wyplata);
        tblElems.fieldByName(QStringLiteral("NewPrzelew")).setAsCurrency(nowe->przelew);
    }
    tblElems.post();
}

// Logs an error against the current process and, depending on `poziom`, the current list and
// element. Errors are numbered within the process: with 1 to 3 logged, the next gets 4. A group of
// -1 makes it head its own group, here 4; passing that 4 with the following error stores it as
// number 5 in group 4.
int TRecalcSalaryDM::AddError(const QString& text, Poziom poziom, int group, const QString& type)
{
    try {
        const int calcId = tblProcess.fieldByName(CalcID).asInteger();
        const int errorId = session_
                                .scalar(QStringLiteral("select MAX(ErrorID) as NEXT_ERROR_ID from "
                                                       "FCALCELEMERROR WHERE CalcID = :ID"),
                                    {{QStringLiteral("ID"), calcId}}, folder_)
                                .toInt()
            + 1;
        tblErrors.append();
        tblErrors.fieldByName(CalcID).setAsInteger(calcId);
        // Relies on the order of the enumerators: a level at or above Lista also takes the current
        // list's key.
        if (poziom >= Lista)
            tblErrors.fieldByName(KeyID).setAsInteger(tblLists.fieldByName(KeyID).asInteger());
        if (poziom == Element) {
            for (const QString& field : ElemKey)
                tblErrors.fieldByName(field).setAsInteger(tblElems.fieldByName(field).asInteger());
        }
        tblErrors.fieldByName(QStringLiteral("ErrorID")).setAsInteger(errorId);
        tblErrors.fieldByName(QStringLiteral("ErrorGrp"))
            .setAsInteger(group == -1 ? errorId : group);
        tblErrors.fieldByName(QStringLiteral("ErrorType")).setAsString(type);
        tblErrors.fieldByName(QStringLiteral("ErrorMessage")).setAsString(text);
        tblErrors.post();
        // Numbering starts at 1, which keeps 0 free to mean that nothing was logged.
        return errorId;
    } catch (const std::exception&) {
        // An error that cannot be logged must not stop the run it belongs to;
        // the caller learns it from the 0.
        if (tblErrors.isEditing())
            tblErrors.cancel();
        return 0;
    }
}

// Tells whether the process is still CALCING, through a query of its own and without the open
// tables. The user name and status are filled in for any process found, even when the result is
// false; when none is found they keep the caller's values.
bool TRecalcSalaryDM::GetProcessStatus(
    db::Session& session, const QString& firmFolder, int calcId, QString& userName, QString& status)
{
    try {
        db::QueryDataset query;
        query.setSession(&session);
        query.setFolder(firmFolder);
        query.setSql(
            QStringLiteral("select STATUS, USERNAME from FRecalcSalaryProcess WHERE CalcID = :ID"));
        query.setParam(QStringLiteral("ID"), calcId);
        query.open();
        if (query.isEmpty())
            return false;
        status = query.field(0).asString();
        userName = query.field(1).asString();
        return status == QStringLiteral("CALCING");
    } catch (const db::DatabaseError&) {
        // A firm without the recalculation's tables has no process to offer.
        return false;
    }
}
