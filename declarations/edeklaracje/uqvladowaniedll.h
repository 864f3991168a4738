#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// A loaded shared library, unloaded when the object dies. The dynamic
// linker counts the loads of one file, so several holders of the same
// library unload it only with the last (QLibrary's unload ends it for every
// holder at once).
class TQvModuleHandle {
public:
    TQvModuleHandle(void* handle, const QString& fileName);
    ~TQvModuleHandle();
    TQvModuleHandle(const TQvModuleHandle&) = delete;
    TQvModuleHandle& operator=(const TQvModuleHandle&) = delete;

    // The exported function, or nullptr.
    QFunctionPointer resolve(const char* name) const;
    const QString& fileName() const { return fileName_; }

private:
    void* handle_;
    QString fileName_;
};

// Loads the sending library from <RootPath of the administration module>/BIN/YA/
// (an absolute path only, never a search path); nullptr when the root path is
// not absolute or loading fails.
std::unique_ptr<TQvModuleHandle> LoadPortvelDll();

// The path LoadPortvelDll loads from; empty when the registry names no
// absolute root path of the administration module.
QString PortvelDllPath();
