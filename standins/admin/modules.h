#pragma once

#include <QString>

namespace standin {

// The family's module numbers this stand-in knows: the shared administration
// module and the personnel and payroll module.
inline constexpr int moduleYA = 1;
inline constexpr int moduleYD = 5;
// Module numbers that have a registry key, a code and a launch position.
inline constexpr int firstModule = 1;
inline constexpr int lastModule = 8;

// Two-letter code of a module ("YA", "YD"); empty for the sibling modules, which
// this stand-in knows by number only.
QString moduleCode(int module);
// The number of a code, case-insensitively; 0 when unknown.
int moduleByCode(const QString& code);

// Position in a user's or group's options string that lets the user run the
// module; 0 for a module without one.
int launchPosition(int module);

// The firm table's MODULY text: 20 characters, '1' at the position of each
// module working with the firm, '0' elsewhere.
QString modulesText(const QList<int>& modules);
bool modulesTextHas(const QString& text, int module);
QString withModule(const QString& text, int module, bool on);

} // namespace standin
