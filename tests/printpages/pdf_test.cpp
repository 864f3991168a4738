/*
 * Builds one declaration for each listed edition of the tax forms, prints it page by page and
 * reads its text back out of a PDF. For each entry of the table a new fixture is filled from the
 * positions and choices that the pages' own Describe() reports; the pages are then printed, joined
 * into one document and written to a file, which pdftotext turns into text. sample() supplies both
 * halves of the check: the value stored before printing and the text looked for afterwards. Within
 * an entry the values go in first, then come standOn(), the printing and the reading.
 */
#include "platform/report/render.h"
#include "printpages/repp11.h"
#include "printpages/repp2p12.h"
#include "printpages/repp4.h"
#include "printpages/repp40.h"
#include "printpages/repp8a.h"
#include "printpages/repp8b.h"
#include "tests/printpages/pagefixture.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QPair>
#include <QProcess>
#include <gtest/gtest.h>

using namespace printpages;

namespace {

// With "-" as its output name pdftotext writes to standard output, so no second file is needed.
// simplified() turns line breaks and runs of white space, no-break spaces included, into single
// plain spaces; an amount such as "1 007,50" is then found whatever kind of space separates its
// thousands.
QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // waitForFinished() returns false both when the program cannot be started and when 30 seconds
    // pass. The marker returned then stands in for the page text, so the values are not found and
    // the failed variant check shows the marker in its message.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A stored value of position n in a format, and what pdftotext reads of it.
QPair<QString, QString> sample(TPozFormat format, int n)
{
    // Three padded digits behind a leading 1 make a four-digit number, so the thousands space has
    // to show in the print. Position 7 gives 007, stored as 1007,5 and expected as 1 007,50 in the
    // Amount format. This holds for n up to 999; a larger n would add a digit and move the
    // separator.
    const QString digits = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    switch (format) {
    case TPozFormat::Text:
        return {QStringLiteral("Tekst%1").arg(n), QStringLiteral("Tekst%1").arg(n)};
    // Stored with one decimal so that the print has to add the second: position 42 goes in as
    // 1042,5 and is expected as 1 042,50.
    case TPozFormat::Amount:
        return {QStringLiteral("1%1,5").arg(digits), QStringLiteral("1 %1,50").arg(digits)};
    case TPozFormat::AmountNoZeros:
        return {QStringLiteral("1%1").arg(digits), QStringLiteral("1 %1").arg(digits)};
    // Unlike Amount, the single decimal stays and the currency follows: 1042,5 is expected as 1
    // 042,5 zł.
    case TPozFormat::AmountZl:
        return {QStringLiteral("1%1,5").arg(digits), QStringLiteral("1 %1,5 zł").arg(digits)};
    case TPozFormat::Whole:
        return {QStringLiteral("1%1").arg(digits), QStringLiteral("1 %1").arg(digits)};
    // A valid date is expected unchanged in both formats, so one pair serves them; how they treat
    // other input is not tried here.
    case TPozFormat::DateOrEmpty:
    case TPozFormat::DateOrKept:
        return {QStringLiteral("01-02-2007"), QStringLiteral("01-02-2007")};
    }
    return {};
}

} // namespace

// One declaration of every edition, written to PDF: the text read back
// holds its values, the variant and the imprint. With ZENTARA_SCREENSHOT_DIR
// set, each page class is also kept as an image of 150 dpi.
TEST(PrintPagesPdf, EveryEditionPrintsItsValuesToPdf)
{
    const struct {
        const char* edition;
        // The order is the print order. The list needs at least one page, because the variant is
        // taken from front().
        std::vector<const TfrmQvYdDekPitRepClass*> pages;
        // The type given to addHeader(). Editions of one form share it, and so do related forms:
        // PIT-4 and PIT-4R use 1, PIT-8A and PIT-8AR use 2.
        int typ;
    } editions[] = {
        {"PIT-11 2006", {&TfrmRepPIT11_2006_1, &TfrmRepPIT11_2006_2}, 4},
        {"PIT-11 2007", {&TfrmRepPIT11_2007_1, &TfrmRepPIT11_2007_2}, 4},
        {"PIT-11 2008", {&TfrmRepPIT11_2008_1, &TfrmRepPIT11_2008_2}, 4},
        {"PIT-11 2009", {&TfrmRepPIT11_2009_1, &TfrmRepPIT11_2009_2}, 4},
        {"PIT-11 2011", {&TfrmRepPIT11_2011_1, &TfrmRepPIT11_2011_2}, 4},
        {"PIT-11 2011_2012", {&TfrmRepPIT11_2011_2012_1, &TfrmRepPIT11_2011_2012_2}, 4},
        {"PIT-11 2013", {&TfrmRepPIT11_2013_1, &TfrmRepPIT11_2013_2}, 4},
        {"PIT-11 2014", {&TfrmRepPIT11_2014_1, &TfrmRepPIT11_2014_2}, 4},
        {"PIT-11 2015", {&TfrmRepPIT11_2015_1, &TfrmRepPIT11_2015_2, &TfrmRepPIT11_2015_3}, 4},
        {"PIT-8B 2002", {&TfrmRepPIT8B_2002_1, &TfrmRepPIT8B_2002_2}, 3},
        {"PIT-8B 2003", {&TfrmRepPIT8B_2003_1, &TfrmRepPIT8B_2003_2}, 3},
        {"PIT-40 2003", {&TfrmRepPIT40_2003_1, &TfrmRepPIT40_2003_2, &TfrmRepPIT40_2003_3}, 5},
        {"PIT-40 2004", {&TfrmRepPIT40_2004_1, &TfrmRepPIT40_2004_2, &TfrmRepPIT40_2004_3}, 5},
        {"PIT-40 2005", {&TfrmRepPIT40_2005_1, &TfrmRepPIT40_2005_2, &TfrmRepPIT40_2005_3}, 5},
        {"PIT-40 2006", {&TfrmRepPIT40_2006_1, &TfrmRepPIT40_2006_2, &TfrmRepPIT40_2006_3}, 5},
        {"PIT-40 2007", {&TfrmRepPIT40_2007_1, &TfrmRepPIT40_2007_2, &TfrmRepPIT40_2007_3}, 5},
        {"PIT-40 2008", {&TfrmRepPIT40_2008_1, &TfrmRepPIT40_2008_2, &TfrmRepPIT40_2008_3}, 5},
        {"PIT-40 2011", {&TfrmRepPIT40_2011_1, &TfrmRepPIT40_2011_2, &TfrmRepPIT40_2011_3}, 5},
        {"PIT-40 2013", {&TfrmRepPIT40_2013_1, &TfrmRepPIT40_2013_2, &TfrmRepPIT40_2013_3}, 5},
        {"PIT-40 2014", {&TfrmRepPIT40_2014_1, &TfrmRepPIT40_2014_2, &TfrmRepPIT40_2014_3}, 5},
        {"PIT-40 2015", {&TfrmRepPIT40_2015_1, &TfrmRepPIT40_2015_2, &TfrmRepPIT40_2015_3}, 5},
        {"PIT-4 2006", {&TfrmRepPIT4_2006_1, &TfrmRepPIT4_2006_2}, 1},
        {"PIT-4R V1",
            {&TfrmRepPIT4R_V1_1, &TfrmRepPIT4R_V1_2, &TfrmRepPIT4R_V1_3, &TfrmRepPIT4R_V1_4}, 1},
        {"PIT-4R V2",
            {&TfrmRepPIT4R_V2_1, &TfrmRepPIT4R_V2_2, &TfrmRepPIT4R_V2_3, &TfrmRepPIT4R_V2_4}, 1},
        {"PIT-4R V3",
            {&TfrmRepPIT4R_V3_1, &TfrmRepPIT4R_V3_2, &TfrmRepPIT4R_V3_3, &TfrmRepPIT4R_V3_4}, 1},
        {"PIT-4R V3a",
            {&TfrmRepPIT4R_V3a_1, &TfrmRepPIT4R_V3a_2, &TfrmRepPIT4R_V3a_3, &TfrmRepPIT4R_V3a_4},
            1},
        {"PIT-4R V4",
            {&TfrmRepPIT4R_V4_1, &TfrmRepPIT4R_V4_2, &TfrmRepPIT4R_V4_3, &TfrmRepPIT4R_V4_4}, 1},
        {"PIT-4R V5",
            {&TfrmRepPIT4R_V5_1, &TfrmRepPIT4R_V5_2, &TfrmRepPIT4R_V5_3, &TfrmRepPIT4R_V5_4}, 1},
        {"PIT-2 2003", {&TfrmRepPIT2_2003}, 6},
        {"PIT-2 2004", {&TfrmRepPIT2_2004}, 6},
        {"PIT-2 2012", {&TfrmRepPIT2_2012}, 6},
        {"PIT-2 2013", {&TfrmRepPIT2_2013}, 6},
        {"PIT-12 2004", {&TfrmRepPIT12_2004}, 7},
        {"PIT-12 2009", {&TfrmRepPIT12_2009}, 7},
        {"PIT-12 2012", {&TfrmRepPIT12_2012}, 7},
        {"PIT-12 2013", {&TfrmRepPIT12_2013}, 7},
        {"PIT-8A 2005", {&TfrmRepPIT8a_2005_1, &TfrmRepPIT8A_2005_2}, 2},
        {"PIT-8A 2006", {&TfrmRepPIT8a_2006_1, &TfrmRepPIT8A_2006_2}, 2},
        {"PIT-8AR V1",
            {&TfrmRepPIT8AR_V1_1, &TfrmRepPIT8AR_V1_2, &TfrmRepPIT8AR_V1_3, &TfrmRepPIT8AR_V1_4},
            2},
        {"PIT-8AR 2011",
            {&TfrmRepPIT8AR_2011_1, &TfrmRepPIT8AR_2011_2, &TfrmRepPIT8AR_2011_3,
                &TfrmRepPIT8AR_2011_4},
            2},
        {"PIT-8AR 2012",
            {&TfrmRepPIT8AR_2012_1, &TfrmRepPIT8AR_2012_2, &TfrmRepPIT8AR_2012_3,
                &TfrmRepPIT8AR_2012_4},
            2},
        {"PIT-8AR 2013",
            {&TfrmRepPIT8AR_2013_1, &TfrmRepPIT8AR_2013_2, &TfrmRepPIT8AR_2013_3,
                &TfrmRepPIT8AR_2013_4},
            2},
        {"PIT-8AR 2014",
            {&TfrmRepPIT8AR_2014_1, &TfrmRepPIT8AR_2014_2, &TfrmRepPIT8AR_2014_3,
                &TfrmRepPIT8AR_2014_4},
            2},
        {"PIT-8AR 2015",
            {&TfrmRepPIT8AR_2015_1, &TfrmRepPIT8AR_2015_2, &TfrmRepPIT8AR_2015_3,
                &TfrmRepPIT8AR_2015_4},
            2},
    };
    // One directory serves the whole run. page.pdf is written anew for each edition, which works
    // because its text is read before the next edition starts.
    test::TempDir dir;
    const QString shots = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    for (const auto& e : editions) {
        SCOPED_TRACE(e.edition);
        // Created inside the loop, so the values of one edition cannot turn up in the next.
        PageFixture f;
        f.grey = true;
        const int id = f.addHeader(f.rok, f.person, e.typ);
        QStringList expected;
        // The values of all pages go under the same header id before anything is printed, as the
        // pages together form one declaration.
        for (const TfrmQvYdDekPitRepClass* pageClass : e.pages) {
            const TPageLayout layout = pageClass->Describe();
            for (const auto& [n, format] : layout.positions) {
                const QString value = sample(format, n).first;
                f.addValue(id, n, value);
            }
            // Choices are stored as 1; the checks on the text further down look only for
            // positions.
            for (const TChoice& choice : layout.choices)
                f.addValue(id, choice.position, QStringLiteral("1"));
        }
        f.standOn(id);
        report::Document document;
        // Each page class is printed on its own and appended, so the PDF holds the pages in the
        // order of the table.
        for (const TfrmQvYdDekPitRepClass* pageClass : e.pages) {
            TfrmQvYdDekPitRepParent page(*pageClass);
            const report::Document one = f.print(page);
            document.append(one);
            if (!shots.isEmpty()) {
                // mkpath() also succeeds when the folder is already there, so calling it for each
                // page does no harm. The image takes its name from ClassName alone, which
                // therefore has to differ between editions.
                QDir().mkpath(shots);
                report::pageImage(one.pages[0], 150)
                    .save(QDir(shots).filePath(
                        QString::fromLatin1(pageClass->ClassName) + QStringLiteral(".png")));
            }
        }
        const QString file = dir.file(QStringLiteral("page.pdf"));
        report::writePdf(document, file);
        const QString text = pdfText(file);
        const TPageLayout first = e.pages.front()->Describe();
        EXPECT_TRUE(text.contains(first.variant)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("wydrukowano z testu")));
        for (const TfrmQvYdDekPitRepClass* pageClass : e.pages) {
            const TPageLayout layout = pageClass->Describe();
            for (const auto& [n, format] : layout.positions) {
                // The expected text is worked out again from the same n and format that chose the
                // stored value, so the two cannot drift apart.
                const QString shown = sample(format, n).second;
                EXPECT_TRUE(text.contains(shown)) << pageClass->ClassName << " " << n;
            }
        }
    }
}
