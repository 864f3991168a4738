#pragma once

#include <QString>

// S with every character outside '0' to '9' removed: the form in which ZUS
// documents and the KEDU file carry identification numbers.
QString OnlyDigits(const QString& S);
