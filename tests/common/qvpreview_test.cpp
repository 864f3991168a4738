/*
 * Takes the report preview window through preparing, leafing, zooming, closing, saving, loading
 * and printing. Sample reports with known pages feed it, its buttons and keys are worked as a user
 * would, and page number, zoom and status texts are read back. The pages are prepared while the
 * window is being shown, so row hooks and expected message boxes have to be in place before that.
 * Tests that ask whether a window is gone call flushDeletes first.
 */
#include "common/forms/qvpreview.h"
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "tests/common/samplereport.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const bool seamsInstalled = (test::installUiSeams(), true);

using test::PagedReport;

// Objects given to deleteLater wait for an event loop, which does not run between the statements
// of a test. This delivers their deletion at once, for all receivers.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A report preview window shown modeless, freed at the end of the test.
struct Shown {
    // Show returns with the pages already prepared, so tests can check the page count right away.
    // The tests declare this after the report, so the window goes first.
    explicit Shown(report::Report& report)
        : window(TQRVrmPreviewInterface::Show(report))
    {
    }
    ~Shown()
    {
        if (window)
            window->free();
        flushDeletes();
    }
    TQvPreview1* operator->() const { return window; }
    // Becomes null by itself if the window is deleted during the test, and the destructor then
    // skips free.
    QPointer<TQvPreview1> window;
};

// Compares all four buttons in one go, disabled ones included: a button that is enabled when it
// should not be also gives false.
bool navigation(const TQvPreview1& w, bool first, bool previous, bool next, bool last)
{
    return w.tbnFirstPage->isEnabled() == first && w.tbnPreviousPage->isEnabled() == previous
        && w.tbnNextPage->isEnabled() == next && w.tbnLastPage->isEnabled() == last;
}

TEST(TQvPreview1, OnePageReportHasNowhereToGo)
{
    PagedReport run(
        QStringLiteral("Karta wynagrodzeń"), test::portraitPages(QStringLiteral("K"), 1));
    Shown w(run.report);
    EXPECT_EQ(w->PageCount(), 1);
    EXPECT_EQ(w->StatusPanel2->text(), QStringLiteral("Strona 1 z 1"));
    EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral("100%"));
    EXPECT_TRUE(navigation(*w.window, false, false, false, false));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Karta wynagrodzeń")) << "the report's title";
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(w->zoomMode(), TQvPreview1::ZoomMode::Width);
    EXPECT_TRUE(w->tbnZoomToWidth->isChecked());
}

TEST(TQvPreview1, KeysLeafThroughFivePages)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 5));
    Shown w(run.report);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Each step starts on the page the one before it left: Ctrl+PageDown goes from 1 to 5, PageUp
    // then to 4. PageDown on page 5 and PageUp on page 1 must change nothing.
    const Step steps[]
        = {{Qt::Key_PageDown, Qt::ControlModifier, 5}, {Qt::Key_PageUp, Qt::NoModifier, 4},
            {Qt::Key_PageUp, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::NoModifier, 2},
            {Qt::Key_End, Qt::NoModifier, 5}, {Qt::Key_PageDown, Qt::NoModifier, 5},
            {Qt::Key_Home, Qt::NoModifier, 1}, {Qt::Key_PageUp, Qt::NoModifier, 1}};
    for (const Step& s : steps) {
        QTest::keyClick(w->QRPreview, s.key, s.modifiers);
        EXPECT_EQ(w->PageNumber(), s.page)
            << QKeySequence(s.key | s.modifiers).toString().toStdString();
    }
    // The key steps ended on page 1, so this leads to page 2.
    w->tbnNextPageClick();
    EXPECT_EQ(w->StatusPanel2->text(), QStringLiteral("Strona 2 z 5"));
    EXPECT_TRUE(navigation(*w.window, true, true, true, true));
    w->tbnLastPageClick();
    EXPECT_TRUE(navigation(*w.window, true, true, false, false));
    // Pages are numbered from 1 but stored from 0, so page 5 is at(4). The addresses are compared:
    // the image must show the document's own page, not a copy.
    EXPECT_EQ(w->QRPreview->image()->page(), &w->Document().pages.at(4));
}

TEST(TQvPreview1, ZoomModes)
{
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("S"), 1));
    Shown w(run.report);
    w->setWindowState(Qt::WindowNoState);
    w->resize(900, 700);
    w->tbnZoomTo100Click();
    EXPECT_EQ(w->Zoom(), 100);
    EXPECT_TRUE(w->tbnZoomTo100->isChecked());
    // Zooming goes in steps of 5: 100 to 105, then twice down to 95. Leaving the preset also
    // switches the mode to Other and releases its button.
    w->tbnZoomInClick();
    EXPECT_EQ(w->Zoom(), 105);
    EXPECT_EQ(w->zoomMode(), TQvPreview1::ZoomMode::Other);
    EXPECT_FALSE(w->tbnZoomTo100->isChecked());
    w->tbnZoomOutClick();
    w->tbnZoomOutClick();
    EXPECT_EQ(w->Zoom(), 95);

    // This is the room without any scroll bars, so it does not depend on those the current zoom
    // may show.
    const QSize box = w->QRPreview->maximumViewportSize();
    w->tbnZoomToFitClick();
    // The fitted page must leave at least 30 free in height and 20 in width.
    EXPECT_LE(w->QRPreview->image()->height() + 30, box.height());
    EXPECT_LE(w->QRPreview->image()->width() + 20, box.width());
    EXPECT_EQ(w->QRPreview->verticalScrollBar()->maximum(), 0) << "a whole page needs no scrolling";
    const int fit = w->Zoom();

    // Resizing re-applies the mode: a taller window fits a larger page.
    w->resize(900, 1000);
    EXPECT_GT(w->Zoom(), fit);
    w->tbnZoomToWidthClick();
    EXPECT_GT(w->Zoom(), 0);
    // Measured against the real viewport this time, because a vertical scroll bar may take part of
    // the width.
    EXPECT_LE(w->QRPreview->image()->width() + 20, w->QRPreview->viewport()->width());
    EXPECT_EQ(w->QRPreview->horizontalScrollBar()->maximum(), 0);
}

TEST(TQvPreview1, ClosingWhilePreparingAsksFirst)
{
    test::MessageResponder boxes;
    PagedReport run(QStringLiteral("Długi wydruk"), test::portraitPages(QStringLiteral("S"), 4));
    // Created without being shown, because the row hook needs the pointer and the preparation
    // starts only with show.
    auto* w = ui::createForm<TQvPreview1>(nullptr, run.report);
    QPointer<TQvPreview1> alive = w;
    // The user clicks close and print while the pages are still coming
    // (a report event that lets pending events run makes that possible).
    run.onRow = [w](int row) {
        if (row == 2) {
            EXPECT_TRUE(w->Preparing());
            // Print comes before exit, so the refusal is the first box and the question whether to
            // stop is the second, read below as shown().at(1).
            w->tbnPrintClick();
            w->tbnExitClick();
        }
    };
    boxes.expect(QStringLiteral("Wydruk jest jeszcze przygotowywany. Proszę spróbować za chwilę."));
    boxes.expect(QStringLiteral("Czy chcesz przerwać przygotowywanie wydruku?"), ui::MsgButton::No);
    w->show();
    // Nothing pending means that both boxes came up while show was still running.
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.shown().at(1).caption, QStringLiteral("Potwierdzenie"));
    EXPECT_FALSE(w->Preparing());
    EXPECT_EQ(w->PageCount(), 4) << "No keeps the preparation going";
    // Delivers any deletion the close request might have queued, so that the check for a living
    // window means something.
    flushDeletes();
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(w->isVisible());
    w->free();

    // Yes: the window goes once the preparation returns.
    PagedReport other(QStringLiteral("Długi wydruk"), test::portraitPages(QStringLiteral("S"), 3));
    auto* second = ui::createForm<TQvPreview1>(nullptr, other.report);
    QPointer<TQvPreview1> gone = second;
    other.onRow = [second](int row) {
        if (row == 2)
            second->tbnExitClick();
    };
    boxes.expect(QStringLiteral("Czy chcesz przerwać"), ui::MsgButton::Yes);
    second->show();
    flushDeletes();
    // The second pass picks up a deletion that was queued only while the first one ran.
    flushDeletes();
    EXPECT_TRUE(gone.isNull());
}

TEST(TQvPreview1, PreparationErrorIsShownAndMarked)
{
    PagedReport run(QStringLiteral("Karta"), test::portraitPages(QStringLiteral("S"), 3));
    run.failAtPage = 3;
    test::MessageResponder boxes;
    // Queued before the window is built, since the error appears while its constructor is still
    // preparing pages.
    boxes.expect(QStringLiteral("Brak danych dla strony 3"));
    Shown w(run.report);
    EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Błąd"));
    EXPECT_TRUE(w->Incomplete());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Karta - wydruk niekompletny"));
    // The failure comes at page 3, yet the two pages before it are not kept either: the count is 0
    // and there is nowhere to go.
    EXPECT_EQ(w->StatusPanel2->text(), QStringLiteral("Strona 0 z 0 - wydruk niekompletny"));
    EXPECT_TRUE(navigation(*w.window, false, false, false, false));
}

TEST(TQvPreview1, SavedReportLoadsBackAndExportsToPdf)
{
    test::TempDir dir;
    PagedReport run(QStringLiteral("Wydruk"),
        {{QStringLiteral("Pierwsza"), QPageLayout::Portrait},
            {QStringLiteral("Druga"), QPageLayout::Landscape}});
    Shown w(run.report);
    const QString saved = dir.file(QStringLiteral("raport"));
    QList<SaveDialogRequest> asked;
    // The request is appended before the size is tested, so the first call sees 1 and gets the
    // name without an extension; the second gets the PDF name, and that ending selects the export.
    SaveDialogHandler previousSave = SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        asked.append(r);
        return asked.size() == 1 ? saved : dir.file(QStringLiteral("raport.pdf"));
    });
    w->tbnSaveReportClick();
    w->tbnSaveReportClick();
    // The handler refers to local variables of this test, so it has to be taken out before they
    // go.
    SetSaveDialogHandler(previousSave);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).defaultExt, QStringLiteral("zrp"));
    ASSERT_TRUE(QFile::exists(saved + QStringLiteral(".zrp"))) << "the default extension is added";
    EXPECT_EQ(test::pdfPageCount(dir.file(QStringLiteral("raport.pdf"))), 2);

    // Starts from an empty document instead of a report, so everything it shows later comes from
    // the loaded file.
    ui::FormPtr<TQvPreview1> loaded = ui::makeForm<TQvPreview1>(nullptr, report::Document());
    loaded->show();
    // The handler captures this by reference: assigning another name further down sends the next
    // load to the missing file.
    QString answer = saved + QStringLiteral(".zrp");
    OpenDialogHandler previousOpen
        = SetOpenDialogHandler([&](const OpenDialogRequest&) { return answer; });
    loaded->tbnLoadReportClick();
    EXPECT_EQ(loaded->Document(), w->Document());
    EXPECT_EQ(loaded->PageNumber(), 1);
    EXPECT_EQ(loaded->StatusPanel2->text(), QStringLiteral("Strona 1 z 2"));
    EXPECT_FALSE(loaded->tbnPrintSetup->isEnabled());
    EXPECT_TRUE(loaded->tbnPrint->isEnabled());

    answer = dir.file(QStringLiteral("nie-ma.zrp"));
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Plik nie istnieje"));
    loaded->tbnLoadReportClick();
    EXPECT_EQ(loaded->PageCount(), 2) << "the shown report stays";
    SetOpenDialogHandler(previousOpen);
}

TEST(TQvPreview1, PrintsEveryPageAndRunsModal)
{
    test::TempDir dir;
    test::PdfPrinter pdf(dir.file(QStringLiteral("druk.pdf")));
    PagedReport run(QStringLiteral("Wydruk"), test::portraitPages(QStringLiteral("Strona"), 3));
    test::ModalDriver driver;
    // ShowModal blocks until the window closes, so printing and the closing Escape have to happen
    // in here. Escape is what makes the result Cancel.
    driver.expect<TQvPreview1>([](TQvPreview1& w) {
        EXPECT_EQ(w.PageCount(), 3);
        w.tbnPrintClick();
        QTest::keyClick(w.QRPreview, Qt::Key_Escape);
    });
    EXPECT_EQ(TQRVrmPreviewInterface::ShowModal(run.report), ui::ModalResult::Cancel);
    flushDeletes();
    EXPECT_EQ(test::pdfPageCount(dir.file(QStringLiteral("druk.pdf"))), 3);
    EXPECT_TRUE(
        test::pdfText(dir.file(QStringLiteral("druk.pdf"))).contains(QStringLiteral("Strona 3")));
}

TEST(TQvPreview1, PrintingToAFileKeepsEveryPageInItsOrientation)
{
    constexpr auto P = QPageLayout::Portrait;
    constexpr auto L = QPageLayout::Landscape;
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("druk.pdf"));
    test::PdfPrinter pdf(file);
    PagedReport run(QStringLiteral("Wydruk"),
        {{QStringLiteral("Pionowa pierwsza"), P}, {QStringLiteral("Pozioma druga"), L},
            {QStringLiteral("Pionowa trzecia"), P}, {QStringLiteral("Pozioma czwarta"), L}});
    Shown w(run.report);
    ASSERT_EQ(w->PageCount(), 4);
    w->tbnPrintClick();
    EXPECT_EQ(test::pdfPageCount(file), 4);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(test::pdfPageOrientations(file), (QList<QPageLayout::Orientation>{P, L, P, L}));
    // A form feed separates the pages in the extracted text. One after the last page would add an
    // empty entry, hence at least 4 and not exactly 4.
    const QStringList pages = test::pdfText(file).split(u'\f');
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Pionowa pierwsza")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Pozioma druga")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Pionowa trzecia")));
    EXPECT_TRUE(pages.at(3).contains(QStringLiteral("Pozioma czwarta")));
}

} // namespace
