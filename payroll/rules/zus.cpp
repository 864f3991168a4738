/*
 * Limits the pension base and its additional-list part to what is left of the yearly cap after the
 * amount reached earlier.
 */
#include "payroll/rules/zus.h"

#include "common/rounding.h"

#include <algorithm>

PodstawyEmerytalne OgraniczPodstawyEmerytalne(long double przychodZUS, PodstawyEmerytalne podstawy,
    long double narasEmerZus, long double kwota30Ub, long double dodatSumaAllPierw)
{
    if (podstawy.PrzychodZUSEmer + narasEmerZus <= kwota30Ub)
        return podstawy;
    long double& dodatk = podstawy.PrzychodZUSEmerDodatk;
    if (dodatk + narasEmerZus > kwota30Ub) {
        dodatk -= dodatk + narasEmerZus - kwota30Ub;
        dodatk = std::max(dodatk, 0.0L);
        dodatk = std::min(dodatk, dodatSumaAllPierw);
    }
    long double& emer = podstawy.PrzychodZUSEmer;
    // The subtraction comes down to the cap less `narasEmerZus`: with a cap of 1000 and 900
    // reached, a base of 300 becomes 100.
    emer = RoundAmount(0, static_cast<double>(emer - (emer + narasEmerZus - kwota30Ub)));
    emer = std::max(emer, 0.0L);
    if (przychodZUS < emer)
        emer = przychodZUS;
    return podstawy;
}
