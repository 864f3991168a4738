#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The programs the main window starts by the names the payroll office knows
// them by ("notepad.exe", "calc.exe", "calendar.exe", the payer programs
// "pp.exe" and "p2.exe"). Each name maps to a short list of this desktop's
// programs that play its part; the first one installed (found on PATH) is
// the one started. A name the table does not know stands for itself.
QStringList OutsideProgramCandidates(const QString& name);

// The program `name` stands for on this desktop: the full path of the first
// installed candidate, or empty when none is installed. A name that holds a
// folder is taken as a file path and must be an executable file.
QString ResolveOutsideProgram(const QString& name);

// Starts the program `name` stands for through ProcessStarter; false when
// nothing installed plays its part or the start failed.
bool StartOutsideProgram(const QString& name, const QStringList& arguments = {});

} // namespace sys
