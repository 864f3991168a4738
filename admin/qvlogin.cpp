/*
 * Takes a user from program start to a registered session with a chosen firm, and handles a later
 * change of firm or user and the logout. Login checks the module's entries and its exclusive lock,
 * then goes through dialogLogin or, for a lone user without a password, straight to
 * registerAndChoose. That step works on temporary user and firm objects, writes the session row
 * through RegisterWorkstation, settles the firm in LoginSelectFirm and compares versions. The
 * session row is the state shared between workstations: once it is written, results other than
 * success end in Logout, which removes it. The last firm and working period are kept by module and
 * user in a second table.
 */
#include "admin/qvlogin.h"

#include "admin/adminrun.h"
#include "admin/frmlogin.h"
#include "admin/loginbackoff.h"
#include "admin/qvfirm.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "admin/yaconnect.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/shblad.h"
#include "common/msgbox.h"
#include "common/versioninfo.h"
#include "platform/db/querydataset.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/expr/value.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/passwordhash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <cmath>

#ifndef Q_OS_WIN
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace {

const QString AdminAccessDot
    = QStringLiteral("Brak dostępu do baz danych modułu \"Administrator\".");
// Appended to the reason for a failed attempt, so a reason text has to end with its own line
// break.
const QString RetryQuestion = QStringLiteral("Czy chcesz ponowić próbę logowania?");
const QString RegistryProblem = QStringLiteral(
    "Problem z rejestrem systemu dla modułu %1.\r\nSkontaktuj się z administratorem.");
const QString NoRightsQuestion
    = QStringLiteral("Brak uprawnień do operowania na danych firmy:\r\n\"%1\".\r\n\r\nCzy chcesz "
                     "wybrać inną firmę?");
// The placeholders are the module code, the other user, this workstation's folder and the other
// user's folder. They are filled by one arg call with four values, which replaces them in a single
// pass, so a percent sign inside a path is not taken for a placeholder. Chained arg calls would
// lose that.
const QString NetDirConflict = QStringLiteral(
    "Wykryto brak zgodności wpisów rejestrowych \"NetFileDir\" dla modułu %1\r\npomiędzy tym "
    "stanowiskiem a stanowiskiem użytkownika \"%2\"\r\npracującego już na danych modułu.\r\n• "
    "\"NetFileDir\" lokalny: %3\r\n• \"NetFileDir\" innego użytkownika: %4\r\nAby uruchomić "
    "program, wpisy na wszystkich stanowiskach muszą być jednakowe.\r\n\r\n");

// Users, then sessions (a row for each user logged in to a module), then the last firm and working
// period by module and user.
const QString TableUsers = QStringLiteral("D00013AD");
const QString TableSessions = QStringLiteral("D00011AD");
const QString TableLastChoice = QStringLiteral("D00012AD");
const QString TableArchive = QStringLiteral("D00001AD");

// How two workstations' network control folders are compared. Windows paths
// compare without regard to case, as the family's programs compare them
// upper-cased; this platform's paths are case-sensitive and stay as written.
QString netDirKey(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUpper();
#else
    return path;
#endif
}

// The session rows of one module, by a filter whose values are quoted literals,
// so a quote or a star in a user's name cannot change it.
void openSessions(db::TableDataset& tbl, const TYAConnect* connect, const QString& filter)
{
    tbl.setName(QStringLiteral("tblSesje"));
    UseAdminDatabase(tbl, connect);
    tbl.setTableName(TableSessions);
    tbl.setFilterOptions(db::FilterOption::NoPartialCompare);
    // Callers count on the rows being narrowed to the filter: RegisterWorkstation takes
    // recordCount as the number of the module's sessions, and SaveSessionFirm edits the first row
    // it gets.
    tbl.setFilter(filter);
    tbl.setFiltered(true);
    tbl.open();
}

QString moduleFilter(const QString& code)
{
    return QStringLiteral("MODUL = ") + expr::quote(code);
}

QString userFilter(const QString& code, const QString& userName)
{
    return moduleFilter(code) + QStringLiteral(" and USERNAME = ") + expr::quote(userName);
}

// Opening errors go to the caller, and the callers differ: LoginSelectFirm turns them into -2,
// SelectFirm goes back to the previous firm, and SaveLastFirm lets them through.
void openLastChoice(db::TableDataset& tbl, const TYAConnect* connect)
{
    tbl.setName(QStringLiteral("tblOstatniWybor"));
    UseAdminDatabase(tbl, connect);
    tbl.setTableName(TableLastChoice);
    tbl.open();
}

// Stores the firm as the user's last choice; a new row gets LASTROK only when
// asked. Ordinary errors are ignored: the choice is only a convenience for the
// next time.
void storeLastFirm(db::TableDataset& tbl, int module, int userId, int firmId, bool newRowYear)
{
    const bool stored = db::ignoreOrdinaryErrors([&] {
        // The key is module first, then user. An existing row is edited with only LASTFIRMAID
        // changed, so the stored year, month and department survive a change of firm.
        if (tbl.findKey({module, userId})) {
            tbl.edit();
        } else {
            tbl.append();
            tbl.fieldByName(QStringLiteral("MODULID")).setAsInteger(module);
            tbl.fieldByName(QStringLiteral("UZYTKOWNIKID")).setAsInteger(userId);
            // The -1 equals the value GetLastYear returns when nothing is stored, so a new row
            // reads as "no year yet". Without the flag the field is not set at all, and a null
            // there is also reported as -1.
            if (newRowYear)
                tbl.fieldByName(QStringLiteral("LASTROK")).setAsInteger(-1);
        }
        tbl.fieldByName(QStringLiteral("LASTFIRMAID")).setAsInteger(firmId);
        tbl.post();
    });
    // An error between edit or append and post leaves the row pending in a table that belongs to
    // the caller; cancel drops the half-made change.
    if (!stored && tbl.isActive() && tbl.isEditing())
        tbl.cancel();
}

// Whole days between a date and now, rounded half to even as the family's
// programs round.
int daysSince(const QDate& date)
{
    // Counts from midnight of the date. For the 1st, the 8th at 11:00 is 7.46 days and gives 7,
    // and the same day at 13:00 is 7.54 and gives 8. Exact halves go to the even number under the
    // default rounding mode: 6.5 gives 6 and 7.5 gives 8.
    const double days = double(QDateTime(date, QTime(0, 0)).msecsTo(sys::now())) / 86400000.0;
    return int(std::nearbyint(days));
}

} // namespace

QString WorkstationComputerName()
{
    // RegisterWorkstation both stores this value and compares it with stored rows to recognise its
    // own, so a change to the cut would make rows written earlier by long-named computers look
    // foreign. May be empty, which the comparison handles separately.
    return QSysInfo::machineHostName().left(15);
}

QString WorkstationIPAddress()
{
#ifndef Q_OS_WIN
    // Takes the first IPv4 address, in the order the system lists them, of an interface that is up
    // and is not the loopback. The result is empty when there is none or the list cannot be had.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QString address;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface without an address has a null ifa_addr, so the pointer is tested before the
        // family is read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            address = QString::fromLatin1(text);
            break;
        }
    }
    // Reached from the break as well as from the end of the loop; the text is already copied into
    // address, so nothing points into the list any more.
    freeifaddrs(list);
    return address;
#else
    // With an empty address in both the row and the object, RegisterWorkstation tells workstations
    // apart by the computer name alone.
    return {};
#endif
}

TQvLogin::TQvLogin(TQvRegistry* Registry_, TYAConnect* Connect_)
    : Connect(Connect_)
    , Registry(Registry_)
    , ProgramFile(QCoreApplication::applicationFilePath())
{
    // Read once for the life of the object, so the address written to the session row and the one
    // compared later cannot differ within a run.
    try {
        IPAddress = WorkstationIPAddress();
    } catch (const std::exception&) {
        // The address only tells this workstation's session rows apart; the
        // login goes on without it.
        IPAddress.clear();
    }
}

TQvLogin::~TQvLogin()
{
    releaseDialog();
}

void TQvLogin::releaseDialog()
{
    // The pointer is cleared before the dialog is freed, so a second call finds nothing to do.
    // That happens regularly: dialogLogin releases the dialog on leaving, and the destructor calls
    // this again.
    if (LoginDialog) {
        TfrmLogin* dialog = LoginDialog;
        LoginDialog = nullptr;
        dialog->free();
    }
}

int TQvLogin::StartupLogin(TQvUser& User, TQvFirm& Firm)
{
    // The flags in order: choose among firms by the user's rights, try the last firm before
    // asking, check the data version, and offer the administration program when no firm can be
    // opened.
    return Login(mYD, User, Firm, true, false, true, true);
}

int TQvLogin::Login(int Module_, TQvUser& User, TQvFirm& Firm, bool ByRights, bool AlwaysChoose,
    bool CheckVersion, bool AskAdmin)
{
    Module = Module_;
    // Logout shows the archiving reminder from this many days on; zero or less would switch it
    // off. Set again by each login.
    ArchiveReminderDays = 7;
    const QString code = ModuleCode(Module);

    const QString dataPath = Registry->ModuleEntry(Module, ekDataPath);
    // Tested before the lock files are dealt with, because their removal needs a real folder.
    if (dataPath.isEmpty()) {
        ShowError(RegistryProblem.arg(code), QStringLiteral("YA_0001"));
        return -1;
    }
    DeleteLockFiles(dataPath, true);
    DeleteLockFiles(Registry->ModuleEntry(Module, ekNetFileDir), false);

    // True also when the lock could not be looked up. LockCheckFailed then selects the message, as
    // LockHolder has no name to show; the result is -17 either way.
    if (IsModuleLocked(Module)) {
        if (LockCheckFailed) {
            ShowError(AdminAccessDot, QStringLiteral("YA_0014"));
        } else {
            ShowError(QStringLiteral("W chwili obecnej uruchomienie programu \"%1\" nie jest "
                                     "możliwe.\r\nUżytkownik \"%2\" wykonuje operacje, które "
                                     "wymagają wyłączności\r\ndostępu do danych modułu.\r\n\r\n"
                                     "Spróbuj uruchomić program za chwilę lub skontaktuj się z "
                                     "użytkownikiem blokującym\r\ndostęp do programu.")
                          .arg(ModuleShortName(Module), LockHolder),
                QStringLiteral("YA_0014"));
        }
        return -17;
    }

    // 0 stands for "ask in the dialog". It becomes a user's ID only when the table has exactly one
    // row and that row's HASLO is empty: one user with a password, or two users without, still get
    // the dialog.
    int singleUserId = 0;
    try {
        db::TableDataset tbl;
        tbl.setName(QStringLiteral("tblUzytkownicy"));
        UseAdminDatabase(tbl, Connect);
        tbl.setTableName(TableUsers);
        tbl.open();
        if (tbl.recordCount() == 1 && tbl.fieldByName(QStringLiteral("HASLO")).asString().isEmpty())
            singleUserId = tbl.fieldByName(QStringLiteral("ID")).asInteger();
    } catch (const std::exception& e) {
        // Comes before the message, here and in the other handlers, so that a damaged database
        // leaves as an exception and is not reduced to a message and a result code.
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessDot, QStringLiteral("YA_0015"));
        StopStartup = true;
        return -2;
    }

    if (singleUserId == 0)
        return dialogLogin(Module, User, Firm, ByRights, AlwaysChoose, CheckVersion, AskAdmin);

    TQvUser newUser(Registry, Connect);
    if (newUser.Load(singleUserId) != 1) {
        ShowError(QStringLiteral("Wystąpił błąd w czasie odczytu informacji o jedynym użytkowniku "
                                 "systemu.\r\nProgram nie może być uruchomiony."),
            QStringLiteral("YA_0017"));
        return -8;
    }
    // With inDialog false, registerAndChoose does not return Retry, since nobody is there to type
    // another identifier; the result can go to the caller as it is.
    return registerAndChoose(
        Module, newUser, User, Firm, ByRights, AlwaysChoose, CheckVersion, AskAdmin, false);
}

int TQvLogin::dialogLogin(int Module_, TQvUser& User, TQvFirm& Firm, bool ByRights,
    bool AlwaysChoose, bool CheckVersion, bool AskAdmin)
{
    try {
        if (!ShowSingleForm(LoginDialog))
            return -3;
    } catch (const std::exception&) {
        // A dialog that cannot be made is the login's code -3.
        return -3;
    }
    // Frees the dialog on every way out from here, by return or by exception. It stands after the
    // creation and outside the loop, so one dialog serves all attempts.
    struct Release {
        TQvLogin& login;
        ~Release() { login.releaseDialog(); }
    } release{*this};

    const QString rootPath = Registry->ModuleEntry(Module_, ekRootPath);
    for (int attempt = 1;; ++attempt) {
        // The dialog is shown at most three times; the fourth pass ends here with -4. Every
        // continue below and a Retry from registerAndChoose use up an attempt, whether the cause
        // was an unknown identifier, a wrong password, missing rights or a failed firm choice.
        if (attempt > 3) {
            ShowError(QStringLiteral("Przekroczono dopuszczalną liczbę prób wejścia do programu."),
                QStringLiteral("YA_0132"));
            return -4;
        }
        // The installation's help folder is "HELP"; Windows would not tell the
        // spellings apart, this platform does.
        LoginDialog->HelpFile = QvPath({rootPath, QStringLiteral("HELP"), ModuleHelpFile(Module_)});
        LoginDialog->HelpContext = 0;
        LoginDialog->lblModul->setText(ModuleDisplayName(Module_));
        if (LoginDialog->showModal() != ui::ModalResult::OK)
            return 0;
        const QString identifier = LoginDialog->edtIdentyfikator->text().trimmed();
        // The password is compared as typed: blanks at either end belong to it,
        // as the administration program stores them.
        const QString password = LoginDialog->edtHaslo->text();
        LoginBackoff backoff(Connect->DatabaseFolder());
        try {
            // Asked for with the typed identifier before the user table is read, so known and
            // unknown identifiers take the same step. Giving up during the wait counts as
            // cancelling, result 0, while an error of the wait record ends the login with -2
            // before a password is checked.
            const std::chrono::milliseconds wait = backoff.beginTry(identifier);
            if (wait.count() > 0 && !LoginDialog->WaitBeforeCheck(wait))
                return 0;
        } catch (const sys::Error& e) {
            ShowError(e.message(), QStringLiteral("YA_0015"));
            return -2;
        }

        // Stays 0 when the identifier is not found, which the tests below take as "no such user".
        // The table is closed at the end of the try block, before the password is verified.
        int userId = 0;
        QString storedPassword;
        try {
            db::TableDataset tbl;
            UseAdminDatabase(tbl, Connect);
            tbl.setTableName(TableUsers);
            tbl.open();
            if (tbl.locate(QStringLiteral("IDENTYFIKATOR"), identifier)) {
                userId = tbl.fieldByName(QStringLiteral("ID")).asInteger();
                storedPassword = tbl.fieldByName(QStringLiteral("HASLO")).asString();
            }
        } catch (const std::exception& e) {
            RethrowDamage(e);
            ShowErrorWindow(e, AdminAccessDot, QStringLiteral("YA_0015"));
            StopStartup = true;
            return -2;
        }

        // Worked out before the reasons are sorted: an unknown identifier is handled first and
        // gives -7, and only a known one can give -5 for the password.
        const bool passwordRight = userId != 0 ? sys::verifyPassword(password, storedPassword)
                                               : sys::verifyPasswordOfNobody(password);
        if (passwordRight) {
            try {
                // Recorded as soon as the password fits, even if the user is then refused for
                // missing module rights or the firm choice fails: the record is about passwords,
                // not about completed logins.
                backoff.recordSuccess(identifier);
            } catch (const sys::Error& e) {
                ShowError(e.message(), QStringLiteral("YA_0015"));
                return -2;
            }
        }
        if (userId == 0) {
            if (AskYesNo(QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".\r\n")
                             .arg(identifier)
                    + RetryQuestion)
                != ui::MsgButton::Yes)
                return -7;
            continue;
        }
        if (!passwordRight) {
            if (AskYesNo(QStringLiteral("Podane hasło jest nieprawidłowe.\r\n") + RetryQuestion)
                != ui::MsgButton::Yes)
                return -5;
            continue;
        }
        // A new object for each attempt, so nothing of a refused user is carried over to the next
        // one or to the caller's User.
        TQvUser newUser(Registry, Connect);
        if (newUser.Load(userId) != 1) {
            if (AskYesNo(QStringLiteral("Podczas próby odczytu informacji o użytkowniku wystąpiły "
                                        "błędy.\r\n")
                    + RetryQuestion)
                != ui::MsgButton::Yes)
                return -8;
            continue;
        }
        // Tested before registerAndChoose, so a user who may not run the module leaves no session
        // row behind.
        if (!newUser.CanRunModule(Module_)) {
            if (AskYesNo(QStringLiteral("Użytkownik o identyfikatorze \"%1\" nie ma "
                                        "uprawnień\r\ndo uruchamiania programu QUVOMAX - "
                                        "%2.\r\n\r\n")
                             .arg(identifier, ModuleCode(Module_))
                    + RetryQuestion)
                != ui::MsgButton::Yes)
                return -6;
            continue;
        }
        const int result = registerAndChoose(
            Module_, newUser, User, Firm, ByRights, AlwaysChoose, CheckVersion, AskAdmin, true);
        if (result != Retry)
            return result;
    }
}

int TQvLogin::registerAndChoose(int Module_, TQvUser& NewUser, TQvUser& User, TQvFirm& Firm,
    bool ByRights, bool AlwaysChoose, bool CheckVersion, bool AskAdmin, bool inDialog)
{
    // Its results are translated for the caller of Login: -6 (user already logged in) becomes -9
    // or Retry, -16 (folder conflict not settled) becomes -1, and other failures become -13. None
    // of them leaves a new session row, so no Logout is needed up to here.
    const int registered = RegisterWorkstation(Module_, NewUser);
    if (registered == -6) {
        if (!inDialog) {
            ShowInformation(
                QStringLiteral("Użytkownik \"%1\" jest już zalogowany.").arg(NewUser.Nazwa));
            return -9;
        }
        return AskYesNo(QStringLiteral("Użytkownik \"%1\" jest już zalogowany.\r\nCzy chcesz "
                                       "zalogować się do programu jako inny użytkownik?")
                            .arg(NewUser.Nazwa))
                == ui::MsgButton::Yes
            ? Retry
            : -9;
    }
    if (registered == -16)
        return -1;
    if (registered != 1)
        return -13;

    TQvFirm newFirm(Registry, Connect);
    const int chosen = LoginSelectFirm(Module_, NewUser, newFirm, ByRights, AlwaysChoose, AskAdmin);
    switch (chosen) {
    case 1: {
        if (CheckVersion) {
            int version = 0;
            try {
                version = CheckDbVersion(
                    Registry->ModuleEntry(Module_, ekRootPath), newFirm.Numer, true, Module_);
            } catch (...) {
                // A damaged firm database ends the program as well, with the
                // offer of its repair: the session row goes first.
                Logout(Module_, NewUser, newFirm, false, true);
                throw;
            }
            // CheckDbVersion returns 1 after a mere warning about older or newer data as well, so
            // only a version that cannot be read stops the login here.
            if (version != 1) {
                // The program ends on this code: its session row must not stay behind
                // to block the user on another workstation.
                Logout(Module_, NewUser, newFirm, false, true);
                return version;
            }
        }
        // The caller's objects are refilled in place only now, when user, firm and version are all
        // settled. SaveSessionFirm comes last because it finds the session row by the user's name
        // and takes the number from the firm.
        User.Assign(NewUser);
        Firm.Assign(newFirm);
        SaveSessionFirm(Module_, User, Firm);
        return 1;
    }
    // 0 is a cancelled choice. -1 means the user had no rights in the firm and did not want
    // another; it is passed on as 2. User holds the new user in both cases, while Firm keeps its
    // former content.
    case 0:
    case -1:
        User.Assign(NewUser);
        Logout(Module_, NewUser, newFirm, false, true);
        return chosen == 0 ? 0 : 2;
    case -3:
    case -4:
    case -5: {
        User.Assign(NewUser);
        Logout(Module_, NewUser, newFirm, false, true);
        // The switch tells the administration program what to set up. Traced for a module without
        // firms: the choice gives -5, LoginSelectFirm turns it into -3, and the switch is /FIRM.
        // In the same way -7 becomes -4 and /UZK, and -9 becomes -5 and /UPGR_YA.
        const QString switches = chosen == -3 ? QStringLiteral("/FIRM")
            : chosen == -4                    ? QStringLiteral("/UZK")
                                              : QStringLiteral("/UPGR_YA");
        RunAdministratorProgram(Registry, switches, false);
        return -16;
    }
    default:
        // Done before the question, because a retry may be made under another identifier and would
        // then leave this user's row in the table.
        Logout(Module_, NewUser, newFirm, false, true);
        if (inDialog
            && AskYesNo(
                   QStringLiteral("Wystąpił błąd podczas próby wyboru firmy.\r\n") + RetryQuestion)
                == ui::MsgButton::Yes)
            return Retry;
        User.Assign(NewUser);
        return -12;
    }
}

int TQvLogin::RegisterWorkstation(int Module_, TQvUser& User)
{
    const QString code = ModuleCode(Module_);
    const QString accessError
        = QStringLiteral("Błąd dostępu do baz danych.\r\nProgram zostanie zamknięty.");
    db::TableDataset tbl;
    try {
        openSessions(tbl, Connect, moduleFilter(code));
    } catch (const std::exception& e) {
        RethrowDamage(e);
        ShowError(accessError, QStringLiteral("YA_0023"));
        return -2;
    }

    const QString computer = WorkstationComputerName();
    int result = 1;
    try {
        if (tbl.locate(QStringLiteral("MODUL;USERNAME"), QVariantList{code, User.Nazwa})) {
            // A row with this computer's name and address is taken as left by a session of this
            // workstation that did not remove it, and is replaced instead of refusing the user. An
            // empty computer name does not qualify, since two nameless workstations would look
            // alike.
            const bool leftover = !computer.isEmpty()
                && computer == tbl.fieldByName(QStringLiteral("COMPUTERNAME")).asString()
                && IPAddress == tbl.fieldByName(QStringLiteral("IP")).asString();
            if (leftover)
                tbl.deleteRecord();
            else
                result = -6;
        }
        if (result != 1)
            return result;

        QString otherUser;
        QString otherDir;
        // Counted after the own leftover row is gone, so that a folder recorded by this
        // workstation itself cannot cause a conflict.
        const int others = tbl.recordCount();
        // Stops at the first row that names a folder and compares with that one only. If no row
        // names one, otherDir stays empty, and a folder set on this workstation then counts as
        // different.
        for (tbl.first(); !tbl.eof(); tbl.next()) {
            otherUser = tbl.fieldByName(QStringLiteral("USERNAME")).asString();
            otherDir = netDirKey(tbl.fieldByName(QStringLiteral("NETFILEDIR")).asString());
            if (!otherDir.isEmpty())
                break;
        }
        const QString ownDir = netDirKey(Registry->ModuleEntry(Module_, ekNetFileDir));
        if (others > 0 && ownDir != otherDir) {
            const QString conflict = NetDirConflict.arg(code, otherUser, ownDir, otherDir);
            // A network path here against a local one there, such as \\SRV\NET against C:\NET,
            // cannot be settled by taking over the other entry: C:\NET would mean this computer's
            // own disk. The start is refused; in the other combinations the user may adopt the
            // folder.
            if (IsUncPath(ownDir) && !IsUncPath(otherDir)) {
                ShowError(conflict
                        + QStringLiteral("Zachodzi podejrzenie, że wpis \"NetFileDir\" na "
                                         "stanowisku użytkownika \"%1\"\r\njest nieprawidłowy. "
                                         "Należy zaczekać, aż użytkownik ten zakończy pracę w "
                                         "programie,\r\npo czym uruchomić moduł \"Administrator\" "
                                         "na wszystkich stanowiskach, na których\r\nzainstalowany "
                                         "jest program QUVOMAX %2 i sprawdzić poprawność wpisów "
                                         "rejestrowych.")
                              .arg(otherUser, code),
                    QStringLiteral("YA_0021"));
                return -16;
            }
            if (AskWarning(conflict
                    + QStringLiteral(
                        "Czy chcesz przejąć ustawienia rejestrowe innego użytkownika i "
                        "uruchomić program?"))
                != ui::MsgButton::Yes)
                return -16;
            // Has to precede the append: the new row reads the entry again, so it records the
            // adopted folder and later logins compare with the common value.
            Registry->SetModuleEntry(Module_, ekNetFileDir, otherDir);
            Registry->WriteRegistry();
        }

        // The firm is not known yet; SaveSessionFirm adds its number after the choice. LOCKMODUL
        // is 0 because IsModuleLocked treats a row with 1 as exclusive use of the module.
        tbl.append();
        tbl.fieldByName(QStringLiteral("MODUL")).setAsString(code);
        tbl.fieldByName(QStringLiteral("USERNAME")).setAsString(User.Nazwa);
        tbl.fieldByName(QStringLiteral("LOGINTIME")).setAsDateTime(sys::now());
        tbl.fieldByName(QStringLiteral("COMPUTERNAME")).setAsString(computer);
        tbl.fieldByName(QStringLiteral("IP")).setAsString(IPAddress);
        tbl.fieldByName(QStringLiteral("NETFILEDIR"))
            .setAsString(Registry->ModuleEntry(Module_, ekNetFileDir));
        tbl.fieldByName(QStringLiteral("LOCKMODUL")).setAsInteger(0);
        tbl.post();
    } catch (const std::exception& e) {
        RethrowDamage(e);
        if (tbl.isActive() && tbl.isEditing())
            tbl.cancel();
        ShowError(accessError, QStringLiteral("YA_0023"));
        return -2;
    }
    return result;
}

int TQvLogin::LoginSelectFirm(
    int Module_, TQvUser& User, TQvFirm& Firm, bool ByRights, bool AlwaysChoose, bool AskAdmin)
{
    // Results: 1 chosen with rights, 0 cancelled, -1 no rights and no other firm wanted, -2
    // failure, and -3 to -5 when the user asked for the administration program.
    db::TableDataset tbl;
    try {
        openLastChoice(tbl, Connect);
    } catch (const std::exception& e) {
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessDot, QStringLiteral("YA_0020"));
        return -2;
    }
    const QString rootPath = Registry->ModuleEntry(Module_, ekRootPath);
    const QString code = ModuleCode(Module_);

    if (!AlwaysChoose) {
        // A last choice that cannot be read leads to the choice, like none.
        int lastFirm = 0;
        db::ignoreOrdinaryErrors([&] {
            if (tbl.findKey({Module_, User.ID})
                && !tbl.fieldByName(QStringLiteral("LASTFIRMAID")).isNull())
                lastFirm = tbl.fieldByName(QStringLiteral("LASTFIRMAID")).asInteger();
        });
        // The order matters: ReadFirm fills in Numer, which the folder test needs, and ID, which
        // the rights need. A firm that is gone, has no data folder or whose rights cannot be
        // loaded leads on to the choice below.
        if (lastFirm != 0 && Firm.ReadFirm(Firm, lastFirm) == 1
            && QFileInfo(FirmFolder(rootPath, Firm.Numer, code)).isDir()
            && User.LoadRights(Module_, Firm.ID) == 1) {
            // LoadRights returning 1 only says that the rights were read; whether the user has any
            // in this module is in HasModuleRights.
            if (User.HasModuleRights) {
                DeleteLockFiles(FirmFolder(rootPath, Firm.Numer, code), true);
                return 1;
            }
            // A row that stays only offers the same firm again next time.
            db::ignoreOrdinaryErrors([&] {
                if (tbl.findKey({Module_, User.ID}))
                    tbl.deleteRecord();
            });
            if (AskYesNo(NoRightsQuestion.arg(Firm.NazwaPelna)) != ui::MsgButton::Yes)
                return -1;
        }
    }

    for (;;) {
        const int chosen = ByRights ? Firm.ChooseFirmByRights(Firm, Module_, User.ID, AskAdmin)
                                    : Firm.ChooseFirmByModule(Firm, Module_, AskAdmin);
        // The codes are renumbered here: -5, -7 and -9, where the user wants the administration
        // program, become -3, -4 and -5. The other failures were reported where they happened and
        // merge into -2.
        switch (chosen) {
        case 1:
            break;
        case 0:
            return 0;
        case -5:
            return -3;
        case -7:
            return -4;
        case -9:
            return -5;
        default:
            return -2;
        }
        if (User.LoadRights(Module_, Firm.ID) != 1)
            return -2;
        if (User.HasModuleRights) {
            // Stored only once the rights are confirmed, so a firm refused to the user is not
            // offered first at the next login.
            storeLastFirm(tbl, Module_, User.ID, Firm.ID, true);
            DeleteLockFiles(FirmFolder(rootPath, Firm.Numer, code), true);
            return 1;
        }
        if (AskYesNo(NoRightsQuestion.arg(Firm.NazwaPelna)) != ui::MsgButton::Yes)
            return -1;
    }
}

bool TQvLogin::SelectFirm(
    int Module_, TQvUser& User, TQvFirm& Firm, bool ByRights, bool CheckVersion)
{
    // The choice below writes straight into the caller's objects, ReadFirm into Firm and
    // LoadRights into User, so both are copied first and both are put back when the change fails.
    TQvUser userCopy(Registry, Connect);
    userCopy.Assign(User);
    TQvFirm firmCopy(Registry, Connect);
    firmCopy.Assign(Firm);
    const auto restore = [&] {
        User.Assign(userCopy);
        Firm.Assign(firmCopy);
    };
    const auto fail = [&] {
        ShowInformation(QStringLiteral("Próba zmiany firmy nie powiodła się.\r\nNastąpi powrót do "
                                       "poprzednio wybranej firmy."));
        restore();
        return false;
    };

    db::TableDataset tbl;
    try {
        openLastChoice(tbl, Connect);
    } catch (const std::exception& e) {
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessDot, QStringLiteral("YA_0019"));
        return fail();
    }
    const QString rootPath = Registry->ModuleEntry(Module_, ekRootPath);
    const QString code = ModuleCode(Module_);
    for (;;) {
        const int chosen = ByRights ? Firm.ChooseFirmByRights(Firm, Module_, User.ID, false)
                                    : Firm.ChooseFirmByModule(Firm, Module_, false);
        // Cancelling restores the objects without a message; fail is for the cases where the user
        // expected a change and did not get it.
        if (chosen == 0) {
            restore();
            return false;
        }
        if (chosen != 1)
            return fail();
        if (Firm.ID == firmCopy.ID)
            return true;
        if (User.LoadRights(Module_, Firm.ID) != 1)
            return fail();
        if (User.HasModuleRights) {
            DeleteLockFiles(FirmFolder(rootPath, Firm.Numer, code), true);
            // The result is not used: with false the check only warns, and the change of firm goes
            // on whatever the versions are.
            if (CheckVersion)
                CheckDbVersion(rootPath, Firm.Numer, false, Module_);
            storeLastFirm(tbl, Module_, User.ID, Firm.ID, false);
            return true;
        }
        if (AskYesNo(NoRightsQuestion.arg(Firm.NazwaPelna)) != ui::MsgButton::Yes)
            return fail();
    }
}

bool TQvLogin::ChangeUser(int Module_, TQvUser& User, TQvFirm& Firm)
{
    TQvUser userCopy(Registry, Connect);
    userCopy.Assign(User);
    TQvFirm firmCopy(Registry, Connect);
    firmCopy.Assign(Firm);

    // The old user's row has to go first, as Login registers the new user under another name and
    // would leave it standing. The copies above are taken before this, for the way back.
    Logout(Module_, User, Firm, false, true);
    const int result = Login(Module_, User, Firm, true, false, true, false);
    if (result == 1)
        return true;
    if (result != 0)
        ShowInformation(QStringLiteral("Próba zmiany aktywnego użytkownika nie powiodła "
                                       "się.\r\nNastąpi przywrócenie poprzedniego użytkownika."));
    // Needed even though Login failed: several of its failures, for example result 2 after
    // declining another firm, have already put the new user into User. The session row is then
    // written for the restored user, whose own row was removed above.
    User.Assign(userCopy);
    Firm.Assign(firmCopy);
    RegisterWorkstation(Module_, User);
    return false;
}

void TQvLogin::SaveSessionFirm(int Module_, const TQvUser& User, const TQvFirm& Firm)
{
    // The session's firm only informs the administration program; the login
    // does not fail for it.
    db::ignoreOrdinaryErrors([&] {
        db::TableDataset tbl;
        openSessions(tbl, Connect, userFilter(ModuleCode(Module_), User.Nazwa));
        if (tbl.isEmpty())
            return;
        tbl.first();
        tbl.edit();
        // The session row carries the firm's number, whereas the last choice table carries its ID;
        // the two are not interchangeable.
        tbl.fieldByName(QStringLiteral("FIRM")).setAsInteger(Firm.Numer);
        tbl.post();
    });
}

bool TQvLogin::Logout(int Module_, TQvUser& User, TQvFirm& Firm, bool Remind, bool AdminOnYes)
{
    const QString code = ModuleCode(Module_);
    QString sessionName;
    QString databaseName;
    Connect->GetSessionName(sessionName);
    Connect->GetDatabaseName(databaseName);
    // Without an administration session and database there is no table to delete from, but the
    // reminder part below is still gone through.
    if (!sessionName.isEmpty() && !databaseName.isEmpty()) {
        db::TableDataset tbl;
        if (!db::ignoreOrdinaryErrors([&] { openSessions(tbl, Connect, moduleFilter(code)); }))
            return false;
        // A row that cannot be removed is replaced at this workstation's next login.
        db::ignoreOrdinaryErrors([&] {
            if (tbl.locate(QStringLiteral("MODUL;USERNAME"), QVariantList{code, User.Nazwa}))
                tbl.deleteRecord();
        });
    }

    // From here on only the reminder is at stake. True is returned in one case: the user agrees to
    // archive and AdminOnYes is false, so the caller has to start the administration program.
    // False therefore does not mean that the logout failed.
    if (ArchiveReminderDays <= 0 || !Remind || User.ID == 0 || Firm.ID == 0)
        return false;
    if (Registry->ModuleEntry(mYA, ekRootPath).isEmpty()) {
        ShowError(RegistryProblem.arg(ModuleCode(mYA)), QStringLiteral("YA_0002"));
        return false;
    }

    // Gives an invalid date when the module has no row for the number, which the code below reads
    // as "not archived".
    const auto archiveDate = [this, Module_](int numer) {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringList{QStringLiteral("SELECT ARCHDATE FROM \"D00001AD\""),
            QStringLiteral("WHERE MODULID=:MODUL AND NUMER=:NUMER")});
        qry.setParam(QStringLiteral("MODUL"), Module_);
        qry.setParam(QStringLiteral("NUMER"), numer);
        qry.open();
        return qry.isEmpty() ? QDate() : qry.field(0).asDate();
    };
    QString text;
    try {
        const QDate archived = archiveDate(Firm.Numer);
        if (archived.isValid()) {
            const int days = daysSince(archived);
            // With the limit of 7, an archive counted as 6 days old passes silently and one of 7
            // days brings the reminder.
            if (days < ArchiveReminderDays)
                return false;
            text = QStringLiteral("UWAGA !!!\r\nDane firmy \"%1\" w module %2 były po raz ostatni "
                                  "archiwizowane\r\nponad %3 dni temu.\r\n\r\n")
                       .arg(Firm.NazwaSkrocona, code, QString::number(days));
        } else {
            // A firm that was not archived is measured by the date kept under
            // ModuleStartFirmNumber, so no reminder comes in the first days counted from it. If
            // that date is missing too, the reminder is shown.
            const QDate started = archiveDate(ModuleStartFirmNumber);
            if (started.isValid() && daysSince(started) < ArchiveReminderDays)
                return false;
            text = QStringLiteral("UWAGA !!!\r\nDane firmy \"%1\" w module %2 nie były jeszcze "
                                  "archiwizowane.\r\n\r\n")
                       .arg(Firm.NazwaSkrocona, code);
        }
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // Without the archiving date there is nothing to remind of.
        return false;
    }
    text += QStringLiteral("Czy chcesz po zakończeniu programu uruchomić moduł "
                           "\"Administrator\"\r\naby dokonać archiwizacji danych?");
    if (ShowMessageBox(
            text, QStringLiteral("Przypomnienie"), MsgFlags::YesNo | MsgFlags::IconInformation)
        != ui::MsgButton::Yes)
        return false;
    if (!AdminOnYes)
        return true;
    RunAdministratorProgram(Registry, QStringLiteral("/ARCH"), false);
    return false;
}

void TQvLogin::GetLastPeriod(int Module_, int UserId, WorkPeriod& Period)
{
    // Cleared first, so that a user without a row gets an empty period and not the caller's old
    // values.
    Period = WorkPeriod{};
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringLiteral("SELECT LASTROK, LASTMIESIAC, LASTDZIAL FROM \"D00012AD\" WHERE "
                                  "MODULID=:MODUL AND UZYTKOWNIKID=:USER"));
        qry.setParam(QStringLiteral("MODUL"), Module_);
        qry.setParam(QStringLiteral("USER"), UserId);
        qry.open();
        if (qry.isEmpty())
            return;
        // Fields are read by position, so their order has to follow the SELECT list.
        Period.Rok = qry.field(0).asInteger();
        Period.Miesiac = qry.field(1).asInteger();
        Period.Dzial = qry.field(2).asInteger();
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // An unreadable period is no period: the main window asks for one.
        Period = WorkPeriod{};
    }
}

bool TQvLogin::SaveLastPeriod(int Module_, int UserId, const WorkPeriod& Period)
{
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        // Only updates. The row itself is made by storeLastFirm when a firm is chosen; without it
        // the statement changes nothing, and the result is still true, as true means only that it
        // ran without an error.
        qry.setSql(QStringLiteral("UPDATE \"D00012AD\" SET LASTROK=:ROK, LASTMIESIAC=:MIESIAC, "
                                  "LASTDZIAL=:DZIAL WHERE MODULID=:MODUL AND UZYTKOWNIKID=:USER"));
        qry.setParam(QStringLiteral("ROK"), Period.Rok);
        qry.setParam(QStringLiteral("MIESIAC"), Period.Miesiac);
        qry.setParam(QStringLiteral("DZIAL"), Period.Dzial);
        qry.setParam(QStringLiteral("MODUL"), Module_);
        qry.setParam(QStringLiteral("USER"), UserId);
        qry.execSql();
        return true;
    } catch (const std::exception& e) {
        RethrowDamage(e);
        return false;
    }
}

void TQvLogin::SaveLastFirm(int Module_, int UserId, int FirmId)
{
    db::TableDataset tbl;
    // An error while opening the table reaches the caller, whereas an ordinary error while storing
    // is ignored in storeLastFirm.
    openLastChoice(tbl, Connect);
    storeLastFirm(tbl, Module_, UserId, FirmId, true);
}

int TQvLogin::GetLastYear(int Module_, int UserId)
{
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringLiteral(
            "SELECT LASTROK FROM \"D00012AD\" WHERE MODULID=:MODUL AND UZYTKOWNIKID=:USER"));
        qry.setParam(QStringLiteral("MODUL"), Module_);
        qry.setParam(QStringLiteral("USER"), UserId);
        qry.open();
        // A row may exist without a year, as storeLastFirm leaves LASTROK unset for a row made by
        // SelectFirm; it counts as no year, like a missing row.
        if (qry.isEmpty() || qry.field(0).isNull())
            return -1;
        return qry.field(0).asInteger();
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // An unreadable year counts as none stored.
        return -1;
    }
}

bool TQvLogin::IsModuleLocked(int Module_)
{
    // Both are reset because Login reads them right after the call to pick its message; values of
    // an earlier check must not remain.
    LockHolder.clear();
    LockCheckFailed = false;
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringList{QStringLiteral("select U.USERNAME from \"D00011AD\" U"),
            QStringLiteral("where (U.MODUL=:MODULE) and (U.LOCKMODUL=1)")});
        qry.setParam(QStringLiteral("MODULE"), ModuleCode(Module_));
        qry.open();
        if (qry.isEmpty())
            return false;
        // Several rows may hold a lock; the first one returned supplies the name shown to the
        // user.
        LockHolder = qry.field(0).asString();
        return true;
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // Not knowing whether another workstation holds the module exclusively
        // must not let this one in.
        LockCheckFailed = true;
        return true;
    }
}

int TQvLogin::ReadDataVersion(int Module_, const QString& Folder)
{
    Q_UNUSED(Module_);
    // A missing database ends here with -1, before a session is attached to the folder.
    if (Folder.isEmpty() || !QFileInfo::exists(db::databasePath(Folder)))
        return -1;
    // A folder or an empty file in the database's place would be taken for a
    // new database without a version: it is the lost data a cut file is.
    db::rejectHollowDatabase(Folder);
    try {
        // A session of its own, open only for this reading. The table is declared after it and so
        // is destroyed first, while its session still exists.
        db::Session ssnMod(QStringLiteral("ssnMod"));
        ssnMod.attach(Folder, db::FolderKind::Firm);
        if (!ssnMod.findTable(QStringLiteral("verinf"), Folder))
            return -1;
        db::TableDataset tbl;
        tbl.setSession(&ssnMod);
        tbl.setFolder(Folder);
        tbl.setTableName(QStringLiteral("verinf"));
        tbl.open();
        if (tbl.isEmpty() || tbl.fieldByName(QStringLiteral("Wersja")).isNull())
            return -1;
        return tbl.fieldByName(QStringLiteral("Wersja")).asInteger();
    } catch (const std::exception& e) {
        // A damaged firm database is reported as what it is, not as a version
        // that cannot be read.
        RethrowDamage(e);
        return -1;
    }
}

int TQvLogin::ReadProgramDataVersion(const QString& FileName)
{
    const TVersionInfo info(FileName);
    if (!info.Valid())
        return -1;
    try {
        // Only the low part of the file version is compared with Wersja of the firm's database, so
        // a change in the high part alone does not count as a new data version.
        return int(info.GetFileVersion().low());
    } catch (const std::exception&) {
        // Version data that cannot be decoded count as version 0.
        return 0;
    }
}

int TQvLogin::CheckDbVersion(
    const QString& RootPath, int FirmNumber, bool ShowErrorBox, int Module_)
{
    const QString code = ModuleCode(Module_);
    const int dataVersion = ReadDataVersion(Module_, FirmFolder(RootPath, FirmNumber, code));
    const int programVersion = ReadProgramDataVersion(ProgramFile);
    // The only case that returns -1. A version that differs in either direction just warns and
    // gives 1: with data 105, a program of 104 is told that the data are newer, and one of 106
    // that they are older.
    if (dataVersion == -1) {
        const QString text
            = QStringLiteral("Wystąpił błąd podczas odczytu wersji bazy danych modułu %1.")
                  .arg(code);
        // With the box the text announces that the program will close, which suits the login,
        // where a result other than 1 ends it. SelectFirm passes false and gets a plain warning,
        // as the program keeps running.
        if (ShowErrorBox)
            ShowError(text
                    + QStringLiteral(
                        "\r\nProgram zostanie zamknięty. Proszę sprawdzić konfigurację "
                        "systemu Quvomax."),
                QStringLiteral("YA_0029"));
        else
            ShowWarning(text);
        return -1;
    }
    if (programVersion < dataVersion)
        ShowWarning(QStringLiteral("UWAGA!\r\nOtwierana baza danych jest w wersji nowszej niż "
                                   "wymagana przez program.\r\nPo uruchomieniu programu niektóre "
                                   "funkcje mogą nie działać poprawnie.\r\n\r\nAby rozwiązać ten "
                                   "problem, należy zainstalować nowszą wersję programu."));
    else if (dataVersion < programVersion)
        ShowWarning(QStringLiteral(
            "UWAGA!\r\nOtwierana baza danych jest w wersji starszej niż wymagana przez "
            "program.\r\nPo uruchomieniu programu niektóre funkcje mogą nie działać "
            "poprawnie.\r\n\r\nAby rozwiązać ten problem, należy uruchomić program "
            "\"Administrator\"\r\nw celu wykonania aktualizacji baz danych."));
    return 1;
}
