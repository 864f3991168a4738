// Developer tool: computes one employee's PIT-11 of a year of payroll rows.
//   pit11 CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/pitdrivers.h lists the keys and
// what is printed. The installation is temporary and removed at exit: one
// firm, one employee, month by month a basic list and a row made and saved
// by the payroll chain; the declaration is computed without a window, saved
// and read back. Exit 0 after the save, 2 with a message for a bad case, 1
// for any other failure. From rok 2015 the PDF form of the year is filled.
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "tests/fixture/casefile.h"
#include "tests/fixture/pitdrivers.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The PDF forms of the years from 2015 lie next to the program.
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    return test::RunCaseDriver(argc, argv, "pit11", [](const QString& path) {
        const test::DriverOutput out = test::Pit11Driver(path).run();
        for (const QString& line : out.lines)
            std::printf("%s\n", line.toUtf8().constData());
        return out.saved ? 0 : 1;
    });
}
