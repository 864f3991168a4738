#pragma once

#include <QString>

// What the administration program's upgrade would bring to the installation
// this program works on, said to the user at start. An installation is older
// than the program when the upgrade would change what the program reads:
//   - a kind of document without any template, or a default template exactly
//     as an earlier program wrote it (UpdateDefaultTemplates); a template its
//     user changed stays through any upgrade, so it is no reason;
//   - years of the firm still waiting for the upgrade step that puts them onto
//     the constants' working days (YearsAwaitingWorkingDays).
// A firm's data version (verinf) lower than the program's is the login's own
// warning (TQvLogin::CheckDbVersion).
//
// The notice in Polish naming what is old and how the administrator upgrades;
// empty when nothing is. Reads only. A template that cannot be read is left
// to the upgrade, which names it.
QString UpgradeNotice(const QString& moduleBinFolder, const QString& firmFolder);
