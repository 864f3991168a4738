/*
 * Calculates the parts of a payroll row that depend on absence and night work: full-month pay,
 * base pay, benefits, deductions and the night allowance. The steps pass results on through the
 * row's fields and Sumy, so order matters: the sickness and leave deductions are read by both pay
 * calculations. The benefit step recalculates flagged absences in their own table within one
 * transaction and then sums the month's absences into the row. A checked lock box keeps an amount
 * from being recalculated, and missing base data is reported instead of stopping the run. The
 * steps put the row in edit mode but do not post it themselves.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"

#include <cmath>
#include <optional>

namespace {

// Indexed from 0, so a month number is lowered by one before use.
const char* const RoboDni[12] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec",
    "RoboDniKwiecien", "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien",
    "RoboDniWrzesien", "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};

// The benefit columns the distribution of the absences fills anew.
const char* const KolumnyZasilkow[] = {"ZWyrownawczy", "WynChorobowe", "ZChorobowy",
    "ZChorobowyDni", "ZMacierzynski", "ZDochod", "ZMacierzynskiDni", "OjcowskiDni", "ZWychowawczy",
    "ZWychowawczyDni", "ZSwiadRehab", "ZSwiadRehabDni", "ZOpiekunczy", "ZOpiekunczyDni"};

// Where the amount and the days of an absence of one type go on the row.
struct Zasilek {
    const char* kwota; // nullptr: the type adds nothing
    const char* dni; // nullptr: no days counted
    // Sick pay of the employer: counted also by a firm of up to 20 persons,
    // which pays no benefit itself.
    bool pracodawca = false;
};

// Both ends of a range belong to it; a single type is written as a range such as {5, 5}.
bool wsrod(int typ, std::initializer_list<std::pair<int, int>> przedzialy)
{
    for (const auto& [od, doTypu] : przedzialy)
        if (typ >= od && typ <= doTypu)
            return true;
    return false;
}

// The caller adds to the columns named here, so a new one must also stand in KolumnyZasilkow,
// which is set to 0 first; otherwise a repeated calculation would add the same absence again.
// Types may share an amount column but count days apart: 37 and 38 both go to ZMacierzynski, yet
// 37 counts in OjcowskiDni. An unlisted type gives two null pointers and is skipped.
Zasilek zasilekTypu(int typ)
{
    if (wsrod(typ, {{1, 2}, {12, 12}, {21, 21}, {32, 35}}))
        return {"WynChorobowe", nullptr, true};
    if (wsrod(typ, {{13, 14}, {16, 16}, {28, 29}}))
        return {"ZChorobowy", "ZChorobowyDni"};
    if (wsrod(typ, {{15, 15}, {27, 27}}))
        return {"ZOpiekunczy", "ZOpiekunczyDni"};
    if (wsrod(typ, {{5, 5}, {17, 17}}))
        return {"ZWychowawczy", "ZWychowawczyDni"};
    if (wsrod(typ, {{6, 6}, {26, 26}, {38, 46}}))
        return {"ZMacierzynski", "ZMacierzynskiDni"};
    if (typ == 47)
        return {"ZDochod", nullptr};
    if (typ == 37)
        return {"ZMacierzynski", "OjcowskiDni"};
    if (wsrod(typ, {{18, 19}, {30, 31}, {36, 36}}))
        return {"ZSwiadRehab", "ZSwiadRehabDni"};
    if (wsrod(typ, {{23, 25}}))
        return {"ZWyrownawczy", nullptr};
    return {nullptr, nullptr};
}

double round2(long double x)
{
    return static_cast<double>(RoundToDecimals(2, static_cast<double>(x)));
}

// A month of the calendar year in days, February of every fourth year with 29.
int dniMiesiaca(int rok, int miesiac)
{
    if (miesiac == 2)
        return rok % 4 == 0 ? 29 : 28;
    return QDate(rok, miesiac, 1).daysInMonth();
}

// The result of a division the step makes, or nullopt for a divisor of 0 or
// a result that is no amount.
std::optional<long double> podziel(long double dzielna, long double dzielnik)
{
    if (dzielnik == 0)
        return std::nullopt;
    // A finite dividend and a nonzero divisor can still overflow, hence the test of the result as
    // well.
    const long double wynik = dzielna / dzielnik;
    if (!std::isfinite(wynik))
        return std::nullopt;
    return wynik;
}

} // namespace

// ---- full-month pay ----

void PayrollRowCalc::CalcWynagrodzenie100()
{
    // Scales the pay for the days present up to the month. With 20 working days, 5 of them sick,
    // and a numerator of 3000, the result is 20 * 3000 / 15 = 4000.
    db::Dataset& e = *tblEtaty_;
    const auto pole = [this](const char* nazwa) -> db::Field& { return poleWiersza(nazwa); };
    if (!e.isEditing())
        e.edit();
    const int dniPracy = pole("DniPracy").asInteger();
    const int nieusprawiedliwione = pole("DniNieobNieusp").asInteger();
    const int nieobecne = pole("DniChorobyPrac80").asInteger()
        + pole("DniChorobyPrac100").asInteger() + pole("DefiniChorDniPrac").asInteger()
        + nieusprawiedliwione;
    // Stored before the early returns, so the sum is current even when no pay is calculated.
    Sumy.DniNieobPracall = nieobecne;
    db::Field& wynik = pole("Wynagrodzenie100%");
    // Nobody was present, so there is nothing to scale up; this also keeps the divisor at the end
    // from being 0.
    if (dniPracy == nieobecne) {
        wynik.setAsCurrency({});
        return;
    }

    const long double brutto = Sumy.Bruttoall + Sumy.DodatSumaAllPierw - Sumy.DodatkiPozaChorobowa;
    const long double urlop
        = (pole("DodatSrUrlopu1").asCurrency() + pole("SredniaZaUrlop").asCurrency())
              .toLongDouble();
    const sys::Currency chorobowe = pole("PotracenieChorobowe").asCurrency();
    long double licznik = 0;
    // Algorithms 0 and 1 take off the leave deduction already on the row, while 2 derives it from
    // a daily rate. Another value leaves the field as it was.
    switch (pole("UrlopAlgorytm").asInteger()) {
    case 0:
    case 1:
        licznik = brutto + urlop - (pole("Potracenia1").asCurrency() + chorobowe).toLongDouble();
        break;
    case 2: {
        // Only a notice: the calculation goes on with the algorithm.
        AddBladFmt(bledy::AlgorytmNieobslugiwany);
        const std::optional<long double> dzienny = podziel(urlop, dniPracy);
        if (!dzienny) {
            AddBladFmt(bledy::ZeroDniPracy);
            return;
        }
        // The daily rate is rounded before it is multiplied. Leave pay of 400 over 20 days gives
        // 20.00, so 5 days of leave take off 100 and one unexcused day another 20.
        const long double L = round2(*dzienny);
        licznik = urlop + brutto - (L * pole("DniUrlopu").asInteger() + chorobowe.toLongDouble())
            - L * nieusprawiedliwione;
        break;
    }
    default:
        return;
    }
    // Unexcused days reduce both the multiplier and the divisor, so they are not paid. With 20
    // working days, 2 unexcused and 3 sick, a numerator of 3000 gives 18 * 3000 / 15 = 3600.
    const std::optional<long double> pelny
        = podziel((dniPracy - nieusprawiedliwione) * licznik, dniPracy - nieobecne);
    if (!pelny) {
        AddBladFmt(bledy::ZeroDniPracy);
        return;
    }
    wynik.setAsCurrency(sys::Currency::fromLongDouble(*pelny));
}

// ---- base pay after deductions ----

void PayrollRowCalc::krokCalcPlacaZasadnicza()
{
    // Expects PotracenieChorobowe and Potracenia1 to be up to date, since both are subtracted
    // below. A locked amount skips the calculation, though a month wholly on leave can still set
    // it to 0.
    db::Dataset& e = *tblEtaty_;
    const auto pole = [this](const char* nazwa) -> db::Field& { return poleWiersza(nazwa); };
    if (!e.isEditing())
        e.edit();
    const bool zablokowana = Zaznaczona("chbPlacaZasadnicza");
    db::Field& placa = pole("PlacaZasadnicza");
    db::Field& potracenie = pole("PotracenieZaNieobNieusp");
    const int dniPracy = pole("DniPracy").asInteger();
    const int dniUrlopu = pole("DniUrlopu").asInteger();
    const int dniChoroby
        = pole("DniChorobyPelne80").asInteger() + pole("DniChorobyPelne100").asInteger();
    // Set for a locked pay too, because the sum does not depend on the lock.
    Sumy.DniChorobyall = dniChoroby;

    // The pay in extended precision until it is rounded; a locked one is
    // the amount as it stands.
    long double zasadnicza = placa.asCurrency().toLongDouble();
    if (!zablokowana) {
        // The daily pay: unpaid days are taken off it, and beyond 30 days of
        // sickness the days of leave.
        const std::optional<long double> dzienna
            = podziel(Sumy.Bruttoall + Sumy.DodatSumaAllPierw, dniPracy);
        // Without a daily rate the amount already in the field goes on to the checks below, and
        // the deduction field keeps its value.
        if (!dzienna) {
            AddBladFmt(bledy::ZeroDniPracy);
        } else if (dniChoroby > 30) {
            // The rate is rounded first: 3000 over 21 days is 142.86, and two days of leave take
            // off 285.72. This amount stands in for Potracenia1, which this branch does not
            // subtract.
            const long double potracona = round2(*dzienna) * dniUrlopu;
            potracenie.setAsCurrency(sys::Currency::fromLongDouble(potracona));
            zasadnicza = Sumy.Bruttoall - pole("PotracenieChorobowe").asCurrency().toLongDouble()
                - potracona;
        } else {
            // Here the leave is covered by Potracenia1 below, so the daily rate is charged only
            // for unexcused days.
            const long double potracona = round2(*dzienna) * pole("DniNieobNieusp").asInteger();
            potracenie.setAsCurrency(sys::Currency::fromLongDouble(potracona));
            const sys::Currency odejmowane
                = pole("DodatekDoZUS").asCurrency() + pole("Potracenia1").asCurrency();
            zasadnicza = Sumy.Bruttoall - odejmowane.toLongDouble()
                - round2(pole("PotracenieChorobowe").asCurrency().toLongDouble()) - potracona;
        }
    }
    // A month wholly on leave has no base pay; up to 30 days of sickness
    // not even a locked one.
    if (dniPracy == dniUrlopu && (!zablokowana || dniChoroby <= 30))
        zasadnicza = 0;
    // Deductions larger than the gross give 0, not a negative pay. A locked amount is neither
    // rounded nor limited.
    if (!zablokowana)
        zasadnicza = std::max(0.0, round2(zasadnicza));
    placa.setAsCurrency(sys::Currency::fromLongDouble(zasadnicza));
}

// ---- benefits from absences ----

db::TableDataset& PayrollRowCalc::tblWyjatki2()
{
    // Created on first use and owned by this object, so later calls get the same dataset with its
    // open state and position.
    if (!tblWyjatki2_)
        tblWyjatki2_ = std::make_unique<db::TableDataset>(QStringLiteral("tblWyjatki2"));
    return *tblWyjatki2_;
}

void PayrollRowCalc::otworzWyjatkiEdycji(db::TableDataset& tabela)
{
    // Session, folder, table and index are set once, before opening. The range stands outside this
    // block because it has to follow the employee on each call.
    if (!tabela.isActive()) {
        tabela.setSession(&session_);
        tabela.setFolder(FirmDbPath);
        tabela.setTableName(QStringLiteral("F0011Y&D"));
        tabela.setIndexName(QStringLiteral("idxIDPracownikaTimeIn"));
        tabela.open();
    }
    // The row's employee only, who may have been chosen anew since.
    const int pracownik = poleWiersza("Pracownik").asInteger();
    tabela.setRange({pracownik}, {pracownik});
}

// Needs both datasets on the same absence and tblWyjatki1 in edit mode; the benefit loop arranges
// both and posts afterwards.
void PayrollRowCalc::MarkNieobecnoscRozliczona()
{
    QString opcje = tblWyjatki_->fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
    // Padded on the right so that positions 0 and 2 exist: an empty text becomes "000" and ends as
    // "100".
    if (opcje.size() < 3)
        opcje = opcje.leftJustified(3, QLatin1Char('0'));
    opcje[0] = QLatin1Char('1');
    // Position 2 is the mark the benefit loop tests for '1', so clearing it keeps the next pass
    // from recalculating this absence.
    opcje[2] = QLatin1Char('0');
    tblWyjatki1().fieldByName(QStringLiteral("OpcjeNieObecnosci")).setAsString(opcje);
}

// Groups types by how they are calculated, which differs from the grouping by column in
// zasilekTypu: 1 and 21 share WynChorobowe, but 21 is only marked as settled. A type not listed,
// such as 47, is left unchanged, and its stored amount is still summed. The record being edited is
// the caller's to post or cancel.
void PayrollRowCalc::przeliczNieobecnosc(int typDnia)
{
    if (wsrod(typDnia, {{5, 5}, {17, 17}}))
        CalcZasilekWychowawczy();
    else if (typDnia == 21)
        MarkNieobecnoscRozliczona();
    else if (wsrod(typDnia, {{23, 25}}))
        CalcZasilekWyrownawczy();
    else if (wsrod(typDnia, {{26, 26}, {43, 45}}))
        CalcZasilekMacierzynski();
    else if (typDnia == 27)
        CalcZasilekOpiekunczy();
    else if (wsrod(typDnia, {{30, 31}}))
        CalcSwiadczenieRehabilitacyjne();
    else if (wsrod(typDnia, {{1, 2}, {6, 6}, {12, 16}, {18, 19}, {28, 29}, {32, 42}, {46, 46}}))
        CalcPodstawaChorobowa();
}

void PayrollRowCalc::krokCalcZasilkiZNieobecnosci()
{
    CalcWynagrodzenie100();
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    // The query only drives the loop; changes and sums go through the editable table below.
    db::QueryDataset& wyjatki = *tblWyjatki_;
    if (!wyjatki.isActive())
        OtworzWyjatki();

    bool przeliczona = false;
    // A row that may not change skips the recalculation and the summing, and only the rounding at
    // the end still applies.
    if (WierszZmienialny) {
        // A locked sick pay is the user's amount and stays as it is.
        const bool chorobowePrzyjete = Zaznaczona("chbChorobowe");
        for (const char* kolumna : KolumnyZasilkow)
            if (!chorobowePrzyjete || qstrcmp(kolumna, "WynChorobowe") != 0)
                poleWiersza(kolumna).setAsInteger(0);
        db::TableDataset& tabela = tblWyjatki1();
        otworzWyjatkiEdycji(tblWyjatki2());
        const bool doDwudziestu = CurrentFirmOptions.chbOpcjePonizej20;

        // Every recomputed absence is written in one go; a pass that
        // recomputes none (most do) writes nothing to begin and end.
        std::optional<db::Transaction> transakcja;
        for (wyjatki.first(); !wyjatki.eof(); wyjatki.next()) {
            if (!tblWyjatkiFilterRecord(
                    wyjatki.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString(),
                    wyjatki.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger(),
                    wyjatki.fieldByName(QStringLiteral("RokRozliczenia")).asInteger(), A_Rok,
                    A_Miesiac))
                continue;
            // Brings the table to the query's absence, because the calculations below work on the
            // current record. An absence no longer found there is skipped.
            if (!tabela.locate(
                    QStringLiteral("ID"), wyjatki.fieldByName(QStringLiteral("ID")).value()))
                continue;
            // Only an absence with its settlement month counts.
            if (tabela.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString().size() <= 250
                || tabela.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger() == 0
                || tabela.fieldByName(QStringLiteral("RokRozliczenia")).asInteger() == 0)
                continue;
            const int typ = tabela.fieldByName(QStringLiteral("TypDnia")).asInteger();
            // The length check above guarantees that position 2 exists. An absence without the
            // mark is not recalculated, but its stored amount is still summed below.
            if (tabela.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString().at(2)
                == QLatin1Char('1')) {
                if (!transakcja)
                    transakcja.emplace(session_);
                // Edit mode must come first, as the calculation writes into this record.
                tabela.edit();
                przeliczona = true;
                try {
                    przeliczNieobecnosc(typ);
                    tabela.post();
                } catch (...) {
                    // The absence is left as stored; the caller reports the failure.
                    tabela.cancel();
                    // Leaves the method before the commit, so absences posted earlier in this pass
                    // are not committed either.
                    throw;
                }
            }

            // From here on the amounts are read from the table, not from the query, which still
            // holds the values from before the recalculation.
            const Zasilek zasilek = zasilekTypu(typ);
            // Passes over types without a column, benefits that a small firm does not pay itself,
            // and employer's sick pay when its amount is locked.
            if (!zasilek.kwota || (doDwudziestu && !zasilek.pracodawca)
                || (chorobowePrzyjete && zasilek.pracodawca))
                continue;
            db::Field& kwota = poleWiersza(zasilek.kwota);
            // Added up over the month's absences: a benefit of 500 with 120 in KwotaObSw raises
            // the column by 380.
            kwota.setAsCurrency(kwota.asCurrency()
                + tabela.fieldByName(QStringLiteral("KwotaSwiadczenia")).asCurrency()
                - tabela.fieldByName(QStringLiteral("KwotaObSw")).asCurrency());
            if (zasilek.dni) {
                db::Field& dni = poleWiersza(zasilek.dni);
                dni.setAsInteger(dni.asInteger()
                    + tabela.fieldByName(QStringLiteral("DniNieObIlosc")).asInteger());
            }
        }
        if (transakcja)
            transakcja->commit();
    }
    // The query is opened again after the commit so that it shows the new amounts; without a
    // recalculation it is still current.
    if (przeliczona)
        OtworzWyjatki();
    // Rounded once on the total, since rounding each absence could add up to a different sum.
    db::Field& wychowawczy = poleWiersza("ZWychowawczy");
    wychowawczy.setAsFloat(RoundAmount(0, wychowawczy.asFloat()));
}

// ---- deductions for sickness and leave ----

void PayrollRowCalc::krokCalcPotracenieChorobowe()
{
    // Left before the row is touched, so a locked deduction does not put it in edit mode.
    if (Zaznaczona("chbPotrChorobowe"))
        return;
    db::Dataset& e = *tblEtaty_;
    const auto pole = [this](const char* nazwa) -> db::Field& { return poleWiersza(nazwa); };
    if (!e.isEditing())
        e.edit();
    const int dni = dniMiesiaca(A_Rok, A_Miesiac);
    const int chory = pole("DniChorobyPelne80").asInteger() + pole("DniChorobyPelne100").asInteger()
        + pole("DefiniChorDniPelne").asInteger();
    long double potracenie = 0;
    if (chory < dni) {
        // Part of the month: 1/30 of the monthly pay a day of sickness.
        const long double premia = pole("Premia").asCurrency().toLongDouble();
        long double miesieczna = 0;
        // An incomplete month has its monthly pay built from the row's components; a complete one
        // starts from the full pay.
        if (NiepelnyMiesiac) {
            const sys::Currency stale = pole("PlacaPodstawowa50").asCurrency()
                + pole("DodatekDoZUS").asCurrency() + pole("Dodatki").asCurrency();
            // The algorithms differ in where the lump sum comes from: RyczaltKarty for 0 and 1,
            // the row's Ryczalt for 2. With another value the monthly part stays 0.
            switch (pole("ALGORYTM").asInteger()) {
            case 0:
            case 1:
                miesieczna = stale.toLongDouble() + RyczaltKarty;
                break;
            case 2:
                miesieczna = (stale + pole("Ryczalt").asCurrency()).toLongDouble();
                break;
            default:
                break;
            }
        } else {
            // The bonus is taken out because it gets its own term below and would otherwise be
            // counted twice.
            miesieczna = PlacaPelnaAll - premia;
        }
        // The two parts are rounded separately, which can differ from rounding their sum. For 7
        // days, a base of 1000 and a bonus of 100 give 233.33 + 23.33 = 256.66, while 7700 / 30
        // would round to 256.67.
        potracenie = RoundToDecimals(2,
                         static_cast<double>(chory
                             * (PodstawaChorDodatkowa + miesieczna - Sumy.DodatkiPozaChorobowa
                                 - Sumy.Nadliczboweall)
                             / 30))
            + RoundToDecimals(2, static_cast<double>(chory * premia / 30));
    } else {
        // The whole month: the whole gross of the sickness base.
        potracenie = RoundToDecimals(2,
            static_cast<double>(Sumy.Bruttoall - Sumy.DodatkiPozaChorobowa
                + Sumy.DodatkiDoChorobowej + Sumy.DodatSumaAllPierw));
    }
    // Full-month pay and base pay subtract this field, so they have to run after this step to see
    // the new amount.
    pole("PotracenieChorobowe").setAsCurrency(sys::Currency::fromLongDouble(potracenie));
}

void PayrollRowCalc::krokCalcPotracenieUrlopowe()
{
    if (Zaznaczona("cbxPotrUrlopowe"))
        return;
    db::Dataset& e = *tblEtaty_;
    const auto pole = [this](const char* nazwa) -> db::Field& { return poleWiersza(nazwa); };
    if (!e.isEditing())
        e.edit();
    // Collects the components in sys::Currency; the change to extended precision comes only after
    // the sum.
    sys::Currency skladniki = pole("PlacaPodstawowa50").asCurrency()
        + pole("PlacaPodstawowa").asCurrency() + pole("Premia").asCurrency()
        + SumaSkladnikow(true, true, 5, false) + pole("DodatPremia1").asCurrency()
        + pole("DodatPremia50_1").asCurrency();
    // Position 94 '0': the first additional list's addition enters the
    // holiday average.
    const QString& opcje = Opcje.OpcjeRobocze;
    // The position counts from 0, so the text needs at least 95 characters. With a shorter one the
    // addition is left out.
    if (opcje.size() > 94 && opcje.at(94) == QLatin1Char('0'))
        skladniki += pole("DodatDodatek1_1").asCurrency();
    long double podstawa = skladniki.toLongDouble();
    // The first additional list pays the overtime when its box is checked,
    // which it is while the list holds an amount for it.
    const bool nadgodzinyZListy = pole("ListaDodatkowa1").asBoolean()
        && pole("DodatNadliczb1").asCurrency() != sys::Currency();
    // Overtime leaves the base unless the additional list is on and holds a nonzero overtime
    // amount.
    if (!nadgodzinyZListy)
        podstawa -= Sumy.Nadliczboweall;
    podstawa = RoundToDecimals(2, static_cast<double>(podstawa));

    const int godzinyPracy = pole("LiczbaGodzinPracy").asInteger();
    // No share of leave can be formed without working hours, so Potracenia1 keeps its amount.
    if (godzinyPracy == 0)
        return;
    // The leave's share of the month's hours: 16 hours out of 160 on a base of 4000 take off 400.
    pole("Potracenia1")
        .setAsCurrency(sys::Currency::fromLongDouble(
            RoundToDecimals(2, static_cast<double>(GodzinyUrlopu() * podstawa / godzinyPracy))));
}

// ---- night work ----

void PayrollRowCalc::krokCalcNocne()
{
    db::Dataset& e = *tblEtaty_;
    const int godziny = poleWiersza("NocneIlosc").asInteger();
    // Checked before the minimum wage is read, so a row without night hours raises no message
    // about missing constants.
    if (Zaznaczona("chbNocne") || godziny == 0)
        return;
    if (!e.isEditing())
        e.edit();
    db::Field& nocne = poleWiersza("Nocne");

    // Without a minimum wage the step has no default: it is reported and the
    // allowance stays, or is 0 when the table could not be read.
    std::optional<sys::Currency> minimalne;
    // Only a database error is handled here; another exception reaches the caller.
    try {
        minimalne = WynagrodzenieMinimalneWMocy();
    } catch (const db::DatabaseError&) {
        nocne.setAsCurrency({});
    }
    if (!minimalne) {
        AddBladFmt(bledy::BrakNajnizszegoWynagrodzenia);
        Komunikat(RodzajKomunikatu::Informacja,
            QStringLiteral("Obliczenie kwoty należnej za pracę w godzinach nocnych\rjest nie "
                           "możliwe ponieważ nie wprowadzono kwoty najniższego "
                           "wynagrodzenia.\r\rKwotę najniższego wynagrodzenia "
                           "definiuje się w Kartoteki | Inne | Dane stałe."));
        return;
    }

    // The month's working days and daily hours from the year's constants.
    int dniRobocze = 0;
    long double czasPracy = 0;
    db::Dataset& stale = *DM1->tblStale;
    // The month is checked first because it indexes RoboDni. A month out of range or a year
    // without constants leaves both values at 0, which the next test reports. A successful search
    // also moves the shared table to that year.
    if (A_Miesiac >= 1 && A_Miesiac <= 12 && stale.locate(QStringLiteral("Rok"), A_Rok)) {
        dniRobocze = stale.fieldByName(QLatin1String(RoboDni[A_Miesiac - 1])).asInteger();
        czasPracy = stale.fieldByName(QStringLiteral("CzasPracy")).asFloat();
    }
    // Without daily hours there is no hour of the month either.
    if (dniRobocze == 0 || czasPracy == 0) {
        AddBladFmt(bledy::BrakLimituDniRoboczych);
        Komunikat(RodzajKomunikatu::Informacja,
            QStringLiteral("Obliczenie kwoty należnej za pracę w godzinach nocnych\rjest nie "
                           "możliwe ponieważ nie wprowadzono miesięcznego limitu dni "
                           "roboczy.\r\rLimit dni roboczych definiuje się w "
                           "Kartoteki | Inne | Dane stałe."));
        return;
    }
    // One fifth of the hourly minimum wage, rounded before the hours are applied. A wage of 4000
    // with 21 days of 8 hours gives 800 / 168 = 4.76, so 10 night hours bring 47.60, not 47.62.
    const long double stawka = RoundToDecimals(
        2, static_cast<double>(minimalne->toLongDouble() * 0.2L / (czasPracy * dniRobocze)));
    nocne.setAsCurrency(sys::Currency::fromLongDouble(godziny * stawka));
}
