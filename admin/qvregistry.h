#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The family's module numbers, 0 to 18. Only the administration module and this
// module are named; the sibling modules are handled as plain numbers.
enum TQvModule : int {
    mNone = 0,
    mYA = 1, // the shared administration module, code "YA"
    mYD = 5, // this module, code "YD"
};
inline constexpr int QvModuleCount = 18;

// Which registry problems CheckRegistry reports.
enum TQvErrorVisibility : int {
    evAll = 0, // problems of every module
    evModul = 1, // problems of the module set with SetModule only
    evNone = 2, // nothing
};

// The strings of a module entry, by kind.
enum QvEntryKind : int {
    ekRootPath = 0,
    ekDataPath = 1, // derived, never stored in the registry
    ekNetFileDir = 2,
    ekServerName = 3,
    ekServerPath = 4,
};

// The module table: two-letter code (registry keys, folder names, session rows,
// messages), display name, short display name, help file, and whether the module
// has a registry key (numbers 1 to 8). Numbers outside 1..18 give empty texts and
// no key.
QString ModuleCode(int module);
QString ModuleDisplayName(int module);
QString ModuleShortName(int module);
QString ModuleHelpFile(int module);
bool ModuleHasRegistryKey(int module);

// Joins path parts with the platform's separator; parts written with either
// separator ("\YA\YD_LOG") are converted, so the Windows-style names of the
// installation layout work on every platform.
QString QvPath(const QStringList& parts);

// The installation paths of the family's modules as the registry keeps them:
//
//   SOFTWARE\Quvomax            TempDir (current user's scope when the key is
//                               there, else the machine's; written to the machine's)
//   SOFTWARE\Quvomax\<code>     RootPath, NetFileDir, ServerPath, ServerName
//                               (machine scope), for the modules with a key
//
// The object is filled by CheckRegistry or the single reads and keeps its values
// until it dies; nothing re-reads the registry behind its back. SetModuleEntry
// changes the object only; WriteRegistry or WriteModuleEntries store it.
//
// Registry access errors never escape: they give false results or empty values.
// The only messages are CheckRegistry's.
class TQvRegistry {
public:
    // Repairing (the administration session): trailing separators are cut
    // and the cleaned values written back, and a missing TempDir always
    // gets the default. AsStored (a reader that only looks a path up):
    // nothing is written while reading, and a missing TempDir gets the
    // default only for a module set with a registry key.
    enum class Reading { Repairing, AsStored };
    explicit TQvRegistry(Reading reading = Reading::Repairing);

    // The reporting settings of CheckRegistry. A reader used without SetModule
    // checks silently (evNone, mNone).
    void SetModule(TQvErrorVisibility ShowErrors, TQvModule Module);
    void GetModule(TQvErrorVisibility& ShowErrors, TQvModule& Module) const;

    // Reads the temporary folder and every module entry and reports problems under
    // "WYKRYTO BŁĘDY W REJESTRZE SYSTEMU". False only when the administration
    // module's key or paths are missing or wrong; problems of other modules are
    // reported (as ShowErrors says) but do not fail the check. A missing
    // TempDir gives DefaultTempDir() without failing.
    bool CheckRegistry();

    // TempDir, trimmed and without a trailing separator (a cleaned value is
    // written back); false when the key is missing or the value blank.
    bool ReadTempDir();
    bool WriteTempDir();

    // Reads one module's entry; problems go into ErrorText as described in
    // CheckRegistry. Modules without a key give true at once.
    bool ReadModuleEntries(int Module);
    // Stores one module's entry; an entry whose four stored strings are blank
    // deletes the module's key. Modules without a key give true.
    bool WriteModuleEntries(int Module);
    // Every module entry, then TempDir (AsStored: only for a module set with a
    // registry key); true when all module writes succeeded.
    bool WriteRegistry();

    void GetTempDir(QString& Dir) const { Dir = tempDir_; }
    QString TempDir() const { return tempDir_; }
    void SetTempDir(const QString& Dir) { tempDir_ = Dir; }

    // One string of an entry; a module outside 1..18 or a kind outside 0..4
    // leaves Value untouched (get) or changes nothing (set).
    void GetModuleEntry(int Module, int Kind, QString& Value) const;
    void SetModuleEntry(int Module, int Kind, const QString& Value);
    QString ModuleEntry(int Module, int Kind) const;
    bool IsModuleEntryEmpty(int Module) const;

    // The message text collected by the last check.
    const QString& ErrorText() const { return errorText_; }

    // Trims Path; when it then ends with '\' or '/', removes that one character
    // and returns true.
    static bool StripTrailingSlash(QString& Path);

    // The temporary folder used when the registry names none.
    static QString DefaultTempDir();

private:
    using Entry = std::array<QString, 5>;
    bool reportsModule(int module) const;
    void addError(int module, const QString& line);

    std::array<Entry, QvModuleCount + 1> entries_{};
    QString tempDir_;
    TQvErrorVisibility showErrors_ = evNone;
    TQvModule module_ = mNone;
    QString errorText_;
    Reading reading_;
};
