// The stand-in of the e-declaration sending library "Portvel": ours, not the
// maker's. It validates, writes its own XML and "sends" into a local stand-in
// gateway below the installation's DATA/YA/bramka/; nothing goes anywhere real.

#include "standins/portvel/portvelservices.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The installation root: two folders above the library's own BIN/YA.
QString installationRoot()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&installationRoot), &info) == 0 || !info.dli_fname)
        return {};
    QDir dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    dir.cdUp();
    dir.cdUp();
    return dir.absolutePath();
}

} // namespace

extern "C" Q_DECL_EXPORT void DllEksportDeklaracji(QwPtr<IQwDll_Deklaracje>& Intf)
{
    Intf = QwPtr<IQwDll_Deklaracje>(new portvel::DeklaracjeService(installationRoot()));
}

extern "C" Q_DECL_EXPORT void DllEksportJpk(QwPtr<IQwDll_Jpk>& Intf)
{
    Intf = QwPtr<IQwDll_Jpk>(new portvel::JpkService);
}
