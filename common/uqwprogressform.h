#pragma once

#include "common/uqwprogressbar.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>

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
// "Przerwij", Stop frees the window. The window repaints and lets events
// through only when a bar's rounded percentage changes, so a loop over many
// rows is not slowed by it. Without a window everything but Start does
// nothing and the position operations answer false.
class TQwProgressForm : public QObject {
    Q_OBJECT

public:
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
    bool StepIt();
    bool StepItBis();
    void StopBis();
    void Stop();

    // The window, null before Start and after Stop.
    TFrmQwProgress* Window() const { return window_; }
    // The window exists and is shown.
    bool IsShown() const;
    bool Aborted() const { return aborted_; }

private:
    bool setBarPosition(TQwProgressBar& bar, int& last, int Pos);
    void fitHeight();
    void BreakClick() { aborted_ = true; }

    QString opis_;
    QString opisBis_;
    bool moznaPrzerwac_ = false;
    bool blokadaStopBis_ = false;
    bool tworzRaport_ = false;
    TQwProgressPokazanieRaportu kiedy_ = TQwProgressPokazanieRaportu::pprPokazNaStarcie;
    QPointer<TFrmQwProgress> window_;
    int last_ = 0;
    int lastBis_ = 0;
    bool aborted_ = false;
};
