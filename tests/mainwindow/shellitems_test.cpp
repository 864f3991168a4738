/*
 * Checks what the main window's menu and toolbar items do: which programs they start, which
 * dialogs they open and what they store. ShellItemsTest starts the whole application in its
 * constructor; a test then queues the expected messages and dialogs, triggers an action, and looks
 * at what the replaced handlers recorded. Those replacements are objects that install themselves
 * on construction and restore the previous state on destruction, so nothing leaks into the next
 * test. The service switch and splash tests need no installation and run without the fixture.
 */
#include "common/firmoptions.h"
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "framework/servis1.h"
#include "mainwindow/dlgabout.h"
#include "mainwindow/mainzus.h"
#include "mainwindow/splash.h"
#include "payroll/forms/parametry.h"
#include "platform/db/session.h"
#include "platform/sys/process.h"
#include "platform/sys/versioninfo.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// PATH holds only a folder of this test while the object lives.
class OnlyPath {
public:
    // previous_ is read in the initialiser list, before the body overwrites PATH.
    explicit OnlyPath(const QString& folder)
        : previous_(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~OnlyPath() { qputenv("PATH", previous_); }
    // A copy would restore PATH a second time, and possibly too early, so copying is ruled out.
    OnlyPath(const OnlyPath&) = delete;
    OnlyPath& operator=(const OnlyPath&) = delete;

private:
    QByteArray previous_;
};

// Writes a file that a PATH search accepts as a program. The folder must already exist, because
// QFile::open creates no folders. A failed open ends this helper but not the calling test.
void addProgram(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Adds the owner's execute bit to the permissions the file already has; without it the file
    // would not count as executable.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Answers the open-file dialogs with the given files in turn; "" cancels.
class OpenAnswers {
public:
    // The lambda owns a copy of the list and is mutable so that takeFirst can shorten it. Given
    // {a, b}, the first dialog gets a, the second b, and a third would get an empty string. The
    // request is recorded before the answer is picked, so cancelled dialogs count too.
    explicit OpenAnswers(QStringList answers)
        : previous_(SetOpenDialogHandler([this, answers](const OpenDialogRequest& r) mutable {
            requests.append(r);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        }))
    {
    }
    ~OpenAnswers() { SetOpenDialogHandler(previous_); }
    OpenAnswers(const OpenAnswers&) = delete;
    OpenAnswers& operator=(const OpenAnswers&) = delete;
    // Declared before previous_ so that the list exists by the time the handler that appends to it
    // is installed.
    QList<OpenDialogRequest> requests;

private:
    OpenDialogHandler previous_;
};

class ShellItemsTest : public mwtest::ShellTest {
protected:
    ShellItemsTest()
    {
        startUp();
        form->show();
    }
    // tool() gives null for an unknown name, and the assertion turns that into a test failure
    // instead of a crash. It leaves only this helper, so the test carries on.
    void trigger(QAction* action)
    {
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // Searches the whole object tree under the form by object name, which reaches toolbar actions
    // by the names they were given.
    QAction* tool(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    test::TempDir programs;
};

TEST_F(ShellItemsTest, EveryItemSitsInItsMenuWithItsState)
{
    struct Case {
        QAction* item;
        QMenu* menu;
        const char* caption;
        bool visible;
        bool enabled;
    };
    const Case cases[] = {
        {form->Parametryprogramu1, form->Administrator, "&Parametry firmy", true, true},
        // Only a start with "/SERWIS" shows the repair; hidden, it cannot run.
        {form->Naprawaniepowizanychrekordw1, form->Administrator,
            "Naprawa nie powiązanych rekordów", false, false},
        {form->Edytor1, form->Narzdzia2, "&Notes", true, true},
        {form->Kalkulator1, form->Narzdzia2, "Kalkulator", true, true},
        {form->Kalendarz1, form->Narzdzia2, "Kalen&darz", true, false},
        {form->Drukarki, form->Narzdzia2, "&Drukarki ...", true, true},
        {form->UruchomienieProgramuPatnika1, form->ZUSPatnik1, "&Uruchomienie Programu Płatnika",
            true, true},
        {form->UruchomienieProgramuPatnika51, form->ZUSPatnik1, "Uruchomienie Programu Płatnik 5",
            true, true},
        {form->OProgramie1, form->Pomoc1, "O Programie ...", true, true},
    };
    // The trace names the caption in each failure message. A missing item ends the test here,
    // since the next lines dereference it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(c.item->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(c.menu->actions().contains(c.item));
        EXPECT_EQ(c.item->isVisible(), c.visible);
        EXPECT_EQ(c.item->isEnabled(), c.enabled);
    }
    // "Koniec Programu" stays below the tools, in its menu and on its bar.
    const QList<QAction*> tools = form->Narzdzia2->actions();
    // indexOf gives -1 for an action that is not in the menu, so a missing end item fails this
    // comparison as well.
    EXPECT_LT(tools.indexOf(form->Drukarki), tools.indexOf(form->KoniecProgramu1));
    EXPECT_EQ(form->tbrMain->actions().constLast(), form->tbtKoniec);
    for (const char* name : {"ToolButton13", "tbtCalculator", "ToolButton6", "ToolButton6a",
             "ToolButton30", "ToolButton8"})
        EXPECT_NE(tool(name), nullptr) << name;
}

TEST(ShellSwitches, OnlyTheServiceSwitchAfterTheProgramCounts)
{
    struct Case {
        QStringList arguments;
        bool service;
    };
    // The rows fix three rules: the match ignores case, it takes the whole argument ("/SERWISY"
    // fails), and it may stand anywhere after the first argument, as "/F", "/Serwis" shows.
    const Case cases[] = {
        {{"quvoyd"}, false},
        {{"quvoyd", "/SERWIS"}, true},
        {{"quvoyd", "/serwis"}, true},
        {{"quvoyd", "/F", "/Serwis"}, true},
        {{"/SERWIS"}, false}, // the program's own name
        {{"quvoyd", "SERWIS"}, false},
        {{"quvoyd", "/SERWISY"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmMainForm::ServiceSwitch(c.arguments), c.service)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ShellItemsTest, NotesAndCalculatorStartThisDesktopsProgramsOrSayTheyCannot)
{
    // With PATH cut down to the test's folder, the search can find just the two programs added
    // below, whatever the machine has installed.
    const OnlyPath path(programs.path());
    addProgram(programs.file(QStringLiteral("mousepad")));
    addProgram(programs.file(QStringLiteral("xcalc")));
    // Must be in place before the first trigger, so that starts are recorded rather than carried
    // out.
    sys::RecordingProcessStarter starter;
    trigger(form->Edytor1);
    trigger(tool("ToolButton13"));
    trigger(form->Kalkulator1);
    trigger(tool("tbtCalculator"));
    // The menu item and its toolbar twin are triggered in turn, so calls 0 and 1 belong to the
    // editor and 2 and 3 to the calculator. The size is asserted first because the lines below
    // index into the list.
    ASSERT_EQ(starter.calls().size(), 4u);
    EXPECT_EQ(starter.calls()[0].program, programs.file(QStringLiteral("mousepad")));
    EXPECT_EQ(starter.calls()[1].program, programs.file(QStringLiteral("mousepad")));
    EXPECT_EQ(starter.calls()[2].program, programs.file(QStringLiteral("xcalc")));
    EXPECT_EQ(starter.calls()[3].program, programs.file(QStringLiteral("xcalc")));

    // No calendar and no payer program here; a program that fails to start
    // says the same.
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Nie można uruchomić programu \"calendar.exe\"."));
    boxes.expect(QStringLiteral("Nie można uruchomić programu \"pp.exe\"."));
    // The message names "calc.exe" although the file found is xcalc. This box comes from the third
    // step, where the program is found but the starter is told to fail.
    boxes.expect(QStringLiteral("Nie można uruchomić programu \"calc.exe\"."));
    // The calendar item is disabled, as the table in the first test shows, so its handler is
    // called directly.
    form->Kalendarz1Click();
    trigger(tool("ToolButton30"));
    starter.setResult(false);
    trigger(form->Kalkulator1);
    EXPECT_EQ(boxes.pending(), 0);

    // Added after the earlier failure and found without a restart, which shows that PATH is
    // searched at each click.
    addProgram(programs.file(QStringLiteral("pp.exe")));
    starter.setResult(true);
    trigger(form->UruchomienieProgramuPatnika1);
    EXPECT_EQ(starter.calls().back().program, programs.file(QStringLiteral("pp.exe")));
}

// The first answer, pp.exe, is turned down for its name and brings the second message; the second,
// P2.EXE, is taken despite its capitals. That makes two messages, two requests and one start.
TEST_F(ShellItemsTest, ThePayerProgramIsSoughtUntilAFileNamedP2IsChosenAndThenKept)
{
    // The folder "stary" is never created, so the kept path leads nowhere and the search has to
    // begin.
    const QString kept = programs.file(QStringLiteral("stary/p2.exe"));
    CurrentFirmOptions.edPathToPlatnik2 = kept;
    // The path is held both in the current options and in the options form's field, so the test
    // sets the two alike.
    frmParametry->edPathToPlatnik2->setText(kept);
    // addProgram cannot create the folder itself.
    QDir(programs.path()).mkpath(QStringLiteral("nowy"));
    const QString other = programs.file(QStringLiteral("nowy/pp.exe"));
    const QString found = programs.file(QStringLiteral("nowy/P2.EXE"));
    addProgram(found);
    sys::RecordingProcessStarter starter;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral(
        "Plik programu PLATNIK 5 nie został odnaleziony wskaż ścieżkę do programu."));
    boxes.expect(
        QStringLiteral("Wybrany plik nie jest programem PLATNIK 5.\r\nSpróbuj ponownie..."));
    OpenAnswers answers({other, found});
    trigger(tool("ToolButton8"));
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(answers.requests.size(), 2);
    EXPECT_EQ(answers.requests[0].fileName, QStringLiteral("p2.exe"));
    // The dialog opens in the folder of the kept path, even though that folder does not exist.
    EXPECT_EQ(answers.requests[0].initialDir, programs.file(QStringLiteral("stary")));
    EXPECT_EQ(answers.requests[0].filter,
        QStringLiteral("Pliki wykonywalne (*.exe)|*.exe|Wszystkie pliki (*.*)|*.*"));
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, found);
    EXPECT_EQ(CurrentFirmOptions.edPathToPlatnik2, found);
    // Loading into a fresh object shows that the new path was stored in the firm's folder and not
    // just changed in memory.
    FirmOptions saved;
    saved.load(FirmDbPath);
    EXPECT_EQ(saved.edPathToPlatnik2, found);

    // Now it is found at once, from the menu as well, whatever the case of
    // its name.
    trigger(form->UruchomienieProgramuPatnika51);
    // Both dialog answers are used up, so another search would have been cancelled. A second start
    // therefore means the kept path was used directly.
    ASSERT_EQ(starter.calls().size(), 2u);
    EXPECT_EQ(starter.calls()[1].program, found);
}

#ifdef PLATNIK_STANDIN
// Starts each program for real, offscreen, and keeps it until the test ends.
class RealStarts {
public:
    // Replaces the starter with one that runs the program and waits up to ten seconds for it to
    // come up. The process is kept even when that fails, so the size of processes counts attempts,
    // not successes.
    RealStarts()
        : previous_(sys::ProcessStarter::replace(
            [this](const QString& program, const QStringList& arguments, const QString&) {
                // Held on the heap and moved into the vector, because a QProcess cannot be copied
                // and destroying a running one kills it.
                auto process = std::make_unique<QProcess>();
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                // Lets the program open its window without a display.
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
                process->setProcessEnvironment(environment);
                process->start(program, arguments);
                const bool started = process->waitForStarted(10000);
                processes.push_back(std::move(process));
                return started;
            }))
    {
    }
    // Puts the previous starter back first, then kills each process and waits for its end, so that
    // no QProcess is destroyed while its program is running.
    ~RealStarts()
    {
        sys::ProcessStarter::replace(previous_);
        for (const auto& process : processes) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    RealStarts(const RealStarts&) = delete;
    RealStarts& operator=(const RealStarts&) = delete;
    std::vector<std::unique_ptr<QProcess>> processes;

private:
    sys::ProcessStarter::StartFunction previous_;
};

// The payer program chosen in the dialog is our stand-in, and it runs: its
// window stays up until it is closed. "pp.exe" is the stand-in's other name,
// found on PATH.
TEST_F(ShellItemsTest, ThePayerProgramsStartAsOurStandIn)
{
    const QString standin = QStringLiteral(PLATNIK_STANDIN);
    ASSERT_EQ(QFileInfo(standin).fileName(), QStringLiteral("p2.exe"));
    const QString missing = programs.file(QStringLiteral("brak/p2.exe"));
    CurrentFirmOptions.edPathToPlatnik2 = missing;
    frmParametry->edPathToPlatnik2->setText(missing);
    RealStarts starts;
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Plik programu PLATNIK 5 nie został odnaleziony"));
        OpenAnswers answers({standin});
        trigger(form->UruchomienieProgramuPatnika51);
    }
    ASSERT_EQ(starts.processes.size(), 1u);
    EXPECT_EQ(starts.processes[0]->program(), standin);
    EXPECT_EQ(CurrentFirmOptions.edPathToPlatnik2, standin);

    const OnlyPath path(QFileInfo(standin).path());
    trigger(form->UruchomienieProgramuPatnika1);
    ASSERT_EQ(starts.processes.size(), 2u);
    EXPECT_EQ(QFileInfo(starts.processes[1]->program()).fileName(), QStringLiteral("pp.exe"));
    // waitForFinished gives false when the time runs out, so a program still running after 1.5
    // seconds passes. With two programs a passing test spends about 3 seconds here.
    for (const auto& process : starts.processes)
        EXPECT_FALSE(process->waitForFinished(1500))
            << "ended with " << process->exitCode() << ": "
            << process->readAllStandardError().toStdString();
}
#endif

TEST_F(ShellItemsTest, CancellingTheSearchForThePayerProgramChangesNothing)
{
    const QString before = CurrentFirmOptions.edPathToPlatnik2;
    sys::RecordingProcessStarter starter;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Plik programu PLATNIK 5 nie został odnaleziony"));
    // An empty list cancels the very first dialog. The single request below shows that cancelling
    // ends the search instead of asking again.
    OpenAnswers answers({});
    trigger(tool("ToolButton8"));
    EXPECT_EQ(answers.requests.size(), 1);
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_EQ(CurrentFirmOptions.edPathToPlatnik2, before);
}

TEST_F(ShellItemsTest, PrintSettingsOnlySetTheOptionsAndThePrinterItemAsksTheSetup)
{
    test::ModalDriver driver;
    // One expectation for each of the two toolbar buttons. The disabled print button is what tells
    // this use of the dialog from actual printing.
    for (int i = 0; i < 2; ++i)
        driver.expect<TfrmWydrukDialog>([](TfrmWydrukDialog& d) {
            EXPECT_FALSE(d.Drukuj->isEnabled());
            d.btnZamknij->click();
        });
    trigger(tool("ToolButton6"));
    trigger(tool("ToolButton6a"));
    EXPECT_EQ(driver.pending(), 0);

    int asked = 0;
    // Comparing addresses makes sure the setup works on the shared printer object and not on a
    // copy.
    const PrinterSetupHandler previous = SetPrinterSetupHandler([&](QPrinter& printer) {
        EXPECT_EQ(&printer, &CurrentPrinter());
        ++asked;
        return false;
    });
    trigger(form->Drukarki);
    // The handler refers to the local variable asked, so it has to be removed before the test
    // returns.
    SetPrinterSetupHandler(previous);
    EXPECT_EQ(asked, 1);
}

TEST_F(ShellItemsTest, AnOptionChangedInTheFirmOptionsIsThereAfterReopening)
{
    test::ModalDriver driver;
    // The two handlers are used in order: the first opening enters 40 and confirms, the second
    // finds 40 and cancels. Each trigger returns once its dialog is closed.
    driver.expect<TfrmParametry>([](TfrmParametry& options) {
        options.edtDataBaseRefresh->setText(QStringLiteral("40"));
        options.btnOK->click();
    });
    driver.expect<TfrmParametry>([](TfrmParametry& options) {
        EXPECT_EQ(options.edtDataBaseRefresh->text(), QStringLiteral("40"));
        test::keepScreenshot(&options, QStringLiteral("parametry_firmy"));
        options.btnAnuluj->click();
    });
    trigger(form->Parametryprogramu1);
    trigger(form->Parametryprogramu1);
    EXPECT_EQ(driver.pending(), 0);
    // Read back from the firm's folder, so the value is known to be stored and not merely left in
    // the form.
    FirmOptions saved;
    saved.load(FirmDbPath);
    EXPECT_EQ(saved.edtDataBaseRefresh, QStringLiteral("40"));
}

TEST_F(ShellItemsTest, AboutShowsTheVersionAndTheProgramFoldersReadMe)
{
    test::ModalDriver driver;
    driver.expect<TfrmAbout>([](TfrmAbout& about) {
        EXPECT_EQ(about.windowTitle(), QStringLiteral("O PROGRAMIE ..."));
        EXPECT_EQ(
            about.lblWersja->text(), QStringLiteral("wersja ") + sys::fileVersion().toString());
        EXPECT_EQ(about.PageControl1->currentIndex(), 0);
        test::keepScreenshot(&about, QStringLiteral("about"));
        about.btnZamknij->click();
    });
    trigger(form->OProgramie1);
    EXPECT_EQ(driver.pending(), 0);

    // The second half builds the form directly, so that ProgramFolder can point at a folder whose
    // read-me the test controls.
    QFile readMe(programs.file(QStringLiteral("ReadMe.txt")));
    ASSERT_TRUE(readMe.open(QIODevice::WriteOnly));
    readMe.write("Zmiany w wersji: łączenie list płac.\n");
    // Closing flushes the text to disk before the form reads it.
    readMe.close();
    const auto about = ui::makeForm<TfrmAbout>();
    about->ProgramFolder = programs.path();
    // Moves off the first page beforehand, so that index 0 afterwards proves FormShow goes back to
    // it.
    about->PageControl1->setCurrentIndex(1);
    about->FormShow();
    EXPECT_EQ(about->PageControl1->currentIndex(), 0);
    // The Polish letters and the final line break must both survive, which checks the decoding as
    // well as the file's path.
    EXPECT_EQ(about->mmoInformacje->toPlainText(),
        QStringLiteral("Zmiany w wersji: łączenie list płac.\n"));
}

} // namespace

namespace {

// The caption is split over two labels, the fixed words and the firm's name. Visibility is checked
// right after ShowNow, with no events processed in between by the test.
TEST(Splash, ShowsTheProgramForTheFirmAboveTheOtherWindows)
{
    const auto splash = ui::makeForm<TSplashForm1>();
    splash->ShowNow(QStringLiteral("Firma testowa 1"));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->Label1->text(), QStringLiteral("ZENTARA dla"));
    EXPECT_EQ(splash->lblFirma->text(), QStringLiteral("Firma testowa 1"));
    EXPECT_EQ(splash->formStyle(), ui::FormStyle::StayOnTop);
    EXPECT_EQ(splash->borderStyle(), ui::BorderStyle::None);
    test::keepScreenshot(splash.get(), QStringLiteral("splash"));
}

} // namespace
