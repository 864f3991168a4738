#include "declarations/edeklaracje/uqvladowaniedll.h"

#include "admin/qvregistry.h"
#include "declarations/edeklaracje/uqwdeklaracjeintf.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

QString PortvelDllPath()
{
    // Created with its error display off: nothing it finds is shown.
    TQvRegistry registry;
    registry.CheckRegistry();
    const QString root = registry.ModuleEntry(mYA, ekRootPath).trimmed();
    if (root.isEmpty() || !QDir::isAbsolutePath(QDir::fromNativeSeparators(root)))
        return {};
    return QDir::cleanPath(QvPath({root, QStringLiteral("BIN"), QStringLiteral("YA"),
        QString::fromLatin1(PortvelLibraryFile)}));
}

QLibrary* LoadPortvelDll()
{
    const QString path = PortvelDllPath();
    // QLibrary would try other prefixes and suffixes of a name it cannot find.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load())
        return nullptr;
    return library.release();
}
