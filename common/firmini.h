#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// The text layout of the firm options file: one "[section]" of "key=value"
// lines, UTF-8 without a byte-order mark.
//
// A value is written as it is, unless it has blanks at either end, begins with
// a double quote or holds a control character: then it is written in double
// quotes with the escapes \\ \" \n \r \t. A reader takes an unquoted value
// trimmed, so paths such as C:\export.kdu stay readable when edited by hand.
// Keys are looked up without regard to case, as the platform the firm files
// come from did; of two equal keys the first counts.

struct IniSectionData {
    // Values of the section, by key in lower case.
    QHash<QString, QString> values;
    // Lines (counted from 1) that are neither blank, a comment (";" or "#"),
    // a section header nor a key with a value, or that are not UTF-8 text:
    // a damaged file. The other lines are still read.
    QList<int> damagedLines;
};

// The largest file ReadIniSection reads.
inline constexpr qint64 MaxIniFileSize = 4 * 1024 * 1024;

// The bytes of `fileName`, a regular file or a link to one. A file that
// cannot be opened, one that is no regular file (a folder, a pipe, a device),
// or one larger than MaxIniFileSize (damaged), throws sys::Error with a Polish
// message naming the file and the reason.
QByteArray ReadIniFile(const QString& fileName);

// `section` of the file `bytes`.
IniSectionData ParseIniSection(QByteArray bytes, const QString& section);

// Writes `section` with `entries` in their order as the whole content of
// `fileName`. The text goes to a temporary file in the same folder, which
// then replaces the old file, so the file is never left half-written. A
// failure throws sys::Error with a Polish message; the old file stays as it
// was. Returns the bytes written.
QByteArray WriteIniSection(const QString& fileName, const QString& section,
    const QList<std::pair<QString, QString>>& entries);

// The damaged lines as a warning names them: the first ten, and
// "… oraz N innych" for the rest.
QString DamagedLinesText(const QList<int>& lines);

// A value as WriteIniSection puts it after "key=".
QString IniValueText(const QString& value);

// A file of a firm folder by name; the folder may come from a system that did
// not tell case apart, so "FIRM.INI" is the same file as "firm.ini". Empty
// when there is none.
QString FindFirmFile(const QString& folder, const QString& name);
