/*
 * Works out the tax part of one payroll row: the rate, the tax on the basic, additional and
 * benefit lists, the payouts and the closing sums. The steps read and write the row's fields by
 * name and hand totals on in Sumy and in members such as StopaPodatku and Podatekall, so their
 * order matters. krokCalcPodatek leaves PodatekPrzyjety and KwotaOdliczonaKCH, which
 * krokCalcWyplata takes off the net, and krokCalcSumyKoncowe gathers what the other steps left.
 * The yearly scale and the joint taxation flag are read through caches held by the object.
 */
#include "payroll/row/payrollrowcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/ostatnieodczyty.h"
#include "payroll/row/wyplatalisty.h"
#include "payroll/rules/tax.h"
#include "payroll/rules/zus.h"
#include "platform/db/tabledataset.h"

#include <algorithm>

namespace {

// The amount is narrowed to double before it is rounded, so the extra precision of long double
// ends here.
long double naFirme(const QDate& data, long double kwota)
{
    return RoundByFirm(data, static_cast<double>(kwota));
}

} // namespace

// Spelt as literals, which the scale's look-ups find quickest.
const QString& PayrollRowCalc::kolumnaProc(int k)
{
    // k counts from 1 to 5 and is not checked. The array is static, so the returned reference
    // stays valid between calls.
    static const QString kolumny[] = {QStringLiteral("Proc_1"), QStringLiteral("Proc_2"),
        QStringLiteral("Proc_3"), QStringLiteral("Proc_4"), QStringLiteral("Proc_5")};
    return kolumny[k - 1];
}

const QString& PayrollRowCalc::kolumnaStopy(int k)
{
    // Here k may only be 1 to 4, one column fewer than for Proc.
    static const QString kolumny[] = {QStringLiteral("Stopa_1"), QStringLiteral("Stopa_2"),
        QStringLiteral("Stopa_3"), QStringLiteral("Stopa_4")};
    return kolumny[k - 1];
}

// Gives the scale of the payment year, or an empty optional when tblStopyPod has no row for it, so
// callers must test the result before using it.
const std::optional<SkalaPodatkowa>& PayrollRowCalc::skalaPodatkowa()
{
    if (!skale_)
        skale_ = std::make_unique<OstatnieOdczyty<int, std::optional<SkalaPodatkowa>>>(
            QStringList{QStringLiteral("d0014Y&D")}, 2);
    return skale_->odczyt(
        session_, DictionaryDbPath, int(RokWyplaty), [this]() -> std::optional<SkalaPodatkowa> {
            db::Dataset& s = *DM1->tblStopyPod;
            // locate places the table on the year's row, and the field reads below depend on that
            // position.
            if (!s.locate(QStringLiteral("ROK"), RokWyplaty))
                return std::nullopt;
            SkalaPodatkowa skala;
            // Columns count from 1 and the array from 0, so Proc_1 lands in Proc[0], the rate
            // krokCalcPodatek compares with.
            for (int k = 1; k <= 5; ++k)
                skala.Proc[static_cast<size_t>(k - 1)] = s.fieldByName(kolumnaProc(k)).asFloat();
            for (int k = 1; k <= 4; ++k)
                skala.Stopa[static_cast<size_t>(k - 1)] = s.fieldByName(kolumnaStopy(k)).asFloat();
            return skala;
        });
}

bool PayrollRowCalc::wspolneOpodatkowanie(int pracownik)
{
    // The key pairs employee and year, because the flag is looked up by both and one employee's
    // answer may differ between years.
    if (!wspolne_)
        wspolne_ = std::make_unique<OstatnieOdczyty<std::pair<int, int>, bool>>(
            QStringList{QStringLiteral("f0023Y&D")}, 2);
    return wspolne_->odczyt(session_, FirmDbPath, std::pair{pracownik, int(RokWyplaty)}, [&] {
        return DM1->tblKosztyByPerson
            ->lookup(QStringLiteral("ID_Pracownika;Rok"), {pracownik, int(RokWyplaty)},
                QStringLiteral("WspolneOpodatkowanie"))
            .toBool();
    });
}

// A row with no RodzajPracownika counts as paying no tax, and the null test also keeps the look-up
// from running without a key.
bool PayrollRowCalc::placiPodatek()
{
    const db::Field& rodzaj = poleWiersza("RodzajPracownika");
    return !rodzaj.isNull()
        && DM1->tblKosztyUzysku
               ->lookup(QStringLiteral("Id"), {rodzaj.asInteger()}, QStringLiteral("Podatek"))
               .toBool();
}

void PayrollRowCalc::PokazSumyPodatku(db::Dataset& etaty) const
{
    // The field names match the member names. The dataset is not put into edit mode here.
    const struct {
        const char* pole;
        long double suma;
    } pola[] = {{"PrzychodBezZUS", PrzychodBezZUS}, {"PrzychodDodatBezZUS", PrzychodDodatBezZUS},
        {"Podatekall", Podatekall}, {"Wyplataall", Wyplataall}, {"ZPodatekall", ZPodatekall},
        {"WynagrodzenieAll", WynagrodzenieAll}};
    for (const auto& p : pola)
        etaty.fieldByName(QLatin1String(p.pole)).setAsFloat(static_cast<double>(p.suma));
}

void PayrollRowCalc::CalcStopaPodatku()
{
    // Without the payment year's scale (reported when the row was opened)
    // the rate stays as it is.
    const std::optional<SkalaPodatkowa> skala = skalaPodatkowa();
    if (!skala)
        return;
    const bool wspolne = wspolneOpodatkowanie(poleWiersza("Pracownik").asInteger());
    // PracownikZnaleziony and the card are read only after this call. An employee who is not found
    // counts as having earned 0.
    ustawPracownika();
    const long double zarobek = PracownikZnaleziony
        ? kartaWiersza().fieldByName(QStringLiteral("Zarobek")).asCurrency().toLongDouble()
        : 0.0L;
    // When StopaZeSkali gives no rate, StopaPodatku keeps its earlier value.
    if (const std::optional<double> stopa = StopaZeSkali(
            *skala, poleWiersza("ProgPodatkowy").asInteger(), zarobek, wspolne, RokWyplaty))
        StopaPodatku = *stopa;
}

// Gets the basic list's tax as a remainder: the tax on the income of all three lists together,
// less the tax of the additional list and that of the benefits. Relief and the health contribution
// are taken off each part before the subtraction.
void PayrollRowCalc::krokCalcPodatek()
{
    db::Dataset& e = *tblEtaty_;
    // Each step opens the edit itself, and only if none is open, so the steps can follow one
    // another within a single edit.
    if (!e.isEditing())
        e.edit();
    const int typ = PodatkiTypFirmy();
    const long double zs = DochodDoOpodatkowania(wartosc("ZChorobowy") + wartosc("ZOpiekunczy")
            + wartosc("ZMacierzynski") + wartosc("ZDochod") + wartosc("ZSwiadRehab")
            + wartosc("ZWyrownawczy"),
        typ);
    const long double dd = DochodDoOpodatkowania(
        PrzychodDodatBezZUS - wartosc("DodatKoszty1") - wartosc("DodatKoszty50_1"), typ);
    // SumaZUSPracownika includes the additional list's contributions, so that part is taken out
    // first and only the basic list's share lowers this income.
    const long double dp = DochodDoOpodatkowania(Sumy.Przychodall
            - (Sumy.SumaZUSPracownika - wartosc("SumaDodatZUSPracownika"))
            - (wartosc("KosztyUzysku50%") + wartosc("KosztyUzysku")),
        typ);
    long double razem = zs + dd + dp;
    if (typ == 1)
        razem = RoundAmount(2, static_cast<double>(razem));

    const double stopa = StopaPodatku;
    // The scale is tested before it is dereferenced, since the year may have none. With Proc[0] at
    // 18 and a rate of 32 the three reliefs are cleared before they are read below, and steps that
    // run later find them at 0 too.
    if (DataWyplaty.isValid() && DataWyplaty >= QDate(2017, 1, 1) && skalaPodatkowa()
        && skalaPodatkowa()->Proc[0] < stopa) {
        // From 2017 the monthly relief is for the first bracket only.
        ustaw("DodatUlgaZaliczki1", 0);
        ustaw("ZUlgaZaliczki", 0);
        ustaw("UlgaZaliczki", 0);
    }
    const long double ud = wartosc("DodatUlgaZaliczki1");
    const long double uz = wartosc("ZUlgaZaliczki");
    const long double ub = wartosc("UlgaZaliczki");
    const long double ua = ud + uz + ub;
    // The largest relief is smaller than the sum only when more than one list has relief: 46, 0
    // and 0 pass, while 46, 46 and 0 give 92 and are reported. The calculation still goes on with
    // the sum.
    if (std::max({ud, uz, ub}) < ua)
        AddBladFmt(bledy::UlgaNaWieluListach);

    const bool podatek = placiPodatek();
    const long double tdd = podatek ? PodatekPoUldze(dd, stopa, ud) : 0.0L;
    const long double tzs = podatek ? PodatekPoUldze(zs, stopa, uz) : 0.0L;
    const long double tt = podatek ? PodatekPoUldze(razem, stopa, ua) : 0.0L;
    // ZaliczkaSwiadczUrlp is taken here as the row already holds it; the new value is written
    // further down.
    PodatekPrzedOdliczeniem = tt - tdd - tzs + wartosc("ZaliczkaSwiadczUrlp");

    // The health contribution deducted from each list's tax, as the
    // previous pass of the first additional list limited it.
    const QDate data = DataWyplatyListy();
    // The total and two parts are rounded, and the basic tax is what remains, so the three parts
    // always add up to the rounded total. With rounding to whole złoty and no contribution, parts
    // of 30.4 each make 91.2: r is 91, p and q are 30, and u becomes 31.
    const long double p = naFirme(data, tdd - wartosc("SkladkaOdliczonaDodat"));
    const long double q = naFirme(data, tzs);
    const long double r = naFirme(data, tt - wartosc("SkladkaOdliczona"));
    const long double u = r - p - q;
    PodatekPodstawowy = u;
    ustaw("KwotaOdliczonaKCH",
        RokWyplaty < 2003 ? wartosc("KwotaKasyChorych") - wartosc("KwotaDodatKasyChorych")
                          : wartosc("SkladkaOdliczona") - wartosc("SkladkaOdliczonaDodat"));

    const long double swiadczenie = wartosc("SwiadczenieUrlop");
    // The rate is a percentage and the advance is in whole złoty: 1010 at 17 gives 171.7, so 172.
    const long double zaliczkaSwiadczenia
        = RoundToDecimals(0, static_cast<double>(swiadczenie * stopa / 100));
    ustaw("ZaliczkaSwiadczUrlp", zaliczkaSwiadczenia);
    PodatekPodstawowy += zaliczkaSwiadczenia;
    if (!podatek)
        PodatekPodstawowy = 0;
    Podatekall = zaliczkaSwiadczenia + u;
    // With the tax locked, the amount stored in the row is used in place of the computed one, here
    // and in the net that krokCalcWyplata works out.
    Sumy.PodatekPrzyjety = PodatekZablokowany() ? wartosc("Podatek") : Podatekall;

    // The outer max keeps the pay from going below 0 when deductions exceed the income.
    WynagrodzenieAll = std::max(swiadczenie + (Sumy.Przychodall - Sumy.PodatekPrzyjety)
            - (Sumy.SumaZUSPracownika - wartosc("SumaDodatZUSPracownika"))
            - wartosc("KwotaOdliczonaKCH") - Sumy.PotrKCH - wartosc("Potracenia2")
            + wartosc("DodatekDoZUS") + wartosc("KorektaPodatku") + wartosc("DodatekPozaZusPdof"),
        0.0L);
    // krokCalcSumyKoncowe adds DodatWynag1 to this copy to get the row's Wynagrodzenie.
    WynagrodzenieRobocze = WynagrodzenieAll;
    if (RokWyplaty < 2003)
        Sumy.PotrKCH = Zaznaczona("cbxKCHDowysZaliczki") ? 0.0L
                                                         : wartosc("KwotaKasyChorych")
                - wartosc("KwotaDodatKasyChorych") - wartosc("KwotaOdliczonaKCH");
    // A flat 19 percent, independent of StopaPodatku, and not added to the tax computed above.
    ustaw("PodatekPodat_19", naFirme(data, wartosc("Podat_19") * 0.19L));
}

// Works out the basic list's net and splits it into transfer and cash. It relies on
// PodatekPrzyjety and KwotaOdliczonaKCH, so krokCalcPodatek has to run first.
void PayrollRowCalc::krokCalcWyplata()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    long double netto = (Sumy.Przychodall - Sumy.PodatekPrzyjety)
        - (Sumy.SumaZUSPracownika - wartosc("SumaDodatZUSPracownika"));
    if (RokWyplaty < 2003) {
        netto -= wartosc("KwotaOdliczonaKCH");
    } else {
        // The health contribution leaves the net once: its part deducted
        // from the basic list's tax (the row's SumOdliczonej less the
        // additional list's part) and the part that was not (PotrKCH).
        const long double sumOdliczonej
            = wartosc("KwotaOdliczonaKCH") + wartosc("KwotaDodatOdliczonaKCH");
        // The additional list's part is added above and taken off again here, so the net falls by
        // KwotaOdliczonaKCH plus PotrKCH whatever that part is.
        netto -= (sumOdliczonej - wartosc("KwotaDodatOdliczonaKCH")) + Sumy.PotrKCH;
    }
    netto += -wartosc("Potracenia2") + wartosc("DodatekDoZUS") + wartosc("DodatekPozaZusPdof")
        + wartosc("KorektaPodatku") - wartosc("WynagrodzenieWnaturze") + wartosc("SwiadczenieUrlop")
        - wartosc("Podat_Pit40Doplata") + wartosc("Podat_pit40NadplataZal")
        + wartosc("Podat_pit40NadplataGot");

    // The transfer already in the row goes in and the resulting one is written back. Wyplataall
    // then holds just the cash part, not the whole net.
    const WyplataListy wyplata = RozdzielWyplate(netto, wartosc("PrzelewWyplaty"),
        {Zaznaczona("chbPrzelwey"), Zaznaczona("chbPrzelewWyn"), CurrentFirmOptions.cbZerujUjemna,
            bledy::PrzelewListyPodstawowej, bledy::GotowkaListyPodstawowej},
        Raport());
    ustaw("PrzelewWyplaty", wyplata.Przelew);
    Wyplataall = wyplata.Gotowka;
    // "Do wypłaty" shows the column, which the save's final sums write: the
    // net goes into it as it is computed, so that the editor shows what the
    // save will store and not what the row held before the recalculation.
    ustaw("Wyplata", Wyplataall);
}

// Taxes each benefit separately, takes the relief off their sum, and splits the benefits less tax
// and deductions into transfer and cash.
void PayrollRowCalc::krokCalcZasilkiPodatek()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    if (poleWiersza("ZPorodowy").isNull())
        ustaw("ZPorodowy", 0);
    const int typ = PodatkiTypFirmy();
    // The benefit as taxed: to whole złoty under tax type 1.
    const auto zasilek = [this, typ](const char* pole) {
        const long double kwota = wartosc(pole);
        return typ == 1 ? RoundToDecimals(0, static_cast<double>(kwota)) : kwota;
    };
    // With a ticked lock box, or a tax type other than 0 or 1, the stored tax stays as it is and
    // still enters the sum below. A null blokada means there is no box to test.
    const auto podatekZasilku = [&](const char* zPola, const char* doPola, const char* blokada) {
        if ((typ == 0 || typ == 1) && !(blokada && Zaznaczona(blokada)))
            ustaw(doPola, Skladka(zasilek(zPola), StopaPodatku));
    };

    if ((typ == 0 || typ == 1) && !Zaznaczona("chbZasilekChorobowy")) {
        // With 22 DniPracy, 20 days at 80 and 2 at 100 make a full month and the costs come off;
        // 21 days in all would not.
        const bool calyMiesiac = poleWiersza("DniChorobyPelne80").asInteger()
                + poleWiersza("DniChorobyPelne100").asInteger()
            == poleWiersza("DniPracy").asInteger();
        // Sick all month, the benefit bears the month's costs.
        ustaw("ZPotraceniaChorobowy",
            Skladka(zasilek("ZChorobowy") - (calyMiesiac ? Sumy.KosztyAll : 0.0L), StopaPodatku));
    }
    // The rehabilitation benefit's tax has no lock box.
    podatekZasilku("ZSwiadRehab", "ZPotracenieSwiadRehab", nullptr);
    // The rate is refreshed at this point: the two taxes above use the rate found on entry, the
    // three below the one just set.
    CalcStopaPodatku();
    podatekZasilku("ZOpiekunczy", "ZPotraceniaOpiekunczy", "chbZasilekOpiekunczy");
    podatekZasilku("ZMacierzynski", "ZPotraceniaMacierzynski", "chbZasilekMacierzynski");
    podatekZasilku("ZWyrownawczy", "ZPotraceniaWyrownawczy", "chbZasilekWyrownawczy");

    // Relief larger than the taxes gives 0, not a negative tax: 30 of tax with 46 of relief ends
    // at 0.
    long double podatek
        = std::max(wartosc("ZPotraceniaOpiekunczy") + wartosc("ZPotraceniaChorobowy")
                + wartosc("ZPotraceniaMacierzynski") + wartosc("ZPotraceniaWyrownawczy")
                + wartosc("ZPotracenieSwiadRehab") - wartosc("ZUlgaZaliczki"),
            0.0L);
    // Computed after the sum, so this amount is not part of ZPodatek.
    ustaw("ZPotraceniaRehabilitacyjn", Skladka(wartosc("ZRehabilitacyjny"), StopaPodatku));

    const QDate data = DataWyplatyListy();
    podatek = naFirme(data, podatek);
    ustaw("ZPodatek", podatek);
    ZPodatekall = podatek;
    ustaw("ZPotraceniaRehabilitacyjn", naFirme(data, wartosc("ZPotraceniaRehabilitacyjn")));
    // The single taxes are rounded only now, after ZPodatek was formed from their unrounded
    // values.
    if (typ == 1)
        for (const char* pole : {"ZPotraceniaChorobowy", "ZPotraceniaOpiekunczy",
                 "ZPotraceniaMacierzynski", "ZPotraceniaWyrownawczy"})
            ustaw(pole, RoundAmount(0, static_cast<double>(wartosc(pole))));
    ZPodatekPrzedOdliczeniem = ZPodatekall;
    // No health contribution is charged on the benefits, so the tax before and after its deduction
    // is the same.
    ustaw("KwotaZOdliczonaKCH", 0);
    ustaw("PodstawaZKCH", 0);
    ustaw("KwotaZKasaChorych", 0);

    // The payout takes in more benefits than are taxed above; ZRodzinny and ZPielegnacyjny, for
    // example, add to it without any tax.
    long double zasilki = 0;
    for (const char* pole : {"ZOpiekunczy", "ZChorobowy", "ZMacierzynski", "ZPorodowy", "ZDochod",
             "ZPogrzebowy", "ZSwiadRehab", "ZWychowawczy", "ZRehabilitacyjny", "ZRodzinny",
             "ZPielegnacyjny", "ZWyrownawczy", "DodZUrodzenieDziecka", "DodZKsztalcenieRehabilita",
             "DodZRozpoczecieRokuSzk", "DodZDzieckoPozaMiejscZam"})
        zasilki += wartosc(pole);
    Sumy.Zasilkiall = zasilki;
    const bool przelewZablokowany = Zaznaczona("chbZPrzelwey");
    // The third flag is fixed at true here, while the basic list takes it from the firm's
    // cbZerujUjemna option.
    const WyplataListy wyplata = RozdzielWyplate(zasilki - wartosc("ZPodatek")
            - wartosc("KwotaZOdliczonaKCH") - wartosc("PotracenieZasilki"),
        wartosc("ZPrzelew"),
        {przelewZablokowany, Zaznaczona("chbZPrzelewWyn"), true, bledy::PrzelewListyZasilkowej,
            bledy::GotowkaListyZasilkowej},
        Raport());
    // A locked transfer is left as it stands, empty or not.
    if (!przelewZablokowany)
        ustaw("ZPrzelew", wyplata.Przelew);
    ustaw("ZWyplata", wyplata.Gotowka);
    // This total is taken before PotracenieZasilki and before the split, so it can be larger than
    // the ZWyplata field.
    Sumy.ZWyplataall = zasilki - ZPodatekall;
}

// Taxes the additional list and deducts its health contribution, but never more than the tax
// itself. The tax before that deduction is kept in DodatPodatekPrzedOdliczeniem.
void PayrollRowCalc::krokCalcPodatekDodatkowy()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    long double dochod = DodatDochodPodatkowy - DodatZwolnione;
    if (PodatkiTypFirmy() == 1)
        dochod = RoundToDecimals(0, static_cast<double>(dochod));
    long double podatek = PodatekPoUldze(dochod, StopaPodatku, wartosc("DodatUlgaZaliczki1"));
    DodatPodatekPrzedOdliczeniem = podatek;

    const long double skladka = wartosc("KwotaDodatKasyChorych");
    const long double odliczana = RokWyplaty < 2003 ? skladka : wartosc("SkladkaOdliczonaDodat");
    // A tax of 100 with 80 to deduct leaves 20. With 120 to deduct, only 100 is recorded as
    // deducted and the tax ends at 0.
    if (odliczana <= podatek) {
        podatek -= odliczana;
        ustaw("KwotaDodatOdliczonaKCH", skladka);
    } else {
        ustaw("KwotaDodatOdliczonaKCH", podatek);
        podatek = 0;
    }
    podatek = naFirme(DataWyplatyListy(), Grosze(podatek));
    // Before 2003 the part that did not fit into the tax, 20 in the case of 120 against 100, is
    // kept as a separate deduction unless the box is ticked.
    if (RokWyplaty < 2003)
        Sumy.PotrDodatKCh = Zaznaczona("cbxKCHDowysZaliczki")
            ? 0.0L
            : skladka - wartosc("KwotaDodatOdliczonaKCH");
    // Tested last, so the contribution fields above are filled in even for a row that pays no tax.
    if (!placiPodatek())
        podatek = 0;
    Sumy.DodatPodatekAllPierw = podatek;
}

// Writes the row's closing fields from what the other steps left in Sumy, the members and the row,
// so it has to run after them.
void PayrollRowCalc::krokCalcSumyKoncowe()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    ustaw("Przychod", Sumy.Przychodall + Sumy.DodatPrzychAllPierw);
    ustaw("Przychod50", wartosc("PlacaPodstawowa50") + wartosc("DodatPremia50_1"));
    ustaw("Dochod", Sumy.Dochodall + Sumy.DodatDochodAllPierw);
    ustaw("Wynagrodzenie", DodatWynag1 + WynagrodzenieRobocze);
    ustaw("DodatDochod1", Sumy.DodatDochodAllPierw);
    ustaw("DodatPrzychod1", Sumy.DodatPrzychAllPierw);
    ustaw("DodatWynagrodz1", DodatWynag1);
    ustaw("PodstawaKCH", Sumy.PrzychodKasyChorych);

    const QDate data = DataWyplatyListy();
    // A locked tax goes in as krokCalcPodatek accepted it; otherwise the computed basic tax is
    // used. The tax on benefits and on the additional list is added either way.
    const long double podstawowy = PodatekZablokowany() ? Sumy.PodatekPrzyjety : PodatekPodstawowy;
    ustaw("Podatek", naFirme(data, wartosc("ZPodatek") + podstawowy + Sumy.DodatPodatekAllPierw));
    ustaw("KosztyUzyskSuma", wartosc("KosztyUzysku") + wartosc("DodatKoszty1"));
    ustaw("KosztyUzysk50Suma", wartosc("KosztyUzysku50%") + wartosc("DodatKoszty50_1"));
    ustaw("DodatPodatek1", naFirme(data, Sumy.DodatPodatekAllPierw));
    ustaw("DodatDowyplaty1", DodatWyplataAllPierw);
    ustaw("Wyplata", Wyplataall);

    // Replaces the total left by krokCalcZasilkiPodatek with the sum of the single taxes as they
    // now stand in the row.
    ZPodatekall = wartosc("ZPotraceniaChorobowy") + wartosc("ZPotraceniaOpiekunczy")
        + wartosc("ZPotraceniaMacierzynski") + wartosc("ZPotraceniaWyrownawczy")
        + wartosc("ZPotracenieSwiadRehab") - wartosc("ZUlgaZaliczki");
    ustaw("ZPrzychod",
        wartosc("ZChorobowy") + wartosc("ZOpiekunczy") + wartosc("ZMacierzynski")
            + wartosc("ZDochod") + wartosc("ZRehabilitacyjny") + wartosc("ZWyrownawczy")
            + wartosc("ZSwiadRehab"));
    // The benefits' cash part paid with the basic list's transfer.
    if (Opcje.OpcjeRobocze.size() > 19 && Opcje.OpcjeRobocze.at(19) == QLatin1Char('1'))
        ustaw("PrzelewWyplaty", wartosc("PrzelewWyplaty") + wartosc("ZWyplata"));
}
