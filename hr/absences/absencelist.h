#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class MemoryDataset;
class Session;
} // namespace db

class FirmOptions;

// The bookkeeping of entered absences (F0011Y&D) behind the card's
// "Nieobecności" list and the absence browser, free of widgets: grouping the
// parts of an absence, cutting them at month ends, splitting sick pay from
// sickness benefit and 80 % from 100 % benefit, and the unpaid first day.
// Every operation is planned first (asking its questions) and then written
// in one transaction, so a failure leaves the stored absence as it was.

// One row of F0011Y&D as the bookkeeping reads and writes it. The columns
// written by the payroll row (amounts, counted days) are never touched here.
struct AbsencePart {
    qint64 ID = 0; // 0 for a part not stored yet
    int IDPracownika = 0;
    QDate TimeIn;
    QDate TimeOut;
    int TypDnia = 0;
    int TypNb = 0;
    QString OpisWyjatku;
    QVariant MiesiacRozLicz;
    QVariant RokRozliczenia;
    QString OpcjeNieObecnosci;
    QVariant KodRSA;
    QVariant DataDostZw;
    QVariant KodChor;
    QVariant SrOdMiesiac;
    QVariant SrOdRok;
    QVariant SrLiczbaMiesiecy;
    QVariant GrupaWyjatku;
    QVariant DateStart;

    // The days of the part that lie in `year`, 0 when none.
    int daysIn(int year) const;
};

// "0001" followed by 251 zeros: parts entered on the card and the parts its
// splitting makes.
QString CardAbsenceOptions();
// 255 zeros: continuation parts and the month parts the browser makes.
QString BrowserAbsenceOptions();

// Categories (TypDnia) that count as sickness days on the card.
bool IsSickCategory(int typDnia);
// The settled column "Rozl.": "b.d." for categories that are not settled,
// "N" while option position 3 asks for a calculation, "T" otherwise, "błąd"
// when the option string is too short to tell.
QString SettledMark(int typDnia, const QVariant& options);

// The reasons of the dictionary (d0009Y&D) the bookkeeping takes codes from.
struct AbsenceReasons {
    struct Reason {
        int code = 0; // Typ_Nieobecnosci
        int type = 0; // Type: the category
        QVariant KodRSA;
        QString NazwaEdycyjna;
        bool visible = false;
    };
    std::vector<Reason> reasons; // in code order

    static AbsenceReasons load(db::Session& session, const QString& dictionaryFolder);
    // The reason with this code, null without one.
    const Reason* byCode(int code) const;
    // The category of a reason; the code itself when the dictionary lacks it.
    int typeOf(int code) const;
    // KodRSA of the first listed reason of this category.
    QVariant firstCodeOfType(int type) const;
    // KodRSA of the reason whose code equals `code`.
    QVariant codeOf(int code) const;
    // What the grids show for a reason: the name of the first visible reason
    // with the code, empty without one.
    QString shownName(int code) const;
};

// What a split obeys: the working year, the sick-pay limit L and the 100 %
// benefit threshold H.
struct AbsenceRules {
    int year = 0;
    int sickPayLimit = 30;
    bool fullBenefitAtOnce = false;
    int fullBenefitAfter = 90;

    // L is 14 days for an employee over 50 in the working year, else the
    // firm's option (30 when it is no number); H the option (90 likewise).
    static AbsenceRules from(const FirmOptions& options, int year, bool over50);
};

// The parts an operation writes: `parts` are updated (ID set) or inserted
// (ID 0) in order, `deleted` removed first. A part's `groupStep` counts from
// the operation's first group, which is the largest group of the table + 1
// read inside the transaction when `newGroup` is set, else `group`.
struct AbsencePlan {
    std::vector<AbsencePart> parts;
    std::vector<int> groupStep; // one per part
    std::vector<qint64> deleted;
    bool newGroup = true;
    int group = 0;
};

// Questions Q1 and Q2 go through here; true for Yes.
using AskAbsence = std::function<bool(const QString& question)>;

// Where the bookkeeping runs: the card or the absence browser. A part it
// appends takes the options of its origin; on the card it also keeps the
// averaging length and, when the absence has a delivery date, that date.
class AbsenceBook {
public:
    enum class Origin { Card, Browser };

    AbsenceBook(Origin origin, const AbsenceReasons& reasons, bool keepDeliveryDate = false);

    // Sets the settlement month and year from TimeIn where they are unset or
    // out of range, and option positions 1 and 3.
    static void SettlementDefaults(AbsencePart& part);
    // A new part after `current`: its averaging start (and on the card its
    // length) is kept, KodRSA is that of the reason whose code is the category.
    AbsencePart AppendAbsencePart(const AbsencePart& current, int category, int reason,
        const QDate& first, const QDate& last, const QVariant& group, const QString& description,
        const QVariant& illnessStart, const QVariant& deliveryDate) const;
    // Cuts `part` at month ends: it ends on the last day of its first month
    // and a part per further month follows; all of them get the settlement
    // defaults. Returns them in order, `part` first.
    std::vector<AbsencePart> SplitByMonth(AbsencePart part) const;

    // The bookkeeping after a part is saved on the card (P, stored, its
    // category set): P and the parts split from it. `others` are the
    // employee's other stored parts (the count of sickness days before this
    // save and the unpaid first days already split off come from them).
    // Raises the error of an end before the start; asks Q1 and Q2.
    AbsencePlan SplitAndGroupAbsence(const AbsencePart& saved,
        const std::vector<AbsencePart>& others, const AbsenceRules& rules,
        const AskAbsence& ask) const;

    // An edit of the grouped row `grouped` through the copy `edited` (the
    // editor's values). `parts` are all the employee's stored parts in key
    // order.
    AbsencePlan EditAbsence(const AbsencePart& grouped, const AbsencePart& edited,
        const std::vector<AbsencePart>& parts, const AbsenceRules& rules,
        const AskAbsence& ask) const;

private:
    // Splits off an unpaid first day when its rules hold; true when it ran.
    bool splitUnpaidFirstDay(AbsencePart& p, std::vector<AbsencePart>& before,
        const std::vector<AbsencePart>& others, int days, const QVariant& group) const;
    void setCategory(AbsencePart& part, int category) const;

    Origin origin_;
    const AbsenceReasons& reasons_;
    bool keepDeliveryDate_;
};

// "Nieobecność spowodowana chorobą przekroczyła %d dni. ..." (Q1) and the
// 100 % question (Q2).
QString SickPayLimitQuestion(int limit);
QString FullBenefitQuestion(int threshold);

// The employee's parts in key order.
std::vector<AbsencePart> LoadAbsenceParts(
    db::Session& session, const QString& firmFolder, int personId);
// The parts of one group of the employee in key order (a part without a
// group when `group` is null and `id` names it).
std::vector<AbsencePart> LoadAbsenceGroup(db::Session& session, const QString& firmFolder,
    int personId, const QVariant& group, qint64 id = 0);
std::optional<AbsencePart> LoadAbsencePart(
    db::Session& session, const QString& firmFolder, qint64 id);

// Writes the plan in one transaction; returns the parts as stored (new
// parts with their ID, every part with its group).
std::vector<AbsencePart> ApplyAbsencePlan(
    db::Session& session, const QString& firmFolder, const AbsencePlan& plan);

// Deletes the absence of a grouped row: every part of the employee's group,
// or the one part of a row without a group. One transaction.
int DeleteAbsenceGroup(db::Session& session, const QString& firmFolder, int personId,
    const QVariant& group, qint64 id);

// Gives each part without a group a group of its own, numbered from the
// largest group + 1 in key order (one query for the largest); one
// transaction. Returns the number of parts numbered.
int NumberUngroupedParts(db::Session& session, const QString& firmFolder);

// The grouped view: one row per group of the visible rows of `parts` in
// their order, carrying the fields of the group's first part and the last
// day of the group; a part without a group is a row of its own.
void RebuildAbsenceView(db::Dataset& parts, db::MemoryDataset& grouped);

// Whether a grouped row shows in a window: its first or its last day lies
// in [first, last].
bool InAbsenceWindow(
    const QDate& timeIn, const QDate& timeOut, const QDate& first, const QDate& last);

// The part at the current row of a dataset on F0011Y&D (or its copy).
AbsencePart ReadAbsencePart(const db::Dataset& data);
