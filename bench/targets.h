#pragma once

#include <cstdio>

namespace bench {

// The stated targets of a benchmark program: each figure is checked against
// its limit when it is measured, a missed target is printed beside the
// program's own lines, and the program's exit code is 1 when any target of
// the run was missed, so that a regression is seen by whoever runs it.

inline int& missedTargets()
{
    static int missed = 0;
    return missed;
}

// Whether `measured` (a ratio, seconds, milliseconds: the unit of the target)
// stays at or under `limit`; a miss is counted and printed.
inline bool withinTarget(const char* what, double measured, double limit)
{
    if (measured <= limit)
        return true;
    ++missedTargets();
    std::printf("target missed: %s %.2f, target <= %.2f\n", what, measured, limit);
    std::fflush(stdout);
    return false;
}

// The exit code of a benchmark program: 0 when every target checked held.
inline int targetsExitCode()
{
    return missedTargets() == 0 ? 0 : 1;
}

} // namespace bench
