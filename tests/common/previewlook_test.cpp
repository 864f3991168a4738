/*
 * Grabs the two preview windows as images and counts dark and white pixels to prove that paper and
 * print really reach the screen. The areas to count come from the live widgets, mapped into the
 * coordinates of the grabbed window, so they follow the layout. The first test changes shared
 * state, the MDI area and MainTopHeight, and resets both at its end.
 */
#include "common/forms/qvpreview.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "tests/common/samplereport.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

const bool seamsInstalled = (test::installUiSeams(), true);

// Dark pixels (text and rules) and white pixels (paper) inside `area`.
struct Ink {
    int dark = 0;
    int white = 0;
};
// The area is clipped to the image first, so a page reaching past the window counts only with its
// visible part, and an area wholly outside gives zero for both.
Ink inkIn(const QImage& image, const QRect& area)
{
    Ink ink;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            // Greys from 100 to 250 count as neither, which keeps smoothed edges of letters out of
            // both sums.
            if (grey < 100)
                ++ink.dark;
            else if (grey > 250)
                ++ink.white;
        }
    return ink;
}

// Saved when ZENTARA_SCREENSHOT_DIR names a folder, for a person to look at.
void keep(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

// The page image and its surroundings as the user sees them: white paper
// with the report drawn on it inside a grey box.
TEST(PreviewLook, CommonPreviewShowsThePaperWithItsPrint)
{
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    window.resize(1024, 768);
    window.show();
    const int savedTop = MainTopHeight;
    MainTopHeight = 20;

    test::PayrollListReport list(60);
    test::PagedReport wide(QStringLiteral("Zestawienie"),
        {{QStringLiteral("Zestawienie ZUS (poziomo)"), QPageLayout::Landscape}});
    TfrmWydruku* preview = OpenPreview();
    // The 2 matches the two StepProgress calls below, one after each added report.
    preview->StartProgress(2);
    preview->AddReport(list.report);
    preview->StepProgress();
    preview->AddReport(wide.report);
    preview->StepProgress();
    preview->EndProgress();
    preview->ShowPages();
    ASSERT_GE(preview->PageCount(), 3);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Str 1/%1").arg(preview->PageCount()));

    QImage normal = window.grab().toImage();
    keep(normal, QStringLiteral("preview-wydruku.png"));
    const QRect paper(preview->Image1->mapTo(&window, QPoint(0, 0)), preview->Image1->size());
    const Ink atNormal = inkIn(normal, paper);
    // The limit uses the full size of the page image while inkIn sees only its visible part, so
    // enough of the page must lie within the window.
    EXPECT_GT(atNormal.white, paper.width() * paper.height() / 2) << "white paper";
    EXPECT_GT(atNormal.dark, 2000) << "the header, the table and its rules";
    const QRect left(preview->ScrollBox1->mapTo(&window, QPoint(0, 0)), QSize(8, 200));
    EXPECT_EQ(inkIn(normal, left).white, 0) << "the box around the paper is not white";

    preview->KartkaClick();
    // The landscape report was added last, so the last page is the one wider than high. Its
    // rectangle is taken anew because the image has changed size.
    preview->OstatniaClick();
    QImage whole = window.grab().toImage();
    keep(whole, QStringLiteral("preview-wydruku-kartka.png"));
    const QRect sheet(preview->Image1->mapTo(&window, QPoint(0, 0)), preview->Image1->size());
    EXPECT_GT(sheet.width(), sheet.height()) << "the landscape page";
    EXPECT_GT(inkIn(whole, sheet).dark, 100);

    preview->free();
    MainTopHeight = savedTop;
    // area belongs to window and dies with it at the end of this test, so the registered pointer
    // must not remain.
    ui::setMdiArea(nullptr);
}

TEST(PreviewLook, ReportPreviewWindow)
{
    test::PayrollListReport list(30);
    TQvPreview1* w = TQRVrmPreviewInterface::Show(list.report);
    // The preview opens maximised, so it is set back to normal before it gets its fixed size. The
    // zoom comes last in order to fit that size.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1000, 760);
    w->tbnZoomToWidthClick();
    QImage shot = w->grab().toImage();
    keep(shot, QStringLiteral("preview-qvpreview.png"));
    const QRect paper(w->QRPreview->image()->mapTo(w, QPoint(0, 0)), w->QRPreview->image()->size());
    EXPECT_GT(inkIn(shot, paper).dark, 2000);
    EXPECT_EQ(w->StatusPanel2->text(), QStringLiteral("Strona 1 z %1").arg(w->PageCount()));
    w->free();
}

} // namespace
