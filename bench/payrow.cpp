// Developer tool: computes one employee's payroll row of one month.
//   payrow CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/payrowfixture.h lists the keys and
// builds the temporary installation (removed at exit) the row is made on, as
// the editor's new-row entry makes it, then recalculated and saved without
// windows. Prints every column of the saved row in table order as
// "Column=value", then the five amounts of the sickness part as
// "F0011.Column=value", one "blad=NNNN|text" line per report entry and one
// "komunikat=text" line per message box. Exit 0 after a save with an empty
// report, 1 after a save whose report holds an entry (a missing value of the
// year, a missing calendar...: its figures are not to be trusted) and for any
// other failure, 2 with a message for a bad case.
#include "tests/fixture/casefile.h"
#include "tests/fixture/payrowfixture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    return test::RunCaseDriver(argc, argv, "payrow", [](const QString& path) {
        test::PayrowFirm firm(test::PayrowCase::read(path));
        const int id = firm.compute();
        for (const QString& line : firm.output(id))
            std::printf("%s\n", line.toUtf8().constData());
        return firm.entries().isEmpty() ? 0 : 1;
    });
}
