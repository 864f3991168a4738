/*
 * Tests the PIT-40 calculation without its form: the positions live in an in-memory record that
 * the calculation fills and sums. Each case builds its own fixture object, writes cards, payroll
 * lists, rows and bills into a fresh installation, runs the calculation and compares positions as
 * shown text. Some cases skip the database and only type amounts before running the sums. The last
 * tests repeat this for the yearly editions, whose numbering, rounding and payer lines differ, and
 * convert stored older layouts. The tax results rest on a made-up scale with round numbers, so
 * they can be worked out by hand.
 */
#include "declarations/pit40/pit40calc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <functional>
#include <map>

namespace {

using decltest::flags;

// One installation per case of the tables below.
class Pit40Test : public decltest::DeclarationTest {
public:
    using dmtest::RegisterModuleTest::session;
    using test::FirmTest::firm;
    // The class is created by hand inside plain TEST bodies, once per case. GoogleTest leaves
    // TestBody() pure virtual, so it needs an empty body here, and the using lines above let the
    // cases reach the session and the firm.
    void TestBody() override { }

    // The edition decides which positions exist, so it must be known before the fields are added.
    // The default is the 2014 edition.
    explicit Pit40Test(const char* edition = "TfrmEdPIT40_2014")
        : calc(positions, Pit40EditionOf(QLatin1String(edition)))
    {
        BrowseKind = bkPity_40_Browse;
        // The fields have to exist before the data set is opened. The append then gives the one
        // record into which set() and the calculation write.
        Pit40Calculation::AddPositionFields(positions, calc.edition());
        positions.open();
        positions.append();
        filterEmployee(person, who);
        // A scale of our own with three brackets, so that each rule shows.
        scaleRow(2014, 1000, 2000, 10, 20, 30, -50);
    }

    // s1 and s2 are the bracket limits, p1 to p3 the rates in percent and k an amount added to the
    // tax. With the constructor's row a base of 1500 gives 100 + 100 - 50 = 150.
    void scaleRow(int year, double s1, double s2, double p1, double p2, double p3, double k)
    {
        taxScale({{QStringLiteral("ROK"), year}, {QStringLiteral("Stopa_1"), s1},
            {QStringLiteral("Stopa_2"), s2}, {QStringLiteral("Proc_1"), p1},
            {QStringLiteral("Proc_2"), p2}, {QStringLiteral("Proc_3"), p3},
            {QStringLiteral("PlusKwota_1"), k}});
    }

    // Fetches the data sets first, as the scale table is taken from the matrix. A year without a
    // row makes OfYear() throw.
    Pit40TaxScale scale(int year = 2014)
    {
        DmPrcGetDataSetMatrix();
        return Pit40TaxScale::OfYear(*DataSetMatrix[3], year);
    }

    // Computes employee `id`'s declaration of `year` as the editor does.
    void calculate(int id, int year = 2014)
    {
        // The employee must be set before the person table is read, since the table is filtered by
        // it.
        who = id;
        DmPrcGetDataSetMatrix();
        // The calculation needs query data sets for the rows and the bills. A wrong or missing
        // entry gives a null pointer, and the assertion then leaves this method before anything is
        // dereferenced.
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
        ASSERT_TRUE(rows && bills && DataSetMatrix[2]);
        // One fixture may calculate more than once: an open table is refreshed so that it follows
        // the changed employee and card.
        if (person.isActive())
            person.refresh();
        else
            person.open();
        person.first();
        Pit40Context context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.userName = QStringLiteral("Anna Maria Nowak");
        // The callbacks only count. The tests use the count of ends to prove that the progress is
        // closed once, after a failure too.
        context.progress.start = [this](int max) { progressMax = max; };
        context.progress.step = [this] { ++steps; };
        context.progress.end = [this] { ++ended; };
        calc.CalculateDeclaration(
            year, person, *rows, *DataSetMatrix[2], *bills, scale(year), context);
    }

    db::Field& pos(int n) { return positions.fieldByName(Pit40Calculation::PositionName(n)); }
    QString shown(int n) { return decltest::shownPosition(pos(n)); }
    // Amounts are given as text with a decimal point and parsed to currency, in the way a user's
    // entry would be.
    void set(int n, const char* amount) { pos(n).setAsCurrency(sys::parseCurrency(amount)); }

    // The default options are put in first, so a case that names OpcjeEtatow replaces them; the
    // other cases get a row with no flag set.
    void row(int pracownik, int miesiac,
        std::initializer_list<std::pair<const char*, QVariant>> values, int rok = 2014)
    {
        QVariantMap map{{QStringLiteral("OpcjeEtatow"), flags()}};
        for (const auto& [name, v] : values)
            map.insert(QLatin1String(name), v);
        payrollRow(pracownik, miesiac, map, rok);
    }

    // The order matters: calc is built on positions, and members are constructed in the order of
    // declaration.
    db::MemoryDataset positions;
    db::TableDataset person;
    Pit40Calculation calc;
    int who = 0;
    int progressMax = 0, steps = 0, ended = 0;
};

// setUp gets the fresh fixture and the employee's ID and writes the data before the calculation
// runs. Only the positions listed in expected are compared.
struct Example {
    const char* name;
    std::function<void(Pit40Test&, int employee)> setUp;
    std::map<int, QString> expected;
};

} // namespace

// Every worked example of the filling and the sums, one fresh installation
// each: what is written, then the positions expected.
TEST(Pit40Examples, PositionsFromCardRowsAndBills)
{
    // The first example fixes the empty case: with neither rows nor bills the amounts are 0.00 and
    // not null, while the identification is still filled.
    const std::vector<Example> examples = {
        {"no rows and no bills: every amount 0, the payer and employee filled",
            [](Pit40Test&, int) {},
            {{1, "1234563218"}, {4, "2014"}, {6, "1"}, {7, "1"}, {8, "Firma testowa, 123456785"},
                {9, "80010112340"}, {11, "Nowak"}, {12, "Jan"}, {13, "Polska"}, {23, "0"},
                {24, "1"}, {25, "0.00"}, {53, "0.00"}, {62, "0.00"}, {63, "0.00"}, {65, "0.00"},
                {68, "0.00"}, {71, "0.00"}, {72, "0.00"}, {73, "0.00"}}},
        {"payroll rows: revenue less the 50 % part plus benefits; untaxed addition 1 out",
            [](Pit40Test& t, int e) {
                // March gives 3000 - 1000 + 200 + 100 = 2300 in position 25. The 50 % part goes to
                // 29 with its own costs in 30. The three contributions add up to 292.80 + 45 +
                // 73.50 = 411.30 in 57. Position 66 takes SkladkaOdliczona, 120.10, and not
                // KwotaKasyChorych.
                t.list(2014, 3, QDate(2014, 3, 31));
                t.row(e, 3,
                    {{"Przychod", 3000}, {"Przychod50", 1000}, {"ZPrzychod", 200},
                        {"SwiadczenieUrlop", 100}, {"KosztyUzyskSuma", 111.25},
                        {"KosztyUzysk50Suma", 500}, {"Podatek", 150},
                        {"ZUSKwotaEmeryt_Pracownik", 292.80}, {"ZUSKwotaRentowe_Pracownik", 45},
                        {"ZUSKwotaChorob_Pracownik", 73.50}, {"SkladkaOdliczona", 120.10},
                        {"KwotaKasyChorych", 139.47}});
                t.list(2014, 4, QDate(2014, 4, 30));
                // Flag 91 takes addition 1 out of the revenue: 500 - 80 = 420, and with March
                // 2720.00. The income is 2720 - 111.25 + 1000 - 500 = 3108.75. Less the
                // contributions it is 2697.45, rounded to 2697.00 in 62.
                t.row(e, 4,
                    {{"Przychod", 500}, {"DodatDodatek1_1", 80},
                        {"OpcjeEtatow", decltest::flags({91})}});
            },
            {{25, "2720.00"}, {26, "111.25"}, {27, "3108.75"}, {28, "150.00"}, {29, "1000.00"},
                {30, "500.00"}, {57, "411.30"}, {66, "120.10"}, {53, "3720.00"}, {54, "611.25"},
                {55, "3108.75"}, {56, "150.00"}, {62, "2697.00"}}},
        {"bills by contract type: 5 to 46-48, 6 to 49 and 52 without costs, 9 nowhere",
            [](Pit40Test& t, int e) {
                // The second argument is the contract type, which decides the row that a bill is
                // counted in.
                const int zlecenie = t.contract(e, 0);
                const int autorskie = t.contract(e, 5);
                const int inne = t.contract(e, 6);
                const int swiadczenia = t.contract(e, 9);
                const QDate d(2014, 6, 30);
                // Type 0 fills 40 to 43, with the income 1000 - 200 = 800. Its contributions 5 + 1
                // + 2 make up the whole of position 57.
                t.bill(e, zlecenie, d,
                    {{"Przychod", 1000}, {"Koszty", 200}, {"Podatek", 144},
                        {"SkladkaOdliczona", 10}, {"KwotaEmerPrac", 5}, {"KwotaRentPrac", 1},
                        {"KwotaChroPrac", 2}});
                t.bill(e, autorskie, d, {{"Przychod", 500}, {"Koszty", 250}, {"Podatek", 45}});
                // The costs of 60 are ignored for type 6: 50 stays 0.00 and the income in 51
                // equals the revenue of 300.
                t.bill(e, inne, d, {{"Przychod", 300}, {"Koszty", 60}, {"Podatek", 54}});
                // Nothing of type 9 may appear, its tax and contributions included. So the total
                // tax in 56 is 144 + 45 + 54 = 243, without the 81, and 66 stays at 10.
                t.bill(e, swiadczenia, d,
                    {{"Przychod", 900}, {"Koszty", 90}, {"Podatek", 81}, {"SkladkaOdliczona", 9},
                        {"KwotaEmerPrac", 9}});
            },
            {{40, "1000.00"}, {41, "200.00"}, {42, "800.00"}, {43, "144.00"}, {47, "500.00"},
                {48, "250.00"}, {45, "250.00"}, {46, "45.00"}, {49, "300.00"}, {50, "0.00"},
                {51, "300.00"}, {52, "54.00"}, {57, "8.00"}, {66, "10.00"}, {56, "243.00"}}},
        {"a month with lists in two years counts in the year of its first list only",
            [](Pit40Test& t, int e) {
                // December 2013 was paid partly in 2014, but its first list is dated 2013, so its
                // 700 must not enter the declaration of 2014.
                t.list(2013, 12, QDate(2013, 12, 31));
                t.list(2013, 12, QDate(2014, 1, 10));
                t.row(e, 12, {{"Przychod", 700}, {"Podatek", 70}}, 2013);
                // The same at the other end of the year: the first list is dated 2014, so the
                // whole 900 counts although a second list falls in 2015.
                t.list(2014, 12, QDate(2014, 12, 31));
                t.list(2014, 12, QDate(2015, 1, 10));
                t.row(e, 12, {{"Przychod", 900}, {"Podatek", 90}});
            },
            {{25, "900.00"}, {28, "90.00"}}},
        {"the residence address when OpcjePerson's 20th character is not 0; no PESEL: NIP",
            [](Pit40Test& t, int e) {
                // The option string holds 19 zeros and then an X, so a character other than 1 also
                // selects the residence address. With the PESEL empty, position 9 takes the NIP
                // without its dashes.
                t.session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET PESEL = '', NIP = "
                                                  "'123-45-67-819', ZamieszKraj = 'Niemcy', "
                                                  "OpcjePerson = :o WHERE Id = :id"),
                    {{QStringLiteral("o"), QStringLiteral("0000000000000000000X")},
                        {QStringLiteral("id"), e}},
                    t.firm);
            },
            {{9, "1234567819"}, {13, "Niemcy"}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // A new installation for each example keeps the rows and bills of one out of the sums of
        // the next.
        Pit40Test t;
        const int e = t.employee(QStringLiteral("Nowak"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("Kraj"), QStringLiteral("Polska")}});
        example.setUp(t, e);
        t.calculate(e);
        for (const auto& [n, value] : example.expected)
            EXPECT_EQ(t.shown(n), value) << "P" << n;
        // After a normal run the busy state is cleared and the progress was ended exactly once.
        EXPECT_FALSE(t.calc.busy());
        EXPECT_EQ(t.ended, 1);
    }
}

// The sums on the scale (1000 at 10 %, 2000 at 20 %, 30 % above, -50), as the
// user's entries leave them: tax base rounding, brackets, additions and limits.
TEST(Pit40Sums, TaxBaseTaxAndResult)
{
    struct Case {
        const char* name;
        // Amounts by position, put in before the sums run. Payroll and bills play no part here.
        std::map<int, const char*> entered;
        std::map<int, QString> expected;
    };
    // The base is rounded to whole units before the scale is applied: 1235 gives 100 + 47 - 50 =
    // 97, and 1234 gives 96.80. Above the second limit, 2500 gives 100 + 200 + 150 - 50 = 400. For
    // 300 the result would be 30 - 50 = -20, which is cut to 0. The deductions 400, 50 and 50.40
    // leave 1499.60 of 2000, rounded to 1500.
    const Case cases[] = {
        {"1234.50 rounds up to 1235", {{27, "1234.50"}}, {{62, "1235.00"}, {63, "97.00"}}},
        {"1234.49 rounds down to 1234", {{27, "1234.49"}}, {{62, "1234.00"}, {63, "96.80"}}},
        {"a negative base stays negative, its tax 0", {{27, "-300"}},
            {{62, "-300.00"}, {63, "0.00"}, {71, "0.00"}}},
        {"between the limits", {{27, "1500"}}, {{63, "150.00"}}},
        {"above the second limit", {{27, "2500"}}, {{63, "400.00"}}},
        {"a negative first-bracket tax gives 0", {{27, "300"}}, {{63, "0.00"}}},
        {"contributions and other deductions lower the base",
            {{27, "2000"}, {57, "400"}, {59, "50"}, {61, "50.40"}}, {{62, "1500.00"}}},
        {"an addition raises the tax, health is deducted up to the tax",
            {{27, "1500"}, {64, "100"}, {66, "300"}, {28, "50"}},
            {{65, "250.00"}, {68, "250.00"}, {71, "0.00"}, {72, "0.00"}, {73, "50.00"}}},
        {"other deductions above the rest give a negative tax due",
            {{27, "1500"}, {66, "100"}, {70, "80"}, {28, "10"}},
            {{68, "100.00"}, {71, "-30.00"}, {72, "0.00"}, {73, "40.00"}}},
        {"tax due above the advances is to pay", {{27, "2500"}, {28, "100.50"}},
            {{71, "400.00"}, {72, "299.50"}, {73, "0.00"}}},
        {"equal: neither", {{27, "1500"}, {28, "150"}}, {{72, "0.00"}, {73, "0.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pit40Test t;
        for (const auto& [n, amount] : c.entered)
            t.set(n, amount);
        // Health is capped by the tax: with 150 + 100 = 250 only 250 of the 300 entered is
        // deducted, and the advance of 50 comes back in 73. Other deductions have no such cap: 150
        // - 100 - 80 = -30 in 71, so 73 is 10 + 30 = 40.
        t.calc.CalculateSums(t.scale());
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.shown(n), value) << "P" << n;
    }
}

TEST(Pit40Sums, LeavingAPositionRunsItsRowRuleOnly)
{
    Pit40Test t;
    const Pit40TaxScale scale = t.scale();
    // Leaving 25 computes 27 as 1000 - 100 and also runs the sums, so the total in 55 follows at
    // once.
    t.set(25, "1000");
    t.set(26, "100");
    t.calc.PositionLeft(25, scale);
    EXPECT_EQ(t.shown(27), "900.00");
    EXPECT_EQ(t.shown(55), "900.00");
    t.set(31, "70");
    t.calc.PositionLeft(31, scale);
    EXPECT_EQ(t.shown(32), "70.00");
    // Position 45 is the revenue less the costs plus position 44: 400 - 200 + 10 = 210.
    t.set(47, "400");
    t.set(48, "200");
    t.set(44, "10");
    t.calc.PositionLeft(48, scale);
    EXPECT_EQ(t.shown(45), "210.00");
    // Position 61 has no rule and its own exit runs no sums in the form; the
    // next handled exit takes it.
    t.set(61, "80");
    // Position 42 is normally the result of its own row. Leaving 49 must not compute that row
    // again, or the typed 5 would be lost.
    t.set(42, "5");
    t.calc.PositionLeft(49, scale);
    EXPECT_EQ(t.shown(42), "5.00") << "a row rule runs only for the positions it reads";
    // The sums took in the typed values: 900 + 70 + 5 + 210 is the income, and the 80 of position
    // 61 is taken off, which gives 1105.
    EXPECT_EQ(t.shown(62), "1105.00");
}

TEST(Pit40Failures, AMissingContractOrScaleStopsTheCalculation)
{
    {
        Pit40Test t;
        const int e = t.employee(QStringLiteral("Nowak"));
        // No contract 999 was made, so the bill has no type to be counted by and the calculation
        // must throw.
        t.bill(e, 999, QDate(2014, 5, 5), {{"Przychod", 100}});
        EXPECT_THROW(t.calculate(e), sys::Error);
        // An exception may not leave the calculation marked as busy, nor the progress open.
        EXPECT_FALSE(t.calc.busy()) << "field exits keep updating the sums";
        EXPECT_EQ(t.ended, 1);
    }
    {
        Pit40Test t;
        t.noTaxScale(2015);
        // The limit of 5 differs from the 1000 of the 2014 row, so the checks below can tell which
        // row was read.
        t.scaleRow(2013, 5, 6, 1, 2, 3, 0);
        try {
            t.scale(2015);
            FAIL() << "a year without a scale";
        } catch (const sys::Error& e) {
            // The message has to name the missing year, so that the user knows which scale to
            // enter.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("2015"));
        }
        // The asked year's row, whichever row the table stood on.
        EXPECT_EQ(t.scale(2013).stopa1, 5);
        EXPECT_EQ(t.scale(2014).stopa1, 1000);
    }
}

TEST(Pit40Signer, ByTheFirmOptions)
{
    struct Case {
        bool all, pit40;
        QString user, imie, nazwisko;
        QString p74, p75;
    };
    // Either option takes the signer from the user's name, split at the last space, so "Anna
    // Maria" stays together as the first names. With neither option the names in the firm options
    // are used, even if one is empty. A user name of one word cannot be split and leaves both
    // positions empty.
    const Case cases[] = {
        {true, false, "Anna Maria Nowak", "", "", "Anna Maria", "Nowak"},
        {false, true, "Anna Maria Nowak", "", "", "Anna Maria", "Nowak"},
        {false, false, "Anna Maria Nowak", "Jan", "", "Jan", ""},
        {true, false, "Administrator", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Pit40Test t;
        // The options are a global which the context only points to, so they are set before the
        // calculation.
        CurrentFirmOptions.cbxPityAll = c.all;
        CurrentFirmOptions.cbxPit40All = c.pit40;
        CurrentFirmOptions.edtPit40Imie = c.imie;
        CurrentFirmOptions.edtPit40Nazwisko = c.nazwisko;
        const int e = t.employee(QStringLiteral("Nowak"));
        t.who = e;
        DmPrcGetDataSetMatrix();
        t.person.open();
        t.person.first();
        // The calculation is called directly here because calculate() has a fixed user name. This
        // context has no firm and no progress callbacks.
        Pit40Context context;
        context.options = &CurrentFirmOptions;
        context.userName = c.user;
        t.calc.CalculateDeclaration(2014, t.person,
            *dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]), *DataSetMatrix[2],
            *dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]), t.scale(), context);
        EXPECT_EQ(t.shown(74), c.p74) << c.user.toStdString();
        EXPECT_EQ(t.shown(75), c.p75) << c.user.toStdString();
    }
}

TEST(Pit40Store, ConversionLoadAndValues)
{
    Pit40Test t;
    // Stands in for the table of stored values: a position number, a type and a text, one record
    // per position.
    db::MemoryDataset values;
    values.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
    values.addField(db::FieldDef::data(QStringLiteral("Wartosc"), db::FieldType::String, 255));
    values.open();
    // The type is a QVariant so that a row can also be stored without one.
    const auto add = [&values](int n, QVariant typ, const QString& text) {
        values.append();
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(n);
        values.fieldByName(QStringLiteral("Typ")).setValue(typ);
        values.fieldByName(QStringLiteral("Wartosc")).setAsString(text);
        values.post();
    };
    add(1, 0, QStringLiteral("123-456-32-18"));
    add(10, QVariant(), QStringLiteral("01-02-1980")); // no Typ: a date
    add(25, 10, QStringLiteral("1234,5"));
    // A text that is not a number must leave its position null and may not stop the conversion.
    add(26, 10, QStringLiteral("nie liczba"));
    // The edition has no position 99, so this row is passed over.
    add(99, 0, QStringLiteral("bez pola"));

    const std::vector<PositionValue> rows = t.calc.ConvertOlderVersion(values);
    // One row comes back for each of the 75 positions, although five rows went in. The rows are in
    // position order, so rows[24] is position 25.
    ASSERT_EQ(rows.size(), 75u);
    EXPECT_EQ(t.shown(1), "1234563218");
    // The row without a type was read as a date, day first: 01-02-1980 is 1 February.
    EXPECT_EQ(t.pos(10).asDate(), QDate(1980, 2, 1));
    EXPECT_EQ(t.shown(25), "1234.50");
    EXPECT_TRUE(t.pos(26).isNull());
    EXPECT_EQ(rows[24].typ, WartoscCurrency);
    EXPECT_EQ(rows[9].typ, WartoscDate);
    EXPECT_EQ(rows[3].typ, WartoscInteger);
    EXPECT_EQ(rows[0].wartosc, "1234563218");

    // What is stored reads back unchanged.
    values.close();
    values.open();
    // The converted rows are fed back as they are, so this also proves that the texts written by
    // the conversion can be read by Load().
    for (const PositionValue& v : rows)
        add(v.idPola, v.typ, v.wartosc);
    t.calc.Load(values);
    EXPECT_EQ(t.shown(25), "1234.50");
    EXPECT_EQ(t.pos(10).asDate(), QDate(1980, 2, 1));
    // Loading must clear the busy state as well, or later field exits would not update the sums.
    EXPECT_FALSE(t.calc.busy());
}

// The editions side by side, from the edge cases of their forms: each case
// makes one installation with the scale of 2014 under the edition's year,
// sets up the firm, the employee's card and rows, computes and compares.
TEST(Pit40Editions, EachEditionFillsItsOwnPositions)
{
    // The position numbers in expected belong to the named edition; the same amount has another
    // number in another edition.
    struct Case {
        const char* edition;
        const char* name;
        std::function<void(Pit40Test&, int employee)> setUp;
        std::map<int, QString> expected;
    };
    // A row of 3000.00 with a holiday benefit of 1000.00 taxed 190.00 of
    // its 400.00 advance.
    const auto holiday = [](Pit40Test& t, int e) {
        const int year = t.calc.edition().year;
        t.list(year, 3, QDate(year, 3, 31));
        // With the benefit in row 1 the revenue is 3000 + 1000 = 4000 and the advance 400. In the
        // 2004 and 2006 editions row 1 keeps 3000 with 400 - 190 = 210, and row 7 gets 1000 with
        // 190. The total advance is 400 either way.
        t.row(e, 3,
            {{"Przychod", 3000}, {"SwiadczenieUrlop", 1000}, {"ZaliczkaSwiadczUrlp", 190},
                {"Podatek", 400}},
            year);
    };
    const auto payer = [](int rodzaj) {
        // Rodzaj is captured by value because payer() has returned long before the setup runs.
        return [rodzaj](Pit40Test& t, int) {
            TQvFirm& f = t.firmRecord;
            f.Rodzaj = rodzaj;
            f.Nazwisko = QStringLiteral("Zając");
            f.ImiePierwsze = QStringLiteral("Ewa");
            f.DataUrodzenia = QDate(1970, 5, 4);
            f.PESEL = QStringLiteral("70050412345");
            // The seat and the owner's address have different countries and post offices, so
            // positions 9 and 18, or 8 and 17, show which one was used.
            f.Panstwo = QStringLiteral("Polska");
            f.Poczta = QStringLiteral("Kraków");
            f.Wlasc_Panstwo = QStringLiteral("Czechy");
            f.Wlasc_Poczta = QStringLiteral("Praga");
        };
    };
    // Stores both identifiers with dashes, which shows whether an edition removes them or copies
    // the text as it stands.
    const auto dashedIds = [](Pit40Test& t, int e) {
        t.session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET PESEL = '800-101-12340', "
                                          "NIP = '123-45-67-819' WHERE Id = :id"),
            {{QStringLiteral("id"), e}}, t.firm);
    };
    // Rodzaj 1 gives the owner's line, which has the PESEL at its end in the 2008 edition but not
    // in that of 2011. Rodzaj 2 gives the full name but still the owner's address, and Rodzaj 0
    // the seat. The 2004 and 2005 editions mark the payer with T or N where the later ones have 1
    // or 2.
    const Case cases[] = {
        {"TfrmEdPIT40_2014", "the holiday benefit in row 1", holiday,
            {{25, "4000.00"}, {28, "400.00"}, {49, "0.00"}, {52, "0.00"}}},
        {"TfrmEdPIT40_2007", "the holiday benefit in row 1", holiday,
            {{37, "4000.00"}, {39, "4000.00"}, {40, "400.00"}, {60, "0.00"}}},
        {"TfrmEdPIT40_2006", "the holiday benefit and its advance in row 7", holiday,
            {{36, "3000.00"}, {39, "210.00"}, {59, "1000.00"}, {61, "1000.00"}, {62, "190.00"},
                {66, "400.00"}}},
        {"TfrmEdPIT40_2004", "the holiday benefit and its advance in row 7", holiday,
            {{35, "3000.00"}, {38, "210.00"}, {58, "1000.00"}, {60, "1000.00"}, {61, "190.00"},
                {65, "400.00"}}},
        {"TfrmEdPIT40_2011", "a natural person: owner's line and address, NIP without dashes",
            payer(1),
            {{1, "1234563218"}, {7, "2"}, {8, "Zając, Ewa, 04-05-1970"}, {9, "Czechy"},
                {18, "Praga"}, {33, "0"}, {34, "1"}}},
        {"TfrmEdPIT40_2008", "a natural person's line ends with the PESEL; NIP as stored", payer(1),
            {{1, "123-456-32-18"}, {8, "Zając, Ewa, 04-05-1970, 70050412345"}, {9, "Czechy"},
                {34, "0"}, {35, "0"}, {36, "1"}}},
        {"TfrmEdPIT40_2007", "Rodzaj 0: the full name, REGON and the seat", payer(0),
            {{7, "1"}, {8, "Firma testowa, 123456785"}, {9, "Polska"}, {18, "Kraków"}}},
        {"TfrmEdPIT40_2006", "Rodzaj 0: the full name alone", payer(0),
            {{8, "Firma testowa"}, {9, "Polska"}}},
        {"TfrmEdPIT40_2004", "Rodzaj 2: T, the full name, the owner's address", payer(2),
            {{6, "T"}, {7, "Firma testowa"}, {8, "Czechy"}, {17, "Praga"}, {32, "0"}, {33, "0"}}},
        {"TfrmEdPIT40_2005", "Rodzaj 1: N and the owner's line", payer(1),
            {{6, "N"}, {7, "Zając, Ewa, 04-05-1970"}, {8, "Czechy"}}},
        {"TfrmEdPIT40_2011", "the PESEL without dashes", dashedIds, {{19, "80010112340"}}},
        {"TfrmEdPIT40_2008", "NIP and PESEL as stored", dashedIds,
            {{19, "123-45-67-819"}, {23, "800-101-12340"}, {20, "Nowak"}}},
        {"TfrmEdPIT40_2005", "the NIP as stored", dashedIds,
            {{18, "123-45-67-819"}, {19, "Nowak"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + ": " + c.name);
        Pit40Test t(c.edition);
        const int year = t.calc.edition().year;
        // The constructor makes a scale for 2014 only, while the calculation asks for the year of
        // the edition.
        t.scaleRow(year, 1000, 2000, 10, 20, 30, -50);
        const int e = t.employee(QStringLiteral("Nowak"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("Kraj"), QStringLiteral("Polska")}});
        // The setup comes after the employee is made, as it may change the card, and before
        // calculate(), which reads the firm, the card and the rows.
        c.setUp(t, e);
        t.calculate(e, year);
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.shown(n), value) << "P" << n;
        // Guards the field list: an edition must have neither a position too few nor an extra
        // field.
        EXPECT_EQ(int(t.positions.fieldCount()), t.calc.edition().positionCount);
    }
}

// The sums of each edition on the scale of the fixture (1000 at 10 %, 2000 at
// 20 %, 30 % above, less 50), from what the user typed.
TEST(Pit40Editions, EachEditionSumsByItsOwnRules)
{
    struct Case {
        const char* edition;
        const char* name;
        // Positions not named here are never set by the test.
        std::map<int, const char*> entered;
        std::map<int, QString> expected;
    };
    // The 2004 edition rounds 1234.56 to 1234.60 and that of 2005 to 1235. Position 75 may be
    // settled below zero in 2004: 100 - 40 = 60, and 60 - 150 = -90. The same 300 is taken off the
    // tax of 150 in 2006, giving -150, and added to it in 2007, giving 450. A relief of 200 on a
    // tax of 150 leaves -50, so with the advance of 10 the overpayment is 60.
    const Case cases[] = {
        {"TfrmEdPIT40_2004", "the tax due to tens of grosze", {{70, "1234.56"}},
            {{71, "1234.56"}, {74, "1234.60"}, {75, "1234.60"}}},
        {"TfrmEdPIT40_2004", "1234.44 to 1234.40", {{70, "1234.44"}}, {{74, "1234.40"}}},
        {"TfrmEdPIT40_2005", "the tax due to the złoty", {{70, "1234.56"}}, {{74, "1235.00"}}},
        {"TfrmEdPIT40_2005", "1234.44 to 1234", {{70, "1234.44"}}, {{74, "1234.00"}}},
        {"TfrmEdPIT40_2005", "a negative tax due is 0", {{70, "-20"}, {38, "5"}},
            {{74, "0.00"}, {76, "5.00"}}},
        {"TfrmEdPIT40_2004", "the settlement may go negative",
            {{70, "100"}, {77, "150"}, {38, "40"}, {79, "1"}},
            {{75, "60.00"}, {78, "-90.00"}, {76, "0.00"}, {80, "-1.00"}}},
        {"TfrmEdPIT40_2006", "300.00 Doliczenie lowers the tax", {{38, "1500"}, {73, "300"}},
            {{65, "1500.00"}, {71, "1500.00"}, {72, "150.00"}, {74, "-150.00"}}},
        {"TfrmEdPIT40_2007", "300.00 Doliczenie raises the tax", {{39, "1500"}, {74, "300"}},
            {{66, "1500.00"}, {72, "1500.00"}, {73, "150.00"}, {75, "450.00"}}},
        {"TfrmEdPIT40_2007", "a child relief above the tax: a negative tax due",
            {{39, "1500"}, {78, "200"}, {40, "10"}}, {{81, "-50.00"}, {82, "0.00"}, {83, "60.00"}}},
        {"TfrmEdPIT40_2011", "the base less contributions and deductions",
            {{37, "2000"}, {66, "400"}, {68, "50"}, {70, "50.40"}},
            {{71, "1500.00"}, {72, "150.00"}}},
        {"TfrmEdPIT40_2008", "the same two positions later",
            {{39, "2000"}, {68, "400"}, {70, "50"}, {72, "50.40"}},
            {{73, "1500.00"}, {74, "150.00"}}},
        {"TfrmEdPIT40_2013", "health deducted up to the tax",
            {{27, "1500"}, {66, "300"}, {28, "50"}},
            {{65, "150.00"}, {68, "150.00"}, {73, "50.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + ": " + c.name);
        Pit40Test t(c.edition);
        // The scale has the same numbers for each edition's year, so differences in the results
        // come from the edition's rules and not from the rates.
        t.scaleRow(t.calc.edition().year, 1000, 2000, 10, 20, 30, -50);
        for (const auto& [n, amount] : c.entered)
            t.set(n, amount);
        t.calc.CalculateSums(t.scale(t.calc.edition().year));
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.shown(n), value) << "P" << n;
    }
}

// A stored older layout in the new numbering: every edition that converts
// one, with positions moved, dropped and new.
TEST(Pit40Editions, ConversionsMoveThePositions)
{
    struct Stored {
        int n;
        // An invalid QVariant stands for a row stored without a type, which is read as a date.
        QVariant typ;
        const char* text;
    };
    struct Case {
        const char* edition;
        std::vector<Stored> stored;
        std::map<int, QString> expected;
        // Positions that must be null after the conversion because nothing stored belongs to them.
        std::vector<int> empty;
    };
    // For 2013 the PESEL goes from 19 to 9 and the name from 84 to 75. The old 54, 55, 56 and 57
    // become 47, 48, 45 and 46, so the order changes too, and 44 is new and starts at 0.00. For
    // 2011 the NIP stays at 19, the names move one place up and the country from 24 to 23, over
    // the old PESEL. From there 36, 37 and 86 move two places down, to 34, 35 and 84.
    const Case cases[] = {
        {"TfrmEdPIT40_2013",
            {{1, 0, "123-456-32-18"}, {9, 0, "Polska"}, {19, 0, "80010112340"}, {53, 10, "7"},
                {54, 10, "500"}, {55, 10, "200"}, {56, 10, "300"}, {57, 10, "45"},
                {84, 0, "Nowak"}},
            {{1, "1234563218"}, {9, "80010112340"}, {43, "7.00"}, {44, "0.00"}, {45, "300.00"},
                {46, "45.00"}, {47, "500.00"}, {48, "200.00"}, {75, "Nowak"}},
            {10, 74}},
        {"TfrmEdPIT40_2011",
            {{1, 0, "123-456-32-18"}, {19, 0, "123-45-67-819"}, {20, 0, "Nowak"}, {21, 0, "Jan"},
                {22, QVariant(), "01-02-1980"}, {23, 0, "80010112340"}, {24, 0, "Polska"},
                {34, 0, "1"}, {35, 0, "1"}, {36, 0, "4"}, {37, 10, "1234,5"}, {86, 0, "Kowalski"}},
            {{1, "1234563218"}, {19, "1234567819"}, {21, "Nowak"}, {22, "Jan"}, {23, "Polska"},
                {33, "1"}, {34, "4"}, {35, "1234.50"}, {84, "Kowalski"}},
            {83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // The positions are those of the new edition, while the numbers written into values below
        // are those of the old one.
        Pit40Test t(c.edition);
        db::MemoryDataset values;
        values.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
        values.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
        values.addField(db::FieldDef::data(QStringLiteral("Wartosc"), db::FieldType::String, 255));
        values.open();
        for (const Stored& row : c.stored) {
            values.append();
            values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(row.n);
            values.fieldByName(QStringLiteral("Typ")).setValue(row.typ);
            values.fieldByName(QStringLiteral("Wartosc")).setAsString(QString::fromUtf8(row.text));
            values.post();
        }
        // The conversion fills the positions of the fixture and also returns the rows to store, so
        // both are checked.
        const std::vector<PositionValue> rows = t.calc.ConvertOlderVersion(values);
        // The number of rows follows the new edition, however few were stored and whichever were
        // dropped.
        EXPECT_EQ(int(rows.size()), t.calc.edition().positionCount);
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.shown(n), value) << "P" << n;
        for (int n : c.empty)
            EXPECT_TRUE(t.pos(n).isNull()) << "P" << n;
    }
}
