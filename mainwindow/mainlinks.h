#pragma once

#include <QWidget>
#include <functional>

// What the main window asks of forms that other subsystems own: the salary
// recalculation offer. Each owning unit installs
// its entry when it is built; the main window calls an entry only at the
// moment its behaviour needs that form.
//
// The browsers are not listed here: an open browser follows the main
// window's signals (TfrmMainForm::periodRefreshed and its siblings), which
// is how "when the browser is open" is told.

struct MainWindowLinks {
    // TfrmRecalcSalaryDlg for an unfinished recalculation: its modal result
    // (2 resume, 3 abort, anything else nothing), and the two actions of
    // TRecalcSalaryProcess.
    std::function<int(QWidget* owner, int processId)> AskRecalcAction;
    std::function<void(int processId)> ResumeRecalc;
    std::function<void(int processId)> AbortRecalc;
};

extern MainWindowLinks MainFormLinks;

// The main window's printouts and exports that the register browser's print
// button, its print menu and its tool buttons run; each owning unit installs
// its entry. RunMainPrintLink tells the user, with a Polish message, that a
// command whose entry is missing is not available yet.
struct MainWindowPrintLinks {
    std::function<void()> PrintPit2Selected;
    std::function<void()> PIT4Click;
    std::function<void()> PIT8A1Click;
    std::function<void()> PrintPit8BSelected;
    std::function<void()> PrintPit11Selected;
    std::function<void()> PrintPit12Selected;
    std::function<void()> PrintPit40Selected;
    // The document printouts of employment contracts (a template chosen).
    std::function<void()> PenaA41Click;
    std::function<void()> miWypowWarunkow1Click;
    std::function<void()> miRozwUmowy1Click;
    std::function<void()> mniZSwiadectwoPracy1Click;
    // The export to the ZUS payer program.
    std::function<void()> EksportdanychdoProgramuPatnika1Click;
};

extern MainWindowPrintLinks MainPrintLinks;

void RunMainPrintLink(const std::function<void()>& link);
