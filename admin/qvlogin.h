#pragma once

#include "admin/qvregistry.h"
#include "common/globvar.h"

#include <QString>

class TQvFirm;
class TQvRegistry;
class TQvUser;
class TYAConnect;
class TfrmLogin;

// This workstation as the session rows name it: the computer name (at most 15
// characters) and its IPv4 address (empty when it has none).
QString WorkstationComputerName();
QString WorkstationIPAddress();

// Logs a user into a module against the family's administration database and
// keeps the module's workstation sessions there (D00011AD), the user's last
// firm and working period (D00012AD) and the archiving reminder (D00001AD).
//
// Entry points for the program block and the main window:
//
//   TQvLogin login(AppRegistry, AppConnect);          // AppConnect already open
//   const int code = login.StartupLogin(*CurrentUser, *CurrentFirm);
//   if (code != 1) ... end the program;               // the codes are below
//   DecodeUserRights();                               // rights of the chosen firm
//   ...
//   login.ChangeUser(mYD, *CurrentUser, *CurrentFirm);   // menu: change of user
//   login.SelectFirm(mYD, *CurrentUser, *CurrentFirm, true, true);  // change of firm
//   login.GetLastPeriod / SaveLastPeriod (mYD, CurrentUser->ID, LastPeriod);
//   ...
//   login.Logout(mYD, *CurrentUser, *CurrentFirm, true, false);     // shut-down
//
// User and Firm are always filled in place (Assign), so CurrentUser and
// CurrentFirm stay the same objects. Nothing here decodes the rights switches;
// the caller runs DecodeUserRights after every successful login, change of user
// and change of firm.
//
// Login results:
//    1 logged in, firm chosen and read
//    0 the dialog or the firm choice was cancelled
//    2 the user lacked rights to the chosen firm and declined to choose another
//   -1 this module's data folder is unknown to the registry, a network-folder
//      conflict was not resolved, or the firm's data version could not be read
//   -2 the user table could not be opened (StopStartup is set), or the count
//      of wrong passwords could not be kept (LoginBackoff), which refuses a try
//   -3 the dialog could not be created
//   -4 three failed attempts
//   -5 wrong password, no new attempt
//   -6 no right to run the module, no new attempt
//   -7 identifier not found, no new attempt
//   -8 the user's data could not be read
//   -9 the user already works on another workstation
//  -12 the firm choice failed, no new attempt
//  -13 the workstation could not be registered
//  -16 the administration program was started instead
//  -17 another user holds the module's exclusive lock (or the lock could not be
//      checked)
//
// Passwords are checked against the stored salted hashes, never in the clear.
// When the user table holds a single user without a password, no dialog is
// shown and that user is logged in.
class TQvLogin {
public:
    TQvLogin(TQvRegistry* Registry, TYAConnect* Connect);
    ~TQvLogin();
    TQvLogin(const TQvLogin&) = delete;
    TQvLogin& operator=(const TQvLogin&) = delete;

    // The start-up's login: Login(mYD, User, Firm, by rights, last firm when it
    // can, version check, offering the administration program).
    int StartupLogin(TQvUser& User, TQvFirm& Firm);

    int Login(int Module, TQvUser& User, TQvFirm& Firm, bool ByRights, bool AlwaysChoose,
        bool CheckVersion, bool AskAdmin);
    // Removes the session row and, with Remind, reminds of archiving. True when
    // the user asked for the administration program after the program ends
    // (AdminOnYes off); with AdminOnYes it is started at once and the result is
    // false.
    bool Logout(int Module, TQvUser& User, TQvFirm& Firm, bool Remind, bool AdminOnYes);
    // Logs the current user out and another one in; on failure the previous user
    // and firm come back (and the previous user's session row). True on success.
    bool ChangeUser(int Module, TQvUser& User, TQvFirm& Firm);
    // The change of firm; on failure (not on cancel) the user is told and the
    // previous firm comes back. True when a firm (the same or another) is chosen.
    bool SelectFirm(int Module, TQvUser& User, TQvFirm& Firm, bool ByRights, bool CheckVersion);
    // The firm choice of Login: 1 chosen, 0 cancelled, -1 no rights and no other
    // firm wanted, -2 failure, -3/-4/-5 the administration program is wanted for
    // the firm structure, the rights or a database update.
    int LoginSelectFirm(
        int Module, TQvUser& User, TQvFirm& Firm, bool ByRights, bool AlwaysChoose, bool AskAdmin);
    // 1 registered; -2 session table unavailable; -6 the user works on another
    // workstation; -16 the network folders of the workstations disagree.
    int RegisterWorkstation(int Module, TQvUser& User);
    void SaveSessionFirm(int Module, const TQvUser& User, const TQvFirm& Firm);

    // The user's last year, month and department in the module; zeros when none.
    void GetLastPeriod(int Module, int UserId, WorkPeriod& Period);
    // Stores them in the user's existing last-choice row; false on an error.
    bool SaveLastPeriod(int Module, int UserId, const WorkPeriod& Period);
    // -1 when the user has no last-choice row.
    int GetLastYear(int Module, int UserId);
    // Stores the user's last firm in the module (a change of firm that could
    // not be completed puts the previous one back).
    void SaveLastFirm(int Module, int UserId, int FirmId);

    // Compares the firm database's data version with the program's: 1 (with a
    // warning when they differ), -1 when the firm's version cannot be read.
    int CheckDbVersion(const QString& RootPath, int FirmNumber, bool ShowError, int Module);
    // Wersja of verinf in Folder; -1 when it cannot be read.
    int ReadDataVersion(int Module, const QString& Folder);
    // The low 32 bits of the file's version; -1 without version data, 0 on error.
    int ReadProgramDataVersion(const QString& FileName);

    // Whether a session of the module holds its exclusive lock (LockHolder names
    // its user). A check that fails counts as locked, with LockCheckFailed set.
    bool IsModuleLocked(int Module);
    int GetModule() const { return Module; }

    int Module = mNone;
    TfrmLogin* LoginDialog = nullptr;
    TYAConnect* Connect;
    TQvRegistry* Registry;
    QString LockHolder;
    bool LockCheckFailed = false;
    QString IPAddress;
    // Days after which the log-out reminds of archiving; 0 switches it off.
    int ArchiveReminderDays = 0;
    // The program file whose version is the program's data version.
    QString ProgramFile;

private:
    enum : int { Retry = 1000 };
    int registerAndChoose(int Module, TQvUser& NewUser, TQvUser& User, TQvFirm& Firm, bool ByRights,
        bool AlwaysChoose, bool CheckVersion, bool AskAdmin, bool inDialog);
    int dialogLogin(int Module, TQvUser& User, TQvFirm& Firm, bool ByRights, bool AlwaysChoose,
        bool CheckVersion, bool AskAdmin);
    void releaseDialog();
};

// The firm number of the row of D00001AD that holds a module's start date (its
// ARCHDATE), which the never-archived reminder counts from; firm numbers begin at
// 1. Without that row a never-archived firm is reminded of at every log-out.
inline constexpr int ModuleStartFirmNumber = 0;
