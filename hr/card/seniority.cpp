/*
 * Computes seniority as a plain count of months and turns it into Polish text, keeping no state.
 * CurrentSeniorityText chains the two steps, after ruling out a missing balance date; the other
 * functions convert option characters and the calculator's typed values.
 */
#include "hr/card/seniority.h"

#include "platform/sys/formats.h"

const QString NoSeniorityDataText = QStringLiteral("Brak danych");
const QString NoBalanceDateText = QStringLiteral("Brak daty Bilansu");
const QString BalanceAfterMonthText
    = QStringLiteral("Data bilansu późniejsza niż miesiąc rozliczeniowy");

SeniorityBase SeniorityBaseOf(QChar option)
{
    if (option == QLatin1Char('0'))
        return SeniorityBase::Minimum;
    if (option == QLatin1Char('1'))
        return SeniorityBase::Basic;
    return SeniorityBase::Other;
}

QChar SeniorityBaseOption(SeniorityBase base)
{
    switch (base) {
    case SeniorityBase::Minimum:
        return QLatin1Char('0');
    case SeniorityBase::Basic:
        return QLatin1Char('1');
    case SeniorityBase::Other:
        break;
    }
    // Other always becomes '2', so an option such as '7' read by SeniorityBaseOf comes back as
    // '2'.
    return QLatin1Char('2');
}

int SeniorityMonths(
    const QDate& balanceDate, int monthsInFirm, int monthsOutside, bool joined, int year, int month)
{
    // Days are ignored. With 30 months in the firm, a balance in November 2020 and working month
    // February 2023: 30 + 24278 - 24251 = 57; 6 joined months outside make it 63.
    int months
        = monthsInFirm + (year * 12 + month) - (balanceDate.year() * 12 + balanceDate.month());
    if (joined)
        months += monthsOutside;
    return months;
}

QString SeniorityText(int months)
{
    if (months < 0)
        return BalanceAfterMonthText;
    // 63 months split into 5 years and 3 months; a part equal to zero is left out.
    const int years = months / 12;
    const int rest = months % 12;
    QString text;
    if (years > 0)
        text = sys::countOf(
                   years, QStringLiteral("rok"), QStringLiteral("lata"), QStringLiteral("lat"))
            + QLatin1Char(' ');
    if (rest > 0) {
        text += sys::countOf(rest, QStringLiteral("miesiąc"), QStringLiteral("miesiące"),
            QStringLiteral("miesięcy"));
        // The card has always shown the genitive months with a blank after them.
        if (rest > 4)
            text += QLatin1Char(' ');
    }
    return text;
}

QString CurrentSeniorityText(
    const QDate& balanceDate, int monthsInFirm, int monthsOutside, bool joined, int year, int month)
{
    // A null QDate reports year 0 and month 0, which would otherwise count as some two thousand
    // years.
    if (balanceDate.isNull())
        return NoBalanceDateText;
    return SeniorityText(
        SeniorityMonths(balanceDate, monthsInFirm, monthsOutside, joined, year, month));
}

int SeniorityCalcMonths(const QString& years, const QString& months)
{
    bool ok = false;
    const int y = years.toInt(&ok);
    // Each text is judged on its own: "2" and "x" give 24.
    int total = ok ? y * 12 : 0;
    const int m = months.toInt(&ok);
    if (ok)
        total += m;
    return total;
}
