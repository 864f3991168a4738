#pragma once

#include <QString>
#include <QStringList>

// The passwords of the administration tables, in the order a session adds them,
// and the master password of this module's encrypted tables. They are settings
// of the installation, written by the administration program when it creates
// one: SOFTWARE\Quvomax\YA "TablePassword1" to "TablePassword3" and
// SOFTWARE\Quvomax\YD "TablePassword" in the machine's registry. The program
// knows no value of its own: a missing or blank setting gives no password (the
// administration passwords leave it out, the master password is empty). Never
// write them to a log or a message.
QStringList AdminTablePasswords();
QString ModuleTablePassword();
