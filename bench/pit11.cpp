// Developer tool: computes one employee's PIT-11 of a year of payroll rows.
//   pit11 CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point); tests/fixture/pitdrivers.h lists the keys and
// what is printed. The installation is temporary and removed at exit: one
// firm, one employee, month by month a basic list and a row made and saved
// by the payroll chain; the declaration is computed without a window, saved
// and read back. Exit 0 after the save, 2 with a message for a bad case, 1
// for any other failure.
#include "platform/sys/error.h"
#include "tests/fixture/pitdrivers.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Użycie: pit11 PRZYPADEK\n");
        return 2;
    }
    try {
        test::Pit11Driver driver(QString::fromLocal8Bit(argv[1]));
        const test::DriverOutput out = driver.run();
        for (const QString& line : out.lines)
            std::printf("%s\n", line.toUtf8().constData());
        return out.saved ? 0 : 1;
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
