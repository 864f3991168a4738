#include "data/funduszpracy.h"

#include "calendar/workingdays.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

bool FunduszPracyNalezny(sys::Currency podstawa, sys::Currency minimalne)
{
    return podstawa > sys::Currency() && podstawa >= minimalne;
}

std::optional<WynagrodzenieMinimalne> WynagrodzenieMinimalneWDniu(
    db::Session& session, const QDate& dzien)
{
    // Asked at every pass of a row's contributions: kept while the table stands
    // in a transaction (Session::selectRows).
    const std::vector<std::vector<QVariant>> wiersze = session.selectRows(
        session.resolveSql(QStringLiteral("SELECT Kwota, Data FROM \"d0019Y&D\" WHERE Data <= ? "
                                          "ORDER BY Data DESC, Id DESC LIMIT 1"),
            DictionaryDbPath),
        {dzien});
    if (wiersze.empty())
        return std::nullopt;
    return WynagrodzenieMinimalne{
        sys::Currency::fromDouble(wiersze.front()[0].toDouble()), wiersze.front()[1].toDate()};
}

std::optional<sys::Currency> WynagrodzenieMinimalneRoku(db::Session& session, const QDate& miesiac)
{
    const QDate pierwszy(miesiac.year(), miesiac.month(), 1);
    const std::optional<WynagrodzenieMinimalne> minimalne
        = WynagrodzenieMinimalneWDniu(session, pierwszy);
    if (!minimalne || (minimalne->od.isValid() && minimalne->od.year() < pierwszy.year()))
        return std::nullopt;
    return minimalne->kwota;
}

namespace {

// The rows of `sql` on the firm folder, its values bound by position: read
// through the session, which keeps them while the tables stand as read.
std::vector<std::vector<QVariant>> wiersze(
    db::Session& session, const QString& sql, const QVariantList& wartosci)
{
    return session.selectRows(session.resolveSql(sql, FirmDbPath), wartosci);
}

// What the person's card tells of the fund: the exemptions and the
// settlement period of a row.
struct Karta {
    bool plec = false;
    QDate urodzenie, zatrudnienie, zwolnienie;
    QString opcje;
};

// The card is read only once a title needs it: a new row of a person with no
// other title of the month saves without reading it.
class KartaOsoby {
public:
    KartaOsoby(db::Session& session, int pracownik)
        : session_(session)
        , pracownik_(pracownik)
    {
    }
    const Karta& operator()()
    {
        if (!karta_) {
            karta_.emplace();
            for (const std::vector<QVariant>& k : wiersze(session_,
                     QStringLiteral("SELECT Plec, DataUrodzenia, DataZatrudnienia, "
                                    "DataZwolnienia, OpcjePerson FROM \"f0003Y&D\" WHERE Id = ?1"),
                     {pracownik_}))
                *karta_
                    = {k[0].toBool(), k[1].toDate(), k[2].toDate(), k[3].toDate(), k[4].toString()};
        }
        return *karta_;
    }

private:
    db::Session& session_;
    int pracownik_;
    std::optional<Karta> karta_;
};

// The first column of the one row a sum gives.
qint64 suma(db::Session& session, const QString& sql, const QVariantList& wartosci)
{
    const std::vector<std::vector<QVariant>> w = wiersze(session, sql, wartosci);
    return w.empty() ? 0 : w.front()[0].toLongLong();
}

} // namespace

OkresRozliczenia WierszMiesiaca::okres() const
{
    return WyznaczOkresRozliczenia(rok, miesiac, zatrudnienie, zwolnienie);
}

bool WierszMiesiaca::potrzebnyKalendarz() const
{
    return proporcja != ProporcjaZwolnienia::Brak && okres().NiepelnyMiesiac;
}

long double UdzialMiesiacaWiersza(const WierszMiesiaca& wiersz, const Kalendarz& miesiac)
{
    long double udzial = 1;
    const OkresRozliczenia okres = wiersz.okres();
    if (okres.NiepelnyMiesiac && miesiac.blad.isEmpty()) {
        switch (wiersz.proporcja) {
        case ProporcjaZwolnienia::DniPracy: {
            long double godzinyMiesiaca = 0;
            long double godzinyOkresu = 0;
            for (const DzienKalendarza& dzien : miesiac.dni) {
                if (dzien.TypDnia != 0)
                    continue;
                const long double dlugosc = DlugoscDnia(dzien);
                godzinyMiesiaca += dlugosc;
                if (tblKalendarzaFilterRecord(okres, dzien.TimeIn))
                    godzinyOkresu += dlugosc;
            }
            if (godzinyMiesiaca > 0)
                udzial = godzinyOkresu / godzinyMiesiaca;
            break;
        }
        case ProporcjaZwolnienia::Jedna30: {
            int poza = 0;
            for (const DzienKalendarza& dzien : miesiac.dni)
                poza += PozaZatrudnieniem(dzien, wiersz.zatrudnienie, wiersz.zwolnienie);
            udzial = (30 - poza) / 30.0L;
            break;
        }
        case ProporcjaZwolnienia::Brak:
            break;
        }
    }
    const bool trzydziestymi = wiersz.proporcja == ProporcjaZwolnienia::Jedna30;
    const int nieobecne = wiersz.nieobecnePracy + (trzydziestymi ? 0 : wiersz.chorobyPracy);
    if (wiersz.dniPracy > 0)
        udzial
            *= std::max(wiersz.dniPracy - nieobecne, 0) / static_cast<long double>(wiersz.dniPracy);
    if (trzydziestymi)
        udzial -= wiersz.chorobyKalendarzowe / 30.0L;
    return std::clamp(udzial, 0.0L, 1.0L);
}

sys::Currency PodstawaFunduszuPracyWiersza(long double przychodZUS, long double udzial)
{
    const long double calyMiesiac = udzial > 0 ? przychodZUS / udzial : przychodZUS;
    return sys::Currency::fromLongDouble(Grosze(calyMiesiac));
}

sys::Currency PodstawaFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane)
{
    const QDate od(miesiac.year(), miesiac.month(), 1);
    // This runs several times for each row calculated. The months of the
    // lists issued are read first, each once (the same for every person of a
    // run, so kept), and then the person's rows of each through the index by
    // person, year and month; a subquery in the rows' condition would build
    // a temporary table in the engine at every call.
    const std::vector<std::vector<QVariant>> listy = wiersze(session,
        QStringLiteral("SELECT Rok, Miesiac FROM \"f0012Y&D\" "
                       "WHERE DataWystawienia >= ? AND DataWystawienia < ?"),
        {od, od.addMonths(1)});
    std::vector<std::pair<QVariant, QVariant>> miesiace;
    for (const std::vector<QVariant>& lista : listy) {
        std::pair<QVariant, QVariant> m{lista[0], lista[1]};
        if (std::find(miesiace.begin(), miesiace.end(), m) == miesiace.end())
            miesiace.push_back(std::move(m));
    }
    const QVariant pomijanyWiersz = pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant();
    // A row's part of the month follows from the card's hire and termination
    // dates and from how the row records its rate was prorated.
    KartaOsoby karta(session, pracownik);
    sys::Currency podstawa;
    for (const auto& [rok, mies] : miesiace) {
        for (const std::vector<QVariant>& r : wiersze(session,
                 QStringLiteral(
                     "SELECT PrzychodZUS, DniPracy, COALESCE(DniChorobyPrac80, 0) "
                     "+ COALESCE(DniChorobyPrac100, 0) + COALESCE(DefiniChorDniPrac, 0), "
                     "COALESCE(DniNieobNieusp, 0) + COALESCE(DniUrlopuBezp, 0), "
                     "COALESCE(DniChorobyPelne80, 0) + COALESCE(DniChorobyPelne100, 0) "
                     "+ COALESCE(DefiniChorDniPelne, 0), OpcjeEtatow "
                     "FROM \"f0001Y&D\" WHERE Pracownik = ?1 AND Rok = ?2 AND Miesiac = ?3 "
                     "AND (?4 IS NULL OR Id <> ?4)"),
                 {pracownik, rok, mies, pomijanyWiersz})) {
            const WierszMiesiaca wiersz{rok.toInt(), mies.toInt(), karta().zatrudnienie,
                karta().zwolnienie, OpcjeEtatowReader(r[5].toString()).Proporcja(), r[1].toInt(),
                r[2].toInt(), r[3].toInt(), r[4].toInt()};
            const Kalendarz miesiac = wiersz.potrzebnyKalendarz()
                ? CzytnikDniPracy(session, FirmDbPath)
                      .KalendarzOkresu(
                          pracownik, WyznaczOkresRozliczenia(rok.toInt(), mies.toInt(), {}, {}))
                : Kalendarz{};
            podstawa += PodstawaFunduszuPracyWiersza(
                r[0].toDouble(), UdzialMiesiacaWiersza(wiersz, miesiac));
        }
    }
    // Sums of ten-thousandths, exact: a stored money value is a whole number of them.
    const qint64 rachunki = suma(session,
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(c.ZUSNaWypadkowe * 10000) AS INTEGER)), 0) "
                       "FROM \"FRach_YD\" c WHERE c.Pracownik = ?1 "
                       "AND (?2 IS NULL OR c.Id <> ?2) "
                       "AND c.DataRachunku >= ?3 AND c.DataRachunku < ?4"),
        {pracownik, pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant(), od,
            od.addMonths(1)});
    return podstawa + sys::Currency::fromRaw(rachunki);
}

bool ZwolnionyZFPWiek(const QDate& dataWyplaty, const QDate& dataUrodzenia, bool plec)
{
    if (!dataWyplaty.isValid() || !dataUrodzenia.isValid() || dataWyplaty < QDate(2009, 7, 1))
        return false;
    const QDate pierwszy(dataWyplaty.year(), dataWyplaty.month(), 1);
    const QDate liczba = QDate(1899, 12, 30).addDays(dataUrodzenia.daysTo(pierwszy) + 1);
    return liczba.year() >= (plec ? 1960 : 1955);
}

bool ZwolnionyZFP12Miesiecy(
    const QString& opcjePerson, int rok, int miesiac, const QDate& dataZatrudnienia)
{
    if (opcjePerson.size() <= 31 || opcjePerson.at(31) != QLatin1Char('1')
        || !dataZatrudnienia.isValid())
        return false;
    return rok == dataZatrudnienia.year()
        || (rok == dataZatrudnienia.year() + 1 && miesiac < dataZatrudnienia.month());
}

bool FunduszPracyMiesiacaNalezny(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane)
{
    const QDate pierwszy(miesiac.year(), miesiac.month(), 1);
    const std::optional<WynagrodzenieMinimalne> minimalne
        = WynagrodzenieMinimalneWDniu(session, pierwszy);
    if (!minimalne)
        return true;
    return FunduszPracyNalezny(
        PodstawaFunduszuPracy(session, pracownik, pierwszy, pomijane), minimalne->kwota);
}

namespace {

// Every title of `pracownik` of the month of `miesiac` but those of
// `pomijane` to the fund `teraz` says is due, or 0; see
// UzgodnijFunduszPracyMiesiaca.
void UstawFunduszPracyMiesiaca(db::Session& session, int pracownik, const QDate& miesiac,
    bool teraz, const TytulyPomijane& pomijane)
{
    const QDate od(miesiac.year(), miesiac.month(), 1);
    // The card tells who is exempt, which matters only for another title of
    // the person's in the month while the fund is owed.
    KartaOsoby czytajKarte(session, pracownik);

    // Payroll rows of the lists issued in the month: the basic list's fund on
    // the base to the grosz, the first additional list's on its own base.
    // The month's lists are read first (CROSS JOIN keeps that order), so that
    // the person's rows of each are found through the index by person, year
    // and month instead of reading every row the person ever had: a new row
    // of a person with no other title of the month runs this at every save.
    // A row of two lists issued in the month is changed once, by the date of
    // the earlier.
    struct ZmianaWiersza {
        int id;
        double fp, dodatFP, roznica, roznicaDodat;
    };
    std::vector<ZmianaWiersza> zmianyWierszy;
    std::vector<int> widziane;
    for (const std::vector<QVariant>& r : wiersze(session,
             QStringLiteral("SELECT r.Id, r.Rok, r.Miesiac, r.PrzychodZUS, r.PrzychodZUSDodatk, "
                            "r.ZUSFPp, r.ZUSFP, r.ZUSdodatFP, l.DataWystawienia "
                            "FROM \"f0012Y&D\" l CROSS JOIN \"f0001Y&D\" r "
                            "WHERE r.Pracownik = ?1 AND r.Rok = l.Rok AND r.Miesiac = l.Miesiac "
                            "AND (?2 IS NULL OR r.Id <> ?2) "
                            "AND l.DataWystawienia >= ?3 AND l.DataWystawienia < ?4 "
                            "ORDER BY l.DataWystawienia"),
             {pracownik, pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant(), od,
                 od.addMonths(1)})) {
        const int id = r[0].toInt();
        if (std::find(widziane.begin(), widziane.end(), id) != widziane.end())
            continue;
        widziane.push_back(id);
        bool nalezny = teraz;
        if (nalezny) {
            const Karta& k = czytajKarte();
            nalezny = !ZwolnionyZFPWiek(r[8].toDate(), k.urodzenie, k.plec)
                && !ZwolnionyZFP12Miesiecy(k.opcje, r[1].toInt(), r[2].toInt(), k.zatrudnienie);
        }
        const double stopa = r[5].toDouble();
        const double fp
            = nalezny ? double(Skladka(RoundToDecimals(2, r[3].toDouble()), stopa)) : 0.0;
        const double dodatFP = nalezny ? double(Skladka(r[4].toDouble(), stopa)) : 0.0;
        const double roznica = fp - r[6].toDouble();
        const double roznicaDodat = dodatFP - r[7].toDouble();
        if (roznica != 0 || roznicaDodat != 0)
            zmianyWierszy.push_back({id, fp, dodatFP, roznica, roznicaDodat});
    }
    for (const ZmianaWiersza& z : zmianyWierszy)
        session.execSql(
            QStringLiteral("UPDATE \"f0001Y&D\" SET ZUSFP = :fp, ZUSdodatFP = :dodatFP, "
                           "SumaZUS = COALESCE(SumaZUS, 0) + :roznica, "
                           "SumaZUSDodat = COALESCE(SumaZUSDodat, 0) + :roznicaDodat "
                           "WHERE Id = :id"),
            {{QStringLiteral("fp"), z.fp}, {QStringLiteral("dodatFP"), z.dodatFP},
                {QStringLiteral("roznica"), z.roznica},
                {QStringLiteral("roznicaDodat"), z.roznicaDodat}, {QStringLiteral("id"), z.id}},
            FirmDbPath);

    // Bills dated in the month: the fund on the income, none outside ZUS.
    struct ZmianaRachunku {
        int id;
        double fp, roznica;
    };
    std::vector<ZmianaRachunku> rachunki;
    for (const std::vector<QVariant>& c : wiersze(session,
             QStringLiteral("SELECT Id, DataRachunku, SkladkaZUSTyp, Przychod, StopaFP, KwotaFP "
                            "FROM \"FRach_YD\" WHERE Pracownik = ?1 "
                            "AND (?2 IS NULL OR Id <> ?2) "
                            "AND DataRachunku >= ?3 AND DataRachunku < ?4"),
             {pracownik, pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant(), od,
                 od.addMonths(1)})) {
        bool nalezny = teraz && c[2].toInt() != 0;
        if (nalezny) {
            const Karta& k = czytajKarte();
            nalezny = !ZwolnionyZFPWiek(c[1].toDate(), k.urodzenie, k.plec);
        }
        const double fp = nalezny ? double(Skladka(c[3].toDouble(), c[4].toDouble())) : 0.0;
        const double roznica = fp - c[5].toDouble();
        if (roznica != 0)
            rachunki.push_back({c[0].toInt(), fp, roznica});
    }
    for (const ZmianaRachunku& z : rachunki)
        session.execSql(QStringLiteral("UPDATE \"FRach_YD\" SET KwotaFP = :fp, "
                                       "SumaZUS = COALESCE(SumaZUS, 0) + :roznica WHERE Id = :id"),
            {{QStringLiteral("fp"), z.fp}, {QStringLiteral("roznica"), z.roznica},
                {QStringLiteral("id"), z.id}},
            FirmDbPath);
}

} // namespace

void UzgodnijFunduszPracyMiesiaca(db::Session& session, int pracownik, const QDate& miesiac,
    bool wczesniej, bool teraz, const TytulyPomijane& pomijane)
{
    if (wczesniej != teraz)
        UstawFunduszPracyMiesiaca(session, pracownik, miesiac, teraz, pomijane);
}

void PrzeniesTytulyFunduszuPracy(db::Session& session, const std::vector<int>& pracownicy,
    const std::vector<QDate>& opuszczane, const std::vector<QDate>& docelowe,
    const std::function<void()>& zmiana)
{
    const auto wMiesiacu = [](const QDate& a, const QDate& b) {
        return a.year() == b.year() && a.month() == b.month();
    };
    // A month entered is set whole; one only left follows its crossing.
    std::vector<QDate> tylkoOpuszczane;
    for (const QDate& z : opuszczane)
        if (z.isValid()
            && std::none_of(docelowe.begin(), docelowe.end(),
                [&](const QDate& na) { return na.isValid() && wMiesiacu(z, na); })
            && std::none_of(tylkoOpuszczane.begin(), tylkoOpuszczane.end(),
                [&](const QDate& inny) { return wMiesiacu(z, inny); }))
            tylkoOpuszczane.push_back(z);
    // The minimum wage is read from the dictionary, whose database a session
    // cannot attach inside a transaction.
    if (!pracownicy.empty())
        session.attach(DictionaryDbPath);
    db::Transaction transakcja(session);
    std::vector<bool> wczesniej;
    for (int pracownik : pracownicy)
        for (const QDate& z : tylkoOpuszczane)
            wczesniej.push_back(FunduszPracyMiesiacaNalezny(session, pracownik, z, {}));
    zmiana();
    auto przed = wczesniej.cbegin();
    for (int pracownik : pracownicy) {
        for (const QDate& z : tylkoOpuszczane)
            UzgodnijFunduszPracyMiesiaca(session, pracownik, z, *przed++,
                FunduszPracyMiesiacaNalezny(session, pracownik, z, {}), {});
        for (const QDate& na : docelowe)
            if (na.isValid())
                UstawFunduszPracyMiesiaca(session, pracownik, na,
                    FunduszPracyMiesiacaNalezny(session, pracownik, na, {}), {});
    }
    transakcja.commit();
}

void UsunTytulFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const std::function<void()>& usun)
{
    PrzeniesTytulyFunduszuPracy(session, {pracownik}, {miesiac}, {}, usun);
}

std::vector<int> PracownicyMiesiacaPlac(db::Session& session, int rok, int miesiac)
{
    std::vector<int> pracownicy;
    for (const std::vector<QVariant>& r : wiersze(session,
             QStringLiteral("SELECT DISTINCT Pracownik FROM \"f0001Y&D\" "
                            "WHERE Rok = ?1 AND Miesiac = ?2 ORDER BY Pracownik"),
             {rok, miesiac}))
        pracownicy.push_back(r[0].toInt());
    return pracownicy;
}
