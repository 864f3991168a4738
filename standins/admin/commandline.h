#pragma once

#include <QStringList>

class QTextStream;

namespace standin {

// Exit codes of the stand-in.
inline constexpr int exitOk = 0;
// The work was refused or failed (a duplicate, a folder that is not writable...).
inline constexpr int exitFailed = 1;
// The command line itself is wrong (unknown command, switch or option).
inline constexpr int exitUsage = 2;
// Another program held a database: nothing was written (or checked there);
// the command may be repeated once it is free.
inline constexpr int exitBusy = 3;
// A disk was full or a file could not be read or written: the data were not
// checked, nothing is known of them; the command may be repeated once the disk
// is mended.
inline constexpr int exitStorage = 4;

// The non-interactive command line of the stand-in, for scripts and tests:
//
//   QuvoYA --cli create-installation <folder> [--no-registry] [--admin-login <id>]
//                                    (with its first administrator, ADMIN by default)
//   QuvoYA --cli demo [<folder>]
//   QuvoYA --cli add-firm [--root <folder>] --admin-login <id> [--numer <n>]
//                         --nazwa-pelna <text> [--nazwa-skrocona <text>] [--nip <nip>]
//                         [--regon <regon>] [--ulica ...] ... (one option per field of
//                         the firm form)
//   QuvoYA --cli edit-firm [--root <folder>] --admin-login <id> --numer <n> [fields]
//   QuvoYA --cli add-user [--root <folder>] --admin-login <id> --login <identifier>
//                         --name <full name> [--password-stdin] [--admin]
//                         [--group <id or name>]... [--firm <number>]...
//                         [--rights <rights>] [--module <YD|YA|n>]
//   QuvoYA --cli add-group [--root <folder>] --admin-login <id> --name <name>
//                          [--firm <number>]... [--rights <rights>] [--module <YD|YA|n>]
//   QuvoYA --cli check [--root <folder>]
//   QuvoYA --cli archive [--root <folder>] --admin-login <id> --firm <number>
//   QuvoYA --cli upgrade [--root <folder>] --admin-login <id>
//   QuvoYA --cli help
//
// Without --root the installation is the one the registry names. Every command
// that changes an existing installation needs an administrator's login (see
// AdminLogin): --admin-login names him, his password is QUVO_ADMIN_PASSWORD
// when that is set (empty: the empty password) and otherwise the first line of
// standard input; without a valid login the command changes nothing. A new
// installation takes its first administrator's password the same way. Passwords
// are never taken from the command line, where other users could see them: a
// new user's password is the next line of standard input (--password-stdin),
// taken as given, blanks included, and an empty line is refused. Typed at a
// terminal, a password is asked for and not shown. Texts with control
// characters or bytes that are not UTF-8 are refused, never stored altered.
// Rights texts: see Rights::parse. Messages are Polish; input comes from `in`,
// results go to `out`, errors to `err`.
//
// `arguments` are those after "--cli"; `adminProgram` is the program file that
// new installations link into BIN/YA. Returns one of the exit codes above.
int runCommandLine(const QStringList& arguments, QTextStream& in, QTextStream& out,
    QTextStream& err, const QString& adminProgram = {});

// The usage text the command line prints for "help" and after a usage error.
QString commandLineUsage();

} // namespace standin
