#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The program from its single-instance check to its shut-down: builds the
// administration session (registry, connection, user, firm, login), creates the
// main window, deletes stale lock and temporary files, logs the user in,
// creates the firm options and the data modules and runs the message loop.
// Every step runs inside one error path: an error is shown (by the main
// window's handler once it is installed, which offers the repair of a damaged
// database) and never leaves the function. One shut-down follows the loop and
// every early exit. Needs a QApplication; returns the process's exit code: 0
// for a normal end, a second instance or a cancelled login, 1 for a start that
// ended on an error (registry, refused login, unusable firm or period, a
// failed step). `arguments` are the program's (its name first); "/SERWIS"
// among them shows the service items.
int RunProgramBlock(const QStringList& arguments = QCoreApplication::arguments());

// The name of the lock that keeps the program single-instance per workstation.
inline constexpr char InstanceMutexName[] = "QuvoYD";
