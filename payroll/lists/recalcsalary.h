#pragma once

#include "payroll/lists/recalcsalarydm.h"
#include "payroll/row/payrollrowcalc.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct FirmOptions;

// The recalculation of the rows of one payroll list during a batch run.
// Without windows (a batch or a benchmark) the process recalculates through a
// payroll-row calculation of its own; the main window's run gives it the
// payroll-row editor it opens for the list, which runs the same calculation.
class PrzeliczanieListy {
public:
    virtual ~PrzeliczanieListy() = default;
    // Recalculates and saves the row `id` for `proces`
    // (PayrollRowCalc::RecalcEtat); false when it was skipped or cancelled.
    virtual bool RecalcEtat(int id, ProcesPrzeliczenia& proces) = 0;
    // The calculation that does it.
    virtual PayrollRowCalc& calc() = 0;
};

// The batch recalculation of issued payroll lists after a retroactive change
// of the FGŚP rate, as a recorded and resumable process, without any widget:
// the window that starts it sets the hooks below (the choice of the lists,
// the progress, the main window's period) and shows what it returns.
//
// While the object exists BusyCount stays raised, so that the main window's
// timer does not refresh datasets under the run.
class TRecalcSalaryProcess : public ProcesPrzeliczenia {
public:
    // The rates of a new process come from `options` (Prepare); a process
    // run again keeps the rates it was made with. Each row is recomputed by
    // the proration it records.
    TRecalcSalaryProcess(
        db::Session& session, const QString& firmFolder, const FirmOptions& options);
    ~TRecalcSalaryProcess();
    TRecalcSalaryProcess(const TRecalcSalaryProcess&) = delete;
    TRecalcSalaryProcess& operator=(const TRecalcSalaryProcess&) = delete;

    // "%s[%s]": the user's name and identifier, as the process row keeps it.
    QString UserName;

    // The selector of the lists for process `calcId`: true when the user
    // confirmed the choice ("&Przelicz"), which wrote the lists and elements
    // (TRecalcSalaryDM::AddLists). Without one nothing is chosen.
    std::function<bool(int calcId, TRecalcSalaryDM& dm)> WybierzListy;
    // A backup of one row failed; the text to show.
    std::function<void(const QString&)> BladKopii;
    // The main window's part of a run: before it (the number of elements),
    // after the working period moved to a list's, after each element, and
    // at its end, also when it raised.
    std::function<void(int elements)> Start;
    std::function<void()> OkresZmieniony;
    std::function<void()> Krok;
    std::function<void()> Koniec;
    // The windows' part of the list the run reached, the working period
    // already its own: what recalculates its rows, released before the next
    // list and at the run's end. Without it the rows are recalculated without
    // any window.
    std::function<std::unique_ptr<PrzeliczanieListy>()> NowaLista;

    TRecalcSalaryDM& dm() { return *dm_; }

    // Prepare, then Run when it gave a process; the process identifier, or
    // its negative when the user cancelled or preparing failed.
    int Execute();
    // Appends a process, binds to it, lets the user choose the lists and
    // backs their rows up. An old or new rate option that is empty or no
    // number throws the error naming it before anything is written. The identifier, or its negative
    // when the choice was not confirmed ("RESIGN") or a step raised ("ERROR").
    int Prepare();
    // Recalculates every element of process `calcId`; returns `calcId`.
    int Run(int calcId);

    // Writes the report of process `calcId` into the firm folder as
    // "ZUSFGSp<id>.txt" and returns the file's name; a file that cannot be
    // written throws the error naming it.
    static QString SaveReport(db::Session& session, const QString& firmFolder, int calcId);
    // The report's lines.
    static QStringList ReportLines(db::Session& session, const QString& firmFolder, int calcId);
    // True while `today` is not after the option's date limit.
    static bool IsRecalcEnabled(const FirmOptions& options, const QDate& today);
    // The process to offer at start-up: the last one, when the firm's data
    // version is above 44 and that process is still "CALCING"; else 0.
    static int CheckUnfinished(db::Session& session, const QString& firmFolder);
    // Marks process `calcId` "CALCED.ABT".
    static void Abort(db::Session& session, const QString& firmFolder, int calcId);

    // A rate option as a number: "0,15" and "0.15" alike; none when the text
    // is empty or no number.
    static std::optional<double> Stopa(const QString& text);

    // ---- ProcesPrzeliczenia ----
    double StaraStopaFG() const override;
    double NowaStopaFG() const override;
    bool ZebralBledy() const override { return liczba_ > 0; }
    int NastepnyNumerBledu() override { return liczba_ + 1; }
    void AddMessage(const QString& linia) override;

private:
    void bind(int calcId);
    void runElement(PrzeliczanieListy& lista);

    db::Session& session_;
    QString folder_;
    std::unique_ptr<TRecalcSalaryDM> dm_;
    QString oldOption_;
    QString newOption_;
    // The proration of a row that records none (PayrollRowCalc::Proporcja).
    ProporcjaZwolnienia proporcja_;
    std::optional<double> oldRate_;
    std::optional<double> newRate_;
    bool bound_ = false;
    int calcId_ = 0;
    QString messages_;
    int liczba_ = 0;
};
