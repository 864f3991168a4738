/*
 * Drives the rate-change recalculation from the main window's menu through to its stored results.
 * The test seeds two payroll lists and one payroll row, checks when the menu group is visible,
 * then triggers the same item twice: once dismissing the list selector, once running over both
 * lists. Answers to dialogs and messages are queued before each trigger, and the outcome is read
 * back from status tables, the global working period and a report file. The order of the two runs
 * matters, because they are looked up as CalcID 1 and 2.
 */
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "payroll/forms/edetat.h"
#include "payroll/forms/parametry.h"
#include "payroll/forms/payrollsselector.h"
#include "platform/db/querydataset.h"
#include "platform/sys/clock.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecalcWalkTest : public mwtest::ShellTest {
protected:
    // Reads through the main form's own session, so the checks see the data as the application
    // does. It returns a single value, which is why the queries name one column or a COUNT.
    QVariant stored(const QString& sql, const QVariantMap& params = {})
    {
        return form->ssnYD().session().scalar(sql, params, FirmDbPath);
    }
    // The year is fixed at 2004 and the name follows the month, so list(2, ...) stores "Lista 2".
    // Each list goes in with Zatwierdzona at 0.
    void list(int miesiac, const QDate& issued)
    {
        addRow(FirmDbPath, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("NazwaListy"), QStringLiteral("Lista %1").arg(miesiac)},
                {QStringLiteral("DataWystawienia"), issued}, {QStringLiteral("Podstawowa"), 1},
                {QStringLiteral("Zatwierdzona"), 0}});
    }
};

// Administrator › "Funkcje specjalne" › "Zmiana stawki FGŚP": closed without a
// choice it is cancelled; over two chosen lists it runs under the payroll-row
// browser, through an editor per list, reports, closes the windows and puts
// the working period back.
TEST_F(RecalcWalkTest, TheRateChangeRunsOverTheChosenListsFromTheMenu)
{
    startUp();
    CurrentFirmOptions.PayrollsDateFrom = QDate(2004, 1, 1);
    // Today is the last value that still shows the menu group; the step below with yesterday's
    // date hides it.
    CurrentFirmOptions.PayrollsRecalculationsDateLim = sys::today();
    list(2, QDate(2004, 2, 27));
    list(3, QDate(2004, 3, 31));
    // Only February gets a payroll row here, yet both lists are expected to end as CALCED.
    addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), 2},
            {QStringLiteral("Dzial"), 1}, {QStringLiteral("Pracownik"), 1},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Kowalski Jan")}});
    form->ShowRecalcMenu(true);
    ASSERT_TRUE(form->FunkcjeSpecjalne->menuAction()->isVisible());
    // The options' date limit hides and shows the group as it is left.
    form->FollowOptionsForRecalc();
    frmParametry->PayrollsRecalculationsDateLim->setDate(sys::today().addDays(-1));
    // The exit handler is called directly because setting the date in code does not move the focus
    // out of the field.
    frmParametry->PayrollsRecalculationsDateLimExit();
    EXPECT_FALSE(form->FunkcjeSpecjalne->menuAction()->isVisible());
    EXPECT_FALSE(form->N38->isVisible());
    frmParametry->PayrollsRecalculationsDateLim->setDate(sys::today());
    frmParametry->PayrollsRecalculationsDateLimExit();
    EXPECT_TRUE(form->FunkcjeSpecjalne->menuAction()->isVisible());
    QAction* item = form->findChild<QAction*>(QStringLiteral("ZmianaStawkiFGSP"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Zmiana stawki FGŚP"));

    {
        test::ModalDriver driver;
        // The answer has to be queued first: the selector is modal, so trigger() does not return
        // until it has been closed.
        driver.expect<TfrmPayrollsSelector>([](TfrmPayrollsSelector& s) { s.bbnZamknij->click(); });
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Przeliczanie zostało anulowane.\r\n"));
        item->trigger();
        EXPECT_EQ(driver.pending(), 0);
    }
    // A cancelled run still leaves its process row, so the next run gets CalcID 2.
    EXPECT_EQ(stored(QStringLiteral("SELECT Status FROM FRECALCSALARYPROCESS WHERE CalcID = 1"))
                  .toString(),
        QStringLiteral("RESIGN"));

    {
        test::ModalDriver driver;
        driver.expect<TfrmPayrollsSelector>([](TfrmPayrollsSelector& s) {
            EXPECT_EQ(s.qryLists.recordCount(), 2);
            s.qryLists.first();
            QTest::keyClick(s.grdLists, Qt::Key_Space);
            // Two presses starting from the first row must give two marked rows, so the grid has
            // to move down after each mark; staying put would press Space on the same row again.
            QTest::keyClick(s.grdLists, Qt::Key_Space);
            EXPECT_EQ(s.grdLists->markedCount(), 2);
            test::keepScreenshot(&s, QStringLiteral("payrollsselector_walk"));
            s.bbnPrzelicz->click();
        });
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Przeliczanie zostało zakończone.\r\nZobacz raport: "));
        // The windows as each list begins (the period moved to it) and at the
        // end, before they close.
        QList<std::pair<bool, bool>> windows;
        // Each pair holds whether the browser and the editor exist when the signal arrives. The
        // three expected entries are February with no window yet, March with the browser already
        // open, and the end; the editor is absent in all three because each list's editor is gone
        // by then.
        const QMetaObject::Connection watch
            = QObject::connect(form, &TfrmMainForm::periodRefreshed, [&windows] {
                  windows.append({frmBrowseEtat != nullptr, frmEditEtat != nullptr});
              });
        item->trigger();
        // The lambda holds a reference to the local windows list, so the connection must end
        // before this block does.
        QObject::disconnect(watch);
        EXPECT_EQ(driver.pending(), 0);
        EXPECT_EQ(
            windows, (QList<std::pair<bool, bool>>{{false, false}, {true, false}, {true, false}}));
    }
    EXPECT_EQ(frmBrowseEtat, nullptr);
    EXPECT_EQ(frmEditEtat, nullptr);
    EXPECT_EQ(form->MdiChildCount(), 0);
    // Only the beginning of the status is compared, so text after CALCED is accepted.
    EXPECT_TRUE(stored(QStringLiteral("SELECT Status FROM FEMPSALARYLISTELEM WHERE CalcID = 2"))
                    .toString()
                    .startsWith(QStringLiteral("CALCED")));
    EXPECT_EQ(A_Rok, 2004);
    EXPECT_EQ(A_Miesiac, 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT Status FROM FRECALCSALARYPROCESS WHERE CalcID = 2"))
                  .toString(),
        QStringLiteral("CALCED"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM FSALARYLISTS WHERE CalcID = 2 AND "
                                    "Status = 'CALCED'"))
                  .toInt(),
        2);
    QFile report(QDir(FirmDbPath).filePath(QStringLiteral("ZUSFGSp2.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The numbering follows the order of the lists, and dates are written day first: 2004-02-27
    // appears as 27-02-2004. The searched text is plain ASCII, so the raw bytes can be compared
    // without decoding the report.
    EXPECT_TRUE(text.contains("1. Lista wystawiona dnia 27-02-2004"));
    EXPECT_TRUE(text.contains("2. Lista wystawiona dnia 31-03-2004"));
}

} // namespace
