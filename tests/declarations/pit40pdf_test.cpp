/*
 * Tests the 2016 PIT-40 declaration, PDF field kind 10, on two levels. The first fixture builds
 * the form's record in memory and runs the calculation, the field rules and the version 22
 * conversion on it directly. The second opens the editor itself and then reads back the stored
 * header and field rows. Both start from the same small tax scale, so the expected taxes can be
 * worked out by hand. They rely on process-wide state (A_Rok, BrowseKind, CurrentFirmOptions,
 * DataSetMatrix) set before a calculation or an editor starts, and answers to dialogs are queued
 * before the call that opens them.
 */
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pit40/edpit40_2016.h"
#include "declarations/pit40/pit40pdfcalc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <functional>
#include <map>

namespace {

using decltest::flags;

QString p(int n)
{
    return QStringLiteral("P%1").arg(n);
}

// A field as the tests compare it: amounts with two decimals, Booleans
// True/False, dates yyyy-mm-dd, anything else as its text.
QString shown(const db::Field& field)
{
    // A null gives empty text, so a test can tell a field left empty from an amount of zero, which
    // reads 0.00.
    if (field.isNull())
        return {};
    // A number of another type falls through to its plain text, which is why P64 and P73 are
    // expected as 0 and not as 0.00.
    if (field.type() == db::FieldType::Float || field.type() == db::FieldType::Money)
        return QString::number(double(field.asCurrency().toLongDouble()), 'f', 2);
    if (field.type() == db::FieldType::Boolean)
        return field.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    if (field.type() == db::FieldType::Date)
        return field.asDate().toString(Qt::ISODate);
    return field.asString();
}

// The PIT-40 register of 2016 with a scale of our own (10 % to 1000, 20 % to
// 2000, 30 % above, less 50) and the stand-in forms; the 2016 record of
// kind 10 and the 2014 positions, each with its calculation.
class Pit40PdfTest : public decltest::DeclarationTest {
public:
    using dmtest::RegisterModuleTest::session;
    using test::FirmTest::dictionary;
    using test::FirmTest::firm;
    // GoogleTest leaves TestBody pure virtual. This empty body lets a plain TEST create the
    // fixture as a local object, and a new one for each case of a table. SetUp and TearDown do not
    // run for such an object, so the preparation has to happen in constructors.
    void TestBody() override { }

    // Both calculations receive their dataset while it still has no fields. The body then keeps
    // one order for each dataset: add the fields, open, append the row that the calculation fills.
    Pit40PdfTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
        , calc(record)
        , calc2014(positions, Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2014")))
    {
        A_Rok = 2016;
        BrowseKind = bkPity_40_Browse;
        scaleRow(2016, -50);
        BuildDeclarationRecord(record, ReadDeclarationFieldList(10));
        record.open();
        record.append();
        Pit40Calculation::AddPositionFields(positions, calc2014.edition());
        positions.open();
        positions.append();
        // The filter is given who here, while it is still 0. Later calculate() changes the
        // variable without setting the filter again, so the filter has to see the new value when
        // person is opened or refreshed.
        filterEmployee(person, who);
    }

    // plusKwota is added to the tax, so a negative value lowers it: with -50 a base of 1500 is
    // taxed 1000 × 10 % - 50 + 500 × 20 % = 150.
    void scaleRow(int year, double plusKwota)
    {
        taxScale({{QStringLiteral("ROK"), year}, {QStringLiteral("Stopa_1"), 1000.0},
            {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
            {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
            {QStringLiteral("PlusKwota_1"), plusKwota}});
    }

    Pit40TaxScale scale()
    {
        // The matrix is prepared on each call before its scale table, element 3, is read, so
        // type() works in tests that never call calculate().
        DmPrcGetDataSetMatrix();
        return Pit40TaxScale::OfYear(*DataSetMatrix[3], 2016);
    }

    // Employee `id`'s declaration of 2016 on the form, and with `with2014`
    // also in the 2014 edition's positions.
    void calculate(int id, bool with2014 = false)
    {
        // This must come before the refresh or open of person below, because the filter set in the
        // constructor depends on it; otherwise the card read would be that of the employee chosen
        // before.
        who = id;
        DmPrcGetDataSetMatrix();
        // CalculateDeclaration is given the payroll rows and the bills as QueryDataset, hence the
        // casts. A failed cast gives null, and ASSERT_TRUE then returns from calculate() but not
        // from the test that called it, which goes on to its own checks.
        auto* rows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
        auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[4]);
        ASSERT_TRUE(rows && bills && DataSetMatrix[2]);
        if (person.isActive())
            person.refresh();
        else
            person.open();
        person.first();
        Pit40PdfContext context;
        context.firm = &firmRecord;
        context.options = &CurrentFirmOptions;
        context.userName = QStringLiteral("Anna Maria Nowak");
        context.taxOfficeAddress = QStringLiteral("Urząd Skarbowy Łódź-Bałuty");
        context.taxOfficeCode = QStringLiteral("1008");
        const Pit40TaxScale s = scale();
        calc.CalculateDeclaration(2016, person, *rows, *DataSetMatrix[2], *bills, s, context);
        // The amounts are in the record by now, and this pass without a field name brings the
        // totals up to date. type() passes the name of the changed field instead, and the name
        // matters: an income typed into P31 survives a change of P61 but not one of P34.
        calc.FieldValueChanged(QString(), s);
        // The 2014 edition gets the same datasets, scale and context, so a difference between
        // record and positions comes from the calculations and not from their input.
        if (with2014)
            calc2014.CalculateDeclaration(
                2016, person, *rows, *DataSetMatrix[2], *bills, s, context);
    }

    QString at(const QString& name) { return shown(record.fieldByName(name)); }
    QString at(int n) { return at(p(n)); }
    // Writes the amount without running the field rules, so that a test can lay down starting
    // values first; type() is the variant that recalculates.
    void set(int n, double amount)
    {
        record.fieldByName(p(n)).setAsCurrency(sys::Currency::fromDouble(amount));
    }
    // Typed into field n and left.
    void type(int n, double amount)
    {
        set(n, amount);
        calc.FieldValueChanged(p(n), scale());
    }

    // Members are constructed in the order declared here, whatever the initialiser list says.
    // record must stay above calc and positions above calc2014, or a calculation would be handed a
    // dataset that has not been constructed yet.
    const ProgramFolderOverride program;
    db::MemoryDataset record;
    db::MemoryDataset positions;
    db::TableDataset person;
    Pit40PdfCalculation calc;
    Pit40Calculation calc2014;
    int who = 0;
};

} // namespace

// Rows and bills of every kind: each amount of the form is the 2014
// edition's position four numbers before it, so that both editions of a year
// give the same sums; the routes the form names on its own.
TEST(Pit40Pdf, TheFormHoldsThe2014SumsFourFieldsFurtherOn)
{
    Pit40PdfTest t;
    const int e = t.employee(
        QStringLiteral("Nowak"), {{QStringLiteral("PESEL"), QStringLiteral("80010112340")}});
    t.list(2016, 3, QDate(2016, 3, 31));
    // P29 ends at 2720, which is 3000 - 400 - 200 - 100 from this row plus 500 - 80 from the April
    // row. The 1000 of Przychod50 shows up by itself in P33.
    t.payrollRow(e, 3,
        {{QStringLiteral("Przychod"), 3000.0}, {QStringLiteral("Przychod50"), 1000.0},
            {QStringLiteral("ZPrzychod"), 200.0}, {QStringLiteral("SwiadczenieUrlop"), 100.0},
            {QStringLiteral("KosztyUzyskSuma"), 111.25},
            {QStringLiteral("KosztyUzysk50Suma"), 500.0}, {QStringLiteral("Podatek"), 150.0},
            {QStringLiteral("Podat_19"), 400.0}, {QStringLiteral("PodatekPodat_19"), 76.0},
            {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 292.80},
            {QStringLiteral("SkladkaOdliczona"), 120.10}, {QStringLiteral("OpcjeEtatow"), flags()}},
        2016);
    t.list(2016, 4, QDate(2016, 4, 30));
    t.payrollRow(e, 4,
        {{QStringLiteral("Przychod"), 500.0}, {QStringLiteral("DodatDodatek1_1"), 80.0},
            {QStringLiteral("OpcjeEtatow"), flags({91})}},
        2016);
    const QDate d(2016, 6, 30);
    // Types 0 and 7 meet in P44, P45 and P47: 1000 + 100, 200 + 20 and 144 + 14. Type 5 fills P50
    // to P52. Type 6 joins the Podat_19 amounts of March in P53 (400 + 300) and P56 (76 + 54),
    // while its costs of 60 do not reach P54. The 900, 90 and 81 of type 9 appear in none of the
    // routes below.
    for (const auto& [typ, przychod, koszty, podatek] : {std::tuple{0, 1000.0, 200.0, 144.0},
             std::tuple{7, 100.0, 20.0, 14.0}, std::tuple{5, 500.0, 250.0, 45.0},
             std::tuple{6, 300.0, 60.0, 54.0}, std::tuple{9, 900.0, 90.0, 81.0}})
        t.bill(e, t.contract(e, typ), d,
            {{QStringLiteral("Przychod"), przychod}, {QStringLiteral("Koszty"), koszty},
                {QStringLiteral("Podatek"), podatek}, {QStringLiteral("SkladkaOdliczona"), 1.0},
                {QStringLiteral("KwotaEmerPrac"), 2.0}});
    t.calculate(e, true);

    // P29 to P77 are compared with positions 25 to 73. P64 and P73 do not show as amounts with two
    // decimals, so they are left out here and checked by their text below.
    for (int n = 29; n <= 77; ++n) {
        if (n == 64 || n == 73)
            continue;
        EXPECT_EQ(t.at(n),
            decltest::shownPosition(t.positions.fieldByName(Pit40Calculation::PositionName(n - 4))))
            << "P" << n;
    }
    // The contributions show how many bills count: P61 is 292.80 + 4 × 2 and P70 is 120.10 + 4 ×
    // 1, so four of the five bills are in them.
    const std::map<int, QString> routes{{29, "2720.00"}, {33, "1000.00"}, {44, "1100.00"},
        {45, "220.00"}, {47, "158.00"}, {51, "500.00"}, {52, "250.00"}, {50, "45.00"},
        {49, "250.00"}, {53, "700.00"}, {54, "0.00"}, {55, "700.00"}, {56, "130.00"},
        {61, "300.80"}, {70, "124.10"}, {64, "0"}, {73, "0"}};
    for (const auto& [n, value] : routes)
        EXPECT_EQ(t.at(n), value) << "P" << n;
}

// The head of the form from the card, the payer and the options, one fresh
// installation per case.
TEST(Pit40Pdf, HeadOfTheForm)
{
    const struct {
        const char* name;
        std::function<void(Pit40PdfTest&, int employee)> setUp;
        std::map<QString, QString> expected;
    } cases[] = {
        {"a firm; the PESEL; the registered address; the signer from the options",
            [](Pit40PdfTest&, int) {
                CurrentFirmOptions.edtPit40Imie = QStringLiteral("Ewa");
                CurrentFirmOptions.edtPit40Nazwisko = QString();
            },
            {{"P1", "1234563218"}, {"P4", "2016"}, {"P5", "Urząd Skarbowy Łódź-Bałuty"},
                {"KOD_US", "1008"}, {"P6_1", "True"}, {"P6_2", "False"}, {"P7_1", "True"},
                {"P7_2", "False"}, {"P8", "Firma testowa, 123456785"}, {"P9_1", "True"},
                {"P9_2", "False"}, {"P10", "80010112340"}, {"P11", ""}, {"P12", ""},
                {"P14", "Żółć"}, {"P16", "1980-01-01"}, {"P17", "Polska"}, {"P21", "Długa"},
                {"P27", "False"}, {"P28_1", "True"}, {"P28_2", "False"}, {"P28_5", "False"},
                {"P78", "Ewa"}, {"P79", ""}}},
        {"a natural person; no PESEL: the NIP without dashes; the residence address; "
         "the signer is the user by cbxPit40All",
            [](Pit40PdfTest& t, int e) {
                // With Rodzaj 1 the payer in P8 becomes surname, first name and birth date written
                // day first, 04-03-1970. That is text inside P8; a date field such as P16 is
                // compared as yyyy-mm-dd.
                t.firmRecord.Rodzaj = 1;
                t.firmRecord.Nazwisko = QStringLiteral("Źrebiec");
                t.firmRecord.ImiePierwsze = QStringLiteral("Łucja");
                t.firmRecord.DataUrodzenia = QDate(1970, 3, 4);
                CurrentFirmOptions.cbxPit40All = true;
                // OpcjePerson holds one 0 or 1 per option. Here the twentieth character, counted
                // from 1, is the single 1, and in the next case it is the single 0, so reading a
                // neighbouring position would pick the wrong address in both.
                t.session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET PESEL = '', NIP = "
                                                  "'123-45-67-819', OpcjePerson = :o "
                                                  "WHERE Id = :id"),
                    {{QStringLiteral("o"), QStringLiteral("0000000000000000000100")},
                        {QStringLiteral("id"), e}},
                    t.firm);
            },
            {{"P7_1", "False"}, {"P7_2", "True"}, {"P8", "Źrebiec, Łucja, 04-03-1970"},
                {"P10", "1234567819"}, {"P17", "Niemcy"}, {"P21", "Krótka"}, {"P78", "Anna Maria"},
                {"P79", "Nowak"}}},
        {"the signer is the user by cbxPityAll as well; position 20 of 0 keeps the "
         "registered address",
            [](Pit40PdfTest& t, int e) {
                // The user's name comes from the context that calculate() fills, Anna Maria Nowak.
                // Its last word goes to P79 and everything before it to P78, so a second given
                // name stays with the first.
                CurrentFirmOptions.cbxPityAll = true;
                t.session->execSql(
                    QStringLiteral("UPDATE \"f0003Y&D\" SET OpcjePerson = :o WHERE Id = :id"),
                    {{QStringLiteral("o"), QStringLiteral("1111111111111111111011")},
                        {QStringLiteral("id"), e}},
                    t.firm);
            },
            {{"P17", "Polska"}, {"P78", "Anna Maria"}, {"P79", "Nowak"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pit40PdfTest t;
        // The registered and the residence address differ in both country and street, so P17 and
        // P21 reveal which of the two was taken.
        const int e = t.employee(QStringLiteral("Żółć"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("DataUrodzenia"), QDate(1980, 1, 1)},
                {QStringLiteral("Kraj"), QStringLiteral("Polska")},
                {QStringLiteral("Ulica"), QStringLiteral("Długa")},
                {QStringLiteral("ZamieszKraj"), QStringLiteral("Niemcy")},
                {QStringLiteral("ZamieszUlica"), QStringLiteral("Krótka")}});
        // The case may change the options, the payer or the stored card, all of which calculate()
        // reads, so it has to run before it. It also needs the employee's number, so it cannot run
        // before the card is written.
        c.setUp(t, e);
        t.calculate(e);
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(t.at(name), value) << name.toStdString();
    }
}

// The field rules on the scale (1000 at 10 %, 2000 at 20 %, 30 % above,
// less 50): what the user types, then the fields expected.
TEST(Pit40Pdf, FieldRulesTotalsTaxAndResult)
{
    // In the first case 3000 - 100.25 - 300 - 50 - 49.30 is 2500.45, taken to 2500 and taxed 100 -
    // 50 + 200 + 150 = 400. In the health contribution case the 300 in P70 is cut to P69, which is
    // 150 + 100 = 250. Where P74 lowers the tax, 400 - 49.60 = 350.40 becomes 350, and the
    // advances of 100 leave 250 to pay.
    const struct {
        const char* name;
        double plusKwota;
        std::vector<std::pair<int, double>> typed;
        std::map<int, QString> expected;
    } cases[] = {
        {"income less the deductions, rounded to whole złoty, taxed by the brackets", -50,
            {{29, 3000}, {30, 100.25}, {61, 300}, {63, 50}, {65, 49.30}},
            {{31, "2899.75"}, {57, "3000.00"}, {58, "100.25"}, {59, "2899.75"}, {66, "2500.00"},
                {67, "400.00"}, {69, "400.00"}}},
        {"a base of 0 or less is taxed 0", -50, {{29, 100}, {61, 200}},
            {{66, "-100.00"}, {67, "0.00"}, {75, "0.00"}}},
        {"a PlusKwota_1 above the first bracket's tax gives 0", -150, {{29, 500}},
            {{66, "500.00"}, {67, "0.00"}}},
        {"the health contribution is deducted up to the tax; the addition raises it", -50,
            {{29, 1500}, {68, 100}, {70, 300}},
            {{67, "150.00"}, {69, "250.00"}, {72, "250.00"}, {75, "0.00"}}},
        {"advances above the tax due: the overpayment", -50, {{29, 1500}, {32, 200.50}},
            {{60, "200.50"}, {75, "150.00"}, {76, "0.00"}, {77, "50.50"}}},
        {"tax due above the advances: to pay; P74 lowers it", -50,
            {{29, 2500}, {32, 100}, {74, 49.60}},
            {{67, "400.00"}, {75, "350.00"}, {76, "250.00"}, {77, "0.00"}}},
        {"rows 2 to 7: each income from its own fields", -50,
            {{35, 10}, {38, 20}, {41, 30}, {44, 100}, {45, 40}, {48, 7}, {51, 50}, {52, 5},
                {53, 60}, {54, 6}, {37, 1}, {40, 2}, {43, 3}},
            {{36, "10.00"}, {39, "20.00"}, {42, "30.00"}, {46, "60.00"}, {49, "52.00"},
                {55, "54.00"}, {57, "277.00"}, {58, "51.00"}, {59, "226.00"}, {60, "6.00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pit40PdfTest t;
        // The constructor has already written -50 into the scale. The case's own value must
        // replace it before the first type() below reads the scale.
        t.session->execSql(QStringLiteral("UPDATE \"d0014Y&D\" SET PlusKwota_1 = :k"),
            {{QStringLiteral("k"), c.plusKwota}}, t.dictionary);
        // The zeros are set without the rules, so each case starts from known amounts and a field
        // it does not type counts as 0 in the sums.
        for (int n = 29; n <= 77; ++n)
            if (n != 64 && n != 73)
                t.set(n, 0);
        // The rules run after each amount, in the order listed, so the expected values describe
        // the state after the last one.
        for (const auto& [n, amount] : c.typed)
            t.type(n, amount);
        // For rows 2 to 7 the sums are P49 = 50 - 5 + 7 = 52, P57 = 10 + 20 + 30 + 100 + 7 + 50 +
        // 60 = 277 and P58 = 40 + 5 + 6 = 51. P59 is 277 - 51 = 226, and P60 adds the advances 1 +
        // 2 + 3.
        for (const auto& [n, value] : c.expected)
            EXPECT_EQ(t.at(n), value) << "P" << n;
    }
}

// A row's income can be overwritten by hand. The 5 typed into P31 survives a change of P61,
// outside its row, and is what the total P59 takes up. Typing P34, which belongs to the row,
// computes P31 anew as 1000 - 100 = 900.
TEST(Pit40Pdf, IncomeTypedIntoP31StaysUntilItsRowChanges)
{
    Pit40PdfTest t;
    t.type(29, 1000);
    t.type(31, 5);
    t.type(61, 0);
    EXPECT_EQ(t.at(31), QStringLiteral("5.00"));
    EXPECT_EQ(t.at(59), QStringLiteral("5.00"));
    t.type(34, 100);
    EXPECT_EQ(t.at(31), QStringLiteral("900.00"));
}

// A scale without the year's row: the row the scale stands on (the first),
// after a warning naming both years; no row at all stops with the year.
TEST(Pit40Pdf, ScaleRows)
{
    Pit40PdfTest t;
    t.session->execSql(
        QStringLiteral("DELETE FROM \"d0014Y&D\" WHERE ROK <> 2016"), {}, t.dictionary);
    t.session->execSql(QStringLiteral("UPDATE \"d0014Y&D\" SET ROK = 2013"), {}, t.dictionary);
    DmPrcGetDataSetMatrix();
    QStringList warnings;
    const Pit40TaxScale scale = Pit40TaxScale::OfYearOrFirst(
        *DataSetMatrix[3], 2016, [&](const QString& text) { warnings << text; });
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("2016")))
        << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("2013")));
    // The brackets of the 2013 row apply unchanged: 1500 gives 100 - 50 + 100 = 150. A base below
    // 0 gives 0, not a negative tax.
    EXPECT_DOUBLE_EQ(double(scale.TaxOn(1500)), 150.0);
    EXPECT_DOUBLE_EQ(double(scale.TaxOn(-1)), 0.0);

    // A row without PlusKwota_1 taxes at exactly its rates.
    t.session->execSql(
        QStringLiteral("UPDATE \"d0014Y&D\" SET PlusKwota_1 = NULL"), {}, t.dictionary);
    // Closing the table makes the next lookup read it afresh; left open, it could still hold the
    // row with -50. Without that reduction 1500 is taxed 100 + 100 = 200.
    DataSetMatrix[3]->close();
    EXPECT_DOUBLE_EQ(double(Pit40TaxScale::OfYear(*DataSetMatrix[3], 2013).TaxOn(1500)), 200.0);

    t.session->execSql(QStringLiteral("DELETE FROM \"d0014Y&D\""), {}, t.dictionary);
    DataSetMatrix[3]->close();
    try {
        // With the table empty there is no row to fall back on, so an error is expected and not a
        // warning, and no callback is passed. If nothing is thrown, the next line fails the test.
        Pit40TaxScale::OfYearOrFirst(*DataSetMatrix[3], 2016, nullptr);
        ADD_FAILURE() << "computed without a scale";
    } catch (const sys::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("2016")));
    }
}

// A declaration of data version 22 (positions numbered as on its form, the
// boxes as numbers) in the fields of kind 10.
TEST(Pit40Pdf, Version22ConvertsItsBoxesAndKeepsTheNumbers)
{
    // Values are stored as text. Amounts carry a decimal comma, so 10049,5 must arrive as
    // 10049.50, and a group of boxes is stored as the number of the ticked one, so 2 in position
    // 28 ticks P28_2 and clears P28_1.
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> stored; // n, Typ, Wartosc
        std::map<QString, QString> expected;
    } cases[] = {
        {"a declaration by a firm, costs of group 2",
            {{1, 0, "123-456-32-18"}, {4, 40, "2015"}, {5, 0, "Urząd"}, {6, 40, "1"}, {7, 40, "1"},
                {9, 40, "1"}, {10, 0, "80010112340"}, {14, 0, "Żółć"}, {26, 0, "Łódź"},
                {27, 40, "1"}, {28, 40, "2"}, {29, 10, "36000"}, {67, 10, "10049,5"},
                {78, 0, "Anna"}},
            {{"P1", "1234563218"}, {"P4", "2015"}, {"P5", "Urząd"}, {"P6_1", "True"},
                {"P6_2", "False"}, {"P7_1", "True"}, {"P7_2", "False"}, {"P9_1", "True"},
                {"P10", "80010112340"}, {"P14", "Żółć"}, {"P26", "Łódź"}, {"P27", "True"},
                {"P28_1", "False"}, {"P28_2", "True"}, {"P29", "36000.00"}, {"P67", "10049.50"},
                {"P78", "Anna"}}},
        {"a correction by a natural person; missing and unreadable values stay empty",
            {{6, 40, "2"}, {7, 0, "2"}, {9, 0, ""}, {28, 40, "7"}, {30, 0, "abc"}},
            {{"P6_1", "False"}, {"P6_2", "True"}, {"P7_1", "False"}, {"P7_2", "True"},
                {"P9_1", "False"}, {"P9_2", "True"}, {"P27", "False"}, {"P28_1", "False"},
                {"P28_5", "False"}, {"P30", ""}, {"P1", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pit40PdfTest t;
        const int id = t.header(1, 22, 2015);
        for (const auto& [n, typ, wartosc] : c.stored)
            t.value(id, n, typ, QString::fromUtf8(wartosc));
        auto values = test::openTable(*t.session, t.firm, QStringLiteral("f0028Y&D"));
        db::MemoryDataset conversion;
        // The conversion dataset gets its fields first and its values second, both from the stored
        // rows of this declaration. ConvertVersion22 then reads it and writes into the record that
        // calc was built on.
        PrepareConversionFields(conversion, *values, id);
        LoadConversionValues(conversion, *values, id);
        t.calc.ConvertVersion22(conversion);
        // In the second case the 7 in position 28 ticks neither P28_1 nor P28_5, and abc in P30 is
        // not a number, so the field stays null and shows as empty text and not as 0.00.
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(t.at(name), value) << name.toStdString();
    }
}

namespace {

// The editor on the PIT-40 register of 2016 with the paid employee (3000.00 a
// month, costs 111.25, advance 200.00) and the scale of Pit40PdfTest.
class Pit40PdfEditorTest : public decltest::DeclarationTest {
public:
    // A full year of the paid employee gives a revenue of 36000, costs of 12 × 111.25 = 1335 and
    // advances of 12 × 200 = 2400. The income of 34665 expected in the tests follows from these.
    Pit40PdfEditorTest()
    {
        A_Rok = 2016;
        BrowseKind = bkPity_40_Browse;
        taxScale({{QStringLiteral("ROK"), 2016}, {QStringLiteral("Stopa_1"), 1000.0},
            {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
            {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
            {QStringLiteral("PlusKwota_1"), -50.0}});
        emp = decltest::writePaidEmployee(*session, firm, 2016);
    }

    // This queues the answer, and the lambda runs later, when the picker is open. The picker
    // appears before the editor, so a test calls this before it queues what it expects of the
    // editor.
    static void expectPicker(test::ModalDriver& modal, int who)
    {
        modal.expect<TfrmFindPerson>([who](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), who));
            picker.btnWybierz->click();
        });
    }
    static QString at(TfrmEdPIT40_2016& f, const QString& name)
    {
        return shown(f.memDeklaracja.fieldByName(name));
    }
    static QString at(TfrmEdPIT40_2016& f, int n) { return at(f, p(n)); }
    // Types into the editor over field n and leaves it for field `next`.
    static void typeInto(TfrmEdPIT40_2016& f, int n, const QString& typed, int next)
    {
        // The edit controls over the form are found by object name, TmpCompDekl followed by the
        // field name, such as TmpCompDeklP68. The field moved to is looked up as a plain QWidget,
        // because it need not be a line edit.
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + p(n));
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + p(next));
        ASSERT_TRUE(edit && other) << n;
        edit->setFocus();
        QCoreApplication::processEvents();
        // With the old amount selected, the typed text replaces it and is not added to it.
        edit->selectAll();
        test::typeText(edit, typed);
        // Leaving the control is what hands the text to the record and starts the rules. The extra
        // event rounds let work posted by the focus change finish before the caller reads the
        // fields.
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The column name is put into the SQL text because a name cannot be a bound parameter, so it
    // has to be a fixed string from the test; the id is bound.
    QVariant headerValue(int id, const char* column)
    {
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, firm);
    }
    int headerId() { return decltest::storedHeader(*session, firm, typPit40, emp); }
    // Writes the header alone; the test adds the field rows under the returned id with value().
    // Ver is a parameter because it tells which numbering the stored values follow.
    int pit40Header(int ver)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 40")},
                {QStringLiteral("Rok"), 2016}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit40)},
                {QStringLiteral("Ver"), ver}}));
    }

    int emp = 0;
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

TEST_F(Pit40PdfEditorTest, TheFactoryMakesTheEditorOf2015And2016AndOfKind10)
{
    for (int year : {2015, 2016}) {
        IQvYdEdytorDeklaracji* editor = nullptr;
        CreatePit40Editor(year, editor);
        auto* form = dynamic_cast<TfrmEdPIT40_2016*>(editor);
        ASSERT_NE(form, nullptr) << year;
        EXPECT_EQ(form->GetPdfKind(), 10);
        // The factory hands out an interface pointer, and the caller gives the editor back through
        // Release() and does not delete it.
        editor->Release();
    }
    IQvYdEdytorDeklaracji* byKind = nullptr;
    CreatePdfDeclarationEditor(10, byKind);
    ASSERT_NE(dynamic_cast<TfrmEdPIT40_2016*>(byKind), nullptr);
    byKind->Release();
    // The data version and the form version are different numbers: data stored with Ver 23 belongs
    // to form version 22, which leads to field kind 10. A header with Ver 22 has the older
    // numbering that ConvertVersion22 reads.
    EXPECT_EQ(WersjaFromVer(typPit40, 23), 22);
    EXPECT_EQ(PdfKindFromWersja(typPit40, 22), 10);
}

TEST_F(Pit40PdfEditorTest, PickedEmployeeIsComputedCorrectedSavedAndOpenedAgain)
{
    firmRecord.NIP = QStringLiteral("123-456-32-18");
    {
        test::ModalDriver modal;
        expectPicker(modal, emp);
        modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-40"));
            EXPECT_EQ(at(f, "P1"), QStringLiteral("1234563218"));
            EXPECT_EQ(at(f, "P10"), QStringLiteral("80010112340"));
            EXPECT_EQ(at(f, "KOD_US"), QStringLiteral("1471"));
            EXPECT_TRUE(at(f, "P5").startsWith(QStringLiteral("Urząd Skarbowy")));
            EXPECT_EQ(at(f, 29), QStringLiteral("36000.00"));
            EXPECT_EQ(at(f, 31), QStringLiteral("34665.00"));
            // 1000 × 10 % − 50 + 1000 × 20 % + 32665 × 30 %
            EXPECT_EQ(at(f, 67), QStringLiteral("10049.50"));
            // The tax of 10049.50 is rounded up to whole złoty, and 10050 - 2400 of advances
            // leaves 7650. With 100 added in P68 below, the same steps give 10149.50, 10150 and
            // 7750.
            EXPECT_EQ(at(f, 75), QStringLiteral("10050.00"));
            EXPECT_EQ(at(f, 76), QStringLiteral("7650.00"));
            for (int page = 0; page < f.pgcMain->count(); ++page) {
                f.pgcMain->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit40_2016_pdf_strona%1").arg(page + 1));
            }
            typeInto(f, 68, QStringLiteral("100"), 69);
            EXPECT_EQ(at(f, 69), QStringLiteral("10149.50"));
            EXPECT_EQ(at(f, 76), QStringLiteral("7750.00"));
            typeInto(f, 65, QStringLiteral("abc"), 66);
            EXPECT_EQ(at(f, 65), QStringLiteral("0.00")) << "text typed into an amount";
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit40, 2016);
    }
    const int id = headerId();
    ASSERT_NE(id, 0);
    // The stored fields are numbered from 0, so the last of the 85 is number 84. These numbers are
    // not the P numbers: P68 is stored as field 72.
    EXPECT_EQ(values(id), 85) << "one row per field of the list";
    EXPECT_EQ(stored(id, 72), QStringLiteral("100")) << "P68 is field 72";
    EXPECT_EQ(stored(id, 84), QStringLiteral("1471")) << "KOD_US last";
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 23);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 22);
    EXPECT_EQ(headerValue(id, "Stan").toString(), QStringLiteral("niewysłana"));
    EXPECT_EQ(headerValue(id, "Nazwa").toString(), QStringLiteral("Deklaracja PIT - 40"));
    EXPECT_EQ(headerValue(id, "ImieNazwisko").toString(), QStringLiteral("Kowalski Jan"));

    // The employee already has his PIT-40: it opens, uncomputed; the picker
    // cancelled makes nothing.
    {
        test::ModalDriver modal;
        expectPicker(modal, emp);
        modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
            // The typed 100 is still there, so the amounts came from the stored rows; a
            // recalculation would have reset it, as the btnPrzelicz test shows for P63.
            EXPECT_EQ(at(f, 68), QStringLiteral("100.00"));
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit40, 2016);
        // No editor is queued after this picker, because closing it has to end the call without
        // one. The header count below confirms that no second declaration was made.
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& picker) { picker.btnZamknij->click(); });
        OpenNewDeclaration(typPit40, 2016);
    }
    EXPECT_EQ(headers(), 1);
}

TEST_F(Pit40PdfEditorTest, ForAGivenEmployeeRecalculatingClearsTheUsersAmounts)
{
    test::ModalDriver modal;
    modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
        EXPECT_EQ(BrowseKind, bkPity_40_Browse);
        typeInto(f, 63, QStringLiteral("500"), 64);
        // 34665 - 500 shows that the typed deduction had reached the base before btnPrzelicz
        // discards it.
        EXPECT_EQ(at(f, 66), QStringLiteral("34165.00"));
        // Set straight into the dataset, past the edit control and the field rules. Recalculating
        // has to empty this text field too, and not just put the amounts back.
        f.memDeklaracja.fieldByName(QStringLiteral("P12")).setAsString(QStringLiteral("Paszport"));
        f.btnPrzelicz->click();
        EXPECT_EQ(at(f, 63), QStringLiteral("0.00"));
        EXPECT_EQ(at(f, 66), QStringLiteral("34665.00"));
        EXPECT_EQ(at(f, "P12"), QString());
        f.btnOK->click();
    });
    // The employee is given here, so no picker is queued and the editor is the first dialog to
    // open.
    OpenNewDeclarationForEmployee(typPit40, 2016, emp);
    EXPECT_EQ(values(headerId()), 85);
}

TEST_F(Pit40PdfEditorTest, Version22IsConvertedAndStoredWhenOpened)
{
    const int id = pit40Header(22);
    value(id, 1, 0, QStringLiteral("123-456-32-18"));
    value(id, 6, 40, QStringLiteral("1"));
    value(id, 28, 40, QStringLiteral("3"));
    value(id, 29, 10, QStringLiteral("1234,5"));
    // OpenDeclarationForEdit takes no id and works on the header the register stands on, so the
    // register must be placed there first.
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
        EXPECT_EQ(at(f, "P1"), QStringLiteral("1234563218"));
        EXPECT_EQ(at(f, "P6_1"), QStringLiteral("True"));
        EXPECT_EQ(at(f, "P28_3"), QStringLiteral("True"));
        EXPECT_EQ(at(f, 29), QStringLiteral("1234.50"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit40, 2016);
    // Opening by itself converts and writes back: Ver moves from 22 to 23 and the four stored rows
    // become 85, although the editor was left through btnAnuluj. Wersja reads 22, the number of
    // the form and not of the data.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 23) << "stored although cancelled";
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 22);
    EXPECT_EQ(values(id), 85);
}

// Without the year's scale row the declaration is computed on the first row,
// after the warning; an employee whose card is gone gets a message and his
// stored declaration stays as it was.
TEST_F(Pit40PdfEditorTest, AYearWithoutItsScaleWarnsAndAGoneCardChangesNothing)
{
    // The remaining row keeps its brackets and changes just its year, so the tax is the same
    // 10049.50 as with a row for 2016, and the warning is what differs.
    session->execSql(QStringLiteral("DELETE FROM \"d0014Y&D\" WHERE ROK <> 2016"), {}, dictionary);
    session->execSql(QStringLiteral("UPDATE \"d0014Y&D\" SET ROK = 2015"), {}, dictionary);
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Brak skali podatkowej na rok 2016"));
        test::ModalDriver modal;
        modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
            EXPECT_EQ(at(f, 67), QStringLiteral("10049.50"));
            f.btnOK->click();
        });
        OpenNewDeclarationForEmployee(typPit40, 2016, emp);
    }
    const int id = headerId();
    ASSERT_NE(id, 0);
    // The cards are deleted after the declaration has been stored. It can therefore still be
    // opened from its own rows, and the lack of the card shows when btnPrzelicz needs it.
    session->execSql(QStringLiteral("DELETE FROM \"f0003Y&D\""), {}, firm);
    standOnHeader(id);
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("nie ma w kartotece"));
        test::ModalDriver modal;
        modal.expect<TfrmEdPIT40_2016>([&](TfrmEdPIT40_2016& f) {
            f.btnPrzelicz->click();
            // The message must have come during the click. The amounts below then show that the
            // record was not emptied before the card was found missing.
            EXPECT_EQ(messages.pending(), 0);
            EXPECT_EQ(at(f, 29), QStringLiteral("36000.00"));
            EXPECT_EQ(at(f, 68), QStringLiteral("0.00"));
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit40, 2016);
    }
    // The database keeps the bare number, 36000; the two decimals seen in the editor checks are
    // added by shown().
    EXPECT_EQ(stored(id, 33), QStringLiteral("36000")) << "P29 is field 33";
}
