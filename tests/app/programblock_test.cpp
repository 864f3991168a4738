/*
 * Runs a whole start of the program, from the instance lock to the shut-down, inside the test
 * process and checks the exit code, the globals and what is left on disk. RunProgramBlock returns
 * only after its dialogs, message loop and shut-down are over, so the answers are queued before
 * the call: ModalDriver answers forms, MessageResponder answers message boxes, and a polling timer
 * closes the main window. These objects must outlive the call. Program globals such as DM1 and
 * frmMainForm are gone by the time it returns, so callbacks copy what they see into locals for the
 * checks that follow.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

#include "admin/brfirm.h"
#include "app/programblock.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "framework/servis1.h"
#include "mainwindow/mainzus.h"
#include "mainwindow/splash.h"
#include "payroll/forms/getrok.h"
#include "payroll/forms/parametry.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/sys/namedmutex.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "standins/admin/demo.h"
#include "tests/fixture/installation.h"
#include "tests/fixture/rows.h"
#include "tests/support/ui_seams.h"

namespace {

using ui::MsgButton;

// The expected texts are fragments of the messages, so a box may say more than is written here.
const char* const closeQuestion = "Czy chcesz zakończyć pracę programu";
const char* const handOverQuestion = "Za chwilę nastąpi zamknięcie bieżącego programu";
const QString mustChoose = QStringLiteral("Musi zostać wybrany rok obrachunkowy");
const QString noYearChosen = QStringLiteral("Nie wybrano roku obrachunkowego");

// Makes the missing parent folders too and returns the path, so a call can stand inside a list
// initialiser. An existing file is emptied, as WriteOnly truncates.
QString touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// Counts through a session of its own, not the program's, so it works both from a callback in the
// message loop and after the shut-down, when AppConnect is null. The table holds one row while the
// program works and none after a finished start.
int sessionRows(test::Installation& inst)
{
    // Declared before the query that points to it, so the query is destroyed first.
    db::Session session(QStringLiteral("rows"));
    db::QueryDataset qry;
    qry.setSession(&session);
    qry.setFolder(inst.paths().adminData());
    qry.setSql(QStringLiteral("SELECT COUNT(*) FROM \"D00011AD\""));
    qry.open();
    return qry.field(0).asInteger();
}

// The firm options confirmed as they are the first time a firm is opened; the
// data modules must not exist yet while the dialog is up.
void expectFirmOptions(
    test::ModalDriver& modal, test::MessageResponder& messages, bool* dataModulesAbsent = nullptr)
{
    messages.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
    // The lambda runs inside RunProgramBlock, long after this function has returned. It holds a
    // copy of the pointer, so the caller's bool has to live until the start is over.
    modal.expect<TfrmParametry>([dataModulesAbsent](TfrmParametry&) {
        if (dataModulesAbsent)
            *dataModulesAbsent = DM1 == nullptr;
        return ui::ModalResult::Yes;
    });
}

// Once the main window is up and the message loop runs: the user closes the
// main window (after the given preparation). The start-up runs event loops of
// its own before that (dialogs, pending events), so the timer waits for the
// window.
void closeMainWindowInLoop(std::function<void()> before = {})
{
    // On the heap because the function returns before any loop runs; the timer deletes itself
    // after its one useful tick.
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, before] {
        // All three are needed: the form must exist, be shown and have its data modules, since the
        // preparation reads both.
        if (!frmMainForm || !frmMainForm->isVisible() || !DM1)
            return;
        // Stopped before anything else: the preparation may open a dialog with an event loop of
        // its own, where a further tick would run it and close the window a second time. The
        // deletion is deferred because this code runs from the timer's own signal.
        timer->stop();
        timer->deleteLater();
        if (before)
            before();
        frmMainForm->close();
    });
    timer->start(5);
}

// One firm and its only user, without a password, so no login dialog, who
// worked in it before; the administration program is where the hand-over
// looks for it. The installation is as new as the program.
struct SingleUserFirm {
    // Must stay the first member: the initialisers of firm and user call it, and members are
    // initialised in the order of their declaration.
    test::Installation inst{
        standin::InstallationOptions{.adminProgram = "/bin/true", .moduleFiles = true}};
    int firm = inst.addFirm();
    int user = inst.addUser();
    SingleUserFirm()
    {
        inst.grantRights(user, firm);
        // With a stored period the start asks for neither firm nor year. December 2026 is the
        // period that tests below overwrite to provoke the year chooser.
        standin::seedWorkingPeriod(inst.admin(), user, firm, 2026, 12);
    }
};

// The column name goes into the text because SQL parameters stand for values, not names; the
// user's id is bound as one.
QVariant lastChoice(test::Installation& inst, const QString& column, int userId)
{
    return inst.admin().session().scalar(
        QStringLiteral("SELECT \"%1\" FROM \"D00012AD\" WHERE \"UZYTKOWNIKID\" = :u").arg(column),
        {{QStringLiteral("u"), userId}});
}

// After a start that ended: the shut-down ran in full.
void expectCleanEnd(test::Installation& inst)
{
    // The tests share one process, so a pointer left set or a lock still held would reach into the
    // next start.
    EXPECT_EQ(sessionRows(inst), 0);
    EXPECT_EQ(AppLogin, nullptr);
    EXPECT_EQ(AppConnect, nullptr);
    EXPECT_EQ(DM1, nullptr);
    EXPECT_EQ(frmMainForm, nullptr);
    EXPECT_EQ(frmParametry, nullptr);
    EXPECT_FALSE(sys::NamedMutex::isHeld(QString::fromLatin1(InstanceMutexName)));
}

} // namespace

TEST(ProgramBlock, ASecondInstanceSaysSoOnceAndCreatesNothing)
{
    // Held to the end of the test, so the start finds the name taken.
    sys::NamedMutex running(QString::fromLatin1(InstanceMutexName));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Uwaga !!! Program jest już uruchomiony."));
    // A second instance is a normal end with code 0, unlike the failed starts below, which give 1.
    EXPECT_EQ(RunProgramBlock(), 0);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(AppRegistry, nullptr);
    EXPECT_EQ(AppConnect, nullptr);
    // A further claim on the name fails, so the refused start has not released the lock of the
    // running instance.
    EXPECT_FALSE(sys::NamedMutex(QString::fromLatin1(InstanceMutexName)).isOwned());
}

TEST(ProgramBlock, AFailedRegistryCheckEndsBeforeAnyConnection)
{
    test::TempRegistry emptyRegistry;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("WYKRYTO BŁĘDY W REJESTRZE SYSTEMU"));
    EXPECT_EQ(RunProgramBlock(), 1) << "a start that ends on an error";
    EXPECT_EQ(AppRegistry, nullptr);
    // Sessions can be found by name; none under this one means that the check came before the
    // connection was made.
    EXPECT_EQ(db::Session::find(QStringLiteral("YA")), nullptr);
    // The instance lock is given back for the next start.
    EXPECT_TRUE(sys::NamedMutex(QString::fromLatin1(InstanceMutexName)).isOwned());
}

TEST(ProgramBlock, ACancelledLoginEndsAfterTheLockFilesOfEveryFirmAreGone)
{
    test::Installation inst;
    const int firm = inst.addFirm();
    inst.addFirm();
    // Both users have passwords, which brings up the login dialog that SingleUserFirm avoids.
    inst.grantRights(inst.addUser({.identyfikator = "JAN", .haslo = "tajne"}), firm);
    inst.addUser({.identyfikator = "EWA", .haslo = "inne"});
    // For a firm folder ending in F00001/YD, path() drops YD and the ".." drops F00001, which
    // leaves the folder that holds all the firms.
    const QDir data(QFileInfo(inst.firmFolder(firm)).path() + "/..");
    // F00777 belongs to no firm of the installation, so its file goes only if the folders are
    // found by the shape of their names and not by the list of firms.
    const QStringList removed = {touch(data.filePath("F00001/YD/PDOXUSRS.NET")),
        touch(data.filePath("F00002/YD/PARADOX.LCK")), touch(data.filePath("F00777/YD/x.lck"))};
    // Each stays for its own reason: a text file and a database are no lock files, and F0001 is
    // one digit short of a firm folder's name.
    const QStringList kept = {touch(data.filePath("F00001/YD/notatka.txt")),
        touch(data.filePath("F0001/YD/x.LCK")), inst.firmFolder(firm) + "/zentara.db"};

    test::ModalDriver modal;
    // Expected by the base class, so the form's own class name is what tells that this is the
    // login.
    modal.expect<ui::Form>([](ui::Form& form) {
        EXPECT_EQ(form.className(), QStringLiteral("TfrmLogin"));
        return ui::ModalResult::Cancel;
    });
    EXPECT_EQ(RunProgramBlock(), 0);
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmLogin")});
    for (const QString& path : removed)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(sessionRows(inst), 0);
    EXPECT_EQ(AppLogin, nullptr);
    EXPECT_EQ(CurrentUser, nullptr);
}

TEST(ProgramBlock, AMissingModuleKeyStopsTheStartUp)
{
    test::Installation inst;
    inst.grantRights(inst.addUser(), inst.addFirm());
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    // Only the module's key goes; the rest of the registry stays, so the start gets past the check
    // that fails on an empty registry and stops at a different message.
    ASSERT_TRUE(machine.deleteKey(QStringLiteral("SOFTWARE\\Quvomax\\YD")));
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Problem z rejestrem systemu\rSkontaktuj się z administratorem"));
    // No form is expected; the driver is here to show that none was opened.
    test::ModalDriver modal;
    EXPECT_EQ(RunProgramBlock(), 1);
    EXPECT_TRUE(modal.shown().isEmpty()); // neither the login dialog nor the options
    EXPECT_EQ(sessionRows(inst), 0);
}

TEST(ProgramBlock, FirmOptionsComeBeforeTheDataModulesAndTheLoopEndsWithTheWindow)
{
    SingleUserFirm f;
    test::ModalDriver modal;
    bool dataModulesAbsent = false;
    test::MessageResponder messages;
    expectFirmOptions(modal, messages, &dataModulesAbsent);
    messages.expect(closeQuestion, MsgButton::Yes);
    // Starts at a count no table can have, so a callback that never ran fails the check instead of
    // passing it.
    int rowsWhileWorking = -1;
    bool catalogueOpen = false;
    closeMainWindowInLoop([&] {
        // Has to be read while the loop runs, as the shut-down deletes the row.
        rowsWhileWorking = sessionRows(f.inst);
        catalogueOpen = DM1 != nullptr;
    });
    sys::RecordingProcessStarter starter;
    EXPECT_EQ(RunProgramBlock(), 0);
    EXPECT_TRUE(dataModulesAbsent);
    EXPECT_TRUE(catalogueOpen);
    EXPECT_EQ(rowsWhileWorking, 1);
    EXPECT_EQ(sessionRows(f.inst), 0);
    // Without a RestartAction the close starts no other program.
    EXPECT_TRUE(starter.calls().empty());
    EXPECT_EQ(DM1, nullptr);
    EXPECT_EQ(frmMainForm, nullptr);
    EXPECT_EQ(frmParametry, nullptr);
}

// The register browser knows no subsystem: the program block hands it the
// table of editors and the e-declaration actions once the main window stands.
TEST(ProgramBlock, TheRegisterBrowserIsHandedItsEditorsAndEDeclarationActions)
{
    SingleUserFirm f;
    test::ModalDriver modal;
    test::MessageResponder messages;
    expectFirmOptions(modal, messages);
    messages.expect(closeQuestion, MsgButton::Yes);
    const RegisterEntry* bankEditor = nullptr;
    bool eDeclarations = false;
    // The links are read while the main window stands. The entry is kept as a pointer and looked
    // at after the shut-down, so the table of editors has to outlast the start.
    closeMainWindowInLoop([&] {
        bankEditor
            = FindRegisterEntry(MyBrowseLinks.Editors, bkBankBrowse, RecordAction::Add, A_Rok);
        eDeclarations = bool(MyBrowseLinks.EDeclarations);
    });
    sys::RecordingProcessStarter starter;
    EXPECT_EQ(RunProgramBlock(), 0);
    // Stops the test on a missing entry, since the next check reads through the pointer.
    ASSERT_NE(bankEditor, nullptr);
    EXPECT_STREQ(bankEditor->editor, "TfrmEditBank.ShowAdd");
    EXPECT_TRUE(eDeclarations);
}

// The repair of unlinked records is offered, and opens, only in a start with
// "/SERWIS" (in any case) after the program's name.
TEST(ProgramBlock, OnlyAStartWithTheServiceSwitchOffersTheRepair)
{
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service);
        SingleUserFirm f;
        test::ModalDriver modal;
        test::MessageResponder messages;
        expectFirmOptions(modal, messages);
        // The form is queued only for the pass with the switch. There the pending count of 0 at
        // the end proves that the menu item really opened it.
        if (service)
            modal.expect<TfrmNaprawaRecordow>(
                [](TfrmNaprawaRecordow&) { return ui::ModalResult::Cancel; });
        messages.expect(closeQuestion, MsgButton::Yes);
        // Starts with the wrong answer for each pass, true without the switch and false with it,
        // so the later comparison fails if the callback never runs.
        bool offered = !service;
        closeMainWindowInLoop([&] {
            offered = frmMainForm->Naprawaniepowizanychrekordw1->isVisible();
            if (offered)
                frmMainForm->Naprawaniepowizanychrekordw1->trigger();
        });
        sys::RecordingProcessStarter starter;
        // The first argument is the program's name, as in argv; the switch comes after it, here in
        // lower case to show that case does not matter.
        QStringList arguments{QStringLiteral("quvoyd")};
        if (service)
            arguments << QStringLiteral("/serwis");
        EXPECT_EQ(RunProgramBlock(arguments), 0);
        EXPECT_EQ(offered, service);
        EXPECT_EQ(modal.pending(), 0);
    }
}

// Everything a start, the firm's options and a close create is readable by
// the owner alone, whatever mask the program was started with.
TEST(ProgramBlock, WhatTheProgramCreatesIsTheOwnersAlone)
{
    SingleUserFirm f;
    const QString root = f.inst.paths().root();
    // Maps each path under the installation's root to its permissions. Hidden and system entries
    // are asked for by flag, because the iterator would leave them out otherwise.
    const auto walk = [&] {
        QHash<QString, QFile::Permissions> found;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            found.insert(info.filePath(), info.permissions());
        }
        return found;
    };
    const auto before = walk();
    // With this mask new files would be readable by group and others, so owner-only results can
    // come only from the program itself.
    const mode_t started = ::umask(022);
    test::ModalDriver modal;
    test::MessageResponder messages;
    expectFirmOptions(modal, messages);
    messages.expect(closeQuestion, MsgButton::Yes);
    closeMainWindowInLoop();
    sys::RecordingProcessStarter starter;
    EXPECT_EQ(RunProgramBlock(), 0);
    // The mask can be read only by setting one, so this call both fetches what the program left
    // and restores the test's own.
    const mode_t left = ::umask(started);
    // All six bits for group and others must be masked: 077 passes, while the 022 set above would
    // give 022 and fail.
    EXPECT_EQ(left & 077, mode_t(077));

    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const auto after = walk();
    int folders = 0;
    int files = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // What the fixture made is not the program's doing, so only paths new since the first walk
        // are judged.
        if (before.contains(it.key()))
            continue;
        (QFileInfo(it.key()).isDir() ? folders : files) += 1;
        EXPECT_EQ(it.value() & others, QFile::Permissions()) << it.key().toStdString();
    }
    // The session's temporary folders and the user's settings at least.
    EXPECT_GE(folders, 3);
    // The lower bounds keep the loop from passing on nothing: with no new entries it would have
    // checked no permissions.
    EXPECT_GE(files, 1);
}

TEST(ProgramBlock, TheHandOverAskedForByTheAdministrationItemsFollowsTheShutDown)
{
    // The action picks the first switch, and the second one stays the same. Action 7 stands for a
    // value without a hand-over: no second question and no process.
    const struct {
        quint8 action;
        const char* switches;
    } cases[] = {{1, "/F /YD"}, {2, "/R /YD"}, {3, "/U /YD"}, {4, "/A /YD"}, {7, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SingleUserFirm f;
        test::ModalDriver modal;
        test::MessageResponder messages;
        expectFirmOptions(modal, messages);
        messages.expect(closeQuestion, MsgButton::Yes);
        if (c.switches)
            messages.expect(handOverQuestion, MsgButton::Yes);
        QStringList started;
        bool sessionObjectsGone = false;
        // Stands in for the starting of processes and looks at the globals at that very moment,
        // which shows that the shut-down comes before the hand-over and not merely before the
        // return.
        const auto previous = sys::ProcessStarter::replace(
            [&](const QString&, const QStringList& arguments, const QString&) {
                started << arguments.join(' ');
                sessionObjectsGone = CurrentUser == nullptr && AppConnect == nullptr
                    && AppLogin == nullptr && frmMainForm == nullptr;
                return true;
            });
        // Set just before the close, as the program looks at it only once the window has gone.
        closeMainWindowInLoop([&] { RestartAction = c.action; });
        RunProgramBlock();
        // Put back before the next pass, because the replacement refers to locals of this one.
        sys::ProcessStarter::replace(previous);
        if (!c.switches) {
            EXPECT_TRUE(started.isEmpty());
            continue;
        }
        // Comparing the whole list also proves that exactly one process was started.
        EXPECT_EQ(started, QStringList{QString::fromLatin1(c.switches)});
        EXPECT_TRUE(sessionObjectsGone);
    }
}

// Nothing of the program is replaced here but the answers to its boxes and
// forms: no main-window link, no hook.
TEST(ProgramBlock, AFirstLoginToAFirmWithoutYearsEndsWhenNoYearIsChosen)
{
    test::Installation inst;
    const int firm = inst.addFirm({.nazwaPelna = QStringLiteral("Piekarnia Zielona")});
    const int user = inst.addUser();
    inst.grantRights(user, firm);
    test::ModalDriver modal;
    // No working period is seeded here, so the start asks for the firm first, then for its options
    // and then for the year.
    modal.expect<TfrmBrFirm>([](TfrmBrFirm& dialog) { dialog.btnOK->click(); });
    test::MessageResponder messages;
    expectFirmOptions(modal, messages);
    // The chooser demands a year and has none to offer; its popup's
    // "&Zamknij" is the way out.
    modal.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        EXPECT_TRUE(chooser.MustChooseYear);
        EXPECT_FALSE(chooser.btnZamknij->isEnabled());
        EXPECT_FALSE(chooser.btnWybierz->isEnabled());
        chooser.miZamknij->trigger();
    });
    messages.expect(noYearChosen);

    EXPECT_EQ(RunProgramBlock(), 1);

    EXPECT_EQ(modal.pending(), 0);
    // Still -1, the mark of no choice yet: giving up in the chooser must not store a half-made
    // choice.
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTROK"), user).toInt(), -1)
        << "the first login stays a first login";
    expectCleanEnd(inst);
}

TEST(ProgramBlock, AStoredPeriodTheFirmCannotHaveAsksForTheYearAndKeepsTheStoredOne)
{
    const struct {
        const char* what;
        int rok, miesiac;
        bool closeEnabled; // a missing year (A_Rok 0) comes without "&Zamknij"
    } cases[] = {
        {"a year the firm lacks", 2019, 5, true},
        {"month 13", 2026, 13, false},
        {"month -1", 2026, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SingleUserFirm f;
        // Needs no WHERE clause, as the installation has a single user.
        f.inst.admin().session().execSql(
            QStringLiteral("UPDATE \"D00012AD\" SET \"LASTROK\" = :r, \"LASTMIESIAC\" = :m"),
            {{QStringLiteral("r"), c.rok}, {QStringLiteral("m"), c.miesiac}});
        test::ModalDriver modal;
        test::MessageResponder messages;
        expectFirmOptions(modal, messages);
        modal.expect<TfrmGetRok>([&c](TfrmGetRok& chooser) {
            // Both kinds of bad period lead to the same chooser; they differ only in whether its
            // close button is enabled.
            EXPECT_TRUE(chooser.MustChooseYear);
            EXPECT_EQ(chooser.btnZamknij->isEnabled(), c.closeEnabled);
            if (chooser.btnZamknij->isEnabled()) {
                chooser.btnZamknij->click();
            } else {
                // The window manager's close box, which it shows although
                // the opener asked for none, asks as "&Zamknij" does.
                QCloseEvent closeBox;
                // sendEvent returns after the event and its question have been handled, so the
                // next line already sees the result. The first close is answered Yes and keeps the
                // chooser open, the second is answered No and lets it go.
                QApplication::sendEvent(&chooser, &closeBox);
                EXPECT_TRUE(chooser.isVisible()) << "Yes keeps the chooser open";
                QApplication::sendEvent(&chooser, &closeBox);
            }
        });
        // The queue follows the way out. Month 13 takes two closes and needs Yes, then No; the
        // missing year 2019 takes one click and needs only No. Both then end with the message that
        // no year was chosen.
        if (!c.closeEnabled)
            messages.expect(mustChoose, MsgButton::Yes);
        messages.expect(mustChoose, MsgButton::No);
        messages.expect(noYearChosen);

        EXPECT_EQ(RunProgramBlock(), 1);

        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(messages.pending(), 0);
        // The unusable period stays as it was stored: the start neither corrects nor clears it.
        EXPECT_EQ(lastChoice(f.inst, QStringLiteral("LASTROK"), f.user).toInt(), c.rok);
        EXPECT_EQ(lastChoice(f.inst, QStringLiteral("LASTMIESIAC"), f.user).toInt(), c.miesiac);
        expectCleanEnd(f.inst);
    }
}

// Plays the window manager while the year chooser runs: whenever another
// window of the program appears or goes, the focus goes back to the modal
// chooser, which gets its activation again.
class FocusBackToTheChooser : public QObject {
public:
    // A filter on the application object sees the events of every object in the main thread, so
    // windows created later need no filter of their own.
    FocusBackToTheChooser() { qApp->installEventFilter(this); }
    ~FocusBackToTheChooser() override { qApp->removeEventFilter(this); }
    // Counts the activations, so that the test can tell that the focus really moved while the
    // chooser was open.
    int sent = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && frmGetRok
            && watched != frmGetRok && qobject_cast<ui::Form*>(watched)) {
            // Posted, not sent, so the chooser gets it only after the current show or hide is
            // finished. The event queue owns the event and deletes it.
            QCoreApplication::postEvent(frmGetRok, new QEvent(QEvent::WindowActivate));
            ++sent;
        }
        // The event is only watched and goes on to its window.
        return false;
    }
};

// The start demands a year (a first login, or a stored year the firm lacks);
// choosing it offers the calendars the year's employees lack, whose progress
// window takes the focus from the chooser and gives it back: the program
// goes on to its main window.
TEST(ProgramBlock, AYearChosenAtTheStartWithTheCalendarOfferOpensTheMainWindow)
{
    for (const bool firstLogin : {true, false}) {
        SCOPED_TRACE(firstLogin ? "a first login" : "a stored year the firm lacks");
        test::Installation inst{standin::InstallationOptions{.moduleFiles = true}};
        const int firm = inst.addFirm();
        const int user = inst.addUser();
        inst.grantRights(user, firm);
        // Makes 2019 available to the firm; the chooser below picks it.
        standin::prepareLastBuiltInYear(inst.admin(), firm, 2019);
        if (!firstLogin) {
            // The period is seeded first because the update needs a row to change; 2018 then
            // becomes the year the firm lacks.
            standin::seedWorkingPeriod(inst.admin(), user, firm, 2026, 5);
            inst.admin().session().execSql(
                QStringLiteral("UPDATE \"D00012AD\" SET \"LASTROK\" = 2018"));
        }
        {
            // Scoped so that this session is closed before the program opens the same database.
            db::Session s(QStringLiteral("employees"));
            s.attach(inst.firmFolder(firm));
            // Both were hired on 1 January 2018 and so are active in 2019 without a calendar,
            // which gives the 2 in the messages below.
            for (const char* name : {"Nowak", "Lis"})
                test::makeEmployee(s, inst.firmFolder(firm),
                    {.nazwisko = QString::fromUtf8(name),
                        .more = {{"Etat", 1}, {"DataZatrudnienia", QDate(2018, 1, 1)}}});
        }
        test::ModalDriver modal;
        if (firstLogin)
            modal.expect<TfrmBrFirm>([](TfrmBrFirm& dialog) { dialog.btnOK->click(); });
        test::MessageResponder messages;
        expectFirmOptions(modal, messages);
        FocusBackToTheChooser windowManager;
        // Starts as true, the failing value, and is cleared only inside the chooser's callback;
        // one visible splash among the top-level windows sets it again.
        bool splashOverGrid = true;
        modal.expect<TfrmGetRok>([&](TfrmGetRok& chooser) {
            EXPECT_TRUE(chooser.MustChooseYear);
            splashOverGrid = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                splashOverGrid |= qobject_cast<TSplashForm1*>(w) && w->isVisible();
            // A failed ASSERT leaves only this lambda, so without the year the chooser's button is
            // not pressed.
            ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2019));
            chooser.btnWybierz->click();
        });
        messages.expect(
            QStringLiteral("Liczba aktywnych pracowników bez kalendarza na rok 2019: 2"),
            MsgButton::Yes);
        messages.expect(QStringLiteral("Utworzono 2 kalendarze pracowników."));
        messages.expect(closeQuestion, MsgButton::Yes);
        bool mainWindowShown = false;
        closeMainWindowInLoop([&] { mainWindowShown = true; });

        EXPECT_EQ(RunProgramBlock(), 0);

        EXPECT_TRUE(mainWindowShown);
        EXPECT_FALSE(splashOverGrid) << "the splash is gone before the chooser opens";
        // At least two: one when the progress window appears and one when it goes.
        EXPECT_GE(windowManager.sent, 2);
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(messages.pending(), 0);
        // In both passes the chosen year replaces what was stored, whether that was nothing or
        // 2018.
        EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTROK"), user).toInt(), 2019);
        expectCleanEnd(inst);
    }
}

TEST(ProgramBlock, CaptionsAreThoseOfTheProgramWithoutTheApplicationsName)
{
    SingleUserFirm f;
    test::ModalDriver modal;
    test::MessageResponder messages;
    expectFirmOptions(modal, messages);
    messages.expect(closeQuestion, MsgButton::Yes);
    QString caption;
    // Copied while the window exists; frmMainForm is null after the return.
    closeMainWindowInLoop([&caption] { caption = frmMainForm->windowTitle(); });
    EXPECT_EQ(RunProgramBlock(), 0);
    EXPECT_TRUE(caption.startsWith(GetProgramTitle())) << caption.toStdString();
    // Qt appends an application display name to every window title.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QStringLiteral("Zentara"));
    // Index 0 is the message about the firm's options, index 1 the question on closing. value()
    // gives an empty entry instead of failing if there are fewer.
    EXPECT_EQ(messages.shown().value(1).caption, QStringLiteral("Potwierdzenie"));
}

// An installation older than the program: before the main window shows, the
// user is told what the upgrade would bring and where to run it.
TEST(ProgramBlock, AnInstallationOlderThanTheProgramIsToldAtTheStart)
{
    SingleUserFirm f;
    // Takes away one folder of templates, which is enough for the installation to count as older;
    // the message names the file missing from it.
    ASSERT_TRUE(QDir(f.inst.paths().moduleBin() + QStringLiteral("/Szablony/Zlecenie"))
                    .removeRecursively());
    test::ModalDriver modal;
    test::MessageResponder messages;
    expectFirmOptions(modal, messages);
    bool mainWindowShown = false;
    messages.expect(QStringLiteral("Dane instalacji są starsze niż program:\n• brak szablonów "
                                   "dokumentów: „Zlecenie/Podstawowy.rtf”"));
    messages.expect(closeQuestion, MsgButton::Yes);
    closeMainWindowInLoop([&] { mainWindowShown = true; });
    EXPECT_EQ(RunProgramBlock(), 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_EQ(messages.pending(), 0);
    // Guards the at(1) below, which needs two messages: the firm's options, then the warning about
    // the installation.
    ASSERT_GE(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().at(1).icon, ui::MsgIcon::Warning);
}

TEST(ProgramBlock, ADamagedTableEndsTheStartWithItsErrorAndNoEmptyDatabase)
{
    const struct {
        // Each case breaks one place and names the part of the message that must point to it, the
        // table's name or the missing database.
        const char* what;
        std::function<void(SingleUserFirm&)> damage;
        const char* message;
    } cases[] = {
        {"a dropped firm table",
            [](SingleUserFirm& f) {
                // A session local to the lambda, closed again before the program starts.
                db::Session s(QStringLiteral("damage"));
                s.execSql(QStringLiteral("DROP TABLE \"f0003Y&D\""), {}, f.inst.firmFolder(f.firm));
            },
            "f0003Y&D"},
        {"a dropped dictionary table",
            [](SingleUserFirm& f) {
                db::Session s(QStringLiteral("damage"));
                s.execSql(
                    QStringLiteral("DROP TABLE \"d0001Y&D\""), {}, f.inst.paths().dictionary());
            },
            "d0001Y&D"},
        {"a dropped administration table",
            [](SingleUserFirm& f) {
                f.inst.admin().session().execSql(QStringLiteral("DROP TABLE \"Firma\""));
            },
            "Firma"},
        {"a missing dictionary database",
            [](SingleUserFirm& f) {
                ASSERT_TRUE(QFile::remove(db::databasePath(f.inst.paths().dictionary())));
            },
            "Brak bazy danych"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SingleUserFirm f;
        c.damage(f);
        // Noted after the damage: true for the dropped tables and false for the removed file. The
        // same value is expected after the start, so opening must not create the missing database.
        const bool dictionaryThere
            = QFileInfo::exists(db::databasePath(f.inst.paths().dictionary()));
        test::ModalDriver modal;
        test::MessageResponder messages;
        // The options are still confirmed in every case, so the damage shows itself only after
        // that dialog.
        expectFirmOptions(modal, messages);
        messages.expect(QString::fromUtf8(c.message));

        EXPECT_EQ(RunProgramBlock(), 1);

        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(QFileInfo::exists(db::databasePath(f.inst.paths().dictionary())), dictionaryThere)
            << "no empty database in place of a missing one";
        expectCleanEnd(f.inst);
    }
}

// The firm's database cut in half: the login finds it damaged, the start
// offers the repair, which looks at the firm's folder too, and the message
// says in Polish which file is damaged, the engine's words only after it.
TEST(ProgramBlock, AFirmDatabaseCutInHalfIsNamedAsDamagedAndOffersTheRepair)
{
    SingleUserFirm f;
    const QString file = db::databasePath(f.inst.firmFolder(f.firm));
    {
        // The inner scope closes the file before the program opens it.
        QFile database(file);
        ASSERT_TRUE(database.resize(database.size() / 2));
    }
    // The messages show paths with the platform's separators, so the expected text is converted
    // too.
    const QString named = QDir::toNativeSeparators(file);
    test::ModalDriver modal;
    test::MessageResponder messages;
    // The firm's options are not expected here: the start ends before it reaches them. The three
    // messages are the offer, the result of the repair naming the firm's folder, and the final
    // error.
    messages.expect(QStringLiteral("Czy naprawić usterkę"), MsgButton::Yes);
    messages.expect(QDir::toNativeSeparators(f.inst.firmFolder(f.firm)));
    messages.expect(QStringLiteral("Plik bazy danych „%1” jest uszkodzony.").arg(named));

    EXPECT_EQ(RunProgramBlock(), 1);

    EXPECT_EQ(messages.pending(), 0);
    const QString shown = messages.shown().value(2).text;
    // Exactly once: the engine's details must not repeat the path already given in the Polish
    // sentence.
    EXPECT_EQ(shown.count(named), 1) << shown.toStdString();
    // indexOf gives -1 for a text not found, so a message without the engine's word fails here as
    // well.
    EXPECT_GT(
        shown.indexOf(QStringLiteral("malformed")), shown.indexOf(QStringLiteral("Szczegóły")))
        << shown.toStdString();
    expectCleanEnd(f.inst);
}

TEST(ProgramBlock, AnUnreadableRegistryEndsWithAMessageAndAnError)
{
    SingleUserFirm f;
    const QString file = sys::Registry::filePath(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(QFile::remove(file));
    // A folder in the file's place cannot be read as a file by any user, whereas taking away the
    // read permission would not stop root.
    ASSERT_TRUE(QDir().mkpath(file));
    test::ModalDriver modal;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("rejestr"));

    EXPECT_EQ(RunProgramBlock(), 1);

    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(sessionRows(f.inst), 0);
    // Removes the folder, so that a registry file can be created at this path again.
    QDir(file).removeRecursively();
}
