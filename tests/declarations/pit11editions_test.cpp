/*
 * Checks the PIT-11 calculation edition by edition, since the same amount lands in a different
 * position from one form to another, and then the windows and stored headers around it. In the
 * table tests use picks an edition and rebuilds the position record for it, calculate fills the
 * record from the test database, and shown turns a position into text to compare. The last tests
 * go through the functions that open declarations instead: they queue the answers to the windows
 * or messages they expect, make the call, and read the stored headers afterwards.
 */
#include "declarations/pit11/edpit11_2006.h"
#include "declarations/pit11/pit11calc.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <functional>
#include <map>

namespace {

using decltest::flags;

const QString Tax = QStringLiteral("Urząd Skarbowy");

QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap map{{QStringLiteral("OpcjeEtatow"), flags()}};
    for (const auto& [name, v] : values)
        map.insert(QLatin1String(name), v);
    return map;
}

// Like row, but for bills: the flags are present and off unless the caller replaces them, as the
// table of worked examples does for a flat-taxed bill.
QVariantMap billValues(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap map{{QStringLiteral("OpcjeZlec"), flags()}};
    for (const auto& [name, v] : values)
        map.insert(QLatin1String(name), v);
    return map;
}

// The calculation of one edition without a window, as its form runs it.
class Pit11EditionsTest : public decltest::DeclarationTest {
public:
    Pit11EditionsTest() { filterEmployee(person, who); }

    // Has to run before pos or calculate, since edition starts as null and positions has no
    // fields. The fields are rebuilt for each edition because one number can mean different
    // things: position 4 is a date in the 2009 edition and the year in that of 2011. The dataset
    // is closed first, as its fields change.
    void use(const char* className, int year)
    {
        edition = &Pit11EditionOf(className);
        A_Rok = year;
        // In these tests each change of A_Rok or BrowseKind is followed by this call, before
        // anything is computed or opened for the new year or register.
        dmPrx_St->ResetPreparedKind();
        positions.close();
        positions.removeAddedFields();
        Pit11Calculation::AddPositionFields(positions, *edition);
        positions.open();
        positions.append();
        ready = false;
        informed.clear();
    }

    // Leaves the user name and the progress callbacks unset, so the calculation also has to run
    // without them. The employee's number goes into who before person is read, because the filter
    // was set up with who.
    void calculate(int id, bool recalculate = false)
    {
        who = id;
        DmPrcGetDataSetMatrix();
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
        ASSERT_TRUE(rows && bills && DataSetMatrix[2]);
        if (person.isActive())
            person.refresh();
        else
            person.open();
        Pit11Context context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.workingYear = A_Rok;
        context.inform = [this](const QString& text) { informed << text; };
        Pit11Calculation calculation(*edition, positions, person, *rows, *DataSetMatrix[2], *bills);
        calculation.calculate(recalculate, ready, id, context);
    }

    db::Field& pos(int n) { return positions.fieldByName(PositionFieldName(n)); }
    // An amount as formatAmount prints it, a date yyyy-MM-dd, anything else as text.
    QString shown(int n)
    {
        db::Field& field = pos(n);
        if (field.type() == db::FieldType::Money)
            return sys::formatAmount(field.asCurrency());
        if (field.type() == db::FieldType::Date)
            return field.isNull() ? QString() : field.asDate().toString(Qt::ISODate);
        return field.asString();
    }

    // Makes a new employee on each call, with both PESEL and NIP, because the editions differ in
    // which of them they print and where. The three values here replace those in more.
    int kowalski(QVariantMap more = {})
    {
        more.insert(QStringLiteral("PESEL"), QStringLiteral("80010112340"));
        more.insert(QStringLiteral("NIP"), QStringLiteral("123-456-78-90"));
        more.insert(QStringLiteral("USNazwa"), Tax);
        return employee(QStringLiteral("Kowalski"), more);
    }

    // A month's payroll row with its basic list issued on the 28th.
    void month(int year, int m, const QVariantMap& amounts, int employeeId)
    {
        list(year, m, QDate(year, m, 28));
        payrollRow(employeeId, m, amounts, year);
    }

    const Pit11Edition* edition = nullptr;
    db::MemoryDataset positions;
    db::TableDataset person;
    int who = 0;
    bool ready = false;
    QStringList informed;
};

struct Example {
    const char* name;
    const char* className;
    int year;
    std::function<void(Pit11EditionsTest&, int employee)> setUp;
    std::map<int, QString> expected;
};

const QString Warning = QStringLiteral("Uwaga !!! Data zwolnienia pracownika jest wcześniejsza "
                                       "niż początek roku za który sporządzana jest deklaracja.");

} // namespace

// The rules in which the editions differ, each in the edition's own numbers.
TEST_F(Pit11EditionsTest, WorkedExamplesByEdition)
{
    // 3000 of pay and 100 of holiday benefit, with 18 of the 300 tax due to the benefit. In 2006
    // row 1 gets 3000 and 300 - 18 = 282, while 72 and 74 get 100 and 18; in 2007 row 1 gets 3000
    // + 100 and the whole 300.
    const QVariantMap holiday = row({{"Przychod", 3000.0}, {"SwiadczenieUrlop", 100.0},
        {"ZaliczkaSwiadczUrlp", 18.0}, {"Podatek", 300.0}});
    // The amounts are the same for each type, so the position alone shows to which row a bill
    // went; 1000 less 200 leaves 800 of net income. With several bills the contributions add up by
    // fives and tens.
    const auto bill = [](Pit11EditionsTest& t, int e, int year, int typ, bool flat) {
        const int c = t.contract(e, typ);
        QVariantMap values = billValues({{"Przychod", 1000.0}, {"Koszty", 200.0}, {"Podatek", 50.0},
            {"SkladkaOdliczona", 10.0}, {"KwotaEmerPrac", 5.0}});
        // Index 31 marks the flat-taxed bill. In the 2006 and 2008 cases it is added like the
        // others; in the 2011 case its income is left out and just its contributions count.
        if (flat)
            values[QStringLiteral("OpcjeZlec")] = flags({31});
        t.bill(e, c, QDate(year, 6, 30), values);
    };
    const std::vector<Example> examples = {
        {"2006: the holiday benefit and its advance go to other sources", "TfrmEditPIT11_2006",
            2006, [&](Pit11EditionsTest& t, int e) { t.month(2006, 3, holiday, e); },
            {{34, "3 000,00"}, {37, "282,00"}, {72, "100,00"}, {73, "100,00"}, {74, "18,00"}}},
        {"2007: the holiday benefit in row 1, nothing in other sources", "TfrmEditPIT11_2007", 2007,
            [&](Pit11EditionsTest& t, int e) { t.month(2007, 3, holiday, e); },
            {{36, "3 100,00"}, {39, "300,00"}, {78, "0,00"}, {80, "0,00"}}},
        {"2006: a managerial contract to row 9, a flat-taxed bill still added",
            "TfrmEditPIT11_2006", 2006,
            [&](Pit11EditionsTest& t, int e) { bill(t, e, 2006, 8, true); },
            {{64, "1 000,00"}, {65, "200,00"}, {66, "800,00"}, {67, "50,00"}, {75, "5,00"},
                {76, "10,00"}, {52, "0,00"}}},
        {"2006: shares to row 8", "TfrmEditPIT11_2006", 2006,
            [&](Pit11EditionsTest& t, int e) { bill(t, e, 2006, 4, false); },
            {{60, "1 000,00"}, {61, "200,00"}, {62, "800,00"}, {63, "50,00"}}},
        {"2008: managerial to row 9, shares to row 8, others to other sources",
            "TfrmEditPIT11_2008", 2008,
            [&](Pit11EditionsTest& t, int e) {
                // Three bills of one employee go to three rows, and 81 and 82 take their
                // contributions together: 3 * 5 = 15 and 3 * 10 = 30. The bill of type 6 keeps its
                // 1000 in 79 although it has costs of 200.
                bill(t, e, 2008, 8, true);
                bill(t, e, 2008, 4, false);
                bill(t, e, 2008, 6, false);
            },
            {{66, "1 000,00"}, {67, "200,00"}, {68, "800,00"}, {69, "50,00"}, {62, "1 000,00"},
                {64, "800,00"}, {65, "50,00"}, {78, "1 000,00"}, {79, "1 000,00"}, {80, "50,00"},
                {81, "15,00"}, {82, "30,00"}}},
        {"2009: shares to row 6, authors' rights to row 8", "TfrmEditPIT11_2009", 2009,
            [&](Pit11EditionsTest& t, int e) {
                // Type 4 stands in row 6 here, but in row 8 in the 2006 and 2008 editions.
                bill(t, e, 2009, 4, false);
                bill(t, e, 2009, 5, false);
            },
            {{56, "1 000,00"}, {58, "800,00"}, {59, "50,00"}, {64, "1 000,00"}, {65, "200,00"},
                {66, "800,00"}, {67, "50,00"}, {76, "10,00"}, {78, "20,00"}}},
        {"2011: row 8 from the bill, net income 63 - 64, the flat bill's contributions beside it",
            "TfrmEditPIT11_2011_2012", 2011,
            [&](Pit11EditionsTest& t, int e) {
                // The flat bill of type 0 leaves 55 at zero. Its contributions still count because
                // the bill of type 5 beside it is taxed: 5 + 5 = 10 in 75 and 10 + 10 = 20 in 77.
                bill(t, e, 2011, 5, false);
                bill(t, e, 2011, 0, true);
            },
            {{63, "1 000,00"}, {64, "200,00"}, {65, "800,00"}, {66, "50,00"}, {55, "0,00"},
                {75, "10,00"}, {77, "20,00"}}},
        {"2011: employment, 50 % part, 19 % payments", "TfrmEditPIT11_2011_2012", 2012,
            [&](Pit11EditionsTest& t, int e) {
                // Position 35 is 4000 without the 50 % part of 1000. Net income in 37 covers both
                // parts together: 3000 - 111.25 + 1000 - 500 = 3388.75.
                t.month(2012, 2,
                    row({{"Przychod", 4000.0}, {"Przychod50", 1000.0}, {"KosztyUzyskSuma", 111.25},
                        {"KosztyUzysk50Suma", 500.0}, {"Podatek", 311.0}, {"Podat_19", 50.0},
                        {"PodatekPodat_19", 9.5}, {"SkladkaOdliczona", 266.1}}),
                    e);
            },
            {{4, "2012"}, {35, "3 000,00"}, {36, "111,25"}, {40, "1 000,00"}, {41, "500,00"},
                {37, "3 388,75"}, {39, "311,00"}, {71, "50,00"}, {72, "50,00"}, {74, "9,50"},
                {77, "266,10"}, {81, "2"}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // This comes before setUp and calculate because it sets the year and empties the record.
        // The employee is new in each round, which keeps cases of the same year from adding up.
        use(example.className, example.year);
        const int e = kowalski();
        example.setUp(*this, e);
        calculate(e);
        for (const auto& [n, text] : example.expected) {
            SCOPED_TRACE(n);
            EXPECT_EQ(shown(n), text);
        }
    }
}

// The header positions of each edition: the payer's and the taxpayer's.
TEST_F(Pit11EditionsTest, HeaderPositionsByEdition)
{
    // The seat and the owner's residence differ in each part set here, so a position shows which
    // of the two addresses the edition took.
    firmRecord.Panstwo = QStringLiteral("Polska");
    firmRecord.Miejscowosc = QStringLiteral("Gdańsk");
    firmRecord.Poczta = QStringLiteral("Gdańsk 1");
    firmRecord.Wlasc_Panstwo = QStringLiteral("Polska W");
    firmRecord.Wlasc_Miejscowosc = QStringLiteral("Sopot");
    firmRecord.Wlasc_Poczta = QStringLiteral("Sopot 2");
    firmRecord.Nazwisko = QStringLiteral("Nowak");
    firmRecord.ImiePierwsze = QStringLiteral("Anna");
    firmRecord.DataUrodzenia = QDate(1970, 2, 1);
    firmRecord.PESEL = QStringLiteral("70020112345");
    struct Case {
        const char* name;
        const char* className;
        int year;
        int rodzaj;
        std::map<int, QString> expected;
    };
    // Kind 0 is a legal person and 1 a natural one. Kind 2 in the 2011 edition is mixed: named
    // like a legal person in 7 and 8, yet with the owner's address. The 2006, 2007 and 2009
    // editions print a NIP with its dashes, the 2011 one without, and the employee's PESEL is
    // position 20 in 2011 but 24 in 2007 and 2009.
    const Case cases[] = {
        {"2011, a legal person: its seat, full name with REGON in 8", "TfrmEditPIT11_2011_2012",
            2011, 0,
            {{1, "1234563218"}, {4, "2011"}, {5, "Urząd Skarbowy  ,  "}, {6, "T"}, {7, "T"},
                {8, "Firma testowa, REGON: 123456785"}, {9, ""}, {10, "Polska"}, {17, "Gdańsk"},
                {19, "Gdańsk 1"}, {20, "80010112340"}, {21, "Kowalski"}, {34, "1"}}},
        {"2012, a natural person: the owner's residence", "TfrmEditPIT11_2011_2012", 2012, 1,
            {{7, "N"}, {8, ""}, {9, "Nowak, Anna, 01-02-1970"}, {10, "Polska W"}, {17, "Sopot"},
                {19, "Sopot 2"}}},
        {"2011, any kind but 0 takes the owner's residence", "TfrmEditPIT11_2011_2012", 2011, 2,
            {{7, "T"}, {8, "Firma testowa, REGON: 123456785"}, {17, "Sopot"}}},
        {"2009, a legal person: NIPs as stored, PESEL apart", "TfrmEditPIT11_2009", 2009, 0,
            {{1, "123-456-32-18"}, {4, "2009-01-01"}, {5, "2009-12-31"}, {6, "Urząd Skarbowy  ,  "},
                {7, "T"}, {8, "T"}, {9, "Firma testowa, REGON: 123456785"}, {10, "Polska"},
                {20, "123-456-78-90"}, {21, "Kowalski"}, {24, "80010112340"}, {25, ""}, {35, "1"},
                {82, "2"}}},
        {"2010 in the 2009 edition, a natural person with PESEL", "TfrmEditPIT11_2009", 2010, 1,
            {{8, "N"}, {9, "Nowak, Anna, 01-02-1970, PESEL: 70020112345"}, {10, "Polska W"}}},
        {"2007, as the 2009 header", "TfrmEditPIT11_2007", 2007, 1,
            {{1, "123-456-32-18"}, {7, "T"}, {8, "N"},
                {9, "Nowak, Anna, 01-02-1970, PESEL: 70020112345"}, {17, "Sopot"},
                {20, "123-456-78-90"}, {24, "80010112340"}, {35, "1"}, {85, "2"}}},
        {"2006, a legal person: the full name alone, no purpose", "TfrmEditPIT11_2006", 2006, 0,
            {{1, "123-456-32-18"}, {6, "Urząd Skarbowy  ,  "}, {7, "T"}, {8, "Firma testowa"},
                {9, "Polska"}, {16, "Gdańsk"}, {19, "123-456-78-90"}, {20, "Kowalski"}, {21, "Jan"},
                {33, "1"}, {79, "2"}}},
        {"2005 in the 2006 edition, a natural person", "TfrmEditPIT11_2006", 2005, 1,
            {{7, "N"}, {8, "Nowak, Anna, 01-02-1970"}, {9, "Polska W"}, {16, "Sopot"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firmRecord.Rodzaj = c.rodzaj;
        use(c.className, c.year);
        const int e = employee(QStringLiteral("Kowalski"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("NIP"), QStringLiteral("123-456-78-90")},
                {QStringLiteral("USNazwa"), Tax}});
        calculate(e);
        for (const auto& [n, text] : c.expected) {
            SCOPED_TRACE(n);
            EXPECT_EQ(shown(n), text);
        }
    }
}

// The period of the editions to 2010: the year cut by hiring and dismissal,
// the end on the dismissal day (2006) or at the end of its month.
TEST_F(Pit11EditionsTest, PeriodFromHiringAndDismissal)
{
    struct Case {
        const char* name;
        const char* className;
        int year;
        // An invalid date means that the card gets no such entry.
        QDate hired, dismissed;
        QString from, to;
        // Shows how many lists the period took in, at 100 a list. Row 1's income has another
        // number in 2006 (34) than in 2007 (36), so the table gives the amount without a position.
        QString income; // row 1's income
        QStringList messages;
    };
    // Ending on 10 October or on 31 October takes in the same lists, those of 30 September and 5
    // October, so 200 cannot tell the two rules apart; the date in position 5 does. A dismissal in
    // 2008 puts the end of the 2009 period before its start, so no list fits and the income is 0.
    const Case cases[] = {
        {"2009: hired 15 March, dismissed 10 October; November's list not read",
            "TfrmEditPIT11_2009", 2009, QDate(2009, 3, 15), QDate(2009, 10, 10),
            QStringLiteral("2009-03-15"), QStringLiteral("2009-10-31"), QStringLiteral("200,00"),
            {}},
        {"2006: the end is the dismissal day itself", "TfrmEditPIT11_2006", 2006, QDate(2001, 1, 1),
            QDate(2006, 10, 10), QStringLiteral("2006-01-01"), QStringLiteral("2006-10-10"),
            QStringLiteral("200,00"), {}},
        {"2007: the end of the dismissal month", "TfrmEditPIT11_2007", 2007, QDate(),
            QDate(2007, 10, 10), QStringLiteral("2007-01-01"), QStringLiteral("2007-10-31"),
            QStringLiteral("200,00"), {}},
        {"2009: dismissed in an earlier year: an empty period and the warning",
            "TfrmEditPIT11_2009", 2009, QDate(2005, 1, 1), QDate(2008, 5, 20),
            QStringLiteral("2009-01-01"), QStringLiteral("2008-05-31"), QStringLiteral("0,00"),
            {Warning}},
        {"2008: a dismissal after the year leaves 31 December", "TfrmEditPIT11_2008", 2008, QDate(),
            QDate(2009, 2, 1), QStringLiteral("2008-01-01"), QStringLiteral("2008-12-31"),
            QStringLiteral("300,00"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.className, c.year);
        QVariantMap card;
        if (c.hired.isValid())
            card.insert(QStringLiteral("DataZatrudnienia"), c.hired);
        if (c.dismissed.isValid())
            card.insert(QStringLiteral("DataZwolnienia"), c.dismissed);
        const int e = kowalski(card);
        // Lists issued 30 September, 5 October and 5 November.
        for (int m : {9, 10, 11}) {
            list(c.year, m, m == 9 ? QDate(c.year, 9, 30) : QDate(c.year, m, 5));
            payrollRow(e, m, row({{"Przychod", 100.0}}), c.year);
        }
        calculate(e);
        EXPECT_EQ(shown(4), c.from);
        EXPECT_EQ(shown(5), c.to);
        EXPECT_EQ(shown(edition->rows[0].b), c.income);
        EXPECT_EQ(informed, c.messages);
    }
}

// "&Przelicz" computes for the period the positions hold, an empty end
// standing for 31 December; it clears the exempt foreign amounts.
TEST_F(Pit11EditionsTest, RecalculationUsesTheEditedPeriodAndClearsForeignAmounts)
{
    use("TfrmEditPIT11_2006", 2006);
    const int e = kowalski();
    for (int m : {3, 11})
        month(2006, m, row({{"Przychod", 100.0 * m}}), e);
    calculate(e);
    EXPECT_EQ(shown(34), QStringLiteral("1 400,00"));
    // Before this edit the sum is 300 + 1100 = 1400. From 1 June to an end left open March drops
    // out, and the 1100 of November remains.
    pos(4).setAsDate(QDate(2006, 6, 1));
    pos(5).clear();
    pos(33).setAsString(QStringLiteral("3"));
    // A 7 still standing afterwards would show that the recalculation skipped the position. The
    // 2007 edition has the same two amounts in 83 and 84.
    for (int n : {77, 78})
        pos(n).setAsCurrency(sys::Currency::fromInt(7));
    calculate(e, true);
    EXPECT_EQ(shown(34), QStringLiteral("1 100,00"));
    EXPECT_EQ(shown(4), QStringLiteral("2006-06-01"));
    EXPECT_EQ(shown(5), QString()) << "the period positions are not written";
    EXPECT_EQ(shown(33), QStringLiteral("3"));
    EXPECT_EQ(shown(77), QStringLiteral("0,00"));
    EXPECT_EQ(shown(78), QStringLiteral("0,00"));

    use("TfrmEditPIT11_2007", 2007);
    calculate(e);
    for (int n : {83, 84})
        pos(n).setAsCurrency(sys::Currency::fromInt(7));
    calculate(e, true);
    EXPECT_EQ(shown(83), QStringLiteral("0,00"));
    EXPECT_EQ(shown(84), QStringLiteral("0,00"));
}

TEST_F(Pit11EditionsTest, DerivedPositionsOfEachEdition)
{
    struct Case {
        const char* className;
        // Whole amounts by position number. For 2006 the results are 100 + 50 - 10 - 20 = 120 in
        // 36, 30 - 5 in 54 and 40 - 15 in 70, while 41 and 73 are copies of 40 and 72.
        std::map<int, int> set;
        std::map<int, QString> expected;
    };
    const Case cases[] = {
        {"TfrmEditPIT11_2006",
            {{34, 100}, {38, 50}, {35, 10}, {39, 20}, {40, 7}, {72, 9}, {52, 30}, {53, 5}, {68, 40},
                {69, 15}},
            {{36, "120,00"}, {41, "7,00"}, {73, "9,00"}, {54, "25,00"}, {70, "25,00"}}},
        {"TfrmEditPIT11_2007", {{74, 60}, {75, 25}, {78, 3}, {70, 9}, {71, 4}},
            {{76, "35,00"}, {79, "3,00"}, {72, "5,00"}}},
        {"TfrmEditPIT11_2009", {{64, 100}, {65, 30}, {46, 8}}, {{66, "70,00"}, {47, "8,00"}}},
        {"TfrmEditPIT11_2011_2012", {{63, 100}, {64, 30}, {71, 12}},
            {{65, "70,00"}, {72, "12,00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The class name picks the edition and updateDerivedPositions gets no year, so one year
        // serves for the whole table.
        use(c.className, 2014);
        for (const auto& [n, value] : c.set)
            pos(n).setAsCurrency(sys::Currency::fromInt(value));
        Pit11Calculation::updateDerivedPositions(*edition, positions);
        for (const auto& [n, text] : c.expected) {
            SCOPED_TRACE(n);
            EXPECT_EQ(shown(n), text);
        }
    }
}

namespace {

// Queues the answer to the employee picker, to be given when the window opens. The number is
// captured by value because the answer runs after this function has returned.
void expectPicker(test::ModalDriver& modal, int who)
{
    modal.expect<TfrmFindPerson>([who](TfrmFindPerson& p) {
        ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), who));
        p.btnWybierz->click();
    });
}

} // namespace

// The 2006 edition in the PIT-8B register of 2006 finds and makes headers of
// code 3 and leaves the employee's PIT-11 alone; the register it serves is
// the one whose part of the title stands.
TEST_F(Pit11EditionsTest, TheEditionOf2006ServesThePit8BRegister)
{
    A_Rok = 2006;
    // The register decides which kind is made or found, not the type passed to OpenNewDeclaration,
    // which is typPit11 throughout this test.
    BrowseKind = bkPity_8b_Browse;
    dmPrx_St->ResetPreparedKind();
    const int e = kowalski();
    const int pit11 = header(e, 15, 2006);
    // Agrees with the PIT-11 header in employee, year and version, so the type has to tell them
    // apart.
    const int pit8b = int(addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 11/8B")},
            {QStringLiteral("Rok"), 2006}, {QStringLiteral("Miesiac"), 12},
            {QStringLiteral("Pracownik"), e}, {QStringLiteral("Typ"), int(typPit8B)},
            {QStringLiteral("Ver"), 15}}));
    // Hides the fixture's header() that made a row above: from here on header reads one, as name,
    // type code and version in one text.
    const auto header = [this](int id) {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Typ || ';' || Ver FROM "
                                    "\"f0027Y&D\" WHERE ID = :i"),
                {{QStringLiteral("i"), id}}, firm)
            .toString();
    };
    {
        // The windows are modal and hold up the call that opens them, so their answers are queued
        // first, in the order in which the windows come.
        test::ModalDriver modal;
        expectPicker(modal, e);
        modal.expect<TfrmEditPIT11_2006>([&](TfrmEditPIT11_2006& f) {
            EXPECT_EQ(f.GetId(), pit8b);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-11/8B"));
            EXPECT_TRUE(f.lb_PIT11->font().strikeOut());
            EXPECT_FALSE(f.lb_PIT8B->font().strikeOut());
            EXPECT_TRUE(f.lb_PIT8B->font().bold());
            // Cancelling stores nothing: the checks after this block still find two headers and
            // the PIT-11 as it was.
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit11, 2006);
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(header(pit11), QStringLiteral("Deklaracja PIT - 11;4;15"));

    // A new PIT-8B, then the PIT-11 register's own headers of the same employee.
    const int other = kowalski();
    {
        // This employee has no header yet, so OK makes one, with code 3 and the 81 positions of
        // the edition.
        test::ModalDriver modal;
        expectPicker(modal, other);
        modal.expect<TfrmEditPIT11_2006>([](TfrmEditPIT11_2006& f) {
            test::keepScreenshot(&f, QStringLiteral("pit11_2006_pit8b"));
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit11, 2006);
        EXPECT_EQ(modal.pending(), 0);
    }
    const auto headerOf = [this](int employeeId, TPitTyp typ) {
        return decltest::storedHeader(*session, firm, typ, employeeId);
    };
    EXPECT_EQ(header(headerOf(other, typPit8B)), QStringLiteral("Deklaracja PIT - 11/8B;3;15"));
    EXPECT_EQ(values(headerOf(other, typPit8B)), 81);

    // In the PIT-11 register the PIT-8B just stored is not taken up; a header with code 4 is made
    // beside it. Its name keeps the 11/8B form when the employee comes from the picker, and is
    // plain PIT - 11 when the declaration is opened for a given employee.
    BrowseKind = bkPity_11_Browse;
    dmPrx_St->ResetPreparedKind();
    {
        test::ModalDriver modal;
        expectPicker(modal, other);
        modal.expect<TfrmEditPIT11_2006>([](TfrmEditPIT11_2006& f) {
            EXPECT_TRUE(f.lb_PIT8B->font().strikeOut());
            EXPECT_FALSE(f.lb_PIT11->font().strikeOut());
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit11, 2006);
    }
    EXPECT_EQ(header(headerOf(other, typPit11)), QStringLiteral("Deklaracja PIT - 11/8B;4;15"));
    const int third = kowalski();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2006>([](TfrmEditPIT11_2006& f) { f.btnOK->click(); });
        OpenNewDeclarationForEmployee(typPit11, 2006, third);
    }
    EXPECT_EQ(header(headerOf(third, typPit11)), QStringLiteral("Deklaracja PIT - 11;4;15"));
    // Two headers from the start, two for the second employee and one for the third.
    EXPECT_EQ(headers(), 5);
}

// A PIT-11 of 2005 is made by the 2006 edition under its version 15; the
// form versions of 2005 hold 14, so reopening it asks.
TEST_F(Pit11EditionsTest, APit11Of2005MeetsTheVersionQuestion)
{
    A_Rok = 2005;
    dmPrx_St->ResetPreparedKind();
    const int e = kowalski();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2006>([](TfrmEditPIT11_2006& f) { f.btnOK->click(); });
        OpenNewDeclarationForEmployee(typPit11, 2005, e);
    }
    const int id = decltest::storedHeader(*session, firm, typPit11, e);
    // OpenDeclarationForEdit takes no header number, so the header to be opened has to be made the
    // current one first.
    standOnHeader(id);
    test::MessageResponder messages;
    // Answered No, the question ends the attempt: no window is awaited here and the number of
    // headers stays 1.
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit11, 2005);
    EXPECT_EQ(headers(), 1);
}

// A declaration of 2011 stored by the 2009 edition (data version 18) is
// older than the one layout the 2011-2012 edition converts: the version
// question decides.
TEST_F(Pit11EditionsTest, AnOlderLayoutThanTheOneBeforeIsNotConverted)
{
    A_Rok = 2011;
    dmPrx_St->ResetPreparedKind();
    const int e = kowalski();
    const int id = header(e, 18, 2011);
    // One known value is enough: a conversion would show as a changed text or as a count of values
    // other than 1.
    value(id, 8, 0, QStringLiteral("Firma"));
    standOnHeader(id);
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit11, 2011);
    EXPECT_EQ(stored(id, 8), QStringLiteral("Firma"));
    EXPECT_EQ(values(id), 1);
}
