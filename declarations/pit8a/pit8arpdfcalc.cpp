/*
 * Fills the record behind the PDF form, whose fields are reached as "P" plus a number taken from
 * the edition row. CalculateDeclaration writes the payer, zeroes the grid, adds up each month's
 * bills by row and ends with the signer. It leaves totals and amounts to pay alone, so
 * FieldValueChanged has to run after it with an empty name. The two conversions load an older
 * stored layout into the same record. Besides the record, only ManualFee carries state from one
 * call to the next.
 */
#include "declarations/pit8a/pit8arpdfcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "declarations/declarationcalculation.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/pdffields.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"

#include <QDate>
#include <map>

namespace {

// The bill's OpcjeZlec, counted from 0: income up to 200 zł taxed at the
// flat rate.
constexpr int SmallBillFlag = 31;

// The payer's fee for paying the tax on time: 0.3 % of the month's total.
constexpr double TimelyPaymentRate = 0.003;

// Index 0 of typeRows belongs to this type, so type 12 reads index 3.
constexpr int FirstContractTypeWithRow = 9;

// The three column bases lie one below their first field, because months count from 1. Fourteen
// rows end at P176, so January's total is P177; twenty-six rows end at P320, so it is P321. A
// changed row count moves all the numbers after it.
const Pit8ARPdfEdition Editions[] = {
    {12, 23, 6, 22, 14, 14, {2, 6, 9, 14}, 176, 188, 200, 213, 214},
    {19, 24, 6, 22, 14, 14, {2, 6, 9, 14}, 176, 188, 200, 213, 214},
    {25, 25, 8, 24, 26, 6, {3, 1, 15, 26}, 320, 332, 344, 357, 0},
};

// The field's own type decides the rounding, so the editions need no list of whole-złoty rows.
bool isWhole(const db::Field& f)
{
    return f.type() == db::FieldType::Integer || f.type() == db::FieldType::SmallInt;
}

// Both boxes are written each time, so one is ticked and the other cleared whatever they held
// before.
void putBoxes(db::Dataset& record, const char* first, const char* second, bool firstTicked)
{
    PutPdfValue(record.findField(QLatin1String(first)), firstTicked);
    PutPdfValue(record.findField(QLatin1String(second)), !firstTicked);
}

} // namespace

const Pit8ARPdfEdition& Pit8ARPdfEditionOfKind(TDeklaracjaPdfKind kind)
{
    return PdfEditionOfKind(Editions, kind);
}

Pit8ARPdfCalculation::Pit8ARPdfCalculation(db::Dataset& record, const Pit8ARPdfEdition& edition)
    : PdfFieldRecord(record)
    , edition_(edition)
{
}

void Pit8ARPdfCalculation::setAmount(int n, const sys::Currency& value)
{
    // A number without a field in this record is skipped, so callers may run over whole ranges.
    db::Field* f = field(n);
    if (!f)
        return;
    if (isWhole(*f))
        f->setAsInteger(int(RoundToDecimals(0, value.toDouble())));
    else
        f->setAsCurrency(value);
}

void Pit8ARPdfCalculation::zero(int n)
{
    setAmount(n, sys::Currency());
}

void Pit8ARPdfCalculation::startNew()
{
    putBoxes(record_, "P6_1", "P6_2", true);
}

// Types 9 to 12 are looked up first and ignore the small-bill flag: type 10 goes to row 6 on kinds
// 12 and 19 and to row 1 on kind 25. Types 0 to 5 and 8 need the flag, and 0 means the bill
// belongs to no row.
int Pit8ARPdfCalculation::rowOf(int typUmowy, const QString& opcjeZlec) const
{
    if (typUmowy >= FirstContractTypeWithRow
        && typUmowy < FirstContractTypeWithRow + int(edition_.typeRows.size()))
        return edition_.typeRows[size_t(typUmowy - FirstContractTypeWithRow)];
    const bool smallBillType = (typUmowy >= 0 && typUmowy <= 5) || typUmowy == 8;
    const bool small
        = opcjeZlec.size() > SmallBillFlag && opcjeZlec.at(SmallBillFlag) == QLatin1Char('1');
    return smallBillType && small ? edition_.smallBillsRow : 0;
}

void Pit8ARPdfCalculation::CalculateDeclaration(
    int year, db::Dataset& contracts, db::QueryDataset& bills, const Pit8ARPdfContext& context)
{
    fillPayer(year, context);
    // The whole grid is cleared, including rows that no bill can reach, so amounts typed there are
    // lost on recalculation.
    for (int n = Pit8ARPdfEdition::rowField(1, 1); n <= edition_.lastRowField(); ++n)
        zero(n);
    for (int m = 1; m <= 12; ++m)
        zero(edition_.feeAt + m);

    const QHash<int, int> contractTypes = DeclarationCalculation::ContractTypes(contracts);
    for (int m = 1; m <= 12; ++m) {
        const QDate monthStart(year, m, 1);
        // The query is closed and reopened for each month so that it runs with the new dates.
        bills.close();
        bills.setParam(QStringLiteral("aDataMin"), monthStart);
        bills.setParam(QStringLiteral("aDataMax"), monthStart.addMonths(1).addDays(-1));
        bills.open();
        std::map<int, sys::Currency> sums; // row -> the month's exact sum
        const db::Field& idUmowy = bills.fieldByName(QStringLiteral("IdUmowy"));
        const db::Field& opcje = bills.fieldByName(QStringLiteral("OpcjeZlec"));
        const db::Field& podatek = bills.fieldByName(QStringLiteral("Podatek"));
        for (bills.first(); !bills.eof(); bills.next()) {
            const auto type = contractTypes.constFind(idUmowy.asInteger());
            // The row depends on the contract's type, so a bill without a contract stops the run
            // instead of being left out unnoticed.
            if (type == contractTypes.constEnd())
                RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
            // A bill with no row is passed over, though its contract must still exist.
            if (const int r = rowOf(type.value(), opcje.asString()))
                sums[r] += podatek.isNull() ? sys::Currency() : podatek.asCurrency();
        }
        // Only rows that received a bill are in the map; the others keep the zero written before
        // the loop.
        for (const auto& [r, sum] : sums)
            setAmount(Pit8ARPdfEdition::rowField(r, m), sum);
        context.progress.Step();
    }
    // Comes last, so a missing contract leaves the signer's fields as they were.
    fillSigner(context);
}

void Pit8ARPdfCalculation::fillPayer(int year, const Pit8ARPdfContext& context)
{
    const auto text = [this](const char* fieldName, const QString& value) {
        PutPdfValue(field(fieldName), value);
    };
    // Written before the firm is tested, so the year is set even when there is no firm.
    text("P4", QString::number(year));
    const QvFirmData* firm = context.firm;
    if (!firm)
        return;
    text("P1", RemoveAll(firm->NIP, QStringLiteral("-")));
    text("P5", context.taxOfficeAddress);
    text("KOD_US", context.taxOfficeCode);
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
    // The first box stands for a payer that is not a natural person.
    putBoxes(record_, "P7_1", "P7_2", !person);
}

void Pit8ARPdfCalculation::fillSigner(const Pit8ARPdfContext& context)
{
    const FirmOptions* options = context.options;
    if (!options)
        return;
    const bool user = options->cbxPityAll || options->cbxPit8aAll;
    const QString first = user ? GetUserNamePart(context.userName, 1) : options->edtPit8aImie;
    const QString last = user ? GetUserNamePart(context.userName, 0) : options->edtPit8aNazwisko;
    // Kind 25 has signerLast 0 and one field for both names, joined by a space with the first name
    // in front.
    if (edition_.signerLast) {
        PutPdfValue(field(edition_.signerFirst), first);
        PutPdfValue(field(edition_.signerLast), last);
    } else {
        PutPdfValue(field(edition_.signerFirst), first + QLatin1Char(' ') + last);
    }
}

void Pit8ARPdfCalculation::FieldValueChanged(const QString& FieldName, bool timelyPayment)
{
    // A name with "_" (P6_1) is never a fee field.
    const int changed = FieldName.isEmpty() || FieldName.contains(QLatin1Char('_'))
        ? -1
        : GetFieldNumber(FieldName);
    // With feeAt 188 the fee fields are P189 to P200, and P189 marks index 0, January. An empty
    // name gives -1 and marks nothing.
    if (changed > edition_.feeAt && changed <= edition_.feeAt + 12)
        ManualFee[size_t(changed - edition_.feeAt - 1)] = true;

    // All twelve months are renewed whichever field changed, so the caller need not work out the
    // month.
    for (int m = 1; m <= 12; ++m) {
        sys::Currency total;
        for (int r = 1; r <= edition_.rows; ++r)
            total += amount(Pit8ARPdfEdition::rowField(r, m));
        setAmount(edition_.totalsAt + m, total);
        // A fee typed by the user stays; otherwise a total of 500 gives 1.5, which the double
        // negation rounds down to 1.
        if (!ManualFee[size_t(m - 1)])
            setAmount(edition_.feeAt + m,
                timelyPayment ? sys::Currency::fromLongDouble(
                    -RoundToDecimals(0, -TimelyPaymentRate * total.toDouble()))
                              : sys::Currency());
        // The fee is read back from its field, so a typed or rounded fee counts as stored, while
        // the total is still the exact sum.
        const sys::Currency toPay = total - amount(edition_.feeAt + m);
        setAmount(edition_.payAt + m, toPay < sys::Currency() ? sys::Currency() : toPay);
    }
}

void Pit8ARPdfCalculation::ConvertVersion22(db::Dataset& from)
{
    PutPdfValue(field("P1"), RemoveAll(StoredPdfText(from, 1), QStringLiteral("-")));
    PutPdfValue(field("P4"), StoredPdfValue(from, 4));
    PutPdfValue(field("P5"), StoredPdfValue(from, 5));
    // The older layout keeps one code for each pair of boxes, and "1" ticks the first.
    putBoxes(record_, "P6_1", "P6_2", StoredPdfText(from, 6).trimmed() == QLatin1String("1"));
    putBoxes(record_, "P7_1", "P7_2", StoredPdfText(from, 7).trimmed() == QLatin1String("1"));
    // From 8 up to the surname the numbers are taken over unchanged. A number that the stored
    // record lacks leaves the new field untouched.
    for (int n = 8; n <= edition_.signerLast; ++n) {
        if (from.findField(PdfFieldName(n)))
            PutPdfValue(field(n), StoredPdfValue(from, n));
    }
}

// These IDs run one below the form's field numbers: January of row 1 is 8 here and P9 on the form.
int Pit8ARPdfCalculation::Kind19RowTyp(int idPola)
{
    // Rows 1 to 6 and 9 to 14 (8 to 79, 104 to 175) and the fees (188 to
    // 199) are whole złoty; rows 7 and 8, the totals and the amounts to pay
    // are grosze.
    if (idPola == 1 || (idPola >= 8 && idPola <= 79) || (idPola >= 104 && idPola <= 175)
        || (idPola >= 188 && idPola <= 199))
        return WartoscInteger;
    if ((idPola >= 80 && idPola <= 103) || (idPola >= 176 && idPola <= 187)
        || (idPola >= 200 && idPola <= 211))
        return WartoscCurrency;
    return WartoscText;
}

void Pit8ARPdfCalculation::ConvertVersion24(db::Dataset& from)
{
    PutPdfValue(field("P1"), RemoveAll(StoredPdfText(from, 0), QStringLiteral("-")));
    PutPdfValue(field("P4"), StoredPdfValue(from, 1));
    PutPdfValue(field("P5"), StoredPdfValue(from, 2));
    // Only the first box of each pair is read, as the second is its opposite.
    putBoxes(record_, "P6_1", "P6_2", StoredPdfText(from, 3) == QLatin1String("True"));
    putBoxes(record_, "P7_1", "P7_2", StoredPdfText(from, 5) == QLatin1String("True"));
    PutPdfValue(field("P8"), StoredPdfValue(from, 7));
    // The larger form has rows with no counterpart in the stored one; clearing everything first
    // leaves them at 0.
    for (int n = Pit8ARPdfEdition::rowField(1, 1); n <= edition_.payAt + 12; ++n)
        zero(n);
    // Stored a + m becomes P(b + m); the seventh category row of the kind-19
    // form (80 to 91) has no place on this form.
    static constexpr std::pair<int, int> Moves[] = {{67, 8}, {7, 20}, {19, 32}, {31, 44}, {43, 92},
        {55, 104}, {91, 164}, {103, 176}, {115, 188}, {127, 212}, {139, 224}, {151, 236},
        {163, 308}, {175, 320}, {187, 332}, {199, 344}};
    for (int m = 1; m <= 12; ++m) {
        // For January the pair 7 and 20 takes stored 8, row 1 of the old form, to P21, row 2 of
        // the new one. The bases 175, 187 and 199 carry totals, fees and amounts to pay over as
        // stored, without recalculating them.
        for (const auto& [a, b] : Moves) {
            const QVariant value = StoredPdfValue(from, a + m);
            // Without a valid stored value the zero written above stays.
            if (value.isValid())
                PutPdfValue(field(b + m), value);
        }
    }
    PutPdfValue(field(edition_.signerFirst),
        StoredPdfText(from, 212) + QLatin1Char(' ') + StoredPdfText(from, 213));
    // Read as text so that a leading zero in the code survives.
    PutPdfValue(field("KOD_US"), StoredPdfText(from, 214));
}
