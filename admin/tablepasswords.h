#pragma once

#include <QString>
#include <QStringList>

// The passwords of the administration tables, in the order a session adds them,
// and the master password of this module's encrypted tables. They are settings,
// kept apart from the code that uses them: the machine's registry may replace
// each (SOFTWARE\Quvomax\YA "TablePassword1" to "TablePassword3",
// SOFTWARE\Quvomax\YD "TablePassword"); a missing or blank value keeps the one
// the family's installer gives the tables. Never write them to a log or a
// message.
QStringList AdminTablePasswords();
QString ModuleTablePassword();
