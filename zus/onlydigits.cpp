/*
 * Hands the string to DigitsOnly and returns its result unchanged.
 */
#include "zus/onlydigits.h"

#include "common/texthelpers.h"

QString OnlyDigits(const QString& S)
{
    return DigitsOnly(S);
}
