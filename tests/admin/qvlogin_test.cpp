/*
 * Runs the whole login of a module against a temporary installation and checks what it leaves
 * behind. A test writes users, firms and rows into the administration database, queues the dialogs
 * and message boxes it expects, and then calls the login. The queueing has to come first, because
 * the call returns only after its modal windows are answered. The result is read from the return
 * code, from the user and firm objects that the call fills, and from two tables: "D00011AD" with
 * one row per running session and "D00012AD" with each user's last choice. A fixed clock stands
 * behind these steps, so login times, waits after wrong passwords and reminder ages are exact.
 */
#include "admin/qvlogin.h"

#include "admin/brfirm.h"
#include "admin/frmlogin.h"
#include "admin/loginbackoff.h"
#include "admin/qvfirm.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "app/alltables.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/error.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/passwordhash.h"
#include "platform/sys/process.h"
#include "standins/admin/installation.h"
#include "standins/admin/rights.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/damage.h"
#include "tests/support/savefailure.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using standin::Rights;
using test::AdminFixture;
using ui::MsgButton;

// The start time of each test here. Expected texts and ages are worked out from it: the login time
// "2024-03-08 09:00:00.000", or the seven days since an archive of 1 March.
const QDateTime Now(QDate(2024, 3, 8), QTime(9, 0));

// The members are built in the order written, and that order matters: the clock is set before
// anything can ask for the time, and the fixture exists before the login, user and firm, which
// keep working through its registry and connection. They are destroyed in reverse, so those
// pointers stay valid to the end. The test's own executable is passed as the administration
// program, which gives the fixture a path to a file that exists.
struct LoginTest : ::testing::Test {
    sys::FixedClock clock{Now};
    AdminFixture fx{{.adminProgram = QCoreApplication::applicationFilePath()}};
    TQvLogin login{&fx.registry, &fx.connect};
    TQvUser user{&fx.registry, &fx.connect};
    TQvFirm firm{&fx.registry, &fx.connect};

    // Reads the table afresh on each call, so a test sees what the login has written and not what
    // an object remembers. Sorting by user name keeps comparisons of several rows independent of
    // the order of insertion.
    QList<QVariantMap> sessions()
    {
        return fx.inst.admin().rows(
            QStringLiteral("SELECT * FROM \"D00011AD\" ORDER BY \"USERNAME\""));
    }
    // Names in sorted order, so a test can compare the whole list at once and notice a surplus row
    // as well as a lacking one.
    QStringList sessionUsers()
    {
        QStringList names;
        for (const QVariantMap& row : sessions())
            names.append(row.value(QStringLiteral("USERNAME")).toString());
        return names;
    }
    // Gives an empty map when the user has no row, which is how tests recognise a deleted or not
    // yet saved choice. The query does not filter by module, so it suits tests that store a choice
    // for a single module.
    QVariantMap lastChoice(int userId)
    {
        const auto rows = fx.inst.admin().rows(
            QStringLiteral("SELECT * FROM \"D00012AD\" WHERE \"UZYTKOWNIKID\" = :u"),
            {{QStringLiteral("u"), userId}});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
    // Puts in a session as if another start had written it. Its firm is 0 and its login time lies
    // in January, both different from what a login under the fixed clock writes, so a row that was
    // replaced or wrongly updated can be told from an untouched one. A lock of 1 stands for a
    // session that demands exclusive access.
    void addSession(const QString& name, const QString& computer, const QString& ip,
        const QString& netDir, int lock = 0)
    {
        fx.exec(
            QStringLiteral("INSERT INTO \"D00011AD\" (\"MODUL\", \"USERNAME\", \"COMPUTERNAME\", "
                           "\"IP\", \"NETFILEDIR\", \"LOGINTIME\", \"LOCKMODUL\", \"FIRM\") VALUES "
                           "('YD', :n, :c, :ip, :d, '2024-01-01 08:00:00.000', :l, 0)"),
            {{QStringLiteral("n"), name}, {QStringLiteral("c"), computer},
                {QStringLiteral("ip"), ip}, {QStringLiteral("d"), netDir},
                {QStringLiteral("l"), lock}});
    }
    // Asks the registry each time, because some tests change the entry. A row added with this
    // value agrees with the login's comparison of network folders.
    QString netDir() const { return fx.registry.ModuleEntry(mYD, ekNetFileDir); }
    // Sets the firm database's data version; a negative one drops the table.
    void setDataVersion(int firmId, int version)
    {
        // A session of its own, attached to the firm's folder, makes the change outside the
        // connection under test and is gone when the function returns.
        db::Session session;
        const QString folder = fx.inst.firmFolder(firmId);
        session.attach(folder, db::FolderKind::Firm);
        session.execSql(version < 0 ? QStringLiteral("DROP TABLE \"verinf\"")
                                    : QStringLiteral("UPDATE \"verinf\" SET \"Wersja\" = :v"),
            {{QStringLiteral("v"), version}}, folder);
    }
};

// Queues the answer to one login window. Nothing happens until the login opens that window, so the
// handler copies its texts by value; references to the arguments could be dead by then.
void typeLogin(test::ModalDriver& driver, const QString& identifier, const QString& password)
{
    driver.expect<TfrmLogin>([=](TfrmLogin& form) {
        EXPECT_TRUE(form.edtIdentyfikator->text().isEmpty())
            << "fields are emptied for each attempt";
        EXPECT_TRUE(form.edtHaslo->text().isEmpty());
        form.edtIdentyfikator->setText(identifier);
        form.edtHaslo->setText(password);
        form.btnOK->click();
    });
}

// Queues the choice of a firm by its full name. A failed ASSERT leaves just the handler, without
// pressing OK, so a firm that is not on the list is reported by name and no other firm gets chosen
// in its place.
void chooseFirm(test::ModalDriver& driver, const QString& fullName)
{
    driver.expect<TfrmBrFirm>([=](TfrmBrFirm& form) {
        ASSERT_TRUE(form.srcFirma->dataset()->locate(QStringLiteral("NAZWAPELNA"), fullName))
            << fullName.toStdString();
        form.btnOK->click();
    });
}

// A sole user without a password is taken without asking who is there; the firm is still asked
// for, as no last choice exists yet. The user has no modules, so this way in does not depend on
// the launch right, unlike the way through the login window, where ANNA is turned away with -6 in
// AnsweringNoEndsWithTheReasonsCode.
TEST_F(LoginTest, TheOnlyUserWithoutPasswordNeedsNoDialog)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser({.nazwa = QStringLiteral("Jan Kowalski"), .modules = {}});
    fx.inst.grantRights(userId, firmId);
    {
        // The driver lives just for the first start. The second start, further down, runs without
        // one, because the remembered firm makes the choice of firm unnecessary.
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Firma testowa 1"));
        EXPECT_EQ(login.StartupLogin(user, firm), 1);
        EXPECT_EQ(driver.shown(), QStringList{QStringLiteral("TfrmBrFirm")});
    }
    EXPECT_EQ(login.GetModule(), int(mYD));
    EXPECT_EQ(login.ArchiveReminderDays, 7);
    EXPECT_EQ(user.ID, userId);
    EXPECT_FALSE(user.CanRunModule(mYD)) << "logged in even without the launch option";
    EXPECT_TRUE(user.HasModuleRights);
    EXPECT_EQ(firm.ID, firmId);
    EXPECT_EQ(login.LoginDialog, nullptr);

    const auto rows = sessions();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& row = rows.first();
    EXPECT_EQ(row.value(QStringLiteral("MODUL")).toString(), QStringLiteral("YD"));
    EXPECT_EQ(row.value(QStringLiteral("USERNAME")).toString(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(row.value(QStringLiteral("COMPUTERNAME")).toString(), WorkstationComputerName());
    EXPECT_EQ(row.value(QStringLiteral("IP")).toString(), login.IPAddress);
    EXPECT_EQ(row.value(QStringLiteral("NETFILEDIR")).toString(), netDir());
    EXPECT_EQ(row.value(QStringLiteral("LOCKMODUL")).toInt(), 0);
    // The session row holds the firm's number, while the last choice below holds the firm's ID.
    // The two must not be mixed up when either table is read.
    EXPECT_EQ(row.value(QStringLiteral("FIRM")).toInt(), fx.inst.firmNumber(firmId));
    EXPECT_EQ(row.value(QStringLiteral("LOGINTIME")).toString(),
        QStringLiteral("2024-03-08 09:00:00.000"));
    const QVariantMap choice = lastChoice(userId);
    EXPECT_EQ(choice.value(QStringLiteral("LASTFIRMAID")).toInt(), firmId);
    // -1 means that no working year has been stored yet; GetLastYear gives the same value when
    // there is no row at all.
    EXPECT_EQ(choice.value(QStringLiteral("LASTROK")).toInt(), -1);
    EXPECT_EQ(choice.value(QStringLiteral("MODULID")).toInt(), int(mYD));

    // The next start goes straight to the last firm.
    EXPECT_FALSE(login.Logout(mYD, user, firm, false, false));
    EXPECT_TRUE(sessions().isEmpty());
    // Fresh objects, so the firm's ID at the end can come from nowhere but the second start.
    TQvUser again(&fx.registry, &fx.connect);
    TQvFirm againFirm(&fx.registry, &fx.connect);
    EXPECT_EQ(login.StartupLogin(again, againFirm), 1);
    EXPECT_EQ(againFirm.ID, firmId);
}

// Sits out a try's wait in the login window: locked fields, the time left
// counting down on the clock, and the window closing itself when it is over.
void sitOutTheWait(test::ModalDriver& driver, sys::FixedClock& clock, int seconds)
{
    // The clock is captured by reference, since the handler moves the test's own clock on. The
    // seconds are copied, because the handler runs after this function has returned.
    driver.expect<TfrmLogin>([&clock, seconds](TfrmLogin& form) {
        const QString left
            = QStringLiteral("Po nieudanych próbach logowania\nhasło zostanie sprawdzone za %1 s.");
        EXPECT_TRUE(form.lblCzekaj->isVisible());
        EXPECT_EQ(form.lblCzekaj->text(), left.arg(seconds));
        EXPECT_FALSE(form.edtHaslo->isEnabled());
        EXPECT_FALSE(form.btnOK->isEnabled());
        EXPECT_TRUE(form.btnAnuluj->isEnabled());
        EXPECT_TRUE(form.tmrCzekaj->isActive());
        // Stops one millisecond before the end. For a wait of 2 s the clock moves 1999 ms, and the
        // window must then show 1 s and not 0: what is left is rounded up, so the countdown does
        // not reach zero while the password is still unchecked.
        clock.set(sys::now().addMSecs(seconds * 1000 - 1));
        // The timer's handler is called directly. The fixed clock does not move by itself, so
        // waiting for the real timer would show no progress.
        form.tmrCzekajTimer();
        EXPECT_EQ(form.lblCzekaj->text(), left.arg(1));
        EXPECT_EQ(form.modalResult(), ui::ModalResult::None);
        // The last millisecond. This tick finds the wait over and the window closes without a
        // click; the handler presses no button.
        clock.set(sys::now().addMSecs(1));
        form.tmrCzekajTimer();
    });
}

// The window's waits run on the event loop: nothing sleeps.
ScopedLoginWait noSleeping()
{
    // Replaces the login's waiting function with one that reports a failure. The caller keeps the
    // returned object in a local variable, so the replacement covers the whole test.
    return ScopedLoginWait([](std::chrono::milliseconds time) {
        ADD_FAILURE() << "the login slept " << time.count() << " ms";
    });
}

// Three wrong passwords end a start; beyond them each further try, at the
// next start, waits longer, in the login window.
TEST_F(LoginTest, ThreeWrongPasswordsEndTheLogin)
{
    // No rights are granted to the user: none of the tries gets past the password.
    fx.inst.addFirm();
    fx.inst.addUser({.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    const ScopedLoginWait sleeping = noSleeping();
    {
        // Two wrong passwords, then "No". The start ends with -5, the code of the last reason, and
        // both failures stay counted for the next start. The typed password differs from the
        // stored one just in case, which must not be enough.
        test::ModalDriver driver;
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("TAJNE"));
        test::MessageResponder messages;
        // The expected text may be a part of the message; the loop below expects a longer piece of
        // this same box.
        messages.expect(QStringLiteral("Podane hasło jest nieprawidłowe."), MsgButton::Yes);
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("TAJNE"));
        messages.expect(QStringLiteral("Podane hasło jest nieprawidłowe."), MsgButton::No);
        ASSERT_EQ(login.StartupLogin(user, firm), -5);
    }
    test::ModalDriver driver;
    test::MessageResponder messages;
    // With two failures carried over, these are tries three, four and five in a row. The third is
    // checked at once, the fourth waits 1 s and the fifth 2 s, which is the value of i passed to
    // the wait.
    for (int i = 0; i < 3; ++i) {
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("TAJNE"));
        // The third try of this start is the fifth in a row.
        if (i > 0)
            sitOutTheWait(driver, clock, i);
        messages.expect(
            QStringLiteral(
                "Podane hasło jest nieprawidłowe.\r\nCzy chcesz ponowić próbę logowania?"),
            MsgButton::Yes);
    }
    // The third "Yes" of one start is not followed by a fourth window. This box comes instead, and
    // the code is -4 and not the -5 of a wrong password.
    messages.expect(QStringLiteral("BŁĄD NR YA_0132.\n\r\n\rPrzekroczono dopuszczalną liczbę prób "
                                   "wejścia do programu."));
    EXPECT_EQ(login.StartupLogin(user, firm), -4);
    // Three windows for typing and two for waiting: the wait opens the login window again and is
    // counted as a showing of its own.
    EXPECT_EQ(driver.shown().size(), 5);
    EXPECT_EQ(login.LoginDialog, nullptr);
    EXPECT_EQ(user.ID, 0);
    EXPECT_TRUE(sessions().isEmpty());
}

// "Anuluj" during the wait ends the login with the try counted and unchecked.
TEST_F(LoginTest, TheWaitCanBeCancelled)
{
    fx.inst.addFirm();
    fx.inst.addUser({.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    const ScopedLoginWait sleeping = noSleeping();
    // Works on the same folder as the login, so the tries counted here are the ones the login
    // finds.
    LoginBackoff backoff(fx.connect.DatabaseFolder());
    // Ten tries without a check of the password. The waits double from the fourth on: 1 + 2 + 4 +
    // 8 + 16 + 32 + 64 = 127 s for tries four to ten, and 128 s for the eleventh.
    for (int i = 0; i < 10; ++i)
        backoff.beginTry(QStringLiteral("JAN"));
    // The tenth try was checked at the end of its wait, 127 s from now; the
    // eleventh waits 128 s more.
    clock.set(sys::now().addSecs(127));
    test::ModalDriver driver;
    // The password is the right one. The start still has to wait first, and the cancelled wait
    // below must not let it through.
    typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("tajne"));
    driver.expect<TfrmLogin>([](TfrmLogin& form) {
        EXPECT_EQ(form.lblCzekaj->text(),
            QStringLiteral("Po nieudanych próbach logowania\nhasło zostanie sprawdzone za 2 min "
                           "08 s."));
        EXPECT_EQ(form.edtIdentyfikator->text(), QStringLiteral("JAN"));
        // The fields and the OK button are locked during the wait, so the focus goes to the button
        // that still works.
        EXPECT_TRUE(form.btnAnuluj->hasFocus());
        test::keepScreenshot(&form, QStringLiteral("logowanie-oczekiwanie"));
        form.btnAnuluj->click();
    });
    // Cancelling gives 0, the same as cancelling the window before anything was typed, and not one
    // of the negative reason codes.
    EXPECT_EQ(login.StartupLogin(user, firm), 0);
    EXPECT_EQ(user.ID, 0);
    EXPECT_TRUE(sessions().isEmpty());
    // The count is raised when a try begins, not when it fails. Ten plus the cancelled one makes
    // eleven, so cancelling a wait does not win a free try.
    EXPECT_EQ(backoff.failures(QStringLiteral("JAN")), 11);
}

// A try whose count cannot be kept is refused before the password is
// checked: the right password does not log in, and says nothing of itself.
TEST_F(LoginTest, ATryThatCannotBeCountedIsRefused)
{
    fx.inst.addFirm();
    fx.inst.addUser({.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    const QString file
        = QDir(fx.connect.DatabaseFolder()).filePath(QStringLiteral("logowania.dat"));
    // One start with the right password that must end with -2, no user and no session row. It runs
    // twice below, for two different reasons why the count cannot be saved, and must look the same
    // both times.
    const auto refused = [&] {
        test::ModalDriver driver;
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("tajne"));
        test::MessageResponder messages;
        // The expected text stops in front of the cause, since a full disk and a folder in the
        // file's place need not be described alike; the path of the file is common to both.
        messages.expect(QStringLiteral("BŁĄD NR YA_0015.\n\r\n\rHasła nie sprawdzono: nie można "
                                       "zapisać liczby nieudanych prób logowania w pliku „")
            + QDir::toNativeSeparators(file));
        EXPECT_EQ(login.StartupLogin(user, firm), -2);
        EXPECT_EQ(user.ID, 0);
        EXPECT_TRUE(sessions().isEmpty());
    };
    {
        // The saves fail just inside this block, so the second call meets the real file system
        // again.
        const test::FailingSaves fullDisk(QStringLiteral("logowania.dat"));
        refused();
    }
    QFile::remove(file);
    // A folder in the place of the file makes the count impossible to write. The file has to be
    // removed first, since mkdir fails on a name that is taken.
    ASSERT_TRUE(QDir().mkdir(file));
    refused();
}

// An unknown identifier is answered no sooner than a known one's wrong
// password, so the time does not tell which identifiers exist.
TEST_F(LoginTest, AnUnknownIdentifierTakesAsLongAsAKnownOne)
{
    fx.inst.addFirm();
    // The password stored as a real installation stores it.
    fx.inst.admin().setPasswordIterations(sys::defaultPasswordIterations);
    fx.inst.addUser({.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    // Measures a refused start and keeps the shortest of three times, because the shortest one is
    // least stretched by other work on the machine. The question and the code are checked as well,
    // so each measured start is known to have ended for the intended reason.
    const auto fastest = [&](const QString& identifier, const QString& question, int code) {
        qint64 best = std::numeric_limits<qint64>::max();
        // Three tries each: the fourth would wait.
        for (int i = 0; i < 3; ++i) {
            test::ModalDriver driver;
            typeLogin(driver, identifier, QStringLiteral("zle"));
            test::MessageResponder messages;
            messages.expect(question, MsgButton::No);
            // Started after the driver and the responder are ready, so that setting them up is not
            // measured.
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(login.StartupLogin(user, firm), code);
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    const qint64 known
        = fastest(QStringLiteral("JAN"), QStringLiteral("Podane hasło jest nieprawidłowe."), -5);
    // The failures of JAN do not delay PIOTR: no waiting window is queued here, although three
    // tries were already counted in this test.
    const qint64 unknown
        = fastest(QStringLiteral("PIOTR"), QStringLiteral("Nie znaleziono użytkownika"), -7);
    QElapsedTimer timer;
    timer.start();
    // Measures one password hash alone on this machine, to give the limit below a scale of its own
    // instead of a fixed number of milliseconds.
    sys::verifyPasswordOfNobody(QStringLiteral("zle"));
    const qint64 hash = timer.nsecsElapsed();
    // Without a hash for the unknown identifier, the known one would take about one whole hash
    // longer and exceed half a hash. The other half is left for noise. The check is one-sided: an
    // unknown identifier that takes longer passes.
    EXPECT_LT(known - unknown, hash / 2)
        << "known " << known << " ns, unknown " << unknown << " ns, a hash " << hash << " ns";
}

// Enter in the identifier moves on to the password; Enter in the password
// logs in, as "Zatwierdź" does.
TEST(TfrmLogin, EnterInThePasswordLogsIn)
{
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& form) {
        test::typeText(form.edtIdentyfikator, QStringLiteral("jan"));
        QTest::keyClick(form.edtIdentyfikator, Qt::Key_Return);
        EXPECT_TRUE(form.edtHaslo->hasFocus());
        // Enter in the first field must not close the window, or the login would go on with an
        // empty password.
        EXPECT_EQ(form.modalResult(), ui::ModalResult::None);
        test::typeText(form.edtHaslo, QStringLiteral("tajne"));
        QTest::keyClick(form.edtHaslo, Qt::Key_Return);
        EXPECT_EQ(form.modalResult(), ui::ModalResult::OK);
    });
    // The form is kept by the test and not by showModal, so its fields can still be read after the
    // window has closed; the login relies on the same when it takes over what was typed.
    ui::FormPtr<TfrmLogin> form = ui::makeForm<TfrmLogin>();
    EXPECT_EQ(form->showModal(), ui::ModalResult::OK);
    // Typed as "jan": the identifier is turned to upper case while typing, the password is left as
    // it is.
    EXPECT_EQ(form->edtIdentyfikator->text(), QStringLiteral("JAN"));
    EXPECT_EQ(form->edtHaslo->text(), QStringLiteral("tajne"));
}

// Each refusal has a code of its own, which is returned when the user does not want another try:
// -5 for a wrong password, -6 for a lacking launch right, -7 for an unknown identifier, and 0 when
// the window is cancelled.
TEST_F(LoginTest, AnsweringNoEndsWithTheReasonsCode)
{
    fx.inst.addFirm();
    fx.inst.addUser({.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    // Without a password, so that an empty field passes the password check and the start gets as
    // far as the missing launch right.
    fx.inst.addUser({.identyfikator = QStringLiteral("ANNA"), .modules = {}});
    struct Case {
        QString identifier;
        QString password;
        QString question;
        int code;
    };
    const QList<Case> cases = {
        {QStringLiteral("JAN"), QStringLiteral("zle"),
            QStringLiteral("Podane hasło jest nieprawidłowe."), -5},
        {QStringLiteral("PIOTR"), QString(),
            QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"PIOTR\".\r\nCzy chcesz "
                           "ponowić próbę logowania?"),
            -7},
        {QStringLiteral("ANNA"), QString(),
            QStringLiteral("Użytkownik o identyfikatorze \"ANNA\" nie ma uprawnień\r\ndo "
                           "uruchamiania programu QUVOMAX - YD.\r\n\r\nCzy chcesz ponowić próbę "
                           "logowania?"),
            -6},
        // A stored hash is never accepted as the password typed.
        {QStringLiteral("JAN"), QString(), QStringLiteral("Podane hasło jest nieprawidłowe."), -5},
    };
    // A driver and a responder for each case, so an answer left over from one case cannot serve
    // the next. JAN fails twice in all, which stays below the number of tries that brings a wait.
    for (const Case& c : cases) {
        test::ModalDriver driver;
        typeLogin(driver, c.identifier, c.password);
        test::MessageResponder messages;
        messages.expect(c.question, MsgButton::No);
        EXPECT_EQ(login.StartupLogin(user, firm), c.code) << c.identifier.toStdString();
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Potwierdzenie"));
    }
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& form) { form.btnAnuluj->click(); });
    EXPECT_EQ(login.StartupLogin(user, firm), 0);
    EXPECT_TRUE(sessions().isEmpty());
}

// Checks the window while it is open, then logs in through it. What the handler sees is the state
// the login gives the form: the module's caption and help file, the length limits and the hidden
// password.
TEST_F(LoginTest, TheDialogUpperCasesTheIdentifierAndKnowsItsModule)
{
    const int firmId = fx.inst.addFirm();
    const int jan = fx.inst.addUser(
        {.identyfikator = QStringLiteral("JAN"), .haslo = QStringLiteral("tajne")});
    fx.inst.addUser();
    fx.inst.grantRights(jan, firmId);
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([&](TfrmLogin& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("IDENTYFIKACJA UŻYTKOWNIKA"));
        EXPECT_EQ(form.lblModul->text(), QStringLiteral("Zentara"));
        EXPECT_EQ(form.HelpFile,
            QDir::toNativeSeparators(fx.root() + QStringLiteral("/HELP/QuvoYD.hlp")));
        EXPECT_EQ(form.edtIdentyfikator->maxLength(), 8);
        EXPECT_EQ(form.edtHaslo->maxLength(), UserPasswordMaxLength)
            << "every password the administration program stores can be typed";
        EXPECT_EQ(form.edtHaslo->echoMode(), QLineEdit::Password);
        // LoginDialog points to the window just while the login is using it; other tests check
        // that it is null after StartupLogin has returned.
        EXPECT_EQ(login.LoginDialog, &form);
        form.edtIdentyfikator->setFocus();
        // Sent as key presses, so the change to upper case happens as it does for a user. The
        // leading space stays visible in the field, yet the login finds JAN, so the identifier is
        // trimmed before the search.
        test::typeText(form.edtIdentyfikator, QStringLiteral(" jan"));
        EXPECT_EQ(form.edtIdentyfikator->text(), QStringLiteral(" JAN"));
        test::typeText(form.edtHaslo, QStringLiteral("tajne"));
        form.btnOK->click();
    });
    chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    EXPECT_EQ(login.StartupLogin(user, firm), 1);
    EXPECT_EQ(user.Identyfikator, QStringLiteral("JAN"));
}

TEST(TfrmLogin, AnIdentifierIsRequired)
{
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& form) {
        // Spaces alone count as no identifier.
        form.edtIdentyfikator->setText(QStringLiteral("   "));
        // The click just records the wish to close; the check is made in tryEndModal. It is called
        // by hand below, so that its message falls within the life of the responder and its answer
        // can be tested.
        form.btnOK->click();
        {
            test::MessageResponder messages;
            messages.expect(QStringLiteral("Należy podać identyfikator użytkownika."));
            EXPECT_FALSE(form.tryEndModal());
            EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Komunikat"));
        }
        // After the refusal the focus returns to the field that has to be filled in.
        EXPECT_TRUE(form.edtIdentyfikator->hasFocus());
        // The focused field's label is underlined.
        EXPECT_TRUE(form.lblIdentyfikator->font().underline());
        form.edtHaslo->setFocus();
        EXPECT_TRUE(form.lblHaslo->font().underline());
        EXPECT_FALSE(form.lblIdentyfikator->font().underline());
        form.edtIdentyfikator->setText(QStringLiteral("JAN"));
        // The same button works once the identifier is there: the refused attempt leaves the
        // window usable, and showModal returns OK.
        form.btnOK->click();
    });
    ui::FormPtr<TfrmLogin> form = ui::makeForm<TfrmLogin>();
    form->edtIdentyfikator->setText(QStringLiteral("stary"));
    EXPECT_EQ(form->showModal(), ui::ModalResult::OK);
    EXPECT_EQ(form->edtIdentyfikator->text(), QStringLiteral("JAN"));
}

TEST_F(LoginTest, AnExclusiveLockKeepsEveryoneOut)
{
    fx.inst.addFirm();
    fx.inst.addUser();
    // A session of another workstation with the same network folder, so the lock is the one thing
    // that can stop the start.
    addSession(QStringLiteral("Anna Nowak"), QStringLiteral("INNY"), QStringLiteral("10.0.0.9"),
        netDir(), 1);
    test::MessageResponder messages;
    messages.expect(QStringLiteral(
        "BŁĄD NR YA_0014.\n\r\n\rW chwili obecnej uruchomienie programu \"Zentara\" nie jest "
        "możliwe.\r\nUżytkownik \"Anna Nowak\" wykonuje operacje, które wymagają "
        "wyłączności\r\ndostępu do danych modułu."));
    // The user has no password and would get in without a login window. No dialog is queued, so
    // the lock has to be found before the firm is asked for. The holder's name, taken from the
    // row, is kept for the caller.
    EXPECT_EQ(login.StartupLogin(user, firm), -17);
    EXPECT_EQ(login.LockHolder, QStringLiteral("Anna Nowak"));
}

TEST_F(LoginTest, ALockThatCannotBeCheckedKeepsEveryoneOut)
{
    fx.inst.addFirm();
    fx.inst.addUser();
    // With the connection closed the lock cannot be read. The login treats that as locked and
    // returns the same -17, and LockCheckFailed tells the two cases apart.
    fx.connect.Close();
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0014.\n\r\n\rBrak dostępu do baz danych modułu "
                                   "\"Administrator\"."));
    EXPECT_EQ(login.StartupLogin(user, firm), -17);
    EXPECT_TRUE(login.LockCheckFailed);
}

TEST_F(LoginTest, ARowLeftByThisWorkstationIsReplaced)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser({.nazwa = QStringLiteral("Jan Kowalski")});
    fx.inst.grantRights(userId, firmId);
    // Agrees with this workstation in user, computer, address and folder, as a row does that was
    // left behind when a program ended without logging out. Such a row must not lock its own user
    // out.
    addSession(
        QStringLiteral("Jan Kowalski"), WorkstationComputerName(), login.IPAddress, netDir());
    test::ModalDriver driver;
    chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    EXPECT_EQ(login.StartupLogin(user, firm), 1);
    const auto rows = sessions();
    // One row and not two: the old one gives way to the new. The login time shows which of them is
    // left, as the old row carries the time from January.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("LOGINTIME")).toString(),
        QStringLiteral("2024-03-08 09:00:00.000"));
}

TEST_F(LoginTest, TheSameUserOnAnotherComputerIsRefused)
{
    fx.inst.addFirm();
    fx.inst.addUser({.nazwa = QStringLiteral("Jan Kowalski")});
    // Here just the computer's name differs; even the address is this workstation's. That is
    // enough for the session to count as somebody else's.
    addSession(
        QStringLiteral("Jan Kowalski"), QStringLiteral("INNY-KOMPUTER"), login.IPAddress, netDir());
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Użytkownik \"Jan Kowalski\" jest już zalogowany."));
        EXPECT_EQ(login.StartupLogin(user, firm), -9);
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Komunikat"));
    }
    // With the dialog the user may try another identity.
    fx.inst.addUser({.identyfikator = QStringLiteral("ANNA")});
    // Gives Jan an identifier that can be typed. With a second user present the login can no
    // longer pick the user by itself, so the login window appears and the message turns into a
    // question.
    fx.exec(QStringLiteral(
        "UPDATE \"D00013AD\" SET \"IDENTYFIKATOR\" = 'JAN' WHERE \"NAZWA\" = 'Jan Kowalski'"));
    test::ModalDriver driver;
    typeLogin(driver, QStringLiteral("JAN"), QString());
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Użytkownik \"Jan Kowalski\" jest już zalogowany.\r\nCzy chcesz "
                                   "zalogować się do programu jako inny użytkownik?"),
        MsgButton::No);
    // The code is the same as without the window; what differs is the offer to log in as someone
    // else, which is declined here.
    EXPECT_EQ(login.StartupLogin(user, firm), -9);
    EXPECT_EQ(sessions().size(), 1) << "the other computer's row stays";
}

TEST_F(LoginTest, NetworkFoldersOfTheWorkstationsMustAgree)
{
    fx.inst.addFirm();
    const int janId = fx.inst.addUser({.nazwa = QStringLiteral("Jan Kowalski")});
    // A loaded user, needed for the direct calls of RegisterWorkstation further down, which skip
    // the rest of the login.
    TQvUser jan(&fx.registry, &fx.connect);
    ASSERT_EQ(jan.Load(janId), 1);
    addSession(QStringLiteral("Anna Nowak"), QStringLiteral("INNY"), QStringLiteral("10.0.0.9"),
        QStringLiteral("C:\\QUVOMAX\\NET"));

    // A network path here against a drive path there: the other one is suspect.
    fx.registry.SetModuleEntry(mYD, ekNetFileDir, QStringLiteral("\\\\serwer\\net"));
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("BŁĄD NR YA_0021.\n\r\n\rWykryto brak zgodności wpisów "
                                       "rejestrowych \"NetFileDir\" dla modułu YD\r\npomiędzy tym "
                                       "stanowiskiem a stanowiskiem użytkownika \"Anna Nowak\"\r\n"
                                       "pracującego już na danych modułu.\r\n• \"NetFileDir\" "
                                       "lokalny: \\\\serwer\\net\r\n• \"NetFileDir\" innego "
                                       "użytkownika: C:\\QUVOMAX\\NET\r\nAby uruchomić program, "
                                       "wpisy na wszystkich stanowiskach muszą być jednakowe."
                                       "\r\n\r\nZachodzi podejrzenie, że wpis \"NetFileDir\" na "
                                       "stanowisku użytkownika \"Anna Nowak\""));
        // With a network path on this side there is nothing to take over, so the login reports the
        // difference and ends. The box offers no choice.
        EXPECT_EQ(login.StartupLogin(user, firm), -1);
        // The expected text above ends in the middle of the message, so its ending is checked
        // separately.
        EXPECT_TRUE(messages.shown().first().text.endsWith(
            QStringLiteral("zainstalowany jest program QUVOMAX YD i sprawdzić poprawność wpisów "
                           "rejestrowych.")));
    }
    // The refused start has added no row; Anna's is the only one. The UPDATE without a condition
    // below depends on that.
    EXPECT_EQ(sessions().size(), 1);

    // The reverse offers to take the other workstation's value over.
    fx.registry.SetModuleEntry(mYD, ekNetFileDir, QStringLiteral("D:\\NET"));
    fx.exec(QStringLiteral("UPDATE \"D00011AD\" SET \"NETFILEDIR\" = '\\\\SRV\\NET'"));
    const QString offer = QStringLiteral("• \"NetFileDir\" lokalny: D:\\NET\r\n• \"NetFileDir\" "
                                         "innego użytkownika: \\\\SRV\\NET\r\nAby uruchomić "
                                         "program, wpisy na wszystkich stanowiskach muszą być "
                                         "jednakowe.\r\n\r\nCzy chcesz przejąć ustawienia "
                                         "rejestrowe innego użytkownika i uruchomić program?");
    {
        test::MessageResponder messages;
        messages.expect(offer, MsgButton::No);
        // Declining gives -16 and leaves the registry entry as it was, which is why the same offer
        // can be expected again in the second call.
        EXPECT_EQ(login.RegisterWorkstation(mYD, jan), -16);
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Ostrzeżenie"));
    }
    test::MessageResponder messages;
    messages.expect(offer, MsgButton::Yes);
    // Accepting writes the other value to the registry first and then registers the session, so
    // the new row already carries the shared folder.
    EXPECT_EQ(login.RegisterWorkstation(mYD, jan), 1);
    EXPECT_EQ(fx.registry.ModuleEntry(mYD, ekNetFileDir), QStringLiteral("\\\\SRV\\NET"));
    // Reads the stored entry past the registry object, to show that the new value was saved and is
    // not just held in memory.
    EXPECT_EQ(AdminFixture::readMachine(QStringLiteral("\\YD"), QStringLiteral("NetFileDir")),
        QStringLiteral("\\\\SRV\\NET"));
    for (const QVariantMap& row : sessions())
        EXPECT_EQ(
            row.value(QStringLiteral("NETFILEDIR")).toString(), QStringLiteral("\\\\SRV\\NET"))
            << row.value(QStringLiteral("USERNAME")).toString().toStdString();
    EXPECT_EQ(sessions().size(), 2);
}

TEST_F(LoginTest, AVanishedOrEmptyLastFirmLeadsToTheChoice)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser();
    fx.inst.grantRights(userId, firmId);
    // Two kinds of useless last choice. An ID that matches no firm is reported and then leads to
    // the list; an empty field leads there without a word.
    for (const bool vanished : {true, false}) {
        // The start of the previous pass has saved a good choice, which would hide the one under
        // test.
        fx.exec(QStringLiteral("DELETE FROM \"D00012AD\""));
        fx.exec(QStringLiteral("INSERT INTO \"D00012AD\" (\"MODULID\", \"UZYTKOWNIKID\", "
                               "\"LASTFIRMAID\") VALUES (5, :u, :f)"),
            {{QStringLiteral("u"), userId},
                {QStringLiteral("f"), vanished ? QVariant(999) : QVariant()}});
        test::MessageResponder messages;
        if (vanished)
            messages.expect(
                QStringLiteral("BŁĄD NR YA_0080.\n\r\n\rNie znaleziono definicji firmy."));
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Firma testowa 1"));
        EXPECT_EQ(login.StartupLogin(user, firm), 1);
        // The firm chosen in the list replaces the useless one, so the next start would not ask
        // again.
        EXPECT_EQ(lastChoice(userId).value(QStringLiteral("LASTFIRMAID")).toInt(), firmId);
        login.Logout(mYD, user, firm, false, false);
    }
}

TEST_F(LoginTest, TheLastFirmWithoutRightsIsForgotten)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser();
    fx.inst.grantRights(userId, firmId);
    {
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Firma testowa 1"));
        ASSERT_EQ(login.StartupLogin(user, firm), 1);
        login.Logout(mYD, user, firm, false, false);
    }
    // Takes the rights away after the firm has been remembered, so the last choice points to a
    // firm that exists but is closed to the user.
    fx.inst.admin().setUserRights(userId, mYD, firmId, std::nullopt);
    // A second firm with rights keeps a choice open. With no firm left, the login would ask about
    // the administration program instead, as WithoutAFirmTheAdministrationProgramTakesOver shows.
    fx.inst.grantRights(userId, fx.inst.addFirm({.nazwaPelna = QStringLiteral("Druga")}));

    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Brak uprawnień do operowania na danych firmy:\r\n\"Firma testowa "
                       "1\".\r\n\r\nCzy chcesz wybrać inną firmę?"),
        MsgButton::No);
    // An object that no start has filled yet, so its ID shows whether this start assigned the
    // user.
    TQvUser other(&fx.registry, &fx.connect);
    // 2 is neither success nor an error: the user was recognised, but there is no firm to work in.
    // The caller must not take any positive code for a finished login.
    EXPECT_EQ(login.StartupLogin(other, firm), 2);
    EXPECT_TRUE(lastChoice(userId).isEmpty()) << "the last-choice row is deleted";
    EXPECT_EQ(other.ID, userId) << "the user is assigned even so";
    EXPECT_TRUE(sessions().isEmpty()) << "and logged out again";
}

TEST_F(LoginTest, WithoutAFirmTheAdministrationProgramTakesOver)
{
    struct Case {
        bool withFirm;
        QString question;
        QString switches;
    };
    const QList<Case> cases = {
        {false, QStringLiteral("Nie znaleziono firm dostępnych w modułe YD."),
            QStringLiteral("/FIRM")},
        {true, QStringLiteral("Nie znaleziono firm w module YD, do których bieżący"),
            QStringLiteral("/UZK")},
    };
    fx.inst.addUser();
    // The cases share one installation, so their order counts: first no firm at all, then a firm
    // to which the user has no rights. The switch tells the administration program which of the
    // two has to be put right.
    for (const Case& c : cases) {
        if (c.withFirm)
            fx.inst.addFirm();
        // Records the start of a program instead of carrying it out, so no second process runs
        // during the test.
        sys::RecordingProcessStarter starter;
        test::MessageResponder messages;
        messages.expect(c.question, MsgButton::Yes);
        EXPECT_EQ(login.StartupLogin(user, firm), -16);
        ASSERT_EQ(starter.calls().size(), 1u);
        EXPECT_EQ(starter.calls()[0].arguments, QStringList{c.switches});
        EXPECT_EQ(starter.calls()[0].program,
            QDir::toNativeSeparators(fx.root() + QStringLiteral("/BIN/YA/QuvoYA")));
        EXPECT_TRUE(sessions().isEmpty()) << "the session row goes before the hand-over";
    }
}

TEST_F(LoginTest, TheFirmsDataVersionIsChecked)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser();
    fx.inst.grantRights(userId, firmId);
    // A stored last firm spares the dialog, so the starts in the loop need no driver and differ
    // just in the data version.
    fx.exec(QStringLiteral("INSERT INTO \"D00012AD\" (\"MODULID\", \"UZYTKOWNIKID\", "
                           "\"LASTFIRMAID\") VALUES (5, :u, :f)"),
        {{QStringLiteral("u"), userId}, {QStringLiteral("f"), firmId}});
    // The version in the program's file and the one compiled in must agree, or the differences of
    // one built below would not be differences for the login.
    ASSERT_EQ(login.ReadProgramDataVersion(login.ProgramFile), programDataVersion());
    struct Case {
        int version;
        QString warning;
        int code;
    };
    // Older and newer data bring a warning and still let the user in; data without a readable
    // version end the start. The case that drops the table has to be the last, since the others
    // update that table and the checks after the loop count on its absence.
    const QList<Case> cases = {
        {programDataVersion(), QString(), 1},
        {programDataVersion() - 1, QStringLiteral("Otwierana baza danych jest w wersji starszej"),
            1},
        {programDataVersion() + 1, QStringLiteral("Otwierana baza danych jest w wersji nowszej"),
            1},
        {-1,
            QStringLiteral(
                "BŁĄD NR YA_0029.\n\r\n\rWystąpił błąd podczas odczytu wersji bazy danych "
                "modułu YD.\r\nProgram zostanie zamknięty. Proszę sprawdzić konfigurację "
                "systemu Quvomax."),
            -1},
    };
    for (const Case& c : cases) {
        setDataVersion(firmId, c.version);
        test::MessageResponder messages;
        if (!c.warning.isEmpty())
            messages.expect(c.warning);
        EXPECT_EQ(login.StartupLogin(user, firm), c.code) << c.version;
        // Just the two warned starts have this caption; the equal version shows no box at all, and
        // the failed reading shows an error.
        if (c.code == 1 && !c.warning.isEmpty()) {
            EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Ostrzeżenie"));
        }
        // Called after the failed start as well, so each pass begins without a session row.
        login.Logout(mYD, user, firm, false, false);
        EXPECT_TRUE(sessions().isEmpty());
    }
    // Quietly, for a change of firm: a warning instead of the error.
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Wystąpił błąd podczas odczytu wersji bazy danych modułu YD."));
    // The third argument chooses between the error and the warning; the returned -1 is the same in
    // both.
    EXPECT_EQ(login.CheckDbVersion(fx.root(), fx.inst.firmNumber(firmId), false, mYD), -1);
    EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Ostrzeżenie"));
    // A firm folder that does not exist is answered with -1 and no exception. The next test draws
    // the line to a folder whose database is there but ruined.
    EXPECT_EQ(login.ReadDataVersion(mYD, fx.root() + QStringLiteral("/DATA/F09999/YD")), -1);
}

// A folder or an empty file where the firm's database should be is the lost
// data a cut file is: the program is told of damage to that file, never of a
// database without a version.
TEST_F(LoginTest, AFirmDatabaseThatIsAFolderOrEmptyIsDamage)
{
    const QString folder = fx.inst.firmFolder(fx.inst.addFirm());
    const QString file = db::databasePath(folder);
    // The empty file comes first, because the pass with the folder removes the file for good and
    // there would be nothing left to shorten.
    for (const bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "folder" : "empty file");
        ASSERT_TRUE(QFile::resize(file, 0));
        if (asFolder) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkpath(file));
        }
        // Returning at all is the failure here, whatever the value: -1 would make lost data look
        // like a database that has no version.
        try {
            login.ReadDataVersion(mYD, folder);
            ADD_FAILURE() << "the lost database was read as a version";
        } catch (const db::DatabaseError& error) {
            EXPECT_TRUE(error.isDamage());
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Plik bazy danych „%1” jest uszkodzony.").arg(file)))
                << error.message().toStdString();
        }
    }
}

TEST_F(LoginTest, AMissingDataFolderOfTheModuleEndsTheLogin)
{
    // No user and no firm is added, as the start ends at the registry before it looks for either.
    fx.registry.SetModuleEntry(mYD, ekDataPath, QString());
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0001.\n\r\n\rProblem z rejestrem systemu dla modułu "
                                   "YD.\r\nSkontaktuj się z administratorem."));
    EXPECT_EQ(login.StartupLogin(user, firm), -1);
}

TEST_F(LoginTest, QuotesAndStarsInANameDoNotWidenTheSessionFilter)
{
    const int firmId = fx.inst.addFirm();
    // A name chosen to break a filter put together as text: the apostrophe would end a quoted
    // value, and the star could be read as "anything after this" and match the other O'Brien too.
    const int userId = fx.inst.addUser({.nazwa = QStringLiteral("O'Brien *")});
    fx.inst.grantRights(userId, firmId);
    addSession(QStringLiteral("O'Brien (Anna)"), QStringLiteral("INNY"), QStringLiteral("10.0.0.9"),
        netDir());
    test::ModalDriver driver;
    chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    ASSERT_EQ(login.StartupLogin(user, firm), 1);
    for (const QVariantMap& row : sessions()) {
        const bool mine
            = row.value(QStringLiteral("USERNAME")).toString() == QStringLiteral("O'Brien *");
        // The login writes the firm into its own row after the choice. The other row must keep the
        // 0 that addSession gave it.
        EXPECT_EQ(row.value(QStringLiteral("FIRM")).toInt(), mine ? fx.inst.firmNumber(firmId) : 0);
    }
    login.Logout(mYD, user, firm, false, false);
    // Logging out uses the name again, this time to delete. Too wide a match would end the session
    // of the other workstation.
    EXPECT_EQ(sessionUsers(), QStringList{QStringLiteral("O'Brien (Anna)")});
}

// Logs out without a login before: SetUp loads the user and the firm directly and sets the
// reminder's interval, which StartupLogin would otherwise have done. The firm and user are created
// by member initialisers, which run after those of the base, when the fixture is ready.
struct ReminderTest : LoginTest {
    int firmId = fx.inst.addFirm({.nazwaSkrocona = QStringLiteral("Krótka")});
    int userId = fx.inst.addUser();
    void SetUp() override
    {
        ASSERT_EQ(user.Load(userId), 1);
        ASSERT_EQ(firm.ReadFirm(firmId), 1);
        login.ArchiveReminderDays = 7;
    }
    // Records an archive by the firm's number, not its ID. The same table holds the module's start
    // date, stored under ModuleStartFirmNumber.
    void archived(int numer, const QDate& date)
    {
        fx.exec(QStringLiteral("INSERT INTO \"D00001AD\" (\"MODULID\", \"NUMER\", \"ARCHDATE\") "
                               "VALUES (5, :n, :d)"),
            {{QStringLiteral("n"), numer}, {QStringLiteral("d"), date}});
    }
};

TEST_F(ReminderTest, RemindsAfterAWeek)
{
    struct Case {
        QDate archived;
        QTime now;
        int days; // 0: no reminder
    };
    // The age runs from midnight of the archive day to the current time. From 1 March to 8 March,
    // 9:00, it is 7.4 days, so 7 and a reminder; from 2 March it is 6.4 days, so 6 and none. The
    // last case covers 29 February 2024, hence 366.
    const QList<Case> cases = {
        {QDate(2024, 3, 1), QTime(9, 0), 7},
        {QDate(2024, 3, 2), QTime(9, 0), 0},
        // Whole days are rounded: six and a half days and more count as seven.
        {QDate(2024, 3, 2), QTime(13, 0), 7},
        {QDate(2023, 3, 8), QTime(9, 0), 366},
    };
    for (const Case& c : cases) {
        // Each pass needs a single archive date; the row of the pass before would compete with it.
        fx.exec(QStringLiteral("DELETE FROM \"D00001AD\""));
        archived(fx.inst.firmNumber(firmId), c.archived);
        clock.set(QDateTime(Now.date(), c.now));
        // With no box expected, the responder still stands ready, so a reminder shown too early is
        // noticed.
        test::MessageResponder messages;
        if (c.days)
            messages.expect(
                QStringLiteral("UWAGA !!!\r\nDane firmy \"Krótka\" w module YD były po raz "
                               "ostatni archiwizowane\r\nponad %1 dni temu.\r\n\r\nCzy "
                               "chcesz po zakończeniu programu uruchomić moduł "
                               "\"Administrator\"\r\naby dokonać archiwizacji danych?")
                    .arg(c.days),
                MsgButton::No);
        // Answering "No" gives false, the same as no reminder at all: in neither case has the
        // caller anything to start.
        EXPECT_FALSE(login.Logout(mYD, user, firm, true, false))
            << c.archived.toString().toStdString();
        if (c.days) {
            ASSERT_EQ(messages.shown().size(), 1);
            const ui::MessageBoxRequest& box = messages.shown().first();
            EXPECT_EQ(box.caption, QStringLiteral("Przypomnienie"));
            EXPECT_EQ(box.icon, ui::MsgIcon::Information);
            EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
        }
    }
}

TEST_F(ReminderTest, TheAnswerDecidesTheHandOver)
{
    archived(fx.inst.firmNumber(firmId), QDate(2024, 1, 1));
    sys::RecordingProcessStarter starter;
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("archiwizowane"), MsgButton::Yes);
        // The last argument decides who starts the administration program. With false nothing is
        // started, and the returned true hands the task to the caller.
        EXPECT_TRUE(login.Logout(mYD, user, firm, true, false)) << "the caller hands over later";
        EXPECT_TRUE(starter.calls().empty());
    }
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("archiwizowane"), MsgButton::Yes);
        // With true the program is started on the spot and the result is false, so a caller that
        // goes by the result does not start it a second time.
        EXPECT_FALSE(login.Logout(mYD, user, firm, true, true));
        ASSERT_EQ(starter.calls().size(), 1u);
        EXPECT_EQ(starter.calls()[0].arguments, QStringList{QStringLiteral("/ARCH")});
    }
    // No reminder when switched off, not asked for, or without user or firm.
    login.ArchiveReminderDays = 0;
    EXPECT_FALSE(login.Logout(mYD, user, firm, true, true));
    login.ArchiveReminderDays = 7;
    // Each of these calls lacks one condition of the reminder. No responder is alive and the
    // starter's count stays at 1, so neither a question nor a start may come of them.
    EXPECT_FALSE(login.Logout(mYD, user, firm, false, true));
    TQvFirm noFirm(&fx.registry, &fx.connect);
    EXPECT_FALSE(login.Logout(mYD, user, noFirm, true, true));
    EXPECT_EQ(starter.calls().size(), 1u);
}

TEST_F(ReminderTest, ANeverArchivedFirmCountsFromTheModulesStart)
{
    const QString text
        = QStringLiteral("UWAGA !!!\r\nDane firmy \"Krótka\" w module YD nie były jeszcze "
                         "archiwizowane.\r\n\r\nCzy chcesz po zakończeniu programu "
                         "uruchomić moduł \"Administrator\"\r\naby dokonać "
                         "archiwizacji danych?");
    fx.exec(QStringLiteral("DELETE FROM \"D00001AD\""));
    {
        // Without a start date there is nothing to measure from, and the login reminds rather than
        // keeps silent.
        test::MessageResponder messages;
        messages.expect(text, MsgButton::No);
        EXPECT_FALSE(login.Logout(mYD, user, firm, true, false)) << "no start date: reminded";
    }
    // From here the module's start stands in for the missing archive date. Three days lie below
    // the limit of seven.
    archived(ModuleStartFirmNumber, QDate(2024, 3, 5));
    EXPECT_FALSE(login.Logout(mYD, user, firm, true, false)) << "started three days ago";
    // From 1 February to 8 March it is 36 days, so the reminder is due. The table holds just the
    // start row, so the UPDATE needs no condition.
    fx.exec(QStringLiteral("UPDATE \"D00001AD\" SET \"ARCHDATE\" = '2024-02-01'"));
    test::MessageResponder messages;
    messages.expect(text, MsgButton::No);
    EXPECT_FALSE(login.Logout(mYD, user, firm, true, false));
}

TEST_F(ReminderTest, NeedsTheAdministrationModulesRoot)
{
    // The entry belongs to the administration module and not to the module being left. Its absence
    // is reported and the logout goes on to return false.
    fx.registry.SetModuleEntry(mYA, ekRootPath, QString());
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0002.\n\r\n\rProblem z rejestrem systemu dla modułu "
                                   "YA.\r\nSkontaktuj się z administratorem."));
    EXPECT_FALSE(login.Logout(mYD, user, firm, true, false));
}

TEST_F(LoginTest, WorkingPeriodOfTheUser)
{
    const int firmId = fx.inst.addFirm();
    const int userId = fx.inst.addUser();
    fx.inst.grantRights(userId, firmId);
    // Filled with values other than 0, so that the zeros read back later must come from
    // GetLastPeriod.
    WorkPeriod period{2024, 3, 2};
    // Saving changes an existing row and does not create one. A missing row counts as success, so
    // the caller cannot tell from the result that something was stored.
    EXPECT_TRUE(login.SaveLastPeriod(mYD, userId, period)) << "no row: nothing to change";
    EXPECT_TRUE(lastChoice(userId).isEmpty());
    login.GetLastPeriod(mYD, userId, period);
    EXPECT_EQ(period.Rok, 0);
    EXPECT_EQ(period.Miesiac, 0);
    EXPECT_EQ(period.Dzial, 0);
    EXPECT_EQ(login.GetLastYear(mYD, userId), -1);

    test::ModalDriver driver;
    chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    // The login creates the row that the calls above were missing, after which the period can be
    // saved.
    ASSERT_EQ(login.StartupLogin(user, firm), 1);
    EXPECT_EQ(login.GetLastYear(mYD, userId), -1) << "the first choice stores -1";
    EXPECT_TRUE(login.SaveLastPeriod(mYD, userId, {2024, 11, 4}));
    login.GetLastPeriod(mYD, userId, period);
    EXPECT_EQ(period.Rok, 2024);
    EXPECT_EQ(period.Miesiac, 11);
    EXPECT_EQ(period.Dzial, 4);
    EXPECT_EQ(login.GetLastYear(mYD, userId), 2024);
    // The year saved for one module must not appear in another, although the user is the same.
    EXPECT_EQ(login.GetLastYear(mYA, userId), -1) << "per module";
}

// Three firms for three situations: Jan has rights to Alfa and Beta, Anna to Beta, and nobody to
// Gamma. SetUp logs Jan in to Alfa, so each test begins with a running session and a remembered
// firm.
struct TwoUsersTest : LoginTest {
    int first = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Alfa")});
    int second = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Beta")});
    int third = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Gamma")});
    int jan = fx.inst.addUser({.identyfikator = QStringLiteral("JAN"),
        .nazwa = QStringLiteral("Jan"),
        .haslo = QStringLiteral("tajne")});
    int anna = fx.inst.addUser(
        {.identyfikator = QStringLiteral("ANNA"), .nazwa = QStringLiteral("Anna")});
    void SetUp() override
    {
        for (int f : {first, second})
            fx.inst.grantRights(jan, f);
        fx.inst.grantRights(anna, second);
        test::ModalDriver driver;
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("tajne"));
        chooseFirm(driver, QStringLiteral("Alfa"));
        ASSERT_EQ(login.StartupLogin(user, firm), 1);
    }
};

TEST_F(TwoUsersTest, ChangeOfUser)
{
    TQvUser* const before = &user;
    {
        test::ModalDriver driver;
        typeLogin(driver, QStringLiteral("ANNA"), QString());
        chooseFirm(driver, QStringLiteral("Beta"));
        // Anna has no last choice, so the firm is asked for. The change ends Jan's session and
        // begins hers; the row count stays at one.
        EXPECT_TRUE(login.ChangeUser(mYD, user, firm));
    }
    EXPECT_EQ(&user, before);
    EXPECT_EQ(user.Nazwa, QStringLiteral("Anna"));
    EXPECT_EQ(firm.ID, second);
    EXPECT_EQ(sessionUsers(), QStringList{QStringLiteral("Anna")});

    // A cancelled change quietly brings Anna back, with her session row.
    {
        test::ModalDriver driver;
        driver.expect<TfrmLogin>([](TfrmLogin& form) { form.btnAnuluj->click(); });
        // The old session is given up before the new user is known, so cancelling has to restore
        // the user, the firm and the session row. No message is queued, as the user ended the
        // change himself.
        EXPECT_FALSE(login.ChangeUser(mYD, user, firm));
    }
    EXPECT_EQ(user.Nazwa, QStringLiteral("Anna"));
    EXPECT_EQ(firm.ID, second);
    EXPECT_EQ(sessionUsers(), QStringList{QStringLiteral("Anna")});

    // A failed one says so.
    test::ModalDriver driver;
    typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("zle"));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Podane hasło jest nieprawidłowe."), MsgButton::No);
    // Comes after the question about the password: first the reason is shown, then the return to
    // the previous user is announced.
    messages.expect(
        QStringLiteral("Próba zmiany aktywnego użytkownika nie powiodła się.\r\nNastąpi "
                       "przywrócenie poprzedniego użytkownika."));
    EXPECT_FALSE(login.ChangeUser(mYD, user, firm));
    EXPECT_EQ(user.Nazwa, QStringLiteral("Anna"));
    EXPECT_EQ(sessionUsers(), QStringList{QStringLiteral("Anna")});
}

TEST_F(TwoUsersTest, ChangeOfFirm)
{
    const int alfaNumber = fx.inst.firmNumber(first);
    {
        test::ModalDriver driver;
        driver.expect<TfrmBrFirm>([](TfrmBrFirm& form) {
            EXPECT_EQ(
                form.srcFirma->dataset()->fieldByName(QStringLiteral("NAZWAPELNA")).asString(),
                QStringLiteral("Alfa"))
                << "opens on the current firm";
            form.btnAnuluj->click();
        });
        // Cancelling leaves the current firm untouched and gives false.
        EXPECT_FALSE(login.SelectFirm(mYD, user, firm, true, true));
        EXPECT_EQ(firm.ID, first);
    }
    {
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Alfa"));
        // Choosing the firm that is already open counts as a choice and gives true, so the result
        // does not say whether the firm has changed.
        EXPECT_TRUE(login.SelectFirm(mYD, user, firm, true, true));
        EXPECT_EQ(firm.ID, first);
    }
    {
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Beta"));
        EXPECT_TRUE(login.SelectFirm(mYD, user, firm, true, true));
    }
    EXPECT_EQ(firm.ID, second);
    // A change of firm has to take the user's rights along, since they are held for one firm at a
    // time, and to store the new last choice.
    EXPECT_EQ(user.RightsFirmId, second);
    EXPECT_EQ(lastChoice(jan).value(QStringLiteral("LASTFIRMAID")).toInt(), second);
    EXPECT_EQ(sessions().first().value(QStringLiteral("FIRM")).toInt(), alfaNumber)
        << "the session row keeps the firm of the login";

    // A firm of the module without the user's rights, and no other wanted.
    test::ModalDriver driver;
    chooseFirm(driver, QStringLiteral("Gamma"));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("\"Gamma\"."), MsgButton::No);
    messages.expect(QStringLiteral("Próba zmiany firmy nie powiodła się.\r\nNastąpi powrót do "
                                   "poprzednio wybranej firmy."));
    // The list opened here contains Gamma although Jan has no rights to it, so the refusal comes
    // after the choice. Both the firm and the rights must then be back at Beta, or he would work
    // on one firm with the rights of another.
    EXPECT_FALSE(login.SelectFirm(mYD, user, firm, false, true));
    EXPECT_EQ(firm.ID, second);
    EXPECT_EQ(user.RightsFirmId, second);
    EXPECT_TRUE(user.HasModuleRights);
}

// Runs the administration program's command line as an administrator would,
// with his password in its environment and `input` on its standard input;
// returns its exit code and error output.
std::pair<int, QString> runAdministrator(
    const QStringList& arguments, const QString& adminPassword, const QByteArray& input)
{
    // Local to the call: if one of the waits below runs out, the destructor of QProcess ends the
    // process, so none is left behind.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUVO_ADMIN_PASSWORD"), adminPassword);
    process.setProcessEnvironment(env);
    process.start(
        QString::fromUtf8(QUVOYA_PROGRAM), QStringList{QStringLiteral("--cli")} + arguments);
    // Both failures of the process itself are given as -1 with a short text, so a caller that
    // expects 0 prints the cause in place of error output.
    if (!process.waitForStarted(10000))
        return {-1, QStringLiteral("not started")};
    process.write(input);
    // Marks the end of the input. A program that reads until the end would otherwise wait until
    // the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return {-1, QStringLiteral("not finished")};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(LoginTest, APasswordIsTypedAsTheAdministrationProgramStoredIt)
{
    const int firmId = fx.inst.addFirm();
    fx.inst.addUser({.identyfikator = QStringLiteral("SZEF"),
        .nazwa = QStringLiteral("Szef"),
        .haslo = QStringLiteral("szef-1"),
        .admin = true});
    // Builds a password of exactly the longest length: "Żółw-0 ", "Żółw-7 ", "Żółw-14 " and so on,
    // then cut. The growing numbers keep the pieces different, and the Polish letters take two
    // bytes each in UTF-8, so a limit counted in bytes would show up as well.
    QString longest;
    while (longest.size() < UserPasswordMaxLength)
        longest += QStringLiteral("Żółw-%1 ").arg(longest.size());
    longest.truncate(UserPasswordMaxLength);
    struct Case {
        QString login;
        QString password;
        // What a login that cut or trimmed the field would have compared.
        QString altered;
    };
    // Each password comes with the form it would take if the field were cut to eight characters or
    // trimmed. A single space is the extreme: trimmed, it would be no password at all.
    const QList<Case> cases = {
        {QStringLiteral("DLUGIE"), longest, longest.left(8)},
        {QStringLiteral("SPACJE"), QStringLiteral("  tajne hasło "), QStringLiteral("tajne hasło")},
        {QStringLiteral("SPACJA"), QStringLiteral(" "), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        // The user is created by the real administration program, so its way of storing a password
        // is tested together with this login's way of comparing it. The line end closes the
        // password on standard input and is not part of it.
        const auto [code, err] = runAdministrator(
            {QStringLiteral("add-user"), QStringLiteral("--root"), fx.root(),
                QStringLiteral("--admin-login=SZEF"), QStringLiteral("--login"), c.login,
                QStringLiteral("--name"), c.login.toLower(), QStringLiteral("--password-stdin"),
                QStringLiteral("--firm"), QString::number(fx.inst.firmNumber(firmId))},
            QStringLiteral("szef-1"), (c.password + u'\n').toUtf8());
        ASSERT_EQ(code, 0) << err.toStdString();
        {
            test::ModalDriver driver;
            typeLogin(driver, c.login, c.altered);
            test::MessageResponder messages;
            messages.expect(QStringLiteral("Podane hasło jest nieprawidłowe."), MsgButton::No);
            // The altered form must fail before the true one is tried. A pair of programs that
            // both cut the password would pass the second login but not this one.
            EXPECT_EQ(login.StartupLogin(user, firm), -5);
        }
        test::ModalDriver driver;
        typeLogin(driver, c.login, c.password);
        chooseFirm(driver, QStringLiteral("Firma testowa 1"));
        ASSERT_EQ(login.StartupLogin(user, firm), 1);
        EXPECT_EQ(user.Identyfikator, c.login);
        login.Logout(mYD, user, firm, false, false);
    }
}

// A damaged administration database is raised to the program's handler, which
// offers the repair; none of the login's steps may read it as "no row". The
// database is damaged with no connection open, as the damage helpers need.
TEST(LoginDamage, ADamagedAdministrationDatabaseIsRaised)
{
    // The flag in each case says where the exception has to come from: a broken header stops the
    // opening, while a broken index lets it pass and shows up when StartupLogin reads the table.
    struct Case {
        const char* what;
        std::function<void(const QString& databaseFile)> damage;
        // Whether the damage already keeps the connection from opening.
        bool atOpen;
    };
    const Case cases[] = {
        {"header", [](const QString& file) { test::damageDatabaseHeader(file); }, true},
        {"workstation sessions",
            [](const QString& file) {
                test::damageIndexEntries(file, QStringLiteral("D00011AD$primary"));
            },
            false},
        {"last choices",
            [](const QString& file) {
                test::damageIndexEntries(file, QStringLiteral("D00012AD$primary"));
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::FixedClock clock{Now};
        // Puts the global flag back after each pass, so a change made during the start does not
        // reach later tests.
        const QScopedValueRollback<bool> stopStartup(StopStartup);
        test::TempDir dir;
        test::TempRegistry registryFolder;
        const QString root = dir.file(QStringLiteral("quvomax"));
        standin::createInstallation(root);
        const standin::InstallationPaths paths(root);
        {
            // The store lives in a block of its own, so its connection is closed before the
            // database is damaged.
            standin::AdminStore store(root);
            store.setPasswordIterations(64);
            const int firmId = store.addFirm({.numer = 1, .nazwaPelna = QStringLiteral("Alfa")});
            const int userId = store.addUser(
                {.identyfikator = QStringLiteral("JAN"), .nazwa = QStringLiteral("Jan")});
            store.setUserRights(userId, standin::moduleYD, firmId, Rights::all());
            // Gives the session table entries that can be damaged and that the login has to read.
            // They hold no lock and name the right network folder, so a login that overlooked the
            // damage would not be stopped here for another reason.
            for (const QString& other : {QStringLiteral("Ewa"), QStringLiteral("Olga")})
                store.session().execSql(
                    QStringLiteral("INSERT INTO \"D00011AD\" (\"MODUL\", \"USERNAME\", "
                                   "\"NETFILEDIR\", \"LOCKMODUL\") VALUES ('YD', :n, :d, 0)"),
                    {{QStringLiteral("n"), other},
                        {QStringLiteral("d"), QDir::toNativeSeparators(paths.netDir())}});
            // The row that the login looks up for the last firm. Without it the index of last
            // choices would have no entry for this user.
            store.session().execSql(
                QStringLiteral("INSERT INTO \"D00012AD\" (\"MODULID\", \"UZYTKOWNIKID\", "
                               "\"LASTFIRMAID\", \"LASTROK\") VALUES (5, :u, :f, -1)"),
                {{QStringLiteral("u"), userId}, {QStringLiteral("f"), firmId}});
        }
        c.damage(db::databasePath(paths.adminData()));

        TQvRegistry registry;
        ASSERT_TRUE(registry.CheckRegistry());
        TYAConnect connect(&registry);
        try {
            ASSERT_TRUE(connect.Open(
                QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
            // Reached once the connection is open, which the case with the broken header must not
            // allow.
            EXPECT_FALSE(c.atOpen) << "the damage was reported as a missing database";
            TQvLogin login(&registry, &connect);
            TQvUser user(&registry, &connect);
            TQvFirm firm(&registry, &connect);
            // The result is ignored: any return at all, with whatever code, means that the damage
            // was taken for missing rows.
            login.StartupLogin(user, firm);
            ADD_FAILURE() << "the damage was read as data";
        } catch (const db::DatabaseError& error) {
            EXPECT_TRUE(error.isDamage()) << error.message().toStdString();
        }
    }
}

// The countdown takes room of its own in a window shown before, as the login
// shows it first for the identifier and password: the boxes keep their
// height while it runs, and keep it once it is over.
TEST(LoginWindow, TheCountdownLeavesTheBoxesTheirHeight)
{
    const sys::FixedClock clock(Now);
    // One form for all three showings, as in a login. A new window for each would not show whether
    // the layout adapts after it has been on screen.
    TfrmLogin form;
    // A box squeezed by the layout is lower than its own size hint. The check runs during the
    // countdown and after it.
    const auto boxesWhole = [](TfrmLogin& f, const char* when) {
        for (const QWidget* box : {f.edtIdentyfikator, f.edtHaslo})
            EXPECT_GE(box->height(), box->sizeHint().height())
                << when << ": " << box->objectName().toStdString();
    };
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& f) {
        // The window stays up while it is typed in, its events running.
        QTest::qWait(100);
        f.edtIdentyfikator->setText(QStringLiteral("JAN"));
        f.edtHaslo->setText(QStringLiteral("zle"));
        f.btnOK->click();
    });
    ASSERT_EQ(form.showModal(), ui::ModalResult::OK);
    // The login's work between the two lets the hidden window's events run.
    QCoreApplication::processEvents();
    driver.expect<TfrmLogin>([&](TfrmLogin& f) {
        EXPECT_TRUE(f.lblCzekaj->isVisible());
        boxesWhole(f, "counting down");
        EXPECT_FALSE(f.lblCzekaj->geometry().intersects(f.edtHaslo->geometry()));
        f.btnAnuluj->click();
    });
    // The fixed clock does not move, so the countdown cannot end by itself and the window stays up
    // until the handler cancels it, which gives false.
    EXPECT_FALSE(form.WaitBeforeCheck(std::chrono::seconds(5)));
    QCoreApplication::processEvents();
    driver.expect<TfrmLogin>([&](TfrmLogin& f) {
        EXPECT_FALSE(f.lblCzekaj->isVisible());
        boxesWhole(f, "after the wait");
        // The window has to shrink again to what its contents need; height kept from the countdown
        // would leave a gap.
        EXPECT_EQ(f.height(), f.sizeHint().height()) << "no room left of the countdown";
        f.btnAnuluj->click();
    });
    form.showModal();
}

} // namespace
