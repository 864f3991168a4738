/*
 * Rounds amounts for payroll and works out the yearly cap of the 50 % costs. Grosze, Skladka and
 * RoundAmount go through RoundToDecimals, which scales, nudges and hands the value to
 * RoundHalfEven, where the range check stands before the conversion to an integer.
 */
#include "common/rounding.h"

#include "common/firmoptions.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

namespace {

// The limit of a signed 64-bit integer, 2^63, exactly representable in extended precision.
constexpr long double Int64Limit = 9223372036854775808.0L;

} // namespace

// The range test is negated so that a NaN, for which both comparisons are false, throws as well.
qint64 RoundHalfEven(long double value)
{
    // In the processor's default mode: to nearest with ties to even; std::round
    // would send ties away from zero.
    if (!(value > -Int64Limit - 0.5L && value < Int64Limit - 0.5L))
        throw sys::OverflowError(
            QStringLiteral("Wartość %1 przekracza zakres zaokrąglenia.").arg(double(value)));
    return sys::roundToInteger(value);
}

double IntPowerOf(int N, double Base)
{
    double result = 1;
    for (int i = 0; i < N; ++i)
        result *= Base;
    return result;
}

// With N = 2, 0.125 scales to 12.5, becomes 12.50001 with the nudge and gives 0.13; -0.125 becomes
// -12.49999 and gives -0.12.
long double RoundToDecimals(int N, double X)
{
    const long double scale = IntPowerOf(N, 10);
    return static_cast<long double>(RoundHalfEven(static_cast<long double>(X) * scale + 0.00001L))
        / scale;
}

long double Grosze(long double kwota)
{
    return RoundToDecimals(2, static_cast<double>(kwota));
}

long double Skladka(long double podstawa, double stopa)
{
    return Grosze(podstawa * stopa / 100);
}

double RoundAmount(int Mode, double X)
{
    if (Mode < 0 || Mode > 2)
        return X;
    return static_cast<double>(RoundToDecimals(2 - Mode, X));
}

QString RoundingChangeoverDate()
{
    return CurrentFirmOptions.GetDataZaokraglania();
}

sys::Currency GetKoszty50Limit(const QDate& date, db::Dataset& taxScale)
{
    if (!taxScale.isActive())
        taxScale.open();
    // The result lists the fields in the order asked for, so index 1 is Stopa_1.
    const QVariant row
        = taxScale.lookup(QStringLiteral("ROK"), {date.year()}, QStringLiteral("ROK;Stopa_1"));
    if (!row.isValid())
        return {};
    const sys::Currency limit = sys::Currency::fromDouble(row.toList().value(1).toDouble());
    if (date >= QDate(2018, 1, 1))
        return limit;
    if (date >= QDate(2013, 1, 1))
        return limit / 2;
    return {};
}

bool IsKoszty50LimitDate(const QDate& date)
{
    return date >= QDate(2013, 1, 1);
}
