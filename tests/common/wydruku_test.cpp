/*
 * Exercises the print preview inside a real main window: reports are added to it, shown as
 * numbered pages, zoomed, marked and printed to PDF. A run normally goes from OpenPreview, which
 * empties the window, through AddReport for each report to ShowPages. The preview is a single
 * window held in the global frmWydruku and goes away through Qt's deferred deletion, so the tests
 * flush such deletions by hand. The later tests cover failing reports, the progress window and an
 * empty run.
 */
#include "common/forms/baseforms.h"
#include "common/forms/wydrukdialog.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "platform/db/error.h"
#include "platform/report/render.h"
#include "platform/sys/error.h"
#include "tests/common/samplereport.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A namespace-scope initialiser runs before the tests start, so the replacements are in place when
// the first window opens.
const bool seamsInstalled = (test::installUiSeams(), true);

using test::PagedReport;
using test::SamplePage;
constexpr auto P = QPageLayout::Portrait;
constexpr auto L = QPageLayout::Landscape;

void flushDeletes()
{
    // deleteLater only posts an event, and a test body runs outside an event loop that would take
    // it. Sending the deferred deletions here lets a test see at once that an object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window takes ownership of the area, so nothing here deletes it. The area must
        // be registered before a test calls OpenPreview, which puts its window there.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        // Window size and MainTopHeight are fixed because a later test expects an exact place for
        // the preview: its height of 542 is 700 less 158.
        window.resize(1024, 700);
        window.show();
        savedTop = MainTopHeight;
        MainTopHeight = 158;
    }
    void TearDown() override
    {
        // A test may have closed the preview already, leaving frmWydruku null. Otherwise it is
        // freed and flushed while the window and its area still stand, before the area is
        // unregistered.
        if (frmWydruku)
            frmWydruku->free();
        flushDeletes();
        MainTopHeight = savedTop;
        ui::setMdiArea(nullptr);
    }

    // A preview holding `reports`, shown at page 1.
    TfrmWydruku& previewOf(std::initializer_list<PagedReport*> reports)
    {
        // OpenPreview reuses an open window and empties it, so a second call in one test takes
        // away the pages behind the first reference.
        TfrmWydruku* preview = OpenPreview();
        for (PagedReport* r : reports)
            preview->AddReport(r->report);
        preview->ShowPages();
        return *preview;
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    int savedTop = 0;
    test::TempDir dir;
};

TEST_F(PreviewTest, PagesAreNumberedAcrossTheReportsOfARun)
{
    PagedReport first(QStringLiteral("Lista płac"), test::portraitPages(QStringLiteral("A"), 2));
    PagedReport second(QStringLiteral("Karta"), test::portraitPages(QStringLiteral("B"), 3));
    TfrmWydruku* preview = OpenPreview();
    QSignalSpy status(preview, &TfrmWydruku::statusTextChanged);
    preview->AddReport(first.report);
    preview->AddReport(second.report);
    preview->ShowPages();

    ASSERT_EQ(preview->PageCount(), 5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(preview->GetPage(n).PageNo, n);
        EXPECT_TRUE(preview->GetPage(n).Selected) << "every page starts marked";
    }
    // Pages().pages counts from 0: index 2 is page 3, the first one of the second report, since
    // the first report filled two.
    EXPECT_EQ(preview->Pages().pages.at(2).items.constFirst().text, QStringLiteral("B 1"));
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(preview->Zoom(), 100);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Str 1/5"));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Str 1/5"));
    EXPECT_TRUE(preview->Image1->isVisible());
    EXPECT_FALSE(preview->Incomplete());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Podgląd wydruków"));
    // GetPage counts from 1, so with five pages both 0 and 6 are out of range and throw.
    EXPECT_THROW(preview->GetPage(6), sys::Error);
    EXPECT_THROW(preview->GetPage(0), sys::Error);
}

TEST_F(PreviewTest, ALandscapePageInTheMiddle)
{
    PagedReport mixed(QStringLiteral("Mieszany"),
        {{QStringLiteral("Pionowa pierwsza"), P}, {QStringLiteral("Pozioma"), L},
            {QStringLiteral("Pionowa trzecia"), P}});
    TfrmWydruku& preview = previewOf({&mixed});
    ASSERT_EQ(preview.PageCount(), 3);
    const PreviewPageHeader portrait = preview.GetPage(1);
    const PreviewPageHeader landscape = preview.GetPage(2);
    // Page sizes are A4 millimetres turned into screen pixels and cut to whole numbers: at 96 dpi
    // 210 mm gives 793.7, stored as 793.
    const double perMm = preview.logicalDpiX() / 25.4;
    EXPECT_EQ(portrait.Orientation, 0);
    EXPECT_EQ(portrait.Width, int(210 * perMm));
    EXPECT_EQ(portrait.Height, int(297 * preview.logicalDpiY() / 25.4));
    EXPECT_EQ(landscape.Orientation, 1);
    EXPECT_EQ(landscape.Width, int(297 * perMm));
    EXPECT_EQ(preview.GetPage(3).Orientation, 0);
    // The image is the page at the zoom plus a one-pixel frame each side.
    EXPECT_EQ(preview.Image1->size(), QSize(portrait.Width + 2, portrait.Height + 2));
    preview.NastepnaClick();
    EXPECT_EQ(preview.Image1->size(), QSize(landscape.Width + 2, landscape.Height + 2));

    // A job holds the zero-based indexes of successive marked pages with equal orientation, so one
    // landscape page between two portrait ones makes three jobs.
    EXPECT_EQ(preview.PrintJobs(), (QList<report::PrintJob>{{P, {0}}, {L, {1}}, {P, {2}}}));
    // With the landscape page unmarked the two portrait pages make one job.
    preview.chbSelect->click();
    EXPECT_EQ(preview.PrintJobs(), (QList<report::PrintJob>{{P, {0, 2}}}));
    const QString file = dir.file(QStringLiteral("druk.pdf"));
    // WydrukClick takes no printer and prints to the current one, so the PDF printer has to exist
    // before the click.
    test::PdfPrinter pdf(file);
    preview.WydrukClick();
    EXPECT_EQ(test::pdfPageCount(file), 2);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Pionowa pierwsza"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pionowa trzecia")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pozioma")));
}

TEST_F(PreviewTest, WithoutAPrinterThePrintAsksForOneAndNeverJamsThePrinter)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 1));
    TfrmWydruku& preview = previewOf({&run});
    // PDF output without a file is how Qt stands for a machine without a printer.
    QPrinter none;
    none.setOutputFormat(QPrinter::PdfFormat);
    // The previous printer and handler are kept so that both can go back before the local printer
    // is destroyed.
    QPrinter* const previousPrinter = SetCurrentPrinter(&none);
    int asked = 0;
    const PrinterSetupHandler previousHandler = SetPrinterSetupHandler([&](QPrinter& p) {
        ++asked;
        EXPECT_EQ(&p, &none);
        return false;
    });
    preview.WydrukClick();
    EXPECT_EQ(asked, 1) << "the setup dialog is offered, and cancelling it prints nothing";

    // Asked to print all the same, the printer refuses before it starts, so
    // it still takes a file afterwards.
    EXPECT_THROW(report::printDocument(preview.Pages(), none), sys::Error);
    // QPrinter refuses a new output file name while it is active, so a print left half started
    // here would spoil the second attempt.
    EXPECT_NE(none.printerState(), QPrinter::Active);
    const QString file = dir.file(QStringLiteral("druk.pdf"));
    SetPrinterSetupHandler([&](QPrinter& p) {
        ++asked;
        p.setOutputFileName(file);
        return true;
    });
    preview.WydrukClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(test::pdfPageCount(file), 1);
    SetPrinterSetupHandler(previousHandler);
    SetCurrentPrinter(previousPrinter);
}

TEST_F(PreviewTest, NavigationByButtonsAndKeysStaysWithinThePages)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 4));
    TfrmWydruku& preview = previewOf({&run});

    preview.PoprzedniaClick();
    EXPECT_EQ(preview.CurrentPage(), 1) << "nothing before the first page";
    preview.OstatniaClick();
    EXPECT_EQ(preview.CurrentPage(), 4);
    preview.NastepnaClick();
    EXPECT_EQ(preview.CurrentPage(), 4) << "nothing after the last page";
    preview.PierwszaClick();
    EXPECT_EQ(preview.CurrentPage(), 1);

    struct Step {
        Qt::Key key;
        int page;
    };
    // Up leafs forward and Down back, unlike Page Up and Page Down.
    const Step steps[] = {{Qt::Key_End, 4}, {Qt::Key_Down, 3}, {Qt::Key_Home, 1}, {Qt::Key_Up, 2},
        {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 2}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}};
    // The steps form one chain, each starting where the one before ended: End goes to 4, Down to
    // 3, Home to 1, Up to 2. The last Down finds page 1 already shown and stays there.
    for (const Step& s : steps) {
        QTest::keyClick(preview.ScrollBox1, s.key);
        EXPECT_EQ(preview.CurrentPage(), s.page) << QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(preview.StatusText(), QStringLiteral("Str %1/4").arg(s.page));
    }
    // Image1 draws the page held by the preview itself, so the pointer must lead to page 1 of
    // Pages() and not to a copy.
    EXPECT_EQ(static_cast<const PageImage*>(preview.Image1)->page(), &preview.Pages().pages.at(0));
}

TEST_F(PreviewTest, ZoomStepsAndBounds)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 1));
    TfrmWydruku& preview = previewOf({&run});
    const PreviewPageHeader page = preview.GetPage(1);

    // Zooming out takes 20 off down to 40 and 7 off below that; 12 - 7 would be 5, so the result
    // stops at the lower bound of 10 and stays there.
    QList<int> out;
    for (int i = 0; i < 9; ++i) {
        preview.ZoomOutClick();
        out.append(preview.Zoom());
    }
    EXPECT_EQ(out, (QList<int>{80, 60, 40, 33, 26, 19, 12, 10, 10}));
    EXPECT_EQ(preview.Image1->width(), page.Width * 10 / 100 + 2);

    QList<int> in;
    // Seven steps out from 100 end at 12. The way back differs: 7 is added up to 61, then 20, and
    // after 61 + 20 = 81 comes the upper bound of 100. Zooming in therefore does not pass the same
    // values as zooming out.
    preview.Zoom_100Click();
    for (int i = 0; i < 7; ++i)
        preview.ZoomOutClick();
    ASSERT_EQ(preview.Zoom(), 12);
    for (int i = 0; i < 10; ++i) {
        preview.ZoominClick();
        in.append(preview.Zoom());
    }
    EXPECT_EQ(in, (QList<int>{19, 26, 33, 40, 47, 54, 61, 81, 100, 100}));
    EXPECT_EQ(preview.Image1->height(), page.Height + 2);

    // The numeric pad's keys; the main keyboard's minus is not a zoom key.
    QTest::keyClick(preview.ScrollBox1, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(preview.Zoom(), 80);
    QTest::keyClick(preview.ScrollBox1, Qt::Key_Minus);
    EXPECT_EQ(preview.Zoom(), 80);
    QTest::keyClick(preview.ScrollBox1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(preview.Zoom(), 100);
}

TEST_F(PreviewTest, WholePageAndPageWidthFitTheBox)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 1));
    TfrmWydruku& preview = previewOf({&run});
    const QSize box = preview.ScrollBox1->viewport()->size();
    ASSERT_LT(box.height(), preview.GetPage(1).Height) << "an A4 page must not fit at 100 %";

    // The zoom rule maps the old scroll range onto the box, so the
    // result is near the fit, not exact: the page shows whole, a margin may
    // scroll.
    preview.KartkaClick();
    EXPECT_LT(preview.Zoom(), 100);
    EXPECT_LE(preview.Image1->width(), box.width());
    EXPECT_LE(preview.Image1->height(), box.height());
    EXPECT_GT(preview.Image1->height(), box.height() * 85 / 100) << "fits, not shrinks away";

    preview.Do_szerokosciClick();
    // The viewport is measured again after the fit, because a page taller than the box may bring a
    // scroll bar that narrows it.
    const int width = preview.ScrollBox1->viewport()->width();
    EXPECT_LE(preview.Image1->width(), width);
    EXPECT_GT(preview.Image1->width(), width * 90 / 100);
    EXPECT_GT(preview.Image1->height(), box.height()) << "a portrait page is taller than the box";
    preview.Zoom_100Click();
    EXPECT_EQ(preview.Zoom(), 100);
}

TEST_F(PreviewTest, MarksStayWithTheirPagesAndPickThePrintedOnes)
{
    PagedReport run(QStringLiteral("Wydruk"),
        {{QStringLiteral("Alfa")}, {QStringLiteral("Beta")}, {QStringLiteral("Gamma")}});
    TfrmWydruku& preview = previewOf({&run});
    // The mark belongs to the page, not to the box. Each move sets the box from the page shown, so
    // page 1 appears ticked after page 2 was unticked.
    preview.NastepnaClick();
    ASSERT_TRUE(preview.chbSelect->isChecked());
    preview.chbSelect->click();
    EXPECT_FALSE(preview.GetPage(2).Selected);
    EXPECT_FALSE(preview.Zaznaczona1->isChecked()) << "the menu item follows the box";

    preview.PierwszaClick();
    EXPECT_TRUE(preview.chbSelect->isChecked());
    preview.OstatniaClick();
    // Space (the menu item's key) toggles the mark of the page shown.
    QTest::keyClick(preview.ScrollBox1, Qt::Key_Space);
    EXPECT_FALSE(preview.GetPage(3).Selected);
    QTest::keyClick(preview.ScrollBox1, Qt::Key_Space);
    EXPECT_TRUE(preview.GetPage(3).Selected);
    preview.PoprzedniaClick();
    EXPECT_FALSE(preview.chbSelect->isChecked());
    EXPECT_EQ(preview.SelectedPages(), (QList<bool>{true, false, true}));

    // Unmarking page 2 of 3 prints pages 1 and 3 in one job on two sheets.
    EXPECT_EQ(preview.PrintJobs(), (QList<report::PrintJob>{{P, {0, 2}}}));
    test::PdfPrinter pdf(dir.file(QStringLiteral("druk.pdf")));
    preview.WydrukClick();
    EXPECT_EQ(test::pdfPageCount(dir.file(QStringLiteral("druk.pdf"))), 2);
    const QString text = test::pdfText(dir.file(QStringLiteral("druk.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alfa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gamma")));
    EXPECT_FALSE(text.contains(QStringLiteral("Beta")));
}

// A sheet printer gets a job per run of equal orientation; a file gets one job
// with every marked page, each in its own orientation.
TEST_F(PreviewTest, PrintingToAFileKeepsEveryPageInItsOrientation)
{
    PagedReport run(QStringLiteral("Wydruk"),
        {{QStringLiteral("Strona jeden"), P}, {QStringLiteral("Strona dwa"), L},
            {QStringLiteral("Strona trzy"), L}, {QStringLiteral("Strona cztery"), P}});
    TfrmWydruku& preview = previewOf({&run});
    // These are the jobs for a sheet printer, where pages 2 and 3 share one. Printing to a file
    // below still gives a single document of four pages.
    EXPECT_EQ(preview.PrintJobs(), (QList<report::PrintJob>{{P, {0}}, {L, {1, 2}}, {P, {3}}}));

    const QString file = dir.file(QStringLiteral("druk.pdf"));
    test::PdfPrinter pdf(file);
    preview.WydrukClick();
    EXPECT_EQ(test::pdfPageCount(file), 4);
    EXPECT_EQ(test::pdfPageOrientations(file), (QList<QPageLayout::Orientation>{P, L, L, P}));
    // A form feed parts the text of the pages; one may also follow the last page, so more than
    // four pieces are accepted.
    const QStringList pages = test::pdfText(file).split(u'\f');
    ASSERT_GE(pages.size(), 4) << pages.join(u'|').toStdString();
    const QStringList expected = {QStringLiteral("Strona jeden"), QStringLiteral("Strona dwa"),
        QStringLiteral("Strona trzy"), QStringLiteral("Strona cztery")};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pages.at(i).contains(expected.at(i))) << i << pages.at(i).toStdString();

    // Without the first page the file starts landscape and still ends portrait.
    preview.PierwszaClick();
    preview.chbSelect->click();
    EXPECT_EQ(preview.PrintJobs(), (QList<report::PrintJob>{{L, {1, 2}}, {P, {3}}}));
    preview.WydrukClick();
    EXPECT_EQ(test::pdfPageOrientations(file), (QList<QPageLayout::Orientation>{L, L, P}));
    const QString text = test::pdfText(file);
    EXPECT_FALSE(text.contains(QStringLiteral("Strona jeden")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona cztery")));
    // pdfinfo gives the size of pages 1 to 3 in points, width first. 297 by 210 mm is 842 by 595,
    // which shows that a landscape page is itself wide and not text turned on a portrait sheet.
    const QString info = test::runTool(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"),
            file});
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
}

TEST_F(PreviewTest, AReportThatFailsToPrepareIsReportedAndMarksTheRunIncomplete)
{
    PagedReport good(QStringLiteral("Lista płac"), test::portraitPages(QStringLiteral("A"), 2));
    PagedReport broken(
        QStringLiteral("Karta wynagrodzeń"), test::portraitPages(QStringLiteral("B"), 3));
    // The report breaks off at page 2. Its first page must be dropped as well: the run ends with 2
    // + 0 + 1 = 3 pages.
    broken.failAtPage = 2;
    PagedReport last(QStringLiteral("Zestawienie"), test::portraitPages(QStringLiteral("C"), 1));

    TfrmWydruku* preview = OpenPreview();
    {
        // The responder answers the message box, which would otherwise wait for a user. All three
        // reports are added while it stands, and just one box may appear.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie udało się przygotować wydruku \"Karta wynagrodzeń\""));
        preview->AddReport(good.report);
        preview->AddReport(broken.report);
        preview->AddReport(last.report);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Błąd"));
        EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("Brak danych dla strony 2")));
    }
    preview->ShowPages();
    // The run goes on past the failure: the pages of the other reports stay.
    EXPECT_EQ(preview->PageCount(), 3);
    EXPECT_EQ(preview->Pages().pages.at(2).items.constFirst().text, QStringLiteral("C 1"));
    EXPECT_TRUE(preview->Incomplete());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Podgląd wydruków - wydruk niekompletny"));
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Str 1/3 - wydruk niekompletny"));

    // The next run starts whole.
    OpenPreview();
    EXPECT_FALSE(preview->Incomplete());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Podgląd wydruków"));

    // A silent abort is the user's own choice: no box, but still incomplete.
    PagedReport aborted(QStringLiteral("Przerwany"), test::portraitPages(QStringLiteral("D"), 2));
    // The exception leaves at row 2, after the first row was handled; the page count of 0 shows
    // that nothing of an aborted report is kept.
    aborted.onRow = [](int row) {
        if (row == 2)
            throw db::SilentAbort();
    };
    preview->AddReport(aborted.report);
    EXPECT_TRUE(preview->Incomplete());
    EXPECT_EQ(preview->PageCount(), 0);
}

TEST_F(PreviewTest, OpenPreviewCreatesOnceAndEmptiesEveryTime)
{
    int created = 0;
    QStringList statuses;
    bool closed = false;
    // The callback runs when the window is created and not when it is reused. Connecting again on
    // a reused window would deliver each status text more than once.
    const auto connectMain = [&](TfrmWydruku& p) {
        ++created;
        QObject::connect(&p, &TfrmWydruku::statusTextChanged,
            [&](const QString& text) { statuses.append(text); });
        QObject::connect(&p, &TfrmWydruku::closed, [&] { closed = true; });
    };
    TfrmWydruku* preview = OpenPreview(connectMain);
    ASSERT_EQ(frmWydruku, preview);
    EXPECT_EQ(created, 1);
    ASSERT_NE(preview->mdiSubWindow(), nullptr);
    EXPECT_EQ(preview->mdiSubWindow()->geometry(), QRect(0, 0, 1012, 542));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Podgląd wydruków"));

    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 2));
    preview->AddReport(run.report);
    preview->ShowPages();
    ASSERT_EQ(preview->PageCount(), 2);

    // The window is the same, but its pages are gone and the image stays hidden until reports are
    // added and ShowPages is called again.
    EXPECT_EQ(OpenPreview(connectMain), preview) << "the same window is reused";
    EXPECT_EQ(created, 1);
    EXPECT_EQ(preview->PageCount(), 0);
    EXPECT_FALSE(preview->Image1->isVisible());
    preview->AddReport(run.report);
    preview->ShowPages();
    EXPECT_EQ(preview->PageCount(), 2) << "numbering starts again at 1";
    EXPECT_EQ(preview->GetPage(2).PageNo, 2);
    EXPECT_EQ(statuses.last(), QStringLiteral("Str 1/2"));

    // QPointer turns null when the object is destroyed, while the raw pointer would keep its old
    // address; this is how the deletion after Escape is observed.
    QPointer<TfrmWydruku> alive = preview;
    QTest::keyClick(preview->ScrollBox1, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    flushDeletes();
    flushDeletes();
    EXPECT_TRUE(alive.isNull()) << "the preview frees itself when closed";
    EXPECT_EQ(frmWydruku, nullptr);
}

TEST_F(PreviewTest, ProgressStepsByAThousandthsShare)
{
    struct Case {
        int count;
        int step;
        int afterAll;
    };
    // A step is 1000 / count in whole numbers: for 7 that is 142, and seven steps reach 994, not
    // 1000. A count of 0 behaves like 1, which avoids a division by zero.
    const Case cases[] = {{3, 333, 999}, {1, 1000, 1000}, {0, 1000, 1000}, {7, 142, 994}};
    TfrmWydruku* preview = OpenPreview();
    for (const Case& c : cases) {
        preview->StartProgress(c.count);
        ASSERT_NE(preview->Progress(), nullptr);
        EXPECT_EQ(
            preview->Progress()->lblInfo->text(), QStringLiteral("Przygotowanie wydruku ..."));
        EXPECT_EQ(preview->Progress()->ProgressBar1->value(), 0);
        preview->StepProgress();
        EXPECT_EQ(preview->Progress()->ProgressBar1->value(), c.step) << c.count;
        for (int i = 1; i < c.count; ++i)
            preview->StepProgress();
        EXPECT_EQ(preview->Progress()->ProgressBar1->value(), c.afterAll) << c.count;
        QPointer<TfrmProgress> bar = preview->Progress();
        // Progress() is null straight after this call, but the window object itself may wait for
        // the deferred deletion, so the flush comes before the last check.
        preview->EndProgress();
        EXPECT_EQ(preview->Progress(), nullptr);
        flushDeletes();
        EXPECT_TRUE(bar.isNull());
    }
}

TEST_F(PreviewTest, ARunsProgressEndsWithTheRunAndSparesAPreviewClosedMeanwhile)
{
    TfrmWydruku* preview = OpenPreview();
    QPointer<TfrmProgress> bar;
    try {
        // The object starts the progress when built and ends it when destroyed. Leaving the block
        // by an exception runs its destructor too, so the progress window cannot stay behind.
        PreviewProgress progress(*preview, 4);
        bar = preview->Progress();
        ASSERT_NE(bar, nullptr);
        progress.step();
        EXPECT_EQ(bar->ProgressBar1->value(), 250);
        throw sys::Error(QStringLiteral("przerwany wydruk"));
    } catch (const sys::Error&) {
        // The run ends by the error; its progress must be gone all the same.
    }
    EXPECT_EQ(preview->Progress(), nullptr) << "an error ends the progress too";
    flushDeletes();
    EXPECT_TRUE(bar.isNull());

    {
        PreviewProgress progress(*preview, 2);
        bar = preview->Progress();
        // The preview dies while the progress object still stands for its run. The step below and
        // the destructor at the end of the block must notice this and do nothing, neither touching
        // the dead window nor opening a new one.
        preview->free();
        flushDeletes();
        flushDeletes();
        ASSERT_EQ(frmWydruku, nullptr) << "the preview is gone in the middle of the run";
        EXPECT_TRUE(bar.isNull()) << "its progress window went with it";
        progress.step();
    }
    EXPECT_EQ(frmWydruku, nullptr) << "the run's end opens no preview again";
}

TEST_F(PreviewTest, EmptyRunShowsNoPage)
{
    TfrmWydruku* preview = OpenPreview();
    preview->ShowPages();
    // Page 0 means that no page is shown. Moving to the next or the last page must keep it at 0,
    // since there is no page to go to.
    EXPECT_EQ(preview->CurrentPage(), 0);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Str 0/0"));
    EXPECT_FALSE(preview->Image1->isVisible());
    EXPECT_FALSE(preview->chbSelect->isEnabled());
    preview->NastepnaClick();
    preview->OstatniaClick();
    EXPECT_EQ(preview->CurrentPage(), 0);
    EXPECT_TRUE(preview->PrintJobs().isEmpty());
}

} // namespace
