/*
 * Works out where the sending library lies from the registry's root path of the administration
 * module, loads it with the dynamic linker and wraps the handle in an object that closes it on
 * destruction.
 */
#include "declarations/edeklaracje/uqvladowaniedll.h"

#include "admin/qvregistry.h"
#include "declarations/edeklaracje/uqwdeklaracjeintf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

TQvModuleHandle::TQvModuleHandle(void* handle, const QString& fileName)
    : handle_(handle)
    , fileName_(fileName)
{
}

TQvModuleHandle::~TQvModuleHandle()
{
    dlclose(handle_);
}

// The pointer is usable only while the library stays loaded.
QFunctionPointer TQvModuleHandle::resolve(const char* name) const
{
    return reinterpret_cast<QFunctionPointer>(dlsym(handle_, name));
}

QString PortvelDllPath()
{
    // Created with its error display off: nothing it finds is shown.
    TQvRegistry registry;
    registry.CheckRegistry();
    const QString root = registry.ModuleEntry(mYA, ekRootPath).trimmed();
    // A relative root would make the result depend on the working directory.
    if (root.isEmpty() || !QDir::isAbsolutePath(QDir::fromNativeSeparators(root)))
        return {};
    return QDir::cleanPath(QvPath({root, QStringLiteral("BIN"), QStringLiteral("YA"),
        QString::fromLatin1(PortvelLibraryFile)}));
}

std::unique_ptr<TQvModuleHandle> LoadPortvelDll()
{
    const QString path = PortvelDllPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    // An absolute path: the dynamic linker searches nowhere else.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // With RTLD_NOW a symbol that cannot be resolved fails the load here, not during a later call.
    if (!handle)
        return nullptr;
    return std::make_unique<TQvModuleHandle>(handle, path);
}
