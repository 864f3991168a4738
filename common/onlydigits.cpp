/*
 * Builds a new string from the accepted ASCII characters alone, so "12-aB3" put through the
 * letter-keeping filter gives "12B3".
 */
#include "common/onlydigits.h"

#include "common/texthelpers.h"

QString OnlyDigits(const QString& Text)
{
    return DigitsOnly(Text);
}

QString OnlyDigitsAndUpperLetters(const QString& Text)
{
    QString result;
    for (const QChar c : Text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            result += c;
    return result;
}
