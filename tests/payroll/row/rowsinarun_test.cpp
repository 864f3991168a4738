#include "common/globvar.h"
#include "data/dm1.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "tests/fixture/payrowfixture.h"

#include <QDate>
#include <QScopedValueRollback>
#include <functional>
#include <gtest/gtest.h>

namespace {

using sys::Currency;

// March 2019, paid on the 29th, of an employee hired in 2015.
test::PayrowCase marzec2019()
{
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.dataZatrudnienia = QDate(2015, 1, 1);
    return c;
}

// One calculation recalculating rows one after another, as a month's run
// does, inside one transaction: what it keeps from one row must not outlive
// a change made before the next.
class RowsInARunTest : public ::testing::Test {
protected:
    RowsInARunTest()
        : fx(marzec2019(), test::PayrowFirm::FirmOnly{})
    {
        fx.addList(2019, 2, QDate(2019, 2, 28), true);
        // Every card before the first row, as the calculation reads the cards once.
        QList<int> employees;
        for (int i = 0; i < 2; ++i)
            employees << fx.addEmployee(
                marzec2019(), {{QStringLiteral("Nazwisko"), QStringLiteral("Osoba%1").arg(i)}});
        for (int i = 0; i < 2; ++i)
            ids << fx.computeRow(
                employees[i], marzec2019(), 2019, 2, Currency::fromDouble(4000 + 3000 * i));
    }

    db::Session& s() { return fx.session(); }

    // The second row as a calculation of its own stores it.
    QStringList fresh()
    {
        db::Transaction transaction(s());
        PayrollRowCalc calc(s());
        EXPECT_TRUE(calc.RecalcEtat(ids[1], nullptr));
        transaction.commit();
        return fx.output(ids[1]);
    }

    // The first row and then the second by one calculation, `between` run
    // between them; what the second row stores.
    QStringList inARun(const std::function<void(PayrollRowCalc&)>& between)
    {
        db::Transaction transaction(s());
        PayrollRowCalc calc(s());
        EXPECT_TRUE(calc.RecalcEtat(ids[0], nullptr));
        between(calc);
        EXPECT_TRUE(calc.RecalcEtat(ids[1], nullptr));
        transaction.commit();
        return fx.output(ids[1]);
    }

    // Sets `column` of the 2019 row of the dictionary table as its editor
    // does, through DM1's dataset.
    static void setOf2019(db::Dataset& table, const char* column, double value)
    {
        ASSERT_TRUE(table.locate(QStringLiteral("Rok"), 2019));
        table.edit();
        table.fieldByName(QLatin1String(column)).setAsFloat(value);
        table.post();
    }

    test::PayrowFirm fx;
    QList<int> ids;
};

// The row table opened on another table's columns between two rows, and
// again on its own: every field the first row found is made anew.
TEST_F(RowsInARunTest, ARowTableOpenedOnOtherColumnsIsReadByItsNewFields)
{
    const QStringList expected = fresh();
    const QStringList stored = inARun([](PayrollRowCalc& calc) {
        db::TableDataset& etaty = calc.tblEtaty();
        const QString table = etaty.tableName();
        etaty.close();
        etaty.setTableName(QStringLiteral("F0011Y&D"));
        etaty.open();
        etaty.close();
        etaty.setTableName(table);
    });
    EXPECT_EQ(stored, expected);
}

// A tax scale or a year's constant changed between two rows of a run is
// what the next row is calculated with.
TEST_F(RowsInARunTest, AChangedScaleOrConstantIsSeenByTheNextRow)
{
    const struct {
        const char* name;
        db::Dataset* (*table)();
        const char* column;
        double value;
    } cases[] = {
        {"the first bracket's rate", [] { return static_cast<db::Dataset*>(DM1->tblStopyPod); },
            "Proc_1", 25},
        {"the health deduction's limit", [] { return static_cast<db::Dataset*>(DM1->tblStale); },
            "LimitKasyChorych", 5},
    };
    for (const auto& c : cases) {
        const QStringList before = fresh();
        const QStringList stored
            = inARun([&](PayrollRowCalc&) { setOf2019(*c.table(), c.column, c.value); });
        EXPECT_NE(stored, before) << c.name << ": the change shows in the row";
        EXPECT_EQ(stored, fresh()) << c.name;
    }
}

// The employee register's filter hides an archived leaver and one of another
// department; their stored rows still recalculate from their own cards, to
// the figures they had, alone and after a row of a shown employee.
TEST_F(RowsInARunTest, AnEmployeeTheRegisterHidesKeepsHisRowsFigures)
{
    const QStringList expected = fresh();
    const auto gross = [this] {
        return s().scalar(QStringLiteral("SELECT Przychod FROM \"f0001Y&D\" WHERE Id = :aId"),
            {{QStringLiteral("aId"), ids[1]}}, FirmDbPath);
    };
    ASSERT_EQ(gross().toDouble(), 7000);
    const int employee
        = s().scalar(QStringLiteral("SELECT Pracownik FROM \"f0001Y&D\" WHERE Id = :aId"),
                 {{QStringLiteral("aId"), ids[1]}}, FirmDbPath)
              .toInt();
    const struct {
        const char* name;
        const char* change;
        int department;
    } cases[] = {
        {"archived", "UPDATE \"f0003Y&D\" SET Archiwum = 1 WHERE Id = :aId", A_Dzial},
        {"another department", "UPDATE \"f0003Y&D\" SET Dzial = 98 WHERE Id = :aId", 97},
    };
    for (const auto& c : cases) {
        s().execSql(QLatin1String(c.change), {{QStringLiteral("aId"), employee}}, FirmDbPath);
        const QScopedValueRollback<int> department(A_Dzial, c.department);
        DM1->PersonFilterMode = 1;
        DM1->tblPerson->refresh();
        ASSERT_FALSE(DM1->tblPerson->locate(QStringLiteral("Id"), employee)) << c.name;
        EXPECT_EQ(fresh(), expected) << c.name;
        EXPECT_EQ(inARun([](PayrollRowCalc&) {}), expected) << c.name;
        s().execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Archiwum = 0 WHERE Id = :aId"),
            {{QStringLiteral("aId"), employee}}, FirmDbPath);
    }
}

} // namespace
