/*
 * Fills one payroll row by copying fields by name from the employee's record and from lookup
 * tables. The payment date of the month's list comes first, because it decides the settlement
 * year. That year selects the yearly settings, whose ids then lead to the contribution rates and
 * the costs record. The helpers share no variables, only the datasets' current records, so a copy
 * from a lookup table has to follow the locate that selected its record.
 */
#include "payroll/row/applyetat.h"

#include "data/opcjeetatow.h"
#include "hr/personrecord.h"
#include "payroll/row/raportbledow.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QSet>

namespace {

// Whole pay of the basic list, of the first additional list and of the
// benefit list paid by transfer.
const QSet<int> PrzelewWyplat{109, 111, 113};

// The employer's disability rate the law fixed for the contributions of
// January 2012, whatever the rate set says.
constexpr double RentowaPracodawcyStyczen2012 = 4.5;

db::Field& pole(db::Dataset& dataSet, const char* name)
{
    return dataSet.fieldByName(QLatin1String(name));
}

// Reads whichever record `zrodlo` stands on, so the caller must have positioned it first. The row
// must already be in edit.
void kopiuj(db::Dataset& etat, const char* doPola, db::Dataset& zrodlo, const char* zPola)
{
    pole(etat, doPola).setValue(pole(zrodlo, zPola).value());
}

// The six ZUS rates of a year after 1998: row field and rate-set field.
struct Stopa {
    const char* etat;
    const char* skladki;
};
constexpr Stopa StopyZUS[] = {
    {"ZUSStopaEmeryt_Pracownik", "StopaEmerPracownika"},
    {"ZUSStopaRentowe_Pracownik", "StopaRentowaPracownika"},
    {"ZUSStopaChorob_Pracownik", "StopaChorobowaPracownika"},
    {"ZUSStopaEmeryt_Pracodaw", "StopaEmerPracodawcy"},
    {"ZUSStopaRentowe_Pracodaw", "StopaRentowaPracodawcy"},
    {"ZUSStopaWypadkow_Pracodaw", "StopaWypadkowaPracodawcy"},
};

// The set of rates follows the settlement year, but the January 2012 exception follows the exact
// payment date. A new row for December 2011 paid on 10 January 2012 therefore gets the 4.5 rate,
// while one paid on 1 February 2012 keeps the rate set's own.
void kopiujStopy(db::Dataset& etat, db::Dataset& skladki, const QDate& wyplata, int rokRozliczenia)
{
    if (rokRozliczenia > 1998) {
        for (const Stopa& s : StopyZUS)
            kopiuj(etat, s.etat, skladki, s.skladki);
        // Has to come after the loop, which writes the same field from the rate set. Both end
        // dates are included.
        if (wyplata.isValid() && wyplata >= QDate(2012, 1, 1) && wyplata <= QDate(2012, 1, 31))
            pole(etat, "ZUSStopaRentowe_Pracodaw").setAsFloat(RentowaPracodawcyStyczen2012);
    } else {
        // Up to 1998 a single rate is copied and the six separate row fields are not touched.
        kopiuj(etat, "ZUSUSp", skladki, "StopaUS");
    }
    kopiuj(etat, "ZUSFPp", skladki, "StopaFP");
    kopiuj(etat, "ZUSFGp", skladki, "StopaFG");
}

void kopiujFEP(db::Dataset& etat, db::Dataset& skladki, db::Dataset& osoba, const QDate& wyplata)
{
    // The rate is copied only for a known payment date from 1 January 2010 on and a positive work
    // code. In other cases the row keeps the value it had.
    const db::Field& kod = pole(osoba, "KodPracy");
    if (wyplata.isValid() && wyplata >= QDate(2010, 1, 1) && !kod.isNull() && kod.asInteger() > 0)
        kopiuj(etat, "ZUSFEPp", skladki, "StopaFEP");
}

// The bonus: an amount, or with position 10 of the option string set a
// percentage of the lump sum (pay types 0 and 1 only).
void ustawPremie(db::Dataset& etat, db::Dataset& osoba, int typPracy)
{
    const QString opcje = pole(osoba, "OpcjePerson").asString();
    if (opcje.size() <= 250)
        return;
    const double premia = pole(osoba, "Premia").asFloat();
    // Any character other than '0' means a percentage: a lump sum of 3000 with a bonus of 10 gives
    // 300. With a percentage and another pay type the row's bonus stays unchanged.
    if (OpcjePersonAt(opcje, 10) == QLatin1Char('0'))
        pole(etat, "Premia").setAsCurrency(sys::Currency::fromDouble(premia));
    else if (typPracy == 0 || typPracy == 1)
        pole(etat, "Premia").setAsCurrency(pole(osoba, "Ryczalt").asCurrency() * (premia / 100.0));
}

// The family-allowance counts from the employee's family members.
void policzRodzine(db::Dataset& etat, db::Dataset& krewni, int pracownik)
{
    int malzonek = 0;
    int dzieci = 0;
    int pielegnacyjny = 0;
    bool sa = false;
    // Only an exact "T" counts as yes.
    const auto tak
        = [&](const char* name) { return pole(krewni, name).asString() == QLatin1String("T"); };
    // The table holds other employees' relatives too, so the whole of it is walked and filtered.
    // It is left standing past its last record.
    for (krewni.first(); !krewni.eof(); krewni.next()) {
        if (pole(krewni, "PRAC_ID").asInteger() != pracownik)
            continue;
        // Set before the entitlement checks, so an employee whose relatives draw nothing still
        // gets explicit zeros in the totals below.
        sa = true;
        if (tak("ZAS_RODZ")) {
            const int kod = pole(krewni, "KOD_POKREW").asInteger();
            if (kod == 1)
                ++malzonek;
            else if (kod == 11 || kod == 21)
                ++dzieci;
        }
        // Independent of the family allowance: one relative can be counted in both.
        if (tak("ZAS_PIELEG"))
            ++pielegnacyjny;
    }
    pole(etat, "ZRodzinnyMalzonekIlosc").setAsInteger(malzonek);
    pole(etat, "ZRodzinnyDzieciIlosc").setAsInteger(dzieci);
    // With no relatives on record these two totals keep their values, while the two counts above
    // become 0. A spouse (1) and two children (11 and 21), all entitled, give 1, 2 and a total of
    // 3.
    if (sa) {
        pole(etat, "ZRodzinnyIlosc").setAsInteger(malzonek + dzieci);
        pole(etat, "ZPielegnacyjnyIlosc").setAsInteger(pielegnacyjny);
    }
}

// Sets the transfer flags through the editor's lock routines, so that the
// option string keeps its own rules.
void ustawPrzelewy(db::Dataset& etat)
{
    db::Field& opcje = pole(etat, "OpcjeEtatow");
    const QString stare = opcje.asString();
    if (stare.size() <= 250)
        return;
    PayrollRowOptions o;
    QSet<int> zaznaczone;
    // Collects the flags already set, so that storing adds the three transfer flags to them
    // instead of replacing them.
    o.LoadBlokady(stare, [&](const Blokada& b, bool checked) {
        if (checked)
            zaznaczone.insert(b.offset);
    });
    o.StoreBlokady([&](const Blokada& b) {
        return PrzelewWyplat.contains(b.offset) || zaznaczone.contains(b.offset);
    });
    // Cut to the former length, so the stored string never grows here.
    opcje.setAsString(o.OpcjeRobocze.left(stare.size()));
}

} // namespace

WynikWypelnieniaEtatu WypelnijEtat(db::Dataset& etat, db::Dataset& osoba, bool nowy, int miesiac,
    int rok, ZrodlaEtatu& zrodla, RaportBledow& raport)
{
    if (!etat.isEditing())
        etat.edit();
    WynikWypelnieniaEtatu wynik;

    QDate wyplata;
    // The working year stands unless a list with a valid payment date is found. December 2011 paid
    // in January 2012 settles in 2012.
    int rokRozliczenia = rok;
    if (zrodla.Listy.locate(QStringLiteral("Miesiac;Rok"), {miesiac, rok})) {
        wyplata = pole(zrodla.Listy, "DataWystawienia").asDate();
        if (wyplata.isValid())
            rokRozliczenia = wyplata.year();
    }

    const int pracownik = pole(osoba, "Id").asInteger();
    pole(etat, "Pracownik").setAsInteger(pracownik);

    // These stay empty when the yearly settings are missing. An empty `idZus` rules out the rate
    // set lookup, and an empty `idKoszty` rules out the costs lookup for an existing row.
    std::optional<int> idKoszty;
    std::optional<int> idZus;
    if (zrodla.KosztyOsoby.locate(
            QStringLiteral("ID_Pracownika;Rok"), {pracownik, rokRozliczenia})) {
        kopiuj(etat, "ZatrudnionyJako", zrodla.KosztyOsoby, "ID_ZUS");
        kopiuj(etat, "RodzajPracownika", zrodla.KosztyOsoby, "ID_Koszty");
        idZus = pole(zrodla.KosztyOsoby, "ID_ZUS").asInteger();
        idKoszty = pole(zrodla.KosztyOsoby, "ID_Koszty").asInteger();
    } else {
        raport.AddBladFmt(bledy::BrakKosztowISkladek);
    }

    pole(etat, "ImieNazwisko")
        .setAsString(pole(osoba, "Nazwisko").asString() + QLatin1Char(' ')
            + pole(osoba, "ImiePierwsze").asString());
    kopiuj(etat, "PESEL", osoba, "Pesel");
    kopiuj(etat, "ALGORYTM", osoba, "TypPracy");
    kopiuj(etat, "Dzial", osoba, "Dzial");
    const int typPracy = pole(osoba, "TypPracy").asInteger();
    // Other pay types leave both results empty and neither amount written.
    if (typPracy == 0 || typPracy == 1) {
        wynik.Ryczalt = pole(osoba, "Ryczalt").asCurrency();
        pole(etat, "Ryczalt").setAsCurrency(*wynik.Ryczalt);
    } else if (typPracy == 2) {
        wynik.StawkaGodz = pole(osoba, "StawkaGodz").asCurrency();
        pole(etat, "RoboGodzina").setAsCurrency(*wynik.StawkaGodz);
    }
    kopiuj(etat, "KodPracy", osoba, "KodPracy");
    ustawPremie(etat, osoba, typPracy);

    // An existing row keeps to the rate sets and constants of the working
    // year, which is all the editor has open for it.
    db::Dataset& skladki = zrodla.Skladki;
    // For an existing row with working year 2011 and settlement year 2012 the condition fails
    // without a lookup, and the missing rate set is reported. A new row in the same position is
    // searched by id alone.
    const bool sklZnalezione = idZus
        && (nowy ? skladki.locate(QStringLiteral("Id"), *idZus)
                 : rokRozliczenia == rok
                    && skladki.locate(QStringLiteral("Id;Rok"), {*idZus, rokRozliczenia}));
    if (sklZnalezione) {
        kopiujStopy(etat, skladki, wyplata, rokRozliczenia);
        kopiujFEP(etat, skladki, osoba, wyplata);
    } else {
        raport.AddBladFmt(bledy::BrakSkladekZUS, {nowy ? rokRozliczenia : rok});
    }
    // Years up to 1998 get no health rate. A year missing from the constants is passed over
    // without a report.
    if (rokRozliczenia > 1998
        && zrodla.Stale.locate(QStringLiteral("Rok"), nowy ? rokRozliczenia : rok))
        kopiuj(etat, "StopaKasyChorych", zrodla.Stale, "StopaKasaChorych");

    // Read back from the row, so it must follow the copy from the yearly settings. If those were
    // missing, a new row can still find its costs through the value already in the field.
    const db::Field& rodzaj = pole(etat, "RodzajPracownika");
    const std::optional<int> kluczKosztow = nowy
        ? (rodzaj.isNull() ? std::nullopt : std::optional<int>(rodzaj.asInteger()))
        : idKoszty;
    if (kluczKosztow && zrodla.Koszty.locate(QStringLiteral("Id"), *kluczKosztow)) {
        kopiuj(etat, "KosztyUzysku", zrodla.Koszty, "KosztyUzyskania");
        kopiuj(etat, "UlgaZaliczki", zrodla.Koszty, "UlgaZaliczki");
    } else {
        raport.AddBladFmt(bledy::BrakKosztowUzysku, {nowy ? rokRozliczenia : rok});
    }
    kopiuj(etat, "Wymiar", osoba, "WymiarPracy");
    kopiuj(etat, "UrlopAlgorytm", osoba, "UrlopAlgorytm");
    kopiuj(etat, "ProgPodatkowy", osoba, "ProgPodatkowy");

    policzRodzine(etat, zrodla.Krewni, pracownik);
    // Flags are only ever switched on: an employee without transfer keeps the option string as it
    // stands.
    if (pole(osoba, "PrzelewPrzekaz").asBoolean())
        ustawPrzelewy(etat);
    return wynik;
}
