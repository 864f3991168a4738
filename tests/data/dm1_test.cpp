/*
 * Runs the data module TDM1 against a test firm's database and checks what its tables, queries,
 * captions and firm change yield. A test first puts rows in, then calls createCatalogue(), which
 * opens the tables, and then reads the datasets. The module takes its working year, month,
 * department, user and firm folder from globals such as A_Rok, A_Dzial and FirmDbPath. A test that
 * changes the year, month, department, user or allowance filter has to refresh the table before
 * the new rows show. ChangeOfFirmTest adds a second firm to switch to, while RounderTest needs no
 * database and rounds an in-memory dataset.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "platform/db/memorydataset.h"
#include "platform/db/schema.h"
#include "tests/data/dm1_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

using dm1test::CatalogueTest;

TEST_F(CatalogueTest, CreationOpensEveryTableOnItsFolderAndLeavesTheQueriesClosed)
{
    // Emptied so that the comparison with the firm's folder below can hold only if DM1Create()
    // sets the path itself from the current firm.
    FirmDbPath.clear();
    TDM1& dm = createCatalogue();

    EXPECT_FALSE(FirmOpenFailed);
    EXPECT_EQ(canonical(FirmDbPath), canonical(firm));

    // Three places are told apart: the admin folder for the firm list, the shared dictionary
    // folder, and the folder of the current firm. A table opened on the wrong one could still be
    // active, so the folder is checked as well as the state.
    const struct {
        db::Dataset* dataset;
        QString folder;
    } opened[] = {
        {dm.tblFirm2, AdminDataPath},
        {dm.tblUser, dictionary},
        {dm.tblBank1, dictionary},
        {dm.tblZus, dictionary},
        {dm.tblUs1, dictionary},
        {dm.tblSkladkiZUS, dictionary},
        {dm.tblKosztyUzysku, dictionary},
        {dm.tblStale, dictionary},
        {dm.tblWynagrodzenia, dictionary},
        {dm.tblWynagrodzenia2, dictionary},
        {dm.tblStopyPod, dictionary},
        {dm.tblNieobecnosci, dictionary},
        {dm.tblWymiarPracy, dictionary},
        {dm.tblKalenPersonWzor, dictionary},
        {dm.tblKalendarzWzory, dictionary},
        {dm.tblZasilki, dictionary},
        {dm.tblWalorcjaPodstZChorobowego, dictionary},
        {dm.tblPodstawyZUS, dictionary},
        {dm.tblRokFirm, firm},
        {dm.tblDzial, firm},
        {dm.tblPerson, firm},
        {dm.tblZlecenia, firm},
        {dm.tblEtaty, firm},
        {dm.tblUmowy, firm},
        {dm.tblUmowyPerson, firm},
        {dm.tblPersonUmowy, firm},
        {dm.tblKalendarzOpis, firm},
        {dm.tblKalendarzPeroson, firm},
        {dm.tblListy, firm},
        {dm.tblPityNag, firm},
        {dm.tblKosztyByPerson, firm},
        {dm.tblListyPotrDodat, firm},
    };
    for (const auto& c : opened) {
        SCOPED_TRACE(c.dataset->name().toStdString());
        EXPECT_TRUE(c.dataset->isActive());
        EXPECT_EQ(canonical(c.dataset->folder()), canonical(c.folder));
    }
    // Pointers are compared, so the module must use the very session objects the fixture made, not
    // others of the same name. The firm list goes through one session and the employees through
    // the other.
    EXPECT_EQ(dm.tblFirm2->session(), ya.get());
    EXPECT_EQ(dm.tblPerson->session(), yd.get());
    EXPECT_EQ(dm.tblFirm2->fieldByName(QStringLiteral("ID")).asInteger(), firmId);

    // These depend on parameters, macros or a folder given later, or are opened when a screen or
    // report needs them, so creation must leave them inactive.
    for (db::Dataset* closed : std::initializer_list<db::Dataset*>{dm.qryListy, dm.qrySwiadPr,
             dm.qryWypow, dm.qryRozw, dm.qryKrewni, dm.qryFUmowy, dm.rqrZestUmow, dm.qryTest,
             dm.tblPersonWypow, dm.tblPersonRozw, dm.tblPersonSwiad, dm.tblPersonKrewni,
             dm.tblPersonSwiad2003, dm.tblRaportyTopic, dm.tblRepElementy}) {
        SCOPED_TRACE(closed->name().toStdString());
        EXPECT_FALSE(closed->isActive());
    }
    // The text is compared line by line, so the trailing space of the first line and the empty
    // second line are part of what is expected.
    EXPECT_EQ(dm.qryListy->sql(),
        (QStringList{QStringLiteral("select * from \"F0012y&d.db\" "), QString(),
            QStringLiteral("order by Rok, Miesiac")}));
    EXPECT_EQ(canonical(dm.qryListy->folder()), canonical(firm));
    // Mode 1 hides archived employees, as the cases of EmployeeFilterByModeAndDepartment show, so
    // this is what the employee browser starts with.
    EXPECT_EQ(dm.PersonFilterMode, 1);
    // The queries left closed open for their users on the firm folder.
    dm.qryListy->open();
    EXPECT_EQ(dm.qryListy->recordCount(), 0);
    dm.qryFUmowy->open();
    EXPECT_EQ(canonical(dm.qryFUmowy->folder()), canonical(firm));
}

// The fixture sets FirmOpenFailed to false, so finding it true proves that DM1Create() raised the
// flag and did not clear it on the way out through the exception.
TEST_F(CatalogueTest, CreationFailureLeavesFirmOpenFailedSet)
{
    AdminDataPath = inst.root() + QStringLiteral("/NIE_MA");
    // The module is built outside EXPECT_THROW so that only an exception from DM1Create() counts,
    // not one from the constructor. It stays in `catalogue`, whose owner destroys it after the
    // test.
    catalogue = std::make_unique<TDM1>();
    DM1 = catalogue.get();
    EXPECT_THROW(DM1->DM1Create(), db::DatabaseError);
    EXPECT_TRUE(FirmOpenFailed);
}

// An empty tax scale gets one row when A_Rok is 1999, 2000 or 2001. The years 1998 and 2002 stand
// just outside that range and must leave the table empty. For A_Rok = 2000 the row holds rates 19,
// 30 and 40 with thresholds 32736 and 65472.
TEST_F(CatalogueTest, EmptyTaxScaleIsSeededForTheWorkingYearsOf1999To2001)
{
    const struct {
        int year;
        double threshold1;
        double threshold2;
    } cases[] = {
        {1999, 29624, 59248},
        {2000, 32736, 65472},
        {2001, 37024, 74048},
        {2002, 0, 0},
        {1998, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // The previous pass may have left a seeded row. As seeding happens only in an empty table,
        // the next year would get no row of its own without this.
        yd->execSql(QStringLiteral("DELETE FROM \"d0014Y&D\""), {}, dictionary);
        A_Rok = c.year;
        // Each pass replaces the module of the pass before, so the references to it and to its
        // table have to be taken anew inside the loop.
        TDM1& dm = createCatalogue();
        db::Dataset& scale = *dm.tblStopyPod;
        // A threshold of 0 marks a year for which no row may be added; there is then no record
        // whose fields could be read.
        if (c.threshold1 == 0) {
            EXPECT_EQ(scale.recordCount(), 0);
            continue;
        }
        ASSERT_EQ(scale.recordCount(), 1);
        // The cursor already stands on the new row after creation, so the fields below are read
        // without a call of first().
        EXPECT_EQ(scale.recNo(), 1);
        auto value = [&](const char* name) { return scale.fieldByName(name).asFloat(); };
        EXPECT_EQ(scale.fieldByName("Rok").asInteger(), c.year);
        EXPECT_EQ(value("Proc_1"), 19);
        EXPECT_EQ(value("Stopa_1"), c.threshold1);
        EXPECT_EQ(value("Proc_2"), 30);
        EXPECT_EQ(value("Stopa_2"), c.threshold2);
        EXPECT_EQ(value("Proc_3"), 40);
        EXPECT_EQ(value("Stopa_3"), 100000000000.0);
        // The unused fourth bracket must stay null, which is different from a rate of 0.
        EXPECT_TRUE(scale.fieldByName("Proc_4").isNull());
    }
}

// A single row is enough to stop the seeding, even when it belongs to another year: A_Rok is 2000,
// one of the seeded years, yet the 2005 row stays alone.
TEST_F(CatalogueTest, TaxScaleWithRowsIsNotSeeded)
{
    addDictionaryRow(QStringLiteral("d0014Y&D"), {{"Rok", 2005}, {"Proc_1", 18}});
    A_Rok = 2000;
    TDM1& dm = createCatalogue();
    ASSERT_EQ(dm.tblStopyPod->recordCount(), 1);
    EXPECT_EQ(dm.tblStopyPod->fieldByName("Rok").asInteger(), 2005);
}

// Every record filter is evaluated by the database and must let through
// exactly what the row-by-row test of the filter language does.
void expectSameRowsWithoutPushDown(db::TableDataset& dataset, const QString& field)
{
    // Expects an open dataset with push-down on. The texts come in row order, so a difference in
    // order fails as well as a missing or extra row.
    const QStringList pushed = CatalogueTest::column(dataset, field);
    dataset.setFilterPushDown(false);
    // The switch alone does not fetch anything; the refresh reads the rows again with the filter
    // now tested row by row.
    dataset.refresh();
    EXPECT_EQ(CatalogueTest::column(dataset, field), pushed) << dataset.filter().toStdString();
    // Push-down goes back on and the rows are read once more, so that a caller looping over cases
    // starts the next one in the usual state.
    dataset.setFilterPushDown(true);
    dataset.refresh();
}

// Department 1 stands for all departments; another number keeps that department's employees. The
// modes choose by flags: 1 not archived, 2 archived, 3 employment contract, 4 civil-law contract,
// 5 and 6 those two contracts among the not archived, 7 and 8 among the archived. Modes 0 and 9
// filter by department alone.
TEST_F(CatalogueTest, EmployeeFilterByModeAndDepartment)
{
    // Name, department, archived, employment contract, civil-law contract;
    // a null flag counts as false.
    const struct {
        const char* name;
        int dzial;
        QVariant archiwum, etat, zlecenie;
    } people[] = {
        {"A_d1", 1, false, true, false},
        {"B_d3", 3, false, true, false},
        {"C_d3_arch", 3, true, true, false},
        {"D_d3_zlec", 3, QVariant(), false, true},
        {"E_d2_arch_zlec", 2, true, QVariant(), true},
    };
    for (const auto& p : people)
        addEmployee({.nazwisko = p.name,
            .dzial = p.dzial,
            .more = {{"Archiwum", p.archiwum}, {"Etat", p.etat}, {"Zlecenie", p.zlecenie}}});
    TDM1& dm = createCatalogue();

    // For department 3 in mode 1, the candidates are B, C and D. C is archived and drops out,
    // while D has a null archive flag, which counts as not archived, so B and D remain. Department
    // 4 has no employees and gives an empty list.
    const struct {
        int dzial;
        int mode;
        QStringList expected;
    } cases[] = {
        {1, 1, {"A_d1", "B_d3", "D_d3_zlec"}},
        {3, 1, {"B_d3", "D_d3_zlec"}},
        {1, 0, {"A_d1", "B_d3", "C_d3_arch", "D_d3_zlec", "E_d2_arch_zlec"}},
        {1, 9, {"A_d1", "B_d3", "C_d3_arch", "D_d3_zlec", "E_d2_arch_zlec"}},
        {1, 2, {"C_d3_arch", "E_d2_arch_zlec"}},
        {1, 3, {"A_d1", "B_d3", "C_d3_arch"}},
        {1, 4, {"D_d3_zlec", "E_d2_arch_zlec"}},
        {3, 5, {"B_d3"}},
        {1, 6, {"D_d3_zlec"}},
        {1, 7, {"C_d3_arch"}},
        {1, 8, {"E_d2_arch_zlec"}},
        {2, 4, {"E_d2_arch_zlec"}},
        {4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("dział %1 tryb %2").arg(c.dzial).arg(c.mode).toStdString());
        A_Dzial = c.dzial;
        dm.PersonFilterMode = c.mode;
        // The mode and the department are read when the filter is evaluated, so the refresh must
        // come after both have been set.
        dm.tblPerson->refresh();
        EXPECT_EQ(column(*dm.tblPerson, "Nazwisko"), c.expected);
        expectSameRowsWithoutPushDown(*dm.tblPerson, "Nazwisko");
    }
}

// The filter combines year, month and department, and the rows are laid out so that each part
// matters: the same month in two departments, another month in the same year, and the same month
// in another year.
TEST_F(CatalogueTest, MonthFiltersLetThroughTheWorkingMonthAndDepartmentOnly)
{
    addPayrollRow("marzec_d1", 2004, 3, 1);
    addPayrollRow("marzec_d2", 2004, 3, 2);
    addPayrollRow("kwiecien_d2", 2004, 4, 2);
    addPayrollRow("marzec_2005", 2005, 3, 2);
    for (const char* name : {"zl_marzec_d1", "zl_marzec_d2"})
        addFirmRow(QStringLiteral("FZlec"),
            {{"ImieNazwisko", name}, {"Rok", 2004}, {"Miesiac", 3},
                {"Dzial", QString(name).endsWith("d1") ? 1 : 2}});
    addFirmRow(QStringLiteral("FZlec"),
        {{"ImieNazwisko", "zl_maj"}, {"Rok", 2004}, {"Miesiac", 5}, {"Dzial", 2}});
    TDM1& dm = createCatalogue();

    // Nothing has been changed yet, so the fixture's working month, March 2004, and department 1
    // apply. Department 1 lets both March rows through.
    EXPECT_EQ(column(*dm.tblEtaty, "ImieNazwisko"), (QStringList{"marzec_d1", "marzec_d2"}));
    EXPECT_EQ(
        column(*dm.tblZlecenia, "ImieNazwisko"), (QStringList{"zl_marzec_d1", "zl_marzec_d2"}));

    // For April 2004 with department 1 the row of department 2 shows, since 1 means all. With
    // department 3 the same month is empty. March 2005 gives only the 2005 row, so the month
    // number alone does not decide.
    const struct {
        int rok, miesiac, dzial;
        QStringList etaty;
    } cases[] = {
        {2004, 3, 2, {"marzec_d2"}},
        {2004, 4, 1, {"kwiecien_d2"}},
        {2004, 4, 3, {}},
        {2005, 3, 1, {"marzec_2005"}},
        {2004, 5, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1-%2 dział %3").arg(c.rok).arg(c.miesiac).arg(c.dzial).toStdString());
        A_Rok = c.rok;
        A_Miesiac = c.miesiac;
        A_Dzial = c.dzial;
        dm.tblEtaty->refresh();
        EXPECT_EQ(column(*dm.tblEtaty, "ImieNazwisko"), c.etaty);
        expectSameRowsWithoutPushDown(*dm.tblEtaty, "ImieNazwisko");
    }
    // The civil-law contracts follow the same three globals as the payroll rows. In May 2004 there
    // is one row, in department 2, so both March rows must be gone after the refresh.
    A_Rok = 2004;
    A_Miesiac = 5;
    A_Dzial = 2;
    dm.tblZlecenia->refresh();
    EXPECT_EQ(column(*dm.tblZlecenia, "ImieNazwisko"), QStringList{"zl_maj"});
}

TEST_F(CatalogueTest, PayrollRowSumsAreExactMoneySums)
{
    addPayrollRow("Kowalski", 2004, 3, 1,
        {{"Wyplata", 1234.565}, {"DodatDowyplaty1", 0.0001}, {"PrzelewWyplaty", 0.1},
            {"DodatPrzelew1", 0.2}});
    addPayrollRow("Nowak", 2004, 3, 1, {{"Wyplata", 10.0}});
    TDM1& dm = createCatalogue();
    ASSERT_EQ(dm.tblEtaty->recordCount(), 2);
    dm.tblEtaty->first();
    // The payment sum takes in the payment and its addition but not the transfers, which have a
    // sum of their own below.
    EXPECT_EQ(dm.tblEtaty->fieldByName("SumaWyplaty_calc").asCurrency(),
        sys::Currency::fromRaw(12345651));
    EXPECT_EQ(
        dm.tblEtaty->fieldByName("SumaPrzelewow_calc").asCurrency(), sys::Currency::fromRaw(3000));
    dm.tblEtaty->next();
    // Amounts without a value count as 0.
    EXPECT_EQ(
        dm.tblEtaty->fieldByName("SumaWyplaty_calc").asCurrency(), sys::Currency::fromInt(10));
    EXPECT_EQ(dm.tblEtaty->fieldByName("SumaPrzelewow_calc").asCurrency(), sys::Currency());
}

// Puts rows for several dictionary tables in at once, then changes one global at a time and
// refreshes the table that reads it. Most steps build on the values left by the step before, so
// moving one can change the rows expected later.
TEST_F(CatalogueTest, DictionaryFiltersFollowTheirGlobals)
{
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"NazwaListy", "L2004"}, {"Rok", 2004}, {"Miesiac", 1},
            {"DataWystawienia", "2004-01-31"}});
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"NazwaListy", "L2005"}, {"Rok", 2005}, {"Miesiac", 1},
            {"DataWystawienia", "2005-01-31"}});
    for (int id : {1, 7})
        addDictionaryRow(QStringLiteral("d0016Y&D"), {{"ID", id}});
    // Three kinds, one row each, so the list of kinds shown says exactly what the allowance filter
    // let through.
    for (const auto& [typ, kwota] : {std::pair{1, 10.0}, {2, 20.0}, {3, 30.0}})
        addDictionaryRow(QStringLiteral("d0025Y&D"),
            {{"TypZasilku", typ}, {"DataOd", "2004-01-01"}, {"KWOTA", kwota}});
    // Of the reasons only the visible ones are listed.
    yd->execSql(QStringLiteral("UPDATE \"d0009Y&D\" SET Visible = 0 WHERE Typ_Nieobecnosci > 1"),
        {}, dictionary);
    addDictionaryRow(QStringLiteral("d0009Y&D"),
        {{"Typ_Nieobecnosci", 1001}, {"NazwaEdycyjna", "widoczna"}, {"Visible", 1}});
    addDictionaryRow(QStringLiteral("d0009Y&D"),
        {{"Typ_Nieobecnosci", 1002}, {"NazwaEdycyjna", "ukryta"}, {"Visible", 0}});
    // The amounts of a date: the 28th of the month is the first day left out.
    for (const char* data : {"2004-03-27", "2004-03-28", "2004-02-10"})
        addDictionaryRow(QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Data", data}});
    // A row without a date. It is expected in each month tried below, as a null date is not held
    // back by the date limit.
    addDictionaryRow(QStringLiteral("d0019Y&D"), {{"Rok", 2004}, {"Kwota", 1.0}});
    // Calendar patterns: the first day of each pattern of the working year.
    for (const char* timeIn : {"2004-01-01 00:00:00.000", "2004-01-01 23:59:59.999",
             "2004-01-02 00:00:00.000", "2003-01-01 08:00:00.000"})
        addDictionaryRow(QStringLiteral("d0005Y&D"), {{"IDPracownika", 1}, {"TimeIn", timeIn}});
    addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2004}});
    Key_Uzytkownik = 7;
    // Set to a value other than the starting one, so that the 0 expected after creation can only
    // come from the module resetting it.
    TypZasilkuFilter = 5;
    TDM1& dm = createCatalogue();

    // The working year is still 2004, so the list of 2005 stays out although its month is the
    // same.
    EXPECT_EQ(column(*dm.tblListy, "NazwaListy"), QStringList{"L2004"});
    EXPECT_EQ(column(*dm.tblUser, "ID"), QStringList{"7"});
    // Creation starts the allowance filter at kind 1.
    EXPECT_EQ(TypZasilkuFilter, 0);
    EXPECT_EQ(column(*dm.tblZasilki, "TypZasilku"), QStringList{"1"});
    // The first name is a reason already in the dictionary with a type not above 1, which the
    // UPDATE left visible. The second is the added visible row; the added hidden one must not
    // appear.
    EXPECT_EQ(column(*dm.tblNieobecnosci, "NazwaEdycyjna"),
        (QStringList{"Choroba - wynagrodzenie chorobowe 80%", "widoczna"}));
    // With March 2004 as the working month the limit is 28 March: the 27th passes and the 28th
    // does not. There is no lower limit, so 10 February passes too, followed by the row without a
    // date.
    EXPECT_EQ(
        column(*dm.tblWynagrodzenia, "Data"), (QStringList{"2004-03-27", "2004-02-10", QString()}));
    // The filter of the calendar patterns is prepared but switched off at creation, so the four
    // rows show, those of other days included.
    EXPECT_FALSE(dm.tblKalenPersonWzor->filtered());
    EXPECT_EQ(dm.tblKalenPersonWzor->recordCount(), 4);

    // Filter values 0, 1 and 2 show kinds 1, 2 and 3, always one more than the value. A value
    // beyond that, here 3 and 255, shows the three kinds together.
    const struct {
        quint8 filter;
        QStringList kinds;
    } allowances[] = {{1, {"2"}}, {2, {"3"}}, {3, {"1", "2", "3"}}, {255, {"1", "2", "3"}}};
    for (const auto& c : allowances) {
        SCOPED_TRACE(int(c.filter));
        TypZasilkuFilter = c.filter;
        dm.tblZasilki->refresh();
        EXPECT_EQ(column(*dm.tblZasilki, "TypZasilku"), c.kinds);
    }

    A_Rok = 2005;
    dm.tblListy->refresh();
    EXPECT_EQ(column(*dm.tblListy, "NazwaListy"), QStringList{"L2005"});
    Key_Uzytkownik = 1;
    dm.tblUser->refresh();
    EXPECT_EQ(column(*dm.tblUser, "ID"), QStringList{"1"});

    // The year goes back to 2004 because the limit for the amounts is made from both year and
    // month. For February it is 28 February 2004, which leaves out both March dates.
    A_Rok = 2004;
    A_Miesiac = 2;
    dm.tblWynagrodzenia->refresh();
    EXPECT_EQ(column(*dm.tblWynagrodzenia, "Data"), (QStringList{"2004-02-10", QString()}));
    // A month that makes no date lets every row through.
    A_Miesiac = 13;
    dm.tblWynagrodzenia->refresh();
    EXPECT_EQ(dm.tblWynagrodzenia->recordCount(), 4);
    // A valid month again, so that the comparison below meets a filter that really leaves a row
    // out and also has a null date to decide on.
    A_Miesiac = 3;
    dm.tblWynagrodzenia->refresh();
    expectSameRowsWithoutPushDown(*dm.tblWynagrodzenia, "Data");

    // Switching the filter on takes effect without a refresh. Of the four rows the two on 1
    // January 2004 remain, from its first to its last millisecond; midnight of 2 January is
    // already outside.
    dm.tblKalenPersonWzor->setFiltered(true);
    EXPECT_EQ(column(*dm.tblKalenPersonWzor, "TimeIn"),
        (QStringList{"2004-01-01T00:00:00.000", "2004-01-01T23:59:59.999"}));
    expectSameRowsWithoutPushDown(*dm.tblKalenPersonWzor, "TimeIn");
}

// The rows surround the range from 15 January to 10 February 2004: inside it, ending exactly at
// its last midnight, later on its last day, before it, a year after it, and inside it but for
// another person.
TEST_F(CatalogueTest, CalendarFilterComparesDates)
{
    const struct {
        int person;
        const char* in;
        const char* out;
    } days[] = {
        {5, "2004-01-20 08:00:00.000", "2004-01-20 16:00:00.000"},
        {5, "2004-02-09 00:00:00.000", "2004-02-10 00:00:00.000"},
        {5, "2004-02-10 08:00:00.000", "2004-02-10 16:00:00.000"},
        {5, "2003-12-31 08:00:00.000", "2003-12-31 16:00:00.000"},
        {5, "2005-01-16 08:00:00.000", "2005-01-16 16:00:00.000"},
        {6, "2004-01-20 08:00:00.000", "2004-01-20 16:00:00.000"},
    };
    for (const auto& d : days)
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{"IDPracownika", d.person}, {"TimeIn", d.in}, {"TimeOut", d.out}});
    TDM1& dm = createCatalogue();
    // The person and the range must be set before FilterPersonCalendar(), which writes their
    // values into the filter text at the moment of the call.
    dm.CalendarPersonId = 5;
    dm.CalendarFrom = QDateTime(QDate(2004, 1, 15), QTime(10, 30));
    dm.CalendarTo = QDateTime(QDate(2004, 2, 10), QTime(12, 0));
    dm.FilterPersonCalendar();
    // The call prepares the text only. The table shows its rows unfiltered until the caller
    // switches the filter on.
    EXPECT_FALSE(dm.tblKalendarzPeroson->filtered());
    // The times 10:30 and 12:00 given above do not appear in the text: only the date parts are
    // used.
    EXPECT_EQ(dm.tblKalendarzPeroson->filter(),
        QStringLiteral("(IDPracownika = 5 ) and (TimeIn >= DATE '2004-01-15' ) and (TimeOut <= "
                       "DATE '2004-02-10')"));

    dm.tblKalendarzPeroson->setFiltered(true);
    // The range ends at the midnight that begins its last day.
    EXPECT_EQ(column(*dm.tblKalendarzPeroson, "TimeIn"),
        (QStringList{"2004-01-20T08:00:00.000", "2004-02-09T00:00:00.000"}));
    // The row ending at 2004-02-10 00:00 equals the upper limit, so both ways of evaluating the
    // filter must treat a bare date as midnight.
    expectSameRowsWithoutPushDown(*dm.tblKalendarzPeroson, "TimeIn");
}

// The type letter chooses between deductions and additions, and the number on the list is the
// index in the array. Rows with "p" and "P" both land in DeductionNames, so the letter's case does
// not matter.
TEST_F(CatalogueTest, ListItemNamesComeFromTheItemsTable)
{
    const QString items = QStringLiteral("f0013Y&D");
    addFirmRow(items, {{"TypDanych", "p"}, {"NumerNaLiscie", 1}, {"EDITName", "Komornik"}});
    addFirmRow(items, {{"TypDanych", "P"}, {"NumerNaLiscie", 10}, {"EDITName", "Pożyczka"}});
    addFirmRow(items, {{"TypDanych", "D"}, {"NumerNaLiscie", 2}, {"EDITName", "Premia"}});
    // A name left from an earlier load. No row has number 5, so it must be emptied at creation and
    // not survive into the new list.
    DeductionNames[5] = QStringLiteral("stara nazwa");
    TDM1& dm = createCatalogue();

    EXPECT_EQ(DeductionNames[1], QStringLiteral("Komornik"));
    EXPECT_EQ(DeductionNames[10], QStringLiteral("Pożyczka"));
    EXPECT_EQ(DeductionNames[5], QString());
    EXPECT_EQ(AdditionNames[2], QStringLiteral("Premia"));
    // Deduction 1 has a name but addition 1 has none, which shows that the two arrays are filled
    // separately.
    EXPECT_EQ(AdditionNames[1], QString());

    // An error ends the load silently and leaves the names as they were.
    dm.tblListyPotrDodat->close();
    EXPECT_NO_THROW(dm.LoadListItemNames());
    // Closing the table makes the load fail before it empties the arrays, so the name read earlier
    // is still there.
    EXPECT_EQ(DeductionNames[1], QStringLiteral("Komornik"));
}

// Stored codes are shown as words by the module's fields. A relation code it does not know, here
// 7, shows as the bare number, and a null code shows as an empty text.
TEST_F(CatalogueTest, DisplayTexts)
{
    const struct {
        QVariant code;
        QString text;
    } relations[] = {
        {0, "00 - obcy"},
        {1, "01 - małżonek"},
        {11, "11 - dziecko własne"},
        {21, "21 - wnuk"},
        {30, "30 - matka"},
        {31, "31 - ojciec"},
        {32, "32 - macocha"},
        {33, "33 - ojczym"},
        {40, "40 - babka"},
        {41, "41 - dziadek"},
        {50, "50 - osoby przysposab."},
        {60, "60 - inni krewni"},
        {7, "7"},
        {QVariant(), ""},
    };
    // Collected in the order of `relations`, so the same index gives a row's ID and the text
    // expected for it.
    QList<qint64> ids;
    for (const auto& r : relations)
        ids << addFirmRow(QStringLiteral("F0014Y&D"), {{"PRAC_ID", 1}, {"KOD_POKREW", r.code}});
    addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2004}});
    addDictionaryRow(QStringLiteral("DPodst"), {{"Rok", 2004}, {"Miesiac", 1}});
    addDictionaryRow(QStringLiteral("DPodst"), {{"Rok", 2004}, {"Miesiac", 12}});
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", 2004}, {"Miesiac", 1}, {"DataWystawienia", "2004-01-31"}, {"Zatwierdzona", 1}});
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", 2004}, {"Miesiac", 2}, {"DataWystawienia", "2004-02-28"}, {"Zatwierdzona", 0}});
    // No approval value is given here. The null shows as "NIE", the same as the 0 of the row
    // before.
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", 2004}, {"Miesiac", 3}, {"DataWystawienia", "2004-03-31"}});
    TDM1& dm = createCatalogue();

    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(relations[i].text.toStdString());
        // The query runs with the parameter it has when opened, so it is closed before the next ID
        // is set and opened again afterwards.
        dm.qryKrewni->close();
        dm.qryKrewni->setParam(QStringLiteral("Krewni"), ids[i]);
        dm.qryKrewni->open();
        EXPECT_EQ(dm.qryKrewni->fieldByName("KOD_POKREW").displayText(), relations[i].text);
    }

    // Reads displayText(), since the wording under test is produced there and not in the stored
    // value. Moves the cursor to the end of the dataset.
    auto texts = [](db::Dataset& dataset, const char* field) {
        QStringList values;
        for (dataset.first(); !dataset.eof(); dataset.next())
            values << dataset.fieldByName(field).displayText();
        return values;
    };
    EXPECT_EQ(texts(*dm.tblPodstawyZUS, "Miesiac"), (QStringList{"Styczeń", "Grudzień"}));
    EXPECT_EQ(texts(*dm.tblListy, "Zatwierdzona"), (QStringList{"TAK", "NIE", "NIE"}));
    dm.qryListy->open();
    EXPECT_EQ(texts(*dm.qryListy, "Zatwierdzona"), (QStringList{"TAK", "NIE", "NIE"}));
}

// The three queries build names and lists of reasons from several columns. Parts are joined with a
// comma and a space, and empty parts after the first are skipped: n1 and n3 with nothing between
// them give "n1, n3".
TEST_F(CatalogueTest, DocumentQueriesComposeTheirTextsAndWriteThroughTheirUpdates)
{
    // No first name is given, so the "Jan" in the texts below is the default of addEmployee().
    const qint64 person = addEmployee({.nazwisko = "Kowalski",
        .more = {{"ImieDrugie", "Maria"}, {"ImieOjca", "Adam"}, {"ImieMatki", "Ewa"}}});
    // The work certificate names this row in UMOWA_ID. The working time and the contract date it
    // shows later are stored here and not in the certificate.
    const qint64 contract = addFirmRow(QStringLiteral("f0009Y&D"),
        {{"IDPracownika", person}, {"WymiarPracy", "pełny etat"},
            {"DataZawarciaUmowy", "2004-01-02"}});
    addFirmRow(QStringLiteral("F0015Y&D"),
        {{"PRAC_ID", person}, {"UMOWA_ID", contract}, {"DATA_WYSTAW", "2004-03-01"},
            {"PRACA_SZCZEG_1", "s1"}, {"DODAT_WYKORZ_1", "d1"}, {"DODAT_WYKORZ_2", "d2"},
            {"NIESKLADKOWE_1", "n1"}, {"NIESKLADKOWE_3", "n3"}, {"INF_UZUP_2", "u2"}});
    addFirmRow(QStringLiteral("F0017Y&D"),
        {{"PRAC_ID", person}, {"DATA_WYSTAW", "2004-03-01"}, {"PRZYCZYNA_1", "p1"},
            {"PRZYCZYNA_2", "p2"}, {"NOWE_WARUNKI_1", "w1"}, {"UPLYW_WYPOW", "2004-12-31"}});
    addFirmRow(QStringLiteral("F0017Y&D"), {{"PRAC_ID", person}, {"DATA_WYSTAW", "2004-04-01"}});
    addFirmRow(QStringLiteral("F0016Y&D"),
        {{"PRAC_ID", person}, {"DATA_WYST", "2004-03-01"}, {"PRZYCZ_1", "r1"}, {"PRZYCZ_3", "r3"}});
    TDM1& dm = createCatalogue();
    createMonthModules();

    dm.qrySwiadPr->open();
    auto text = [](db::Dataset& d, const char* name) { return d.fieldByName(name).asString(); };
    EXPECT_EQ(text(*dm.qrySwiadPr, "IMIE_NAZW"), QStringLiteral("Jan Maria Kowalski"));
    EXPECT_EQ(text(*dm.qrySwiadPr, "IMIONA_RODZ"), QStringLiteral("Adam, Ewa"));
    EXPECT_EQ(text(*dm.qrySwiadPr, "SZCZEG"), QStringLiteral("s1"));
    EXPECT_EQ(text(*dm.qrySwiadPr, "DODAT"), QStringLiteral("d1, d2"));
    EXPECT_EQ(text(*dm.qrySwiadPr, "NIESKL"), QStringLiteral("n1, n3"));
    // The first part stands even when empty.
    EXPECT_EQ(text(*dm.qrySwiadPr, "UZUP"), QStringLiteral(", u2"));
    EXPECT_EQ(text(*dm.qrySwiadPr, "WYMIAR_PRACY"), QStringLiteral("pełny etat"));
    EXPECT_EQ(dm.qrySwiadPr->fieldByName("UMOWA_DATA").asDate(), QDate(2004, 1, 2));

    dm.qryWypow->open();
    // The notice leaves out the second name "Maria", which the certificate includes.
    EXPECT_EQ(text(*dm.qryWypow, "IMIE_NAZW"), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(text(*dm.qryWypow, "PRZYCZ"), QStringLiteral("p1, p2"));
    EXPECT_EQ(text(*dm.qryWypow, "NOWE"), QStringLiteral("w1"));
    // The text is the day after the notice runs out, written day first. From 2004-12-31 it moves
    // into the next year and gives 01-01-2005.
    EXPECT_EQ(text(*dm.qryWypow, "WYPOW_NAST"), QStringLiteral("01-01-2005"));
    dm.qryWypow->next();
    // The second notice has no end date, so there is no following day and the text stays empty.
    EXPECT_EQ(text(*dm.qryWypow, "WYPOW_NAST"), QString());

    dm.qryRozw->open();
    EXPECT_EQ(text(*dm.qryRozw, "IMIE_NAZ"), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(text(*dm.qryRozw, "PRZYCZ"), QStringLiteral("r1, r3"));

    // Cached updates go to the table by the row's ID.
    dm.qryRozw->edit();
    dm.qryRozw->fieldByName("PRZYCZ_2").setAsString(QStringLiteral("r2"));
    dm.qryRozw->post();
    dm.qryRozw->append();
    dm.qryRozw->fieldByName("PRAC_ID").setAsInteger(person);
    dm.qryRozw->fieldByName("PRZYCZ_1").setAsString(QStringLiteral("nowa"));
    dm.qryRozw->post();
    // The edited and the appended row reach the table with this call. The SELECT below goes past
    // the query to the table itself to prove it.
    dm.qryRozw->applyUpdates();
    // Each row gives its second reason, or "-" when that is null, followed by its first. The
    // edited row gives "r2r1", the appended one, which has no second reason, "-nowa".
    EXPECT_EQ(yd->scalar("SELECT group_concat(coalesce(PRZYCZ_2, '-') || PRZYCZ_1, '|') FROM "
                         "\"F0016Y&D\" ORDER BY ID",
                    {}, firm)
                  .toString(),
        QStringLiteral("r2r1|-nowa"));
    // Of the two notices the first is removed. The count is taken from the table, so a deletion
    // held only in the cache would still give 2.
    dm.qryWypow->first();
    dm.qryWypow->deleteRecord();
    dm.qryWypow->applyUpdates();
    EXPECT_EQ(yd->scalar("SELECT COUNT(*) FROM \"F0017Y&D\"", {}, firm).toInt(), 1);
}

// A null archive flag counts as not archived, so Adamczyk is listed and only Archiwalny drops out.
// The rows go in unsorted, which makes the order by surname visible.
TEST_F(CatalogueTest, ContractQueriesListTheContractsOfEmployeesNotArchived)
{
    const struct {
        const char* nazwisko;
        QVariant archiwum;
        const char* okres;
    } people[] = {
        {"Żak", false, "na czas nieokreślony"},
        {"Adamczyk", QVariant(), "NA CZAS NIEOKREŚLONY"},
        {"Archiwalny", true, "na czas nieokreślony"},
        {"Łata", false, "na okres próbny"},
    };
    for (const auto& p : people) {
        const qint64 id = addEmployee({.nazwisko = p.nazwisko, .more = {{"Archiwum", p.archiwum}}});
        addFirmRow(QStringLiteral("f0009Y&D"),
            {{"IDPracownika", id}, {"CzasWykonywanejPracy", p.okres},
                {"DataZawarciaUmowy", "2004-01-02"}});
    }
    TDM1& dm = createCatalogue();

    dm.qryFUmowy->open();
    EXPECT_EQ(column(*dm.qryFUmowy, "NAZWISKO"), (QStringList{"Adamczyk", "Łata", "Żak"}));
    EXPECT_EQ(column(*dm.qryFUmowy, "DATA_ZAWARCIA").value(0), QStringLiteral("2004-01-02"));

    // This query gets its folder, its sort order as a macro and the contract period as a
    // parameter, and these must be in place before it is opened.
    dm.rqrZestUmow->setFolder(FirmDbPath);
    dm.rqrZestUmow->setMacro(QStringLiteral("sortowanie"), QStringLiteral("NAZWISKO DESC"));
    // The period is compared without regard to case, including the Polish letter Ś: the capitals
    // given here also match the lower-case text of Żak. Łata has another period and Archiwalny is
    // archived, so two rows remain.
    dm.rqrZestUmow->setParam(QStringLiteral("okres"), QStringLiteral("NA CZAS NIEOKREŚLONY"));
    dm.rqrZestUmow->open();
    EXPECT_EQ(column(*dm.rqrZestUmow, "NAZWISKO"), (QStringList{"Żak", "Adamczyk"}));
}

// Moving to a row or refreshing its table announces a caption for the row, and some tables take
// others along with them. The signals are connected after creation, so what the opening itself
// announced is not recorded.
TEST_F(CatalogueTest, RowChangesKeepTheBrowsersInStep)
{
    addEmployee({.nazwisko = "Abacki", .imiePierwsze = "Adam", .more = {{"ImieDrugie", "Piotr"}}});
    addEmployee({.nazwisko = "Babacki", .imiePierwsze = "Bartosz"});
    addDictionaryRow(
        QStringLiteral("d0001Y&D"), {{"Nazwa", "Bank Pierwszy"}, {"Oddzial", "O/Kraków"}});
    addFirmRow(QStringLiteral("FZlec"),
        {{"ImieNazwisko", "Jan Zleceniobiorca"}, {"Rok", 2004}, {"Miesiac", 3}, {"Dzial", 1}});
    addPayrollRow("Anna Etatowa", 2004, 3);
    for (int rok : {2003, 2004})
        addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", rok}});
    for (int rok : {2003, 2004}) {
        addDictionaryRow(QStringLiteral("d0013Y&D"), {{"Rok", rok}});
        addDictionaryRow(QStringLiteral("d0014Y&D"), {{"Rok", rok}});
    }
    TDM1& dm = createCatalogue();

    QString bank, person, zlecenia, etaty;
    QObject::connect(&dm, &TDM1::bankCaptionChanged, [&bank](const QString& t) { bank = t; });
    QObject::connect(&dm, &TDM1::personCaptionChanged, [&person](const QString& t) { person = t; });
    QObject::connect(
        &dm, &TDM1::zleceniaCaptionChanged, [&zlecenia](const QString& t) { zlecenia = t; });
    QObject::connect(&dm, &TDM1::etatyCaptionChanged, [&etaty](const QString& t) { etaty = t; });

    dm.tblPerson->next();
    // The caption starts with a space and puts one between each part. A missing second name
    // therefore leaves two spaces in a row.
    EXPECT_EQ(person, QStringLiteral(" Bartosz  Babacki"));
    dm.tblPerson->first();
    EXPECT_EQ(person, QStringLiteral(" Adam Piotr Abacki"));
    // Each name set in the card shows at once; another field leaves the
    // caption as it is, and a cancel brings the stored names back.
    int captions = 0;
    QObject::connect(&dm, &TDM1::personCaptionChanged, [&captions] { ++captions; });
    dm.tblPerson->edit();
    // The changes add up within one edit: the second caption already has the surname set in the
    // first step, and the third has both earlier changes and an empty second name.
    const struct {
        const char* field;
        const char* text;
        const char* caption;
    } names[] = {{"Nazwisko", "Abacka", " Adam Piotr Abacka"},
        {"ImiePierwsze", "Ada", " Ada Piotr Abacka"}, {"ImieDrugie", "", " Ada  Abacka"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.field);
        const int before = captions;
        dm.tblPerson->fieldByName(QLatin1String(n.field)).setAsString(QLatin1String(n.text));
        // Exactly one signal per name set, so a listener is not called twice for the same change.
        EXPECT_EQ(captions, before + 1);
        EXPECT_EQ(person, QString::fromUtf8(n.caption));
    }
    const int named = captions;
    dm.tblPerson->fieldByName("Zarobek").setAsFloat(4321);
    EXPECT_EQ(captions, named);
    dm.tblPerson->cancel();
    // The caption is announced again on cancel, built from the stored names, so a listener does
    // not keep showing the discarded ones.
    EXPECT_EQ(person, QStringLiteral(" Adam Piotr Abacki"));
    // A refresh announces the current row even though the cursor has not moved to another one.
    dm.tblBank1->refresh();
    EXPECT_EQ(bank, QStringLiteral(" Bank Pierwszy O/Kraków"));
    dm.tblEtaty->refresh();
    EXPECT_EQ(etaty, QStringLiteral(" Anna Etatowa"));
    dm.tblZlecenia->refresh();
    EXPECT_EQ(zlecenia, QStringLiteral(" Jan Zleceniobiorca"));

    // The register module's employee table follows the employee browser.
    TdmPrx_St registers;
    // The global points to a local object here. It has to be set back to null before the test
    // ends, or it would point to a destroyed module.
    dmPrx_St = &registers;
    registers.tblPerson_br.setFolder(FirmDbPath);
    registers.tblPerson_br.open();
    dm.tblPerson->next();
    EXPECT_EQ(registers.tblPerson_br.fieldByName("Nazwisko").asString(), QStringLiteral("Babacki"));
    dm.tblPerson->first();
    EXPECT_EQ(registers.tblPerson_br.fieldByName("Nazwisko").asString(), QStringLiteral("Abacki"));
    // With the register's table closed, the move below must still work and simply has nothing to
    // follow.
    registers.tblPerson_br.close();
    dm.tblPerson->next();
    dmPrx_St = nullptr;

    // The year's constants and tax scale follow the firm's year.
    dm.tblRokFirm->first();
    EXPECT_EQ(dm.tblStale->fieldByName("Rok").asInteger(), 2003);
    EXPECT_EQ(dm.tblStopyPod->fieldByName("Rok").asInteger(), 2003);
    dm.tblRokFirm->next();
    EXPECT_EQ(dm.tblStale->fieldByName("Rok").asInteger(), 2004);
    EXPECT_EQ(dm.tblStopyPod->fieldByName("Rok").asInteger(), 2004);
}

// Rows with parent 0 are categories, and an element belongs to the category whose ID it has as
// parent. The element with employee 3 has the right parent but is left out; those listed have -11
// there.
TEST_F(CatalogueTest, CategoryElementsFollowTheCategory)
{
    const QString tree = QStringLiteral("F0019Y&D");
    const qint64 first = addFirmRow(tree, {{"Who_Parent", 0}, {"Nazwa", "Wykształcenie"}});
    const qint64 second = addFirmRow(tree, {{"Who_Parent", 0}, {"Nazwa", "Języki"}});
    addFirmRow(tree, {{"Who_Parent", first}, {"Nazwa", "wyższe"}, {"IDPracownika", -11}});
    addFirmRow(tree, {{"Who_Parent", first}, {"Nazwa", "przypisane"}, {"IDPracownika", 3}});
    addFirmRow(tree, {{"Who_Parent", second}, {"Nazwa", "angielski"}, {"IDPracownika", -11}});
    TDM1& dm = createCatalogue();
    // Creation leaves both tables closed, so they get their folder here before the first is
    // opened.
    for (db::TableDataset* dataset : {dm.tblRaportyTopic, dm.tblRepElementy})
        dataset->setFolder(FirmDbPath);
    dm.tblRaportyTopic->open();
    // Only the category table was opened. Its current row brings the matching elements along, and
    // the move below exchanges them.
    EXPECT_EQ(column(*dm.tblRepElementy, "Nazwa"), QStringList{"wyższe"});
    dm.tblRaportyTopic->next();
    EXPECT_EQ(column(*dm.tblRepElementy, "Nazwa"), QStringList{"angielski"});
}

// The payroll table drives two report tables in dtmSQL. Opening it opens both, a refresh takes the
// payroll copy to the working month, and a deletion opens the list copy again.
TEST_F(CatalogueTest, PayrollRowsKeepTheReportCopiesOnTheFirmAndOpen)
{
    addPayrollRow("Kowalski", 2004, 3);
    TDM1& dm = createCatalogue();
    createMonthModules();
    // Both copies are closed first, so finding them active afterwards proves that opening the
    // payroll table opened them.
    dtmSQL->tblRepEtaty->close();
    dtmSQL->tblRepListy->close();
    dm.tblEtaty->close();
    dm.tblEtaty->open();
    EXPECT_TRUE(dtmSQL->tblRepEtaty->isActive());
    EXPECT_TRUE(dtmSQL->tblRepListy->isActive());

    // A refresh after a change of month takes the report copy to the new month.
    addPayrollRow("Nowak", 2004, 4);
    A_Miesiac = 4;
    dm.tblEtaty->refresh();
    EXPECT_EQ(column(*dtmSQL->tblRepEtaty, "ImieNazwisko"), QStringList{"Nowak"});
    dtmSQL->tblRepListy->close();
    dm.tblEtaty->refresh();
    // A plain refresh does not open the list copy; the deletion that follows does.
    EXPECT_FALSE(dtmSQL->tblRepListy->isActive());
    dm.tblEtaty->deleteRecord();
    EXPECT_TRUE(dtmSQL->tblRepListy->isActive());
    // Nowak was the only row of April. The copy must lose it at once, without a refresh by the
    // test.
    EXPECT_EQ(dtmSQL->tblRepEtaty->recordCount(), 0);
}

// Prepares two firms whose data can be told apart: a different name for addition 1, and one
// payroll row in the first firm against two in the second. The tests create the modules
// themselves, after these rows are in.
class ChangeOfFirmTest : public CatalogueTest {
protected:
    ChangeOfFirmTest()
        : secondId(inst.addFirm())
        , second(inst.firmFolder(secondId))
    {
        addFirmRow(QStringLiteral("f0013Y&D"),
            {{"TypDanych", "D"}, {"NumerNaLiscie", 1}, {"EDITName", "Premia firmy 1"}});
        addRow(second, QStringLiteral("f0013Y&D"),
            {{"TypDanych", "D"}, {"NumerNaLiscie", 1}, {"EDITName", "Premia firmy 2"}});
        addPayrollRow("z firmy 1", 2004, 3);
        for (const char* name : {"a z firmy 2", "b z firmy 2"})
            test::makePayrollRow(*yd, second, {.imieNazwisko = name});
    }

    // Needs an existing DM1. The current firm and the folder are set before ReopenFirmTables() is
    // called, since it works from both.
    void changeFirm(int id, const QString& folder)
    {
        setCurrentFirm(id);
        FirmDbPath = folder;
        DM1->ReopenFirmTables();
    }

    // Must be declared before `second`: members are initialised in the order of declaration, and
    // the folder is looked up by this ID.
    int secondId;
    QString second;
};

// After the change the tables of both modules must be open on the new folder, and the names and
// the row count must come from the second firm's data.
TEST_F(ChangeOfFirmTest, ReopensTheFirmTablesOnTheNewFolder)
{
    TDM1& dm = createCatalogue();
    createMonthModules();
    dtmSQL->FilterMonth();
    // One row in the first firm. The 2 expected after the change shows that the counter follows
    // the reopened data.
    ASSERT_EQ(DataModCount->GetRecCount(), 1);

    changeFirm(secondId, second);

    EXPECT_FALSE(FirmOpenFailed);
    // changeFirm() does not set Key_Firma, so the reopening does. It holds the firm's number, not
    // the ID that was passed.
    EXPECT_EQ(Key_Firma, inst.firmNumber(secondId));
    for (db::Dataset* dataset : {dm.tblRokFirm, dm.tblDzial, dm.tblPerson, dm.tblZlecenia,
             dm.tblEtaty, dm.tblUmowy, dm.tblUmowyPerson, dm.tblPersonUmowy, dm.tblKalendarzOpis,
             dm.tblKalendarzPeroson, dm.tblListy, dm.tblKosztyByPerson, dm.tblListyPotrDodat,
             dm.tblPityNag, dtmSQL->qryEtaty, dtmSQL->tblPersonView, dtmSQL->tblRepEtaty}) {
        SCOPED_TRACE(dataset->name().toStdString());
        EXPECT_TRUE(dataset->isActive());
        EXPECT_EQ(canonical(dataset->folder()), canonical(second));
    }
    // The list query gets the new folder as well but stays closed, the state it also has after
    // creation.
    EXPECT_EQ(canonical(dm.qryListy->folder()), canonical(second));
    EXPECT_FALSE(dm.qryListy->isActive());
    EXPECT_EQ(column(*dm.tblEtaty, "ImieNazwisko"), (QStringList{"a z firmy 2", "b z firmy 2"}));
    EXPECT_EQ(AdditionNames[1], QStringLiteral("Premia firmy 2"));
    EXPECT_EQ(DataModCount->GetRecCount(), 2);
    EXPECT_EQ(canonical(dm.tblPerson->folder()), canonical(FirmDbPath));
    // The firm left behind is no longer attached to the session.
    EXPECT_FALSE(yd->isAttached(firm));
}

// Passes only if a change of firm releases the folder left behind. Otherwise the attached
// databases would add up until the connection takes no more and a later firm fails to open.
TEST_F(ChangeOfFirmTest, ManyChangesOfFirmKeepWorking)
{
    // More firms than one connection can hold attached at a time.
    QList<int> firms;
    for (int i = 0; i < 10; ++i)
        firms << inst.addFirm();
    createCatalogue();
    createMonthModules();
    for (int id : firms) {
        changeFirm(id, inst.firmFolder(id));
        ASSERT_FALSE(FirmOpenFailed) << "firma " << inst.firmNumber(id);
        EXPECT_EQ(Key_Firma, inst.firmNumber(id));
    }
    // Goes back to the first firm, which was released long ago, and checks by its own data that it
    // can be attached again.
    changeFirm(firmId, firm);
    EXPECT_EQ(AdditionNames[1], QStringLiteral("Premia firmy 1"));
    EXPECT_EQ(column(*DM1->tblEtaty, "ImieNazwisko"), QStringList{"z firmy 1"});
}

// Fourteen steps of 7 lead to 98, then 100 is announced and the end follows. Adding or removing a
// step in the reopening changes this list.
TEST_F(ChangeOfFirmTest, TheProgressRunsInStepsOfSevenToAHundred)
{
    createCatalogue();
    createMonthModules();
    QStringList events;
    // Connected after the modules are created, so only the events of the change itself are
    // recorded.
    QObject::connect(
        DM1, &TDM1::progressStarted, [&events](const QString& caption) { events << caption; });
    QObject::connect(DM1, &TDM1::progressChanged,
        [&events](int percent) { events << QString::number(percent); });
    QObject::connect(DM1, &TDM1::progressFinished, [&events] { events << QStringLiteral("end"); });

    changeFirm(secondId, second);

    EXPECT_EQ(events,
        (QStringList{"Postęp - Zmiana Firmy", "7", "14", "21", "28", "35", "42", "49", "56", "63",
            "70", "77", "84", "91", "98", "100", "end"}));
    EXPECT_EQ(frmProgressAll, nullptr) << "the data module shows no window";
}

// A failed change is announced by a signal and a flag instead of an exception. One signal is
// expected although many tables share the folder, so the reopening has to stop at the first
// failure.
TEST_F(ChangeOfFirmTest, AMissingFirmFolderIsReportedOnceAndSetsFirmOpenFailed)
{
    TDM1& dm = createCatalogue();
    createMonthModules();
    const int firmBefore = Key_Firma;
    QStringList failures;
    bool finished = false;
    QObject::connect(&dm, &TDM1::firmFolderFailed,
        [&failures](const QString& folder, const QString&) { failures << folder; });
    QObject::connect(&dm, &TDM1::progressFinished, [&finished] { finished = true; });
    const QString missing = inst.root() + QStringLiteral("/DATA/F00099/YD");

    changeFirm(secondId, missing);

    EXPECT_TRUE(FirmOpenFailed);
    EXPECT_EQ(failures, QStringList{missing});
    // The end of the progress is announced on failure too, so whoever shows it can close the
    // display.
    EXPECT_TRUE(finished);
    // Key_Firma keeps its old number although the current firm was already set to the second one
    // before the reopening began.
    EXPECT_EQ(Key_Firma, firmBefore);
    EXPECT_FALSE(dm.tblRokFirm->isActive());

    // A later change to a good firm succeeds and clears the flag.
    changeFirm(secondId, second);
    EXPECT_FALSE(FirmOpenFailed);
    EXPECT_TRUE(dm.tblEtaty->isActive());
}

// Here the folder exists and only the database file is gone. The opening must fail with a reason
// that says so and must not leave a new empty file, which would look like a firm without data.
TEST_F(ChangeOfFirmTest, AFolderWithoutItsDatabaseIsReportedAndNoEmptyOneIsMade)
{
    TDM1& dm = createCatalogue();
    createMonthModules();
    ASSERT_TRUE(QFile::remove(db::databasePath(second)));
    QStringList reasons;
    QObject::connect(&dm, &TDM1::firmFolderFailed,
        [&reasons](const QString&, const QString& reason) { reasons << reason; });

    changeFirm(secondId, second);

    EXPECT_TRUE(FirmOpenFailed);
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons[0].contains(QStringLiteral("Brak bazy danych")))
        << reasons[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(db::databasePath(second)));
}

// One field of each kind that matters: two money fields, one of them to be excluded, a float
// field, and a text that looks like a number and must stay as it is.
class RounderTest : public ::testing::Test {
protected:
    RounderTest()
    {
        data.addField(db::FieldDef::data(QStringLiteral("Kwota"), db::FieldType::Money));
        data.addField(db::FieldDef::data(QStringLiteral("Pominieta"), db::FieldType::Money));
        data.addField(db::FieldDef::data(QStringLiteral("Liczba"), db::FieldType::Float));
        data.addField(db::FieldDef::data(QStringLiteral("Nazwa"), db::FieldType::String, 20));
    }
    // Leaves the cursor on the added row. The dataset must be open.
    void addRow(const QVariant& kwota, const QVariant& pominieta, const QVariant& liczba)
    {
        data.append();
        data.fieldByName("Kwota").setValue(kwota);
        data.fieldByName("Pominieta").setValue(pominieta);
        data.fieldByName("Liczba").setValue(liczba);
        data.fieldByName("Nazwa").setAsString(QStringLiteral("1.005"));
        data.post();
    }
    db::MemoryDataset data;
};

// Halves are rounded upwards: 10.005 becomes 10.01, while -0.125 becomes -0.12 and not -0.13. A
// null stays null and does not turn into 0.
TEST_F(RounderTest, RoundsTheMoneyFieldsOfEveryRowBesidesTheExcludedOnes)
{
    data.open();
    addRow(10.005, 2.345, 1.005);
    addRow(-0.125, 7.777, 2.5);
    addRow(QVariant(), 0.0, 3.14159);

    TRounder rounder({db::FieldType::Money});
    // The name is given in capitals but the field is "Pominieta", so exclusion ignores case. The
    // float field stays unrounded because its type is not among those given to the rounder.
    rounder.RoundDataSet(data, {QStringLiteral("POMINIETA")});

    // The cursor was on the third row after the adding. Rounding leaves it on the first, which the
    // loop below relies on.
    EXPECT_EQ(data.recNo(), 1);
    const struct {
        QVariant kwota;
        double pominieta;
        double liczba;
    } expected[] = {{10.01, 2.345, 1.005}, {-0.12, 7.777, 2.5}, {QVariant(), 0.0, 3.14159}};
    for (const auto& e : expected) {
        EXPECT_EQ(data.fieldByName("Kwota").value(), e.kwota);
        EXPECT_DOUBLE_EQ(data.fieldByName("Pominieta").asFloat(), e.pominieta);
        EXPECT_DOUBLE_EQ(data.fieldByName("Liczba").asFloat(), e.liczba);
        EXPECT_EQ(data.fieldByName("Nazwa").asString(), QStringLiteral("1.005"));
        data.next();
    }
    // The excluded names remain known to the rounder after the call.
    EXPECT_TRUE(rounder.IsExcluded(data.fieldByName("pominieta")));
    EXPECT_FALSE(rounder.IsExcluded(data.fieldByName("Kwota")));
}

// A closed dataset is neither opened nor rounded, but the names given with the call are still
// taken over.
TEST_F(RounderTest, RoundsFloatFieldsWhenAskedAndLeavesAClosedDatasetAlone)
{
    TRounder rounder({db::FieldType::Money, db::FieldType::Float});
    rounder.RoundDataSet(data, {QStringLiteral("Kwota")});
    EXPECT_FALSE(data.isActive());
    EXPECT_EQ(rounder, QStringList{"Kwota"});

    data.open();
    addRow(1.004, 1.006, 2.675);
    addRow(1.0, 1.0, 1.0);
    data.last();
    // No names are given this time, and the exclusion from the call above still holds: "Kwota"
    // keeps 1.004 while "Pominieta" goes from 1.006 to 1.01.
    rounder.RoundDataSet(data);
    EXPECT_EQ(data.recNo(), 1);
    EXPECT_DOUBLE_EQ(data.fieldByName("Kwota").asFloat(), 1.004);
    EXPECT_DOUBLE_EQ(data.fieldByName("Pominieta").asFloat(), 1.01);
    // 2.675 lies slightly below its decimal value as a double, so rounding the bare binary number
    // would give 2.67. The result 2.68 shows that the decimal value is what counts.
    EXPECT_DOUBLE_EQ(data.fieldByName("Liczba").asFloat(), 2.68);
}

} // namespace
