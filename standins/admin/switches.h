#pragma once

#include <QStringList>

namespace standin {

// What the system asks the administration program to do when it hands over.
enum class AdminAction {
    // No switch: the launcher window with every function.
    Launcher,
    NewFirm, // "/F /YD"
    RebuildIndexes, // "/R /YD"
    Users, // "/U /YD"
    Archive, // "/A /YD"
    FirmStructure, // "/FIRM": no firm is open to the module
    Rights, // "/UZK": no firm with the user's rights
    Upgrade, // "/UPGR_YA": the chosen firm's data need an update
    ArchiveNow, // "/ARCH": the log-out's archiving reminder was accepted
};

struct Switches {
    AdminAction action = AdminAction::Launcher;
    // The module the action is for (the "/YD" after "/F", "/R", "/U", "/A").
    int module = 0;
};

// Reads the switches the system passes (case-insensitive, as on Windows). One
// action at most; "/F", "/R", "/U" and "/A" take an optional module switch
// ("/YD", "/YA") after them. Anything else throws AdminError naming it.
Switches parseSwitches(const QStringList& arguments);

// Polish name of an action, for window titles.
QString actionTitle(AdminAction action);

} // namespace standin
