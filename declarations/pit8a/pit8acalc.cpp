/*
 * Computes positions 19 to 53 of the monthly declaration and keeps them consistent while the user
 * edits. The Rows table ties each kind of income to its base, rate and tax positions.
 * CalculateDeclaration adds the month's bills into those rows and ObliczSumy derives positions 51
 * to 53 from the taxes; an edited base or rate renews its row's tax and then the sums. The shared
 * busy_ flag makes the change handlers ignore values written by the calculation itself.
 */
#include "declarations/pit8a/pit8acalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QScopedValueRollback>
#include <array>

namespace {

// Pit8AEditionOf picks these by index. Tax is rounded to one decimal for 2005 and to whole złoty
// for 2006, so 12.34 becomes 12.3 or 12.
constexpr Pit8AEdition Editions[] = {
    {"TfrmEditPIT8A_2005", 15, 1, true},
    {"TfrmEditPIT8A_2006", 16, 0, false},
};

constexpr double TimelyPaymentRate = 0.003;

// One kind of income of section C: its base, its rate position (0: the
// fixed rate applies) and its tax.
struct Row {
    int base;
    int rate;
    int tax;
    double fixedRate;
};
// rowOfType refers to entries by index, so inserting or reordering rows would send bills to the
// wrong income. The fixed rate is read only where the rate position is 0.
constexpr std::array<Row, 13> Rows{{{19, 0, 20, 0.10}, {21, 0, 22, 0.10}, {23, 0, 24, 0.20},
    {25, 0, 26, 0.20}, {27, 28, 29, 0}, {30, 31, 32, 0}, {33, 34, 35, 0}, {36, 37, 38, 0},
    {39, 40, 41, 0}, {42, 0, 43, 0.19}, {44, 0, 45, 0.19}, {46, 0, 47, 0.19}, {48, 49, 50, 0}}};

// Finds a row by its base or rate position, not by its tax. Pass n from 1 up, as 0 marks a missing
// rate position in the table.
const Row* rowOf(int n)
{
    for (const Row& row : Rows)
        if (row.base == n || row.rate == n)
            return &row;
    return nullptr;
}

// The row a bill goes to by its contract's TypUmowy; nullptr none.
const Row* rowOfType(int typUmowy)
{
    switch (typUmowy) {
    case 9: // benefits
        return &Rows[1];
    case 10: // foreign persons
        return &Rows[4];
    case 11: // dividends
        return &Rows[7];
    case 12: // other flat-rate income
        return &Rows[12];
    default:
        return nullptr;
    }
}

// Null counts as zero, so empty positions and bill fields can be added like any other.
sys::Currency amountOf(const db::Field& field)
{
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

} // namespace

const Pit8AEdition& Pit8AEditionOf(int year)
{
    if (year == 2005)
        return Editions[0];
    if (year == 2006)
        return Editions[1];
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}

int Pit8ACalculation::PositionTag(int n)
{
    if (n <= 18 || n >= 54)
        return 0;
    // These numbers must match the rate column of Rows; a rate position added there needs its tag
    // here as well.
    if (n == 28 || n == 31 || n == 34 || n == 37 || n == 40 || n == 49)
        return 40;
    return 10;
}

void Pit8ACalculation::AddPositionFields(db::Dataset& positions)
{
    ::AddPositionFields(positions, PositionCount, &PositionTag);
}

Pit8ACalculation::Pit8ACalculation(db::Dataset& positions, const Pit8AEdition& edition)
    : DeclarationCalculation(positions, PositionCount, &PositionTag)
    , edition_(edition)
{
}

bool Pit8ACalculation::IsBase(int n)
{
    const Row* row = rowOf(n);
    return row && row->base == n;
}

bool Pit8ACalculation::IsRate(int n)
{
    const Row* row = rowOf(n);
    return row && row->rate == n;
}

bool Pit8ACalculation::IsTax(int n)
{
    for (const Row& row : Rows)
        if (row.tax == n)
            return true;
    return false;
}

sys::Currency Pit8ACalculation::amount(int n) const
{
    return amountOf(pos(n));
}

void Pit8ACalculation::fillPayer(int year, int month, const QvFirmData& firm)
{
    pos(1).setAsString(firm.NIP);
    pos(4).setAsString(QString::number(month));
    pos(5).setAsString(QString::number(year));
    pos(6).setAsString(firm.USNazwa + QLatin1Char(' ') + firm.USUlica + QLatin1Char(' ')
        + firm.USDom + QStringLiteral("  ") + firm.USKodPocztowy + QLatin1Char(' ')
        + firm.USMiasto);
    // For Rodzaj 1, position 8 joins surname, first name and birth date; an invalid date leaves
    // the part after the last comma empty.
    if (firm.Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("N"));
        pos(8).setAsString(firm.Nazwisko + QStringLiteral(", ") + firm.ImiePierwsze
            + QStringLiteral(", ")
            + (firm.DataUrodzenia.isValid()
                    ? firm.DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                    : QString()));
    } else {
        pos(7).setAsString(QStringLiteral("T"));
        pos(8).setAsString(firm.NazwaPelna);
    }
    const std::array<QString, 10> address = PayerAddress(firm, firm.Rodzaj != 0);
    // The ten address parts fill positions 9 to 18 in the order PayerAddress returns them.
    for (size_t i = 0; i < address.size(); ++i)
        pos(9 + int(i)).setAsString(address[i]);
}

void Pit8ACalculation::CalculateDeclaration(int year, int month, db::Dataset& contracts,
    db::QueryDataset& bills, const Pit8ARContext& context)
{
    const ProgressEnd progressEnd(context.progress);
    // Restored on every way out, including the error raised for a bill without a contract.
    const QScopedValueRollback<bool> busy(busy_, true);

    const QDate monthStart(year, month, 1);
    // Going one month on and one day back gives the right length for any month: February 2005 ends
    // at 1 March minus one day, the 28th.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const QHash<int, int> contractTypes = ContractTypes(contracts);
    // The query is closed and reopened so that it runs with the new month's dates.
    bills.close();
    bills.setParam(QStringLiteral("aDataMin"), monthStart);
    bills.setParam(QStringLiteral("aDataMax"), monthEnd);
    bills.open();

    if (context.firm)
        fillPayer(year, month, *context.firm);
    // The loop below adds to what the positions hold, so without this reset a second calculation
    // would double the amounts.
    for (int n = 19; n <= 53; ++n) {
        if (PositionTag(n) == WartoscInteger)
            pos(n).setAsInteger(0);
        else
            pos(n).setAsCurrency(sys::Currency());
    }

    const db::Field& idUmowy = bills.fieldByName(QStringLiteral("IdUmowy"));
    const db::Field& przychod = bills.fieldByName(QStringLiteral("Przychod"));
    const db::Field& podatek = bills.fieldByName(QStringLiteral("Podatek"));
    const db::Field& stawka = bills.fieldByName(QStringLiteral("StawkaPodatku"));
    for (bills.first(); !bills.eof(); bills.next()) {
        const auto type = contractTypes.constFind(idUmowy.asInteger());
        if (type == contractTypes.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        const Row* row = rowOfType(type.value());
        // Bills of other contract types are left out without an error, unlike bills whose contract
        // is not found.
        if (!row)
            continue;
        pos(row->base).setAsCurrency(amount(row->base) + amountOf(przychod));
        if (row->rate) {
            // The fraction is cut off, so 19.5 counts as 19, and the highest rate of the row's
            // bills stays: 10 then 20 leaves 20. The tax is summed from the bills, not worked out
            // from this rate.
            const int rate = stawka.isNull() ? 0 : int(stawka.asFloat());
            if (rate > pos(row->rate).asInteger())
                pos(row->rate).setAsInteger(rate);
        }
        pos(row->tax).setAsCurrency(amount(row->tax) + amountOf(podatek));
    }

    const FirmOptions* options = context.options;
    ObliczSumy(options && options->chbTerminoweOplacaniePodatku);
    // Without options the signer's positions 54 and 55 keep what they hold.
    if (options && (options->cbxPityAll || options->cbxPit8aAll)) {
        pos(54).setAsString(GetUserNamePart(context.userName, 1));
        pos(55).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(54).setAsString(options->edtPit8aImie);
        pos(55).setAsString(options->edtPit8aNazwisko);
    }
}

void Pit8ACalculation::ObliczSumy(bool timelyPayment)
{
    if (!positions_.isEditing())
        positions_.edit();
    // Its own changes must not call it again.
    const QScopedValueRollback<bool> busy(busy_, true);
    sys::Currency total;
    for (const Row& row : Rows)
        total += amount(row.tax);
    pos(51).setAsCurrency(total);
    // The sign is turned before and after rounding, so a tie falls the way RoundToDecimals treats
    // negative values. A total of 1000 gives a remuneration of 3.
    const sys::Currency remuneration = timelyPayment
        ? sys::Currency::fromLongDouble(
            -RoundToDecimals(edition_.taxDecimals, -TimelyPaymentRate * total.toDouble()))
        : sys::Currency();
    pos(52).setAsCurrency(remuneration);
    sys::Currency toPay = total - remuneration;
    // A negative total would leave a negative amount due; position 53 stops at zero.
    if (toPay < sys::Currency())
        toPay = sys::Currency();
    pos(53).setAsCurrency(toPay);
}

void Pit8ACalculation::BaseChanged(int n, bool timelyPayment)
{
    const Row* row = rowOf(n);
    if (busy_ || !row)
        return;
    {
        // The inner scope ends before TaxChanged is called; if busy_ were still set there, the
        // sums would not be renewed.
        const QScopedValueRollback<bool> busy(busy_, true);
        const double base = amount(row->base).toDouble();
        // A rate position holds whole percent, a fixed rate a fraction: 150 at 20 gives 30, and
        // 1000 at 0.19 gives 190.
        const double tax
            = row->rate ? base * pos(row->rate).asInteger() / 100.0 : base * row->fixedRate;
        pos(row->tax).setAsCurrency(
            sys::Currency::fromLongDouble(RoundToDecimals(edition_.taxDecimals, tax)));
    }
    TaxChanged(timelyPayment);
}

void Pit8ACalculation::BaseLeft(int n, bool timelyPayment)
{
    if (busy_ || !IsBase(n))
        return;
    ObliczSumy(timelyPayment);
    const double base = amount(n).toDouble();
    const long double rounded
        = edition_.baseByRoundAmount ? RoundAmount(2, base) : RoundToDecimals(0, base);
    // A base that is already round ends here, so a tax typed by hand is not recomputed just
    // because the base was left.
    if (sys::Currency::fromLongDouble(rounded) == amount(n))
        return;
    pos(n).setAsCurrency(sys::Currency::fromLongDouble(rounded));
    // The tax has to follow the rounded base: in 2006, 100.40 at the fixed 0.10 becomes 100 with a
    // tax of 10.
    BaseChanged(n, timelyPayment);
}

void Pit8ACalculation::TaxChanged(bool timelyPayment)
{
    if (!busy_)
        ObliczSumy(timelyPayment);
}
