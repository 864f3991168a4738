#pragma once

#include <QString>

// The Polish identifiers checked by their check digits, as ZUS and the tax
// office check them. Spaces and dashes between the digits are ignored; any
// other character, or a wrong number of digits, makes the identifier invalid.

// NIP: 10 digits; the weighted sum of the first nine modulo 11 is the tenth
// (a remainder of 10 is never a valid NIP).
bool IsValidNip(const QString& Nip);
// PESEL: 11 digits; 10 minus the last digit of the weighted sum of the first
// ten, modulo 10, is the eleventh.
bool IsValidPesel(const QString& Pesel);
// The check digit that completes FirstTen, ten digits, into a PESEL; -1 when
// FirstTen is not ten digits.
int PeselCheckDigit(const QString& FirstTen);
// REGON: 9 or 14 digits; the weighted sum of all but the last modulo 11 (10
// counting as 0) is the last.
bool IsValidRegon(const QString& Regon);
// NRB, a Polish bank account: 26 digits, a leading country code "PL" (any
// case) aside; moved behind the number with "PL" as 2521, they leave 1
// modulo 97 (ISO 13616).
bool IsValidNrb(const QString& Account);
