#pragma once

#include <QString>

class TQvRegistry;

// The administration program's file inside RootPath of the administration module:
// RootPath\BIN\YA\QuvoYA (with the platform's extension for programs).
QString AdministratorProgramPath(const TQvRegistry* Registry);

// Hands over to the family's administration program: starts it with Switches
// ("/F /YD", "/FIRM", "/ARCH" ...), passed as separate arguments without a shell.
// With Confirm the user is asked first ("Potwierdzenie"); declining does nothing
// else. While the administration program runs on this workstation (it holds the
// named mutex "QUVOYA") nothing is started and the user is told so; a missing
// program file is reported with its path. True when the program was started.
bool RunAdministratorProgram(const TQvRegistry* Registry, const QString& Switches, bool Confirm);
