/*
 * Builds the six-month window of a sick pay worksheet and turns the active months' amounts into an
 * average, daily rates and the pay due.
 */
#include "payroll/row/sickpayworksheet.h"

#include "common/globvar.h"
#include "common/rounding.h"

std::array<MiesiacOkna, 6> OknoMiesiecy(int odMiesiac, int odRok, int rokRoboczy)
{
    std::array<MiesiacOkna, 6> okno;
    const bool jest = odMiesiac >= 1 && odMiesiac <= 12;
    for (int i = 0; i < 6; ++i) {
        MiesiacOkna& m = okno[size_t(i)];
        if (jest) {
            // Counting months from 0 lets the division carry the year: from month 11 of 2023, i =
            // 2 gives 12, so month 1 of 2024.
            const int numer = odMiesiac - 1 + i;
            m.miesiac = numer % 12 + 1;
            m.rok = odRok + numer / 12;
            m.wczesniejszyRok = m.rok < rokRoboczy;
        } else {
            m.miesiac = i + 1;
        }
        m.etykieta = MonthNamesUpper[m.miesiac];
    }
    return okno;
}

void ArkuszChorobowego::Przelicz()
{
    bool zaznaczony = false;
    for (bool a : Aktywne)
        zaznaczony = zaznaczony || a;
    // With no month chosen, those with a non-zero amount are chosen; an existing choice is kept.
    if (!zaznaczony)
        for (int i = 0; i < Miesiecy; ++i)
            Aktywne[size_t(i)] = Miesiac[size_t(i)] != sys::Currency();
    sys::Currency suma;
    int liczba = 0;
    for (int i = 0; i < Miesiecy; ++i)
        if (Aktywne[size_t(i)]) {
            suma += Miesiac[size_t(i)];
            ++liczba;
        }
    const auto zaokraglij
        = [](double x) { return sys::Currency::fromLongDouble(RoundToDecimals(2, x)); };
    Srednia = liczba > 0 ? zaokraglij(suma.toDouble() / liczba) : suma;
    // Both rates start from the rounded average: 3000 gives 100 and 80.
    Stawka100 = zaokraglij(Srednia.toDouble() / 30);
    Stawka80 = zaokraglij(Srednia.toDouble() * 0.8 / 30);
    Chorobowe = Stawka80 * DniChor80 + Stawka100 * DniChor100;
}
