#pragma once

#include "platform/sys/error.h"

#include <QByteArray>
#include <QString>

namespace sys {

// What stands under a name, by the name's own entry: a symbolic link is a
// link, whatever it points to or whether its target exists.
enum class EntryKind { Missing, File, Link, Folder, Special };

// The entry under `fileName`. A name that cannot be looked at (a folder on
// its path without the right to search it) throws sys::Error naming it.
EntryKind entryKind(const QString& fileName);

// The kind as a report names what it left alone: "dowiązanie symboliczne",
// "folder", "plik specjalny (potok, gniazdo lub urządzenie)"; empty for a
// missing name or a regular file.
QString entryKindText(EntryKind kind);

// A file that readRegularFile would not read: not a regular file (`kind`),
// or a regular file larger than asked (`kind` File, `size` its size).
class RefusedFileError : public Error {
public:
    RefusedFileError(const QString& message, EntryKind kind, qint64 size = -1)
        : Error(message)
        , kind_(kind)
        , size_(size)
    {
    }
    EntryKind kind() const noexcept { return kind_; }
    qint64 size() const noexcept { return size_; }

private:
    EntryKind kind_;
    qint64 size_;
};

enum class Links { Refuse, Follow };

// The whole of the regular file `fileName`, of at most `maxBytes`. Anything
// else is refused unread with RefusedFileError: a folder, a pipe, a socket or
// a device (whose opening could wait for ever or whose reading never ends), a
// larger file, and with Links::Refuse a symbolic link, also one to a regular
// file. A file that cannot be opened or read throws sys::Error naming it and
// the reason in Polish.
QByteArray readRegularFile(const QString& fileName, qint64 maxBytes, Links links = Links::Refuse);

} // namespace sys
