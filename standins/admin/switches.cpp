/*
 * Turns the program's command-line switches into one action plus a module number, and names each
 * action for window titles. The arguments are read from left to right with a memory of the action
 * seen so far, so order matters: a module switch counts only after an action that takes one.
 * Whatever fits neither role ends the parse with an AdminError.
 */
#include "standins/admin/switches.h"

#include "standins/admin/adminerror.h"
#include "standins/admin/modules.h"

#include <QHash>

namespace standin {

Switches parseSwitches(const QStringList& arguments)
{
    static const QHash<QString, AdminAction> actions{
        {QStringLiteral("/F"), AdminAction::NewFirm},
        {QStringLiteral("/R"), AdminAction::RebuildIndexes},
        {QStringLiteral("/U"), AdminAction::Users},
        {QStringLiteral("/A"), AdminAction::Archive},
        {QStringLiteral("/FIRM"), AdminAction::FirmStructure},
        {QStringLiteral("/UZK"), AdminAction::Rights},
        {QStringLiteral("/UPGR_YA"), AdminAction::Upgrade},
        {QStringLiteral("/ARCH"), AdminAction::ArchiveNow},
    };
    // The other actions refuse a module switch: "/FIRM /YD" throws.
    static const QList<AdminAction> takeModule{AdminAction::NewFirm, AdminAction::RebuildIndexes,
        AdminAction::Users, AdminAction::Archive};
    Switches result;
    bool haveAction = false;
    for (const QString& argument : arguments) {
        const QString upper = argument.trimmed().toUpper();
        if (actions.contains(upper)) {
            if (haveAction)
                throw AdminError(
                    QStringLiteral("Podano więcej niż jedno polecenie: „%1”.").arg(argument));
            result.action = actions.value(upper);
            haveAction = true;
            continue;
        }
        // The code is looked up without its slash; 0 means the argument is no module switch.
        const int module = upper.startsWith(u'/') ? moduleByCode(upper.mid(1)) : 0;
        // Accepts one module, after its action: "/f /ya" gives NewFirm with moduleYA, while "/YD
        // /F" fails at its first argument and "/F /YD /YD" at its third.
        if (module != 0 && haveAction && takeModule.contains(result.action) && result.module == 0) {
            result.module = module;
            continue;
        }
        throw AdminError(
            QStringLiteral("Nieznany przełącznik: „%1”.\nDozwolone przełączniki: /F /YD, "
                           "/R /YD, /U /YD, /A /YD, /FIRM, /UZK, /UPGR_YA, /ARCH; "
                           "tryb wiersza poleceń: --cli help.")
                .arg(argument));
    }
    // "/U" alone thus means "/U /YD", and actions that take no module switch get moduleYD too.
    // Without arguments the result stays Launcher with module 0.
    if (haveAction && result.module == 0)
        result.module = moduleYD;
    return result;
}

QString actionTitle(AdminAction action)
{
    switch (action) {
    case AdminAction::Launcher:
        return QStringLiteral("QUVOMAX – Administrator");
    case AdminAction::NewFirm:
        return QStringLiteral("Nowa firma");
    case AdminAction::FirmStructure:
        return QStringLiteral("Struktura firm");
    case AdminAction::RebuildIndexes:
        return QStringLiteral("Przebudowa indeksów i sprawdzenie baz danych");
    case AdminAction::Users:
    case AdminAction::Rights:
        return QStringLiteral("Użytkownicy, grupy i uprawnienia");
    case AdminAction::Archive:
    case AdminAction::ArchiveNow:
        return QStringLiteral("Archiwizacja danych");
    case AdminAction::Upgrade:
        return QStringLiteral("Aktualizacja baz danych");
    }
    // Reached only by a value outside the enumerators. With no default case, compilers that check
    // switches can point out a newly added action.
    return {};
}

} // namespace standin
