#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

struct Blad;
class RaportBledow;

// The arithmetic of a payroll row's social-insurance contributions and
// income-tax advance, without the row: rates in percent, amounts in złoty,
// extended precision until a result is rounded.

// An amount to the grosz: RoundToDecimals(2, kwota).
long double Grosze(long double kwota);

// The current firm's tax type (PodatkiTyp): 1 rounds taxable incomes to
// whole złoty. 0 without a current firm.
int PodatkiTypFirmy();

// round2(podstawa × stopa / 100): a contribution (or a tax) at a percentage.
long double Skladka(long double podstawa, double stopa);

// The pension and disability bases of the basic list with the first
// additional list's part in it.
struct PodstawyEmerytalne {
    long double PrzychodZUSEmer = 0;
    long double PrzychodZUSEmerDodatk = 0;
};

// The yearly cap `kwota30Ub` of the pension and disability base, of which
// `narasEmerZus` was reached before this row. Below the cap the bases are
// returned as they are. Above it the additional list's part keeps what the
// cap leaves of it (0 to `dodatSumaAllPierw`), and the whole base becomes
// the rest of the cap rounded to the grosz (0 or more, not above
// `przychodZUS`).
PodstawyEmerytalne OgraniczPodstawyEmerytalne(long double przychodZUS, PodstawyEmerytalne podstawy,
    long double narasEmerZus, long double kwota30Ub, long double dodatSumaAllPierw);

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

// How one list pays out its net: whether its transfer is locked, whether the
// whole net goes by transfer, whether a negative amount is raised to 0, and
// the report lines of a negative transfer and of negative cash. The basic
// list raises a negative amount only when the firm asks for it ("Zeruj,
// jeśli ujemna"); the benefit list and the additional list always do.
struct PlatnoscListy {
    bool PrzelewZablokowany;
    bool CalyPrzelewem;
    bool ZerujUjemne;
    const Blad& UjemnyPrzelew;
    const Blad& UjemnaGotowka;
};

struct WyplataListy {
    long double Przelew = 0;
    long double Gotowka = 0;
};

// A list's net paid out. A locked transfer stays `przelew`, the list's
// transfer as it stands; otherwise the transfer is the whole net or
// nothing, a negative net being raised to 0 (and reported) first. The cash
// is the rest, raised to 0 (and reported) when negative.
WyplataListy RozdzielWyplate(
    long double netto, long double przelew, const PlatnoscListy& lista, RaportBledow& raport);
