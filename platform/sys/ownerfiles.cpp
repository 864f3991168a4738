/*
 * Masks group and other permissions through the process umask, except on Windows.
 */
#include "platform/sys/ownerfiles.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace sys {

void RestrictNewFilesToOwner()
{
#ifndef Q_OS_WIN
    ::umask(077);
#endif
}

} // namespace sys
