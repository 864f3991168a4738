/*
 * Moves PIT-11 values between records by field name: from computed positions to the PDF form, from
 * two older stored layouts to the form, and within the form for derived fields. Writes go through
 * small helpers that skip a field the target record lacks, so one routine can serve records with
 * different field lists. CarryPit11ToPdf also writes the fields that UpdatePit11PdfDerived
 * computes, so the derived pass belongs after it. Nothing is kept between calls.
 */
#include "declarations/pit11/pit11pdfcalc.h"

#include "admin/qvfirm.h"
#include "common/rounding.h"
#include "declarations/declarationstore.h"
#include "platform/db/dataset.h"

#include <QSet>

namespace {

QString pName(int n)
{
    return QStringLiteral("P") + QString::number(n);
}

// Returns a reference, so unlike the findField lookups there is no missing case for the caller to
// test.
db::Field& poz(db::Dataset& positions, int n)
{
    return positions.fieldByName(PositionFieldName(n));
}

// Writes a 2014 position into a form field of whatever type the list gave it.
void carry(db::Dataset& record, const QString& name, const db::Field& from)
{
    db::Field* to = record.findField(name);
    if (!to)
        return;
    // An empty source empties the target, so a value from an earlier calculation does not linger.
    if (from.isNull()) {
        to->clear();
        return;
    }
    // The target's type decides the conversion. Integer fields take the amount through
    // RoundHalfEven, where 2.5 gives 2 and 3.5 gives 4.
    switch (to->type()) {
    case db::FieldType::Integer:
    case db::FieldType::SmallInt:
        to->setAsInteger(RoundHalfEven(from.asFloat()));
        break;
    case db::FieldType::Float:
    case db::FieldType::Money:
        to->setAsFloat(from.asFloat());
        break;
    case db::FieldType::Date:
        to->setAsDate(from.asDate());
        break;
    default:
        to->setAsString(from.asString());
    }
}

void setBool(db::Dataset& record, const QString& name, bool value)
{
    if (db::Field* field = record.findField(name))
        field->setAsBoolean(value);
}

void setText(db::Dataset& record, const QString& name, const QString& value)
{
    if (db::Field* field = record.findField(name))
        field->setAsString(value);
}

// A missing or empty field counts as 0, so the sums below need no checks of their own.
double amount(db::Dataset& record, int n)
{
    const db::Field* field = record.findField(pName(n));
    return field && !field->isNull() ? field->asFloat() : 0.0;
}

void setAmount(db::Dataset& record, int n, long double value)
{
    if (db::Field* field = record.findField(pName(n)))
        field->setAsFloat(double(value));
}

} // namespace

void CarryPit11ToPdf(db::Dataset& positions, db::Dataset& r, const Pit11PdfInputs& inputs)
{
    carry(r, QStringLiteral("P1"), poz(positions, 1));
    carry(r, QStringLiteral("P4"), poz(positions, 4));
    setText(r, QStringLiteral("P5"), inputs.taxOfficeAddress.trimmed());
    setText(r, QStringLiteral("KOD_US"), inputs.taxOfficeCode);
    setBool(r, QStringLiteral("P6_1"), true);
    setBool(r, QStringLiteral("P6_2"), false);
    // Without a firm the payer counts as no natural person: P7_1 is ticked and both P8 and P9 end
    // up empty.
    const bool naturalPerson = inputs.firm && inputs.firm->Rodzaj == 1;
    setBool(r, QStringLiteral("P7_1"), !naturalPerson);
    setBool(r, QStringLiteral("P7_2"), naturalPerson);
    // Each branch also empties the field the other one fills, so a recalculation after a change of
    // payer kind leaves no old name behind.
    if (naturalPerson) {
        setText(r, QStringLiteral("P8"), QString());
        carry(r, QStringLiteral("P9"), poz(positions, 9));
    } else {
        setText(r, QStringLiteral("P8"),
            inputs.firm ? inputs.firm->NazwaPelna + QStringLiteral(", ") + inputs.firm->REGON
                        : QString());
        setText(r, QStringLiteral("P9"), QString());
    }
    setBool(r, QStringLiteral("P10_1"), true);
    setBool(r, QStringLiteral("P10_2"), false);
    // The numbers part here: the form's P10 is a pair of boxes set above, so P11 takes position
    // 10, and with P12 to P14 left empty P15 takes position 11.
    carry(r, QStringLiteral("P11"), poz(positions, 10));
    for (const char* name : {"P12", "P13", "P14"})
        setText(r, QLatin1String(name), QString());
    carry(r, QStringLiteral("P15"), poz(positions, 11));
    carry(r, QStringLiteral("P16"), poz(positions, 12));
    // An empty date of birth leaves what the field holds.
    if (!poz(positions, 13).isNull())
        carry(r, QStringLiteral("P17"), poz(positions, 13));
    // From P17 on the form runs four numbers ahead of the positions: P18 takes position 14 and P27
    // takes position 23. Position 24 is not carried, as P28 consists of four boxes set below.
    for (int n = 18; n <= 27; ++n)
        carry(r, pName(n), poz(positions, n - 4));
    if (!inputs.recalculate) {
        for (int i = 1; i <= 4; ++i)
            setBool(r, QStringLiteral("P28_%1").arg(i), i == 1);
    }
    // With the same offset of four, the last row reads position 69 on the 2018 form and position
    // 71 on the other.
    const int lastRowField = inputs.form2018 ? 73 : 75;
    for (int n = 29; n <= lastRowField; ++n)
        carry(r, pName(n), poz(positions, n - 4));
    if (inputs.form2018) {
        for (int n : {74, 76, 78, 80, 81, 82, 83, 84})
            setAmount(r, n, 0);
        for (int n : {75, 77, 79})
            setText(r, pName(n), QStringLiteral("(brak)"));
        setBool(r, QStringLiteral("P85_1"), false);
        setBool(r, QStringLiteral("P85_2"), true);
        // The 2018 form has one field for what the other form keeps in P77 and P78, so positions
        // 73 and 74 are joined; the space is written whatever they hold.
        setText(r, QStringLiteral("P86"),
            poz(positions, 73).asString() + QLatin1Char(' ') + poz(positions, 74).asString());
    } else {
        setBool(r, QStringLiteral("P76_1"), false);
        setBool(r, QStringLiteral("P76_2"), true);
        carry(r, QStringLiteral("P77"), poz(positions, 73));
        carry(r, QStringLiteral("P78"), poz(positions, 74));
    }
}

// No formula reads a field that another formula here writes, apart from the roundings, which work
// in place. The order is therefore free and a second run changes nothing. With P29 = 1000, P34 =
// 200, P30 = 100 and P35 = 50, P31 becomes 1050. Negative results are stored as they come: P49 =
// 100 and P50 = 130 give P51 = -30.
void UpdatePit11PdfDerived(db::Dataset& r, bool form2018)
{
    setAmount(r, 31, amount(r, 29) + amount(r, 34) - (amount(r, 30) + amount(r, 35)));
    setAmount(r, 37, amount(r, 36));
    setAmount(r, 40, amount(r, 39));
    setAmount(r, 44, amount(r, 43));
    setAmount(r, 47, amount(r, 46));
    setAmount(r, 67, amount(r, 66));
    setAmount(r, 51, amount(r, 49) - amount(r, 50));
    setAmount(r, 55, amount(r, 53) - amount(r, 54));
    setAmount(r, 64, amount(r, 62) - amount(r, 63));
    setAmount(r, 58, amount(r, 57) + amount(r, 60) - amount(r, 61));
    if (form2018) {
        setAmount(r, 81, amount(r, 74) + amount(r, 76) + amount(r, 78) + amount(r, 80));
        for (int n : {82, 83, 84})
            setAmount(r, n, RoundToDecimals(2, amount(r, n)));
    } else {
        for (int n : {74, 75})
            setAmount(r, n, RoundToDecimals(2, amount(r, n)));
    }
}

namespace {

// The old value of the field "P" + n of the conversion record as text.
QString old(db::Dataset& conversion, const QString& name)
{
    // A missing field reads as an empty text, which equals neither "T" nor "True" and converts to
    // 0, so a pair of boxes falls to its second one.
    const db::Field* field = conversion.findField(name);
    return field ? field->asString() : QString();
}

void copySame(db::Dataset& from, db::Dataset& to, const QString& name)
{
    if (const db::Field* field = from.findField(name))
        carry(to, name, *field);
}

// Keeps the two boxes opposite: one is ticked and the other is not, whatever they held before.
void copyPair(db::Dataset& to, const QString& first, const QString& second, bool value)
{
    setBool(to, first, value);
    setBool(to, second, !value);
}

} // namespace

void CopyPit11Version23(db::Dataset& from, db::Dataset& to)
{
    for (int n : {1, 4, 5, 8, 9})
        copySame(from, to, pName(n));
    // One stored flag becomes two boxes. This layout writes a true flag as "T", while the kind-20
    // layout writes "True".
    copyPair(to, QStringLiteral("P6_1"), QStringLiteral("P6_2"), old(from, pName(6)) == "T");
    copyPair(to, QStringLiteral("P7_1"), QStringLiteral("P7_2"), old(from, pName(7)) == "T");
    copyPair(to, QStringLiteral("P10_1"), QStringLiteral("P10_2"), old(from, pName(10)) == "T");
    for (int n = 11; n <= 27; ++n)
        copySame(from, to, pName(n));
    // The stored number picks the box: 3 ticks P28_3 alone. An empty or non-numeric text converts
    // to 0 and leaves all four unticked.
    const int costType = old(from, pName(28)).toInt();
    for (int i = 1; i <= 4; ++i)
        setBool(to, QStringLiteral("P28_%1").arg(i), costType == i);
    for (int n = 29; n <= 75; ++n)
        copySame(from, to, pName(n));
    copyPair(
        to, QStringLiteral("P76_1"), QStringLiteral("P76_2"), old(from, pName(76)).toInt() == 1);
    copySame(from, to, pName(77));
    copySame(from, to, pName(78));
}

// The fallback is text, and the flag rows such as 3, 6 and 28 take it, which is why
// CopyPit11Kind20 compares them with "True". Index 17 is the only date, 36 gives an integer and 40
// an amount.
int Pit11Kind20RowTyp(int index)
{
    static const QSet<int> integers{1, 36, 41, 45, 48, 51, 55, 59, 62, 68, 72};
    static const QSet<int> amounts{32, 33, 34, 35, 40, 42, 43, 44, 46, 47, 49, 50, 52, 53, 54, 56,
        57, 58, 60, 61, 63, 64, 65, 66, 67, 69, 70, 71, 73, 74, 75};
    if (integers.contains(index))
        return WartoscInteger;
    if (index == 17)
        return WartoscDate;
    return amounts.contains(index) ? WartoscCurrency : WartoscText;
}

void CopyPit11Kind20(db::Dataset& from, db::Dataset& to)
{
    const auto copy = [&](const QString& target, int oldIndex) {
        if (const db::Field* field = from.findField(pName(oldIndex)))
            carry(to, target, *field);
    };
    const auto isTrue = [&](int oldIndex) { return old(from, pName(oldIndex)) == "True"; };
    // The old numbers start at 0 and run beside the form's until 11, where both agree up to 27.
    copy(QStringLiteral("P1"), 0);
    copy(QStringLiteral("P4"), 1);
    copy(QStringLiteral("P5"), 2);
    copyPair(to, QStringLiteral("P6_1"), QStringLiteral("P6_2"), isTrue(3));
    copyPair(to, QStringLiteral("P7_1"), QStringLiteral("P7_2"), isTrue(6));
    copy(QStringLiteral("P8"), 7);
    copy(QStringLiteral("P9"), 8);
    copyPair(to, QStringLiteral("P10_1"), QStringLiteral("P10_2"), isTrue(9));
    for (int n = 11; n <= 27; ++n)
        copy(pName(n), n);
    // The cost type takes four old numbers, 28 to 31, where the form has the single number 28.
    // That moves the following rows by three: P29 reads 32 and P73 reads 76.
    for (int i = 0; i < 4; ++i)
        setBool(to, QStringLiteral("P28_%1").arg(i + 1), isTrue(28 + i));
    for (int n = 29; n <= 73; ++n)
        copy(pName(n), n + 3);
    // P74 to P82 take fixed values here and read nothing from the old record.
    setAmount(to, 74, 0);
    for (int n : {75, 77, 79})
        setText(to, pName(n), QStringLiteral("(brak)"));
    for (int n : {76, 78, 80, 81, 82})
        setAmount(to, n, 0);
    copy(QStringLiteral("P83"), 77);
    copy(QStringLiteral("P84"), 78);
    copyPair(to, QStringLiteral("P85_1"), QStringLiteral("P85_2"), isTrue(79));
    setText(
        to, QStringLiteral("P86"), old(from, pName(81)) + QLatin1Char(' ') + old(from, pName(82)));
    copy(QStringLiteral("KOD_US"), 83);
}
