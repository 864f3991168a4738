/*
 * Checks the administrator's part of the program through its own entry points: command-line
 * switches, rights texts, tax and statistical number checks, and the dialogs and login window. The
 * dialog tests set widgets and click buttons on a fresh test installation, then read the result
 * back from the store, so what counts is the saved row and not the screen. Modal windows and
 * message boxes are answered by handlers that must be queued before the click or call that opens
 * them. The login tests also depend on a clock that moves only when set, and on a count of failed
 * tries kept in the installation's folder between logins.
 */
#include "tests/fixture/installation.h"

#include "admin/frmlogin.h"
#include "admin/loginbackoff.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/passwordhash.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/adminlogin.h"
#include "standins/admin/firmdialog.h"
#include "standins/admin/rightsdialog.h"
#include "standins/admin/switches.h"
#include "standins/admin/userdialog.h"
#include "tests/support/savefailure.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

using standin::AdminAction;

TEST(Switches, EveryHandOverSwitchHasItsAction)
{
    // Hand-over switches come as an action plus a module, while the longer ones stand alone, and
    // no arguments at all means the launcher. The pair "/u" "/yd" shows that letter case does not
    // matter.
    const struct {
        QStringList arguments;
        AdminAction action;
    } cases[] = {
        {{}, AdminAction::Launcher},
        {{QStringLiteral("/F"), QStringLiteral("/YD")}, AdminAction::NewFirm},
        {{QStringLiteral("/R"), QStringLiteral("/YD")}, AdminAction::RebuildIndexes},
        {{QStringLiteral("/u"), QStringLiteral("/yd")}, AdminAction::Users},
        {{QStringLiteral("/A"), QStringLiteral("/YD")}, AdminAction::Archive},
        {{QStringLiteral("/FIRM")}, AdminAction::FirmStructure},
        {{QStringLiteral("/UZK")}, AdminAction::Rights},
        {{QStringLiteral("/UPGR_YA")}, AdminAction::Upgrade},
        {{QStringLiteral("/ARCH")}, AdminAction::ArchiveNow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::parseSwitches(c.arguments).action, c.action)
            << qPrintable(c.arguments.join(u' '));
    // The second switch ends up as a module number, so "/YD" must give 5 and not merely be
    // accepted.
    EXPECT_EQ(standin::parseSwitches({QStringLiteral("/F"), QStringLiteral("/YD")}).module, 5);
    // Four ways to be refused: a module without an action, a module after a switch that takes
    // none, a module that is not known, and an action without its slash.
    for (const QStringList& bad : {QStringList{QStringLiteral("/YD")},
             QStringList{QStringLiteral("/FIRM"), QStringLiteral("/YD")},
             QStringList{QStringLiteral("/F"), QStringLiteral("/YX")},
             QStringList{QStringLiteral("F")}})
        EXPECT_THROW(standin::parseSwitches(bad), standin::AdminError)
            << qPrintable(bad.join(u' '));
}

TEST(Rights, ParsesScriptTexts)
{
    using standin::Rights;
    EXPECT_EQ(Rights::parse(QStringLiteral("all")), Rights::all());
    EXPECT_TRUE(Rights::parse(QStringLiteral("none")).isEmpty());
    // A range includes both ends, so "21-24" gives 21, 22, 23 and 24, and the blank after a comma
    // is ignored. 255 is the highest position.
    EXPECT_EQ(Rights::parse(QStringLiteral("21-24, 61,255")).positions(),
        (QList<int>{21, 22, 23, 24, 61, 255}));
    // Text such as "0011" is read as a mask and not as a number: the character's place, counted
    // from 1, is the position, so the ones in places 3 and 4 grant 3 and 4.
    EXPECT_EQ(Rights::parse(QStringLiteral("0011")).positions(), (QList<int>{3, 4}));
    // A short mask is filled up, so the text form has 255 characters however few were given.
    EXPECT_EQ(Rights::parse(QStringLiteral("0011")).toString().size(), 255);
    // Refused in turn: a position below 1, one above 255, a range running backwards, a range with
    // three ends, a word that is neither "all" nor "none", and an empty item between commas.
    for (const char* bad : {"0", "256", "24-21", "1-2-3", "abc", "21,,22"})
        EXPECT_THROW(Rights::parse(QString::fromLatin1(bad)), standin::AdminError) << bad;
    // The strict reader takes a mask only: one character more than the 255 positions is an error
    // and is not cut off, and so is any character other than 0 and 1.
    EXPECT_THROW(Rights::fromString(QString(256, u'1')), standin::AdminError);
    EXPECT_THROW(Rights::fromString(QStringLiteral("01x")), standin::AdminError);
}

TEST(Validation, NipAndRegonCheckDigits)
{
    // The weighted sum of the first nine digits is 6+10+21+8+15+24+15+12+7 = 118, and 118 mod 11 =
    // 8, the last digit. Dashes do not take part.
    EXPECT_TRUE(standin::isValidNip(QStringLiteral("123-456-32-18")));
    EXPECT_TRUE(standin::isValidNip(QStringLiteral("1234563218")));
    EXPECT_FALSE(standin::isValidNip(QStringLiteral("1234563219")));
    // Nine digits are too few, and in the next value a small letter "l" stands where the 1 should
    // be, which must not pass as a digit.
    EXPECT_FALSE(standin::isValidNip(QStringLiteral("123456321")));
    EXPECT_FALSE(standin::isValidNip(QStringLiteral("12345632l8")));
    // The short form sums to 8+18+6+12+20+30+42+56 = 192, and 192 mod 11 = 5, its ninth digit.
    EXPECT_TRUE(standin::isValidRegon(QStringLiteral("123456785")));
    EXPECT_FALSE(standin::isValidRegon(QStringLiteral("123456786")));
    // The long form has a check digit of its own over the first thirteen digits: the sum is 260,
    // and 260 mod 11 = 7. Its first nine digits are the valid short number above.
    EXPECT_TRUE(standin::isValidRegon(QStringLiteral("12345678512347")));
    EXPECT_FALSE(standin::isValidRegon(QStringLiteral("12345678512348")));
}

TEST(Windows, FirmDialogCreatesTheFirmOrSaysWhy)
{
    test::Installation inst;
    standin::FirmDialog dialog(inst.admin());
    // With no firms yet the dialog proposes number 1. The user may still choose another, as the 4
    // set below shows.
    EXPECT_EQ(dialog.edtNumer->value(), 1);
    EXPECT_EQ(dialog.edit(QStringLiteral("NazwaPelna"))->maxLength(), 120);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Należy podać pełną nazwę firmy."));
        dialog.btnOK->click();
    }
    // Rejected is also the result of a dialog that was never closed, so the empty firm list is
    // checked as well to prove that nothing was written.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(inst.admin().firms().isEmpty());

    dialog.edtNumer->setValue(4);
    dialog.edit(QStringLiteral("NazwaPelna"))->setText(QStringLiteral("Hurtownia Ślązak"));
    dialog.edit(QStringLiteral("REGON"))->setText(QStringLiteral("123456785"));
    dialog.edit(QStringLiteral("USNazwa"))->setText(QStringLiteral("Urząd Skarbowy w Opolu"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Utworzono firmę nr 4"));
        dialog.btnOK->click();
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The firm is looked up by the id the dialog reports, which is separate from the number 4 the
    // user typed.
    const auto firm = inst.admin().firmById(dialog.createdFirmId());
    ASSERT_TRUE(firm);
    EXPECT_EQ(firm->numer, 4);
    EXPECT_EQ(firm->nazwaPelna, QStringLiteral("Hurtownia Ślązak"));
    EXPECT_TRUE(QFileInfo(inst.paths().firmFolder(4)).isDir());
    // A new firm rounds taxes to whole złoty unless the user chose otherwise.
    EXPECT_EQ(inst.admin().firmData(firm->id)->podatkiTyp, 1);

    // The same dialog edits the firm's data: filled from the row, the number fixed.
    standin::FirmDialog edit(inst.admin(), firm->id);
    EXPECT_FALSE(edit.edtNumer->isEnabled());
    EXPECT_EQ(edit.edtNumer->value(), 4);
    EXPECT_EQ(edit.edit(QStringLiteral("REGON"))->text(), QStringLiteral("123456785"));
    EXPECT_EQ(edit.cbxPodatkiTyp->currentData().toInt(), 1);
    // The last digit is 9 where the sum calls for 8, so saving must stop at the check digit and
    // leave the dialog open to correction.
    edit.edit(QStringLiteral("NIP"))->setText(QStringLiteral("1234563219"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Niepoprawny NIP"));
        edit.btnOK->click();
    }
    EXPECT_EQ(edit.result(), QDialog::Rejected);
    edit.edit(QStringLiteral("NIP"))->setText(QStringLiteral("123-456-32-18"));
    edit.edit(QStringLiteral("BankRachunek"))
        ->setText(QStringLiteral("02 1111 2222 0000 0000 0000 0001"));
    // The entry is found by the value it carries, not by its place in the list, because that value
    // is what is compared with the saved row.
    edit.cbxPodatkiTyp->setCurrentIndex(edit.cbxPodatkiTyp->findData(0));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Zapisano dane firmy nr 4"));
        edit.btnOK->click();
    }
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    const auto saved = inst.admin().firmData(firm->id);
    // The number is stored as typed, dashes included. Code that compares such numbers cannot count
    // on bare digits.
    EXPECT_EQ(saved->nip, QStringLiteral("123-456-32-18"));
    EXPECT_EQ(saved->bankRachunek, QStringLiteral("02 1111 2222 0000 0000 0000 0001"));
    // This field was filled in at creation and not touched in the edit, so it shows that saving
    // writes back the loaded values and does not blank them.
    EXPECT_EQ(saved->usNazwa, QStringLiteral("Urząd Skarbowy w Opolu"));
    EXPECT_EQ(saved->podatkiTyp, 0);
}

TEST(Windows, UserAndRightsDialogsWriteTheirRows)
{
    test::Installation inst;
    // The firm and the group must exist before the dialogs are built, since the group list and the
    // firm choice are read from the store. Being the only ones, they are the first entries.
    const int firm = inst.addFirm();
    const int group = inst.addGroup({.nazwa = QStringLiteral("Płace")});

    standin::UserDialog add(inst.admin(), 0);
    add.edtIdentyfikator->setText(QStringLiteral("OLA"));
    add.edtNazwa->setText(QStringLiteral("Aleksandra Wiśniewska"));
    add.edtHaslo->setText(QStringLiteral("abc"));
    add.edtHaslo2->setText(QStringLiteral("abd"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Hasło i jego powtórzenie różnią się."));
        add.btnOK->click();
    }
    EXPECT_TRUE(inst.admin().users().isEmpty());
    // Only the repetition is corrected. The same dialog object can be submitted again after a
    // refusal, keeping what was typed.
    add.edtHaslo2->setText(QStringLiteral("abc"));
    add.lstGrupy->item(0)->setCheckState(Qt::Checked);
    add.btnOK->click();
    const auto ola = inst.admin().userById(add.userId());
    ASSERT_TRUE(ola);
    EXPECT_EQ(ola->groups, QList<int>{group});
    EXPECT_TRUE(inst.admin().checkPassword(ola->id, QStringLiteral("abc")));

    // Editing without "Zmień hasło" keeps the password.
    standin::UserDialog edit(inst.admin(), ola->id);
    edit.edtNazwa->setText(QStringLiteral("Ola Wiśniewska"));
    edit.btnOK->click();
    EXPECT_EQ(inst.admin().userById(ola->id)->nazwa, QStringLiteral("Ola Wiśniewska"));
    EXPECT_TRUE(inst.admin().checkPassword(ola->id, QStringLiteral("abc")));

    standin::RightsDialog rights(inst.admin(), standin::RightsDialog::Subject::User, ola->id);
    EXPECT_EQ(rights.cmbFirma->currentData().toInt(), firm);
    // A user without rights for the firm starts with access off, so access has to be switched on
    // along with the positions.
    EXPECT_FALSE(rights.chkDostep->isChecked());
    rights.chkDostep->setChecked(true);
    rights.chkPozycje.value(24)->setChecked(true);
    rights.chkPozycje.value(64)->setChecked(true);
    rights.btnZapisz->click();
    // Read while the window is still open: the save button writes at once, and exactly the two
    // ticked positions are stored.
    EXPECT_EQ(inst.admin().userRights(ola->id, standin::moduleYD, firm)->positions(),
        (QList<int>{24, 64}));
    // All 255 positions are ticked and one is taken away, which leaves 254. The save button is not
    // clicked this time, so the result shows that closing the window stores the changes too.
    rights.btnWszystkie->click();
    rights.chkPozycje.value(23)->setChecked(false);
    rights.btnZamknij->click();
    const auto all = inst.admin().userRights(ola->id, standin::moduleYD, firm);
    EXPECT_FALSE(all->has(23));
    EXPECT_EQ(all->positions().size(), 254);
    EXPECT_EQ(rights.result(), QDialog::Accepted);
}

namespace {

// The administrator SZEF, password "szef-1", whom the login tests log in as.
void addAdministrator(test::Installation& inst)
{
    inst.addUser({.identyfikator = QStringLiteral("SZEF"),
        .nazwa = QStringLiteral("Szef"),
        .haslo = QStringLiteral("szef-1"),
        .admin = true,
        .modules = {standin::moduleYA, standin::moduleYD}});
}

} // namespace

// The windows change users, rights and firms: whoever starts the program gets
// them only as an administrator, three tries a start, and wrong tries beyond
// three wait longer each, across starts.
TEST(Windows, OnlyAnAdministratorGetsPastTheLogin)
{
    test::Installation inst;
    addAdministrator(inst);
    inst.addUser({.identyfikator = QStringLiteral("JAN"),
        .nazwa = QStringLiteral("Jan"),
        .haslo = QStringLiteral("jan-1")});
    // The window's waits run on the event loop: nothing sleeps.
    const ScopedLoginWait noSleeping([](std::chrono::milliseconds time) {
        ADD_FAILURE() << "the login slept " << time.count() << " ms";
    });
    sys::FixedClock clock(QDateTime(QDate(2019, 3, 4), QTime(8, 0)));
    const auto typeLogin = [](test::ModalDriver& driver, const QString& id, const QString& pw) {
        // Everything is captured by value because the handler runs later, when the login window
        // opens, after the strings passed to this helper may be gone.
        driver.expect<TfrmLogin>([=](TfrmLogin& form) {
            EXPECT_EQ(form.lblModul->text(), QStringLiteral("QUVOMAX – Administrator"));
            form.edtIdentyfikator->setText(id);
            form.edtHaslo->setText(pw);
            form.btnOK->click();
        });
    };
    const QString wrong = QStringLiteral("Nieprawidłowy identyfikator lub hasło administratora.");
    {
        test::ModalDriver driver;
        // The identifier is typed in small letters though it is stored as SZEF, so the login must
        // not depend on case.
        typeLogin(driver, QStringLiteral("szef"), QStringLiteral("szef-1"));
        EXPECT_TRUE(standin::loginAdministratorWindow(inst.admin()));
    }
    {
        test::ModalDriver driver;
        // The password is right, so the refusal comes from the missing administrator mark alone.
        typeLogin(driver, QStringLiteral("JAN"), QStringLiteral("jan-1"));
        test::MessageResponder messages;
        messages.expect(QStringLiteral("„JAN” nie jest administratorem"));
        EXPECT_FALSE(standin::loginAdministratorWindow(inst.admin()));
    }
    {
        test::ModalDriver driver;
        driver.expect<TfrmLogin>([](TfrmLogin& form) { form.btnAnuluj->click(); });
        EXPECT_FALSE(standin::loginAdministratorWindow(inst.admin()));
    }
    {
        test::ModalDriver driver;
        test::MessageResponder messages;
        // Each failed try needs its own window and its own message, queued in the order they will
        // appear. The third failure also brings the message that ends the login, and no fourth
        // window may open.
        for (int i = 0; i < 3; ++i) {
            typeLogin(driver, QStringLiteral("SZEF"), QStringLiteral("szef-2"));
            messages.expect(wrong);
        }
        messages.expect(QStringLiteral("Przekroczono dopuszczalną liczbę prób"));
        EXPECT_FALSE(standin::loginAdministratorWindow(inst.admin()));
        EXPECT_EQ(driver.shown().size(), 3);
    }
    // The wait is shown in the window, counting down, with "Anuluj" ready.
    const auto sitOutTheWait = [&](test::ModalDriver& driver, int seconds) {
        driver.expect<TfrmLogin>([&clock, seconds](TfrmLogin& form) {
            EXPECT_EQ(form.lblCzekaj->text(),
                QStringLiteral(
                    "Po nieudanych próbach logowania\nhasło zostanie sprawdzone za %1 s.")
                    .arg(seconds));
            EXPECT_FALSE(form.btnOK->isEnabled());
            EXPECT_TRUE(form.btnAnuluj->isEnabled());
            // The clock is moved to the end of the wait and the timer's handler called by hand, so
            // the wait ends without real time passing.
            clock.set(sys::now().addSecs(seconds));
            form.tmrCzekajTimer();
        });
    };
    {
        test::ModalDriver driver;
        test::MessageResponder messages;
        typeLogin(driver, QStringLiteral("SZEF"), QStringLiteral("szef-3"));
        // Three failures are already on record from the login before, so the fourth try waits 1
        // second. It fails as well, and the fifth waits 2 seconds although its password is right.
        sitOutTheWait(driver, 1);
        messages.expect(wrong);
        typeLogin(driver, QStringLiteral("SZEF"), QStringLiteral("szef-1"));
        sitOutTheWait(driver, 2);
        EXPECT_TRUE(standin::loginAdministratorWindow(inst.admin()));
    }
    {
        // "Anuluj" in the wait ends the login, the try counted.
        test::ModalDriver driver;
        // Beginning a try counts it as failed in advance, and only a success clears the count. The
        // login above left it at 0, so these four and the cancelled one make 5. A new object each
        // time shows that the count lives in the folder and not in memory.
        for (int i = 0; i < 4; ++i)
            LoginBackoff(inst.paths().adminData()).beginTry(QStringLiteral("SZEF"));
        typeLogin(driver, QStringLiteral("SZEF"), QStringLiteral("szef-1"));
        driver.expect<TfrmLogin>([](TfrmLogin& form) { form.btnAnuluj->click(); });
        EXPECT_FALSE(standin::loginAdministratorWindow(inst.admin()));
        EXPECT_EQ(LoginBackoff(inst.paths().adminData()).failures(QStringLiteral("SZEF")), 5);
        LoginBackoff(inst.paths().adminData()).recordSuccess(QStringLiteral("SZEF"));
    }
    EXPECT_EQ(LoginBackoff(inst.paths().adminData()).failures(QStringLiteral("SZEF")), 0);
}

// A try whose count cannot be kept is refused before its password is checked:
// the right password and a wrong one get the same refusal, on the command
// line and in the window.
TEST(Windows, ATryThatCannotBeCountedIsRefusedUnchecked)
{
    test::Installation inst;
    addAdministrator(inst);
    const QString file = QDir(inst.paths().adminData()).filePath(QStringLiteral("logowania.dat"));
    const QString refusal = QStringLiteral("Hasła nie sprawdzono: nie można zapisać liczby "
                                           "nieudanych prób logowania w pliku „%1”.")
                                .arg(QDir::toNativeSeparators(file));
    const auto refusedEverywhere = [&](const char* what) {
        for (const QString& password : {QStringLiteral("szef-1"), QStringLiteral("zle")}) {
            // The exception is caught by hand because its text matters: it must begin with the
            // refusal, while a cause may follow. Reaching the line after the call means the
            // password was judged without a count.
            try {
                standin::checkAdministrator(inst.admin(), QStringLiteral("SZEF"), password);
                ADD_FAILURE() << what << ": " << qPrintable(password) << " was checked";
            } catch (const sys::Error& error) {
                EXPECT_TRUE(error.message().startsWith(refusal)) << qPrintable(error.message());
            }
        }
        test::ModalDriver driver;
        driver.expect<TfrmLogin>([](TfrmLogin& form) {
            form.edtIdentyfikator->setText(QStringLiteral("SZEF"));
            form.edtHaslo->setText(QStringLiteral("szef-1"));
            form.btnOK->click();
        });
        test::MessageResponder messages;
        messages.expect(refusal);
        EXPECT_FALSE(standin::loginAdministratorWindow(inst.admin())) << what;
    };
    {
        // Saves to this file fail only while the object lives, so the second case below starts
        // with saving restored.
        const test::FailingSaves fullDisk(QStringLiteral("logowania.dat"));
        refusedEverywhere("full disk");
    }
    // Any count file has to go first, as a folder cannot be made under a name in use. With a
    // folder there, the count can be neither replaced nor written.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkdir(file));
    refusedEverywhere("a folder in its place");
}

// An unknown identifier is answered no sooner than a known one's wrong
// password, so the time does not tell which identifiers exist.
TEST(Windows, AnUnknownAdministratorTakesAsLongAsAKnownOne)
{
    test::Installation inst;
    // The password stored as a real installation stores it.
    inst.admin().setPasswordIterations(sys::defaultPasswordIterations);
    // The user is added after the iteration count is set, so that the stored password is hashed at
    // the full cost. The other order would measure the fixture's setting instead.
    addAdministrator(inst);
    const auto fastest = [&](const QString& identifier) {
        qint64 best = std::numeric_limits<qint64>::max();
        // Three tries each: the fourth would wait.
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(standin::checkAdministrator(inst.admin(), identifier, QStringLiteral("zle")),
                standin::AdminLogin::WrongPassword);
            // The shortest of the three runs is kept, since other load on the machine can only
            // make a run longer.
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    const qint64 known = fastest(QStringLiteral("SZEF"));
    const qint64 unknown = fastest(QStringLiteral("NIKT"));
    QElapsedTimer timer;
    timer.start();
    // One password check on its own gives the yardstick, so the limit below follows the speed of
    // the machine.
    sys::verifyPasswordOfNobody(QStringLiteral("zle"));
    const qint64 hash = timer.nsecsElapsed();
    // An unknown identifier may be quicker by less than half a hash. If a hash takes 100 ms and
    // the known one 110 ms, the unknown one must take more than 60 ms, which it could not if
    // hashing were skipped. Being slower makes the difference negative and passes.
    EXPECT_LT(known - unknown, hash / 2)
        << "known " << known << " ns, unknown " << unknown << " ns, a hash " << hash << " ns";
}
