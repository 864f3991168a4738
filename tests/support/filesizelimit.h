#pragma once

#include <QtGlobal>

namespace test {

// While the object lives, a file the process writes may grow to `bytes` at
// most: a write past it fails as on a full disk, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    qint64 previous_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

} // namespace test
