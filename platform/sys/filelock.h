#pragma once

#include <QString>

namespace sys {

// Whoever rewrites a file that several programs or workstations change holds
// this lock for the read, the change and the write, so that no change made in
// between is lost. It is an exclusive lock on a companion file "<file>.lock"
// that is never removed, so there is no moment between unlinking and locking.
// The lock is a POSIX record lock of the open file, which the lock service of
// a network share passes on to the other computers; the kernel drops it when
// the holder ends, even by a crash.
//
// A holder keeps it for one small rewrite: after ten seconds of waiting the
// other holder counts as hung, and sys::Error says the file is locked.
class FileLock {
public:
    explicit FileLock(const QString& fileName);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The companion file that is locked for `fileName`.
    static QString lockFileOf(const QString& fileName);

private:
    int fd_ = -1;
};

} // namespace sys
