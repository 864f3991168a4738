#pragma once

#include <QString>

namespace sys {

// The program's file version: four numbers, shown as "major.minor.release.build" and
// packed into two 32-bit words.
struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;

    // "2019.0.0.64"
    QString toString() const;
    // The two 32-bit words of the version record: major × 65536 + minor and
    // release × 65536 + build.
    quint32 high() const { return quint32(major) << 16 | quint32(minor); }
    quint32 low() const { return quint32(release) << 16 | quint32(build); }

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The version of this build, taken from the project version the build was configured with.
FileVersion fileVersion();

} // namespace sys
