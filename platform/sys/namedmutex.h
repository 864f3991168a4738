#pragma once

#include "platform/sys/error.h"

#include <QString>

namespace sys {

// The single-instance lock could not be created, opened or taken.
class LockError : public Error {
public:
    using Error::Error;
};

// A named lock shared by the programs of the family on one workstation ("QuvoYD" keeps the
// program single-instance, "QUVOYA" tells that the administration program runs).
//
// It is an exclusive flock() on a file in XDG_RUNTIME_DIR, so its reach is the user's login
// session. Without that folder the file sits in a folder of the account (mode 0700) inside
// the temporary folder, so accounts never share or block each other's locks.
// The kernel releases it when the holder ends, even by a crash; the file itself stays and
// means nothing on its own. The descriptor is not inherited by started programs.
//
// Every failure to reach, create, open or lock the file throws sys::LockError, whose message
// says which file and why; a failure never counts as "free" nor as "held".
//
// Names compare case-insensitively. Any text is a valid name: it is mapped to a file name
// that cannot leave the lock folder.
//
// A second opener of a held name does not keep the name alive after the holder releases it,
// and there is no waiting for the lock.
class NamedMutex {
public:
    // Takes the lock when it is free. When another holder (another process, or another
    // NamedMutex object of this process) has it, alreadyExists() is true and nothing is held.
    // Throws sys::LockError for an empty name or when the lock file cannot be used.
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    const QString& name() const { return name_; }
    bool alreadyExists() const { return alreadyExisted_; }
    bool isOwned() const { return fd_ >= 0; }
    // Gives the lock up before the object ends; harmless when nothing is held.
    void release();

    // Whether someone holds the name now, without taking it. The answer can be stale as
    // soon as it is given; a NamedMutex created at the same moment may see the probe itself
    // as a holder.
    static bool isHeld(const QString& name);

    // The lock file used for `name` (for diagnostics and tests).
    static QString lockFilePath(const QString& name);

private:
    QString name_;
    int fd_ = -1;
    bool alreadyExisted_ = false;
};

} // namespace sys
