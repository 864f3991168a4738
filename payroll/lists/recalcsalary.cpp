/*
 * Recalculates stored payroll rows after a change of the FGŚP rate and keeps a row's new state
 * only if its payout amounts come out as before. Prepare records a process with both rates, lets
 * the caller choose the lists and backs up the amounts; Run then goes through the lists and their
 * elements, and runElement compares each result with its backup. The calculation reads the rates
 * from this object and reports its errors back to it, so the object must be bound to a process row
 * first. Outcomes and errors are stored in the database, from which the report is built
 * afterwards, even by another session.
 */
#include "payroll/lists/recalcsalary.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "data/dm1.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QScopeGuard>
#include <array>
#include <map>

namespace {

const QString Status = QStringLiteral("Status");

// The elements written in one transaction.
constexpr int ElementyWPartii = 500;

QString message(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// An element's list and row (Pracownik, Rok, Miesiac, ID), as its errors
// name them.
using KluczElementu = std::array<int, 5>;
// Has to keep the column order of the SELECT in linieBledow: ReportLines fills its key by these
// names and looks it up in the map built there. A different order would make the lookups miss
// without an error.
const std::array<QString, 5> KluczElementuPola{QStringLiteral("KeyID"), QStringLiteral("Pracownik"),
    QStringLiteral("Rok"), QStringLiteral("Miesiac"), QStringLiteral("ID")};

// The report's lines of the errors of process `calcId`, each element's in
// the order they were written, read at once rather than for every element.
std::map<KluczElementu, QStringList> linieBledow(
    db::Session& session, const QString& folder, int calcId)
{
    // Ordering by rowid last keeps an element's errors in the order they were inserted. Rows with
    // a null in the key are left out, as they could not be told from a key with a real 0.
    db::engine::Statement& select = session.cachedStatement(session.resolveSql(
        QStringLiteral("SELECT KeyID, Pracownik, Rok, Miesiac, ID, ErrorID, ErrorMessage FROM "
                       "FCALCELEMERROR WHERE CalcID = ? AND KeyID IS NOT NULL AND Pracownik IS "
                       "NOT NULL AND Rok IS NOT NULL AND Miesiac IS NOT NULL AND ID IS NOT NULL "
                       "ORDER BY KeyID, Pracownik, Rok, Miesiac, ID, rowid"),
        folder));
    // The statement is cached and may be used again: it is reset before binding, and the guard
    // resets it on leaving, also when reading a column throws.
    select.reset();
    const db::StatementReset reset(select);
    select.bindInteger(1, calcId);
    std::map<KluczElementu, QStringList> linie;
    while (select.step()) {
        KluczElementu key;
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = db::readColumn(select, int(i), db::FieldType::Integer).toInt();
        // Each error adds two lines, its number and its text; the first error of an element
        // creates the list.
        linie[key] << QStringLiteral("Błąd nr ")
                + QString::number(db::readColumn(select, 5, db::FieldType::Integer).toInt())
                   << db::readColumn(select, 6, db::FieldType::Memo).toString();
    }
    return linie;
}

// A list's rows recalculated without any window.
class BezOkien : public PrzeliczanieListy {
public:
    BezOkien(db::Session& session, ProporcjaZwolnienia proporcja)
        : calc_(session)
    {
        calc_.Proporcja = proporcja;
    }
    // Passes the process on to the calculation, which takes its rates and leaves its messages
    // there.
    bool RecalcEtat(int id, ProcesPrzeliczenia& proces) override
    {
        return calc_.RecalcEtat(id, &proces);
    }
    PayrollRowCalc& calc() override { return calc_; }

private:
    PayrollRowCalc calc_;
};

} // namespace

// Keeps the two rates as the option texts; they are parsed in Prepare, so a malformed rate does
// not stop a stored process from being run. BusyCount stays raised for the object's whole life and
// is lowered in the destructor.
TRecalcSalaryProcess::TRecalcSalaryProcess(
    db::Session& session, const QString& firmFolder, const FirmOptions& options)
    : session_(session)
    , folder_(firmFolder)
    , dm_(std::make_unique<TRecalcSalaryDM>(session, firmFolder))
    , oldOption_(options.OldZUFFGSp)
    , newOption_(options.NewZUFFGSp)
    , proporcja_(ProporcjaOpcji(options))
{
    ++BusyCount;
}

TRecalcSalaryProcess::~TRecalcSalaryProcess()
{
    --BusyCount;
}

// Accepts a decimal comma or point and outer spaces: " 0,10 " gives 0.1. Text that is empty or not
// a single number, such as "1.000,5", which turns into "1.000.5", gives no value instead of 0.
std::optional<double> TRecalcSalaryProcess::Stopa(const QString& text)
{
    bool ok = false;
    const double value
        = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Raises instead of returning 0 when no process is bound or its row holds no old rate, so that a
// calculation cannot quietly run with a missing rate.
double TRecalcSalaryProcess::StaraStopaFG() const
{
    if (!bound_)
        RaiseError(QStringLiteral("Proces zmiany ZUS FGŚP nie został zainicjowany"));
    if (!oldRate_)
        RaiseError(QStringLiteral("Stara wartość ZUS FGŚP nie została zainicjowany"));
    return *oldRate_;
}

double TRecalcSalaryProcess::NowaStopaFG() const
{
    if (!bound_)
        RaiseError(QStringLiteral("Proces zmiany ZUS FGŚP nie został zainicjowany"));
    if (!newRate_)
        RaiseError(QStringLiteral("Nowa wartość ZUS FGŚP nie została zainicjowany"));
    return *newRate_;
}

// Collects the messages of the current element, joined by line breaks. The counter rises even for
// an empty message, which the joined text alone would not show.
void TRecalcSalaryProcess::AddMessage(const QString& linia)
{
    ++liczba_;
    if (!messages_.isEmpty())
        messages_ += QStringLiteral("\r\n");
    messages_ += linia;
}

// Takes the rates from the process row and not from the options, so a resumed process goes on with
// the rates it was started with even if the options have changed since. A null rate stays unset
// and makes its getter raise.
void TRecalcSalaryProcess::bind(int calcId)
{
    if (!dm_->LocateProcess(calcId))
        RaiseError(QStringLiteral("Nie ustalono procesu zamiany ZUS FGŚP o ident. %1").arg(calcId));
    const auto rate = [this](const char* name) -> std::optional<double> {
        const db::Field& field = dm_->tblProcess.fieldByName(QLatin1String(name));
        if (field.isNull())
            return std::nullopt;
        return field.asFloat();
    };
    oldRate_ = rate("OldZUSFGp");
    newRate_ = rate("NewZUSFGp");
    calcId_ = calcId;
    bound_ = true;
}

// A negative result of Prepare is the Id of a process that was cancelled or failed; it is returned
// without running anything.
int TRecalcSalaryProcess::Execute()
{
    const int result = Prepare();
    if (result >= 0)
        Run(result);
    return result;
}

// Returns the new process's Id, or that Id negated when it is not to be run. Unreadable rates
// raise before the process row is appended, so they leave no trace in the database.
int TRecalcSalaryProcess::Prepare()
{
    const std::optional<double> oldRate = Stopa(oldOption_);
    if (!oldRate)
        RaiseError(QStringLiteral("Stara wartość ZUS FGŚP nie została zainicjowany"));
    const std::optional<double> newRate = Stopa(newOption_);
    if (!newRate)
        RaiseError(QStringLiteral("Nowa wartość ZUS FGŚP nie została zainicjowany"));

    const int calcId = dm_->AppendNewProcess(UserName, *oldRate, *newRate);
    try {
        bind(calcId);
        // Without a chooser set, the process is resigned just as when the user cancels.
        if (!WybierzListy || !WybierzListy(calcId, *dm_)) {
            dm_->Resign(calcId);
            return -calcId;
        }
        // Has to come before Run: runElement compares against this backup and fails any element
        // that has none.
        dm_->PrepareBackup(calcId, BladKopii);
        return calcId;
    } catch (const std::exception&) {
        // The process is marked and not run; the user learns it from the
        // negative result, as from a cancelled choice.
        dm_->SetProcessStatus(calcId, QStringLiteral("ERROR"));
        return -calcId;
    }
}

int TRecalcSalaryProcess::Run(int calcId)
{
    if (!bound_) {
        bind(calcId);
    } else if (calcId != calcId_) {
        bind(calcId);
        // bind has just moved tblProcess to the other process, so this is the status of `calcId`
        // and not of the process held before.
        const QString status = dm_->tblProcess.fieldByName(Status).asString();
        if (status != QStringLiteral("INIT") && status != QStringLiteral("PREPARED")
            && status != QStringLiteral("PROCESSING"))
            RaiseError(QStringLiteral("Status [%1] procesu [%2] nie pozwala na jego aktywowanie i "
                                      "przeliczenie")
                           .arg(status)
                           .arg(calcId));
    }

    // The run switches the program's global working period to that of each list, so the user's own
    // period is kept here and put back on every way out, errors included. The guard is set only
    // after the checks above, so a refused run does not call Koniec.
    const int rok = A_Rok;
    const int miesiac = A_Miesiac;
    const auto restore = qScopeGuard([&] {
        A_Rok = rok;
        A_Miesiac = miesiac;
        // An exception leaving a scope guard would end the program, so those of the callbacks stop
        // here. The period is restored first, so that OkresZmieniony already sees the user's
        // month.
        try {
            if (OkresZmieniony)
                OkresZmieniony();
            if (Koniec)
                Koniec();
        } catch (const std::exception&) {
            // The period is back; windows that fail to follow it are
            // refreshed at their next activation, and the run's own outcome
            // (or its error) is what the caller must learn.
        }
    });
    if (Start)
        Start(dm_->ElementCount(calcId));

    TRecalcSalaryDM& dm = *dm_;
    dm.SetStatus(QStringLiteral("CALCING"), TRecalcSalaryDM::Proces, true, sys::now());
    for (dm.SelectLists(); !dm.tblLists.eof(); dm.tblLists.next()) {
        dm.SetStatus(QStringLiteral("CALCING"), TRecalcSalaryDM::Lista, true, sys::now());
        // The period is set and announced before the list's recalculation object is made, so that
        // the object is created with the right month in force.
        A_Miesiac = dm.tblLists.fieldByName(QStringLiteral("Miesiac")).asInteger();
        A_Rok = dm.tblLists.fieldByName(QStringLiteral("Rok")).asInteger();
        if (OkresZmieniony)
            OkresZmieniony();
        // A fresh object for each list, so nothing the calculation has read for one month is
        // carried into the next.
        const std::unique_ptr<PrzeliczanieListy> lista
            = NowaLista ? NowaLista() : std::make_unique<BezOkien>(session_, proporcja_);
        // Elements commit in batches, each in a savepoint of its own: the
        // calculation keeps what it read across the rows of a batch, and an
        // interrupted run loses at most a batch, whose rows and statuses go
        // back together (the run is resumed from its first element anyway).
        std::optional<db::Transaction> partia;
        int wPartii = 0;
        for (dm.SelectElements(); !dm.tblElems.eof(); dm.tblElems.next()) {
            // Opened only when an element is at hand: an empty list opens no transaction, and none
            // is left open after a full batch that was also the last.
            if (!partia)
                partia.emplace(session_);
            runElement(*lista);
            // A list of 1200 elements commits after 500 and after 1000; the remaining 200 are
            // committed after the loop.
            if (++wPartii == ElementyWPartii) {
                partia->commit();
                partia.reset();
                wPartii = 0;
            }
            if (Krok)
                Krok();
        }
        if (partia)
            partia->commit();
        // Written after the last batch is committed, so a list is not marked CALCED while rows of
        // it could still be rolled back.
        dm.SetStatus(QStringLiteral("CALCED"), TRecalcSalaryDM::Lista, false, sys::now());
    }
    dm.SetStatus(QStringLiteral("CALCED"), TRecalcSalaryDM::Proces, false, sys::now());
    return calcId;
}

// One element in a transaction of its own: what its recalculation wrote (the
// row, the card's year-to-date figures, the absences) stays only when the
// element passed; the outcome and the error rows are written after. The
// element's row is written once, at its end: within the batch's transaction
// no one else sees a state it passes through.
void TRecalcSalaryProcess::runElement(PrzeliczanieListy& lista)
{
    TRecalcSalaryDM& dm = *dm_;
    const QDateTime start = sys::now();
    messages_.clear();
    liczba_ = 0;

    const std::optional<Wyplaty> kopia = dm.KopiaWyplat();
    // With no earlier amounts there is nothing to compare with, so the row is left alone and only
    // the failure is logged.
    if (!kopia) {
        db::Transaction log(session_);
        dm.SetElementOutcome(QStringLiteral("CALCED.ERR"), start, sys::now(), std::nullopt);
        dm.AddError(QStringLiteral("Brak kopii zapasowej etatu."), TRecalcSalaryDM::Element, -1,
            QStringLiteral("CALC.ERR"));
        log.commit();
        return;
    }

    const int id = dm.tblElems.fieldByName(QStringLiteral("ID")).asInteger();
    bool zgodne = false;
    QString wyjatek;
    std::optional<Wyplaty> nowe;
    {
        db::Transaction element(session_);
        try {
            // The returned flag is not used; the element is judged by the amounts, the collected
            // messages and any exception.
            lista.RecalcEtat(id, *this);
            nowe = dm.ZapisaneWyplaty(id);
            // Both amounts must agree: an unchanged wyplata with a different przelew still fails
            // the element. When anything above throws, `zgodne` stays false.
            zgodne = nowe->wyplata == kopia->wyplata && nowe->przelew == kopia->przelew;
        } catch (const std::exception& error) {
            wyjatek = message(error);
        }
        if (zgodne && wyjatek.isEmpty() && !ZebralBledy()) {
            element.commit();
        } else {
            // The rollback restores the database but not the datasets' buffers, so an open edit is
            // cancelled first and the current row then read again. Otherwise the next post could
            // bring back figures that were just undone.
            element.rollback();
            // The row and the card are the only rows the element wrote that
            // datasets still show as posted.
            db::TableDataset& etaty = lista.calc().tblEtaty();
            if (etaty.isEditing())
                etaty.cancel();
            etaty.refreshCurrentRow();
            // The person table is touched only if the data module exists and the table is open.
            if (DM1 && DM1->tblPerson->isActive()) {
                if (DM1->tblPerson->isEditing())
                    DM1->tblPerson->cancel();
                DM1->tblPerson->refreshCurrentRow();
            }
        }
    }

    const bool passed = zgodne && wyjatek.isEmpty() && !ZebralBledy();
    // Opened after the element's own transaction has ended, so a rollback of the row does not take
    // its error records with it.
    db::Transaction log(session_);
    // Reported only when new amounts were read. An element that threw before that gets the
    // EXCEPTION and CALC.ERR records instead of a misleading mismatch.
    if (nowe && !zgodne)
        dm.AddError(QStringLiteral("Wyliczone kwoty nie są zgodne z poprzednimi"),
            TRecalcSalaryDM::Element, -1, QStringLiteral("ERR"));
    if (!wyjatek.isEmpty())
        dm.AddError(QStringLiteral("Błąd w czasie weryfikacji przeliczenia: %1").arg(wyjatek),
            TRecalcSalaryDM::Element, -1, QStringLiteral("EXCEPTION"));
    if (!passed)
        dm.AddError(messages_, TRecalcSalaryDM::Element, -1, QStringLiteral("CALC.ERR"));
    // The new amounts are stored for a failed element too, although its row was rolled back, so
    // the record shows what the calculation arrived at.
    dm.SetElementOutcome(passed ? QStringLiteral("CALCED.OK") : QStringLiteral("CALCED.ERR"), start,
        sys::now(), nowe);
    log.commit();
}

// Does not pass on standard exceptions: the lines gathered so far are returned with the error at
// their end. An unknown process gives an empty list. A data module of its own keeps the report
// from moving the cursors of a process object in use.
QStringList TRecalcSalaryProcess::ReportLines(
    db::Session& session, const QString& firmFolder, int calcId)
{
    QStringList lines;
    try {
        TRecalcSalaryDM dm(session, firmFolder);
        if (!dm.LocateProcess(calcId))
            return lines;
        // A process that has not ended has no end time, and a null field is printed as "brak".
        const auto czas = [](const db::Field& field) {
            return field.isNull() ? QStringLiteral("brak")
                                  : sys::formatDateTime(field.asDateTime(), QStringLiteral("c"));
        };
        db::TableDataset& p = dm.tblProcess;
        lines << QStringLiteral("PROCES PRZETWARZANIA PŁAC") << QStringLiteral("------------")
              << QStringLiteral("Użytkownik: ")
                + p.fieldByName(QStringLiteral("UserName")).asString()
              << QStringLiteral("Rozpoczęcie: %1; zakończenie: %2")
                     .arg(czas(p.fieldByName(QStringLiteral("StartTime"))),
                         czas(p.fieldByName(QStringLiteral("EndTime"))))
              << QStringLiteral("Stare ZUS FGp: %1")
                     .arg(sys::formatFloat(p.fieldByName(QStringLiteral("OldZUSFGp")).asFloat(),
                         QStringLiteral("0.00")))
              << QStringLiteral("Nowe ZUS FGp: %1")
                     .arg(sys::formatFloat(p.fieldByName(QStringLiteral("NewZUSFGp")).asFloat(),
                         QStringLiteral("0.00")));
        const std::map<KluczElementu, QStringList> bledy = linieBledow(session, firmFolder, calcId);
        int n = 0;
        for (dm.SelectLists(); !dm.tblLists.eof(); dm.tblLists.next()) {
            const db::TableDataset& l = dm.tblLists;
            const int miesiac = l.fieldByName(QStringLiteral("Miesiac")).asInteger();
            // The month is checked before it indexes MonthNames; a value outside 1 to 12 leaves
            // the name blank.
            lines << QStringLiteral("PRZETWARZANE LISTY PŁAC:")
                  << QStringLiteral("%1. Lista wystawiona dnia %2 za %3 %4 rok")
                         .arg(++n)
                         .arg(sys::formatDate(
                                  l.fieldByName(QStringLiteral("DataWystawienia")).asDate()),
                             miesiac >= 1 && miesiac <= 12 ? MonthNames[miesiac] : QString())
                         .arg(l.fieldByName(QStringLiteral("Rok")).asInteger());
            for (dm.SelectElements(); !dm.tblElems.eof(); dm.tblElems.next()) {
                const db::TableDataset& e = dm.tblElems;
                lines << QStringLiteral("Przetwarzanie etatu %1; status: %2")
                             .arg(e.fieldByName(QStringLiteral("ID")).asInteger())
                             .arg(e.fieldByName(Status).asString());
                KluczElementu key;
                for (size_t i = 0; i < key.size(); ++i)
                    key[i] = e.fieldByName(KluczElementuPola[i]).asInteger();
                // An element without errors has no entry in the map and shows only its status
                // line.
                if (const auto found = bledy.find(key); found != bledy.end())
                    lines << found->second;
            }
        }
    } catch (const std::exception& error) {
        lines << QStringLiteral(
            "TWORZENIE RAPORTU ZOSTAŁO ZAKOŃCZONA NA SKÓTEK NASTĘPUJĄCEGO BŁĘDU:")
              << message(error);
    }
    return lines;
}

// The name depends on the process alone, so process 12 goes to ZUSFGSp12.txt in the firm folder
// each time. An error while building the report ends up as text in the file, whereas one while
// saving reaches the caller.
QString TRecalcSalaryProcess::SaveReport(
    db::Session& session, const QString& firmFolder, int calcId)
{
    QByteArray text;
    for (const QString& line : ReportLines(session, firmFolder, calcId))
        text += WindowsText(line) + "\r\n";
    const QString name = QDir(firmFolder).filePath(QStringLiteral("ZUSFGSp%1.txt").arg(calcId));
    sys::saveWholeFile(name, text);
    return QDir::toNativeSeparators(name);
}

bool TRecalcSalaryProcess::IsRecalcEnabled(const FirmOptions& options, const QDate& today)
{
    // Year, month and day as fixed-width digits sort as dates do, and the limit day itself still
    // counts: with a limit of 20040331 that day passes and 20040401 does not. An unset limit gives
    // an empty text, which is smaller than any day, so recalculation is off.
    return today.toString(QStringLiteral("yyyyMMdd"))
        <= options.PayrollsRecalculationsDateLim.toString(QStringLiteral("yyyyMMdd"));
}

// Returns the Id of the newest process if GetProcessStatus reports it as one to offer, otherwise
// 0; older processes are not looked at.
int TRecalcSalaryProcess::CheckUnfinished(db::Session& session, const QString& firmFolder)
{
    try {
        // The version is tested first, so that databases up to 44 are not asked for the process
        // table. A missing version reads as 0 and ends here too.
        if (session.scalar(QStringLiteral("select Wersja from Verinf"), {}, firmFolder).toInt()
            <= 44)
            return 0;
        // On an empty table MAX is null, which becomes 0, the same value that means no process.
        const int last = session
                             .scalar(QStringLiteral("select MAX(CalcID) as NEXT_CALC_ID from "
                                                    "FRecalcSalaryProcess"),
                                 {}, firmFolder)
                             .toInt();
        QString user;
        QString status;
        return TRecalcSalaryDM::GetProcessStatus(session, firmFolder, last, user, status) ? last
                                                                                          : 0;
    } catch (const db::DatabaseError&) {
        // A firm database without the version or the process table has no
        // process to offer; the start-up goes on.
        return 0;
    }
}

// Only marks the process: elements already committed keep their new state. CALCED.ABT is not among
// the statuses with which Run agrees to switch to another process.
void TRecalcSalaryProcess::Abort(db::Session& session, const QString& firmFolder, int calcId)
{
    TRecalcSalaryDM dm(session, firmFolder);
    dm.SetProcessStatus(calcId, QStringLiteral("CALCED.ABT"));
}
