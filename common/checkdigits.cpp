/*
 * Strips the separators from an identifier, checks its length and only then its check digit, so
 * the helpers can index the digits without testing for short input. NIP, PESEL and REGON use
 * weighted sums; the account number uses a remainder modulo 97.
 */
#include "common/checkdigits.h"

#include <initializer_list>

namespace {

// The digits of Text without spaces and dashes; empty when anything else is in it.
QString digitsOf(const QString& Text)
{
    QString digits;
    for (const QChar c : Text) {
        if (c == u' ' || c == u'-')
            continue;
        // A range test, so that digits of other scripts are refused too.
        if (c < u'0' || c > u'9')
            return {};
        digits += c;
    }
    return digits;
}

// The digits must be at least as many as the weights.
int weightedSum(const QString& digits, std::initializer_list<int> weights)
{
    int sum = 0;
    qsizetype i = 0;
    for (const int weight : weights)
        sum += digits.at(i++).digitValue() * weight;
    return sum;
}

int lastDigit(const QString& digits)
{
    return digits.back().digitValue();
}

} // namespace

bool IsValidNip(const QString& Nip)
{
    const QString digits = digitsOf(Nip);
    if (digits.size() != 10)
        return false;
    // For 1234563218 the sum is 118, which leaves 8, the last digit.
    const int check = weightedSum(digits, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
    return check != 10 && check == lastDigit(digits);
}

int PeselCheckDigit(const QString& FirstTen)
{
    const QString digits = digitsOf(FirstTen);
    if (digits.size() != 10 || digits.size() != FirstTen.size())
        return -1;
    // The outer modulo turns 10 into 0 when the sum ends in 0.
    return (10 - weightedSum(digits, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}) % 10) % 10;
}

bool IsValidPesel(const QString& Pesel)
{
    const QString digits = digitsOf(Pesel);
    return digits.size() == 11 && PeselCheckDigit(digits.left(10)) == lastDigit(digits);
}

bool IsValidNrb(const QString& Account)
{
    QString compact = Account;
    compact.remove(u' ');
    compact.remove(u'-');
    if (compact.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        compact.remove(0, 2);
    const QString digits = digitsOf(compact);
    if (digits.size() != 26)
        return false;
    const QString number = digits.mid(2) + QStringLiteral("2521") + digits.left(2);
    // Thirty digits do not fit an int, so the remainder is carried digit by digit; it stays below
    // 97, so the value before each modulo is at most 969.
    int rest = 0;
    for (const QChar c : number)
        rest = (rest * 10 + c.digitValue()) % 97;
    return rest == 1;
}

bool IsValidRegon(const QString& Regon)
{
    const QString digits = digitsOf(Regon);
    int sum = 0;
    if (digits.size() == 9)
        sum = weightedSum(digits, {8, 9, 2, 3, 4, 5, 6, 7});
    else if (digits.size() == 14)
        sum = weightedSum(digits, {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8});
    else
        return false;
    return sum % 11 % 10 == lastDigit(digits);
}
