/*
 * Holds the calculations for contributions, fund exemptions, tax and payout of a payroll row, each
 * as a separate function that works on the values passed in. The current firm's tax type is the
 * one value read from global state, and negative payouts are the one thing reported outwards.
 * Intermediate amounts stay in extended precision and are narrowed to double only for rounding or
 * reporting.
 */
#include "payroll/zustax.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "payroll/raportbledow.h"

#include <algorithm>

long double Grosze(long double kwota)
{
    return RoundToDecimals(2, static_cast<double>(kwota));
}

int PodatkiTypFirmy()
{
    return CurrentFirm ? CurrentFirm->PodatkiTyp : 0;
}

long double Skladka(long double podstawa, double stopa)
{
    return Grosze(podstawa * stopa / 100);
}

PodstawyEmerytalne OgraniczPodstawyEmerytalne(long double przychodZUS, PodstawyEmerytalne podstawy,
    long double narasEmerZus, long double kwota30Ub, long double dodatSumaAllPierw)
{
    if (podstawy.PrzychodZUSEmer + narasEmerZus <= kwota30Ub)
        return podstawy;
    long double& dodatk = podstawy.PrzychodZUSEmerDodatk;
    if (dodatk + narasEmerZus > kwota30Ub) {
        // Equals kwota30Ub - narasEmerZus. With a cap of 142950, 140000 already reached and a part
        // of 3000, the sum 143000 is over by 50 and 2950 remains. Once the cap was passed earlier
        // the result is negative and becomes 0.
        dodatk -= dodatk + narasEmerZus - kwota30Ub;
        dodatk = std::max(dodatk, 0.0L);
        dodatk = std::min(dodatk, dodatSumaAllPierw);
    }
    long double& emer = podstawy.PrzychodZUSEmer;
    emer = RoundAmount(0, static_cast<double>(emer - (emer + narasEmerZus - kwota30Ub)));
    emer = std::max(emer, 0.0L);
    if (przychodZUS < emer)
        emer = przychodZUS;
    return podstawy;
}

bool ZwolnionyZFPWiek(const QDate& dataWyplaty, const QDate& dataUrodzenia, bool plec)
{
    if (!dataWyplaty.isValid() || !dataUrodzenia.isValid() || dataWyplaty < QDate(2009, 7, 1))
        return false;
    const QDate pierwszy(dataWyplaty.year(), dataWyplaty.month(), 1);
    // Turns the age in days into a date whose year can be compared. Born 1960-01-01 and paid in
    // January 2015 gives 20090 days, which is 1955-01-01 and just qualifies; born a day later
    // gives 1954-12-31 and does not.
    const QDate liczba = QDate(1899, 12, 30).addDays(dataUrodzenia.daysTo(pierwszy) + 1);
    return liczba.year() >= (plec ? 1960 : 1955);
}

bool ZwolnionyZFP12Miesiecy(
    const QString& opcjePerson, int rok, int miesiac, const QDate& dataZatrudnienia)
{
    // The length test must come first, since at(31) needs a string of at least 32 characters.
    if (opcjePerson.size() <= 31 || opcjePerson.at(31) != QLatin1Char('1')
        || !dataZatrudnienia.isValid())
        return false;
    return rok == dataZatrudnienia.year()
        || (rok == dataZatrudnienia.year() + 1 && miesiac < dataZatrudnienia.month());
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

long double PodatekPoUldze(long double dochod, double stopa, long double ulga)
{
    return std::max(dochod * stopa / 100 - ulga, 0.0L);
}

WyplataListy RozdzielWyplate(
    long double netto, long double przelew, const PlatnoscListy& lista, RaportBledow& raport)
{
    WyplataListy wyplata{przelew, 0};
    if (!lista.PrzelewZablokowany) {
        if (lista.ZerujUjemne && netto < 0) {
            raport.AddBladFmt(lista.UjemnyPrzelew, {static_cast<double>(netto)});
            // Raising the net itself, not just the transfer, also makes the cash 0, so the same
            // shortfall is not reported twice.
            netto = 0;
        }
        wyplata.Przelew = lista.CalyPrzelewem ? netto : 0.0L;
    }
    // The transfer as computed, not as stored: a whole net by transfer
    // leaves exactly nothing, where the stored amount rounded to four
    // decimals could leave a hair below zero.
    wyplata.Gotowka = netto - wyplata.Przelew;
    if (lista.ZerujUjemne && wyplata.Gotowka < 0) {
        raport.AddBladFmt(lista.UjemnaGotowka, {static_cast<double>(wyplata.Gotowka)});
        wyplata.Gotowka = 0;
    }
    return wyplata;
}
