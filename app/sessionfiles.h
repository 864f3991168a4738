#pragma once

#include <QString>

// The start-up's clean-up of files that an earlier run left behind: the engine's
// network and lock files of every folder and the module's temporary files.
// Masks are a folder and a file pattern with '*' and '?' ("…/DATA/F?????"),
// matched without regard to case, as the family's file servers did. None of the
// routines ever raises: a file that cannot be deleted is skipped.

// Deletes `path` when it exists and its extension is ".NET", ".LCK" or ".DB"
// (in any case); true when it was deleted or did not need to be.
bool DeleteSessionFile(const QString& path);
// DeleteSessionFile on every entry matching `mask`; true also when nothing
// matches or the folder is missing.
bool DeleteSessionFiles(const QString& mask);
// Deletes `path` whatever its extension; false when that failed.
bool DeleteFileQuietly(const QString& path);
// DeleteFileQuietly on every entry matching `mask`; subfolders are not entered,
// and a folder of the mask that is a symbolic link is left alone (false). True
// when every matching file was deleted.
bool ClearFolderFiles(const QString& mask);
// For every entry matching `mask` (the firm folders "F?????"), removes the
// "YD/*.NET" and "YD/*.LCK" files inside it.
void DeleteFirmLockFiles(const QString& mask);
