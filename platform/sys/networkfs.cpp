#include "platform/sys/networkfs.h"

#include <QFile>
#include <sys/vfs.h>

namespace sys {
namespace {

std::function<bool(const QString&)>& replacedCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}

// Filesystem magic numbers as statfs reports them (linux/magic.h and the
// filesystems' own headers).
constexpr unsigned long NetworkMagics[] = {
    0x6969, // NFS
    0x517B, // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x73757245, // Coda
    0x00C36400, // Ceph
    0x01021997, // 9P
    0x65735546, // FUSE (sshfs and others)
    0x564C, // NCP
};

} // namespace

bool isOnNetworkFilesystem(const QString& path)
{
    if (const auto& check = replacedCheck())
        return check(path);
    struct statfs info { };
    if (statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const auto magic = static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
    for (const unsigned long network : NetworkMagics) {
        if (magic == network)
            return true;
    }
    return false;
}

void setNetworkFilesystemCheck(std::function<bool(const QString& path)> check)
{
    replacedCheck() = std::move(check);
}

} // namespace sys
