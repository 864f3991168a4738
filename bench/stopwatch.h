#pragma once

#include <chrono>
#include <functional>

namespace bench {

// Wall-clock seconds that `work` takes, for the ratio lines the benchmarks print.
inline double seconds(const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace bench
