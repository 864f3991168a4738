#pragma once

#include "platform/sys/currency.h"

#include <QString>
#include <array>

// The averaging worksheet of the sick-pay calculator, without any widget:
// the pay of six months typed by the user, which of them count, and the
// average turned into daily rates and the amount for the row's sick days.
// The result is shown only; nothing of it is written to a payroll row.

// One month of the window: its label, and whether its year is before the
// working year (the label is purple then, navy otherwise).
struct MiesiacOkna {
    int miesiac = 0;
    int rok = 0;
    QString etykieta;
    bool wczesniejszyRok = false;
};

// The six months from `odMiesiac` of `odRok` (after December comes January
// of the next year), named by MonthNamesUpper. Without a window (a month
// outside 1..12) the labels are the months 1..6 by number, of no year.
std::array<MiesiacOkna, 6> OknoMiesiecy(int odMiesiac, int odRok, int rokRoboczy);

struct ArkuszChorobowego {
    static constexpr int Miesiecy = 6;
    std::array<sys::Currency, Miesiecy> Miesiac{}; // oldest first
    std::array<bool, Miesiecy> Aktywne{};
    int DniChor80 = 0;
    int DniChor100 = 0;

    // Set by Przelicz.
    sys::Currency Srednia;
    sys::Currency Stawka100;
    sys::Currency Stawka80;
    sys::Currency Chorobowe;

    // When no month is marked, marks every month with an amount; then the
    // average of the marked months (2 decimals), the daily rates at 100 %
    // and 80 % of a 30-day month (2 decimals each) and the amount for the
    // days at each rate.
    void Przelicz();
};
