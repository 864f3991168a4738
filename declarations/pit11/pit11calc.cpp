/*
 * Computes the numbered positions of a PIT-11 for one employee and maps stored positions of an
 * older edition to the next one. A table holds the numbering of each edition, with 0 for a
 * position the form lacks, so one calculation serves them all. calculate settles the period first,
 * because the queries depend on it, then fills the header, clears the amounts, sums the payroll
 * rows, adds the bills on top and derives the row incomes. Pit11OlderLayout names the old source
 * of each new position and completes what a plain copy cannot give.
 */
#include "declarations/pit11/pit11calc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "common/wartosciroku.h"
#include "declarations/declarationstore.h"
#include "hr/personrecord.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <initializer_list>

namespace {

// The least length an option string needs before flagSet reads it; a shorter one counts as having
// no flags.
constexpr int FlagCount = 255;
// OpcjeEtatow: the addition of the first additional list is not subject to income tax.
constexpr int AdditionUntaxedFlag = 91;
// OpcjePerson: the residence address goes into the declarations.
constexpr int ResidenceAddressFlag = 19;
// The bill's OpcjeZlec: a small income taxed at the flat rate.
constexpr int FlatTaxedBillFlag = 31;

// Row captions shared by the editions.
constexpr const char* Employment = "Stosunek pracy, świadczenia z zakładu pracy";
constexpr const char* ForeignPensions = "Emerytury - renty zagraniczne";
constexpr const char* Arrested = "Należności osób tymczasowo aresztowanych lub skazanych";
constexpr const char* LabourFund = "Świadczenia z Funduszu Pracy i FGŚP";
constexpr const char* Personal = "Działalność wykonywana osobiście";
constexpr const char* SocialDuties = "Obowiązki społeczne lub obywatelskie";
constexpr const char* GoverningBodies = "Członkostwo w organach stanowiących osób prawnych";
constexpr const char* Managerial = "Kontrakty menedżerskie";
constexpr const char* Authors = "Prawa autorskie";
constexpr const char* Activation = "Umowa aktywizacyjna";
constexpr const char* Other = "Inne źródła";

// Declared before the table because each entry points to its own tagOf, while the body reads that
// entry back. The number in &tagOf<n> must therefore equal the entry's index: an edition inserted
// in the middle shifts the numbers of those after it.
template <int I> int tagOf(int n);

// The editions in the order of their data versions: 2006 (form PIT-11/8B
// (14)), 2007 (PIT-11 (15)), 2008 (PIT-11 (16)), 2009-2010 (PIT-11 (17)),
// 2011-2012 (PIT-11 (19)), 2013 (PIT-11 (20)), 2014 (PIT-11 (21)).
constexpr Pit11Edition Editions[] = {
    {.className = "TfrmEditPIT11_2006",
        .positionCount = 81,
        .dataVersion = 15,
        .positionTag = &tagOf<0>,
        .year = 0,
        .periodFrom = 4,
        .periodTo = 5,
        .periodEndsOnDismissalDay = true,
        .payerNipWithoutDashes = false,
        .taxOffice = 6,
        .purpose = 0,
        .payerKind = 7,
        .payerStyle = Pit11PayerStyle::JointNameOnly,
        .payerName = 8,
        .payerPerson = 0,
        .payerAddress = 9,
        .taxpayerId = 0,
        .taxpayerNip = 19,
        .taxpayerPesel = 0,
        .surname = 20,
        .address = 23,
        .costType = 33,
        .firstAmount = 34,
        .lastAmount = 78,
        .rows = {{Employment, 34, 35, 36, 0, 37, 38, 39},
            {"Członkostwo w spółdzielni rolniczej", 40, 0, 41, 0, 42},
            {ForeignPensions, 43, 0, 44, 0, 45}, {Arrested, 46, 0, 47, 0, 48},
            {LabourFund, 49, 0, 50, 0, 51}, {Personal, 52, 53, 54, 0, 55},
            {SocialDuties, 56, 57, 58, 0, 59}, {GoverningBodies, 60, 61, 62, 0, 63},
            {Managerial, 64, 65, 66, 0, 67}, {Authors, 68, 69, 70, 0, 71},
            {Other, 72, 0, 73, 0, 74}},
        .otherSources = 10,
        .bills = {{52, 53, 55}, {52, 53, 55}, {56, 57, 59}, {52, 53, 55}, {60, 61, 63},
            {68, 69, 71}, {72, 0, 74}, {52, 53, 55}, {64, 65, 67}},
        .flatTestIncomes = {},
        .holidayBenefitAsOtherSource = true,
        .social = 75,
        .socialForeign = 0,
        .health = 76,
        .healthForeign = 0,
        .foreignIncome = 77,
        .foreignAid = 78,
        .pitR = 79,
        .fillerFirstName = 80,
        .fillerSurname = 81,
        .signature = 0},
    {.className = "TfrmEditPIT11_2007",
        .positionCount = 87,
        .dataVersion = 16,
        .positionTag = &tagOf<1>,
        .year = 0,
        .periodFrom = 4,
        .periodTo = 5,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = false,
        .taxOffice = 6,
        .purpose = 7,
        .payerKind = 8,
        .payerStyle = Pit11PayerStyle::JointWithIdentifiers,
        .payerName = 9,
        .payerPerson = 0,
        .payerAddress = 10,
        .taxpayerId = 0,
        .taxpayerNip = 20,
        .taxpayerPesel = 24,
        .surname = 21,
        .address = 25,
        .costType = 35,
        .firstAmount = 36,
        .lastAmount = 84,
        .rows = {{Employment, 36, 37, 38, 0, 39, 40, 41},
            {"Członkostwo w spółdzielni rolniczej", 42, 0, 43, 0, 44},
            {ForeignPensions, 45, 0, 46, 0, 47}, {Arrested, 48, 0, 49, 0, 50},
            {LabourFund, 51, 0, 52, 0, 53}, {Personal, 54, 55, 56, 0, 57},
            {SocialDuties, 58, 59, 60, 0, 61}, {GoverningBodies, 62, 63, 64, 0, 65},
            {Managerial, 66, 67, 68, 0, 69}, {Authors, 70, 71, 72, 0, 73},
            {Activation, 74, 75, 76, 0, 77}, {Other, 78, 0, 79, 0, 80}},
        .otherSources = 11,
        .bills = {{54, 55, 57}, {54, 55, 57}, {58, 59, 61}, {54, 55, 57}, {62, 63, 65},
            {70, 71, 73}, {78, 0, 80}, {54, 55, 57}, {66, 67, 69}},
        .flatTestIncomes = {},
        .holidayBenefitAsOtherSource = false,
        .social = 81,
        .socialForeign = 0,
        .health = 82,
        .healthForeign = 0,
        .foreignIncome = 83,
        .foreignAid = 84,
        .pitR = 85,
        .fillerFirstName = 86,
        .fillerSurname = 87,
        .signature = 0},
    {.className = "TfrmEditPIT11_2008",
        .positionCount = 87,
        .dataVersion = 17,
        .positionTag = &tagOf<2>,
        .year = 0,
        .periodFrom = 4,
        .periodTo = 5,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = false,
        .taxOffice = 6,
        .purpose = 7,
        .payerKind = 8,
        .payerStyle = Pit11PayerStyle::JointWithIdentifiers,
        .payerName = 9,
        .payerPerson = 0,
        .payerAddress = 10,
        .taxpayerId = 0,
        .taxpayerNip = 20,
        .taxpayerPesel = 24,
        .surname = 21,
        .address = 25,
        .costType = 35,
        .firstAmount = 36,
        .lastAmount = 84,
        .rows = {{Employment, 36, 37, 38, 0, 39, 40, 41},
            {"Członkostwo w spółdzielni rolniczej", 42, 0, 43, 0, 44},
            {ForeignPensions, 45, 0, 46, 0, 47}, {Arrested, 48, 0, 49, 0, 50},
            {LabourFund, 51, 0, 52, 0, 53}, {Personal, 54, 55, 56, 0, 57},
            {SocialDuties, 58, 59, 60, 0, 61}, {GoverningBodies, 62, 63, 64, 0, 65},
            {Managerial, 66, 67, 68, 0, 69}, {Authors, 70, 71, 72, 0, 73},
            {Activation, 74, 75, 76, 0, 77}, {Other, 78, 0, 79, 0, 80}},
        .otherSources = 11,
        .bills = {{54, 55, 57}, {54, 55, 57}, {58, 59, 61}, {54, 55, 57}, {62, 63, 65},
            {70, 71, 73}, {78, 0, 80}, {54, 55, 57}, {66, 67, 69}},
        .flatTestIncomes = {},
        .holidayBenefitAsOtherSource = false,
        .social = 81,
        .socialForeign = 0,
        .health = 82,
        .healthForeign = 0,
        .foreignIncome = 83,
        .foreignAid = 84,
        .pitR = 85,
        .fillerFirstName = 86,
        .fillerSurname = 87,
        .signature = 0},
    {.className = "TfrmEditPIT11_2009",
        .positionCount = 84,
        .dataVersion = 18,
        .positionTag = &tagOf<3>,
        .year = 0,
        .periodFrom = 4,
        .periodTo = 5,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = false,
        .taxOffice = 6,
        .purpose = 7,
        .payerKind = 8,
        .payerStyle = Pit11PayerStyle::JointWithIdentifiers,
        .payerName = 9,
        .payerPerson = 0,
        .payerAddress = 10,
        .taxpayerId = 0,
        .taxpayerNip = 20,
        .taxpayerPesel = 24,
        .surname = 21,
        .address = 25,
        .costType = 35,
        .firstAmount = 36,
        .lastAmount = 81,
        .rows = {{Employment, 36, 37, 38, 39, 40, 41, 42},
            {"Członkostwo w spółdzielni rolniczej, zasiłki", 43, 0, 44, 0, 45},
            {ForeignPensions, 46, 0, 47, 48, 49}, {Arrested, 50, 0, 51, 0, 52},
            {LabourFund, 53, 0, 54, 0, 55}, {Personal, 56, 57, 58, 0, 59},
            {SocialDuties, 60, 61, 62, 0, 63}, {Authors, 0, 0, 66, 0, 67, 64, 65},
            {Activation, 68, 69, 70, 0, 71}, {Other, 72, 0, 73, 74, 75}},
        .otherSources = 9,
        .bills = {{56, 57, 59}, {56, 57, 59}, {60, 61, 63}, {56, 57, 59}, {56, 57, 59},
            {64, 65, 67}, {72, 0, 75}, {56, 57, 59}, {56, 57, 59}},
        .flatTestIncomes = {36, 41, 43, 46, 50, 53, 56, 60, 64, 68, 72},
        .holidayBenefitAsOtherSource = false,
        .social = 76,
        .socialForeign = 77,
        .health = 78,
        .healthForeign = 79,
        .foreignIncome = 80,
        .foreignAid = 81,
        .pitR = 82,
        .fillerFirstName = 83,
        .fillerSurname = 84,
        .signature = 0},
    {.className = "TfrmEditPIT11_2011_2012",
        .positionCount = 84,
        .dataVersion = 20,
        .positionTag = &tagOf<4>,
        .year = 4,
        .periodFrom = 0,
        .periodTo = 0,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = true,
        .taxOffice = 5,
        .purpose = 6,
        .payerKind = 7,
        .payerStyle = Pit11PayerStyle::Split,
        .payerName = 8,
        .payerPerson = 9,
        .payerAddress = 10,
        .taxpayerId = 20,
        .taxpayerNip = 0,
        .taxpayerPesel = 0,
        .surname = 21,
        .address = 24,
        .costType = 34,
        .firstAmount = 35,
        .lastAmount = 80,
        .rows = {{Employment, 35, 36, 37, 38, 39, 40, 41},
            {"Członkostwo w spółdzielni rolniczej, zasiłki", 42, 0, 43, 0, 44},
            {ForeignPensions, 45, 0, 46, 47, 48}, {Arrested, 49, 0, 50, 0, 51},
            {LabourFund, 52, 0, 53, 0, 54}, {Personal, 55, 56, 57, 0, 58},
            {SocialDuties, 59, 60, 61, 0, 62}, {Authors, 0, 0, 65, 0, 66, 63, 64},
            {Activation, 67, 68, 69, 0, 70}, {Other, 71, 0, 72, 73, 74}},
        .otherSources = 9,
        .bills = {{55, 56, 58}, {55, 56, 58}, {59, 60, 62}, {55, 56, 58}, {55, 56, 58},
            {63, 64, 66}, {71, 0, 74}, {55, 56, 58}, {55, 56, 58}},
        .flatTestIncomes = {35, 40, 42, 45, 49, 52, 55, 59, 63, 67, 71},
        .holidayBenefitAsOtherSource = false,
        .social = 75,
        .socialForeign = 76,
        .health = 77,
        .healthForeign = 78,
        .foreignIncome = 79,
        .foreignAid = 80,
        .pitR = 81,
        .fillerFirstName = 82,
        .fillerSurname = 83,
        .signature = 84},
    {.className = "TfrmEditPIT11_2013",
        .positionCount = 75,
        .dataVersion = 21,
        .positionTag = &tagOf<5>,
        .year = 4,
        .periodFrom = 0,
        .periodTo = 0,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = true,
        .taxOffice = 5,
        .purpose = 6,
        .payerKind = 7,
        .payerStyle = Pit11PayerStyle::Split,
        .payerName = 8,
        .payerPerson = 9,
        .payerAddress = 0,
        .taxpayerId = 10,
        .taxpayerNip = 0,
        .taxpayerPesel = 0,
        .surname = 11,
        .address = 14,
        .costType = 24,
        .firstAmount = 25,
        .lastAmount = 71,
        .rows = {{Employment, 25, 26, 27, 28, 29, 30, 31},
            {"Członkostwo w spółdzielni rolniczej, zasiłki", 32, 0, 33, 0, 34},
            {ForeignPensions, 35, 0, 36, 37, 38}, {Arrested, 39, 0, 40, 0, 41},
            {LabourFund, 42, 0, 43, 0, 44}, {Personal, 45, 46, 47, 0, 48},
            {SocialDuties, 49, 50, 51, 0, 52}, {Authors, 53, 0, 54, 0, 55, 56, 57},
            {Activation, 58, 59, 60, 0, 61}, {Other, 62, 0, 63, 64, 65}},
        .otherSources = 9,
        .bills = {{45, 46, 48}, {45, 46, 48}, {49, 50, 52}, {45, 46, 48}, {45, 46, 48},
            {56, 57, 55}, {62, 0, 65}, {45, 46, 48}, {45, 46, 48}},
        .flatTestIncomes = {25, 30, 32, 35, 39, 42, 45, 49, 56, 58, 62},
        .holidayBenefitAsOtherSource = false,
        .social = 66,
        .socialForeign = 67,
        .health = 68,
        .healthForeign = 69,
        .foreignIncome = 70,
        .foreignAid = 71,
        .pitR = 72,
        .fillerFirstName = 73,
        .fillerSurname = 74,
        .signature = 75},
    {.className = "TfrmEditPIT11_2014",
        .positionCount = 75,
        .dataVersion = 22,
        .positionTag = &tagOf<6>,
        .year = 4,
        .periodFrom = 0,
        .periodTo = 0,
        .periodEndsOnDismissalDay = false,
        .payerNipWithoutDashes = true,
        .taxOffice = 5,
        .purpose = 6,
        .payerKind = 7,
        .payerStyle = Pit11PayerStyle::Split,
        .payerName = 8,
        .payerPerson = 9,
        .payerAddress = 0,
        .taxpayerId = 10,
        .taxpayerNip = 0,
        .taxpayerPesel = 0,
        .surname = 11,
        .address = 14,
        .costType = 24,
        .firstAmount = 25,
        .lastAmount = 71,
        .rows = {{Employment, 25, 26, 27, 28, 29, 30, 31},
            {"Członkostwo w spółdzielni rolniczej, zasiłki", 32, 0, 33, 0, 34},
            {ForeignPensions, 35, 0, 36, 37, 38}, {Arrested, 39, 0, 40, 0, 41},
            {LabourFund, 42, 0, 43, 0, 44}, {Personal, 45, 46, 47, 0, 48},
            {SocialDuties, 49, 50, 51, 0, 52}, {Authors, 53, 0, 54, 0, 55, 56, 57},
            {Activation, 58, 59, 60, 0, 61}, {Other, 62, 0, 63, 64, 65}},
        .otherSources = 9,
        .bills = {{45, 46, 48}, {45, 46, 48}, {49, 50, 52}, {45, 46, 48}, {45, 46, 48},
            {56, 57, 55}, {62, 0, 65}, {45, 46, 48}, {45, 46, 48}},
        .flatTestIncomes = {25, 30, 32, 35, 39, 42, 45, 49, 56, 58, 62},
        .holidayBenefitAsOtherSource = false,
        .social = 66,
        .socialForeign = 67,
        .health = 68,
        .healthForeign = 69,
        .foreignIncome = 70,
        .foreignAid = 71,
        .pitR = 72,
        .fillerFirstName = 73,
        .fillerSurname = 74,
        .signature = 75},
};

// The edition used by the overloads that take none, which the PDF forms rely on. The index is
// fixed, so it has to follow the 2014 entry if the table's order changes.
constexpr const Pit11Edition& Edition2014 = Editions[6];

template <int I> int tagOf(int n)
{
    return Pit11Calculation::PositionTag(Editions[I], n);
}

// Gives an empty text when there is no current record or the column is missing, so header
// positions can be filled without a check at each call.
QString text(const db::Dataset& dataSet, bool present, const QString& name)
{
    if (!present)
        return {};
    const db::Field* field = dataSet.findField(name);
    return field ? field->asString() : QString();
}

// Gives an invalid date in the same cases as text does; callers test isValid before they compare
// or store it.
QDate date(const db::Dataset& dataSet, bool present, const char* name)
{
    if (!present)
        return {};
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field ? field->asDate() : QDate();
}

sys::Currency money(const db::Dataset& dataSet, const char* name)
{
    return dataSet.fieldByName(QLatin1String(name)).asCurrency();
}

QString dateText(const QDate& value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

sys::Currency amount(const db::Field& field)
{
    return field.asCurrency();
}

// A stored period date; an empty one, or one on or before the serial day 0,
// stands for `fallback`.
QDate periodDate(const db::Field& field, const QDate& fallback)
{
    const QDate value = field.isNull() ? QDate() : field.asDate();
    return value.isValid() && value > QDate(1899, 12, 30) ? value : fallback;
}

} // namespace

// Compares the text of the names, not the pointers, so the className in the table must match the
// form's literal exactly. The reference returned points into the static table and stays valid for
// the whole run.
const Pit11Edition& Pit11EditionOf(const char* className)
{
    for (const Pit11Edition& e : Editions) {
        if (qstrcmp(e.className, className) == 0)
            return e;
    }
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}

// Returns null for a version without an entry. The versions are not consecutive: 18 is followed by
// 20, so 19 gives null, as does 23.
const Pit11Edition* Pit11EditionOfVersion(int ver)
{
    for (const Pit11Edition& e : Editions) {
        if (e.dataVersion == ver)
            return &e;
    }
    return nullptr;
}

Pit11Calculation::Pit11Calculation(db::Dataset& positions, db::Dataset& employee,
    db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills)
    : Pit11Calculation(Edition2014, positions, employee, payrollRows, contracts, bills)
{
}

Pit11Calculation::Pit11Calculation(const Pit11Edition& edition, db::Dataset& positions,
    db::Dataset& employee, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills)
    : DeclarationCalculation(positions, edition.positionCount, edition.positionTag)
    , edition_(edition)
    , employee_(employee)
    , payrollRows_(payrollRows)
    , contracts_(contracts)
    , bills_(bills)
{
}

int Pit11Calculation::PositionTag(int n)
{
    return PositionTag(Edition2014, n);
}

// Derives the type of a position from the edition's numbers, and the order of the tests matters
// only in that text is what remains. In the 2014 edition 4 is an integer (the year), 13 a date
// (surname 11 plus 2, the date of birth), 25 to 71 are amounts and 72 is text again. An edition
// has either a year or two period dates, hence the tests for year 0.
int Pit11Calculation::PositionTag(const Pit11Edition& edition, int n)
{
    if (edition.year != 0 && n == edition.year)
        return WartoscInteger;
    if (edition.year == 0 && (n == edition.periodFrom || n == edition.periodTo))
        return WartoscDate;
    if (n == edition.surname + 2)
        return WartoscDate;
    if (n >= edition.firstAmount && n <= edition.lastAmount)
        return WartoscCurrency;
    return WartoscText;
}

void Pit11Calculation::AddPositionFields(db::Dataset& positions)
{
    AddPositionFields(positions, Edition2014);
}

void Pit11Calculation::AddPositionFields(db::Dataset& positions, const Pit11Edition& edition)
{
    ::AddPositionFields(positions, edition.positionCount, edition.positionTag);
}

// The offset counts from 0, so flag 91 is the 92nd character, and any character other than 0 means
// set. The length test comes first and keeps at() within the string: a text of 200 characters
// gives false even for flag 91.
bool Pit11Calculation::flagSet(const QString& flags, int offset)
{
    if (flags.size() < FlagCount)
        return false;
    return flags.at(offset) != QLatin1Char('0');
}

// Reads the contract types once for each calculation object; a second calculate on the same object
// uses the same map. It must run before addBills, which looks up the type of each bill's contract
// there.
void Pit11Calculation::readContracts()
{
    if (contractsRead_)
        return;
    contractTypes_ = ContractTypes(contracts_);
    contractsRead_ = true;
}

// Settles the first and last day that the queries cover and writes them, or the year, into the
// positions when these are not ready yet. It sets positionsReady in the caller's variable, so the
// next calculation keeps what the form holds instead of starting again from the working year.
std::pair<QDate, QDate> Pit11Calculation::period(bool& positionsReady, const Pit11Context& context)
{
    const Pit11Edition& e = edition_;
    const bool haveEmployee = employee_.isActive() && !employee_.isEmpty();
    const QDate dismissed = date(employee_, haveEmployee, "DataZwolnienia");
    const QString warning = QStringLiteral(
        "Uwaga !!! Data zwolnienia pracownika jest wcześniejsza niż początek roku za który "
        "sporządzana jest deklaracja.");
    const auto inform = [&context](const QString& text) {
        if (context.inform)
            context.inform(text);
    };

    if (e.year != 0) {
        int year = 0;
        // A stored year counts only when it is above 0; an empty or zero one is replaced by the
        // working year even if the positions are marked ready.
        if (positionsReady && !pos(e.year).isNull() && pos(e.year).asInteger() > 0) {
            year = pos(e.year).asInteger();
        } else {
            year = context.workingYear;
            pos(e.year).setAsInteger(year);
            // The message appears only when the year is being chosen, not at each recalculation.
            // With the year 2014, a dismissal on 31-12-2013 brings it up and one on 01-01-2014
            // does not; the calculation goes on in both cases.
            if (dismissed.isValid() && dismissed < QDate(year, 1, 1))
                inform(warning);
        }
        positionsReady = true;
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    }

    const QDate first(context.workingYear, 1, 1);
    const QDate last(context.workingYear, 12, 31);
    // Each date falls back on its own: with an empty start and a stored end of 30-06, the period
    // runs from 1 January to 30 June.
    if (positionsReady)
        return {periodDate(pos(e.periodFrom), first), periodDate(pos(e.periodTo), last)};

    const QDate hired = date(employee_, haveEmployee, "DataZatrudnienia");
    // The period starts on the day of hiring only if that falls in the working year or later. For
    // the working year 2008, hired on 15-03-2008 gives 15-03-2008, and hired in 2005 gives
    // 01-01-2008.
    const QDate from = hired.isValid() && hired >= first ? hired : first;
    QDate to = last;
    if (dismissed.isValid() && dismissed <= last) {
        // A dismissal on 10-05-2008 ends the period on 31-05-2008, the last day of that month, or
        // on 10-05-2008 itself in the edition where periodEndsOnDismissalDay is set.
        to = e.periodEndsOnDismissalDay
            ? dismissed
            : QDate(dismissed.year(), dismissed.month(), dismissed.daysInMonth());
        // Compares with the start found above, so a dismissal before a hiring date within the year
        // brings up the message too.
        if (dismissed < from)
            inform(warning);
    }
    pos(e.periodFrom).setAsDate(from);
    pos(e.periodTo).setAsDate(to);
    positionsReady = true;
    return {from, to};
}

// Runs the whole calculation in an order that matters: the period gives the query parameters, the
// amounts are cleared before anything is summed, addPayrollRows assigns its totals and addBills
// then adds to them, and the row incomes come after both. recalculate affects just the cost type
// in the header; the amounts are computed anew either way.
void Pit11Calculation::calculate(
    bool recalculate, bool& positionsReady, int employeeId, const Pit11Context& context)
{
    const Pit11Edition& e = edition_;
    const auto [from, to] = period(positionsReady, context);
    SprawdzWartosciRoku(*payrollRows_.session(), from.year(), WartosciDeklaracjiPlac);

    // Both queries are closed and opened again with the same dates and employee, so payroll rows
    // and bills cover the same period even when the datasets were open for another declaration.
    for (db::QueryDataset* query : {&payrollRows_, &bills_}) {
        query->close();
        query->setParam(QStringLiteral("aDataMin"), from);
        query->setParam(QStringLiteral("aDataMax"), to);
        query->setParam(QStringLiteral("aPracownik"), employeeId);
        query->open();
    }
    readContracts();

    fillHeader(recalculate, context);

    // Every amount is computed anew, the ones only the user fills included.
    for (int n = e.firstAmount; n <= e.lastAmount; ++n)
        pos(n).setAsCurrency(sys::Currency());

    {
        // The inner block bounds the life of this object to the two loops, so it is destroyed
        // right after them, also when addBills raises over a bill without a contract.
        const ProgressEnd progressEnd(context.progress);
        if (context.progress.start) {
            const int items = payrollRows_.recordCount() + bills_.recordCount();
            // Each payroll row and each bill makes one step: 12 rows and 3 bills start the
            // progress at 15. With nothing to read the total is still 1, not 0.
            context.progress.start(items > 0 ? items : 1);
        }
        addPayrollRows(context);
        addBills(context);
    }

    updateDerivedPositions(e, positions_);
    pos(e.pitR).setAsString(QStringLiteral("2"));

    // The person who fills in the form.
    const FirmOptions* options = context.options;
    // Either option takes the name from the current user, where part 1 is the first name and part
    // 0 the surname; otherwise the names set in the firm's options are used. With no options at
    // all, both positions keep what they held.
    if (options && (options->cbxPityAll || options->cbxPit11All)) {
        pos(e.fillerFirstName).setAsString(GetUserNamePart(context.userName, 1));
        pos(e.fillerSurname).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(e.fillerFirstName).setAsString(options->edtPit11Imie);
        pos(e.fillerSurname).setAsString(options->edtPit11Nazwisko);
    }
    updateDerivedPositions(e, positions_);
}

// Writes the payer's and the employee's data from the firm and the employee's card, at each
// calculation, so changes made by hand in these positions do not outlast a recalculation. The cost
// type is the exception.
void Pit11Calculation::fillHeader(bool recalculate, const Pit11Context& context)
{
    const Pit11Edition& e = edition_;
    const bool haveEmployee = employee_.isActive() && !employee_.isEmpty();
    const auto emp
        = [&](const char* name) { return text(employee_, haveEmployee, QLatin1String(name)); };
    const QvFirmData* firm = context.firm;

    const QString nip = firm ? firm->NIP : QString();
    // Editions with payerNipWithoutDashes store digits alone: 123-456-78-90 becomes 1234567890.
    // The others keep the number as the firm's data has it.
    pos(1).setAsString(e.payerNipWithoutDashes ? RemoveAll(nip, QStringLiteral("-")) : nip);

    // This only informs the user; the tax office position is still written below, from whatever
    // the card holds.
    if (!NamesTaxOffice(employee_) && context.inform)
        context.inform(QStringLiteral("Brak informacji o urzędzie skarbowym w kartotece "
                                      "pracownika %1 %2.")
                           .arg(emp("ImiePierwsze"), emp("Nazwisko")));
    pos(e.taxOffice)
        .setAsString(emp("USNazwa") + QLatin1Char(' ') + emp("USUlica") + QLatin1Char(' ')
            + emp("USDom") + QStringLiteral(", ") + emp("USKodPocztowy") + QLatin1Char(' ')
            + emp("USMiasto"));

    if (e.purpose != 0)
        pos(e.purpose).setAsString(QStringLiteral("T"));
    // Only Rodzaj 1 makes the payer a natural person (N). Without firm data the payer is marked T,
    // and every style below then writes an empty name. A true value also implies that firm is not
    // null, which the branches below rely on when they read its fields.
    const bool naturalPerson = firm && firm->Rodzaj == 1;
    pos(e.payerKind).setAsString(naturalPerson ? QStringLiteral("N") : QStringLiteral("T"));
    const QString owner = firm ? firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
            + QStringLiteral(", ") + dateText(firm->DataUrodzenia)
                               : QString();
    const QString withRegon
        = firm ? firm->NazwaPelna + QStringLiteral(", REGON: ") + firm->REGON : QString();
    switch (e.payerStyle) {
    case Pit11PayerStyle::Split:
        // Each branch also clears the position it does not use, so that after a change of the
        // payer's kind the name does not stay in both.
        if (naturalPerson) {
            pos(e.payerName).clear();
            pos(e.payerPerson).setAsString(owner);
        } else {
            pos(e.payerName).setAsString(withRegon);
            pos(e.payerPerson).clear();
        }
        break;
    case Pit11PayerStyle::JointWithIdentifiers:
        pos(e.payerName)
            .setAsString(
                naturalPerson ? owner + QStringLiteral(", PESEL: ") + firm->PESEL : withRegon);
        break;
    case Pit11PayerStyle::JointNameOnly:
        pos(e.payerName).setAsString(naturalPerson ? owner : firm ? firm->NazwaPelna : QString());
        break;
    }

    // Editions with a separate payer address take ten consecutive positions, 10 to 19 in the
    // 2011-2012 edition, directly before the taxpayer's identifier at 20. The 2013 and 2014
    // editions have 0 here and skip the block.
    if (e.payerAddress != 0) {
        // The owner's residence for any payer who is not a legal person.
        const std::array<QString, 10> address
            = firm ? PayerAddress(*firm, firm->Rodzaj != 0) : std::array<QString, 10>{};
        for (size_t i = 0; i < address.size(); ++i)
            pos(e.payerAddress + int(i)).setAsString(address[i]);
    }

    const QString pesel = emp("PESEL");
    // Forms with a single identifier take the PESEL and use the NIP only when the PESEL is empty,
    // without dashes in either case. Older forms hold the NIP as it stands on the card and, where
    // they have a position for it, the PESEL beside it.
    if (e.taxpayerId != 0) {
        pos(e.taxpayerId)
            .setAsString(RemoveAll(pesel.isEmpty() ? emp("NIP") : pesel, QStringLiteral("-")));
    } else {
        pos(e.taxpayerNip).setAsString(emp("NIP"));
        if (e.taxpayerPesel != 0)
            pos(e.taxpayerPesel).setAsString(pesel);
    }
    pos(e.surname).setAsString(emp("Nazwisko"));
    pos(e.surname + 1).setAsString(emp("ImiePierwsze"));
    const QDate born = date(employee_, haveEmployee, "DataUrodzenia");
    // An unknown date of birth clears the position, so that a date from an earlier calculation
    // does not remain.
    if (born.isValid())
        pos(e.surname + 2).setAsDate(born);
    else
        pos(e.surname + 2).clear();

    const QString opcjePerson = emp("OpcjePerson");
    // Tests the length against this one flag instead of using flagSet, which would ignore any
    // string under 255 characters. Here 20 characters are enough, since offset 19 is the 20th.
    const bool residence = opcjePerson.size() > ResidenceAddressFlag
        && opcjePerson.at(ResidenceAddressFlag) != QLatin1Char('0');
    // The order of the names is the order of the positions: in the 2014 edition Kraj goes to 14
    // and Poczta to 23, just before the cost type at 24. With the residence flag set the same
    // names are read with the prefix, such as ZamieszUlica, so both sets of columns have to keep
    // matching names.
    static const char* const address[] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
        "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
    const QString prefix = residence ? QStringLiteral("Zamiesz") : QString();
    for (int i = 0; i < 10; ++i)
        pos(e.address + i)
            .setAsString(text(employee_, haveEmployee, prefix + QLatin1String(address[i])));

    // Only a first calculation sets the cost type; a recalculation keeps the user's choice.
    if (!recalculate)
        pos(e.costType).setAsString(QStringLiteral("1"));
}

// Sums the payroll rows into local totals and assigns them at the end: employment in the first row
// of the form, the Podat_19 amounts in the other sources, and the contributions. As the assignment
// replaces what the positions held, this has to run before addBills, which adds to some of the
// same positions.
void Pit11Calculation::addPayrollRows(const Pit11Context& context)
{
    const Pit11Edition& e = edition_;
    const Pit11IncomeRow& work = e.rows[0];
    const Pit11IncomeRow& other = e.rows[e.otherSources];
    db::QueryDataset& rows = payrollRows_;
    sys::Currency income = amount(pos(work.b)), costs, advance, income50, costs50, otherIncome,
                  otherAdvance, social, health;
    for (rows.first(); !rows.eof(); rows.next()) {
        // With the flag set, the first list's addition is taken out of the taxable income below;
        // otherwise nothing is deducted.
        const sys::Currency addition
            = flagSet(
                  rows.fieldByName(QStringLiteral("OpcjeEtatow")).asString(), AdditionUntaxedFlag)
            ? money(rows, "DodatDodatek1_1")
            : sys::Currency();
        const sys::Currency holiday = money(rows, "SwiadczenieUrlop");
        // The income with 50 % costs is taken out because it has its own position. With Przychod
        // 5000, an untaxed addition of 200, Przychod50 1000, ZPrzychod 300 and a holiday benefit
        // of 500, the row adds 4600. Where the benefit belongs to the other sources it adds 4100,
        // and the 500 goes there.
        const sys::Currency sum = income + money(rows, "Przychod") - addition
            - money(rows, "Przychod50") + money(rows, "ZPrzychod")
            + (e.holidayBenefitAsOtherSource ? sys::Currency() : holiday);
        // The running total is rounded to two decimals after each row, not once at the end; the
        // other totals are plain sums of the stored amounts.
        income = sys::Currency::fromLongDouble(RoundToDecimals(2, sum.toDouble()));
        costs += money(rows, "KosztyUzyskSuma");
        income50 += money(rows, "Przychod50");
        costs50 += money(rows, "KosztyUzysk50Suma");
        // The three contributions paid by the employee share one position, as they do for the
        // bills.
        social += money(rows, "ZUSKwotaEmeryt_Pracownik") + money(rows, "ZUSKwotaRentowe_Pracownik")
            + money(rows, "ZUSKwotaChorob_Pracownik");
        health += money(rows, "SkladkaOdliczona");
        advance += money(rows, "Podatek");
        otherIncome += money(rows, "Podat_19");
        otherAdvance += money(rows, "PodatekPodat_19");
        if (e.holidayBenefitAsOtherSource) {
            // The benefit's advance is moved from row 1 to other sources with it.
            const sys::Currency holidayAdvance = money(rows, "ZaliczkaSwiadczUrlp");
            advance -= holidayAdvance;
            otherIncome += holiday;
            otherAdvance += holidayAdvance;
        }
        context.progress.Step();
    }
    // Positions shared with the bills, such as social and health, hold just the payroll part after
    // these assignments.
    pos(work.b).setAsCurrency(income);
    pos(work.c).setAsCurrency(costs);
    pos(work.f).setAsCurrency(advance);
    pos(work.b50).setAsCurrency(income50);
    pos(work.c50).setAsCurrency(costs50);
    pos(other.b).setAsCurrency(otherIncome);
    pos(other.f).setAsCurrency(otherAdvance);
    pos(e.social).setAsCurrency(social);
    pos(e.health).setAsCurrency(health);
}

// Adds each bill to the positions that its contract's type points to, on top of the payroll
// totals. Contributions of flat-taxed bills are held back until all bills are read, because
// whether they count depends on the finished income positions.
void Pit11Calculation::addBills(const Pit11Context& context)
{
    const Pit11Edition& e = edition_;
    // An edition with an empty list of incomes makes no difference for flat-taxed bills and adds
    // them like any other.
    const bool flatTest = e.flatTestIncomes[0] != 0;
    db::QueryDataset& bills = bills_;
    sys::Currency flatSocial, flatHealth;
    // Position 0 stands for an amount the form has no place for, such as the costs of contract
    // type 6, and is skipped.
    const auto add = [this](int n, sys::Currency value) {
        if (n > 0)
            pos(n).setAsCurrency(amount(pos(n)) + value);
    };
    for (bills.first(); !bills.eof(); bills.next()) {
        const int contract = bills.fieldByName(QStringLiteral("IdUmowy")).asInteger();
        // A bill whose contract is not in the map stops the calculation, since without the type
        // there is no telling which row it belongs to.
        const auto found = contractTypes_.constFind(contract);
        if (found == contractTypes_.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        // TypUmowy 9 to 12 (benefits, foreigners, dividends, other flat-rate
        // income) and anything else add nothing.
        const int type = found.value();
        if (type >= 0 && type <= 8) {
            // In the 2014 edition type 5 leads to positions 56, 57 and 55. A bill with income
            // 1000, costs 500 and an advance of 90 adds these amounts there, and
            // updateDerivedPositions later gets 500 for position 54.
            const Pit11BillRoute& route = e.bills[type];
            const sys::Currency social = money(bills, "KwotaEmerPrac")
                + money(bills, "KwotaRentPrac") + money(bills, "KwotaChroPrac");
            const sys::Currency health = money(bills, "SkladkaOdliczona");
            if (!flatTest
                || !flagSet(
                    bills.fieldByName(QStringLiteral("OpcjeZlec")).asString(), FlatTaxedBillFlag)) {
                add(route.income, money(bills, "Przychod"));
                add(route.costs, money(bills, "Koszty"));
                add(route.advance, money(bills, "Podatek"));
                add(e.health, health);
                add(e.social, social);
            } else {
                // The income, costs and advance of a flat-taxed bill stay out of the form; just
                // its contributions are kept for the test after the loop.
                flatSocial += social;
                flatHealth += health;
            }
        }
        context.progress.Step();
    }
    // Nothing was held back in these editions, so there is nothing left to decide.
    if (!flatTest)
        return;
    // Contributions of flat-taxed bills count only beside some taxed income.
    sys::Currency income;
    // The list names the positions that hold income before costs, payroll and bills together, so
    // the sum is right only after the loop. With flat-taxed bills alone the sum is 0 and their
    // contributions are dropped; with another bill of 100 they are added in full, not in
    // proportion.
    for (int n : e.flatTestIncomes)
        income += amount(pos(n));
    if (income > sys::Currency()) {
        add(e.social, flatSocial);
        add(e.health, flatHealth);
    }
}

void Pit11Calculation::updateDerivedPositions(db::Dataset& positions)
{
    updateDerivedPositions(Edition2014, positions);
}

// Recomputes the positions that follow from others, using nothing but the dataset given, so it can
// run after any change and gives the same result when repeated. In the first row of the 2014
// edition, 5000 in 25, 1335 in 26, 1000 in 30 and 500 in 31 give 27 the value 6000 - 1835 = 4165.
void Pit11Calculation::updateDerivedPositions(const Pit11Edition& edition, db::Dataset& positions)
{
    const auto pos
        = [&positions](int n) -> db::Field& { return positions.fieldByName(PositionFieldName(n)); };
    // A position the row lacks counts as zero, so one formula fits rows with and without costs or
    // 50 % amounts.
    const auto v = [&pos](int n) { return n > 0 ? amount(pos(n)) : sys::Currency(); };
    for (const Pit11IncomeRow& row : edition.rows) {
        // Editions have different numbers of rows, and the first one without a title ends the
        // list. A row added to the table therefore needs a caption, or it and those after it are
        // not computed.
        if (!row.title)
            break;
        pos(row.d).setAsCurrency(v(row.b) + v(row.b50) - (v(row.c) + v(row.c50)));
    }
    // The calculation itself only clears these two amounts; a value entered in them is rounded
    // here to two decimals.
    for (int n : {edition.foreignIncome, edition.foreignAid})
        pos(n).setAsCurrency(sys::Currency::fromLongDouble(RoundToDecimals(2, v(n).toDouble())));
}

namespace {

// The edition that reads a declaration stored under olderVersion.
const Pit11Edition& convertingEdition(int olderVersion)
{
    // An edition converts the version directly below its own: 20 is read by the edition of version
    // 21. For 18 this looks for 19, which has no entry, and raises.
    const Pit11Edition* edition = Pit11EditionOfVersion(olderVersion + 1);
    if (!edition)
        RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    return *edition;
}

// The 2011-2012 edition rewrites the rows up to the person who fills in the
// form; its signature stays empty until the form is saved.
int convertedCount(int olderVersion)
{
    const Pit11Edition& edition = convertingEdition(olderVersion);
    // For version 19 this gives 83 instead of 84, which leaves out the signature.
    return olderVersion == 19 ? edition.fillerSurname : edition.positionCount;
}

} // namespace

// The base class gets the count and types of the new edition, so positions are numbered as in the
// new form, and OlderPosition translates each number back to the stored one.
Pit11OlderLayout::Pit11OlderLayout(db::Dataset& positions, int olderVersion)
    : DeclarationCalculation(
        positions, convertedCount(olderVersion), convertingEdition(olderVersion).positionTag)
    , olderVersion_(olderVersion)
{
}

// Takes a position of the new edition and returns the one that held its value under olderVersion,
// or 0 when there was none. The direction is from new to old, so an old position that no new one
// asks for is dropped without further code.
int Pit11OlderLayout::OlderPositionOf(int olderVersion, int n)
{
    switch (olderVersion) {
    case 19:
        // The payer's name was one position (8), its address 9 to 18, the
        // taxpayer's NIP 19 to the date of birth 22, the PESEL 23 (dropped).
        if (n <= 8)
            return n;
        // The separate position for a natural person's name is new; CompleteOlderVersion fills it
        // from position 8.
        if (n == 9)
            return 0;
        // One more position for the name shifts the block by one: 10 reads 9, the identifier at 20
        // reads the old NIP at 19, and the date of birth at 23 reads 22. With the old 23 left out,
        // the numbers agree again from 24 on.
        if (n <= 23)
            return n - 1;
        return n <= 83 ? n : 0;
    case 20:
        if (n <= 9)
            return n;
        // The ten positions of the payer's address are gone, so the identifier at 10 reads 20, the
        // cost type at 24 reads 34 and the first amount at 25 reads 35.
        if (n <= 52)
            return n + 10;
        // The authors' rights row changed its order: the 50 % income and costs, formerly 63 and 64
        // at its start, are now 56 and 57 at its end. Position 53 has no source. This extra
        // position brings the shift down to 9 for the rest, so 58 reads 67 and the signature at 75
        // reads 84.
        switch (n) {
        case 53:
            return 0;
        case 54:
            return 65;
        case 55:
            return 66;
        case 56:
            return 63;
        case 57:
            return 64;
        default:
            return n + 9;
        }
    // Other versions keep their numbers, as from 21 to 22, whose two layouts are the same.
    default:
        return n;
    }
}

int Pit11OlderLayout::OlderPosition(int n) const
{
    return OlderPositionOf(olderVersion_, n);
}

// Works on the new positions and needs the copied values already in them: for version 19 it reads
// the payer's kind from 7 and the name from 8.
void Pit11OlderLayout::CompleteOlderVersion()
{
    switch (olderVersion_) {
    // For a natural person (N) the name moves from 8 to 9, the same split that fillHeader makes;
    // for any other payer it stays in 8 and 9 is cleared.
    case 19:
        // The one name goes where the payer's kind puts it.
        if (pos(7).asString() == QLatin1String("N")) {
            pos(9).setAsString(pos(8).asString());
            pos(8).clear();
        } else {
            pos(9).clear();
        }
        break;
    case 20:
        // Row 8's income without 50 % costs had no position before.
        pos(53).setAsFloat(0);
        break;
    default:
        break;
    }
}
