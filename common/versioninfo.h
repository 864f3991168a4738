#pragma once

#include "platform/sys/versioninfo.h"

#include <QHash>
#include <QString>

// The translation of a file's version data: the language of its string table
// and the code page of its texts (0x0415 Polish, 1250 Windows-1250).
struct VersionTranslation {
    quint16 Language = 0;
    quint16 CodePage = 0;
};

// The version data of an executable file: its fixed file version, its
// translation and the values of its string table, read once at construction.
//
// Every executable of this build carries the build's version (sys::fileVersion())
// as its version data, under the Polish translation "041504E2", with the
// string values CompanyName, FileDescription, FileVersion, LegalCopyright,
// ProductName and ProductVersion. The running program's own file is the one
// whose version data the system can read; any other file, and a file that does
// not exist, has none.
//
// An object is created per use and dropped at once; a file without version
// data gives Valid() false, null pointers and empty texts, and only
// GetFileVersion() throws.
class TVersionInfo {
public:
    explicit TVersionInfo(const QString& fileName);

    // Reads the file's version data again; Valid() tells whether there was any.
    void Load();

    const QString& FileName() const { return fileName_; }
    bool Valid() const { return valid_; }

    // The first translation of the data; nullptr when not Valid().
    const VersionTranslation* GetTranslation() const;
    // The translation as eight upper-case hexadecimal digits, language first
    // ("041504E2"); empty when there is none.
    QString GetTranslationString() const;
    // The fixed file information; nullptr when not Valid().
    const sys::FileVersion* GetFixedFileInfo() const;
    // The file version; throws sys::Error naming the file when there is no
    // version data.
    sys::FileVersion GetFileVersion() const;
    // The value of `name` in the string table of the file's translation; empty
    // when there is no version data or no such value. The query
    // "\StringFileInfo\<translation>\<name>" is cut to 255 characters, as
    // the system's query takes no more.
    QString GetStringValue(const QString& name) const;

private:
    QString fileName_;
    bool valid_ = false;
    sys::FileVersion fixed_;
    VersionTranslation translation_;
    // Keyed by the full query text.
    QHash<QString, QString> strings_;
};

// The maker's legal notice of the About box: "Copyright © 1998-" + the major
// version of the program's own file (its release year) + " Quvomax". The year
// is left out when the file's version cannot be read.
QString GetLegalNoticeLine();
