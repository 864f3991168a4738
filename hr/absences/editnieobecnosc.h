#pragma once

#include "common/forms/baseforms.h"
#include "data/dm_proc.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <optional>

class FirmOptions;

// The rules of one absence part (F0011Y&D) that its editor applies, free of
// widgets so that the card, the browser and tests reach them directly.
namespace absencerules {

// Option string positions of OpcjeNieObecnosci, counted from 1.
constexpr int optBound = 1;
constexpr int optToCalculate = 3;
constexpr int optFirstDayChosen = 4;
constexpr int optFirstDayUnpaid = 5;
constexpr int optNoFirstDayRule = 6;

// The option string padded with '0' to its 255 characters, so that every
// position can be read and written.
QString fullOptions(const QString& options);
bool option(const QString& options, int position);
void setOption(QString& options, int position, bool on);

// The days of a part, both ends counted.
int partDays(const QDate& timeIn, const QDate& timeOut);

// The state of the box "Niepłatny pierwszy dzień choroby" after the
// first-day rule has run on `options`.
struct FirstDayBox {
    bool visible = true;
    bool enabled = false;
    bool checked = false;
};
// The first-day rule: from 2004 the rule is off for good (position 6 set,
// position 5 cleared); until then a sickness of category 1 or 2 shorter than
// 7 days has its first day unpaid unless the user chose otherwise
// (position 4).
FirstDayBox refreshFirstDay(
    QString& options, const QDate& timeIn, const QDate& timeOut, int typDnia, bool reasonEnabled);
// A click on the box: a ticked box makes the first day unpaid, a cleared one
// records the explicit choice of a paid first day.
void clickFirstDay(QString& options, bool ticked);

// The length of the averaging period for a part starting `timeIn`: up to
// 07-02-2005 the firm's choice of 6 or 12 months, from 08-02-2005 always 12.
// `stored` (SrLiczbaMiesiecy of an edited part) wins when above zero. 0 when
// there is no start date to decide by.
int averagingMonths(const QDate& timeIn, bool sixMonthsOption, int stored = 0);

// A month and year as one count of months, and back.
struct Month {
    int month = 0;
    int year = 0;
    bool isValid() const { return month >= 1 && month <= 12 && year > 0; }
    Month moved(int months) const;
    friend bool operator==(const Month&, const Month&) = default;
};
// The first month of an N-month period that ends in the month before `timeIn`.
Month periodStartFor(const QDate& timeIn, int months);
// "MARZEC/04"; empty for an invalid month.
QString monthText(const Month& month);

// An averaging period: its first month and its length.
struct AveragingPeriod {
    Month start;
    int months = 0;
};
// The period of the employee's part of category `typDnia` that ends the day
// before `timeIn` (a row of `absences`, F0011Y&D, whose filter is restored
// afterwards): an incapacity that goes on without a day's break keeps its
// base, also into a new year. Its length is the stored one, else the one its
// start date gives. None when there is no such part or it has no period.
std::optional<AveragingPeriod> adjoiningPeriod(
    db::Dataset& absences, int employee, const QDate& timeIn, int typDnia, bool sixMonthsOption);

// The first refusal of the editor's OK for these values, or none. The
// averaging period (start, months) must end before the month of `timeIn`;
// an unset start is not checked.
std::optional<QString> okRefusal(
    const QDate& timeIn, const QDate& timeOut, const Month& start, int months);

// The category-21 part (a one-day amount of a sickness starting that day):
// finds the same-day sickness among `absences` (F0011Y&D rows; their filter
// is restored afterwards) and fills the part's amount, average, counted days
// and, when `inserting`, its settlement month: the month after its day.
// Returns the refusal's text, or none when the part is filled or is of
// another kind.
std::optional<QString> applyCategory21(
    db::Dataset& part, db::Dataset& absences, const FirmOptions& options, bool inserting);

} // namespace absencerules

// The modal absence editor "Edycja nieobecności" of one part of F0011Y&D,
// either on the table tblNieobecnosci_ed (the caller filters and positions
// it) or on a one-row copy in mmdNieonecnosci_ed (UseMemoryCopy). The caller
// creates it, prepares one of its four modes (add, edit of a copy,
// continuation, settlement edit), shows it modally and frees it; only OK
// posts, Cancel leaves the part as it was. While it lives the data context
// is that of all absences; the caller's comes back when it goes.
class TfrmEditNieobecnosc : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditNieobecnosc(QWidget* owner = nullptr);
    ~TfrmEditNieobecnosc() override;

private:
    ScopedBrowseKind browseKind_; // before AbsenceLookup is taken

public:
    bool UseMemoryCopy = false;
    int AveragingMonths = -1;
    QString WorkOptions;

    db::TableDataset tblNieobecnosci_ed;
    db::MemoryDataset mmdNieonecnosci_ed; // no SredniaKwota, no DniPotracenia
    db::DataSource* dsrEditNieobecnosci;
    db::Dataset* AbsenceLookup = nullptr;

    ui::DbDateEdit* dbdOddnia;
    ui::DbDateEdit* dbdDodnia;
    ui::DbLookupComboBox* DBLookupComboBox4;
    ui::DbEdit* dbeOpis;
    ui::DbEdit* dbeKodRSA;
    ui::DbDateEdit* DBedDataDostZw;
    ui::DbEdit* dbeKodChor;
    QToolButton* spnSrOdDown;
    QToolButton* spnSrOdUp;
    QLabel* srodMiesiac;
    QLabel* lblSrMiesiacDo;
    QLineEdit* edMShift;
    QToolButton* spnMShiftDown; // hidden
    QToolButton* spnMShiftUp; // hidden
    QCheckBox* chboxNieplanyPierwszyDzien;
    QLabel* lblRozliczenie;
    QSpinBox* speMiesiacRozLicz;
    QSpinBox* speRokRozliczenia;

    TEditFormState PrepareAppend() override;
    TEditFormState PrepareEdit() override;
    void OpenAbsenceTable();
    void PrepareContinuation();
    void ApplyContinuation();
    void LockForSettlementEdit();
    void ShowSettlementPeriod();

    // The dataset the controls are bound to.
    db::Dataset& Record() const;
    // Changes the length of the averaging period to `months`, keeping its
    // last month; the start is written into the record, never posted.
    void SetAveragingMonths(int months);

    void FormShow();
    // Leaving a date field or changing the start date; `sender` is the date
    // field left, or null.
    void DateExit(QWidget* sender);
    void ReasonCloseUp();
    void DataDostZwChange();
    void chboxNieplanyPierwszyDzienClick();
    void SrOdSpin(int step);
    void MShiftSpin(int step);
    void edMShiftExit();
    void btnOKClick();
    void btnAnulujClick();

private:
    struct Continuation {
        QVariant employee, typDnia, typNb, opis, kodRsa, group, dateStart;
        QDate start;
    };
    Continuation ContinuationTemplate;
    QList<QLabel*> settlementLocked_; // labels dimmed by LockForSettlementEdit
    QList<QLabel*> category21Locked_; // labels of the fields category 21 disables
    QLabel* lblDataDostZw;
    QLabel* lblKodRSA;
    QLabel* lblKodChor;
    QLabel* lblSrednia;

    void editRecord();
    absencerules::Month averagingStart() const;
    void writeAveragingStart(const absencerules::Month& start);
    void ensureAveragingMonths();
    // The period a part being added starts with: that of the part it goes
    // on from without a break, else the months before its start.
    void proposeAveraging();
    void showAveraging();
    void refreshFirstDay();
    void enableForCategory();
};
