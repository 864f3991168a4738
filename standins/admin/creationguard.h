#pragma once

#include <QString>
#include <QStringList>

namespace standin {

// Remembers the folders and files an operation creates and removes them again
// when it ends without keep(), so that a failure leaves nothing half-created.
// Only what was created through it (or tracked) is removed, never a folder that
// existed before. While it lives, whatever the process creates is readable by
// its owner only (folders 0700, files 0600): the data are people's pay.
class CreationGuard {
public:
    CreationGuard();
    ~CreationGuard();
    CreationGuard(const CreationGuard&) = delete;
    CreationGuard& operator=(const CreationGuard&) = delete;

    // Creates `path` with its missing parents and remembers the topmost folder
    // that did not exist. False when the folder could not be created.
    bool makeFolder(const QString& path);
    // Removes `path` (a file, or a folder with its content; a link as a link,
    // see sys::removeTree) on failure.
    void track(const QString& path);
    // The operation succeeded: nothing is removed.
    void keep() { kept_ = true; }
    // Removes now what was created, newest first.
    void removeAll();

private:
    QStringList created_;
    bool kept_ = false;
    unsigned previousMask_ = 0;
};

// Folders that hold data (an installation, a firm) are built beside the place
// they are meant for and renamed into it as the last step, so that the place
// never holds a half-made one: a run that is killed leaves only the folder
// beside it, which the next run removes or finishes.
//
// The folder beside `target` where it is built: ".<name>.niekompletna" in the
// same parent folder.
QString buildingFolder(const QString& target);
// Whether `name` is that of a folder being built; `target` gets the name of the
// folder it is meant to become.
bool isBuildingFolderName(const QString& name, QString* target = nullptr);
// Renames the built folder to `target`; an empty folder at `target` is replaced.
// Throws AdminError when that fails.
void putInPlace(const QString& building, const QString& target);

// Marks that an operation that creates folders and databases has reached the
// step `name`. It does nothing unless a test installed a hook: the tests stop
// the process there to leave what a killed run leaves.
using CreationStepHook = void (*)(const char* name);
void creationStep(const char* name);
void setCreationStepHook(CreationStepHook hook);

} // namespace standin
