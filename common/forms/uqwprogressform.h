#pragma once

#include "common/widgets/uqwprogressbar.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <limits>

class TFrmQwProgressReport;

// When the operation report window opens by itself. Only pprPokazNaStarcie
// opens it (at Start, with TworzRaport); the other two leave it to the user.
enum class TQwProgressPokazanieRaportu {
    pprPokazNaStarcie = 0,
    pprPokazPrzyPierwszymBledzie = 1,
    pprPokazNaZadanie = 2,
};

// "Proszę czekać ...": the window of TQwProgressForm. Frameless, on top,
// centred, moved by dragging its body; it refuses every close request (Alt+F4
// too), only the component frees it. Its report list mdRaport (TYP, OPIS)
// is what the report window shows; an operation appends rows to it while
// the window runs.
class TFrmQwProgress : public ui::Form {
    Q_OBJECT

public:
    explicit TFrmQwProgress(QWidget* owner = nullptr);

    QFrame* pnlMain;
    QFrame* pnlHeader; // dark blue band
    QLabel* imgCross;
    QLabel* Label1; // "Proszę czekać ..."
    QLabel* lblopis; // two lines, word-wrapped
    TQwProgressBar* ProgressBar;
    QWidget* dxlcgProgressBis;
    QLabel* lblOpisBis;
    TQwProgressBar* ProgressBarBis;
    QWidget* dxlcgButton;
    QCheckBox* cbxShowReport; // "Pokaż okno raportu"
    ui::Button* btnPrzerwij; // "Przerwij"
    db::MemoryDataset mdRaport{QStringLiteral("mdRaport")};

    // The report window, null until first shown.
    TFrmQwProgressReport* ReportWindow() const;
    // Whether the report window sits directly below this one and moves with it.
    bool ReportAttached() const { return attached_; }
    // Moves the report window below this one (keeping its width when keepWidth).
    void AttachReport(bool keepWidth);
    // The component's Stop: lets the window close and frees it.
    void FreeFromComponent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void cbxShowReportClick();

    QPointer<TFrmQwProgressReport> report_;
    QPoint downAt_;
    bool attached_ = false;
    bool mayClose_ = false;
};

// The progress component of long operations: Start shows the "Proszę czekać
// ..." window with its main bar, StartBis / StopBis the additional bar,
// SetPosition / StepIt advance a bar and answer whether the user pressed
// "Przerwij", Stop frees the window. A bar moves only when its rounded
// percentage changes, and then only once RepaintInterval has passed since
// the window was last painted, or when a bar reaches its Max; at those
// moments the bars paint and events are let through (so "Przerwij" is
// heard). A fast loop over many rows is not slowed by the window, a slow
// one sees every change.
// Without a window everything but Start does nothing and the position
// operations answer false.
class TQwProgressForm : public QObject {
    Q_OBJECT

public:
    // The shortest time between two repaints of the steps: about the rate
    // the eye follows.
    static constexpr int RepaintInterval = 40; // ms

    explicit TQwProgressForm(QObject* owner = nullptr);
    ~TQwProgressForm() override;

    QString Opis() const { return opis_; }
    void SetOpis(const QString& value);
    QString OpisBis() const { return opisBis_; }
    void SetOpisBis(const QString& value);
    bool MoznaPrzerwac() const { return moznaPrzerwac_; }
    void SetMoznaPrzerwac(bool value);
    bool BlokadaStopBis() const { return blokadaStopBis_; }
    void SetBlokadaStopBis(bool value) { blokadaStopBis_ = value; }
    bool TworzRaport() const { return tworzRaport_; }
    void SetTworzRaport(bool value) { tworzRaport_ = value; }
    TQwProgressPokazanieRaportu KiedyPokazacRaport() const { return kiedy_; }
    void SetKiedyPokazacRaport(TQwProgressPokazanieRaportu value) { kiedy_ = value; }

    void Start(int Min, int Max);
    void StartBis(int Min, int Max);
    bool SetPosition(int Pos);
    bool SetPositionBis(int Pos);
    // A step that leaves a bar's rounded percentage as it is costs a
    // comparison, so a loop may step once per row.
    bool StepIt() { return quickStep(main_) ? aborted_ : window_ && SetPosition(main_.last + 1); }
    bool StepItBis()
    {
        return quickStep(bis_) ? aborted_ : window_ && SetPositionBis(bis_.last + 1);
    }
    void StopBis();
    void Stop();

    // The window, null before Start and after Stop.
    TFrmQwProgress* Window() const { return window_; }
    // The window exists and is shown.
    bool IsShown() const;
    bool Aborted() const { return aborted_; }

private:
    struct BarSteps {
        // The last requested position.
        int last = 0;
        // The position the bar is to show: where its rounded percentage
        // last changed. The bar takes it when the window is next painted.
        int target = 0;
        // The rounded percentage of target.
        qint64 percent = 0;
        // Every position from quickFrom to quickTo rounds to the percentage
        // of last, so one there needs no more than storing. Empty when
        // quickFrom > quickTo: then every position goes the long way.
        int quickFrom = std::numeric_limits<int>::max();
        int quickTo = std::numeric_limits<int>::min();
    };
    // Takes the next position when it stays inside the band: a counter
    // compare. Positions only grow by steps and last never lies below its
    // band, so the band's top is all a step checks.
    static bool quickStep(BarSteps& steps)
    {
        if (steps.last >= steps.quickTo)
            return false;
        ++steps.last;
        return true;
    }
    bool setBarPosition(TQwProgressBar& bar, BarSteps& steps, int Pos);
    void repaintSteps();
    void shown();
    void fitHeight();
    void BreakClick() { aborted_ = true; }

    QString opis_;
    QString opisBis_;
    bool moznaPrzerwac_ = false;
    bool blokadaStopBis_ = false;
    bool tworzRaport_ = false;
    TQwProgressPokazanieRaportu kiedy_ = TQwProgressPokazanieRaportu::pprPokazNaStarcie;
    QPointer<TFrmQwProgress> window_;
    BarSteps main_;
    BarSteps bis_;
    // Since the steps were last shown; a change not shown yet is pending.
    QElapsedTimer painted_;
    bool pending_ = false;
    bool aborted_ = false;
};
