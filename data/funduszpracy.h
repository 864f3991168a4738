#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <optional>

namespace db {
class Session;
}

// The Labour Fund (FP) is due for a person only when the pension and
// disability base of the month, summed over every title the payer has with
// the person (payroll rows and bills), reaches the minimum wage in force.
// The month is the settlement month of the ZUS declaration: a payroll row
// counts in the month its list is issued, a bill in the month of its date.
// The base counted is the one before the yearly cap: above the cap the
// contributions stop, the Labour Fund does not.

// Whether FP is due on the summed base `podstawa` against the minimum wage
// `minimalne`; no base is never due.
bool FunduszPracyNalezny(sys::Currency podstawa, sys::Currency minimalne);

// The minimum wage in force on `dzien` and the date it is in force from: the
// newest row of the dictionary's table dated not after it (the last entered
// of one date); nullopt when there is none.
struct WynagrodzenieMinimalne {
    sys::Currency kwota;
    QDate od;
};
std::optional<WynagrodzenieMinimalne> WynagrodzenieMinimalneWDniu(
    db::Session& session, const QDate& dzien);

// The titles of the person other than the one being computed: what to leave
// out (a row's or a bill's Id; nullopt: none, or not stored yet).
struct TytulyPomijane {
    std::optional<int> wiersz;
    std::optional<int> rachunek;
};

// The base of `pracownik` in the month of `miesiac` (any day of it) over the
// payroll rows of lists issued in that month (their PrzychodZUS) and the
// bills dated in it (their ZUSNaWypadkowe, 0 for a bill outside ZUS), the
// titles in `pomijane` left out.
sys::Currency PodstawaFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane);
