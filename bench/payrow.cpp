// Developer tool: computes one employee's payroll row of one month.
//   payrow CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/payrowfixture.h lists the keys and
// builds the temporary installation (removed at exit) the row is made on, as
// the editor's new-row entry makes it, then recalculated and saved without
// windows. Prints every column of the saved row in table order as
// "Column=value", then the five amounts of the sickness part as
// "F0011.Column=value" and one "blad=NNNN|text" line per report entry. Exit 0
// after the save, 2 with a message for a bad case, 1 for any other failure.
#include "platform/sys/error.h"
#include "tests/fixture/payrowfixture.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Użycie: payrow PRZYPADEK\n");
        return 2;
    }
    try {
        const test::PayrowCase c = test::PayrowCase::read(QString::fromLocal8Bit(argv[1]));
        test::PayrowFirm firm(c);
        const int id = firm.compute();
        for (const QString& line : firm.output(id))
            std::printf("%s\n", line.toUtf8().constData());
        return 0;
    } catch (const test::BadCase& bad) {
        std::fprintf(stderr, "%s\n", bad.message.toUtf8().constData());
        return 2;
    } catch (const sys::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
