#pragma once

#include "zus/kedu/kedublocks.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct QvFirmData;
class FirmOptions;
namespace db {
class Dataset;
class Session;
} // namespace db

// The export of the working month's ZUS documents into one KEDU file of
// version A, without widgets: the export dialog hands in its choice and
// marks, a batch run or a test its own.

// The kind switches of the three document lists, laid out as the shared
// arrays ZglUbezpFilter, ZglPlatnikaFilter and RaportyFilter of globvar.h.
struct KeduKindSwitches {
    std::array<bool, 8> insured{};
    std::array<bool, 11> reports{};
    std::array<bool, 8> payer{};
};

// The rules that decide whether a row of a document table is listed, by its
// TypDeklaracji, WhoParent, Rok, Miesiac and (reports) RaportIdent: the
// switch of its kind, a sub-row only under ParentId, a document of the
// working period. A report is tested for the period only when
// CurrentMonthOnly and its identifier has 8 characters.
bool KeduInsuredRowListed(
    const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId, int Year, int Month);
bool KeduPayerRowListed(
    const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId, int Year, int Month);
bool KeduReportRowListed(const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId,
    bool CurrentMonthOnly, int Year, int Month);

// What goes out: the three groups, the kind boxes of each page (in the
// order of their boxes: ZUA ZZA ZIUA ZCNA ZCZA ZWUA; ZPA ZFA ZIPA ZWPA ZBA
// ZAA; RCA RNA RZA RSA DRA) and the ID_KEYs of the marked documents.
struct KeduExportChoice {
    bool insured = true;
    bool payer = false;
    bool reports = true;
    std::array<bool, 6> insuredKinds{true, true, true, true, true, true};
    std::array<bool, 6> payerKinds{true, true, true, true, true, true};
    std::array<bool, 5> reportKinds{true, true, true, true, true};
    bool currentMonthOnly = true;
    QSet<int> markedInsured;
    QSet<int> markedPayer;
    QSet<int> markedReports;
};

// The view switches the kind boxes of a choice give (the sub-row entries off).
KeduKindSwitches KeduViewSwitches(const KeduExportChoice& Choice);

// The persons with a contribution-liable title of the month (a payroll row
// on a list issued in it, a bill dated in it with social or health
// contributions) who are on no RCA or RZA of the month: the DRA of the month
// leaves their contributions out.
int KeduPersonsWithoutReports(db::Session& Session, int Year, int Month);

// The warning that asks whether to export a DRA without the reports of
// `Persons` persons, saying where the reports are made.
QString KeduMissingReportsWarning(int Persons, int Year, int Month);

class KeduExport {
public:
    // The firm's documents through the session's firm folder; the payer of
    // the DRA, the firm options and the working period.
    KeduExport(db::Session& Session, const QvFirmData& Firm, const FirmOptions& Options, int Year,
        int Month);

    KeduExportChoice choice;
    // Asked before the DRA is prepared; no question means yes.
    std::function<bool()> confirmDra;
    // After each insured-person registration visited: position and maximum.
    std::function<void(int, int)> progress;
    // After each document the file takes, with its record.
    std::function<void(const kedu::KeduRecord&)> documentWritten;

    // Writes the chosen documents, in the fixed order of kinds, into
    // FileName. A document the file cannot carry, a missing owner rate, an
    // option that is not a number or a file that cannot be written raise
    // PlainError naming the document and person; then no file is written
    // (an old one stays) and log() holds the lines so far with the error.
    void run(const QString& FileName, const QDate& Today);

    // The check messages of the last run.
    const QStringList& log() const { return log_; }
    // Documents written by the last run, the DRA included.
    int documents() const { return documents_; }

private:
    db::Session& session_;
    const QvFirmData& firm_;
    const FirmOptions& options_;
    int year_;
    int month_;
    QStringList log_;
    int documents_ = 0;
};
