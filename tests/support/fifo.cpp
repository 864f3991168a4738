/*
 * Creates named pipes and runs work against a time limit, freeing a reader stuck on a pipe by
 * briefly becoming its writer.
 */
#include "tests/support/fifo.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool endsWithin(int seconds, const QString& fifo, const std::function<void()>& work)
{
    std::future<void> running = std::async(std::launch::async, work);
    if (running.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
        // Passes on an exception the work threw.
        running.get();
        return true;
    }
    // Each open of the pipe waits anew.
    do {
        // With O_NONBLOCK the open fails at once when no reader is there, so this thread cannot
        // get stuck itself.
        const int writer
            = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    } while (running.wait_for(std::chrono::seconds(1)) != std::future_status::ready);
    running.get();
    return false;
}

} // namespace test
