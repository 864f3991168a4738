/*
 * Fills in the leave pay and the untaken-leave equivalent of the payroll row being edited.
 * `krokCalcUrlop` drives the work: it takes the fixed rate from `StawkaGodzinowaUrlopu`, the
 * variable average from `SredniaGodzinowaUrlopu`, and combines them with the hours due. The
 * average walks the employee's history backwards and hands back the number of rows and the hours
 * it covered, which the equivalent needs as well. One pass over the history therefore serves both
 * amounts within a call. The field `ALGORYTM` decides whether the base pay belongs to the fixed
 * rate or to the average, so the two methods must treat it alike.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/ostatnieodczyty.h"
#include "payroll/row/listadodatkowaopcje.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/days.h"

#include <algorithm>
#include <initializer_list>

// Leave pay `SredniaZaUrlop` and the equivalent for untaken leave
// `EkwiwalentZaUrlop`: an hourly rate of the fixed pay plus an hourly
// average of the variable pay of the employee's last rows. Every amount
// carries four decimals; only the equivalent is rounded to the grosz.

namespace {

// A null amount reads as 0, so the sums below can add columns that were not filled in. Where null
// has a meaning of its own, the caller has to test the field before coming here.
long double kwotaPola(const db::Dataset& d, const char* nazwa)
{
    const db::Field& pole = d.fieldByName(QLatin1String(nazwa));
    return pole.isNull() ? 0.0L : static_cast<long double>(pole.asFloat());
}

// The kinds of absence whose working days count as worked in the average.
bool przepracowany(int rodzaj)
{
    // The bounds of the range belong to it: kinds 23 and 35 count as worked, while 22 and 36 do
    // not.
    return rodzaj == 0 || rodzaj == 11 || rodzaj == 21 || (rodzaj >= 23 && rodzaj <= 35)
        || rodzaj == 47;
}

// All the employee's absences of the absence query, which is left where it
// stood.
std::vector<Nieobecnosc> wszystkieNieobecnosci(db::Dataset& wyjatki)
{
    std::vector<Nieobecnosc> wynik;
    // The bookmark is taken from an open, non-empty query only; otherwise the result is an empty
    // list and the query is not touched.
    if (!wyjatki.isActive() || wyjatki.isEmpty())
        return wynik;
    const db::Bookmark miejsce = wyjatki.bookmark();
    wyjatki.disableControls();
    // A failing field read must not leave the query displaced or its controls disabled, so the
    // handler undoes both before it passes the error on.
    try {
        for (wyjatki.first(); !wyjatki.eof(); wyjatki.next())
            wynik.push_back({wyjatki.fieldByName(QStringLiteral("TimeIn")).asDateTime(),
                wyjatki.fieldByName(QStringLiteral("TimeOut")).asDateTime(),
                wyjatki.fieldByName(QStringLiteral("TypDnia")).asInteger()});
    } catch (...) {
        wyjatki.gotoBookmark(miejsce);
        wyjatki.enableControls();
        throw;
    }
    wyjatki.gotoBookmark(miejsce);
    wyjatki.enableControls();
    return wynik;
}

} // namespace

std::optional<QVariant> PayrollRowCalc::stalaRoku(int rok, const char* kolumna)
{
    // The cache is created at the first request. Its key keeps the `kolumna` pointer and not a
    // copy of the text, so callers should pass a string literal, which outlives the cache.
    if (!stale_)
        stale_ = std::make_unique<
            OstatnieOdczyty<std::pair<int, const char*>, std::optional<QVariant>>>(
            QStringList{QStringLiteral("d0013Y&D")}, 8);
    return stale_->odczyt(
        session_, DictionaryDbPath, std::pair{rok, kolumna}, [&]() -> std::optional<QVariant> {
            // Two columns are asked for, so the answer is a list with the wanted value at index 1.
            // A missing year gives nullopt, whereas an empty column of an existing year gives a
            // filled optional holding a null value; a caller has to expect both.
            const QVariant wiersz = DM1->tblStale->lookup(
                QStringLiteral("Rok"), {rok}, QStringLiteral("Rok;") + QLatin1String(kolumna));
            if (wiersz.isNull())
                return std::nullopt;
            return wiersz.toList().value(1);
        });
}

// Divides a monthly fixed pay by the row's `LiczbaGodzinPracy`. Mode 0 starts from the basic pay
// stored in the row less its overtime; other modes start from the card's flat pay times the
// working-time fraction. With 4000 of monthly pay and 160 hours the rate is 25.0000.
long double PayrollRowCalc::StawkaGodzinowaUrlopu(int mode)
{
    const db::Dataset& e = *tblEtaty_;
    const long double podstawa = mode == 0
        ? kwotaPola(e, "PlacaPodstawowa") - Sumy.Nadliczboweall
        : GetWymiarEtatu() * static_cast<long double>(RyczaltKarty);
    const long double dodatki = SumaSkladnikow(true, true, 1, false).toLongDouble();
    long double miesieczna = 0;
    // Under algorithm 2 the base pay is left out here because `SredniaGodzinowaUrlopu` takes it
    // into the average; adding it in both places would pay it twice. An algorithm outside 0 to 2
    // has no fixed part.
    switch (poleWiersza("ALGORYTM").asInteger()) {
    case 0:
    case 1:
        miesieczna = podstawa + kwotaPola(e, "PlacaPodstawowa50") + dodatki;
        break;
    case 2:
        miesieczna = dodatki;
        break;
    default:
        break;
    }
    const long double godziny = kwotaPola(e, "LiczbaGodzinPracy");
    if (godziny == 0) {
        AddBladFmt(bledy::UrlopZeroGodzin);
        return miesieczna;
    }
    return RoundToDecimals(4, static_cast<double>(miesieczna / godziny));
}

// Sums the variable pay and the hours worked over the employee's last rows and divides one by the
// other. `wiersze` and `godziny` are results: they are reset here, and `krokCalcUrlop` later uses
// them to turn the hourly average back into a monthly one.
long double PayrollRowCalc::SredniaGodzinowaUrlopu(int& wiersze, long double& godziny)
{
    const int algorytm = poleWiersza("ALGORYTM").asInteger();
    const int pracownik = poleWiersza("Pracownik").asInteger();
    const int ile = CurrentFirmOptions.rgpIloscMcUrlop == 1 ? 12 : 3;
    // The absences are read once before the walk, since the calendar of every month visited is
    // marked from the same list.
    const std::vector<Nieobecnosc> nieobecnosci = wszystkieNieobecnosci(*tblWyjatki_);

    SetOkresHistorii(1);
    db::QueryDataset& h = tblEtatyByPerson();
    wiersze = 0;
    godziny = 0;
    long double zmienne = 0;
    // Goes from the last row towards the first and stops after `ile` rows or at the beginning. An
    // employee with two rows is averaged over two, and `wiersze` tells the caller so.
    for (h.last(); !h.bof() && wiersze < ile; h.prior()) {
        const int rok = h.fieldByName(QStringLiteral("Rok")).asInteger();
        const int miesiac = h.fieldByName(QStringLiteral("Miesiac")).asInteger();
        const auto kwota = [&h](const char* nazwa) { return kwotaPola(h, nazwa); };

        // Hours worked: the working days of the month's calendar not taken
        // by an absence outside the worked kinds, and the overtime.
        const QDate poczatek(rok, miesiac, 1);
        const Kalendarz kalendarz = kalendarzOkresu(pracownik,
            {sys::localDateTime(poczatek), sys::localDateTime(poczatek.addMonths(1)), false});
        // A damaged calendar is reported but does not stop the average; the month goes on with the
        // days that were returned.
        if (!kalendarz.blad.isEmpty())
            AddBladFmt(bledy::UszkodzonyKalendarz, {kalendarz.blad});
        // The kinds run parallel to `kalendarz.dni`: entry i describes day i, which the loop below
        // relies on when it indexes both.
        const std::vector<int> rodzaje
            = OznaczNieobecnosci(kalendarz.dni, nieobecnosci, poczatek, false);
        long double przepracowane = 0;
        for (size_t i = 0; i < kalendarz.dni.size(); ++i) {
            const DzienKalendarza& dzien = kalendarz.dni[i];
            // For example, 21 working days of 8 hours with 3 of them under kind 1 leave 18 days,
            // or 144 hours; 5 hours of overtime added below make 149.
            if (dzien.TypDnia == 0 && przepracowany(rodzaje[i]))
                przepracowane += godzinyDnia(dzien);
        }
        przepracowane += kwota("Nadliczbowe50Ilosc") + kwota("Nadliczbowe100Ilosc");
        godziny += przepracowane;

        const ListaDodatkowaOpcje opcje
            = ListaDodatkowaOpcje::read(h.fieldByName(QStringLiteral("OpcjeEtatow")).asString());
        const long double nadgodziny = kwota("Nadliczbowe50") + kwota("Nadliczbowe100");
        const long double premie
            = kwota("Premia") + kwota("DodatPremia1") + kwota("DodatPremia50_1");
        const long double dodatekListy = kwota("DodatDodatek1_1");
        // The month's fixed pay without its overtime, which the deductions'
        // bases hold.
        const long double stala
            = kwota("PlacaPodstawowa") - nadgodziny + kwota("PlacaPodstawowa50");

        // The variable pay; each overtime amount counts once.
        const long double dodatkiUrlopu = SumaSkladnikow(false, true, 2, false).toLongDouble();
        long double p = 0;
        if (algorytm == 0 || algorytm == 1)
            p = nadgodziny + premie + dodatkiUrlopu;
        else if (algorytm == 2)
            p = kwota("PlacaPodstawowa50") + kwota("PlacaPodstawowa") + premie + dodatkiUrlopu
                + nadgodziny;
        if (algorytm >= 0 && algorytm <= 2)
            p += (opcje.Urlop ? dodatekListy : 0.0L) + kwota("Nocne");

        // The deductions of the month take away their variable share: the
        // leave deduction's first, then the sickness deduction's.
        const long double potracenieUrlopowe = kwota("Potracenia1");
        // The deduction was taken from the whole pay, so the average loses just its proportional
        // part. With 400 deducted, a fixed pay of 3000, bonuses of 1000 and no other components,
        // the share is 400 * 1000 / 4000 = 100.
        if (potracenieUrlopowe != 0) {
            long double licznik = premie + dodatkiUrlopu + (opcje.Urlop ? dodatekListy : 0.0L);
            // Algorithm 2 averages the base pay too, so the fixed part joins the numerator and
            // carries its portion of the deduction.
            if (algorytm == 2)
                licznik += stala;
            const long double mianownik = stala + premie
                + SumaSkladnikow(false, true, 4, false).toLongDouble()
                + (opcje.Urlop ? dodatekListy : 0.0L);
            // Without a base there is no proportion to compute. The month is reported and its
            // variable pay stays unreduced, which also avoids a division by zero.
            if (mianownik != 0)
                p -= potracenieUrlopowe * licznik / mianownik;
            else
                AddBladFmt(bledy::PotracenieUrlopoweBezSkladek, {miesiac});
        }
        const long double potracenieChorobowe = kwota("PotracenieChorobowe");
        if (potracenieChorobowe != 0) {
            const long double dodatkiChorobowe
                = SumaSkladnikow(false, true, 3, true).toLongDouble();
            // The list's addition enters the base below whenever it counts for sickness pay, but
            // it enters this numerator only if it was also added to the leave average; otherwise
            // the average would lose a share of something it never held.
            long double licznik
                = premie + dodatkiChorobowe + (opcje.Urlop && opcje.WynChor ? dodatekListy : 0.0L);
            if (algorytm == 2)
                licznik += stala;
            const long double mianownik = stala + premie + dodatkiChorobowe
                + SumaSkladnikow(true, true, 3, true).toLongDouble()
                + (opcje.WynChor ? dodatekListy : 0.0L);
            if (mianownik != 0)
                p -= potracenieChorobowe * licznik / mianownik;
            else
                AddBladFmt(bledy::PotracenieChoroboweBezSkladek, {miesiac});
        }
        if (h.fieldByName(QStringLiteral("DniNieobNieusp")).asInteger() > 0) {
            // The null test comes first because `kwotaPola` would turn a deduction not yet
            // calculated into 0 and hide it. Such a row is reported with its month and year.
            const db::Field& nieusprawiedliwione
                = h.fieldByName(QStringLiteral("PotracenieZaNieobNieusp"));
            if (nieusprawiedliwione.isNull())
                AddBladFmt(bledy::PrzeliczEtatDlaUrlopu, {miesiac, rok});
            else
                p -= kwota("PotracenieZaNieobNieusp");
        }
        zmienne += p;
        ++wiersze;
    }
    // The row count stays set in this case, so a caller can tell a history without hours from no
    // history at all.
    if (godziny == 0) {
        AddBladFmt(bledy::SredniaUrlopuZeroGodzin);
        return 0;
    }
    // Total pay over total hours, not a mean of monthly rates: 600 over 150 hours and 100 over 50
    // hours give 700 / 200 = 3.5, while the mean of 4 and 2 would be 3.
    return RoundToDecimals(4, static_cast<double>(zmienne / godziny));
}

void PayrollRowCalc::krokCalcUrlop()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    int wiersze = 0;
    long double godzinyPracy = 0;
    long double srednia = 0;
    bool policzona = false;

    const int dniUrlopu = poleWiersza("DniUrlopu").asInteger();
    // A ticked `chbSredniaZaUr` keeps the leave pay already in the row.
    if ((dniUrlopu != 0 || poleWiersza("DniNieobUsp").asInteger() != 0)
        && !Zaznaczona("chbSredniaZaUr")) {
        const long double godzinyUrlopu = GodzinyUrlopu();
        srednia = SredniaGodzinowaUrlopu(wiersze, godzinyPracy);
        policzona = true;
        // With a rate of 25, an average of 3.5 and 40 hours of leave this gives 1140. Had the
        // leave taken 1200 off the basic pay, the comparison below would raise it to 1200.
        long double zaUrlop = RoundToDecimals(
            4, static_cast<double>((StawkaGodzinowaUrlopu(0) + srednia) * godzinyUrlopu));
        // Leave pay never falls below what the leave took off the basic pay.
        zaUrlop = std::max(zaUrlop, kwotaPola(e, "Potracenia1"));
        poleWiersza("SredniaZaUrlop").setAsFloat(static_cast<double>(zaUrlop));
    }

    db::Field& godzEkwiwalentu = poleWiersza("GodzEkwiwalentu");
    const db::Field& dniEkwiwalentu = poleWiersza("DniEkwiwalentu");
    // Hours are derived from days at 8 a day only while the field is null, so 5 days become 40
    // hours. An entered 0 is kept and leads to an equivalent of 0.
    if (godzEkwiwalentu.isNull() && !dniEkwiwalentu.isNull())
        godzEkwiwalentu.setAsInteger(dniEkwiwalentu.asInteger() * 8);
    const bool zablokowany = Zaznaczona("chbEkwiwal");
    db::Field& ekwiwalent = poleWiersza("EkwiwalentZaUrlop");
    if (godzEkwiwalentu.isNull() || godzEkwiwalentu.asInteger() == 0) {
        if (!zablokowany)
            ekwiwalent.setAsInteger(0);
    } else if (!zablokowany) {
        const long double stawka = StawkaGodzinowaUrlopu(1);
        // When the leave branch has run, the average, the row count and the hours all come from
        // that one walk and must be used together.
        if (!policzona)
            srednia = SredniaGodzinowaUrlopu(wiersze, godzinyPracy);
        // No history rows means no monthly average; the equivalent becomes 0 before `wiersze` can
        // act as a divisor.
        if (wiersze == 0) {
            ekwiwalent.setAsInteger(0);
        } else {
            // For 160 hours at 25, and an average of 3.5 over 200 hours in 2 rows, the month is
            // 4000 + 350 = 4350. A coefficient of 20 makes that 217.50 a day, and 40 hours at full
            // time give 217.50 * 40 / 8 = 1087.50. `GetWymiarEtatu` replaces a fraction of 0 by 1,
            // so the last divisor is not 0.
            long double miesieczny = kwotaPola(e, "LiczbaGodzinPracy") * stawka
                + srednia * godzinyPracy / static_cast<long double>(wiersze);
            const std::optional<QVariant> wspolczynnik
                = stalaRoku(poleWiersza("Rok").asInteger(), "WsplEkwiwalentu");
            if (wspolczynnik && wspolczynnik->toDouble() != 0)
                miesieczny /= static_cast<long double>(wspolczynnik->toDouble());
            ekwiwalent.setAsFloat(static_cast<double>(RoundToDecimals(2,
                static_cast<double>(
                    miesieczny * godzEkwiwalentu.asInteger() / (GetWymiarEtatu() * 8.0L)))));
        }
    }
}
