/*
 * Checks payroll rows by working period: which rows the month dataset shows, what its calculated
 * sums hold, and when the cached row count is taken again. The period, department and folder come
 * from the globals A_Rok, A_Miesiac, A_Dzial and FirmDbPath. A test changes these and then calls
 * FilterMonth or GetRecCount, which pick up the new values. The modules are made by
 * createMonthModules, so it has to run before dtmSQL or DataModCount is used.
 */
#include <gtest/gtest.h>

#include "common/firmoptions.h"
#include "data/dtmsql.h"
#include "platform/db/transaction.h"
#include "tests/data/dm1_fixture.h"

#include <QScopedValueRollback>

namespace {

using dm1test::CatalogueTest;

class MonthPayrollTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        // Names go in out of order, so a sorted result can't be mere insertion order. Łukasik
        // before Zięba also needs Polish collation, since by code point Ł comes after Z. Lis
        // differs in the month and Nowak in the year, so each part of the period is tested by
        // itself.
        addPayrollRow("Zięba", 2004, 3, 1);
        addPayrollRow("Adamski", 2004, 3, 2);
        addPayrollRow("Łukasik", 2004, 3, 2);
        addPayrollRow("Lis", 2004, 4, 2);
        addPayrollRow("Nowak", 2005, 3, 2);
    }
};

TEST_F(MonthPayrollTest, CreationOpensTheViewsOnTheFirmFolder)
{
    createMonthModules();
    for (db::Dataset* dataset : {dtmSQL->tblPersonView, dtmSQL->tblRepEtaty, dtmSQL->tblRepListy}) {
        SCOPED_TRACE(dataset->name().toStdString());
        EXPECT_TRUE(dataset->isActive());
        EXPECT_EQ(canonical(dataset->folder()), canonical(firm));
    }
    // Creation leaves this one closed; FilterMonth is what opens it.
    EXPECT_FALSE(dtmSQL->qryEtaty->isActive());
    EXPECT_TRUE(dtmSQL->tblRepListy->filtered());
    // The report copy of the rows: the working month and department, by name.
    EXPECT_EQ(
        column(*dtmSQL->tblRepEtaty, "ImieNazwisko"), (QStringList{"Adamski", "Łukasik", "Zięba"}));
    // Department 1 stands for all departments, as the first list holds rows of department 2 too.
    // With 2 a refresh is enough to drop Zięba, the one row of department 1.
    A_Dzial = 2;
    dtmSQL->tblRepEtaty->refresh();
    EXPECT_EQ(column(*dtmSQL->tblRepEtaty, "ImieNazwisko"), (QStringList{"Adamski", "Łukasik"}));

    // Opens qryEtaty first, so that finding it closed after dtmSQLDestroy proves something.
    dtmSQL->FilterMonth();
    dtmSQL->dtmSQLDestroy();
    EXPECT_FALSE(dtmSQL->qryEtaty->isActive());
    EXPECT_FALSE(dtmSQL->tblPersonView->isActive());
    EXPECT_TRUE(dtmSQL->tblRepEtaty->isActive());
}

TEST_F(MonthPayrollTest, FilterMonthShowsTheWorkingMonthAndDepartment)
{
    createMonthModules();
    // Filter texts are compared exactly, including the blank left at the end when department 1
    // adds no DZIAL condition. Department 3 in March 2005 matches nothing, because Nowak is in
    // department 2.
    const struct {
        int rok, miesiac, dzial;
        QString filter;
        QStringList names;
    } cases[] = {
        {2004, 3, 1, "(Miesiac = 3) and (Rok = 2004) ", {"Adamski", "Łukasik", "Zięba"}},
        {2004, 3, 2, "(Miesiac = 3) and (Rok = 2004) AND (DZIAL = 2)", {"Adamski", "Łukasik"}},
        {2004, 4, 1, "(Miesiac = 4) and (Rok = 2004) ", {"Lis"}},
        {2005, 3, 3, "(Miesiac = 3) and (Rok = 2005) AND (DZIAL = 3)", {}},
        {2005, 3, 1, "(Miesiac = 3) and (Rok = 2005) ", {"Nowak"}},
    };
    // The cases share one dataset that stays open, so from the second case on FilterMonth has to
    // replace an earlier filter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        A_Rok = c.rok;
        A_Miesiac = c.miesiac;
        A_Dzial = c.dzial;
        dtmSQL->FilterMonth();
        db::TableDataset& rows = *dtmSQL->qryEtaty;
        EXPECT_TRUE(rows.isActive());
        EXPECT_TRUE(rows.filtered());
        EXPECT_EQ(rows.filter(), c.filter);
        EXPECT_EQ(canonical(rows.folder()), canonical(firm));
        EXPECT_EQ(column(rows, "ImieNazwisko"), c.names);
        // An empty result has record number 0; otherwise the cursor stands on the first row.
        EXPECT_EQ(rows.recNo(), c.names.isEmpty() ? 0 : 1);
    }
}

TEST_F(MonthPayrollTest, FilterMonthShowsRowsAddedInTheSamePeriod)
{
    createMonthModules();
    dtmSQL->FilterMonth();
    // Leaves the cursor at the end, so that record number 1 below proves FilterMonth went back to
    // the start.
    dtmSQL->qryEtaty->last();
    addPayrollRow("Bąk", 2004, 3, 1);
    dtmSQL->FilterMonth();
    EXPECT_EQ(column(*dtmSQL->qryEtaty, "ImieNazwisko"),
        (QStringList{"Adamski", "Bąk", "Łukasik", "Zięba"}));
    EXPECT_EQ(dtmSQL->qryEtaty->recNo(), 1);

    // An open table cannot move to another firm's folder: a change of firm
    // closes it first.
    FirmDbPath = inst.firmFolder(inst.addFirm());
    EXPECT_THROW(dtmSQL->FilterMonth(), db::DatabaseError);
    dtmSQL->qryEtaty->close();
    dtmSQL->FilterMonth();
    EXPECT_EQ(dtmSQL->qryEtaty->recordCount(), 0);
}

TEST_F(CatalogueTest, MonthRowSumsOfHealthInsuranceAndDeductedContributions)
{
    // Both strings carry the 1 at index 159, counted from zero, and differ in length alone: 200
    // against 199 characters. The shorter one is expected to give the same sums as a string
    // without the 1.
    const QString longOptions = QString(200, QLatin1Char('0')).replace(159, 1, QLatin1Char('1'));
    const QString shortOptions = QString(199, QLatin1Char('0')).replace(159, 1, QLatin1Char('1'));
    const QVariantMap amounts{{"KwotaKasyChorych", 300.5}, {"KwotaOdliczonaKCH", 100.25},
        {"KwotaDodatOdliczonaKCH", 50.0}, {"SkladkaOdliczona", 80.0},
        {"SkladkaOdliczonaDodat", 0.01}, {"Wyplata", 1000.0}, {"DodatDowyplaty1", 1.5},
        {"PrzelewWyplaty", 200.0}, {"DodatPrzelew1", 0.5}};
    for (int rok : {2002, 2003}) {
        QVariantMap row = amounts;
        row.insert("OpcjeEtatow", longOptions);
        // The prefixes a, b and c fix the order by name, which the expected lists below follow.
        addPayrollRow("a_caly", rok, 3, 1, row);
        row.insert("OpcjeEtatow", shortOptions);
        addPayrollRow("b_krotkie_opcje", rok, 3, 1, row);
        row.insert("OpcjeEtatow", QString(200, QLatin1Char('0')));
        addPayrollRow("c_odliczone", rok, 3, 1, row);
    }
    createMonthModules();

    // Walks the cursor over the whole dataset and leaves it at the end. A null becomes "-", so it
    // can't be mistaken for a sum of 0.
    auto sums = [&](const char* field) {
        QStringList values;
        db::Dataset& rows = *dtmSQL->qryEtaty;
        for (rows.first(); !rows.eof(); rows.next()) {
            const db::Field& f = rows.fieldByName(field);
            values << (f.isNull() ? QStringLiteral("-") : QString::number(f.asFloat()));
        }
        return values;
    };
    A_Rok = 2002;
    dtmSQL->FilterMonth();
    // The first row keeps the full 300.5; the other two get 300.5 - 100.25 - 50 = 150.25.
    EXPECT_EQ(sums("SumKCH"), (QStringList{"300.5", "150.25", "150.25"}));
    // 80 + 0.01 in 2002, while the same amounts in 2003 must give null, not 0.
    EXPECT_EQ(sums("SumOdlKCH"), (QStringList{"80.01", "80.01", "80.01"}));
    EXPECT_EQ(sums("SumaWyplaty_calc"), (QStringList{"1001.5", "1001.5", "1001.5"}));
    EXPECT_EQ(sums("SumaPrzelewow_calc"), (QStringList{"200.5", "200.5", "200.5"}));
    A_Rok = 2003;
    dtmSQL->FilterMonth();
    EXPECT_EQ(sums("SumOdlKCH"), (QStringList{"-", "-", "-"}));

    // The firm option takes the amount due whole for every row.
    const QScopedValueRollback<FirmOptions> options(CurrentFirmOptions);
    CurrentFirmOptions.chbKwotaNaleznaKasyChorych = true;
    // Values already calculated have to be dropped after each change of the option, or the sums
    // could still be those of the old setting.
    dtmSQL->qryEtaty->invalidateCalculatedFields();
    const QStringList whole = sums("SumKCH");
    CurrentFirmOptions.chbKwotaNaleznaKasyChorych = false;
    dtmSQL->qryEtaty->invalidateCalculatedFields();
    const QStringList byRow = sums("SumKCH");
    EXPECT_EQ(whole, (QStringList{"300.5", "300.5", "300.5"}));
    EXPECT_EQ(byRow, (QStringList{"300.5", "150.25", "150.25"}));
}

class RowCountTest : public MonthPayrollTest {
protected:
    void SetUp() override
    {
        MonthPayrollTest::SetUp();
        createMonthModules();
        // Hooked up after createMonthModules, so runs leaves out the count made during creation
        // and starts at 0.
        DataModCount->qryEtatyCount->afterOpen = [this](db::Dataset&) { ++runs; };
    }
    int runs = 0;
};

TEST_F(RowCountTest, CountsOncePerPeriodWhileNoRowChanges)
{
    EXPECT_EQ(DataModCount->GetRecCount(), 3);
    EXPECT_EQ(DataModCount->GetRecCount(), 3);
    EXPECT_EQ(runs, 0); // counted by the creation already
    A_Miesiac = 4;
    EXPECT_EQ(DataModCount->GetRecCount(), 1);
    EXPECT_EQ(DataModCount->GetRecCount(), 1);
    EXPECT_EQ(runs, 1);
    A_Rok = 2005;
    A_Miesiac = 3;
    EXPECT_EQ(DataModCount->GetRecCount(), 1);
    EXPECT_EQ(runs, 2);
    // The count is of the whole month, whatever the department.
    A_Rok = 2004;
    A_Dzial = 2;
    // Two of the three March rows are in department 2, so a count that followed the department
    // would give 2.
    EXPECT_EQ(DataModCount->GetRecCount(), 3);
}

TEST_F(RowCountTest, CountsAgainAfterRowsOfTheSamePeriodWereAddedOrDeleted)
{
    ASSERT_EQ(DataModCount->GetRecCount(), 3);

    // A separate dataset on the same session changes the table, so the count has to notice changes
    // not made through its own module.
    db::TableDataset rows(QStringLiteral("rows"));
    rows.setSession(yd.get());
    rows.setFolder(FirmDbPath);
    rows.setTableName(QStringLiteral("F0001Y&D.DB"));
    rows.open();
    rows.append();
    rows.fieldByName("Rok").setAsInteger(2004);
    rows.fieldByName("Miesiac").setAsInteger(3);
    rows.fieldByName("Pracownik").setAsInteger(9);
    rows.post();
    EXPECT_EQ(DataModCount->GetRecCount(), 4);

    // The dataset has no filter, so the expected 4 - 2 = 2 relies on both deleted records
    // belonging to March 2004.
    rows.first();
    rows.deleteRecord();
    rows.first();
    rows.deleteRecord();
    EXPECT_EQ(DataModCount->GetRecCount(), 2);

    {
        // Deletes by plain SQL, past any dataset; the count must follow this as well.
        db::Transaction transaction(*yd);
        yd->execSql(QStringLiteral("DELETE FROM \"F0001Y&D\" WHERE Rok = 2004 AND Miesiac = 3"), {},
            FirmDbPath);
        transaction.commit();
    }
    EXPECT_EQ(DataModCount->GetRecCount(), 0);
    // A count of 0 is remembered like any other and must not cause a new query on each call.
    const int before = runs;
    EXPECT_EQ(DataModCount->GetRecCount(), 0);
    EXPECT_EQ(runs, before);
}

TEST_F(RowCountTest, ReprepareMovesTheCountToTheCurrentFirm)
{
    const QString other = inst.firmFolder(inst.addFirm());
    // Given no period of its own, this row has to fall into the working month for the count of 1
    // below.
    test::makePayrollRow(*yd, other, {});
    FirmDbPath = other;
    // FirmDbPath has to be set before this call, which takes the folder from it.
    DataModCount->Reprepare();
    EXPECT_TRUE(DataModCount->qryEtatyCount->isPrepared());
    EXPECT_EQ(canonical(DataModCount->qryEtatyCount->folder()), canonical(other));
    EXPECT_EQ(DataModCount->GetRecCount(), 1);
    DataModCount->DataModuleDestroy();
    EXPECT_FALSE(DataModCount->qryEtatyCount->isActive());
    EXPECT_FALSE(DataModCount->qryEtatyCount->isPrepared());
}

} // namespace
