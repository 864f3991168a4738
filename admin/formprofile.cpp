/*
 * Looks up installation paths through a thin layer over the global TQvRegistry and uses it to
 * place a form's settings file. Calls go from TQwRegistry through IQvRegistry to the wrapper in
 * untRegistry, which checks the kind and the module of an entry before asking reader_.
 * OpenFormProfile builds the path, creates the folder and lets the placement and the store load
 * from the same file.
 */
#include "admin/formprofile.h"

#include "common/usersettings.h"
#include "common/widgets/aprstore.h"
#include "common/widgets/formplacement.h"

#include <QDir>

namespace untRegistry {

void TQvRegistry::GetModule(TQvErrorVisibility& ShowErrors, TQvModule& Module) const
{
    reader_.GetModule(ShowErrors, Module);
}

void TQvRegistry::GetModuleEntry(int Module, int Kind, QString& Value) const
{
    // An unknown kind leaves the caller's Value as it was, while a module without a registry key
    // empties it below, so a caller should initialise Value first.
    if (Kind < ekRootPath || Kind > ekNetFileDir)
        return;
    if (!ModuleHasRegistryKey(Module)) {
        Value.clear();
        return;
    }
    reader_.GetModuleEntry(Module, Kind, Value);
}

void TQvRegistry::GetTempDir(QString& Dir) const
{
    reader_.GetTempDir(Dir);
}

bool TQvRegistry::IsModuleEntryEmpty(int Module) const
{
    return reader_.IsModuleEntryEmpty(Module);
}

bool TQvRegistry::CheckRegistry()
{
    return reader_.CheckRegistry();
}

void TQvRegistry::SetModule(TQvErrorVisibility ShowErrors, TQvModule Module)
{
    reader_.SetModule(ShowErrors, Module);
}

void TQvRegistry::SetModuleEntry(int Module, int Kind, const QString& Value)
{
    if (Kind >= ekRootPath && Kind <= ekNetFileDir)
        reader_.SetModuleEntry(Module, Kind, Value);
}

void TQvRegistry::SetTempDir(const QString& Dir)
{
    reader_.SetTempDir(Dir);
}

bool TQvRegistry::WriteRegistry()
{
    return reader_.WriteRegistry();
}

} // namespace untRegistry

TQwRegistry::TQwRegistry()
    : registry_(std::make_unique<untRegistry::TQvRegistry>())
{
    // The reader gets the initial mNone and evAll at once, so it agrees with the fields before any
    // setter is called.
    registry_->SetModule(showErrors_, module_);
}

void TQwRegistry::SetModule(TQvModule Module)
{
    module_ = Module;
    registry_->SetModule(showErrors_, module_);
}

void TQwRegistry::SetShowErrors(TQvErrorVisibility ShowErrors)
{
    showErrors_ = ShowErrors;
    registry_->SetModule(showErrors_, module_);
}

void TQwRegistry::GetModuleEntry(int Module, int Kind, QString& Value) const
{
    registry_->GetModuleEntry(Module, Kind, Value);
}

bool TQwRegistry::Check()
{
    return registry_->CheckRegistry();
}

void OpenFormProfile(const QString& UserIdent, int ModuleIndex, const QString& FormName,
    QString& IniFile, int Year, int FirmNumber, TAutoPropertiesStore* Store,
    TFormPlacement* Placement)
{
    QString root;
    {
        TQwRegistry registry;
        // This has to come before Check, or the reader, still at evAll, could show its messages.
        registry.SetShowErrors(evNone);
        registry.Check();
        registry.GetModuleEntry(ModuleIndex, ekRootPath, root);
    }
    QString folder = QDir(root).filePath(
        QStringLiteral("Profiles/%1/%2")
            .arg(UserSettings::CleanIdentifier(UserIdent), ModuleCode(ModuleIndex)));
    // Firm 7 and year 2024 add "/F00007/2024"; a year without a firm is ignored. The width of 5 is
    // a minimum, so 123456 keeps all its digits.
    if (FirmNumber != -1) {
        folder += QStringLiteral("/F%1").arg(FirmNumber, 5, 10, QLatin1Char('0'));
        if (Year != -1)
            folder += QStringLiteral("/%1").arg(Year);
    }
    QDir().mkpath(folder);
    IniFile = QDir(folder).filePath(FormName + QStringLiteral(".ini"));
    if (Placement) {
        Placement->IniFileName = IniFile;
        Placement->Active = true;
        Placement->RestoreFormPlacement();
    }
    if (Store) {
        Store->IniFileName = IniFile;
        Store->SetActive(true);
        Store->Restore();
    }
}
