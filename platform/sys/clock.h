#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace sys {

// The one place the program asks for the current moment, so that tests can fix it.
QDateTime now();
QDate today();

// Replaces the clock while the object lives (tests); nests, restoring the previous clock.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment);
    explicit FixedClock(const QDate& day);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void set(const QDateTime& moment) { moment_ = moment; }

private:
    QDateTime moment_;
    std::function<QDateTime()> previous_;
};

} // namespace sys
