/*
 * Fills one month's PIT-4 from payroll rows and bills. CalculateDeclaration opens both queries for
 * the month, gathers the totals in local variables, writes them to the record with the payer and
 * the signer, and ends with CalculateSums. The sums read the record itself, so amounts typed by
 * the user take part as well, and PositionLeft runs the same sums after an edit. busy_ ties these
 * together: while it is set CalculateSums returns at once, so it has to be cleared before the
 * closing call.
 */
#include "declarations/pit4r/pit4calc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "common/wartosciroku.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QScopedValueRollback>

namespace {

// OpcjeEtatow counted from 0: the income-tax flag of the first addition of
// an additional payroll list, '0' when the addition is taxed.
constexpr int FirstAdditionTaxFlag = 91;

// Contracts of type 7 (PIT-8A) count only from this bill date on.
const QDate Pit8AFrom(2004, 1, 1);

// The payer's remuneration for paying the tax on time: 0.3 % of position 51.
constexpr double TimelyPaymentRate = 0.003;
// Taken off before the rounding to whole złoty, so that an exact half goes
// down.
constexpr double HalfDown = 0.001;

sys::Currency rounded(int decimals, sys::Currency value)
{
    return sys::Currency::fromLongDouble(RoundToDecimals(decimals, value.toDouble()));
}

sys::Currency round2(sys::Currency value)
{
    return rounded(2, value);
}

// An amount column of the open dataset, resolved once per opening.
class Amount {
public:
    Amount(const db::Dataset& dataSet, const char* name)
        : field_(dataSet.fieldByName(QLatin1String(name)))
    {
    }
    // A null amount reads as zero.
    sys::Currency value() const { return field_.asCurrency(); }

private:
    // The field is held, not its content, so value() follows the dataset's cursor from row to row.
    const db::Field& field_;
};

// Row 1 of part C and the counts of rows 2 to 8 start at 19, three positions
// a row.
bool isCount(int n)
{
    // For example 22 gives (22 - 19) % 3 = 0 and is a count, while 23 and 24 are the amounts of
    // the same row.
    return n >= 19 && n <= 40 && (n - 19) % 3 == 0;
}

} // namespace

// ---- tax scale --------------------------------------------------------------------

Pit4TaxScale Pit4TaxScale::OfYear(db::Dataset& scales, int year)
{
    if (!scales.isActive())
        scales.open();
    // Finding the year moves the cursor of the dataset passed in, and the rates below are read
    // from the row it stops at.
    if (!scales.locate(QStringLiteral("ROK"), year))
        RaiseError(QStringLiteral("Brak skali podatkowej na rok %1. Nie można obliczyć deklaracji "
                                  "PIT-4.")
                       .arg(year));
    const auto number = [&scales](const QString& name) {
        const db::Field& field = scales.fieldByName(name);
        // A null limit becomes 0, so ThresholdRate passes that bracket over for any positive
        // earnings.
        return field.isNull() ? 0.0 : field.asFloat();
    };
    Pit4TaxScale scale;
    for (size_t k = 0; k < scale.proc.size(); ++k)
        scale.proc[k] = number(QStringLiteral("Proc_%1").arg(k + 1));
    for (size_t k = 0; k < scale.stopa.size(); ++k)
        scale.stopa[k] = number(QStringLiteral("Stopa_%1").arg(k + 1));
    return scale;
}

// A bracket named by the row wins over the earnings: 2 returns proc[1] whatever zarobek is. With
// bracket 0 and limits of 100, 200, 300 and 400, earnings of 200 give proc[1], 201 gives proc[2],
// and 500 passes all four limits and gives proc[4].
double Pit4TaxScale::ThresholdRate(int progPodatkowy, double zarobek) const
{
    if (progPodatkowy >= 1 && progPodatkowy <= 5)
        return proc[size_t(progPodatkowy - 1)];
    if (progPodatkowy != 0)
        return 0;
    for (size_t k = 0; k < stopa.size(); ++k) {
        if (zarobek <= stopa[k])
            return proc[k];
    }
    return proc[4];
}

// ---- calculation ------------------------------------------------------------------

int Pit4Calculation::PositionTag(int n)
{
    // The counts have to be tested first, since 22, 25 and so on up to 40 also lie within the
    // currency range below.
    if (isCount(n))
        return WartoscInteger;
    if (n >= 20 && n <= 53)
        return WartoscCurrency;
    if (n == 6 || n == 8)
        return 30;
    return WartoscText;
}

void Pit4Calculation::AddPositionFields(db::Dataset& positions)
{
    ::AddPositionFields(positions, PositionCount, &PositionTag);
}

Pit4Calculation::Pit4Calculation(db::Dataset& positions)
    : DeclarationCalculation(positions, PositionCount, &PositionTag)
{
}

sys::Currency Pit4Calculation::amount(int n) const
{
    const db::Field& field = pos(n);
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

void Pit4Calculation::CalculateDeclaration(int year, int month, db::QueryDataset& payrollRows,
    db::Dataset& contracts, db::QueryDataset& bills, db::Dataset& scales,
    const Pit4RContext& context)
{
    const ProgressEnd progressEnd(context.progress);
    const QScopedValueRollback<bool> busy(busy_, true);
    SprawdzWartosciRoku(*payrollRows.session(), year, WartosciDeklaracjiWlasnejSkali);

    const QDate from(year, month, 1);
    // The upper bound is exclusive, so December 2006 runs from 2006-12-01 to 2007-01-01 and needs
    // no special case.
    const QDate to = from.addMonths(1);
    for (db::QueryDataset* query : {&payrollRows, &bills}) {
        // Each query is closed before its window changes, so that open() reads the new month.
        query->close();
        query->setParam(QStringLiteral("aDataMin"), from);
        query->setParam(QStringLiteral("aDataMax"), to);
        query->open();
    }
    const QHash<int, int> contractTypes = ContractTypes(contracts);
    // The total equals the number of Step calls below, one for each payroll row and one for each
    // bill.
    context.progress.Start(payrollRows.recordCount() + bills.recordCount());

    // The year's scale is read once, at the first holiday benefit.
    std::optional<Pit4TaxScale> scale;
    sys::Currency wages, row1Tax, row8Sum, row8Tax, surcharge, credited, cash, billTax;
    int row8Count = 0;
    const Amount przychod(payrollRows, "Przychod");
    const Amount zPrzychod(payrollRows, "ZPrzychod");
    const Amount emeryt(payrollRows, "ZUSKwotaEmeryt_Pracownik");
    const Amount rentowe(payrollRows, "ZUSKwotaRentowe_Pracownik");
    const Amount chorob(payrollRows, "ZUSKwotaChorob_Pracownik");
    const Amount dodatek(payrollRows, "DodatDodatek1_1");
    const Amount podat19(payrollRows, "Podat_19");
    const Amount podatek19(payrollRows, "PodatekPodat_19");
    const Amount urlop(payrollRows, "SwiadczenieUrlop");
    const Amount podatek(payrollRows, "Podatek");
    const Amount doplata(payrollRows, "Podat_pit40Doplata");
    const Amount nadplataZal(payrollRows, "Podat_pit40NadplataZal");
    const Amount nadplataGot(payrollRows, "Podat_pit40NadplataGot");
    const db::Field& opcje = payrollRows.fieldByName(QStringLiteral("OpcjeEtatow"));
    const db::Field& prog = payrollRows.fieldByName(QStringLiteral("ProgPodatkowy"));
    const db::Field& zarobek = payrollRows.fieldByName(QStringLiteral("Zarobek"));
    for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
        // A flag string shorter than the offset reads as taxed there.
        const QString flags = opcje.asString();
        const bool untaxedAddition = flags.size() > FirstAdditionTaxFlag
            && flags.at(FirstAdditionTaxFlag) != QLatin1Char('0');
        const sys::Currency untaxed = untaxedAddition ? dodatek.value() : sys::Currency();
        // Taxable wages are both income columns less an untaxed addition and the employee's three
        // contributions: 3000 - 100 + 0 - (200 + 50 + 50) = 2600.
        wages = round2(wages + przychod.value() - untaxed + zPrzychod.value()
            - (emeryt.value() + rentowe.value() + chorob.value()));
        const sys::Currency holiday = urlop.value();
        // A payroll row with both a 19 % amount and a holiday benefit still counts once in row 8.
        if (podat19.value() != sys::Currency() || holiday != sys::Currency())
            ++row8Count;
        sys::Currency holidayTax;
        if (podat19.value() != sys::Currency()) {
            row8Sum = round2(row8Sum + podat19.value());
            row8Tax = round2(row8Tax + podatek19.value());
        }
        if (holiday != sys::Currency()) {
            if (!scale)
                scale = Pit4TaxScale::OfYear(scales, year);
            const double rate = scale->ThresholdRate(
                prog.isNull() ? 0 : prog.asInteger(), zarobek.isNull() ? 0.0 : zarobek.asFloat());
            // The benefit's tax is in whole złoty: 505 at a rate of 19 gives 95.95, hence 96.
            holidayTax = sys::Currency::fromLongDouble(
                RoundToDecimals(0, holiday.toDouble() * rate / 100));
            row8Sum = round2(row8Sum + holiday);
            row8Tax = rounded(0, row8Tax + holidayTax);
        }
        surcharge = round2(surcharge + doplata.value());
        credited = round2(credited + nadplataZal.value());
        cash = round2(cash + nadplataGot.value());
        // The 19 % tax counts in row 1 as well as in row 8; the holiday
        // benefit's tax moves from row 1 to row 8.
        row1Tax = round2(row1Tax + round2(podatek.value() - holidayTax + podatek19.value()));
        context.progress.Step();
    }

    for (bills.first(); !bills.eof(); bills.next()) {
        const auto type
            = contractTypes.constFind(bills.fieldByName(QStringLiteral("IdUmowy")).asInteger());
        if (type == contractTypes.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        // Types outside 0 to 8 add nothing, but their bills have already passed the check for an
        // existing contract.
        const bool counts = type.value() >= 0 && type.value() <= 8
            && (type.value() != 7
                || bills.fieldByName(QStringLiteral("DataRachunku")).asDate() >= Pit8AFrom);
        if (counts)
            billTax = round2(billTax) + round2(Amount(bills, "Podatek").value());
        context.progress.Step();
    }

    // Nothing is written to the record before this point, so an error raised in either loop leaves
    // the positions as they were.
    fillPayer(month, context);
    // This counts the payroll rows read, so an employee with two rows in the month counts twice.
    pos(19).setAsInteger(payrollRows.recordCount());
    pos(20).setAsCurrency(wages);
    pos(21).setAsCurrency(row1Tax);
    pos(40).setAsInteger(row8Count);
    pos(41).setAsCurrency(row8Sum);
    pos(42).setAsCurrency(row8Tax);
    pos(46).setAsCurrency(surcharge);
    pos(47).setAsCurrency(credited);
    pos(48).setAsCurrency(cash);
    pos(50).setAsCurrency(billTax);

    const FirmOptions* options = context.options;
    // Either option takes the signer from the current user's name. Part 1 goes to 55 and part 0 to
    // 56, the places that otherwise receive the given name and the surname from the firm's
    // options.
    if (options && (options->cbxPityAll || options->cbxPit4All)) {
        pos(55).setAsString(GetUserNamePart(context.userName, 1));
        pos(56).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(55).setAsString(options->edtPit4Imie);
        pos(56).setAsString(options->edtPit4Nazwisko);
    }

    // CalculateSums would return at once with the flag still set. The rollback object restores the
    // flag's earlier value on leaving.
    busy_ = false;
    CalculateSums(options && options->chbTerminoweOplacaniePodatku);
}

void Pit4Calculation::fillPayer(int month, const Pit4RContext& context)
{
    // The year printed comes from the context, whereas the queries and the tax scale use the year
    // passed to CalculateDeclaration.
    pos(4).setAsString(QString::number(month));
    pos(5).setAsString(QString::number(context.workingYear));
    const QvFirmData* firm = context.firm;
    // Without firm data only the month and the year are written; position 1 and positions 6 to 18
    // keep what they hold.
    if (!firm)
        return;
    pos(1).setAsString(firm->NIP);
    pos(6).setAsString(firm->USNazwa + QLatin1Char(' ') + firm->USUlica + QLatin1Char(' ')
        + firm->USDom + QLatin1Char(' ') + firm->USKodPocztowy + QLatin1Char(' ') + firm->USMiasto);
    if (firm->Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("N"));
        // An invalid birth date leaves the last part of the name line empty.
        const QString born = firm->DataUrodzenia.isValid()
            ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
            : QString();
        pos(8).setAsString(firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
            + QStringLiteral(", ") + born);
    } else {
        pos(7).setAsString(QStringLiteral("T"));
        pos(8).setAsString(firm->NazwaPelna);
    }
    // Any payer but a company gives its owner's residence: Rodzaj 2 too.
    const std::array<QString, 10> address = PayerAddress(*firm, firm->Rodzaj != 0);
    for (size_t i = 0; i < address.size(); ++i)
        pos(9 + int(i)).setAsString(address[i]);
}

void Pit4Calculation::CalculateSums(bool timelyPayment)
{
    if (busy_ || !positions_.isEditing())
        return;
    // Should one of the writes below lead back into CalculateSums, the nested call finds the flag
    // set and returns.
    const QScopedValueRollback<bool> busy(busy_, true);

    sys::Currency advances;
    // These are the tax columns of the eight rows, every third position from 21 to 42.
    for (int n : {21, 24, 27, 30, 33, 36, 39, 42})
        advances += amount(n);
    pos(43).setAsCurrency(round2(advances));
    // Position 43 is read back from the record just after it was written. With 43 = 1000, 46 = 50,
    // 47 = 100, 50 = 200 and the others empty, the result is 1250 - 100 = 1150.
    sys::Currency due = round2(amount(43) + amount(45) + amount(46) + amount(50)
        - (amount(44) + amount(47) + amount(48) + amount(49)));
    if (due < sys::Currency())
        due = sys::Currency();
    pos(51).setAsCurrency(due);
    // For 1500 the product is 4.5; less 0.001 it is 4.499 and rounds to 4, so position 53 becomes
    // 1496. For 1000 the 2.999 still rounds to 3.
    const sys::Currency remuneration = timelyPayment
        ? sys::Currency::fromLongDouble(
            RoundToDecimals(0, due.toDouble() * TimelyPaymentRate - HalfDown))
        : sys::Currency();
    pos(52).setAsCurrency(remuneration);
    pos(53).setAsCurrency(due - remuneration);
}

void Pit4Calculation::PositionLeft(int n, bool timelyPayment)
{
    // The range takes in the computed positions too, so a number typed into 43, 51, 52 or 53 is
    // replaced when the control is left.
    if (n >= FirstExit && n <= LastExit)
        CalculateSums(timelyPayment);
}
