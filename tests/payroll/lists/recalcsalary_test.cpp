/*
 * Tests the batch that moves payroll rows from an old guaranteed-benefits rate to a new one,
 * running it against a fixture firm's database. A run takes its lists from a callback, copies
 * their rows to a backup table, recalculates each row and leaves a status for the process, its
 * lists and each element; the tests then read those tables and the text report. The steps depend
 * on their order: the rates go into the options before a process is made, and lists are added
 * before the backup is taken. Some tests call these steps one at a time to stop in between or
 * damage the data. The runs also touch global state, such as the current year and month, the busy
 * counter and the open forms, so several checks cover how that state is left.
 */
#include "payroll/lists/recalcsalary.h"

#include "common/msgbox.h"
#include "data/dtmsql.h"
#include "payroll/forms/browseetat.h"
#include "payroll/forms/payrollsselector.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/opcjeetatow.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using sys::Currency;

// Base case that tests copy and alter. Employment since 2015 covers the whole of February, so no
// proration for a late start comes in. The gross pay of a computed row is passed to computeRow
// separately, which is why threeRows can use other amounts with this same case.
test::PayrowCase february2019()
{
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 2;
    c.wyplata = QDate(2019, 2, 28);
    c.brutto = Currency::fromDouble(4000);
    c.dataUrodzenia = QDate(1980, 5, 1);
    c.dataZatrudnienia = QDate(2015, 1, 1);
    return c;
}

// Members are built in the order they are declared, so the snapshot of the globals is taken before
// the firm is created and before the constructor body changes the period. It is also destroyed
// last, after the firm. Keep that order when adding members.
class RecalcSalaryTest : public ::testing::Test {
protected:
    RecalcSalaryTest()
        : fx(february2019(), test::PayrowFirm::FirmOnly{})
    {
        // The current period matches the lists that threeRows makes. A test that needs to see the
        // batch switch periods sets another month itself.
        A_Rok = 2019;
        A_Miesiac = 2;
    }

    db::Session& s() { return fx.session(); }
    QVariant value(const QString& text, const QVariantMap& values = {})
    {
        return s().scalar(text, values, fx.firm());
    }
    void sql(const QString& text, const QVariantMap& values = {})
    {
        s().execSql(text, values, fx.firm());
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text, while the id is
    // bound. Pass literal column names only.
    QVariant field(int id, const char* column)
    {
        return value(QStringLiteral("SELECT \"%1\" FROM \"f0001Y&D\" WHERE Id = :id")
                         .arg(QLatin1String(column)),
            {{QStringLiteral("id"), id}});
    }
    // Three employees with a row each on the February list; their Ids.
    QList<int> threeRows()
    {
        // Rows belong to a list through its year and month rather than a key of their own. A
        // second February list would therefore take in these same three rows, which the backup and
        // resume test relies on.
        fx.addList(2019, 2, QDate(2019, 2, 28), true);
        QList<int> employees;
        // All cards are added before the first row is computed, because the firm's module reads
        // the cards when the first row opens it. Merging the two loops would leave the later
        // employees out of that reading.
        for (int i = 0; i < 3; ++i)
            employees << fx.addEmployee(
                february2019(), {{QStringLiteral("Nazwisko"), QStringLiteral("Osoba%1").arg(i)}});
        QList<int> ids;
        // The gross amounts are 3000, 3500 and 4000, so the three rows differ in their pay as well
        // as their ids.
        for (int i = 0; i < 3; ++i)
            ids << fx.computeRow(
                employees[i], february2019(), 2019, 2, Currency::fromDouble(3000 + 500 * i));
        return ids;
    }
    // The query has no ordering, so it identifies a list only while the month has one. A test with
    // two lists in a month must find the second key another way.
    int listKey(int rok, int miesiac)
    {
        return value(
            QStringLiteral("SELECT ID_KEY FROM \"f0012Y&D\" WHERE Rok = :r AND Miesiac = :m"),
            {{QStringLiteral("r"), rok}, {QStringLiteral("m"), miesiac}})
            .toInt();
    }
    // The extra condition is appended after the CalcID test, so it must begin with AND, and its
    // placeholders must be supplied in the last argument. The name c is taken by the process
    // number, which is inserted last and would replace a caller's value of that name.
    QString status(
        const char* table, int calcId, const QString& where = {}, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("c"), calcId);
        return value(QStringLiteral("SELECT Status FROM %1 WHERE CalcID = :c %2")
                         .arg(QLatin1String(table), where),
            values)
            .toString();
    }
    // Looks a row up by its id within one process, without regard to the list. When a row stands
    // on two lists there are two elements with that id, and the condition must name KeyID as well.
    QString elementStatus(int calcId, int id)
    {
        return status("FEMPSALARYLISTELEM", calcId, QStringLiteral("AND ID = :id"),
            {{QStringLiteral("id"), id}});
    }
    // A process over the lists of `keys`, chosen as the selector confirms.
    std::unique_ptr<TRecalcSalaryProcess> process(const QList<int>& keys)
    {
        auto p = std::make_unique<TRecalcSalaryProcess>(s(), fx.firm(), options);
        // The report prints this text in its user line, and it is also what GetProcessStatus
        // returns for the process.
        p->UserName = QStringLiteral("Kadry[KADRY]");
        // The keys are captured by value because the callback runs later, inside Execute, when the
        // list passed to this helper may already be gone. Returning true stands for a confirmed
        // choice; a process with no callback resigns instead.
        p->WybierzListy = [keys](int calcId, TRecalcSalaryDM& dm) {
            dm.AddLists(calcId, keys);
            return true;
        };
        return p;
    }

    test::GlobalsSnapshot globals;
    test::PayrowFirm fx;
    // Starts with the default options. Tests write the rates here before calling process(), since
    // Execute refuses to start when either rate cannot be read.
    FirmOptions options;
};

// The rows at the old rate move to the new one; a row at another rate stays;
// a row whose payout the recalculation changes is put back whole, card
// included, and logged.
TEST_F(RecalcSalaryTest, RunRecalculatesAtTheOldRateAndRestoresAChangedPayout)
{
    const QList<int> ids = threeRows();
    const double old = field(ids[0], "ZUSFGp").toDouble();
    ASSERT_GT(old, 0.0);
    // The old rate is written with a comma and the new one with a point, so the run covers both
    // separators. Two decimals must be enough to hold the stored rate, or no row would match it.
    options.OldZUFFGSp = QString::number(old, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    options.NewZUFFGSp = QStringLiteral("0.15");
    // Another rate, set by hand.
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET ZUSFGp = 0.2 WHERE Id = :id"),
        {{QStringLiteral("id"), ids[1]}});
    // A stored payout the calculation does not give.
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET Wyplata = Wyplata + 1 WHERE Id = :id"),
        {{QStringLiteral("id"), ids[2]}});
    // Read after the payout was raised by 1, so this is the altered value that the rollback has to
    // bring back.
    const QVariant wyplata2 = field(ids[2], "Wyplata");
    const int pracownik2 = field(ids[2], "Pracownik").toInt();
    // Reads the employee's card, not the payroll row. Comparing it before and after the run shows
    // that the rollback covers the card too.
    const auto zarobek = [&] {
        return value(QStringLiteral("SELECT Zarobek FROM \"f0003Y&D\" WHERE Id = :id"),
            {{QStringLiteral("id"), pracownik2}});
    };
    const QVariant zarobek2 = zarobek();
    const QVariant fg0 = field(ids[0], "ZUSFG");
    const QVariant wyplata0 = field(ids[0], "Wyplata");

    // The busy counter goes up by one while a process object exists. The inner block ends the
    // object's life, so the drop back to this value can be checked after it.
    const int busy = BusyCount;
    int calcId = 0;
    {
        auto p = process({listKey(2019, 2)});
        EXPECT_EQ(BusyCount, busy + 1);
        int steps = 0;
        QList<int> periods;
        p->Krok = [&steps] { ++steps; };
        // Packs the period into one number, for example 2019 * 100 + 2 = 201902, so that the
        // sequence of changes can be compared as a plain list.
        p->OkresZmieniony = [&periods] { periods << A_Rok * 100 + A_Miesiac; };
        // A month other than the list's makes both changes visible: the run switches to February
        // for the list (201902) and puts May back at the end (201905).
        A_Miesiac = 5;
        calcId = p->Execute();
        // The step callback fires once per row, including the row that is rolled back.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(periods, (QList<int>{201902, 201905}));
    }
    EXPECT_EQ(BusyCount, busy);
    EXPECT_EQ(A_Miesiac, 5);
    ASSERT_EQ(calcId, 1);
    // One failed element does not fail the whole: the process and its list still end as CALCED,
    // and the failure stays on the element.
    EXPECT_EQ(status("FRECALCSALARYPROCESS", calcId), QStringLiteral("CALCED"));
    EXPECT_EQ(status("FSALARYLISTS", calcId), QStringLiteral("CALCED"));

    EXPECT_EQ(elementStatus(calcId, ids[0]), QStringLiteral("CALCED.OK"));
    EXPECT_DOUBLE_EQ(field(ids[0], "ZUSFGp").toDouble(), 0.15);
    // The contribution follows the new rate while the payout stays the same. An unchanged payout
    // is the condition for a row to keep its new values.
    EXPECT_NE(field(ids[0], "ZUSFG"), fg0);
    EXPECT_EQ(field(ids[0], "Wyplata"), wyplata0);

    // A row at a rate other than the old one still counts as processed correctly, though its rate
    // is left alone.
    EXPECT_EQ(elementStatus(calcId, ids[1]), QStringLiteral("CALCED.OK"));
    EXPECT_DOUBLE_EQ(field(ids[1], "ZUSFGp").toDouble(), 0.2);

    EXPECT_EQ(elementStatus(calcId, ids[2]), QStringLiteral("CALCED.ERR"));
    EXPECT_DOUBLE_EQ(field(ids[2], "ZUSFGp").toDouble(), old);
    EXPECT_EQ(field(ids[2], "Wyplata"), wyplata2);
    EXPECT_EQ(zarobek(), zarobek2);
    // The element records the payout that was calculated, not the stored one. The stored payout
    // had been raised by 1, so the calculated one is exactly 1 less.
    EXPECT_EQ(value(QStringLiteral("SELECT NewWyplata FROM FEMPSALARYLISTELEM WHERE ID = :id"),
                  {{QStringLiteral("id"), ids[2]}})
                  .toDouble(),
        wyplata2.toDouble() - 1);
    // The inner query sorts by ErrorID so that the joined text follows the order of logging. One
    // failed row leaves two entries, ERR first and then CALC.ERR.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ErrorType, ',') FROM (SELECT ErrorType "
                                   "FROM FCALCELEMERROR WHERE ID = :id ORDER BY ErrorID)"),
                  {{QStringLiteral("id"), ids[2]}})
                  .toString(),
        QStringLiteral("ERR,CALC.ERR"));

    const QStringList report = TRecalcSalaryProcess::ReportLines(s(), fx.firm(), calcId);
    ASSERT_GE(report.size(), 14);
    EXPECT_EQ(report.mid(0, 3),
        (QStringList{QStringLiteral("PROCES PRZETWARZANIA PŁAC"), QStringLiteral("------------"),
            QStringLiteral("Użytkownik: Kadry[KADRY]")}));
    EXPECT_EQ(report[4],
        QStringLiteral("Stare ZUS FGp: %1")
            .arg(QString::number(old, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))));
    EXPECT_EQ(report[5], QStringLiteral("Nowe ZUS FGp: 0,15"));
    EXPECT_EQ(report[6], QStringLiteral("PRZETWARZANE LISTY PŁAC:"));
    // MonthNames is indexed by the month number itself, so February is entry 2, with no shift by
    // one.
    EXPECT_EQ(report[7],
        QStringLiteral("1. Lista wystawiona dnia 28-02-2019 za %1 2019 rok").arg(MonthNames[2]));
    EXPECT_EQ(report[8], QStringLiteral("Przetwarzanie etatu %1; status: CALCED.OK").arg(ids[0]));
    EXPECT_EQ(report[10], QStringLiteral("Przetwarzanie etatu %1; status: CALCED.ERR").arg(ids[2]));
    EXPECT_EQ(report[11], QStringLiteral("Błąd nr 1"));
    EXPECT_EQ(report[12], QStringLiteral("Wyliczone kwoty nie są zgodne z poprzednimi"));
    EXPECT_EQ(report[13], QStringLiteral("Błąd nr 2"));

    // The process number is part of the file name, here 1, so reports of different processes in
    // one firm folder do not overwrite each other. The path comes back with native separators and
    // is normalised before comparing.
    const QString file = TRecalcSalaryProcess::SaveReport(s(), fx.firm(), calcId);
    EXPECT_EQ(
        QDir::fromNativeSeparators(file), QDir(fx.firm()).filePath(QStringLiteral("ZUSFGSp1.txt")));
    QFile saved(QDir::fromNativeSeparators(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file uses one byte per letter, with Ł as A3 as in Windows-1250, and CRLF line
    // ends. The literal is split after that byte because A and C are hex digits and would
    // otherwise be read as part of the escape.
    EXPECT_TRUE(saved.readAll().startsWith("PROCES PRZETWARZANIA P\xa3"
                                           "AC\r\n------------\r\n"));
}

// Each row is recomputed by the proration it records, whatever the options
// of the session that runs the batch: 2400.00 hired on Monday 03.06.2019 is
// 2240.00 by 1/30 (FP 54.88) and 2400.00 by working days (FP 58.80); each
// keeps its pay and fund and moves to the new guaranteed-benefits rate.
TEST_F(RecalcSalaryTest, EachRowIsRecomputedByTheProrationItRecords)
{
    using P = ProporcjaZwolnienia;
    fx.addList(2019, 6, QDate(2019, 6, 28), true);
    // By thirtieths, the two days before hiring cost 2 * 2400 / 30 = 160, which leaves 2240. By
    // working days nothing is lost, because 1 and 2 June 2019 were a weekend. The fund is 2.45% of
    // the pay: 54.88 and 58.80.
    const struct {
        P proporcja;
        double placa;
        double fp;
    } rows[] = {{P::Jedna30, 2240, 54.88}, {P::DniPracy, 2400, 58.80}};
    test::PayrowCase c = february2019();
    c.miesiac = 6;
    c.wyplata = QDate(2019, 6, 28);
    c.dataZatrudnienia = QDate(2019, 6, 3);
    // The firm's module reads the cards as they are when the first row opens it.
    const QList<int> employees{fx.addEmployee(c), fx.addEmployee(c)};
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        // The proration is set per row before it is computed and is stored with the row in
        // OpcjeEtatow, where the last check of this test reads it back.
        c.proporcja = rows[i].proporcja;
        ids << fx.computeRow(employees[i], c, 2019, 6, Currency::fromDouble(2400));
    }
    const QString old = QString::number(field(ids[0], "ZUSFGp").toDouble(), 'f', 2)
                            .replace(QLatin1Char('.'), QLatin1Char(','));
    // The second session runs the rates backwards, so the rows left at 0.15 by the first session
    // match its old rate again. In each session the option disagrees with one of the two rows, so
    // a run that followed the option would change that row's pay.
    const struct {
        bool jedna30;
        QString from;
        QString to;
    } sessions[] = {{false, old, QStringLiteral("0,15")}, {true, QStringLiteral("0,15"), old}};
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.jedna30 ? "a 1/30 session" : "a working-days session");
        options.rdbZwoln1_30 = session.jedna30;
        options.OldZUFFGSp = session.from;
        options.NewZUFFGSp = session.to;
        const int calcId = process({listKey(2019, 6)})->Execute();
        // Execute returns the process number on success and a negative number when it resigns or
        // fails, so a positive value is required before the elements are read.
        ASSERT_GT(calcId, 0);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(elementStatus(calcId, ids[i]), QStringLiteral("CALCED.OK"));
            EXPECT_EQ(Currency::fromDouble(field(ids[i], "PlacaPodstawowa").toDouble()),
                Currency::fromDouble(rows[i].placa));
            EXPECT_EQ(Currency::fromDouble(field(ids[i], "ZUSFP").toDouble()),
                Currency::fromDouble(rows[i].fp));
            const double fg = TRecalcSalaryProcess::Stopa(session.to).value();
            EXPECT_DOUBLE_EQ(field(ids[i], "ZUSFGp").toDouble(), fg);
            // The rate is a percentage: at 0.15 the row of 2240 gives 3.36 and the row of 2400
            // gives 3.60. Comparing as Currency keeps binary fractions of the doubles out of the
            // result.
            EXPECT_EQ(Currency::fromDouble(field(ids[i], "ZUSFG").toDouble()),
                Currency::fromLongDouble(RoundToDecimals(2, rows[i].placa * fg / 100)));
            EXPECT_EQ(OpcjeEtatowReader(field(ids[i], "OpcjeEtatow").toString()).Proporcja(),
                rows[i].proporcja);
        }
    }
}

// Through the windows, each list's rows go through one payroll-row editor
// made under the payroll-row browser, never shown and released at the end,
// also past a rolled-back row; the rows, statuses and errors come out as the
// run without windows leaves them.
TEST_F(RecalcSalaryTest, TheEditorUnderTheBrowserRecalculatesAsTheRunWithoutWindows)
{
    test::installUiSeams();
    const QList<int> ids = threeRows();
    const double old = field(ids[0], "ZUSFGp").toDouble();
    options.OldZUFFGSp = QString::number(old, 'f', 4);
    options.NewZUFFGSp = QStringLiteral("0,15");
    // The middle row is rolled back; the last one is calculated after it.
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET Wyplata = Wyplata + 1 WHERE Id = :id"),
        {{QStringLiteral("id"), ids[1]}});
    // The data module is a local object published through a global pointer, so the pointer must be
    // cleared before this object goes out of scope. The guard below does that.
    TdtmSQL month;
    dtmSQL = &month;
    month.dtmSQLCreate();
    QMainWindow window;
    // The main window takes ownership of its central widget, so the area is not deleted here.
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    // Declared after the data module and the window, so it runs before they are destroyed, also
    // when an ASSERT leaves the test early. The browser is freed first, while the area and the
    // data module it was opened with still exist.
    const auto closeAll = qScopeGuard([] {
        if (frmBrowseEtat)
            frmBrowseEtat->free();
        frmBrowseEtat = nullptr;
        ui::setMdiArea(nullptr);
        dtmSQL = nullptr;
    });

    // Every column of the month's rows, then the process's elements and errors.
    const auto outcome = [&](int calcId) {
        QStringList lines;
        db::QueryDataset query;
        query.setSession(&s());
        query.setFolder(fx.firm());
        // Taking every column in a fixed order lets two runs be compared line by line, so a
        // difference in any column of any row shows up.
        query.setSql(QStringLiteral("SELECT * FROM \"f0001Y&D\" WHERE Rok = 2019 AND Miesiac = 2 "
                                    "ORDER BY Id"));
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QStringList row;
            for (int i = 0; i < query.fieldCount(); ++i)
                row << query.field(i).asString();
            lines << row.join(QLatin1Char('|'));
        }
        query.close();
        // CalcID is used to filter but is not selected, because the two runs have different
        // process numbers. ErrorID is selected, so the errors must be numbered alike in both runs
        // for the outcomes to match.
        query.setSql(QStringLiteral(
            "SELECT ID, Status, NewWyplata, NewPrzelew FROM FEMPSALARYLISTELEM WHERE CalcID = :c "
            "UNION ALL SELECT ErrorID, ErrorType, ErrorMessage, ID FROM FCALCELEMERROR WHERE "
            "CalcID = :c"));
        query.setParam(QStringLiteral("c"), calcId);
        query.open();
        for (query.first(); !query.eof(); query.next())
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(query.field(0).asString(), query.field(1).asString(),
                             query.field(2).asString(), query.field(3).asString());
        return lines;
    };

    int lists = 0;
    int hidden = 0;
    // A QPointer becomes null when its object is deleted. That is how the test learns, after the
    // run, that the editor was really released and not just forgotten.
    QPointer<TfrmEditEtat> first;
    int others = 0;
    QStringList windowed;
    {
        auto p = process({listKey(2019, 2)});
        // Called for a list to supply the object that calculates its rows. The browser is created
        // only if there is none yet, and the returned calculator belongs to the process.
        p->NowaLista = [&lists]() -> std::unique_ptr<PrzeliczanieListy> {
            if (!frmBrowseEtat) {
                frmBrowseEtat = ui::createForm<TfrmBrowseEtat>();
                frmBrowseEtat->show();
            }
            frmBrowseEtat->FormActivate();
            ++lists;
            return std::make_unique<EdytorPrzeliczeniaListy>(frmBrowseEtat);
        };
        p->Krok = [&] {
            // A failed ASSERT inside a lambda leaves the lambda, not the test. It is enough here
            // to keep the lines below from using a null editor.
            ASSERT_NE(frmEditEtat, nullptr);
            EXPECT_EQ(frmEditEtat->parentWidget(), frmBrowseEtat);
            hidden += frmEditEtat->isVisible() ? 0 : 1;
            if (!first)
                first = frmEditEtat;
            // Counts the steps that saw an editor other than the first one. Zero over three rows
            // means the rolled-back middle row did not cause a new editor to be made.
            others += first == frmEditEtat ? 0 : 1;
        };
        const int calcId = p->Execute();
        ASSERT_EQ(calcId, 1);
        windowed = outcome(calcId);
    }
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(others, 0);
    // The editor is gone with the run, while the browser it was made under stays open until the
    // guard frees it.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(frmEditEtat, nullptr);
    EXPECT_NE(frmBrowseEtat, nullptr);
    EXPECT_DOUBLE_EQ(field(ids[0], "ZUSFGp").toDouble(), 0.15);

    // The same rows at the old rate again, through the run without windows.
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET ZUSFGp = :old WHERE Id IN (:a, :b)"),
        {{QStringLiteral("old"), old}, {QStringLiteral("a"), ids[0]},
            {QStringLiteral("b"), ids[2]}});
    // No NowaLista callback is set this time, which makes the run go without windows. The middle
    // row needs no reset, since its rollback already left it at the old rate with the raised
    // payout.
    auto p = process({listKey(2019, 2)});
    const int calcId = p->Execute();
    ASSERT_EQ(calcId, 2);
    const QStringList bare = outcome(calcId);
    // Three rows, three elements and the two errors of the rolled-back row. The elements start at
    // index 3, so index 4 is the middle row's element.
    ASSERT_EQ(windowed.size(), 3 + 3 + 2);
    EXPECT_EQ(windowed, bare);
    EXPECT_TRUE(bare[4].contains(QStringLiteral("|CALCED.ERR|"))) << bare[4].toStdString();
    EXPECT_DOUBLE_EQ(field(ids[2], "ZUSFGp").toDouble(), 0.15);
}

// A rate that cannot be read is thrown out of Execute before any process record exists. Trouble
// during the choice of lists is different: the record is already there, so Execute returns a
// negative code and the record keeps the reason as its status.
TEST_F(RecalcSalaryTest, PreparingStopsOnABadRateAndResignsWithoutAChoice)
{
    const QList<int> ids = threeRows();
    // Each case spoils one rate and keeps the other readable, so the message shows which of the
    // two was refused.
    for (const auto& [oldRate, newRate, text] :
        {std::tuple{"", "0.1", "Stara wartość ZUS FGŚP nie została zainicjowany"},
            std::tuple{"0,1", "abc", "Nowa wartość ZUS FGŚP nie została zainicjowany"}}) {
        options.OldZUFFGSp = QString::fromUtf8(oldRate);
        options.NewZUFFGSp = QString::fromUtf8(newRate);
        auto p = process({listKey(2019, 2)});
        try {
            p->Execute();
            ADD_FAILURE() << "no error for " << oldRate << " " << newRate;
        } catch (const sys::Error& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(text));
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FRECALCSALARYPROCESS")).toInt(), 0);

    options = FirmOptions();
    // Built directly rather than through process(), because that helper would install a callback
    // and the first run must have none.
    TRecalcSalaryProcess p(s(), fx.firm(), options);
    EXPECT_EQ(p.Execute(), -1);
    EXPECT_EQ(status("FRECALCSALARYPROCESS", 1), QStringLiteral("RESIGN"));
    // An error thrown by the callback is caught inside Execute and becomes -2 with status ERROR.
    // The same object can be run again, and the second run gets a record of its own, number 2.
    p.WybierzListy = [](int, TRecalcSalaryDM&) -> bool { throw sys::Error(QStringLiteral("x")); };
    EXPECT_EQ(p.Execute(), -2);
    EXPECT_EQ(status("FRECALCSALARYPROCESS", 2), QStringLiteral("ERROR"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FEmpSalaryListElemCpy")).toInt(), 0);
    EXPECT_DOUBLE_EQ(field(ids[0], "ZUSFGp").toDouble(), field(ids[1], "ZUSFGp").toDouble());
}

// Two lists of one month hold its rows each; an element without a backup is
// logged and the run goes on; a process left calculating is offered, run
// again from its start, or aborted.
TEST_F(RecalcSalaryTest, MissingBackupResumeAndAbort)
{
    const QList<int> ids = threeRows();
    fx.addList(2019, 2, QDate(2019, 3, 1), false);
    const double old = field(ids[0], "ZUSFGp").toDouble();
    // Old and new rates are equal, so a row that stands on both lists still matches the old rate
    // when its second element is processed.
    options.OldZUFFGSp = QString::number(old, 'f', 4);
    options.NewZUFFGSp = QString::number(old, 'f', 4);

    // Prepare, AddLists and PrepareBackup are called one by one in place of Execute, so the test
    // can damage the data between the backup and the calculation.
    auto p = process({});
    const int calcId = p->Prepare();
    ASSERT_EQ(calcId, 1);
    const QList<int> keys{
        listKey(2019, 2), value(QStringLiteral("SELECT MAX(ID_KEY) FROM \"f0012Y&D\"")).toInt()};
    ASSERT_NE(keys[0], keys[1]);
    p->dm().AddLists(calcId, keys);
    p->dm().PrepareBackup(calcId);
    // Three rows on each of two lists make six elements and six backups, one per pair of list and
    // row.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FEMPSALARYLISTELEM")).toInt(), 6);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FEmpSalaryListElemCpy")).toInt(), 6);
    // Each backup is its row, texts, flags and amounts alike.
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT count(*) FROM FEmpSalaryListElemCpy c JOIN \"f0001Y&D\" e ON e.Id = "
                  "c.Id WHERE c.Wyplata IS e.Wyplata AND c.ZUSFGp IS e.ZUSFGp AND c.ImieNazwisko "
                  "IS e.ImieNazwisko AND c.OpcjeEtatow IS e.OpcjeEtatow AND c.ListaDodatkowa1 IS "
                  "e.ListaDodatkowa1 AND c.Pracownik IS e.Pracownik"))
            .toInt(),
        6);
    EXPECT_EQ(status("FRECALCSALARYPROCESS", calcId), QStringLiteral("PREPARED"));
    // Removes one backup of six: the middle row under the second list. Its backup under the first
    // list remains, so only one element can fail.
    sql(QStringLiteral("DELETE FROM FEmpSalaryListElemCpy WHERE Id = :id AND KeyID = :k"),
        {{QStringLiteral("id"), ids[1]}, {QStringLiteral("k"), keys[1]}});

    // Interrupted: the process stays calculating.
    sql(QStringLiteral("UPDATE FRECALCSALARYPROCESS SET Status = 'CALCING'"));
    p.reset();
    // The unfinished process is not reported while verinf holds 44 and is reported once it holds
    // 45. Replacing the contents with DELETE and INSERT leaves exactly one version row.
    sql(QStringLiteral("UPDATE verinf SET Wersja = 44"));
    EXPECT_EQ(TRecalcSalaryProcess::CheckUnfinished(s(), fx.firm()), 0);
    sql(QStringLiteral("DELETE FROM verinf"));
    sql(QStringLiteral("INSERT INTO verinf (Wersja) VALUES (45)"));
    EXPECT_EQ(TRecalcSalaryProcess::CheckUnfinished(s(), fx.firm()), calcId);
    QString user;
    QString state;
    EXPECT_TRUE(TRecalcSalaryDM::GetProcessStatus(s(), fx.firm(), calcId, user, state));
    EXPECT_EQ(user, QStringLiteral("Kadry[KADRY]"));

    // Run again by an object of its own, from the first list.
    {
        // Run takes the process by its number, so it needs no callback for choosing lists; these
        // were stored when the process was prepared.
        TRecalcSalaryProcess again(s(), fx.firm(), FirmOptions());
        EXPECT_EQ(again.Run(calcId), calcId);
    }
    EXPECT_EQ(status("FRECALCSALARYPROCESS", calcId), QStringLiteral("CALCED"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FEMPSALARYLISTELEM WHERE Status = "
                                   "'CALCED.OK'"))
                  .toInt(),
        5);
    // The id alone would match two elements here, so the list key is needed to pick the failing
    // one.
    EXPECT_EQ(status("FEMPSALARYLISTELEM", calcId, QStringLiteral("AND ID = :id AND KeyID = :k"),
                  {{QStringLiteral("id"), ids[1]}, {QStringLiteral("k"), keys[1]}}),
        QStringLiteral("CALCED.ERR"));
    EXPECT_EQ(value(QStringLiteral("SELECT ErrorMessage FROM FCALCELEMERROR")).toString(),
        QStringLiteral("Brak kopii zapasowej etatu."));
    // The report shows the error under its own list's element alone, though
    // the row stands in both lists.
    const auto element = [](int id, const char* status) {
        return QStringLiteral("Przetwarzanie etatu %1; status: %2")
            .arg(id)
            .arg(QLatin1String(status));
    };
    // The first six lines are the report's header and are skipped. The heading is repeated for
    // each list, and the error follows the element it belongs to.
    EXPECT_EQ(TRecalcSalaryProcess::ReportLines(s(), fx.firm(), calcId).mid(6),
        (QStringList{QStringLiteral("PRZETWARZANE LISTY PŁAC:"),
            QStringLiteral("1. Lista wystawiona dnia 28-02-2019 za %1 2019 rok").arg(MonthNames[2]),
            element(ids[0], "CALCED.OK"), element(ids[1], "CALCED.OK"),
            element(ids[2], "CALCED.OK"), QStringLiteral("PRZETWARZANE LISTY PŁAC:"),
            QStringLiteral("2. Lista wystawiona dnia 01-03-2019 za %1 2019 rok").arg(MonthNames[2]),
            element(ids[0], "CALCED.OK"), element(ids[1], "CALCED.ERR"),
            QStringLiteral("Błąd nr 1"), QStringLiteral("Brak kopii zapasowej etatu."),
            element(ids[2], "CALCED.OK")}));
    EXPECT_EQ(TRecalcSalaryProcess::CheckUnfinished(s(), fx.firm()), 0);

    // An object bound to one process activates another only in a runnable state.
    {
        auto bound = process({});
        const int second = bound->Prepare();
        ASSERT_EQ(second, 2);
        // The object already holds process 2 and is asked to run process 1, which is CALCED. The
        // refusal names both the status and the number; a number with no process, such as 99, is
        // refused with an error too.
        try {
            bound->Run(calcId);
            ADD_FAILURE() << "a calculated process was run again";
        } catch (const sys::Error& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Status [CALCED] procesu [1] nie pozwala na jego aktywowanie i "
                               "przeliczenie"));
        }
        EXPECT_THROW(bound->Run(99), sys::Error);
    }
    // Aborting also applies to a process that has finished, and marks it CALCED.ABT. For an
    // unknown number the call does nothing that would fail the test, unlike Run.
    TRecalcSalaryProcess::Abort(s(), fx.firm(), calcId);
    EXPECT_EQ(status("FRECALCSALARYPROCESS", calcId), QStringLiteral("CALCED.ABT"));
    TRecalcSalaryProcess::Abort(s(), fx.firm(), 99);
}

// A backup is its row as stored when the process was prepared: every column
// the row table and the backup table share, of every kind and null alike,
// under the process's and list's keys; a later change of the row stays out
// of it, and an element whose row is gone is told and skipped.
TEST_F(RecalcSalaryTest, BackupCopiesEverySharedColumnOnce)
{
    const QList<int> ids = threeRows();
    // One row gets non-ASCII text, a null, a flag and a fraction, so that the copy is tried on
    // different kinds of value.
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET ImieNazwisko = 'Żółć Łęcka', Wyplata = NULL, "
                       "ListaDodatkowa3 = 1, Wymiar = 0.75 WHERE Id = :id"),
        {{QStringLiteral("id"), ids[0]}});
    options.OldZUFFGSp = QStringLiteral("0.1");
    options.NewZUFFGSp = QStringLiteral("0.1");
    auto p = process({});
    const int calcId = p->Prepare();
    ASSERT_EQ(calcId, 1);
    const int key = listKey(2019, 2);
    // The elements are written while all three rows exist. Deleting the last row afterwards leaves
    // an element that points to nothing, which PrepareBackup must report through its callback
    // before going on.
    p->dm().AddLists(calcId, {key});
    sql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"),
        {{QStringLiteral("id"), ids[2]}});
    QStringList failed;
    p->dm().PrepareBackup(calcId, [&failed](const QString& text) { failed << text; });
    EXPECT_EQ(failed,
        QStringList{QStringLiteral("Nie znaleziono etatu o identyfikatorze %1.").arg(ids[2])});

    const db::TableDef& row = s().describe(s().table(QStringLiteral("f0001Y&D"), fx.firm()));
    const db::TableDef& backup
        = s().describe(s().table(QStringLiteral("FEmpSalaryListElemCpy"), fx.firm()));
    QStringList same;
    for (const db::ColumnDef& column : backup.columns()) {
        if (!row.findColumn(column.name))
            continue;
        // IS treats two nulls as equal, where = would give null and drop the row. The types are
        // compared as well because SQLite holds 1 and 1.0 to be equal. The single argument fills
        // all four places marked %1.
        same << QStringLiteral("c.\"%1\" IS e.\"%1\" AND typeof(c.\"%1\") = typeof(e.\"%1\")")
                    .arg(column.name);
    }
    // All but the process's two keys and the few columns the backup leaves out.
    EXPECT_EQ(same.size(), backup.columns().size() - 2);
    // Guards against an empty or very short comparison, which would pass without proving anything.
    EXPECT_GT(same.size(), 200);
    const QString copies = QStringLiteral(
        "SELECT count(*) FROM FEmpSalaryListElemCpy c JOIN \"f0001Y&D\" e ON e.Id = c.Id "
        "WHERE c.CalcID = :c AND c.KeyID = :k AND ");
    const QVariantMap keys{{QStringLiteral("c"), calcId}, {QStringLiteral("k"), key}};
    // Two of the three rows match: the third was deleted before the backup and has no copy, as the
    // plain count below confirms.
    EXPECT_EQ(value(copies + same.join(QStringLiteral(" AND ")), keys).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM FEmpSalaryListElemCpy")).toInt(), 2);

    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET Wyplata = 7, ImieNazwisko = 'Inna' WHERE Id = :id"),
        {{QStringLiteral("id"), ids[0]}});
    // After the change one row still equals its backup and the other does not. This also shows
    // that the long comparison does notice a difference.
    EXPECT_EQ(value(copies + same.join(QStringLiteral(" AND ")), keys).toInt(), 1);
    // Joining text with a null gives null in SQL, so the missing payout is turned into a word to
    // make it visible beside the name.
    EXPECT_EQ(value(QStringLiteral("SELECT ImieNazwisko || '|' || IFNULL(Wyplata, 'null') FROM "
                                   "FEmpSalaryListElemCpy WHERE Id = :id"),
                  {{QStringLiteral("id"), ids[0]}})
                  .toString(),
        QStringLiteral("Żółć Łęcka|null"));
}

// Covers the report at its shortest, then the date limit and the reading of rates, which need no
// process at all.
TEST_F(RecalcSalaryTest, ReportOfAProcessWithoutListsAndTheDateLimit)
{
    {
        auto p = process({});
        const int calcId = p->Prepare();
        ASSERT_EQ(calcId, 1);
    }
    const QStringList report = TRecalcSalaryProcess::ReportLines(s(), fx.firm(), 1);
    // A prepared process with no lists has just the header lines, with both times shown as absent.
    // A number with no process gives an empty report rather than an error.
    EXPECT_EQ(report.size(), 6);
    EXPECT_EQ(report[3], QStringLiteral("Rozpoczęcie: brak; zakończenie: brak"));
    EXPECT_TRUE(TRecalcSalaryProcess::ReportLines(s(), fx.firm(), 7).isEmpty());

    options.PayrollsRecalculationsDateLim = QDate(2006, 12, 31);
    // The limit day itself still allows recalculation; the next day does not.
    EXPECT_TRUE(TRecalcSalaryProcess::IsRecalcEnabled(options, QDate(2006, 12, 31)));
    EXPECT_FALSE(TRecalcSalaryProcess::IsRecalcEnabled(options, QDate(2007, 1, 1)));

    // Reading a rate accepts a comma or a point and ignores blanks around it. The fallback of -1
    // makes an unreadable text fail the comparison. An empty text or extra characters after the
    // number give no value.
    for (const auto& [text, rate] : {std::pair{"0,15", 0.15}, std::pair{" 0.10 ", 0.10}})
        EXPECT_EQ(TRecalcSalaryProcess::Stopa(QString::fromLatin1(text)).value_or(-1), rate);
    EXPECT_FALSE(TRecalcSalaryProcess::Stopa(QString()).has_value());
    EXPECT_FALSE(TRecalcSalaryProcess::Stopa(QStringLiteral("0,1%")).has_value());
}

// The selector shows the lists from the limit on, refuses approved lists and
// lists issued on the limit itself, and writes the marked ones with their rows.
TEST_F(RecalcSalaryTest, SelectorRefusesAndWritesTheMarkedLists)
{
    // The refusal text is empty when the list may be chosen. When both reasons apply they are
    // joined, approval first, each with its own line ending.
    for (const auto& [zatwierdzona, wystawiona, text] : {
             std::tuple{false, QDate(2006, 1, 2), ""},
             std::tuple{true, QDate(2006, 1, 2), "Wybrana lista została zatwierdzona.\n\r"},
             std::tuple{false, QDate(2006, 1, 1), "List płac wystawiona przed 01-01-2006.\n\r"},
             std::tuple{true, QDate(2005, 12, 1),
                 "Wybrana lista została zatwierdzona.\n\rList płac wystawiona przed "
                 "01-01-2006.\n\r"},
         })
        EXPECT_EQ(TfrmPayrollsSelector::Odmowa(zatwierdzona, wystawiona, QDate(2006, 1, 1)),
            QString::fromUtf8(text));

    test::installUiSeams();
    const QList<int> ids = threeRows();
    // January is inside the limit of 01-01-2019 but gets approved below, and December 2018 falls
    // before it. The selector should therefore show two of the three lists.
    fx.addList(2019, 1, QDate(2019, 1, 31), true);
    fx.addList(2018, 12, QDate(2018, 12, 31), true);
    sql(QStringLiteral(
        "UPDATE \"f0012Y&D\" SET Zatwierdzona = 1 WHERE Rok = 2019 AND Miesiac = 1"));
    TRecalcSalaryDM dm(s(), fx.firm());
    // The selector stores its choice under a process number, so the process record has to exist
    // before the window is made.
    const int calcId = dm.AppendNewProcess(QStringLiteral("x[x]"), 0.15, 0.1);
    const ui::FormPtr<TfrmPayrollsSelector> selector
        = ui::makeForm<TfrmPayrollsSelector>(nullptr, dm, calcId, QDate(2019, 1, 1), 0.15, 0.1);
    selector->show();
    EXPECT_TRUE(selector->mmoInfo->toPlainText().contains(QStringLiteral(
        "z 0,15% na 0,10%. W tabeli poniżej można wybrać, które listy mają być "
        "przeliczone. Listy płatnicze wystawione przed 01-01-2019 są niedostępne.")));
    ASSERT_EQ(selector->qryLists.recordCount(), 2);
    {
        // The expected message is registered before the click, because the message box opens and
        // must be answered while the click is being handled.
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Nie wybrano żadnych list."));
        selector->bbnPrzelicz->click();
    }
    // The first record is the approved January list. Space is refused there and leaves nothing
    // marked, while the next record, February, can be marked.
    selector->qryLists.first();
    {
        test::MessageResponder responder;
        responder.expect(QStringLiteral(
            "Wybrana lista została zatwierdzona.\n\rPłace nie mogą być ponownie przeliczane."));
        QTest::keyClick(selector->grdLists, Qt::Key_Space);
    }
    EXPECT_EQ(selector->grdLists->markedCount(), 0);
    selector->qryLists.next();
    QTest::keyClick(selector->grdLists, Qt::Key_Space);
    EXPECT_EQ(selector->grdLists->markedCount(), 1);
    test::keepScreenshot(selector.get(), QStringLiteral("payrollsselector"));
    selector->bbnPrzelicz->click();
    EXPECT_EQ(selector->modalResult(), ui::ModalResult::OK);
    // Confirming writes the marked list and its rows at once: one list key, and the ids of the
    // three February employees' rows.
    EXPECT_EQ(value(QStringLiteral("SELECT KeyID FROM FSALARYLISTS")).toInt(), listKey(2019, 2));
    EXPECT_EQ(
        value(QStringLiteral("SELECT group_concat(ID, ',') FROM FEMPSALARYLISTELEM")).toString(),
        QStringLiteral("%1,%2,%3").arg(ids[0]).arg(ids[1]).arg(ids[2]));
}

// A firm made before the recalculation gets its tables once, with the version.
TEST_F(RecalcSalaryTest, DataVersionStepCreatesTheMissingTables)
{
    // Dropping the five tables and setting the version to 0 puts the firm in the state it has
    // before the upgrade step.
    for (const char* table : {"FRECALCSALARYPROCESS", "FSALARYLISTS", "FEMPSALARYLISTELEM",
             "FEmpSalaryListElemCpy", "FCALCELEMERROR"})
        sql(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1String(table)));
    sql(QStringLiteral("UPDATE DataVersion SET Version = 0"));
    // The tables were dropped by plain SQL, so the session's picture of the schema is refreshed
    // before the upgrade looks for what is missing.
    s().refreshSchema();
    EXPECT_TRUE(UpgradeRecalcTables(s(), fx.firm()));
    // The second call finds the version already raised and reports that there was nothing to do,
    // so the step can be called repeatedly.
    EXPECT_FALSE(UpgradeRecalcTables(s(), fx.firm()));
    EXPECT_EQ(db::dataVersion(s(), fx.firm()), RecalcTablesDataVersion);
    TRecalcSalaryDM dm(s(), fx.firm());
    // Writing a process through the new tables shows they can be used, and numbering starts again
    // at 1.
    EXPECT_EQ(dm.AppendNewProcess(QStringLiteral("a[b]"), 0.15, 0.1), 1);
    EXPECT_TRUE(s().findTable(QStringLiteral("FEmpSalaryListElemCpy"), fx.firm()).has_value());
}

} // namespace
