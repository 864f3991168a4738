#pragma once

#include "payroll/opcjeetatow.h"
#include "payroll/raportbledow.h"
#include "payroll/workingdays.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Dataset;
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
// The chain: the steps below run in this order, each handing over to the
// next while automatic calculation is on; with it off a step runs alone:
//   PrzeliczAlgorytm, then by ALGORYTM CalcStawkaPodstawowy (0),
//   CalcStawkaRyczalt (1) or CalcRoboGodzina (2); CalcNocne, CalcNadliczbowe,
//   CalcPlacaPodstawowa, PodzielDodatki, CalcBrutto, CalcPotracenieChorobowe,
//   CalcPotracenieUrlopowe, CalcPlacaZasadnicza, CalcZasilkiZNieobecnosci,
//   CalcUrlop, CalcPrzychod, CalcZUS, CalcSkladkaZdrowotna, CalcDochod,
//   CalcPodatek, CalcWyplata, CalcListaDodatkowa.
// The save runs CalcSumyKoncowe. The steps outside the chain (CalcZasilkiPodatek,
// CalcDniGodzinyPracy, ...) run alone when a field handler or the life cycle
// calls them. Each step's body is its member krok<Name>(), which the
// calculation of that step fills; the order and the hand-over live here only.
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

    RaportBledow& Raport() { return raport_; }
    int LiczbaBledow() const { return raport_.Strona().LiczbaBledow(); }
    void AddBlad(int kod, const QString& tekst) { raport_.AddBlad(kod, tekst); }
    void AddBladFmt(const Blad& blad, const QVariantList& args = {})
    {
        raport_.AddBladFmt(blad, args);
    }

    // ---- entries ----
    // A new row of the working period, appended and left in insert state;
    // the employee is chosen when the editor becomes active.
    void AddEtat();
    // Puts the row of `id` into edit state; false, with nothing changed or
    // opened, when the row is gone.
    bool EditEtat(int id);
    // Recalculates the row of `id` and saves it, or cancels it when the
    // batch process collected errors for it; false when the row is gone,
    // skipped, has no employee (nothing saved then) or was cancelled.
    bool RecalcEtat(int id, ProcesPrzeliczenia* proces);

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
    // transaction; a failure rolls everything back and propagates.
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
    // Runs a step and, while automatic calculation is on, the chain after it.
    void uruchom(Krok krok);
    void wykonaj(Krok krok);

    // The bodies of the steps. Each calculation has its own unit:
    // rowcalc_basicpay.cpp (rates, overtime, basic pay, gross sums),
    // rowcalc_additions.cpp (additions split, fixed additions and deductions),
    // rowcalc_absences.cpp (night work, deductions for absences, pay and
    // benefits of absences), rowcalc_leave.cpp (leave pay),
    // rowcalc_contributions.cpp (income, contributions, health, taxable
    // income), rowcalc_tax.cpp (tax rate, tax, net pay, benefit list, final
    // sums), rowcalc_additionallist.cpp (first additional list).
    // The working days, then the basic pay of the row's algorithm.
    void krokPrzeliczAlgorytm() { krokCalcDniGodzinyPracy(); }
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
    void krokCalcListaDodatkowa();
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
    // The minimum wage in force on the first day of the working month.
    sys::Currency MinimalneWynagrodzenie();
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

public:
    // ---- pay and benefits of absences (rowcalc_absences.cpp) ----
    // Working totals the absence steps read: the basic pay sets
    // PlacaPelnaAll (the month's full pay) and the first additional list
    // PodstawaChorDodatkowa (its part of the sickness base).
    long double PlacaPelnaAll = 0;
    long double PodstawaChorDodatkowa = 0;
    // The row may be changed (the editor's save button is enabled): only
    // then are the benefits of the absences distributed anew.
    bool WierszZmienialny = true;
    // The editable absence table and its second view, both showing the row's
    // employee only; opened by the distribution of the absences. The benefit
    // steps write into tblWyjatki1 the absence tblWyjatki stands on.
    db::TableDataset& tblWyjatki1();
    db::TableDataset& tblWyjatki2();

private:
    // Whether the lock box `box` of BlokadyEtatu is checked.
    bool zablokowane(const char* box) const;
    void otworzWyjatkiEdycji(db::TableDataset& tabela);
    // Recomputes the absence tblWyjatki1 edits by its type.
    void przeliczNieobecnosc(int typDnia);
    std::unique_ptr<db::TableDataset> tblWyjatki1_;
    std::unique_ptr<db::TableDataset> tblWyjatki2_;

private:
    // Opens the history query for the window set.
    void otworzHistorie();
    // Opens the row table when closed and makes the row of `id` current.
    bool znajdzWiersz(int id);
    // The card of the row's employee made current on DM1.tblPerson.
    void ustawPracownika();
    // Payment date of the row's list and the tax-scale check.
    void ustawDateWyplaty();
    void sprawdzKoszty();
    void zerujRoczne();
    void zapiszDoKarty();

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
    // The calendar days OpenKalendarz read, for kalendarzPracownika_ (0: not
    // read), and the message of a record that stopped the reading.
    Kalendarz kalendarz_;
    int kalendarzPracownika_ = 0;
    // The defaults of a month without a norm, with their messages.
    void ustawDomyslnaNorme();
};
