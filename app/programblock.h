#pragma once

#include <QString>

// The program from its single-instance check to its shut-down: builds the
// administration session (registry, connection, user, firm, login), creates the
// main window, deletes stale lock and temporary files, logs the user in,
// creates the firm options and the data modules and runs the message loop.
// One shut-down follows the loop, every early exit and an exception escaping a
// start-up step (which is then rethrown). Needs a QApplication; returns the
// process's exit code.
int RunProgramBlock();

// The name of the lock that keeps the program single-instance per workstation.
inline constexpr char InstanceMutexName[] = "QuvoYD";
