#pragma once

#include "calendar/workingdays.h"
#include "data/funduszpracy.h"
#include "data/opcjeetatow.h"
#include "payroll/row/raportbledow.h"
#include "platform/db/textplaces.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

template <typename Klucz, typename Wartosc> class OstatnieOdczyty;
struct SkalaPodatkowa;

namespace db {
class Dataset;
class Field;
class QueryDataset;
class Session;
class TableDataset;
} // namespace db

// The tax rate of the row's current tax threshold, in percent; 0.0 at start.
// The tax-rate step and the editor's spin button set it, the tax step reads it.
extern double StopaPodatku;

// The caller of a recalculation without a window that is a batch
// recalculation after a change of the guaranteed-benefits rate: it skips the
// rows not at its old rate, moves the others to its new one, collects the
// report's lines (ProcesBledow) and has a row cancelled once it collected an
// error.
class ProcesPrzeliczenia : public ProcesBledow {
public:
    virtual double StaraStopaFG() const = 0;
    virtual double NowaStopaFG() const = 0;
    virtual bool ZebralBledy() const = 0;

protected:
    ~ProcesPrzeliczenia() = default;
};

// The working totals of one payroll row, in złoty, kept in extended
// precision while the row is edited; the row's calculated fields of the same
// names show them. The calculation steps set and read them.
struct SumyRobocze {
    long double Przychodall = 0;
    long double Bruttoall = 0;
    long double Dochodall = 0;
    long double KosztyAll = 0;
    long double Nadliczboweall = 0;
    long double Zasilkiall = 0;
    long double ZWyplataall = 0;
    long double SumaZUSPracownika = 0;
    long double SumaZUSPracodawcy = 0;
    long double PrzychodKasyChorych = 0;
    long double KwotaKasyChorychCalc = 0;
    long double PotrKCH = 0;
    long double PotrDodatKCh = 0;
    long double SumaDodatkow = 0;
    long double DniChorobyall = 0;
    long double DniNieobPracall = 0;
    long double DodatSumaAllPierw = 0;
    long double DodatPrzychAllPierw = 0;
    long double DodatDochodAllPierw = 0;
    long double DodatPodatekAllPierw = 0;
    // The basic list's tax advance as used; the tax edit shows and takes it.
    long double PodatekPrzyjety = 0;
    // The additions by their flags (PodzielDodatki): outside the health
    // base, outside the sickness base, only in the sickness base, and in the
    // health base though outside tax.
    long double DodatkiPozaKCH = 0;
    long double DodatkiPozaChorobowa = 0;
    long double DodatkiDoChorobowej = 0;
    long double DodatkiDoKCH = 0;
};

// The year-to-date figures of the statistics page.
struct StatystykaRoku {
    int DniChoroby = 0;
    int DniUrlopu = 0;
    int DniUrlopuNaZadanie = 0;
    long double Dochod = 0;
};

// One monthly payroll row being edited and its calculation, without any
// widget: the editor window copies values in and out and calls it, and a
// recalculation without a window (copying, batch runs, benchmarks) runs the
// same code.
//
// The row lives in the calculation's own table dataset `tblEtaty` over the
// firm's payroll rows. The catalogue DM1 must exist and be open: the
// employee card (tblPerson, whose year-to-date sickness days and income are
// written back), the lists (tblListy), the tax scale (tblStopyPod), the cost
// sets (tblKosztyUzysku), the firm's years (tblRokFirm) and the constants
// (tblStale) come from it.
//
// The chain. The table of steps in payrollrowcalc.cpp states it once and
// uruchom walks it; no step calls another. A step runs its parts in order:
// stretches of its own calculation ([...]) and other steps, run whole.
// While automatic calculation is on, a step started from outside is
// followed by the next one ("->"); with it off it runs alone, parts and all:
//
//   PrzeliczAlgorytm [working days]
//    -> by ALGORYTM: CalcStawkaPodstawowy (0, or none of the others),
//                    CalcStawkaRyczalt (1), CalcRoboGodzina (2)
//    -> CalcNocne -> CalcNadliczbowe -> CalcPlacaPodstawowa -> PodzielDodatki
//    -> CalcBrutto -> CalcPotracenieChorobowe -> CalcPotracenieUrlopowe
//    -> CalcPlacaZasadnicza -> CalcZasilkiZNieobecnosci -> CalcUrlop
//    -> CalcPrzychod
//
//   CalcPrzychod         = [income] CalcZUS CalcListaDodatkowa
//   CalcZUS              = CalcZasilkiPodatek [contributions] CalcDochod
//                          (nothing until ObliczeniaWlaczone is set; a
//                          failure, its parts' included, goes to the report)
//   CalcDochod           = [taxable income] CalcPodatek
//   CalcPodatek          = CalcSkladkaZdrowotna [tax] CalcWyplata
//   CalcSkladkaZdrowotna = [health contribution] (a failure goes to the report)
//   CalcListaDodatkowa   = [list's sums] CalcZUS [list's costs and income]
//                          CalcPodatekDodatkowy [health limit, list's payout]
//   CalcPodatekDodatkowy = [tax rate] CalcSkladkaZdrowotna [list's tax]
//   CalcSumyKoncowe      = CalcPlacaPodstawowa-> [pay at 100 %] CalcPrzychod->
//                          [final sums]   ("->": with the chain after it)
//
// The save runs CalcSumyKoncowe. The steps outside the chain
// (CalcZasilkiPodatek, CalcDniGodzinyPracy, ...) run alone when a field
// handler or the life cycle calls them.
class PayrollRowCalc {
public:
    enum class Krok {
        PrzeliczAlgorytm,
        CalcStawkaPodstawowy,
        CalcStawkaRyczalt,
        CalcRoboGodzina,
        CalcNocne,
        CalcNadliczbowe,
        CalcPlacaPodstawowa,
        PodzielDodatki,
        CalcBrutto,
        CalcPotracenieChorobowe,
        CalcPotracenieUrlopowe,
        CalcPlacaZasadnicza,
        CalcZasilkiZNieobecnosci,
        CalcUrlop,
        CalcPrzychod,
        CalcZUS,
        CalcSkladkaZdrowotna,
        CalcDochod,
        CalcPodatek,
        CalcWyplata,
        CalcListaDodatkowa,
        // Outside the chain.
        CalcPodatekDodatkowy,
        CalcZasilkiPodatek,
        CalcDniGodzinyPracy,
        CalcSumyKoncowe,
    };
    static QString NazwaKroku(Krok krok);

    // `session` holds the firm folder FirmDbPath and the dictionary folder.
    explicit PayrollRowCalc(db::Session& session);
    ~PayrollRowCalc();
    PayrollRowCalc(const PayrollRowCalc&) = delete;
    PayrollRowCalc& operator=(const PayrollRowCalc&) = delete;

    // ---- datasets ----
    db::TableDataset& tblEtaty() { return *tblEtaty_; }
    // The employee's absences, ordered by their start.
    db::QueryDataset& tblWyjatki() { return *tblWyjatki_; }
    // The employee's payroll rows in the window SetOkresHistorii sets; the
    // query is reopened when first read after its window changed.
    db::QueryDataset& tblEtatyByPerson();

    // ---- editor state ----
    bool PierwszaAktywacja = false;
    ProcesPrzeliczenia* NadawcaPrzeliczenia = nullptr;
    PayrollRowOptions Opcje; // OpcjeRobocze and the routines over it
    quint16 RokWyplaty = 0;
    quint16 MiesiacWyplaty = 0;
    // The payment date of the row's list; null when the month has none.
    QDate DataWyplaty;
    bool ObliczeniaWlaczone = false;
    // chbAutoCalc: each step hands over to the next while it is set.
    bool AutomatyczneNaliczanie = true;
    long double WymiarEtatuCache = -1;
    long double NarasEmerZus = -1;
    long double Koszty50Wykorzystane = -1;
    double RyczaltKarty = 0;
    double StawkaGodzKarty = 0;
    int DniChorobyRok = 0;
    int DniUrlopuRok = 0;
    int DniUrlopuNaZadanieRok = 0;
    long double DochodRok = 0;
    QDate PoczatekOkresu;
    QDate KoniecOkresu;
    // The settlement period, the month narrowed to the hire and termination
    // dates (OkresDo exclusive), and whether it is shorter than the month.
    QDateTime OkresOd;
    QDateTime OkresDo;
    bool NiepelnyMiesiac = false;
    SumyRobocze Sumy;
    // The card's employee was found for the row; without it nothing is
    // written back into a card.
    bool PracownikZnaleziony = false;
    StatystykaRoku Statystyka;
    // The check boxes of the ten additions (page "Dodatki").
    OpcjeSkladnikow Skladniki{};
    // The state of each lock box of BlokadyEtatu, in its order; the editor
    // keeps it in step with its boxes, and the save stores it.
    std::array<bool, BlokadyEtatu.size()> StanBlokad{};
    // `PlacaPodstawowa` as the activation left it.
    double PlacaPodstawowaPoAktywacji = 0;
    // Position 20 of the option string: the user's tax is kept.
    bool PodatekZablokowany() const;
    // Loads the lock states from the row's option string into StanBlokad.
    void WczytajBlokady();
    // Whether the lock or switch box `box` of BlokadyEtatu is checked.
    // `box` is a literal: the steps ask dozens of times per pass, and the
    // box's place in BlokadyEtatu is kept by the literal's address.
    bool Zaznaczona(const char* box) const;

    // A message the calculation has for the user. The window that runs the
    // calculation sets PokazKomunikat to show it in a box; a recalculation
    // without a window leaves it empty, and the message becomes a line of
    // the report with code 0 (on one line, "|" written "/"), so that no box
    // waits for a user who is not there.
    enum class RodzajKomunikatu { Informacja, Ostrzezenie, Blad };
    std::function<void(RodzajKomunikatu, const QString&)> PokazKomunikat;
    void Komunikat(RodzajKomunikatu rodzaj, const QString& tekst);

    RaportBledow& Raport() { return raport_; }
    int LiczbaBledow() const { return raport_.Strona().LiczbaBledow(); }
    void AddBlad(int kod, const QString& tekst) { raport_.AddBlad(kod, tekst); }
    void AddBladFmt(const Blad& blad, const QVariantList& args = {})
    {
        raport_.AddBladFmt(blad, args);
    }

    // ---- entries ----
    // A new row of the working period, appended and left in insert state;
    // the employee is chosen when the editor becomes active. It is prorated
    // by Proporcja.
    void AddEtat();
    // Puts the row of `id` into edit state; false, with nothing changed or
    // opened, when the row is gone. The row keeps its own proration
    // (ProporcjaWiersza) until UzyjProporcji says otherwise.
    bool EditEtat(int id);
    // Recalculates the row of `id` by its own proration and saves it, or
    // cancels it when the batch process collected errors for it; false when
    // the row is gone, skipped, has no employee (nothing saved then) or was
    // cancelled.
    bool RecalcEtat(int id, ProcesPrzeliczenia* proces);

    // ---- the proration of a part month ----
    // How a monthly rate is prorated for an employee hired or released in the
    // month: the firm options' choice (FirmOptions::rdbZwoln1_30), which the
    // editor copies in. A new row takes it; a stored row records its own
    // (OpcjeEtatowReader::Proporcja), which a session's options, begun anew
    // at every start of the program, do not silently replace.
    ProporcjaZwolnienia Proporcja = ProporcjaZwolnienia::DniPracy;
    // The proration the row of the last entry is computed by: a new row's is
    // Proporcja; a stored row's the one it records when that is a choice of
    // the firm options (a rate not prorated records none), else Proporcja.
    ProporcjaZwolnienia ProporcjaWiersza() const { return proporcjaWiersza_; }
    // Whether the stored row being edited records a proration other than
    // Proporcja, for the editor to ask which of the two to compute it by
    // before it does; never for a new row nor for an hourly rate, which no
    // proration cuts.
    bool ProporcjaInnaNizOpcji() const;
    // That question, for ProporcjaInnaNizOpcji: its "Tak" keeps the row's
    // own proration, its "Nie" takes Proporcja.
    QString PytanieOProporcje() const;
    // Computes the row by `proporcja` from now on, until the next entry.
    void UzyjProporcji(ProporcjaZwolnienia proporcja) { proporcjaWiersza_ = proporcja; }

    // ---- activation, in the order the editor runs it ----
    // Up to the employee's choice: calendar, history window, period, option
    // string, the other lists' taxes off `Podatek` (once per entry).
    void AktywujPrzedWyborem();
    // A new row after the picker wrote its employee.
    void AktywujPoWyborze();
    // After the full recalculation: the working-days default and the
    // hourly algorithm's rate; remembers the values the cancel compares with.
    void AktywujKoniec();
    // The employee was chosen again: history, options, calendar, absences
    // and the year-to-date figures for the new one.
    void ZmienionyPracownik();
    // The tax-threshold spin button: StopaPodatku and `ProgPodatkowy` move to
    // the next lower (or higher) rate of the payment year's scale. Skrajny:
    // the current rate is the scale's lowest (highest); Brak: the current
    // rate is not in the scale. Neither changes anything.
    enum class WynikProgu { Zmieniony, Skrajny, Brak };
    WynikProgu ZmienProg(bool wGore);
    // Whether the form's activation steps ran for this entry.
    bool Aktywowany() const { return aktywowany_; }

    // "Rozl. podatku z PIT- 40 ": the row takes over the PIT-40 of the year
    // before (pit40import.h), or zeroes its three fields and tells the user
    // there is none; then the net pay.
    void ImportPit40();

    // The full recalculation: year-to-date figures, then the chain.
    void PrzeliczWszystko();
    // "Przelicz płace": the full recalculation with automatic calculation on.
    void PrzeliczPlace();
    // Year-to-date figures, the card's write-back, then PrzeliczAlgorytm.
    void CalcNarastajaco();
    // The history window of the employee's rows, modes 0 to 4; a mode
    // already set for the row's employee does nothing.
    void SetOkresHistorii(int aTryb);
    int TrybHistorii() const { return trybHistorii_; }
    // Reopens the absence query for the row's employee.
    void OtworzWyjatki();
    // Reopens the history query in its mode for the row's employee (before
    // any mode is set: all the employee's rows).
    void OtworzHistorie();
    // Closes the history and absence queries.
    void ZamknijZapytania();

    enum class WynikZapisu { BrakPracownika, Zapisano };
    // The save: final sums, option string, post and the write-back in one
    // transaction; a failure rolls everything back and propagates, the row
    // staying in edit with the values typed. After a save the row table is
    // left in browse state, so that nothing of the row is written after the
    // commit.
    WynikZapisu Zapisz();
    // Cancels the row and the card's pending changes.
    void Anuluj();
    // The row was changed since the activation ended (or, before that, since
    // the entry).
    bool Zmieniony() const;

    // ---- the chain ----
    void PrzeliczAlgorytm() { uruchom(Krok::PrzeliczAlgorytm); }
    void CalcStawkaPodstawowy() { uruchom(Krok::CalcStawkaPodstawowy); }
    void CalcStawkaRyczalt() { uruchom(Krok::CalcStawkaRyczalt); }
    void CalcRoboGodzina() { uruchom(Krok::CalcRoboGodzina); }
    void CalcNocne() { uruchom(Krok::CalcNocne); }
    void CalcNadliczbowe() { uruchom(Krok::CalcNadliczbowe); }
    void CalcPlacaPodstawowa() { uruchom(Krok::CalcPlacaPodstawowa); }
    void PodzielDodatki() { uruchom(Krok::PodzielDodatki); }
    void CalcBrutto() { uruchom(Krok::CalcBrutto); }
    void CalcPotracenieChorobowe() { uruchom(Krok::CalcPotracenieChorobowe); }
    void CalcPotracenieUrlopowe() { uruchom(Krok::CalcPotracenieUrlopowe); }
    void CalcPlacaZasadnicza() { uruchom(Krok::CalcPlacaZasadnicza); }
    void CalcZasilkiZNieobecnosci() { uruchom(Krok::CalcZasilkiZNieobecnosci); }
    void CalcUrlop() { uruchom(Krok::CalcUrlop); }
    void CalcPrzychod() { uruchom(Krok::CalcPrzychod); }
    void CalcZUS() { uruchom(Krok::CalcZUS); }
    void CalcSkladkaZdrowotna() { uruchom(Krok::CalcSkladkaZdrowotna); }
    void CalcDochod() { uruchom(Krok::CalcDochod); }
    void CalcPodatek() { uruchom(Krok::CalcPodatek); }
    void CalcWyplata() { uruchom(Krok::CalcWyplata); }
    void CalcListaDodatkowa() { uruchom(Krok::CalcListaDodatkowa); }
    void CalcPodatekDodatkowy() { uruchom(Krok::CalcPodatekDodatkowy); }
    void CalcZasilkiPodatek() { uruchom(Krok::CalcZasilkiPodatek); }
    void CalcDniGodzinyPracy() { uruchom(Krok::CalcDniGodzinyPracy); }
    void CalcSumyKoncowe() { uruchom(Krok::CalcSumyKoncowe); }

    // The step after `krok` in the chain for the row's ALGORYTM; nullopt at
    // the chain's end and for the steps outside it.
    std::optional<Krok> NastepnyKrok(Krok krok) const;

    // The settlement period of the row's month for the card's employee
    // (DM1.tblPerson standing on the row's employee).
    void SetOkresRozliczenia();
    // Reads the employee's calendar days of the settlement period.
    void OpenKalendarz();
    // Hours of leave on working days in the month of the row's Rok and
    // Miesiac, from the whole month's calendar.
    double GodzinyUrlopu();

    // Tests only: sees every step as it starts.
    std::function<void(Krok)> onKrok;

    // Copies the working totals into the row's calculated fields (the
    // editor's tblEtatyCalcFields).
    void PokazSumy(db::Dataset& etaty) const;

    // "Nazwisko ImiePierwsze ImieDrugie" of the card's employee.
    QString PodpisPracownika() const;

private:
    // A step's parts and place in the chain (payrollrowcalc.cpp).
    struct Czesc;
    struct OpisKroku;
    static const OpisKroku& opisKroku(Krok krok);
    // Runs a step and, while automatic calculation is on, the chain after it.
    void uruchom(Krok krok);
    // The steps running (nested); while any runs, a write into the row does
    // not show the working totals in its calculated fields.
    int krokiWToku_ = 0;
    // Shows the working totals in the row being edited.
    void pokazSumyWiersza();
    // Runs a step's parts, without the chain after it.
    void wykonaj(Krok krok);

    // The bodies of the steps. Each calculation has its own unit:
    // rowcalc_basicpay.cpp (rates, overtime, basic pay, gross sums),
    // rowcalc_additions.cpp (additions split, fixed additions and deductions),
    // rowcalc_absences.cpp (night work, deductions for absences, pay and
    // benefits of absences), rowcalc_leave.cpp (leave pay),
    // rowcalc_contributions.cpp (income, contributions, health, taxable
    // income), rowcalc_tax.cpp (tax rate, tax, net pay, benefit list, final
    // sums), rowcalc_additionallist.cpp (first additional list).
    void krokCalcStawkaPodstawowy();
    void krokCalcStawkaRyczalt();
    void krokCalcRoboGodzina();
    void krokCalcNocne();
    void krokCalcNadliczbowe();
    void krokCalcPlacaPodstawowa();
    void krokPodzielDodatki();
    void krokCalcBrutto();
    void krokCalcPotracenieChorobowe();
    void krokCalcPotracenieUrlopowe();
    void krokCalcPlacaZasadnicza();
    void krokCalcZasilkiZNieobecnosci();
    void krokCalcUrlop();
    void krokCalcPrzychod();
    void krokCalcZUS();
    void krokCalcSkladkaZdrowotna();
    void krokCalcDochod();
    void krokCalcPodatek();
    void krokCalcWyplata();
    // The first additional list's sums, then (after its contributions) its
    // costs and taxable income, then (after its tax) the health limit and
    // its payout.
    void krokCalcListaDodatkowa();
    void krokListaDodatkowaDochod();
    void krokListaDodatkowaWyplata();
    // The employee's contributions the first additional list's step left.
    long double zusPracownikaListyDodatkowej() const;
    void krokCalcPodatekDodatkowy();
    void krokCalcZasilkiPodatek();
    void krokCalcDniGodzinyPracy();
    void krokCalcSumyKoncowe();

public:
    // ---- what the steps call on each other (each in its step's unit) ----
    // rowcalc_reference.cpp: figures from outside the row.
    // The pension base already reached in the payment year (-1: not yet).
    void CalcNarasEmerZus();
    // The 50 % costs already used in the year (-1: not yet).
    void CalcKoszty50Wykorzystane();
    // Payment date of the working month's list; throws sys::Error with the
    // user's message when there is no list or no date.
    QDate DataWyplatyListy();
    // Payment date of the list of that month; null when there is none.
    QDate DataWyplatyMiesiaca(int aRok, int aMiesiac);
    // The minimum wage in force on the first day of the working month; the
    // default 899.10, reported (1107), when none is or it cannot be read.
    sys::Currency MinimalneWynagrodzenie();
    // The minimum wage in force on the first day of the working month: the
    // newest row of the dictionary dated not after it (the last entered of
    // one date). Nullopt when there is none; a table that cannot be read
    // throws, for each caller treats a missing wage its own way. A wage set in
    // an earlier year than the working one is used and reported (1109).
    std::optional<sys::Currency> WynagrodzenieMinimalneWMocy();
    // The grossing-up factor in percent, four decimals.
    sys::Currency WspolczynnikBrutto();
    // The minimum wage times the working-time fraction, net of the
    // employee's social contributions.
    sys::Currency MinimalnaPodstawaChorobowa();
    // The working-time fraction of the row (kept in WymiarEtatuCache).
    long double GetWymiarEtatu();

    // rowcalc_basicpay.cpp: the monthly rate of the settlement period.
    sys::Currency CalcRyczaltOkresu();
    // rowcalc_additions.cpp
    void SumaPotracen();
    sys::Currency SumaSkladnikow(bool aStaly, bool aUrlop, int aTryb, bool aWynCh);
    void CopyDodatkiStale();
    void CopyPotraceniaStale();
    // rowcalc_absences.cpp
    void CalcWynagrodzenie100();
    void MarkNieobecnoscRozliczona();
    // rowcalc_sickbase.cpp: the sickness base of tblWyjatki's current absence.
    void CalcPodstawaChorobowa();
    // rowcalc_allowances.cpp: family and nursing allowances, and the
    // benefits of the absence tblWyjatki stands on.
    void CalcZasilekRodzinny();
    void PrzepiszZasilekPielegnacyjny();
    void CalcZasilekWychowawczy();
    void CalcZasilekWyrownawczy();
    void CalcZasilekOpiekunczy();
    void CalcZasilekMacierzynski();
    void CalcPodwyzszenieZasilku();
    void CalcSwiadczenieRehabilitacyjne();
    // rowcalc_tax.cpp
    void CalcStopaPodatku();

    // ---- basic pay, proration, overtime and gross sums (rowcalc_basicpay.cpp) ----
    // The pay of a full month without the unpaid-leave reduction, with the
    // other pay components once the gross sums are made.
    long double PlacaPelnaAll = 0;
    // Leaving the pay edits: `KosztyUzysku50%` from the pay with 50 % costs,
    // within the year's cap. A locked amount stays as the user typed it.
    void CalcKosztyUzysku50();

public:
    // ---- pay and benefits of absences (rowcalc_absences.cpp) ----
    // The row may be changed (the editor's save button is enabled): only
    // then are the benefits of the absences distributed anew.
    bool WierszZmienialny = true;
    // The second view of the editable absences, showing the row's employee
    // only; opened by the distribution of the absences.
    db::TableDataset& tblWyjatki2();

private:
    void otworzWyjatkiEdycji(db::TableDataset& tabela);
    // Recomputes the absence tblWyjatki1 edits by its type.
    void przeliczNieobecnosc(int typDnia);
    std::unique_ptr<db::TableDataset> tblWyjatki2_;

private:
    // ---- additions and deductions (rowcalc_additions.cpp) ----
public:
    // "wczytaj": `UlgaZaliczki` from the cost set of the row's employee kind;
    // a kind without a cost set is reported (1100) and loads nothing.
    void PobierzUlgeZaliczki();
    // The sum of the ten deductions of the row.
    sys::Currency SumaPotracenWiersza() const;
    // The tax advance on the holiday benefit at the current tax rate,
    // "######0.00 zł"; empty while the row has no holiday benefit.
    QString PodgladZaliczkiSwiadczenia() const;

private:
    // The seniority allowance of the card's employee in the working month.
    sys::Currency dodatekStazowy();
    // One period's part of it: `lata` whole years at `procentZaRok` each, up
    // to `maxProcent`, of the base `opcja` chooses.
    sys::Currency czescStazowa(
        QChar opcja, int lata, double procentZaRok, double maxProcent, double kwotaInna);
    // The minimum wage of the working month; 0, reported, when there is none.
    double najnizszeWynagrodzenie();

    // ---- income, contributions, health, tax and net pay
    // (rowcalc_contributions.cpp, rowcalc_tax.cpp) ----
public:
    // Working totals of the income, contributions and tax steps.
    // The standard costs of a row whose income fell to 0, given back when
    // it has income again.
    long double KosztyUzyskuZapamietane = 0;
    long double PrzychodBezZUS = 0;
    long double PrzychodDodatBezZUS = 0;
    // The basic list's tax with the holiday-benefit tax.
    long double PodatekPodstawowy = 0;
    long double Podatekall = 0;
    long double WynagrodzenieAll = 0;
    long double WynagrodzenieRobocze = 0;
    long double Wyplataall = 0;
    long double ZPodatekall = 0;
    // Copies the totals above that the row shows into its calculated fields.
    void PokazSumyPodatku(db::Dataset& etaty) const;

private:
    // The Labour Fund is due on the row whose base `przychodZUS`, taken as
    // for the whole month (PodstawaFunduszuPracyWiersza, as the person's
    // other rows count), with the person's other titles of the settlement
    // month reaches the minimum wage in force then.
    bool funduszPracyNalezny(long double przychodZUS);
    // Whether the Labour Fund is due in the row's payment month on `podstawa`
    // with the base of the employee's titles stored, `pomijany` (a row's Id)
    // left out: FunduszPracyMiesiacaNalezny, read as the row's passes keep it.
    bool funduszPracyMiesiaca(sys::Currency podstawa, std::optional<int> pomijany);
    // Money and number columns of the row read as złoty (null: 0), and
    // written, money to four decimals.
    long double wartosc(const char* nazwa) const;
    void ustaw(const char* nazwa, long double kwota);
    // The row's field a literal names, found by name once: the steps ask
    // for the same few dozen fields thousands of times for each row. They
    // are kept by the literal's address while tblEtaty's fields stand (its
    // fieldsId): an open that finds other columns may drop a field kept.
    db::Field& poleWiersza(const char* nazwa) const;
    mutable db::TextPlaces<db::Field*> pola_;
    mutable quint64 polaZbioru_ = 0;
    // Zaznaczona's boxes: the index into BlokadyEtatu, -1 for no such box.
    mutable db::TextPlaces<int> miejscaBlokad_;
    // The tax scale of the payment year (DM1.tblStopyPod), nullopt without
    // one, and whether the employee is taxed jointly in it: every pass of a
    // row asks for them, so they are kept while their tables stand. The
    // reference holds until the next call.
    const std::optional<SkalaPodatkowa>& skalaPodatkowa();
    std::unique_ptr<OstatnieOdczyty<int, std::optional<SkalaPodatkowa>>> skale_;
    bool wspolneOpodatkowanie(int pracownik);
    std::unique_ptr<OstatnieOdczyty<std::pair<int, int>, bool>> wspolne_;
    // The tax scale's rate ("Proc_k", k 1-5) and threshold ("Stopa_k", k 1-4) columns.
    static const QString& kolumnaProc(int k);
    static const QString& kolumnaStopy(int k);
    // The costs set of the row says the employee pays income tax.
    bool placiPodatek();

    // ---- family and nursing allowances, benefits of absences ----
public:
    // The employee's absences as an editable table, in the order of their
    // start, opened on FirmDbPath when closed and narrowed to the row's
    // employee whenever it is asked for. The benefit routines write into
    // the absence it stands on; the caller positions it and the absence
    // query on the same absence, puts it in edit state and posts it.
    db::TableDataset& tblWyjatki1();
    // Positions DM1.tblZasilki on the allowance row of `rodzaj`
    // (RodzajZasilku) in force on the first day of the working month, and
    // leaves TypZasilkuFilter at that kind. False when there is no row.
    bool ZasilekWMocy(quint8 rodzaj);
    // Both counts of the family allowance are given and not negative.
    bool IloscOsobRodzinnegoPodana() const;
    // The rates of the four supplements to the family allowance in force in
    // the working month, with empty counts: the editor's one record
    // mmdDodatkiRodz.
    void PrzygotujDodatkiRodzinne();
    db::Dataset& mmdDodatkiRodz();
    // Supplement `nr` (0 to 3, in the order of DodatkiRodzinne): count times
    // rate into its row field, then the benefit list's tax. Nothing without
    // a count; without a rate the field keeps its value.
    void ObliczDodatekRodzinny(int nr);

private:
    // The absences' calculated fields and display texts (Rozliczona,
    // TypDnia, MesRoz, SrOdMiesiac, srDoMiesiac).
    void przygotujWyjatki();
    // The common part of the six benefit routines: the days of the absence,
    // its settlement month, the row field (set or added) and the "to be
    // recomputed" mark cleared.
    // `kwota` computes the absence's amount once its days are set.
    void rozliczZasilek(
        const char* pole, bool dodaj, const std::function<void(db::Dataset&)>& kwota = {});
    std::unique_ptr<db::TableDataset> tblWyjatki1_;
    int pracownikWyjatki1_ = -1;
    std::unique_ptr<db::Dataset> mmdDodatkiRodz_;

    // Algorithms 0 and 1; `komunikatBezPracownika`: the arithmetic error's
    // message shows also for a row without an employee.
    void stawkaMiesieczna(bool komunikatBezPracownika);

    // ---- the sickness base of an absence (rowcalc_sickbase.cpp) ----
public:
    // "Zapisz przebieg wyliczenia podstawy chorobowej" of the firm options,
    // which the editor copies in: CalcPodstawaChorobowa writes its log.
    bool UjawnijObliczeniaChorobowe = false;

private:
    // CalcPodstawaChorobowa writing to its log (payroll/rules/sickbase.h), which
    // is closed when the log is not wanted: the three phases below on the
    // absence tblWyjatki1 stands on.
    void obliczPodstaweChorobowa(class LogPodstawyChorobowej& log);
    // The average pay of the absence's window net of contributions, or of
    // the month itself when no month of the window counts, and the card's
    // option string; nullopt when the absence gives no window.
    struct SredniaOkna {
        sys::Currency podstawa;
        QString opcjePerson;
    };
    std::optional<SredniaOkna> sredniaOkna(const db::Dataset& w, LogPodstawyChorobowej& log);
    // The average revalued by the quarter's index when the absence's kind is
    // revalued; without the index the user is told and the calculation
    // aborts silently.
    sys::Currency waloryzacjaPodstawy(
        sys::Currency podstawa, int typDnia, LogPodstawyChorobowej& log);
    // The base raised to the minimum, the daily rate, days, amount and
    // reduction written into the absence, which is left in edit state.
    void zapiszPodstawe(db::Dataset& w, int typDnia, sys::Currency podstawa,
        const QString& opcjePerson, LogPodstawyChorobowej& log);

    // ---- leave pay and the first additional list (rowcalc_leave.cpp,
    // rowcalc_additionallist.cpp) ----
public:
    // The hourly rate of the fixed pay, four decimals: mode 0 for leave pay
    // (the month's basic pay less overtime), 1 for the equivalent (the
    // card's rate times the working-time fraction).
    long double StawkaGodzinowaUrlopu(int mode);
    // The hourly average of the variable pay of the last 3 or 12 history
    // rows (firm option), four decimals; `wiersze` and `godziny` get the
    // number of rows used and their hours worked.
    long double SredniaGodzinowaUrlopu(int& wiersze, long double& godziny);

    // The first additional list's working totals, set by CalcListaDodatkowa:
    // its contribution base, its part of the sickness base, its
    // health-relevant income, its addition left out of tax, its taxable
    // income unrounded and its costs.
    long double DodatPrzychodZUSPierw = 0;
    long double PodstawaChorDodatkowa = 0;
    long double DodatPrzychodKCHPierw = 0;
    long double DodatZwolnione = 0;
    long double DodatDochodPodatkowy = 0;
    long double DodatKosztyAllPierw = 0;
    // The list's net pay and cash payout, and the health contribution's
    // parts: the tax advances before it, and what is collected beyond the
    // deductible part on the whole row and on the list. The step shows them
    // in the row's calculated fields of the same names, which the next write
    // of a column empties: read them here.
    long double DodatWynag1 = 0;
    long double DodatWyplataAllPierw = 0;
    long double ZaliczkaNaPodatPrzedOdliczeniami = 0;
    long double SkladkaPotrZWynag = 0;
    long double SkladkaPotrZWynagDodat = 0;
    // The taxes of the basic, benefit and first additional list before the
    // health deduction; the tax steps set them, the health limit reads them.
    long double PodatekPrzedOdliczeniem = 0;
    long double ZPodatekPrzedOdliczeniem = 0;
    long double DodatPodatekPrzedOdliczeniem = 0;

    // The amounts the first additional list can take over from the row.
    enum class PozycjaListy { Nadgodziny, Chorobowe, Urlop, Ekwiwalent };
    // The list's column of the item.
    static const char* PoleListy(PozycjaListy pozycja);
    // The list holds an amount.
    bool ListaDodatkowaWypelniona() const;
    // Empties every amount of the list and recalculates the row.
    void WyzerujListeDodatkowa();
    // Moves the item's amount onto the list, when the list holds none of it:
    // the row's own amount becomes 0 unless its lock keeps it (the overtime
    // stays); then the row is recalculated.
    void PrzeniesNaListe(PozycjaListy pozycja);
    // Takes the item off the list and recalculates the row.
    void ZdejmijZListy(PozycjaListy pozycja);
    // "Wypł.": the list's net is paid by transfer.
    void PrzelejListeDodatkowa();
    // The health-deduction limit of the payment year, from the taxes before
    // the deduction and the contributions the steps left.
    void LimitSkladkiZdrowotnej();
    // The list's payout of DodatWynag1: transfer and cash.
    void WyplataListyDodatkowej();

private:
    // The constant `kolumna` (a literal) of the constants row of `rok`
    // (DM1.tblStale, not moved): nullopt when the year has no row, a null
    // QVariant when the column is empty. Kept while the constants stand.
    std::optional<QVariant> stalaRoku(int rok, const char* kolumna);
    std::unique_ptr<OstatnieOdczyty<std::pair<int, const char*>, std::optional<QVariant>>> stale_;
    void pokazListeDodatkowa();

    // The cards as stored: the card of the row's employee when it is
    // current, else every card of DM1.tblPerson (one added since they were
    // read).
    void odswiezKarte();

    // Opens the history query for the window set.
    void otworzHistorie();
    // The condition and values of the history window of mode `tryb` for
    // the employee of the window set.
    struct OknoHistorii {
        QString warunek;
        QVariantMap parametry;
        bool operator==(const OknoHistorii&) const;
    };
    OknoHistorii oknoHistorii(int tryb);
    // What the year-to-date figures add up of one of the employee's rows.
    struct WierszRoku {
        int DniChorobyPelne80;
        int DniChorobyPelne100;
        int DniUrlopu;
        int DniUrlopuNiedyspozycja;
        double Dochod;
        double ZPrzychod;
        double SwiadczenieUrlop;
        double PrzychodZUSEmer;
        double KosztyUzysku50;
    };
    // The window of mode 3 or 4 set and its rows, in the order of the
    // history query; the reference holds until the next window is read.
    const std::vector<WierszRoku>& wierszeRoku(int tryb);
    std::unique_ptr<OstatnieOdczyty<std::pair<int, QDate>, OknoHistorii>> oknaRoku_;
    std::unique_ptr<OstatnieOdczyty<OknoHistorii, std::vector<WierszRoku>>> wierszeRoku_;
    // KwotaEmerNarast of the employee's yearly settings: null without them.
    std::unique_ptr<OstatnieOdczyty<std::pair<int, int>, QVariant>> emeryturaNarastajaco_;

public:
    // One of the employee's bills of the working year: its contract, date,
    // pension base (none; or a text that is no number) and costs.
    struct RachunekRoku {
        int umowa;
        QDate data;
        std::optional<double> przychodEmer;
        bool przychodNiepoprawny;
        double koszty;
    };

private:
    // The issue date of the list of (rok, miesiac) and the minimum wage in
    // force on a day, as the data layer gives them, kept while their tables
    // stand: every pass of a row asks for them.
    std::optional<QDate> dataWystawienia(int rok, int miesiac);
    std::unique_ptr<OstatnieOdczyty<std::pair<int, int>, std::optional<QDate>>> datyWystawienia_;
    std::optional<WynagrodzenieMinimalne> wynagrodzenieMinimalne(const QDate& dzien);
    std::unique_ptr<OstatnieOdczyty<QDate, std::optional<WynagrodzenieMinimalne>>> minimalne_;
    // The Labour Fund base of the employee's titles of a month but the row.
    std::unique_ptr<OstatnieOdczyty<std::tuple<int, QDate, std::optional<int>>, sys::Currency>>
        inneTytuly_;
    // The employee's bills dated from 1 January of the working year up to
    // the issue date of the list DM1.tblListy stands on, by date.
    const std::vector<RachunekRoku>& rachunkiRoku(int pracownik);
    std::unique_ptr<OstatnieOdczyty<std::tuple<int, int, QDate>, std::vector<RachunekRoku>>>
        rachunkiRoku_;
    // Opens a query of the firm's folder on the condition (its second line)
    // and values given.
    void otworzNaWarunku(db::QueryDataset& q, const QString& warunek, const QVariantMap& parametry);
    // Opens the row table when closed and makes the row of `id` current.
    bool znajdzWiersz(int id);
    // The card of the row's employee made current: on DM1.tblPerson, or on
    // the calculation's own card table when the register's filter hides him.
    void ustawPracownika();
    // The card ustawPracownika made current.
    db::Dataset& kartaWiersza() const;
    // The hire and termination dates of that card while it stands on the
    // row's employee (null dates otherwise): the row's part of the month.
    std::pair<QDate, QDate> datyZatrudnienia() const;
    std::unique_ptr<db::TableDataset> kartaWlasnaTabela_;
    bool kartaWlasna_ = false;
    // Payment date of the row's list and the tax-scale check.
    void ustawDateWyplaty();
    void sprawdzKoszty();
    void zerujRoczne();
    void zapiszDoKarty();
    // Set while a save runs its closing pass.
    bool zapisWToku_ = false;

    db::Session& session_;
    std::unique_ptr<db::TableDataset> tblEtaty_;
    std::unique_ptr<db::QueryDataset> tblWyjatki_;
    std::unique_ptr<db::QueryDataset> tblEtatyByPerson_;
    std::unique_ptr<db::QueryDataset> qryListy_;
    RaportBledow raport_;
    int trybHistorii_ = -1;
    int pracownikHistorii_ = -1;
    bool historiaNieaktualna_ = false;
    QVariantList stan_;
    bool aktywowany_ = false;
    ProporcjaZwolnienia proporcjaWiersza_ = ProporcjaZwolnienia::DniPracy;
    // The proration the stored row of the entry records, when it is one the
    // firm options choose; none for a new row.
    std::optional<ProporcjaZwolnienia> proporcjaZapisana_;
    // Takes the stored row's own proration on entering it.
    void przyjmijProporcjeWiersza();
    // The calendar days OpenKalendarz read, for kalendarzPracownika_ (0: not
    // read), and the message of a record that stopped the reading.
    Kalendarz kalendarz_;
    int kalendarzPracownika_ = 0;
    // The employee's calendar of a period, as read while the calendar table
    // stands as it was: one pass of a row asks for the same period several
    // times, and a month's run for each employee's.
    Kalendarz kalendarzOkresu(int pracownik, const OkresRozliczenia& okres);
    struct KluczKalendarza;
    std::unique_ptr<OstatnieOdczyty<KluczKalendarza, Kalendarz>> kalendarze_;
    // The employee's absences of the month from `od` to `doDnia` as the
    // working days count them (CzytnikDniPracy::NieobecnosciDoRozliczenia,
    // for the month of `od`) or as leave hours do (NieobecnosciWOkresie),
    // kept while the absences stand; the reference holds until the next read.
    const std::vector<Nieobecnosc>& nieobecnosci(
        bool doRozliczenia, int pracownik, const QDate& od, const QDate& doDnia);
    std::unique_ptr<OstatnieOdczyty<std::tuple<bool, int, QDate, QDate>, std::vector<Nieobecnosc>>>
        nieobecnosci_;
    // The defaults of a month without a norm, with their messages.
    void ustawDomyslnaNorme();
};
