/*
 * Fills, recalculates and converts the record behind the PIT-40 PDF form, where amounts sit in
 * numbered fields and choices in sets of boolean boxes. A full calculation runs Pit40Calculation
 * for the 2014 edition on a temporary record, then carries its positions over to the PDF
 * numbering. After an edit only the sums are worked out again, from what the record then holds.
 * Conversion reads an older record field by field and splits its numbered choices into boxes.
 */
#include "declarations/pit40/pit40pdfcalc.h"

#include "admin/qvfirm.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/pdffields.h"
#include "platform/db/dataset.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"

#include <algorithm>

namespace {

// The 2014 edition's position n is the form's field P(n + Shift) from its
// part F (position 25, P29) to the signer (position 75, P79).
constexpr int Shift = 4;
constexpr int FirstCarried = 25;
constexpr int LastCarried = 75;
// The kinds of the other deductions, texts amid the amounts.
constexpr int OtherIncomeKind = 64;
constexpr int OtherTaxKind = 73;
// A field number like the two above, not a position: 78 is position 74. From here on values are
// carried as they are, not as amounts.
constexpr int SignerFirstName = 78;

// The employee: the 2014 position of each field the calculation carries over.
const std::pair<const char*, int> CarriedEmployee[]
    = {{"P10", 9}, {"P14", 11}, {"P15", 12}, {"P16", 10}, {"P17", 13}, {"P18", 14}, {"P19", 15},
        {"P20", 16}, {"P21", 17}, {"P22", 18}, {"P23", 19}, {"P24", 20}, {"P25", 21}, {"P26", 22}};

long double atLeastZero(long double value)
{
    return value < 0 ? 0 : value;
}

} // namespace

Pit40PdfCalculation::Pit40PdfCalculation(db::Dataset& record)
    : record_(record)
{
}

db::Field* Pit40PdfCalculation::field(const QString& fieldName) const
{
    return record_.findField(fieldName);
}

db::Field* Pit40PdfCalculation::field(int n) const
{
    return field(PdfFieldName(n));
}

// A missing or null field counts as 0, so the sums below need no checks of their own.
long double Pit40PdfCalculation::amount(int n) const
{
    const db::Field* f = field(n);
    return f && !f->isNull() ? f->asCurrency().toLongDouble() : 0;
}

// Does nothing when the record lacks the field; amount() then goes on reading it as 0.
void Pit40PdfCalculation::setAmount(int n, long double value)
{
    if (db::Field* f = field(n))
        f->setAsCurrency(sys::Currency::fromLongDouble(value));
}

void Pit40PdfCalculation::setBox(const QString& fieldName, bool checked)
{
    if (db::Field* f = field(fieldName))
        f->setAsBoolean(checked);
}

void Pit40PdfCalculation::CalculateDeclaration(int year, const db::Dataset& employee,
    db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills,
    const Pit40TaxScale& scale, const Pit40PdfContext& context)
{
    const Pit40Edition& edition = Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2014"));
    // The fields must be added before the dataset opens, and the row appended before the
    // calculation writes its positions into it.
    db::MemoryDataset positions;
    Pit40Calculation::AddPositionFields(positions, edition);
    positions.open();
    positions.append();
    Pit40Calculation calculation(positions, edition);
    calculation.CalculateDeclaration(year, employee, payrollRows, contracts, bills, scale, context);
    const auto carry = [&](const char* fieldName, int n) {
        PutPdfValue(field(QLatin1String(fieldName)),
            positions.fieldByName(Pit40Calculation::PositionName(n)).value());
    };
    // These fields follow no constant shift: P14 takes position 11, but P16 takes position 10.
    for (const auto& [fieldName, n] : CarriedEmployee)
        carry(fieldName, n);
    if (db::Field* f = field(QStringLiteral("P4")))
        f->setAsInteger(year);
    PutPdfValue(field(QStringLiteral("P5")), context.taxOfficeAddress);
    PutPdfValue(field(QStringLiteral("KOD_US")), context.taxOfficeCode);
    setBox(QStringLiteral("P6_1"), true);
    setBox(QStringLiteral("P6_2"), false);
    // Without a firm, P1, P8 and the P7 boxes keep what they held.
    if (context.firm) {
        carry("P1", 1);
        carry("P8", 8);
        const bool person = context.firm->Rodzaj == 1;
        setBox(QStringLiteral("P7_1"), !person);
        setBox(QStringLiteral("P7_2"), person);
    }
    setBox(QStringLiteral("P9_1"), true);
    setBox(QStringLiteral("P9_2"), false);
    // Field numbers, not positions: positions 11 to 13 have already gone to P14, P15 and P17.
    for (int n : {11, 12, 13})
        PutPdfValue(field(n), QString());
    setBox(QStringLiteral("P27"), false);
    for (int k = 1; k <= 5; ++k)
        setBox(QStringLiteral("P28_%1").arg(k), k == 1);

    // n is the PDF field and n - Shift its position, so P29 reads position 25 and P79 position 75.
    // Null amounts become 0; the signer's fields stay untouched without options.
    for (int n = FirstCarried + Shift; n <= LastCarried + Shift; ++n) {
        const db::Field& carried = positions.fieldByName(Pit40Calculation::PositionName(n - Shift));
        if (n == OtherIncomeKind || n == OtherTaxKind)
            PutPdfValue(field(n), QStringLiteral("0"));
        else if (n < SignerFirstName)
            setAmount(n, carried.isNull() ? 0 : carried.asCurrency().toLongDouble());
        else if (context.options)
            PutPdfValue(field(n), carried.value());
    }
}

void Pit40PdfCalculation::FieldValueChanged(const QString& FieldName, const Pit40TaxScale& scale)
{
    const auto v = [this](int n) { return amount(n); };
    // An empty name matches no case, so only the totals below are refreshed.
    switch (FieldName.isEmpty() ? -1 : GetFieldNumber(FieldName)) {
    case 29:
    case 30:
    case 33:
    case 34:
        setAmount(31, v(29) - v(30) + v(33) - v(34));
        break;
    case 35:
        setAmount(36, v(35));
        break;
    case 38:
        setAmount(39, v(38));
        break;
    case 41:
        setAmount(42, v(41));
        break;
    case 44:
    case 45:
        setAmount(46, v(44) - v(45));
        break;
    case 48:
    case 51:
    case 52:
        setAmount(49, v(51) + v(48) - v(52));
        break;
    case 53:
    case 54:
        setAmount(55, v(53) - v(54));
        break;
    default:
        break;
    }

    // The order matters from here on: v() reads the record afresh, so each line sees what the
    // earlier ones stored. The row results above must come before 59, and 66 before the tax in 67.
    setAmount(57, v(29) + v(33) + v(35) + v(38) + v(41) + v(44) + v(48) + v(51) + v(53));
    setAmount(58, v(30) + v(34) + v(45) + v(52) + v(54));
    setAmount(59, v(31) + v(36) + v(39) + v(42) + v(46) + v(49) + v(55));
    setAmount(60, v(32) + v(37) + v(40) + v(43) + v(47) + v(50) + v(56));
    setAmount(66, RoundToDecimals(0, double(v(59) - (v(61) + v(63) + v(65)))));
    setAmount(67, scale.TaxOn(v(66)));
    setAmount(69, v(67) + v(68));
    // The deduction can't exceed the tax: with 1500 in 70 and 1200 in 69, 72 gets 1200.
    setAmount(72, std::min(v(70), v(69)));
    setAmount(75, RoundToDecimals(0, double(v(69) - (v(72) + v(74)))));
    // At most one of the two is above zero: with 900 in 75 and 1000 in 60, 76 gets 0 and 77 gets
    // 100.
    setAmount(76, atLeastZero(v(75) - v(60)));
    setAmount(77, atLeastZero(v(60) - v(75)));
}

void Pit40PdfCalculation::ConvertVersion22(db::Dataset& from)
{
    // Treats a missing field and a null one alike, so that neither overwrites anything in the new
    // record.
    const auto stored = [&from](int n) -> const db::Field* {
        const db::Field* f = from.findField(PdfFieldName(n));
        return f && !f->isNull() ? f : nullptr;
    };
    // The numbered boxes were stored as numbers, by whatever Typ.
    const auto number = [&stored](int n) {
        const db::Field* f = stored(n);
        if (!f)
            return 0;
        // Text that is no number gives 0, which matches no box number.
        if (f->type() == db::FieldType::String)
            return f->asString().trimmed().toInt();
        // Rounding comes before the cast because int() truncates: a stored 2.9999 would otherwise
        // become 2.
        return int(RoundToDecimals(0, f->asFloat()));
    };
    const auto copy = [&](int first, int last) {
        for (int n = first; n <= last; ++n) {
            if (const db::Field* f = stored(n))
                PutPdfValue(field(n), f->value());
        }
    };

    if (const db::Field* nip = stored(1))
        PutPdfValue(field(1), RemoveAll(nip->asString(), QStringLiteral("-")));
    copy(4, 5);
    for (const char* box : {"P6", "P7", "P9"}) {
        // The digits of the box name give the old field's number, so "P6" reads field 6. Any value
        // but 1, an empty field included, ticks the second box.
        const bool first = number(QString::fromLatin1(box).mid(1).toInt()) == 1;
        setBox(QLatin1String(box) + QStringLiteral("_1"), first);
        setBox(QLatin1String(box) + QStringLiteral("_2"), !first);
    }
    // Stops at 26 because 27 and 28 held numbers that now become boxes.
    copy(10, 26);
    setBox(QStringLiteral("P27"), number(27) == 1);
    const int costs = number(28);
    for (int k = 1; k <= 5; ++k)
        setBox(QStringLiteral("P28_%1").arg(k), costs == k);
    copy(29, 79);
}
