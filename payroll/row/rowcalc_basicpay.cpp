#include "payroll/row/payrollrowcalc.h"
#include "payroll/rules/basicpay.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/days.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <cmath>
#include <cstring>

// The monthly and hourly rates by the row's algorithm, the proration of a
// monthly rate, overtime, the basic pay and the gross sums. A rate step that
// meets an arithmetic error (an amount out of range) hands an error message
// to whoever runs the calculation and the chain goes on; the other problems
// are entries of the report.

// ---- the monthly rate of the period ----

sys::Currency PayrollRowCalc::CalcRyczaltOkresu()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    PoczatekOkresu = QDate(A_Rok, A_Miesiac, 1);
    KoniecOkresu = PoczatekOkresu.addMonths(1);

    ustawPracownika();
    QDate zatrudnienie;
    QDate zwolnienie;
    long double ryczaltKarty = 0;
    if (PracownikZnaleziony) {
        const db::Dataset& karta = kartaWiersza();
        zatrudnienie = karta.fieldByName(QStringLiteral("DataZatrudnienia")).asDate();
        zwolnienie = karta.fieldByName(QStringLiteral("DataZwolnienia")).asDate();
        ryczaltKarty = karta.fieldByName(QStringLiteral("Ryczalt")).asCurrency().toLongDouble();
    }

    // The whole month is walked, not the settlement period: the days outside
    // the employment are what the rate is reduced by.
    const Kalendarz kalendarz = kalendarzOkresu(poleWiersza("Pracownik").asInteger(),
        {sys::localDateTime(PoczatekOkresu), sys::localDateTime(KoniecOkresu), false});
    const KalendarzRyczaltu liczby = PoliczKalendarzRyczaltu(kalendarz.dni,
        proporcjaWiersza_ == ProporcjaZwolnienia::DniPracy, zatrudnienie, zwolnienie);
    for (const QDate& dzien : liczby.NiepoprawneDni)
        AddBladFmt(bledy::NiepoprawneGodzinyPracy, {sys::formatDate(dzien)});

    SetOkresRozliczenia();
    ustaw("Ryczalt", ryczaltKarty * GetWymiarEtatu());
    // A record that cannot be read leaves the full rate and stops the step.
    if (!kalendarz.blad.isEmpty()) {
        Opcje.UstawProporcje(ProporcjaZwolnienia::Brak);
        throw sys::Error(kalendarz.blad);
    }

    const long double ryczalt = wartosc("Ryczalt");
    Opcje.UstawProporcje(proporcjaWiersza_);
    try {
        switch (proporcjaWiersza_) {
        case ProporcjaZwolnienia::DniPracy:
            if (liczby.D != 0) {
                ustaw("Ryczalt", RyczaltDniPracy(ryczalt, liczby));
            } else {
                ustaw("Ryczalt", 0);
                AddBladFmt(bledy::ZeroDniPracyWynagrodzenia);
            }
            break;
        case ProporcjaZwolnienia::Jedna30:
            ustaw("Ryczalt", Ryczalt1_30(ryczalt, liczby.N));
            break;
        case ProporcjaZwolnienia::Brak:
            break;
        }
    } catch (const sys::OverflowError&) {
        // Working days without hours: the rate stays whole.
        Opcje.UstawProporcje(ProporcjaZwolnienia::Brak);
        AddBladFmt(bledy::BrakKalendarza);
    }
    return poleWiersza("Ryczalt").asCurrency();
}

// ---- the rates of the three algorithms ----

void PayrollRowCalc::stawkaMiesieczna(bool komunikatBezPracownika)
{
    const bool zPracownikiem = poleWiersza("Pracownik").asInteger() != 0;
    try {
        const sys::Currency ryczalt = CalcRyczaltOkresu();
        const int godziny = poleWiersza("LiczbaGodzinPracy").asInteger();
        if (godziny != 0) {
            ustaw("RoboGodzina",
                RoundToDecimals(2, static_cast<double>(ryczalt.toLongDouble() / godziny)));
        } else {
            ustaw("RoboGodzina", 0);
            if (zPracownikiem)
                AddBladFmt(bledy::ZeroGodzinPracy);
        }
    } catch (const sys::OverflowError&) {
        if (zPracownikiem || komunikatBezPracownika)
            Komunikat(RodzajKomunikatu::Blad,
                QStringLiteral("Bład obliczeń. Sprawdź poprawność wprowadzonych danych."));
    }
}

void PayrollRowCalc::krokCalcStawkaPodstawowy()
{
    stawkaMiesieczna(false);
}

void PayrollRowCalc::krokCalcStawkaRyczalt()
{
    stawkaMiesieczna(true);
}

void PayrollRowCalc::krokCalcRoboGodzina()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    const bool zPracownikiem = poleWiersza("Pracownik").asInteger() != 0;
    try {
        const int godziny = poleWiersza("LiczbaGodzinPracy").asInteger();
        sys::Currency stawka;
        if (godziny != 0) {
            ustawPracownika();
            if (PracownikZnaleziony)
                stawka = kartaWiersza().fieldByName(QStringLiteral("StawkaGodz")).asCurrency();
        } else if (zPracownikiem) {
            AddBladFmt(bledy::ZeroGodzinPracy);
        }
        poleWiersza("RoboGodzina").setAsCurrency(stawka);
        poleWiersza("Ryczalt").setAsCurrency(stawka * godziny);
        // The hours are those of the settlement period: the pay follows the
        // working time as a rate prorated by working days does.
        Opcje.UstawProporcje(ProporcjaZwolnienia::DniPracy);
    } catch (const sys::OverflowError&) {
        if (zPracownikiem)
            Komunikat(RodzajKomunikatu::Blad,
                QStringLiteral("Błąd obliczeń. Sprawdź poprawność wprowadzonych danych."));
    }
}

// ---- overtime and basic pay ----

void PayrollRowCalc::krokCalcNadliczbowe()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    const long double stawka = wartosc("RoboGodzina");
    if (!Zaznaczona("chbNadliczb50"))
        ustaw("Nadliczbowe50", stawka * 1.5L * poleWiersza("Nadliczbowe50Ilosc").asInteger());
    if (!Zaznaczona("chbNadliczb100"))
        ustaw("Nadliczbowe100", stawka * 2 * poleWiersza("Nadliczbowe100Ilosc").asInteger());
    Sumy.Nadliczboweall = wartosc("Nocne") + wartosc("Nadliczbowe50") + wartosc("Nadliczbowe100");
}

void PayrollRowCalc::krokCalcPlacaPodstawowa()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    PlacaPelnaAll = 0;
    const int algorytm = poleWiersza("ALGORYTM").asInteger();
    const bool znanyAlgorytm = algorytm >= 0 && algorytm <= 2;
    if (Zaznaczona("chbPlacaPodstawowa")) {
        if (znanyAlgorytm)
            PlacaPelnaAll = wartosc("PlacaPodstawowa");
        return;
    }
    if (!znanyAlgorytm)
        return;
    GetWymiarEtatu();

    const int dni = poleWiersza("DniPracy").asInteger();
    const long double ryczalt = wartosc("Ryczalt");
    // The overtime already paid on the first additional list is not paid again.
    const long double ponad = Sumy.Nadliczboweall - wartosc("DodatNadliczb1");
    long double placeall = 0;
    if (dni != 0) {
        placeall = (dni - poleWiersza("DniUrlopuBezp").asInteger()) * (ryczalt / dni) + ponad;
        PlacaPelnaAll = ryczalt / dni * dni + ponad;
    }
    if (dni == 0 || !std::isfinite(placeall) || !std::isfinite(PlacaPelnaAll)) {
        AddBladFmt(bledy::ZeroDniPracy);
        placeall = 0;
        PlacaPelnaAll = 0;
    }
    poleWiersza("Placeall").setAsFloat(static_cast<double>(placeall));
    ustaw("PlacaPodstawowa", RoundToDecimals(2, static_cast<double>(placeall)));
}

// ---- gross sums ----

void PayrollRowCalc::krokCalcBrutto()
{
    const long double placa50 = wartosc("PlacaPodstawowa50");
    const long double premia = wartosc("Premia");
    const long double doZUS = wartosc("DodatekDoZUS");
    const long double dodatki = wartosc("Dodatki");
    Sumy.Bruttoall = wartosc("PlacaPodstawowa") + placa50 + premia + doZUS + dodatki;
    PlacaPelnaAll = RoundToDecimals(2, static_cast<double>(PlacaPelnaAll)) + placa50 + premia
        + doZUS + dodatki;
}

// ---- the 50 % costs on leaving the pay edits ----

void PayrollRowCalc::CalcKosztyUzysku50()
{
    // The user's locked amount is kept: recomputing it here would lose it.
    if (Zaznaczona("chbKosztyUzk50"))
        return;
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    sys::Currency koszty;
    try {
        koszty = KosztyUzysku50(poleWiersza("PlacaPodstawowa50").asCurrency(),
            poleWiersza("PrzychodZUS").asCurrency(), Sumy.SumaZUSPracownika);
        if (!koszty.isZero() && DataWyplaty.isValid() && IsKoszty50LimitDate(DataWyplaty)) {
            if (Koszty50Wykorzystane < 0)
                CalcKoszty50Wykorzystane();
            koszty = Koszty50WLimicie(
                koszty, GetKoszty50Limit(DataWyplaty, *DM1->tblStopyPod), Koszty50Wykorzystane);
        }
    } catch (const sys::OverflowError&) {
        koszty = {};
    }
    poleWiersza("KosztyUzysku50%").setAsCurrency(koszty);
}
