// Developer tool: makes the firm's PIT-8AR of a working year as the
// register's "&Dodaj" makes it, without windows, over bills given by the case.
//   pit8ar CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/pitdrivers.h lists the keys and
// what is printed. The installation is temporary and removed at exit. Exit 0
// after the save and the reopening, 2 with a message for a bad case, 1 for any
// other failure (its "blad=" lines are printed).
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "tests/fixture/casefile.h"
#include "tests/fixture/pitdrivers.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The PDF forms of the years from 2015 lie next to the program.
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    return test::RunCaseDriver(argc, argv, "pit8ar", [](const QString& path) {
        const test::DriverOutput out = test::Pit8ARDriver(path).run();
        for (const QString& line : out.lines)
            std::printf("%s\n", line.toUtf8().constData());
        return out.saved ? 0 : 1;
    });
}
