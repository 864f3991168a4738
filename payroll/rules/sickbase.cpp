/*
 * Computes the sickness-benefit base step by step and logs the run as text. For each month,
 * PoliczGodzinyMiesiaca feeds MiesiacDoSredniej, and SkladnikSredniej takes a coefficient such as
 * the two Wspolczynnik functions return. StawkaDzienna turns a base into a daily rate, and the day
 * counts feed the reduction for a late sick note. These functions keep no state; only
 * LogPodstawyChorobowej does, and its failures end in Blad() instead of stopping the calculation.
 */
#include "payroll/rules/sickbase.h"

#include "common/rounding.h"
#include "platform/sys/codepage.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QDir>
#include <algorithm>

namespace {

sys::Currency round2(long double kwota)
{
    return sys::Currency::fromLongDouble(RoundToDecimals(2, static_cast<double>(kwota)));
}

bool dzienPrzepracowany(int rodzaj)
{
    return jestJednym(rodzaj, {0, 3, 11, 20, 21, 47, 48}) || (rodzaj >= 23 && rodzaj <= 35);
}

} // namespace

int DomyslnaLiczbaMiesiecySredniej(const QDate& poczatekNieobecnosci)
{
    // A null date compares as earlier than a valid one and gives 6.
    return poczatekNieobecnosci < QDate(2005, 2, 8) ? 6 : 12;
}

long double WspolczynnikSkladekPracownika(const QDate& dataWyplaty)
{
    if (!dataWyplaty.isValid() || dataWyplaty < QDate(2007, 7, 1))
        return 0.1871L;
    if (dataWyplaty < QDate(2008, 1, 1))
        return 0.1571L;
    return 0.1371L;
}

long double WspolczynnikZeSkladek(sys::Currency przychodZUS, sys::Currency emerytalna,
    sys::Currency rentowa, sys::Currency chorobowa)
{
    // Keeps a zero income out of the division and a negative one from giving a negative
    // coefficient.
    if (przychodZUS <= sys::Currency())
        return 0;
    return (emerytalna + rentowa + chorobowa).toLongDouble() / przychodZUS.toLongDouble();
}

// For 3000 with 200 excluded and k = 0.1371, the month adds 2800 × 0.8629 = 2416.12.
sys::Currency SkladnikSredniej(
    int rok, sys::Currency wynagrodzenie100, sys::Currency wylaczone, long double k)
{
    if (rok < 1999)
        return round2(wynagrodzenie100.toLongDouble());
    return round2((wynagrodzenie100 - wylaczone).toLongDouble() * (1 - k));
}

GodzinyMiesiaca PoliczGodzinyMiesiaca(
    const std::vector<DzienKalendarza>& dni, const std::vector<int>& rodzaje)
{
    GodzinyMiesiaca wynik;
    for (size_t i = 0; i < dni.size(); ++i) {
        if (dni[i].TypDnia != 0)
            continue;
        const long double godziny = godzinyDnia(dni[i]);
        wynik.Norma += godziny;
        // `rodzaje` runs parallel to `dni` by index; a day past its end is taken as kind 0, a
        // worked day.
        if (dzienPrzepracowany(i < rodzaje.size() ? rodzaje[i] : 0))
            wynik.Przepracowane += godziny;
    }
    return wynik;
}

// Overtime must be in the unit of the norm. A norm of 168 with 8 overtime needs 88 worked; exactly
// 88 is enough.
bool MiesiacDoSredniej(const GodzinyMiesiaca& godziny, long double nadgodziny)
{
    return !((godziny.Norma + nadgodziny) / 2 > godziny.Przepracowane);
}

// The result keeps four decimals and is not rounded to the grosz: 1000 at an index of 104.5 gives
// 1045.
sys::Currency ZwaloryzowanaPodstawa(sys::Currency podstawa, sys::Currency wskaznik)
{
    return sys::Currency::fromLongDouble(wskaznik.toLongDouble() * podstawa.toLongDouble() / 100);
}

bool PodstawaWaloryzowana(int typDnia)
{
    return jestJednym(typDnia, {18, 19, 36});
}

sys::Currency StawkaDzienna(int typDnia, sys::Currency podstawa, double definiChorProc)
{
    long double czesc = 0;
    if (jestJednym(typDnia, {1, 13, 15, 40, 41, 42}))
        czesc = 0.8L;
    else if (jestJednym(typDnia, {2, 6, 14, 19, 37, 38, 46}))
        czesc = 1;
    else if (typDnia == 12)
        czesc = definiChorProc / 100.0L;
    else if (typDnia == 16)
        czesc = 0.7L;
    else if (typDnia == 18)
        czesc = 0.75L;
    else if (typDnia == 36)
        czesc = 0.9L;
    else if (typDnia == 39)
        czesc = 0.6L;
    // Rounded once, to four decimals and not to the grosz: a base of 2500 for kind 1 gives
    // 66.6667.
    return sys::Currency::fromLongDouble(podstawa.toLongDouble() * czesc / 30);
}

int DniNieobecnosci(const QDate& od, const QDate& doDnia, bool pierwszyDzienNieplatny, int rok)
{
    // Both ends count, so 1 to 10 March is 10 days. A one-day part can drop to 0 below, which
    // KwotaPotraceniaZaZwolnienie checks before dividing.
    int dni = static_cast<int>(od.daysTo(doDnia)) + 1;
    if (pierwszyDzienNieplatny && rok > 2002 && od.year() == 2003)
        --dni;
    return dni;
}

// An illness from 1 March with a note delivered on 9 March is late; delivery on 8 March is not.
bool PotracenieZaZwolnienie(int typDnia, const QDate& poczatekChoroby, const QDate& dostarczenie)
{
    return typDnia >= 13 && typDnia <= 16 && poczatekChoroby.isValid() && dostarczenie.isValid()
        && poczatekChoroby.daysTo(dostarczenie) >= 8;
}

// Illness from 1 March, delivery on 10 March and a part of the whole month leave 8 to 10 March, 3
// days. The dates must be valid, and PotracenieZaZwolnienie tests the two of the illness. A part
// wholly outside the range gives 0.
int DniPotraceniaZaZwolnienie(
    const QDate& od, const QDate& doDnia, const QDate& poczatekChoroby, const QDate& dostarczenie)
{
    const QDate pierwszy = std::max(od, poczatekChoroby.addDays(7));
    const QDate ostatni = std::min(doDnia, dostarczenie);
    return std::max(static_cast<int>(pierwszy.daysTo(ostatni)) + 1, 0);
}

// An amount of 1000 for 10 days, with 3 days reduced, loses 75.
sys::Currency KwotaPotraceniaZaZwolnienie(
    sys::Currency kwota, int dniNieobecnosci, int dniPotracenia)
{
    if (dniNieobecnosci <= 0)
        return {};
    const sys::Currency potracenie
        = round2(kwota.toLongDouble() / dniNieobecnosci * 0.25L * dniPotracenia);
    return std::max(potracenie, sys::Currency());
}

QString TekstLiczbyLogu(long double liczba)
{
    return sys::floatToStr(static_cast<double>(liczba));
}

// ---- the log ----

QString LogPodstawyChorobowej::NazwaPliku(
    const QString& folderFirmy, int rok, int miesiac, int pracownik)
{
    return QDir(QDir(folderFirmy).filePath(QStringLiteral("RPT")))
        .filePath(QStringLiteral("r_chor_%1%2_%3.txt")
                      .arg(rok, 4, 10, QLatin1Char('0'))
                      .arg(miesiac, 2, 10, QLatin1Char('0'))
                      .arg(pracownik));
}

bool LogPodstawyChorobowej::Otworz(const QString& folderFirmy, int rok, int miesiac, int pracownik)
{
    const QString nazwa = NazwaPliku(folderFirmy, rok, miesiac, pracownik);
    const QString folder = QFileInfo(nazwa).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        porzuc(QStringLiteral("Katalog \"%1\" nie istnieje, nie udało się go utworzyć")
                   .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // Must be asked before the opening, which creates a missing file and would make each log look
    // continued.
    const bool istnial = QFileInfo::exists(nazwa);
    plik_.setFileName(nazwa);
    if (!plik_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        porzuc(bladZapisu(QString()));
        return false;
    }
    // Several runs for one employee and month share the file.
    if (istnial && !zapisz(QString(35, QLatin1Char('-'))))
        return false;
    return true;
}

// Once the log is closed, lines are dropped silently, so a caller need not test Otwarty() first.
void LogPodstawyChorobowej::Pisz(const QString& linia)
{
    if (plik_.isOpen())
        zapisz(linia);
}

bool LogPodstawyChorobowej::zapisz(const QString& linia)
{
    try {
        const QByteArray bajty
            = sys::encode(linia, sys::CodePage::Windows1250) + QByteArrayLiteral("\r\n");
        // The flush brings a write error out at this line rather than at closing, and leaves each
        // finished line handed to the system.
        if (plik_.write(bajty) == bajty.size() && plik_.flush())
            return true;
        porzuc(bladZapisu(QString()));
    } catch (const sys::Error& e) {
        // An encoding error ends here as a message in Blad(), so it does not break off the
        // calculation.
        porzuc(bladZapisu(e.message()));
    }
    return false;
}

// Takes the path from `plik_`, so it is of use only after setFileName; a missing folder therefore
// gets its own text in Otworz.
QString LogPodstawyChorobowej::bladZapisu(const QString& powod) const
{
    QString tekst = QStringLiteral(
        "Nie udało się zapisać przebiegu wyliczenia podstawy chorobowej do pliku \"%1\".")
                        .arg(QDir::toNativeSeparators(plik_.fileName()));
    if (!powod.isEmpty())
        tekst += QLatin1Char(' ') + powod;
    return tekst;
}

// Closing the file is what turns later Pisz calls into no-ops.
void LogPodstawyChorobowej::porzuc(const QString& blad)
{
    blad_ = blad;
    if (plik_.isOpen())
        plik_.close();
}
