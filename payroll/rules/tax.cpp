/*
 * Picks a row's tax rate and computes the taxable income and the tax after relief. The functions
 * work on their arguments; only PodatkiTypFirmy reads global state, and its result is meant for
 * DochodDoOpodatkowania.
 */
#include "payroll/rules/tax.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "payroll/rules/zus.h"

#include <algorithm>

int PodatkiTypFirmy()
{
    return CurrentFirm ? CurrentFirm->PodatkiTyp : 0;
}

std::optional<double> StopaZeSkali(const SkalaPodatkowa& skala, int prog, long double zarobek,
    bool wspolneOpodatkowanie, int rokWyplaty)
{
    if (prog >= 1 && prog <= 5)
        return skala.Proc[static_cast<size_t>(prog - 1)];
    if (prog != 0)
        return std::nullopt;
    long double mnoznik = 1;
    if (wspolneOpodatkowanie) {
        if (rokWyplaty >= 2009)
            return skala.Proc[0];
        mnoznik = 2;
    }
    for (size_t i = 0; i < skala.Stopa.size(); ++i)
        if (zarobek <= skala.Stopa[i] * mnoznik)
            return skala.Proc[i];
    return skala.Proc[4];
}

long double DochodDoOpodatkowania(long double dochod, int podatkiTyp)
{
    long double d = Grosze(dochod);
    if (podatkiTyp == 1)
        d = RoundToDecimals(0, static_cast<double>(d));
    return std::max(d, 0.0L);
}

// An income of 1000 at 19 with a relief of 50 gives 140, left unrounded.
long double PodatekPoUldze(long double dochod, double stopa, long double ulga)
{
    return std::max(dochod * stopa / 100 - ulga, 0.0L);
}
