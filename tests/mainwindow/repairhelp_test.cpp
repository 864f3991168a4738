/*
 * Drives the main window through its reaction to a damaged firm database, its help pages, the
 * offer to finish an interrupted recalculation and the message for a firm that cannot be opened.
 * The fixtures create the form and set the shared globals the form reads, such as FirmDbPath. A
 * test first scripts the answers to the coming messages and dialogs, then triggers an action or
 * calls a form method, because those windows are answered while the call is still running. What
 * was shown, started or stored is compared afterwards.
 */
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/recalcsalarydlg.h"
#include "platform/db/error.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/ui/exceptions.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/damage.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;

// An expected text may be shorter than the message shown: the failed repair's text below is
// expected without the folder, yet the folder is then found in the message. What is given here
// must still follow the program's wording and line breaks exactly.
const QString repairQuestion = QStringLiteral(
    "Uwaga !!! Wystąpił bład podczas otwierania bazy danych.\r\n\r\nCzy naprawić usterkę ?");
const QString repairDone
    = QStringLiteral("Usuwanie błędu zakończone. Proszę ponownie uruchomić program.");

// The error the module's session raises when it reads the firm's damaged
// probe table through its index.
std::exception_ptr readProbe(TfrmMainForm& main)
{
    try {
        // The range condition on Name is what leads the query to the index, where the damaged
        // entries are.
        main.ssnYD().session().scalar(
            QStringLiteral("SELECT count(*) FROM \"Probe\" WHERE Name >= 'Nazwisko 010'"), {},
            FirmDbPath);
    } catch (const db::DatabaseError&) {
        // The exception_ptr keeps the exception alive with its own type after the handler ends, so
        // the same error can later be handed to AppException.
        return std::current_exception();
    }
    // Null means the read succeeded. The tests use that both ways: an error proves the damage is
    // there, and null proves the repair worked.
    return nullptr;
}

// Gives each test a firm database in a directory of its own, holding just the probe table, so that
// it can be damaged without touching the installation's data. As a member, firmDir is ready before
// the constructor body asks it for a path.
class RepairTest : public ShellTest {
protected:
    RepairTest()
    {
        createMainForm();
        // The form and the helpers take the database folder from this global, so the repair works
        // on the same files the test damages.
        FirmDbPath = firmDir.file(QStringLiteral("YD"));
        test::createProbeTable(FirmDbPath);
    }
    test::TempDir firmDir;
};

// Walks the whole successful path: the question answered with Yes, the report of success, then the
// engine's own message. The captions tell the three kinds of message apart, and the program ends
// because the user is asked to start it again.
TEST_F(RepairTest, ARepairedDatabaseIsReportedOnlyAfterTheRepair)
{
    // Only index entries are damaged, so the table's rows survive and the repair has something to
    // rebuild the index from.
    test::damageIndexEntries(db::databasePath(FirmDbPath), QStringLiteral("idxProbeName"));
    const std::exception_ptr error = readProbe(*form);
    ASSERT_TRUE(error) << "the damage was not seen";
    // The engine's text is taken before the repair, to be compared with the last message.
    const QString engineText = ui::exceptionText(error);

    test::MessageResponder responder;
    responder.expect(repairQuestion, ui::MsgButton::Yes);
    responder.expect(repairDone);
    responder.expect(engineText);
    form->AppException(error);
    // A fatal check, because the lines after it index into the list and would read past its end if
    // a message were missing.
    ASSERT_EQ(responder.shown().size(), 3);
    EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(responder.shown()[1].caption, QStringLiteral("Komunikat"));
    EXPECT_EQ(responder.shown()[2].caption, QStringLiteral("Ostrzeżenie"));
    // The mask keeps the low byte of the code, so a value with more detail in its higher bits
    // passes as well: 267 is 256 + 11, and 267 & 0xff gives 11.
    EXPECT_EQ(form->LastDbiError & 0xff, 11);
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_FALSE(readProbe(*form)) << "the index reads again after the repair";
}

// Here the header is damaged instead of the index, which the repair cannot mend. The second
// message must then be the failure, with the folder written in the platform's separators, and the
// success text must not appear in it. The program ends in this case too.
TEST_F(RepairTest, AFailedRepairIsReportedInsteadOfTheSuccess)
{
    test::damageDatabaseHeader(db::databasePath(FirmDbPath));
    const std::exception_ptr error = readProbe(*form);
    ASSERT_TRUE(error);

    test::MessageResponder responder;
    responder.expect(repairQuestion, ui::MsgButton::Yes);
    responder.expect(QStringLiteral("Uwaga !!! Naprawa bazy danych nie powiodła się."));
    responder.expect(ui::exceptionText(error));
    form->AppException(error);
    ASSERT_EQ(responder.shown().size(), 3);
    EXPECT_EQ(responder.shown()[1].caption, QStringLiteral("Błąd"));
    EXPECT_TRUE(responder.shown()[1].text.contains(QDir::toNativeSeparators(FirmDbPath)));
    EXPECT_FALSE(responder.shown()[1].text.contains(repairDone));
    EXPECT_TRUE(ApplicationTerminated());
}

// After No there are two messages instead of three, the program goes on running, and a second read
// still fails because the files were left as they were.
TEST_F(RepairTest, DecliningTheRepairOnlyShowsTheEnginesMessage)
{
    test::damageIndexEntries(db::databasePath(FirmDbPath), QStringLiteral("idxProbeName"));
    const std::exception_ptr error = readProbe(*form);
    ASSERT_TRUE(error);
    test::MessageResponder responder;
    responder.expect(repairQuestion, ui::MsgButton::No);
    responder.expect(ui::exceptionText(error));
    form->AppException(error);
    EXPECT_FALSE(ApplicationTerminated());
    EXPECT_TRUE(readProbe(*form)) << "nothing was repaired";
}

// Help ---------------------------------------------------------------------------

class HelpTest : public ShellTest {
protected:
    HelpTest() { createMainForm(); }
    // Creates the help folder on demand. A test that calls this for no page therefore runs as a
    // program without installed help.
    void writePage(const QString& name)
    {
        QDir().mkpath(HelpPath);
        QFile page(QDir(HelpPath).filePath(name));
        // A fatal check in a helper leaves the helper only; the calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    QString url(const QString& name) const
    {
        // Builds the address the same way for each page, as a file URL, which is the form in which
        // the browser receives it.
        return QUrl::fromLocalFile(QDir(HelpPath).filePath(name)).toString();
    }
    // Moves the mouse onto a control of the window.
    static void hover(QWidget* widget)
    {
        QEvent enter(QEvent::Enter);
        // sendEvent delivers the event before it returns, so the effect of the hover can be
        // checked on the next line.
        QCoreApplication::sendEvent(widget, &enter);
    }
    // Reduces the recorded process starts to their first arguments, in the order of starting. A
    // start without arguments gives an empty string, which then shows up as a difference in the
    // comparison.
    QStringList opened(const sys::RecordingProcessStarter& starter) const
    {
        QStringList pages;
        for (const auto& call : starter.calls())
            pages << call.arguments.value(0);
        return pages;
    }
};

// Both menu items open the contents page. Context 163 has a page of its own, while 999 has none
// and falls back to index.html; FormHelp returns true for both, since something was opened.
TEST_F(HelpTest, ContentsAndContextPagesOpenInTheBrowser)
{
    writePage(QStringLiteral("index.html"));
    writePage(QStringLiteral("163.html"));
    sys::RecordingProcessStarter starter;
    form->Zawarto1->trigger();
    form->SzukajKlucza1->trigger();
    EXPECT_TRUE(form->FormHelp(163));
    EXPECT_TRUE(form->FormHelp(999));
    EXPECT_EQ(opened(starter),
        (QStringList{url("index.html"), url("index.html"), url("163.html"), url("index.html")}));
}

TEST_F(HelpTest, WithoutHelpTheUserIsTold)
{
    sys::RecordingProcessStarter starter;
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Pomoc programu nie jest zainstalowana."));
    form->Zawarto1->trigger();
    EXPECT_TRUE(starter.calls().empty());
}

// Follows quick help from off to on and back. The menu item and the tool button are two switches
// for one state, so each is used once to change it and the other is checked to have followed.
TEST_F(HelpTest, QuickHelpShowsEachContextOnceAsTheMouseMoves)
{
    writePage(QStringLiteral("index.html"));
    writePage(QStringLiteral("163.html"));
    writePage(QStringLiteral("164.html"));
    sys::RecordingProcessStarter starter;
    hover(form->lblRok);
    EXPECT_TRUE(starter.calls().empty()) << "quick help is off";
    EXPECT_EQ(form->LastHelpContext, 0);

    form->tbtHelp->trigger();
    EXPECT_TRUE(QuickHelpOn);
    EXPECT_TRUE(form->Szybkapomoc1->isChecked());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    hover(form->lblRok);
    // An action has no area for the mouse to enter, so the tool button that shows it in the
    // toolbar is hovered instead.
    hover(form->tbrUzytkownik->widgetForAction(form->tbtZmianaRoku));
    hover(form->MiesiacLabel);
    hover(form->PageControl1);
    // Four controls were entered but two pages opened, 164 and then 163. Entering a control that
    // brings no new context must not open a page again.
    EXPECT_EQ(opened(starter), (QStringList{url("164.html"), url("163.html")}));
    EXPECT_EQ(form->LastHelpContext, 163);

    form->Szybkapomoc1->trigger();
    EXPECT_FALSE(QuickHelpOn);
    EXPECT_FALSE(form->tbtHelp->isChecked());
    // With the mode off, a hover neither opens a page nor moves the remembered context.
    hover(form->NazwaFirmy);
    EXPECT_EQ(starter.calls().size(), 2u);
    EXPECT_EQ(form->LastHelpContext, 163);
    form->tbtHelp->trigger();
    form->tbtHelp->trigger();
    // Override cursors are stacked, and null comes back only when the stack is empty. Switching on
    // and off once more shows that each cursor set was also removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The notice about absent help comes once for three hovers, though the remembered context still
// moves on, ending at 162. Switching quick help off and on again makes the notice due once more.
TEST_F(HelpTest, QuickHelpWithoutHelpSaysSoOncePerSwitchingOn)
{
    sys::RecordingProcessStarter starter;
    form->tbtHelp->trigger();
    {
        // The inner block ends this responder before the second switching-on, so the one message
        // allowed to each round is counted separately.
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Pomoc programu nie jest zainstalowana."));
        hover(form->lblRok);
        hover(form->MiesiacLabel);
        hover(form->NazwaDzialu);
    }
    EXPECT_EQ(form->LastHelpContext, 162);
    form->tbtHelp->trigger();
    form->tbtHelp->trigger();
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Pomoc programu nie jest zainstalowana."));
    hover(form->lblRok);
    EXPECT_TRUE(starter.calls().empty());
}

// The unfinished recalculation ----------------------------------------------------

// A process left calculating is found at start-up while the menu group is
// shown, offered once, and resumed or aborted by the dialog's choice.
TEST_F(ShellTest, AnUnfinishedRecalculationIsOfferedOnceThenResumedOrAborted)
{
    startUp();
    // Writes a process row straight into the firm's table, as a run that ended in the given status
    // would leave it.
    const auto process = [this](int calcId, const char* status) {
        addRow(FirmDbPath, QStringLiteral("FRECALCSALARYPROCESS"),
            {{QStringLiteral("CalcID"), calcId},
                {QStringLiteral("Status"), QString::fromLatin1(status)},
                {QStringLiteral("UserName"), QStringLiteral("Jan[JAN]")},
                {QStringLiteral("OldZUSFGp"), 0.15}, {QStringLiteral("NewZUSFGp"), 0.1}});
    };
    // Reads the status with a query of its own, so the result comes from the database and not from
    // the current row of an open dataset.
    const auto statusOf = [](int calcId) {
        return DM1->tblEtaty->session()
            ->scalar(QStringLiteral("SELECT Status FROM FRECALCSALARYPROCESS WHERE CalcID = :c"),
                {{QStringLiteral("c"), calcId}}, FirmDbPath)
            .toString();
    };
    // Process 17 is finished and 18 is not, so the search must come back with 18.
    process(17, "CALCED");
    process(18, "CALCING");
    DM1->tblEtaty->session()->execSql(
        QStringLiteral("UPDATE verinf SET Wersja = 45"), {}, FirmDbPath);

    // The date limit passed: the group is hidden and nothing is looked for.
    CurrentFirmOptions.PayrollsRecalculationsDateLim = QDate(2006, 12, 31);
    form->ShowRecalcMenu(true);
    EXPECT_FALSE(form->FunkcjeSpecjalne->menuAction()->isVisible());
    EXPECT_FALSE(form->N38->isVisible());
    // The hidden group must leave this value alone; a process number here would lead to an offer.
    EXPECT_EQ(form->RecalcRequest, -777);
    // The limit day itself still counts as open: with the limit set to today the group appears and
    // the search runs.
    CurrentFirmOptions.PayrollsRecalculationsDateLim = sys::today();
    form->ShowRecalcMenu(true);
    EXPECT_TRUE(form->FunkcjeSpecjalne->menuAction()->isVisible());
    EXPECT_EQ(form->RecalcRequest, 18);

    {
        // The script has to exist before the window is shown, because the dialog opens inside
        // show() and blocks it until it is answered.
        test::ModalDriver driver;
        driver.expect<TfrmRecalcSalaryDlg>([](TfrmRecalcSalaryDlg& dlg) {
            EXPECT_EQ(dlg.cbOptions->currentText(), QStringLiteral("Nic nie rób"));
            EXPECT_EQ(dlg.lblInfo->text(),
                QStringLiteral("Ostatni proces przeliczania etatów po zmianie ZUS FGŚP- Ident: "
                               "18, Użytk: Jan[JAN], Status: CALCING, jest w trakcie liczenia "
                               "lub został przerwany. Czy uruchomić to przeliczenie ponownie?"));
            test::keepScreenshot(&dlg, QStringLiteral("recalcsalarydlg"));
            // Entry 0 does nothing and is preselected. Entry 1 runs the calculation again, and
            // entry 2, used further down, aborts the process.
            dlg.cbOptions->setCurrentIndex(1);
            dlg.bbnOK->click();
        });
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Przeliczanie zostało zakończone.\r\nZobacz raport: "));
        // Showing the window makes the offer; asking again offers nothing.
        form->show();
        form->CheckRecalcRequest();
        EXPECT_EQ(driver.pending(), 0);
    }
    // The offer uses up the request, which is why the second CheckRecalcRequest above found
    // nothing to ask.
    EXPECT_EQ(form->RecalcRequest, -1001);
    EXPECT_EQ(statusOf(18), QStringLiteral("CALCED"));
    // The report's name carries the process number, so 18 gives ZUSFGSp18.txt in the firm's
    // folder.
    EXPECT_TRUE(QFile::exists(QDir(FirmDbPath).filePath(QStringLiteral("ZUSFGSp18.txt"))));

    process(19, "CALCING");
    // The request is set by hand, since the search made by ShowRecalcMenu is not repeated here.
    form->RecalcRequest = 19;
    {
        test::ModalDriver driver;
        driver.expect<TfrmRecalcSalaryDlg>([](TfrmRecalcSalaryDlg& dlg) {
            dlg.cbOptions->setCurrentIndex(2);
            dlg.bbnOK->click();
        });
        form->CheckRecalcRequest();
    }
    // An aborted process gets a status different from CALCING, so it no longer counts as left
    // calculating.
    EXPECT_EQ(statusOf(19), QStringLiteral("CALCED.ABT"));
}

TEST_F(ShellTest, TheFirmOpenErrorIsShownForCode16Only)
{
    createMainForm();
    {
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Uwaga !!! Wystąpił bład podczas otwierania firmy.\rProszę "
                                        "wybrać inną firmę lub dokonać naprawę danych firmy z "
                                        "programu Administratora."));
        form->ShowFirmOpenError(16);
    }
    // This responder expects nothing, so its empty list shows that code 15 passes in silence.
    test::MessageResponder responder;
    form->ShowFirmOpenError(15);
    EXPECT_TRUE(responder.shown().isEmpty());
}

} // namespace
