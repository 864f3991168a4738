#pragma once

#include <QString>

// The character filters with which ZUS documents, the employee card and the
// KEDU file carry identification numbers.

// The digits "0" to "9" of Text in their order.
QString OnlyDigits(const QString& Text);
// The digits and the ASCII upper-case letters of Text in their order; lower-case
// letters are dropped, not converted.
QString OnlyDigitsAndUpperLetters(const QString& Text);
