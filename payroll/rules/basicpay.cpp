/*
 * Prorates a monthly rate and computes the 50 % costs. PoliczKalendarzRyczaltu counts the days,
 * then RyczaltDniPracy uses its T and H, or Ryczalt1_30 a day count such as its N. KosztyUzysku50
 * gives the costs that Koszty50WLimicie can cut to the yearly cap.
 */
#include "payroll/rules/basicpay.h"

#include "common/rounding.h"

#include <algorithm>

KalendarzRyczaltu PoliczKalendarzRyczaltu(const std::vector<DzienKalendarza>& dni, bool dniPracy,
    const QDate& zatrudnienie, const QDate& zwolnienie)
{
    KalendarzRyczaltu k;
    for (const DzienKalendarza& d : dni) {
        const int poza = PozaZatrudnieniem(d, zatrudnienie, zwolnienie);
        if (!dniPracy) {
            k.N += poza;
            continue;
        }
        const long double godziny = DlugoscDnia(d);
        // Tested before the day type, so a too long record is listed on a day off as well; it
        // still counts in the sums.
        if (godziny > 1.0L)
            k.NiepoprawneDni.push_back(d.TimeIn.date());
        if (d.TypDnia != 0)
            continue;
        k.T += godziny;
        ++k.D;
        k.N += poza;
        k.H += poza * godziny;
    }
    return k;
}

// With 21 days of 1/3, T is 7; three of them outside make H 1, and 3000 becomes 2571.43.
long double RyczaltDniPracy(long double ryczalt, const KalendarzRyczaltu& kalendarz)
{
    return RoundToDecimals(
        2, static_cast<double>(ryczalt / kalendarz.T * (kalendarz.T - kalendarz.H)));
}

long double Ryczalt1_30(long double ryczalt, int n)
{
    return RoundToDecimals(2, static_cast<double>(ryczalt - ryczalt / 30 * std::min(n, 30)));
}

// For 2000 of 6000 and contributions of 822.60 the share is 0.3333, the contributions 274.1726 and
// the costs 862.91.
sys::Currency KosztyUzysku50(
    sys::Currency placa50, sys::Currency przychodZUS, long double sumaZUSPracownika)
{
    if (przychodZUS.isZero())
        return {};
    // The ratio of the two amounts as their counts of ten-thousandths give it.
    const sys::Currency udzial = sys::Currency::fromLongDouble(
        static_cast<long double>(placa50.raw()) / static_cast<long double>(przychodZUS.raw()));
    const sys::Currency skladki
        = sys::Currency::fromLongDouble(sumaZUSPracownika * udzial.toLongDouble());
    return sys::Currency::fromLongDouble(
        RoundToDecimals(2, static_cast<double>((placa50 - skladki).toLongDouble() * 0.5L)));
}

// A limit of 1000 with 900 used cuts costs of 150 to 100.
sys::Currency Koszty50WLimicie(sys::Currency koszty, sys::Currency limit, long double wykorzystane)
{
    const long double pozostalo = std::max(0.0L, limit.toLongDouble() - wykorzystane);
    if (koszty.toLongDouble() <= pozostalo)
        return koszty;
    return sys::Currency::fromLongDouble(pozostalo);
}
