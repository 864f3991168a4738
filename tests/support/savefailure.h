#pragma once

#include <QString>

namespace test {

// While the object lives, every file saved through sys::SaveFile whose name
// ends with `nameEnd` (every file when it is empty) fails at its last write
// as on a full disk.
class FailingSaves {
public:
    explicit FailingSaves(const QString& nameEnd = {});
    ~FailingSaves();
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;

    // How many saves failed so far.
    int failed() const { return failed_; }

private:
    int failed_ = 0;
};

} // namespace test
