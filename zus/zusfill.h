#pragma once

#include "common/globvar.h"
#include "hr/findperson.h"
#include "platform/sys/currency.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>
#include <vector>

struct QvFirmData;
struct FirmOptions;
namespace db {
class Bookmark;
class Dataset;
} // namespace db

// The filling of ZUS documents from the registers, without widgets: the
// picker hands its datasets to these routines through ZusPickerFiller, a
// test or a batch run calls them directly.

// The fraction of a work-time dictionary row (d0018Y&D).
struct ZusWorkTime {
    int licznik = 0;
    int mianownik = 0;
};

// The document code a registration mode writes (ZUA 1, ZZA 2, ZCNA 4, ZCZA 5,
// ZWUA 6); nullopt for any other mode.
std::optional<int> ZusRegistrationCode(TFindPersonMode mode);

// Fills the current row of `doc` (in insert or edit state) from the employee
// row `person`, the payer `firm`, the filling date and the employee's
// work-time fraction. A work time that the dictionary does not hold leaves
// both work-time columns empty. A non-numeric document kind of the firm or
// disability code of the employee leaves its column as it was.
void FillZgloszenieFromPerson(db::Dataset& doc, const db::Dataset& person, TFindPersonMode mode,
    const QvFirmData& firm, const QDateTime& fillingDate, std::optional<ZusWorkTime> workTime);

// The work-time fraction of dictionary row `id`, read from `dictionary`
// without moving it; nullopt when no row has that ID.
std::optional<ZusWorkTime> ZusFindWorkTime(db::Dataset& dictionary, const QVariant& id);

// What the registration editors hand to the picker: its "&Wybierz" fills
// the appended registration from the chosen employee (CurrentFirm,
// ZgloszenieDate and DM1's work-time dictionary).
class ZusRegistrationFiller : public ZusDocumentTarget {
public:
    void FillZgloszenieFromPerson(TfrmFindPerson& picker) override;
    // The registration editors open the picker with single selection and
    // offer no group registration, so no row can be marked there; nor do
    // they open it in a report mode.
    void AddZgloszeniaGroup(TfrmFindPerson&) override { }
    void AddRaportyGroup(TfrmFindPerson&) override { }
};

// ---- report persons ----

// One wage-component definition of the RNA persons: which payroll amounts
// make the component and its two-character code.
struct ZusRnaComponent {
    bool placaZas = false;
    bool premia = false;
    bool dodatekZP = false;
    bool dodatekZ = false;
    bool wynUrlop = false;
    bool wynEkwi = false;
    QString kod;
};

// What the report run reads of the firm options. The options hold no
// wage-component definitions, so the program's RNA persons get no groups.
struct ZusReportOptions {
    bool kwotaNaleznaKasyChorych = false;
    bool platnikZUSKCHPodst = false;
    std::vector<ZusRnaComponent> rna;

    static ZusReportOptions fromFirm(const FirmOptions& options);
};

// A row of a page that made no person row, for the list shown at the end.
struct ZusSkippedRow {
    QString page;
    QString person;
    QString reason;
};

// The person rows of a report (its DocDataSet, filtered to the report) made
// from the picker's pages. Every row is written in a savepoint of the
// caller's transaction; a row that fails is cancelled and listed, and the
// run goes on.
class ZusReportRun {
public:
    ZusReportRun(db::Dataset& doc, TFindPersonMode mode, const QvFirmData& firm,
        ZusReportOptions options, db::Dataset* workTimes);

    // A new person row from an employee, with the amounts of his first row
    // in `payroll` (none when it is nullptr or closed).
    void FillRaportFromPerson(const db::Dataset& person, db::Dataset* payroll);
    // Adds a payroll row into its person's row, made when the report has
    // none; false (nothing written) when the employee is not in `persons`.
    bool FillRaportFromEtat(const db::Dataset& payrollRow, db::Dataset& persons);

    // Adds a bill into its contractor's row, made when the report has none;
    // false with `reason` when its contract or contractor is missing.
    bool FillRaportFromRachunek(
        const db::Dataset& bill, db::Dataset& contracts, db::Dataset& persons, QString& reason);
    // A new row of an owner paying his own contributions, on the minimum
    // bases (TypPodstawy 0) or his own (1, from `ownBases`); false with
    // `reason` when the rates of his set are missing for the working year.
    bool FillRaportFromWlasciciel(const db::Dataset& owner, db::Dataset* ownBases,
        db::Dataset* minimumBases, db::Dataset* rates, const sys::Currency& healthRate,
        QString& reason);
    // An RSA row of an absence (into the pending row when there is one);
    // false with `reason` when the employee is missing or the period is not
    // whole.
    bool FillRaportFromNieobecnosc(
        const db::Dataset& absence, db::Dataset& persons, bool upTo20, QString& reason);

    // Visits the marked rows of `page`; `fill` writes the person row of the
    // current one (false: skip it, with `reason`), which is then posted.
    void RunPage(db::Dataset& page, const QList<db::Bookmark>& marked, const QString& pageName,
        const std::function<bool(QString& reason)>& fill, const std::function<QString()>& who);

    // Called after every posted row.
    std::function<void()> onStep;
    std::vector<ZusSkippedRow> Skipped;

private:
    void writeIdentification(
        const db::Dataset& person, const QString& personType = QStringLiteral("P"));
    void writeTotal();
    void addPayroll(const db::Dataset& payrollRow, bool replaceAmounts);
    void writeRnaComponents(const db::Dataset& payrollRow, const db::Dataset& person);
    void editOrAppend();

    db::Dataset& doc_;
    TFindPersonMode mode_;
    const QvFirmData& firm_;
    ZusReportOptions options_;
    db::Dataset* workTimes_;
};

// What the report person editors hand to the picker: its "&Wybierz" runs
// the pages "Pracownicy" and "Dok. Etatowe" in one transaction with the
// progress window, and lists at the end the rows that made no person row.
class ZusReportFiller : public ZusDocumentTarget {
public:
    // Only the report modes reach the picker from a report.
    void FillZgloszenieFromPerson(TfrmFindPerson&) override { }
    void AddZgloszeniaGroup(TfrmFindPerson&) override { }
    void AddRaportyGroup(TfrmFindPerson& picker) override;
};
