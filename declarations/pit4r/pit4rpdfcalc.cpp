/*
 * Computes the PIT-4R on its PDF form over a single record of numbered P fields, with no widgets
 * involved. An edition row gives the offset of each month column, so the same loops serve all
 * three layouts. CalculateDeclaration clears the computed columns, adds the monthly sums and fills
 * in the payer; FieldValueChanged must follow it, because only that derives the totals, transfers,
 * remuneration and amounts due. The two conversions move values of older layouts into the current
 * field numbers.
 */
#include "declarations/pit4r/pit4rpdfcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/pdffields.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"

#include <QDate>

namespace {

// The payer's remuneration for paying the tax on time: 0.3 % of the transfer.
constexpr double TimelyPaymentRate = 0.003;

// The surcharges of the previous year's settlement are collected in the
// months January to April only.
constexpr int LastSurchargeMonth = 4;

// Values follow the member order of Pit4RPdfEdition, and an offset is one less than its January
// field: in kind 11 transferAt 132 means P133 to P144. Kind 11 clears only selected ranges, so
// columns such as P33 to P44, which the sums read but the calculation never fills, keep their
// entries; kinds 21 and 26 clear everything from P9 to the last amount.
const Pit4RPdfEdition Editions[] = {
    {11, 7, 6, 6, 168, {{9, 32}, {81, 96}, {109, 132}, {145, 156}}, true, 108, 120, 80, 84, 44,
        {32}, 132, {44, 68, 120, 108}, {56, 84, 96}, 144, 156, 170, 171},
    {21, 8, 7, 0, 152, {{9, 152}}, false, 92, 104, 0, 0, 44, {32}, 116, {68, 44, 104, 92}, {80, 56},
        128, 140, 154, 155},
    {26, 9, 8, 8, 168, {{9, 168}}, false, 44, 56, 104, 108, 68, {32, 44, 56}, 132, {68, 92},
        {80, 108, 120}, 144, 156, 170, 0},
};

sys::Currency round2(const sys::Currency& value)
{
    return sys::Currency::fromLongDouble(RoundToDecimals(2, value.toDouble()));
}

// Turns a negative result into 0; the part below zero is dropped and not carried into another
// month.
sys::Currency atLeastZero(const sys::Currency& value)
{
    return value < sys::Currency() ? sys::Currency() : value;
}

} // namespace

const Pit4RPdfEdition& Pit4RPdfEditionOfKind(TDeklaracjaPdfKind kind)
{
    return PdfEditionOfKind(Editions, kind);
}

// Kind 21 is never returned, so its row is reached only by asking for that kind directly. There is
// no lower limit either: a year before 2015 also gives 11, and the caller has to rule it out.
TDeklaracjaPdfKind Pit4RPdfKindOfYear(int year)
{
    return year <= 2017 ? 11 : 26;
}

// The edition is kept by reference and must outlive the calculation; the rows of Editions do, as
// they last for the whole program.
Pit4RPdfCalculation::Pit4RPdfCalculation(db::Dataset& record, const Pit4RPdfEdition& edition)
    : PdfFieldRecord(record)
    , edition_(edition)
{
}

void Pit4RPdfCalculation::setAmount(int n, const sys::Currency& value)
{
    if (db::Field* f = field(n))
        f->setAsCurrency(value);
}

void Pit4RPdfCalculation::addAmount(int n, const sys::Currency& value)
{
    setAmount(n, amount(n) + value);
}

void Pit4RPdfCalculation::zero(int n)
{
    db::Field* f = field(n);
    if (!f)
        return;
    // Taxpayer counts may be integer fields while the other columns hold money, so the zero is
    // written in the field's own type.
    if (f->type() == db::FieldType::Integer || f->type() == db::FieldType::SmallInt)
        f->setAsInteger(0);
    else
        f->setAsCurrency(sys::Currency());
}

void Pit4RPdfCalculation::startNew()
{
    if (db::Field* f = field("P6_1"))
        f->setAsBoolean(true);
    if (db::Field* f = field("P6_2"))
        f->setAsBoolean(false);
    for (int n = 9; n <= edition_.lastZeroed; ++n)
        zero(n);
}

void Pit4RPdfCalculation::ClearMonthlyPositions()
{
    for (const auto& [first, last] : edition_.cleared)
        for (int n = first; n <= last; ++n)
            zero(n);
}

void Pit4RPdfCalculation::CalculateDeclaration(int year, db::QueryDataset& payrollRows,
    db::Dataset& contracts, db::QueryDataset& bills, const Pit4RPdfContext& context)
{
    // Has to come first: the callback adds to what the fields hold, so a second run without
    // clearing would double the figures.
    ClearMonthlyPositions();
    SumPit4RMonths(year, payrollRows, contracts, bills, {edition_.pit8AFrom2004, true, true},
        context.progress, [this](int m, const Pit4RMonthSums& sums) {
            // Each half-year has its own block of counts followed by its own block of taxes.
            // June's count is P14 and its tax P20; July continues at P21 and P27, hence the jump
            // of 6 in both offsets.
            const int countAt = m <= 6 ? 8 + m : 14 + m;
            const int taxAt = m <= 6 ? 14 + m : 20 + m;
            if (db::Field* count = field(countAt))
                count->setAsInteger((count->isNull() ? 0 : count->asInteger()) + sums.taxpayers);
            addAmount(taxAt, sums.tax);
            // The month limit protects the neighbouring column: in kind 11 surcharges take P81 to
            // P84, and a fifth month would land in P85, January's overpayment. The test for 0
            // keeps an edition without the column from writing to P1 and onwards.
            if (edition_.surchargeAt && m <= LastSurchargeMonth)
                addAmount(edition_.surchargeAt + m, sums.surcharge);
            if (edition_.overpaidAt)
                addAmount(edition_.overpaidAt + m, sums.overpaid);
            addAmount(edition_.activityBillsAt + m, sums.activityBills);
            addAmount(edition_.otherBillsAt + m, sums.otherBills);
        });
    fillPayer(context);
}

void Pit4RPdfCalculation::fillPayer(const Pit4RPdfContext& context)
{
    const auto text = [this](const char* fieldName, const QString& value) {
        if (db::Field* f = field(fieldName))
            f->setAsString(value);
    };
    // The year is written even without a firm, whereas the tax office's address and code are
    // filled only when there is one.
    text("P4", QString::number(context.workingYear));
    if (const QvFirmData* firm = context.firm) {
        text("P1", RemoveAll(firm->NIP, QStringLiteral("-")));
        text("P5", context.taxOfficeAddress);
        text("KOD_US", context.taxOfficeCode);
        // Rodzaj 1 is treated as a natural person: P8 then takes surname, first name and birth
        // date instead of full name and REGON, and P7_2 is ticked instead of P7_1. An invalid
        // birth date leaves the text ending in a comma and a space.
        const bool person = firm->Rodzaj == 1;
        if (person) {
            const QString born = firm->DataUrodzenia.isValid()
                ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                : QString();
            text("P8",
                firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze + QStringLiteral(", ")
                    + born);
        } else {
            text("P8", firm->NazwaPelna + QStringLiteral(", ") + firm->REGON);
        }
        if (db::Field* f = field("P7_1"))
            f->setAsBoolean(!person);
        if (db::Field* f = field("P7_2"))
            f->setAsBoolean(person);
    }

    const FirmOptions* options = context.options;
    if (!options)
        return;
    // Either option is enough to sign with the logged-in user's name, where part 1 goes in as the
    // first name and part 0 as the surname; otherwise the names come from the options.
    const bool user = options->cbxPityAll || options->cbxPit4All;
    const QString first = user ? GetUserNamePart(context.userName, 1) : options->edtPit4Imie;
    const QString last = user ? GetUserNamePart(context.userName, 0) : options->edtPit4Nazwisko;
    if (edition_.signerLast) {
        PutPdfValue(field(edition_.signerFirst), first);
        PutPdfValue(field(edition_.signerLast), last);
    } else {
        PutPdfValue(field(edition_.signerFirst), first + QLatin1Char(' ') + last);
    }
}

sys::Currency Pit4RPdfCalculation::monthTax(int m) const
{
    return amount(m <= 6 ? 14 + m : 20 + m);
}

void Pit4RPdfCalculation::FieldValueChanged(const QString& FieldName, bool timelyPayment)
{
    // An empty name gives -1, which lies below every remuneration range, so a call after a
    // calculation marks no month. In kind 11 a change of P145 marks index 0, January, and P156
    // marks index 11.
    const int changed = FieldName.isEmpty() ? -1 : GetFieldNumber(FieldName);
    if (changed > edition_.commissionAt && changed <= edition_.commissionAt + 12)
        CommissionEditedByUser[size_t(changed - edition_.commissionAt - 1)] = true;

    // The month sums need a loop of their own before the transfers, because transferAdds contains
    // the sum column (44 in kinds 11 and 21, 68 in kind 26) and would otherwise read old totals.
    for (int m = 1; m <= 12; ++m) {
        sys::Currency sum = monthTax(m);
        for (int k : edition_.sumAdds)
            sum += amount(k + m);
        setAmount(edition_.sumAt + m, round2(sum));
    }
    for (int m = 1; m <= 12; ++m) {
        sys::Currency transfer;
        for (int k : edition_.transferAdds)
            transfer += amount(k + m);
        if (edition_.surchargeAt && m <= LastSurchargeMonth)
            transfer += amount(edition_.surchargeAt + m);
        for (int k : edition_.transferSubtracts)
            transfer -= amount(k + m);
        transfer = atLeastZero(round2(transfer));
        setAmount(edition_.transferAt + m, transfer);
        // A transfer of 1200.00 gives 3.60, rounded to 4 whole złoty, and so 1196.00 due. Without
        // timely payment, or in a month the user typed, the stored remuneration stays and is still
        // subtracted below.
        if (timelyPayment && !CommissionEditedByUser[size_t(m - 1)])
            setAmount(edition_.commissionAt + m,
                sys::Currency::fromLongDouble(
                    RoundToDecimals(0, transfer.toDouble() * TimelyPaymentRate)));
        setAmount(
            edition_.dueAt + m, atLeastZero(round2(transfer - amount(edition_.commissionAt + m))));
    }
}

void Pit4RPdfCalculation::ConvertVersion6(db::Dataset& from)
{
    PutPdfValue(field("P1"), StoredPdfValue(from, 1));
    PutPdfValue(field("P4"), StoredPdfValue(from, 4));
    PutPdfValue(field("P5"), StoredPdfValue(from, 5));
    // The old layout holds one letter where the form has a pair of boxes; anything but T, an empty
    // value included, ticks the second box.
    const bool submission = StoredPdfText(from, 6) == QLatin1String("T");
    const bool company = StoredPdfText(from, 7) == QLatin1String("T");
    PutPdfValue(field("P6_1"), submission);
    PutPdfValue(field("P6_2"), !submission);
    PutPdfValue(field("P7_1"), company);
    PutPdfValue(field("P7_2"), !company);
    for (int n = 8; n <= 171; ++n) {
        // Numbers absent from the old layout are passed over, so their fields keep what they had.
        if (from.findField(PdfFieldName(n)))
            PutPdfValue(field(n), StoredPdfValue(from, n));
    }
}

int Pit4RPdfCalculation::Kind21RowTyp(int idPola)
{
    if (idPola == 1)
        return WartoscInteger;
    if (idPola >= 8 && idPola <= 151)
        return WartoscCurrency;
    return WartoscText;
}

void Pit4RPdfCalculation::ConvertVersion8(db::Dataset& from)
{
    // Ver 8 rows are numbered from 0 in field order, and the paired boxes take two numbers each,
    // so from P9 on the stored number is one less than the field's.
    PutPdfValue(field("P1"), StoredPdfValue(from, 0));
    PutPdfValue(field("P4"), StoredPdfValue(from, 1));
    PutPdfValue(field("P5"), StoredPdfValue(from, 2));
    const bool submission = StoredPdfText(from, 3) == QLatin1String("True");
    const bool company = StoredPdfText(from, 5) == QLatin1String("True");
    PutPdfValue(field("P6_1"), submission);
    PutPdfValue(field("P6_2"), !submission);
    PutPdfValue(field("P7_1"), company);
    PutPdfValue(field("P7_2"), !company);
    PutPdfValue(field("P8"), StoredPdfValue(from, 7));
    // The shift leads from the new field number back to the stored one: with 47, P45 reads row 92,
    // which was P93 in kind 21, January of the activity bills. The ranges skip P105 to P120, the
    // surcharges and overpayments, for which kind 21 has no columns.
    const auto copy = [&](int first, int last, int shift) {
        for (int n = first; n <= last; ++n)
            PutPdfValue(field(n), StoredPdfValue(from, n + shift));
    };
    copy(9, 44, -1);
    copy(45, 68, 47);
    copy(81, 104, -25);
    copy(121, 132, -41);
    copy(133, 168, -17);
    // The month totals are recomputed from the converted columns, unrounded.
    for (int m = 1; m <= 12; ++m)
        setAmount(68 + m, monthTax(m) + amount(32 + m) + amount(44 + m) + amount(56 + m));
    PutPdfValue(field(169), StoredPdfValue(from, 152));
    // Kind 26 has a single signer field, so the two stored names are joined with a space.
    PutPdfValue(field(170), StoredPdfText(from, 153) + QLatin1Char(' ') + StoredPdfText(from, 154));
    PutPdfValue(field("KOD_US"), StoredPdfValue(from, 155));
}
