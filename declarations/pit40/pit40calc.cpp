/*
 * Computes one employee's annual tax declaration for eight form editions with one set of rules.
 * Each row of Editions maps roles, such as a revenue or the tax base, to position numbers of that
 * form; 0 marks a role the form lacks, which amount reads as zero and setAmount and setText skip.
 * CalculateDeclaration fills the header, totals payroll rows and bills into positions, applies the
 * row rules and ends in CalculateSums, while PositionLeft repeats the last two steps after an
 * edit. The shared busy_ keeps loading and computing from starting the sums again.
 */
#include "declarations/pit40/pit40calc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "common/wartosciroku.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QHash>
#include <QScopedValueRollback>
#include <QVariant>
#include <algorithm>

namespace {

// The payroll row's OpcjeEtatow, counted from 0: addition 1 of the first
// additional list is not subject to income tax.
constexpr int UntaxedAddition1Flag = 91;

// The card's OpcjePerson, counted from 0: the residence address differs from
// the registered one and is the one declared.
constexpr int ResidenceAddressFlag = 19;

// Both address lists must keep the same ten parts in the same order, because fillPayerAndEmployee
// writes entry k of either one to position address + k.
const char* const RegisteredAddress[] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
    "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
const char* const ResidenceAddress[] = {"ZamieszKraj", "ZamieszWojewodztwo", "ZamieszPowiat",
    "ZamieszDzielnica", "ZamieszUlica", "ZamieszNumerDomu", "ZamieszNumerLokalu",
    "ZamieszMiejscowosc", "ZamieszKodPocztowy", "ZamieszPoczta"};

// A string too short to reach the offset counts as not set, so offset 91 needs at least 92
// characters to be on.
bool flagSet(const QString& flags, int offset)
{
    return flags.size() > offset && flags.at(offset) == QLatin1Char('1');
}

// A missing column and a null both give zero, so a query without the column adds nothing instead
// of failing. A misspelt name therefore passes unnoticed.
sys::Currency money(const db::Dataset& dataSet, const char* name)
{
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asCurrency() : sys::Currency();
}

// As lenient as money: a missing or null column gives an empty text.
QString text(const db::Dataset& dataSet, const char* name)
{
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asString() : QString();
}

long double clampAtZero(long double value)
{
    return value < 0 ? 0 : value;
}

// ---- conversions ----

int sameNumbers(int n)
{
    // Serves the 2014 edition, whose older version 20 has the same numbering, and the editions
    // that name no olderVer.
    return n;
}

// The 2011-2012 layout (Ver 19) in the 2013 numbering: the payer's address
// 9-18 is gone, row 6's revenue and costs moved to the 50 % line.
int olderOf2013(int n)
{
    // The mapping runs from the new form to the old one: it tells where the value of new position
    // n used to stand. The taxpayer's number, now 9, comes from 19, and the first address part,
    // now 13, from 23.
    if (n <= 8)
        return n;
    if (n <= 43)
        return n + 10;
    // The new 50 % line, 47 and 48, takes the old row's revenue and costs from 54 and 55, while 44
    // has no source and is zeroed by CompleteOlderVersion. Income and tax, 45 and 46, come from 56
    // and 57, so the row still balances: 45 = 44 + 47 - 48.
    switch (n) {
    case 44:
        return Pit40ZeroPosition;
    case 45:
        return 56;
    case 46:
        return 57;
    case 47:
        return 54;
    case 48:
        return 55;
    default:
        // Ten address positions went and row 6 gained one, which leaves a shift of 9: 49 comes
        // from 58 and 75 from 84.
        return n + 9;
    }
}

// The 2008 layout (Ver 18) in the 2011 numbering: the taxpayer's PESEL (23)
// and the NIP-3 box (34) are gone, the birth date moved before the names.
int olderOf2011(int n)
{
    if (n <= 19)
        return n;
    // These three rotate: the birth date, now 20, was 22, and the surname and first name, now 21
    // and 22, were 20 and 21.
    switch (n) {
    case 20:
        return 22;
    case 21:
        return 20;
    case 22:
        return 21;
    default:
        // Up to 32 only the dropped 23 has to be skipped, so 23 comes from 24. From 33 on the
        // dropped 34 is skipped as well, so 33 comes from 35.
        return n <= 32 ? n + 1 : n + 2;
    }
}

// Declared ahead because the table below takes its address while its definition reads the table. K
// is an index into Editions, so inserting or moving a row means renumbering the tagOf<K> of the
// rows after it.
template <size_t K> int tagOf(int n);

// The oldest first. Part F's classic rows have four columns; 2013 moved row
// 6's revenue and costs to a line of their own.
constexpr Pit40Edition Editions[] = {
    {.className = "TfrmEdPIT40_2004",
        .year = 2004,
        .ver = 14,
        .positionCount = 82,
        .payerKind = 6,
        .payerKindTN = true,
        .payerName = 7,
        .payerAddress = 8,
        .taxpayerId = 18,
        .surname = 19,
        .firstName = 20,
        .birthDate = 21,
        .address = 22,
        .nip3Box = 32,
        .pitRBox = 33,
        .costGroup = 34,
        .costRadio = true,
        .row1 = {35, 36, 37, 38},
        .row1x = {39, 40, 0, 0},
        .row2 = {41, 0, 42, 43},
        .row3 = {44, 0, 45, 46},
        .row4 = {47, 0, 48, 49},
        .row5 = {50, 51, 52, 53},
        .row6 = {54, 55, 56, 57},
        .row7 = {58, 59, 60, 61},
        .total = {62, 63, 64, 65},
        .partFExitLast = 61,
        .holidayInRow7 = true,
        .social = 66,
        .refunds = 67,
        .base = 68,
        .tax = 69,
        .addition = 70,
        .taxTotal = 71,
        .health = 72,
        .healthDeductible = 73,
        .due = 74,
        .dueToTensOfGrosze = true,
        .dueFloor = true,
        .toPay = 75,
        .overpaid = 76,
        .settledPay = 77,
        .leftToPay = 78,
        .settledOverpaid = 79,
        .leftOverpaid = 80,
        .signerFirst = 81,
        .signerLast = 82,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {0, 0},
        .positionTag = &tagOf<0>},
    {.className = "TfrmEdPIT40_2005",
        .year = 2005,
        .ver = 15,
        .positionCount = 78,
        .payerKind = 6,
        .payerKindTN = true,
        .payerName = 7,
        .payerAddress = 8,
        .taxpayerId = 18,
        .surname = 19,
        .firstName = 20,
        .birthDate = 21,
        .address = 22,
        .nip3Box = 32,
        .pitRBox = 33,
        .costGroup = 34,
        .costRadio = true,
        .row1 = {35, 36, 37, 38},
        .row1x = {39, 40, 0, 0},
        .row2 = {41, 0, 42, 43},
        .row3 = {44, 0, 45, 46},
        .row4 = {47, 0, 48, 49},
        .row5 = {50, 51, 52, 53},
        .row6 = {54, 55, 56, 57},
        .row7 = {58, 59, 60, 61},
        .total = {62, 63, 64, 65},
        .partFExitLast = 61,
        .holidayInRow7 = true,
        .social = 66,
        .refunds = 67,
        .base = 68,
        .tax = 69,
        .addition = 70,
        .taxTotal = 71,
        .health = 72,
        .healthDeductible = 73,
        .due = 74,
        .dueFloor = true,
        .toPay = 75,
        .overpaid = 76,
        .signerFirst = 77,
        .signerLast = 78,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {0, 0},
        .positionTag = &tagOf<1>},
    {.className = "TfrmEdPIT40_2006",
        .year = 2006,
        .ver = 16,
        .positionCount = 83,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .payerAddress = 9,
        .taxpayerId = 19,
        .surname = 20,
        .firstName = 21,
        .birthDate = 22,
        .address = 23,
        .nip3Box = 33,
        .pitRBox = 34,
        .costGroup = 35,
        .row1 = {36, 37, 38, 39},
        .row1x = {40, 41, 0, 0},
        .row2 = {42, 0, 43, 44},
        .row3 = {45, 0, 46, 47},
        .row4 = {48, 0, 49, 50},
        .row5 = {51, 52, 53, 54},
        .row6 = {55, 56, 57, 58},
        .row7 = {59, 60, 61, 62},
        .total = {63, 64, 65, 66},
        .partFExitLast = 62,
        .holidayInRow7 = true,
        .untaxedAddition = true,
        .social = 67,
        .refunds = 68,
        .otherKind = 69,
        .otherIncome = 70,
        .base = 71,
        .tax = 72,
        .addition = 73,
        .additionSubtracted = true,
        .taxTotal = 74,
        .health = 75,
        .healthDeductible = 76,
        .otherTaxKind = 77,
        .otherTax = 78,
        .due = 79,
        .toPay = 80,
        .overpaid = 81,
        .signerFirst = 82,
        .signerLast = 83,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {0, 0},
        .positionTag = &tagOf<2>},
    {.className = "TfrmEdPIT40_2007",
        .year = 2007,
        .ver = 17,
        .positionCount = 85,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .nameWithRegon = true,
        .payerAddress = 9,
        .taxpayerId = 19,
        .taxpayerPesel = 23,
        .surname = 20,
        .firstName = 21,
        .birthDate = 22,
        .address = 24,
        .nip3Box = 34,
        .pitRBox = 35,
        .costGroup = 36,
        .costKeptByBoxes = true,
        .row1 = {37, 38, 39, 40},
        .row1x = {41, 42, 0, 0},
        .row2 = {43, 0, 44, 45},
        .row3 = {46, 0, 47, 48},
        .row4 = {49, 0, 50, 51},
        .row5 = {52, 53, 54, 55},
        .row6 = {56, 57, 58, 59},
        .row7 = {60, 61, 62, 63},
        .total = {64, 65, 66, 67},
        .partFExitLast = 67,
        .untaxedAddition = true,
        .social = 68,
        .refunds = 69,
        .otherKind = 70,
        .otherIncome = 71,
        .base = 72,
        .tax = 73,
        .addition = 74,
        .taxTotal = 75,
        .health = 76,
        .healthDeductible = 77,
        .childRelief = 78,
        .otherTaxKind = 79,
        .otherTax = 80,
        .due = 81,
        .toPay = 82,
        .overpaid = 83,
        .signerFirst = 84,
        .signerLast = 85,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {0, 0},
        .positionTag = &tagOf<3>},
    {.className = "TfrmEdPIT40_2008",
        .year = 2008,
        .ver = 18,
        .positionCount = 86,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .nameWithRegon = true,
        .ownerNameWithPesel = true,
        .payerAddress = 9,
        .taxpayerId = 19,
        .taxpayerPesel = 23,
        .surname = 20,
        .firstName = 21,
        .birthDate = 22,
        .address = 24,
        .nip3Box = 34,
        .pitRBox = 35,
        .costGroup = 36,
        .costKeptByBoxes = true,
        .row1 = {37, 38, 39, 40},
        .row1x = {41, 42, 0, 0},
        .row2 = {43, 0, 44, 45},
        .row3 = {46, 0, 47, 48},
        .row4 = {49, 0, 50, 51},
        .row5 = {52, 53, 54, 55},
        .row6 = {56, 57, 58, 59},
        .row7 = {60, 61, 62, 63},
        .total = {64, 65, 66, 67},
        .partFExitLast = 67,
        .untaxedAddition = true,
        .social = 68,
        .socialForeign = 69,
        .refunds = 70,
        .otherKind = 71,
        .otherIncome = 72,
        .base = 73,
        .tax = 74,
        .addition = 75,
        .taxTotal = 76,
        .health = 77,
        .healthForeign = 78,
        .healthDeductible = 79,
        .otherTaxKind = 80,
        .otherTax = 81,
        .due = 82,
        .toPay = 83,
        .overpaid = 84,
        .signerFirst = 85,
        .signerLast = 86,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {0, 0},
        .positionTag = &tagOf<4>},
    {.className = "TfrmEdPIT40_2011",
        .year = 2011,
        .ver = 19,
        .olderVer = 18,
        .positionCount = 84,
        .payerNipWithoutDashes = true,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .nameWithRegon = true,
        .payerAddress = 9,
        .taxpayerId = 19,
        .idPeselOrNip = true,
        .surname = 21,
        .firstName = 22,
        .birthDate = 20,
        .address = 23,
        .pitRBox = 33,
        .costGroup = 34,
        .costKeptByBoxes = true,
        .row1 = {35, 36, 37, 38},
        .row1x = {39, 40, 0, 0},
        .row2 = {41, 0, 42, 43},
        .row3 = {44, 0, 45, 46},
        .row4 = {47, 0, 48, 49},
        .row5 = {50, 51, 52, 53},
        .row6 = {54, 55, 56, 57},
        .row7 = {58, 59, 60, 61},
        .total = {62, 63, 64, 65},
        .partFExitLast = 65,
        .untaxedAddition = true,
        .social = 66,
        .socialForeign = 67,
        .refunds = 68,
        .otherKind = 69,
        .otherIncome = 70,
        .base = 71,
        .tax = 72,
        .addition = 73,
        .taxTotal = 74,
        .health = 75,
        .healthForeign = 76,
        .healthDeductible = 77,
        .otherTaxKind = 78,
        .otherTax = 79,
        .due = 80,
        .toPay = 81,
        .overpaid = 82,
        .signerFirst = 83,
        .signerLast = 84,
        .olderPosition = &olderOf2011,
        .olderWithoutDashes = {1, 19},
        .positionTag = &tagOf<5>},
    {.className = "TfrmEdPIT40_2013",
        .year = 2013,
        .ver = 20,
        .olderVer = 19,
        .positionCount = 75,
        .payerNipWithoutDashes = true,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .nameWithRegon = true,
        .taxpayerId = 9,
        .idPeselOrNip = true,
        .surname = 11,
        .firstName = 12,
        .birthDate = 10,
        .address = 13,
        .pitRBox = 23,
        .costGroup = 24,
        .costKeptByBoxes = true,
        .row1 = {25, 26, 27, 28},
        .row1x = {29, 30, 0, 0},
        .row2 = {31, 0, 32, 33},
        .row3 = {34, 0, 35, 36},
        .row4 = {37, 0, 38, 39},
        .row5 = {40, 41, 42, 43},
        .row6 = {44, 0, 45, 46},
        .row6x = {47, 48, 0, 0},
        .row7 = {49, 50, 51, 52},
        .total = {53, 54, 55, 56},
        .partFExitLast = 56,
        .untaxedAddition = true,
        .social = 57,
        .socialForeign = 58,
        .refunds = 59,
        .otherKind = 60,
        .otherIncome = 61,
        .base = 62,
        .tax = 63,
        .addition = 64,
        .taxTotal = 65,
        .health = 66,
        .healthForeign = 67,
        .healthDeductible = 68,
        .otherTaxKind = 69,
        .otherTax = 70,
        .due = 71,
        .toPay = 72,
        .overpaid = 73,
        .signerFirst = 74,
        .signerLast = 75,
        .olderPosition = &olderOf2013,
        .olderWithoutDashes = {1, 0},
        .positionTag = &tagOf<6>},
    {.className = "TfrmEdPIT40_2014",
        .year = 2014,
        .ver = 21,
        .olderVer = 20,
        .positionCount = 75,
        .payerNipWithoutDashes = true,
        .purpose = 6,
        .payerKind = 7,
        .payerName = 8,
        .nameWithRegon = true,
        .taxpayerId = 9,
        .idPeselOrNip = true,
        .surname = 11,
        .firstName = 12,
        .birthDate = 10,
        .address = 13,
        .pitRBox = 23,
        .costGroup = 24,
        .costKeptByBoxes = true,
        .row1 = {25, 26, 27, 28},
        .row1x = {29, 30, 0, 0},
        .row2 = {31, 0, 32, 33},
        .row3 = {34, 0, 35, 36},
        .row4 = {37, 0, 38, 39},
        .row5 = {40, 41, 42, 43},
        .row6 = {44, 0, 45, 46},
        .row6x = {47, 48, 0, 0},
        .row7 = {49, 50, 51, 52},
        .total = {53, 54, 55, 56},
        .partFExitLast = 56,
        .untaxedAddition = true,
        .social = 57,
        .socialForeign = 58,
        .refunds = 59,
        .otherKind = 60,
        .otherIncome = 61,
        .base = 62,
        .tax = 63,
        .addition = 64,
        .taxTotal = 65,
        .health = 66,
        .healthForeign = 67,
        .healthDeductible = 68,
        .otherTaxKind = 69,
        .otherTax = 70,
        .due = 71,
        .toPay = 72,
        .overpaid = 73,
        .signerFirst = 74,
        .signerLast = 75,
        .olderPosition = &sameNumbers,
        .olderWithoutDashes = {1, 0},
        .positionTag = &tagOf<7>},
};

// The table stores a plain function pointer, which cannot carry an edition with it; the template
// argument supplies the row instead.
template <size_t K> int tagOf(int n)
{
    const Pit40Edition& e = Editions[K];
    // Position 4 holds the year. The forms with cost radio buttons, 2004 and 2005, also keep the
    // cost group in position 34 as a number, while the others keep it as text.
    if (n == 4 || (e.costRadio && n == e.costGroup))
        return WartoscInteger;
    if (n == e.birthDate)
        return WartoscDate;
    return e.isCurrency(n) ? WartoscCurrency : WartoscText;
}

// Where a bill's amounts go, by its contract's type: revenue, costs, tax;
// zero for a column the type does not count in.
struct BillRoute {
    int przychod = 0;
    int koszty = 0;
    int podatek = 0;
    bool counted = false; // also the contributions and the health deduction
};

BillRoute billRoute(const Pit40Edition& e, int typUmowy)
{
    switch (typUmowy) {
    case 0: // Zlecenie
    case 1: // Artystyczna
    case 2: // Społeczna
    case 3: // Biegłych
    case 4: // Udziały
    case 7: // Zlecenie (PIT 8A)
    case 8: // Kontrakt menedż.
        return {e.row5.b, e.row5.c, e.row5.e, true};
    case 5: // Prawa autorskie
        // With a 50 % line of its own, only revenue and costs move there and the tax stays in row
        // 6: 47, 48 and 46 in 2013. In 2011 all three belong to row 6: 54, 55 and 57.
        return e.row6x.b ? BillRoute{e.row6x.b, e.row6x.c, e.row6.e, true}
                         : BillRoute{e.row6.b, e.row6.c, e.row6.e, true};
    case 6: // Inne
        return {e.row7.b, 0, e.row7.e, true};
    default: // 9 and above: income of other returns
        // The empty route has counted false, so such a bill adds neither amounts nor
        // contributions. It must still have a contract, since the type is looked up first.
        return {};
    }
}

} // namespace

// ---- edition table ----

bool Pit40Edition::isCurrency(int n) const
{
    // The amounts end at overpaid, except in 2004, where leftOverpaid follows at 80; elsewhere
    // that role is 0 and max ignores it. The two kind positions lie inside the range but hold
    // text.
    const int last = std::max(overpaid, leftOverpaid);
    return n >= row1.b && n <= last && n != otherKind && n != otherTaxKind;
}

std::array<const Pit40Row*, 10> Pit40Edition::rows() const
{
    // These are pointers into this very object. Callers tell row1, row6 and total apart by
    // address, so a row taken from a copy of the edition would not be recognised.
    return {&row1, &row1x, &row2, &row3, &row4, &row5, &row6, &row6x, &row7, &total};
}

const Pit40Row* Pit40Edition::rowFedBy(int n) const
{
    // Columns a row lacks are 0, so without this test position 0 would match the missing costs of
    // row 2.
    if (n <= 0)
        return nullptr;
    // A 50 % line feeds the income of the row above it.
    const std::pair<const Pit40Row*, const Pit40Row*> lines[]
        = {{&row1, &row1}, {&row1x, &row1}, {&row2, &row2}, {&row3, &row3}, {&row4, &row4},
            {&row5, &row5}, {&row6, &row6}, {&row6x, &row6}, {&row7, &row7}};
    for (const auto& [line, row] : lines) {
        // In the 2013 form both 47 and 48 lead to row 6, whose income is at 45. Income and tax
        // columns match no line, because no income is derived from them.
        if (n == line->b || n == line->c)
            return row;
    }
    return nullptr;
}

bool Pit40Edition::sumsOnExit(int n) const
{
    // Roles missing from the form are 0 and would otherwise match a position of 0.
    if (n <= 0)
        return false;
    for (int role : {social, socialForeign, refunds, base, tax, addition, health, healthForeign,
             healthDeductible, childRelief, due, settledPay, settledOverpaid}) {
        if (role == n)
            return true;
    }
    return false;
}

const Pit40Edition& Pit40EditionOf(const QString& className)
{
    for (const Pit40Edition& e : Editions) {
        if (className == QLatin1String(e.className))
            return e;
    }
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}

const Pit40Edition& Pit40EditionOfYear(int year)
{
    // The last edition not newer than the year wins, which relies on the table running from oldest
    // to newest: 2010 gets the 2008 row and 2012 the 2011 row. A year before 2004 finds nothing,
    // and one after 2014 is refused although the last row would match.
    const Pit40Edition* serving = nullptr;
    for (const Pit40Edition& e : Editions) {
        if (e.year <= year)
            serving = &e;
    }
    if (!serving || year > 2014)
        RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    return *serving;
}

// ---- tax scale ----

Pit40TaxScale Pit40TaxScale::OfYear(db::Dataset& scales, int year)
{
    if (!scales.isActive())
        scales.open();
    // A successful locate leaves the data set on the year's row, which is where OfRow reads; OfRow
    // does no positioning of its own.
    if (!scales.locate(QStringLiteral("ROK"), year))
        RaiseError(QStringLiteral("Brak skali podatkowej na rok %1. Nie można obliczyć deklaracji "
                                  "PIT-40.")
                       .arg(year));
    return OfRow(scales);
}

Pit40TaxScale Pit40TaxScale::OfYearOrFirst(
    db::Dataset& scales, int year, const std::function<void(const QString&)>& warn)
{
    if (!scales.isActive())
        scales.open();
    if (scales.locate(QStringLiteral("ROK"), year))
        return OfRow(scales);
    // At the end right after first means that the table is empty. With no row to fall back on,
    // OfYear is called for its error; otherwise the first row stands in and the warning names both
    // years.
    scales.first();
    if (scales.eof())
        return OfYear(scales, year);
    if (warn)
        warn(QStringLiteral("Brak skali podatkowej na rok %1. Podatek w deklaracji PIT-40 "
                            "zostanie obliczony według skali na rok %2.")
                 .arg(year)
                 .arg(scales.fieldByName(QStringLiteral("ROK")).asInteger()));
    return OfRow(scales);
}

Pit40TaxScale Pit40TaxScale::OfRow(const db::Dataset& scales)
{
    const auto number = [&scales](const char* name) -> long double {
        const db::Field& field = scales.fieldByName(QLatin1String(name));
        return field.isNull() ? 0 : field.asFloat();
    };
    Pit40TaxScale scale;
    scale.stopa1 = number("Stopa_1");
    scale.stopa2 = number("Stopa_2");
    // The rates stay percentages, rounded to four decimals; TaxOn does the division by 100.
    scale.proc1 = RoundToDecimals(4, double(number("Proc_1")));
    scale.proc2 = RoundToDecimals(4, double(number("Proc_2")));
    scale.proc3 = RoundToDecimals(4, double(number("Proc_3")));
    scale.plusKwota1 = money(scales, "PlusKwota_1");
    return scale;
}

long double Pit40TaxScale::TaxOn(long double base) const
{
    // Each band is taxed at its own rate and plusKwota1 is added once, so an amount that lowers
    // the tax has to be negative. With thresholds 100 and 200, rates 10, 20 and 30 and a
    // plusKwota1 of -5, a base of 250 gives 10 - 5 + 20 + 15 = 40. A base of 30 gives 3 - 5, which
    // is raised to 0.
    if (base <= 0)
        return 0;
    const long double tax = std::min(base, stopa1) * proc1 / 100 + plusKwota1.toLongDouble()
        + clampAtZero(std::min(base, stopa2) - stopa1) * proc2 / 100
        + clampAtZero(base - stopa2) * proc3 / 100;
    return clampAtZero(tax);
}

// ---- calculation ----

QString Pit40Calculation::PositionName(int n)
{
    return PositionFieldName(n);
}

void Pit40Calculation::AddPositionFields(db::Dataset& positions, const Pit40Edition& edition)
{
    ::AddPositionFields(positions, edition.positionCount, edition.positionTag);
}

Pit40Calculation::Pit40Calculation(db::Dataset& positions, const Pit40Edition& edition)
    : DeclarationCalculation(positions, edition.positionCount, edition.positionTag)
    , edition_(edition)
{
}

int Pit40Calculation::OlderPosition(int n) const
{
    return edition_.olderPosition(n);
}

QVariant Pit40Calculation::OlderValue(int n, const QVariant& stored) const
{
    // The listed positions are stored without dashes in the new layout, so an older 12-34 is taken
    // over as 1234. An entry of 0 in the pair is unused.
    if (n != edition_.olderWithoutDashes[0] && n != edition_.olderWithoutDashes[1])
        return stored;
    // As a text field takes it: an empty text clears the position.
    const QString nip = RemoveAll(stored.toString(), QStringLiteral("-"));
    return nip.isEmpty() ? QVariant() : QVariant(nip);
}

void Pit40Calculation::CompleteOlderVersion()
{
    // Gives positions without a source a real zero instead of leaving them null. Among the
    // mappings above only olderOf2013 names Pit40ZeroPosition, for position 44.
    for (int n = 1; n <= edition_.positionCount; ++n) {
        if (edition_.olderPosition(n) == Pit40ZeroPosition)
            pos(n).setAsCurrency(sys::Currency());
    }
}

sys::Currency Pit40Calculation::amount(int n) const
{
    if (n <= 0)
        return {};
    // A null position counts as zero too, so the formulas need no tests of their own.
    const db::Field& field = pos(n);
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

void Pit40Calculation::setAmount(int n, long double value)
{
    if (n > 0)
        pos(n).setAsCurrency(sys::Currency::fromLongDouble(value));
}

void Pit40Calculation::setText(int n, const QString& value)
{
    if (n > 0)
        pos(n).setAsString(value);
}

// Income is revenue less costs, and rows 1 and 6 also take in their 50 % line, which has no income
// column. In the 2013 form, with 44 empty, 47 at 1000 and 48 at 500, position 45 becomes 500.
// Where the form has no row6x its roles are 0 and add nothing. A loss stays negative.
void Pit40Calculation::applyRowRule(const Pit40Row& row)
{
    const auto v = [this](int n) { return amount(n).toLongDouble(); };
    if (&row == &edition_.row1)
        setAmount(row.d, v(row.b) + v(edition_.row1x.b) - v(row.c) - v(edition_.row1x.c));
    else if (&row == &edition_.row6)
        setAmount(row.d, v(row.b) + v(edition_.row6x.b) - v(row.c) - v(edition_.row6x.c));
    else
        setAmount(row.d, v(row.b) - v(row.c));
}

void Pit40Calculation::CalculateDeclaration(int year, const db::Dataset& employee,
    db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills,
    const Pit40TaxScale& scale, const Pit40Context& context)
{
    const ProgressEnd progressEnd(context.progress);
    // Restored on every way out, errors included. While it is set CalculateSums returns at once,
    // so the writes below cannot start sums over half-filled positions.
    const QScopedValueRollback<bool> busy(busy_, true);
    const Pit40Edition& e = edition_;
    SprawdzWartosciRoku(*payrollRows.session(), year, WartosciDeklaracjiWlasnejSkali);

    const int employeeId = employee.fieldByName(QStringLiteral("Id")).asInteger();
    // Both queries are closed first, so that they run again with the new parameters: the whole
    // calendar year, both end days named, and this one employee.
    for (db::QueryDataset* query : {&payrollRows, &bills}) {
        query->close();
        query->setParam(QStringLiteral("aDataMin"), QDate(year, 1, 1));
        query->setParam(QStringLiteral("aDataMax"), QDate(year, 12, 31));
        query->setParam(QStringLiteral("aPracownik"), employeeId);
        query->open();
    }
    // Contract types by contract id, so each bill below needs only a hash lookup.
    const QHash<int, int> contractTypes = ContractTypes(contracts);

    fillPayerAndEmployee(year, employee, context);
    setText(e.nip3Box, QStringLiteral("0"));
    setText(e.pitRBox, QStringLiteral("0"));
    // Editions with boxes go back to cost group 1 at each calculation; those with radio buttons
    // keep what the position holds.
    if (!e.costRadio)
        setText(e.costGroup, QStringLiteral("1"));
    // Every amount starts from zero, so a recalculation does not add to an earlier one. Amounts
    // that neither query supplies, such as refunds or other income, are cleared as well and have
    // to be entered again.
    for (int n = 1; n <= e.positionCount; ++n) {
        if (e.isCurrency(n))
            pos(n).setAsCurrency(sys::Currency());
    }

    context.progress.Start(payrollRows.recordCount() + bills.recordCount());

    // Working totals in złoty, written back rounded to four decimals.
    std::vector<long double> p(size_t(e.positionCount + 1), 0);
    // The test also serves bill routes with a zero column, such as the costs of contract type 6.
    const auto add = [&p](int n, long double value) {
        if (n > 0)
            p[size_t(n)] += value;
    };
    // Decides which payroll column counts as the health contribution. Without options it is
    // SkladkaOdliczona, the column that bills use in either case.
    const bool healthDue = context.options && context.options->chbKwotaNaleznaKasyChorych;
    for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
        const auto m
            = [&payrollRows](const char* name) { return money(payrollRows, name).toLongDouble(); };
        const long double holiday = m("SwiadczenieUrlop");
        const long double holidayAdvance = m("ZaliczkaSwiadczUrlp");
        // The 50 % revenue is taken out here and booked on row1x, so that it is not counted twice.
        // With Przychod 5000, Przychod50 1000, ZPrzychod 0 and a holiday benefit of 200, row 1
        // gets 4200. Where holidayInRow7 is set, from 2004 to 2006, it gets 4000 and the 200 goes
        // to row 7.
        add(e.row1.b,
            m("Przychod") - m("Przychod50") + m("ZPrzychod") + (e.holidayInRow7 ? 0 : holiday));
        // Applies to the editions from 2006 on, and only to payroll rows that carry the flag
        // themselves; other rows of the same employee keep the addition in their revenue.
        if (e.untaxedAddition && flagSet(text(payrollRows, "OpcjeEtatow"), UntaxedAddition1Flag))
            add(e.row1.b, -m("DodatDodatek1_1"));
        add(e.row1.c, m("KosztyUzyskSuma"));
        add(e.row1x.b, m("Przychod50"));
        add(e.row1x.c, m("KosztyUzysk50Suma"));
        add(e.social,
            m("ZUSKwotaEmeryt_Pracownik") + m("ZUSKwotaRentowe_Pracownik")
                + m("ZUSKwotaChorob_Pracownik"));
        add(e.health, healthDue ? m("KwotaKasyChorych") : m("SkladkaOdliczona"));
        // What is taken off here is added to row 7 below, so the total of the advances is the same
        // in either kind of edition.
        add(e.row1.e, m("Podatek") - (e.holidayInRow7 ? holidayAdvance : 0));
        add(e.row7.b, m("Podat_19") + (e.holidayInRow7 ? holiday : 0));
        add(e.row7.e, m("PodatekPodat_19") + (e.holidayInRow7 ? holidayAdvance : 0));
        context.progress.Step();
    }
    for (bills.first(); !bills.eof(); bills.next()) {
        const auto type
            = contractTypes.constFind(bills.fieldByName(QStringLiteral("IdUmowy")).asInteger());
        // Without its contract a bill has no route, and leaving it out would understate the
        // income, so the calculation stops. The totals gathered in p have not been written at this
        // point.
        if (type == contractTypes.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        const BillRoute route = billRoute(e, type.value());
        if (route.counted) {
            const auto m = [&bills](const char* name) { return money(bills, name).toLongDouble(); };
            add(route.przychod, m("Przychod"));
            add(route.koszty, m("Koszty"));
            add(route.podatek, m("Podatek"));
            add(e.health, m("SkladkaOdliczona"));
            add(e.social, m("KwotaEmerPrac") + m("KwotaRentPrac") + m("KwotaChroPrac"));
        }
        context.progress.Step();
    }
    for (int n = 1; n <= e.positionCount; ++n) {
        // Amounts were cleared above, so a zero total needs no write. The test also protects the
        // text, date and integer positions: their entries in p stay zero, and writing those would
        // overwrite the header.
        if (p[size_t(n)] != 0)
            setAmount(n, p[size_t(n)]);
    }
    // Runs after the totals are stored, because applyRowRule reads positions and not p. The 50 %
    // lines have no income column and are passed over; the total row is left to CalculateSums.
    for (const Pit40Row* row : e.rows()) {
        if (row != &e.total && row->d)
            applyRowRule(*row);
    }

    const FirmOptions* options = context.options;
    // Either option makes the current user the signer; otherwise the names set in the options are
    // used. Without options both positions stay as they are.
    if (options && (options->cbxPityAll || options->cbxPit40All)) {
        // The form's boxes take the names without the blank between them.
        setText(e.signerFirst, GetUserNamePart(context.userName, 1).trimmed());
        setText(e.signerLast, GetUserNamePart(context.userName, 0).trimmed());
    } else if (options) {
        setText(e.signerFirst, options->edtPit40Imie);
        setText(e.signerLast, options->edtPit40Nazwisko);
    }

    // Cleared before the rollback object would do it, because CalculateSums returns without
    // summing while busy_ is set.
    busy_ = false;
    CalculateSums(scale);
}

void Pit40Calculation::fillPayerAndEmployee(
    int year, const db::Dataset& employee, const Pit40Context& context)
{
    // Roles that an edition lacks are dropped by setText, so one sequence fills all the forms. The
    // direct pos calls are kept for the year and the birth date, which each edition has.
    const Pit40Edition& e = edition_;
    const QString dash = QStringLiteral("-");
    if (const QvFirmData* firm = context.firm) {
        setText(1, e.payerNipWithoutDashes ? RemoveAll(firm->NIP, dash) : firm->NIP);
        // A payer with Rodzaj 1 is a person and gets N in the 2004 and 2005 forms and 2 in the
        // later ones; others get T or 1.
        const bool person = firm->Rodzaj == 1;
        if (e.payerKindTN)
            setText(e.payerKind, person ? QStringLiteral("N") : QStringLiteral("T"));
        else
            setText(e.payerKind, person ? QStringLiteral("2") : QStringLiteral("1"));
        if (person) {
            // An unset birth date gives an empty part while its separators stay, so the parts of
            // the name keep their order.
            const QString born = firm->DataUrodzenia.isValid()
                ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                : QString();
            QString name = firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
                + QStringLiteral(", ") + born;
            if (e.ownerNameWithPesel)
                name += QStringLiteral(", ") + firm->PESEL;
            setText(e.payerName, name);
        } else {
            setText(e.payerName,
                e.nameWithRegon ? firm->NazwaPelna + QStringLiteral(", ") + firm->REGON
                                : firm->NazwaPelna);
        }
        // setText only stops a position of 0. With no address block, 0 + i would run on through
        // positions 1 to 9 and overwrite the payer's number and the fields after it.
        if (e.payerAddress) {
            const std::array<QString, 10> address = PayerAddress(*firm, firm->Rodzaj != 0);
            for (size_t i = 0; i < address.size(); ++i)
                setText(e.payerAddress + int(i), address[i]);
        }
    }
    pos(4).setAsInteger(year);
    setText(5,
        QStringList{text(employee, "USNazwa"), text(employee, "USUlica"),
            text(employee, "USKodPocztowy"), text(employee, "USMiasto")}
            .join(QLatin1Char(' ')));
    setText(e.purpose, QStringLiteral("1"));
    const QString pesel = text(employee, "PESEL");
    // Forms with idPeselOrNip have one field for both numbers: the PESEL, or the NIP when the
    // PESEL is empty, without dashes. The older forms take the NIP as stored, and those of 2007
    // and 2008 show the PESEL separately in position 23.
    setText(e.taxpayerId,
        e.idPeselOrNip ? RemoveAll(pesel.isEmpty() ? text(employee, "NIP") : pesel, dash)
                       : text(employee, "NIP"));
    setText(e.taxpayerPesel, pesel);
    const db::Field& born = employee.fieldByName(QStringLiteral("DataUrodzenia"));
    // Clearing also removes a date left from an earlier calculation, which skipping the write
    // would keep.
    if (born.isNull())
        pos(e.birthDate).clear();
    else
        pos(e.birthDate).setAsDate(born.asDate());
    setText(e.surname, text(employee, "Nazwisko"));
    setText(e.firstName, text(employee, "ImiePierwsze"));
    const QString options = text(employee, "OpcjePerson");
    // Any character other than 0 selects the residence address, and a string too short to hold the
    // flag selects the registered one.
    const bool residence = options.size() > ResidenceAddressFlag
        && options.at(ResidenceAddressFlag) != QLatin1Char('0');
    // The ten parts take consecutive positions, in the 2013 form 13 to 22, directly before the
    // PIT-R box at 23.
    for (int k = 0; k < 10; ++k)
        setText(
            e.address + k, text(employee, residence ? ResidenceAddress[k] : RegisteredAddress[k]));
}

void Pit40Calculation::CalculateSums(const Pit40TaxScale& scale)
{
    // Callers may call at any time: during loading or computing, and on a record that is not in
    // edit, nothing is changed.
    if (busy_ || !positions_.isEditing())
        return;
    // Set for the writes below, so that a change they trigger cannot enter the sums a second time.
    const QScopedValueRollback<bool> busy(busy_, true);
    const Pit40Edition& e = edition_;

    const auto v = [this](int n) { return amount(n).toLongDouble(); };
    long double b = 0, c = 0, d = 0, adv = 0;
    // The 50 % lines bring in their revenue and costs here; their missing income and tax columns
    // read as zero, because that income is already part of row 1 or 6. The total row is left out,
    // or it would add its own previous value.
    for (const Pit40Row* row : e.rows()) {
        if (row == &e.total)
            continue;
        b += v(row->b);
        c += v(row->c);
        d += v(row->d);
        adv += v(row->e);
    }
    setAmount(e.total.b, b);
    setAmount(e.total.c, c);
    setAmount(e.total.d, d);
    setAmount(e.total.e, adv);
    // From here each step reads back positions written just before, so the order must stay: base,
    // tax, total tax, health deduction, due, settlement. The base is in whole złoty: income of
    // 30000.00 less contributions of 4113.60 leaves 25886.40, stored as 25886.
    setAmount(e.base,
        RoundToDecimals(0, double(v(e.total.d) - (v(e.social) + v(e.refunds) + v(e.otherIncome)))));

    setAmount(e.tax, scale.TaxOn(v(e.base)));
    // Only the 2006 edition subtracts the addition; the others add it.
    setAmount(
        e.taxTotal, e.additionSubtracted ? v(e.tax) - v(e.addition) : v(e.tax) + v(e.addition));
    // The deduction is capped by the tax it is taken from: a total tax of 500 with contributions
    // of 620 gives 500, and nothing is left due.
    setAmount(e.healthDeductible, std::min(v(e.taxTotal), v(e.health)));
    const long double due
        = v(e.taxTotal) - (v(e.healthDeductible) + v(e.childRelief) + v(e.otherTax));
    // Only the 2004 edition rounds to tens of grosze, the others to whole złoty. The floor at zero
    // belongs to 2004 and 2005; in later editions a negative result stays.
    long double rounded
        = e.dueToTensOfGrosze ? RoundAmount(1, double(due)) : RoundToDecimals(0, double(due));
    if (e.dueFloor)
        rounded = clampAtZero(rounded);
    setAmount(e.due, rounded);
    // At most one of the two is above zero: 300 due against advances of 450 gives 0 to pay and 150
    // overpaid.
    setAmount(e.toPay, clampAtZero(v(e.due) - v(e.total.e)));
    setAmount(e.overpaid, clampAtZero(v(e.total.e) - v(e.due)));
    // Only the 2004 form has these two positions; for the others setAmount drops the results.
    setAmount(e.leftToPay, v(e.toPay) - v(e.settledPay));
    setAmount(e.leftOverpaid, v(e.overpaid) - v(e.settledOverpaid));
}

bool Pit40Calculation::HasExitRule(int n) const
{
    return edition_.partFExit(n) || edition_.sumsOnExit(n);
}

void Pit40Calculation::PositionLeft(int n, const Pit40TaxScale& scale)
{
    if (!HasExitRule(n))
        return;
    // The row's income has to be renewed before the sums, which add up the income positions as
    // they stand. The conditions of CalculateSums are repeated because applyRowRule has none. In
    // the 2014 form, leaving 31 first sets 32 from it and then renews the totals.
    if (!busy_ && positions_.isEditing() && edition_.partFExit(n)) {
        if (const Pit40Row* row = edition_.rowFedBy(n))
            applyRowRule(*row);
    }
    CalculateSums(scale);
}

void Pit40Calculation::Load(db::Dataset& values)
{
    // Held until the return, so the stored figures appear as they were saved and are not computed
    // again while they arrive one by one.
    const QScopedValueRollback<bool> busy(busy_, true);

    // Unsaved changes are dropped and a new record is begun, so nothing of a previously shown
    // declaration remains and a position without a stored row stays empty.
    if (positions_.isEditing())
        positions_.cancel();
    positions_.append();
    if (!values.isActive())
        values.open();
    for (values.first(); !values.eof(); values.next()) {
        const int n = values.fieldByName(QStringLiteral("ID_Pola")).asInteger();
        // Rows outside the form are passed over: with 75 positions, a stored ID_Pola of 80 is
        // ignored.
        if (n < 1 || n > edition_.positionCount)
            continue;
        const db::Field& typ = values.fieldByName(QStringLiteral("Typ"));
        QVariant value;
        // A row without a Typ is read as text. One that ReadWartosc cannot convert is skipped, and
        // loading goes on with the next.
        if (!ReadWartosc(typ.isNull() ? WartoscText : typ.asInteger(),
                values.fieldByName(QStringLiteral("Wartosc")).asString(), value))
            continue;
        try {
            pos(n).setValue(value);
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    }
}
