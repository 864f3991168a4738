#include "data/funduszpracy.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <algorithm>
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

namespace {

// The first column of the one row a sum gives, kept as selectRows keeps reads.
qint64 suma(db::Session& session, const QString& sql, const QVariantList& wartosci)
{
    const std::vector<std::vector<QVariant>> wiersze
        = session.selectRows(session.resolveSql(sql, FirmDbPath), wartosci);
    return wiersze.empty() ? 0 : wiersze.front()[0].toLongLong();
}

} // namespace

sys::Currency PodstawaFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane)
{
    const QDate od(miesiac.year(), miesiac.month(), 1);
    // Sums of ten-thousandths, exact: a stored money value is a whole number of them.
    // This runs several times for each row calculated. The months of the
    // lists issued are read first, each once (the same for every person of a
    // run, so kept), and then the person's rows of each through the index by
    // person, year and month; a subquery in the rows' condition would build
    // a temporary table in the engine at every call.
    const std::vector<std::vector<QVariant>> listy = session.selectRows(
        session.resolveSql(QStringLiteral("SELECT Rok, Miesiac FROM \"f0012Y&D\" "
                                          "WHERE DataWystawienia >= ? AND DataWystawienia < ?"),
            FirmDbPath),
        {od, od.addMonths(1)});
    std::vector<std::pair<QVariant, QVariant>> miesiace;
    for (const std::vector<QVariant>& lista : listy) {
        std::pair<QVariant, QVariant> m{lista[0], lista[1]};
        if (std::find(miesiace.begin(), miesiace.end(), m) == miesiace.end())
            miesiace.push_back(std::move(m));
    }
    const QVariant pomijanyWiersz = pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant();
    qint64 wiersze = 0;
    for (const auto& [rok, mies] : miesiace)
        wiersze += suma(session,
            QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(PrzychodZUS * 10000) AS INTEGER)), 0) "
                           "FROM \"f0001Y&D\" WHERE Pracownik = ?1 AND Rok = ?2 AND Miesiac = ?3 "
                           "AND (?4 IS NULL OR Id <> ?4)"),
            {pracownik, rok, mies, pomijanyWiersz});
    const qint64 rachunki = suma(session,
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(c.ZUSNaWypadkowe * 10000) AS INTEGER)), 0) "
                       "FROM \"FRach_YD\" c WHERE c.Pracownik = ?1 "
                       "AND (?2 IS NULL OR c.Id <> ?2) "
                       "AND c.DataRachunku >= ?3 AND c.DataRachunku < ?4"),
        {pracownik, pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant(), od,
            od.addMonths(1)});
    return sys::Currency::fromRaw(wiersze + rachunki);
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

// The rows of `sql` (on the firm folder) with those of `parametry` it names,
// one callback per row.
void kazdyWiersz(db::Session& session, const QString& sql, const QVariantMap& parametry,
    const std::function<void(const db::Dataset&)>& wiersz)
{
    db::QueryDataset zapytanie;
    zapytanie.setSession(&session);
    zapytanie.setFolder(FirmDbPath);
    zapytanie.setSql(QStringList{sql});
    // The values the text names; one map serves the queries of every title.
    for (auto it = parametry.cbegin(); it != parametry.cend(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            zapytanie.paramByName(it.key()).value = it.value();
    for (zapytanie.open(); !zapytanie.eof(); zapytanie.next())
        wiersz(zapytanie);
}

double liczba(const db::Dataset& ds, const char* kolumna)
{
    const db::Field& pole = ds.fieldByName(QLatin1String(kolumna));
    return pole.isNull() ? 0.0 : pole.asFloat();
}

// A contribution at a percentage, to the grosz, as the titles compute it.
double skladka(long double podstawa, double stopa)
{
    return double(RoundToDecimals(2, static_cast<double>(podstawa * stopa / 100)));
}

} // namespace

void UzgodnijFunduszPracyMiesiaca(db::Session& session, int pracownik, const QDate& miesiac,
    bool wczesniej, bool teraz, const TytulyPomijane& pomijane)
{
    if (wczesniej == teraz)
        return;
    const QDate od(miesiac.year(), miesiac.month(), 1);
    const QVariantMap osoba{{QStringLiteral("aPracownik"), pracownik}};
    bool plec = false;
    QDate urodzenie, zatrudnienie;
    QString opcje;
    kazdyWiersz(session,
        QStringLiteral("SELECT Plec, DataUrodzenia, DataZatrudnienia, OpcjePerson "
                       "FROM \"f0003Y&D\" WHERE Id = :aPracownik"),
        osoba, [&](const db::Dataset& karta) {
            plec = karta.fieldByName(QStringLiteral("Plec")).asBoolean();
            urodzenie = karta.fieldByName(QStringLiteral("DataUrodzenia")).asDate();
            zatrudnienie = karta.fieldByName(QStringLiteral("DataZatrudnienia")).asDate();
            opcje = karta.fieldByName(QStringLiteral("OpcjePerson")).asString();
        });
    QVariantMap parametry = osoba;
    parametry.insert(QStringLiteral("aOd"), od);
    parametry.insert(QStringLiteral("aDo"), od.addMonths(1));
    parametry.insert(
        QStringLiteral("aWiersz"), pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant());
    parametry.insert(
        QStringLiteral("aRachunek"), pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant());

    // Payroll rows of the lists issued in the month: the basic list's fund on
    // the base to the grosz, the first additional list's on its own base.
    // The month's lists are read first (CROSS JOIN keeps that order), so that
    // the person's rows of each are found through the index by person, year
    // and month instead of reading every row the person ever had: a new row
    // of a person with no other title of the month runs this at every save.
    struct ZmianaWiersza {
        int id;
        double fp, dodatFP, roznica, roznicaDodat;
    };
    std::vector<ZmianaWiersza> wiersze;
    kazdyWiersz(session,
        QStringLiteral("SELECT r.Id, r.Rok, r.Miesiac, r.PrzychodZUS, r.PrzychodZUSDodatk, "
                       "r.ZUSFPp, r.ZUSFP, r.ZUSdodatFP, l.DataWystawienia "
                       "FROM \"f0012Y&D\" l CROSS JOIN \"f0001Y&D\" r "
                       "WHERE r.Pracownik = :aPracownik AND r.Rok = l.Rok "
                       "AND r.Miesiac = l.Miesiac "
                       "AND (:aWiersz IS NULL OR r.Id <> :aWiersz) "
                       "AND l.DataWystawienia >= :aOd AND l.DataWystawienia < :aDo"),
        parametry, [&](const db::Dataset& r) {
            const bool zwolniony
                = ZwolnionyZFPWiek(
                      r.fieldByName(QStringLiteral("DataWystawienia")).asDate(), urodzenie, plec)
                || ZwolnionyZFP12Miesiecy(opcje, r.fieldByName(QStringLiteral("Rok")).asInteger(),
                    r.fieldByName(QStringLiteral("Miesiac")).asInteger(), zatrudnienie);
            const bool nalezny = teraz && !zwolniony;
            const double stopa = liczba(r, "ZUSFPp");
            const double fp
                = nalezny ? skladka(RoundToDecimals(2, liczba(r, "PrzychodZUS")), stopa) : 0.0;
            const double dodatFP = nalezny ? skladka(liczba(r, "PrzychodZUSDodatk"), stopa) : 0.0;
            const double roznica = fp - liczba(r, "ZUSFP");
            const double roznicaDodat = dodatFP - liczba(r, "ZUSdodatFP");
            if (roznica != 0 || roznicaDodat != 0)
                wiersze.push_back({r.fieldByName(QStringLiteral("Id")).asInteger(), fp, dodatFP,
                    roznica, roznicaDodat});
        });
    for (const ZmianaWiersza& z : wiersze)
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
    kazdyWiersz(session,
        QStringLiteral("SELECT Id, DataRachunku, SkladkaZUSTyp, Przychod, StopaFP, KwotaFP "
                       "FROM \"FRach_YD\" WHERE Pracownik = :aPracownik "
                       "AND (:aRachunek IS NULL OR Id <> :aRachunek) "
                       "AND DataRachunku >= :aOd AND DataRachunku < :aDo"),
        parametry, [&](const db::Dataset& c) {
            const bool nalezny = teraz
                && c.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() != 0
                && !ZwolnionyZFPWiek(
                    c.fieldByName(QStringLiteral("DataRachunku")).asDate(), urodzenie, plec);
            const double fp = nalezny ? skladka(liczba(c, "Przychod"), liczba(c, "StopaFP")) : 0.0;
            const double roznica = fp - liczba(c, "KwotaFP");
            if (roznica != 0)
                rachunki.push_back({c.fieldByName(QStringLiteral("Id")).asInteger(), fp, roznica});
        });
    for (const ZmianaRachunku& z : rachunki)
        session.execSql(QStringLiteral("UPDATE \"FRach_YD\" SET KwotaFP = :fp, "
                                       "SumaZUS = COALESCE(SumaZUS, 0) + :roznica WHERE Id = :id"),
            {{QStringLiteral("fp"), z.fp}, {QStringLiteral("roznica"), z.roznica},
                {QStringLiteral("id"), z.id}},
            FirmDbPath);
}

void UsunTytulFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const std::function<void()>& usun)
{
    // A title of no month counts in none.
    if (!miesiac.isValid()) {
        usun();
        return;
    }
    db::Transaction transakcja(session);
    const bool wczesniej = FunduszPracyMiesiacaNalezny(session, pracownik, miesiac, {});
    usun();
    UzgodnijFunduszPracyMiesiaca(session, pracownik, miesiac, wczesniej,
        FunduszPracyMiesiacaNalezny(session, pracownik, miesiac, {}), {});
    transakcja.commit();
}
