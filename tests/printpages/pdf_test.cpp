#include "platform/report/render.h"
#include "printpages/repp11.h"
#include "printpages/repp8b.h"
#include "tests/printpages/pagefixture.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace printpages;

namespace {

QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// One declaration of every edition, written to PDF: the text read back
// holds its values, the variant and the imprint. With ZENTARA_SCREENSHOT_DIR
// set, each page class is also kept as an image of 150 dpi.
TEST(PrintPagesPdf, EveryEditionPrintsItsValuesToPdf)
{
    const struct {
        const char* edition;
        std::vector<const TfrmQvYdDekPitRepClass*> pages;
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
    };
    test::TempDir dir;
    const QString shots = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    for (const auto& e : editions) {
        SCOPED_TRACE(e.edition);
        PageFixture f;
        f.grey = true;
        const int id = f.addHeader(f.rok, f.person, e.typ);
        QStringList expected;
        for (const TfrmQvYdDekPitRepClass* pageClass : e.pages) {
            const TPageLayout layout = pageClass->Describe();
            for (const auto& [n, format] : layout.positions) {
                const QString value = format == TPozFormat::Text ? QStringLiteral("Tekst%1").arg(n)
                    : format == TPozFormat::Amount
                    ? QString::number(1000 + n) + QStringLiteral(",5")
                    : format == TPozFormat::AmountNoZeros ? QString::number(1000 + n)
                                                          : QStringLiteral("01-02-2007");
                f.addValue(id, n, value);
            }
            for (const TChoice& choice : layout.choices)
                f.addValue(id, choice.position, QStringLiteral("1"));
        }
        f.standOn(id);
        report::Document document;
        for (const TfrmQvYdDekPitRepClass* pageClass : e.pages) {
            TfrmQvYdDekPitRepParent page(*pageClass);
            const report::Document one = f.print(page);
            document.append(one);
            if (!shots.isEmpty()) {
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
                const QString shown = format == TPozFormat::Text ? QStringLiteral("Tekst%1").arg(n)
                    : format == TPozFormat::Amount
                    ? QStringLiteral("1 %1,50").arg(n, 3, 10, QLatin1Char('0'))
                    : format == TPozFormat::AmountNoZeros
                    ? QStringLiteral("1 %1").arg(n, 3, 10, QLatin1Char('0'))
                    : QStringLiteral("01-02-2007");
                EXPECT_TRUE(text.contains(shown)) << pageClass->ClassName << " " << n;
            }
        }
    }
}
