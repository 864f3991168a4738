#pragma once

#include <QString>
#include <functional>

namespace sys {

// Whether `path` (a folder or a file in it) lies on a filesystem that another
// computer serves or may serve: NFS, SMB/CIFS, AFS, Coda, Ceph, 9P, and FUSE
// filesystems (sshfs and its like; a local FUSE filesystem counts too, which
// costs only speed). Asked of the system (statfs); false when it cannot tell.
bool isOnNetworkFilesystem(const QString& path);

// For tests only: answers isOnNetworkFilesystem in place of the system; an
// empty function gives the question back to the system.
void setNetworkFilesystemCheck(std::function<bool(const QString& path)> check);

} // namespace sys
