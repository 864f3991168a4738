#pragma once

#include <QStringList>

namespace standin {

// Remembers the folders and files an operation creates and removes them again
// when it ends without keep(), so that a failure leaves nothing half-created.
// Only what was created through it (or tracked) is removed, never a folder that
// existed before.
class CreationGuard {
public:
    CreationGuard() = default;
    ~CreationGuard();
    CreationGuard(const CreationGuard&) = delete;
    CreationGuard& operator=(const CreationGuard&) = delete;

    // Creates `path` with its missing parents and remembers the topmost folder
    // that did not exist. False when the folder could not be created.
    bool makeFolder(const QString& path);
    // Removes `path` (a file, or a folder with its content) on failure.
    void track(const QString& path);
    // The operation succeeded: nothing is removed.
    void keep() { kept_ = true; }
    // Removes now what was created, newest first.
    void removeAll();

private:
    QStringList created_;
    bool kept_ = false;
};

} // namespace standin
