#include "data/funduszpracy.h"

#include "common/globvar.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"

bool FunduszPracyNalezny(sys::Currency podstawa, sys::Currency minimalne)
{
    return podstawa > sys::Currency() && podstawa >= minimalne;
}

std::optional<WynagrodzenieMinimalne> WynagrodzenieMinimalneWDniu(
    db::Session& session, const QDate& dzien)
{
    db::engine::Statement& select = session.cachedStatement(session.resolveSql(
        QStringLiteral(
            "SELECT Kwota, Data FROM \"d0019Y&D\" WHERE Data <= ? ORDER BY Data DESC, Id DESC"),
        DictionaryDbPath));
    select.reset();
    select.clearBindings();
    db::bindValue(select, 1, dzien);
    std::optional<WynagrodzenieMinimalne> wynik;
    try {
        if (select.step())
            wynik = WynagrodzenieMinimalne{sys::Currency::fromDouble(select.columnFloat(0)),
                db::readColumn(select, 1, db::FieldType::Date).toDate()};
    } catch (...) {
        // The cached statement is left reset for its next user, then the error goes on.
        select.reset();
        throw;
    }
    select.reset();
    return wynik;
}

sys::Currency PodstawaFunduszuPracy(
    db::Session& session, int pracownik, const QDate& miesiac, const TytulyPomijane& pomijane)
{
    const QDate od(miesiac.year(), miesiac.month(), 1);
    const QVariantMap parametry{{QStringLiteral("aPracownik"), pracownik},
        {QStringLiteral("aOd"), od}, {QStringLiteral("aDo"), od.addMonths(1)},
        {QStringLiteral("aWiersz"), pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant()},
        {QStringLiteral("aRachunek"),
            pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant()}};
    // Sums of ten-thousandths, exact: a stored money value is a whole number of them.
    const qint64 wiersze
        = session
              .scalar(QStringLiteral(
                          "SELECT COALESCE(SUM(CAST(ROUND(r.PrzychodZUS * 10000) AS INTEGER)), 0) "
                          "FROM \"f0001Y&D\" r WHERE r.Pracownik = :aPracownik "
                          "AND (:aWiersz IS NULL OR r.Id <> :aWiersz) AND EXISTS "
                          "(SELECT 1 FROM \"f0012Y&D\" l WHERE l.Rok = r.Rok "
                          "AND l.Miesiac = r.Miesiac AND l.DataWystawienia >= :aOd "
                          "AND l.DataWystawienia < :aDo)"),
                  parametry, FirmDbPath)
              .toLongLong();
    const qint64 rachunki
        = session
              .scalar(QStringLiteral(
                          "SELECT COALESCE(SUM(CAST(ROUND(c.ZUSNaWypadkowe * 10000) AS INTEGER)), "
                          "0) FROM \"FRach_YD\" c WHERE c.Pracownik = :aPracownik "
                          "AND (:aRachunek IS NULL OR c.Id <> :aRachunek) "
                          "AND c.DataRachunku >= :aOd AND c.DataRachunku < :aDo"),
                  parametry, FirmDbPath)
              .toLongLong();
    return sys::Currency::fromRaw(wiersze + rachunki);
}
