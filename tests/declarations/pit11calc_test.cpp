/*
 * Runs the PIT-11 calculation of the 2013 and 2014 forms on a test database and compares the
 * positions it writes with worked figures. A test stores an employee with payroll lists, rows,
 * contracts and bills, then calls calculate, which hands one position record, the employee's card
 * and the payroll and bill queries to the calculation, and last reads the record through pos and
 * amount. The record, the messages and the progress counts live in the fixture, so a test that
 * computes more than once must reset them or allow for what has piled up.
 */
#include "declarations/pit11/pit11calc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"

#include <functional>
#include <map>

namespace {

using decltest::flags;

// The position record of the 2013 and 2014 forms.
void addPositionFields(db::Dataset& positions)
{
    // The numbers 4 and 13 are tested before the money range 25 to 71, and what is left, such as
    // the names in 73 and 74, becomes text. WorkedExamples uses the same range to decide how it
    // compares a position, so the two must change together.
    for (int n = 1; n <= Pit11Calculation::PositionCount; ++n) {
        const QString name = QStringLiteral("Poz_") + QString::number(n);
        if (n == 4)
            positions.addField(db::FieldDef::data(name, db::FieldType::Integer));
        else if (n == 13)
            positions.addField(db::FieldDef::data(name, db::FieldType::Date));
        else if (n >= 25 && n <= 71)
            positions.addField(db::FieldDef::data(name, db::FieldType::Money));
        else
            positions.addField(db::FieldDef::data(name, db::FieldType::String, 120));
    }
}

class Pit11CalcTest : public decltest::DeclarationTest {
protected:
    Pit11CalcTest()
    {
        addPositionFields(positions);
        positions.open();
        positions.append();
        // The filter is set up once here; calculate then changes who before it opens or refreshes
        // person.
        filterEmployee(person, who);
    }

    // Computes the declaration of employee `id` as the editor does.
    void calculate(int id, bool recalculate = false)
    {
        who = id;
        DmPrcGetDataSetMatrix();
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        // A cast gives null if the matrix holds another kind of dataset, and the references below
        // need real objects. A failed ASSERT leaves just this helper, so the calling test runs on
        // with nothing computed.
        ASSERT_TRUE(rows && bills && DataSetMatrix[2]);
        if (person.isActive())
            person.refresh();
        else
            person.open();
        Pit11Context context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.userName = QStringLiteral("Anna Nowak");
        // The year of a new declaration; a recalculation goes by position 4 of the record instead.
        context.workingYear = A_Rok;
        // The callbacks add to the fixture's members and nothing here resets them, so ended grows
        // with each computation that closes its progress.
        context.inform = [this](const QString& text) { informed << text; };
        context.progress.start = [this](int max) { progressMax = max; };
        context.progress.step = [this] { ++steps; };
        context.progress.end = [this] { ++ended; };
        Pit11Calculation calculation(positions, person, *rows, *DataSetMatrix[2], *bills);
        calculation.calculate(recalculate, ready, id, context);
    }

    db::Field& pos(int n)
    {
        return positions.fieldByName(QStringLiteral("Poz_") + QString::number(n));
    }
    QString amount(int n) { return sys::formatAmount(pos(n).asCurrency()); }

    db::MemoryDataset positions;
    db::TableDataset person;
    int who = 0;
    bool ready = false;
    QStringList informed;
    int progressMax = 0, steps = 0, ended = 0;
};

const QString Tax = QStringLiteral("Urząd Skarbowy");

// An insert replaces a value of the same key, so the PESEL and tax office here win over those in
// more. A test that needs a card without them builds its own map.
QVariantMap card(QVariantMap more = {})
{
    more.insert(QStringLiteral("PESEL"), QStringLiteral("80010112340"));
    more.insert(QStringLiteral("USNazwa"), Tax);
    return more;
}

QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap map{{QStringLiteral("OpcjeEtatow"), flags()}};
    for (const auto& [name, v] : values)
        map.insert(QLatin1String(name), v);
    return map;
}

// Every worked example of the calculation: what is written, then the positions
// expected (amounts as formatAmount prints them, other positions as text).
struct Example {
    const char* name;
    std::function<void(Pit11CalcTest&, int employee)> setUp;
    std::map<int, QString> expected;
    // Left out of a table entry it stays empty, so such an example also proves that no message was
    // given.
    QStringList messages = {};
};

} // namespace

TEST_F(Pit11CalcTest, WorkedExamples)
{
    const QDate dec = QDate(2014, 12, 31);
    // The 28th exists in February too, and a list issued within its own month puts the row in
    // 2014.
    const auto month = [](Pit11CalcTest& t, int m, const QVariantMap& r, int employee) {
        t.list(2014, m, QDate(2014, m, 28));
        t.payrollRow(employee, m, r);
    };
    const std::vector<Example> examples = {
        {"addition taxed: 3000 - 500 + 200 + 100 gives 2800",
            [&](Pit11CalcTest& t, int e) {
                // Position 25 is 3000 - 500 + 200 + 100 = 2800, with the 50 % part moved to 30;
                // the addition of 300 is already counted in Przychod. With no costs, 27 is 2800 +
                // 500 = 3300.
                month(t, 3,
                    row({{"Przychod", 3000.0}, {"Przychod50", 500.0}, {"ZPrzychod", 200.0},
                        {"SwiadczenieUrlop", 100.0}, {"DodatDodatek1_1", 300.0}}),
                    e);
            },
            {{25, "2 800,00"}, {30, "500,00"}, {27, "3 300,00"}}},
        {"addition untaxed (flag 92 \"1\"): 300 less, 2500",
            [&](Pit11CalcTest& t, int e) {
                QVariantMap r = row({{"Przychod", 3000.0}, {"Przychod50", 500.0},
                    {"ZPrzychod", 200.0}, {"SwiadczenieUrlop", 100.0}, {"DodatDodatek1_1", 300.0}});
                // Index 91, counted from 0, is the flag the name calls 92. Now the addition leaves
                // the sum: 2800 - 300 = 2500.
                r[QStringLiteral("OpcjeEtatow")] = flags({91});
                month(t, 3, r, e);
            },
            {{25, "2 500,00"}, {30, "500,00"}}},
        {"short or null OpcjeEtatow count as all \"0\"",
            [&](Pit11CalcTest& t, int e) {
                QVariantMap r = row({{"Przychod", 1000.0}, {"DodatDodatek1_1", 300.0}});
                // These 92 characters reach flag 92 and hold a 1 there, yet the string counts as
                // too short and the flag as off. Had it been read, March would give 700 and the
                // total would be 1700.
                r[QStringLiteral("OpcjeEtatow")] = QString(92, QLatin1Char('1'));
                month(t, 3, r, e);
                QVariantMap n = row({{"Przychod", 1000.0}, {"DodatDodatek1_1", 300.0}});
                n.remove(QStringLiteral("OpcjeEtatow"));
                month(t, 4, n, e);
            },
            {{25, "2 000,00"}}},
        {"employment sums, costs, contributions, advances, 19 % payments",
            [&](Pit11CalcTest& t, int e) {
                // Both months carry the same figures, so the positions are doubles: 27 is 8000 -
                // 222.50 and 66 is 2 * (390.40 + 60 + 98) = 1096.80. The 19 % payments go to 62,
                // from which 63 is copied, and their tax 2 * 9.50 goes to 65.
                for (int m : {1, 2})
                    month(t, m,
                        row({{"Przychod", 4000.0}, {"KosztyUzyskSuma", 111.25},
                            {"KosztyUzysk50Suma", 0.0}, {"ZUSKwotaEmeryt_Pracownik", 390.40},
                            {"ZUSKwotaRentowe_Pracownik", 60.0}, {"ZUSKwotaChorob_Pracownik", 98.0},
                            {"SkladkaOdliczona", 266.1}, {"Podatek", 311.0}, {"Podat_19", 50.0},
                            {"PodatekPodat_19", 9.5}}),
                        e);
            },
            {{25, "8 000,00"}, {26, "222,50"}, {27, "7 777,50"}, {29, "622,00"}, {66, "1 096,80"},
                {68, "532,20"}, {62, "100,00"}, {63, "100,00"}, {65, "19,00"}}},
        {"only 25 is rounded, per row",
            [&](Pit11CalcTest& t, int e) {
                // Each 0.005 becomes 0.01 before it is added, which gives 0.02. Rounding the sum
                // instead would give 0.01.
                month(t, 1, row({{"Przychod", 0.005}}), e);
                month(t, 2, row({{"Przychod", 0.005}}), e);
            },
            {{25, "0,02"}}},
        {"bill of type 1 (Artystyczna) goes to row 6",
            [&](Pit11CalcTest& t, int e) {
                // Net income in 47 is 1000 - 200 = 800. The three contributions 1 + 2 + 3 meet in
                // 66, SkladkaOdliczona goes to 68, and the zero in 49 shows that row 7 is left
                // alone.
                const int c = t.contract(e, 1);
                t.bill(e, c, dec,
                    {{QStringLiteral("Przychod"), 1000.0}, {QStringLiteral("Koszty"), 200.0},
                        {QStringLiteral("Podatek"), 144.0},
                        {QStringLiteral("SkladkaOdliczona"), 10.0},
                        {QStringLiteral("KwotaEmerPrac"), 1.0},
                        {QStringLiteral("KwotaRentPrac"), 2.0},
                        {QStringLiteral("KwotaChroPrac"), 3.0},
                        {QStringLiteral("OpcjeZlec"), flags()}});
            },
            {{45, "1 000,00"}, {46, "200,00"}, {47, "800,00"}, {48, "144,00"}, {49, "0,00"},
                {66, "6,00"}, {68, "10,00"}}},
        {"type 2 to row 7, type 5 to 56, 57 and 55, type 6 without costs",
            [&](Pit11CalcTest& t, int e) {
                // Multiplying by the type makes an amount tell which bill it came from: 200 is
                // type 2, 500 type 5 and 600 type 6. Type 5 nets 500 - 50 = 450 in 54; the costs
                // of 60 on type 6 are not taken off, since 63 equals 62.
                for (int typ : {2, 5, 6}) {
                    const int c = t.contract(e, typ);
                    t.bill(e, c, dec,
                        {{QStringLiteral("Przychod"), 100.0 * typ},
                            {QStringLiteral("Koszty"), 10.0 * typ},
                            {QStringLiteral("Podatek"), 1.0 * typ}});
                }
            },
            {{49, "200,00"}, {50, "20,00"}, {51, "180,00"}, {52, "2,00"}, {56, "500,00"},
                {57, "50,00"}, {54, "450,00"}, {55, "5,00"}, {62, "600,00"}, {63, "600,00"},
                {65, "6,00"}, {46, "0,00"}, {45, "0,00"}}},
        {"types 9 and above and outside 0-12 add nothing, not even 66 and 68",
            [&](Pit11CalcTest& t, int e) {
                for (int typ : {9, 12, 13, -1}) {
                    const int c = t.contract(e, typ);
                    t.bill(e, c, dec,
                        {{QStringLiteral("Przychod"), 100.0}, {QStringLiteral("Podatek"), 10.0},
                            {QStringLiteral("SkladkaOdliczona"), 5.0},
                            {QStringLiteral("KwotaEmerPrac"), 5.0}});
                }
            },
            {{45, "0,00"}, {62, "0,00"}, {66, "0,00"}, {68, "0,00"}}},
        {"flat bill alone: its income, tax and contributions never appear",
            [&](Pit11CalcTest& t, int e) {
                // Index 31 of OpcjeZlec marks the bill as flat. With no taxed income beside it
                // even its contributions 7 and 4 are left out.
                const int c = t.contract(e, 0);
                t.bill(e, c, dec,
                    {{QStringLiteral("Przychod"), 150.0}, {QStringLiteral("Podatek"), 27.0},
                        {QStringLiteral("SkladkaOdliczona"), 4.0},
                        {QStringLiteral("KwotaEmerPrac"), 7.0},
                        {QStringLiteral("OpcjeZlec"), flags({31})}});
            },
            {{45, "0,00"}, {48, "0,00"}, {66, "0,00"}, {68, "0,00"}}},
        {"flat bill beside taxed income: its contributions count",
            [&](Pit11CalcTest& t, int e) {
                const int c = t.contract(e, 0);
                t.bill(e, c, dec,
                    {{QStringLiteral("Przychod"), 150.0}, {QStringLiteral("Podatek"), 27.0},
                        {QStringLiteral("SkladkaOdliczona"), 4.0},
                        {QStringLiteral("KwotaEmerPrac"), 7.0},
                        {QStringLiteral("OpcjeZlec"), flags({31})}});
                // A payroll income of 1 is enough to bring the bill's contributions into 66 and
                // 68, while its own income still stays out of 45.
                month(t, 5, row({{"Przychod", 1.0}}), e);
            },
            {{45, "0,00"}, {25, "1,00"}, {66, "7,00"}, {68, "4,00"}}},
        {"two bills of one contract add twice; a bill dated outside the year is not read",
            [&](Pit11CalcTest& t, int e) {
                const int c = t.contract(e, 0);
                // Both ends of the year count, which gives 2 * 100, and the days just outside add
                // nothing.
                for (const QDate& d :
                    {QDate(2014, 1, 1), dec, QDate(2015, 1, 1), QDate(2013, 12, 31)})
                    t.bill(e, c, d, {{QStringLiteral("Przychod"), 100.0}});
            },
            {{45, "200,00"}}},
        {"a month counts once with two lists, and in the year of its first list",
            [&](Pit11CalcTest& t, int e) {
                t.list(2014, 6, QDate(2014, 6, 30));
                t.list(2014, 6, QDate(2014, 7, 10));
                t.payrollRow(e, 6, row({{"Przychod", 100.0}}));
                // December 2013 is first listed on 31 December 2013, so its 20 stays out although
                // a second list falls in 2014.
                t.list(2013, 12, QDate(2013, 12, 31));
                t.list(2013, 12, QDate(2014, 1, 10));
                t.payrollRow(e, 12, row({{"Przychod", 20.0}}), 2013);
                // Here the first list is still in 2014, so the 3 counts in spite of the list of
                // January 2015: 100 + 3 = 103.
                t.list(2014, 12, QDate(2014, 12, 31));
                t.list(2014, 12, QDate(2015, 1, 10));
                t.payrollRow(e, 12, row({{"Przychod", 3.0}}));
            },
            {{25, "103,00"}}},
        {"header positions of a legal person and an employee with PESEL",
            [&](Pit11CalcTest&, int) {},
            {{1, "1234563218"}, {4, "2014"}, {6, "T"}, {7, "T"},
                {8, "Firma testowa, REGON: 123456785"}, {9, ""}, {10, "80010112340"},
                {11, "Kowalski"}, {12, "Jan"}, {13, ""}, {24, "1"}, {72, "2"},
                {5, "Urząd Skarbowy  ,  "}}},
    };
    int employeeNo = 0;
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // A new employee for each example keeps the rows and bills of earlier examples, which are
        // not deleted, out of the sums.
        const int e = employee(QStringLiteral("Kowalski"), card());
        ++employeeNo;
        example.setUp(*this, e);
        positions.emptyTable();
        positions.append();
        ready = false;
        informed.clear();
        calculate(e);
        for (const auto& [n, text] : example.expected) {
            SCOPED_TRACE(n);
            if (n >= 25 && n <= 71)
                EXPECT_EQ(amount(n), text);
            else
                EXPECT_EQ(pos(n).asString(), text);
        }
        EXPECT_EQ(informed, example.messages);
        EXPECT_EQ(ended, employeeNo);
    }
}

TEST_F(Pit11CalcTest, TaxpayerIdentifierAndPayerWhoIsANaturalPerson)
{
    firmRecord.Rodzaj = 1;
    firmRecord.Nazwisko = QStringLiteral("Nowak");
    firmRecord.ImiePierwsze = QStringLiteral("Anna");
    firmRecord.DataUrodzenia = QDate(1970, 2, 1);
    // This card has no PESEL, so position 10 falls back on the NIP with its dashes removed. Built
    // with card(), it would get a PESEL.
    const int e = employee(QStringLiteral("Lis"),
        {{QStringLiteral("NIP"), QStringLiteral("123-456-78-90")}, {QStringLiteral("USNazwa"), Tax},
            {QStringLiteral("DataUrodzenia"), QDate(1980, 1, 1)}});
    calculate(e);
    EXPECT_EQ(pos(7).asString(), QStringLiteral("N"));
    EXPECT_TRUE(pos(8).isNull());
    EXPECT_EQ(pos(9).asString(), QStringLiteral("Nowak, Anna, 01-02-1970"));
    EXPECT_EQ(pos(10).asString(), QStringLiteral("1234567890"));
    EXPECT_EQ(pos(13).asDate(), QDate(1980, 1, 1));

    // A missing birth date must leave the text after the last comma empty; converted as the number
    // 0 it would print 30-12-1899.
    firmRecord.DataUrodzenia = QDate();
    calculate(e);
    EXPECT_EQ(pos(9).asString(), QStringLiteral("Nowak, Anna, ")) << "no 30-12-1899";
}

TEST_F(Pit11CalcTest, MessagesOfTaxOfficeAndDismissalGoOnCalculating)
{
    // The dismissal lies before 2014 and the card names no tax office, so both messages are due.
    // Neither stops the work: the payroll row is still summed.
    const int e = int(addEmployee({.nazwisko = QStringLiteral("Lis"),
        .imiePierwsze = QStringLiteral("Ewa"),
        .more = {{QStringLiteral("DataZwolnienia"), QDate(2013, 6, 30)}}}));
    list(2014, 1, QDate(2014, 1, 31));
    payrollRow(e, 1, row({{"Przychod", 10.0}}));
    calculate(e);
    // The comparison fixes the order too: the dismissal is reported before the tax office.
    EXPECT_EQ(informed,
        (QStringList{QStringLiteral("Uwaga !!! Data zwolnienia pracownika jest wcześniejsza niż "
                                    "początek roku za który sporządzana jest deklaracja."),
            QStringLiteral(
                "Brak informacji o urzędzie skarbowym w kartotece pracownika Ewa Lis.")}));
    EXPECT_EQ(pos(5).asString(), QStringLiteral("  ,  "));
    EXPECT_EQ(amount(25), QStringLiteral("10,00"));
    EXPECT_EQ(progressMax, 1);
    EXPECT_EQ(steps, 1);
}

TEST_F(Pit11CalcTest, MissingEmployeeGivesEmptyTaxpayerAndNoCrash)
{
    // No employee with this number is stored, so person has no card to offer. The year is written
    // all the same.
    calculate(9999);
    EXPECT_TRUE(pos(11).isNull());
    EXPECT_TRUE(pos(13).isNull());
    EXPECT_EQ(pos(4).asInteger(), 2014);
    EXPECT_EQ(informed.size(), 1);
}

TEST_F(Pit11CalcTest, ResidenceAddressWhenTheCardSaysSo)
{
    // A flag string of one character is too short for index 19 and counts as off, so 21 takes
    // Miejscowosc. The towns differ to show which address was used.
    const int e = employee(QStringLiteral("Lis"),
        card({{QStringLiteral("Miejscowosc"), QStringLiteral("Gdańsk")},
            {QStringLiteral("ZamieszMiejscowosc"), QStringLiteral("Sopot")},
            {QStringLiteral("Dzielnica"), QStringLiteral("Gmina A")},
            {QStringLiteral("OpcjePerson"), QStringLiteral("0")}}));
    calculate(e);
    EXPECT_EQ(pos(21).asString(), QStringLiteral("Gdańsk"));
    EXPECT_EQ(pos(17).asString(), QStringLiteral("Gmina A"));
    const int r = employee(QStringLiteral("Lis"),
        card({{QStringLiteral("Miejscowosc"), QStringLiteral("Gdańsk")},
            {QStringLiteral("ZamieszMiejscowosc"), QStringLiteral("Sopot")},
            {QStringLiteral("OpcjePerson"), flags({19})}}));
    calculate(r);
    EXPECT_EQ(pos(21).asString(), QStringLiteral("Sopot"));
}

TEST_F(Pit11CalcTest, RecalculationClearsUserAmountsKeepsCostTypeAndUsesPosition4)
{
    const int e = employee(QStringLiteral("Lis"), card());
    list(2014, 1, QDate(2014, 1, 31));
    payrollRow(e, 1, row({{"Przychod", 10.0}}));
    calculate(e);
    // No payroll amount of this employee goes to these positions, so the fives stand for what a
    // user typed. 63 is among them as a derived value: it is copied from 62, which is 0 here.
    for (int n : {28, 32, 34, 35, 37, 38, 39, 41, 42, 44, 53, 58, 59, 61, 63, 64, 67, 69, 70, 71})
        pos(n).setAsCurrency(sys::Currency::fromInt(5));
    pos(24).setAsString(QStringLiteral("3"));
    pos(72).setAsString(QStringLiteral("1"));
    A_Rok = 2015; // a stored declaration keeps the year of its position 4
    calculate(e, true);
    for (int n : {28, 32, 34, 35, 37, 38, 39, 41, 42, 44, 53, 58, 59, 61, 63, 64, 67, 69, 70, 71}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(amount(n), QStringLiteral("0,00"));
    }
    EXPECT_EQ(pos(24).asString(), QStringLiteral("3"));
    // Unlike 24, position 72 is set again by the recalculation and loses the 1.
    EXPECT_EQ(pos(72).asString(), QStringLiteral("2"));
    EXPECT_EQ(pos(4).asInteger(), 2014);
    EXPECT_EQ(amount(25), QStringLiteral("10,00"));
}

TEST_F(Pit11CalcTest, DerivedPositionsAndRoundingOf70And71)
{
    pos(62).setAsCurrency(sys::parseCurrency(QStringLiteral("12,5")));
    pos(63).setAsCurrency(sys::Currency::fromInt(99));
    pos(53).setAsCurrency(sys::Currency::fromInt(10));
    pos(56).setAsCurrency(sys::Currency::fromInt(100));
    pos(57).setAsCurrency(sys::Currency::fromInt(50));
    pos(58).setAsCurrency(sys::Currency::fromInt(30));
    pos(59).setAsCurrency(sys::Currency::fromInt(40));
    pos(70).setAsCurrency(sys::parseCurrency(QStringLiteral("1,005")));
    pos(71).setAsCurrency(sys::parseCurrency(QStringLiteral("2,0049")));
    // 54 becomes 10 + 100 - 50 = 60 and 60 becomes 30 - 40 = -10, so a loss keeps its sign.
    Pit11Calculation::updateDerivedPositions(positions);
    EXPECT_EQ(amount(63), QStringLiteral("12,50"));
    EXPECT_EQ(amount(54), QStringLiteral("60,00"));
    EXPECT_EQ(amount(60), QStringLiteral("-10,00"));
    // Compared as currency, because a printed amount would hide digits beyond the second decimal.
    // 1.005 goes up to 1.01 and 2.0049 down to 2.00.
    EXPECT_EQ(pos(70).asCurrency(), sys::parseCurrency(QStringLiteral("1,01")));
    EXPECT_EQ(pos(71).asCurrency(), sys::parseCurrency(QStringLiteral("2,00")));
}

TEST_F(Pit11CalcTest, PersonWhoFillsInFromUserOrOptions)
{
    const int e = employee(QStringLiteral("Lis"), card());
    CurrentFirmOptions.edtPit11Imie = QStringLiteral("Ewa");
    CurrentFirmOptions.edtPit11Nazwisko = QStringLiteral("Kowal");
    calculate(e);
    EXPECT_EQ(pos(73).asString(), QStringLiteral("Ewa"));
    EXPECT_EQ(pos(74).asString(), QStringLiteral("Kowal"));
    CurrentFirmOptions.cbxPit11All = true;
    calculate(e, true);
    // The expected parts come from the same helper, so this checks which name is used and which
    // part goes where, not how a name is split.
    EXPECT_EQ(pos(73).asString(), GetUserNamePart(QStringLiteral("Anna Nowak"), 1));
    EXPECT_EQ(pos(74).asString(), GetUserNamePart(QStringLiteral("Anna Nowak"), 0));
}

TEST_F(Pit11CalcTest, BillWithoutContractStopsWithSumsSoFarAndProgressEnded)
{
    const int e = employee(QStringLiteral("Lis"), card());
    list(2014, 1, QDate(2014, 1, 31));
    payrollRow(e, 1, row({{"Przychod", 10.0}}));
    // No contract 4242 was made, and the calculation throws when it reaches this bill. Payroll is
    // summed first, so position 25 already holds its 10 by then.
    bill(e, 4242, QDate(2014, 3, 1), {{QStringLiteral("Przychod"), 100.0}});
    try {
        calculate(e);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    EXPECT_EQ(amount(25), QStringLiteral("10,00"));
    // Progress has to be closed on the way out of an error too, or a caller's display would stay
    // open.
    EXPECT_EQ(ended, 1);
}

namespace {

// A year without its tax scale, health rate or ZUS rates makes no PIT-11:
// the advances and contributions it would sum were computed without them.
TEST_F(Pit11CalcTest, AYearWithoutItsLegalValuesStopsNamingTheValue)
{
    const int e = employee(QStringLiteral("Lis"), card());
    list(2014, 1, QDate(2014, 1, 31));
    // The row gives the year an income, so a stop cannot come from having nothing to compute.
    payrollRow(e, 1, row({{"Przychod", 10.0}}));
    withoutEachValueOf2014([&] { calculate(e); });
}

} // namespace
