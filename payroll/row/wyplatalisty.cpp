#include "payroll/row/wyplatalisty.h"

#include "payroll/row/raportbledow.h"

WyplataListy RozdzielWyplate(
    long double netto, long double przelew, const PlatnoscListy& lista, RaportBledow& raport)
{
    WyplataListy wyplata{przelew, 0};
    if (!lista.PrzelewZablokowany) {
        if (lista.ZerujUjemne && netto < 0) {
            raport.AddBladFmt(lista.UjemnyPrzelew, {static_cast<double>(netto)});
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
