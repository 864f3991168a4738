#pragma once

#include "calendar/calendarpattern.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Session;
class Transaction;
} // namespace db

// The widget-free work of the new-year wizard: the proposed year, the checks
// of its pages, the preparation of a year's dictionaries and employee
// assignments, the save, and the creation of employees' calendars from a
// pattern. The wizard's forms copy values in and out and call these.

// ---- the year ----

// The year the wizard proposes: the calendar year `currentYear` when the
// firm lacks it, else the year after it when the firm lacks that, else the
// year after the firm's last one.
int ProposedNewYear(const QList<int>& firmYears, int currentYear);

// The next year from `year` in `direction` (+1 or -1) that the firm does not
// have.
int NextFreeYear(const QList<int>& firmYears, int year, int direction);

// ---- checks of the pages ----

// Why page 1 cannot build the calendar of `year`: one line per problem
// (pattern, Easter and Corpus Christi dates, weekdays and their hours, an
// Easter that is no Sunday of the year, hours above 23:59). Empty when it can.
QStringList StartPageProblems(
    int year, bool patternChosen, const WeekHours& week, const MovableHolidays& movable);

// The warning that lists the problems of page 1.
QString StartPageWarning(const QStringList& problems);

// The constants as "Zakończ" checks them.
struct ConstantsToSave {
    // PodatZryczSwidczenia, PodatZryczOsZagraniczne, PodatZryczDywidendy,
    // PodatZryczInne; nullopt for an empty field.
    std::array<std::optional<double>, 4> flatRates;
    std::optional<double> Kwota30Ub;
};

// What refuses the save: the message, the page to show ("Stawki podatku" or
// "ZUS") and the field to focus.
struct ConstantsRefusal {
    QString message;
    QString page;
    QString field;
};

// The first problem of the constants: a PIT-8A rate empty or outside 0-100,
// an empty Kwota30Ub (the payroll would cap the pension base at 0), or a
// Kwota30Ub above 999999.99.
std::optional<ConstantsRefusal> CheckConstantsToSave(const ConstantsToSave& constants);

// The values of the year a payroll row, a bill or a declaration cannot be
// computed without, as "Zakończ" sees them on the wizard's pages.
struct YearValuesToSave {
    int year = 0;
    // The minimum wage on the constants page.
    std::optional<double> minimumWage;
    std::optional<double> StopaKasaChorych;
    // Proc_1 and Stopa_1 of the year's tax scale.
    std::optional<double> firstBandRate;
    std::optional<double> firstBandLimit;
    int costSets = 0;
    int zusSets = 0;
};

// The first of those values that is missing (a minimum wage of 0 too),
// naming it and the year; the page is "Dane stałe", "ZUS", "Stawki podatku"
// or "Koszty uzyskania".
std::optional<ConstantsRefusal> CheckYearValuesToSave(const YearValuesToSave& values);

// ---- preparation and save ----

// The three captions of the preparation's progress window.
extern const QString PreparationCaption; // "Postęp - przygotowywanie danych"
extern const QString ZusCarryOverCaption; // "Postęp - inicjowanie kosztów i składek ZUS"
extern const QString
    CostCarryOverCaption; // "Postęp - przypisywanie kosztów i składek ZUS pracownikom"

// The stages of a preparation, in the order they run.
constexpr int PreparationStages = 9;

// What the progress window is told: the caption in force and a step after
// each stage.
struct PreparationProgress {
    std::function<void(const QString& caption)> caption;
    std::function<void()> step;
};

// What the save writes besides the rows the pages posted.
struct NewYearSave {
    bool newMode = true;
    int patternKey = 0;
    // The calendar of the pattern's year, one day per day of the year.
    std::vector<PatternDay> days;
};

// The firm's data version from which no year of the firm is left without
// working days of its own and without the constants' ones (after the recalc
// tables, 1, and the employee's tax account, 2).
constexpr int YearsOnConstantsDataVersion = 3;

// The upgrade step to YearsOnConstantsDataVersion: a year whose row has no
// working day in any month, as the year wizard wrote them, takes the working
// days and time of the year's constants, which the wizard filled. True when
// it ran.
bool UpgradeYearsWithoutWorkingDays(db::Session& session, const QString& firmFolder);
// The years that step would move, in order; none once it has run.
QList<int> YearsAwaitingWorkingDays(db::Session& session, const QString& firmFolder);

// A year being prepared or edited. It holds one transaction over the
// dictionary and the firm (both attached to the session) from Begin until
// Save or Discard: everything the preparation writes and every row the
// pages post belongs to it, so cancelling leaves nothing behind, and a
// second workstation cannot prepare the shared dictionary meanwhile.
class NewYearWork {
public:
    NewYearWork(db::Session& session, const QString& dictionaryFolder, const QString& firmFolder);
    ~NewYearWork();
    NewYearWork(const NewYearWork&) = delete;
    NewYearWork& operator=(const NewYearWork&) = delete;

    // Opens the transaction for `year`. A dictionary that another
    // workstation holds gives a Polish PlainError.
    void Begin(int year);
    bool isOpen() const { return transaction_ != nullptr; }
    int year() const { return year_; }

    // The year's minimum wage as the preparation and the pages left it.
    std::optional<sys::Currency> MinimumWage() const;
    // Sets it (StoreMinimumWage) unless it is already the stored one; kept
    // or discarded with the rest of the year.
    void SetMinimumWage(sys::Currency amount);

    // Begins (when not yet) and prepares `year` with the working year's sets
    // carried over: the constants row (ID_KALEN = patternKey for a new one),
    // every ZUS and cost set of `workingYear` and every one its employees
    // use, copied once (found again by NextYearRec), the employees' rows of
    // the year re-linked to the copies, then the built-in values of the year.
    // False when the firm's assignment table is missing (the rest is
    // prepared, no employee re-linked).
    bool Prepare(
        int year, int workingYear, int patternKey, const PreparationProgress& progress = {});

    // Rolls back everything since Begin.
    void Discard();

    // Writes the year row (new mode, when the firm lacks the year) and, given
    // a pattern with days, the pattern and working days into the constants
    // row and the pattern's days of the year, then commits all. A failure rolls the save back,
    // keeps the preparation open and passes the error on.
    void Save(const NewYearSave& save);

private:
    void carryOver(
        const QString& setTable, const QString& assignmentField, int workingYear, bool relink);

    db::Session& session_;
    QString dictionary_;
    QString firm_;
    int year_ = 0;
    std::unique_ptr<db::Transaction> transaction_;
};
