/*
 * Computes the insurance bases, rates and contributions of a business owner without touching a
 * window. The readers fetch percentages and bases for a year or month from the dictionary and firm
 * folders through the one "YD" session, and ComputeOwnerContributions combines them in memory. A
 * missing row is reported as such, by `found` or an empty optional, so that it stays distinct from
 * bases of zero. Own bases are keyed by owner, year and month, and WriteOwnBases relies on that
 * key to choose between changing and adding.
 */
#include "hr/owners/wlasciciele.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QVariantList>

namespace {

// Looks the session up by name at each call and raises when there is none, so the queries below
// can use the reference without a null test.
db::Session& session()
{
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    if (!yd)
        RaiseError(QStringLiteral("Brak połączenia z bazą danych firmy."));
    return *yd;
}

sys::Currency money(const QVariant& value)
{
    // A NULL or non-numeric column converts to 0 and so reads as an amount of 0.00.
    return sys::Currency::fromDouble(value.toDouble());
}

} // namespace

OwnerContributions ComputeOwnerContributions(
    const OwnerBases& bases, const OwnerRates& rates, sys::Currency healthRate)
{
    OwnerContributions c;
    if (!rates.found)
        return c;
    // Percentages are stored as whole numbers: a rate of 10 on a base of 2 000,00 gives 2000 * 0.1
    // = 200,00.
    const auto part = [](double percent, sys::Currency base) { return base * (percent / 100.0); };
    c.ubEmer = part(rates.emer, bases.emerRent);
    c.ubRent = part(rates.rent, bases.emerRent);
    c.ubChorb = part(rates.chorob, bases.chorobWyp);
    c.ubZdrow = part(healthRate.toDouble(), bases.zdrowot);
    c.plWypad = part(rates.wypad, bases.chorobWyp);
    // Sums the items already computed, not the bases again, so the total agrees with the items
    // shown. rates.fp takes no part.
    c.total = c.ubEmer + c.ubRent + c.ubChorb + c.plWypad + c.ubZdrow;
    return c;
}

std::pair<int, int> PreviousMonth(int rok, int miesiac)
{
    // (2004, 1) gives (2003, 12), while (2004, 3) gives (2004, 2).
    return miesiac < 2 ? std::pair(rok - 1, 12) : std::pair(rok, miesiac - 1);
}

OwnerRates OwnerRatesOf(const QVariant& idZus, int rok)
{
    OwnerRates rates;
    // Leaves before session() is called, so an owner without a rate set gets `found` false and no
    // error is raised.
    if (idZus.isNull() || !DM1)
        return rates;
    const std::vector<std::vector<QVariant>> rows = session().selectRows(
        QStringLiteral("SELECT StopaEmerPracownika, StopaRentowaPracownika, "
                       "StopaChorobowaPracownika, StopaWypadkowaPracodawcy, StopaFP FROM %1 "
                       "WHERE Id = ? AND Rok = ? LIMIT 1")
            .arg(session().table(QStringLiteral("d0012Y&D"), DictionaryDbPath).qualified()),
        {idZus, rok});
    if (rows.empty())
        return rates;
    const std::vector<QVariant>& r = rows.front();
    rates.found = true;
    // The indexes follow the order of the SELECT list; a column added there must go at the end or
    // shift these lines too.
    rates.emer = r[0].toDouble();
    rates.rent = r[1].toDouble();
    rates.chorob = r[2].toDouble();
    rates.wypad = r[3].toDouble();
    rates.fp = r[4].toDouble();
    return rates;
}

sys::Currency HealthRateOf(int rok)
{
    // The result is a percentage carried as Currency, not an amount; ComputeOwnerContributions
    // turns it back into a double.
    return money(session().scalar(
        QStringLiteral("SELECT StopaKasaChorych FROM \"d0013Y&D\" WHERE Rok = :aRok LIMIT 1"),
        {{QStringLiteral("aRok"), rok}}, DictionaryDbPath));
}

std::optional<OwnerBases> MinimumBases(int rok, int miesiac)
{
    const std::vector<std::vector<QVariant>> rows = session().selectRows(
        QStringLiteral("SELECT PodstUbSpoleczne, PodstUbZdrowotne FROM %1 WHERE Rok = ? AND "
                       "Miesiac = ? LIMIT 1")
            .arg(session().table(QStringLiteral("DPodst"), DictionaryDbPath).qualified()),
        {rok, miesiac});
    if (rows.empty())
        return std::nullopt;
    // The table has no separate sickness base, so the social one fills the first two members and
    // column 1 is the health base.
    const sys::Currency social = money(rows.front()[0]);
    return OwnerBases{social, social, money(rows.front()[1])};
}

std::optional<OwnerBases> OwnBases(int owner, int rok, int miesiac)
{
    const std::vector<std::vector<QVariant>> rows = session().selectRows(
        QStringLiteral("SELECT PodstUbSpoleczne, PodstUbChorobowe, PodstUbZdrowotne FROM %1 "
                       "WHERE idWlasciciel = ? AND Rok = ? AND Miesiac = ? LIMIT 1")
            .arg(session().table(QStringLiteral("Podst"), FirmDbPath).qualified()),
        {owner, rok, miesiac});
    if (rows.empty())
        return std::nullopt;
    const std::vector<QVariant>& r = rows.front();
    return OwnerBases{money(r[0]), money(r[1]), money(r[2])};
}

void WriteOwnBases(int owner, int rok, int miesiac, const OwnerBases& bases)
{
    db::Session& yd = session();
    const QVariantMap values{{QStringLiteral("aOwner"), owner}, {QStringLiteral("aRok"), rok},
        {QStringLiteral("aMiesiac"), miesiac}, {QStringLiteral("aSpol"), bases.emerRent.toDouble()},
        {QStringLiteral("aChor"), bases.chorobWyp.toDouble()},
        {QStringLiteral("aZdrow"), bases.zdrowot.toDouble()}};
    // The update comes first and its row count decides on the insert, so writing the same month
    // twice leaves one row. Both statements take their values from the same map by name.
    const qint64 changed = yd.execSql(
        QStringLiteral("UPDATE \"Podst\" SET PodstUbSpoleczne = :aSpol, PodstUbChorobowe = "
                       ":aChor, PodstUbZdrowotne = :aZdrow WHERE idWlasciciel = :aOwner AND Rok "
                       "= :aRok AND Miesiac = :aMiesiac"),
        values, FirmDbPath);
    if (changed == 0)
        yd.execSql(QStringLiteral("INSERT INTO \"Podst\" (idWlasciciel, Rok, Miesiac, "
                                  "PodstUbSpoleczne, PodstUbChorobowe, PodstUbZdrowotne) VALUES "
                                  "(:aOwner, :aRok, :aMiesiac, :aSpol, :aChor, :aZdrow)"),
            values, FirmDbPath);
}

std::optional<sys::Currency> AmountFromText(const QString& text)
{
    // Blank text is a valid zero, unlike text that cannot be parsed, which gives nullopt.
    if (text.trimmed().isEmpty())
        return sys::Currency();
    try {
        return sys::parseCurrency(text);
    } catch (const sys::Error&) {
        return std::nullopt;
    }
}
