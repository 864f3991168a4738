#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace sys {

// The two stores the program keeps its installation paths in, CurrentUser and
// LocalMachine: one file each, side by side in one folder (see filePath).
enum class RegistryScope { CurrentUser, LocalMachine };

// Keys and string values in the form the program names them ("SOFTWARE\Quvomax\YD",
// "RootPath"), kept in one UTF-8 INI file per scope: a section per key, named by its full
// path, and a "name=value" line per value.
//
// Where the files live: the folder named by the environment variable QUVO_REGISTRY_DIR
// when it is set and not empty, read again at every access, else "Quvomax" below the
// user's configuration folder. On this platform the machine scope is a second file next to
// the user's one, since a program without administrator rights cannot write a shared one.
//
// Key paths are backslash separated and always taken from the root of the scope; leading,
// trailing and doubled backslashes are ignored. Key paths and value names compare
// case-insensitively and keep the case they were first written with. A key exists as
// soon as it or one of its subkeys was created.
//
// A file is parsed once and again only when its size, time or inode changed, so every
// read sees the file as it is now without parsing it per access; every write locks the
// file, reads it again, changes it and replaces it through a temporary file, so processes
// writing the same scope at the same time do not lose each other's values.
//
// Errors: a file that cannot be read, locked or written throws sys::Error; value access
// without an open key throws sys::Error (a mistake of the caller, not of the store).
class Registry {
public:
    explicit Registry(RegistryScope scope);
    // The same store kept in `fileName` instead of a scope's file: the
    // settings files of windows and modules, an INI section being a key
    // (scope() then says nothing).
    explicit Registry(const QString& fileName);

    RegistryScope scope() const { return scope_; }

    // The file that holds the scope now (depends on QUVO_REGISTRY_DIR at the moment).
    static QString filePath(RegistryScope scope);

    // Makes `path` the current key. A missing key is created when `create` is true and
    // otherwise gives false, leaving no key open.
    bool openKey(const QString& path, bool create);
    void closeKey();
    bool hasOpenKey() const { return open_; }
    // The open key's path as given to openKey, normalised; empty when none is open.
    QString currentKey() const { return open_ ? current_ : QString(); }

    // Values of the current key. A missing value (or a missing key) gives `defaultValue`.
    QString readString(const QString& name, const QString& defaultValue = {}) const;
    // Reads a value stored as decimal text; surrounding blanks are allowed. Text that is
    // not a 32-bit integer throws sys::FormatError.
    int readInteger(const QString& name, int defaultValue = 0) const;
    bool valueExists(const QString& name) const;
    QStringList valueNames() const;
    // Immediate subkeys of the current key, by their last path component.
    QStringList subKeys() const;

    // Writes to the current key, creating it again if another process deleted it.
    void writeString(const QString& name, const QString& value);
    // Several values of the current key in one write of the file: all of
    // them or, when it fails, none.
    void writeStrings(const QList<std::pair<QString, QString>>& values);
    void writeInteger(const QString& name, int value);
    // Returns whether the value existed.
    bool deleteValue(const QString& name);

    bool keyExists(const QString& path) const;
    // Deletes the key with all its subkeys and values; its parent key stays. Returns
    // whether the key existed. The root of the scope cannot be deleted (sys::Error).
    bool deleteKey(const QString& path);

private:
    void requireOpenKey() const;
    QString file() const;

    RegistryScope scope_ = RegistryScope::CurrentUser;
    QString file_;
    QString current_;
    bool open_ = false;
};

} // namespace sys
