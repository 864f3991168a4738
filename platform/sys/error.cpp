/*
 * Turns an errno value into a Polish phrase that fits after a colon in a larger error message.
 * Common refusals get their own wording, with related codes such as EACCES and EPERM sharing one;
 * the rest get the caller's general phrase plus the system's text.
 */
#include "platform/sys/error.h"

#include <cerrno>
#include <cstring>

namespace sys {

QString fileErrorReason(int systemError, const QString& rarer)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do zapisu w tym miejscu");
    case EROFS:
        return QStringLiteral("dysk jest dostępny tylko do odczytu");
    case ENOENT:
        return QStringLiteral("folder, w którym ma się znaleźć plik, nie istnieje");
    case ENOTDIR:
        return QStringLiteral("część ścieżki pliku nie jest folderem");
    case EISDIR:
        return QStringLiteral("pod tą nazwą jest folder");
    case ENOTEMPTY:
        return QStringLiteral("w folderze pojawiły się w tym czasie nowe pliki");
    case ENAMETOOLONG:
        return QStringLiteral("ścieżka pliku jest za długa");
    case EFBIG:
        return QStringLiteral("plik przekroczyłby największy rozmiar dozwolony w tym systemie");
    case EIO:
        return QStringLiteral("błąd zapisu na urządzeniu (dysku lub udziale sieciowym)");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("program ma otwartych zbyt wiele plików");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest używany przez inny program");
    // strerror() answers in the encoding of the current locale, hence fromLocal8Bit(). ENOSPC, for
    // example, ends up here.
    default:
        return QStringLiteral("%1 (Szczegóły: %2)")
            .arg(rarer, QString::fromLocal8Bit(std::strerror(systemError)));
    }
}

} // namespace sys
