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
// recalculation of payroll rows). The caller creates it (or reuses
// frmProgressAll), sets the bar's maximum to the number of items, its
// position to 0 and its step to 1, lbProgress to "0%" and a caption of its
// own, shows it, calls StepProgressAll once per item and frees it.
class TfrmProgressAll : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProgressAll(QWidget* owner = nullptr);

    QLabel* lbInfo;
    QLabel* lbProgress;
    StepProgressBar* pbProgress;
};

extern TfrmProgressAll* frmProgressAll;

// One step of the window: advances pbProgress by its step, shows the
// percentage Round(Position × 100 / Max) followed by " %" ("100 %" when Max is
// 0), repaints the label and lets the application process pending events.
void StepProgressAll(TfrmProgressAll& Form);
