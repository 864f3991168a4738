#pragma once

#include <QString>

#include <cerrno>

namespace test {

// While the object lives, every file saved through sys::SaveFile whose name
// ends with `nameEnd` (every file when it is empty) fails as its data is
// synced to the disk, with the system error `error` (a full disk unless said).
class FailingSaves {
public:
    explicit FailingSaves(const QString& nameEnd = {}, int error = ENOSPC);
    ~FailingSaves();
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;

    // How many saves failed so far.
    int failed() const { return failed_; }

private:
    int failed_ = 0;
};

} // namespace test
