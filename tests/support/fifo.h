#pragma once

#include <QString>

#include <functional>

namespace test {

// Makes a named pipe (FIFO) at `path`, which no one writes to: a reader that
// opens it waits for a writer. False when it cannot be made.
bool makeFifo(const QString& path);

// Runs `work` on a thread of its own and waits up to `seconds` for it. Work
// still running then is taken to be waiting on the pipe `fifo`: the pipe is
// opened for writing and closed again, which ends such a wait with an empty
// read, as often as it takes, and the work is waited for to its end. True
// when it ended in time.
bool endsWithin(int seconds, const QString& fifo, const std::function<void()>& work);

} // namespace test
