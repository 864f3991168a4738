/*
 * Keeps the source of the current moment in one replaceable function, which now() calls and
 * FixedClock swaps while it lives.
 */
#include "platform/sys/clock.h"

namespace sys {
namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> fn = [] { return QDateTime::currentDateTime(); };
    return fn;
}
} // namespace

QDateTime now()
{
    return source()();
}

QDate today()
{
    return now().date();
}

FixedClock::FixedClock(const QDateTime& moment)
    : moment_(moment)
    , previous_(source())
{
    // Reads moment_ through this, so set() takes effect at once.
    source() = [this] { return moment_; };
}

FixedClock::FixedClock(const QDate& day)
    : FixedClock(QDateTime(day, QTime(12, 0)))
{
}

FixedClock::~FixedClock()
{
    source() = previous_;
}

} // namespace sys
