/*
 * Checks the main window from creation to closing: menus and labels, the paths taken from the
 * registry, the exception handler, the administration items, saved settings and placement, panel
 * switches, the month chooser and the logo. Most tests build the window with createMainForm, so
 * the registry must be prepared before that call. Dialogs and messages are answered by a
 * ModalDriver or a MessageResponder that is filled before the action. Much of the state passes
 * through globals such as TempDbPath, StopStartup, RestartAction, A_Miesiac and MainTopHeight,
 * which several tests set or clear before they act.
 */
#include "common/command.h"
#include "common/globvar.h"
#include "common/moduleregistry.h"
#include "common/msgbox.h"
#include "common/usersettings.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/getmonth.h"
#include "payroll/forms/getrok.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/expr/errors.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/maskedit.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;

// Returns the texts in the order of the bar with their & marks, so a comparison also covers the
// order of the menus and their access keys.
QStringList menuTitles(const QMenuBar* bar)
{
    QStringList titles;
    for (const QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper and not the
// calling test, which goes on with the failure recorded.
void deleteMachineKey(const QString& key)
{
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(machine.deleteKey(key));
}

TEST_F(ShellTest, TheWindowShowsTheMenusToolBarsAndLabelsOfTheProgram)
{
    TfrmMainForm& main = createMainForm();
    EXPECT_EQ(menuTitles(main.MainMenu1),
        (QStringList{"&Dokumenty", "&Kartoteki", "&Zestawienia", "ZU&S Płatnik", "Narzędzia",
            "&Użytkownik", "&Administrator", "&Okna", "&Pomoc"}));
    QStringList tabs;
    for (int i = 0; i < main.PageControl1->count(); ++i)
        tabs << main.PageControl1->tabText(i);
    EXPECT_EQ(
        tabs, (QStringList{"Dokumenty", "Kartoteki", "Zestawienia", "Użytkownik", "ZUS Płatnik"}));
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet1);

    QStringList captions;
    for (const QLabel* label : main.Panel2->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Labels with an object name are skipped, which leaves the fixed captions and keeps out
        // labels whose text changes, such as lblRok.
        if (label->objectName().isEmpty())
            captions << label->text();
    }
    EXPECT_EQ(captions, (QStringList{"Firma:", "Dział:", "Miesiąc:", "Rok:"}));

    EXPECT_EQ(main.Kaskada1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_EQ(main.Ssiadujco1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    for (QAction* panel : {main.Panelgwny1, main.Pasek1, main.Panelpomocy1, main.Panellogo2})
        EXPECT_TRUE(panel->isChecked()) << panel->text().toStdString();
    EXPECT_FALSE(main.Zmianahasla1->isVisible());
    EXPECT_EQ(main.Timer1->interval(), 1000);
    EXPECT_EQ(TfrmMainForm::UserPanelText(QStringLiteral("Jan Kowalski")),
        QStringLiteral("Użytkownik : Jan Kowalski"));
    // The prefix "Użytkownik : " has 13 characters, so a total of 53 leaves room for 40 of the 60
    // letters: long names are cut to fit.
    EXPECT_EQ(TfrmMainForm::UserPanelText(QString(60, QLatin1Char('x'))).size(), 53);
}

// The windows ask the shell by commands and links; each one has its target
// once the main window is built, so no entry of a window can do nothing.
TEST_F(ShellTest, EveryCommandAndLinkOfTheWindowsHasItsTarget)
{
    createMainForm();
    // ZusPayerExport is taken as the end of the enum. A command added after it is not covered
    // until this bound is moved.
    for (int c = 0; c <= int(Command::ZusPayerExport); ++c)
        EXPECT_NE(Commands().action(Command(c)), nullptr) << "command " << c;
    EXPECT_TRUE(PersonLinks.PrintPit8BEmployees);
    EXPECT_TRUE(PersonLinks.PrintPit11Employees);
    EXPECT_TRUE(PersonLinks.acnRepPit_40Execute);
    EXPECT_TRUE(PersonLinks.acnRepPit_2Execute);
    EXPECT_TRUE(PersonLinks.acnRepPit_12Execute);
    EXPECT_TRUE(PersonLinks.EditTerminarz);
    EXPECT_TRUE(PersonLinks.CreateCalendarsForGrid);
    EXPECT_TRUE(MyBrowseLinks.DrukujZNumeremUPO);
    EXPECT_TRUE(MyBrowseLinks.FillRtfTemplateMenus);
}

TEST_F(ShellTest, TheFoldersComeFromTheRegistryOfTheInstallation)
{
    TfrmMainForm& main = createMainForm();
    const auto& paths = inst.paths();
    // The path globals hold native separators and are compared as plain strings, so the expected
    // paths are converted in the same way.
    const QString root = QDir::toNativeSeparators(inst.root());
    EXPECT_FALSE(StopStartup);
    EXPECT_FALSE(main.CloseRequested());
    EXPECT_EQ(RootPath, root);
    EXPECT_EQ(ModuleBinPath, QDir::toNativeSeparators(paths.moduleBin()));
    EXPECT_EQ(DictionaryDbPath, QDir::toNativeSeparators(paths.dictionary()));
    EXPECT_EQ(HelpPath, QDir::toNativeSeparators(paths.help()));
    EXPECT_EQ(TempDbPath, QDir::toNativeSeparators(paths.temp() + "/YD/TEMPDB"));
    EXPECT_EQ(main.PrivateFolder(), QDir::toNativeSeparators(paths.temp() + "/YD/YD"));
    // Beyond the right names, the two working folders must exist on disk once the window has been
    // created.
    EXPECT_TRUE(QFileInfo(TempDbPath).isDir());
    EXPECT_TRUE(QFileInfo(main.PrivateFolder()).isDir());
    EXPECT_EQ(AdminDataPath, QDir::toNativeSeparators(paths.adminData()));
    EXPECT_EQ(AdminBinPath, QDir::toNativeSeparators(paths.adminBin()));
    EXPECT_EQ(NetFileDir, QDir::toNativeSeparators(paths.netDir()));
    EXPECT_EQ(main.ssnYD().NetFileDir, NetFileDir);
    EXPECT_EQ(main.ssnYD().PrivateDir, main.PrivateFolder());
    EXPECT_TRUE(main.ssnYD().Active());
    EXPECT_TRUE(main.ssnYD().HasPassword());
    // Compares addresses: looking the session up by name must give the very object the window
    // owns, not a second session with the same name.
    EXPECT_EQ(db::Session::find(QStringLiteral("YD")), &main.ssnYD().session());
    EXPECT_EQ(ApplicationHelpFile, QDir(HelpPath).filePath(QStringLiteral("index.html")));
    EXPECT_GT(MainTopHeight, 4);
}

TEST_F(ShellTest, AMissingModuleKeyStopsTheStartUp)
{
    deleteMachineKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"));
    // The global may still hold a path from an earlier start. Clearing it lets the later check
    // prove that this start ended before the path was read.
    TempDbPath.clear();
    test::MessageResponder responder;
    responder.expect(
        QStringLiteral("Problem z rejestrem systemu\rSkontaktuj się z administratorem"));
    TfrmMainForm& main = createMainForm();
    EXPECT_TRUE(StopStartup);
    EXPECT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Komunikat"));
    EXPECT_TRUE(TempDbPath.isEmpty()) << "the other paths are not read";
    // A missing module key is reported through StopStartup alone; the request to close the window
    // is a separate flag and stays unset.
    EXPECT_FALSE(main.CloseRequested());
}

TEST_F(ShellTest, AMissingAdministrationKeyAsksTheWindowToCloseButActivatesTheSession)
{
    deleteMachineKey(QStringLiteral("SOFTWARE\\Quvomax\\YA"));
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Problem z rejestrem systemu"));
    TfrmMainForm& main = createMainForm();
    // The reverse of the missing module key: start-up is not stopped, but the window is asked to
    // close. The session is still activated and RootPath is still filled in, so this failure does
    // not cut the remaining steps short.
    EXPECT_FALSE(StopStartup);
    EXPECT_TRUE(main.CloseRequested());
    EXPECT_TRUE(main.ssnYD().Active());
    EXPECT_EQ(RootPath, QDir::toNativeSeparators(inst.root()));
}

TEST_F(ShellTest, WithoutTempDirTheDefaultFamilyFoldersAreMade)
{
    {
        // The inner block ends the life of this registry object before the window reads the same
        // keys. TempDir is the one value removed, so the rest of the start runs as usual.
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
        ASSERT_TRUE(machine.deleteValue(QStringLiteral("TempDir")));
    }
    TfrmMainForm& main = createMainForm();
    // With no TempDir the folders go below the system's temporary path, in a family folder that
    // takes the place of the configured one. The part after it, such as /YD/TEMPDB, stays the
    // same.
    const QString family = QDir(QDir::tempPath()).filePath(QStringLiteral("QUVOMAX"));
    EXPECT_EQ(TempDbPath, QDir::toNativeSeparators(family + "/YD/TEMPDB"));
    EXPECT_EQ(main.PrivateFolder(), QDir::toNativeSeparators(family + "/YD/YD"));
    EXPECT_TRUE(QFileInfo(TempDbPath).isDir());
    EXPECT_TRUE(QFileInfo(main.PrivateFolder()).isDir());
}

TEST_F(ShellTest, ModuleSettingsAreReadFromTheUsersKeyBeforeTheMachines)
{
    // One value name is read in four states: with the machine's key alone, with an empty user's
    // key, with a value in the user's key, and with both keys gone. The steps build on each other
    // and cannot be reordered.
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), false));
    machine.writeString(QStringLiteral("BrPersonOpcje"), QStringLiteral("maszyna"));
    QString value;
    ReadModuleRegistryString(QStringLiteral("BrPersonOpcje"), value);
    EXPECT_EQ(value, QStringLiteral("maszyna"));

    sys::Registry user(sys::RegistryScope::CurrentUser);
    // The true argument lets the key be created when it is missing. From here on the key exists
    // without the value, and that alone hides "maszyna".
    ASSERT_TRUE(user.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), true));
    ReadModuleRegistryString(QStringLiteral("BrPersonOpcje"), value);
    EXPECT_EQ(value, QString()) << "the user's key exists, so its missing value wins";
    user.writeString(QStringLiteral("BrPersonOpcje"), QStringLiteral("użytkownik"));
    ReadModuleRegistryString(QStringLiteral("BrPersonOpcje"), value);
    EXPECT_EQ(value, QStringLiteral("użytkownik"));

    ASSERT_TRUE(user.deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YD")));
    // The machine's key has been open since the start of the test and is closed before it is
    // deleted.
    machine.closeKey();
    ASSERT_TRUE(machine.deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YD")));
    // A leftover text is put in first, so a reader that merely leaves its argument alone when no
    // key exists would be caught: the result must be empty.
    value = QStringLiteral("stare");
    ReadModuleRegistryString(QStringLiteral("BrPersonOpcje"), value);
    EXPECT_EQ(value, QString());
}

// The exception handler -------------------------------------------------------

TEST_F(ShellTest, TheExceptionHandlerShowsPolishHintsInAWarning)
{
    TfrmMainForm& main = createMainForm();
    const QString maskHint
        = QStringLiteral("Uwaga !!! Pole to powinno być wypełnione wg wzoru.\r\rJeżeli chcesz "
                         "cofnąc do poprzedniej postaci przyciśnij klawisz Esc.");
    const QString conversionHint
        = QStringLiteral("Uwaga !!! Wartość wpisana w tym polu jest nieprawidłowa. ");
    const expr::ParseError parse(3, QStringLiteral("brak wartości"), QStringLiteral("Rok = "));
    // The first two rows throw the same type, sys::FormatError, and differ in their text alone.
    // The text of an edit mask error leads to the mask hint, and other text to the conversion
    // hint.
    const struct {
        const char* what;
        // An exception_ptr keeps the exact type of the error, so unrelated classes fit in one
        // table and AppException can still tell them apart.
        std::exception_ptr error;
        QString shown;
        // The rows depend on their order. LastDbiError starts at 0, the busy database sets it to
        // 5, and the two rows after it expect 5 because errors of other kinds leave the last code
        // standing.
        int dbiError;
    } cases[] = {
        {"edit mask", std::make_exception_ptr(sys::FormatError(ui::MaskEdit::invalidInputText())),
            maskHint, 0},
        {"number typed as letters",
            std::make_exception_ptr(sys::FormatError(QStringLiteral("'abc' nie jest liczbą"))),
            conversionHint, 0},
        {"field conversion",
            std::make_exception_ptr(
                db::ConversionError(QStringLiteral("Rok"), QStringLiteral("x"))),
            conversionHint, 0},
        {"validation", std::make_exception_ptr(PlainError(QStringLiteral("Brak nazwiska."))),
            QStringLiteral("Brak nazwiska."), 0},
        {"busy database",
            std::make_exception_ptr(db::DatabaseError(QStringLiteral("Baza zajęta"), 5)),
            QStringLiteral("Baza zajęta"), 5},
        {"filter syntax", std::make_exception_ptr(parse), parse.message(), 5},
        {"anything else", std::make_exception_ptr(std::runtime_error("awaria")),
            QStringLiteral("awaria"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count of shown messages starts at zero and must be
        // exactly one after the call.
        test::MessageResponder responder;
        responder.expect(c.shown);
        main.AppException(c.error);
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].text, c.shown);
        EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Ostrzeżenie"));
        EXPECT_EQ(main.LastDbiError, c.dbiError);
    }
    EXPECT_FALSE(ApplicationTerminated());
}

TEST_F(ShellTest, TheExceptionHandlerPutsTheCursorBack)
{
    TfrmMainForm& main = createMainForm();
    main.tbtHelp->trigger();
    // Proves that the help button really set an override cursor; without this the null check at
    // the end would pass even if the handler did nothing.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Brak nazwiska."));
    main.AppException(std::make_exception_ptr(PlainError(QStringLiteral("Brak nazwiska."))));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellTest, ErrorsOfEventHandlersReachTheInstalledHandler)
{
    TfrmMainForm& main = createMainForm();
    // The handler is global and captures this window by reference, so the previous one is kept and
    // put back before the window goes away.
    const ui::ExceptionHandler previous
        = ui::setExceptionHandler([&main](std::exception_ptr error) { main.AppException(error); });
    // A year chooser on a firm folder that cannot exist (a file is in its
    // way) fails to open its table.
    const QString blocker = QDir(inst.root()).filePath(QStringLiteral("plik"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FirmDbPath = blocker + QStringLiteral("/YD");
    test::MessageResponder responder;
    responder.expect(QString());
    test::ModalDriver driver;
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        // The chooser still opens after the failed table, but there is no year to pick, so its one
        // way out here is the close button.
        EXPECT_FALSE(chooser.btnWybierz->isEnabled());
        chooser.btnZamknij->click();
    });
    main.ZmianaRoku1->trigger();
    ui::setExceptionHandler(previous);
    EXPECT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Ostrzeżenie"));
}

// The administration items -----------------------------------------------------

TEST_F(ShellTest, AdministrationItemsHandOverOnlyWhenConfirmed)
{
    TfrmMainForm& main = createMainForm();
    TQvLogin loginObject(nullptr, nullptr);
    // The global points to a local object so that ArchiveReminderDays can be watched. It is set
    // back to null at the end, since the object dies with the test.
    AppLogin = &loginObject;
    const struct {
        QAction* item;
        QString question;
        quint8 action;
    } cases[] = {
        {main.NowaFirma1,
            "zdefiniowanie nowej firmy wymaga zamknięcia programu.\r\rCzy chcesz "
            "założyć nową firmę",
            1},
        {main.Odbudowaindeksw1,
            "Odbudowa indeksów wymaga zamknięcia programu.\r\rCzy chcesz "
            "odbudować indeksy",
            2},
        {main.Uytkownicy3,
            "zdefiniowanie nowego pracownika wymaga zamknięcia programu.\r\rCzy "
            "chcesz założyć nowego użytkownika",
            3},
        {main.Archiwizacjia1,
            "archiwizacjia danych wymaga zamknięcia programu.\r\rCzy chcesz z "
            "archiwizować dane",
            4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The confirmed half of the previous case leaves an action number and the termination flag
        // behind. Without this reset the check after the refusal would see them.
        RestartAction = 0;
        ResetApplicationTerminated();
        loginObject.ArchiveReminderDays = 7;
        {
            test::MessageResponder responder;
            // An answer of None counts as a refusal: no action is recorded and the program goes
            // on. The default button is No, so a careless Enter does not end the program either.
            responder.expect(c.question, ui::MsgButton::None);
            c.item->trigger();
            ASSERT_EQ(responder.shown().size(), 1);
            EXPECT_EQ(responder.shown()[0].defaultButton(), ui::MsgButton::No);
            EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Potwierdzenie"));
        }
        EXPECT_EQ(RestartAction, 0);
        EXPECT_FALSE(ApplicationTerminated());
        {
            test::MessageResponder responder;
            responder.expect(c.question, ui::MsgButton::Yes);
            c.item->trigger();
        }
        EXPECT_EQ(RestartAction, c.action);
        EXPECT_TRUE(ApplicationTerminated());
        // Seven is just a value other than zero. Archiving, action 4, clears the reminder, and the
        // other three items must leave it at 7.
        EXPECT_EQ(loginObject.ArchiveReminderDays, c.action == 4 ? 0 : 7);
    }
    AppLogin = nullptr;
}

// Closing ------------------------------------------------------------------------

TEST_F(ShellTest, AnsweringNoAtTheEndKeepsTheWindowAndTheTimer)
{
    TfrmMainForm& main = createMainForm();
    main.show();
    main.Timer1->start();
    {
        test::MessageResponder responder;
        responder.expect(
            QStringLiteral("Czy chcesz zakończyć pracę programu ?"), ui::MsgButton::No);
        // close() returns false because the window refused the close event. It must then be as
        // before, still visible and with its timer running.
        EXPECT_FALSE(main.close());
        EXPECT_EQ(responder.shown()[0].defaultButton(), ui::MsgButton::No);
    }
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.Timer1->isActive());

    // The user's settings are written when the program ends.
    const QTemporaryDir firm;
    FirmDbPath = firm.path();
    // The settings are loaded under the file name for JAN and then changed in memory alone, so a 2
    // found in that file later can have been written by nothing but the close.
    CurrentUserSettings = UserSettings();
    CurrentUserSettings.Load(UserSettings::SettingsFile(QStringLiteral("JAN")));
    CurrentUserSettings.OpcBrPersonStatus = QStringLiteral("2");
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Czy chcesz zakończyć pracę programu ?"), ui::MsgButton::Yes);
    EXPECT_TRUE(main.close());
    QSettings saved(UserSettings::SettingsFile(QStringLiteral("JAN")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("TfrmParmUser/lblOpcBrPersonStatus.Caption")).toString(),
        QStringLiteral("2"));
    EXPECT_FALSE(main.Timer1->isActive());
    // A closed window is deleted later by a posted event. Delivering it here lets the check see
    // frmMainForm become null, and form is cleared as well because it would point to a deleted
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMainForm, nullptr);
    form = nullptr;
}

// The window's place, size and maximised state come back at the next start
// from the user's profile; without a profile it opens at its design size.
TEST_F(ShellTest, TheWindowKeepsItsPlacementInTheUsersProfile)
{
    startUp();
    EXPECT_EQ(form->size(), QSize(1024, 700));
    // The normal geometry is set before the window is maximised, because both must be saved: the
    // maximised state and the place to which the window returns.
    form->setGeometry(40, 50, 900, 640);
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    {
        test::MessageResponder responder;
        responder.expect(
            QStringLiteral("Czy chcesz zakończyć pracę programu ?"), ui::MsgButton::Yes);
        EXPECT_TRUE(form->close());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = nullptr;
    TfrmMainForm& again = createMainForm();
    again.RestorePlacement();
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    // Leaving the maximised state brings out the normal geometry. It must be the 900 by 640 window
    // at 40, 50, not the area of the maximised one.
    again.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(again.geometry(), QRect(40, 50, 900, 640));
}

// Panels ----------------------------------------------------------------------

TEST_F(ShellTest, PanelSwitchesHideAndShowPanelsAndKeepTheTopHeight)
{
    TfrmMainForm& main = createMainForm();
    // Taken while the three panels are on, as the height to which each case must return.
    const int full = MainTopHeight;
    const struct {
        QAction* item;
        QWidget* panel;
    } cases[] = {
        {main.Panelgwny1, main.Panel2},
        {main.Pasek1, main.Panel1},
        {main.Panelpomocy1, main.stbPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        c.item->trigger();
        EXPECT_FALSE(c.item->isChecked());
        // The main window is not shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() tells whether the panel would appear with its parent.
        EXPECT_FALSE(c.panel->isVisibleTo(&main));
        // Hiding a panel takes its preferred height off the total, and showing it adds the same
        // amount again. The cases would disturb one another if a panel were left hidden.
        EXPECT_EQ(MainTopHeight, full - c.panel->sizeHint().height());
        c.item->trigger();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_TRUE(c.panel->isVisibleTo(&main));
        EXPECT_EQ(MainTopHeight, full);
    }
}

// Month chooser ----------------------------------------------------------------

TEST_F(ShellTest, TheMonthChooserStartsOnTheWorkingMonthAndSetsTheChosenOne)
{
    TfrmMainForm& main = createMainForm();
    A_Miesiac = 8;
    A_Rok = 2004;
    test::ModalDriver driver;
    driver.expect<TfrmGetMonth>([](TfrmGetMonth& chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Aktualny Miesiąc"));
        EXPECT_EQ(chooser.RadioGroup1Items->checkedButton()->text(), QStringLiteral("Sie&rpień"));
        // Button ids count from 0 while A_Miesiac counts from 1, so id 1 is February and gives 2.
        // The month set above, 8, is found checked as Sierpień.
        chooser.RadioGroup1Items->button(1)->click();
        chooser.BitBtn1->click();
    });
    int refreshed = 0;
    QObject::connect(&main, &TfrmMainForm::periodRefreshed, [&refreshed] { ++refreshed; });
    main.Miesiaca1->trigger();
    EXPECT_EQ(A_Miesiac, 2);
    EXPECT_EQ(main.MiesiacLabel->text(), MonthNames[2]);
    EXPECT_EQ(main.lblRok->text(), QStringLiteral("2004"));
    EXPECT_EQ(refreshed, 1);

    driver.expect<TfrmGetMonth>([](TfrmGetMonth& chooser) {
        chooser.RadioGroup1Items->button(10)->click();
        // FormKeyDown takes the key by reference, so it needs a variable. Id 10 was clicked just
        // before and would give month 11, which Escape must throw away.
        int key = Qt::Key_Escape;
        chooser.FormKeyDown(key, Qt::NoModifier);
    });
    main.tbtZmianaMiesiaca->trigger();
    EXPECT_EQ(A_Miesiac, 2) << "Escape changes nothing";
    // The driver keeps its list over both triggers, so 2 means one chooser from the menu item and
    // one from the tool button.
    EXPECT_EQ(driver.shown().size(), 2);
}

TEST_F(ShellTest, ADoubleClickOnTheMonthLabelOpensTheChooserOnce)
{
    TfrmMainForm& main = createMainForm();
    main.show();
    A_Miesiac = 5;
    test::ModalDriver driver;
    driver.expect<TfrmGetMonth>([](TfrmGetMonth& chooser) { chooser.BitBtn1->click(); });
    QTest::mouseDClick(main.MiesiacLabel, Qt::LeftButton);
    // A double click also contains ordinary presses of the button, yet one dialog was queued and
    // one must be listed: the label may not open the chooser for each press.
    EXPECT_EQ(driver.shown(), QStringList{QStringLiteral("TfrmGetMonth")});

    driver.expect<TfrmGetMonth>([](TfrmGetMonth& chooser) { chooser.BitBtn1->click(); });
    // Waiting longer than the double click interval keeps the next click from being joined to the
    // earlier ones, so it is a single click that opens the second chooser.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(main.MiesiacLabel, Qt::LeftButton);
    EXPECT_EQ(driver.shown().size(), 2);
}

} // namespace

TEST_F(ShellTest, TheLogoShowsOnlyThePublisherDataTheSettingsHold)
{
    const struct {
        const char* what;
        const char* publisher;
        const char* www;
        const char* mail;
        // The publisher text loses its blank lines on the way to the label: "Wydawca", an empty
        // line, a line of spaces and "Miasto" come out as two lines.
        const char* shownPublisher;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, ""},
        {"all set, blank lines dropped", "Wydawca\n\n  \nMiasto", "https://example.invalid",
            "biuro@example.invalid", "Wydawca\nMiasto"},
        {"only the publisher", "Wydawca", "", " ", "Wydawca"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), false));
        const std::pair<const char*, const char*> values[]
            = {{"LogoPublisher", c.publisher}, {"LogoWww", c.www}, {"LogoMail", c.mail}};
        for (const auto& [name, value] : values) {
            // A null pointer stands for a value that is absent and is deleted, while an empty or
            // blank text is really written. Both must end in a hidden label, and the deletion also
            // clears what an earlier case or the fixture left.
            if (value)
                machine.writeString(QString::fromLatin1(name), QString::fromUtf8(value));
            else
                machine.deleteValue(QString::fromLatin1(name));
        }
        TfrmMainForm& main = createMainForm();
        // The expected texts are trimmed as the window trims them: the mail " " of the last case
        // becomes empty, so its label must stay hidden.
        const QString www = QString::fromUtf8(c.www ? c.www : "").trimmed();
        const QString mail = QString::fromUtf8(c.mail ? c.mail : "").trimmed();
        EXPECT_EQ(main.lblLogoPublisher->text(), QString::fromUtf8(c.shownPublisher));
        EXPECT_EQ(main.lblLogoPublisher->isVisibleTo(main.pctLogo), *c.shownPublisher != 0);
        EXPECT_EQ(main.lblLogoWww->isVisibleTo(main.pctLogo), !www.isEmpty());
        EXPECT_EQ(main.lblLogoMail->isVisibleTo(main.pctLogo), !mail.isEmpty());
        EXPECT_EQ(main.lblLogoWww->text(), www);
        EXPECT_EQ(main.lblLogoWww->property("link").toString(), www);
        // The web label uses its text as the link, but the mail link gets a mailto: prefix. With
        // no mail the link is empty, not a bare prefix.
        EXPECT_EQ(main.lblLogoMail->property("link").toString(),
            mail.isEmpty() ? QString() : QStringLiteral("mailto:") + mail);
        // The logo data is set when the window is created, so each case needs a new one. The old
        // window is freed first, and form is cleared so that it does not point to it.
        main.free();
        form = nullptr;
    }
}
