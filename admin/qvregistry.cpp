/*
 * Keeps the installation paths of the module family in memory and moves them between the registry,
 * this object and the user's error messages. A static table indexed by module number supplies the
 * codes from which registry keys and folder names are built. CheckRegistry drives a full load: it
 * resets the error text, reads the temporary folder, then each module in turn, and finally picks a
 * message. The read methods fill the entries that the write methods later store, so a read has to
 * come before a write.
 */
#include "admin/qvregistry.h"

#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct ModuleInfo {
    const char* code;
    const char* displayName;
    const char* shortName;
    bool hasKey;
};

// Indexed by module number; entry 0 is mNone. The family's own numbering: the
// administration module is 1 and this module 5; 2 to 8 are the other installed
// modules with registry keys, 9 to 18 modules without one.
const std::array<ModuleInfo, QvModuleCount + 1> Modules = {{
    {"", "", "", false},
    {"YA", "Administrator", "Administrator", true},
    {"YF", "Finanse i Księgowość", "Księgowość", true},
    {"YS", "Sprzedaż", "Sprzedaż", true},
    {"YM", "Gospodarka Magazynowa", "Magazyn", true},
    {"YD", "Zentara", "Zentara", true},
    {"YT", "Środki Trwałe", "Środki Trwałe", true},
    {"YK", "Księga Przychodów i Rozchodów", "KPiR", true},
    {"YR", "Ewidencja Ryczałtu", "Ryczałt", true},
    {"YB", "Bank", "Bank", false},
    {"YC", "Kasa", "Kasa", false},
    {"YE", "Ewidencja VAT", "VAT", false},
    {"YG", "Gabinet", "Gabinet", false},
    {"YH", "Handel", "Handel", false},
    {"YI", "Inwentaryzacja", "Inwentaryzacja", false},
    {"YJ", "Rejestr Umów", "Umowy", false},
    {"YL", "Leasing", "Leasing", false},
    {"YN", "Analizy", "Analizy", false},
    {"YO", "Obieg Dokumentów", "Dokumenty", false},
}};

const QString FamilyKey = QStringLiteral("SOFTWARE\\Quvomax");
const QString ValueTempDir = QStringLiteral("TempDir");
const QString ValueRootPath = QStringLiteral("RootPath");
const QString ValueNetFileDir = QStringLiteral("NetFileDir");
const QString ValueServerPath = QStringLiteral("ServerPath");
const QString ValueServerName = QStringLiteral("ServerName");
const QString Bullet = QStringLiteral("• ");
const QString LineEnd = QStringLiteral("\r\n");
// Doubles as the marker for "nothing found": CheckRegistry starts the error text with it and later
// compares the two, so nothing else may be added to the text before the reads.
const QString ErrorHeader = QStringLiteral("WYKRYTO BŁĘDY W REJESTRZE SYSTEMU\r\n");

// Rejects 0 (mNone) although the table has an entry for it, so the lookups below return an empty
// text for it without touching the table.
bool validModule(int module)
{
    return module >= 1 && module <= QvModuleCount;
}

// Module 2, for example, gives SOFTWARE\Quvomax\YF. The number must be valid: an empty code would
// leave the family's own key with a separator at its end, so callers check the module first.
QString moduleKey(int module)
{
    return FamilyKey + u'\\' + ModuleCode(module);
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

QString ModuleCode(int module)
{
    return validModule(module) ? QString::fromUtf8(Modules[size_t(module)].code) : QString();
}

QString ModuleDisplayName(int module)
{
    return validModule(module) ? QString::fromUtf8(Modules[size_t(module)].displayName) : QString();
}

QString ModuleShortName(int module)
{
    return validModule(module) ? QString::fromUtf8(Modules[size_t(module)].shortName) : QString();
}

QString ModuleHelpFile(int module)
{
    return validModule(module) ? QStringLiteral("Quvo%1.hlp").arg(ModuleCode(module)) : QString();
}

bool ModuleHasRegistryKey(int module)
{
    return validModule(module) && Modules[size_t(module)].hasKey;
}

QString QvPath(const QStringList& parts)
{
    // Parts are joined as they stand, without removing doubled separators: "D:\QV", "DATA" and
    // "YD" become D:\QV\DATA\YD on Windows, while a part that begins with a separator would
    // produce two in a row.
    QString path = parts.join(QDir::separator());
    path.replace(u'\\', QDir::separator());
    path.replace(u'/', QDir::separator());
    return path;
}

TQvRegistry::TQvRegistry(Reading reading)
    : reading_(reading)
{
}

void TQvRegistry::SetModule(TQvErrorVisibility ShowErrors, TQvModule Module)
{
    showErrors_ = ShowErrors;
    module_ = Module;
}

void TQvRegistry::GetModule(TQvErrorVisibility& ShowErrors, TQvModule& Module) const
{
    ShowErrors = showErrors_;
    Module = module_;
}

bool TQvRegistry::StripTrailingSlash(QString& Path)
{
    Path = Path.trimmed();
    if (Path.endsWith(u'\\') || Path.endsWith(u'/')) {
        Path.chop(1);
        return true;
    }
    return false;
}

QString TQvRegistry::DefaultTempDir()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\QUVOMAX\\TEMP");
#else
    // The Windows default names a drive this platform does not have; the
    // family's folder below the system's temporary folder plays its part.
    return QvPath({QDir::tempPath(), QStringLiteral("QUVOMAX"), QStringLiteral("TEMP")});
#endif
}

bool TQvRegistry::ReadTempDir()
{
    tempDir_.clear();
    try {
        sys::Registry user(sys::RegistryScope::CurrentUser);
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        sys::Registry* found = nullptr;
        // The first key that opens decides. When the user's key exists but its TempDir is blank,
        // the machine's value is not consulted and the read gives false.
        if (user.openKey(FamilyKey, false))
            found = &user;
        else if (machine.openKey(FamilyKey, false))
            found = &machine;
        if (!found)
            return false;
        tempDir_ = found->readString(ValueTempDir).trimmed();
    } catch (const sys::Error&) {
        tempDir_.clear();
        return false;
    }
    if (tempDir_.isEmpty())
        return false;
    // The result of the write is ignored on purpose of the read: the cleaned value is in memory
    // and usable even where the machine scope cannot be written.
    if (reading_ == Reading::Repairing && StripTrailingSlash(tempDir_))
        WriteTempDir();
    return true;
}

bool TQvRegistry::WriteTempDir()
{
    try {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        if (!machine.openKey(FamilyKey, true))
            return false;
        machine.writeString(ValueTempDir, tempDir_);
        return true;
    } catch (const sys::Error&) {
        return false;
    }
}

bool TQvRegistry::reportsModule(int module) const
{
    return showErrors_ == evAll || (showErrors_ == evModul && module == module_);
}

// Problems of the administration module are collected whatever the visibility setting. The line
// must end with a blank, because the module code is appended directly: module 3 gives "... dla
// modułu YS".
void TQvRegistry::addError(int module, const QString& line)
{
    if (module == mYA || reportsModule(module))
        errorText_ += Bullet + line + ModuleCode(module) + LineEnd;
}

// Empties the entry first, so values of an earlier read do not survive a missing key. Problems are
// appended to the error text, which only CheckRegistry resets; repeated single reads therefore
// accumulate their lines.
bool TQvRegistry::ReadModuleEntries(int Module)
{
    if (!validModule(Module))
        return true;
    Entry& entry = entries_[size_t(Module)];
    entry.fill(QString());
    if (!ModuleHasRegistryKey(Module))
        return true;

    bool ok = true;
    bool rootStripped = false;
    bool netStripped = false;
    try {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        // A missing key is a problem only for the administration module. For the others it leaves
        // an empty entry and reports nothing.
        if (!machine.openKey(moduleKey(Module), false)) {
            if (Module != mYA)
                return true;
            errorText_
                += Bullet + QStringLiteral("brak wpisów w rejestrze dla modułu YA") + LineEnd;
            return false;
        }
        const bool repair = reading_ == Reading::Repairing;
        QString root = machine.readString(ValueRootPath);
        // With AsStored the short circuit skips the call altogether, so the path is neither
        // trimmed nor cut and is checked exactly as stored.
        rootStripped = repair && StripTrailingSlash(root);
        if (root.isEmpty()) {
            addError(Module, QStringLiteral("brak ścieżki podstawowej (RootPath) dla modułu "));
            ok = false;
        } else if (!folderExists(root)) {
            addError(
                Module, QStringLiteral("niepoprawna ścieżka podstawowa (RootPath) dla modułu "));
            ok = false;
        }
        QString net = machine.readString(ValueNetFileDir);
        netStripped = repair && StripTrailingSlash(net);
        if (net.isEmpty()) {
            addError(
                Module, QStringLiteral("brak ścieżki pliku sieciowego (NetFileDir) dla modułu "));
            ok = false;
        } else if (!folderExists(net)) {
            addError(Module,
                QStringLiteral("niepoprawna ścieżka pliku sieciowego (NetFileDir) dla modułu "));
            ok = false;
        }
        // Paths that failed the check are kept too. All four stored strings have to be in the
        // entry before the write-back below, since that writes the whole entry and would otherwise
        // blank the server values.
        entry[ekRootPath] = root;
        entry[ekNetFileDir] = net;
        entry[ekServerPath] = machine.readString(ValueServerPath);
        entry[ekServerName] = machine.readString(ValueServerName);
    } catch (const sys::Error&) {
        // Drops whatever was read before the error, so that no half-filled entry remains.
        entry.fill(QString());
        return Module != mYA;
    }
    // Root "D:\QV" of module 5 gives D:\QV\DATA\YD. A missing folder leaves the data path empty
    // without adding an error line, so users of the path must test for that.
    if (!entry[ekRootPath].isEmpty()) {
        const QString data
            = QvPath({entry[ekRootPath], QStringLiteral("DATA"), ModuleCode(Module)});
        entry[ekDataPath] = folderExists(data) ? data : QString();
    }
    if (rootStripped || netStripped)
        WriteModuleEntries(Module);
    // Only the administration module's paths are needed before anything else runs;
    // the other modules' problems are reported, not fatal.
    return Module == mYA ? ok : true;
}

// Needs a filled entry: one that was never read is blank and takes the deleting branch, which
// removes the key.
bool TQvRegistry::WriteModuleEntries(int Module)
{
    if (!ModuleHasRegistryKey(Module))
        return true;
    const Entry& entry = entries_[size_t(Module)];
    try {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        if (IsModuleEntryEmpty(Module)) {
            machine.deleteKey(moduleKey(Module));
            return true;
        }
        if (!machine.openKey(moduleKey(Module), true))
            return false;
        machine.writeString(ValueRootPath, entry[ekRootPath]);
        machine.writeString(ValueNetFileDir, entry[ekNetFileDir]);
        machine.writeString(ValueServerPath, entry[ekServerPath]);
        machine.writeString(ValueServerName, entry[ekServerName]);
        return true;
    } catch (const sys::Error&) {
        return false;
    }
}

// Load the object first, since blank entries delete their modules' keys. The result leaves out the
// temporary folder's write.
bool TQvRegistry::WriteRegistry()
{
    bool ok = true;
    for (int module = 1; module <= QvModuleCount; ++module)
        ok = WriteModuleEntries(module) && ok;
    if (reading_ == Reading::Repairing || ModuleHasRegistryKey(int(module_)))
        WriteTempDir();
    return ok;
}

void TQvRegistry::GetModuleEntry(int Module, int Kind, QString& Value) const
{
    if (validModule(Module) && Kind >= 0 && Kind <= 4)
        Value = entries_[size_t(Module)][size_t(Kind)];
}

void TQvRegistry::SetModuleEntry(int Module, int Kind, const QString& Value)
{
    if (validModule(Module) && Kind >= 0 && Kind <= 4)
        entries_[size_t(Module)][size_t(Kind)] = Value;
}

QString TQvRegistry::ModuleEntry(int Module, int Kind) const
{
    QString value;
    GetModuleEntry(Module, Kind, value);
    return value;
}

// The data path is left out because it is derived; it alone does not keep a module's key alive. A
// module number out of range counts as empty.
bool TQvRegistry::IsModuleEntryEmpty(int Module) const
{
    if (!validModule(Module))
        return true;
    const Entry& entry = entries_[size_t(Module)];
    return entry[ekRootPath].trimmed().isEmpty() && entry[ekNetFileDir].trimmed().isEmpty()
        && entry[ekServerName].trimmed().isEmpty() && entry[ekServerPath].trimmed().isEmpty();
}

bool TQvRegistry::CheckRegistry()
{
    errorText_ = ErrorHeader;
    if (!ReadTempDir()) {
        // The default is set in memory only; it reaches the registry when WriteTempDir or
        // WriteRegistry is called.
        const bool withDefault
            = reading_ == Reading::Repairing || ModuleHasRegistryKey(int(module_));
        tempDir_ = withDefault ? DefaultTempDir() : QString();
    }

    bool result = true;
    bool adminFailed = false;
    // Goes on after a failure so that one message can list the problems of several modules.
    for (int module = 1; module <= QvModuleCount; ++module) {
        if (!ReadModuleEntries(module)) {
            result = false;
            if (module == mYA)
                adminFailed = true;
        }
    }
    // With evNone the collected text stays readable through ErrorText even though no message
    // appears.
    if (errorText_ == ErrorHeader || showErrors_ == evNone)
        return result;

    // The advice depends on who is running. Another module sends the user to the administration
    // program; that program itself asks for a reinstallation when its own entry failed, and
    // otherwise only warns, as the paths can be corrected there. With module 5 set, evModul and
    // only its RootPath missing, the first message appears and the result is still true.
    if (module_ != mYA) {
        ShowError(errorText_
                + QStringLiteral("\r\nProszę uruchomić program QUVOMAX Administrator i poprawić "
                                 "wskazane\r\nwpisy w rejestrze lub ponownie zainstalować moduł."),
            QStringLiteral("YA_0010"));
    } else if (adminFailed) {
        ShowError(errorText_
                + QStringLiteral("\r\nProszę przeprowadzić ponowną instalację systemu QUVOMAX."),
            QStringLiteral("YA_0009"));
    } else {
        ShowWarning(errorText_
            + QStringLiteral("\r\nPo uruchomieniu programu QUVOMAX Administrator proszę "
                             "przejść\r\nna stronę \"Konfiguracja\" i poprawić wskazane wpisy w "
                             "rejestrze."));
    }
    return result;
}
