#pragma once

struct Blad;
class RaportBledow;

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
