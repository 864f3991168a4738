#pragma once

#include "bench/targets.h"
#include "platform/sys/currency.h"

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>
#include <type_traits>
#include <unistd.h>
#include <vector>

class QGuiApplication;

namespace bench {

// Runs the body of a benchmark program (its main without the arguments'
// parsing, returning the exit code) in the program's own rounding of money.
// An error of the set-up or of a measured case ends the program with its
// message and exit code 1: a benchmark that could not measure must not look
// like one that passed, nor end in an abort.
template <class Body> int runProgram(Body&& body) noexcept
{
    try {
        sys::useRoundingToNearest();
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark stopped by an error: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "benchmark stopped by an error of an unknown kind\n");
        return 1;
    }
}

// The console's lines, and a count of the cases that ended with an error of
// their own (SkipWithError), which fail the run as a missed target does.
class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    ErrorCountingReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                ++errors;
        ConsoleReporter::ReportRuns(runs);
    }

    int errors = 0;
};

// Runs the benchmarks that the command line selects; the exit code is 1 when
// a case missed one of its targets (targets.h) or ended with an error, and
// when the filter selects no case at all, so that a mistyped filter is not
// taken for a pass.
inline int runSelectedBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    const std::size_t selected = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (selected == 0) {
        std::fprintf(stderr, "no benchmark matches the filter: nothing was measured\n");
        return 1;
    }
    if (reporter.errors > 0) {
        std::printf("%d benchmark case(s) ended with an error\n", reporter.errors);
        return 1;
    }
    return targetsExitCode();
}

// The registered benchmarks run inside an application object of type App:
// QCoreApplication for the data benchmarks, QApplication where windows are
// made (offscreen unless a platform is set).
template <class App> int runBenchmarks(int argc, char** argv)
{
    if constexpr (std::is_base_of_v<QGuiApplication, App>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return runProgram([&] {
        App application(argc, argv);
        return runSelectedBenchmarks(argc, argv);
    });
}

} // namespace bench
