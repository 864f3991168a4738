#pragma once

#include <QWidget>
#include <functional>

// What the main window asks of forms that other subsystems own: the salary
// recalculation offer. Each owning unit installs
// its entry when it is built; the main window calls an entry only at the
// moment its behaviour needs that form.
//
// The windows are not listed here: the main window connects each window it
// creates to its own signals, and a window asks for the main window's
// printouts through the command registry (common/command.h).

struct MainWindowLinks {
    // TfrmRecalcSalaryDlg for an unfinished recalculation: its modal result
    // (2 resume, 3 abort, anything else nothing), and the two actions of
    // TRecalcSalaryProcess.
    std::function<int(QWidget* owner, int processId)> AskRecalcAction;
    std::function<void(int processId)> ResumeRecalc;
    std::function<void(int processId)> AbortRecalc;
};

extern MainWindowLinks MainFormLinks;
