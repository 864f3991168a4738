#pragma once

#include "bench/targets.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <type_traits>

namespace bench {

// Runs the registered benchmarks inside an application object of type App:
// QCoreApplication for the data benchmarks, QApplication where windows are
// made (offscreen unless a platform is set). The exit code is 1 when a
// benchmark missed one of its targets (targets.h).
template <class App> int runBenchmarks(int argc, char** argv)
{
    if constexpr (std::is_base_of_v<QGuiApplication, App>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return targetsExitCode();
}

} // namespace bench
