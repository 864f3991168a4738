/*
 * Works out the working days, hours and absence days of a payroll month. CzytnikDniPracy reads the
 * employee's calendar rows for a period and the absences; OznaczNieobecnosci lays the absence
 * kinds over those rows, and PoliczDni and GodzinyUrlopuDni count from the result. The period
 * comes from WyznaczOkresRozliczenia and is half-open, its end being the midnight after the last
 * day. KolumnyDni finally maps the counts to named columns.
 */
#include "calendar/workingdays.h"

#include "platform/db/columnvalue.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/sys/days.h"
#include "platform/sys/error.h"

#include <algorithm>
#include <exception>

namespace {

// The time of day in hours, with seconds ignored: 7:30 gives 7.5.
long double godzina(const QDateTime& chwila)
{
    const QTime czas = chwila.time();
    return czas.hour() + czas.minute() / 60.0L;
}

// Kinds that count only on a calendar working day: leave, unpaid leave and
// absences excused or not.
constexpr std::initializer_list<int> TylkoDniRobocze = {3, 4, 8, 9, 10, 20, 48};
// Settled sickness: counted elsewhere, never here.
constexpr int ChorobaRozliczona = 21;
// An absence kind never placed on the days.
constexpr int NiePrzypisywana = 47;

} // namespace

// The month narrowed to the employment, as [OkresOd, OkresDo). Hired on 12 June and released on 20
// June, June becomes 12 June 00:00 to 21 June 00:00 with NiepelnyMiesiac set. An invalid date sets
// no limit.
OkresRozliczenia WyznaczOkresRozliczenia(
    int rok, int miesiac, const QDate& zatrudnienie, const QDate& zwolnienie)
{
    OkresRozliczenia okres;
    const QDate poczatek(rok, miesiac, 1);
    okres.OkresOd = sys::localDateTime(poczatek);
    okres.OkresDo = sys::localDateTime(poczatek.addMonths(1));
    const QDateTime zatrudniony = sys::localDateTime(zatrudnienie);
    // A hire on the first of the month leaves the month full. A hire on the first of the next
    // month makes the period empty; a later one changes nothing here, and MiesiacPozaZatrudnieniem
    // is what recognises such a month.
    if (zatrudnienie.isValid() && zatrudniony > okres.OkresOd && zatrudniony <= okres.OkresDo) {
        okres.OkresOd = zatrudniony;
        okres.NiepelnyMiesiac = true;
    }
    if (zwolnienie.isValid()) {
        const QDateTime zwolniony = sys::localDateTime(zwolnienie);
        const QDateTime dzienPo = sys::localDateTime(zwolnienie.addDays(1));
        // The release day still belongs to the period, so a release on the last day of the month
        // leaves it full. The comparison uses OkresOd as already moved by the hire date, so the
        // hire has to be applied first.
        if (dzienPo < okres.OkresDo && zwolniony >= okres.OkresOd) {
            okres.OkresDo = dzienPo;
            okres.NiepelnyMiesiac = true;
        }
    }
    return okres;
}

// True when no day of the month falls within the employment: for June, a hire from 1 July on or a
// release up to 31 May. A release on 1 June still leaves one day, so it gives false.
bool MiesiacPozaZatrudnieniem(
    int rok, int miesiac, const QDate& zatrudnienie, const QDate& zwolnienie)
{
    const QDate poczatek(rok, miesiac, 1);
    return (zatrudnienie.isValid() && zatrudnienie >= poczatek.addMonths(1))
        || (zwolnienie.isValid() && zwolnienie < poczatek);
}

bool tblKalendarzaFilterRecord(const OkresRozliczenia& okres, const QDateTime& timeIn)
{
    return okres.OkresOd <= timeIn && timeIn < okres.OkresDo;
}

// Decides by the first character of the options whether an absence enters the month rok/miesiac:
// '0' is always taken, '1' only when its settlement month and year are this month, and anything
// else is refused. Options of 250 characters or fewer are refused before that, which also keeps
// at(0) off an empty string.
bool tblWyjatkiFilterRecord(
    const QString& opcje, int miesiacRozlicz, int rokRozliczenia, int rok, int miesiac)
{
    if (opcje.size() <= 250)
        return false;
    if (opcje.at(0) == QLatin1Char('0'))
        return true;
    return opcje.at(0) == QLatin1Char('1') && miesiacRozlicz == miesiac && rokRozliczenia == rok;
}

long double godzinyDnia(const DzienKalendarza& dzien)
{
    return godzina(dzien.TimeOut) - godzina(dzien.TimeIn);
}

// The length as a fraction of a day, dates included: 22:00 to 6:00 the next day is 1 - 16/24, a
// third of a day.
long double DlugoscDnia(const DzienKalendarza& dzien)
{
    constexpr long double milisekundyDnia = 86400000.0L;
    return static_cast<long double>(dzien.TimeIn.date().daysTo(dzien.TimeOut.date()))
        + static_cast<long double>(dzien.TimeIn.time().msecsTo(dzien.TimeOut.time()))
        / milisekundyDnia;
}

// The hire day and the release day count as employed and give 0. The result is 2 for a day lying
// after the release and before a later hire.
int PozaZatrudnieniem(
    const DzienKalendarza& dzien, const QDate& zatrudnienie, const QDate& zwolnienie)
{
    const QDate data = dzien.TimeIn.date();
    return int(zatrudnienie.isValid() && data < zatrudnienie)
        + int(zwolnienie.isValid() && zwolnienie < data);
}

bool jestJednym(int rodzaj, std::initializer_list<int> rodzaje)
{
    return std::find(rodzaje.begin(), rodzaje.end(), rodzaj) != rodzaje.end();
}

bool RodzajDoRsa(int rodzaj)
{
    // Leave and excused absences are not among these lists, so a kind found only there gives
    // false.
    for (const std::initializer_list<int> rodzaje : {RodzajeChoroby80, RodzajeChoroby100,
             RodzajeInnychSwiadczen, RodzajeUrlopuBezplatnego, RodzajeNieusprawiedliwione})
        if (jestJednym(rodzaj, rodzaje))
            return true;
    return false;
}

int LiczbyDni::suma(std::initializer_list<int> rodzaje) const
{
    int wynik = 0;
    for (int rodzaj : rodzaje) {
        const auto it = c.find(rodzaj);
        // A kind that never occurred has no entry and adds nothing.
        if (it != c.end())
            wynik += it->second;
    }
    return wynik;
}

// Returns one absence kind per calendar row, 0 where there is none. Rows are addressed by
// position, so dni must hold consecutive days. With wgDaty, rows starting on 12 June and
// poczatekOkresu 1 June, the shift is 11 and an absence of 14-15 June marks slots 3 and 4, the
// rows of those dates. Without it the slots would be 14 and 15, counted from the first row. Where
// absences overlap, the later one in the list wins.
std::vector<int> OznaczNieobecnosci(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu, bool wgDaty)
{
    const qint64 n = static_cast<qint64>(dni.size());
    std::vector<int> rodzaje(dni.size(), 0);
    if (dni.empty())
        return rodzaje;
    // The last day of the month, which holds because poczatekOkresu is expected to be its first
    // day.
    const QDate ostatni = poczatekOkresu.addMonths(1).addDays(-1);
    // The slot of day number v is v shifted by the calendar's first day, so
    // that a month read from a hire date marks the days of their dates.
    const qint64 przesuniecie = wgDaty ? poczatekOkresu.daysTo(dni.front().TimeIn.date()) : 0;
    for (const Nieobecnosc& w : nieobecnosci) {
        if (w.TypDnia == NiePrzypisywana)
            continue;
        const QDate od = std::max(w.TimeIn.date(), poczatekOkresu);
        // An absence running past the month is counted up to its last day.
        const QDate doDnia = std::min(w.TimeOut.date(), ostatni);
        const qint64 pierwszy = poczatekOkresu.daysTo(od) + 1 - przesuniecie;
        const qint64 ostatniSlot = poczatekOkresu.daysTo(doDnia) + 1 - przesuniecie;
        // Slots are numbered from 1. The bounds cut off days before the first row or past the
        // last, and an absence wholly outside gives an empty loop.
        for (qint64 slot = std::max<qint64>(pierwszy, 1); slot <= std::min(ostatniSlot, n); ++slot)
            rodzaje[static_cast<size_t>(slot - 1)] = w.TypDnia;
    }
    return rodzaje;
}

LiczbyDni PoliczDni(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu)
{
    LiczbyDni wynik;
    // A month has at most 31 days, so more rows set Nadmiar and leave all counts at zero.
    if (dni.size() >= 32) {
        wynik.Nadmiar = true;
        return wynik;
    }
    const std::vector<int> rodzaje = OznaczNieobecnosci(dni, nieobecnosci, poczatekOkresu, true);
    for (size_t i = 0; i < dni.size(); ++i) {
        const DzienKalendarza& dzien = dni[i];
        const bool roboczy = dzien.TypDnia == 0;
        // Working days and hours follow the calendar alone; an absence does not reduce them.
        if (roboczy) {
            ++wynik.DniPracy;
            wynik.Godziny += godzinyDnia(dzien);
        }
        const int a = rodzaje[i];
        if (a == ChorobaRozliczona || (!roboczy && jestJednym(a, TylkoDniRobocze)))
            continue;
        // Sickness is counted here on days off too, while the kinds in TylkoDniRobocze were
        // skipped above on such days. Days without an absence gather under kind 0.
        ++wynik.c[a];
        if (!roboczy)
            continue;
        // These counters cover working days only. An absence of a kind in RodzajeChoroby80 from
        // Friday to Monday, with the weekend off, adds 4 to its kind in c but 2 to Chorobowe80.
        if (jestJednym(a, RodzajeChoroby80))
            ++wynik.Chorobowe80;
        else if (jestJednym(a, RodzajeChoroby100))
            ++wynik.Chorobowe100;
        else if (jestJednym(a, RodzajeInnychSwiadczen))
            ++wynik.ChoroboweInne;
    }
    return wynik;
}

// Sums the hours of working days marked with kind 3, 20 or 48. The marking goes by position, so it
// matches the dates when dni begins at poczatekOkresu.
long double GodzinyUrlopuDni(const std::vector<DzienKalendarza>& dni,
    const std::vector<Nieobecnosc>& nieobecnosci, const QDate& poczatekOkresu)
{
    const std::vector<int> rodzaje = OznaczNieobecnosci(dni, nieobecnosci, poczatekOkresu, false);
    long double godziny = 0;
    for (size_t i = 0; i < dni.size(); ++i)
        if (dni[i].TypDnia == 0 && jestJednym(rodzaje[i], {3, 20, 48}))
            godziny += godzinyDnia(dni[i]);
    return godziny;
}

// The columns with "Pelne" sum a group's kinds over all counted days; those with "Prac" take the
// counters kept for working days.
const std::array<KolumnaDni, 11> KolumnyDni{{
    {"DniUrlopu", [](const LiczbyDni& l) { return l.suma(RodzajeUrlopu); }},
    {"DniUrlopuNiedyspozycja", [](const LiczbyDni& l) { return l.suma({20}); }},
    {"DniUrlopuBezp", [](const LiczbyDni& l) { return l.suma(RodzajeUrlopuBezplatnego); }},
    {"DniNieobUsp", [](const LiczbyDni& l) { return l.suma(RodzajeUsprawiedliwione); }},
    {"DniNieobNieusp", [](const LiczbyDni& l) { return l.suma(RodzajeNieusprawiedliwione); }},
    {"DniChorobyPelne80", [](const LiczbyDni& l) { return l.suma(RodzajeChoroby80); }},
    {"DniChorobyPrac80", [](const LiczbyDni& l) { return l.Chorobowe80; }},
    {"DniChorobyPelne100", [](const LiczbyDni& l) { return l.suma(RodzajeChoroby100); }},
    {"DniChorobyPrac100", [](const LiczbyDni& l) { return l.Chorobowe100; }},
    {"DefiniChorDniPelne", [](const LiczbyDni& l) { return l.suma(RodzajeInnychSwiadczen); }},
    {"DefiniChorDniPrac", [](const LiczbyDni& l) { return l.ChoroboweInne; }},
}};

CzytnikDniPracy::CzytnikDniPracy(db::Session& session, const QString& folder)
    : session_(session)
    , folder_(folder)
{
}

// Binds the employee as parameter 1 and the two bounds as 2 and 3, in the order of the
// placeholders and not necessarily from, to: NieobecnosciDoRozliczenia passes the end of the month
// first. The cached statement may have been used before, hence the reset ahead of binding.
db::engine::Statement& CzytnikDniPracy::zapytanie(
    const QString& sql, int pracownik, const QVariant& od, const QVariant& doChwili)
{
    db::engine::Statement& select = session_.cachedStatement(session_.resolveSql(sql, folder_));
    select.reset();
    select.bindInteger(1, pracownik);
    db::bindValue(select, 2, od);
    db::bindValue(select, 3, doChwili);
    return select;
}

Kalendarz CzytnikDniPracy::KalendarzOkresu(int pracownik, const OkresRozliczenia& okres)
{
    // The payroll row keeps what it read while the calendar table stands;
    // the days are read straight into their records, in the storage form of
    // the columns' declared types.
    Kalendarz wynik;
    try {
        db::engine::Statement& select
            = zapytanie(QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"f0007Y&D\" WHERE "
                                       "IDPracownika = ? AND TimeIn >= ? AND TimeIn < ? ORDER BY "
                                       "IDPracownika, TimeIn"),
                pracownik, okres.OkresOd, okres.OkresDo);
        // Resets the cached statement on every way out of the block, including the break and an
        // exception.
        const db::StatementReset reset(select);
        const std::vector<db::FieldDef> kolumny = db::resultColumns(select, false);
        while (select.step()) {
            DzienKalendarza dzien{db::readColumn(select, 0, kolumny[0].type).toDateTime(),
                db::readColumn(select, 1, kolumny[1].type).toDateTime(),
                db::readColumn(select, 2, kolumny[2].type).toInt()};
            // The days before a broken one stay, as the calendar read so far.
            if (!dzien.TimeIn.isValid() || !dzien.TimeOut.isValid()) {
                wynik.blad = QStringLiteral("Nieprawidłowa data dnia kalendarza.");
                break;
            }
            // Applies the bounds of the query once more, to the converted date and time.
            if (tblKalendarzaFilterRecord(okres, dzien.TimeIn))
                wynik.dni.push_back(std::move(dzien));
        }
    } catch (const std::exception& e) {
        // A read that failed gives no day.
        wynik.dni.clear();
        // A failure is reported through blad instead of being thrown, so the caller has to look
        // there before using the days.
        const auto* blad = dynamic_cast<const sys::Error*>(&e);
        wynik.blad = blad ? blad->message() : QString::fromLocal8Bit(e.what());
    }
    return wynik;
}

// Reads absences that start before the next month and end on or after poczatekOkresu, then keeps
// those the options admit to rok/miesiac. One marked for settlement in this month but lying wholly
// in another is not read.
std::vector<Nieobecnosc> CzytnikDniPracy::NieobecnosciDoRozliczenia(
    int pracownik, const QDate& poczatekOkresu, int rok, int miesiac)
{
    // Only absences overlapping the month can mark its days, so the index
    // reads just those.
    db::engine::Statement& select = zapytanie(
        QStringLiteral("SELECT TimeIn, TimeOut, TypDnia, OpcjeNieObecnosci, MiesiacRozLicz, "
                       "RokRozliczenia FROM \"F0011Y&D\" WHERE IDPracownika = ? AND TimeIn < ? "
                       "AND TimeOut >= ? ORDER BY IDPracownika, TimeIn, TimeOut"),
        pracownik, poczatekOkresu.addMonths(1), poczatekOkresu);
    std::vector<Nieobecnosc> wynik;
    while (select.step()) {
        if (!tblWyjatkiFilterRecord(select.columnText(3), static_cast<int>(select.columnInteger(4)),
                static_cast<int>(select.columnInteger(5)), rok, miesiac))
            continue;
        // Rows arrive ordered by start, so in OznaczNieobecnosci the absence that starts later
        // takes the shared days.
        wynik.push_back({db::readColumn(select, 0, db::FieldType::DateTime).toDateTime(),
            db::readColumn(select, 1, db::FieldType::DateTime).toDateTime(),
            static_cast<int>(select.columnInteger(2))});
    }
    select.reset();
    return wynik;
}

// Takes absences lying wholly in [od, doDnia), whatever their options. For 1 June and 1 July, one
// of 28 June to 2 July is left out.
std::vector<Nieobecnosc> CzytnikDniPracy::NieobecnosciWOkresie(
    int pracownik, const QDate& od, const QDate& doDnia)
{
    db::engine::Statement& select = zapytanie(
        QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"F0011Y&D\" WHERE IDPracownika = ? "
                       "AND TimeIn >= ? AND TimeOut < ? ORDER BY IDPracownika, TimeIn, TimeOut"),
        pracownik, od, doDnia);
    std::vector<Nieobecnosc> wynik;
    while (select.step())
        wynik.push_back({db::readColumn(select, 0, db::FieldType::DateTime).toDateTime(),
            db::readColumn(select, 1, db::FieldType::DateTime).toDateTime(),
            static_cast<int>(select.columnInteger(2))});
    // The statement stays in the session's cache, so its reading is ended here.
    select.reset();
    return wynik;
}
