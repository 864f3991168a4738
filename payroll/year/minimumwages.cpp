/*
 * Finds minimum wages that fall below an earlier one: HigherEarlierMinimumWage tests one given
 * amount, StoredLowerMinimumWages walks the whole history. Both take only the last entered row of
 * a date, through the same MAX(Id) subquery, and hand Data and Kwota in that order to entryOf,
 * which reads them by position. The two text functions only format what was found.
 */
#include "payroll/year/minimumwages.h"

#include "common/wartosciroku.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace {

QString shown(const MinimumWageEntry& entry)
{
    return QStringLiteral("%1 od %2")
        .arg(sys::formatMoney(entry.amount), entry.from.toString(QStringLiteral("dd.MM.yyyy")));
}

// A row of Data and Kwota.
MinimumWageEntry entryOf(const std::vector<QVariant>& row)
{
    return {row.at(0).toDate(), sys::Currency::fromDouble(row.at(1).toDouble())};
}

} // namespace

std::optional<MinimumWageEntry> HigherEarlierMinimumWage(db::Session& session,
    const QString& dictionaryFolder, const QDate& from, sys::Currency amount,
    std::optional<int> leftOut)
{
    // -1 stands for "leave nothing out". A NULL would make `v.Id <> ?` true for no row, so
    // MAX(v.Id) would be NULL and nothing would be found.
    const QVariant left = leftOut ? QVariant(*leftOut) : QVariant(-1);
    // `leftOut` is excluded inside the subquery, so the entry it had replaced on the same date
    // counts again. Of equal highest amounts the earliest date is returned.
    const std::vector<std::vector<QVariant>> found = session.selectRows(
        session.resolveSql(
            QStringLiteral("SELECT w.Data, w.Kwota FROM \"d0019Y&D\" w WHERE w.Data < ? AND "
                           "w.Kwota IS NOT NULL AND w.Id = (SELECT MAX(v.Id) FROM \"d0019Y&D\" v "
                           "WHERE v.Data = w.Data AND v.Id <> ?) ORDER BY w.Kwota DESC, w.Data "
                           "LIMIT 1"),
            dictionaryFolder),
        {from, left});
    if (found.empty())
        return std::nullopt;
    const MinimumWageEntry earlier = entryOf(found.front());
    if (amount >= earlier.amount)
        return std::nullopt;
    return earlier;
}

QString LowerMinimumWageMessage(
    const QDate& from, sys::Currency amount, const MinimumWageEntry& earlier)
{
    return QStringLiteral("Wynagrodzenie minimalne %1 jest niższe od wcześniejszego (%2), a "
                          "nigdy nie było obniżane. Proszę wpisać kwotę obowiązującą od "
                          "%3; gdy błędna jest kwota wcześniejsza, proszę ją poprawić w %4.")
        .arg(shown({from, amount}), shown(earlier), from.toString(QStringLiteral("dd.MM.yyyy")),
            MiejsceWynagrodzeniaMinimalnego);
}

QList<LowerMinimumWage> StoredLowerMinimumWages(
    db::Session& session, const QString& dictionaryFolder)
{
    QList<LowerMinimumWage> lower;
    std::optional<MinimumWageEntry> highest;
    for (const std::vector<QVariant>& row : session.selectRows(
             session.resolveSql(
                 QStringLiteral("SELECT w.Data, w.Kwota FROM \"d0019Y&D\" w WHERE w.Data IS NOT "
                                "NULL AND w.Kwota IS NOT NULL AND w.Id = (SELECT MAX(v.Id) FROM "
                                "\"d0019Y&D\" v WHERE v.Data = w.Data) ORDER BY w.Data"),
                 dictionaryFolder),
             {})) {
        const MinimumWageEntry entry = entryOf(row);
        // A lower entry never becomes the new `highest`, so one wrong amount does not hide the
        // next: of 100, 80, 90 both 80 and 90 are listed against 100. An equal amount moves
        // `highest` to the later date.
        if (highest && entry.amount < highest->amount)
            lower.append({entry, *highest});
        else
            highest = entry;
    }
    return lower;
}

QString LowerMinimumWagesReport(const QList<LowerMinimumWage>& lower)
{
    if (lower.isEmpty())
        return {};
    QStringList years;
    for (const LowerMinimumWage& entry : lower)
        years.append(QStringLiteral("rok %1: %2, mniej niż %3")
                         .arg(entry.entry.from.year())
                         .arg(shown(entry.entry), shown(entry.earlier)));
    return QStringLiteral("wynagrodzenie minimalne niższe od wcześniejszego, a nigdy nie było "
                          "obniżane – %1; nic nie zmieniono, proszę wpisać właściwe kwoty w %2")
        .arg(years.join(QStringLiteral("; ")), MiejsceWynagrodzeniaMinimalnego);
}
