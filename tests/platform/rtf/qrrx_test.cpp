/*
 * Follows a rich-text element from its source to the printed pages: a test gives it its own text
 * or an outside document, prepare() lays the report out, and the slices found on the pages are
 * read back and compared with the paragraphs put in. RichReport supplies the report, rtfOf and
 * numbered the input, sliceTexts and allSlices the way back to plain text. The tests cover
 * cutting, page breaks, oversized content and data rows. Two of them go on to a PDF and need the
 * pdftotext program to read it.
 */
#include "platform/report/qrrx.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/rtf/rtf.h"
#include "tests/support/sandbox.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A report whose detail band holds one rich-text element over the whole
// body, as the document forms build it; the page footer takes 8 mm.
struct RichReport {
    report::Report rep;
    // This and detail point at objects reached through rep, so they are usable only as long as rep
    // is, and nothing here deletes them.
    report::TQRRxRichText* text;
    report::Band* detail;

    // The defaults give a 20 mm band whose text may stretch and run on to further pages; passing
    // false for stretch keeps the text to the band's height.
    explicit RichReport(double bandHeight = 20, bool stretch = true)
    {
        rep.addBand(report::BandKind::PageFooter, "stopka", 8)
            .addLabel("etykieta", QRectF(0, 0, 50, 4), "stopka");
        detail = &rep.addBand(report::BandKind::Detail, "pasmo", bandHeight);
        text = &detail->add<report::TQRRxRichText>("tekst", QRectF(0, 0, 190, bandHeight));
        text->AutoStretch = stretch;
    }
};

// Writes one block per paragraph, all in one font and size, so short paragraphs take equal height
// and can be counted per page.
QByteArray rtfOf(const QStringList& paragraphs)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{"Arial"});
    format.setFontPointSize(12);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // A new QTextDocument already has one empty block, so the first paragraph fills that; a
        // break before it would put an empty paragraph on top.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs.at(i), format);
    }
    return rtf::write(document);
}

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Wiersz numer %1 zażółć").arg(i));
    return lines;
}

// The paragraphs of the element's slices on one page.
QStringList sliceTexts(const report::Page& page)
{
    QStringList texts;
    for (const report::Item& item : page.items) {
        if (item.kind != report::ItemKind::Rtf)
            continue;
        QTextDocument document;
        // The item's text is RTF source with one character per byte, the reverse of the fromLatin1
        // used when the tests set it. Each slice must be readable as a document of its own.
        rtf::read(item.text.toLatin1(), document);
        texts.append(document.toPlainText().split(QLatin1Char('\n')));
    }
    return texts;
}

// Page borders disappear in the joined list, but a paragraph split between two pages still counts
// as two entries.
QStringList allSlices(const report::Document& document)
{
    QStringList texts;
    for (const report::Page& page : document.pages)
        texts.append(sliceTexts(page));
    return texts;
}

TEST(RichTextElement, EmptyTextPrintsNothingAndEndsFinished)
{
    RichReport r;
    const report::Document pages = r.rep.prepare();
    ASSERT_EQ(pages.pageCount(), 1);
    // Even an empty slice would add one empty string to the list, so an empty list means that the
    // page has no rich-text item at all.
    EXPECT_TRUE(sliceTexts(pages.pages[0]).isEmpty());
    EXPECT_TRUE(r.text->finished());
}

TEST(RichTextElement, PrintsItsOwnLinesWithoutParent)
{
    RichReport r;
    // setLines gets plain text here and RTF source in most other tests, and has to handle both.
    r.text->setLines(QStringLiteral("Wystąpił błąd."));
    EXPECT_EQ(r.text->Lines(), QStringList{"Wystąpił błąd."});
    const report::Document pages = r.rep.prepare();
    EXPECT_EQ(allSlices(pages), QStringList{"Wystąpił błąd."});
}

// The own text is the outside document as it was when set, whatever comes to
// the outside one later; what is done to the own text applies after that
// copy; without an outside document the own text prints.
TEST(RichTextElement, TheOwnTextIsTheOutsideDocumentAsSet)
{
    RichReport r;
    auto parent = std::make_unique<QTextDocument>();
    QTextDocument other;
    other.setPlainText(QStringLiteral("Inny"));
    parent->setPlainText(QStringLiteral("Pierwsza"));
    r.text->setParentRichEdit(&other);
    // The second call replaces the first document, so "Inny" must appear nowhere below.
    r.text->setParentRichEdit(parent.get());
    r.text->setAlignment(Qt::AlignRight);
    // From here the two differ: Lines() still gives the copy taken when the document was set,
    // while printing uses the outside document as it is now.
    parent->setPlainText(QStringLiteral("Zmieniona"));
    EXPECT_EQ(r.text->Lines(), QStringList{"Pierwsza"});
    EXPECT_EQ(r.text->Alignment(), Qt::AlignRight);
    EXPECT_EQ(allSlices(r.rep.prepare()), QStringList{"Zmieniona"});

    r.text->setParentRichEdit(parent.get());
    // The outside document is destroyed while the element is still set to it. The next preparation
    // must notice that and print the copy taken one line above.
    parent.reset();
    EXPECT_EQ(allSlices(r.rep.prepare()), QStringList{"Zmieniona"});
    EXPECT_EQ(r.text->Lines(), QStringList{"Zmieniona"});
}

TEST(RichTextElement, WithoutStretchTheRestIsCutAndTheElementFinished)
{
    RichReport r(20, false);
    r.text->setLines(QString::fromLatin1(rtfOf(numbered(40))));
    const report::Document pages = r.rep.prepare();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList printed = allSlices(pages);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_LT(printed.size(), 40);
    EXPECT_EQ(printed, numbered(40).mid(0, printed.size()));
    EXPECT_TRUE(r.text->finished());
}

TEST(RichTextElement, LongTextRunsOverPagesWithoutLossOrRepeat)
{
    RichReport r;
    QTextDocument parent;
    rtf::read(rtfOf(numbered(300)), parent);
    r.text->setParentRichEdit(&parent);
    const report::Document pages = r.rep.prepare();
    EXPECT_GT(pages.pageCount(), 3);
    EXPECT_EQ(allSlices(pages), numbered(300));
    // Each slice stays within the page's body, above the footer.
    for (const report::Page& page : pages.pages) {
        for (const report::Item& item : page.items) {
            if (item.kind == report::ItemKind::Rtf) {
                // Taking 10 mm and the 8 mm footer off the 297 mm page leaves 279 mm; the tiny
                // allowance absorbs rounding.
                EXPECT_LE(item.rect.bottom(), 297.0 - 10 - 8 + 1e-6);
            }
        }
    }
    EXPECT_TRUE(r.text->finished());
    // A second preparation starts at character 0 again.
    EXPECT_EQ(allSlices(r.rep.prepare()), numbered(300));
}

TEST(RichTextElement, ExactlyOnePageAndOneLineMore)
{
    // How many paragraphs fit depends on the font metrics of the machine, so the number is
    // measured on the first page of a longer text instead of being written down.
    RichReport probe;
    probe.text->setLines(QString::fromLatin1(rtfOf(numbered(200))));
    const int perPage = int(sliceTexts(probe.rep.prepare().pages[0]).size());
    ASSERT_GT(perPage, 10);

    RichReport full;
    full.text->setLines(QString::fromLatin1(rtfOf(numbered(perPage))));
    const report::Document one = full.rep.prepare();
    // A text that just fills the page must not leave an empty second page behind.
    EXPECT_EQ(one.pageCount(), 1);
    EXPECT_EQ(allSlices(one), numbered(perPage));

    RichReport over;
    over.text->setLines(QString::fromLatin1(rtfOf(numbered(perPage + 1))));
    const report::Document two = over.rep.prepare();
    ASSERT_EQ(two.pageCount(), 2);
    EXPECT_EQ(sliceTexts(two.pages[1]), QStringList{numbered(perPage + 1).last()});
}

TEST(RichTextElement, AParagraphTallerThanAPageBreaksBetweenLines)
{
    QStringList words;
    // Every word is different, so a word dropped or repeated at a page break changes the joined
    // text.
    for (int i = 0; i < 3000; ++i)
        words.append(QStringLiteral("słowo%1").arg(i));
    const QString paragraph = words.join(QLatin1Char(' '));
    RichReport r;
    r.text->setLines(QString::fromLatin1(rtfOf({paragraph, "koniec"})));
    const report::Document pages = r.rep.prepare();
    ASSERT_GT(pages.pageCount(), 1);
    // The slices joined give the paragraph back: each page ends after a whole
    // line, whose breaking blank the slice does not carry.
    QStringList pieces;
    for (const report::Page& page : pages.pages)
        pieces.append(sliceTexts(page));
    ASSERT_EQ(pieces.last(), "koniec");
    pieces.removeLast();
    // Joining with a blank puts back the one lost at each break. A word cut in two would gain a
    // blank inside it and fail the comparison.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')).simplified(), paragraph);
    for (const QString& piece : pieces)
        EXPECT_FALSE(piece.startsWith(QLatin1Char(' ')) || piece.endsWith(QLatin1String("słow")));
}

TEST(RichTextElement, APictureTallerThanAPageTakesOnePageAlone)
{
    QImage image(20, 400, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // \pict carries its data as hexadecimal digits, so the PNG is made in memory and encoded with
    // toHex below.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // 20 x 400 mm: taller than the page.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250 przed\\par {\\pict\\pngblip\\picwgoal1134"
                           "\\pichgoal22680 "
        + png.toHex() + "}\\par po\\par}";
    RichReport r;
    r.text->setLines(QString::fromLatin1(rtf));
    const report::Document pages = r.rep.prepare();
    // The goal sizes are in twips, 1440 to the inch: 22680 / 1440 * 25.4 is about 400 mm. No page
    // can hold that, so the picture has to get a page to itself without stopping the text after
    // it.
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(sliceTexts(pages.pages[0]), QStringList{"przed"});
    EXPECT_EQ(sliceTexts(pages.pages[1]), QStringList{QString(QChar::ObjectReplacementCharacter)});
    EXPECT_EQ(sliceTexts(pages.pages[2]), QStringList{"po"});
}

TEST(RichTextElement, PageBreakOfTheDocumentStartsANewPage)
{
    RichReport r;
    // No \par stands before \page, so the break itself has to end the first paragraph.
    r.text->setLines("{\\rtf1 pierwsza\\page druga\\par}");
    const report::Document pages = r.rep.prepare();
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(sliceTexts(pages.pages[0]), QStringList{"pierwsza"});
    EXPECT_EQ(sliceTexts(pages.pages[1]), QStringList{"druga"});
}

TEST(RichTextElement, RowsDoNotAdvanceWhileTheTextContinues)
{
    RichReport r;
    int rows = 0;
    int printings = 0;
    // Grants two rows and refuses the third call. If a continuation page also asked for a row, the
    // rows would run out before the text had been printed twice.
    r.rep.needData = [&rows](report::Report&) { return ++rows <= 2; };
    r.detail->beforePrint = [&printings](report::Band&, bool&) { ++printings; };
    r.text->setLines(QString::fromLatin1(rtfOf(numbered(120))));
    const report::Document pages = r.rep.prepare();
    // Each of the two rows prints the whole text.
    QStringList twice = numbered(120);
    twice.append(numbered(120));
    EXPECT_EQ(allSlices(pages), twice);
    // More printings than rows shows that the band was printed again for the same row while its
    // text went on.
    EXPECT_GT(printings, 2);
}

TEST(RichTextElement, PdfShowsEveryLineOnce)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; scripts/deps installs it";
    RichReport r;
    r.text->setLines(QString::fromLatin1(rtfOf(numbered(150))));
    const report::Document pages = r.rep.prepare();
    test::TempDir dir;
    const QString pdf = dir.path() + "/tekst.pdf";
    report::writePdf(pages, pdf);
    QProcess process;
    // The last "-" sends the text to standard output, where it is read below; -layout keeps the
    // lines as they stand on the page.
    process.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The line break in the search makes sure that nothing follows the line on its row, and a
    // count of exactly 1 rules out both loss and repeat at page breaks.
    for (const QString& line : numbered(150))
        EXPECT_EQ(text.count(line + QLatin1Char('\n')), 1) << line.toStdString();
}

} // namespace

namespace {

// Dot leaders are drawn before the stop; a tab without one leaves a gap.
TEST(RichTextElement, TabLeadersAreDrawn)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; scripts/deps installs it";
    RichReport r;
    // \tldot applies to the \tx after it, a stop 5000 twips or about 88 mm in. The second \pard
    // clears that stop, so the next paragraph's tab has the same position but no leader.
    r.text->setLines("{\\rtf1\\ansi\\ansicpg1250 \\pard\\tqr\\tldot\\tx5000 kropki\\tab koniec\\par"
                     "\\pard\\tx5000 luka\\tab koniec\\par}");
    test::TempDir dir;
    const QString pdf = dir.path() + "/kropki.pdf";
    report::writePdf(r.rep.prepare(), pdf);
    QProcess process;
    process.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Twenty dots or more in a row can only come from the leader, as the source text has none.
    EXPECT_TRUE(text.contains(QRegularExpression("kropki \\.{20,}"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("luka\\s*\\.")));
}

} // namespace
