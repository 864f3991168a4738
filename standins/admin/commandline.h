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

// The non-interactive command line of the stand-in, for scripts and tests:
//
//   QuvoYA --cli create-installation <folder> [--no-registry]
//   QuvoYA --cli demo [<folder>]
//   QuvoYA --cli add-firm [--root <folder>] [--numer <n>] --nazwa-pelna <text>
//                         [--nazwa-skrocona <text>] [--nip <nip>] [--regon <regon>]
//                         [--ulica ...] ... (one option per field of the firm form)
//   QuvoYA --cli add-user [--root <folder>] --login <identifier> --name <full name>
//                         [--password-stdin] [--admin] [--group <id or name>]...
//                         [--firm <number>]... [--rights <rights>] [--module <YD|YA|n>]
//   QuvoYA --cli add-group [--root <folder>] --name <name> [--firm <number>]...
//                          [--rights <rights>] [--module <YD|YA|n>]
//   QuvoYA --cli check [--root <folder>]
//   QuvoYA --cli archive [--root <folder>] --firm <number>
//   QuvoYA --cli upgrade [--root <folder>]
//   QuvoYA --cli help
//
// Without --root the installation is the one the registry names. A password is
// read from the first line of standard input (--password-stdin), never from the
// command line, where other users could see it; it is taken as given, blanks
// included, and an empty line is refused. Texts with control characters or
// bytes that are not UTF-8 are refused, never stored altered. Rights texts: see
// Rights::parse. Messages are Polish; input comes from `in`, results go to
// `out`, errors to `err`.
//
// `arguments` are those after "--cli"; `adminProgram` is the program file that
// new installations link into BIN/YA. Returns one of the exit codes above.
int runCommandLine(const QStringList& arguments, QTextStream& in, QTextStream& out,
    QTextStream& err, const QString& adminProgram = {});

// The usage text the command line prints for "help" and after a usage error.
QString commandLineUsage();

} // namespace standin
