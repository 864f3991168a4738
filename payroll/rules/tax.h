#pragma once

#include <array>
#include <optional>

// The arithmetic of a payroll row's income-tax advance, without the row:
// rates in percent, amounts in złoty, extended precision until a result is
// rounded.

// The current firm's tax type (PodatkiTyp): 1 rounds taxable incomes to
// whole złoty. 0 without a current firm.
int PodatkiTypFirmy();

// One year's tax scale: the rates of thresholds 1..5 and the upper income
// limits of thresholds 1..4.
struct SkalaPodatkowa {
    std::array<double, 5> Proc{};
    std::array<double, 4> Stopa{};
};

// The tax rate of a row: thresholds 1..5 take their rate; threshold 0 takes
// the rate of the bracket of the income to date `zarobek`, all of whose
// limits are doubled under joint taxation up to 2008, and under joint
// taxation from 2009 the first rate; any other threshold keeps the rate
// (nullopt).
std::optional<double> StopaZeSkali(const SkalaPodatkowa& skala, int prog, long double zarobek,
    bool wspolneOpodatkowanie, int rokWyplaty);

// A taxable income as the tax takes it: to the grosz, to whole złoty under
// the firm's tax type 1, and never below 0.
long double DochodDoOpodatkowania(long double dochod, int podatkiTyp);

// The tax on `dochod` at `stopa` less the relief, never below 0.
long double PodatekPoUldze(long double dochod, double stopa, long double ulga);
