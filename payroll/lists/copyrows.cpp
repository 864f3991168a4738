/*
 * Creates a month's payroll rows from the employees' cards and the settings of the year.
 * KandydaciKopiowania lists the employees who may get a row, and KopiowanieEtatow::Kopiuj takes a
 * list of ids and makes the rows, one employee at a time through kopiujJednego. The lookups live
 * in one Slowniki for the whole run, so the year's values are read once and the queries are only
 * reopened. Two years are in play: rok_ goes into the row, while rokY_ picks the settings and
 * constants. Missing data are reported through zglos, and a failed employee is taken back without
 * losing the others.
 */
#include "payroll/lists/copyrows.h"

#include "data/opcjeetatow.h"
#include "hr/personrecord.h"
#include "payroll/row/raportbledow.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <exception>
#include <memory>

namespace {

// Indexed by month - 1. The names serve both year tables, f0008Y&D and d0013Y&D, since Kopiuj
// reads either through the same pointer.
const char* const RoboDni[12] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec",
    "RoboDniKwiecien", "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien",
    "RoboDniWrzesien", "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};

// The six ZUS rates of a year after 1998: row field and rate-set field.
const std::pair<const char*, const char*> StopyZUS[] = {
    {"ZUSStopaEmeryt_Pracownik", "StopaEmerPracownika"},
    {"ZUSStopaRentowe_Pracownik", "StopaRentowaPracownika"},
    {"ZUSStopaChorob_Pracownik", "StopaChorobowaPracownika"},
    {"ZUSStopaEmeryt_Pracodaw", "StopaEmerPracodawcy"},
    {"ZUSStopaRentowe_Pracodaw", "StopaRentowaPracodawcy"},
    {"ZUSStopaWypadkow_Pracodaw", "StopaWypadkowaPracodawcy"},
};

// Transfer of the basic, first additional and benefit lists' payouts.
constexpr int PrzelewWyplat[] = {109, 111, 113};

// A query of one folder that is opened again with new values.
class Zapytanie {
public:
    // Only prepares the query; nothing is read until otworz.
    Zapytanie(db::Session& session, const QString& folder, const QString& sql)
    {
        q_.setSession(&session);
        q_.setFolder(folder);
        q_.setSql(sql);
    }
    // Opens with `values`; whether a row came back.
    bool otworz(const QVariantMap& values)
    {
        // Closed first so that the new values act on a fresh opening. Fields read through
        // operator[] therefore belong to the latest otworz, and an employee's values must be used
        // before the next one is looked up.
        q_.close();
        for (auto it = values.begin(); it != values.end(); ++it)
            q_.setParam(it.key(), it.value());
        q_.open();
        return !q_.isEmpty();
    }
    db::Field& operator[](const char* name) { return q_.fieldByName(QLatin1String(name)); }
    db::QueryDataset& dataset() { return q_; }

private:
    db::QueryDataset q_;
};

db::Field& pole(db::Dataset& d, const char* name)
{
    return d.fieldByName(QLatin1String(name));
}

} // namespace

// Works from three reads, the cards and the row owners of two months, and matches them in memory
// instead of asking per employee. The result keeps the order of surname and first name set by the
// query.
std::vector<KandydatKopiowania> KandydaciKopiowania(db::Session& session, const QString& folder,
    int rok, int miesiac, int dzial, bool wszyscy, const std::function<void()>& krok)
{
    // January looks back over the year's end: for rok 2003 and miesiac 1 the previous month is 12
    // of 2002; for miesiac 5 it is 4 of 2003.
    const int rokPoprz = miesiac == 1 ? rok - 1 : rok;
    const int miesiacPoprz = miesiac == 1 ? 12 : miesiac - 1;
    db::QueryDataset osoby(QStringLiteral("qryPerson"));
    osoby.setSession(&session);
    osoby.setFolder(folder);
    osoby.setSql(QStringLiteral("SELECT * FROM \"F0003Y&D.DB\""));
    // Department 1 stands for no restriction: the WHERE clause is left out and every card is read.
    if (dzial != 1) {
        osoby.addSql(QStringLiteral("WHERE (DZIAL = :dzial)"));
        osoby.setParam(QStringLiteral("dzial"), dzial);
    }
    osoby.addSql(QStringLiteral("ORDER BY Nazwisko,ImiePierwsze"));
    osoby.open();

    // The employees with a row in a month, read once.
    const auto zWierszem = [&](int r, int m) {
        // A set, because only membership matters to the loop below.
        QSet<int> ids;
        db::QueryDataset q;
        q.setSession(&session);
        q.setFolder(folder);
        q.setSql(QStringLiteral(
            "SELECT Pracownik FROM \"F0001Y&D.DB\" WHERE (MIESIAC = :AMiesiac) AND (ROK = :ARok)"));
        q.setParam(QStringLiteral("AMiesiac"), m);
        q.setParam(QStringLiteral("ARok"), r);
        q.open();
        for (; !q.eof(); q.next())
            ids.insert(q.fieldByName(QStringLiteral("Pracownik")).asInteger());
        return ids;
    };
    const QSet<int> biezacy = zWierszem(rok, miesiac);
    const QSet<int> poprzedni = zWierszem(rokPoprz, miesiacPoprz);

    std::vector<KandydatKopiowania> lista;
    for (; !osoby.eof(); osoby.next()) {
        // Called before the filters, so the progress counts every card read and not just the
        // candidates found.
        if (krok)
            krok();
        const int id = pole(osoby, "Id").asInteger();
        if (biezacy.contains(id) || pole(osoby, "Archiwum").asBoolean())
            continue;
        // wszyscy lifts only the condition on the previous month; an employee who is archived or
        // already has a row in this month stays out either way.
        if (!wszyscy && !poprzedni.contains(id))
            continue;
        lista.push_back({id,
            pole(osoby, "Nazwisko").asString() + QLatin1Char(' ')
                + pole(osoby, "ImiePierwsze").asString()});
    }
    return lista;
}

// The lookups of one copy, prepared once.
struct KopiowanieEtatow::Slowniki {
    // Two folders are used: firma holds the cards, yearly settings, relatives and payroll rows,
    // slowniki the rates, costs and working-time dictionary.
    Slowniki(db::Session& s, const QString& firma, const QString& slowniki)
        : osoba(s, firma, QStringLiteral("SELECT * FROM \"F0003Y&D.DB\" WHERE Id = :aId"))
        , ustawienia(s, firma,
              QStringLiteral("SELECT ID_ZUS, ID_Koszty FROM \"f0023Y&D\" "
                             "WHERE ID_Pracownika = :aId AND Rok = :aRok"))
        , stawki(s, slowniki, QStringLiteral("SELECT * FROM \"d0012Y&D.db\" WHERE ID = :aId"))
        , koszty(s, slowniki,
              QStringLiteral("SELECT KosztyUzyskania, UlgaZaliczki FROM \"D0006Y&D.DB\" "
                             "WHERE ID = :aId"))
        , wymiar(s, slowniki, QStringLiteral("SELECT ID FROM \"d0018Y&D.db\" WHERE ID = :aId"))
        , krewni(s, firma,
              QStringLiteral("SELECT ZAS_RODZ, ZAS_PIELEG, KOD_POKREW FROM \"F0014Y&D.db\" "
                             "WHERE PRAC_ID = :aId"))
        , istnieje(s, firma,
              QStringLiteral("SELECT Id FROM \"f0001Y&D.DB\" "
                             "WHERE Pracownik = :aId AND Miesiac = :aMiesiac AND Rok = :aRok"))
    {
    }
    Zapytanie osoba;
    Zapytanie ustawienia;
    Zapytanie stawki;
    Zapytanie koszty;
    Zapytanie wymiar;
    Zapytanie krewni;
    Zapytanie istnieje;
    // The month's working time and days, and the health rate of year Y.
    double czasPracy = 0;
    // 0 means that no value was found for the month; kopiujJednego then puts a default into the
    // row.
    int dniPracy = 0;
    QVariant stopaKasyChorych;
    // Not owned: points to the caller's table or to wlasne below.
    db::TableDataset* etaty = nullptr;
    std::unique_ptr<db::TableDataset> wlasne;
    std::unique_ptr<db::TableDataset> definicje;
};

// rokY_ starts as the row's year and moves to the year of the first issue date found, by ID_KEY,
// among the month's entries in f0012Y&D. With December 2003 issued on 10 January 2004, the rows
// carry Rok 2003 but take the settings and constants of 2004.
KopiowanieEtatow::KopiowanieEtatow(
    db::Session& session, const QString& firma, const QString& slowniki, int rok, int miesiac)
    : session_(session)
    , firma_(firma)
    , slowniki_(slowniki)
    , rok_(rok)
    , miesiac_(miesiac)
    , rokY_(rok)
{
    const QDate wystawiona
        = session
              .scalar(QStringLiteral("SELECT DataWystawienia FROM \"f0012Y&D\" "
                                     "WHERE Miesiac = :aMiesiac AND Rok = :aRok "
                                     "AND DataWystawienia IS NOT NULL ORDER BY ID_KEY"),
                  {{QStringLiteral("aMiesiac"), miesiac}, {QStringLiteral("aRok"), rok}}, firma)
              .toDate();
    if (wystawiona.isValid())
        rokY_ = wystawiona.year();
}

// The message goes to the error panel if there is one and its editor is closed, otherwise to
// raport_. Only the report's lines are numbered, so numer_ does not move for messages sent to the
// panel.
void KopiowanieEtatow::zglos(int kod, const QString& tekst, const QString& pracownik)
{
    if (panel_ && !panel_->EdytorOtwarty()) {
        panel_->PanelBledow().Dodaj(kod, tekst, pracownik);
        return;
    }
    raport_ << LiniaBledu(++numer_, kod, tekst, pracownik);
}

KopiowanieEtatow::Wynik KopiowanieEtatow::Kopiuj(
    const QList<int>& pracownicy, const std::function<void()>& krok)
{
    Slowniki s(session_, firma_, slowniki_);
    const QVariantMap rokY{{QStringLiteral("aRok"), rokY_}};
    Zapytanie rokFirmy(
        session_, firma_, QStringLiteral("SELECT * FROM \"f0008Y&D.db\" WHERE Rok = :aRok"));
    Zapytanie stale(
        session_, slowniki_, QStringLiteral("SELECT * FROM \"d0013Y&D.DB\" WHERE Rok = :aRok"));
    const bool saStale = stale.otworz(rokY);
    if (saStale)
        s.stopaKasyChorych = stale["StopaKasaChorych"].value();
    if (rokFirmy.otworz(rokY)) {
        Zapytanie* zrodlo = &rokFirmy;
        if (rokFirmy["CzyLokalne"].asBoolean())
            zrodlo = saStale ? &stale : nullptr;
        if (zrodlo && miesiac_ >= 1 && miesiac_ <= 12) {
            // The month picks the field, so miesiac_ 3 reads RoboDniMarzec. The range test above
            // keeps the index within the twelve names.
            s.czasPracy = (*zrodlo)["CzasPracy"].asFloat();
            s.dniPracy = (*zrodlo)[RoboDni[miesiac_ - 1]].asInteger();
        }
    }
    // A table handed in by the caller is used as it is. The own one gets no folder here, because
    // kopiujJednego sets it just before opening the table for the first employee.
    if (etaty_) {
        s.etaty = etaty_;
    } else {
        s.wlasne = std::make_unique<db::TableDataset>(QStringLiteral("tblEtatyKopia"));
        s.wlasne->setSession(&session_);
        s.wlasne->setTableName(QStringLiteral("f0001Y&D.DB"));
        s.etaty = s.wlasne.get();
    }
    s.definicje = std::make_unique<db::TableDataset>(QStringLiteral("tblListyPotrDodat"));
    s.definicje->setSession(&session_);
    s.definicje->setFolder(firma_);
    s.definicje->setTableName(QStringLiteral("f0013Y&D.DB"));
    s.definicje->setReadOnly(true);
    s.definicje->open();

    // Pominieci is the total of employees left without a row; Zarchiwizowani and Nieudani are
    // counted within it as well. Of five ids with one row already present, one archived card and
    // one failure, Utworzone holds 2 ids, Pominieci is 3 and the other two are 1 each.
    Wynik wynik;
    // Spans the whole run, with a nested transaction per employee inside it. An exception that
    // leaves the loop skips the final commit.
    db::Transaction calosc(session_);
    for (const int pracownik : pracownicy) {
        // Asked again for each employee, so a row that appeared after the candidates were listed
        // is not doubled.
        if (s.istnieje.otworz({{QStringLiteral("aId"), pracownik},
                {QStringLiteral("aMiesiac"), miesiac_}, {QStringLiteral("aRok"), rok_}})) {
            ++wynik.Pominieci;
            continue;
        }
        // Declared outside the try so that the handler can name the employee; if the card could
        // not be read it is still empty and the id is shown instead.
        QString nazwisko;
        try {
            db::Transaction jeden(session_);
            const std::optional<int> id = kopiujJednego(s, pracownik, nazwisko);
            if (id) {
                // The recalculation runs before the employee's commit: if it throws, the new row
                // goes with it. The id enters Utworzone only after that commit.
                if (Przelicz)
                    Przelicz(*id);
                jeden.commit();
                wynik.Utworzone << *id;
            } else {
                // An archived card ends before append, so there is nothing to commit.
                ++wynik.Zarchiwizowani;
                ++wynik.Pominieci;
            }
        } catch (const sys::Error& e) {
            // A damaged database ends the run, since going on with the next employee would work on
            // the same damage. Other sys::Error failures cost only the employee concerned.
            if (const auto* blad = dynamic_cast<const db::DatabaseError*>(&e);
                blad && blad->isDamage())
                throw;
            // The savepoint took the row back: the table shows what is stored.
            // A failure before the first row was begun has nothing to take back.
            if (s.etaty->isEditing())
                s.etaty->cancel();
            if (s.etaty->isActive())
                s.etaty->refresh();
            ++wynik.Nieudani;
            ++wynik.Pominieci;
            zglos(0,
                QStringLiteral("Nie utworzono danych etatowych pracownika. %1").arg(e.message()),
                nazwisko.isEmpty() ? QString::number(pracownik) : nazwisko);
        }
        if (krok)
            krok();
    }
    // Reached also when some employees failed; the rows of the others are kept.
    calosc.commit();
    return wynik;
}

// Returns the new row's Id, or nothing for an archived card. A missing card throws, as does any
// failed step, and Kopiuj does the clean-up. The name is handed back early through nazwisko for
// use in messages.
std::optional<int> KopiowanieEtatow::kopiujJednego(Slowniki& s, int pracownik, QString& nazwisko)
{
    if (!s.osoba.otworz({{QStringLiteral("aId"), pracownik}}))
        throw sys::Error(QStringLiteral("Brak pracownika o identyfikatorze %1.").arg(pracownik));
    db::Dataset& o = s.osoba.dataset();
    nazwisko
        = pole(o, "Nazwisko").asString() + QLatin1Char(' ') + pole(o, "ImiePierwsze").asString();
    if (pole(o, "Archiwum").asBoolean())
        return std::nullopt;

    db::TableDataset& e = *s.etaty;
    // True for the first employee at most; later ones, and a table the caller has already opened,
    // append to the open table.
    if (!e.isActive()) {
        e.setFolder(firma_);
        e.open();
    }
    // From here to post the row is pending in the table; an exception in between leaves it in
    // editing, which Kopiuj cancels.
    e.append();
    const auto ustaw
        = [&e](const char* doPola, const QVariant& wartosc) { pole(e, doPola).setValue(wartosc); };
    ustaw("Rok", rok_);
    ustaw("Miesiac", miesiac_);
    ustaw("Pracownik", pracownik);
    ustaw("Dzial", pole(o, "Dzial").value());
    ustaw("ImieNazwisko", nazwisko);
    ustaw("PESEL", pole(o, "Pesel").value());
    ustaw("ALGORYTM", pole(o, "TypPracy").value());
    ustaw("Ryczalt", pole(o, "Ryczalt").value());
    ustaw("RoboGodzina", pole(o, "StawkaGodz").value());
    // A month without constants gets 8 hours and 24 days, so the row never starts with zero
    // working time.
    ustaw("CzasPracy", s.czasPracy == 0 ? 8.0 : s.czasPracy);
    ustaw("DniPracy", s.dniPracy == 0 ? 24 : s.dniPracy);

    // The data that are missing leave their fields empty; the employee is
    // listed so that the user completes them.
    const QVariantMap idPracownika{{QStringLiteral("aId"), pracownik}};
    // Empty both when the year has no settings row and when the field is null; the tests below
    // tell the two cases apart by the settings query itself.
    std::optional<int> idZus;
    std::optional<int> idKoszty;
    if (s.ustawienia.otworz(
            {{QStringLiteral("aId"), pracownik}, {QStringLiteral("aRok"), rokY_}})) {
        if (!s.ustawienia["ID_ZUS"].isNull())
            idZus = s.ustawienia["ID_ZUS"].asInteger();
        if (!s.ustawienia["ID_Koszty"].isNull())
            idKoszty = s.ustawienia["ID_Koszty"].asInteger();
        ustaw("ZatrudnionyJako", s.ustawienia["ID_ZUS"].value());
        ustaw("RodzajPracownika", s.ustawienia["ID_Koszty"].value());
    } else {
        // The one message for a missing settings row. The branches for rates and costs check that
        // the settings are not empty, so they do not report the same gap again.
        zglos(bledy::BrakKosztowISkladek.Kod, QString::fromUtf8(bledy::BrakKosztowISkladek.Tekst),
            nazwisko);
    }
    if (idZus && s.stawki.otworz({{QStringLiteral("aId"), *idZus}})) {
        // The row's own year decides the layout: 1998 gets the single rate ZUSUSp, 1999 and later
        // the six separate rates and the health rate.
        if (rok_ >= 1999) {
            for (const auto& [doPola, zPola] : StopyZUS)
                ustaw(doPola, s.stawki[zPola].value());
            ustaw("StopaKasyChorych", s.stopaKasyChorych);
        } else {
            ustaw("ZUSUSp", s.stawki["StopaUS"].value());
        }
        ustaw("ZUSFPp", s.stawki["StopaFP"].value());
        ustaw("ZUSFGp", s.stawki["StopaFG"].value());
        ustaw("ZUSFEPp", s.stawki["StopaFEP"].value());
    } else if (idZus || !s.ustawienia.dataset().isEmpty()) {
        // Covers an id that is not in the dictionary and a settings row whose ID_ZUS is null. The
        // costs below follow the same pattern.
        zglos(bledy::BrakSkladekZUS.Kod,
            FormatBledu(QString::fromUtf8(bledy::BrakSkladekZUS.Tekst), {rok_}), nazwisko);
    }
    if (idKoszty && s.koszty.otworz({{QStringLiteral("aId"), *idKoszty}})) {
        ustaw("KosztyUzysku", s.koszty["KosztyUzyskania"].value());
        ustaw("UlgaZaliczki", s.koszty["UlgaZaliczki"].value());
    } else if (idKoszty || !s.ustawienia.dataset().isEmpty()) {
        zglos(bledy::BrakKosztowUzysku.Kod,
            FormatBledu(QString::fromUtf8(bledy::BrakKosztowUzysku.Tekst), {rok_}), nazwisko);
    }
    // Copied only if the dictionary still has the id, so the row does not point to an entry that
    // is gone.
    const db::Field& wymiarPracy = pole(o, "WymiarPracy");
    if (!wymiarPracy.isNull()
        && s.wymiar.otworz({{QStringLiteral("aId"), wymiarPracy.asInteger()}}))
        ustaw("Wymiar", s.wymiar["ID"].value());
    ustaw("UrlopAlgorytm", pole(o, "UrlopAlgorytm").value());
    ustaw("ProgPodatkowy", pole(o, "ProgPodatkowy").value());

    // The bonus: an amount, or a percentage of the lump sum for pay types 0
    // and 1 (position 10 of the card's options, 1-based).
    const QString opcjePerson = pole(o, "OpcjePerson").asString();
    // Cards with an option string of 250 characters or fewer get no bonus from here. With '0' at
    // position 10, a Premia of 10 is the amount 10; otherwise, with a Ryczalt of 3000, it is 10
    // percent, so 3000 * 0.1 = 300. For other pay types a percentage is not written.
    if (opcjePerson.size() > 250) {
        const double premia = pole(o, "Premia").asFloat();
        const int typPracy = pole(o, "TypPracy").asInteger();
        if (OpcjePersonAt(opcjePerson, 10) == QLatin1Char('0'))
            pole(e, "Premia").setAsCurrency(sys::Currency::fromDouble(premia));
        else if (typPracy == 0 || typPracy == 1)
            pole(e, "Premia").setAsCurrency(pole(o, "Ryczalt").asCurrency() * (premia / 100.0));
    }

    // The two benefits are counted independently: the family one needs a relationship code of 1,
    // 11 or 21, the nursing one takes any code. A spouse (1) and two children (11, 21), all with
    // ZAS_RODZ "T" and one child also with ZAS_PIELEG "T", give 1, 2 and 1, and a family total of
    // 3.
    int malzonek = 0;
    int dzieci = 0;
    int pielegnacyjny = 0;
    const bool saKrewni = s.krewni.otworz(idPracownika);
    for (db::Dataset& k = s.krewni.dataset(); !k.eof(); k.next()) {
        if (pole(k, "ZAS_RODZ").asString() == QLatin1String("T")) {
            const int kod = pole(k, "KOD_POKREW").asInteger();
            if (kod == 1)
                ++malzonek;
            else if (kod == 11 || kod == 21)
                ++dzieci;
        }
        if (pole(k, "ZAS_PIELEG").asString() == QLatin1String("T"))
            ++pielegnacyjny;
    }
    ustaw("ZRodzinnyMalzonekIlosc", malzonek);
    ustaw("ZRodzinnyDzieciIlosc", dzieci);
    // Without relatives these two fields are not written, while the spouse and child counts above
    // are set to 0.
    if (saKrewni) {
        ustaw("ZRodzinnyIlosc", malzonek + dzieci);
        ustaw("ZPielegnacyjnyIlosc", pielegnacyjny);
    }

    // The option string is put together in full before it is written: first the transfer marks,
    // then the components' options from the definitions, then the proportions. A change made to
    // opcje after the ustaw below would not reach the row.
    PayrollRowOptions opcje;
    if (pole(o, "PrzelewPrzekaz").asBoolean())
        for (const int pozycja : PrzelewWyplat)
            opcje.OpcjeRobocze[pozycja] = QLatin1Char('1');
    opcje.SetOpcjeSkladnikow(*s.definicje);
    opcje.UstawProporcje(Proporcja);
    ustaw("OpcjeEtatow", opcje.OpcjeRobocze);
    e.post();
    // Read after post, once the row is stored; Kopiuj passes this Id to Przelicz.
    return pole(e, "Id").asInteger();
}
