#pragma once

#include "calendar/workingdays.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <vector>

// The arithmetic of a payroll row's basic pay that needs no dataset: the walk
// of the month's calendar behind a prorated monthly rate, the proration
// itself and the 50 % costs of earning. Every rounding is RoundToDecimals; a
// result that is no finite amount (a division by zero hours) throws
// sys::OverflowError, which the steps take as their arithmetic error.

// What the walk of one month's calendar records counted. Hours are in days
// (8 hours = 1/3), as the records' TimeOut − TimeIn.
struct KalendarzRyczaltu {
    // Hours and count of the working days (day type 0).
    long double T = 0;
    int D = 0;
    // Days outside the employment, and the hours of the working days among
    // them; a record both before the hire and after the release counts twice.
    int N = 0;
    long double H = 0;
    // The dates of the records longer than one day.
    std::vector<QDate> NiepoprawneDni;
};

// Walks the month's records. `dniPracy`: the hours and working days are
// counted and only working days count outside the employment ("Proporcjonalne
// do dni pracy"); otherwise every record outside the employment counts in N
// and nothing else is counted. A null date is not set.
KalendarzRyczaltu PoliczKalendarzRyczaltu(const std::vector<DzienKalendarza>& dni, bool dniPracy,
    const QDate& zatrudnienie, const QDate& zwolnienie);

// "Proporcjonalne do dni pracy": the rate for the hours inside the
// employment, round2(ryczalt / T × (T − H)).
long double RyczaltDniPracy(long double ryczalt, const KalendarzRyczaltu& kalendarz);
// "Proporcjonalne do 1/30 za dzień pracy": round2(ryczalt − ryczalt / 30 × N),
// N at most 30: a month of 31 days outside the employment leaves nothing,
// not less.
long double Ryczalt1_30(long double ryczalt, int n);

// The 50 % costs of the pay with 50 % costs: the pay's share of the
// contribution base and the employee's contributions on that share, each kept
// at four decimals, then round2((placa50 − contributions) × 0.5). A base of 0
// gives 0.
sys::Currency KosztyUzysku50(
    sys::Currency placa50, sys::Currency przychodZUS, long double sumaZUSPracownika);
// The costs within what the year's cap leaves after the costs already used:
// min(koszty, max(0, limit − wykorzystane)).
sys::Currency Koszty50WLimicie(sys::Currency koszty, sys::Currency limit, long double wykorzystane);
