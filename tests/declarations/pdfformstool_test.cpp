#ifdef PDFFORMS_TOOL

#include "tests/fixture/driverrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The check of an installation's forms: a root that is not there is a
// failure said as such, not a check that found nothing wrong.
TEST(PdfFormsTool, ARootThatDoesNotExistFails)
{
    QTemporaryDir dir;
    const struct {
        QString root;
        int exitCode;
    } cases[] = {
        {dir.filePath(QStringLiteral("brak")), 2},
        {QStringLiteral(ZENTARA_PROGRAM_FOLDER), 0},
    };
    for (const auto& c : cases) {
        const test::DriverRun run = test::runDriver(QStringLiteral(PDFFORMS_TOOL), {c.root});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.root.toStdString() << run.errors.toStdString();
        if (c.exitCode == 2) {
            EXPECT_EQ(run.errors.trimmed(),
                QStringLiteral("Folder instalacji %1 nie istnieje.")
                    .arg(QDir::toNativeSeparators(c.root)));
        } else {
            EXPECT_FALSE(run.lines.isEmpty()) << "the forms found are listed";
        }
    }
}

} // namespace

#endif
