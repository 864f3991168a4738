/*
 * Calculates the sickness benefit base of the absence `tblWyjatki1` stands on and fills that
 * absence in. `CalcPodstawaChorobowa` wraps the work in an optional log, and
 * `obliczPodstaweChorobowa` runs three steps in order: averaging the months of the window,
 * indexing the average, and writing base, benefit, day counts and deduction. An average that
 * cannot be formed ends the run before the absence is changed. The employee's card options are
 * read with the average and carried to the last step, which needs them for the minimum. The
 * absence is left in edit mode; saving it is up to the caller.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "payroll/rules/sickbase.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/days.h"
#include "platform/sys/formats.h"

#include <algorithm>
#include <optional>

namespace {

// A flag of an option string, counted from 0; a position the string does not
// reach reads as a fresh string's '0'.
QChar znak(const QString& opcje, int pozycja)
{
    return pozycja < opcje.size() ? opcje.at(pozycja) : QLatin1Char('0');
}

void ustawZnak(QString& opcje, int pozycja, QChar wartosc)
{
    // A short string is first padded with '0' up to the wanted position, because indexing past its
    // end is not allowed. Setting position 4 of "1" to '1' gives "10001".
    if (opcje.size() <= pozycja)
        opcje = opcje.leftJustified(pozycja + 1, QLatin1Char('0'));
    opcje[pozycja] = wartosc;
}

QString dataICzas(const QDateTime& chwila)
{
    return sys::formatDateTime(chwila, QStringLiteral("c"));
}

// The first additional list's addition left out of the sickness base.
constexpr int DodatekPozaChorobowa = 93;
// The card's switch that the base is not raised to the minimum.
constexpr int BezMinimalnejPodstawy = 30;

// The rows of the firm folder that the walk over the window reads besides the
// history: the full payroll row of a month, the employee's absences touching
// a month, and the parts of the employee's absences in their index order.
class ZapytaniaOkna {
public:
    // Both queries are prepared once for the employee and reopened for each month with new
    // parameters, so a window of twelve months does not build them twelve times.
    ZapytaniaOkna(db::Session& session, int pracownik)
        : pracownik_(pracownik)
    {
        wiersz_.setSession(&session);
        wiersz_.setFolder(FirmDbPath);
        wiersz_.setSql(QStringList{
            QStringLiteral("SELECT \"Wynagrodzenie100%\", DodatDodatek1_1, OpcjeEtatow"),
            QStringLiteral("FROM \"f0001Y&D\" WHERE (ID = :aID)")});
        nieobecnosci_.setSession(&session);
        nieobecnosci_.setFolder(FirmDbPath);
        // The test is for overlap and not containment: the start lies before the next month and
        // the end is not before this one. An absence from 28 January to 3 February is returned for
        // both months.
        nieobecnosci_.setSql(
            QStringList{QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"F0011Y&D\""),
                QStringLiteral("WHERE (IDPracownika = :aIDPracownika) AND (TimeIn < :aKoniec) AND "
                               "(TimeOut >= :aPoczatek)"),
                QStringLiteral("ORDER BY TimeIn, TimeOut")});
        nieobecnosci_.setParam(QStringLiteral("aIDPracownika"), pracownik);
    }

    // The full row of `id`; its fields read null when the row is gone.
    db::Dataset& Wiersz(int id)
    {
        // The previous result is closed before the parameter changes. The returned dataset is the
        // object's own, so a reference from an earlier call shows the new row afterwards; take the
        // fields out before calling again.
        wiersz_.close();
        wiersz_.setParam(QStringLiteral("aID"), id);
        wiersz_.open();
        return wiersz_;
    }

    // The absences with a day in the month starting `poczatek`.
    std::vector<Nieobecnosc> Nieobecnosci(const QDate& poczatek)
    {
        nieobecnosci_.close();
        nieobecnosci_.setParam(QStringLiteral("aPoczatek"), poczatek);
        nieobecnosci_.setParam(QStringLiteral("aKoniec"), poczatek.addMonths(1));
        nieobecnosci_.open();
        std::vector<Nieobecnosc> wynik;
        for (nieobecnosci_.first(); !nieobecnosci_.eof(); nieobecnosci_.next())
            wynik.push_back({nieobecnosci_.fieldByName(QStringLiteral("TimeIn")).asDateTime(),
                nieobecnosci_.fieldByName(QStringLiteral("TimeOut")).asDateTime(),
                nieobecnosci_.fieldByName(QStringLiteral("TypDnia")).asInteger()});
        nieobecnosci_.close();
        return wynik;
    }

    int Pracownik() const { return pracownik_; }

private:
    int pracownik_;
    db::QueryDataset wiersz_;
    db::QueryDataset nieobecnosci_;
};

// The day after the last part of the long absence that the part `id` (ending
// on `koniec`) belongs to: the parts after it in the employee's index order
// that share its start of illness.
QDate dzienPoOstatniejCzesci(
    db::Session& session, int pracownik, int id, const QDate& poczatekChoroby, const QDate& koniec)
{
    // For parts of 1 to 10 and 11 to 20 March that share a start of illness, followed by a part
    // with another start, the result is 21 March whichever of the two is passed.
    db::QueryDataset czesci;
    czesci.setSession(&session);
    czesci.setFolder(FirmDbPath);
    czesci.setSql(QStringList{QStringLiteral("SELECT ID, TimeOut, DateStart FROM \"F0011Y&D\""),
        QStringLiteral("WHERE (IDPracownika = :aIDPracownika)"),
        QStringLiteral("ORDER BY TimeIn, TimeOut, ID")});
    czesci.setParam(QStringLiteral("aIDPracownika"), pracownik);
    czesci.open();
    QDate ostatni = koniec;
    // If the part is not found in the table, `koniec` stands, and the result is simply the day
    // after it.
    if (czesci.locate(QStringLiteral("ID"), id))
        for (czesci.next(); !czesci.eof(); czesci.next()) {
            // The search ends at the first part with another start of illness, so a later part
            // with the same start that follows a different one does not count.
            if (czesci.fieldByName(QStringLiteral("DateStart")).asDate() != poczatekChoroby)
                break;
            ostatni = czesci.fieldByName(QStringLiteral("TimeOut")).asDateTime().date();
        }
    czesci.close();
    return ostatni.addDays(1);
}

} // namespace

// Opens the log if the user asked for it, writes its heading and then runs the calculation. The
// same log object is passed on in either case, so the steps below can write to it without asking
// whether it is open.
void PayrollRowCalc::CalcPodstawaChorobowa()
{
    LogPodstawyChorobowej log;
    if (UjawnijObliczeniaChorobowe) {
        const db::Dataset& w = tblWyjatki1();
        if (log.Otworz(FirmDbPath, A_Rok, A_Miesiac, poleWiersza("Pracownik").asInteger())) {
            log.Pisz(dataICzas(sys::now()));
            log.Pisz(poleWiersza("ImieNazwisko").asString());
            log.Pisz(QStringLiteral("Lista za %1/%2")
                         .arg(A_Miesiac, 2, 10, QLatin1Char('0'))
                         .arg(A_Rok, 4, 10, QLatin1Char('0')));
            log.Pisz(QStringLiteral("Nieobecność od %1 do %2")
                         .arg(dataICzas(w.fieldByName(QStringLiteral("TimeIn")).asDateTime()),
                             dataICzas(w.fieldByName(QStringLiteral("TimeOut")).asDateTime())));
        }
    }
    // The log the user asked for is no part of the calculation: one that
    // fails is reported, and the calculation goes on without it.
    const auto zglosLog = [this, &log] {
        if (!log.Blad().isEmpty())
            AddBlad(0, log.Blad());
    };
    // The log's own error is collected on both ways out. After a failed calculation it is reported
    // first, and then the original exception goes on to the caller.
    try {
        obliczPodstaweChorobowa(log);
    } catch (...) {
        zglosLog();
        throw;
    }
    zglosLog();
}

// The kind of absence is read once here and given to the later steps, which choose indexing, daily
// rate and deduction by it.
void PayrollRowCalc::obliczPodstaweChorobowa(LogPodstawyChorobowej& log)
{
    db::Dataset& w = tblWyjatki1();
    const int typDnia = w.fieldByName(QStringLiteral("TypDnia")).asInteger();
    const std::optional<SredniaOkna> srednia = sredniaOkna(w, log);
    if (!srednia)
        return;
    const sys::Currency podstawa = waloryzacjaPodstawy(srednia->podstawa, typDnia, log);
    zapiszPodstawe(w, typDnia, podstawa, srednia->opcjePerson, log);
}

std::optional<PayrollRowCalc::SredniaOkna> PayrollRowCalc::sredniaOkna(
    const db::Dataset& w, LogPodstawyChorobowej& log)
{
    // These totals come first because they move the history period to 2 when they finish. Run
    // after the next switch, they would leave `historia` on the wrong period.
    if (NarasEmerZus <= 0)
        CalcNarasEmerZus();
    if (Koszty50Wykorzystane < 0)
        CalcKoszty50Wykorzystane();
    SetOkresHistorii(1);
    db::QueryDataset& historia = tblEtatyByPerson();
    historia.last();

    const QDate od = w.fieldByName(QStringLiteral("TimeIn")).asDateTime().date();
    const db::Field& liczbaMiesiecyOkna = w.fieldByName(QStringLiteral("SrLiczbaMiesiecy"));
    // A positive number of months on the absence takes precedence; a null, 0 or negative one gives
    // the default length for the day the absence starts.
    const int miesiaceOkna = !liczbaMiesiecyOkna.isNull() && liczbaMiesiecyOkna.asInteger() > 0
        ? liczbaMiesiecyOkna.asInteger()
        : DomyslnaLiczbaMiesiecySredniej(od);

    const db::Field& srOdMiesiac = w.fieldByName(QStringLiteral("SrOdMiesiac"));
    const db::Field& srOdRok = w.fieldByName(QStringLiteral("SrOdRok"));
    if (srOdMiesiac.isNull()) {
        AddBladFmt(bledy::BrakOkresuDoSredniej);
        return std::nullopt;
    }
    // A start month of 0 or less ends the calculation without a report, unlike a null month or a
    // null or too early year, which are reported. In all these cases the absence keeps its former
    // values.
    if (srOdMiesiac.asInteger() <= 0)
        return std::nullopt;
    if (srOdRok.isNull() || srOdRok.asInteger() <= 1989) {
        AddBladFmt(bledy::BrakOkresuDoSredniej);
        return std::nullopt;
    }

    ustawPracownika();
    // When no card is found the employment date stays invalid, which turns off the employment test
    // in the loop below.
    QDate zatrudnienie;
    QString opcjePerson;
    if (PracownikZnaleziony) {
        const db::Dataset& karta = kartaWiersza();
        zatrudnienie = karta.fieldByName(QStringLiteral("DataZatrudnienia")).asDate();
        opcjePerson = karta.fieldByName(QStringLiteral("OpcjePerson")).asString();
    }
    // The overtime of the row being edited raises the norm of every month.
    const long double nadgodziny
        = static_cast<long double>(poleWiersza("Nadliczbowe50Ilosc").asFloat())
        + poleWiersza("Nadliczbowe100Ilosc").asFloat();

    ZapytaniaOkna zapytania(session_, poleWiersza("Pracownik").asInteger());
    sys::Currency suma;
    int liczbaMiesiecy = 0;
    // Handles one month of the window and adds it or leaves it out. The counter goes up at the
    // very end, so a month dropped by an early return affects neither the sum nor the divisor.
    const auto miesiacOkna = [&](int rok, int miesiac) {
        log.Pisz(QStringLiteral("Miesiąc-rok: %1-%2").arg(miesiac).arg(rok));
        // Moves the shared history cursor to the month. The contribution fields read further down
        // come from this row, so nothing in between may move it; a month without a row is skipped.
        if (!historia.locate(QStringLiteral("Rok;Miesiac"), QVariantList{rok, miesiac}))
            return;
        const QDate poczatek(rok, miesiac, 1);

        // Half-time test: a month with less than half its norm worked is left out.
        const Kalendarz kalendarz = kalendarzOkresu(zapytania.Pracownik(),
            {sys::localDateTime(poczatek), sys::localDateTime(poczatek.addMonths(1)), false});
        if (!kalendarz.blad.isEmpty())
            AddBladFmt(bledy::UszkodzonyKalendarz, {kalendarz.blad});
        const GodzinyMiesiaca godziny = PoliczGodzinyMiesiaca(kalendarz.dni,
            OznaczNieobecnosci(kalendarz.dni, zapytania.Nieobecnosci(poczatek), poczatek, false));
        if (!MiesiacDoSredniej(godziny, nadgodziny))
            return;
        // A month in which the employee started after its first day is left out. Employment from 1
        // March keeps March, employment from 2 March drops it.
        if (zatrudnienie.isValid() && zatrudnienie > poczatek)
            return;

        const db::Dataset& wiersz
            = zapytania.Wiersz(historia.fieldByName(QStringLiteral("ID")).asInteger());
        const sys::Currency wynagrodzenie100
            = wiersz.fieldByName(QStringLiteral("Wynagrodzenie100%")).asCurrency();
        // The option belongs to the payroll row of that month and not to the card, so the addition
        // may be left out in one month of the window and counted in another.
        const sys::Currency wylaczone
            = znak(wiersz.fieldByName(QStringLiteral("OpcjeEtatow")).asString(),
                  DodatekPozaChorobowa)
                == QLatin1Char('1')
            ? wiersz.fieldByName(QStringLiteral("DodatDodatek1_1")).asCurrency()
            : sys::Currency();
        // Months before 1999 enter with a contribution factor of 0, so no share is taken off them
        // for the employee's contributions.
        if (rok < 1999) {
            suma += SkladnikSredniej(rok, wynagrodzenie100, wylaczone, 0);
        } else {
            const sys::Currency przychodZUS
                = historia.fieldByName(QStringLiteral("PrzychodZUS")).asCurrency();
            // When the month's two contribution incomes differ, the factor is worked out from the
            // contributions recorded in that row; when they are equal, the rates for the month's
            // payment date are enough.
            const long double k = przychodZUS
                    != historia.fieldByName(QStringLiteral("PrzychodZUSEmer")).asCurrency()
                ? WspolczynnikZeSkladek(przychodZUS,
                    historia.fieldByName(QStringLiteral("ZUSKwotaEmeryt_Pracownik")).asCurrency(),
                    historia.fieldByName(QStringLiteral("ZUSKwotaRentowe_Pracownik")).asCurrency(),
                    historia.fieldByName(QStringLiteral("ZUSKwotaChorob_Pracownik")).asCurrency())
                : WspolczynnikSkladekPracownika(DataWyplatyMiesiaca(rok, miesiac));
            log.Pisz(QStringLiteral("Odbruttawiam współczynnikiem ") + TekstLiczbyLogu(k * 100)
                + QStringLiteral("%."));
            const sys::Currency skladnik = SkladnikSredniej(rok, wynagrodzenie100, wylaczone, k);
            log.Pisz(QStringLiteral(" Dodaję: ") + TekstLiczbyLogu(skladnik.toLongDouble()));
            suma += skladnik;
            log.Pisz(QStringLiteral("Suma wynagr. ") + TekstLiczbyLogu(suma.toLongDouble()));
        }
        ++liczbaMiesiecy;
    };
    // The counter runs over months of the window, used or not, so dropped months are not replaced
    // by earlier or later ones. Starting at 11/2023 with a length of 4 it visits 11 and 12 of
    // 2023, then 1 and 2 of 2024.
    for (int i = 0, miesiac = srOdMiesiac.asInteger(), rok = srOdRok.asInteger(); i < miesiaceOkna;
         ++i) {
        miesiacOkna(rok, miesiac);
        if (++miesiac == 13) {
            miesiac = 1;
            ++rok;
        }
    }

    sys::Currency podstawa;
    if (liczbaMiesiecy == 0) {
        // No month to average: the month's own pay, net of contributions.
        const long double k = WspolczynnikSkladekPracownika(DataWyplatyMiesiaca(A_Rok, A_Miesiac));
        // `BlokadyEtatu` and `StanBlokad` run parallel. The index comes from the element's address
        // within the first array, so the lambda must take its argument by reference; a copy would
        // give a meaningless distance.
        const bool placaZablokowana
            = std::any_of(BlokadyEtatu.begin(), BlokadyEtatu.end(), [this](const Blokada& b) {
                  return qstrcmp(b.checkBox, "chbPlacaPodstawowa") == 0
                      && StanBlokad[static_cast<size_t>(&b - BlokadyEtatu.data())];
              });
        // The working-time fraction the row's steps found, read when none did.
        const long double wymiar = WymiarEtatuCache >= 0 ? WymiarEtatuCache : GetWymiarEtatu();
        // With the basic pay locked, the row's gross total is used as it stands. Otherwise the
        // gross is put together from its parts, with the card's flat pay scaled by the
        // working-time fraction.
        const long double brutto = placaZablokowana
            ? Sumy.Bruttoall + PodstawaChorDodatkowa
            : PodstawaChorDodatkowa + poleWiersza("PlacaPodstawowa50").asFloat()
                + wymiar * RyczaltKarty + poleWiersza("Premia").asFloat()
                + poleWiersza("DodatekDoZUS").asFloat() + poleWiersza("Dodatki").asFloat();
        // Takes the contributions off the gross: 4000 with a factor of 0.2 leaves 3200, which
        // makes this base comparable with the averaged one.
        podstawa = sys::Currency::fromLongDouble(brutto * (1 - k));
    } else {
        log.Pisz(QStringLiteral("Suma wynagrodzeń.: ") + TekstLiczbyLogu(suma.toLongDouble()));
        log.Pisz(QStringLiteral("Liczba miesięcy.: ") + QString::number(liczbaMiesiecy));
        // The divisor is the number of months added and not the length of the window. If 3 of 12
        // months were left out and the rest total 36000, the base is 36000 / 9 = 4000.
        podstawa = suma / liczbaMiesiecy;
    }
    log.Pisz(
        QStringLiteral("Śr. chor. przed waloryzacją: ") + TekstLiczbyLogu(podstawa.toLongDouble()));
    return SredniaOkna{podstawa, opcjePerson};
}

sys::Currency PayrollRowCalc::waloryzacjaPodstawy(
    sys::Currency podstawa, int typDnia, LogPodstawyChorobowej& log)
{
    if (PodstawaWaloryzowana(typDnia)) {
        // Integer division maps months to quarters: 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2 and 12
        // gives 14 / 3 = 4.
        const int kwartal = (A_Miesiac + 2) / 3;
        db::Dataset& waloryzacja = *DM1->tblWalorcjaPodstZChorobowego;
        if (!waloryzacja.locate(QStringLiteral("Rok;Kwartal"), QVariantList{A_Rok, kwartal})) {
            log.Pisz(QStringLiteral("Brak wskaźnika waloryzacji podstawy wymiaru zasiłku "
                                    "chorobowego na kwartał %1 %2")
                         .arg(kwartal)
                         .arg(A_Rok));
            log.Zamknij();
            Komunikat(RodzajKomunikatu::Ostrzezenie,
                QStringLiteral(
                    "Proszę uzupełnić wskaźnik waloryzacji podstawy wymiaru zasiłku chorobowego na "
                    "aktualny kwartał. Podaje się go w funkcji Kartoteki --> Inne --> Dane stałe "
                    "--> "
                    "zakładka Zasiłek chorobowy."));
            // The user has already seen the message, so the exception carries no text. The absence
            // is still unchanged at this point, because writing comes after indexing.
            throw db::SilentAbort();
        }
        podstawa = ZwaloryzowanaPodstawa(
            podstawa, waloryzacja.fieldByName(QStringLiteral("Kwota")).asCurrency());
        log.Pisz(QStringLiteral("Sr. chor. po waloryzacji : ")
            + TekstLiczbyLogu(podstawa.toLongDouble()));
    } else {
        log.Pisz(QStringLiteral("Nie waloryzowano"));
    }
    return podstawa;
}

// Writes the outcome into the absence. Amounts entered by hand are kept, yet the day counts, the
// settlement period and the option flags are updated for such an absence too.
void PayrollRowCalc::zapiszPodstawe(db::Dataset& w, int typDnia, sys::Currency podstawa,
    const QString& opcjePerson, LogPodstawyChorobowej& log)
{
    const QDate od = w.fieldByName(QStringLiteral("TimeIn")).asDateTime().date();
    const QDate doDnia = w.fieldByName(QStringLiteral("TimeOut")).asDateTime().date();
    const int pracownik = poleWiersza("Pracownik").asInteger();

    if (!w.isEditing())
        w.edit();
    QString opcje = w.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
    // Position 9 other than '0': the amounts were entered by hand and stay.
    const bool wyliczane = znak(opcje, 9) == QLatin1Char('0');
    db::Field& sredniaKwota = w.fieldByName(QStringLiteral("SredniaKwota"));
    if (wyliczane) {
        // Unless the card switches it off, the base is raised to the minimum for the employee's
        // working time: an average of 1500 against a minimum of 1600 is stored as 1600. The daily
        // rate further down uses the raised amount.
        if (znak(opcjePerson, BezMinimalnejPodstawy) != QLatin1Char('1')) {
            const sys::Currency minimalna = MinimalnaPodstawaChorobowa();
            podstawa = std::max(podstawa, minimalna);
            log.Pisz(QStringLiteral("Porównano z płacą minimalną: ")
                + sys::formatCurr(minimalna, QStringLiteral("###,###,##0.00 zł")));
        }
        sredniaKwota.setAsCurrency(podstawa);
    }
    // The log shows the value in the field and not the local `podstawa`, so for an absence entered
    // by hand it gives the amount that really applies.
    log.Pisz(QStringLiteral("Wartość końcowa średniej chorobowej: ")
        + (sredniaKwota.isNull() ? QString()
                                 : TekstLiczbyLogu(sredniaKwota.asCurrency().toLongDouble())));

    const sys::Currency stawka
        = StawkaDzienna(typDnia, podstawa, poleWiersza("DefiniChorProc").asFloat());
    const int dni = DniNieobecnosci(od, doDnia, znak(opcje, 4) == QLatin1Char('1'), A_Rok);
    w.fieldByName(QStringLiteral("DniNieObIlosc")).setAsInteger(dni);
    db::Field& kwota = w.fieldByName(QStringLiteral("KwotaSwiadczenia"));
    // The daily rate is rounded to the grosz before it is multiplied. A rate of 53.336 over 10
    // days gives 53.34 * 10 = 533.40; rounding at the end would give 533.36.
    if (wyliczane)
        kwota.setAsCurrency(
            sys::Currency::fromLongDouble(RoundToDecimals(2, stawka.toDouble())) * dni);

    const db::Field& dataDostZw = w.fieldByName(QStringLiteral("DataDostZw"));
    const QDate poczatekChoroby = w.fieldByName(QStringLiteral("DateStart")).asDate();
    // Without a recorded delivery date, the note is taken as delivered on the day after the last
    // part of the illness, so later parts with the same start push that day forward.
    const QDate dostarczenie = !dataDostZw.isNull()
        ? dataDostZw.asDate()
        : dzienPoOstatniejCzesci(session_, pracownik,
            w.fieldByName(QStringLiteral("ID")).asInteger(), poczatekChoroby, doDnia);
    // A reduction computed before (a note since delivered in time, another
    // kind) does not outlive the recalculation.
    int dniPotracenia = 0;
    if (PotracenieZaZwolnienie(typDnia, poczatekChoroby, dostarczenie))
        dniPotracenia = DniPotraceniaZaZwolnienie(od, doDnia, poczatekChoroby, dostarczenie);
    w.fieldByName(QStringLiteral("DniPotracenia")).setAsInteger(dniPotracenia);
    // Uses the benefit amount stored a few steps above, so it has to follow it. With 0 days of
    // reduction it is written as well, which replaces an amount from an earlier run.
    if (wyliczane)
        w.fieldByName(QStringLiteral("KwotaObSw"))
            .setAsCurrency(KwotaPotraceniaZaZwolnienie(kwota.asCurrency(), dni, dniPotracenia));

    db::Field& rokRozliczenia = w.fieldByName(QStringLiteral("RokRozliczenia"));
    // A settlement period is filled in only where it is null or 0, so one chosen earlier survives
    // a recalculation in another month. Year and month are checked separately.
    if (rokRozliczenia.isNull() || rokRozliczenia.asInteger() == 0)
        rokRozliczenia.setAsInteger(A_Rok);
    db::Field& miesiacRozliczenia = w.fieldByName(QStringLiteral("MiesiacRozLicz"));
    if (miesiacRozliczenia.isNull() || miesiacRozliczenia.asInteger() == 0)
        miesiacRozliczenia.setAsInteger(A_Miesiac);
    // The changes are made to the string read at the start and stored in one go. A string of "0"
    // becomes "1" and then "100", since setting position 2 pads it.
    ustawZnak(opcje, 0, QLatin1Char('1'));
    ustawZnak(opcje, 2, QLatin1Char('0'));
    w.fieldByName(QStringLiteral("OpcjeNieObecnosci")).setAsString(opcje);
}
