/*
 * Shows a "please wait" window with one or two progress bars during a long operation and keeps
 * stepping them cheap. TQwProgressForm holds the settings and step counters; Start creates or
 * reuses a TFrmQwProgress, and Stop or the destructor frees it. A step goes through
 * setBarPosition, which works out the range of positions sharing one percentage, so that later
 * steps inside it only count. When a repaint is due, repaintSteps updates both bars and processes
 * events, and it is there that a click on the break button can set aborted_. The window itself
 * handles dragging and the report window docked below it.
 */
#include "common/forms/uqwprogressform.h"

#include "common/forms/uqwprogressreportform.h"
#include "common/rounding.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The fixed window heights that fitHeight chooses from. The button row adds 24 pixels (101 to 125,
// 165 to 189) and the second bar 64 (101 to 165), so a change to either part's layout has to be
// carried into these numbers.
constexpr int FormWidth = 380;
constexpr int HeightPlain = 101;
constexpr int HeightButtons = 125;
constexpr int HeightBisPlain = 165;
constexpr int HeightBisButtons = 189;

const QColor HeaderColour(0, 52, 102);

// The largest integer not above a / b, for b > 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates towards zero, so a negative remainder needs one less: -100 / 200 is
    // 0, but the floor is -1. setBarPosition passes negative values for the band of 0 percent.
    return a / b - (a % b < 0 ? 1 : 0);
}

TQwProgressBar* makeBar(QWidget* parent, const QString& name)
{
    auto* bar = new TQwProgressBar(parent);
    bar->setObjectName(name);
    bar->SetOrientation(TQwPBOrientation::orHorizontal);
    bar->SetStyle(TQwPBStyle::sSolid);
    bar->SetBevelOuter(TQwPbBevelOuter::bvLowered);
    bar->SetBarBevelOuter(TQwPbBevelOuter::bvNone);
    bar->SetBeginColor(QColor(56, 85, 131));
    bar->SetEndColor(Qt::white);
    bar->SetMin(0);
    // Only a starting range; Start and StartBis set the real one.
    bar->SetMax(100);
    bar->SetShowText(true);
    bar->SetShowTextStyle(TQwPbShowTextStyle::stsPercent);
    bar->setFixedHeight(16);
    return bar;
}

QWidget* header(QWidget* parent, QLabel*& cross, QLabel*& caption, const QString& text)
{
    auto* band = new QFrame(parent);
    // Without this the band would not paint the palette's Window colour set below. The caption
    // inherits the white text from the same palette.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, HeaderColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    cross = new QLabel(band);
    cross->setObjectName(QStringLiteral("imgCross"));
    cross->setPixmap(band->style()->standardIcon(QStyle::SP_BrowserReload).pixmap(14, 14));
    caption = new QLabel(text, band);
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setBold(true);
    caption->setFont(font);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(cross);
    row->addWidget(caption, 1);
    return band;
}

} // namespace

// ---- TFrmQwProgress ----

TFrmQwProgress::TFrmQwProgress(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::StayOnTop)
{
    setObjectName(QStringLiteral("FrmQwProgress"));
    setWindowTitle(QStringLiteral("Proszę czekać ..."));
    setBorderStyle(ui::BorderStyle::None);
    setPosition(ui::FormPosition::ScreenCenter);
    setCursor(Qt::BusyCursor);
    setFixedSize(FormWidth, HeightPlain);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain);

    auto* column = new QVBoxLayout(pnlMain);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(3);
    auto* band = header(pnlMain, imgCross, Label1, QStringLiteral("Proszę czekać ..."));
    // The cast relies on header() creating a QFrame behind its QWidget return type.
    pnlHeader = static_cast<QFrame*>(band);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    Label1->setObjectName(QStringLiteral("Label1"));
    column->addWidget(pnlHeader);

    auto* group = new QFrame(pnlMain);
    group->setFrameShape(QFrame::StyledPanel);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(4, 2, 4, 2);
    groupColumn->setSpacing(2);
    lblopis = new QLabel(group);
    lblopis->setObjectName(QStringLiteral("lblopis"));
    lblopis->setWordWrap(true);
    // Room for two lines whatever the text, so a changing description does not shift the bars
    // inside the fixed window height.
    lblopis->setFixedHeight(2 * lblopis->fontMetrics().height());
    ProgressBar = makeBar(group, QStringLiteral("ProgressBar"));
    groupColumn->addWidget(lblopis);
    groupColumn->addWidget(ProgressBar);
    dxlcgProgressBis = new QWidget(group);
    dxlcgProgressBis->setObjectName(QStringLiteral("dxlcgProgressBis"));
    auto* bisColumn = new QVBoxLayout(dxlcgProgressBis);
    bisColumn->setContentsMargins(0, 0, 0, 0);
    bisColumn->setSpacing(2);
    lblOpisBis = new QLabel(dxlcgProgressBis);
    lblOpisBis->setObjectName(QStringLiteral("lblOpisBis"));
    lblOpisBis->setWordWrap(true);
    lblOpisBis->setFixedHeight(2 * lblOpisBis->fontMetrics().height());
    ProgressBarBis = makeBar(dxlcgProgressBis, QStringLiteral("ProgressBarBis"));
    bisColumn->addWidget(lblOpisBis);
    bisColumn->addWidget(ProgressBarBis);
    dxlcgProgressBis->hide();
    groupColumn->addWidget(dxlcgProgressBis);
    column->addWidget(group);

    dxlcgButton = new QWidget(pnlMain);
    dxlcgButton->setObjectName(QStringLiteral("dxlcgButton"));
    auto* buttons = new QHBoxLayout(dxlcgButton);
    buttons->setContentsMargins(4, 0, 4, 2);
    cbxShowReport = new QCheckBox(QStringLiteral("Pokaż okno raportu"), dxlcgButton);
    cbxShowReport->setObjectName(QStringLiteral("cbxShowReport"));
    btnPrzerwij = new ui::Button(QStringLiteral("Przerwij"), dxlcgButton);
    btnPrzerwij->setObjectName(QStringLiteral("btnPrzerwij"));
    buttons->addWidget(cbxShowReport);
    buttons->addStretch(1);
    buttons->addWidget(btnPrzerwij);
    dxlcgButton->hide();
    column->addWidget(dxlcgButton);
    column->addStretch(1);

    // The fields are defined once here, while the list is still closed; Start opens it and Stop
    // closes it.
    mdRaport.addField(db::FieldDef::data(QStringLiteral("TYP"), db::FieldType::Integer));
    mdRaport.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 255));

    // clicked is emitted by the user or by click(), not by setChecked(). Start uses click() to run
    // this handler, and the report's onCloseClicked uses setChecked() to avoid running it.
    ui::on(cbxShowReport, &QCheckBox::clicked, this, &TFrmQwProgress::cbxShowReportClick);
    // Only the component ends the window.
    onCloseQuery = [this](bool& canClose) { canClose = mayClose_; };
}

TFrmQwProgressReport* TFrmQwProgress::ReportWindow() const
{
    return report_;
}

void TFrmQwProgress::FreeFromComponent()
{
    // The close query answers with mayClose_, so from here on a close request is granted.
    mayClose_ = true;
    if (report_)
        report_->free();
    free();
}

void TFrmQwProgress::cbxShowReportClick()
{
    // Unticking only hides the report window. It is kept, so ticking again shows the same window
    // where it was left.
    if (!cbxShowReport->isChecked()) {
        if (report_)
            report_->hide();
        return;
    }
    if (!report_) {
        report_ = ui::createForm<TFrmQwProgressReport>(this);
        report_->SetData(mdRaport);
        report_->onCloseClicked = [this] { cbxShowReport->setChecked(false); };
        report_->onAttach = [this] { AttachReport(true); };
        // Only the first showing docks the report and gives it this window's width; later docking
        // through onAttach keeps the width the user chose.
        AttachReport(false);
    }
    report_->show();
    if (btnPrzerwij->isVisible() && btnPrzerwij->isEnabled())
        btnPrzerwij->setFocus();
}

void TFrmQwProgress::AttachReport(bool keepWidth)
{
    if (!report_)
        return;
    attached_ = true;
    // Qt's bottom() is the last pixel row inside the frame, hence the + 1: a window with top 100
    // and height 125 has bottom 224, and the report starts at 225.
    report_->move(frameGeometry().left(), frameGeometry().bottom() + 1);
    if (!keepWidth)
        report_->resize(width(), report_->height());
}

void TFrmQwProgress::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        downAt_ = event->globalPosition().toPoint();
        // Decided at the press, before the drag changes any position. The report follows only if
        // it is visible and touches this window exactly; a gap of one pixel leaves it where it is.
        attached_ = report_ && report_->isVisible()
            && report_->frameGeometry().top() == frameGeometry().bottom() + 1
            && report_->frameGeometry().left() == frameGeometry().left();
    }
    QCoreApplication::processEvents();
}

void TFrmQwProgress::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Global coordinates are needed, since local ones would shift along with the window. Each
        // event moves it by the distance since the last one: from (500, 300) to (508, 303) is 8
        // right and 3 down.
        const QPoint now = event->globalPosition().toPoint();
        move(pos() + (now - downAt_));
        downAt_ = now;
        if (attached_)
            AttachReport(true);
    }
    QCoreApplication::processEvents();
}

// ---- TQwProgressForm ----

TQwProgressForm::TQwProgressForm(QObject* owner)
    : QObject(owner)
{
}

TQwProgressForm::~TQwProgressForm()
{
    // Covers a component destroyed without Stop. window_ is a QPointer, so it is null if the
    // window has already gone.
    if (window_)
        window_->FreeFromComponent();
}

void TQwProgressForm::SetOpis(const QString& value)
{
    // Kept even without a window, because Start copies it into the label. With a window, repaint()
    // draws at once, as a busy operation may not return to the event loop soon.
    opis_ = value;
    if (window_) {
        window_->lblopis->setText(value);
        window_->repaint();
    }
}

void TQwProgressForm::SetOpisBis(const QString& value)
{
    opisBis_ = value;
    if (window_) {
        window_->lblOpisBis->setText(value);
        window_->repaint();
    }
}

void TQwProgressForm::SetMoznaPrzerwac(bool value)
{
    moznaPrzerwac_ = value;
    if (window_) {
        window_->dxlcgButton->setVisible(value);
        window_->repaint();
    }
}

bool TQwProgressForm::IsShown() const
{
    return window_ && window_->isVisible();
}

void TQwProgressForm::fitHeight()
{
    const bool buttons = moznaPrzerwac_ || tworzRaport_;
    // isVisibleTo tells whether the panel itself is hidden, even while the window is not on screen
    // yet. Start calls this before show(), when isVisible() would be false in any case. The caller
    // must make sure window_ exists.
    const bool bis = window_->dxlcgProgressBis->isVisibleTo(window_);
    window_->setFixedHeight(bis ? (buttons ? HeightBisButtons : HeightBisPlain)
                                : (buttons ? HeightButtons : HeightPlain));
}

void TQwProgressForm::Start(int Min, int Max)
{
    if (!window_) {
        window_ = ui::createForm<TFrmQwProgress>();
        // Each window its own name, as several operations may show one.
        QString name;
        do {
            name = QStringLiteral("FrmSuwak%1").arg(QRandomGenerator::global()->bounded(9999));
        } while ([&name] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name)
                    return true;
            return false;
        }());
        window_->setObjectName(name);
        // Connected only when the window is created, so a second Start without Stop does not
        // connect the button twice.
        ui::on(window_->btnPrzerwij, &QPushButton::clicked, this, &TQwProgressForm::BreakClick);
    }
    TFrmQwProgress& w = *window_;
    w.lblopis->setText(opis_);
    // Min first, so that a Min above the previous Max is refused by the bar.
    w.ProgressBar->SetMin(Min);
    // Keeps the range at least one wide: Start(5, 5) gives 5 to 6.
    w.ProgressBar->SetMax(Min < Max ? Max : Min + 1);
    w.ProgressBar->SetPosition(0);
    // Empties the quick band, so the first step does the full calculation for the new range. An
    // abort from an earlier run is forgotten as well.
    main_ = {};
    aborted_ = false;
    const bool buttons = moznaPrzerwac_ || tworzRaport_;
    w.dxlcgProgressBis->hide();
    w.dxlcgButton->setVisible(buttons);
    w.btnPrzerwij->setVisible(moznaPrzerwac_);
    w.cbxShowReport->setVisible(tworzRaport_);
    fitHeight();
    // A second Start without Stop finds the list still open, so it is closed before being opened
    // anew.
    if (w.mdRaport.isActive())
        w.mdRaport.close();
    w.mdRaport.open();
    QCoreApplication::processEvents();
    w.show();
    w.repaint();
    shown();
    const bool report = tworzRaport_ && kiedy_ == TQwProgressPokazanieRaportu::pprPokazNaStarcie;
    // click() and not setChecked(), because the click handler is what opens or hides the report.
    // It also closes a report left open by an earlier Start that should not show now.
    if (w.cbxShowReport->isChecked() != report)
        w.cbxShowReport->click();
}

void TQwProgressForm::StartBis(int Min, int Max)
{
    if (!window_)
        return;
    TFrmQwProgress& w = *window_;
    w.lblOpisBis->setText(opisBis_);
    w.ProgressBarBis->SetMin(Min);
    w.ProgressBarBis->SetMax(Min < Max ? Max : Min + 1);
    w.ProgressBarBis->SetPosition(0);
    bis_ = {};
    // Growing from 101 to 165 pixels moves the bottom edge down, so a docked report has to be
    // placed below it again after the resize.
    const bool attached = w.ReportAttached();
    w.dxlcgProgressBis->show();
    fitHeight();
    QCoreApplication::processEvents();
    w.repaint();
    shown();
    if (attached)
        w.AttachReport(true);
}

void TQwProgressForm::StopBis()
{
    // With the lock set, the second bar stays visible between one StartBis and the next, and the
    // window keeps its height.
    if (!window_ || blokadaStopBis_)
        return;
    TFrmQwProgress& w = *window_;
    const bool attached = w.ReportAttached();
    w.dxlcgProgressBis->hide();
    bis_ = {};
    fitHeight();
    if (attached)
        w.AttachReport(true);
    w.repaint();
}

// Stores the position and repaints only when needed. The result is the abort flag, not whether the
// bar moved. Positions above the maximum are cut to it.
bool TQwProgressForm::setBarPosition(TQwProgressBar& bar, BarSteps& steps, int Pos)
{
    const int max = bar.Max();
    if (Pos > max)
        Pos = max;
    // Has to be worked out before last is overwritten. It is true only on arrival at the maximum,
    // so repeated steps there do not force further repaints.
    const bool reachesMax = Pos == max && steps.last != Pos;
    steps.last = Pos;
    if (Pos >= steps.quickFrom && Pos <= steps.quickTo)
        return aborted_;
    const qint64 after = max == 0 ? qint64(Pos) : RoundHalfEven((long double)Pos * 100 / max);
    if (after != steps.percent) {
        steps.target = Pos;
        steps.percent = after;
        pending_ = true;
    }
    // The positions p with (2 * after - 1) * max < 200 * p < (2 * after + 1)
    // * max round to after; an exact half may round away, and Max itself
    // stays outside, so the last step always comes this way.
    if (max > 0) {
        // With max 300 and 1 percent, below is 300 and above is 900, so positions 2 to 4 form the
        // band (0.67 to 1.33 percent). At 100 percent the cap of 200 * max gives 299 as the top,
        // which leaves 300 itself outside.
        const qint64 below = (2 * after - 1) * max;
        const qint64 above = std::min((2 * after + 1) * max, qint64(200) * max);
        steps.quickFrom = int(floorDiv(below, 200) + 1);
        steps.quickTo = int(floorDiv(above - 1, 200));
    } else {
        // Without a positive maximum there is no band, so from, being above to, sends every
        // position through the full calculation.
        steps.quickFrom = std::numeric_limits<int>::max();
        steps.quickTo = std::numeric_limits<int>::min();
    }
    // Arrival at the maximum is painted without waiting for the interval. pending_ is shared, so a
    // step of one bar can also bring out a change the other left waiting.
    if (reachesMax || (pending_ && painted_.hasExpired(RepaintInterval)))
        repaintSteps();
    return aborted_;
}

void TQwProgressForm::repaintSteps()
{
    // A bar paints the strip it changes at once; nothing else in the window
    // changed with the steps.
    window_->ProgressBar->SetPosition(main_.target);
    window_->ProgressBarBis->SetPosition(bis_.target);
    // A click on the break button is handled here, which is why setBarPosition reads aborted_ only
    // after this method returns. The clock restarts afterwards, so time spent on events does not
    // count towards the interval.
    QCoreApplication::processEvents();
    shown();
}

void TQwProgressForm::shown()
{
    painted_.start();
    pending_ = false;
}

bool TQwProgressForm::SetPosition(int Pos)
{
    return window_ ? setBarPosition(*window_->ProgressBar, main_, Pos) : false;
}

bool TQwProgressForm::SetPositionBis(int Pos)
{
    return window_ ? setBarPosition(*window_->ProgressBarBis, bis_, Pos) : false;
}

void TQwProgressForm::Stop()
{
    if (!window_)
        return;
    // quickStep does not look at window_, so the bands must be emptied; otherwise StepIt would go
    // on counting after Stop. aborted_ is left alone and can still be read.
    main_ = {};
    bis_ = {};
    window_->mdRaport.close();
    TFrmQwProgress* w = window_;
    // Cleared before the window is freed, so that a call arriving meanwhile finds no window and
    // does nothing.
    window_ = nullptr;
    w->FreeFromComponent();
}
