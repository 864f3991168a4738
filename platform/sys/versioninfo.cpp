/*
 * Turns the four version numbers that the build passes in as macros into a value and its dotted
 * text; if one is undefined, compilation stops with an error.
 */
#include "platform/sys/versioninfo.h"

#if !defined(ZENTARA_VERSION_MAJOR) || !defined(ZENTARA_VERSION_MINOR)                             \
    || !defined(ZENTARA_VERSION_RELEASE) || !defined(ZENTARA_VERSION_BUILD)
#error "platform/sys/CMakeLists.txt defines the ZENTARA_VERSION_* numbers"
#endif

namespace sys {

QString FileVersion::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

FileVersion fileVersion()
{
    return FileVersion{ZENTARA_VERSION_MAJOR, ZENTARA_VERSION_MINOR, ZENTARA_VERSION_RELEASE,
        ZENTARA_VERSION_BUILD};
}

} // namespace sys
