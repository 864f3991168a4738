/*
 * Takes a payroll row from its pay components to income: revenue, social insurance and fund
 * contributions, the health contribution and income after costs. The steps pass results on through
 * the row's fields and the totals in Sumy, so their order matters: krokCalcPrzychod sets
 * Przychodall, krokCalcZUS sets the employee's contributions, and krokCalcSkladkaZdrowotna and
 * krokCalcDochod subtract them. Whether the Labour Fund is due depends on the employee's whole
 * month, not on this row alone. Missing yearly constants are entered in the report and the
 * calculation goes on.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/funduszpracy.h"
#include "data/ostatnieodczyty.h"
#include "payroll/rules/tax.h"
#include "payroll/rules/zus.h"
#include "platform/db/tabledataset.h"

#include <algorithm>
#include <initializer_list>

// Finds a field of the row by name and remembers its address, since the steps ask for the same
// fields again and again. The reference is good until the dataset's fields are rebuilt, so it
// should not be stored.
db::Field& PayrollRowCalc::poleWiersza(const char* nazwa) const
{
    // A changed fieldsId means that the remembered addresses belong to an earlier set of fields;
    // they are dropped before any of them is used.
    if (polaZbioru_ != tblEtaty_->fieldsId()) {
        pola_.clear();
        polaZbioru_ = tblEtaty_->fieldsId();
    }
    if (db::Field** znane = pola_.find(nazwa))
        return **znane;
    db::Field& pole = tblEtaty_->fieldByName(QLatin1String(nazwa));
    pola_.insert(nazwa, &pole);
    return pole;
}

// Reads an empty field as 0, so sums need no null checks. Where empty and 0 mean different things,
// the field itself has to be asked, as krokCalcSkladkaZdrowotna does for the health rate.
long double PayrollRowCalc::wartosc(const char* nazwa) const
{
    const db::Field& f = poleWiersza(nazwa);
    if (f.isNull())
        return 0;
    return f.type() == db::FieldType::Money ? f.asCurrency().toLongDouble()
                                            : static_cast<long double>(f.asFloat());
}

// Writes by the field's own type: money fields get a Currency, others a double. It does not switch
// the dataset to edit state, so the caller has to do that first.
void PayrollRowCalc::ustaw(const char* nazwa, long double kwota)
{
    db::Field& f = poleWiersza(nazwa);
    if (f.type() == db::FieldType::Money)
        f.setAsCurrency(sys::Currency::fromLongDouble(kwota));
    else
        f.setAsFloat(static_cast<double>(kwota));
}

void PayrollRowCalc::krokCalcPrzychod()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    Sumy.Przychodall = Grosze(wartosc("SredniaZaUrlop")) + wartosc("PlacaZasadnicza")
        + wartosc("WynChorobowe") + wartosc("DodatekDoPodatku") + wartosc("EkwiwalentZaUrlop");
    // A row without income has no costs; the editor gives them back as soon
    // as it has income again.
    const long double koszty = wartosc("KosztyUzysku");
    // The costs are remembered just when they are not 0, so repeated runs on a row without revenue
    // do not overwrite the saved amount. Costs of 111.25 become 0 while the revenue is 0 and
    // return as 111.25 with the next revenue.
    if (Sumy.Przychodall != 0 && koszty == 0) {
        ustaw("KosztyUzysku", KosztyUzyskuZapamietane);
    } else if (Sumy.Przychodall == 0) {
        if (koszty != 0)
            KosztyUzyskuZapamietane = koszty;
        ustaw("KosztyUzysku", 0);
    }
}

void PayrollRowCalc::krokCalcZUS()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    CalcWynagrodzenie100();

    // The base covers this row and the additional lists together. The part from the additional
    // lists is also kept separately below, as the second value of podstawy, because its
    // contributions are stored in fields of their own.
    const long double przychodZUS = wartosc("PlacaZasadnicza") + wartosc("DodatekDoZUS")
        + wartosc("SredniaZaUrlop") + wartosc("EkwiwalentZaUrlop") + DodatPrzychodZUSPierw
        + wartosc("DodatSrUrlopu1") + wartosc("DodatEkwiwal1");
    ustaw("PrzychodZUS", przychodZUS);
    PodstawyEmerytalne podstawy{
        Grosze(przychodZUS), Grosze(wartosc("DodatEkwiwal1") + DodatPrzychodZUSPierw)};

    CalcNarasEmerZus();
    CalcKoszty50Wykorzystane();
    // Before the pension base of the year is known, none was reached.
    const long double naras = std::max(NarasEmerZus, 0.0L);
    // A year without its cap is reported and left uncapped: a cap of 0 would
    // silently take every pension and disability contribution away. A year
    // without constants has no cap either; the first additional list's step
    // reports the missing row.
    if (const std::optional<QVariant> kwota30Ub = stalaRoku(RokWyplaty, "Kwota30Ub")) {
        if (!kwota30Ub->isNull())
            podstawy = OgraniczPodstawyEmerytalne(przychodZUS, podstawy, naras,
                static_cast<long double>(kwota30Ub->toDouble()), Sumy.DodatSumaAllPierw);
        else if (RokWyplaty > 1998)
            AddBladFmt(bledy::BrakKwoty30Ub, {QStringLiteral("Kwota30Ub"), int(RokWyplaty)});
    }
    ustaw("PrzychodZUSEmer", podstawy.PrzychodZUSEmer);
    ustaw("PrzychodZUSEmerDodatk", podstawy.PrzychodZUSEmerDodatk);
    ustaw(
        "PrzychodZUSPodstawowa", przychodZUS - (wartosc("DodatEkwiwal1") + Sumy.DodatSumaAllPierw));

    // Stays false when the employee's card is not found, so the funds are then charged by the
    // ordinary rules.
    bool zwolniony = false;
    ustawPracownika();
    if (PracownikZnaleziony) {
        const db::Dataset& karta = kartaWiersza();
        zwolniony = ZwolnionyZFPWiek(DataWyplaty,
                        karta.fieldByName(QStringLiteral("DataUrodzenia")).asDate(),
                        karta.fieldByName(QStringLiteral("Plec")).asBoolean())
            || ZwolnionyZFP12Miesiecy(karta.fieldByName(QStringLiteral("OpcjePerson")).asString(),
                A_Rok, A_Miesiac, karta.fieldByName(QStringLiteral("DataZatrudnienia")).asDate());
    }
    // The Labour Fund only where the month's base reaches the minimum wage;
    // the guaranteed-benefits fund has no such threshold.
    const bool bezFP = !zwolniony && !funduszPracyNalezny(przychodZUS);
    const db::Field& kodPracy = poleWiersza("KodPracy");
    // Needs both a payment date from 1 January 2010 on and a KodPracy above 0. A payment on 31
    // December 2009 does not qualify, nor does a row without a payment date.
    const bool pomostowa = DataWyplaty.isValid() && DataWyplaty >= QDate(2010, 1, 1)
        && !kodPracy.isNull() && kodPracy.asInteger() > 0;

    const double emerPracownik = wartosc("ZUSStopaEmeryt_Pracownik");
    const double rentPracownik = wartosc("ZUSStopaRentowe_Pracownik");
    const double chorPracownik = wartosc("ZUSStopaChorob_Pracownik");
    const double emerPracodawca = wartosc("ZUSStopaEmeryt_Pracodaw");
    const double rentPracodawca = wartosc("ZUSStopaRentowe_Pracodaw");
    const double wypadkPracodawca = wartosc("ZUSStopaWypadkow_Pracodaw");
    const double fp = wartosc("ZUSFPp");
    const double fg = wartosc("ZUSFGp");
    const double fep = wartosc("ZUSFEPp");
    const long double emer = podstawy.PrzychodZUSEmer;
    const long double emerDodatk = podstawy.PrzychodZUSEmerDodatk;

    long double sumaZUS = 0;
    if (RokWyplaty > 1998) {
        // The pension and disability amounts use the base after the yearly cap, the sickness and
        // accident amounts the uncapped one. Mixing up the two bases would show only for employees
        // who reach the cap.
        const struct {
            const char* pole;
            long double kwota;
        } podstawowe[] = {
            {"ZUSKwotaEmeryt_Pracownik", Skladka(emer, emerPracownik)},
            {"ZUSKwotaRentowe_Pracownik", Skladka(emer, rentPracownik)},
            {"ZUSKwotaChorob_Pracownik", Skladka(przychodZUS, chorPracownik)},
            {"ZUSKwotaEmeryt_Pracodaw", Skladka(emer, emerPracodawca)},
            {"ZUSKwotaRentowe_Pracodaw", Skladka(emer, rentPracodawca)},
            {"ZUSKwotaWypadkow_Pracodaw", Skladka(Grosze(przychodZUS), wypadkPracodawca)},
        };
        for (const auto& s : podstawowe) {
            ustaw(s.pole, s.kwota);
            sumaZUS += s.kwota;
        }
        // The employee's contributions of the previous run of this step.
        PrzychodBezZUS = std::max(
            wartosc("SumaDodatZUSPracownika") + Sumy.Przychodall - Sumy.SumaZUSPracownika, 0.0L);

        // These contributions are the additional lists' share of the amounts computed above, whose
        // base already includes this revenue. For that reason SumaZUSDodat is not added to
        // SumaZUS.
        const long double przychodDodatk = wartosc("DodatEkwiwal1") + DodatPrzychodZUSPierw;
        ustaw("PrzychodZUSDodatk", przychodDodatk);
        const long double dodatEmer = Skladka(emerDodatk, emerPracownik);
        const long double dodatRent = Skladka(emerDodatk, rentPracownik);
        const long double dodatChor = Skladka(przychodDodatk, chorPracownik);
        ustaw("ZUSKwotaDodatEmer_Pracow", dodatEmer);
        ustaw("ZUSKwotaDodatRent_Pracow", dodatRent);
        ustaw("ZUSKwotaDodatChor_Pracow", dodatChor);
        const long double dodatPracownika = dodatEmer + dodatRent + dodatChor;
        ustaw("SumaDodatZUSPracownika", dodatPracownika);
        const long double dodatEmerP = Skladka(emerDodatk, emerPracodawca);
        const long double dodatRentP = Skladka(emerDodatk, rentPracodawca);
        const long double dodatWypadP = Skladka(przychodDodatk, wypadkPracodawca);
        ustaw("ZUSKwotaDodatEmer_Pracod", dodatEmerP);
        ustaw("ZUSKwotaDodatRent_Pracod", dodatRentP);
        ustaw("ZUSKwotaDodatWypad_Pracod", dodatWypadP);
        const long double dodatPracodawcy = dodatEmerP + dodatRentP + dodatWypadP;
        ustaw("SumaDodatZUSPracodawcy", dodatPracodawcy);

        if (zwolniony) {
            ustaw("ZUSdodatFP", 0);
            ustaw("ZUSDodatFG", 0);
            ustaw("ZUSdodatFEP", 0);
        } else {
            ustaw("ZUSdodatFP", bezFP ? 0 : Skladka(przychodDodatk, fp));
            ustaw("ZUSDodatFG", Skladka(przychodDodatk, fg));
        }
        // Comes after the exemption branch, so a row that is exempt from the other two funds is
        // still charged here when pomostowa holds. The main amounts below follow the same order.
        if (pomostowa)
            ustaw("ZUSdodatFEP", Skladka(przychodDodatk, fep));
        ustaw("SumaZUSDodat",
            dodatPracodawcy + dodatPracownika + wartosc("ZUSdodatFP") + wartosc("ZUSDodatFG")
                + wartosc("ZUSdodatFEP"));
        PrzychodDodatBezZUS = Sumy.DodatPrzychAllPierw - dodatPracownika;
    } else {
        // For payment years up to 1998 there is one contribution at the rate ZUSUSp, with no split
        // between employee and employer.
        const long double us = Skladka(przychodZUS, wartosc("ZUSUSp"));
        ustaw("ZUSUS", us);
        sumaZUS = us;
    }

    const long double podstawa = Grosze(przychodZUS);
    if (zwolniony) {
        ustaw("ZUSFP", 0);
        ustaw("ZUSFG", 0);
        ustaw("ZUSFEP", 0);
    } else {
        ustaw("ZUSFP", bezFP ? 0 : Skladka(podstawa, fp));
        ustaw("ZUSFG", Skladka(podstawa, fg));
    }
    if (pomostowa)
        ustaw("ZUSFEP", Skladka(podstawa, fep));
    ustaw("SumaZUS", sumaZUS + wartosc("ZUSFP") + wartosc("ZUSFG") + wartosc("ZUSFEP"));

    // Read back from the row, so the totals agree with the amounts as stored. The health and
    // income steps use SumaZUSPracownika, and the next run of this step reads it as the previous
    // value.
    Sumy.SumaZUSPracownika = wartosc("ZUSKwotaEmeryt_Pracownik")
        + wartosc("ZUSKwotaRentowe_Pracownik") + wartosc("ZUSKwotaChorob_Pracownik");
    Sumy.SumaZUSPracodawcy = wartosc("ZUSKwotaEmeryt_Pracodaw")
        + wartosc("ZUSKwotaRentowe_Pracodaw") + wartosc("ZUSKwotaWypadkow_Pracodaw");
}

bool PayrollRowCalc::funduszPracyNalezny(long double przychodZUS)
{
    const auto [zatrudnienie, zwolnienie] = datyZatrudnienia();
    const auto dni = [this](std::initializer_list<const char*> pola) {
        int suma = 0;
        for (const char* pole : pola)
            suma += poleWiersza(pole).asInteger();
        return suma;
    };
    // The values are matched to the members by position, so the order of the three day sums
    // matters: sick days in working days, then unexcused and unpaid absence, then sick days in
    // full days.
    const WierszMiesiaca wiersz{A_Rok, A_Miesiac, zatrudnienie, zwolnienie,
        OpcjeEtatowReader(Opcje.OpcjeRobocze).Proporcja(), poleWiersza("DniPracy").asInteger(),
        dni({"DniChorobyPrac80", "DniChorobyPrac100", "DefiniChorDniPrac"}),
        dni({"DniNieobNieusp", "DniUrlopuBezp"}),
        dni({"DniChorobyPelne80", "DniChorobyPelne100", "DefiniChorDniPelne"})};
    // The month's calendar, which prorated the rate of a part month.
    const Kalendarz miesiac = wiersz.potrzebnyKalendarz()
        ? kalendarzOkresu(
            poleWiersza("Pracownik").asInteger(), WyznaczOkresRozliczenia(A_Rok, A_Miesiac, {}, {}))
        : Kalendarz{};
    // A row not yet saved has no Id, so there is no stored copy to leave out of the month's total.
    const db::Field& id = poleWiersza("Id");
    return funduszPracyMiesiaca(
        PodstawaFunduszuPracyWiersza(przychodZUS, UdzialMiesiacaWiersza(wiersz, miesiac)),
        id.isNull() ? std::nullopt : std::optional<int>(id.asInteger()));
}

// Adds the given base to the employee's other bases of the month and compares the sum with the
// minimum wage. pomijany names the row whose stored base is left out: its current amount arrives
// as podstawa and would otherwise count twice. With 2000.00 here and 1500.00 elsewhere, 3500.00 is
// compared.
bool PayrollRowCalc::funduszPracyMiesiaca(sys::Currency podstawa, std::optional<int> pomijany)
{
    // The month of payment decides, not the working month: a January row paid on 5 February is
    // tested against February. Without a payment date the working month is used.
    const QDate miesiac = DataWyplaty.isValid() ? DataWyplaty : QDate(A_Rok, A_Miesiac, 1);
    const QDate pierwszy(miesiac.year(), miesiac.month(), 1);
    const std::optional<WynagrodzenieMinimalne> minimalne = wynagrodzenieMinimalne(pierwszy);
    // Without a wage the threshold is unknown and the fund is charged; the
    // steps that read the wage report it missing (1102). Every row reads the
    // threshold, so it is here that a wage the user has not yet entered for
    // the year is reported rather than taken from the year before unseen.
    if (!minimalne)
        return true;
    // The older wage is reported but still serves as the threshold. A payment in 2005 with the
    // latest wage dating from 2004 gives an entry and a comparison with the 2004 amount.
    if (minimalne->od.isValid() && minimalne->od.year() < pierwszy.year())
        AddBladFmt(bledy::BrakWynagrodzeniaMinimalnegoNaRok,
            {pierwszy.year(), minimalne->od.toString(QStringLiteral("dd-MM-yyyy"))});
    const int pracownik = poleWiersza("Pracownik").asInteger();
    // Every pass of the row's contributions and its save ask for the same
    // base, which only a change of the rows, lists or bills moves.
    if (!inneTytuly_)
        inneTytuly_ = std::make_unique<
            OstatnieOdczyty<std::tuple<int, QDate, std::optional<int>>, sys::Currency>>(
            QStringList{
                QStringLiteral("f0001Y&D"), QStringLiteral("f0012Y&D"), QStringLiteral("FRach_YD")},
            2);
    // The key holds everything the query depends on besides the tables: employee, month and the
    // row left out. A new condition in the query has to become part of the key, or a stored answer
    // to another question could be returned.
    const sys::Currency inne
        = inneTytuly_->odczyt(session_, FirmDbPath, std::tuple{pracownik, pierwszy, pomijany}, [&] {
              return PodstawaFunduszuPracy(session_, pracownik, pierwszy, {pomijany, std::nullopt});
          });
    return FunduszPracyNalezny(podstawa + inne, minimalne->kwota);
}

void PayrollRowCalc::krokCalcSkladkaZdrowotna()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    const long double dodatPracownika = wartosc("SumaDodatZUSPracownika");
    // A row without a health rate, of a year whose constants have none: the
    // year's value was never typed, which is reported rather than charged 0
    // unseen.
    if (RokWyplaty > 1998 && poleWiersza("StopaKasyChorych").isNull()) {
        // The lookup moves the current row of the shared constants table. A year with no row at
        // all is not reported here.
        db::Dataset& stale = *DM1->tblStale;
        if (stale.locate(QStringLiteral("Rok"), RokWyplaty)
            && stale.fieldByName(QStringLiteral("StopaKasaChorych")).isNull())
            AddBladFmt(
                bledy::BrakStopyKasyChorych, {QStringLiteral("StopaKasaChorych"), int(RokWyplaty)});
    }
    // An empty rate is read as 0, so after the report entry the contribution comes out as 0.
    const double stopa = wartosc("StopaKasyChorych");
    Sumy.PrzychodKasyChorych
        = std::max(Grosze(wartosc("PodstawaZKCH") + DodatPrzychodKCHPierw + Sumy.Przychodall
                       + Sumy.DodatkiDoKCH - Sumy.DodatkiPozaKCH - Sumy.SumaZUSPracownika),
            0.0L);
    ustaw("PodstawaDodatKCH", Grosze(DodatPrzychodKCHPierw - dodatPracownika));
    // The additional lists' part: their health base less the employee's contributions on them.
    // With a base of 500, contributions of 80 and a rate of 9, it is 420 * 9 / 100 = 37.80.
    const long double dodatkowa
        = (DodatPrzychodKCHPierw
              - (wartosc("ZUSKwotaDodatRent_Pracow") + wartosc("ZUSKwotaDodatEmer_Pracow")
                  + wartosc("ZUSKwotaDodatChor_Pracow")))
        * stopa / 100;
    // The employee's contributions cover the additional lists too, and that share was already
    // deducted in dodatkowa, so it is added back here. With revenue 3000, contributions 480 of
    // which 80 additional, and no other supplements, the part is 2600 * 9 / 100 = 234.00.
    const long double podstawowa
        = std::max((Sumy.Przychodall + Sumy.DodatkiDoKCH - Sumy.DodatkiPozaKCH
                       - (wartosc("ZUSKwotaRentowe_Pracownik") + wartosc("ZUSKwotaEmeryt_Pracownik")
                           + wartosc("ZUSKwotaChorob_Pracownik"))
                       + dodatPracownika)
                * stopa / 100,
            0.0L);
    // The two parts are added before rounding, so their fractions are not rounded separately. The
    // 234.00 and 37.80 of the example give 271.80.
    const long double skladka = Grosze(podstawowa + dodatkowa);
    ustaw("KwotaKasyChorych", skladka);
    ustaw("KwotaDodatKasyChorych", Grosze(dodatkowa));
    Sumy.KwotaKasyChorychCalc = skladka;
}

void PayrollRowCalc::krokCalcDochod()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    Sumy.KosztyAll = wartosc("KosztyUzysku") + wartosc("KosztyUzysku50%");
    // The share of contributions belonging to the additional lists is not deducted here. Revenue
    // 3000, contributions 480 of which 80 additional, and costs 111.25 give 3000 - 400 - 111.25 =
    // 2488.75. Costs above the revenue give 0, not a loss.
    long double dochod = std::max(
        Grosze(Sumy.Przychodall - (Sumy.SumaZUSPracownika - wartosc("SumaDodatZUSPracownika"))
            - Sumy.KosztyAll),
        0.0L);
    // For this firm type the income is rounded to whole units after the floor at 0, so 2488.75
    // becomes 2489.
    if (PodatkiTypFirmy() == 1)
        dochod = RoundToDecimals(0, static_cast<double>(dochod));
    Sumy.Dochodall = dochod;
}
