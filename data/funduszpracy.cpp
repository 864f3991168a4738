#include "data/funduszpracy.h"

#include "common/globvar.h"
#include "platform/db/session.h"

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
    // The months of the lists issued are found first, so that the person's
    // rows are read through the index by person, year and month: a person
    // has a row for every month of every year kept, and this runs several
    // times for each row calculated.
    const qint64 wiersze = suma(session,
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(r.PrzychodZUS * 10000) AS INTEGER)), 0) "
                       "FROM \"f0001Y&D\" r WHERE r.Pracownik = ?1 "
                       "AND (?2 IS NULL OR r.Id <> ?2) AND (r.Rok, r.Miesiac) IN "
                       "(SELECT l.Rok, l.Miesiac FROM \"f0012Y&D\" l "
                       "WHERE l.DataWystawienia >= ?3 AND l.DataWystawienia < ?4)"),
        {pracownik, pomijane.wiersz ? QVariant(*pomijane.wiersz) : QVariant(), od,
            od.addMonths(1)});
    const qint64 rachunki = suma(session,
        QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(c.ZUSNaWypadkowe * 10000) AS INTEGER)), 0) "
                       "FROM \"FRach_YD\" c WHERE c.Pracownik = ?1 "
                       "AND (?2 IS NULL OR c.Id <> ?2) "
                       "AND c.DataRachunku >= ?3 AND c.DataRachunku < ?4"),
        {pracownik, pomijane.rachunek ? QVariant(*pomijane.rachunek) : QVariant(), od,
            od.addMonths(1)});
    return sys::Currency::fromRaw(wiersze + rachunki);
}
