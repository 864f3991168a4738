#pragma once

#include "admin/qvregistry.h"

#include <QString>
#include <memory>

class TAutoPropertiesStore;
class TFormPlacement;

// The reading of the family's installation paths behind an interface: the
// same keys and values as TQvRegistry, for callers that only look a path up.
class IQvRegistry {
public:
    virtual ~IQvRegistry() = default;
    virtual void GetModule(TQvErrorVisibility& ShowErrors, TQvModule& Module) const = 0;
    virtual void GetModuleEntry(int Module, int Kind, QString& Value) const = 0;
    virtual void GetTempDir(QString& Dir) const = 0;
    virtual bool IsModuleEntryEmpty(int Module) const = 0;
    virtual bool CheckRegistry() = 0;
    virtual void SetModule(TQvErrorVisibility ShowErrors, TQvModule Module) = 0;
    virtual void SetModuleEntry(int Module, int Kind, const QString& Value) = 0;
    virtual void SetTempDir(const QString& Dir) = 0;
    virtual bool WriteRegistry() = 0;
};

namespace untRegistry {

// IQvRegistry over the installation-path reader of the administration
// session (::TQvRegistry), reading the values as stored and writing nothing
// back while it reads: entries kind 0 RootPath, 1 DataPath and 2
// NetFileDir; the server values are not offered. Modules kept outside the
// registry have empty entries that always count as valid.
class TQvRegistry : public IQvRegistry {
public:
    void GetModule(TQvErrorVisibility& ShowErrors, TQvModule& Module) const override;
    void GetModuleEntry(int Module, int Kind, QString& Value) const override;
    void GetTempDir(QString& Dir) const override;
    bool IsModuleEntryEmpty(int Module) const override;
    bool CheckRegistry() override;
    void SetModule(TQvErrorVisibility ShowErrors, TQvModule Module) override;
    void SetModuleEntry(int Module, int Kind, const QString& Value) override;
    void SetTempDir(const QString& Dir) override;
    bool WriteRegistry() override;

private:
    ::TQvRegistry reader_{::TQvRegistry::Reading::AsStored};
};

} // namespace untRegistry

// A small holder of an IQvRegistry created with it. Setting Module or
// ShowErrors passes both to the reader.
class TQwRegistry {
public:
    TQwRegistry();

    TQvModule Module() const { return module_; }
    void SetModule(TQvModule Module);
    TQvErrorVisibility ShowErrors() const { return showErrors_; }
    void SetShowErrors(TQvErrorVisibility ShowErrors);

    // A module kept outside the registry gives an empty value; a kind
    // outside 0..2 leaves Value unchanged.
    void GetModuleEntry(int Module, int Kind, QString& Value) const;
    bool Check();

private:
    std::unique_ptr<IQvRegistry> registry_;
    TQvModule module_ = mNone;
    TQvErrorVisibility showErrors_ = evAll;
};

// The per-user profile file of a form: the folder RootPath of ModuleIndex +
// "/Profiles/" + the user's identifier + "/" + the module's code, with the
// firm folder "F00007" when FirmNumber is not -1 and the year folder when
// Year is not -1 as well; created with its parents when missing. IniFile :=
// the folder + "/" + FormName + ".ini". The registry is read without any
// message. The identifier cannot lead out of the profile folder: separators,
// drive colons and dots become "_".
//
// A placement given is pointed at the file and restored, then a store given
// is pointed at the file, made active and restored.
void OpenFormProfile(const QString& UserIdent, int ModuleIndex, const QString& FormName,
    QString& IniFile, int Year = -1, int FirmNumber = -1, TAutoPropertiesStore* Store = nullptr,
    TFormPlacement* Placement = nullptr);
