/*
 * Checks rendering by its results: pages are painted to images, PDF, TIFF or a printer that prints
 * to a file, and the outcome is read back as pixels, as text from the poppler command-line tools,
 * or as file contents. Positions are given in millimetres and compared in pixels through the
 * resolution, with a small tolerance for rounding and antialiasing. The tests of failed writes
 * first put a file in place, make the write fail, and then require the old content and no stray
 * files beside it. The poppler tools must be on the path.
 */
#include "platform/report/render.h"
#include "platform/sys/error.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace report;

namespace {

// Waits up to 30 seconds and returns the program's standard output. A program that does not start,
// runs too long or exits with an error yields a marker text with its error output, so the caller's
// search for expected words fails and can print the reason.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text box lies 20 mm from the left and top edges and is 150 mm wide, which fits an A4 page in
// either orientation.
Page textPage(QPageLayout::Orientation orientation, const QString& text)
{
    Page page;
    page.orientation = orientation;
    page.items.append(
        Item::makeText(QRectF(20, 20, 150, 6), text, FontSpec{QStringLiteral("Arial"), 10}));
    return page;
}

// Bounding box of the non-white pixels of an image, in pixels.
QRect inkBox(const QImage& image)
{
    // Starts as a null rectangle, which adds nothing to a union, so an image without ink returns
    // it unchanged.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb holds only for images with 32 bits per pixel, such as
        // Format_RGB32; another depth would be read wrongly.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The threshold skips pale antialiased fringes that would widen the box by a pixel or
            // so. Pure red has a qGray of 255 * 11 / 32 = 87 and so counts as ink.
            if (qGray(line[x]) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// Follows one document through the PDF writer and asks three tools about the result: the text must
// be extractable with its Polish letters, the page sizes must follow each page's orientation, and
// the fonts must be the mapped ones, embedded.
TEST(Render, PdfHoldsRealTextWithEmbeddedFontsAndEachPagesOrientation)
{
    Document doc;
    doc.title = QStringLiteral("Podstawowa Lista Płac");
    doc.pages.append(textPage(
        QPageLayout::Landscape, QStringLiteral("Łączna kwota wypłat i przelewów : 12 345,67 zł")));
    Page second = textPage(QPageLayout::Portrait, QStringLiteral("Strona : 2"));
    Item signature = Item::makeText(QRectF(20, 40, 150, 6), QStringLiteral("Gł. księgowy : ....."),
        FontSpec{QStringLiteral("Times New Roman"), 9, true});
    second.items.append(signature);
    second.items.append(Item::makeRichText(
        QRectF(20, 60, 100, 20), QStringLiteral("<p>Słownie : <b>sto</b> złotych</p>")));
    doc.pages.append(second);

    test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("lista.pdf"));
    writePdf(doc, pdf);

    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Łączna kwota wypłat i przelewów : 12 345,67 zł")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gł. księgowy")));
    EXPECT_TRUE(text.contains(QStringLiteral("Słownie : sto złotych")));

    // Without a page range pdfinfo reports the size of the first page only, and the second page's
    // orientation would go unchecked.
    const QString info = run(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
            pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +2\n"))))
        << info.toStdString();
    // A4 in points is 297 / 25.4 * 72 = 841.9 by 210 / 25.4 * 72 = 595.3, expected here as whole
    // numbers. The repeated spaces in the pattern absorb the tool's column padding.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +842 x 595 pts"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +595 x 842 pts"))));

    const QStringList fonts
        = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines of the listing are its heading and a rule, so more than two lines means
    // at least one font.
    ASSERT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();
    bool sans = false, serif = false;
    for (const QString& line : fonts.mid(2)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6);
        // The columns are counted from the end because the font type may itself contain a space,
        // as in "CID TrueType". The last five are embedded, subset, unicode and the two numbers of
        // the object ID, so the fifth from the end says whether the font is embedded.
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << line.toStdString();
        // Looked up as a part of the line, since an embedded subset has a tag in front of its font
        // name.
        sans |= line.contains(QStringLiteral("LiberationSans"));
        serif |= line.contains(QStringLiteral("LiberationSerif-Bold"));
    }
    EXPECT_TRUE(sans);
    EXPECT_TRUE(serif);
}

TEST(Render, PdfOfChosenPagesInTheirOrder)
{
    Document doc;
    for (const char* text : {"pierwsza", "druga", "trzecia"})
        doc.pages.append(textPage(QPageLayout::Portrait, QString::fromLatin1(text)));
    test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("wybrane.pdf"));
    // Page numbers count from zero and the output follows the list, not the document: the third
    // page comes first, then the first.
    writePdf(doc, pdf, {2, 0});
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Had the tool failed, both searches would give -1 and this strict comparison would fail too.
    EXPECT_LT(text.indexOf(QStringLiteral("trzecia")), text.indexOf(QStringLiteral("pierwsza")));
    EXPECT_FALSE(text.contains(QStringLiteral("druga")));
    // Index 3 is just past the last of the three pages and must be refused rather than skipped.
    EXPECT_THROW(writePdf(doc, pdf, {3}), sys::Error);
}

// A PDF that cannot be written whole (a full disk midway, a folder in the
// way) leaves the earlier file as it was and says which file and why.
TEST(Render, AFailedPdfLeavesTheEarlierFileWhole)
{
    // Twenty pages make the new file outgrow the one-page file by more than the 1024 bytes allowed
    // below, so the write stops partway.
    Document doc;
    for (int i = 0; i < 20; ++i)
        doc.pages.append(textPage(QPageLayout::Portrait, QStringLiteral("strona %1").arg(i)));
    test::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("raport.pdf"));
    writePdf(doc, pdf, {0});
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    try {
        // Declared inside the try block so that it is destroyed before the earlier file is read
        // back. The limit leaves room to begin the new file but not to finish it.
        const test::FileSizeLimit full(before.size() + 1024);
        writePdf(doc, pdf);
        // Records the failure without leaving the test, so the state of the earlier file is still
        // checked.
        ADD_FAILURE() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_TRUE(e.message().contains(pdf)) << e.message().toStdString();
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"raport.pdf"});

    // A folder occupies the target name, so the finished PDF cannot take its place even with
    // plenty of disk space.
    QDir().mkpath(dir.file(QStringLiteral("folder.pdf")));
    try {
        writePdf(doc, dir.file(QStringLiteral("folder.pdf")));
        ADD_FAILURE() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_TRUE(e.message().contains(dir.file(QStringLiteral("folder.pdf"))));
    }
}

TEST(Render, ImageShowsItemsWhereTheirMillimetresSay)
{
    Page page;
    page.items.append(Item::makeShape(ItemKind::Rectangle, QRectF(20, 30, 40, 10),
        PenSpec{Qt::black, 0}, BrushSpec{Qt::black, Qt::SolidPattern}));
    const QImage image = pageImage(page, 100);
    // 210 mm at 100 dpi is 826.8 pixels and 297 mm is 1169.3; both are rounded up, so the page's
    // last fraction of a pixel is not cut off.
    EXPECT_EQ(image.size(), QSize(827, 1170));
    const QRect ink = inkBox(image);
    // At 100 dpi a millimetre is 3.94 pixels, so the rectangle should start near (78.7, 118.1) and
    // measure about 157.5 by 39.4 pixels.
    const double perMm = 100 / 25.4;
    EXPECT_NEAR(ink.left(), 20 * perMm, 1.5);
    EXPECT_NEAR(ink.top(), 30 * perMm, 1.5);
    EXPECT_NEAR(ink.width(), 40 * perMm, 1.5);
    EXPECT_NEAR(ink.height(), 10 * perMm, 1.5);

    // The same text at two resolutions covers the same millimetres.
    Page textOnly;
    textOnly.items.append(Item::makeText(QRectF(20, 20, 100, 10), QStringLiteral("Do wypłaty"),
        FontSpec{QStringLiteral("Arial"), 12}, Qt::AlignRight));
    const QRect low = inkBox(pageImage(textOnly, 96));
    const QRect high = inkBox(pageImage(textOnly, 300));
    // Dividing by the resolution gives inches, which makes the two images comparable; 0.02 inch is
    // about half a millimetre.
    EXPECT_NEAR(low.right() / 96.0, high.right() / 300.0, 0.02);
    // The text is right-aligned in a box that starts at 20 mm and is 100 mm wide, so its ink ends
    // near 120 mm.
    EXPECT_NEAR(high.right() / 300.0 * 25.4, 120, 0.5);
    EXPECT_NEAR(low.width() / 96.0, high.width() / 300.0, 0.03);
}

TEST(Render, RotatedTextRunsUpwards)
{
    Page page;
    // The box is 6 mm wide and 60 mm tall: the text has to run along its height, since unturned it
    // would not fit the width.
    Item item = Item::makeText(QRectF(100, 50, 6, 60), QStringLiteral("odcinek dla odbiorcy"),
        FontSpec{QStringLiteral("Arial"), 10}, Qt::AlignHCenter | Qt::AlignVCenter);
    item.setRotation(90);
    page.items.append(item);
    const QRect ink = inkBox(pageImage(page, 150));
    const double perMm = 150 / 25.4;
    EXPECT_GT(ink.height(), 3 * ink.width());
    // The ink must stay between 100 and 106 mm, the sides of the box, give or take two pixels. A
    // turn about the wrong point would move it out.
    EXPECT_GE(ink.left(), 100 * perMm - 2);
    EXPECT_LE(ink.right(), 106 * perMm + 2);
}

TEST(Render, PaintPageScalesWithZoom)
{
    Page page;
    page.items.append(Item::makeShape(ItemKind::Rectangle, QRectF(10, 10, 20, 20),
        PenSpec{Qt::black, 0}, BrushSpec{Qt::black, Qt::SolidPattern}));
    QImage image(400, 400, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dpi, the resolution from which pixelsPerMm works out its scale.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerMm(painter, 2.0));
    painter.end();
    const QRect ink = inkBox(image);
    // At zoom 2 the left edge lies at 10 * 96 / 25.4 * 2 = 75.6 pixels and the width is 151.2,
    // which leaves the shape inside the 400-pixel image.
    EXPECT_NEAR(ink.left(), 10 * 96 / 25.4 * 2, 1.5);
    EXPECT_NEAR(ink.width(), 20 * 96 / 25.4 * 2, 1.5);
}

namespace {

// Pixels of `image` inside `mm` (millimetres at `dpi`) that are reddish and
// that are dark without being red.
struct Inks {
    int red = 0;
    int dark = 0;
};
Inks inksIn(const QImage& image, const QRectF& mm, double dpi)
{
    const double perMm = dpi / 25.4;
    // Cut to the image so that the loops below ask for no pixel outside it. The right and bottom
    // of a QRect are its last pixels, hence the inclusive bounds.
    const QRect r = QRectF(mm.topLeft() * perMm, mm.size() * perMm).toRect() & image.rect();
    Inks inks;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red is tested first because pure red has a qGray of 87 and would otherwise count as
            // dark. A half-covered red edge on white, about (255, 128, 128), counts as neither.
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ++inks.red;
            else if (qGray(c.rgb()) < 120)
                ++inks.dark;
        }
    }
    return inks;
}

// A clipped red text, a clipped black one below and right of it, a red text
// beside it, and the tab leader of an RTF slice below them.
Page stateCheckPage()
{
    Page page;
    // A W at 14 pt is about 4.7 mm wide, so the text overruns its 20 mm box several times over and
    // only the clip keeps it from showing further right.
    Item cut = Item::makeText(QRectF(20, 20, 20, 8), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWW"),
        FontSpec{QStringLiteral("Arial"), 14});
    cut.setClip(true);
    cut.setColor(Qt::red);
    page.items.append(cut);
    // No colour is set here, so any red in this text would have come from the one painted before
    // it.
    Item next = Item::makeText(
        QRectF(120, 31, 60, 7), QStringLiteral("Następny"), FontSpec{QStringLiteral("Arial"), 14});
    next.setClip(true);
    page.items.append(next);
    Item beside = Item::makeText(QRectF(100, 20, 80, 8), QStringLiteral("Lista płac"),
        FontSpec{QStringLiteral("Times New Roman"), 14});
    beside.setColor(Qt::red);
    page.items.append(beside);
    // The tab stop at 8000 twips is 8000 / 1440 * 25.4 = 141 mm from the left, so the dots between
    // A and B run through the whole strip that the test inspects.
    page.items.append(Item::makeRtf(QRectF(20, 40, 170, 10),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\tldot\\tx8000\\f0\\fs28 "
        "A\\tab B\\par}"));
    return page;
}

} // namespace

// Texts set their own clip, font and colour, and none of it outlasts them:
// what follows a clipped red text is neither cut by its clip nor red, in an
// image, in a PDF (page after page) and under a clip of the caller's, which
// stays.
TEST(Render, EachTextsClipAndColourEndWithIt)
{
    const QRectF cutBox(20, 20, 20, 8);
    // Starts 1 mm past the right side of the clipped box, so antialiasing at its edge is not
    // mistaken for text that escaped.
    const QRectF pastCut(41, 20, 50, 8);
    const QRectF besideBox(100, 20, 80, 8);
    const QRectF leaders(30, 40, 100, 10);
    // The same expectations serve the painted image and both PDF pages: red inside the clip and in
    // the text beside it, none past the clip, and dark ink in the black text and the leader dots.
    const auto check = [&](const QImage& image, double dpi, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_GT(inksIn(image, cutBox, dpi).red, 50);
        EXPECT_EQ(inksIn(image, pastCut, dpi).red, 0);
        EXPECT_GT(inksIn(image, besideBox, dpi).red, 50);
        EXPECT_GT(inksIn(image, QRectF(120, 31, 60, 7), dpi).dark, 50);
        const Inks dots = inksIn(image, leaders, dpi);
        EXPECT_GT(dots.dark, 20);
        EXPECT_EQ(dots.red, 0);
    };
    const Page page = stateCheckPage();
    check(pageImage(page, 100), 100, "image");

    Document doc;
    // The same page twice, so that the second starts after the first has gone through its clips
    // and colours.
    doc.pages = {page, page};
    test::TempDir dir;
    writePdf(doc, dir.file(QStringLiteral("stan.pdf")));
    // Rasterised at the 100 dpi that the check is told. The output is not looked at here; if the
    // tool fails, the images below are null and the assertion stops the test.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
            dir.file(QStringLiteral("stan.pdf")), dir.file(QStringLiteral("strona"))});
    for (const QString& name : {QStringLiteral("strona-1.png"), QStringLiteral("strona-2.png")}) {
        const QImage image(dir.file(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        check(image, 100, name.toUtf8().constData());
    }

    // A preview clipped to the left half of the page keeps that clip under
    // the text's own.
    QImage half(827, 1170, QImage::Format_RGB32);
    // 3937 dots per metre is 100 dpi, matching the resolution used in the measurements below.
    half.setDotsPerMeterX(3937);
    half.setDotsPerMeterY(3937);
    half.fill(Qt::white);
    QPainter painter(&half);
    // The clip ends at 30 mm, about 118 pixels, in the middle of the clipped text's box from 20 to
    // 40 mm. If a text's clip replaced this one instead of narrowing it, red would appear beyond
    // 30 mm.
    painter.setClipRect(QRectF(0, 0, 30 * 100 / 25.4, 1170));
    paintPage(painter, page, pixelsPerMm(painter));
    painter.end();
    EXPECT_GT(inksIn(half, QRectF(20, 20, 10, 8), 100).red, 20);
    // Covers the rest of the clipped text and the red text beside it, both outside the caller's
    // clip.
    EXPECT_EQ(inksIn(half, QRectF(31, 20, 150, 8), 100).red, 0);
}

TEST(Print, OneJobPerRunOfEqualOrientation)
{
    Document doc;
    for (auto o : {QPageLayout::Portrait, QPageLayout::Landscape, QPageLayout::Landscape,
             QPageLayout::Portrait})
        doc.pages.append(textPage(o, QStringLiteral("x")));
    // Without a list of marks the whole document is planned: portrait, two landscape, portrait
    // give three jobs with zero-based page numbers.
    const QList<PrintJob> all = planPrintJobs(doc);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0), (PrintJob{QPageLayout::Portrait, {0}}));
    EXPECT_EQ(all.at(1), (PrintJob{QPageLayout::Landscape, {1, 2}}));
    EXPECT_EQ(all.at(2), (PrintJob{QPageLayout::Portrait, {3}}));

    // Unmarked pages drop out; runs join across them only when the
    // orientation stays the same.
    EXPECT_EQ(planPrintJobs(doc, {true, false, false, true}),
        (QList<PrintJob>{{QPageLayout::Portrait, {0, 3}}}));
    // The list is shorter than the document; the fourth page has no mark and is left out.
    EXPECT_EQ(
        planPrintJobs(doc, {false, false, true}), (QList<PrintJob>{{QPageLayout::Landscape, {2}}}));
    // With nothing marked there is no job at all, not a job without pages.
    EXPECT_TRUE(planPrintJobs(doc, {false, false, false, false}).isEmpty());
}

TEST(Print, PrinterGetsEveryMarkedPage)
{
    Document doc;
    for (const char* text : {"pierwsza", "druga", "trzecia"})
        doc.pages.append(textPage(QPageLayout::Portrait, QString::fromLatin1(text)));
    test::TempDir dir;
    // Printing to a PDF file lets the test read back what was printed and needs no real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file(QStringLiteral("druk.pdf")));
    printDocument(doc, printer, {true, false, true});
    const QString text = run(
        QStringLiteral("pdftotext"), {dir.file(QStringLiteral("druk.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("pierwsza")));
    EXPECT_TRUE(text.contains(QStringLiteral("trzecia")));
    EXPECT_FALSE(text.contains(QStringLiteral("druga")));
}

// The printer's file, the TIFF and whatever is painted on a printer that
// prints to a file: a full disk at the last write must leave the earlier file
// whole and say so.
TEST(Print, FilesWrittenByNameKeepTheEarlierFileOnAFullDisk)
{
    Document doc;
    doc.pages.append(textPage(QPageLayout::Portrait, QStringLiteral("nowa")));
    test::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Pairs a file name with the way of writing it, so the three writers go through the same
    // steps. Two of them use the one printer and set its file name on each call.
    const std::pair<QString, std::function<void(const QString&)>> writers[] = {
        {QStringLiteral("druk.pdf"),
            [&](const QString& file) {
                printer.setOutputFileName(file);
                printDocument(doc, printer);
            }},
        {QStringLiteral("strony.tif"), [&](const QString& file) { writeTiff(doc, file, 50); }},
        {QStringLiteral("dokument.pdf"),
            [&](const QString& file) {
                printer.setOutputFileName(file);
                printThroughPrinter(printer, [](QPagedPaintDevice& device) {
                    QPainter painter(&device);
                    painter.drawText(100, 100, QStringLiteral("nowa"));
                });
            }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name.toStdString());
        const QString file = dir.file(name);
        {
            // The inner block closes the file, which puts its content on disk before the writer
            // replaces it.
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("dotychczasowy plik");
        }
        {
            // Failing saves are in force only within this block, so the second write below meets a
            // working disk.
            const test::FailingSaves full(name);
            try {
                write(file);
                ADD_FAILURE() << "no error";
            } catch (const sys::Error& e) {
                EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("brak miejsca na dysku")))
                    << e.message().toStdString();
            }
            // Exactly one save was made to fail: the writer did go through the intercepted step,
            // and did not try it again.
            EXPECT_EQ(full.failed(), 1);
        }
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("dotychczasowy plik"));
        earlier.close();
        // The same writer is used again after its failure and must now replace the file, so an
        // error leaves the printer usable.
        write(file);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_NE(earlier.readAll(), QByteArray("dotychczasowy plik"));
    }
    // The listing is sorted by name and includes hidden files, so it holds the three targets and
    // nothing left over from the failed writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("dokument.pdf"), QStringLiteral("druk.pdf"),
            QStringLiteral("strony.tif")}));
}
