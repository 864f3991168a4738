#pragma once

#include <chrono>
#include <ctime>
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

// Processor seconds that the calling thread spends on `work`: unlike the wall
// clock, it leaves out the time other programs of a shared machine take the
// processor away, which on a run of a millisecond outweighs what is measured.
inline double threadSeconds(const std::function<void()>& work)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

} // namespace bench
