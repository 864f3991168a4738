/*
 * Tests the progress bar, the progress window that drives one or two such bars, and the report
 * window with its exports and printing. Bar tests render the widget to an image and check single
 * pixels against positions worked out by hand. Window tests call Start, then steps, then Stop;
 * since a step repaints only after RepaintInterval has passed, they sleep a little longer than
 * that wherever a change must be visible. Export tests replace the save dialog with a handler that
 * returns a path in a temporary directory, answer the message box, and read the written file back.
 */
#include "common/forms/qvpreview.h"
#include "common/forms/uqwprogressform.h"
#include "common/forms/uqwprogressreportform.h"
#include "common/msgbox.h"
#include "common/widgets/cxgridpopupmenu.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/uqwprogressbar.h"
#include "platform/report/render.h"
#include "platform/ui/fontmap.h"
#include "platform/ui/groupgridview.h"
#include "platform/xlsx/sheet.h"
#include "platform/xml/document.h"
#include "tests/common/samplereport.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "tests/support/xlsxreadback.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

// Runs during static initialization, ahead of the test registrations further down, which are
// initialized in order of appearance. The comma operator only gives the call a value to store.
const bool seamsInstalled = (test::installUiSeams(), true);

// Renders the bar without needing it on the screen. RGB32 has no alpha, so pixels compare directly
// with plain colours.
QImage picture(TQwProgressBar& bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A horizontal bar of 102 × 20 without an edge, so the inner rectangle is
// the whole control and blocks are 2 * 20 / 3 + 2 = 15 pixels apart.
std::unique_ptr<TQwProgressBar> plainBar(TQwPBStyle style)
{
    // A new bar is vertical with a lowered edge, so both are changed here; left alone they would
    // shift the pixel positions the tests count on.
    auto bar = std::make_unique<TQwProgressBar>();
    bar->SetOrientation(TQwPBOrientation::orHorizontal);
    bar->SetBevelOuter(TQwPbBevelOuter::bvNone);
    bar->SetStyle(style);
    bar->SetBeginColor(Qt::red);
    // With the range 0 to 100 a position p ends at p * 102 / 100, cut to a whole pixel: 50 gives
    // 51 and 99 gives 100.
    bar->resize(102, 20);
    return bar;
}

// Pins the defaults that callers get without setting anything. The orientation is vertical
// although the size is wider than high, so a horizontal bar has to ask for it.
TEST(TQwProgressBar, NewBarAsDesigned)
{
    TQwProgressBar bar;
    EXPECT_EQ(bar.size(), QSize(150, 16));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_EQ(bar.Orientation(), TQwPBOrientation::orVertical);
    EXPECT_EQ(bar.Style(), TQwPBStyle::sRectangles);
    EXPECT_EQ(bar.BevelOuter(), TQwPbBevelOuter::bvLowered);
    EXPECT_EQ(bar.BeginColor(), QColor(0, 0, 128));
    EXPECT_FALSE(bar.ShowText());
}

// A scalable font comes back with its family, weight and size unchanged; the bitmap font further
// down is the case that gets replaced.
TEST(TQwProgressBar, VerticalTextKeepsAnOutlineFont)
{
    TQwProgressBar bar;
    bar.setFont(ui::formFont(QStringLiteral("Tahoma"), 9, true));
    const QFont vertical = bar.VerticalTextFont();
    EXPECT_EQ(vertical.family(), bar.font().family());
    EXPECT_TRUE(vertical.bold());
    EXPECT_EQ(vertical.pointSize(), 9);
}

// A bitmap font of one glyph, enough for the font database to know it.
const char BitmapFont[] = R"(STARTFONT 2.1
FONT -zentara-bitmapowa-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 2
FONT_ASCENT 8
FONT_DESCENT 0
ENDPROPERTIES
CHARS 1
STARTCHAR one
ENCODING 49
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
18
38
18
18
18
18
3C
00
ENDCHAR
ENDFONT
)";

TEST(TQwProgressBar, VerticalTextOfABitmapFontIsDrawnInArial)
{
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray(BitmapFont));
    // Whether such a font loads depends on the platform, and without it there is nothing to check.
    if (id < 0)
        GTEST_SKIP() << "this font database takes no bitmap fonts";
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    TQwProgressBar bar;
    bar.setFont(QFont(family, 8));
    // Compared with the mapped name, because the family in use for Arial may be another one on
    // this system. The size is kept.
    EXPECT_EQ(bar.VerticalTextFont().family(), ui::mapFontFamily(QStringLiteral("Arial")));
    EXPECT_EQ(bar.VerticalTextFont().pointSize(), 8);
    // The font is registered for the whole application, so it is removed before other tests run.
    QFontDatabase::removeApplicationFont(id);
}

TEST(TQwProgressBar, RangeNeverCrossesAndTextFollowsIt)
{
    TQwProgressBar bar;
    bar.SetMax(150);
    bar.SetMin(50);
    // Halfway through the range 50 to 150, so 50 % and not the 100 that the bare position would
    // suggest.
    bar.SetPosition(100);
    EXPECT_EQ(bar.Text(), QStringLiteral("50 %"));
    bar.SetMax(40); // below Min: refused
    EXPECT_EQ(bar.Max(), 150);
    bar.SetMin(200); // above Max: refused
    EXPECT_EQ(bar.Min(), 50);
    // The refused calls left the range at 50 to 150, which is why one step above Min is 1 %.
    bar.SetPosition(51); // 1 / 100
    EXPECT_EQ(bar.Text(), QStringLiteral("1 %"));
    bar.SetMax(58); // 1 / 8 = 12.5: halves go to the even neighbour
    EXPECT_EQ(bar.Text(), QStringLiteral("12 %"));
    // This style shows the position itself, without taking Min off and without a percent sign.
    bar.SetShowTextStyle(TQwPbShowTextStyle::stsPosition);
    EXPECT_EQ(bar.Text(), QStringLiteral("51"));
}

TEST(TQwProgressBar, PositionAtMinDrawsNoBar)
{
    auto bar = plainBar(TQwPBStyle::sSolid);
    // With the text on, the picture is not blank even at Min, so the check is for the bar's colour
    // and not for an empty image.
    bar->SetShowText(true);
    EXPECT_TRUE(bar->BarRect().isEmpty());
    const QImage image = picture(*bar);
    for (int x = 0; x < image.width(); x += 5)
        EXPECT_NE(QColor(image.pixel(x, 1)), QColor(Qt::red)) << x;
    bar->SetPosition(50);
    // 50 * 102 / 100 = 51 pixels wide, over the full height.
    EXPECT_EQ(bar->BarRect(), QRect(0, 0, 51, 20));
    EXPECT_EQ(QColor(picture(*bar).pixel(10, 1)), QColor(Qt::red));
}

TEST(TQwProgressBar, LastPartialBlockOnlyAtMax)
{
    auto bar = plainBar(TQwPBStyle::sRectangles);
    // Blocks are 13 pixels wide and start at 0, 15, 30 and so on. The one starting at 75 ends at
    // 87 and fits; the next would run from 90 to 102, past the edge at 100, so it is left out.
    bar->SetPosition(99); // bar right edge at 100: the last whole block ends at 87
    QImage image = picture(*bar);
    EXPECT_EQ(QColor(image.pixel(80, 5)), QColor(Qt::red));
    EXPECT_NE(QColor(image.pixel(95, 5)), QColor(Qt::red));
    // At Max the block starting at 90 is drawn as far as the control reaches, so pixel 95 is now
    // red.
    bar->SetPosition(100);
    image = picture(*bar);
    EXPECT_EQ(QColor(image.pixel(95, 5)), QColor(Qt::red));
    // Two pixels stay empty between blocks.
    EXPECT_NE(QColor(image.pixel(13, 5)), QColor(Qt::red));
    // The last pixel of the first block; 13 and 14 are the gap before the next one at 15.
    EXPECT_EQ(QColor(image.pixel(12, 5)), QColor(Qt::red));
}

TEST(TQwProgressBar, PicturesAddTheLastGlyphOnlyAtMaxExactly)
{
    auto bar = plainBar(TQwPBStyle::sPictures);
    // Ten pixels wide, so the glyphs start at multiples of 10.
    QImage glyph(10, 16, QImage::Format_RGB32);
    glyph.fill(Qt::blue);
    bar->SetGlyph(glyph);
    EXPECT_EQ(bar->height(), 20) << "a horizontal bar takes the glyph's height + 4";
    // The edge is at 95 * 102 / 100 = 96, and a glyph starting at 90 would need to reach 100.
    bar->SetPosition(95); // glyphs over 0..89, none at 90
    EXPECT_EQ(QColor(picture(*bar).pixel(85, 5)), QColor(Qt::blue));
    EXPECT_NE(QColor(picture(*bar).pixel(94, 5)), QColor(Qt::blue));
    // Ten glyphs fill 0 to 99, which leaves two pixels of the 102; the extra glyph shows its first
    // two columns there.
    bar->SetPosition(100); // glyphs over 0..99 and, at Max exactly, one more at 100
    EXPECT_EQ(QColor(picture(*bar).pixel(101, 5)), QColor(Qt::blue));
    bar->SetPosition(120); // beyond Max: the same glyphs without the extra one
    EXPECT_EQ(QColor(picture(*bar).pixel(94, 5)), QColor(Qt::blue));
    EXPECT_NE(QColor(picture(*bar).pixel(101, 5)), QColor(Qt::blue));
}

TEST(TQwProgressBar, BlendAndChangedStrip)
{
    // The last two arguments give the share of the way from the first colour to the second, and
    // fractions are cut: half of 255 is 127, and one third of the way from 200 to 0 is 133.
    EXPECT_EQ(BlendColor(QColor(0, 0, 0), QColor(255, 100, 10), 1, 2), QColor(127, 50, 5));
    EXPECT_EQ(BlendColor(QColor(200, 0, 0), QColor(0, 0, 0), 1, 3), QColor(133, 0, 0));
    auto bar = plainBar(TQwPBStyle::sSolid);
    // BarChangeRect takes the old position and reads the new one from the bar, so the position has
    // to be set first.
    bar->SetPosition(40);
    // From P(20) - 2 to P(40) + 2 over the whole height.
    EXPECT_EQ(bar->BarChangeRect(20), QRect(QPoint(18, 0), QPoint(41, 19)));
    bar->SetStyle(TQwPBStyle::sRectangles);
    // Blocks come and go whole, so the strip is wider by one block distance of 15 on both sides:
    // 20 - 2 - 15 = 3, and 40 + 2 + 15 = 57, whose last pixel is 56.
    EXPECT_EQ(bar->BarChangeRect(20), QRect(QPoint(3, 0), QPoint(56, 19)));
}

// Collects what a widget's paint events cover.
class PaintedArea : public QObject {
public:
    // Watches from construction on; Qt drops the filter by itself when this object is destroyed.
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion area;

protected:
    // Returns false so that the widget still gets the event and really paints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

TEST(TQwProgressBar, AMoveRepaintsItsStripAndTheTextAtOnce)
{
    auto bar = plainBar(TQwPBStyle::sSolid);
    bar->SetShowText(true);
    bar->SetPosition(80);
    bar->show();
    // Lets the first full paint pass before the watcher is installed, or that paint would cover
    // every area checked below.
    QCoreApplication::processEvents();
    PaintedArea painted(bar.get());
    // No events are processed after this call, so the paint counted next must have happened inside
    // SetPosition.
    bar->SetPosition(90);
    EXPECT_EQ(painted.paints, 1);
    EXPECT_TRUE(painted.area.contains(bar->BarChangeRect(80)));
    EXPECT_TRUE(painted.area.contains(bar->BarTextRect()));
    // The strip runs from 81 - 2 = 79 to 91 + 2 = 93, to the right of the centred text. If the two
    // met, painting one could pass for painting the other.
    EXPECT_FALSE(bar->BarChangeRect(80).intersects(bar->BarTextRect())) << "apart, so both count";
    EXPECT_FALSE(painted.area.contains(QPoint(1, 1))) << "the rest stays as it was";
}

TEST(TQwProgressBar, TextInkLiesCentredInTheTextArea)
{
    auto bar = plainBar(TQwPBStyle::sSolid);
    bar->SetShowText(true);
    // The position is still Min, so there is no bar and whatever differs from the background
    // belongs to the text.
    const QImage image = picture(*bar);
    const QRgb background = image.pixel(0, 0);
    // Grows by uniting single pixels; a null rectangle united with another gives that other one,
    // so it needs no special first step.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    // Without ink the containment check below would say nothing about where the text lies.
    ASSERT_FALSE(ink.isEmpty()) << "0 % is drawn";
    EXPECT_TRUE(bar->BarTextRect().contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_NEAR(ink.center().x(), bar->width() / 2, 2);
}

// ---- the progress window ----

TEST(TQwProgressForm, NothingWithoutWindow)
{
    // Code that reports progress may run where nobody called Start: steps then answer false,
    // meaning no abort, and stopping does nothing.
    TQwProgressForm progress;
    EXPECT_FALSE(progress.StepIt());
    EXPECT_FALSE(progress.SetPositionBis(3));
    progress.StopBis();
    progress.Stop();
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_FALSE(progress.IsShown());
}

TEST(TQwProgressForm, RangesAndSteps)
{
    TQwProgressForm progress;
    // Set before there is a window; Start hands the text over to it.
    progress.SetOpis(QStringLiteral("Eksport list płac"));
    // An empty range is widened by one, giving 5 to 6, so the percentage has a span to divide by.
    progress.Start(5, 5);
    ASSERT_TRUE(progress.IsShown());
    TFrmQwProgress& w = *progress.Window();
    EXPECT_TRUE(w.objectName().startsWith(QStringLiteral("FrmSuwak")));
    EXPECT_EQ(w.lblopis->text(), QStringLiteral("Eksport list płac"));
    EXPECT_EQ(w.ProgressBar->Min(), 5);
    EXPECT_EQ(w.ProgressBar->Max(), 6);

    // A second Start without Stop keeps the same window, so the reference taken above stays valid.
    progress.Start(0, 3);
    const QString shown[]
        = {QStringLiteral("33 %"), QStringLiteral("67 %"), QStringLiteral("100 %")};
    for (const QString& text : shown) {
        // A step sooner than the interval may leave the old text standing, so the loop waits
        // before it reads the bar.
        QThread::msleep(TQwProgressForm::RepaintInterval + 5);
        EXPECT_FALSE(progress.StepIt());
        EXPECT_EQ(w.ProgressBar->Text(), text);
    }
    // Above Max: shows 100 % and remembers Max, so the next step asks Max + 1.
    progress.Start(0, 10);
    progress.SetPosition(25);
    EXPECT_EQ(w.ProgressBar->Position(), 10);
    progress.StepIt();
    EXPECT_EQ(w.ProgressBar->Position(), 10);
    // Frees the window, so the reference w must not be used after this line.
    progress.Stop();
    EXPECT_EQ(progress.Window(), nullptr);
}

// Jumps in either direction, across and within a percentage, and onto the
// exact halves, which go to the even neighbour: each change of percentage
// is shown once the repaint interval has passed.
TEST(TQwProgressForm, PositionsShowTheirRoundedPercentage)
{
    struct Case {
        int max;
        int position;
        const char* shown;
    };
    // Order matters within a range: each position is reached from the one before it, so the rows
    // jump up and down instead of starting afresh.
    const Case cases[] = {
        {1000, 4, "0 %"},
        {1000, 6, "1 %"},
        {1000, 14, "1 %"},
        {1000, 5, "0 %"}, // 0.5
        {1000, 15, "2 %"}, // 1.5
        {1000, 25, "2 %"}, // 2.5
        {1000, 3, "0 %"},
        {1000, 999, "100 %"}, // 99.9
        {8, 1, "12 %"}, // 12.5
        {8, 3, "38 %"}, // 37.5
        {8, 2, "25 %"},
        {8, 0, "0 %"},
    };
    TQwProgressForm progress;
    int max = 0;
    for (const Case& c : cases) {
        // Start is called only when the range changes, as it would reset the position between the
        // jumps.
        if (c.max != max)
            progress.Start(0, max = c.max);
        QThread::msleep(TQwProgressForm::RepaintInterval + 5);
        progress.SetPosition(c.position);
        EXPECT_EQ(progress.Window()->ProgressBar->Text(), QString::fromUtf8(c.shown))
            << c.max << " " << c.position;
    }
    progress.Stop();
}

TEST(TQwProgressForm, HeightsAndRows)
{
    struct Case {
        bool abort;
        bool report;
        bool bis;
        int height;
    };
    // The heights add up: 101 for the bare window, 24 for the button row, which abort and report
    // both use, and 64 for the second bar. With abort and the second bar that is 101 + 24 + 64 =
    // 189.
    const Case cases[] = {
        {false, false, false, 101},
        {true, false, false, 125},
        {false, true, false, 125},
        {false, false, true, 165},
        {true, false, true, 189},
    };
    for (const Case& c : cases) {
        TQwProgressForm progress;
        progress.SetMoznaPrzerwac(c.abort);
        progress.SetTworzRaport(c.report);
        // On demand, so that Start does not open the report window as well.
        progress.SetKiedyPokazacRaport(TQwProgressPokazanieRaportu::pprPokazNaZadanie);
        progress.Start(0, 10);
        if (c.bis)
            progress.StartBis(0, 4);
        TFrmQwProgress& w = *progress.Window();
        EXPECT_EQ(w.height(), c.height) << c.abort << c.report << c.bis;
        EXPECT_EQ(w.dxlcgButton->isVisible(), c.abort || c.report);
        EXPECT_EQ(w.btnPrzerwij->isVisible(), c.abort);
        EXPECT_EQ(w.cbxShowReport->isVisible(), c.report);
        EXPECT_EQ(w.dxlcgProgressBis->isVisible(), c.bis);
        progress.Stop();
    }
}

// The second bar can be stopped on its own while the window stays. With the lock set StopBis
// leaves the bar alone; once the lock is off the same call hides its row and the window shrinks
// back.
TEST(TQwProgressForm, StopBisHonoursTheLock)
{
    TQwProgressForm progress;
    progress.Start(0, 10);
    progress.SetOpisBis(QStringLiteral("Pracownicy"));
    progress.StartBis(0, 4);
    TFrmQwProgress& w = *progress.Window();
    EXPECT_EQ(w.lblOpisBis->text(), QStringLiteral("Pracownicy"));
    QThread::msleep(TQwProgressForm::RepaintInterval + 5);
    EXPECT_FALSE(progress.StepItBis());
    EXPECT_EQ(w.ProgressBarBis->Text(), QStringLiteral("25 %"));
    progress.SetBlokadaStopBis(true);
    progress.StopBis();
    EXPECT_TRUE(w.dxlcgProgressBis->isVisible());
    progress.SetBlokadaStopBis(false);
    progress.StopBis();
    EXPECT_FALSE(w.dxlcgProgressBis->isVisible());
    EXPECT_EQ(w.height(), 101);
    progress.Stop();
}

TEST(TQwProgressForm, AbortSeenFromTheStepThatDeliversIt)
{
    TQwProgressForm progress;
    progress.SetMoznaPrzerwac(true);
    progress.Start(0, 100);
    TFrmQwProgress* w = progress.Window();
    EXPECT_FALSE(progress.StepIt());
    // The click waits in the queue until a step repaints and lets events
    // through, which a step does once the repaint interval has passed.
    QMetaObject::invokeMethod(w->btnPrzerwij, &QPushButton::click, Qt::QueuedConnection);
    // This step does not repaint, so it lets no events through and the click is still waiting.
    EXPECT_FALSE(progress.StepIt()) << "too soon after the last repaint";
    QThread::msleep(TQwProgressForm::RepaintInterval + 5);
    EXPECT_TRUE(progress.StepIt());
    // The abort is remembered: this step comes too soon to repaint, yet it answers true as well. A
    // loop that misses the first answer still stops at the next one.
    EXPECT_TRUE(progress.StepIt());
    // Neither the user nor Alt+F4 closes the window; only Stop does.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    progress.Start(0, 100);
    EXPECT_FALSE(progress.StepIt()) << "a new start clears the abort";
    progress.Stop();
}

// Counts the paint events of a widget while it lives.
class PaintCounter : public QObject {
public:
    // Unlike PaintedArea this one only counts, and it may outlive the widget it watches.
    explicit PaintCounter(QWidget* widget)
        : widget_(widget)
    {
        widget_->installEventFilter(this);
    }
    // Stop frees the window, which may go before the counter does.
    ~PaintCounter() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int paints = 0;

protected:
    // Returns false so that counting does not keep the widget from painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    // Turns null when the widget is destroyed, which the destructor relies on.
    QPointer<QWidget> widget_;
};

// A slow operation sees every change of percentage painted; a fast one is
// painted at most once per repaint interval and always at its last step.
TEST(TQwProgressForm, RepaintsFollowTheClockAndTheLastStep)
{
    TQwProgressForm progress;
    progress.Start(0, 4);
    TFrmQwProgress& w = *progress.Window();
    {
        // Kept in its own block so that it stops watching before the fast run starts with a new
        // counter.
        PaintCounter counter(w.ProgressBar);
        const QString shown[] = {QStringLiteral("25 %"), QStringLiteral("50 %"),
            QStringLiteral("75 %"), QStringLiteral("100 %")};
        for (int step = 0; step < 4; ++step) {
            const int before = counter.paints;
            QThread::msleep(TQwProgressForm::RepaintInterval + 5);
            progress.StepIt();
            EXPECT_GT(counter.paints, before) << step;
            EXPECT_EQ(w.ProgressBar->Text(), shown[step]);
        }
    }

    // 200 steps to one percent, run without a pause, so far more steps than repaint intervals.
    constexpr int Steps = 20000;
    progress.Start(0, Steps);
    PaintCounter counter(w.ProgressBar);
    // Counts the steps that painted, not the paint events, as one step may deliver several.
    int moments = 0;
    QElapsedTimer took;
    took.start();
    // Stops one step short of Max so that the last step can be checked by itself.
    for (int step = 0; step < Steps - 1; ++step) {
        const int before = counter.paints;
        progress.StepIt();
        moments += counter.paints > before;
    }
    const qint64 ms = took.elapsed();
    // The bound follows the measured time, so a slow machine does not fail it. The extra 1 is for
    // a repaint at the very start: within three intervals there may be four.
    EXPECT_LE(moments, ms / TQwProgressForm::RepaintInterval + 1) << ms << " ms";
    const int before = counter.paints;
    progress.StepIt();
    EXPECT_GT(counter.paints, before) << "the last step is always shown";
    EXPECT_EQ(w.ProgressBar->Text(), QStringLiteral("100 %"));
    // Taken after the last step, so that a further step can be shown to paint nothing.
    const int atMax = counter.paints;
    progress.StepIt(); // above Max: nothing new to show
    EXPECT_EQ(counter.paints, atMax);

    // A change waiting on one bar is shown with the other bar's next step.
    progress.Start(0, 2);
    progress.StartBis(0, 2);
    progress.StepIt();
    EXPECT_EQ(w.ProgressBar->Text(), QStringLiteral("0 %")) << "too soon after StartBis";
    // Only the clock moves on here: the first bar already stands at 1 of 2 but has not shown it
    // yet.
    QThread::msleep(TQwProgressForm::RepaintInterval + 5);
    progress.StepItBis();
    EXPECT_EQ(w.ProgressBar->Text(), QStringLiteral("50 %"));
    EXPECT_EQ(w.ProgressBarBis->Text(), QStringLiteral("50 %"));
    progress.Stop();
}

// The check box and the report window follow each other: Start opens the report, closing the
// report clears the box, and a click on the box brings the report back.
TEST(TQwProgressForm, ReportWindowFollowsItsCheckBox)
{
    TQwProgressForm progress;
    progress.SetTworzRaport(true);
    progress.SetMoznaPrzerwac(true);
    progress.Start(0, 10);
    TFrmQwProgress& w = *progress.Window();
    ASSERT_TRUE(w.cbxShowReport->isChecked()) << "pprPokazNaStarcie opens it at Start";
    TFrmQwProgressReport* report = w.ReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->width(), w.width());
    // QRect::bottom() is the last row inside the frame, so the report begins on the row after it,
    // without gap or overlap.
    EXPECT_EQ(report->frameGeometry().top(), w.frameGeometry().bottom() + 1);
    // The user may close this window, in contrast to the progress window itself.
    EXPECT_TRUE(report->close());
    EXPECT_FALSE(w.cbxShowReport->isChecked());
    w.cbxShowReport->click();
    // The same pointer as before: closing only hid the window, so its contents are kept.
    EXPECT_EQ(w.ReportWindow(), report);
    EXPECT_TRUE(report->isVisible());
    const std::pair<int, QString> lines[] = {
        {1, QStringLiteral("Rozpoczęto eksport pracowników")},
        {2, QStringLiteral("Kowalski Jan: brak numeru PESEL")},
        {3, QStringLiteral("Brak pliku")},
        {4, QStringLiteral("Wyeksportowano 4 z 10 rekordów")},
    };
    for (const auto& [typ, opis] : lines) {
        // The rows go into the progress window's own dataset, and the report's grid shows them
        // without a further call.
        w.mdRaport.append();
        w.mdRaport.fieldByName(QStringLiteral("TYP")).setValue(typ);
        w.mdRaport.fieldByName(QStringLiteral("OPIS")).setValue(opis);
        w.mdRaport.post();
    }
    // The cell keeps the number 3 as its value while its text is the name of that type.
    EXPECT_EQ(report->cxGrInfo->model()->recordValue(2, 0).toInt(), 3);
    EXPECT_EQ(report->cxGrInfo->model()->recordText(2, 0), QStringLiteral("Błąd"))
        << "the type's name is the cell's text and hint";
    progress.SetOpis(QStringLiteral("Eksport danych pracowników"));
    QThread::msleep(TQwProgressForm::RepaintInterval + 5);
    progress.SetPosition(4);
    test::keepScreenshot(&w, QStringLiteral("qwprogress"));
    test::keepScreenshot(report, QStringLiteral("qwprogressreport"));
    // Both windows as they stand on the screen, the report attached below.
    const QRect both = w.frameGeometry().united(report->frameGeometry());
    QImage screen(both.size(), QImage::Format_RGB32);
    screen.fill(Qt::darkGray);
    {
        QPainter painter(&screen);
        // geometry() leaves out the window frame just as grab() does, so the picture lands where
        // the contents are; taking off the corner of both turns screen coordinates into image
        // coordinates.
        painter.drawPixmap(w.geometry().topLeft() - both.topLeft(), w.grab());
        painter.drawPixmap(report->geometry().topLeft() - both.topLeft(), report->grab());
    }
    test::keepImage(screen, QStringLiteral("qwprogress_with_report"));
    progress.Stop();
}

// ---- the report's exports ----

class QwReportExport : public ::testing::Test {
protected:
    // Three lines chosen for the exports: type 9 has no name of its own and comes out as "Inny",
    // and the second text holds characters that HTML and XML must escape.
    void SetUp() override
    {
        rows.addField(db::FieldDef::data(QStringLiteral("TYP"), db::FieldType::Integer));
        rows.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 255));
        rows.open();
        add(1, QStringLiteral("Rozpoczęto eksport"));
        add(3, QStringLiteral("Błąd zapisu <pliku> & \"kopii\""));
        add(9, QStringLiteral("Koniec"));
    }
    void add(int typ, const QString& opis)
    {
        rows.append();
        rows.fieldByName(QStringLiteral("TYP")).setValue(typ);
        rows.fieldByName(QStringLiteral("OPIS")).setValue(opis);
        rows.post();
    }
    // A file that cannot be opened gives an empty array, so a missing export fails the comparison
    // that follows.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    db::MemoryDataset rows;
    test::TempDir dir;
};

TEST_F(QwReportExport, PagesCarryRowsAndFooter)
{
    // With the three lines from SetUp this makes 63, too many for one page.
    for (int i = 0; i < 60; ++i)
        add(2, QStringLiteral("Ostrzeżenie numer %1").arg(i));
    // Building the document walks through the rows, and the caller's current record has to be the
    // same afterwards.
    rows.setRecNo(2);
    const report::Document document = QwReportDocument(rows);
    EXPECT_EQ(rows.recNo(), 2);
    // Must hold before the first page is taken below.
    ASSERT_GE(document.pageCount(), 2);
    const report::Page& first = document.pages.first();
    EXPECT_EQ(first.orientation, QPageLayout::Landscape);
    QStringList texts;
    for (const report::Item& item : first.items)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Błąd")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rozpoczęto eksport")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Inny")));
    EXPECT_TRUE(texts.contains(QStringLiteral("[Strona 1 ze stron %1]").arg(document.pageCount())));
}

// Runs the whole export path once per format. The typed name may carry another extension than the
// written one, as "raport.dat" becomes "raport.txt", and the message box has to name the file
// really written.
TEST_F(QwReportExport, EveryFormatThroughTheWindow)
{
    struct Case {
        const char* typed;
        const char* written;
        const char* starts;
    };
    // The dialog gives the extension of the filter chosen; the format follows it.
    const Case cases[] = {
        {"raport.dat", "raport.txt", "Typ\tOpis\r\nInformacja\tRozpocz"},
        {"raport.htm", "raport.html", "<!DOCTYPE html>"},
        {"raport.xml", "raport.xml", "<?xml"},
        {"raport.xls", "raport.xlsx", "PK"},
        {"raport.pdf", "raport.pdf", "%PDF"},
        {"raport.rtf", "raport.rtf", "{\\rtf"},
        {"raport.tif", "raport.tif", "II*"},
    };
    ui::FormPtr<TFrmQwProgressReport> window = ui::makeForm<TFrmQwProgressReport>();
    window->SetData(rows);
    for (const Case& c : cases) {
        // Setting a handler returns the one before it, which is put back after the click. The
        // lambda holds references to this loop's variables, so it must not stay installed beyond
        // it.
        const SaveDialogHandler previous
            = SetSaveDialogHandler([&](const SaveDialogRequest& request) {
                  EXPECT_EQ(request.title, QStringLiteral("Eksport do zbioru tekstowego"));
                  EXPECT_TRUE(request.filter.endsWith(QStringLiteral("Pliki TIFF|*.TIF")));
                  return dir.file(QString::fromLatin1(c.typed));
              });
        const QString written = dir.file(QString::fromLatin1(c.written));
        {
            test::MessageResponder boxes;
            boxes.expect(
                QStringLiteral("Eksport do zbioru \"%1\" został zakończony.").arg(written));
            window->ExportClick();
        }
        SetSaveDialogHandler(previous);
        // The first bytes are enough to tell the formats apart, and they show that the content
        // follows the extension.
        EXPECT_TRUE(bytes(written).startsWith(c.starts)) << c.written;
    }
    // The text file is windows-1250 with the type names.
    EXPECT_TRUE(bytes(dir.file(QStringLiteral("raport.txt")))
                    .contains(QByteArray("B\xB3\xB9"
                                         "d\tB\xB3\xB9"
                                         "d zapisu")));
    // Read back through a parser, so the text must survive escaping and unescaping unchanged.
    xml::Document read;
    ASSERT_TRUE(read.loadFile(dir.file(QStringLiteral("raport.xml"))));
    EXPECT_EQ(read.documentElement().select(QStringLiteral("WIERSZ")).size(), 3);
    EXPECT_EQ(read.documentElement().child(1).attribute(QStringLiteral("OPIS")),
        QStringLiteral("Błąd zapisu <pliku> & \"kopii\""));
    EXPECT_TRUE(
        bytes(dir.file(QStringLiteral("raport.html"))).contains("Błąd zapisu &lt;pliku&gt; &amp;"));
    TIFF* tiff
        = TIFFOpen(QFile::encodeName(dir.file(QStringLiteral("raport.tif"))).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // One directory is one page in a TIFF, and the three lines fit on one.
    EXPECT_EQ(TIFFNumberOfDirectories(tiff), 1);
    TIFFClose(tiff);
}

// The spreadsheet holds the grid as the user arranged it: visible columns in
// their order, rows sorted as shown, the types by name, a description
// beginning with "=" as text.
TEST_F(QwReportExport, SpreadsheetHoldsTheGridAsShown)
{
    // Would be taken for a formula if it were written as anything but text.
    add(4, QStringLiteral("=2+2 zostało"));
    ui::FormPtr<TFrmQwProgressReport> window = ui::makeForm<TFrmQwProgressReport>();
    window->SetData(rows);
    // Column 1 is the description. Moving it to the front changes only the place where it is
    // shown, not its index, which matters for hiding a column below.
    window->cxGrInfo->sortBy(1, Qt::DescendingOrder);
    window->cxGrInfo->header()->moveSection(1, 0);
    const QString file = dir.file(QStringLiteral("raport.xlsx"));
    const SaveDialogHandler previous = SetSaveDialogHandler(
        [&](const SaveDialogRequest&) { return dir.file(QStringLiteral("raport.XLS")); });
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Eksport do zbioru \"%1\" został zakończony.").arg(file));
        window->ExportClick();
    }
    SetSaveDialogHandler(previous);
    test::XlsxReadBack book(file);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    // The header, then the rows by description in descending order, with the description in the
    // first column.
    const QStringList expected[] = {
        {"Opis", "Typ"},
        {"Rozpoczęto eksport", "Informacja"},
        {"Koniec", "Inny"},
        {"Błąd zapisu <pliku> & \"kopii\"", "Błąd"},
        {"=2+2 zostało", "Sukces"},
    };
    for (int row = 0; row < int(std::size(expected)); ++row)
        for (int column = 0; column < 2; ++column) {
            // Turns the zero-based pair into a cell reference: row 0 and column 1 give "B1".
            const QString ref = QChar(u'A' + column) + QString::number(row + 1);
            EXPECT_EQ(book.text(ref), expected[row].at(column)) << ref.toStdString();
            // "s" marks a shared string, so the line beginning with "=" is stored as text too.
            EXPECT_EQ(book.cell(ref).type, QStringLiteral("s")) << ref.toStdString();
        }
    EXPECT_TRUE(book.style("B1").bold);
    EXPECT_FALSE(book.has("A6"));

    // A hidden column is left out.
    window->cxGrInfo->setColumnHidden(0, true);
    // Saved directly this time, without dialog or message, over the earlier file.
    GridViewSheet(*window->cxGrInfo).save(file);
    book = test::XlsxReadBack(file);
    // Index 0 still means the type column although it is shown second, so the description remains
    // and moves into column A.
    EXPECT_EQ(book.text("A1"), QStringLiteral("Opis"));
    EXPECT_FALSE(book.has("B1"));
    EXPECT_FALSE(book.has("B2"));
}

// "Drukuj raport" opens the preview; printed, its pages carry the column
// titles, every line and the page footer.
TEST_F(QwReportExport, PrintedReportCarriesHeaderLinesAndFooter)
{
    // Enough lines for a second page, so that the repeated titles and the page numbers can be
    // checked.
    for (int i = 0; i < 60; ++i)
        add(2, QStringLiteral("Ostrzeżenie numer %1").arg(i));
    ui::FormPtr<TFrmQwProgressReport> window = ui::makeForm<TFrmQwProgressReport>();
    window->SetData(rows);
    window->PrintClick();
    TQvPreview1* preview = nullptr;
    // PrintClick hands back no window, so the visible preview is looked up among the top-level
    // widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TQvPreview1*>(widget); found && found->isVisible())
            preview = found;
    ASSERT_NE(preview, nullptr);
    // Called before the page count is read, as the count belongs to the prepared report.
    preview->PrepareReport();
    const int pages = preview->PageCount();
    ASSERT_GE(pages, 2);
    const QString file = dir.file(QStringLiteral("druk.pdf"));
    {
        // The printer that writes to the file is in place only for this block, and the file is
        // read after it has ended.
        test::PdfPrinter pdf(file);
        preview->tbnPrintClick();
    }
    test::keepImage(report::pageImage(preview->Document().pages.first(), 100),
        QStringLiteral("qwprogressreport_page"));
    preview->free();
    // No event loop runs here that would carry out deferred deletions, so they are delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(test::pdfPageCount(file), pages);
    const QStringList texts = test::pdfText(file).split(u'\f');
    // A form feed ends a page and may leave an empty piece at the end, so there can be more pieces
    // than pages. The last page is therefore taken by its number below.
    ASSERT_GE(texts.size(), pages);
    const QString& first = texts.first();
    for (const QString& line :
        {QStringLiteral("Typ"), QStringLiteral("Opis"), QStringLiteral("Informacja"),
            QStringLiteral("Rozpoczęto eksport"), QStringLiteral("Błąd zapisu <pliku> & \"kopii\""),
            QStringLiteral("Inny"), QStringLiteral("Koniec"), QStringLiteral("Ostrzeżenie numer 0"),
            QStringLiteral("QUVOMAX Zentara"), QStringLiteral("[Strona 1 ze stron %1]").arg(pages)})
        EXPECT_TRUE(first.contains(line)) << line.toStdString();
    const QString& last = texts.at(pages - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Ostrzeżenie numer 59")));
    EXPECT_TRUE(last.contains(QStringLiteral("Typ"))) << "the column titles on every page";
    // arg() replaces every place that holds the same marker, so with 3 pages this gives "[Strona 3
    // ze stron 3]".
    EXPECT_TRUE(last.contains(QStringLiteral("[Strona %1 ze stron %1]").arg(pages)));
}

TEST_F(QwReportExport, HeaderMenuOnTheHeadersAndTheReportMenuElsewhere)
{
    ui::FormPtr<TFrmQwProgressReport> window = ui::makeForm<TFrmQwProgressReport>();
    window->SetData(rows);
    EXPECT_EQ(window->cxGridPmInfo->Grid(), window->cxGrInfo);
    EXPECT_EQ(window->cxGridPmInfo->ColorStyleName, QStringLiteral("cxStyleOdd"));
    EXPECT_EQ(window->cxGrInfo->model()->recordCount(), 3);
    EXPECT_TRUE(window->cxGrInfo->multiSelect());
    EXPECT_TRUE(window->cxGrInfo->cellAutoHeight());
    // 1 is a column header and gives the header's menu with the search entry; -1 below is no
    // header, so the call returns null and the report's own menu opens instead.
    QMenu* header = window->cxGridPmInfo->Popup(1, QPoint(5, 5));
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->findChild<QAction*>(QStringLiteral("TcxGridSearcher")), nullptr);
    // Closed before the second call so that only one menu is open at a time.
    header->close();
    EXPECT_EQ(window->cxGridPmInfo->Popup(-1, QPoint(5, 5)), nullptr);
    EXPECT_TRUE(window->pmnInfo->isVisible());
    window->pmnInfo->close();
}

TEST_F(QwReportExport, FailureSaysSoLeavesNoFileAndCancelWritesNothing)
{
    ui::FormPtr<TFrmQwProgressReport> window = ui::makeForm<TFrmQwProgressReport>();
    window->SetData(rows);
    // Nothing creates the directory "brak", so neither the text file nor the PDF can be opened for
    // writing.
    for (const char* name : {"brak/raport.txt", "brak/raport.pdf"}) {
        const QString target = dir.file(QString::fromLatin1(name));
        const SaveDialogHandler previous
            = SetSaveDialogHandler([&](const SaveDialogRequest&) { return target; });
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Eksport do zbioru \"%1\" nie powiódł się.").arg(target));
            window->ExportClick();
            // Guards the access to the first box below.
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Nie można")))
                << "with the reason: " << boxes.shown()[0].text.toStdString();
        }
        SetSaveDialogHandler(previous);
        EXPECT_FALSE(QFile::exists(target));
    }
    // A PDF over an existing file replaces it whole.
    const QString kept = dir.file(QStringLiteral("raport.pdf"));
    {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Content that is no PDF, so the check on the first bytes shows that it was replaced.
        old.write("stary");
    }
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&](const SaveDialogRequest&) { return kept; });
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("został zakończony"));
        window->ExportClick();
    }
    EXPECT_TRUE(bytes(kept).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1)
        << "no temporary file left beside it";

    test::MessageResponder boxes; // no box at all
    // An empty name means the dialog was cancelled. The handler returned here is the one from this
    // test and is dropped; previous still holds the one to restore.
    SetSaveDialogHandler([](const SaveDialogRequest&) { return QString(); });
    window->ExportClick();
    SetSaveDialogHandler(previous);
}

} // namespace
