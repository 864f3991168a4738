// Developer tool, built as pit4r and as pit40: computes the firm's PIT-4R, or
// one employee's PIT-40, of a year of payroll rows and bills.
//   pit4r CASE      pit40 CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/pitdrivers.h lists the keys and
// what is printed. The installation is temporary and removed at exit: the
// rows are made, computed and saved by the payroll chain, the bills by the
// bill calculation; the declaration is computed as the editor's "add" does,
// corrected, saved and reopened. Exit 0 after the save and the reopening, 2
// with a message for a bad case, 1 for any other failure (its "blad=" lines
// are printed).
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "tests/fixture/casefile.h"
#include "tests/fixture/pitdrivers.h"

#include <cstdio>

#ifdef ZENTARA_PIT40
constexpr auto Kind = test::PitDeclDriver::Kind::Pit40;
constexpr const char* Name = "pit40";
#else
constexpr auto Kind = test::PitDeclDriver::Kind::Pit4R;
constexpr const char* Name = "pit4r";
#endif

int main(int argc, char** argv)
{
    // The PDF forms of the years from 2015 lie next to the program.
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    return test::RunCaseDriver(argc, argv, Name, [](const QString& path) {
        const test::DriverOutput out = test::PitDeclDriver(Kind, path).run();
        for (const QString& line : out.lines)
            std::printf("%s\n", line.toUtf8().constData());
        return out.saved ? 0 : 1;
    });
}
