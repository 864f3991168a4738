#pragma once

#include "calendar/workingdays.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <vector>

// The arithmetic of the sickness-benefit base of an absence part: the
// averaging window, the half-time test of a month, the contribution
// coefficient, the revaluation, the daily rate by the absence's kind, the
// days and the reduction for a sick note delivered late. Free of datasets, so
// that the payroll-row calculation and its tests share one rule.
//
// "round2" below is RoundToDecimals(2, x); amounts hold four decimals and are
// otherwise computed in extended precision and rounded half-to-even to the
// ten-thousandth, as money is.

// The months of the window when the absence sets none: 6 for an absence
// starting before 2005-02-08, 12 from that day on.
int DomyslnaLiczbaMiesiecySredniej(const QDate& poczatekNieobecnosci);

// The share of the employee's social contributions in a gross pay paid on
// `dataWyplaty`, which the base is taken net of: 0.1871 before 2007-07-01
// (also for a month without a list, a null date), 0.1571 up to 2007-12-31,
// 0.1371 from 2008-01-01.
long double WspolczynnikSkladekPracownika(const QDate& dataWyplaty);

// The coefficient of a month whose contribution bases differ: the employee's
// three contributions over the ZUS income; 0 when that income is not positive.
long double WspolczynnikZeSkladek(sys::Currency przychodZUS, sys::Currency emerytalna,
    sys::Currency rentowa, sys::Currency chorobowa);

// What a month adds to the sum: round2((wynagrodzenie100 - wylaczone) × (1 -
// k)). A month of a year before 1999 adds round2(wynagrodzenie100), without
// the coefficient and without the excluded addition.
sys::Currency SkladnikSredniej(
    int rok, sys::Currency wynagrodzenie100, sys::Currency wylaczone, long double k);

// The worked hours and the norm of one month's calendar for the half-time
// test: every calendar working day adds its hours (TimeOut - TimeIn, hours and
// minutes) to the norm, and to the worked hours when the absence marked on
// it (`rodzaje`, as OznaczNieobecnosci gives them; 0 none) is of a kind that
// counts as work: 0, 3, 11, 20, 21, 23 to 35, 47, 48.
struct GodzinyMiesiaca {
    long double Norma = 0;
    long double Przepracowane = 0;
};
GodzinyMiesiaca PoliczGodzinyMiesiaca(
    const std::vector<DzienKalendarza>& dni, const std::vector<int>& rodzaje);

// The month enters the average unless half of its norm, raised by the
// overtime hours, is more than the hours worked.
bool MiesiacDoSredniej(const GodzinyMiesiaca& godziny, long double nadgodziny);

// The base revalued by an index in percent: wskaznik × podstawa / 100.
sys::Currency ZwaloryzowanaPodstawa(sys::Currency podstawa, sys::Currency wskaznik);
// The kinds whose base is revalued: 18, 19 and 36.
bool PodstawaWaloryzowana(int typDnia);

// The daily rate of an absence of kind `typDnia` from the base: 80 % of a
// thirtieth for 1, 13, 15, 40 to 42; the whole thirtieth for 2, 6, 14, 19, 37,
// 38, 46; the firm's percentage (`definiChorProc`) for 12; 70 % for 16; 75 %
// for 18; 90 % for 36; 60 % for 39; 0 for any other kind.
sys::Currency StawkaDzienna(int typDnia, sys::Currency podstawa, double definiChorProc);

// Calendar days of the part; one less when its first day is unpaid
// (`pierwszyDzienNieplatny`), the working year is after 2002 and the part
// starts in 2003, the only year that rule held.
int DniNieobecnosci(const QDate& od, const QDate& doDnia, bool pierwszyDzienNieplatny, int rok);

// The late sick note: for kinds 13 to 16, a note delivered 8 days or more
// after the illness began (`poczatekChoroby`, DateStart) is reduced on the
// part's days from the 8th day of the illness to the delivery. Without a
// start of the illness lateness cannot be told, and nothing is reduced.
bool PotracenieZaZwolnienie(int typDnia, const QDate& poczatekChoroby, const QDate& dostarczenie);
// The days reduced: from max(od, poczatekChoroby + 7) to min(doDnia,
// dostarczenie), never negative.
int DniPotraceniaZaZwolnienie(
    const QDate& od, const QDate& doDnia, const QDate& poczatekChoroby, const QDate& dostarczenie);
// round2(kwota / dniNieobecnosci × 0.25 × dniPotracenia), not below 0; 0 for a
// part without counted days (a one-day part whose unpaid first day took it).
sys::Currency KwotaPotraceniaZaZwolnienie(
    sys::Currency kwota, int dniNieobecnosci, int dniPotracenia);

// A number of the log: the general conversion (15 significant digits, no
// thousands separator, decimal comma).
QString TekstLiczbyLogu(long double liczba);

// The text log of the sickness-base calculation of one employee and working
// month: the file "r_chor_<yyyy><mm>_<employee>.txt" in the firm folder's
// "RPT" folder, lines in code page 1250 ending CR LF. A file that exists is
// appended to after a line of 35 hyphens. A log that cannot be opened or
// written closes and keeps the reason in Blad(); the calculation goes on.
class LogPodstawyChorobowej {
public:
    // The log's file of (rok, miesiac, pracownik) under the firm folder.
    static QString NazwaPliku(const QString& folderFirmy, int rok, int miesiac, int pracownik);

    // Opens the file of NazwaPliku, creating the folder when it is missing;
    // false with Blad() set when it cannot.
    bool Otworz(const QString& folderFirmy, int rok, int miesiac, int pracownik);
    // Writes a line while the log is open; a failure closes it with Blad() set.
    void Pisz(const QString& linia);
    void Zamknij() { plik_.close(); }
    bool Otwarty() const { return plik_.isOpen(); }
    // Why the log was closed early; empty while nothing failed.
    const QString& Blad() const { return blad_; }

private:
    bool zapisz(const QString& linia);
    QString bladZapisu(const QString& powod) const;
    void porzuc(const QString& blad);

    QFile plik_;
    QString blad_;
};
