/*
 * Fills the annual return month by month from the bills and derives its sums. CalculateDeclaration
 * writes the payer, clears the bill rows, reruns the query for each month, adds each tax to the
 * row its contract's type selects, and ends with ObliczSumy. What differs between forms sits in
 * the edition table, and positions are reached through rowPosition, so the code speaks of rows and
 * months. The shared busy_ flag holds ObliczSumy back during the bulk writes, and that method also
 * needs the record in edit state.
 */
#include "declarations/pit8a/pit8arcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"
#include "platform/sys/error.h"

#include <QDate>
#include <QScopedValueRollback>
#include <array>
#include <map>

namespace {

// The bill's OpcjeZlec, counted from 0: income up to 200 zł taxed at the
// flat rate.
constexpr int SmallBillFlag = 31;

// The payer's remuneration for paying the tax on time: 0.3 % of row 14.
constexpr double TimelyPaymentRate = 0.003;

// Layout A's payer's address at 9 to 18 is what layout B no longer has.
constexpr int AddressShift = 10;

// 40 marks a whole-złoty amount and 0 a text, so the signer at 211 and 212 stays text.
int tagAllWhole(int n)
{
    return n >= 19 && n <= 210 ? 40 : 0;
}

// Rows 6, 7 (79 to 102), 14 (175 to 186) and 16 (199 to 210) of layout A.
int tagLayoutAGrosze(int n)
{
    if ((n >= 79 && n <= 102) || (n >= 175 && n <= 186) || (n >= 199 && n <= 210))
        return 10;
    return tagAllWhole(n);
}

// Layout B: rows from 9; rows 6, 7 (69 to 92), 14 (165 to 176), 16 (189 to 200).
int tagLayoutB(int n)
{
    if ((n >= 69 && n <= 92) || (n >= 165 && n <= 176) || (n >= 189 && n <= 200))
        return 10;
    return n >= 9 && n <= 200 ? 40 : 0;
}

// Pit8AREditionOf picks these rows by index, so inserting one in the middle means renumbering
// there. OlderPosition searches them by ver, which therefore has to stay unique.
constexpr Pit8AREdition Editions[] = {
    {"TfrmEditPIT8AR_2007", 17, 0, 212, true, 2007, false, false, "  ", true, &tagAllWhole},
    {"TfrmEditPIT8AR_2011", 18, 17, 212, true, 2012, false, true, " , ", false, &tagAllWhole},
    {"TfrmEditPIT8AR_2012", 19, 17, 212, true, 2012, true, true, " , ", false, &tagLayoutAGrosze},
    {"TfrmEditPIT8AR_2013", 20, 19, 202, false, 2012, true, true, " , ", false, &tagLayoutB},
    {"TfrmEditPIT8AR_2014", 21, 20, 202, false, 2012, true, true, " , ", false, &tagLayoutB},
};

// A string too short to reach the offset counts as not set, and the size test keeps at() within
// range.
bool flagSet(const QString& flags, int offset)
{
    return flags.size() > offset && flags.at(offset) == QLatin1Char('1');
}

// The row a bill's tax goes to by its contract's TypUmowy, besides row 13 of
// a small bill; 0 none.
int rowOfType(int typUmowy)
{
    switch (typUmowy) {
    case 9: // benefits
        return 2;
    case 10: // foreign persons
        return 5;
    case 11: // dividends
        return 8;
    case 12: // other flat-rate income
        return 13;
    default:
        return 0;
    }
}

// These types share none with rowOfType, so a flagged bill of type 12 is added to row 13 once, not
// twice.
bool smallBillType(int typUmowy)
{
    return (typUmowy >= 0 && typUmowy <= 5) || typUmowy == 8;
}

// A null field counts as zero, so an empty position or bill tax leaves a sum unchanged.
sys::Currency amountOf(const db::Field& field)
{
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

} // namespace

const Pit8AREdition& Pit8AREditionOf(int edition)
{
    switch (edition) {
    case 2007:
        return Editions[0];
    case 2011:
        return Editions[1];
    case 2012:
        return Editions[2];
    case 2013:
        return Editions[3];
    case 2014:
        return Editions[4];
    default:
        // Control must not come back from this call, as nothing is returned after the switch.
        RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    }
}

const Pit8AREdition& Pit8AREditionOfYear(int year)
{
    // 2008 to 2010 have no case of their own; years outside the range pass through unchanged, so
    // 2015 raises the error.
    return Pit8AREditionOf(year >= 2007 && year <= 2010 ? 2007 : year);
}

void Pit8ARCalculation::AddPositionFields(db::Dataset& positions, const Pit8AREdition& edition)
{
    ::AddPositionFields(positions, FieldCount, edition.positionTag);
}

// The base class gets savedCount, not FieldCount: with layout B the record still has fields 203 to
// 212, but they lie beyond the saved count.
Pit8ARCalculation::Pit8ARCalculation(db::Dataset& positions, const Pit8AREdition& edition)
    : DeclarationCalculation(positions, edition.savedCount, edition.positionTag)
    , edition_(edition)
{
}

// Gives the stored position to read for position n. The 2013 edition (ver 20) converts ver 19 of
// layout A, so its first month field 9 comes from 19 and its signer 201 from 211. The 2014 edition
// converts ver 20, which has no address either, so nothing shifts.
int Pit8ARCalculation::OlderPosition(int n) const
{
    // An edition without the payer's address converting one with it drops
    // the address.
    for (const Pit8AREdition& older : Editions)
        if (older.ver == edition_.olderVer && older.addressLayout && !edition_.addressLayout
            && n >= 9)
            return n + AddressShift;
    return n;
}

QVariant Pit8ARCalculation::OlderValue(int n, const QVariant& stored) const
{
    if (n == 1 && edition_.nipWithoutDashes)
        return RemoveAll(stored.toString(), QStringLiteral("-"));
    return stored;
}

// Rounding happens here and depends on the position's tag, so callers pass exact amounts.
void Pit8ARCalculation::setAmount(int n, sys::Currency value)
{
    db::Field& field = pos(n);
    if (edition_.positionTag(n) == WartoscInteger)
        field.setAsInteger(int(RoundToDecimals(0, value.toDouble())));
    else
        field.setAsCurrency(value);
}

void Pit8ARCalculation::CalculateDeclaration(
    int year, db::Dataset& contracts, db::QueryDataset& bills, const Pit8ARContext& context)
{
    const ProgressEnd progressEnd(context.progress);
    // The destructor puts the earlier value back even when a missing contract raises an error
    // below.
    const QScopedValueRollback<bool> busy(busy_, true);

    if (context.firm)
        fillPayer(year, *context.firm);
    else
        pos(4).setAsString(QString::number(year));

    // These are the rows that bills can reach. They are cleared first because a month without
    // bills writes nothing later; the remaining category rows keep what they hold.
    static constexpr std::array<int, 4> BillRows{2, 5, 8, 13};
    for (int r : BillRows)
        for (int m = 1; m <= 12; ++m)
            setAmount(edition_.rowPosition(r, m), sys::Currency());

    context.progress.Start(12);

    const QHash<int, int> contractTypes = ContractTypes(contracts);
    for (int m = 1; m <= 12; ++m) {
        const QDate monthStart(year, m, 1);
        // Going through the next month's first day gives the right end for any length, such as 29
        // February in 2012.
        const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
        bills.close();
        bills.setParam(QStringLiteral("aDataMin"), monthStart);
        bills.setParam(QStringLiteral("aDataMax"), monthEnd);
        bills.open();

        // A row of whole złoty holds the exact sum of its bills rounded once,
        // not a sum rounded at every bill.
        std::map<int, sys::Currency> sums;
        const db::Field& idUmowy = bills.fieldByName(QStringLiteral("IdUmowy"));
        const db::Field& opcje = bills.fieldByName(QStringLiteral("OpcjeZlec"));
        const db::Field& podatek = bills.fieldByName(QStringLiteral("Podatek"));
        for (bills.first(); !bills.eof(); bills.next()) {
            const auto type = contractTypes.constFind(idUmowy.asInteger());
            if (type == contractTypes.constEnd())
                RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
            const sys::Currency tax = amountOf(podatek);
            if (flagSet(opcje.asString(), SmallBillFlag) && smallBillType(type.value()))
                sums[13] += tax;
            if (const int r = rowOfType(type.value()))
                sums[r] += tax;
        }
        // Three bills of 0.40 make 1.20 and are stored as 1 in a whole-złoty row; rounded one by
        // one they would have given 0.
        for (const auto& [r, sum] : sums)
            setAmount(edition_.rowPosition(r, m), sum);
        context.progress.Step();
    }

    const FirmOptions* options = context.options;
    const int signer = edition_.signerPosition();
    if (options && (options->cbxPityAll || options->cbxPit8aAll)) {
        pos(signer).setAsString(GetUserNamePart(context.userName, 1));
        pos(signer + 1).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(signer).setAsString(options->edtPit8aImie);
        pos(signer + 1).setAsString(options->edtPit8aNazwisko);
    }

    // ObliczSumy returns at once while busy, so the flag is dropped before the call; the rollback
    // object still restores the caller's value on exit.
    busy_ = false;
    ObliczSumy(true, options && options->chbTerminoweOplacaniePodatku);
}

void Pit8ARCalculation::FillTaxOffice(const QvFirmData& firm)
{
    pos(5).setAsString(firm.USNazwa + QLatin1Char(' ') + firm.USUlica + QLatin1Char(' ')
        + firm.USDom + QLatin1String(edition_.officeBeforeCode) + firm.USKodPocztowy
        + QLatin1Char(' ') + firm.USMiasto);
}

void Pit8ARCalculation::fillPayer(int year, const QvFirmData& firm)
{
    pos(1).setAsString(
        edition_.nipWithoutDashes ? RemoveAll(firm.NIP, QStringLiteral("-")) : firm.NIP);
    pos(4).setAsString(QString::number(year));
    FillTaxOffice(firm);
    pos(6).setAsString(QStringLiteral("1"));
    // Rodzaj 1 is a natural person, described by name and birth date; others get the full name and
    // REGON.
    if (firm.Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("2"));
        // A missing birth date leaves its part empty but keeps the comma before it, so a PESEL
        // still comes fourth.
        QString name = firm.Nazwisko + QStringLiteral(", ") + firm.ImiePierwsze
            + QStringLiteral(", ")
            + (firm.DataUrodzenia.isValid()
                    ? firm.DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                    : QString());
        if (edition_.peselInName)
            name += QStringLiteral(", ") + firm.PESEL;
        pos(8).setAsString(name);
    } else {
        pos(7).setAsString(QStringLiteral("1"));
        pos(8).setAsString(firm.NazwaPelna + QStringLiteral(", ") + firm.REGON);
    }
    // In layout B position 9 is already January of row 1, so writing an address there would
    // overwrite amounts.
    if (!edition_.addressLayout)
        return;
    const std::array<QString, 10> address = PayerAddress(firm, firm.Rodzaj != 0);
    for (size_t i = 0; i < address.size(); ++i)
        pos(9 + int(i)).setAsString(address[i]);
}

void Pit8ARCalculation::ObliczSumy(bool withRemuneration, bool timelyPayment)
{
    if (busy_ || !positions_.isEditing())
        return;
    const QScopedValueRollback<bool> busy(busy_, true);
    const auto v = [this](int n) { return amountOf(pos(n)); };
    for (int m = 1; m <= 12; ++m) {
        sys::Currency row14;
        for (int r = 1; r <= 13; ++r)
            row14 += v(edition_.rowPosition(r, m));
        setAmount(edition_.rowPosition(14, m), row14);
        const int at15 = edition_.rowPosition(15, m);
        // Edits by the user come with false, which keeps a typed row 15.
        if (withRemuneration) {
            // Row 14 is read back, so the remuneration follows the stored, possibly rounded,
            // amount.
            const double s = v(edition_.rowPosition(14, m)).toDouble();
            // Negating before and after the rounding turns a half down: a row 14 of 500 gives 1.5
            // and is stored as 1.
            setAmount(at15,
                timelyPayment
                    ? sys::Currency::fromLongDouble(-RoundToDecimals(0, -TimelyPaymentRate * s))
                    : sys::Currency());
        }
        // Row 15 may have been typed larger than row 14; the difference is then held at zero.
        sys::Currency row16 = v(edition_.rowPosition(14, m)) - v(at15);
        if (row16 < sys::Currency())
            row16 = sys::Currency();
        setAmount(edition_.rowPosition(16, m), row16);
    }
}

// Rows 1 to 15 lie in one unbroken block, 19 to 198 in layout A and 9 to 188 in layout B. Row 14
// belongs to it, so a value typed there is replaced by the sum.
bool Pit8ARCalculation::HasChangeRule(int n) const
{
    return n >= edition_.firstMonthPosition() && n <= edition_.lastRow15Position();
}

void Pit8ARCalculation::PositionChanged(int n)
{
    if (HasChangeRule(n))
        ObliczSumy(false, false);
}
