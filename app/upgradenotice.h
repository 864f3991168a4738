#pragma once

#include <QString>

// Where the start looks for what the upgrade would bring: the folders of the
// administration database, of the dictionary, of the firm being opened and
// of the program with its document templates (BIN/YD).
struct UpgradeNoticeFolders {
    QString administration;
    QString dictionary;
    QString firm;
    QString moduleBin;
};

// What the administration program's upgrade would bring to the installation
// this program works on, said to the user at start: what each step of the
// upgrade (UpgradeSteps) would change, a firm's steps asked of the firm being
// opened. A step that only names what the user should check is no reason,
// nor is a template its user changed, which stays through any upgrade. A
// firm's data version (verinf) lower than the program's is the login's own
// warning (TQvLogin::CheckDbVersion).
//
// The notice in Polish naming what is old and how the administrator upgrades;
// empty when nothing is. Reads only. What keeps a step from looking (a
// database or a template that cannot be read) is left to the upgrade, which
// names it: the start goes on.
QString UpgradeNotice(const UpgradeNoticeFolders& folders);
