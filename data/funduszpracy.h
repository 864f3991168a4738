#pragma once

#include "calendar/workingdays.h"
#include "data/opcjeetatow.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Session;
}

// The Labour Fund (FP) is due for a person only when the pension and
// disability base of the month, summed over every title the payer has with
// the person (payroll rows and bills), reaches the minimum wage in force.
// The month is the settlement month of the ZUS declaration: a payroll row
// counts in the month its list is issued, a bill in the month of its date.
// The base counted is the one before the yearly cap: above the cap the
// contributions stop, the Labour Fund does not. A payroll row worked for part
// of the month counts as for the whole month, the same for the row's own
// calculation and for every other title that sums it.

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
// The minimum wage in force in the month of `miesiac` (any day of it) when it
// was entered for that month's year; nullopt otherwise: an earlier year's
// wage still in force is not this year's, the user has yet to enter it.
std::optional<sys::Currency> WynagrodzenieMinimalneRoku(db::Session& session, const QDate& miesiac);

// The titles of the person other than the one being computed: what to leave
// out (a row's or a bill's Id; nullopt: none, or not stored yet).
struct TytulyPomijane {
    std::optional<int> wiersz;
    std::optional<int> rachunek;
};

// How a payroll row of the working month (`rok`, `miesiac`) stands in its
// month, as UdzialMiesiacaWiersza takes it.
struct WierszMiesiaca {
    int rok = 0;
    int miesiac = 0;
    // The card's hire and termination dates (null: not set).
    QDate zatrudnienie;
    QDate zwolnienie;
    // How the row's monthly rate was prorated, as the row records it.
    ProporcjaZwolnienia proporcja = ProporcjaZwolnienia::DniPracy;
    // Its working days and, of them, those of sickness and those of
    // unexcused absence and unpaid leave.
    int dniPracy = 0;
    int chorobyPracy = 0;
    int nieobecnePracy = 0;
    // Its calendar days of sickness, those its pay was cut by in thirtieths.
    int chorobyKalendarzowe = 0;

    // The settlement period: the month narrowed to the employment.
    OkresRozliczenia okres() const;
    // Whether its part of the month is read from the calendar of the whole
    // month: a part month whose rate was prorated.
    bool potrzebnyKalendarz() const;
};

// The part of the month a payroll row's pay stands for, as its monthly rate
// was prorated: by working days, the nominal hours of its settlement period
// over those of the month, by the working days of the month's calendar
// `miesiac`; by 1/30, 30 less the days outside the employment (the records of
// the month's calendar that the rate was cut by), over 30; 1 for a rate not
// prorated. 1 for a whole month worked, and where the calendar gives the
// month no working hours or could not be read (its rate is not prorated by
// them either); the calendar is needed only where potrzebnyKalendarz says so.
// The absences then take off what they took off the pay. Unexcused absence
// and unpaid leave cut the pay by its working days: the share is that of the
// `dniPracy` not lost to them. Sickness cuts the pay by a thirtieth of the
// month a calendar day: by 1/30 the share loses `chorobyKalendarzowe` / 30;
// otherwise sickness counts by its working days, as the other absences do. A
// row without working days counts its period and its sickness in thirtieths
// alone; a share below 0 is 0.
long double UdzialMiesiacaWiersza(const WierszMiesiaca& wiersz, const Kalendarz& miesiac);

// A payroll row's base in the threshold: a row worked for part of the month
// (`udzial`, UdzialMiesiacaWiersza) counts its `przychodZUS` as for the whole
// month, so that a short month does not lose the fund a full one would owe.
// To the grosz.
sys::Currency PodstawaFunduszuPracyWiersza(long double przychodZUS, long double udzial);

// The base of `pracownik` in the month of `miesiac` (any day of it) over the
// payroll rows of lists issued in that month (each row's PrzychodZUS as
// PodstawaFunduszuPracyWiersza takes it, by the row's days and recorded
// proration, the card's hire and termination dates and the person's
// calendar) and the bills dated in it (their
// ZUSNaWypadkowe, 0 for a bill outside ZUS), the titles in `pomijane` left
// out.
sys::Currency PodstawaFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane);

// The employer pays no labour fund and no guaranteed-benefits fund for a
// woman from 55 or a man from 60: counted on lists paid from 2009-07-01, by
// the day count from the birth date to the first day of the payment month
// (both included) taken as a date from 1899-12-30, which must fall in 1955
// (`plec` false) or 1960 (`plec` true) or later. Without a payment or birth
// date there is nothing to count from and no exemption.
bool ZwolnionyZFPWiek(const QDate& dataWyplaty, const QDate& dataUrodzenia, bool plec);

// Nor for 12 months after hiring someone out of work: the card's
// `OpcjePerson` has '1' at offset 31 and the working month (`rok`,
// `miesiac`) is in the year of hiring or the next year before the month of
// hiring.
bool ZwolnionyZFP12Miesiecy(
    const QString& opcjePerson, int rok, int miesiac, const QDate& dataZatrudnienia);

// Whether the Labour Fund of `pracownik` is due in the month of `miesiac` on
// the titles stored, those of `pomijane` left out; due without a minimum
// wage in force, as the titles' own calculations take it.
bool FunduszPracyMiesiacaNalezny(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane);

// When saving or deleting a title moved the person's month across the
// minimum wage (`wczesniej`: due before, `teraz`: due now), the Labour Fund
// of his other titles of the month follows: a payroll row's ZUSFP and
// ZUSdodatFP and a bill's KwotaFP become the rate on their base, or 0, with
// SumaZUS (and SumaZUSDodat) changed by the same amount. A title whose
// person is exempt from the fund, and a bill outside ZUS, keep 0. `pomijane`
// is the title saved, which computed its own. The caller's transaction
// holds the writes. Nothing changes when the month did not cross.
void UzgodnijFunduszPracyMiesiaca(db::Session& session, int pracownik, const QDate& miesiac,
    bool wczesniej, bool teraz, const TytulyPomijane& pomijane);

// Runs `zmiana`, which moves titles of the persons `pracownicy` between
// Labour Fund months, and brings their titles in line, in one transaction
// of `session`. A month of `opuszczane` that titles leave follows as after a
// deletion (UzgodnijFunduszPracyMiesiaca); in a month of `docelowe` that
// titles enter every title of the person takes what the month owes now, for
// those moved in were computed for another month. A month may be both (rows
// moved to another working month while their list keeps its issue date).
// Any day names its month; an invalid date names none.
void PrzeniesTytulyFunduszuPracy(db::Session& session, const std::vector<int>& pracownicy,
    const std::vector<QDate>& opuszczane, const std::vector<QDate>& docelowe,
    const std::function<void()>& zmiana);

// Deletes a title of `pracownik` of the month of `miesiac` by `usun`:
// PrzeniesTytulyFunduszuPracy out of that month into none.
void UsunTytulFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const std::function<void()>& usun);

// The persons with a payroll row of the working month (`rok`, `miesiac`),
// those a list of that month carries.
std::vector<int> PracownicyMiesiacaPlac(db::Session& session, int rok, int miesiac);
