/*
 * Works out one payout list of a payroll row in steps that hand values on through members and row
 * columns. krokCalcListaDodatkowa gathers the amounts into revenue and bases,
 * krokListaDodatkowaDochod takes costs and contributions off that revenue, and
 * krokListaDodatkowaWyplata arrives at the net and splits it into transfer and cash. The order
 * matters, since each later step reads the revenue sum the first one sets. The remaining methods
 * move, remove or clear amounts on the list and then recalculate.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/rounding.h"
#include "payroll/row/listadodatkowaopcje.h"
#include "payroll/row/wyplatalisty.h"
#include "payroll/rules/tax.h"
#include "payroll/rules/zus.h"
#include "platform/db/tabledataset.h"

#include <algorithm>

// The first additional payroll list of a row: its sums, contributions,
// costs, income, tax and payout, and the limit of the health contribution
// that the whole row may deduct from its tax advances.

namespace {

// The limit applies from the payment year 2003 on; its percent when the
// constants give none.
constexpr int RokLimituSkladki = 2003;
constexpr long double DomyslnyLimitSkladki = 7.75L;

} // namespace

void PayrollRowCalc::krokCalcListaDodatkowa()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    const ListaDodatkowaOpcje opcje = ListaDodatkowaOpcje::read(Opcje.OpcjeRobocze);
    const long double premia = wartosc("DodatPremia1");
    const long double premia50 = wartosc("DodatPremia50_1");
    const long double dodatek = wartosc("DodatDodatek1_1");
    const long double nadgodziny = wartosc("DodatNadliczb1");
    const long double chorobowe = wartosc("DodatWynch1");
    const long double zaUrlop = wartosc("DodatSrUrlopu1");
    const long double ekwiwalent = wartosc("DodatEkwiwal1");

    // DodatWynch1, DodatSrUrlopu1 and DodatEkwiwal1 stay out of this sum, and so out of both bases
    // taken from it. With bonuses of 100 and 200, overtime 50 and an addition of 30 the sum is
    // 380; a base is 380 with its option set and 350 without.
    Sumy.DodatSumaAllPierw = premia50 + premia + nadgodziny + dodatek;
    const long double bezDodatku = Sumy.DodatSumaAllPierw - dodatek;
    DodatPrzychodZUSPierw = opcje.ZUS ? Sumy.DodatSumaAllPierw : bezDodatku;
    PodstawaChorDodatkowa = opcje.WynChor ? Sumy.DodatSumaAllPierw : bezDodatku;
    DodatPrzychodKCHPierw = premia + premia50 + nadgodziny + chorobowe + zaUrlop + ekwiwalent
        + (opcje.UbZdrow ? dodatek : 0.0L);
    DodatZwolnione = opcje.PDOF ? 0.0L : dodatek;
    // Takes all seven amounts whatever the options say, because the net is later counted down from
    // this total.
    Sumy.DodatPrzychAllPierw
        = dodatek + ekwiwalent + nadgodziny + premia + premia50 + zaUrlop + chorobowe;
}

void PayrollRowCalc::krokListaDodatkowaDochod()
{
    // The 50 % costs are half the bonus less its share of the list's
    // contributions.
    const long double premia50 = wartosc("DodatPremia50_1");
    const long double przychodZUS = wartosc("PrzychodZUSDodatk");
    // A list without contribution revenue has no share to take off, and the test also avoids
    // dividing by zero. With a bonus of 1000, revenue of 2000 and contributions of 274.20 the
    // share is 0.1371, so the costs are 500 * 0.8629 = 431.45.
    const long double koszty50 = przychodZUS != 0
        ? 0.5L * premia50 * (1.0L - wartosc("SumaDodatZUSPracownika") / przychodZUS)
        : 0.5L * premia50;
    // Negative costs would raise the income, so they stop at zero. The column is written before
    // the total below reads it back.
    ustaw("DodatKoszty50_1", Grosze(std::max(koszty50, 0.0L)));
    DodatKosztyAllPierw = wartosc("DodatKoszty1") + wartosc("DodatKoszty50_1");

    DodatDochodPodatkowy
        = Sumy.DodatPrzychAllPierw - DodatKosztyAllPierw - zusPracownikaListyDodatkowej();
    // Only firm type 1 rounds the income to whole units; DodatDochodPodatkowy keeps the exact
    // amount either way.
    Sumy.DodatDochodAllPierw = PodatkiTypFirmy() == 1
        ? RoundToDecimals(0, static_cast<double>(DodatDochodPodatkowy))
        : DodatDochodPodatkowy;
}

// Income and net both subtract this sum, so the same contributions leave each of them. The three
// columns must be filled before either step runs.
long double PayrollRowCalc::zusPracownikaListyDodatkowej() const
{
    return wartosc("ZUSKwotaDodatEmer_Pracow") + wartosc("ZUSKwotaDodatRent_Pracow")
        + wartosc("ZUSKwotaDodatChor_Pracow");
}

void PayrollRowCalc::krokListaDodatkowaWyplata()
{
    // Cleared first because LimitSkladkiZdrowotnej returns early for the years before the limit
    // and copies these two as they stand; an earlier calculation's amounts would otherwise carry
    // over.
    SkladkaPotrZWynag = 0;
    SkladkaPotrZWynagDodat = 0;
    LimitSkladkiZdrowotnej();

    // The list's net: the health contribution leaves it as far as it is
    // deducted from the tax when collected only up to the tax.
    const long double zdrowotna = Zaznaczona("cbxKCHDowysZaliczki")
        ? wartosc("KwotaDodatOdliczonaKCH")
        : wartosc("KwotaDodatKasyChorych");
    DodatWynag1 = Sumy.DodatPrzychAllPierw - Sumy.DodatPodatekAllPierw - zdrowotna
        - wartosc("DodatKorektaPod1") - zusPracownikaListyDodatkowej();
    WyplataListyDodatkowej();
    pokazListeDodatkowa();
}

void PayrollRowCalc::LimitSkladkiZdrowotnej()
{
    if (RokWyplaty < RokLimituSkladki) {
        // Before the limit both parts are empty, so nothing is taken off.
        Sumy.PotrKCH = SkladkaPotrZWynag - SkladkaPotrZWynagDodat;
        Sumy.PotrDodatKCh = SkladkaPotrZWynagDodat;
        return;
    }
    // The advances of all three parts are added before the cut at zero, so a negative part lowers
    // the others.
    ZaliczkaNaPodatPrzedOdliczeniami = std::max(
        PodatekPrzedOdliczeniem + ZPodatekPrzedOdliczeniem + DodatPodatekPrzedOdliczeniem, 0.0L);
    const long double zaliczka = ZaliczkaNaPodatPrzedOdliczeniami;
    const bool doWysokosciZaliczki = Zaznaczona("cbxKCHDowysZaliczki");
    const long double doOdliczenia = doWysokosciZaliczki
        ? std::min(zaliczka, Sumy.KwotaKasyChorychCalc)
        : Sumy.KwotaKasyChorychCalc;
    ustaw("SkladkaPobrana", doOdliczenia);

    // Stays in force when the year has no constants or an empty limit. Both cases are reported,
    // yet the calculation goes on.
    long double limit = DomyslnyLimitSkladki;
    const std::optional<QVariant> stala = stalaRoku(RokWyplaty, "LimitKasyChorych");
    if (!stala)
        AddBladFmt(bledy::BrakDanychStalych, {int(RokWyplaty)});
    if (!stala || stala->isNull())
        AddBladFmt(bledy::BrakLimituSkladkiZdrowotnej);
    else
        limit = static_cast<long double>(stala->toDouble());

    // The smallest of advance, contribution and limit is deducted; the rest comes out of the pay.
    // With an advance of 200, a contribution of 180 and a base of 2000 at 7.75 %, the limit is
    // 155.00, so 155 is deducted and 25 remains.
    const long double odliczona = std::min(
        zaliczka, std::min(doOdliczenia, Grosze(Sumy.PrzychodKasyChorych * limit / 100.0L)));
    ustaw("SkladkaOdliczona", odliczona);
    SkladkaPotrZWynag = doOdliczenia - odliczona;

    const long double podatekListy = DodatPodatekPrzedOdliczeniem;
    const long double dodatOdliczona = doWysokosciZaliczki
        ? std::min(wartosc("KwotaDodatKasyChorych"), podatekListy)
        : wartosc("KwotaDodatKasyChorych");
    ustaw("KwotaDodatOdliczonaKCH", dodatOdliczona);
    // The same rule for the list alone, measured against its own tax and its own base.
    const long double odliczonaDodat = std::min(podatekListy,
        std::min(dodatOdliczona, Grosze(wartosc("PodstawaDodatKCH") * limit / 100.0L)));
    ustaw("SkladkaOdliczonaDodat", odliczonaDodat);
    SkladkaPotrZWynagDodat = dodatOdliczona - odliczonaDodat;

    // The list's part is taken out of the row's total, so the two sums together give
    // SkladkaPotrZWynag: 25 in all with 10 on the list leaves 15 here.
    Sumy.PotrKCH = SkladkaPotrZWynag - SkladkaPotrZWynagDodat;
    Sumy.PotrDodatKCh = SkladkaPotrZWynagDodat;
}

void PayrollRowCalc::WyplataListyDodatkowej()
{
    // Deductions come off the net before the split. DodatPrzelew1 is both the requested transfer
    // and, once written back, the resulting one, so the next calculation starts from this result.
    const WyplataListy wyplata
        = RozdzielWyplate(DodatWynag1 - wartosc("DodatPotrWypl1"), wartosc("DodatPrzelew1"),
            {Zaznaczona("chbDodPrzelwey"), Zaznaczona("chbDodPrzelewWyn"), true,
                bledy::PrzelewListyDodatkowej, bledy::GotowkaListyDodatkowej},
            Raport());
    ustaw("DodatPrzelew1", wyplata.Przelew);
    DodatWyplataAllPierw = wyplata.Gotowka;
    // As the basic list's net: the editor's "Do wypłaty" shows what the save
    // will store, not what the row held before the recalculation.
    ustaw("DodatDowyplaty1", DodatWyplataAllPierw);
}

// Every column is written by now: a later write empties these again.
void PayrollRowCalc::pokazListeDodatkowa()
{
    ustaw("DodatKosztyAllPierw", DodatKosztyAllPierw);
    ustaw("DodatWynag1", DodatWynag1);
    ustaw("DodatWyplataAllPierw", DodatWyplataAllPierw);
    if (RokWyplaty < RokLimituSkladki) {
        // Emptied rather than set to zero.
        poleWiersza("SkladkaPotrZWynag").clear();
        poleWiersza("SkladkaPotrZWynagDodat").clear();
        return;
    }
    ustaw("ZaliczkaNaPodatPrzedOdliczeniami", ZaliczkaNaPodatPrzedOdliczeniami);
    ustaw("SkladkaPotrZWynag", SkladkaPotrZWynag);
    ustaw("SkladkaPotrZWynagDodat", SkladkaPotrZWynagDodat);
}

// ---- moving amounts onto the list ----

namespace {

// The list's columns that a cleared switch empties.
const char* const KwotyListy[] = {"DodatPremia1", "DodatPremia50_1", "DodatDodatek1_1",
    "DodatNadliczb1", "DodatWynch1", "DodatSrUrlopu1", "DodatEkwiwal1", "DodatKoszty1",
    "DodatKoszty50_1", "DodatUlgaZaliczki1", "DodatKorektaPod1", "DodatPotrWypl1", "DodatPrzelew1"};

} // namespace

const char* PayrollRowCalc::PoleListy(PozycjaListy pozycja)
{
    switch (pozycja) {
    case PozycjaListy::Nadgodziny:
        return "DodatNadliczb1";
    case PozycjaListy::Chorobowe:
        return "DodatWynch1";
    case PozycjaListy::Urlop:
        return "DodatSrUrlopu1";
    case PozycjaListy::Ekwiwalent:
        return "DodatEkwiwal1";
    }
    return "";
}

// Tests each column by itself, so amounts that cancel out, such as 100 and -100, still count as a
// filled list.
bool PayrollRowCalc::ListaDodatkowaWypelniona() const
{
    return std::any_of(std::begin(KwotyListy), std::end(KwotyListy),
        [this](const char* pole) { return wartosc(pole) != 0; });
}

void PayrollRowCalc::WyzerujListeDodatkowa()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    // All columns are zeroed before the single recalculation, so no result is built from a
    // half-cleared list.
    for (const char* pole : KwotyListy)
        ustaw(pole, 0);
    PrzeliczWszystko();
}

void PayrollRowCalc::PrzeniesNaListe(PozycjaListy pozycja)
{
    db::Dataset& e = *tblEtaty_;
    // An amount already on the list stays: a repeated move could otherwise overwrite it with a
    // source that the first move set to zero.
    if (wartosc(PoleListy(pozycja)) != 0)
        return;
    if (!e.isEditing())
        e.edit();
    struct Zrodlo {
        const char* pole;
        const char* blokada;
    };
    const Zrodlo zrodlo = pozycja == PozycjaListy::Chorobowe
        ? Zrodlo{"WynChorobowe", "chbChorobowe"}
        : pozycja == PozycjaListy::Urlop      ? Zrodlo{"SredniaZaUrlop", "chbSredniaZaUr"}
        : pozycja == PozycjaListy::Ekwiwalent ? Zrodlo{"EkwiwalentZaUrlop", "chbEkwiwal"}
                                              : Zrodlo{nullptr, nullptr};
    // Overtime has no single source column; it comes from the row's sum, and nothing is zeroed in
    // return.
    if (!zrodlo.pole) {
        ustaw(PoleListy(pozycja), Sumy.Nadliczboweall);
    } else {
        ustaw(PoleListy(pozycja), wartosc(zrodlo.pole));
        // Zeroed only after the copy, and only while its box is unchecked; a checked box leaves
        // the source amount as it is.
        if (!Zaznaczona(zrodlo.blokada))
            ustaw(zrodlo.pole, 0);
    }
    PrzeliczWszystko();
}

void PayrollRowCalc::ZdejmijZListy(PozycjaListy pozycja)
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    // Only the list's column is written here, not the source column that PrzeniesNaListe may have
    // zeroed.
    ustaw(PoleListy(pozycja), 0);
    PrzeliczWszystko();
}

void PayrollRowCalc::PrzelejListeDodatkowa()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    // The split reads this column, so the old transfer is cleared before the calculation whose
    // payout becomes the new one.
    ustaw("DodatPrzelew1", 0);
    CalcListaDodatkowa();
    ustaw("DodatPrzelew1", DodatWyplataAllPierw);
    // Repeated because the write just above empties the columns shown by the calculation.
    pokazListeDodatkowa();
}
