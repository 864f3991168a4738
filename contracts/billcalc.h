#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace db {
class Dataset;
class Session;
class TableDataset;
} // namespace db

// Positions of a bill's option string (its OpcjeZlec).
enum BillOption {
    boPrzelew = 21, // payout by bank transfer; mirrored into the contract's position 21
    boPrzelewLock = 22, // the transfer amount was typed and is kept
    boChorobowaLock = 23, // the sickness base was typed and is kept
    boKchNotCapped = 24, // '0': the collected health contribution is capped at the tax
    boDo200 = 32, // flat-taxed small income: no costs, no health deduction
};

// Positions of a contract's option string used by its bills.
enum ContractOption {
    coPrzelew = 21,
    coCykliczny = 31, // every bill takes CyklikaRachunku
    coFep = 32, // work in special conditions: FEP is charged
};

// One bill of a civil-law contract and its calculation: the state the bill
// editor keeps while it is open, without a widget, so that the editor window,
// the driver and batch runs compute the same amounts.
//
// `bills` is the bills edit table (FRach_YD) standing on the bill being
// prepared; `contract` the contract dataset standing on its contract. Both
// belong to the session through which the year-to-date sums and the person's
// settings are read, on the folders DictionaryDbPath and FirmDbPath. The tax
// rounding and the costs method are those of CurrentFirm and
// CurrentFirmOptions, which must exist.
class BillCalc {
public:
    BillCalc(db::Dataset& bills, db::Dataset& contract);
    ~BillCalc();
    BillCalc(const BillCalc&) = delete;
    BillCalc& operator=(const BillCalc&) = delete;

    // The editor's five option boxes. kchDoZaliczki is the health box
    // "pobierana do wysokości zaliczki na podatek", stored inverted at 24.
    struct Boxes {
        bool przelew = false;
        bool przelewLock = false;
        bool chorobowaLock = false;
        bool kchDoZaliczki = true;
        bool do200 = false;
    };
    Boxes boxes;

    // Set by the contract editor before PrepareAppend / PrepareEdit.
    sys::Currency BillsSum; // Przychod of the contract's bills as they were
    int LastBillNumber = 0; // highest NumerRachunku of the contract; 0 when none
    QString EditedBillNumber; // NumerRachunku of the bill to edit

    sys::Currency OpenedPrzychod() const { return openedPrzychod_; }
    sys::Currency PeriodicAmount() const { return periodicAmount_; }
    // The pension base accumulated before the bill (step 2), and the payer's
    // contributions P (step 4), neither stored.
    sys::Currency NarastEmerytRentowo() const { return narast_; }
    sys::Currency SkladkaPracodawcy() const { return payer_; }

    // Appends the new bill to `bills` and fills it; raises "Proszę o wybranie
    // pracownika do umowy" (nothing appended) when the contract has no
    // contractor, and "Nieznany typ Umowy-Zlecenie" for a type outside 0..12.
    void PrepareAppend();
    // Finds the bill EditedBillNumber of the contract and puts it into edit
    // state; false, with nothing changed, when it is gone.
    bool PrepareEdit();
    // Copies the rates of a ZUS rate set (d0012 row Id) into the new bill as
    // the contract editor presets them: the six contribution rates for
    // working years after 1998, FP and FGŚP always. False when there is no
    // such set.
    bool PresetRates(int rateSetId);
    // The rate set chosen in the editor's list: all nine rates and the bill
    // year's health rate, then the bill is recalculated.
    bool ChooseRateSet(int rateSetId);

    // Steps 1 to 10; KeepCosts skips step 5.
    void Recalculate(bool KeepCosts);
    // Steps 6 to 10.
    void RecalculateTax();
    // Step 10.
    void CalcPayout();
    // Step 2.
    void CalcZusBases();
    // Step 3.
    bool IsFpFgspExempt();
    // The sum Costs50Sum of step 5, computed once per bill date.
    sys::Currency CalcCosts50Used();
    // The standard costs of type 8; nullopt when the person has no settings
    // row for the bill's year (the costs then stay as they were).
    std::optional<sys::Currency> EmployeeCosts();
    int BillYear() const;
    void LoadOptions();
    void StoreOptions();
    void SetPeriodicAmount(sys::Currency Amount);
    // Step 11, for bills from 2017 on; true when a top-up above 0 is due.
    bool CalcTopUp();

    // The ZUS subjection chosen (0 not subject, 1 and 2 subject): stores it,
    // zeroes ZUS when not subject and recalculates keeping, then not keeping,
    // the costs.
    void SetZusType(int type);
    // The bill's date changed: forgets the year-to-date sums.
    void DateChanged();
    // The tax rate typed by the user.
    void SetTaxRate(double rate);
    // The costs typed by the user; a change of more than 0.0001 from
    // `entered` locks them (CzyKosztZReki) and recalculates.
    void CostsTyped(double entered);
    // "Dopisz do przychodu": adds the top-up to the income (from 2017).
    void AddTopUpToIncome();
    // The hourly rate of the working year's constants, from 2017.
    void FillMinimumRate();

    // Whether the bill's income brings the contract's bills above its value
    // (a contract of value 0 never refuses), and the message that says so.
    bool IncomeExceedsContract() const;
    QString IncomeExceedsMessage() const;

    // A negative income, which no calculation and no save accepts.
    std::optional<QString> NegativeIncome() const;
    // A contribution or tax rate of the bill outside 0 to 100 %, which no
    // calculation and no save accepts.
    std::optional<QString> RateOutOfRange() const;
    // A bill date missing or outside the contract's period (DataOd to
    // DataDo, either end open when empty), which the save refuses.
    std::optional<QString> DateOutsideContract() const;
    // A bill liable to ZUS of a person not exempt from the Labour Fund whose
    // year has no minimum wage of its own: the fund's threshold is unknown,
    // so no calculation and no save accepts it.
    std::optional<QString> MissingMinimumWage();
    // A bill dated from 2019 on, not subject to ZUS, of a contract of work
    // (types 0 to 8) with a person who is the firm's employee in the bill's
    // month (by the card: employed, hired by the month's end and not
    // released before its start, an empty date leaving that end open): such
    // a contract is insured with the employment, the Labour Fund included.
    // The warning that says so; nullopt otherwise. It refuses nothing.
    std::optional<QString> EmployeeNotInsured();

    // "&Zatwierdź": false when the income exceeds the contract (nothing
    // saved); a negative income, a rate out of range, a date outside the
    // contract or a missing minimum wage throws its message; otherwise posts the changes (empty VAT
    // and deductions as 0) and, in the same transaction, the Labour Fund of
    // the person's other titles of the month when the bill moved the month
    // across the minimum wage.
    bool Save();

    // The default tax rate of the contract's type in `year`.
    double TaxRateOfType(int year);
    // The constants row of a year (d0013); nullopt when the year has none.
    const std::optional<QVariantMap>& Constants(int year);

private:
    db::Session& session() const;
    int person() const;
    int contractType() const;
    QDate billDate() const;
    double constant(int year, const char* name);
    double requiredConstant(int year, const char* name);
    sys::Currency sumBills(const char* column);
    sys::Currency sumPayrollRows(const char* column);
    void calcContributions(bool exempt);
    // The month whose titles the Labour Fund sums: the bill's, or the working
    // month while the bill has no date.
    QDate labourFundMonth() const;
    // The minimum wage in force in that month; nullopt when its year has none
    // of its own.
    std::optional<sys::Currency> yearMinimumWage() const;
    // The Labour Fund is due on the bill: its base with the person's other
    // titles of the bill's month reaches the minimum wage in force then.
    // Raises MissingMinimumWage's message when the year has none.
    bool labourFundDue();
    void calcCosts();
    void calcIncomeAndTax();
    QString normalizedOptions() const;
    void ensureEditing();

    db::Dataset& bills_;
    db::Dataset& contract_;
    std::unique_ptr<db::TableDataset> taxScale_;
    sys::Currency openedPrzychod_;
    sys::Currency periodicAmount_;
    sys::Currency narast_;
    sys::Currency payer_;
    std::optional<sys::Currency> zusBaseSumBills_;
    std::optional<sys::Currency> zusBaseSumRows_;
    std::optional<sys::Currency> costs50Sum_;
    QHash<int, std::optional<QVariantMap>> constants_;
};
