#pragma once

#include "platform/ui/form.h"

#include <QLabel>
#include <QProgressBar>

// A progress bar that advances by a step of its own, as the progress windows
// of long operations drive it: stepIt() adds step() to the position and, past
// the maximum, starts over at the minimum.
class StepProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    int step() const { return step_; }
    void setStep(int step) { step_ = step; }
    void stepIt();

private:
    int step_ = 10;
};

// The simple progress window of long operations (a change of firm, the
// recalculation of payroll rows, the calculation of declarations): one at a
// time, in frmProgressAll. A run opens it with ShowProgressAll, moves it with
// StepProgressAll once per item (or SetProgressAllPercent) and ends it with
// CloseProgressAll.
class TfrmProgressAll : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProgressAll(QWidget* owner = nullptr);

    QLabel* lbInfo;
    QLabel* lbProgress;
    StepProgressBar* pbProgress;
};

extern TfrmProgressAll* frmProgressAll;

// frmProgressAll, made for `owner` when none is open, titled `caption`, at
// position 0 of `maximum` steps of 1, and shown; its texts stay the caller's.
TfrmProgressAll& ShowProgressAll(QWidget* owner, const QString& caption, int maximum);
// Puts the bar at `percent` of 100 and says it ("42 %"); nothing while no
// window is open.
void SetProgressAllPercent(int percent);
// Closes and frees frmProgressAll; nothing while none is open.
void CloseProgressAll();

// One step of the window: advances pbProgress by its step, shows the
// percentage Round(Position × 100 / Max) followed by " %" ("100 %" when Max is
// 0), repaints the label and lets the application process pending events.
void StepProgressAll(TfrmProgressAll& Form);
