/*
 * Calculates one employee's payroll row for a month and stores it together with the year-to-date
 * figures on the employee's card. An entry such as EditEtat puts the row into edit state and
 * prepares dates, card, absences and history; the activation loads the option string and the
 * locks, and PrzeliczWszystko starts the chain. The chain is a table: opisKroku gives a step's
 * parts and successors, uruchom and wykonaj run them. Steps share the row's fields, the totals in
 * Sumy, the calendar and the history window, so their order matters. Zapisz posts row and card in
 * one transaction.
 */
#include "payroll/row/payrollrowcalc.h"

#include <QScopedValueRollback>

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/funduszpracy.h"
#include "data/ostatnieodczyty.h"
#include "payroll/rules/tax.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "platform/db/typedrow.h"
#include "platform/sys/days.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

// Has external linkage, so it is shared state and not part of one calculation object. ZmienProg
// finds the current threshold by exact comparison with the scale's columns, so a rounded or
// retyped rate would not be recognised.
double StopaPodatku = 0.0;

namespace {

// Indexed with the month minus one: March (3) takes element 2, RoboDniMarzec. AddEtat checks the
// range 1..12 before it looks a name up.
const char* const RoboDni[12] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec",
    "RoboDniKwiecien", "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien",
    "RoboDniWrzesien", "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};

// The amounts a new row starts from at 0.
const char* const ZeroweNowegoWiersza[]
    = {"NocneIlosc", "Nocne", "Nadliczbowe50Ilosc", "Nadliczbowe50", "Nadliczbowe100Ilosc",
        "Nadliczbowe100", "Premia", "PlacaPodstawowa50", "EkwiwalentZaUrlop", "SredniaZaUrlop",
        "PotracenieChorobowe", "WynChorobowe", "DodatekDoPodatku", "DodatekDoZUS", "ZRodzinny",
        "ZRodzinnyIlosc", "ZPielegnacyjny", "KosztyUzysku50%", "KorektaPodatku", "Potracenia2",
        "PrzelewWyplaty", "DodatPremia1", "DodatPremia50_1", "DodatDodatek1_1", "DodatKoszty1",
        "DodatKoszty50_1", "DodatWynch1", "DodatSrUrlopu1", "DodatNadliczb1", "DodatEkwiwal1",
        "DodatUlgaZaliczki1", "DodatKorektaPod1", "DodatPotrWypl1", "DodatPrzelew1"};

// The row's calculated fields that show a working total.
struct PoleSumy {
    // The name also decides the field's type: the constructor makes an Integer of a name beginning
    // with "Dni" and Money of any other.
    const char* nazwa;
    // A pointer to member lets PokazSumy copy the totals out of Sumy in one loop; a new total is
    // shown by adding a line to PolaSum.
    long double SumyRobocze::*suma;
};
const PoleSumy PolaSum[] = {{"DniChorobyall", &SumyRobocze::DniChorobyall},
    {"Nadliczboweall", &SumyRobocze::Nadliczboweall},
    {"DodatSumaAllPierw", &SumyRobocze::DodatSumaAllPierw},
    {"Przychodall", &SumyRobocze::Przychodall},
    {"PrzychodKasyChorych", &SumyRobocze::PrzychodKasyChorych},
    {"KwotaKasyChorychCalc", &SumyRobocze::KwotaKasyChorychCalc},
    {"Bruttoall", &SumyRobocze::Bruttoall},
    {"DodatPrzychAllPierw", &SumyRobocze::DodatPrzychAllPierw},
    {"DodatPodatekAllPierw", &SumyRobocze::DodatPodatekAllPierw},
    {"DodatDochodAllPierw", &SumyRobocze::DodatDochodAllPierw},
    {"Dochodall", &SumyRobocze::Dochodall}, {"SumaZUSPracownika", &SumyRobocze::SumaZUSPracownika},
    {"SumaZUSPracodawcy", &SumyRobocze::SumaZUSPracodawcy},
    {"ZWyplataall", &SumyRobocze::ZWyplataall}, {"KosztyAll", &SumyRobocze::KosztyAll},
    {"Zasilkiall", &SumyRobocze::Zasilkiall}, {"DniNieobPracall", &SumyRobocze::DniNieobPracall},
    {"PotrKCH", &SumyRobocze::PotrKCH}, {"PotrDodatKCh", &SumyRobocze::PotrDodatKCh},
    {"SumaDodatkow", &SumyRobocze::SumaDodatkow}};

// Calculated fields the calculation steps assign themselves.
const char* const PolaKrokow[] = {"SumOdliczonej", "NarasEmerZus", "Placeall", "Podatekall",
    "Wyplataall", "ZPodatekall", "WynagrodzenieAll", "SUmaPotracen", "DodatWyplataAllPierw",
    "DodatKosztyAllPierw", "DodatWynag1", "PrzychodBezZUS", "PrzychodDodatBezZUS",
    "SkladkaPotrZWynag", "SkladkaPotrZWynagDodat", "ZaliczkaNaPodatPrzedOdliczeniami"};

// The columns come without a condition or an order, which are separate SQL lines. The column with
// a percent sign in its name gets the alias KosztyUzysku50, and code reading this dataset must use
// that alias.
const QString HistoriaKolumny = QStringLiteral(
    "SELECT ID, DefiniChorDniPelne, DniChorobyPelne80, DniChorobyPrac80, DniChorobyPrac100, "
    "DniPracy, DniUrlopu, DniUrlopuBezp, DniNieobNieusp, DniNieobUsp, DefiniChorDniPrac, "
    "DniChorobyPelne100, DodatDodatek1_1, DodatekDoPodatku, DodatekDoZUS, DodatNadliczb1, "
    "DodatPremia1, DodatSrUrlopu1, DodatPremia50_1, Dochod, Miesiac, Premia, PrzychodZUSEmer, "
    "PrzychodZUS, PlacaPodstawowa, PlacaPodstawowa50, Rok, SredniaZaUrlop, "
    "ZUSKwotaChorob_Pracownik, OpcjeEtatow, ZUSKwotaRentowe_Pracownik, "
    "ZUSKwotaEmeryt_Pracownik, DodatDodatek1, DodatDodatek2, DodatDodatek3, DodatDodatek4, "
    "DodatDodatek5, DodatDodatek6, DodatDodatek7, DodatDodatek8, DodatDodatek9, "
    "DodatDodatek10, DniUrlopuNiedyspozycja, ZPrzychod, PotracenieChorobowe, Potracenia1, "
    "SwiadczenieUrlop, Nocne, Nadliczbowe50, Nadliczbowe100, LiczbaGodzinPracy, "
    "Nadliczbowe50Ilosc, Nadliczbowe100Ilosc, PotracenieZaNieobNieusp, KodPracy, "
    "\"KosztyUzysku50%\" AS KosztyUzysku50 FROM \"F0001Y&D\"");

} // namespace

// Sets up the four datasets' session, SQL and fields; the folder is set from FirmDbPath just
// before an open. The session is kept by reference and must outlive this object.
PayrollRowCalc::PayrollRowCalc(db::Session& session)
    : session_(session)
    , tblEtaty_(std::make_unique<db::TableDataset>(QStringLiteral("tblEtaty")))
    , tblWyjatki_(std::make_unique<db::QueryDataset>(QStringLiteral("tblWyjatki")))
    , tblEtatyByPerson_(std::make_unique<db::QueryDataset>(QStringLiteral("tblEtatyByPerson")))
    , qryListy_(std::make_unique<db::QueryDataset>(QStringLiteral("qryListy")))
    , raport_([this] {
        // The report gets a callback instead of a name, because the row under it changes. Before
        // the table is open, or without the field, the name is empty.
        const db::Field* pole = tblEtaty_->isActive()
            ? tblEtaty_->findField(QStringLiteral("ImieNazwisko"))
            : nullptr;
        return pole ? pole->asString() : QString();
    })
{
    tblEtaty_->setSession(&session);
    tblEtaty_->setTableName(QStringLiteral("f0001Y&D"));
    for (const PoleSumy& p : PolaSum)
        tblEtaty_->addField(db::FieldDef::calculated(QLatin1String(p.nazwa),
            QLatin1String(p.nazwa).startsWith(QLatin1String("Dni")) ? db::FieldType::Integer
                                                                    : db::FieldType::Money));
    for (const char* nazwa : PolaKrokow)
        tblEtaty_->addField(db::FieldDef::calculated(QLatin1String(nazwa), db::FieldType::Money));
    // The steps write hundreds of columns and assign some calculated fields
    // themselves: recomputing the totals after each write would cost more
    // than the calculation and wipe what the steps assigned.
    tblEtaty_->setAutoCalcFields(false);
    // While a step runs, krokiWToku_ is above 0 and this handler does nothing, so what the steps
    // assigned to the fields of PolaKrokow is not overwritten halfway through.
    tblEtaty_->onCalcFields = [this](db::Dataset& d) {
        if (krokiWToku_ == 0)
            PokazSumy(d);
    };

    tblWyjatki_->setSession(&session);
    tblWyjatki_->setSql(QStringList{QStringLiteral("SELECT * FROM \"F0011Y&D\""),
        QStringLiteral("WHERE (IDPracownika = :aIDPracownika)"),
        QStringLiteral("ORDER BY TimeIn,TimeOut")});
    przygotujWyjatki();

    tblEtatyByPerson_->setSession(&session);
    // The condition must stay the second entry, index 1, here and in qryListy_: otworzNaWarunku
    // replaces exactly that line and leaves the SELECT before it and the ORDER BY after it.
    tblEtatyByPerson_->setSql(QStringList{HistoriaKolumny,
        QStringLiteral("WHERE (Pracownik= :aPracownik)"), QStringLiteral("ORDER BY Rok,Miesiac")});

    qryListy_->setSession(&session);
    qryListy_->setSql(
        QStringList{QStringLiteral("SELECT Rok, Miesiac, DataWystawienia FROM \"f0012Y&D\""),
            QStringLiteral("where DataWystawienia >= :dataS and (DataWystawienia < :dataE)"),
            QStringLiteral("ORDER BY DataWystawienia, Rok, Miesiac")});
}

PayrollRowCalc::~PayrollRowCalc() = default;

namespace {

// What the calculation and the save refuse before they start: a negative
// monthly or hourly rate of the row or of the employee's card (null when the
// row has none), which would give a row of zeros.
void sprawdzStawki(db::Dataset& wiersz, db::Dataset* karta)
{
    static const struct {
        const char* pole;
        // UTF-8 text with Polish letters, hence fromUtf8 in the message; read as Latin-1 the
        // letters would be garbled.
        const char* opis;
    } stawki[] = {{"Ryczalt", "Płaca zasadnicza"}, {"StawkaGodz", "Stawka godzinowa"}};
    const auto sprawdz = [](db::Dataset& zbior, const auto& stawka, const char* gdzie) {
        const db::Field* pole = zbior.findField(QLatin1String(stawka.pole));
        // A dataset without the field passes. Zero is accepted as well: 0.00 goes through, -0.01
        // throws.
        if (pole && pole->asCurrency() < sys::Currency())
            throw sys::Error(QStringLiteral("%1 %2 nie może być ujemna (%3 zł). Wiersz płacowy "
                                            "nie został policzony ani zapisany.")
                                 .arg(QString::fromUtf8(stawka.opis), QString::fromUtf8(gdzie),
                                     sys::formatCurr(pole->asCurrency(), QStringLiteral("0.00"))));
    };
    // For one rate the card is checked before the row, so when both are negative the message
    // points at the card.
    for (const auto& stawka : stawki) {
        if (karta)
            sprawdz(*karta, stawka, "na karcie pracownika");
        sprawdz(wiersz, stawka, "w wierszu płacowym");
    }
}

} // namespace

// ---- entries ----

void PayrollRowCalc::AddEtat()
{
    // Starts a row for the working department, year and month with no employee chosen yet. What
    // depends on the employee is done later, by ZmienionyPracownik or AktywujPoWyborze.
    BrowseKind = bkUnKnow;
    PierwszaAktywacja = true;
    aktywowany_ = false;
    if (!tblEtaty_->isActive()) {
        tblEtaty_->setFolder(FirmDbPath);
        tblEtaty_->open();
    }
    db::Dataset& e = *tblEtaty_;
    e.append();
    // A new row has no recorded proportion of its own, so the firm's present option applies to it.
    proporcjaZapisana_.reset();
    proporcjaWiersza_ = Proporcja;
    poleWiersza("Dzial").setAsInteger(A_Dzial);
    poleWiersza("Rok").setAsInteger(A_Rok);
    poleWiersza("Miesiac").setAsInteger(A_Miesiac);
    // 0 means no employee: ustawPracownika looks for no card below 1 and Zapisz returns
    // BrakPracownika.
    poleWiersza("Pracownik").setAsInteger(0);
    for (int i = 1; i <= 8; ++i)
        e.fieldByName(QStringLiteral("ListaDodatkowa%1").arg(i)).setAsBoolean(false);
    // Both calls take the employee from the row, so they must follow the assignment of Pracownik.
    OtworzWyjatki();
    OtworzHistorie();

    // The working norm of the month: the constants of the year when the
    // firm's year says so, else the firm's own year row.
    double czasPracy = 0;
    int dniPracy = 0;
    db::Dataset& rokFirm = *DM1->tblRokFirm;
    if (rokFirm.locate(QStringLiteral("Rok"), A_Rok)) {
        db::Dataset* zrodlo = &rokFirm;
        // Three outcomes: the firm's own row when CzyLokalne is false, the constants when it is
        // true and they have the year, and null when they lack it. Null leaves hours and days at
        // 0.
        if (rokFirm.fieldByName(QStringLiteral("CzyLokalne")).asBoolean())
            zrodlo = DM1->tblStale->locate(QStringLiteral("Rok"), A_Rok) ? DM1->tblStale : nullptr;
        if (zrodlo && A_Miesiac >= 1 && A_Miesiac <= 12) {
            czasPracy = zrodlo->fieldByName(QStringLiteral("CzasPracy")).asFloat();
            dniPracy = zrodlo->fieldByName(QLatin1String(RoboDni[A_Miesiac - 1])).asInteger();
        }
    }
    // Missing hours become 8 at once, while missing days stay 0 here; the working-days step or
    // AktywujKoniec later puts 24 in their place.
    poleWiersza("CzasPracy").setAsFloat(czasPracy > 0 ? czasPracy : 8.0);
    poleWiersza("DniPracy").setAsInteger(dniPracy);
    for (const char* nazwa : ZeroweNowegoWiersza)
        poleWiersza(nazwa).setAsInteger(0);

    // A firm option that is no number leaves 0.
    bool ok = false;
    // A percentage typed with a comma is accepted: "80,5" becomes "80.5" before the conversion,
    // which would otherwise reject it.
    const double procent = QString(CurrentFirmOptions.edtProcentChorobowego)
                               .trimmed()
                               .replace(QLatin1Char(','), QLatin1Char('.'))
                               .toDouble(&ok);
    poleWiersza("DefiniChorProc").setAsFloat(ok ? procent : 0.0);

    ustawDateWyplaty();
    // The entries set both values to -1, and so does CalcNarastajaco at its start, so that no
    // figure of the previously handled row is carried into this one.
    NarasEmerZus = -1;
    Koszty50Wykorzystane = -1;
    SetOkresRozliczenia();
}

bool PayrollRowCalc::EditEtat(int id)
{
    // Opens a stored row for editing without calculating or saving it. False means that the row
    // was not found, even after a refresh, and that nothing was put into edit.
    if (!znajdzWiersz(id))
        return false;
    PierwszaAktywacja = true;
    aktywowany_ = false;
    tblEtaty_->edit();
    przyjmijProporcjeWiersza();
    OtworzWyjatki();
    // Mode 0 is the working year up to and including the working month. The rows are not read yet,
    // just asked for.
    SetOkresHistorii(0);
    // The card must be found before the calls below: odswiezKarte re-reads it, and
    // SetOkresRozliczenia takes the employment dates from it.
    ustawPracownika();
    ustawDateWyplaty();
    odswiezKarte();
    sprawdzKoszty();
    NarasEmerZus = -1;
    Koszty50Wykorzystane = -1;
    SetOkresRozliczenia();
    return true;
}

bool PayrollRowCalc::RecalcEtat(int id, ProcesPrzeliczenia* proces)
{
    // Recalculates a stored row from start to end without a window: find, edit, prepare, activate,
    // calculate, save. True means that the row was saved; false that it was missing, carried
    // another rate, had collected errors or had no employee. Errors thrown by the calculation pass
    // through to the caller.
    NadawcaPrzeliczenia = proces;
    raport_.UstawProces(proces);
    // With automatic calculation off, a step called during the preparation runs alone instead of
    // pulling the chain behind it. It is switched on again just before the activation.
    AutomatyczneNaliczanie = false;
    if (!znajdzWiersz(id))
        return false;
    db::Dataset& e = *tblEtaty_;
    e.edit();
    if (proces) {
        db::Field& fg = poleWiersza("ZUSFGp");
        // The rates are texts of the options: equal to a ten-thousandth is equal.
        if (RoundToDecimals(4, fg.asFloat()) != RoundToDecimals(4, proces->StaraStopaFG())) {
            // A row with another rate is left as it was. If the old rate is 2.45, a stored 2.45001
            // rounds to it and gets the new rate, while a stored 2.50 ends here with false.
            e.cancel();
            return false;
        }
        fg.setAsFloat(proces->NowaStopaFG());
    }
    przyjmijProporcjeWiersza();
    OtworzWyjatki();
    OtworzHistorie();
    ustawPracownika();
    ustawDateWyplaty();
    NarasEmerZus = -1;
    Koszty50Wykorzystane = -1;
    SetOkresRozliczenia();
    odswiezKarte();
    // Looked up again because the refresh can bring in a card that the first search missed, or
    // lose one that it had found.
    ustawPracownika();

    db::Dataset& karta = kartaWiersza();
    if (PracownikZnaleziony) {
        // The row's own share is taken out of the card's figure: 14 days on the card and 4 in
        // DniChorobyPelne80 give 10. CalcNarastajaco later replaces these statistics with sums
        // from the stored rows.
        Statystyka.DniChoroby = karta.fieldByName(QStringLiteral("DniChoroby")).asInteger()
            - poleWiersza("DniChorobyPelne80").asInteger();
        Statystyka.Dochod = karta.fieldByName(QStringLiteral("Zarobek")).asFloat()
            - poleWiersza("Dochod").asFloat();
        poleWiersza("ImieNazwisko")
            .setAsString(karta.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
                + karta.fieldByName(QStringLiteral("ImiePierwsze")).asString());
        poleWiersza("PESEL").setAsString(karta.fieldByName(QStringLiteral("Pesel")).asString());
    }

    AutomatyczneNaliczanie = true;
    PierwszaAktywacja = true;
    aktywowany_ = false;
    // The calculation stands between the two halves of the activation: the first loads the options
    // and locks that the steps work with, and the second takes the snapshot stan_ from the
    // calculated row.
    AktywujPrzedWyborem();
    PrzeliczWszystko();
    AktywujKoniec();
    // Null means that the row has no such benefit, and it is left alone; a stored 0 is a value and
    // is processed.
    if (!poleWiersza("ZRodzinnyIlosc").isNull())
        CalcZasilekRodzinny();
    if (!poleWiersza("ZPielegnacyjnyIlosc").isNull())
        PrzepiszZasilekPielegnacyjny();
    // The component options are rebuilt from the current definitions and shown before the fixed
    // additions and deductions are copied in. Those copies come after the first pass, so
    // PrzeliczPlace must calculate once more to include them.
    Opcje.SetOpcjeSkladnikow(*DM1->tblListyPotrDodat);
    Opcje.ShowOpcjeSkladnikow(Skladniki);
    CopyDodatkiStale();
    CopyPotraceniaStale();
    PrzeliczPlace();

    // The order of the two conditions matters: when the process has collected errors, Zapisz is
    // not called at all and the edits are dropped.
    if ((proces && proces->ZebralBledy()) || Zapisz() == WynikZapisu::BrakPracownika) {
        Anuluj();
        return false;
    }
    return true;
}

void PayrollRowCalc::przyjmijProporcjeWiersza()
{
    // A string the editor would not load (PayrollRowOptions::Load) records
    // nothing either.
    const QString opcje = poleWiersza("OpcjeEtatow").asString();
    const ProporcjaZwolnienia zapisana = OpcjeEtatowReader(opcje).Proporcja();
    if (opcje.size() < PayrollRowOptions::Length || zapisana == ProporcjaZwolnienia::Brak)
        proporcjaZapisana_.reset();
    else
        proporcjaZapisana_ = zapisana;
    // The recorded option wins, and the firm's present one fills in when nothing is recorded. The
    // recorded value is also kept by itself, so that ProporcjaInnaNizOpcji can tell "none
    // recorded" from "same as the firm's".
    proporcjaWiersza_ = proporcjaZapisana_.value_or(Proporcja);
}

bool PayrollRowCalc::ProporcjaInnaNizOpcji() const
{
    // An empty optional counts as no difference, so a row without a recorded option gives false,
    // and so does a row with ALGORYTM 2.
    return proporcjaZapisana_ && *proporcjaZapisana_ != Proporcja
        && poleWiersza("ALGORYTM").asInteger() != 2;
}

QString PayrollRowCalc::PytanieOProporcje() const
{
    const QString wiersza
        = NazwaProporcji(proporcjaZapisana_.value_or(ProporcjaZwolnienia::DniPracy));
    // Both names appear twice in the text. The two-argument form of arg fills the placeholders in
    // one pass, so a percent sign inside an option's name is not taken for a placeholder.
    return QStringLiteral(
        "Ten wiersz płacowy obliczono z opcją „%1” (Potrącenie wynagrodzenia przy zwolnieniu "
        "(przyjęciu) pracownika), a w parametrach firmy jest teraz wybrana opcja „%2”.\n\n"
        "Czy przeliczyć wiersz z opcją, z którą go obliczono („%1”)?\n"
        "Nie: przeliczyć go z opcją z parametrów firmy („%2”).")
        .arg(wiersza, NazwaProporcji(Proporcja));
}

// ---- activation ----

void PayrollRowCalc::AktywujPrzedWyborem()
{
    // First half of the activation. With stan_ empty, Zmieniony falls back on the dataset's own
    // modified flag until AktywujKoniec takes a new snapshot.
    aktywowany_ = true;
    stan_.clear();
    PierwszaAktywacja = false;
    WymiarEtatuCache = -1;
    try {
        OpenKalendarz();
    } catch (const std::exception&) {
        // A calendar that cannot be read was reported by its step; the row
        // is still calculated without it.
    }
    // Mode 1 is the employee's history before the working month, earlier years included.
    SetOkresHistorii(1);
    SetOkresRozliczenia();

    db::Dataset& e = *tblEtaty_;
    db::Field& opcje = poleWiersza("OpcjeEtatow");
    if (!e.isEditing())
        e.edit();
    // True is the case in which the stored text could not be used; the field then gets the freshly
    // built string.
    if (Opcje.Load(opcje.asString())) {
        // A missing or short string starts afresh from the items' definitions.
        Opcje.SetOpcjeSkladnikow(*DM1->tblListyPotrDodat);
        Opcje.ShowOpcjeSkladnikow(Skladniki);
        opcje.setAsString(Opcje.OpcjeRobocze);
    }

    // While editing, `Podatek` holds the basic list's part; the save adds the
    // first additional and benefit lists' taxes back.
    db::Field& podatek = poleWiersza("Podatek");
    // With a stored tax of 300, DodatPodatek1 of 40 and ZPodatek of 10, the field becomes 250. A
    // second run on the same buffer would take off the 50 again, so this must happen once per
    // loaded row.
    podatek.setAsCurrency(podatek.asCurrency()
        - (poleWiersza("DodatPodatek1").asCurrency() + poleWiersza("ZPodatek").asCurrency()));

    Opcje.ShowOpcjeSkladnikow(Skladniki);
    // Reads the locks from the field itself, so it has to follow the block above, which may have
    // replaced the text.
    WczytajBlokady();
}

void PayrollRowCalc::AktywujPoWyborze()
{
    // The activation's work once an employee is chosen: card, calendar, absences, history, options
    // and locks are taken again for the new number. The card comes first because the dates and the
    // statistics below depend on it.
    ustawPracownika();
    try {
        OpenKalendarz();
    } catch (const std::exception&) {
        // Reported by the calendar's step, as on the first activation.
    }
    OtworzWyjatki();
    OtworzHistorie();
    WymiarEtatuCache = -1;
    SetOkresRozliczenia();
    Opcje.ShowOpcjeSkladnikow(Skladniki);
    WczytajBlokady();
    CalcStopaPodatku();
    if (PracownikZnaleziony) {
        const db::Dataset& karta = kartaWiersza();
        // The card's figures are taken whole here, whereas RecalcEtat first subtracts the share of
        // the row being recalculated.
        Statystyka.Dochod = karta.fieldByName(QStringLiteral("Zarobek")).asFloat();
        Statystyka.DniChoroby = karta.fieldByName(QStringLiteral("DniChoroby")).asInteger();
    }
}

void PayrollRowCalc::AktywujKoniec()
{
    db::Dataset& e = *tblEtaty_;
    db::Field& dni = poleWiersza("DniPracy");
    // Zero and negative days are both replaced, with a line in the report, before the hourly pay
    // below is worked out.
    if (dni.asInteger() <= 0) {
        AddBladFmt(bledy::DniPracyDomyslne);
        if (!e.isEditing())
            e.edit();
        dni.setAsInteger(24);
    }
    // Must come before the snapshot: the step changes the row and, with automatic calculation on,
    // pulls the rest of the chain with it. Taken earlier, the snapshot would make an untouched row
    // look changed.
    if (poleWiersza("ALGORYTM").asInteger() == 2)
        CalcRoboGodzina();
    PlacaPodstawowaPoAktywacji = poleWiersza("PlacaPodstawowa").asFloat();
    // Values are kept by field position, and Zmieniony compares position with position, so the
    // field order must not change while a row is being edited.
    stan_.clear();
    // The data fields come first; the calculated ones are not stored.
    for (int i = 0; i < e.fieldCount() && !e.field(i).isCalculated(); ++i)
        stan_.append(e.field(i).value());
}

void PayrollRowCalc::ZmienionyPracownik()
{
    // The employee field of an open row has changed. CalcNarastajaco stands last because it sums
    // the year of the new person and starts the chain, which needs the new card, calendar and
    // absences in place.
    NarasEmerZus = -1;
    Koszty50Wykorzystane = -1;
    ustawPracownika();
    OtworzHistorie();
    Opcje.ShowOpcjeSkladnikow(Skladniki);
    WczytajBlokady();
    try {
        OpenKalendarz();
    } catch (const std::exception&) {
        // Reported by the calendar's step, as on the activation.
    }
    OtworzWyjatki();
    CalcNarastajaco();
}

PayrollRowCalc::WynikProgu PayrollRowCalc::ZmienProg(bool wGore)
{
    db::Dataset& skala = *DM1->tblStopyPod;
    // Brak covers two cases: no scale for the payment year, and a current rate that the scale does
    // not contain. Both leave the rate and the row untouched.
    if (!skala.locate(QStringLiteral("ROK"), RokWyplaty))
        return WynikProgu::Brak;
    // Thresholds are numbered from 1, so element 0 stays unused.
    double stopy[6] = {};
    for (int k = 1; k <= 5; ++k)
        stopy[k] = skala.fieldByName(kolumnaProc(k)).asFloat();
    // A rate of 0 is a threshold the scale does not have.
    for (int k = 1; k <= 5; ++k) {
        if (stopy[k] == 0 || stopy[k] != StopaPodatku)
            continue;
        // With rates 12, 32, 0, 0, 0 and a current 12, going up gives threshold 2 and rate 32.
        // Going up again meets the 0 at place 3 and returns Skrajny, as going down from place 1
        // does.
        const int nowy = wGore ? k + 1 : k - 1;
        if (nowy < 1 || nowy > 5 || stopy[nowy] == 0)
            return WynikProgu::Skrajny;
        StopaPodatku = stopy[nowy];
        db::Dataset& e = *tblEtaty_;
        if (!e.isEditing())
            e.edit();
        // The row stores the number of the threshold; the rate itself lives in StopaPodatku, and
        // the two are changed together.
        poleWiersza("ProgPodatkowy").setAsInteger(nowy);
        return WynikProgu::Zmieniony;
    }
    return WynikProgu::Brak;
}

bool PayrollRowCalc::PodatekZablokowany() const
{
    // The position counts from 0, so the string needs at least 21 characters; a shorter one means
    // not locked.
    return Opcje.OpcjeRobocze.size() > 20 && Opcje.OpcjeRobocze.at(20) == QLatin1Char('1');
}

void PayrollRowCalc::WczytajBlokady()
{
    Opcje.LoadBlokady(
        poleWiersza("OpcjeEtatow").asString(), [this](const Blokada& b, bool zaznaczona) {
            // The distance from the start of BlokadyEtatu is the lock's index, and StanBlokad runs
            // parallel to that array. This works because the callback receives a reference into
            // the array; a copy of the element would give a meaningless index.
            StanBlokad[static_cast<size_t>(&b - BlokadyEtatu.data())] = zaznaczona;
        });
}

bool PayrollRowCalc::Zaznaczona(const char* box) const
{
    const int* miejsce = miejscaBlokad_.find(box);
    if (!miejsce) {
        // -1 is stored for an unknown name too, so that asking again gives false without another
        // search through the array.
        int znaleziona = -1;
        for (size_t i = 0; i < BlokadyEtatu.size(); ++i)
            if (qstrcmp(BlokadyEtatu[i].checkBox, box) == 0) {
                znaleziona = int(i);
                break;
            }
        miejsce = &miejscaBlokad_.insert(box, znaleziona);
    }
    return *miejsce >= 0 && StanBlokad[size_t(*miejsce)];
}

// ---- recalculation ----

void PayrollRowCalc::PrzeliczWszystko()
{
    // The card is located first, so that the rate check below looks at the right person. A
    // negative rate throws before anything is calculated.
    ustawPracownika();
    sprawdzStawki(*tblEtaty_, PracownikZnaleziony ? &kartaWiersza() : nullptr);
    // Opens the gate for CalcZUS, which until then returns without doing anything. The flag stays
    // set after this call.
    ObliczeniaWlaczone = true;
    {
        // The inner block limits the time for which the controls are disabled to the long pass;
        // they are released before the income is calculated once more.
        db::ControlsDisabled wylaczone(*tblEtaty_);
        CalcNarastajaco();
    }
    // The relief edit's exit handler: the income again.
    CalcPrzychod();
}

void PayrollRowCalc::PrzeliczPlace()
{
    // Runs the full calculation with the chain switched on whatever the current setting, and
    // restores that setting on both ways out, so an error does not leave it changed.
    const bool byla = AutomatyczneNaliczanie;
    AutomatyczneNaliczanie = true;
    try {
        PrzeliczWszystko();
    } catch (...) {
        AutomatyczneNaliczanie = byla;
        throw;
    }
    AutomatyczneNaliczanie = byla;
}

void PayrollRowCalc::zerujRoczne()
{
    DniChorobyRok = 0;
    DniUrlopuRok = 0;
    DniUrlopuNaZadanieRok = 0;
    DochodRok = 0;
}

void PayrollRowCalc::CalcNarastajaco()
{
    // Adds up the payment year from the stored rows, writes the result to the card, settles the
    // tax rate and then starts the chain at PrzeliczAlgorytm. The totals must be complete before
    // the chain starts, since the steps work on the same members.
    NarasEmerZus = -1;
    Koszty50Wykorzystane = -1;
    // Remembered because wierszeRoku below switches the history to modes 3 and 4. A negative mode
    // is not put back.
    const int tryb = trybHistorii_;
    zerujRoczne();

    for (const WierszRoku& w : wierszeRoku(3)) {
        // The two sums use different ends. For a list paid on 10 May, days are counted from lists
        // paid up to 9 May, but income just from lists paid up to 30 April.
        DniChorobyRok += w.DniChorobyPelne80 + w.DniChorobyPelne100;
        // DniUrlopuNiedyspozycja is treated as part of DniUrlopu: 10 days with 2 of that kind
        // count as 8 and 2, and Statystyka adds them to 10 again.
        DniUrlopuRok += w.DniUrlopu - w.DniUrlopuNiedyspozycja;
        DniUrlopuNaZadanieRok += w.DniUrlopuNiedyspozycja;
    }
    for (const WierszRoku& w : wierszeRoku(4))
        DochodRok += static_cast<long double>(w.Dochod) + w.ZPrzychod + w.SwiadczenieUrlop;

    zapiszDoKarty();

    // The window before, reopened when it is read again.
    if (tryb >= 0)
        SetOkresHistorii(tryb);
    CalcStopaPodatku();
    Statystyka
        = {DniChorobyRok, DniUrlopuRok + DniUrlopuNaZadanieRok, DniUrlopuNaZadanieRok, DochodRok};
    PrzeliczAlgorytm();
}

void PayrollRowCalc::zapiszDoKarty()
{
    // Writes the year's sick days and income to the card and copies the card's two rates into
    // members. The card is located again first, because the table's cursor may have moved since.
    ustawPracownika();
    db::Dataset& karta = kartaWiersza();
    if (!PracownikZnaleziony) {
        // No card of the row's employee is current: write nothing into any.
        if (karta.isEditing())
            karta.cancel();
        // Zeroed so that the rates of a previously handled employee are not applied to a row
        // without a card.
        RyczaltKarty = 0;
        StawkaGodzKarty = 0;
        return;
    }
    db::Field& dniChoroby = karta.fieldByName(QStringLiteral("DniChoroby"));
    db::Field& zarobek = karta.fieldByName(QStringLiteral("Zarobek"));
    const double dochod = static_cast<double>(DochodRok);
    // Between saves a card already holding the year's figures is left
    // unwritten: the passes of one row repeat them, and every write drops the
    // reads kept for the row. The save writes it always.
    if (zapisWToku_ || karta.isEditing() || dniChoroby.isNull() || zarobek.isNull()
        || dniChoroby.asInteger() != DniChorobyRok
        || zarobek.asCurrency() != sys::Currency::fromDouble(dochod)) {
        // A card that is already in edit is used as it is, so other changes pending in it are
        // posted along with the two figures.
        if (!karta.isEditing())
            karta.edit();
        dniChoroby.setAsInteger(DniChorobyRok);
        zarobek.setAsFloat(dochod);
        karta.post();
    }
    RyczaltKarty = karta.fieldByName(QStringLiteral("Ryczalt")).asFloat();
    StawkaGodzKarty = karta.fieldByName(QStringLiteral("StawkaGodz")).asFloat();
}

void PayrollRowCalc::SetOkresHistorii(int aTryb)
{
    // Records which window is wanted and marks it stale when the mode or the employee differs;
    // with the row table closed the employee is 0. The same pair returns at once, so a reread of
    // an unchanged window has to go through OtworzHistorie.
    const int pracownik = tblEtaty_->isActive() ? poleWiersza("Pracownik").asInteger() : 0;
    if (aTryb == trybHistorii_ && pracownik == pracownikHistorii_)
        return;
    // The window is read when it is asked for: a step often sets one back
    // without reading it, and the next asks for the one open again.
    trybHistorii_ = aTryb;
    pracownikHistorii_ = pracownik;
    historiaNieaktualna_ = true;
}

void PayrollRowCalc::OtworzHistorie()
{
    // Opens nothing itself: it drops the current rows and marks the window stale, and the next
    // call of tblEtatyByPerson() reads it in the mode last set.
    tblEtatyByPerson_->close();
    pracownikHistorii_ = poleWiersza("Pracownik").asInteger();
    historiaNieaktualna_ = true;
}

void PayrollRowCalc::ZamknijZapytania()
{
    tblEtatyByPerson_->close();
    historiaNieaktualna_ = true;
    // Absences have no lazy reopening like the history, so OtworzWyjatki must run before they are
    // read again.
    tblWyjatki_->close();
}

db::QueryDataset& PayrollRowCalc::tblEtatyByPerson()
{
    // The accessor is the way to the history rows: the dataset behind it may be closed or still
    // hold the window of an earlier employee or mode.
    if (historiaNieaktualna_)
        otworzHistorie();
    return *tblEtatyByPerson_;
}

PayrollRowCalc::OknoHistorii PayrollRowCalc::oknoHistorii(int tryb)
{
    // Builds the condition and its values without opening the history. For a working month of May
    // 2024, mode 0 gives January to May 2024, mode 1 whatever lies before May 2024, and mode 2
    // January to April 2024; -1 takes the employee's whole history, and modes 3 and 4 go by
    // payment dates.
    OknoHistorii okno{{}, {{QStringLiteral("aPracownik"), pracownikHistorii_}}};
    QVariantMap& parametry = okno.parametry;
    QString& warunek = okno.warunek;
    switch (tryb) {
    case -1:
        warunek = QStringLiteral("WHERE (Pracownik= :aPracownik)");
        break;
    case 0:
        warunek = QStringLiteral("WHERE (Pracownik = :aPracownik) AND ((Rok = :aROK) AND (Miesiac "
                                 "<= :aMIESIAC))");
        break;
    case 1:
        warunek = QStringLiteral("WHERE (Pracownik = :aPracownik) AND ((Rok  < :aROK) or ((Rok  = "
                                 ":aROK) AND (Miesiac < :aMIESIAC)))");
        break;
    case 2:
        warunek = QStringLiteral("WHERE (Pracownik = :aPracownik) AND ((Rok = :aROK) AND (Miesiac "
                                 "< :aMIESIAC))");
        break;
    default: {
        // The lists paid from 1 January of the payment year up to the current
        // list (3) or to the end of the month before its payment month (4).
        // The second lies within the first, so one read serves both.
        QList<QPair<int, int>> listy;
        // Without a payment date the list stays empty, which leads to the empty window below
        // instead of an error.
        if (DataWyplaty.isValid()) {
            db::QueryDataset& q = *qryListy_;
            otworzNaWarunku(q,
                QStringLiteral("where DataWystawienia >= :dataS and (DataWystawienia < :dataE)"),
                {{QStringLiteral("dataS"), QDate(DataWyplaty.year(), 1, 1)},
                    {QStringLiteral("dataE"), DataWyplaty}});
            // The last day before the payment month: for a list paid on 15 May it is 30 April. For
            // one paid in January it falls in the year before, so mode 4 finds no list.
            const QDate koniec = QDate(DataWyplaty.year(), DataWyplaty.month(), 1).addDays(-1);
            for (q.first(); !q.eof(); q.next()) {
                if (tryb == 3
                    || q.fieldByName(QStringLiteral("DataWystawienia")).asDate() <= koniec)
                    listy.append({q.fieldByName(QStringLiteral("Rok")).asInteger(),
                        q.fieldByName(QStringLiteral("Miesiac")).asInteger()});
            }
        }
        if (listy.isEmpty()) {
            // A month 13 matches no payroll month, so the statement stays valid and yields no
            // rows.
            warunek = QStringLiteral(
                "WHERE (Pracownik = :aPracownik) AND (Rok = 1900) AND (Miesiac = 13)");
        } else if (listy.size() == 1) {
            warunek = QStringLiteral(
                "WHERE (Pracownik = :aPracownik) AND (Rok = :aRok) AND (Miesiac = :aMIESIAC)");
            // Spelled as in this condition, :aRok. wierszeRoku passes over a name that it does not
            // find in the statement, so a mismatch would leave the year unbound.
            parametry.insert(QStringLiteral("aRok"), listy.first().first);
            parametry.insert(QStringLiteral("aMIESIAC"), listy.first().second);
        } else {
            // The lists come ordered by payment date, so the first and the last bound the range.
            // From 12/2023 to 4/2024 the years differ and OR is needed: December 2023, or January
            // to April 2024. Within one year, say 1/2024 to 4/2024, both bounds must hold, hence
            // AND.
            const bool tenSamRok = listy.first().first == listy.last().first;
            warunek = tenSamRok
                ? QStringLiteral("WHERE (Pracownik = :aPracownik) AND (Rok >= :aROK and rok <= "
                                 ":aROK1) and ((Rok = :aROK and Miesiac >= :aMIESIAC) and (Rok = "
                                 ":aROK1 and Miesiac <= :aMIESIAC1))")
                : QStringLiteral("WHERE (Pracownik = :aPracownik) AND (Rok >= :aROK and rok <= "
                                 ":aROK1) and ((Rok = :aROK and Miesiac >= :aMIESIAC) or (Rok = "
                                 ":aROK1 and Miesiac <= :aMIESIAC1))");
            parametry.insert(QStringLiteral("aROK"), listy.first().first);
            parametry.insert(QStringLiteral("aMIESIAC"), listy.first().second);
            parametry.insert(QStringLiteral("aROK1"), listy.last().first);
            parametry.insert(QStringLiteral("aMIESIAC1"), listy.last().second);
        }
        break;
    }
    }
    if (tryb >= 0 && tryb <= 2) {
        // Modes 0 to 2 are bounded by the working month. Mode -1 has no placeholders for it, and
        // the other modes have set their own bounds above.
        parametry.insert(QStringLiteral("aROK"), A_Rok);
        parametry.insert(QStringLiteral("aMIESIAC"), A_Miesiac);
    }
    return okno;
}

void PayrollRowCalc::otworzHistorie()
{
    const OknoHistorii okno = oknoHistorii(trybHistorii_);
    otworzNaWarunku(*tblEtatyByPerson_, okno.warunek, okno.parametry);
    // Cleared after the open, so that a failed read leaves the window stale and the next access
    // tries again.
    historiaNieaktualna_ = false;
}

bool PayrollRowCalc::OknoHistorii::operator==(const OknoHistorii& o) const
{
    // Serves as a cache key in wierszeRoku. The employee is among the values, so equal conditions
    // for two people stay two different keys.
    return warunek == o.warunek && parametry == o.parametry;
}

const std::vector<PayrollRowCalc::WierszRoku>& PayrollRowCalc::wierszeRoku(int tryb)
{
    // Returns the few columns that the year's sums need, as plain structures and not through the
    // history dataset. It still changes the history mode, which the caller must put back if it
    // matters.
    SetOkresHistorii(tryb);
    // Each pass of a row and its save read these windows, which for most
    // rows are one: the lists that bound them are kept while the lists
    // stand, and the rows, read through one statement per condition rebound
    // for each employee, while the rows stand.
    if (!wierszeRoku_) {
        oknaRoku_ = std::make_unique<OstatnieOdczyty<std::pair<int, QDate>, OknoHistorii>>(
            QStringList{QStringLiteral("f0012Y&D")}, 2);
        wierszeRoku_ = std::make_unique<OstatnieOdczyty<OknoHistorii, std::vector<WierszRoku>>>(
            QStringList{QStringLiteral("f0001Y&D")}, 2);
    }
    OknoHistorii okno = oknaRoku_->odczyt(
        session_, FirmDbPath, std::pair{tryb, DataWyplaty}, [&] { return oknoHistorii(tryb); });
    // The window is kept under mode and payment date, without the employee, so it may carry the
    // number of the person for whom it was built. It has to be overwritten before it is used as a
    // key and for binding.
    okno.parametry.insert(QStringLiteral("aPracownik"), pracownikHistorii_);
    return wierszeRoku_->odczyt(session_, FirmDbPath, okno, [&] {
        db::engine::Statement& select = session_.cachedStatement(session_.resolveSql(
            QStringLiteral("SELECT DniChorobyPelne80, DniChorobyPelne100, DniUrlopu, "
                           "DniUrlopuNiedyspozycja, Dochod, ZPrzychod, SwiadczenieUrlop, "
                           "PrzychodZUSEmer, \"KosztyUzysku50%\" FROM \"F0001Y&D\"\n")
                + okno.warunek + QStringLiteral("\nORDER BY Rok,Miesiac"),
            FirmDbPath));
        std::vector<WierszRoku> wiersze;
        // The statement is shared through the session's cache and may come from an earlier run, so
        // it is reset before new values are bound.
        select.reset();
        const db::StatementReset reset(select);
        for (auto it = okno.parametry.cbegin(); it != okno.parametry.cend(); ++it)
            if (const int i = select.parameterIndex(QLatin1Char(':') + it.key()); i > 0)
                db::bindValue(select, i, it.value());
        const std::vector<db::FieldDef> kolumny = db::resultColumns(select, false);
        // A null counts as 0, as a field read as a number gives it.
        const auto liczba = [&](std::size_t k) {
            const QVariant v = db::readColumn(select, int(k), kolumny[k].type);
            return v.isNull() ? 0.0 : v.toDouble();
        };
        // Indexes 0 to 8 follow the SELECT list above and the field order of WierszRoku. A column
        // inserted in the middle shifts the later ones and has to be changed in all three places.
        while (select.step())
            wiersze.push_back({int(liczba(0)), int(liczba(1)), int(liczba(2)), int(liczba(3)),
                liczba(4), liczba(5), liczba(6), liczba(7), liczba(8)});
        return wiersze;
    });
}

void PayrollRowCalc::otworzNaWarunku(
    db::QueryDataset& q, const QString& warunek, const QVariantMap& parametry)
{
    // A row's steps ask for the same window again and again: one open on the
    // same condition and values stands while nothing it read has changed.
    bool otwarte = q.isActive() && q.folder() == FirmDbPath && q.sql().value(1) == warunek;
    for (auto it = parametry.cbegin(); otwarte && it != parametry.cend(); ++it)
        otwarte = q.paramByName(it.key()).value == it.value();
    // A query that is kept also keeps its cursor where the last reader left it. A caller that
    // scans the rows must therefore call first(), as oknoHistorii does.
    if (otwarte && q.unchangedSinceOpen())
        return;
    q.close();
    q.setFolder(FirmDbPath);
    q.setSqlLine(1, warunek);
    for (auto it = parametry.cbegin(); it != parametry.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

void PayrollRowCalc::OtworzWyjatki()
{
    db::QueryDataset& w = *tblWyjatki_;
    // Closed and opened on each call, even for the same employee, so that absences changed in the
    // meantime are seen.
    w.close();
    w.setFolder(FirmDbPath);
    w.setParam(QStringLiteral("aIDPracownika"), poleWiersza("Pracownik").asInteger());
    w.open();
}

// ---- working days ----

std::pair<QDate, QDate> PayrollRowCalc::datyZatrudnienia() const
{
    const int pracownik = poleWiersza("Pracownik").asInteger();
    db::Dataset& karta = kartaWiersza();
    // The card table is shared and its cursor may stand on somebody else. In that case two null
    // dates are returned, so that another person's employment does not shape this row's period.
    if (pracownik < 1 || !karta.isActive() || karta.isEmpty()
        || karta.fieldByName(QStringLiteral("Id")).asInteger() != pracownik)
        return {};
    return {karta.fieldByName(QStringLiteral("DataZatrudnienia")).asDate(),
        karta.fieldByName(QStringLiteral("DataZwolnienia")).asDate()};
}

void PayrollRowCalc::SetOkresRozliczenia()
{
    const auto [zatrudnienie, zwolnienie] = datyZatrudnienia();
    const OkresRozliczenia okres
        = WyznaczOkresRozliczenia(A_Rok, A_Miesiac, zatrudnienie, zwolnienie);
    // OpenKalendarz reads these three members, so a change of the month or the card reaches the
    // calendar after this call and not before.
    OkresOd = okres.OkresOd;
    OkresDo = okres.OkresDo;
    NiepelnyMiesiac = okres.NiepelnyMiesiac;
}

// The calendar of an employee's period, as one calendar read asks it.
struct PayrollRowCalc::KluczKalendarza {
    int pracownik = 0;
    OkresRozliczenia okres;
    bool operator==(const KluczKalendarza& k) const
    {
        // The flag belongs to the key because the calendar reader receives it together with the
        // dates; equal dates alone do not make the same request.
        return pracownik == k.pracownik && okres.OkresOd == k.okres.OkresOd
            && okres.OkresDo == k.okres.OkresDo && okres.NiepelnyMiesiac == k.okres.NiepelnyMiesiac;
    }
};

Kalendarz PayrollRowCalc::kalendarzOkresu(int pracownik, const OkresRozliczenia& okres)
{
    // The settlement period and the whole month, which are one for most rows,
    // and the months of a leave or sickness average.
    if (!kalendarze_)
        kalendarze_ = std::make_unique<OstatnieOdczyty<KluczKalendarza, Kalendarz>>(
            QStringList{QStringLiteral("f0007Y&D")}, 16);
    return kalendarze_->odczyt(session_, FirmDbPath, KluczKalendarza{pracownik, okres},
        [&] { return CzytnikDniPracy(session_, FirmDbPath).KalendarzOkresu(pracownik, okres); });
}

const std::vector<Nieobecnosc>& PayrollRowCalc::nieobecnosci(
    bool doRozliczenia, int pracownik, const QDate& od, const QDate& doDnia)
{
    if (!nieobecnosci_)
        nieobecnosci_ = std::make_unique<
            OstatnieOdczyty<std::tuple<bool, int, QDate, QDate>, std::vector<Nieobecnosc>>>(
            QStringList{QStringLiteral("F0011Y&D")}, 4);
    return nieobecnosci_->odczyt(
        session_, FirmDbPath, std::tuple{doRozliczenia, pracownik, od, doDnia}, [&] {
            CzytnikDniPracy czytnik(session_, FirmDbPath);
            // For the settlement variant the month is taken from od, and doDnia is just part of
            // the cache key. The caller must therefore pass the first day of the month it means.
            return doRozliczenia
                ? czytnik.NieobecnosciDoRozliczenia(pracownik, od, od.year(), od.month())
                : czytnik.NieobecnosciWOkresie(pracownik, od, doDnia);
        });
}

void PayrollRowCalc::OpenKalendarz()
{
    // The number is kept beside the calendar, so that the absences counted against it later belong
    // to the same employee.
    kalendarzPracownika_ = poleWiersza("Pracownik").asInteger();
    kalendarz_ = kalendarzOkresu(kalendarzPracownika_, {OkresOd, OkresDo, NiepelnyMiesiac});
}

void PayrollRowCalc::krokCalcDniGodzinyPracy()
{
    // Derives the row's days and hours from the calendar less the absences. The period is set
    // first because the calendar is read for it, and the defaults come last to fill what is still
    // zero.
    db::Dataset& e = *tblEtaty_;
    SetOkresRozliczenia();
    // A month outside the employment is just reported; the step goes on and still fills the row.
    if (const auto [zatrudnienie, zwolnienie] = datyZatrudnienia();
        MiesiacPozaZatrudnieniem(A_Rok, A_Miesiac, zatrudnienie, zwolnienie))
        AddBladFmt(bledy::PozaZatrudnieniem, {A_Miesiac, A_Rok});
    OpenKalendarz();
    if (!e.isEditing())
        e.edit();
    db::Field& dniPracy = poleWiersza("DniPracy");
    db::Field& czasPracy = poleWiersza("CzasPracy");
    db::Field& godzinyPracy = poleWiersza("LiczbaGodzinPracy");
    // No days and no error means that there is no calendar: 21 days of 7.58 hours make 159.18,
    // stored as 159. A damaged calendar takes the other branch, where the error is reported and
    // the days that could be read are counted.
    if (kalendarz_.dni.empty() && kalendarz_.blad.isEmpty()) {
        AddBladFmt(bledy::BrakKalendarza);
        // Without a calendar the month's hours come from its norm.
        godzinyPracy.setAsInteger(static_cast<int>(
            std::trunc(czasPracy.asFloat() * static_cast<double>(dniPracy.asInteger()))));
    } else {
        if (!kalendarz_.blad.isEmpty())
            AddBladFmt(bledy::UszkodzonyKalendarz, {kalendarz_.blad});
        PoczatekOkresu = QDate(A_Rok, A_Miesiac, 1);
        // The end is the first day of the next month and does not itself belong to the period.
        KoniecOkresu = PoczatekOkresu.addMonths(1);
        const LiczbyDni liczby = PoliczDni(kalendarz_.dni,
            nieobecnosci(true, kalendarzPracownika_, PoczatekOkresu, KoniecOkresu), PoczatekOkresu);
        // When the count reports Nadmiar, none of the columns is written and the row keeps its
        // earlier days and hours.
        if (!liczby.Nadmiar) {
            dniPracy.setAsInteger(liczby.DniPracy);
            // Half-even rounding alone would turn 160.5 into 160. The added 0.001 makes it 160.501
            // and so 161, which means that halves go up.
            godzinyPracy.setAsInteger(static_cast<int>(RoundHalfEven(liczby.Godziny + 0.001L)));
            // A month without a working day keeps its daily norm.
            if (poleWiersza("ALGORYTM").asInteger() == 2 && liczby.DniPracy > 0)
                czasPracy.setAsFloat(static_cast<double>(liczby.Godziny / liczby.DniPracy));
            for (const KolumnaDni& kolumna : KolumnyDni)
                poleWiersza(kolumna.pole).setAsInteger(kolumna.wartosc(liczby));
        }
    }
    // Runs after both branches, so the steps that follow find neither the days nor the daily hours
    // at zero.
    ustawDomyslnaNorme();
}

void PayrollRowCalc::Komunikat(RodzajKomunikatu rodzaj, const QString& tekst)
{
    // With a handler set the message goes to the window; without one, as in a batch run, it
    // becomes a line of the report, so the same step serves both.
    if (PokazKomunikat) {
        PokazKomunikat(rodzaj, tekst);
        return;
    }
    // A line of the report is one line of sections split at "|": the box's
    // line breaks become blanks and its menu paths take "/".
    static const QRegularExpression podzialy(QStringLiteral("[\r\n]+"));
    // Traced on "a\r\rb | c": the run of breaks becomes one blank and the bar a slash, giving "a b
    // / c". A bar left in place would split the report line into an extra section.
    QString linia = tekst;
    linia.replace(podzialy, QStringLiteral(" "));
    linia.replace(QLatin1Char('|'), QLatin1Char('/'));
    AddBlad(0, linia);
}

void PayrollRowCalc::ustawDomyslnaNorme()
{
    db::Field& dniPracy = poleWiersza("DniPracy");
    db::Field& czasPracy = poleWiersza("CzasPracy");
    // A row without an employee gets the default values silently.
    const bool komunikaty = poleWiersza("Pracownik").asInteger() != 0;
    const auto pokaz = [this, komunikaty](const QString& tekst) {
        if (komunikaty)
            Komunikat(RodzajKomunikatu::Informacja, tekst);
    };
    // The case with both values missing comes first, so that the user gets one message. It sets 24
    // and 8, so the two checks below then find nothing to do.
    if (dniPracy.asInteger() == 0 && czasPracy.asFloat() == 0.0) {
        pokaz(QStringLiteral(
            "Uwaga !!!  Nie została ustawiona ilość dni pracy w tym miesiącu.\roraz normatywny "
            "czas pracy.\rDane te są niezbędne do wykonania obliczeń.\rProgram przyjmie domyślne "
            "wartości równe 24 dni pracy i 8 godzin pracy dziennie.\r\rDane stałe można ustawić "
            "z menu Kartoteki | Inne | Dane Stałe"));
        dniPracy.setAsInteger(24);
        czasPracy.setAsFloat(8.0);
    }
    if (dniPracy.asInteger() == 0) {
        pokaz(QStringLiteral(
            "Uwaga !!!  Nie została ustawiona ilość dni pracy w tym miesiącu.\rDana ta jest "
            "niezbędna do wykonania obliczeń.\rProgram przyjmie domyślną wartość równą 24 dni "
            "pracy.\r\rDane stałe można ustawić z menu Kartoteki | Inne | Dane Stałe"));
        dniPracy.setAsInteger(24);
    }
    if (czasPracy.asFloat() == 0.0) {
        pokaz(QStringLiteral(
            "Uwaga !!!  Nie została ustawiona normatywny czas pracy w tym miesiącu.\rDana ta jest "
            "niezbędna do wykonania obliczeń.\rProgram przyjmie domyślną wartość równą 8 godzin "
            "pracy dziennie.\r\rDane stałe można ustawić z menu Kartoteki | Inne | Dane Stałe"));
        czasPracy.setAsFloat(8.0);
    }
}

double PayrollRowCalc::GodzinyUrlopu()
{
    // Replaces the shared calendar with the whole month's, so a step that needs the settlement
    // period must call OpenKalendarz again. The absences are likewise those lying in the month,
    // not those settled in it.
    PoczatekOkresu = QDate(poleWiersza("Rok").asInteger(), poleWiersza("Miesiac").asInteger(), 1);
    KoniecOkresu = PoczatekOkresu.addMonths(1);
    // The whole month's calendar, not the settlement period's.
    kalendarzPracownika_ = poleWiersza("Pracownik").asInteger();
    kalendarz_ = kalendarzOkresu(kalendarzPracownika_,
        {sys::localDateTime(PoczatekOkresu), sys::localDateTime(KoniecOkresu), false});
    if (!kalendarz_.blad.isEmpty())
        AddBladFmt(bledy::UszkodzonyKalendarz, {kalendarz_.blad});
    return static_cast<double>(GodzinyUrlopuDni(kalendarz_.dni,
        nieobecnosci(false, kalendarzPracownika_, PoczatekOkresu, KoniecOkresu), PoczatekOkresu));
}

// ---- save and cancel ----

PayrollRowCalc::WynikZapisu PayrollRowCalc::Zapisz()
{
    // Saves in a fixed order: options and final sums into the row, the row itself, the month's
    // Labour Fund, then the year-to-date figures on the card. A failure anywhere undoes them
    // together and is passed on to the caller.
    db::Dataset& e = *tblEtaty_;
    // Refused before the transaction starts, so the row stays in edit with what was entered.
    if (poleWiersza("Pracownik").asInteger() < 1)
        return WynikZapisu::BrakPracownika;
    ustawPracownika();
    sprawdzStawki(e, PracownikZnaleziony ? &kartaWiersza() : nullptr);
    // Keeps the buffer as it was before the save started changing it, for the catch block to put
    // back.
    db::TypedRow wpisane(e);
    bool zapisany = false;
    try {
        // Declared inside the try block, so on an error it is gone, and its work undone, before
        // the catch block reads the stored card again.
        db::Transaction transakcja(session_);
        if (e.isEditing()) {
            Opcje.StoreOpcjeSkladnikow(Skladniki);
            Opcje.StoreBlokady([this](const Blokada& b) {
                return StanBlokad[static_cast<size_t>(&b - BlokadyEtatu.data())];
            });
            // The final sums run the chain once more. The option string goes into the field after
            // them, so that what is posted is the string's last state.
            CalcSumyKoncowe();
            poleWiersza("OpcjeEtatow").setAsString(Opcje.OpcjeRobocze);
            // The month's Labour Fund before and after this row: the person's
            // other titles of the month follow when the row moves it across
            // the minimum wage.
            const int pracownik = poleWiersza("Pracownik").asInteger();
            const QDate miesiac = DataWyplaty.isValid() ? DataWyplaty : QDate(A_Rok, A_Miesiac, 1);
            const bool wczesniej = funduszPracyMiesiaca(sys::Currency(), std::nullopt);
            const bool teraz = funduszPracyNalezny(wartosc("PrzychodZUS"));
            e.post();
            UzgodnijFunduszPracyMiesiaca(session_, pracownik, miesiac, wczesniej, teraz,
                {poleWiersza("Id").asInteger(), std::nullopt});
            // Tells the catch block that the post succeeded. If the row is in edit after that, the
            // year-to-date pass reopened it, and that buffer can be cancelled.
            zapisany = true;
        }
        // Goes back to its old value on leaving the block, by an exception too. While it is set,
        // zapiszDoKarty writes the card even if the figures are equal.
        const QScopedValueRollback zapis(zapisWToku_, true);
        // Stands outside the condition, so saving a row that was not in edit still brings the card
        // up to date.
        CalcNarastajaco();
        // The year-to-date pass runs the chain again, which puts the row back
        // into edit: the row stays as posted, for a later move of the table
        // would post that buffer outside this transaction.
        if (e.isEditing())
            e.cancel();
        transakcja.commit();
    } catch (...) {
        // The rollback undid the row and the card. The row keeps what the
        // user typed, for the save to be repeated; the card shows what is
        // stored (its year-to-date figures are written again by that save).
        try {
            db::Dataset& karta = kartaWiersza();
            if (karta.isEditing())
                karta.cancel();
            karta.refresh();
            // The year-to-date pass may have put the posted row back into edit.
            if (zapisany && e.isEditing())
                e.cancel();
            // Comes last, because a cancel after it would throw away the restored values.
            wpisane.restore();
        } catch (const std::exception&) {
            // The save's own error is the one the user must see.
        }
        // The inner handler has finished by now, so this rethrows the save's own error and not one
        // from the clean-up.
        throw;
    }
    odswiezKarte();
    return WynikZapisu::Zapisano;
}

void PayrollRowCalc::Anuluj()
{
    if (tblEtaty_->isEditing())
        tblEtaty_->cancel();
    // The card is a separate dataset. Left in edit, its pending changes would be posted by the
    // next zapiszDoKarty.
    if (kartaWiersza().isEditing())
        kartaWiersza().cancel();
}

bool PayrollRowCalc::Zmieniony() const
{
    const db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        return false;
    if (stan_.isEmpty())
        return e.isModified();
    // Values are compared, not edits: an amount changed from 100 to 120 and back to 100 counts as
    // unchanged. Without a snapshot the dataset's flag decides, and that flag does not compare.
    for (int i = 0; i < stan_.size(); ++i)
        if (e.field(i).value() != stan_.at(i))
            return true;
    return false;
}

// ---- the chain ----

// One part of a step: a stretch of the step's own calculation, or another
// step run whole; `lancuch`: with the chain after it, as when called from
// outside.
struct PayrollRowCalc::Czesc {
    // Left implicit, like the constructor below, so that the step table can list a method or a
    // Krok directly; constexpr because the table is built at compile time.
    constexpr Czesc(void (PayrollRowCalc::*f)())
        : obliczenie(f)
    {
    }
    constexpr Czesc(Krok k, bool zLancuchem = false)
        : krok(k)
        , lancuch(zLancuchem)
    {
    }
    // Null marks a part that is a whole step, named by krok; wykonaj tests this member first.
    void (PayrollRowCalc::*obliczenie)() = nullptr;
    Krok krok{};
    bool lancuch = false;
};

struct PayrollRowCalc::OpisKroku {
    // What a step does beyond its parts.
    enum Cecha : unsigned {
        Zwykly = 0,
        // Nothing until the full recalculation set ObliczeniaWlaczone.
        PoWlaczeniuObliczen = 1,
        // A failure, its parts' included, becomes a line of the report; what
        // was computed stays.
        BladDoRaportu = 2,
    };
    // Repeats the entry's position in the table, so that the position can be checked at compile
    // time.
    Krok krok;
    const char* nazwa;
    // An initializer_list does not own storage independently of its object, so entries belong in a
    // static table such as the one in opisKroku and must not be copied out to live longer.
    std::initializer_list<Czesc> czesci;
    // The step the chain runs after it while automatic calculation is on:
    // none at the chain's end and outside it, else one, or one per ALGORYTM
    // (the first for any other value).
    std::initializer_list<Krok> nastepne;
    unsigned cechy = Zwykly;
};

// Looks up a step's entry. Successors lead from PrzeliczAlgorytm through the pay, absence and
// leave steps to CalcPrzychod. From there the work is nested: CalcPrzychod runs CalcZUS, which
// runs CalcDochod, then CalcPodatek, then CalcWyplata; afterwards CalcListaDodatkowa runs CalcZUS
// again before its own income and tax.
const PayrollRowCalc::OpisKroku& PayrollRowCalc::opisKroku(Krok krok)
{
    using K = Krok;
    using P = PayrollRowCalc;
    // In the order of Krok.
    static constexpr OpisKroku kroki[] = {
        // The working days, then the basic pay of the row's algorithm.
        {K::PrzeliczAlgorytm, "PrzeliczAlgorytm", {&P::krokCalcDniGodzinyPracy},
            {K::CalcStawkaPodstawowy, K::CalcStawkaRyczalt, K::CalcRoboGodzina}},
        {K::CalcStawkaPodstawowy, "CalcStawkaPodstawowy", {&P::krokCalcStawkaPodstawowy},
            {K::CalcNocne}},
        {K::CalcStawkaRyczalt, "CalcStawkaRyczalt", {&P::krokCalcStawkaRyczalt}, {K::CalcNocne}},
        {K::CalcRoboGodzina, "CalcRoboGodzina", {&P::krokCalcRoboGodzina}, {K::CalcNocne}},
        {K::CalcNocne, "CalcNocne", {&P::krokCalcNocne}, {K::CalcNadliczbowe}},
        {K::CalcNadliczbowe, "CalcNadliczbowe", {&P::krokCalcNadliczbowe},
            {K::CalcPlacaPodstawowa}},
        {K::CalcPlacaPodstawowa, "CalcPlacaPodstawowa", {&P::krokCalcPlacaPodstawowa},
            {K::PodzielDodatki}},
        {K::PodzielDodatki, "PodzielDodatki", {&P::krokPodzielDodatki}, {K::CalcBrutto}},
        {K::CalcBrutto, "CalcBrutto", {&P::krokCalcBrutto}, {K::CalcPotracenieChorobowe}},
        {K::CalcPotracenieChorobowe, "CalcPotracenieChorobowe", {&P::krokCalcPotracenieChorobowe},
            {K::CalcPotracenieUrlopowe}},
        {K::CalcPotracenieUrlopowe, "CalcPotracenieUrlopowe", {&P::krokCalcPotracenieUrlopowe},
            {K::CalcPlacaZasadnicza}},
        {K::CalcPlacaZasadnicza, "CalcPlacaZasadnicza", {&P::krokCalcPlacaZasadnicza},
            {K::CalcZasilkiZNieobecnosci}},
        {K::CalcZasilkiZNieobecnosci, "CalcZasilkiZNieobecnosci",
            {&P::krokCalcZasilkiZNieobecnosci}, {K::CalcUrlop}},
        {K::CalcUrlop, "CalcUrlop", {&P::krokCalcUrlop}, {K::CalcPrzychod}},
        // From the income on a step runs the later ones as its parts, whether
        // automatic calculation is on or not.
        {K::CalcPrzychod, "CalcPrzychod", {&P::krokCalcPrzychod, K::CalcZUS, K::CalcListaDodatkowa},
            {}},
        {K::CalcZUS, "CalcZUS", {K::CalcZasilkiPodatek, &P::krokCalcZUS, K::CalcDochod}, {},
            OpisKroku::PoWlaczeniuObliczen | OpisKroku::BladDoRaportu},
        {K::CalcSkladkaZdrowotna, "CalcSkladkaZdrowotna", {&P::krokCalcSkladkaZdrowotna}, {},
            OpisKroku::BladDoRaportu},
        {K::CalcDochod, "CalcDochod", {&P::krokCalcDochod, K::CalcPodatek}, {}},
        {K::CalcPodatek, "CalcPodatek",
            {K::CalcSkladkaZdrowotna, &P::krokCalcPodatek, K::CalcWyplata}, {}},
        {K::CalcWyplata, "CalcWyplata", {&P::krokCalcWyplata}, {}},
        {K::CalcListaDodatkowa, "CalcListaDodatkowa",
            {&P::krokCalcListaDodatkowa, K::CalcZUS, &P::krokListaDodatkowaDochod,
                K::CalcPodatekDodatkowy, &P::krokListaDodatkowaWyplata},
            {}},
        {K::CalcPodatekDodatkowy, "CalcPodatekDodatkowy",
            {&P::CalcStopaPodatku, K::CalcSkladkaZdrowotna, &P::krokCalcPodatekDodatkowy}, {}},
        {K::CalcZasilkiPodatek, "CalcZasilkiPodatek", {&P::krokCalcZasilkiPodatek}, {}},
        {K::CalcDniGodzinyPracy, "CalcDniGodzinyPracy", {&P::krokCalcDniGodzinyPracy}, {}},
        {K::CalcSumyKoncowe, "CalcSumyKoncowe",
            {Czesc{K::CalcPlacaPodstawowa, true}, &P::CalcWynagrodzenie100,
                Czesc{K::CalcPrzychod, true}, &P::krokCalcSumyKoncowe},
            {}},
    };
    // The lookup uses the enum value as an index, so a missing or misplaced entry would run the
    // wrong step. These two checks stop the build instead; a step added after CalcSumyKoncowe also
    // needs the first one changed.
    static_assert(std::size(kroki) == static_cast<size_t>(K::CalcSumyKoncowe) + 1);
    static_assert([] {
        for (size_t i = 0; i < std::size(kroki); ++i)
            if (static_cast<size_t>(kroki[i].krok) != i)
                return false;
        return true;
    }());
    return kroki[static_cast<size_t>(krok)];
}

QString PayrollRowCalc::NazwaKroku(Krok krok)
{
    return QString::fromLatin1(opisKroku(krok).nazwa);
}

std::optional<PayrollRowCalc::Krok> PayrollRowCalc::NastepnyKrok(Krok krok) const
{
    // With the three successors of PrzeliczAlgorytm, ALGORYTM 1 picks index 1, CalcStawkaRyczalt,
    // and 2 picks CalcRoboGodzina. Values 0, -1 and 3 fall back on index 0, CalcStawkaPodstawowy.
    const std::initializer_list<Krok>& nastepne = opisKroku(krok).nastepne;
    if (nastepne.size() == 0)
        return std::nullopt;
    size_t i = 0;
    if (nastepne.size() > 1) {
        const int algorytm = poleWiersza("ALGORYTM").asInteger();
        if (algorytm > 0 && static_cast<size_t>(algorytm) < nastepne.size())
            i = static_cast<size_t>(algorytm);
    }
    return nastepne.begin()[i];
}

void PayrollRowCalc::uruchom(Krok krok)
{
    // The steps write hundreds of columns; showing the totals after each
    // write would cost more than the calculation, and no step reads them.
    // The chain shows them once, when its outermost step ends.
    ++krokiWToku_;
    try {
        // The requested step runs in any case; its successors follow just while automatic
        // calculation is on. The successor is asked for after the step has run, so it goes by the
        // row as that step left it.
        std::optional<Krok> k = krok;
        do {
            wykonaj(*k);
            k = NastepnyKrok(*k);
        } while (k && AutomatyczneNaliczanie);
    } catch (...) {
        // A nested run, started by a part with lancuch set, just lowers the counter. The totals
        // are shown on failure as well, so the row reflects what was calculated before it.
        if (--krokiWToku_ == 0)
            pokazSumyWiersza();
        throw;
    }
    if (--krokiWToku_ == 0)
        pokazSumyWiersza();
}

void PayrollRowCalc::wykonaj(Krok krok)
{
    // Called before the gate below, so a listener also hears of a step that then does nothing.
    if (onKrok)
        onKrok(krok);
    const OpisKroku& opis = opisKroku(krok);
    // Returns normally, so a closed gate skips this step with its parts while the caller goes on
    // with the next one.
    if ((opis.cechy & OpisKroku::PoWlaczeniuObliczen) && !ObliczeniaWlaczone)
        return;
    const auto czesci = [this, &opis] {
        for (const Czesc& c : opis.czesci) {
            // Three kinds of part, tested in this order: a method of the step, a step with its
            // chain, a step alone. CalcSumyKoncowe uses the second kind to run everything from
            // CalcPlacaPodstawowa onwards.
            if (c.obliczenie)
                (this->*c.obliczenie)();
            else if (c.lancuch)
                uruchom(c.krok);
            else
                wykonaj(c.krok);
        }
    };
    // Without the flag an exception leaves the step and ends the whole run in uruchom.
    if (!(opis.cechy & OpisKroku::BladDoRaportu))
        return czesci();
    try {
        // An error in CalcPodatek called under CalcZUS stops CalcDochod and is caught here for
        // CalcZUS. CalcPrzychod sees a normal return and continues with CalcListaDodatkowa.
        czesci();
    } catch (const std::exception& blad) {
        // The program's own errors carry their text as a QString; for others the bytes of what()
        // are read as UTF-8.
        const auto* b = dynamic_cast<const sys::Error*>(&blad);
        AddBlad(0, b ? b->message() : QString::fromUtf8(blad.what()));
    }
}

void PayrollRowCalc::pokazSumyWiersza()
{
    // The chain can also end on a row that is not in edit, for instance after a cancel; nothing is
    // assigned then.
    if (tblEtaty_->isEditing())
        PokazSumy(*tblEtaty_);
}

// ---- helpers ----

void PayrollRowCalc::PokazSumy(db::Dataset& etaty) const
{
    // The totals stay long double in Sumy and are narrowed just for showing, so display rounding
    // does not flow back into the calculation.
    for (const PoleSumy& p : PolaSum)
        etaty.fieldByName(QLatin1String(p.nazwa)).setAsFloat(static_cast<double>(Sumy.*p.suma));
    etaty.fieldByName(QStringLiteral("NarasEmerZus")).setAsFloat(static_cast<double>(NarasEmerZus));
    etaty.fieldByName(QStringLiteral("SumOdliczonej"))
        .setAsCurrency(etaty.fieldByName(QStringLiteral("KwotaOdliczonaKCH")).asCurrency()
            + etaty.fieldByName(QStringLiteral("KwotaDodatOdliczonaKCH")).asCurrency());
    PokazSumyPodatku(etaty);
}

QString PayrollRowCalc::PodpisPracownika() const
{
    if (!PracownikZnaleziony)
        return {};
    const db::Dataset& karta = kartaWiersza();
    return QStringList{karta.fieldByName(QStringLiteral("Nazwisko")).asString(),
        karta.fieldByName(QStringLiteral("ImiePierwsze")).asString(),
        karta.fieldByName(QStringLiteral("ImieDrugie")).asString()}
        .join(QLatin1Char(' '));
}

bool PayrollRowCalc::znajdzWiersz(int id)
{
    if (!tblEtaty_->isActive()) {
        tblEtaty_->setFolder(FirmDbPath);
        tblEtaty_->open();
    }
    // The table is refreshed just when the first search fails, so finding a known row costs no
    // reread.
    if (tblEtaty_->locate(QStringLiteral("Id"), id))
        return true;
    // A row added since the table was opened.
    tblEtaty_->refresh();
    return tblEtaty_->locate(QStringLiteral("Id"), id);
}

void PayrollRowCalc::ustawPracownika()
{
    const int pracownik = poleWiersza("Pracownik").asInteger();
    // A card already under the cursor is accepted without a search, which keeps the many repeated
    // calls cheap. Otherwise locate moves the cursor.
    const auto naPracowniku = [pracownik](db::Dataset& karta) {
        return (karta.isActive() && !karta.isEmpty()
                   && karta.fieldByName(QStringLiteral("Id")).asInteger() == pracownik)
            || karta.locate(QStringLiteral("Id"), pracownik);
    };
    // Cleared first, so that kartaWiersza falls back on the register when no card is found in
    // either table.
    kartaWlasna_ = false;
    PracownikZnaleziony = pracownik >= 1 && naPracowniku(*DM1->tblPerson);
    if (PracownikZnaleziony || pracownik < 1)
        return;
    // The register's filter (the working department, the archived ones)
    // chooses whom the register shows, never whose row this is: an archived
    // leaver's row is still calculated from her card.
    if (!kartaWlasnaTabela_) {
        kartaWlasnaTabela_ = std::make_unique<db::TableDataset>(QStringLiteral("tblKartaWiersza"));
        kartaWlasnaTabela_->setSession(&session_);
        kartaWlasnaTabela_->setTableName(QStringLiteral("f0003Y&D.DB"));
    }
    db::TableDataset& wlasna = *kartaWlasnaTabela_;
    // A table still open on another firm's folder must be closed first, since the same Id there
    // would be a different person.
    if (wlasna.isActive() && wlasna.folder() != FirmDbPath)
        wlasna.close();
    if (!wlasna.isActive()) {
        wlasna.setFolder(FirmDbPath);
        wlasna.open();
    }
    // If this search fails too, both flags are false and the row has no card.
    kartaWlasna_ = naPracowniku(wlasna);
    PracownikZnaleziony = kartaWlasna_;
}

db::Dataset& PayrollRowCalc::kartaWiersza() const
{
    // This is the row's card just when PracownikZnaleziony is true after ustawPracownika;
    // otherwise it is the register, standing on whatever card it happens to show.
    return kartaWlasna_ ? static_cast<db::Dataset&>(*kartaWlasnaTabela_) : *DM1->tblPerson;
}

void PayrollRowCalc::odswiezKarte()
{
    // Only the employee's card can have changed under the row; re-reading
    // every card per row would cost a batch run more than its calculation.
    if (PracownikZnaleziony)
        kartaWiersza().refreshCurrentRow();
    else
        DM1->tblPerson->refresh();
}

void PayrollRowCalc::ustawDateWyplaty()
{
    const int rok = poleWiersza("Rok").asInteger();
    const int miesiac = poleWiersza("Miesiac").asInteger();
    // Starts from the row's own year and month with no payment date. If the list is missing or has
    // no date this remains, and the invalid date makes history modes 3 and 4 empty.
    DataWyplaty = {};
    RokWyplaty = static_cast<quint16>(rok);
    MiesiacWyplaty = static_cast<quint16>(miesiac);
    db::Dataset& listy = *DM1->tblListy;
    // A list for December 2023 dated 10 January 2024 gives payment year 2024 and month 1. The
    // values follow the order of the key string, month before year.
    if (listy.locate(QStringLiteral("Miesiac;Rok"), {miesiac, rok})) {
        const db::Field& data = listy.fieldByName(QStringLiteral("DataWystawienia"));
        if (!data.isNull()) {
            DataWyplaty = data.asDate();
            RokWyplaty = static_cast<quint16>(DataWyplaty.year());
            MiesiacWyplaty = static_cast<quint16>(DataWyplaty.month());
        }
    }
    // Searched by the payment year, so that December's row above uses the scale of 2024. A missing
    // scale is reported and does not stop the entry.
    if (!DM1->tblStopyPod->locate(QStringLiteral("ROK"), RokWyplaty))
        AddBladFmt(bledy::BrakStopPodatkowych, {int(RokWyplaty)});
}

void PayrollRowCalc::sprawdzKoszty()
{
    // Reports a row whose kind of employee is null or has no entry in the costs table, and changes
    // nothing in the row itself.
    const db::Field& rodzaj = poleWiersza("RodzajPracownika");
    if (rodzaj.isNull() || !DM1->tblKosztyUzysku->locate(QStringLiteral("Id"), rodzaj.asInteger()))
        AddBladFmt(bledy::BrakKosztowISkladek);
}
