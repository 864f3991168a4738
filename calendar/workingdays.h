#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <initializer_list>
#include <map>
#include <vector>

namespace db {
class Session;
namespace engine {
class Statement;
} // namespace engine
} // namespace db

// The working days and hours of a payroll row's month from the employee's
// calendar (f0007Y&D) and absences (F0011Y&D), free of widgets so that the
// editor and a recalculation without a window count alike.

// The row's settlement period: the month narrowed to the hire and
// termination dates; OkresDo is exclusive.
struct OkresRozliczenia {
    QDateTime OkresOd;
    QDateTime OkresDo;
    // Shorter than the month because of the hire or termination date.
    bool NiepelnyMiesiac = false;
};

// The period of (rok, miesiac) for an employee hired on `zatrudnienie` and
// released on `zwolnienie` (null: not released).
OkresRozliczenia WyznaczOkresRozliczenia(
    int rok, int miesiac, const QDate& zatrudnienie, const QDate& zwolnienie);

// Whether one hired on `zatrudnienie` and released on `zwolnienie` (null:
// not set) was employed on no day of (rok, miesiac): hired after its last
// day, or released before its first. His period is then the whole month.
bool MiesiacPozaZatrudnieniem(
    int rok, int miesiac, const QDate& zatrudnienie, const QDate& zwolnienie);

// A calendar day belongs to the period when OkresOd <= TimeIn < OkresDo.
bool tblKalendarzaFilterRecord(const OkresRozliczenia& okres, const QDateTime& timeIn);

// An absence is counted in (rok, miesiac) when its option string (longer
// than 250 characters) marks it not settled ('0'), or settled ('1') in that
// very month.
bool tblWyjatkiFilterRecord(
    const QString& opcje, int miesiacRozlicz, int rokRozliczenia, int rok, int miesiac);

struct DzienKalendarza {
    QDateTime TimeIn;
    QDateTime TimeOut;
    int TypDnia = 0; // 0 working day
};

// The hours of a calendar day: TimeOut less TimeIn, each taken in hours and
// minutes (seconds do not count).
long double godzinyDnia(const DzienKalendarza& dzien);

// The length of a calendar record in days (8 hours = 1/3): TimeOut less
// TimeIn from the dates and the clock times as written, whatever the zone's
// change of time on that day. A monthly rate is prorated by it.
long double DlugoscDnia(const DzienKalendarza& dzien);

// How many times a calendar day lies outside the employment of one hired on
// `zatrudnienie` and released on `zwolnienie` (a null date is not set):
// once before the hire (the hire's own day is inside), once after the
// release; a day both before and after counts twice. A monthly rate of a
// part month is cut by these days.
int PozaZatrudnieniem(
    const DzienKalendarza& dzien, const QDate& zatrudnienie, const QDate& zwolnienie);

// Whether the kind of day or absence `rodzaj` is one of `rodzaje`.
bool jestJednym(int rodzaj, std::initializer_list<int> rodzaje);

// The kinds of absence each day column of the row counts.
inline constexpr std::initializer_list<int> RodzajeUrlopu = {3, 20};
inline constexpr std::initializer_list<int> RodzajeUrlopuBezplatnego = {4, 8};
inline constexpr std::initializer_list<int> RodzajeUsprawiedliwione = {9, 48};
inline constexpr std::initializer_list<int> RodzajeNieusprawiedliwione = {10};
inline constexpr std::initializer_list<int> RodzajeChoroby80 = {1, 13, 16, 18, 36};
inline constexpr std::initializer_list<int> RodzajeChoroby100 = {2, 14, 19};
// Sick pay at the firm's rate, the other benefits and childcare leave.
inline constexpr std::initializer_list<int> RodzajeInnychSwiadczen
    = {5, 6, 12, 15, 17, 22, 37, 38, 39, 40, 41, 42, 46};

// Whether an absence of kind `rodzaj` is a break that the ZUS RSA reports:
// sickness, a benefit or childcare leave, unpaid leave, an unexcused absence.
// Leave, an excused absence and the kinds no day column counts (a business
// trip, paid time off) never go on it.
bool RodzajDoRsa(int rodzaj);

struct Nieobecnosc {
    QDateTime TimeIn;
    QDateTime TimeOut;
    int TypDnia = 0; // the absence's kind
};

// The calendar days read in order; a record that cannot be read stops the
// reading with its message in `blad`, the days before it kept.
struct Kalendarz {
    std::vector<DzienKalendarza> dni;
    QString blad;
};

// The counts of one month's classification.
struct LiczbyDni {
    int DniPracy = 0;
    // Hours of the calendar's working days.
    long double Godziny = 0;
    // Days counted per absence kind (0: no absence).
    std::map<int, int> c;
    // Sick days on calendar working days, by the allowance's percentage.
    int Chorobowe80 = 0;
    int Chorobowe100 = 0;
    int ChoroboweInne = 0;
    // More than 31 days were read: nothing was counted.
    bool Nadmiar = false;

    int suma(std::initializer_list<int> rodzaje) const;
};

// Marks each calendar slot with the kind of absence on its day (0: none), a
// later absence overwriting an earlier one; kind 47 is never placed. An
// absence running past the month ends on the month's last day. `wgDaty`
// places a day on the slot of its date counted from the first calendar day;
// without it, on the slot of its day number.
std::vector<int> OznaczNieobecnosci(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu, bool wgDaty);

// The classification of the calendar's days with their absences.
LiczbyDni PoliczDni(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu);

// Hours of leave (kinds 3, 20, 48) on the calendar's working days.
long double GodzinyUrlopuDni(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu);

// The row's day-count columns and their values from the counts.
struct KolumnaDni {
    const char* pole;
    int (*wartosc)(const LiczbyDni&);
};
extern const std::array<KolumnaDni, 11> KolumnyDni;

// Reads calendars and absences through the tables' employee-and-date
// indexes, with statements the session prepares once.
class CzytnikDniPracy {
public:
    CzytnikDniPracy(db::Session& session, const QString& folder);

    // The employee's calendar days of the period (tblKalendarzaFilterRecord),
    // in order.
    Kalendarz KalendarzOkresu(int pracownik, const OkresRozliczenia& okres);
    // The absences that overlap the month starting `poczatekOkresu` and pass
    // tblWyjatkiFilterRecord for (rok, miesiac), ordered by TimeIn, TimeOut.
    std::vector<Nieobecnosc> NieobecnosciDoRozliczenia(
        int pracownik, const QDate& poczatekOkresu, int rok, int miesiac);
    // The absences lying wholly in [od, doDnia), unfiltered.
    std::vector<Nieobecnosc> NieobecnosciWOkresie(
        int pracownik, const QDate& od, const QDate& doDnia);

private:
    // The session's statement of `sql` on the folder, reset, with the
    // employee and the two bounds of its period bound.
    db::engine::Statement& zapytanie(
        const QString& sql, int pracownik, const QVariant& od, const QVariant& doChwili);
    db::Session& session_;
    QString folder_;
};
