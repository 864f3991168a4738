/*
 * Computes one contractor's bill inside its own row: each step reads the fields the step before it
 * wrote, so the order is fixed. Recalculate runs bases, contributions, costs, income with tax, and
 * payout, while RecalculateTax repeats the last two. PrepareAppend or PrepareEdit sets up the row,
 * and the boxes steer the later steps. The year-to-date sums are cached, so DateChanged has to run
 * when the bill, its person or its date changes. Save checks the row, stores the options and posts
 * it in one transaction with the Labour Fund settlement of the month.
 */
#include "contracts/billcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/wartosciroku.h"
#include "contracts/zlecenie.h"
#include "data/funduszpracy.h"
#include "hr/opcje.h"
#include "platform/db/dataset.h"
#include "platform/db/engine.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/days.h"
#include "platform/sys/formats.h"

#include <algorithm>
#include <cmath>

using sys::Currency;

namespace {

// First day from which the pension and disability base is capped by the
// contributions of the year, FP and FGŚP are waived for older contractors,
// FEP is charged, the 50 % costs are capped, and the minimum hourly rate
// applies.
const QDate FpFgspExemptionStart(2009, 7, 1);
const QDate FepStart(2010, 1, 1);
const QDate MinimumRateStart(2017, 1, 1);
// The bills the insurance of a contract with the firm's own employee is told
// for: from 2019, the last year whose law the program carries.
constexpr int OwnEmployeeRuleFrom = 2019;
// Health contribution split into collected and deductible parts from this year.
constexpr int HealthSplitYear = 2003;

// The value is narrowed to double before rounding. Contributions use this function, while costs,
// income and the tax before deductions go through amt0 and amt2, which call RoundAmount instead.
Currency dec2(long double x)
{
    return Currency::fromLongDouble(RoundToDecimals(2, double(x)));
}

Currency amt0(long double x)
{
    return Currency::fromDouble(RoundAmount(0, double(x)));
}

Currency amt2(long double x)
{
    return Currency::fromDouble(RoundAmount(2, double(x)));
}

// Amount × rate / 100 in extended precision, as the rates are percentages.
long double percent(Currency amount, double rate)
{
    return amount.toLongDouble() * rate / 100.0L;
}

Currency cur(const db::Dataset& ds, const char* name)
{
    return ds.fieldByName(QLatin1String(name)).asCurrency();
}

double flt(const db::Dataset& ds, const char* name)
{
    return ds.fieldByName(QLatin1String(name)).asFloat();
}

bool isNull(const db::Dataset& ds, const char* name)
{
    return ds.fieldByName(QLatin1String(name)).isNull();
}

void setCur(db::Dataset& ds, const char* name, Currency value)
{
    ds.fieldByName(QLatin1String(name)).setAsCurrency(value);
}

void clearField(db::Dataset& ds, const char* name)
{
    ds.fieldByName(QLatin1String(name)).clear();
}

QVariant readValue(const db::engine::Statement& statement, int column)
{
    // Blob and Null both end as an invalid QVariant. A NULL column therefore still has its name in
    // the row map, and requiredConstant recognises it with isNull().
    switch (statement.columnKind(column)) {
    case db::engine::ValueKind::Integer:
        return statement.columnInteger(column);
    case db::engine::ValueKind::Float:
        return statement.columnFloat(column);
    case db::engine::ValueKind::Text:
        return statement.columnText(column);
    case db::engine::ValueKind::Blob:
    case db::engine::ValueKind::Null:
        break;
    }
    return {};
}

// The first row of a query as column name -> value; nullopt when none.
std::optional<QVariantMap> firstRow(
    db::Session& session, const QString& sql, const QVariantMap& params, const QString& folder)
{
    // The statement belongs to the session's cache and outlives this call, so the values are
    // copied into the map before it is reset.
    db::engine::Statement& statement = session.cachedStatement(session.resolveSql(sql, folder));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        db::bindValue(statement, statement.parameterIndex(QLatin1Char(':') + it.key()), it.value());
    std::optional<QVariantMap> row;
    if (statement.step()) {
        row.emplace();
        for (int column = 0; column < statement.columnCount(); ++column)
            row->insert(statement.columnName(column), readValue(statement, column));
    }
    // Without the reset and the clearing of the bindings, the next user of the same cached
    // statement would find this call's position and parameters.
    statement.reset();
    statement.clearBindings();
    return row;
}

// A sum of money columns read exactly: each stored value is a whole number of
// ten-thousandths, so the sum is taken over those.
Currency exactSum(db::Session& session, const QString& sql, const QVariantMap& params)
{
    // The queries multiply by 10000 and round before they sum, and fromRaw takes that whole number
    // back. Bills of 100.10 and 0.25 give 1001000 + 2500 = 1003500, which is 100.35.
    return Currency::fromRaw(session.scalar(sql, params, FirmDbPath).toLongLong());
}

} // namespace

BillCalc::BillCalc(db::Dataset& bills, db::Dataset& contract)
    : bills_(bills)
    , contract_(contract)
    , taxScale_(std::make_unique<db::TableDataset>())
{
    // The bills dataset must have its session by now, because the tax scale table shares it.
    // calcCosts hands this table to GetKoszty50Limit.
    taxScale_->setSession(bills.session());
    taxScale_->setFolder(DictionaryDbPath);
    taxScale_->setTableName(QStringLiteral("d0014Y&D"));
}

// Defined here, where TableDataset is a complete type, which unique_ptr needs to delete it.
BillCalc::~BillCalc() = default;

db::Session& BillCalc::session() const
{
    return *bills_.session();
}

int BillCalc::person() const
{
    return bills_.fieldByName(QStringLiteral("Pracownik")).asInteger();
}

int BillCalc::contractType() const
{
    return contract_.fieldByName(QStringLiteral("TypUmowy")).asInteger();
}

QDate BillCalc::billDate() const
{
    return bills_.fieldByName(QStringLiteral("DataRachunku")).asDate();
}

int BillCalc::BillYear() const
{
    // A row without a valid date falls back to the working year, so the constants can still be
    // looked up while the date field is empty.
    const QDate date = billDate();
    return date.isValid() ? date.year() : A_Rok;
}

const std::optional<QVariantMap>& BillCalc::Constants(int year)
{
    // A year without a row is cached as nullopt too, so it is queried once. DateChanged leaves
    // this cache alone, as its entries are keyed by year and do not depend on the bill.
    auto it = constants_.find(year);
    if (it == constants_.end())
        it = constants_.insert(year,
            firstRow(session(), QStringLiteral("SELECT * FROM \"d0013Y&D\" WHERE Rok = :aRok"),
                {{QStringLiteral("aRok"), year}}, DictionaryDbPath));
    return *it;
}

// A constant of the year; 0 when the year has no constants row or the value is empty.
double BillCalc::constant(int year, const char* name)
{
    const std::optional<QVariantMap>& row = Constants(year);
    return row ? row->value(QLatin1String(name)).toDouble() : 0.0;
}

// A constant the bill cannot be computed without: a year without it stops
// the calculation with a message rather than compute with 0.
double BillCalc::requiredConstant(int year, const char* name)
{
    const std::optional<QVariantMap>& row = Constants(year);
    if (!row)
        RaiseError(BrakDanychStalychRoku(year));
    // A column missing from the row and a column holding NULL both give a null value here, so
    // either one stops the calculation.
    const QVariant value = row->value(QLatin1String(name));
    if (value.isNull())
        RaiseError(BrakWartosciStalejRoku(QLatin1String(name), year));
    return value.toDouble();
}

double BillCalc::TaxRateOfType(int year)
{
    // Types 9 to 12 have a flat rate each and types 0 to 8 share the advance rate of contracts. A
    // type outside 0 to 12 raises an error, whereas a year without constants gives a rate of 0.
    const int type = contractType();
    switch (type) {
    case 9:
        return constant(year, "PodatZryczSwidczenia");
    case 10:
        return constant(year, "PodatZryczOsZagraniczne");
    case 11:
        return constant(year, "PodatZryczDywidendy");
    case 12:
        return constant(year, "PodatZryczInne");
    default:
        if (type >= 0 && type <= 8)
            return constant(year, "ZaliczkaPodZleceniowy");
    }
    RaiseError(QStringLiteral("Nieznany typ Umowy-Zlecenie"));
}

void BillCalc::SetPeriodicAmount(Currency Amount)
{
    // A negative amount becomes 0, so the periodic income that PrepareAppend writes is never below
    // zero.
    periodicAmount_ = Amount > Currency() ? Amount : Currency();
}

void BillCalc::DateChanged()
{
    // These sums depend on the person, the bill's Id and its date. narast_ needs no reset, because
    // CalcZusBases builds it anew from them before using it.
    zusBaseSumBills_.reset();
    zusBaseSumRows_.reset();
    costs50Sum_.reset();
}

// ---- year-to-date sums ----

// Over the person's other bills dated from 1 January of the bill's year
// through its date. A bill not yet posted has no Id: all the person's bills
// are "other".
Currency BillCalc::sumBills(const char* column)
{
    const QDate date = billDate();
    // A new bill has a null Id, and in SQL "Id <> NULL" is true for no row. The separate IS NULL
    // test in the query keeps the other bills in the sum in that case.
    const QVariant id = bills_.fieldByName(QStringLiteral("Id")).value();
    return exactSum(session(),
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(\"%1\" * 10000) AS INTEGER)), 0) "
                       "FROM \"FRach_YD\" WHERE Pracownik = :aPracownik "
                       "AND (:aId IS NULL OR Id <> :aId) "
                       "AND DataRachunku BETWEEN :aOd AND :aDo")
            .arg(QLatin1String(column)),
        {{QStringLiteral("aPracownik"), person()},
            {QStringLiteral("aId"), id.isNull() ? QVariant() : id},
            {QStringLiteral("aOd"), QDate(BillYear(), 1, 1)}, {QStringLiteral("aDo"), date}});
}

// Over the person's payroll rows of every month that has a payroll list
// issued from 1 January through the bill's date. A month with several lists
// counts its rows once.
Currency BillCalc::sumPayrollRows(const char* column)
{
    // The issue date of the list decides, not the month of the row. For a bill of 15 March 2020, a
    // December 2019 row whose list was issued on 10 January 2020 counts, and a March row whose
    // list is issued on 31 March does not. EXISTS is used because a join would repeat the row for
    // each list of its month.
    return exactSum(session(),
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(r.\"%1\" * 10000) AS INTEGER)), 0) "
                       "FROM \"f0001Y&D\" r WHERE r.Pracownik = :aPracownik AND EXISTS "
                       "(SELECT 1 FROM \"f0012Y&D\" l WHERE l.Rok = r.Rok "
                       "AND l.Miesiac = r.Miesiac AND l.DataWystawienia BETWEEN :aOd AND :aDo)")
            .arg(QLatin1String(column)),
        {{QStringLiteral("aPracownik"), person()}, {QStringLiteral("aOd"), QDate(BillYear(), 1, 1)},
            {QStringLiteral("aDo"), billDate()}});
}

// Derives the three contribution bases from the income and must run before calcContributions,
// which multiplies them by the rates. The pension and disability base is limited by the yearly
// cap, while the sickness and accident bases take the whole income. With chorobowaLock set, the
// sickness base in the row is left as it is.
void BillCalc::CalcZusBases()
{
    const int zusType = bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger();
    const bool sicknessLocked = boxes.chorobowaLock;
    if (zusType == 0) {
        setCur(bills_, "PrzychodEmerytRentowo", Currency());
        setCur(bills_, "ZUSNaWypadkowe", Currency());
        if (!sicknessLocked)
            setCur(bills_, "ZUSNaChorobowe", Currency());
        return;
    }
    if (!zusBaseSumBills_)
        zusBaseSumBills_ = sumBills("PrzychodEmerytRentowo");
    if (!zusBaseSumRows_)
        zusBaseSumRows_ = sumPayrollRows("PrzychodZUSEmer");
    // Assigned, not added to, so repeated recalculations do not pile up the sums of the year. The
    // carried amount below is then added once per call.
    narast_ = *zusBaseSumBills_ + *zusBaseSumRows_;
    const QVariant carried = session().scalar(
        QStringLiteral("SELECT KwotaEmerNarast FROM \"f0023Y&D\" "
                       "WHERE ID_Pracownika = :aPracownik AND Rok = :aRok"),
        {{QStringLiteral("aPracownik"), person()}, {QStringLiteral("aRok"), A_Rok}}, FirmDbPath);
    if (!carried.isNull())
        narast_ += Currency::fromDouble(carried.toDouble());

    const Currency przychod = cur(bills_, "Przychod");
    // The yearly cap is the one of the bill's own year, not the working year's.
    const Currency cap = Currency::fromDouble(requiredConstant(BillYear(), "Kwota30Ub"));
    // With a cap of 100000 and 97000 already used, the room is 3000, so an income of 5000 gives a
    // base of 3000. With 101000 used the difference is negative, and the room becomes 0 instead of
    // a negative base.
    const Currency room = std::max(cap - narast_, Currency());
    setCur(bills_, "PrzychodEmerytRentowo", std::min(room, przychod));
    if (!sicknessLocked)
        setCur(bills_, "ZUSNaChorobowe", przychod);
    setCur(bills_, "ZUSNaWypadkowe", przychod);
}

bool BillCalc::IsFpFgspExempt()
{
    const QDate date = billDate();
    if (!date.isValid() || date < FpFgspExemptionStart)
        return false;
    const std::optional<QVariantMap> employee = firstRow(session(),
        QStringLiteral("SELECT Plec, DataUrodzenia FROM \"f0003Y&D\" WHERE Id = :aId"),
        {{QStringLiteral("aId"), person()}}, FirmDbPath);
    if (!employee)
        return false;
    // Without a birth date the age is unknown, and the exemption is never assumed.
    const QDate birth = QDate::fromString(
        employee->value(QStringLiteral("DataUrodzenia")).toString(), Qt::ISODate);
    if (!birth.isValid())
        return false;
    // Age is taken on the first day of the bill's month, so a birthday in the middle of the month
    // counts from the following month.
    const QDate monthStart(date.year(), date.month(), 1);
    // Age as the count of days lived, read as a serial day: its year less 1900.
    const int days = sys::toSerial(monthStart) - sys::toSerial(birth) + 1;
    const int age = sys::dateFromSerial(days).year() - 1900;
    // A nonzero Plec selects the threshold of 60 years and zero the one of 55.
    const bool man = employee->value(QStringLiteral("Plec")).toInt() != 0;
    return man ? age >= 60 : age >= 55;
}

Currency BillCalc::CalcCosts50Used()
{
    // The two queries run once and the sum is kept until DateChanged, so recalculating after other
    // edits does not repeat them.
    if (!costs50Sum_)
        costs50Sum_ = sumBills("Koszty") + sumPayrollRows("KosztyUzysku50%");
    return *costs50Sum_;
}

std::optional<Currency> BillCalc::EmployeeCosts()
{
    const QVariant costsId
        = session().scalar(QStringLiteral("SELECT ID_Koszty FROM \"f0023Y&D\" "
                                          "WHERE ID_Pracownika = :aPracownik AND Rok = :aRok"),
            {{QStringLiteral("aPracownik"), person()}, {QStringLiteral("aRok"), BillYear()}},
            FirmDbPath);
    // nullopt and 0 mean different things to calcCosts: nullopt leaves the costs in the row as
    // they are, while 0 overwrites them. A person who has a costs entry whose amount is empty or
    // not found gets 0.
    if (!costsId.isValid())
        return std::nullopt;
    const QVariant costs = session().scalar(
        QStringLiteral("SELECT KosztyUzyskania FROM \"d0006Y&D\" WHERE Id = :aId AND Rok = :aRok"),
        {{QStringLiteral("aId"), costsId}, {QStringLiteral("aRok"), A_Rok}}, DictionaryDbPath);
    return costs.isNull() ? Currency() : Currency::fromDouble(costs.toDouble());
}

// ---- the calculation ----

void BillCalc::calcContributions(bool exempt)
{
    static const char* const amounts[] = {"KwotaEmerPrac", "KwotaRentPrac", "KwotaChroPrac",
        "KwotaEmerPracod", "KwotaRentPracod", "KwotaWypadPracod", "KwotaFP", "KwotaFG", "KwotaFEP"};
    // Type 0 means no contributions. Every amount is written as zero, because values left from an
    // earlier type would still enter the costs, the tax and the payout.
    if (bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() == 0) {
        for (const char* name : amounts)
            setCur(bills_, name, Currency());
        bills_.fieldByName(QStringLiteral("SkladkaZUS")).setAsFloat(0);
        payer_ = Currency();
        setCur(bills_, "SumaZUS", Currency());
        return;
    }
    // Whether the Labour Fund is due is asked first: a year without its
    // minimum wage refuses the calculation before any amount is written, so
    // that the tab shows the bill's contributions as they stand, with their
    // sum.
    const bool fpDue = !exempt && labourFundDue();
    // These bases were written by CalcZusBases just before, so the pension base is already capped
    // here.
    const Currency base = cur(bills_, "PrzychodEmerytRentowo");
    const Currency sickness = cur(bills_, "ZUSNaChorobowe");
    const Currency accident = cur(bills_, "ZUSNaWypadkowe");
    const Currency przychod = cur(bills_, "Przychod");
    // Each contribution is rounded on its own before the summing, so the totals match the amounts
    // stored in the row. A base of 3000 at 9.76 % gives 292.80, and at 1.5 % it gives 45.00.
    const Currency emer = dec2(percent(base, flt(bills_, "StopaEmerPrac")));
    const Currency rent = dec2(percent(base, flt(bills_, "StopaRentPrac")));
    const Currency chor = dec2(percent(sickness, flt(bills_, "StopaChorPrac")));
    const Currency emerP = dec2(percent(base, flt(bills_, "StopaEmerPracod")));
    const Currency rentP = dec2(percent(base, flt(bills_, "StopaRentPracod")));
    const Currency wypadP = dec2(percent(accident, flt(bills_, "StopaWypadPracod")));
    setCur(bills_, "KwotaEmerPrac", emer);
    setCur(bills_, "KwotaRentPrac", rent);
    setCur(bills_, "KwotaChroPrac", chor);
    setCur(bills_, "KwotaEmerPracod", emerP);
    setCur(bills_, "KwotaRentPracod", rentP);
    setCur(bills_, "KwotaWypadPracod", wypadP);
    // The contractor's share alone goes to SkladkaZUS. calcCosts and calcIncomeAndTax deduct it
    // from the income, and CalcPayout takes it off the payout.
    const Currency skladka = dec2((emer + rent + chor).toLongDouble());
    bills_.fieldByName(QStringLiteral("SkladkaZUS")).setAsFloat(skladka.toDouble());
    // The payer's share covers pension, disability and accident. FP, FGŚP and FEP are not part of
    // it and join it in SumaZUS.
    payer_ = dec2((emerP + rentP + wypadP).toLongDouble());
    // FP and FGŚP take the whole income, not the capped base; FP only where
    // the month's base over the person's titles reaches the minimum wage.
    const Currency fp = fpDue ? dec2(percent(przychod, flt(bills_, "StopaFP"))) : Currency();
    const Currency fg = exempt ? Currency() : dec2(percent(przychod, flt(bills_, "StopaFG")));
    const QDate date = billDate();
    // FEP depends on the bill's date and on an option of the contract, not of the bill. The
    // exemption from FP and FGŚP does not touch it.
    const bool fepDue = date.isValid() && date >= FepStart
        && OptionSet(contract_.fieldByName(QStringLiteral("OpcjeZlec")).asString(), coFep);
    const Currency fep = fepDue ? dec2(percent(przychod, flt(bills_, "StopaFEP"))) : Currency();
    setCur(bills_, "KwotaFP", fp);
    setCur(bills_, "KwotaFG", fg);
    setCur(bills_, "KwotaFEP", fep);
    setCur(bills_, "SumaZUS", skladka + payer_ + fp + fg + fep);
}

QDate BillCalc::labourFundMonth() const
{
    // A_Miesiac is clamped because a month outside 1 to 12 would make an invalid date: 0 becomes
    // January and 13 becomes December.
    const QDate date = billDate();
    return date.isValid() ? QDate(date.year(), date.month(), 1)
                          : QDate(A_Rok, std::clamp(A_Miesiac, 1, 12), 1);
}

std::optional<Currency> BillCalc::yearMinimumWage() const
{
    return WynagrodzenieMinimalneRoku(session(), labourFundMonth());
}

std::optional<QString> BillCalc::MissingMinimumWage()
{
    // The wage is not needed for an uninsured bill or an exempt contractor. These are the cases in
    // which calcContributions does not call labourFundDue, so Save refuses a bill exactly where
    // the calculation would.
    if (bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() == 0 || IsFpFgspExempt()
        || yearMinimumWage())
        return std::nullopt;
    return BrakWynagrodzeniaMinimalnegoRoku(labourFundMonth().year());
}

// Builds a warning text for an uninsured bill of someone employed by the firm during the bill's
// month. It raises nothing and changes no field; what to do with the text is up to the caller.
std::optional<QString> BillCalc::EmployeeNotInsured()
{
    const QDate date = billDate();
    if (!date.isValid() || date.year() < OwnEmployeeRuleFrom
        || bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() != 0
        || contractType() >= TypSwiadczenia)
        return std::nullopt;
    const std::optional<QVariantMap> card = firstRow(session(),
        QStringLiteral("SELECT Etat, DataZatrudnienia, DataZwolnienia, ImiePierwsze, Nazwisko "
                       "FROM \"f0003Y&D\" WHERE Id = :aId"),
        {{QStringLiteral("aId"), person()}}, FirmDbPath);
    if (!card || card->value(QStringLiteral("Etat")).toInt() == 0)
        return std::nullopt;
    const auto day = [&card](const char* column) {
        return QDate::fromString(card->value(QLatin1String(column)).toString(), Qt::ISODate);
    };
    const QDate first(date.year(), date.month(), 1);
    const QDate hired = day("DataZatrudnienia");
    const QDate released = day("DataZwolnienia");
    // Employment touching any day of the month counts, and a missing date leaves that side open.
    // For a bill of March 2019, hiring on 31 March still counts and on 1 April does not; release
    // on 1 March counts and on 28 February does not.
    if ((hired.isValid() && hired > first.addMonths(1).addDays(-1))
        || (released.isValid() && released < first))
        return std::nullopt;
    const QString who = (card->value(QStringLiteral("ImiePierwsze")).toString() + QLatin1Char(' ')
        + card->value(QStringLiteral("Nazwisko")).toString())
                            .trimmed();
    return QStringLiteral("Uwaga! %1 jest w miesiącu rachunku (%2) pracownikiem firmy. Umowa z "
                          "własnym pracownikiem podlega składkom ZUS razem z umową o pracę, "
                          "z Funduszem Pracy, a rachunek zapisano ze składką ZUS „Nie podlega”. "
                          "Składki nalicza wybór „Wartość umowy” na zakładce „ZUS”.")
        .arg(who, sys::formatDate(date, QStringLiteral("mm/yyyy")));
}

// Adds this bill's accident base to the person's other bases of the month and compares the sum
// with the minimum wage. CalcZusBases has to run first, as ZUSNaWypadkowe is read from the row.
bool BillCalc::labourFundDue()
{
    const std::optional<Currency> minimum = yearMinimumWage();
    if (!minimum)
        RaiseError(BrakWynagrodzeniaMinimalnegoRoku(labourFundMonth().year()));
    // The stored copy of this bill is left out by its Id, since its current base is added from the
    // row below. Counting both would double it. A new bill has no Id and no stored copy.
    const QVariant id = bills_.fieldByName(QStringLiteral("Id")).value();
    const Currency others = PodstawaFunduszuPracy(session(), person(), labourFundMonth(),
        {std::nullopt, id.isNull() ? std::nullopt : std::optional<int>(id.toInt())});
    return FunduszPracyNalezny(cur(bills_, "ZUSNaWypadkowe") + others, *minimum);
}

// A database error while the costs are read stops the calculation: no bill
// is stored with costs that were not computed.
void BillCalc::calcCosts()
{
    // Costs entered by hand win over every rule below, including those that would set zero.
    if (bills_.fieldByName(QStringLiteral("CzyKosztZReki")).asBoolean())
        return;
    const int type = contractType();
    const int year = BillYear();
    // These contract types have no costs, so an amount left from another type is overwritten with
    // zero.
    if (type == 6 || type == 7 || (type >= 9 && type <= 12)) {
        setCur(bills_, "Koszty", Currency());
        return;
    }
    // Type 8 takes the amount of the person's costs entry instead of a percentage of the income.
    if (type == 8) {
        if (boxes.do200) {
            setCur(bills_, "Koszty", Currency());
            return;
        }
        if (const std::optional<Currency> costs = EmployeeCosts())
            setCur(bills_, "Koszty", *costs);
        return;
    }
    if (type < 0 || type > 5)
        return;
    // With do200 set the tax is counted from the whole income, so the costs are zero here as well.
    if (boxes.do200) {
        setCur(bills_, "Koszty", Currency());
        return;
    }
    // Without the year's constants the percentage is unknown: the costs stay.
    if (!Constants(year))
        return;
    static const char* const percentages[] = {"KosztyZlecenie", "KosztyArtystyczna",
        "KosztySpoleczna", "KosztyBieglych", "KosztyUdzialy", "KosztyPrawaAut"};
    // The contract type is the index into the table, which the range test above limits to 0 to 5.
    const double p = constant(year, percentages[type]);
    const Currency przychod = cur(bills_, "Przychod");
    // The option decides what the percentage is taken from. For an income of 1000, contributions
    // of 137.10 and 20 %, the costs before rounding are 200 without it, and 862.90 × 20 % = 172.58
    // with it.
    if (!CurrentFirmOptions.cbxZleceniaKosztyNew) {
        setCur(bills_, "Koszty", amt0(percent(przychod, p)));
        return;
    }
    const Currency skladka = Currency::fromDouble(flt(bills_, "SkladkaZUS"));
    Currency costs = amt0(percent(przychod - skladka, p));
    const QDate date = billDate();
    if (type == 5 && date.isValid() && IsKoszty50LimitDate(date)) {
        // Costs get no more than what the year's limit has left. With a limit of 40000 and 39500
        // used, computed costs of 800 are cut to 500; with 41000 used the room is 0, not negative.
        const Currency room
            = std::max(Currency(), GetKoszty50Limit(date, *taxScale_) - CalcCosts50Used());
        costs = std::min(costs, room);
    }
    setCur(bills_, "Koszty", costs);
}

// The tax rate of the bill: its own, or the year's rate of contracts when empty.
void BillCalc::calcIncomeAndTax()
{
    const int year = BillYear();
    const int type = contractType();
    // Null and zero differ here: an empty rate falls back to the constant of the year, which must
    // exist, while a stored 0 stays a rate of 0.
    const double r = isNull(bills_, "StawkaPodatku")
        ? requiredConstant(year, "ZaliczkaPodZleceniowy")
        : flt(bills_, "StawkaPodatku");
    // Without a current firm the bill is treated as PodatkiTyp 0, that is, as taxed.
    const int podatkiTyp = CurrentFirm ? CurrentFirm->PodatkiTyp : 0;
    const bool taxed = podatkiTyp == 0 || podatkiTyp == 1;
    const Currency przychod = cur(bills_, "Przychod");
    const Currency skladka = Currency::fromDouble(flt(bills_, "SkladkaZUS"));

    // Step 6.
    if (taxed) {
        if (type == 7) {
            // Type 7 is taxed on the whole income, and the tax before deductions keeps its
            // fraction here. Rounding follows in step 9.
            const Currency dochod = amt2(przychod.toLongDouble());
            setCur(bills_, "Dochod", dochod);
            setCur(bills_, "PodatekPrzedOdliczeniami",
                Currency::fromLongDouble(r * dochod.toLongDouble() / 100.0L));
        } else {
            // An income of 1000 less 137.10 of contributions and 173 of costs leaves 689.90, and
            // at 17 % that is 117.283 before rounding. With do200 nothing is deducted from the
            // income.
            const Currency dochod = boxes.do200
                ? amt2(przychod.toLongDouble())
                : amt2((przychod - (skladka + cur(bills_, "Koszty"))).toLongDouble());
            setCur(bills_, "Dochod", dochod);
            setCur(bills_, "PodatekPrzedOdliczeniami", amt0(r * dochod.toLongDouble() / 100.0L));
        }
    }
    const Currency before = cur(bills_, "PodatekPrzedOdliczeniami");

    // Step 7.
    Currency kch;
    if (bills_.fieldByName(QStringLiteral("CzyKasaChorych")).asBoolean()) {
        const double stopa = requiredConstant(year, "StopaKasaChorych");
        bills_.fieldByName(QStringLiteral("StopaKCH")).setAsFloat(stopa);
        // The health base deducts the contributions but not the costs: 1000 − 137.10 = 862.90, of
        // which 9 % is 77.66. With CzyKasaChorych off, kch keeps its initial zero.
        const Currency podstawa = przychod - skladka;
        setCur(bills_, "PodstawaKCH", podstawa);
        kch = dec2(percent(podstawa, stopa));
    } else {
        setCur(bills_, "PodstawaKCH", Currency());
    }
    setCur(bills_, "KwotaKCH", kch);
    // Cleared first, so a bill from before the split year keeps these fields empty, not zero and
    // not with amounts from an earlier date.
    clearField(bills_, "SkladkaPobrana");
    clearField(bills_, "SkladkaOdliczona");
    clearField(bills_, "SkladkaPotrZWyn");
    Currency odliczona;
    if (year >= HealthSplitYear) {
        // With kchDoZaliczki set the collected part cannot exceed the tax before deductions: a tax
        // of 50 and a contribution of 77.66 collect 50. Without it the full 77.66 is collected.
        const Currency pobrana = boxes.kchDoZaliczki ? std::min(before, kch) : kch;
        const Currency limit
            = dec2(percent(cur(bills_, "PodstawaKCH"), constant(year, "LimitKasyChorych")));
        // Taking the smallest of the three keeps both the tax and the remainder from going
        // negative. For a base of 862.90 and a limit of 7.75 % the limit is 66.87; with 77.66
        // collected and a tax of 117, 66.87 is deducted and 10.79 falls on the payout.
        odliczona = std::min({limit, pobrana, before});
        setCur(bills_, "SkladkaPobrana", pobrana);
        setCur(bills_, "SkladkaOdliczona", odliczona);
        setCur(bills_, "SkladkaPotrZWyn", pobrana - odliczona);
    }

    // Step 8.
    const long double fromIncome = cur(bills_, "Dochod").toLongDouble() * r / 100.0L;
    setCur(bills_, "KwotaOdliczonaKCH",
        fromIncome > kch.toLongDouble() ? kch : Currency::fromLongDouble(fromIncome));

    // Step 9.
    if (!taxed) {
        // An untaxed firm gets a tax of zero, and step 6 has left Dochod and
        // PodatekPrzedOdliczeniami as they stood.
        setCur(bills_, "Podatek", Currency());
        return;
    }
    Currency podatek;
    // Type 7 and do200 bills pay the tax without deducting any health contribution. The others
    // deduct the limited part from the split year on, and the whole contribution before it.
    if (type == 7 || boxes.do200)
        podatek = before;
    else if (year >= HealthSplitYear)
        podatek = before - odliczona;
    else
        podatek = before - kch;
    const Currency rounded = Currency::fromLongDouble(RoundByFirm(billDate(), podatek.toDouble()));
    // The whole contribution of the years before the split can be larger than the tax, and the tax
    // then stops at zero.
    setCur(bills_, "Podatek", std::max(rounded, Currency()));
}

// Splits what is due into a transfer and cash, and runs last because it needs the final tax and
// health amounts. Income 1000 less 137.10, 50 of tax and 77.66 gives a net of 735.24.
void BillCalc::CalcPayout()
{
    const Currency netto = cur(bills_, "Przychod") - Currency::fromDouble(flt(bills_, "SkladkaZUS"))
        - cur(bills_, "Podatek") - cur(bills_, "KwotaKCH");
    setCur(bills_, "Netto", netto);
    const Currency toPay = netto - cur(bills_, "Potracenie") + cur(bills_, "PodatekVAT");
    // A locked transfer stays as entered and the cash part takes up the difference: with 635.24 to
    // pay and 400 locked, Wyplata is 235.24. Unlocked, the transfer is either the whole amount or
    // zero.
    if (!boxes.przelewLock)
        setCur(bills_, "Przelew", boxes.przelew ? toPay : Currency());
    setCur(bills_, "Wyplata", toPay - cur(bills_, "Przelew"));
}

std::optional<QString> BillCalc::NegativeIncome() const
{
    if (cur(bills_, "Przychod") < Currency())
        return QStringLiteral("Przychód z rachunku nie może być ujemny.");
    return std::nullopt;
}

std::optional<QString> BillCalc::RateOutOfRange() const
{
    static const struct {
        const char* field;
        const char* name;
    } rates[] = {
        {"StopaEmerPrac", "emerytalna zleceniobiorcy"},
        {"StopaRentPrac", "rentowa zleceniobiorcy"},
        {"StopaChorPrac", "chorobowa"},
        {"StopaEmerPracod", "emerytalna płatnika"},
        {"StopaRentPracod", "rentowa płatnika"},
        {"StopaWypadPracod", "wypadkowa"},
        {"StopaFP", "Funduszu Pracy"},
        {"StopaFG", "FGŚP"},
        {"StopaFEP", "FEP"},
        {"StopaKCH", "składki zdrowotnej"},
        {"StawkaPodatku", "podatku"},
    };
    // The first rate out of range in table order is reported, and exactly 0 and 100 pass. The
    // number is shown with a decimal comma, so 109.76 reads 109,76.
    for (const auto& rate : rates) {
        const double value = flt(bills_, rate.field);
        if (value < 0 || value > 100)
            return QStringLiteral("Stopa %1 (%2%) musi mieścić się w przedziale od 0 do 100%.")
                .arg(QString::fromUtf8(rate.name),
                    QString::number(value, 'g', 10).replace(u'.', u','));
    }
    return std::nullopt;
}

std::optional<QString> BillCalc::DateOutsideContract() const
{
    const QDate date = billDate();
    const db::Field& from = contract_.fieldByName(QStringLiteral("DataOd"));
    const db::Field& to = contract_.fieldByName(QStringLiteral("DataDo"));
    const auto shown = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    if (!date.isValid())
        return QStringLiteral("Proszę podać datę rachunku.");
    // Both ends of the contract period are allowed dates. An empty start or end leaves that side
    // unlimited and shows as blank in the message.
    if ((!from.isNull() && date < from.asDate()) || (!to.isNull() && date > to.asDate()))
        return QStringLiteral("Data rachunku %1 nie mieści się w okresie umowy (%2 - %3).")
            .arg(shown(date), from.isNull() ? QString() : shown(from.asDate()),
                to.isNull() ? QString() : shown(to.asDate()));
    return std::nullopt;
}

void BillCalc::Recalculate(bool KeepCosts)
{
    ensureEditing();
    // Both checks run before any amount is written, so a refused bill keeps the amounts it had.
    for (const std::optional<QString>& problem : {NegativeIncome(), RateOutOfRange()})
        if (problem)
            RaiseError(*problem);
    Constants(BillYear());
    CalcZusBases();
    // Needs the bases from the call above, and the steps below need the contributions it writes.
    // With KeepCosts the costs in the row are left alone but still enter the tax.
    calcContributions(IsFpFgspExempt());
    if (!KeepCosts)
        calcCosts();
    calcIncomeAndTax();
    CalcPayout();
}

// For changes that affect neither the bases nor the costs, such as a new tax rate: contributions
// and costs are taken from the row as they are.
void BillCalc::RecalculateTax()
{
    ensureEditing();
    if (const std::optional<QString> problem = RateOutOfRange())
        RaiseError(*problem);
    calcIncomeAndTax();
    CalcPayout();
}

bool BillCalc::CalcTopUp()
{
    const QDate date = billDate();
    if (!date.isValid() || date < MinimumRateStart)
        return false;
    ensureEditing();
    // An empty field means that the rate or the hours are missing, while 0 means that the income
    // was checked and suffices.
    clearField(bills_, "UzupelDoMinStawkiGodz");
    if (isNull(bills_, "StawkaGodzinowa") || isNull(bills_, "LiczbaWykonanychGodzin"))
        return false;
    const double hours = flt(bills_, "LiczbaWykonanychGodzin");
    // The income due for the hours at the minimum rate, in money arithmetic,
    // so that 13.00 × 100 h against 1170.00 leaves exactly 130.00. Without
    // hours there is no rate per hour and nothing to top up.
    Currency topUp;
    if (hours > 0) {
        const Currency due = Currency::fromDouble(flt(bills_, "StawkaGodzinowa")) * hours;
        topUp = std::max(due - cur(bills_, "Przychod"), Currency());
    }
    bills_.fieldByName(QStringLiteral("UzupelDoMinStawkiGodz")).setAsFloat(topUp.toDouble());
    // True tells the caller that an amount is missing: 120 hours at 15.00 against an income of
    // 1500 give 300 and true, and against 2000 they give 0 and false.
    return topUp > Currency();
}

// Adds the amount CalcTopUp left in the row. The field is not cleared, so a second call without a
// new CalcTopUp would add it again. Contributions, tax and payout stay as they were until
// Recalculate runs.
void BillCalc::AddTopUpToIncome()
{
    const QDate date = billDate();
    if (!date.isValid() || date < MinimumRateStart)
        return;
    ensureEditing();
    setCur(bills_, "Przychod",
        cur(bills_, "Przychod") + Currency::fromDouble(flt(bills_, "UzupelDoMinStawkiGodz")));
}

void BillCalc::FillMinimumRate()
{
    const QDate date = billDate();
    if (!date.isValid() || date < MinimumRateStart)
        return;
    ensureEditing();
    // Writes 0 when the constant is missing, as constant() does not raise an error.
    bills_.fieldByName(QStringLiteral("StawkaGodzinowa"))
        .setAsFloat(constant(A_Rok, "ZlecenieMinStawkaGodz"));
}

void BillCalc::SetZusType(int type)
{
    ensureEditing();
    bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).setAsInteger(type);
    if (type == 0)
        setCur(bills_, "ZUS", Currency());
    Recalculate(true);
    Recalculate(false);
}

void BillCalc::SetTaxRate(double rate)
{
    ensureEditing();
    bills_.fieldByName(QStringLiteral("StawkaPodatku")).setAsFloat(rate);
    RecalculateTax();
}

void BillCalc::CostsTyped(double entered)
{
    // A difference of at most 0.0001 counts as no change, so merely leaving the field does not
    // mark the costs as entered by hand.
    if (std::abs(flt(bills_, "Koszty") - entered) <= 0.0001)
        return;
    ensureEditing();
    // Has to be set before the recalculation, because calcCosts then returns at once and keeps the
    // amount in the row.
    bills_.fieldByName(QStringLiteral("CzyKosztZReki")).setAsBoolean(true);
    Recalculate(false);
}

// ---- preparation, options and saving ----

void BillCalc::ensureEditing()
{
    if (!bills_.isEditing())
        bills_.edit();
}

QString BillCalc::normalizedOptions() const
{
    QString options = bills_.fieldByName(QStringLiteral("OpcjeZlec")).asString();
    // A string shorter than the full length is replaced as a whole, not padded. The transfer
    // option then comes from the contract and the rest are blank.
    if (options.size() < OptionsLength) {
        options = BlankOptions();
        SetOption(options, boPrzelew,
            OptionSet(contract_.fieldByName(QStringLiteral("OpcjeZlec")).asString(), coPrzelew));
    }
    return options;
}

void BillCalc::LoadOptions()
{
    const QString options = normalizedOptions();
    // Writing only on a difference avoids opening the row for editing, and marking it as changed,
    // when its options are already complete.
    if (options != bills_.fieldByName(QStringLiteral("OpcjeZlec")).asString()) {
        ensureEditing();
        bills_.fieldByName(QStringLiteral("OpcjeZlec")).setAsString(options);
    }
    boxes.przelew = OptionSet(options, boPrzelew);
    boxes.przelewLock = OptionSet(options, boPrzelewLock);
    boxes.chorobowaLock = OptionSet(options, boChorobowaLock);
    // Stored inverted: an option that is not set means the health contribution is capped at the
    // tax. StoreOptions inverts it back.
    boxes.kchDoZaliczki = !OptionSet(options, boKchNotCapped);
    boxes.do200 = OptionSet(options, boDo200);
}

// An error while the options are stored reaches the caller, so a bill is
// never saved without the options its boxes show.
void BillCalc::StoreOptions()
{
    // Starting from the existing string preserves the options that have no box here.
    QString options = normalizedOptions();
    SetOption(options, boPrzelew, boxes.przelew);
    SetOption(options, boPrzelewLock, boxes.przelewLock);
    SetOption(options, boChorobowaLock, boxes.chorobowaLock);
    SetOption(options, boKchNotCapped, !boxes.kchDoZaliczki);
    SetOption(options, boDo200, boxes.do200);
    ensureEditing();
    bills_.fieldByName(QStringLiteral("OpcjeZlec")).setAsString(options);

    // The transfer choice is copied to the contract too, since PrepareAppend and normalizedOptions
    // read it from there for the next bill.
    db::Field& contractOptions = contract_.fieldByName(QStringLiteral("OpcjeZlec"));
    QString mirrored = contractOptions.asString();
    if (OptionSet(mirrored, coPrzelew) == boxes.przelew && mirrored.size() >= coPrzelew)
        return;
    SetOption(mirrored, coPrzelew, boxes.przelew);
    // When the contract is already being edited, the change joins that edit and is left for its
    // owner to post. Otherwise it is posted here on its own.
    if (contract_.isEditing()) {
        contractOptions.setAsString(mirrored);
        return;
    }
    contract_.edit();
    contractOptions.setAsString(mirrored);
    contract_.post();
}

void BillCalc::PrepareAppend()
{
    if (contract_.fieldByName(QStringLiteral("Pracownik")).asInteger() < 1)
        RaiseError(QStringLiteral("Proszę o wybranie pracownika do umowy"));
    const QString contractOptions = contract_.fieldByName(QStringLiteral("OpcjeZlec")).asString();
    const bool periodic = OptionSet(contractOptions, coCykliczny);
    // A new bill is not yet part of BillsSum, so IncomeExceedsContract has nothing to subtract for
    // it.
    openedPrzychod_ = Currency();
    SetPeriodicAmount(periodic ? cur(contract_, "CyklikaRachunku") : Currency());
    DateChanged();

    // The bill is dated at the end of the contract or, without one, on the last day of the working
    // month: February 2020 gives 1 March less one day, 29 February.
    QDate date = contract_.fieldByName(QStringLiteral("DataDo")).asDate();
    if (!date.isValid())
        date = QDate(A_Rok, A_Miesiac, 1).addMonths(1).addDays(-1);
    // The tax rate needs the type checked before a row is appended.
    const double rate = TaxRateOfType(date.year());

    if (!bills_.isActive())
        bills_.open();
    bills_.append();
    bills_.fieldByName(QStringLiteral("IdUmowy"))
        .setValue(contract_.fieldByName(QStringLiteral("Id")).value());
    bills_.fieldByName(QStringLiteral("Pracownik"))
        .setValue(contract_.fieldByName(QStringLiteral("Pracownik")).value());
    bills_.fieldByName(QStringLiteral("NumerUmowy"))
        .setValue(contract_.fieldByName(QStringLiteral("NumerUmowy")).value());
    bills_.fieldByName(QStringLiteral("DataRachunku")).setAsDate(date);
    bills_.fieldByName(QStringLiteral("SkladkaZUS")).setAsFloat(0);
    bills_.fieldByName(QStringLiteral("CzyKasaChorych")).setAsBoolean(true);
    // LastBillNumber must be set by the caller beforehand, as BillsSum must be for the remaining
    // value below.
    if (isNull(bills_, "NumerRachunku"))
        bills_.fieldByName(QStringLiteral("NumerRachunku"))
            .setAsString(QString::number(LastBillNumber + 1));
    if (isNull(bills_, "NumerRachunkuUser"))
        bills_.fieldByName(QStringLiteral("NumerRachunkuUser"))
            .setAsString(bills_.fieldByName(QStringLiteral("NumerRachunku")).asString());
    // What is left of the contract's value; never below 0, which a contract
    // of value 0 with earlier bills would otherwise give.
    const Currency rest = std::max(cur(contract_, "Przychod") - BillsSum, Currency());
    setCur(bills_, "Przychod", periodic ? periodicAmount_ : rest);
    bills_.fieldByName(QStringLiteral("StawkaPodatku")).setAsFloat(rate);
    bills_.fieldByName(QStringLiteral("OpcjeZlec")).setAsString(normalizedOptions());
    // The boxes are reset so that those of a bill opened earlier do not carry over; only the
    // transfer box then follows the contract.
    boxes = Boxes{};
    boxes.przelew = OptionSet(contractOptions, coPrzelew);
    CalcTopUp();
}

bool BillCalc::PrepareEdit()
{
    if (!bills_.isActive())
        bills_.open();
    if (!bills_.locate(QStringLiteral("IdUmowy;NumerRachunku"),
            {contract_.fieldByName(QStringLiteral("Id")).value(), EditedBillNumber}))
        return false;
    DateChanged();
    // BillsSum still contains this bill's stored income, so it is remembered before the user can
    // change it.
    openedPrzychod_ = cur(bills_, "Przychod");
    bills_.edit();
    if (isNull(bills_, "StawkaPodatku"))
        bills_.fieldByName(QStringLiteral("StawkaPodatku")).setAsFloat(TaxRateOfType(BillYear()));
    // Posted at once, so a tax rate filled in above is stored even if the edit that opens next is
    // cancelled.
    bills_.post();
    bills_.edit();
    CalcTopUp();
    LoadOptions();
    return true;
}

// Copies the rates without recalculating, and leaves StopaFEP and StopaKCH alone. An unknown set
// returns false before the row is touched.
bool BillCalc::PresetRates(int rateSetId)
{
    const std::optional<QVariantMap> set
        = firstRow(session(), QStringLiteral("SELECT * FROM \"d0012Y&D\" WHERE Id = :aId"),
            {{QStringLiteral("aId"), rateSetId}}, DictionaryDbPath);
    if (!set)
        return false;
    ensureEditing();
    auto copy = [&](const char* to, const char* from) {
        bills_.fieldByName(QLatin1String(to))
            .setAsFloat(set->value(QLatin1String(from)).toDouble());
    };
    // For working years up to 1998 the pension, disability, sickness and accident rates stay as
    // they are, and just FP and FGŚP are copied.
    if (A_Rok > 1998) {
        copy("StopaEmerPrac", "StopaEmerPracownika");
        copy("StopaRentPrac", "StopaRentowaPracownika");
        copy("StopaChorPrac", "StopaChorobowaPracownika");
        copy("StopaEmerPracod", "StopaEmerPracodawcy");
        copy("StopaRentPracod", "StopaRentowaPracodawcy");
        copy("StopaWypadPracod", "StopaWypadkowaPracodawcy");
    }
    copy("StopaFP", "StopaFP");
    copy("StopaFG", "StopaFG");
    return true;
}

// Unlike PresetRates, copies the FEP rate as well, takes the health rate from the constants of the
// bill's year and recalculates the whole bill.
bool BillCalc::ChooseRateSet(int rateSetId)
{
    const std::optional<QVariantMap> set
        = firstRow(session(), QStringLiteral("SELECT * FROM \"d0012Y&D\" WHERE Id = :aId"),
            {{QStringLiteral("aId"), rateSetId}}, DictionaryDbPath);
    if (!set)
        return false;
    ensureEditing();
    auto copy = [&](const char* to, const char* from) {
        bills_.fieldByName(QLatin1String(to))
            .setAsFloat(set->value(QLatin1String(from)).toDouble());
    };
    copy("StopaEmerPrac", "StopaEmerPracownika");
    copy("StopaEmerPracod", "StopaEmerPracodawcy");
    copy("StopaRentPrac", "StopaRentowaPracownika");
    copy("StopaRentPracod", "StopaRentowaPracodawcy");
    copy("StopaChorPrac", "StopaChorobowaPracownika");
    copy("StopaWypadPracod", "StopaWypadkowaPracodawcy");
    copy("StopaFP", "StopaFP");
    copy("StopaFG", "StopaFG");
    copy("StopaFEP", "StopaFEP");
    bills_.fieldByName(QStringLiteral("StopaKCH"))
        .setAsFloat(constant(BillYear(), "StopaKasaChorych"));
    Recalculate(true);
    Recalculate(false);
    return true;
}

bool BillCalc::IncomeExceedsContract() const
{
    const Currency value = cur(contract_, "Przychod");
    // The bill's old income is taken out of the sum before the new one counts. With a contract of
    // 3000, bills of 2500 and this one opened at 1500, an income of 2000 gives exactly 3000 and
    // fits. A contract value of 0 sets no limit.
    return value > Currency() && cur(bills_, "Przychod") + BillsSum - openedPrzychod_ > value;
}

QString BillCalc::IncomeExceedsMessage() const
{
    return QStringLiteral("Podana wartość przychodu przekracza łączną sumę przychodów [")
        + sys::formatCurr(cur(contract_, "Przychod"), QStringLiteral("#,###,###.00"))
        + QStringLiteral(" zł] z umowy");
}

// Returns false just for an income above the contract's value, for which IncomeExceedsMessage has
// the text; the other problems raise an error. An unchanged row is not written and still returns
// true.
bool BillCalc::Save()
{
    if (IncomeExceedsContract())
        return false;
    for (const std::optional<QString>& problem :
        {NegativeIncome(), RateOutOfRange(), DateOutsideContract(), MissingMinimumWage()})
        if (problem)
            RaiseError(*problem);
    if (bills_.isEditing() && bills_.isModified()) {
        // Empty VAT and deduction are stored as zero, so a saved bill has a definite amount in
        // both.
        if (isNull(bills_, "PodatekVAT"))
            setCur(bills_, "PodatekVAT", Currency());
        if (isNull(bills_, "Potracenie"))
            setCur(bills_, "Potracenie", Currency());
        StoreOptions();
        // The person's other titles of the month follow when this bill moves
        // the month across the minimum wage of the Labour Fund. A bill moved
        // to another month leaves the month it was stored in as a deleted
        // one would.
        const QDate date = billDate();
        db::Transaction transaction(session());
        // Must be read before the post, as it records whether the Labour Fund was due without this
        // change.
        const bool before
            = date.isValid() && FunduszPracyMiesiacaNalezny(session(), person(), date, {});
        const QVariant id = bills_.fieldByName(QStringLiteral("Id")).value();
        // The old date comes from the table, because the row in bills_ already holds the new one.
        // A new bill has no stored date and so cannot count as moved.
        const QDate stored = id.isNull()
            ? QDate()
            : session()
                  .scalar(QStringLiteral("SELECT DataRachunku FROM \"FRach_YD\" WHERE Id = :id"),
                      {{QStringLiteral("id"), id}}, FirmDbPath)
                  .toDate();
        const bool moved = stored.isValid()
            && (!date.isValid() || stored.year() != date.year() || stored.month() != date.month());
        const bool storedBefore
            = moved && FunduszPracyMiesiacaNalezny(session(), person(), stored, {});
        bills_.post();
        // A bill moved from March to April is settled twice: first March, which has lost it, then
        // April, which has gained it.
        if (moved)
            UzgodnijFunduszPracyMiesiaca(session(), person(), stored, storedBefore,
                FunduszPracyMiesiacaNalezny(session(), person(), stored, {}), {});
        // The bill's Id is read after the post, since a new bill has none before it. Passing it
        // leaves this bill out of the settlement; its own FP amount was set by calcContributions.
        if (date.isValid())
            UzgodnijFunduszPracyMiesiaca(session(), person(), date, before,
                FunduszPracyMiesiacaNalezny(session(), person(), date, {}),
                {std::nullopt, bills_.fieldByName(QStringLiteral("Id")).asInteger()});
        // The bill and the changes to the other titles take effect together, so the month is not
        // stored half settled.
        transaction.commit();
    }
    return true;
}
