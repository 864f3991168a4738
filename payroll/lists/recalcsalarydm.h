#pragma once

#include "platform/db/tabledataset.h"
#include "platform/sys/currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Session;
}

// The firm's data version from which the five tables of the batch
// recalculation exist in every firm database.
constexpr int RecalcTablesDataVersion = 1;

// The data-version step of a firm database made before the batch
// recalculation: creates its tables that are missing, in one transaction
// with the version. True when it ran.
bool UpgradeRecalcTables(db::Session& session, const QString& firmFolder);

// The amounts of a payroll row that the batch recalculation compares with
// the row's backup, exact to a ten-thousandth.
struct Wyplaty {
    sys::Currency wyplata;
    sys::Currency przelew;
};

// The log of the batch recalculation after a change of the FGŚP rate, without
// any widget: the process (FRECALCSALARYPROCESS), its payroll lists
// (FSALARYLISTS), their payroll rows called elements (FEMPSALARYLISTELEM), the
// backup of each row (FEmpSalaryListElemCpy) and the errors (FCALCELEMERROR).
// It opens its tables on creation, after the firm's data-version step, and
// closes them when destroyed. Process, list and element each have a current
// row, on which SetStatus, SetTime and AddError work.
class TRecalcSalaryDM {
public:
    enum Poziom { Proces = 0, Lista = 1, Element = 2 };

    TRecalcSalaryDM(db::Session& session, const QString& firmFolder);
    ~TRecalcSalaryDM();
    TRecalcSalaryDM(const TRecalcSalaryDM&) = delete;
    TRecalcSalaryDM& operator=(const TRecalcSalaryDM&) = delete;

    db::Session& session() const { return session_; }
    const QString& folder() const { return folder_; }

    db::TableDataset tblProcess{QStringLiteral("tblProcess")};
    db::TableDataset tblLists{QStringLiteral("tblLists")};
    db::TableDataset tblElems{QStringLiteral("tblElems")};
    db::TableDataset tblErrors{QStringLiteral("tblErrors")};

    // Appends a process "INIT" with the next CalcID and the two rates and
    // leaves it current; its CalcID. A failure is raised again as
    // "TRecalcSalaryDM.AppendNewProcess: " and the error's message.
    int AppendNewProcess(const QString& userName, double oldRate, double newRate);
    // Makes the process current; false when there is none of that CalcID.
    bool LocateProcess(int calcId);
    // Sets the status of a process; nothing when there is no such process.
    void SetProcessStatus(int calcId, const QString& status);
    void Resign(int calcId) { SetProcessStatus(calcId, QStringLiteral("RESIGN")); }

    // The lists of the current process become tblLists' rows, the elements
    // of the current list tblElems' rows.
    void SelectLists();
    void SelectElements();

    // A list row for each payroll list of `keyIds` (ID_KEY of f0012Y&D, in
    // that order) and an element row for each payroll row of its year and
    // month in every department, for process `calcId`, in one transaction.
    void AddLists(int calcId, const QList<int>& keyIds);

    // The backup of every element of process `calcId`, status "PREPARING"
    // before and "PREPARED" after. An element whose row cannot be copied
    // is told to `failed` with its error's message and the rest goes on.
    void PrepareBackup(int calcId, const std::function<void(const QString&)>& failed = {});
    // The payout and transfer of the current element's backup; none when it
    // has no backup.
    std::optional<Wyplaty> KopiaWyplat();
    // The payout and transfer saved in payroll row `id`; a row that is gone
    // throws the error naming it.
    Wyplaty ZapisaneWyplaty(int id);

    void SetStatus(const QString& status, Poziom level);
    // The status with the start (or else the end) time, in one write.
    void SetStatus(const QString& status, Poziom level, bool start, const QDateTime& time);
    // The outcome of the current element in one write: its status, times
    // and, when it was recalculated, the amounts it came to.
    void SetElementOutcome(const QString& status, const QDateTime& start, const QDateTime& end,
        const std::optional<Wyplaty>& nowe);
    // An error row at `level` of the current rows; group −1 stands for the
    // new ErrorID. The new ErrorID, or 0 when the row could not be written.
    int AddError(const QString& text, Poziom level, int group, const QString& type);

    int LastCalcID();
    int ElementCount(int calcId);

    // The status and user of process `calcId`; true when it is "CALCING",
    // false also when there is no such process or it cannot be read.
    static bool GetProcessStatus(db::Session& session, const QString& firmFolder, int calcId,
        QString& userName, QString& status);

private:
    db::TableDataset& level(Poziom poziom);
    // The copy of one payroll row (Id, the third value) into the backup of
    // process and list (the first two), of every column the row table and the
    // backup table share.
    QString BackupSql();

    db::Session& session_;
    QString folder_;
};
